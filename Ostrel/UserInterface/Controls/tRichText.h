#pragma once

#include "HTML/tHTMLParser.h"
#include "UserInterface/Controls/tLabelBase.h"
#include "UserInterface/Core/tUIRenderer.h"
#include "UserInterface/Text/tUIHTMLStyle.h"

#include <cstdint>
#include <memory>

class tUIGraphicsInterface;
class tUIWrappedText;

// A label whose "Text" is a small HTML document: parsed into styled runs,
// wrapped to the width its sizing allows and drawn in its padded box. The
// contents are parsed again on a change of "Text", "Font", "TextColor" or
// "PreserveWhitespace"; the lines are laid out again on every size change and
// on attachment. Each wrap invalidates the layout, so a control sized to its
// content settles after the following pass.
class tRichText : public tLabelBase
{
public:
    using tMetaDataParent = tLabelBase;
    static constexpr const char* kClassName = "tRichText";
    static constexpr const char* kTagName = "RichText";

    tRichText();
    ~tRichText() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    static void mDeclareMetaData(tUIMetaData& table);
    void mGetTagNameImpl(tString& out) const override;
    void mOnPropertyChanged(const tUIProperty* property) override;
    void mGetContentSize(long& width, long& height) override;
    void mOnAttachedToUI() override;
    void mGetDefaultRendererName(tString& name) const override;
    void mOnSizeChanged(tUINotifyEventArgs* args) override;

    bool mGetPreserveWhitespace() const;
    // The property, both option bits and a rebuild.
    void mSetPreserveWhitespace(bool on);
    // Both option bits and a rebuild, the property untouched.
    void mUpdateWrapAndHTMLFlags(bool on);
    // Parses "Text" afresh; wraps at once when attached.
    void mUpdateWrappedTextContents();
    // Lays the lines out for the size the control's sizing allows; 0 when
    // nothing was done (no UI manager or no graphics interface).
    int mWrapText();

    // The lines of the last wrap; the renderer draws through it.
    tUIWrappedText* mGetWrappedText() const { return fWrappedText.get(); }
    uint32_t mGetWrapOptions() const { return fWrapOptions; }
    uint32_t mGetParseOptions() const { return fParseOptions; }

private:
    void mSetOptionBits(bool on);

    std::unique_ptr<tUIWrappedText> fWrappedText;
    uint32_t fWrapOptions = 0;
    uint32_t fParseOptions = 0;
    tUIHTMLStyle fBaseStyle;
    tHTMLParser fParser;
    // What the last wrap was given; an equal wrap of the same contents is not
    // redone, so a size change that changes nothing does not start another
    // layout pass.
    struct tWrapInputs
    {
        tUIGraphicsInterface* fGraphics = nullptr;
        unsigned long fWidth = 0;
        unsigned long fHeight = 0;
        uint32_t fOptions = 0;
        bool fEllipsis = false;
        bool operator==(const tWrapInputs&) const = default;
    };

    tWrapInputs fLastWrap;
    bool fWrapValid = false;
    // Measuring for a wrap can report a size change, which wraps again.
    bool fWrapping = false;
};

// Draws a tRichText: background, border, then the wrapped lines in the padded
// box, aligned by the two text alignments.
class tRichTextRenderer : public tUIRenderer
{
public:
    void mOnRender(const tUIControl* control, tUIGraphicsInterface* graphics) const override;
};
