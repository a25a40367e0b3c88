/*
 * Implements a list box that shows a check box or radio button before each item. An item's data
 * word holds a pointer to a heap record with the check value, the enabled flag and the caller's
 * own data, and WindowProc translates the item-data messages so that callers see just their own
 * value. With strings, records are created on first need; a missing one reads as unchecked and
 * enabled. DeleteItem frees them. Mouse and space key change the check values through SetCheck and
 * then notify the parent with CLBN_CHKCHANGE.
 */
#include "toolkit/toolbar/check_list_wnd.h"

#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <algorithm>
#include <cstring>
#include <vector>

IMPLEMENT_DYNAMIC(CExtCheckListWnd, CListBox)

namespace {

// The visual style's parts and states of the "BUTTON" class.
constexpr int kButtonPartRadio = 2;
constexpr int kButtonPartCheckBox = 3;

// The manual and the automatic variant of a style are treated alike here and in IsRadioStyle;
// NextCheckState alone tells them apart.
bool IsThreeStateStyle(int nStyle)
{
    return nStyle == BS_3STATE || nStyle == BS_AUTO3STATE;
}

bool IsRadioStyle(int nStyle)
{
    return nStyle == BS_RADIOBUTTON || nStyle == BS_AUTORADIOBUTTON;
}

// The visual style's part and state for a check style, an item state and
// whether the item is enabled; part 0 draws nothing.
void ThemePartAndState(int nStyle, int nCheck, bool bEnabled, int& nPart, int& nState)
{
    nPart = nState = 0;
    switch (nStyle)
    {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
        nPart = kButtonPartCheckBox;
        // Each check value owns four consecutive states: normal, hot, pressed and disabled.
        // Checked therefore starts at 5 and mixed at 9, and adding 3 reaches the disabled state: a
        // disabled checked box gets 5 + 3 = 8, a disabled mixed one 12.
        nState = nCheck == 1 ? 5 : (nCheck == 2 ? 9 : 1);
        if (!bEnabled)
            nState += 3;
        break;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        nPart = kButtonPartRadio;
        // A radio button has no mixed state, so 2 is shown like 1: state 5, or 8 when disabled.
        nState = nCheck >= 1 ? 5 : 1;
        if (!bEnabled)
            nState += 3;
        break;
    default:
        break;
    }
}

} // namespace

// Joining the paint manager list here is paired with leaving it in the destructor.
CExtCheckListWnd::CExtCheckListWnd()
{
    JoinPaintManagerList(true);
}

CExtCheckListWnd::~CExtCheckListWnd()
{
    LeavePaintManagerList();
}

BOOL CExtCheckListWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // Forced at creation, since MeasureItem and DrawItem depend on owner draw. A window that is
    // subclassed instead does not pass through here and keeps its own style, which is why other
    // methods still test for LBS_HASSTRINGS.
    cs.style |= LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS;
    return CListBox::PreCreateWindow(cs);
}

void CExtCheckListWnd::PreSubclassWindow()
{
    CListBox::PreSubclassWindow();
}

// ---- records -----------------------------------------------------------------------------------------

bool CExtCheckListWnd::IsValidIndex(int nIndex) const
{
    return m_hWnd != nullptr && nIndex >= 0 && nIndex < GetCount();
}

// Returns the stored word itself, which is a record pointer, 0 or LB_ERR. DefWindowProc is called
// directly because LB_GETITEMDATA sent through WindowProc would come back as the caller's data,
// and that must never be cast to a record.
LRESULT CExtCheckListWnd::RawItemData(int nIndex) const
{
    if (m_hWnd == nullptr)
        return LB_ERR;
    return const_cast<CExtCheckListWnd*>(this)->CListBox::DefWindowProc(LB_GETITEMDATA, static_cast<WPARAM>(nIndex), 0);
}

