// CExtColorPaletteWnd: the grid geometry, hit testing, painting, the click
// (a press and a release of one button on one cell), the tips, the swatches'
// editing through the colour dialog and its own vertical scroll bar.
#include "toolkit/controls/colour/colour_palette_wnd.h"

#include "toolkit/controls/colour/colour_class_names.h"
#include "toolkit/controls/colour/colour_dialog.h"
#include "toolkit/menu/local_resource_helper.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_drawing.h"

#include <algorithm>

// Creation through the runtime class uses the default constructor, which also registers the window
// class.
IMPLEMENT_DYNCREATE(CExtColorPaletteWnd, CExtScrollWnd)

CExtColorPaletteWnd::CExtColorPaletteWnd()
{
    // Registering this early lets a dialog template name the class: a palette object built before
    // the dialog's window is enough for the control to be created.
    RegisterPaletteWndClass();
}

CExtColorPaletteWnd::~CExtColorPaletteWnd() = default;

bool CExtColorPaletteWnd::RegisterPaletteWndClass()
{
    static bool s_bRegistered = false;
    // Only success is remembered; after a failure the next constructor or PreCreateWindow tries
    // again. A class already known under this name counts as success.
    if (s_bRegistered)
        return true;
    HINSTANCE hInst = AfxGetInstanceHandle();
    WNDCLASSA wc = {};
    if (::GetClassInfoA(hInst, ext_class_name::kWindowClassColorPalette, &wc))
    {
        s_bRegistered = true;
        return true;
    }
    // CS_DBLCLKS makes the second press of a quick pair arrive as a double-click message, which
    // WindowProc swallows.
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = hInst;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = ext_class_name::kWindowClassColorPalette;
    s_bRegistered = ::RegisterClassA(&wc) != 0;
    return s_bRegistered;
}

BOOL CExtColorPaletteWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!RegisterPaletteWndClass() || !CExtScrollWnd::PreCreateWindow(cs))
        return FALSE;
    // Set after the base call so that the base cannot leave its own class name in place.
    cs.lpszClass = ext_class_name::kWindowClassColorPalette;
    // Tells PreSubclassWindow to leave the scroll bar to WM_CREATE, which clears the flag.
    m_bCreating = true;
    return TRUE;
}

// With bReplace false the colours are appended. The argument must not be the palette's own array,
// since that array is emptied or grown while the argument is being read.
void CExtColorPaletteWnd::SetColorArray(const CArray<COLORREF, COLORREF>& arrColors, bool bReplace, bool bRelayout)
{
    if (bReplace)
        m_arrColors.RemoveAll();
    for (INT_PTR i = 0; i < arrColors.GetSize(); ++i)
        m_arrColors.Add(arrColors[i]);
    // Passes false so that the layout is refreshed once at most, by the call below.
    if ((m_dwPaletteStyle & CPS_UNIQUE_COLORS) != 0)
        RemoveDuplicateColors(false);
    if (bRelayout)
        OnPaletteChanged();
}

// Looks through the cells first, then the swatches, so a colour present in both yields its cell
// index. Swatch B counts only when the second colour is shown, and neither counts without the
// selection area.
int CExtColorPaletteWnd::FindColorIndex(COLORREF clr) const
{
    for (INT_PTR i = 0; i < m_arrColors.GetSize(); ++i)
        if (m_arrColors[i] == clr)
            return static_cast<int>(i);
    if ((m_dwPaletteStyle & CPS_SELECTION_AREA) != 0)
    {
        if (clr == m_clrA)
            return HIT_SWATCH_A;
        if ((m_dwPaletteStyle & CPS_SECOND_COLOR) != 0 && clr == m_clrB)
            return HIT_SWATCH_B;
    }
    return HIT_NOTHING;
}

void CExtColorPaletteWnd::RemoveDuplicateColors(bool bRelayout)
{
    bool bRemoved = false;
    // Keeps the first of equal colours. The inner loop runs from the end, so a removal shifts only
    // items already compared: R G R B G becomes R G B G and then R G B.
    for (INT_PTR i = 0; i < m_arrColors.GetSize(); ++i)
        for (INT_PTR j = m_arrColors.GetSize() - 1; j > i; --j)
            if (m_arrColors[j] == m_arrColors[i])
            {
                m_arrColors.RemoveAt(j);
                bRemoved = true;
            }
    if (bRelayout && bRemoved)
        OnPaletteChanged();
}

DWORD CExtColorPaletteWnd::ModifyPaletteStyle(DWORD dwRemove, DWORD dwAdd, bool bRelayout)
{
    const DWORD dwOld = m_dwPaletteStyle;
    // Bits are removed before others are added, so a bit named in both ends up set. Adding
    // CPS_UNIQUE_COLORS here does not touch colours already held; SetColorArray applies it.
    m_dwPaletteStyle = (m_dwPaletteStyle & ~dwRemove) | dwAdd;
    if (bRelayout)
        OnPaletteChanged();
    return dwOld;
}

