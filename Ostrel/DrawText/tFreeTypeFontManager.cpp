// The FreeType font manager.
//
// Sections:
//   1. Library, loading and unloading
//   2. Face lookup
//   3. Glyph caches and the shadow blur
//   4. Measuring a run
//   5. Drawing a document, runs and glyphs
//   6. Fills

#include "DrawText/tFreeTypeFontManager.h"

#include "Files/tIOUtils.h"
#include "Image/PixelUtilities.h"

#include FT_MODULE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The name that both mLoadFont overloads hand to mLoadFontAs in place of a caller's name.
const tString tFreeTypeFontManager::kEmptyString("");

namespace
{

// Converts a 26.6 fixed-point value (64ths of a pixel) to whole pixels, rounding up: 65 gives (65
// + 63) >> 6 = 2, while 64 gives exactly 1.
FT_Pos RoundUp(FT_Pos v)
{
    return (v + 63) >> 6;
}

// Converts 26.6 fixed point to whole pixels, rounding towards minus infinity through the
// arithmetic shift: 65 gives 1 and -1 gives -1.
FT_Pos Floor(FT_Pos v)
{
    return v >> 6;
}

// Font units scaled by a 16.16 scale to whole pixels, rounded up.
long ScaledUp(long units, FT_Fixed scale)
{
    // units * scale is 26.6 pixels shifted left by 16 more bits, so shifting right by 22 yields
    // whole pixels; adding 2^22 - 1 first makes any fractional remainder round up.
    return long((static_cast<long long>(units) * scale + (1LL << 22) - 1) >> 22);
}

bool Contains(const std::string& haystack, const char* needle)
{
    return haystack.find(needle) != std::string::npos;
}

// Families that ship here under another name, filed under the name the UI asks
// for. Both are metric-compatible with the family they stand in for.
tString FamilyKey(const char* family)
{
    static const struct
    {
        const char* fShipped;
        const char* fAsked;
    } kSubstitutes[] = {
        {"Liberation Sans", "Arial"},
        {"Liberation Serif", "Times New Roman"},
    };
    // Only exact family names are substituted; every other family is keyed by the name the face
    // reports.
    for (const auto& s : kSubstitutes)
        if (std::strcmp(family, s.fShipped) == 0)
            return tString(s.fAsked);
    return tString(family, kStringEncodingChar);
}

// A face's place in CSS's weight matching, lower first. For plain text (400):
// 400, then 500, then lighter ones downwards, then heavier ones upwards. For
// bold (700): 700 and heavier upwards, then lighter ones downwards.
long WeightRank(long weight, bool bold)
{
    // Bold example: 700 ranks 0, 900 ranks 200, 600 ranks 100100 and 400 ranks 100300, so any face
    // of 700 or more beats every lighter one.
    if (bold)
        return weight >= 700 ? weight - 700 : 100000 + (700 - weight);
    if (weight == 400)
        return 0;
    if (weight == 500)
        return 1;
    // Plain example: 300 ranks 110 and 100 ranks 310, both ahead of 600 at 100600, so a lighter
    // face is preferred to any heavier one other than 500.
    return weight < 400 ? 10 + (400 - weight) : 100000 + weight;
}

// n / d for n < 65536 and 1 <= d <= 255 by a reciprocal: ceil(2^32 / d) errs by
// less than d, which n · d < 2^32 keeps below one unit of the quotient.
uint32_t DivideBelow65536(uint32_t n, uint32_t d)
{
    // The table is built once, on first use; entry 0 stays 0 and is never read, because d is at
    // least 1.
    static const auto kReciprocals = []
    {
        std::array<uint64_t, 256> r{};
        for (uint64_t i = 1; i < 256; ++i)
            r[i] = ((uint64_t(1) << 32) + i - 1) / i;
        return r;
    }();
    // Example: n = 510 and d = 2 give a reciprocal of 2^31, and (510 * 2^31) >> 32 = 255.
    return uint32_t((n * kReciprocals[d]) >> 32);
}

// Colour rgb at alpha a (0 to 255) over an opaque pixel: (a s + (255 - a) t) / 255
// per channel, red and blue at once in two 16-bit lanes. Each sum is at most
// 255 * 255, where (x + 1 + (x >> 8)) >> 8 is x / 255. Alpha 0 leaves the pixel as
// it is and 255 gives the colour, so no case needs a branch.
inline uint32_t OverOpaque(uint32_t target, uint32_t a, uint32_t rgb)
{
    // One channel at a = 128, colour 255 over 0: x = 128 * 255 = 32640, and (32640 + 1 + 127) >> 8
    // = 128.
    const uint32_t ia = 255 - a;
    uint32_t rb = (rgb & 0xFF00FFu) * a + (target & 0xFF00FFu) * ia;
    uint32_t g = ((rgb >> 8) & 0xFF) * a + ((target >> 8) & 0xFF) * ia;
    // The red and blue lanes cannot carry into each other: each is at most 65025 before rounding
    // and at most 65280 after adding 1 and x >> 8, both below 2^16.
    rb = ((rb + 0x00010001u + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    g = (g + 1 + (g >> 8)) >> 8;
    // The result is always opaque, like the target it was blended over.
    return 0xFF000000u | rb | g << 8;
}

// OverOpaque along a row of opaque pixels, each with its own coverage; four pixels
// at a time where SSE2 is there (16-bit lanes hold the same integers exactly).
void OverOpaqueRow(uint32_t* dst, const unsigned char* coverage, long count, uint32_t rgb)
{
    long i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // The colour's four bytes are widened to 16-bit lanes and repeated for two pixels; its top
    // byte is overwritten by the opaque mask at the store.
    const __m128i colour = _mm_unpacklo_epi8(_mm_set1_epi32(int(rgb)), zero);
    const __m128i full = _mm_set1_epi16(255);
    const __m128i one = _mm_set1_epi16(1);
    const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
    const auto over = [&](__m128i t, __m128i a)
    {
        // mullo keeps the low 16 bits, which for products up to 255 * 255 are the exact unsigned
        // value; the shifts are logical, so the lanes act as unsigned integers throughout.
        const __m128i x =
            _mm_add_epi16(_mm_mullo_epi16(colour, a), _mm_mullo_epi16(t, _mm_sub_epi16(full, a)));
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
    };
    for (; i + 4 <= count; i += 4)
    {
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        int32_t four;
        std::memcpy(&four, coverage + i, 4);
        __m128i a = _mm_cvtsi32_si128(four);
        // The two unpacks copy each coverage byte into all four byte lanes of its pixel, so one
        // alpha applies to every channel of that pixel.
        a = _mm_unpacklo_epi8(a, a);
        a = _mm_unpacklo_epi16(a, a);
        // The low half holds pixels 0 and 1 and the high half pixels 2 and 3; packus turns them
        // back into bytes without saturating, since every lane is at most 255.
        const __m128i low = over(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(a, zero));
        const __m128i high = over(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(a, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                         _mm_or_si128(_mm_packus_epi16(low, high), opaque));
    }
#endif
    // The remaining zero to three pixels, or every pixel without SSE2, go through the scalar
    // OverOpaque, which gives the same integers.
    for (; i < count; ++i)
        dst[i] = OverOpaque(dst[i], coverage[i], rgb);
}

// One glyph pixel of source alpha a (above 0 coverage) and colour rgb over a
// target pixel, in integers: a transparent target takes the source as it is.
// Full ink and ink over an opaque pixel, the common cases on a filled background,
// give the general formula's integers without its divisions.
inline void Composite(uint32_t& pixel, uint32_t a, uint32_t rgb)
{
    const uint32_t target = pixel;
    const uint32_t ta = target >> 24;
    // Because of this order, a transparent target wins even when a is 255, and the ta == 255 case
    // is reached only with a below 255.
    if (ta == 0)
    {
        pixel = a << 24 | rgb;
        return;
    }
    if (a == 255)
    {
        pixel = 0xFF000000u | rgb;
        return;
    }
    if (ta == 255)
    {
        pixel = OverOpaque(target, a, rgb);
        return;
    }
    // The general case: A is the combined alpha 1 - (1 - ta)(1 - a) in 0 to 255 units, and it is
    // at least 1 here because ta is above 0.
    const uint32_t A = 255 - ((255 - ta) * (255 - a)) / 255;
    auto blend = [&](int shift)
    {
        const uint32_t s = (rgb >> shift) & 0xFF, t = (target >> shift) & 0xFF;
        // The premultiplied sum a s + (255 - a) ta t / 255 is at most 255 * 255 < 65536 and A lies
        // between 1 and 255, so DivideBelow65536's bounds hold; dividing by A un-premultiplies the
        // colour.
        return DivideBelow65536(a * s + ((255 - a) * ta * t) / 255, A) << shift;
    };
    pixel = A << 24 | blend(16) | blend(8) | blend(0);
}

// The state of the measuring walk, kept to step back one character.
struct tWalkState
{
    // Pen, ink extremes and rect left are in 26.6 units; fMaxTop and fOverrideHeight are whole
    // pixels, taken from Floor of glyph tops and from image heights.
    FT_Pos fPen = 0;
    FT_Pos fMinLeft = 32000;
    FT_Pos fMaxRight = -32000;
    FT_Pos fMaxTop = -32000;
    // Where the run's rect starts: it stays 0 unless the first character is kerned against
    // previousChar.
    FT_Pos fRectLeft = 0;
    FT_Pos fOverrideHeight = 0;
};

FT_Pos Extent(const tWalkState& s)
{
    // The width runs from the leftmost of ink and rect left up to the pen, plus any ink past the
    // pen. Example: pen 640, ink from -64 to 704 and rect left 0 give 704 + 64 = 768, which
    // RoundUp makes 12 pixels.
    FT_Pos extent = s.fPen - std::min(s.fMinLeft, s.fRectLeft);
    if (s.fMaxRight - s.fPen > 0)
        extent += s.fMaxRight - s.fPen;
    return extent;
}

FT_Pos Tracking(const tFaceInfo& face, const tTextAttributes& run)
{
    const tFraction& t = run.mTracking();
    // A zero numerator or denominator means no tracking, which also keeps the division defined.
    if (t.mGetNumerator() == 0 || t.mGetDenominator() == 0)
        return 0;
    // Tracking is a fraction of the em: x_ppem times 64 in 26.6 units, scaled by the fraction and
    // truncated. Example: 12 ppem at 1/10 gives 76.8, so 76 is added after every character.
    return FT_Pos(double(face.fFace->size->metrics.x_ppem) * 64.0 * t.mGetNumerator() /
                  t.mGetDenominator());
}

} // namespace

// 1. Library, loading and unloading

tFreeTypeFontManager::tFreeTypeFontManager(unsigned long dpiX, unsigned long dpiY)
    : fDpiX(dpiX), fDpiY(dpiY)
{
    // Every FreeType allocation is routed through mAlloc, mFree and mRealloc, and user points back
    // at this manager.
    fMemory = new FT_MemoryRec_;
    fMemory->user = this;
    fMemory->alloc = &mAlloc;
    fMemory->free = &mFree;
    fMemory->realloc = &mRealloc;
    // On failure the manager stays usable but empty: fLibrary is null, and mLoadFontAs then
    // refuses every font.
    if (FT_New_Library(fMemory, &fLibrary) != 0)
    {
        fLibrary = nullptr;
        delete fMemory;
        fMemory = nullptr;
        return;
    }
    // Registers FreeType's built-in drivers and modules; without them no face could be opened.
    FT_Add_Default_Modules(fLibrary);
}

tFreeTypeFontManager::~tFreeTypeFontManager()
{
    // Faces are deleted before the library is shut down, because FreeType faces belong to their
    // library; fMemory is deleted last because FT_Done_Library still frees through it.
    mUnloadAllFonts(false);
    if (fLibrary)
        FT_Done_Library(fLibrary);
    delete fMemory;
}

void* tFreeTypeFontManager::mAlloc(FT_Memory, long size)
{
    // Uses a non-throwing new, so a failed allocation reaches FreeType as null.
    return new (std::nothrow) unsigned char[size_t(size)];
}

void tFreeTypeFontManager::mFree(FT_Memory, void* block)
{
    // Every block comes from mAlloc or mRealloc, which both use new[], so delete[] matches them.
    delete[] static_cast<unsigned char*>(block);
}

void* tFreeTypeFontManager::mRealloc(FT_Memory, long oldSize, long newSize, void* block)
{
    // On failure the old block is left in place and null is returned; otherwise the smaller of the
    // two sizes is copied and the old block is freed.
    auto* grown = new (std::nothrow) unsigned char[size_t(newSize)];
    if (!grown)
        return nullptr;
    if (block)
        std::memcpy(grown, block, size_t(std::min(oldSize, newSize)));
    delete[] static_cast<unsigned char*>(block);
    return grown;
}

bool tFreeTypeFontManager::mLoadFont(const tString& path, bool unused)
{
    return mLoadFontAs(path, kEmptyString, unused);
}

bool tFreeTypeFontManager::mLoadFont(const unsigned char* data, unsigned long size)
{
    return mLoadFontAs(data, size, kEmptyString);
}

bool tFreeTypeFontManager::mLoadFontAs(const tString& path, const tString& name, bool)
{
    tString neutral;
    if (!tIOUtils::mNativeToNeutralFileName(path, neutral))
        return false;
    // Through the resource lookup: the file index, the resource archives, then
    // the path on disk.
    unsigned char* data = nullptr;
    unsigned long long size = 0;
    if (!tIOUtils::mFindAndReadInEntireFile(neutral, data, size, false))
        return false;
    // The memory overload copies the bytes into the face, so this buffer can be released right
    // away, whatever the result.
    const bool loaded = mLoadFontAs(data, (unsigned long)size, name);
    delete[] data;
    return loaded;
}

bool tFreeTypeFontManager::mLoadFontAs(const unsigned char* data, unsigned long size,
                                       const tString& name)
{
    // Refused when the constructor left no library, when there is no data, or when size is zero.
    if (!fLibrary || !data || size == 0)
        return false;
    auto* face = new tFaceInfo;
    // FreeType reads a memory face from the caller's buffer for the face's whole life, so the face
    // keeps its own copy in fFontData rather than pointing at data.
    face->fFontData.assign(data, data + size);
    if (FT_New_Memory_Face(fLibrary, face->fFontData.data(), FT_Long(size), 0, &face->fFace) != 0)
    {
        face->fFace = nullptr;
        delete face;
        return false;
    }
    mInitFaceInfo(*face);
    // An explicit name files the face under that name; otherwise it goes under its family name,
    // with FamilyKey's substitutes applied.
    const tString key = !name.mIsEmpty()
                            ? name
                            : FamilyKey(face->fFace->family_name ? face->fFace->family_name : "");
    // fFaces holds several faces under one key, one for each weight and style of a family, and
    // lookups go through equal_range; the available-font set keeps each key only once.
    fFaces.emplace(key, face);
    mGetAvailableFonts().insert(key);
    return true;
}

void tFreeTypeFontManager::mInitFaceInfo(tFaceInfo& face)
{
    // Weight and strikeout metrics come from the OS/2 table when the font has one; otherwise those
    // fields keep the values tFaceInfo starts with.
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face.fFace, FT_SFNT_OS2)))
    {
        face.fWeight = os2->usWeightClass;
        face.fStrikeoutSize = os2->yStrikeoutSize;
        face.fStrikeoutPosition = os2->yStrikeoutPosition;
    }
    face.fBold = (face.fFace->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    face.fItalic = (face.fFace->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    // The style name is lowercased in ASCII, so that "SemiBold", for example, becomes "semibold"
    // and is caught by the "bold" test.
    std::string style = face.fFace->style_name ? face.fFace->style_name : "";
    for (char& c : style)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    // A face counts as bold through its style flag, a weight of 600 or more, or its style name,
    // and likewise for italic; these tests can only set a flag, never clear one.
    if (face.fWeight >= 600 || Contains(style, "demi") || Contains(style, "bold") ||
        Contains(style, "heavy") || Contains(style, "black"))
        face.fBold = true;
    if (Contains(style, "italic") || Contains(style, "oblique"))
        face.fItalic = true;
}

void tFreeTypeFontManager::mUnloadFont(const tString& name, bool glyphsOnly)
{
    const auto range = fFaces.equal_range(name);
    // With glyphsOnly, the rendered glyph and shadow caches of each face under the name are freed
    // while the faces stay loaded.
    if (glyphsOnly)
    {
        for (auto it = range.first; it != range.second; ++it)
        {
            it->second->mClearGlyphs();
            it->second->mClearGlyphShadows();
        }
        return;
    }
    // Otherwise every face under the name is deleted and its entries erased before the base class
    // handles the name.
    for (auto it = range.first; it != range.second; ++it)
        delete it->second;
    fFaces.erase(range.first, range.second);
    tFontManagerBase::mUnloadFont(name, false);
}

void tFreeTypeFontManager::mUnloadAllFonts(bool glyphsOnly)
{
    // Walks a copy of the names, so the loop does not depend on whether mUnloadFont changes the
    // set.
    const std::set<tString> names = mGetAvailableFonts();
    for (const tString& name : names)
        mUnloadFont(name, glyphsOnly);
}

// 2. Face lookup

tFaceInfo* tFreeTypeFontManager::mFindFont(const tTextAttributes& attributes)
{
    const auto range = fFaces.equal_range(attributes.mFontName());
    const bool bold = attributes.mIsBold();
    const bool italic = attributes.mIsItalic();
    // There are three ways to choose among the faces filed under the font name: an explicit
    // weight, the nearest weight, or a named style.
    if (attributes.mStyle().mIsEmpty())
    {
        const uint32_t weight = attributes.mWeight();
        // An explicit weight has to match exactly, together with bold and italic; no nearby weight
        // is accepted.
        if (weight != 0)
        {
            for (auto it = range.first; it != range.second; ++it)
            {
                const tFaceInfo& f = *it->second;
                if (f.fBold == bold && f.fItalic == italic && f.fWeight == weight)
                    return it->second;
            }
            return nullptr;
        }
        // A family of many weights: the face nearest 400 (plain) or 700 (bold)
        // in CSS's order, not whichever weight was loaded first.
        tFaceInfo* best = nullptr;
        long bestRank = 0;
        for (auto it = range.first; it != range.second; ++it)
        {
            const tFaceInfo& f = *it->second;
            if (f.fItalic != italic)
                continue;
            // A face without an OS/2 weight counts as 700 when flagged bold and as 400 otherwise.
            // The first face with the lowest rank wins, and if no face has the requested italic
            // state the result is null.
            const long rank = WeightRank(f.fWeight != 0 ? f.fWeight : (f.fBold ? 700 : 400), bold);
            if (best == nullptr || rank < bestRank)
            {
                best = it->second;
                bestRank = rank;
            }
        }
        return best;
    }
    // For a named style, the reference is the face whose style name matches the requested one in
    // both comparison and length; if several match, the last one in the range is used.
    const tFaceInfo* reference = nullptr;
    for (auto it = range.first; it != range.second; ++it)
    {
        const char* style = it->second->fFace->style_name;
        if (style && tString::mStrCmp(attributes.mStyle(), style) == 0 &&
            attributes.mStyle().mStrLen() == long(std::strlen(style)))
            reference = it->second;
    }
    if (!reference)
        return nullptr;
    for (auto it = range.first; it != range.second; ++it)
    {
        const tFaceInfo& f = *it->second;
        // Measured against the reference, bold asks for a heavier face and plain for one of the
        // same weight; italic asks for an italic face when the reference is upright, otherwise the
        // reference's own italic state. The first face meeting both conditions is returned.
        const bool weightOk =
            bold ? f.fWeight > reference->fWeight : f.fWeight == reference->fWeight;
        const bool italicOk =
            italic ? (f.fItalic && !reference->fItalic) : f.fItalic == reference->fItalic;
        if (weightOk && italicOk)
            return it->second;
    }
    return nullptr;
}

tFaceInfo* tFreeTypeFontManager::mFindFont(const tString& name, bool bold, bool italic)
{
    // Wraps the name and flags in a fresh attributes object, leaving its other settings as
    // constructed, and looks them up through the other overload.
    tTextAttributes attributes;
    attributes.mFontName(name);
    attributes.mBold(bold);
    attributes.mItalic(italic);
    return mFindFont(attributes);
}

// 3. Glyph caches and the shadow blur

const tGlyphInfo* tFreeTypeFontManager::mGetBitmapGlyphInfo(tFaceInfo::tGlyphMap& glyphs,
                                                            tFaceInfo& face, FT_UInt index)
{
    // The caller's choice of map decides which point size is cached; a hit returns without calling
    // FreeType.
    const auto found = glyphs.find(index);
    if (found != glyphs.end())
        return &found->second;
    // FT_Load_Glyph loads into the face's glyph slot at the size currently set, so mSetPointSize
    // must come before any call.
    if (FT_Load_Glyph(face.fFace, index, FT_LOAD_DEFAULT) != 0)
        return nullptr;
    // The load that makes the bitmap gives the measuring numbers too, so that no
    // glyph is loaded twice.
    const FT_Glyph_Metrics& g = face.fFace->glyph->metrics;
    tGlyphMetrics m;
    m.fLeft = g.horiBearingX;
    m.fRight = g.horiBearingX + g.width;
    m.fTop = g.horiBearingY;
    m.fAdvance = face.fFace->glyph->advance.x;
    m.fLoaded = true;
    // The metrics go into the map for the current size, and emplace keeps any existing entry. They
    // are stored before the bitmap steps, so they stay even if those steps fail.
    face.fMetrics[face.fCurrentSize].emplace(index, m);
    tGlyphInfo info;
    if (FT_Get_Glyph(face.fFace->glyph, &info.fGlyph) != 0)
        return nullptr;
    info.fAdvanceX = face.fFace->glyph->advance.x;
    info.fAdvanceY = face.fFace->glyph->advance.y;
    // Glyphs already in bitmap format are used as they are; outlines are rendered with 8-bit
    // antialiasing, and the final 1 lets FreeType replace the outline glyph with the bitmap one.
    if (info.fGlyph->format != FT_GLYPH_FORMAT_BITMAP &&
        FT_Glyph_To_Bitmap(&info.fGlyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0)
    {
        FT_Done_Glyph(info.fGlyph);
        return nullptr;
    }
    // The grid-fitted box in 26.6 units, which measuring prefers over the raw metrics once the
    // glyph is cached.
    FT_Glyph_Get_CBox(info.fGlyph, FT_GLYPH_BBOX_GRIDFIT, &info.fBox);
    return &glyphs.emplace(index, info).first->second;
}

const tGlyphMetrics* tFreeTypeFontManager::mGetGlyphMetrics(tFaceInfo& face,
                                                            tFaceInfo::tMetricsMap& metrics,
                                                            FT_UInt index)
{
    // The same numbers a fresh load gives, kept so measuring loads each glyph once;
    // the load makes the glyph's bitmap at the same time, for the drawing that
    // usually follows.
    auto found = metrics.find(index);
    // A miss loads the glyph through mGetBitmapGlyphInfo, which fills
    // face.fMetrics[face.fCurrentSize]; metrics has to be that same map for the second lookup to
    // find the entry.
    if (found == metrics.end())
    {
        mGetBitmapGlyphInfo(face.fGlyphs[face.fCurrentSize], face, index);
        found = metrics.find(index);
        // A failed load leaves a default entry in place, so the glyph is not loaded again; only
        // entries marked as loaded are returned.
        if (found == metrics.end())
            found = metrics.emplace(index, tGlyphMetrics()).first;
    }
    return found->second.fLoaded ? &found->second : nullptr;
}

// Box-blurs a tightly packed 8-bit buffer of width by rows into a target of width + 2 radiusX by
// rows + 2 radiusY bytes; any size or radius that is not positive leaves the target untouched and
// returns false.
bool tFreeTypeFontManager::mBoxBlur(unsigned char* target, const unsigned char* source, long width,
                                    long rows, long radiusX, long radiusY)
{
    if (width <= 0 || rows <= 0 || radiusX <= 0 || radiusY <= 0)
        return false;
    // Summed-area table with a zero first row and column.
    const long tw = width + 1;
    // Table entry (y, x) holds the sum of all source pixels above row y and left of column x, so
    // the sum over any rectangle takes four reads.
    std::vector<uint32_t> table(size_t(tw) * size_t(rows + 1), 0);
    for (long y = 0; y < rows; ++y)
    {
        uint32_t row = 0;
        for (long x = 0; x < width; ++x)
        {
            row += source[y * width + x];
            table[size_t((y + 1) * tw + x + 1)] = table[size_t(y * tw + x + 1)] + row;
        }
    }
    auto at = [&](long x, long y)
    {
        // Clamping the corners to the table makes every pixel outside the source count as 0.
        x = std::clamp(x, 0L, width);
        y = std::clamp(y, 0L, rows);
        return table[size_t(y * tw + x)];
    };
    // Each output pixel (k, j) averages the 2 radiusX by 2 radiusY window of source pixels that
    // ends just before column k and row j, so the output grows by twice the radius and keeps the
    // whole spread.
    const long outWidth = width + 2 * radiusX;
    const long outRows = rows + 2 * radiusY;
    // The divisor is always the full window, even at the edges, so ink fades towards the border.
    // Example: a single 255 pixel with radius 1 gives a 3 by 3 output in which the four pixels
    // covering it hold 255 / 4 = 63 and the rest hold 0.
    const uint32_t area = uint32_t(4 * radiusX * radiusY);
    for (long j = 0; j < outRows; ++j)
        for (long k = 0; k < outWidth; ++k)
        {
            const uint32_t sum = at(k, j) + at(k - 2 * radiusX, j - 2 * radiusY) -
                                 at(k - 2 * radiusX, j) - at(k, j - 2 * radiusY);
            // A sum never exceeds 255 times the area, so the min only guards the conversion to a
            // byte.
            target[j * outWidth + k] = static_cast<unsigned char>(std::min(255u, sum / area));
        }
    return true;
}

// Returns a blurred copy of a glyph's bitmap for shadows, cached by glyph index in shadows; half
// the offset is the blur radius.
const tGlyphInfo* tFreeTypeFontManager::mGetShadowGlyphInfo(tFaceInfo::tGlyphMap& glyphs,
                                                            tFaceInfo::tGlyphMap& shadows,
                                                            tFaceInfo& face, FT_UInt index,
                                                            long offset)
{
    // Example: an offset of 5 gives a blur radius of 2.
    const long r = offset / 2;
    // The plain glyph is fetched before the shadow cache is checked, so a glyph that cannot load
    // gives null and the bitmap cache is filled.
    const tGlyphInfo* source = mGetBitmapGlyphInfo(glyphs, face, index);
    if (!source)
        return nullptr;
    const auto found = shadows.find(index);
    if (found != shadows.end())
        return &found->second;
    tGlyphInfo info = *source;
    // The shadow is drawn from a separate copy, so the plain glyph's bitmap stays as it is.
    if (FT_Glyph_Copy(source->fGlyph, &info.fGlyph) != 0)
        return nullptr;
    auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(info.fGlyph);
    FT_Bitmap& bitmap = bitmapGlyph->bitmap;
    if (bitmap.width > 0 && bitmap.rows > 0 && r > 0)
    {
        const long w = long(bitmap.width);
        const long rows = long(bitmap.rows);
        // The rows are repacked without the pitch's padding, because mBoxBlur reads a tight width
        // by rows buffer.
        std::vector<unsigned char> tight(size_t(w * rows));
        for (long y = 0; y < rows; ++y)
            std::memcpy(&tight[size_t(y * w)], bitmap.buffer + y * bitmap.pitch, size_t(w));
        const long outWidth = w + 2 * r;
        const long outRows = rows + 2 * r;
        // The blurred buffer comes from mAlloc, the allocator behind the library's memory record,
        // because the glyph later frees its bitmap through that record.
        auto* blurred = static_cast<unsigned char*>(mAlloc(fMemory, outWidth * outRows));
        if (!blurred)
        {
            FT_Done_Glyph(info.fGlyph);
            return nullptr;
        }
        mBoxBlur(blurred, tight.data(), w, rows, r, r);
        mFree(fMemory, bitmap.buffer);
        bitmap.buffer = blurred;
        bitmap.width = (unsigned int)outWidth;
        bitmap.pitch = int(outWidth);
        bitmap.rows = (unsigned int)outRows;
        // The bitmap grew by r pixels on every side, so its origin moves r left and r up to keep
        // the blurred ink centred on the glyph.
        bitmapGlyph->left -= FT_Int(r);
        bitmapGlyph->top += FT_Int(r);
    }
    return &shadows.emplace(index, info).first->second;
}

// 4. Measuring a run

tTextRect tFreeTypeFontManager::mGetRenderedStringRect(long& leftOverhang, long& rightOverhang,
                                                       long& ascent, const tTextString& run,
                                                       long count, unsigned short previousChar,
                                                       long* maxWidth, long* fitCount)
{
    tTextRect rect;
    leftOverhang = 0;
    rightOverhang = 0;
    ascent = 0;
    // Without a face for the run, every output stays 0, fitCount is left untouched and an empty
    // rect is returned.
    tFaceInfo* face = mFindFont(run);
    if (!face)
        return rect;
    // Setting the size selects fCurrentSize, the key of the per-size glyph, metrics and kerning
    // caches used below.
    face->mSetPointSize(run.mPointSize(), fDpiX, fDpiY);
    const FT_Face ft = face->fFace;
    const tString& text = run.mGetDisplayedStr();
    const long length = text.mStrLen();
    // A negative count, or one past the end, measures the whole displayed string.
    if (count < 0 || count > length)
        count = length;
    const unsigned short* chars = length > 0 ? text.mWideStr() : nullptr;
    const bool kerning = FT_HAS_KERNING(ft) && !run.mIsKerningDisabled();
    const FT_Pos tracking = Tracking(*face, run);
    tFaceInfo::tGlyphMap& glyphs = face->fGlyphs[face->fCurrentSize];
    tFaceInfo::tMetricsMap& metrics = face->fMetrics[face->fCurrentSize];
    tFaceInfo::tKerningMap* kerningPairs = kerning ? &face->fKerning[face->fCurrentSize] : nullptr;
    const bool fitting = maxWidth && fitCount;

    FT_UInt previousIndex = 0;
    bool previousWasOverride = false;
    // No kerning against previousChar is applied when that character is an override image, since
    // an image has no glyph index.
    if (previousChar != 0 && kerning)
        previousIndex = face->mFindOverride(previousChar) ? 0 : face->mGetCharIndex(previousChar);

    tWalkState state;
    tWalkState beforePrevious = state;
    bool stopped = false;
    for (long i = 0; i < count; ++i)
    {
        // Before each character, once the extent already reaches maxWidth, the last character
        // taken is given back. Example: if three characters reach exactly maxWidth, the check
        // before the fourth sets fitCount to 2 and restores the state from before the third.
        if (fitting && RoundUp(Extent(state)) >= *maxWidth)
        {
            *fitCount = i > 0 ? i - 1 : 0;
            if (i > 0)
                state = beforePrevious;
            stopped = true;
            break;
        }
        // Kept so that beforePrevious can become the state from before this character once the
        // character is taken.
        const tWalkState before = state;
        const unsigned short c = chars[i];
        if (const tGlyphInfo* o = face->mFindOverride(c))
        {
            // Override images are sized in whole pixels, so * 64 converts them to 26.6, while
            // their advance is already in 26.6; an image also breaks kerning for the next
            // character.
            const FT_Pos left = state.fPen + o->fOffsetX * 64;
            state.fMinLeft = std::min(state.fMinLeft, left);
            state.fMaxRight = std::max(state.fMaxRight, left + o->fImage.fWidth * 64);
            state.fMaxTop = std::max(state.fMaxTop, FT_Pos(o->fImage.fHeight + o->fOffsetY));
            state.fOverrideHeight = std::max(state.fOverrideHeight, FT_Pos(o->fImage.fHeight));
            state.fPen += o->fAdvanceX + tracking;
            previousIndex = 0;
            previousWasOverride = true;
            beforePrevious = before;
            continue;
        }
        const FT_UInt index = face->mGetCharIndex(c);
        if (kerning && previousIndex && index && !previousWasOverride)
        {
            const FT_Pos delta = face->mGetKerning(*kerningPairs, previousIndex, index);
            state.fPen += delta;
            // Kerning against previousChar before the first character moves the rect's left edge,
            // so the returned fLeft can be negative; a delta of -64 gives Floor(-64) = -1.
            if (i == 0 && delta != 0)
                state.fRectLeft = state.fPen;
        }
        FT_Pos left, right, top, advance;
        // A rendered glyph's grid-fitted box is used when it is cached; otherwise the glyph's
        // metrics are used, which loads the glyph once.
        const auto cached = glyphs.find(index);
        if (cached != glyphs.end())
        {
            left = cached->second.fBox.xMin;
            right = cached->second.fBox.xMax;
            top = cached->second.fBox.yMax;
            advance = cached->second.fAdvanceX;
        }
        else if (const tGlyphMetrics* m = mGetGlyphMetrics(*face, metrics, index))
        {
            left = m->fLeft;
            right = m->fRight;
            top = m->fTop;
            advance = m->fAdvance;
        }
        else
        {
            // A glyph that cannot load adds nothing and changes neither the kerning partner nor
            // the state to step back to.
            continue;
        }
        state.fMinLeft = std::min(state.fMinLeft, left + state.fPen);
        state.fMaxRight = std::max(state.fMaxRight, right + state.fPen);
        state.fMaxTop = std::max(state.fMaxTop, Floor(top));
        state.fPen += advance + tracking;
        previousIndex = index;
        previousWasOverride = false;
        beforePrevious = before;
    }
    // When no early stop happened, a run whose full extent exceeds maxWidth gives back its last
    // character, while an extent equal to maxWidth keeps all count characters.
    if (fitting && !stopped)
    {
        if (*maxWidth < RoundUp(Extent(state)))
        {
            *fitCount = count > 0 ? count - 1 : 0;
            if (count > 0)
                state = beforePrevious;
        }
        else
        {
            *fitCount = count;
        }
    }

    // The overhangs are the ink left of the rect's left edge and the ink right of the pen, each
    // rounded up to whole pixels.
    if (state.fRectLeft - state.fMinLeft > 0)
        leftOverhang = RoundUp(state.fRectLeft - state.fMinLeft);
    if (state.fMaxRight - state.fPen > 0)
        rightOverhang = RoundUp(state.fMaxRight - state.fPen);
    const FT_Size_Metrics& sm = ft->size->metrics;
    ascent = RoundUp(sm.ascender);
    rect.fLeft = Floor(state.fRectLeft);
    rect.fTop = 0;
    rect.fRight = RoundUp(state.fPen);
    // The height is the largest of the ascender plus the descender, the font's line height, the
    // tallest glyph top, the override image heights and the face's override text height.
    rect.fBottom = std::max({long(RoundUp(sm.ascender) + RoundUp(-sm.descender)),
                             long(RoundUp(sm.height)), long(state.fMaxTop),
                             long(state.fOverrideHeight), face->mGetOverrideTextHeight()});
    return rect;
}

// 5. Drawing a document, runs and glyphs

bool tFreeTypeFontManager::mDrawTexttoBitmap(const tText& text, unsigned char* data, long width,
                                             long height, long bitDepth, long rowBytes,
                                             tTextRect* caretRect)
{
    // Glyphs and boxes are placed four bytes a pixel; a narrower bitmap would be
    // written past its rows, so only 32-bit bitmaps take text.
    if (!data || bitDepth != 32)
        return false;
    // All line sizes are measured first, so the block's total height is known before vertical
    // justification. The offset can be negative when the text is taller than the bitmap, and the
    // rows above 0 are then clipped.
    const size_t lineCount = text.fLines.size();
    std::vector<long> widths(lineCount), heights(lineCount), ascents(lineCount);
    long total = 0;
    for (size_t i = 0; i < lineCount; ++i)
    {
        mGetUncurvedLineSize(widths[i], heights[i], ascents[i], text, long(i), -1);
        total += heights[i];
    }
    long y = 0;
    if (text.fVerticalJustification == kTextJustifyBottom)
        y = height - total;
    else if (text.fVerticalJustification == kTextJustifyMiddle)
        y = (height - total) / 2;

    std::vector<long> bands;
    long x = 0;
    for (size_t i = 0; i < lineCount; ++i)
    {
        const tTextLine& line = text.fLines[i];
        // A justification other than left, centre or right keeps the x of the line before, or 0 on
        // the first line.
        if (line.fJustification == kTextJustifyLeft)
            x = 0;
        else if (line.fJustification == kTextJustifyCenter)
            x = (width - widths[i]) / 2;
        else if (line.fJustification == kTextJustifyRight)
            x = width - widths[i];
        // The rows left for this line; once y passes the bottom, the later lines get 0 rows and
        // empty bands.
        long visible = std::min(height - y, heights[i]);
        if (visible < 1)
            visible = 0;
        const long left = std::max(0L, x);
        const long right = std::min(width, x + widths[i]);
        const long top = std::max(0L, y);
        const long bottom = std::min(height, std::max(0L, y + visible));
        // One band per line, holding left, right, top and bottom in the order mCurveText reads
        // them.
        bands.insert(bands.end(), {left, right, top, bottom});
        if (widths[i] > 0 && top < bottom)
        {
            // Drawing is clipped at the band's bottom, so no part of this line lands below its
            // visible rows.
            const std::vector<tTextSelectionRect> boxes =
                mGetTextSelectionBoxes(x, y, text, long(i), ascents[i], caretRect);
            // Four passes run over the same boxes, drawing selection backgrounds, then shadows,
            // then text, then the caret, so each layer covers those drawn before it.
            for (const tTextSelectionRect& b : boxes)
                if (b.fSelectionBackground)
                    mDrawRectangle(data, width, bottom, b.mRect(), bitDepth, rowBytes,
                                   b.fText.mSelectedBackgroundColor());
            for (const tTextSelectionRect& b : boxes)
                if (b.fHasText && b.fShadow)
                    mDrawString(data, width, bottom, b.fText, b.mRect(), bitDepth, rowBytes,
                                b.mSelectedShadowColor(), false, true);
            for (const tTextSelectionRect& b : boxes)
                if (b.fHasText && !b.fShadow)
                    mDrawString(data, width, bottom, b.fText, b.mRect(), bitDepth, rowBytes,
                                b.mTextColor(), false, false);
            for (const tTextSelectionRect& b : boxes)
                if (b.fCaret && !b.fCaretInvisible)
                    mDrawCursor(data, width, bottom, b.mRect(), bitDepth, rowBytes,
                                text.fCursorColor);
        }
        y += visible;
    }
    // The curving pass runs on the finished bitmap, using each line's band.
    mCurveText(data, width, height, bitDepth, rowBytes, bands, text);
    return true;
}

void tFreeTypeFontManager::mDrawString(unsigned char* data, long width, long clipHeight,
                                       const tTextString& run, const tTextRect& rect, long bitDepth,
                                       long rowBytes, uint32_t color, bool, bool shadow)
{
    // Nothing is drawn when the rect is empty after clipping to the bitmap width and clip height;
    // each glyph is clipped again when it is drawn.
    if (!(rect.fLeft < std::min(width, rect.fRight)) ||
        !(rect.fTop < std::min(clipHeight, rect.fBottom)))
        return;
    tFaceInfo* face = mFindFont(run);
    if (!face)
        return;
    // This has to come before the cache lookups below, which are keyed by the face's current size.
    face->mSetPointSize(run.mPointSize(), fDpiX, fDpiY);
    const FT_Face ft = face->fFace;
    // The baseline sits ascent pixels below rect.fTop, and each glyph bitmap is placed by its top
    // bearing above it.
    const long ascent = RoundUp(ft->size->metrics.ascender);
    const FT_Fixed yScale = ft->size->metrics.y_scale;
    const bool kerning = FT_HAS_KERNING(ft) && !run.mIsKerningDisabled();
    const FT_Pos tracking = Tracking(*face, run);
    const long shadowOffset = shadow ? mCalculateShadowOffset(run.mPointSize()) : 0;
    tFaceInfo::tGlyphMap& glyphs = face->fGlyphs[face->fCurrentSize];
    tFaceInfo::tGlyphMap* shadows = shadow ? &face->fShadowGlyphs[face->fCurrentSize] : nullptr;
    tFaceInfo::tKerningMap* kerningPairs = kerning ? &face->fKerning[face->fCurrentSize] : nullptr;
    const tString& text = run.mGetDisplayedStr();
    const long length = text.mStrLen();
    const unsigned short* chars = length > 0 ? text.mWideStr() : nullptr;

    FT_Pos pen = FT_Pos(rect.fLeft) * 64;
    FT_UInt previousIndex = 0;
    for (long i = 0; i < length; ++i)
    {
        const unsigned short c = chars[i];
        // Override images are drawn only in the text pass, never as shadows, and they reset the
        // kerning partner just as they do in measuring.
        if (const tGlyphInfo* o = face->mFindOverride(c))
        {
            if (!shadow && o->fImage.fPixels)
                mDrawGlyph(o->fImage.fPixels, o->fImage.fRowBytes, true, color, data, width,
                           clipHeight, rowBytes, o->fImage.fWidth, o->fImage.fHeight,
                           o->fOffsetX + Floor(pen), o->fOffsetY + rect.fTop);
            pen += o->fAdvanceX + tracking;
            previousIndex = 0;
            continue;
        }
        const FT_UInt index = face->mGetCharIndex(c);
        const tGlyphInfo* glyph = mGetBitmapGlyphInfo(glyphs, *face, index);
        if (!glyph)
            continue;
        // The kerning moves only this glyph's position at this point; it is added to the pen
        // below, together with the advance and the tracking.
        const FT_Pos kern =
            kerning && previousIndex ? face->mGetKerning(*kerningPairs, previousIndex, index) : 0;
        if (!shadow)
        {
            const auto* bg = reinterpret_cast<const FT_BitmapGlyphRec*>(glyph->fGlyph);
            mDrawGlyph(bg->bitmap.buffer, bg->bitmap.pitch, false, color, data, width, clipHeight,
                       rowBytes, long(bg->bitmap.width), long(bg->bitmap.rows),
                       Floor(pen + kern) + bg->left, ascent + rect.fTop - bg->top);
        }
        else if (index != 0)
        {
            // sg->left and sg->top already include the blur's growth of shadowOffset / 2 on each
            // side, and the shadow is then moved a further shadowOffset / 2 in both x and y.
            const tGlyphInfo* blurred =
                mGetShadowGlyphInfo(glyphs, *shadows, *face, index, shadowOffset);
            if (blurred)
            {
                const auto* sg = reinterpret_cast<const FT_BitmapGlyphRec*>(blurred->fGlyph);
                mDrawGlyph(sg->bitmap.buffer, sg->bitmap.pitch, false, color, data, width,
                           clipHeight, rowBytes, long(sg->bitmap.width), long(sg->bitmap.rows),
                           Floor(pen + kern) + sg->left - shadowOffset / 2,
                           ascent + rect.fTop - sg->top - shadowOffset / 2);
            }
        }
        if (!shadow)
        {
            // Underline and strikeout run from this glyph's pen to the next glyph's, kerning
            // included, so neighbouring glyphs join into one unbroken bar.
            const long x0 = Floor(pen);
            const long x1 = Floor(pen + glyph->fAdvanceX + kern);
            if (run.mIsUnderlined())
            {
                // FreeType's underline_position is negative below the baseline, so negating it
                // moves the bar down; the bar is t pixels thick, at least 1, and centred on that
                // position.
                const long t = std::max(1L, ScaledUp(ft->underline_thickness, yScale));
                const long top =
                    ascent + rect.fTop +
                    long((static_cast<long long>(-ft->underline_position) * yScale) >> 22) - t / 2;
                mDrawRectangle(data, width, clipHeight, tTextRect{x0, top, x1, top + t}, bitDepth,
                               rowBytes, color);
            }
            // Strikeout needs the OS/2 strikeout position, so a face without one never draws it.
            if (run.mIsStruckOut() && face->fStrikeoutPosition != 0)
            {
                const long t = std::max(1L, ScaledUp(face->fStrikeoutSize, yScale));
                const long top = ascent + rect.fTop - ScaledUp(face->fStrikeoutPosition, yScale);
                mDrawRectangle(data, width, clipHeight, tTextRect{x0, top, x1, top + t}, bitDepth,
                               rowBytes, color);
            }
        }
        pen += glyph->fAdvanceX + kern + tracking;
        previousIndex = index;
    }
}

// Blends an 8-bit coverage bitmap, or with isImage a four-byte image, in colour at pixel (x, y) of
// the 32-bit bitmap, clipped to width and clipHeight.
void tFreeTypeFontManager::mDrawGlyph(const unsigned char* glyph, long glyphPitch, bool isImage,
                                      uint32_t color, unsigned char* data, long width,
                                      long clipHeight, long rowBytes, long glyphWidth,
                                      long glyphRows, long x, long y)
{
    if (glyphWidth < 1 || glyphRows < 1 || !glyph)
        return;
    // x and y can be negative, in which case the leading columns or rows are skipped.
    const long firstColumn = std::max(0L, -x);
    const long lastColumn = std::min(glyphWidth, width - x);
    const long firstRow = std::max(0L, -y);
    const long lastRow = std::min(glyphRows, clipHeight - y);
    const uint32_t colorAlpha = color >> 24;
    const uint32_t cr = (color >> 16) & 0xFF, cg = (color >> 8) & 0xFF, cb = color & 0xFF;
    for (long row = firstRow; row < lastRow; ++row)
    {
        const unsigned char* src = glyph + row * glyphPitch;
        auto* dst = reinterpret_cast<uint32_t*>(data + (y + row) * rowBytes) + x;
        if (isImage)
        {
            for (long col = firstColumn; col < lastColumn; ++col)
            {
                // Override images use four bytes a pixel, blue first and alpha fourth. Each
                // channel is pulled towards the colour by half the colour's own value: for a
                // colour channel of 255, the image keeps 128 / 255 of its value.
                const unsigned char* p = src + col * 4;
                if (p[3] == 0)
                    continue;
                const uint32_t sr = (cr * (cr / 2) + p[2] * (255 - cr / 2)) / 255;
                const uint32_t sg = (cg * (cg / 2) + p[1] * (255 - cg / 2)) / 255;
                const uint32_t sb = (cb * (cb / 2) + p[0] * (255 - cb / 2)) / 255;
                // The image pixel's alpha scales the colour's own alpha.
                Composite(dst[col], colorAlpha * p[3] / 255, sr << 16 | sg << 8 | sb);
            }
            continue;
        }
        // Opaque ink over a row of opaque pixels (the usual filled background): no
        // coverage, not even 0, needs a branch, so the loop runs without any.
        const uint32_t rgb = color & 0xFFFFFFu;
        // ANDing the alpha bytes of every pixel in the clipped row shows whether they are all
        // opaque.
        uint32_t opaque = 0xFF000000u;
        for (long col = firstColumn; col < lastColumn; ++col)
            opaque &= dst[col];
        if (colorAlpha == 255 && opaque == 0xFF000000u)
        {
            if (firstColumn < lastColumn)
                OverOpaqueRow(dst + firstColumn, src + firstColumn, lastColumn - firstColumn, rgb);
            continue;
        }
        // Otherwise each pixel with coverage goes through Composite, with the colour's alpha
        // scaling the coverage.
        for (long col = firstColumn; col < lastColumn; ++col)
            if (src[col] != 0)
                Composite(dst[col], colorAlpha * src[col] / 255, rgb);
    }
}

// 6. Fills

bool tFreeTypeFontManager::mDrawRectangle(unsigned char* data, long width, long clipHeight,
                                          const tTextRect& rect, long bitDepth, long rowBytes,
                                          uint32_t color)
{
    // Clipped to the bitmap width and the clip height; an empty result draws nothing and returns
    // false.
    const long left = std::max(0L, rect.fLeft);
    const long top = std::max(0L, rect.fTop);
    const long right = std::min(width, rect.fRight);
    const long bottom = std::min(clipHeight, rect.fBottom);
    if (left >= right || top >= bottom)
        return false;
    // The start is addressed at four bytes a pixel, the layout that mDrawTexttoBitmap requires.
    return gDrawRectangle(data + top * rowBytes + left * 4, right - left, bottom - top, bitDepth,
                          rowBytes, color);
}

bool tFreeTypeFontManager::mDrawCursor(unsigned char* data, long width, long clipHeight,
                                       const tTextRect& rect, long bitDepth, long rowBytes,
                                       uint32_t color)
{
    // The caret is a solid fill of its rect.
    return mDrawRectangle(data, width, clipHeight, rect, bitDepth, rowBytes, color);
}

// Paints dashed diagonal stripes of colour inside rect, clipped to the bitmap; the two unnamed
// arguments are not read.
void tFreeTypeFontManager::mDrawHatchRegion(unsigned char* data, long width, long clipHeight,
                                            const tTextRect& rect, long, long rowBytes,
                                            uint32_t color, long dash, long gap, long, long phase)
{
    const long left = std::max(0L, rect.fLeft);
    const long top = std::max(0L, rect.fTop);
    const long right = std::min(width, rect.fRight);
    const long bottom = std::min(clipHeight, rect.fBottom);
    // Each row repeats dash coloured pixels followed by gap untouched ones; a dash or period that
    // is not positive draws nothing.
    const long period = dash + gap;
    if (left >= right || top >= bottom || dash <= 0 || period <= 0)
        return;
    for (long y = top; y < bottom; ++y)
    {
        auto* row = reinterpret_cast<uint32_t*>(data + y * rowBytes);
        for (long x = left; x < right; ++x)
        {
            // The remainder is made non-negative, so a negative phase still lands between 0 and
            // period - 1. Example: dash 2, gap 2 and phase 0 paint the first two columns from left
            // and skip the next two.
            long p = (x - left + phase) % period;
            if (p < 0)
                p += period;
            if (p < dash)
                row[x] = color;
        }
        // The phase drops by one each row and wraps from 0 or below to period - 1, so the stripes
        // move one pixel to the right on each row below. Example with period 4, starting from
        // phase 3: 3, 2, 1, 0, 3.
        phase = phase - 1 < -1 ? period - 1 : phase - 1;
        if (phase == -1)
            phase = period - 1;
    }
}
