/*
 * Runs a status bar whose panes can be added and removed at run time, can hold child windows, and
 * can have their own tips, colours and text formats. Controls and extended pane data are keyed by
 * pane id, not by index, so they stay with their pane when the indices shift. Changes to the set
 * of panes rebuild it from a snapshot, after which controls are placed on the new rectangles.
 * Window messages enter through WindowProc: when the bar is themed it paints itself from cached
 * colours and the paint manager's drawing calls, otherwise CStatusBar paints.
 */
#include "toolkit/frame/status_control_bar.h"

#include "toolkit/frame/frame_popup_services.h"
#include "toolkit/frame/memory_dc.h"
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/paint_bar_data.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <cstring>

IMPLEMENT_DYNCREATE(CExtStatusControlBar, CStatusBar)

BEGIN_MESSAGE_MAP(CExtStatusControlBar, CStatusBar)
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CExtStatusControlBar::CExtStatusControlBar()
{
    JoinPaintManagerList();
}

CExtStatusControlBar::~CExtStatusControlBar()
{
    // If the object is deleted while its window still exists, the base destructors destroy the
    // window when this class's handlers can no longer run. The controls therefore have to be
    // released here.
    RemoveAllPaneControls();
    LeavePaintManagerList();
}

BOOL CExtStatusControlBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    // Pane controls are children: the bar must not paint over them.
    if (!CStatusBar::Create(pParentWnd, dwStyle | WS_CLIPCHILDREN, nID))
        return FALSE;
    // From here on the framework asks OnToolHitTest for the tool under the mouse.
    EnableToolTips(TRUE);
    SetWindowPos(nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOCOPYBITS | SWP_NOSENDCHANGING |
                     SWP_NOZORDER);
    RefreshColors();
    return TRUE;
}

// The framework's version stops at the first id without a string and reports failure, which leaves
// the panes half set. In that case all of them are built again here from PaneFromString. False for
// a bar without a window or for an empty list.
bool CExtStatusControlBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    if (m_hWnd == nullptr || nIDCount < 1 || lpIDArray == nullptr)
        return false;
    if (!CStatusBar::SetIndicators(lpIDArray, nIDCount))
    {
        // An indicator without a string: the panes are set all the same, that
        // one with an empty text of no width.
        TRACE("CExtStatusControlBar: an indicator has no string\n");
        std::vector<PaneState> panes;
        for (int i = 0; i < nIDCount; ++i)
            panes.push_back(PaneFromString(lpIDArray[i], i));
        if (!ApplyPanes(panes))
            return false;
    }
    // The new ids may have left controls without a pane. Those go first, then the remaining ones
    // move to the new rectangles.
    DestroyOrphanControls();
    RepositionPaneControls();
    return true;
}

// Builds the description of one pane without touching the bar. The width is that of the text in
// the bar's font. With no string, or no window to measure in, the text or the width stays empty or
// 0.
CExtStatusControlBar::PaneState CExtStatusControlBar::PaneFromString(UINT nID, int nIndex)
{
    PaneState pane = {nID, SBPS_NORMAL, 0, CString()};
    if (nID == 0)
    {
        // A separator: a quarter of the screen, the first one stretching.
        pane.cx = ::GetSystemMetrics(SM_CXSCREEN) / 4;
        if (nIndex == 0)
            pane.nStyle = SBPS_STRETCH | SBPS_NOBORDERS;
        return pane;
    }
    if (pane.sText.LoadString(nID) && m_hWnd != nullptr)
    {
        CClientDC dc(this);
        // WM_GETFONT may answer null. Selecting a null font fails and returns null, so the text is
        // then measured in the DC's default font and there is nothing to put back.
        HGDIOBJ hOldFont = ::SelectObject(dc.m_hDC, reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)));
        SIZE size = {0, 0};
        ::GetTextExtentPoint32A(dc.m_hDC, pane.sText, pane.sText.GetLength(), &size);
        if (hOldFont != nullptr)
            ::SelectObject(dc.m_hDC, hOldFont);
        pane.cx = size.cx;
    }
    return pane;
}

// Replaces all panes in two passes: the framework first allocates the right number of separators,
// which cannot fail for a missing string, then each pane gets its real id, style, width and text.
// An empty list is refused.
bool CExtStatusControlBar::ApplyPanes(const std::vector<PaneState>& panes)
{
    if (panes.empty())
        return false;
    // Separators need no string; the ids, styles, widths and texts follow.
    std::vector<UINT> separators(panes.size(), 0);
    if (!CStatusBar::SetIndicators(separators.data(), static_cast<int>(separators.size())))
        return false;
    for (int i = 0; i < static_cast<int>(panes.size()); ++i)
    {
        // The base version is called on purpose. This class's SetPaneInfo releases orphans, and
        // halfway through the loop the later panes still have id 0. With panes 10, 20 and 30 and a
        // control on 30, setting the first pane would already release that control.
        CStatusBar::SetPaneInfo(i, panes[i].nID, panes[i].nStyle, panes[i].cx);
        CStatusBar::SetPaneText(i, panes[i].sText, FALSE);
    }
    // The texts were stored without an update, so one call now lays out the panes and sends their
    // texts.
    UpdateAllPanes(TRUE, TRUE);
    return true;
}

// A snapshot for AddPane and RemovePane to edit and hand to ApplyPanes. The style includes state
// bits such as SBPS_DISABLED, so these survive the rebuild. Extended data is not part of it, as
// that stays in its own map under the pane id.
std::vector<CExtStatusControlBar::PaneState> CExtStatusControlBar::GetPanes() const
{
    std::vector<PaneState> panes;
    for (int i = 0; i < GetCount(); ++i)
    {
        PaneState pane;
        GetPaneInfo(i, pane.nID, pane.nStyle, pane.cx);
        pane.sText = GetPaneText(i);
        panes.push_back(pane);
    }
    return panes;
}

