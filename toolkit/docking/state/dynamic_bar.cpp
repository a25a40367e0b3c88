/*
 * Moves a bar's client window between the bar itself and a document, which is an MDI child frame
 * or a tab page, and keeps a state number that says whether the bar is floating, docked, a
 * document or auto-hidden. The site hooks a frame window, creates bars for it and lists those
 * shown as documents. Menu commands, the close button and document drags go through BarStateSet,
 * which calls OnMoveChildToDocument or OnMoveChildToBar to do the reparenting. A bar finds its
 * site by a registered message sent up the window chain, so a site has to be installed on a frame
 * before it can create bars or be found.
 */
#include "toolkit/docking/state/dynamic_bar.h"

#include "toolkit/base/registered_message.h"

#include "toolkit/base/resource_manager.h"
#include "toolkit/tabs/tab_page_container_wnd.h"
#include "toolkit/docking/bars/dock_bar.h"
#include "toolkit/docking/docking_class_names.h"
#include "toolkit/docking/docking_ids.h"
#include "toolkit/docking/docking_messages.h"
#include "toolkit/docking/tabbed/dyn_auto_hide_area.h"
#include "toolkit/docking/tabbed/dyn_auto_hide_slider.h"
#include "toolkit/docking/tabbed/dyn_tab_control_bar.h"
#include "toolkit/docking/containers/mini_dock_frame_wnd.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/paint_manager.h"

#include <algorithm>

IMPLEMENT_SERIAL(CExtDynamicControlBar, CExtControlBar, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_DYNCREATE(CExtDynamicBarNcAreaButtonClose, CExtBarNcAreaButtonClose)
IMPLEMENT_DYNCREATE(CExtDynamicBarNcAreaButtonAutoHide, CExtBarNcAreaButtonAutoHide)
IMPLEMENT_DYNCREATE(CExtDynamicBarNcAreaButtonMenu, CExtBarNcAreaButtonMenu)

UINT CExtDynamicBarSite::g_nMsgFindDynamicBarSite =
    ::RegisterWindowMessageA(ext_msg_name::kDynamicBarSiteFindDynamicBarSite);

// Copied into each bar by its constructor, so a change affects bars made afterwards and leaves
// existing ones alone.
bool CExtDynamicControlBar::g_bInsertDocTabFirst = true;

namespace {

// The class style and the window style of a bar's MDI document frame.
constexpr UINT kDocFrameClassStyle = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
// WS_CHILD makes it a frame inside the MDI client area, WS_OVERLAPPEDWINDOW gives it a caption,
// sizing border and min/max boxes.
constexpr DWORD kDocFrameStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE;
// The first window-system command and the last.
constexpr UINT kFirstSysCommand = 0xF000;
// Both ends are inclusive; SC_CLOSE, 0xF060, falls inside the range.
constexpr UINT kLastSysCommand = 0xF1EF;

// The options menu's command text: no line breaks, trimmed, cut before its
// last tab.
CString OptionText(CString sText)
{
    // "&Hide\tShift+Esc" comes out as "&Hide". A tab at the very end already goes in the trim, so
    // "Hide\t" gives "Hide" with nothing left to cut.
    sText.Remove('\n');
    sText.Remove('\r');
    sText.Trim();
    const int nTab = sText.ReverseFind('\t');
    if (nTab >= 0)
        sText = sText.Left(nTab);
    return sText;
}

bool IsSeparatorItem(const CExtPopupMenuWnd* pPopup, int nIndex)
{
    // The range test comes first because callers pass count - 1 or i - 1, which can be -1; such an
    // index simply counts as no separator.
    return nIndex >= 0 && nIndex < pPopup->ItemGetCount() && pPopup->ItemGetAt(nIndex).IsSeparator();
}

// The dynamic bars among a tabbed group's tabs.
std::vector<CExtDynamicControlBar*> DynamicTabsOf(CExtDynTabControlBar* pGroup)
{
    // A null group, or one without an inner dock bar, gives an empty list, so callers can loop
    // over the result without a test of their own.
    std::vector<CExtDynamicControlBar*> arrBars;
    CExtDockDynBar* pInner = pGroup != nullptr ? pGroup->m_pWndDockBar : nullptr;
    if (pInner == nullptr)
        return arrBars;
    for (INT_PTR i = 0; i < pInner->m_arrBars.GetSize(); ++i)
    {
        void* pEntry = pInner->m_arrBars[i];
        // MFC dock bars keep null entries as row breaks and placeholders as control IDs cast to
        // pointers. Neither points to an object, so both must be skipped before the downcast below
        // dereferences the entry.
        if (pEntry == nullptr || CDockBar::IsPlaceHolder(pEntry))
            continue;
        if (auto* pBar = DYNAMIC_DOWNCAST(CExtDynamicControlBar, static_cast<CControlBar*>(pEntry)))
            arrBars.push_back(pBar);
    }
    return arrBars;
}

} // namespace

// ---------------------------------------------------------------------------
// The site

CExtDynamicBarSite::CExtDynamicBarSite()
    : CExtHookSink(false), m_pFrame(nullptr), m_nDocumentMode(DOC_MODE_NONE), m_pTabPageContainer(nullptr)
{}

CExtDynamicBarSite::~CExtDynamicBarSite()
{
    // The bars are not deleted here. Clearing their back pointer makes GetBarSite search again
    // instead of returning a destroyed site.
    for (CExtDynamicControlBar* pBar : m_arrBars)
        pBar->m_pBarSite = nullptr;
}

bool CExtDynamicBarSite::Install(CFrameWnd* pFrame)
{
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr)
        return false;
    // A frame installed earlier and still alive is dealt with before m_pFrame is overwritten,
    // because its handle is reached through that pointer.
    if (m_pFrame != nullptr && m_pFrame->GetSafeHwnd() != nullptr)
        HookWindow(m_pFrame->m_hWnd, true);
    m_pFrame = pFrame;
    return HookWindow(pFrame->m_hWnd);
}

CExtDynamicBarSite* CExtDynamicBarSite::FindFromHwnd(HWND hWnd)
{
    // The search starts at the window itself. GetParent returns the owner for an owned popup, so
    // it also climbs from a floating frame to the window that owns it.
    for (; hWnd != nullptr && ::IsWindow(hWnd); hWnd = ::GetParent(hWnd))
    {
        // The first non-zero answer ends the climb, so with nested sites the nearest one wins. The
        // answer is a raw pointer, which is meaningful within this process.
        if (LRESULT lResult = ::SendMessage(hWnd, g_nMsgFindDynamicBarSite, 0, 0))
            return reinterpret_cast<CExtDynamicBarSite*>(lResult);
    }
    return nullptr;
}

CExtDynamicBarSite* CExtDynamicBarSite::FindFromWnd(const CWnd* pWnd)
{
    return pWnd != nullptr ? FindFromHwnd(pWnd->GetSafeHwnd()) : nullptr;
}

