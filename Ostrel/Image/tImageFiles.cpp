#include "Image/tImage.h"

#include "Files/tIOUtils.h"

// The name goes through the resource lookup: the file index, the resource
// archives, then the disk.
bool tImage::mLoadImage(const tString& path)
{
    tIOInterface* stream = tIOUtils::mFindAndOpenFileForRead(path);
    if (stream == nullptr)
        return false;
    const bool loaded = mLoadImageFromOpenFile(stream);
    stream->mClose();
    tIOUtils::mDeleteIOInterface(stream);
    return loaded;
}

bool tImage::mWriteImage(const tString& path)
{
    tIOInterface* stream = tIOUtils::mNewIOInterface(path);
    if (stream == nullptr)
        return false;
    bool written = false;
    if (stream->mOpenForWrite())
    {
        written = mAppendImageToOpenFile(stream) != 0;
        // What is not on disk was not written.
        written = stream->mClose() && written;
    }
    tIOUtils::mDeleteIOInterface(stream);
    return written;
}
