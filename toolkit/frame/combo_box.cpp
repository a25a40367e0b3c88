/*
 * Wraps the native combo box, which stays the owner of items and selection, with records, hooks
 * and themed painting. The base class's WindowProc lets the control handle list messages first and
 * then mirrors the outcome in m_arrItems, matched by index; those records supply the cells and the
 * enabled state for drawing, measuring and keys. Notifications that come back through
 * OnChildNotify drive the undoing of refused or cancelled selections, the filter list and
 * auto-completion. The derived class paints the control offscreen and lays the themed frame over
 * it, while a timer watches pointer and focus.
 */
#include "toolkit/frame/combo_box.h"

#include <algorithm>

#include "toolkit/frame/control_font.h"
#include "toolkit/frame/frame_popup_services.h"
#include "toolkit/frame/memory_dc.h"
#include "toolkit/frame/ncsb.h"
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"

IMPLEMENT_DYNAMIC(CExtComboBoxBase, CComboBox)
IMPLEMENT_DYNAMIC(CExtComboBox, CExtComboBoxBase)

namespace {

COLORREF ThemeColor(int nIndex, CObject* pHelper)
{
    return g_PaintManager->GetColor(nIndex, pHelper);
}

// A text with a tab that is not its last character draws with expanded tabs.
UINT TabFlag(const CString& sText)
{
    // "Name\tValue" has its tab at 4, below the last index 9, and expands; "Name\t" has it at 4,
    // which is the last index, and gives 0.
    const int nTab = sText.Find('\t');
    return nTab >= 0 && nTab < sText.GetLength() - 1 ? DT_EXPANDTABS : 0;
}

} // namespace

// ---- item records ------------------------------------------------------------

CExtComboBoxBase::LB_ITEM::~LB_ITEM()
{
    RemoveAllCells();
}

INT_PTR CExtComboBoxBase::LB_ITEM::AddCell(LPCTSTR sText)
{
    // The record owns its cells: RemoveAllCells, also run by the destructor, deletes them.
    return m_arrCells.Add(new CELL(sText));
}

void CExtComboBoxBase::LB_ITEM::RemoveAllCells()
{
    for (INT_PTR i = 0; i < m_arrCells.GetSize(); ++i)
        delete m_arrCells[i];
    m_arrCells.RemoveAll();
}

// ---- CExtComboBoxBase --------------------------------------------------------

CExtComboBoxBase::CExtComboBoxBase() : CExtHookSpy(0), CExtAnimationSingleton(true, 0, 5, 40)
{
    m_mapColumnWidth.InitHashTable(10);
}

CExtComboBoxBase::~CExtComboBoxBase()
{
    // Repeats the cleanup of WM_DESTROY and PostNcDestroy, for an object whose window never
    // existed or that went another way. Each step tolerates having been done before.
    UnhookSpy();
    RemoveAllItems();
    if (m_pPopupListBox != nullptr)
    {
        // A list window that still lives deletes its object when destroyed.
        m_pPopupListBox->LinkToCombo(nullptr, nullptr);
        if (m_pPopupListBox->GetSafeHwnd() == nullptr)
            delete m_pPopupListBox;
        m_pPopupListBox = nullptr;
    }
    m_hWndPopupListBox = nullptr;
    if (m_pFilterPopupList != nullptr)
    {
        // Unlinked before it is destroyed, so that the messages of its destruction do not lead
        // back to a combo being torn down.
        m_pFilterPopupList->LinkToCombo(nullptr, nullptr);
        if (m_pFilterPopupList->GetSafeHwnd() != nullptr)
            m_pFilterPopupList->DestroyWindow(); // deletes the object
        else
            delete m_pFilterPopupList;
        m_pFilterPopupList = nullptr;
    }
}

bool CExtComboBoxBase::IsAnyMenuTracking()
{
    return CExtServices::Get<CExtFramePopupServices>().IsAnyMenuTracking();
}

CExtComboBoxBase::LB_ITEM* CExtComboBoxBase::LbItemGet(int nIndex) const
{
    // A null answer is normal, not an error: it means that the item has no record, and callers
    // fall back to the plain text or to "enabled".
    return nIndex >= 0 && nIndex < m_arrItems.GetSize() ? m_arrItems[nIndex] : nullptr;
}

int CExtComboBoxBase::LbItemGetIndexOf(const LB_ITEM* pItem) const
{
    if (pItem == nullptr)
        return -1;
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i)
        if (m_arrItems[i] == pItem)
            return static_cast<int>(i);
    return -1;
}

bool CExtComboBoxBase::LbItemIsEnabled(int nIndex) const
{
    if (m_hWnd == nullptr || nIndex < 0 || nIndex >= GetCount())
        return false;
    // The range test uses the control's count, not the record count, so an item the control has
    // but m_arrItems lacks still counts as enabled.
    const LB_ITEM* pItem = LbItemGet(nIndex);
    return pItem == nullptr || pItem->IsEnabled();
}

void CExtComboBoxBase::LbItemEnable(int nIndex, bool bEnable)
{
    // An item without a record cannot be disabled: the call then does nothing.
    if (LB_ITEM* pItem = LbItemGet(nIndex))
    {
        pItem->Enable(bEnable);
        if (m_hWnd != nullptr)
            Invalidate();
    }
}

int CExtComboBoxBase::FindEnabledItem(int nFrom, int nTo, int nStep) const
{
    // A zero step would never leave the loop. The end index is included and the sign of the step
    // picks the direction; indexes outside the list are skipped as not enabled. With item 2 of
    // 0..3 disabled, (2, 3, 1) gives 3 and (4, 3, 1) gives -1.
    if (nStep == 0)
        return -1;
    for (int i = nFrom; nStep > 0 ? i <= nTo : i >= nTo; i += nStep)
        if (LbItemIsEnabled(i))
            return i;
    return -1;
}

void CExtComboBoxBase::SetBkColor(COLORREF clr)
{
    m_clrBack = clr;
    if (m_hWnd != nullptr)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void CExtComboBoxBase::SetTextColor(COLORREF clr)
{
    m_clrText = clr;
    if (m_hWnd != nullptr)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void CExtComboBoxBase::SetColumnWidth(int nColumn, int nWidth)
{
    m_mapColumnWidth.SetAt(nColumn, nWidth);
    if (m_hWnd != nullptr)
        Invalidate();
}

int CExtComboBoxBase::GetColumnWidth(int nColumn) const
{
    // An unset or negative width gives 25 and 0 hides the column; any other width is at least 25,
    // so 10 becomes 25 and 40 stays 40.
    int nWidth = -1;
    if (!m_mapColumnWidth.Lookup(nColumn, nWidth) || nWidth < 0)
        return 25;
    if (nWidth == 0)
        return 0;
    return nWidth < 25 ? 25 : nWidth;
}

HFONT CExtComboBoxBase::GetComboFont() const
{
    return GetWindowFontOrDefault(m_hWnd);
}

bool CExtComboBoxBase::IsPaintingItems() const
{
    return m_hWnd != nullptr && (GetStyle() & (CBS_HASSTRINGS | 0x40)) != 0;
}

void CExtComboBoxBase::NotifyParent(UINT nCode)
{
    HWND hWndParent = ::GetParent(m_hWnd);
    if (hWndParent != nullptr)
        ::SendMessage(hWndParent, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(m_hWnd), nCode),
                      reinterpret_cast<LPARAM>(m_hWnd));
}

void CExtComboBoxBase::RemoveAllItems()
{
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i)
        delete m_arrItems[i];
    m_arrItems.RemoveAll();
}