// Answers nullptr for a missing window, a bad index and an item without a record alike. It creates
// nothing, so reading a state leaves the list unchanged.
CExtCheckListWnd::CheckItemData* CExtCheckListWnd::RecordOf(int nIndex) const
{
    const LRESULT lRaw = RawItemData(nIndex);
    if (lRaw == LB_ERR || lRaw == 0)
        return nullptr;
    return reinterpret_cast<CheckItemData*>(lRaw);
}

// Gives the item a record if it has none; nullptr means that the index is bad or the record could
// not be stored. The list owns the record once LB_SETITEMDATA succeeds, and DeleteItem frees it.
CExtCheckListWnd::CheckItemData* CExtCheckListWnd::EnsureRecord(int nIndex)
{
    const LRESULT lRaw = RawItemData(nIndex);
    if (lRaw == LB_ERR)
        return nullptr;
    if (lRaw != 0)
        return reinterpret_cast<CheckItemData*>(lRaw);
    auto* pRecord = new CheckItemData;
    if (CListBox::DefWindowProc(LB_SETITEMDATA, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(pRecord)) ==
        LB_ERR)
    {
        // The list did not take the pointer, so no WM_DELETEITEM would ever free this record.
        delete pRecord;
        return nullptr;
    }
    return pRecord;
}

int CExtCheckListWnd::GetCheck(int nIndex) const
{
    const CheckItemData* pRecord = RecordOf(nIndex);
    return pRecord != nullptr ? pRecord->m_nCheck : 0;
}

void CExtCheckListWnd::SetCheck(int nIndex, int nCheck)
{
    // The mixed value is refused unless the style has three states. Other values are stored as
    // they come, and the painting code copes with those outside 0 to 2.
    if (nCheck == 2 && !IsThreeStateStyle(m_nCheckStyle))
        return;
    CheckItemData* pRecord = EnsureRecord(nIndex);
    if (pRecord == nullptr)
        return;
    pRecord->m_nCheck = nCheck;
    Invalidate();
}

bool CExtCheckListWnd::IsItemEnabled(int nIndex) const
{
    const CheckItemData* pRecord = RecordOf(nIndex);
    return pRecord == nullptr || pRecord->m_bEnabled != 0;
}

void CExtCheckListWnd::SetItemEnabled(int nIndex, bool bEnabled)
{
    if (CheckItemData* pRecord = EnsureRecord(nIndex))
    {
        pRecord->m_bEnabled = bEnabled ? 1 : 0;
        Invalidate();
    }
}

// Gives one check value to the selected items, leaving out the disabled ones. A single-selection
// list answers GetSelCount with LB_ERR, which is -1, and so leaves at the first test.
void CExtCheckListWnd::SetCheckForSelection(int nCheck)
{
    const int nSelected = GetSelCount();
    if (nSelected <= 0)
        return;
    std::vector<int> indexes(static_cast<size_t>(nSelected));
    const int nGot = GetSelItems(nSelected, indexes.data());
    // GetSelItems reports how many indexes it really wrote; on LB_ERR the loop does not run.
    for (int i = 0; i < nGot; ++i)
        if (IsItemEnabled(indexes[static_cast<size_t>(i)]))
            SetCheck(indexes[static_cast<size_t>(i)], nCheck);
}

// ---- metrics -------------------------------------------------------------------------------------------

HFONT CExtCheckListWnd::GetItemFont(int nIndex) const
{
    if (!IsValidIndex(nIndex))
        return nullptr;
    if (HFONT hFont = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)))
        return hFont;
    if (const HWND hParent = ::GetParent(m_hWnd))
        if (HFONT hFont = reinterpret_cast<HFONT>(::SendMessageA(hParent, WM_GETFONT, 0, 0)))
            return hFont;
    if (HFONT hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)))
        return hFont;
    return static_cast<HFONT>(::GetStockObject(SYSTEM_FONT));
}

