/*
 * Tests how hot spots are made and used on comic pages: a factory turns a tag and a block parser
 * into a panel, panel text, commentary or link, and a page sorts the spots it reads from its page
 * block into panels, panel texts and other spots. Blocks are built with the StoreBook writers and
 * wrapped in tBlock so their bytes stay alive while the parser reads them. The tests cover panel
 * numbers taken from tags, outline points read from an NPB block, panel lookup by page index,
 * hit-testing by point, and which links may be handed to the system opener.
 */
#include "Source/ComicBook/tests/support/tStoreBookWriter.h"
#include "tComicBookTestSupport.h"

#include "Database/tIFFParser.h"
#include "Files/tests/tLaunchRecorder.h"
#include "Source/ComicBook/tComicPanel.h"
#include "Source/ComicBook/tHotSpot.h"
#include "Source/ComicBook/tTargetedHotSpot.h"

#include <memory>

namespace
{

using namespace ComicTest;
using StoreBook::tHotSpotData;
using StoreBook::tIndexWriter;

// A parser over bytes that outlive it.
class tBlock
{
public:
    // fBytes is declared before fParser, so the copy exists before the body points the parser at
    // its data.
    explicit tBlock(const tBytes& bytes) : fBytes(bytes), fParser(3, 3, 256)
    {
        // Empty bytes leave the parser with no buffer; the null and empty tag checks below rely on
        // that.
        if (!fBytes.empty())
            fParser.mSetBuffer(fBytes.data(), fBytes.size(), fBytes.size(), false, true);
    }
    // The reference is valid only while this tBlock lives.
    tIFFParser& operator*() { return fParser; }

private:
    // Members are destroyed in reverse order, so fParser goes before the bytes it points into.
    tBytes fBytes;
    tIFFParser fParser;
};

std::unique_ptr<tHotSpot> Make(const tHotSpotData& data)
{
    // The block and its bytes are destroyed on return; only the hot spot goes back to the caller.
    tBlock block(StoreBook::HotSpotBlock(data).mBlocks());
    return std::unique_ptr<tHotSpot>(tHotSpot::mHotSpotFactory(data.fTag.c_str(), *block));
}

// A page given a block of the hot spots, as a store chapter gives it: a
// parser of its own bytes, which the page deletes.
std::unique_ptr<tComicBookPage> PageWith(const std::vector<tHotSpotData>& spots)
{
    auto page = std::make_unique<tComicBookPage>(0);
    // The page's name comes from the third field, and its hot spots from the spots in the order
    // given.
    page->mProcessPageInfo(StoreBook::NewPageBlockParser({"p.png", {}, "A name", spots}));
    return page;
}

std::vector<long> Types(const std::vector<tHotSpot*>& spots)
{
    // Types are kept in list order, so the tests check both each spot's kind and where it was
    // filed.
    std::vector<long> types;
    for (const tHotSpot* spot : spots)
        types.push_back(spot->mGetType());
    return types;
}

std::string TargetOf(const tHotSpot& spot)
{
    // Spots that are not tTargetedHotSpot, such as panels and commentary, report "(none)", which
    // tells them apart from a targeted spot whose target is empty.
    const auto* targeted = dynamic_cast<const tTargetedHotSpot*>(&spot);
    return targeted != nullptr ? U(targeted->mGetTarget()) : std::string("(none)");
}

TEST(tHotSpotTest, TheFactoryMakesTheKindOfTheTag)
{
    const std::vector<uint32_t> box = {1, 2, 3, 4};
    struct Case
    {
        std::string tag;
        std::optional<std::string> target;
        long type; // -1: none made
        std::string made;
    };
    // Only the first two characters decide a panel, so "PNM" still makes one and a target given to
    // it is dropped. "P" alone makes nothing. A link made with an empty target ("HIM") is still
    // made: having a target counts, not its length.
    for (const Case& c : {
             Case{"PN3", {}, tHotSpot::kPanel, "(none)"},
             Case{"PN0", "ignored", tHotSpot::kPanel, "(none)"},
             Case{"HCT", {}, tHotSpot::kCommentary, "(none)"},
             Case{"TOV", "Later...", tHotSpot::kPanelText, "Later..."},
             Case{"HBK", "book-7", tHotSpot::kBookLink, "book-7"},
             Case{"HWB", "https://example.org/", tHotSpot::kWebLink, "https://example.org/"},
             Case{"HAU", "a.ogg", tHotSpot::kAudioLink, "a.ogg"},
             Case{"HVD", "v.mp4", tHotSpot::kVideoLink, "v.mp4"},
             Case{"HIM", "", tHotSpot::kImageLink, ""},
             // A link must name its target; other tags are no hot spots.
             Case{"TOV", {}, -1, ""},
             Case{"HWB", {}, -1, ""},
             Case{"HIM", {}, -1, ""},
             Case{"XYZ", "x", -1, ""},
             Case{"PNM", "x", tHotSpot::kPanel, "(none)"},
             Case{"P", "x", -1, ""},
         })
    {
        SCOPED_TRACE(c.tag);
        // Every case gets the same box and the text "said", so each spot that is made must report
        // that text.
        const std::unique_ptr<tHotSpot> spot = Make({c.tag, box, c.target, "said"});
        if (c.type < 0)
        {
            EXPECT_EQ(spot, nullptr);
            continue;
        }
        ASSERT_NE(spot, nullptr);
        EXPECT_EQ(spot->mGetType(), c.type);
        EXPECT_EQ(TargetOf(*spot), c.made);
        EXPECT_EQ(U(spot->mGetText()), "said");
    }
    // Neither a null tag nor an empty one makes anything, even with a parser that has no buffer.
    EXPECT_EQ(tHotSpot::mHotSpotFactory(nullptr, *tBlock({})), nullptr);
    EXPECT_EQ(tHotSpot::mHotSpotFactory("", *tBlock({})), nullptr);
}

// The number is the third character minus '0'. ':' comes right after '9', so it gives 10, and 0xFF
// gives 255 - 48 = 207. That last value shows the character is read as unsigned.
TEST(tHotSpotTest, APanelsNumberIsItsTagsThirdCharacter)
{
    for (const auto& [tag, number] : {std::pair<std::string, long>{"PN3", 3},
                                      {"PN0", 0},
                                      {"PN9", 9},
                                      {"PN:", 10},
                                      {"PN\xFF", 0xFF - '0'}})
    {
        const std::unique_ptr<tHotSpot> spot = Make({tag, {}, {}, {}});
        ASSERT_NE(spot, nullptr) << tag;
        EXPECT_EQ(static_cast<const tComicPanel&>(*spot).mGetPanelNumber(), number) << tag;
    }
}

// NPB holds 24-bit big-endian values read in pairs as (x, y). Thirteen bytes give four whole
// values and so two points. Five values also give two points. Two points set the rectangle but
// make no polygon. Eight points make a polygon whose rectangle is their bounds, here 0,0 to
// 100,90.
TEST(tHotSpotTest, OutlinePointsComeInPairsOfThreeByteValues)
{
    struct Case
    {
        const char* what;
        tBytes npb; // empty: no NPB block
        std::vector<point2D<unsigned long>> points;
        std::optional<rect2D<long>> rect;
        bool polygon;
    };
    // Each value is written as three bytes, high byte first, so 10 becomes 00 00 0A and 0xFFFFFF
    // is the largest value that fits.
    auto values = [](std::vector<uint32_t> list)
    {
        tBytes bytes;
        for (uint32_t v : list)
            bytes.insert(bytes.end(),
                         {static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 8),
                          static_cast<unsigned char>(v)});
        return bytes;
    };
    tBytes thirteen = values({10, 20, 110, 220});
    thirteen.push_back(0x55);
    tBytes odd = values({10, 20, 110, 220, 7});
    for (const Case& c : {
             Case{"two points",
                  values({10, 20, 110, 220}),
                  {{10, 20}, {110, 220}},
                  rect2D<long>(10, 20, 110, 220),
                  false},
             Case{"eight points",
                  values({50, 0, 100, 10, 90, 60, 100, 90, 50, 80, 0, 90, 10, 60, 0, 10}),
                  {{50, 0}, {100, 10}, {90, 60}, {100, 90}, {50, 80}, {0, 90}, {10, 60}, {0, 10}},
                  rect2D<long>(0, 0, 100, 90),
                  true},
             Case{"a byte too many",
                  thirteen,
                  {{10, 20}, {110, 220}},
                  rect2D<long>(10, 20, 110, 220),
                  false},
             Case{"a value without partner",
                  odd,
                  {{10, 20}, {110, 220}},
                  rect2D<long>(10, 20, 110, 220),
                  false},
             Case{"the largest values",
                  values({0xFFFFFF, 0, 0, 0xFFFFFF}),
                  {{0xFFFFFF, 0}, {0, 0xFFFFFF}},
                  rect2D<long>(0, 0, 0xFFFFFF, 0xFFFFFF),
                  false},
             Case{"one value", values({5}), {}, std::nullopt, false},
             Case{"an empty NPB", tBytes{}, {}, std::nullopt, false},
         })
    {
        SCOPED_TRACE(c.what);
        tIndexWriter block;
        // Every case here writes an NPB block; "an empty NPB" writes one with no bytes.
        if (!c.npb.empty() || std::string(c.what) == "an empty NPB")
            block.mBlock("NPB", c.npb);
        tBlock parser(block.mBlocks());
        const std::unique_ptr<tHotSpot> spot(tHotSpot::mHotSpotFactory("PN1", *parser));
        ASSERT_NE(spot, nullptr);
        // These values can't come from a real outline, so they show whether a failing call left
        // its outputs untouched.
        std::vector<point2D<unsigned long>> points = {{7, 7}};
        rect2D<long> rect(-1, -1, -1, -1);
        EXPECT_EQ(spot->mGetPanelPolygonPoints(points), c.rect.has_value());
        EXPECT_EQ(spot->mGetPanelRect(rect), c.rect.has_value());
        if (c.rect)
        {
            EXPECT_EQ(points, c.points);
            EXPECT_EQ(rect, *c.rect);
        }
        else
        {
            EXPECT_EQ(points, (std::vector<point2D<unsigned long>>{{7, 7}})) << "left unchanged";
            EXPECT_EQ(rect, rect2D<long>(-1, -1, -1, -1));
        }
        // The sizes are checked whatever the call returns. With two points the call fails but
        // leaves two entries, and with no points it empties both lists.
        std::vector<unsigned long> xs = {1}, ys = {1};
        EXPECT_EQ(spot->mGetPanelBounds(xs, ys), c.polygon);
        EXPECT_EQ(xs.size(), c.points.size());
        EXPECT_EQ(ys.size(), c.points.size());
    }
}

