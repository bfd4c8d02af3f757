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

// How a control's width or height follows its content, its children or its parent.
enum eAutoSizeMode : int32_t
{
    kAutoSizeModeNone = 0,
    kAutoSizeModeFitContent = 1,
    kAutoSizeModeFitChildren = 2,
    kAutoSizeModeFillParent = 3,
    kAutoSizeModeUniform = 4,
    kAutoSizeModeScale = 5,
};

enum eHorzAlignment : int32_t
{
    kHorzAlignmentLeft = 0,
    kHorzAlignmentCenter = 1,
    kHorzAlignmentRight = 2,
};

enum eVertAlignment : int32_t
{
    kVertAlignmentTop = 0,
    kVertAlignmentMiddle = 1,
    kVertAlignmentBottom = 2,
};

// Hidden controls keep their place in the layout; collapsed ones take none.
enum eVisibility : int32_t
{
    kVisibilityVisible = 0,
    kVisibilityHidden = 1,
    kVisibilityCollapsed = 2,
};

// Which of a control and its children the mouse can hit.
enum eHitMode : int32_t
{
    kHitModeNone = 0,
    kHitModeSelf = 1,
    kHitModeChildren = 2,
    kHitModeAll = 3,
};

// The side of a dock layout that a child is docked to.
enum eDock : int32_t
{
    kDockLeft = 0,
    kDockTop = 1,
    kDockRight = 2,
    kDockBottom = 3,
};

// The direction a stack layout stacks its children in.
enum eOrientation : int32_t
{
    kOrientationHorizontal = 0,
    kOrientationVertical = 1,
};