// The rectangle carries four distances, not a position: 2 on the left and right, 1 above and
// below. GetCheckMargins uses the same form.
CRect CExtCheckListWnd::GetTextMargins(int nIndex) const
{
    return IsValidIndex(nIndex) ? CRect(2, 1, 2, 1) : CRect(0, 0, 0, 0);
}

CRect CExtCheckListWnd::GetCheckMargins(int nIndex) const
{
    return IsValidIndex(nIndex) ? CRect(1, 0, 2, 0) : CRect(0, 0, 0, 0);
}

// Asks the paint manager or the visual style, depending on m_bUsePaintManager, and never one in
// place of the other. When the chosen source gives no size the box is 13 x 13. Measuring, drawing
// and hit testing all call this, which keeps them in step.
CSize CExtCheckListWnd::GetCheckBoxSize(CDC& dc, int nIndex) const
{
    auto* pThis = const_cast<CExtCheckListWnd*>(this);
    if (m_bUsePaintManager)
    {
        if (CExtPaintManager* pPM = pThis->GetPaintManager())
        {
            CExtPaintManager::CheckRadioPaintData data(pThis, 0, false, false, CRect(0, 0, 13, 13), "", false, false,
                                                       true, false, 0,
                                                       static_cast<HFONT>(pPM->m_FontNormal.GetSafeHandle()), true);
            SIZE size = {13, 13};
            pPM->GetCheckButtonBoxSize(size, dc, data);
            return CSize(size);
        }
    }
    else
    {
        CExtUxTheme& ux = g_PaintManager.m_UxTheme;
        if (m_hWnd != nullptr && ux.IsControlThemingActive() && ux.OpenThemeForWindow(m_hWnd, L"BUTTON") != nullptr)
        {
            int nPart = 0, nState = 0;
            ThemePartAndState(m_nCheckStyle, GetCheck(nIndex), IsItemEnabled(nIndex), nPart, nState);
            SIZE size = {0, 0};
            if (ux.GetThemePartSize(dc.GetSafeHdc(), nPart, nState, nullptr, TS_TRUE, &size) == S_OK && size.cx > 0 &&
                size.cy > 0)
                return CSize(size);
        }
    }
    return CSize(13, 13);
}

void CExtCheckListWnd::PaintCheckBox(CDC& dc, const RECT& rc, int nIndex)
{
    if (!dc.RectVisible(&rc))
        return;
    const bool bEnabled = IsItemEnabled(nIndex);
    int nCheck = GetCheck(nIndex);
    if (m_bUsePaintManager)
    {
        CExtPaintManager* pPM = GetPaintManager();
        if (pPM == nullptr)
            return;
        // SetCheck can have stored any number, so values outside 0 to 2 are painted as unchecked.
        if (nCheck < 0 || nCheck > 2)
            nCheck = 0;
        // Disabled states lie 9 above the enabled ones: a disabled item with check value 1 is
        // painted with state 10.
        CExtPaintManager::CheckRadioPaintData data(this, nCheck + (bEnabled ? 0 : 9), false, false, rc, "", false,
                                                   false, bEnabled, false, 0,
                                                   static_cast<HFONT>(pPM->m_FontNormal.GetSafeHandle()), true);
        pPM->PaintCheckButton(dc, data);
        return;
    }
    CExtUxTheme& ux = g_PaintManager.m_UxTheme;
    if (m_hWnd != nullptr && ux.IsControlThemingActive() && ux.OpenThemeForWindow(m_hWnd, L"BUTTON") != nullptr)
    {
        int nPart = 0, nState = 0;
        ThemePartAndState(m_nCheckStyle, nCheck, bEnabled, nPart, nState);
        // A check style without a theme part gets no box at all, not even the classic one below.
        if (nPart == 0)
            return;
        if (ux.DrawThemeBackground(dc.GetSafeHdc(), nPart, nState, &rc, nullptr) == S_OK)
            return;
    }
    UINT nFrameState = DFCS_BUTTONCHECK;
    // The classic drawing, used when theming is off or has failed. The mixed look needs a
    // three-state style as well as value 2, and it is combined with DFCS_CHECKED because 2 also
    // passes the test for at least 1.
    if (IsRadioStyle(m_nCheckStyle))
        nFrameState = DFCS_BUTTONRADIO;
    else if (IsThreeStateStyle(m_nCheckStyle) && nCheck == 2)
        nFrameState = DFCS_BUTTON3STATE;
    if (nCheck >= 1)
        nFrameState |= DFCS_CHECKED;
    if (!bEnabled)
        nFrameState |= DFCS_INACTIVE;
    // DrawFrameControl takes a rectangle it may write to, so it gets a copy of the constant one.
    RECT rcFrame = rc;
    ::DrawFrameControl(dc.GetSafeHdc(), &rcFrame, DFC_BUTTON, nFrameState);
}

