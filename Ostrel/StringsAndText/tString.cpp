// Storage, construction, setting, in-place conversion, character access, capacity,
// appending and substrings of tString. Copy-out forms, static conversions and
// comparison are in tStringConvert.cpp.

#include "StringsAndText/tString.h"

#include "BasicEngine/qCheck.h"
#include "BasicEngine/qdelete.h"
#include "StringsAndText/qUnicode.h"
#include "StringsAndText/tStringInternal.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

using namespace tStringInternal;

// ---------------------------------------------------------------------------
// Storage

const unsigned char* tString::mRaw() const
{
    // A string with no buffer reads as kEmptyText, so callers always get a readable pointer.
    return fBuffer ? fBuffer : kEmptyText;
}

void tString::mTerminate() const
{
    if (!fBuffer)
        return;
    // Clears the terminator room after the text, capped at the capacity, so each storage gets a
    // terminator of its own width.
    const uint32_t end = std::min<uint32_t>(fLength + TerminatorRoom(mStorage()), fCapacity);
    for (uint32_t i = fLength; i < end; ++i)
        fBuffer[i] = 0;
}

void tString::mAdopt(unsigned char* buffer, uint32_t capacity, unsigned long long length,
                     uint32_t storage) const
{
    // A different buffer replaces the old one, which is freed. Passing the current buffer changes
    // only the length and storage.
    if (buffer != fBuffer)
    {
        qdelete(fBuffer, true);
        fBuffer = buffer;
        fCapacity = capacity;
    }
    // The length is kept in 32 bits and anything above that is cut off.
    fLength = uint32_t(length);
    mSetStorage(storage);
    mTerminate();
}

bool tString::mPrepareWrite(unsigned long long bytes, const void* source, tWriteTarget& out) const
{
    // The current buffer is reused only when it exists, is big enough and does not hold source.
    // Otherwise a new buffer is allocated, and the old one stays readable until mCommitWrite frees
    // it.
    const bool aliases = PointsInto(source, fBuffer, fCapacity);
    if (fBuffer && !aliases && fCapacity >= bytes)
    {
        out = {fBuffer, fCapacity};
        return true;
    }
    uint32_t capacity = 0;
    unsigned char* buffer = Allocate(bytes, capacity);
    if (!buffer)
        return false;
    out = {buffer, capacity};
    return true;
}

void tString::mCommitWrite(const tWriteTarget& target, unsigned long long length,
                           uint32_t storage) const
{
    mAdopt(target.fBuffer, target.fCapacity, length, storage);
}

bool tString::mSetEmpty(uint32_t storage) const
{
    tWriteTarget target;
    // Four bytes is enough for a terminator in any storage.
    if (!mPrepareWrite(4, nullptr, target))
        return false;
    mCommitWrite(target, 0, storage);
    return true;
}

void tString::mEmptyKeepingStorage()
{
    // Keeps the buffer and the storage kind, so later appends keep the same encoding.
    fLength = 0;
    mTerminate();
}

bool tString::mGrow(unsigned long long bytes)
{
    // Never shrinks, and refuses any size above kMaxCapacity.
    if (fBuffer && fCapacity >= bytes)
        return true;
    if (bytes > kMaxCapacity)
        return false;
    return mReserveBytes((unsigned long)bytes);
}

// ---------------------------------------------------------------------------
// Construction and assignment

constinit const tString tString::fNoSeparator;

tString::tString(unsigned long n)
{
    if (n > 0)
        mReserveBytes(n);
}

tString::tString(char c)
{
    tWriteTarget target;
    // One character plus its terminator room.
    if (!mPrepareWrite(3, nullptr, target))
        return;
    target.fBuffer[0] = (unsigned char)c;
    mCommitWrite(target, 1, kStringEncodingChar);
}

tString::tString(unsigned short c)
{
    tWriteTarget target;
    if (!mPrepareWrite(4, nullptr, target))
        return;
    reinterpret_cast<unsigned short*>(target.fBuffer)[0] = c;
    mCommitWrite(target, 2, kStringEncodingWide);
}

tString::tString(wchar_t c)
{
    // The character is stored as UTF-8. A zero character gives an empty string rather than one
    // holding 0.
    mStoreUnits(&c, c != 0 ? 1 : 0, kStringEncodingUTF8, true);
}

tString::tString(const char* text, eStringEncodingTypes encoding)
{
    mSetString(text, -1, encoding);
}

tString::tString(const unsigned short* text, eStringEncodingTypes encoding)
{
    mSetString(text, -1, encoding);
}

tString::tString(const wchar_t* text, eStringEncodingTypes encoding)
{
    mSetString(text, -1, encoding);
}

tString::tString(const unsigned char* text, eStringEncodingTypes encoding)
{
    if (encoding == kStringEncodingAuto)
        mSetUTF8Auto(text);
    else
        mSetString(text, -1, encoding);
}

