// The MDI tab strips: finding and hooking the MDI client, resynchronisation,
// showing and hiding the strip, activation, tab texts and icons, the close
// and help buttons, the context menu and the non-client frame around strip
// and MDI client.
#include "toolkit/tabs/tab_mdi_wnd.h"

#include "toolkit/base/services.h"
#include "toolkit/tabs/tab_wnd_site_services.h"
#include "toolkit/frame/memory_dc.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/paint_manager.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace {

// The platform's MDI client class, lower-cased, as a part of a class name.
constexpr char kMdiClientClassPart[] = "mdiclient";

// The event kind of the bars' popup-menu event raised by an MDI tab strip.
constexpr UINT kMdiTabStripMenuEvent = 7;
// The popup menu's tracking flags for the strip's context menu.
constexpr UINT kMdiTabMenuTrackFlags = 0x880;

// The tabs keep raw window handles, which can outlive the windows they name, so handles are tested
// here before use. Null counts as dead. The strip's own handle goes through the same test.
bool IsLiveMdiChildHandle(HWND hWnd)
{
    return hWnd != nullptr && ::IsWindow(hWnd);
}

// A window rectangle and client rectangle both in window coordinates (origin
// at the window's top left).
void GetNcRectsInWindow(HWND hWnd, CRect& rcWnd, CRect& rcClient)
{
    ::GetWindowRect(hWnd, &rcWnd);
    ::GetClientRect(hWnd, &rcClient);
    ::ClientToScreen(hWnd, reinterpret_cast<LPPOINT>(&rcClient.left));
    ::ClientToScreen(hWnd, reinterpret_cast<LPPOINT>(&rcClient.right));
    // The client rectangle must be shifted first, as the next line sets the window's origin to
    // zero. A window at (100, 50)-(500, 350) with its client at (104, 54)-(496, 346) gives (4,
    // 4)-(396, 296) for the client and (0, 0)-(400, 300) for the window, the coordinates a window
    // DC uses.
    rcClient.OffsetRect(-rcWnd.left, -rcWnd.top);
    rcWnd.OffsetRect(-rcWnd.left, -rcWnd.top);
}

// Pushes one side of a paint rectangle outwards, so that a border drawn along that edge falls
// outside the window and strip and client can meet without a line between them. Sides are numbered
// 0 top, 1 bottom, 2 left and 3 right; other values count as right.
void ExtendNcPaintSide(CRect& rc, int nSide, int nBy)
{
    switch (nSide)
    {
    case 0:
        rc.top -= nBy;
        break;
    case 1:
        rc.bottom += nBy;
        break;
    case 2:
        rc.left -= nBy;
        break;
    default:
        rc.right += nBy;
        break;
    }
}

} // namespace

// ---- construction --------------------------------------------------------------------------------------

template <class TTabWnd>
CExtTMWI<TTabWnd>::CExtTMWI() : CExtHookSink(true)
{
    this->m_bReflectQueryRepositionCalcEffect = true;
}

template <class TTabWnd>
CExtTMWI<TTabWnd>::~CExtTMWI()
{
    m_iconChild.Empty();
}

// A frame that has no MDI client yet still counts as success, since HookMdiClient reports true for
// it and WM_SIZEPARENT tries again later. A failed hook destroys the new window, so FALSE leaves
// no window behind.
template <class TTabWnd>
BOOL CExtTMWI<TTabWnd>::Create(CWnd* pParentWnd, const RECT& rcWnd, UINT nDlgCtrlID, DWORD dwWindowStyle,
                               DWORD dwTabStyle, CCreateContext* pContext)
{
    m_nSyncTickCount = 0;
    if (!TTabWnd::Create(pParentWnd, rcWnd, nDlgCtrlID, dwWindowStyle, dwTabStyle, pContext))
        return FALSE;
    if (HookMdiClient())
        return TRUE;
    // A strip that cannot watch its MDI client would only show stale tabs.
    this->DestroyWindow();
    return FALSE;
}

// Returns false only when the hook itself fails; no client yet and a client already hooked both
// give true. It can therefore be called again on each WM_SIZEPARENT without starting the timer
// anew.
template <class TTabWnd>
bool CExtTMWI<TTabWnd>::HookMdiClient()
{
    const HWND hWndClient = GetMdiClientHwnd();
    if (hWndClient == nullptr || IsHookedTo(hWndClient))
        return true;
    if (!HookWindow(hWndClient, false, true))
        return false;
    // The timer keeps calling SyncTabs until that returns true, which gives tabs to children that
    // existed before the hook.
    this->SetTimer(TIMER_SYNC_TABS, kSyncTimerPeriod, nullptr);
    return true;
}

// Rewinds the start-up delay in case the window is created again on this object. It comes before
// the base call, since PostNcDestroy is where framework windows may delete themselves.
template <class TTabWnd>
void CExtTMWI<TTabWnd>::PostNcDestroy()
{
    m_nSyncTickCount = 0;
    TTabWnd::PostNcDestroy();
}

template <class TTabWnd>
bool CExtTMWI<TTabWnd>::IsInCustomizeMode()
{
    return CExtServices::Get<CExtTabWndSiteServices>().IsCustomizeMode(this);
}

// ---- the frame and the MDI client ------------------------------------------------------------------------

template <class TTabWnd>
HWND CExtTMWI<TTabWnd>::GetFrameHwnd()
{
    return this->m_hWnd != nullptr ? ::GetParent(this->m_hWnd) : nullptr;
}

