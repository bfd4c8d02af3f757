/*
 * Tests theme loading: the properties inside a skin, the skins of a theme, theme files that
 * include other theme files, themes given to screens, and which of a property's sources wins once
 * skins are applied. Themes loaded from a buffer with mLoadTheme, or from files with
 * fSerializer.mLoadThemeFromFile, are flattened by Describe into one string that each case
 * compares. mTakeLog drains the error lines after every load. A load that returns false may still
 * have stored the skins and properties that were valid, and most tables check this.
 */
#include "UserInterface/Core/tSkinProperty.h"
#include "UserInterface/Core/tSkinValue.h"
#include "UserInterface/Core/tUISkin.h"
#include "UserInterface/Core/tUITheme.h"
#include "UserInterface/Files/tUIPropertyFile.h"
#include "UserInterface/Files/tUIXmlSerializerText.h"
#include "tUIXmlSerializerFixture.h"

#include <tinyxml.h>

#include <algorithm>

namespace
{

// "type:name=property:value,..." for every skin of the theme.
std::string Describe(const tUITheme& theme)
{
    // Skins are joined by a space in the theme's index order, which the expected strings show need
    // not be document order; a skin without a name shows as "Panel:=".
    std::string out;
    for (unsigned long i = 0; i < theme.mGetSkinCount(); ++i)
    {
        const tUISkin* skin = theme.mGetSkinAt(i);
        out += (out.empty() ? "" : " ") + qUIXmlText::mToUTF8(skin->mGetType()) + ":" +
               qUIXmlText::mToUTF8(skin->mGetName()) + "=";
        for (unsigned long p = 0; p < skin->mGetPropertyCount(); ++p)
        {
            const tSkinProperty* property = skin->mGetProperty(p);
            const tSkinValue* value = property->mGetValue();
            out += (p ? "," : "") + qUIXmlText::mToUTF8(property->mGetName()) + ":" +
                   qUIXmlText::mToUTF8(value->mGetValue());
            // A value's own properties follow in parentheses, joined by semicolons: "(" before the
            // first and ")" after the last. A Font with Size and Bold becomes
            // "Font(Size=20;Bold=True)", and a value with none adds nothing.
            for (unsigned long s = 0; s < value->mGetPropertyCount(); ++s)
                out += (s ? ";" : "(") + qUIXmlText::mToUTF8(value->mGetProperty(s)->mGetName()) +
                       "=" + qUIXmlText::mToUTF8(value->mGetProperty(s)->mGetValue()->mGetValue()) +
                       (s + 1 == value->mGetPropertyCount() ? ")" : "");
        }
    }
    return out;
}

// Each skin property is a child element named by a plain property of the skin's type, with text or
// one value element as its value. The text is stored as written, without checking it against the
// property ("not a number" for Count). A bad property element makes the load return false and is
// left out, while the other properties of the skin are kept; of two value elements, the first is
// kept.
TEST_F(tUIXmlSerializerTest, SkinPropertiesAndTheirLines)
{
    struct tCase
    {
        const char* name;
        std::string skinContent;
        bool result;
        tLines log;
        std::string skins;
    };
    const std::vector<tCase> cases = {
        {"text and a value element",
         "<Caption>c</Caption><Font><Font Size='20' Bold='True'/></Font>",
         true,
         {},
         "Panel:=Caption:c,Font:Font(Size=20;Bold=True)"},
        {"a value stored as written",
         "<Count>not a number</Count>",
         true,
         {},
         "Panel:=Count:not a number"},
        {"not a property of the type",
         "<Nope>1</Nope><Caption>c</Caption>",
         false,
         {"Skin property tag 'Nope' does not correspond to any known property of 'Panel'.\n"},
         "Panel:=Caption:c"},
        {"an owner prefix",
         "<Panel.Caption>1</Panel.Caption>",
         false,
         {"Skin property tag 'Panel.Caption' does not correspond to any known property of "
          "'Panel'.\n"},
         "Panel:="},
        {"with attributes",
         "<Caption a='1'>x</Caption><Count>2</Count>",
         false,
         {"Skin property tag 'Caption' cannot contain attributes.\n"},
         "Panel:=Count:2"},
        {"two values, the first used",
         "<Font><Font Size='9'/><Image/></Font>",
         false,
         {"Skin property tag 'Font' can have only one value.\n"},
         "Panel:=Font:Font(Size=9)"},
        {"no reader",
         "<NoReader><Font/></NoReader>",
         false,
         {"Don't know how to read property tag 'NoReader'.\n"},
         "Panel:="},
        {"a value type the property refuses",
         "<Caption><Font/></Caption>",
         false,
         {"Property data 'Font' is not compatible with property 'Caption'.\n"},
         "Panel:="},
        {"no value",
         "<Caption/><Count></Count>",
         false,
         {"Skin property tag 'Caption' must have a value!\n",
          "Skin property tag 'Count' must have a value!\n"},
         "Panel:="},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        tUITheme theme;
        EXPECT_EQ(
            mLoadTheme("<Theme><Skin Type='Panel'>" + c.skinContent + "</Skin></Theme>", theme),
            c.result);
        EXPECT_EQ(mTakeLog(), c.log);
        EXPECT_EQ(Describe(theme), c.skins);
    }
}

// Skin and its attributes are matched without regard to case. A second name attribute or an
// unknown attribute makes the load fail without a line, yet the skin is still added. For one type
// and name the first skin wins, and one name may serve two types. A skin with an unknown or no
// type is dropped silently and does not fail the load, while an element other than Skin logs a
// line and fails it.
TEST_F(tUIXmlSerializerTest, SkinsOfATheme)
{
    struct tCase
    {
        const char* name;
        std::string content;
        bool result;
        tLines log;
        std::string skins;
    };
    const std::vector<tCase> cases = {
        {"names in any case",
         "<SKIN TYPE='Panel' NAME='big'><Count>1</Count></SKIN><skin type='Leaf'/>",
         true,
         {},
         "Leaf:= Panel:big=Count:1"},
        {"name and Name: added, but the load fails",
         "<Skin Type='Panel' name='a' Name='b'><Count>1</Count></Skin>",
         false,
         {},
         "Panel:a=Count:1"},
        {"another attribute", "<Skin Type='Panel' Colour='red'/>", false, {}, "Panel:="},
        {"the same type and name twice: the first wins",
         "<Skin Type='Panel' Name='x'><Count>1</Count></Skin>"
         "<Skin Type='Panel' Name='x'><Count>2</Count></Skin>"
         "<Skin Type='Panel'><Count>3</Count></Skin><Skin Type='Panel'><Count>4</Count></Skin>",
         true,
         {},
         "Panel:=Count:3 Panel:x=Count:1"},
        {"one name for two types",
         "<Skin Type='Panel' Name='x'/><Skin Type='Leaf' Name='x'/>",
         true,
         {},
         "Panel:x= Leaf:x="},
        {"an unknown or missing type, skipped silently",
         "<Skin Type='Nothing'><Count>1</Count></Skin><Skin><Count>1</Count></Skin>",
         true,
         {},
         ""},
        {"another element",
         "<Colour/><Skin Type='Panel'/>",
         false,
         {"Theme file contains invalid elements: Colour.\n"},
         "Panel:="},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        tUITheme theme;
        EXPECT_EQ(mLoadTheme("<Theme>" + c.content + "</Theme>", theme), c.result);
        EXPECT_EQ(mTakeLog(), c.log);
        EXPECT_EQ(Describe(theme), c.skins);
    }

    tUITheme theme;
    // Two Name attributes on one element fail the load but write none of the lines checked below.
    EXPECT_FALSE(mLoadTheme("<Theme><Skin Type='Panel' Name='a' Name='b'/></Theme>", theme));
    EXPECT_FALSE(mLoadTheme("<Themes/>", theme));
    EXPECT_FALSE(mLoadTheme("<!-- none -->", theme));
    // Only the wrong root and the comment-only document write the root-tag line.
    EXPECT_EQ(mTakeLog(), (tLines{"Theme files must have <Theme> root tag.\n",
                                  "Theme files must have <Theme> root tag.\n"}));
    // The same theme went through all three loads and holds no skin afterwards.
    EXPECT_EQ(theme.mGetSkinCount(), 0u);
}

// A themefile element, in any case, reads another theme into the same theme, and the load's result
// becomes that include's result, replacing an earlier failure. An include that cannot be read is
// passed over without a line and leaves the result as it was. A file already read in this load is
// not read again, so self-inclusion and a cycle end after one reading of each file.
TEST_F(tUIXmlSerializerTest, IncludedThemeFiles)
{
    fFolder.mWriteFile("good.xml", "<Theme><Skin Type='Leaf'><Text>t</Text></Skin></Theme>");
    fFolder.mWriteFile("bad.xml", "<Theme><Colour/></Theme>");
    fFolder.mWriteFile("self.xml", "<Theme><themefile>res://self.xml</themefile>"
                                   "<Skin Type='Panel'/></Theme>");
    fFolder.mWriteFile("a.xml",
                       "<Theme><ThemeFile>res://b.xml</ThemeFile><Skin Type='Panel'/></Theme>");
    fFolder.mWriteFile("b.xml",
                       "<Theme><ThemeFile>res://a.xml</ThemeFile><Skin Type='Leaf'/></Theme>");
    struct tCase
    {
        const char* name;
        std::string content;
        bool result;
        tLines log;
        std::string skins;
    };
    const std::vector<tCase> cases = {
        {"an include's result replaces earlier failures",
         "<Colour/><themefile>res://good.xml</themefile>",
         true,
         {"Theme file contains invalid elements: Colour.\n"},
         "Leaf:=Text:t"},
        {"a failing include after success",
         "<themefile>res://bad.xml</themefile>",
         false,
         {"Theme file contains invalid elements: Colour.\n"},
         ""},
        {"an unreadable include is passed over",
         "<Colour/><themefile>res://none.xml</themefile>",
         false,
         {"Theme file contains invalid elements: Colour.\n"},
         ""},
        {"a file that includes itself: read once",
         "<themefile>res://self.xml</themefile>",
         true,
         {},
         "Panel:="},
        {"two files including each other: each read once",
         "<themefile>res://a.xml</themefile>",
         true,
         {},
         "Leaf:= Panel:="},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        tUITheme theme;
        EXPECT_EQ(mLoadTheme("<Theme>" + c.content + "</Theme>", theme), c.result);
        EXPECT_EQ(mTakeLog(), c.log);
        EXPECT_EQ(Describe(theme), c.skins);
    }

    // The same files loaded by path: the outermost counts as read too.
    tUITheme self;
    // The include of self.xml inside itself is skipped because the file given by path already
    // counts as read.
    EXPECT_TRUE(fSerializer.mLoadThemeFromFile(tString("res://self.xml"), self));
    EXPECT_EQ(mTakeLog(), tLines{});
    EXPECT_EQ(Describe(self), "Panel:=");
    tUITheme cycle;
    EXPECT_TRUE(fSerializer.mLoadThemeFromFile(tString("res://a.xml"), cycle));
    EXPECT_EQ(mTakeLog(), tLines{});
    EXPECT_EQ(Describe(cycle), "Leaf:= Panel:=");
    tUITheme missing;
    // A missing file given directly fails with a line, unlike a missing include.
    EXPECT_FALSE(fSerializer.mLoadThemeFromFile(tString("res://none.xml"), missing));
    EXPECT_EQ(mTakeLog(), tLines{"unable to load xml file: '" + fFolder.mPathOf("none.xml") + "'"});

    // Sixteen levels load; the seventeenth is passed over.
    for (int level = 1; level <= 17; ++level)
        fFolder.mWriteFile("level" + std::to_string(level) + ".xml",
                           "<Theme><Skin Type='Panel' Name='" + std::to_string(level) + "'/>" +
                               (level < 17 ? "<themefile>res://level" + std::to_string(level + 1) +
                                                 ".xml</themefile>"
                                           : "") +
                               "</Theme>");
    tUITheme deep;
    // The 16 skins of levels 1 to 16 are kept, the seventeenth file is skipped with a line, and
    // the load reports failure.
    EXPECT_FALSE(fSerializer.mLoadThemeFromFile(tString("res://level1.xml"), deep));
    EXPECT_EQ(mTakeLog(),
              tLines{"Theme file include skipped (depth above 16): 'res://level17.xml'\n"});
    EXPECT_EQ(deep.mGetSkinCount(), 16u);
}

// Every file below holds an element a theme does not know, so each reading of
// it writes one line: the log counts the readings.
TEST_F(tUIXmlSerializerTest, ThemeIncludesReadEachFileOnce)
{
    // Shows that the once-only rule catches different spellings of one path and cycles, and fans
    // where each file includes the next four times; without the rule fan16 alone would be read
    // 4^15 times. It also caps one load at kMaxThemeFiles files.
    const std::string unknown = "Theme file contains invalid elements: Colour.\n";
    const auto include = [](const std::string& path)
    { return "<themefile>" + path + "</themefile>"; };
    const auto theme = [](const std::string& content)
    { return "<Theme><Colour/>" + content + "</Theme>"; };

    std::string spellings;
    // The spellings, with ".", "//" and "sub/..", all name x.xml itself, so none is read again and
    // only the outer reading logs.
    for (const char* path : {"res://x.xml", "res://./x.xml", "res://././x.xml", "res://.//x.xml",
                             "res://sub/../x.xml", "res://sub/./../x.xml"})
        spellings += include(path);
    fFolder.mWriteFile("x.xml", theme(spellings));
    fFolder.mWriteFile("a.xml", theme(include("res://b.xml")));
    // b reaches back to a through "./", which still matches the a already read.
    fFolder.mWriteFile("b.xml", theme(include("res://./a.xml")));
    for (int level = 1; level <= 16; ++level)
    {
        const std::string next = include("res://fan" + std::to_string(level + 1) + ".xml");
        fFolder.mWriteFile("fan" + std::to_string(level) + ".xml",
                           theme(level < 16 ? next + next + next + next : ""));
    }
    std::string distinct;
    for (int i = 1; i <= 300; ++i)
    {
        fFolder.mWriteFile("d" + std::to_string(i) + ".xml", theme(""));
        distinct += include("res://d" + std::to_string(i) + ".xml");
    }
    fFolder.mWriteFile("many.xml", "<Theme>" + distinct + "</Theme>");
    fFolder.mWriteFile("good.xml", "<Theme><Skin Type='Leaf'/></Theme>");
    fFolder.mWriteFile("missing.xml", "<Theme>" + include("res://none.xml") +
                                          include("res://none.xml") + include("res://./none.xml") +
                                          include("res://good.xml") + "</Theme>");

    struct tCase
    {
        const char* name;
        const char* path;
        bool result;
        tLines log;
    };
    // The file loaded counts as read: 255 of the others are read.
    tLines capped(tUIXmlSerializer::kMaxThemeFiles - 1, unknown);
    capped.push_back("Theme files past the first 256 of one load are skipped: 'res://d256.xml'\n");
    const std::vector<tCase> cases = {
        {"a file including itself under six spellings", "res://x.xml", false, {unknown}},
        {"A to B to A", "res://a.xml", false, {unknown, unknown}},
        {"sixteen files, each including the next four times", "res://fan1.xml", false,
         tLines(16, unknown)},
        {"300 distinct files", "res://many.xml", false, capped},
        {"a missing include, three times, then a good one", "res://missing.xml", true, {}},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        tUITheme loaded;
        EXPECT_EQ(fSerializer.mLoadThemeFromFile(tString(c.path), loaded), c.result);
        EXPECT_EQ(mTakeLog(), c.log);
    }

    // Each load keeps its own record: the next one reads the same file again.
    for (int load = 0; load < 2; ++load)
    {
        tUITheme loaded;
        // Neither file is marked read before a buffer load, so a and b are each read once per
        // load, one line each.
        EXPECT_FALSE(mLoadTheme("<Theme>" + include("res://a.xml") + "</Theme>", loaded));
        EXPECT_EQ(mTakeLog(), (tLines{unknown, unknown}));
    }
}

TEST_F(tUIXmlSerializerTest, ThemesOfScreens)
{
    fFolder.mWriteFile("first.xml",
                       "<Theme><Skin Type='Panel'><Caption>first</Caption></Skin></Theme>");
    fFolder.mWriteFile("broken.xml", "<Theme><Skin Type='Panel'><Caption>x</Caption></Skin>");
    fFolder.mWriteFile("wrong.xml", "<Skins/>");
    // Nested past what the recursive reader may take: a parse error too.
    std::string deep = "<Theme>";
    for (int i = 0; i < 100000; ++i)
        deep += "<Skin>";
    fFolder.mWriteFile("deep.xml", deep);
    fFolder.mWriteFile("failing.xml",
                       "<Theme><Colour/><Skin Type='Panel'><Caption>f</Caption></Skin></Theme>");

    std::unique_ptr<tUIScreen> screen = mLoadScreen(
        "<UserInterface Theme='res://first.xml'>"
        "<UserInterface.Skins><Skin Type='Leaf'><Text>own</Text></Skin></UserInterface.Skins>"
        "<Panel Name='p'><Leaf Name='l'/></Panel></UserInterface>");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(mTakeLog(), tLines{});
    tUITheme* first = screen->mGetTheme();
    ASSERT_NE(first, nullptr);
    tUIControl* panel = screen->mGetContent();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(mText(panel, "Caption"), "first");
    EXPECT_EQ(mText(*panel->mGetControlIterator(), "Text"), "own");
    EXPECT_EQ(mSource(panel, "Caption"), tUIProperty::kValueSourceSkin);

    struct tCase
    {
        const char* path;
        tLines log;
    };
    const std::vector<tCase> failures = {
        {"res://none.xml", {"Could not open theme file 'res://none.xml'\n"}},
        {"res://broken.xml", {"This theme file had a parsing error: 'res://broken.xml'\n"}},
        {"res://deep.xml", {"This theme file had a parsing error: 'res://deep.xml'\n"}},
        {"res://wrong.xml", {"Theme files must have <Theme> root tag.\n"}},
        {"res://failing.xml", {"Theme file contains invalid elements: Colour.\n"}},
    };
    for (const tCase& c : failures)
    {
        SCOPED_TRACE(c.path);
        EXPECT_FALSE(fSerializer.mLoadThemeFile(tString(c.path), screen.get()));
        EXPECT_EQ(mTakeLog(), c.log);
        // After each failure the screen still holds the first theme, and Caption stays "first".
        EXPECT_EQ(screen->mGetTheme(), first);
        EXPECT_EQ(mText(panel, "Caption"), "first");
    }

    // Installed, the screen's tree is dressed again by a new theme.
    const std::size_t resources = tUIManager::mGetResources()->mGetResourceCount();
    // The screen is handed to the UI manager, so the unique_ptr gives it up and the test must not
    // delete it.
    tUIScreen* installed = screen.release();
    tUIManager::mSetScreen(installed, 640, 480);
    fFolder.mWriteFile("second.xml",
                       "<Theme><Skin Type='Panel'><Caption>second</Caption></Skin></Theme>");
    EXPECT_TRUE(fSerializer.mLoadThemeFile(tString("res://second.xml"), installed));
    EXPECT_NE(installed->mGetTheme(), first);
    EXPECT_EQ(mText(panel, "Caption"), "second");
    // Both themes stay the UI manager's and are freed with it, after the screen.
    EXPECT_EQ(tUIManager::mGetResources()->mGetResourceCount(), resources + 1);
}

// Each source of one property in every order: code, layout and property
// files are never overridden by skins; the named skin beats the default one
// whichever the theme lists first; otherwise the last setter wins.
TEST_F(tUIXmlSerializerTest, PrecedenceOfTheSourcesOfOneProperty)
{
    // Both orders of the named and default skin in the theme are tried. For each, every ordering
    // of the four steps and each prefix of it is run on a fresh panel. winner and source model the
    // expected result: code, layout and file each overwrite whatever came before, and dressing
    // sets the named skin's value only if no earlier step set Caption.
    enum eStep
    {
        kCode,
        kLayout,
        kFile,
        kDress
    };
    const char* const names[] = {"code", "layout", "file", "dress"};
    for (const bool namedFirst : {false, true})
    {
        tUIScreen screen;
        const std::string named = "<Skin Type='Panel' Name='n'><Caption>named</Caption></Skin>";
        const std::string plain = "<Skin Type='Panel'><Caption>default</Caption></Skin>";
        ASSERT_TRUE(
            mLoadTheme("<Theme>" + (namedFirst ? named + plain : plain + named) + "</Theme>",
                       screen.mGetDefaultTheme()));
        // Starts sorted so next_permutation visits all 24 orderings before returning false.
        std::vector<int> steps = {kCode, kLayout, kFile, kDress};
        do
        {
            for (std::size_t count = 1; count <= steps.size(); ++count)
            {
                std::string order;
                for (std::size_t i = 0; i < count; ++i)
                    order += std::string(i ? "," : "") + names[steps[i]];
                SCOPED_TRACE(order + (namedFirst ? " (named skin listed first)" : ""));

                tToyPanel panel;
                panel.mSetName(tString("p"));
                // Skin set to "n" selects the named skin, so dressing gives "named" even when the
                // default skin is listed after it.
                panel.mGetMetaData()->mSetPropertyValue(&panel, tString("Skin"), tString("n"));
                std::string winner = "";
                int source = tUIProperty::kValueSourceUnset;
                for (std::size_t i = 0; i < count; ++i)
                {
                    switch (steps[i])
                    {
                    case kCode:
                        panel.mGetMetaData()->mSetPropertyValue(&panel, tString("Caption"),
                                                                tString("code"));
                        winner = "code", source = tUIProperty::kValueSourceCode;
                        break;
                    case kLayout:
                    {
                        // An element with a Caption attribute goes through mLoadProperties, the
                        // same route as a layout attribute.
                        TiXmlElement element("Panel");
                        element.SetAttribute("Caption", "layout");
                        ASSERT_TRUE(fSerializer.mLoadProperties(&panel, &element));
                        winner = "layout", source = tUIProperty::kValueSourceLayout;
                        break;
                    }
                    case kFile:
                    {
                        tUIPropertyFile file;
                        ASSERT_TRUE(
                            file.mParseString(tString("p|file"), tString("Caption"), &panel));
                        // A property file's value carries the code source rather than a source of
                        // its own.
                        winner = "file", source = tUIProperty::kValueSourceCode;
                        break;
                    }
                    case kDress:
                        panel.mApplySkin(false, &screen);
                        if (source == tUIProperty::kValueSourceUnset)
                            winner = "named", source = tUIProperty::kValueSourceSkin;
                        break;
                    }
                }
                EXPECT_EQ(mText(&panel, "Caption"), winner);
                EXPECT_EQ(mSource(&panel, "Caption"), source);
            }
        } while (std::next_permutation(steps.begin(), steps.end()));
    }
    // None of the 192 runs (2 skin orders × 24 orderings × 4 prefixes) writes a line.
    EXPECT_EQ(mTakeLog(), tLines{});
}

} // namespace