COLORREF CExtColorPaletteWnd::SetSelectedColorA(COLORREF clr, bool bRedraw)
{
    const COLORREF clrOld = m_clrA;
    // The member is assigned inside OnSelectedColorChanged, not here. An unchanged colour causes
    // neither a call nor a repaint, and the former colour is returned either way.
    if (clr != clrOld)
        OnSelectedColorChanged(true, clrOld, clr, bRedraw);
    return clrOld;
}

COLORREF CExtColorPaletteWnd::SetSelectedColorB(COLORREF clr, bool bRedraw)
{
    const COLORREF clrOld = m_clrB;
    if (clr != clrOld)
        OnSelectedColorChanged(false, clrOld, clr, bRedraw);
    return clrOld;
}

int CExtColorPaletteWnd::GetMinColumns() const
{
    // The selection area is two columns wide, so the grid may never be narrower; GetCellRect
    // subtracts 2 from the column count.
    return (m_dwPaletteStyle & CPS_SELECTION_AREA) != 0 ? std::max(m_nMinColumns, 2) : m_nMinColumns;
}

int CExtColorPaletteWnd::GetMaxColumns() const
{
    return (m_dwPaletteStyle & CPS_SELECTION_AREA) != 0 ? std::max(m_nMaxColumns, 2) : m_nMaxColumns;
}

void CExtColorPaletteWnd::GetCellMetrics(SIZE& sizeCell, SIZE& sizeGap, SIZE& sizeMargin)
{
    sizeCell = SIZE{15, 15};
    sizeGap = SIZE{3, 3};
    sizeMargin = SIZE{3, 3};
}

int CExtColorPaletteWnd::GetColumnCount(int nMinColumns, int nMaxColumns)
{
    SIZE sizeCell, sizeGap, sizeMargin;
    GetCellMetrics(sizeCell, sizeGap, sizeMargin);
    RECT rcClient = {};
    if (m_hWnd != nullptr)
        GetClientRectNoBars(rcClient);
    // Without a window the rectangle stays empty, the usable width is negative and the minimum is
    // returned.
    const int nUsable = static_cast<int>((rcClient.right - rcClient.left) - 2 * sizeMargin.cx);
    if (nUsable <= sizeCell.cx + sizeGap.cx)
        return nMinColumns;
    // n cells need only n - 1 gaps, so one gap is added before dividing. A client width of 150
    // leaves 144, and (3 + 144) / 18 gives 8 columns, which take 141.
    const int nColumns = std::min(static_cast<int>((sizeGap.cx + nUsable) / (sizeCell.cx + sizeGap.cx)), nMaxColumns);
    // The minimum is applied last, so it wins over both the client width and the maximum.
    return nColumns < nMinColumns ? nMinColumns : nColumns;
}

CExtColorPaletteWnd::Layout CExtColorPaletteWnd::CalcLayout()
{
    Layout layout = {};
    GetCellMetrics(layout.sizeCell, layout.sizeGap, layout.sizeMargin);
    // The column count is used as a divisor throughout, hence the floor of 1.
    layout.nColumns = std::max(GetColumnCount(GetMinColumns(), GetMaxColumns()), 1);
    if ((m_dwPaletteStyle & CPS_CENTER_HORZ) != 0 && m_hWnd != nullptr)
    {
        RECT rcClient = {};
        GetClientRectNoBars(rcClient);
        // Eight columns take 8 * 18 + 6 - 3 = 147. In a client 200 wide the shift is 53 / 2 = 26;
        // a grid as wide as the client or wider is not shifted.
        const int nGridWidth =
            layout.nColumns * (layout.sizeCell.cx + layout.sizeGap.cx) + 2 * layout.sizeMargin.cx - layout.sizeGap.cx;
        const int nClientWidth = rcClient.right - rcClient.left;
        if (nGridWidth < nClientWidth)
            layout.nShiftX = (nClientWidth - nGridWidth) / 2;
    }
    return layout;
}

void CExtColorPaletteWnd::GetCellRect(int nIndex, RECT& rc, int nColumns, const SIZE& sizeCell, const SIZE& sizeGap,
                                      const SIZE& sizeMargin)
{
    int nPos = nIndex;
    // The area covers the first two places of rows 0 and 1, so cells on row 0 skip two places and
    // later ones four. With 8 columns, index 5 goes to place 7, and index 6 to place 10, which is
    // row 1, column 2. GetRowItemRange must stay the exact reverse of this.
    if ((m_dwPaletteStyle & CPS_SELECTION_AREA) != 0)
        nPos = nIndex < nColumns - 2 ? nIndex + 2 : nIndex + 4;
    // The result is in content coordinates, before scrolling; HitTest and the painting code rely
    // on that.
    rc.left = (nPos % nColumns) * (sizeCell.cx + sizeGap.cx) + sizeMargin.cx;
    rc.top = (nPos / nColumns) * (sizeCell.cy + sizeGap.cy) + sizeMargin.cy;
    rc.right = rc.left + sizeCell.cx;
    rc.bottom = rc.top + sizeCell.cy;
    if ((m_dwPaletteStyle & CPS_CENTER_HORZ) != 0)
    {
        const Layout layout = CalcLayout();
        ::OffsetRect(&rc, layout.nShiftX, 0);
    }
}

