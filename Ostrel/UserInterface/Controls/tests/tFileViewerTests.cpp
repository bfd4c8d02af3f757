// The file viewer over a real temporary folder: listing, filters, hidden
// folders, clicks on rows and headers, sizes and their order, widths, and the
// cost of a refresh in compare calls.

#include "UserInterface/TestKit/tButtonTestFixture.h"

#include "IOInterface/tests/tTestTempFolder.h"
#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Controls/tEditText.h"
#include "UserInterface/Controls/tFileViewer.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Layout/tStackLayout.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{

// Returns an empty string when mCharStr() yields null, so a missing text compares as "" and never
// builds a std::string from a null pointer.
std::string Text(const tString& text)
{
    return text.mCharStr() != nullptr ? text.mCharStr() : "";
}

// Column 0 goes through tFileViewer::mGetRowName because the name cell is a layout holding an icon
// and a label. Every other column is read as a tLabel, and any other kind of cell gives "".
std::string Cell(const tColumnListBoxRow* row, unsigned long column)
{
    if (column == 0)
        return Text(tFileViewer::mGetRowName(row));
    const auto* label = dynamic_cast<const tLabel*>(row->mGetCellAt(column));
    return label != nullptr ? Text(label->mGetText()) : "";
}

// Counts the calls to CountingNameSort. The refresh test resets it just before the refresh it
// measures.
long gCompareCalls = 0;

// Has the same signature as the viewer's name comparison, so it can be installed as column 0's
// compare function; it adds one to the count and forwards every argument unchanged.
bool CountingNameSort(tColumnListBoxRow* rowA, tUIControl* cellA, tColumnListBoxRow* rowB,
                      tUIControl* cellB, unsigned long column, void* userData)
{
    ++gCompareCalls;
    return tFileViewer::mNameSortFunction(rowA, cellA, rowB, cellB, column, userData);
}

// A row as the viewer makes them: a name cell holding an icon and a label,
// then the size and type labels.
tColumnListBoxRow* Row(const char* name, const char* size)
{
    // The caller owns the returned row and must delete it. There is no type cell, so mGetCellAt(1)
    // is the size label.
    auto* row = new tColumnListBoxRow();
    auto* nameCell = new tStackLayout();
    // An empty direct layout sits in the icon's place ahead of the name label.
    nameCell->mAddControl(new tDirectLayout());
    auto* label = new tLabel();
    label->mSetText(tString(name));
    nameCell->mAddControl(label);
    row->mAddCell(nameCell);
    auto* sizeLabel = new tLabel();
    sizeLabel->mSetText(tString(size));
    row->mAddCell(sizeLabel);
    return row;
}

} // namespace

class tFileViewerTest : public tButtonTest
{
protected:
    // ".hidden" never shows up in the expected listings, and "x.y/ab" yields a folder "x.y"
    // holding one file "ab". With the two sized files below, the listing has nine entries.
    void SetUp() override
    {
        tButtonTest::SetUp();
        ASSERT_TRUE(fFolder.mIsValid());
        for (const char* name :
             {"a.jpg", "B.JPG", "c.png", "D.PNG", "noext", "~notes.txt", ".hidden", "x.y/ab"})
            fFolder.mWriteFile(name, "x");
        // 999 bytes stays under a thousand and shows no separator; 1,234,567 bytes shows two of
        // them.
        fFolder.mWriteFile("small.bin", std::string(999, 's'));
        fFolder.mWriteFile("big.bin", std::string(1234567, 'b'));
    }

