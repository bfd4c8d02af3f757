// The column-list container: the whole list moves sideways, only the rows up
// and down under the header; its size fitted to the list within the parent;
// any other content scrolls as in a plain container.

#include "UserInterface/TestKit/tButtonTestFixture.h"

#include "Source/Spine/tColumnListBoxScrollableContainer.h"
#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Controls/tColumnListBox.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Controls/tScrollBar.h"

#include <string>

namespace
{

// Comparison callback given to every column; it answers false for any pair of rows and ignores the
// flags and the void pointer.
bool Unordered(tColumnListBoxRow*, tUIControl*, tColumnListBoxRow*, tUIControl*, unsigned long,
               void*)
{
    return false;
}

// The control's rectangle in screen coordinates, so positions can be compared before and after
// scrolling whatever the parents' offsets.
tUIRect Screen(const tUIControl* control)
{
    tUIRect rect;
    control->mGetControlScreenRect(rect);
    return rect;
}

// Sets a property through the control's metadata by its string name, the way AutoSizeScrollBox and
// PaddingInsideParent are reached below.
template <class T>
void Set(tUIControl* control, const char* name, const T& value)
{
    control->mGetMetaData()->mSetPropertyValue<T>(control, tString(name), value);
}

// Three columns of 200 under a 20-pixel header; rows one text line (16) high.
constexpr unsigned long kListWidth = 600;

// The header is three column buttons, each 200 wide and 20 high; each row holds three labels
// reading "r" plus the row index; the list is sized 600 wide and 20 + 16 per row high, so 10 rows
// give 600 x 180 and 3 rows give 600 x 68.
tColumnListBox* List(int rows)
{
    auto* list = new tColumnListBox();
    for (int c = 0; c < 3; ++c)
    {
        auto* button = new tButton();
        // Width auto-sizing is switched off so each column keeps the 200 set next, which the 600
        // of kListWidth and every expected range depend on.
        button->mSetWidthAutoSizeMode(kAutoSizeModeNone);
        button->mSetWidth(200);
        button->mSetHeight(20);
        list->mAddColumn(button, &Unordered, nullptr);
    }
    for (int i = 0; i < rows; ++i)
    {
        auto* row = new tColumnListBoxRow();
        for (int c = 0; c < 3; ++c)
        {
            auto* label = new tLabel();
            label->mSetText(tString(("r" + std::to_string(i)).c_str()));
            row->mAddCell(label);
        }
        list->mAddRow(row, false, true);
    }
    list->mSetSize(kListWidth, static_cast<unsigned long>(20 + 16 * rows));
    return list;
}

} // namespace

class tColumnContainerTest : public tButtonTest
{
protected:
    // A container at (10, 10), 300 x 150, wrapping a list of rows.
    tColumnListBoxScrollableContainer* mContainer(int rows)
    {
        // The content is set before the container is added, so the list is wrapped from the start;
        // the frame then lays it out before any rect or range is read.
        auto* container = new tColumnListBoxScrollableContainer();
        fList = List(rows);
        container->mSetContent(fList);
        mAdd(container, 10, 10, 300, 150);
        mFrame();
        return container;
    }
    void mRemove(tUIControl* control)
    {
        control->mGetParent()->mRemoveControl(control);
        delete control;
    }

    tColumnListBox* fList = nullptr;
};

