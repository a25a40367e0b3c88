// CExtPaintManager::CExtPaintManagerAutoPtr (g_PaintManager): the one holder
// of the installed theme in the process. It owns the theme and installs new
// ones by run-time class, tells the command manager and every window bridge
// (CExtPmBridge) of a new theme and of system changes, classifies the
// operating system and the screen (the foundation's CExtPmHolder part),
// resolves optional system entry points, holds the visual-styles and
// composition access objects, and keeps other holders of the process in step
// (CExtPmSynchronizeSink). It offers the lower subsystems the services they
// declared: text drawing's CExtTextServices, the dialog bases'
// CExtPmDialogServices, animation's CExtPmAnimationServices and command
// icons' CExtPmIconServices.
//
// Everything runs on the user-interface thread; nothing is locked.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/animation.h"
#include "toolkit/base/cmd_icon.h"
#include "toolkit/base/pm_bridge.h"
#include "toolkit/base/pm_dialog_services.h"
#include "toolkit/base/pm_synchronize_sink.h"
#include "toolkit/text/text_services.h"
#include "toolkit/theme/core/dwm.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/ux_theme.h"

class CExtPaintManager::CExtPaintManagerAutoPtr : public CExtPmSynchronizeSink,
                                                  public CExtPmHolder,
                                                  public CExtTextServices,
                                                  public CExtPmDialogServices,
                                                  public CExtPmAnimationServices,
                                                  public CExtPmIconServices
{
public:
    // No theme yet; probes the OS, the screen, the optional entry points and
    // the visual style; becomes the text services' provider.
    CExtPaintManagerAutoPtr();
    // Deletes the installed theme and frees the libraries it loaded.
    ~CExtPaintManagerAutoPtr() override;

    // ---- the installed theme ---------------------------------------------

    // The installed theme, installing the default one first when there is
    // none; never nullptr.
    CExtPaintManager* CurrentPaintManager();
    CExtPaintManager* GetInstalled() override { return CurrentPaintManager(); }
    CExtPaintManager* GetPM() { return CurrentPaintManager(); }
    CExtPaintManager* operator->() { return CurrentPaintManager(); }
    // True when a theme is installed, installing the default one
    // (CExtPaintManagerXP) when none is.
    bool EnsureInstalled();
    // Installs a new theme of that run-time class (nullptr: EnsureInstalled).
    // False, and the installed theme stays, for a class that makes no theme
    // (not creatable, or not derived from CExtPaintManager) or while an
    // installation runs.
    bool InstallTheme(CRuntimeClass* pRtcPaintManager);
    // Takes ownership of a theme object (nullptr: a new default theme) and
    // installs it: the theme builds its fonts, colours and brushes, the
    // command manager is told, then every bridge in list order, then the
    // synchronised holders. The previous theme is deleted once the new one is
    // in place. Installing the installed object again does nothing (true).
    // While an installation runs (from a notification) the call is refused:
    // false, and the object, now the holder's, is deleted. When no default
    // theme can be made the installed one stays (false); a holder that has
    // none falls back to a base theme of its own.
    bool SetPaintManager(CExtPaintManager* pPaintManager);

    // ---- system changes --------------------------------------------------

    // Whether a system change that reached pWnd is to be passed on: not while
    // notifications are off; always for the toolkit's status bar and for
    // windows outside a frame or in a mini frame; otherwise only for the
    // frame's designated window (its toolkit status bar, else its first
    // toolkit outer dock bar, else its first MDI tab strip), or for any
    // window of a frame that has none of them.
    bool IsNotificationSource(CWnd* pWnd) override;
    // For a notification source with a theme installed: the theme rebuilds
    // its fonts, colours and brushes, the command manager is told, then every
    // bridge in list order. All but the colour change read the wheel lines
    // again; the setting and display changes look again whether layered
    // windows can be used.
    void OnSysColorChange(CWnd* pWndNotifySrc);
    void OnSettingChange(CWnd* pWndNotifySrc, UINT uFlags, LPCTSTR lpszSection);
    void OnDisplayChange(CWnd* pWndNotifySrc, INT nDepthBPP, int cxScreen, int cyScreen);
    void OnThemeChanged(CWnd* pWndNotifySrc, WPARAM wParam, LPARAM lParam);

    // Re-reads which visual style is on (m_nVisualStyle) and the task band's
    // colours.
    void DetectXpVisualStyle();
    // The foundation's classification, then the OS text and the switches that
    // follow from it.
    void ApplyOsVersion(DWORD dwMajor, DWORD dwMinor, DWORD dwPlatformId) override;

    // ---- synchronisation and the theme archive --------------------------

    // The installed theme's run-time class and its synchronisation data;
    // nullptr without a theme or on any failure.
    IStream* CreateSynchronizationStream(HGLOBAL hGlobal = nullptr) override;
    // Installs a theme of the stream's class (a CExtPaintManager kind only)
    // with its synchronisation data; failures keep the installed theme.
    // Ignored while a stream is being applied.
    void ApplySynchronizationStream(IStream* pStream) override;
    // Stores or loads the installed theme: five reserved 32-bit words (zero),
    // the theme's class record, then the theme's own state. A loaded theme
    // is installed. Failures answer false, or throw with
    // bEnableThrowExceptions.
    virtual bool SerializeTheme(CArchive& ar, bool bEnableThrowExceptions = false);

    // ---- services to the lower subsystems --------------------------------

    // Text drawing: the visual-styles calls go to m_UxTheme; the normal font
    // is the installed theme's (DEFAULT_GUI_FONT while it has none); scaling
    // is the installed theme's.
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
    // The installed theme's GetColor.
    COLORREF GetPaintManagerColor(int nColorIndex) override;
    // Scroll bars of rich content: the record handed to the installed
    // theme's PaintScrollBar (no scroll-bar window behind it).
    void PaintScrollBar(HDC hDC, const PAINTSCROLLBARDATA& data) override;

    // Dialog bases: the normal font and the installed theme's template hook.
    HFONT PmGetNormalFont() override;
    HGLOBAL PmAdjustDialogTemplate(LPCDLGTEMPLATE lpDialogTemplate, CObject* pHelperSrc, bool bWizard,
                                   LPARAM lParam) override;

    // Animation: the installed theme's parameters; composition from m_DWM.
    const CExtAnimationParameters* PmGetAnimationParameters(int nAnimationKind, CObject* pHelperSrc,
                                                            const CExtAnimationClient* pClient, LPARAM lParam) override;
    bool PmIsCompositionEnabled() override;

    // Command icons (pPM nullptr: the installed theme).
    bool PmGenerateIconDisabledImage(CExtPaintManager* pPM, CExtCmdIcon& icon) override;
    COLORREF PmGetColor(CExtPaintManager* pPM, int nColorIndex, CObject* pHelperSrc, LPARAM lParam) override;

    // ---- data ------------------------------------------------------------

    // Text description of the OS ("Unknown" until classified).
    CString m_strOsVersion;
    // UI scaling along the axes 0, 1, 2 (all on).
    bool m_bUiScaleX : 1;
    bool m_bUiScaleY : 1;
    bool m_bUiScaleAvg : 1;
    // Windows may replace their non-client scroll bars by skinned ones (off
    // before Windows 2000).
    bool m_bNcScrollBars : 1;
    // Non-zero while SetPaintManager runs; a bridge told of a change then may
    // finish its work later, posting m_nMsgPaintManagerChanged to itself.
    int m_nInstallLock;
    // Off by default: a skinned frame told of a new theme makes its skin
    // again when m_nMsgPaintManagerChanged, posted to it, arrives, not at once
    // inside SetPaintManager.
    bool m_bDeferNcSkinReapply;
    // "CExtPaintManager::CExtPaintManagerAutoPtr::m_nMsgPaintManagerChanged":
    // registered for windows that finish a theme change later; the holder
    // never sends it.
    UINT m_nMsgPaintManagerChanged;
    // The seven colours of the task band of the visual style (edge light,
    // edge highlight, edge shadow, edge dark shadow, edge fill, fill-colour
    // hint, accent-colour hint), valid only when all seven were read.
    bool m_bTaskBandColorsValid;
    COLORREF m_clrTaskBand[7];
    CExtUxTheme m_UxTheme;
    CExtDWM m_DWM;
    // 0 none or not themed, 1 Luna blue, 2 Luna olive, 3 Luna silver, 4
    // Royale.
    int m_nVisualStyle;
    // Main switch of the system-change notifications (on).
    bool m_bSysChangeNotifications;

    // Optional entry points, nullptr where missing (MSIMG32's AlphaBlend is
    // the foundation's m_pfnMsImgAlphaBlend).
    HMODULE m_hDllMsImg;
    BOOL(WINAPI* m_pfnMsImgGradientFill)(HDC, PTRIVERTEX, ULONG, PVOID, ULONG, ULONG);
    FARPROC m_pfnMsImgAlphaDIBBlend;
    BOOL(WINAPI* m_pfnMsImgTransparentBlt)(HDC, int, int, int, int, HDC, int, int, int, int, UINT);
    FARPROC m_pfnMsImgTransparentDIBits;
    HMODULE m_hDllUser32;
    BOOL(WINAPI* m_pfnAnimateWindow)(HWND, DWORD, DWORD);
    BOOL(WINAPI* m_pfnSetLayeredWindowAttributes)(HWND, COLORREF, BYTE, DWORD);
    BOOL(WINAPI* m_pfnUpdateLayeredWindow)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BLENDFUNCTION*, DWORD);
    BOOL(WINAPI* m_pfnPrintWindow)(HWND, HDC, UINT);
    HMODULE m_hDllShlwapi;
    HRESULT(WINAPI* m_pfnSHAutoComplete)(HWND, DWORD);
    // Layered windows may be used: Windows 2000 or later, 15 bits per pixel
    // or more and UpdateLayeredWindow present.
    bool m_bLayeredWindows;

private:
    // Makes the default theme, else the base theme; nullptr when neither can
    // be made.
    static CExtPaintManager* CreateDefaultTheme();
    // Deletes a theme unless it is the holder's own fallback.
    void ReleaseTheme(CExtPaintManager* pPaintManager);
    void UpdateLayeredWindowsFlag();

    CExtPaintManager* m_pPaintManager;
    // The base theme used when no theme could be created (not deleted).
    CExtPaintManager* m_pFallbackTheme;
};

typedef CExtPaintManager::CExtPaintManagerAutoPtr CExtPaintManagerAutoPtr;

// The one holder, built on first use behind its accessor (the toolkit's
// start-up calls it in its order) and destroyed at exit in the reverse
// order; g_PaintManager names it for every caller.
CExtPaintManagerAutoPtr& ExtPaintManagerHolder();
#define g_PaintManager (ExtPaintManagerHolder())

// Installs a theme of that run-time class as the one current theme (the
// holder's InstallTheme).
inline bool InstallTheme(CRuntimeClass* pRtcPaintManager)
{
    return g_PaintManager.InstallTheme(pRtcPaintManager);
}
