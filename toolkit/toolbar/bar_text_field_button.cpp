// CExtBarTextFieldButton and CExtBarDateFieldButton: measuring, geometry,
// painting, clicks, the drop-down and its list or calendar popup, the
// overflow-menu entry and the customize-mode resize grips. Editing in place
// and the context menu are in bar_field_inplace_edit.cpp.
#include "toolkit/toolbar/bar_text_field_button.h"

#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/docking/bars/frame_utilities.h"
#include "toolkit/menu/cmd_tree_node.h"
#include "toolkit/menu/popup_date_picker_menu_wnd.h"
#include "toolkit/menu/popup_list_box_menu_wnd.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/bar_services.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/paint_text_fields.h"
#include "toolkit/toolbar/customize/customize_site.h"
#include "toolkit/toolbar/tool_control_bar.h"

#include <algorithm>

// Implements a tool-bar button that looks and works like a text field, plain or with a drop-down
// list, and a derived one whose drop-down is a calendar. The customize site, if the bar has one,
// is asked at most steps, and the built-in behaviour covers what it leaves undone. The committed
// text is m_sFieldText, mirrored into the command node; m_sEditText holds the text shown while the
// list is open. A click or key tip leads to StartEdit or to OnTrackPopup, which builds the popup,
// tracks it and tidies up. The popup reports back through static call-backs whose cookie is the
// button.
IMPLEMENT_DYNCREATE(CExtBarTextFieldButton, CExtBarButton)
IMPLEMENT_DYNCREATE(CExtBarDateFieldButton, CExtBarTextFieldButton)

const char CExtBarTextFieldButton::kSampleText[] =
    "AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZz0123456789;[]{}\\/=+-_*&^%$#@!~";

// The field being edited in place, shared by all these buttons, so at most one counts as edited at
// a time. The destructor clears it when it points to the dying button.
CExtBarTextFieldButton* CExtBarTextFieldButton::g_pEditedField = nullptr;

namespace {

// The framework's idle prompt of the status bar.
constexpr UINT kFieldIdlePromptId = 57345;
// The gap between the text area and the drop-down part, before scaling.
constexpr int kFieldDropDownGap = 3;
// The theme's colour of disabled text.
constexpr int kFieldDisabledTextColor = 1017;
// The text an empty list item is measured with.
const char kEmptyItemSample[] = "AaWwPpQqRrWwZz";

// Asked anew on each use instead of being kept, so measuring and painting follow the paint manager
// that is current at that moment.
CExtPaintManager* FieldPaintManager()
{
    return g_PaintManager.CurrentPaintManager();
}

// One line of text in the theme's normal font, measured on a screen DC.
CSize MeasureFieldText(LPCTSTR lpszText)
{
    // A screen DC allows measuring before any window is painted. It belongs to the system, so the
    // old font is selected back before the DC is released.
    HDC hDC = ::GetDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hDC, FieldPaintManager()->m_FontNormal.GetSafeHandle());
    // DT_CALCRECT draws nothing and only grows this empty rectangle to the text's size.
    // DT_NOPREFIX keeps an ampersand as a visible character, which matters for the sample text and
    // for list items that contain one.
    CRect rc(0, 0, 0, 0);
    ::DrawTextA(hDC, lpszText, -1, &rc, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(nullptr, hDC);
    return rc.Size();
}

// A list box without LBS_HASSTRINGS stores only item data, so there is no text to add, read or
// draw. The list handlers ask this before they touch an item's text.
bool ListHasStrings(const CListBox& wndListBox)
{
    return (wndListBox.GetStyle() & LBS_HASSTRINGS) != 0;
}

} // namespace

// ---------------------------------------------------------------------------
// Construction and data

CExtBarTextFieldButton::CExtBarTextFieldButton(bool bComboField, int nFieldWidth, CExtToolControlBar* pBar, UINT nCmdID,
                                               DWORD dwStyle)
    : CExtBarButton(pBar, nCmdID, dwStyle), m_nFieldWidth(nFieldWidth), m_nFieldOptions(bComboField ? OPT_COMBO : 0),
      m_lParamCookie(0), m_dwListBoxStyle(kDefaultListStyle), m_nDropDownWidth(-2), m_nDropDownHeight(250),
      m_nBehaviour(0)
{}

// The shared pointer is cleared first, so no lookup through g_pEditedField can reach a button that
// is being destroyed.
CExtBarTextFieldButton::~CExtBarTextFieldButton()
{
    if (g_pEditedField == this)
        g_pEditedField = nullptr;
    // The edit must not reach this button any more: its window goes (and
    // the edit object with it).
    if (GetInplaceEdit() != nullptr)
        AttachCtrl(nullptr, true);
    m_arrLbItems.RemoveAll();
}

// Gives null when there is no bar, no bar window or no site. Callers take null to mean that the
// built-in behaviour applies.
CExtCustomizeSite* CExtBarTextFieldButton::FieldSite() const
{
    return m_pBar != nullptr && m_pBar->GetSafeHwnd() != nullptr ? m_pBar->GetCustomizeSite() : nullptr;
}

// The current edit counts as this button's only if it names this button and its window is the live
// m_hWndCtrl. The IsWindow test also rules out the case where both handles are null and therefore
// compare equal.
CExtBarTextFieldButton::CInPlaceEditWnd* CExtBarTextFieldButton::GetInplaceEdit() const
{
    CInPlaceEditWnd* pEdit = CInPlaceEditWnd::g_pCurrent;
    return pEdit != nullptr && pEdit->GetButton() == this && pEdit->GetSafeHwnd() == m_hWndCtrl &&
                   ::IsWindow(m_hWndCtrl)
               ? pEdit
               : nullptr;
}

// Both tests are needed: the shared pointer alone could outlast the edit window, and an edit
// window alone does not make this the edited field.
bool CExtBarTextFieldButton::IsEditing() const
{
    return g_pEditedField == this && GetInplaceEdit() != nullptr;
}

// A command node's width takes precedence over the member, which is used only by a button without
// a node.
int CExtBarTextFieldButton::GetFieldWidth() const
{
    CExtCustomizeCmdTreeNode* pNode = GetCmdNode();
    return pNode != nullptr ? pNode->GetTextFieldWidth() : m_nFieldWidth;
}

// Returns the width in force before the call. With a width of 100, SetFieldWidth(150) stores 150
// in the member and in the node, if there is one, and returns 100.
int CExtBarTextFieldButton::SetFieldWidth(int nWidth)
{
    StopEdit();
    // Must be read before the member is overwritten: without a node GetFieldWidth reads that same
    // member and would return the new width.
    const int nPrevious = GetFieldWidth();
    m_nFieldWidth = nWidth;
    if (CExtCustomizeCmdTreeNode* pNode = GetCmdNode())
        pNode->SetTextFieldWidth(nWidth);
    return nPrevious;
}

// Although const, this may change the button: the site is handed m_sFieldText itself and can
// refresh it, and the result is then mirrored into the node. The returned reference is to that
// member, so a caller that needs the old text across a change must copy it, as SetFieldText does.
const CString& CExtBarTextFieldButton::GetFieldText() const
{
    if (CExtCustomizeSite* pSite = FieldSite())
    {
        auto* pThis = const_cast<CExtBarTextFieldButton*>(this);
        pSite->OnTextFieldQueryText(pThis, GetCmdNode(), pThis->m_sFieldText);
    }
    CopyFieldTextToNode();
    return m_sFieldText;
}

