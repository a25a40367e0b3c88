/*
 * Keeps the installed theme and tells the toolkit when it or the system's settings change. The
 * holder is built on first use, probes the system version, visual style and optional entry points,
 * then registers as the text services' provider. Themes arrive through SetPaintManager, directly
 * or from InstallTheme, an archive or a synchronization stream; it takes ownership and refuses
 * nested installations while a change is being announced. System changes are filtered by
 * IsNotificationSource, then reach the theme, the command manager and the bridges in that order.
 * Many service methods forward to the current theme, installing a default if there is none.
 */
#include "toolkit/theme/core/paint_manager_holder.h"

#include "framework/system_library.h"

#include "toolkit/base/startup_order.h"
#include "toolkit/theme/core/entry_point.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/scroll_bar_skin.h"

#include "toolkit/base/cmd_manager.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/core/theme_messages.h"
#include "toolkit/theme/core/theme_class_names.h"

#include <cwchar>
#include <cwctype>
#include <memory>

namespace {

bool g_bPaintManagerHolderGone = false; // set at exit, just before the holder goes

// Kept beside the holder: destroyed just before it.
struct PaintManagerHolderEnd
{
    ~PaintManagerHolderEnd() { g_bPaintManagerHolderGone = true; }
};

// The foundation's bridges reach the holder through this accessor, nullptr
// once it is gone.
CExtPmHolder* BuildPaintManagerHolder()
{
    // The flag is tested first because calling ExtPaintManagerHolder during exit would hand out an
    // object whose destruction has already begun.
    return g_bPaintManagerHolderGone ? nullptr : &ExtPaintManagerHolder();
}

// Only installs the accessor: the holder itself is built on first use.
struct PaintManagerHolderAccessorInstaller
{
    PaintManagerHolderAccessorInstaller() { CExtPmHolder::SetHolderAccessor(&BuildPaintManagerHolder); }
} g_paintManagerHolderAccessorInstaller;

} // namespace

// Local statics are built in the order written and destroyed in reverse. s_end must therefore stay
// last: its destructor sets the gone flag before the destructor of s_holder runs, and the accessor
// already answers nullptr while the holder is being taken down.
CExtPaintManagerAutoPtr& ExtPaintManagerHolder()
{
    static CExtPaintManagerAutoPtr s_holder;
    static ExtStartupMark s_mark(6, "paint manager holder");
    static PaintManagerHolderEnd s_end;
    return s_holder;
}

namespace {

// The name of the system's version, for the OS text.
const char* OsName(const OSVERSIONINFOA& osvi)
{
    const DWORD dwMajor = osvi.dwMajorVersion, dwMinor = osvi.dwMinorVersion;
    switch (osvi.dwPlatformId)
    {
    case VER_PLATFORM_WIN32s:
        return "Win32s";
    case VER_PLATFORM_WIN32_WINDOWS:
        // On this platform 4.0 is Windows 95 and 4.10 is Windows 98, so the minor number decides
        // within major version 4.
        if (dwMajor == 4 && dwMinor > 0)
            return "Windows 98";
        if (dwMajor > 4)
            return "Windows 98 or later";
        return "Windows 95";
    case VER_PLATFORM_WIN32_NT:
        // Version 5.0 gives Windows 2000, 5.1 Windows XP, and a higher minor number Windows Server
        // 2003.
        if (dwMajor == 5)
            return dwMinor == 0 ? "Windows 2000" : dwMinor == 1 ? "Windows XP" : "Windows Server 2003";
        if (dwMajor == 6)
        {
            switch (dwMinor)
            {
            case 0:
                return "Windows Vista";
            case 1:
                return "Windows 7";
            case 2:
                return "Windows 8";
            case 3:
                return "Windows 8.1";
            default:
                return "Windows NT";
            }
        }
        if (dwMajor == 10)
            return "Windows 10";
        return "Windows NT";
    default:
        // An unknown platform gets an empty name; ApplyOsVersion still adds the version numbers
        // after it.
        return "";
    }
}

// The window of a frame that drives the refresh of the whole frame, nullptr
// when the frame has none of the candidates.
HWND FindFrameNotificationSource(CFrameWnd* pFrame)
{
    // The candidates are tried in a fixed order: the status bar, the outer dock bars from top to
    // right, then the first tabbed MDI child window. The fixed order makes each window of an
    // unchanged frame arrive at the same answer, so that one of them can be singled out.
    CControlBar* pStatusBar = pFrame->GetControlBar(AFX_IDW_STATUS_BAR);
    if (pStatusBar != nullptr && IsKindOfClassNamed(pStatusBar, ext_class_name::kStatusControlBar))
        return pStatusBar->GetSafeHwnd();
    const UINT kDockBarIds[] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT,
                                AFX_IDW_DOCKBAR_RIGHT};
    for (UINT nID : kDockBarIds)
    {
        CControlBar* pDockBar = pFrame->GetControlBar(nID);
        if (pDockBar != nullptr && IsKindOfClassNamed(pDockBar, ext_class_name::kDockOuterBar))
            return pDockBar->GetSafeHwnd();
    }
    // The MDI tab window is looked for among the direct children, since there is no control bar ID
    // to ask the frame for.
    for (HWND hWnd = ::GetWindow(pFrame->GetSafeHwnd(), GW_CHILD); hWnd != nullptr;
         hWnd = ::GetWindow(hWnd, GW_HWNDNEXT))
    {
        if (IsKindOfClassNamed(CWnd::FromHandlePermanent(hWnd), ext_class_name::kTabMdiWnd))
            return hWnd;
    }
    return nullptr;
}