TEST(tHotSpotTest, APageFilesItsHotSpotsByKindInBlockOrder)
{
    const std::vector<uint32_t> box = {0, 0, 10, 10};
    // Of HWB, HBK, HCT and HIM, three make spots that go to the other list. XYZ and the untargeted
    // TOV make nothing, so only one panel text remains.
    std::vector<tHotSpotData> spots = {
        {"PN3", {0, 0, 30, 30}, {}, {}}, {"HWB", box, "https://a/", {}}, {"TOV", box, "Text", {}},
        {"PN1", {0, 0, 10, 10}, {}, {}}, {"XYZ", box, "skipped", {}},    {"HBK", box, {}, {}},
        {"HCT", box, {}, "note"},        {"TOV", box, {}, {}},           {"HIM", box, "i.png", {}},
        {"PN2", {0, 0, 20, 20}, {}, {}}};
    const std::unique_ptr<tComicBookPage> page = PageWith(spots);
    EXPECT_EQ(U(page->mGetName()), "A name");
    EXPECT_EQ(Types(page->mGetPanels()), (std::vector<long>{0, 0, 0}));
    std::vector<long> numbers;
    for (const tHotSpot* panel : page->mGetPanels())
        numbers.push_back(static_cast<const tComicPanel*>(panel)->mGetPanelNumber());
    // Panels keep block order, 3, 1, 2, not their numbers.
    EXPECT_EQ(numbers, (std::vector<long>{3, 1, 2})) << "block order, not number order";
    EXPECT_EQ(Types(page->mGetPanelTexts()), (std::vector<long>{1}));
    EXPECT_EQ(Types(page->mGetOtherHotSpots()), (std::vector<long>{4, 2, 7}));

    // Panel n of the page is panel n - 1 of the list.
    EXPECT_EQ(page->mGetNumPanels(), 4u);
    rect2D<long> rect;
    // Index 1 reads the first panel in the list, which is PN3's 30 × 30 box.
    EXPECT_TRUE(page->mGetPanelRect(1, rect));
    EXPECT_EQ(rect, rect2D<long>(0, 0, 30, 30));
    EXPECT_TRUE(page->mGetPanelRect(3, rect));
    EXPECT_EQ(rect, rect2D<long>(0, 0, 20, 20));
    // With three panels the count is 4, yet index 4 names no entry in the list, so it fails.
    EXPECT_FALSE(page->mGetPanelRect(4, rect));
    std::vector<point2D<unsigned long>> points;
    // Index 2 is PN1, whose two-value box comes back as two points.
    EXPECT_TRUE(page->mGetPanelPolygonPoints(2, points));
    EXPECT_EQ(points, (std::vector<point2D<unsigned long>>{{0, 0}, {10, 10}}));
    EXPECT_FALSE(page->mGetPanelPolygonPoints(4, points));

    // Once the spots are deleted all three lists are empty, and the count drops back to 1.
    page->mDeleteHotSpots();
    EXPECT_TRUE(page->mGetPanels().empty() && page->mGetPanelTexts().empty() &&
                page->mGetOtherHotSpots().empty());
    EXPECT_EQ(page->mGetNumPanels(), 1u);
}

