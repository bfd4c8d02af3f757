/*
 * Keeps one preference file as a map from text keys to text values. Loading opens the file by
 * path, or else through the resource lookup, and checks its size. It then reads the file whole,
 * turns UTF-16 or strict UTF-8 bytes into UTF-16 units, and parses key=value lines into the map
 * under fLock. Getters go through mValueOrInsert and setters through mStore; both expect the
 * caller to hold fLock, and mStore refuses what the format cannot hold. Saving serialises the map
 * to little-endian UTF-16 under the lock, then writes it through qReplaceFile after the lock is
 * released.
 */
#include "SystemInterface/Settings/tPreferences.h"

#include "SystemInterface/tScopedLock.h"

#include "BasicEngine/qCheck.h"
#include "Files/qReplaceFile.h"
#include "Files/tIOUtils.h"
#include "IOInterface/qNativePath.h"
#include "IOInterface/qTextFileEncoding.h"
#include "IOInterface/tIOFS.h"
#include "IOInterface/tIOInterface.h"
#include "StringsAndText/TextScanning.h"
#include "StringsAndText/qUnicode.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

// UTF-16 code units written between and after entries; kEquals also splits each key from its value
// when reading.
constexpr unsigned short kEquals = 0x3D;
constexpr unsigned short kCR = 0x0D;
constexpr unsigned short kLF = 0x0A;

// What the file format can hold: a key without '=', CR or LF that is not empty,
// a value without CR or LF.
bool qCanStore(const tString& key, const tString& value)
{
    return !key.mIsEmpty() && key.mFindPosition(char('=')) < 0 &&
           key.mFindPosition(char('\r')) < 0 && key.mFindPosition(char('\n')) < 0 &&
           value.mFindPosition(char('\r')) < 0 && value.mFindPosition(char('\n')) < 0;
}

// Keys and values read from files arrive as UTF-16; those that fit are kept as
// 8-bit text like the ones set from code, so the map does not convert keys back
// and forth while comparing them.
tString qTextFromUnits(const char16_t* units, long count)
{
    tString text;
    // The text is built as wide text from count units, then narrowed to 8-bit storage only when
    // mCanBeCharStr says it can be.
    text.mSetString(reinterpret_cast<const unsigned short*>(units), count, kStringEncodingWide);
    if (text.mCanBeCharStr())
        text.mMakeCharStr();
    return text;
}

void qAppendUnitsLE(std::vector<unsigned char>& out, const tString& text)
{
    const unsigned short* units = text.mWideStr();
    const long n = text.mStrLen();
    for (long i = 0; i < n; ++i)
    {
        // Low byte first: U+00E9 becomes E9 00, which matches the FF FE mark that mSave writes.
        out.push_back(static_cast<unsigned char>(units[i] & 0xFF));
        out.push_back(static_cast<unsigned char>(units[i] >> 8));
    }
}

void qAppendUnitLE(std::vector<unsigned char>& out, unsigned short unit)
{
    out.push_back(static_cast<unsigned char>(unit & 0xFF));
    out.push_back(static_cast<unsigned char>(unit >> 8));
}

// Well-formed UTF-8 without a zero byte: no stray continuation byte, no
// overlong form, no surrogate, nothing above U+10FFFF. Text in any 8-bit
// code page that uses the high half (Latin-1 among them) almost never is.
bool qIsStrictUTF8Text(const unsigned char* bytes, size_t count)
{
    size_t i = 0;
    while (i < count)
    {
        const unsigned char lead = bytes[i];
        if (lead == 0)
            return false;
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        size_t length = 0;
        unsigned char low = 0x80, high = 0xBF; // the second byte's range
        if (lead >= 0xC2 && lead <= 0xDF)
            length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            length = 3;
            // E0 needs a second byte of A0 or more, which refuses overlong three-byte forms. ED
            // allows at most 9F, which refuses the surrogates U+D800 to U+DFFF.
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            length = 4;
            // F0 needs a second byte of 90 or more, which refuses overlong four-byte forms. F4
            // allows at most 8F, which keeps the result at or below U+10FFFF.
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        }
        // C0, C1, F5 to FF and a stray continuation byte (80 to BF) all leave length at 0. The
        // check count - i < length rejects a sequence cut off by the end of the file.
        if (length == 0 || count - i < length || bytes[i + 1] < low || bytes[i + 1] > high)
            return false;
        for (size_t k = 2; k < length; ++k)
            if (bytes[i + k] < 0x80 || bytes[i + k] > 0xBF)
                return false;
        i += length;
    }
    return true;
}

