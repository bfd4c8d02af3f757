#pragma once

#include "UserInterface/Controls/tColumnListBox.h"
#include "UserInterface/Core/tUIMulticastEventHandler.h"
#include "UserInterface/Core/tUINotifyEventArgs.h"
#include "UserInterface/Layout/tDirectLayout.h"

#include <string>
#include <unordered_set>
#include <vector>

class tButton;
class tEditText;
class tStackLayout;

// A small folder browser: an up button and the folder's path above a column
// list of the folder's entries (name, size, type). A click on a folder opens
// it; a click on a file, and every new listing, raises the change event. The
// listing is rebuilt on the frame after the folder changes.
class tFileViewer : public tDirectLayout
{
public:
    using tMetaDataParent = tDirectLayout;
    static constexpr const char* kClassName = "tFileViewer";
    static constexpr const char* kTagName = "FileViewer";
    // The size text of a folder.
    static tString kDirectorySizeText;

    tFileViewer();
    ~tFileViewer() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    static void mDeclareMetaData(tUIMetaData& table);
    void mGetTagNameImpl(tString& out) const override;
    void mOnPropertyChanged(const tUIProperty* property) override;
    void mOnUpdate(double now) override;
    void mOnSizeChanged(tUINotifyEventArgs* args) override;

    void mSetCurrentDirectory(tString path);
    tString mGetCurrentDirectory() const { return fCurrentDirectory; }
    void mUpdateViewFromCurrentDirectory() { fRefresh = true; }
    bool mIsRefreshPending() const { return fRefresh; }
    void mGoUpOneDirectory();
    static void mOnUpButtonClicked(void* viewer, tUINotifyEventArgs* args);
    void mSetExtensionFilter(tString filter);
    tString mGetExtensionFilter() const;
    void mSetHideFolders(bool hide);
    bool mGetHideFolders() const { return fHideFolders; }
    void mSetMultipleSelectionsEnabled(bool on);

    bool mHasFileSelected() const;
    tString mGetLocalNameOfSelectedFile() const;
    tString mGetFullPathToSelectedFile() const;
    bool mIsSelectedFileDirectory() const;
    static bool mIsDirectory(const tString& path);

    tString mGetLeftHeaderBackgroundSource() const;
    tString mGetHeaderButtonBackgroundSource() const;
    tString mGetFileIconSource() const;
    tString mGetDirectoryIconSource() const;

    void mAddEntry(const tString& name, const std::vector<tString>& extensions);
    // Folders before files, then by the keys (case-sensitive text order).
    bool mSortFiles(const tString& nameA, const tString& nameB, const tString& keyA,
                    const tString& keyB);
    static void mOnRowClicked(void* viewer, tUIMouseEventArgs* args);
    static bool mNameSortFunction(tColumnListBoxRow* rowA, tUIControl* cellA,
                                  tColumnListBoxRow* rowB, tUIControl* cellB, unsigned long column,
                                  void* userData);
    static bool mSizeSortFunction(tColumnListBoxRow* rowA, tUIControl* cellA,
                                  tColumnListBoxRow* rowB, tUIControl* cellB, unsigned long column,
                                  void* userData);
    static bool mLabelSortFunction(tColumnListBoxRow* rowA, tUIControl* cellA,
                                   tColumnListBoxRow* rowB, tUIControl* cellB, unsigned long column,
                                   void* userData);
    // The text of a row's name label; empty for anything else.
    static tString mGetRowName(const tColumnListBoxRow* row);

    tColumnListBox* mGetList() const { return fList; }
    tButton* mGetUpButton() const { return fUpButton; }
    tEditText* mGetPathField() const { return fPathField; }

    tUIMulticastEventHandler<tUINotifyEventArgs> fChangeEvent;

private:
    void mRaiseChange();
    tString mReadText(const tString& name) const;
    void mLoadHeaderBackgrounds(bool leftOnly, bool stretchy);
    // Whether a listed name is a folder, as read at the refresh.
    bool mIsListedFolder(const tString& name) const;

    tStackLayout* fOuterStack = nullptr; // a child
    tColumnListBox* fList = nullptr;     // a child
    tButton* fUpButton = nullptr;        // a child
    tEditText* fPathField = nullptr;     // a child
    tString fCurrentDirectory;
    // A new viewer lists on its first frame.
    bool fRefresh = true;
    bool fHideFolders = false;
    void mHandleUpClicked(void* sender, tUINotifyEventArgs* args);
    void mHandleRowClicked(void* sender, tUIMouseEventArgs* args);

    // Names of the listed folders: each entry's kind is looked up once per
    // refresh.
    std::unordered_set<std::string> fFolderNames;
};