// An index outside the bar appends: with three panes, both -1 and 7 become 3. A repeated id is not
// refused, but CommandToIndex finds the first pane that has it, so a control given for that id
// goes there.
bool CExtStatusControlBar::AddPane(UINT nID, int nIndex)
{
    if (m_hWnd == nullptr)
        return false;
    std::vector<PaneState> panes = GetPanes();
    if (nIndex < 0 || nIndex > static_cast<int>(panes.size()))
        nIndex = static_cast<int>(panes.size());
    PaneState pane = PaneFromString(nID, nIndex);
    // PaneFromString gives a separator at index 0 the stretching, borderless style. This undoes it
    // for any index and keeps the width of a quarter of the screen.
    if (nID == 0)
        pane.nStyle = SBPS_NORMAL; // only the first pane of a bar stretches
    panes.insert(panes.begin() + nIndex, pane);
    if (!ApplyPanes(panes))
        return false;
    RepositionPaneControls();
    return true;
}

// The last pane cannot be removed, since ApplyPanes does not take an empty list. With id 0 the
// first separator goes.
bool CExtStatusControlBar::RemovePane(UINT nID)
{
    const int nIndex = CommandToIndex(nID);
    if (m_hWnd == nullptr || nIndex < 0 || GetCount() < 2)
        return false;
    std::vector<PaneState> panes = GetPanes();
    panes.erase(panes.begin() + nIndex);
    if (!ApplyPanes(panes))
        return false;
    DestroyOrphanControls();
    RepositionPaneControls();
    return true;
}

// The id may change too. A control held under the old id then has no pane any more and is
// released, unless another pane has that id.
void CExtStatusControlBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    CStatusBar::SetPaneInfo(nIndex, nID, nStyle, cxWidth);
    // This has to follow the base call, because EnablePaneControl looks the control up by the id
    // the pane has now.
    EnablePaneControl(nIndex, (nStyle & SBPS_DISABLED) == 0);
    DestroyOrphanControls();
    RepositionPaneControls();
}

bool CExtStatusControlBar::SetPaneWidth(int nIndex, int cxWidth)
{
    if (nIndex < 0 || nIndex >= GetCount() || cxWidth < 0)
        return false;
    UINT nID, nStyle;
    int cx;
    GetPaneInfo(nIndex, nID, nStyle, cx);
    if (cx != cxWidth)
    {
        // Only the width changes and the id stays, so no control can lose its pane and the orphan
        // check of SetPaneInfo is not needed.
        CStatusBar::SetPaneInfo(nIndex, nID, nStyle, cxWidth);
        RepositionPaneControls();
    }
    return true;
}

// The width stored with the pane, or -1 for a bad index. The painted width can differ, as
// LastPaneRight computes its own right edge for the last pane.
int CExtStatusControlBar::GetPaneWidth(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return -1;
    UINT nID, nStyle;
    int cx;
    GetPaneInfo(nIndex, nID, nStyle, cx);
    return cx;
}

BOOL CExtStatusControlBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    return CStatusBar::SetPaneText(nIndex, lpszNewText, bUpdate);
}

bool CExtStatusControlBar::AddPaneControl(CWnd* pWnd, UINT nID, bool bAutoDestroy)
{
    return AddPaneControl(pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr, nID, bAutoDestroy);
}

// The pane must exist already. The window is placed but not shown, so its visibility stays with
// the caller. A null window is stored as an entry that the placing and painting code skips.
bool CExtStatusControlBar::AddPaneControl(HWND hWnd, UINT nID, bool bAutoDestroy)
{
    if (m_hWnd == nullptr || CommandToIndex(nID) < 0)
        return false;
    // Keeps the list to one control per id: the previous one is hidden, and destroyed too if it
    // was added with bAutoDestroy.
    RemovePaneControl(nID);
    m_arrControls.push_back(PaneControl{nID, hWnd, bAutoDestroy});
    RepositionPaneControls(true);
    return true;
}

// Hides the window in either case. Without bAutoDestroy it lives on hidden and still belongs to
// the caller. A window that is already gone is left alone.
void CExtStatusControlBar::ReleaseControl(const PaneControl& pc)
{
    if (pc.hWnd == nullptr || !::IsWindow(pc.hWnd))
        return;
    ::ShowWindow(pc.hWnd, SW_HIDE);
    if (!pc.bAutoDestroy)
        return;
    // Through its object when it has one, so that the object sees its end.
    CWnd* pWnd = CWnd::FromHandlePermanent(pc.hWnd);
    if (pWnd != nullptr)
        pWnd->DestroyWindow();
    else
        ::DestroyWindow(pc.hWnd);
}

bool CExtStatusControlBar::RemovePaneControl(UINT nID)
{
    for (auto it = m_arrControls.begin(); it != m_arrControls.end(); ++it)
    {
        if (it->nID == nID)
        {
            // The entry is copied and taken off the list before the window is released. Destroying
            // a window sends messages, and a handler that comes back to the bar must neither find
            // the dying control nor change the list under this iterator.
            const PaneControl pc = *it;
            m_arrControls.erase(it);
            ReleaseControl(pc);
            return true;
        }
    }
    return false;
}

void CExtStatusControlBar::RemoveAllPaneControls()
{
    // RemovePaneControl erases from m_arrControls, which would break a loop running over it, so
    // the ids are collected first.
    std::vector<UINT> ids;
    for (const PaneControl& pc : m_arrControls)
        ids.push_back(pc.nID);
    for (UINT nID : ids)
        RemovePaneControl(nID);
}

HWND CExtStatusControlBar::GetPaneControl(UINT nID) const
{
    for (const PaneControl& pc : m_arrControls)
    {
        if (pc.nID == nID)
            return pc.hWnd;
    }
    return nullptr;
}

// Enables or disables the live control of a pane and repaints the bar at once. False when the
// index is bad or the pane has no such control.
bool CExtStatusControlBar::EnablePaneControl(int nIndex, bool bEnable)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return false;
    const UINT nID = GetItemID(nIndex);
    bool bFound = false;
    for (const PaneControl& pc : m_arrControls)
    {
        if (pc.nID == nID && pc.hWnd != nullptr && ::IsWindow(pc.hWnd))
        {
            ::EnableWindow(pc.hWnd, bEnable ? TRUE : FALSE);
            bFound = true;
        }
    }
    if (bFound && m_hWnd != nullptr)
    {
        Invalidate();
        UpdateWindow();
    }
    return bFound;
}

