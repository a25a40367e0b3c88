// How much of a docked bar's rectangle the frame takes, the gap between
// wrapped tool-bar rows, whether a floating tool bar gets the theme's own
// look, how far a pushed button's content moves, spin margins and the scaled
// constants: the base class first, then the theme classes that differ.
#include "toolkit/theme/themes/paint_manager_metrics.h"

#include "toolkit/theme/core/bar_services.h"
#include "toolkit/theme/core/paint_basics.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/screen_depth.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/themes/paint_manager_native_xp.h"
#include "toolkit/theme/themes/paint_manager_office2003.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/theme/themes/paint_manager_studio.h"
#include "toolkit/theme/themes/paint_manager_xp.h"
#include "toolkit/theme/core/theme_class_names.h"

namespace {

// The Office 2003 line keeps its own look outside high contrast and on
// displays of more than 256 colours.
bool IsOffice2003LookActive(CExtPaintManager& pm)
{
    return !pm.IsHighContrast() && GetThemeScreenBitsPerPixel() > 8;
}

// The tests of a floating tool bar drawn in the theme's own look; the class
// tests are left out where a theme lets menu and panel bars look so too.
bool IsThemedFloatingToolBarImpl(CObject* pBar, bool bClassTests)
{
    if (pBar == nullptr || theme_bars::IsPanelBar(pBar) || theme_bars::GetDockBar(pBar) == nullptr)
        return false;
    if (bClassTests && (IsKindOfClassNamed(pBar, ext_class_name::kMenuControlBar) ||
                        IsKindOfClassNamed(pBar, ext_class_name::kPanelControlBar)))
        return false;
    if (!theme_bars::IsFloating(pBar) || GetThemeScreenBitsPerPixel() <= 8)
        return false;
    return (theme_bars::GetDockSite(pBar) != nullptr && (theme_bars::GetBarStyleSecond(pBar) & 0x4) == 0) ||
           (theme_bars::GetToolBarOptionBits(pBar) & 0x4) != 0;
}

// The spin margins: 3 on the aligned side and at top and bottom (nEdge),
// 2 on the other side when the buddy has scroll bars.
void SpinNcMargins(RECT& rc, bool bRightAligned, bool bLeftAligned, bool bBuddyScrollBars, int nEdge)
{
    const int nOther = bBuddyScrollBars ? 2 : 0;
    rc.left = 0;
    rc.top = nEdge;
    rc.right = 0;
    rc.bottom = nEdge;
    if (bRightAligned)
    {
        rc.right = nEdge;
        rc.left = nOther;
    }
    else if (bLeftAligned)
    {
        rc.left = nEdge;
        rc.right = nOther;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// The base class

void CExtPaintManager::AdjustBarNcClientRect(CObject* pBar, RECT& rc)
{
    if (theme_bars::IsDockedVertically(pBar))
        Deflate(rc, 1, 2);
    else
        Deflate(rc, 2, 1);
}

int CExtPaintManager::GetToolBarRowGap(CObject* pToolBar)
{
    return IsKindOfClassNamed(pToolBar, ext_class_name::kMenuControlBar) ? 0 : 6;
}

bool CExtPaintManager::QueryToolBarRowBackground(CObject*)
{
    return false;
}

bool CExtPaintManager::IsThemedFloatingToolBar(CObject*)
{
    return false;
}

bool CExtPaintManager::QueryToolBarMetrics(CObject*, RECT&, SIZE&)
{
    return false;
}

CSize CExtPaintManager::GetToolBarButtonsOffset(CObject*)
{
    return CSize(0, 0);
}

CSize CExtPaintManager::GetChevronGap(CObject*)
{
    return CSize(0, 0);
}

CSize CExtPaintManager::GetCustomizeResizerMetric()
{
    return CSize(6, 6);
}

bool CExtPaintManager::IsToolBarRowSeparated(CObject*)
{
    return false;
}

CSize CExtPaintManager::GetPushedContentOffset()
{
    return CSize(1, 1);
}

bool CExtPaintManager::SerializeThemeState(CArchive&, bool)
{
    return true;
}

CSize CExtPaintManager::GetTextShiftForFlag(bool)
{
    return CSize(0, 0);
}

CSize CExtPaintManager::GetBarButtonShift()
{
    return CSize(0, 0);
}

CSize CExtPaintManager::GetSizeGripperSize(CObject*, LPARAM)
{
    return CSize(16, 16);
}

int CExtPaintManager::GetScaledMetric6()
{
    return UiScale(6);
}

int CExtPaintManager::GetScaledMetric24()
{
    return UiScale(24);
}

int CExtPaintManager::GetScaledMetric19()
{
    return UiScale(19);
}

void CExtPaintManager::GetSpinNcMargins(RECT& rcMargins, bool bRightAligned, bool bLeftAligned, bool bBuddyScrollBars)
{
    SpinNcMargins(rcMargins, bRightAligned, bLeftAligned, bBuddyScrollBars, 3);
}

// ---------------------------------------------------------------------------
// XP

void CExtPaintManagerXP::AdjustBarNcClientRect(CObject*, RECT& rc)
{
    Deflate(rc, 1, 1);
}

CSize CExtPaintManagerXP::GetPushedContentOffset()
{
    return CSize(0, 0);
}

// ---------------------------------------------------------------------------
// The Office 2003 line (Studio, Office 2007 and 2010 included)

void CExtPaintManagerOffice2003::AdjustBarNcClientRect(CObject*, RECT& rc)
{
    if (!IsOffice2003LookActive(*this))
        Deflate(rc, 1, 1);
}

int CExtPaintManagerOffice2003::GetToolBarRowGap(CObject* pToolBar)
{
    if (IsOffice2003LookActive(*this) && theme_bars::IsFloating(pToolBar) && !theme_bars::IsPanelBar(pToolBar))
        return 0;
    return CExtPaintManagerXP::GetToolBarRowGap(pToolBar);
}

bool CExtPaintManagerOffice2003::QueryToolBarRowBackground(CObject* pToolBar)
{
    return IsOffice2003LookActive(*this) && theme_bars::IsControlBar(pToolBar) && !theme_bars::IsFloating(pToolBar) &&
           theme_bars::GetDockBar(pToolBar) != nullptr &&
           !IsKindOfClassNamed(pToolBar, ext_class_name::kMenuControlBar);
}

// Docked horizontal bars lift their buttons by one pixel into the theme's
// band; the chevron keeps four pixels to the last button.
CSize CExtPaintManagerOffice2003::GetToolBarButtonsOffset(CObject* pToolBar)
{
    if (IsHighContrast() || (theme_bars::GetBarStyle(pToolBar) & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) == 0)
        return CExtPaintManagerXP::GetToolBarButtonsOffset(pToolBar);
    return CSize(0, -1);
}

CSize CExtPaintManagerOffice2003::GetChevronGap(CObject* pToolBar)
{
    if (IsHighContrast())
        return CExtPaintManagerXP::GetChevronGap(pToolBar);
    return CSize(4, 4);
}

bool CExtPaintManagerOffice2003::IsThemedFloatingToolBar(CObject* pBar)
{
    return !IsHighContrast() && IsThemedFloatingToolBarImpl(pBar, true);
}

CSize CExtPaintManagerOffice2003::GetTextShiftForFlag(bool bFlag)
{
    if (IsHighContrast() || !bFlag)
        return CExtPaintManagerXP::GetTextShiftForFlag(bFlag);
    return CSize(0, -1);
}

CSize CExtPaintManagerOffice2003::GetBarButtonShift()
{
    if (IsHighContrast())
        return CExtPaintManagerXP::GetBarButtonShift();
    return CSize(4, 4);
}

// ---------------------------------------------------------------------------
// Office 2007 and 2010

int CExtPaintManagerOffice2007_Impl::GetScaledMetric6()
{
    return IsHighContrast() ? CExtPaintManagerOffice2003::GetScaledMetric6() : UiScale(8);
}

int CExtPaintManagerOffice2007_Impl::GetScaledMetric24()
{
    return IsHighContrast() ? CExtPaintManagerOffice2003::GetScaledMetric24() : UiScale(27);
}

int CExtPaintManagerOffice2007_Impl::GetScaledMetric19()
{
    return IsHighContrast() ? CExtPaintManagerOffice2003::GetScaledMetric19() : UiScale(20);
}

// ---------------------------------------------------------------------------
// Studio 2010: a floating menu or panel bar may look themed too.

bool CExtPaintManagerStudio2010::IsThemedFloatingToolBar(CObject* pBar)
{
    return !IsHighContrast() && IsThemedFloatingToolBarImpl(pBar, false);
}

// ---------------------------------------------------------------------------
// Native visual styles

CSize CExtPaintManagerNativeXP::GetPushedContentOffset()
{
    return g_PaintManager.m_UxTheme.IsAppThemed() ? CSize(0, 0) : CSize(1, 1);
}

void CExtPaintManagerNativeXP::GetSpinNcMargins(RECT& rcMargins, bool bRightAligned, bool bLeftAligned,
                                                bool bBuddyScrollBars)
{
    SpinNcMargins(rcMargins, bRightAligned, bLeftAligned, bBuddyScrollBars,
                  g_PaintManager.m_UxTheme.IsAppThemed() ? 1 : 3);
}

// ---------------------------------------------------------------------------
// Window helpers of the page containers

RECT GetTargetWindowRect(HWND hWnd, DWORD dwFlags)
{
    RECT rc = {0, 0, 0, 0};
    if (hWnd == nullptr || !::IsWindow(hWnd))
        return rc;
    if ((dwFlags & 1) != 0)
    {
        ::GetClientRect(hWnd, &rc);
        return rc;
    }
    ::GetWindowRect(hWnd, &rc);
    ::OffsetRect(&rc, -rc.left, -rc.top);
    return rc;
}

HWND GetValidWindowHandle(HWND hWndStored)
{
    return hWndStored != nullptr && ::IsWindow(hWndStored) ? hWndStored : nullptr;
}
