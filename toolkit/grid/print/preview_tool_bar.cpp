/*
 * Builds the preview's tool bar and turns its zoom slider into zoom levels of the host.
 * CreatePreviewToolBar makes the bar as a child of the container, binds it to the command profile,
 * loads the buttons and then adds labels and removes buttons by command id. The slider comes last
 * and needs the profile binding made earlier. From then on its scroll messages reach the bar's
 * WindowProc, which passes the position to the host's SetZoomState, so slider and host share one
 * zoom level.
 */
#include "toolkit/grid/print/preview_tool_bar.h"

#include "toolkit/base/cmd_manager.h"
#include "toolkit/grid/print/host_wnd.h"
#include "toolkit/grid/print/print_ids.h"
#include "toolkit/grid/print/printable.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/toolbar/bar_label_button.h"

IMPLEMENT_DYNCREATE(CExtPPVW_ToolBar, CExtToolControlBar)

CExtPPVW_ToolBar::CExtPPVW_ToolBar() : m_pHost(nullptr) {}

int CExtPPVW_ToolBar::FindButtonIndex(UINT nCmdID) const
{
    // Hidden buttons are found as well, since only separators and other commands are skipped. An
    // index holds only until the next insert or removal.
    const int nCount = GetButtonsCount();
    for (int i = 0; i < nCount; ++i)
    {
        CExtBarButton* pButton = GetButton(i);
        if (pButton != nullptr && !pButton->IsSeparator() && pButton->GetCmdID(false) == nCmdID)
            return i;
    }
    return -1;
}

bool CExtPPVW_ToolBar::AddZoomSlider()
{
    // Refuses a second slider, and a bar without a window, which could be neither the slider's
    // parent nor bound to a profile.
    if (m_wndZoomSlider.GetSafeHwnd() != nullptr || GetSafeHwnd() == nullptr)
        return false;
    LPCTSTR lpszProfile = g_CmdManager->FindProfileForWindow(GetSafeHwnd());
    if (lpszProfile == nullptr)
        return false;
    // The slider's button needs a command in the profile, and it is allocated here when the
    // profile has none yet.
    if (g_CmdManager->FindCommand(lpszProfile, ID_EXT_PPVW_ZOOM_PAGE) == nullptr)
        g_CmdManager->AllocCommand(lpszProfile, ID_EXT_PPVW_ZOOM_PAGE);
    const int nZoomIn = FindButtonIndex(ID_EXT_PPVW_ZOOM_IN);
    if (nZoomIn >= 0)
        GetButton(nZoomIn)->ModifyStyle(CExtBarButton::STYLE_HIDDEN);
    const int nZoomOut = FindButtonIndex(ID_EXT_PPVW_ZOOM_OUT);
    if (nZoomOut < 0)
        return false;
    GetButton(nZoomOut)->ModifyStyle(CExtBarButton::STYLE_HIDDEN);
    CExtBarButton* pButton = CreateButton(ID_EXT_PPVW_ZOOM_PAGE, 0);
    if (pButton == nullptr)
        return false;
    // A button that was not inserted still belongs to this method and is deleted here. After a
    // successful insert it is taken out through RemoveButton instead.
    if (!InsertButton(nZoomOut + 1, pButton, false))
    {
        delete pButton;
        return false;
    }
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    const int cx = pPM != nullptr ? pPM->UiScale(123, 0) : 123;
    const int cy = pPM != nullptr ? pPM->UiScale(24, 1) : 24;
    if (!m_wndZoomSlider.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | SBS_HORZ | 0x04,
                                CRect(0, 0, cx, cy), this, ID_EXT_PPVW_ZOOM_PAGE))
    {
        RemoveButton(nZoomOut + 1, false);
        return false;
    }
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    si.nMin = 0;
    // Positions 0 to 14 give fifteen zoom levels. With a page of 1 the last reachable position is
    // 14 - 1 + 1 = 14, and 7 is the middle, where the slider starts.
    si.nMax = 14;
    si.nPage = 1;
    si.nPos = 7;
    si.nTrackPos = 7;
    m_wndZoomSlider.SetScrollInfo(&si, FALSE);
    m_wndZoomSlider.m_nStyleA |= 0x04;
    // The tips of the arrows and of the thumb.
    m_wndZoomSlider.m_arrPartTips[0].LoadString(IDS_EXT_PPVW_TIP_ZOOM_OUT);
    m_wndZoomSlider.m_arrPartTips[1].LoadString(IDS_EXT_PPVW_TIP_ZOOM_IN);
    m_wndZoomSlider.m_arrPartTips[4].LoadString(IDS_EXT_PPVW_TIP_ZOOM);
    // The button gives the slider its place in the bar, so the layout is computed again after the
    // attachment.
    pButton->AttachCtrl(m_wndZoomSlider.GetSafeHwnd(), true);
    RecalcButtonsLayout();
    return true;
}