// Handles two kinds of stale entry. One whose window no longer exists is just dropped, as nothing
// is left to release. One whose pane is gone is released through RemovePaneControl after the loop,
// because that call changes the list. An entry with a null window stays as long as its pane does.
void CExtStatusControlBar::DestroyOrphanControls()
{
    std::vector<UINT> orphans;
    for (auto it = m_arrControls.begin(); it != m_arrControls.end();)
    {
        if (it->hWnd != nullptr && !::IsWindow(it->hWnd))
            it = m_arrControls.erase(it); // gone by itself
        else
        {
            if (CommandToIndex(it->nID) < 0)
                orphans.push_back(it->nID);
            ++it;
        }
    }
    for (UINT nID : orphans)
        RemovePaneControl(nID);
}

bool CExtStatusControlBar::PaneControlShown(int nIndex) const
{
    const UINT nID = GetItemID(nIndex);
    for (const PaneControl& pc : m_arrControls)
    {
        if (pc.nID == nID && pc.hWnd != nullptr && ::IsWindow(pc.hWnd) && ::IsWindowVisible(pc.hWnd))
            return true;
    }
    return false;
}

// Moves each control into its pane, in one deferred batch so that they move together. If no batch
// can be started, each is moved by its own call.
void CExtStatusControlBar::RepositionPaneControls(bool bRedraw)
{
    if (m_hWnd == nullptr || m_arrControls.empty())
        return;
    const int cxEdge = ::GetSystemMetrics(SM_CXEDGE);
    HDWP hDWP = ::BeginDeferWindowPos(static_cast<int>(m_arrControls.size()));
    for (const PaneControl& pc : m_arrControls)
    {
        const int nIndex = CommandToIndex(pc.nID);
        if (nIndex < 0 || pc.hWnd == nullptr || !::IsWindow(pc.hWnd))
            continue;
        CRect rect;
        GetItemRect(nIndex, &rect);
        // A pane without a border needs only one pixel free above and below. With an edge of 2, a
        // pane of 100..180 by 2..20 gives 102..178 by 3..19 here and 102..178 by 4..18 with a
        // border.
        if ((GetPaneStyle(nIndex) & SBPS_NOBORDERS) != 0 || IsSeparatorMode())
            rect.DeflateRect(cxEdge, 1);
        else
            rect.DeflateRect(cxEdge, cxEdge);
        // A pane narrower than two edges turns inside out when deflated: 100..102 with an edge of
        // 2 becomes 102..100. It is brought back to a width of 0, so no negative size is passed
        // on.
        if (rect.right < rect.left)
            rect.right = rect.left;
        if (rect.bottom < rect.top)
            rect.bottom = rect.top;
        // A control that is not the bar's own child is placed in its parent's coordinates.
        HWND hParent = ::GetParent(pc.hWnd);
        if (hParent != m_hWnd)
            ::MapWindowPoints(m_hWnd, hParent, reinterpret_cast<LPPOINT>(&rect), 2);
        const UINT nFlags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_NOCOPYBITS | SWP_NOOWNERZORDER;
        if (hDWP != nullptr)
            hDWP = ::DeferWindowPos(hDWP, pc.hWnd, nullptr, rect.left, rect.top, rect.Width(), rect.Height(), nFlags);
        else
            ::SetWindowPos(pc.hWnd, nullptr, rect.left, rect.top, rect.Width(), rect.Height(), nFlags);
    }
    if (hDWP != nullptr)
        ::EndDeferWindowPos(hDWP);
    if (bRedraw)
    {
        Invalidate();
        UpdateWindow();
    }
}

void CExtStatusControlBar::OnSize(UINT nType, int cx, int cy)
{
    CStatusBar::OnSize(nType, cx, cy);
    // The base class has to lay out the panes for the new size first, since the controls are
    // placed from the pane rectangles.
    RepositionPaneControls();
}

void CExtStatusControlBar::OnDestroy()
{
    // WM_DESTROY reaches the bar before its child windows are destroyed, so the controls are still
    // valid and can be ended through their own objects.
    RemoveAllPaneControls();
    CStatusBar::OnDestroy();
}

// ---------------------------------------------------------------------------
// Extended pane data

void CExtStatusControlBar::ModifyOptions(BYTE nRemove, BYTE nAdd)
{
    // Removal comes first, so a bit given in both arguments ends up set. For example, 0x03 with
    // 0x01 removed and 0x04 added gives 0x06.
    m_nOptions = static_cast<BYTE>((m_nOptions & ~nRemove) | nAdd);
    if (m_hWnd != nullptr)
    {
        RefreshColors();
        Invalidate();
    }
}

