/*
 * Prints a failed check's condition, file and line to standard error.
 */
#include "BasicEngine/qCheck.h"

#include <cstdio>

void qReportFailedCheck(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "check failed: %s (%s:%d)\n", condition, file, line);
}