void CExtComboBoxBase::InsertItemRecord(int nIndex, LPCTSTR sText)
{
    auto* pItem = new LB_ITEM;
    pItem->AddCell(sText);
    // An index outside 0..count is turned into an append, so the array is not padded with null
    // records.
    const INT_PTR nCount = m_arrItems.GetSize();
    m_arrItems.InsertAt(nIndex < 0 || nIndex > nCount ? nCount : nIndex, pItem);
}

// ---- attaching -----------------------------------------------------------------

void CExtComboBoxBase::SubclassEditChild()
{
    // Safe to call repeatedly: once the edit is hooked it returns at once, and while no edit child
    // exists the loop simply finds nothing and a later call tries again.
    if (m_wndEditHook.GetSafeHwnd() != nullptr)
        return;
    for (HWND hWnd = ::GetWindow(m_hWnd, GW_CHILD); hWnd != nullptr; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT))
    {
        char sClass[32] = {};
        ::GetClassNameA(hWnd, sClass, sizeof sClass);
        if (lstrcmpiA(sClass, "edit") != 0)
            continue;
        // The context menu option is set from the combo's own flag before the edit starts sending
        // its messages through the hook.
        m_wndEditHook.ModifyOptions(CExtEditBase::OPT_CONTEXT_MENU,
                                    (m_nComboFlags & CBF_EDIT_CONTEXT_MENU) != 0 ? CExtEditBase::OPT_CONTEXT_MENU : 0);
        m_wndEditHook.SubclassWindow(hWnd);
        break;
    }
}

CExtComboEditCtrlHook* CExtComboBoxBase::GetEditHook()
{
    // A CBS_DROPDOWNLIST combo has no edit child, so callers must expect null. For the other types
    // the hook is made on demand here.
    if (m_hWnd == nullptr || (GetStyle() & 0x3) == CBS_DROPDOWNLIST)
        return nullptr;
    SubclassEditChild();
    return m_wndEditHook.GetSafeHwnd() != nullptr ? &m_wndEditHook : nullptr;
}

bool CExtComboBoxBase::InitCombo()
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return false;
    // A combo created by the toolkit is attached before its edit exists: the
    // edit is hooked on the call after its creation.
    SubclassEditChild();
    // Both PreSubclassWindow and WM_CREATE come through here. The edit is tried each time, but the
    // flag keeps the spy hook from being installed twice.
    if ((m_nComboFlags & CBF_INITIALIZED) != 0)
        return true;
    // The window-procedure events are asked for only while the filter list
    // shows (ShowFilterPopup): that hook runs for every message the thread's
    // windows receive.
    HookSpy(HSF_KEYBOARD | HSF_SECOND_CHANCE);
    m_nComboFlags |= CBF_INITIALIZED;
    return true;
}

void CExtComboBoxBase::PreSubclassWindow()
{
    CComboBox::PreSubclassWindow();
    if (!InitCombo())
        AfxThrowResourceException();
    // The list of a CBS_SIMPLE combo is a child that is in view from the start, so it can be
    // looked up here. A drop-down list is not a child of the combo and is hooked later, at its
    // first WM_CTLCOLORLISTBOX.
    if ((GetStyle() & 0x3) == CBS_SIMPLE)
    {
        for (HWND hWnd = ::GetWindow(m_hWnd, GW_CHILD); hWnd != nullptr; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT))
        {
            char sClass[32] = {};
            ::GetClassNameA(hWnd, sClass, sizeof sClass);
            if (lstrcmpiA(sClass, "combolbox") == 0)
            {
                HookPopupListBox(hWnd);
                break;
            }
        }
    }
    // Keeps the combo's painting off its edit and list children.
    ModifyStyle(0, WS_CLIPCHILDREN);
    // The search avoids registering the combo twice with itself as animation client. The state is
    // emptied before the element gets its first rectangle.
    if (FindClient(this) < 0)
        RegisterClient(this);
    EmptyAnimationState();
    CRect rcClient;
    GetClientRect(&rcClient);
    SetElementRect(rcClient);
}

void CExtComboBoxBase::PostNcDestroy()
{
    // A list object without a window is deleted here. One whose window still lives is merely
    // unlinked, as it deletes itself when that window goes; the pointer is cleared in both cases
    // so that the destructor does not touch it again.
    if (m_pPopupListBox != nullptr)
    {
        if (m_hWndPopupListBox != nullptr && CWnd::FromHandlePermanent(m_hWndPopupListBox) == m_pPopupListBox)
            m_pPopupListBox->LinkToCombo(nullptr, nullptr);
        if (m_pPopupListBox->GetSafeHwnd() == nullptr)
            delete m_pPopupListBox;
        else
            m_pPopupListBox->LinkToCombo(nullptr, nullptr);
        m_pPopupListBox = nullptr;
    }
    m_hWndPopupListBox = nullptr;
    CComboBox::PostNcDestroy();
}

CExtComboBoxPopupListBox* CExtComboBoxBase::CreatePopupListBox()
{
    auto* pList = new CExtNCSB<CExtComboBoxPopupListBox>(false, false);
    // The list of a simple combo sits inside the combo, which paints the surrounding frame itself,
    // so it gets no margins of its own.
    if ((GetStyle() & 0x3) == CBS_SIMPLE)
        pList->m_rcNcMargins = RECT{0, 0, 0, 0};
    return pList;
}

CExtComboBoxPopupListBox* CExtComboBoxBase::HookPopupListBox(HWND hWndList)
{
    // One list per combo: once hooked, the same handle or null returns the existing object, while
    // a different handle returns null.
    if (m_pPopupListBox != nullptr)
        return m_hWndPopupListBox == hWndList || hWndList == nullptr ? m_pPopupListBox : nullptr;
    // A window that already has a permanent object must not be subclassed a second time.
    if (hWndList == nullptr || !::IsWindow(hWndList) || CWnd::FromHandlePermanent(hWndList) != nullptr)
        return nullptr;
    CExtComboBoxPopupListBox* pList = nullptr;
    try
    {
        pList = CreatePopupListBox();
        if (pList == nullptr)
            return nullptr;
        // Linked before subclassing, so the list already knows its combo when the first message
        // reaches it.
        pList->LinkToCombo(this, m_hWnd);
        if (!pList->SubclassWindow(hWndList))
        {
            delete pList;
            return nullptr;
        }
    }
    catch (...)
    {
        // Hooking the list is an extra: the list keeps its plain behaviour.
        if (pList != nullptr && pList->GetSafeHwnd() == nullptr)
            delete pList;
        return nullptr;
    }
    // Stored only after subclassing succeeded, so every failure above leaves the combo without a
    // list and the next request can try again. SWP_FRAMECHANGED then makes the list recompute its
    // non-client area under its new procedure.
    m_pPopupListBox = pList;
    m_hWndPopupListBox = hWndList;
    ::SetWindowPos(hWndList, nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_NOOWNERZORDER | SWP_NOACTIVATE);
    return pList;
}

