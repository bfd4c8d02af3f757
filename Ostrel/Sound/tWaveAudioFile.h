#pragma once

// The RIFF WAVE reader: PCM of up to 16 bits, G.711 mu-law and Microsoft IMA
// ADPCM. The "fmt " chunk must come before "data"; other chunks are skipped.

#include "Sound/tAudioChunkWalk.h"
#include "Sound/tAudioFile.h"

#include <vector>

class tWaveAudioFile : public tStandardAudioFile
{
public:
    // A format chunk above this is refused: it is read whole.
    static constexpr uint64_t kMaxFormatChunk = 64 * 1024;

    using tStandardAudioFile::tStandardAudioFile;

    bool mInitialize() override;

private:
    // One step of the chunk walk; false when it ended.
    bool mNextChunk();

    tAudioChunkWalk fWalk{false};
    std::vector<unsigned char> fFormat;
    bool fFormatRead = false;
};
