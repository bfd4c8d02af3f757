#pragma once

#include "StringsAndText/tString.h"

class tUIControl;
class tUIScreen;

// Reads (and, in principle, writes) a screen's control tree in some file form.
// Serializers are made on the stack and never deleted through this base.
class tUISerializer
{
public:
    virtual tUIScreen* mLoadFromFile(const tString& path) = 0;
    virtual bool mSaveToFile(const tString& path, tUIControl* root) = 0;

protected:
    tUISerializer() = default;
    ~tUISerializer() = default;
};
