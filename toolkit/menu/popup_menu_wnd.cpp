#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/base/cmd_manager.h"

bool CExtPopupMenuWnd::g_bMenuWithShadows = true;
bool CExtPopupMenuWnd::g_bMenuExpanding = true;
bool CExtPopupMenuWnd::g_bMenuHighlightRarely = true;
bool CExtPopupMenuWnd::g_bMenuShowCoolTips = true;
bool CExtPopupMenuWnd::g_bMenuExpandAnimation = true;
bool CExtPopupMenuWnd::g_bUseDesktopWorkArea = true;
int CExtPopupMenuWnd::g_nDefAnimationType = 0;
int CExtPopupMenuWnd::g_nTracking = 0;

CExtPopupMenuWnd::CExtPopupMenuWnd() {}

CExtPopupMenuWnd::~CExtPopupMenuWnd()
{
    ItemRemove(-1);
}

// ---------------------------------------------------------------------------
// MENUITEMDATA

bool CExtPopupMenuWnd::MENUITEMDATA::Enable(bool bEnable)
{
    const bool bOld = m_bEnabled;
    if (!IsSeparator())
        m_bEnabled = bEnable;
    return bOld;
}

bool CExtPopupMenuWnd::MENUITEMDATA::Check(bool bCheck)
{
    const bool bOld = m_bChecked;
    m_bChecked = bCheck;
    return bOld;
}

void CExtPopupMenuWnd::MENUITEMDATA::SetText(LPCTSTR sText)
{
    if (!IsSeparator())
        m_sText = sText != nullptr ? sText : "";
}

void CExtPopupMenuWnd::MENUITEMDATA::SetTextWithAccel(LPCTSTR sText)
{
    if (IsSeparator())
        return;
    CString s = sText != nullptr ? sText : "";
    const int nTab = s.Find('\t');
    if (nTab >= 0)
    {
        m_sText = s.Left(nTab);
        m_sAccelText = s.Mid(nTab + 1);
    }
    else
        m_sText = s;
}

// ---------------------------------------------------------------------------
// Building

namespace {

// Reads item `index` of a menu (by position) with its id, type, state,
// sub-menu and text; the text lands in `text`, which mii.dwTypeData then
// points at. False when the platform cannot read the item.
bool ReadMenuItem(HMENU hMenu, int index, MENUITEMINFOA& mii, char (&text)[1025])
{
    mii = {};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STRING | MIIM_STATE | MIIM_SUBMENU;
    mii.dwTypeData = text;
    mii.cch = sizeof text - 1;
    if (!::GetMenuItemInfoA(hMenu, index, TRUE, &mii))
        return false;
    mii.dwTypeData = text;
    return true;
}

// A copy of a menu and its sub-menus that the popup item owns.
HMENU CopyMenuTree(HMENU hSource, int nDepth)
{
    HMENU hCopy = ::CreatePopupMenu();
    if (hCopy == nullptr || nDepth > 16)
        return hCopy;
    const int nCount = ::GetMenuItemCount(hSource);
    for (int j = 0; j < nCount; ++j)
    {
        char szText[1025] = "";
        MENUITEMINFOA mii;
        if (!ReadMenuItem(hSource, j, mii, szText))
            continue;
        if (mii.hSubMenu != nullptr)
            mii.hSubMenu = CopyMenuTree(mii.hSubMenu, nDepth + 1);
        ::InsertMenuItemA(hCopy, j, TRUE, &mii);
    }
    return hCopy;
}

} // namespace

bool CExtPopupMenuWnd::InitPopupMenu(HWND hWndCmdRecv)
{
    ItemRemove(-1);
    m_hWndCmdRecv = hWndCmdRecv;
    return true;
}

bool CExtPopupMenuWnd::LoadMenuResource(CWnd* pWndCmdRecv, UINT nResourceID, bool bPopupMenu, bool bStandalone)
{
    return LoadMenuResource(pWndCmdRecv != nullptr ? pWndCmdRecv->GetSafeHwnd() : nullptr, nResourceID, bPopupMenu,
                            bStandalone);
}