void CExtColorPaletteWnd::GetSelectionAreaRects(RECT& rcArea, RECT& rcSwatchA, RECT& rcSwatchB)
{
    const Layout layout = CalcLayout();
    // The area is two cells and the gap between them: 2 * 15 + 3 = 33, so it spans 3 to 36 before
    // any centring shift.
    const int nSide = 2 * layout.sizeCell.cx + layout.sizeGap.cx;
    rcArea.left = layout.sizeMargin.cx + layout.nShiftX;
    rcArea.top = layout.sizeMargin.cy;
    rcArea.right = rcArea.left + nSide;
    rcArea.bottom = rcArea.top + 2 * layout.sizeCell.cy + layout.sizeGap.cy;
    rcSwatchA.left = rcArea.left + (nSide - layout.sizeCell.cx) / 2;
    rcSwatchA.top = rcArea.top + (rcArea.bottom - rcArea.top - layout.sizeCell.cy) / 2;
    rcSwatchA.right = rcSwatchA.left + layout.sizeCell.cx;
    rcSwatchA.bottom = rcSwatchA.top + layout.sizeCell.cy;
    rcSwatchB = rcSwatchA;
    if ((m_dwPaletteStyle & CPS_SECOND_COLOR) != 0)
    {
        // Moves the swatches apart by a third of a cell, 5 each way: A spans 7 to 22 and B 17 to
        // 32. They still overlap, so HitTest asks for A first and PaintContent draws A last.
        const int dx = layout.sizeCell.cx / 3, dy = layout.sizeCell.cy / 3;
        ::OffsetRect(&rcSwatchA, -dx, -dy);
        ::OffsetRect(&rcSwatchB, dx, dy);
    }
}

int CExtColorPaletteWnd::GetContentHeight()
{
    const Layout layout = CalcLayout();
    // The selection area uses up four cell places. Forty colours with it make 44, which is 5 full
    // rows of 8 and a partial sixth.
    const int nCount = static_cast<int>(m_arrColors.GetSize()) + ((m_dwPaletteStyle & CPS_SELECTION_AREA) != 0 ? 4 : 0);
    int nRows = nCount / layout.nColumns;
    const bool bPartial = nCount % layout.nColumns != 0;
    if (bPartial)
        ++nRows;
    // For six rows, the last one partial, this gives 6 * 18 + 6 = 114, less the unused last gap of
    // 3: 111.
    int nHeight = nRows * (layout.sizeCell.cy + layout.sizeGap.cy) + 2 * layout.sizeMargin.cy;
    if (bPartial)
        nHeight -= layout.sizeGap.cy;
    return nHeight;
}

bool CExtColorPaletteWnd::GetVisibleRowRange(int& nFirst, int& nLast, bool& bSelectionAreaVisible)
{
    nFirst = nLast = -1;
    bSelectionAreaVisible = false;
    // A palette with no colours reports no visible rows, so its selection area is neither painted
    // nor hit.
    if (m_arrColors.GetSize() == 0 || m_hWnd == nullptr)
        return false;
    const Layout layout = CalcLayout();
    RECT rcClient = {};
    GetClientRectNoBars(rcClient);
    const int nClientHeight = static_cast<int>(rcClient.bottom - rcClient.top);
    if (rcClient.right <= rcClient.left || nClientHeight <= 2 * layout.sizeMargin.cy)
        return false;
    const int nCount = static_cast<int>(m_arrColors.GetSize()) + ((m_dwPaletteStyle & CPS_SELECTION_AREA) != 0 ? 4 : 0);
    const int nLastRow = (nCount + layout.nColumns - 1) / layout.nColumns - 1;
    const int h = static_cast<int>(layout.sizeCell.cy + layout.sizeGap.cy);
    const int s = GetScrollPositionsOf().y;
    // Rows are 18 high with the standard metrics, so a scroll position of 40 starts at row 2. A
    // client height of 100 then gives 94 / 18 + 1 + 2 = 8 as the last row, where the extra one
    // covers a row cut off at the bottom. Both ends are held to the last existing row.
    nFirst = std::min(s / h, nLastRow);
    nLast = std::min(static_cast<int>((nClientHeight - 2 * layout.sizeMargin.cy) / h + 1 + s / h), nLastRow);
    bSelectionAreaVisible = (m_dwPaletteStyle & CPS_SELECTION_AREA) != 0 && nFirst < 2;
    return true;
}

