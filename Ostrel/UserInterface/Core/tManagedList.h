#pragma once

#include <algorithm>
#include <vector>

// A list whose changes wait while it is walked: the manager's listener lists,
// which the listeners it calls may join or leave. Outside a walk changes apply
// at once; during one they go to the pending lists and reach the elements at
// the next resynchronisation.
template <class T>
class tManagedList
{
public:
    using tElements = std::vector<T>;

    void mAddElement(const T& element)
    {
        if (!mIsInList(element))
        {
            if (fWalking)
            {
                if (!mContains(fPendingAdditions, element))
                    fPendingAdditions.push_back(element);
            }
            else
                fElements.push_back(element);
        }
        std::erase(fPendingRemovals, element);
    }

    void mRemoveElement(const T& element)
    {
        if (fWalking)
        {
            if (mIsInList(element) && !mContains(fPendingRemovals, element))
                fPendingRemovals.push_back(element);
        }
        else
            std::erase(fElements, element);
        std::erase(fPendingAdditions, element);
    }

    void mResyncElementList()
    {
        if (fWalking)
            return;
        for (const T& element : fPendingRemovals)
            std::erase(fElements, element);
        for (const T& element : fPendingAdditions)
            if (!mIsInList(element))
                fElements.push_back(element);
        fPendingRemovals.clear();
        fPendingAdditions.clear();
    }

    bool mIsInList(const T& element) const { return mContains(fElements, element); }
    // Also counts an addition still waiting and not one waiting to leave: what
    // the list will hold after the next resynchronisation.
    bool mWillBeInList(const T& element) const
    {
        if (mContains(fPendingRemovals, element))
            return false;
        return mIsInList(element) || mContains(fPendingAdditions, element);
    }

    void mSetWalking(bool walking) { fWalking = walking; }
    bool mIsWalking() const { return fWalking; }

    const tElements& mGetElements() const { return fElements; }
    const tElements& mGetPendingAdditions() const { return fPendingAdditions; }
    const tElements& mGetPendingRemovals() const { return fPendingRemovals; }
    bool mIsEmpty() const { return fElements.empty(); }

private:
    static bool mContains(const tElements& list, const T& element)
    {
        return std::find(list.begin(), list.end(), element) != list.end();
    }

    tElements fElements;
    tElements fPendingAdditions;
    tElements fPendingRemovals;
    bool fWalking = false;
};
