/*
 * Builds, runs and tears down the windows that stand over a standard control's scroll-bar areas. A
 * request enters through the services object at the end: CreateScrollContainer allocates a
 * container and calls Create, which makes the window first and then, for a bar kind, has
 * CreateScrollBar put the bar inside it. From then on WindowProc links the parts: a new size flows
 * down to the bar or the wrapped host, and scroll messages flow up to the host. The creator owns
 * the object until Create succeeds; after that the window does, and PostNcDestroy frees bar and
 * container together.
 */
#include "toolkit/controls/ncsb_scroll_container.h"

#include "toolkit/frame/memory_dc.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <new>

IMPLEMENT_DYNAMIC(CExtNCSB_ScrollContainer, CWnd)

const char CExtNCSB_ScrollContainer::g_szClassName[] = "Talvex-NCSB_ScrollContainer";

CExtNCSB_ScrollContainer::CExtNCSB_ScrollContainer(HWND hWndHost, int nKind) : m_hWndHost(hWndHost), m_nKind(nKind) {}

CExtNCSB_ScrollContainer::~CExtNCSB_ScrollContainer()
{
    // PostNcDestroy clears this pointer before it deletes the container, so the bar is not freed
    // twice; deleting null does nothing.
    delete m_pScrollBar;
}

HWND CExtNCSB_ScrollContainer::GetHostWindow() const
{
    // The host can be destroyed before its container, so the stored handle is tested again on each
    // call. Callers must expect nullptr at any time after creation.
    return m_hWndHost != nullptr && ::IsWindow(m_hWndHost) ? m_hWndHost : nullptr;
}

bool CExtNCSB_ScrollContainer::RegisterContainerClass()
{
    HINSTANCE hInst = AfxGetInstanceHandle();
    WNDCLASSA wc = {};
    // A class that is already registered counts as success. Registering the name a second time
    // would fail, and the second container would then be refused.
    if (::GetClassInfoA(hInst, g_szClassName, &wc))
        return true;
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_GLOBALCLASS;
    // The plain default procedure is enough here: MFC subclasses the window during CreateEx, and
    // from then on messages reach WindowProc.
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = hInst;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = g_szClassName;
    return ::RegisterClassA(&wc) != 0;
}

namespace {

// The classes whose own scroll bars act on thumb positions only.
bool IsNcHostClass(HWND hWnd)
{
    char szClass[512] = {};
    ::GetClassNameA(hWnd, szClass, static_cast<int>(sizeof(szClass)));
    static const char* const arrNames[] = {"edit", "listbox", "combolbox", "systreeview32", "syslistview32"};
    for (const char* pszName : arrNames)
        if (::lstrcmpiA(szClass, pszName) == 0)
            return true;
    // Rich edit classes carry a version in their names, such as RichEdit20A or RICHEDIT50W, so
    // just the first six letters are compared, without regard to case.
    return ::_strnicmp(szClass, "riched", 6) == 0;
}

} // namespace

// Returns a bar that the caller must own, or nullptr with nothing left behind. The container's
// window has to exist first, since the bar is created as its child.
CExtScrollBar* CExtNCSB_ScrollContainer::CreateScrollBar(bool bChildHost)
{
    if (m_hWnd == nullptr || (m_nKind != KIND_HORZ && m_nKind != KIND_VERT))
        return nullptr;
    CExtScrollBar* pBar = new (std::nothrow) CExtScrollBar;
    if (pBar == nullptr)
        return nullptr;
    const HWND hWndHost = GetHostWindow();
    if (hWndHost != nullptr && IsNcHostClass(hWndHost))
    {
        // NcHostBar makes the bar report its moves as thumb positions. The step notifications go
        // off with it, or one arrow press would reach the host twice, once as a line code and once
        // as a new position.
        pBar->ModifyHostFlags(0, CExtScrollBar::NcHostBar);
        pBar->ModifyStyleB(CExtScrollBar::SendStepNotifications, 0);
    }
    if (!bChildHost)
    {
        // A popup host (a drop-down list) holds the mouse capture while it
        // is open: the bar takes its mouse input from the thread hooks and
        // never activates.
        pBar->ModifyStyleB(0, CExtScrollBar::HookRouting | CExtScrollBar::PopupHosted);
        pBar->m_nMouseActivate = MA_NOACTIVATE;
    }
    CRect rcClient;
    GetClientRect(&rcClient);
    const DWORD dwStyle =
        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | (m_nKind == KIND_HORZ ? SBS_HORZ : SBS_VERT);
    bool bCreated = false;
    try
    {
        // Create gives bar containers an empty rectangle, so the bar starts with no size and gets
        // its real one from the container's WM_SIZE.
        bCreated = pBar->Create(dwStyle, rcClient, this, CTRL_ID) != FALSE;
    }
    catch (CException* pException)
    {
        pException->Delete();
        bCreated = false;
    }
    if (!bCreated)
    {
        // A throw or a late failure can leave the bar with a live window. It is destroyed while
        // the C++ object is still whole, and only then is the object deleted.
        if (pBar->GetSafeHwnd() != nullptr)
            pBar->DestroyWindow();
        delete pBar;
        return nullptr;
    }
    return pBar;
}

