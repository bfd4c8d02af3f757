#pragma once

// tStringManager: the localised texts of the application, looked up by string
// id, from UTF-16 string files ("Data/Strings.txt").
//
// File format (units of UTF-16; the first unit is always skipped as the mark,
// FE FF makes the file big-endian, anything else little-endian):
//   key=value    sets the key: its earlier values are dropped
//   key|value    adds a further value; a lookup then picks one at random
// The key runs from the line start to the separator exactly as written (not
// trimmed); an empty key ends the file. A key that starts with a space, a tab or
// "//" makes the line a comment. Spaces (not tabs) after the separator are
// skipped. A value that starts with '"', '/', '~' or '|' runs to the next such
// character (or the end of the file) and may span lines; inside '"', the three
// characters {"} stay as written. Any other value runs to the line end, as
// written.
// CR LF, LF and CR all end lines; lines without a separator are skipped.
//
// The table is loaded on the main thread at start-up and read by worker threads
// afterwards; lookups share a reader lock with each other and the random choice
// among values is safe from any thread. Loading and clearing take the lock alone.

#include "StringsAndText/tString.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <shared_mutex>
#include <string>

class tIOInterface;
class tWideCharToken;

class tStringManager
{
public:
    tStringManager() = default;
    virtual ~tStringManager();

    tStringManager(const tStringManager&) = delete;
    tStringManager& operator=(const tStringManager&) = delete;

    // Opens the file through the resource lookup (file index, resource archives,
    // then the disk) and adds its entries; false when nothing could be opened.
    bool mLoadStrings(const tString& path);
    // Adds the entries of the whole of an open stream.
    void mLoadStringsFromOpenFile(tIOInterface* stream);

    // The value of the id trimmed of white space, as UTF-16; false and result
    // unchanged when there is none.
    bool mGetString(tString& result, const tString& id);

    // The '=' action: the key's values are dropped and this one becomes its only one.
    void mSetStringsString(tWideCharToken& key, tWideCharToken& value);
    // The '|' action: another value for the key.
    void mAddStringsString(tWideCharToken& key, tWideCharToken& value);
    // Removes every entry.
    void mClearStrings();

private:
    using tEntries = std::multimap<std::u16string, std::u16string>;

    // Parses UTF-16 units (the mark already skipped). Lock held.
    void mParse(const char16_t* text, size_t count);
    void mSet(std::u16string key, std::u16string value);
    void mAdd(std::u16string key, std::u16string value);
    // 0 .. 2^31 - 1, from any thread.
    uint32_t mRandom();

    std::shared_mutex fLock;
    tEntries fEntries;
    bool fSeveralValues = false;
    std::atomic<uint64_t> fRandomState{0x853C49E6748FEA9BULL};
};

extern tStringManager gStringManager;
