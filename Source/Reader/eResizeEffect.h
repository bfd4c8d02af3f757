#pragma once

#include "UserInterface/Core/tUIValueTraits.h"

#include <cstdint>

// How the zoom bar follows the mouse while it is resized: with the pointer,
// or in steps.
enum eResizeEffect : int32_t
{
    kResizeEffectSmooth = 0,
    kResizeEffectIncrement = 1,
};

template <>
struct tUIValueTraits<eResizeEffect>
{
    static constexpr const char* kTypeName = "eResizeEffect";
    static constexpr bool kHasTextForm = true;
    static constexpr tUIEnumName<eResizeEffect> kNames[] = {
        {kResizeEffectSmooth, "Smooth"},
        {kResizeEffectIncrement, "Increment"},
    };
};