// The data belongs to the id, so panes with the same id share it. This holds for separators, which
// all have id 0: a colour set on one shows on the others. RemovePane leaves the entry in place,
// and a pane added later with that id finds it again. Null for a bad index, or when there is no
// entry and bCreate is false.
CExtStatusControlBar::_ED_* CExtStatusControlBar::GetPaneExtendedData(int nIndex, bool bCreate)
{
    if (m_hWnd == nullptr || nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    const UINT nID = GetItemID(nIndex);
    auto it = m_mapPaneData.find(nID);
    if (it != m_mapPaneData.end())
        return &it->second;
    if (!bCreate)
        return nullptr;
    return &m_mapPaneData[nID];
}

void CExtStatusControlBar::SetTipText(int nIndex, LPCTSTR lpszText)
{
    if (m_hWnd == nullptr || nIndex < 0 || nIndex >= GetCount())
        return;
    // A null text counts as an empty one, which GetTipText returns as if no tip had been set.
    const CString sText = lpszText != nullptr ? lpszText : "";
    _ED_* pData = GetPaneExtendedData(nIndex, false);
    if (pData != nullptr && pData->m_strTipText == sText)
        return;
    if (pData == nullptr)
        pData = GetPaneExtendedData(nIndex, true);
    pData->m_strTipText = sText;
    Invalidate(TRUE);
}

CString CExtStatusControlBar::GetTipText(int nIndex) const
{
    const _ED_* pData = const_cast<CExtStatusControlBar*>(this)->GetPaneExtendedData(nIndex, false);
    return pData != nullptr ? pData->m_strTipText : CString();
}

// COLORREF(-1) for either colour means none of its own, and PaintPane then falls back to the bar's
// colours.
void CExtStatusControlBar::SetPaneTextColor(int nIndex, COLORREF clrText, COLORREF clrTextDisabled)
{
    _ED_* pData = GetPaneExtendedData(nIndex, true);
    if (pData == nullptr)
        return;
    pData->m_clrText = clrText;
    pData->m_clrTextDisabled = clrTextDisabled;
    Invalidate(TRUE);
}

void CExtStatusControlBar::SetPaneBkColor(int nIndex, COLORREF clr)
{
    _ED_* pData = GetPaneExtendedData(nIndex, true);
    if (pData == nullptr)
        return;
    pData->m_clrBack = clr;
    Invalidate(TRUE);
}

void CExtStatusControlBar::SetPaneTextFormat(int nIndex, int nFormat)
{
    _ED_* pData = GetPaneExtendedData(nIndex, true);
    if (pData == nullptr)
        return;
    pData->m_nTextFormat = nFormat;
    Invalidate(TRUE);
}

// A stored 0 means not set, so a pane cannot ask for format 0 (DT_LEFT with DT_TOP) itself. It
// gets the bar's default format instead.
int CExtStatusControlBar::GetPaneTextFormat(int nIndex) const
{
    const _ED_* pData = const_cast<CExtStatusControlBar*>(this)->GetPaneExtendedData(nIndex, false);
    return pData != nullptr && pData->m_nTextFormat != 0 ? pData->m_nTextFormat : m_nDefaultTextFormat;
}

// A non-zero kind stored with the pane wins. Otherwise a pane with an id gives 2 and a separator
// gives 1, while a bad index also gives 2.
int CExtStatusControlBar::GetPaneDrawKind(int nIndex) const
{
    if (m_hWnd == nullptr || nIndex < 0 || nIndex >= GetCount())
        return 2;
    const _ED_* pData = const_cast<CExtStatusControlBar*>(this)->GetPaneExtendedData(nIndex, false);
    if (pData != nullptr && pData->m_nDrawKind != 0)
        return pData->m_nDrawKind;
    return GetItemID(nIndex) != 0 ? 2 : 1;
}

bool CExtStatusControlBar::GetPaneRect(int nPane, RECT& rc)
{
    if (m_hWnd == nullptr || nPane < 0 || nPane >= GetCount())
        return false;
    CRect rcItem;
    GetItemRect(nPane, &rcItem);
    rc = rcItem;
    return true;
}

COLORREF CExtStatusControlBar::GetPaneTextColor(int nIndex, bool bEnabled) const
{
    const _ED_* pData = const_cast<CExtStatusControlBar*>(this)->GetPaneExtendedData(nIndex, false);
    if (pData == nullptr)
        return static_cast<COLORREF>(-1);
    return bEnabled ? pData->m_clrText : pData->m_clrTextDisabled;
}

COLORREF CExtStatusControlBar::GetPaneBkColor(int nIndex) const
{
    const _ED_* pData = const_cast<CExtStatusControlBar*>(this)->GetPaneExtendedData(nIndex, false);
    return pData != nullptr ? pData->m_clrBack : static_cast<COLORREF>(-1);
}

// Returns -1 for a point between panes, and also where another window covers the bar, because the
// window under the point must be the bar or one of its children.
int CExtStatusControlBar::HitTestPane(const CPoint& ptClient) const
{
    if (m_hWnd == nullptr || GetCount() == 0)
        return -1;
    CPoint ptScreen(ptClient);
    ClientToScreen(&ptScreen);
    const HWND hWndUnder = ::WindowFromPoint(ptScreen);
    if (hWndUnder != m_hWnd && !::IsChild(m_hWnd, hWndUnder))
        return -1;
    for (int i = 0; i < GetCount(); ++i)
    {
        CRect rc;
        GetItemRect(i, &rc);
        if (rc.PtInRect(ptClient))
            return i;
    }
    return -1;
}

// In separator mode panes have no outlines and a line is drawn between them. A theme that hides
// pane outlines forces the mode; otherwise the option decides.
bool CExtStatusControlBar::IsSeparatorMode() const
{
    if (IsThemed())
    {
        CExtPaintManager* pPM = g_PaintManager.GetPM();
        if (pPM != nullptr && pPM->IsStatusPaneOutlineHidden(const_cast<CExtStatusControlBar*>(this)))
            return true;
    }
    return (m_nOptions & OPT_SEPARATORS) != 0;
}

void CExtStatusControlBar::ShowPaneTip(const CRect& rcScreen, LPCTSTR lpszText)
{
    if (lpszText == nullptr || *lpszText == '\0' || CExtServices::Installed<CExtFramePopupServices>() == nullptr ||
        m_nTipStyle == 0)
        return;
    CExtServices::Get<CExtFramePopupServices>().ShowTip(m_hWnd, rcScreen, lpszText, m_nTipStyle);
}

// Tells the framework's tooltip which pane is under the mouse, -1 for none. A separator answers 0,
// which still counts as a hit.
INT_PTR CExtStatusControlBar::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
    // The toolkit's tip window shows the tips when it is there.
    if ((m_nTipStyle != 0 && CExtServices::Installed<CExtFramePopupServices>() != nullptr) ||
        CExtServices::Get<CExtFramePopupServices>().IsAnyMenuTracking())
        return -1;
    const int nIndex = HitTestPane(point);
    if (nIndex < 0)
        return -1;
    if (pTI != nullptr)
    {
        CRect rc;
        GetItemRect(nIndex, &rc);
        pTI->hwnd = m_hWnd;
        pTI->uId = GetItemID(nIndex);
        pTI->rect = rc;
        const CString sTip = GetTipText(nIndex);
        // With no tip of its own, the pane lets the tooltip ask for the text by notification when
        // it needs it.
        if (sTip.IsEmpty())
            pTI->lpszText = LPSTR_TEXTCALLBACK;
        else
        {
            // The framework frees this text with free(), so it must come from malloc and cannot
            // point into the local string. The extra byte is the terminating zero.
            const size_t nLen = static_cast<size_t>(sTip.GetLength()) + 1;
            char* psz = static_cast<char*>(std::malloc(nLen));
            if (psz == nullptr)
                return -1;
            std::memcpy(psz, static_cast<LPCTSTR>(sTip), nLen);
            pTI->lpszText = psz;
        }
    }
    // The framework takes a changed value as a new tool, so moving between two panes with the same
    // id does not start a new tip.
    return static_cast<INT_PTR>(GetItemID(nIndex));
}