bool CExtDynamicBarSite::OnHookWndMsg(LRESULT& lResult, HWND hWndHooked, UINT nMessage, WPARAM& wParam, LPARAM& lParam)
{
    if (ExtIsRegisteredMessage(nMessage, g_nMsgFindDynamicBarSite))
    {
        // The reply is the site's own address, which FindFromHwnd casts back. Both casts must keep
        // naming the same class.
        lResult = reinterpret_cast<LRESULT>(this);
        return true;
    }
    return CExtHookSink::OnHookWndMsg(lResult, hWndHooked, nMessage, wParam, lParam);
}

CExtDynamicControlBar* CExtDynamicBarSite::CreateDynamicBar(UINT nCmdID, LPCTSTR lpszCaption, DWORD dwStyle)
{
    if (m_pFrame == nullptr || m_pFrame->GetSafeHwnd() == nullptr)
        return nullptr;
    auto* pBar = new CExtDynamicControlBar;
    // Set before the window is created, so that messages arriving during creation find the site
    // without a search up the window chain.
    pBar->m_pBarSite = this;
    // A bar enters m_arrBars after its window exists; on failure the object is deleted here and
    // the caller gets null.
    if (!pBar->CreateBar(lpszCaption, m_pFrame, nCmdID, dwStyle))
    {
        delete pBar;
        return nullptr;
    }
    pBar->EnableDocking(CBRS_ALIGN_ANY);
    m_arrBars.push_back(pBar);
    return pBar;
}

bool CExtDynamicBarSite::IsMdiChildMaximizedOnCreate(bool* pbKnown) const
{
    CMDIFrameWnd* pMdiFrame = DYNAMIC_DOWNCAST(CMDIFrameWnd, m_pFrame);
    BOOL bMaximized = FALSE;
    // Known means the frame is an MDI frame with an active child. With no child open the function
    // returns false and *pbKnown is false too, which lets the caller tell "not maximized" from
    // "nothing to go by".
    const bool bKnown = pMdiFrame != nullptr && pMdiFrame->MDIGetActive(&bMaximized) != nullptr;
    if (pbKnown != nullptr)
        *pbKnown = bKnown;
    return bKnown && bMaximized != FALSE;
}

CMDIChildWnd* CExtDynamicBarSite::CreateMdiChildFrameObject(CExtDynamicControlBar*)
{
    // The object is returned without a window: OnMoveChildToDocument calls Create on it, and gives
    // up the move on a null return.
    return new CMDIChildWnd;
}

void CExtDynamicBarSite::OnBarDestroyNotify(CExtDynamicControlBar* pBar, bool, int)
{
    // The bar leaves both lists so that neither keeps a pointer to it after its window is
    // destroyed. Removing a bar that is in neither list does nothing.
    DocumentListRemove(pBar);
    m_arrBars.erase(std::remove(m_arrBars.begin(), m_arrBars.end(), pBar), m_arrBars.end());
}

bool CExtDynamicBarSite::DocumentListFind(const CExtDynamicControlBar* pBar) const
{
    return std::find(m_arrDocuments.begin(), m_arrDocuments.end(), pBar) != m_arrDocuments.end();
}

void CExtDynamicBarSite::DocumentListAddHead(CExtDynamicControlBar* pBar)
{
    // Removing first keeps a bar in the list once and moves a re-added one to the front: adding B
    // to A, B gives B, A.
    DocumentListRemove(pBar);
    m_arrDocuments.insert(m_arrDocuments.begin(), pBar);
}

void CExtDynamicBarSite::DocumentListRemove(const CExtDynamicControlBar* pBar)
{
    m_arrDocuments.erase(std::remove(m_arrDocuments.begin(), m_arrDocuments.end(), pBar), m_arrDocuments.end());
}

CExtDynamicControlBar* CExtDynamicBarSite::FindDocumentBar(HWND hWndPage) const
{
    if (hWndPage == nullptr)
        return nullptr;
    for (CExtDynamicControlBar* pBar : m_arrDocuments)
    {
        // The match is by window handle, since a tab page knows its page window and not the bar it
        // came from.
        CWnd* pClient = pBar->GetClientWindow();
        if (pClient != nullptr && pClient->m_hWnd == hWndPage)
            return pBar;
    }
    return nullptr;
}

bool CExtDynamicBarSite::OnDocumentAreaButton(CExtTabWnd* pStrip, LONG nHitTest, bool bPressed, int nMouseButton, UINT)
{
    // Acts when the left button is released over the strip's close button; a press or another hit
    // area returns false and changes nothing.
    if (pStrip == nullptr || pStrip->GetSafeHwnd() == nullptr || nHitTest != CExtTabWnd::HIT_CLOSE_BUTTON || bPressed ||
        nMouseButton != CExtTabWnd::MOUSE_LEFT)
        return false;
    const LONG nSelected = pStrip->GetSelection();
    const CExtTabWnd::TAB_ITEM_INFO* pTii = nSelected >= 0 ? pStrip->GetItemAt(nSelected) : nullptr;
    // The close button works on the selected tab, whose item data holds the page's window handle.
    // A page that belongs to no bar in the document list gives null and is left alone.
    CExtDynamicControlBar* pBar = pTii != nullptr ? FindDocumentBar(reinterpret_cast<HWND>(pTii->GetData())) : nullptr;
    // The state stays STATE_DOCUMENT with the hidden flag set, while the client window goes back
    // into the bar.
    return pBar != nullptr && pBar->BarStateSet(CExtDynamicControlBar::STATE_DOCUMENT, false);
}

// ---------------------------------------------------------------------------
// The bar

CExtDynamicControlBar::CExtDynamicControlBar()
    : m_pBarSite(nullptr), m_bInsertDocTabFirst(g_bInsertDocTabFirst), m_bDocumentDragAllowed(true), m_nDocMenuId(0),
      m_bDocAccelerators(FALSE), m_dwStateFlags(0), m_nBarState(STATE_DOCKED), m_pClientWnd(nullptr),
      m_nRequestedState(STATE_DOCKED), m_bRequestedShow(false)
{}

CExtDynamicControlBar::~CExtDynamicControlBar() = default;

CExtDynamicBarSite* CExtDynamicControlBar::GetBarSite()
{
    if (m_pBarSite == nullptr)
    {
        // The dock site is tried first, then the bar's own window chain. A failed search leaves
        // the pointer null, so the next call tries again; a found site is kept until its
        // destructor clears the pointer.
        m_pBarSite = CExtDynamicBarSite::FindFromWnd(m_pDockSite);
        if (m_pBarSite == nullptr)
            m_pBarSite = CExtDynamicBarSite::FindFromWnd(this);
    }
    return m_pBarSite;
}

