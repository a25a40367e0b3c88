/*
 * Keeps commands in a map by id and their icons in a separate array, joined only by the index
 * m_nIconIdx in the item, where a negative value means no icon. Menus, tool bars and tool-bar
 * resources are read into temporary items, which UpdateCommand merges into stored ones or copies
 * as new ones. SetCommandIcon then attaches an icon, so the command has to be stored first.
 * Removing an icon shifts those behind it, and the stored indices have to move with them. Both
 * containers hold raw pointers that the profile deletes itself.
 */
#include "toolkit/base/cmd_profile.h"

#include "toolkit/base/cmd_manager.h"
#include "toolkit/base/resource_manager.h"

#include <commctrl.h>

#include <memory>
#include <vector>

namespace {

// The longest menu or button text read.
const int kMaxItemText = 1024;

// The highest id AllocCommand hands out.
const UINT kHighestFreeId = 0xFFFE;

// A text with "\r" and "\n" removed, split at its last tab into the text and
// the accelerator text, both trimmed.
void SplitMenuText(const char* pszText, CString& strText, CString& strAccel)
{
    strText = pszText;
    strText.Remove('\r');
    strText.Remove('\n');
    // Trimming before the tab search drops a trailing tab, so a text that ends in one has no
    // accelerator part. "&Open\tCtrl+O\r\n" ends up as "&Open" and "Ctrl+O".
    strText.Trim();
    strAccel.Empty();
    const int nTab = strText.ReverseFind('\t');
    if (nTab < 0)
        return;
    // The accelerator has to be copied out before strText is cut at the tab below.
    strAccel = strText.Mid(nTab + 1);
    strAccel.Trim();
    strText = strText.Left(nTab);
    strText.Trim();
}

} // namespace

// A null name becomes the empty string. The 10 passed to m_cmds is the block size in which the map
// allocates its entries, not a limit on their number.
CExtCmdProfile::CExtCmdProfile(LPCTSTR lpszName)
    : m_sName(lpszName != nullptr ? lpszName : ""), m_nRarelyUsedPercent(10), m_nTotalUsage(0), m_dwUserValue(0),
      m_cmds(10)
{}

CExtCmdProfile::~CExtCmdProfile()
{
    DeleteAllIcons();
    DeleteAllItems();
}

// Leaves the icon indices of the items as they are, so a caller must also delete or replace the
// items, as the destructor, Reset and AssignFrom do.
void CExtCmdProfile::DeleteAllIcons()
{
    for (INT_PTR i = 0; i < m_icons.GetSize(); ++i)
        delete m_icons[i];
    m_icons.RemoveAll();
}

void CExtCmdProfile::DeleteAllItems()
{
    // ForEachCommand fetches the next position before it calls the function, so deleting the item
    // does not disturb the walk. The map holds dangling pointers until RemoveAll.
    ForEachCommand([](CExtCmdItem* pCmdItem) { delete pCmdItem; });
    m_cmds.RemoveAll();
}

CExtCmdIcon* CExtCmdProfile::GetIconAt(int nIndex) const
{
    // The -1 of an item without an icon also ends here as nullptr, so callers can pass m_nIconIdx
    // unchecked.
    return nIndex >= 0 && nIndex < m_icons.GetSize() ? m_icons[nIndex] : nullptr;
}

bool CExtCmdProfile::UpdateCommand(const CExtCmdItem* pCmdItem, bool bReplace, bool* pbAdded)
{
    if (pbAdded != nullptr)
        *pbAdded = false;
    if (pCmdItem == nullptr || !CExtCmdManager::IsCommandId(pCmdItem->m_nCmdID))
        return false;
    CExtCmdItem* pStored = nullptr;
    // A known id is updated in place, so pointers handed out earlier by FindCommand stay valid.
    if (m_cmds.Lookup(pCmdItem->m_nCmdID, pStored))
    {
        if (bReplace)
            pStored->UpdateFrom(*pCmdItem);
        else
            pStored->FillEmptyFrom(*pCmdItem);
        return true;
    }
    // CreateCommandItem is virtual, and an override that returns nullptr makes the call fail with
    // the map unchanged.
    std::unique_ptr<CExtCmdItem> pNew(CreateCommandItem(*pCmdItem));
    if (!pNew)
        return false;
    pNew->m_pProfile = this;
    // SetAt can throw when it allocates an entry, so pNew keeps ownership until the call has
    // returned.
    m_cmds.SetAt(pCmdItem->m_nCmdID, pNew.get());
    pNew.release();
    if (pbAdded != nullptr)
        *pbAdded = true;
    return true;
}

