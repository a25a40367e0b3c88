/*
 * Keeps one installed theme object for the program and answers colour, font, icon and animation
 * queries through it. A query that finds no theme installs the XP one first, so callers need no
 * set-up step. Installing takes ownership of the new object, deletes the old one, then tells the
 * command manager and after it the registered bridges. System changes take the same route, but
 * first pass a filter that picks one window per frame, so that a broadcast reaching many windows
 * is not handled once for each of them.
 */
#include "toolkit/theme/paint_manager.h"

#include "toolkit/base/cmd_manager.h"

#include <cstring>

IMPLEMENT_DYNCREATE(CExtPaintManager, CObject)
IMPLEMENT_DYNCREATE(CExtPaintManagerXP, CExtPaintManager)
IMPLEMENT_DYNCREATE(CExtPaintManagerOffice2007_Impl, CExtPaintManager)
IMPLEMENT_DYNCREATE(CExtPaintManagerOffice2007_R2_LunaBlue, CExtPaintManagerOffice2007_Impl)

CExtPaintManager::CExtPaintManager() : m_dwThemeOptions(0x1) {}

CExtPaintManager::~CExtPaintManager() {}

// The base class knows system colours only: indexes 0 to 999 go to Windows, while -1 or 1000 gives
// COLORREF(-1), the mark for "no colour".
COLORREF CExtPaintManager::GetColor(int nColorIndex, CObject*, LPARAM)
{
    if (nColorIndex >= 0 && nColorIndex < 1000)
        return ::GetSysColor(nColorIndex);
    return static_cast<COLORREF>(-1);
}

