#pragma once

#include <cstdint>

// Texture filtering asked for a drawn bitmap.
enum eFilterMode : int32_t
{
    kFilterModePoint = 0,
    kFilterModeLinear = 1,
    kFilterModeAnisotropic = 2,
};

// Letter case applied when text is drawn (ASCII letters only).
enum eCase : int32_t
{
    kCaseNormal = 0,
    kCaseUpper = 1,
    kCaseLower = 2,
};