// ---- tips ----------------------------------------------------------------------

CWnd* CExtComboBoxBase::GetPopupTipWnd()
{
    // Style 0 selects the ordinary tooltip control. With another style the service may still
    // return null, and the callers then use the tooltip control as well.
    if (m_nTipStyle == 0)
        return nullptr;
    return CExtServices::Get<CExtFramePopupServices>().GetSharedTipWnd();
}

void CExtComboBoxBase::ShowPopupTip(CWnd* pTipWnd, const RECT& rcScreen)
{
    if (pTipWnd == nullptr)
        return;
    CExtServices::Get<CExtFramePopupServices>().ShowSharedTip(pTipWnd, this, m_sTipText, m_nTipStyle, rcScreen);
}

void CExtComboBoxBase::EnsureToolTip()
{
    if (m_wndToolTip.GetSafeHwnd() == nullptr && m_hWnd != nullptr)
        m_wndToolTip.Create(this);
}

void CExtComboBoxBase::SetTooltipText(LPCTSTR sText, bool bActivate)
{
    // Null or empty text is ignored, so the earlier tip stays; a tip is silenced through
    // ActivateTooltip(false).
    if (sText == nullptr || *sText == '\0')
        return;
    m_sTipText = sText;
    // With a shared tip window, text and flag are only stored; WM_MOUSEMOVE shows the tip later.
    if (GetPopupTipWnd() != nullptr)
    {
        m_bTipActive = bActivate;
        return;
    }
    m_bTipActive = bActivate;
    EnsureToolTip();
    if (m_wndToolTip.GetSafeHwnd() == nullptr)
        return;
    // The tool is added once, under id 1, and later calls replace its text under the same id.
    if (m_wndToolTip.GetToolCount() == 0)
    {
        CRect rc;
        GetClientRect(&rc);
        m_wndToolTip.AddTool(this, m_sTipText, &rc, 1);
    }
    m_wndToolTip.UpdateTipText(m_sTipText, this, 1);
    // A tooltip control breaks lines only when it has a maximum width, so a text with '\r' gets
    // one and -1 keeps the others on one line.
    m_wndToolTip.SetMaxTipWidth(m_sTipText.Find('\r') >= 0 ? GetMultiLineTipWidth() : -1);
    m_wndToolTip.Activate(bActivate ? TRUE : FALSE);
}

void CExtComboBoxBase::ActivateTooltip(bool bActivate)
{
    m_bTipActive = bActivate;
    if (GetPopupTipWnd() == nullptr && m_wndToolTip.GetSafeHwnd() != nullptr && m_wndToolTip.GetToolCount() > 0)
        m_wndToolTip.Activate(bActivate ? TRUE : FALSE);
}

INT_PTR CExtComboBoxBase::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
    return CComboBox::OnToolHitTest(point, pTI);
}

// ---- painting of items ---------------------------------------------------------

void CExtComboBoxBase::PaintCombo(bool, bool, CDC*) {}

bool CExtComboBoxBase::OnPopupListBoxMessage(UINT, WPARAM, LPARAM, LRESULT&)
{
    return false;
}

void CExtComboBoxBase::OnPopupListBoxMessageDone(UINT, WPARAM, LPARAM) {}

CSize CExtComboBoxBase::MeasureItemCells(int nIndex, const LB_ITEM* pItem)
{
    // Widths of all cell texts add up and the tallest one sets the height; column widths play no
    // part. With one text of 40 x 13, cell margin width 4 and item margins 2 x 1, the result is 40
    // + 4 + 2 * 2 = 48 by max(13, 16) + 2 * 1 = 18.
    CSize size(0, 0);
    HFONT hFont = GetComboFont();
    if (hFont == nullptr)
        hFont = static_cast<HFONT>(g_PaintManager->m_FontNormal.GetSafeHandle());
    HDC hDC = ::GetDC(m_hWnd);
    if (hDC == nullptr)
        return CSize(16, 16);
    HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(hDC, hFont) : nullptr;
    const CSize szCellMargins = GetCellMargins();
    auto measure = [&](const CString& sText) {
        // An empty cell adds nothing, not even its margin.
        if (sText.IsEmpty())
            return;
        CRect rc(0, 0, 0, 0);
        ::DrawTextA(hDC, sText, sText.GetLength(), &rc, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX | TabFlag(sText));
        size.cx += rc.Width() + szCellMargins.cx;
        size.cy = std::max(size.cy, static_cast<LONG>(rc.Height()));
    };
    if (pItem != nullptr)
    {
        for (INT_PTR i = 0; i < pItem->GetCellCount(); ++i)
            measure(pItem->GetCell(i)->m_sItemText);
    }
    else if (nIndex >= 0 && nIndex < GetCount())
    {
        CString sText;
        GetLBText(nIndex, sText);
        measure(sText);
    }
    if (hOldFont != nullptr)
        ::SelectObject(hDC, hOldFont);
    ::ReleaseDC(m_hWnd, hDC);
    size.cy = std::max(size.cy, static_cast<LONG>(16));
    const CSize szItemMargins = GetItemMargins();
    size.cx += szItemMargins.cx * 2;
    size.cy += szItemMargins.cy * 2;
    return size;
}

void CExtComboBoxBase::MeasureItem(LPMEASUREITEMSTRUCT lpMIS)
{
    if (lpMIS == nullptr || !IsPaintingItems())
        return;
    // This size stands for an id outside the list, such as -1, since the function returns before
    // measuring.
    lpMIS->itemWidth = 16;
    lpMIS->itemHeight = 16;
    const int nIndex = static_cast<int>(lpMIS->itemID);
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    const CSize size = MeasureItemCells(nIndex, LbItemGet(nIndex));
    lpMIS->itemWidth = static_cast<UINT>(size.cx);
    lpMIS->itemHeight = static_cast<UINT>(size.cy);
}

