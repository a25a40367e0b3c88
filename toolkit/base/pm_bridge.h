// The link of themed windows to the installed paint manager.
//
// CExtPmBridge is the mix-in through which a window hears that another theme
// (paint manager) was installed, or that the system colours, settings,
// display or visual style changed. CExtPmHolder is what the toolkit knows of
// the process-wide holder of the installed paint manager: the platform facts
// it probes once at start-up, the mouse-wheel lines, the list of bridges and
// the installed theme. The theme subsystem's holder
// (CExtPaintManager::CExtPaintManagerAutoPtr) derives from it; code below the
// theme subsystem reaches the one holder of the process through
// CExtPmHolder::GetHolder and knows the paint manager by pointer only.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/pointer_snapshot.h"

class CExtPaintManager; // the theme interface, defined by the theme subsystem

class CExtPmBridge
{
public:
    CExtPmBridge() = default;
    virtual ~CExtPmBridge();
    CExtPmBridge(const CExtPmBridge&) = delete;
    CExtPmBridge& operator=(const CExtPmBridge&) = delete;

    // Joins the holder's list of bridges (at the tail with bAddAtTail, else
    // at the head: notified before the others), or leaves it. Windows join
    // in their constructors and leave in their destructors.
    virtual void JoinPaintManagerList(bool bAddAtTail = true);
    virtual void LeavePaintManagerList();
    // The window the bridge serves (nullptr while it has none).
    virtual HWND GetBridgedHwnd() = 0;
    // The paint manager the window paints with: the installed one.
    virtual CExtPaintManager* GetPaintManager();

    // Another paint manager was installed. When it is the one the window
    // paints with, the window recomputes its frame and repaints itself and
    // all its children.
    virtual void OnPaintManagerChanged(CExtPaintManager* pPM);
    // The system changed; pWndNotifySrc is the window that received the
    // system message and drives the refresh (the holder's
    // IsNotificationSource).
    virtual void OnSysColorChange(CExtPaintManager* pPM, CWnd* pWndNotifySrc);
    virtual void OnSettingChange(CExtPaintManager* pPM, CWnd* pWndNotifySrc, UINT uFlags, LPCTSTR lpszSection);
    virtual void OnDisplayChange(CExtPaintManager* pPM, CWnd* pWndNotifySrc, INT nDepthBPP, int cxScreen, int cyScreen);
    virtual void OnThemeChanged(CExtPaintManager* pPM, CWnd* pWndNotifySrc, WPARAM wParam, LPARAM lParam);
};

class CExtPmHolder
{
public:
    // The holder of the process (the last one constructed), nullptr when
    // there is none. While none exists it is built through the accessor
    // installed below, so bridges reach it whatever built it first; once the
    // process's holder is destroyed at exit the accessor answers nullptr.
    static CExtPmHolder* GetHolder();
    // The function that builds the process's holder on first use (the theme
    // core installs its accessor during static initialisation).
    typedef CExtPmHolder* (*PFNHOLDERACCESSOR)();
    static void SetHolderAccessor(PFNHOLDERACCESSOR pfnAccessor);

    // The installed paint manager; a default theme is installed first when
    // there is none, so nullptr only when no theme can be made.
    virtual CExtPaintManager* GetInstalled() = 0;
    // Whether the window is the one that drives the refresh of its frame on
    // a system change, so that a change that reaches many windows is
    // handled once.
    virtual bool IsNotificationSource(CWnd* pWnd) = 0;

    // What GetWheelScrollLines answers when the wheel scrolls a page at a
    // time (the system's WHEEL_PAGESCROLL setting).
    static constexpr int WHEEL_LINES_PAGE = -1;
    // The mouse-wheel scroll lines: the user's setting as it stands (also 0
    // or 1), or WHEEL_LINES_PAGE; read once and kept (3 on Windows 95 or when
    // the setting cannot be read).
    int GetWheelScrollLines();

    // Bridges are notified in list order; the holder does not own them.
    void AddBridge(CExtPmBridge* pBridge, bool bAddAtTail = true);
    // Removes the first entry of the bridge; nothing when it is absent.
    void RemoveBridge(CExtPmBridge* pBridge);
    void RemoveAllBridges();

