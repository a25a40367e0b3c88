// The list popup and its list box.
#include "toolkit/menu/popup_list_box_menu_wnd.h"

#include "toolkit/base/registered_message.h"

#include "toolkit/frame/memory_dc.h"
#include "toolkit/frame/ncsb.h"
#include "toolkit/menu/menu_messages.h"
#include "toolkit/menu/popup_menu_bar_services.h"
#include "toolkit/menu/popup_menu_site.h"
#include "toolkit/menu/popup_menu_site_services.h"
#include "toolkit/menu/menu_internal.h"
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <algorithm>
#include <cstring>

using ext_menu_detail::IsWnd;

IMPLEMENT_DYNAMIC(CExtPopupInplaceListBox, CListBox)
IMPLEMENT_DYNCREATE(CExtPopupListBoxMenuWnd, CExtPopupControlMenuWnd)

#define LIST_MSG(name) ::RegisterWindowMessageA(ext_msg_name::name)
UINT CExtPopupInplaceListBox::g_nMsgPopupListBoxInitContent = LIST_MSG(kPopupInplaceListBoxInitContent);
UINT CExtPopupInplaceListBox::g_nMsgPopupListBoxItemMeasure = LIST_MSG(kPopupInplaceListBoxItemMeasure);
UINT CExtPopupInplaceListBox::g_nMsgPopupListBoxItemDraw = LIST_MSG(kPopupInplaceListBoxItemDraw);
UINT CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndOK = LIST_MSG(kPopupInplaceListBoxSelEndOK);
UINT CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndCancel = LIST_MSG(kPopupInplaceListBoxSelEndCancel);
UINT CExtPopupInplaceListBox::g_nMsgPopupListBoxSelChange = LIST_MSG(kPopupInplaceListBoxSelChange);
UINT CExtPopupInplaceListBox::g_nMsgPopupListBoxItemClick = LIST_MSG(kPopupInplaceListBoxItemClick);
#undef LIST_MSG

namespace {

// The key was down when the message being handled was posted (the
// message-queue state, not the asynchronous one).
bool IsKeyDownForMessage(int nVirtKey)
{
    // The high bit tells whether the key is down; the low bit is the toggle state and is masked
    // out.
    return (::GetKeyState(nVirtKey) & 0x8000) != 0;
}

// The list of the list popup, with the themed non-client scroll bars.
typedef CExtNCSB<CExtPopupInplaceListBox> CPopupListBoxWithScrollBars;

} // namespace

// ---------------------------------------------------------------------------
// The list box

CExtPopupInplaceListBox::CExtPopupInplaceListBox() = default;

CExtPopupInplaceListBox::~CExtPopupInplaceListBox()
{
    // Frees the records still held. The array is emptied too, so a destructor run after
    // LB_RESETCONTENT frees nothing twice.
    DeleteAllRecords();
}

void CExtPopupInplaceListBox::PostNcDestroy()
{
    CListBox::PostNcDestroy();
    // MFC makes this call last for a window, so an object made with new may delete itself here. No
    // member may be touched after it.
    if ((m_nListBoxOptions & OPT_AUTO_DELETE) != 0)
        delete this;
}

void CExtPopupInplaceListBox::DeleteAllRecords()
{
    for (int i = 0; i < m_arrItems.GetSize(); ++i)
        delete m_arrItems.GetAt(i);
    m_arrItems.RemoveAll();
}

// Looks the parent up among the permanent MFC objects, so no temporary wrapper is made. The result
// is null before the window exists or when the parent is not a menu popup, and callers must check
// for that.
CExtPopupMenuWnd* CExtPopupInplaceListBox::GetPopupMenu() const
{
    if (m_hWnd == nullptr)
        return nullptr;
    CWnd* pParent = CWnd::FromHandlePermanent(::GetParent(m_hWnd));
    return pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CExtPopupMenuWnd))
               ? static_cast<CExtPopupMenuWnd*>(pParent)
               : nullptr;
}

// Sends synchronously, so callers may pass the address of a local structure in wParam; the
// receiver must not keep it. The result 0 stands both for a missing receiver and for a receiver
// that answered 0.
LRESULT CExtPopupInplaceListBox::SendToReceiver(UINT nMessage, WPARAM wParam) const
{
    CExtPopupMenuWnd* pPopup = GetPopupMenu();
    const HWND hWndReceiver = pPopup != nullptr ? pPopup->GetCmdReceiverHWND() : nullptr;
    if (!IsWnd(hWndReceiver))
        return 0;
    return ::SendMessageA(hWndReceiver, nMessage, wParam, m_lParamCookie);
}

// The result -1 means that the item has no colour of its own, and DrawItemDefault then takes the
// theme colour. The index is checked against the list and the record array separately, because
// their lengths can differ for a moment while items are added or removed.
COLORREF CExtPopupInplaceListBox::GetItemTextColor(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount() || nIndex >= m_arrItems.GetSize())
        return COLORREF(-1);
    return m_arrItems.GetAt(nIndex)->m_clrText;
}

COLORREF CExtPopupInplaceListBox::GetItemBkColor(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount() || nIndex >= m_arrItems.GetSize())
        return COLORREF(-1);
    return m_arrItems.GetAt(nIndex)->m_clrBack;
}

void CExtPopupInplaceListBox::SetItemTextColor(int nIndex, COLORREF clr)
{
    if (nIndex >= 0 && nIndex < GetCount() && nIndex < m_arrItems.GetSize())
        m_arrItems.GetAt(nIndex)->m_clrText = clr;
}

