#pragma once

#include "Files/tFileDlgMgr.h"

#include <string>

// File dialogs through the desktop's dialog program, zenity (or kdialog where
// only that is installed), run as a child process without a shell; the chosen
// paths are read from its output. While a dialog is up the application object
// converts no input into engine events. Without either program the user is told
// by an alert and no file is chosen.
class tLinuxFileDlgMgr : public tFileDlgMgr
{
public:
    enum eKind
    {
        kOpenOne = 0,
        kOpenSeveral = 1,
        kChooseFolder = 2,
        kSave = 3,
    };

    tFSFileSystemObject* mGetFileForRead(const tString* message, const tString* filter,
                                         const tString* folder) override;
    tFSFileSystemObject* mGetFileForWrite(const tString* message, const tString* filter,
                                          const tString* folder) override;
    bool mGetFilePathsForRead(std::vector<tString>& paths, bool several, const tString* message,
                              const tString* filter, const tString* folder) override;
    void mGetFolderPathForRead(tString& path, const tString* message,
                               const tString* folder) override;
    bool mGetFilePathForWrite(tString& path, const tString* message, const tString* filter,
                              const tString* folder) override;

    // kind 0 to 2: result is a std::vector<tString>; kind 3: a tString.
    bool mCreateFileDialog(int kind, const tString* message, const tString* filter,
                           const tString* folder, void* result);

    // "*.cbz;*.cbr" gives cbz and cbr.
    static std::vector<std::string> mExtensionsFromFilter(const std::string& filter);

    // Ends the dialog programs still open (any thread): each was started in a
    // process group of its own, which gets SIGTERM, and SIGKILL from a call
    // made more than two seconds after the first. Their dialogs return as
    // cancelled. The number of programs still running when called.
    static int mEndRunningDialogs();
};