HFONT CExtPaintManager::GetNormalFont()
{
    // A stock object belongs to the system, so callers need not delete this font.
    return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

const CExtAnimationParameters* CExtPaintManager::GetAnimationParameters(int, CObject*, const CExtAnimationClient*,
                                                                        LPARAM)
{
    // The address of a shared global: callers must not free it.
    return &g_AnimationParametersNone;
}

bool CExtPaintManager::GenerateIconDisabledImage(CExtCmdIcon& icon)
{
    // An icon that brings its own disabled picture keeps it; false tells the caller that nothing
    // was generated.
    if (icon.IsEmpty() || (icon.m_dwFlags & CExtCmdIcon::ICON_OWN_DISABLED) != 0)
        return false;
    icon.m_bmpDisabled.Empty();
    // The work is done on a copy, so the normal picture stays as it is. The conversion to 32 bits
    // comes first because the fading below needs an alpha channel.
    if (icon.m_bmpDisabled.AssignFrom(icon.m_bmpNormal) && icon.m_bmpDisabled.ConvertTo32Bpp())
    {
        icon.m_bmpDisabled.MakeGrayscale();
        icon.m_bmpDisabled.AdjustAlpha(-0.75);
    }
    return true;
}

CExtPaintManagerXP::CExtPaintManagerXP() {}

CExtPaintManagerOffice2007_Impl::CExtPaintManagerOffice2007_Impl()
{
    // Base constructors run first, so bit 0x1 is already set by CExtPaintManager and is cleared
    // here; the LunaBlue constructor then sets it again. The bit thus goes 1, 0, 1 while a
    // LunaBlue object is built.
    m_dwThemeOptions &= ~0x1u;
}

CExtPaintManagerOffice2007_R2_LunaBlue::CExtPaintManagerOffice2007_R2_LunaBlue()
{
    m_dwThemeOptions |= 0x1u;
}

// ---------------------------------------------------------------------------

CExtPaintManagerAutoPtr g_PaintManager;

// Windows returns the same number for the same string throughout a session, so modules that
// register this text agree on the message. It is initialised after g_PaintManager, which is
// defined above it, so the holder's constructor cannot rely on it.
const UINT CExtPaintManager::CExtPaintManagerAutoPtr::m_nMsgPaintManagerChanged =
    ::RegisterWindowMessageA("CExtPaintManager::CExtPaintManagerAutoPtr::m_nMsgPaintManagerChanged");

CExtPaintManager::CExtPaintManagerAutoPtr::CExtPaintManagerAutoPtr()
    : m_bSysChangeNotifications(true), m_nInstallLock(0)
{
    // m_pPaintManager stays as static initialisation or an earlier use left it.
    CExtTextServices::SetProvider(this);
}

CExtPaintManager::CExtPaintManagerAutoPtr::~CExtPaintManagerAutoPtr()
{
    // Bridges are dropped before the theme is deleted, because their callbacks receive a pointer
    // to it.
    RemoveAllBridges();
    delete m_pPaintManager;
    m_pPaintManager = nullptr;
}

CExtPaintManager* CExtPaintManager::CExtPaintManagerAutoPtr::CurrentPaintManager()
{
    EnsureInstalled();
    return m_pPaintManager;
}

// With a theme in place this is only a pointer test and notifies nobody. Otherwise the null
// argument asks SetPaintManager for the default theme; false means that none could be created, and
// a later call tries again.
bool CExtPaintManager::CExtPaintManagerAutoPtr::EnsureInstalled()
{
    return m_pPaintManager != nullptr || SetPaintManager(nullptr);
}

// Takes ownership of pPaintManager when it returns true. Null does not mean "no theme": it
// replaces the current theme with a new CExtPaintManagerXP.
bool CExtPaintManager::CExtPaintManagerAutoPtr::SetPaintManager(CExtPaintManager* pPaintManager)
{
    // Non-zero while the notifications below run: a callback that tries to install another theme
    // is refused, since the theme being announced would be deleted under the remaining listeners.
    if (m_nInstallLock != 0)
        return false;
    // Installing the current object again must stop here, or the delete below would destroy the
    // very object about to be stored.
    if (m_pPaintManager != nullptr && pPaintManager == m_pPaintManager)
        return true;
    delete m_pPaintManager;
    m_pPaintManager = pPaintManager;
    if (m_pPaintManager == nullptr)
    {
        try
        {
            m_pPaintManager = new CExtPaintManagerXP;
        }
        catch (CException* e)
        {
            // MFC throws its exceptions as pointers, and the handler that ends one has to free it
            // with Delete().
            e->Delete();
        }
        catch (...)
        {}
        if (m_pPaintManager == nullptr)
            return false;
    }
    ++m_nInstallLock;
    // The lambda captures this copy by value, so each bridge gets the theme installed by this
    // call.
    CExtPaintManager* pInstalled = m_pPaintManager;
    g_CmdManager.OnGlobalPaintManagerChanged();
    ForEachBridge([pInstalled](CExtPmBridge* pBridge) { pBridge->OnPaintManagerChanged(pInstalled); });
    --m_nInstallLock;
    return true;
}

bool CExtPaintManager::CExtPaintManagerAutoPtr::InstallTheme(CRuntimeClass* pRtcPaintManager)
{
    // Null keeps a theme that is already installed, unlike SetPaintManager(nullptr), which
    // replaces it.
    if (pRtcPaintManager == nullptr)
        return EnsureInstalled();
    // A class without dynamic creation has no create function. The lock is tested here as well, so
    // that no object is built only to be thrown away.
    if (pRtcPaintManager->m_pfnCreateObject == nullptr || m_nInstallLock != 0)
        return false;
    CObject* pObject = pRtcPaintManager->CreateObject();
    if (pObject == nullptr)
        return false;
    // The class test must come first, as the cast is valid only for paint managers. If either test
    // fails, the holder has not taken the object and it is deleted here.
    if (!pObject->IsKindOf(RUNTIME_CLASS(CExtPaintManager)) ||
        !SetPaintManager(static_cast<CExtPaintManager*>(pObject)))
    {
        delete pObject;
        return false;
    }
    return true;
}

bool CExtPaintManager::CExtPaintManagerAutoPtr::IsThemeOpen()
{
    return false;
}

// Both open functions return a null handle whatever the window or class list, in line with
// IsThemeOpen.
HTHEME CExtPaintManager::CExtPaintManagerAutoPtr::OpenThemeForWindow(HWND, LPCWSTR)
{
    return nullptr;
}

HTHEME CExtPaintManager::CExtPaintManagerAutoPtr::OpenThemeForWindowEx(HWND, LPCWSTR, DWORD)
{
    return nullptr;
}

HRESULT CExtPaintManager::CExtPaintManagerAutoPtr::CloseCachedTheme(bool)
{
    // Zero is S_OK: with no handle opened above, closing has nothing to do and succeeds.
    return 0;
}

// The text functions report failure without drawing or writing to their rectangles, so a caller
// has to test the result and not use the output.
HRESULT CExtPaintManager::CExtPaintManagerAutoPtr::DrawThemeText(HDC, int, int, const char*, int, DWORD, DWORD,
                                                                 const RECT*)
{
    return E_NOTIMPL;
}

HRESULT CExtPaintManager::CExtPaintManagerAutoPtr::DrawThemeTextEx(HDC, int, int, const char*, int, DWORD, RECT*,
                                                                   const DTTOPTS*)
{
    return E_NOTIMPL;
}

HRESULT CExtPaintManager::CExtPaintManagerAutoPtr::GetThemeTextExtent(HDC, int, int, const char*, int, DWORD,
                                                                      const RECT*, RECT*)
{
    return E_NOTIMPL;
}

HFONT CExtPaintManager::CExtPaintManagerAutoPtr::GetNormalFont()
{
    CExtPaintManager* pPaintManager = CurrentPaintManager();
    return pPaintManager != nullptr ? pPaintManager->GetNormalFont()
                                    : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

// Scales a value designed for 96 DPI by the horizontal (0), vertical (1) or average (2)
// resolution; another axis returns it unscaled. MulDiv rounds to the nearest integer: 19 at 120
// DPI is 23.75 and gives 24.
int CExtPaintManager::CExtPaintManagerAutoPtr::UiScale(int nValue, int nAxis)
{
    switch (nAxis)
    {
    case 0:
        return ::MulDiv(nValue, m_nDpiX, 96);
    case 1:
        return ::MulDiv(nValue, m_nDpiY, 96);
    case 2:
        return ::MulDiv(nValue, m_nDpiAvg, 96);
    default:
        return nValue;
    }
}

bool CExtPaintManager::CExtPaintManagerAutoPtr::GetScrollBarMetrics(int&, int&, int&, int&, int&, int&)
{
    // The six references are left unwritten, so callers must not read them after false.
    return false;
}

namespace {

// Status bars, outer dock bars, floating mini-dock frames and MDI tab strips
// of the toolkit belong to later subsystems: they are recognised by the
// names of their run-time classes.
bool IsKindOfClassNamed(const CObject* pObject, const char* pszClassName)
{
    // Needed by the child-window loop below, where a window without a permanent MFC object yields
    // null.
    if (pObject == nullptr)
        return false;
    // Walks from the object's own class up to the root, so classes derived from the named one
    // match too.
    for (const CRuntimeClass* pClass = pObject->GetRuntimeClass(); pClass != nullptr; pClass = pClass->m_pBaseClass)
        if (std::strcmp(pClass->m_lpszClassName, pszClassName) == 0)
            return true;
    return false;
}

// The window of a frame that drives the refresh of the whole frame, nullptr
// when the frame has none of the candidates.
HWND FindFrameNotificationSource(CFrameWnd* pFrame)
{
    // The order of the searches is the priority: status bar, then the outer dock bars from top to
    // right, then the first tab window among the direct children. It must give the same answer for
    // every window of a frame, or several of them would pass the filter.
    CControlBar* pStatusBar = pFrame->GetControlBar(AFX_IDW_STATUS_BAR);
    if (pStatusBar != nullptr && IsKindOfClassNamed(pStatusBar, "CExtStatusControlBar"))
        return pStatusBar->GetSafeHwnd();
    const UINT kDockBarIds[] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT,
                                AFX_IDW_DOCKBAR_RIGHT};
    for (UINT nID : kDockBarIds)
    {
        CControlBar* pDockBar = pFrame->GetControlBar(nID);
        if (pDockBar != nullptr && IsKindOfClassNamed(pDockBar, "CExtDockOuterBar"))
            return pDockBar->GetSafeHwnd();
    }
    // Goes through direct children only, in z-order. FromHandlePermanent creates no temporary
    // wrapper for windows that MFC does not know.
    for (HWND hWnd = ::GetWindow(pFrame->GetSafeHwnd(), GW_CHILD); hWnd != nullptr;
         hWnd = ::GetWindow(hWnd, GW_HWNDNEXT))
    {
        if (IsKindOfClassNamed(CWnd::FromHandlePermanent(hWnd), "CExtTabMdiWnd"))
            return hWnd;
    }
    return nullptr;
}

} // namespace

// Decides whether a change reported by pWnd is passed on. In a frame with a top outer dock bar and
// no toolkit status bar, the dock bar's report passes, while those of the frame itself and its
// views are dropped.
bool CExtPaintManager::CExtPaintManagerAutoPtr::IsNotificationSource(CWnd* pWnd)
{
    if (!m_bSysChangeNotifications)
        return false;
    // A null source means the caller names no window, so there is nothing to filter by.
    if (pWnd == nullptr || IsKindOfClassNamed(pWnd, "CExtStatusControlBar"))
        return true;
    CFrameWnd* pFrame =
        pWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(pWnd) : pWnd->GetParentFrame();
    // A floating bar's frame stands for the main frame that owns it, so its windows compete with
    // that frame's for the one accepted report.
    if (pFrame != nullptr && IsKindOfClassNamed(pFrame, "CExtMiniDockFrameWnd"))
        pFrame = pFrame->GetParentFrame();
    // Without a frame, or in another kind of mini frame, no window is chosen to report for the
    // rest, so each report is accepted.
    if (pFrame == nullptr || pFrame->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd)))
        return true;
    const HWND hWndSource = FindFrameNotificationSource(pFrame);
    // A frame with no candidate accepts reports from all its windows, so that the change is not
    // lost.
    return hWndSource == nullptr || hWndSource == pWnd->GetSafeHwnd();
}

