#include "toolkit/menu/popup_menu_wnd.h"

bool CExtPopupMenuWnd::g_bMenuWithShadows = true;
bool CExtPopupMenuWnd::g_bMenuExpanding = true;
bool CExtPopupMenuWnd::g_bMenuHighlightRarely = true;
bool CExtPopupMenuWnd::g_bMenuShowCoolTips = true;
bool CExtPopupMenuWnd::g_bMenuExpandAnimation = true;
bool CExtPopupMenuWnd::g_bUseDesktopWorkArea = true;
int CExtPopupMenuWnd::g_nDefAnimationType = 0;
int CExtPopupMenuWnd::g_nTracking = 0;
HWND CExtPopupMenuWnd::g_hWndTrackOwner = NULL;

CExtPopupMenuWnd::CExtPopupMenuWnd()
{
}

CExtPopupMenuWnd::~CExtPopupMenuWnd()
{
    ItemRemove(-1);
}

bool CExtPopupMenuWnd::CreatePopupMenu(HWND hWndCmdRecv)
{
    m_hWndCmdRecv = hWndCmdRecv;
    m_arrItems.clear();
    return true;
}

bool CExtPopupMenuWnd::LoadMenuResource(HWND hWndCmdRecv, UINT nMenuResourceID, bool bPopupMenu, bool bNoRefToCmdMngr)
{
    CMenu menu;
    if (!menu.LoadMenu(nMenuResourceID))
        return false;
    return UpdateFromMenu(hWndCmdRecv, menu.m_hMenu, bPopupMenu, bNoRefToCmdMngr);
}

bool CExtPopupMenuWnd::UpdateFromMenu(HWND hWndCmdRecv, HMENU hMenu, bool bPopupMenu, bool bNoRefToCmdMngr)
{
    if (hMenu == NULL || !::IsMenu(hMenu))
        return false;
    if (bPopupMenu)
    {
        hMenu = ::GetSubMenu(hMenu, 0);
        if (hMenu == NULL)
            return false;
    }
    m_hWndCmdRecv = hWndCmdRecv;
    m_arrItems.clear();
    const int nCount = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < nCount; ++i)
    {
        char szText[512] = "";
        MENUITEMINFOA mii = {};
        mii.cbSize = sizeof mii;
        mii.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE | MIIM_STRING | MIIM_STATE;
        mii.dwTypeData = szText;
        mii.cch = sizeof szText - 1;
        if (!::GetMenuItemInfoA(hMenu, i, TRUE, &mii))
            continue;
        MENUITEMDATA item;
        if ((mii.fType & MFT_SEPARATOR) == 0)
        {
            item.m_sText = szText;
            item.m_nCmdID = mii.hSubMenu != NULL ? static_cast<UINT>(-1) : mii.wID;
        }
        item.m_hSubMenu = mii.hSubMenu;  // sub-menus are copied when the menu is built
        item.m_bEnabled = (mii.fState & MFS_DISABLED) == 0;
        item.m_bEnabledAppearance = item.m_bEnabled;
        item.m_bChecked = (mii.fState & MFS_CHECKED) != 0;
        item.m_nExtraFlags = bNoRefToCmdMngr ? 0x2 : 0;
        if (item.m_hSubMenu != NULL)
        {
            // Keep a copy of the sub-menu of its own: the loaded menu goes away.
            HMENU hCopy = ::CreatePopupMenu();
            const int nSub = ::GetMenuItemCount(mii.hSubMenu);
            for (int j = 0; j < nSub; ++j)
            {
                char szSub[512] = "";
                MENUITEMINFOA sub = {};
                sub.cbSize = sizeof sub;
                sub.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STRING | MIIM_STATE;
                sub.dwTypeData = szSub;
                sub.cch = sizeof szSub - 1;
                if (::GetMenuItemInfoA(mii.hSubMenu, j, TRUE, &sub))
                {
                    sub.dwTypeData = szSub;
                    ::InsertMenuItemA(hCopy, j, TRUE, &sub);
                }
            }
            item.m_hSubMenu = hCopy;
        }
        m_arrItems.push_back(item);
    }
    return true;
}

