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

long HistorySize()
{
    return std::max(SettingInt("HistorySize", 10), 0L);
}

} // namespace

tString tReaderScreen::mHistoryFilePath()
{
    tString path;
    FS_JoinPaths(gKvdGlobals.mGetUserDataFolder(), tString("history.dat"), path);
    return path;
}

// Read a block at a time up to the entries a write would keep: a file written
// with a larger setting, or grown past reason, costs no more than that.
void tReaderScreen::mReadHistoryFile()
{
    tIOInterface* file = tIOUtils::mOpenFileForRead(mHistoryFilePath());
    if (file == nullptr)
        return;
    const size_t keep = static_cast<size_t>(HistorySize());
    std::string pending;
    std::string block(kReadBlock, '\0');
    while (fHistoryPaths.size() < keep)
    {
        const unsigned long long got = file->mRead(block.data(), block.size());
        if (got == 0)
            break;
        pending.append(block.data(), static_cast<size_t>(got));
        size_t start = 0;
        for (size_t end = pending.find('\n');
             end != std::string::npos && fHistoryPaths.size() < keep;
             end = pending.find('\n', start))
        {
            tString path;
            if (LineText(pending.substr(start, end - start), path))
            {
                fHistoryPaths.push_back(path);
                const tString name = BaseName(path);
                if (fHistoryDropDown != nullptr &&
                    fHistoryDropDown->mGetItemGivenText(name) == nullptr)
                    fHistoryDropDown->mAddItem(name);
            }
            start = end + 1;
        }
        pending.erase(0, start);
    }
    tIOUtils::mDeleteIOInterface(file);
}

void tReaderScreen::mUpdateReaderHistory(const tString& path)
{
    const unsigned long keep = static_cast<unsigned long>(HistorySize());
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
