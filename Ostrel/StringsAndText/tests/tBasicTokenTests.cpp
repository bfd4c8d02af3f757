// Behaviour shared by the 8-bit and UTF-16 tokens, run against both. Every
// text lives in a heap block of exactly its length, so AddressSanitizer
// catches any read past a view.

#include "StringsAndText/tCharToken.h"
#include "StringsAndText/tWideCharToken.h"

#include "TokenTestText.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace
{

// Typed fixture that runs each test on tCharToken and tWideCharToken; Char is the token's
// character type, taken from what mGetText returns with the pointer and const stripped.
template <class Token>
class TokenTest : public testing::Test
{
protected:
    using Char = std::remove_cv_t<std::remove_pointer_t<decltype(Token().mGetText())>>;

    // Makes a non-owning token over a fresh exact-size copy of text, with the given type and user
    // value.
    Token View(const std::string& text, unsigned long type = kTokenUndefined, long value = -1)
    {
        fTexts.push_back(std::make_unique<tExactText<Char>>(text));
        // The final false asks for a view, so the token's text pointer is the block's own data, as
        // the split test checks.
        return Token(fTexts.back()->data(), fTexts.back()->size(), type, value, false);
    }
    std::basic_string<Char> Z(const std::string& text) { return Terminated<Char>(text); }

    // Keeps every block alive until the fixture ends, so the views made by View never outlive
    // their text.
    std::vector<std::unique_ptr<tExactText<Char>>> fTexts;
};

using TokenTypes = testing::Types<tCharToken, tWideCharToken>;
TYPED_TEST_SUITE(TokenTest, TokenTypes);

TYPED_TEST(TokenTest, EmptyAndNullTokens)
{
    TypeParam token;
    EXPECT_EQ(token.mGetText(), nullptr);
    EXPECT_EQ(token.mGetLength(), 0);
    EXPECT_EQ(token.mGetUserValue(), -1);
    EXPECT_EQ(token.mTokenType(), kTokenUndefined);
    // A null text gives an empty token even with a length of 5 and the copy flag set.
    TypeParam fromNull(nullptr, 5, kTokenIdentifier, 1, true);
    EXPECT_EQ(fromNull.mGetLength(), 0);
    EXPECT_EQ(fromNull.mGetText(), nullptr);
}

TYPED_TEST(TokenTest, SplitGivesViewsOfBothSides)
{
    struct Case
    {
        const char* text;
        bool reverse;
        bool keep;
        const char* left;
        const char* right;
    };
    // keep leaves the '=' at the end of the left part; the reverse split cuts at the last '=', so
    // "a=b=c" gives "a=b" and "c". An '=' at either end leaves that side empty.
    const Case cases[] = {
        {"key=value", false, false, "key", "value"}, {"key=value", false, true, "key=", "value"},
        {"a=b=c", false, false, "a", "b=c"},         {"a=b=c", true, false, "a=b", "c"},
        {"a=b=c", true, true, "a=b=", "c"},          {"=value", false, false, "", "value"},
        {"key=", false, false, "key", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        TypeParam token = this->View(c.text, kTokenIdentifier, 7);
        TypeParam left, right;
        if (c.reverse)
            token.mReverseSplit('=', left, right, c.keep);
        else
            token.mSplit('=', left, right, c.keep);
        EXPECT_EQ(TextOf(left), c.left);
        EXPECT_EQ(TextOf(right), c.right);
        // Both parts take the source token's type and user value.
        EXPECT_EQ(left.mTokenType(), kTokenIdentifier);
        EXPECT_EQ(right.mGetUserValue(), 7);
        if (left.mGetLength() > 0)
        {
            EXPECT_EQ(left.mGetText(), token.mGetText()); // a view, not a copy
        }
    }
}

TYPED_TEST(TokenTest, SplitWithoutTheCharacter)
{
    TypeParam token = this->View("keyvalue", kTokenIdentifier, 3);
    TypeParam left;
    TypeParam right = this->View("old", kTokenSeparator, 5);
    // With no '=' the left part is the whole token and right is reset to an empty undefined token
    // with user value -1, overwriting its earlier view.
    token.mSplit('=', left, right, false);
    EXPECT_EQ(TextOf(left), "keyvalue");
    EXPECT_EQ(right.mGetLength(), 0);
    EXPECT_EQ(right.mTokenType(), kTokenUndefined);
    EXPECT_EQ(right.mGetUserValue(), -1);
}

TYPED_TEST(TokenTest, SplitIntoItselfKeepsItsOwnCopy)
{
    auto text = this->Z("name=value");
    TypeParam owner(text.c_str(), -1, kTokenIdentifier, -1, true);
    TypeParam rest;
    // The owning token is both source and left part; rest must still read "value" after owner is
    // reassigned.
    owner.mSplit('=', owner, rest, false);
    EXPECT_EQ(TextOf(owner), "name");
    EXPECT_EQ(TextOf(rest), "value"); // still readable: the copy was not freed

    TypeParam whole(text.c_str(), -1, kTokenIdentifier, -1, true);
    TypeParam left;
    // Here the owning token is the right part and, with no '#', is emptied after left takes the
    // whole text.
    whole.mSplit('#', left, whole, false);
    EXPECT_EQ(TextOf(left), "name=value");
    EXPECT_EQ(whole.mGetLength(), 0);

    TypeParam part(text.c_str(), -1, kTokenIdentifier, -1, true);
    // Assigning a substring of an owning token back to itself must keep the text readable.
    part = part.mSubStr(5);
    EXPECT_EQ(TextOf(part), "value");
}

TYPED_TEST(TokenTest, TrimmingAppliesToIdentifiersOnly)
{
    TypeParam ident = this->View("  ab\t", kTokenIdentifier);
    ident.mRemoveSurroundingWhiteSpace();
    EXPECT_EQ(TextOf(ident), "ab");
    // Type 0 is not an identifier, so the trimming call leaves the text as it is.
    TypeParam plain = this->View("  ab\t", 0);
    plain.mRemoveSurroundingWhiteSpace();
    EXPECT_EQ(TextOf(plain), "  ab\t");
    TypeParam blank = this->View(" \t ", kTokenIdentifier);
    blank.mRemoveFrontEndWhiteSpace();
    // An all-space identifier trims to length 0 from either end.
    EXPECT_EQ(blank.mGetLength(), 0);
    blank.mRemoveBackEndWhiteSpace();
    EXPECT_EQ(blank.mGetLength(), 0);
    TypeParam back = this->View(" a ", kTokenIdentifier);
    back.mRemoveBackEndWhiteSpace();
    EXPECT_EQ(TextOf(back), " a");
}

TYPED_TEST(TokenTest, Ordering)
{
    TypeParam empty1, empty2;
    TypeParam ab = this->View("ab");
    TypeParam abc = this->View("abc");
    TypeParam b = this->View("b");
    // The character above 127 sorts after 'b', so characters compare as unsigned.
    TypeParam high = this->View("\xe9"); // above 127: unsigned order
    EXPECT_FALSE(empty1 < empty2);
    EXPECT_FALSE(empty2 < empty1);
    // An empty token sorts before any non-empty one and a prefix before its longer text; two empty
    // tokens are neither less than the other.
    EXPECT_TRUE(empty1 < ab);
    EXPECT_FALSE(ab < empty1);
    EXPECT_TRUE(ab < abc);
    EXPECT_FALSE(abc < ab);
    EXPECT_TRUE(abc < b);
    EXPECT_TRUE(b < high);
    // mStrCmp returns exactly -1, 0 or 1 in these cases.
    EXPECT_EQ(ab.mStrCmp(abc), -1);
    EXPECT_EQ(abc.mStrCmp(ab), 1);
    EXPECT_EQ(ab.mStrCmp(this->View("ab")), 0);
    EXPECT_EQ(empty1.mStrCmp(empty2), 0);
    // Counts leading characters that match ignoring case: 'A'/'a' and 'B'/'b' match, 'x'/'Y' does
    // not, giving 2.
    EXPECT_EQ(this->View("ABx").mNumCharactersSameI(this->View("abY")), 2);
    EXPECT_EQ(empty1.mNumCharactersSameI(ab), 0);
    EXPECT_EQ(this->View("ABC").mStrICmp(this->View("abc")), 0);
    EXPECT_EQ(this->View("ABC").mStrICmp(this->View("abd")), -1);
    // Without case folding, uppercase "ABC" sorts before "abc".
    EXPECT_EQ(this->View("ABC").mStrCmp(this->View("abc")), -1);
}

TYPED_TEST(TokenTest, ComparisonWithTerminatedTexts)
{
    TypeParam ab = this->View("ab");
    TypeParam empty;
    auto abc = this->Z("abc");
    auto abText = this->Z("ab");
    auto aText = this->Z("a");
    auto nothing = this->Z("");
    EXPECT_TRUE(ab == abText.c_str());
    EXPECT_FALSE(ab == abc.c_str());
    EXPECT_FALSE(ab == aText.c_str());
    EXPECT_TRUE(ab < abc.c_str());
    EXPECT_TRUE(ab > aText.c_str());
    EXPECT_FALSE(ab < abText.c_str());
    // An empty token equals an empty terminated text, so it is neither less nor greater.
    EXPECT_FALSE(empty < nothing.c_str());
    EXPECT_FALSE(empty > nothing.c_str());
    EXPECT_TRUE(empty < aText.c_str());
    EXPECT_TRUE(ab > nothing.c_str());
    EXPECT_EQ(ab.mStrCmp(abc.c_str()), -1);
    EXPECT_EQ(this->View("AB").mStrICmp(abText.c_str()), 0);
    // Comparing with a single character is true only for a one-character token holding it.
    EXPECT_TRUE(this->View("x") == 'x');
    EXPECT_FALSE(this->View("xx") == 'x');
}

TYPED_TEST(TokenTest, EqualityIsIdentityOfTheView)
{
    TypeParam a = this->View("same", kTokenIdentifier, 1);
    TypeParam b = this->View("same", kTokenIdentifier, 1);
    EXPECT_FALSE(a == b); // equal content, other text
    TypeParam c = a;
    EXPECT_TRUE(a == c);
    TypeParam d = a.mSubStr(0, 2);
    // Token equality compares start pointer, type and user value, not length or content, so a
    // shorter substring at the same start is equal while an equal text elsewhere is not.
    EXPECT_TRUE(a == d); // same start, type and value
}

TYPED_TEST(TokenTest, Identifier)
{
    auto name = this->Z("Name");
    // The identifier check trims surrounding space and ignores case, then compares against the
    // given count of characters from name.
    EXPECT_TRUE(this->View(" \tNAME ", kTokenIdentifier).mIsThisIdentifier(name.c_str(), 4));
    EXPECT_TRUE(this->View("name", kTokenIdentifier).mIsThisIdentifier(name.c_str(), -1));
    // Only tokens typed kTokenIdentifier can match.
    EXPECT_FALSE(this->View("name", kTokenUndefined).mIsThisIdentifier(name.c_str(), 4));
    EXPECT_FALSE(this->View("names", kTokenIdentifier).mIsThisIdentifier(name.c_str(), 4));
    EXPECT_FALSE(TypeParam().mIsThisIdentifier(name.c_str(), 4));
    // A name length of 0 never matches.
    EXPECT_FALSE(this->View("name", kTokenIdentifier).mIsThisIdentifier(name.c_str(), 0));
}

TYPED_TEST(TokenTest, Searching)
{
    TypeParam token = this->View("abcabc");
    TypeParam empty;
    auto bc = this->Z("bc");
    auto longer = this->Z("abcabcd");
    auto nothing = this->Z("");
    EXPECT_EQ(token.mFind('c'), 2);
    EXPECT_EQ(token.mReverseFind('a'), 3);
    EXPECT_EQ(token.mFind('z'), -1);
    EXPECT_EQ(empty.mFind('a'), -1);
    EXPECT_EQ(empty.mReverseFind('a'), -1);
    struct Case
    {
        bool reverse;
        long from;
        long want;
    };
    // Each row is direction, start offset and expected index of "bc" in "abcabc". Forward searches
    // begin at the offset, a negative offset acting as 0. Reverse searches return the last match
    // starting no later than the offset, so 3 gives 1 and 0 or -1 give none.
    const Case cases[] = {{false, 0, 1},  {false, 2, 4}, {false, 5, -1}, {false, -3, 1},
                          {true, 100, 4}, {true, 3, 1},  {true, 0, -1},  {true, -1, -1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.reverse << " from " << c.from);
        EXPECT_EQ(c.reverse ? token.mReverseFind(bc.c_str(), c.from)
                            : token.mFind(bc.c_str(), c.from),
                  c.want);
    }
    EXPECT_EQ(token.mFind(longer.c_str(), 0), -1);
    EXPECT_EQ(token.mReverseFind(longer.c_str(), 100), -1);
    // An empty or null pattern finds nothing.
    EXPECT_EQ(token.mFind(nothing.c_str(), 0), -1);
    EXPECT_EQ(token.mFind(static_cast<decltype(nothing.c_str())>(nullptr), 0), -1);
    EXPECT_EQ(empty.mFind(bc.c_str(), 0), -1);
}

TYPED_TEST(TokenTest, Integers)
{
    struct Case
    {
        const char* text;
        long long int32s, int64s, int32u, int32sHex, int32uHex;
    };
    // Decimal readers take any non-digit as a zero digit, apart from a leading '-' in the signed
    // forms: "4a2" reads as 402 and "0x1F" as 0010. "4294967297" is 2^32 + 1, so the 32-bit forms
    // wrap to 1; hex readers take the same characters as hex digits and keep the low 32 bits,
    // giving 0x94967297.
    const Case cases[] = {
        {"-42", -42, -42, 42, -0x42, 0x42},
        {"4a2", 402, 402, 402, 0x4a2, 0x4a2},
        {"ff", 0, 0, 0, 255, 255},
        {"0x1F", 10, 10, 10, 0x1F, 0x1F}, // "0x" reads as two zero digits
        {"", 0, 0, 0, 0, 0},
        {"-", 0, 0, 0, 0, 0},
        {"4294967297", 1, 4294967297LL, 1, 0x94967297, 0x94967297}, // 32 bits wrap
        {"-2147483648", INT32_MIN, -2147483648LL, 2147483648LL, -0x47483648, 0x47483648},
        {"FFFFFFFF", 0, 0, 0, -1, 0xFFFFFFFFLL},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        TypeParam token = this->View(c.text);
        EXPECT_EQ(token.mGetInt32s(), c.int32s);
        EXPECT_EQ(token.mGetInt64s(), c.int64s);
        EXPECT_EQ(token.mGetInt32u(), uint32_t(c.int32u));
        EXPECT_EQ(token.mGetInt32sHex(), int32_t(c.int32sHex));
        EXPECT_EQ(token.mGetInt32uHex(), uint32_t(c.int32uHex));
    }
    EXPECT_EQ(this->View("-1").mGetInt64u(), 1ULL); // the '-' is a digit 0
    EXPECT_EQ(this->View("ffffffffff").mGetInt64uHex(), 0xffffffffffULL);
    // The signed 64-bit hex reader honours the '-': "-ff" gives -255.
    EXPECT_EQ(this->View("-ff").mGetInt64sHex(), -255);
    // The text is 2^64 + 1, so the 64-bit reader wraps to 1.
    EXPECT_EQ(this->View("18446744073709551617").mGetInt64u(), 1ULL);
}

TYPED_TEST(TokenTest, SubStringsStayInsideTheView)
{
    // The view is the middle of a larger buffer: "[ab\0cd]" must not leak
    // into either side, and the terminator stops a measured count.
    tExactText<typename TestFixture::Char> buffer(std::string("xxab\0cdyy", 9));
    // The token covers the five characters "ab\0cd" at offset 2, with type kTokenIdentifier and
    // user value 4.
    TypeParam token(buffer.data() + 2, 5, kTokenIdentifier, 4);
    EXPECT_EQ(TextOf(token.mSubStr(1, 3)), std::string("b\0c", 3));
    EXPECT_EQ(TextOf(token.mSubStr(3)), "cd");
    // A length of -1 measures from the start up to the terminator or the view's end, whichever
    // comes first.
    EXPECT_EQ(TextOf(token.mSubStr(0, -1)), "ab");
    EXPECT_EQ(TextOf(token.mSubStr(3, -1)), "cd"); // stops at the view's end, not at yy
    EXPECT_EQ(TextOf(token.mSubStr(3, 100)), "cd");
    // A start past the end gives an empty token, and the next row shows a negative start taken as
    // 0.
    EXPECT_EQ(token.mSubStr(100, 2).mGetLength(), 0);
    EXPECT_EQ(TextOf(token.mSubStr(-5, 1)), "a");
    TypeParam none = token.mSubStr(1, 0);
    // A zero length leaves a null text but keeps the type.
    EXPECT_EQ(none.mGetText(), nullptr);
    EXPECT_EQ(none.mTokenType(), kTokenIdentifier);
    TypeParam out;
    // This overload writes the substring into out, carrying over the user value.
    token.mSubStr(out, 1, 1);
    EXPECT_EQ(TextOf(out), "b");
    EXPECT_EQ(out.mGetUserValue(), 4);
}

TYPED_TEST(TokenTest, CopyTokenCutsToTheSize)
{
    TypeParam token = this->View("abcdef");
    typename TestFixture::Char out[8];
    // The size counts the terminator, so size 4 copies three characters and then terminates.
    token.mCopyToken(out, 4);
    EXPECT_EQ(std::basic_string<typename TestFixture::Char>(out), this->Z("abc"));
    token.mCopyToken(out, 8);
    EXPECT_EQ(std::basic_string<typename TestFixture::Char>(out), this->Z("abcdef"));
    // An empty token writes just a terminator.
    TypeParam().mCopyToken(out, 8);
    EXPECT_EQ(out[0], 0);
}

TYPED_TEST(TokenTest, OwnedCopiesAndAssignment)
{
    auto text = this->Z("owned");
    TypeParam owner(text.c_str(), -1, kTokenSeparator, 2, true);
    // The copy flag makes the token hold its own copy, so its text pointer differs from the
    // source.
    EXPECT_NE(owner.mGetText(), text.c_str());
    EXPECT_EQ(TextOf(owner), "owned");
    TypeParam view = this->View("view");
    view = owner;
    // Assignment shares the source token's text pointer and copies its type.
    EXPECT_EQ(view.mGetText(), owner.mGetText());
    EXPECT_EQ(view.mTokenType(), kTokenSeparator);
    // Self-assignment must keep the text readable.
    view = view;
    EXPECT_EQ(TextOf(view), "owned");
    owner.mClear();
    EXPECT_EQ(owner.mGetLength(), 0);
    // mClear also resets the type to kTokenUndefined and the user value to -1.
    EXPECT_EQ(owner.mTokenType(), kTokenUndefined);
    EXPECT_EQ(owner.mGetUserValue(), -1);
}

} // namespace
