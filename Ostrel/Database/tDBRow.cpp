/*
 * Holds a row's cells by value in column order. The buffer-taking overloads pass ownership into a
 * tDBValue. Typed reads go through mCell, so a column out of range reads the shared empty cell.
 */
#include "Database/tDBRow.h"

#include <utility>

namespace
{

const tDBValue kEmptyCell;

} // namespace

tDBRow::~tDBRow()
{
    mClear();
}

void tDBRow::mAddColumn(long long value)
{
    fCells.emplace_back(value);
}

void tDBRow::mAddColumn(double value)
{
    fCells.emplace_back(value);
}

void tDBRow::mAddColumn(unsigned char* utf8)
{
    // The cell takes the buffer and frees it when destroyed, so the caller must not free it as
    // well.
    fCells.push_back(tDBValue::mAdoptText(utf8));
}

void tDBRow::mAddColumn(unsigned char* bytes, int32_t size)
{
    fCells.push_back(tDBValue::mAdoptBlob(bytes, size));
}

void tDBRow::mAddColumn(tDBValue&& value)
{
    fCells.push_back(std::move(value));
}

void tDBRow::mClear()
{
    // Each cell's destructor frees its text or blob buffer.
    fCells.clear();
}

const tDBValue* tDBRow::mGetValue(unsigned long column) const
{
    // Unlike the typed reads, this yields null for a column out of range; the pointer is
    // invalidated when a column is added.
    return column < fCells.size() ? &fCells[column] : nullptr;
}

const tDBValue& tDBRow::mCell(unsigned long column) const
{
    return column < fCells.size() ? fCells[column] : kEmptyCell;
}

int32_t tDBRow::mGetType(unsigned long column) const
{
    return mCell(column).mGetType();
}

long long tDBRow::mGetInt(unsigned long column) const
{
    return mCell(column).mGetInt();
}

double tDBRow::mGetDouble(unsigned long column) const
{
    return mCell(column).mGetDouble();
}

const unsigned char* tDBRow::mGetUTF8CharStr(unsigned long column) const
{
    return mCell(column).mGetUTF8CharStr();
}

const unsigned char* tDBRow::mGetBlob(unsigned long column) const
{
    return mCell(column).mGetBlob();
}

int32_t tDBRow::mGetNumBlobBytes(unsigned long column) const
{
    return mCell(column).mGetNumBlobBytes();
}
