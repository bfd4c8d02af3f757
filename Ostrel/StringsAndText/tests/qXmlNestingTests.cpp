/*
 * Tests the XML nesting measure, which walks a counted text and reports the deepest element
 * nesting it reaches, and the check that this depth stays within kXmlNestingLimit. Comments,
 * CDATA, quoted attribute values, processing instructions and the doctype are passed over as text,
 * unterminated constructs end the walk, and the step mode decides whether a UTF-8 lead byte
 * swallows the bytes after it. Depths beyond the limit come back as kXmlNestingLimit + 1, as does
 * a refused encoding declaration.
 */
#include "StringsAndText/qXmlNesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

// Builds levels opening tags followed by as many closing tags, so the expected depth equals
// levels.
std::string Nested(size_t levels)
{
    std::string text;
    for (size_t i = 0; i < levels; ++i)
        text += "<a>";
    for (size_t i = 0; i < levels; ++i)
        text += "</a>";
    return text;
}

struct DepthCase
{
    const char* name;
    std::string text;
    eXmlTextSteps steps;
    size_t want;
};

TEST(qXmlNesting, MeasuresAsTheReaderSteps)
{
    // In the lead-byte rows, UTF-8 steps make \xC3 take the following '<' with it, so </a> reads
    // as text and the later <a> reaches 2, while bytewise steps close and reopen at 1.
    // kXmlStepsDeclared steps bytewise with no declaration or a legacy encoding, and as UTF-8 for
    // a UTF-8 declaration or a byte order mark. In the declaration a quoted version hides '>' but
    // the quoted x value does not.
    const DepthCase cases[] = {
        {"empty", "", kXmlStepsUTF8, 0},
        {"text only", "no tags > here", kXmlStepsUTF8, 0},
        {"plain", "<a><b><c>x</c></b><b/></a>", kXmlStepsUTF8, 3},
        {"siblings", "<a><b></b><b></b><b></b></a>", kXmlStepsUTF8, 2},
        {"self-closing", "<a><b/><b x='1' /></a>", kXmlStepsUTF8, 2},
        {"end tag with space", "<a><b></b ><b></b></a>", kXmlStepsUTF8, 2},
        {"comment holds tags", "<a><!-- <b><c> --></a>", kXmlStepsUTF8, 1},
        {"comment opener is not its end", "<a><!--></a><b>--></a>", kXmlStepsUTF8, 1},
        {"cdata holds tags", "<a><![CDATA[<b><c>]]></a>", kXmlStepsUTF8, 1},
        {"instruction to its first >", "<?pi <b> ?><a></a>", kXmlStepsUTF8, 1},
        {"doctype to its first >", "<!DOCTYPE a [<!ELEMENT a ANY>]><a></a>", kXmlStepsUTF8, 1},
        {"declaration quotes", "<?xml version='1.0 > <b>'?><a></a>", kXmlStepsUTF8, 1},
        {"declaration other quotes do not hide", "<?xml x='>'<a><b></b></a>", kXmlStepsUTF8, 2},
        {"quoted > and <", "<a t='>' u=\"<b>\"><c/></a>", kXmlStepsUTF8, 2},
        {"quoted end tag", "<a t=\"</a>\"><b><c/></b></a>", kXmlStepsUTF8, 3},
        {"space before quote", "<a t = '/>'><b/></a>", kXmlStepsUTF8, 2},
        // A lead byte takes the '<' after it as text in UTF-8, not byte by byte.
        {"lead byte hides end tag", "<a>\xC3</a><a>", kXmlStepsUTF8, 2},
        {"lead byte bytewise", "<a>\xC3</a><a>", kXmlStepsBytes, 1},
        {"lead byte hides quote", "<a t='\xC3'></a>'><b/></a>", kXmlStepsUTF8, 2},
        {"declared legacy", "<?xml encoding='latin1'?><a>\xC3</a><a>", kXmlStepsDeclared, 1},
        {"declared utf-8", "<?xml encoding='UTF-8'?><a>\xC3</a><a>", kXmlStepsDeclared, 2},
        {"no declaration", "<a>\xC3</a><a>", kXmlStepsDeclared, 1},
        {"byte order mark", "\xEF\xBB\xBF<a>\xC3</a><a>", kXmlStepsDeclared, 2},
        {"entity in encoding refused", "<?xml encoding='&#85;TF-8'?><a/>", kXmlStepsDeclared,
         kXmlNestingLimit + 1},
        {"unterminated comment", "<a><!-- <b><c>", kXmlStepsUTF8, 1},
        {"unterminated cdata", "<a><![CDATA[<b>", kXmlStepsUTF8, 1},
        {"unterminated quote", "<a t='<b><c>", kXmlStepsUTF8, 1},
        {"unterminated tag", "<a><b", kXmlStepsUTF8, 2},
        {"stray end tag at top", "</a><a></a>", kXmlStepsUTF8, 1},
        {"broken end tag stops", "<a></a x><b><c>", kXmlStepsUTF8, 1},
        {"at the limit", Nested(kXmlNestingLimit), kXmlStepsUTF8, kXmlNestingLimit},
        {"one past the limit", Nested(kXmlNestingLimit + 1), kXmlStepsUTF8, kXmlNestingLimit + 1},
        {"self-closing past the limit",
         Nested(kXmlNestingLimit).insert(3 * kXmlNestingLimit, "<b/>"), kXmlStepsUTF8,
         kXmlNestingLimit + 1},
        {"far past the limit",
         std::string(300000, 'x').replace(0, 3, "<a>").insert(0, Nested(100000)), kXmlStepsUTF8,
         kXmlNestingLimit + 1},
    };
    // A self-closing tag counts as one level, a stray end tag never takes the depth below zero,
    // and an end tag with more than space before '>' stops the walk; the far row shows that 100000
    // levels still report only kXmlNestingLimit + 1.
    for (const DepthCase& c : cases)
    {
        // Depth and the within check must agree: within is true exactly when the expected depth is
        // at most the limit.
        EXPECT_EQ(qXmlNestingDepth(c.text.data(), c.text.size(), c.steps), c.want) << c.name;
        EXPECT_EQ(qXmlNestingWithin(c.text.data(), c.text.size(), c.steps),
                  c.want <= kXmlNestingLimit)
            << c.name;
    }
}

TEST(qXmlNesting, ReadsOnlyWithinLength)
{
    // No terminator: a sanitizer build reports any read past the block.
    const std::string source = "<a><b t='x'><!-- c --><![CDATA[d]]></b>\xE2";
    // Every prefix of source, from empty up to the one ending on the trailing lead byte, is copied
    // into its own block of exactly that length.
    for (size_t length = 0; length <= source.size(); ++length)
    {
        const auto block = std::make_unique<char[]>(length);
        source.copy(block.get(), length);
        EXPECT_LE(qXmlNestingDepth(block.get(), length, kXmlStepsUTF8), 2u) << length;
    }
    // Only the first three characters count, so <b> is never seen.
    EXPECT_EQ(qXmlNestingDepth("<a><b>", 3, kXmlStepsUTF8), 1u);
    // A null text gives depth 0 whatever length is passed.
    EXPECT_EQ(qXmlNestingDepth(nullptr, 10, kXmlStepsUTF8), 0u);
    // A zero byte inside the length is text like any other.
    const std::string zero("<a>\0<b>", 7);
    EXPECT_EQ(qXmlNestingDepth(zero.data(), zero.size(), kXmlStepsUTF8), 2u);
}

} // namespace
