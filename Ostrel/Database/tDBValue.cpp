/*
 * Implements a tagged union holding an integer, a double, or a NUL-terminated byte buffer for text
 * and blobs. Constructors copy their input, while the mAdopt factories take over a caller's
 * buffer. Copying duplicates the buffer and moving empties the source, both through mClear,
 * mCopyFrom and mStealFrom.
 */
#include "Database/tDBValue.h"

#include "BasicEngine/qdelete.h"
#include "StringsAndText/tString.h"

#include <climits>
#include <cstring>
#include <utility>

namespace
{

// size bytes and one NUL byte.
unsigned char* qCopyBytes(const void* source, size_t size)
{
    // One extra byte holds the NUL: size 3 allocates 4, and size 0 still gives a one-byte buffer.
    auto* copy = new unsigned char[size + 1];
    if (size > 0)
        std::memcpy(copy, source, size);
    copy[size] = 0;
    return copy;
}

int32_t qTextSize(size_t size)
{
    // Sizes past INT32_MAX are stored as -1, and mCopyFrom then measures such text with strlen.
    return size <= size_t(INT32_MAX) ? static_cast<int32_t>(size) : -1;
}

} // namespace

tDBValue::tDBValue(long long value) : fType(kInteger)
{
    fValue.fInteger = value;
}

tDBValue::tDBValue(double value) : fType(kDouble)
{
    fValue.fDouble = value;
}

tDBValue::tDBValue(const tString& text) : fType(kText)
{
    const unsigned char* utf8 = text.mUTF8Str();
    // A tString with no UTF-8 becomes empty text in a one-byte buffer, not an SQL NULL.
    const size_t size = utf8 != nullptr ? std::strlen(reinterpret_cast<const char*>(utf8)) : 0;
    fBlobSize = qTextSize(size);
    fValue.fBytes = qCopyBytes(utf8, size);
}

tDBValue::tDBValue(const void* bytes, int32_t size) : fType(kBlob)
{
    // A negative size, or a null source that claims bytes, becomes an empty blob.
    if (size < 0 || (bytes == nullptr && size > 0))
        size = 0;
    fBlobSize = size;
    fValue.fBytes = qCopyBytes(bytes, static_cast<size_t>(size));
}

tDBValue::tDBValue(const tDBValue& other)
{
    mCopyFrom(other);
}

tDBValue::tDBValue(tDBValue&& other) noexcept
{
    mStealFrom(other);
}

tDBValue& tDBValue::operator=(const tDBValue& other)
{
    // Without this check mClear would free the buffer that is about to be copied.
    if (this != &other)
    {
        mClear();
        mCopyFrom(other);
    }
    return *this;
}

tDBValue& tDBValue::operator=(tDBValue&& other) noexcept
{
    if (this != &other)
    {
        mClear();
        mStealFrom(other);
    }
    return *this;
}

tDBValue::~tDBValue()
{
    mClear();
}

tDBValue tDBValue::mAdoptText(unsigned char* utf8)
{
    tDBValue value;
    value.fType = kText;
    if (utf8 != nullptr)
        value.fBlobSize = qTextSize(std::strlen(reinterpret_cast<const char*>(utf8)));
    value.fValue.fBytes = utf8;
    return value;
}

tDBValue tDBValue::mAdoptBlob(unsigned char* bytes, int32_t size)
{
    tDBValue value;
    value.fType = kBlob;
    // The pointer is kept even when the size becomes 0.
    value.fBlobSize = bytes != nullptr && size > 0 ? size : 0;
    value.fValue.fBytes = bytes;
    return value;
}

void tDBValue::mClear()
{
    if (mHoldsBuffer())
        qdelete(fValue.fBytes, true);
    fType = kEmpty;
    fBlobSize = 0;
    fValue.fInteger = 0;
}

void tDBValue::mCopyFrom(const tDBValue& other)
{
    fType = other.fType;
    fBlobSize = other.fBlobSize;
    // Text with a null buffer is an SQL NULL and takes the else branch, which copies the null
    // pointer.
    if (other.mHoldsBuffer() && other.fValue.fBytes != nullptr)
    {
        const size_t size = other.fBlobSize >= 0
                                ? static_cast<size_t>(other.fBlobSize)
                                : std::strlen(reinterpret_cast<const char*>(other.fValue.fBytes));
        fValue.fBytes = qCopyBytes(other.fValue.fBytes, size);
    }
    else
    {
        fValue = other.fValue;
    }
}

void tDBValue::mStealFrom(tDBValue& other)
{
    fType = other.fType;
    fBlobSize = other.fBlobSize;
    fValue = other.fValue;
    // The source is left empty so that its destructor does not free the buffer now held here.
    other.fType = kEmpty;
    other.fBlobSize = 0;
    other.fValue.fInteger = 0;
}