// The copy runs through assignment, which starts here from an empty buffer.
tString::tString(const tString& other)
{
    *this = other;
}

tString::tString(tString&& other) noexcept
    : fBuffer(other.fBuffer), fCapacity(other.fCapacity), fLength(other.fLength),
      fEncoding(other.fEncoding)
{
    // The moved-from string is left empty with 8-bit storage and the auto flag set.
    other.fBuffer = nullptr;
    other.fCapacity = 0;
    other.fLength = 0;
    other.fEncoding = kStringEncodingChar | kStringEncodingAuto;
}

tString::tString(const tString& source, unsigned long start, unsigned long count)
{
    source.mGetSubStr(start, count, *this);
}

tString::~tString()
{
    qdelete(fBuffer, true);
}

tString& tString::operator=(const tString& other)
{
    if (this == &other)
        return *this;
    // An empty source keeps this string's buffer. Only the storage kind is taken and the text is
    // cleared.
    if (!other.fBuffer)
    {
        fLength = 0;
        mSetStorage(other.mStorage());
        mTerminate();
        return *this;
    }
    tWriteTarget target;
    // Room for the source's bytes plus the terminator its storage needs. The bytes are copied
    // unchanged, with no re-encoding.
    if (!mPrepareWrite((unsigned long long)other.fLength + TerminatorRoom(other.mStorage()),
                       nullptr, target))
        return *this;
    std::memcpy(target.fBuffer, other.fBuffer, other.fLength);
    mCommitWrite(target, other.fLength, other.mStorage());
    return *this;
}

tString& tString::operator=(tString&& other) noexcept
{
    if (this != &other)
    {
        qdelete(fBuffer, true);
        fBuffer = other.fBuffer;
        fCapacity = other.fCapacity;
        fLength = other.fLength;
        fEncoding = other.fEncoding;
        other.fBuffer = nullptr;
        other.fCapacity = 0;
        other.fLength = 0;
        other.fEncoding = kStringEncodingChar | kStringEncodingAuto;
    }
    return *this;
}

tString& tString::operator=(const unsigned char* utf8)
{
    mSetUTF8Auto(utf8);
    return *this;
}

// ---------------------------------------------------------------------------
// Setting the text

template <class S>
bool tString::mStoreUnits(const S* text, size_t n, uint32_t storage, bool whole)
{
    const size_t units = qUnitCount(text, n);
    unsigned long long need = 0;
    switch (storage)
    {
    case kStringEncodingChar:
        // The size needed depends on the target storage. For example, 10 units stored as UTF-16
        // need 2 × 10 + 2 = 22 bytes.
        need = units + 2ull;
        break;
    case kStringEncodingUTF8:
        need = qUTF8SizeOf(text, n) + 2ull;
        break;
    case kStringEncodingWide:
        need = 2ull * units + 2;
        break;
    default:
        need = 4ull * units + 4;
        break;
    }
    tWriteTarget target;
    // Passing text makes a self-referencing source get a fresh buffer instead of being overwritten
    // as it is read.
    if (!mPrepareWrite(need, text, target))
        return false;
    bool lossy = false;
    size_t length = 0;
    unsigned char* out = target.fBuffer;
    switch (storage)
    {
    case kStringEncodingChar:
        length = qCopyUnits(text, n, out, lossy);
        break;
    case kStringEncodingUTF8:
        length = qEncodeUTF8(text, n, out, size_t(need), nullptr, lossy);
        break;
    case kStringEncodingWide:
        length = 2 * qCopyUnits(text, n, reinterpret_cast<unsigned short*>(out), lossy);
        break;
    default:
        length = 4 * qCopyUnits(text, n, reinterpret_cast<wchar_t*>(out), lossy);
        break;
    }
    mCommitWrite(target, length, storage);
    // The text is stored either way. The result is false when the source was cut short or some
    // characters could not be represented.
    return whole && !lossy;
}

bool tString::mStoreUTF8(const unsigned char* text, size_t bytes, size_t units, bool below256,
                         uint32_t storage, bool whole)
{
    unsigned long long need = 0;
    switch (storage)
    {
    case kStringEncodingChar:
        need = units + 2ull;
        break;
    case kStringEncodingUTF8:
        need = bytes + 2ull;
        break;
    case kStringEncodingWide:
        need = 2ull * units + 2;
        break;
    default:
        need = 4ull * units + 4;
        break;
    }
    tWriteTarget target;
    if (!mPrepareWrite(need, text, target))
        return false;
    unsigned char* out = target.fBuffer;
    size_t length = 0;
    switch (storage)
    {
    case kStringEncodingChar:
        length = qDecodeUTF8(text, bytes, out);
        break;
    case kStringEncodingUTF8:
        std::memcpy(out, text, bytes);
        length = bytes;
        break;
    case kStringEncodingWide:
        length = 2 * qDecodeUTF8(text, bytes, reinterpret_cast<unsigned short*>(out));
        break;
    default:
        length = 4 * qDecodeUTF8(text, bytes, reinterpret_cast<wchar_t*>(out));
        break;
    }
    mCommitWrite(target, length, storage);
    // Only 8-bit storage can lose characters here, and only when the scan found one at 256 or
    // above.
    return whole && (below256 || storage != kStringEncodingChar);
}