CWnd* CExtDynamicControlBar::GetClientWindow()
{
    // The cached pointer matters while the client sits in a document: the bar then has no such
    // child, and this pointer is what still leads to the window.
    if (m_pClientWnd != nullptr && m_pClientWnd->GetSafeHwnd() != nullptr)
        return m_pClientWnd;
    m_pClientWnd = nullptr;
    if (m_hWnd != nullptr)
    {
        // With no live cached window, the bar's topmost child is taken as the client.
        if (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD))
            m_pClientWnd = CWnd::FromHandle(hChild);
    }
    return m_pClientWnd;
}

int CExtDynamicControlBar::BarStateGet(bool* pbVisible)
{
    if (pbVisible == nullptr)
        return m_nBarState;
    // An auto-hidden bar's visibility is not read from the hidden flag: it counts as visible while
    // the slider of its area is on screen and showing this very bar.
    if (m_nBarState == STATE_AUTO_HIDDEN)
    {
        bool bShown = false;
        // A bar that still has a child window of its own is reported as not shown, without asking
        // the slider.
        if (m_hWnd != nullptr && ::GetWindow(m_hWnd, GW_CHILD) == nullptr && AutoHideModeGet())
        {
            int nIndex = -1;
            CExtDynAutoHideArea* pArea = CExtDynAutoHideArea::FindBarTab(this, &nIndex);
            CExtDynAutoHideSlider* pSlider = pArea != nullptr ? pArea->GetSlider() : nullptr;
            bShown = pSlider != nullptr && pSlider->GetShownBar() == this && pSlider->IsWindowVisible();
        }
        *pbVisible = bShown;
    }
    else
        *pbVisible = (m_dwStateFlags & STATE_FLAG_HIDDEN) == 0;
    return m_nBarState;
}

void CExtDynamicControlBar::ToggleVisibility(bool bShow)
{
    CFrameWnd* pFrame = GetDockingFrame();
    // IsVisible returns a BOOL, so it is reduced to true or false before the comparison. A bar
    // already as asked is left alone, which avoids a needless layout.
    if (pFrame == nullptr || (IsVisible() != FALSE) == bShow)
        return;
    pFrame->ShowControlBar(this, bShow, FALSE);
}

void CExtDynamicControlBar::FloatOut(bool bShow)
{
    CFrameWnd* pFrame = GetDockingFrame();
    if (pFrame == nullptr)
        return;
    FloatControlBarAtLastPosition(CBRS_ALIGN_TOP);
    CControlBar::DelayShow(bShow);
    // The parent frame differs from the docking frame once the bar sits in its own floating frame.
    // Without this test a bar that did not float would have the main frame hidden or shown in its
    // place.
    if (CFrameWnd* pMini = GetParentFrame(); pMini != nullptr && pMini != pFrame)
    {
        if (!bShow)
            pMini->ShowWindow(SW_HIDE);
        else
        {
            // SW_SHOWNA shows the frame without activating it, so the focus stays where it was.
            pMini->ShowWindow(SW_SHOWNA);
            pMini->RecalcLayout();
        }
    }
}

bool CExtDynamicControlBar::BarStateSet(int nState, bool bShow)
{
    // The request is recorded before it is checked, so these two fields also hold a request that
    // is then refused.
    m_nRequestedState = nState;
    m_bRequestedShow = bShow;
    CExtDynamicBarSite* pSite = GetBarSite();
    if (pSite == nullptr || nState < STATE_FLOATING || nState > STATE_AUTO_HIDDEN)
        return false;
    // Auto-hidden and not shown is carried out as docked: (STATE_AUTO_HIDDEN, false) ends
    // auto-hide mode, stores STATE_DOCKED and sets the hidden flag.
    const int nEffective = (nState == STATE_AUTO_HIDDEN && !bShow) ? STATE_DOCKED : nState;
    CFrameWnd* pFrame = GetDockingFrame();
    switch (nEffective)
    {
    case STATE_FLOATING:
        m_bInBarMenus = true;
        if (AutoHideModeGet())
            AutoHideModeSet(false, false, true);
        // The client comes home before the bar floats, so the floating frame gets a bar with its
        // content. The call does nothing when the client is already in the bar.
        OnMoveChildToBar();
        if (!IsFloating())
            FloatOut(bShow);
        ToggleVisibility(bShow);
        if (pFrame != nullptr)
            pFrame->RecalcLayout();
        break;
    case STATE_DOCKED:
        m_bInBarMenus = true;
        OnMoveChildToBar();
        if (AutoHideModeGet())
        {
            // When auto-hide mode ends for a bar that is to stay hidden, no show or hide call
            // follows; the hidden flag below records it.
            AutoHideModeSet(false, true, true);
            if (bShow)
                ToggleVisibility(true);
        }
        else
            ToggleVisibility(bShow);
        if (pFrame != nullptr)
            pFrame->RecalcLayout();
        break;
    case STATE_DOCUMENT:
        // Refused before the state, the flags or the windows are touched. This needs a client
        // window to move and a site that has a document mode.
        if (GetClientWindow() == nullptr || pSite->GetDocumentMode() == CExtDynamicBarSite::DOC_MODE_NONE)
            return false;
        m_bInBarMenus = false;
        if (AutoHideModeGet())
            AutoHideModeSet(false, false, true);
        // Stored before the bar is hidden, because hiding sends messages to WindowProc, which sets
        // the hidden flag for floating and docked bars. With the document state already in place
        // it leaves the flag alone.
        m_nBarState = STATE_DOCUMENT;
        // A document's content lives outside the bar, so the bar's own window is hidden whether or
        // not the document is to be shown.
        if (IsVisible())
        {
            ToggleVisibility(false);
            if (pFrame != nullptr)
                pFrame->RecalcLayout();
        }
        if (bShow)
            OnMoveChildToDocument();
        else
            OnMoveChildToBar();
        break;
    case STATE_AUTO_HIDDEN:
        m_bInBarMenus = true;
        if (!AutoHideModeGet())
        {
            OnMoveChildToBar();
            // Auto-hide starts from a bar docked in the main frame. A floating bar, or one whose
            // parent frame is not the dock site, is docked at the left edge first.
            if (IsFloating() || GetParentFrame() != m_pDockSite)
                DockControlBarToFrameEdge(AFX_IDW_DOCKBAR_LEFT, false, pFrame, true);
            AutoHideModeSet(true, true, false);
        }
        break;
    default:
        break;
    }
    // The effective state is stored, not the requested one, so an auto-hide request with bShow
    // false leaves STATE_DOCKED here.
    m_nBarState = nEffective;
    if (bShow)
        m_dwStateFlags &= ~STATE_FLAG_HIDDEN;
    else
        m_dwStateFlags |= STATE_FLAG_HIDDEN;
    // Tabs of one group go into auto-hide together, so the other dynamic bars in the group take
    // the state too; otherwise their menus would still show them as docked.
    if (nState == STATE_AUTO_HIDDEN && bShow && m_pDockBar != nullptr &&
        IsKindOfClassNamed(m_pDockBar, ext_class_name::kDockDynTabBar))
    {
        for (CExtDynamicControlBar* pTab : DynamicTabsOf(GetTabbedContainer()))
            pTab->m_nBarState = STATE_AUTO_HIDDEN;
    }
    return true;
}