// Walks from the first visible item until one contains the point, and stops at the first item that
// starts below the client area. Returns -1 when no item is hit; the flag is cleared first, so it
// is valid then too.
int CExtCheckListWnd::HitTestCheck(int x, int y, bool* pbOnCheckBox) const
{
    if (pbOnCheckBox != nullptr)
        *pbOnCheckBox = false;
    if (m_hWnd == nullptr)
        return -1;
    const POINT pt = {x, y};
    CRect rcClient;
    GetClientRect(&rcClient);
    const int nCount = GetCount();
    for (int i = std::max(0, GetTopIndex()); i < nCount; ++i)
    {
        CRect rcItem;
        if (GetItemRect(i, &rcItem) == LB_ERR || rcItem.top >= rcClient.bottom)
            break;
        if (!rcItem.PtInRect(pt))
            continue;
        if (pbOnCheckBox != nullptr)
        {
            CClientDC dc(const_cast<CExtCheckListWnd*>(this));
            // The margins count as part of the box. With a box 13 wide the zone is 1 + 13 + 2 =
            // 16, so in an item starting at 0 an x of 15 hits the box and 16 hits the text. The
            // height needs no test, as the point is already inside the item.
            const CRect rcMargins = GetCheckMargins(i);
            const CSize szBox = GetCheckBoxSize(dc, i);
            *pbOnCheckBox = x < rcItem.left + rcMargins.left + szBox.cx + rcMargins.right;
        }
        return i;
    }
    return -1;
}

// ---- owner draw -------------------------------------------------------------------------------------------

void CExtCheckListWnd::MeasureItem(LPMEASUREITEMSTRUCT lpMIS)
{
    const int nIndex = static_cast<int>(lpMIS->itemID);
    if (!IsValidIndex(nIndex))
        return;
    CClientDC dc(this);
    // The starting size of an item without text: no width and a height of 15.
    CSize size(0, 15);
    if ((GetStyle() & LBS_HASSTRINGS) != 0)
    {
        CString strText;
        GetText(nIndex, strText);
        if (!strText.IsEmpty())
        {
            CRect rcText;
            MeasureTextRect(rcText, &dc, GetItemFont(nIndex), strText, DT_SINGLELINE | DT_NOPREFIX);
            size = rcText.Size();
        }
    }
    const CRect rcCheck = GetCheckMargins(nIndex);
    const CRect rcText = GetTextMargins(nIndex);
    const CSize szBox = GetCheckBoxSize(dc, nIndex);
    // Box and text stand side by side, so widths add up while the taller one sets the height. A
    // text of 60 x 13 with a 13 x 13 box gives 60 + 16 + 4 = 80 wide and 13 + 2 = 15 high.
    size.cx += rcCheck.left + szBox.cx + rcCheck.right;
    size.cy = std::max(size.cy, static_cast<LONG>(szBox.cy + rcCheck.top + rcCheck.bottom));
    size.cx += rcText.left + rcText.right;
    size.cy += rcText.top + rcText.bottom;
    lpMIS->itemWidth = static_cast<UINT>(size.cx);
    lpMIS->itemHeight = static_cast<UINT>(size.cy);
}

