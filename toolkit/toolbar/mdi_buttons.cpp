// The MDI child buttons of the menu bar, and the menu bar's operations that
// keep them in step with the active child (SyncMdiButtons,
// GetMdiButtonsMetrics).
#include "toolkit/toolbar/mdi_buttons.h"

#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/base/resource_manager.h"
#include "toolkit/docking/bars/control_bar.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/toolbar/menu_control_bar.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Stands in for the hidden caption of a maximized MDI child with two menu-bar buttons that act on
// the child's own system menu and system commands. SyncMdiButtons inserts or removes them and
// hands both the same child window, which each button later resolves through GetChildHwnd. For the
// caption group, GetMdiButtonsMetrics derives sizes and flags from the child's styles, and
// CalcParts turns them into rectangles. Measuring, painting, hit testing and tips share that
// layout, so a change to one calculation must suit the others. CalcParts has to run after the
// metrics are filled and before a part rectangle is read.
IMPLEMENT_DYNCREATE(CExtBarMdiDocButton, CExtBarButton)
IMPLEMENT_DYNCREATE(CExtBarMdiRightButton, CExtBarMdiDocButton)

namespace {

// Reads the window's current system menu without resetting it. A null window, a window without a
// system menu and a menu without the command all count as disabled, so callers need no checks of
// their own.
bool IsSystemCommandEnabled(HWND hWnd, UINT nCmd)
{
    HMENU hSysMenu = hWnd != nullptr ? ::GetSystemMenu(hWnd, FALSE) : nullptr;
    if (hSysMenu == nullptr)
        return false;
    // GetMenuState reports a missing item as -1, which has to be told apart from a set of state
    // flags.
    const UINT nState = ::GetMenuState(hSysMenu, nCmd, MF_BYCOMMAND);
    return nState != UINT(-1) && (nState & (MF_GRAYED | MF_DISABLED)) == 0;
}

// A tool-tip text allocated for the tip control (it frees it).
LPSTR AllocTipText(const CString& sText)
{
    // The extra byte is for the terminating zero, which the copy below takes along with the text.
    const size_t nBytes = static_cast<size_t>(sText.GetLength()) + 1;
    // Allocated with malloc because MFC's tool-tip code releases such a text with free; memory
    // from new would not match. A failed allocation gives null.
    LPSTR lpsz = static_cast<LPSTR>(::malloc(nBytes));
    if (lpsz != nullptr)
        std::memcpy(lpsz, static_cast<LPCSTR>(sText), nBytes);
    return lpsz;
}

} // namespace

// ---- the document button ---------------------------------------------------

CExtBarMdiDocButton::CExtBarMdiDocButton(CExtToolControlBar* pBar, UINT nCmdID, DWORD dwStyle)
    : CExtBarButton(pBar, nCmdID, dwStyle)
{}

CExtMenuControlBar* CExtBarMdiDocButton::GetMenuBar() const
{
    // The base class stores a general tool bar, so this yields null when the button sits on a bar
    // of another type or on none. Callers test the result before they use menu-bar operations.
    return dynamic_cast<CExtMenuControlBar*>(m_pBar);
}

// Only a change of window empties the icon, so repeated calls with the same child, as
// SyncMdiButtons makes, keep the cached image.
HWND CExtBarMdiDocButton::SetMdiDocIconSource(HWND hWndChild)
{
    const HWND hPrevious = m_hWndChild;
    m_hWndChild = hWndChild;
    if (hPrevious != hWndChild)
        m_icon.Empty();
    return hPrevious;
}

HWND CExtBarMdiDocButton::GetChildHwnd() const
{
    // A stored handle can outlive its window, hence the IsWindow test. When it fails, the bar is
    // asked for its active child, and a child that is not maximized is refused because its own
    // caption is then visible.
    if (m_hWndChild != nullptr && ::IsWindow(m_hWndChild))
        return m_hWndChild;
    CExtMenuControlBar* pBar = GetMenuBar();
    if (pBar == nullptr)
        return nullptr;
    bool bMaximized = false;
    const HWND hWndChild = pBar->GetActiveMdiChild(&bMaximized);
    return bMaximized ? hWndChild : nullptr;
}

CWnd* CExtBarMdiDocButton::GetCmdTargetWnd() const
{
    const HWND hWndChild = GetChildHwnd();
    // FromHandle may return a temporary MFC wrapper, so the pointer is for immediate use and must
    // not be stored. Without a child the command goes to the base class's target.
    return hWndChild != nullptr ? CWnd::FromHandle(hWndChild) : CExtBarButton::GetCmdTargetWnd();
}