TEST_F(tColumnContainerTest, SidewaysTheWholeListMovesUpAndDownOnlyTheRows)
{
    tColumnListBoxScrollableContainer* container = mContainer(10);
    ASSERT_EQ(container->mGetColumnListBox(), fList);
    EXPECT_EQ(container->mGetContent(), fList);
    EXPECT_EQ(container->mGetList(), fList);
    // The container scrolls the list's own row content; the list's vertical bar is never shown and
    // its scroll box takes no updates, so only the container's bars move anything.
    EXPECT_EQ(container->mGetRows(), fList->mGetScrollBox()->mGetContent());
    EXPECT_EQ(fList->mGetScrollBox()->mGetVerticalScrollBarVisibility(), kScrollBarVisibilityNever);
    EXPECT_FALSE(tUIManager::mIsControlRegisteredForUpdates(fList->mGetScrollBox()));

    // 600 wide in a 280-pixel viewport; 160 of rows under the header in 130.
    long horizontal = 0, vertical = 0;
    // Horizontally 600 − 280 = 320. Vertically the 130-high view loses the 20-high header, leaving
    // 110 for 160 of rows: 160 − 110 = 50.
    container->mGetScrollMax(horizontal, vertical);
    EXPECT_EQ(horizontal, 320);
    EXPECT_EQ(vertical, 50);

    // Starting screen rects; every case is measured against them, so the last case (0, 0) checks
    // that both parts return to where they began.
    const tUIRect header = Screen(fList->mGetColumnButtonContainer());
    const tUIRect rows = Screen(container->mGetRows());
    struct tCase
    {
        long fSideways, fDown;
    };
    const tCase cases[] = {{100, 0}, {0, 40}, {100, 40}, {320, 50}, {0, 0}};
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.fSideways) + " " + std::to_string(c.fDown));
        container->mGetHorizontalScrollBar()->mSetValue(c.fSideways);
        container->mGetVerticalScrollBar()->mSetValue(c.fDown);
        mFrame();
        // The header follows only the sideways value and keeps its top, while the rows follow both
        // values; case (100, 40) puts the rows 100 to the left and 40 up.
        EXPECT_EQ(Screen(fList->mGetColumnButtonContainer()).fLeft, header.fLeft - c.fSideways);
        EXPECT_EQ(Screen(fList->mGetColumnButtonContainer()).fTop, header.fTop);
        EXPECT_EQ(Screen(container->mGetRows()).fLeft, rows.fLeft - c.fSideways);
        EXPECT_EQ(Screen(container->mGetRows()).fTop, rows.fTop - c.fDown);
    }
    tString tag;
    container->mGetTagNameImpl(tag);
    EXPECT_STREQ(tag.mCharStr(), "ColumnListBoxScrollableContainer");
}

TEST_F(tColumnContainerTest, AShortListWithoutAutoSizeHasNoVerticalRange)
{
    tColumnListBoxScrollableContainer* container = mContainer(3);
    // Without AutoSizeScrollBox the container keeps the 150 it was given; 3 rows make a 68-high
    // list that fits, so the vertical maximum is 0.
    EXPECT_EQ(container->mGetHeight(), 150u);
    EXPECT_EQ(container->mGetVerticalScrollBar()->mGetMax(), 0);
    const tUIRect rows = Screen(container->mGetRows());
    // A value past that zero maximum, even with an explicit scroll, must leave the rows where they
    // were.
    container->mGetVerticalScrollBar()->mSetValue(30);
    container->mScrollContent();
    mFrame();
    EXPECT_EQ(Screen(container->mGetRows()).fTop, rows.fTop);
}

TEST_F(tColumnContainerTest, AutoSizeFitsTheListWithinTheParentLessItsPadding)
{
    struct tCase
    {
        const char* fWhat;
        int fRows;
        unsigned long fParentWidth, fParentHeight;
        long fPadding;
        long fWidth, fHeight;
    };
    // The list plus the vertical bar (20) wide, plus the horizontal bar
    // (20) high, within the room there is.
    const tCase cases[] = {
        {"three short rows in a tall parent", 3, 700, 500, 0, 620, 68 + 20},
        {"a narrow parent", 3, 400, 500, 0, 400, 88},
        {"padding 10 on every side", 10, 400, 150, 10, 380, 130},
        {"padding wider than the parent", 3, 15, 15, 10, 0, 0},
    };
    // Cases worked through: 3 rows (600 x 68) give 620 x 88 in a 700 x 500 parent; a 400-wide
    // parent caps the width at 400; 10 rows (600 x 180) with padding 10 in a 400 x 150 parent
    // leave 380 x 130, which caps both sizes; a 15 x 15 parent less 20 of padding leaves −5 each
    // way, and the size stops at 0.
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fWhat);
        auto* parent = new tDirectLayout();
        mAdd(parent, 0, 0, c.fParentWidth, c.fParentHeight);
        auto* container = new tColumnListBoxScrollableContainer();
        Set<bool>(container, "AutoSizeScrollBox", true);
        Set<tUIThickness>(container, "PaddingInsideParent", tUIThickness(c.fPadding));
        EXPECT_TRUE(container->mGetAutoSize());
        EXPECT_EQ(container->mGetPaddingInsideParent().fLeft, c.fPadding);
        container->mSetContent(List(c.fRows));
        parent->mAddControl(container);
        mFrame();
        mFrame();
        long width = -1, height = -1;
        // The available size is the parent's size less the padding on both sides, and it may be
        // negative, as the −5 of the last case shows.
        container->mGetAvailableSizeInParent(width, height);
        EXPECT_EQ(width, long(c.fParentWidth) - 2 * c.fPadding);
        EXPECT_EQ(height, long(c.fParentHeight) - 2 * c.fPadding);
        EXPECT_EQ(container->mGetAutoSizeRect().fWidth, c.fWidth);
        EXPECT_EQ(container->mGetAutoSizeRect().fHeight, c.fHeight);
        EXPECT_EQ(container->mGetActualWidth(true), c.fWidth);
        EXPECT_EQ(container->mGetActualHeight(true), c.fHeight);
        mRemove(parent);
    }
}

