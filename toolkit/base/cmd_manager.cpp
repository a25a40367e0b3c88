/*
 * Finds the command profile that serves a name or a window and hands the request on to it. Two
 * maps are the shared state: m_profiles owns the profiles by name, and m_windows holds unowned
 * pointers to the same objects by window handle, so bindings must go before their profile is
 * deleted. A window handle leads through FindProfileForWindow to a name, and the name through
 * FindProfile to the profile that does the work. The holder builds the manager on first use,
 * relays system changes to it and records its own end at exit, after which callers must go through
 * Alive().
 */
#include "toolkit/base/cmd_manager.h"

#include "toolkit/base/startup_order.h"

#include "toolkit/base/pm_bridge.h"

#include <vector>

namespace {

// Kept outside the holder because a destroyed object's members may not be read. A plain bool with
// a constant initial value is valid before any constructor runs and stays readable until the
// process ends.
bool g_bCmdManagerHolderGone = false; // set at exit, once the holder is destroyed

} // namespace

CExtCmdManager::CExtCmdManagerAutoPtr& ExtCmdManagerHolder()
{
    // Built during the first call. Nothing that runs inside this construction, down to the
    // constructor of the default profile, may call ExtCmdManagerHolder() again: re-entering the
    // initialisation of a local static is undefined.
    static CExtCmdManager::CExtCmdManagerAutoPtr s_holder;
    static ExtStartupMark s_mark(2, "command manager holder");
    return s_holder;
}

namespace {

const char kDefaultProfile[] = "default";

// Returns the caller's own pointer or the constant, without a copy, so the result lives no longer
// than the argument. Returning the char array as LPCTSTR needs a build where TCHAR is char.
LPCTSTR ProfileName(LPCTSTR lpszName)
{
    return lpszName == nullptr || *lpszName == '\0' ? kDefaultProfile : lpszName;
}

// Whether the paint-manager holder takes the window as the source of a
// system change (every window when there is no holder).
bool IsNotificationSource(CWnd* pWnd)
{
    CExtPmHolder* pHolder = CExtPmHolder::GetHolder();
    return pHolder == nullptr || pHolder->IsNotificationSource(pWnd);
}

} // namespace

CExtCmdManager::CExtCmdManager() : m_profiles(10), m_windows(10)
{
    // Stored before any caller can reach the manager, so a lookup with a null or empty name finds
    // a profile from the start.
    m_profiles.SetAt(kDefaultProfile, new CExtCmdProfile(kDefaultProfile));
}

CExtCmdManager::~CExtCmdManager()
{
    // The bindings go first because they point at the profiles deleted next. The profile map keeps
    // its entries until the loop is over, since removing them while a POSITION walks the map would
    // upset the walk.
    m_windows.RemoveAll();
    ForEachProfile([](CExtCmdProfile* pProfile) { delete pProfile; });
    m_profiles.RemoveAll();
}

void CExtCmdManager::ResetProfile(LPCTSTR lpszProfileName)
{
    // An unknown name is passed over silently.
    CExtCmdProfile* pProfile = FindProfile(lpszProfileName);
    if (pProfile != nullptr)
        pProfile->Reset();
}

void CExtCmdManager::OnPaintManagerChanged()
{
    // The handlers run while ForEachProfile walks the map, so they must not create or delete
    // profiles. The same holds for the four notifications below.
    ForEachProfile([](CExtCmdProfile* pProfile) { pProfile->OnPaintManagerChanged(); });
}

void CExtCmdManager::OnSysColorChange(CExtPaintManager* pPM)
{
    ForEachProfile([pPM](CExtCmdProfile* pProfile) { pProfile->OnSysColorChange(pPM); });
}

void CExtCmdManager::OnSettingChange(CExtPaintManager* pPM, UINT uFlags, LPCTSTR lpszSection)
{
    ForEachProfile([=](CExtCmdProfile* pProfile) { pProfile->OnSettingChange(pPM, uFlags, lpszSection); });
}

