#include "Files/tIOUtils.h"
#include "tFilesTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sys/stat.h>
#include <thread>

namespace
{

// Points the launcher at a script that writes its argument count and arguments.
class gLaunchURLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fRecord = fFolder.mPathOf("args.txt");
        fScript = fFolder.mPathOf("opener.sh");
        fFolder.mWriteFile("opener.sh", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + fRecord +
                                            ".part' && mv '" + fRecord + ".part' '" + fRecord +
                                            "'\n");
        ::chmod(fScript.c_str(), 0755);
        fSaved = gLaunchURLProgram;
        gLaunchURLProgram = fScript.c_str();
    }
    void TearDown() override { gLaunchURLProgram = fSaved; }

    // What the opener was handed, once it has run.
    std::string mHandedOver()
    {
        for (int i = 0; i < 500 && !std::filesystem::exists(fRecord); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const tStreamBytes bytes = tTestTempFolder::mReadPath(fRecord);
        std::filesystem::remove(fRecord);
        return std::string(bytes.begin(), bytes.end());
    }

    tTestTempFolder fFolder;
    std::string fRecord;
    std::string fScript;
    const char* fSaved = nullptr;
};

TEST_F(gLaunchURLTest, WebAddressesGoOverAsOneArgument)
{
    ASSERT_TRUE(gLaunchURL("https://store.example/title?id=5&x=a b;rm -rf"));
    EXPECT_EQ(mHandedOver(), "1\nhttps://store.example/title?id=5&x=a b;rm -rf\n");
    ASSERT_TRUE(gLaunchURL(T("HTTP://example.org/$(touch x)")));
    EXPECT_EQ(mHandedOver(), "1\nHTTP://example.org/$(touch x)\n");
    EXPECT_FALSE(std::filesystem::exists("x"));
}

TEST_F(gLaunchURLTest, ExistingFilesGoOver)
{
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
    gLaunchURLProgram = "ostrel-no-such-opener";
    EXPECT_FALSE(gLaunchURL("https://example.org/"));
}

} // namespace