bool CExtColorPaletteWnd::GetRowItemRange(int nRow, int& nFirst, int& nLast)
{
    nFirst = nLast = -1;
    const int n = static_cast<int>(m_arrColors.GetSize());
    const int nColumns = CalcLayout().nColumns;
    if (nRow < 0)
        return false;
    // Reverses the placing in GetCellRect. With 8 columns, row 0 holds 0 to 5, row 1 holds 6 to 11
    // and row 2 holds 12 to 19.
    if ((m_dwPaletteStyle & CPS_SELECTION_AREA) != 0)
    {
        if (nRow == 0)
        {
            nFirst = 0;
            nLast = nColumns - 3;
        }
        else if (nRow == 1)
        {
            nFirst = nColumns - 2;
            nLast = 2 * nColumns - 5;
        }
        else
        {
            nFirst = nRow * nColumns - 4;
            nLast = nRow * nColumns + nColumns - 5;
        }
    }
    else
    {
        nFirst = nRow * nColumns;
        nLast = nFirst + nColumns - 1;
    }
    // Cuts the last row to the colours that exist. A row left with no items returns false and -1
    // for both ends.
    nLast = std::min(nLast, n - 1);
    if (nFirst >= n || nLast < nFirst)
    {
        nFirst = nLast = -1;
        return false;
    }
    return true;
}

int CExtColorPaletteWnd::HitTest(int x, int y, RECT* pRect, COLORREF* pClr)
{
    // The outputs are cleared first, so a miss leaves an empty rectangle and colour 0.
    if (pRect != nullptr)
        ::SetRectEmpty(pRect);
    if (pClr != nullptr)
        *pClr = 0;
    int nFirstRow = -1, nLastRow = -1;
    bool bAreaVisible = false;
    if (!GetVisibleRowRange(nFirstRow, nLastRow, bAreaVisible))
        return HIT_NOTHING;
    const CPoint ptScroll = GetScrollPositionsOf();
    // The point is moved into content coordinates, where the rectangles are computed; toClient
    // moves a found rectangle back for the caller.
    const POINT pt = {x + ptScroll.x, y + ptScroll.y};
    auto toClient = [&](RECT rc) {
        ::OffsetRect(&rc, -ptScroll.x, -ptScroll.y);
        return rc;
    };
    if (bAreaVisible)
    {
        RECT rcArea, rcA, rcB;
        GetSelectionAreaRects(rcArea, rcA, rcB);
        // A point in the area but on neither swatch falls through to the cell loop and finds
        // nothing there, as no cell lies under the area.
        if (::PtInRect(&rcArea, pt))
        {
            if (::PtInRect(&rcA, pt))
            {
                if (pRect != nullptr)
                    *pRect = toClient(rcA);
                if (pClr != nullptr)
                    *pClr = m_clrA;
                return HIT_SWATCH_A;
            }
            if ((m_dwPaletteStyle & CPS_SECOND_COLOR) != 0 && ::PtInRect(&rcB, pt))
            {
                if (pRect != nullptr)
                    *pRect = toClient(rcB);
                if (pClr != nullptr)
                    *pClr = m_clrB;
                return HIT_SWATCH_B;
            }
        }
    }
    const Layout layout = CalcLayout();
    for (int nRow = nFirstRow; nRow <= nLastRow; ++nRow)
    {
        int nFirst = -1, nLast = -1;
        // Skips the row without ending the search: with two columns the area fills rows 0 and 1,
        // and the first cells are in row 2.
        if (!GetRowItemRange(nRow, nFirst, nLast))
            continue;
        for (int i = nFirst; i <= nLast; ++i)
        {
            RECT rc;
            GetCellRect(i, rc, layout.nColumns, layout.sizeCell, layout.sizeGap, layout.sizeMargin);
            // Cells of one row share their top and bottom, so one vertical miss rules out the
            // whole row.
            if (pt.y < rc.top || pt.y >= rc.bottom)
                break;
            if (::PtInRect(&rc, pt))
            {
                if (pRect != nullptr)
                    *pRect = toClient(rc);
                if (pClr != nullptr)
                    *pClr = m_arrColors[i];
                return i;
            }
        }
    }
    return HIT_NOTHING;
}

CString CExtColorPaletteWnd::GetCellTipText(int nIndex, int, int, const RECT&, COLORREF clr)
{
    CString strText;
    // Cell 3 of 40 in orange reads "#FF8000 (3/40)". The index counts from zero, and swatches,
    // whose index is negative, get no count.
    strText.Format("#%02X%02X%02X", GetRValue(clr), GetGValue(clr), GetBValue(clr));
    if (nIndex >= 0 && m_arrColors.GetSize() > 0)
    {
        CString strCount;
        strCount.Format(" (%d/%d)", nIndex, static_cast<int>(m_arrColors.GetSize()));
        strText += strCount;
    }
    return strText;
}