TEST(tHotSpotTest, APageBlockWithoutNameOrBlocksChangesLittle)
{
    tComicBookPage page(4);
    page.mProcessPageInfo(nullptr);
    // With no parser the name falls back to the page index plus one: page 4 is named "5".
    EXPECT_EQ(U(page.mGetName()), "5");
    // A parser with no buffer has no name and no blocks, so the fallback name stays.
    page.mProcessPageInfo(new tIFFParser(3, 3, 256));
    EXPECT_EQ(U(page.mGetName()), "5");
    EXPECT_EQ(page.mGetNumPanels(), 1u);
}

TEST(tHotSpotTest, TheHitTestFindsTheFirstLinkHoldingThePointEdgesIncluded)
{
    const std::unique_ptr<tComicBookPage> page = PageWith({
        {"PN1", {0, 0, 100, 100}, {}, {}},
        {"TOV", {0, 0, 100, 100}, "text", {}},
        {"HCT", {}, {}, "no outline: never hit"},
        {"HBK", {10, 10, 20, 20}, "first", {}},
        {"HWB", {15, 15, 40, 40}, "second", {}},
    });
    struct Case
    {
        long x, y;
        std::string target; // empty: nothing hit
    };
    // (10,10) and (20,20) lie on HBK's edges, and (15,15) lies in both links, so the first in
    // block order wins. The panel and the panel text cover every point yet never count as hits, so
    // (50,50) finds nothing.
    for (const Case& c : {Case{10, 10, "first"}, Case{20, 20, "first"}, Case{15, 15, "first"},
                          Case{21, 20, "second"}, Case{40, 40, "second"}, Case{41, 40, ""},
                          Case{9, 10, ""}, Case{50, 50, ""}, Case{-1, -1, ""}})
    {
        const tHotSpot* spot = page->mGetHotSpot(c.x, c.y);
        EXPECT_EQ(spot != nullptr ? TargetOf(*spot) : std::string(), c.target)
            << c.x << ", " << c.y;
    }
}

