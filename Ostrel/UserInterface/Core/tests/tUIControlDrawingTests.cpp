// The control's side of drawing: clip rects, opacity and its fade, moves and
// resizes, and dressing with skins and themes.

#include "tUIFrameFixture.h"

#include "UserInterface/Core/tSkinProperty.h"
#include "UserInterface/Core/tSkinValue.h"
#include "UserInterface/Core/tUIMetaData.h"
#include "UserInterface/Core/tUISkin.h"
#include "UserInterface/Core/tUITheme.h"

#include <cmath>
#include <limits>

namespace
{

bool gSameRect(const tUIRect& a, const tUIRect& b)
{
    return a.fLeft == b.fLeft && a.fTop == b.fTop && a.fWidth == b.fWidth && a.fHeight == b.fHeight;
}

// Formats a rect as left,top widthxheight, for example 0,10 30x50, the form the expected clips are
// written in.
std::string gRectText(const tUIRect& r)
{
    return std::to_string(r.fLeft) + "," + std::to_string(r.fTop) + " " + std::to_string(r.fWidth) +
           "x" + std::to_string(r.fHeight);
}

// Counts the callback's calls with the data it was given.
struct tCallbackLog
{
    // Matches the callback signature. The data pointer is the log passed alongside the callback,
    // so each test counts its own calls.
    static void Note(tUIControl* control, void* data)
    {
        auto* log = static_cast<tCallbackLog*>(data);
        ++log->fCalls;
        log->fControl = control;
    }
    int fCalls = 0;
    tUIControl* fControl = nullptr;
};

using tControlDrawingTest = tUIFrameTest;

TEST_F(tControlDrawingTest, ClipRectsWithinTheParentsClip)
{
    tTestPanel* parent = mPanel("P", 0, 0, 100, 100);
    // The parent's clip is 0,0 100x100. A child at -20,10 50x50 is cut to 0,10 30x50, and one at
    // 90,90 50x50 to 10x10. One wholly to the right keeps its left and top with width 0. A
    // top-most child ignores the parent's clip.
    const struct
    {
        long fLeft, fTop;
        unsigned long fWidth, fHeight;
        bool fTopMost;
        std::string fClip;
    } cases[] = {
        {-20, 10, 50, 50, false, "0,10 30x50"},  {150, 10, 20, 20, false, "150,10 0x20"},
        {10, 10, 20, 20, false, "10,10 20x20"},  {90, 90, 50, 50, false, "90,90 10x10"},
        {150, 10, 20, 20, true, "150,10 20x20"}, // its own rect, whatever its parent's
    };
    for (const auto& c : cases)
    {
        tTestPanel* child = mPanel("C", c.fLeft, c.fTop, c.fWidth, c.fHeight, parent);
        child->mSetTopMost(c.fTopMost);
        mFrame();
        tUIRect clip;
        child->mGetClipRect(clip);
        EXPECT_EQ(gRectText(clip), c.fClip) << c.fLeft << "," << c.fTop;
        // Removed and deleted so the next case starts with the parent alone.
        parent->mRemoveControl(child);
        delete child;
    }

    // An override replaces the own rect, still inside the parent's clip.
    tTestPanel* child = mPanel("C", 10, 10, 20, 20, parent);
    mFrame();
    EXPECT_FALSE(child->mIsClippingRectOverridden());
    // The override 50,60 100x100 is cut at the parent's right and bottom edges of 100, giving
    // width 50 and height 40.
    child->mOverrideClippingRect(tUIRect(50, 60, 100, 100));
    EXPECT_TRUE(child->mIsClippingRectOverridden());
    tUIRect clip;
    child->mGetClipRect(clip);
    EXPECT_EQ(gRectText(clip), "50,60 50x40");
}

TEST_F(tControlDrawingTest, OpacityAtOnceReachesTheSubtreeButNotTheColour)
{
    fGraphics.mSetBitmapSize(tString("/b.png"), 4, 4);
    tTestPanel* panel = mPanel("P", 0, 0, 10, 10);
    tTestPanel* child = mPanel("C", 0, 0, 5, 5, panel);
    panel->mSetColor(tColor(1, 2, 3, 200));
    child->mSetBackground(tString("/b.png"), nullptr);
    ASSERT_NE(child->mGetBackground(), nullptr);

    // 300 is clamped to 255; a duration of 0 applies the value without a fade.
    panel->mSetOpacity(300, 0.0f);
    EXPECT_EQ(panel->mGetOpacity(), 255u);
    panel->mSetOpacity(128, 0.0f);
    // Opacity 128 reaches both controls' opacity, font and disabled-font colours and border
    // colour, and the child's background tint. The panel's own Color keeps its alpha of 200.
    for (tUIControl* c : {static_cast<tUIControl*>(panel), static_cast<tUIControl*>(child)})
    {
        EXPECT_EQ(c->mGetOpacity(), 128u);
        tFont font;
        c->mGetFont(font);
        EXPECT_EQ(font.fColor.mGetAlpha(), 128);
        c->mGetDisabledFont(font);
        EXPECT_EQ(font.fColor.mGetAlpha(), 128);
        EXPECT_EQ(c->mGetBorderColor().mGetAlpha(), 128);
    }
    EXPECT_EQ(child->mGetBackground()->fTintColor.mGetAlpha(), 128);
    EXPECT_EQ(panel->mGetColor().mGetAlpha(), 200);
    // With no fade, nothing needs per-frame updates, so the panel is never registered.
    EXPECT_FALSE(tUIManager::mIsControlRegisteredForUpdates(panel));

    // An opacity from a layout reaches the children once loading finished.
    tTestPanel* loaded = mPanel("L", 0, 0, 5, 5);
    tTestPanel* inner = mPanel("I", 0, 0, 5, 5, loaded);
    // Set through the metadata as a layout would set it. The child keeps 255 until
    // mFinishedLoading passes the value down.
    loaded->mGetMetaData()->mSetPropertyValue<uint32_t>(loaded, tString("Opacity"), 90u);
    EXPECT_EQ(inner->mGetOpacity(), 255u);
    loaded->mFinishedLoading();
    EXPECT_EQ(inner->mGetOpacity(), 90u);
}

TEST_F(tControlDrawingTest, AFadeEndsExactlyAtItsTargetWithOneCallback)
{
    tTestPanel* panel = mPanel("P", 0, 0, 10, 10);
    tCallbackLog log;
    // Fades from 255 to 0 over half a second; the fade registers the panel for per-frame updates.
    panel->mSetOpacity(0, 0.5f, &tCallbackLog::Note, &log);
    EXPECT_TRUE(tUIManager::mIsControlRegisteredForUpdates(panel));
    mFrame(0.1);
    EXPECT_EQ(panel->mGetOpacity(), 255u); // the first step moves nothing
    mFrame(0.1);
    // 0.1 s of a 0.5 s fade is a fifth of the way, so about 255 / 5 = 51 has gone.
    EXPECT_NEAR(double(panel->mGetOpacity()), 255.0 - 51.0, 1.0);
    // Ten more frames overshoot the half second. The result must be exactly 0, the callback must
    // run once, and the registration must be dropped.
    for (int i = 0; i < 10; ++i)
        mFrame(0.1);
    EXPECT_EQ(panel->mGetOpacity(), 0u);
    EXPECT_EQ(log.fCalls, 1);
    EXPECT_EQ(log.fControl, panel);
    EXPECT_FALSE(panel->mIsOpacityAnimating());
    EXPECT_FALSE(tUIManager::mIsControlRegisteredForUpdates(panel));
}

TEST_F(tControlDrawingTest, OpacityChangesThatDoNotFade)
{
    const struct
    {
        const char* fName;
        unsigned long fOpacity;
        float fSeconds;
        unsigned long fAfter;
    } cases[] = {
        {"the current opacity over a second", 255, 1.0f, 255},
        {"a negative duration", 40, -1.0f, 40},
        {"a NaN duration", 60, std::numeric_limits<float>::quiet_NaN(), 60},
        {"no duration", 70, 0.0f, 70},
    };
    // None of these start a fade: a target equal to the current opacity, or a negative, NaN or
    // zero duration. The value applies at once and no callback runs.
    for (const auto& c : cases)
    {
        tTestPanel* panel = mPanel("P", 0, 0, 10, 10);
        tCallbackLog log;
        panel->mSetOpacity(c.fOpacity, c.fSeconds, &tCallbackLog::Note, &log);
        EXPECT_EQ(panel->mGetOpacity(), c.fAfter) << c.fName;
        EXPECT_FALSE(panel->mIsOpacityAnimating()) << c.fName;
        EXPECT_FALSE(tUIManager::mIsControlRegisteredForUpdates(panel)) << c.fName;
        mFrame();
        mFrame();
        EXPECT_EQ(panel->mGetOpacity(), c.fAfter) << c.fName;
        EXPECT_EQ(log.fCalls, 0) << c.fName;
        // Deleted each pass so every case starts from a fresh panel.
        delete panel;
    }
}

TEST_F(tControlDrawingTest, AMoveCoversBothAxesAndArrivesTogether)
{
    tTestPanel* panel = mPanel("P", 0, 100, 10, 10);
    tCallbackLog log;
    // Moves from 0,100 to 100,0 at speed 200. Each stepped 0.1 s frame moves both axes 20, so one
    // step gives 20,80 and four give 80,20.
    panel->mSetLocation(100, 0, 200, &tCallbackLog::Note, &log);
    mFrame(0.1); // starts the clock
    mFrame(0.1);
    EXPECT_EQ(panel->mGetLeft(), 20);
    EXPECT_EQ(panel->mGetTop(), 80);
    for (int i = 0; i < 3; ++i)
        mFrame(0.1);
    EXPECT_EQ(panel->mGetLeft(), 80);
    EXPECT_EQ(panel->mGetTop(), 20);
    EXPECT_EQ(log.fCalls, 0);
    // The fifth step lands on 100,0 and the sixth changes nothing. The callback fires once, on
    // arrival.
    mFrame(0.1);
    mFrame(0.1);
    EXPECT_EQ(panel->mGetLeft(), 100);
    EXPECT_EQ(panel->mGetTop(), 0);
    EXPECT_EQ(log.fCalls, 1);
    EXPECT_EQ(panel->mGetActualLeft(true), 100);
    EXPECT_FALSE(tUIManager::mIsControlRegisteredForUpdates(panel));

    // At speed 0, at once and without a call.
    panel->mSetLocation(5, 6, 0, &tCallbackLog::Note, &log);
    EXPECT_EQ(panel->mGetLeft(), 5);
    EXPECT_EQ(panel->mGetTop(), 6);
    mFrame();
    // Still 1 from the earlier move.
    EXPECT_EQ(log.fCalls, 1);
}

TEST_F(tControlDrawingTest, Resizes)
{
    tTestPanel* panel = mPanel("P", 10, 10, 100, 50);
    mFrame();
    tCallbackLog log;

    // The same size elsewhere: nothing at all.
    panel->mSetSizeOverTime(tUIRect(300, 300, 100, 50), 1.0f, &tCallbackLog::Note, &log);
    EXPECT_FALSE(panel->mIsSizeAnimating());
    mFrame();
    EXPECT_EQ(panel->mGetActualLeft(true), 10);
    EXPECT_EQ(log.fCalls, 0);

    // A slow resize still moves a pixel a frame (3 pixels over 2 seconds is
    // 2 pixels a second: a thirtieth of a pixel a frame).
    panel->mSetSizeOverTime(tUIRect(10, 10, 103, 50), 2.0f, &tCallbackLog::Note, &log);
    mFrame();
    // One frame moves a full pixel, 100 to 101, rather than a thirtieth rounded to nothing.
    EXPECT_EQ(panel->mGetActualWidth(true), 101);
    mFrame();
    mFrame();
    // Reaches 103 on the third frame, where the callback fires once.
    EXPECT_EQ(panel->mGetActualWidth(true), 103);
    EXPECT_EQ(log.fCalls, 1);
    // Over 10 seconds both speeds round down to 0: the size applies at once.
    panel->mSetSizeOverTime(tUIRect(10, 10, 100, 50), 10.0f, &tCallbackLog::Note, &log);
    EXPECT_FALSE(panel->mIsSizeAnimating());
    EXPECT_EQ(panel->mGetActualWidth(true), 100);
    EXPECT_EQ(log.fCalls, 1);

    // Size and position together; the position follows the size's progress.
    panel->mSetSizeOverTime(tUIRect(110, 10, 203, 150), 1.0f, &tCallbackLog::Note, &log);
    mFrame(0.5);
    mFrame(0.5);
    EXPECT_NEAR(double(panel->mGetActualWidth(true)), 153.0, 1.0);
    EXPECT_NEAR(double(panel->mGetActualLeft(true)), 60.0, 1.0);
    // Three more half-second frames end on the exact target rect, with the second callback and no
    // registration left.
    for (int i = 0; i < 3; ++i)
        mFrame(0.5);
    EXPECT_TRUE(gSameRect(panel->mGetActualRect(), tUIRect(110, 10, 203, 150)))
        << gRectText(panel->mGetActualRect());
    EXPECT_EQ(log.fCalls, 2);
    EXPECT_FALSE(tUIManager::mIsControlRegisteredForUpdates(panel));

    // A negative duration applies the size at once.
    panel->mSetSizeOverTime(tUIRect(0, 0, 20, 20), -1.0f, &tCallbackLog::Note, &log);
    mFrame();
    EXPECT_EQ(panel->mGetActualWidth(true), 20);
    // Applied at once, so the count stays 2.
    EXPECT_EQ(log.fCalls, 2);
}

TEST_F(tControlDrawingTest, AnAnimationUnregistersOnlyARegistrationItMade)
{
    // Registered by the application first: kept after the fade.
    tTestPanel* kept = mPanel("K", 0, 0, 10, 10);
    // Registered before the fade, so the fade's end must leave this registration in place.
    tUIManager::mRegisterControlForUpdates(kept);
    kept->mSetOpacity(0, 0.1f);
    // Registered by the fade, then a move started while it runs.
    tTestPanel* both = mPanel("B", 0, 0, 10, 10);
    both->mSetOpacity(0, 0.1f);
    // The move starts while the fade holds the registration, so the fade's end must leave it for
    // the move.
    both->mSetLocation(50, 0, 100);
    for (int i = 0; i < 4; ++i)
        mFrame(0.1);
    EXPECT_EQ(kept->mGetOpacity(), 0u);
    EXPECT_TRUE(tUIManager::mIsControlRegisteredForUpdates(kept));
    // The fade ended; the move goes on being stepped.
    EXPECT_EQ(both->mGetOpacity(), 0u);
    EXPECT_TRUE(both->mIsPositionAnimating());
    EXPECT_TRUE(tUIManager::mIsControlRegisteredForUpdates(both));
    for (int i = 0; i < 6; ++i)
        mFrame(0.1);
    EXPECT_EQ(both->mGetLeft(), 50);
    EXPECT_FALSE(both->mIsPositionAnimating());
}

// Skins and themes

class tSkinTest : public tUIFrameTest
{
protected:
    // Returns a new skin with one tSkinProperty per pair; tests delete any skin a theme refuses.
    static tUISkin* mSkin(const char* type, const char* name,
                          std::vector<std::pair<const char*, const char*>> values)
    {
        auto* skin = new tUISkin(tString(type), tString(name));
        for (const auto& v : values)
            skin->mAddProperty(new tSkinProperty(tString(v.first), tString(v.second)));
        return skin;
    }
    static std::string mColor(const tUIControl* control)
    {
        return gColorText(control->mGetColor());
    }
    // Where the named property's current value came from for this control.
    static tUIProperty::eValueSource mSource(tUIControl* control, const char* name)
    {
        return control->mGetMetaData()->mGetPropertyByName(tString(name))->mGetValueSource(control);
    }
    tUITheme fTheme;
};

TEST_F(tSkinTest, ANamedSkinWinsOverTheTypesDefault)
{
    // A type's default skin has an empty name.
    ASSERT_TRUE(fTheme.mAddSkin(mSkin("TestPanel", "", {{"Color", "Red"}, {"Tag", "4"}})));
    ASSERT_TRUE(fTheme.mAddSkin(mSkin("TestPanel", "Blue", {{"Color", "Blue"}})));
    // Another type under the same name: each type gets its own.
    ASSERT_TRUE(fTheme.mAddSkin(mSkin("Other", "Blue", {{"Color", "Lime"}})));
    fScreen->mSetTheme(&fTheme);

    tTestPanel* plain = mPanel("Plain", 0, 0, 1, 1);
    tTestPanel* named = new tTestPanel("Named");
    named->mSetSkin(tString("Blue"));
    fScreen->mAddControl(named);
    tTestPanel* other = new tTestPanel("O");
    // fTag makes this panel look up skins of type "Other", so it gets the Lime skin rather than
    // TestPanel's Blue.
    other->fTag = "Other";
    other->mSetSkin(tString("Blue"));
    fScreen->mAddControl(other);
    tTestPanel* unknown = new tTestPanel("U");
    // An unknown skin name falls back to the type's default, Red.
    unknown->mSetSkin(tString("NoSuchSkin"));
    fScreen->mAddControl(unknown);

    EXPECT_EQ(mColor(plain), "ff0000ff");
    EXPECT_EQ(mColor(named), "0000ffff");
    EXPECT_EQ(named->mGetTag(), 4); // the default's other values stay
    EXPECT_EQ(mColor(other), "00ff00ff");
    EXPECT_EQ(mColor(unknown), "ff0000ff");
    EXPECT_EQ(mSource(plain, "Color"), tUIProperty::kValueSourceSkin);
}

TEST_F(tSkinTest, ValuesFromCodeOrLayoutsStayAndLaterSkinsReplaceEarlierOnes)
{
    tTestPanel* panel = mPanel("P", 0, 0, 1, 1);
    panel->mSetColor(tColor(1, 2, 3, 4)); // code
    panel->mSetTag(9);
    // Tag is now counted as coming from a layout.
    panel->mGetMetaData()
        ->mGetPropertyByName(tString("Tag"))
        ->mChangeValueSource(panel, tUIProperty::kValueSourceLayout);
    tSkinProperty color(tString("Color"), tString("Red"));
    tSkinProperty tag(tString("Tag"), tString("5"));
    tSkinProperty border(tString("BorderColor"), tString("Red"));
    tSkinProperty refused(tString("FocusColor"), tString("NoSuchColour"));
    tSkinProperty unknown(tString("NoSuchProperty"), tString("1"));
    // The code and layout values are kept, and BorderColor, with no earlier source, takes Red. The
    // unreadable colour leaves FocusColor unset, and the unknown property is ignored.
    for (const tSkinProperty* p : {&color, &tag, &border, &refused, &unknown})
        p->mApplyToControl(panel);
    EXPECT_EQ(mColor(panel), "01020304");
    EXPECT_EQ(panel->mGetTag(), 9);
    EXPECT_EQ(gColorText(panel->mGetBorderColor()), "ff0000ff");
    EXPECT_EQ(mSource(panel, "FocusColor"), tUIProperty::kValueSourceUnset);

    tSkinProperty later(tString("BorderColor"), tString("Blue"));
    later.mApplyToControl(panel);
    EXPECT_EQ(gColorText(panel->mGetBorderColor()), "0000ffff");
}

TEST_F(tSkinTest, TheSkinBecomesTheSourceWhetherOrNotItsTextIsRead)
{
    using tSource = tUIProperty::eValueSource;
    constexpr tSource kUnset = tUIProperty::kValueSourceUnset;
    constexpr tSource kSkin = tUIProperty::kValueSourceSkin;
    enum eBefore
    {
        kNothingStored,
        kStoredAsUnset, // set, then counted as not set (as a button does)
        kFromASkin,
        kFromCode,
        kFromALayout,
    };
    struct tCase
    {
        eBefore before;
        const char* text;
        const char* color;
        tSource source;
    };
    const char* const none = "<default>";
    // A skin becomes the source even when its text is refused, unless code or a layout set the
    // value, in which case nothing changes. With nothing stored, a refused text leaves the
    // property unset and the colour at its default. When the value is stored but counted as unset,
    // a refused text keeps 01020304 yet marks the skin.
    const std::vector<tCase> cases = {
        {kNothingStored, "Red", "ff0000ff", kSkin},
        {kNothingStored, "NoSuchColour", none, kUnset},
        {kStoredAsUnset, "Red", "ff0000ff", kSkin},
        {kStoredAsUnset, "NoSuchColour", "01020304", kSkin},
        {kFromASkin, "Red", "ff0000ff", kSkin},
        {kFromASkin, "NoSuchColour", "0000ffff", kSkin},
        {kFromCode, "Red", "01020304", tUIProperty::kValueSourceCode},
        {kFromCode, "NoSuchColour", "01020304", tUIProperty::kValueSourceCode},
        {kFromALayout, "Red", "01020304", tUIProperty::kValueSourceLayout},
        {kFromALayout, "NoSuchColour", "01020304", tUIProperty::kValueSourceLayout},
    };
    const tString name("BorderColor");
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(int(c.before)) + " " + c.text);
        tTestPanel* panel = mPanel("P", 0, 0, 1, 1);
        // The default colour, expected where nothing was stored and the text is refused.
        const std::string initial = gColorText(panel->mGetBorderColor());
        tUIProperty* property = panel->mGetMetaData()->mGetPropertyByName(name);
        if (c.before == kFromASkin)
            tSkinProperty(name, tString("Blue")).mApplyToControl(panel);
        else if (c.before != kNothingStored)
        {
            panel->mSetBorderColor(tColor(1, 2, 3, 4));
            if (c.before == kStoredAsUnset)
                property->mChangeValueSource(panel, kUnset);
            if (c.before == kFromALayout)
                property->mChangeValueSource(panel, tUIProperty::kValueSourceLayout);
        }
        tSkinProperty(name, tString(c.text)).mApplyToControl(panel);
        EXPECT_EQ(gColorText(panel->mGetBorderColor()), c.color == none ? initial : c.color);
        EXPECT_EQ(mSource(panel, "BorderColor"), c.source);
    }
}

