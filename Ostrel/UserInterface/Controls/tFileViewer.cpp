/*
 * Builds a folder browser control and keeps its listing in step with a current folder. The
 * constructor builds an up button and a read-only path field above a three-column list, then
 * registers for frame updates. Changing the folder only sets fRefresh. The next mOnUpdate rebuilds
 * the rows through mAddEntry, applies the ';'-separated extension filter, sorts once and raises
 * the change event. The three column sort functions all end in mSortFiles, which puts folders
 * first using fFolderNames, the set filled during that same refresh. Skin-image properties are
 * routed to the matching child controls in mOnPropertyChanged.
 */
#include "UserInterface/Controls/tFileViewer.h"

#include "Files/FileSystem.h"
#include "Files/tFSFileObject.h"
#include "Graphics/tUIStretchyBitmapDesc.h"
#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Controls/tEditText.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Core/tObjectMetaData.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIProperty.h"
#include "UserInterface/Layout/tDockLayout.h"
#include "UserInterface/Layout/tStackLayout.h"

namespace
{

// Each name is a function-local static, built on its first call, so no tString is constructed
// during static initialisation.
#define VIEWER_PROPERTY_NAME(function, text)                                                       \
    const tString& function()                                                                      \
    {                                                                                              \
        static const tString name(text);                                                           \
        return name;                                                                               \
    }

VIEWER_PROPERTY_NAME(kDirectoryIconSource, "DirectoryIconSource")
VIEWER_PROPERTY_NAME(kFileIconSource, "FileIconSource")
VIEWER_PROPERTY_NAME(kHeaderButtonBackgroundSource, "HeaderButtonBackgroundSource")
VIEWER_PROPERTY_NAME(kHeaderButtonStretchyDesc, "HeaderButtonStretchyDesc")
VIEWER_PROPERTY_NAME(kLeftHeaderBackgroundSource, "LeftHeaderBackgroundSource")
VIEWER_PROPERTY_NAME(kLeftHeaderStretchyDesc, "LeftHeaderStretchyDesc")
VIEWER_PROPERTY_NAME(kListBoxCornerImageSource, "ListBoxCornerImageSource")
VIEWER_PROPERTY_NAME(kUpButtonBackgroundSource, "UpButtonBackgroundSource")
VIEWER_PROPERTY_NAME(kExtensionFilter, "ExtensionFilter")
VIEWER_PROPERTY_NAME(kAscendingSortImageSource, "AscendingSortImageSource")
VIEWER_PROPERTY_NAME(kDescendingSortImageSource, "DescendingSortImageSource")

#undef VIEWER_PROPERTY_NAME

// Size keys are compared as text: padded to the digits of the largest 64-bit
// size read back with its separators counted as digits.
constexpr long kSizeKeyDigits = 20;

// A property matches only when its name compares equal to the given text.
bool Is(const tUIProperty* property, const tString& name)
{
    return tString::mStrCmp(property->mGetName(), name, -1) == 0;
}

// Gives the std::string form used as the fFolderNames key; a null UTF-8 pointer becomes an empty
// key.
std::string Key(const tString& name)
{
    const unsigned char* text = name.mUTF8Str();
    return text != nullptr ? reinterpret_cast<const char*>(text) : std::string();
}

// Builds a right-aligned, parent-filling label with 5 units of right padding, used for the size
// and type cells.
tLabel* CellLabel(const tString& text)
{
    auto* label = new tLabel();
    label->mSetWidthAutoSizeMode(kAutoSizeModeFillParent);
    label->mSetHorizontalTextAlignment(kHorzTextAlignmentRight);
    label->mSetPadding(tUIThickness(0, 0, 5, 0));
    label->mSetText(text);
    return label;
}

// Returns empty text when the cell is not a label, so the sort functions can take any cell.
tString LabelText(const tUIControl* cell)
{
    const auto* label = dynamic_cast<const tLabel*>(cell);
    return label != nullptr ? label->mGetText() : tString();
}

// Folders ("--") map to -1, and every file's size is parsed from its label text. Padding every key
// to one width lets text order follow numeric order, where unpadded "9" would sort after "10".
tString SizeKey(const tUIControl* cell)
{
    const tString text = LabelText(cell);
    // A folder compares equal to kDirectorySizeText and takes the value -1.
    const long long value =
        tString::mStrCmp(text, tFileViewer::kDirectorySizeText, -1) == 0 ? -1 : text.mGetInt64s();
    tString key;
    key.mAppendInt64s(value, kSizeKeyDigits);
    return key;
}

} // namespace

