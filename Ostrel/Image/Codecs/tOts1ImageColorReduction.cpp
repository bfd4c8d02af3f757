/*
 * Counts the colours of a 32-bit picture and reduces them in place in one of two ways. Both
 * reductions first make sure there are 32-bit pixels (mPrepare32BitPixels), then take from
 * mCountColors the colours by falling count, with each colour's count left in the thread's
 * fHistogram, which mOts1SortPredicate reads afterwards. mReduceColorsDither picks a palette by
 * frequency-weighted farthest-point selection and maps every pixel onto it with error diffusion.
 * mReduceColorsLowPassFilter folds each colour into a nearby colour that is no less frequent and
 * rewrites the pixels through that mapping. Throughout, any pixel whose alpha is 0 is handled as
 * the colour 0, so all fully transparent pixels count as one colour.
 */
#include "Image/Codecs/tOts1Image.h"

#include "Image/PixelLayouts.h"

#include <algorithm>
#include <array>
#include <new>

// Colour counting and the two colour reductions of tOts1Image.

namespace
{

// A pixel word as its alpha-less colour 0 when alpha is 0.
inline uint32_t storedColor(uint32_t pixel)
{
    // Only the alpha byte is tested: 0x00FF0000 and 0x0000FF00 both become 0, while 0x01FF0000
    // stays as it is.
    return (pixel >> 24) == 0 ? 0 : pixel;
}

// Alpha, red, green and blue of a colour, each as a fraction of 255.
using tChannels = std::array<double, 4>;

// The order is alpha, red, green, blue, taken from the high byte down; 0xFF800000 gives {1, about
// 0.502, 0, 0}.
tChannels channelsOf(uint32_t color)
{
    return {double(color >> 24) / 255.0, double((color >> 16) & 0xFF) / 255.0,
            double((color >> 8) & 0xFF) / 255.0, double(color & 0xFF) / 255.0};
}

// Alpha counts three times as much as each colour channel.
double distance(const tChannels& a, const tChannels& b)
{
    // With channels between 0 and 1 the result runs from 0 to 6, the 6 coming only when every
    // channel differs fully.
    const double da = a[0] - b[0], dr = a[1] - b[1], dg = a[2] - b[2], db = a[3] - b[3];
    return 3 * da * da + dr * dr + dg * dg + db * db;
}

void addScaled(tChannels& target, const tChannels& error, double factor, bool clamp)
{
    for (int c = 0; c < 4; ++c)
    {
        target[c] += error[c] * factor;
        if (clamp)
            target[c] = std::clamp(target[c], 0.0, 1.0);
    }
}

} // namespace

// One map per thread; mCountColors clears it before each count.
thread_local std::unordered_map<uint32_t, uint32_t> tOts1Image::fHistogram;

// operator[] adds a colour that is not in the map with the count 0, so such a colour sorts after
// every counted one.
bool tOts1Image::mOts1SortPredicate(uint32_t a, uint32_t b)
{
    return fHistogram[a] > fHistogram[b];
}

// The pixel buffer is checked again after the conversion, which may replace it.
bool tOts1Image::mPrepare32BitPixels()
{
    if (mGetFullImage() == nullptr)
        return false;
    if (mGetBitDepth() != 32 && !mConvertImageTo32Bits())
        return false;
    return mGetFullImage() != nullptr;
}