// ---------------------------------------------------------------------------
// Painting

void CExtStatusControlBar::RefreshColors()
{
    // Without a paint manager the colours stay as they were.
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    if (pPM == nullptr)
        return;
    const COLORREF clrBack = pPM->GetColor(1000, this);
    // DoPaint comes through here on each paint, so the native control is told only when the
    // background really changes.
    if (clrBack != m_clrBackground && m_hWnd != nullptr)
        SendMessage(CCM_SETBKCOLOR, 0, static_cast<LPARAM>(clrBack));
    // Must be set before m_clrBorder, which takes this value when the bar is not themed.
    m_clrBackground = clrBack;
    m_clr1015 = pPM->GetColor(1015, this);
    m_clrBorder = IsThemed() ? pPM->GetColor(COLOR_3DSHADOW, this) : m_clrBackground;
    m_clrText = pPM->GetColor(COLOR_BTNTEXT, this);
    m_clrTextDisabled = pPM->GetColor(1017, this);
}

bool CExtStatusControlBar::IsGripperVisible() const
{
    const CWnd* pFrame = GetParentFrame();
    if (pFrame == nullptr)
        return true;
    return (pFrame->GetStyle() & WS_THICKFRAME) != 0;
}

// The strip at the right end of the client area kept for the size gripper, over its full height.
// Empty when there is no parent frame, when the frame is maximised, or when its size limits rule
// the box out.
CRect CExtStatusControlBar::CalcGripperBox() const
{
    CRect rcClient;
    GetClientRect(&rcClient);
    const CWnd* pFrame = GetParentFrame();
    if (pFrame == nullptr || pFrame->IsZoomed())
        return CRect(0, 0, 0, 0);
    CRect rcFrame;
    pFrame->GetWindowRect(&rcFrame);
    // The frame adjusts these limits in its own handler, so they are filled with starting values
    // first. An answer other than 0 is taken as no gripper.
    MINMAXINFO mmi = {};
    mmi.ptMaxSize.x = mmi.ptMaxTrackSize.x = rcFrame.Width();
    mmi.ptMaxSize.y = mmi.ptMaxTrackSize.y = rcFrame.Height();
    mmi.ptMinTrackSize.x = ::GetSystemMetrics(SM_CXMINTRACK);
    mmi.ptMinTrackSize.y = ::GetSystemMetrics(SM_CYMINTRACK);
    if (::SendMessage(pFrame->GetSafeHwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi)) != 0)
        return CRect(0, 0, 0, 0);
    // Both directions must be at the limit. With a minimum of 640 by 480, a frame of that size
    // gets no box, but one of 800 by 480 does.
    if (mmi.ptMinTrackSize.x >= rcFrame.Width() && mmi.ptMinTrackSize.y >= rcFrame.Height())
        return CRect(0, 0, 0, 0);
    return CRect(rcClient.right - ::GetSystemMetrics(SM_CXVSCROLL), rcClient.top, rcClient.right, rcClient.bottom);
}

// Computes the right edge to paint for the last pane; the others keep theirs. With an edge of 2, a
// pane at 500 with a stored width of 60 ends at 500 + 6 + 60 = 566.
int CExtStatusControlBar::LastPaneRight(int nIndex, const CRect& rcPane, const CRect& rcClient) const
{
    if (nIndex != GetCount() - 1)
        return rcPane.right;
    UINT nID = 0, nStyle = 0;
    int cx = 0;
    GetPaneInfo(nIndex, nID, nStyle, cx);
    if ((nStyle & SBPS_STRETCH) != 0)
    {
        // A stretching pane runs to the end of the client area less the size grip. For a width of
        // 800, a small icon of 16 and an edge of 2 it ends at 782.
        int nRight = rcClient.right;
        if ((GetStyle() & SBARS_SIZEGRIP) != 0)
            nRight -= ::GetSystemMetrics(SM_CXSMICON) + ::GetSystemMetrics(SM_CXEDGE);
        return nRight;
    }
    return rcPane.left + 3 * ::GetSystemMetrics(SM_CXEDGE) + cx;
}

CRect CExtStatusControlBar::GetPanePaintRect(int nIndex) const
{
    if (m_hWnd == nullptr || nIndex < 0 || nIndex >= GetCount())
        return CRect(0, 0, 0, 0);
    CRect rcClient, rc;
    GetClientRect(&rcClient);
    GetItemRect(nIndex, &rc);
    rc.right = LastPaneRight(nIndex, rc, rcClient);
    return rc;
}

// The theme's own status bar background comes first, then the docker's background if the theme
// wants it inherited, and last the plain cached colour.
void CExtStatusControlBar::PaintBackground(CDC& dc, const CRect& rc)
{
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    if (IsThemed() && pPM != nullptr)
    {
        if (pPM->PaintStatusBarBackground(&dc, rc, this))
            return;
        if (pPM->IsDockerBackgroundInherited(this) && pPM->PaintDockerBackground(true, &dc, this))
            return;
    }
    dc.FillSolidRect(&rc, m_clrBackground);
}

