/*
 * Connects windows to one process-wide holder and fills that holder with platform facts. A bridge
 * keeps no pointer to the holder: joining, leaving and asking for the paint manager each go
 * through GetHolder, which may build the holder first. The constructor probes the system version,
 * then loads what depends on it, then measures the screen, and last makes itself current. Holders
 * form a chain, so they should be destroyed in the reverse order of construction.
 */
#include "toolkit/base/pm_bridge.h"

#include "framework/system_library.h"

#include "toolkit/base/version.h"

#include <algorithm>
#include <climits>

static_assert(sizeof(OSVERSIONINFOA) == 148, "the version record's size field");

namespace {

CExtPmHolder* g_pHolder = nullptr; // constant-initialised: usable during start-up
CExtPmHolder::PFNHOLDERACCESSOR g_pfnPmHolderAccessor = nullptr;
// Set while the accessor runs, so a GetHolder call made during construction answers the current
// pointer instead of entering the accessor again.
bool g_bPmHolderBuilding = false;

} // namespace

CExtPmBridge::~CExtPmBridge() {}

void CExtPmBridge::JoinPaintManagerList(bool bAddAtTail)
{
    CExtPmHolder* pHolder = CExtPmHolder::GetHolder();
    if (pHolder != nullptr)
        pHolder->AddBridge(this, bAddAtTail);
}

void CExtPmBridge::LeavePaintManagerList()
{
    CExtPmHolder* pHolder = CExtPmHolder::GetHolder();
    if (pHolder != nullptr)
        pHolder->RemoveBridge(this);
}

CExtPaintManager* CExtPmBridge::GetPaintManager()
{
    CExtPmHolder* pHolder = CExtPmHolder::GetHolder();
    return pHolder != nullptr ? pHolder->GetInstalled() : nullptr;
}

void CExtPmBridge::OnPaintManagerChanged(CExtPaintManager* pPM)
{
    // A notice about a paint manager other than the one this window uses needs no repaint.
    if (pPM != GetPaintManager())
        return;
    const HWND hWnd = GetBridgedHwnd();
    // SetWindowPos gets zeros for place and size, which the SWP_NOMOVE and SWP_NOSIZE flags make
    // it ignore; SWP_FRAMECHANGED alone has an effect and makes the window recalculate its
    // non-client area.
    if (hWnd == nullptr || !::IsWindow(hWnd))
        return;
    ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// This and the next three defaults ignore the event; a window that cares overrides them.
void CExtPmBridge::OnSysColorChange(CExtPaintManager*, CWnd*) {}

void CExtPmBridge::OnSettingChange(CExtPaintManager*, CWnd*, UINT, LPCTSTR) {}

void CExtPmBridge::OnDisplayChange(CExtPaintManager*, CWnd*, INT, int, int) {}

void CExtPmBridge::OnThemeChanged(CExtPaintManager*, CWnd*, WPARAM, LPARAM) {}

// ---------------------------------------------------------------------------

CExtPmHolder* CExtPmHolder::GetHolder()
{
    if (g_pHolder == nullptr && g_pfnPmHolderAccessor != nullptr && !g_bPmHolderBuilding)
    {
        g_bPmHolderBuilding = true;
        // The accessor's result is not used: the holder's constructor sets g_pHolder itself.
        g_pfnPmHolderAccessor();
        g_bPmHolderBuilding = false;
    }
    return g_pHolder;
}

void CExtPmHolder::SetHolderAccessor(PFNHOLDERACCESSOR pfnAccessor)
{
    g_pfnPmHolderAccessor = pfnAccessor;
}

CExtPmHolder::CExtPmHolder()
    : m_osVersionInfo(), m_bOsWin32s(false), m_bOsWin9x(false), m_bOsWin95(false), m_bOsWin98(false),
      m_bOsWin98Plus(false), m_bOsNT(false), m_bOsNT4(false), m_bOsWin2000(false), m_bOsXP(false), m_bOsNT4Plus(false),
      m_bOsWin2000Plus(false), m_bOsXPPlus(false), m_bOsVista(false), m_bOsVistaPlus(false), m_bOsWin7(false),
      m_bOsWin7Plus(false), m_pfnMsImgAlphaBlend(nullptr), m_nDpiX(96), m_nDpiY(96), m_nDpiAvg(96), m_nScaleLevel(1),
      m_dScaleFactor(1.0), m_bWheelLinesCached(false), m_nWheelScrollLines(0), m_listBridges(10),
      m_pHolderBefore(g_pHolder)
{
    m_osVersionInfo.dwOSVersionInfoSize = sizeof m_osVersionInfo;
    OSVERSIONINFOA osvi = m_osVersionInfo;
    // If the probe fails, every OS flag stays false and alpha blending is not loaded. A virtual
    // call from a constructor runs this class's ApplyOsVersion, not an override in a derived
    // class.
    if (ProbeOsVersion(&osvi))
        ApplyOsVersion(osvi.dwMajorVersion, osvi.dwMinorVersion, osvi.dwPlatformId);
    if (m_bOsWin2000Plus)
    {
        // Loaded once for the process and kept: the address is used until exit.
        if (HMODULE hMsImg = AfxLoadSystemLibrary("msimg32.dll"))
            m_pfnMsImgAlphaBlend =
                reinterpret_cast<PFNALPHABLEND>(reinterpret_cast<void*>(::GetProcAddress(hMsImg, "AlphaBlend")));
    }

    // Without a screen device context the starting values stay: 96 per inch, level 1, factor 1.0.
    HDC hDC = ::GetDC(nullptr);
    if (hDC != nullptr)
    {
        ApplyScreenDpi(::GetDeviceCaps(hDC, LOGPIXELSX), ::GetDeviceCaps(hDC, LOGPIXELSY));
        ::ReleaseDC(nullptr, hDC);
    }
    // Comes after the probes, so GetHolder does not hand out a holder with unfilled facts. The
    // derived part is not constructed yet.
    g_pHolder = this;
}

CExtPmHolder::~CExtPmHolder()
{
    // A holder that is no longer the current one leaves the pointer alone.
    if (g_pHolder == this)
        g_pHolder = m_pHolderBefore;
}

int CExtPmHolder::GetWheelScrollLines()
{
    if (m_bWheelLinesCached)
        return m_nWheelScrollLines;
    // Set before the setting is read, so a failed read is kept as 3 too and is not tried again
    // until the flag is cleared.
    m_bWheelLinesCached = true;
    m_nWheelScrollLines = 3;
    if (!m_bOsWin95)
    {
        UINT nLines = 3;
        // The page setting is tested before the limit to INT_MAX. The limit keeps a huge count
        // from turning negative in the cast, where it could be taken for WHEEL_LINES_PAGE.
        if (::SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &nLines, 0))
            m_nWheelScrollLines =
                nLines == WHEEL_PAGESCROLL ? WHEEL_LINES_PAGE : static_cast<int>(std::min<UINT>(nLines, INT_MAX));
    }
    return m_nWheelScrollLines;
}

