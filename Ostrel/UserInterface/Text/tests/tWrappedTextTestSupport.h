#pragma once

#include "StringsAndText/tString.h"

#include <functional>
#include <string>
#include <vector>

class tUITestGraphicsInterface;

// UTF-8 text as a string.
tString gText(const char* utf8);
// Latin-1 text of any length: the zero-terminated forms stop at 8192
// characters.
tString gLongText(const std::string& latin1);

// What draw draws in one frame, its texts only, each as
//   text "TEXT" at X,Y WxH [style BITS]
// (the style only when it has bits).
std::vector<std::string> gDrawnTexts(tUITestGraphicsInterface& gi,
                                     const std::function<void()>& draw);