void CExtCmdManager::OnDisplayChange(CExtPaintManager* pPM, INT nDepthBPP, int cxScreen, int cyScreen)
{
    ForEachProfile([=](CExtCmdProfile* pProfile) { pProfile->OnDisplayChange(pPM, nDepthBPP, cxScreen, cyScreen); });
}

void CExtCmdManager::OnThemeChanged(CExtPaintManager* pPM, WPARAM wParam, LPARAM lParam)
{
    ForEachProfile([=](CExtCmdProfile* pProfile) { pProfile->OnThemeChanged(pPM, wParam, lParam); });
}

CExtCmdProfile* CExtCmdManager::FindProfile(LPCTSTR lpszProfileName)
{
    void* pProfile = nullptr;
    // The map stores untyped pointers. The cast back is right only because both SetAt calls store
    // exactly a CExtCmdProfile*; a pointer to a derived class would have to be converted to that
    // type before it is stored.
    if (!m_profiles.Lookup(ProfileName(lpszProfileName), pProfile))
        return nullptr;
    return static_cast<CExtCmdProfile*>(pProfile);
}

bool CExtCmdManager::SetupCommandProfile(LPCTSTR lpszProfileName, HWND hWnd)
{
    // Resolved once here, so that the map key and the name given to the new profile are the same
    // and neither is null.
    LPCTSTR lpszName = ProfileName(lpszProfileName);
    if (FindProfile(lpszName) == nullptr)
        m_profiles.SetAt(lpszName, new CExtCmdProfile(lpszName));
    // Binding cannot fail at this point: the profile exists by now and the handle is not null.
    return hWnd == nullptr || BindWindowToProfile(lpszName, hWnd);
}

bool CExtCmdManager::BindWindowToProfile(LPCTSTR lpszProfileName, HWND hWnd)
{
    CExtCmdProfile* pProfile = FindProfile(lpszProfileName);
    if (hWnd == nullptr || pProfile == nullptr)
        return false;
    CExtCmdProfile* pBound = nullptr;
    // A window bound to "A" stays with "A" when asked to bind to "B", and the answer is still
    // true. To move it, unbind it first. An entry stays until it is removed explicitly, and the
    // system reuses handles, so a window has to be unbound before its handle can pass to another
    // one.
    if (!m_windows.Lookup(hWnd, pBound)) // the first binding wins
        m_windows.SetAt(hWnd, pProfile);
    return true;
}

bool CExtCmdManager::IsProfileBound(const CExtCmdProfile* pProfile) const
{
    // Bindings are indexed by window only, so this walks them until one matches.
    for (POSITION pos = m_windows.GetStartPosition(); pos != nullptr;)
    {
        HWND hWnd = nullptr;
        CExtCmdProfile* pBound = nullptr;
        m_windows.GetNextAssoc(pos, hWnd, pBound);
        if (pBound == pProfile)
            return true;
    }
    return false;
}

// Does not touch m_windows: the caller must have removed the bindings to this profile and ruled
// out the default one.
void CExtCmdManager::DeleteProfile(CExtCmdProfile* pProfile)
{
    // The entry is looked up by the profile's own name, so m_sName must still equal the key it was
    // stored under. The entry goes before the object, so that no lookup can return a freed
    // profile.
    const CString strName = pProfile->m_sName;
    m_profiles.RemoveKey(strName);
    delete pProfile;
}

bool CExtCmdManager::UnbindWindowFromProfile(HWND hWnd, bool bRemoveProfileIfLast, bool* pbProfileRemoved)
{
    // Cleared before the first return, so the caller may read it after a failure too.
    if (pbProfileRemoved != nullptr)
        *pbProfileRemoved = false;
    CExtCmdProfile* pProfile = nullptr;
    if (hWnd == nullptr || !m_windows.Lookup(hWnd, pProfile))
        return false;
    // Must come before the IsProfileBound test, or this window's own binding would count and the
    // profile would never be seen as unused. With two windows bound, the first call leaves the
    // profile and the second deletes it.
    m_windows.RemoveKey(hWnd);
    // The default profile always exists.
    if (!bRemoveProfileIfLast || pProfile->m_sName == kDefaultProfile || IsProfileBound(pProfile))
        return true;
    // Pointers from FindProfile and names from FindProfileForWindow that belong to this profile
    // are invalid from here on.
    DeleteProfile(pProfile);
    if (pbProfileRemoved != nullptr)
        *pbProfileRemoved = true;
    return true;
}

