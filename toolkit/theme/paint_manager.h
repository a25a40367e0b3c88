// CExtPaintManager: the theme every toolkit window paints through, and the
// process-wide holder of the one installed theme.
//
// Thin: the themes paint nothing, measure nothing and keep no colours or fonts
// beyond the system ones; windows draw as the plain platform windows. The
// holder is real as far as the toolkit foundation needs it: it installs
// themes, tells the command manager and the window bridges (CExtPmBridge) of
// a new theme and of system changes, and answers the OS flags, the screen
// resolution and the wheel lines of CExtPmHolder.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/animation.h"
#include "toolkit/base/cmd_icon.h"
#include "toolkit/base/pm_bridge.h"
#include "toolkit/text/text_services.h"

class CExtPaintManager : public CObject
{
    DECLARE_DYNCREATE(CExtPaintManager)
public:
    CExtPaintManager();
    ~CExtPaintManager() override;

    // Option flags of the theme; bit 0: quick access buttons may stand in the
    // frame's caption.
    DWORD m_dwThemeOptions;

    // Colours below 1000 are system colour indexes; the thin themes answer the
    // system colour for those and -1 (no colour) for their own numbers.
    virtual COLORREF GetColor(int nColorIndex, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    // The font windows draw their text with (DEFAULT_GUI_FONT in the thin themes).
    virtual HFONT GetNormalFont();
    // The parameters of a kind of animation of an element (pHelperSrc: its
    // window, or nullptr): no animation, the (0, 0) set, for every request.
    virtual const CExtAnimationParameters* GetAnimationParameters(int nAnimationKind, CObject* pHelperSrc,
                                                                  const CExtAnimationClient* pClient, LPARAM lParam);
    // Rebuilds the icon's disabled image from its normal image: a 32-bit
    // grey copy (no tint) with every alpha scaled down by three quarters.
    // False, and nothing done, for an empty icon or one whose disabled image
    // is its own.
    virtual bool GenerateIconDisabledImage(CExtCmdIcon& icon);

    // The process-wide holder of the installed theme (defined below).
    class CExtPaintManagerAutoPtr;
};

// The theme a window gets when it asks before any theme was installed.
class CExtPaintManagerXP : public CExtPaintManager
{
    DECLARE_DYNCREATE(CExtPaintManagerXP)
public:
    CExtPaintManagerXP();
};

class CExtPaintManagerOffice2007_Impl : public CExtPaintManager
{
    DECLARE_DYNCREATE(CExtPaintManagerOffice2007_Impl)
public:
    CExtPaintManagerOffice2007_Impl();
};

class CExtPaintManagerOffice2007_R2_LunaBlue : public CExtPaintManagerOffice2007_Impl
{
    DECLARE_DYNCREATE(CExtPaintManagerOffice2007_R2_LunaBlue)
public:
    CExtPaintManagerOffice2007_R2_LunaBlue();
};

class CExtPaintManager::CExtPaintManagerAutoPtr : public CExtPmHolder,
                                                  public CExtTextServices,
                                                  public CExtPmAnimationServices,
                                                  public CExtPmIconServices
{
public:
    // Becomes the text-drawing services' provider.
    CExtPaintManagerAutoPtr();
    ~CExtPaintManagerAutoPtr() override;

    // Installs a new theme of that run-time class (a class derived from
    // CExtPaintManager) with SetPaintManager. nullptr: makes sure a theme is
    // installed. False (the old theme stays) for a class that does not make
    // a theme, or while an installation is running.
    bool InstallTheme(CRuntimeClass* pRtcPaintManager);
    // Takes ownership of a theme object (nullptr: a new CExtPaintManagerXP),
    // deletes the previous one, then tells the command manager and after it
    // every bridge in list order. Installing the installed object again does
    // nothing (true). False, and the object is not taken, while another
    // installation is running (from a bridge's notification).
    bool SetPaintManager(CExtPaintManager* pPaintManager);
    // True when a theme is installed, installing CExtPaintManagerXP first
    // when none is.
    bool EnsureInstalled();

    // The installed theme (CExtPaintManagerXP when none was installed).
    CExtPaintManager* CurrentPaintManager();
    CExtPaintManager* GetInstalled() override { return CurrentPaintManager(); }
    CExtPaintManager* GetPM() { return CurrentPaintManager(); }
    CExtPaintManager* operator->() { return CurrentPaintManager(); }

    // Whether a system change that reached pWnd is to be passed on: not
    // while notifications are off; always for the toolkit's status bar and
    // for windows outside a frame or in a mini frame; otherwise only for the
    // frame's designated window (its toolkit status bar, else its first
    // toolkit outer dock bar, else its first MDI tab strip), or for any
    // window of a frame that has none of them.
    bool IsNotificationSource(CWnd* pWnd) override;

    // The installed theme's animation parameters; composition is reported
    // off (no desktop-window-manager access yet).
    const CExtAnimationParameters* PmGetAnimationParameters(int nAnimationKind, CObject* pHelperSrc,
                                                            const CExtAnimationClient* pClient, LPARAM lParam) override;
    bool PmIsCompositionEnabled() override { return false; }

    // What command icons ask of a paint manager (nullptr: the installed one).
    bool PmGenerateIconDisabledImage(CExtPaintManager* pPM, CExtCmdIcon& icon) override;
    COLORREF PmGetColor(CExtPaintManager* pPM, int nColorIndex, CObject* pHelperSrc, LPARAM lParam) override;

    // System changes as toolkit windows receive them: for a notification
    // source, the command manager (and so every command icon) is told, then
    // every bridge in list order (the wheel lines are read again after a
    // setting, display or theme change).
    void OnSysColorChange(CWnd* pWndNotifySrc);
    void OnSettingChange(CWnd* pWndNotifySrc, UINT uFlags, LPCTSTR lpszSection);
    void OnDisplayChange(CWnd* pWndNotifySrc, INT nDepthBPP, int cxScreen, int cyScreen);
    void OnThemeChanged(CWnd* pWndNotifySrc, WPARAM wParam, LPARAM lParam);

    // What text drawing asks of the theme (CExtTextServices). Thin: no
    // visual style is ever open (the opens answer nullptr, the text calls
    // E_NOTIMPL), so themed text falls back to GDI; the normal font is the
    // installed theme's; scaling is by the screen DPI the holder read.
    bool IsThemeOpen() override;
    HTHEME OpenThemeForWindow(HWND hWnd, LPCWSTR pszClassList) override;
    HTHEME OpenThemeForWindowEx(HWND hWnd, LPCWSTR pszClassList, DWORD dwFlags) override;
    HRESULT CloseCachedTheme(bool bKeep = false) override;
    HRESULT DrawThemeText(HDC hDC, int nPartId, int nStateId, const char* pszText, int nLength, DWORD dwTextFlags,
                          DWORD dwTextFlags2, const RECT* pRect) override;
    HRESULT DrawThemeTextEx(HDC hDC, int nPartId, int nStateId, const char* pszText, int nLength, DWORD dwTextFlags,
                            RECT* pRect, const DTTOPTS* pOptions) override;
    HRESULT GetThemeTextExtent(HDC hDC, int nPartId, int nStateId, const char* pszText, int nLength, DWORD dwTextFlags,
                               const RECT* pBoundingRect, RECT* pExtentRect) override;
    HFONT GetNormalFont() override;
    int UiScale(int nValue, int nAxis) override;
    // No theme supplies scroll-bar sizes yet: false.
    bool GetScrollBarMetrics(int& nHorzBarHeight, int& nVertBarWidth, int& nHorzButtonWidth, int& nVertButtonHeight,
                             int& nMinThumbWidth, int& nMinThumbHeight) override;

    // Main switch of the system-change notifications (on).
    bool m_bSysChangeNotifications;
    // Non-zero while SetPaintManager runs; a bridge told of a change then
    // may finish its work later (posting m_nMsgPaintManagerChanged to itself).
    int m_nInstallLock;

    // "CExtPaintManager::CExtPaintManagerAutoPtr::m_nMsgPaintManagerChanged":
    // registered for windows that finish a theme change later; the holder
    // itself never sends it.
    static const UINT m_nMsgPaintManagerChanged;

private:
    CExtPaintManager* m_pPaintManager;
};

typedef CExtPaintManager::CExtPaintManagerAutoPtr CExtPaintManagerAutoPtr;

extern CExtPaintManagerAutoPtr g_PaintManager;

// Installs a theme of that run-time class as the one current theme (the
// holder's InstallTheme).
inline bool InstallTheme(CRuntimeClass* pRtcPaintManager)
{
    return g_PaintManager.InstallTheme(pRtcPaintManager);
}
