#pragma once

#include "UserInterface/Controls/tLabelBase.h"
#include "UserInterface/Core/tUIRenderer.h"

class tUIGraphicsInterface;

// The plain single-style label, cut with an ellipsis when "TrimText" is on and
// its text is too wide.
class tLabel : public tLabelBase
{
public:
    using tMetaDataParent = tLabelBase;
    static constexpr const char* kClassName = "tLabel";
    static constexpr const char* kTagName = "Label";

    tLabel();
    ~tLabel() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    static void mDeclareMetaData(tUIMetaData& table);
    void mGetTagNameImpl(tString& out) const override;
    void mGetDefaultRendererName(tString& name) const override;
    // Borders, padding and the text; untouched without a graphics interface.
    void mGetContentSize(long& width, long& height) override;

    // Measured afresh against the actual width; false with "TrimText" off.
    bool mTextWillBeTrimmed();
    // Callers that build a text in place edit the cache, then publish it.
    tString& mGetTextDirectly() { return fText; }
    void mUpdateFromTextCache();
};

// Draws a tLabelBase: background, border, then the text in its padded box.
class tLabelRenderer : public tUIRenderer
{
public:
    void mOnRender(const tUIControl* control, tUIGraphicsInterface* graphics) const override;

    // The longest beginning of text that fits width together with U+2026,
    // followed by it (the ellipsis alone when nothing fits); text itself when
    // it fits whole. Found by halving, so a long text costs a few measurements.
    static tString mTrimToWidth(tUIGraphicsInterface* graphics, const tString& text,
                                const tFont& font, long width);
};