// Counts a running installation for as long as it is in scope.
class InstallScope
{
public:
    explicit InstallScope(int& nLock) : m_nLock(nLock) { ++m_nLock; }
    ~InstallScope() { --m_nLock; }
    // A copy would decrement the counter a second time without having incremented it, and the lock
    // would open too early.
    InstallScope(const InstallScope&) = delete;
    InstallScope& operator=(const InstallScope&) = delete;

private:
    int& m_nLock;
};

// Five DWORDs, 20 bytes, stand before the class record. Storing and loading share this count, so
// changing it makes existing archives unreadable.
constexpr int kReservedWords = 5; // of the theme archive

} // namespace

// No theme is created here: m_pPaintManager stays null until the first call that needs one. That
// keeps theme code, which may ask for the holder, from running before the holder is complete.
CExtPaintManager::CExtPaintManagerAutoPtr::CExtPaintManagerAutoPtr()
    : m_strOsVersion("Unknown"), m_bUiScaleX(true), m_bUiScaleY(true), m_bUiScaleAvg(true), m_bNcScrollBars(true),
      m_nInstallLock(0), m_bDeferNcSkinReapply(false),
      m_nMsgPaintManagerChanged(::RegisterWindowMessageA(ext_msg_name::kPaintManagerAutoPtrPaintManagerChanged)),
      m_bTaskBandColorsValid(false), m_clrTaskBand(), m_nVisualStyle(0), m_bSysChangeNotifications(true),
      m_hDllMsImg(nullptr), m_pfnMsImgGradientFill(nullptr), m_pfnMsImgAlphaDIBBlend(nullptr),
      m_pfnMsImgTransparentBlt(nullptr), m_pfnMsImgTransparentDIBits(nullptr), m_hDllUser32(nullptr),
      m_pfnAnimateWindow(nullptr), m_pfnSetLayeredWindowAttributes(nullptr), m_pfnUpdateLayeredWindow(nullptr),
      m_pfnPrintWindow(nullptr), m_hDllShlwapi(nullptr), m_pfnSHAutoComplete(nullptr), m_bLayeredWindows(false),
      m_pPaintManager(nullptr), m_pFallbackTheme(nullptr)
{
    // The foundation's part probed the version, the screen and AlphaBlend.
    ApplyOsVersion(m_osVersionInfo.dwMajorVersion, m_osVersionInfo.dwMinorVersion, m_osVersionInfo.dwPlatformId);
    // Needs the version flags that ApplyOsVersion has just set up for the rest of the constructor,
    // and runs before any theme can ask for the visual style.
    DetectXpVisualStyle();
    if (m_bOsWin2000Plus)
    {
        // These functions are looked up at run time, so the program does not depend on the library
        // exporting them all. The module handle is kept because the pointers are valid only while
        // the library stays loaded.
        m_hDllMsImg = AfxLoadSystemLibrary("msimg32.dll");
        ResolveEntryPoint(m_hDllMsImg, "GradientFill", m_pfnMsImgGradientFill);
        ResolveEntryPoint(m_hDllMsImg, "AlphaDIBBlend", m_pfnMsImgAlphaDIBBlend);
        ResolveEntryPoint(m_hDllMsImg, "TransparentBlt", m_pfnMsImgTransparentBlt);
        ResolveEntryPoint(m_hDllMsImg, "TransparentDIBits", m_pfnMsImgTransparentDIBits);
    }
    m_hDllUser32 = AfxLoadSystemLibrary("user32.dll");
    ResolveEntryPoint(m_hDllUser32, "AnimateWindow", m_pfnAnimateWindow);
    ResolveEntryPoint(m_hDllUser32, "SetLayeredWindowAttributes", m_pfnSetLayeredWindowAttributes);
    ResolveEntryPoint(m_hDllUser32, "UpdateLayeredWindow", m_pfnUpdateLayeredWindow);
    ResolveEntryPoint(m_hDllUser32, "PrintWindow", m_pfnPrintWindow);
    m_hDllShlwapi = AfxLoadSystemLibrary("SHLWAPI.DLL");
    ResolveEntryPoint(m_hDllShlwapi, "SHAutoComplete", m_pfnSHAutoComplete);
    // Has to follow the lookup of UpdateLayeredWindow, whose pointer is one of its conditions.
    UpdateLayeredWindowsFlag();
    // Comes last: from here on the lower subsystems can call this object through the provider, so
    // its members must be ready.
    CExtTextServices::SetProvider(this);
}

