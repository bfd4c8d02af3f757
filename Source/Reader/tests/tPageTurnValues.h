#pragma once

// The values a page turn moves with: set on a display by name, as a layout
// sets them, and read back from one; and the values the reader's page layout
// gives.

#include "Source/Reader/tPageDisplay.h"
#include "UserInterface/Core/tUIMetaData.h"

#include <cstdint>

namespace ReaderTest
{

// The values a turn moves with, set by name as a layout sets them.
struct tTurnValues
{
    uint32_t minIncoming, maxIncoming;
    float incomingFactor;
    uint32_t minOutgoing, maxOutgoing;
    float outgoingFactor;
    uint32_t minCenter, maxCenter;
    float centerFactor;
    uint32_t sideToCenterOverlap, centerToSideOverlap;
    float scaleChangeSpeed, colorChangeSpeed;

    bool operator==(const tTurnValues&) const = default;
};

inline void SetTurnValues(tPageDisplay& display, const tTurnValues& v)
{
    tUIMetaData* table = display.mGetMetaData();
    const auto set = [&](const char* name, auto value)
    { table->mSetPropertyValue<decltype(value)>(&display, tString(name), value); };
    set("MinIncomingPageSpeed", v.minIncoming);
    set("MaxIncomingPageSpeed", v.maxIncoming);
    set("IncomingSpeedFactor", v.incomingFactor);
    set("MinOutgoingPageSpeed", v.minOutgoing);
    set("MaxOutgoingPageSpeed", v.maxOutgoing);
    set("OutgoingSpeedFactor", v.outgoingFactor);
    set("MinCenterPageSpeed", v.minCenter);
    set("MaxCenterPageSpeed", v.maxCenter);
    set("CenterSpeedFactor", v.centerFactor);
    set("SideToCenterOverlap", v.sideToCenterOverlap);
    set("CenterToSideOverlap", v.centerToSideOverlap);
    set("ScaleChangeSpeed", v.scaleChangeSpeed);
    set("ColorChangeSpeed", v.colorChangeSpeed);
}

// The values the reader's page layout gives: a single-page turn in a
// 1024 x 768 window takes about a third of a second at the main loop's 100
// frames a second, starting slow and gathering speed.
inline constexpr tTurnValues kAuthoredTurnValues = {600,  6000,  1.15f, 1200, 6000, 1.15f, 1200,
                                                    6000, 1.15f, 30,    20,   0.6f, 750.0f};

// What a display holds now.
inline tTurnValues GetTurnValues(const tPageDisplay& d)
{
    return {d.minIncomingPageSpeed, d.maxIncomingPageSpeed, d.incomingSpeedFactor,
            d.minOutgoingPageSpeed, d.maxOutgoingPageSpeed, d.outgoingSpeedFactor,
            d.minCenterPageSpeed,   d.maxCenterPageSpeed,   d.centerSpeedFactor,
            d.sideToCenterOverlap,  d.centerToSideOverlap,  d.scaleChangeSpeed,
            d.colorChangeSpeed};
}

} // namespace ReaderTest