void CExtPopupInplaceListBox::SetItemBkColor(int nIndex, COLORREF clr)
{
    if (nIndex >= 0 && nIndex < GetCount() && nIndex < m_arrItems.GetSize())
        m_arrItems.GetAt(nIndex)->m_clrBack = clr;
}

void CExtPopupInplaceListBox::EnableItem(int nIndex, bool bEnable)
{
    if (nIndex < 0 || nIndex >= GetCount() || nIndex >= m_arrItems.GetSize())
        return;
    POPUPLISTBOXITEM* pItem = m_arrItems.GetAt(nIndex);
    pItem->m_nFlags = static_cast<BYTE>(bEnable ? (pItem->m_nFlags | POPUPLISTBOXITEM::ENABLED)
                                                : (pItem->m_nFlags & ~POPUPLISTBOXITEM::ENABLED));
}

bool CExtPopupInplaceListBox::IsItemEnabled(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return false;
    // An item without a record counts as enabled, unlike an index outside the list.
    if (nIndex >= m_arrItems.GetSize())
        return true;
    return (m_arrItems.GetAt(nIndex)->m_nFlags & POPUPLISTBOXITEM::ENABLED) != 0;
}

int CExtPopupInplaceListBox::FirstEnabled() const
{
    for (int i = 0; i < GetCount(); ++i)
        if (IsItemEnabled(i))
            return i;
    return -1;
}

int CExtPopupInplaceListBox::LastEnabled() const
{
    for (int i = GetCount() - 1; i >= 0; --i)
        if (IsItemEnabled(i))
            return i;
    return -1;
}

const char g_szExtTypedCharacters[] = "~`!@#$%^&*()_-+={}[]:;\"'|\\<,>.?/ ";
// sizeof counts the terminating null, hence the minus one.
static_assert(sizeof g_szExtTypedCharacters - 1 == 33, "33 typed characters");

bool CExtPopupInplaceListBox::IsSearchCharacter(char ch)
{
    // Needed because strchr also finds the terminator: without this test, a key that yields no
    // character would count as a search character.
    if (ch == '\0')
        return false;
    if (::IsCharAlphaNumericA(ch))
        return true;
    return std::strchr(g_szExtTypedCharacters, ch) != nullptr;
}

// Translates the key with the current keyboard state and the thread's layout, so Shift is taken
// into account: on a US layout, Shift and the 1 key give "!". Exactly one resulting character is
// accepted; a dead key, no character or two characters give '\0'.
char CExtPopupInplaceListBox::CharOfKey(UINT nVirtKey) const
{
    BYTE keyState[256] = {};
    if (!::GetKeyboardState(keyState))
        return '\0';
    const HKL hkl = ::GetKeyboardLayout(0);
    WORD chars[2] = {};
    if (::ToAsciiEx(nVirtKey, ::MapVirtualKeyExA(nVirtKey, 0, hkl), keyState, chars, 0, hkl) != 1)
        return '\0';
    return static_cast<char>(chars[0] & 0xFF);
}

// Searches circularly from the item after nAfter, ignoring case and skipping disabled and empty
// items, so typing the same letter again steps through its matches. The item at nAfter is tried
// last and can be the result.
int CExtPopupInplaceListBox::FindEnabledByFirstChar(char ch, int nAfter) const
{
    const int nCount = GetCount();
    if (nCount <= 0 || ch == '\0')
        return -1;
    char chUpper[2] = {ch, '\0'};
    ::CharUpperA(chUpper);
    CString sText;
    for (int k = 1; k <= nCount; ++k)
    {
        // With 5 items and nAfter 3, the order is 4, 0, 1, 2, 3. A negative nAfter counts as -1,
        // so the search starts at item 0.
        const int i = ((nAfter < 0 ? -1 : nAfter) + k) % nCount;
        if (!IsItemEnabled(i))
            continue;
        GetText(i, sText);
        if (sText.IsEmpty())
            continue;
        char chFirst[2] = {sText[0], '\0'};
        ::CharUpperA(chFirst);
        if (chFirst[0] == chUpper[0])
            return i;
    }
    return -1;
}

bool CExtPopupInplaceListBox::OnListKey(UINT nVirtKey)
{
    // Characters are tried before navigation keys. A search character is consumed even if no item
    // matches, so the native list box does not run its own search on it.
    const char ch = CharOfKey(nVirtKey);
    if (IsSearchCharacter(ch))
    {
        const int nFound = FindEnabledByFirstChar(ch, GetCurSel());
        if (nFound >= 0)
            SetCurSel(nFound);
        return true;
    }
    const int nCur = GetCurSel();
    // Any negative value leaves the selection alone. FirstEnabled and LastEnabled return -1 for a
    // list with no enabled item, which ends the same way.
    int nNew = -2;
    switch (nVirtKey)
    {
    case VK_PRIOR:
    case VK_HOME:
        nNew = FirstEnabled();
        break;
    case VK_NEXT:
    case VK_END:
        nNew = LastEnabled();
        break;
    case VK_UP:
    case VK_LEFT:
        if (nCur < 0)
            nNew = LastEnabled();
        else
        {
            // Starting from the current item keeps the selection where it is when no enabled item
            // lies above. With item 3 current and items 1 and 2 disabled, the result is 0, or 3 if
            // item 0 is disabled too.
            nNew = nCur;
            for (int i = nCur - 1; i >= 0; --i)
                if (IsItemEnabled(i))
                {
                    nNew = i;
                    break;
                }
        }
        break;
    case VK_DOWN:
    case VK_RIGHT:
        if (nCur < 0)
            nNew = FirstEnabled();
        else
        {
            nNew = nCur;
            for (int i = nCur + 1; i < GetCount(); ++i)
                if (IsItemEnabled(i))
                {
                    nNew = i;
                    break;
                }
        }
        break;
    default:
        return false;
    }
    // The selection is set without a notification. OnInputRetranslate compares the selection
    // before and after the key and calls OnSelChange itself.
    if (nNew >= 0 && nNew != nCur)
        SetCurSel(nNew);
    return true;
}