// A colour set for the pane wins and the theme is not asked. With neither, the bar's background
// shows through.
void CExtStatusControlBar::PaintPaneBackground(CDC& dc, int nIndex, const CRect& rc)
{
    const COLORREF clr = GetPaneBkColor(nIndex);
    if (clr != static_cast<COLORREF>(-1))
    {
        dc.FillSolidRect(&rc, clr);
        return;
    }
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    if (IsThemed() && pPM != nullptr)
        pPM->PaintStatusPaneBackground(&dc, nIndex, rc, this);
}

// The theme may paint the whole pane, in which case nothing below runs, the outline included.
// Otherwise the icon, the text and the outline are drawn here in that order.
void CExtStatusControlBar::PaintPane(CDC& dc, int nIndex, const CRect& rc, UINT nStyle, HICON hIcon, LPCTSTR lpszText,
                                     UINT nFormat)
{
    const bool bDisabled = (nStyle & SBPS_DISABLED) != 0;
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    if (IsThemed() && pPM != nullptr &&
        pPM->PaintStatusPaneText(&dc, nIndex, rc, nStyle, hIcon, lpszText, nFormat,
                                 GetPaneTextColor(nIndex, !bDisabled), this))
        return;
    CRect rcText(rc);
    if (hIcon != nullptr)
    {
        ICONINFO ii = {};
        int cxIcon = ::GetSystemMetrics(SM_CXSMICON), cyIcon = ::GetSystemMetrics(SM_CYSMICON);
        // GetIconInfo creates copies of the icon's bitmaps, which must be deleted or each paint
        // would leak them. An icon without a colour bitmap keeps the system's small icon size.
        if (::GetIconInfo(hIcon, &ii))
        {
            BITMAP bm = {};
            if (ii.hbmColor != nullptr && ::GetObject(ii.hbmColor, sizeof bm, &bm) != 0)
            {
                cxIcon = bm.bmWidth;
                cyIcon = bm.bmHeight;
            }
            if (ii.hbmColor != nullptr)
                ::DeleteObject(ii.hbmColor);
            if (ii.hbmMask != nullptr)
                ::DeleteObject(ii.hbmMask);
        }
        ::DrawIconEx(dc.GetSafeHdc(), rc.left + 1, rc.top + (rc.Height() - cyIcon) / 2, hIcon, cxIcon, cyIcon, 0,
                     nullptr, DI_NORMAL);
        // One pixel is left free on each side of the icon: with the pane at 10 and an icon 16
        // wide, the text area starts at 28.
        rcText.left = rc.left + 1 + cxIcon + 1;
    }
    const bool bEmpty = lpszText == nullptr || *lpszText == '\0';
    if (!(bDisabled && ((m_nOptions & OPT_HIDE_DISABLED_TEXT) != 0 || bEmpty)))
    {
        rcText.DeflateRect(2, 0);
        if (!bEmpty)
        {
            COLORREF clr = GetPaneTextColor(nIndex, !bDisabled);
            // An enabled pane without its own colour needs none here, as DoPaint has already
            // selected the bar's text colour.
            if (clr == static_cast<COLORREF>(-1) && bDisabled)
                clr = m_clrTextDisabled;
            // With no colour to set, the current one is read instead, so the restore below is
            // right in both cases.
            const COLORREF clrOld = clr != static_cast<COLORREF>(-1) ? dc.SetTextColor(clr) : dc.GetTextColor();
            ExtDrawText(dc.GetSafeHdc(), lpszText, -1, &rcText, nFormat);
            dc.SetTextColor(clrOld);
        }
    }
    // The first pane ignores its SBPS_NOBORDERS style: its outline depends on
    // OPT_FIRST_PANE_BORDERS alone.
    const bool bOutline = !IsSeparatorMode() &&
                          (nIndex > 0 ? (nStyle & SBPS_NOBORDERS) == 0 : (m_nOptions & OPT_FIRST_PANE_BORDERS) != 0);
    if (bOutline && pPM != nullptr)
    {
        CExtPaintManager::BarBordersPaintData borders(this, CExtPaintManager::BarBordersPaintData::KIND_STATUS_PANE,
                                                      GetBarStyle(), rc);
        pPM->PaintControlBarBorders(dc, borders);
    }
    else if (bOutline)
    {
        const COLORREF clrShadow = pPM != nullptr ? pPM->GetColor(COLOR_3DSHADOW, this) : ::GetSysColor(COLOR_3DSHADOW);
        const COLORREF clrLight =
            pPM != nullptr ? pPM->GetColor(COLOR_3DHILIGHT, this) : ::GetSysColor(COLOR_3DHILIGHT);
        dc.Draw3dRect(&rc, clrShadow, clrLight);
    }
}

void CExtStatusControlBar::PaintGripper(CDC& dc, const CRect& rc)
{
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    if (!IsThemed() || pPM == nullptr)
    {
        dc.FillSolidRect(&rc, m_clrBackground);
        return;
    }
    if (IsGripperVisible())
    {
        CRect rcGripper(rc);
        rcGripper.OffsetRect(-1, -1);
        pPM->PaintSizeGripper(dc, rcGripper, this);
    }
}

// The theme may draw the separator itself. Otherwise it fills the gap between the two panes, one
// pixel short of the top and bottom of the client area.
void CExtStatusControlBar::PaintPaneSeparator(CDC& dc, int nIndex, const CRect& rcPrev, const CRect& rcPane)
{
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    if (pPM == nullptr)
        return;
    if (pPM->PaintStatusPaneSeparator(&dc, nIndex, rcPrev, rcPane.left, this))
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    CRect rc(rcPrev.right, rcClient.top + 1, rcPane.left, rcClient.bottom - 1);
    // Touching or overlapping panes leave no gap. With both edges at 100 the line takes 100..101.
    if (rc.Width() <= 0)
        rc.right = rc.left + 1;
    pPM->PaintSeparator(dc, rc, true, true, this);
}

