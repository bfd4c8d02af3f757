#pragma once

// Writes store books for the tests and for a look in the reader: book indexes
// in tagged and text-list form, chapter archives (".kvd", ZIP) holding their
// pages and chapter index, and enhanced-content indexes, all through the
// engine's tagged-chunk writer with 3-character tags and 3-byte lengths. The
// layout is written from what the store's files hold, not from the readers:
// each piece is plain data a test can change before it is written.

#include "Database/tIFFParser.h"
#include "Files/Archives/tests/tZipWriter.h"
#include "IOInterface/tIOBuffer.h"
#include "Image/Codecs/tPNGImage.h"
#include "Image/ImageBuffers.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace StoreBook
{

using tBytes = std::vector<unsigned char>;

inline tBytes Bytes(const std::string& text)
{
    return tBytes(text.begin(), text.end());
}

// One level of blocks, written in the order the calls come.
class tIndexWriter
{
public:
    tIndexWriter() : fParser(std::make_unique<tIFFParser>(3, 3, 256)) {}

    tIndexWriter& mBlock(const std::string& tag, const tBytes& payload)
    {
        fParser->mAddBlock(tag.c_str(), payload.size(), payload.empty() ? nullptr : payload.data());
        return *this;
    }
    tIndexWriter& mText(const std::string& tag, const std::string& text)
    {
        return mBlock(tag, Bytes(text));
    }
    // Entries of width bytes each, zero-padded, after the width byte; width 0:
    // one more than the longest name.
    tIndexWriter& mNameList(const std::string& tag, const std::vector<std::string>& names,
                            unsigned width = 0)
    {
        if (width == 0)
            for (const std::string& name : names)
                width = std::max<unsigned>(width, unsigned(name.size()) + 1);
        tBytes payload{static_cast<unsigned char>(width)};
        for (const std::string& name : names)
        {
            tBytes entry(width, 0);
            std::copy_n(name.begin(), std::min<size_t>(name.size(), width), entry.begin());
            payload.insert(payload.end(), entry.begin(), entry.end());
        }
        return mBlock(tag, payload);
    }
    // Values big-endian in bytesPerValue bytes each.
    tIndexWriter& mValues(const std::string& tag, unsigned bytesPerValue,
                          const std::vector<uint32_t>& values)
    {
        fParser->mAddBlockFrom32BitData(tag.c_str(), bytesPerValue, values.size(), values.data());
        return *this;
    }
    tIndexWriter& mNested(const std::string& tag, const tIndexWriter& child)
    {
        fParser->mAddNestedBlock(tag.c_str(), *child.fParser);
        return *this;
    }

    tBytes mBlocks() const
    {
        unsigned long used = 0;
        const auto* bytes = static_cast<const unsigned char*>(fParser->mGetBuffer(&used));
        return bytes != nullptr ? tBytes(bytes, bytes + used) : tBytes{};
    }
    // An index file: the form byte, then the blocks.
    tBytes mFile(unsigned char form = 0) const
    {
        tBytes file{form};
        const tBytes blocks = mBlocks();
        file.insert(file.end(), blocks.begin(), blocks.end());
        return file;
    }

private:
    std::unique_ptr<tIFFParser> fParser;
};

// The tag of page n's block inside PDT: 'P', '0' + ((n + 48) >> 8), then
// (n + 48) & 0xFF, a zero written as a space.
inline std::string PageTag(unsigned long page)
{
    const unsigned long code = page + 48;
    const char last = static_cast<char>(code & 0xFF);
    return {'P', static_cast<char>('0' + (code >> 8)), last == 0 ? ' ' : last};
}

// A text-list index: a space, then a line per name.
inline tBytes TextList(const std::vector<std::string>& lines, const std::string& lineBreak)
{
    std::string text = " ";
    for (const std::string& line : lines)
        text += line + lineBreak;
    return Bytes(text);
}

// A picture as a PNG file: a plain colour by seed, with the frames (left, top,
// right, bottom) outlined in dark ink, as panels are.
inline tBytes PngPicture(uint32_t width, uint32_t height, unsigned seed = 1,
                         const std::vector<std::array<uint32_t, 4>>& frames = {})
{
    tPNGImage picture;
    picture.mSetWidth(width);
    picture.mSetHeight(height);
    picture.mSetBitDepthOfRealDataOnly(24);
    picture.mSetBitDepth(24);
    const uint32_t rowBytes = gImageRowBytes(width, 24);
    picture.mSetRowWidthInBytes(rowBytes);
    unsigned char* pixels = gNewImageBuffer(height, rowBytes);
    const unsigned char paper[3] = {static_cast<unsigned char>(200 + seed * 7 % 50),
                                    static_cast<unsigned char>(180 + seed * 13 % 70),
                                    static_cast<unsigned char>(150 + seed * 29 % 100)};
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            bool ink = false;
            for (const auto& [left, top, right, bottom] : frames)
            {
                const bool inside = x >= left && x <= right && y >= top && y <= bottom;
                const bool edge = x < left + 4 || x + 4 > right || y < top + 4 || y + 4 > bottom;
                ink = ink || (inside && edge);
            }
            for (int c = 0; c < 3; ++c)
                pixels[y * rowBytes + x * 3 + c] = ink ? 30 : paper[c];
        }
    picture.mSetFullImage(pixels);
    picture.mSetDeleteFullImageDataOnExit(true);
    tIOBuffer out(nullptr, 0, DefaultRefillIOBufferForWritingCallback);
    if (!out.mOpenForWrite() || picture.mAppendImageToOpenFile(&out) == 0)
        return {};
    out.mClose();
    unsigned long length = 0;
    const std::unique_ptr<unsigned char[]> block(out.mGetBuffer(&length));
    return block != nullptr ? tBytes(block.get(), block.get() + length) : tBytes{};
}