bool CExtPopupMenuWnd::LoadMenuResource(HWND hWndCmdRecv, UINT nResourceID, bool bPopupMenu, bool bStandalone)
{
    CMenu menu;
    if (!menu.LoadMenu(nResourceID))
        return false;
    return BuildFromHMenu(hWndCmdRecv, menu.m_hMenu, bPopupMenu, true, bStandalone);
}

bool CExtPopupMenuWnd::BuildFromHMenu(HWND hWndCmdRecv, HMENU hMenu, bool bPopupMenu, bool, bool bStandalone)
{
    if (hWndCmdRecv != nullptr)
        m_hWndCmdRecv = hWndCmdRecv;
    if (hMenu == nullptr || !::IsMenu(hMenu))
        return false;
    if (bPopupMenu)
    {
        hMenu = ::GetSubMenu(hMenu, 0);
        if (hMenu == nullptr)
            return false;
    }
    if (!bStandalone && !g_CmdManager->ImportMenu(g_CmdManager->FindProfileForWindow(m_hWndCmdRecv), hMenu))
        return false;
    ItemRemove(-1);
    const int nCount = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < nCount; ++i)
    {
        char szText[1025] = "";
        MENUITEMINFOA mii;
        if (!ReadMenuItem(hMenu, i, mii, szText))
            continue;
        MENUITEMDATA item;
        if ((mii.fType & MFT_SEPARATOR) != 0)
        {
            // Runs of separators collapse to one.
            if (!m_arrItems.empty() && m_arrItems.back().IsSeparator())
                continue;
        }
        else
        {
            item.m_nCmdID = mii.hSubMenu != nullptr ? static_cast<UINT>(-1) : mii.wID;
            item.SetTextWithAccel(szText);
        }
        if (mii.hSubMenu != nullptr)
            item.m_hSubMenu = CopyMenuTree(mii.hSubMenu, 0);
        item.m_bEnabled = (mii.fState & MFS_DISABLED) == 0;
        item.m_bChecked = (mii.fState & MFS_CHECKED) != 0;
        item.m_nExtraFlags = bStandalone ? 0x2 : 0;
        m_arrItems.push_back(item);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Items

UINT CExtPopupMenuWnd::ItemGetCmdId(int nIndex) const
{
    return nIndex >= 0 && nIndex < ItemGetCount() ? m_arrItems[nIndex].m_nCmdID : 0;
}

CString CExtPopupMenuWnd::ItemGetText(int nIndex) const
{
    return nIndex >= 0 && nIndex < ItemGetCount() ? m_arrItems[nIndex].m_sText : CString();
}

CString CExtPopupMenuWnd::ItemGetAccelText(int nIndex) const
{
    return nIndex >= 0 && nIndex < ItemGetCount() ? m_arrItems[nIndex].m_sAccelText : CString();
}

int CExtPopupMenuWnd::ItemFindByCmdId(UINT nCmdID, int nStartAfter) const
{
    for (int i = nStartAfter < 0 ? 0 : nStartAfter + 1; i < ItemGetCount(); ++i)
        if (m_arrItems[i].m_nCmdID == nCmdID)
            return i;
    return -1;
}

CExtPopupMenuWnd::MENUITEMDATA& CExtPopupMenuWnd::ItemGetAt(int nIndex)
{
    if (nIndex < 0 || nIndex >= ItemGetCount())
        AfxThrowInvalidArgException();
    return m_arrItems[nIndex];
}

const CExtPopupMenuWnd::MENUITEMDATA& CExtPopupMenuWnd::ItemGetAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= ItemGetCount())
        AfxThrowInvalidArgException();
    return m_arrItems[nIndex];
}

bool CExtPopupMenuWnd::ItemRemove(int nIndex)
{
    auto freeSub = [](MENUITEMDATA& item) {
        if (item.m_hSubMenu != nullptr)
            ::DestroyMenu(item.m_hSubMenu);
        item.m_hSubMenu = nullptr;
    };
    if (nIndex < 0)
    {
        for (MENUITEMDATA& item : m_arrItems)
            freeSub(item);
        m_arrItems.clear();
        return true;
    }
    if (nIndex >= ItemGetCount())
        return false;
    freeSub(m_arrItems[nIndex]);
    m_arrItems.erase(m_arrItems.begin() + nIndex);
    return true;
}