void tString::mSetUTF8Auto(const unsigned char* text)
{
    if (!text)
    {
        mSetEmpty(kStringEncodingChar);
        return;
    }
    const tCountedSource source = BoundSource(text, -1);
    const tUTF8Scan scan = qScanUTF8(text, source.fUnits, SIZE_MAX);
    // Whole only when the source was not cut short and the scan used up every byte it was given.
    const bool whole = source.fWhole && scan.fBytes == source.fUnits;
    // 8-bit when that takes all of it, otherwise UTF-16.
    const uint32_t storage =
        whole && scan.fAllBelow256 ? kStringEncodingChar : uint32_t(kStringEncodingWide);
    mStoreUTF8(text, scan.fBytes, scan.fUnits, scan.fAllBelow256, storage, whole);
}

bool tString::mSetString(const char* text, long count, eStringEncodingTypes encoding)
{
    uint32_t storage = 0;
    // Q_CHECK_RETURN makes the call return false when the encoding cannot be resolved. The second
    // argument is the storage to use for auto.
    Q_CHECK_RETURN(ResolveStorage(encoding, kStringEncodingChar, storage), false);
    // A null text still sets the string, to empty in the chosen storage.
    if (!text)
        return mSetEmpty(storage);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    const tCountedSource source = BoundSource(bytes, count);
    return mStoreUnits(bytes, source.fUnits, storage, source.fWhole);
}

bool tString::mSetString(const unsigned char* utf8, long count, eStringEncodingTypes encoding)
{
    uint32_t storage = 0;
    // UTF-8 input resolves auto to UTF-16 storage, unlike the 8-bit default for char text.
    Q_CHECK_RETURN(ResolveStorage(encoding, kStringEncodingWide, storage), false);
    if (!utf8)
        return mSetEmpty(storage);
    const tCountedSource source = BoundSource(utf8, count);
    const tUTF8Scan scan = qScanUTF8(utf8, source.fUnits, SIZE_MAX);
    return mStoreUTF8(utf8, scan.fBytes, scan.fUnits, scan.fAllBelow256, storage,
                      source.fWhole && scan.fBytes == source.fUnits);
}

bool tString::mSetString(const unsigned short* text, long count, eStringEncodingTypes encoding)
{
    uint32_t storage = 0;
    Q_CHECK_RETURN(ResolveStorage(encoding, kStringEncodingWide, storage), false);
    if (!text)
        return mSetEmpty(storage);
    const tCountedSource source = BoundSource(text, count);
    return mStoreUnits(text, source.fUnits, storage, source.fWhole);
}

bool tString::mSetString(const wchar_t* text, long count, eStringEncodingTypes encoding)
{
    uint32_t storage = 0;
    // wchar_t input resolves auto to UTF-8 storage.
    Q_CHECK_RETURN(ResolveStorage(encoding, kStringEncodingUTF8, storage), false);
    if (!text)
        return mSetEmpty(storage);
    const tCountedSource source = BoundSource(text, count);
    return mStoreUnits(text, source.fUnits, storage, source.fWhole);
}

bool tString::mSetString(const tString& other, long count, eStringEncodingTypes encoding)
{
    uint32_t storage = 0;
    // Auto keeps a storage derived from the source string's own storage.
    Q_CHECK_RETURN(ResolveStorage(encoding, AutoStorageFor(other.mStorage()), storage), false);
    if (!other.fBuffer)
        return mSetEmpty(storage);
    // mWithText hands over the source's units by their storage kind. UTF-8 goes through the
    // scan-based path and the other kinds go through the unit path.
    return other.mWithText(
        count, [&](const auto* text, size_t n) { return mStoreUnits(text, n, storage, true); },
        [&](const unsigned char* text, const tUTF8Scan& scan, bool whole)
        { return mStoreUTF8(text, scan.fBytes, scan.fUnits, scan.fAllBelow256, storage, whole); });
}

// ---------------------------------------------------------------------------
// In-place conversion

template <class S, class D>
static void WidenBackwards(unsigned char* buffer, size_t n)
{
    const S* s = reinterpret_cast<const S*>(buffer);
    D* d = reinterpret_cast<D*>(buffer);
    // Walks from the end, so each wider unit overwrites only bytes whose narrower units have
    // already been read. Going forward would overwrite unit 1 while writing unit 0.
    for (size_t i = n; i-- > 0;)
        d[i] = D(s[i]);
}