TEST_F(tSkinTest, ValueObjectsFromSubProperties)
{
    tTestPanel* panel = mPanel("P", 0, 0, 1, 1);
    // A value object whose sub-properties fill the font's fields; the unknown field is skipped,
    // not treated as an error.
    auto* fontValue = new tSkinValue(tString("Font"));
    fontValue->mAddProperty(new tSkinProperty(tString("Size"), tString("20")));
    fontValue->mAddProperty(new tSkinProperty(tString("Bold"), tString("true")));
    fontValue->mAddProperty(new tSkinProperty(tString("NoSuchField"), tString("x")));
    tSkinProperty font(tString("Font"), fontValue);
    font.mApplyToControl(panel);
    tFont result;
    panel->mGetFont(result);
    EXPECT_EQ(result.fSize, 20.0);
    EXPECT_EQ(mSource(panel, "Font"), tUIProperty::kValueSourceSkin);

    // A value type the property's reader does not take changes nothing.
    auto* wrong = new tSkinValue(tString("Font"));
    wrong->mAddProperty(new tSkinProperty(tString("Size"), tString("20")));
    tSkinProperty color(tString("Color"), wrong);
    color.mApplyToControl(panel);
    EXPECT_EQ(mSource(panel, "Color"), tUIProperty::kValueSourceUnset);
}

