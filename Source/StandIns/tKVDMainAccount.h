#pragma once

#include "Source/StandIns/tKVDAccount.h"

// Stand-in for the signed-in user's account; nobody signs in yet.
class tKVDMainAccount : public tKVDAccount
{
};