void CExtComboBoxBase::PaintItemCells(CDC& dc, const RECT& rcItem, CSize szMargins, UINT nItemState,
                                      const LB_ITEM* pItem)
{
    if (pItem == nullptr)
        return;
    // An open list counts as enabled whatever the window says; the record can still disable the
    // single item. A selected but disabled item gets no highlight bar and no focus rectangle.
    const bool bEnabled = (GetDroppedState() || IsWindowEnabled()) && pItem->IsEnabled();
    const bool bSelected = (nItemState & ODS_SELECTED) != 0;
    const bool bEditPart = (nItemState & ODS_COMBOBOXEDIT) != 0;
    if (bSelected && bEnabled)
        dc.FillSolidRect(&rcItem, ThemeColor(COLOR_HIGHLIGHT, this));
    CRect rcText(rcItem);
    rcText.DeflateRect(szMargins.cx, szMargins.cy);
    const CSize szCellMargins = GetCellMargins();
    HFONT hFont = GetComboFont();
    HGDIOBJ hOldFont = hFont != nullptr ? dc.SelectObject(CFont::FromHandle(hFont))->GetSafeHandle() : nullptr;
    const int nOldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF clrOldText = dc.GetTextColor();
    int x = rcText.left;
    const INT_PTR nCount = pItem->GetCellCount();
    // Cells run from left to right until the space is used up. Hidden columns take no room, and
    // the last cell stretches to the right edge: with widths 30 and 40 in a text area 0..100, the
    // cells cover 0..30 and 30..100.
    for (INT_PTR i = 0; i < nCount && x < rcText.right; ++i)
    {
        const int nWidth = GetColumnWidth(static_cast<int>(i));
        if (nWidth == 0)
            continue;
        const CExtComboBoxBase::LB_ITEM::CELL* pCell = pItem->GetCell(i);
        CRect rcCell(x, rcText.top,
                     i == nCount - 1 ? rcText.right : std::min(static_cast<LONG>(x + nWidth), rcText.right),
                     rcText.bottom);
        x = rcCell.right;
        // In the edit part the combo's own background colour wins over the cell's. Under the
        // highlight no cell background is filled, as it would cover the bar.
        COLORREF clrBack = bEditPart && GetBkColor() != COLORREF(-1) ? GetBkColor() : pCell->m_clrBack;
        if (clrBack != COLORREF(-1) && !(bSelected && bEnabled))
            dc.FillSolidRect(&rcCell, clrBack);
        if (pCell->m_sItemText.IsEmpty())
            continue;
        COLORREF clrText = pCell->m_clrText;
        // A selected item ignores the cell's colour. The combo's text colour comes next, and the
        // theme decides only if that is unset too.
        if (bSelected || clrText == COLORREF(-1))
        {
            clrText = GetTextColor();
            if (clrText == COLORREF(-1))
                clrText = ThemeColor(bSelected ? (bEnabled ? COLOR_HIGHLIGHTTEXT : COLOR_GRAYTEXT)
                                               : (bEnabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT),
                                     this);
        }
        dc.SetTextColor(clrText);
        CRect rcDraw(rcCell);
        rcDraw.DeflateRect(szCellMargins.cx / 2, szCellMargins.cy / 2);
        ExtDrawText(dc.GetSafeHdc(), pCell->m_sItemText, pCell->m_sItemText.GetLength(), &rcDraw,
                    DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | TabFlag(pCell->m_sItemText));
    }
    dc.SetTextColor(clrOldText);
    dc.SetBkMode(nOldMode);
    if (hOldFont != nullptr)
        ::SelectObject(dc.GetSafeHdc(), hOldFont);
    if (bSelected && bEnabled)
    {
        // DrawFocusRect works by XOR and depends on the DC's text and background colours, so fixed
        // white and black keep the pattern the same whatever colours the item used. The old ones
        // are put back afterwards.
        const COLORREF clrT = dc.SetTextColor(RGB(255, 255, 255));
        const COLORREF clrB = dc.SetBkColor(RGB(0, 0, 0));
        dc.DrawFocusRect(&rcItem);
        dc.SetTextColor(clrT);
        dc.SetBkColor(clrB);
    }
}

void CExtComboBoxBase::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    if (lpDIS == nullptr || !IsPaintingItems())
        return;
    const int nIndex = static_cast<int>(lpDIS->itemID);
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    const bool bEditPart = (lpDIS->itemState & ODS_COMBOBOXEDIT) != 0;
    const bool bEnabled = IsWindowEnabled() != FALSE;
    CRect rcItem(lpDIS->rcItem);
    // A mere focus change does not refill the background.
    if ((lpDIS->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) != 0)
    {
        CRect rcFill(rcItem);
        // The last item also fills the empty space below it: with the item ending at 48 in a list
        // 100 high, the fill reaches 100.
        if (!bEditPart && nIndex == GetCount() - 1 && lpDIS->hwndItem != nullptr)
        {
            CRect rcClient;
            ::GetClientRect(lpDIS->hwndItem, &rcClient);
            rcFill.bottom = std::max(rcFill.bottom, rcClient.bottom);
        }
        COLORREF clrFill = bEditPart ? GetBkColor() : COLORREF(-1);
        if (clrFill == COLORREF(-1))
            clrFill = ThemeColor(bEnabled ? COLOR_WINDOW : COLOR_BTNFACE, this);
        pDC->FillSolidRect(&rcFill, clrFill);
    }
    // Items with a record are drawn cell by cell. The rest of the function draws the control's own
    // text for items without one.
    if (const LB_ITEM* pItem = LbItemGet(nIndex))
    {
        PaintItemCells(*pDC, rcItem, GetItemMargins(), lpDIS->itemState, pItem);
        return;
    }
    const bool bSelected = (lpDIS->itemState & ODS_SELECTED) != 0;
    if (bSelected)
        pDC->FillSolidRect(&rcItem, ThemeColor(COLOR_HIGHLIGHT, this));
    CString sText;
    GetLBText(nIndex, sText);
    CRect rcText(rcItem);
    rcText.DeflateRect(2, 0);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF clrOld = pDC->SetTextColor(ThemeColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT, this));
    HFONT hFont = GetComboFont();
    HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(lpDIS->hDC, hFont) : nullptr;
    ::DrawTextA(lpDIS->hDC, sText, sText.GetLength(), &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (hOldFont != nullptr)
        ::SelectObject(lpDIS->hDC, hOldFont);
    pDC->SetTextColor(clrOld);
    pDC->SetBkMode(nOldMode);
    if (bSelected)
    {
        const COLORREF clrT = pDC->SetTextColor(RGB(255, 255, 255));
        const COLORREF clrB = pDC->SetBkColor(RGB(0, 0, 0));
        pDC->DrawFocusRect(&rcItem);
        pDC->SetTextColor(clrT);
        pDC->SetBkColor(clrB);
    }
}

int CExtComboBoxBase::CompareItem(LPCOMPAREITEMSTRUCT lpCIS)
{
    // The item being inserted or searched for comes with id -1: its data is
    // compared all the same, or sorting would never order anything.
    if (lpCIS == nullptr)
        return 0;
    const auto* s1 = reinterpret_cast<LPCSTR>(lpCIS->itemData1);
    const auto* s2 = reinterpret_cast<LPCSTR>(lpCIS->itemData2);
    if (s1 == nullptr || s2 == nullptr)
        return s1 == s2 ? 0 : (s1 == nullptr ? 1 : -1);
    return lstrcmpA(s2, s1);
}

void CExtComboBoxBase::DeleteItem(LPDELETEITEMSTRUCT lpDIS)
{
    CComboBox::DeleteItem(lpDIS);
}

// ---- keyboard ------------------------------------------------------------------

bool CExtComboBoxBase::HandleClosedListKey(UINT nKey)
{
    const int nCount = GetCount();
    const int nCur = GetCurSel();
    int nNew = -1;
    switch (nKey)
    {
    case VK_HOME:
    case VK_PRIOR:
        nNew = FindEnabledItem(0, nCount - 2, 1);
        break;
    case VK_END:
    case VK_NEXT:
        nNew = FindEnabledItem(nCount - 1, 0, -1);
        break;
    case VK_UP:
    case VK_LEFT:
        // With nothing selected, Up starts from the last item; otherwise the search begins next to
        // the current one. With item 2 of 0..3 disabled and 1 selected, Down searches 2..3 and
        // lands on 3.
        nNew = nCur < 0 ? FindEnabledItem(nCount - 1, 0, -1) : FindEnabledItem(nCur - 1, 0, -1);
        break;
    case VK_DOWN:
    case VK_RIGHT:
        nNew = nCur < 0 ? FindEnabledItem(0, nCount - 1, 1) : FindEnabledItem(nCur + 1, nCount - 1, 1);
        break;
    default:
        return false;
    }
    // The message passes through this class's own WindowProc, which tells the parent itself when
    // CBF_NOTIFY_PARENT is set. The calls below serve the other case, so the parent hears of a
    // change once.
    if (nNew >= 0 && nNew != nCur)
    {
        SendMessage(CB_SETCURSEL, static_cast<WPARAM>(nNew), 0);
        if ((m_nComboFlags & CBF_NOTIFY_PARENT) == 0)
        {
            NotifyParent(CBN_SELENDOK);
            NotifyParent(CBN_SELCHANGE);
        }
    }
    // A navigation key counts as handled even when no enabled item was found; passed on, the
    // control would move to the next item without asking whether it is enabled.
    return true;
}