void CExtPaintManager::CExtPaintManagerAutoPtr::OnSysColorChange(CWnd* pWndNotifySrc)
{
    // Does not install a default theme: with none in place, there is nothing to refresh.
    if (m_pPaintManager == nullptr || !IsNotificationSource(pWndNotifySrc))
        return;
    CExtPaintManager* pPM = m_pPaintManager;
    g_CmdManager.OnGlobalSysColorChange(pPM, pWndNotifySrc);
    ForEachBridge([=](CExtPmBridge* pBridge) { pBridge->OnSysColorChange(pPM, pWndNotifySrc); });
}

void CExtPaintManager::CExtPaintManagerAutoPtr::OnSettingChange(CWnd* pWndNotifySrc, UINT uFlags, LPCTSTR lpszSection)
{
    if (m_pPaintManager == nullptr || !IsNotificationSource(pWndNotifySrc))
        return;
    // Reset before the callbacks run, so that none of them sees a wheel setting cached before the
    // change. Reports that the filter dropped leave the cache alone.
    m_bWheelLinesCached = false;
    CExtPaintManager* pPM = m_pPaintManager;
    g_CmdManager.OnGlobalSettingChange(pPM, pWndNotifySrc, uFlags, lpszSection);
    ForEachBridge([=](CExtPmBridge* pBridge) { pBridge->OnSettingChange(pPM, pWndNotifySrc, uFlags, lpszSection); });
}