CExtPaintManager::CExtPaintManagerAutoPtr::~CExtPaintManagerAutoPtr()
{
    // The bridges go first, so none of them is still registered while the theme is deleted. The
    // libraries are freed last, which keeps the resolved entry points valid during the theme's
    // destructor.
    RemoveAllBridges();
    ReleaseTheme(m_pPaintManager);
    m_pPaintManager = nullptr;
    for (HMODULE hModule : {m_hDllMsImg, m_hDllUser32, m_hDllShlwapi})
        if (hModule != nullptr)
            ::FreeLibrary(hModule);
}

void CExtPaintManager::CExtPaintManagerAutoPtr::ApplyOsVersion(DWORD dwMajor, DWORD dwMinor, DWORD dwPlatformId)
{
    // The base runs first because the Windows 2000 flag is read right after it.
    CExtPmHolder::ApplyOsVersion(dwMajor, dwMinor, dwPlatformId);
    if (!m_bOsWin2000Plus)
        m_bNcScrollBars = false;
    // The text is built from the stored version record, for example "Windows 7 v.6.1 (build 7601)
    // Service Pack 1".
    m_strOsVersion.Format("%s v.%lu.%lu (build %lu) %s", OsName(m_osVersionInfo), m_osVersionInfo.dwMajorVersion,
                          m_osVersionInfo.dwMinorVersion, m_osVersionInfo.dwBuildNumber, m_osVersionInfo.szCSDVersion);
}

void CExtPaintManager::CExtPaintManagerAutoPtr::UpdateLayeredWindowsFlag()
{
    // Layered drawing needs the entry point and at least 15 bits per pixel: a 16-bit screen
    // qualifies and an 8-bit palette screen does not. The check is repeated after setting and
    // display changes, because the depth may differ by then.
    if (m_bOsWin2000Plus && m_pfnUpdateLayeredWindow != nullptr && GetScreenBitsPerPixel() >= 15)
        m_bLayeredWindows = true;
}

