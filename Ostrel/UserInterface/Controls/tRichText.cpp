/*
 * Parses a label's "Text" as HTML into a wrapped-text object, wraps it to limits taken from the
 * control's sizing modes, margins and paddings, and draws it through a renderer. Property changes
 * reparse through mUpdateWrappedTextContents, which wraps at once when attached; size changes and
 * attachment only rewrap. mWrapText remembers its last inputs and skips an identical wrap. A
 * completed wrap marks the content size stale and invalidates layout and rendering. The whitespace
 * switch keeps one bit in both the wrap options and the parse options.
 */
#include "UserInterface/Controls/tRichText.h"

#include "Graphics/tUIGraphicsInterface.h"
#include "UserInterface/Core/tCommonControlRenderer.h"
#include "UserInterface/Core/tObjectMetaData.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIProperty.h"
#include "UserInterface/Text/tUIWrapElement.h"
#include "UserInterface/Text/tUIWrappedText.h"
#include "UserInterface/Text/tUIWrappedTextHTMLHandler.h"

#include <algorithm>
#include <cstdint>

namespace
{

// The same bit is used in both fWrapOptions and fParseOptions.
constexpr uint32_t kPreserveWhitespaceBit = 1;
constexpr int64_t kUnlimitedWidth = tUIWrapElement::kNoWidthLimit;

const tString& kPreserveWhitespace()
{
    static const tString name("PreserveWhitespace");
    return name;
}

bool Named(const tUIProperty* property, const char* name)
{
    return tString::mStrCmp(property->mGetName(), tString(name), -1) == 0;
}

// What is left of a limit once margins and paddings are taken off; below 1
// there is no room, which the wrapping reads as no limit.
int64_t Inner(int64_t value, int64_t taken)
{
    // Example: a width of 100 with 5 + 10 + 10 + 5 taken leaves 70, while a width of 20 with 30
    // taken gives 0.
    const int64_t left = value - taken;
    return left < 1 ? 0 : left;
}

} // namespace

tRichText::tRichText() : fWrappedText(std::make_unique<tUIWrappedText>())
{
    // Sets the property and both option bits, then parses whatever "Text" holds, so the wrapped
    // text has contents from construction on.
    mSetPreserveWhitespace(false);
    // Matches the default that mDeclareMetaData overrides for "WidthAutoSizeMode".
    fWidthAutoSizeMode = kAutoSizeModeNone;
}

tRichText::~tRichText() = default;

tUIMetaData* tRichText::mStaticGetMetaData()
{
    return tObjectMetaData<tRichText>::mGetInstance();
}

tUIMetaData* tRichText::mGetMetaData() const
{
    return mStaticGetMetaData();
}

void tRichText::mDeclareMetaData(tUIMetaData& table)
{
    table.mDeclareProperty<bool>(kPreserveWhitespace(),
                                 kPropertyNotifyOwner | kPropertyAffectsLayout, false);
    table.mSetDefaultProperty(tString("Text"));
    table.mOverridePropertyDefaultValue<eAutoSizeMode>(tString("WidthAutoSizeMode"),
                                                       kAutoSizeModeNone);
}

void tRichText::mGetTagNameImpl(tString& out) const
{
    out = tString(kTagName);
}

void tRichText::mGetDefaultRendererName(tString& name) const
{
    name = tString("DefaultRichText");
}

void tRichText::mOnPropertyChanged(const tUIProperty* property)
{
    tLabelBase::mOnPropertyChanged(property);
    if (property == nullptr)
        return;
    // A whitespace change reads the new value and sets the bits before reparsing. The three
    // text-look properties only reparse.
    if (Named(property, "PreserveWhitespace"))
    {
        bool on = false;
        mGetMetaData()->mGetPropertyValue<bool>(this, kPreserveWhitespace(), on);
        mUpdateWrapAndHTMLFlags(on);
    }
    else if (Named(property, "Font") || Named(property, "Text") || Named(property, "TextColor"))
        mUpdateWrappedTextContents();
}