// The units of a preference file: UTF-16 after its byte-order mark (FF FE
// little-endian, FE FF big-endian), else UTF-8 with or without its mark, as
// an editor saves it. False for bytes that are neither.
bool qPreferenceUnits(const unsigned char* bytes, size_t count, std::u16string& units)
{
    units.clear();
    unsigned long long markLength = 0;
    const eTextEncoding mark = gTextEncodingOfMark(bytes, count, &markLength);
    // FF FE 00 00 is also the UTF-16 mark before a first unit of 0.
    if (count >= 2 &&
        ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF)))
    {
        // An odd trailing byte is dropped: 7 bytes give 2 units after the mark.
        const size_t n = (count - 2) / 2;
        units.assign(n, u'\0');
        // True here selects big-endian decoding, for the FE FF mark.
        gDecodeUTF16Units(bytes + 2, n, bytes[0] == 0xFE, units.data());
        return true;
    }
    const size_t skip = mark == kTextEncodingUTF8 ? size_t(markLength) : 0;
    if (!qIsStrictUTF8Text(bytes + skip, count - skip))
        return false;
    // UTF-8 never needs more UTF-16 units than bytes (4 bytes give 2 units, 3 give 1), so count -
    // skip units are enough. The resize then trims to the number of units actually decoded.
    units.assign(count - skip, u'\0');
    units.resize(
        qDecodeUTF8(reinterpret_cast<const uint8_t*>(bytes + skip), count - skip, units.data()));
    return true;
}

bool qWriteAll(int file, const unsigned char* bytes, size_t count)
{
    // The loop is needed because write may take fewer bytes than asked. An interrupted call is
    // retried, while a result of 0 bytes or any other error fails.
    while (count > 0)
    {
        const ssize_t written = ::write(file, bytes, count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        count -= static_cast<size_t>(written);
    }
    return true;
}

// Writes bytes into the file at path.
bool qWriteFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    // O_TRUNC drops the old contents. Without O_CREAT, the open fails when no file exists at path.
    const int file = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (file < 0)
        return false;
    const bool ok = qWriteAll(file, bytes.data(), bytes.size());
    // The descriptor is closed even after a failed write, and a failing close also makes the
    // result false.
    return ::close(file) == 0 && ok;
}

} // namespace

tPreferences::tPreferences(const tString& fileName) : fFileName(fileName)
{
    mLoad();
}

tPreferences::tPreferences(const char* fileName) : fFileName(fileName)
{
    if (fileName != nullptr)
        mLoad();
}

tPreferences::~tPreferences() = default;

void tPreferences::mLoad()
{
    mLoad(fFileName);
}

void tPreferences::mLoad(const tString& path)
{
    if (path.mIsEmpty())
        return;
    // A file too large is passed over as a missing one is: the store keeps what
    // it holds and the getters their defaults.
    tIOFS file(path);
    if (file.mOpenForRead())
    {
        // The return sits outside the size check, so an oversized disk file does not fall through
        // to the resource lookup.
        if (gDocumentFileFits(file, path, "Preference file"))
            mLoadFromOpenFile(&file, path);
        return;
    }
    tIOInterface* found = tIOUtils::mFindAndOpenFileForRead(path);
    if (found == nullptr)
        return;
    if (gDocumentFileFits(*found, path, "Preference file"))
        mLoadFromOpenFile(found, path);
    tIOUtils::mDeleteIOInterface(found);
}