// ---- colours -------------------------------------------------------------------

HBRUSH CExtComboBoxBase::OnCtlColorEditPart(HDC hDC, UINT nCtlType)
{
    // The type is the message's distance from WM_CTLCOLORMSGBOX, so WM_CTLCOLOREDIT gives
    // CTLCOLOR_EDIT. The static type matters because a read-only edit asks with WM_CTLCOLORSTATIC.
    if (nCtlType != CTLCOLOR_MSGBOX && nCtlType != CTLCOLOR_EDIT && nCtlType != CTLCOLOR_STATIC)
        return nullptr;
    const bool bEnabled = IsWindowEnabled() != FALSE;
    COLORREF clrText = GetTextColor();
    if (clrText == COLORREF(-1))
        clrText = ThemeColor(bEnabled ? COLOR_WINDOWTEXT : 1017, this);
    COLORREF clrBack = GetBkColor();
    if (clrBack == COLORREF(-1))
        clrBack = ThemeColor(bEnabled ? COLOR_WINDOW : COLOR_BTNFACE, this);
    ::SetTextColor(hDC, clrText);
    ::SetBkColor(hDC, clrBack);
    // The combo keeps the brush and replaces it only when the colour changes. The caller uses the
    // handle after this returns, so it must not be a local brush.
    if (m_brBack.GetSafeHandle() == nullptr || m_clrBrush != clrBack)
    {
        m_brBack.DeleteObject();
        m_brBack.CreateSolidBrush(clrBack);
        m_clrBrush = clrBack;
    }
    return static_cast<HBRUSH>(m_brBack.GetSafeHandle());
}

// ---- confirmed selections ------------------------------------------------------

void CExtComboBoxBase::OnCheckSelEndOk()
{
    if (m_hWnd == nullptr)
        return;
    // Runs from a posted message, after the control has finished the selection. Text that matches
    // no item is accepted, as is an enabled item; a disabled one is replaced by the text saved at
    // CBN_SELENDOK.
    CString sText;
    GetWindowText(sText);
    const int nIndex = FindStringExact(-1, sText);
    if (nIndex < 0 || LbItemIsEnabled(nIndex))
        return;
    if ((GetStyle() & 0x3) == CBS_DROPDOWNLIST)
        SendMessage(CB_SETCURSEL, static_cast<WPARAM>(FindStringExact(-1, m_sSavedText)), 0);
    else
    {
        // The flag makes the CBN_EDITUPDATE branch ignore this change, which would otherwise open
        // the filter list or start completion as if the user had typed.
        m_bSettingText = true;
        SetWindowText(m_sSavedText);
        m_bSettingText = false;
    }
    NotifyParent(CBN_SELCHANGE);
}

BOOL CExtComboBoxBase::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND)
    {
        switch (HIWORD(wParam))
        {
        case CBN_SELENDOK:
        {
            // A confirmed choice drops the snapshot taken at drop-down, so a later cancel cannot
            // undo it.
            m_bDropDownSaved = false;
            const DWORD dwStyle = GetStyle();
            const bool bOwnerDrawn = (dwStyle & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
            // Owner-drawn combos without strings have no item text to compare, so they skip the
            // check.
            if (!bOwnerDrawn || (dwStyle & CBS_HASSTRINGS) != 0)
            {
                GetWindowText(m_sSavedText);
                PostMessage(MSG_CHECK_SELENDOK);
            }
            break;
        }
        case CBN_DROPDOWN:
            HideFilterPopupList();
            // Snapshot of selection and text for RestoreSelectionAtDropDown. The base procedure is
            // asked directly, past this class's own handling.
            m_nSelectionAtDropDown = static_cast<int>(CComboBox::WindowProc(CB_GETCURSEL, 0, 0));
            GetWindowText(m_sTextAtDropDown);
            m_bDropDownSaved = true;
            break;
        case CBN_SELCHANGE:
            // The parent has been told of this selection, so it becomes the one to return to on a
            // cancel.
            if (m_bDropDownSaved)
            {
                m_nSelectionAtDropDown = static_cast<int>(CComboBox::WindowProc(CB_GETCURSEL, 0, 0));
                GetWindowText(m_sTextAtDropDown);
            }
            break;
        case CBN_SELENDCANCEL:
            RestoreSelectionAtDropDown();
            break;
        case CBN_EDITUPDATE:
            if (m_bSettingText)
                break;
            if (GetFilterPopupList())
            {
                CString sText;
                if (CWnd* pEdit = GetEditHook())
                {
                    pEdit->GetWindowText(sText);
                    int nStart = 0, nEnd = 0;
                    pEdit->SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&nStart), reinterpret_cast<LPARAM>(&nEnd));
                    // The selected part is what completion may have added, not what was typed:
                    // "London" with 3..6 selected filters by "Lon". The edit still shows the whole
                    // text, as only the copy is cut.
                    if (nStart >= 0 && nEnd > nStart && nEnd <= sText.GetLength())
                        sText.Delete(nStart, nEnd - nStart);
                    sText.TrimLeft();
                }
                if (!GetDroppedState())
                    ShowFilterPopup(sText);
            }
            // Posted, so that the edit has finished its own update first. The argument is 0 after
            // Delete or Backspace, as noted by PreTranslateMessage.
            if (GetAutoComplete())
                PostMessage(MSG_AUTO_COMPLETE, (m_nComboFlags & CBF_COMPLETE_NEXT) != 0 ? 1 : 0);
            break;
        default:
            break;
        }
    }
    else if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
    {
        if (HBRUSH hBrush = OnCtlColorEditPart(reinterpret_cast<HDC>(wParam), message - WM_CTLCOLORMSGBOX))
        {
            if (pResult != nullptr)
                *pResult = reinterpret_cast<LRESULT>(hBrush);
            return TRUE;
        }
    }
    return CComboBox::OnChildNotify(message, wParam, lParam, pResult);
}