void CExtPopupInplaceListBox::OnHoverSelection(const POINT& ptClient)
{
    const int nCount = GetCount();
    if (nCount <= 0)
        return;
    // The low word is the nearest item and the high word is nonzero when the point lies outside
    // the client area, so an index comes back even for a point beside the list.
    const LRESULT lHit = SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(ptClient.x, ptClient.y));
    int nIndex = LOWORD(lHit);
    const bool bOutside = HIWORD(lHit) != 0;
    if (bOutside && ::GetCapture() == m_hWnd)
    {
        // Held outside: the selection walks on beyond the visible items.
        const int nTop = GetTopIndex();
        // Above the visible part the nearest item is the top one. With item 5 on top, the hit 5
        // becomes 4, and SetCurSel scrolls that item into view.
        if (nIndex <= nTop)
        {
            if (nTop > 0)
                nIndex = nTop - 1;
        }
        else if (nIndex >= nCount - 2 && nIndex + 1 < nCount)
            nIndex = nIndex + 1;
    }
    // Leaving out the current item keeps small mouse moves within one item from notifying again. A
    // disabled item does not take the selection, so the previous one stays.
    if (nIndex < 0 || nIndex >= nCount || nIndex == GetCurSel() || !IsItemEnabled(nIndex))
        return;
    SetCurSel(nIndex);
    OnSelChange();
}

bool CExtPopupInplaceListBox::IsOwnerDrawn() const
{
    return (GetStyle() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
}

// Draws the visible items into an offscreen buffer. For each it sends WM_DRAWITEM to the list
// itself, where WindowProc recognises the control's own ID and passes the structure to DrawItem.
void CExtPopupInplaceListBox::PaintOwnerDrawn()
{
    CPaintDC dcPaint(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    CExtMemoryDC dc(&dcPaint, &rcClient, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_FILL_BACKGROUND);
    dc.FillSolidRect(&rcClient, ::GetSysColor(COLOR_WINDOW));
    HGDIOBJ hOldFont = nullptr;
    if (HFONT hFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)))
        hOldFont = ::SelectObject(dc.GetSafeHdc(), hFont);
    const int nCount = GetCount();
    const int nCur = GetCurSel();
    const HWND hWnd = m_hWnd;
    for (int i = std::max(0, GetTopIndex()); i < nCount; ++i)
    {
        CRect rcItem;
        GetItemRect(i, &rcItem);
        // Items run downwards, so the first one that starts below the client area ends the loop.
        if (rcItem.top > rcClient.bottom)
            break;
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_LISTBOX;
        dis.CtlID = static_cast<UINT>(GetDlgCtrlID());
        dis.itemID = static_cast<UINT>(i);
        dis.itemAction = ODA_DRAWENTIRE;
        // GetSel returns -1 on error, so the test is for a positive value and not merely for
        // nonzero.
        dis.itemState = (GetSel(i) > 0 ? ODS_SELECTED : 0) | (i == nCur ? ODS_FOCUS : 0);
        dis.hwndItem = m_hWnd;
        dis.hDC = dc.GetSafeHdc();
        dis.rcItem = rcItem;
        dis.itemData = 0;
        ::SendMessageA(hWnd, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        // The drawing callback or the receiver may destroy the list, so its handle is checked
        // before the next item is touched.
        if (!IsWnd(hWnd))
            return;
    }
    if (hOldFont != nullptr)
        ::SelectObject(dc.GetSafeHdc(), hOldFont);
}

// Asks the callback first and the command receiver only if the callback is absent or returns
// false. DrawItemDefault is not a fallback here: a handler that wants the standard look has to
// call it.
void CExtPopupInplaceListBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (m_pCbItemDraw != nullptr && m_pCbItemDraw(*this, m_pDrawMeasureCookie, lpDrawItemStruct))
        return;
    ITEM_DRAW_DATA data = {this, lpDrawItemStruct};
    SendToReceiver(g_nMsgPopupListBoxItemDraw, reinterpret_cast<WPARAM>(&data));
}

void CExtPopupInplaceListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    // A true result means that the callback has filled in the size, and the receiver is not asked.
    if (m_pCbItemMeasure != nullptr && m_pCbItemMeasure(*this, m_pDrawMeasureCookie, lpMeasureItemStruct))
        return;
    ITEM_MEASURE_DATA data = {this, lpMeasureItemStruct};
    SendToReceiver(g_nMsgPopupListBoxItemMeasure, reinterpret_cast<WPARAM>(&data));
}