// Shown in the Size column for folders, and matched again by SizeKey when sorting.
tString tFileViewer::kDirectorySizeText("--");

tFileViewer::tFileViewer()
{
    fPathField = new tEditText();
    fPathField->mSetWidthAutoSizeMode(kAutoSizeModeFillParent);
    fPathField->mSetHeight(22);
    // Disabled, so the field only displays the folder; mOnUpdate writes its text.
    fPathField->mSetEnabled(false);
    fPathField->mSetVerticalAlignment(kVertAlignmentMiddle);

    fUpButton = new tButton();
    fUpButton->mSetAutoSizeModes(kAutoSizeModeFitContent, kAutoSizeModeFitContent);
    fUpButton->mSetBackground(tString(), nullptr);
    // mHandleUpClicked forwards to the static mOnUpButtonClicked with this viewer.
    fUpButton->fClickEvent.mAddHandler<tFileViewer>(this, &tFileViewer::mHandleUpClicked);
    fUpButton->mSetMargin(tUIThickness(0, 0, 20, 0));
    fUpButton->mSetVerticalAlignment(kVertAlignmentMiddle);

    auto* topBar = new tDockLayout();
    topBar->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFitChildren);
    topBar->mSetMargin(tUIThickness(0, 0, 0, 15));
    tDockLayout::mSetDock(fUpButton, kDockLeft);
    tDockLayout::mSetDock(fPathField, kDockRight);
    topBar->mAddControl(fUpButton);
    topBar->mAddControl(fPathField);

    fList = new tColumnListBox();
    fList->mSetWidthAutoSizeMode(kAutoSizeModeFillParent);
    fList->mSetHeight(300);
    // Titles and compare functions pair by index, so column i sorts with compares[i]. Passing this
    // as user data is what the static sort functions cast back to a viewer.
    const char* titles[] = {"File Name", "Size", "Type"};
    const tColumnCompareFunction compares[] = {&mNameSortFunction, &mSizeSortFunction,
                                               &mLabelSortFunction};
    for (int i = 0; i < 3; ++i)
    {
        auto* button = new tButton();
        button->mSetHeightAutoSizeMode(kAutoSizeModeFillParent);
        auto* label = new tLabel();
        label->mSetMargin(tUIThickness(5));
        label->mSetText(tString(titles[i]));
        button->mSetContent(label);
        fList->mAddColumn(button, compares[i], this);
    }

    fOuterStack = new tStackLayout();
    fOuterStack->mSetOrientation(kOrientationVertical);
    fOuterStack->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFitChildren);
    fOuterStack->mAddControl(topBar);
    fOuterStack->mAddControl(fList);

    mSetHeightAutoSizeMode(kAutoSizeModeFitChildren);
    mAddControl(fOuterStack);
    // Registering here, with fRefresh starting true, makes the first frame list the folder; the
    // destructor unregisters.
    tUIManager::mRegisterControlForUpdates(this);
}

tFileViewer::~tFileViewer()
{
    tUIManager::mUnregisterControlFromUpdates(this);
}

tUIMetaData* tFileViewer::mStaticGetMetaData()
{
    return tObjectMetaData<tFileViewer>::mGetInstance();
}

tUIMetaData* tFileViewer::mGetMetaData() const
{
    return mStaticGetMetaData();
}

