#include "UserInterface/Modals/tModalManager.h"

#include "UserInterface/Modals/tModal.h"

tModalManager::~tModalManager()
{
    mClearQueue();
}

void tModalManager::mAddToQueue(tModal* modal)
{
    if (modal == nullptr)
        return;
    const bool wasEmpty = fQueue.empty();
    modal->mCreate();
    fQueue.push_back(modal);
    if (wasEmpty)
        modal->mActivate();
}

void tModalManager::mUpdate(double now)
{
    tModal* active = mGetActiveModal();
    if (active == nullptr)
        return;
    active->mUpdate(now);
    if (active->mIsDone())
        mOpenNextModal();
}

void tModalManager::mOpenNextModal()
{
    mRemoveActiveModal();
    if (tModal* next = mGetActiveModal())
        next->mActivate();
}

void tModalManager::mRemoveActiveModal()
{
    if (fQueue.empty())
        return;
    // Still the front while it is destroyed: a modal queued meanwhile waits
    // behind it instead of being shown at once.
    tModal* active = fQueue.front();
    active->mDestroy();
    delete active;
    fQueue.pop_front();
}

void tModalManager::mClearQueue()
{
    while (!fQueue.empty())
        mRemoveActiveModal();
}
