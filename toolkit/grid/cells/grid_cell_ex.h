// The two stacks of cell layers and their classes: CExtGridCellEx, the base
// of every value cell (tip text, colours, fonts, join, an editor text limit
// and a mouse cursor); CExtGridCellStringDM, the compact text cell (its text
// a plain string in the provider's block memory) under the header stack; and
// CExtGridCellHeader, the outer header cell on top of that stack.
#pragma once

#include "toolkit/grid/cells/grid_cell_layers.h"

class CExtGridCellEx : public CExtGCJ<CExtGCF<CExtGCC<CExtGCCT<CExtGridCell>>>>
{
    DECLARE_SERIAL(CExtGridCellEx)
public:
    using CBase = CExtGCJ<CExtGCF<CExtGCC<CExtGCCT<CExtGridCell>>>>;

    explicit CExtGridCellEx(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellEx() override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // The lower layers' record, then the text limit and the cursor block: a
    // has-cursor byte, then the flags (icon, colour bitmap, mask bitmap), the
    // hot spot and the bitmaps. Loading destroys the old cursor first.
    void Serialize(CArchive& ar) override;
    // The lower layers' copy; then from another CExtGridCellEx its text
    // limit and a cursor of its own made from the other's, else no limit and
    // no cursor. The old cursor is destroyed first.
    void Assign(const CExtGridCell& other) override;
    // A visible cell with a cursor sets it and answers true.
    bool OnSetCursor(CExtGridWnd* pGrid, const CExtGridHitTestInfo& htInfo) override;
    // The root's editor, given the text limit (EM_LIMITTEXT) when there is
    // one.
    HWND OnBeginEdit(CWnd* pWndParent, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                     LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                     const RECT& rcEditor, LONG nLastEditedColNo = -1, LONG nLastEditedRowNo = -1) override;

    // The in-place editor's text limit (-1 none) and the cell's cursor, which
    // the cell owns from here on (the previous one is destroyed).
    INT GetTextLimit() const { return m_nTextLimit; }
    void SetTextLimit(INT nTextLimit) { m_nTextLimit = nTextLimit; }
    HCURSOR GetCursor() const { return m_hCursor; }
    void SetCursor(HCURSOR hCursor);

private:
    enum e_cursor_flags_t : BYTE
    {
        CURSOR_IS_ICON = 0x01,
        CURSOR_HAS_COLOR = 0x02,
        CURSOR_HAS_MASK = 0x04,
    };
    void StoreCursor(CArchive& ar) const;
    void LoadCursor(CArchive& ar);
    static void DeleteIconBitmaps(ICONINFO& ii);

    INT m_nTextLimit;
    HCURSOR m_hCursor;
};

class CExtGridCellStringDM : public CExtGridCell
{
    DECLARE_SERIAL(CExtGridCellStringDM)
public:
    explicit CExtGridCellStringDM(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellStringDM() override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // The root's record, then the text as GetText answers it; loading
    // stores it with SetText.
    void Serialize(CArchive& ar) override;
    // The root's fields, then the other's text buffer, else its text.
    void Assign(const CExtGridCell& other) override;
    // Empty (null buffer) while invisible, empty or undefined.
    void GetText(CString& strText) const override;
    LPCTSTR GetTextBuffer() const override;
    // The copy is made through the provider (DuplicateString) and freed
    // through it; without a provider, or when the copy cannot be had, the
    // memory exception. Storing clears the undefined bit.
    void SetText(LPCTSTR pszText, bool bAllowChangeDataType = false) override;
    void ResetValue() override;
    // Always a BSTR (an empty one without text), whatever the hidden states.
    void GetVariant(VARIANT& varValue) const override;

private:
    void FreeText();

    LPTSTR m_pszText;
};

class CExtGridCellHeader : public CExtGCJ<CExtGCF<CExtGCC<CExtGCP<CExtGCE<CExtGridCellStringDM>>>>>
{
    DECLARE_SERIAL(CExtGridCellHeader)
public:
    using CBase = CExtGCJ<CExtGCF<CExtGCC<CExtGCP<CExtGCE<CExtGridCellStringDM>>>>>;

    // Header texts end in "..." when cut.
    explicit CExtGridCellHeader(CExtGridDataProvider* pDataProvider = nullptr);
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};
