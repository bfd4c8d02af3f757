// The frame's passes before drawing: per-frame control updates, layout passes
// until nothing is invalid (within a cap), and the clearing of property values
// of destroyed objects.

#include "UserInterface/Core/tUIControl.h"
#include "UserInterface/Core/tUIControlLibrary.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIMetaData.h"

#include <algorithm>
#include <cstdio>

namespace
{

bool Contains(const std::vector<tUIControl*>& list, const tUIControl* control)
{
    return std::find(list.begin(), list.end(), control) != list.end();
}

} // namespace

void tUIManager::mUpdate(double now)
{
    tUIManager* manager = fInstance;
    if (!manager)
        return;
    manager->mUpdateControls(now);
    // A control that invalidates itself on every pass would hold the frame
    // forever: the rest waits for the next frame.
    int passes = 0;
    while (!manager->fInvalidLayouts.empty() || manager->mIsLayoutInvalid())
    {
        if (passes == kMaxLayoutPasses)
        {
            manager->mReportStillInvalid();
            break;
        }
        manager->mUpdateLayouts(now);
        manager->mUpdateControlUnderMouse();
        ++passes;
    }
    // A pass may have destroyed the manager's last reference.
    if (fInstance != manager)
        return;
    for (std::size_t i = 0; i < kMaxPropertyClearsPerFrame; ++i)
    {
        if (manager->fPendingPropertyClears.empty())
            break;
        manager->mClearOnePendingProperty();
    }
}

void tUIManager::mUpdateControls(double now)
{
    mSyncControlUpdateRegistration();
    if (fUpdateControls.empty())
        return;
    fPassState = kPassUpdate;
    // Walked by index over a list that stays unchanged during the pass; a
    // control unregistered meanwhile is skipped through the pending removals.
    const std::vector<tUIControl*> controls = fUpdateControls;
    auto due = [this](tUIControl* control)
    { return !Contains(fPendingUpdateRemovals, control) && control->mIsAttachedToUI(); };
    if (fExclusiveControl)
    {
        if (Contains(controls, fExclusiveControl) && due(fExclusiveControl))
            fExclusiveControl->mOnUpdate(now);
    }
    else
        for (tUIControl* control : controls)
            if (due(control))
                control->mOnUpdate(now);
    fPassState = kPassIdle;
}

void tUIManager::mUpdateLayouts(double)
{
    if (fInvalidLayouts.empty() && !mIsLayoutInvalid())
        return;
    fPassState = kPassLayout;
    // New invalidations wait in the deferred records while this runs, so the
    // records only lose entries (a control destroyed by another's layout);
    // after a loss the walk finds its place again by id. Each record is
    // dropped once walked, while it is at hand, instead of in a second pass.
    // Most records name controls that the first arrangement made valid, far
    // apart in memory: their flags are fetched a few records ahead.
    constexpr int kLookAhead = 8;
    auto ahead = fInvalidLayouts.begin();
    auto fetchAhead = [this, &ahead](int steps)
    {
        for (int i = 0; i < steps && ahead != fInvalidLayouts.end(); ++i, ++ahead)
            ahead->second->mPrefetchForLayoutCheck();
    };
    fetchAhead(kLookAhead);
    for (auto it = fInvalidLayouts.begin(); it != fInvalidLayouts.end();)
    {
        const uint32_t id = it->first;
        tUIControl* control = it->second;
        const std::size_t count = fInvalidLayouts.size();
        if (control->mIsLayoutInvalid() && control->mIsAttachedToUI())
            mUpdateLayout(control);
        if (fInvalidLayouts.size() == count)
        {
            fetchAhead(1); // the look-ahead stays past the record dropped here
            it = fInvalidLayouts.erase(it);
        }
        else
        {
            // Records were lost: the look-ahead may name one of them.
            it = fInvalidLayouts.erase(fInvalidLayouts.begin(), fInvalidLayouts.upper_bound(id));
            ahead = it;
            fetchAhead(kLookAhead);
        }
    }
    fInvalidLayouts.clear();
    fInvalidLayouts.swap(fDeferredInvalidLayouts);
    // Controls may have moved without drawing anew: their groups replay elsewhere.
    fManagerFlags &= ~kManagerLayoutInvalid;
    fManagerFlags |= kManagerRenderingInvalid;
    fPassState = kPassIdle;
}

void tUIManager::mReportStillInvalid()
{
    for (const auto& record : fInvalidLayouts)
    {
        if (!fReportedInvalidControls.insert(record.first).second)
            continue;
        tUIControl* control = record.second;
        tUIMetaData* table = control->mGetMetaData();
        const tString className = table ? table->mGetClassName() : tString();
        std::fprintf(stderr, "UI layout still invalid after %d passes: %s \"%s\"\n",
                     kMaxLayoutPasses, className.mUTF8Str(), control->mGetName().mUTF8Str());
        return;
    }
}

// Property values of destroyed objects

void tUIManager::mClearOnePendingProperty()
{
    const uint32_t id = fPendingPropertyClears.back();
    fPendingPropertyClears.pop_back();
    mClearProperties(id, true);
}

void tUIManager::mClearPropertiesRecursive(tUIControl* control)
{
    if (!fInstance || !control)
        return;
    mClearProperties(gGetUIObjectId(control), true);
    for (auto it = control->mGetControlIterator(); it != control->mEndOfControlsIterator(); ++it)
        mClearPropertiesRecursive(*it);
}

void tUIManager::mClearAllProperties()
{
    if (!fInstance)
        return;
    for (tUIControlLibrary* library : fInstance->fControlLibraries)
        for (auto it = library->mEnumerateMetaData(); it != library->mEndOfMetaData(); ++it)
            (*it)->mClearScreenProperties();
}

// Updates and exclusive mode

void tUIManager::mSetExclusiveControl(tUIControl* control)
{
    if (fInstance && fInstance->fExclusiveControl != control)
    {
        fInstance->fExclusiveControl = control;
        mInvalidateFrame();
    }
}

tUIControl* tUIManager::mGetExclusiveControl()
{
    return fInstance ? fInstance->fExclusiveControl : nullptr;
}

int32_t tUIManager::mGetPassState()
{
    return fInstance ? fInstance->fPassState : kPassIdle;
}
