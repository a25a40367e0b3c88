/*
 * Shows one page window at a time inside a container and switches pages through a tab strip child.
 * The strip's item data holds each page's window handle, and RenumberPages sets a live page's
 * control id to its tab index above kFirstPageId, so layout by id depends on the two staying in
 * step. The strip forwards clicks, moves and selection changes to the container, which shows,
 * hides, sizes and focuses pages. EnsureTabWnd must succeed before pages can be added. Keys arrive
 * by a keyboard hook or PreTranslateMessage. A derived container uses a notebook strip and paints
 * page backgrounds in the selected tab's colours.
 */
#include "toolkit/tabs/tab_page_container_wnd.h"
#include "toolkit/base/startup_order.h"

#include "toolkit/base/registered_message.h"

#include "toolkit/base/services.h"
#include "toolkit/tabs/tab_messages.h"
#include "toolkit/tabs/tab_wnd_site_services.h"
#include "toolkit/tabs/tabs_class_names.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/paint_inherited_backgrounds.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_drawing.h"

#include <algorithm>

namespace {

// The bars' popup-menu event of a page container's strip.
constexpr UINT kPageContainerMenuEvent = 16;
// The menu's tracking flags, those of the MDI strip's menu.
constexpr UINT kPageContainerMenuTrackFlags = 0x880;
// The frame layout over every child id.
constexpr UINT kLayoutFirstId = 0;
// Together with kLayoutFirstId this spans the 16-bit id range, so RepositionBars lets the strip
// and the pages alike take part in the layout.
constexpr UINT kLayoutLastId = 0xFFFF;
// The toolkit's face colour of the container's background.
constexpr int kContainerFaceColor = 1000;

// Page handles are kept as plain item data and can outlive their windows, so callers test them
// here before touching the window.
bool IsLiveWindow(HWND hWnd)
{
    return hWnd != nullptr && ::IsWindow(hWnd);
}

// Reads the window's own style bit. IsWindowVisible would also report false when a parent is
// hidden, and a page inside a hidden container would then look as if it had been switched off.
bool HasVisibleStyle(HWND hWnd)
{
    return (::GetWindowLongA(hWnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

// The high bit of GetKeyState means the key is down. The low bit is the toggle state and has to be
// masked out.
bool IsKeyDown(int nVirtualKey)
{
    return (::GetKeyState(nVirtualKey) & 0x8000) != 0;
}

} // namespace

// ---- the inner strip --------------------------------------------------------------------------------------------------

template <class TTabWnd>
CExtTabPageContainerWnd* CExtTWPC<TTabWnd>::GetContainer() const
{
    if (this->m_hWnd == nullptr)
        return nullptr;
    // FromHandlePermanent creates no temporary wrapper, so a parent without a lasting CWnd object
    // gives null. The downcast then also rejects a parent of another class, and callers treat null
    // as having no container.
    CWnd* pParent = CWnd::FromHandlePermanent(::GetParent(this->m_hWnd));
    return DYNAMIC_DOWNCAST(CExtTabPageContainerWnd, pParent);
}

template <class TTabWnd>
void CExtTWPC<TTabWnd>::QueryItemStyle(const TAB_ITEM_INFO* pTii, DWORD& dwItemStyle) const
{
    if (this->m_hWnd == nullptr || pTii == nullptr)
        return;
    // The tab's enabled look follows the page window: the WS_DISABLED bit is read at every query
    // and replaces whatever TIS_DISABLED value was passed in. A dead page leaves the style as it
    // came.
    const HWND hWndPage = reinterpret_cast<HWND>(pTii->GetData());
    if (!IsLiveWindow(hWndPage))
        return;
    if ((::GetWindowLongA(hWndPage, GWL_STYLE) & WS_DISABLED) != 0)
        dwItemStyle |= TIS_DISABLED;
    else
        dwItemStyle &= ~static_cast<DWORD>(TIS_DISABLED);
}

template <class TTabWnd>
void CExtTWPC<TTabWnd>::OnUpdateItems()
{
    if (CExtTabPageContainerWnd* pContainer = GetContainer())
        pContainer->OnTabUpdateItems();
}

template <class TTabWnd>
bool CExtTWPC<TTabWnd>::OnButtonClick(LONG nHitTest, bool bPressed, int nMouseButton, UINT nKeyFlags)
{
    // The base strip handles the click first and its result is the one returned. The container is
    // told afterwards and its answer is not used.
    const bool bResult = TTabWnd::OnButtonClick(nHitTest, bPressed, nMouseButton, nKeyFlags);
    if (CExtTabPageContainerWnd* pContainer = GetContainer())
        pContainer->OnTabButtonClick(nHitTest, bPressed, nMouseButton, nKeyFlags);
    return bResult;
}

// Only forwards the index. Choosing the tab and asking the site to close it happen in the
// container's OnTabItemCloseClicked.
template <class TTabWnd>
void CExtTWPC<TTabWnd>::OnItemCloseClicked(int nIndex)
{
    if (CExtTabPageContainerWnd* pContainer = GetContainer())
        pContainer->OnTabItemCloseClicked(nIndex);
}

// The base strip can refuse the change before the container hears of it. A strip whose parent is
// not a page container refuses every change, because no one could switch the pages.
template <class TTabWnd>
bool CExtTWPC<TTabWnd>::OnSelectionChange(int nOldIndex, int nNewIndex, bool bBefore)
{
    if (!TTabWnd::OnSelectionChange(nOldIndex, nNewIndex, bBefore))
        return false;
    CExtTabPageContainerWnd* pContainer = GetContainer();
    return pContainer != nullptr && pContainer->OnTabSelectionChange(nOldIndex, nNewIndex, bBefore);
}

template <class TTabWnd>
void CExtTWPC<TTabWnd>::OnItemMoved(int nFrom, int nTo)
{
    // The base runs before the container is told, because the container renumbers the pages from
    // the strip's item order.
    TTabWnd::OnItemMoved(nFrom, nTo);
    if (CExtTabPageContainerWnd* pContainer = GetContainer())
        pContainer->OnTabItemMoved(nFrom, nTo);
}

// Picks the window that receives menu commands: the parent frame if there is one, otherwise the
// strip's parent or the window above that.
template <class TTabWnd>
HWND CExtTWPC<TTabWnd>::GetCmdTargetHwnd()
{
    if (this->m_hWnd == nullptr)
        return nullptr;
    CFrameWnd* pFrame = this->GetParentFrame();
    // A mini frame is only a floating holder, so commands go to the frame above it when one
    // exists.
    if (pFrame != nullptr && pFrame->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd)))
    {
        if (CFrameWnd* pAbove = pFrame->GetParentFrame())
            pFrame = pAbove;
    }
    if (pFrame != nullptr)
        return pFrame->GetSafeHwnd();
    const HWND hWndParent = ::GetParent(this->m_hWnd);
    if (hWndParent == nullptr)
        return nullptr;
    // Without a frame, a parent that is itself a child window passes the role one level up. A
    // top-level parent is used as it is.
    if ((::GetWindowLongA(hWndParent, GWL_STYLE) & WS_CHILD) != 0)
    {
        const HWND hWndAbove = ::GetParent(hWndParent);
        if (hWndAbove != nullptr)
            return hWndAbove;
    }
    return hWndParent;
}

// Returns true when the message is consumed, which includes the cases where no menu appears.
// False, given only when there is no command target, lets WindowProc hand the message to the base
// strip.
template <class TTabWnd>
bool CExtTWPC<TTabWnd>::TrackContextMenu(LPARAM lParamScreenPoint)
{
    const HWND hWndTarget = GetCmdTargetHwnd();
    if (hWndTarget == nullptr)
        return false;
    CExtTabWndSiteServices& site = CExtServices::Get<CExtTabWndSiteServices>();
    if (site.IsCustomizeMode(this) || site.IsContextHelpModeActive(this))
        return true;
    // The coordinates are signed 16-bit values. A point on a monitor left of the primary one can
    // hold 0xFFF6, which must become -10 and not 65526, hence the casts to short.
    const CPoint ptScreen(static_cast<short>(LOWORD(lParamScreenPoint)), static_cast<short>(HIWORD(lParamScreenPoint)));
    CPoint ptClient(ptScreen);
    this->ScreenToClient(&ptClient);
    const LONG nHit = this->ItemHitTest(ptClient);
    // A hit of zero or more is a tab index and negative values are other areas. The tab under the
    // pointer is selected first, so the menu applies to the page the user clicked.
    if (nHit >= 0)
        this->SetSelection(static_cast<int>(nHit), true, true);
    CExtPopupMenuWnd* pMenu =
        CExtPopupMenuWnd::InstantiatePopupMenu(this->m_hWnd, RUNTIME_CLASS(CExtPopupMenuWnd), this);
    if (pMenu == nullptr)
        return true;
    // The first notification passes false as its last argument and may veto the menu. Until
    // TrackPopupMenu is called the menu object belongs to this method, so every earlier exit
    // deletes it.
    if (!pMenu->InitPopupMenu(hWndTarget) ||
        !site.NotifyPopupMenuEvent(kPageContainerMenuEvent, pMenu, this, ptScreen, WM_CONTEXTMENU, nullptr, false))
    {
        delete pMenu;
        return true;
    }
    site.NotifyPopupMenuEvent(kPageContainerMenuEvent, pMenu, this, ptScreen, WM_CONTEXTMENU, nullptr, true);
    // The second notification, with true, is the last chance for handlers to change the items. A
    // menu left empty is dropped without being shown.
    if (pMenu->ItemGetCount() == 0)
    {
        delete pMenu;
        return true;
    }
    // Moving the focus runs other code, which may destroy this strip, and PostNcDestroy then
    // deletes the object. The handle is copied to a local so that the check afterwards reads no
    // member.
    const HWND hWndSelf = this->m_hWnd;
    ::SetFocus(hWndTarget);
    if (!::IsWindow(hWndSelf))
    {
        delete pMenu;
        return true;
    }
    pMenu->TrackPopupMenu(kPageContainerMenuTrackFlags, ptScreen.x, ptScreen.y, nullptr, nullptr, nullptr, nullptr);
    // The menu call can also end with the strip destroyed, so the local handle is tested again
    // before the object is used for repainting.
    if (::IsWindow(hWndSelf))
    {
        this->Invalidate(TRUE);
        this->UpdateWindow();
    }
    return true;
}

template <class TTabWnd>
LRESULT CExtTWPC<TTabWnd>::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A context menu that TrackContextMenu has consumed ends here, so the base class does not act
    // on the same click.
    if (message == WM_CONTEXTMENU && TrackContextMenu(lParam))
        return 0;
    return TTabWnd::WindowProc(message, wParam, lParam);
}

