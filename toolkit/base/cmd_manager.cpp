#include "toolkit/base/cmd_manager.h"

CExtCmdManager::CExtCmdManagerAutoPtr g_CmdManager;

// ---------------------------------------------------------------------------
// CExtCmdProfile

CExtCmdItem* CExtCmdProfile::CmdGetPtr(UINT nCmdID)
{
    auto it = m_mapCmds.find(nCmdID);
    return it == m_mapCmds.end() ? NULL : &it->second;
}

CExtCmdItem* CExtCmdProfile::CmdAllocPtr(UINT nCmdID)
{
    auto it = m_mapCmds.find(nCmdID);
    if (it == m_mapCmds.end())
        it = m_mapCmds.emplace(nCmdID, CExtCmdItem(nCmdID)).first;
    return &it->second;
}

bool CExtCmdProfile::CmdRemove(UINT nCmdID)
{
    return m_mapCmds.erase(nCmdID) != 0;
}

// ---------------------------------------------------------------------------
// CExtCmdManager

CExtCmdManager::CExtCmdManager() = default;
CExtCmdManager::~CExtCmdManager() = default;

CExtCmdProfile* CExtCmdManager::FindProfile(LPCTSTR sProfileName)
{
    if (sProfileName == NULL || *sProfileName == '\0')
        return NULL;
    auto it = m_mapProfiles.find(sProfileName);
    return it == m_mapProfiles.end() ? NULL : it->second.get();
}

bool CExtCmdManager::SetupCommandProfile(LPCTSTR sProfileName)
{
    if (sProfileName == NULL || *sProfileName == '\0')
        return false;
    if (FindProfile(sProfileName) == NULL)
        m_mapProfiles.emplace(sProfileName, std::make_unique<CExtCmdProfile>(sProfileName));
    return true;
}

CExtCmdProfile* CExtCmdManager::ProfileGetPtr(LPCTSTR sProfileName)
{
    return FindProfile(sProfileName);
}

bool CExtCmdManager::ProfileDestroy(LPCTSTR sProfileName)
{
    if (FindProfile(sProfileName) == NULL)
        return false;
    const std::string name = sProfileName;
    for (auto it = m_mapWindows.begin(); it != m_mapWindows.end();)
        it = it->second == name ? m_mapWindows.erase(it) : std::next(it);
    m_mapProfiles.erase(name);
    return true;
}

bool CExtCmdManager::BindWindowToProfile(LPCTSTR sProfileName, HWND hWnd)
{
    if (FindProfile(sProfileName) == NULL || hWnd == NULL || !::IsWindow(hWnd))
        return false;
    m_mapWindows[hWnd] = sProfileName;
    return true;
}

bool CExtCmdManager::UnbindWindowFromProfile(HWND hWnd, bool bRemoveProfile, CString* psProfileName)
{
    auto it = m_mapWindows.find(hWnd);
    if (it == m_mapWindows.end())
        return false;
    const std::string name = it->second;
    m_mapWindows.erase(it);
    if (psProfileName != NULL)
        *psProfileName = name.c_str();
    if (bRemoveProfile)
        ProfileDestroy(name.c_str());
    return true;
}

LPCTSTR CExtCmdManager::FindProfileForWindow(HWND hWnd)
{
    // Windows that were destroyed without unbinding leave stale handles; a
    // handle is only trusted while it is a window.
    for (HWND h = hWnd; h != NULL; h = ::GetParent(h))
    {
        auto it = m_mapWindows.find(h);
        if (it != m_mapWindows.end() && ::IsWindow(h))
        {
            CExtCmdProfile* pProfile = FindProfile(it->second.c_str());
            if (pProfile != NULL)
                return pProfile->m_sName;
        }
    }
    return NULL;
}

namespace {

// Imports one menu level; sub-menus recursively.
void ImportMenuItems(CExtCmdProfile& profile, HMENU hMenu, bool bReplace, int nDepth)
{
    if (nDepth > 16)
        return;
    const int nCount = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < nCount; ++i)
    {
        char szText[512] = "";
        MENUITEMINFOA mii = {};
        mii.cbSize = sizeof mii;
        mii.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE | MIIM_STRING;
        mii.dwTypeData = szText;
        mii.cch = sizeof szText - 1;
        if (!::GetMenuItemInfoA(hMenu, i, TRUE, &mii))
            continue;
        if (mii.hSubMenu != NULL)
        {
            ImportMenuItems(profile, mii.hSubMenu, bReplace, nDepth + 1);
            continue;
        }
        if ((mii.fType & MFT_SEPARATOR) != 0 || mii.wID == 0)
            continue;
        CExtCmdItem* pItem = profile.CmdGetPtr(mii.wID);
        if (pItem != NULL && !bReplace)
            continue;
        pItem = profile.CmdAllocPtr(mii.wID);
        CString sText = szText;
        const int nTab = sText.Find('\t');
        if (nTab >= 0)
        {
            pItem->m_sAccelText = sText.Mid(nTab + 1);
            sText = sText.Left(nTab);
        }
        else
            pItem->m_sAccelText.Empty();
        pItem->m_sMenuText = sText;
        pItem->m_sToolbarText = sText;
        // The string resource of the command: "status prompt\ntool tip".
        char szPrompt[512] = "";
        if (::LoadStringA(AfxGetResourceHandle(), mii.wID, szPrompt, sizeof szPrompt) > 0)
        {
            CString sPrompt = szPrompt;
            const int nNl = sPrompt.Find('\n');
            pItem->m_sTipStatus = nNl >= 0 ? sPrompt.Left(nNl) : sPrompt;
            pItem->m_sTipTool = nNl >= 0 ? sPrompt.Mid(nNl + 1) : CString();
        }
    }
}

} // namespace

bool CExtCmdManager::ImportMenu(LPCTSTR sProfileName, HMENU hMenu, bool bReplace)
{
    CExtCmdProfile* pProfile = FindProfile(sProfileName);
    if (pProfile == NULL || hMenu == NULL || !::IsMenu(hMenu))
        return false;
    ImportMenuItems(*pProfile, hMenu, bReplace, 0);
    return true;
}

bool CExtCmdManager::ImportMenuResource(LPCTSTR sProfileName, UINT nMenuResourceID, bool bReplace, bool)
{
    if (FindProfile(sProfileName) == NULL)
        return false;
    CMenu menu;
    if (!menu.LoadMenu(nMenuResourceID))
        return false;
    return ImportMenu(sProfileName, menu.m_hMenu, bReplace);
}

CExtCmdItem* CExtCmdManager::CmdGetPtr(LPCTSTR sProfileName, UINT nCmdID)
{
    CExtCmdProfile* pProfile = FindProfile(sProfileName);
    return pProfile == NULL ? NULL : pProfile->CmdGetPtr(nCmdID);
}

// ---------------------------------------------------------------------------
// The process-wide holder: the manager is made on first use, so that other
// static objects may use it during their construction.

CExtCmdManager::CExtCmdManagerAutoPtr::CExtCmdManagerAutoPtr()
{
    // m_pCmdManager is left as it is: zero from static initialisation, or the
    // manager another static object already made through operator->.
}

CExtCmdManager::CExtCmdManagerAutoPtr::~CExtCmdManagerAutoPtr()
{
    delete m_pCmdManager;
    m_pCmdManager = NULL;
}

CExtCmdManager* CExtCmdManager::CExtCmdManagerAutoPtr::operator->()
{
    if (m_pCmdManager == NULL)
        m_pCmdManager = new CExtCmdManager;
    return m_pCmdManager;
}