bool CExtCmdManager::RemoveProfile(LPCTSTR lpszProfileName, bool bUnbindWindows)
{
    // Null and empty are refused here because FindProfile would turn them into the default
    // profile, which would then be deleted.
    if (lpszProfileName == nullptr || *lpszProfileName == '\0' || CString(lpszProfileName) == kDefaultProfile)
        return false;
    CExtCmdProfile* pProfile = FindProfile(lpszProfileName);
    if (pProfile == nullptr)
        return false;
    if (IsProfileBound(pProfile))
    {
        // Refused with nothing changed: the profile and its bindings stay as they were.
        if (!bUnbindWindows)
            return false;
        // The handles are collected first and removed afterwards, so that the map does not change
        // while a POSITION walks it.
        std::vector<HWND> windows;
        for (POSITION pos = m_windows.GetStartPosition(); pos != nullptr;)
        {
            HWND hWnd = nullptr;
            CExtCmdProfile* pBound = nullptr;
            m_windows.GetNextAssoc(pos, hWnd, pBound);
            if (pBound == pProfile)
                windows.push_back(hWnd);
        }
        for (HWND hWnd : windows)
            m_windows.RemoveKey(hWnd);
    }
    DeleteProfile(pProfile);
    return true;
}

LPCTSTR CExtCmdManager::FindProfileForWindow(HWND hWnd)
{
    // Starts with the window itself, so its own binding wins over those of its ancestors.
    for (HWND h = hWnd; h != nullptr;)
    {
        CExtCmdProfile* pProfile = nullptr;
        // The result points into the profile's name and is valid only while the profile lives.
        if (m_windows.Lookup(h, pProfile))
            return pProfile->m_sName;
        // For a popup window GetParent answers the owner, so the walk also passes from an owned
        // popup to its owner.
        HWND hParent = ::GetParent(h);
        if (hParent == nullptr)
            return nullptr;
        // A bar continues with the frame that docks it, also while it floats.
        CControlBar* pBar = dynamic_cast<CControlBar*>(CWnd::FromHandlePermanent(hParent));
        // The dock site takes the bar's place in the walk: from a button on a floating bar the
        // next window looked up is the frame, not the bar. A dock bar, or a bar whose dock site
        // has no window, is visited like any other parent.
        if (pBar != nullptr && !pBar->IsDockBar() && pBar->m_pDockSite != nullptr &&
            pBar->m_pDockSite->GetSafeHwnd() != nullptr)
            hParent = pBar->m_pDockSite->GetSafeHwnd();
        h = hParent;
    }
    return nullptr;
}

// ---- forwarders --------------------------------------------------------------

bool CExtCmdManager::UpdateCommand(LPCTSTR lpszProfileName, const CExtCmdItem* pCmdItem, bool bReplace, bool* pbAdded)
{
    // An unknown profile ends the call before the profile could set the flag, so it is cleared
    // here.
    if (pbAdded != nullptr)
        *pbAdded = false;
    CExtCmdProfile* pProfile = FindProfile(lpszProfileName);
    return pProfile != nullptr && pProfile->UpdateCommand(pCmdItem, bReplace, pbAdded);
}

bool CExtCmdManager::RemoveCommand(LPCTSTR lpszProfileName, UINT nCmdID, bool* pbRemoved)
{
    if (pbRemoved != nullptr)
        *pbRemoved = false;
    CExtCmdProfile* pProfile = FindProfile(lpszProfileName);
    return pProfile != nullptr && pProfile->RemoveCommand(nCmdID, pbRemoved);
}