// The strip is created with new and frees itself here, once its window is gone. Nobody else may
// delete it while it has a window, and no member may be used after this call.
template <class TTabWnd>
void CExtTWPC<TTabWnd>::PostNcDestroy()
{
    TTabWnd::PostNcDestroy();
    delete this;
}

// The template's members are defined in this source file, so the strip types have to be
// instantiated here. Using another base strip class needs a further line.
template class CExtTWPC<CExtTabWnd>;
template class CExtTWPC<CExtTabOneNoteWnd>;

// ---- the container ----------------------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CExtTabPageContainerWnd, CWnd)

BEGIN_MESSAGE_MAP(CExtTabPageContainerWnd, CWnd)
    ON_WM_SETFOCUS()
    ON_MESSAGE(WM_SETFONT, &CExtTabPageContainerWnd::OnSetFont)
    ON_MESSAGE(WM_GETFONT, &CExtTabPageContainerWnd::OnGetFont)
END_MESSAGE_MAP()

bool CExtTabPageContainerWnd::g_bDefaultCtrlPageKeys = true;
// These defaults are copied into m_nOptions by the constructor. Changing one later affects only
// containers constructed afterwards, while ModifyContainerOptions changes an existing one.
bool CExtTabPageContainerWnd::g_bDefaultCtrlTabKeys = false;
bool CExtTabPageContainerWnd::g_bDefaultAltMnemonics = true;
HCURSOR& CExtTabPageContainerWnd::PageContainerCursor()
{
    // Loaded on the first call and kept for later ones. IDC_ARROW is a shared system cursor, so it
    // must not be destroyed.
    static HCURSOR s_hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    static ExtStartupMark s_mark(13, "tab page container cursor");
    return s_hCursor;
}

CExtTabPageContainerWnd::CExtTabPageContainerWnd() : CExtHookSpy(0)
{
    m_nOptions = TPC_SHOW_STRIP;
    if (g_bDefaultCtrlPageKeys)
        m_nOptions |= TPC_CTRL_PAGE_KEYS;
    if (g_bDefaultCtrlTabKeys)
        m_nOptions |= TPC_CTRL_TAB_KEYS;
    if (g_bDefaultAltMnemonics)
        m_nOptions |= TPC_ALT_MNEMONICS;
    // The result is not checked here because Create repeats the call. Registering this early lets
    // a window of this class be made by name, as a dialog template does, once an object has been
    // constructed.
    RegisterTabPageContainerClass();
    JoinPaintManagerList(true);
}

CExtTabPageContainerWnd::~CExtTabPageContainerWnd()
{
    LeavePaintManagerList();
    // WM_DESTROY already removes the hook. Repeating it here keeps the hook from holding a pointer
    // to an object that ends without that message.
    UnhookSpy(HSF_ALL);
}

