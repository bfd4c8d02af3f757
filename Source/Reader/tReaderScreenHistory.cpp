// The reading history: "history.dat" in the user-data folder, one book path a
// line in UTF-8, each ended by a line feed, newest first; and the drop-down
// that lists it by file name. Books of one file name share an item.

#include "Source/Reader/tReaderScreen.h"

#include "Files/FileSystem.h"
#include "Files/tIOUtils.h"
#include "IOInterface/tIOInterface.h"
#include "Source/Reader/qReaderScreenSupport.h"
#include "Source/Spine/tKvdGlobals.h"
#include "UserInterface/Controls/tDropDownList.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Core/tUINotifyEventArgs.h"

#include <algorithm>
#include <cstring>
#include <string>

using namespace ReaderScreen;

namespace
{

constexpr unsigned long kReadBlock = 64 * 1024;
// A path longer than this is no path a book was opened from: its line is
// skipped.
constexpr size_t kMaxLineBytes = 4096;
// Kept entries at most, whatever the setting asks.
constexpr long kMaxHistorySize = 1000;
// What is read at most: every kept entry at its longest, and as much again
// for lines skipped on the way.
constexpr unsigned long long kMaxReadBytes = 2ull * kMaxHistorySize * (kMaxLineBytes + 1);

tString BaseName(const tString& path)
{
    tString base;
    FS_GetBaseName(path, base);
    return base;
}

// The line as text; false when its bytes are not UTF-8 (the string would end
// early and name another file).
bool LineText(const std::string& line, tString& text)
{
    if (line.find('\0') != std::string::npos)
        return false;
    text.mSetString(reinterpret_cast<const unsigned char*>(line.data()), long(line.size()));
    const unsigned char* back = text.mUTF8Str();
    const size_t size = back != nullptr ? std::strlen(reinterpret_cast<const char*>(back)) : 0;
    return size == line.size() && (size == 0 || std::memcmp(back, line.data(), size) == 0);
}

long IndexOf(tDropDownList* list, const tUIControl* item)
{
    for (unsigned long i = 0; i < list->mGetItemCount(); ++i)
        if (list->mGetItemAt(long(i)) == item)
            return long(i);
    return -1;
}

} // namespace

long tReaderScreen::mHistorySize()
{
    return std::clamp(SettingInt("HistorySize", 10), 1L, kMaxHistorySize);
}

tString tReaderScreen::mHistoryFilePath()
{
    tString path;
    FS_JoinPaths(gKvdGlobals.mGetUserDataFolder(), tString("history.dat"), path);
    return path;
}

// Read a block at a time up to the entries a write would keep, and no more
// than kMaxReadBytes: a file written with a larger setting, grown past reason
// or that is no file at all (a pipe, a device) costs no more than that.
void tReaderScreen::mReadHistoryFile()
{
    tIOInterface* file = tIOUtils::mOpenRegularFileForRead(mHistoryFilePath());
    if (file == nullptr)
        return;
    const size_t keep = static_cast<size_t>(mHistorySize());
    std::string pending;
    // Within a line too long to keep: its bytes are dropped up to its end.
    bool skipping = false;
    std::string block(kReadBlock, '\0');
    unsigned long long read = 0;
    while (fHistoryPaths.size() < keep && read < kMaxReadBytes)
    {
        const unsigned long long got = file->mRead(block.data(), block.size());
        if (got == 0)
            break;
        read += got;
        pending.append(block.data(), static_cast<size_t>(got));
        size_t start = 0;
        for (size_t end = pending.find('\n');
             end != std::string::npos && fHistoryPaths.size() < keep;
             end = pending.find('\n', start))
        {
            tString path;
            if (!skipping && end - start <= kMaxLineBytes &&
                LineText(pending.substr(start, end - start), path))
            {
                fHistoryPaths.push_back(path);
                const tString name = BaseName(path);
                if (fHistoryDropDown != nullptr &&
                    fHistoryDropDown->mGetItemGivenText(name) == nullptr)
                    fHistoryDropDown->mAddItem(name);
            }
            skipping = false;
            start = end + 1;
        }
        pending.erase(0, start);
        if (pending.size() > kMaxLineBytes)
        {
            skipping = true;
            pending.clear();
        }
    }
    tIOUtils::mDeleteIOInterface(file);
}

void tReaderScreen::mUpdateReaderHistory(const tString& path)
{
    const unsigned long keep = static_cast<unsigned long>(mHistorySize());
    if (fHistoryDropDown != nullptr)
    {
        // Moving items reselects others: that is no choice of the user's.
        fUpdatingHistory = true;
        const tString name = BaseName(path);
        const long at = IndexOf(fHistoryDropDown, fHistoryDropDown->mGetItemGivenText(name));
        if (at >= 0)
            fHistoryDropDown->mRemoveItem(at, true);
        fHistoryDropDown->mInsertItemAt(name, 0);
        fHistoryDropDown->mSetText(name);
        while (fHistoryDropDown->mGetItemCount() > keep)
            fHistoryDropDown->mRemoveItem(long(fHistoryDropDown->mGetItemCount()) - 1, true);
        fUpdatingHistory = false;
    }

    fHistoryPaths.erase(std::remove_if(fHistoryPaths.begin(), fHistoryPaths.end(),
                                       [&](const tString& entry)
                                       { return tString::mStrCmp(entry, path) == 0; }),
                        fHistoryPaths.end());
    fHistoryPaths.insert(fHistoryPaths.begin(), path);
    if (fHistoryPaths.size() > keep)
        fHistoryPaths.resize(keep);

    tIOInterface* file = tIOUtils::mOpenFileForWrite(mHistoryFilePath());
    if (file == nullptr)
        return;
    for (const tString& entry : fHistoryPaths)
    {
        const unsigned char* bytes = entry.mUTF8Str();
        if (bytes != nullptr)
            file->mWrite(bytes, std::strlen(reinterpret_cast<const char*>(bytes)));
        file->mWrite("\n", 1);
    }
    tIOUtils::mDeleteIOInterface(file);
}

// An item stands for every book of its file name: it opens the newest.
void tReaderScreen::mHistoryDropDownHandler(void* sender, tUINotifyEventArgs* args)
{
    auto* list = static_cast<tDropDownList*>(sender);
    if (fUpdatingHistory || list == nullptr || list->mGetSelectedItem() == nullptr)
        return;
    if (args != nullptr)
        args->mSetHandled(true);
    tString name;
    if (tLabel* label = list->mGetSelectedItem()->mGetContentLabel())
        name = label->mGetText();
    const auto newest = std::find_if(fHistoryPaths.begin(), fHistoryPaths.end(),
                                     [&](const tString& entry)
                                     { return tString::mStrCmp(BaseName(entry), name) == 0; });
    if (newest == fHistoryPaths.end() || newest->mIsEmpty() ||
        tString::mStrCmp(*newest, fBookPath) == 0)
        return;
    const tString path = *newest;
    mWaitForNextPageToFinishLoading();
    fShelfContents->selectedTitleIndex = -1;
    mLoadComicBook(path, false);
}
