// Control wrappers (see controls.h).
#include "framework/controls.h"

#include "framework/imagelist.h"
#include "framework/module.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Turns calls on the control classes into window messages, and routes the owner-draw messages that
// come back from the parent to virtual methods. Outgoing calls mostly use AFX_CTL_SEND, which
// sends the ANSI message to m_hWnd, so a window must be attached first. Incoming messages arrive
// at OnChildNotify, which calls DrawItem and its relatives or passes them to the base class.
// CCheckListBox also keeps state: heap records in the item data slot, which its WindowProc and
// OnChildNotify hide behind the item data that callers set.
#define AFX_CTL_SEND(msg, w, l) ::SendMessageA(m_hWnd, (msg), AfxToWParam(w), AfxToLParam(l))

namespace {

// The owner-draw messages a list box or combo box gets back from its parent,
// routed to its overridables. Returns false for any other message; otherwise
// stores the result to hand back and returns true.
template <class TControl>
bool ReflectOwnerDraw(TControl& control, UINT message, LPARAM lParam, LRESULT& lResult)
{
    // lResult is written only for the messages handled here; the default case leaves it alone, so
    // a caller may preset it for its own cases.
    switch (message)
    {
    case WM_DRAWITEM:
        control.DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        lResult = TRUE;
        return true;
    case WM_MEASUREITEM:
        control.MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        lResult = TRUE;
        return true;
    case WM_COMPAREITEM:
        // Unlike its neighbours, this result is the ordering itself: negative, zero or positive as
        // the first item sorts before, with or after the second.
        lResult = control.CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
        return true;
    case WM_DELETEITEM:
        control.DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
        lResult = TRUE;
        return true;
    default:
        return false;
    }
}

} // namespace

// Each entry pairs a class with its direct base and must agree with the class declaration.
// CCheckListBox therefore names CListBox, not CWnd.
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CCheckListBox, CListBox)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)
IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)
IMPLEMENT_DYNAMIC(CStatusBarCtrl, CWnd)
IMPLEMENT_DYNAMIC(CIPAddressCtrl, CWnd)

// ---------------------------------------------------------------------------
// CStatic, CButton, CEdit

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("STATIC", lpszText, dwStyle, rect, pParentWnd, nID);
}

void CStatic::DrawItem(LPDRAWITEMSTRUCT)
{
    ASSERT(FALSE); // owner-drawn statics must override
}

// The BOOL says whether the message was dealt with, while *pResult carries the value for the
// sender. pResult may be null, and the value is then dropped.
BOOL CStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_DRAWITEM)
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (pResult)
        *pResult = TRUE;
    return TRUE;
}

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("BUTTON", lpszCaption, dwStyle, rect, pParentWnd, nID);
}

void CButton::DrawItem(LPDRAWITEMSTRUCT)
{
    ASSERT(FALSE); // owner-drawn buttons must override
}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_DRAWITEM)
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (pResult)
        *pResult = TRUE;
    return TRUE;
}

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("EDIT", nullptr, dwStyle, rect, pParentWnd, nID);
}

// The buffer must hold at least a WORD, because its size is written into it before the text; a
// null or one-byte buffer gives 0 without a message. The size is capped before the cast, since
// 65536 would wrap to 0 in a WORD.
int CEdit::GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const
{
    // EM_GETLINE takes the buffer size in the first WORD of the buffer.
    if (lpszBuffer == nullptr || nMaxLength < static_cast<int>(sizeof(WORD)))
        return 0;
    *reinterpret_cast<LPWORD>(lpszBuffer) = static_cast<WORD>(AfxMin(nMaxLength, 0xFFFF));
    // The control overwrites the size word with the text and adds no terminator, so a caller must
    // rely on the returned length.
    return static_cast<int>(AFX_CTL_SEND(EM_GETLINE, nIndex, lpszBuffer));
}

// ---------------------------------------------------------------------------
// CListBox

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("LISTBOX", nullptr, dwStyle, rect, pParentWnd, nID);
}

// The reply packs two answers: the low word is the nearest item's index and the high word is
// nonzero when the point lies outside the client area. Callers must look at bOutside before they
// use the index.
UINT CListBox::ItemFromPoint(CPoint pt, BOOL& bOutside) const
{
    const DWORD dw = static_cast<DWORD>(AFX_CTL_SEND(LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y)));
    bOutside = HIWORD(dw) != 0;
    return LOWORD(dw);
}

// Two routes give the same effect: one message when both bounds fit in 16 bits, otherwise a
// message per item. With a first item of 10 and a last item of 70000, MAKELONG would cut the upper
// bound to 4464, hence the loop. A range whose first item is above its last sends nothing and
// returns LB_ERR.
int CListBox::SelItemRange(BOOL bSelect, int nFirstItem, int nLastItem)
{
    if (nFirstItem >= 0 && nLastItem >= nFirstItem && nLastItem <= 0xFFFF)
        return static_cast<int>(AFX_CTL_SEND(LB_SELITEMRANGE, bSelect, MAKELONG(nFirstItem, nLastItem)));
    // Beyond 16-bit indexes, item by item (LB_SELITEMRANGEEX cannot
    // deselect a single item: equal bounds select it).
    int nResult = LB_ERR;
    // Stops at the first failure, which leaves the items before it already changed.
    for (int i = nFirstItem; i <= nLastItem; i++)
        if ((nResult = static_cast<int>(AFX_CTL_SEND(LB_SETSEL, bSelect, i))) == LB_ERR)
            break;
    return nResult;
}

// Asks for the length first, then lets the control write straight into the string's buffer. A bad
// index yields an empty string, not the previous contents of rString.
void CListBox::GetText(int nIndex, CString& rString) const
{
    const int nLen = GetTextLen(nIndex);
    if (nLen == LB_ERR)
    {
        rString.Empty();
        return;
    }
    // The extra character is for the terminator. LB_ERR is negative and so no length; it is turned
    // into 0 before the buffer is released.
    const int nGot = GetText(nIndex, rString.GetBuffer(nLen + 1));
    rString.ReleaseBuffer(nGot == LB_ERR ? 0 : nGot);
}

void CListBox::DrawItem(LPDRAWITEMSTRUCT)
{
    ASSERT(FALSE); // owner-drawn list boxes must override
}

void CListBox::MeasureItem(LPMEASUREITEMSTRUCT)
{
    ASSERT(FALSE); // LBS_OWNERDRAWVARIABLE list boxes must override
}

int CListBox::CompareItem(LPCOMPAREITEMSTRUCT)
{
    ASSERT(FALSE); // sorted owner-drawn list boxes without strings must override
    // Zero means that both items rank as equal.
    return 0;
}

void CListBox::DeleteItem(LPDELETEITEMSTRUCT)
{
    // Nothing to release by default.
}

// The return value steers the list box: -1 asks for the default key handling, -2 says that the key
// was fully handled, and zero or more names an item on which to perform the default action.
int CListBox::VKeyToItem(UINT, UINT)
{
    return -1; // default action
}

int CListBox::CharToItem(UINT, UINT)
{
    return -1; // default action
}

// The two keyboard messages are unpacked here, and the owner-draw ones go through
// ReflectOwnerDraw. Anything that neither recognises goes to the base class with its arguments
// unchanged.
BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT lResult = TRUE;
    switch (message)
    {
    case WM_VKEYTOITEM:
        // The low word of wParam is the key and the high word the caret position.
        lResult = VKeyToItem(LOWORD(wParam), HIWORD(wParam));
        break;
    case WM_CHARTOITEM:
        lResult = CharToItem(LOWORD(wParam), HIWORD(wParam));
        break;
    default:
        if (!ReflectOwnerDraw(*this, message, lParam, lResult))
            return CWnd::OnChildNotify(message, wParam, lParam, pResult);
        break;
    }
    if (pResult)
        *pResult = lResult;
    return TRUE;
}