// Registers the window class once per process run. The flag is set only on success, so a failed
// attempt is tried again on the next call.
bool CExtTabPageContainerWnd::RegisterTabPageContainerClass()
{
    static bool s_bRegistered = false;
    if (s_bRegistered)
        return true;
    HINSTANCE hInst = AfxGetInstanceHandle();
    WNDCLASSA wc = {};
    // RegisterClass fails for a name the module has already registered, so an existing class is
    // looked up first and accepted.
    if (!::GetClassInfoA(hInst, ext_class_name::kWindowClassTabPageContainer, &wc))
    {
        // The redraw styles repaint the whole window on any size change. No background brush is
        // set, as wc starts zeroed, and PaintContainer fills the background instead.
        wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_GLOBALCLASS;
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = hInst;
        wc.hCursor = PageContainerCursor();
        wc.lpszClassName = ext_class_name::kWindowClassTabPageContainer;
        if (!::RegisterClassA(&wc))
            return false;
    }
    s_bRegistered = true;
    return true;
}

BOOL CExtTabPageContainerWnd::Create(CWnd* pParentWnd, const RECT& rcWnd, UINT nDlgCtrlID, DWORD dwWindowStyle,
                                     CCreateContext* pContext)
{
    if (!RegisterTabPageContainerClass())
        return FALSE;
    // Must be set before CWnd::Create, because PreSubclassWindow runs during creation and reads it
    // to decide whether to post the message that makes the strip later.
    m_nOptions |= TPC_CREATED_BY_CREATE;
    if (!CWnd::Create(ext_class_name::kWindowClassTabPageContainer, nullptr, dwWindowStyle, rcWnd, pParentWnd,
                      nDlgCtrlID, pContext))
        return FALSE;
    // WM_CREATE has normally made the strip by now, and then this only confirms it. On failure the
    // half-built window is destroyed so that the caller gets a clean FALSE.
    if (!EnsureTabWnd())
    {
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

void CExtTabPageContainerWnd::PreSubclassWindow()
{
    CWnd::PreSubclassWindow();
    // A window attached to an existing handle has missed WM_CREATE, so its strip has to be made in
    // another way. The message is posted because MFC installs its window procedure only after this
    // method returns.
    if ((m_nOptions & TPC_CREATED_BY_CREATE) == 0)
        ::PostMessageA(m_hWnd, ext_msg::kTabPageContainerCreateStrip, 0, 0);
}

// Makes the strip on demand and may be called at any time: once the strip has a window it returns
// true at once. It returns false while the container itself has no window.
bool CExtTabPageContainerWnd::EnsureTabWnd()
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return false;
    if (m_pWndTab == nullptr)
    {
        // CreateTabWnd decides the strip's class, which is how the notebook container gets its own
        // kind of strip without repeating this code.
        m_pWndTab = CreateTabWnd();
        if (m_pWndTab == nullptr)
            return false;
    }
    if (m_pWndTab->GetSafeHwnd() != nullptr)
        return true;
    bool bCreated = false;
    // This also runs inside WM_CREATE, so an MFC exception is caught here and turned into an
    // ordinary failure.
    try
    {
        bCreated =
            m_pWndTab->Create(this, CRect(0, 0, 0, 0), kTabWndId, WS_CHILD | WS_VISIBLE, 1 /* bottom */) != FALSE;
    }
    catch (CException* e)
    {
        e->Delete();
    }
    if (!bCreated)
    {
        // An object whose window was never made does not delete itself.
        if (m_pWndTab->GetSafeHwnd() == nullptr)
            delete m_pWndTab;
        m_pWndTab = nullptr;
        return false;
    }
    RecalcLayout();
    // Reached only when a new strip has just been made, so repeated calls do not install the
    // keyboard hook again.
    HookSpy(HSF_KEYBOARD, true);
    return true;
}

// Restores the rule that the page at tab index i has control id kFirstPageId + i. Call it after
// each insert, removal or move and before any layout, since RepositionBars and GetDlgItem find
// pages by that id.
void CExtTabPageContainerWnd::RenumberPages()
{
    CExtTabWnd* pStrip = GetSafeTabWnd();
    if (pStrip == nullptr)
        return;
    const int nCount = pStrip->GetItemCount();
    for (int i = 0; i < nCount; ++i)
    {
        const HWND hWndPage = reinterpret_cast<HWND>(pStrip->GetItemDataAt(i));
        if (IsLiveWindow(hWndPage))
            ::SetWindowLongPtrA(hWndPage, GWLP_ID, static_cast<LONG_PTR>(kFirstPageId + i));
    }
}

void CExtTabPageContainerWnd::RecalcLayout()
{
    CExtTabWnd* pStrip = GetSafeTabWnd();
    if (pStrip == nullptr)
        return;
    const int nSel = pStrip->GetSelection();
    // RepositionBars lets the strip take its edge and gives the remaining area to the child with
    // the last id, the selected page. With no selection, -1 is raised to 0 so that the id stays
    // within the page range.
    RepositionBars(kLayoutFirstId, kLayoutLastId, kFirstPageId + static_cast<UINT>(std::max(nSel, 0)));
    if (nSel < 0)
        return;
    // The selected page is shown when it is live and hidden.
    const HWND hWndPage = GetPageHwnd(nSel);
    if (IsLiveWindow(hWndPage) && !HasVisibleStyle(hWndPage))
        ::ShowWindow(hWndPage, SW_SHOW);
}

// The layout sizes only the selected page. This copies its rectangle to the other pages, so that a
// page already has the right size when it is switched in.
void CExtTabPageContainerWnd::SyncPageRects()
{
    CExtTabWnd* pStrip = GetSafeTabWnd();
    if (pStrip == nullptr || pStrip->GetItemCount() == 0 || pStrip->GetSelection() < 0)
        return;
    RecalcLayout();
    const int nSel = pStrip->GetSelection();
    // Found by control id and not by item data, so the ids must have been renumbered before this
    // runs.
    const HWND hWndSel = ::GetDlgItem(m_hWnd, static_cast<int>(kFirstPageId + nSel));
    if (hWndSel == nullptr)
        return;
    CRect rcSel;
    ::GetWindowRect(hWndSel, &rcSel);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(&rcSel), 2);
    const int nCount = pStrip->GetItemCount();
    for (int i = 0; i < nCount; ++i)
    {
        if (i == nSel)
            continue;
        const HWND hWndPage = ::GetDlgItem(m_hWnd, static_cast<int>(kFirstPageId + i));
        if (hWndPage == nullptr)
            continue;
        CRect rcPage;
        ::GetWindowRect(hWndPage, &rcPage);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(&rcPage), 2);
        // Pages that already match are left alone, which spares them a needless move and repaint.
        if (rcPage != rcSel)
            ::MoveWindow(hWndPage, rcSel.left, rcSel.top, rcSel.Width(), rcSel.Height(), TRUE);
    }
}