TEST(tHotSpotTest, OnlyAWebLinkToAWebAddressOpens)
{
    tLaunchRecorder recorder;
    const std::string existing = recorder.mFolder().mPathOf("page.html");
    recorder.mFolder().mWriteFile("page.html", std::string("<html></html>"));
    // A web link with any scheme other than http or https, a malformed scheme or an empty target
    // does not open. Neither does any other kind of spot, even one holding a web address.
    for (const tHotSpotData& link : {
             tHotSpotData{"HWB", {}, "file://" + existing, {}},
             tHotSpotData{"HWB", {}, existing, {}},
             tHotSpotData{"HWB", {}, "ftp://example.org/x", {}},
             tHotSpotData{"HWB", {}, "javascript:alert(1)", {}},
             tHotSpotData{"HWB", {}, "https:/example.org", {}},
             tHotSpotData{"HWB", {}, "", {}},
             tHotSpotData{"HBK", {}, "https://example.org/book", {}},
             tHotSpotData{"HAU", {}, "https://example.org/a.ogg", {}},
             tHotSpotData{"HVD", {}, "https://example.org/v.mp4", {}},
             tHotSpotData{"HIM", {}, "https://example.org/i.png", {}},
             tHotSpotData{"TOV", {}, "https://example.org/", {}},
             tHotSpotData{"HCT", {}, {}, "https://example.org/"},
             tHotSpotData{"PN1", {}, {}, {}},
         })
    {
        const std::unique_ptr<tHotSpot> spot = Make(link);
        ASSERT_NE(spot, nullptr);
        EXPECT_FALSE(spot->mInvoke()) << link.fTag << " " << link.fTarget.value_or("");
    }
    EXPECT_FALSE(recorder.mHasRecord()) << "nothing was handed to the opener";

    // The scheme is matched regardless of case, and the address is handed over unchanged, with its
    // spaces and query.
    for (const std::string& url :
         {std::string("https://example.org/title?id=5&x=a b"), std::string("HTTP://EXAMPLE.ORG/")})
    {
        const std::unique_ptr<tHotSpot> spot = Make({"HWB", {}, url, {}});
        EXPECT_TRUE(spot->mInvoke()) << url;
        EXPECT_EQ(recorder.mHandedOver(), "1\n" + url + "\n");
    }
}

} // namespace
