// CExtPaintManager: the theme every toolkit window paints through, and the
// process-wide holder of the one installed theme.
//
// Thin: the holder records which theme class is installed and tells the
// windows that asked (registered message) when it changes; the themes
// themselves paint nothing, measure nothing and keep no colours or fonts
// beyond the system ones. Windows draw as the plain platform windows.
#pragma once

#include "framework/framework.h"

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

class CExtPaintManager::CExtPaintManagerAutoPtr
{
public:
    CExtPaintManagerAutoPtr();
    ~CExtPaintManagerAutoPtr();
    CExtPaintManagerAutoPtr(const CExtPaintManagerAutoPtr&) = delete;
    CExtPaintManagerAutoPtr& operator=(const CExtPaintManagerAutoPtr&) = delete;

    // Installs a new theme of that run-time class (a class derived from
    // CExtPaintManager); the previous one is deleted and the top-level
    // windows of this thread get m_nMsgPaintManagerChanged. nullptr: makes sure
    // a theme is installed. False (the old theme stays) for a class that does
    // not make a theme.
    bool InstallTheme(CRuntimeClass* pRtcPaintManager);
    // Takes ownership of a theme object (nullptr: a new CExtPaintManagerXP).
    bool SetPaintManager(CExtPaintManager* pPaintManager);
    // True when a theme is installed, installing CExtPaintManagerXP first
    // when none is.
    bool EnsureInstalled();

    // The installed theme (CExtPaintManagerXP when none was installed).
    CExtPaintManager* CurrentPaintManager();
    CExtPaintManager* GetPM() { return CurrentPaintManager(); }
    CExtPaintManager* operator->() { return CurrentPaintManager(); }

    // Sent to top-level windows when the installed theme changes.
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