    // The change handler is attached before the directory is set, so the event from the first
    // listing is counted. The viewer is placed at 0,0 and laid out by one frame before it is
    // returned.
    tFileViewer* mViewer(const std::string& folder, unsigned long width = 390)
    {
        auto* viewer = new tFileViewer();
        viewer->fChangeEvent.mAddHandler<tEventCounter>(&fChanges, &tEventCounter::mOnEvent);
        viewer->mSetCurrentDirectory(tString(folder.c_str()));
        mAdd(viewer, 0, 0, width);
        mFrame();
        return viewer;
    }
    // Names come in the list's current display order, which the sort tests depend on.
    static std::vector<std::string> Names(const tFileViewer* viewer)
    {
        std::vector<std::string> out;
        const tColumnListBox* list = viewer->mGetList();
        for (unsigned long i = 0; i < list->mGetRowCount(); ++i)
            out.push_back(Cell(list->mGetRowAt(i), 0));
        return out;
    }
    // std::sort compares bytes, so uppercase names come before lowercase: "B.JPG" sorts before
    // "a.jpg".
    static std::vector<std::string> Sorted(std::vector<std::string> names)
    {
        std::sort(names.begin(), names.end());
        return names;
    }
    // Returns the row index of the name, or -1 when no row has it.
    static long Find(const tFileViewer* viewer, const std::string& name)
    {
        const std::vector<std::string> names = Names(viewer);
        const auto it = std::find(names.begin(), names.end(), name);
        return it == names.end() ? -1 : long(it - names.begin());
    }
    // The row is scrolled into view and a frame is run before its rectangle is read; otherwise the
    // click point could fall outside the visible list. The click lands 2 pixels inside the size
    // cell, at its vertical middle. On a missing name, ASSERT_GE leaves only this helper.
    void mClickRow(tFileViewer* viewer, const std::string& name)
    {
        const long index = Find(viewer, name);
        ASSERT_GE(index, 0) << name;
        tColumnListBoxRow* row = viewer->mGetList()->mGetRowAt(index);
        viewer->mGetList()->mGetScrollBox()->mScrollToViewControl(row);
        mFrame();
        tUIRect rect;
        row->mGetCellAt(1)->mGetControlScreenRect(rect);
        fInput.mClick(rect.fLeft + 2, rect.fTop + rect.fHeight / 2);
        mFrame();
    }
    // Clicks 3 pixels inside the header button's left edge, at its vertical middle, then runs a
    // frame so the re-sort is applied.
    void mClickHeader(tFileViewer* viewer, unsigned long column)
    {
        tUIRect rect;
        viewer->mGetList()->mGetColumnButtonAt(column)->mGetControlScreenRect(rect);
        fInput.mClick(rect.fLeft + 3, rect.fTop + rect.fHeight / 2);
        mFrame();
    }

    tTestTempFolder fFolder;
    tEventCounter fChanges;
};

TEST_F(tFileViewerTest, AFolderWithATrailingSlashIsListedWithoutIt)
{
    // For example, a path "/tmp/abc" given as "/tmp/abc/" is stored as "/tmp/abc", and the field
    // shows "tmp/abc/".
    tFileViewer* viewer = mViewer(fFolder.mPath() + "/");
    EXPECT_EQ(Text(viewer->mGetCurrentDirectory()), fFolder.mPath());
    // The temporary folder's path starts with "/", the field does not.
    EXPECT_EQ(Text(viewer->mGetPathField()->mGetTextAsString()), fFolder.mPath().substr(1) + "/");
    EXPECT_EQ(Sorted(Names(viewer)),
              (std::vector<std::string>{"B.JPG", "D.PNG", "a.jpg", "big.bin", "c.png", "noext",
                                        "small.bin", "x.y", "~notes.txt"}));
    // The whole creation, including its first listing, raises exactly one change event.
    EXPECT_EQ(fChanges.fCount, 1);
    EXPECT_FALSE(viewer->mIsRefreshPending());
}