void CExtCheckListWnd::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    const int nIndex = static_cast<int>(lpDIS->itemID);
    if (!IsValidIndex(nIndex))
        return;
    CExtPaintManager* pPM = GetPaintManager();
    if (pPM == nullptr)
        return;
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    CDC& dc = *pDC;
    const CRect rcItem(lpDIS->rcItem);
    // A change of focus alone skips this fill. Otherwise the last item also clears the empty area
    // down to the client edge, which no other item would repaint.
    if ((lpDIS->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) != 0)
    {
        CRect rcFill(rcItem);
        if (nIndex == GetCount() - 1)
        {
            CRect rcClient;
            GetClientRect(&rcClient);
            rcFill.bottom = std::max(rcFill.bottom, rcClient.bottom);
        }
        dc.FillSolidRect(&rcFill, pPM->GetColor(COLOR_WINDOW, this));
    }
    const CRect rcCheck = GetCheckMargins(nIndex);
    const CSize szBox = GetCheckBoxSize(dc, nIndex);
    // The cell takes in the right margin and is then centred vertically on the box height. In an
    // item 17 high with a box of 13, the top moves down by (17 - 13) / 2 = 2. The text area begins
    // at the cell's right edge.
    CRect rcCell(rcItem.left + rcCheck.left, rcItem.top + rcCheck.top,
                 rcItem.left + rcCheck.left + szBox.cx + rcCheck.right, rcItem.bottom + rcCheck.top + rcCheck.bottom);
    rcCell.top += (rcCell.Height() - szBox.cy) / 2;
    rcCell.bottom = rcCell.top + szBox.cy;
    PaintCheckBox(dc, rcCell, nIndex);
    CRect rcTextArea(rcCell.right, rcItem.top, rcItem.right, rcItem.bottom);

    if ((GetStyle() & LBS_HASSTRINGS) == 0)
        return;
    CString strText;
    GetText(nIndex, strText);
    if (strText.IsEmpty())
        return;
    const HDC hDC = dc.GetSafeHdc();
    HGDIOBJ hOldFont = ::SelectObject(hDC, GetItemFont(nIndex));
    // In a list with LBS_NOSEL no item is drawn as selected, whatever the state flags say.
    const bool bSelected = (lpDIS->itemState & ODS_SELECTED) != 0 && (GetStyle() & LBS_NOSEL) == 0;
    const COLORREF clrOldText =
        ::SetTextColor(hDC, pPM->GetColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT, this));
    const int nOldMode = ::SetBkMode(hDC, OPAQUE);
    const COLORREF clrOldBack = ::SetBkColor(hDC, pPM->GetColor(bSelected ? COLOR_HIGHLIGHT : COLOR_WINDOW, this));
    UINT nFormat = DT_SINGLELINE | DT_NOPREFIX;
    if (std::strchr(strText, '\t') != nullptr)
        nFormat |= DT_EXPANDTABS;
    // Measured with the same font and flags as the drawing below, so the rectangle centred in the
    // item has the real text height, tabs included.
    CRect rcMeasure(rcTextArea);
    ExtDrawText(hDC, strText, strText.GetLength(), &rcMeasure, nFormat | DT_CALCRECT);
    const int nTextHeight = rcMeasure.Height();
    rcTextArea.top += (rcTextArea.Height() - nTextHeight) / 2;
    rcTextArea.bottom = rcTextArea.top + nTextHeight;
    rcTextArea.OffsetRect(GetTextMargins(nIndex).left, 0);
    // This fill also gives the focus rectangle a fresh ground. That one is drawn with XOR, so a
    // second drawing over the first would erase it when the fill at the top was skipped.
    if (bSelected)
        dc.FillSolidRect(&rcTextArea, pPM->GetColor(COLOR_HIGHLIGHT, this));
    ExtDrawTextSz(hDC, strText, &rcTextArea, nFormat);
    ::SetBkColor(hDC, clrOldBack);
    ::SetBkMode(hDC, nOldMode);
    ::SetTextColor(hDC, clrOldText);
    ::SelectObject(hDC, hOldFont);
    if (bSelected)
    {
        // The XOR pattern takes its colours from the device context, so white and black are set
        // for this call and then put back. The rectangle follows the selection, not the focus
        // flag.
        const COLORREF clrText = ::SetTextColor(hDC, RGB(255, 255, 255));
        const COLORREF clrBack = ::SetBkColor(hDC, RGB(0, 0, 0));
        ::DrawFocusRect(hDC, &rcTextArea);
        ::SetBkColor(hDC, clrBack);
        ::SetTextColor(hDC, clrText);
    }
}

