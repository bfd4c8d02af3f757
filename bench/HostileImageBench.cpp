// What tiny hostile pages cost against a normal 2000 x 3000 page: each kind of
// file read through the engine's codec (where it has one) and through the
// FreeImage adapter, its time and peak memory printed beside those of a normal
// page read the same way. Target: no hostile file costs more time or memory
// than the normal page. Each reading runs in a child process of its own, whose
// growth in resident memory is its peak.

#include "IOInterface/tIOBuffer.h"
#include "Image/Codecs/tBMPImage.h"
#include "Image/Codecs/tJPEGImage.h"
#include "Image/Codecs/tPNGImage.h"
#include "Image/Codecs/tests/HostileImageFiles.h"
#include "Source/tFreeImageLibImage.h"

#include <FreeImage.h>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using tBytes = std::vector<unsigned char>;
constexpr unsigned kWidth = 2000, kHeight = 3000;

// A page-like picture, blue, green, red: gradients with ink-like lines.
void paint(tImage& page, uint32_t depth)
{
    const uint32_t rowBytes = (kWidth * depth + 31) / 32 * 4;
    auto* pixels = new unsigned char[size_t(rowBytes) * kHeight];
    for (unsigned y = 0; y < kHeight; ++y)
        for (unsigned x = 0; x < kWidth; ++x)
        {
            const unsigned ink = (x / 7 + y / 11) % 17 == 0 ? 200 : 0;
            unsigned char* p = pixels + size_t(y) * rowBytes + size_t(x) * depth / 8;
            if (depth == 8)
                p[0] = static_cast<unsigned char>((x + y) / 40 + ink);
            else
                for (unsigned c = 0; c < 3; ++c)
                    p[c] = static_cast<unsigned char>(((c + 1) * (x + 2 * y) / 37 + ink) & 255);
        }
    page.mSetWidth(kWidth);
    page.mSetHeight(kHeight);
    page.mSetBitDepth(depth);
    page.mSetBitDepthOfRealDataOnly(depth);
    page.mSetRowWidthInBytes(rowBytes);
    page.mSetFullImage(pixels);
    page.mSetDeleteFullImageDataOnExit(true);
    if (depth == 8)
    {
        unsigned char* grey = page.mCreateGrayScalePalette(8);
        page.mSetColorData(grey, 256);
        page.mSetDeleteColorDataDataOnExit(true);
    }
}

tBytes written(tImage& writer)
{
    tIOBuffer out(nullptr, 0, DefaultRefillIOBufferForWritingCallback);
    out.mOpenForWrite();
    writer.mAppendImageToOpenFile(&out);
    out.mClose();
    unsigned long length = 0;
    std::unique_ptr<unsigned char[]> block(out.mGetBuffer(&length));
    return tBytes(block.get(), block.get() + length);
}

template <class tWriter>
tBytes normalPage(uint32_t depth)
{
    tWriter writer;
    paint(writer, depth);
    return written(writer);
}

// A page FreeImage writes: in a format the engine has no writer for, or as a
// progressive JPEG of ten scans, as photo programs write them.
tBytes freeImagePage(FREE_IMAGE_FORMAT format, uint32_t depth, int flags = 0)
{
    tImage page;
    paint(page, depth);
    FIBITMAP* bitmap = FreeImage_ConvertFromRawBits(page.mGetFullImage(), kWidth, kHeight,
                                                    int(page.mGetRowWidthInBytes()), depth, 0, 0,
                                                    0, FALSE);
    FIMEMORY* memory = FreeImage_OpenMemory();
    FreeImage_SaveToMemory(format, bitmap, memory, flags);
    BYTE* data = nullptr;
    DWORD size = 0;
    FreeImage_AcquireMemory(memory, &data, &size);
    tBytes file(data, data + size);
    FreeImage_CloseMemory(memory);
    FreeImage_Unload(bitmap);
    return file;
}

// Reads the file through the reader; true when it gave a picture. A page that
// loads is made ready for display as the reader does: top-down, and a copy
// 256 pixels high in proportion.
using tReader = std::function<bool(const tBytes&)>;