// ---------------------------------------------------------------------------
// CCheckListBox

struct CCheckListBox::CheckData
{
    // The defaults describe an item that has no record yet: unchecked, enabled, user data 0.
    // GetCheck, IsEnabled and LB_GETITEMDATA give the same answers with or without a record, which
    // is why records can be created late.
    int nCheck = 0;
    BOOL bEnabled = TRUE;
    // The item data as the caller knows it. The real slot in the list box is taken by the pointer
    // to this record.
    DWORD_PTR dwUserData = 0;
};

CCheckListBox::CCheckListBox() : m_nStyle(BS_AUTOCHECKBOX), m_cyText(0) {}

BOOL CCheckListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The check boxes are painted by DrawItem, which runs only for owner-drawn lists, so a style
    // without either owner-draw bit gets the fixed-height one. A caller's choice of variable
    // height is kept.
    if (!(dwStyle & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)))
        dwStyle |= LBS_OWNERDRAWFIXED;
    return CListBox::Create(dwStyle, rect, pParentWnd, nID);
}

BOOL CCheckListBox::PreCreateWindow(CREATESTRUCT& cs)
{
    // Repeats the test made in Create, for windows that are created by another route.
    if (!(cs.style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)))
        cs.style |= LBS_OWNERDRAWFIXED;
    // LBS_NODATA has to go because such a list stores no item data, which would leave no place for
    // the check records.
    cs.style &= ~(LBS_MULTICOLUMN | LBS_NODATA);
    return CListBox::PreCreateWindow(cs);
}

void CCheckListBox::PreSubclassWindow()
{
    CListBox::PreSubclassWindow();
    // A list box that already exists (a dialog control) gets rows tall
    // enough for the check box now; a new one gets them on WM_CREATE.
    if ((GetStyle() & LBS_OWNERDRAWFIXED) && GetCount() != LB_ERR)
        SetItemHeight(0, AfxMax(CheckBoxSize() + 2, GetItemHeight(0)));
}

// Side of the square box in pixels. Row height, painting and the mouse hit test all take it from
// here, so they stay in step; the minimum row height is 13 + 2 = 15.
int CCheckListBox::CheckBoxSize() const
{
    return 13;
}

// Stored check values are not converted and nothing is repainted. A value too large for the new
// style, such as 2 after a change from three states to two, stays until ToggleCheck clamps it or
// SetCheck replaces it.
void CCheckListBox::SetCheckStyle(UINT nStyle)
{
    ASSERT(nStyle == BS_CHECKBOX || nStyle == BS_AUTOCHECKBOX || nStyle == BS_AUTO3STATE || nStyle == BS_3STATE);
    m_nStyle = nStyle;
}

CCheckListBox::CheckData* CCheckListBox::GetCheckData(int nIndex) const
{
    // Our own data is reached through the base procedure: LB_GETITEMDATA
    // sent to the window would be answered with the caller's data.
    const LRESULT lResult =
        const_cast<CCheckListBox*>(this)->CListBox::DefWindowProc(LB_GETITEMDATA, static_cast<WPARAM>(nIndex), 0);
    // LB_ERR means a bad index and 0 an item without a record. Both come back as nullptr, and the
    // readers then fall back on the defaults.
    if (lResult == LB_ERR || lResult == 0)
        return nullptr;
    return reinterpret_cast<CheckData*>(lResult);
}

// Gives the item its record on first need; the methods that change state go through here, while
// the readers use GetCheckData and allocate nothing. Returns nullptr for an index out of range, so
// a record is not allocated for an item that cannot hold it.
CCheckListBox::CheckData* CCheckListBox::EnsureCheckData(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    if (CheckData* p = GetCheckData(nIndex))
        return p;
    CheckData* p = new CheckData;
    // Goes to the base procedure on purpose. LB_SETITEMDATA sent to the window would reach
    // WindowProc, which calls this method again before the record is stored, and the two would
    // recurse without end.
    CListBox::DefWindowProc(LB_SETITEMDATA, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(p));
    return p;
}

// Stores the value as given, with no check against the current style and no notice to the parent;
// ToggleCheck sends that notice itself. An index out of range is ignored.
void CCheckListBox::SetCheck(int nIndex, int nCheck)
{
    if (CheckData* p = EnsureCheckData(nIndex))
    {
        p->nCheck = nCheck;
        // Only this row is invalidated, and without erasing, because DrawItem fills the whole row
        // itself.
        RECT rect;
        if (GetItemRect(nIndex, &rect) != LB_ERR)
            ::InvalidateRect(m_hWnd, &rect, FALSE);
    }
}

int CCheckListBox::GetCheck(int nIndex) const
{
    const CheckData* p = GetCheckData(nIndex);
    return p ? p->nCheck : 0;
}

// Disabling leaves the check value as it is. ToggleCheck and the mouse and space-bar handling test
// this flag, whereas SetCheck does not, so code can still change a disabled item.
void CCheckListBox::Enable(int nIndex, BOOL bEnabled)
{
    if (CheckData* p = EnsureCheckData(nIndex))
    {
        p->bEnabled = bEnabled;
        RECT rect;
        if (GetItemRect(nIndex, &rect) != LB_ERR)
            ::InvalidateRect(m_hWnd, &rect, FALSE);
    }
}

BOOL CCheckListBox::IsEnabled(int nIndex) const
{
    const CheckData* p = GetCheckData(nIndex);
    return p ? p->bEnabled : TRUE;
}

CRect CCheckListBox::OnGetCheckPosition(CRect rectItem, CRect rectCheckBox)
{
    // Vertically centred at the left of the item.
    CRect rect = rectCheckBox;
    // OffsetRect moves by a distance, so the box's own left and top are subtracted from the
    // target. For an item from y = 20 to 38 and a 13-pixel box, the top becomes 20 + (18 - 13) / 2
    // = 22, and the left is one pixel inside the item.
    rect.OffsetRect(rectItem.left + 1 - rect.left, rectItem.top + (rectItem.Height() - rect.Height()) / 2 - rect.top);
    return rect;
}

// Advances the check of one item, copies the new value to the other selected items where that
// applies, then tells the parent. The mouse and the space bar both end up here.
void CCheckListBox::ToggleCheck(int nIndex)
{
    // The two styles without "AUTO" leave the state to the program, so a click neither changes
    // anything nor sends a notice. A disabled item is treated alike.
    if (m_nStyle == BS_CHECKBOX || m_nStyle == BS_3STATE || !IsEnabled(nIndex))
        return;
    const int nModulo = (m_nStyle == BS_AUTO3STATE) ? 3 : 2;
    int nCheck = GetCheck(nIndex);
    // Brings a value beyond the style's range back to its last state before stepping on. With two
    // states a stored 2 becomes 1 and then (1 + 1) % 2 = 0; with three states the cycle is 0, 1,
    // 2, 0.
    nCheck = (nCheck >= nModulo) ? nModulo - 1 : nCheck;
    const int nNewCheck = (nCheck + 1) % nModulo;
    SetCheck(nIndex, nNewCheck);
    // With several items selected, a click on a selected item's box applies
    // to all of them.
    if ((GetStyle() & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL)) && GetSel(nIndex) > 0)
    {
        // The others receive the clicked item's new value and are not toggled one by one, so a
        // mixed selection ends up uniform. Disabled items are passed over.
        const int nCount = GetCount();
        for (int i = 0; i < nCount; i++)
            if (i != nIndex && GetSel(i) > 0 && IsEnabled(i))
                SetCheck(i, nNewCheck);
    }
    // Sent once, after the whole selection is updated, so a handler that reads the checks sees the
    // final state. The notice carries the control's id and handle but not the item index.
    HWND hParent = ::GetParent(m_hWnd);
    if (hParent != nullptr)
        ::SendMessageA(hParent, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(m_hWnd), CLBN_CHKCHANGE),
                       reinterpret_cast<LPARAM>(m_hWnd));
}