bool tRichText::mGetPreserveWhitespace() const
{
    bool on = false;
    mGetMetaData()->mGetPropertyValue<bool>(this, kPreserveWhitespace(), on);
    return on;
}

void tRichText::mSetPreserveWhitespace(bool on)
{
    // The change notification rebuilds only when the value differs; the
    // option bits must hold either way.
    mGetMetaData()->mSetPropertyValue<bool>(this, kPreserveWhitespace(), on);
    mUpdateWrapAndHTMLFlags(on);
}

void tRichText::mUpdateWrapAndHTMLFlags(bool on)
{
    mSetOptionBits(on);
    mUpdateWrappedTextContents();
}

void tRichText::mSetOptionBits(bool on)
{
    if (on)
    {
        fWrapOptions |= kPreserveWhitespaceBit;
        fParseOptions |= kPreserveWhitespaceBit;
    }
    else
    {
        fWrapOptions &= ~kPreserveWhitespaceBit;
        fParseOptions &= ~kPreserveWhitespaceBit;
    }
}

void tRichText::mUpdateWrappedTextContents()
{
    tFont font;
    mGetFont(font);
    const tColor color = mGetTextColor();
    // A text color that is set overrides the font's own color.
    if (color.mIsSet())
        font.fColor = color;
    fBaseStyle = tUIHTMLStyle(font);
    // Indents scale with the font. At size 12, nested levels step by 36 and list items by 24.
    const long levelIndent = long(3.0 * font.fSize);
    const long itemIndent = long(2.0 * font.fSize);
    // The handler is a local. The parser is given it only for this parse and cleared right after,
    // so the parser keeps no pointer to it once it is destroyed.
    tUIWrappedTextHTMLHandler handler(fWrappedText.get(), fBaseStyle, levelIndent, itemIndent);
    tString text;
    mGetMetaData()->mGetPropertyValue<tString>(this, tString("Text"), text);
    fParser.mSetHandler(&handler).mParseHTML(text, long(fParseOptions));
    fParser.mSetHandler(nullptr);
    // New contents invalidate the last wrap even when the next wrap's inputs match it.
    fWrapValid = false;
    if (mIsAttachedToUI())
        mWrapText();
}