bool CExtColorPaletteWnd::OnCellClick(int nIndex, DWORD dwPressFlags, bool bPressed, int, int, const RECT&,
                                      COLORREF clr)
{
    // Called on the press and again on the release over the same item. Returning false on the
    // press makes OnButtonDown drop the click; the work is done on the release.
    if (bPressed)
        return true;
    const bool bLeft = (dwPressFlags & MK_LBUTTON) != 0;
    const bool bRight = (dwPressFlags & MK_RBUTTON) != 0;
    if (nIndex >= 0)
    {
        // OnButtonDown keeps a single button bit in the flags, so left and right cannot both be
        // set. The middle button reaches this point but changes nothing.
        if (bLeft && clr != m_clrA)
            OnSelectedColorChanged(true, m_clrA, clr, true);
        else if (bRight && clr != m_clrB)
            OnSelectedColorChanged(false, m_clrB, clr, true);
        return true;
    }
    if (nIndex != HIT_SWATCH_A && nIndex != HIT_SWATCH_B)
        return true;
    int nEdit = 0; // 1: colour A, 2: colour B
    // With CPS_EDIT_CLICKED a left click edits the swatch under the mouse. Without it the button
    // alone decides, whichever swatch was hit: left edits A and right edits B, each only if its
    // style bit is set.
    if ((m_dwPaletteStyle & CPS_EDIT_CLICKED) != 0)
    {
        if (bLeft)
            nEdit = nIndex == HIT_SWATCH_A ? 1 : 2;
        else if (bRight && (m_dwPaletteStyle & CPS_EDIT_B_RIGHT) != 0)
            nEdit = 2;
    }
    else if (bLeft && (m_dwPaletteStyle & CPS_EDIT_A_LEFT) != 0)
        nEdit = 1;
    else if (bRight && (m_dwPaletteStyle & CPS_EDIT_B_RIGHT) != 0)
        nEdit = 2;
    if (nEdit != 0)
        EditSwatchColor(nEdit == 1);
    return true;
}

void CExtColorPaletteWnd::EditSwatchColor(bool bColorA)
{
    const COLORREF clrEdited = bColorA ? m_clrA : m_clrB;
    CExtLocalResourceHelper resources;
    CExtColorDlg dlg(clrEdited, clrEdited, this);
    // The names are fixed, so all palettes in the application share one remembered position and
    // colour model. They must be set before DoModal, which reads them during initialisation.
    dlg.m_strSection = "ColorDialog-for-ColorPaletteWnd";
    dlg.m_strEntryPosition = "Position";
    dlg.m_strEntryColorModel = "ColorModel";
    if (dlg.DoModal() != IDOK || dlg.m_clrNew == clrEdited)
        return;
    // Must come before the swatch is changed: FindColorIndex also looks at the swatches, so
    // afterwards it would find the new colour there and the cell would not be added.
    if ((m_dwPaletteStyle & CPS_ADD_CUSTOM) != 0 && FindColorIndex(dlg.m_clrNew) == HIT_NOTHING)
        m_arrColors.Add(dlg.m_clrNew);
    if (bColorA)
        SetSelectedColorA(dlg.m_clrNew, false);
    else
        SetSelectedColorB(dlg.m_clrNew, false);
    // The setters above are told not to redraw, because an added cell needs the whole window
    // repainted anyway.
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        Invalidate();
}

bool CExtColorPaletteWnd::OnSelectedColorChanged(bool bColorA, COLORREF clrOld, COLORREF clrNew, bool bRedraw)
{
    if (clrOld == clrNew)
        return true;
    (bColorA ? m_clrA : m_clrB) = clrNew;
    if (bRedraw && m_hWnd != nullptr && ::IsWindow(m_hWnd))
    {
        RECT rcArea, rcA, rcB;
        GetSelectionAreaRects(rcArea, rcA, rcB);
        RECT rc = bColorA ? rcA : rcB;
        // Swatch rectangles are in content coordinates, so the scroll position is taken off before
        // invalidating.
        const CPoint ptScroll = GetScrollPositionsOf();
        ::OffsetRect(&rc, -ptScroll.x, -ptScroll.y);
        InvalidateRect(&rc);
        UpdateWindow();
    }
    return true;
}

void CExtColorPaletteWnd::PaintColorCell(CDC& dc, int, const RECT& rc, COLORREF clr, COLORREF clrFrame)
{
    // The frame is drawn over the edge of the fill, so the cell stays inside its rectangle.
    dc.FillSolidRect(&rc, clr);
    dc.Draw3dRect(&rc, clrFrame, clrFrame);
}

int CExtColorPaletteWnd::GetTipMaxWidth(const CString&)
{
    return 250;
}

bool CExtColorPaletteWnd::CreateScrollBar()
{
    m_wndScrollBarV.m_nBarType = 3;
    // Created with an empty rectangle. A false result makes WM_CREATE refuse the window, or
    // PreSubclassWindow throw.
    if (!m_wndScrollBarV.Create(WS_CHILD | WS_VISIBLE | SBS_VERT | SBS_RIGHTALIGN, CRect(0, 0, 0, 0), this,
                                SCROLL_BAR_ID))
        return false;
    RECT rc;
    CalcClientRectNoBars(rc, true);
    return true;
}

void CExtColorPaletteWnd::FocusOnClick()
{
    if ((m_dwPaletteStyle & CPS_FOCUS_ON_CLICK) == 0 || m_hWnd == nullptr)
        return;
    // Focus already in this window or in one of its children is left where it is.
    const HWND hWndFocus = ::GetFocus();
    if (hWndFocus == m_hWnd || (hWndFocus != nullptr && ::IsChild(m_hWnd, hWndFocus)))
        return;
    SetFocus();
}