// Row height is the larger of the font height and the box plus a margin: a font of 12 gives 15,
// one of 20 gives 20.
void CCheckListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    HDC hDC = ::GetDC(m_hWnd);
    // A fresh device context does not carry the control's font, so the font is selected before
    // measuring. The old object goes back before the context is released.
    HGDIOBJ hOld = ::SelectObject(hDC, reinterpret_cast<HGDIOBJ>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)));
    TEXTMETRICA tm;
    ::GetTextMetricsA(hDC, &tm);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(m_hWnd, hDC);
    lpMeasureItemStruct->itemHeight = static_cast<UINT>(AfxMax<int>(tm.tmHeight, CheckBoxSize() + 2));
}

// Paints the entire row each time, whatever action was requested: first the box area, then the
// text area with the selection colours. A partial update is not attempted.
void CCheckListBox::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    if (static_cast<int>(lpDIS->itemID) < 0)
    {
        // An empty list with the focus shows the focus rectangle only.
        if (lpDIS->itemAction & ODA_FOCUS)
            ::DrawFocusRect(lpDIS->hDC, &lpDIS->rcItem);
        // An itemID of -1 means that there is no item, so there is nothing to look up or paint
        // further down.
        return;
    }
    const int nIndex = static_cast<int>(lpDIS->itemID);
    // The record is looked up by index because itemData no longer points to it: OnChildNotify has
    // already replaced it with the caller's value.
    const CheckData* pData = GetCheckData(nIndex);
    const int nCheck = pData ? pData->nCheck : 0;
    // An item looks disabled when its own flag says so or when the whole list box is disabled.
    const BOOL bEnabled = (pData ? pData->bEnabled : TRUE) && ::IsWindowEnabled(m_hWnd);

    CRect rectItem(lpDIS->rcItem);
    const int cb = CheckBoxSize();
    // The same call with the same arguments decides in WindowProc whether a click hits the box. An
    // override of OnGetCheckPosition thus moves the picture and the clickable area together.
    CRect rectCheck = OnGetCheckPosition(rectItem, CRect(0, 0, cb, cb));
    CRect rectText = rectItem;
    rectText.left = rectCheck.right + 3;

    HDC hDC = lpDIS->hDC;
    // Check area in the window colour, then the box.
    CRect rectBoxArea(rectItem.left, rectItem.top, rectText.left, rectItem.bottom);
    ::SetBkColor(hDC, ::GetSysColor(COLOR_WINDOW));
    ::ExtTextOutA(hDC, 0, 0, ETO_OPAQUE, &rectBoxArea, nullptr, 0, nullptr);
    UINT nState = DFCS_BUTTONCHECK;
    // 0 leaves the plain empty box, 1 adds the tick, and 2 replaces the button type with the
    // three-state one, which shows the undetermined look.
    if (nCheck == 1)
        nState |= DFCS_CHECKED;
    else if (nCheck == 2)
        nState = DFCS_BUTTON3STATE | DFCS_CHECKED;
    if (!bEnabled)
        nState |= DFCS_INACTIVE;
    ::DrawFrameControl(hDC, &rectCheck, DFC_BUTTON, nState);

    // Text area: selection colours, grey text when disabled.
    const BOOL bSelected = (lpDIS->itemState & ODS_SELECTED) != 0;
    const COLORREF crBk = ::GetSysColor(bSelected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    // Disabled wins over selected for the text colour, while the background still follows the
    // selection.
    const COLORREF crText =
        !bEnabled ? ::GetSysColor(COLOR_GRAYTEXT) : ::GetSysColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    const COLORREF crOldBk = ::SetBkColor(hDC, crBk);
    const COLORREF crOldText = ::SetTextColor(hDC, crText);
    ::ExtTextOutA(hDC, 0, 0, ETO_OPAQUE, &rectText, nullptr, 0, nullptr);
    // Without LBS_HASSTRINGS the item is a bare value, not text, so there is nothing to draw
    // beside the box here; a derived class has to paint it.
    if (GetStyle() & LBS_HASSTRINGS)
    {
        CString strText;
        GetText(nIndex, strText);
        CRect rectDraw = rectText;
        rectDraw.left += 1;
        ::DrawTextA(hDC, strText, strText.GetLength(), &rectDraw, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    ::SetBkColor(hDC, crOldBk);
    ::SetTextColor(hDC, crOldText);
    if (lpDIS->itemState & ODS_FOCUS)
        ::DrawFocusRect(hDC, &rectText);
}

BOOL CCheckListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The overridables see the caller's own item data in place of the
    // records that hold the check states.
    auto userData = [](ULONG_PTR itemData) -> ULONG_PTR {
        // Item data is either 0 or a pointer to a record, and 0 stands for user data 0.
        const CheckData* p = reinterpret_cast<const CheckData*>(itemData);
        return p ? p->dwUserData : 0;
    };
    switch (message)
    {
    case WM_DRAWITEM:
    {
        // Works on a copy so that the sender's structure keeps the real item data. The copy needs
        // to live only for the duration of the call.
        DRAWITEMSTRUCT dis = *reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
        dis.itemData = userData(dis.itemData);
        return CListBox::OnChildNotify(message, wParam, reinterpret_cast<LPARAM>(&dis), pResult);
    }
    case WM_MEASUREITEM:
    {
        LPMEASUREITEMSTRUCT lpMIS = reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam);
        MEASUREITEMSTRUCT mis = *lpMIS;
        mis.itemData = userData(mis.itemData);
        const BOOL bResult = CListBox::OnChildNotify(message, wParam, reinterpret_cast<LPARAM>(&mis), pResult);
        // The answer was written into the copy, so the two size fields are carried back to the
        // structure that the sender will read.
        lpMIS->itemWidth = mis.itemWidth;
        lpMIS->itemHeight = mis.itemHeight;
        return bResult;
    }
    case WM_COMPAREITEM:
    {
        // Both sides are translated, including the temporary record that the search branch of
        // WindowProc passes as the value to find.
        COMPAREITEMSTRUCT cis = *reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam);
        cis.itemData1 = userData(cis.itemData1);
        cis.itemData2 = userData(cis.itemData2);
        return CListBox::OnChildNotify(message, wParam, reinterpret_cast<LPARAM>(&cis), pResult);
    }
    case WM_DELETEITEM:
    {
        // Our record is freed by the window procedure once the platform has
        // removed the item.
        DELETEITEMSTRUCT dis = *reinterpret_cast<LPDELETEITEMSTRUCT>(lParam);
        dis.itemData = userData(dis.itemData);
        return CListBox::OnChildNotify(message, wParam, reinterpret_cast<LPARAM>(&dis), pResult);
    }
    default:
        return CListBox::OnChildNotify(message, wParam, lParam, pResult);
    }
}

