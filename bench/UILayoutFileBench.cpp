// A layout of 2,000 controls (a stack of 40 stacks of about 49 direct layouts,
// each control with four attributes) and a theme with a default skin for each
// type, loaded as a screen by the layout loader; against it, the bare parse of
// the same text plus the same tree built in code (typed setters, mAddControl
// with the screen, the same skins in the screen's theme). Each side is the
// median of seven runs in processor time; loading may cost at most 3 times the
// other side.

#include "UserInterface/Core/tSkinProperty.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/Core/tUISkin.h"
#include "UserInterface/Files/tUIXmlSerializer.h"
#include "UserInterface/Layout/tDirectLayout.h"
#include "UserInterface/Layout/tStackLayout.h"
#include "tBenchProcessorTime.h"
#include "tBenchVerdict.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

// Declared by name only, since the program hooks at the end of the file take them as reference
// parameters and need no more than that.
class tGameLoopBase;
class tGameLoopParams;

namespace
{

// The 2,000 in kControls counts the root, the 40 middle stacks and every direct layout. CountTree
// checks both trees against this total.
constexpr int kStacks = 40;
constexpr int kControls = 2000;

// How many direct layouts stack s holds, so that the tree has kControls.
int LeavesOf(int s)
{
    // The direct layouts share what is left after the root and the stacks: 2000 - 1 - 40 = 1959.
    // That is 48 each with 39 left over, so stacks 0 to 38 get 49 and stack 39 gets 48, since 39 *
    // 49 + 48 = 1959.
    const int leaves = kControls - 1 - kStacks;
    return leaves / kStacks + (s < leaves % kStacks ? 1 : 0);
}

// Name(3, 7) gives "c3_7", and the stacks use -1, giving "c3_-1". Every name in the tree is
// therefore distinct, and both sides get the same names.
std::string Name(int s, int leaf)
{
    return "c" + std::to_string(s) + "_" + std::to_string(leaf);
}

// This text goes into the layout's skins section. AddSkins repeats the same two skins by hand, so
// any change here must be made there too, or the two sides no longer match.
const char* const kSkins = "<Skin Type='StackLayout'><Color>#E0E0E0</Color>"
                           "<BorderColor>#202020</BorderColor></Skin>"
                           "<Skin Type='DirectLayout'><Color>#00A000</Color>"
                           "<BorderThickness>1</BorderThickness></Skin>";

// Each element carries four attributes (Name, Width, Height, Margin), and BuildInCode sets the
// same four values through typed setters.
std::string MakeLayout()
{
    std::string xml = "<UserInterface><UserInterface.Skins>";
    xml += kSkins;
    xml += "</UserInterface.Skins>\n<StackLayout Name='root' Width='800' Height='600' "
           "Margin='2'>\n";
    for (int s = 0; s < kStacks; ++s)
    {
        // Margin='1' here matches tUIThickness(1) in BuildInCode, and '1,2,3,4' below matches
        // tUIThickness(1, 2, 3, 4).
        xml += " <StackLayout Name='" + Name(s, -1) + "' Width='700' Height='500' Margin='1'>\n";
        for (int leaf = 0; leaf < LeavesOf(s); ++leaf)
            xml += "  <DirectLayout Name='" + Name(s, leaf) +
                   "' Width='100' Height='20' Margin='1,2,3,4'/>\n";
        xml += " </StackLayout>\n";
    }
    xml += "</StackLayout></UserInterface>\n";
    return xml;
}

// Each skin and each property is allocated with new and passed to the screen. Nothing here deletes
// them.
void AddSkins(tUIScreen* screen)
{
    auto* stack = new tUISkin(tString("StackLayout"));
    stack->mAddProperty(new tSkinProperty(tString("Color"), tString("#E0E0E0")));
    stack->mAddProperty(new tSkinProperty(tString("BorderColor"), tString("#202020")));
    screen->mAddSkinToDefaultTheme(stack);
    auto* direct = new tUISkin(tString("DirectLayout"));
    direct->mAddProperty(new tSkinProperty(tString("Color"), tString("#00A000")));
    direct->mAddProperty(new tSkinProperty(tString("BorderThickness"), tString("1")));
    screen->mAddSkinToDefaultTheme(direct);
}

// Each direct layout is attached to its stack, and each stack to root, with the screen passed
// along. Root becomes the screen's content last, and CountTree reads it back from there.
tUIScreen* BuildInCode()
{
    auto* screen = new tUIScreen;
    AddSkins(screen);
    auto* root = new tStackLayout;
    root->mSetName(tString("root"));
    root->mSetSize(800, 600);
    root->mSetMargin(tUIThickness(2));
    for (int s = 0; s < kStacks; ++s)
    {
        auto* stack = new tStackLayout;
        stack->mSetName(tString(Name(s, -1).c_str()));
        stack->mSetSize(700, 500);
        stack->mSetMargin(tUIThickness(1));
        for (int leaf = 0; leaf < LeavesOf(s); ++leaf)
        {
            auto* child = new tDirectLayout;
            child->mSetName(tString(Name(s, leaf).c_str()));
            child->mSetSize(100, 20);
            child->mSetMargin(tUIThickness(1, 2, 3, 4));
            stack->mAddControl(child, screen);
        }
        root->mAddControl(stack, screen);
    }
    screen->mSetContent(root);
    return screen;
}

// The count includes this control and, recursively, every descendant. A full tree gives 1 + 40 +
// 1959 = 2000.
long CountControls(const tUIControl* control)
{
    long count = 1;
    for (auto it = control->mGetControlIterator(); it != control->mEndOfControlsIterator(); ++it)
        count += CountControls(*it);
    return count;
}

// The screen's tree less the screen itself, or -1 without content.
long CountTree(tUIScreen* screen)
{
    // A failed load returns a null screen, which yields -1. That can never equal kControls, so the
    // run is marked incomplete.
    tUIControl* content = screen != nullptr ? screen->mGetContent() : nullptr;
    return content != nullptr ? CountControls(content) : -1;
}

} // namespace