// The disabled bit is filtered here on reading and in SetStyle and ModifyStyle on writing, so
// general code that disables a command cannot grey this button.
DWORD CExtBarMdiDocButton::GetStyle() const
{
    return CExtBarButton::GetStyle() & ~STYLE_DISABLED;
}

void CExtBarMdiDocButton::SetStyle(DWORD dwStyle)
{
    CExtBarButton::SetStyle(dwStyle & ~STYLE_DISABLED);
}

void CExtBarMdiDocButton::ModifyStyle(DWORD dwAdd, DWORD dwRemove)
{
    // Only the bits to add are filtered; a request to remove the disabled bit may pass, since it
    // agrees with the rule.
    CExtBarButton::ModifyStyle(dwAdd & ~STYLE_DISABLED, dwRemove);
}

CSize CExtBarMdiDocButton::MeasureButton(CDC& /*dc*/, int /*nMinCx*/, int /*nMinCy*/, bool /*bHorizontal*/)
{
    // This size serves when there is no child or no usable icon, so the button keeps its place: 16
    // + 3 gives 19 x 19.
    CSize size(16, 16);
    if (CExtCmdIcon* pIcon = GetIconPtr(); pIcon != nullptr && !pIcon->IsEmpty())
        size = pIcon->GetSize();
    return CSize(size.cx + 3, size.cy + 3);
}

CExtCmdIcon* CExtBarMdiDocButton::GetIconPtr()
{
    const HWND hWndChild = GetChildHwnd();
    if (hWndChild == nullptr)
        return nullptr;
    // The cache holds only while both the window matches and an image is present. A child that
    // gave no icon leaves the image empty, so the next call asks it again.
    if (hWndChild == m_hWndIconSource && !m_icon.IsEmpty())
        return &m_icon;
    m_icon.Empty();
    m_hWndIconSource = hWndChild;
    // The sources are tried in order and the first handle that is not null wins. The messages are
    // sent synchronously to the child, which is why the result is cached and not fetched at each
    // measure or paint.
    HICON hIcon = reinterpret_cast<HICON>(::SendMessage(hWndChild, CExtControlBar::g_nMsgQueryIcon, 0, 0));
    if (hIcon == nullptr)
        hIcon = reinterpret_cast<HICON>(::SendMessage(hWndChild, WM_GETICON, ICON_SMALL, 0));
    if (hIcon == nullptr)
        hIcon = reinterpret_cast<HICON>(::SendMessage(hWndChild, WM_GETICON, ICON_BIG, 0));
    if (hIcon == nullptr)
        hIcon = reinterpret_cast<HICON>(::GetClassLongPtr(hWndChild, GCLP_HICONSM));
    if (hIcon == nullptr)
        hIcon = reinterpret_cast<HICON>(::GetClassLongPtr(hWndChild, GCLP_HICON));
    if (hIcon == nullptr || !m_icon.AssignFromHICON(hIcon, true))
        return nullptr;
    // Scaling down here keeps a big icon from enlarging the button, because MeasureButton takes
    // its size from this image.
    if (m_icon.GetSize() != CSize(16, 16))
        m_icon.AssignScaled(CSize(16, 16));
    return &m_icon;
}

bool CExtBarMdiDocButton::HasMenu(bool /*bForCustomize*/) const
{
    const HWND hWndChild = GetChildHwnd();
    return hWndChild != nullptr && ::GetSystemMenu(hWndChild, FALSE) != nullptr;
}

