/*
 * Builds a still scene of the reader's page shelf. tThumbnail paints one of six miniature comic
 * pages into a 96 × 144 BGR buffer and hands it to the UI graphics interface as a texture.
 * gBuildShelfPreview loads the layout, installs it as the screen, finds its "Shelf" icon bar and
 * pins it to the bottom edge, then adds fIcons icons that cycle through the six thumbnails. It
 * selects, enlarges and centres one icon, bookmarks one, and routes a synthetic mouse move to the
 * hovered one, running the manager's update between these steps and twice at the end.
 */
#include "Source/tools/tShelfPreview.h"

#include "Application/tEventManager.h"
#include "Application/tMouseEvent.h"
#include "Graphics/tUIBitmapData.h"
#include "Graphics/tUIGraphicsInterface.h"
#include "Image/tImage.h"
#include "Platform/qEngineKeys.h"
#include "Source/Reader/tIconBar.h"
#include "Source/Reader/tIconButton.h"
#include "Source/Reader/tReaderShelf.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/Files/tUIXmlSerializer.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{

constexpr int kThumbWidth = 96;
constexpr int kThumbHeight = 144;
constexpr int kThumbKinds = 6;

struct tRGB
{
    int r, g, b;
};

// Linear blend where t = 0 gives a and t = 1 gives b; (200, 100, 0) taken 0.55 toward (40, 30, 30)
// gives (112, 61, 16), since each part is truncated toward zero.
tRGB Mix(const tRGB& a, const tRGB& b, double t)
{
    return {int(a.r + (b.r - a.r) * t), int(a.g + (b.g - a.g) * t), int(a.b + (b.b - a.b) * t)};
}

