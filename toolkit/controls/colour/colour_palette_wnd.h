// CExtColorPaletteWnd: a vertically scrolling grid of colour cells with two
// selected colours, A (left click) and B (right click). An optional
// selection area in the grid's top-left corner shows A and B as two
// overlapping swatches; clicking a swatch opens the colour dialog for a
// custom colour, which may be appended to the palette. Cells show tips with
// the colour's hexadecimal value. Window class "Talvex-ColorPaletteWindow";
// its own themed vertical scroll bar (id 1).
#pragma once

#include "framework/framework.h"

#include "toolkit/controls/scroll_bar.h"
#include "toolkit/controls/scroll_wnd.h"

// Palette style bits (the low word of the window style at subclassing).
#define CPS_SELECTION_AREA 0x0001
#define CPS_SECOND_COLOR 0x0002
#define CPS_UNIQUE_COLORS 0x0004
#define CPS_NO_VSCROLL 0x0008
#define CPS_TOOLTIPS 0x0010
#define CPS_FOCUS_ON_CLICK 0x0020
#define CPS_CENTER_HORZ 0x0040
#define CPS_EDIT_A_LEFT 0x0080
#define CPS_EDIT_B_RIGHT 0x0100
#define CPS_EDIT_CLICKED 0x0200
#define CPS_ADD_CUSTOM 0x0400
#define CPS_DEFAULT_STYLE 0x0057

class CExtColorPaletteWnd : public CExtScrollWnd
{
    DECLARE_DYNCREATE(CExtColorPaletteWnd)
public:
    enum : int
    {
        // Hit-test answers besides a cell index.
        HIT_NOTHING = -1,
        HIT_SWATCH_A = -2,
        HIT_SWATCH_B = -3,
    };
    enum : UINT
    {
        // The id of the tip tool and of the scroll bar.
        TIP_TOOL_ID = 1,
        SCROLL_BAR_ID = 1,
    };

    CExtColorPaletteWnd();
    ~CExtColorPaletteWnd() override;

    // Registers the window class once per process; false when it cannot.
    static bool RegisterPaletteWndClass();

    void SetColorArray(const CArray<COLORREF, COLORREF>& arrColors, bool bReplace = true, bool bRelayout = true);
    CArray<COLORREF, COLORREF>& GetColorArray() { return m_arrColors; }
    // The first cell of that colour; -2 / -3 for colour A / B of the
    // selection area when no cell has it; else -1.
    int FindColorIndex(COLORREF clr) const;
    void RemoveDuplicateColors(bool bRelayout = true);
    DWORD ModifyPaletteStyle(DWORD dwRemove, DWORD dwAdd, bool bRelayout = true);
    DWORD GetPaletteStyle() const { return m_dwPaletteStyle; }
    COLORREF SetSelectedColorA(COLORREF clr, bool bRedraw = true);
    COLORREF SetSelectedColorB(COLORREF clr, bool bRedraw = true);
    COLORREF GetSelectedColorA() const { return m_clrA; }
    COLORREF GetSelectedColorB() const { return m_clrB; }
    int GetMinColumns() const;
    int GetMaxColumns() const;
    // A client point: a cell index, HIT_SWATCH_A / HIT_SWATCH_B, or
    // HIT_NOTHING; the rectangle (client coordinates) and the colour hit.
    int HitTest(int x, int y, RECT* pRect = nullptr, COLORREF* pClr = nullptr);

    virtual void GetCellMetrics(SIZE& sizeCell, SIZE& sizeGap, SIZE& sizeMargin);
    // In content coordinates.
    virtual void GetCellRect(int nIndex, RECT& rc, int nColumns, const SIZE& sizeCell, const SIZE& sizeGap,
                             const SIZE& sizeMargin);
    virtual void GetSelectionAreaRects(RECT& rcArea, RECT& rcSwatchA, RECT& rcSwatchB);
    virtual int GetColumnCount(int nMinColumns, int nMaxColumns);
    virtual int GetContentHeight();
    virtual bool GetVisibleRowRange(int& nFirst, int& nLast, bool& bSelectionAreaVisible);
    virtual bool GetRowItemRange(int nRow, int& nFirst, int& nLast);
    virtual CString GetCellTipText(int nIndex, int x, int y, const RECT& rc, COLORREF clr);
    virtual bool OnCellClick(int nIndex, DWORD dwPressFlags, bool bPressed, int x, int y, const RECT& rc, COLORREF clr);
    virtual bool OnSelectedColorChanged(bool bColorA, COLORREF clrOld, COLORREF clrNew, bool bRedraw);
    virtual void PaintColorCell(CDC& dc, int nIndex, const RECT& rc, COLORREF clr, COLORREF clrFrame);
    virtual int GetTipMaxWidth(const CString& strText);
    virtual bool CreateScrollBar();
    virtual void FocusOnClick();
    virtual void OnPaletteChanged();
    virtual void CancelTracking();

    CSize GetTotalSize() override;
    CSize GetPageSize(int nDirection) override;
    CSize GetLineSize(int nDirection) override;
    bool HandleMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    void PaintContent(CDC& dc) override;
    CScrollBar* GetScrollBarCtrl(int nBar) const override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    int GetPressedIndex() const { return m_nPressedIndex; }
    CExtScrollBar& GetVertScrollBar() { return m_wndScrollBarV; }
    CToolTipCtrl& GetToolTip() { return m_wndToolTip; }

    DWORD m_dwPaletteStyle = CPS_DEFAULT_STYLE;
    int m_nMinColumns = 1;
    int m_nMaxColumns = 32767;

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void OnButtonDown(UINT nButtonFlag, WPARAM wParam, LPARAM lParam);
    void OnButtonUp(UINT nButtonFlag, LPARAM lParam);
    void OnMouseMoveTip(WPARAM wParam, LPARAM lParam);
    void RemoveTip(bool bCancelMode);
    // The selected colour of a swatch edited in the colour dialog.
    void EditSwatchColor(bool bColorA);
    // Column count, cell metrics and the horizontal centring shift.
    struct Layout
    {
        SIZE sizeCell, sizeGap, sizeMargin;
        int nColumns;
        int nShiftX;
    };
    Layout CalcLayout();

    int m_nPressedIndex = -1;
    DWORD m_dwPressFlags = 0;
    COLORREF m_clrA = RGB(0, 0, 0);
    COLORREF m_clrB = RGB(255, 255, 255);
    CArray<COLORREF, COLORREF> m_arrColors;
    CToolTipCtrl m_wndToolTip;
    bool m_bTakeStyle = true;
    CExtScrollBar m_wndScrollBarV;
    bool m_bNoScrollBarCreation = false;
    // From PreCreateWindow to WM_CREATE.
    bool m_bCreating = false;
};
