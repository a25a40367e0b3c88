// CExtCmdManager: the process-wide command manager. It keeps named command
// profiles (a map of command id -> command item with its menu text, tip text
// and accelerator text) and binds windows to them, so that bars and menus of
// a window find the texts of its commands.
//
// Thin: command icons, command state (enabled/checked kept per command), the
// profile's persistence in the registry and the key maps are not present.
// Windows are bound by handle only (no subclassing of the bound window).
#pragma once

#include "framework/framework.h"

#include <map>
#include <memory>
#include <string>

// One command of a profile.
class CExtCmdItem
{
public:
    CExtCmdItem() = default;
    explicit CExtCmdItem(UINT nCmdID) : m_nCmdID(nCmdID) {}

    UINT m_nCmdID = 0;
    CString m_sMenuText;  // the item's text as in the menu, without the accelerator part
    CString m_sToolbarText;
    CString m_sTipTool;   // tool tip text
    CString m_sTipStatus; // status-bar prompt
    CString m_sAccelText; // accelerator text after the tab of the menu text ("Ctrl+N"), may be empty
};

// A named set of commands and the windows bound to it.
class CExtCmdProfile
{
public:
    explicit CExtCmdProfile(LPCTSTR sName) : m_sName(sName) {}

    CString m_sName;

    // The command item of an id, NULL when the profile does not have it.
    CExtCmdItem* CmdGetPtr(UINT nCmdID);
    // Adds the command when missing and answers it.
    CExtCmdItem* CmdAllocPtr(UINT nCmdID);
    bool CmdRemove(UINT nCmdID);
    int CmdGetCount() const { return static_cast<int>(m_mapCmds.size()); }

private:
    std::map<UINT, CExtCmdItem> m_mapCmds;
};

class CExtCmdManager
{
public:
    CExtCmdManager();
    ~CExtCmdManager();
    CExtCmdManager(const CExtCmdManager&) = delete;
    CExtCmdManager& operator=(const CExtCmdManager&) = delete;

    // Creates the named profile (an existing one is kept); false for an empty name.
    bool SetupCommandProfile(LPCTSTR sProfileName);
    // The profile of that name, NULL when there is none.
    CExtCmdProfile* ProfileGetPtr(LPCTSTR sProfileName);
    // Removes a profile and every binding to it; false when there is none.
    bool ProfileDestroy(LPCTSTR sProfileName);

    // Binds a window to an existing profile; false when no profile has the name
    // or the window handle is not a window.
    bool BindWindowToProfile(LPCTSTR sProfileName, HWND hWnd);
    // Removes the window from the window-to-profile map. With bRemoveProfile
    // the profile goes too; psProfileName (when given) receives the name the
    // window was bound to. False when the window was not bound.
    bool UnbindWindowFromProfile(HWND hWnd, bool bRemoveProfile = false, CString* psProfileName = NULL);
    // The profile bound to the window or to its nearest bound ancestor
    // (parent or owner chain); NULL when none.
    LPCTSTR FindProfileForWindow(HWND hWnd);

    // Imports the commands of a menu resource (texts, accelerator texts after
    // a tab, status prompts and tips from the string table "prompt\ntip") into
    // the profile. bReplace: commands already present get the new texts.
    // False when the profile or the menu is missing.
    bool ImportMenuResource(LPCTSTR sProfileName, UINT nMenuResourceID, bool bReplace = false, bool bRecalc = true);
    // The same for a loaded menu.
    bool ImportMenu(LPCTSTR sProfileName, HMENU hMenu, bool bReplace = false);

    // The command item of an id in a profile, NULL when missing.
    CExtCmdItem* CmdGetPtr(LPCTSTR sProfileName, UINT nCmdID);

    // Process-wide holder (one command manager per process).
    class CExtCmdManagerAutoPtr
    {
    public:
        CExtCmdManagerAutoPtr();
        ~CExtCmdManagerAutoPtr();
        CExtCmdManager* operator->();
        CExtCmdManager* GetCmdManager() { return operator->(); }

    private:
        CExtCmdManager* m_pCmdManager;
    };

private:
    CExtCmdProfile* FindProfile(LPCTSTR sProfileName);

    std::map<std::string, std::unique_ptr<CExtCmdProfile>> m_mapProfiles;
    std::map<HWND, std::string> m_mapWindows;
};

extern CExtCmdManager::CExtCmdManagerAutoPtr g_CmdManager;
