#pragma once

// What the store's web tests share: libcurl set up before any thread, the two
// local store servers on one state folder, started on first use and stopped when
// the test program ends, and a fixture that empties their state and points the
// globals' service addresses at them (with scenario segments when asked).

#include "IOInterface/Web/tIOCurlWebFile.h"
#include "IOInterface/tests/tTestTempFolder.h"
#include "Source/Spine/tKvdGlobals.h"
#include "Source/Spine/tMainGameLoop.h"
#include "Source/tests/support/tLocalServices.h"
#include "SystemInterface/Settings/tPreferences.h"

#include <gtest/gtest.h>

#include <string>

namespace StoreWeb
{

inline std::string Str(const tString& text)
{
    const unsigned char* bytes = text.mUTF8Str();
    return bytes != nullptr ? reinterpret_cast<const char*>(bytes) : std::string();
}

inline tString Text(const std::string& utf8)
{
    tString out;
    out.mSetString(reinterpret_cast<const unsigned char*>(utf8.data()),
                   static_cast<long>(utf8.size()), kStringEncodingUTF8);
    return out;
}

struct tServers
{
    tServers()
    {
        tIOCurlWebFile::mInitializeLibrary();
        fRunning = fFolder.mIsValid() && fStore.mStart(fFolder.mPathOf("state"));
    }

    tTestTempFolder fFolder;
    tLocalStoreServices fStore;
    bool fRunning = false;
};

inline tServers& Servers()
{
    static tServers servers;
    return servers;
}

inline tLocalServices& Users()
{
    return Servers().fStore.fUsers;
}

inline tLocalServices& Assets()
{
    return Servers().fStore.fAssets;
}

// Points the globals' two services at these addresses, as the settings would.
inline void UseAddresses(const std::string& users, const std::string& assets)
{
    static tPreferences settings(static_cast<const char*>(nullptr));
    settings.mSetPrefsString(tString("KvdUsrWebSvr"), Text(users));
    settings.mSetPrefsString(tString("KvdAsmDelSvr"), Text(assets));
    tPreferences* previous = gSettings;
    gSettings = &settings;
    gKvdGlobals.mLoadIPAddresses();
    gSettings = previous;
}

// The servers with the scenario segments given for each.
inline void UseServers(const std::string& userScenarios = std::string(),
                       const std::string& assetScenarios = std::string())
{
    UseAddresses(Users().mAddress(userScenarios), Assets().mAddress(assetScenarios));
}

class tStoreWebTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Servers().fRunning) << "the local store servers did not start";
        Users().mClearState();
        UseServers();
    }
};

} // namespace StoreWeb