bool CExtDynamicControlBar::OnInsertDynamicBarCommandIntoPopupMenu(CExtPopupMenuWnd* pPopup, HWND hWndCmdReceiver,
                                                                   CExtBarNcAreaButton*)
{
    CExtDynamicBarSite* pSite = GetBarSite();
    if (pSite == nullptr || pPopup == nullptr)
        return false;
    const int nMode = pSite->GetDocumentMode();
    CMenu menu;
    if (!g_ResourceManager->LoadMenu(menu, IDR_EXT_DYNAMIC_BAR_MENU))
        return false;
    HMENU hOptions = ::GetSubMenu(menu.GetSafeHmenu(), 0);
    if (hOptions == nullptr)
        return false;
    // A separator is added when the popup already has items and does not end in one, so none ever
    // leads the menu or doubles up.
    if (pPopup->ItemGetCount() > 0 && !IsSeparatorItem(pPopup, pPopup->ItemGetCount() - 1))
        pPopup->ItemInsert(ID_SEPARATOR);
    // Items below this index were there before the call; the radio and enable loop stops here and
    // leaves them as they are.
    const int nFirstInserted = pPopup->ItemGetCount();
    for (int i = 0; i < ::GetMenuItemCount(hOptions); ++i)
    {
        const UINT nID = ::GetMenuItemID(hOptions, i);
        // GetMenuItemID gives 0 for a separator and -1 for a submenu, so neither is copied from
        // the resource.
        if (nID == 0 || nID == static_cast<UINT>(-1) || static_cast<int>(nID) <= 0)
            continue;
        if (nMode == CExtDynamicBarSite::DOC_MODE_NONE &&
            (nID == ID_EXT_DYN_BAR_TABBED_DOCUMENT || nID == ID_EXT_DYN_BAR_MDI_DOCUMENT))
            continue;
        char szText[256] = {};
        ::GetMenuStringA(hOptions, static_cast<UINT>(i), szText, sizeof(szText) - 1, MF_BYPOSITION);
        pPopup->ItemInsertSpecial(nID, -1, OptionText(szText), nullptr, 0, CExtCmdIcon(), hWndCmdReceiver);
    }
    const int nState = BarStateGet();
    for (int i = 0; i < pPopup->ItemGetCount(); ++i)
    {
        const UINT nID = pPopup->ItemGetCmdId(i);
        // Unlike the loop after it, this one covers the whole popup, including items inserted
        // before this call.
        if (nID >= kFirstSysCommand && nID <= kLastSysCommand)
            pPopup->ItemGetAt(i).m_nFlagsC |= CExtPopupMenuWnd::MENUITEMDATA::C_NO_CMD_UI;
    }
    // Runs from the end so that removing an item does not shift the ones still to be visited.
    for (int i = pPopup->ItemGetCount() - 1; i >= nFirstInserted; --i)
    {
        const UINT nID = pPopup->ItemGetCmdId(i);
        // The resource holds a command for each kind of document, and the one that does not fit
        // the site's mode goes: the tabbed one in MDI mode, the MDI one in the tab page modes.
        if ((nMode == CExtDynamicBarSite::DOC_MODE_MDI && nID == ID_EXT_DYN_BAR_TABBED_DOCUMENT) ||
            (nMode >= CExtDynamicBarSite::DOC_MODE_TAB_PAGES && nID == ID_EXT_DYN_BAR_MDI_DOCUMENT))
        {
            pPopup->ItemRemove(i);
            continue;
        }
        CExtPopupMenuWnd::MENUITEMDATA& item = pPopup->ItemGetAt(i);
        bool bRadio = false, bEnabled = false;
        switch (nID)
        {
        case ID_EXT_DYN_BAR_DOCKABLE:
        case ID_EXT_DYN_BAR_FLOATING:
        case ID_EXT_DYN_BAR_TABBED_DOCUMENT:
        case ID_EXT_DYN_BAR_MDI_DOCUMENT:
            // The last clause covers both document commands; just one of them is still in the
            // menu, so a single item gets the mark.
            bRadio = (nID == ID_EXT_DYN_BAR_DOCKABLE && nState == STATE_DOCKED) ||
                     (nID == ID_EXT_DYN_BAR_FLOATING && nState == STATE_FLOATING) ||
                     (nID != ID_EXT_DYN_BAR_DOCKABLE && nID != ID_EXT_DYN_BAR_FLOATING && nState == STATE_DOCUMENT);
            // STATE_AUTO_HIDDEN is the highest state, so this test disables all these commands for
            // an auto-hidden bar.
            bEnabled = nState <= STATE_DOCUMENT && IsDockingToggleEnabled(this);
            break;
        case ID_EXT_DYN_BAR_AUTO_HIDE:
            bRadio = nState == STATE_AUTO_HIDDEN;
            // An auto-hidden bar may always leave that state if auto-hide is enabled for it, but a
            // docked one may enter it from the main frame alone, not from inside a floating frame.
            bEnabled = (nState == STATE_AUTO_HIDDEN && IsAutoHideEnabled(this)) ||
                       (nState == STATE_DOCKED && GetParentFrame() == m_pDockSite && IsAutoHideEnabled(this));
            break;
        case ID_EXT_DYN_BAR_HIDE:
            bEnabled = IsCloseEnabled(this);
            break;
        default:
            continue;
        }
        item.SetRadio(bRadio);
        item.Enable(bEnabled);
    }
    // The close command is looked for in the whole popup, not just among the new items, and the
    // separator directly above it goes too so that none is left dangling.
    if (!IsCloseEnabled(this))
    {
        for (int i = pPopup->ItemGetCount() - 1; i >= 0; --i)
        {
            if (pPopup->ItemGetCmdId(i) != SC_CLOSE)
                continue;
            pPopup->ItemRemove(i);
            if (IsSeparatorItem(pPopup, i - 1))
                pPopup->ItemRemove(i - 1);
        }
    }
    return true;
}

void CExtDynamicControlBar::OnDestroyNotifySite()
{
    if (CExtDynamicBarSite* pSite = GetBarSite())
        pSite->OnBarNotify(this);
}

CMDIChildWnd* CExtDynamicControlBar::FindDocumentFrame()
{
    CWnd* pClient = GetClientWindow();
    CWnd* pParent = pClient != nullptr ? pClient->GetParent() : nullptr;
    // Null covers both a client inside the bar and one on a tab page. The move methods first rule
    // out the bar, then read null as the tab page case.
    return pParent != nullptr ? DYNAMIC_DOWNCAST(CMDIChildWnd, pParent) : nullptr;
}