// Image sources notify the owner and affect rendering and layout. The extension filter has no
// flags and is read only in mOnUpdate, so a new filter shows at the next refresh. The icon sources
// are read when rows are built.
void tFileViewer::mDeclareMetaData(tUIMetaData& table)
{
    constexpr uint32_t kLayout =
        kPropertyNotifyOwner | kPropertyAffectsRendering | kPropertyAffectsLayout;
    for (const tString* name :
         {&kDirectoryIconSource(), &kFileIconSource(), &kHeaderButtonBackgroundSource()})
        table.mDeclareProperty<tString>(*name, kLayout, tString());
    table.mDeclareProperty<tUIStretchyBitmapDesc>(kHeaderButtonStretchyDesc(), kLayout,
                                                  tUIStretchyBitmapDesc{});
    table.mDeclareProperty<tString>(kLeftHeaderBackgroundSource(), kLayout, tString());
    table.mDeclareProperty<tUIStretchyBitmapDesc>(kLeftHeaderStretchyDesc(), kLayout,
                                                  tUIStretchyBitmapDesc{});
    table.mDeclareProperty<tString>(kListBoxCornerImageSource(), kLayout, tString());
    table.mDeclareProperty<tString>(kUpButtonBackgroundSource(), kLayout, tString());
    table.mDeclareProperty<tString>(kExtensionFilter(), 0, tString());
    table.mDeclareProperty<tString>(kAscendingSortImageSource(), kPropertyNotifyOwner, tString());
    table.mDeclareProperty<tString>(kDescendingSortImageSource(), kPropertyNotifyOwner, tString());
}

void tFileViewer::mGetTagNameImpl(tString& out) const
{
    out = tString(kTagName);
}

tString tFileViewer::mReadText(const tString& name) const
{
    tString value;
    mGetMetaData()->mGetPropertyValue<tString>(this, name, value);
    return value;
}

// With leftOnly only the first column button is set (none when the list has no columns); otherwise
// every one is. With three columns, leftOnly gives count 1. Without stretchy, a null descriptor is
// passed.
void tFileViewer::mLoadHeaderBackgrounds(bool leftOnly, bool stretchy)
{
    const unsigned long count =
        leftOnly ? std::min(1ul, fList->mGetColumnCount()) : fList->mGetColumnCount();
    const tString path =
        mReadText(leftOnly ? kLeftHeaderBackgroundSource() : kHeaderButtonBackgroundSource());
    tUIStretchyBitmapDesc desc{};
    if (stretchy)
        mGetMetaData()->mGetPropertyValue<tUIStretchyBitmapDesc>(
            this, leftOnly ? kLeftHeaderStretchyDesc() : kHeaderButtonStretchyDesc(), desc);
    for (unsigned long i = 0; i < count; ++i)
        fList->mGetColumnButtonAt(i)->mSetBackground(path, stretchy ? &desc : nullptr);
}

// The base class handles the change first. The fList check covers calls made before the
// constructor has built the list.
void tFileViewer::mOnPropertyChanged(const tUIProperty* property)
{
    tDirectLayout::mOnPropertyChanged(property);
    if (property == nullptr || fList == nullptr)
        return;
    if (Is(property, kHeaderButtonBackgroundSource()))
        mLoadHeaderBackgrounds(false, false);
    else if (Is(property, kHeaderButtonStretchyDesc()))
        mLoadHeaderBackgrounds(false, true);
    else if (Is(property, kLeftHeaderBackgroundSource()))
        mLoadHeaderBackgrounds(true, false);
    else if (Is(property, kLeftHeaderStretchyDesc()))
        mLoadHeaderBackgrounds(true, true);
    else if (Is(property, kListBoxCornerImageSource()))
        fList->mSetCornerImage(mReadText(kListBoxCornerImageSource()));
    else if (Is(property, kUpButtonBackgroundSource()))
        fUpButton->mSetBackground(mReadText(kUpButtonBackgroundSource()), nullptr);
    else if (Is(property, kAscendingSortImageSource()))
        fList->mSetAscendingOrderImage(mReadText(kAscendingSortImageSource()));
    else if (Is(property, kDescendingSortImageSource()))
        fList->mSetDescendingOrderImage(mReadText(kDescendingSortImageSource()));
}

// Folder and options

void tFileViewer::mSetCurrentDirectory(tString path)
{
    // The listing is not rebuilt here; the next mOnUpdate does it.
    fCurrentDirectory = path;
    fRefresh = true;
}