// Builds the list in one pass over the pixels: the map first holds each colour's position in the
// list, so repeats only bump that entry's count. For pixels B, A, A, B the list is B:2, A:2; the
// stable sort keeps B first because it appeared first.
std::vector<uint32_t> tOts1Image::mCountColors()
{
    fHistogram.clear();
    std::vector<std::pair<uint32_t, uint32_t>> seen;
    const unsigned char* pixels = mGetFullImage();
    const size_t rowBytes = mGetRowWidthInBytes();
    const unsigned long width = mGetWidth(), height = mGetHeight();
    for (unsigned long y = 0; y < height; ++y)
    {
        const unsigned char* row = pixels + y * rowBytes;
        for (unsigned long x = 0; x < width; ++x)
        {
            const uint32_t color = storedColor(gLoadPixel32(row + 4 * x));
            // try_emplace stores the position only for a colour not yet in the map; a repeat
            // leaves the map as it is and yields its stored position.
            auto [entry, fresh] = fHistogram.try_emplace(color, uint32_t(seen.size()));
            if (fresh)
                seen.emplace_back(color, 1);
            else
                ++seen[entry->second].second;
        }
    }
    // The map held positions in the list while counting; it ends with counts.
    std::stable_sort(seen.begin(), seen.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<uint32_t> colors;
    colors.reserve(seen.size());
    // Each map value is overwritten from a position with a count, so the map holds counts from
    // here on.
    for (const auto& [color, count] : seen)
    {
        fHistogram[color] = count;
        colors.push_back(color);
    }
    return colors;
}

// Leaves the pixels untouched and returns true when the picture already has no more than maximum
// colours, including a picture with no pixels at all; maximum 0 with any colour present fails.
bool tOts1Image::mReduceColorsDither(unsigned long maximum)
{
    if (!mPrepare32BitPixels())
        return false;
    std::vector<uint32_t> colors = mCountColors();
    if (colors.size() <= maximum)
        return true;
    if (maximum == 0)
        return false;

    // Farthest-point selection weighted by frequency, from the most frequent.
    std::vector<uint32_t> chosen{colors.front()};
    // fDistance is the distance to the nearest colour chosen so far, fCount the colour's count as
    // a double for the score.
    struct tCandidate
    {
        uint32_t fColor;
        double fCount;
        tChannels fChannels;
        double fDistance;
    };
    std::vector<tCandidate> candidates;
    candidates.reserve(colors.size() - 1);
    const tChannels first = channelsOf(colors.front());
    for (size_t i = 1; i < colors.size(); ++i)
    {
        const tChannels c = channelsOf(colors[i]);
        // The only colour chosen so far is the most frequent one, so each starting distance is
        // measured against it.
        candidates.push_back({colors[i], double(fHistogram[colors[i]]), c, distance(c, first)});
    }
    while (chosen.size() < maximum && !candidates.empty())
    {
        size_t best = 0;
        // Score is distance times count: a colour seen 100 times at distance 0.01 scores 1, one
        // seen twice at distance 1 scores 2 and is taken first. On equal scores the earlier, no
        // less frequent candidate wins, since candidates keep the falling-count order.
        double bestScore = candidates[0].fDistance * candidates[0].fCount;
        for (size_t i = 1; i < candidates.size(); ++i)
        {
            const double score = candidates[i].fDistance * candidates[i].fCount;
            if (score > bestScore)
            {
                best = i;
                bestScore = score;
            }
        }
        const tChannels picked = candidates[best].fChannels;
        chosen.push_back(candidates[best].fColor);
        candidates.erase(candidates.begin() + long(best));
        // Each remaining distance had already been folded against every earlier pick, so only the
        // new pick can lower it.
        for (tCandidate& c : candidates)
            c.fDistance = std::min(c.fDistance, distance(c.fChannels, picked));
    }

    // Error diffusion with half the usual Floyd-Steinberg shares. The work rows
    // have one spare column and there is one spare row to take the spill.
    const size_t width = mGetWidth(), height = mGetHeight();
    const size_t stride = width + 1;
    // The trailing () zeroes every cell, so the spare column and row start at 0.
    tChannels* work = new (std::nothrow) tChannels[(height + 1) * stride]();
    if (work == nullptr)
        return false;
    unsigned char* pixels = mGetFullImage();
    const size_t rowBytes = mGetRowWidthInBytes();
    // The work grid holds each pixel as fractions, with alpha-0 pixels already turned into the
    // colour 0.
    for (size_t y = 0; y < height; ++y)
        for (size_t x = 0; x < width; ++x)
            work[y * stride + x] =
                channelsOf(storedColor(gLoadPixel32(pixels + y * rowBytes + 4 * x)));
    std::vector<tChannels> palette;
    for (uint32_t color : chosen)
        palette.push_back(channelsOf(color));

    // Pixels are taken left to right and top to bottom, so errors go only to cells not yet read.
    for (size_t y = 0; y < height; ++y)
    {
        unsigned char* row = pixels + y * rowBytes;
        for (size_t x = 0; x < width; ++x)
        {
            tChannels& entry = work[y * stride + x];
            size_t best = 0;
            // 10 lies above 6, the largest distance between two colours with channels within 0..1,
            // so the first palette entry closer than that is taken.
            double bestDistance = 10.0;
            for (size_t i = 0; i < palette.size(); ++i)
            {
                const double d = distance(entry, palette[i]);
                if (d < bestDistance)
                {
                    best = i;
                    bestDistance = d;
                }
            }
            gStorePixel32(row + 4 * x, chosen[best]);
            tChannels error;
            // A red gap of 0.32 gives 0.01 per share: 0.07 to the right, 0.03 lower left, 0.05
            // below and 0.01 lower right.
            for (int c = 0; c < 4; ++c)
                error[c] = (entry[c] - palette[best][c]) / 32.0;
            // The lower-left neighbour of the first pixel is the spare column
            // of this row, which is never read back.
            const size_t below = (y + 1) * stride + x;
            // Only the right and lower-left cells are clamped to 0..1 after the addition; the
            // cells below and lower right take their shares unclamped and are held to range only
            // when a later clamped share lands on them.
            addScaled(work[y * stride + x + 1], error, 7, true);
            addScaled(work[below - 1], error, 3, true);
            addScaled(work[below], error, 5, false);
            addScaled(work[below + 1], error, 1, false);
        }
    }
    delete[] work;
    return true;
}

// The level None returns true before any check, even for a picture without pixels.
bool tOts1Image::mReduceColorsLowPassFilter(tImageBase::eColorCompressionLevel level)
{
    if (level == kColorCompressionNone)
        return true;
    if (!mPrepare32BitPixels())
        return false;
    std::vector<uint32_t> colors = mCountColors();

    // A colour kept as it is, with its channels as integers 0..255 in the order alpha, red, green,
    // blue.
    struct tEntry
    {
        uint32_t fColor;
        uint32_t fCount;
        std::array<int, 4> fChannels;
    };
    std::vector<tEntry> kept;
    std::unordered_map<uint32_t, uint32_t> merged;
    for (uint32_t color : colors)
    {
        const std::array<int, 4> c{int(color >> 24), int((color >> 16) & 0xFF),
                                   int((color >> 8) & 0xFF), int(color & 0xFF)};
        // Colours arrive in falling count, so every kept colour is at least as frequent as this
        // one.
        const uint32_t count = fHistogram[color];
        // For a level whose value is 2, a colour seen 4 times gets max(0.1, 16) = 16, one seen
        // 1000 times max(0.1, 0.064) = 0.1: rare colours merge across much larger gaps.
        const float threshold =
            std::max(0.05f * float(level), 16.0f * float(1u << level) / float(count));
        // The nearest colour before this one, weighted towards the bright end;
        // the sum is abandoned as soon as it passes the best so far.
        float best = threshold;
        tEntry* nearest = nullptr;
        for (tEntry& other : kept)
        {
            float sum = 0;
            int channel = 0;
            for (; channel < 3; ++channel)
            {
                const float d = float(c[channel] - other.fChannels[channel]);
                // Each squared gap is weighted by (channel + 17) / 272 of the colour being placed:
                // 1 at 255 and 1/16 at 0, so a gap of 4 costs 16 in a bright channel and 1 in a
                // dark one.
                sum += d * d * float(c[channel] + 17) / 272.0f;
                if (sum > best)
                    break;
            }
            if (channel < 3)
                continue;
            const float d = float(c[3] - other.fChannels[3]);
            sum += d * d * float(c[3] + 17) / 272.0f;
            if (sum < best)
            {
                best = sum;
                nearest = &other;
            }
        }
        if (nearest != nullptr)
        {
            // The target is always a kept colour, and a kept colour is never a key here, so each
            // lookup below ends after one step.
            merged[color] = nearest->fColor;
            nearest->fCount += count;
        }
        else
            kept.push_back({color, count, c});
    }

    unsigned char* pixels = mGetFullImage();
    const size_t rowBytes = mGetRowWidthInBytes();
    for (unsigned long y = 0; y < mGetHeight(); ++y)
        for (unsigned long x = 0; x < mGetWidth(); ++x)
        {
            unsigned char* p = pixels + y * rowBytes + 4 * x;
            // Every pixel is rewritten, so alpha-0 pixels become 0 even where no colour was
            // merged.
            uint32_t color = storedColor(gLoadPixel32(p));
            for (auto to = merged.find(color); to != merged.end(); to = merged.find(color))
                color = to->second;
            gStorePixel32(p, color);
        }
    return true;
}
