#pragma once

#include "StringsAndText/tString.h"

#include <vector>

class tTitleData;

// Stand-in for the comic library: it knows its root folder and which files it
// could read, and loads or imports nothing, so its title list stays empty
// unless titles are handed to it.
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
    void mExportSupportedFilesData() {}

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
};
