/*
 * Stores a title record's attribute texts in an array indexed by eTitleAttribute and guards every
 * index. The title's state is derived from the local-copy flag.
 */
#include "Source/StandIns/tTitleData.h"

tTitleData::tTitleData() = default;

tTitleData::~tTitleData() = default;

const tString& tTitleData::mGetData(eTitleAttribute attribute) const
{
    static const tString kNone;
    // A shared empty string stands in for indexes outside 0 to kTitleAttributeCount - 1, so the
    // returned reference stays valid.
    return attribute >= 0 && attribute < kTitleAttributeCount ? fData[attribute] : kNone;
}

void tTitleData::mSetData(eTitleAttribute attribute, const tString& text)
{
    // Out-of-range attributes are ignored.
    if (attribute >= 0 && attribute < kTitleAttributeCount)
        fData[attribute] = text;
}

void tTitleData::mCopyTitleData(const tTitleData* other)
{
    // Null and self-copies do nothing. The wish-list flag is not copied.
    if (other == nullptr || other == this)
        return;
    for (int i = 0; i < kTitleAttributeCount; ++i)
        fData[i] = other->fData[i];
    fLocalCopyPresent = other->fLocalCopyPresent;
}

long tTitleData::mGetTitleState(const tTitleData* title)
{
    if (title == nullptr)
        return kNoTitle;
    // Gives 0 when the local copy is present and 2 when it is missing; this function never returns
    // 1.
    return title->fLocalCopyPresent ? kTitlePresent : kTitleMissing;
}
