#pragma once

#include "Database/tDBValue.h"

#include <cstdint>
#include <vector>

// The cells of one result row, in column order. A column out of range reads as
// an empty cell: type 0, 0, 0.0 or null.
class tDBRow
{
public:
    tDBRow() = default;
    ~tDBRow();

    void mAddColumn(long long value);
    void mAddColumn(double value);
    // Takes over a new[] buffer of NUL-terminated UTF-8; null for SQL NULL.
    void mAddColumn(unsigned char* utf8);
    // Takes over a new[] buffer of size bytes followed by one NUL byte.
    void mAddColumn(unsigned char* bytes, int32_t size);
    void mAddColumn(tDBValue&& value);

    // Frees every cell's buffer and empties the row.
    void mClear();

    unsigned long mGetNumColumns() const { return fCells.size(); }
    const tDBValue* mGetValue(unsigned long column) const;

    int32_t mGetType(unsigned long column) const;
    long long mGetInt(unsigned long column) const;
    double mGetDouble(unsigned long column) const;
    const unsigned char* mGetUTF8CharStr(unsigned long column) const;
    const unsigned char* mGetBlob(unsigned long column) const;
    int32_t mGetNumBlobBytes(unsigned long column) const;

private:
    const tDBValue& mCell(unsigned long column) const;

    std::vector<tDBValue> fCells;
};