CExtTabWnd* CExtTabPageContainerWnd::CreateTabWnd()
{
    return new CExtTWPC<CExtTabWnd>;
}

// Tries the container's own font, then the parent's, then the stock fonts. The caller does not own
// the handle and must not delete it.
HFONT CExtTabPageContainerWnd::GetContainerFont()
{
    if (m_hWnd != nullptr)
    {
        HFONT hFont = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
        if (hFont != nullptr)
            return hFont;
        const HWND hWndParent = ::GetParent(m_hWnd);
        if (hWndParent != nullptr)
        {
            hFont = reinterpret_cast<HFONT>(::SendMessageA(hWndParent, WM_GETFONT, 0, 0));
            if (hFont != nullptr)
                return hFont;
        }
    }
    HFONT hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    if (hFont == nullptr)
        hFont = static_cast<HFONT>(::GetStockObject(SYSTEM_FONT));
    return hFont;
}

// Returns the frame whose main view area this container fills, or null. Tab clicks and close
// requests go to the site only when this gives a frame.
CFrameWnd* CExtTabPageContainerWnd::GetDocumentAreaFrame()
{
    if (m_hWnd == nullptr)
        return nullptr;
    const DWORD dwStyle = GetStyle();
    // Both style bits must be set, hence the comparison with the full mask. AFX_IDW_PANE_FIRST is
    // the id MFC gives to the window filling a frame's client area.
    if ((dwStyle & (WS_CHILD | WS_VISIBLE)) != (WS_CHILD | WS_VISIBLE) || GetDlgCtrlID() != AFX_IDW_PANE_FIRST)
        return nullptr;
    CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
    if (pFrame == nullptr || pFrame->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)) ||
        pFrame->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd)))
        return nullptr;
    // Style, id and frame class can match by chance, so the site has the last word on whether this
    // container is the document area.
    if (!CExtServices::Get<CExtTabWndSiteServices>().IsDocumentAreaContainer(pFrame, this))
        return nullptr;
    return pFrame;
}

bool CExtTabPageContainerWnd::OnTabButtonClick(LONG nHitTest, bool bPressed, int nMouseButton, UINT nKeyFlags)
{
    CExtTabWnd* pStrip = GetSafeTabWnd();
    // Outside a document area there is nothing to pass on, and true is returned without asking the
    // site.
    if (pStrip == nullptr || GetDocumentAreaFrame() == nullptr)
        return true;
    return CExtServices::Get<CExtTabWndSiteServices>().OnDocumentAreaTabButton(pStrip, nHitTest, bPressed, nMouseButton,
                                                                               nKeyFlags);
}

void CExtTabPageContainerWnd::OnTabItemCloseClicked(int nIndex)
{
    CExtTabWnd* pStrip = GetSafeTabWnd();
    if (pStrip == nullptr)
        return;
    CFrameWnd* pFrame = GetDocumentAreaFrame();
    if (pFrame == nullptr)
        return;
    const HWND hWndPage = GetPageHwnd(nIndex);
    CExtTabWndSiteServices& site = CExtServices::Get<CExtTabWndSiteServices>();
    // A tab may hold a window that is not a document page, or one already destroyed. Such tabs
    // ignore the close button.
    if (!IsLiveWindow(hWndPage) || !site.IsDocumentAreaPage(pFrame, hWndPage))
        return;
    // The site call below carries no tab index, so the clicked tab has to be the selected one
    // before the request is sent.
    if (pStrip->GetSelection() != nIndex)
        SelectPage(nIndex);
    site.OnDocumentAreaTabButton(pStrip, CExtTabWnd::HIT_CLOSE_BUTTON, false, MK_LBUTTON, 0);
}

void CExtTabPageContainerWnd::OnTabItemMoved(int, int)
{
    // The indices themselves do not matter: a move shifts every tab between the two positions, so
    // all ids are assigned afresh.
    RenumberPages();
}

bool CExtTabPageContainerWnd::OnTabSelectionChange(int nOldIndex, int nNewIndex, bool bBefore)
{
    CExtTabWnd* pStrip = GetSafeTabWnd();
    if (pStrip == nullptr)
        return false;
    // The call before the change only gives consent. The pages are switched in the second call,
    // when the change is final.
    if (bBefore)
        return true;
    if (nNewIndex >= 0 && pStrip->GetItemCount() > 0)
    {
        // The new page is placed while it is still hidden, so it first appears at its final size.
        RepositionBars(kLayoutFirstId, kLayoutLastId, kFirstPageId + static_cast<UINT>(nNewIndex));
        const HWND hWndNew = GetPageHwnd(nNewIndex);
        if (IsLiveWindow(hWndNew))
            ::ShowWindow(hWndNew, SW_SHOW);
        if (nOldIndex >= 0)
        {
            const HWND hWndOld = GetPageHwnd(nOldIndex);
            // The new page is shown before the old one is hidden, so the area is never without a
            // page. The comparison keeps a window from being hidden again when both indices lead
            // to it.
            if (IsLiveWindow(hWndOld) && hWndOld != hWndNew)
                ::ShowWindow(hWndOld, SW_HIDE);
        }
        // GetFocus is null when no window of this thread has the focus. The focus then stays where
        // it is, and a selection made by code does not claim it.
        if (::GetFocus() != nullptr && IsLiveWindow(hWndNew))
            ::SetFocus(hWndNew);
    }
    SyncPageRects();
    return true;
}

void CExtTabPageContainerWnd::OnTabUpdateItems()
{
    CExtTabWnd* pStrip = GetSafeTabWnd();
    if (pStrip == nullptr)
        return;
    // The strip is shown only if it has items, at least one of them is visible and the option
    // allows it. An empty container therefore shows no strip.
    const bool bShow =
        pStrip->GetItemCount() > 0 && pStrip->GetVisibleItemCount() > 0 && (m_nOptions & TPC_SHOW_STRIP) != 0;
    // The strip's own style bit is compared, so a hidden container does not cause a fresh show
    // request at every update.
    const bool bVisible = (pStrip->GetStyle() & WS_VISIBLE) != 0;
    if (bShow && !bVisible)
        ::SetWindowPos(pStrip->m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_SHOWWINDOW | SWP_FRAMECHANGED | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOOWNERZORDER);
    else if (!bShow && bVisible)
        ::SetWindowPos(pStrip->m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOOWNERZORDER);
}

// ---- pages ------------------------------------------------------------------------------------------------------------

