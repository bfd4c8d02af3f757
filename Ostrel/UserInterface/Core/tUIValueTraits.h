#pragma once

// Every value type a UI property can hold is declared here once: its type name
// (the one metadata tables report) and whether it has a text form, and for an
// enumeration the names its text form uses. Typed access with a type that has
// no declaration does not compile (tUIValueTraits<T> stays incomplete), so a
// call such as mSetPropertyValue<long> or one with an 8-bit literal for a
// tString property is caught by the compiler instead of doing nothing.
//
// A later library declares its own value types by specialising tUIValueTraits
// in its own header the same way.

#include "DrawText/tText.h"
#include "DrawText/tTextLine.h"
#include "Graphics/tUIBitmapData.h"
#include "Graphics/tUIStretchyBitmapDesc.h"
#include "GraphicsUtil/tColor.h"
#include "MathAndNumbers/tFraction.h"
#include "MemoryAndData/tAutoPtr.h"
#include "StringsAndText/tString.h"
#include "UserInterface/Core/UIEnums.h"
#include "UserInterface/Core/tFont.h"
#include "UserInterface/Core/tUIPoint.h"
#include "UserInterface/Core/tUIRect.h"
#include "UserInterface/Core/tUISize.h"
#include "UserInterface/Core/tUIThickness.h"

#include <cstdint>

class tButton;
class tRepeatingButton;
class tUIControl;

template <typename T>
struct tUIValueTraits; // only the declared types below have one

// One name of an enumeration's text form. Reading accepts every name of the
// list; writing gives the first name listed for the value.
template <typename E>
struct tUIEnumName
{
    E fValue;
    const char* fName;
};

template <>
struct tUIValueTraits<bool>
{
    static constexpr const char* kTypeName = "iTruth";
    static constexpr bool kHasTextForm = true;
};

template <>
struct tUIValueTraits<int32_t>
{
    static constexpr const char* kTypeName = "int32";
    static constexpr bool kHasTextForm = true;
};

template <>
struct tUIValueTraits<uint32_t>
{
    static constexpr const char* kTypeName = "int32u";
    static constexpr bool kHasTextForm = true;
};

template <>
struct tUIValueTraits<float>
{
    static constexpr const char* kTypeName = "float";
    static constexpr bool kHasTextForm = true;
};

template <>
struct tUIValueTraits<double>
{
    static constexpr const char* kTypeName = "double";
    static constexpr bool kHasTextForm = true;
};

template <>
struct tUIValueTraits<tString>
{
    static constexpr const char* kTypeName = "tString";
    static constexpr bool kHasTextForm = true;
};

template <>
struct tUIValueTraits<tColor>
{
    static constexpr const char* kTypeName = "tColor";
    static constexpr bool kHasTextForm = true;
};

template <>
struct tUIValueTraits<tFraction>
{
    static constexpr const char* kTypeName = "tFraction";
    static constexpr bool kHasTextForm = true;
};

template <>
struct tUIValueTraits<tUIThickness>
{
    static constexpr const char* kTypeName = "tUIThickness";
    static constexpr bool kHasTextForm = true;
};

template <>
struct tUIValueTraits<tUIStretchyBitmapDesc>
{
    static constexpr const char* kTypeName = "tUIStretchyBitmapDesc";
    static constexpr bool kHasTextForm = true;
};

// Fonts come only from "Font" elements, bitmaps only from "Image" elements and
// source properties; the other types here are set by code alone.

template <>
struct tUIValueTraits<tFont>
{
    static constexpr const char* kTypeName = "tFont";
    static constexpr bool kHasTextForm = false;
};

template <>
struct tUIValueTraits<tAutoPtr<tUIBitmapData>>
{
    static constexpr const char* kTypeName = "tAutoUIBitmapData";
    static constexpr bool kHasTextForm = false;
};

template <>
struct tUIValueTraits<tUIRect>
{
    static constexpr const char* kTypeName = "tUIRect";
    static constexpr bool kHasTextForm = false;
};

template <>
struct tUIValueTraits<tUIPoint>
{
    static constexpr const char* kTypeName = "tUIPoint";
    static constexpr bool kHasTextForm = false;
};

template <>
struct tUIValueTraits<tUISize>
{
    static constexpr const char* kTypeName = "tUISize";
    static constexpr bool kHasTextForm = false;
};

template <>
struct tUIValueTraits<tUIControl*>
{
    static constexpr const char* kTypeName = "tUIControl*";
    static constexpr bool kHasTextForm = false;
};

template <>
struct tUIValueTraits<tButton*>
{
    static constexpr const char* kTypeName = "tButton*";
    static constexpr bool kHasTextForm = false;
};

template <>
struct tUIValueTraits<tRepeatingButton*>
{
    static constexpr const char* kTypeName = "tRepeatingButton*";
    static constexpr bool kHasTextForm = false;
};

// Enumerations: the names are case-sensitive and read without blanks.