bool CExtCmdProfile::RemoveCommand(UINT nCmdID, bool* pbRemoved)
{
    if (pbRemoved != nullptr)
        *pbRemoved = false;
    if (!CExtCmdManager::IsCommandId(nCmdID))
        return false;
    CExtCmdItem* pCmdItem = nullptr;
    if (!m_cmds.Lookup(nCmdID, pCmdItem))
        return true;
    // The index is needed after the item is gone, so it is saved before the delete.
    const int nIconIdx = pCmdItem->m_nIconIdx;
    delete pCmdItem;
    m_cmds.RemoveKey(nCmdID);
    if (pbRemoved != nullptr)
        *pbRemoved = true;
    // This must follow RemoveKey: RemoveIconAt visits every item in the map and would otherwise
    // touch the one just deleted.
    if (nIconIdx >= 0)
        RemoveIconAt(nIconIdx);
    return true;
}

// The command that used the icon must be detached beforehand, because an item still holding
// nIconIdx is decremented as well. SetCommandIcon does so by storing -1, RemoveCommand by taking
// the item out of the map.
void CExtCmdProfile::RemoveIconAt(int nIconIdx)
{
    if (nIconIdx < 0 || nIconIdx >= m_icons.GetSize())
        return;
    delete m_icons[nIconIdx];
    m_icons.RemoveAt(nIconIdx);
    // With icon 1 of four removed, the indices 2 and 3 become 1 and 2, while 0 and -1 stay.
    ForEachCommand([nIconIdx](CExtCmdItem* pCmdItem) {
        if (pCmdItem->m_nIconIdx >= nIconIdx)
            --pCmdItem->m_nIconIdx;
    });
}

void CExtCmdProfile::Reset()
{
    DeleteAllIcons();
    DeleteAllItems();
}

void CExtCmdProfile::RemoveCommandsByMask(DWORD dwFlagMask, DWORD dwFlags2Mask, bool bAllFlags, bool bAllFlags2)
{
    // The ids are collected first because RemoveCommand changes the map, which must not happen
    // while ForEachCommand is walking it.
    std::vector<UINT> ids;
    ForEachCommand([&](CExtCmdItem* pCmdItem) {
        const DWORD dwFlags = pCmdItem->m_dwStateFlags;
        const DWORD dwFlags2 = pCmdItem->m_dwExStateFlags;
        // A mask of 0 shares no bit with any flags, so two zero masks remove nothing.
        if ((dwFlags & dwFlagMask) == 0 && (dwFlags2 & dwFlags2Mask) == 0)
            return;
        // For a mask of 0x6, an item with flags 0x2 passes the test above but is kept here when
        // bAllFlags is set.
        if (bAllFlags && (dwFlags & dwFlagMask) != dwFlagMask)
            return;
        if (bAllFlags2 && (dwFlags2 & dwFlags2Mask) != dwFlags2Mask)
            return;
        ids.push_back(pCmdItem->m_nCmdID);
    });
    for (UINT nCmdID : ids)
        RemoveCommand(nCmdID);
}

CExtCmdItem* CExtCmdProfile::AllocCommand(UINT nCmdID)
{
    if (nCmdID == 0)
    {
        // The search goes down one id at a time: with 0xFFFE and 0xFFFD taken it stops at 0xFFFC.
        // Id 1 is the last one tried, since 0 is no command id.
        nCmdID = kHighestFreeId;
        while (CommandExists(nCmdID))
        {
            if (nCmdID == 1)
                return nullptr;
            --nCmdID;
        }
    }
    else if (CommandExists(nCmdID))
        return nullptr;
    const CExtCmdItem item(nCmdID);
    // CommandExists also answers false for an id with the high bit set, so such an id is turned
    // away only here.
    if (!UpdateCommand(&item))
        return nullptr;
    // UpdateCommand stored a copy, so the caller gets that one and not the local item.
    return FindCommand(nCmdID);
}