// Replaces the record pointers in the structure by the callers' values, so an override that calls
// this first can compare its own data. The 0 returned here ranks all items as equal.
int CExtCheckListWnd::CompareItem(LPCOMPAREITEMSTRUCT lpCIS)
{
    auto userData = [](ULONG_PTR dwData) -> ULONG_PTR {
        // Neither value is a pointer: 0 means no record and LB_ERR no item, so both pass through
        // unchanged.
        if (dwData == 0 || dwData == static_cast<ULONG_PTR>(LB_ERR))
            return dwData;
        return reinterpret_cast<CheckItemData*>(dwData)->m_dwUserData;
    };
    lpCIS->itemData1 = userData(lpCIS->itemData1);
    lpCIS->itemData2 = userData(lpCIS->itemData2);
    return 0;
}

void CExtCheckListWnd::DeleteItem(LPDELETEITEMSTRUCT lpDIS)
{
    ULONG_PTR dwData = lpDIS->itemData;
    // When the message carries no data word, the item itself is asked for its record.
    if (dwData == 0)
        dwData = static_cast<ULONG_PTR>(RawItemData(static_cast<int>(lpDIS->itemID)));
    if (dwData != 0 && dwData != static_cast<ULONG_PTR>(LB_ERR))
    {
        auto* pRecord = reinterpret_cast<CheckItemData*>(dwData);
        // The base class gets the caller's value, not the record pointer, which is invalid after
        // the next line. The value must therefore be read before the record is deleted.
        lpDIS->itemData = pRecord->m_dwUserData;
        delete pRecord;
    }
    CListBox::DeleteItem(lpDIS);
}

// ---- input ------------------------------------------------------------------------------------------------

int CExtCheckListWnd::NextCheckState(int nCheck) const
{
    const int nCycle = m_nCheckStyle == BS_AUTO3STATE ? 3 : 2;
    // Catches a value just past the cycle, such as a 2 left from a three-state style: it goes to
    // 0, where the formula would give (2 + 1) % 2 = 1. BS_AUTO3STATE runs 0, 1, 2, 0; the other
    // styles run 0, 1, 0.
    if (nCheck == nCycle)
        return 0;
    return (nCheck + 1) % nCycle;
}

// SendMessage returns after the parent has handled the notification, so the parent's code runs
// inside this call and can change the list.
void CExtCheckListWnd::NotifyCheckChanged()
{
    const HWND hParent = m_hWnd != nullptr ? ::GetParent(m_hWnd) : nullptr;
    if (hParent != nullptr)
        ::SendMessageA(hParent, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(m_hWnd), CLBN_CHKCHANGE),
                       reinterpret_cast<LPARAM>(m_hWnd));
}

