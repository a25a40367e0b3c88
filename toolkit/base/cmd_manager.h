// CExtCmdManager: the process-wide command manager. It keeps named command
// profiles (command id -> command item with its menu text, tool-bar text,
// tool tip, status prompt and accelerator text) and binds windows to them,
// so that bars and menus of a window find the texts of its commands. The
// profile "default" always exists; a null or empty profile name means it.
//
// Thin: command icons, command state flags, usage statistics and their
// archive, tool-bar import, basic commands, and the relays of system changes
// (theme, colours, settings) to command icons are not present.
#pragma once

#include "framework/framework.h"

#include <map>
#include <memory>
#include <string>

class CExtCmdProfile;

// One command of a profile.
class CExtCmdItem
{
public:
    CExtCmdItem() = default;
    explicit CExtCmdItem(UINT nCmdID) : m_nCmdID(nCmdID) {}
    virtual ~CExtCmdItem() = default;

    CExtCmdProfile* m_pProfile = nullptr;
    UINT m_nCmdID = 0;
    CString m_sMenuText;    // the text shown in menus, without the accelerator part
    CString m_sToolbarText; // the text shown on a tool-bar button
    CString m_sTipTool;     // tool tip
    CString m_sTipStatus;   // status-bar prompt
    CString m_sAccelText;   // key text at the right of a menu item, may be empty

    // Empties the tool tip and the status prompt.
    void ResetTips();
    // Reads "status prompt\ntool tip" from the string resource of the command
    // id (tabs become spaces, "\r" dropped, both parts trimmed; without "\n"
    // all of it is the prompt). False for id 0, an id with the high bit set, a
    // missing or empty string (the tips are then empty).
    bool LoadTipsFromResource();
};

// A named set of command items; the profile owns them.
class CExtCmdProfile
{
public:
    explicit CExtCmdProfile(LPCTSTR sName = nullptr);
    virtual ~CExtCmdProfile();
    CExtCmdProfile(const CExtCmdProfile&) = delete;
    CExtCmdProfile& operator=(const CExtCmdProfile&) = delete;

    CString m_sName;

    // The item of an id; nullptr for id 0, an id with the high bit set, or an
    // id the profile does not have.
    virtual CExtCmdItem* FindCommand(UINT nCmdID);
    // The item of an id, added when missing; nullptr for the ids FindCommand refuses.
    virtual CExtCmdItem* AllocCommand(UINT nCmdID);
    virtual bool RemoveCommand(UINT nCmdID, bool* pbRemoved = nullptr);
    bool CommandExists(UINT nCmdID) { return FindCommand(nCmdID) != nullptr; }
    int GetCommandCount() const { return static_cast<int>(m_mapCmds.size()); }
    // Deletes every item.
    virtual void Reset();

    // Imports the command items of a menu: texts without "\r"/"\n", trimmed;
    // the part after the last tab is the accelerator text; with bLoadTips the
    // tips come from the string table. Existing items keep their texts
    // unless bReplace. Separators and ids 0 / with the high bit are skipped.
    virtual bool ImportMenu(HMENU hMenu, bool bReplace = false, bool bRecursive = true, bool bLoadTips = true);
    virtual bool ImportMenuResource(UINT nMenuResourceID, bool bReplace = false, bool bLoadTips = true);

private:
    std::map<UINT, std::unique_ptr<CExtCmdItem>> m_mapCmds;
};

class CExtCmdManager
{
public:
    CExtCmdManager();
    virtual ~CExtCmdManager();
    CExtCmdManager(const CExtCmdManager&) = delete;
    CExtCmdManager& operator=(const CExtCmdManager&) = delete;

    // A command id is a positive number: false for 0 and for ids with the
    // high bit set.
    static bool IsCommandId(UINT nCmdID) { return static_cast<int>(nCmdID) > 0; }

    // Another theme was installed (the holder of the installed theme tells
    // the manager before any window). Thin: no command icons to rebuild.
    virtual void OnPaintManagerChanged();

    // The profile of that name (nullptr name: "default"), nullptr when none.
    CExtCmdProfile* FindProfile(LPCTSTR sProfileName);
    // Creates the named profile when it does not exist ("CmdMgrProfile" for
    // the client); with a window, binds it too and answers that result.
    bool SetupCommandProfile(LPCTSTR sProfileName, HWND hWnd = nullptr);
    // Binds a window to an existing profile; false for a null window or no
    // such profile. A window already bound keeps its profile (true).
    bool BindWindowToProfile(LPCTSTR sProfileName, HWND hWnd);
    // Removes the window's binding; false for a null or unbound window. With
    // bRemoveProfileIfLast and no other window bound to that profile, the
    // profile is deleted too and *pbProfileRemoved says so.
    bool UnbindWindowFromProfile(HWND hWnd, bool bRemoveProfileIfLast = false, bool* pbProfileRemoved = nullptr);
    // Deletes a profile; with windows still bound only when bUnbindWindows.
    // "default" and unknown names give false.
    bool RemoveProfile(LPCTSTR sProfileName, bool bUnbindWindows = false);
    // The name of the profile bound to the window or to its nearest bound
    // ancestor (a docked or floating bar continues with its frame), or nullptr.
    LPCTSTR FindProfileForWindow(HWND hWnd);

    // Forwards to the named profile; false / nullptr when it does not exist.
    CExtCmdItem* FindCommand(LPCTSTR sProfileName, UINT nCmdID);
    CExtCmdItem* AllocCommand(LPCTSTR sProfileName, UINT nCmdID);
    bool RemoveCommand(LPCTSTR sProfileName, UINT nCmdID);
    bool ImportMenuResource(LPCTSTR sProfileName, UINT nMenuResourceID, bool bReplace = false, bool bLoadTips = true);
    bool ImportMenu(LPCTSTR sProfileName, HMENU hMenu, bool bReplace = false, bool bRecursive = true,
                    bool bLoadTips = true);

    // The one process-wide holder; the manager is made on first use.
    class CExtCmdManagerAutoPtr
    {
    public:
        CExtCmdManagerAutoPtr();
        virtual ~CExtCmdManagerAutoPtr();
        CExtCmdManager* operator->();
        CExtCmdManager* GetCmdManager() { return operator->(); }

        // Passes the installation of another theme on to the manager.
        void OnGlobalPaintManagerChanged();

    private:
        CExtCmdManager* m_pCmdManager;
    };

private:
    std::map<std::string, std::unique_ptr<CExtCmdProfile>> m_mapProfiles;
    std::map<HWND, CExtCmdProfile*> m_mapWindows;
};

extern CExtCmdManager::CExtCmdManagerAutoPtr g_CmdManager;
