#pragma once

#include "Files/tFSFileSystemObject.h"
#include "Source/ComicBook/tKVDIndexBase.h"

#include <vector>

class tImage;
class tIOInterface;

// An index of the store read from a file or from a chapter archive's member,
// with the readers its users share (see tKVDIndexBase for the layout):
//
//   VR1  2 bytes: the version; usable unless a byte is above 2 (an index
//        without VR1, or with fewer than 2 bytes, counts as having none)
//   AUR  UTF-8: the URL of an audio; enhanced-content type 1
//
// Name lists: byte 0 of the payload is L, the length of every entry; then
// entries of L bytes, each UTF-8 text ending at its end or first zero byte. A
// last entry shorter than L is dropped; L = 0 gives no entries.
class tKVDIndex : public tKVDIndexBase
{
public:
    // Reads the file whole: status 3 when it may not be opened, 2 when it
    // cannot be opened otherwise, 4 when it is empty, larger than
    // kMaxIndexBytes or gives no byte, 5 in a newer format, else 0. The file
    // is closed again; the caller keeps it.
    explicit tKVDIndex(tFSFileSystemObject* file);
    ~tKVDIndex() override;

    // The index's own picture, owned by the caller; null without one.
    virtual tImage* mGetThumbnailImage() = 0;

    // Empties out, then fills it with the text list's lines longer than 2
    // characters (the tag is not used), or the tagged form's name list under
    // the tag; true when out holds a name.
    bool mBuildMemberFileList(const tString& tag, std::vector<tString>& out) const;
    // The picture of an image block (a thumbnail: CHI) decoded as a page's
    // thumbnail is, at most kThumbnailHeight high; owned by the caller, null
    // when there is no such block or it does not decode.
    tImage* mGetImageFromTag(const char* tag) const;
    bool mIsValidVersion() const;
    // 1 with an AUR block, else 0.
    long mGetEnhancedContentTypes() const;
    bool mGetAssociatedAudioURL(tString& url) const;

    eChapterLoadStatus mGetStatus() const { return fStatus; }

protected:
    // Opens the stream for reading and reads it whole, then closes it; a
    // stream that cannot be opened, is empty, states more than kMaxIndexBytes
    // or ends early gives an index without bytes (status 0). A newer form byte
    // is read as tagged form.
    explicit tKVDIndex(tIOInterface* stream);

    // The file object of an existing file at the path; null when no file is
    // there (a folder, or an empty path).
    static std::unique_ptr<tFSFileSystemObject> mExistingFile(const tString& path);
    // An index of the kind read from the file at the path, whatever its
    // status; null when no file is there.
    template <class tIndex>
    static tIndex* mReadFileAt(const tString& path)
    {
        const std::unique_ptr<tFSFileSystemObject> file = mExistingFile(path);
        return file != nullptr ? new tIndex(file.get()) : nullptr;
    }
    // The payload of the level's block at offset.
    static const unsigned char* mPayloadOf(const tIFFParser& level, unsigned long offset);
    // The first image block of the tag in the level, decoded as above; null
    // without one or when it does not decode.
    static tImage* mDecodeImageBlock(const tIFFParser& level, const char* tag);

    eChapterLoadStatus fStatus = kChapterLoadSuccess;
};