void tFileViewer::mGoUpOneDirectory()
{
    tString parent;
    // If the parent path cannot be found, the folder stays as it is.
    if (FS_GetParentPath(fCurrentDirectory, parent) == kFSNoErr)
        mSetCurrentDirectory(parent);
}

void tFileViewer::mOnUpButtonClicked(void* viewer, tUINotifyEventArgs*)
{
    if (viewer != nullptr)
        static_cast<tFileViewer*>(viewer)->mGoUpOneDirectory();
}

void tFileViewer::mHandleUpClicked(void*, tUINotifyEventArgs* args)
{
    mOnUpButtonClicked(this, args);
}

void tFileViewer::mSetExtensionFilter(tString filter)
{
    mGetMetaData()->mSetPropertyValue<tString>(this, kExtensionFilter(), filter);
}

tString tFileViewer::mGetExtensionFilter() const
{
    return mReadText(kExtensionFilter());
}

void tFileViewer::mSetHideFolders(bool hide)
{
    // Hiding folders also collapses the up button. The listing itself changes only at the next
    // refresh.
    fHideFolders = hide;
    fUpButton->mSetVisibility(hide ? kVisibilityCollapsed : kVisibilityVisible);
}

void tFileViewer::mSetMultipleSelectionsEnabled(bool on)
{
    fList->mSetMultipleSelectionsEnabled(on);
}

tString tFileViewer::mGetLeftHeaderBackgroundSource() const
{
    return mReadText(kLeftHeaderBackgroundSource());
}

tString tFileViewer::mGetHeaderButtonBackgroundSource() const
{
    return mReadText(kHeaderButtonBackgroundSource());
}

tString tFileViewer::mGetFileIconSource() const
{
    return mReadText(kFileIconSource());
}

tString tFileViewer::mGetDirectoryIconSource() const
{
    return mReadText(kDirectoryIconSource());
}

// The selected entry

bool tFileViewer::mHasFileSelected() const
{
    return fList->mGetCurrentRow() != nullptr;
}

// Cell 0 is the name stack, with the icon as child 0 and the name label as child 1. Anything with
// fewer than two children gives empty text.
tString tFileViewer::mGetRowName(const tColumnListBoxRow* row)
{
    if (row == nullptr || row->mGetCellCount() == 0)
        return tString();
    const tUIControl* cell = row->mGetCellAt(0);
    return cell->mGetControlCount() > 1 ? LabelText(cell->mGetControlAt(1)) : tString();
}

tString tFileViewer::mGetLocalNameOfSelectedFile() const
{
    return mGetRowName(fList->mGetCurrentRow());
}

tString tFileViewer::mGetFullPathToSelectedFile() const
{
    const tString name = mGetLocalNameOfSelectedFile();
    // Without a selection this returns empty, not the folder itself.
    if (name.mIsEmpty())
        return tString();
    tString full;
    FS_JoinPaths(fCurrentDirectory, name, full);
    return full;
}

bool tFileViewer::mIsSelectedFileDirectory() const
{
    return mIsDirectory(mGetFullPathToSelectedFile());
}

bool tFileViewer::mIsDirectory(const tString& path)
{
    // An empty path is never a directory and is not passed to the file system.
    return !path.mIsEmpty() && FS_IsAFile(path) == kFSIsAFolder;
}

// The listing

void tFileViewer::mRaiseChange()
{
    // The event carries no key modifiers.
    tUINotifyEventArgs args(this, static_cast<eKeyModifiers>(0));
    fChangeEvent.mInvoke(this, &args);
}