bool tString::mWidenInPlace(uint32_t unitBytes) const
{
    const uint32_t from = mStorage();
    const size_t fromBytes = from == kStringEncodingWide ? 2 : 1;
    const size_t n = fLength / fromBytes;
    // For example, 5 characters going to UCS4 need 4 × 5 + 4 = 24 bytes.
    const unsigned long long need = (unsigned long long)unitBytes * n + unitBytes;
    const uint32_t to = unitBytes == 2 ? kStringEncodingWide : kStringEncodingUCS4;
    unsigned char* buffer = fBuffer;
    uint32_t capacity = fCapacity;
    // A buffer that is too small is replaced by a new one holding a copy of the bytes, and the
    // widening then happens there.
    if (fCapacity < need)
    {
        buffer = Allocate(need, capacity);
        if (!buffer)
            return false;
        std::memcpy(buffer, fBuffer, fLength);
    }
    // Sources are 8-bit or UTF-16. UTF-16 is only ever widened to four bytes, because mMakeWideStr
    // returns earlier for UTF-16.
    if (fromBytes == 1 && unitBytes == 2)
        WidenBackwards<unsigned char, unsigned short>(buffer, n);
    else if (fromBytes == 1)
        WidenBackwards<unsigned char, wchar_t>(buffer, n);
    else
        WidenBackwards<unsigned short, wchar_t>(buffer, n);
    mAdopt(buffer, capacity, unitBytes * n, to);
    return true;
}

template <class S, class D>
void tString::mNarrowInPlace(uint32_t storage) const
{
    const size_t n = fLength / sizeof(S);
    const S* s = reinterpret_cast<const S*>(fBuffer);
    D* d = reinterpret_cast<D*>(fBuffer);
    // Going forward is fine when narrowing, because unit i is written at or before the bytes it
    // was read from. Values that are too wide are cut by the cast.
    for (size_t i = 0; i < n; ++i)
        d[i] = D(s[i]);
    mAdopt(fBuffer, fCapacity, n * sizeof(D), storage);
}

template <class D>
bool tString::mDecodeIntoNewBuffer(unsigned long long capacityWanted, uint32_t storage) const
{
    uint32_t capacity = 0;
    unsigned char* buffer = Allocate(capacityWanted, capacity);
    if (!buffer)
        return false;
    // The buffer is sized by the caller. Its length becomes the decoded unit count times the unit
    // size.
    const size_t units = qDecodeUTF8(fBuffer, fLength, reinterpret_cast<D*>(buffer));
    mAdopt(buffer, capacity, units * sizeof(D), storage);
    return true;
}

bool tString::mMakeCharStr() const
{
    if (!fBuffer)
        return mSetEmpty(kStringEncodingChar);
    switch (mStorage())
    {
    case kStringEncodingChar:
        return true;
    case kStringEncodingWide:
        mNarrowInPlace<unsigned short, unsigned char>(kStringEncodingChar);
        return true;
    case kStringEncodingUCS4:
        mNarrowInPlace<wchar_t, unsigned char>(kStringEncodingChar);
        return true;
    default:
        break;
    }
    // ASCII-only UTF-8 already has the same bytes as 8-bit text, so only the storage label
    // changes.
    if (qAllASCII(fBuffer, fLength))
    {
        mSetStorage(kStringEncodingChar);
        return true;
    }
    // Decoding to 8-bit never yields more units than input bytes, so the current capacity is
    // enough.
    return mDecodeIntoNewBuffer<unsigned char>(fCapacity, kStringEncodingChar);
}

bool tString::mMakeUTF8Str() const
{
    if (!fBuffer)
        return mSetEmpty(kStringEncodingUTF8);
    const uint32_t storage = mStorage();
    if (storage == kStringEncodingUTF8)
        return true;
    if (storage == kStringEncodingChar && qAllASCII(fBuffer, fLength))
    {
        mSetStorage(kStringEncodingUTF8);
        return true;
    }
    // Adds 5 and rounds down to a multiple of 4, leaving room for a terminator. For example, a
    // size of 10 gives 12 and a size of 12 gives 16.
    const unsigned long long capacityWanted = (mGetUTF8Size() + 5ull) & ~3ull;
    uint32_t capacity = 0;
    unsigned char* buffer = Allocate(capacityWanted, capacity);
    if (!buffer)
        return false;
    bool lossy = false;
    size_t length = 0;
    if (storage == kStringEncodingChar)
        length = qEncodeUTF8(fBuffer, fLength, buffer, capacity, nullptr, lossy);
    else if (storage == kStringEncodingWide)
        length = qEncodeUTF8(reinterpret_cast<const unsigned short*>(fBuffer), fLength / 2, buffer,
                             capacity, nullptr, lossy);
    else
        length = qEncodeUTF8(reinterpret_cast<const wchar_t*>(fBuffer), fLength / 4, buffer,
                             capacity, nullptr, lossy);
    mAdopt(buffer, capacity, length, kStringEncodingUTF8);
    return true;
}

