/*
 * Default construction and destruction of the account; its user name and password stay empty.
 */
#include "Source/StandIns/tKVDAccount.h"

tKVDAccount::tKVDAccount() = default;

tKVDAccount::~tKVDAccount() = default;