// Keeps up the appearance of an ordinary list box while the item data slot holds check records.
// Messages that read, write, add, find or remove item data are answered or wrapped here, and mouse
// and space bar drive the checks. Cases that break out of the switch, and messages not listed,
// reach the base at the end.
LRESULT CCheckListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
    {
        // The base runs first, so the control is set up before its row height is read and changed.
        // A result of -1 means that creation failed, and the window is then left alone.
        const LRESULT lResult = CListBox::WindowProc(message, wParam, lParam);
        if (lResult != -1 && (GetStyle() & LBS_OWNERDRAWFIXED))
            SetItemHeight(0, AfxMax(CheckBoxSize() + 2, GetItemHeight(0)));
        return lResult;
    }
    case WM_SETFONT:
    {
        // The new font must be in place before MeasureItem asks the window for it. In the other
        // order the rows would be sized for the old font.
        const LRESULT lResult = CListBox::WindowProc(message, wParam, lParam);
        if (GetStyle() & LBS_OWNERDRAWFIXED)
        {
            MEASUREITEMSTRUCT mis = {};
            MeasureItem(&mis);
            SetItemHeight(0, mis.itemHeight);
        }
        return lResult;
    }
    case LB_GETITEMDATA:
    {
        // The range test separates a bad index, which gives LB_ERR, from a valid item without a
        // record, which gives 0. GetCheckData alone returns nullptr for both.
        if (static_cast<int>(wParam) < 0 || static_cast<int>(wParam) >= GetCount())
            return LB_ERR;
        const CheckData* p = GetCheckData(static_cast<int>(wParam));
        return p ? static_cast<LRESULT>(p->dwUserData) : 0;
    }
    case LB_SETITEMDATA:
    {
        CheckData* p = EnsureCheckData(static_cast<int>(wParam));
        if (p == nullptr)
            return LB_ERR;
        // Only the user part of the record changes, so setting item data does not disturb the
        // check or the enabled flag.
        p->dwUserData = static_cast<DWORD_PTR>(lParam);
        return 0;
    }
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
        if (!(GetStyle() & LBS_HASSTRINGS))
        {
            // Without strings the "string" is the item data: keep a record.
            CheckData* p = new CheckData;
            // The record has to be complete before the insertion. A sorted list compares items
            // while it places the new one, and those comparisons read dwUserData.
            p->dwUserData = static_cast<DWORD_PTR>(lParam);
            const LRESULT lResult = CListBox::WindowProc(message, wParam, reinterpret_cast<LPARAM>(p));
            // On failure the list did not take the pointer, so the record is freed here. Otherwise
            // it belongs to the item until the item is removed.
            if (lResult < 0)
                delete p;
            return lResult;
        }
        break;
    case LB_GETTEXT:
        if (!(GetStyle() & LBS_HASSTRINGS))
        {
            // Without strings the "text" is the item data: the caller's.
            if (static_cast<int>(wParam) < 0 || static_cast<int>(wParam) >= GetCount() || lParam == 0)
                return LB_ERR;
            const CheckData* p = GetCheckData(static_cast<int>(wParam));
            const DWORD_PTR dwData = p ? p->dwUserData : 0;
            // Copies a full pointer-sized value, so the caller's buffer needs that much room. The
            // returned length is that same size.
            memcpy(reinterpret_cast<void*>(lParam), &dwData, sizeof dwData);
            return sizeof dwData;
        }
        break;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
    case LB_SELECTSTRING:
        if (!(GetStyle() & LBS_HASSTRINGS))
        {
            // Without strings the search value is item data: compare it with
            // the caller's data, not with our records.
            if (GetStyle() & LBS_SORT)
            {
                // A sorted list searches by sending comparisons, in which the value sought must
                // look like a record, since OnChildNotify will dereference it. It can live on the
                // stack because the search ends before the call returns.
                CheckData probe; // compared through WM_COMPAREITEM, translated above
                probe.dwUserData = static_cast<DWORD_PTR>(lParam);
                return CListBox::WindowProc(message, wParam, reinterpret_cast<LPARAM>(&probe));
            }
            const int nCount = GetCount();
            const int nStart = static_cast<int>(wParam);
            for (int k = 0; k < nCount; k++)
            {
                // The search starts after the given index and wraps round, ending on the start
                // item itself. With 5 items and a start of 3 the order is 4, 0, 1, 2, 3; a start
                // of -1 gives 0 to 4. An empty list skips the loop, so there is no division by
                // zero.
                const int i = (nStart + 1 + k + nCount) % nCount;
                const CheckData* p = GetCheckData(i);
                if ((p ? p->dwUserData : 0) == static_cast<DWORD_PTR>(lParam))
                {
                    // LB_SELECTSTRING is the one of the three messages that also moves the
                    // selection.
                    if (message == LB_SELECTSTRING)
                        SetCurSel(i);
                    return i;
                }
            }
            return LB_ERR;
        }
        break;
    case LB_DELETESTRING:
    {
        // The pointer is fetched before the item disappears and freed after the base call, because
        // WM_DELETEITEM, sent during that call, still reads the record. If the deletion fails, the
        // item keeps it.
        CheckData* p = GetCheckData(static_cast<int>(wParam));
        const LRESULT lResult = CListBox::WindowProc(message, wParam, lParam);
        if (lResult != LB_ERR)
            delete p;
        return lResult;
    }
    case LB_RESETCONTENT:
    case WM_NCDESTROY:
    {
        // The same order for all items at once: collect while the list can still be read, let the
        // base empty or tear down the list, then free. After the base call only local variables
        // are used, so the clean-up does not depend on the object or its window.
        std::vector<CheckData*> records;
        const int nCount = GetCount();
        for (int i = 0; i < nCount; i++)
            if (CheckData* p = GetCheckData(i))
                records.push_back(p);
        const LRESULT lResult = CListBox::WindowProc(message, wParam, lParam);
        for (CheckData* p : records)
            delete p;
        return lResult;
    }
    case WM_DESTROY:
    {
        // The list box frees its items while it is destroyed: take the
        // records first and release them afterwards.
        std::vector<CheckData*> records;
        const int nCount = GetCount();
        for (int i = 0; i < nCount; i++)
            if (CheckData* p = GetCheckData(i))
            {
                records.push_back(p);
            }
        const LRESULT lResult = CListBox::WindowProc(message, wParam, lParam);
        // Items still present keep their records until WM_NCDESTROY.
        const int nLeft = GetCount();
        // A record is freed here only if no remaining item points to it. Those still attached are
        // left for WM_NCDESTROY, which keeps a record from being freed twice.
        for (CheckData* p : records)
        {
            bool bStill = false;
            for (int i = 0; i < nLeft && !bStill; i++)
                bStill = GetCheckData(i) == p;
            if (!bStill)
                delete p;
        }
        return lResult;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    {
        // Both click messages share this path, so the second click of a fast pair on the box
        // toggles again. A click outside the items, or on an item but beside its box, falls
        // through to the normal handling.
        BOOL bOutside = TRUE;
        const CPoint point(lParam);
        const int nIndex = static_cast<int>(ItemFromPoint(point, bOutside));
        if (!bOutside && nIndex >= 0 && nIndex < GetCount())
        {
            if (!IsEnabled(nIndex))
            {
                ::SetFocus(m_hWnd);
                return 0; // a disabled item eats the click
            }
            CRect rectItem;
            GetItemRect(nIndex, &rectItem);
            const int cb = CheckBoxSize();
            const CRect rectCheck = OnGetCheckPosition(rectItem, CRect(0, 0, cb, cb));
            if (rectCheck.PtInRect(point))
            {
                // A double click is passed on as a single press. The base runs before the toggle,
                // so the selection that ToggleCheck consults already reflects this click.
                const LRESULT lResult = CListBox::WindowProc(WM_LBUTTONDOWN, wParam, lParam);
                ToggleCheck(nIndex);
                return lResult;
            }
        }
        break;
    }
    case WM_KEYDOWN:
        if (wParam == VK_SPACE)
        {
            // In a multiple-selection list the focus item is the caret, which need not be
            // selected; in a single-selection list it is the current selection. With no selection
            // the index is negative, and the key goes to the base.
            const int nIndex = (GetStyle() & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL)) ? GetCaretIndex() : GetCurSel();
            if (nIndex >= 0 && nIndex < GetCount() && IsEnabled(nIndex))
            {
                ToggleCheck(nIndex);
                return 0;
            }
        }
        break;
    case WM_CHAR:
        if (wParam == ' ')
            return 0; // handled as a key press above
        break;
    default:
        break;
    }
    return CListBox::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------
