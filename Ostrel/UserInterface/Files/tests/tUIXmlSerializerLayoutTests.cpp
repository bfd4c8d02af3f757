/*
 * Exercises the XML layout loader through the tUIXmlSerializerTest fixture, checking the control
 * trees it builds, the values and value sources it leaves on properties, and the error lines it
 * writes. Most tests are tables of cases. Each case is labelled with SCOPED_TRACE, loaded from a
 * buffer with mLoadScreen or mLoadControl or from a written file through fSerializer, and then
 * compared field by field. mTakeLog drains the serializer's log after every load, so each
 * expectation sees only that load's lines; tests that do not compare the lines still call it so
 * they cannot leak into the next check.
 */
#include "Files/tIOUtils.h"
#include "Files/tests/tQarWriter.h"
#include "StringsAndText/qXmlNesting.h"
#include "UserInterface/Core/tUIFontDataWrapper.h"
#include "UserInterface/Core/tUITheme.h"
#include "tUIXmlSerializerFixture.h"

#include <functional>

namespace
{

// Template of the line written for a tag that matches no registered control; its single "%s"
// stands for the tag.
const char* const kNoTag =
    "Cannot find a control that matches the '%s' tag. Make sure it has been registered.";

// Builds the expected unknown-tag line by replacing the template's only "%s" with tag, so
// NoTag("Image") yields "... matches the 'Image' tag. ...". For a very long tag the result is
// longer than a log line may be, which LogLinesAreCutOnACharacterBoundary relies on.
std::string NoTag(const std::string& tag)
{
    std::string line = kNoTag;
    line.replace(line.find("%s"), 2, tag);
    return line;
}

std::string ContentName(tUIScreen* screen)
{
    tUIControl* content = screen != nullptr ? screen->mGetContent() : nullptr;
    return content != nullptr ? gToyName(content) : "<none>";
}

// Every document is loaded twice, once as a screen and once as a bare control, because the two
// entry points differ. The root tag is matched without regard to case. A screen keeps the last
// control element while a control load keeps the first ("two control elements"). Only the control
// load writes the root-structure lines. A parse error gives null from both with no line at all.
TEST_F(tUIXmlSerializerTest, RootsForScreensAndControlTrees)
{
    // The file names p and the value "applied" for Caption; every case expects Caption to stay
    // empty, so none of these documents ends up applying it.
    fFolder.mWriteFile("texts.txt", "p|applied");
    const std::string file = fFolder.mPathOf("texts.txt");
    struct tCase
    {
        const char* name;
        std::string xml;
        const char* screenContent; // null: no screen
        const char* control;       // null: no control
        tLines controlLog;
    };
    const std::vector<tCase> cases = {
        {"parse error", "<UserInterface><Panel></UserInterface>", nullptr, nullptr, {}},
        {"no root element",
         "<!-- nothing -->",
         nullptr,
         nullptr,
         {"no root UserInterface tag found"}},
        {"another root",
         "<Layout><Panel Name='p'/></Layout>",
         nullptr,
         nullptr,
         {"no root UserInterface tag found"}},
        {"root in another case", "<userINTERFACE><Panel Name='p'/></userINTERFACE>", "p", "p", {}},
        {"no control element",
         "<UserInterface><PropertyFile Property='Caption' File='" + file + "'/></UserInterface>",
         "<none>",
         nullptr,
         {"no UI control element found under UserInterface tag"}},
        {"two control elements",
         "<UserInterface><Panel Name='first'/>text<Panel Name='second'/></UserInterface>",
         "second",
         "first",
         {}},
        {"property file in lower case",
         "<UserInterface><Panel Name='p'/><propertyfile Property='Caption' File='" + file +
             "'/></UserInterface>",
         "p",
         "p",
         {}},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<tUIScreen> screen = mLoadScreen(c.xml);
        EXPECT_EQ(screen != nullptr, c.screenContent != nullptr);
        if (screen && c.screenContent)
        {
            EXPECT_EQ(ContentName(screen.get()), c.screenContent);
            if (tUIControl* content = screen->mGetContent())
            {
                EXPECT_EQ(mText(content, "Caption"), "");
            }
        }
        // The screen load writes none of the lines these cases provoke; only the control load
        // below is expected to.
        EXPECT_EQ(mTakeLog(), tLines{});

        std::unique_ptr<tUIControl> control = mLoadControl(c.xml);
        EXPECT_EQ(control != nullptr, c.control != nullptr);
        if (control && c.control)
        {
            EXPECT_EQ(gToyName(control.get()), c.control);
            EXPECT_EQ(mText(control.get(), "Caption"), "");
        }
        EXPECT_EQ(mTakeLog(), c.controlLog);
    }
}

// Root attributes are matched without regard to case. A theme that cannot be opened logs one line,
// but the screen still loads. "800px" reads as 800, while "abc" and "" read as 0. An unknown
// attribute is logged and the attributes after it still apply (width 20), but the screen's
// property files are then not applied.
TEST_F(tUIXmlSerializerTest, RootAttributesOfAScreen)
{
    fFolder.mWriteFile("theme.xml",
                       "<Theme><Skin Type='Panel'><Caption>dressed</Caption></Skin></Theme>");
    fFolder.mWriteFile("texts.txt", "p|from the file");
    // The rest of each document after the root's open tag: a Panel whose Count starts at 1, and a
    // property file aimed at Count whose text is not a number.
    const std::string files = "<Panel Name='p' Count='1'/><PropertyFile Property='Count' File='" +
                              fFolder.mPathOf("texts.txt") + "'/></UserInterface>";
    struct tCase
    {
        const char* name;
        std::string attributes;
        bool themed;
        long width, height;
        bool filesApplied;
        tLines log;
    };
    const std::vector<tCase> cases = {
        {"none", "", false, 0, 0, true, {}},
        {"Theme", "Theme='res://theme.xml'", true, 0, 0, true, {}},
        {"theme", "theme='res://theme.xml'", true, 0, 0, true, {}},
        {"THEME", "THEME='res://theme.xml'", true, 0, 0, true, {}},
        {"a theme that is not there",
         "Theme='res://none.xml'",
         false,
         0,
         0,
         true,
         {"Could not open theme file 'res://none.xml'\n"}},
        {"sizes", "ScreenWidth='800px' screenheight='600'", false, 800, 600, true, {}},
        {"sizes without numbers", "ScreenWidth='abc' ScreenHeight=''", false, 0, 0, true, {}},
        {"unknown",
         "Colour='red' ScreenWidth='20'",
         false,
         20,
         0,
         false,
         {"Found unknown attribute 'Colour' in UserInterface tag.\n"}},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<tUIScreen> screen =
            mLoadScreen("<UserInterface " + c.attributes + ">" + files);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->mGetTheme() != nullptr, c.themed);
        EXPECT_EQ(screen->mGetDesignWidth(), c.width);
        EXPECT_EQ(screen->mGetDesignHeight(), c.height);
        tUIControl* content = screen->mGetContent();
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(mText(content, "Caption"), c.themed ? "dressed" : "");
        // Applying the file turns Count from the layout's 1 into 0; after an unknown root
        // attribute it stays 1.
        EXPECT_EQ(mText(content, "Count"), c.filesApplied ? "0" : "1");
        EXPECT_EQ(mTakeLog(), c.log);
    }
}