// Paints the whole client area through an off-screen DC, for WM_PAINT as well as for printing. The
// order matters: colours first, then background, panes and separators, and the gripper last.
void CExtStatusControlBar::DoPaint(CDC* pDC)
{
    if (pDC == nullptr || m_hWnd == nullptr)
        return;
    RefreshColors();
    CRect rcClient;
    GetClientRect(&rcClient);
    ExcludeChildAreas(pDC->GetSafeHdc(), m_hWnd);
    CExtMemoryDC dc(pDC, &rcClient, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_FILL_BACKGROUND);
    UpdateAllPanes(FALSE, TRUE);
    PaintBackground(dc, rcClient);
    const CRect rcGripper = CalcGripperBox();
    // Keeps a long last pane from painting into the gripper's corner. The clip is lifted again
    // before the gripper is drawn.
    if (!rcGripper.IsRectEmpty())
        dc.ExcludeClipRect(&rcGripper);
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    CFont* pOldFont = pPM != nullptr ? dc.SelectObject(&pPM->m_FontNormal) : nullptr;
    const int nOldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF clrOldText = dc.SetTextColor(m_clrText);
    const bool bSeparators = IsSeparatorMode();
    CRect rcPrev;
    for (int i = 0; i < GetCount(); ++i)
    {
        const CRect rc = GetPanePaintRect(i);
        HICON hIcon = nullptr;
        if ((m_nOptions & OPT_NO_PANE_ICONS) == 0)
            hIcon = reinterpret_cast<HICON>(SendMessage(SB_GETICON, static_cast<WPARAM>(i), 0));
        // A pane whose control shows paints no text of its own: the control
        // covers the pane but for its edges, where the text would show as
        // stubs around it.
        const CString sText = PaneControlShown(i) ? CString() : GetPaneText(i);
        PaintPaneBackground(dc, i, rc);
        PaintPane(dc, i, rc, GetPaneStyle(i), hIcon, sText.IsEmpty() ? nullptr : static_cast<LPCTSTR>(sText),
                  static_cast<UINT>(GetPaneTextFormat(i)));
        if (bSeparators && i > 0)
            PaintPaneSeparator(dc, i, rcPrev, rc);
        // PaintPaneSeparator needs the rectangle as painted, whose right edge may differ from the
        // one GetItemRect gives.
        rcPrev = rc;
    }
    if (pOldFont != nullptr)
        dc.SelectObject(pOldFont);
    dc.SetBkMode(nOldMode);
    dc.SetTextColor(clrOldText);
    if (!rcGripper.IsRectEmpty())
    {
        dc.SelectClipRgn(nullptr);
        PaintGripper(dc, rcGripper);
    }
}

// Besides painting, this shrinks rect to what lies inside the borders, as the framework's version
// does, and callers may go on with the result. With a border height of 1, CBRS_BORDER_TOP moves
// the top down by 2.
void CExtStatusControlBar::DrawBorders(CDC* pDC, CRect& rect)
{
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    if (!IsThemed() || pPM == nullptr || pDC == nullptr)
    {
        CStatusBar::DrawBorders(pDC, rect);
        return;
    }
    CExtPaintManager::BarBordersPaintData data(this, CExtPaintManager::BarBordersPaintData::KIND_STATUS_BAR, m_dwStyle,
                                               rect);
    pPM->PaintControlBarBorders(*pDC, data);
    // The room the framework's border takes.
    const int cx = ::GetSystemMetrics(SM_CXBORDER), cy = ::GetSystemMetrics(SM_CYBORDER);
    if ((m_dwStyle & CBRS_BORDER_TOP) != 0)
        rect.top += 2 * cy;
    if ((m_dwStyle & CBRS_BORDER_BOTTOM) != 0)
        rect.bottom -= 2 * cy;
    if ((m_dwStyle & CBRS_BORDER_LEFT) != 0)
        rect.left += 2 * cx;
    if ((m_dwStyle & CBRS_BORDER_RIGHT) != 0)
        rect.right -= 2 * cx;
}

// ---------------------------------------------------------------------------
// Window procedure