// Measures the item's text in the list's font and adds the margins on both sides. A text of 40 by
// 13 with margins of 3 and 2 gives 46 by 17. DrawItemDefault should get the same margins, since it
// takes them off again.
void CExtPopupInplaceListBox::MeasureItemDefault(CExtPopupInplaceListBox& wndListBox, LPMEASUREITEMSTRUCT pMIS,
                                                 const SIZE& sizeMargins)
{
    if (pMIS == nullptr)
        return;
    CString sText;
    if (static_cast<int>(pMIS->itemID) >= 0 && static_cast<int>(pMIS->itemID) < wndListBox.GetCount())
        wndListBox.GetText(static_cast<int>(pMIS->itemID), sText);
    CWindowDC dc(nullptr);
    HFONT hFont = reinterpret_cast<HFONT>(wndListBox.SendMessage(WM_GETFONT));
    // The list may have no font set yet, for instance if it is measured before WM_CREATE has
    // assigned one.
    if (hFont == nullptr)
        hFont = static_cast<HFONT>(g_PaintManager->m_FontNormal.GetSafeHandle());
    const HGDIOBJ hOld = ::SelectObject(dc.GetSafeHdc(), hFont);
    CRect rc(0, 0, 0, 0);
    // An empty text would measure as zero height. The sample has a tall letter and a descender, so
    // an empty item gets the height of a normal line.
    const CString sMeasured = sText.IsEmpty() ? CString("Wg") : sText;
    ExtDrawText(dc.GetSafeHdc(), sMeasured, sMeasured.GetLength(), &rc, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(dc.GetSafeHdc(), hOld);
    pMIS->itemWidth = static_cast<UINT>(rc.Width() + 2 * sizeMargins.cx);
    pMIS->itemHeight = static_cast<UINT>(rc.Height() + 2 * sizeMargins.cy);
}

void CExtPopupInplaceListBox::DrawItemDefault(CExtPopupInplaceListBox& wndListBox, LPDRAWITEMSTRUCT pDIS,
                                              const SIZE& sizeMargins)
{
    // Windows uses the item ID -1 for an empty list box; as an unsigned value it has to be cast to
    // be seen as negative.
    if (pDIS == nullptr || static_cast<int>(pDIS->itemID) < 0)
        return;
    const int nIndex = static_cast<int>(pDIS->itemID);
    if (nIndex >= wndListBox.GetCount())
        return;
    CExtPaintManager* pPM = g_PaintManager.CurrentPaintManager();
    CDC* pDC = CDC::FromHandle(pDIS->hDC);
    const CRect rcItem(pDIS->rcItem);
    const bool bSelected = (pDIS->itemState & ODS_SELECTED) != 0;
    const bool bEnabled = wndListBox.IsItemEnabled(nIndex);
    COLORREF clrBack = wndListBox.GetItemBkColor(nIndex);
    // Selection overrides the item's own background, and the theme's window colour fills in when
    // the item has none. The disabled state does not change the background.
    if (bSelected)
        clrBack = pPM->GetColor(COLOR_HIGHLIGHT, &wndListBox);
    else if (clrBack == COLORREF(-1))
        clrBack = pPM->GetColor(COLOR_WINDOW, &wndListBox);
    COLORREF clrText = wndListBox.GetItemTextColor(nIndex);
    // The order sets the priority: selected, disabled, the item's own colour, then the theme's. A
    // disabled item with its own text colour is therefore still drawn grey.
    if (bSelected)
        clrText = pPM->GetColor(COLOR_HIGHLIGHTTEXT, &wndListBox);
    else if (!bEnabled)
        clrText = pPM->GetColor(COLOR_GRAYTEXT, &wndListBox);
    else if (clrText == COLORREF(-1))
        clrText = pPM->GetColor(COLOR_WINDOWTEXT, &wndListBox);
    pDC->FillSolidRect(&rcItem, clrBack);
    CString sText;
    wndListBox.GetText(nIndex, sText);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF clrOld = pDC->SetTextColor(clrText);
    CRect rcText(rcItem);
    rcText.DeflateRect(sizeMargins.cx, sizeMargins.cy);
    ExtDrawText(pDC->GetSafeHdc(), sText, sText.GetLength(), &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    pDC->SetTextColor(clrOld);
    pDC->SetBkMode(nOldMode);
    if (bSelected && (pDIS->itemState & ODS_FOCUS) != 0)
        pDC->DrawFocusRect(&rcItem);
}

// ---------------------------------------------------------------------------
// Ending the selection

void CExtPopupInplaceListBox::OnSelEndOK()
{
    // Accepts the selection once per window: the first ending, whether OK or cancel, sets the
    // flag, and later calls return here until WM_CREATE clears it.
    if (IsSelectionEnded())
        return;
    // Set before anything else runs. Closing the popup destroys the list, whose WM_DESTROY calls
    // OnSelEndCancel, and without the flag a cancel would be reported after the OK.
    m_nListBoxOptions |= OPT_SELECTION_ENDED;
    // Both handles are taken now because the callback may destroy the windows; afterwards they can
    // still be tested, while the object may be gone.
    const HWND hWnd = m_hWnd;
    CExtPopupMenuWnd* pPopup = GetPopupMenu();
    const HWND hWndPopup = pPopup != nullptr ? pPopup->GetSafeHwnd() : nullptr;
    // A callback that returns true takes over the rest: the receiver is not told and this method
    // closes neither the popup nor the bars' tracking.
    if (m_pCbSelection != nullptr && m_pCbSelection(*this, m_pSelectionCookie, SELECTION_END_OK))
        return;
    if (IsWnd(hWnd))
    {
        SELECTION_DATA data = {this, GetCurSel()};
        SendToReceiver(g_nMsgPopupListBoxSelEndOK, reinterpret_cast<WPARAM>(&data));
    }
    // The popup closes; the list goes with it, so nothing of it is touched
    // from here on.
    if (IsWnd(hWndPopup))
    {
        // Destroying a layered popup comes back through OnSelEndCancel(true), which does nothing
        // now that the flag is set. Other popups are closed by WM_CANCELMODE.
        if (pPopup->IsLayeredPopup())
            pPopup->DestroyWindow();
        else
            ::SendMessageA(hWndPopup, WM_CANCELMODE, 0, 0);
    }
    CExtServices::Get<CExtPopupMenuBarServices>().CancelAllBarsTracking();
}

// Ends the selection without accepting it. With bDestroying the popup is already on its way out,
// so this branch sends no message and closes nothing; otherwise it follows the same steps as
// OnSelEndOK, with the cancel code and message.
void CExtPopupInplaceListBox::OnSelEndCancel(bool bDestroying)
{
    if (IsSelectionEnded())
        return;
    m_nListBoxOptions |= OPT_SELECTION_ENDED;
    CExtPopupMenuWnd* pPopup = GetPopupMenu();
    if (bDestroying)
    {
        // A popup that is not the site's top menu is told that its control is released, and the
        // selection callback is not called on this path.
        if (pPopup != nullptr && CExtPopupMenuWnd::GetMenuSite().GetTopMenu() != pPopup)
        {
            pPopup->OnHostedControlReleased();
            return;
        }
        if (m_pCbSelection != nullptr)
            m_pCbSelection(*this, m_pSelectionCookie, SELECTION_DESTROYED);
        return;
    }
    const HWND hWnd = m_hWnd;
    const HWND hWndPopup = pPopup != nullptr ? pPopup->GetSafeHwnd() : nullptr;
    if (m_pCbSelection != nullptr && m_pCbSelection(*this, m_pSelectionCookie, SELECTION_END_CANCEL))
        return;
    if (IsWnd(hWnd))
    {
        SELECTION_DATA data = {this, GetCurSel()};
        SendToReceiver(g_nMsgPopupListBoxSelEndCancel, reinterpret_cast<WPARAM>(&data));
    }
    if (IsWnd(hWndPopup))
        ::SendMessageA(hWndPopup, WM_CANCELMODE, 0, 0);
    CExtServices::Get<CExtPopupMenuBarServices>().CancelAllBarsTracking();
}

// Reports a new selection in three steps: the callback, the text of the parent menu's item, then
// the receiver. A callback that returns true stops the other two, so the parent item keeps its old
// text.
void CExtPopupInplaceListBox::OnSelChange()
{
    if (m_pCbSelection != nullptr && m_pCbSelection(*this, m_pSelectionCookie, SELECTION_CHANGED))
        return;
    const HWND hWnd = m_hWnd;
    if (!IsWnd(hWnd))
        return;
    // The item of the parent menu that opened the list shows the chosen text.
    CExtPopupMenuWnd* pPopup = GetPopupMenu();
    CExtPopupMenuWnd* pParent = pPopup != nullptr ? pPopup->GetParentMenuWnd() : nullptr;
    // Without LBS_HASSTRINGS a list box holds item data instead of strings, and GetText would not
    // yield a text to show.
    if (pParent != nullptr && IsWnd(pParent->GetSafeHwnd()) && (GetStyle() & LBS_HASSTRINGS) != 0)
    {
        const int nItem = pParent->ItemFindBySubMenu(pPopup);
        if (nItem >= 0)
        {
            CString sText;
            // With no selection sText stays empty, which clears the parent item's text and its
            // 0x02 bit below. That bit is kept set exactly when the text is not empty.
            const int nCur = GetCurSel();
            if (nCur >= 0)
                GetText(nCur, sText);
            CExtPopupMenuWnd::MENUITEMDATA& item = pParent->ItemGetAt(nItem);
            item.m_sInplaceEditText = sText;
            if (sText.IsEmpty())
                item.m_nInplaceBits &= static_cast<BYTE>(~0x02);
            else
                item.m_nInplaceBits |= 0x02;
            ::InvalidateRect(pParent->GetSafeHwnd(), nullptr, FALSE);
            ::UpdateWindow(pParent->GetSafeHwnd());
        }
    }
    SELECTION_DATA data = {this, GetCurSel()};
    SendToReceiver(g_nMsgPopupListBoxSelChange, reinterpret_cast<WPARAM>(&data));
}

// Returns true when the click has been dealt with, which keeps WM_LBUTTONUP from ending the
// selection. If a callback is set, its answer is final and the receiver is not asked.
bool CExtPopupInplaceListBox::OnItemClick()
{
    if (m_pCbItemClick != nullptr)
        return m_pCbItemClick(*this, m_pItemClickCookie);
    SELECTION_DATA data = {this, GetCurSel()};
    return SendToReceiver(g_nMsgPopupListBoxItemClick, reinterpret_cast<WPARAM>(&data)) > 0;
}

// ---------------------------------------------------------------------------
// Input handed over by the popup

LRESULT CExtPopupInplaceListBox::OnInputRetranslate(CExtPopupControlMenuWnd::InputRetranslateData& data)
{
    bool bDummy = false;
    // Binding to a local when the caller passed no pointer lets the branches below write the flag
    // without a null check.
    bool& bNoEat = data.m_pbNoEat != nullptr ? *data.m_pbNoEat : bDummy;
    switch (data.m_nKind)
    {
    case CExtPopupControlMenuWnd::INPUT_MOUSE_MOVE:
    {
        POINT ptScreen;
        ::GetCursorPos(&ptScreen);
        // Another window may cover the list at the cursor; the move is then left to the popup.
        if (::WindowFromPoint(ptScreen) != m_hWnd)
            return 0;
        bNoEat = false;
        const CPoint pt(data.m_x, data.m_y);
        CRect rcClient;
        GetClientRect(&rcClient);
        // Inside the client area the move is sent in client coordinates. Elsewhere in the window
        // it is treated as a move over the vertical scroll bar, and a non-client message takes
        // screen coordinates.
        if (rcClient.PtInRect(pt))
            SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
        else
            SendMessage(WM_NCMOUSEMOVE, HTVSCROLL, MAKELPARAM(ptScreen.x, ptScreen.y));
        return 1;
    }
    case CExtPopupControlMenuWnd::INPUT_MOUSE_CLICK:
        return 0;
    case CExtPopupControlMenuWnd::INPUT_MOUSE_WHEEL:
    {
        bNoEat = true;
        const int nCount = GetCount();
        // HIWORD is unsigned: a delta of -120 arrives as 65416, and the cast restores the sign.
        const short nDelta = static_cast<short>(HIWORD(data.m_wParamWheel));
        // A list that cannot scroll still reports the wheel as handled.
        if ((GetStyle() & WS_VSCROLL) == 0 || nCount == 0 || nDelta == 0)
            return 1;
        int nLines = CExtPmHolder::GetHolder() != nullptr ? CExtPmHolder::GetHolder()->GetWheelScrollLines() : 3;
        if (nLines == CExtPmHolder::WHEEL_LINES_PAGE)
        {
            CRect rcClient;
            GetClientRect(&rcClient);
            // At least 1, so that a zero height or the error value -1 cannot spoil the division.
            const int nItemHeight = std::max(1, GetItemHeight(0));
            nLines = rcClient.Height() / nItemHeight;
        }
        // Never below two lines; one line fewer than the setting above two.
        nLines = std::max(nLines, 2);
        if (nLines > 2)
            --nLines;
        // A positive delta means away from the user and scrolls up. With a setting of 3 lines, 2
        // are used, so top item 10 becomes 8, or 12 for a negative delta.
        int nTop = GetTopIndex() + (nDelta > 0 ? -nLines : nLines);
        nTop = std::max(0, std::min(nTop, nCount - 1));
        SetTopIndex(nTop);
        POINT pt;
        ::GetCursorPos(&pt);
        ::ScreenToClient(m_hWnd, &pt);
        // The items have moved under a still pointer, so moves are simulated to let
        // OnHoverSelection select the item now below it. The second one ends at the true position.
        SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x + 1, pt.y));
        SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
        Invalidate();
        return 1;
    }
    case CExtPopupControlMenuWnd::INPUT_KEY:
    {
        UINT nKey = data.m_nKey;
        // Alt cancels the list whatever key comes with it, so this test stands before the others.
        if (IsKeyDownForMessage(VK_MENU))
        {
            OnSelEndCancel(false);
            return 1;
        }
        // Ctrl keys, and Shift keys other than Tab, belong to others;
        // a Shift key that types a search character (such as "~") searches.
        if (IsKeyDownForMessage(VK_CONTROL))
            return 0;
        // Tab is exempt because Shift+Tab is turned into a step up below.
        if (IsKeyDownForMessage(VK_SHIFT) && nKey != VK_TAB && !IsSearchCharacter(CharOfKey(nKey)))
            return 0;
        switch (nKey)
        {
        case VK_ESCAPE:
            OnSelEndCancel(false);
            return 1;
        case VK_RETURN:
            OnSelEndOK();
            return 1;
        case VK_SPACE:
            // Space acts as a click here and so does not reach the character search, although it
            // counts as a search character. The result is ignored, so the list stays open unless
            // the click handler closes it.
            OnItemClick();
            return 1;
        case VK_RIGHT:
            // Consumed without effect, so on this path Right does not move the selection as it
            // does in OnListKey.
            return 1;
        case VK_LEFT:
            if (auto* pPopup = dynamic_cast<CExtPopupControlMenuWnd*>(GetPopupMenu()))
                pPopup->ReturnToParentItem();
            return 1;
        case VK_TAB:
            nKey = IsKeyDownForMessage(VK_SHIFT) ? VK_UP : VK_DOWN;
            break;
        default:
            break;
        }
        const HWND hWnd = m_hWnd;
        const int nOld = GetCurSel();
        // Goes through WindowProc to OnListKey, or to the native list box for keys that OnListKey
        // refuses. The low word carries the repeat count and the high word the key flags, as
        // WM_KEYDOWN expects.
        SendMessage(WM_KEYDOWN, nKey, MAKELPARAM(data.m_nRepeatCount, data.m_nMessageOrKeyFlags));
        // Handling the key may have destroyed the list, so the handle is tested before the
        // selection is read.
        if (IsWnd(hWnd) && GetCurSel() != nOld)
            OnSelChange();
        return 0;
    }
    default:
        return 0;
    }
}