void CExtPaintManager::CExtPaintManagerAutoPtr::OnDisplayChange(CWnd* pWndNotifySrc, INT nDepthBPP, int cxScreen,
                                                                int cyScreen)
{
    if (m_pPaintManager == nullptr || !IsNotificationSource(pWndNotifySrc))
        return;
    m_bWheelLinesCached = false;
    CExtPaintManager* pPM = m_pPaintManager;
    g_CmdManager.OnGlobalDisplayChange(pPM, pWndNotifySrc, nDepthBPP, cxScreen, cyScreen);
    ForEachBridge(
        [=](CExtPmBridge* pBridge) { pBridge->OnDisplayChange(pPM, pWndNotifySrc, nDepthBPP, cxScreen, cyScreen); });
}

void CExtPaintManager::CExtPaintManagerAutoPtr::OnThemeChanged(CWnd* pWndNotifySrc, WPARAM wParam, LPARAM lParam)
{
    if (m_pPaintManager == nullptr || !IsNotificationSource(pWndNotifySrc))
        return;
    m_bWheelLinesCached = false;
    CExtPaintManager* pPM = m_pPaintManager;
    g_CmdManager.OnGlobalThemeChanged(pPM, pWndNotifySrc, wParam, lParam);
    ForEachBridge([=](CExtPmBridge* pBridge) { pBridge->OnThemeChanged(pPM, pWndNotifySrc, wParam, lParam); });
}

const CExtAnimationParameters*
CExtPaintManager::CExtPaintManagerAutoPtr::PmGetAnimationParameters(int nAnimationKind, CObject* pHelperSrc,
                                                                    const CExtAnimationClient* pClient, LPARAM lParam)
{
    // Null comes back only if no theme could be installed or the theme itself answers null, so
    // callers have to test for it.
    CExtPaintManager* pPM = CurrentPaintManager();
    return pPM != nullptr ? pPM->GetAnimationParameters(nAnimationKind, pHelperSrc, pClient, lParam) : nullptr;
}

bool CExtPaintManager::CExtPaintManagerAutoPtr::PmGenerateIconDisabledImage(CExtPaintManager* pPM, CExtCmdIcon& icon)
{
    // A theme given by the caller is used even if it is not the installed one; null stands for the
    // installed theme and may install the default.
    if (pPM == nullptr)
        pPM = CurrentPaintManager();
    return pPM != nullptr && pPM->GenerateIconDisabledImage(icon);
}

COLORREF CExtPaintManager::CExtPaintManagerAutoPtr::PmGetColor(CExtPaintManager* pPM, int nColorIndex,
                                                               CObject* pHelperSrc, LPARAM lParam)
{
    if (pPM == nullptr)
        pPM = CurrentPaintManager();
    // A missing theme gives the same "no colour" value as an unknown index in the base class.
    return pPM != nullptr ? pPM->GetColor(nColorIndex, pHelperSrc, lParam) : COLORREF(-1);
}
