/*
 * Tests of gLaunchURL, which hands a web address or an existing file path to an opener program.
 * The fixture's tLaunchRecorder captures what reaches that opener, so each test can compare it
 * with the text it passed. When no record file exists after a call, nothing was launched.
 */
#include "tLaunchRecorder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

class gLaunchURLTest : public ::testing::Test
{
protected:
    std::string mHandedOver() { return fRecorder.mHandedOver(); }

    tLaunchRecorder fRecorder;
    tTestTempFolder& fFolder = fRecorder.mFolder();
    const std::string& fRecord = fRecorder.mRecordPath();
};

TEST_F(gLaunchURLTest, WebAddressesGoOverAsOneArgument)
{
    // Query strings, spaces and shell characters arrive as one unchanged argument, and the scheme
    // is accepted in either case. The file x named in $(...) is never created.
    ASSERT_TRUE(gLaunchURL("https://store.example/title?id=5&x=a b;rm -rf"));
    EXPECT_EQ(mHandedOver(), "1\nhttps://store.example/title?id=5&x=a b;rm -rf\n");
    ASSERT_TRUE(gLaunchURL(T("HTTP://example.org/$(touch x)")));
    EXPECT_EQ(mHandedOver(), "1\nHTTP://example.org/$(touch x)\n");
    EXPECT_FALSE(std::filesystem::exists("x"));
}

TEST_F(gLaunchURLTest, ExistingFilesGoOver)
{
    // A file name with a space and non-ASCII letters is passed as it stands once the file exists.
    const std::string help = fFolder.mPathOf("Help \xC3\xA9.html");
    fFolder.mWriteFile("Help \xC3\xA9.html", std::string("<html></html>"));
    ASSERT_TRUE(gLaunchURL(T(help)));
    EXPECT_EQ(mHandedOver(), "1\n" + help + "\n");
}

TEST_F(gLaunchURLTest, EverythingElseIsRefused)
{
    const std::string missing = fFolder.mPathOf("missing.html");
    for (const std::string& text :
         {std::string("-e"), std::string("--help"), std::string("ftp://example.org/x"),
          std::string("file:///etc/passwd"), std::string("javascript:alert(1)"),
          std::string("http://"), missing, fFolder.mPath(), std::string(""),
          std::string("https://example.org/\nsecond line")})
        EXPECT_FALSE(gLaunchURL(text.c_str())) << text;
    EXPECT_FALSE(gLaunchURL(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(std::filesystem::exists(fRecord));
}

TEST_F(gLaunchURLTest, AnExistingFileNamedLikeAnOptionIsRefused)
{
    // Looked for in the working folder, where the file is.
    fFolder.mWriteFile("-x.html", std::string("x"));
    const std::filesystem::path saved = std::filesystem::current_path();
    // The working folder is switched so that the relative name finds the file, and it is restored
    // before the checks that follow.
    std::filesystem::current_path(fFolder.mPath());
    ASSERT_TRUE(std::filesystem::is_regular_file("-x.html"));
    const bool launched = gLaunchURL("-x.html");
    ASSERT_TRUE(gLaunchURL("./-x.html")) << "the same file named so it cannot be an option";
    std::filesystem::current_path(saved);
    EXPECT_FALSE(launched);
    EXPECT_EQ(mHandedOver(), "1\n./-x.html\n");
}

TEST_F(gLaunchURLTest, MissingOpenerReportsFalse)
{
    // With gLaunchURLProgram naming a program that does not exist, the launch reports false.
    gLaunchURLProgram = "ostrel-no-such-opener";
    EXPECT_FALSE(gLaunchURL("https://example.org/"));
}

} // namespace
