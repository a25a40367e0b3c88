// What the themes' metrics, bar hooks and docker backgrounds ask of the
// control bars, tool bars and bar caption buttons, which live in later
// subsystems. Each interface is implemented by the class named in its
// comment; a theme reaches it from the object it is given (dynamic_cast from
// CObject*). The framework's own bar fields (the dock site, the dock bar and
// the CBRS_* style word of CControlBar) are read directly.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/services.h"

// Implemented by CExtControlBar, and so by every tool bar, menu bar and
// panel bar.
class CExtControlBarThemeServices
{
public:
    virtual ~CExtControlBarThemeServices() = default;

    // Not docked at a frame edge, with a parent frame.
    virtual bool IsFloating() const = 0;
    // Docked at the left or right (top or bottom) frame edge; without a dock
    // site, aligned so by the bar style.
    virtual bool IsDockedVertically() const = 0;
    virtual bool IsDockedHorizontally() const = 0;
    // True for tool bars, false for resizable bars.
    virtual bool IsFixedSizeBar() const = 0;
    // The panel flag (set by CExtPanelControlBar).
    virtual bool IsPanelBar() const = 0;
    // The bar's second style word.
    virtual DWORD GetBarStyleSecond() const = 0;
    // The tool-bar option bits (0 for bars that are no tool bars): 0x2, 0x4
    // and 0x8 (the bar takes its parent's background) are read by the
    // themes.
    virtual DWORD GetToolBarOptionBits() const = 0;
    // The bar shows a gripper (tool bars); false when not answered.
    virtual bool IsBarWithGripper() const { return false; }
    // The bar's docking-state bits (bit 0x04 is read by the themes); 0 when
    // not answered.
    virtual DWORD GetDockingStateBits() const { return 0; }
    // The bar shares the row of its dock bar with other bars (the native
    // theme then paints one rebar background across the row); false when
    // not answered.
    virtual bool IsDockRowShared() const { return false; }
    // Tool bars: the index of the button whose menu the bar tracks, and the
    // index of a button in the bar's button array; -1 for none (and when not
    // answered).
    virtual int GetTrackedButtonIndex() const { return -1; }
    virtual int IndexOfButton(const CObject* pButton) const { return -1; }
};

// Implemented by CExtMiniDockFrameWnd, the floating mini frame.
class CExtMiniDockFrameThemeServices
{
public:
    virtual ~CExtMiniDockFrameThemeServices() = default;

    // The control bar the frame holds, or nullptr.
    virtual CObject* FindFloatingBar() = 0;
};

// Implemented by CExtBarNcAreaButton, a caption button of a control bar.
class CExtBarNcAreaButtonThemeServices
{
public:
    virtual ~CExtBarNcAreaButtonThemeServices() = default;

    // The button's rectangle in its bar's window coordinates.
    virtual void GetButtonRect(RECT& rc) const = 0;
    // The bar the button belongs to, or nullptr.
    virtual CObject* GetBarOrNull() = 0;
};

// Implemented by the tool bars' row-background collector (ToolBarRowBackground):
// the visible tool bars of the dock row or floating frame a window belongs
// to, painted so that the theme's band runs on across them. The tool-bar
// subsystem installs its implementation in CExtServices; until
// then no window belongs to a row.
class CExtToolBarRowThemeServices
{
public:
    static constexpr const char* kServiceName = "CExtToolBarRowThemeServices";
    virtual ~CExtToolBarRowThemeServices() = default;

    // When the window belongs to such a row: maps the row's rectangles to
    // the window's client (bClientArea) or window coordinates, lets the row
    // paint its bars into the DC and answers true; false otherwise.
    virtual bool PaintRowOfWindow(HWND hWnd, bool bClientArea, CDC* pDC) { return false; }
};

// The themes' view of a bar given as a CObject: through
// CExtControlBarThemeServices when the object implements it, else from the
// framework's CControlBar (a plain bar: resizable, no panel flag, no option
// bits); nothing for an object that is no bar.
namespace theme_bars {

bool IsControlBar(const CObject* pObject);
bool IsFloating(const CObject* pBar);
bool IsDockedVertically(const CObject* pBar);
bool IsDockedHorizontally(const CObject* pBar);
bool IsFixedSizeBar(const CObject* pBar);
bool IsPanelBar(const CObject* pBar);
DWORD GetBarStyleSecond(const CObject* pBar);
DWORD GetToolBarOptionBits(const CObject* pBar);
bool IsBarWithGripper(const CObject* pBar);
DWORD GetDockingStateBits(const CObject* pBar);
bool IsDockRowShared(const CObject* pBar);
int GetTrackedButtonIndex(const CObject* pBar);
int IndexOfButton(const CObject* pBar, const CObject* pButton);
// The text-field bar button whose field is being edited in place (nullptr
// when none): the tool bars set it while a field's editor is open, the
// text-field painters read it.
CObject* GetTextFieldEditedInPlace();
void SetTextFieldEditedInPlace(CObject* pButton);
// The bar a floating mini frame holds (nullptr for another object or an
// empty frame).
CObject* FindFloatingBarOfFrame(CObject* pMiniFrame);
// The framework fields: dock site, dock bar (nullptr when the bar sits in
// none) and the CBRS_* style word (0 for an object that is no bar).
CFrameWnd* GetDockSite(const CObject* pBar);
CWnd* GetDockBar(const CObject* pBar);
DWORD GetBarStyle(const CObject* pBar);

// The tool-bar button being painted into a popup menu at this moment: the
// tool bars set it around such painting and clear it after; nullptr while
// no button is (and until the tool bars exist).
CObject* GetButtonPaintedIntoPopup();
void SetButtonPaintedIntoPopup(CObject* pButton);

} // namespace theme_bars
