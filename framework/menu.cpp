// CMenu (see menu.h).
#include "framework/menu.h"

#include "framework/gdi.h"
#include "framework/handlemap.h"
#include "framework/module.h"
#include "framework/string.h"
#include "framework/wnd.h"

namespace {

CObject* NewTempMenu(HANDLE h)
{
    CMenu* p = new CMenu;
    // Bypasses Attach, so the wrapper does not enter the permanent map, where it would take the
    // place of the owning object.
    p->m_hMenu = static_cast<HMENU>(h);
    return p;
}

void DeleteTempMenu(CObject* pObject)
{
    CMenu* p = static_cast<CMenu*>(pObject);
    p->m_hMenu = nullptr; // the handle belongs to someone else
    delete p;
}

const AFX_HANDLEMAP_CLASS g_menuMapClass = {NewTempMenu, DeleteTempMenu};

CHandleMap* MenuMap(BOOL bCreate = TRUE)
{
    return AfxGetHandleMap(&g_menuMapClass, bCreate);
}

} // namespace

IMPLEMENT_DYNCREATE(CMenu, CObject)

CMenu::CMenu() : m_hMenu(nullptr) {}

CMenu::~CMenu()
{
    // Destroys a menu that is still attached. A menu given to a window or added as a submenu is
    // destroyed by the system along with its owner, so Detach it first.
    DestroyMenu();
}

HMENU CMenu::GetSafeHmenu() const
{
    const CMenu* p = this;
    __asm__("" : "+r"(p)); // may be called through nullptr (see gdi.h)
    return p == nullptr ? nullptr : p->m_hMenu;
}

BOOL CMenu::CreateMenu()
{
    return Attach(::CreateMenu());
}

BOOL CMenu::CreatePopupMenu()
{
    return Attach(::CreatePopupMenu());
}

BOOL CMenu::LoadMenu(LPCTSTR lpszResourceName)
{
    HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, RT_MENU);
    return Attach(::LoadMenuA(hInst, lpszResourceName));
}

BOOL CMenu::LoadMenu(UINT nIDResource)
{
    return LoadMenu(MAKEINTRESOURCEA(nIDResource));
}

BOOL CMenu::LoadMenuIndirect(const void* lpMenuTemplate)
{
    return Attach(::LoadMenuIndirectA(lpMenuTemplate));
}

// Empties the object and its map entry through Detach before the handle dies, so that a reused
// handle value is not answered with this object. Submenus are destroyed along with the menu.
BOOL CMenu::DestroyMenu()
{
    if (m_hMenu == nullptr)
        return FALSE;
    return ::DestroyMenu(Detach());
}

CMenu* PASCAL CMenu::FromHandle(HMENU hMenu)
{
    return static_cast<CMenu*>(MenuMap()->FromHandle(hMenu));
}

CMenu* PASCAL CMenu::FromHandlePermanent(HMENU hMenu)
{
    CHandleMap* pMap = MenuMap(FALSE);
    return pMap ? static_cast<CMenu*>(pMap->LookupPermanent(hMenu)) : nullptr;
}

void PASCAL CMenu::DeleteTempMap()
{
    if (CHandleMap* pMap = MenuMap(FALSE))
        pMap->DeleteTemp();
}

// Requires an empty object. Setting the permanent entry does not remove a temporary wrapper
// already handed out for the same menu, but FromHandle on this thread returns this object from now
// on.
BOOL CMenu::Attach(HMENU hMenu)
{
    ASSERT(m_hMenu == nullptr);
    if (hMenu == nullptr)
        return FALSE;
    m_hMenu = hMenu;
    MenuMap()->SetPermanent(m_hMenu, this);
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU hMenu = m_hMenu;
    if (hMenu != nullptr)
    {
        CHandleMap* pMap = MenuMap(FALSE);
        // The entry may belong to another object, for instance when this is a temporary wrapper;
        // then only this object's own handle is cleared.
        if (pMap != nullptr && pMap->LookupPermanent(hMenu) == this)
            pMap->RemoveHandle(hMenu);
    }
    m_hMenu = nullptr;
    return hMenu;
}

// nIDNewItem is pointer-sized because with MF_POPUP it carries the submenu's handle instead of a
// command ID.
BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    return ::AppendMenuA(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp)
{
    // With MF_BITMAP the platform reads the text argument as a bitmap handle, hence the cast. The
    // menu does not own the bitmap, which must outlive its use there.
    return ::AppendMenuA(m_hMenu, nFlags | MF_BITMAP, nIDNewItem, reinterpret_cast<LPCSTR>(afx_detail::BitmapOf(pBmp)));
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    return ::InsertMenuA(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp)
{
    return ::InsertMenuA(m_hMenu, nPosition, nFlags | MF_BITMAP, nIDNewItem,
                         reinterpret_cast<LPCSTR>(afx_detail::BitmapOf(pBmp)));
}

BOOL CMenu::InsertMenuItem(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos)
{
    return ::InsertMenuItemA(m_hMenu, uItem, fByPos, lpMenuItemInfo);
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    return ::ModifyMenuA(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp)
{
    return ::ModifyMenuA(m_hMenu, nPosition, nFlags | MF_BITMAP, nIDNewItem,
                         reinterpret_cast<LPCSTR>(afx_detail::BitmapOf(pBmp)));
}

// Leaves a submenu opened by the item alive, whereas DeleteMenu destroys it; after this call
// someone must still destroy that submenu.
BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags)
{
    return ::RemoveMenu(m_hMenu, nPosition, nFlags);
}

BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags)
{
    return ::DeleteMenu(m_hMenu, nPosition, nFlags);
}

