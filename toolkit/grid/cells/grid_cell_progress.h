// CExtGridCellProgress: a read-only progress bar over a string cell, themed
// in chunks where visual styles draw it, else a plain gradient bar with a 3D
// edge, with an optional text (the cell's text, a percentage or the
// position) drawn again in its own colour over the filled part.
#pragma once

#include "toolkit/grid/cells/grid_cell_text.h"

class CExtGridCellProgress : public CExtGridCellString
{
    DECLARE_SERIAL(CExtGridCellProgress)
public:
    // The progress flags.
    static constexpr BYTE kVertical = 0x01;
    static constexpr BYTE kReversed = 0x02; // grows from the right, or from the top when vertical

    // What the bar shows as text.
    enum ETextMode
    {
        kTextNone = 0,
        kTextCell = 1,
        kTextPercent = 2,
        kTextPosition = 3,
        kTextCellAndPercent = 4,
        kTextCellAndPosition = 5,
    };

    // Adds EGCS_NO_INPLACE_CONTROL.
    explicit CExtGridCellProgress(CExtGridDataProvider* pDataProvider = nullptr);
    // The string record, then the text mode, the two flags, the bounds,
    // position, step, the four colours, the gradient and text-in-bar flags.
    void Serialize(CArchive& ar) override;
    // From another progress cell every field, else the defaults.
    void Assign(const CExtGridCell& other) override;
    // Against another progress cell the fill fractions first, then the
    // string cell's comparison.
    int CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const override;
    // Stores the text; the undefined bit stays as it is.
    void SetText(LPCTSTR pszText, bool bAllowChangeDataType = false) override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // The bar over the cell rectangle and the text of the text mode.
    void PaintText(const RECT& rcCellText, CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                   LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                   const RECT& rcVisibleRange, DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const override;

    // |(position - lower) / (upper - lower)|, 0 when the bounds are equal;
    // above 1 for a position past the range.
    double GetFillFraction() const;
    // The text of the text mode (leading blanks trimmed): the percentage
    // from the unlimited fraction.
    void GetProgressText(CString& strText) const;

    BYTE GetProgressFlags() const { return m_nFlags; }
    void SetProgressFlags(BYTE nFlags) { m_nFlags = nFlags; }
    LONG GetLowerBound() const { return m_nLower; }
    LONG GetUpperBound() const { return m_nUpper; }
    void SetRange(LONG nLower, LONG nUpper);
    LONG GetPos() const { return m_nPos; }
    void SetPos(LONG nPos);
    LONG GetStep() const { return m_nStep; }
    void SetStep(LONG nStep) { m_nStep = nStep; }
    // -1: the paint manager's highlight colour.
    COLORREF GetBarColor() const { return m_clrBar; }
    COLORREF GetBarEndColor() const { return m_clrBarEnd; }
    void SetBarColors(COLORREF clrBar, COLORREF clrBarEnd);
    // -1: the cell's text colour.
    COLORREF GetProgressTextColor() const { return m_clrText; }
    COLORREF GetTextOnBarColor() const { return m_clrTextOnBar; }
    void SetTextColors(COLORREF clrText, COLORREF clrTextOnBar);
    bool GetGradientFlag() const { return m_bGradientFlag; }
    void SetGradientFlag(bool bSet) { m_bGradientFlag = bSet; }
    bool GetTextInBar() const { return (m_nTextFlags & 1) != 0; }
    void SetTextInBar(bool bSet) { m_nTextFlags = bSet ? BYTE(1) : BYTE(0); }
    INT GetTextMode() const { return m_nTextMode; }
    void SetTextMode(INT nMode) { m_nTextMode = nMode; }

private:
    void SetDefaults();

    BYTE m_nFlags;
    LONG m_nLower;
    LONG m_nUpper;
    LONG m_nPos;
    LONG m_nStep;
    COLORREF m_clrBar;
    COLORREF m_clrBarEnd;
    COLORREF m_clrText;
    COLORREF m_clrTextOnBar;
    bool m_bGradientFlag;
    BYTE m_nTextFlags;
    INT m_nTextMode;
};
