// CExtCmdManager: the process-wide command manager. It keeps named command
// profiles (cmd_profile.h) and binds windows to them: a menu, bar or ribbon
// asks which profile serves its window (walking up the parent chain; a bar
// continues with the frame that docks it) and asks that profile for the
// command. The profile "default" always exists; a null or empty profile name
// means it. The manager also carries the system changes (another theme,
// colours, settings, display, visual style) down to every command icon.
//
// g_CmdManager is the one holder of the manager.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/cmd_icon.h"
#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_profile.h"

class CExtCmdManager
{
public:
    CExtCmdManager();
    CExtCmdManager(const CExtCmdManager&) = delete;
    CExtCmdManager& operator=(const CExtCmdManager&) = delete;

    // Deletes every profile.
    virtual ~CExtCmdManager();
    // Reset of the named profile.
    virtual void ResetProfile(LPCTSTR lpszProfileName = nullptr);
    // The system changes, passed to every profile.
    virtual void OnPaintManagerChanged();
    virtual void OnSysColorChange(CExtPaintManager* pPM);
    virtual void OnSettingChange(CExtPaintManager* pPM, UINT uFlags, LPCTSTR lpszSection);
    virtual void OnDisplayChange(CExtPaintManager* pPM, INT nDepthBPP, int cxScreen, int cyScreen);
    virtual void OnThemeChanged(CExtPaintManager* pPM, WPARAM wParam, LPARAM lParam);

    // A command id is a positive number: false for 0 and for ids with the
    // high bit set.
    static bool IsCommandId(UINT nCmdID) { return static_cast<int>(nCmdID) > 0; }

    // The profile of that name, nullptr when none.
    CExtCmdProfile* FindProfile(LPCTSTR lpszProfileName);
    // Creates the named profile when it does not exist; with a window, binds
    // it too and answers that result.
    bool SetupCommandProfile(LPCTSTR lpszProfileName, HWND hWnd = nullptr);
    // Binds a window to an existing profile; false for a null window or no
    // such profile. A window already bound keeps its profile (true).
    bool BindWindowToProfile(LPCTSTR lpszProfileName, HWND hWnd);
    // Removes the window's binding; false for a null or unbound window. With
    // bRemoveProfileIfLast and no other window bound to that profile, the
    // profile is deleted too and *pbProfileRemoved says so ("default" stays).
    bool UnbindWindowFromProfile(HWND hWnd, bool bRemoveProfileIfLast = false, bool* pbProfileRemoved = nullptr);
    // Deletes a profile: with windows still bound only when bUnbindWindows.
    // False for a null or empty name, "default" and unknown names.
    bool RemoveProfile(LPCTSTR lpszProfileName, bool bUnbindWindows = false);
    // The name of the profile bound to the window or to its nearest bound
    // ancestor, or nullptr. A parent that is a control bar (not a dock bar)
    // with a dock site continues with the dock site, so that a floating bar
    // finds the profile of its frame.
    LPCTSTR FindProfileForWindow(HWND hWnd);