// CComboBox

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("COMBOBOX", nullptr, dwStyle, rect, pParentWnd, nID);
}

// Works like CListBox::GetText: length first, then a direct write into the string's buffer, with
// an empty result for a bad index.
void CComboBox::GetLBText(int nIndex, CString& rString) const
{
    const int nLen = GetLBTextLen(nIndex);
    if (nLen == CB_ERR)
    {
        rString.Empty();
        return;
    }
    const int nGot = GetLBText(nIndex, rString.GetBuffer(nLen + 1));
    rString.ReleaseBuffer(nGot == CB_ERR ? 0 : nGot);
}

void CComboBox::DrawItem(LPDRAWITEMSTRUCT)
{
    ASSERT(FALSE); // owner-drawn combo boxes must override
}

void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT)
{
    ASSERT(FALSE); // CBS_OWNERDRAWVARIABLE combo boxes must override
}

int CComboBox::CompareItem(LPCOMPAREITEMSTRUCT)
{
    ASSERT(FALSE); // sorted owner-drawn combo boxes without strings must override
    return 0;
}

void CComboBox::DeleteItem(LPDELETEITEMSTRUCT)
{
    // Nothing to release by default.
}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT lResult = TRUE;
    // Covers the four owner-draw messages. A combo box has no keyboard cases here, unlike the list
    // box.
    if (!ReflectOwnerDraw(*this, message, lParam, lResult))
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    if (pResult)
        *pResult = lResult;
    return TRUE;
}

// ---------------------------------------------------------------------------
// CScrollBar, CSpinButtonCtrl, CProgressCtrl, CSliderCtrl

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("SCROLLBAR", nullptr, dwStyle, rect, pParentWnd, nID);
}

// Finds the highest position that the thumb can reach, which is below the range maximum when a
// page size is set. For a range of 0 to 99 and a page of 10 the result is 99 - 9 = 90. Page sizes
// 0 and 1 take nothing off, and if the page cannot be read the plain maximum is returned.
int CScrollBar::GetScrollLimit()
{
    int nMin = 0, nMax = 0;
    GetScrollRange(&nMin, &nMax);
    SCROLLINFO info = {};
    if (GetScrollInfo(&info, SIF_PAGE))
        nMax -= AfxMax(static_cast<int>(info.nPage) - 1, 0);
    return nMax;
}

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(UPDOWN_CLASSA, nullptr, dwStyle, rect, pParentWnd, nID);
}

void CSpinButtonCtrl::GetRange(int& lower, int& upper) const
{
    const DWORD dw = GetRange();
    // The packed reply has the upper bound in the low word and the lower bound in the high word.
    // The casts to short restore the sign: 0xFFF6 becomes -10 instead of 65526.
    lower = static_cast<short>(HIWORD(dw));
    upper = static_cast<short>(LOWORD(dw));
}

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(PROGRESS_CLASSA, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CSliderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(TRACKBAR_CLASSA, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CSliderCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::CreateEx(dwExStyle, TRACKBAR_CLASSA, nullptr, dwStyle, rect, pParentWnd, nID);
}

// ---------------------------------------------------------------------------
// CHeaderCtrl

BOOL CHeaderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(WC_HEADERA, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CHeaderCtrl::GetOrderArray(LPINT piArray, int iCount) const
{
    // A negative count means "as many as the header has", so the array must be large enough for
    // all its items. A count of zero or a null array returns FALSE without sending anything.
    if (iCount < 0)
        iCount = GetItemCount();
    if (iCount <= 0 || piArray == nullptr)
        return FALSE;
    return static_cast<BOOL>(AFX_CTL_SEND(HDM_GETORDERARRAY, iCount, piArray));
}

// Returns the list that was set before, wrapped from the handle in the reply. A null argument
// sends a null handle, which takes the current list away.
CImageList* CHeaderCtrl::SetImageList(CImageList* pImageList)
{
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
        AFX_CTL_SEND(HDM_SETIMAGELIST, 0, pImageList ? pImageList->m_hImageList : nullptr)));
}

CImageList* CHeaderCtrl::GetImageList() const
{
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(AFX_CTL_SEND(HDM_GETIMAGELIST, 0, 0)));
}

void CHeaderCtrl::DrawItem(LPDRAWITEMSTRUCT)
{
    ASSERT(FALSE); // owner-drawn header items need an override
}

BOOL CHeaderCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_DRAWITEM)
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (pResult)
        *pResult = TRUE;
    return TRUE;
}

// ---------------------------------------------------------------------------
// CListCtrl

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(WC_LISTVIEWA, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CListCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::CreateEx(dwExStyle, WC_LISTVIEWA, nullptr, dwStyle, rect, pParentWnd, nID);
}

CImageList* CListCtrl::GetImageList(int nImageList) const
{
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(AFX_CTL_SEND(LVM_GETIMAGELIST, nImageList, 0)));
}

CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
        AFX_CTL_SEND(LVM_SETIMAGELIST, nImageListType, pImageList ? pImageList->m_hImageList : nullptr)));
}

