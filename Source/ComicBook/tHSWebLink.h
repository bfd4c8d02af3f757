#pragma once

#include "Source/ComicBook/tTargetedHotSpot.h"

// A link to a web page, opened in the system's browser on a click.
class tHSWebLink : public tTargetedHotSpot
{
public:
    tHSWebLink(const tString& target, tIFFParser& block);

    long mGetType() const override;
    // Hands the target to the system's opener when it is an http or https URL;
    // true when the opener started. The opener would also open any existing
    // file it is given, and a store page names what it likes.
    bool mInvoke() const override;
};