void CExtColorPaletteWnd::OnPaletteChanged()
{
    // Without a window there is nothing to refresh, so colours and styles can be set before
    // creation.
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    // The scroll range is updated before painting, since a changed colour count or style alters
    // the content height.
    UpdateScrollBars();
    Invalidate();
    UpdateWindow();
}

void CExtColorPaletteWnd::RemoveTip(bool bCancelMode)
{
    // The tooltip window is made only when the first tip is needed, so it may not exist yet.
    if (m_wndToolTip.GetSafeHwnd() == nullptr)
        return;
    m_wndToolTip.DelTool(this, TIP_TOOL_ID);
    if (bCancelMode)
        m_wndToolTip.SendMessage(WM_CANCELMODE);
    m_wndToolTip.Pop();
}

void CExtColorPaletteWnd::CancelTracking()
{
    // Cleared before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED at once,
    // which enters this method again. As -1 means no press, the swatches' hit codes must have
    // other values.
    m_nPressedIndex = -1;
    if (m_hWnd != nullptr && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    RemoveTip(false);
}

CSize CExtColorPaletteWnd::GetTotalSize()
{
    // The width is 0 because columns adapt to the client and nothing scrolls sideways.
    // CPS_NO_VSCROLL makes the height 0 too.
    return CSize(0, (m_dwPaletteStyle & CPS_NO_VSCROLL) != 0 ? 0 : GetContentHeight());
}

CSize CExtColorPaletteWnd::GetLineSize(int)
{
    SIZE sizeCell, sizeGap, sizeMargin;
    GetCellMetrics(sizeCell, sizeGap, sizeMargin);
    return CSize(sizeCell.cx + sizeGap.cx, sizeCell.cy + sizeGap.cy);
}

CSize CExtColorPaletteWnd::GetPageSize(int nDirection)
{
    const CSize sizeLine = GetLineSize(nDirection);
    RECT rcClient = {};
    if (m_hWnd != nullptr)
        GetClientRectNoBars(rcClient);
    auto page = [](int nClient, int nLine) {
        int nPage = nClient;
        // Pages taller than three lines are shortened by one, so a row stays in view. With lines
        // of 18, a client of 100 pages by 82, one of 40 by 40 and one of 10 by 18.
        if (nPage > 3 * nLine)
            nPage -= nLine;
        if (nPage < nLine)
            nPage = nLine;
        return nPage;
    };
    return CSize(page(rcClient.right - rcClient.left, sizeLine.cx), page(rcClient.bottom - rcClient.top, sizeLine.cy));
}

bool CExtColorPaletteWnd::HandleMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    // The wheel is swallowed while a button is held, so that the cells do not move away under the
    // press.
    if (m_nPressedIndex != -1)
        return true;
    CancelTracking();
    return CExtScrollWnd::HandleMouseWheel(nFlags, zDelta, pt);
}

void CExtColorPaletteWnd::PaintContent(CDC& dc)
{
    // The cells are drawn at content coordinates, so the device context must arrive with its
    // origin already moved by the scroll position.
    CRect rcClip;
    dc.GetClipBox(&rcClip);
    CExtPaintManager* pPM = GetPaintManager();
    bool bPainted = false;
    if (pPM != nullptr && pPM->IsDockerBackgroundInherited(this))
    {
        // Saved because excluding the children narrows the clipping, which must not last into the
        // cell painting. The origin is set to 0 so that the background stays still while the cells
        // scroll.
        const int nSaved = dc.SaveDC();
        ExcludeChildAreas(dc.GetSafeHdc(), m_hWnd);
        POINT ptOldOrg;
        ::SetViewportOrgEx(dc.GetSafeHdc(), 0, 0, &ptOldOrg);
        bPainted = pPM->PaintDockerBackground(true, &dc, this);
        ::SetViewportOrgEx(dc.GetSafeHdc(), ptOldOrg.x, ptOldOrg.y, nullptr);
        dc.RestoreDC(nSaved);
    }
    if (!bPainted)
        dc.FillSolidRect(&rcClip, pPM != nullptr ? pPM->GetColor(1000, this) : ::GetSysColor(COLOR_3DFACE));
    int nFirstRow = -1, nLastRow = -1;
    bool bAreaVisible = false;
    if (!GetVisibleRowRange(nFirstRow, nLastRow, bAreaVisible))
        return;
    const COLORREF clrFrame = pPM != nullptr ? pPM->GetColor(COLOR_3DSHADOW, this) : ::GetSysColor(COLOR_3DSHADOW);
    if (bAreaVisible)
    {
        RECT rcArea, rcA, rcB;
        GetSelectionAreaRects(rcArea, rcA, rcB);
        if (pPM != nullptr && pPM->m_brushLight.GetSafeHandle() != nullptr)
            dc.FillRect(&rcArea, &pPM->m_brushLight);
        dc.Draw3dRect(&rcArea, clrFrame, clrFrame);
        // B goes first so that A lies on top where they overlap, in agreement with HitTest.
        if ((m_dwPaletteStyle & CPS_SECOND_COLOR) != 0)
            PaintColorCell(dc, HIT_SWATCH_B, rcB, m_clrB, clrFrame);
        PaintColorCell(dc, HIT_SWATCH_A, rcA, m_clrA, clrFrame);
    }
    const Layout layout = CalcLayout();
    for (int nRow = nFirstRow; nRow <= nLastRow; ++nRow)
    {
        int nFirst = -1, nLast = -1;
        if (!GetRowItemRange(nRow, nFirst, nLast))
            continue;
        for (int i = nFirst; i <= nLast; ++i)
        {
            RECT rc;
            GetCellRect(i, rc, layout.nColumns, layout.sizeCell, layout.sizeGap, layout.sizeMargin);
            PaintColorCell(dc, i, rc, m_arrColors[i], clrFrame);
        }
    }
}