void tPreferences::mLoadFromOpenFile(tIOInterface* stream)
{
    mLoadFromOpenFile(stream, fFileName);
}

void tPreferences::mLoadFromOpenFile(tIOInterface* stream, const tString& name)
{
    unsigned char* data = nullptr;
    unsigned long long size = 0;
    if (!tIOUtils::mReadInEntireFile(stream, data, size, false))
        return;
    // The buffer is handed to an array unique_ptr, so it is freed on every return below.
    const std::unique_ptr<unsigned char[]> owner(data);
    std::u16string units;
    if (!qPreferenceUnits(data, static_cast<size_t>(size), units))
    {
        // Read in another code page, the keys and values would be wrong.
        std::fprintf(stderr,
                     "preferences: %s is neither UTF-16 with a byte-order mark nor UTF-8; "
                     "its settings are not read\n",
                     name.mIsEmpty() ? "a preference file"
                                     : reinterpret_cast<const char*>(name.mUTF8Str()));
        return;
    }
    // Only parsing into the map holds the lock; reading and decoding the file run without it.
    // Entries already present that the file does not mention stay as they are.
    tScopedLock lock(fLock);
    mRead(units);
}

void tPreferences::mRead(const std::u16string& units)
{
    // Each pass finds the next '=' and takes the key from the start of that line up to it. The
    // value runs from after the '=' to the line end, and the next pass resumes after that end. For
    // "a=1\r\nb=x=y", b gets the value "x=y". A repeated key keeps its last value, and mStore
    // drops keys or values the format refuses.
    const size_t n = units.size();

    size_t resume = 0;
    while (resume < n)
    {
        size_t equals = resume;
        while (equals < n && units[equals] != kEquals)
            ++equals;
        if (equals == n)
            break;
        const size_t keyStart = qLineStart(units.data(), resume, equals);
        if (keyStart == equals)
            break; // a line that starts with '=' ends the file
        const size_t valueEnd = qLineEnd(units.data(), equals + 1, n);
        mStore(qTextFromUnits(units.data() + keyStart, long(equals - keyStart)),
               qTextFromUnits(units.data() + equals + 1, long(valueEnd - equals - 1)));
        resume = valueEnd + 1;
    }
}

bool tPreferences::mSave()
{
    // The bytes start with the little-endian mark. For key "a" and value "1", the entry adds 61 00
    // 3D 00 31 00 0D 00 0A 00.
    std::vector<unsigned char> bytes = {0xFF, 0xFE};
    {
        // The lock covers only building the bytes; the disk write happens after it is released.
        tScopedLock lock(fLock);
        for (const auto& [key, value] : fEntries)
        {
            qAppendUnitsLE(bytes, key);
            qAppendUnitLE(bytes, kEquals);
            qAppendUnitsLE(bytes, value);
            qAppendUnitLE(bytes, kCR);
            qAppendUnitLE(bytes, kLF);
        }
    }
    // The bytes are written to the work path that qReplaceFile gives the lambda, named with the
    // ".save" suffix, and not straight into target.
    const std::string target = qNativePathBytes(fFileName);
    return qReplaceFile(
        target, ".save", [&](const std::string& work) { return qWriteFile(work, bytes); }, target);
}

void tPreferences::mStore(const tString& key, const tString& value)
{
    // An invalid key or value returns without storing, so a refused setter call leaves any old
    // value in place.
    Q_CHECK_RETURN(qCanStore(key, value));
    // try_emplace inserts only for a new key. An existing key keeps its place in the map and takes
    // the new value.
    auto [entry, inserted] = fEntries.try_emplace(key, value);
    if (!inserted)
        entry->second = value;
    else if (entry->first.mCanBeCharStr())
        entry->first.mMakeCharStr();
}

