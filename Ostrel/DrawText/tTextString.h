#pragma once

#include "DrawText/tTextAttributes.h"
#include "StringsAndText/tString.h"

class tTextString;

// The text shown for a field run; null unless the application sets it.
typedef const tString& (*tConvertFieldToTextFunction)(const tTextString& field);
extern tConvertFieldToTextFunction gConvertFieldToTextFunction;

// One run of rich text: its attributes, its characters, and the displayed form
// after the case transform, which measuring and drawing use.
class tTextString : public tTextAttributes
{
public:
    tTextString() = default;
    explicit tTextString(const tString& text);
    tTextString(const tString& text, const tTextAttributes& attributes);
    tTextString(const tTextString& other) = default;
    tTextString(tTextString&& other) noexcept = default;
    tTextString& operator=(const tTextString& other);
    tTextString& operator=(tTextString&& other) noexcept;
    ~tTextString() override = default;

    bool operator==(const tTextString& other) const;
    bool operator!=(const tTextString& other) const { return !(*this == other); }

    using tTextAttributes::mCase;
    void mCase(eCase letterCase) override;

    void mStr(const tString& text);
    void mAppendStr(const tString& text);
    // Keeps the first count characters.
    void mEndStrAt(long count);
    void mSetTextAttributes(const tTextAttributes& attributes);
    void mReplaceAllCharacters(unsigned short c);

    const tString& mGetStr() const { return fText; }
    // The text as measured and drawn.
    const tString& mGetDisplayedStr() const
    {
        return mCase() == kCaseNormal ? fText : fDisplayedText;
    }
    long mGetLength() const { return fText.mStrLen(); }
    // Cursor positions the run spans: 0 for a soft line break, 1 for an atomic
    // run with text, otherwise its length.
    long mGetLastCursorPos() const;

private:
    void mRefreshDisplayedText();
    void mKeepIndexableStorage();

    tString fText;
    // Only kept while the case transform changes the text.
    tString fDisplayedText;
};