bool tString::mMakeWideStr() const
{
    if (!fBuffer)
        return mSetEmpty(kStringEncodingWide);
    switch (mStorage())
    {
    case kStringEncodingWide:
        return true;
    case kStringEncodingUCS4:
        mNarrowInPlace<wchar_t, unsigned short>(kStringEncodingWide);
        return true;
    case kStringEncodingUTF8:
        // Non-ASCII UTF-8 is decoded into a buffer of twice the capacity. ASCII is relabelled as
        // 8-bit and then widened below.
        if (!qAllASCII(fBuffer, fLength))
            return mDecodeIntoNewBuffer<unsigned short>(2ull * fCapacity, kStringEncodingWide);
        mSetStorage(kStringEncodingChar);
        break;
    default:
        break;
    }
    // Reached from 8-bit storage or from relabelled ASCII UTF-8.
    return mWidenInPlace(2);
}

bool tString::mMakeUCS4Str() const
{
    if (!fBuffer)
        return mSetEmpty(kStringEncodingUCS4);
    switch (mStorage())
    {
    case kStringEncodingUCS4:
        return true;
    case kStringEncodingUTF8:
        if (!qAllASCII(fBuffer, fLength))
            return mDecodeIntoNewBuffer<wchar_t>(4ull * fCapacity, kStringEncodingUCS4);
        mSetStorage(kStringEncodingChar);
        break;
    default:
        break;
    }
    return mWidenInPlace(4);
}

const char* tString::mCharStr() const
{
    if (!fBuffer)
        return mSetEmpty(kStringEncodingChar) ? reinterpret_cast<const char*>(fBuffer)
                                              : reinterpret_cast<const char*>(kEmptyText);
    // Returns null, with the string unchanged, when some character cannot be held in 8 bits or the
    // conversion fails.
    if (mStorage() != kStringEncodingChar && (!mCanBeCharStr() || !mMakeCharStr()))
        return nullptr;
    return reinterpret_cast<const char*>(fBuffer);
}

const unsigned char* tString::mUTF8Str() const
{
    // These accessors convert the stored string in place. A failed conversion returns kEmptyText
    // instead of null.
    return mMakeUTF8Str() ? fBuffer : kEmptyText;
}

const unsigned short* tString::mWideStr() const
{
    return reinterpret_cast<const unsigned short*>(mMakeWideStr() ? fBuffer : kEmptyText);
}

const wchar_t* tString::mUCS4Str() const
{
    return reinterpret_cast<const wchar_t*>(mMakeUCS4Str() ? fBuffer : kEmptyText);
}

bool tString::mCanBeCharStr() const
{
    if (!fBuffer)
        return true;
    switch (mStorage())
    {
    case kStringEncodingUTF8:
        return qAllASCII(fBuffer, fLength);
    case kStringEncodingWide:
        return AllBelow256(reinterpret_cast<const unsigned short*>(fBuffer), fLength / 2);
    case kStringEncodingUCS4:
        return AllBelow256(reinterpret_cast<const wchar_t*>(fBuffer), fLength / 4);
    default:
        return true;
    }
}

// ---------------------------------------------------------------------------
// Length, character access and capacity

long tString::mStrLen() const
{
    if (!fBuffer)
        return 0;
    switch (mStorage())
    {
    case kStringEncodingUTF8:
        // UTF-8 is counted by walking its bytes. The other kinds divide the byte length by the
        // unit size.
        return long(qUTF8CountUnits(fBuffer, fLength));
    case kStringEncodingWide:
        return fLength / 2;
    case kStringEncodingUCS4:
        return fLength / 4;
    default:
        return fLength;
    }
}

unsigned long tString::mGetUTF8Size() const
{
    if (!fBuffer || fLength == 0)
        return 0;
    switch (mStorage())
    {
    case kStringEncodingChar:
    {
        // Each byte with the high bit set adds one, because it needs two bytes in UTF-8. For
        // example, three bytes with one of them high give 4.
        unsigned long size = fLength;
        for (uint32_t i = 0; i < fLength; ++i)
            size += fBuffer[i] >> 7;
        return size;
    }
    case kStringEncodingWide:
        return qUTF8SizeOf(reinterpret_cast<const unsigned short*>(fBuffer), fLength / 2);
    default:
        return fLength;
    }
}