void CExtDynamicControlBar::OnMoveChildToDocument()
{
    CWnd* pClient = GetClientWindow();
    CExtDynamicBarSite* pSite = GetBarSite();
    if (pClient == nullptr || pSite == nullptr)
        return;
    const int nMode = pSite->GetDocumentMode();
    if (nMode == CExtDynamicBarSite::DOC_MODE_NONE)
        return;
    // Where the client's parent is decides the path, not m_nBarState, which BarStateSet has
    // already changed by the time it calls this.
    if (pClient->GetParent() != this)
    {
        // Already in a document: bring it forward.
        if (CMDIChildWnd* pDoc = FindDocumentFrame())
        {
            if (CMDIFrameWnd* pMdiFrame = pDoc->GetMDIFrame();
                pMdiFrame != nullptr && pMdiFrame->MDIGetActive() != pDoc)
                pMdiFrame->MDIActivate(pDoc);
        }
        else
        {
            if (nMode >= CExtDynamicBarSite::DOC_MODE_TAB_PAGES)
                PointDocumentPageAtBar(pSite->GetTabPageContainer(), pClient->m_hWnd);
            // Added just when missing: adding again would move the bar to the front of the list.
            if (!pSite->DocumentListFind(this))
                pSite->DocumentListAddHead(this);
        }
        return;
    }
    CString sCaption;
    GetBarCaptionText(7, sCaption);
    if (nMode >= CExtDynamicBarSite::DOC_MODE_TAB_PAGES)
    {
        CExtTabPageContainerWnd* pContainer = pSite->GetTabPageContainer();
        if (pContainer == nullptr || pContainer->GetSafeHwnd() == nullptr)
            return;
        // Hidden while it changes parents, then placed over the container's whole client area and
        // shown again before it becomes a page.
        pClient->ShowWindow(SW_HIDE);
        pClient->SetParent(pContainer);
        CRect rcClient;
        pContainer->GetClientRect(&rcClient);
        pClient->SetWindowPos(&CWnd::wndTop, rcClient.left, rcClient.top, rcClient.Width(), rcClient.Height(),
                              SWP_SHOWWINDOW | SWP_NOACTIVATE);
        CExtCmdIcon* pIcon = m_icon.IsEmpty() ? nullptr : &m_icon;
        // Either kind of container (classic or notebook tabs) takes it.
        pContainer->AppendPageHwnd(pClient->m_hWnd, pIcon, sCaption, m_bInsertDocTabFirst ? 0 : -1, true);
        // Has to follow AppendPageHwnd, since the tab item that receives the link to the bar does
        // not exist before it.
        PointDocumentPageAtBar(pContainer, pClient->m_hWnd);
        pSite->DocumentListAddHead(this);
        return;
    }
    CMDIFrameWnd* pMdiFrame = DYNAMIC_DOWNCAST(CMDIFrameWnd, m_pDockSite);
    if (pMdiFrame == nullptr)
        return;
    CMDIChildWnd* pDoc = pSite->CreateMdiChildFrameObject(this);
    if (pDoc == nullptr)
        return;
    bool bKnown = false;
    const bool bMaximized = pSite->IsMdiChildMaximizedOnCreate(&bKnown);
    // The new frame follows the active child: maximized if that one is, normal if it is not. With
    // no active child bKnown is false and the frame opens maximized.
    const DWORD dwStyle = kDocFrameStyle | ((bMaximized || !bKnown) ? WS_MAXIMIZE : 0);
    // The client is still in the bar at this point, so a failed creation loses nothing of its
    // content.
    if (!pDoc->Create(AfxRegisterWndClass(kDocFrameClassStyle), sCaption, dwStyle, CFrameWnd::rectDefault, pMdiFrame))
        return; // the frame object went with its failed window
    // Without a menu ID, or when the menu does not load, the document uses the main frame's
    // default menu. The accelerators below fall back in the same way.
    HMENU hMenu = m_nDocMenuId != 0 ? ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_nDocMenuId)) : nullptr;
    if (hMenu == nullptr)
        hMenu = pMdiFrame->m_hMenuDefault;
    // One resource ID names both the menu and the accelerator table; the table is tried just when
    // the bar asks for it.
    HACCEL hAccel = m_bDocAccelerators && m_nDocMenuId != 0
                        ? ::LoadAcceleratorsA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_nDocMenuId))
                        : nullptr;
    if (hAccel == nullptr)
        hAccel = pMdiFrame->m_hAccelTable;
    pDoc->SetHandles(hMenu, hAccel);
    // The client window fills the child frame as its pane.
    pClient->SetParent(pDoc);
    // RecalcLayout gives a frame's remaining space to the child with this ID, so it must be set
    // before the layout for the client to fill the frame.
    pClient->SetDlgCtrlID(AFX_IDW_PANE_FIRST);
    pClient->ShowWindow(SW_SHOWNA);
    pDoc->RecalcLayout();
    pMdiFrame->MDIActivate(pDoc);
    pSite->DocumentListAddHead(this);
}

void CExtDynamicControlBar::OnMoveChildToBar()
{
    CWnd* pClient = GetClientWindow();
    CExtDynamicBarSite* pSite = GetBarSite();
    // These tests make the call harmless from any state: with the client already in the bar, or
    // nothing to move, it returns without a layout.
    if (pClient == nullptr || pSite == nullptr || pClient->GetParent() == this ||
        pSite->GetDocumentMode() == CExtDynamicBarSite::DOC_MODE_NONE)
        return;
    pSite->DocumentListRemove(this);
    if (CMDIChildWnd* pDoc = FindDocumentFrame())
    {
        // The client must leave before the frame is destroyed, because DestroyWindow takes all
        // child windows with it.
        pClient->ShowWindow(SW_HIDE);
        pClient->SetParent(this);
        // Replaces the pane ID the client had in the document frame with the bar's own control ID.
        pClient->SetDlgCtrlID(static_cast<int>(GetDlgCtrlID()));
        pDoc->DestroyWindow();
    }
    else if (CExtTabPageContainerWnd* pContainer = pSite->GetTabPageContainer())
    {
        int nPage = -1;
        for (int i = 0; i < pContainer->GetPageCount(); ++i)
            if (pContainer->GetPageHwnd(i) == pClient->m_hWnd)
                nPage = i;
        // The client is back in the bar before its page is removed, so the container drops a page
        // whose window is no longer its child. If no page matched, nPage is -1 and nothing is
        // removed.
        pClient->ShowWindow(SW_HIDE);
        pClient->SetParent(this);
        if (nPage >= 0)
            pContainer->RemovePages(nPage, 1, false);
        if (m_pDockSite != nullptr)
            m_pDockSite->DelayRecalcLayout();
    }
    else
        pClient->SetParent(this);
    pClient->ShowWindow(SW_SHOWNA);
    if (CExtMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, GetParentFrame()))
        pMini->RecalcLayout();
    // The client still has the size it had in the document, so it is fitted to the bar again, and
    // the caption buttons are placed anew.
    RepositionClientWindow(-1, -1, true);
    NcButtonsReposition();
}