// Some platforms select the item under the pointer while the list is down,
// without telling the parent, and keep it when the list is cancelled: the
// combo would show (and answer) an item the parent never heard of.
void CExtComboBoxBase::RestoreSelectionAtDropDown()
{
    if (!m_bDropDownSaved || m_hWnd == nullptr)
        return;
    // Cleared first, so a snapshot is used at most once.
    m_bDropDownSaved = false;
    if (static_cast<int>(CComboBox::WindowProc(CB_GETCURSEL, 0, 0)) == m_nSelectionAtDropDown)
        return;
    // Sent to the base procedure, so that the parent is not notified of a selection it already
    // believes in.
    CComboBox::WindowProc(CB_SETCURSEL, static_cast<WPARAM>(m_nSelectionAtDropDown), 0);
    // Setting the selection to -1 empties the edit, so text that belonged to no item has to be
    // written back.
    if ((GetStyle() & 0x3) != CBS_DROPDOWNLIST && m_nSelectionAtDropDown < 0)
    {
        m_bSettingText = true;
        SetWindowText(m_sTextAtDropDown);
        m_bSettingText = false;
    }
}

// ---- the window procedure ------------------------------------------------------

LRESULT CExtComboBoxBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
    {
        // The control builds its children while handling this message, so the edit can be hooked
        // only afterwards. A result of -1 means that creation failed.
        const LRESULT lResult = CComboBox::WindowProc(message, wParam, lParam);
        if (lResult != -1)
            InitCombo();
        return lResult;
    }
    case WM_MEASUREITEM:
    {
        // The filter list is owned by the combo: its owner-draw messages come
        // here.
        auto* pMIS = reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam);
        // MEASUREITEMSTRUCT carries no window handle, so the filter list is recognised by its type
        // and id 0. The draw and delete messages below can compare the handle.
        if (m_pFilterPopupList != nullptr && m_pFilterPopupList->GetSafeHwnd() != nullptr && wParam == 0 &&
            pMIS != nullptr && pMIS->CtlType == ODT_LISTBOX && pMIS->CtlID == 0)
        {
            m_pFilterPopupList->MeasureItem(pMIS);
            return TRUE;
        }
        break;
    }
    case WM_DRAWITEM:
    {
        auto* pDIS = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
        if (m_pFilterPopupList != nullptr && pDIS != nullptr && pDIS->hwndItem != nullptr &&
            pDIS->hwndItem == m_pFilterPopupList->GetSafeHwnd())
        {
            m_pFilterPopupList->DrawItem(pDIS);
            return TRUE;
        }
        break;
    }
    case WM_DELETEITEM:
    {
        const auto* pDIS = reinterpret_cast<const DELETEITEMSTRUCT*>(lParam);
        // The rows of the filter list have no records here, so their deletion must not reach the
        // combo's own item handling.
        if (m_pFilterPopupList != nullptr && pDIS != nullptr && pDIS->hwndItem != nullptr &&
            pDIS->hwndItem == m_pFilterPopupList->GetSafeHwnd())
            return TRUE;
        break;
    }
    case CB_ADDSTRING:
    case CB_INSERTSTRING:
    {
        // The record goes to the index the control answers, not the one asked for: a sorted combo
        // picks its own place, and CB_INSERTSTRING with -1 appends. A negative answer adds no
        // record.
        const LRESULT lResult = CComboBox::WindowProc(message, wParam, lParam);
        if (lResult >= 0)
        {
            // Owner-drawn combos without strings pass item data, not text.
            const DWORD dwStyle = GetStyle();
            const bool bText =
                (dwStyle & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) == 0 || (dwStyle & CBS_HASSTRINGS) != 0;
            InsertItemRecord(static_cast<int>(lResult), bText ? reinterpret_cast<LPCTSTR>(lParam) : nullptr);
        }
        return lResult;
    }
    case CB_DELETESTRING:
    {
        const LRESULT lResult = CComboBox::WindowProc(message, wParam, lParam);
        const INT_PTR nIndex = static_cast<INT_PTR>(wParam);
        // The record goes only once the control has accepted the deletion, which keeps both lists
        // in step.
        if (lResult != CB_ERR && nIndex >= 0 && nIndex < m_arrItems.GetSize())
        {
            delete m_arrItems[nIndex];
            m_arrItems.RemoveAt(nIndex);
        }
        return lResult;
    }
    case CB_RESETCONTENT:
    {
        const LRESULT lResult = CComboBox::WindowProc(message, wParam, lParam);
        RemoveAllItems();
        if ((m_nComboFlags & CBF_NOTIFY_PARENT) != 0)
            NotifyParent(CBN_SELCHANGE);
        return lResult;
    }
    case CB_SETCURSEL:
    {
        const LRESULT nOld = CComboBox::WindowProc(CB_GETCURSEL, 0, 0);
        const LRESULT lResult = CComboBox::WindowProc(message, wParam, lParam);
        // Setting -1 answers CB_ERR by definition, so clearing the selection is not reported, and
        // neither is setting the index that was already selected.
        if ((m_nComboFlags & CBF_NOTIFY_PARENT) != 0 && lResult != CB_ERR && lResult != nOld)
        {
            NotifyParent(CBN_SELENDOK);
            NotifyParent(CBN_SELCHANGE);
        }
        return lResult;
    }
    case WM_CTLCOLORLISTBOX:
    {
        HWND hWndList = reinterpret_cast<HWND>(lParam);
        // The first colour request of a drop-down list reveals its window handle. The combo itself
        // and windows that already have an object are left out.
        if (m_pPopupListBox == nullptr && hWndList != nullptr && hWndList != m_hWnd &&
            CWnd::FromHandlePermanent(hWndList) == nullptr)
            HookPopupListBox(hWndList);
        break;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORMSGBOX:
        // The edit child asks its combo.
        if (HBRUSH hBrush = OnCtlColorEditPart(reinterpret_cast<HDC>(wParam), message - WM_CTLCOLORMSGBOX))
            return reinterpret_cast<LRESULT>(hBrush);
        break;
    case WM_CHARTOITEM:
    {
        const LRESULT lResult = CComboBox::WindowProc(message, wParam, lParam);
        // Tells the list that the key has been dealt with, so typing a letter does not select a
        // disabled item.
        if (lResult >= 0 && !LbItemIsEnabled(static_cast<int>(lResult)))
            return -2;
        return lResult;
    }
    case WM_KEYDOWN:
        // The range runs from Page Up to Down and holds exactly the eight keys that
        // HandleClosedListKey knows. An open list handles them itself.
        if (wParam >= VK_PRIOR && wParam <= VK_DOWN && !GetDroppedState() &&
            HandleClosedListKey(static_cast<UINT>(wParam)))
            return 0;
        break;
    case WM_ENABLE:
    {
        const LRESULT lResult = CComboBox::WindowProc(message, wParam, lParam);
        if (CWnd* pEdit = GetEditHook())
        {
            // A disabled combo keeps its text selectable and copyable.
            pEdit->EnableWindow(TRUE);
            pEdit->SendMessage(EM_SETREADONLY, wParam == 0 ? TRUE : FALSE, 0);
        }
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        return lResult;
    }
    case WM_SIZE:
    {
        // The animation is stopped before its state is emptied; both belong to the old rectangle.
        StopClientAnimation(this);
        EmptyAnimationState();
        SetElementRect(CRect(0, 0, LOWORD(lParam), HIWORD(lParam)));
        break;
    }
    case WM_DESTROY:
        // The filter list and the hook go while the combo's window still exists, and the records
        // go with the items they describe.
        HideFilterPopupList();
        UnhookSpy();
        RemoveAllItems();
        break;
    case MSG_CHECK_SELENDOK:
        OnCheckSelEndOk();
        return 0;
    case MSG_AUTO_COMPLETE:
        OnAutoComplete(wParam != 0);
        return 0;
    case WM_NOTIFY:
    {
        const auto* pNMHDR = reinterpret_cast<const NMHDR*>(lParam);
        if (pNMHDR != nullptr && pNMHDR->code == TTN_SHOW && pNMHDR->hwndFrom == m_wndToolTip.GetSafeHwnd())
            ::SetWindowPos(pNMHDR->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        break;
    }
    case WM_MOUSEMOVE:
        // Tips wait while a mouse button is down or a menu tracks. Without a shared tip window
        // nothing happens here, as the tooltip control gets its messages in PreTranslateMessage.
        if ((wParam & (MK_LBUTTON | MK_MBUTTON | MK_RBUTTON)) == 0 && m_nTipStyle != 0 && m_bTipActive &&
            !m_sTipText.IsEmpty() && !IsAnyMenuTracking())
        {
            if (CWnd* pTipWnd = GetPopupTipWnd())
            {
                CRect rc;
                GetWindowRect(&rc);
                ShowPopupTip(pTipWnd, rc);
            }
        }
        break;
    default:
        break;
    }
    return CComboBox::WindowProc(message, wParam, lParam);
}