CExtCmdItem* CExtCmdProfile::FindCommand(UINT nCmdID)
{
    CExtCmdItem* pCmdItem = nullptr;
    if (!CExtCmdManager::IsCommandId(nCmdID) || !m_cmds.Lookup(nCmdID, pCmdItem))
        return nullptr;
    return pCmdItem;
}

bool CExtCmdProfile::CommandExists(UINT nCmdID)
{
    return FindCommand(nCmdID) != nullptr;
}

bool CExtCmdProfile::SetCommandIcon(UINT nCmdID, CExtCmdIcon* pIcon, bool bTakeOwnership)
{
    if (!CExtCmdManager::IsCommandId(nCmdID))
        return false;
    if (pIcon != nullptr && pIcon->IsEmpty())
    {
        if (bTakeOwnership)
            delete pIcon;
        pIcon = nullptr;
    }
    CExtCmdItem* pCmdItem = FindCommand(nCmdID);
    if (pCmdItem == nullptr)
        return false;
    // Copying an icon or growing the array can run out of memory. Both kinds of exception are
    // turned into false, and the MFC one has to be released with Delete.
    try
    {
        if (pIcon == nullptr)
        {
            if (pCmdItem->m_nIconIdx >= 0)
            {
                // The item's index goes to -1 before the others move down.
                const int nIconIdx = pCmdItem->m_nIconIdx;
                pCmdItem->m_nIconIdx = -1;
                RemoveIconAt(nIconIdx);
            }
            return true;
        }
        // A command without an icon gets a new slot at the end of the array. One that has an icon
        // keeps its slot, so no other item's index changes.
        CExtCmdIcon* pStored = GetIconAt(pCmdItem->m_nIconIdx);
        if (pStored == nullptr)
        {
            std::unique_ptr<CExtCmdIcon> pCopy(bTakeOwnership ? nullptr : new CExtCmdIcon(*pIcon));
            // The index is assigned only after Add has returned. If Add throws, the command still
            // has no icon, pCopy frees the copy, and an icon passed for ownership remains the
            // caller's.
            pCmdItem->m_nIconIdx = static_cast<int>(m_icons.Add(bTakeOwnership ? pIcon : pCopy.get()));
            pCopy.release();
        }
        else if (bTakeOwnership)
        {
            // Passing the icon that is already stored must change nothing, as deleting the old one
            // would destroy the new one too.
            if (pStored != pIcon)
            {
                m_icons[pCmdItem->m_nIconIdx] = pIcon;
                delete pStored;
            }
        }
        else if (pStored != pIcon)
            pStored->AssignFrom(*pIcon);
        return true;
    }
    catch (CException* e)
    {
        e->Delete();
    }
    catch (const std::bad_alloc&)
    {}
    return false;
}

CExtCmdIcon* CExtCmdProfile::GetCommandIcon(UINT nCmdID)
{
    CExtCmdItem* pCmdItem = FindCommand(nCmdID);
    return pCmdItem != nullptr ? GetIconAt(pCmdItem->m_nIconIdx) : nullptr;
}

bool CExtCmdProfile::SetCommandIcon(UINT nCmdID, const CExtCmdIcon& icon)
{
    // The const_cast is acceptable because without ownership the other overload only copies from
    // the icon and does not delete or keep it.
    return SetCommandIcon(nCmdID, icon.IsEmpty() ? nullptr : const_cast<CExtCmdIcon*>(&icon), false);
}

bool CExtCmdProfile::SetCommandIconFromBitmap(UINT nCmdID, const CExtBitmap& bitmap, COLORREF clrKey, const RECT* pRect)
{
    if (bitmap.IsEmpty())
        return SetCommandIcon(nCmdID, nullptr, false);
    CExtCmdIcon icon;
    if (!icon.m_bmpNormal.FromBitmapPart(bitmap, pRect))
        return false;
    // The part is brought to 32 bits per pixel before the key colour is replaced, and the
    // replacement is left out if that conversion fails.
    if (clrKey != COLORREF(-1) && icon.m_bmpNormal.ConvertTo32Bpp())
        icon.m_bmpNormal.ReplaceColorRange(clrKey, 0, 0);
    icon.OnIconChanged();
    // The icon is a local object, so the profile has to take a copy.
    return SetCommandIcon(nCmdID, &icon, false);
}

