/*
 * Registers a gtest global environment that initializes the curl library, applies the short-pause
 * test settings and starts one local server before any test, then deletes the server after all
 * tests. WebTestServer returns that server, and UniqueWebPath numbers paths with an atomic counter
 * so concurrent callers never get the same path.
 */
#include "tWebTestEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{

tLocalHttpServer* gServer = nullptr;

class tWebTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(tIOCurlWebFile::mInitializeLibrary());
        tIOCurlWebFile::mSetSettings(WebTestSettings());
        gServer = new tLocalHttpServer;
        ASSERT_TRUE(gServer->mStart());
    }
    void TearDown() override
    {
        delete gServer;
        gServer = nullptr;
    }
};

[[maybe_unused]] ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new tWebTestEnvironment);

} // namespace

tLocalHttpServer& WebTestServer()
{
    return *gServer;
}

tIOCurlWebFileSettings WebTestSettings()
{
    tIOCurlWebFileSettings settings;
    // Pauses of 2 to 32 ms instead of 1 to 16 s.
    settings.fRetryPauseMicroseconds = 1000;
    return settings;
}

std::string UniqueWebPath(const std::string& prefix)
{
    static std::atomic<unsigned> counter{0};
    return prefix + "/" + std::to_string(++counter);
}
