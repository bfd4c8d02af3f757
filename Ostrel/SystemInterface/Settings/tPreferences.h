#pragma once

// tPreferences: one preference file held in memory as a sorted map of keys to
// values, with typed getters that insert missing keys with their defaults.
//
// File format: UTF-16 with a byte-order mark. Written as FF FE and then, in key
// order, "key=value" lines ended by CR LF, little-endian. Read as UTF-16 after
// its mark (FF FE little-endian, FE FF big-endian), else as UTF-8 with or
// without a mark, as a person's editor saves it; a file that is neither is
// not read, and a line on the standard error names it. A line that starts
// with '=' ends reading, lines without '=' are skipped, and a value runs to
// the line end with any further '=' in it. Keys may not be empty or
// hold '=', CR or LF, and values may not hold CR or LF: setters refuse them, so
// that what is saved reads back as it was.
//
// Typed values are text: integers in plain decimal, truth values "1" or "0",
// doubles in printf's "%f" form (0.5 is "0.500000").
//
// Worker threads read and set preferences: every operation takes the store's own
// lock, and getters return copies, so nothing refers into the store once the
// lock is given back.
//
// Saving writes a temporary file beside the old one, flushes it to the disk and
// renames it over the old file, so a failed save leaves the old file as it was.

#include "StringsAndText/tString.h"
#include "SystemInterface/tMutex.h"

#include <map>
#include <string>

class tIOInterface;

class tPreferences
{
public:
    // Stores the name and loads the file.
    explicit tPreferences(const tString& fileName);
    // The same from 8-bit text; null gives an empty store that loads nothing.
    explicit tPreferences(const char* fileName);
    virtual ~tPreferences();

    tPreferences(const tPreferences&) = delete;
    tPreferences& operator=(const tPreferences&) = delete;

    // Reads the store's file over the entries: as a disk file, else through the
    // resource lookup. Nothing happens when neither opens.
    void mLoad();
    // The same for another file; the store's own file name stays.
    void mLoad(const tString& path);
    // Reads the whole of an open stream over the entries.
    void mLoadFromOpenFile(tIOInterface* stream);
    // Replaces the store's file with every entry; false when it could not be
    // written (the old file is then untouched).
    bool mSave();

    // The stored value; a missing key is first inserted with the default.
    tString mGetPrefsString(const tString& key, const tString& defaultValue);
    // The stored text read as a signed decimal (0 when it does not fit 32 bits).
    long mGetPrefsInt32s(const tString& key, long defaultValue);
    long long mGetPrefsInt64s(const tString& key, long long defaultValue);
    // True when the stored text reads as a 32-bit integer other than 0.
    bool mGetPrefsITruth(const tString& key, bool defaultValue);
    double mGetPrefsDouble(const tString& key, double defaultValue);

    void mSetPrefsString(const tString& key, const tString& value);
    void mSetPrefsInt32s(const tString& key, long value);
    void mSetPrefsInt64s(const tString& key, long long value);
    void mSetPrefsITruth(const tString& key, bool value);
    void mSetPrefsDouble(const tString& key, double value);

    void mClearPref(const tString& key);
    void mDiscardAllPrefs();

    void mSetSaveOnExit(bool save);
    bool mGetSaveOnExit() const;
    // With dump set, writes every entry to the standard error as "key = value".
    void mDumpPreferences(bool dump);

    // Fixed at construction.
    const tString& mGetFileName() const { return fFileName; }

private:
    // The stored value of key, inserting defaultText when missing (a key that
    // cannot be stored gives defaultText without inserting). Lock held.
    tString mValueOrInsert(const tString& key, const tString& defaultText);
    // Lock held.
    void mStore(const tString& key, const tString& value);
    void mRead(const std::u16string& units);
    // name: the file, for the line that reports one that cannot be read.
    void mLoadFromOpenFile(tIOInterface* stream, const tString& name);

    const tString fFileName;
    mutable tMutex fLock;
    std::map<tString, tString> fEntries;
    bool fSaveOnExit = true;
};