// Toggles the hit item and, if it belongs to a multiple selection, copies its new value to the
// other enabled selected items. The result true tells the caller to skip the default click
// handling, which would change that selection.
bool CExtCheckListWnd::ToggleByMouse(int nIndex)
{
    SetCheck(nIndex, NextCheckState(GetCheck(nIndex)));
    Invalidate();
    bool bSkipDefault = false;
    if ((GetStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0 && GetSel(nIndex) > 0)
    {
        SetCheckForSelection(GetCheck(nIndex));
        bSkipDefault = true;
    }
    return bSkipDefault;
}

bool CExtCheckListWnd::OnLButtonDown(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult)
{
    // Kept in a local, as the default click handling can run code in the parent that destroys this
    // window.
    const HWND hWnd = m_hWnd;
    SetFocus();
    bool bOnBox = false;
    // Client coordinates can be negative, so each half is read as a signed 16-bit value.
    const int nIndex = HitTestCheck(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)), &bOnBox);
    const bool bDoubleClick = message == WM_LBUTTONDBLCLK;
    // A single click must hit the box, while a double-click toggles anywhere in an enabled item.
    // Clicks turned away here get the default handling and just select.
    if (nIndex < 0 || !IsItemEnabled(nIndex) || (!bOnBox && !bDoubleClick))
        return false;
    const bool bSkipDefault = ToggleByMouse(nIndex);
    lResult = 0;
    if (!bSkipDefault)
        lResult = CListBox::WindowProc(message, wParam, lParam);
    // The parent is told after the default handling, so it finds the new selection in place, and
    // not at all if the window is gone.
    if (::IsWindow(hWnd))
        NotifyCheckChanged();
    return true;
}

bool CExtCheckListWnd::OnSpace()
{
    const int nCaret = GetCaretIndex();
    if (!IsValidIndex(nCaret))
        return false;
    const bool bEnabled = IsItemEnabled(nCaret);
    // In a multiple-selection list, space works in two steps: on an unselected item it selects,
    // and on a selected one it toggles the check, notifies and removes the selection. A disabled
    // item is just deselected. Answering true keeps the control from toggling the selection a
    // second time.
    if ((GetStyle() & LBS_MULTIPLESEL) != 0)
    {
        if (!bEnabled)
        {
            SetSel(nCaret, FALSE);
            return true;
        }
        const bool bSelected = GetSel(nCaret) > 0;
        if (bSelected)
        {
            SetCheck(nCaret, NextCheckState(GetCheck(nCaret)));
            NotifyCheckChanged();
        }
        SetSel(nCaret, bSelected ? FALSE : TRUE);
        return true;
    }
    if (!bEnabled)
    {
        SetSel(nCaret, FALSE);
        return true;
    }
    SetCheck(nCaret, NextCheckState(GetCheck(nCaret)));
    Invalidate();
    // The item at the caret is toggled first, and its new value is then spread over the extended
    // selection, so mixed items end up equal.
    if ((GetStyle() & LBS_EXTENDEDSEL) != 0)
        SetCheckForSelection(GetCheck(nCaret));
    NotifyCheckChanged();
    return true;
}

LRESULT CExtCheckListWnd::FindUserData(int nStartAfter, DWORD_PTR dwData) const
{
    // As the platform searches: from the item after the start (the first
    // for -1) to the end, then from the beginning up to the start.
    const int nCount = GetCount();
    if (nCount <= 0)
        return LB_ERR;
    // With 5 items and a start of 3 the order is 4, 0, 1, 2, 3, so the start itself comes last. A
    // start at the last item gives 5, which the remainder below turns into 0.
    const int nFirst = (nStartAfter < 0 || nStartAfter >= nCount) ? 0 : nStartAfter + 1;
    for (int k = 0; k < nCount; ++k)
    {
        const int i = (nFirst + k) % nCount;
        const LRESULT lRaw = RawItemData(i);
        DWORD_PTR dwUser = static_cast<DWORD_PTR>(lRaw);
        // An item without a record compares as 0, so a search for 0 also finds items that never
        // got any data.
        if (lRaw != LB_ERR && lRaw != 0)
            dwUser = reinterpret_cast<const CheckItemData*>(lRaw)->m_dwUserData;
        if (lRaw != LB_ERR && dwUser == dwData)
            return i;
    }
    return LB_ERR;
}