// An MFC MDI frame names its client directly, and that answer is final even when it is null. For
// other frames the direct children are searched for the first one whose class name contains the
// platform's client class.
template <class TTabWnd>
HWND CExtTMWI<TTabWnd>::GetMdiClientHwnd()
{
    const HWND hWndParent = GetFrameHwnd();
    if (hWndParent == nullptr)
        return nullptr;
    if (CMDIFrameWnd* pMdiFrame = DYNAMIC_DOWNCAST(CMDIFrameWnd, CWnd::FromHandlePermanent(hWndParent)))
        return pMdiFrame->m_hWndMDIClient;
    for (HWND hWnd = ::GetWindow(hWndParent, GW_CHILD); hWnd != nullptr; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT))
    {
        // Reading at most 511 characters leaves room for the terminator. Lower-casing makes the
        // test indifferent to case: "MDIClient" becomes "mdiclient" and matches, and so does a
        // longer name with this text inside.
        char szClass[512] = "";
        ::GetClassNameA(hWnd, szClass, 511);
        ::CharLowerA(szClass);
        if (std::strstr(szClass, kMdiClientClassPart) != nullptr)
            return hWnd;
    }
    return nullptr;
}

// A tab's item data is the HWND of its MDI child, so finding a child's tab is a search by data.
// Callers pass -1 to search from the start and read a negative result as not found.
template <class TTabWnd>
int CExtTMWI<TTabWnd>::FindMdiChildItem(LPARAM lParam, int nStartAfter, bool bIncludeVisible, bool bIncludeInvisible)
{
    return this->FindItemByData(lParam, nStartAfter, bIncludeVisible, bIncludeInvisible);
}

// ---- resynchronisation -----------------------------------------------------------------------------------

template <class TTabWnd>
bool CExtTMWI<TTabWnd>::IsChildClosable(HWND hWndChild)
{
    // FALSE fetches the menu as it stands, while TRUE would reset it to the default. A child
    // without a system menu, or with no Close command in it, counts as not closable.
    HMENU hSysMenu = ::GetSystemMenu(hWndChild, FALSE);
    if (hSysMenu == nullptr)
        return false;
    MENUITEMINFOA mii = {};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_STATE;
    if (!::GetMenuItemInfoA(hSysMenu, SC_CLOSE, FALSE, &mii))
        return false;
    return (mii.fState & (MFS_GRAYED | MFS_DISABLED)) == 0;
}

// Brings the tabs in line with the client's children: adds missing tabs, removes those of dead
// windows, selects the active child's tab and refreshes the strip once. The result tells the timer
// whether it may stop; false is returned only during the start-up delay, since RefreshStrip
// returns true.
template <class TTabWnd>
bool CExtTMWI<TTabWnd>::SyncTabs()
{
    // With a delay of 2, the first two calls merely count and return false, and the third goes on
    // to do the work.
    if (m_nSyncTickCount < m_nSyncStartDelay)
    {
        ++m_nSyncTickCount;
        return false;
    }
    // The lock marks changes that come from here and not from the user. The insertions, removals
    // and selections below call back into OnItemInserted, OnItemsRemoving and OnSelectionChange,
    // which under the lock neither refresh the strip nor activate a child.
    if (m_bSyncLock || this->IsDragging())
        return true;
    m_bSyncLock = true;
    const HWND hWndFrame = GetFrameHwnd();
    const HWND hWndClient = GetMdiClientHwnd();
    if (hWndFrame == nullptr || hWndClient == nullptr)
    {
        // The lock is a plain flag, so a return between setting it and the end has to clear it, or
        // later synchronisation is blocked.
        m_bSyncLock = false;
        return true;
    }
    HWND hWndActive = nullptr;
    if (CMDIFrameWnd* pMdiFrame = DYNAMIC_DOWNCAST(CMDIFrameWnd, CWnd::FromHandlePermanent(hWndFrame)))
    {
        CMDIChildWnd* pActive = pMdiFrame->MDIGetActive();
        hWndActive = pActive != nullptr ? pActive->m_hWnd : nullptr;
    }
    else
        hWndActive = reinterpret_cast<HWND>(::SendMessage(hWndClient, WM_MDIGETACTIVE, 0, 0));
    // Without an active child the tabs stay as they are. The tab of a child being destroyed is
    // removed in the hook's WM_MDIDESTROY case.
    if (hWndActive == nullptr)
    {
        m_bSyncLock = false;
        return true;
    }

    // The strip's close button acts on the active child, so its style follows that child's Close
    // command. The same answer drives the mark on the tab further down.
    const bool bClosable = IsChildClosable(hWndActive);
    if (bClosable)
        this->ModifyTabStyle(0, TWS_CLOSE_ENABLED, false);
    else
        this->ModifyTabStyle(TWS_CLOSE_ENABLED, 0, false);

    // New children, in z-order from the top; the active child's tab selected.
    for (HWND hWnd = ::GetWindow(hWndActive, GW_HWNDFIRST); hWnd != nullptr; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT))
    {
        const LPARAM lParam = reinterpret_cast<LPARAM>(hWnd);
        // Hidden tabs are searched too; otherwise a hidden child would look new and get another
        // tab on each pass.
        const int nIndex = FindMdiChildItem(lParam, -1, true, true);
        if (nIndex < 0)
        {
            // The two bases take different insertion arguments. The condition depends on TTabWnd,
            // so the branch not taken is not compiled for that base. Index -1 appends, which is
            // why the new tab is found at count - 1 below.
            if constexpr (std::is_base_of_v<CExtTabOneNoteWnd, TTabWnd>)
                this->InsertItem(nullptr, static_cast<HICON>(nullptr), false, 0, -1, lParam, COLORREF(-1), COLORREF(-1),
                                 false);
            else
                this->InsertItemWithIcon(nullptr, nullptr, false, 0, -1, lParam, false);
            if (hWnd == hWndActive)
                this->SetSelection(this->GetItemCount() - 1, true, false);
        }
        else if (hWnd == hWndActive)
            this->SetSelection(nIndex, true, false);
    }

    // Gone children lose their tabs; the active child's close mark; the
    // stored visibility.
    for (int i = 0; i < this->GetItemCount();)
    {
        TAB_ITEM_INFO* pTii = this->GetItemAt(i);
        const HWND hWnd = reinterpret_cast<HWND>(pTii->GetData());
        if (!IsLiveMdiChildHandle(hWnd))
        {
            // The system may reuse a handle value, so the mark must go together with the tab, or a
            // later child could inherit it.
            m_arrNoCloseMarked.erase(std::remove(m_arrNoCloseMarked.begin(), m_arrNoCloseMarked.end(), hWnd),
                                     m_arrNoCloseMarked.end());
            // There is no step forward after a removal, because the next tab moves into this
            // place: with tabs A, B and C and B gone, removing index 1 puts C at 1, which the next
            // round looks at.
            this->RemoveItems(i, 1, false);
            continue;
        }
        if (hWnd == hWndActive)
        {
            // m_arrNoCloseMarked lists the tabs marked by this code. A tab that already carried
            // TISX_NO_CLOSE_BUTTON is not added, so its mark is left alone when the child becomes
            // closable.
            const auto itMarked = std::find(m_arrNoCloseMarked.begin(), m_arrNoCloseMarked.end(), hWnd);
            if (!bClosable && (pTii->GetStoredStyleEx() & TISX_NO_CLOSE_BUTTON) == 0)
            {
                pTii->ModifyStyleEx(0, TISX_NO_CLOSE_BUTTON);
                m_arrNoCloseMarked.push_back(hWnd);
            }
            else if (bClosable && itMarked != m_arrNoCloseMarked.end())
            {
                pTii->ModifyStyleEx(TISX_NO_CLOSE_BUTTON, 0);
                m_arrNoCloseMarked.erase(itMarked);
            }
        }
        // QueryItemStyle reads visibility live from the child, but the count below uses the stored
        // flag, so the flag is brought up to date here.
        pTii->SetVisible(::IsWindowVisible(hWnd) != FALSE);
        ++i;
    }
    LONG nVisible = 0;
    for (int i = 0; i < this->GetItemCount(); ++i)
        if ((this->GetItemAt(i)->GetStoredStyle() & TIS_INVISIBLE) == 0)
            ++nVisible;
    this->m_nVisibleItemCount = nVisible;

    m_bSyncLock = false;
    const bool bResult = RefreshStrip();
    if (this->m_hWnd != nullptr)
        this->Invalidate(TRUE);
    return bResult;
}

