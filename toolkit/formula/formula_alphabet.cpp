/*
 * Turns cell, column, row and range texts into 0-based data-area positions and back. Reading moves
 * a cursor through the text: a cell takes its column letters first, and the row digits go on from
 * where the letters stopped to the end of the text. Ranges are built on the same column and row
 * steps, and both directions ask the data manager's provider for the size of the data area when
 * whole lines are meant. The object holds no state, and the swapped orientation is applied last,
 * where a column and a row become x and y.
 */
#include "toolkit/formula/formula_alphabet.h"

#include "toolkit/formula/formula_data_manager.h"
#include "toolkit/grid/data_provider.h"

#include <mbstring.h>

namespace {

// The data columns and rows of the manager's provider: its counts without
// the outer (header) columns and rows.
void DataAreaCounts(CExtFormulaDataManager* pDataManager, LONG& nColumns, LONG& nRows)
{
    CExtGridDataProvider* pProvider = pDataManager->GetDataProvider();
    ULONG nOuterColumns = 0, nOuterRows = 0;
    pProvider->GetOuterItemCounts(&nOuterColumns, &nOuterRows);
    // With 12 columns of which 2 are outer ones this gives 10, so the last data column has index
    // 9.
    nColumns = static_cast<LONG>(pProvider->GetColumnCount() - nOuterColumns);
    nRows = static_cast<LONG>(pProvider->GetRowCount() - nOuterRows);
}

bool IsEmptyText(LPCSTR psz)
{
    return psz == nullptr || *psz == '\0';
}

} // namespace

int CExtFormulaAlphabet::GetLetterCount() const
{
    return 26;
}

LPCSTR CExtFormulaAlphabet::GetLetters() const
{
    return "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
}

bool CExtFormulaAlphabet::MakeUpperChar(char& chr) const
{
    // The cast keeps a byte above 0x7F from being passed as a negative number. A result above 0xFF
    // would not fit the char, so the character is then left as it is.
    const unsigned int nUpper = _mbctoupper(static_cast<unsigned char>(chr));
    if (nUpper > 0xFF || static_cast<char>(nUpper) == chr)
        return false;
    chr = static_cast<char>(nUpper);
    return true;
}

bool CExtFormulaAlphabet::IsAbsoluteMark(char chr) const
{
    return chr == '$';
}

int CExtFormulaAlphabet::LetterIndex(char chr) const
{
    MakeUpperChar(chr);
    const LPCSTR pszLetters = GetLetters();
    const int nCount = GetLetterCount();
    if (pszLetters == nullptr || nCount <= 0)
        return -1;
    const unsigned char nChr = static_cast<unsigned char>(chr);
    const unsigned char nFirst = static_cast<unsigned char>(pszLetters[0]);
    const unsigned char nLast = static_cast<unsigned char>(pszLetters[nCount - 1]);
    // The index is a plain difference from the first letter, so GetLetters has to give one
    // unbroken ascending run of codes: 'c' becomes 'C' and gives 67 - 65 = 2. An alphabet with
    // gaps needs its own LetterIndex.
    if (nChr < nFirst || nChr > nLast)
        return -1;
    return nChr - nFirst;
}

bool CExtFormulaAlphabet::IsLetter(char chr) const
{
    return LetterIndex(chr) >= 0;
}

int CExtFormulaAlphabet::GetMaxColumnLetters() const
{
    return 4;
}

int CExtFormulaAlphabet::GetMaxColumn() const
{
    return 308915775; // 26 to the 6th power minus 1
}

int CExtFormulaAlphabet::GetMaxRow() const
{
    return 1073741822;
}

// Adds up the letters as base-26 digits and leaves the cursor on the first other character, for
// ParseRow to go on from. "BA7" gives 1, then 1 * 26 + 0 = 26; "AB7" gives 0, then 0 * 26 + 1 = 1,
// the same column as "B7".
int CExtFormulaAlphabet::ParseColumn(LPCSTR& pszCursor) const
{
    if (IsEmptyText(pszCursor))
        return -1;
    const LONGLONG nBase = GetLetterCount();
    const LONGLONG nMax = GetMaxColumn();
    LONGLONG nValue = 0;
    int nExamined = 0, nMarks = 0;
    for (; *pszCursor != '\0'; ++pszCursor, ++nExamined)
    {
        // The difference is the number of letters read so far. At the 1 of "ABCD1" it is 4 and
        // passes, at the 1 of "ABCDE1" it is 5 and fails, while "ABCDE" alone ends the loop before
        // a sixth test.
        if (nExamined - nMarks > GetMaxColumnLetters())
            return -1;
        const int nLetter = LetterIndex(*pszCursor);
        if (nLetter >= 0)
        {
            nValue = nValue * nBase + nLetter;
            // Tested after each letter and in 64 bits, so the value can pass the limit and be
            // caught instead of wrapping.
            if (nValue > nMax)
                return -1;
            continue;
        }
        if (nExamined > 0)
            return static_cast<int>(nValue);
        if (!IsAbsoluteMark(*pszCursor))
            return -1;
        // The mark is taken off the letter count, so "$ABCD1" may have as many letters as "ABCD1".
        nMarks = 1;
    }
    return static_cast<int>(nValue);
}