// Matching ignores case: "JPG" finds both a.jpg and B.JPG. The folder x.y is kept under every
// filter. An empty entry made by ";;" or a leading ";" also admits "noext", while a single
// trailing ";" does not. An empty filter lists all nine entries.
TEST_F(tFileViewerTest, TheExtensionFilterTable)
{
    struct tCase
    {
        const char* fFilter;
        std::vector<std::string> fNames; // sorted
    };
    const tCase cases[] = {
        {"jpg;PNG", {"B.JPG", "D.PNG", "a.jpg", "c.png", "x.y"}},
        {"jpg;PNG;", {"B.JPG", "D.PNG", "a.jpg", "c.png", "x.y"}},
        {"JPG", {"B.JPG", "a.jpg", "x.y"}},
        {"txt", {"x.y", "~notes.txt"}},
        {"bin;;", {"big.bin", "noext", "small.bin", "x.y"}},
        {";png", {"D.PNG", "c.png", "noext", "x.y"}},
        {"y", {"x.y"}},
        {"",
         {"B.JPG", "D.PNG", "a.jpg", "big.bin", "c.png", "noext", "small.bin", "x.y",
          "~notes.txt"}},
    };
    tFileViewer* viewer = mViewer(fFolder.mPath());
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fFilter);
        viewer->mSetExtensionFilter(tString(c.fFilter));
        // The getter returns the filter text exactly as it was set.
        EXPECT_EQ(Text(viewer->mGetExtensionFilter()), c.fFilter);
        // Only at the next refresh.
        mFrame();
        // A frame on each side of the refresh lets the listing settle before the names are read.
        viewer->mUpdateViewFromCurrentDirectory();
        mFrame();
        EXPECT_EQ(Sorted(Names(viewer)), c.fNames);
    }
}

// Hiding folders collapses the up button at once, but the rows change only at the next refresh.
// The count drops from nine to 8 once x.y is gone.
TEST_F(tFileViewerTest, HiddenFoldersLeaveNoRowsAndCollapseTheUpButton)
{
    tFileViewer* viewer = mViewer(fFolder.mPath());
    viewer->mSetHideFolders(true);
    EXPECT_EQ(viewer->mGetUpButton()->mGetVisibility(), kVisibilityCollapsed);
    EXPECT_GE(Find(viewer, "x.y"), 0); // until the next refresh
    viewer->mUpdateViewFromCurrentDirectory();
    mFrame();
    EXPECT_EQ(Find(viewer, "x.y"), -1);
    EXPECT_EQ(viewer->mGetList()->mGetRowCount(), 8u);
    viewer->mSetHideFolders(false);
    EXPECT_EQ(viewer->mGetUpButton()->mGetVisibility(), kVisibilityVisible);
}

TEST_F(tFileViewerTest, AMissingFolderListsNothingWithOneEvent)
{
    // A folder that does not exist lists no rows and raises one event. The frame after it raises
    // none.
    tFileViewer* viewer = mViewer(fFolder.mPathOf("missing"));
    EXPECT_EQ(viewer->mGetList()->mGetRowCount(), 0u);
    EXPECT_EQ(fChanges.fCount, 1);
    mFrame();
    EXPECT_EQ(fChanges.fCount, 1);
    // A new viewer without a folder lists nothing and reports it once.
    fChanges = tEventCounter();
    mViewer("");
    EXPECT_EQ(fChanges.fCount, 1);
}

TEST_F(tFileViewerTest, ClicksOnFileAndFolderRows)
{
    tFileViewer* viewer = mViewer(fFolder.mPath());
    mClickRow(viewer, "c.png");
    // The click on a file adds one event to the one from the initial listing.
    EXPECT_EQ(fChanges.fCount, 2);
    EXPECT_TRUE(viewer->mHasFileSelected());
    EXPECT_EQ(Text(viewer->mGetLocalNameOfSelectedFile()), "c.png");
    EXPECT_EQ(Text(viewer->mGetFullPathToSelectedFile()), fFolder.mPathOf("c.png"));
    EXPECT_FALSE(viewer->mIsSelectedFileDirectory());

    // A click on a folder row changes the current directory at once.
    mClickRow(viewer, "x.y");
    // Listed on the next frame, with its event then.
    EXPECT_EQ(Text(viewer->mGetCurrentDirectory()), fFolder.mPathOf("x.y"));
    mFrame();
    EXPECT_EQ(fChanges.fCount, 3);
    EXPECT_EQ(Names(viewer), (std::vector<std::string>{"ab"}));
    // The type is the name's extension: none, whatever the folder is called.
    EXPECT_EQ(Cell(viewer->mGetList()->mGetRowAt(0L), 2), "");

    // Up again through the button.
    tUIRect rect;
    // The up button is clicked at its centre. Two frames pass before the parent folder's listing
    // is checked.
    viewer->mGetUpButton()->mGetControlScreenRect(rect);
    fInput.mClick(rect.fLeft + rect.fWidth / 2, rect.fTop + rect.fHeight / 2);
    mFrame();
    mFrame();
    EXPECT_EQ(Text(viewer->mGetCurrentDirectory()), fFolder.mPath());
    EXPECT_GE(Find(viewer, "x.y"), 0);
}