// ---- showing and hiding ------------------------------------------------------------------------------------

template <class TTabWnd>
void CExtTMWI<TTabWnd>::OnUpdateItems()
{
    const HWND hWnd = this->m_hWnd;
    if (!IsLiveMdiChildHandle(hWnd))
        return;
    bool bHide = this->GetItemCount() == 0 || this->GetVisibleItemCount() == 0;
    if (!bHide)
    {
        CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(GetFrameHwnd()));
        CExtTabWndSiteServices& site = CExtServices::Get<CExtTabWndSiteServices>();
        if (pFrame != nullptr && (site.IsPrintPreviewActive(pFrame) || site.IsOleInPlaceActive(pFrame)))
            bHide = true;
    }
    // The strip's own style bit is read rather than IsWindowVisible, which also says no while the
    // frame is hidden and would have the strip shown again on each call.
    const bool bVisible = (::GetWindowLongA(hWnd, GWL_STYLE) & WS_VISIBLE) != 0;
    // SWP_NOSENDCHANGING keeps WM_WINDOWPOSCHANGING away, whose handler in WindowProc would add
    // SWP_FRAMECHANGED to a mere hide.
    if (bVisible && bHide)
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOOWNERZORDER |
                           SWP_NOSENDCHANGING);
    else if (!bVisible && !bHide)
    {
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                       SWP_SHOWWINDOW | SWP_FRAMECHANGED | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOOWNERZORDER);
        // The client leaves its border open on the side of a visible strip, so it must recalculate
        // its frame now that the strip shows.
        if (const HWND hWndClient = GetMdiClientHwnd())
            ::SetWindowPos(hWndClient, nullptr, 0, 0, 0, 0,
                           SWP_FRAMECHANGED | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOOWNERZORDER);
    }
    if ((::GetWindowLongA(hWnd, GWL_STYLE) & WS_VISIBLE) == 0)
        this->m_nVisibleItemFirst = this->m_nVisibleItemLast = -1;
}

// Settles the strip after its tabs changed: shows or hides it, then lays it out and repaints it.
// The frame is laid out again just when the strip's visibility flipped, since that is when the
// strip starts or stops taking room. The result is true even for a window that is gone.
template <class TTabWnd>
bool CExtTMWI<TTabWnd>::RefreshStrip()
{
    const HWND hWnd = this->m_hWnd;
    if (!IsLiveMdiChildHandle(hWnd))
        return true;
    const bool bWasVisible = (::GetWindowLongA(hWnd, GWL_STYLE) & WS_VISIBLE) != 0;
    OnUpdateItems();
    const bool bVisible = (::GetWindowLongA(hWnd, GWL_STYLE) & WS_VISIBLE) != 0;
    if (bWasVisible != bVisible)
        if (CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(GetFrameHwnd())))
            pFrame->DelayRecalcLayout(TRUE);
    this->UpdateTabWnd(false);
    if (this->RecalcLayout())
    {
        this->Invalidate(TRUE);
        this->UpdateWindow();
    }
    return true;
}

