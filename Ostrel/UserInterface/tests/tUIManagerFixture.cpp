/*
 * Creates one manager over the test graphics interface for the whole test program, through a
 * googletest global environment that builds it before the first test and destroys it after the
 * last. Each test fixture checks that this manager is still installed, then puts the manager and
 * the assets path back when the test ends.
 */
#include "tUIManagerFixture.h"

#include "UserInterface/tests/support/tUITestGraphicsInterface.h"

#include <memory>

namespace
{

std::unique_ptr<tUITestGraphicsInterface> gGraphics;
std::unique_ptr<tUIManager> gManager;

// Registered while the test program starts; its SetUp runs before any test.
[[maybe_unused]] ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new tUITestEnvironment());

} // namespace

void tUITestEnvironment::SetUp()
{
    gGraphics = std::make_unique<tUITestGraphicsInterface>();
    gManager = std::make_unique<tUIManager>(gGraphics.get(), nullptr, nullptr);
    tUIManager::mSetUIManager(gManager.get());
}

void tUITestEnvironment::TearDown()
{
    // The manager goes first because it was built over the graphics pointer.
    gManager.reset();
    gGraphics.reset();
}

tUIManager* tUITestEnvironment::mGetManager()
{
    return gManager.get();
}

tUITestGraphicsInterface* tUITestEnvironment::mGetGraphics()
{
    return gGraphics.get();
}

void tUIManagerTest::SetUp()
{
    // A test that left another manager installed makes the next test fail here.
    ASSERT_EQ(tUIManager::mGetUIManager(), mManager());
    tUIManager::mGetAssetsPath(fAssetsPath);
}

void tUIManagerTest::TearDown()
{
    // Reinstalls the shared manager in case the test swapped in another one.
    tUIManager::mSetUIManager(mManager());
    tUIManager::mSetAssetsPath(fAssetsPath);
}