// Byte order with folders placed apart: descending puts x.y last, even though 'x' sorts above 'c';
// the first header click gives ascending order with the folder first, and a second click restores
// the descending order.
TEST_F(tFileViewerTest, TheNameHeaderSortsFoldersFirstThenFilesFirst)
{
    tFileViewer* viewer = mViewer(fFolder.mPath());
    viewer->mSetExtensionFilter(tString("png;jpg"));
    viewer->mUpdateViewFromCurrentDirectory();
    mFrame();
    // A fresh list sorts by name descending.
    EXPECT_EQ(Names(viewer), (std::vector<std::string>{"c.png", "a.jpg", "D.PNG", "B.JPG", "x.y"}));
    mClickHeader(viewer, 0);
    EXPECT_EQ(Names(viewer), (std::vector<std::string>{"x.y", "B.JPG", "D.PNG", "a.jpg", "c.png"}));
    mClickHeader(viewer, 0);
    EXPECT_EQ(Names(viewer), (std::vector<std::string>{"c.png", "a.jpg", "D.PNG", "B.JPG", "x.y"}));
    // Type: the extensions as text, folders first.
    mClickHeader(viewer, 2);
    EXPECT_EQ(Names(viewer)[0], "x.y");
    // The folder's type cell reads "Directory", and the first file's type cell reads "JPG".
    EXPECT_EQ(Cell(viewer->mGetList()->mGetRowAt(0L), 2), "Directory");
    EXPECT_EQ(Cell(viewer->mGetList()->mGetRowAt(1L), 2), "JPG");
}

TEST_F(tFileViewerTest, SizesShowSeparatorsAndSortAsNumbers)
{
    tFileViewer* viewer = mViewer(fFolder.mPath());
    viewer->mSetExtensionFilter(tString("bin"));
    viewer->mUpdateViewFromCurrentDirectory();
    mFrame();
    // Sizes are shown with thousands separators, and a folder's size is shown as "--".
    EXPECT_EQ(Cell(viewer->mGetList()->mGetRowAt(Find(viewer, "big.bin")), 1), "1,234,567");
    EXPECT_EQ(Cell(viewer->mGetList()->mGetRowAt(Find(viewer, "small.bin")), 1), "999");
    EXPECT_EQ(Cell(viewer->mGetList()->mGetRowAt(Find(viewer, "x.y")), 1), "--");
    mClickHeader(viewer, 1);
    // The size header sorts ascending with the folder first: 999 bytes before 1,234,567 bytes.
    EXPECT_EQ(Names(viewer), (std::vector<std::string>{"x.y", "small.bin", "big.bin"}));

    // From 1 GB on the digits outnumber twelve; the order stays numeric.
    tColumnListBoxRow* nine = Row("nine", "9,999,999,999");
    tColumnListBoxRow* ten = Row("ten", "10,000,000,000");
    tColumnListBoxRow* folder = Row("x.y", "--");
    auto size = [&](tColumnListBoxRow* a, tColumnListBoxRow* b)
    { return tFileViewer::mSizeSortFunction(a, a->mGetCellAt(1), b, b->mGetCellAt(1), 1, viewer); };
    // Compared as text, "10,…" would sort before "9,…" because '1' is less than '9'. Compared as
    // numbers, nine sorts first.
    EXPECT_TRUE(size(nine, ten));
    EXPECT_FALSE(size(ten, nine));
    // The comparison is strict: equal sizes give false.
    EXPECT_FALSE(size(nine, nine));
    // A listed folder goes first whatever its size text.
    EXPECT_TRUE(size(folder, nine));
    EXPECT_FALSE(size(ten, folder));
    EXPECT_FALSE(tFileViewer::mSizeSortFunction(nine, nine->mGetCellAt(1), ten, ten->mGetCellAt(1),
                                                1, nullptr));
    // Rows built by Row belong to the test and are deleted here.
    delete nine;
    delete ten;
    delete folder;
}