// The first tab makes a hidden strip appear. Under the lock nothing is done here, because SyncTabs
// refreshes at its end and the hook posts a synchronisation.
template <class TTabWnd>
void CExtTMWI<TTabWnd>::OnItemInserted(int, TAB_ITEM_INFO*)
{
    if (!m_bSyncLock && !this->IsDragging() && this->GetItemCount() == 1)
        RefreshStrip();
}

// The counterpart for the last tab going away. It acts on the call after the removal, when the
// count has already dropped to 0.
template <class TTabWnd>
void CExtTMWI<TTabWnd>::OnItemsRemoving(int, int, bool bBefore)
{
    if (!bBefore && !m_bSyncLock && !this->IsDragging() && this->GetItemCount() == 0)
        RefreshStrip();
}

template <class TTabWnd>
void CExtTMWI<TTabWnd>::OnAllItemsRemoving(bool bBefore)
{
    if (!bBefore && !m_bSyncLock && !this->IsDragging())
        RefreshStrip();
}

// ---- items: state, text, icon --------------------------------------------------------------------------------

template <class TTabWnd>
void CExtTMWI<TTabWnd>::QueryItemStyle(const TAB_ITEM_INFO* pTii, DWORD& dwItemStyle) const
{
    if (this->m_hWnd == nullptr || pTii == nullptr)
        return;
    const HWND hWnd = reinterpret_cast<HWND>(pTii->GetData());
    if (!IsLiveMdiChildHandle(hWnd))
        return;
    const LONG nStyle = ::GetWindowLongA(hWnd, GWL_STYLE);
    // The child's live style overrides the passed flags in both directions. A hidden, disabled
    // child gives TIS_INVISIBLE and TIS_DISABLED; for a dead handle the flags stay as they came
    // in.
    if ((nStyle & WS_VISIBLE) != 0)
        dwItemStyle &= ~TIS_INVISIBLE;
    else
        dwItemStyle |= TIS_INVISIBLE;
    if ((nStyle & WS_DISABLED) != 0)
        dwItemStyle |= TIS_DISABLED;
    else
        dwItemStyle &= ~TIS_DISABLED;
}

// Reads the text from the child at each call. The result points into m_sItemTextBuffer, which the
// next call overwrites whichever tab it is for, so copy it before asking for another. Null means
// that the child is gone.
template <class TTabWnd>
const char* CExtTMWI<TTabWnd>::QueryItemText(const TAB_ITEM_INFO* pTii) const
{
    const HWND hWnd = pTii != nullptr ? reinterpret_cast<HWND>(pTii->GetData()) : nullptr;
    if (!IsLiveMdiChildHandle(hWnd))
        return nullptr;
    CString& sText = m_sItemTextBuffer;
    sText.Empty();
    if (CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(hWnd)))
    {
        // The document's title is preferred to the frame's. A window number above 0 is appended,
        // so the title Report with m_nWindow 2 gives Report:2.
        CDocument* pDoc = pFrame->GetActiveDocument();
        if (pDoc != nullptr && !pDoc->GetTitle().IsEmpty())
            sText = pDoc->GetTitle();
        else
            sText = pFrame->GetTitle();
        if (!sText.IsEmpty() && pFrame->m_nWindow > 0)
        {
            CString sNumber;
            sNumber.Format(":%d", pFrame->m_nWindow);
            sText += sNumber;
        }
    }
    if (sText.IsEmpty())
    {
        const int nLength = ::GetWindowTextLengthA(hWnd);
        if (nLength > 0)
        {
            // One byte more than the length for the terminator; the zero filling keeps the text
            // terminated even if the call copies nothing.
            std::vector<char> buffer(static_cast<size_t>(nLength) + 1, '\0');
            ::GetWindowTextA(hWnd, buffer.data(), nLength + 1);
            sText = buffer.data();
        }
    }
    return sText;
}

// Tries the window's small icon, its big one, then the small and big icons of its class. The
// returned pointer refers to the shared m_iconChild and its image holds until the next call; null
// means that no icon was found.
template <class TTabWnd>
CExtCmdIcon* CExtTMWI<TTabWnd>::QueryItemIcon(const TAB_ITEM_INFO* pTii) const
{
    const HWND hWnd = pTii != nullptr ? reinterpret_cast<HWND>(pTii->GetData()) : nullptr;
    if (!IsLiveMdiChildHandle(hWnd))
        return nullptr;
    HICON hIcon = reinterpret_cast<HICON>(::SendMessageA(hWnd, WM_GETICON, ICON_SMALL, 0));
    if (hIcon == nullptr)
        hIcon = reinterpret_cast<HICON>(::SendMessageA(hWnd, WM_GETICON, ICON_BIG, 0));
    if (hIcon == nullptr)
        hIcon = reinterpret_cast<HICON>(::GetClassLongPtrA(hWnd, GCLP_HICONSM));
    if (hIcon == nullptr)
        hIcon = reinterpret_cast<HICON>(::GetClassLongPtrA(hWnd, GCLP_HICON));
    m_iconChild.Empty();
    if (hIcon == nullptr)
        return nullptr;
    CExtCmdIcon iconChild;
    iconChild.AssignFromHICON(hIcon, true);
    m_iconChild.AssignResized(iconChild, CSize(16, 16));
    return m_iconChild.IsEmpty() ? nullptr : &m_iconChild;
}

