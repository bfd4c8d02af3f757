/*
 * Tests the clipboard front end in two settings. With no system clipboard installed, every query
 * reports absence and reading empties the caller's text. With the headless platform backend, the
 * Linux clipboard instance is already installed before main, and UTF-8 text round-trips through
 * the backend. Each fixture saves or installs global state in SetUp and undoes it in TearDown, so
 * one test cannot leak its clipboard or backend into the next.
 */
#include "Application/tClipboard.h"

#include "Application/tLinuxClipboard.h"
#include "Platform/tHeadlessPlatformBackend.h"
#include "StringsAndText/gStrFunctions.h"
#include "StringsAndText/tString.h"

#include <gtest/gtest.h>

namespace
{

// Takes the implementation away for the test's duration.
class NoClipboard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Kept so TearDown can put the instance back, because the headless tests below expect the
        // static Linux clipboard to still be installed.
        fSaved = tSystemClipboard::fClipboard;
        tSystemClipboard::fClipboard = nullptr;
    }
    void TearDown() override { tSystemClipboard::fClipboard = fSaved; }
    tSystemClipboard* fSaved = nullptr;
};

TEST_F(NoClipboard, IsEmptyAndEmptiesTheTextAsked)
{
    EXPECT_FALSE(tClipboard::mExists());
    EXPECT_TRUE(tClipboard::mIsEmpty());
    EXPECT_FALSE(tClipboard::mIsClipboardFormatAvailable(kClipboardFormatText));
    tString text("kept?");
    // The read fails and also clears the text, so a caller never mistakes stale contents for a
    // paste.
    EXPECT_FALSE(tClipboard::mGetAsciiContent(text));
    EXPECT_TRUE(text.mIsEmpty());
    EXPECT_FALSE(tClipboard::mSetAsciiContent(text));
}

class ClipboardOnHeadless : public ::testing::Test
{
protected:
    void SetUp() override { qSetPlatformBackend(&fBackend); }
    void TearDown() override { qSetPlatformBackend(nullptr); }
    tHeadlessPlatformBackend fBackend;
};

TEST_F(ClipboardOnHeadless, TheInstanceExistsBeforeMainAndRoundTripsUnicode)
{
    EXPECT_EQ(tSystemClipboard::fClipboard, &gLinuxClipboard);
    EXPECT_TRUE(tClipboard::mIsEmpty());
    tString text("unchanged");
    EXPECT_FALSE(tClipboard::mGetAsciiContent(text));
    EXPECT_EQ(gStringUTF8(text), "unchanged");

    // The non-ASCII UTF-8 bytes must come back unchanged, even though the text format query below
    // still reports false.
    tString copied(reinterpret_cast<const unsigned char*>("Caf\xC3\xA9 \xE2\x82\xAC 10"));
    ASSERT_TRUE(tClipboard::mSetAsciiContent(copied));
    EXPECT_FALSE(tClipboard::mIsEmpty());
    tString pasted;
    ASSERT_TRUE(tClipboard::mGetAsciiContent(pasted));
    EXPECT_EQ(gStringUTF8(pasted), "Caf\xC3\xA9 \xE2\x82\xAC 10");
    EXPECT_FALSE(tClipboard::mIsClipboardFormatAvailable(kClipboardFormatText));
}

TEST_F(ClipboardOnHeadless, ALongTextIsTakenWhole)
{
    // Twenty thousand bytes are set directly on the backend, and the paste must return the full
    // length rather than a truncated prefix.
    std::string longText(20000, 'x');
    fBackend.mSetClipboardText(longText);
    tString pasted;
    ASSERT_TRUE(tClipboard::mGetAsciiContent(pasted));
    EXPECT_EQ(pasted.mStrLen(), 20000);
}

} // namespace