void CExtPaintManager::CExtPaintManagerAutoPtr::DetectXpVisualStyle()
{
    // Both results are reset first, so each early return below leaves "no known style" and "no
    // colours" behind.
    m_bTaskBandColorsValid = false;
    m_nVisualStyle = 0;
    if (!m_UxTheme.IsAppThemed())
        return;
    WCHAR szFileName[MAX_PATH] = {}, szColorName[MAX_PATH] = {};
    if (m_UxTheme.GetCurrentThemeName(szFileName, MAX_PATH, szColorName, MAX_PATH, nullptr, 0) == S_OK)
    {
        // wcsstr and wcscmp distinguish case, while the system may report the path and the colour
        // name in any case. Both buffers are lowered in place before the comparisons.
        for (WCHAR* psz : {szFileName, szColorName})
            for (; *psz != L'\0'; ++psz)
                *psz = static_cast<WCHAR>(std::towlower(*psz));
        // The reported name is a full path, so the file name is searched for within it. Luna gives
        // 1, 2 or 3 by its colour scheme and Royale gives 4 for its normal one; any other
        // combination leaves 0.
        if (std::wcsstr(szFileName, L"luna.msstyles") != nullptr)
        {
            if (std::wcscmp(szColorName, L"normalcolor") == 0)
                m_nVisualStyle = 1;
            else if (std::wcscmp(szColorName, L"homestead") == 0)
                m_nVisualStyle = 2;
            else if (std::wcscmp(szColorName, L"metallic") == 0)
                m_nVisualStyle = 3;
        }
        else if (std::wcsstr(szFileName, L"royale.msstyles") != nullptr &&
                 std::wcscmp(szColorName, L"normalcolor") == 0)
        {
            m_nVisualStyle = 4;
        }
    }
    if (m_UxTheme.OpenThemeForWindow(::GetDesktopWindow(), L"TASKBAND") == nullptr)
        return;
    // Edge light, highlight, shadow, dark shadow and fill, fill-colour hint,
    // accent-colour hint.
    static const int kProperties[] = {3804, 3805, 3806, 3807, 3808, 3821, 3823};
    bool bAll = true;
    // Stops at the first colour that cannot be read. Entries before it are already overwritten by
    // then, so m_clrTaskBand may be used only when m_bTaskBandColorsValid is true.
    for (size_t i = 0; i < sizeof kProperties / sizeof kProperties[0] && bAll; ++i)
        bAll = m_UxTheme.GetThemeColor(2, 0, kProperties[i], &m_clrTaskBand[i]) == S_OK;
    m_bTaskBandColorsValid = bAll;
    // The theme opened above stays cached in m_UxTheme, so it is closed here before other code
    // opens a different class.
    m_UxTheme.CloseCachedTheme();
}

// ---- the installed theme -------------------------------------------------

CExtPaintManager* CExtPaintManager::CExtPaintManagerAutoPtr::CurrentPaintManager()
{
    // When no default theme can be made, SetPaintManager falls back on a static base theme. That
    // is why the service methods below use the result without a null check.
    EnsureInstalled();
    return m_pPaintManager;
}

bool CExtPaintManager::CExtPaintManagerAutoPtr::EnsureInstalled()
{
    // With a theme in place this is only a pointer test; the installation and its notifications
    // run just when there is none.
    return m_pPaintManager != nullptr || SetPaintManager(nullptr);
}

// The fallback theme is a static object and must not be deleted. Only its address is compared, so
// the test also works at exit, when that object may already be destroyed.
void CExtPaintManager::CExtPaintManagerAutoPtr::ReleaseTheme(CExtPaintManager* pPaintManager)
{
    if (pPaintManager != nullptr && pPaintManager != m_pFallbackTheme)
        delete pPaintManager;
}