CExtTabWnd* CExtTabPageContainerWnd::GetSafeTabWnd() const
{
    // Gives the strip only once its window exists. Methods here test this for null and do not use
    // m_pWndTab directly, which also covers the time after WM_DESTROY has cleared it.
    return m_pWndTab != nullptr && m_pWndTab->GetSafeHwnd() != nullptr ? m_pWndTab : nullptr;
}

int CExtTabPageContainerWnd::GetPageCount() const
{
    const CExtTabWnd* pStrip = GetSafeTabWnd();
    return pStrip != nullptr ? pStrip->GetItemCount() : 0;
}

// Returns the stored handle as it is. The window may be gone already, so callers check it with
// IsLiveWindow.
HWND CExtTabPageContainerWnd::GetPageHwnd(int nIndex) const
{
    const CExtTabWnd* pStrip = GetSafeTabWnd();
    return pStrip != nullptr ? reinterpret_cast<HWND>(pStrip->GetItemDataAt(nIndex)) : nullptr;
}

CWnd* CExtTabPageContainerWnd::GetPageWnd(int nIndex) const
{
    const HWND hWndPage = GetPageHwnd(nIndex);
    // FromHandle may return a temporary object that MFC deletes during idle time, so callers
    // should not store the pointer.
    return IsLiveWindow(hWndPage) ? CWnd::FromHandle(hWndPage) : nullptr;
}

int CExtTabPageContainerWnd::GetSelectedPageIndex() const
{
    const CExtTabWnd* pStrip = GetSafeTabWnd();
    return pStrip != nullptr ? pStrip->GetSelection() : -1;
}

void CExtTabPageContainerWnd::SelectPage(int nIndex)
{
    EnsureTabWnd();
    // Goes through the strip's selection, which calls back into OnTabSelectionChange, so the pages
    // are switched there and not here.
    if (CExtTabWnd* pStrip = GetSafeTabWnd())
        pStrip->SetSelection(nIndex, true, true);
}

bool CExtTabPageContainerWnd::IsFocusInside() const
{
    const HWND hWndFocus = ::GetFocus();
    return hWndFocus != nullptr && m_hWnd != nullptr && (hWndFocus == m_hWnd || ::IsChild(m_hWnd, hWndFocus));
}

// Moves to the next visible and enabled tab, wrapping round at the ends. It returns false when
// there are fewer than two pages or the focus is outside the container.
bool CExtTabPageContainerWnd::SelectNextPage(bool bForward)
{
    CExtTabWnd* pStrip = GetSafeTabWnd();
    if (pStrip == nullptr)
        return false;
    const int nCount = pStrip->GetItemCount();
    if (nCount < 2 || !IsFocusInside())
        return false;
    const int nSel = pStrip->GetSelection();
    // With nothing selected, the start lies one step before the first candidate: with 3 tabs,
    // going forward starts at 2 and so tries 0 first.
    const int nStart = nSel >= 0 ? nSel : (bForward ? nCount - 1 : 0);
    int nIndex = nStart;
    for (;;)
    {
        // Adding nCount before the subtraction keeps the value from going negative: with 3 tabs,
        // going back from 0 gives (0 + 2) % 3 = 2.
        nIndex = bForward ? (nIndex + 1) % nCount : (nIndex + nCount - 1) % nCount;
        // Back at the start, no other tab qualifies. This ends the loop even if every tab is
        // hidden or disabled.
        if (nIndex == nStart)
            break;
        const CExtTabWnd::TAB_ITEM_INFO* pTii = pStrip->GetItemAt(nIndex);
        if (pTii != nullptr && pTii->IsVisible() && pTii->IsEnabled())
            break;
    }
    pStrip->SetSelection(nIndex, true, true);
    return true;
}

bool CExtTabPageContainerWnd::AppendPageWnd(CWnd* pWndPage, CExtCmdIcon* pIcon, const char* lpszText, int nIndex,
                                            bool bSelect)
{
    return AppendPageHwnd(pWndPage != nullptr ? pWndPage->GetSafeHwnd() : nullptr, pIcon, lpszText, nIndex, bSelect);
}

bool CExtTabPageContainerWnd::AppendPageHwnd(HWND hWndPage, CExtCmdIcon* pIcon, const char* lpszText, int nIndex,
                                             bool bSelect)
{
    // The append calls work with either kind of strip. The colours are placeholders, since the
    // plain insertion path does not read them.
    return InsertPageImpl(hWndPage, pIcon, lpszText, nIndex, bSelect, false, COLORREF(-1), COLORREF(-1));
}

bool CExtTabPageContainerWnd::InsertPageWnd(CWnd* pWndPage, CExtCmdIcon* pIcon, const char* lpszText, int nIndex,
                                            bool bSelect, COLORREF clrLight, COLORREF clrDark)
{
    return InsertPageHwnd(pWndPage != nullptr ? pWndPage->GetSafeHwnd() : nullptr, pIcon, lpszText, nIndex, bSelect,
                          clrLight, clrDark);
}

bool CExtTabPageContainerWnd::InsertPageHwnd(HWND hWndPage, CExtCmdIcon* pIcon, const char* lpszText, int nIndex,
                                             bool bSelect, COLORREF clrLight, COLORREF clrDark)
{
    return InsertPageImpl(hWndPage, pIcon, lpszText, nIndex, bSelect, true, clrLight, clrDark);
}

// Shared by the append and insert calls. It checks the page and strip, adopts the page as a child,
// sets its visibility, adds the tab, renumbers, and only then selects.
bool CExtTabPageContainerWnd::InsertPageImpl(HWND hWndPage, CExtCmdIcon* pIcon, const char* lpszText, int nIndex,
                                             bool bSelect, bool bNotebook, COLORREF clrLight, COLORREF clrDark)
{
    if (!IsLiveWindow(hWndPage) || m_hWnd == nullptr || !::IsWindow(m_hWnd) || !EnsureTabWnd())
        return false;
    CExtTabWnd* pStrip = GetSafeTabWnd();
    CExtTabOneNoteWnd* pNotebook = bNotebook ? DYNAMIC_DOWNCAST(CExtTabOneNoteWnd, pStrip) : nullptr;
    // Tab colours need a notebook strip. The call is refused here, before the page window has been
    // changed in any way.
    if (bNotebook && pNotebook == nullptr)
        return false;
    const int nCount = pStrip->GetItemCount();
    // The first page is selected whatever the caller asked, so a container does not start out with
    // a tab and no page showing.
    const bool bSelected = bSelect || nCount == 0;
    // An index out of range means append: with 3 pages, both -1 and 7 become 3.
    if (nIndex < 0 || nIndex > nCount)
        nIndex = nCount;
    if (::GetParent(hWndPage) != m_hWnd)
        ::SetParent(hWndPage, m_hWnd);
    if (bSelected)
    {
        // The old page is looked up before the insertion, because a new tab at or before it would
        // shift the indices.
        const HWND hWndOld = GetPageHwnd(pStrip->GetSelection());
        if (IsLiveWindow(hWndOld))
            ::ShowWindow(hWndOld, SW_HIDE);
        if (!HasVisibleStyle(hWndPage))
            ::ShowWindow(hWndPage, SW_SHOW);
    }
    else if (HasVisibleStyle(hWndPage))
        ::ShowWindow(hWndPage, SW_HIDE);
    const LPARAM lParam = reinterpret_cast<LPARAM>(hWndPage);
    const bool bInserted =
        pNotebook != nullptr
            ? pNotebook->InsertItem(lpszText, pIcon, 0, nIndex, lParam, clrLight, clrDark, false) != nullptr
            : pStrip->InsertItem(lpszText, pIcon, 0, nIndex, lParam, false) != nullptr;
    if (!bInserted)
        return false;
    // The ids must be right before SetSelection, since that call lays out the new page by its id.
    RenumberPages();
    if (bSelected)
        pStrip->SetSelection(nIndex, true, true);
    else
        pStrip->UpdateTabWnd(true);
    RecalcLayout();
    return true;
}