BOOL CExtComboBoxBase::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg != nullptr && m_hWnd != nullptr)
    {
        // The visible filter list has first claim on the keys, before completion and the edit see
        // them.
        if (IsFilterListVisible() && HandleFilterListKeys(pMsg))
            return TRUE;
        if (GetAutoComplete())
        {
            if (pMsg->message == WM_SYSCHAR)
                return FALSE;
            if (pMsg->message == WM_KEYDOWN)
            {
                // Completing after a deletion would put back what the user just removed. The flag
                // is read when CBN_EDITUPDATE arrives, after this key.
                if (pMsg->wParam == VK_DELETE || pMsg->wParam == VK_BACK)
                    m_nComboFlags &= ~CBF_COMPLETE_NEXT;
                else
                    m_nComboFlags |= CBF_COMPLETE_NEXT;
            }
        }
        else
            m_nComboFlags &= ~CBF_COMPLETE_NEXT;
        // The tooltip control times its tips by the mouse messages relayed to it.
        if (m_wndToolTip.GetSafeHwnd() != nullptr && !IsAnyMenuTracking())
            m_wndToolTip.RelayEvent(pMsg);
    }
    return CComboBox::PreTranslateMessage(pMsg);
}

// ---- CExtComboBox --------------------------------------------------------------

const CExtAnimationParameters* CExtComboBox::GetAnimationParameters(int)
{
    // Static, because callers receive a pointer to it that must outlive the call.
    static const CExtAnimationParameters g_NoAnimation(0, 0);
    return &g_NoAnimation;
}

bool CExtComboBox::IsCursorOverWindow() const
{
    POINT pt = {};
    if (!::GetCursorPos(&pt))
        return false;
    // Compares screen rectangles only, so a window lying on top of the combo does not change the
    // answer.
    CRect rc;
    GetWindowRect(&rc);
    return rc.PtInRect(pt) != FALSE;
}

bool CExtComboBox::IsFocusInside() const
{
    HWND hWndFocus = ::GetFocus();
    return hWndFocus != nullptr && (hWndFocus == m_hWnd || ::IsChild(m_hWnd, hWndFocus));
}

void CExtComboBox::PaintCombo(bool bDropped, bool bHover, CDC* pDC)
{
    if (m_hWnd == nullptr)
        return;
    HDC hOwnDC = nullptr;
    // A caller without a DC, such as the hover timer, paints straight onto the window; only a DC
    // obtained here is released at the end.
    if (pDC == nullptr)
    {
        hOwnDC = ::GetWindowDC(m_hWnd);
        if (hOwnDC == nullptr)
            return;
        pDC = CDC::FromHandle(hOwnDC);
    }
    const DWORD dwStyle = GetStyle();
    const UINT nType = dwStyle & 0x3;
    const bool bEnabled = IsWindowEnabled() != FALSE;
    bDropped = bDropped || GetDroppedState() != FALSE;
    // A disabled combo shows neither state, whatever was asked for.
    if (!bEnabled)
        bDropped = bHover = false;
    // The hover argument counts only while the pointer is over the combo. Away from it the focus
    // decides, so a focused combo keeps the hover look; a tracking menu suppresses both.
    if (IsAnyMenuTracking())
        bHover = false;
    else if (!IsCursorOverWindow())
        bHover = IsFocusInside();
    CRect rcClient;
    GetClientRect(&rcClient);
    if (nType != CBS_SIMPLE)
    {
        const bool bButtonLeft = (GetExStyle() & WS_EX_RIGHT) != 0;
        COLORREF clrBack = GetBkColor();
        if (clrBack == COLORREF(-1))
            clrBack = ThemeColor(bEnabled ? COLOR_WINDOW : COLOR_BTNFACE, this);
        const CRect rcButton = ComboButtonRect(rcClient, ::GetSystemMetrics(SM_CXHTHUMB) + 2, bButtonLeft);
        // Covers the button the control drew itself before the themed one is painted over it. The
        // strip is two pixels wider than the system's thumb width.
        pDC->FillSolidRect(&rcButton, clrBack);
        // The control leaves a rim around the edit, so one pixel outside it is framed in the
        // background colour.
        if (!bEnabled && nType == CBS_DROPDOWN && m_wndEditHook.GetSafeHwnd() != nullptr)
        {
            CRect rcEdit;
            m_wndEditHook.GetWindowRect(&rcEdit);
            ScreenToClient(&rcEdit);
            rcEdit.InflateRect(1, 1);
            CBrush brush(clrBack);
            pDC->FrameRect(&rcEdit, &brush);
        }
        CExtPaintManager::ComboBoxPaintData data(this, rcClient, bHover, bDropped, bEnabled, bButtonLeft);
        g_PaintManager->PaintComboFrame(*pDC, data);
    }
    else
    {
        // The list's surroundings are filled before the frame around the edit is drawn, so the
        // frame stays on top where they meet.
        if (m_hWndPopupListBox != nullptr && ::IsWindow(m_hWndPopupListBox))
        {
            CRect rcList;
            ::GetWindowRect(m_hWndPopupListBox, &rcList);
            ScreenToClient(&rcList);
            rcList.InflateRect(3, 3, 3, 2);
            pDC->FillSolidRect(&rcList, ThemeColor(COLOR_WINDOW, this));
        }
        if (m_wndEditHook.GetSafeHwnd() != nullptr)
        {
            CRect rcEdit;
            m_wndEditHook.GetClientRect(&rcEdit);
            m_wndEditHook.MapWindowPoints(this, &rcEdit);
            rcEdit.InflateRect(3, 3);
            // In a simple combo, edit and list count as one control: focus in either gives the
            // focused frame.
            HWND hWndFocus = ::GetFocus();
            const bool bFocused =
                hWndFocus != nullptr && (hWndFocus == m_wndEditHook.GetSafeHwnd() || hWndFocus == m_hWndPopupListBox);
            CExtPaintManager::ControlFramePaintData data(this, rcEdit, false, bHover, bEnabled, bFocused,
                                                         (m_wndEditHook.GetStyle() & ES_READONLY) != 0);
            g_PaintManager->PaintControlFrame(*pDC, data);
        }
    }
    // The look just painted; this class does not animate, so every paint
    // shows the current look directly.
    DWORD dwLook = 0;
    if ((m_nMouseFlags & MOUSE_BUTTON_DOWN) != 0)
        dwLook |= LOOK_BUTTON_DOWN;
    if (IsCursorOverWindow())
        dwLook |= LOOK_CURSOR_OVER;
    if (IsFocusInside())
        dwLook |= LOOK_FOCUS_INSIDE;
    if (bDropped)
        dwLook |= LOOK_DROPPED;
    m_dwLastLook = dwLook;
    if (hOwnDC != nullptr)
        ::ReleaseDC(m_hWnd, hOwnDC);
}