bool CExtCmdManager::RemoveCommandsByMask(LPCTSTR lpszProfileName, DWORD dwFlagMask, DWORD dwFlags2Mask, bool bAllFlags,
                                          bool bAllFlags2)
{
    CExtCmdProfile* pProfile = FindProfile(lpszProfileName);
    if (pProfile == nullptr)
        return false;
    // True tells that the profile exists, not that a command matched the masks.
    pProfile->RemoveCommandsByMask(dwFlagMask, dwFlags2Mask, bAllFlags, bAllFlags2);
    return true;
}

CExtCmdItem* CExtCmdManager::AllocCommand(LPCTSTR lpszProfileName, UINT nCmdID)
{
    CExtCmdProfile* pProfile = FindProfile(lpszProfileName);
    return pProfile != nullptr ? pProfile->AllocCommand(nCmdID) : nullptr;
}

CExtCmdItem* CExtCmdManager::FindCommand(LPCTSTR lpszProfileName, UINT nCmdID)
{
    CExtCmdProfile* pProfile = FindProfile(lpszProfileName);
    return pProfile != nullptr ? pProfile->FindCommand(nCmdID) : nullptr;
}

bool CExtCmdManager::SetCommandIcon(LPCTSTR lpszProfileName, UINT nCmdID, const CExtCmdIcon& icon)
{
    CExtCmdProfile* pProfile = FindProfile(lpszProfileName);
    // False can mean an unknown profile or the profile's own refusal; FindProfile tells the two
    // apart.
    return pProfile != nullptr && pProfile->SetCommandIcon(nCmdID, icon);
}

bool CExtCmdManager::SetCommandIconFromBitmap(LPCTSTR lpszProfileName, UINT nCmdID, const CExtBitmap& bitmap,
                                              COLORREF clrKey, const RECT* pRect)
{
    CExtCmdProfile* pProfile = FindProfile(lpszProfileName);
    return pProfile != nullptr && pProfile->SetCommandIconFromBitmap(nCmdID, bitmap, clrKey, pRect);
}

CExtCmdIcon* CExtCmdManager::GetCommandIcon(LPCTSTR lpszProfileName, UINT nCmdID)
{
    CExtCmdProfile* pProfile = FindProfile(lpszProfileName);
    return pProfile != nullptr ? pProfile->GetCommandIcon(nCmdID) : nullptr;
}

bool CExtCmdManager::ImportMenuResource(LPCTSTR lpszProfileName, UINT nMenuResourceID, bool bReplace, bool bLoadTips)
{
    CExtCmdProfile* pProfile = FindProfile(lpszProfileName);
    return pProfile != nullptr && pProfile->ImportMenuResource(nMenuResourceID, bReplace, bLoadTips);
}

bool CExtCmdManager::ImportMenu(LPCTSTR lpszProfileName, HMENU hMenu, bool bReplace, bool bRecursive, bool bLoadTips)
{
    CExtCmdProfile* pProfile = FindProfile(lpszProfileName);
    return pProfile != nullptr && pProfile->ImportMenu(hMenu, bReplace, bRecursive, bLoadTips);
}

bool CExtCmdManager::ImportToolbarResource(LPCTSTR lpszProfileName, LPCTSTR lpszResourceName, UINT** ppIds,
                                           int* pnCount, bool bReplace, bool bLoadTips, COLORREF clrKey)
{
    // With an unknown profile ppIds and pnCount are left untouched, so the caller must check the
    // result before reading them.
    CExtCmdProfile* pProfile = FindProfile(lpszProfileName);
    return pProfile != nullptr &&
           pProfile->ImportToolbarResource(lpszResourceName, ppIds, pnCount, bReplace, bLoadTips, clrKey);
}

bool CExtCmdManager::ImportToolbarResourceById(LPCTSTR lpszProfileName, UINT nResourceID, UINT** ppIds, int* pnCount,
                                               bool bReplace, bool bLoadTips, COLORREF clrKey)
{
    // An id of 0x00012345 therefore asks for resource 0x2345.
    return ImportToolbarResource(lpszProfileName, MAKEINTRESOURCE(LOWORD(nResourceID)), ppIds, pnCount, bReplace,
                                 bLoadTips, clrKey);
}

