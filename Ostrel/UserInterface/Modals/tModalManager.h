#pragma once

#include <deque>

class tModal;

// Modals shown one at a time, first in, first out. The front of the queue is
// the active modal; a modal whose done flag is set is removed at the next
// update and the next one is shown.
class tModalManager
{
public:
    tModalManager() = default;
    tModalManager(const tModalManager&) = delete;
    tModalManager& operator=(const tModalManager&) = delete;
    ~tModalManager();

    // Owned from here; null is ignored. Created at once, shown when first.
    void mAddToQueue(tModal* modal);
    void mUpdate(double now);
    void mOpenNextModal();
    void mRemoveActiveModal();
    // Every modal destroyed and deleted, front first; none is shown.
    void mClearQueue();

    bool mHasActiveModal() const { return !fQueue.empty(); }
    tModal* mGetActiveModal() const { return fQueue.empty() ? nullptr : fQueue.front(); }
    unsigned long mModalsInQueue() const { return fQueue.size(); }

private:
    std::deque<tModal*> fQueue;
};