struct tHotSpotData
{
    // 'P', 'N', digit for a panel; HCT, TOV, HBK, HWB, HAU, HVD, HIM.
    std::string fTag;
    // x, y, x, y, ... (NPB); none: no NPB block.
    std::vector<uint32_t> fPoints;
    std::optional<std::string> fTarget; // HNM
    std::optional<std::string> fText;   // HRT
};

struct tPageData
{
    std::string fMember;
    tBytes fImage;
    std::optional<std::string> fName; // PNM
    std::vector<tHotSpotData> fHotSpots;
};

struct tChapterData
{
    std::string fFile; // the archive's name in the book folder
    // The index member's name; empty: the archive has none.
    std::string fIndexMember = "Chapter.kvdi";
    std::optional<std::string> fTitle;   // CST
    std::optional<tBytes> fVersion;      // VR1
    std::optional<std::string> fFormats; // PGL
    std::optional<std::string> fSides;   // PGO
    tBytes fThumbnail;                   // CHI when not empty
    std::optional<std::string> fAudio;   // AUR
    std::vector<tPageData> fPages;       // PGF and PDT, and the members
    // Pages whose blocks PDT leaves out, from this one on.
    std::optional<size_t> fBlocksUpTo;
    // Further members, written after the pages.
    std::vector<std::pair<std::string, tBytes>> fExtraMembers;
};

struct tBookData
{
    std::string fIndexName = "Book.kvdi";
    std::optional<tBytes> fVersion;                          // VR1
    std::vector<std::pair<std::string, std::string>> fTexts; // LXI, BKN, ... in order
    // CHF; empty: the chapters' own files.
    std::optional<std::vector<std::string>> fChapterFiles;
    std::vector<tChapterData> fChapters;
    std::vector<std::pair<uint32_t, tBytes>> fChapterThumbnails; // CDT: CH#, CHI
    std::optional<std::string> fBookContent;                     // BEP
    std::vector<std::string> fChapterContents;                   // CEP
    // Enhanced-content index files to write: name in the folder, its AUR.
    std::vector<std::pair<std::string, std::optional<std::string>>> fContentFiles;
};

inline tIndexWriter HotSpotBlock(const tHotSpotData& spot)
{
    tIndexWriter block;
    if (!spot.fPoints.empty())
        block.mValues("NPB", 3, spot.fPoints);
    if (spot.fTarget)
        block.mText("HNM", *spot.fTarget);
    if (spot.fText)
        block.mText("HRT", *spot.fText);
    return block;
}

inline tIndexWriter PageBlock(const tPageData& page)
{
    tIndexWriter block;
    if (page.fName)
        block.mText("PNM", *page.fName);
    for (const tHotSpotData& spot : page.fHotSpots)
        block.mNested(spot.fTag, HotSpotBlock(spot));
    return block;
}

// The page's block as a store chapter hands it to its page: a parser over a
// copy of the bytes, which the page takes over with its parser.
inline tIFFParser* NewPageBlockParser(const tPageData& page)
{
    const tBytes bytes = PageBlock(page).mBlocks();
    auto* block = new tIFFParser(3, 3, 256);
    auto* copy = new unsigned char[bytes.size()];
    std::copy(bytes.begin(), bytes.end(), copy);
    block->mSetBuffer(copy, bytes.size(), bytes.size(), true, true);
    return block;
}

