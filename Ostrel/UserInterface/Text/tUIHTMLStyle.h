#pragma once

#include "UserInterface/Core/tFont.h"

// The font of one run of HTML text.
class tUIHTMLStyle : public tFont
{
public:
    tUIHTMLStyle() = default;
    tUIHTMLStyle(const tFont& font) : tFont(font) {}
    tUIHTMLStyle(const tUIHTMLStyle& other) = default;
    tUIHTMLStyle& operator=(const tUIHTMLStyle& other) = default;
    ~tUIHTMLStyle() override = default;
};
