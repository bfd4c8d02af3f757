#pragma once

#include "GraphicsUtil/tColor.h"
#include "MathAndNumbers/tFraction.h"
#include "StringsAndText/tString.h"
#include "UserInterface/Core/UIEnums.h"

#include <cstdint>

// The engine's default font settings. The application may replace them before it
// builds its UI; every default tFont is made from the values in force.
extern tString kDefaultFontName;
extern uint32_t kDefaultFontStyle;
extern double kDefaultFontSize;
extern tColor kDefaultFontColor;
extern tColor kDefaultFontShadowColor;
extern tString kDefaultFontStyleName;
extern eCase kDefaultFontCase;
extern tFraction kDefaultFontTracking;
extern tFraction kDefaultFontLineSpacing;

// A font description: family, style bits, size, colours, case, tracking and line
// spacing. Text drawing copies it into text attributes.
class tFont
{
public:
    enum eStyleBits : uint32_t
    {
        kItalic = 0x1,
        kBold = 0x2,
        kUnderlined = 0x4,
        kStruckOut = 0x8,
        kShadow = 0x10,
    };

    tFont();
    tFont(const tString& familyName, double size, const tColor& color, uint32_t styleBits,
          const tColor& shadowColor, const tString& styleName, eCase letterCase,
          const tFraction& tracking, const tFraction& lineSpacing);
    tFont(const tFont& other) = default;
    virtual ~tFont() = default;

    tFont& operator=(const tFont& other);
    // Fractions compare by value: 0/1 equals 0/2.
    bool operator==(const tFont& other) const;
    bool operator!=(const tFont& other) const { return !(*this == other); }

    tString fFamilyName;
    uint32_t fStyleBits;
    double fSize;
    tColor fColor;
    tColor fShadowColor;
    tString fStyleName;
    eCase fCase;
    tFraction fTracking;
    tFraction fLineSpacing;
};
