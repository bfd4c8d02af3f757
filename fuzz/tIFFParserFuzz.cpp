// Reads a tagged chunk container the way the book and user-data readers do and
// checks that what the walk accepts is exactly what a writer would produce.
//
// Input: one byte of settings, then the container. Settings: bits 0-2 the tag
// width - 1 (1 to 8), bits 3-4 the length width - 1 (1 to 4), bit 5 copies nested
// blocks instead of borrowing them.

#include "Database/tIFFParser.h"
#include "FuzzRequire.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

constexpr int kMaxDepth = 4;

void qExercise(const tIFFParser& parser, bool copyNested, int depth)
{
    const unsigned long tagWidth = parser.mGetTagWidth();
    const unsigned long header = tagWidth + parser.mGetLengthWidth();
    std::vector<char> tag(tagWidth + 1);
    unsigned long length = 0;
    if (parser.mStartParse(tag.data(), &length) != 0)
        return;

    tIFFParser rebuilt(tagWidth, parser.mGetLengthWidth(), 64);
    bool rebuildable = true;
    unsigned long offset = 0;
    unsigned long expectedOffset = 0;
    do
    {
        // Blocks tile the container from its start, and each lies inside it.
        qRequire(offset == expectedOffset);
        qRequire(offset + header + length <= parser.mGetUsedLength());
        expectedOffset = offset + header + length;
        qRequire(parser.mBlockLen(offset) == length);

        std::vector<unsigned char> payload(length + 1);
        unsigned long got = 0;
        const bool plainName = std::strlen(tag.data()) == tagWidth;
        if (plainName)
        {
            qRequire(parser.mGetBlock(tag.data(), offset, length, &got, payload.data()) == 0);
            qRequire(got == length);
            unsigned long foundLength = 0;
            unsigned long foundAt = 0;
            qRequire(parser.mFindBlock(tag.data(), &foundLength, &foundAt, offset) == 0);
            qRequire(foundAt == offset && foundLength == length);

            for (unsigned long bytes = 1; bytes <= 4; ++bytes)
            {
                std::vector<uint32_t> values(length / bytes + 1);
                unsigned long count = 0;
                qRequire(parser.mGetDataBlockIntoIntArray(tag.data(), offset, values.size(), bytes,
                                                          &count, values.data()) == 0);
            }
            std::vector<uint16_t> shorts(length / 2 + 1);
            unsigned long count = 0;
            qRequire(parser.mGet16BitDataBlock(tag.data(), offset, shorts.size(), &count,
                                               shorts.data()) == 0);

            if (depth < kMaxDepth)
            {
                tIFFParser child(1, 1, 16);
                if (parser.mGetNestedBlock(tag.data(), offset, child, true, copyNested) == 0)
                    qExercise(child, copyNested, depth + 1);
            }
            rebuildable = rebuildable && rebuilt.mAddBlock(tag.data(), length, payload.data()) == 0;
        }
        else
        {
            rebuildable = false;
        }
    } while (parser.mGetNextBlockInfo(tag.data(), &length, &offset) == 0);

    if (rebuildable)
    {
        unsigned long used = 0;
        const void* bytes = rebuilt.mGetBuffer(&used);
        const void* original = parser.mGetBuffer(nullptr);
        qRequire(used == expectedOffset && std::memcmp(bytes, original, used) == 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const unsigned long tagWidth = 1 + (data[0] & 7);
    const unsigned long lengthWidth = 1 + ((data[0] >> 3) & 3);
    const bool copyNested = (data[0] & 0x20) != 0;

    // An exact copy, so that a read past the end hits the sanitizer's red zone.
    const size_t n = size - 1;
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[n > 0 ? n : 1]);
    if (n > 0)
        std::memcpy(bytes.get(), data + 1, n);

    tIFFParser parser(tagWidth, lengthWidth, 64);
    parser.mSetBuffer(bytes.get(), n, n, false, true);
    qExercise(parser, copyNested, 0);
    return 0;
}
