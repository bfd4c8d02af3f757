// Labels, buttons and gauges made by the layout loader from layout text:
// captions, the repeating button's delay and the gauge's source.

#include "UserInterface/TestKit/tButtonTestFixture.h"

#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Controls/tGauge.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Controls/tRepeatingButton.h"
#include "UserInterface/Core/tUIProperty.h"
#include "UserInterface/Files/tUIXmlSerializer.h"

#include <memory>
#include <string>

// Loads layout text through a real XML serializer, on top of the button fixture's environment.
class tButtonLayoutTest : public tButtonTest
{
protected:
    // The root of a layout made of one "UserInterface" element around xml.
    std::unique_ptr<tUIControl> mLoad(const std::string& xml)
    {
        // Wrapped so the loader sees a whole layout; the tests cast the returned root to the class
        // of the single element inside.
        const std::string text = "<UserInterface>" + xml + "</UserInterface>";
        std::vector<unsigned char> bytes(text.begin(), text.end());
        // The caller owns the loaded root through the returned pointer.
        return std::unique_ptr<tUIControl>(
            fSerializer.mLoadControlFromBuffer(bytes.data(), bytes.size()));
    }

    tUIXmlSerializer fSerializer;
};

TEST_F(tButtonLayoutTest, ButtonTextBecomesACaptionThatFitsUnlessItTrims)
{
    struct tCase
    {
        const char* fXml;
        eAutoSizeMode fWidthMode, fHeightMode;
    };
    // Plain text fits both ways; TrimText makes the width fit the content instead; an explicit
    // Width turns width sizing off while the height still fits.
    const tCase cases[] = {
        {"<Button>Caption</Button>", kAutoSizeModeFitChildren, kAutoSizeModeFitChildren},
        {"<Button TrimText='True'>Caption</Button>", kAutoSizeModeFitContent,
         kAutoSizeModeFitChildren},
        {"<Button Width='50'>Caption</Button>", kAutoSizeModeNone, kAutoSizeModeFitChildren},
    };
    for (const tCase& c : cases)
    {
        std::unique_ptr<tUIControl> root = mLoad(c.fXml);
        auto* button = dynamic_cast<tButton*>(root.get());
        ASSERT_NE(button, nullptr) << c.fXml;
        EXPECT_STREQ(button->mGetLabel().mCharStr(), "Caption") << c.fXml;
        EXPECT_EQ(button->mGetWidthAutoSizeMode(), c.fWidthMode) << c.fXml;
        EXPECT_EQ(button->mGetHeightAutoSizeMode(), c.fHeightMode) << c.fXml;
        // The fitted modes do not count as set: a skin may still give others.
        tUIMetaData* table = button->mGetMetaData();
        // An unset source: the fitted modes came from the button itself, not from the layout.
        EXPECT_EQ(table->mGetPropertyByName(tString("HeightAutoSizeMode"))->mGetValueSource(button),
                  tUIProperty::kValueSourceUnset)
            << c.fXml;
    }
    std::unique_ptr<tUIControl> label = mLoad("<Label>Some text</Label>");
    ASSERT_NE(dynamic_cast<tLabel*>(label.get()), nullptr);
    EXPECT_STREQ(static_cast<tLabel*>(label.get())->mGetText().mCharStr(), "Some text");
}

TEST_F(tButtonLayoutTest, ALayoutsDelayAndIntervalReachTheTiming)
{
    // The layout gives milliseconds and the getters return seconds: 250 becomes 0.25, and 0 stays
    // 0.
    std::unique_ptr<tUIControl> root = mLoad("<RepeatingButton Delay='0' Interval='250'/>");
    auto* button = dynamic_cast<tRepeatingButton*>(root.get());
    ASSERT_NE(button, nullptr);
    EXPECT_DOUBLE_EQ(button->mGetDelay(), 0.0);
    EXPECT_DOUBLE_EQ(button->mGetInterval(), 0.25);
    // Without attributes both times default to half a second.
    std::unique_ptr<tUIControl> plain = mLoad("<RepeatingButton/>");
    auto* other = dynamic_cast<tRepeatingButton*>(plain.get());
    ASSERT_NE(other, nullptr);
    EXPECT_DOUBLE_EQ(other->mGetDelay(), 0.5);
    EXPECT_DOUBLE_EQ(other->mGetInterval(), 0.5);
}

// The loader sets "Source", then finishes loading, which loads it again: the
// first image goes (the address sanitizer fails a leak).
TEST_F(tButtonLayoutTest, AGaugeSourceFromALayoutLoadsWithoutLeaking)
{
    // The test graphics report fill.png as 40 x 8, which the gauge's image width then shows.
    mSetImageSize("fill.png", 40, 8);
    std::unique_ptr<tUIControl> root =
        mLoad("<Gauge Source='fill.png' Max='10' Value='5' FitToBitmap='True'/>");
    auto* gauge = dynamic_cast<tGauge*>(root.get());
    ASSERT_NE(gauge, nullptr);
    ASSERT_NE(gauge->mGetImage(), nullptr);
    EXPECT_EQ(gauge->mGetImage()->mGetWidth(), 40u);
    EXPECT_TRUE(gauge->mOwnsImage());
    // Value 5 of Max 10 is half of the range.
    EXPECT_FLOAT_EQ(gauge->mGetValueAsPercentage(), 0.5f);
    // A source the graphics cannot load leaves the gauge without an image.
    std::unique_ptr<tUIControl> missing = mLoad("<Gauge Source='none.png'/>");
    auto* empty = dynamic_cast<tGauge*>(missing.get());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->mGetImage(), nullptr);
}
