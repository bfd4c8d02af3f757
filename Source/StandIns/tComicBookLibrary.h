#pragma once

#include "StringsAndText/tString.h"

// Stand-in for the comic library: it knows its root folder and which files it
// could read, and loads or imports nothing.
class tComicBookLibrary
{
public:
    // The root is the contents folder joined with "Comics".
    explicit tComicBookLibrary(const tString& contentsFolder);
    virtual ~tComicBookLibrary();

    void mLoadLibrary() {}
    void mVerifyLocalCopies() {}
    void mLoadSupportedFiles() {}
    // Dropped paths (a std::vector<tString>*) would be imported, and the new
    // files written to the library table.
    void mImportFoldersAndFiles(void*) {}
    void mExportSupportedFilesData() {}

    const tString& mGetRootFolder() const { return fRootFolder; }

    // Not a folder, and one of the extensions the reader opens.
    static bool mIsFileSupported(const tString& path);

private:
    tString fRootFolder;
};