TEST_F(tColumnContainerTest, AListPlacedInsideIsTakenOverWhenLoadingEnds)
{
    auto* container = new tColumnListBoxScrollableContainer();
    tColumnListBox* list = List(10);
    // As the layout loader places a child element.
    container->mAddControl(list);
    // A list added only as a child is not wrapped yet; mFinishedLoading is what takes it over as
    // the scrolled list.
    EXPECT_EQ(container->mGetColumnListBox(), nullptr);
    container->mFinishedLoading();
    EXPECT_EQ(container->mGetColumnListBox(), list);
    EXPECT_EQ(container->mGetContent(), list);
    // Setting it again changes nothing.
    container->mSetContent(list);
    // Null is ignored as well, so the wrapped list stays.
    container->mSetContent(nullptr);
    EXPECT_EQ(container->mGetColumnListBox(), list);
    mAdd(container, 10, 10, 300, 150);
    long horizontal = 0, vertical = 0;
    // This is the same 300 x 150 box and 10-row list as in the first case, hence the same 600 −
    // 280 = 320.
    container->mGetScrollMax(horizontal, vertical);
    EXPECT_EQ(horizontal, 320);
}

TEST_F(tColumnContainerTest, OtherContentScrollsAsInAPlainContainer)
{
    auto* container = new tColumnListBoxScrollableContainer();
    Set<bool>(container, "AutoSizeScrollBox", true);
    auto* panel = new tDirectLayout();
    panel->mSetSize(500, 300);
    container->mSetContent(panel);
    mAdd(container, 10, 10, 200, 100);
    mFrame();
    // Content that is not a column list leaves both list getters null, and the container scrolls
    // it as a plain container would.
    EXPECT_EQ(container->mGetColumnListBox(), nullptr);
    EXPECT_EQ(container->mGetList(), nullptr);
    EXPECT_EQ(container->mGetContent(), panel);
    // No list to fit: the size stays.
    EXPECT_EQ(container->mGetActualWidth(true), 200);
    long horizontal = 0, vertical = 0;
    container->mGetScrollMax(horizontal, vertical);
    // The bars take 20 off each side of the 200 x 100 box, leaving a 180 x 80 view over the 500 x
    // 300 panel: 320 and 220.
    EXPECT_EQ(horizontal, 500 - 180);
    EXPECT_EQ(vertical, 300 - 80);
    container->mGetHorizontalScrollBar()->mSetValue(60);
    container->mGetVerticalScrollBar()->mSetValue(30);
    container->mScrollContent();
    mFrame();
    // Scrolling shifts the panel by exactly the bar values, to −60 and −30.
    EXPECT_EQ(panel->mGetActualLeft(true), -60);
    EXPECT_EQ(panel->mGetActualTop(true), -30);

    // A list given later is wrapped after all.
    tColumnListBox* list = List(3);
    container->mSetContent(list);
    EXPECT_EQ(container->mGetColumnListBox(), list);
    delete panel;
}