LRESULT CExtCheckListWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // No exception may leave a window procedure through the system's message dispatch, so both
    // kinds are caught here and the message is answered with 0. MFC exceptions must be released
    // with Delete.
    try
    {
        const DWORD dwStyle = m_hWnd != nullptr ? GetStyle() : 0;
        const bool bHasStrings = (dwStyle & LBS_HASSTRINGS) != 0;
        switch (message)
        {
        case LB_ADDSTRING:
        case LB_INSERTSTRING:
        {
            // With strings, lParam is the text and goes to the control unchanged; the record
            // follows on first need. Without strings, lParam is the caller's item data and is
            // wrapped in a record before the control stores it.
            if (bHasStrings)
                break;
            auto* pRecord = new CheckItemData;
            pRecord->m_dwUserData = static_cast<DWORD_PTR>(lParam);
            const LRESULT lResult = CListBox::WindowProc(message, wParam, reinterpret_cast<LPARAM>(pRecord));
            // A failed insertion leaves no item that could own the record.
            if (lResult == LB_ERR || lResult == LB_ERRSPACE)
                delete pRecord;
            return lResult;
        }
        case LB_GETITEMDATA:
        {
            const LRESULT lRaw = CListBox::WindowProc(message, wParam, lParam);
            // LB_ERR and 0 are not pointers and are returned as they are; an item without a record
            // thus reads as 0.
            if (lRaw == LB_ERR || lRaw == 0)
                return lRaw;
            return static_cast<LRESULT>(reinterpret_cast<CheckItemData*>(lRaw)->m_dwUserData);
        }
        case LB_SETITEMDATA:
        {
            // Goes to the base class to get the record pointer and not the caller's value. An
            // existing record is kept and just its user data changes, so check value and enabled
            // flag survive.
            const LRESULT lRaw = CListBox::WindowProc(LB_GETITEMDATA, wParam, 0);
            if (lRaw == LB_ERR)
                return LB_ERR;
            CheckItemData* pRecord = reinterpret_cast<CheckItemData*>(lRaw);
            const bool bNew = pRecord == nullptr;
            if (bNew)
                pRecord = new CheckItemData;
            pRecord->m_dwUserData = static_cast<DWORD_PTR>(lParam);
            const LRESULT lResult = CListBox::WindowProc(LB_SETITEMDATA, wParam, reinterpret_cast<LPARAM>(pRecord));
            if (lResult == LB_ERR && bNew)
                delete pRecord;
            return lResult;
        }
        case LB_FINDSTRING:
        case LB_SELECTSTRING:
        case LB_FINDSTRINGEXACT:
        {
            // Without strings, the control would compare the caller's value with record pointers,
            // so the search is done here on the user data. The exact search in a sorted list stays
            // with the control, which compares through WM_COMPAREITEM.
            if (bHasStrings || (message == LB_FINDSTRINGEXACT && (dwStyle & LBS_SORT) != 0))
                break;
            const LRESULT lFound =
                FindUserData(static_cast<int>(static_cast<INT_PTR>(wParam)), static_cast<DWORD_PTR>(lParam));
            // This message selects what it finds; after a failed search the selection stays as it
            // was.
            if (message == LB_SELECTSTRING && lFound != LB_ERR)
                SetCurSel(static_cast<int>(lFound));
            return lFound;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        {
            LRESULT lResult = 0;
            if (OnLButtonDown(message, wParam, lParam, lResult))
                return lResult;
            break;
        }
        case WM_KEYDOWN:
            // When OnSpace declines, because the caret is on no valid item, the key goes to the
            // control like any other.
            if (wParam == VK_SPACE && OnSpace())
                return 0;
            break;
        default:
            break;
        }
        return CListBox::WindowProc(message, wParam, lParam);
    }
    catch (CException* e)
    {
        e->Delete();
    }
    catch (const std::exception&)
    {}
    return 0;
}