// A comic page in miniature: paper, a few inked panels in the page's colours
// with a sky fading down each, and speech balloons.
class tThumbnail
{
public:
    explicit tThumbnail(int kind) : fPixels(std::size_t(kThumbWidth) * kThumbHeight * 3)
    {
        static const tRGB kSkies[kThumbKinds][2] = {
            {{72, 118, 196}, {188, 214, 240}}, {{214, 92, 60}, {250, 196, 120}},
            {{46, 140, 110}, {170, 224, 180}}, {{120, 70, 170}, {220, 170, 230}},
            {{30, 40, 80}, {90, 110, 170}},    {{200, 160, 40}, {250, 230, 150}},
        };
        mFill(0, 0, kThumbWidth, kThumbHeight, {244, 238, 222});
        // Rows of panels: a wide one, two side by side, a wide one.
        const int gutter = 5;
        // Panel row r spans rows[r] to rows[r+1] less the gutter, so the three rows are 37, 39 and
        // 41 pixels high.
        const int rows[4] = {6, 48, 92, 138};
        for (int row = 0; row < 3; ++row)
        {
            const int top = rows[row], bottom = rows[row + 1] - gutter;
            // The middle row is always split in two, the third row only for odd kinds.
            const bool split = row == 1 || (row == 2 && kind % 2 == 1);
            // The split point moves with kind and row to 38, 48 or 58; for kind 0 in row 1 it is
            // 48, giving panels from 6 to 46 and from 50 to 90.
            const int middle = split ? kThumbWidth / 2 + ((kind + row) % 3 - 1) * 10 : kThumbWidth;
            const int lefts[2] = {6, middle + gutter / 2};
            const int rights[2] = {split ? middle - gutter / 2 : kThumbWidth - 6, kThumbWidth - 6};
            for (int panel = 0; panel < (split ? 2 : 1); ++panel)
            {
                // Sky colours rotate through the table by kind + row + panel, wrapping at six.
                const tRGB* sky = kSkies[(kind + row + panel) % kThumbKinds];
                mPanel(lefts[panel], top, rights[panel], bottom, sky[0], sky[1],
                       kind + row * 3 + panel);
            }
        }
    }
    // Made a texture by the graphics interface; null without one.
    tUIBitmapData* mTexture()
    {
        // Without a graphics interface there is nothing to create a texture with.
        tUIGraphicsInterface* graphics = tUIManager::mGetGraphicsInterface();
        if (graphics == nullptr)
            return nullptr;
        // The buffer is 24-bit BGR with the top row first, which the top-down flag tells tImage.
        tImage image(fPixels.data(), kThumbWidth, kThumbHeight, 24);
        image.mSetTopDown(true);
        return graphics->mCreateTexture(&image, false);
    }

private:
    void mSet(int x, int y, const tRGB& c)
    {
        // Every draw is clipped to the thumbnail, so shapes may run over its edges.
        if (x < 0 || y < 0 || x >= kThumbWidth || y >= kThumbHeight)
            return;
        unsigned char* p = &fPixels[(std::size_t(y) * kThumbWidth + x) * 3];
        // Channels are clamped to 0..255 and stored blue, green, red.
        p[0] = static_cast<unsigned char>(std::clamp(c.b, 0, 255));
        p[1] = static_cast<unsigned char>(std::clamp(c.g, 0, 255));
        p[2] = static_cast<unsigned char>(std::clamp(c.r, 0, 255));
    }
    void mFill(int left, int top, int right, int bottom, const tRGB& c)
    {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                mSet(x, y, c);
    }
    void mPanel(int left, int top, int right, int bottom, const tRGB& high, const tRGB& low,
                int seed)
    {
        // At least 1 so the gradient never divides by zero for an empty panel.
        const int height = std::max(1, bottom - top);
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                mSet(x, y, Mix(high, low, double(y - top) / height));
        // Ground and a figure's silhouette.
        const tRGB ground = Mix(low, {40, 30, 30}, 0.55);
        // Ground covers the bottom quarter in the panel's low sky colour taken 55% toward (40, 30,
        // 30).
        mFill(left, bottom - height / 4, right, bottom, ground);
        // The figure stands a quarter, half or three quarters across by seed % 3; its body is 7
        // pixels wide from half height down to the ground, and its head is a disc of radius 3 just
        // above the body.
        const int figure = left + (right - left) * (1 + seed % 3) / 4;
        mFill(figure - 3, bottom - height / 2, figure + 4, bottom - height / 4, {34, 28, 36});
        for (int y = -3; y <= 3; ++y)
            for (int x = -3; x <= 3; ++x)
                if (x * x + y * y <= 9)
                    mSet(figure + x, bottom - height / 2 - 4 + y, {34, 28, 36});
        // A balloon near the top.
        if (seed % 2 == 0 && right - left > 30)
        {
            // A 25 × 13 ellipse centred 9 pixels below the panel top and two fifths across, drawn
            // only for even seeds in panels wider than 30.
            const int cx = left + (right - left) * (2 + seed % 2) / 5, cy = top + 9;
            for (int y = -6; y <= 6; ++y)
                for (int x = -12; x <= 12; ++x)
                    if (x * x * 36 + y * y * 144 <= 36 * 144)
                        mSet(cx + x, cy + y, {252, 252, 250});
        }
        // Ink.
        for (int x = left; x < right; ++x)
        {
            // The one-pixel border is drawn last so it lies over sky, ground, figure and balloon.
            mSet(x, top, {20, 20, 24});
            mSet(x, bottom - 1, {20, 20, 24});
        }
        for (int y = top; y < bottom; ++y)
        {
            mSet(left, y, {20, 20, 24});
            mSet(right - 1, y, {20, 20, 24});
        }
    }

    std::vector<unsigned char> fPixels;
};

// Builds a mouse-move event at the point, truncating its coordinates to whole pixels, and queues
// it on events.
void QueueMove(tEventManager& events, const tUIPoint& point, double now)
{
    auto* event = new tMouseEvent;
    event->fType = kMouseMove;
    event->fX = int32_t(point.fX);
    event->fY = int32_t(point.fY);
    event->fTime = now;
    events.mAddMessage(event);
}

} // namespace