// ---- input ------------------------------------------------------------------------------------------------------

template <class TTabWnd>
bool CExtTMWI<TTabWnd>::OnPressTrackStart(int nMouseButton, LONG nHitTest)
{
    if (IsInCustomizeMode())
        return false;
    return TTabWnd::OnPressTrackStart(nMouseButton, nHitTest);
}

template <class TTabWnd>
bool CExtTMWI<TTabWnd>::OnHoverTrackStart(LONG nHitTest)
{
    if (IsInCustomizeMode())
        return false;
    return TTabWnd::OnHoverTrackStart(nHitTest);
}

template <class TTabWnd>
bool CExtTMWI<TTabWnd>::OnItemClicked(int nIndex, bool bPressed, int nMouseButton, UINT nKeyFlags)
{
    if (nMouseButton != CExtTabWnd::MOUSE_LEFT || IsInCustomizeMode())
        return false;
    return TTabWnd::OnItemClicked(nIndex, bPressed, nMouseButton, nKeyFlags);
}

// The base handles press and release, while the close and help commands go out on release. They
// are meant for the child of the selected tab and need the button's style bit on the strip.
template <class TTabWnd>
bool CExtTMWI<TTabWnd>::OnButtonClick(LONG nHitTest, bool bPressed, int nMouseButton, UINT nKeyFlags)
{
    if (nMouseButton != CExtTabWnd::MOUSE_LEFT || IsInCustomizeMode())
        return false;
    const bool bResult = TTabWnd::OnButtonClick(nHitTest, bPressed, CExtTabWnd::MOUSE_LEFT, nKeyFlags);
    if (bPressed)
        return bResult;
    const DWORD dwStyle = this->GetTabStyle();
    const bool bClose = nHitTest == CExtTabWnd::HIT_CLOSE_BUTTON && (dwStyle & TWS_CLOSE_ENABLED) != 0;
    const bool bHelp = nHitTest == CExtTabWnd::HIT_HELP_BUTTON && (dwStyle & TWS_HELP_ENABLED) != 0;
    if (!bClose && !bHelp)
        return bResult;
    const int nSel = this->GetSelection();
    const HWND hWndChild = nSel >= 0 ? reinterpret_cast<HWND>(this->GetItemDataAt(nSel)) : nullptr;
    if (!IsLiveMdiChildHandle(hWndChild))
        return bResult;
    // The messages are posted and not sent, so this click is finished before the child starts
    // closing, which can remove the tab and hide the strip.
    this->PostMessage(WM_CANCELMODE);
    POINT pt = {0, 0};
    ::GetCursorPos(&pt);
    if (bClose)
        ::PostMessageA(hWndChild, WM_SYSCOMMAND, SC_CLOSE, MAKELPARAM(pt.x, pt.y));
    else
    {
        ::ClientToScreen(hWndChild, &pt);
        ::PostMessageA(hWndChild, WM_SYSCOMMAND, SC_CONTEXTHELP, MAKELPARAM(pt.x, pt.y));
    }
    return bResult;
}

// Handled as a release of the strip's close button, so the same tests apply and the child of the
// selected tab is closed; the item index is not used.
template <class TTabWnd>
void CExtTMWI<TTabWnd>::OnItemCloseClicked(int)
{
    OnButtonClick(CExtTabWnd::HIT_CLOSE_BUTTON, false, CExtTabWnd::MOUSE_LEFT, 0);
}

// Called before and after a selection change. Afterwards, a change made outside the lock activates
// the matching child. The client's frame is then recalculated, which the OneNote strip needs
// because its band takes the selected tab's colour.
template <class TTabWnd>
bool CExtTMWI<TTabWnd>::OnSelectionChange(int nOldIndex, int nNewIndex, bool bBefore)
{
    if (IsInCustomizeMode())
        return false;
    const bool bResult = TTabWnd::OnSelectionChange(nOldIndex, nNewIndex, bBefore);
    const HWND hWndClient = GetMdiClientHwnd();
    // Under the lock the change follows the client's own activation, so sending WM_MDIACTIVATE
    // again would come back through the hook.
    if (nNewIndex >= 0 && !m_bSyncLock && !bBefore && !this->IsDragging())
    {
        const HWND hWndChild = reinterpret_cast<HWND>(this->GetItemDataAt(nNewIndex));
        if (!IsLiveMdiChildHandle(hWndChild))
            return bResult;
        if (hWndClient != nullptr)
        {
            ::SendMessageA(hWndClient, WM_SETREDRAW, FALSE, 0);
            if (reinterpret_cast<HWND>(::SendMessageA(hWndClient, WM_MDIGETACTIVE, 0, 0)) != hWndChild)
                ::SendMessageA(hWndClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hWndChild), 0);
            ::SendMessageA(hWndClient, WM_SETREDRAW, TRUE, 0);
            // Switching redraw back on does not repaint what changed meanwhile.
            ::RedrawWindow(hWndClient, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
        }
    }
    // Under the lock (a resynchronisation, the hook's activation) the call
    // after an unchanged selection finds the client's frame as the call
    // before left it: nothing between them changes it.
    const bool bSameFrame = !bBefore && nOldIndex == nNewIndex && m_bSyncLock;
    if (hWndClient != nullptr && !bSameFrame)
        ::SetWindowPos(hWndClient, nullptr, 0, 0, 0, 0,
                       SWP_FRAMECHANGED | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS |
                           SWP_NOOWNERZORDER);
    return bResult;
}