bool CExtCmdManager::SetBasicCommands(LPCTSTR lpszProfileName, const UINT* pCommands, bool bOn)
{
    CExtCmdProfile* pProfile = FindProfile(lpszProfileName);
    return pProfile != nullptr && pProfile->SetBasicCommands(pCommands, bOn);
}

bool CExtCmdManager::ResetUsageStatistics(LPCTSTR lpszProfileName)
{
    CExtCmdProfile* pProfile = FindProfile(lpszProfileName);
    if (pProfile == nullptr)
        return false;
    pProfile->ResetUsageStatistics();
    return true;
}

// ---------------------------------------------------------------------------
// The holder. The manager is also made on first use, so that static objects
// constructed before the holder may use it.

CExtCmdManager::CExtCmdManagerAutoPtr::CExtCmdManagerAutoPtr() : m_pCmdManager(nullptr)
{
    // The one holder is ExtCmdManagerHolder()'s, and every use goes through
    // that function, which constructs it first: no use comes before this.
    operator->();
}

CExtCmdManager::CExtCmdManagerAutoPtr::~CExtCmdManagerAutoPtr()
{
    delete m_pCmdManager;
    m_pCmdManager = nullptr;
    g_bCmdManagerHolderGone = true;
}

CExtCmdManager* CExtCmdManager::CExtCmdManagerAutoPtr::Alive()
{
    // The flag is tested first because the accessor would hand out a destroyed object after exit.
    // Before that, this call builds the holder and the manager if they do not exist yet.
    return g_bCmdManagerHolderGone ? nullptr : ExtCmdManagerHolder().operator->();
}

CExtCmdManager* CExtCmdManager::CExtCmdManagerAutoPtr::operator->()
{
    // True during the holder's construction; later calls find the manager already made.
    if (m_pCmdManager == nullptr)
        m_pCmdManager = new CExtCmdManager;
    return m_pCmdManager;
}

void CExtCmdManager::CExtCmdManagerAutoPtr::OnGlobalPaintManagerChanged()
{
    // There is no source window to filter by, so each call reaches the profiles.
    operator->()->OnPaintManagerChanged();
}

void CExtCmdManager::CExtCmdManagerAutoPtr::OnGlobalSysColorChange(CExtPaintManager* pPM, CWnd* pWndNotifySrc)
{
    // When three windows relay one colour change and the paint-manager holder accepts one of them,
    // the profiles hear of it once. Without such a holder all three calls pass, so the handlers
    // must bear repetition.
    if (IsNotificationSource(pWndNotifySrc))
        operator->()->OnSysColorChange(pPM);
}

void CExtCmdManager::CExtCmdManagerAutoPtr::OnGlobalSettingChange(CExtPaintManager* pPM, CWnd* pWndNotifySrc,
                                                                  UINT uFlags, LPCTSTR lpszSection)
{
    if (IsNotificationSource(pWndNotifySrc))
        operator->()->OnSettingChange(pPM, uFlags, lpszSection);
}

void CExtCmdManager::CExtCmdManagerAutoPtr::OnGlobalDisplayChange(CExtPaintManager* pPM, CWnd* pWndNotifySrc,
                                                                  INT nDepthBPP, int cxScreen, int cyScreen)
{
    if (IsNotificationSource(pWndNotifySrc))
        operator->()->OnDisplayChange(pPM, nDepthBPP, cxScreen, cyScreen);
}

void CExtCmdManager::CExtCmdManagerAutoPtr::OnGlobalThemeChanged(CExtPaintManager* pPM, CWnd* pWndNotifySrc,
                                                                 WPARAM wParam, LPARAM lParam)
{
    // The source window serves for this test alone; the profiles receive the paint manager and the
    // message parameters without it.
    if (IsNotificationSource(pWndNotifySrc))
        operator->()->OnThemeChanged(pPM, wParam, lParam);
}
