#pragma once

#include "StringsAndText/tString.h"

#include <vector>

// A native alert: a title, body lines and a concluding text. Made by
// mGetNewDialog; the caller fills it, shows it and deletes it.
class tOSDialog
{
public:
    static tOSDialog* mGetNewDialog();

    virtual void mSetMessageTitle(const tString& title) { fTitle = title; }
    virtual void mAddMessageBodyText(const tString& line) { fBody.push_back(line); }
    virtual void mSetMessageConclusion(const tString& conclusion) { fConclusion = conclusion; }
    // Removes the body lines only.
    virtual void mClearStrings() { fBody.clear(); }
    // Returns when the user dismissed the alert.
    virtual void mShowDialog() = 0;
    virtual ~tOSDialog() = default;

protected:
    std::vector<tString> fBody;
    tString fTitle;
    tString fConclusion;
};