int CExtFormulaAlphabet::ParseRow(LPCSTR& pszCursor) const
{
    if (IsEmptyText(pszCursor))
        return -1;
    const LONGLONG nMax = GetMaxRow();
    LONGLONG nNumber = 0;
    for (; *pszCursor != '\0'; ++pszCursor)
    {
        // One character that is not a digit fails the whole row, so "3 " with a trailing space is
        // no row.
        if (*pszCursor < '0' || *pszCursor > '9')
            return -1;
        nNumber = nNumber * 10 + (*pszCursor - '0');
        if (nNumber > nMax)
            return -1;
    }
    // Texts count rows from 1 and indices from 0: "12" gives 11. The number 0, also written "000",
    // names no row.
    return nNumber == 0 ? -1 : static_cast<int>(nNumber - 1);
}

bool CExtFormulaAlphabet::IsSpace(char chr) const
{
    return chr == '\t' || chr == '\n' || chr == '\r' || chr == ' ';
}

void CExtFormulaAlphabet::SkipSpaces(LPCSTR& pszCursor) const
{
    if (pszCursor == nullptr)
        return;
    while (*pszCursor != '\0' && IsSpace(*pszCursor))
        ++pszCursor;
}

// The column has to be read first, because ParseRow starts at the cursor it leaves. "B3" gives
// column 1 and row 2, so (1, 2), or (2, 1) when transposed; "B" alone fails because no digits are
// left. After a failure the cursor stays where reading stopped.
void CExtFormulaAlphabet::ParseCell(CPoint& ptCell, LPCSTR& pszCursor) const
{
    ptCell = CPoint(-1, -1);
    if (IsEmptyText(pszCursor))
        return;
    SkipSpaces(pszCursor);
    const int nColumn = ParseColumn(pszCursor);
    if (nColumn < 0)
        return;
    const int nRow = ParseRow(pszCursor);
    if (nRow < 0)
        return;
    ptCell = IsTransposed() ? CPoint(nRow, nColumn) : CPoint(nColumn, nRow);
}

void CExtFormulaAlphabet::ParseRange(CRect& rcRange, LPCSTR& pszFirst, LPCSTR& pszSecond, bool* pbFirstBad,
                                     bool* pbSecondBad, CExtFormulaDataManager* pDataManager) const
{
    bool bFirstBad = false, bSecondBad = false;
    rcRange.SetRect(-1, -1, -1, -1);
    if (IsEmptyText(pszFirst) || IsEmptyText(pszSecond))
    {
        bFirstBad = IsEmptyText(pszFirst);
        bSecondBad = IsEmptyText(pszSecond);
    }
    else
    {
        const LPCSTR pszFirstStart = pszFirst, pszSecondStart = pszSecond;
        CPoint ptFirst, ptSecond;
        ParseCell(ptFirst, pszFirst);
        // The first text decides the form: once it is a cell, the second has to be one too, so
        // "A1" with "C" flags the second side.
        if (ptFirst.x >= 0)
        {
            ParseCell(ptSecond, pszSecond);
            if (ptSecond.x >= 0)
                rcRange.SetRect(ptFirst.x, ptFirst.y, ptSecond.x, ptSecond.y);
            else
                bSecondBad = true;
        }
        else if (pDataManager == nullptr)
        {
            bFirstBad = true;
        }
        else
        {
            LONG nDataColumns = 0, nDataRows = 0;
            DataAreaCounts(pDataManager, nDataColumns, nDataRows);
            // A side reads as letters when the whole text (spaces skipped)
            // is a column.
            auto readLetters = [this](LPCSTR& psz) {
                SkipSpaces(psz);
                const int nIndex = ParseColumn(psz);
                return *psz == '\0' ? nIndex : -1;
            };
            auto readDigits = [this](LPCSTR& psz) {
                SkipSpaces(psz);
                return ParseRow(psz);
            };
            // Trying the first text as a cell moved its cursor, for "B" to the end, so the line
            // forms start again from the saved beginnings.
            pszFirst = pszFirstStart;
            pszSecond = pszSecondStart;
            const int nFirstLetters = readLetters(pszFirst);
            if (nFirstLetters >= 0)
            {
                // The letters fix one axis and the other spans the data area: "B" and "D" over 10
                // data rows give (1, 0, 3, 9).
                const int nSecondLetters = readLetters(pszSecond);
                if (nSecondLetters < 0)
                    bSecondBad = true;
                else if (IsTransposed())
                    rcRange.SetRect(0, nFirstLetters, nDataColumns - 1, nSecondLetters);
                else
                    rcRange.SetRect(nFirstLetters, 0, nSecondLetters, nDataRows - 1);
            }
            else
            {
                // The attempt at letters may have moved the cursor past spaces, so the digits
                // start over: "3" and "5" over 8 data columns give (0, 2, 7, 4).
                pszFirst = pszFirstStart;
                const int nFirstDigits = readDigits(pszFirst);
                const int nSecondDigits = nFirstDigits >= 0 ? readDigits(pszSecond) : -1;
                if (nFirstDigits < 0)
                    bFirstBad = true;
                else if (nSecondDigits < 0)
                    bSecondBad = true;
                else if (IsTransposed())
                    rcRange.SetRect(nFirstDigits, 0, nSecondDigits, nDataRows - 1);
                else
                    rcRange.SetRect(0, nFirstDigits, nDataColumns - 1, nSecondDigits);
            }
        }
    }
    if (pbFirstBad != nullptr)
        *pbFirstBad = bFirstBad;
    if (pbSecondBad != nullptr)
        *pbSecondBad = bSecondBad;
}