CScrollBar* CExtColorPaletteWnd::GetScrollBarCtrl(int nBar) const
{
    if (nBar != SB_VERT || m_hWnd == nullptr || m_wndScrollBarV.GetSafeHwnd() == nullptr)
        return nullptr;
    return const_cast<CExtScrollBar*>(&m_wndScrollBarV);
}

BOOL CExtColorPaletteWnd::PreTranslateMessage(MSG* pMsg)
{
    // The tooltip control sees mouse movement only if the messages are relayed to it before they
    // are dispatched.
    if ((m_dwPaletteStyle & CPS_TOOLTIPS) != 0 && m_wndToolTip.GetSafeHwnd() != nullptr)
        m_wndToolTip.RelayEvent(pMsg);
    return CExtScrollWnd::PreTranslateMessage(pMsg);
}

void CExtColorPaletteWnd::PreSubclassWindow()
{
    CExtScrollWnd::PreSubclassWindow();
    // The low 16 bits of the window style carry the palette's own flags. They are moved into
    // m_dwPaletteStyle and cleared from the window; the general bits such as WS_TABSTOP lie above
    // them and remain.
    if (m_bTakeStyle)
    {
        const DWORD dwStyle = GetStyle();
        m_dwPaletteStyle = dwStyle & 0xFFFF;
        ::SetWindowLong(m_hWnd, GWL_STYLE, static_cast<LONG>(dwStyle & ~0xFFFFU));
    }
    // A window that can be reached by Tab also takes the focus on a click.
    if ((m_dwPaletteStyle & CPS_FOCUS_ON_CLICK) == 0 && (GetStyle() & WS_TABSTOP) != 0)
        m_dwPaletteStyle |= CPS_FOCUS_ON_CLICK;
    EnableToolTips(TRUE);
    // A window being created makes its bar at WM_CREATE, where a failure
    // refuses the creation (no exception leaves the creation hook); a window
    // subclassed later gets the framework's memory exception.
    if (!m_bCreating && !m_bNoScrollBarCreation && !CreateScrollBar())
        AfxThrowMemoryException();
}

void CExtColorPaletteWnd::OnButtonDown(UINT nButtonFlag, WPARAM wParam, LPARAM lParam)
{
    FocusOnClick();
    // Drops any press still in progress, so a second button pressed during the first replaces it.
    CancelTracking();
    const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
    RECT rc;
    COLORREF clr;
    const int nHit = HitTest(x, y, &rc, &clr);
    if (nHit == HIT_NOTHING)
        return;
    m_nPressedIndex = nHit;
    // Keeps Shift and Control from the message and adds only the button just pressed; other
    // buttons held down are left out.
    m_dwPressFlags = (static_cast<DWORD>(wParam) & (MK_SHIFT | MK_CONTROL)) | nButtonFlag;
    // The capture brings the release here even when the mouse has left the window, so that
    // OnButtonUp can end the press.
    if (OnCellClick(nHit, m_dwPressFlags, true, x, y, rc, clr))
        CWnd::SetCapture();
    else
        m_nPressedIndex = -1;
}

void CExtColorPaletteWnd::OnButtonUp(UINT nButtonFlag, LPARAM lParam)
{
    // While captured, the mouse may be left of or above the window. The cast to short keeps such
    // coordinates negative: 65531 becomes -5.
    const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
    RECT rc;
    COLORREF clr;
    // Copied first, because CancelTracking resets the index before the click is handled.
    const int nPressed = m_nPressedIndex;
    const DWORD dwFlags = m_dwPressFlags;
    // Releasing a button other than the pressed one cancels the whole click.
    if (nPressed == -1 || (dwFlags & nButtonFlag) == 0)
    {
        CancelTracking();
        return;
    }
    const int nHit = HitTest(x, y, &rc, &clr);
    // Capture and tip must be gone before the click is carried out, as it may open the modal
    // colour dialog.
    CancelTracking();
    if (nHit == nPressed)
        OnCellClick(nHit, dwFlags, false, x, y, rc, clr);
}

