// The layout tool run as a program under the virtual X server, its picture
// read back through the engine's PNG codec.

#include "IOInterface/tests/tTestTempFolder.h"
#include "Image/Codecs/tPNGImage.h"
#include "StringsAndText/tString.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace
{

const std::string kLayouts = std::string(OSTREL_TEST_DATA_DIR) + "/layouts";

// The tool's exit status (-1 when it did not run), its standard error in errors.
int RunTool(const std::vector<std::string>& arguments, const std::string& errors)
{
    std::vector<std::string> all = {OSTREL_RENDER_LAYOUT_TOOL};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : all)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// 0xRRGGBB of a pixel of a 24- or 32-bit picture.
uint32_t Pixel(tPNGImage& image, unsigned long x, unsigned long y)
{
    const unsigned long bytes = image.mGetBitDepth() / 8;
    const unsigned long row = image.mGetTopDown() ? y : image.mGetHeight() - 1 - y;
    const unsigned char* p = image.mGetFullImage() + row * image.mGetRowWidthInBytes() + x * bytes;
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

class tRenderLayoutToPNG : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no display";
        ASSERT_TRUE(fFolder.mIsValid());
    }
    std::string mErrors() const
    {
        const std::vector<unsigned char> bytes = fFolder.mReadFile("errors.txt");
        return std::string(bytes.begin(), bytes.end());
    }
    tTestTempFolder fFolder;
};

TEST_F(tRenderLayoutToPNG, DrawsADockLayoutDressedByItsTheme)
{
    const std::string output = fFolder.mPathOf("docked.png");
    ASSERT_EQ(RunTool({"--size", "320x240", "--assets", kLayouts, output, kLayouts + "/docked.xml"},
                      fFolder.mPathOf("errors.txt")),
              0)
        << mErrors();
    tPNGImage image;
    ASSERT_TRUE(image.mLoadImage(tString(reinterpret_cast<const unsigned char*>(output.c_str()))));
    ASSERT_EQ(image.mGetWidth(), 320u);
    ASSERT_EQ(image.mGetHeight(), 240u);
    ASSERT_GE(image.mGetBitDepth(), 24u);

    const uint32_t white = 0xFFFFFF, blue = 0x0000FF, green = 0x00A000, red = 0xE00000;
    struct tProbe
    {
        const char* what;
        unsigned long x, y;
        uint32_t color;
    };
    // "left" is docked at 0,0 100 x 240 and named "Accent"; "top" at 110,10
    // 200 x 60 inside its margin; the window shows white between them.
    const std::vector<tProbe> probes = {
        {"the accent skin's fill", 50, 120, red},
        {"the default skin's fill", 200, 40, green},
        {"the left border of top", 111, 40, blue},
        {"the top border of top", 200, 12, blue},
        {"inside the border of top", 115, 40, green},
        {"the accent panel's border", 1, 120, blue},
        {"the root's own colour from the layout", 105, 5, white},
    };
    for (const tProbe& probe : probes)
    {
        SCOPED_TRACE(probe.what);
        EXPECT_EQ(Pixel(image, probe.x, probe.y), probe.color);
    }
}

TEST_F(tRenderLayoutToPNG, ALayoutWithoutAScreenFails)
{
    fFolder.mWriteFile("other.xml", "<Layout><DockLayout/></Layout>");
    fFolder.mWriteFile("partly.xml", "<UserInterface Colour='red'><Nothing/></UserInterface>");
    const std::string output = fFolder.mPathOf("out.png");
    EXPECT_NE(RunTool({output, fFolder.mPathOf("missing.xml")}, fFolder.mPathOf("errors.txt")), 0);
    EXPECT_NE(RunTool({output, fFolder.mPathOf("other.xml")}, fFolder.mPathOf("errors.txt")), 0);
    EXPECT_NE(mErrors().find("gives no screen"), std::string::npos);
    EXPECT_NE(RunTool({"--size", "12"}, fFolder.mPathOf("errors.txt")), 0);

    // The loader's lines go to standard error; a screen without content still draws.
    EXPECT_EQ(RunTool({"--size", "64x48", output, fFolder.mPathOf("partly.xml")},
                      fFolder.mPathOf("errors.txt")),
              0);
    const std::string errors = mErrors();
    EXPECT_NE(errors.find("Found unknown attribute 'Colour' in UserInterface tag.\n"),
              std::string::npos);
    EXPECT_NE(errors.find("Cannot find a control that matches the 'Nothing' tag. Make sure it "
                          "has been registered.\n"),
              std::string::npos);
}

// Every tag of the default library in its cell (tools/showcase/README.md),
// with the pictures made at build time.
TEST_F(tRenderLayoutToPNG, DrawsTheShowcase)
{
    const std::string showcase = OSTREL_SHOWCASE_DIR;
    const std::string output = fFolder.mPathOf("showcase.png");
    ASSERT_EQ(
        RunTool({"--size", "640x480", "--assets", showcase, output, showcase + "/showcase.xml"},
                fFolder.mPathOf("errors.txt")),
        0)
        << mErrors();
    EXPECT_EQ(mErrors().find("Cannot find a control"), std::string::npos) << mErrors();
    tPNGImage image;
    ASSERT_TRUE(image.mLoadImage(tString(reinterpret_cast<const unsigned char*>(output.c_str()))));
    ASSERT_EQ(image.mGetWidth(), 640u);
    ASSERT_EQ(image.mGetHeight(), 480u);
    struct tProbe
    {
        const char* what;
        unsigned long x, y;
        uint32_t color;
    };
    // Button at 8,22 100 x 40 on its red default sheet; check box at 264,22
    // and radio button at 264,182, each drawing the unchecked cell of its
    // sheet (blue box, green dot); text box at 136,182 100 x 22 (black
    // border, white inside); slider at 392,342 112 x 24, Value 50 of 100: the
    // 12-pixel orange thumb at 392 + 50.
    const std::vector<tProbe> probes = {
        {"the button's face", 60, 52, 0xC83C3C},
        {"the check box's box", 270, 30, 0x5A5AC8},
        {"the radio button's dot", 271, 189, 0x3CA03C},
        {"the text box's left border", 136, 192, 0x000000},
        {"the text box's top border", 200, 182, 0x000000},
        {"inside the text box, past its text", 230, 195, 0xFFFFFF},
        {"the slider's thumb", 447, 354, 0xE67800},
        {"the slider's track left of the thumb", 400, 354, 0xDCDCDC},
        {"the slider's track right of the thumb", 480, 354, 0xDCDCDC},
        {"the screen between cells", 120, 70, 0xFFFFFF},
    };
    for (const tProbe& probe : probes)
    {
        SCOPED_TRACE(probe.what);
        EXPECT_EQ(Pixel(image, probe.x, probe.y), probe.color);
    }
}

} // namespace