TEST_F(tSkinTest, ThemesAndTheScreensOwnDefaultTheme)
{
    tUISkin* first = mSkin("TestPanel", "", {{"Color", "Red"}});
    EXPECT_TRUE(fTheme.mAddSkin(first));
    tUISkin* second = mSkin("TestPanel", "", {{"Color", "Blue"}});
    EXPECT_FALSE(fTheme.mAddSkin(second)); // a second default of the type
    delete second;
    EXPECT_TRUE(fTheme.mAddSkin(mSkin("TestPanel", "B", {})));
    tUISkin* again = mSkin("TestPanel", "B", {});
    // A second skin with the same type and name is refused as well.
    EXPECT_FALSE(fTheme.mAddSkin(again));
    delete again;
    EXPECT_TRUE(fTheme.mAddSkin(mSkin("Other", "A", {})));
    // A default skin is found by type only, not by looking up the empty name.
    EXPECT_EQ(fTheme.mGetSkinByName(tString("TestPanel"), tString()), nullptr);
    EXPECT_EQ(fTheme.mGetDefaultSkinByType(tString("TestPanel")), first);
    // In the order of their names: "", "A", "B".
    ASSERT_EQ(fTheme.mGetSkinCount(), 3u);
    EXPECT_EQ(fTheme.mGetSkinAt(0), first);
    EXPECT_EQ(tString::mStrCmp(fTheme.mGetSkinAt(1)->mGetName(), "A"), 0);
    // An index past the end gives null.
    EXPECT_EQ(fTheme.mGetSkinAt(3), nullptr);

    // A type the theme lacks falls back to the screen's own skins.
    EXPECT_TRUE(fScreen->mAddSkinToDefaultTheme(mSkin("Lonely", "", {{"Color", "Blue"}})));
    // A null skin is refused.
    EXPECT_FALSE(fScreen->mAddSkinToDefaultTheme(nullptr));
    tTestPanel* content = mPanel("Content", 0, 0, 1, 1);
    tTestPanel* lonely = new tTestPanel("L");
    lonely->fTag = "Lonely";
    content->mAddControl(lonely);
    // The screen's own skins have none for TestPanel, so content keeps white; Lonely gets Blue
    // from them.
    EXPECT_EQ(mColor(content), "ffffffff");
    EXPECT_EQ(mColor(lonely), "0000ffff");

    // Setting the theme dresses the whole tree.
    fScreen->mSetTheme(&fTheme);
    EXPECT_EQ(fScreen->mGetTheme(), &fTheme);
    // Content now gets Red from the theme. Lonely, whose type the theme lacks, still gets Blue
    // from the screen's own skins.
    EXPECT_EQ(mColor(content), "ff0000ff");
    EXPECT_EQ(mColor(lonely), "0000ffff");
    // The theme is detached again before the test ends.
    fScreen->mSetTheme(nullptr);
}