// The general setter behind SetItemData. nMask tells the control which members to read, so
// arguments whose bit is not set are ignored and callers pass zeros for them.
BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState, UINT nStateMask,
                        LPARAM lParam)
{
    LVITEMA lvi = {};
    lvi.mask = nMask;
    lvi.iItem = nItem;
    lvi.iSubItem = nSubItem;
    lvi.stateMask = nStateMask;
    lvi.state = nState;
    lvi.pszText = const_cast<LPSTR>(lpszItem);
    lvi.iImage = nImage;
    lvi.lParam = lParam;
    return static_cast<BOOL>(AFX_CTL_SEND(LVM_SETITEMA, 0, &lvi));
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const
{
    // The rectangle is input as well as output: its left member tells the control which part of
    // the item to measure and is then overwritten with the result.
    lpRect->left = static_cast<LONG>(nCode);
    return static_cast<BOOL>(AFX_CTL_SEND(LVM_GETITEMRECT, nItem, lpRect));
}

BOOL CListCtrl::GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const
{
    RECT rect;
    // Two members carry input here, the subitem in top and the wanted area in left. A local
    // rectangle is used, so ref keeps its old value when the call fails.
    rect.top = iSubItem;
    rect.left = nArea;
    const BOOL bRet = static_cast<BOOL>(AFX_CTL_SEND(LVM_GETSUBITEMRECT, iItem, &rect));
    if (bRet)
        ref = rect;
    return bRet;
}

CEdit* CListCtrl::GetEditControl() const
{
    // The cast from the wrapper to CEdit is unchecked, so the result suits calls that just send
    // messages to the handle.
    return static_cast<CEdit*>(CWnd::FromHandle(reinterpret_cast<HWND>(AFX_CTL_SEND(LVM_GETEDITCONTROL, 0, 0))));
}

BOOL CListCtrl::GetColumnOrderArray(LPINT piArray, int iCount) const
{
    if (iCount < 0)
    {
        // The list has no column count of its own to offer, so a negative count is resolved
        // through its header. A list without a header gives 0, and the method then returns FALSE.
        CHeaderCtrl* pHeader = GetHeaderCtrl();
        iCount = pHeader ? pHeader->GetItemCount() : 0;
    }
    if (iCount <= 0 || piArray == nullptr)
        return FALSE;
    return static_cast<BOOL>(AFX_CTL_SEND(LVM_GETCOLUMNORDERARRAY, iCount, piArray));
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask)
{
    // This message takes the item index as a parameter and reads just the state and its mask, so
    // no field mask is set. Bits outside nMask keep their value; an index of -1 applies the change
    // to all items.
    LVITEMA lvi = {};
    lvi.stateMask = nMask;
    lvi.state = nState;
    return static_cast<BOOL>(AFX_CTL_SEND(LVM_SETITEMSTATE, nItem, &lvi));
}

int CListCtrl::GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const
{
    if (lpszText == nullptr || nLen <= 0)
        return 0;
    LVITEMA lvi = {};
    lvi.iSubItem = nSubItem;
    lvi.cchTextMax = nLen;
    lvi.pszText = lpszText;
    // Makes the buffer a valid empty string in case the control writes nothing.
    lpszText[0] = '\0';
    const int nRes = static_cast<int>(AFX_CTL_SEND(LVM_GETITEMTEXTA, nItem, &lvi));
    // A text that does not fit may come back unterminated: cut it.
    if (nRes >= nLen)
    {
        lpszText[nLen - 1] = '\0';
        return nLen - 1;
    }
    return nRes;
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    // The control cannot say how long a text is: grow the buffer until the
    // text fits with room to spare.
    CString str;
    LVITEMA lvi = {};
    lvi.iSubItem = nSubItem;
    int nLen = 128;
    int nRes;
    do
    {
        // Doubled before use, so the first try has 256 characters. A result of 255 fills the
        // buffer and may be cut, so a second try uses 512; a result of 254 is accepted. Growth
        // ends at 0x100000 characters, where a longer text is returned cut.
        nLen *= 2;
        lvi.cchTextMax = nLen;
        lvi.pszText = str.GetBuffer(nLen);
        nRes = static_cast<int>(AFX_CTL_SEND(LVM_GETITEMTEXTA, nItem, &lvi));
        // Keeps the length between 0 and the last usable character, whatever number the control
        // returned.
        str.ReleaseBuffer(AfxMax(0, AfxMin(nRes, nLen - 1)));
    } while (nRes >= nLen - 1 && nLen < 0x100000);
    return str;
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText)
{
    LVITEMA lvi = {};
    lvi.iSubItem = nSubItem;
    lvi.pszText = const_cast<LPSTR>(lpszText);
    return static_cast<BOOL>(AFX_CTL_SEND(LVM_SETITEMTEXTA, nItem, &lvi));
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData)
{
    return SetItem(nItem, 0, LVIF_PARAM, nullptr, 0, 0, 0, static_cast<LPARAM>(dwData));
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
    // The result of the call is not checked. The structure starts zeroed, so an lParam that the
    // control leaves untouched reads as 0, which looks the same as stored data of 0.
    LVITEMA lvi = {};
    lvi.iItem = nItem;
    lvi.mask = LVIF_PARAM;
    AFX_CTL_SEND(LVM_GETITEMA, 0, &lvi);
    return static_cast<DWORD_PTR>(lvi.lParam);
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl() const
{
    HWND hWnd = reinterpret_cast<HWND>(AFX_CTL_SEND(LVM_GETHEADER, 0, 0));
    return static_cast<CHeaderCtrl*>(CWnd::FromHandle(hWnd));
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem)
{
    return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0);
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage)
{
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
}

// The other two overloads end here with a mask for just the fields they supply. The returned
// index, or -1 on failure, is the one to keep, since a sorted list may place the item somewhere
// other than nItem.
int CListCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage,
                          LPARAM lParam)
{
    LVITEMA lvi = {};
    lvi.mask = nMask;
    lvi.iItem = nItem;
    lvi.state = nState;
    lvi.stateMask = nStateMask;
    lvi.pszText = const_cast<LPSTR>(lpszItem);
    lvi.iImage = nImage;
    lvi.lParam = lParam;
    return static_cast<int>(AFX_CTL_SEND(LVM_INSERTITEMA, 0, &lvi));
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    LVHITTESTINFO hti = {};
    hti.pt = pt;
    // The control fills in the flags during the call, so they are copied out afterwards. The
    // result is -1 when the point hits no item.
    const int nRes = static_cast<int>(AFX_CTL_SEND(LVM_HITTEST, 0, &hti));
    if (pFlags != nullptr)
        *pFlags = hti.flags;
    return nRes;
}

CEdit* CListCtrl::EditLabel(int nItem)
{
    return static_cast<CEdit*>(CWnd::FromHandle(reinterpret_cast<HWND>(AFX_CTL_SEND(LVM_EDITLABELA, nItem, 0))));
}

int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem)
{
    LVCOLUMNA column = {};
    column.mask = LVCF_TEXT | LVCF_FMT;
    column.pszText = const_cast<LPSTR>(lpszColumnHeading);
    column.fmt = nFormat;
    // -1 marks the width and the subitem as not given. Their mask bits then stay clear, so the
    // control uses its own defaults instead of a width of -1.
    if (nWidth != -1)
    {
        column.mask |= LVCF_WIDTH;
        column.cx = nWidth;
    }
    if (nSubItem != -1)
    {
        column.mask |= LVCF_SUBITEM;
        column.iSubItem = nSubItem;
    }
    return static_cast<int>(AFX_CTL_SEND(LVM_INSERTCOLUMNA, nCol, &column));
}

CImageList* CListCtrl::CreateDragImage(int nItem, LPPOINT lpPoint)
{
    HIMAGELIST hImageList = reinterpret_cast<HIMAGELIST>(AFX_CTL_SEND(LVM_CREATEDRAGIMAGE, nItem, lpPoint));
    if (hImageList == nullptr)
        return nullptr;
    // The control makes a new image list for each call, and the caller becomes the owner of the
    // object returned here. nullptr means that no image was created.
    CImageList* pImageList = new CImageList;
    pImageList->Attach(hImageList);
    return pImageList;
}

void CListCtrl::DrawItem(LPDRAWITEMSTRUCT)
{
    ASSERT(FALSE); // LVS_OWNERDRAWFIXED lists must override
}

BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_DRAWITEM)
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (pResult)
        *pResult = TRUE;
    return TRUE;
}

// ---------------------------------------------------------------------------
// CTreeCtrl

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(WC_TREEVIEWA, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const
{
    // The item handle goes in the first bytes of the rectangle.
    *reinterpret_cast<HTREEITEM*>(lpRect) = hItem;
    return static_cast<BOOL>(AFX_CTL_SEND(TVM_GETITEMRECT, bTextOnly, lpRect));
}

CImageList* CTreeCtrl::GetImageList(int nImageList) const
{
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(AFX_CTL_SEND(TVM_GETIMAGELIST, nImageList, 0)));
}

CImageList* CTreeCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
        AFX_CTL_SEND(TVM_SETIMAGELIST, nImageListType, pImageList ? pImageList->m_hImageList : nullptr)));
}