// Takes ownership of pPaintManager whatever the result, so the caller must not delete it or rely
// on it after false. A nullptr asks for the default theme.
bool CExtPaintManager::CExtPaintManagerAutoPtr::SetPaintManager(CExtPaintManager* pPaintManager)
{
    // The lock is held while a new theme is set up and announced, so this is a nested call from
    // the theme or from one of those notified. A nested call that passes the current theme does
    // not release it, since it is still in use.
    if (m_nInstallLock != 0)
    {
        // Refused: the object was handed over all the same.
        if (pPaintManager != m_pPaintManager)
            ReleaseTheme(pPaintManager);
        return false;
    }
    // Installing the current theme again does nothing: no refresh and no notification. The null
    // test lets a request for the default go on even while no theme is installed.
    if (pPaintManager != nullptr && pPaintManager == m_pPaintManager)
        return true;
    CExtPaintManager* pNew = pPaintManager != nullptr ? pPaintManager : CreateDefaultTheme();
    if (pNew == nullptr)
    {
        // A theme that is already in place stays when the default cannot be created; the static
        // fallback is only for the case where there is none at all.
        if (m_pPaintManager != nullptr)
            return false;
        // Never without a theme: the base theme kept for this case.
        static CExtPaintManager s_fallbackTheme;
        m_pFallbackTheme = &s_fallbackTheme;
        pNew = m_pFallbackTheme;
    }
    CExtPaintManager* pOld = m_pPaintManager;
    // The pointer is switched before the old theme is deleted, so code that asks for the current
    // theme from the old one's destructor gets the new one.
    m_pPaintManager = pNew;
    ReleaseTheme(pOld);

    // Held until the function returns, covering the setup, the notifications and SynchronizeAll.
    // The destructor lowers the count even if a notification throws; otherwise later installations
    // would all be refused.
    InstallScope scope(m_nInstallLock);
    try
    {
        // An exception skips the remaining setup steps but does not undo the installation: the old
        // theme is already gone, so the new one stays and is announced as it is.
        pNew->RefreshFontsAndSysColors();
        pNew->SetupThemeColors();
        pNew->SetupHelperBrushes();
    }
    catch (CException* e)
    {
        e->Delete();
    }
    catch (...)
    {}
    // The command manager hears of the change before the bridges, and the windows are synchronized
    // last, when both have seen the new theme.
    g_CmdManager.OnGlobalPaintManagerChanged();
    ForEachBridge([pNew](CExtPmBridge* pBridge) { pBridge->OnPaintManagerChanged(pNew); });
    SynchronizeAll(nullptr);
    return true;
}

bool CExtPaintManager::CExtPaintManagerAutoPtr::InstallTheme(CRuntimeClass* pRtcPaintManager)
{
    // No class means "any theme will do": the current one is kept and a default is installed only
    // if there is none.
    if (pRtcPaintManager == nullptr)
        return EnsureInstalled();
    // The lock is checked before creation, so no object is built just to be refused by
    // SetPaintManager. A class without a creation function cannot be instantiated from its runtime
    // class.
    if (pRtcPaintManager->m_pfnCreateObject == nullptr || m_nInstallLock != 0 ||
        !pRtcPaintManager->IsDerivedFrom(RUNTIME_CLASS(CExtPaintManager)))
        return false;
    CObject* pObject = pRtcPaintManager->CreateObject();
    if (pObject == nullptr)
        return false;
    // The class was checked above, but its creation function could still return some other object;
    // the static_cast below relies on this second check.
    if (!pObject->IsKindOf(RUNTIME_CLASS(CExtPaintManager)))
    {
        delete pObject;
        return false;
    }
    return SetPaintManager(static_cast<CExtPaintManager*>(pObject));
}

// ---- system changes ------------------------------------------------------

bool CExtPaintManager::CExtPaintManagerAutoPtr::IsNotificationSource(CWnd* pWnd)
{
    // The system sends these changes to many windows, while the theme should refresh once per
    // frame. This picks the window whose message counts; with notifications turned off no window
    // does.
    if (!m_bSysChangeNotifications)
        return false;
    if (pWnd == nullptr || IsKindOfClassNamed(pWnd, ext_class_name::kStatusControlBar))
        return true;
    CFrameWnd* pFrame =
        pWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(pWnd) : pWnd->GetParentFrame();
    // A floating dock frame is represented by the frame that owns it, so its bars are measured
    // against the main frame's source.
    if (pFrame != nullptr && IsKindOfClassNamed(pFrame, ext_class_name::kMiniDockFrameWnd))
        pFrame = pFrame->GetParentFrame();
    if (pFrame == nullptr || pFrame->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd)))
        return true;
    const HWND hWndSource = FindFrameNotificationSource(pFrame);
    // If the frame has a source, only that window passes. For example, with a status bar present a
    // toolbar of the same frame is refused; without any candidate every window of the frame
    // passes.
    return hWndSource == nullptr || hWndSource == pWnd->GetSafeHwnd();
}