// Walks from a known pair of byte offset and index to index, and returns the byte offset clamped
// to the length. Callers resume a walk by passing the start pair.
size_t tString::mUTF8Offset(size_t index, size_t startByte, size_t startIndex, bool* midPair) const
{
    if (midPair)
        *midPair = false;
    const unsigned char* s = fBuffer;
    const size_t length = fLength;
    size_t o = startByte;
    size_t i = startIndex;
    while (i < index && o < length)
    {
        // Skips eight bytes at a time, counting each as one index, while the masked eight-byte
        // load is zero.
        while (index - i >= 8 && length - o >= 8 && (qLoad8Bytes(s + o) & kUTF8HighBits) == 0)
        {
            o += 8;
            i += 8;
        }
        if (i >= index || o >= length)
            break;
        const unsigned char b = s[o];
        // A four-byte sequence counts as two indices. Asking for the second of them returns that
        // sequence's start with midPair set.
        if (b >= 0xF0)
        {
            if (i + 1 == index)
            {
                if (midPair)
                    *midPair = true;
                return o;
            }
            i += 2;
            o += 4;
            continue;
        }
        ++i;
        // Every other sequence counts as one index and advances by its own byte length.
        o += qUTF8SequenceLength(b);
    }
    return std::min(o, length);
}

unsigned long tString::mGetIndexOfCharAt(unsigned long index, unsigned long startByte,
                                         unsigned long startIndex) const
{
    switch (mStorage())
    {
    case kStringEncodingUTF8:
        // Only UTF-8 needs a walk. The fixed-width storages multiply the index by the unit size.
        return fBuffer ? mUTF8Offset(index, startByte, startIndex, nullptr) : 0;
    case kStringEncodingWide:
        return 2 * index;
    case kStringEncodingUCS4:
        return 4 * index;
    default:
        return index;
    }
}

unsigned short tString::mGetCharAt(unsigned long index) const
{
    if (!fBuffer)
        return 0;
    switch (mStorage())
    {
    case kStringEncodingChar:
        return index < fLength ? fBuffer[index] : 0;
    case kStringEncodingWide:
        return index < fLength / 2 ? reinterpret_cast<const unsigned short*>(fBuffer)[index] : 0;
    case kStringEncodingUCS4:
        return index < fLength / 4
                   ? (unsigned short)(reinterpret_cast<const wchar_t*>(fBuffer)[index])
                   : 0;
    default:
        break;
    }
    // UTF-8 path: the sequence at the offset is decoded, and midPair picks the second of its two
    // units.
    bool midPair = false;
    const size_t o = mUTF8Offset(index, 0, 0, &midPair);
    if (o >= fLength)
        return 0;
    uint32_t first = 0;
    uint32_t second = 0;
    qUTF8DecodeSequence(fBuffer + o, first, second);
    return (unsigned short)(midPair ? second : first);
}

void tString::mSetCharAt(unsigned long index, unsigned short c)
{
    if (!fBuffer)
        return;
    switch (mStorage())
    {
    case kStringEncodingChar:
        if (index >= fLength)
            return;
        // 8-bit storage stays 8-bit for values below 256. Larger values convert the whole string
        // to UTF-16 and fall through to the UTF-16 case.
        if (c < 256)
        {
            fBuffer[index] = (unsigned char)c;
            return;
        }
        if (!mMakeWideStr())
            return;
        [[fallthrough]];
    case kStringEncodingWide:
        if (index < fLength / 2)
            reinterpret_cast<unsigned short*>(fBuffer)[index] = c;
        return;
    case kStringEncodingUCS4:
        if (index < fLength / 4)
            reinterpret_cast<wchar_t*>(fBuffer)[index] = wchar_t(c);
        return;
    default:
        break;
    }
    bool midPair = false;
    const size_t o = mUTF8Offset(index, 0, 0, &midPair);
    if (o >= fLength)
        return;
    const size_t oldSize = qUTF8SequenceLength(fBuffer[o]);
    // One half of a four-byte sequence cannot be rewritten in the bytes, so the whole string is
    // turned into UTF-16 first.
    if (oldSize == 4)
    {
        // One half of a pair: the halves cannot be told apart in the bytes.
        if (mMakeWideStr())
            reinterpret_cast<unsigned short*>(fBuffer)[index] = c;
        return;
    }
    unsigned char encoded[3];
    const size_t newSize = qUTF8EncodeUnit(c, encoded);
    // For example, length 5 with a one-byte character at o = 1 replaced by three bytes: grow to 9,
    // move the 3 tail bytes to o + 3, and the length becomes 7.
    if (newSize > oldSize && !mGrow((unsigned long long)fLength + newSize - oldSize + 2))
        return;
    std::memmove(fBuffer + o + newSize, fBuffer + o + oldSize, fLength - o - oldSize);
    std::memcpy(fBuffer + o, encoded, newSize);
    fLength = uint32_t(fLength + newSize - oldSize);
    mTerminate();
}

void tString::mSetCharAt(unsigned long index, char c)
{
    mSetCharAt(index, (unsigned short)(unsigned char)c);
}

