#pragma once

#include <algorithm>
#include <list>

// A list that its owner walks while the callees add and remove elements. While
// fLocked is set, changes wait in the pending lists until mResyncElementList().
//
// Walking:  mResyncElementList(); fLocked = true; visit fElements; fLocked = false;
template <class T>
class tManagedList
{
public:
    bool mIsInList(const T& element) const
    {
        return std::find(fElements.begin(), fElements.end(), element) != fElements.end();
    }

    void mAddElement(const T& element)
    {
        if (!mIsInList(element))
        {
            if (fLocked)
            {
                if (std::find(fPendingAdditions.begin(), fPendingAdditions.end(), element) ==
                    fPendingAdditions.end())
                    fPendingAdditions.push_back(element);
            }
            else
            {
                fElements.push_back(element);
            }
        }
        fPendingRemovals.remove(element);
    }

    void mRemoveElement(const T& element)
    {
        if (fLocked)
            fPendingRemovals.push_back(element);
        else
            fElements.remove(element);
        fPendingAdditions.remove(element);
    }

    void mResyncElementList()
    {
        if (fLocked)
            return;
        for (const T& element : fPendingRemovals)
            fElements.remove(element);
        fPendingRemovals.clear();
        fElements.splice(fElements.end(), fPendingAdditions);
    }

    std::list<T> fElements;
    std::list<T> fPendingAdditions;
    std::list<T> fPendingRemovals;
    bool fLocked = false;
};