// Each attribute set is tried on a child panel twice. Under a Leaf, which refuses children, the
// whole load fails. Under a Panel, only the child is dropped on failure and the outer panel still
// loads. "Owner.Property" names an attached property; the child fails for an unknown owner, a
// missing property, a plain property used as attached, or a second dot. A value the property
// refuses is not a failure: the property keeps Left and later attributes still apply.
TEST_F(tUIXmlSerializerTest, AttributesSetPropertiesUntilTheFirstFailure)
{
    struct tCase
    {
        const char* name;
        std::string attributes;
        bool loads;
        tLines log;
        // Left null for failing cases, which stop at the continue below before these are read.
        const char* property = nullptr;
        const char* value = nullptr;
    };
    const std::vector<tCase> cases = {
        {"plain", "Caption='hello' Count='3'", true, {}, "Caption", "hello"},
        {"attached on a child of another panel", "Panel.Side='4'", true, {}, "Side", "4"},
        {"unknown owner",
         "Nobody.Side='4'",
         false,
         {"No control called 'Nobody' in control library.\n"}},
        {"missing attached property",
         "Panel.Missing='4'",
         false,
         {"Panel control does not a property named 'Missing' .\n"}},
        {"not an attached property",
         "Panel.Count='4'",
         false,
         {"Panel control does not have an attached property named 'Count'.\n"}},
        {"two points",
         "Panel.Side.Left='4'",
         false,
         {"Control does not have a property called 'Panel.Side.Left'.\n"}},
        {"unknown plain property",
         "Caption='x' Colour='red' Count='2'",
         false,
         {"Control does not have a property called 'Colour'.\n"}},
        {"a refused value, the walk goes on",
         "HorizontalAlignment='Sideways' Caption='after'",
         true,
         {},
         "HorizontalAlignment",
         "Left"},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<tUIControl> root =
            mLoadControl("<UserInterface><Leaf Name='outer'><Panel Name='p' " + c.attributes +
                         "/></Leaf></UserInterface>");
        // The mTakeLog after this drops whatever the load wrote, since only the Panel load below
        // is compared.
        EXPECT_EQ(root, nullptr); // a leaf refuses children
        mTakeLog();
        std::unique_ptr<tUIControl> parent =
            mLoadControl("<UserInterface><Panel Name='outer'><Panel Name='p' " + c.attributes +
                         "/></Panel></UserInterface>");
        ASSERT_NE(parent, nullptr);
        EXPECT_EQ(mTakeLog(), c.log);
        // The children's names joined by commas; empty when the failing child was left out.
        EXPECT_EQ(mChildren(parent.get()), c.loads ? "p" : "");
        if (!c.loads)
            continue;
        tUIControl* child = *parent->mGetControlIterator();
        EXPECT_EQ(mText(child, c.property), c.value);
        // In the refused-value case HorizontalAlignment was never set from the layout, so its
        // source is not compared; Caption becoming "after" shows the walk went on past the refused
        // attribute.
        if (std::string(c.name) != "a refused value, the walk goes on")
            EXPECT_EQ(mSource(child, c.property), tUIProperty::kValueSourceLayout);
        else
            EXPECT_EQ(mText(child, "Caption"), "after");
    }
}