bool CExtCmdProfile::ImportMenuResource(UINT nMenuResourceID, bool bReplace, bool bLoadTips)
{
    CMenu menu;
    if (!g_ResourceManager->LoadMenu(menu, nMenuResourceID))
        return false;
    // ImportMenu copies the texts into items, so the menu can be destroyed right after it.
    const bool bImported = ImportMenu(menu.GetSafeHmenu(), bReplace, true, bLoadTips);
    menu.DestroyMenu();
    return bImported;
}

bool CExtCmdProfile::ImportMenu(HMENU hMenu, bool bReplace, bool bRecursive, bool bLoadTips)
{
    if (hMenu == nullptr || !::IsMenu(hMenu))
        return false;
    // GetMenuItemCount gives -1 on failure, in which case the loop does not run.
    const int nCount = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < nCount; ++i)
    {
        // The buffer starts empty and is one character longer than the length passed in cch, so an
        // item without text gives an empty string.
        char szText[kMaxItemText + 1] = "";
        MENUITEMINFOA mii = {};
        mii.cbSize = sizeof mii;
        mii.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_CHECKMARKS | MIIM_DATA | MIIM_STRING;
        mii.dwTypeData = szText;
        mii.cch = kMaxItemText;
        // Items are addressed by position (TRUE), since separators and sub-menus have no usable
        // command id. One that cannot be read is skipped and the import goes on.
        if (!::GetMenuItemInfoA(hMenu, static_cast<UINT>(i), TRUE, &mii))
            continue;
        if ((mii.fType & MFT_SEPARATOR) != 0)
            continue;
        if (mii.hSubMenu != nullptr)
        {
            // A sub-menu is no command of its own (its id is no command id).
            if (bRecursive)
                ImportMenu(mii.hSubMenu, bReplace, true, true);
            continue;
        }
        if (!CExtCmdManager::IsCommandId(mii.wID))
            continue;
        CExtCmdItem item(mii.wID);
        SplitMenuText(szText, item.m_sMenuText, item.m_sAccelText);
        if (bLoadTips)
            item.LoadTipsFromResource();
        UpdateCommand(&item, bReplace);
    }
    return true;
}

bool CExtCmdProfile::ImportToolbarResource(LPCTSTR lpszResourceName, UINT** ppIds, int* pnCount, bool bReplace,
                                           bool bLoadTips, COLORREF clrKey)
{
    // Both outputs are cleared first, so a false return leaves the caller with nullptr and 0.
    if (ppIds != nullptr)
        *ppIds = nullptr;
    if (pnCount != nullptr)
        *pnCount = 0;
    if (lpszResourceName == nullptr)
        return false;
    HRSRC hToolbarRes = nullptr, hBitmapRes = nullptr;
    HINSTANCE hToolbarModule =
        g_ResourceManager->FindResourceHandle(MAKEINTRESOURCE(241), lpszResourceName, nullptr, &hToolbarRes);
    HINSTANCE hBitmapModule = g_ResourceManager->FindResourceHandle(RT_BITMAP, lpszResourceName, nullptr, &hBitmapRes);
    if (hToolbarModule == nullptr || hToolbarRes == nullptr || hBitmapModule == nullptr || hBitmapRes == nullptr)
        return false;

    // Version, button width, button height, button count, then the ids.
    CExtResourceManager::CExtResourceMemoryBuffer buffer;
    if (!buffer.Load(hToolbarModule, hToolbarRes) || buffer.GetSize() < 8)
        return false;
    const BYTE* pData = buffer.GetBuffer();
    // Reads a 16-bit value by word index, low byte first: the bytes 0x10 0x00 give 16. The size
    // has to be checked before each use, here for the four header words.
    const auto word = [pData](size_t nIndex) {
        return static_cast<WORD>(pData[nIndex * 2] | (pData[nIndex * 2 + 1] << 8));
    };
    const int nButtonWidth = word(1);
    const int nButtonHeight = word(2);
    const int nButtonCount = word(3);
    // The ids follow the 8 header bytes at 2 bytes each, so three buttons need at least 14 bytes.
    if (buffer.GetSize() < 8u + 2u * static_cast<DWORD>(nButtonCount))
        return false;
    std::vector<UINT> ids(static_cast<size_t>(nButtonCount));
    for (int i = 0; i < nButtonCount; ++i)
        ids[static_cast<size_t>(i)] = word(4 + static_cast<size_t>(i));

    // Converted once: each button is then cut straight from it.
    CExtBitmap bitmap;
    if (!bitmap.LoadFromResourceHandle(hBitmapModule, hBitmapRes, true) || !bitmap.ConvertTo32Bpp())
        return false;

    // Counts pictures, not buttons: separators have an id but no picture in the bitmap. For the
    // ids 10, 0, 11 at width 16, command 11 uses picture 1, the columns from 16 up to 32.
    int nImage = 0;
    for (UINT nCmdID : ids)
    {
        if (nCmdID == 0)
            continue;
        const RECT rcImage = {nImage * nButtonWidth, 0, (nImage + 1) * nButtonWidth, nButtonHeight};
        // Advanced before anything can fail, so a button that is skipped does not shift the
        // pictures of those after it.
        ++nImage;
        std::unique_ptr<CExtCmdIcon> pIcon(new CExtCmdIcon);
        if (!pIcon->m_bmpNormal.FromBitmapPart(bitmap, &rcImage) || pIcon->IsEmpty())
            continue;
        if (clrKey != COLORREF(-1))
            pIcon->m_bmpNormal.ReplaceColorRange(clrKey, 0, 0);
        pIcon->OnIconChanged();
        CExtCmdItem item(nCmdID);
        if (bLoadTips)
            item.LoadTipsFromResource();
        // The command must be stored before its icon can be set. pIcon lets go only on success and
        // otherwise deletes the icon itself.
        if (UpdateCommand(&item, bReplace) && SetCommandIcon(nCmdID, pIcon.get(), true))
            pIcon.release();
    }

    // The array is for the caller to free with delete[]. With no buttons *ppIds stays nullptr
    // although the call succeeds.
    if (ppIds != nullptr && nButtonCount > 0)
    {
        *ppIds = new UINT[static_cast<size_t>(nButtonCount)];
        for (int i = 0; i < nButtonCount; ++i)
            (*ppIds)[i] = ids[static_cast<size_t>(i)];
    }
    if (pnCount != nullptr)
        *pnCount = nButtonCount;
    return true;
}