    // Sets the version record's major, minor and platform id and the OS
    // flags from them (the start-up probe calls it).
    virtual void ApplyOsVersion(DWORD dwMajor, DWORD dwMinor, DWORD dwPlatformId);
    // Sets the resolution and the scale chosen from the horizontal one
    // (below 110: 1 and 1.0; below 130: 2 and 1.25; below 160: 3 and 1.5;
    // else 4 and 2.0).
    void ApplyScreenDpi(int nDpiX, int nDpiY);

    // What the start-up probe found (size field set; major, minor and
    // platform id filled).
    OSVERSIONINFOA m_osVersionInfo;
    bool m_bOsWin32s : 1;      // platform id 0
    bool m_bOsWin9x : 1;       // platform id 1
    bool m_bOsWin95 : 1;       // 9x, version 4.0
    bool m_bOsWin98 : 1;       // 9x, 4.x with x above 0
    bool m_bOsWin98Plus : 1;   // 9x, major above 4, or 4.x with x above 0
    bool m_bOsNT : 1;          // platform id 2
    bool m_bOsNT4 : 1;         // NT, major 4
    bool m_bOsWin2000 : 1;     // NT 5.0
    bool m_bOsXP : 1;          // NT 5.1
    bool m_bOsNT4Plus : 1;     // NT, major at least 4
    bool m_bOsWin2000Plus : 1; // NT, major at least 5
    bool m_bOsXPPlus : 1;      // NT 5.1 or later (visual styles)
    bool m_bOsVista : 1;       // NT 6.0
    bool m_bOsVistaPlus : 1;   // NT 6.0 or later (composition, extended theme text)
    bool m_bOsWin7 : 1;        // NT 6.1
    bool m_bOsWin7Plus : 1;    // NT 6.1 or later

    // The platform's alpha-blending function (MSIMG32's AlphaBlend), taken
    // only on Windows 2000 and later; nullptr otherwise or when the library
    // or the function is missing. Arguments as AlphaBlend's; a non-zero
    // result is success.
    using PFNALPHABLEND = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);
    PFNALPHABLEND m_pfnMsImgAlphaBlend;

    // Logical pixels per inch of the screen and their integer average (96
    // until measured), the scale level (1..4) and factor.
    int m_nDpiX;
    int m_nDpiY;
    int m_nDpiAvg;
    int m_nScaleLevel;
    double m_dScaleFactor;

    // Cache of GetWheelScrollLines; clearing the flag makes the next call
    // read the setting again (system-change notifications do).
    bool m_bWheelLinesCached;
    int m_nWheelScrollLines;

    // Options of the popups (none set at start).
    enum : BYTE
    {
        // A gallery popup's menu scrolls its gallery by the wheel's lines in
        // pixels too, besides the gallery's own line scrolling.
        POPUP_OPTION_GALLERY_WHEEL_PIXELS = 0x04,
    };
    BYTE m_nPopupOptions = 0;

protected:
    // Probes the OS and the screen and becomes the process's holder.
    CExtPmHolder();
    // Stops being the process's holder (the one before it is again).
    virtual ~CExtPmHolder();
    CExtPmHolder(const CExtPmHolder&) = delete;
    CExtPmHolder& operator=(const CExtPmHolder&) = delete;

    // Calls fn(bridge) for every bridge in list order. A bridge that leaves
    // the list before its turn (also one that is deleted) is skipped; one
    // that joins meanwhile waits for the next notification.
    template <class Fn>
    void ForEachBridge(Fn fn)
    {
        CExtPointerSnapshot<CExtPmBridge> bridges;
        for (POSITION pos = m_listBridges.GetHeadPosition(); pos != nullptr;)
            bridges.Add(m_listBridges.GetNext(pos));
        for (size_t i = 0; i < bridges.GetCount(); ++i)
        {
            CExtPmBridge* pBridge = bridges.GetAt(i);
            if (m_listBridges.Find(pBridge) != nullptr)
                fn(pBridge);
        }
    }

    CTypedPtrList<CPtrList, CExtPmBridge*> m_listBridges;

private:
    CExtPmHolder* m_pHolderBefore;
};
