#pragma once

// A drawn comic page of 2000 x 3000 as a JPEG file in memory (smaller for
// tests that look at pages with detail), and CBZ books of such pages, for the
// benchmarks of the book model, the page loading and the reader's start.

#include "Files/Archives/tests/tZipWriter.h"
#include "IOInterface/tIOBuffer.h"

#include "Image/Codecs/tJPEGImage.h"
#include <minizip/unzip.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

constexpr unsigned kDrawnPageWidth = 2000, kDrawnPageHeight = 3000;

// A drawn page at 2000 x 3000: six panels in ink borders on paper, each a sky
// of gradients, a flat figure in an ink outline and hatched ground. Grain, as
// a scan adds it, is noise of up to that many levels on every pixel. Another
// width draws the same page to scale (height 1.5 times the width); a variant
// other than 0 colours the panels differently.
inline std::vector<unsigned char> gDrawnPageJpeg(unsigned grain, unsigned seed = 3,
                                                 unsigned width = kDrawnPageWidth, int variant = 0)
{
    const unsigned height = width * 3 / 2;
    const auto scaled = [width](int size) { return std::max(1, size * int(width) / 2000); };
    tJPEGImage picture(nullptr, width, height, 24);
    const unsigned long rowBytes = picture.mGetRowWidthInBytes();
    std::unique_ptr<unsigned char[]> pixels(new unsigned char[rowBytes * height]);
    std::mt19937 random(seed);
    constexpr int kColumns = 2, kRows = 3, kInk = 20;
    const int kGutter = scaled(40), kBorder = scaled(6), kRadius = scaled(300);
    const int kRing = kRadius - scaled(6), kShift = scaled(150);
    const int kPanelWidth = (int(width) - kGutter * (kColumns + 1)) / kColumns;
    const int kPanelHeight = (int(height) - kGutter * (kRows + 1)) / kRows;
    for (int y = 0; y < int(height); ++y)
        for (int x = 0; x < int(width); ++x)
        {
            int c[3] = {250, 248, 240};
            const int column = (x - kGutter) / (kPanelWidth + kGutter);
            const int row = (y - kGutter) / (kPanelHeight + kGutter);
            const int px = x - kGutter - column * (kPanelWidth + kGutter);
            const int py = y - kGutter - row * (kPanelHeight + kGutter);
            if (x >= kGutter && y >= kGutter && column < kColumns && row < kRows &&
                px < kPanelWidth && py < kPanelHeight)
            {
                const int k = row * kColumns + column + variant;
                const int cx = kPanelWidth / 2 + (k % 3 - 1) * kShift, cy = kPanelHeight * 3 / 5;
                const int d2 = (px - cx) * (px - cx) + (py - cy) * (py - cy);
                const bool ground = py > kPanelHeight * 4 / 5;
                if (px < kBorder || py < kBorder || px >= kPanelWidth - kBorder ||
                    py >= kPanelHeight - kBorder ||
                    (d2 < kRadius * kRadius && d2 > kRing * kRing) ||
                    (ground && (px + py) % 14 < 2))
                    c[0] = c[1] = c[2] = kInk;
                else if (d2 < kRadius * kRadius)
                    c[0] = 230, c[1] = 180 + (k * 11) % 50, c[2] = 140;
                else if (ground)
                    c[0] = 120, c[1] = 100, c[2] = 70;
                else
                {
                    c[0] = 60 + (k * 37) % 120 + py * 60 / kPanelHeight;
                    c[1] = 90 + (k * 53) % 100 + py * 40 / kPanelHeight;
                    c[2] = 200 - (k * 29) % 80 - py * 50 / kPanelHeight;
                }
            }
            const int noise = grain > 0 ? int(random() % grain) : 0;
            unsigned char* p = pixels.get() + y * rowBytes + 3 * x;
            for (int i = 0; i < 3; ++i)
                p[i] = static_cast<unsigned char>(std::min(c[i] + noise, 255));
        }
    picture.mSetFullImage(pixels.get());
    picture.mSetTopDown(true);
    picture.mSetQuality(90);
    tIOBuffer out(nullptr, 0, DefaultRefillIOBufferForWritingCallback);
    out.mOpenForWrite();
    picture.mAppendImageToOpenFile(&out);
    out.mClose();
    picture.mSetFullImage(nullptr);
    unsigned long length = 0;
    std::unique_ptr<unsigned char[]> file(out.mGetBuffer(&length));
    return file ? std::vector<unsigned char>(file.get(), file.get() + length)
                : std::vector<unsigned char>();
}

// The member name of a book's page: "page001.jpg" for page 0.
inline std::string gDrawnPageMemberName(int page)
{
    char name[32];
    std::snprintf(name, sizeof name, "page%03d.jpg", page + 1);
    return name;
}

// A CBZ of pages members, the pictures in turn, each deflated at level 1.
inline bool gWriteDrawnBook(const std::string& path, int pages,
                            const std::vector<std::vector<unsigned char>>& pictures)
{
    std::vector<tZipMember> members;
    for (int i = 0; i < pages; ++i)
    {
        members.push_back(
            ZipMember(gDrawnPageMemberName(i), pictures[size_t(i) % pictures.size()]));
        members.back().fLevel = 1;
    }
    return WriteZip(path, members);
}

// The member of the book inflated by minizip alone into bytes; false when it
// does not open or read whole.
inline bool gInflateMember(const std::string& book, const std::string& member,
                           std::vector<unsigned char>& bytes)
{
    unzFile zip = unzOpen64(book.c_str());
    if (zip == nullptr)
        return false;
    if (unzLocateFile(zip, member.c_str(), 0) != UNZ_OK || unzOpenCurrentFile(zip) != UNZ_OK)
    {
        unzClose(zip);
        return false;
    }
    unz_file_info64 info;
    unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0);
    bytes.resize(info.uncompressed_size);
    const int read = unzReadCurrentFile(zip, bytes.data(), unsigned(bytes.size()));
    unzCloseCurrentFile(zip);
    unzClose(zip);
    return read == int(bytes.size());
}

// The program benchmarks' two books in folder: Small.cbz of 20 and Big.cbz of
// 300 drawn pages, four pictures with scan grain of 12 levels in turn; their
// sizes printed. False when one was not written.
inline bool gWriteSmallAndBigDrawnBooks(const std::string& folder, std::string& small,
                                        std::string& big)
{
    std::vector<std::vector<unsigned char>> pictures;
    for (unsigned i = 0; i < 4; ++i)
        pictures.push_back(gDrawnPageJpeg(12, 3 + i));
    small = folder + "/Small.cbz";
    big = folder + "/Big.cbz";
    if (!gWriteDrawnBook(small, 20, pictures) || !gWriteDrawnBook(big, 300, pictures))
        return false;
    std::printf("Books of %zu-byte drawn pages: 20 pages (%.0f MB), 300 pages (%.0f MB)\n",
                pictures.front().size(), double(std::filesystem::file_size(small)) / 1e6,
                double(std::filesystem::file_size(big)) / 1e6);
    return true;
}