void CExtPmHolder::AddBridge(CExtPmBridge* pBridge, bool bAddAtTail)
{
    if (pBridge == nullptr)
        return;
    // Duplicates are not checked, so a bridge that joined twice has to leave twice.
    if (bAddAtTail)
        m_listBridges.AddTail(pBridge);
    else
        m_listBridges.AddHead(pBridge);
}

void CExtPmHolder::RemoveBridge(CExtPmBridge* pBridge)
{
    POSITION pos = m_listBridges.Find(pBridge);
    if (pos != nullptr)
        m_listBridges.RemoveAt(pos);
}

void CExtPmHolder::RemoveAllBridges()
{
    m_listBridges.RemoveAll();
}

void CExtPmHolder::ApplyOsVersion(DWORD dwMajor, DWORD dwMinor, DWORD dwPlatformId)
{
    m_osVersionInfo.dwMajorVersion = dwMajor;
    m_osVersionInfo.dwMinorVersion = dwMinor;
    m_osVersionInfo.dwPlatformId = dwPlatformId;

    const bool bWin32s = dwPlatformId == VER_PLATFORM_WIN32s;
    const bool bWin9x = dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
    const bool bNT = dwPlatformId == VER_PLATFORM_WIN32_NT;
    m_bOsWin32s = bWin32s;
    m_bOsWin9x = bWin9x;
    m_bOsWin95 = bWin9x && dwMajor == 4 && dwMinor == 0;
    m_bOsWin98 = bWin9x && dwMajor == 4 && dwMinor > 0;
    m_bOsWin98Plus = bWin9x && (dwMajor > 4 || (dwMajor == 4 && dwMinor > 0));
    m_bOsNT = bNT;
    // Versions compare as (major, minor) pairs: 10.0 is later than 6.1.
    const auto atLeast = [dwMajor, dwMinor](DWORD dwMajorMin, DWORD dwMinorMin) {
        return dwMajor > dwMajorMin || (dwMajor == dwMajorMin && dwMinor >= dwMinorMin);
    };
    // NT 6.1 sets m_bOsWin7 and all five NT "Plus" flags; 10.0 sets the same five but no
    // single-version flag. Code that asks for a minimum version must therefore test a "Plus" flag.
    m_bOsNT4 = bNT && dwMajor == 4;
    m_bOsWin2000 = bNT && dwMajor == 5 && dwMinor == 0;
    m_bOsXP = bNT && dwMajor == 5 && dwMinor == 1;
    m_bOsNT4Plus = bNT && atLeast(4, 0);
    m_bOsWin2000Plus = bNT && atLeast(5, 0);
    m_bOsXPPlus = bNT && atLeast(5, 1);
    m_bOsVista = bNT && dwMajor == 6 && dwMinor == 0;
    m_bOsVistaPlus = bNT && atLeast(6, 0);
    m_bOsWin7 = bNT && dwMajor == 6 && dwMinor == 1;
    m_bOsWin7Plus = bNT && atLeast(6, 1);
}

void CExtPmHolder::ApplyScreenDpi(int nDpiX, int nDpiY)
{
    m_nDpiX = nDpiX;
    m_nDpiY = nDpiY;
    m_nDpiAvg = (nDpiX + nDpiY) / 2;
    // The factor moves in steps and is not the ratio to 96: 120 gives 1.25, 144 gives 1.5, and
    // both 192 and 288 give 2.0. The vertical resolution affects only the average.
    if (nDpiX < 110)
    {
        m_nScaleLevel = 1;
        m_dScaleFactor = 1.0;
    }
    else if (nDpiX < 130)
    {
        m_nScaleLevel = 2;
        m_dScaleFactor = 1.25;
    }
    else if (nDpiX < 160)
    {
        m_nScaleLevel = 3;
        m_dScaleFactor = 1.5;
    }
    else
    {
        m_nScaleLevel = 4;
        m_dScaleFactor = 2.0;
    }
}