tIconButton* gAddShelfIcon(tIconBar* shelf, long tag, const char* name)
{
    tIconButton* icon = tReaderShelf::mMakeIcon(shelf, tag);
    icon->mSetName(tString(name));
    shelf->mAddIcon(icon);
    return icon;
}

bool gBuildShelfPreview(tShelfPreviewScene& scene, unsigned long width, unsigned long height,
                        tEventManager& events, double now)
{
    tString path;
    tUIManager::mGetActualPath(tString(kShelfPreviewLayout), path);
    tUIXmlSerializer serializer;
    tUIScreen* screen = serializer.mLoadFromFile(path);
    if (screen == nullptr)
    {
        std::fprintf(stderr, "%s gives no screen\n", kShelfPreviewLayout);
        return false;
    }
    // The screen is installed before the shelf is looked up, so it stays installed when that
    // lookup fails.
    tUIManager::mSetScreen(screen, width, height);
    auto* shelf = dynamic_cast<tIconBar*>(screen->mFindControlByName("Shelf"));
    if (shelf == nullptr)
    {
        std::fprintf(stderr, "%s holds no \"Shelf\" icon bar\n", kShelfPreviewLayout);
        return false;
    }
    // The scene's pointers are set only once the shelf has been found.
    scene.fScreen = screen;
    scene.fShelf = shelf;
    tUIManager::mUpdate(now);

    // Where the reader puts it, with the reader's default speed and skew.
    const long top = long(height) - shelf->mGetActualHeight(true);
    // The shelf's top is the screen height less its actual height, so 1080 high with a 200-high
    // shelf gives 880; both the top and the shown top take it.
    shelf->mSetTop(top);
    shelf->mSetShownTop(top);
    shelf->mSetMaxScrollRate(500);
    shelf->mSetIconSkew(10, 5);
    shelf->mSetIconPrefix(tString("Page "));

    // One texture per kind; icon i gets kind i % 6, so icons 0, 6 and 12 share one.
    tAutoPtr<tUIBitmapData> thumbnails[kThumbKinds];
    for (int kind = 0; kind < kThumbKinds; ++kind)
        thumbnails[kind] = tAutoPtr<tUIBitmapData>(tThumbnail(kind).mTexture());
    scene.fIconButtons.clear();
    for (int i = 0; i < scene.fIcons; ++i)
    {
        tIconButton* icon = gAddShelfIcon(shelf, i, std::to_string(i + 1).c_str());
        icon->mSetBackground(thumbnails[i % kThumbKinds]);
        // Only the icon whose index equals fBookmarked is bookmarked; an index out of range
        // bookmarks none.
        icon->mSetBookmarked(i == scene.fBookmarked);
        scene.fIconButtons.push_back(icon);
    }
    // An out-of-range fSelected, such as -1, leaves the shelf without a selection.
    if (scene.fSelected >= 0 && scene.fSelected < scene.fIcons)
    {
        shelf->mAddSelectedIcon(scene.fIconButtons[std::size_t(scene.fSelected)]);
        shelf->mEnlargeSelectedIcons();
        tUIManager::mUpdate(now);
        shelf->mCenterSelectedIcons(false);
    }
    tUIManager::mUpdate(now);
    if (scene.fHovered >= 0 && scene.fHovered < scene.fIcons)
    {
        const tIconButton* icon = scene.fIconButtons[std::size_t(scene.fHovered)];
        tUIRect rect;
        icon->mGetControlScreenRect(rect);
        // The pointer goes to the icon's horizontal midpoint as the icon bar computes it and to
        // the vertical middle of its screen rectangle.
        scene.fPointer = tUIPoint(tIconBar::mGetMidpointOfIcon(icon), rect.fTop + rect.fHeight / 2);
        QueueMove(events, scene.fPointer, now);
        // The queued move is routed at once and then released from the queue.
        tUIManager::mProcessEvents(&events);
        events.mReleaseHandledAndOldEvents(-1e300, 0);
    }
    tUIManager::mUpdate(now);
    tUIManager::mUpdate(now + 0.01);
    return true;
}