UINT CExtPopupMenuWnd::ItemGetCmdID(int nPos) const
{
    if (nPos < 0 || nPos >= ItemGetCount())
        return 0;
    return m_arrItems[nPos].m_nCmdID;
}

int CExtPopupMenuWnd::ItemFindPosForCmdID(UINT nCmdID) const
{
    for (int i = 0; i < ItemGetCount(); ++i)
        if (m_arrItems[i].m_nCmdID == nCmdID)
            return i;
    return -1;
}

CExtPopupMenuWnd::MENUITEMDATA& CExtPopupMenuWnd::ItemGetInfo(int nPos)
{
    ASSERT(nPos >= 0 && nPos < ItemGetCount());
    if (nPos < 0 || nPos >= ItemGetCount())
        AfxThrowInvalidArgException();
    return m_arrItems[nPos];
}

bool CExtPopupMenuWnd::ItemRemove(int nPos)
{
    auto freeSub = [](MENUITEMDATA& item) {
        if (item.m_hSubMenu != NULL)
            ::DestroyMenu(item.m_hSubMenu);
        item.m_hSubMenu = NULL;
    };
    if (nPos < 0)
    {
        for (MENUITEMDATA& item : m_arrItems)
            freeSub(item);
        m_arrItems.clear();
        return true;
    }
    if (nPos >= ItemGetCount())
        return false;
    freeSub(m_arrItems[nPos]);
    m_arrItems.erase(m_arrItems.begin() + nPos);
    return true;
}

bool CExtPopupMenuWnd::ItemInsert(UINT nCmdID, int nPos, LPCTSTR sText)
{
    if (nPos < 0 || nPos > ItemGetCount())
        nPos = ItemGetCount();
    MENUITEMDATA item;
    item.m_nCmdID = nCmdID;
    item.m_nExtraFlags = 0x2;
    if (sText != NULL)
        item.m_sText = sText;
    m_arrItems.insert(m_arrItems.begin() + nPos, item);
    return true;
}

bool CExtPopupMenuWnd::ItemInsertWithIcon(UINT nCmdID, int nPos, LPCTSTR sText, HICON)
{
    return ItemInsert(nCmdID, nPos, sText);
}

bool CExtPopupMenuWnd::ItemSetText(int nPos, LPCTSTR sText)
{
    if (nPos < 0 || nPos >= ItemGetCount())
        return false;
    m_arrItems[nPos].m_sText = sText != NULL ? sText : "";
    return true;
}

bool CExtPopupMenuWnd::ItemEnabledSet(int nPos, bool bEnabled)
{
    if (nPos < 0 || nPos >= ItemGetCount())
        return false;
    m_arrItems[nPos].m_bEnabled = bEnabled;
    return true;
}

bool CExtPopupMenuWnd::ItemEnabledAppearanceSet(int nPos, bool bEnabled)
{
    if (nPos < 0 || nPos >= ItemGetCount())
        return false;
    m_arrItems[nPos].m_bEnabledAppearance = bEnabled;
    return true;
}

bool CExtPopupMenuWnd::ItemCheckSet(int nPos, bool bChecked)
{
    if (nPos < 0 || nPos >= ItemGetCount())
        return false;
    m_arrItems[nPos].m_bChecked = bChecked;
    return true;
}

