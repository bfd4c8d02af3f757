#pragma once

#include <cstdint>

class tString;

// One cell of a query result, or one value bound to a statement parameter.
//
// Types: 0 empty (binds NULL), 1 signed 64-bit integer, 2 double, 3 text (UTF-8
// bytes with a terminating NUL; a null buffer is an SQL NULL), 4 blob (the bytes
// plus one NUL byte, with their size). Text and blob buffers belong to the value:
// copies copy them, and the destructor frees them.
class tDBValue
{
public:
    enum eType : int32_t
    {
        kEmpty = 0,
        kInteger = 1,
        kDouble = 2,
        kText = 3,
        kBlob = 4,
    };

    tDBValue() = default;
    explicit tDBValue(int value) : tDBValue(static_cast<long long>(value)) {}
    explicit tDBValue(long value) : tDBValue(static_cast<long long>(value)) {}
    explicit tDBValue(long long value);
    explicit tDBValue(double value);
    // The text as UTF-8.
    explicit tDBValue(const tString& text);
    // A copy of size bytes; a null source with size 0 is an empty blob.
    tDBValue(const void* bytes, int32_t size);
    tDBValue(const tDBValue& other);
    tDBValue(tDBValue&& other) noexcept;
    tDBValue& operator=(const tDBValue& other);
    tDBValue& operator=(tDBValue&& other) noexcept;
    ~tDBValue();

    // Takes over a new[] buffer: text (null for SQL NULL), or a blob of size bytes
    // that is followed by one NUL byte.
    static tDBValue mAdoptText(unsigned char* utf8);
    static tDBValue mAdoptBlob(unsigned char* bytes, int32_t size);

    // Frees a text or blob buffer and makes the value empty.
    void mClear();

    int32_t mGetType() const { return fType; }
    // The value read as that kind, or 0, 0.0 or null when it holds another kind.
    long long mGetInt() const { return fType == kInteger ? fValue.fInteger : 0; }
    double mGetDouble() const { return fType == kDouble ? fValue.fDouble : 0.0; }
    const unsigned char* mGetUTF8CharStr() const
    {
        return mHoldsBuffer() ? fValue.fBytes : nullptr;
    }
    const unsigned char* mGetBlob() const { return mHoldsBuffer() ? fValue.fBytes : nullptr; }
    int32_t mGetNumBlobBytes() const { return fType == kBlob ? fBlobSize : 0; }
    // The bytes of a text before its NUL, -1 when that is not known; 0 for
    // the other kinds.
    int32_t mGetNumTextBytes() const { return fType == kText ? fBlobSize : 0; }

private:
    bool mHoldsBuffer() const { return fType == kText || fType == kBlob; }
    void mCopyFrom(const tDBValue& other);
    void mStealFrom(tDBValue& other);

    int32_t fType = kEmpty;
    // A blob's size; a text's bytes before its NUL (-1: too many to count here).
    int32_t fBlobSize = 0;
    union
    {
        long long fInteger;
        double fDouble;
        unsigned char* fBytes;
    } fValue{0};
};
