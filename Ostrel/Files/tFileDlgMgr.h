#pragma once

#include "StringsAndText/tString.h"

#include <vector>

class tFSFileSystemObject;

// The platform's file dialogs: one or several files to open, a folder, a file to
// save. Called from worker threads (the dialog is modal for the caller only).
// A manager is made by mGetNewFileDlgMgr (defined by the platform shell), used
// once and deleted by the caller. Message, filter ("*.cbz;*.cbr") and folder
// may each be null; a null filter allows every file.
class tFileDlgMgr
{
public:
    static tFileDlgMgr* mGetNewFileDlgMgr(void* window);

    virtual ~tFileDlgMgr() = default;
    // The chosen file opened for reading; null when cancelled.
    virtual tFSFileSystemObject* mGetFileForRead(const tString* message, const tString* filter,
                                                 const tString* folder) = 0;
    // The chosen file opened for writing, asking again while it cannot be
    // written; null when cancelled.
    virtual tFSFileSystemObject* mGetFileForWrite(const tString* message, const tString* filter,
                                                  const tString* folder) = 0;
    // Appends the chosen neutral paths; true when the user confirmed.
    virtual bool mGetFilePathsForRead(std::vector<tString>& paths, bool several,
                                      const tString* message, const tString* filter,
                                      const tString* folder) = 0;
    // path = the chosen folder; unchanged when cancelled.
    virtual void mGetFolderPathForRead(tString& path, const tString* message,
                                       const tString* folder) = 0;
    virtual bool mGetFilePathForWrite(tString& path, const tString* message, const tString* filter,
                                      const tString* folder) = 0;
};