// DockLayout.Dock is accepted on a child of a plain Panel. The value is read back through
// tDockLayout's own metadata and carries the layout source.
TEST_F(tUIXmlSerializerTest, TheDockSideIsStoredForAChildOfAnyPanel)
{
    std::unique_ptr<tUIControl> parent = mLoadControl(
        "<UserInterface><Panel><Panel Name='p' DockLayout.Dock='Left'/></Panel></UserInterface>");
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(mTakeLog(), tLines{});
    tUIControl* child = *parent->mGetControlIterator();
    tUIProperty* dock = tDockLayout::mStaticGetMetaData()->mGetPropertyByName(tString("Dock"));
    ASSERT_NE(dock, nullptr);
    tString side;
    ASSERT_TRUE(dock->mGetAsString(child, side));
    EXPECT_STREQ(side.mCharStr(), "Left");
    EXPECT_EQ(dock->mGetValueSource(child), tUIProperty::kValueSourceLayout);
}

// A property element is a child tag "Type.Property", whose text or single value element becomes
// the value. Any failure drops the child panel p but leaves outer loaded. Some failures, such as a
// Font attribute that cannot be read or Bold='true' in lower case, write no line. A dotted tag
// whose owner is not the enclosing control is looked up as a control tag instead, logged as
// unknown, and skipped without failing p.
TEST_F(tUIXmlSerializerTest, PropertyElements)
{
    struct tCase
    {
        const char* name;
        std::string inner;
        bool loads;
        tLines log;
    };
    const std::vector<tCase> cases = {
        {"text", "<Panel.Caption>hi there</Panel.Caption>", true, {}},
        {"empty text",
         "<Panel.Caption></Panel.Caption>",
         false,
         {"No value for property 'Caption'!\n"}},
        {"unknown property",
         "<Panel.Nope>x</Panel.Nope>",
         false,
         {"No property called 'Nope' found.\n"}},
        {"two value elements",
         "<Panel.Font><Font/><Font/></Panel.Font>",
         false,
         {"Property cannot have more than one value."}},
        {"a value type the property refuses",
         "<Panel.Caption><Font/></Panel.Caption>",
         false,
         {"'Caption' property doesn't accept values of type 'Font'.\n"}},
        {"a property without a reader",
         "<Panel.NoReader><Font/></Panel.NoReader>",
         false,
         {"Don't know how to read property tag 'Panel.NoReader'.\n"}},
        {"an attribute the Font lacks",
         "<Panel.Font><Font Size='20' Weight='3'/></Panel.Font>",
         false,
         {"Font tag does not have property 'Weight'."}},
        {"a Font attribute it cannot read",
         "<Panel.Font><Font Color='nocolour'/></Panel.Font>",
         false,
         {}},
        {"a switch in the wrong case", "<Panel.Font><Font Bold='true'/></Panel.Font>", false, {}},
        {"a dotted child of another tag",
         "<Other.Caption>x</Other.Caption><Panel Name='kid'/>",
         true,
         {NoTag("Other.Caption")}},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<tUIControl> parent =
            mLoadControl("<UserInterface><Panel Name='outer'><Panel Name='p'>" + c.inner +
                         "</Panel></Panel></UserInterface>");
        ASSERT_NE(parent, nullptr);
        EXPECT_EQ(mTakeLog(), c.log);
        EXPECT_EQ(mChildren(parent.get()), c.loads ? "p" : "");
    }

    // Outside the table the value itself is checked: element text sets Caption with the layout
    // source.
    std::unique_ptr<tUIControl> text = mLoadControl(
        "<UserInterface><Panel><Panel.Caption>hi there</Panel.Caption></Panel></UserInterface>");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(mText(text.get(), "Caption"), "hi there");
    EXPECT_EQ(mSource(text.get(), "Caption"), tUIProperty::kValueSourceLayout);

    std::unique_ptr<tUIControl> dotted =
        mLoadControl("<UserInterface><Panel Name='p'><Other.Caption>x</Other.Caption><Panel "
                     "Name='kid'/></Panel></UserInterface>");
    ASSERT_NE(dotted, nullptr);
    // The unknown dotted tag does not stop the sibling kid from loading; the mTakeLog after this
    // drops its unknown-tag line.
    EXPECT_EQ(mChildren(dotted.get()), "kid");
    mTakeLog();
}

