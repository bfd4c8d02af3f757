#pragma once

#include "StringsAndText/tString.h"

// One bookmark as the reader lists it.
struct tBookMarkData
{
    unsigned long fChapterIndex = 0;
    tString fChapterTitle;
    unsigned long fPageIndex = 0;
    tString fBookmarkName;
    tString fBookmarkNote;
};
