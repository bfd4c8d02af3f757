#pragma once

// The checkout window is the store's own now; this name stays only for the
// files that still include it here.
#include "Source/Store/tCheckoutWindow.h"
