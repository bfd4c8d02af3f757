/*
 * Stores a query result as owned row pointers plus two parallel lists of column names and declared
 * types. Cell reads go by row index to the row, which deals with the column index. A row index out
 * of range reads from one shared empty row instead.
 */
#include "Database/tDBDataset.h"

#include "BasicEngine/qCheck.h"
#include "BasicEngine/qdelete.h"

namespace
{

// Returned by reference for bad row indices; having no cells, every read from it gives an empty
// cell.
const tDBRow kEmptyRow;

tString qTextFromUTF8(const unsigned char* utf8)
{
    tString text;
    if (utf8 != nullptr)
        text = utf8;
    return text;
}

} // namespace

tDBDataset::~tDBDataset()
{
    mClear();
}

void tDBDataset::mClear()
{
    // Rows are freed here, so pointers from mGetDBRow dangle after a clear or destruction.
    for (tDBRow* row : fRows)
        qdelete(row);
    fRows.clear();
    fColumnNames.clear();
    fColumnTypes.clear();
}

void tDBDataset::mAddRow(tDBRow* row)
{
    if (row != nullptr)
        fRows.push_back(row);
}

void tDBDataset::mAddColumnHeader(const unsigned char* name, const unsigned char* declaredType)
{
    // Name and type are pushed together so both lists keep the same length.
    fColumnNames.push_back(qTextFromUTF8(name));
    fColumnTypes.push_back(qTextFromUTF8(declaredType));
}

unsigned long tDBDataset::mGetNumColumns() const
{
    // Only the first row is counted; rows are not checked to have equal widths.
    return fRows.empty() ? 0 : fRows.front()->mGetNumColumns();
}

tDBRow* tDBDataset::mGetDBRow(unsigned long row) const
{
    return row < fRows.size() ? fRows[row] : nullptr;
}

tString* tDBDataset::mGetColumnHeader(unsigned long column)
{
    // The pointer refers into the list and is invalidated by a later mAddColumnHeader.
    return column < fColumnNames.size() ? &fColumnNames[column] : nullptr;
}

tString* tDBDataset::mGetColumnHeaderType(unsigned long column)
{
    return column < fColumnTypes.size() ? &fColumnTypes[column] : nullptr;
}

const tDBRow& tDBDataset::mRow(unsigned long row) const
{
    Q_CHECK_RETURN(row < fRows.size(), kEmptyRow);
    return *fRows[row];
}

int32_t tDBDataset::mGetType(unsigned long row, unsigned long column) const
{
    return mRow(row).mGetType(column);
}

long long tDBDataset::mGetInt(unsigned long row, unsigned long column) const
{
    return mRow(row).mGetInt(column);
}

double tDBDataset::mGetDouble(unsigned long row, unsigned long column) const
{
    return mRow(row).mGetDouble(column);
}

const unsigned char* tDBDataset::mGetUTF8CharStr(unsigned long row, unsigned long column) const
{
    return mRow(row).mGetUTF8CharStr(column);
}

const unsigned char* tDBDataset::mGetBlob(unsigned long row, unsigned long column) const
{
    return mRow(row).mGetBlob(column);
}

int32_t tDBDataset::mGetNumBlobBytes(unsigned long row, unsigned long column) const
{
    return mRow(row).mGetNumBlobBytes(column);
}
