#pragma once

// The picture that stands in for a page that could not be read: any page whose
// decode gives no image (tComicBookPage::mGetImage), whatever the reason, is
// drawn as this picture by the page display, in the place a page would take.

class tImage;

// The skin's picture.
inline constexpr const char* kUnreadablePagePicture = "res://UI/Reader/unreadable_page.png";
// The string table's words written under the picture.
inline constexpr const char* kUnreadablePageText = "PageUnreadable";

// A new opaque, top-down 32-bit image of width by height, blue, green, red,
// then alpha (engine order, as mCreateTexture(image, false) takes it), owned
// by the caller: the skin's picture fitted and centred, the rest filled with
// the colour of its corner, the words centred under the symbol when a font
// draws them large enough to read. Without the picture the place is filled
// with a dark grey. Null for an empty size. Interface thread (fonts).
tImage* qMakeUnreadablePageImage(unsigned long width, unsigned long height);