bool CExtNCSB_ScrollContainer::Create(CWnd* pParent)
{
    const HWND hWndHost = GetHostWindow();
    if (hWndHost == nullptr || pParent == nullptr || pParent->GetSafeHwnd() == nullptr || m_hWnd != nullptr ||
        !RegisterContainerClass())
        return false;
    const DWORD dwHostStyle = static_cast<DWORD>(::GetWindowLong(hWndHost, GWL_STYLE));
    const HWND hWndHostParent = ::GetParent(hWndHost);
    // The drop-down list of a combo box carries WS_CHILD although its parent is the desktop, so
    // the style alone would take it for a child host.
    const bool bChildHost =
        (dwHostStyle & WS_CHILD) != 0 && hWndHostParent != nullptr && hWndHostParent != ::GetDesktopWindow();
    DWORD dwStyle = 0, dwExStyle = WS_EX_NOINHERITLAYOUT;
    UINT nId = 0;
    // Stays empty for bars, corners and popups, which are sized later from outside. Just the
    // wrapper of a child host starts with a real rectangle, the host's own in the parent's
    // coordinates.
    RECT rc = {0, 0, 0, 0};
    if (!bChildHost)
        dwStyle = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    else if (m_nKind == KIND_OUTER)
    {
        ::GetWindowRect(hWndHost, &rc);
        ::MapWindowPoints(nullptr, pParent->GetSafeHwnd(), reinterpret_cast<POINT*>(&rc), 2);
        // The wrapper takes the host's control id, because the host is about to stop being a child
        // of pParent and a lookup by id there would otherwise find nothing.
        nId = static_cast<UINT>(::GetDlgCtrlID(hWndHost));
        // WS_EX_CONTROLPARENT lets dialog keyboard navigation descend through the wrapper to the
        // host inside it.
        dwExStyle = WS_EX_CONTROLPARENT | WS_EX_NOINHERITLAYOUT;
        dwStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | ((dwHostStyle & WS_VISIBLE) != 0 ? WS_VISIBLE : 0);
    }
    else
    {
        nId = CTRL_ID;
        dwStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    }
    if (!CreateEx(dwExStyle, g_szClassName, g_szClassName, dwStyle, rc, pParent, nId))
        return false;
    // The wrapper is first placed directly behind the host among its siblings, which keeps the
    // host's place in the z-order and so in the tab order. This has to come before SetParent,
    // after which the two are no longer siblings.
    if (m_nKind == KIND_OUTER)
    {
        ::SetWindowPos(m_hWnd, hWndHost, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOOWNERZORDER |
                           SWP_NOSENDCHANGING);
        if (bChildHost)
        {
            ::SetParent(hWndHost, m_hWnd);
            CRect rcClient;
            GetClientRect(&rcClient);
            ::MoveWindow(hWndHost, 0, 0, rcClient.Width(), rcClient.Height(), TRUE);
        }
        EnableWindow(::IsWindowEnabled(hWndHost));
    }
    else if ((m_nKind == KIND_HORZ || m_nKind == KIND_VERT) && (m_pScrollBar = CreateScrollBar(bChildHost)) == nullptr)
    {
        // m_bAutoDelete is still false, so destroying the window here leaves the object alive for
        // the caller to delete.
        DestroyWindow();
        return false;
    }
    // Set as the last step. Any earlier failure path destroys the window and returns false, and
    // the caller then deletes the object; with the flag already on it would be deleted twice.
    m_bAutoDelete = true;
    return true;
}

