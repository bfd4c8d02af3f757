/*
 * Opens libraries by name through tLateLibrary and looks up a function in each, using the zlib
 * library of the system. An unknown name, an empty name and a null name are all expected to leave
 * it closed with nothing found.
 */
#include "SystemInterface/tLateLibrary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(tLateLibrary, OpensALibraryOnlyWhenAskedAndFindsItsFunctionsByName)
{
    const struct
    {
        const char* fLibrary;
        const char* fFunction;
        bool fOpens;
        bool fFinds;
    } cases[] = {
        {"libz.so.1", "zlibVersion", true, true},
        {"libz.so.1", "no_such_function_here", true, false},
        {"libno-such-library-here.so.7", "zlibVersion", false, false},
        {"", "zlibVersion", false, false},
        {nullptr, "zlibVersion", false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fLibrary != nullptr ? c.fLibrary : "(null)");
        const tLateLibrary library(c.fLibrary);
        EXPECT_EQ(library.mIsOpen(), c.fOpens);
        // The error text is expected to be empty exactly when the library opened.
        EXPECT_EQ(std::strlen(library.mGetError()) == 0, c.fOpens);
        const char* (*version)() = nullptr;
        EXPECT_EQ(library.mFind(c.fFunction, version), c.fFinds);
        EXPECT_EQ(version != nullptr, c.fFinds);
        if (version != nullptr)
        {
            // zlibVersion returns a version string, and only its leading "1." is checked.
            EXPECT_EQ(std::string(version()).substr(0, 2), "1.");
        }
    }
}
