#pragma once

// What the layout tests share: a plain control, a bitmap that has only a size,
// rects as short texts ("left,top widthxheight") so that tables read as the
// rects they expect, and a fixture with a manager of its own.

#include "UserInterface/Core/tUIControl.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIMetaData.h"
#include "UserInterface/TestKit/tUITestGraphicsInterface.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class tSizedBitmap : public tUIBitmapData
{
public:
    tSizedBitmap(unsigned long width, unsigned long height) : fWidth(width), fHeight(height) {}
    unsigned long mGetWidth() const override { return fWidth; }
    unsigned long mGetHeight() const override { return fHeight; }

private:
    unsigned long fWidth;
    unsigned long fHeight;
};

// A leaf that counts its arrangements and may run something after each.
class tBox : public tUIControl
{
public:
    explicit tBox(const char* name = "box") { mSetName(tString(name)); }
    void mGetDefaultRendererName(tString& name) const override { name = tString("Box"); }
    void mArrangeOverride(const tUIRect& area, tUIRect& result) override
    {
        ++fArrangements;
        tUIControl::mArrangeOverride(area, result);
        if (fAfterArrange)
            fAfterArrange();
    }

    int fArrangements = 0;
    std::function<void()> fAfterArrange;
};

inline std::string RectText(const tUIRect& rect)
{
    return std::to_string(rect.fLeft) + "," + std::to_string(rect.fTop) + " " +
           std::to_string(rect.fWidth) + "x" + std::to_string(rect.fHeight);
}

inline std::string RectOf(const tUIControl* control)
{
    return RectText(control->mGetActualRect());
}

class tUILayoutTest : public ::testing::Test
{
protected:
    tUITestGraphicsInterface fGraphics;
    tUIManager fManager{&fGraphics, nullptr, nullptr};
    std::vector<std::unique_ptr<tUIControl>> fRoots;

    // Owned by the fixture as a root; children go into trees and die with them.
    template <class T, class... Args>
    T* mRoot(Args&&... args)
    {
        auto* control = new T(std::forward<Args>(args)...);
        fRoots.emplace_back(control);
        return control;
    }

    static tBox* mBox(const char* name, unsigned long width, unsigned long height)
    {
        auto* box = new tBox(name);
        box->mSetSize(width, height);
        return box;
    }

    // The whole tree laid out again in area, as a first layout does.
    static void mLayOut(tUIControl* root, const tUIRect& area)
    {
        root->mInvalidateEntireControlTree();
        root->mArrange(area);
    }
};