inline tIndexWriter ChapterIndex(const tChapterData& chapter)
{
    tIndexWriter index;
    if (chapter.fVersion)
        index.mBlock("VR1", *chapter.fVersion);
    if (chapter.fTitle)
        index.mText("CST", *chapter.fTitle);
    std::vector<std::string> members;
    for (const tPageData& page : chapter.fPages)
        members.push_back(page.fMember);
    index.mNameList("PGF", members);
    if (chapter.fFormats)
        index.mText("PGL", *chapter.fFormats);
    if (chapter.fSides)
        index.mText("PGO", *chapter.fSides);
    if (!chapter.fThumbnail.empty())
        index.mBlock("CHI", chapter.fThumbnail);
    if (chapter.fAudio)
        index.mText("AUR", *chapter.fAudio);
    tIndexWriter pages;
    const size_t blocks =
        std::min(chapter.fPages.size(), chapter.fBlocksUpTo.value_or(chapter.fPages.size()));
    for (size_t i = 0; i < blocks; ++i)
        pages.mNested(PageTag(i), PageBlock(chapter.fPages[i]));
    index.mNested("PDT", pages);
    return index;
}

inline tIndexWriter BookIndex(const tBookData& book)
{
    tIndexWriter index;
    if (book.fVersion)
        index.mBlock("VR1", *book.fVersion);
    for (const auto& [tag, text] : book.fTexts)
        index.mText(tag, text);
    std::vector<std::string> files;
    for (const tChapterData& chapter : book.fChapters)
        files.push_back(chapter.fFile);
    index.mNameList("CHF", book.fChapterFiles.value_or(files));
    if (book.fBookContent)
        index.mText("BEP", *book.fBookContent);
    if (!book.fChapterContents.empty())
        index.mNameList("CEP", book.fChapterContents);
    for (const auto& [chapter, thumbnail] : book.fChapterThumbnails)
    {
        tIndexWriter data;
        data.mValues("CH#", 3, {chapter});
        data.mBlock("CHI", thumbnail);
        index.mNested("CDT", data);
    }
    return index;
}

