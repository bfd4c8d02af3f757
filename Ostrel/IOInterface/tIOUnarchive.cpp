/*
 * Stores the member name, closing any open member first, and the password for later openings.
 */
#include "IOInterface/tIOUnarchive.h"

void tIOUnarchive::mSetFileName(const tString& name)
{
    mClose();
    fFileName = name;
}

void tIOUnarchive::mSetPassword(const tString& password)
{
    fPassword = password;
}
