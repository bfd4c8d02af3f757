#pragma once

#include "StringsAndText/tString.h"

// Stand-in for a store account: an empty user name and password.
class tKVDAccount
{
public:
    tKVDAccount();
    virtual ~tKVDAccount();

    tString mGetUserName() const { return fUserName; }
    tString mGetPassword() const { return fPassword; }

private:
    tString fUserName;
    tString fPassword;
};