inline bool WriteFile(const std::string& path, const tBytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

// The chapter archive: its pages, then its index member (the given bytes, or
// the chapter's own index), then any further members.
inline bool WriteChapter(const std::string& folder, const tChapterData& chapter,
                         const std::optional<tBytes>& indexBytes = std::nullopt)
{
    std::vector<tZipMember> members;
    for (const tPageData& page : chapter.fPages)
        members.push_back(ZipMember(page.fMember, page.fImage));
    if (!chapter.fIndexMember.empty())
        members.push_back(
            ZipMember(chapter.fIndexMember, indexBytes.value_or(ChapterIndex(chapter).mFile())));
    for (const auto& [name, bytes] : chapter.fExtraMembers)
        members.push_back(ZipMember(name, bytes));
    return WriteZip(folder + "/" + chapter.fFile, members);
}

// The whole book folder (made when missing); its index path, empty on failure.
inline std::string WriteStoreBook(const std::string& folder, const tBookData& book)
{
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    bool ok = WriteFile(folder + "/" + book.fIndexName, BookIndex(book).mFile());
    for (const tChapterData& chapter : book.fChapters)
        ok = ok && WriteChapter(folder, chapter);
    for (const auto& [name, audio] : book.fContentFiles)
    {
        tIndexWriter content;
        if (audio)
            content.mText("AUR", *audio);
        ok = ok && WriteFile(folder + "/" + name, content.mFile());
    }
    return ok ? folder + "/" + book.fIndexName : std::string();
}

// A chapter of pages members p1.png, p2.png, ... of the given size, each with
// one panel over most of the page.
inline tChapterData PlainChapter(const std::string& file, unsigned pages, uint32_t width = 8,
                                 uint32_t height = 12)
{
    tChapterData chapter;
    chapter.fFile = file;
    for (unsigned i = 0; i < pages; ++i)
    {
        tPageData page;
        page.fMember = "p" + std::to_string(i + 1) + ".png";
        page.fImage = PngPicture(width, height, i + 1);
        page.fHotSpots.push_back({"PN1", {1, 1, width - 2, height - 2}, {}, {}});
        chapter.fPages.push_back(page);
    }
    return chapter;
}

// A book of every kind of block: three chapters of pages with panels, texts
// and links of each kind, thumbnails from the chapter indexes and the book
// index, and an audio for the first chapter. scale multiplies the page size
// of 60 by 90 pixels.
inline tBookData SampleBook(uint32_t scale = 1)
{
    const uint32_t width = 60 * scale, height = 90 * scale;
    const uint32_t half = width / 2, third = height / 3;
    tBookData book;
    book.fVersion = tBytes{1, 0};
    book.fTexts = {{"LXI", "SB-1001"},   {"BKN", "The Sample Book"}, {"BPU", "Ostrel Samples"},
                   {"BGE", "Adventure"}, {"BAR", "A. Artist"},       {"BAU", "W. Writer"},
                   {"BRT", "All ages"},  {"BPD", "2024-05-01"}};
    for (unsigned c = 0; c < 3; ++c)
    {
        tChapterData chapter;
        chapter.fFile = "chapter" + std::to_string(c + 1) + ".kvd";
        chapter.fIndexMember = "chapter" + std::to_string(c + 1) + ".kvdi";
        chapter.fVersion = tBytes{1, 1};
        chapter.fTitle = "Chapter " + std::to_string(c + 1);
        chapter.fFormats = "1000";
        chapter.fSides = "RLRL";
        chapter.fThumbnail = PngPicture(width / 2, height / 2, 40 + c);
        for (unsigned p = 0; p < 4; ++p)
        {
            const std::vector<std::array<uint32_t, 4>> panels = {
                {4, 4, half - 3, third - 3},
                {half + 3, 4, width - 5, third - 3},
                {4, third + 3, width - 5, height - 5}};
            // Texts along the top of the first panels; on page 2 a row of
            // links in the last panel, outlined on the page too.
            const uint32_t u = scale, y = third + 8 * u;
            const std::vector<tHotSpotData> others = {
                {"TOV", {6 * u, 6 * u, half - 6 * u, 14 * u}, "Meanwhile...", {}},
                {"HCT", {half + 6 * u, 6 * u, width - 8 * u, 14 * u}, {}, "Drawn on a rainy day"}};
            const std::vector<tHotSpotData> links = {
                {"HWB", {8 * u, y, 20 * u, y + 8 * u}, "https://example.org/", {}},
                {"HBK", {22 * u, y, 34 * u, y + 8 * u}, "SB-1002", {}},
                {"HAU", {36 * u, y, 48 * u, y + 8 * u}, "theme.ogg", {}},
                {"HVD", {8 * u, y + 10 * u, 20 * u, y + 18 * u}, "trailer.mp4", {}},
                {"HIM", {22 * u, y + 10 * u, 34 * u, y + 18 * u}, "sketch.png", {}}};
            std::vector<std::array<uint32_t, 4>> frames = panels;
            if (p == 1)
                for (const tHotSpotData& link : links)
                    frames.push_back(
                        {link.fPoints[0], link.fPoints[1], link.fPoints[2], link.fPoints[3]});
            tPageData page;
            page.fMember = "pages/page" + std::to_string(p + 1) + ".png";
            page.fImage = PngPicture(width, height, 10 * c + p + 1, frames);
            page.fName = "Page " + std::to_string(p + 1);
            for (unsigned f = 0; f < panels.size(); ++f)
            {
                const auto& [left, top, right, bottom] = panels[f];
                page.fHotSpots.push_back({"PN" + std::to_string(f + 1),
                                          {left, top, right, top, right, bottom, left, bottom},
                                          {},
                                          {}});
            }
            page.fHotSpots.insert(page.fHotSpots.end(), others.begin(), others.end());
            if (p == 1)
                page.fHotSpots.insert(page.fHotSpots.end(), links.begin(), links.end());
            chapter.fPages.push_back(page);
        }
        book.fChapters.push_back(chapter);
    }
    book.fChapterThumbnails = {{0, PngPicture(width / 2, height / 2, 70)},
                               {2, PngPicture(width / 2, height / 2, 72)}};
    book.fBookContent = "Book.kvdec";
    book.fChapterContents = {"chapter1.kvdec", "chapter2.kvdec", "chapter3.kvdec"};
    book.fContentFiles = {{"Book.kvdec", std::nullopt},
                          {"chapter1.kvdec", std::string("https://example.org/theme.ogg")},
                          {"chapter2.kvdec", std::nullopt}};
    return book;
}

} // namespace StoreBook
