#pragma once

// Tests on the real SDL backend under the test script's virtual X server; they
// skip where there is no display. Derived set-ups return when IsSkipped().

#include "Application/OstrelController.h"
#include "Platform/tSDLPlatformBackend.h"
#include "support/tEngineStandIns.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

class tRealDisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no display";
        fBackend = std::make_unique<tSDLPlatformBackend>();
        if (!fBackend->mIsVideoReady())
            GTEST_SKIP() << "no video";
        tEngineStandIns::mGet().mReset();
        OstrelController::mShared().mReset();
        qSetPlatformBackend(fBackend.get());
    }
    void TearDown() override
    {
        qSetPlatformBackend(nullptr);
        OstrelController::mShared().mReset();
        tEngineStandIns::mGet().mReset();
    }

    std::unique_ptr<tSDLPlatformBackend> fBackend;
};
