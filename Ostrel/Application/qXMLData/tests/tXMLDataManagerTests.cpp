/*
 * Google Test cases for tXMLDataManager. They cover truth words, naming and replacing documents,
 * search order, typed attribute and text reads, the 8-bit fallback, attribute merge, nesting
 * limits and loading from files. Each test builds its own manager from literal XML or temporary
 * files. The helpers turn literals into the byte pointers the manager takes, build documents
 * nested to a given depth, expose a tString's UTF-16 units for exact comparison, and give an
 * element's id attribute or "(none)".
 */
#include "Application/qXMLData/tXMLDataManager.h"

#include "Files/tFindFile.h"
#include "IOInterface/tests/tTestTempFolder.h"
#include "StringsAndText/qXmlNesting.h"

#include <gtest/gtest.h>

#include <string>
#include <tinyxml.h>

namespace
{

const unsigned char* Xml(const char* text)
{
    return reinterpret_cast<const unsigned char*>(text);
}

// levels elements, each inside the one before.
std::string Nested(size_t levels)
{
    // Nested(2) gives "<e><e></e></e>"; each level adds one opening and one closing tag.
    std::string text;
    for (size_t i = 0; i < levels; ++i)
        text += "<e>";
    for (size_t i = 0; i < levels; ++i)
        text += "</e>";
    return text;
}

std::u16string Units(const tString& s)
{
    const tString copy(s);
    // Comparing UTF-16 units rather than bytes checks the decoding itself: é must arrive as the
    // single unit 00E9.
    const auto* units = reinterpret_cast<const char16_t*>(copy.mWideStr());
    return std::u16string(units, static_cast<size_t>(copy.mStrLen()));
}

std::string Id(const TiXmlElement* element)
{
    const char* id = element != nullptr ? element->Attribute("id") : nullptr;
    // A missing element and a missing id both show as "(none)", so a failed search is visible in
    // the expectation.
    return id != nullptr ? id : "(none)";
}

TEST(tXMLDataManager, TruthWords)
{
    tXMLDataManager xml;
    const struct
    {
        const char* text;
        bool whenTrue;  // result with default true
        bool whenFalse; // result with default false
    } cases[] = {
        {"YES", true, true},    {"Off", false, false}, {"y", true, true},     {"N", false, false},
        {"True", true, true},   {"f", false, false},   {"1", true, true},     {"0", false, false},
        {"maybe", true, false}, {"", true, false},     {" yes", true, false}, {"2", true, false},
    };
    // Each text is read with both defaults. Words from the table give the same answer twice;
    // anything else echoes the default, as "maybe", the empty text, " yes" with its space, and "2"
    // show.
    for (const auto& c : cases)
    {
        EXPECT_EQ(xml.mGetTruth(tString(c.text), true), c.whenTrue) << c.text;
        EXPECT_EQ(xml.mGetTruth(tString(c.text), false), c.whenFalse) << c.text;
    }
}

TEST(tXMLDataManager, DocumentsByName)
{
    tXMLDataManager xml;
    // An unclosed element fails to parse, so nothing is stored under the name.
    EXPECT_EQ(xml.mAddDocFromBuffer("skin", Xml("<skin><a></skin>")), nullptr);
    EXPECT_EQ(xml.mGetDocByName("skin"), nullptr);
    EXPECT_EQ(xml.mAddDocFromBuffer("skin", nullptr), nullptr);

    tXMLDataDocument* first = xml.mAddDocFromBuffer("skin", Xml("<skin id=\"1\"/>"));
    ASSERT_NE(first, nullptr);
    // A second add under the same name replaces the first, which is deleted; first must not be
    // used after this.
    tXMLDataDocument* second = xml.mAddDocFromBuffer("skin", Xml("<skin id=\"2\"/>"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(xml.mGetDocByName("skin"), second);
    EXPECT_EQ(Id(xml.mFindElement("skin", nullptr, second)), "2");
    // Names are case-sensitive.
    EXPECT_EQ(xml.mGetDocByName("Skin"), nullptr);
    EXPECT_EQ(xml.mGetTiXmlDocument(second), second->mGetTiXmlDocument());
    EXPECT_EQ(xml.mGetTiXmlDocument(nullptr), nullptr);

    EXPECT_EQ(xml.mSetDefaultDoc("skin"), second);
    EXPECT_EQ(xml.mSetDefaultDoc("other"), nullptr);
    // The default document can be released; a second release of the same name finds nothing.
    EXPECT_TRUE(xml.mReleaseDoc("skin"));
    EXPECT_FALSE(xml.mReleaseDoc("skin"));

    // Created documents stay outside the manager.
    tXMLDataDocument* loose = xml.mCreateDocFromBuffer("loose", Xml("<x/>"));
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(xml.mGetDocByName("loose"), nullptr);
    xml.mReleaseDataDocument(loose);
    xml.mReleaseDataDocument(nullptr);
}

TEST(tXMLDataManager, FindsElementsInDocumentOrder)
{
    tXMLDataManager xml;
    // In document order: item 1 under a, item 2 under b, item 3, item 4 under c, then item 5.
    tXMLDataDocument* doc = xml.mAddDocFromBuffer(
        "doc", Xml("<root id=\"r\"><a id=\"a\"><item id=\"1\"/><b><item id=\"2\"/></b></a>"
                   "<item id=\"3\"/><c id=\"c\"><item id=\"4\"/></c><item id=\"5\"/></root>"));
    ASSERT_NE(doc, nullptr);

    TiXmlElement* found = xml.mFindElement("item", nullptr, doc);
    EXPECT_EQ(Id(found), "1");
    // Siblings only, no descent.
    EXPECT_EQ(Id(xml.mFindElementNext("item", found)), "(none)");
    // Starting at a's next sibling, which is item 3 itself, the search matches its start element.
    TiXmlElement* third =
        xml.mFindElement("item", xml.mFindElement("a", nullptr, doc)->NextSiblingElement(), doc);
    EXPECT_EQ(Id(third), "3");
    // From item 3, the next item sibling skips c and its child item 4, giving 5.
    EXPECT_EQ(Id(xml.mFindElementNext("item", third)), "5");

    // From an element: its subtree and later siblings, never its ancestors' siblings.
    TiXmlElement* b = xml.mFindElement("b", nullptr, doc);
    EXPECT_EQ(Id(xml.mFindElement("c", b, doc)), "(none)");
    EXPECT_EQ(Id(xml.mFindElement("item", b, doc)), "2");
    // From a, the walk goes on to a's later siblings, so c is found.
    EXPECT_EQ(Id(xml.mFindElement("c", xml.mFindElement("a", nullptr, doc), doc)), "c");
    EXPECT_EQ(xml.mFindElement("missing", nullptr, doc), nullptr);
    // With neither start nor document there is nothing to search.
    EXPECT_EQ(xml.mFindElement("item", nullptr, nullptr), nullptr);

    EXPECT_EQ(Id(xml.mGetFirstChildElement(xml.mFindElement("root", nullptr, doc))), "a");
    EXPECT_EQ(Id(xml.mGetSiblingElement(xml.mFindElement("a", nullptr, doc))), "3");
    EXPECT_EQ(xml.mGetFirstChildElement(nullptr), nullptr);
    EXPECT_STREQ(xml.mGetValue(xml.mFindElement("c", nullptr, doc)), "c");
    EXPECT_EQ(xml.mGetValue(nullptr), nullptr);
}

TEST(tXMLDataManager, TypedAttributeReads)
{
    tXMLDataManager xml;
    // The UTF-8 bytes in name must come back as the two code points that the expected UTF-16
    // string spells.
    tXMLDataDocument* doc = xml.mAddDocFromBuffer(
        "doc", Xml("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                   "<skin><font name=\"Caf\xC3\xA9 \xE6\x97\xA5\" size=\"12\" offset=\"-3\" "
                   "big=\"12345678901\" scale=\"2.5e1\" bold=\"Yes\" empty=\"\"/></skin>"));
    ASSERT_NE(doc, nullptr);
    TiXmlElement* font = xml.mFindElement("font", nullptr, doc);

    EXPECT_EQ(Units(xml.mGetAttributeValueString("name", doc, font, "x")), u"Caf\u00e9 \u65e5");
    EXPECT_EQ(xml.mGetAttributeValueInt32u("size", doc, font, 0), 12u);
    EXPECT_EQ(xml.mGetAttributeValueInt32s("offset", doc, font, 0), -3);
    // 12345678901 is above the 32-bit range, so it is read with the 64-bit methods.
    EXPECT_EQ(xml.mGetAttributeValueInt64u("big", doc, font, 0), 12345678901ULL);
    EXPECT_EQ(xml.mGetAttributeValueInt64s("big", doc, font, 0), 12345678901LL);
    // Exponent notation: 2.5e1 reads as 25.
    EXPECT_DOUBLE_EQ(xml.mGetAttributeValueDouble("scale", doc, font, 0), 25.0);
    EXPECT_TRUE(xml.mGetAttributeValueTruth("bold", doc, font, false));

    // Present but empty: the string read is empty, the others give the default.
    EXPECT_TRUE(xml.mGetAttributeValueString("empty", doc, font, "default").mIsEmpty());
    EXPECT_EQ(xml.mGetAttributeValueInt32u("empty", doc, font, 7), 7u);
    EXPECT_EQ(xml.mGetAttributeValueInt64s("empty", doc, font, -7), -7);
    EXPECT_DOUBLE_EQ(xml.mGetAttributeValueDouble("empty", doc, font, 1.5), 1.5);
    EXPECT_TRUE(xml.mGetAttributeValueTruth("empty", doc, font, true));
    // Missing.
    EXPECT_EQ(Units(xml.mGetAttributeValueString("none", doc, font, "default")), u"default");
    EXPECT_EQ(xml.mGetAttributeValueInt32s("none", doc, font, 9), 9);
    EXPECT_EQ(xml.mGetAttributeValue("none", doc, font), nullptr);

    // Without an element, the document's default element answers.
    EXPECT_EQ(xml.mGetAttributeValue("size", doc, nullptr), nullptr);
    EXPECT_EQ(xml.mSetDefaultElement("font", doc), font);
    EXPECT_EQ(xml.mGetAttributeValueInt32u("size", doc, nullptr, 0), 12u);
    // With neither document nor element there is nothing to read.
    EXPECT_EQ(xml.mGetAttributeValue("size", nullptr, nullptr), nullptr);
    // A failed mSetDefaultElement stores null, so the earlier default element is gone for the next
    // read.
    EXPECT_EQ(xml.mSetDefaultElement("missing", doc), nullptr);
    EXPECT_EQ(xml.mGetAttributeValue("size", doc, nullptr), nullptr);
}

TEST(tXMLDataManager, ElementTexts)
{
    tXMLDataManager xml;
    tXMLDataDocument* doc = xml.mAddDocFromBuffer(
        "doc", Xml("<cfg><n>42</n><neg>-42</neg><d>0.25</d><on>off</on><none/>"
                   "<nested><x/>text</nested><ws>  a   b\n\t c  </ws></cfg>"));
    ASSERT_NE(doc, nullptr);
    // Each lookup searches the whole document from its first element.
    const auto element = [&](const char* name) { return xml.mFindElement(name, nullptr, doc); };

    EXPECT_EQ(xml.mGetElementTextInt32u(element("n"), 0), 42u);
    EXPECT_EQ(xml.mGetElementTextInt32s(element("neg"), 0), -42);
    EXPECT_EQ(xml.mGetElementTextInt64u(element("n"), 0), 42u);
    EXPECT_EQ(xml.mGetElementTextInt64s(element("neg"), 0), -42);
    EXPECT_DOUBLE_EQ(xml.mGetElementTextDouble(element("d"), 0), 0.25);
    // "off" is a false word, so it overrides the true default.
    EXPECT_FALSE(xml.mGetElementTextTruth(element("on"), true));
    EXPECT_EQ(Units(xml.mGetElementTextString(element("n"), "x")), u"42");

    // No text, text that is not the first child, no element: the default.
    EXPECT_EQ(xml.mGetElementText(element("none")), nullptr);
    EXPECT_EQ(xml.mGetElementTextInt32s(element("none"), 5), 5);
    // nested's first child is the x element, so GetText gives null and the default is returned.
    EXPECT_EQ(Units(xml.mGetElementTextString(element("nested"), "d")), u"d");
    EXPECT_EQ(xml.mGetElementTextDouble(nullptr, 2.0), 2.0);
    EXPECT_TRUE(xml.mGetElementTextTruth(nullptr, true));

    // TinyXML's white-space rule: runs become one space, the ends are trimmed.
    EXPECT_STREQ(xml.mGetElementText(element("ws")), "a b c");
}

TEST(tXMLDataManager, LegacyEncodedTextReadsAsEightBit)
{
    tXMLDataManager xml;
    tXMLDataDocument* doc = xml.mAddDocFromBuffer(
        "doc", Xml("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><t name=\"Caf\xE9\">\xFC</t>"));
    ASSERT_NE(doc, nullptr);
    TiXmlElement* t = xml.mFindElement("t", nullptr, doc);
    EXPECT_EQ(Units(xml.mGetAttributeValueString("name", doc, t, "")), u"Caf\u00e9");
    EXPECT_EQ(Units(xml.mGetElementTextString(t, "")), u"\u00fc");
}

TEST(tXMLDataManager, ExactMatchAttributeMerge)
{
    // The target holds a button with color and size containing an icon, then a label.
    const char* const kTarget = "<skin><button color=\"red\" size=\"1\"><icon file=\"a.png\"/>"
                                "</button><label font=\"Arial\"/></skin>";
    tXMLDataManager xml;
    {
        tXMLDataDocument* target = xml.mAddDocFromBuffer("target", Xml(kTarget));
        tXMLDataDocument* source = xml.mAddDocFromBuffer(
            "source", Xml("<skin><label font=\"Times\"/><button color=\"blue\">"
                          "<icon file=\"b.png\"/></button></skin>"));
        // The source lists label before button; each element is looked up by name anywhere in the
        // target, so order does not matter.
        EXPECT_TRUE(xml.mExactMatchAttributeMerge(target, source));
        EXPECT_STREQ(xml.mFindElement("button", nullptr, target)->Attribute("color"), "blue");
        // size is absent from the source and keeps its value.
        EXPECT_STREQ(xml.mFindElement("button", nullptr, target)->Attribute("size"), "1");
        EXPECT_STREQ(xml.mFindElement("icon", nullptr, target)->Attribute("file"), "b.png");
        EXPECT_STREQ(xml.mFindElement("label", nullptr, target)->Attribute("font"), "Times");
    }
    {
        // An attribute the target lacks: false, but the others still merge.
        tXMLDataDocument* target = xml.mAddDocFromBuffer("target", Xml(kTarget));
        tXMLDataDocument* source = xml.mAddDocFromBuffer(
            "source", Xml("<skin><button shape=\"round\" color=\"green\"><icon file=\"c.png\"/>"
                          "</button><label font=\"Courier\"/></skin>"));
        EXPECT_FALSE(xml.mExactMatchAttributeMerge(target, source));
        EXPECT_STREQ(xml.mFindElement("button", nullptr, target)->Attribute("color"), "green");
        // The unmatched attribute is not added to the target.
        EXPECT_EQ(xml.mFindElement("button", nullptr, target)->Attribute("shape"), nullptr);
        // After the mismatch the walk does not go into children any more; later
        // siblings are still merged.
        EXPECT_STREQ(xml.mFindElement("icon", nullptr, target)->Attribute("file"), "a.png");
        EXPECT_STREQ(xml.mFindElement("label", nullptr, target)->Attribute("font"), "Courier");
    }
    {
        tXMLDataDocument* target = xml.mAddDocFromBuffer("target", Xml(kTarget));
        tXMLDataDocument* source = xml.mAddDocFromBuffer("source", Xml("<skin><slider/></skin>"));
        // slider has no counterpart in the target, so the merge reports false.
        EXPECT_FALSE(xml.mExactMatchAttributeMerge(target, source));
        EXPECT_FALSE(xml.mExactMatchAttributeMerge(nullptr, source));
    }
}

// A document nested past what the recursive reader may take fails as one that does
// not parse, leaving the document of that name; one at the limit reads.
TEST(tXMLDataManager, DeeplyNestedDocumentsAreRefused)
{
    tXMLDataManager xml;
    tXMLDataDocument* doc = xml.mAddDocFromBuffer("data", Xml("<data/>"));
    ASSERT_NE(doc, nullptr);
    // Both 100000 levels and one level past kXmlNestingLimit are refused, and each refusal leaves
    // doc stored under "data".
    for (const size_t levels : {size_t{100000}, kXmlNestingLimit + 1})
    {
        EXPECT_EQ(xml.mAddDocFromBuffer("data", Xml(Nested(levels).c_str())), nullptr) << levels;
        EXPECT_EQ(xml.mGetDocByName("data"), doc);
    }
    // Exactly kXmlNestingLimit levels are accepted, which replaces doc under the same name.
    EXPECT_NE(xml.mAddDocFromBuffer("data", Xml(Nested(kXmlNestingLimit).c_str())), nullptr);
}

TEST(tXMLDataManager, DocumentsFromFiles)
{
    tTestTempFolder folder;
    folder.mWriteFile("Skins/Default/Manifest.xml",
                      std::string("<manifest><skin name=\"Default\" layout=\"2\"/></manifest>"));
    folder.mWriteFile("Broken.xml", std::string("<manifest><skin></manifest>"));
    folder.mWriteFile("Empty.xml", std::string());
    folder.mWriteFile("Deep.xml", Nested(100000));

    tXMLDataManager xml;
    tXMLDataDocument* doc = xml.mAddDocFromFile(
        "manifest", tString(folder.mPathOf("Skins/Default/Manifest.xml").c_str()));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(xml.mGetDocByName("manifest"), doc);
    EXPECT_EQ(
        xml.mGetAttributeValueInt32u("layout", doc, xml.mFindElement("skin", nullptr, doc), 0), 2u);

    // Broken.xml does not parse, Empty.xml has no content, Deep.xml is past the nesting limit and
    // Missing.xml does not exist. All give null and store nothing.
    for (const char* name : {"Broken.xml", "Empty.xml", "Deep.xml", "Missing.xml"})
    {
        EXPECT_EQ(xml.mAddDocFromFile(name, tString(folder.mPathOf(name).c_str())), nullptr)
            << name;
        EXPECT_EQ(xml.mGetDocByName(name), nullptr);
    }

    // Past 16 MiB a document is refused, with a line, before it is read.
    const std::size_t limit = std::size_t(16) << 20;
    for (const bool over : {false, true})
    {
        std::string text = "<manifest><skin layout='3'/></manifest>";
        // Padding with spaces keeps the XML valid while setting the file size exactly.
        text.resize(over ? limit + 1 : limit - 1, ' ');
        folder.mWriteFile("Large.xml", text);
        const std::string path = folder.mPathOf("Large.xml");
        // Standard error is captured so the refusal line can be compared in full; the accepted
        // file must print nothing.
        testing::internal::CaptureStderr();
        tXMLDataDocument* large =
            xml.mAddDocFromFile(over ? "over" : "under", tString(path.c_str()));
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  over ? "[Ostrel] XML file '" + path + "' is " + std::to_string(limit + 1) +
                             " bytes, more than the " + std::to_string(limit) +
                             " allowed; not read.\n"
                       : "");
        EXPECT_EQ(large != nullptr, !over);
    }

    // A short name resolves through the resource lookup, here the file index.
    gFindFile = new tFindFile;
    const bool indexed = gFindFile->mAddFilePathsOnly(tString(folder.mPathOf("Skins").c_str()), -1,
                                                      true) == kFindFileFound;
    tXMLDataDocument* found = xml.mAddDocFromFile("indexed", "Default/Manifest.xml");
    // The index is deleted before the assertions, so a failing ASSERT cannot return early and
    // leave gFindFile set for later tests.
    delete gFindFile;
    gFindFile = nullptr;
    ASSERT_TRUE(indexed);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(
        xml.mGetAttributeValueInt32u("layout", found, xml.mFindElement("skin", nullptr, found), 0),
        2u);
}

} // namespace
