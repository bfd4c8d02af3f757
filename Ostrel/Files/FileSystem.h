#pragma once

// The portable file-system functions (FS_): path rules, the folders of the user,
// the system and the application, and thin wrappers over file-system objects.
//
// Paths are neutral ('/'-separated). The native form the platform takes is the
// same text on this platform, so converting either way is a copy. Nothing here
// resolves ".", ".." or links except the leading components FS_JoinPaths handles.
// Functions return the result codes of eFSerr as integers; callers test for 0.

#include "StringsAndText/tString.h"

#include <string>
#include <vector>

class tFSFileSystemObject;

enum eFSerr : int
{
    kFSNoErr = 0,
    kFSNotFound = 1,        // nothing at the path
    kFSAlreadyExists = 2,   // something already at the path
    kFSNoAccess = 3,        // locked, or not readable or writable as asked
    kFSBadName = 4,         // bad name; no such folder to list, no parent, no extension
    kFSBadRelativePath = 5, // absolute, or climbing above the base
    kFSBusy = 6,            // busy; also a folder that is not empty
    kFSIsAFolder = 7,       // a folder where a file is meant
    kFSAlreadyOpen = 8,
    kFSNotOpen = 9,         // not open, or a read of less than one byte
    kFSOpenForWriting = 11, // open for writing elsewhere
    kFSEndOfFile = 12,      // a read delivered fewer bytes than asked
    kFSDiskFull = 13,
    kFSNotForFolders = 14,
    kFSBadArgument = 15, // bad mode, contradicting options, negative offset, same object
    kFSOtherError = 16,
};

enum eFSsysDir : int
{
    kFSUserPreferencesDir = 0,
    kFSTemporaryDir = 1,
    kFSNoDir = 2,
    kFSUserDocumentsDir = 3,
    kFSApplicationSupportDir = 4,
};

// Path rules.
char FS_GetNeutralPathSeparator();
// neutral = the same text, stored as UTF-16; 0.
int FS_GetNeutralPath(const tString& native, tString& neutral);
// native = a copy of neutral; 15 when both are the same object (nothing changes).
int FS_GetNativePath(const tString& neutral, tString& native);
// parent = the path up to its last separator (a trailing one does not count);
// 4 when there is no separator after the first character. path and parent may be
// the same object.
int FS_GetParentPath(const tString& path, tString& parent);
// The text after the last separator, a trailing '/' removed; 0.
int FS_GetFileName(const tString& path, tString& name);
int FS_GetFileName(const tFSFileSystemObject& object, tString& name);
// The text after the last '.' of the whole path when it has at most 4 characters
// (case as stored); otherwise empty and 4.
int FS_GetExtension(const tString& path, tString& extension);
int FS_GetExtension(const tFSFileSystemObject& object, tString& extension);
// The file name cut at its last '.', unless that '.' is its first character; 0.
int FS_GetBaseName(const tString& path, tString& base);
int FS_GetBaseName(const tFSFileSystemObject& object, tString& base);
// base + '/' + relative with a leading "./" skipped and each leading "../" taking
// one parent of the base; 5 (joined unchanged) for an absolute relative path or
// one climbing above the base.
int FS_JoinPaths(const tString& base, const tString& relative, tString& joined);

// Folders of the system and the application (the platform mapping is in
// FSPlatformFolders.cpp).
// The native path of the running executable; empty when the system does not say.
std::string FS_GetExecutablePath();
// The folder that holds the application's executable.
void FS_GetAppRootDir(tString& folder);
// The executable's file name without its extension.
void FS_GetAppName(tString& name);
// Empty when the platform has no folder of the kind.
void FS_GetSystemDir(eFSsysDir which, tString& folder);
// This platform has no volume names: volume is emptied, false.
bool FS_FindVolume(tString& path, tString& volume);

// Operations through file-system objects.
// A file: 0, or 16 when refused (a missing file included); an empty folder 0, a
// folder with entries 6.
int FS_DeleteFile(const tString& path);
// One folder: 0, 2 when something is there, 16 when refused (missing parent).
int FS_MkDir(const tString& path);
// The object for the path opened with mode; result (when given) receives the code.
// A failed open still returns the (closed) object; without one, 4 and null. The
// caller deletes the object in every case.
tFSFileSystemObject* FS_FileOpen(const tString& path, const char* mode, eFSerr* result);
// 0 a file, 7 a folder, 1 nothing.
int FS_IsAFile(const tString& path);
// Lists folder by the option letters (a append, r descend, n relative names,
// p full paths, f files only, d folders only, i include '.' names, t include
// temporary names): 4 when no folder is there, 15 for 'n' with 'p', else 0.
// Entries come in the order the platform enumerates them.
int FS_GetFiles(const tString& folder, const std::vector<tString>& extensions,
                const std::vector<unsigned long>& types, const char* options,
                std::vector<tString>& out);
// Empties found; 4 when folder does not exist, 15 for 'n' with 'p', else 1 (no match).
int FS_FindFile(const tString& folder, const char* options, const tString& name, tString& found);