tString tPreferences::mValueOrInsert(const tString& key, const tString& defaultText)
{
    const auto found = fEntries.find(key);
    if (found != fEntries.end())
        return found->second;
    // When mStore refuses the key, nothing is inserted, so the next call finds the key missing
    // again.
    mStore(key, defaultText);
    return defaultText;
}

tString tPreferences::mGetPrefsString(const tString& key, const tString& defaultValue)
{
    tScopedLock lock(fLock);
    return mValueOrInsert(key, defaultValue);
}

long tPreferences::mGetPrefsInt32s(const tString& key, long defaultValue)
{
    // The default is formatted before the lock is taken, and a 32-bit default also goes through
    // mSetInt64s. For example, 42 is stored as "42" and read back as 42.
    tString text;
    text.mSetInt64s(defaultValue);
    tScopedLock lock(fLock);
    return mValueOrInsert(key, text).mGetInt32s();
}

long long tPreferences::mGetPrefsInt64s(const tString& key, long long defaultValue)
{
    tString text;
    text.mSetInt64s(defaultValue);
    tScopedLock lock(fLock);
    return mValueOrInsert(key, text).mGetInt64s();
}

bool tPreferences::mGetPrefsITruth(const tString& key, bool defaultValue)
{
    tScopedLock lock(fLock);
    // Any stored nonzero integer counts as true, so a file value of "2" reads as true.
    return mValueOrInsert(key, tString(defaultValue ? "1" : "0")).mGetInt32s() != 0;
}

double tPreferences::mGetPrefsDouble(const tString& key, double defaultValue)
{
    tString text;
    text.mSetDouble(defaultValue, 0, 0);
    tScopedLock lock(fLock);
    return mValueOrInsert(key, text).mStrToDouble();
}

void tPreferences::mSetPrefsString(const tString& key, const tString& value)
{
    tScopedLock lock(fLock);
    mStore(key, value);
}

void tPreferences::mSetPrefsInt32s(const tString& key, long value)
{
    // A long widens to long long, so both integer setters write the same decimal text.
    mSetPrefsInt64s(key, value);
}

void tPreferences::mSetPrefsInt64s(const tString& key, long long value)
{
    tString text;
    text.mSetInt64s(value);
    mSetPrefsString(key, text);
}

void tPreferences::mSetPrefsITruth(const tString& key, bool value)
{
    mSetPrefsString(key, tString(value ? "1" : "0"));
}

void tPreferences::mSetPrefsDouble(const tString& key, double value)
{
    tString text;
    text.mSetDouble(value, 0, 0);
    mSetPrefsString(key, text);
}

void tPreferences::mClearPref(const tString& key)
{
    tScopedLock lock(fLock);
    fEntries.erase(key);
}

void tPreferences::mDiscardAllPrefs()
{
    tScopedLock lock(fLock);
    fEntries.clear();
}

void tPreferences::mSetSaveOnExit(bool save)
{
    tScopedLock lock(fLock);
    // tPrefsManager::mDeInit reads this flag to decide whether the store is saved at exit.
    fSaveOnExit = save;
}

bool tPreferences::mGetSaveOnExit() const
{
    tScopedLock lock(fLock);
    return fSaveOnExit;
}

void tPreferences::mDumpPreferences(bool dump)
{
    if (!dump)
        return;
    tScopedLock lock(fLock);
    for (const auto& [key, value] : fEntries)
    {
        const auto text = [](const tString& s)
        {
            // Text that fits in 8 bits is printed as stored; any other text is printed in its
            // UTF-8 form.
            const char* chars = s.mCanBeCharStr() ? s.mCharStr() : nullptr;
            return chars != nullptr ? chars : reinterpret_cast<const char*>(s.mUTF8Str());
        };
        std::fprintf(stderr, "%s = %s\n", text(key), text(value));
    }
}