bool CExtDynamicControlBar::OnStartDraggingDocument()
{
    if (!m_bDocumentDragAllowed)
        return false;
    CPoint ptCursor;
    // BarStateSet stands last so that a bar with dragging disabled, or an unreadable cursor
    // position, leaves the document untouched. The return is true even when no drag starts; false
    // means dragging is not allowed here or the window has gone.
    if (!IsDraggingEnabled(this) || !::GetCursorPos(&ptCursor) || !BarStateSet(STATE_DOCKED, false))
        return true;
    CFrameWnd* pFrame = GetDockingFrame();
    if (pFrame == nullptr)
        return true;
    pFrame->ShowControlBar(this, TRUE, TRUE);
    // Floating and the messages after it can destroy the bar, so the handle is kept to test that
    // before the members are used again.
    const HWND hWndSelf = m_hWnd;
    // Puts the grab point 15 right and 45 down inside the frame: a cursor at (200, 300) gives a
    // frame at (185, 255). TrackDragging below gets the same offset, so the two pairs must be
    // changed together.
    FloatControlBar(ptCursor.x - 15, ptCursor.y - 45, CBRS_ALIGN_TOP);
    if (CFrameWnd* pMini = GetParentFrame(); pMini != nullptr && pMini != pFrame)
    {
        pMini->ShowWindow(SW_SHOWNA);
        pMini->RecalcLayout();
        pMini->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    }
    if (!::IsWindow(hWndSelf))
        return false;
    RepositionClientWindow(-1, -1, true);
    TrackDragging(ptCursor, CPoint(15, 45), 0, 0);
    return true;
}

void CExtDynamicControlBar::PointDocumentPageAtBar(CExtTabPageContainerWnd* pContainer, HWND hWndPage)
{
    CExtTabWnd* pStrip = pContainer != nullptr ? pContainer->GetSafeTabWnd() : nullptr;
    if (pStrip == nullptr)
        return;
    for (int i = 0; i < pStrip->GetItemCount(); ++i)
    {
        CExtTabWnd::TAB_ITEM_INFO* pTii = pStrip->GetItemAt(i);
        // The page is recognised by the window handle in the item data; the extra data then
        // carries the bar, which FromDocumentPage reads back.
        if (pTii != nullptr && reinterpret_cast<HWND>(pTii->GetData()) == hWndPage)
            pTii->SetExtraData(this);
    }
}

CExtDynamicControlBar* CExtDynamicControlBar::FromDocumentPage(CExtTabWnd* pStrip, int nIndex)
{
    const CExtTabWnd::TAB_ITEM_INFO* pTii = pStrip != nullptr ? pStrip->GetItemAt(nIndex) : nullptr;
    if (pTii == nullptr || pTii->GetExtraData() == nullptr)
        return nullptr;
    // The link is trusted only for a bar the strip's site has in document
    // state and whose client window is the page.
    CExtDynamicBarSite* pSite = CExtDynamicBarSite::FindFromHwnd(pStrip->GetSafeHwnd());
    if (pSite == nullptr)
        return nullptr;
    for (CExtDynamicControlBar* pBar : pSite->GetDocumentList())
    {
        // The stored pointer is compared as an address and not dereferenced, so an entry left by a
        // bar that no longer exists matches nothing in the list and does no harm.
        if (static_cast<void*>(pBar) != pTii->GetExtraData())
            continue;
        CWnd* pClient = pBar->GetClientWindow();
        return pClient != nullptr && pClient->m_hWnd == reinterpret_cast<HWND>(pTii->GetData()) ? pBar : nullptr;
    }
    return nullptr;
}

void CExtDynamicControlBar::DragMoveStep(CPoint ptScreen, bool bCtrl)
{
    // A floating dynamic bar is moved, never docked, by a drag.
    CExtControlBar::DragMoveStep(ptScreen, bCtrl || BarStateGet() == STATE_FLOATING);
}

void CExtDynamicControlBar::SerializeState(CArchive& ar)
{
    if (ar.IsStoring())
    {
        // Four DWORDs in a fixed order, which the loading branch has to match exactly. The
        // accelerator flag is written as 0 or 1, and loading accepts no other value.
        ar << DWORD(m_nBarState) << m_dwStateFlags << DWORD(m_nDocMenuId) << DWORD(m_bDocAccelerators ? 1 : 0);
        return;
    }
    // Read into locals first, so an archive exception leaves the bar's members as they were.
    DWORD dwState = 0, dwFlags = 0, dwMenu = 0, dwAccel = 0;
    ar >> dwState >> dwFlags >> dwMenu >> dwAccel;
    // A state outside the four is a damaged archive: nothing is taken.
    if (dwState > STATE_AUTO_HIDDEN || dwAccel > 1)
        AfxThrowArchiveException(CArchiveException::badIndex);
    m_nBarState = static_cast<int>(dwState);
    m_dwStateFlags = dwFlags;
    m_nDocMenuId = dwMenu;
    m_bDocAccelerators = dwAccel != 0;
}

bool CExtDynamicControlBar::InsertCommandIntoPopupMenu(CExtPopupMenuWnd* pPopup, int nIndex)
{
    if (pPopup == nullptr || m_hWnd == nullptr)
        return false;
    CString sText;
    GetBarCaptionText(0, sText);
    // The item's command is the bar's own control ID, and its text is the bar's caption.
    return pPopup->ItemInsertSpecial(static_cast<UINT>(GetDlgCtrlID()), nIndex, sText, nullptr, 0, m_icon);
}

void CExtDynamicControlBar::OnPaintManagerChanged(CExtPaintManager* pPM)
{
    m_icon.OnPaintManagerChanged();
    CExtControlBar::OnPaintManagerChanged(pPM);
}

void CExtDynamicControlBar::OnFrameStateSerialized(bool bStored)
{
    CExtControlBar::OnFrameStateSerialized(bStored);
    // Storing changes nothing; the steps below apply after a load.
    if (bStored)
        return;
    m_pClientWnd = nullptr;
    GetClientWindow();
    bool bVisible = false;
    // The loaded state is put into effect here for documents. One saved as hidden keeps its client
    // in the bar.
    if (BarStateGet(&bVisible) == STATE_DOCUMENT && bVisible)
        OnMoveChildToDocument();
}

bool CExtDynamicControlBar::AutoHideModeSet(bool bOn, bool bRecalc, bool bNoShow)
{
    return CExtControlBar::AutoHideModeSet(bOn, bRecalc, bNoShow);
}