int CExtPopupMenuWnd::ItemRemoveSeparators()
{
    int nRemoved = 0;
    for (int i = ItemGetCount() - 1; i >= 0; --i)
    {
        if (m_arrItems[i].IsSeparator())
        {
            m_arrItems.erase(m_arrItems.begin() + i);
            ++nRemoved;
        }
    }
    return nRemoved;
}

bool CExtPopupMenuWnd::ItemInsert(UINT nCmdID, int nIndex, LPCTSTR sText, HWND hWndCmdTarget)
{
    if (nIndex < 0)
        nIndex = ItemGetCount();
    if (nIndex > ItemGetCount())
        return false;
    MENUITEMDATA item;
    item.m_nCmdID = nCmdID;
    if (nCmdID == static_cast<UINT>(-1))
    {
        item.m_hSubMenu = ::CreatePopupMenu();
        item.SetTextWithAccel(sText);
    }
    else if (nCmdID != 0)
    {
        HWND hTarget = hWndCmdTarget != nullptr ? hWndCmdTarget : m_hWndCmdRecv;
        CExtCmdItem* pCmd = g_CmdManager->FindCommand(g_CmdManager->FindProfileForWindow(hTarget), nCmdID);
        if (pCmd == nullptr)
            return false;
        item.m_sText = sText != nullptr ? CString(sText) : pCmd->m_sMenuText;
        item.m_sAccelText = pCmd->m_sAccelText;
    }
    m_arrItems.insert(m_arrItems.begin() + nIndex, item);
    return true;
}

bool CExtPopupMenuWnd::ItemInsertWithIcon(UINT nCmdID, int nIndex, LPCTSTR sText, HICON, HWND hWndCmdTarget)
{
    return ItemInsert(nCmdID, nIndex, sText, hWndCmdTarget);
}

bool CExtPopupMenuWnd::ItemInsertSpecial(UINT nCmdID, int nIndex, LPCTSTR sText, LPCTSTR sAccelText, int nCheck)
{
    if (nIndex < 0)
        nIndex = ItemGetCount();
    if (nIndex > ItemGetCount())
        return false;
    MENUITEMDATA item;
    item.m_nCmdID = nCmdID;
    item.m_nExtraFlags = 0x2;
    if (nCmdID == static_cast<UINT>(-1))
        item.m_hSubMenu = ::CreatePopupMenu();
    if (nCmdID != 0)
    {
        item.SetText(sText);
        item.m_sAccelText = sAccelText != nullptr ? sAccelText : "";
        item.m_bChecked = nCheck != 0;
    }
    m_arrItems.insert(m_arrItems.begin() + nIndex, item);
    return true;
}

bool CExtPopupMenuWnd::ItemSetText(int nIndex, LPCTSTR sText)
{
    if (nIndex < 0 || nIndex >= ItemGetCount())
        return false;
    m_arrItems[nIndex].SetTextWithAccel(sText);
    return true;
}

bool CExtPopupMenuWnd::ItemSetAccelText(int nIndex, LPCTSTR sText)
{
    if (nIndex < 0 || nIndex >= ItemGetCount())
        return false;
    m_arrItems[nIndex].m_sAccelText = sText != nullptr ? sText : "";
    return true;
}

bool CExtPopupMenuWnd::ItemIsEnabled(int nIndex) const
{
    return nIndex >= 0 && nIndex < ItemGetCount() && m_arrItems[nIndex].m_bEnabled;
}

void CExtPopupMenuWnd::ItemEnable(int nIndex, bool bEnable)
{
    if (nIndex >= 0 && nIndex < ItemGetCount())
        m_arrItems[nIndex].Enable(bEnable);
}

bool CExtPopupMenuWnd::ItemEnabledAppearanceSet(int nIndex, bool bEnabled)
{
    if (nIndex < 0 || nIndex >= ItemGetCount())
        return false;
    m_arrItems[nIndex].m_bEnabledAppearance = bEnabled;
    return true;
}