// A Font value element starts from the font defaults (family "Times New Roman", size 12) and
// overrides only the attributes it carries. Values set through a value element carry the code
// source, not the layout source.
TEST_F(tUIXmlSerializerTest, FontAndImageValueElements)
{
    std::unique_ptr<tUIControl> panel =
        mLoadControl("<UserInterface><Panel><Panel.Font><Font Size='20' Bold='True'/></Panel.Font>"
                     "</Panel></UserInterface>");
    EXPECT_EQ(mTakeLog(), tLines{});
    ASSERT_NE(panel, nullptr);
    tFont font;
    panel->mGetFont(font);
    EXPECT_EQ(font.fSize, 20.0);
    EXPECT_NE(font.fStyleBits & tFont::kBold, 0u);
    EXPECT_STREQ(font.fFamilyName.mCharStr(), "Times New Roman");
    EXPECT_EQ(mSource(panel.get(), "Font"), tUIProperty::kValueSourceCode);

    // A second element starts from the defaults again, not from the first one's values.
    std::unique_ptr<tUIControl> second =
        mLoadControl("<UserInterface><Panel><Panel.Font><Font Italic='True'/></Panel.Font>"
                     "</Panel></UserInterface>");
    ASSERT_NE(second, nullptr);
    second->mGetFont(font);
    EXPECT_EQ(font.fSize, 12.0);
    EXPECT_EQ(font.fStyleBits & tFont::kBold, 0u);

    // The bitmap size for the path is set on fGraphics, and the file holds text that is not an
    // image; the load is still expected to succeed without a line and leave a background.
    fGraphics.mSetBitmapSize(mPath("face.png"), 12, 7);
    fFolder.mWriteFile("face.png", "not really a picture");
    std::unique_ptr<tUIControl> image =
        mLoadControl("<UserInterface><Panel><Panel.Background><Image Source='res://face.png'/>"
                     "</Panel.Background></Panel></UserInterface>");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(mTakeLog(), tLines{});
    ASSERT_NE(image->mGetBackground(), nullptr);
    EXPECT_EQ(mSource(image.get(), "Background"), tUIProperty::kValueSourceCode);
}

// A control may be the value of a property element. It is loaded with its own children and handed
// to the property's reader, which here leaves p's Caption as "inner(deep)". p is dropped from
// outer when the reader refuses the control (without a line), when the control fails its own load,
// or when the property does not take that tag.
TEST_F(tUIXmlSerializerTest, ControlsAsValueElements)
{
    struct tCase
    {
        const char* name;
        std::string value;
        bool loads;
        tLines log;
        const char* caption;
    };
    const std::vector<tCase> cases = {
        {"a control handed to the reader",
         "<Panel Name='inner'><Panel Name='deep'/></Panel>",
         true,
         {},
         "inner(deep)"},
        {"a control the reader refuses", "<Panel Name='refused'/>", false, {}, ""},
        {"a control that fails to load",
         "<Panel Bogus='1'/>",
         false,
         {"Control does not have a property called 'Bogus'.\n"},
         ""},
        {"a tag the reader does not take",
         "<Leaf/>",
         false,
         {"'Inner' property doesn't accept values of type 'Leaf'.\n"},
         ""},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<tUIControl> parent =
            mLoadControl("<UserInterface><Panel Name='outer'><Panel Name='p'><Panel.Inner>" +
                         c.value + "</Panel.Inner></Panel></Panel></UserInterface>");
        ASSERT_NE(parent, nullptr);
        EXPECT_EQ(mTakeLog(), c.log);
        ASSERT_EQ(mChildren(parent.get()), c.loads ? "p" : "");
        if (c.loads)
        {
            EXPECT_EQ(mText(*parent->mGetControlIterator(), "Caption"), c.caption);
        }
    }
}