BOOL CMenu::SetMenuItemBitmaps(UINT nPosition, UINT nFlags, const CBitmap* pBmpUnchecked, const CBitmap* pBmpChecked)
{
    return ::SetMenuItemBitmaps(m_hMenu, nPosition, nFlags, afx_detail::BitmapOf(pBmpUnchecked),
                                afx_detail::BitmapOf(pBmpChecked));
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable)
{
    // Returns the previous state; the platform's -1 for a missing item becomes 0xFFFFFFFF.
    return static_cast<UINT>(::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable));
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck)
{
    return static_cast<UINT>(::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck));
}

BOOL CMenu::CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags)
{
    return ::CheckMenuRadioItem(m_hMenu, nIDFirst, nIDLast, nIDItem, nFlags);
}

UINT CMenu::GetMenuItemCount() const
{
    // A failure of -1 becomes 4294967295 here, so test for it before using the count as a loop
    // limit.
    return static_cast<UINT>(::GetMenuItemCount(m_hMenu));
}

UINT CMenu::GetMenuItemID(int nPos) const
{
    return ::GetMenuItemID(m_hMenu, nPos);
}

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const
{
    return ::GetMenuState(m_hMenu, nID, nFlags);
}

int CMenu::GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const
{
    // Without a usable buffer the call only asks for the length of the text, not counting a
    // terminator.
    if (lpString == nullptr || nMaxCount <= 0)
        return ::GetMenuStringA(m_hMenu, nIDItem, nullptr, 0, nFlags);
    lpString[0] = '\0';
    int nRes = ::GetMenuStringA(m_hMenu, nIDItem, lpString, nMaxCount, nFlags);
    // A text cut to the buffer is not always terminated: terminate it.
    if (nRes >= nMaxCount)
        nRes = nMaxCount - 1;
    // With nMaxCount 4 and a reported length of 4, nRes becomes 3 and the terminator goes to index
    // 3, inside the buffer; a failed lookup gives an empty string and 0.
    lpString[nRes > 0 ? nRes : 0] = '\0';
    return nRes > 0 ? nRes : 0;
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    // Ask for the length first so that long texts are not cut.
    const int nLen = ::GetMenuStringA(m_hMenu, nIDItem, nullptr, 0, nFlags);
    if (nLen <= 0)
    {
        rString.Empty();
        return 0;
    }
    // The limit counts the terminator, so a 5-character text needs 6. ReleaseBuffer then gets the
    // length actually copied.
    const int nResult = ::GetMenuStringA(m_hMenu, nIDItem, rString.GetBuffer(nLen + 1), nLen + 1, nFlags);
    rString.ReleaseBuffer(nResult);
    return nResult;
}

BOOL CMenu::GetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos) const
{
    return ::GetMenuItemInfoA(m_hMenu, uItem, fByPos, lpMenuItemInfo);
}

BOOL CMenu::SetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos)
{
    return ::SetMenuItemInfoA(m_hMenu, uItem, fByPos, lpMenuItemInfo);
}

CMenu* CMenu::GetSubMenu(int nPos) const
{
    // A position without a submenu gives a null handle and so nullptr. Otherwise the result may be
    // a temporary wrapper, valid until the temporaries are deleted.
    return CMenu::FromHandle(::GetSubMenu(m_hMenu, nPos));
}

UINT CMenu::GetDefaultItem(UINT gmdiFlags, BOOL fByPos) const
{
    // The platform takes these two arguments in the opposite order.
    return ::GetMenuDefaultItem(m_hMenu, fByPos, gmdiFlags);
}

BOOL CMenu::SetDefaultItem(UINT uItem, BOOL fByPos)
{
    return ::SetMenuDefaultItem(m_hMenu, uItem, fByPos);
}

BOOL CMenu::GetMenuInfo(LPMENUINFO lpcmi) const
{
    return ::GetMenuInfo(m_hMenu, lpcmi);
}

BOOL CMenu::SetMenuInfo(LPCMENUINFO lpcmi)
{
    return ::SetMenuInfo(m_hMenu, lpcmi);
}

DWORD CMenu::GetMenuContextHelpId() const
{
    return ::GetMenuContextHelpId(m_hMenu);
}

BOOL CMenu::SetMenuContextHelpId(DWORD dwContextHelpId)
{
    return ::SetMenuContextHelpId(m_hMenu, dwContextHelpId);
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect)
{
    // The 0 is a reserved argument. With TPM_RETURNCMD the result is the chosen command's ID, or 0
    // when nothing was chosen, rather than plain success.
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd->GetSafeHwnd(), lpRect);
}

BOOL CMenu::TrackPopupMenuEx(UINT fuFlags, int x, int y, CWnd* pWnd, LPTPMPARAMS lptpm)
{
    return ::TrackPopupMenuEx(m_hMenu, fuFlags, x, y, pWnd->GetSafeHwnd(), lptpm);
}

void CMenu::DrawItem(LPDRAWITEMSTRUCT)
{
    // Owner-drawn menus must override this.
    ASSERT(FALSE);
}

void CMenu::MeasureItem(LPMEASUREITEMSTRUCT)
{
    // Owner-drawn menus must override this.
    ASSERT(FALSE);
}