// Keeps m_arrItems parallel to the list's items by intercepting the LB_ messages. This covers
// CListBox's own methods as well, since they send the same messages.
LRESULT CExtPopupInplaceListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The number of a registered message is known only at run time, so it cannot be a case label
    // and is tested before the switch.
    if (ExtIsRegisteredMessage(message, CExtPopupControlMenuWnd::g_nMsgControlInputRetranslate))
    {
        auto* pData = reinterpret_cast<CExtPopupControlMenuWnd::InputRetranslateData*>(wParam);
        return pData != nullptr ? OnInputRetranslate(*pData) : 0;
    }
    switch (message)
    {
    case WM_CREATE:
    {
        // Cleared before the base call, so that an object whose window is created again can end
        // its selection anew.
        m_nListBoxOptions &= static_cast<BYTE>(~OPT_SELECTION_ENDED);
        const LRESULT lResult = CListBox::WindowProc(message, wParam, lParam);
        if (lResult == -1)
            return lResult;
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(g_PaintManager->m_FontNormal.GetSafeHandle()), FALSE);
        // The content is filled in while Create is still running. The callbacks and cookies must
        // therefore be set beforehand, and the font is already in place for measuring.
        if (m_pCbInitContent == nullptr || !m_pCbInitContent(*this, m_pInitContentCookie))
            SendToReceiver(g_nMsgPopupListBoxInitContent, reinterpret_cast<WPARAM>(this));
        return lResult;
    }
    case LB_ADDSTRING:
    case LB_ADDFILE:
    case LB_INSERTSTRING:
    {
        // The base goes first because its result is the real position: a sorted list may put a new
        // string at index 2 of 5, and the record has to be inserted there too. LB_ERR and
        // LB_ERRSPACE are negative and add no record.
        const LRESULT lResult = CListBox::WindowProc(message, wParam, lParam);
        if (lResult >= 0)
        {
            const int nIndex = static_cast<int>(lResult);
            if (nIndex < m_arrItems.GetSize())
                m_arrItems.InsertAt(nIndex, new POPUPLISTBOXITEM);
            else
                m_arrItems.Add(new POPUPLISTBOXITEM);
        }
        return lResult;
    }
    case LB_DELETESTRING:
    {
        const LRESULT lResult = CListBox::WindowProc(message, wParam, lParam);
        const int nIndex = static_cast<int>(wParam);
        if (lResult != LB_ERR && nIndex >= 0 && nIndex < m_arrItems.GetSize())
        {
            // Removing the record moves the later ones down by one, just as the list moves its
            // items, so colours and enabled states stay with their texts.
            delete m_arrItems.GetAt(nIndex);
            m_arrItems.RemoveAt(nIndex);
        }
        return lResult;
    }
    case LB_RESETCONTENT:
        DeleteAllRecords();
        break;
    case WM_ERASEBKGND:
        // PaintOwnerDrawn fills the whole client area itself, so erasing first would only cause
        // flicker.
        if (IsOwnerDrawn())
            return 0;
        break;
    case WM_PAINT:
        if (IsOwnerDrawn())
        {
            PaintOwnerDrawn();
            return 0;
        }
        break;
    case WM_DRAWITEM:
        if (wParam == static_cast<WPARAM>(GetDlgCtrlID()))
        {
            DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
            return TRUE;
        }
        break;
    case WM_MOUSEACTIVATE:
        // A click must not activate the popup, so activation stays with the window that has it.
        return MA_NOACTIVATE;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        return 0;
    case WM_LBUTTONDOWN:
    {
        // The coordinates are signed: with the mouse captured, or on the edge, they can be
        // negative.
        const CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        CRect rcClient;
        GetClientRect(&rcClient);
        if (GetCount() > 0 && rcClient.PtInRect(pt))
        {
            const LRESULT lHit = SendMessage(LB_ITEMFROMPOINT, 0, lParam);
            // Capture is taken only on an enabled item. It is what lets OnHoverSelection go on
            // when the button is held outside the list.
            if (HIWORD(lHit) == 0 && IsItemEnabled(LOWORD(lHit)))
                ::SetCapture(m_hWnd);
        }
        // The base is not called, so the native list box does not start its own mouse tracking.
        return 0;
    }
    case WM_LBUTTONUP:
    {
        // Released before OnItemClick, whose handlers may open other windows or destroy this one.
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        if (GetCount() <= 0)
            return 0;
        const LRESULT lHit = SendMessage(LB_ITEMFROMPOINT, 0, lParam);
        // Letting go outside the items or on a disabled one leaves the list open.
        if (HIWORD(lHit) != 0 || !IsItemEnabled(LOWORD(lHit)))
            return 0;
        const HWND hWnd = m_hWnd;
        // An unhandled click accepts the selection. The window is checked because the click
        // handler may have closed the popup itself.
        if (!OnItemClick() && IsWnd(hWnd))
            OnSelEndOK();
        return 0;
    }
    case WM_LBUTTONDBLCLK:
    {
        const LRESULT lHit = SendMessage(LB_ITEMFROMPOINT, 0, lParam);
        if (GetCount() > 0 && HIWORD(lHit) == 0 && IsItemEnabled(LOWORD(lHit)))
            break;
        return 0;
    }
    case WM_MOUSEMOVE:
        OnHoverSelection(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
        return 0;
    case WM_KEYDOWN:
        if (OnListKey(static_cast<UINT>(wParam)))
            return 0;
        break;
    case WM_CANCELMODE:
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        OnSelEndCancel(false);
        return 0;
    case WM_DESTROY:
    case WM_NCDESTROY:
        // Reports a cancel if the window goes away without an earlier ending. By WM_NCDESTROY the
        // flag is set, so the second call does nothing.
        OnSelEndCancel(false);
        break;
    default:
        break;
    }
    // For WM_NCDESTROY this call leads to PostNcDestroy, which may delete the object, so nothing
    // may follow it.
    return CListBox::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------