template <class tCodec>
bool readThrough(const tBytes& file, bool stretch)
{
    tCodec image;
    tIOBuffer in(const_cast<unsigned char*>(file.data()), file.size());
    in.mOpenForRead();
    if (!image.mLoadImageFromOpenFile(&in))
        return false;
    image.mConvertImageToTopDown();
    if (!stretch)
        return true;
    const long height = 256;
    const long width = long(uint64_t(image.mGetWidth()) * height / image.mGetHeight());
    return image.mStretchImage(std::max(width, 1L), height, 0);
}

struct tCost
{
    double fSeconds = -1;
    long fPeakKiB = -1;
    bool fLoaded = false;
};

bool readAll(int fd, void* data, size_t size)
{
    auto* at = static_cast<unsigned char*>(data);
    while (size > 0)
    {
        const ssize_t got = ::read(fd, at, size);
        if (got <= 0)
            return false;
        at += got;
        size -= size_t(got);
    }
    return true;
}

// A figure of the process's memory from /proc/self/status, in KiB.
long statusKiB(const char* field)
{
    FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return -1;
    char line[256];
    long value = -1;
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status) != nullptr)
        if (std::strncmp(line, field, length) == 0 && line[length] == ':')
            value = std::strtol(line + length + 1, nullptr, 10);
    std::fclose(status);
    return value;
}

// Starts the peak of resident memory again from what is resident now.
bool resetPeak()
{
    FILE* refs = std::fopen("/proc/self/clear_refs", "w");
    if (refs == nullptr)
        return false;
    const bool written = std::fputs("5", refs) >= 0;
    return std::fclose(refs) == 0 && written;
}

// The reading in a child: the best time of a few rounds, and how far resident
// memory rose above what it was before them.
tCost measure(const tReader& read, const tBytes& file)
{
    int channel[2];
    if (pipe(channel) != 0)
        return {};
    std::fflush(stdout);
    malloc_trim(0);
    const pid_t child = fork();
    if (child == 0)
    {
        close(channel[0]);
        const bool reset = resetPeak();
        const long before = statusKiB("VmRSS");
        tCost cost;
        cost.fSeconds = 1e9;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        for (int round = 0; round < 1000 && (round < 3 || std::chrono::steady_clock::now() < deadline);
             ++round)
        {
            const auto start = std::chrono::steady_clock::now();
            cost.fLoaded = read(file);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            cost.fSeconds = std::min(cost.fSeconds, took.count());
        }
        const long peak = statusKiB("VmHWM");
        cost.fPeakKiB = reset && before >= 0 && peak >= 0 ? std::max(0L, peak - before) : -1;
        const bool sent = write(channel[1], &cost, sizeof cost) == ssize_t(sizeof cost);
        _exit(sent ? 0 : 1);
    }
    close(channel[1]);
    tCost cost;
    const bool got = child > 0 && readAll(channel[0], &cost, sizeof cost);
    close(channel[0]);
    int status = 0;
    if (child > 0)
        waitpid(child, &status, 0);
    if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return cost;
}

struct tCase
{
    const char* fKind;
    const char* fReader;
    tReader fRead;
    const tBytes* fHostile;
    const tBytes* fNormal;
};

template <class tCodec>
tReader reader()
{
    return [](const tBytes& file) { return readThrough<tCodec>(file, true); };
}

} // namespace

