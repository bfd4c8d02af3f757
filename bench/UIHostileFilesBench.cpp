// What a skin, a download or a user can put in front of the toolkit, each
// against a smaller or plainer case in the same run, processor time, medians of
// five runs:
// - a theme with one skin of 100,000 properties against one of 10,000: at most
//   12 times (first, on a heap no other case has shaped, so that both sizes
//   meet the same allocator);
// - a dock layout of 20,000 children without a side, loaded from its text and
//   shown in a first frame, against one of 2,000: at most 12 times;
// - sixteen theme files, each including the next four times, against the same
//   sixteen each included once: at most 2 times;
// - a paste of 1,000,000 characters into a text box and into an edit text,
//   against one of 100,000: at most 12 times;
// - scrollable containers nested 510 deep, loaded and shown in a first frame,
//   against 51 deep: at most 20 times (the time grows with the depth, not its
//   square).
// Between runs the manager clears the values of destroyed controls, as frames do.

#include "Application/tSystemClipboard.h"
#include "Platform/qEngineKeys.h"
#include "UserInterface/Controls/tEditText.h"
#include "UserInterface/Controls/tTextBox.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/Core/tUISkin.h"
#include "UserInterface/Core/tUITheme.h"
#include "UserInterface/Files/tUIXmlSerializer.h"
#include "UserInterface/Layout/tDirectLayout.h"
#include "UserInterface/TestKit/tUITestGraphicsInterface.h"
#include "tBenchProcessorTime.h"
#include "tBenchVerdict.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <string>
#include <vector>

class tGameLoopBase;
class tGameLoopParams;

namespace
{

// The median of five runs of run, each giving the seconds it measured itself.
double Median(const std::function<double()>& run)
{
    std::vector<double> times;
    for (int i = 0; i < 5; ++i)
        times.push_back(run());
    return gMedianOf(times);
}

// What the frames after a screen's end do: the values of its controls cleared.
void ClearDestroyedValues()
{
    while (!tUIManager::mGetPendingPropertyClears()->empty())
        tUIManager::mUpdate(0.0);
}

// Seconds to load the layout text as a screen and show its first frame; the
// control count of the screen's tree, through count.
double LoadAndShow(const std::string& xml, std::size_t& count)
{
    std::vector<unsigned char> bytes(xml.begin(), xml.end());
    const double start = gProcessorSeconds();
    tUIXmlSerializer serializer;
    tUIScreen* screen = serializer.mLoadFromBuffer(bytes.data(), bytes.size());
    if (screen == nullptr)
        return -1;
    tUIManager::mSetScreen(screen, 640, 480);
    tUIManager::mUpdate(1.0);
    tUIManager::mRender(false, false);
    const double seconds = gProcessorSeconds() - start;
    count = 0;
    std::function<void(const tUIControl*)> walk = [&](const tUIControl* control)
    {
        ++count;
        for (auto it = control->mGetControlIterator(); it != control->mEndOfControlsIterator();
             ++it)
            walk(*it);
    };
    walk(screen);
    tUIManager::mSetScreen(nullptr, 640, 480);
    ClearDestroyedValues();
    return seconds;
}

std::string Dock(int children)
{
    std::string xml = "<UserInterface><DockLayout Name='dock'>";
    for (int i = 0; i < children; ++i)
        xml += "<DirectLayout Width='10' Height='10'/>";
    return xml + "</DockLayout></UserInterface>";
}

std::string Nested(int depth)
{
    std::string xml = "<UserInterface>";
    for (int i = 0; i < depth; ++i)
        xml += "<ScrollableContainer>";
    for (int i = 0; i < depth; ++i)
        xml += "</ScrollableContainer>";
    return xml + "</UserInterface>";
}

// Sixteen theme files, each with a skin of its own and the next file included
// the given number of times.
void WriteThemes(const std::filesystem::path& folder, const std::string& stem, int includes)
{
    for (int i = 1; i <= 16; ++i)
    {
        std::string xml = "<Theme><Skin Type='DirectLayout' Name='" + stem + std::to_string(i) +
                          "'><Color>#102030</Color></Skin>";
        for (int k = 0; i < 16 && k < includes; ++k)
            xml += "<themefile>res://" + stem + std::to_string(i + 1) + ".xml</themefile>";
        std::ofstream(folder / (stem + std::to_string(i) + ".xml")) << xml << "</Theme>";
    }
}

// Seconds to load the first file's theme; its skins through skins.
double LoadTheme(const std::string& stem, unsigned long& skins)
{
    const double start = gProcessorSeconds();
    tUIXmlSerializer serializer;
    tUITheme theme;
    serializer.mLoadThemeFromFile(tString(("res://" + stem + "1.xml").c_str()), theme);
    const double seconds = gProcessorSeconds() - start;
    skins = theme.mGetSkinCount();
    return seconds;
}

// Seconds to load a theme of one skin with the given number of properties.
double LoadSkin(int properties, unsigned long& kept)
{
    std::string xml = "<Theme><Skin Type='DirectLayout'>";
    for (int i = 0; i < properties; ++i)
        xml += "<Color>#102030</Color>";
    xml += "</Skin></Theme>";
    std::vector<unsigned char> bytes(xml.begin(), xml.end());
    const double start = gProcessorSeconds();
    tUIXmlSerializer serializer;
    tUITheme theme;
    serializer.mLoadThemeFromBuffer(bytes.data(), bytes.size(), theme);
    const double seconds = gProcessorSeconds() - start;
    kept = theme.mGetSkinCount() == 1 ? theme.mGetSkinAt(0)->mGetPropertyCount() : 0;
    return seconds;
}

// A clipboard that holds one text.
class tBenchClipboard : public tSystemClipboard
{
public:
    bool mIsEmpty() override { return fText.mIsEmpty(); }
    bool mIsClipboardFormatAvailable(eClipboardFormat) override { return true; }
    bool mGetAsciiContent(tString& text) override
    {
        text = fText;
        return true;
    }
    bool mSetAsciiContent(tString& text) override
    {
        fText = text;
        return true;
    }