unsigned short& tString::operator[](long index)
{
    // A shared dummy is handed out when the text cannot be held as UTF-16. It is reset to 0 on
    // each such call.
    static unsigned short sNone;
    mWideStr();
    if (!fBuffer || mStorage() != kStringEncodingWide)
    {
        sNone = 0;
        return sNone;
    }
    const long count = fLength / 2;
    // index is clamped to [0, count], so count itself reaches the unit just after the text.
    return reinterpret_cast<unsigned short*>(fBuffer)[std::clamp(index, 0L, count)];
}

const unsigned short& tString::operator[](long index) const
{
    const unsigned short* units = mWideStr();
    if (!fBuffer || mStorage() != kStringEncodingWide)
        return units[0];
    const long count = fLength / 2;
    return units[std::clamp(index, 0L, count)];
}

bool tString::mReserveBytes(unsigned long n)
{
    // Never shrinks: asking for less than the capacity returns false, and asking for the same
    // capacity returns true.
    if (n == fCapacity)
        return true;
    if (n < fCapacity)
        return false;
    uint32_t capacity = 0;
    unsigned char* buffer = Allocate(n, capacity);
    if (!buffer)
        return false;
    if (fBuffer)
        std::memcpy(buffer, fBuffer, fLength);
    mAdopt(buffer, capacity, fLength, mStorage());
    return true;
}

bool tString::mReserve(unsigned long n)
{
    // n counts characters, so UTF-16 needs two bytes each. Every storage gets room for a
    // terminator.
    if (mStorage() == kStringEncodingWide)
        return mReserveBytes(2 * n + 2);
    return mReserveBytes(n + 1);
}

// ---------------------------------------------------------------------------
// Appending

template <class S>
bool tString::mAppendUnits(const S* text, size_t n, bool whole)
{
    if (n == 0)
        return whole;
    // A source inside this string's own buffer is copied out first, because growing or converting
    // can free that buffer.
    if (PointsInto(text, fBuffer, fCapacity))
    {
        const std::vector<S> copy(text, text + n);
        return mAppendUnits(copy.data(), n, whole);
    }
    // UCS4 strings are turned into UTF-16 before appending.
    if (mStorage() == kStringEncodingUCS4 && !mMakeWideStr())
        return false;
    if constexpr (sizeof(S) > 1)
    {
        // Wide text turns 8-bit storage into UTF-16 only when some unit is 256 or above.
        if (mStorage() == kStringEncodingChar && !AllBelow256(text, n) && !mMakeWideStr())
            return false;
    }
    const size_t units = qUnitCount(text, n);
    bool lossy = false;
    switch (mStorage())
    {
    case kStringEncodingChar:
        if (!mGrow((unsigned long long)fLength + units + 2))
            return false;
        fLength += uint32_t(qCopyUnits(text, n, fBuffer + fLength, lossy));
        break;
    case kStringEncodingUTF8:
    {
        const size_t size = qUTF8SizeOf(text, n);
        if (!mGrow((unsigned long long)fLength + size + 2))
            return false;
        fLength += uint32_t(qEncodeUTF8(text, n, fBuffer + fLength, size, nullptr, lossy));
        break;
    }
    default:
        if (!mGrow((unsigned long long)fLength + 2ull * units + 2))
            return false;
        fLength += uint32_t(
            2 * qCopyUnits(text, n, reinterpret_cast<unsigned short*>(fBuffer + fLength), lossy));
        break;
    }
    mTerminate();
    // Returns false when the source was cut short or some characters were lost, but still keeps
    // what was appended.
    return whole && !lossy;
}

bool tString::mAppendUTF8Run(const unsigned char* text, size_t bytes, size_t units, bool toWide,
                             bool whole)
{
    if (bytes == 0)
        return whole;
    if (PointsInto(text, fBuffer, fCapacity))
    {
        const std::vector<unsigned char> copy(text, text + bytes);
        return mAppendUTF8Run(copy.data(), bytes, units, toWide, whole);
    }
    if (mStorage() == kStringEncodingUCS4 && !mMakeWideStr())
        return false;
    // toWide forces 8-bit storage into UTF-16 before the run is decoded.
    if (mStorage() == kStringEncodingChar && toWide && !mMakeWideStr())
        return false;
    switch (mStorage())
    {
    case kStringEncodingChar:
        if (!mGrow((unsigned long long)fLength + units + 2))
            return false;
        fLength += uint32_t(qDecodeUTF8(text, bytes, fBuffer + fLength));
        break;
    case kStringEncodingUTF8:
        if (!mGrow((unsigned long long)fLength + bytes + 2))
            return false;
        std::memcpy(fBuffer + fLength, text, bytes);
        fLength += uint32_t(bytes);
        break;
    default:
        if (!mGrow((unsigned long long)fLength + 2ull * units + 2))
            return false;
        fLength += uint32_t(
            2 * qDecodeUTF8(text, bytes, reinterpret_cast<unsigned short*>(fBuffer + fLength)));
        break;
    }
    mTerminate();
    return whole;
}

