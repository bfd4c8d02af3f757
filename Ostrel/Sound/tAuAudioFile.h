#pragma once

// The Sun/NeXT AU reader: 8-bit mu-law, 8-bit and 16-bit big-endian PCM. The
// header is six big-endian words; the annotation after it is skipped.

#include "Sound/tAudioFile.h"

class tAuAudioFile : public tStandardAudioFile
{
public:
    static constexpr uint32_t kHeaderSize = 24;

    using tStandardAudioFile::tStandardAudioFile;

    bool mInitialize() override;
};