void CExtPaintManager::CExtPaintManagerAutoPtr::OnSysColorChange(CWnd* pWndNotifySrc)
{
    if (m_pPaintManager == nullptr || !IsNotificationSource(pWndNotifySrc))
        return;
    CExtPaintManager* pPM = m_pPaintManager;
    // The theme updates its own colours first, so the command manager and the bridges, which
    // receive the same theme pointer, find the new state.
    pPM->OnSysColorChanged();
    g_CmdManager.OnGlobalSysColorChange(pPM, pWndNotifySrc);
    ForEachBridge([=](CExtPmBridge* pBridge) { pBridge->OnSysColorChange(pPM, pWndNotifySrc); });
}

void CExtPaintManager::CExtPaintManagerAutoPtr::OnSettingChange(CWnd* pWndNotifySrc, UINT uFlags, LPCTSTR lpszSection)
{
    if (m_pPaintManager == nullptr || !IsNotificationSource(pWndNotifySrc))
        return;
    UpdateLayeredWindowsFlag();
    // The number of wheel lines is a system setting too; clearing the flag has it read again at
    // the next use.
    m_bWheelLinesCached = false;
    CExtPaintManager* pPM = m_pPaintManager;
    // The section name travels as an LPARAM, the form in which WM_SETTINGCHANGE delivers it.
    pPM->OnSettingChanged(uFlags, reinterpret_cast<LPARAM>(lpszSection));
    g_CmdManager.OnGlobalSettingChange(pPM, pWndNotifySrc, uFlags, lpszSection);
    ForEachBridge([=](CExtPmBridge* pBridge) { pBridge->OnSettingChange(pPM, pWndNotifySrc, uFlags, lpszSection); });
}

void CExtPaintManager::CExtPaintManagerAutoPtr::OnDisplayChange(CWnd* pWndNotifySrc, INT nDepthBPP, int cxScreen,
                                                                int cyScreen)
{
    if (m_pPaintManager == nullptr || !IsNotificationSource(pWndNotifySrc))
        return;
    // The colour depth is part of the condition for layered windows, so the flag is updated before
    // the theme and the others react.
    UpdateLayeredWindowsFlag();
    m_bWheelLinesCached = false;
    CExtPaintManager* pPM = m_pPaintManager;
    pPM->OnDisplayChanged(nDepthBPP, cxScreen, cyScreen);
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
    pPM->OnThemeChanged(wParam, lParam);
    g_CmdManager.OnGlobalThemeChanged(pPM, pWndNotifySrc, wParam, lParam);
    ForEachBridge([=](CExtPmBridge* pBridge) { pBridge->OnThemeChanged(pPM, pWndNotifySrc, wParam, lParam); });
}

// ---- synchronisation and the theme archive -------------------------------

IStream* CExtPaintManager::CExtPaintManagerAutoPtr::CreateSynchronizationStream(HGLOBAL hGlobal)
{
    // Unlike the service methods, this does not install a default: without a theme there is
    // nothing to synchronize and the caller gets nullptr.
    if (m_pPaintManager == nullptr)
        return nullptr;
    CExtPaintManager* pPM = m_pPaintManager;
    return WriteObjectStream(hGlobal, pPM->GetRuntimeClass(),
                             [pPM](CArchive& ar) { pPM->SerializeSynchronizationData(ar); });
}

void CExtPaintManager::CExtPaintManagerAutoPtr::ApplySynchronizationStream(IStream* pStream)
{
    // Installing passes the theme on to this holder's own sinks.
    ApplyObjectStream(
        pStream, RUNTIME_CLASS(CExtPaintManager),
        [](CObject* pNew, CArchive& ar) { static_cast<CExtPaintManager*>(pNew)->SerializeSynchronizationData(ar); },
        [this](CObject* pNew) { SetPaintManager(static_cast<CExtPaintManager*>(pNew)); });
}