// Text inside an element is legal only for some types. Panel and Items refuse it. Leaf puts it in
// its default property, with CDATA counting as text, but Bare has no default property and a Leaf
// holding a child control fails. Content hands the text to the control, which may refuse it. Tags
// of value objects such as Image are not controls, so they get the unknown-tag line.
TEST_F(tUIXmlSerializerTest, TextContentByObjectType)
{
    struct tCase
    {
        const char* name;
        std::string element;
        bool loads;
        tLines log;
    };
    const std::vector<tCase> cases = {
        {"panel",
         "<Panel Name='x'>words</Panel>",
         false,
         {"Text legal only in content controls.\n"}},
        {"items",
         "<Items Name='x'>words</Items>",
         false,
         {"Text legal only in content controls.\n"}},
        {"leaf", "<Leaf Name='x'>  words  </Leaf>", true, {}},
        {"CDATA counts as text", "<Leaf Name='x'><![CDATA[<b>]]></Leaf>", true, {}},
        {"leaf without a default property",
         "<Bare Name='x'>words</Bare>",
         false,
         {"Bare control does not have a default property.\n"}},
        {"leaf with a child",
         "<Leaf Name='x'><Panel/></Leaf>",
         false,
         {"Control does not support child controls."}},
        {"leaf with a property element",
         "<Leaf Name='x'><Leaf.Text>t</Leaf.Text></Leaf>",
         true,
         {}},
        {"content taking the text", "<Content Name='x'>ok, taken</Content>", true, {}},
        {"content refusing the text",
         "<Content Name='x'>refused</Content>",
         false,
         {"Content control did not handle text content.\n"}},
        {"a value object's tag", "<Image Name='x' Source='a.png'/>", false, {NoTag("Image")}},
        {"an unknown tag", "<Nothing Name='x'/>", false, {NoTag("Nothing")}},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<tUIControl> parent = mLoadControl("<UserInterface><Panel Name='outer'>" +
                                                          c.element + "</Panel></UserInterface>");
        ASSERT_NE(parent, nullptr);
        EXPECT_EQ(mTakeLog(), c.log);
        EXPECT_EQ(mChildren(parent.get()), c.loads ? "x" : "");
    }

    // Leaf text is trimmed and inner runs of spaces collapsed to one: "  two   words  " becomes
    // "two words", stored with the layout source.
    std::unique_ptr<tUIControl> leaf =
        mLoadControl("<UserInterface><Leaf>  two   words  </Leaf></UserInterface>");
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(mText(leaf.get(), "Text"), "two words");
    EXPECT_EQ(mSource(leaf.get(), "Text"), tUIProperty::kValueSourceLayout);
    std::unique_ptr<tUIControl> content =
        mLoadControl("<UserInterface><Content>ok<Panel Name='in'/>later</Content></UserInterface>");
    ASSERT_NE(content, nullptr);
    // Only the text before the child reaches fText ("ok", not "later"), and the child panel still
    // loads.
    EXPECT_EQ(static_cast<tToyContent*>(content.get())->fText, "ok");
    EXPECT_EQ(mChildren(content.get()), "in");
}

// Each control is finished, with all its children, before it is added to its parent: the toy log
// shows d finished before c gets it, c finished before a gets it, and a finished last. b fails on
// Bogus and is never added, while a's other children still load. Items takes item as an item
// rather than a child, so a's children are just c and list.
TEST_F(tUIXmlSerializerTest, TreesAreCompleteBeforeTheyJoinTheirParents)
{
    std::unique_ptr<tUIControl> root =
        mLoadControl("<UserInterface><Panel Name='a' Opacity='128'>"
                     "<Panel Name='b' Bogus='1'/><Panel Name='c'><Panel Name='d'/></Panel>"
                     "<Items Name='list'><Panel Name='item'/></Items></Panel></UserInterface>");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(mTakeLog(), tLines{"Control does not have a property called 'Bogus'.\n"});
    EXPECT_EQ(gToyLog(),
              (tLines{"finished(d)", "c.added(d)", "finished(c)", "a.added(c)", "finished(item)",
                      "finished(list)", "a.added(list)", "finished(a)"}));
    EXPECT_EQ(mChildren(root.get()), "c,list");
    // Pre-increment moves the iterator to a's second child, list.
    auto* list = static_cast<tToyItems*>(*(++root->mGetControlIterator()));
    ASSERT_EQ(list->mGetItemCount(), 1u);
    EXPECT_EQ(gToyName(list->mGetItemAt(0)), "item");
    // The layout's opacity reaches the children once the tree is loaded.
    tUIControl* c = *root->mGetControlIterator();
    // Opacity 128, set only on a, is read back on c and on c's child d.
    EXPECT_EQ(c->mGetOpacity(), 128u);
    EXPECT_EQ((*c->mGetControlIterator())->mGetOpacity(), 128u);
}