LRESULT CExtStatusControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_PAINT:
        // The area must be validated even though nothing is drawn, or Windows would go on sending
        // WM_PAINT.
        if (m_bPaintingOff)
        {
            ::ValidateRect(m_hWnd, nullptr);
            return 0;
        }
        if (IsThemed())
        {
            CPaintDC dc(this);
            DoPaint(&dc);
            return 0;
        }
        break;
    case WM_ERASEBKGND:
        // DoPaint fills the background itself, and erasing before it would only flicker.
        if (IsThemed())
            return TRUE;
        break;
    case WM_NCHITTEST:
    {
        const bool bGripper = IsGripperVisible();
        if (bGripper && !CalcGripperBox().IsRectEmpty())
        {
            CPoint pt(lParam);
            ScreenToClient(&pt);
            CRect rcClient;
            GetClientRect(&rcClient);
            // Only the bottom corner of the gripper strip sizes the frame, so this box is lower
            // than the one CalcGripperBox returns.
            const CRect rcBox(rcClient.right - ::GetSystemMetrics(SM_CXVSCROLL),
                              rcClient.bottom - ::GetSystemMetrics(SM_CYVSCROLL), rcClient.right, rcClient.bottom);
            // In a mirrored window client coordinates run from the right, so the box lies at the
            // visible left corner and has to size that one.
            if (rcBox.PtInRect(pt))
                return (GetExStyle() & WS_EX_LAYOUTRTL) != 0 ? HTBOTTOMLEFT : HTBOTTOMRIGHT;
        }
        const LRESULT nHit = CStatusBar::WindowProc(message, wParam, lParam);
        // When the frame cannot be sized, other hits of the base class become plain client area,
        // so the corner does not offer sizing.
        return (!bGripper && nHit != HTCLIENT) ? HTCLIENT : nHit;
    }
    case WM_MOUSEMOVE:
    {
        const LRESULT lResult = CStatusBar::WindowProc(message, wParam, lParam);
        if (CExtServices::Installed<CExtFramePopupServices>() != nullptr &&
            !CExtServices::Get<CExtFramePopupServices>().IsAnyMenuTracking() && m_nTipStyle != 0)
        {
            // m_nLastTipPane is the pane whose tip was shown last, or -1. Moving from pane 2 to
            // pane 3, both with tips, shows the new tip; going on to pane 4 without one hides it
            // and stores -1, so a return to pane 3 shows its tip again.
            const int nIndex = HitTestPane(CPoint(lParam));
            const CString sTip = nIndex >= 0 ? GetTipText(nIndex) : CString();
            if (!sTip.IsEmpty() && nIndex != m_nLastTipPane)
            {
                CRect rc;
                GetItemRect(nIndex, &rc);
                ClientToScreen(&rc);
                ShowPaneTip(rc, sTip);
            }
            else if (sTip.IsEmpty() && m_nLastTipPane >= 0)
                CExtServices::Get<CExtFramePopupServices>().HideTip();
            m_nLastTipPane = sTip.IsEmpty() ? -1 : nIndex;
        }
        return lResult;
    }
    case WM_CONTEXTMENU:
    {
        if (CExtServices::Installed<CExtFramePopupServices>() == nullptr)
            return 0;
        CFrameWnd* pFrame = GetParentFrame();
        // A floating bar sits in a mini frame, and the menu is for the frame that owns it.
        if (pFrame != nullptr && pFrame->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd)))
            pFrame = pFrame->GetParentFrame();
        if (pFrame == nullptr)
            return 0;
        POINT pt;
        ::GetCursorPos(&pt);
        CExtServices::Get<CExtFramePopupServices>().TrackBarsMenu(pFrame, m_hWnd, pt);
        return 0;
    }
    case WM_CANCELMODE:
        CExtServices::Get<CExtFramePopupServices>().CancelMenuTracking();
        break;
    case WM_SETTINGCHANGE:
    case WM_SYSCOLORCHANGE:
    case WM_THEMECHANGED:
    {
        // The installed theme (and through it the command manager) hears of
        // the change, then the colours follow it.
        const LRESULT lResult = CStatusBar::WindowProc(message, wParam, lParam);
        if (message == WM_SETTINGCHANGE)
            g_PaintManager.OnSettingChange(this, static_cast<UINT>(wParam), reinterpret_cast<LPCTSTR>(lParam));
        else if (message == WM_SYSCOLORCHANGE)
            g_PaintManager.OnSysColorChange(this);
        else
            g_PaintManager.OnThemeChanged(this, wParam, lParam);
        // A handler of the change may have destroyed the window, hence the check. After
        // WM_THEMECHANGED the colours are left to the next themed paint, which refreshes them
        // itself.
        if (message != WM_THEMECHANGED && ::IsWindow(m_hWnd))
            RefreshColors();
        return lResult;
    }
    case WM_DISPLAYCHANGE:
    {
        const LRESULT lResult = CStatusBar::WindowProc(message, wParam, lParam);
        g_PaintManager.OnDisplayChange(this, static_cast<INT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return lResult;
    }
    case WM_NCPAINT:
        if (IsThemed())
        {
            // The border of the window around the client area.
            RefreshColors();
            CWindowDC dc(this);
            CRect rcWindow, rcClient;
            GetWindowRect(&rcWindow);
            GetClientRect(&rcClient);
            ClientToScreen(&rcClient);
            // A window DC starts at the window's corner, so both rectangles are moved there. With
            // the window at 100,500 and the client area at 102,502, the client area starts at 2,2.
            // The window rectangle must be moved last, as its corner is the offset for both.
            rcClient.OffsetRect(-rcWindow.left, -rcWindow.top);
            rcWindow.OffsetRect(-rcWindow.left, -rcWindow.top);
            // Border painting must not touch the client area, which WM_PAINT draws.
            dc.ExcludeClipRect(&rcClient);
            CRect rcBorder(rcWindow);
            DrawBorders(&dc, rcBorder);
            return 0;
        }
        break;
    case WM_SIZEPARENT:
    {
        const LRESULT lResult = CStatusBar::WindowProc(message, wParam, lParam);
        // The parent's layout may have moved or resized the bar, so the bar and its controls are
        // redrawn in full.
        if (::IsWindow(m_hWnd))
            RedrawWindow(nullptr, nullptr, RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
        return lResult;
    }
    case WM_PRINT:
    case WM_PRINTCLIENT:
        if (IsThemed())
        {
            const HDC hDC = reinterpret_cast<HDC>(wParam);
            if ((lParam & (PRF_CLIENT | PRF_ERASEBKGND)) != 0)
            {
                POINT ptOld = {0, 0};
                // When the frame is printed too, the DC starts at the window's corner while
                // DoPaint uses client coordinates, so the origin is shifted for the call. The same
                // test guards the restore, as ptOld is filled only here.
                if ((lParam & PRF_NONCLIENT) != 0)
                {
                    CRect rcWnd, rcClient;
                    GetWindowRect(&rcWnd);
                    GetClientRect(&rcClient);
                    ClientToScreen(&rcClient);
                    ::OffsetViewportOrgEx(hDC, rcClient.left - rcWnd.left, rcClient.top - rcWnd.top, &ptOld);
                }
                DoPaint(CDC::FromHandle(hDC));
                if ((lParam & PRF_NONCLIENT) != 0)
                    ::SetViewportOrgEx(hDC, ptOld.x, ptOld.y, nullptr);
            }
            // DoPaint draws no child windows, so the controls are printed by passing the message
            // on to them.
            if ((lParam & PRF_CHILDREN) != 0)
                SendDcMessageToChildren(m_hWnd, message, hDC, lParam, false);
            return 1;
        }
        break;
    default:
        break;
    }
    return CStatusBar::WindowProc(message, wParam, lParam);
}

void CExtStatusControlBar::PostNcDestroy()
{
    // Catches entries left or added since OnDestroy. It must come before the base call, which may
    // delete this object.
    RemoveAllPaneControls();
    CStatusBar::PostNcDestroy();
}