HMENU CExtPopupMenuWnd::BuildMenu() const
{
    HMENU hMenu = ::CreatePopupMenu();
    if (hMenu == NULL)
        return NULL;
    for (const MENUITEMDATA& item : m_arrItems)
    {
        if (item.IsSeparator())
        {
            ::AppendMenuA(hMenu, MF_SEPARATOR, 0, NULL);
            continue;
        }
        // An item that only looks enabled still cannot be chosen, and the
        // reverse: the platform menu has one state, so both must agree.
        UINT nFlags = MF_STRING;
        if (!item.m_bEnabled || !item.m_bEnabledAppearance)
            nFlags |= MF_GRAYED;
        if (item.m_bChecked)
            nFlags |= MF_CHECKED;
        if (item.m_hSubMenu != NULL)
        {
            // The tracked menu owns what it holds: give it a copy.
            HMENU hSub = ::CreatePopupMenu();
            const int nSub = ::GetMenuItemCount(item.m_hSubMenu);
            for (int j = 0; j < nSub; ++j)
            {
                char szSub[512] = "";
                MENUITEMINFOA sub = {};
                sub.cbSize = sizeof sub;
                sub.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STRING | MIIM_STATE;
                sub.dwTypeData = szSub;
                sub.cch = sizeof szSub - 1;
                if (::GetMenuItemInfoA(item.m_hSubMenu, j, TRUE, &sub))
                {
                    sub.dwTypeData = szSub;
                    ::InsertMenuItemA(hSub, j, TRUE, &sub);
                }
            }
            ::AppendMenuA(hMenu, nFlags | MF_POPUP, reinterpret_cast<UINT_PTR>(hSub), item.m_sText);
        }
        else
            ::AppendMenuA(hMenu, nFlags, item.m_nCmdID, item.m_sText);
    }
    return hMenu;
}

bool CExtPopupMenuWnd::TrackPopupMenu(UINT nTrackFlags, int x, int y, LPCRECT pRectExclude, LPVOID, void*,
                                      UINT* pResultCmdID, bool)
{
    if (pResultCmdID != NULL)
        *pResultCmdID = 0;
    HMENU hMenu = BuildMenu();
    HWND hWndOwner = m_hWndCmdRecv;
    if (hWndOwner == NULL || !::IsWindow(hWndOwner))
        hWndOwner = ::GetActiveWindow();
    bool bShown = false;
    UINT nCmd = 0;
    if (hMenu != NULL && hWndOwner != NULL && !m_arrItems.empty())
    {
        if (x == -1 && y == -1)
        {
            POINT pt;
            ::GetCursorPos(&pt);
            x = pt.x;
            y = pt.y;
        }
        UINT nFlags = TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY;
        switch (nTrackFlags & TPMX_ALIGN_MASK)
        {
        case TPMX_CENTERALIGN: nFlags |= TPM_CENTERALIGN; break;
        case TPMX_RIGHTALIGN: nFlags |= TPM_RIGHTALIGN; break;
        case TPMX_VCENTERALIGN: nFlags |= TPM_VCENTERALIGN; break;
        case TPMX_BOTTOMALIGN: nFlags |= TPM_BOTTOMALIGN; break;
        default: break;
        }
        TPMPARAMS tpm = {};
        tpm.cbSize = sizeof tpm;
        if (pRectExclude != NULL)
            tpm.rcExclude = *pRectExclude;
        // The platform menu needs its owner in the foreground to close on a
        // click elsewhere.
        ::SetForegroundWindow(hWndOwner);
        ++g_nTracking;
        g_hWndTrackOwner = hWndOwner;
        nCmd = static_cast<UINT>(
            ::TrackPopupMenuEx(hMenu, nFlags, x, y, hWndOwner, pRectExclude != NULL ? &tpm : NULL));
        --g_nTracking;
        if (g_nTracking == 0)
            g_hWndTrackOwner = NULL;
        ::PostMessage(hWndOwner, WM_NULL, 0, 0);
        bShown = true;
    }
    if (hMenu != NULL)
        ::DestroyMenu(hMenu);
    if (pResultCmdID != NULL)
        *pResultCmdID = nCmd;
    const HWND hWndCmd = m_hWndCmdRecv;
    const bool bSend = nCmd != 0 && (nTrackFlags & TPMX_NO_WM_COMMAND) == 0;
    delete this;
    if (bSend && hWndCmd != NULL && ::IsWindow(hWndCmd))
        ::SendMessage(hWndCmd, WM_COMMAND, MAKEWPARAM(nCmd, 0), 0);
    return bShown;
}

void CExtPopupMenuWnd::CancelMenuTracking()
{
    if (g_nTracking > 0)
        ::EndMenu();
}