// Opens the child's system menu next to the button and marks the button as the bar's tracked one.
// Except where the base class handles a bar that is no menu bar, the result is UINT(-1), whether
// or not a menu opened.
UINT CExtBarMdiDocButton::OnTrackPopup(CPoint point, bool bSelectAny, bool bNoAnimation)
{
    CExtMenuControlBar* pBar = GetMenuBar();
    if (m_pBar == nullptr || m_pBar->IsCustomizeMode())
        return UINT(-1);
    if (pBar == nullptr)
        return CExtBarButton::OnTrackPopup(point, bSelectAny, bNoAnimation);
    const int nIndex = pBar->IndexOfButton(this);
    // The menu of this very button is already being tracked, so a second request must not reopen
    // it.
    if (CExtToolControlBar::g_bMenuTracking && pBar->GetTrackingButtonIndex() == nIndex)
        return UINT(-1);
    const HWND hWndChild = GetChildHwnd();
    if (hWndChild == nullptr)
        return UINT(-1);
    // Other bars' menus are closed before the new one is set up, so two buttons are not tracked at
    // once.
    CExtToolControlBar::CancelAllBarsTracking();
    if (pBar->IsFloating())
        if (CFrameWnd* pFrame = pBar->GetParentFrame())
            pFrame->BringWindowToTop();
    CRect rcButton = GetRect();
    pBar->ClientToScreen(&rcButton);
    const CPoint ptCentre = rcButton.CenterPoint();
    // The layout direction is taken from the child, not from the bar. A right-to-left child swaps
    // the alignment values used for the left and right docks; the values for the bottom dock and
    // for other positions stay the same.
    const bool bRtl = (::GetWindowLongPtr(hWndChild, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    int nAlign = 4;
    if (pBar->IsDockedAtLeft())
        nAlign = bRtl ? 3 : 1;
    else if (pBar->IsDockedAtRight())
        nAlign = bRtl ? 1 : 3;
    else if (pBar->IsDockedAtBottom())
        nAlign = 6;
    if (bSelectAny)
        nAlign |= 0x8000;
    pBar->SetTrackingButton(nIndex);
    // The last argument is true only when the close-on-double-click flag is clear, so the menu is
    // combined with the button only where a double click has no other meaning.
    const bool bOpened = pBar->TrackSystemMenu(hWndChild, &ptCentre, true, &rcButton, nAlign,
                                               (m_nMdiFlags & MDI_FLAG_CLOSE_ON_DBLCLK) == 0);
    if (bOpened)
    {
        pBar->SetTrackingButton(nIndex);
        CExtToolControlBar::g_pTrackedMenuButton = this;
    }
    CExtToolControlBar::g_bMenuTracking = true;
    return UINT(-1);
}

// Returns true on every path, so the caller is told that the double click has been dealt with even
// when nothing was closed.
bool CExtBarMdiDocButton::OnDoubleClickVeto(CPoint point)
{
    if (m_pBar == nullptr || m_pBar->OnButtonDblClick(this))
        return true;
    const HWND hWndChild = GetChildHwnd();
    // A child whose Close command is missing or greyed in its system menu is not closed by the
    // double click. The message is posted, so the child closes after this handler has returned and
    // not while the button is still in use.
    if ((m_nMdiFlags & MDI_FLAG_CLOSE_ON_DBLCLK) != 0 && hWndChild != nullptr &&
        IsSystemCommandEnabled(hWndChild, SC_CLOSE))
    {
        CPoint ptScreen = point;
        m_pBar->ClientToScreen(&ptScreen);
        ::PostMessage(hWndChild, WM_SYSCOMMAND, SC_CLOSE, MAKELPARAM(ptScreen.x, ptScreen.y));
    }
    return true;
}

// Works on the press and ignores the release. A press while this button's menu is open closes that
// menu, so the button acts as a toggle.
void CExtBarMdiDocButton::HandleClick(CPoint point, bool bDown)
{
    if (m_pBar == nullptr || m_pBar->OnButtonClickVeto(this, point, bDown) || m_pBar->IsCustomizeMode())
        return;
    if (!bDown)
        return;
    // Both tests are needed: the tracked-button pointer can still name this button after its menu
    // has gone, and some other menu may be the one that is tracking.
    const bool bWasTracked = CExtToolControlBar::g_pTrackedMenuButton == this && CExtPopupMenuWnd::IsAnyMenuTracking();
    if (bWasTracked)
    {
        CExtToolControlBar::CancelAllBarsTracking();
        return;
    }
    CExtMenuControlBar* pBar = GetMenuBar();
    // A menu bar opens the child's system menu only while this state bit is set; a bar of another
    // type goes straight on to OnTrackPopup.
    if (pBar != nullptr && (pBar->GetState() & CExtMenuControlBar::STATE_CHILD_SYSTEM_MENU) == 0)
        return;
    OnTrackPopup(point, false, false);
}

INT_PTR CExtBarMdiDocButton::GetToolTipInfo(CPoint /*point*/, TOOLINFO* /*pTI*/)
{
    // For MFC a hit-test result of -1 means that no tool is under the point, so this button shows
    // no tip.
    return -1;
}

bool CExtBarMdiDocButton::PutToPopupMenu(CExtPopupMenuWnd* pPopup)
{
    const HWND hWndChild = GetChildHwnd();
    if (pPopup == nullptr || hWndChild == nullptr)
        return false;
    HMENU hSysMenu = ::GetSystemMenu(hWndChild, FALSE);
    if (hSysMenu == nullptr)
        return false;
    CString sText;
    if (!g_ResourceManager->LoadString(sText, IDS_ACTIVE_DOCUMENT) || sText.IsEmpty())
        sText = "Active document";
    // The count before the insertion is the index of the new entry, because the entry is appended.
    // It is used below to reach the entry's submenu.
    const int nNew = pPopup->ItemGetCount();
    CExtCmdIcon* pIcon = GetIconPtr();
    if (!pPopup->ItemInsert(UINT(-1), -1, sText, pIcon != nullptr ? *pIcon : CExtCmdIcon(), hWndChild))
        return false;
    CExtPopupMenuWnd::MENUITEMDATA& item = pPopup->ItemGetAt(nNew);
    if (CExtPopupMenuWnd* pSub = item.m_pWndChild)
        pSub->UpdateFromMenu(hSysMenu, false, false);
    // Command 0 adds a separator after the entry. Its result becomes the result of the method.
    return pPopup->ItemInsert(0);
}

// ---- the caption group -------------------------------------------------------

CExtBarMdiRightButton::CExtBarMdiRightButton(CExtToolControlBar* pBar, UINT nCmdID, DWORD dwStyle)
    : CExtBarMdiDocButton(pBar, nCmdID, dwStyle)
{}

CSize CExtBarMdiRightButton::MeasureButton(CDC& /*dc*/, int /*nMinCx*/, int /*nMinCy*/, bool bHorizontal)
{
    CExtMenuControlBar* pBar = GetMenuBar();
    if (!IsVisible() || (GetStyle() & STYLE_HIDDEN) != 0)
    {
        // A hidden group stores an empty size as well as returning one, so no earlier width
        // remains reserved for it.
        SetSize(CSize(0, 0));
        return CSize(0, 0);
    }
    CExtMenuControlBar::MdiButtonsMetrics metrics;
    if (pBar != nullptr)
        pBar->GetMdiButtonsMetrics(metrics, this, bHorizontal);
    // Only a non-null bar fills the metrics, and the code relies on untouched metrics being
    // invalid. That is why pBar can be used below without another test.
    if (!metrics.IsValid())
        return CSize(1, 1);
    CSize size(metrics.m_nTotalWidth, metrics.m_nTotalHeight);
    const CSize sizeDefault = pBar->GetDefaultButtonSize();
    // Only the thickness across the bar is raised to the default button size; the length along the
    // bar stays exactly what the parts need. CalcParts centres the parts in the extra thickness.
    if (bHorizontal)
        size.cy = std::max(size.cy, sizeDefault.cy);
    else
        size.cx = std::max(size.cx, sizeDefault.cx);
    SetSize(size);
    return size;
}

UINT CExtBarMdiRightButton::OnTrackPopup(CPoint /*point*/, bool /*bSelectAny*/, bool /*bNoAnimation*/)
{
    return UINT(-1);
}

// Rebuilds the layout for each call instead of keeping rectangles, so the result follows the
// current child and button position. The gaps between parts and the margins give 0, and callers
// treat 0 as no action and no tip.
UINT CExtBarMdiRightButton::HitTestPart(CPoint point)
{
    CExtMenuControlBar* pBar = GetMenuBar();
    if (pBar == nullptr)
        return 0;
    const bool bHorz = IsHorizontalText();
    CExtMenuControlBar::MdiButtonsMetrics metrics;
    pBar->GetMdiButtonsMetrics(metrics, this, bHorz);
    if (!metrics.IsValid())
        return 0;
    metrics.CalcParts(GetRect(), bHorz);
    if (metrics.HasHelp() && metrics.m_rcHelp.PtInRect(point))
        return SC_CONTEXTHELP;
    if (metrics.HasMinimizeRestore() && metrics.m_rcRestore.PtInRect(point))
        return SC_RESTORE;
    if (metrics.HasMinimizeRestore() && metrics.m_rcMinimize.PtInRect(point))
        return SC_MINIMIZE;
    // CalcParts gives the maximize part a rectangle only when there is no minimize and restore
    // pair, so the test here repeats that condition.
    if (metrics.HasMaximize() && !metrics.HasMinimizeRestore() && metrics.m_rcMaximize.PtInRect(point))
        return SC_MAXIMIZE;
    if (metrics.HasClose() && metrics.m_rcClose.PtInRect(point))
        return SC_CLOSE;
    return 0;
}

void CExtBarMdiRightButton::PaintButton(CDC& dc, bool /*bPaintParents*/, bool /*bPaintChildren*/, bool /*bChildFlag*/)
{
    CExtMenuControlBar* pBar = GetMenuBar();
    if (pBar == nullptr || !IsVisible() || (GetStyle() & STYLE_HIDDEN) != 0 || !IsVisibleForPaint(dc))
        return;
    const bool bHorz = IsHorizontalText();
    CExtMenuControlBar::MdiButtonsMetrics metrics;
    pBar->GetMdiButtonsMetrics(metrics, this, bHorz);
    if (!metrics.IsValid())
        return;
    metrics.CalcParts(GetRect(), bHorz);
    // This start value lies far outside the bar, so no part looks hovered or pressed if the cursor
    // position cannot be read.
    CPoint ptCursor(-32767, -32767);
    if (::GetCursorPos(&ptCursor))
        pBar->ScreenToClient(&ptCursor);
    const bool bHover = IsHover();
    const bool bPressed = pBar->GetPressedButtonIndex() == pBar->IndexOfButton(this);
    const bool bEnabled = !IsDisabled();
    CExtPaintManager* pPM = g_PaintManager.CurrentPaintManager();
    auto paintPart = [&](const CRect& rcPart, UINT nSysCmd) {
        if (rcPart.IsRectEmpty())
            return;
        const bool bOver = rcPart.PtInRect(ptCursor) != FALSE;
        const bool bPartHover = bHover && bOver;
        // The bar knows only that the group as a whole is pressed. Combined with the cursor
        // position this shows a single part pressed, and the part springs back when the cursor
        // leaves it.
        const bool bPartPressed = bPressed && bOver;
        CExtPaintManager::PushButtonPaintData data(this, bHorz, rcPart, "", nullptr, true, bPartHover, bPartPressed,
                                                   false, bEnabled, false, false, false, 0, nullptr, false, nSysCmd,
                                                   !((bPartHover || bPartPressed) && bEnabled));
        pPM->PaintPushButtonMdiRight(dc, data);
    };
    if (metrics.HasHelp())
        paintPart(metrics.m_rcHelp, SC_CONTEXTHELP);
    if (metrics.HasMinimizeRestore())
    {
        paintPart(metrics.m_rcMinimize, SC_MINIMIZE);
        paintPart(metrics.m_rcRestore, SC_RESTORE);
    }
    else if (metrics.HasMaximize())
        // The maximize part restores the child, as its popup entry does:
        // it shows the restore glyph.
        paintPart(metrics.m_rcMaximize, SC_RESTORE);
    if (metrics.HasClose())
        paintPart(metrics.m_rcClose, SC_CLOSE);
}

// Acts on the release, on the part under the release point. Pressing one part and letting go over
// another therefore runs the second, and letting go in a gap does nothing.
void CExtBarMdiRightButton::HandleClick(CPoint point, bool bDown)
{
    if (m_pBar == nullptr || m_pBar->OnButtonClickVeto(this, point, bDown) || m_pBar->IsCustomizeMode() || bDown)
        return;
    CExtMenuControlBar* pBar = GetMenuBar();
    const HWND hWndChild = GetChildHwnd();
    if (pBar == nullptr || hWndChild == nullptr)
        return;
    const UINT nCmd = HitTestPart(point);
    if (nCmd == 0)
        return;
    if (nCmd == SC_RESTORE || nCmd == SC_MINIMIZE)
    {
        // Both MDI buttons go at once, before the child's state changes.
        Show(false);
        // The caption group derives from the document button class, so the first cast accepts it
        // too. The second cast keeps a group that stands at index 0 from being taken for the
        // document button.
        if (auto* pDoc = dynamic_cast<CExtBarMdiDocButton*>(pBar->GetButton(0));
            pDoc != nullptr && dynamic_cast<CExtBarMdiRightButton*>(pDoc) == nullptr)
            pDoc->Show(false);
        pBar->Invalidate();
    }
    if (nCmd == SC_MAXIMIZE)
    {
        // Posted to the MDI client, which restores the child after this handler has returned.
        // Without a client window nothing happens.
        if (const HWND hWndClient = pBar->GetMdiClient())
            ::PostMessage(hWndClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(hWndChild), 0);
        return;
    }
    CPoint ptScreen = point;
    pBar->ClientToScreen(&ptScreen);
    // The update is queued before the command is sent because SendMessage returns only after the
    // child has handled it. By then the child may be closed, so nothing below touches the button
    // or the bar.
    pBar->PostDelayedUpdate();
    ::SendMessage(hWndChild, WM_SYSCOMMAND, nCmd, MAKELPARAM(ptScreen.x, ptScreen.y));
}

bool CExtBarMdiRightButton::OnDoubleClickVeto(CPoint /*point*/)
{
    return m_pBar == nullptr || m_pBar->OnButtonDblClick(this);
}

INT_PTR CExtBarMdiRightButton::GetToolTipInfo(CPoint point, TOOLINFO* pTI)
{
    CExtMenuControlBar* pBar = GetMenuBar();
    if (pBar == nullptr)
        return -1;
    const UINT nCmd = HitTestPart(point);
    if (nCmd == 0)
        return -1;
    const bool bHorz = IsHorizontalText();
    CExtMenuControlBar::MdiButtonsMetrics metrics;
    // A nonzero hit-test result already implies valid metrics, so they are not tested again. They
    // are rebuilt because HitTestPart returns the command and not the rectangle.
    pBar->GetMdiButtonsMetrics(metrics, this, bHorz);
    metrics.CalcParts(GetRect(), bHorz);
    UINT nString = 0;
    CRect rcPart;
    switch (nCmd)
    {
    case SC_CONTEXTHELP:
        nString = IDS_TIP_HELP;
        rcPart = metrics.m_rcHelp;
        break;
    case SC_RESTORE:
        nString = IDS_TIP_RESTORE;
        rcPart = metrics.m_rcRestore;
        break;
    case SC_MINIMIZE:
        nString = IDS_TIP_MINIMIZE;
        rcPart = metrics.m_rcMinimize;
        break;
    case SC_MAXIMIZE:
        // The part restores the child: the restore tip.
        nString = IDS_TIP_RESTORE;
        rcPart = metrics.m_rcMaximize;
        break;
    default:
        nString = IDS_TIP_CLOSE;
        rcPart = metrics.m_rcClose;
        break;
    }
    if (pTI != nullptr)
    {
        CString sText;
        g_ResourceManager->LoadString(sText, nString);
        pTI->hwnd = pBar->GetSafeHwnd();
        // Each part reports its own command as the tool id, and the method returns the same value,
        // so the tip control sees a new tool when the cursor moves from one part to the next.
        pTI->uId = nCmd;
        pTI->rect = rcPart;
        pTI->lpszText = AllocTipText(sText);
    }
    return static_cast<INT_PTR>(nCmd);
}

bool CExtBarMdiRightButton::PutToPopupMenu(CExtPopupMenuWnd* pPopup)
{
    CExtMenuControlBar* pBar = GetMenuBar();
    const HWND hWndChild = GetChildHwnd();
    if (pPopup == nullptr || pBar == nullptr || hWndChild == nullptr)
        return false;
    CExtMenuControlBar::MdiButtonsMetrics metrics;
    // The orientation affects only the sizes, and here only the flags are read, so a fixed value
    // does.
    pBar->GetMdiButtonsMetrics(metrics, this, true);
    if (!metrics.IsValid())
        return false;
    const int nCount = pPopup->ItemGetCount();
    // The separator is added only after an entry of another kind, so an empty menu does not start
    // with one and two never meet.
    if (nCount > 0 && !pPopup->ItemGetAt(nCount - 1).IsSeparator())
        pPopup->ItemInsert(0);
    auto add = [&](UINT nCmd) { pPopup->ItemInsert(nCmd, -1, nullptr, CExtCmdIcon(), hWndChild); };
    if (metrics.HasHelp())
        add(SC_CONTEXTHELP);
    if (metrics.HasMinimizeRestore())
    {
        add(SC_MINIMIZE);
        add(SC_RESTORE);
    }
    // With the pair present, restore has already been added, so this entry is the maximize
    // command. Without the pair it is the only state entry and restores the child.
    if (metrics.HasMaximize())
        add(metrics.HasMinimizeRestore() ? SC_MAXIMIZE : SC_RESTORE);
    if (metrics.HasClose())
        add(SC_CLOSE);
    return true;
}

// ---- the menu bar's side ------------------------------------------------------

void CExtMenuControlBar::MdiButtonsMetrics::CalcParts(const CRect& rcButton, bool bHorizontal)
{
    // Each rectangle is cleared first, so a part that the child lacks stays empty and can neither
    // be hit nor painted.
    m_rcClose = m_rcMaximize = m_rcRestore = m_rcMinimize = m_rcHelp = CRect(0, 0, 0, 0);
    if (rcButton.IsRectEmpty())
        return;
    // Parts start 2 pixels in along the bar and are centred across it. In a horizontal button 22
    // high with parts of 16, the top offset is (22 - 16) / 2 = 3.
    CPoint pt = bHorizontal ? CPoint(rcButton.left + 2, rcButton.top + (rcButton.Height() - m_nPartHeight) / 2)
                            : CPoint(rcButton.left + (rcButton.Width() - m_nPartWidth) / 2, rcButton.top + 2);
    auto next = [&](CRect& rc) {
        rc = CRect(pt, CSize(m_nPartWidth, m_nPartHeight));
        if (bHorizontal)
            pt.x += m_nPartWidth + 2;
        else
            pt.y += m_nPartHeight + 2;
    };
    if (HasHelp())
        next(m_rcHelp);
    if (HasMinimizeRestore())
    {
        next(m_rcMinimize);
        next(m_rcRestore);
    }
    else if (HasMaximize())
        next(m_rcMaximize);
    if (HasClose())
        next(m_rcClose);
}

// Fills the metrics for the button's child and returns the length added by the last group of parts
// counted, or 0 without a child. The metrics are reset first, so nothing of an earlier child
// survives.
int CExtMenuControlBar::GetMdiButtonsMetrics(MdiButtonsMetrics& metrics, CExtBarButton* pButton, bool bHorizontal)
{
    metrics = MdiButtonsMetrics();
    auto* pDoc = dynamic_cast<CExtBarMdiDocButton*>(pButton);
    const HWND hWndChild = pDoc != nullptr ? pDoc->GetChildHwnd() : nullptr;
    if (hWndChild == nullptr)
        return 0;
    metrics.m_pChild = CWnd::FromHandle(hWndChild);
    metrics.m_pBar = this;
    // The part is one pixel smaller than the larger small-caption button measure, but at least 16.
    // A measure of 15 gives max(16, 18) - 2 = 16, and 22 gives max(23, 18) - 2 = 21.
    const int nPart = std::max(std::max(::GetSystemMetrics(SM_CYSMSIZE), ::GetSystemMetrics(SM_CXSMSIZE)) + 1, 18) - 2;
    metrics.m_nPartWidth = metrics.m_nPartHeight = nPart;
    const LONG_PTR nStyle = ::GetWindowLongPtr(hWndChild, GWL_STYLE);
    const LONG_PTR nExStyle = ::GetWindowLongPtr(hWndChild, GWL_EXSTYLE);
    metrics.m_nFlags = 0x01;
    if (IsSystemCommandEnabled(hWndChild, SC_CLOSE))
        metrics.m_nFlags |= 0x02;
    if ((nStyle & WS_MAXIMIZEBOX) != 0)
        metrics.m_nFlags |= 0x04;
    if ((nStyle & WS_MINIMIZEBOX) != 0)
        metrics.m_nFlags |= 0x08;
    if ((nStyle & WS_MAXIMIZEBOX) != 0 && (nExStyle & WS_EX_CONTEXTHELP) != 0)
        metrics.m_nFlags |= 0x10;
    int nAlong = 2;
    int nLast = 0;
    // The total must match the steps in CalcParts: a 2 pixel margin, then each part with 2 pixels
    // after it. With parts of 16, the pair gives 2 * 16 + 6 = 38 and a close part makes it 56; the
    // parts then start at 2, 20 and 38.
    if (metrics.HasMinimizeRestore())
        nAlong = nLast = 2 * nPart + 6;
    if (metrics.HasMaximize() && !metrics.HasMinimizeRestore())
        nAlong += (nLast = nPart + 2);
    if (metrics.HasHelp())
        nAlong += (nLast = nPart + 2);
    if (metrics.HasClose())
        nAlong += (nLast = nPart + 2);
    if (bHorizontal)
    {
        metrics.m_nTotalWidth = nAlong;
        metrics.m_nTotalHeight = nPart + 2;
    }
    else
    {
        metrics.m_nTotalWidth = nPart + 2;
        metrics.m_nTotalHeight = nAlong;
    }
    return nLast;
}

// Brings the bar's buttons in line with the active child. Without bRefresh the result tells
// whether buttons were added or removed; with it the bar is refreshed here and the result is
// false. With the MDI buttons switched off it returns true.
bool CExtMenuControlBar::SyncMdiButtons(bool bRefresh)
{
    if (!AreMdiButtonsEnabled())
    {
        if (bRefresh)
            OnSystemSettingsChanged();
        return true;
    }
    // The button list is left alone while this bar is being dragged.
    if (CExtControlBar::GetDraggedBar() == this)
        return false;
    bool bMaximized = false;
    const HWND hWndChild = GetActiveMdiChild(&bMaximized);
    const int nCount = GetButtonsCount();
    if (nCount == 0 && hWndChild == nullptr)
        return false;
    auto* pDoc = dynamic_cast<CExtBarMdiDocButton*>(GetButton(0));
    // On a bar that holds nothing but the caption group, index 0 is that group, which also passes
    // the cast above. It must not be treated as the document button.
    if (dynamic_cast<CExtBarMdiRightButton*>(pDoc) != nullptr)
        pDoc = nullptr;
    CExtBarMdiRightButton* pGroup = nullptr;
    if (nCount > 0)
    {
        // The group is looked for at the end and then, on a single-row bar, one place earlier,
        // because a chevron may be the last button.
        pGroup = dynamic_cast<CExtBarMdiRightButton*>(GetButton(nCount - 1));
        if (pGroup == nullptr && nCount > 1)
            pGroup = dynamic_cast<CExtBarMdiRightButton*>(
                GetButton((m_nOptions & OPTION_MULTI_ROW) == 0 ? nCount - 2 : nCount - 1));
    }
    bool bChanged = false;
    if (hWndChild != nullptr && bMaximized)
    {
        LPCTSTR sProfile = g_CmdManager->FindProfileForWindow(GetSafeHwnd());
        // One command id is allocated on first use and kept for both buttons and for later
        // children. If there is no profile or the allocation fails, the method leaves before
        // creating a button.
        if (m_nMdiButtonsCmdID == 0)
        {
            CExtCmdItem* pCmd = sProfile != nullptr ? g_CmdManager->AllocCommand(sProfile) : nullptr;
            if (pCmd == nullptr)
                return false;
            pCmd->m_dwStateFlags |= CExtCmdItem::STATE_BASICCMDPROP;
            m_nMdiButtonsCmdID = pCmd->m_nCmdID;
        }
        if (pGroup == nullptr)
        {
            pGroup = new CExtBarMdiRightButton(this, m_nMdiButtonsCmdID);
            // Before the chevron (last without one).
            const int nAt = (m_pChevron != nullptr && IsChevronAt(nCount - 1)) ? nCount - 1 : nCount;
            if (!InsertButton(nAt, pGroup, false))
            {
                // A failed insertion leaves the button with this method, which must delete it;
                // after a successful one the bar holds it.
                delete pGroup;
                return false;
            }
            bChanged = true;
        }
        // The document button goes in second because the group's position was worked out from the
        // count read at the start. With five buttons and a chevron at 4, the group goes to 4;
        // inserting at 0 then moves it to 5 and the chevron to 6.
        if (pDoc == nullptr && ::GetSystemMenu(hWndChild, FALSE) != nullptr)
        {
            pDoc = new CExtBarMdiDocButton(this, m_nMdiButtonsCmdID);
            pDoc->SetMdiFlags((m_nState & STATE_DOC_BUTTON_CLOSES) != 0 ? CExtBarMdiDocButton::MDI_FLAG_CLOSE_ON_DBLCLK
                                                                        : 0);
            pDoc->SetMenu(::GetSystemMenu(hWndChild, FALSE), false, false);
            if (!InsertButton(0, pDoc, false))
            {
                delete pDoc;
                return false;
            }
            bChanged = true;
        }
    }
    else
    {
        if (pGroup != nullptr)
        {
            // The index is looked up at the moment of removal, since removing one button can shift
            // the other.
            RemoveButton(IndexOfButton(pGroup), false);
            pGroup = nullptr;
            bChanged = true;
        }
        if (pDoc != nullptr)
        {
            RemoveButton(IndexOfButton(pDoc), false);
            pDoc = nullptr;
            bChanged = true;
        }
    }
    if (pGroup != nullptr)
    {
        // Done on each pass and not just for new buttons: switching between maximized children
        // keeps the buttons but changes their child, and Show(true) undoes the hiding done by the
        // caption group's HandleClick.
        pGroup->SetMdiDocIconSource(hWndChild);
        pGroup->Show(true);
    }
    if (pDoc != nullptr)
    {
        pDoc->SetMdiDocIconSource(hWndChild);
        pDoc->Show(true);
    }
    if (!bRefresh)
        return bChanged;
    OnSystemSettingsChanged();
    return false;
}
