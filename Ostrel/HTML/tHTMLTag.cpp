/*
 * Keeps a tag's attributes in a map by name and looks one up, null when absent.
 */
#include "HTML/tHTMLTag.h"

void tHTMLTag::mAddAttribute(const tString& name, const tString& value)
{
    fAttributes.emplace(name, value);
}

const tString* tHTMLTag::mFindAttribute(const tString& name) const
{
    const auto found = fAttributes.find(name);
    return found != fAttributes.end() ? &found->second : nullptr;
}
