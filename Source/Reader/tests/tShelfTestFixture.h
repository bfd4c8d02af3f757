#pragma once

// What the shelf tests share: the button fixture's manager, screen, input and
// recording graphics, and a shelf built in code as the reader builds it, its
// icons bound to the shelf's click handler.

#include "UserInterface/TestKit/tButtonTestFixture.h"

#include "Source/Reader/tIconBar.h"
#include "Source/Reader/tIconButton.h"
#include "Source/tools/tShelfPreview.h"
#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Core/tUIRenderer.h"
#include "UserInterface/Layout/tDirectLayout.h"

#include <string>
#include <vector>

struct tShelfSetup
{
    long fLeft = 0;
    long fTop = 60;
    unsigned long fWidth = 400;
    unsigned long fHeight = 200;
    int fIcons = 10;
    long fMaxIconWidth = 100;
    long fMaxIconHeight = 150;
    long fSpacing = 8;
    unsigned long fScrollRate = 4096;
    unsigned long fStoppingDistance = 320;
    float fStoppingFactor = 2.0f;
    long fScrollChange = 100;
    eOrientation fOrientation = kOrientationHorizontal;
};

class tShelfTest : public tButtonTest
{
protected:
    // Frames 1/128 s apart: positions move by whole pixels at the speeds used.
    static constexpr double kFrame = 1.0 / 128.0;

    // Without arrow pictures each arrow is one 16-pixel cell of the default
    // button image, so the icon area is the shelf's width less 32.
    tIconBar* mShelf(const tShelfSetup& setup = tShelfSetup())
    {
        auto* bar = new tIconBar();
        bar->mSetOrientation(setup.fOrientation);
        bar->mSetMaxIconWidth(setup.fMaxIconWidth);
        bar->mSetMaxIconHeight(setup.fMaxIconHeight);
        bar->mSetIconSpacing(setup.fSpacing);
        bar->mSetScrollChange(setup.fScrollChange);
        bar->mSetMaxStoppingDistance(setup.fStoppingDistance);
        bar->mSetStoppingDistanceFactor(setup.fStoppingFactor);
        bar->mSetMaxScrollRate(setup.fScrollRate);
        bar->mSetIconPrefix(tString("PG "));
        fIcons.clear();
        for (int i = 0; i < setup.fIcons; ++i)
            fIcons.push_back(mIcon(bar, i));
        fBar = mAdd(bar, setup.fLeft, setup.fTop, setup.fWidth, setup.fHeight);
        bar->mSetShownTop(setup.fTop);
        // As the layout loader ends a loaded shelf.
        bar->mFinishedLoading();
        mFrame();
        return bar;
    }
    tIconButton* mIcon(tIconBar* bar, int index)
    {
        return gAddShelfIcon(bar, index, std::to_string(index).c_str());
    }
    static tUIRect Screen(const tUIControl* control)
    {
        tUIRect rect;
        control->mGetControlScreenRect(rect);
        return rect;
    }
    static tUISize Size(const tUIControl* control)
    {
        return tUISize(control->mGetActualWidth(true), control->mGetActualHeight(true));
    }
    static std::string SizeText(const tUISize& size)
    {
        return std::to_string(size.fWidth) + "x" + std::to_string(size.fHeight);
    }
    static std::string SizeText(const tUIControl* control) { return SizeText(Size(control)); }
    // A point inside the control, dx and dy from its top-left corner.
    static tUIPoint At(const tUIControl* control, long dx, long dy)
    {
        const tUIRect rect = Screen(control);
        return tUIPoint(rect.fLeft + dx, rect.fTop + dy);
    }
    void mMove(const tUIPoint& point, int32_t buttons = 0)
    {
        fInput.mMouseMove(int32_t(point.fX), int32_t(point.fY), buttons);
        mFrame();
    }
    void mPress(const tUIPoint& point)
    {
        fInput.mLeftDown(int32_t(point.fX), int32_t(point.fY));
        mFrame();
    }
    void mRelease(const tUIPoint& point)
    {
        fInput.mLeftUp(int32_t(point.fX), int32_t(point.fY));
        mFrame();
    }
    void mStep() { mFrameAt(fNow + kFrame); }
    // Draw calls of that renderer for the control.
    const std::vector<tDrawCall>& mRenderWith(const tUIRenderer& renderer, tUIControl* control)
    {
        fGraphics.fCalls.clear();
        renderer.mOnRender(control, &fGraphics);
        return fGraphics.fCalls;
    }
    // Frames until the shelf has stopped moving (at most a few seconds); the
    // stack's position after each.
    std::vector<long> mRunUntilStill()
    {
        std::vector<long> positions;
        for (int frame = 0; frame < 1024 && fBar->mGetShelfState() == tIconBar::kShelfMoving;
             ++frame)
        {
            mStep();
            positions.push_back(fBar->mGetStackPosition());
        }
        return positions;
    }

    tIconBar* fBar = nullptr;
    std::vector<tIconButton*> fIcons;
};

// "x,y" of the four corners, top-left, top-right, bottom-left, bottom-right.
inline std::string gCornersText(const tDistortionPoints& points)
{
    std::string out;
    for (int corner = 0; corner < 4; ++corner)
    {
        const auto c = tDistortionPoints::eCorner(corner);
        out += (corner ? " " : "") + std::to_string(points.mGetX(c)) + "," +
               std::to_string(points.mGetY(c));
    }
    return out;
}

// Lengths and first per-frame steps of the moves in a run of positions that
// starts at start; a frame without movement ends a move.
struct tMoveRun
{
    long fDistance;
    long fFirstStep;
    bool operator==(const tMoveRun& other) const
    {
        return fDistance == other.fDistance && fFirstStep == other.fFirstStep;
    }
};

inline std::vector<tMoveRun> gMoves(long start, const std::vector<long>& positions)
{
    std::vector<tMoveRun> moves;
    long previous = start;
    bool moving = false;
    for (long position : positions)
    {
        const long step = position - previous;
        previous = position;
        if (step == 0)
        {
            moving = false;
            continue;
        }
        if (!moving)
            moves.push_back({0, step});
        moves.back().fDistance += step;
        moving = true;
    }
    return moves;
}
