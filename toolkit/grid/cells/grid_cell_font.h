// CExtGridCellFont: a LOGFONT and, when used, a font colour; shown as the
// face name and the size in points, chosen in the common font dialog of its
// ellipsis button.
#pragma once

#include "toolkit/grid/cells/grid_cell_ex.h"

class CExtGridCellFont : public CExtGridCellEx
{
    DECLARE_SERIAL(CExtGridCellFont)
public:
    // A zero LOGFONT, the colour not used (-1); the ellipsis button and any
    // non-empty text acceptable.
    explicit CExtGridCellFont(CExtGridDataProvider* pDataProvider = nullptr);

    // The lower layers' record, then the LOGFONT's numbers and bytes, its
    // face name and the colour.
    void Serialize(CArchive& ar) override;
    // From another font cell its LOGFONT and colour; from any other cell a
    // zero LOGFONT and no colour.
    void Assign(const CExtGridCell& other) override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // Against another font cell the face names without regard to case, the
    // heights (larger fonts first), the colours; then the lower layers.
    int CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const override;
    // FormatFontText; empty while invisible, empty or undefined.
    void GetText(CString& strText) const override;
    void ResetValue() override;
    // VT_DISPATCH of an OLE font object (IFontDisp) made from the LOGFONT;
    // VT_EMPTY when it cannot be made.
    void GetVariant(VARIANT& varValue) const override;
    // The ellipsis button opens the font dialog (after the grid's hook).
    void OnButtonClicked(CExtGridWnd* pGrid, INT nButtonType, const RECT& rcCellExtra, const RECT& rcCell,
                         LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                         INT nRowType) override;
    // F4 in the editor of a cell that is not read-only: the editor ends
    // saving and the ellipsis button opens.
    bool OnEditorMessage(MSG& msg, HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                         LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                         const RECT& rcCell, const RECT& rcEditor) override;

    // "%s; %i pt" of the face name and the point size from |lfHeight| at the
    // screen's resolution; the string is left alone for an empty face name.
    virtual void FormatFontText(CString& strText, const LOGFONT& lf) const;

    void GetLogFont(LOGFONT& lf) const { lf = m_lf; }
    // Answers the previous LOGFONT; clears the undefined bit.
    LOGFONT SetLogFont(const LOGFONT& lf);
    COLORREF GetFontColor() const { return m_clrFont; }
    // Answers the previous colour (-1: not used).
    COLORREF SetFontColor(COLORREF clr);

private:
    LOGFONT m_lf;
    COLORREF m_clrFont;
};
