/*
 * Support for the title-browser tests: a home folder of the test's own, library rows bound to
 * titles, and a browser whose pure slots are filled plainly. tTestHome exports HOME,
 * XDG_DOCUMENTS_DIR and XDG_CACHE_HOME under a temporary folder, and it sets TMPDIR to /dev/shm
 * beforehand where that is writable. BoundTitle inserts a row into the library database held by
 * gKvdGlobals and hands back a new tTitleData bound to that row's unique id, so a tTestHome and a
 * library database must exist first. tTestDisplay builds tiles and list rows from those titles. It
 * counts layout calls and records box and skin calls, and mShownTiles, mRows and mPageButtons turn
 * what is on screen into strings for tests to compare.
 */
#pragma once

// A screen derived from the title browser with its pure slots filled plainly:
// tiles are framed direct layouts with the default cover and the title's name,
// rows one label cell per column; titles bound to new rows of the library
// database, and the folders the database is made in.

#include "Files/tests/tFilesTestSupport.h"
#include "GraphicsUtil/tColor.h"
#include "IOInterface/tests/tScopedEnvironment.h"
#include "IOInterface/tests/tTestTempFolder.h"
#include "Source/Database/tKVDDatabaseInterface.h"
#include "Source/Library/tComicDisplayBase.h"
#include "Source/Library/tPageNumberButton.h"
#include "Source/Library/tTitleData.h"
#include "Source/Spine/tKvdGlobals.h"
#include "UserInterface/Controls/tColumnListBox.h"
#include "UserInterface/Controls/tImageControl.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Controls/tLabelBase.h"
#include "UserInterface/Layout/tDirectLayout.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace TitleBrowserTest
{

// The same kind is used for the database lookup in BoundTitle and for the display's fDatabaseType,
// so the titles bound here are the ones the display searches.
constexpr tKVDDatabaseInterface::eDatabaseType kLibraryKind =
    tKVDDatabaseInterface::kDatabaseLibrary;

// The column values of one title, by column name.
using tFields = std::map<std::string, std::string>;

// A null title gives "<null>", so a missing title shows up in a list of names at its own place.
inline std::string NameOf(const tTitleData* title)
{
    return title != nullptr ? U(title->mGetData(tTitleData::Comic_Title)) : "<null>";
}

// The result has one name per title, in the same order, with null titles as "<null>".
inline std::vector<std::string> NamesOf(const std::vector<tTitleData*>& titles)
{
    std::vector<std::string> names;
    for (const tTitleData* title : titles)
        names.push_back(NameOf(title));
    return names;
}

// Returns an empty string both for null and for a control that is not a tLabel, so an empty label
// cannot be told apart from a control of another kind.
inline std::string LabelOf(const tUIControl* control)
{
    const auto* label = dynamic_cast<const tLabel*>(control);
    return label != nullptr ? U(label->mGetText()) : "";
}

// A home, documents and cache folder of the test's own, made on a memory file
// system where there is one, as the database tests have them.
class tTestHome
{
public:
    // By the time this body runs, fOnMemory has already set TMPDIR and fFolder has been built
    // under it; these variables all point into that folder.
    tTestHome()
    {
        fEnvironment.mSet("HOME", fFolder.mPathOf("home"));
        fEnvironment.mSet("XDG_DOCUMENTS_DIR", fFolder.mPathOf("Documents"));
        fEnvironment.mSet("XDG_CACHE_HOME", fFolder.mPathOf("cache"));
    }
    bool mIsValid() const { return fFolder.mIsValid(); }
    const tTestTempFolder& mFolder() const { return fFolder; }
    // The library database's file.
    std::string mLibraryFile() const
    {
        // The path is put together from the same Documents folder that the constructor exports;
        // nothing here checks that the file exists.
        return fFolder.mPathOf("Documents") + "/PageVale/LibraryInfo.0001001";
    }

private:
    // This exists only so that its constructor runs between fEnvironment and fFolder. access with
    // W_OK tests whether /dev/shm is writable, and when it is not, TMPDIR is left as it was.
    struct tOnMemory
    {
        explicit tOnMemory(tScopedEnvironment& environment)
        {
            if (::access("/dev/shm", W_OK) == 0)
                environment.mSet("TMPDIR", "/dev/shm");
        }
    };
    // The declaration order matters: members are built in this order, so moving fFolder above
    // fOnMemory would create the folder before TMPDIR is set.
    tScopedEnvironment fEnvironment;
    tOnMemory fOnMemory{fEnvironment};
    tTestTempFolder fFolder;
};

// A title bound to a new row of the library table with these columns; the
// caller owns it.
inline tTitleData* BoundTitle(const tFields& fields)
{
    // This is null when no library database has been made. The EXPECT only records a failure, so
    // the next line returns null to the caller.
    tKVDDatabaseInterface* database = gKvdGlobals.mGetDatabase(kLibraryKind);
    EXPECT_NE(database, nullptr);
    if (database == nullptr)
        return nullptr;
    std::vector<tString> columns, values;
    for (const auto& [column, value] : fields)
    {
        columns.push_back(T(column));
        values.push_back(T(value));
    }
    // With no fields at all, an empty Comic_Title is written so the insert still has one column
    // and still makes a row.
    if (columns.empty())
    {
        columns.push_back(T("Comic_Title"));
        values.push_back(T(""));
    }
    // The unique id is read right after the insert, so it is the id of this row.
    EXPECT_TRUE(database->mAddNewTableEntry(columns, values));
    auto* title = new tTitleData();
    // GENRE is the only field passed on to the title's binding; the rest of the fields are reached
    // through the database row by its id.
    const auto genre = fields.find("GENRE");
    title->mAddDatabaseID(kLibraryKind, database->mGetLastInsertedUniqueID(), tString(),
                          genre != fields.end() ? T(genre->second) : tString(), tString(),
                          tString(), false);
    // The caller owns the title; the pixel fixture keeps each one in a unique_ptr.
    return title;
}

// The browser with its pure slots filled plainly; three tabs, tab 0 current,
// searching the library database.
class tTestDisplay : public tComicDisplayBase
{
public:
    // There is no parent. Each tab gets an empty title list and page 0, so tabs = 3 gives three
    // empty lists and fTabPages {0, 0, 0}.
    explicit tTestDisplay(unsigned long tabs = 3) : tComicDisplayBase(nullptr)
    {
        fDatabaseType = kLibraryKind;
        fTitleLists.resize(tabs);
        fTabPages.assign(tabs, 0);
        fCurrentTab = 0;
    }

    using tComicDisplayBase::fCurrentTab;
    using tComicDisplayBase::fDatabaseType;
    using tComicDisplayBase::fRatingFilter;
    using tComicDisplayBase::fSavedPage;
    using tComicDisplayBase::fSearchTab;
    using tComicDisplayBase::fSelectedRows;
    using tComicDisplayBase::fTabButtons;
    using tComicDisplayBase::fTabPages;
    using tComicDisplayBase::fTileRowsPerPage;
    using tComicDisplayBase::fTilesPerRow;
    using tComicDisplayBase::fTitleLists;
    using tComicDisplayBase::mGetFirstShownIndexOfPage;
    using tComicDisplayBase::mSetCurrentPage;

    // Mouse events are ignored, so tests drive the browser through direct calls.
    void mHandleMouseEvent(void*, tUIMouseEventArgs*) override {}

    // Every call is recorded before the null check, including calls with a null box or title, so
    // tests can count calls even when nothing is filled in.
    void mUpdateTitleBox(tUIControl* box, tTitleData* title) override
    {
        fBoxCalls.emplace_back(box, title);
        if (box == nullptr || title == nullptr)
            return;
        // The issue follows the name, so "Night Shift" with issue 3 becomes "Night Shift #3", and
        // a title without an issue shows only its name.
        const std::string issue = U(title->mGetData(tTitleData::ISSUE_Num));
        if (auto* label = dynamic_cast<tLabelBase*>(box->mFindControlByName("TileName")))
            label->mSetText(T(NameOf(title) + (issue.empty() ? "" : " #" + issue)));
        // The information box's fields, where the layout has them.
        const std::pair<const char*, tString> fields[] = {
            {"Name", title->mGetData(tTitleData::Comic_Title)},
            {"IssueStr", issue.empty() ? tString() : kIssueStr},
            {"IssueNumber", title->mGetData(tTitleData::ISSUE_Num)},
            {"Writers", title->mGetData(tTitleData::WRITER)},
            {"Artists", title->mGetData(tTitleData::ARTIST)},
            {"ReleaseDate", title->mGetData(tTitleData::RELEASE_DATE)},
            {"Genres", title->mGetData(tTitleData::GENRE)},
            {"Description", title->mGetData(tTitleData::SOLICIT_TEXT)}};
        // Each field is looked up by control name and skipped where it is missing, so one method
        // serves both a tile (which has only TileName) and the information box.
        for (const auto& [name, text] : fields)
            if (auto* label = dynamic_cast<tLabelBase*>(box->mFindControlByName(name)))
                label->mSetText(text);
    }

    // The tile sizes stay at fTileWidth and fTileHeight as the test set them.
    bool mUpdateTileDimensions() override { return false; }

    // One tile per place of a page: a framed direct layout with the default
    // cover and the title's name under it.
    void mDrawTiles() override
    {
        // With no container nothing happens, and mUpdateTileLayout is not called, so fTileLayouts
        // does not grow.
        if (fTileContainer == nullptr)
            return;
        // Tiles are only added, never removed or resized, so changes to fTileWidth or fTileHeight
        // reach only tiles made afterwards.
        while (fTileContainer->mGetControlCount() < mGetTilesPerPage())
        {
            auto* tile = new tDirectLayout();
            tile->mSetSize(fTileWidth, fTileHeight);
            tile->mSetColor(tColor(28, 34, 48, 255));
            tile->mSetBorderColor(tColor(46, 56, 72, 255));
            tile->mSetBorderThickness(tUIThickness(1));
            auto* cover = new tImageControl();
            cover->mSetName(tString("TileCover"));
            cover->mSetImage(mGetDefaultCover(), false);
            cover->mSetStretchMode(kStretchModeFill);
            cover->mSetAutoSizeModes(kAutoSizeModeNone, kAutoSizeModeNone);
            cover->mSetLeft(10);
            cover->mSetTop(8);
            // The cover sits 10 px in from each side and 8 px from the top and leaves 40 px at the
            // bottom for the name. At 150 x 205 the cover is 130 x 165, and the label below it is
            // 138 x 20 at top 179.
            cover->mSetSize(fTileWidth - 20, fTileHeight - 40);
            tile->mAddControl(cover);
            auto* label = new tLabel();
            label->mSetName(tString("TileName"));
            label->mSetSkin(tString("DisplayBase_InfoDetail"));
            label->mSetLeft(6);
            label->mSetTop(long(fTileHeight) - 26);
            label->mSetSize(fTileWidth - 12, 20);
            tile->mAddControl(label);
            fTileContainer->mAddControl(tile);
        }
        mUpdateTileLayout();
    }

    // The tiles in rows below the breadcrumb trail.
    void mUpdateTileLayout() override
    {
        // The counter goes up before the null check, so it counts every call.
        ++fTileLayouts;
        if (fTileContainer == nullptr)
            return;
        for (unsigned long i = 0; i < fTileContainer->mGetControlCount(); ++i)
        {
            tUIControl* tile = fTileContainer->mGetControlAt(i);
            // The spacing is 16 px between tiles. With fTilesPerRow 5 and 150 x 205 tiles, tile 7
            // is in column 2 of row 1, so its left is 20 + 2 * 166 = 352 and its top is 44 + 221 =
            // 265.
            tile->mSetLeft(20 + long(i % fTilesPerRow) * long(fTileWidth + 16));
            tile->mSetTop(fTilesTop + long(i / fTilesPerRow) * long(fTileHeight + 16));
        }
    }

    void mUpdateListViewLayout() override
    {
        // The call is counted first and then handed to the base, so the base's list layout still
        // runs.
        ++fListLayouts;
        tComicDisplayBase::mUpdateListViewLayout();
    }

    // With no list box nothing is added, not even the title pointer.
    void mAddRowToColumnListBox(tTitleData* title) override
    {
        if (fColumnListBox == nullptr)
            return;
        auto* row = new tColumnListBoxRow();
        for (unsigned long column = 0; column < fColumnListBox->mGetColumnCount(); ++column)
            // As the library's rows: the issue centred, the rest at the left.
            row->mAddCell(mCreateLabelCell(column == 1 ? 0 : 1));
        // The row keeps the raw title pointer without owning it; mRows reads it back from here.
        row->fUserData = title;
        mSetRowData(row, title);
        fColumnListBox->mAddRow(row, false, false);
    }

    // Cells map by position to title, issue, publisher and rating. Cells past the fourth are left
    // blank, and cells that are not labels are skipped.
    void mSetRowData(tColumnListBoxRow* row, tTitleData* title) override
    {
        const tTitleData::eTitleAttribute columns[] = {tTitleData::Comic_Title,
                                                       tTitleData::ISSUE_Num, tTitleData::PUBLISHER,
                                                       tTitleData::Rating};
        for (unsigned long i = 0; i < row->mGetCellCount() && i < 4; ++i)
            if (auto* label = dynamic_cast<tLabel*>(row->mGetCellAt(i)))
                label->mSetText(title->mGetData(columns[i]));
    }

    // The row count and skin are recorded first, then the skin is set on every cell of every row.
    void mApplySkinToCellsInRows(std::vector<tColumnListBoxRow*>& rows,
                                 const tString& skin) override
    {
        fSkinCalls.emplace_back(rows.size(), U(skin));
        for (tColumnListBoxRow* row : rows)
            for (unsigned long i = 0; i < row->mGetCellCount(); ++i)
                row->mGetCellAt(i)->mSetSkin(skin);
    }

    // The titles of the visible tiles, in tile order.
    std::vector<std::string> mShownTiles() const
    {
        // Hidden tiles are skipped, but each name comes from the tile's own index, so the names
        // keep their tile order.
        std::vector<std::string> names;
        if (fTileContainer == nullptr)
            return names;
        for (unsigned long i = 0; i < fTileContainer->mGetControlCount(); ++i)
            if (fTileContainer->mGetControlAt(i)->mGetVisibility() == kVisibilityVisible)
                names.push_back(NameOf(mGetTitleDataAtTileIndex(i)));
        return names;
    }

    // The titles of the list's rows, in row order.
    std::vector<std::string> mRows() const
    {
        // An empty vector means there is no list box.
        std::vector<std::string> names;
        if (fColumnListBox == nullptr)
            return names;
        for (unsigned long i = 0; i < fColumnListBox->mGetRowCount(); ++i)
            names.push_back(
                NameOf(static_cast<const tTitleData*>(fColumnListBox->mGetRowAt(i)->fUserData)));
        return names;
    }

    // For each page button: "V" visible or "h" hidden, "*" after the current.
    std::string mPageButtons() const
    {
        // Controls that are not page-number buttons are skipped. For example, "V*VVh" means the
        // first button is visible and current, the next two are visible, and the fifth is hidden.
        std::string out;
        if (fPageButtonContainer == nullptr)
            return out;
        for (unsigned long i = 0; i < fPageButtonContainer->mGetControlCount(); ++i)
        {
            auto* button = dynamic_cast<tPageNumberButton*>(fPageButtonContainer->mGetControlAt(i));
            if (button == nullptr)
                continue;
            out += button->mGetVisibility() == kVisibilityVisible ? "V" : "h";
            if (button->mIsCurrentPage())
                out += "*";
        }
        return out;
    }

    // The tile size defaults to 120 x 170. A test may change it, and only before mDrawTiles does
    // it reach the tiles.
    unsigned long fTileWidth = 120;
    unsigned long fTileHeight = 170;
    // The first tile row starts at this y, below the breadcrumb trail.
    long fTilesTop = 44;
    int fTileLayouts = 0;
    int fListLayouts = 0;
    // The boxes and titles here are not owned by this list; they may be freed while their pointers
    // are still recorded.
    std::vector<std::pair<tUIControl*, tTitleData*>> fBoxCalls;
    std::vector<std::pair<std::size_t, std::string>> fSkinCalls;
};

} // namespace TitleBrowserTest
