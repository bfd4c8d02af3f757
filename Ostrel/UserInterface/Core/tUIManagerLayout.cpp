// Laying one control out at once, and the screen size it is laid out in.

#include "UserInterface/Core/tUIControl.h"
#include "UserInterface/Core/tUIManager.h"

const tFraction tUIManager::kOneOverOne(1, 1);

void tUIManager::mUpdateLayout(tUIControl* control)
{
    tUIManager* manager = fInstance;
    if (!manager || !control || !control->mIsLayoutInvalid())
        return;
    // The outermost invalid ancestor is arranged, and it arranges its subtree.
    // A panel may leave out a child it does not place (a top-most one in a
    // stack): then the child is arranged on its own in its parent's client
    // area. Each round leaves one more ancestor valid, so the rounds end.
    // The depth is counted only when one round was not enough.
    std::size_t rounds = 0;
    for (std::size_t round = 0; control->mIsLayoutInvalid(); ++round)
    {
        if (round == 1)
            for (const tUIControl* up = control; up; up = up->mGetParent())
                ++rounds;
        if (round > rounds)
            return;
        tUIControl* target = control;
        while (target->mGetParent() && target->mGetParent()->mIsLayoutInvalid())
            target = target->mGetParent();
        // Asked from inside that arrangement (a size with update on the way):
        // it comes to this control itself, and no round can do anything now.
        // Deep trees ask this once per level.
        if (target->mIsArranging())
            return;
        tUIRect area(0, 0, long(manager->fScreenWidth), long(manager->fScreenHeight));
        if (const tUIControl* parent = target->mGetParent())
            parent->mGetClientArea(
                tUIRect(0, 0, parent->mGetActualWidth(false), parent->mGetActualHeight(false)),
                area);
        target->mArrange(area);
    }
}

unsigned long tUIManager::mGetScreenWidth()
{
    return fInstance ? fInstance->fScreenWidth : 0;
}

unsigned long tUIManager::mGetScreenHeight()
{
    return fInstance ? fInstance->fScreenHeight : 0;
}

tFraction tUIManager::mGetScreenWidthScaleFactor()
{
    return fInstance ? fInstance->fWidthScaleFactor : kOneOverOne;
}

tFraction tUIManager::mGetScreenHeightScaleFactor()
{
    return fInstance ? fInstance->fHeightScaleFactor : kOneOverOne;
}
