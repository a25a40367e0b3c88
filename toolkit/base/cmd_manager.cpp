#include "toolkit/base/cmd_manager.h"

CExtCmdManager::CExtCmdManagerAutoPtr g_CmdManager;

namespace {

const char kDefaultProfile[] = "default";

bool IsCommandId(UINT nCmdID)
{
    return nCmdID != 0 && (nCmdID & 0x80000000u) == 0;
}

LPCTSTR ProfileName(LPCTSTR sName)
{
    return sName == nullptr || *sName == '\0' ? kDefaultProfile : sName;
}

} // namespace

// ---------------------------------------------------------------------------
// CExtCmdItem

void CExtCmdItem::ResetTips()
{
    m_sTipTool.Empty();
    m_sTipStatus.Empty();
}

bool CExtCmdItem::LoadTipsFromResource()
{
    ResetTips();
    if (!IsCommandId(m_nCmdID))
        return false;
    CString sText;
    if (!sText.LoadString(m_nCmdID))
        return false;
    sText.Replace('\t', ' ');
    sText.Remove('\r');
    sText.Trim();
    if (sText.IsEmpty())
        return false;
    const int nNl = sText.ReverseFind('\n');
    if (nNl >= 0)
    {
        m_sTipTool = sText.Mid(nNl + 1);
        m_sTipTool.Trim();
        m_sTipStatus = sText.Left(nNl);
        m_sTipStatus.Trim();
    }
    else
        m_sTipStatus = sText;
    return true;
}

// ---------------------------------------------------------------------------
// CExtCmdProfile

CExtCmdProfile::CExtCmdProfile(LPCTSTR sName) : m_sName(sName != nullptr ? sName : "") {}

CExtCmdProfile::~CExtCmdProfile() {}

CExtCmdItem* CExtCmdProfile::FindCommand(UINT nCmdID)
{
    if (!IsCommandId(nCmdID))
        return nullptr;
    auto it = m_mapCmds.find(nCmdID);
    return it == m_mapCmds.end() ? nullptr : it->second.get();
}

CExtCmdItem* CExtCmdProfile::AllocCommand(UINT nCmdID)
{
    if (!IsCommandId(nCmdID))
        return nullptr;
    std::unique_ptr<CExtCmdItem>& p = m_mapCmds[nCmdID];
    if (!p)
    {
        p.reset(new CExtCmdItem(nCmdID));
        p->m_pProfile = this;
    }
    return p.get();
}

bool CExtCmdProfile::RemoveCommand(UINT nCmdID, bool* pbRemoved)
{
    const bool bRemoved = IsCommandId(nCmdID) && m_mapCmds.erase(nCmdID) != 0;
    if (pbRemoved != nullptr)
        *pbRemoved = bRemoved;
    return IsCommandId(nCmdID);
}

void CExtCmdProfile::Reset()
{
    m_mapCmds.clear();
}

bool CExtCmdProfile::ImportMenu(HMENU hMenu, bool bReplace, bool bRecursive, bool bLoadTips)
{
    if (hMenu == nullptr || !::IsMenu(hMenu))
        return false;
    const int nCount = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < nCount; ++i)
    {
        char szText[1025] = "";
        MENUITEMINFOA mii = {};
        mii.cbSize = sizeof mii;
        mii.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE | MIIM_STRING;
        mii.dwTypeData = szText;
        mii.cch = sizeof szText - 1;
        if (!::GetMenuItemInfoA(hMenu, i, TRUE, &mii))
            continue;
        if ((mii.fType & MFT_SEPARATOR) != 0)
            continue;
        if (mii.hSubMenu != nullptr)
        {
            // A menu nested in itself is not a menu the platform can make;
            // depth is bounded by the platform.
            if (bRecursive)
                ImportMenu(mii.hSubMenu, bReplace, true, true);
            continue;
        }
        if (!IsCommandId(mii.wID))
            continue;
        CString sText = szText;
        sText.Remove('\r');
        sText.Remove('\n');
        sText.Trim();
        CString sAccel;
        const int nTab = sText.ReverseFind('\t');
        if (nTab >= 0)
        {
            sAccel = sText.Mid(nTab + 1);
            sAccel.Trim();
            sText = sText.Left(nTab);
            sText.Trim();
        }
        CExtCmdItem* pItem = FindCommand(mii.wID);
        if (pItem != nullptr && !bReplace)
            continue;
        pItem = AllocCommand(mii.wID);
        if (pItem == nullptr)
            continue;
        pItem->m_sMenuText = sText;
        pItem->m_sAccelText = sAccel;
        if (bLoadTips)
            pItem->LoadTipsFromResource();
    }
    return true;
}