// Keeps the node's text equal to m_sFieldText. The overflow menu edits the node's string directly,
// so a stale copy would show up there.
void CExtBarTextFieldButton::CopyFieldTextToNode() const
{
    if (CExtCustomizeCmdTreeNode* pNode = GetCmdNode())
        pNode->GetTextFieldText() = m_sFieldText;
}

// A null text counts as empty. With bVerify set, a refusal by VerifyText returns false before the
// new text is stored. With a site, the site is given m_sFieldText and the new text and decides
// what is stored, so the field may end up with something other than lpszText.
bool CExtBarTextFieldButton::SetFieldText(LPCTSTR lpszText, bool bVerify)
{
    const CString sNew = lpszText != nullptr ? lpszText : "";
    if (bVerify)
    {
        const CString sOld = GetFieldText();
        if (!VerifyText(nullptr, sOld, sNew))
            return false;
    }
    if (CExtCustomizeSite* pSite = FieldSite())
        pSite->OnTextFieldSetText(this, GetCmdNode(), m_sFieldText, sNew);
    else
        m_sFieldText = sNew;
    // Done after either branch, so the node receives what was really stored, not the text that was
    // asked for.
    CopyFieldTextToNode();
    RedrawButton(false);
    return true;
}

bool CExtBarTextFieldButton::SetFieldTextNoVerify(LPCTSTR lpszText)
{
    return SetFieldText(lpszText, false);
}

// Without a site each text is accepted. The edit pointer is not used, which lets callers without
// an in-place edit pass null.
bool CExtBarTextFieldButton::VerifyText(CInPlaceEditWnd* /*pEdit*/, LPCTSTR lpszOld, LPCTSTR lpszNew)
{
    CExtCustomizeSite* pSite = FieldSite();
    return pSite == nullptr || pSite->OnTextFieldVerify(this, GetCmdNode(), lpszOld, lpszNew);
}

// Only offers the message to the site. Without a site the answer is false and lResult is left
// untouched.
bool CExtBarTextFieldButton::OnInplaceEditMessage(LRESULT& lResult, UINT message, WPARAM wParam, LPARAM lParam,
                                                  CInPlaceEditWnd* pEdit)
{
    CExtCustomizeSite* pSite = FieldSite();
    return pSite != nullptr &&
           pSite->OnTextFieldInplaceEditMessage(this, GetCmdNode(), lResult, message, wParam, lParam, pEdit);
}

// ---------------------------------------------------------------------------
// Geometry

bool CExtBarTextFieldButton::IsFieldShown() const
{
    if (!IsVisible() || (m_dwStyle & STYLE_HIDDEN) != 0)
        return false;
    // On a vertically docked bar the field appears only if IsCtrlVisibleVertically allows it.
    // Otherwise the button is still visible but is measured and painted as an ordinary one.
    return (m_nFlagsA & FLAG_A_VERT_DOCKED) == 0 || IsCtrlVisibleVertically();
}

void CExtBarTextFieldButton::GetFieldMargins(RECT& rc) const
{
    ::SetRect(&rc, 2, 2, 2, 2);
}

// The rightmost strip of the button, as wide as the paint manager asks but never wider than the
// button. For a button from x 0 to 100 and a width of 12 it starts at 88; for a button 5 wide it
// starts at the button's left edge. A field without a drop-down gets an empty rectangle.
void CExtBarTextFieldButton::GetDropDownButtonRect(RECT& rc, const RECT* pRcButton) const
{
    const CRect rcButton = pRcButton != nullptr ? CRect(*pRcButton) : m_rc;
    if (!IsComboField())
    {
        ::SetRectEmpty(&rc);
        return;
    }
    const int nWidth = FieldPaintManager()->GetFieldDropDownButtonWidth(const_cast<CExtBarTextFieldButton*>(this));
    rc = rcButton;
    rc.left = std::max(rcButton.left, static_cast<LONG>(rcButton.right - nWidth));
}

// The text area inside the margins, less the drop-down part and a gap for a combo field. A button
// from 0 to 100 with a drop-down width of 12 and a scaled gap of 3 gets a text area from x 2 to
// 100 - 2 - 12 - 3 = 83. A field that is not shown gets an empty rectangle, so hit tests against
// it fail.
void CExtBarTextFieldButton::GetEditRect(RECT& rc, const RECT* pRcButton) const
{
    if (!IsFieldShown())
    {
        ::SetRectEmpty(&rc);
        return;
    }
    CRect rcEdit = pRcButton != nullptr ? CRect(*pRcButton) : m_rc;
    CRect rcMargins;
    GetFieldMargins(rcMargins);
    rcEdit.DeflateRect(rcMargins.left, rcMargins.top, rcMargins.right, rcMargins.bottom);
    if (IsComboField())
    {
        CExtPaintManager* pPM = FieldPaintManager();
        rcEdit.right -= pPM->GetFieldDropDownButtonWidth(const_cast<CExtBarTextFieldButton*>(this)) +
                        pPM->UiScale(kFieldDropDownGap);
    }
    // A button narrower than its margins and drop-down part would give a negative width; it
    // becomes zero instead.
    if (rcEdit.right < rcEdit.left)
        rcEdit.right = rcEdit.left;
    rc = rcEdit;
}

// Everything to the right of the text area, over the full button height. It is wider than
// GetDropDownButtonRect, since it takes in the gap and the right margin.
CRect CExtBarTextFieldButton::GetDropDownRect() const
{
    if (!IsComboField())
        return CRect(0, 0, 0, 0);
    CRect rcEdit;
    GetEditRect(rcEdit);
    return CRect(rcEdit.right, m_rc.top, m_rc.right, m_rc.bottom);
}

// The base class goes first because GetEditRect works from m_rc. The open edit is moved only when
// it is a direct child of the bar, as the rectangle is in the bar's client coordinates.
void CExtBarTextFieldButton::SetRect(const RECT& rc)
{
    CExtBarButton::SetRect(rc);
    CInPlaceEditWnd* pEdit = GetInplaceEdit();
    if (pEdit != nullptr && m_pBar != nullptr && ::GetParent(pEdit->GetSafeHwnd()) == m_pBar->GetSafeHwnd())
    {
        CRect rcEdit;
        GetEditRect(rcEdit);
        pEdit->MoveWindow(&rcEdit);
    }
}