// ---- the context menu -------------------------------------------------------------------------------------------

template <class TTabWnd>
void CExtTMWI<TTabWnd>::TrackContextMenu(LPARAM lParamScreenPoint)
{
    CExtTabWndSiteServices& site = CExtServices::Get<CExtTabWndSiteServices>();
    if (site.IsCustomizeMode(this) || site.IsContextHelpModeActive(this))
        return;
    // The words are signed: on a monitor left of the primary one, x may arrive as 0xFF9C, which
    // the cast turns into -100 instead of 65436.
    const CPoint ptScreen(static_cast<short>(LOWORD(lParamScreenPoint)), static_cast<short>(HIWORD(lParamScreenPoint)));
    CPoint ptClient(ptScreen);
    this->ScreenToClient(&ptClient);
    // Zero and above is a tab's index. A tab that was hit is selected first, so its child is
    // active before the menu is put together.
    const LONG nHit = this->ItemHitTest(ptClient);
    if (nHit >= 0)
        this->SetSelection(static_cast<int>(nHit), true, true);
    const HWND hWndFrame = GetFrameHwnd();
    CExtPopupMenuWnd* pMenu =
        CExtPopupMenuWnd::InstantiatePopupMenu(this->m_hWnd, RUNTIME_CLASS(CExtPopupMenuWnd), this);
    if (pMenu == nullptr)
        return;
    // The first notification, with false, can cancel the menu by its answer; the second, with
    // true, has its answer ignored. Until TrackPopupMenu is called the menu belongs to this
    // function, and each earlier exit deletes it.
    if (!pMenu->InitPopupMenu(hWndFrame) ||
        !site.NotifyPopupMenuEvent(kMdiTabStripMenuEvent, pMenu, this, ptScreen, WM_CONTEXTMENU, nullptr, false))
    {
        delete pMenu;
        return;
    }
    site.NotifyPopupMenuEvent(kMdiTabStripMenuEvent, pMenu, this, ptScreen, WM_CONTEXTMENU, nullptr, true);
    if (pMenu->ItemGetCount() == 0)
    {
        delete pMenu;
        return;
    }
    // The messages dispatched below may destroy the strip, and possibly this object with it. The
    // copied handle tells afterwards whether members may still be used.
    const HWND hWndSelf = this->m_hWnd;
    if (hWndFrame != nullptr)
        ::SetFocus(hWndFrame);
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, PM_REMOVE))
        ::DispatchMessageA(&msg);
    while (::PeekMessageA(&msg, nullptr, WM_SIZE, WM_SIZE, PM_REMOVE))
        ::DispatchMessageA(&msg);
    if (!::IsWindow(hWndSelf))
    {
        delete pMenu;
        return;
    }
    pMenu->TrackPopupMenu(kMdiTabMenuTrackFlags, ptScreen.x, ptScreen.y, nullptr, nullptr, nullptr, nullptr);
    // The strip may also be gone once tracking returns, so the handle is tested again. The menu
    // pointer is not used after the tracking call.
    if (::IsWindow(hWndSelf))
    {
        this->Invalidate(TRUE);
        this->UpdateWindow();
    }
}

// ---- the non-client frame -------------------------------------------------------------------------------------------

template <class TTabWnd>
int CExtTMWI<TTabWnd>::ClientSideFacingStrip() const
{
    // The strip's orientation names the frame edge it docks at; the client
    // faces it with the same side.
    return this->GetOrientation();
}

// The strip's open side is opposite the edge it docks at: docked at the top (0) it faces the
// client with its bottom (1), at the left (2) with its right (3). The mask keeps the index inside
// the table of four.
template <class TTabWnd>
int CExtTMWI<TTabWnd>::StripSideFacingClient() const
{
    static const int kOpposite[4] = {1, 0, 3, 2};
    return kOpposite[this->GetOrientation() & 3];
}

// Turns a window rectangle into a client rectangle by taking off the margins and a border on each
// side but the open one. With a border width of 1, no margins and open side 1, (0, 0)-(200, 30)
// becomes (1, 1)-(199, 30). An open side of -1 matches none, so all four sides keep their border.
template <class TTabWnd>
void CExtTMWI<TTabWnd>::NarrowNcRect(RECT& rc, int nOpenSide, const RECT& rcMargins) const
{
    rc.left += (nOpenSide == 2 ? 0 : kBorderWidth) + rcMargins.left;
    rc.top += (nOpenSide == 0 ? 0 : kBorderWidth) + rcMargins.top;
    rc.right -= (nOpenSide == 3 ? 0 : kBorderWidth) + rcMargins.right;
    rc.bottom -= (nOpenSide == 1 ? 0 : kBorderWidth) + rcMargins.bottom;
}

template <class TTabWnd>
void CExtTMWI<TTabWnd>::OnMdiClientNcPaint(CDC& dc, const RECT& rcPaint, const RECT& rcClient, const RECT& rcInner,
                                           HWND hWndHooked)
{
    if (CExtPaintManager* pPM = this->GetPaintManager())
        pPM->PaintTabMdiClientNcArea(dc, rcPaint, rcClient, rcInner, hWndHooked, this, 0);
}

