#pragma once

#include "StringsAndText/tString.h"

#include <mutex>
#include <vector>

class tTitleData;

// Stand-in for the comic library: it knows its root folder and which files it
// could read, and loads or imports nothing, so its title list stays empty
// unless titles are handed to it; it keeps the folders it is asked to import,
// under its own lock (imports run on worker threads).
class tComicBookLibrary
{
public:
    // The root is the contents folder joined with "Comics".
    explicit tComicBookLibrary(const tString& contentsFolder);
    virtual ~tComicBookLibrary();
    tComicBookLibrary(const tComicBookLibrary&) = delete;
    tComicBookLibrary& operator=(const tComicBookLibrary&) = delete;

    void mLoadLibrary() {}
    void mVerifyLocalCopies() {}
    void mLoadSupportedFiles() {}
    // Dropped paths (a std::vector<tString>*) would be imported, and the new
    // files written to the library table.
    void mImportFoldersAndFiles(void*) {}
    void mImportFolder(const tString& path);
    void mExportSupportedFilesData();

    // The folders asked for, in order, and how often the imported files were
    // written to the library table.
    std::vector<tString> mGetImportedFolders() const;
    int mGetExportCount() const;

    const tString& mGetRootFolder() const { return fRootFolder; }

    // The titles in order; the library owns them.
    const std::vector<tTitleData*>& mGetTitles() const { return fTitles; }
    void mAddTitle(tTitleData* title);
    // The local path of a present title; empty for a missing one or none.
    void mGetPathToLocalComicBook(const tTitleData* title, tString& out) const;

    // Not a folder, and one of the extensions the reader opens.
    static bool mIsFileSupported(const tString& path);

private:
    tString fRootFolder;
    std::vector<tTitleData*> fTitles;
    mutable std::mutex fLock;
    std::vector<tString> fImportedFolders;
    int fExportCount = 0;
};