// Removes up to nCount pages starting at nIndex and returns how many tabs went. Without
// bDestroyPages the page windows are only hidden and remain children of the container.
int CExtTabPageContainerWnd::RemovePages(int nIndex, int nCount, bool bDestroyPages)
{
    CExtTabWnd* pStrip = EnsureTabWnd() ? GetSafeTabWnd() : nullptr;
    if (pStrip == nullptr || nIndex < 0 || nIndex >= pStrip->GetItemCount() || nCount <= 0)
        return 0;
    // Limits the count to the pages that exist: with 5 pages, index 3 and a count of 10, 2 are
    // removed.
    const int nToRemove = std::min(nCount, pStrip->GetItemCount() - nIndex);
    // The selected page stays selected when it is not among the removed ones.
    const int nSelBefore = pStrip->GetSelection();
    // Removing 2 pages from index 1 takes tabs 1 and 2, so a selection of 2 is lost while 0 or 3
    // survives. Having no selection counts as lost, so that a page gets chosen afterwards.
    const bool bSelectionRemoved = nSelBefore < 0 || (nSelBefore >= nIndex && nSelBefore < nIndex + nToRemove);
    int nRemoved = 0;
    for (int i = 0; i < nToRemove; ++i)
    {
        // The index stays the same on each pass, because the following tabs move down into the
        // place of the removed one.
        const HWND hWndPage = GetPageHwnd(nIndex);
        if (IsLiveWindow(hWndPage))
        {
            ::ShowWindow(hWndPage, SW_HIDE);
            if (bDestroyPages)
                ::DestroyWindow(hWndPage);
        }
        // Destroying a page may have run code that closed the container.
        pStrip = GetSafeTabWnd();
        // The strip pointer is no longer usable in this case, so the count so far is returned
        // without any layout.
        if (pStrip == nullptr)
            return nRemoved;
        nRemoved += pStrip->RemoveItems(nIndex, 1, false);
    }
    if (pStrip->GetItemCount() > 0)
    {
        RenumberPages();
        // Picks the page just before the gap: removing from index 2 selects 1, and removing from 0
        // selects the new first page.
        if (bSelectionRemoved)
            SelectPage(nIndex > 0 ? nIndex - 1 : 0);
    }
    RecalcLayout();
    if (nRemoved > 0)
        pStrip->UpdateTabWnd(true);
    return nRemoved;
}

int CExtTabPageContainerWnd::GetTabOrientation() const
{
    const CExtTabWnd* pStrip = GetSafeTabWnd();
    return pStrip != nullptr ? pStrip->GetOrientation() : 0;
}

DWORD CExtTabPageContainerWnd::ModifyTabStyle(DWORD dwBits, bool bSet)
{
    EnsureTabWnd();
    CExtTabWnd* pStrip = GetSafeTabWnd();
    if (pStrip == nullptr)
        return 0;
    // Setting passes the bits as the ones to add, and clearing passes them as the ones to remove.
    // The layout follows because a style can change the strip's size.
    const DWORD dwOld = pStrip->ModifyTabStyle(bSet ? 0 : dwBits, bSet ? dwBits : 0, true);
    RecalcLayout();
    return dwOld;
}

DWORD CExtTabPageContainerWnd::EnableTabClose(bool bSet)
{
    return ModifyTabStyle(TWS_CLOSE_ENABLED, bSet);
}

bool CExtTabPageContainerWnd::HasTabCloseButton() const
{
    const CExtTabWnd* pStrip = GetSafeTabWnd();
    return pStrip != nullptr && (pStrip->GetTabStyle() & TWS_CLOSE_BUTTON) != 0;
}

BYTE CExtTabPageContainerWnd::ModifyContainerOptions(BYTE nRemove, BYTE nAdd)
{
    const BYTE nOld = m_nOptions;
    // Bits are removed before others are added, so a bit named in both ends up set: 0x03 with 0x01
    // removed and 0x04 added gives 0x06. The strip's visibility follows at the next
    // OnTabUpdateItems.
    m_nOptions = static_cast<BYTE>((m_nOptions & ~nRemove) | nAdd);
    return nOld;
}

// ---- keyboard -----------------------------------------------------------------------------------------------------------

bool CExtTabPageContainerWnd::HandlePageSwitchKey(UINT nVirtualKey)
{
    const bool bCtrl = IsKeyDown(VK_CONTROL);
    const bool bShift = IsKeyDown(VK_SHIFT);
    const bool bAlt = IsKeyDown(VK_MENU);
    // Shift or Alt held down turns this into another shortcut, which is left for whoever uses it.
    if ((nVirtualKey == VK_PRIOR || nVirtualKey == VK_NEXT) && bCtrl && !bShift && !bAlt &&
        (m_nOptions & TPC_CTRL_PAGE_KEYS) != 0)
    {
        // The key counts as handled even if SelectNextPage finds nothing to switch to, so it does
        // not go on to the page.
        SelectNextPage(nVirtualKey == VK_NEXT);
        return true;
    }
    // Shift is allowed here and reverses the direction, so Ctrl+Shift+Tab goes back.
    if (nVirtualKey == VK_TAB && bCtrl && !bAlt && (m_nOptions & TPC_CTRL_TAB_KEYS) != 0)
    {
        SelectNextPage(!bShift);
        return true;
    }
    return false;
}