void CExtDynamicControlBar::NcButtonsInit()
{
    // The set is built once; a second call would otherwise add the same three buttons again.
    if (!m_arrNcButtons.empty())
        return;
    m_arrNcButtons.push_back(new CExtDynamicBarNcAreaButtonClose(this));
    m_arrNcButtons.push_back(new CExtDynamicBarNcAreaButtonAutoHide(this));
    m_arrNcButtons.push_back(new CExtDynamicBarNcAreaButtonMenu(this));
}

bool CExtDynamicControlBar::OnNcButtonClickHook(CExtBarNcAreaButton*, CPoint, bool&)
{
    // False lets the button's own OnClick carry on; bars that handle a click themselves would
    // return true.
    return false;
}

void CExtDynamicControlBar::OnNcButtonClickDone(CExtBarNcAreaButton* pButton, CPoint ptWnd)
{
    CExtControlBar::OnNcButtonClickDone(pButton, ptWnd);
    // The class test also accepts CExtDynamicBarNcAreaButtonClose, which derives from the close
    // button class named here.
    if (IsCloseDelayed() || pButton == nullptr || !pButton->IsKindOf(RUNTIME_CLASS(CExtBarNcAreaButtonClose)))
        return;
    bool bVisible = false;
    const int nState = BarStateGet(&bVisible);
    // The flag says visible but the window is not: the click has hidden the bar without the state
    // knowing. Setting the same state with false brings the flag into line.
    if (bVisible && (nState == STATE_FLOATING || nState == STATE_DOCKED) && !IsVisible())
        BarStateSet(nState, false);
}

void CExtDynamicControlBar::GetBarCaptionText(int nPurpose, CString& sText) const
{
    if (!m_strCaptionText.IsEmpty())
    {
        // A caption text set on the bar wins for every purpose; the base class is asked when there
        // is none.
        sText = m_strCaptionText;
        return;
    }
    CExtControlBar::GetBarCaptionText(nPurpose, sText);
}