// Paints the band between the window's edge and its client area. rcPaint is the window less the
// outer margin, and rcInner is that less the inner margin. WM_NCCALCSIZE uses the same margins, so
// painting and frame calculation have to change together.
template <class TTabWnd>
void CExtTMWI<TTabWnd>::PaintMdiClientNcArea(HWND hWndClient)
{
    CRect rcWnd, rcClient;
    GetNcRectsInWindow(hWndClient, rcWnd, rcClient);
    if (rcWnd == rcClient)
        return;
    CRect rcPaint(rcWnd);
    rcPaint.DeflateRect(&m_rcOuterMargin);
    CRect rcInner(rcPaint);
    rcInner.DeflateRect(&m_rcInnerMargin);
    CExtPaintManager* pPM = this->GetPaintManager();
    if (pPM == nullptr)
        return;
    // This DC has its origin at the window's top left, which is why the rectangles are in window
    // coordinates. The client area is clipped out so that the children are not painted over.
    const HDC hDC = ::GetWindowDC(hWndClient);
    if (hDC == nullptr)
        return;
    ::ExcludeClipRect(hDC, rcClient.left, rcClient.top, rcClient.right, rcClient.bottom);
    {
        // The scopes fix the order: the memory DC works on dc and must go first, then Detach takes
        // the handle back, since CDC would otherwise delete a DC that ReleaseDC has to return.
        CDC dc;
        dc.Attach(hDC);
        {
            CExtMemoryDC dcMem(&dc, &rcPaint, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_FILL_BACKGROUND);
            dcMem.FillSolidRect(&rcPaint, pPM->GetColor(COLOR_3DFACE, this));
            if (rcPaint != rcClient)
                OnMdiClientNcPaint(dcMem, rcPaint, rcClient, rcInner, hWndClient);
            // With a visible strip at the top, rcPaint.top moves up by kBorderWidth, so a border
            // drawn there lies outside the painted area. This matches the side NarrowNcRect leaves
            // open.
            if ((this->GetStyle() & WS_VISIBLE) != 0)
                ExtendNcPaintSide(rcPaint, ClientSideFacingStrip(), kBorderWidth);
            pPM->PaintTabNcAreaRect(dcMem, rcPaint, this, 0);
        }
        dc.Detach();
    }
    ::ReleaseDC(hWndClient, hDC);
}

template <class TTabWnd>
void CExtTMWI<TTabWnd>::PaintStripNcArea()
{
    const HWND hWnd = this->m_hWnd;
    CRect rcWnd, rcClient;
    GetNcRectsInWindow(hWnd, rcWnd, rcClient);
    if (rcWnd == rcClient)
        return;
    CExtPaintManager* pPM = this->GetPaintManager();
    if (pPM == nullptr)
        return;
    const HDC hDC = ::GetWindowDC(hWnd);
    if (hDC == nullptr)
        return;
    ::ExcludeClipRect(hDC, rcClient.left, rcClient.top, rcClient.right, rcClient.bottom);
    {
        CDC dc;
        dc.Attach(hDC);
        {
            CRect rcPaint(rcWnd);
            CExtMemoryDC dcMem(&dc, &rcPaint, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_FILL_BACKGROUND);
            dcMem.FillSolidRect(&rcPaint, pPM->GetColor(COLOR_3DFACE, this));
            ExtendNcPaintSide(rcPaint, StripSideFacingClient(), kBorderWidth);
            pPM->PaintTabNcAreaRect(dcMem, rcPaint, this, 0);
        }
        dc.Detach();
    }
    ::ReleaseDC(hWnd, hDC);
}

// ---- messages ------------------------------------------------------------------------------------------------------

template <class TTabWnd>
bool CExtTMWI<TTabWnd>::OnHookWndMsg(LRESULT& lResult, HWND hWndHooked, UINT nMessage, WPARAM& wParam, LPARAM& lParam)
{
    const HWND hWnd = this->m_hWnd;
    // Messages are dealt with here just for the frame's present client and while this object still
    // owns a live window; otherwise the hook sink gets them unchanged.
    if (!IsLiveMdiChildHandle(hWnd) || CWnd::FromHandlePermanent(hWnd) != this || hWndHooked != GetMdiClientHwnd())
        return CExtHookSink::OnHookWndMsg(lResult, hWndHooked, nMessage, wParam, lParam);
    switch (nMessage)
    {
    // The added flag makes WM_NCCALCSIZE follow even when the size stays the same, so the border
    // keeps up with the strip.
    case WM_WINDOWPOSCHANGING:
        if (lParam != 0)
            reinterpret_cast<WINDOWPOS*>(lParam)->flags |= SWP_FRAMECHANGED;
        break;
    case WM_NCCALCSIZE:
    {
        // The margins are settled first, since the narrowing below reads them; the OneNote strip
        // sets its inner margin in this call.
        OnMdiClientNcCalcSize();
        if (lParam != 0)
        {
            // With wParam set, lParam points to NCCALCSIZE_PARAMS, whose first rectangle is the
            // proposed window; otherwise it points to a single RECT. Either one is narrowed in
            // place to become the client area.
            RECT& rc =
                wParam != 0 ? reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : *reinterpret_cast<RECT*>(lParam);
            const int nOpenSide = (this->GetStyle() & WS_VISIBLE) != 0 ? ClientSideFacingStrip() : -1;
            const CRect rcMargins(
                m_rcOuterMargin.left + m_rcInnerMargin.left, m_rcOuterMargin.top + m_rcInnerMargin.top,
                m_rcOuterMargin.right + m_rcInnerMargin.right, m_rcOuterMargin.bottom + m_rcInnerMargin.bottom);
            NarrowNcRect(rc, nOpenSide, rcMargins);
        }
        lResult = 0;
        return true;
    }
    case WM_NCPAINT:
        PaintMdiClientNcArea(hWndHooked);
        lResult = 0;
        return true;
    // The hook sees these messages before the client acts on them, so synchronising at once would
    // miss the change. The posted WM_TIMER is handled later and takes the same path as the timer.
    case WM_MDICREATE:
    case WM_MDIREFRESHMENU:
        this->PostMessage(WM_TIMER, TIMER_SYNC_TABS, 0);
        break;
    case WM_MDIDESTROY:
    case WM_MDIACTIVATE:
    {
        // wParam is the child being destroyed or activated. Its tab is changed at once under the
        // lock, which keeps SetSelection from sending the activation back to the client; the
        // posted synchronisation settles the rest.
        const HWND hWndChild = reinterpret_cast<HWND>(wParam);
        const int nIndex = hWndChild != nullptr ? FindMdiChildItem(static_cast<LPARAM>(wParam), -1, true, true) : -1;
        if (nIndex >= 0)
        {
            m_bSyncLock = true;
            if (nMessage == WM_MDIDESTROY)
                this->RemoveItems(nIndex, 1, true);
            else
                this->SetSelection(nIndex, true, true);
            m_bSyncLock = false;
        }
        this->PostMessage(WM_TIMER, TIMER_SYNC_TABS, 0);
        break;
    }
    default:
        break;
    }
    return CExtHookSink::OnHookWndMsg(lResult, hWndHooked, nMessage, wParam, lParam);
}