void CExtComboBox::OnHoverTimer()
{
    if (m_hWnd == nullptr)
        return;
    // While the button is held the polling stops; the next WM_SETCURSOR from a mouse move starts
    // it again.
    if ((m_nMouseFlags & MOUSE_BUTTON_DOWN) != 0)
    {
        KillTimer(HOVER_TIMER_ID);
        if ((m_nMouseFlags & MOUSE_HOVER_DRAWN) != 0)
        {
            PaintCombo(false, true);
            m_nMouseFlags &= ~MOUSE_HOVER_DRAWN;
        }
        return;
    }
    // The timer keeps running while pointer or focus is inside, but the flag lets it paint on
    // entry only and not at every tick.
    if (IsCursorOverWindow() || IsFocusInside())
    {
        if ((m_nMouseFlags & MOUSE_HOVER_DRAWN) == 0)
        {
            m_nMouseFlags |= MOUSE_HOVER_DRAWN;
            PaintCombo(false, true);
        }
        return;
    }
    // Both have left: polling ends, and one paint takes the hover look away if it was drawn.
    KillTimer(HOVER_TIMER_ID);
    if ((m_nMouseFlags & MOUSE_HOVER_DRAWN) != 0)
    {
        PaintCombo(false, false);
        m_nMouseFlags &= ~MOUSE_HOVER_DRAWN;
    }
}

void CExtComboBox::PaintClient(CDC& dcTarget, DWORD dwMemFlags)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    // Everything below draws into this memory DC, whose contents reach the target when it goes out
    // of scope.
    CExtMemoryDC dc(&dcTarget, &rcClient, dwMemFlags);
    const DWORD dwStyle = GetStyle();
    const bool bOwnerDrawn = (dwStyle & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
    if ((dwStyle & 0x3) == CBS_SIMPLE)
    {
        if (!g_PaintManager->PaintDockerBackground(true, &dc, this))
            dc.FillSolidRect(&rcClient, ThemeColor(1000, this));
    }
    if (bOwnerDrawn)
    {
        // The right strip, as wide as a scroll bar, is clipped away so the control's own drop-down
        // button does not appear. The saved state is restored so that the themed button can be
        // drawn there.
        const int nSaved = dc.SaveDC();
        CRect rcClip(rcClient);
        rcClip.right -= ::GetSystemMetrics(SM_CXVSCROLL);
        dc.IntersectClipRect(&rcClip);
        CWnd::DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
        dc.RestoreDC(nSaved);
    }
    else
        CWnd::DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    // Comes last, because it covers the frame and button the control has just drawn.
    PaintCombo(false, IsCursorOverWindow(), &dc);
}

BOOL CExtComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The dropped look is out of date once the list closes, so the whole combo is repainted.
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_CLOSEUP)
        Invalidate();
    return CExtComboBoxBase::OnChildNotify(message, wParam, lParam, pResult);
}

LRESULT CExtComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_SETCURSOR:
        if (HIWORD(lParam) == WM_MOUSEMOVE && IsCursorOverWindow())
        {
            // Child windows pass WM_SETCURSOR up to their parent, so moves over the edit arrive
            // here too. Setting a timer id that already runs restarts it, so repeated moves do not
            // pile up timers.
            SetTimer(HOVER_TIMER_ID, HOVER_PERIOD_MS, nullptr);
            OnHoverTimer();
        }
        break;
    case WM_TIMER:
        if (wParam == HOVER_TIMER_ID)
        {
            OnHoverTimer();
            return 0;
        }
        break;
    case WM_ERASEBKGND:
        // PaintClient covers the background itself in memory; erasing first would flicker.
        return TRUE;
    case WM_PAINT:
    {
        // The system's edges would show around the themed frame, so they are removed before
        // painting starts. The test avoids a needless frame change at later paints.
        const DWORD dwDrop = WS_EX_CLIENTEDGE | WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME;
        if ((GetExStyle() & dwDrop) != 0)
            ModifyStyleEx(dwDrop, 0, SWP_FRAMECHANGED);
        PAINTSTRUCT ps = {};
        HDC hDC = ::BeginPaint(m_hWnd, &ps);
        if (hDC != nullptr)
        {
            // The finished picture is copied as one block, so the children's areas must be cut out
            // of the DC or it would cover them.
            ExcludeChildAreas(hDC, m_hWnd);
            PaintClient(*CDC::FromHandle(hDC), CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_FILL_BACKGROUND);
        }
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_PRINT:
    case WM_PRINTCLIENT:
    {
        // The base class prints first and the themed picture is then laid over it.
        CExtComboBoxBase::WindowProc(message, wParam, lParam);
        CDC* pDC = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
        if (pDC != nullptr && pDC->GetSafeHdc() != nullptr)
        {
            PaintClient(*pDC, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_COPY_TARGET);
            // That picture also covers the children, so they are printed again on top. Each gets
            // its origin moved to its place in the combo, and the DC is restored before the next
            // one.
            if ((lParam & PRF_CHILDREN) != 0)
            {
                for (HWND hWnd = ::GetWindow(m_hWnd, GW_CHILD); hWnd != nullptr; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT))
                {
                    if (!::IsWindowVisible(hWnd))
                        continue;
                    CRect rc;
                    ::GetWindowRect(hWnd, &rc);
                    ScreenToClient(&rc);
                    const int nSaved = pDC->SaveDC();
                    pDC->OffsetViewportOrg(rc.left, rc.top);
                    ::SendMessage(hWnd, WM_PRINT, wParam, lParam | PRF_NONCLIENT | PRF_CLIENT);
                    pDC->RestoreDC(nSaved);
                }
            }
        }
        return 1;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    {
        const LRESULT lResult = CExtComboBoxBase::WindowProc(message, wParam, lParam);
        // The frame depends on where the focus is, so it is repainted after the control has dealt
        // with the change.
        Invalidate();
        return lResult;
    }
    case WM_LBUTTONDOWN:
        // Set before the control sees the click, so that paints during its handling already know
        // the button is down.
        m_nMouseFlags |= MOUSE_BUTTON_DOWN;
        break;
    case WM_LBUTTONUP:
    {
        m_nMouseFlags &= ~MOUSE_BUTTON_DOWN;
        const LRESULT lResult = CExtComboBoxBase::WindowProc(message, wParam, lParam);
        Invalidate();
        return lResult;
    }
    default:
        break;
    }
    return CExtComboBoxBase::WindowProc(message, wParam, lParam);
}
