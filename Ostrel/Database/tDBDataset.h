#pragma once

#include "Database/tDBRow.h"
#include "StringsAndText/tString.h"

#include <cstdint>
#include <vector>

// The rows of a query result, with the column names and declared types when the
// query asked for them. The dataset owns its rows.
class tDBDataset
{
public:
    tDBDataset() = default;
    ~tDBDataset();

    tDBDataset(const tDBDataset&) = delete;
    tDBDataset& operator=(const tDBDataset&) = delete;

    // Deletes every row and empties the column lists.
    void mClear();
    // Appends a row, which the dataset then owns; null is ignored.
    void mAddRow(tDBRow* row);
    // Appends a column name and declared type, both UTF-8 (null gives empty text).
    void mAddColumnHeader(const unsigned char* name, const unsigned char* declaredType);

    unsigned long mGetNumRows() const { return fRows.size(); }
    // The cells of the first row; 0 without rows.
    unsigned long mGetNumColumns() const;
    // Null when the index is out of range.
    tDBRow* mGetDBRow(unsigned long row) const;
    tString* mGetColumnHeader(unsigned long column);
    tString* mGetColumnHeaderType(unsigned long column);

    // Cells by row and column: the row must be below mGetNumRows(); a column out
    // of range reads as an empty cell.
    int32_t mGetType(unsigned long row, unsigned long column) const;
    long long mGetInt(unsigned long row, unsigned long column) const;
    double mGetDouble(unsigned long row, unsigned long column) const;
    const unsigned char* mGetUTF8CharStr(unsigned long row, unsigned long column) const;
    const unsigned char* mGetBlob(unsigned long row, unsigned long column) const;
    int32_t mGetNumBlobBytes(unsigned long row, unsigned long column) const;

private:
    // The row, or an empty row (after a failed check) when the index is out of range.
    const tDBRow& mRow(unsigned long row) const;

    std::vector<tDBRow*> fRows;
    std::vector<tString> fColumnNames;
    std::vector<tString> fColumnTypes;
};
