/*
 * Web-link hot spot whose click opens its target, but only when that is an http or https URL.
 */
#include "Source/ComicBook/tHSWebLink.h"

#include "Files/tIOUtils.h"

tHSWebLink::tHSWebLink(const tString& target, tIFFParser& block) : tTargetedHotSpot(target, block)
{
}

long tHSWebLink::mGetType() const
{
    return kWebLink;
}

bool tHSWebLink::mInvoke() const
{
    tString scheme;
    // Up to the first eight characters, lowercased so that a scheme in any case matches.
    fTarget.mGetSubStr(0, 8, scheme);
    scheme.mAllAsciiLower();
    const bool web =
        tString::mStrCmp(scheme, "http://", 7) == 0 || tString::mStrCmp(scheme, "https://", 8) == 0;
    return web && gLaunchURL(fTarget);
}