bool CExtCmdProfile::ImportMenuResource(UINT nMenuResourceID, bool bReplace, bool bLoadTips)
{
    CMenu menu;
    if (!menu.LoadMenu(nMenuResourceID))
        return false;
    return ImportMenu(menu.m_hMenu, bReplace, true, bLoadTips);
}

// ---------------------------------------------------------------------------
// CExtCmdManager

CExtCmdManager::CExtCmdManager()
{
    m_mapProfiles.emplace(kDefaultProfile, std::make_unique<CExtCmdProfile>(kDefaultProfile));
}

CExtCmdManager::~CExtCmdManager()
{
    m_mapWindows.clear();
    m_mapProfiles.clear();
}

void CExtCmdManager::OnPaintManagerChanged() {}

CExtCmdProfile* CExtCmdManager::FindProfile(LPCTSTR sProfileName)
{
    auto it = m_mapProfiles.find(ProfileName(sProfileName));
    return it == m_mapProfiles.end() ? nullptr : it->second.get();
}

bool CExtCmdManager::SetupCommandProfile(LPCTSTR sProfileName, HWND hWnd)
{
    const char* sName = ProfileName(sProfileName);
    if (FindProfile(sName) == nullptr)
        m_mapProfiles.emplace(sName, std::make_unique<CExtCmdProfile>(sName));
    return hWnd == nullptr ? true : BindWindowToProfile(sName, hWnd);
}

bool CExtCmdManager::BindWindowToProfile(LPCTSTR sProfileName, HWND hWnd)
{
    CExtCmdProfile* pProfile = FindProfile(sProfileName);
    if (hWnd == nullptr || pProfile == nullptr)
        return false;
    m_mapWindows.emplace(hWnd, pProfile); // a bound window keeps its profile
    return true;
}

bool CExtCmdManager::UnbindWindowFromProfile(HWND hWnd, bool bRemoveProfileIfLast, bool* pbProfileRemoved)
{
    if (pbProfileRemoved != nullptr)
        *pbProfileRemoved = false;
    auto it = hWnd == nullptr ? m_mapWindows.end() : m_mapWindows.find(hWnd);
    if (it == m_mapWindows.end())
        return false;
    CExtCmdProfile* pProfile = it->second;
    m_mapWindows.erase(it);
    if (!bRemoveProfileIfLast || pProfile->m_sName == kDefaultProfile)
        return true;
    for (const auto& binding : m_mapWindows)
    {
        if (binding.second == pProfile)
            return true;
    }
    m_mapProfiles.erase(std::string(static_cast<LPCTSTR>(pProfile->m_sName)));
    if (pbProfileRemoved != nullptr)
        *pbProfileRemoved = true;
    return true;
}

bool CExtCmdManager::RemoveProfile(LPCTSTR sProfileName, bool bUnbindWindows)
{
    if (sProfileName == nullptr || *sProfileName == '\0' || std::string(sProfileName) == kDefaultProfile)
        return false;
    CExtCmdProfile* pProfile = FindProfile(sProfileName);
    if (pProfile == nullptr)
        return false;
    bool bBound = false;
    for (const auto& binding : m_mapWindows)
        bBound = bBound || binding.second == pProfile;
    if (bBound && !bUnbindWindows)
        return false;
    for (auto it = m_mapWindows.begin(); it != m_mapWindows.end();)
        it = it->second == pProfile ? m_mapWindows.erase(it) : std::next(it);
    m_mapProfiles.erase(sProfileName);
    return true;
}

