/*
 * Answers the themes' questions about a bar that they hold only as a CObject pointer. Docking
 * questions go to the bar's own service interface first and to the framework's CControlBar second;
 * other questions know just one of the two sources and fall back to false, 0, -1 or nullptr. Two
 * file-level pointers also carry state from the tool bars to the painters: the text field being
 * edited and the button being painted into a popup.
 */
#include "toolkit/theme/core/bar_services.h"

namespace theme_bars {

namespace {

// A cast from a null pointer gives null, so the queries built on this accept a null bar and return
// their fallback.
const CExtControlBarThemeServices* ServicesOf(const CObject* pObject)
{
    return dynamic_cast<const CExtControlBarThemeServices*>(pObject);
}

const CControlBar* FrameworkBarOf(const CObject* pObject)
{
    return dynamic_cast<const CControlBar*>(pObject);
}

} // namespace

bool IsControlBar(const CObject* pObject)
{
    return FrameworkBarOf(pObject) != nullptr || ServicesOf(pObject) != nullptr;
}

bool IsFloating(const CObject* pBar)
{
    // The bar's own answer is final, even when it is false; the framework fields are not consulted
    // after it.
    if (const CExtControlBarThemeServices* pServices = ServicesOf(pBar))
        return pServices->IsFloating();
    const CControlBar* pFrameworkBar = FrameworkBarOf(pBar);
    return pFrameworkBar != nullptr && pFrameworkBar->IsFloating() != FALSE;
}

bool IsDockedVertically(const CObject* pBar)
{
    if (const CExtControlBarThemeServices* pServices = ServicesOf(pBar))
        return pServices->IsDockedVertically();
    const CControlBar* pFrameworkBar = FrameworkBarOf(pBar);
    // Only the style bits are tested, not the dock site. A plain bar with CBRS_ALIGN_TOP gives
    // false here and true in IsDockedHorizontally; while it floats, both give false.
    return pFrameworkBar != nullptr && pFrameworkBar->IsFloating() == FALSE &&
           (pFrameworkBar->m_dwStyle & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0;
}

bool IsDockedHorizontally(const CObject* pBar)
{
    if (const CExtControlBarThemeServices* pServices = ServicesOf(pBar))
        return pServices->IsDockedHorizontally();
    const CControlBar* pFrameworkBar = FrameworkBarOf(pBar);
    return pFrameworkBar != nullptr && pFrameworkBar->IsFloating() == FALSE &&
           (pFrameworkBar->m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
}

bool IsFixedSizeBar(const CObject* pBar)
{
    const CExtControlBarThemeServices* pServices = ServicesOf(pBar);
    // A plain framework bar has no service interface and so counts as resizable.
    return pServices != nullptr && pServices->IsFixedSizeBar();
}

bool IsPanelBar(const CObject* pBar)
{
    const CExtControlBarThemeServices* pServices = ServicesOf(pBar);
    return pServices != nullptr && pServices->IsPanelBar();
}

DWORD GetBarStyleSecond(const CObject* pBar)
{
    const CExtControlBarThemeServices* pServices = ServicesOf(pBar);
    return pServices != nullptr ? pServices->GetBarStyleSecond() : 0;
}

DWORD GetToolBarOptionBits(const CObject* pBar)
{
    const CExtControlBarThemeServices* pServices = ServicesOf(pBar);
    return pServices != nullptr ? pServices->GetToolBarOptionBits() : 0;
}

bool IsBarWithGripper(const CObject* pBar)
{
    const CExtControlBarThemeServices* pServices = ServicesOf(pBar);
    return pServices != nullptr && pServices->IsBarWithGripper();
}

DWORD GetDockingStateBits(const CObject* pBar)
{
    const CExtControlBarThemeServices* pServices = ServicesOf(pBar);
    return pServices != nullptr ? pServices->GetDockingStateBits() : 0;
}

bool IsDockRowShared(const CObject* pBar)
{
    const CExtControlBarThemeServices* pServices = ServicesOf(pBar);
    return pServices != nullptr && pServices->IsDockRowShared();
}

int GetTrackedButtonIndex(const CObject* pBar)
{
    const CExtControlBarThemeServices* pServices = ServicesOf(pBar);
    // The fallback is -1 because 0 is a valid button index.
    return pServices != nullptr ? pServices->GetTrackedButtonIndex() : -1;
}

int IndexOfButton(const CObject* pBar, const CObject* pButton)
{
    const CExtControlBarThemeServices* pServices = ServicesOf(pBar);
    return pServices != nullptr && pButton != nullptr ? pServices->IndexOfButton(pButton) : -1;
}

namespace {

// A bare pointer with no ownership: it has to be set back to nullptr before the button is
// destroyed, or readers would get a dangling pointer.
CObject* g_pTextFieldEditedInPlace = nullptr;

} // namespace

CObject* GetTextFieldEditedInPlace()
{
    return g_pTextFieldEditedInPlace;
}

void SetTextFieldEditedInPlace(CObject* pButton)
{
    g_pTextFieldEditedInPlace = pButton;
}

CObject* FindFloatingBarOfFrame(CObject* pMiniFrame)
{
    CExtMiniDockFrameThemeServices* pServices = dynamic_cast<CExtMiniDockFrameThemeServices*>(pMiniFrame);
    return pServices != nullptr ? pServices->FindFloatingBar() : nullptr;
}

CFrameWnd* GetDockSite(const CObject* pBar)
{
    const CControlBar* pFrameworkBar = FrameworkBarOf(pBar);
    // Read from the framework class alone, so an object that has just the service interface gets
    // nullptr here although IsControlBar accepts it.
    return pFrameworkBar != nullptr ? pFrameworkBar->m_pDockSite : nullptr;
}

CWnd* GetDockBar(const CObject* pBar)
{
    const CControlBar* pFrameworkBar = FrameworkBarOf(pBar);
    return pFrameworkBar != nullptr ? pFrameworkBar->m_pDockBar : nullptr;
}

DWORD GetBarStyle(const CObject* pBar)
{
    const CControlBar* pFrameworkBar = FrameworkBarOf(pBar);
    return pFrameworkBar != nullptr ? pFrameworkBar->m_dwStyle : 0;
}

namespace {

CObject* g_pButtonPaintedIntoPopup = nullptr;

} // namespace

CObject* GetButtonPaintedIntoPopup()
{
    return g_pButtonPaintedIntoPopup;
}

void SetButtonPaintedIntoPopup(CObject* pButton)
{
    // Replaces the previous button without saving it, so nested painting would have to read the
    // old value first and put it back.
    g_pButtonPaintedIntoPopup = pButton;
}

} // namespace theme_bars