int main()
{
    // The manager stays alive for the whole of main. The control library is created after it and
    // released before it goes out of scope.
    tUIManager manager(nullptr, nullptr, nullptr);
    tUIManager::mCreateAndAddDefaultUIControlLibrary();
    const std::string xml = MakeLayout();
    // The buffer ends with a zero byte, and that byte is included in the size passed to
    // mLoadFromBuffer.
    std::vector<unsigned char> bytes(xml.begin(), xml.end());
    bytes.push_back(0);

    std::vector<double> loads, parses, builds;
    bool complete = true;
    bool clean = true;
    // There are eight runs: run 0 is thrown away, so each median is taken over seven.
    for (int run = 0; run < 8; ++run)
    {
        // The load timing includes constructing the serializer.
        double start = gProcessorSeconds();
        tUIXmlSerializer serializer;
        tUIScreen* loaded = serializer.mLoadFromBuffer(bytes.data(), bytes.size());
        const double load = gProcessorSeconds() - start;

        start = gProcessorSeconds();
        {
            TiXmlDocument document;
            document.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
            // A parse error marks the whole result as incomplete, just as a missing control would.
            complete = complete && !document.Error();
        }
        const double parse = gProcessorSeconds() - start;

        start = gProcessorSeconds();
        tUIScreen* built = BuildInCode();
        const double build = gProcessorSeconds() - start;

        // Counting and deleting happen after all three timings, so none of that cost is measured.
        complete = complete && CountTree(loaded) == kControls && CountTree(built) == kControls;
        // A single log line from any of the eight runs, the warm-up included, is enough to fail
        // the result.
        clean = clean && serializer.mGetErrorLog().empty();
        delete loaded;
        delete built;
        // The first run warms the heap and the class tables.
        if (run == 0)
            continue;
        loads.push_back(load);
        parses.push_back(parse);
        builds.push_back(build);
    }
    tUIManager::mReleaseUIControlLibraries();

    tBenchVerdict verdict;
    std::printf("Summary (a layout of 2,000 controls with a default skin per type, processor "
                "time, medians of seven runs)\n");
    if (!complete)
        verdict.mFailed("both trees of 2,000 controls");
    if (!clean)
        verdict.mFailed("a load without log lines");
    // Medians are in seconds and are shown in milliseconds.
    const double load = gMedianOf(loads) * 1e3;
    const double parse = gMedianOf(parses) * 1e3;
    const double build = gMedianOf(builds) * 1e3;
    verdict.mShow("load the layout (tUIXmlSerializer)", load, "ms");
    verdict.mShow("parse its text (TiXmlDocument::Parse)", parse, "ms");
    verdict.mShow("build the same tree in code", build, "ms");
    // The load is held against the sum of the bare parse and the build in code. For example, 30 ms
    // of load against 4 + 8 ms gives 2.5, which passes the cap of 3.
    verdict.mAtMost("load / (parse + build in code)", tBenchVerdict::mRatio(load, parse + build),
                    3.0);
    return verdict.mFinish();
}

// No game loop is defined, so the hook returns nullptr.
tGameLoopBase* DefineToStartProgram(tGameLoopBase*&, tGameLoopParams*&)
{
    return nullptr;
}

void DefineToEndProgram()
{
}
