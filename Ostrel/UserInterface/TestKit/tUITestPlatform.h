#pragma once

#include "Platform/tHeadlessPlatformBackend.h"

// The headless platform installed as the engine's backend while it lives, for
// tests that run the engine's loop: a clock that stands still until a wait
// moves it, and scripted input.
class tUITestPlatform
{
public:
    tUITestPlatform();
    ~tUITestPlatform();
    tUITestPlatform(const tUITestPlatform&) = delete;
    tUITestPlatform& operator=(const tUITestPlatform&) = delete;

    tHeadlessPlatformBackend& mGetBackend() { return fBackend; }

private:
    tHeadlessPlatformBackend fBackend;
    tPlatformBackend* fPrevious;
};