// A layout nested past what the recursive reader may take is refused with a line
// naming the limit; one just inside it loads whole.
TEST_F(tUIXmlSerializerTest, DeeplyNestedLayouts)
{
    // Builds a document of the given number of nested Panel elements inside the root, so its
    // element depth is that number plus one.
    const auto nested = [](size_t panels)
    {
        std::string xml = "<UserInterface>";
        for (size_t i = 0; i < panels; ++i)
            xml += "<Panel Name='p'>";
        for (size_t i = 0; i < panels; ++i)
            xml += "</Panel>";
        return xml + "</UserInterface>";
    };
    // 100000 levels are refused by all four entry points: screen and control, each from a buffer
    // and from a file.
    const std::string deep = nested(100000);
    EXPECT_EQ(mLoadScreen(deep), nullptr);
    EXPECT_EQ(mLoadControl(deep), nullptr);
    fFolder.mWriteFile("deep.xml", deep);
    EXPECT_EQ(std::unique_ptr<tUIScreen>(fSerializer.mLoadFromFile(tString("res://deep.xml"))),
              nullptr);
    EXPECT_EQ(
        std::unique_ptr<tUIControl>(fSerializer.mLoadControlFromFile(tString("res://deep.xml"))),
        nullptr);
    // kXmlNestingLimit panels plus the root make one element more than the deepest document
    // accepted below, so this too is refused.
    EXPECT_EQ(mLoadControl(nested(kXmlNestingLimit)), nullptr);
    const std::string buffer = "Layout nests deeper than 512 elements; not loaded.\n";
    const std::string file =
        "Layout nests deeper than 512 elements; not loaded: 'res://deep.xml'\n";
    // Buffer loads write the short line and file loads the one naming the path, in the order the
    // five loads ran.
    EXPECT_EQ(mTakeLog(), (tLines{buffer, buffer, file, file, buffer}));

    // One panel fewer is the deepest document accepted, and the whole chain loads.
    std::unique_ptr<tUIControl> root = mLoadControl(nested(kXmlNestingLimit - 1));
    ASSERT_NE(root, nullptr);
    // Counts the root panel as 1 and follows the first child until a control without children; a
    // chain of limit-1 panels ends at depth limit-1.
    size_t depth = 1;
    for (const tUIControl* control = root.get();
         control->mGetControlIterator() != control->mEndOfControlsIterator(); ++depth)
        control = *control->mGetControlIterator();
    EXPECT_EQ(depth, kXmlNestingLimit - 1);
    EXPECT_EQ(mTakeLog(), tLines{});
}