// Receives keys from the keyboard hook and returns true to consume one. Keys are ignored unless
// the container is visible and holds the focus, so that several containers do not react to the
// same key.
bool CExtTabPageContainerWnd::OnHookSpyKeyMsg(MSG* pMsg)
{
    if (pMsg == nullptr || m_hWnd == nullptr || !::IsWindow(m_hWnd) || !::IsWindowVisible(m_hWnd) || !IsFocusInside())
        return false;
    const UINT nVirtualKey = static_cast<UINT>(pMsg->wParam);
    if (pMsg->message == WM_KEYDOWN && HandlePageSwitchKey(nVirtualKey))
        return true;
    // The high word of lParam carries the scan code in its low byte and the KF_ flags above it.
    // Alt is accepted from either the key state or this message's own flag.
    const UINT nKeyFlags = HIWORD(pMsg->lParam);
    const bool bAlt = IsKeyDown(VK_MENU) || (nKeyFlags & KF_ALTDOWN) != 0;
    if ((m_nOptions & TPC_ALT_MNEMONICS) == 0 || !bAlt || IsKeyDown(VK_SHIFT) || IsKeyDown(VK_CONTROL))
        return false;
    CExtTabWnd* pStrip = GetSafeTabWnd();
    if (pStrip == nullptr)
        return false;
    // The mnemonic is compared as a character and not as a key code, so the key is translated with
    // the thread's current keyboard layout.
    BYTE keyState[256] = {};
    if (!::GetKeyboardState(keyState))
        return false;
    // The scan code with the key-up bit: a released key translates to
    // nothing, so only the key-down selects.
    const UINT nScanCode = (nKeyFlags & 0xFF) | (nKeyFlags & KF_UP);
    WORD chars[2] = {};
    const int nChars =
        ::ToAsciiEx(nVirtualKey, nScanCode, keyState, chars, 1, ::GetKeyboardLayout(::GetCurrentThreadId()));
    // Exactly one character is needed. Zero means no translation, and a negative or larger value
    // comes from a dead key.
    if (nChars != 1)
        return false;
    const int nSel = pStrip->GetSelection();
    const int nFound = pStrip->FindItemByMnemonic(static_cast<char>(chars[0] & 0xFF), nSel, true);
    // If the only match is the tab already selected, the key is not consumed and goes on to the
    // page.
    if (nFound < 0 || nFound == nSel)
        return false;
    SelectPage(nFound);
    return true;
}

BOOL CExtTabPageContainerWnd::PreTranslateMessage(MSG* pMsg)
{
    // Handles the page keys for messages that come through MFC's own message loop. Mnemonics are
    // left to the hook.
    if (pMsg != nullptr && pMsg->message == WM_KEYDOWN && IsFocusInside() &&
        HandlePageSwitchKey(static_cast<UINT>(pMsg->wParam)))
        return TRUE;
    return CWnd::PreTranslateMessage(pMsg);
}

// ---- messages -------------------------------------------------------------------------------------------------------------

void CExtTabPageContainerWnd::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    // The container passes the focus on to the selected page. With no live page it keeps the focus
    // itself.
    const HWND hWndPage = GetPageHwnd(GetSelectedPageIndex());
    if (IsLiveWindow(hWndPage))
        ::SetFocus(hWndPage);
}

LRESULT CExtTabPageContainerWnd::OnSetFont(WPARAM wParam, LPARAM lParam)
{
    // Only the handle is stored, as is usual for WM_SETFONT, so the sender still owns the font and
    // must keep it alive.
    m_hFont = reinterpret_cast<HFONT>(wParam);
    RecalcLayout();
    if (lParam != 0)
        Invalidate();
    return 0;
}

LRESULT CExtTabPageContainerWnd::OnGetFont(WPARAM, LPARAM)
{
    // A null result is not final for GetContainerFont, which then asks the parent window.
    return reinterpret_cast<LRESULT>(m_hFont);
}

void CExtTabPageContainerWnd::PaintContainer(CDC& dc)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    // Cuts the children out of the clip region, so the background does not paint over the strip
    // and pages. The region stays changed on this device context, so callers that reuse it must
    // restore it.
    ExcludeChildAreas(dc.GetSafeHdc(), m_hWnd);
    CExtPaintManager* pPM = GetPaintManager();
    // A theme background is tried first. The solid fill below also covers the case where the theme
    // declines to paint.
    if (pPM->IsDockerBackgroundInherited(this, 0) && pPM->PaintDockerBackground(true, &dc, this, 0))
        return;
    dc.FillSolidRect(&rcClient, pPM->GetColor(kContainerFaceColor, this, 0));
}

LRESULT CExtTabPageContainerWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
        // A container whose strip cannot be made fails its creation (no
        // exception leaves the window procedure).
        if (!EnsureTabWnd())
            return -1;
        break;
    case WM_DESTROY:
        UnhookSpy(HSF_ALL);
        // The pointer is only dropped and not deleted, because the strip deletes itself when its
        // own window goes. From here on GetSafeTabWnd returns null, and later messages do no
        // layout.
        m_pWndTab = nullptr;
        break;
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
        RecalcLayout();
        break;
    case WM_PAINT:
    {
        CPaintDC dc(this);
        PaintContainer(dc);
        return 1;
    }
    case WM_CLOSE:
        // The default handling would destroy the window. A child container ignores the request,
        // since its lifetime belongs to its parent.
        if ((GetStyle() & WS_CHILD) != 0)
            return 0;
        break;
    case WM_ERASEBKGND:
        // Nothing is erased here. WM_PAINT fills the whole background, which avoids painting it
        // twice.
        return 0;
    case WM_PRINT:
    case WM_PRINTCLIENT:
    {
        CDC* pDC = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
        if (pDC == nullptr)
            return 1;
        bool bNcPainted = false;
        CPoint ptClientOffset(0, 0);
        if ((lParam & PRF_NONCLIENT) != 0)
        {
            CRect rcWnd;
            CRect rcClient;
            GetWindowRect(&rcWnd);
            GetClientRect(&rcClient);
            ClientToScreen(&rcClient);
            // For a window at (100, 200) whose client area starts at (102, 202) on screen, the
            // offset is (2, 2). The client drawing is shifted by it when the border is printed
            // too.
            ptClientOffset = CPoint(rcClient.left - rcWnd.left, rcClient.top - rcWnd.top);
            rcClient.OffsetRect(-rcWnd.left, -rcWnd.top);
            rcWnd.OffsetRect(-rcWnd.left, -rcWnd.top);
            // The client area is excluded so that the border painter touches only the frame. The
            // clip is removed again before the client part is drawn.
            pDC->ExcludeClipRect(&rcClient);
            GetPaintManager()->PaintTabContainerBorder(*pDC, rcWnd, this, 0);
            pDC->SelectClipRgn(nullptr);
            bNcPainted = true;
        }
        if ((lParam & (PRF_CLIENT | PRF_ERASEBKGND)) != 0)
        {
            // Saving and restoring undoes both the shifted origin and the clipping that
            // PaintContainer adds, so neither reaches the children printed below.
            const int nSaved = pDC->SaveDC();
            if (bNcPainted)
                pDC->OffsetViewportOrg(ptClientOffset.x, ptClientOffset.y);
            PaintContainer(*pDC);
            pDC->RestoreDC(nSaved);
        }
        if ((lParam & PRF_CHILDREN) != 0)
            SendDcMessageToChildren(m_hWnd, message, pDC->GetSafeHdc(), lParam, true);
        return 1;
    }
    default:
        if (message == ext_msg::kTabPageContainerCreateStrip)
        {
            // Posted by PreSubclassWindow for an attached window. If the strip already exists,
            // this changes nothing.
            EnsureTabWnd();
            return 0;
        }
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// ---- the notebook container -------------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CExtTabPageContainerOneNoteWnd, CExtTabPageContainerWnd)