template <>
struct tUIValueTraits<eAutoSizeMode>
{
    static constexpr const char* kTypeName = "eAutoSizeMode";
    static constexpr bool kHasTextForm = true;
    static constexpr tUIEnumName<eAutoSizeMode> kNames[] = {
        {kAutoSizeModeNone, "None"},
        {kAutoSizeModeFitContent, "FitContent"},
        {kAutoSizeModeFitChildren, "FitChildren"},
        {kAutoSizeModeFillParent, "FillParent"},
        {kAutoSizeModeUniform, "Uniform"},
        {kAutoSizeModeScale, "Scale"},
    };
};

// "Stretch" is no alignment: the alignments refuse it like any other text.
template <>
struct tUIValueTraits<eHorzAlignment>
{
    static constexpr const char* kTypeName = "eHorzAlignment";
    static constexpr bool kHasTextForm = true;
    static constexpr tUIEnumName<eHorzAlignment> kNames[] = {
        {kHorzAlignmentLeft, "Left"},
        {kHorzAlignmentCenter, "Center"},
        {kHorzAlignmentRight, "Right"},
    };
};

template <>
struct tUIValueTraits<eVertAlignment>
{
    static constexpr const char* kTypeName = "eVertAlignment";
    static constexpr bool kHasTextForm = true;
    static constexpr tUIEnumName<eVertAlignment> kNames[] = {
        {kVertAlignmentTop, "Top"},
        {kVertAlignmentMiddle, "Middle"},
        {kVertAlignmentBottom, "Bottom"},
    };
};

template <>
struct tUIValueTraits<eVisibility>
{
    static constexpr const char* kTypeName = "eVisibility";
    static constexpr bool kHasTextForm = true;
    static constexpr tUIEnumName<eVisibility> kNames[] = {
        {kVisibilityVisible, "Visible"},
        {kVisibilityHidden, "Hidden"},
        {kVisibilityCollapsed, "Collapsed"},
    };
};

template <>
struct tUIValueTraits<eHitMode>
{
    static constexpr const char* kTypeName = "eHitMode";
    static constexpr bool kHasTextForm = true;
    static constexpr tUIEnumName<eHitMode> kNames[] = {
        {kHitModeNone, "None"},
        {kHitModeSelf, "Self"},
        {kHitModeChildren, "Children"},
        {kHitModeAll, "All"},
    };
};

template <>
struct tUIValueTraits<eFilterMode>
{
    static constexpr const char* kTypeName = "eFilterMode";
    static constexpr bool kHasTextForm = true;
    static constexpr tUIEnumName<eFilterMode> kNames[] = {
        {kFilterModePoint, "Point"},
        {kFilterModeLinear, "Linear"},
        {kFilterModeAnisotropic, "Anisotropic"},
    };
};

template <>
struct tUIValueTraits<eCase>
{
    static constexpr const char* kTypeName = "eCase";
    static constexpr bool kHasTextForm = true;
    static constexpr tUIEnumName<eCase> kNames[] = {
        {kCaseNormal, "Normal"},
        {kCaseUpper, "Upper"},
        {kCaseLower, "Lower"},
    };
};

// The layout panels' enumerations; a value without a name has no text form.
template <>
struct tUIValueTraits<eDock>
{
    static constexpr const char* kTypeName = "eDock";
    static constexpr bool kHasTextForm = true;
    static constexpr tUIEnumName<eDock> kNames[] = {
        {kDockLeft, "Left"},
        {kDockTop, "Top"},
        {kDockRight, "Right"},
        {kDockBottom, "Bottom"},
    };
};

template <>
struct tUIValueTraits<eOrientation>
{
    static constexpr const char* kTypeName = "eOrientation";
    static constexpr bool kHasTextForm = true;
    static constexpr tUIEnumName<eOrientation> kNames[] = {
        {kOrientationHorizontal, "Horizontal"},
        {kOrientationVertical, "Vertical"},
    };
};

// The text justifications read an empty text as their first value.
template <>
struct tUIValueTraits<eTextHorizontalJustify>
{
    static constexpr const char* kTypeName = "eTextHorizontalJustify";
    static constexpr bool kHasTextForm = true;
    static constexpr eTextHorizontalJustify kEmptyTextValue = kTextJustifyLeft;
    static constexpr tUIEnumName<eTextHorizontalJustify> kNames[] = {
        {kTextJustifyLeft, "Left"},
        {kTextJustifyCenter, "Center"},
        {kTextJustifyRight, "Right"},
    };
};

template <>
struct tUIValueTraits<eTextVerticalJustify>
{
    static constexpr const char* kTypeName = "eTextVerticalJustify";
    static constexpr bool kHasTextForm = true;
    static constexpr eTextVerticalJustify kEmptyTextValue = kTextJustifyTop;
    static constexpr tUIEnumName<eTextVerticalJustify> kNames[] = {
        {kTextJustifyTop, "Top"},
        {kTextJustifyMiddle, "Center"},
        {kTextJustifyBottom, "Bottom"},
    };
};

// Whether T has a declaration above (or in a later library's header).
template <typename T>
concept tUIValueType = requires
{
    tUIValueTraits<T>::kTypeName;
};
