/*
 * Checks tWideCharToken on short texts made by the test helpers. The tests cover owning tokens
 * against copies of them, resetting the buffer, how integers and floats are read, and
 * case-insensitive comparison against terminated text.
 */
#include "StringsAndText/tWideCharToken.h"

#include "TokenTestText.h"

#include <gtest/gtest.h>

namespace
{

TEST(tWideCharToken, CopiesAreViewsEvenOfOwningTokens)
{
    auto text = Terminated<unsigned short>("key");
    // The final true makes the token own a copy of the text, so its pointer differs from the
    // source's.
    tWideCharToken owner(text.c_str(), -1, kTokenIdentifier, 3, true);
    EXPECT_NE(owner.mGetText(), text.c_str());
    tWideCharToken copy(owner);
    EXPECT_EQ(copy.mGetText(), owner.mGetText());
    EXPECT_EQ(copy.mGetUserValue(), 3);
    EXPECT_TRUE(copy == owner);
}

TEST(tWideCharToken, ResetBufferKeepsTypeAndValue)
{
    auto first = Terminated<unsigned short>("first");
    auto second = Terminated<unsigned short>("second one");
    tWideCharToken token(first.c_str(), -1, kTokenSeparator, 9, true);
    token.mResetBuffer(second.c_str(), 6);
    EXPECT_EQ(TextOf(token), "second");
    EXPECT_EQ(token.mTokenType(), kTokenSeparator);
    EXPECT_EQ(token.mGetUserValue(), 9);
    // A length of -1 measures up to the terminator: "second one" gives 10.
    token.mResetBuffer(second.c_str(), -1);
    EXPECT_EQ(token.mGetLength(), 10);
}

TEST(tWideCharToken, NumbersAboveTheByteRangeAreNotDigits)
{
    // 0x0131 keeps '1' in its low byte: it must still count as the digit 0.
    const unsigned short text[] = {'1', 0x0131, '2'};
    tWideCharToken token(text, 3);
    EXPECT_EQ(token.mGetInt32s(), 102);
}

TEST(tWideCharToken, FloatReadsInSinglePrecision)
{
    tExactText<unsigned short> text("-2.5");
    tWideCharToken token(text.data(), text.size());
    // The expected value is worked out in float arithmetic and compared exactly.
    EXPECT_EQ(token.mGetFloat(), -(2.0f + 5.0f * 0.1f));
}

TEST(tWideCharToken, IgnoreCaseAgainstAText)
{
    tExactText<unsigned short> text(" Title ");
    tWideCharToken token(text.data(), text.size());
    auto title = Terminated<unsigned short>("tITLE");
    // With the third argument true, the spaces around " Title " do not stop the match; with false
    // they do.
    EXPECT_TRUE(gStrIEqual(token, title.c_str(), true));
    EXPECT_FALSE(gStrIEqual(token, title.c_str(), false));
}

} // namespace