LPCTSTR CExtCmdManager::FindProfileForWindow(HWND hWnd)
{
    for (HWND h = hWnd; h != nullptr;)
    {
        auto it = m_mapWindows.find(h);
        if (it != m_mapWindows.end())
            return it->second->m_sName;
        HWND hParent = ::GetParent(h);
        // A control bar (not a dock bar) continues with its dock site, so a
        // floating bar finds the profile of its frame.
        CControlBar* pBar =
            hParent != nullptr ? dynamic_cast<CControlBar*>(CWnd::FromHandlePermanent(hParent)) : nullptr;
        if (pBar != nullptr && !pBar->IsDockBar() && pBar->m_pDockSite != nullptr &&
            pBar->m_pDockSite->m_hWnd != nullptr)
        {
            auto itBar = m_mapWindows.find(hParent);
            if (itBar != m_mapWindows.end())
                return itBar->second->m_sName;
            hParent = pBar->m_pDockSite->m_hWnd;
        }
        h = hParent;
    }
    return nullptr;
}

CExtCmdItem* CExtCmdManager::FindCommand(LPCTSTR sProfileName, UINT nCmdID)
{
    CExtCmdProfile* pProfile = FindProfile(sProfileName);
    return pProfile == nullptr ? nullptr : pProfile->FindCommand(nCmdID);
}

CExtCmdItem* CExtCmdManager::AllocCommand(LPCTSTR sProfileName, UINT nCmdID)
{
    CExtCmdProfile* pProfile = FindProfile(sProfileName);
    return pProfile == nullptr ? nullptr : pProfile->AllocCommand(nCmdID);
}

bool CExtCmdManager::RemoveCommand(LPCTSTR sProfileName, UINT nCmdID)
{
    CExtCmdProfile* pProfile = FindProfile(sProfileName);
    return pProfile != nullptr && pProfile->RemoveCommand(nCmdID);
}

bool CExtCmdManager::ImportMenuResource(LPCTSTR sProfileName, UINT nMenuResourceID, bool bReplace, bool bLoadTips)
{
    CExtCmdProfile* pProfile = FindProfile(sProfileName);
    return pProfile != nullptr && pProfile->ImportMenuResource(nMenuResourceID, bReplace, bLoadTips);
}

bool CExtCmdManager::ImportMenu(LPCTSTR sProfileName, HMENU hMenu, bool bReplace, bool bRecursive, bool bLoadTips)
{
    CExtCmdProfile* pProfile = FindProfile(sProfileName);
    return pProfile != nullptr && pProfile->ImportMenu(hMenu, bReplace, bRecursive, bLoadTips);
}

// ---------------------------------------------------------------------------
// The holder: the manager is made on first use, so that other static objects
// may use it while they are constructed.

CExtCmdManager::CExtCmdManagerAutoPtr::CExtCmdManagerAutoPtr()
{
    // m_pCmdManager is left as it is: zero from static initialisation, or the
    // manager another static object already made through operator->.
}

CExtCmdManager::CExtCmdManagerAutoPtr::~CExtCmdManagerAutoPtr()
{
    delete m_pCmdManager;
    m_pCmdManager = nullptr;
}

CExtCmdManager* CExtCmdManager::CExtCmdManagerAutoPtr::operator->()
{
    if (m_pCmdManager == nullptr)
        m_pCmdManager = new CExtCmdManager;
    return m_pCmdManager;
}

void CExtCmdManager::CExtCmdManagerAutoPtr::OnGlobalPaintManagerChanged()
{
    operator->()->OnPaintManagerChanged();
}