CExtTabPageContainerOneNoteWnd::CExtTabPageContainerOneNoteWnd() {}

CExtTabPageContainerOneNoteWnd::~CExtTabPageContainerOneNoteWnd() {}

// EnsureTabWnd uses this to make the notebook strip. PaintPageBackground and the coloured insert
// calls depend on that class and fail with any other.
CExtTabWnd* CExtTabPageContainerOneNoteWnd::CreateTabWnd()
{
    return new CExtTWPC<CExtTabOneNoteWnd>;
}

BYTE CExtTabPageContainerOneNoteWnd::ModifyOneNoteOptions(BYTE nRemove, BYTE nAdd)
{
    const BYTE nOld = m_nOneNoteOptions;
    // Only the flags change here and nothing is repainted. Pages show the new setting when they
    // next ask for their background.
    m_nOneNoteOptions = static_cast<BYTE>((m_nOneNoteOptions & ~nRemove) | nAdd);
    return nOld;
}

// Fills a page's background, or that of a window inside it, with the selected tab's colours. False
// means nothing was drawn and m_bPainted was left as the sender had it.
bool CExtTabPageContainerOneNoteWnd::PaintPageBackground(WPARAM wParam)
{
    auto* pData = reinterpret_cast<CExtPaintManager::BarBackgroundPaintData*>(wParam);
    CExtTabOneNoteWnd* pStrip = DYNAMIC_DOWNCAST(CExtTabOneNoteWnd, GetSafeTabWnd());
    if (pData == nullptr || pData->m_pDC == nullptr || pData->m_pWnd == nullptr || pStrip == nullptr)
        return false;
    const int nSel = pStrip->GetSelection();
    const HWND hWndTarget = pData->m_pWnd->GetSafeHwnd();
    // The container and the strip have their own background, so requests naming either are turned
    // down, as are those made with no tab selected.
    if (pStrip->GetItemCount() == 0 || nSel < 0 || hWndTarget == nullptr || hWndTarget == m_hWnd ||
        hWndTarget == pStrip->m_hWnd)
        return false;
    // Tells the sender that the background is done. It is set after the last refusal, since every
    // path from here on paints.
    pData->m_bPainted = true;
    const bool bEnabled = pStrip->IsItemEnabled(nSel);
    COLORREF clrLight = 0;
    COLORREF clrDark = 0;
    pStrip->GetItemColors(nSel, true, false, bEnabled, nullptr, nullptr, &clrLight, &clrDark, nullptr);
    CRect rcTarget;
    if (pData->m_bClientArea)
        ::GetClientRect(hWndTarget, &rcTarget);
    else
    {
        ::GetWindowRect(hWndTarget, &rcTarget);
        // For the non-client case the device origin is the window's corner, so the screen
        // rectangle is moved to start at (0, 0).
        rcTarget.OffsetRect(-rcTarget.left, -rcTarget.top);
    }
    if ((m_nOneNoteOptions & TPC_ONENOTE_GRADIENT) == 0)
    {
        // With the gradient option off, the whole target gets the dark colour and no position
        // needs to be worked out.
        pData->m_pDC->FillSolidRect(&rcTarget, clrDark);
        return true;
    }
    // The pages' area: the client rectangle without the strip when the strip
    // lies before it (top or left).
    CRect rcArea;
    GetClientRect(&rcArea);
    const int nOrientation = pStrip->GetOrientation();
    if (nOrientation == 0 || nOrientation == 2)
    {
        CRect rcQuery(0, 0, 0, 0);
        // reposQuery only calculates and moves no window. With a 300 by 200 client area and a
        // strip 25 high on top, the result runs from (0, 25) to (300, 200).
        RepositionBars(kLayoutFirstId, kLayoutLastId, kFirstPageId, reposQuery, &rcQuery, &rcArea);
        rcArea = rcQuery;
    }
    // Into the target's coordinates.
    ::MapWindowPoints(m_hWnd, hWndTarget, reinterpret_cast<LPPOINT>(&rcArea), 2);
    if (!pData->m_bClientArea)
    {
        CRect rcWnd;
        CRect rcClient;
        ::GetWindowRect(hWndTarget, &rcWnd);
        ::GetClientRect(hWndTarget, &rcClient);
        ::MapWindowPoints(hWndTarget, nullptr, reinterpret_cast<LPPOINT>(&rcClient), 2);
        // The mapped rectangle is relative to the client corner, but non-client drawing starts at
        // the window corner, so the width of the border and caption is added.
        rcArea.OffsetRect(rcClient.left - rcWnd.left, rcClient.top - rcWnd.top);
    }
    const bool bHorzStrip = CExtTabWnd::IsHorizontalLayout(nOrientation);
    if (bHorzStrip)
    {
        // A vertical gradient runs from clrFrom at the bottom to clrTo at the
        // top: the dark colour goes to the strip's side.
        if (nOrientation == 0)
            FillGradientRect(pData->m_pDC, rcArea, clrLight, clrDark, true, 256);
        else
            FillGradientRect(pData->m_pDC, rcArea, clrDark, clrLight, true, 256);
    }
    else
    {
        if (nOrientation == 2)
            FillGradientRect(pData->m_pDC, rcArea, clrDark, clrLight, false, 256);
        else
            FillGradientRect(pData->m_pDC, rcArea, clrLight, clrDark, false, 256);
    }
    return true;
}

LRESULT CExtTabPageContainerOneNoteWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Answers the background request only while the option is on. Otherwise the message takes the
    // base container's normal path.
    if (ExtIsRegisteredMessage(message, CExtPaintManager::g_nMsgPaintInheritedBackground) &&
        (m_nOneNoteOptions & TPC_ONENOTE_PAGE_BACKGROUND) != 0)
    {
        // The result is not needed, because the sender learns the outcome from m_bPainted in the
        // data it passed.
        PaintPageBackground(wParam);
        return 0;
    }
    return CExtTabPageContainerWnd::WindowProc(message, wParam, lParam);
}