void tFileViewer::mOnUpdate(double now)
{
    // The base update runs on every frame; the rebuild runs only when a refresh is pending.
    tDirectLayout::mOnUpdate(now);
    if (!fRefresh)
        return;
    // Only the displayed text drops one leading '/': "/a/b" shows as "a/b", and the stored folder
    // keeps its slash.
    tString shown = fCurrentDirectory;
    if (!shown.mIsEmpty() && shown[0] == '/')
        shown = shown.mSubStr(1);
    fPathField->mSetText(shown);
    fList->mClearRows();
    // fFolderNames is cleared with the rows so that sorting sees only the new listing.
    fFolderNames.clear();
    // The root keeps its one "/".
    if (fCurrentDirectory.mStrLen() > 1 &&
        fCurrentDirectory[fCurrentDirectory.mStrLen() - 1] == '/')
        fCurrentDirectory = fCurrentDirectory.mSubStr(0, fCurrentDirectory.mStrLen() - 1);
    // With no folder set, names stays empty and the list ends up empty.
    std::vector<tString> names;
    if (!fCurrentDirectory.mIsEmpty())
        FS_GetFiles(fCurrentDirectory, {}, {}, "t", names);

    // The filter is split on ';' into lower-cased pieces. An empty piece is kept only when a ';'
    // follows it, so an empty filter gives no pieces, and then every file is listed.
    std::vector<tString> filter;
    tString rest = mGetExtensionFilter();
    while (true)
    {
        tString piece, next;
        const bool more = rest.mFindPosition(';') >= 0;
        rest.mSplit(';', piece, next, false);
        if (more || !piece.mIsEmpty())
            filter.push_back(piece.mAllAsciiLower());
        if (!more)
            break;
        rest = next;
    }
    for (const tString& name : names)
        mAddEntry(name, filter);
    // One sort after the last entry rather than one per entry.
    fList->mSortByColumn(fList->mGetCurrentSortingColumn(), fList->mIsAscendingSort());
    // Raised for every rebuilt listing, even an empty one.
    mRaiseChange();
    fRefresh = false;
}

bool tFileViewer::mIsListedFolder(const tString& name) const
{
    return fFolderNames.count(Key(name)) != 0;
}

void tFileViewer::mAddEntry(const tString& name, const std::vector<tString>& extensions)
{
    tString full;
    FS_JoinPaths(fCurrentDirectory, name, full);
    // The folder test uses the joined full path, not the bare name.
    const bool folder = mIsDirectory(full);
    // The entry's own extension: a folder's dots say nothing about its files.
    tString extension;
    FS_GetExtension(name, extension);
    // Hidden folders are skipped before any filtering; the extension filter applies to files only.
    if (folder && fHideFolders)
        return;
    if (!folder && !extensions.empty())
    {
        tString lower = extension;
        lower.mAllAsciiLower();
        bool wanted = false;
        for (const tString& piece : extensions)
            if (tString::mStrCmp(piece, lower, -1) == 0 && piece.mStrLen() == lower.mStrLen())
                wanted = true;
        if (!wanted)
            return;
    }
    // Recorded before the row is added, so mIsListedFolder already knows this entry when the list
    // sorts.
    if (folder)
        fFolderNames.insert(Key(name));

    auto* row = new tColumnListBoxRow();
    auto* nameCell = new tStackLayout();
    nameCell->mSetOrientation(kOrientationHorizontal);
    nameCell->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFillParent);
    auto* icon = new tDirectLayout();
    icon->mSetAutoSizeModes(kAutoSizeModeFitContent, kAutoSizeModeFitContent);
    icon->mSetMargin(tUIThickness(5, 0, 5, 0));
    icon->mSetVerticalAlignment(kVertAlignmentMiddle);
    const tString iconPath = folder ? mGetDirectoryIconSource() : mGetFileIconSource();
    if (!iconPath.mIsEmpty())
        icon->mSetBackground(iconPath, nullptr);
    auto* nameLabel = new tLabel();
    nameLabel->mSetVerticalAlignment(kVertAlignmentMiddle);
    nameLabel->mSetText(name);
    nameCell->mAddControl(icon);
    // The icon must stay the first child and the label the second, because mGetRowName reads child
    // 1.
    nameCell->mAddControl(nameLabel);
    row->mAddCell(nameCell);

    tString size = kDirectorySizeText;
    if (!folder)
    {
        // Each file is opened through tFSFileObject to read its size, which is written in digit
        // groups separated by ','.
        tFSFileObject file(full);
        size = tString();
        size.mAppendInt64s(file.mGetSize(), 1, tString(","));
    }
    row->mAddCell(CellLabel(size));
    // The Type column shows "Directory" for folders and the bare extension for files.
    row->mAddCell(CellLabel(folder ? tString("Directory") : extension));
    row->fMouseLeftButtonUpEvent.mAddHandler<tFileViewer>(this, &tFileViewer::mHandleRowClicked);
    fList->mAddRow(row, false, true);
}