bool CExtPaintManager::CExtPaintManagerAutoPtr::SerializeTheme(CArchive& ar, bool bEnableThrowExceptions)
{
    // Owns the loaded theme until it is installed, so a failed read or an exception deletes it. It
    // is declared outside the try block but used only when loading.
    std::unique_ptr<CExtPaintManager> pLoaded;
    try
    {
        if (ar.IsStoring())
        {
            CExtPaintManager* pPM = CurrentPaintManager();
            CRuntimeClass* pClass = pPM->GetRuntimeClass();
            // A class without a schema number cannot be written with WriteClass. Testing it before
            // the reserved words are stored leaves the archive untouched when the theme is
            // refused.
            if (pClass->m_wSchema == AFX_NOSCHEMA)
                AfxThrowArchiveException(CArchiveException::badClass);
            for (int i = 0; i < kReservedWords; ++i)
                ar << DWORD(0);
            ar.WriteClass(pClass);
            return pPM->SerializeThemeState(ar, bEnableThrowExceptions);
        }
        DWORD dwReserved = 0;
        // The reserved words are read only to move past them; their values are not examined.
        for (int i = 0; i < kReservedWords; ++i)
            ar >> dwReserved;
        CRuntimeClass* pClass = ar.ReadClass(RUNTIME_CLASS(CExtPaintManager));
        CObject* pObject = pClass != nullptr ? pClass->CreateObject() : nullptr;
        if (pObject == nullptr)
            AfxThrowArchiveException(CArchiveException::badClass);
        pLoaded.reset(static_cast<CExtPaintManager*>(pObject));
        // On failure the installed theme stays as it was, because the new one is installed only
        // after its whole state has been read.
        if (!pLoaded->SerializeThemeState(ar, bEnableThrowExceptions))
            return false;
        // release() is needed because SetPaintManager takes ownership even when it refuses;
        // keeping the pointer here as well would delete the theme twice.
        return SetPaintManager(pLoaded.release());
    }
    catch (CException* e)
    {
        // The archive exceptions thrown above land here too. The caller chooses between receiving
        // the exception and a plain false, and in the second case the MFC exception object has to
        // be deleted here.
        if (bEnableThrowExceptions)
            throw;
        e->Delete();
    }
    catch (...)
    {
        if (bEnableThrowExceptions)
            throw;
    }
    return false;
}

// ---- services to the lower subsystems ------------------------------------

bool CExtPaintManager::CExtPaintManagerAutoPtr::IsThemeOpen()
{
    return m_UxTheme.IsThemeOpen();
}

HTHEME CExtPaintManager::CExtPaintManagerAutoPtr::OpenThemeForWindow(HWND hWnd, LPCWSTR pszClassList)
{
    // m_UxTheme keeps the opened handle, which is why the drawing calls below take no HTHEME. A
    // caller opens a theme class, draws with it and ends with CloseCachedTheme.
    return m_UxTheme.OpenThemeForWindow(hWnd, pszClassList);
}

HTHEME CExtPaintManager::CExtPaintManagerAutoPtr::OpenThemeForWindowEx(HWND hWnd, LPCWSTR pszClassList, DWORD dwFlags)
{
    return m_UxTheme.OpenThemeForWindowEx(hWnd, pszClassList, dwFlags);
}

HRESULT CExtPaintManager::CExtPaintManagerAutoPtr::CloseCachedTheme(bool bKeep)
{
    return m_UxTheme.CloseCachedTheme(bKeep);
}

HRESULT CExtPaintManager::CExtPaintManagerAutoPtr::DrawThemeText(HDC hDC, int nPartId, int nStateId,
                                                                 const char* pszText, int nLength, DWORD dwTextFlags,
                                                                 DWORD dwTextFlags2, const RECT* pRect)
{
    return m_UxTheme.DrawThemeText(hDC, nPartId, nStateId, pszText, nLength, dwTextFlags, dwTextFlags2, pRect);
}

HRESULT CExtPaintManager::CExtPaintManagerAutoPtr::DrawThemeTextEx(HDC hDC, int nPartId, int nStateId,
                                                                   const char* pszText, int nLength, DWORD dwTextFlags,
                                                                   RECT* pRect, const DTTOPTS* pOptions)
{
    return m_UxTheme.DrawThemeTextEx(hDC, nPartId, nStateId, pszText, nLength, dwTextFlags, pRect, pOptions);
}