int tRichText::mWrapText()
{
    tUIGraphicsInterface* graphics = tUIManager::mGetGraphicsInterface();
    // fWrapping stops re-entry. Measuring the parent below can report a size change, whose handler
    // calls this method again.
    if (tUIManager::mGetUIManager() == nullptr || graphics == nullptr || fWrapping)
        return 0;
    fWrapping = true;
    const tUIThickness margin = fMargin;
    const tUIThickness padding = fPadding;
    const eAutoSizeMode widthMode = fWidthAutoSizeMode;
    const eAutoSizeMode heightMode = fHeightAutoSizeMode;

    tUIRect available;
    tUIControl* parent = mGetParent();
    // The parent's client area is measured only when a sizing mode fills the parent; otherwise
    // available stays default.
    if ((widthMode == kAutoSizeModeFillParent || heightMode == kAutoSizeModeFillParent) &&
        parent != nullptr)
    {
        const tUISize size = parent->mGetActualSize(false);
        const long width = mGetDesiredWidthAsChild(long(size.fWidth), long(size.fHeight),
                                                   parent->mGetWidthAutoSizeMode());
        const long height = mGetDesiredHeightAsChild(long(size.fWidth), long(size.fHeight),
                                                     parent->mGetHeightAutoSizeMode());
        const tUIPoint at = parent->mGetActualPosition(false);
        parent->mGetClientArea(tUIRect(at.fX, at.fY, width, height), available);
    }

    int64_t maxWidth = kUnlimitedWidth;
    // Width limit: none when fitting content, the parent's client width when filling it, otherwise
    // the control's own width. A limit is then reduced by the horizontal margins and paddings.
    if (widthMode != kAutoSizeModeFitContent)
    {
        maxWidth =
            widthMode == kAutoSizeModeFillParent ? int64_t(available.fWidth) : int64_t(fWidth);
        if (maxWidth != kUnlimitedWidth)
            maxWidth = Inner(maxWidth, int64_t(margin.fLeft) + padding.fLeft + padding.fRight +
                                           margin.fRight);
    }
    // Height limit: the control's own height with no auto-sizing, the parent's client height when
    // filling it, otherwise -1 for no limit. A limit is reduced by the vertical margins and
    // paddings, then capped at kNoHeightLimit.
    int64_t maxHeight = -1;
    if (heightMode == kAutoSizeModeNone)
        maxHeight = int64_t(fHeight);
    else if (heightMode == kAutoSizeModeFillParent)
        maxHeight = int64_t(available.fHeight);
    if (maxHeight != -1)
        maxHeight = Inner(maxHeight,
                          int64_t(margin.fTop) + padding.fTop + padding.fBottom + margin.fBottom);

    const unsigned long heightLimit =
        maxHeight == -1 ? tUIWrapElement::kNoHeightLimit
                        : static_cast<unsigned long>(std::min<int64_t>(
                              maxHeight, int64_t(tUIWrapElement::kNoHeightLimit)));
    fWrapping = false;
    // A negative width limit becomes 0.
    const tWrapInputs inputs{graphics, static_cast<unsigned long>(std::max<int64_t>(maxWidth, 0)),
                             heightLimit, fWrapOptions, mGetTrimText()};
    // An unchanged wrap returns 1 without invalidating anything, so a size change that alters no
    // input ends the cycle here.
    if (fWrapValid && inputs == fLastWrap)
        return 1;
    fWrappedText->mWrap(inputs.fWidth, graphics, long(inputs.fOptions), inputs.fHeight,
                        inputs.fEllipsis);
    fLastWrap = inputs;
    fWrapValid = true;

    // The content size is computed from the wrapped size, so it must be recomputed. The layout
    // pass that follows may change the size and wrap again.
    fContentSizeValid = false;
    mInvalidateLayout(false);
    mInvalidateRendering();
    return 1;
}

void tRichText::mGetContentSize(long& width, long& height)
{
    // Padding and border are added to the wrapped size; margins are not included.
    width = long(fPadding.fLeft) + fWrappedText->mGetWrappedWidth() + long(fPadding.fRight) +
            long(fBorderThickness.fLeft) + long(fBorderThickness.fRight);
    height = long(fPadding.fTop) + fWrappedText->mGetWrappedHeight() + long(fPadding.fBottom) +
             long(fBorderThickness.fTop) + long(fBorderThickness.fBottom);
}

void tRichText::mOnAttachedToUI()
{
    tLabelBase::mOnAttachedToUI();
    // Contents parsed while detached were not wrapped, so attaching wraps them.
    mWrapText();
}

void tRichText::mOnSizeChanged(tUINotifyEventArgs* args)
{
    tLabelBase::mOnSizeChanged(args);
    mWrapText();
}

void tRichTextRenderer::mOnRender(const tUIControl* control, tUIGraphicsInterface* graphics) const
{
    const auto* text = dynamic_cast<const tRichText*>(control);
    if (text == nullptr || graphics == nullptr)
        return;
    tCommonControlRenderer::mApplyRenderState(control, graphics);
    tUIRect rect;
    control->mGetControlRect(rect);
    tCommonControlRenderer::mRenderBackground(control, rect, 0.0f, graphics);
    tCommonControlRenderer::mRenderBorder(control, rect, graphics);

    const tUIThickness padding = control->mGetPadding();
    const long left = long(padding.fLeft);
    const long top = long(padding.fTop);
    // Lines start at the padded top-left corner and get the rect less both paddings. For example,
    // a rect 200 wide with paddings of 8 and 8 gives 184.
    text->mGetWrappedText()->mDraw(graphics, left, top, text->mGetHorizontalTextAlignment(),
                                   text->mGetVerticalTextAlignment(),
                                   long(rect.fWidth) - left - long(padding.fRight),
                                   long(rect.fHeight) - top - long(padding.fBottom));
}
