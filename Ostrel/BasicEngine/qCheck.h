#pragma once

// Broken preconditions: log where it happened and leave the function with the
// given result. Used at the edges of public operations, not in inner loops.

void qReportFailedCheck(const char* condition, const char* file, int line);

#define Q_CHECK_RETURN(condition, ...)                                                             \
    do                                                                                             \
    {                                                                                              \
        if (!(condition))                                                                          \
        {                                                                                          \
            qReportFailedCheck(#condition, __FILE__, __LINE__);                                    \
            return __VA_ARGS__;                                                                    \
        }                                                                                          \
    } while (0)