HRESULT CExtPaintManager::CExtPaintManagerAutoPtr::GetThemeTextExtent(HDC hDC, int nPartId, int nStateId,
                                                                      const char* pszText, int nLength,
                                                                      DWORD dwTextFlags, const RECT* pBoundingRect,
                                                                      RECT* pExtentRect)
{
    return m_UxTheme.GetThemeTextExtent(hDC, nPartId, nStateId, pszText, nLength, dwTextFlags, pBoundingRect,
                                        pExtentRect);
}

HFONT CExtPaintManager::CExtPaintManagerAutoPtr::GetNormalFont()
{
    // The font still belongs to the theme: callers must not delete it, nor keep it across a theme
    // change or a call to RecreateThemeFonts, which replaces the handle.
    HFONT hFont = static_cast<HFONT>(CurrentPaintManager()->m_FontNormal.GetSafeHandle());
    return hFont != nullptr ? hFont : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

int CExtPaintManager::CExtPaintManagerAutoPtr::UiScale(int nValue, int nAxis)
{
    return CurrentPaintManager()->UiScale(nValue, nAxis);
}

bool CExtPaintManager::CExtPaintManagerAutoPtr::GetScrollBarMetrics(int&, int&, int&, int&, int&, int&)
{
    // Leaves the six output values untouched; false tells the caller that it got no metrics from
    // here.
    return false;
}

COLORREF CExtPaintManager::CExtPaintManagerAutoPtr::GetPaintManagerColor(int nColorIndex)
{
    return CurrentPaintManager()->GetColor(nColorIndex);
}

void CExtPaintManager::CExtPaintManagerAutoPtr::PaintScrollBar(HDC hDC, const PAINTSCROLLBARDATA& data)
{
    if (hDC == nullptr)
        return;
    CExtPaintManager::PAINTSCROLLBARDATA record;
    // Copies only the part the two records share; the fields added by the theme's own record keep
    // what its constructor gave them.
    static_cast<CExtTextServices::PAINTSCROLLBARDATA&>(record) = data;
    CDC dc;
    dc.Attach(hDC);
    CurrentPaintManager()->PaintScrollBar(dc, record);
    // The DC belongs to the caller. Without the Detach, the destructor of CDC would delete it.
    dc.Detach();
}

HFONT CExtPaintManager::CExtPaintManagerAutoPtr::PmGetNormalFont()
{
    return GetNormalFont();
}

HGLOBAL CExtPaintManager::CExtPaintManagerAutoPtr::PmAdjustDialogTemplate(LPCDLGTEMPLATE lpDialogTemplate,
                                                                          CObject* pHelperSrc, bool bWizard,
                                                                          LPARAM lParam)
{
    return CurrentPaintManager()->QueryTemplateFont(lpDialogTemplate, pHelperSrc, bWizard, lParam);
}

const CExtAnimationParameters*
CExtPaintManager::CExtPaintManagerAutoPtr::PmGetAnimationParameters(int nAnimationKind, CObject* pHelperSrc,
                                                                    const CExtAnimationClient* pClient, LPARAM lParam)
{
    return CurrentPaintManager()->GetAnimationParameters(nAnimationKind, pHelperSrc, pClient, lParam);
}

bool CExtPaintManager::CExtPaintManagerAutoPtr::PmIsCompositionEnabled()
{
    return m_DWM.IsCompositionEnabled();
}

bool CExtPaintManager::CExtPaintManagerAutoPtr::PmGenerateIconDisabledImage(CExtPaintManager* pPM, CExtCmdIcon& icon)
{
    // nullptr stands for the current theme, so callers without a theme at hand can still ask; a
    // theme that is passed in is used even if it is not the installed one.
    if (pPM == nullptr)
        pPM = CurrentPaintManager();
    return pPM->GenerateDisabledIcon(&icon);
}

COLORREF CExtPaintManager::CExtPaintManagerAutoPtr::PmGetColor(CExtPaintManager* pPM, int nColorIndex,
                                                               CObject* pHelperSrc, LPARAM lParam)
{
    // The same rule as for the disabled icon: no theme given means the current one, installed on
    // demand.
    if (pPM == nullptr)
        pPM = CurrentPaintManager();
    return pPM->GetColor(nColorIndex, pHelperSrc, lParam);
}
