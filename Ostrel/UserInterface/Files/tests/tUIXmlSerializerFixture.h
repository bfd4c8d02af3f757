/*
 * Gives each serializer test a fresh UI setup. SetUp installs the test's manager, adds the default
 * control library and one holding the toys and tDockLayout, sets the asset path to a temporary
 * folder and clears the toy log. TearDown releases the libraries before the manager goes. The
 * helpers load controls, screens and themes from in-memory XML, drain the serializer's error log,
 * and read properties and children back as plain strings for comparison.
 */
#pragma once

#include "IOInterface/tests/tTestTempFolder.h"
#include "UserInterface/Core/tUIControlLibrary.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIMetaData.h"
#include "UserInterface/Core/tUIProperty.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/Files/tUIXmlSerializer.h"
#include "UserInterface/Layout/tDockLayout.h"
#include "UserInterface/TestKit/tUITestGraphicsInterface.h"
#include "tUILayoutToys.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using tLines = std::vector<std::string>;

// One UI manager per test on the recording renderer, with the default library
// and the toys', a temporary asset folder, and a serializer whose log the
// tests read as UTF-8 lines.
class tUIXmlSerializerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tUIManager::mSetUIManager(fManager.get());
        tUIManager::mCreateAndAddDefaultUIControlLibrary();
        auto* library = new tUIControlLibrary;
        library->mRegisterObject<tToyPanel>();
        library->mRegisterObject<tToyLeaf>();
        library->mRegisterObject<tToyBareLeaf>();
        library->mRegisterObject<tToyContent>();
        library->mRegisterObject<tToyItems>();
        library->mRegisterObject<tDockLayout>();
        tUIManager::mAddControlLibrary(library);
        // ASSERT ends SetUp when the folder could not be made, before the asset path is set to it.
        ASSERT_TRUE(fFolder.mIsValid());
        tUIManager::mSetAssetsPath(mPath(""));
        gToyLog().clear();
    }
    void TearDown() override
    {
        // The libraries are released while the manager still exists; the manager is destroyed only
        // afterwards.
        tUIManager::mReleaseUIControlLibraries();
        fManager.reset();
    }

    tString mPath(const std::string& relative) const
    {
        return tString(reinterpret_cast<const unsigned char*>(fFolder.mPathOf(relative).c_str()));
    }

    // The text without its terminator: the loader must stop at the length.
    static std::vector<unsigned char> mBytes(const std::string& xml)
    {
        return std::vector<unsigned char>(xml.begin(), xml.end());
    }
    std::unique_ptr<tUIControl> mLoadControl(const std::string& xml)
    {
        std::vector<unsigned char> bytes = mBytes(xml);
        // The test owns the returned control through the unique_ptr, and the byte vector only has
        // to live for the call.
        return std::unique_ptr<tUIControl>(
            fSerializer.mLoadControlFromBuffer(bytes.data(), bytes.size()));
    }
    std::unique_ptr<tUIScreen> mLoadScreen(const std::string& xml)
    {
        std::vector<unsigned char> bytes = mBytes(xml);
        return std::unique_ptr<tUIScreen>(fSerializer.mLoadFromBuffer(bytes.data(), bytes.size()));
    }
    bool mLoadTheme(const std::string& xml, tUITheme& theme)
    {
        std::vector<unsigned char> bytes = mBytes(xml);
        return fSerializer.mLoadThemeFromBuffer(bytes.data(), bytes.size(), theme);
    }

    // The log so far, emptied.
    tLines mTakeLog()
    {
        tLines out;
        for (const tString& line : fSerializer.mGetErrorLog())
        {
            const unsigned char* text = line.mUTF8Str();
            out.push_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
        }
        // Clearing after the copy means each call returns only the lines written since the
        // previous one.
        fSerializer.mClearErrorLog();
        return out;
    }

    static std::string mText(const tUIObject* object, const char* property)
    {
        tString text;
        tUIProperty* found = object->mGetMetaData()->mGetPropertyByName(tString(property));
        if (found == nullptr || !found->mGetAsString(object, text))
            return "<none>";
        const unsigned char* bytes = text.mUTF8Str();
        return bytes != nullptr ? reinterpret_cast<const char*>(bytes) : "";
    }
    static int mSource(const tUIObject* object, const char* property)
    {
        tUIProperty* found = object->mGetMetaData()->mGetPropertyByName(tString(property));
        // -1 stands for a missing property, kept apart from the real value sources.
        return found != nullptr ? int(found->mGetValueSource(object)) : -1;
    }
    // Names of the children, joined by ",".
    static std::string mChildren(const tUIControl* parent)
    {
        std::string out;
        for (auto it = parent->mGetControlIterator(); it != parent->mEndOfControlsIterator(); ++it)
            out += (out.empty() ? "" : ",") + gToyName(*it);
        return out;
    }

    // Members are destroyed in reverse order: the serializer first, then the manager, while
    // fGraphics, which the manager was built with, and the folder are still alive.
    tTestTempFolder fFolder;
    tUITestGraphicsInterface fGraphics;
    std::unique_ptr<tUIManager> fManager{new tUIManager(&fGraphics, nullptr, nullptr)};
    tUIXmlSerializer fSerializer;
};