// A screen made before it is shown (a layout being loaded) is dressed from its own
// theme, not from the one on show.
TEST_F(tSkinTest, AScreenNotOnShowIsDressedFromItsOwnTheme)
{
    ASSERT_TRUE(fTheme.mAddSkin(mSkin("TestPanel", "", {{"Color", "Red"}})));
    tUIScreen waiting;
    auto* content = new tTestPanel("Waiting");
    waiting.mAddControl(content);
    waiting.mSetTheme(&fTheme);
    EXPECT_EQ(mColor(content), "ff0000ff");
    // The screen on show received no theme.
    EXPECT_EQ(fScreen->mGetTheme(), nullptr);
    waiting.mSetTheme(nullptr);
}

TEST_F(tSkinTest, ASkinKeepsOneCopyOfEachPropertyObject)
{
    tUISkin skin(tString("T"));
    EXPECT_TRUE(skin.mIsDefaultSkin());
    auto* property = new tSkinProperty(tString("Color"), tString("Red"));
    skin.mAddProperty(property);
    // The same pointer added twice is kept once. A second object with the same name is a separate
    // entry, so the count is 2.
    skin.mAddProperty(property);
    skin.mAddProperty(new tSkinProperty(tString("Color"), tString("Blue")));
    EXPECT_EQ(skin.mGetPropertyCount(), 2u);
    EXPECT_EQ(skin.mGetProperty(2), nullptr);
    tSkinValue value(tString("Font"));
    auto* sub = new tSkinProperty(tString("Size"));
    value.mAddProperty(sub);
    value.mAddProperty(sub);
    EXPECT_EQ(value.mGetPropertyCount(), 1u);
    // Built with a name only, the sub-property has no value yet.
    EXPECT_EQ(sub->mGetValue(), nullptr);
    sub->mSetValue(new tSkinValue(tString("1")));
    sub->mSetValue(new tSkinValue(tString("2"))); // the first is destroyed
    EXPECT_EQ(tString::mStrCmp(sub->mGetValue()->mGetValue(), "2"), 0);
}

} // namespace