bool tString::mAppendString(const char* text, long count)
{
    if (!text)
        return true;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    const tCountedSource source = BoundSource(bytes, count);
    return mAppendUnits(bytes, source.fUnits, source.fWhole);
}

bool tString::mAppendString(const unsigned short* text, long count)
{
    if (!text)
        return true;
    const tCountedSource source = BoundSource(text, count);
    return mAppendUnits(text, source.fUnits, source.fWhole);
}

bool tString::mAppendString(const unsigned char* utf8, long count)
{
    if (!utf8)
        return true;
    const tCountedSource source = BoundSource(utf8, count);
    const tUTF8Scan scan = qScanUTF8(utf8, source.fUnits, SIZE_MAX);
    // 8-bit storage turns UTF-16 as soon as the text holds a multi-byte character.
    return mAppendUTF8Run(utf8, scan.fBytes, scan.fUnits, scan.fUnits != scan.fBytes,
                          source.fWhole && scan.fBytes == source.fUnits);
}

bool tString::mAppendString(const tString& other, long count)
{
    if (&other == this)
    {
        // Appending a string to itself works from a copy, so the source does not change while it
        // is being read.
        const tString copy(*this);
        return mAppendString(copy, count);
    }
    if (!other.fBuffer)
        return true;
    return other.mWithText(
        count, [&](const auto* text, size_t n) { return mAppendUnits(text, n, true); },
        [&](const unsigned char* text, const tUTF8Scan& scan, bool whole) {
            return mAppendUTF8Run(text, scan.fBytes, scan.fUnits, scan.fUnits != scan.fBytes,
                                  whole);
        });
}

tString tString::operator+(const char* text) const
{
    // These operators copy the left side and then append, leaving both operands unchanged.
    tString result(*this);
    result.mAppendString(text, -1);
    return result;
}

tString tString::operator+(unsigned short c) const
{
    tString result(*this);
    result.mAppendString(&c, 1);
    return result;
}

tString operator+(const tString& left, const tString& right)
{
    tString result(left);
    result.mAppendString(right, -1);
    return result;
}

// ---------------------------------------------------------------------------
// Substrings

bool tString::mGetSubStr(unsigned long start, unsigned long count, tString& out) const
{
    // Writing into itself goes through a temporary, which is then moved into place.
    if (&out == this)
    {
        tString result;
        const bool found = mGetSubStr(start, count, result);
        out = std::move(result);
        return found;
    }
    // out is emptied but keeps its storage kind, so every false return leaves out empty.
    out.mEmptyKeepingStorage();
    if (!fBuffer)
        return false;
    if (mStorage() == kStringEncodingUTF8)
    {
        bool midStart = false;
        bool midEnd = false;
        // UTF-8 fast path: when neither end falls inside a four-byte sequence, the bytes between
        // the two offsets are copied without conversion.
        const size_t first = mUTF8Offset(start, 0, 0, &midStart);
        if (!midStart && first >= fLength)
            return false;
        // The end saturates instead of wrapping, so a count of ~0ul means to the end.
        const size_t end = start + std::min<size_t>(count, SIZE_MAX - start);
        const size_t last = midStart ? first : mUTF8Offset(end, first, start, &midEnd);
        if (!midStart && !midEnd)
        {
            const tUTF8Scan scan = qScanUTF8(fBuffer + first, last - first, SIZE_MAX);
            out.mAppendUTF8Run(fBuffer + first, scan.fBytes, scan.fUnits, !scan.fAllBelow256, true);
            return true;
        }
    }
    // UTF-8 that splits a pair, and UCS4, are converted in place to UTF-16 before slicing by unit.
    if (mStorage() != kStringEncodingChar && mStorage() != kStringEncodingWide && !mMakeWideStr())
        return false;
    const size_t length = mStorage() == kStringEncodingWide ? fLength / 2 : fLength;
    if (start >= length)
        return false;
    const size_t n = std::min<size_t>(count, length - start);
    if (mStorage() == kStringEncodingChar)
        out.mStoreUnits(fBuffer + start, n, kStringEncodingChar, true);
    else
        out.mStoreUnits(reinterpret_cast<const unsigned short*>(fBuffer) + start, n,
                        kStringEncodingWide, true);
    return true;
}

bool tString::mGetSubStr(unsigned long start, tString& out) const
{
    // ~0ul as the count takes everything from start to the end.
    return mGetSubStr(start, ~0ul, out);
}

tString tString::mSubStr(unsigned long start, unsigned long count) const
{
    tString result;
    mGetSubStr(start, count, result);
    return result;
}

tString tString::mSubStr(unsigned long start) const
{
    return mSubStr(start, ~0ul);
}