// Retries with a doubled buffer, as in the list control, but the tree reports success and not a
// length, so the text is measured afterwards. Returns an empty string when the item cannot be
// read.
CString CTreeCtrl::GetItemText(HTREEITEM hItem) const
{
    CString str;
    TVITEMA item = {};
    item.hItem = hItem;
    item.mask = TVIF_TEXT;
    int nLen = 128;
    for (;;)
    {
        nLen *= 2;
        LPSTR pBuffer = str.GetBuffer(nLen);
        pBuffer[0] = '\0';
        pBuffer[nLen] = '\0'; // terminated even if the control fills the whole buffer
        item.pszText = pBuffer;
        item.cchTextMax = nLen;
        if (!AFX_CTL_SEND(TVM_GETITEMA, 0, &item))
        {
            str.ReleaseBuffer(0);
            return str;
        }
        if (item.pszText != pBuffer)
        {
            // The control may answer with a pointer to its own text.
            str.ReleaseBuffer(0);
            // The callback marker is a special pointer value and not text, so copying from it
            // would read an invalid address.
            if (item.pszText != nullptr && item.pszText != LPSTR_TEXTCALLBACKA)
                str = item.pszText;
            return str;
        }
        const int nRes = ::lstrlenA(pBuffer);
        str.ReleaseBuffer(nRes);
        // A text that fills the buffer up to its last usable character may have been cut, so it is
        // fetched again at twice the size. 255 characters in the first buffer of 256 trigger a
        // retry, 254 do not; at 0x100000 the result is taken as it is.
        if (nRes < nLen - 1 || nLen >= 0x100000)
            return str;
    }
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const
{
    TVITEMA item = {};
    item.hItem = hItem;
    item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    const BOOL bRes = static_cast<BOOL>(AFX_CTL_SEND(TVM_GETITEMA, 0, &item));
    // The two outputs are written on success only, so callers must test the result before they use
    // them.
    if (bRes)
    {
        nImage = item.iImage;
        nSelectedImage = item.iSelectedImage;
    }
    return bRes;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const
{
    // As in the list control, a failed call is not reported; lParam starts at 0 for that case.
    TVITEMA item = {};
    item.hItem = hItem;
    item.mask = TVIF_PARAM;
    AFX_CTL_SEND(TVM_GETITEMA, 0, &item);
    return static_cast<DWORD_PTR>(item.lParam);
}

// The text, image, state and data setters all come through here, each with its own mask bit.
// Values without a bit in nMask are ignored by the control.
BOOL CTreeCtrl::SetItem(HTREEITEM hItem, UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                        UINT nStateMask, LPARAM lParam)
{
    TVITEMA item = {};
    item.hItem = hItem;
    item.mask = nMask;
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.iImage = nImage;
    item.iSelectedImage = nSelectedImage;
    item.state = nState;
    item.stateMask = nStateMask;
    item.lParam = lParam;
    return static_cast<BOOL>(AFX_CTL_SEND(TVM_SETITEMA, 0, &item));
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCTSTR lpszItem)
{
    return SetItem(hItem, TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0);
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage)
{
    return SetItem(hItem, TVIF_IMAGE | TVIF_SELECTEDIMAGE, nullptr, nImage, nSelectedImage, 0, 0, 0);
}

BOOL CTreeCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask)
{
    return SetItem(hItem, TVIF_STATE, nullptr, 0, 0, nState, nStateMask, 0);
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData)
{
    return SetItem(hItem, TVIF_PARAM, nullptr, 0, 0, 0, 0, static_cast<LPARAM>(dwData));
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const
{
    TVITEMA item = {};
    item.hItem = hItem;
    item.mask = TVIF_CHILDREN;
    AFX_CTL_SEND(TVM_GETITEMA, 0, &item);
    return item.cChildren;
}

CEdit* CTreeCtrl::GetEditControl() const
{
    return static_cast<CEdit*>(CWnd::FromHandle(reinterpret_cast<HWND>(AFX_CTL_SEND(TVM_GETEDITCONTROL, 0, 0))));
}

// The other two overloads forward here with fixed masks. hInsertAfter may be a sibling's handle or
// one of the platform's position markers such as TVI_LAST. The result is null when the insertion
// fails.
HTREEITEM CTreeCtrl::InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                                UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    TVINSERTSTRUCTA tvis = {};
    tvis.hParent = hParent;
    tvis.hInsertAfter = hInsertAfter;
    tvis.item.mask = nMask;
    tvis.item.pszText = const_cast<LPSTR>(lpszItem);
    tvis.item.iImage = nImage;
    tvis.item.iSelectedImage = nSelectedImage;
    tvis.item.state = nState;
    tvis.item.stateMask = nStateMask;
    tvis.item.lParam = lParam;
    return reinterpret_cast<HTREEITEM>(AFX_CTL_SEND(TVM_INSERTITEMA, 0, &tvis));
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    return InsertItem(TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0, hParent, hInsertAfter);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent,
                                HTREEITEM hInsertAfter)
{
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, lpszItem, nImage, nSelectedImage, 0, 0, 0, hParent,
                      hInsertAfter);
}

CEdit* CTreeCtrl::EditLabel(HTREEITEM hItem)
{
    return static_cast<CEdit*>(CWnd::FromHandle(reinterpret_cast<HWND>(AFX_CTL_SEND(TVM_EDITLABELA, 0, hItem))));
}

HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    TVHITTESTINFO hti = {};
    hti.pt = pt;
    // The call both returns the item and fills in the flags, so the flags are copied after it.
    // They are worth reading even when the returned handle is null.
    HTREEITEM h = reinterpret_cast<HTREEITEM>(AFX_CTL_SEND(TVM_HITTEST, 0, &hti));
    if (pFlags != nullptr)
        *pFlags = hti.flags;
    return h;
}

CImageList* CTreeCtrl::CreateDragImage(HTREEITEM hItem)
{
    HIMAGELIST hImageList = reinterpret_cast<HIMAGELIST>(AFX_CTL_SEND(TVM_CREATEDRAGIMAGE, 0, hItem));
    if (hImageList == nullptr)
        return nullptr;
    // Ownership is as in CListCtrl::CreateDragImage: the caller receives a new object and has to
    // delete it.
    CImageList* pImageList = new CImageList;
    pImageList->Attach(hImageList);
    return pImageList;
}

// ---------------------------------------------------------------------------
// CTabCtrl

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(WC_TABCONTROLA, nullptr, dwStyle, rect, pParentWnd, nID);
}

CImageList* CTabCtrl::GetImageList() const
{
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(AFX_CTL_SEND(TCM_GETIMAGELIST, 0, 0)));
}

CImageList* CTabCtrl::SetImageList(CImageList* pImageList)
{
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
        AFX_CTL_SEND(TCM_SETIMAGELIST, 0, pImageList ? pImageList->m_hImageList : nullptr)));
}

LONG CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem)
{
    // Sets the text bit alone, so the control does not take the zeroed image index for a real
    // choice of image 0.
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<LPSTR>(lpszItem);
    return static_cast<LONG>(AFX_CTL_SEND(TCM_INSERTITEMA, nItem, &item));
}

LONG CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage)
{
    TCITEMA item = {};
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.iImage = nImage;
    return static_cast<LONG>(AFX_CTL_SEND(TCM_INSERTITEMA, nItem, &item));
}

void CTabCtrl::DrawItem(LPDRAWITEMSTRUCT)
{
    ASSERT(FALSE); // TCS_OWNERDRAWFIXED tabs must override
}

BOOL CTabCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_DRAWITEM)
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (pResult)
        *pResult = TRUE;
    return TRUE;
}

// ---------------------------------------------------------------------------
// CToolTipCtrl

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle)
{
    return CreateEx(pParentWnd, dwStyle, 0);
}

