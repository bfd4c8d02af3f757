/*
 * A folder cannot be read: both read forms clear the count when a pointer is given and answer
 * kFSIsAFolder.
 */
#include "Files/tFSHierarchicalFileObject.h"

int tFSHierarchicalFileObject::mRead(long, void*, long* got)
{
    if (got != nullptr)
        *got = 0;
    return kFSIsAFolder;
}

int tFSHierarchicalFileObject::mRead(long, void*, long long, long* got)
{
    if (got != nullptr)
        *got = 0;
    return kFSIsAFolder;
}