// Layouts, themes and property files are refused past 16 MiB, before any of
// them is read, with a line naming the file and its size.
TEST_F(tUIXmlSerializerTest, FilesOverSixteenMebibytesAreRefusedWithALine)
{
    // Pins the limit at 16 MiB (16777216 bytes), so a refused line reads "is 16777217 bytes, more
    // than the 16777216 allowed".
    const unsigned long long limit = tIOUtils::kMaxDocumentFileSize;
    ASSERT_EQ(limit, 16ull << 20);
    // Pads text with pad up to size bytes, keeping the valid start in front.
    const auto padded = [](std::string text, unsigned long long size, char pad)
    {
        text.resize(size, pad);
        return text;
    };
    const auto refused = [limit](const char* kind, const std::string& path)
    {
        return std::string(kind) + " '" + path + "' is " + std::to_string(limit + 1) +
               " bytes, more than the " + std::to_string(limit) + " allowed; not read.\n";
    };
    // The property-file case goes through this layout, because a property file is read here only
    // as part of a layout load; Count must become 7 when counts.txt is accepted.
    fFolder.mWriteFile("counted.xml", "<UserInterface><Panel Name='main'/>"
                                      "<PropertyFile Property='Count' File='res://counts.txt'/>"
                                      "</UserInterface>");
    struct tCase
    {
        const char* kind;
        const char* name;
        std::string start; // padded to the size
        char pad;
        std::function<bool()> load; // true when read and applied
    };
    const std::vector<tCase> cases = {
        {"Layout file", "big.xml", "<UserInterface><Panel Name='main'/></UserInterface>", ' ',
         [this]
         {
             std::unique_ptr<tUIScreen> screen(fSerializer.mLoadFromFile(tString("res://big.xml")));
             return screen != nullptr && screen->mGetContent() != nullptr;
         }},
        {"Theme file", "big.xml", "<Theme><Skin Type='Panel'/></Theme>", ' ',
         [this]
         {
             tUITheme theme;
             return fSerializer.mLoadThemeFromFile(tString("res://big.xml"), theme) &&
                    theme.mGetSkinCount() == 1;
         }},
        {"Property file", "counts.txt", "main|7\n", '\n',
         [this]
         {
             std::unique_ptr<tUIScreen> screen(
                 fSerializer.mLoadFromFile(tString("res://counted.xml")));
             return screen != nullptr && mText(screen->mGetContent(), "Count") == "7";
         }},
    };
    for (const tCase& c : cases)
        for (const bool over : {false, true})
        {
            SCOPED_TRACE(std::string(c.kind) + (over ? ", one byte over" : ", one byte under"));
            // Each kind is written one byte under and one byte over the limit. The layout and
            // theme cases reuse big.xml, overwriting it. The property file is padded with
            // newlines, so the padding is only blank lines.
            fFolder.mWriteFile(c.name, padded(c.start, over ? limit + 1 : limit - 1, c.pad));
            // Under the limit the file is read and applied; over it, the loader reports failure
            // and writes exactly the refusal line.
            EXPECT_EQ(c.load(), !over);
            EXPECT_EQ(mTakeLog(),
                      over ? tLines{refused(c.kind, std::string("res://") + c.name)} : tLines{});
        }
}

// Loading a layout by path also reads the theme and the property file it names; a CRLF line ending
// in the property file still yields 7.
TEST_F(tUIXmlSerializerTest, FilesThroughUIPaths)
{
    fFolder.mWriteFile("layouts/main.xml",
                       "<UserInterface Theme='res://layouts/theme.xml'><Panel Name='main'/>"
                       "<PropertyFile Property='Count' File='res://layouts/counts.txt'/>"
                       "</UserInterface>");
    fFolder.mWriteFile("layouts/theme.xml",
                       "<Theme><Skin Type='Panel'><Caption>skinned</Caption></Skin></Theme>");
    fFolder.mWriteFile("layouts/counts.txt", "main|7\r\n");
    std::unique_ptr<tUIScreen> screen(fSerializer.mLoadFromFile(tString("res://layouts/main.xml")));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(mTakeLog(), tLines{});
    ASSERT_NE(screen->mGetContent(), nullptr);
    EXPECT_EQ(mText(screen->mGetContent(), "Caption"), "skinned");
    EXPECT_EQ(mText(screen->mGetContent(), "Count"), "7");

    std::unique_ptr<tUIControl> control(
        fSerializer.mLoadControlFromFile(tString("res://layouts/main.xml")));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(mText(control.get(), "Count"), "7");
    EXPECT_EQ(mText(control.get(), "Caption"), ""); // no screen: not dressed

    EXPECT_EQ(fSerializer.mLoadFromFile(tString("res://layouts/none.xml")), nullptr);
    EXPECT_EQ(mTakeLog(), tLines{});
    EXPECT_EQ(fSerializer.mLoadControlFromFile(tString("res://layouts/none.xml")), nullptr);
    EXPECT_EQ(mTakeLog(),
              tLines{"unable to load xml file: '" + fFolder.mPathOf("layouts/none.xml") + "'"});

    // The first line is applied before the line without a bar fails, and the control is still
    // returned; the single summary line does not name the file.
    fFolder.mWriteFile("broken.txt", "main|7\nmain without a bar\n");
    fFolder.mWriteFile("broken.xml", "<UserInterface><Panel Name='main'/><PropertyFile "
                                     "Property='Count' File='res://broken.txt'/></UserInterface>");
    std::unique_ptr<tUIControl> broken(
        fSerializer.mLoadControlFromFile(tString("res://broken.xml")));
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(mText(broken.get(), "Count"), "7");
    EXPECT_EQ(mTakeLog(), tLines{"Failed to load one or more property files"});

    // Saving this control is expected to fail.
    EXPECT_FALSE(fSerializer.mSaveToFile(mPath("out.xml"), broken.get()));
}

