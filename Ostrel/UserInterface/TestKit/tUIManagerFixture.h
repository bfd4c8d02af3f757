#pragma once

#include "UserInterface/Core/tUIManager.h"

#include <gtest/gtest.h>

class tUITestGraphicsInterface;

// One UI manager on the kit's recording graphics interface for the whole test
// program, installed by a global environment before the first test runs, so
// before any class table is built (tables made later read the manager, as the
// default images of buttons do). Ids are whatever the program has reached:
// tests compare ids with each other, never with fixed numbers.
class tUITestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override;
    void TearDown() override;

    static tUIManager* mGetManager();
    static tUITestGraphicsInterface* mGetGraphics();
};

// A test that may take the manager away or swap it: the environment's manager
// is the singleton again after each test, with its asset folder restored.
class tUIManagerTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    tUIManager* mManager() const { return tUITestEnvironment::mGetManager(); }
    tUITestGraphicsInterface& mGraphics() const { return *tUITestEnvironment::mGetGraphics(); }

private:
    tString fAssetsPath;
};
