/*
 * Measures and draws a plain label. mGetContentSize adds the measured text in the label's text
 * font to the padding and borders. The renderer fills the background, draws the border, then draws
 * the text in the padded box, justified by the label's alignments. When "TrimText" is on, the
 * renderer cuts the text with an ellipsis found by a binary search over prefix lengths.
 * mUpdateFromTextCache sends the directly edited fText through the property system, so layout and
 * rendering hear of the change.
 */
#include "UserInterface/Controls/tLabel.h"

#include "Graphics/tUIGraphicsInterface.h"
#include "UserInterface/Core/tCommonControlRenderer.h"
#include "UserInterface/Core/tObjectMetaData.h"
#include "UserInterface/Core/tUIManager.h"

namespace
{

// U+2026, the horizontal ellipsis, appended to trimmed text.
constexpr unsigned short kEllipsis = 0x2026;

eTextHorizontalJustify HorizontalJustify(eHorzTextAlignment alignment)
{
    switch (alignment)
    {
    case kHorzTextAlignmentCenter:
        return kTextJustifyCenter;
    case kHorzTextAlignmentRight:
        return kTextJustifyRight;
    default:
        return kTextJustifyLeft; // Justify included
    }
}

eTextVerticalJustify VerticalJustify(eVertTextAlignment alignment)
{
    switch (alignment)
    {
    case kVertTextAlignmentMiddle:
        return kTextJustifyMiddle;
    case kVertTextAlignmentBottom:
        return kTextJustifyBottom;
    default:
        // Any other value draws from the top.
        return kTextJustifyTop;
    }
}

} // namespace

tLabel::tLabel() = default;

tLabel::~tLabel() = default;

tUIMetaData* tLabel::mStaticGetMetaData()
{
    return tObjectMetaData<tLabel>::mGetInstance();
}

tUIMetaData* tLabel::mGetMetaData() const
{
    return mStaticGetMetaData();
}

void tLabel::mDeclareMetaData(tUIMetaData& table)
{
    table.mSetDefaultProperty(tString("Text"));
}

void tLabel::mGetTagNameImpl(tString& out) const
{
    out = tString("Label");
}

void tLabel::mGetDefaultRendererName(tString& name) const
{
    name = tString("DefaultLabel");
}

void tLabel::mGetContentSize(long& width, long& height)
{
    tUIGraphicsInterface* graphics = tUIManager::mGetGraphicsInterface();
    if (graphics == nullptr)
        return;
    tFont font;
    mGetTextFont(font);
    const tUISize size = graphics->mGetStringSize(fText, font, 0, -1);
    // Example: borders 1, padding 4 on each side and text 50 wide give 1 + 4 + 50 + 4 + 1 = 60.
    width = long(fBorderThickness.fLeft) + long(fPadding.fLeft) + size.fWidth +
            long(fPadding.fRight) + long(fBorderThickness.fRight);
    height = long(fBorderThickness.fTop) + long(fPadding.fTop) + size.fHeight +
             long(fPadding.fBottom) + long(fBorderThickness.fBottom);
}

bool tLabel::mTextWillBeTrimmed()
{
    if (!mGetTrimText())
        return false;
    long width = 0;
    long height = 0;
    mGetContentSize(width, height);
    // Compares the whole content width, borders and padding included, with the actual width; the
    // renderer trims against the padded box instead.
    return width > mGetActualWidth(true);
}

void tLabel::mUpdateFromTextCache()
{
    // Copied first because setting "Text" notifies mOnPropertyChanged, which writes into fText
    // while the value is still being read.
    const tString copy(fText);
    mGetMetaData()->mSetPropertyValue<tString>(this, tString("Text"), copy);
}

tString tLabelRenderer::mTrimToWidth(tUIGraphicsInterface* graphics, const tString& text,
                                     const tFont& font, long width)
{
    // Text that fits whole comes back unchanged, without an ellipsis.
    if (graphics->mGetStringWidth(text, font, 0, -1) <= width)
        return text;
    // Widths grow with the beginning taken; find the longest that fits with
    // the ellipsis among 0 .. length - 1 characters (the whole text is wider).
    auto fits = [&](long count)
    {
        tString candidate = text.mSubStr(0, static_cast<unsigned long>(count)) + kEllipsis;
        return graphics->mGetStringWidth(candidate, font, 0, -1) <= width;
    };
    // Count 0 is taken as the answer without measuring, so the ellipsis alone comes back when
    // nothing fits; an empty or too-narrow search range skips the loop.
    long low = 0;
    long high = text.mStrLen() - 1;
    while (low < high)
    {
        // Rounding the middle up means low = middle always moves. For "abcdef" where "abc…" fits
        // and "abcd…" does not: middle 3 fits, so low is 3; middle 4 fails, so high is 3; the
        // result is "abc…".
        const long middle = low + (high - low + 1) / 2;
        if (fits(middle))
            low = middle;
        else
            high = middle - 1;
    }
    return text.mSubStr(0, static_cast<unsigned long>(low)) + kEllipsis;
}

void tLabelRenderer::mOnRender(const tUIControl* control, tUIGraphicsInterface* graphics) const
{
    // Any tLabelBase is drawn, not only tLabel.
    const auto* label = dynamic_cast<const tLabelBase*>(control);
    if (label == nullptr || graphics == nullptr)
        return;
    tCommonControlRenderer::mApplyRenderState(control, graphics);
    tUIRect rect;
    control->mGetControlRect(rect);
    // Background, then border, then text, so the text is drawn on top.
    tCommonControlRenderer::mRenderBackground(control, rect, 0.0f, graphics);
    tCommonControlRenderer::mRenderBorder(control, rect, graphics);

    tFont font;
    label->mGetTextFont(font);
    tString text(label->mGetText());
    const tUIThickness padding = control->mGetPadding();
    const long left = long(padding.fLeft);
    const long top = long(padding.fTop);
    // Example: a 100×30 rect with padding 4 all round gives the box (4, 4, 92, 22); border
    // thickness is not taken off.
    const tUIRect box(left, top, long(rect.fWidth) - left - long(padding.fRight),
                      long(rect.fHeight) - top - long(padding.fBottom));
    if (label->mGetTrimText())
        text = mTrimToWidth(graphics, text, font, box.fWidth);
    graphics->mDrawText(text, font, box, HorizontalJustify(label->mGetHorizontalTextAlignment()),
                        VerticalJustify(label->mGetVerticalTextAlignment()), false, 0, -1, nullptr);
}
