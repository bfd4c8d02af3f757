#pragma once

// tIOUtils: the static functions through which the system opens files by name.
// The byte encodings (compressed buffers, varints, Base64, percent-encoding) are
// inherited from tIOUtilsCoding. Sections and their sources:
//
//   1. Streams on disk                    tIOUtils.cpp
//   2. Whole-file and text reads          tIOUtils.cpp
//   3. Archives by file extension         tIOUtils.cpp
//   4. Folders, endings, copy and move    tIOUtilsFiles.cpp
//   5. Compressed and Base64 file forms   tIOUtilsFileForms.cpp
//   6. Handing a URL to the platform      gLaunchURL.cpp
//   7. Resources by name                  tIOUtilsResources.cpp
//
// Paths are neutral. Every open returns null and every read false on failure;
// nothing is logged. Streams returned belong to the caller (mDeleteIOInterface);
// buffers returned are new[] and freed by the caller with delete[].

#include "IOInterface/tIOInterface.h"
#include "IOInterface/tIOUnarchive.h"
#include "IOInterface/tIOUtilsCoding.h"
#include "StringsAndText/tString.h"

#include <map>
#include <string>
#include <vector>

class tZipInfoMgr;

class tIOUtils : public tIOUtilsCoding
{
public:
    tIOUtils() = delete;

    // 1. Streams on disk

    // A disk stream for the path, not opened.
    static tIOInterface* mNewIOInterface(const tString& path);
    static tIOInterface* mOpenFileForRead(const tString& path);
    // Only a regular file, links followed: a named pipe would block the open
    // and a device could be read without end. Null for anything else.
    static tIOInterface* mOpenRegularFileForRead(const tString& path);
    // Both create the missing folders of the path first.
    static tIOInterface* mOpenFileForWrite(const tString& path);
    static tIOInterface* mOpenFileForAppend(const tString& path);
    // Deletes the stream (its destructor closes it) and clears the pointer.
    static void mDeleteIOInterface(tIOInterface*& stream);
    // A file or a folder is at the path.
    static bool mFileExists(const tString& path);
    // True when the file was deleted or a folder was empty; a missing file is false.
    static bool mDeleteFileFromDisk(const tString& path);
    static bool mNativeToNeutralFileName(const tString& native, tString& neutral);

    // 2. Whole-file and text reads

    // The most bytes of 8-bit or UTF-8 text mReadAllTextFromFile takes; longer text
    // is cut there. Whole documents are read with mReadInEntireFile instead.
    static constexpr unsigned long kMaxTextFileLength = 102400;

    // A disk file whole; an empty file gives false. On false, data is null.
    static bool mReadInEntireFile(const tString& path, unsigned char*& data,
                                  unsigned long long& size);
    // An open stream whole: mGetSize() bytes read from its position, so a stream
    // not at its start gives a short read. With addZero a zero byte follows and
    // size counts it. False for a null or unopened stream or a short read; data is
    // then null.
    static bool mReadInEntireFile(tIOInterface* stream, unsigned char*& data,
                                  unsigned long long& size, bool addZero);
    // An open stream whole as UTF-16 whose first unit is a byte-order mark, skipped
    // whatever it holds: bigEndian gives the order unless the mark is that of the
    // other (FF FE for big-endian, FE FF for little-endian). A trailing odd byte is
    // ignored; false (and no units) when the stream cannot be read whole.
    static bool mReadMarkedUTF16(tIOInterface* stream, bool bigEndian, std::u16string& units);
    // The text of an open stream, decoded by its byte-order mark (none or UTF-8:
    // UTF-8 up to the first zero byte and at most kMaxTextFileLength bytes; UTF-16
    // and UTF-32 in either byte order up to the first zero unit).
    static bool mReadAllTextFromFile(tIOInterface* stream, tString& text);
    static bool mDataToUTF8OrASCII(const unsigned char* bytes, unsigned long count, tString& text);
    static bool mDataToUTF16(const unsigned char* bytes, unsigned long count, tString& text,
                             bool bigEndian);
    // Values above U+FFFF become surrogate pairs; values that are no character, U+FFFD.
    static bool mDataToUTF32(const unsigned char* bytes, unsigned long count, tString& text,
                             bool bigEndian);

    // 3. Archives by file extension

    using tArchivePathConstructor = tIOUnarchive* (*)(const tString& path);
    // Takes over the stream it is given.
    using tArchiveStreamConstructor = tIOUnarchive* (*)(tIOInterface* source);

    struct tArchiveFunctionInfo
    {
        tArchivePathConstructor fPathConstructor = nullptr;
        // False: the path constructor serves only paths that fit 8-bit characters.
        bool fAlwaysByPath = false;
        tArchiveStreamConstructor fStreamConstructor = nullptr;
    };

    // Keyed by lower-case extension without the dot. Filled during start-up, before
    // any archive is opened, and only read afterwards (no lock).
    static std::map<tString, tArchiveFunctionInfo> fIOUnarchiveExtensions;