TEST_F(tFileViewerTest, TheUpButtonAtTheTopDoesNothing)
{
    // At "/" going up leaves the directory unchanged and schedules no refresh, and the root still
    // lists rows.
    tFileViewer* viewer = mViewer("/");
    EXPECT_EQ(Text(viewer->mGetCurrentDirectory()), "/");
    viewer->mGoUpOneDirectory();
    EXPECT_FALSE(viewer->mIsRefreshPending());
    EXPECT_EQ(Text(viewer->mGetCurrentDirectory()), "/");
    EXPECT_GT(viewer->mGetList()->mGetRowCount(), 0u);
}

TEST_F(tFileViewerTest, ColumnWidthsShareTheHeaderRow)
{
    struct tCase
    {
        unsigned long fWidth;
        std::vector<long> fButtons, fCells;
    };
    // 300 pixels split into three columns of 100. At 301 the spare pixel goes to the last column,
    // in both its header and its cells.
    const tCase cases[] = {
        {300, {100, 100, 100}, {100, 100, 100}},
        // The listing's sort fits each row to its headers, the last one's
        // remainder included.
        {301, {100, 100, 101}, {100, 100, 101}},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fWidth);
        tFileViewer* viewer = mViewer(fFolder.mPath(), c.fWidth);
        mFrame();
        tColumnListBox* list = viewer->mGetList();
        EXPECT_EQ(list->mGetColumnButtonContainer()->mGetActualWidth(true), long(c.fWidth));
        for (unsigned long i = 0; i < 3; ++i)
        {
            EXPECT_EQ(list->mGetColumnButtonAt(i)->mGetActualWidth(true), c.fButtons[i]);
            EXPECT_EQ(list->mGetRowAt(0L)->mGetCellAt(i)->mGetActualWidth(true), c.fCells[i]);
        }
        // The viewer is removed from the layout before it is deleted, so the layout does not keep
        // it.
        fLayout->mRemoveControl(viewer);
        delete viewer;
    }
}

TEST_F(tFileViewerTest, ARefreshOfAThousandFilesSortsOnce)
{
    tTestTempFolder many;
    ASSERT_TRUE(many.mIsValid());
    for (int i = 0; i < 1000; ++i)
        many.mWriteFile("f" + std::to_string((i * 7919) % 1000) + ".dat", "x");
    tFileViewer* viewer = mViewer(many.mPath());
    // The counting comparison is installed after the first listing and the counter is zeroed, so
    // only this refresh is measured.
    viewer->mGetList()->mSetColumnCompareFunction(0, &CountingNameSort, viewer);
    gCompareCalls = 0;
    viewer->mUpdateViewFromCurrentDirectory();
    mFrame();
    EXPECT_EQ(viewer->mGetList()->mGetRowCount(), 1000u);
    // 1000·log2(1000) is about 10,000 comparisons; the bound allows twice that for a single sort.
    EXPECT_LE(gCompareCalls, 20000);
    EXPECT_GT(gCompareCalls, 0);
    // Descending by name.
    const std::vector<std::string> names = Names(viewer);
    // Reversed iterators make std::is_sorted check for descending order.
    EXPECT_TRUE(std::is_sorted(names.rbegin(), names.rend()));
}