    tString fText;
};

tString Digits(std::size_t length)
{
    std::string text(length, '0');
    for (std::size_t i = 0; i < length; ++i)
        text[i] = char('0' + i % 10);
    tString out;
    out.mSetString(text.c_str(), long(length), kStringEncodingChar);
    return out;
}

// Seconds for one paste of the clipboard into an empty control; its length
// afterwards through length.
double PasteIntoTextBox(long& length)
{
    auto* box = new tTextBox();
    tUIManager::mGetScreen()->mAddControl(box);
    const double start = gProcessorSeconds();
    box->mConvertKeyValueToControlAction('v', kModifierLeftControl);
    const double seconds = gProcessorSeconds() - start;
    length = box->mGetText().mStrLen();
    tUIManager::mGetScreen()->mRemoveControl(box);
    delete box;
    ClearDestroyedValues();
    return seconds;
}

double PasteIntoEditText(long& length)
{
    auto* edit = new tEditText();
    tUIManager::mGetScreen()->mAddControl(edit);
    const double start = gProcessorSeconds();
    edit->mPaste();
    const double seconds = gProcessorSeconds() - start;
    length = edit->mGetTextAsString().mStrLen();
    tUIManager::mGetScreen()->mRemoveControl(edit);
    delete edit;
    ClearDestroyedValues();
    return seconds;
}

} // namespace

