/*
 * Creates one graphics interface and one UI manager for the whole test program and installs that
 * manager as the singleton. tUIManagerTest checks it is installed before each test, then
 * reinstalls it and the saved assets path afterwards.
 */
#include "tUIManagerFixture.h"

#include "UserInterface/TestKit/tUITestGraphicsInterface.h"

#include <memory>

namespace
{

std::unique_ptr<tUITestGraphicsInterface> gKitGraphics;
std::unique_ptr<tUIManager> gManager;

// Registered while the test program starts; its SetUp runs before any test.
[[maybe_unused]] ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new tUITestEnvironment());

} // namespace

void tUITestEnvironment::SetUp()
{
    gKitGraphics = std::make_unique<tUITestGraphicsInterface>();
    gManager = std::make_unique<tUIManager>(gKitGraphics.get(), nullptr, nullptr);
    tUIManager::mSetUIManager(gManager.get());
}

void tUITestEnvironment::TearDown()
{
    // The manager goes before the graphics interface it was built on.
    gManager.reset();
    gKitGraphics.reset();
}

tUIManager* tUITestEnvironment::mGetManager()
{
    return gManager.get();
}

tUITestGraphicsInterface* tUITestEnvironment::mGetGraphics()
{
    return gKitGraphics.get();
}

void tUIManagerTest::SetUp()
{
    ASSERT_EQ(tUIManager::mGetUIManager(), mManager());
    tUIManager::mGetAssetsPath(fAssetsPath);
}

void tUIManagerTest::TearDown()
{
    tUIManager::mSetUIManager(mManager());
    tUIManager::mSetAssetsPath(fAssetsPath);
}