// The list popup

CExtPopupListBoxMenuWnd::CExtPopupListBoxMenuWnd() = default;

CExtPopupListBoxMenuWnd::~CExtPopupListBoxMenuWnd() = default;

// Stores values that OnCreateChildControl uses later; a list that already exists is not changed.
void CExtPopupListBoxMenuWnd::SetListBoxParameters(LPARAM lParamCookie, DWORD dwListBoxStyle)
{
    m_lParamCookie = lParamCookie;
    m_dwListBoxStyle = dwListBoxStyle;
}

CExtPopupInplaceListBox* CExtPopupListBoxMenuWnd::GetListBox() const
{
    // The list deletes itself with its window, so m_pListBox may outlive the object. The child
    // window's handle decides whether the pointer may be used.
    return IsWnd(m_hWndChildControl) ? m_pListBox : nullptr;
}

// Copies the callbacks together with their cookies. It runs before the list's window is created
// and again in OnHostedControlReleased, where it passes on the cleared pointers.
void CExtPopupListBoxMenuWnd::ConfigureListBox(CExtPopupInplaceListBox& wndListBox) const
{
    wndListBox.m_pCbSelection = m_pCbSelection;
    wndListBox.m_pSelectionCookie = m_pSelectionCookie;
    wndListBox.m_pCbItemClick = m_pCbItemClick;
    wndListBox.m_pItemClickCookie = m_pItemClickCookie;
    wndListBox.m_pCbInitContent = m_pCbInitContent;
    wndListBox.m_pInitContentCookie = m_pInitContentCookie;
    wndListBox.m_pCbItemDraw = m_pCbItemDraw;
    wndListBox.m_pCbItemMeasure = m_pCbItemMeasure;
    wndListBox.m_pDrawMeasureCookie = m_pDrawMeasureCookie;
    wndListBox.m_lParamCookie = m_lParamCookie;
}