bool CExtCmdProfile::ImportToolBar(CToolBar* pToolBar, bool bReplace, bool bLoadTips)
{
    HWND hWndBar = pToolBar != nullptr ? pToolBar->GetSafeHwnd() : nullptr;
    if (hWndBar == nullptr)
        return false;
    HIMAGELIST hImageList = reinterpret_cast<HIMAGELIST>(::SendMessageA(hWndBar, TB_GETIMAGELIST, 0, 0));
    if (hImageList == nullptr)
        return false;
    const int nCount = static_cast<int>(::SendMessageA(hWndBar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < nCount; ++i)
    {
        // Separators report id 0 and are passed over.
        const UINT nCmdID = pToolBar->GetItemID(i);
        if (nCmdID == 0)
            continue;
        char szText[kMaxItemText + 1] = "";
        TBBUTTONINFOA tbbi = {};
        tbbi.cbSize = sizeof tbbi;
        tbbi.dwMask = TBIF_IMAGE | TBIF_TEXT;
        tbbi.pszText = szText;
        tbbi.cchText = kMaxItemText;
        int nImage = -1;
        // The message looks the button up by command id and answers -1 when it fails. Then the
        // image index is read by position instead, and the text is left empty.
        if (::SendMessageA(hWndBar, TB_GETBUTTONINFOA, nCmdID, reinterpret_cast<LPARAM>(&tbbi)) >= 0)
            nImage = tbbi.iImage;
        else
        {
            szText[0] = '\0';
            UINT nID = 0, nStyle = 0;
            pToolBar->GetButtonInfo(i, nID, nStyle, nImage);
        }
        CExtCmdItem item(nCmdID);
        item.m_sToolbarText = szText;
        if (bLoadTips)
            item.LoadTipsFromResource();
        // A negative image index stands for a button without a picture of its own, so only its
        // text is imported.
        if (!UpdateCommand(&item, bReplace) || nImage < 0)
            continue;
        // The local item was copied or merged, so the icon index has to be read from the stored
        // one. A command that has an icon at this point keeps it.
        CExtCmdItem* pStored = FindCommand(nCmdID);
        if (pStored == nullptr || pStored->m_nIconIdx >= 0)
            continue;
        HICON hIcon = ::ImageList_GetIcon(hImageList, nImage, ILD_NORMAL);
        if (hIcon == nullptr)
            continue;
        std::unique_ptr<CExtCmdIcon> pIcon(new CExtCmdIcon);
        pIcon->AssignFromHICON(hIcon, false);
        if (!pIcon->IsEmpty() && SetCommandIcon(nCmdID, pIcon.get(), true))
            pIcon.release();
    }
    return true;
}

bool CExtCmdProfile::SetBasicCommands(const UINT* pCommands, bool bOn)
{
    if (pCommands == nullptr)
        return false;
    bool bAllSet = true;
    for (const UINT* p = pCommands; *p != 0; ++p)
    {
        CExtCmdItem* pCmdItem = FindCommand(*p);
        // An id that cannot be marked only turns the result to false, and the loop carries on with
        // the rest of the list.
        if (CExtCmdItem::IsSystemCommandId(*p) || pCmdItem == nullptr)
        {
            bAllSet = false;
            continue;
        }
        pCmdItem->SetBasicCommand(bOn);
    }
    return bAllSet;
}

void CExtCmdProfile::OnPaintManagerChanged()
{
    // As in the handlers below, the items are called during a walk of the map, so they must not
    // add or remove commands of this profile.
    ForEachCommand([](CExtCmdItem* pCmdItem) { pCmdItem->OnPaintManagerChanged(); });
}

void CExtCmdProfile::OnSysColorChange(CExtPaintManager* pPM)
{
    ForEachCommand([pPM](CExtCmdItem* pCmdItem) { pCmdItem->OnSysColorChange(pPM); });
}

void CExtCmdProfile::OnSettingChange(CExtPaintManager* pPM, UINT uFlags, LPCTSTR lpszSection)
{
    ForEachCommand([=](CExtCmdItem* pCmdItem) { pCmdItem->OnSettingChange(pPM, uFlags, lpszSection); });
}

void CExtCmdProfile::OnDisplayChange(CExtPaintManager* pPM, INT nDepthBPP, int cxScreen, int cyScreen)
{
    ForEachCommand([=](CExtCmdItem* pCmdItem) { pCmdItem->OnDisplayChange(pPM, nDepthBPP, cxScreen, cyScreen); });
}

void CExtCmdProfile::OnThemeChanged(CExtPaintManager* pPM, WPARAM wParam, LPARAM lParam)
{
    ForEachCommand([=](CExtCmdItem* pCmdItem) { pCmdItem->OnThemeChanged(pPM, wParam, lParam); });
}

void CExtCmdProfile::ResetUsageStatistics()
{
    ForEachCommand([](CExtCmdItem* pCmdItem) { pCmdItem->ResetUsageCount(); });
    // Cleared after the items, so the total ends at 0 whatever their resets do.
    m_nTotalUsage = 0;
}

void CExtCmdProfile::AssignFrom(const CExtCmdProfile& other)
{
    if (&other == this)
        return;
    m_sName = other.m_sName;
    m_nRarelyUsedPercent = other.m_nRarelyUsedPercent;
    m_nTotalUsage = other.m_nTotalUsage;
    m_dwUserValue = other.m_dwUserValue;
    // The name and counters are already copied, but the old items must go before the new ones, or
    // ids missing from the other profile would survive.
    DeleteAllItems();
    other.ForEachCommand([this](CExtCmdItem* pCmdItem) {
        std::unique_ptr<CExtCmdItem> pCopy(CreateCommandItem(*pCmdItem));
        if (!pCopy)
            return;
        // The copy must point to this profile, not to the one it was copied from.
        pCopy->m_pProfile = this;
        m_cmds.SetAt(pCopy->m_nCmdID, pCopy.get());
        pCopy.release();
    });
    DeleteAllIcons();
    // The icons are copied in the same order, so the indices inside the copied items fit this
    // array without any change.
    for (INT_PTR i = 0; i < other.m_icons.GetSize(); ++i)
    {
        std::unique_ptr<CExtCmdIcon> pCopy(new CExtCmdIcon(*other.m_icons[i]));
        m_icons.Add(pCopy.get());
        pCopy.release();
    }
}

CExtCmdItem* CExtCmdProfile::CreateCommandItem(const CExtCmdItem& item)
{
    return new CExtCmdItem(item);
}