void CExtColorPaletteWnd::OnMouseMoveTip(WPARAM wParam, LPARAM lParam)
{
    if ((wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) != 0 || (m_dwPaletteStyle & CPS_TOOLTIPS) == 0)
        return;
    if (m_wndToolTip.GetSafeHwnd() == nullptr)
    {
        if (!m_wndToolTip.Create(this))
            return;
        m_wndToolTip.Activate(TRUE);
    }
    const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
    RECT rc;
    COLORREF clr;
    const int nHit = HitTest(x, y, &rc, &clr);
    CString strText;
    if (nHit != HIT_NOTHING)
        strText = GetCellTipText(nHit, x, y, rc, clr);
    if (strText.IsEmpty())
    {
        RemoveTip(false);
        return;
    }
    // The tool is made anew on each move with the cell's rectangle, so the tip is bound to that
    // cell alone. The limit of -1 allows a single line of any width.
    m_wndToolTip.SetMaxTipWidth(-1);
    m_wndToolTip.DelTool(this, TIP_TOOL_ID);
    if (!m_wndToolTip.AddTool(this, strText, &rc, TIP_TOOL_ID))
    {
        RemoveTip(false);
        return;
    }
    // A tooltip breaks lines only when a maximum width is set, so text holding a carriage return
    // gets one.
    if (strText.Find('\r') >= 0)
        m_wndToolTip.SetMaxTipWidth(GetTipMaxWidth(strText));
}

LRESULT CExtColorPaletteWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
    {
        // The bar is made at subclassing; a window whose bar could not be
        // made refuses its creation (no exception leaves the hook).
        m_bCreating = false;
        const LRESULT lResult = CExtScrollWnd::WindowProc(message, wParam, lParam);
        if (lResult == -1)
            return -1;
        if (!m_bNoScrollBarCreation && m_wndScrollBarV.GetSafeHwnd() == nullptr && !CreateScrollBar())
            return -1;
        return lResult;
    }
    case WM_LBUTTONDOWN:
        OnButtonDown(MK_LBUTTON, wParam, lParam);
        return 0;
    case WM_RBUTTONDOWN:
        OnButtonDown(MK_RBUTTON, wParam, lParam);
        return 0;
    case WM_MBUTTONDOWN:
        OnButtonDown(MK_MBUTTON, wParam, lParam);
        return 0;
    case WM_LBUTTONUP:
        OnButtonUp(MK_LBUTTON, lParam);
        return 0;
    case WM_RBUTTONUP:
        OnButtonUp(MK_RBUTTON, lParam);
        return 0;
    case WM_MBUTTONUP:
        OnButtonUp(MK_MBUTTON, lParam);
        return 0;
    // Swallowed, so a quick double click counts as one click: no press is recorded for the second,
    // and its release finds nothing to complete.
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMoveTip(wParam, lParam);
        return CExtScrollWnd::WindowProc(message, wParam, lParam);
    case WM_NOTIFY:
    {
        const auto* pHdr = reinterpret_cast<const NMHDR*>(lParam);
        // Raises the tip above other windows as it appears, without moving, sizing or activating
        // it.
        if (pHdr != nullptr && pHdr->code == TTN_SHOW && m_wndToolTip.GetSafeHwnd() != nullptr &&
            pHdr->hwndFrom == m_wndToolTip.GetSafeHwnd())
            ::SetWindowPos(pHdr->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return CExtScrollWnd::WindowProc(message, wParam, lParam);
    }
    case WM_DESTROY:
        // Should the object be attached to another window later, the palette flags are read from
        // that window's style.
        m_bTakeStyle = true;
        return CExtScrollWnd::WindowProc(message, wParam, lParam);
    case WM_SIZE:
    {
        const LRESULT lResult = CExtScrollWnd::WindowProc(message, wParam, lParam);
        // A new size can change the column count and move the cells, so a press begun on the old
        // layout is dropped.
        CancelTracking();
        if (IsWindowVisible())
            RemoveTip(false);
        return lResult;
    }
    case WM_WINDOWPOSCHANGED:
    {
        const LRESULT lResult = CExtScrollWnd::WindowProc(message, wParam, lParam);
        CancelTracking();
        if (IsWindowVisible())
            RemoveTip(true);
        return lResult;
    }
    case WM_CANCELMODE:
    {
        const LRESULT lResult = CExtScrollWnd::WindowProc(message, wParam, lParam);
        CancelTracking();
        return lResult;
    }
    case WM_CAPTURECHANGED:
    {
        const LRESULT lResult = CExtScrollWnd::WindowProc(message, wParam, lParam);
        // lParam is the window gaining the capture. When that is another window, or none, the
        // release can no longer be relied on and the press is dropped.
        if (reinterpret_cast<HWND>(lParam) != m_hWnd)
            CancelTracking();
        return lResult;
    }
    default:
        return CExtScrollWnd::WindowProc(message, wParam, lParam);
    }
}