int main()
{
    // Freed memory stays with the process, and the larger case of each pair
    // runs once first, so that no measured run pays for fresh pages from the
    // system.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    tUITestGraphicsInterface graphics;
    graphics.fLogging = false;
    tUIManager manager(&graphics, nullptr, nullptr);
    tUIManager::mCreateAndAddDefaultUIControlLibrary();
    tBenchVerdict verdict;
    std::printf("Summary (hostile and large inputs against smaller ones, processor time, "
                "medians of five runs)\n");

    // A skin of many properties.
    unsigned long kept = 0;
    LoadSkin(100000, kept);
    const double skinSmall = Median([&] { return LoadSkin(10000, kept); });
    const bool skinSmallWhole = kept == 10000;
    const double skinLarge = Median([&] { return LoadSkin(100000, kept); });
    if (!skinSmallWhole || kept != 100000)
        verdict.mFailed("skins loaded whole");
    verdict.mShow("skin of 10,000 properties", skinSmall * 1e3, "ms");
    verdict.mShow("skin of 100,000 properties", skinLarge * 1e3, "ms");
    verdict.mAtMost("skin 100,000 / 10,000", tBenchVerdict::mRatio(skinLarge, skinSmall), 12.0);

    // Dock layouts.
    std::size_t count = 0;
    LoadAndShow(Dock(20000), count); // the heap grown once for both sizes
    const double dockSmall = Median([&] { return LoadAndShow(Dock(2000), count); });
    const bool dockSmallWhole = count == 2002;
    const double dockLarge = Median([&] { return LoadAndShow(Dock(20000), count); });
    if (!dockSmallWhole || count != 20002)
        verdict.mFailed("dock layouts loaded whole");
    verdict.mShow("dock of 2,000 undocked: load, first frame", dockSmall * 1e3, "ms");
    verdict.mShow("dock of 20,000 undocked: load, first frame", dockLarge * 1e3, "ms");
    verdict.mAtMost("dock 20,000 / 2,000", tBenchVerdict::mRatio(dockLarge, dockSmall), 12.0);

    // Themes that fan out.
    std::string made = (std::filesystem::temp_directory_path() / "ostrel-bench-XXXXXX").string();
    if (mkdtemp(made.data()) == nullptr)
        return 1;
    const std::filesystem::path folder(made);
    WriteThemes(folder, "fan", 4);
    WriteThemes(folder, "once", 1);
    tUIManager::mSetAssetsPath(tString((made + "/").c_str()));
    unsigned long skins = 0;
    LoadTheme("fan", skins);
    const double once = Median([&] { return LoadTheme("once", skins); });
    const bool onceWhole = skins == 16;
    const double fan = Median([&] { return LoadTheme("fan", skins); });
    if (!onceWhole || skins != 16)
        verdict.mFailed("theme files loaded whole");
    verdict.mShow("16 theme files, each included once", once * 1e3, "ms");
    verdict.mShow("16 theme files, each included 4 times", fan * 1e3, "ms");
    verdict.mAtMost("theme fan-out 16 x 4 / 16 once", tBenchVerdict::mRatio(fan, once), 2.0);
    std::filesystem::remove_all(folder);

    // Pastes.
    tUIScreen* screen = new tUIScreen();
    tUIManager::mSetScreen(screen, 640, 480);
    tBenchClipboard clipboard;
    tSystemClipboard* previous = tSystemClipboard::fClipboard;
    tSystemClipboard::fClipboard = &clipboard;
    for (const bool box : {true, false})
    {
        long length = 0;
        const auto paste = [&]
        { return box ? PasteIntoTextBox(length) : PasteIntoEditText(length); };
        clipboard.fText = Digits(1000000);
        paste();
        clipboard.fText = Digits(100000);
        const double small = Median(paste);
        const bool smallWhole = length == 100000;
        clipboard.fText = Digits(1000000);
        const double large = Median(paste);
        if (!smallWhole || length != 1000000)
            verdict.mFailed(box ? "text box pastes whole" : "edit text pastes whole");
        verdict.mShow(box ? "text box: paste 100,000 characters" : "edit text: paste 100,000",
                      small * 1e3, "ms");
        verdict.mShow(box ? "text box: paste 1,000,000 characters" : "edit text: paste 1,000,000",
                      large * 1e3, "ms");
        verdict.mAtMost(box ? "text box paste 1,000,000 / 100,000"
                            : "edit text paste 1,000,000 / 100,000",
                        tBenchVerdict::mRatio(large, small), 12.0);
    }
    tSystemClipboard::fClipboard = previous;
    tUIManager::mSetScreen(nullptr, 640, 480);
    ClearDestroyedValues();

    // Deep nesting.
    std::size_t shallowCount = 0;
    LoadAndShow(Nested(510), count);
    const double shallow = Median([&] { return LoadAndShow(Nested(51), shallowCount); });
    const double deep = Median([&] { return LoadAndShow(Nested(510), count); });
    if (shallowCount == 0 || count < 10 * shallowCount - 10)
        verdict.mFailed("nested containers loaded whole");
    verdict.mShow("containers nested 51 deep: load, first frame", shallow * 1e3, "ms");
    verdict.mShow("containers nested 510 deep: load, first frame", deep * 1e3, "ms");
    verdict.mAtMost("nested 510 / 51", tBenchVerdict::mRatio(deep, shallow), 20.0);

    tUIManager::mReleaseUIControlLibraries();
    return verdict.mFinish();
}

tGameLoopBase* DefineToStartProgram(tGameLoopBase*&, tGameLoopParams*&)
{
    return nullptr;
}

void DefineToEndProgram()
{
}
