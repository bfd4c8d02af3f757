#pragma once

// The reader's zoom bar. The sources are split by concern:
//   tZoomBar.cpp         the parts from the template, the property table,
//                        modes, showing and hiding, sizes and preferences
//   tZoomBarDrawing.cpp  one drawing: the size on screen, the part shown,
//                        the texture and the bar's place; the panel move
//   tZoomBarInput.cpp    clicks, mouse moves, the wheel, keys and resizing
// The arithmetic of all three is qZoomBarGeometry's.

#include "Image/tImage.h"
#include "MathAndNumbers/rect2D.h"
#include "MemoryAndData/tAutoPtr.h"
#include "Source/Reader/eResizeEffect.h"
#include "Source/Reader/eZoomMode.h"
#include "UserInterface/Core/tUIControl.h"

#include <cstdint>

class tDirectLayout;
class tImageControl;
class tStackLayout;
class tUIBitmapData;

// The template the zoom bar is made from: a direct layout (the backdrop)
// holding "ZoomBar_Layout" (the bar), "ZoomBar_ContentContainer" and
// "ZoomBar_Content" (the image control that shows the zoomed texture).
inline constexpr const char* kZoomBarXMLTemplate = "res://UIXML/ZoomBar.xml";

// A control over the whole page area that dims it and shows an enlarged part
// of the pages in a framed bar: a magnifier that follows the mouse (mode 2),
// the page's width scrolled up and down (3), or one comic panel at a time
// with a move from panel to panel (4). The reader gives it the image to zoom
// (one page, or two side by side), opens and closes it and turns clicks in it
// into hot-spot actions through the click callback.
//
// The texture holds only the visible part of the source, made from a view of
// the source's rows without copying them, and is made again only when the
// visible part leaves it or changes size, or, scaled in software, when the
// content size changes. Without "HardwareZoom", or when the graphics
// interface refuses the view, the visible part is scaled in software to the
// content size.
//
// With the Command key (Ctrl counts as Command, as for shortcuts) a mouse move
// or the wheel resizes the bar; the size is kept per mode in the user's
// preferences. A resize ends at the first mouse move without the key.
//
// A template without its parts leaves the zoom bar inert.
class tZoomBar : public tUIControl
{
public:
    using tMetaDataParent = tUIControl;
    static constexpr const char* kClassName = "tZoomBar";
    static constexpr const char* kTagName = "ZoomBar";

    using tClickCallback = void (*)(void* user, long x, long y);
    using tImageRectCallback = bool (*)(void* user, rect2D<long>& rect);

    static constexpr long kMinimumBarSide = 50;
    static constexpr long kDefaultBarWidth = 750;
    static constexpr long kDefaultBarHeight = 450;
    static constexpr double kDefaultPanelAnimateTime = 0.5;

    tZoomBar();
    // Deletes the texture and lets go of the image.
    ~tZoomBar() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    static void mDeclareMetaData(tUIMetaData& table);
    void mGetTagNameImpl(tString& out) const override;
    void mGetDefaultRendererName(tString& name) const override;
    void mOnPropertyChanged(const tUIProperty* property) override;
    // The panel move.
    void mOnUpdate(double now) override;
    void mOnAttachedToUI() override;
    void mOnDetachedFromUI() override;
    // The texture is made again.
    void mDeviceChanged() override;
    // Minimum sizes of 50 unless set; the page-width mode unless a mode is set.
    void mFinishedLoading() override;
    // A resize running with the Command key ends once the key is up.
    void mOnKeyUp(tUIKeyEventArgs* args) override;

    // Modes: 1 keeps the mode; another mode stops the panel move, takes its
    // skin and the size stored for it.
    void mSetZoomMode(eZoomMode mode);
    eZoomMode mGetZoomMode() const { return zoomMode; }
    // Shows the bar in mode (1: the mode it has); rect is the panel of mode 4.
    void mShowBar(eZoomMode mode, rect2D<long>* rect);
    void mHideBar();
    // The image to zoom, from the top (page width) or the panel rect (mode
    // 4); an empty pointer changes nothing.
    void mSetImage(tAutoPtr<tImage> image, rect2D<long>* rect);
    // Lets go of the image and deletes the texture (the reader closes the
    // bar for good).
    void mReleaseImage();
    // The move to a panel, in the panel mode only.
    void mAnimateToPanelRect(rect2D<long> rect);
    // Draws again around the mouse.
    void mRedraw();
    // The bar's size; 0 by 0 without a bar.
    tUISize mGetCurrentBarSize() const;