template <class TTabWnd>
LRESULT CExtTMWI<TTabWnd>::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_WINDOWPOSCHANGING:
        if (lParam != 0)
            reinterpret_cast<WINDOWPOS*>(lParam)->flags |= SWP_FRAMECHANGED;
        break;
    case WM_NCCALCSIZE:
        // A hidden strip keeps its whole window as client area; a visible one gets a border on the
        // three sides that do not face the client.
        if (lParam != 0 && (this->GetStyle() & WS_VISIBLE) != 0)
        {
            RECT& rc =
                wParam != 0 ? reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : *reinterpret_cast<RECT*>(lParam);
            NarrowNcRect(rc, StripSideFacingClient(), CRect(0, 0, 0, 0));
        }
        return 0;
    case WM_NCPAINT:
        PaintStripNcArea();
        return 0;
    case WM_CONTEXTMENU:
        TrackContextMenu(lParam);
        return 0;
    case WM_TIMER:
        if (wParam != TIMER_SYNC_TABS)
            break;
        // Serves the real timer and the posted WM_TIMER alike. The timer runs on while SyncTabs
        // returns false, that is during the start-up delay; later synchronisations come from
        // messages the hook posts.
        if (m_bSyncLock || SyncTabs())
            this->KillTimer(TIMER_SYNC_TABS);
        return 0;
    case WM_SIZEPARENT:
        // A strip created before its MDI client existed hooks it now.
        HookMdiClient();
        break;
    default:
        break;
    }
    return TTabWnd::WindowProc(message, wParam, lParam);
}

// The member bodies are in this file, so the template is usable for the bases instantiated here;
// another base would need its own line to link.
template class CExtTMWI<CExtTabWnd>;
template class CExtTMWI<CExtTabOneNoteWnd>;

// ---- the creatable strips ----------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CExtTabMdiWnd, CExtTabWnd)

BEGIN_MESSAGE_MAP(CExtTabMdiWnd, CExtTabWnd)
END_MESSAGE_MAP()

CExtTabMdiWnd::CExtTabMdiWnd() {}

CExtTabMdiWnd::~CExtTabMdiWnd() {}

IMPLEMENT_DYNCREATE(CExtTabMdiOneNoteWnd, CExtTabOneNoteWnd)

BEGIN_MESSAGE_MAP(CExtTabMdiOneNoteWnd, CExtTabOneNoteWnd)
END_MESSAGE_MAP()

CExtTabMdiOneNoteWnd::CExtTabMdiOneNoteWnd() {}

CExtTabMdiOneNoteWnd::~CExtTabMdiOneNoteWnd() {}

// Adds a second band of kBorderWidth inside the border, save on the strip's side. With a width of
// 1, the strip at the top and no outer margin, NarrowNcRect then takes 2 from the left, right and
// bottom and nothing from the top. A hidden strip gets no band.
void CExtTabMdiOneNoteWnd::OnMdiClientNcCalcSize()
{
    m_rcInnerMargin.SetRect(0, 0, 0, 0);
    if (m_hWnd == nullptr || (GetStyle() & WS_VISIBLE) == 0)
        return;
    m_rcInnerMargin.SetRect(kBorderWidth, kBorderWidth, kBorderWidth, kBorderWidth);
    switch (ClientSideFacingStrip())
    {
    case 0:
        m_rcInnerMargin.top = 0;
        break;
    case 1:
        m_rcInnerMargin.bottom = 0;
        break;
    case 2:
        m_rcInnerMargin.left = 0;
        break;
    default:
        m_rcInnerMargin.right = 0;
        break;
    }
}

// Fills the band with the selected tab's dark colour; the client area is spared because the window
// DC clips it out. If no tab is selected or GetItemColors leaves -1 in place, the face colour
// filled by the caller stays.
void CExtTabMdiOneNoteWnd::OnMdiClientNcPaint(CDC& dc, const RECT& rcPaint, const RECT& rcClient, const RECT&, HWND)
{
    const int nSel = GetSelection();
    if (CRect(rcPaint) == CRect(rcClient) || nSel < 0)
        return;
    COLORREF clrDark = COLORREF(-1);
    GetItemColors(nSel, true, false, IsItemEnabled(nSel), nullptr, nullptr, nullptr, &clrDark, nullptr);
    if (clrDark != COLORREF(-1))
        dc.FillSolidRect(&rcPaint, clrDark);
}