CPoint CExtFormulaAlphabet::GetMaxCell() const
{
    return IsTransposed() ? CPoint(GetMaxRow(), GetMaxColumn()) : CPoint(GetMaxColumn(), GetMaxRow());
}

bool CExtFormulaAlphabet::IsTransposed() const
{
    return false;
}

CString CExtFormulaAlphabet::FormatColumn(int nIndex) const
{
    CString strLetters;
    const LPCSTR pszLetters = GetLetters();
    const int nBase = GetLetterCount();
    if (nIndex < 0 || nIndex > GetMaxColumn() || pszLetters == nullptr || nBase <= 0)
        return strLetters;
    // The body runs once even for 0, which gives "A". For 27, 27 % 26 = 1 puts in "B" and 27 / 26
    // = 1 puts another "B" before it, so the result is "BB".
    do
    {
        strLetters.Insert(0, pszLetters[nIndex % nBase]);
        nIndex /= nBase;
    } while (nIndex != 0);
    return strLetters;
}

CString CExtFormulaAlphabet::FormatCell(int nX, int nY) const
{
    CString strCell;
    if (IsTransposed())
        strCell.Format("%s%d", static_cast<LPCSTR>(FormatColumn(nY)), nX + 1);
    else
        strCell.Format("%s%d", static_cast<LPCSTR>(FormatColumn(nX)), nY + 1);
    return strCell;
}

CString CExtFormulaAlphabet::FormatRange(const CRect& rcRange, CExtFormulaDataManager* pDataManager) const
{
    CString strRange;
    if (pDataManager != nullptr && (rcRange.left == 0 || rcRange.top == 0))
    {
        LONG nDataColumns = 0, nDataRows = 0;
        DataAreaCounts(pDataManager, nDataColumns, nDataRows);
        // Whole rows are tested before whole columns, so a full area of 5 columns and 8 rows is
        // written "1:8" when not transposed. In an area one column wide the single cell (0, 2, 0,
        // 2) matches too and gives "3:3".
        if (rcRange.left == 0 && rcRange.right + 1 == nDataColumns)
        {
            if (IsTransposed())
                strRange = FormatColumn(rcRange.top) + ":" + FormatColumn(rcRange.bottom);
            else
                strRange.Format("%d:%d", static_cast<int>(rcRange.top + 1), static_cast<int>(rcRange.bottom + 1));
            return strRange;
        }
        if (rcRange.top == 0 && rcRange.bottom + 1 == nDataRows)
        {
            if (IsTransposed())
                strRange.Format("%d:%d", static_cast<int>(rcRange.left + 1), static_cast<int>(rcRange.right + 1));
            else
                strRange = FormatColumn(rcRange.left) + ":" + FormatColumn(rcRange.right);
            return strRange;
        }
    }
    return FormatCell(rcRange.left, rcRange.top) + ":" + FormatCell(rcRange.right, rcRange.bottom);
}