LRESULT CExtDynamicControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_DESTROY:
        // The site is told before the base class handles the message, while the window handle
        // still works for finding the site.
        if (CExtDynamicBarSite* pSite = GetBarSite())
            pSite->OnBarDestroyNotify(this, true, 0);
        break;
    case WM_SIZE:
    case WM_SHOWWINDOW:
    case WM_WINDOWPOSCHANGED:
    {
        // The base class goes first so that the visibility test below sees the result of the
        // change.
        const LRESULT lResult = CExtControlBar::WindowProc(message, wParam, lParam);
        // While the frame's state is being loaded or saved, windows come and go for reasons of
        // their own; updating the flag then would overwrite the loaded value.
        if (m_hWnd != nullptr && !IsFrameStateSerializing(m_pDockSite))
        {
            if (IsWindowVisible())
                m_dwStateFlags &= ~STATE_FLAG_HIDDEN;
            else if (m_nBarState == STATE_FLOATING || m_nBarState == STATE_DOCKED)
                m_dwStateFlags |= STATE_FLAG_HIDDEN;
        }
        return lResult;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam))
        {
        case ID_EXT_DYN_BAR_DOCKABLE:
            BarStateSet(STATE_DOCKED, true);
            return 0;
        case ID_EXT_DYN_BAR_FLOATING:
            BarStateSet(STATE_FLOATING, true);
            return 0;
        case ID_EXT_DYN_BAR_TABBED_DOCUMENT:
        case ID_EXT_DYN_BAR_MDI_DOCUMENT:
            BarStateSet(STATE_DOCUMENT, true);
            return 0;
        case ID_EXT_DYN_BAR_AUTO_HIDE:
            // The command works as a toggle: auto-hidden goes to docked, any other state goes to
            // auto-hidden.
            BarStateSet(m_nBarState == STATE_AUTO_HIDDEN ? STATE_DOCKED : STATE_AUTO_HIDDEN, true);
            return 0;
        case ID_EXT_DYN_BAR_HIDE:
            // Hiding keeps the current state, except that an auto-hidden bar becomes a hidden
            // docked one in BarStateSet.
            BarStateSet(m_nBarState, false);
            return 0;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return CExtControlBar::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------
// Caption buttons

CExtDynamicBarNcAreaButtonClose::CExtDynamicBarNcAreaButtonClose(CExtControlBar* pBar) : CExtBarNcAreaButtonClose(pBar)
{}

bool CExtDynamicBarNcAreaButtonClose::OnClick(CPoint ptWnd)
{
    if (!m_rc.PtInRect(ptWnd))
        return CExtBarNcAreaButtonClose::OnClick(ptWnd);
    // The handle is taken before the base class acts, since the click may destroy the bar; m_pBar
    // is touched afterwards just if that window still exists.
    const HWND hWndBar = m_pBar->GetSafeHwnd();
    const bool bResult = CExtBarNcAreaButtonClose::OnClick(ptWnd);
    bool bHooked = false;
    if (::IsWindow(hWndBar) && !m_pBar->OnNcButtonClickHook(this, ptWnd, bHooked))
    {
        // The current state is set again with false, so a closed document also gives its client
        // back to the bar.
        if (auto* pDynamic = DYNAMIC_DOWNCAST(CExtDynamicControlBar, m_pBar))
            pDynamic->BarStateSet(pDynamic->BarStateGet(), false);
    }
    return bResult;
}

CExtDynamicBarNcAreaButtonAutoHide::CExtDynamicBarNcAreaButtonAutoHide(CExtControlBar* pBar)
    : CExtBarNcAreaButtonAutoHide(pBar)
{}

bool CExtDynamicBarNcAreaButtonAutoHide::OnClick(CPoint ptWnd)
{
    const HWND hWndBar = m_pBar->GetSafeHwnd();
    // The base class has already switched the mode when this is true; the code below brings the
    // recorded states after it.
    const bool bActed = CExtBarNcAreaButtonAutoHide::OnClick(ptWnd) && m_rc.PtInRect(ptWnd);
    if (!bActed || !::IsWindow(hWndBar))
        return bActed;
    std::vector<CExtDynamicControlBar*> arrBars;
    CExtDynTabControlBar* pGroup = DYNAMIC_DOWNCAST(CExtDynTabControlBar, m_pBar);
    // The button may sit on the group itself or on a bar inside one; both lead to the group, so
    // all its dynamic tabs are updated.
    if (pGroup == nullptr)
        pGroup = m_pBar->GetTabbedContainer();
    if (pGroup != nullptr)
        arrBars = DynamicTabsOf(pGroup);
    else if (auto* pDynamic = DYNAMIC_DOWNCAST(CExtDynamicControlBar, m_pBar))
        arrBars.push_back(pDynamic);
    for (CExtDynamicControlBar* pBar : arrBars)
    {
        if (pBar->m_nBarState == CExtDynamicControlBar::STATE_DOCUMENT)
            continue;
        // The state is read from the actual mode and not flipped, so it is right even if the base
        // class left a bar unchanged.
        pBar->m_nBarState =
            pBar->AutoHideModeGet() ? CExtDynamicControlBar::STATE_AUTO_HIDDEN : CExtDynamicControlBar::STATE_DOCKED;
    }
    return bActed;
}

CExtDynamicBarNcAreaButtonMenu::CExtDynamicBarNcAreaButtonMenu(CExtControlBar* pBar) : CExtBarNcAreaButtonMenu(pBar) {}

CExtDynamicControlBar* CExtDynamicBarNcAreaButtonMenu::GetFocusBar() const
{
    if (auto* pDynamic = DYNAMIC_DOWNCAST(CExtDynamicControlBar, m_pBar))
        return pDynamic;
    // A group's menu is its selected bar's (the first tab's while none is
    // selected), and none when that bar is not a dynamic one.
    auto* pGroup = DYNAMIC_DOWNCAST(CExtDynamicTabbedControlBar, m_pBar);
    CExtDynTabWnd* pTabs = pGroup != nullptr ? pGroup->GetTabWnd() : nullptr;
    if (pTabs == nullptr || pTabs->GetSafeHwnd() == nullptr || pTabs->GetItemCount() == 0)
        return nullptr;
    const LONG nSelected = pTabs->GetSelection();
    return DYNAMIC_DOWNCAST(CExtDynamicControlBar, pTabs->GetBarAt(nSelected >= 0 ? nSelected : 0, true));
}

bool CExtDynamicBarNcAreaButtonMenu::IsVisible() const
{
    if (m_pBar == nullptr)
        return false;
    bool bVisible = false;
    // If the bar answers the query itself, its answer stands and the tests below are not made.
    if (m_pBar->OnNcButtonQueryVisible(const_cast<CExtDynamicBarNcAreaButtonMenu*>(this), bVisible))
        return bVisible;
    // Calls the common button class directly, passing over CExtBarNcAreaButtonMenu, so its test
    // does not apply here.
    return GetFocusBar() != nullptr && CExtBarNcAreaButton::IsVisible() && m_pBar->IsOptionsButtonEnabled(m_pBar) &&
           !IsBarFixedSize();
}

bool CExtDynamicBarNcAreaButtonMenu::OnClick(CPoint ptWnd)
{
    bool bResult = false;
    if (m_pBar->OnNcButtonClickHook(this, ptWnd, bResult))
        return bResult;
    CExtDynamicControlBar* pFocusBar = GetFocusBar();
    const HWND hWndBar = m_pBar->GetSafeHwnd();
    if (pFocusBar == nullptr || m_pBar->IsCustomizeMode() || CExtControlBar::IsContextHelpModeActive(hWndBar))
        return false;
    // A release outside the button opens no menu, but the bar is still told that the click is
    // over.
    if (!m_rc.PtInRect(ptWnd))
    {
        m_pBar->OnNcButtonClickDone(this, ptWnd);
        return false;
    }
    CExtPopupMenuWnd* pPopup = CExtPopupMenuWnd::InstantiatePopupMenu(hWndBar, RUNTIME_CLASS(CExtPopupMenuWnd), this);
    if (pPopup == nullptr)
        return false;
    if (!pPopup->InitPopupMenu(pFocusBar->m_hWnd))
    {
        delete pPopup;
        return false;
    }
    CExtControlBar::POPUP_MENU_EVENT_DATA data(CExtControlBar::POPUP_MENU_EVENT_DATA::EVENT_DYNAMIC_OPTIONS, pPopup,
                                               m_pBar, CPoint(-1, -1), WM_NCLBUTTONDOWN, this);
    // The first notice lets the target fill the menu itself; the standard commands go in when it
    // returns false. The second notice follows in both cases and sees the finished menu.
    if (!data.NotifyTarget(false) && ::IsWindow(hWndBar))
        pFocusBar->OnInsertDynamicBarCommandIntoPopupMenu(pPopup, pFocusBar->m_hWnd, this);
    data.NotifyTarget(true);
    // Up to the tracking call below the popup belongs to this method, so each early exit from here
    // on deletes it.
    if (pPopup->ItemGetCount() == 0 || !::IsWindow(hWndBar))
    {
        delete pPopup;
        return false;
    }
    m_bHover = true;
    m_bPushed = true;
    CRect rcWnd;
    m_pBar->GetWindowRect(&rcWnd);
    // A floating bar's button is placed from the mini frame's corner, not from the bar's own
    // window.
    if (m_pBar->IsFloating())
    {
        if (CFrameWnd* pMini = m_pBar->GetParentFrame())
            pMini->GetWindowRect(&rcWnd);
    }
    CRect rcButton = m_rc;
    // Turns the button's window coordinates into screen ones. With the window at (100, 200), a
    // button at (150, 4)-(166, 20) becomes (250, 204)-(266, 220), and one pixel more on each side
    // after the inflate.
    rcButton.OffsetRect(rcWnd.TopLeft());
    rcButton.InflateRect(1, 1);
    // The focus goes where the menu's bar is: its slider while it is
    // auto-hidden, else the bar itself (for a group, its selected bar).
    if (pFocusBar->AutoHideModeGet())
    {
        int nIndex = -1;
        CExtDynAutoHideArea* pArea = CExtDynAutoHideArea::FindBarTab(pFocusBar, &nIndex);
        CExtDynAutoHideSlider* pSlider = pArea != nullptr ? pArea->GetSlider() : nullptr;
        if (pSlider != nullptr && pSlider->GetSafeHwnd() != nullptr)
            pSlider->SetFocus();
    }
    else if (CExtControlBar::IsFocusChangeAllowed(pFocusBar, pFocusBar->m_hWnd))
    {
        pFocusBar->SetFocus();
        pFocusBar->m_bCaptionActive = true;
        m_pBar->m_bCaptionActive = true;
        m_pBar->SendMessage(WM_NCPAINT);
        const HWND hWndFocusBar = pFocusBar->m_hWnd;
        // Handling the waiting messages can destroy the group or the selected bar, so both handles
        // are tested before the menu is shown.
        CExtPopupMenuWnd::PumpPendingMessages(false);
        if (!::IsWindow(hWndBar) || !::IsWindow(hWndFocusBar))
        {
            delete pPopup;
            return false;
        }
    }
    PumpPaintMessages();
    const CPoint ptTrack(rcButton.CenterPoint());
    const bool bTracked =
        pPopup->TrackPopupMenu(0x0804, ptTrack.x, ptTrack.y, &rcButton, this,
                               reinterpret_cast<void*>(&CExtBarNcAreaButton::OnTrackedMenuPaint), nullptr, true);
    // A command chosen from the menu may have destroyed the bar; the pressed look is cleared and
    // the bar notified just while its window exists.
    if (::IsWindow(hWndBar))
    {
        ClearState();
        m_pBar->OnNcButtonClickDone(this, ptWnd);
    }
    return bTracked;
}
