#pragma once

// tHTMLTag: one tag read by tHTMLParser: its name in lower case and its attributes.

#include "StringsAndText/tString.h"

#include <map>

class tHTMLTag
{
public:
    tHTMLTag() = default;
    explicit tHTMLTag(const tString& name) : fName(name) {}

    const tString& mGetName() const { return fName; }
    void mSetName(const tString& name) { fName = name; }

    // By name (lower case); a name that comes again keeps its first value.
    const std::map<tString, tString>& mGetAttributes() const { return fAttributes; }
    void mAddAttribute(const tString& name, const tString& value);
    // The value of the attribute, or null when the tag has none of that name.
    const tString* mFindAttribute(const tString& name) const;

private:
    tString fName;
    std::map<tString, tString> fAttributes;
};
