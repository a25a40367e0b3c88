// CExtGridCellHyperLink, a text cell that opens its link (its URL, else its
// text) when clicked or when Space or Enter is released on it: only web and
// mail links are opened, by the frame's rules (ClassifyHyperLinkTarget and
// the installed CExtHyperLinkOpener). CExtGridCellButton, a text cell drawn
// as one push button over the whole cell, whose click reaches the grid's
// HookCellButtonClicked.
#pragma once

#include "toolkit/grid/cells/grid_cell_text.h"

class CExtGridCellHyperLink : public CExtGridCellString
{
    DECLARE_SERIAL(CExtGridCellHyperLink)
public:
    // No in-place editing, blue text while hovered, the hand cursor.
    explicit CExtGridCellHyperLink(CExtGridDataProvider* pDataProvider = nullptr);

    // The string record, then the visited colour, the underline-on-hover
    // and use-visited-colour flags and the URL (the visited state is not
    // stored).
    void Serialize(CArchive& ar) override;
    // The string cell's part; from another hyperlink cell its colour, flags
    // and URL, else 0x800080, no underline, no URL, the visited colour used.
    void Assign(const CExtGridCell& other) override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // The base click first; then a left press or double-click away from the
    // check mark and the buttons of a cell that is not read-only opens the
    // link.
    bool OnCellClick(CExtGridWnd* pGrid, const CExtGridHitTestInfo& htInfo, UINT nButton, UINT nEvent,
                     UINT nFlags) override;
    // The release of Space, or of Enter while the cell has no in-place
    // editing, opens the link.
    bool OnCellKeyDown(CExtGridWnd* pGrid, bool bKeyDown, UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // The font underlined while the pointer is over the cell.
    HFONT OnQueryFont(CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                      INT nColType, INT nRowType, DWORD dwAreaFlags, bool& bFontMustBeDestroyed,
                      DWORD dwStateFlags = 0) const override;
    // Print colours; the grid's colour; colour attribute 0; the visited
    // colour; the base colours (blue while hovered).
    COLORREF GetTextColor(CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                          INT nColType, INT nRowType, DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const override;
    HWND OnBeginEdit(CWnd* pWndParent, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                     LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                     const RECT& rcEditor, LONG nLastEditedColNo = -1, LONG nLastEditedRowNo = -1) override;

    // Opens a link (verb 0 "open", 1 "edit", 2 "print"): web links through
    // the HTML handler, the Internet shortcut, then the shell; mail and
    // secure web links in the other order without messages. Any other text
    // is refused. True for an invisible, empty or undefined cell (nothing
    // opened) and after a success, which marks the link visited.
    virtual bool OpenLink(LPCTSTR pszLink, INT nVerb = 0, bool bShowErrors = false);
    // The three routes; each refuses what is not a web or mail link.
    virtual bool OpenByInternetShortcut(LPCTSTR pszLink, INT nVerb, bool bShowErrors);
    virtual bool OpenByShellExecute(LPCTSTR pszLink, INT nVerb, bool bShowErrors);
    virtual bool OpenByHtmlAssociation(LPCTSTR pszLink, INT nVerb, bool bShowErrors);

    // The URL trimmed, else the text trimmed.
    CString GetLinkToOpen() const;

    CString m_strURL;
    COLORREF m_clrVisited;
    bool m_bUnderlineOnHover;
    bool m_bUseVisitedColor;
    bool IsVisited() const { return (m_nLinkFlags & LINK_VISITED) != 0; }
    void SetVisited(bool bVisited);

private:
    enum : BYTE
    {
        LINK_VISITED = 0x01,
    };
    BYTE m_nLinkFlags;
};

class CExtGridCellButton : public CExtGridCellString
{
    DECLARE_SERIAL(CExtGridCellButton)
public:
    // No in-place editing; the ellipsis button, which is the whole cell.
    explicit CExtGridCellButton(CExtGridDataProvider* pDataProvider = nullptr);
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // The push button (pressed while the grid tracks it), icon and check
    // mark, then the caption over the face.
    bool PaintForeground(CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                         INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                         const RECT& rcVisibleRange, DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const override;
    // The ellipsis button over the whole cell less the grid lines; icon and
    // check mark 3 pixels from the left, the text in the rest less its
    // margins; no other part.
    void CalcPartRects(DWORD dwStyle, DWORD dwStyleEx, RECT& rcCellRest, RECT& rcCellContent, RECT& rcCellText,
                       RECT& rcFocusArrow, RECT& rcIcon, RECT& rcCheck, RECT& rcSortArrow, RECT& rcUp, RECT& rcDown,
                       RECT& rcDropDown, RECT& rcEllipsis, const SIZE& sizeFocusArrow, const SIZE& sizeIcon,
                       const SIZE& sizeCheck, const SIZE& sizeSortArrow, INT nButtonExtentUpDown,
                       INT nButtonExtentDropDown, INT nButtonExtentEllipsis, INT& nFocusGlyph, CExtGridWnd* pGrid,
                       CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                       INT nRowType, const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcVisibleRange,
                       DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const override;
    // The window colour, then the theme's button face without the ellipsis
    // dots, also when printing.
    void PaintButton(const RECT& rcButton, INT nButtonType, bool bPressed, bool bHovered, bool bReserved, bool bEnabled,
                     CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                     INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                     const RECT& rcVisibleRange, DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const override;
    // 4 on every side.
    void GetTextMargins(RECT& rcMargins, CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                        LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                        const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaFlags,
                        DWORD dwHelperPaintFlags) const override;
    // The base colour without the focused-grid and tracked-header states.
    COLORREF GetTextColor(CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                          INT nColType, INT nRowType, DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const override;
    HWND OnBeginEdit(CWnd* pWndParent, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                     LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                     const RECT& rcEditor, LONG nLastEditedColNo = -1, LONG nLastEditedRowNo = -1) override;
};