    // The parts, null when the template lacks them.
    tDirectLayout* mGetBackdrop() const { return fBackdrop; }
    tStackLayout* mGetBar() const { return fBar; }
    tDirectLayout* mGetContentContainer() const { return fContentContainer; }
    tImageControl* mGetContent() const { return fContent; }

    // Steps of one drawing, in their order (tZoomBarDrawing.cpp).
    void mPerformDraw();
    void mDetermineOnScreenSize();
    void mDetermineRectToDraw();
    void mMakeSureTextureIsSetupRight();
    void mPositionZoomBarCorrectly();
    // The rectangle of the unzoomed pages in the zoom bar's coordinates: the
    // reader's answer, else the image fitted into the backdrop.
    rect2D<long> mGetUnzoomedPageRect() const;

    // Sizes (tZoomBar.cpp): the stored size of the mode, the limits, and a
    // resize that is stored.
    void mSetBarToUserPrefSize();
    void mSetBarSize(long width, long height);
    long mGetLargestBarWidth() const;
    long mGetLargestBarHeight() const;
    long mGetHorizontalFrame() const;
    long mGetVerticalFrame() const;
    void mPerformResize(long width, long height);
    void mSaveUserPrefSize();
    void mCtrlResizeZoomBar(const tUIPoint& point);

    // Handlers (tZoomBarInput.cpp).
    void mSwallowMouseHandler(void* sender, tUIMouseEventArgs* args);
    void mBarClickHandler(void* sender, tUIMouseEventArgs* args);
    void mMouseMoveHandler(void* sender, tUIMouseEventArgs* args);
    void mMouseWheelHandler(void* sender, tUIMouseEventArgs* args);
    void mKeyDownHandler(void* sender, tUIKeyEventArgs* args);

    // Command or Ctrl in a modifier set.
    static bool mIsCommandHeld(uint32_t modifiers);

    // The state, as the reader and the tests read it.
    tAutoPtr<tImage> sourceImage;
    tUIBitmapData* texture = nullptr; // owned
    long minBarWidth = -1;
    long minBarHeight = -1;
    long maxBarWidth = -1;
    long maxBarHeight = -1;
    tClickCallback clickCallback = nullptr;
    void* clickUserData = nullptr;
    tImageRectCallback imageRectCallback = nullptr;
    void* imageRectUserData = nullptr;
    long resizeMouseIncrement = 0;
    long resizeBarIncrement = 0;
    eResizeEffect resizeEffect = kResizeEffectSmooth;
    eZoomMode zoomMode = kZoomModeNone;
    tString barImagePath;
    bool resizing = false;
    tUIPoint resizeAnchor{-1, -1};
    long resizeStartWidth = 0;
    long resizeStartHeight = 0;
    bool softwareScaled = false;
    bool scaledToFit = false;
    float fitScale = 1.0f;
    long contentWidth = 0;
    long contentHeight = 0;
    long scaledWidth = 0;
    long scaledHeight = 0;
    long lastScaledWidth = 0;
    long lastScaledHeight = 0;
    rect2D<long> textureRect;
    tUIPoint centre{0, 0};
    rect2D<long> visibleRect;
    rect2D<long> animStartRect;
    rect2D<long> animTargetRect;
    double animStartTime = 0.0;
    bool animating = false;
    float scrollPosition = 0.0f;
    float scrollStep = 0.0f;

private:
    // The bar's background again from barImagePath with these options.
    void mLoadBarImage(const tUIStretchyBitmapDesc& options);
    // Mouse and keyboard listener exactly while shown (visible and attached).
    void mUpdateListening();
    void mStopAnimating();
    // The texture out of the content image, then deleted.
    void mDeleteTexture();
    // The visible part of the source as a texture at its own size (false
    // when the graphics interface refuses it), or scaled in software to the
    // content size.
    bool mMakeHardwareTexture();
    void mMakeSoftwareTexture();
    // A view of textureRect of the source, sharing its rows.
    void mViewOfTextureRect(tImage& view);
    // The mouse position in the zoom bar's coordinates.
    tUIPoint mMouseInZoomBar() const;

    tDirectLayout* fBackdrop = nullptr;
    tStackLayout* fBar = nullptr;
    tDirectLayout* fContentContainer = nullptr;
    tImageControl* fContent = nullptr;
};