HMENU CExtPopupMenuWnd::BuildMenu() const
{
    HMENU hMenu = ::CreatePopupMenu();
    if (hMenu == nullptr)
        return nullptr;
    for (const MENUITEMDATA& item : m_arrItems)
    {
        if (item.IsSeparator())
        {
            ::AppendMenuA(hMenu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        // The platform menu has one state: an item that looks disabled cannot
        // be chosen either.
        UINT nFlags = MF_STRING;
        if (!item.m_bEnabled || !item.m_bEnabledAppearance)
            nFlags |= MF_GRAYED;
        if (item.m_bChecked)
            nFlags |= MF_CHECKED;
        CString sText = item.m_sText;
        if (!item.m_sAccelText.IsEmpty())
            sText += "\t" + item.m_sAccelText;
        if (item.m_hSubMenu != nullptr)
        {
            // The tracked menu owns what it holds: it gets a copy.
            ::AppendMenuA(hMenu, nFlags | MF_POPUP, reinterpret_cast<UINT_PTR>(CopyMenuTree(item.m_hSubMenu, 0)),
                          sText);
        }
        else
            ::AppendMenuA(hMenu, nFlags, item.m_nCmdID, sText);
    }
    return hMenu;
}

bool CExtPopupMenuWnd::TrackPopupMenu(UINT nTrackFlags, int x, int y, LPCRECT pRectExclude, LPVOID, void*,
                                      UINT* pResultCmdID, bool)
{
    if (pResultCmdID != nullptr)
        *pResultCmdID = 0;
    HMENU hMenu = BuildMenu();
    HWND hWndOwner = m_hWndCmdRecv;
    if (hWndOwner == nullptr || !::IsWindow(hWndOwner))
        hWndOwner = ::GetActiveWindow();
    bool bShown = false;
    UINT nCmd = 0;
    if (hMenu != nullptr && hWndOwner != nullptr && !m_arrItems.empty())
    {
        if (x < -32000 || y < -32000)
        {
            POINT pt;
            ::GetCursorPos(&pt);
            x = pt.x;
            y = pt.y;
        }
        UINT nFlags = TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY;
        TPMPARAMS tpm = {};
        tpm.cbSize = sizeof tpm;
        if (pRectExclude != nullptr)
        {
            tpm.rcExclude = *pRectExclude;
            switch (nTrackFlags & TPMX_ALIGN_MASK)
            {
            case TPMX_LEFTALIGN:
                x = pRectExclude->right;
                y = pRectExclude->top;
                nFlags |= TPM_HORIZONTAL;
                break;
            case TPMX_CENTERALIGN:
                nFlags |= TPM_CENTERALIGN;
                break;
            case TPMX_RIGHTALIGN:
                x = pRectExclude->left;
                y = pRectExclude->top;
                nFlags |= TPM_RIGHTALIGN | TPM_HORIZONTAL;
                break;
            case TPMX_TOPALIGN:
                x = pRectExclude->left;
                y = pRectExclude->bottom;
                nFlags |= TPM_VERTICAL;
                break;
            case TPMX_VCENTERALIGN:
                nFlags |= TPM_VCENTERALIGN;
                break;
            case TPMX_BOTTOMALIGN:
                x = pRectExclude->left;
                y = pRectExclude->top;
                nFlags |= TPM_BOTTOMALIGN | TPM_VERTICAL;
                break;
            default:
                break;
            }
        }
        // The platform menu closes on a click elsewhere only when its owner
        // is in the foreground.
        ::SetForegroundWindow(hWndOwner);
        ++g_nTracking;
        nCmd = static_cast<UINT>(
            ::TrackPopupMenuEx(hMenu, nFlags, x, y, hWndOwner, pRectExclude != nullptr ? &tpm : nullptr));
        --g_nTracking;
        ::PostMessage(hWndOwner, WM_NULL, 0, 0);
        bShown = true;
    }
    if (hMenu != nullptr)
        ::DestroyMenu(hMenu);
    if (pResultCmdID != nullptr)
        *pResultCmdID = nCmd;
    const HWND hWndCmd = m_hWndCmdRecv;
    delete this;
    if (nCmd != 0 && (nTrackFlags & TPMX_NO_WM_COMMAND) == 0 && hWndCmd != nullptr && ::IsWindow(hWndCmd))
        ::PostMessage(hWndCmd, WM_COMMAND, MAKEWPARAM(nCmd, 0), 0);
    return bShown;
}

void CExtPopupMenuWnd::CancelMenuTracking()
{
    if (g_nTracking > 0)
        ::EndMenu();
}