// Brings the attached window in line with the button's state. It is positioned only when shown and
// a child of this bar, but showing or hiding and enabling are applied to a window with another
// parent too.
void CExtBarTextFieldButton::UpdateCtrl()
{
    if (m_hWndCtrl == nullptr || !::IsWindow(m_hWndCtrl) || m_pBar == nullptr)
        return;
    const bool bShown = IsVisible() && (m_dwStyle & STYLE_HIDDEN) == 0;
    if (bShown && ::GetParent(m_hWndCtrl) == m_pBar->GetSafeHwnd())
    {
        CRect rcEdit;
        GetEditRect(rcEdit);
        ::SetWindowPos(m_hWndCtrl, nullptr, rcEdit.left, rcEdit.top, rcEdit.Width(), rcEdit.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ::ShowWindow(m_hWndCtrl, bShown ? SW_SHOW : SW_HIDE);
    ::EnableWindow(m_hWndCtrl, IsDisabled() ? FALSE : TRUE);
}

// ---------------------------------------------------------------------------
// Measuring and painting

CSize CExtBarTextFieldButton::MeasureButton(CDC& dc, int nMinCx, int nMinCy, bool bHorizontal)
{
    // True only for a visible button on a vertically docked bar that does not show its field
    // there. It is then measured as an ordinary button, to match PaintButton.
    if (!IsFieldShown() && IsVisible() && (m_dwStyle & STYLE_HIDDEN) == 0)
        return CExtBarButton::MeasureButton(dc, nMinCx, nMinCy, bHorizontal);
    CRect rcMargins;
    GetFieldMargins(rcMargins);
    const CSize sizeText = MeasureFieldText(kSampleText);
    // The width comes from the field setting, the height from the font. A field width of 100 and a
    // text height of 13 give 104 by 17 with margins of 2; a minimum height of 22 then raises it to
    // 22. The minimum width plays no part here.
    CSize size(GetFieldWidth() + rcMargins.left + rcMargins.right, sizeText.cy + rcMargins.top + rcMargins.bottom);
    size.cy = std::max(size.cy, static_cast<LONG>(nMinCy));
    m_size = size;
    return size;
}

// A hidden button takes no room. The extra one or two pixels of height go only into the returned
// size; for a shown field m_size keeps the height without them.
CSize CExtBarTextFieldButton::QueryThemeSize(CDC& dc, int /*nLayoutKind*/)
{
    if (!IsVisible() || (m_dwStyle & STYLE_HIDDEN) != 0)
        return CSize(0, 0);
    CSize size = MeasureButton(dc, 0, 0, true);
    size.cy += IsOnRibbonPage() ? 1 : 2;
    return size;
}

void CExtBarTextFieldButton::SetHover(bool bHover)
{
    // No hover animation while the drop-down is open.
    if (IsDropped())
        LockAnimation();
    CExtBarButton::SetHover(bHover);
    if (IsDropped())
        UnlockAnimation();
}

void CExtBarTextFieldButton::PaintButton(CDC& dc, bool bPaintParents, bool bPaintChildren, bool bChildFlag)
{
    if (!IsFieldShown())
    {
        CExtBarButton::PaintButton(dc, bPaintParents, bPaintChildren, bChildFlag);
        return;
    }
    if (!IsVisibleForPaint(dc) || m_rc.IsRectEmpty())
        return;
    CRect rcEdit;
    GetEditRect(rcEdit);
    const bool bCombo = IsComboField();
    // While the list is open the combo shows m_sEditText, which follows the selection in the list,
    // though nothing has been committed yet.
    const CString sText = bCombo && IsDropped() ? m_sEditText : GetFieldText();
    const bool bFocused = IsDropped() || (IsEditing() && !bCombo);
    // Both stay false while another menu is being tracked, so only the field whose own list is
    // open looks active then. In customize mode only the active item looks hot and nothing looks
    // pushed.
    bool bHover = false;
    bool bPushed = false;
    const bool bCustomize = m_pBar != nullptr && m_pBar->IsCustomizeMode();
    if (bCustomize)
        bHover = IsCustomizeActiveItem();
    else if (!(CExtPopupMenuWnd::IsAnyMenuTracking() && !IsDropped()))
    {
        bHover = IsHover() || bFocused;
        bPushed = IsDropped();
    }
    CExtPaintManager::TextFieldPaintData data(this, sText, m_rc, rcEdit, bCombo, bHover, bPushed, !IsDisabled());
    FieldPaintManager()->PaintToolBarTextField(dc, data);
}

// ---------------------------------------------------------------------------
// Clicks

void CExtBarTextFieldButton::HandleClick(CPoint point, bool bDown)
{
    if (m_pBar == nullptr || m_pBar->GetSafeHwnd() == nullptr)
        return;
    // The bar's veto is asked first, before the mode and state tests, so the bar sees clicks on
    // disabled buttons as well.
    if (m_pBar->OnButtonClickVeto(this, point, bDown) || m_pBar->IsCustomizeMode() || IsDisabled())
        return;
    // A press only ends other tracking and shows the command's prompt. Editing and the drop-down
    // start on release, below.
    if (bDown)
    {
        CExtToolControlBar::CancelAllBarsTracking();
        SetStatusBarPromptForCommand(m_pBar, m_nCmdIdBasic);
        return;
    }
    SetStatusBarPromptForCommand(m_pBar, kFieldIdlePromptId);
    // The bar's pressed look ends here: editing and the drop-down have
    // looks of their own.
    ModifyStyle(0, STYLE_MENU_TRACKED);
    // With this flag a combo field opens its list from a click anywhere. Without it, the text area
    // starts editing and only the drop-down button opens the list. In the example of GetEditRect
    // the text ends at 83 and the drop-down button starts at 88, so a click from 83 to 87 does
    // neither.
    const bool bNoEdit = (m_nBehaviour & BEHAVIOUR_NO_EDIT) != 0;
    CRect rcEdit;
    GetEditRect(rcEdit);
    if (!bNoEdit && rcEdit.PtInRect(point))
    {
        StartEdit();
        return;
    }
    if (!IsComboField())
        return;
    CRect rcDrop;
    GetDropDownButtonRect(rcDrop);
    if (bNoEdit || rcDrop.PtInRect(point))
        OnTrackPopupWithPreselect(false, false);
}

// Shows the I-beam only where a click would start editing, so its tests mirror those in
// HandleClick. The base class goes first, and a cursor it has set stays.
bool CExtBarTextFieldButton::ShowCustomizeCursor(CPoint point)
{
    if (CExtBarButton::ShowCustomizeCursor(point))
        return true;
    if (m_pBar == nullptr || m_pBar->IsCustomizeMode() || (m_nBehaviour & BEHAVIOUR_NO_EDIT) != 0 || IsDisabled())
        return false;
    CRect rcEdit;
    GetEditRect(rcEdit);
    if (!rcEdit.PtInRect(point))
        return false;
    ::SetCursor(::LoadCursor(nullptr, IDC_IBEAM));
    return true;
}

// Answers -1 for the left grip, 1 for the right one and 0 for no hit. Only a field with a site and
// a node marked resizable can be hit. The width limits are filled in on a hit only, so the caller
// must not rely on them after 0.
int CExtBarTextFieldButton::IsCustomizeResizeHit(CPoint point, int& nMinWidth, int& nMaxWidth) const
{
    if (!m_rc.PtInRect(point) || m_pBar == nullptr)
        return 0;
    CExtCustomizeSite* pSite = FieldSite();
    CExtCustomizeCmdTreeNode* pNode = GetCmdNode();
    if (pSite == nullptr || pNode == nullptr ||
        (pNode->GetFlags() & CExtCustomizeCmdTreeNode::__ECTN_TBB_RESIZABLE) == 0)
        return 0;
    // Half of the scaled 4 pixels, but at least 2. With a grip of 2, a button from x 10 to 110
    // reacts at 10 and 11 on the left and at 108 and 109 on the right.
    const int nGrip = std::max(2, FieldPaintManager()->UiScale(4) / 2);
    int nAnswer = 0;
    // The left side is tested first, so on a button too narrow for two grips the left one wins.
    if (point.x < m_rc.left + nGrip)
        nAnswer = -1;
    else if (point.x >= m_rc.right - nGrip)
        nAnswer = 1;
    if (nAnswer != 0)
        pSite->GetFieldWidthLimits(const_cast<CExtBarTextFieldButton*>(this), pNode, nMinWidth, nMaxWidth);
    return nAnswer;
}

bool CExtBarTextFieldButton::IsCustomizeResizeHit(CPoint point) const
{
    int nMin = 0, nMax = 0;
    return IsCustomizeResizeHit(point, nMin, nMax) != 0;
}

// Prefers editing to the drop-down, unlike a mouse click, which chooses by position. When the list
// does open from here it preselects the current text.
void CExtBarTextFieldButton::ActivateByKeyTip()
{
    if (m_pBar == nullptr || m_pBar->GetSafeHwnd() == nullptr)
        return;
    m_pBar->HideKeyTips();
    m_pBar->Invalidate();
    if ((m_nBehaviour & BEHAVIOUR_NO_EDIT) == 0)
        StartEdit();
    else if (IsComboField())
        OnTrackPopupWithPreselect(true, false);
}

// ---------------------------------------------------------------------------
// The drop-down

void CExtBarTextFieldButton::OnTrackPopupWithPreselect(bool bPreselect, bool bNoAnimation)
{
    if (m_pBar == nullptr)
        return;
    // The lower left corner in bar client coordinates; OnTrackPopup converts it to screen
    // coordinates itself.
    CPoint point(m_rc.left, m_rc.bottom);
    OnTrackPopup(point, bPreselect, bNoAnimation);
}

// Opens the drop-down, waits for it to close and restores the button. Every path returns UINT(-1),
// so the result does not tell whether a list was shown. An already open list is refused by the
// IsDropped test.
UINT CExtBarTextFieldButton::OnTrackPopup(CPoint point, bool bSelectAny, bool bNoAnimation)
{
    if (m_pBar == nullptr || m_pBar->GetSafeHwnd() == nullptr || m_pBar->IsCustomizeMode() || IsDisabled() ||
        !IsComboField() || !IsFieldShown() || IsDropped())
        return UINT(-1);
    CExtToolControlBar* pBar = m_pBar;
    // The handle is kept because the calls below may destroy the bar or remove this button.
    // IsWindow is tested before pBar is used, and IndexOfButton before any member is touched
    // again.
    const HWND hWndBar = pBar->GetSafeHwnd();
    CExtToolControlBar::CancelAllBarsTracking();
    StopEdit();
    if (!::IsWindow(hWndBar) || pBar->IndexOfButton(this) < 0)
        return UINT(-1);
    if (pBar->IsFloating())
    {
        if (CFrameWnd* pFrame = pBar->GetParentFrame())
            pFrame->BringWindowToTop();
    }
    // Set before the popup is created because OnPopupListBoxInitContent reads it while filling the
    // list. A mouse click clears it and a key tip sets it.
    m_nFieldOptions =
        static_cast<BYTE>(bSelectAny ? (m_nFieldOptions | OPT_PRESELECT) : (m_nFieldOptions & ~OPT_PRESELECT));
    CExtPopupMenuWnd* pPopup = CreateDropDownPopup(nullptr);
    if (pPopup == nullptr)
        return UINT(-1);
    // The list keeps clear of the button grown by the popup's borders, and on
    // the right of the drop-down button's width besides.
    CExtPaintManager* pPM = FieldPaintManager();
    CRect rcBorders(0, 0, 0, 0);
    pPM->GetPopupMenuBorderMetrics(rcBorders, pPopup);
    CRect rcExclude = m_rc;
    rcExclude.InflateRect(rcBorders.left, rcBorders.top, rcBorders.right, rcBorders.bottom);
    // The border already added on the right is offset by the left one. For a button ending at 200
    // with borders of 2 and a drop-down width of 12, the right edge becomes 200 + 2 + 12 - 2 =
    // 212.
    rcExclude.right += pPM->GetFieldDropDownButtonWidth(this) - rcBorders.left;
    pBar->ClientToScreen(&rcExclude);
    pBar->ClientToScreen(&point);
    ModifyStyle(STYLE_MENU_TRACKED, 0);
    m_nFieldOptions |= OPT_DROPPED;
    // Seeds the text painted while the list is open, so the field does not show a leftover from an
    // earlier drop-down before the first selection change.
    m_sEditText = GetFieldText();
    RedrawButton(false);
    pPopup->SetOwnerBarHwnd(hWndBar);
    CExtToolControlBar::g_pTrackedMenuButton = this;
    DWORD dwFlags = GetTrackPopupFlags() | TPMX_DO_MESSAGE_LOOP | TPMX_OWNERDRAW_FIXED;
    if (bNoAnimation)
        dwFlags |= TPMX_FORCE_NO_ANIMATION;
    pPopup->TrackPopupMenu(dwFlags, point.x, point.y, &rcExclude);
    // Cleared only if it still names this button, as another one may have become the tracked
    // button during the popup's message loop.
    if (CExtToolControlBar::g_pTrackedMenuButton == this)
        CExtToolControlBar::g_pTrackedMenuButton = nullptr;
    // What the user did in the list may have destroyed the bar or removed the button. The flags
    // below are members, so they may be touched only after this test.
    if (!::IsWindow(hWndBar) || pBar->IndexOfButton(this) < 0)
        return UINT(-1);
    m_nFieldOptions &= ~(OPT_DROPPED | OPT_PRESELECT);
    ModifyStyle(0, STYLE_MENU_TRACKED);
    RedrawButton(false);
    // Editing starts only after the dropped state has been cleared and only if the field may be
    // edited at all.
    if ((m_nBehaviour & BEHAVIOUR_EDIT_AFTER_DROP) != 0 && (m_nBehaviour & BEHAVIOUR_NO_EDIT) == 0)
        StartEdit();
    return UINT(-1);
}

// The site may supply a popup of its own, which is returned without further setup. Otherwise a
// list popup is made and wired to the static call-backs. Each cookie is this button, so the button
// must outlive the popup. The caller takes charge of the result, and null means there is nothing
// to show.
CExtPopupMenuWnd* CExtBarTextFieldButton::CreateDropDownPopup(CObject* pContext)
{
    CExtCustomizeSite* pSite = FieldSite();
    if (pSite != nullptr)
    {
        if (CExtPopupMenuWnd* pOwn = pSite->OnPopupCreate(this, GetCmdNode(), pContext))
            return pOwn;
    }
    CWnd* pReceiver = GetCmdTargetWnd();
    HWND hWndReceiver = pReceiver != nullptr ? pReceiver->GetSafeHwnd()
                        : m_pBar != nullptr  ? m_pBar->GetSafeHwnd()
                                             : nullptr;
    CExtPopupMenuWnd* pMade =
        CExtPopupMenuWnd::InstantiatePopupMenu(hWndReceiver, RUNTIME_CLASS(CExtPopupListBoxMenuWnd), this);
    // The instance may turn out to be of another class than the one asked for. It is then deleted
    // and null returned; deleting a null pointer does no harm.
    auto* pPopup = dynamic_cast<CExtPopupListBoxMenuWnd*>(pMade);
    if (pPopup == nullptr)
    {
        delete pMade;
        return nullptr;
    }
    // A local copy, so a style changed by the site holds for this popup only.
    DWORD dwStyle = m_dwListBoxStyle;
    if (pSite != nullptr)
        pSite->OnPopupListBoxGetStyle(this, GetCmdNode(), dwStyle);
    pPopup->SetListBoxParameters(m_lParamCookie, dwStyle);
    pPopup->m_pCbSelection = StaticListSelection;
    pPopup->m_pSelectionCookie = this;
    pPopup->m_pCbInitContent = StaticListInitContent;
    pPopup->m_pInitContentCookie = this;
    pPopup->m_pCbItemDraw = StaticListItemDraw;
    pPopup->m_pCbItemMeasure = StaticListItemMeasure;
    pPopup->m_pDrawMeasureCookie = this;
    pPopup->m_pCbListBoxSize = StaticListSize;
    pPopup->m_pListBoxSizeCookie = this;
    CSize sizeList(0, 0);
    CalcDropDownListSize(sizeList);
    pPopup->m_nControlWidth = sizeList.cx;
    pPopup->m_nControlHeight = sizeList.cy;
    pPopup->InitPopupMenu(hWndReceiver);
    return pPopup;
}

// The site's margins count only if both are positive: an answer of 0 by 3 leaves the default of 2
// by 1. The margin is applied on both sides of the text.
void CExtBarTextFieldButton::GetPopupListBoxItemMargins(CSize& size)
{
    size = CSize(2, 1);
    if (CExtCustomizeSite* pSite = FieldSite())
    {
        const CSize sizeSite = pSite->OnPopupListBoxGetMargins(this, GetCmdNode());
        if (sizeSite.cx > 0 && sizeSite.cy > 0)
            size = sizeSite;
    }
}

namespace {

// As with the field width, the node's setting takes precedence over the button's member.
// FieldDropDownHeight follows the same rule.
int FieldDropDownWidth(const CExtBarTextFieldButton& button)
{
    CExtCustomizeCmdTreeNode* pNode = button.GetCmdNode();
    return pNode != nullptr ? pNode->GetDropDownWidth() : button.m_nDropDownWidth;
}

int FieldDropDownHeight(const CExtBarTextFieldButton& button)
{
    CExtCustomizeCmdTreeNode* pNode = button.GetCmdNode();
    return pNode != nullptr ? pNode->GetDropDownHeight() : button.m_nDropDownHeight;
}

} // namespace

// Gives the popup's initial list size. The site's size is final if both parts are positive.
// Otherwise a set width above 0 is used as it is, -2 means the field width plus the drop-down
// button, and other values fit the widest item. With -2, a field of 100 and a button of 12 give
// 112.
void CExtBarTextFieldButton::CalcDropDownListSize(CSize& size)
{
    if (CExtCustomizeSite* pSite = FieldSite())
    {
        const CSize sizeSite = pSite->OnPopupListBoxCalcDropDownSize(this, GetCmdNode());
        if (sizeSite.cx > 0 && sizeSite.cy > 0)
        {
            size = sizeSite;
            return;
        }
    }
    const int nSetWidth = FieldDropDownWidth(*this);
    const int nSetHeight = FieldDropDownHeight(*this);
    const bool bHasStrings = (m_dwListBoxStyle & LBS_HASSTRINGS) != 0;
    // Without texts there is nothing to measure, so the set sizes are used, with 150 by 100 where
    // they are not positive.
    if (!bHasStrings || m_arrLbItems.GetSize() == 0)
    {
        size.cx = nSetWidth > 0 ? nSetWidth : 150;
        size.cy = nSetHeight > 0 ? nSetHeight : 100;
        return;
    }
    CSize sizeMargins(0, 0);
    const bool bOwnerDrawn = (m_dwListBoxStyle & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
    if (bOwnerDrawn)
        GetPopupListBoxItemMargins(sizeMargins);
    int nWidest = 0;
    int nSum = 0;
    for (INT_PTR i = 0; i < m_arrLbItems.GetSize(); ++i)
    {
        const CString& sItem = m_arrLbItems[i];
        // An empty text would measure with no height and collapse its row, so a sample stands in
        // for it.
        CSize sizeItem = MeasureFieldText(sItem.IsEmpty() ? kEmptyItemSample : static_cast<LPCTSTR>(sItem));
        sizeItem.cx += 2 * sizeMargins.cx;
        sizeItem.cy += 2 * sizeMargins.cy;
        nSum += sizeItem.cy;
        nWidest = std::max(nWidest, static_cast<int>(sizeItem.cx));
    }
    const int nDropButton = FieldPaintManager()->GetFieldDropDownButtonWidth(this);
    if (nSetWidth == -1)
        nWidest += 2 * ::GetSystemMetrics(SM_CXFRAME);
    int nHeight = nSum + 2;
    bool bCut = false;
    // Twenty items of 17 each give 342 with the 2 added above; a set height of 250 cuts that to
    // 250 and the list has to scroll. A height of 0 or less means no limit.
    if (nSetHeight > 0 && nHeight > nSetHeight)
    {
        nHeight = nSetHeight;
        bCut = true;
    }
    // A list fitted to its items needs extra width when a scroll bar will appear, which happens
    // when it is cut or when the style shows the bar permanently.
    if (nSetWidth == -1 && (bCut || (m_dwListBoxStyle & LBS_DISABLENOSCROLL) != 0))
        nWidest += ::GetSystemMetrics(SM_CXFRAME) + nDropButton;
    if (nSetWidth == -2)
        size.cx = GetFieldWidth() + nDropButton;
    else if (nSetWidth > 0)
        size.cx = nSetWidth;
    else
        size.cx = nWidest;
    size.cy = nHeight;
}

// Computes the size for the real list window, once it exists. A site's answer is taken as it is,
// without a check for positive values. Without a popup window there is no monitor to limit the
// list, so its present size is returned.
void CExtBarTextFieldButton::OnPopupListBoxCalcSize(CSize& size, CExtPopupInplaceListBox& wndListBox)
{
    if (CExtCustomizeSite* pSite = FieldSite())
    {
        size = pSite->OnPopupListBoxCalcSize(this, GetCmdNode(), wndListBox);
        return;
    }
    CRect rcList;
    wndListBox.GetWindowRect(&rcList);
    CExtPopupMenuWnd* pPopup = wndListBox.GetPopupMenu();
    if (pPopup == nullptr || pPopup->GetSafeHwnd() == nullptr)
    {
        size = rcList.Size();
        return;
    }
    MONITORINFO mi = {};
    mi.cbSize = sizeof(mi);
    ::GetMonitorInfoA(::MonitorFromWindow(pPopup->GetSafeHwnd(), MONITOR_DEFAULTTONEAREST), &mi);
    CRect rcLimit(mi.rcWork);
    CRect rcMargins(0, 0, 0, 0);
    // Starting from zeros, what AdjustItemAreaRect leaves in the rectangle is taken as the room
    // the popup needs around the list.
    pPopup->AdjustItemAreaRect(rcMargins);
    rcLimit.DeflateRect(rcMargins.left, rcMargins.top, rcMargins.right, rcMargins.bottom);
    // The list is never taller than the drop-down height: a longer one is
    // cut there and scrolls.
    const int nDropDownHeight = FieldDropDownHeight(*this);
    if (nDropDownHeight > 0 && nDropDownHeight < rcLimit.Height())
        rcLimit.bottom = rcLimit.top + nDropDownHeight;
    int nWidest = 0;
    int nSum = 0;
    const int nCount = wndListBox.GetCount();
    // Stops once the allowed height is filled, which keeps a long list quick to open. Items
    // further down are not measured, so a wider one there does not widen the list.
    for (int i = 0; i < nCount && nSum < rcLimit.Height(); ++i)
    {
        MEASUREITEMSTRUCT mis = {};
        mis.CtlType = ODT_LISTBOX;
        mis.CtlID = static_cast<UINT>(wndListBox.GetDlgCtrlID());
        mis.itemID = static_cast<UINT>(i);
        mis.itemData = wndListBox.GetItemData(i);
        // Sent to the popup as the list's owner, so the size comes from the same message that
        // owner drawing uses. The structure was zeroed, so an unanswered item adds nothing.
        pPopup->SendMessage(WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
        nWidest = std::max(nWidest, static_cast<int>(mis.itemWidth));
        nSum += static_cast<int>(mis.itemHeight);
    }
    // Room for a vertical scroll bar is added whether or not one appears. A widest item of 80 and
    // a scroll bar of 17 give 97, unless the limit is lower. The floor of 10 keeps an empty list
    // visible.
    size.cx = std::min(std::max(nWidest, 10) + ::GetSystemMetrics(SM_CXVSCROLL), rcLimit.Width());
    size.cy = std::min(std::max(nSum, 10), rcLimit.Height());
    // Applied last, so in this mode the list gets exactly the button's width and neither the items
    // nor the limit above affect it.
    if (FieldDropDownWidth(*this) == -2)
        size.cx = m_rc.Width();
}

// A site that returns true has filled the list itself, and the button's own items are then left
// out.
bool CExtBarTextFieldButton::OnPopupListBoxInitContent(CExtPopupInplaceListBox& wndListBox)
{
    if (CExtCustomizeSite* pSite = FieldSite())
    {
        if (pSite->OnPopupListBoxInitContent(this, GetCmdNode(), wndListBox))
            return true;
    }
    if (!ListHasStrings(wndListBox))
        return true;
    for (INT_PTR i = 0; i < m_arrLbItems.GetSize(); ++i)
        wndListBox.AddString(m_arrLbItems[i]);
    const CString& sText = GetFieldText();
    // SelectString searches from the first item and accepts one that merely begins with the text,
    // ignoring case: a field text of "Ar" would select "Arial". The items must therefore be added
    // before this.
    if ((m_nFieldOptions & OPT_PRESELECT) != 0 && !sText.IsEmpty())
        wndListBox.SelectString(-1, sText);
    return true;
}

bool CExtBarTextFieldButton::OnPopupListBoxItemMeasure(CExtPopupInplaceListBox& wndListBox, LPMEASUREITEMSTRUCT pMIS)
{
    if (CExtCustomizeSite* pSite = FieldSite())
    {
        if (pSite->OnPopupListBoxItemMeasure(this, GetCmdNode(), wndListBox, pMIS))
            return true;
    }
    // The fallback for a list without strings or an index out of range, so the item still gets a
    // usable size.
    pMIS->itemWidth = pMIS->itemHeight = 10;
    const int nItem = static_cast<int>(pMIS->itemID);
    if (!ListHasStrings(wndListBox) || nItem < 0 || nItem >= wndListBox.GetCount())
        return true;
    CString sItem;
    wndListBox.GetText(nItem, sItem);
    CSize sizeMargins;
    GetPopupListBoxItemMargins(sizeMargins);
    const CSize sizeText = MeasureFieldText(sItem.IsEmpty() ? kEmptyItemSample : static_cast<LPCTSTR>(sItem));
    // A text of 40 by 13 with the default margins of 2 by 1 gives an item of 44 by 15.
    pMIS->itemWidth = static_cast<UINT>(sizeText.cx + 2 * sizeMargins.cx);
    pMIS->itemHeight = static_cast<UINT>(sizeText.cy + 2 * sizeMargins.cy);
    return true;
}

// Returns false only for a list without strings, which this code cannot draw. In other cases it
// returns true, even if nothing had to be painted.
bool CExtBarTextFieldButton::OnPopupListBoxItemDraw(CExtPopupInplaceListBox& wndListBox, LPDRAWITEMSTRUCT pDIS)
{
    if (CExtCustomizeSite* pSite = FieldSite())
    {
        if (pSite->OnPopupListBoxItemDraw(this, GetCmdNode(), wndListBox, pDIS))
            return true;
    }
    if (!ListHasStrings(wndListBox))
        return false;
    const int nItem = static_cast<int>(pDIS->itemID);
    // An empty list reports the item index as -1, which the first test catches. A pure focus
    // change is skipped because the focus rectangle here goes with the selection.
    if (nItem < 0 || nItem >= wndListBox.GetCount() || (pDIS->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) == 0)
        return true;
    CExtPaintManager* pPM = FieldPaintManager();
    CDC* pDC = CDC::FromHandle(pDIS->hDC);
    CRect rcItem(pDIS->rcItem);
    // The window colour first; the last item's fill reaches the bottom.
    CRect rcFill(rcItem);
    if (nItem == wndListBox.GetCount() - 1)
    {
        CRect rcClient;
        wndListBox.GetClientRect(&rcClient);
        rcFill.bottom = std::max(rcFill.bottom, rcClient.bottom);
    }
    const COLORREF clrWindow = pPM->GetColor(COLOR_WINDOW, this);
    pDC->FillSolidRect(&rcFill, clrWindow);
    const bool bSelected = (pDIS->itemState & ODS_SELECTED) != 0;
    const bool bEnabled = wndListBox.IsItemEnabled(nItem);
    // COLORREF(-1) marks an item without a colour of its own. An item's own colours apply only
    // while it is not selected. A selected but disabled item gets no highlight: it keeps the
    // window colour and the disabled text colour.
    const COLORREF clrOwnBack = wndListBox.GetItemBkColor(nItem);
    const COLORREF clrOwnText = wndListBox.GetItemTextColor(nItem);
    COLORREF clrBack = clrWindow;
    if (clrOwnBack != COLORREF(-1) && !bSelected)
        clrBack = clrOwnBack;
    else if (bSelected && bEnabled)
        clrBack = pPM->GetColor(COLOR_HIGHLIGHT, this);
    pDC->FillSolidRect(&rcItem, clrBack);
    COLORREF clrText = pPM->GetColor(kFieldDisabledTextColor, this);
    if (clrOwnText != COLORREF(-1) && !bSelected)
        clrText = clrOwnText;
    else if (bSelected && bEnabled)
        clrText = pPM->GetColor(COLOR_HIGHLIGHTTEXT, this);
    else if (bEnabled)
        clrText = pPM->GetColor(COLOR_BTNTEXT, this);
    CString sItem;
    wndListBox.GetText(nItem, sItem);
    CSize sizeMargins;
    GetPopupListBoxItemMargins(sizeMargins);
    CRect rcText(rcItem);
    rcText.DeflateRect(sizeMargins.cx, sizeMargins.cy);
    // The DC belongs to the list box, so mode, text colour and font are remembered here and put
    // back before returning.
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF clrOldText = pDC->SetTextColor(clrText);
    HGDIOBJ hOldFont = ::SelectObject(pDIS->hDC, pPM->m_FontNormal.GetSafeHandle());
    ExtDrawTextSz(pDIS->hDC, sItem, &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    ::SelectObject(pDIS->hDC, hOldFont);
    if (bSelected && bEnabled)
    {
        // The focus rectangle is drawn by inverting with a pattern that depends on the DC's
        // colours. Fixed white and black keep it independent of the item's text colour. The text
        // colour is restored below together with the rest.
        pDC->SetTextColor(RGB(255, 255, 255));
        const COLORREF clrOldBack = pDC->SetBkColor(RGB(0, 0, 0));
        pDC->DrawFocusRect(&rcItem);
        pDC->SetBkColor(clrOldBack);
    }
    pDC->SetTextColor(clrOldText);
    pDC->SetBkMode(nOldMode);
    return true;
}

// Only previews the choice: the text goes to m_sEditText, which PaintButton shows while the list
// is open. The committed text stays as it is until OnPopupListBoxSelEndOK.
bool CExtBarTextFieldButton::OnPopupListBoxSelChange(CExtPopupInplaceListBox& wndListBox)
{
    if (CExtCustomizeSite* pSite = FieldSite())
    {
        if (pSite->OnPopupListBoxSelChange(this, GetCmdNode(), wndListBox))
            return true;
    }
    const int nSel = wndListBox.GetCurSel();
    if (ListHasStrings(wndListBox) && nSel >= 0)
    {
        wndListBox.GetText(nSel, m_sEditText);
        RedrawButton(true);
    }
    return true;
}

bool CExtBarTextFieldButton::OnPopupListBoxSelEndOK(CExtPopupInplaceListBox& wndListBox)
{
    if (CExtCustomizeSite* pSite = FieldSite())
    {
        if (pSite->OnPopupListBoxSelEndOK(this, GetCmdNode(), wndListBox))
            return true;
    }
    if (wndListBox.GetSafeHwnd() == nullptr || !ListHasStrings(wndListBox))
        return true;
    const int nSel = wndListBox.GetCurSel();
    // The index is -1 when nothing is selected; the field text then stays.
    if (nSel >= 0)
    {
        CString sItem;
        wndListBox.GetText(nSel, sItem);
        // Verified like typed text. If the verifier refuses, the old text remains and the redraw
        // below still runs.
        SetFieldText(sItem, true);
    }
    RedrawButton(false);
    return true;
}

bool CExtBarTextFieldButton::OnPopupListBoxSelEndCancel(CExtPopupInplaceListBox& wndListBox)
{
    if (CExtCustomizeSite* pSite = FieldSite())
    {
        if (pSite->OnPopupListBoxSelEndCancel(this, GetCmdNode(), wndListBox))
            return true;
    }
    // There is nothing to undo, since browsing the list changed only m_sEditText. Once the dropped
    // state is cleared, PaintButton goes back to the committed text.
    RedrawButton(false);
    return true;
}

// Only the site has an interest in this event; without one the answer is false.
bool CExtBarTextFieldButton::OnPopupListBoxClose(CExtPopupInplaceListBox& wndListBox)
{
    CExtCustomizeSite* pSite = FieldSite();
    return pSite != nullptr && pSite->OnPopupListBoxClose(this, GetCmdNode(), wndListBox);
}

// ---- the call-backs ----------------------------------------------------------------

bool CExtBarTextFieldButton::StaticListSelection(CExtPopupInplaceListBox& wndListBox, void* pCookie, int nEvent)
{
    // The cookie must be the pointer stored by CreateDropDownPopup, a CExtBarTextFieldButton,
    // because the cast from void* cannot check it. The same holds for the other static call-backs
    // below.
    auto* pButton = static_cast<CExtBarTextFieldButton*>(pCookie);
    switch (nEvent)
    {
    case CExtPopupInplaceListBox::SELECTION_CHANGED:
        return pButton->OnPopupListBoxSelChange(wndListBox);
    case CExtPopupInplaceListBox::SELECTION_END_OK:
        return pButton->OnPopupListBoxSelEndOK(wndListBox);
    case CExtPopupInplaceListBox::SELECTION_END_CANCEL:
        return pButton->OnPopupListBoxSelEndCancel(wndListBox);
    case CExtPopupInplaceListBox::SELECTION_DESTROYED:
        return pButton->OnPopupListBoxClose(wndListBox);
    default:
        return false;
    }
}

bool CExtBarTextFieldButton::StaticListInitContent(CExtPopupInplaceListBox& wndListBox, void* pCookie)
{
    return static_cast<CExtBarTextFieldButton*>(pCookie)->OnPopupListBoxInitContent(wndListBox);
}

bool CExtBarTextFieldButton::StaticListItemDraw(CExtPopupInplaceListBox& wndListBox, void* pCookie,
                                                LPDRAWITEMSTRUCT pDIS)
{
    return static_cast<CExtBarTextFieldButton*>(pCookie)->OnPopupListBoxItemDraw(wndListBox, pDIS);
}

bool CExtBarTextFieldButton::StaticListItemMeasure(CExtPopupInplaceListBox& wndListBox, void* pCookie,
                                                   LPMEASUREITEMSTRUCT pMIS)
{
    return static_cast<CExtBarTextFieldButton*>(pCookie)->OnPopupListBoxItemMeasure(wndListBox, pMIS);
}

// sizeOut serves as input and output: its value is passed in, replaced by the computed size, and
// its address is returned, so the answer is never null.
const SIZE* CExtBarTextFieldButton::StaticListSize(SIZE& sizeOut, CExtPopupInplaceListBox& wndListBox, void* pCookie)
{
    CSize size(sizeOut);
    static_cast<CExtBarTextFieldButton*>(pCookie)->OnPopupListBoxCalcSize(size, wndListBox);
    sizeOut = size;
    return &sizeOut;
}

// ---------------------------------------------------------------------------
// The overflow menu

bool CExtBarTextFieldButton::PutToPopupMenu(CExtPopupMenuWnd* pPopup)
{
    if (pPopup == nullptr)
        return false;
    // In-place editing ends before the menu entry is made, so the same text is not edited in two
    // places at once.
    StopEdit();
    // The entry's caption is the command's display text, or the button's own text if the command
    // is unknown or its text is empty.
    CExtCmdItem* pCmdItem = FindCmdItem(true);
    CString sText = pCmdItem != nullptr ? pCmdItem->GetDisplayText() : CString();
    if (sText.IsEmpty())
        sText = GetButtonText();
    bool bAdded = false;
    if (IsComboField())
    {
        // The menu is passed as the context, whereas a drop-down opened from the bar passes null,
        // so a site can tell the two apart.
        CExtPopupMenuWnd* pSub = CreateDropDownPopup(pPopup);
        bAdded = pSub != nullptr && pPopup->ItemInsertPopup(pSub, -1, sText);
        // A popup the menu did not accept still belongs to this method and would leak if not
        // deleted.
        if (pSub != nullptr && !bAdded)
            delete pSub;
    }
    else
        bAdded = pPopup->ItemInsert(GetCmdID(true), -1, sText);
    if (!bAdded)
        return false;
    // The entry edits the node's copy of the field text in place; what the
    // user accepts there becomes the field text (verified like typing).
    CExtPopupMenuWnd::MENUITEMDATA& item = pPopup->ItemGetAt(pPopup->ItemGetCount() - 1);
    CExtCustomizeCmdTreeNode* pNode = GetCmdNode();
    item.SetCmdNode(pNode);
    if (pNode != nullptr)
    {
        GetFieldText(); // brings the node's copy up to date
        // The menu entry keeps a pointer to the node's own string, so the node must live as long
        // as the menu does. Without a node the entry stays an ordinary one that cannot be edited.
        item.m_pInplaceEditStr = &pNode->GetTextFieldText();
        item.m_nInplaceEditWidth = GetFieldWidth();
        // The casts hide both function types from the compiler. Changing the parameters of these
        // two static methods would still compile but break the call made through the pointer.
        item.m_pCbInplaceEditValidation = reinterpret_cast<LPVOID>(&StaticMenuFieldValidate);
        item.m_pCbInplaceEditValueChanged = reinterpret_cast<LPVOID>(&StaticMenuFieldCommit);
        item.m_pInplaceEditCookie = this;
        item.SetDisplayed(true);
        item.SetAccelText("");
        // Measured after the edit width and the accelerator text are set, since both can affect
        // the entry's size.
        item.MeasureItem();
    }
    pPopup->UpdateItems();
    return true;
}

bool CExtBarTextFieldButton::StaticMenuFieldValidate(CExtPopupMenuWnd::CInPlaceEditWnd* /*pEdit*/, LPVOID pCookie,
                                                     CString& /*sTextOld*/, CString& sTextNew)
{
    // The menu's edit hands its own text as both texts; the committed field
    // text is the old one, so a verifier sees what changes.
    auto* pButton = static_cast<CExtBarTextFieldButton*>(pCookie);
    // A copy, because GetFieldText returns a reference to a member that the verifier's side could
    // change.
    const CString sOld = pButton->GetFieldText();
    return pButton->VerifyText(nullptr, sOld, sTextNew);
}

void CExtBarTextFieldButton::StaticMenuFieldCommit(CExtPopupMenuWnd::CInPlaceEditWnd* /*pEdit*/, LPVOID pCookie,
                                                   CString& sText)
{
    // No second check here: StaticMenuFieldValidate is installed on the same entry to verify the
    // text.
    static_cast<CExtBarTextFieldButton*>(pCookie)->SetFieldText(sText, false);
}

// ---------------------------------------------------------------------------
// CExtBarDateFieldButton

CExtBarDateFieldButton::CExtBarDateFieldButton(int nFieldWidth, CExtToolControlBar* pBar, UINT nCmdID, DWORD dwStyle)
    : CExtBarTextFieldButton(true, nFieldWidth, pBar, nCmdID, dwStyle)
{}

CExtBarDateFieldButton::~CExtBarDateFieldButton() = default;

// Replaces the list by a calendar, while the opening, closing and overflow-menu code of the base
// class stays in use. The site may again supply its own popup, and a popup of the wrong class is
// deleted and null returned.
CExtPopupMenuWnd* CExtBarDateFieldButton::CreateDropDownPopup(CObject* pContext)
{
    CExtCustomizeSite* pSite = FieldSite();
    if (pSite != nullptr)
    {
        if (CExtPopupMenuWnd* pOwn = pSite->OnPopupCreate(this, GetCmdNode(), pContext))
            return pOwn;
    }
    // The defaults if there is no site or it leaves them alone: one column, one row and the
    // default picker style.
    int nColumns = 1, nRows = 1;
    DWORD dwPickerStyle = kDefaultPickerStyle;
    if (pSite != nullptr)
        pSite->OnPopupDatePickerGetParams(this, GetCmdNode(), nColumns, nRows, dwPickerStyle);
    CWnd* pReceiver = GetCmdTargetWnd();
    HWND hWndReceiver = pReceiver != nullptr ? pReceiver->GetSafeHwnd()
                        : m_pBar != nullptr  ? m_pBar->GetSafeHwnd()
                                             : nullptr;
    CExtPopupMenuWnd* pMade =
        CExtPopupMenuWnd::InstantiatePopupMenu(hWndReceiver, RUNTIME_CLASS(CExtPopupDatePickerMenuWnd), this);
    auto* pPopup = dynamic_cast<CExtPopupDatePickerMenuWnd*>(pMade);
    if (pPopup == nullptr)
    {
        delete pMade;
        return nullptr;
    }
    pPopup->SetDatePickerParameters(m_lParamCookie, nColumns, nRows,
                                    CExtPopupDatePickerMenuWnd::DEFAULT_PICKER_WINDOW_STYLE, dwPickerStyle);
    // The call-backs and their cookies are set before InitPopupMenu, so they are in place from the
    // popup's start.
    pPopup->m_pCbInitContent = StaticPickerInitContent;
    pPopup->m_pInitContentCookie = this;
    pPopup->m_pCbSelection = StaticPickerSelection;
    pPopup->m_pSelectionCookie = this;
    pPopup->InitPopupMenu(hWndReceiver);
    return pPopup;
}

// The site may prepare the calendar, but its answer is not used: the result is true in either
// case.
bool CExtBarDateFieldButton::OnPopupDatePickerInitContent(CExtPopupInplaceDatePicker& wndPicker)
{
    if (CExtCustomizeSite* pSite = FieldSite())
        pSite->OnPopupDatePickerInitContent(this, GetCmdNode(), wndPicker);
    return true;
}

// Picking a date does not change the field text here; turning it into text is left to the site.
// Without a site the answer is false.
bool CExtBarDateFieldButton::OnPopupDatePickerSelChange(WPARAM wParamNotification)
{
    CExtCustomizeSite* pSite = FieldSite();
    return pSite != nullptr && pSite->OnPopupDatePickerSelChange(this, GetCmdNode(), wParamNotification);
}

bool CExtBarDateFieldButton::StaticPickerInitContent(CExtPopupInplaceDatePicker& wndPicker, void* pCookie)
{
    return static_cast<CExtBarDateFieldButton*>(pCookie)->OnPopupDatePickerInitContent(wndPicker);
}

bool CExtBarDateFieldButton::StaticPickerSelection(WPARAM wParamNotification, void* pCookie)
{
    return static_cast<CExtBarDateFieldButton*>(pCookie)->OnPopupDatePickerSelChange(wParamNotification);
}

// This override and those below switch off the list box side of the base class, as the drop-down
// is a calendar. Sizes and margins are zero, and the handlers return false without asking the
// site.
void CExtBarDateFieldButton::CalcDropDownListSize(CSize& size)
{
    size = CSize(0, 0);
}

bool CExtBarDateFieldButton::OnPopupListBoxInitContent(CExtPopupInplaceListBox&)
{
    return false;
}

bool CExtBarDateFieldButton::OnPopupListBoxSelChange(CExtPopupInplaceListBox&)
{
    return false;
}

bool CExtBarDateFieldButton::OnPopupListBoxSelEndOK(CExtPopupInplaceListBox&)
{
    return false;
}

bool CExtBarDateFieldButton::OnPopupListBoxSelEndCancel(CExtPopupInplaceListBox&)
{
    return false;
}

bool CExtBarDateFieldButton::OnPopupListBoxItemDraw(CExtPopupInplaceListBox&, LPDRAWITEMSTRUCT)
{
    return false;
}

bool CExtBarDateFieldButton::OnPopupListBoxItemMeasure(CExtPopupInplaceListBox&, LPMEASUREITEMSTRUCT)
{
    return false;
}

void CExtBarDateFieldButton::GetPopupListBoxItemMargins(CSize& size)
{
    size = CSize(0, 0);
}
