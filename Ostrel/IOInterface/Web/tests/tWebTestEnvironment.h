#pragma once

// What every web test shares: libcurl set up once before any test (and any
// thread), retry pauses shortened to 62 ms in all, and one
// local server for the whole program, started before the first test and stopped
// after the last.

#include "IOInterface/Web/tIOCurlWebFile.h"
#include "tLocalHttpServer.h"

#include <string>

tLocalHttpServer& WebTestServer();

// The settings of the test program: the shipped ones with short retry pauses.
tIOCurlWebFileSettings WebTestSettings();

// Sets web settings for one scope and puts the test program's back at its end.
class tScopedWebSettings
{
public:
    explicit tScopedWebSettings(const tIOCurlWebFileSettings& settings)
    {
        tIOCurlWebFile::mSetSettings(settings);
    }
    ~tScopedWebSettings() { tIOCurlWebFile::mSetSettings(WebTestSettings()); }
    tScopedWebSettings(const tScopedWebSettings&) = delete;
    tScopedWebSettings& operator=(const tScopedWebSettings&) = delete;
};

// A path no other test uses, under the given prefix.
std::string UniqueWebPath(const std::string& prefix);