int main()
{
    // Large blocks come from the system and go back to it when freed, so
    // that a reading's buffers show in its resident memory instead of reusing
    // what making the pages left in the heap.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    FreeImage_Initialise();
    const tBytes bmp = normalPage<tBMPImage>(8);
    const tBytes png = normalPage<tPNGImage>(24);
    const tBytes jpeg = freeImagePage(FIF_JPEG, 24, JPEG_PROGRESSIVE | JPEG_QUALITYGOOD);
    const tBytes gif = freeImagePage(FIF_GIF, 8);
    const tBytes tga = freeImagePage(FIF_TARGA, 24);

    const tBytes runLength = HostileFiles::runLengthBMP(30000, 30000);
    const tBytes fewRuns = HostileFiles::runLengthBMP(16000, 16000);
    const tBytes scans = HostileFiles::progressiveJPEG(16384, 16384, 999);
    const tBytes chunk = HostileFiles::lyingChunkPNG();
    const tBytes frame = HostileFiles::largeFrameGIF(60000, 60000);
    const tBytes targa = HostileFiles::largeTGA(60000, 60000);
    const tBytes sgi = HostileFiles::largeSGI(60000, 60000);
    // A page one pixel high, to be stretched 256 pixels high like a thumbnail.
    tPNGImage line;
    line.mSetWidth(8192);
    line.mSetHeight(1);
    line.mSetBitDepth(24);
    line.mSetBitDepthOfRealDataOnly(24);
    line.mSetRowWidthInBytes(3 * 8192);
    line.mSetFullImage(new unsigned char[3 * 8192]());
    line.mSetDeleteFullImageDataOnExit(true);
    const tBytes thin = written(line);

    const tReader adapter = reader<tFreeImageLibImage>();
    const tCase cases[] = {
        {"run-length BMP stating 30000 x 30000", "codec", reader<tBMPImage>(), &runLength, &bmp},
        {"run-length BMP stating 30000 x 30000", "adapter", adapter, &runLength, &bmp},
        {"run-length BMP stating 16000 x 16000", "codec", reader<tBMPImage>(), &fewRuns, &bmp},
        {"run-length BMP stating 16000 x 16000", "adapter", adapter, &fewRuns, &bmp},
        {"progressive JPEG 16384 x 16384, 999 scans", "codec", reader<tJPEGImage>(), &scans, &jpeg},
        {"progressive JPEG 16384 x 16384, 999 scans", "adapter", adapter, &scans, &jpeg},
        {"PNG text chunk stating 2 GiB", "codec", reader<tPNGImage>(), &chunk, &png},
        {"PNG text chunk stating 2 GiB", "adapter", adapter, &chunk, &png},
        {"GIF frame stating 60000 x 60000", "adapter", adapter, &frame, &gif},
        {"TGA stating 60000 x 60000", "adapter", adapter, &targa, &tga},
        {"SGI stating 60000 x 60000", "adapter", adapter, &sgi, &png},
        {"8192 x 1 page stretched 256 high", "codec", reader<tPNGImage>(), &thin, &png},
        {"8192 x 1 page stretched 256 high", "adapter", adapter, &thin, &png},
    };

    std::printf("%-44s %-8s %6s %11s %10s | %11s %10s | %s\n", "hostile kind", "reader", "bytes",
                "time ms", "peak MiB", "normal ms", "normal MiB", "holds");
    bool holds = true;
    for (const tCase& c : cases)
    {
        const tCost hostile = measure(c.fRead, *c.fHostile);
        const tCost normal = measure(c.fRead, *c.fNormal);
        const bool ran = hostile.fSeconds >= 0 && normal.fSeconds >= 0 && normal.fLoaded &&
                         hostile.fPeakKiB >= 0 && normal.fPeakKiB >= 0;
        const bool fine = ran && hostile.fSeconds <= normal.fSeconds &&
                          hostile.fPeakKiB <= normal.fPeakKiB;
        holds = holds && fine;
        std::printf("%-44s %-8s %6zu %11.4f %10.2f | %11.3f %10.2f | %s%s\n", c.fKind, c.fReader,
                    c.fHostile->size(), hostile.fSeconds * 1e3, hostile.fPeakKiB / 1024.0,
                    normal.fSeconds * 1e3, normal.fPeakKiB / 1024.0, fine ? "yes" : "NO",
                    hostile.fLoaded ? " (read)" : " (refused)");
    }
    std::printf("target (each hostile file costs at most the time and memory of a normal "
                "%u x %u page): %s\n",
                kWidth, kHeight, holds ? "holds" : "MISSED");
    FreeImage_DeInitialise();
    return holds ? 0 : 1;
}