HWND CExtPopupListBoxMenuWnd::OnCreateChildControl(const RECT& rcChildControl)
{
    auto* pListBox = new CPopupListBoxWithScrollBars(true, false);
    // Has to come before Create, whose WM_CREATE already calls the content callback or the
    // receiver.
    ConfigureListBox(*pListBox);
    pListBox->m_nListBoxOptions |= CExtPopupInplaceListBox::OPT_AUTO_DELETE;
    m_pListBox = pListBox;
    if (!pListBox->Create(m_dwListBoxStyle, rcChildControl, this, CHILD_CONTROL_ID))
    {
        m_pListBox = nullptr;
        delete pListBox;
        return nullptr;
    }
    if (IsRightToLeft())
        pListBox->ModifyStyleEx(0, WS_EX_LAYOUTRTL, SWP_FRAMECHANGED);
    return pListBox->GetSafeHwnd();
}

// Asks for the size in a fixed order: the size callback, then the customization service if the
// parent item has a command node, then the base class. A source that declines passes the question
// on.
CSize CExtPopupListBoxMenuWnd::OnQueryChildControlSize() const
{
    CExtPopupInplaceListBox* pListBox = GetListBox();
    if (pListBox == nullptr)
        return CExtPopupControlMenuWnd::OnQueryChildControlSize();
    if (m_pCbListBoxSize != nullptr)
    {
        SIZE size = {0, 0};
        // The callback may fill in the given size and return its address, or return another one;
        // the value is copied before the local goes out of scope. Null means no answer.
        if (const SIZE* pSize = m_pCbListBoxSize(size, *pListBox, m_pListBoxSizeCookie))
            return *pSize;
    }
    CExtPopupMenuWnd* pParent = GetParentMenuWnd();
    if (pParent != nullptr)
    {
        const int nItem = pParent->ItemFindBySubMenu(const_cast<CExtPopupListBoxMenuWnd*>(this));
        CExtCustomizeCmdTreeNode* pNode = nItem >= 0 ? pParent->ItemGetAt(nItem).GetCmdNode() : nullptr;
        SIZE size = {0, 0};
        if (pNode != nullptr && CExtServices::Get<CExtCustomizeSiteMenuServices>().OnPopupListBoxCalcSize(
                                    GetCmdReceiverHWND(), pNode, *pListBox, size))
            return size;
    }
    return CExtPopupControlMenuWnd::OnQueryChildControlSize();
}