LRESULT CExtNCSB_ScrollContainer::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_SIZE:
    {
        const int cx = static_cast<short>(LOWORD(lParam)), cy = static_cast<short>(HIWORD(lParam));
        if (m_nKind == KIND_OUTER)
        {
            // CreateEx already sends WM_SIZE, before the host has been moved into the wrapper. The
            // parent test keeps the host from being moved within its old parent at that moment.
            if (const HWND hWndHost = GetHostWindow())
                if (::GetParent(hWndHost) == m_hWnd)
                    ::MoveWindow(hWndHost, 0, 0, cx, cy, TRUE);
        }
        else if (m_pScrollBar != nullptr && m_pScrollBar->GetSafeHwnd() != nullptr)
            m_pScrollBar->MoveWindow(0, 0, cx, cy, TRUE);
        break;
    }
    case WM_PAINT:
    {
        CPaintDC dcPaint(this);
        CRect rcClient;
        GetClientRect(&rcClient);
        CExtMemoryDC dc(&dcPaint, &rcClient);
        if (!g_PaintManager->PaintDockerBackground(true, &dc, this))
            dc.FillSolidRect(&rcClient, g_PaintManager->GetColor(COLOR_3DFACE, this));
        return 0;
    }
    case WM_ERASEBKGND:
        // WM_PAINT covers the whole client area from a memory device context, so erasing first
        // would only cause flicker.
        return 1;
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (m_nKind == KIND_HORZ || m_nKind == KIND_VERT)
        {
            const HWND hWndHost = GetHostWindow();
            // The zero takes the place of the bar's handle in lParam, which is how a window's own
            // non-client bar reports.
            return hWndHost != nullptr ? ::SendMessage(hWndHost, message, wParam, 0) : 0;
        }
        return 0;
    case WM_NCCALCSIZE:
        // Leaves the proposed rectangle as it is, so the client area equals the whole window and
        // the bar or host can fill it to the edge.
        return 0;
    default:
        break;
    }
    // The base class runs first, so that the wrapper's own enabled state is up to date when it is
    // copied to the host below. The handle is tested afterwards because the message may have ended
    // the window.
    const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
    if (m_nKind == KIND_OUTER && m_hWnd != nullptr)
    {
        const HWND hWndHost = GetHostWindow();
        if (hWndHost != nullptr && message == WM_SETFOCUS)
            ::SetFocus(hWndHost);
        else if (hWndHost != nullptr && (message == WM_ENABLE || message == WM_SHOWWINDOW))
            ::EnableWindow(hWndHost, ::IsWindowEnabled(m_hWnd));
    }
    return lResult;
}

void CExtNCSB_ScrollContainer::PostNcDestroy()
{
    // Child windows are destroyed before their parent gets its last message, so the bar normally
    // has no window left here and just its object remains to be freed.
    if (m_pScrollBar != nullptr && m_pScrollBar->GetSafeHwnd() != nullptr)
        m_pScrollBar->DestroyWindow();
    delete m_pScrollBar;
    m_pScrollBar = nullptr;
    // The deletion must stay the last statement, as no member may be touched after it.
    CWnd::PostNcDestroy();
    if (m_bAutoDelete)
        delete this;
}

namespace {

class CNcsbContainerServicesImpl : public CExtNCSB_ContainerServices
{
public:
    CWnd* CreateScrollContainer(HWND hWndHost, int nKind, CWnd* pParent) override
    {
        if (nKind < CExtNCSB_ScrollContainer::KIND_OUTER || nKind > CExtNCSB_ScrollContainer::KIND_VERT)
            return nullptr;
        CExtNCSB_ScrollContainer* pContainer = new (std::nothrow) CExtNCSB_ScrollContainer(hWndHost, nKind);
        if (pContainer == nullptr)
            return nullptr;
        bool bCreated = false;
        try
        {
            bCreated = pContainer->Create(pParent);
        }
        catch (CException* pException)
        {
            // The flag that makes the container delete itself is set at the very end of Create, so
            // after a throw DestroyWindow removes the window and the object is still there to be
            // deleted below.
            pException->Delete();
            if (pContainer->GetSafeHwnd() != nullptr)
                pContainer->DestroyWindow();
        }
        if (!bCreated)
        {
            // A failed creation leaves no window; the object is still ours.
            delete pContainer;
            return nullptr;
        }
        // From here on the window owns the object. The caller ends it by destroying the window and
        // must not delete the pointer.
        return pContainer;
    }
    CScrollBar* GetContainerScrollBar(CWnd* pContainer) override
    {
        CExtNCSB_ScrollContainer* p = dynamic_cast<CExtNCSB_ScrollContainer*>(pContainer);
        // Corner and wrapper containers have no bar and give nullptr, as does a window of another
        // class.
        return p != nullptr ? p->GetScrollBar() : nullptr;
    }
    int GetScrollBarPosition(CScrollBar* pBar, bool bTrack) override
    {
        // A themed bar can tell the position under a running drag from the settled one. Any other
        // bar gives its settled position whatever bTrack says.
        if (CExtScrollBar* pExtBar = dynamic_cast<CExtScrollBar*>(pBar))
            return pExtBar->GetScrollPosition(bTrack);
        return pBar != nullptr && pBar->GetSafeHwnd() != nullptr ? pBar->GetScrollPos() : 0;
    }
    // The bar comes back without a window. Its class sets AutoDelete, so once it has been created
    // it goes away with its window.
    CScrollBar* NewScrollBarDynamic() override { return new (std::nothrow) CExtScrollBarDynamic; }
};

} // namespace

void InstallNcsbContainerServices()
{
    // Static, so that the address handed over stays valid after this function returns.
    static CNcsbContainerServicesImpl s_services;
    CExtServices::Install<CExtNCSB_ContainerServices>(&s_services);
}