BOOL CToolTipCtrl::CreateEx(CWnd* pParentWnd, DWORD dwStyle, DWORD dwStyleEx)
{
    // The tip is a popup without a meaningful position of its own, hence the default coordinates;
    // the control places it when it is shown. The parent's handle therefore acts as its owner
    // window.
    const BOOL bResult =
        CWnd::CreateEx(dwStyleEx, TOOLTIPS_CLASSA, nullptr, WS_POPUP | dwStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                       CW_USEDEFAULT, CW_USEDEFAULT, pParentWnd->GetSafeHwnd(), nullptr, nullptr);
    if (bResult)
        SetOwner(pParentWnd);
    return bResult;
}

// Builds the key by which the control identifies a tool: window plus id. Adding, changing and
// deleting all use it, so a tool is found again only with the same pWnd and nIDTool that it was
// added with. The rectangle and text are left zeroed for the caller to fill in.
void CToolTipCtrl::FillInToolInfo(TOOLINFO& ti, CWnd* pWnd, UINT_PTR nIDTool) const
{
    memset(&ti, 0, sizeof(ti));
    // The version-2 size (with lParam) works with every comctl32.
    ti.cbSize = TTTOOLINFOA_V2_SIZE;
    HWND hWnd = pWnd->GetSafeHwnd();
    // Id 0 makes the whole window the tool: the parent becomes the owner and the window's handle
    // the id, which TTF_IDISHWND announces. Any other id means an area inside pWnd. TTF_SUBCLASS
    // is not set in either case, so mouse messages have to be relayed to the tip.
    if (nIDTool == 0)
    {
        ti.hwnd = ::GetParent(hWnd);
        ti.uFlags = TTF_IDISHWND;
        ti.uId = reinterpret_cast<UINT_PTR>(hWnd);
    }
    else
    {
        ti.hwnd = hWnd;
        ti.uFlags = 0;
        ti.uId = nIDTool;
    }
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    if (lpRectTool != nullptr)
        ti.rect = *lpRectTool;
    // String resources are stored in blocks of 16, numbered from 1, so the module is looked up by
    // block: id 100 lies in block (100 >> 4) + 1 = 7. The text itself is passed as an id, which
    // the control loads from hinst.
    ti.hinst = AfxFindResourceHandle(MAKEINTRESOURCEA((nIDText >> 4) + 1), RT_STRING);
    ti.lpszText = MAKEINTRESOURCEA(nIDText);
    return static_cast<BOOL>(AFX_CTL_SEND(TTM_ADDTOOLA, 0, &ti));
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    if (lpRectTool != nullptr)
        ti.rect = *lpRectTool;
    ti.lpszText = const_cast<LPSTR>(lpszText);
    return static_cast<BOOL>(AFX_CTL_SEND(TTM_ADDTOOLA, 0, &ti));
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool)
{
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    AFX_CTL_SEND(TTM_DELTOOLA, 0, &ti);
}

void CToolTipCtrl::GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool) const
{
    // TTM_GETTEXT has no length: tool-tip texts are at most 80 characters
    // unless set with a longer buffer, so give plenty of room.
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    const int nMax = 1024;
    ti.lpszText = str.GetBuffer(nMax);
    // An unknown tool may leave the buffer untouched, and this makes the result an empty string in
    // that case.
    ti.lpszText[0] = '\0';
    AFX_CTL_SEND(TTM_GETTEXTA, nMax, &ti);
    str.ReleaseBuffer();
}

BOOL CToolTipCtrl::GetToolInfo(TOOLINFO& ToolInfo, CWnd* pWnd, UINT_PTR nIDTool) const
{
    FillInToolInfo(ToolInfo, pWnd, nIDTool);
    return static_cast<BOOL>(AFX_CTL_SEND(TTM_GETTOOLINFOA, 0, &ToolInfo));
}

void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect)
{
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    // lpRect is read without a test and must not be null. The rectangle is in the client
    // coordinates of the tool's window.
    ti.rect = *lpRect;
    AFX_CTL_SEND(TTM_NEWTOOLRECTA, 0, &ti);
}

BOOL CToolTipCtrl::HitTest(CWnd* pWnd, CPoint pt, LPTOOLINFO lpToolInfo) const
{
    TTHITTESTINFOA hti = {};
    // The nested structure must carry its size before the call, and the copy below uses the same
    // size. The caller's structure therefore needs room for the version-2 layout, and it is
    // written only on a hit.
    hti.ti.cbSize = TTTOOLINFOA_V2_SIZE;
    hti.hwnd = pWnd->GetSafeHwnd();
    hti.pt = pt;
    if (AFX_CTL_SEND(TTM_HITTESTA, 0, &hti))
    {
        if (lpToolInfo != nullptr)
            memcpy(lpToolInfo, &hti.ti, TTTOOLINFOA_V2_SIZE);
        return TRUE;
    }
    return FALSE;
}

void CToolTipCtrl::UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool)
{
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    ti.lpszText = const_cast<LPSTR>(lpszText);
    AFX_CTL_SEND(TTM_UPDATETIPTEXTA, 0, &ti);
}

void CToolTipCtrl::UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool)
{
    // The string is loaded into a local that lives until the text overload returns, so the pointer
    // stays valid throughout the message.
    CString str;
    str.LoadString(nIDText);
    UpdateTipText(str, pWnd, nIDTool);
}

// ---------------------------------------------------------------------------
// CStatusBarCtrl, CIPAddressCtrl

BOOL CStatusBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(STATUSCLASSNAMEA, nullptr, dwStyle, rect, pParentWnd, nID);
}

int CStatusBarCtrl::GetTextLength(int nPane, int* pType) const
{
    // One reply holds the length in the low word and the drawing type in the high word.
    const DWORD dw = static_cast<DWORD>(AFX_CTL_SEND(SB_GETTEXTLENGTHA, nPane, 0));
    if (pType != nullptr)
        *pType = HIWORD(dw);
    return LOWORD(dw);
}

CString CStatusBarCtrl::GetText(int nPane, int* pType) const
{
    CString str;
    const int nLen = GetTextLength(nPane, pType);
    const DWORD dw = static_cast<DWORD>(AFX_CTL_SEND(SB_GETTEXTA, nPane, str.GetBuffer(nLen + 1)));
    // Takes the smaller of the two lengths, because the buffer was sized for nLen characters; a
    // larger figure from the second message must not stretch the string past it.
    str.ReleaseBuffer(AfxMin<int>(LOWORD(dw), nLen));
    return str;
}

BOOL CIPAddressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(WC_IPADDRESSA, nullptr, dwStyle, rect, pParentWnd, nID);
}

// The control returns the address as one number with the first field in the top byte: 0xC0A80001
// gives 192, 168, 0 and 1. The return value is the number of fields that are not blank, so a
// result below 4 marks an incomplete address.
int CIPAddressCtrl::GetAddress(BYTE& nField0, BYTE& nField1, BYTE& nField2, BYTE& nField3) const
{
    DWORD dwAddress = 0;
    const int nResult = static_cast<int>(AFX_CTL_SEND(IPM_GETADDRESS, 0, &dwAddress));
    nField0 = static_cast<BYTE>(FIRST_IPADDRESS(dwAddress));
    nField1 = static_cast<BYTE>(SECOND_IPADDRESS(dwAddress));
    nField2 = static_cast<BYTE>(THIRD_IPADDRESS(dwAddress));
    nField3 = static_cast<BYTE>(FOURTH_IPADDRESS(dwAddress));
    return nResult;
}