// Paths without a scheme are found in archives added to the search, and the theme path inside such
// a layout is resolved the same way.
TEST_F(tUIXmlSerializerTest, FilesByARelativePathFromAResourceArchive)
{
    tQarWriter archive;
    archive.mAdd("ui/packed.xml", std::string("<UserInterface Theme='ui/packed-theme.xml'>"
                                              "<Panel Name='packed'/></UserInterface>"));
    archive.mAdd("ui/packed-theme.xml",
                 std::string("<Theme><Skin Type='Panel'><Caption>from the archive</Caption>"
                             "</Skin></Theme>"));
    fFolder.mWriteFile("resources.qar", archive.mBytes());
    ASSERT_TRUE(tIOUtils::mAddZipToSearch(mPath("resources.qar")));
    std::unique_ptr<tUIScreen> screen(fSerializer.mLoadFromFile(tString("ui/packed.xml")));
    std::unique_ptr<tUIControl> control(fSerializer.mLoadControlFromFile(tString("ui/packed.xml")));
    // The archive is taken out of the search before any assertion can end the test, so later tests
    // do not find it.
    tIOUtils::mClearAllZipsToSearch();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(mTakeLog(), tLines{});
    ASSERT_NE(screen->mGetContent(), nullptr);
    EXPECT_EQ(mText(screen->mGetContent(), "Caption"), "from the archive");
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(gToyName(control.get()), "packed");
}

// Each log line is capped at 1023 bytes: the unknown-tag line for a 1500-character tag keeps only
// its first 1023 bytes.
TEST_F(tUIXmlSerializerTest, LogLinesAreCutOnACharacterBoundary)
{
    const std::string longName(1500, 'n');
    std::unique_ptr<tUIControl> control =
        mLoadControl("<UserInterface><" + longName + "/></UserInterface>");
    EXPECT_EQ(control, nullptr);
    tLines log = mTakeLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], NoTag(longName).substr(0, 1023));

    // "é" takes two bytes: a cut between them would leave half a character.
    fSerializer.mWriteToErrorLog("%s", (std::string(1022, 'x') + "\xC3\xA9").c_str());
    fSerializer.mWriteToErrorLog("%s", (std::string(1021, 'x') + "\xC3\xA9").c_str());
    log = mTakeLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], std::string(1022, 'x'));
    EXPECT_EQ(log[1], std::string(1021, 'x') + "\xC3\xA9");
}

TEST_F(tUIXmlSerializerTest, TheLogKeepsItsLastThousandLinesAndCountsTheOthers)
{
    struct tCase
    {
        int written;
        std::size_t kept;
        unsigned long dropped;
    };
    for (const tCase& c : {tCase{999, 999, 0}, tCase{1000, 1000, 0}, tCase{1001, 1000, 1},
                           tCase{25000, 1000, 24000}})
    {
        SCOPED_TRACE(c.written);
        for (int i = 0; i < c.written; ++i)
            fSerializer.mWriteToErrorLog("line %d", i);
        EXPECT_EQ(fSerializer.mGetDroppedLogLineCount(), c.dropped);
        const std::vector<tString>& log = fSerializer.mGetErrorLog();
        ASSERT_EQ(log.size(), c.kept);
        // The first line kept is numbered by how many were dropped, and the last by the count
        // written minus one.
        EXPECT_STREQ(reinterpret_cast<const char*>(log.front().mUTF8Str()),
                     ("line " + std::to_string(c.dropped)).c_str());
        EXPECT_STREQ(reinterpret_cast<const char*>(log.back().mUTF8Str()),
                     ("line " + std::to_string(c.written - 1)).c_str());
        fSerializer.mClearErrorLog();
        EXPECT_EQ(fSerializer.mGetDroppedLogLineCount(), 0u);
    }
}

// Multi-byte UTF-8 passes unchanged through control names, attribute values and attribute names,
// including in the unknown-attribute line. That unknown attribute makes the whole control load
// return null.
TEST_F(tUIXmlSerializerTest, NamesAreUTF8)
{
    std::unique_ptr<tUIControl> control =
        mLoadControl("<UserInterface><Panel Name='caf\xC3\xA9' Caption='\xE2\x82\xAC' "
                     "Gr\xC3\xB6\xC3\x9F"
                     "e='1'/></UserInterface>");
    EXPECT_EQ(control, nullptr);
    EXPECT_EQ(mTakeLog(), tLines{"Control does not have a property called 'Gr\xC3\xB6\xC3\x9F"
                                 "e'.\n"});
    control = mLoadControl(
        "<UserInterface><Panel Name='caf\xC3\xA9' Caption='\xE2\x82\xAC'/></UserInterface>");
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(gToyName(control.get()), "caf\xC3\xA9");
    EXPECT_EQ(mText(control.get(), "Caption"), "\xE2\x82\xAC");
}

} // namespace