// Acts on the list's current row, not on the clicked row argument. A folder opens on the next
// frame's refresh; a file raises the change event.
void tFileViewer::mOnRowClicked(void* viewer, tUIMouseEventArgs*)
{
    auto* self = static_cast<tFileViewer*>(viewer);
    if (self == nullptr)
        return;
    if (self->mIsSelectedFileDirectory())
    {
        tString next;
        FS_JoinPaths(self->fCurrentDirectory, self->mGetLocalNameOfSelectedFile(), next);
        self->mSetCurrentDirectory(next);
    }
    else
        self->mRaiseChange();
}

void tFileViewer::mHandleRowClicked(void*, tUIMouseEventArgs* args)
{
    mOnRowClicked(this, args);
}

// Order

bool tFileViewer::mSortFiles(const tString& nameA, const tString& nameB, const tString& keyA,
                             const tString& keyB)
{
    // Folder status comes from the last refresh's fFolderNames, so no file-system call is made
    // while sorting. A folder "b" against a file "a" gives true; two files or two folders fall
    // through to the key comparison.
    const bool folderA = mIsListedFolder(nameA);
    const bool folderB = mIsListedFolder(nameB);
    if (folderA != folderB)
        return folderA;
    return tString::mStrCmp(keyA, keyB, -1) < 0;
}

bool tFileViewer::mNameSortFunction(tColumnListBoxRow* rowA, tUIControl*, tColumnListBoxRow* rowB,
                                    tUIControl*, unsigned long, void* userData)
{
    auto* viewer = static_cast<tFileViewer*>(userData);
    if (viewer == nullptr)
        return false;
    const tString a = mGetRowName(rowA), b = mGetRowName(rowB);
    // The name column uses the names themselves as keys.
    return viewer->mSortFiles(a, b, a, b);
}

bool tFileViewer::mSizeSortFunction(tColumnListBoxRow* rowA, tUIControl* cellA,
                                    tColumnListBoxRow* rowB, tUIControl* cellB, unsigned long,
                                    void* userData)
{
    auto* viewer = static_cast<tFileViewer*>(userData);
    if (viewer == nullptr)
        return false;
    // Size keys are the padded numbers from SizeKey, so files order by size and folders share the
    // key -1.
    return viewer->mSortFiles(mGetRowName(rowA), mGetRowName(rowB), SizeKey(cellA), SizeKey(cellB));
}

bool tFileViewer::mLabelSortFunction(tColumnListBoxRow* rowA, tUIControl* cellA,
                                     tColumnListBoxRow* rowB, tUIControl* cellB, unsigned long,
                                     void* userData)
{
    auto* viewer = static_cast<tFileViewer*>(userData);
    if (viewer == nullptr)
        return false;
    // The type column compares the raw label texts.
    return viewer->mSortFiles(mGetRowName(rowA), mGetRowName(rowB), LabelText(cellA),
                              LabelText(cellB));
}

// Widths

void tFileViewer::mOnSizeChanged(tUINotifyEventArgs*)
{
    // The available width is split evenly across the columns, and the last button takes the
    // remainder. For example, 301 units over 3 columns gives each column 100, and the last button
    // is widened to 101.
    const unsigned long count = fList->mGetColumnCount();
    if (count == 0)
        return;
    // The header buttons' container already ends at the corner image.
    const long available = fList->mGetColumnButtonContainer()->mGetActualWidth(true);
    // A zero or negative width leaves the columns as they are.
    if (available <= 0)
        return;
    const long share = available / long(count);
    for (unsigned long i = 0; i < count; ++i)
        fList->mSetColumnWidth(i, share);
    fList->mGetColumnButtonAt(count - 1)->mSetWidth(
        static_cast<unsigned long>(share + available % long(count)));
}