bool CExtPopupListBoxMenuWnd::HandleKeyBeforeControl(UINT nVirtKey, bool& bNoEat)
{
    // F4 closes the list with command 0; other keys go on to the control.
    if (nVirtKey != VK_F4)
        return false;
    bNoEat = false;
    EndTrackingWithCommand(0);
    return true;
}

BOOL CExtPopupListBoxMenuWnd::DestroyWindow()
{
    // Done while the list's window still exists. It also marks the selection as ended, so the
    // WM_DESTROY that follows does not report a cancel.
    if (CExtPopupInplaceListBox* pListBox = GetListBox())
        pListBox->OnSelEndCancel(true);
    return CExtPopupControlMenuWnd::DestroyWindow();
}

void CExtPopupListBoxMenuWnd::OnHostedControlReleased()
{
    // Without this option the callbacks stay, and the popup can be shown again with the same ones.
    if ((m_nListBoxMenuOptions & OPT_FORGET_CALLBACKS_ON_RELEASE) == 0)
        return;
    m_pCbSelection = nullptr;
    m_pSelectionCookie = nullptr;
    m_pCbItemClick = nullptr;
    m_pItemClickCookie = nullptr;
    m_pCbInitContent = nullptr;
    m_pInitContentCookie = nullptr;
    m_pCbItemDraw = nullptr;
    m_pCbItemMeasure = nullptr;
    m_pDrawMeasureCookie = nullptr;
    m_pCbListBoxSize = nullptr;
    m_pListBoxSizeCookie = nullptr;
    // The list holds its own copies, so they have to be cleared too; otherwise it could still call
    // back with a cookie its owner has given up.
    if (CExtPopupInplaceListBox* pListBox = GetListBox())
        ConfigureListBox(*pListBox);
}
