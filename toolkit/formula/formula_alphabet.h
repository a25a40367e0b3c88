// CExtFormulaAlphabet: cell positions of the grid's data area and their text
// forms: column letters, cells (A1), ranges (A1:B2) and the whole-column
// (A:C) and whole-row (1:3) forms. Positions are (x, y) points and ranges
// (left, top, right, bottom) rectangles of 0-based data-area indices; x is
// the column (letters) and y the row (digits), the other way round when
// IsTransposed answers true.
//
// Column letters are the digits of a base-26 number with A as 0, most
// significant first: Z is followed by BA, and AB reads as B. There is no
// absolute reference: one leading '$' is allowed before the letters, none
// before the row digits ($B$2 does not parse, $A1 does).
//
// Every rule is a virtual operation, so a derived alphabet can change the
// letters, the limits or the orientation. Parsing answers -1 coordinates or
// the bad flags; it never raises.
#pragma once

#include "framework/framework.h"

class CExtFormulaDataManager;

class CExtFormulaAlphabet
{
public:
    CExtFormulaAlphabet() {}
    virtual ~CExtFormulaAlphabet() {}

    virtual int GetLetterCount() const;
    virtual LPCSTR GetLetters() const;
    // Upper-cases the character in place (the run time's multibyte
    // upper-casing of the current locale); true when it changed.
    virtual bool MakeUpperChar(char& chr) const;
    virtual bool IsAbsoluteMark(char chr) const;
    // The upper-cased character's offset from the first letter, -1 outside
    // the first..last letter.
    virtual int LetterIndex(char chr) const;
    virtual bool IsLetter(char chr) const;
    virtual int GetMaxColumnLetters() const;
    virtual int GetMaxColumn() const;
    // The largest row number a text may give.
    virtual int GetMaxRow() const;
    // The column of the letters at the cursor (one leading absolute mark
    // allowed), -1 when they make none. At most GetMaxColumnLetters letters
    // may be followed by another character, on which the cursor stops; one
    // more is accepted at the end of the text.
    virtual int ParseColumn(LPCSTR& pszCursor) const;
    // The row index of the decimal row number that runs to the end of the
    // text, -1 when there is none (or it is 0 or above GetMaxRow).
    virtual int ParseRow(LPCSTR& pszCursor) const;
    virtual bool IsSpace(char chr) const;
    virtual void SkipSpaces(LPCSTR& pszCursor) const;
    // The cell of the text (leading spaces skipped), (-1, -1) when it is none.
    virtual void ParseCell(CPoint& ptCell, LPCSTR& pszCursor) const;
    // The range of two texts, as written (not normalized): two cells; with a
    // data manager also two column or two row texts, which give whole lines
    // to the last data column or row. A bad side sets its flag and leaves the
    // rectangle (-1, -1, -1, -1).
    virtual void ParseRange(CRect& rcRange, LPCSTR& pszFirst, LPCSTR& pszSecond, bool* pbFirstBad, bool* pbSecondBad,
                            CExtFormulaDataManager* pDataManager) const;
    virtual CPoint GetMaxCell() const;
    virtual bool IsTransposed() const;
    // The letters of a column; empty outside 0..GetMaxColumn.
    virtual CString FormatColumn(int nIndex) const;
    virtual CString FormatCell(int nX, int nY) const;
    // With a data manager, a range over whole rows or columns of the data
    // area is written in the line form (3:5, B:D); otherwise as two cells
    // (A1:A1).
    virtual CString FormatRange(const CRect& rcRange, CExtFormulaDataManager* pDataManager) const;
};