    // Forwarders to the named profile: false (nullptr) when it does not exist.
    bool UpdateCommand(LPCTSTR lpszProfileName, const CExtCmdItem* pCmdItem, bool bReplace = false,
                       bool* pbAdded = nullptr);
    bool RemoveCommand(LPCTSTR lpszProfileName, UINT nCmdID, bool* pbRemoved = nullptr);
    bool RemoveCommandsByMask(LPCTSTR lpszProfileName, DWORD dwFlagMask, DWORD dwFlags2Mask = 0, bool bAllFlags = false,
                              bool bAllFlags2 = false);
    CExtCmdItem* AllocCommand(LPCTSTR lpszProfileName, UINT nCmdID = 0);
    CExtCmdItem* FindCommand(LPCTSTR lpszProfileName, UINT nCmdID);
    bool SetCommandIcon(LPCTSTR lpszProfileName, UINT nCmdID, const CExtCmdIcon& icon);
    bool SetCommandIconFromBitmap(LPCTSTR lpszProfileName, UINT nCmdID, const CExtBitmap& bitmap,
                                  COLORREF clrKey = COLORREF(-1), const RECT* pRect = nullptr);
    CExtCmdIcon* GetCommandIcon(LPCTSTR lpszProfileName, UINT nCmdID);
    bool ImportMenuResource(LPCTSTR lpszProfileName, UINT nMenuResourceID, bool bReplace = false,
                            bool bLoadTips = true);
    bool ImportMenu(LPCTSTR lpszProfileName, HMENU hMenu, bool bReplace = false, bool bRecursive = true,
                    bool bLoadTips = true);
    bool ImportToolbarResource(LPCTSTR lpszProfileName, LPCTSTR lpszResourceName, UINT** ppIds = nullptr,
                               int* pnCount = nullptr, bool bReplace = false, bool bLoadTips = true,
                               COLORREF clrKey = COLORREF(-1));
    // The resource name is the id's low 16 bits as an integer resource name.
    bool ImportToolbarResourceById(LPCTSTR lpszProfileName, UINT nResourceID, UINT** ppIds = nullptr,
                                   int* pnCount = nullptr, bool bReplace = false, bool bLoadTips = true,
                                   COLORREF clrKey = COLORREF(-1));
    bool SetBasicCommands(LPCTSTR lpszProfileName, const UINT* pCommands, bool bOn = true);
    bool ResetUsageStatistics(LPCTSTR lpszProfileName);

    // The one process-wide holder of the manager.
    class CExtCmdManagerAutoPtr
    {
    public:
        // Makes the manager (and so the profile "default").
        CExtCmdManagerAutoPtr();
        virtual ~CExtCmdManagerAutoPtr();
        CExtCmdManagerAutoPtr(const CExtCmdManagerAutoPtr&) = delete;
        CExtCmdManagerAutoPtr& operator=(const CExtCmdManagerAutoPtr&) = delete;

        CExtCmdManager* operator->();
        CExtCmdManager* GetCmdManager() { return operator->(); }
        // The manager, or nullptr once the holder has been destroyed at exit:
        // a window that ends after it (a leaked one, one alive when the
        // program returns from main) then has no binding left to remove.
        static CExtCmdManager* Alive();

        // Another theme was installed (the theme's holder calls it before it
        // tells the windows).
        void OnGlobalPaintManagerChanged();
        // System changes as toolkit windows receive them: passed on only for
        // the window the paint-manager holder takes as the notification
        // source, so that a change every window sees is handled once.
        void OnGlobalSysColorChange(CExtPaintManager* pPM, CWnd* pWndNotifySrc);
        void OnGlobalSettingChange(CExtPaintManager* pPM, CWnd* pWndNotifySrc, UINT uFlags, LPCTSTR lpszSection);
        void OnGlobalDisplayChange(CExtPaintManager* pPM, CWnd* pWndNotifySrc, INT nDepthBPP, int cxScreen,
                                   int cyScreen);
        void OnGlobalThemeChanged(CExtPaintManager* pPM, CWnd* pWndNotifySrc, WPARAM wParam, LPARAM lParam);

    private:
        // Made on first use too, so that other static objects may use it
        // while they are constructed.
        CExtCmdManager* m_pCmdManager;
    };

private:
    // Calls fn(profile) for every profile.
    template <class Fn>
    void ForEachProfile(Fn fn)
    {
        for (POSITION pos = m_profiles.GetStartPosition(); pos != nullptr;)
        {
            CString strName;
            void* pProfile = nullptr;
            m_profiles.GetNextAssoc(pos, strName, pProfile);
            fn(static_cast<CExtCmdProfile*>(pProfile));
        }
    }
    bool IsProfileBound(const CExtCmdProfile* pProfile) const;
    void DeleteProfile(CExtCmdProfile* pProfile);

    CMapStringToPtr m_profiles;
    CMap<HWND, HWND, CExtCmdProfile*, CExtCmdProfile*> m_windows;
};

// The one holder, built on first use behind its accessor (the toolkit's
// start-up calls it in its order) and destroyed at exit in the reverse
// order; g_CmdManager names it for every caller.
CExtCmdManager::CExtCmdManagerAutoPtr& ExtCmdManagerHolder();
#define g_CmdManager (ExtCmdManagerHolder())