LRESULT CExtPPVW_ToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CONTEXTMENU:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        // Only the slider's own messages are taken, recognised by the control handle in lParam.
        // Other scroll messages go on to the base class.
        if (m_wndZoomSlider.GetSafeHwnd() != nullptr && reinterpret_cast<HWND>(lParam) == m_wndZoomSlider.GetSafeHwnd())
        {
            SCROLLINFO si = {};
            si.cbSize = sizeof(si);
            si.fMask = SIF_ALL;
            int nLevel;
            // While the thumb is dragged the new position is in nTrackPos and nPos may still hold
            // the old one. For the other scroll codes nPos is current.
            if (m_wndZoomSlider.GetScrollInfo(&si, SIF_ALL))
                nLevel = LOWORD(wParam) == SB_THUMBTRACK ? si.nTrackPos : si.nPos;
            else
                nLevel = m_wndZoomSlider.GetScrollPos();
            if (m_pHost != nullptr && m_pHost->GetSafeHwnd() != nullptr)
                m_pHost->SetZoomState(m_pHost->m_nPageMode, m_pHost->m_nViewMode, nLevel);
            return 0;
        }
        break;
    default:
        break;
    }
    return CExtToolControlBar::WindowProc(message, wParam, lParam);
}

// ---- the mix-in's tool bar ----------------------------------------------------------------------

void CExtPPVW_Printable::CreatePreviewToolBar()
{
    CExtPPVW_HostWnd* pHost = m_pPpvWndHost;
    // Needs live windows for host and container, and does nothing when the host already has a bar.
    if (pHost == nullptr || pHost->GetSafeHwnd() == nullptr || m_pPpvWndContainer == nullptr ||
        m_pPpvWndContainer->GetSafeHwnd() == nullptr || pHost->m_pToolBar != nullptr)
        return;
    auto* pBar = new CExtPPVW_ToolBar;
    // The host's pointer is set before the window is created and taken back when creation fails,
    // so it never points to the deleted bar.
    pHost->m_pToolBar = pBar;
    pBar->m_pHost = pHost;
    if (!pBar->CreateBar("", m_pPpvWndContainer, 0xE805, 0x56002034))
    {
        pHost->m_pToolBar = nullptr;
        delete pBar;
        return;
    }
    // A bar outside a frame takes its bar style from its window's style,
    // which has none of the bar bits: the top alignment is given again.
    pBar->SetBarStyle(pBar->GetBarStyle() | (0x56002034 & 0x0040FFFF));
    pBar->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    g_CmdManager->BindWindowToProfile(m_strPpvCommandProfileName, pBar->GetSafeHwnd());
    // The host becomes the owner although the container is the parent, so the bar's commands go to
    // the host.
    pBar->SetOwner(pHost);
    pBar->LoadToolBar(IDR_EXT_PPVW_TOOLBAR, RGB(192, 192, 192));
    // These two commands show their tip text on the button as well.
    static const UINT arrTexts[2] = {ID_EXT_PPVW_PRINT, ID_EXT_PPVW_CLOSE};
    for (UINT nID : arrTexts)
        if (CExtCmdItem* pCmd = g_CmdManager->FindCommand(m_strPpvCommandProfileName, nID))
            pCmd->m_sToolbarText = pCmd->m_sTipTool;
    // Each pair is a label's command and the button it goes in front of. The label's id is also
    // the id of its string resource.
    static const UINT arrLabels[4][2] = {{ID_EXT_PPVW_PAGE_NUMBER, ID_EXT_PPVW_NEXT_PAGE},
                                         {ID_EXT_PPVW_PAGE_MODE_LABEL, ID_EXT_PPVW_PAGE_MODE_FIRST},
                                         {ID_EXT_PPVW_VIEW_MODE_LABEL, ID_EXT_PPVW_FIT_WIDTH},
                                         {ID_EXT_PPVW_ZOOM_LABEL, ID_EXT_PPVW_ZOOM_IN}};
    for (const auto& pair : arrLabels)
    {
        CExtCmdItem* pCmd = g_CmdManager->FindCommand(m_strPpvCommandProfileName, pair[0]);
        if (pCmd == nullptr)
            pCmd = g_CmdManager->AllocCommand(m_strPpvCommandProfileName, pair[0]);
        if (pCmd == nullptr)
            continue;
        CString strText;
        strText.LoadString(pair[0]);
        pCmd->m_sToolbarText = strText;
        pCmd->m_sMenuText = strText;
        pCmd->m_sTipTool = strText;
        // Looked up anew for each label, because every insert shifts the buttons behind it.
        // Without the target button the command keeps its texts but no label is made.
        const int nBefore = pBar->FindButtonIndex(pair[1]);
        if (nBefore < 0)
            continue;
        auto* pLabel = new CExtBarLabelButton(pBar, pair[0]);
        if (!pBar->InsertButton(nBefore, pLabel, false))
            delete pLabel;
    }
    static const UINT arrRemoved[3] = {ID_EXT_PPVW_QUICK_PRINT, ID_EXT_PPVW_PRINT_PREVIEW, ID_EXT_PPVW_OPTIONS};
    for (UINT nID : arrRemoved)
    {
        // The index is searched again for each command, since a removal moves the later buttons.
        const int nIndex = pBar->FindButtonIndex(nID);
        if (nIndex >= 0)
            pBar->RemoveButton(nIndex, false);
    }
    // The host takes over the slider's starting position, so that both begin at the same level.
    if ((pHost->m_nHostFlags & CExtPPVW_HostWnd::HOST_ZOOM_SLIDER) != 0 && pBar->AddZoomSlider())
        pHost->m_nZoomLevel = pBar->m_wndZoomSlider.GetScrollPos();
    pBar->RecalcButtonsLayout();
}
