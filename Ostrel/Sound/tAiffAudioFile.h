#pragma once

// The AIFF and AIFF-C reader: uncompressed big-endian PCM of up to 16 bits, and
// in AIFF-C "ulaw" and Apple's IMA ADPCM "ima4". The "COMM" chunk must come
// before "SSND"; other chunks are skipped.

#include "Sound/tAudioChunkWalk.h"
#include "Sound/tAudioFile.h"

#include <vector>

class tAiffAudioFile : public tStandardAudioFile
{
public:
    // A common chunk above this is refused: it is read whole.
    static constexpr uint64_t kMaxCommonChunk = 64 * 1024;
    // The one format version of AIFF-C (its date, in seconds since 1904).
    static constexpr uint32_t kAifcVersion1 = 2726318400u;

    using tStandardAudioFile::tStandardAudioFile;

    bool mInitialize() override;

private:
    // One step of the chunk walk; false when it ended.
    bool mNextChunk();

    tAudioChunkWalk fWalk{true};
    std::vector<unsigned char> fCommon;
    bool fCommonRead = false;
};