    // Stores the constructors under the extension (ASCII lower-cased), replacing an
    // earlier entry.
    static void mRegisterFileExtensionsForIOUnarchive(const tString& extension,
                                                      tArchivePathConstructor pathConstructor,
                                                      bool alwaysByPath,
                                                      tArchiveStreamConstructor streamConstructor);
    // Registers nothing: the application registers its readers.
    static void mRegisterDefaultFileExtensionsForIOUnarchive();
    // A valid reader for the path by its extension, or null.
    static tIOUnarchive* mOpenArchiveForRead(const tString& path);

    // 4. Folders, endings, copy and move

    // Creates every missing folder of the path up to its last '/'; the part after
    // it is a file name. Stops at the first folder it cannot create.
    static bool mMakeSureDirectoriesExist(const tString& path);
    // Replaces the extension of the last component (a leading '.' of ending
    // replaces the dot); false and unchanged when it has none.
    static bool mChangeFilePathEnding(tString& path, const tString& ending);
    // A file or folder copied or moved. Something at to is kept without replace
    // (false); with replace it is exchanged only once the new data is complete
    // beside it, so a failure leaves it as it was.
    static bool mCopyFile(const tString& from, const tString& to, bool replace);
    static bool mMoveFile(const tString& from, const tString& to, bool replace);
    // Developer tool: copies the files under source that are missing from
    // reference or differ from their counterpart there to the same place under
    // destination, skipping names with one of the endings or prefixes.
    static void mFindAndCopyChangedFiles(tString source, tString reference, tString destination,
                                         std::vector<tString>* skipEndings,
                                         std::vector<tString>* skipPrefixes,
                                         bool skipTemporaryNames, bool recursive);

    // 5. Compressed and Base64 file forms, in place of a file's content. A file is
    // never left without its content: on failure the original is put back.

    // Pieces of the file forms.
    static constexpr unsigned long kCompressChunkSize = 144000;
    static constexpr unsigned long kBase64ChunkSize = 144000;

    static bool mCompressFile(const tString& path);
    static bool mUncompressFile(const tString& path);
    static bool mBase64EncodeFile(const tString& path);
    static bool mBase64DecodeFile(const tString& path);

    // 7. Resources by name. A name resolves in a fixed order: the file index
    // (gFindFile) when exactly one indexed file ends with it, then the registered
    // resource archives from the newest to the oldest, then the name as a disk
    // path (relative to the working directory).

    // The registered resource archives in the order they were added; owned.
    // Filled during start-up and emptied at shut-down, read otherwise (no lock).
    static std::vector<tZipInfoMgr*> fZipFilesToSearch;

    // The resource lookup: an open stream, or null when nothing opens.
    static tIOInterface* mFindAndOpenFileForRead(const tString& name);
    // The index's in-memory copy when it holds one (a zero byte after the bytes,
    // not counted), else the lookup and a whole read (addZero as for streams).
    static bool mFindAndReadInEntireFile(const tString& name, unsigned char*& data,
                                         unsigned long long& size, bool addZero);
    // The most bytes of a document the system reads whole from its own or the
    // user's files (layouts, themes, property files, the skin manifest, the string
    // table, settings and preferences): a larger one is refused before it is read.
    static constexpr unsigned long long kMaxDocumentFileSize = 16ull << 20;

    enum eBoundedRead
    {
        kBoundedReadDone,
        kBoundedReadMissing,  // nothing opens, or it cannot be read whole
        kBoundedReadTooLarge, // over maxBytes: nothing read
    };
    // The resource lookup's whole read (the index's copy first, as above), followed
    // by zeros zero bytes that size does not count. Too large: size is the file's
    // size and data null; missing: both empty.
    static eBoundedRead mFindAndReadWithin(const tString& name, unsigned long long maxBytes,
                                           unsigned zeros, unsigned char*& data,
                                           unsigned long long& size);
    // Where the name resolves without opening anything: an indexed file's full
    // path, or an archive member's path; false when neither knows it.
    static bool mGetFilePath(const tString& name, tString& path);
    // Indexes the resource archive at path and adds it to the search; false (and
    // nothing added) when it cannot be indexed.
    static bool mAddZipToSearch(const tString& path);
    // Deletes every registered archive. Member streams of them must be gone.
    static void mClearAllZipsToSearch();
    // The folder's files on disk (FS_GetFiles with the options), then each
    // archive's matching members, newest first, that out does not hold yet.
    static void mFindAllFiles(tString& folder, std::vector<tString>& extensions,
                              const char* options, std::vector<tString>& out);
};

// 6. Opens an http or https URL, or the native path of an existing file, with the
// system's default application: the text is handed as one argument to the opener
// program, with no shell. Anything else (another scheme, a missing file, a text
// beginning with '-') is refused. True when the opener started. The bool is not used.
bool gLaunchURL(const char* url, bool unused = false);
bool gLaunchURL(const tString& url, bool unused = false);
// The program gLaunchURL starts ("xdg-open"); found through PATH.
extern const char* gLaunchURLProgram;

// 16-bit units before the first zero unit.
long gWideLen(const unsigned short* text);

// False when the open stream holds more than tIOUtils::kMaxDocumentFileSize, with
// a line on the standard error stream naming the kind of file, the name and the
// size: the caller then reads none of it.
bool gDocumentFileFits(const tIOInterface& stream, const tString& name, const char* kind);
