/*
 * Implements three grid cells whose state lives in style bits: a check box with two or three
 * states, a radio button, and a true/false value with its own two texts and a drop-down list.
 * Clicks, keys, the editor and the list each work out a new state, store it in the cell and then
 * tell the grid through OnInplaceEditCommitted. Text goes the other way too: typed or assigned
 * text is matched against the cell's state texts, and text that matches none leaves the state
 * alone. The check box does this just in auto-text mode and otherwise behaves as a plain string
 * cell beside its mark.
 */
#include "toolkit/grid/cells/grid_cell_check.h"
#include "toolkit/base/startup_order.h"

#include "toolkit/grid/cells/grid_cell_action.h"
#include "toolkit/grid/cells/grid_cell_grid.h"
#include "toolkit/grid/editors/grid_inplace_edit.h"
#include "toolkit/menu/popup_list_box_menu_wnd.h"

#include <mbstring.h>

// The Serialize methods below read their fields without looking at the schema number, so a new or
// moved field needs both a higher number and a branch on it, or stored grids will be read out of
// step.
IMPLEMENT_SERIAL(CExtGridCellCheckBox, CExtGridCellString, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtGridCellRadioButton, CExtGridCellString, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtGridCellBool, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

namespace {

// Compares whole texts, ignoring case by the multibyte code page. Neither pointer may be null, so
// callers replace or reject null first.
bool CheckTextsEqualNoCase(LPCTSTR pszLeft, LPCTSTR pszRight)
{
    return ::_mbsicmp(reinterpret_cast<const unsigned char*>(pszLeft),
                      reinterpret_cast<const unsigned char*>(pszRight)) == 0;
}

// The first character of a text upper-cased by the system (0 for none).
TCHAR CheckFirstUpper(LPCTSTR pszText)
{
    if (pszText == nullptr || pszText[0] == '\0')
        return 0;
    TCHAR szChar[2] = {pszText[0], '\0'};
    ::CharUpperBuffA(szChar, 1);
    return szChar[0];
}

bool CheckStartsWithDigit01(const CString& strText)
{
    return !strText.IsEmpty() && (strText[0] == '0' || strText[0] == '1');
}

// VT_UI4 owns no memory, so the VARIANT can be returned and copied by value without a VariantCopy
// or a later clear.
VARIANT CheckUi4(DWORD dwValue)
{
    VARIANT var;
    ::VariantInit(&var);
    var.vt = VT_UI4;
    var.ulVal = dwValue;
    return var;
}

// Ends the in-place editor with the key: the text editor's own end (saving
// unless Escape), any other window destroyed.
void CheckEndEditor(HWND hWndEditor, UINT nKey)
{
    // FromHandlePermanent finds just windows that already have a lasting CWnd object and makes no
    // temporary one, so the cast sees the real class. A null handle passes both tests and nothing
    // happens.
    if (auto* pEdit = dynamic_cast<CExtGridInplaceEdit*>(CWnd::FromHandlePermanent(hWndEditor)))
    {
        // The text the cell showed last is the one applied.
        pEdit->GetWindowText(pEdit->m_strTextPrevious);
        // The editor window may be gone after this, so callers must not use the handle again
        // without testing it.
        pEdit->EndEdit(nKey != VK_ESCAPE, nKey);
    }
    else if (::IsWindow(hWndEditor))
        ::DestroyWindow(hWndEditor);
}

} // namespace

CExtGridCellCheckBox::DefaultTexts_t::DefaultTexts_t()
    : m_strTrue("True"), m_strFalse("False"), m_strIndeterminate("Indeterminate")
{}

// The texts are built on the first call, not at load time, so a cell constructed during static
// initialisation of another source file still gets finished strings.
const CExtGridCellCheckBox::DefaultTexts_t& CExtGridCellCheckBox::GetDefaultTexts()
{
    static const DefaultTexts_t s_texts;
    static ExtStartupMark s_mark(15, "check cell texts");
    return s_texts;
}

// ---- CExtGridCellCheckBox -------------------------------------------------------------

CExtGridCellCheckBox::CExtGridCellCheckBox(CExtGridDataProvider* pDataProvider)
    : CExtGridCellString(pDataProvider), m_nOptions(0), m_strChecked(GetDefaultTexts().m_strTrue),
      m_strUnchecked(GetDefaultTexts().m_strFalse), m_strIndeterminate(GetDefaultTexts().m_strIndeterminate)
{
    // The first argument holds bits to add and the second bits to clear. The mask removes an
    // earlier kind of mark before the check kind goes in. The no-editor bit also makes Enter
    // toggle the cell, see OnCellKeyDown.
    ModifyStyle(EGCS_CHK_CHECK | EGCS_NO_INPLACE_CONTROL, EGCS_CHK_MASK);
}

CExtGridCell* CExtGridCellCheckBox::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

// The order of these four fields is the stored format, and both branches must keep it. The state
// is not among them, because it is held in the style bits.
void CExtGridCellCheckBox::Serialize(CArchive& ar)
{
    CExtGridCellString::Serialize(ar);
    if (ar.IsStoring())
        ar << m_nOptions << m_strChecked << m_strUnchecked << m_strIndeterminate;
    else
        ar >> m_nOptions >> m_strChecked >> m_strUnchecked >> m_strIndeterminate;
}

// Takes over options and state texts from another check box. From any other kind of cell it takes
// what the string base copies, then clears the options, which turns auto text and the third state
// off, and empties the state texts.
void CExtGridCellCheckBox::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    const CExtGridCellCheckBox* pOther = DYNAMIC_DOWNCAST(CExtGridCellCheckBox, const_cast<CExtGridCell*>(&other));
    if (pOther == nullptr)
    {
        CExtGridCellString::Assign(other);
        m_nOptions = 0;
        m_strChecked.Empty();
        m_strUnchecked.Empty();
        m_strIndeterminate.Empty();
        return;
    }
    // Goes past the string base on purpose: the text is copied separately below, and just when it
    // is the cell's own rather than made from the state.
    CExtGridCellEx::Assign(other);
    m_nOptions = pOther->m_nOptions;
    m_strChecked = pOther->m_strChecked;
    m_strUnchecked = pOther->m_strUnchecked;
    m_strIndeterminate = pOther->m_strIndeterminate;
    // The options have to be copied before this test, since it must see the setting taken from the
    // other cell and not the old one.
    if (!IsAutoText())
    {
        CString strText;
        other.GetText(strText);
        CExtGridCellString::SetText(strText);
    }
}

// In auto-text mode the stored string plays no part in what the cell shows, so the string base's
// comparison is passed over and the cells are compared as plain CExtGridCellEx cells.
int CExtGridCellCheckBox::CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const
{
    if (IsAutoText())
        return CExtGridCellEx::CompareEx(other, dwStyleMask, dwStyleExMask);
    return CExtGridCellString::CompareEx(other, dwStyleMask, dwStyleExMask);
}

void CExtGridCellCheckBox::ResetValue()
{
    SetCheck(0);
    CExtGridCellString::ResetValue();
}

// With auto text the string is made from the state at each call. An invisible, empty or undefined
// cell gives an empty text, although its style bits still hold a state.
void CExtGridCellCheckBox::GetText(CString& strText) const
{
    if (!IsAutoText())
    {
        CExtGridCellString::GetText(strText);
        return;
    }
    if (IsInvisible() || IsEmpty() || IsUndefined())
        strText.Empty();
    else
        GetStateText(GetCheck(), strText);
}

// With auto text a string is a way to choose the state. Null or empty means indeterminate for a
// three-state cell and unchecked otherwise. With the texts "True" and "False", "FALSE" gives 0,
// "true" gives 1 and "maybe" changes nothing.
void CExtGridCellCheckBox::SetText(LPCTSTR pszText, bool bAllowChangeDataType)
{
    if (!IsAutoText())
    {
        CExtGridCellString::SetText(pszText, bAllowChangeDataType);
        return;
    }
    if (pszText == nullptr || pszText[0] == '\0')
    {
        SetCheck(IsThreeState() ? 2 : 0);
        return;
    }
    if (ParseText(pszText) != S_OK)
        return;
    // ParseText has already accepted the text, so whatever is neither the indeterminate nor the
    // unchecked text must be the checked one. If the checked and unchecked texts are equal,
    // unchecked wins.
    if (IsThreeState() && CheckTextsEqualNoCase(pszText, m_strIndeterminate))
        SetCheck(2);
    else
        SetCheck(CheckTextsEqualNoCase(pszText, m_strUnchecked) ? 0 : 1);
}

// Gives 0, 1 or 2 as VT_UI4. The caller must pass an initialised VARIANT, because VariantClear
// frees whatever it seems to hold.
void CExtGridCellCheckBox::GetVariant(VARIANT& varValue) const
{
    ::VariantClear(&varValue);
    varValue = CheckUi4(DWORD(GetCheck()));
}

bool CExtGridCellCheckBox::OnCellClick(CExtGridWnd* pGrid, const CExtGridHitTestInfo& htInfo, UINT nButton, UINT nEvent,
                                       UINT nFlags)
{
    // Just a plain click on the mark itself toggles. With Shift or Control held, on another part
    // of the cell, or when the cell is read-only, the click goes to the base class.
    if (pGrid != nullptr && nButton == 1 && (nEvent == 1 || nEvent == 2) && (nFlags & (MK_SHIFT | MK_CONTROL)) == 0 &&
        (htInfo.m_dwAreaFlags & CExtGridHitTestInfo::HT_PART_CHECK) != 0 && !IsInvisible() &&
        (GetStyle() & EGCS_READ_ONLY) == 0)
    {
        const LONG nColNo = htInfo.m_nColNo, nRowNo = htInfo.m_nRowNo;
        const INT nColType = htInfo.GetAreaColumnType(), nRowType = htInfo.GetAreaRowType();
        FocusCellForClick(pGrid, nColNo, nRowNo, nColType, nRowType);
        // The state is set before the grid is told of the commit, so a handler that reads the cell
        // there finds the new value.
        SetCheckState(NextCheckState(), pGrid, nColNo, nRowNo, nColType, nRowType, htInfo.m_rcItem, htInfo.m_rcCell);
        pGrid->OnInplaceEditCommitted(this, nColNo, nRowNo, nColType, nRowType, false);
        return true;
    }
    return CExtGridCellString::OnCellClick(pGrid, htInfo, nButton, nEvent, nFlags);
}

bool CExtGridCellCheckBox::OnCellKeyDown(CExtGridWnd* pGrid, bool bKeyDown, UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Space toggles in either mode. Enter does so just when the cell has no in-place editor;
    // otherwise it is left to the base class.
    const bool bToggleKey = nChar == VK_SPACE || (nChar == VK_RETURN && (GetStyle() & EGCS_NO_INPLACE_CONTROL) != 0);
    // The toggle happens when the key is released, so holding it down, which repeats the key-down
    // message, flips the cell once and not many times.
    if (pGrid == nullptr || bKeyDown || !bToggleKey || IsInvisible() || (GetStyle() & EGCS_READ_ONLY) != 0)
        return CExtGridCellString::OnCellKeyDown(pGrid, bKeyDown, nChar, nRepCnt, nFlags);
    // A key brings no hit-test data, so the position comes from the focus cell and the rectangles
    // that SetCheckState takes are calculated here.
    const CPoint ptFocus = CellGridBase(pGrid)->GetFocusCell();
    RECT rcCell = {}, rcItem = {}, arrParts[10] = {};
    pGrid->CalcCellPartRects(ptFocus.x, ptFocus.y, 0, 0, rcCell, rcItem, arrParts);
    SetCheckState(NextCheckState(), pGrid, ptFocus.x, ptFocus.y, 0, 0, rcItem, rcCell);
    pGrid->OnInplaceEditCommitted(this, ptFocus.x, ptFocus.y, 0, 0, false);
    return true;
}

void CExtGridCellCheckBox::QueryEditorTextOptions(CExtGridWnd* pGrid, HWND hWndEditor, LONG nVisibleColNo,
                                                  LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                                  INT nRowType, DWORD dwAreaFlags, bool& bReadOnly, bool& bHiddenChars,
                                                  COLORREF& clrBack, COLORREF& clrText) const
{
    CExtGridCellString::QueryEditorTextOptions(pGrid, hWndEditor, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                                               nColType, nRowType, dwAreaFlags, bReadOnly, bHiddenChars, clrBack,
                                               clrText);
    // Auto text is derived from the state, so the editor must not let it be typed over. This comes
    // after the base call so that it has the last word.
    if (IsAutoText())
        bReadOnly = true;
}

// Null counts as an empty text, which is accepted here just when one of the state texts is itself
// empty. The indeterminate text is valid for three-state cells alone.
HRESULT CExtGridCellCheckBox::ParseText(LPCTSTR pszText) const
{
    if (!IsAutoText())
        return CExtGridCellString::ParseText(pszText);
    LPCTSTR pszValue = pszText != nullptr ? pszText : "";
    if (CheckTextsEqualNoCase(pszValue, m_strChecked) || CheckTextsEqualNoCase(pszValue, m_strUnchecked) ||
        (IsThreeState() && CheckTextsEqualNoCase(pszValue, m_strIndeterminate)))
        return S_OK;
    return E_FAIL;
}

// Picks the text for reading and writing alike. State 2 without the three-state option, and any
// value other than 0, fall through to the checked text.
CString& CExtGridCellCheckBox::StateTextRef(INT nState)
{
    if (nState == 0)
        return m_strUnchecked;
    if (nState == 2 && IsThreeState())
        return m_strIndeterminate;
    return m_strChecked;
}

void CExtGridCellCheckBox::GetStateText(INT nState, CString& strText) const
{
    // The cast lets this const method share the choice made in StateTextRef; the string is read
    // and not changed.
    strText = const_cast<CExtGridCellCheckBox*>(this)->StateTextRef(nState);
}

// Turn the three-state option on before setting the text for state 2, because until then that
// state shares the checked text and the call would replace it. Null stores an empty text.
void CExtGridCellCheckBox::SetStateText(INT nState, LPCTSTR pszText)
{
    StateTextRef(nState) = pszText != nullptr ? pszText : "";
}

INT CExtGridCellCheckBox::GetCheck() const
{
    const DWORD dwStyle = GetStyle();
    // Must be tested before EGCS_CHECKED: SetCheck(2) sets that bit as well, so in the other order
    // an indeterminate cell would answer 1.
    if ((dwStyle & EGCS_CHK_MASK) == EGCS_CHK_INDETERMINATE)
        return 2;
    return (dwStyle & EGCS_CHECKED) != 0 ? 1 : 0;
}

// Stores the state and returns the one before. A value outside 0 to 2, or 2 on a cell without the
// third state, changes nothing.
INT CExtGridCellCheckBox::SetCheck(INT nState)
{
    const INT nOld = GetCheck();
    const DWORD dwOld = GetStyle();
    switch (nState)
    {
    case 0:
        ModifyStyle(EGCS_CHK_CHECK, EGCS_CHK_MASK | EGCS_CHECKED);
        break;
    case 1:
        ModifyStyle(EGCS_CHK_CHECK | EGCS_CHECKED, EGCS_CHK_MASK);
        break;
    case 2:
        if (!IsThreeState())
            return nOld;
        ModifyStyle(EGCS_CHK_INDETERMINATE | EGCS_CHECKED, EGCS_CHK_MASK);
        break;
    default:
        return nOld;
    }
    // A cell stops being undefined just when its style really changed. Setting 0 on a cell that is
    // already unchecked leaves the mark as it was.
    if (GetStyle() != dwOld)
        ModifyStyleEx(0, EGCSEX_UNDEFINED);
    return nOld;
}

// Three states go round 0, 1, 2, 0. With two states any mark goes to 0, which also brings a cell
// back from an indeterminate state left over from before the option was turned off.
INT CExtGridCellCheckBox::NextCheckState() const
{
    const INT nState = GetCheck();
    if (IsThreeState())
        return (nState + 1) % 3;
    return nState != 0 ? 0 : 1;
}

// Changes the option alone. A cell already in state 2 keeps it until the next SetCheck or toggle.
void CExtGridCellCheckBox::SetThreeState(bool bSet)
{
    m_nOptions = static_cast<BYTE>(bSet ? (m_nOptions | OPT_THREE_STATE) : (m_nOptions & ~OPT_THREE_STATE));
}

// Switches between text made from the state and the string base's stored text. The state itself is
// not touched.
void CExtGridCellCheckBox::SetAutoText(bool bSet)
{
    m_nOptions = static_cast<BYTE>(bSet ? (m_nOptions | OPT_AUTO_TEXT) : (m_nOptions & ~OPT_AUTO_TEXT));
}

// ---- CExtGridCellRadioButton ----------------------------------------------------------

CExtGridCellRadioButton::CExtGridCellRadioButton(CExtGridDataProvider* pDataProvider)
    : CExtGridCellString(pDataProvider)
{
    ModifyStyle(EGCS_CHK_RADIO | EGCS_NO_INPLACE_CONTROL, EGCS_CHK_MASK);
}

CExtGridCell* CExtGridCellRadioButton::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

// A radio button answers 0 or 1 from the checked bit, in the same VT_UI4 form as the check box.
void CExtGridCellRadioButton::GetVariant(VARIANT& varValue) const
{
    ::VariantClear(&varValue);
    varValue = CheckUi4((GetStyle() & EGCS_CHECKED) != 0 ? 1 : 0);
}

// ---- CExtGridCellBool -----------------------------------------------------------------

CExtGridCellBool::CExtGridCellBool(CExtGridDataProvider* pDataProvider)
    : CExtGridCellEx(pDataProvider), m_strTrue(CExtGridCellCheckBox::GetDefaultTexts().m_strTrue),
      m_strFalse(CExtGridCellCheckBox::GetDefaultTexts().m_strFalse)
{
    // This bit also decides whether F4 opens the list, and keeps OnBeginEdit from refusing an
    // editor when both texts are empty.
    ModifyStyle(EGCS_BUTTON_DROPDOWN);
}

CExtGridCell* CExtGridCellBool::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

void CExtGridCellBool::Serialize(CArchive& ar)
{
    CExtGridCellEx::Serialize(ar);
    if (ar.IsStoring())
        ar << m_strTrue << m_strFalse;
    else
        ar >> m_strTrue >> m_strFalse;
}

// The two texts belong to the value's meaning here, so a cell of another kind, which has none to
// give, resets them to the defaults instead of leaving the old ones.
void CExtGridCellBool::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    CExtGridCellEx::Assign(other);
    if (const CExtGridCellBool* pOther = DYNAMIC_DOWNCAST(CExtGridCellBool, const_cast<CExtGridCell*>(&other)))
    {
        m_strTrue = pOther->m_strTrue;
        m_strFalse = pOther->m_strFalse;
    }
    else
    {
        m_strTrue = CExtGridCellCheckBox::GetDefaultTexts().m_strTrue;
        m_strFalse = CExtGridCellCheckBox::GetDefaultTexts().m_strFalse;
    }
}

// Between two of these cells the value decides first, false before true.
int CExtGridCellBool::CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const
{
    if (const CExtGridCellBool* pOther = DYNAMIC_DOWNCAST(CExtGridCellBool, const_cast<CExtGridCell*>(&other)))
    {
        const bool bThis = GetValue(), bOther = pOther->GetValue();
        if (bThis != bOther)
            return bThis ? 1 : -1;
        // The values are known to be equal here, so the bit that holds them is taken out of what
        // the base class compares.
        dwStyleMask &= ~EGCS_CHECKED;
    }
    return CExtGridCellEx::CompareEx(other, dwStyleMask, dwStyleExMask);
}

void CExtGridCellBool::ResetValue()
{
    SetValue(false);
    CExtGridCellEx::ResetValue();
}

void CExtGridCellBool::GetText(CString& strText) const
{
    if (IsInvisible() || IsEmpty() || IsUndefined())
        strText.Empty();
    else
        GetValueText(GetValue(), strText);
}

// Turns a text into 1, 0 or -1 for no match; pszText must not be null. A whole match is tried
// first, then the first letter, then a leading digit. With "Yes" and "No", "y" gives 1, "nope"
// gives 0, "1" gives 1 and "maybe" gives -1.
int CExtGridCellBool::ValueOfText(LPCTSTR pszText) const
{
    if (CheckTextsEqualNoCase(pszText, m_strTrue))
        return 1;
    if (CheckTextsEqualNoCase(pszText, m_strFalse))
        return 0;
    // With one of the texts empty there is no pair of first letters to tell apart, so nothing but
    // a whole match counts.
    if (m_strTrue.IsEmpty() || m_strFalse.IsEmpty() || pszText[0] == '\0')
        return -1;
    const TCHAR chTrue = CheckFirstUpper(m_strTrue), chFalse = CheckFirstUpper(m_strFalse);
    // For "On" and "Off" the first letter says nothing, so "o" is refused. So is "1", since the
    // digit test further down is not reached.
    if (chTrue == chFalse)
        return -1;
    const TCHAR chText = CheckFirstUpper(pszText);
    if (chText == chTrue)
        return 1;
    if (chText == chFalse)
        return 0;
    // A leading 1 or 0 only where the texts themselves start otherwise.
    if (CheckStartsWithDigit01(m_strTrue) || CheckStartsWithDigit01(m_strFalse))
        return -1;
    if (pszText[0] == '1')
        return 1;
    if (pszText[0] == '0')
        return 0;
    return -1;
}

// Null is an invalid argument here, unlike in the check box, which treats it as an empty text.
HRESULT CExtGridCellBool::ParseText(LPCTSTR pszText) const
{
    if (pszText == nullptr)
        return E_INVALIDARG;
    return ValueOfText(pszText) >= 0 ? S_OK : E_FAIL;
}

// Null or unmatched text leaves the value alone. An empty text does not mean false unless one of
// the value texts is empty.
void CExtGridCellBool::SetText(LPCTSTR pszText, bool /*bAllowChangeDataType*/)
{
    if (pszText == nullptr)
        return;
    const int nValue = ValueOfText(pszText);
    if (nValue >= 0)
        SetValue(nValue != 0);
}

void CExtGridCellBool::GetVariant(VARIANT& varValue) const
{
    ::VariantClear(&varValue);
    varValue.vt = VT_BOOL;
    // VARIANT_TRUE is -1 and not 1, so the bool must be translated and not simply assigned.
    varValue.boolVal = GetValue() ? VARIANT_TRUE : VARIANT_FALSE;
}

// The grid's hook is asked first, and its answer counts just when it sets bHandled. Otherwise a
// cell can step whenever it has a value to show.
bool CExtGridCellBool::CanIncrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) const
{
    bool bHandled = false;
    if (pGrid != nullptr)
    {
        const bool bAnswer = pGrid->HookCanIncrement(*this, nColNo, nRowNo, nColType, nRowType, bHandled);
        if (bHandled)
            return bAnswer;
    }
    return !(IsInvisible() || IsEmpty() || IsUndefined());
}

bool CExtGridCellBool::CanDecrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) const
{
    bool bHandled = false;
    if (pGrid != nullptr)
    {
        const bool bAnswer = pGrid->HookCanDecrement(*this, nColNo, nRowNo, nColType, nRowType, bHandled);
        if (bHandled)
            return bAnswer;
    }
    return !(IsInvisible() || IsEmpty() || IsUndefined());
}

bool CExtGridCellBool::IncrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType)
{
    bool bHandled = false;
    if (pGrid != nullptr)
    {
        const bool bAnswer = pGrid->HookIncrement(*this, nColNo, nRowNo, nColType, nRowType, bHandled);
        if (bHandled)
            return bAnswer;
    }
    // With two values there is no upper or lower end, so a step up and a step down both flip the
    // value.
    SetValue(!GetValue());
    return true;
}

bool CExtGridCellBool::DecrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType)
{
    bool bHandled = false;
    if (pGrid != nullptr)
    {
        const bool bAnswer = pGrid->HookDecrement(*this, nColNo, nRowNo, nColType, nRowType, bHandled);
        if (bHandled)
            return bAnswer;
    }
    SetValue(!GetValue());
    return true;
}

HWND CExtGridCellBool::OnBeginEdit(CWnd* pWndParent, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                                   LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                   const RECT& rcCell, const RECT& rcEditor, LONG nLastEditedColNo,
                                   LONG nLastEditedRowNo)
{
    // True when the check mark is on, the drop-down button is off and both texts are empty. An
    // editor would then have nothing to show, so none is made.
    if ((GetStyle() & (EGCS_BUTTON_DROPDOWN | EGCS_CHK_CHECK)) == EGCS_CHK_CHECK && m_strTrue.IsEmpty() &&
        m_strFalse.IsEmpty())
        return nullptr;
    return CExtGridCellEx::OnBeginEdit(pWndParent, pGrid, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                       nRowType, rcCellExtra, rcCell, rcEditor, nLastEditedColNo, nLastEditedRowNo);
}

// The value changes in the cell at once, not when the editor ends. The window then gets the
// matching text, all of it selected.
void CExtGridCellBool::ToggleInEditor(HWND hWndEditor)
{
    SetValue(!GetValue());
    CString strText;
    GetText(strText);
    ::SetWindowText(hWndEditor, strText);
    ::SendMessage(hWndEditor, EM_SETSEL, 0, -1);
}

bool CExtGridCellBool::OnEditorMessage(MSG& msg, HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo,
                                       LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                       const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor)
{
    // For a read-only cell each message goes straight to the base class, so none of the shortcuts
    // below can change the value.
    if ((GetStyle() & EGCS_READ_ONLY) == 0 && hWndEditor != nullptr)
    {
        if (msg.message == WM_KEYDOWN)
        {
            switch (msg.wParam)
            {
            case VK_RETURN:
            case VK_ESCAPE:
                // Enter ends the editor with saving and Escape without. Return at once, since the
                // window may no longer exist.
                CheckEndEditor(hWndEditor, UINT(msg.wParam));
                return true;
            case VK_UP:
            case VK_DOWN:
            {
                // Up means true and Down means false, so repeating the same key does not flip the
                // value back and forth.
                const bool bValue = msg.wParam == VK_UP;
                if (GetValue() != bValue)
                    ToggleInEditor(hWndEditor);
                return true;
            }
            case VK_F4:
                if ((GetStyle() & EGCS_BUTTON_DROPDOWN) != 0 &&
                    IsButtonEnabled(BUTTON_DROPDOWN, pGrid, nColNo, nRowNo, nColType, nRowType))
                {
                    // The editor is ended and its text saved before the button's action runs, so
                    // that the action starts from the cell's final value and not beside an open
                    // editor.
                    CheckEndEditor(hWndEditor, VK_RETURN);
                    OnButtonClicked(pGrid, BUTTON_DROPDOWN, rcCellExtra, rcCell, nVisibleColNo, nVisibleRowNo, nColNo,
                                    nRowNo, nColType, nRowType);
                    return true;
                }
                break;
            default:
                break;
            }
        }
        else if (msg.message == WM_LBUTTONDBLCLK)
        {
            ToggleInEditor(hWndEditor);
            CheckEndEditor(hWndEditor, VK_RETURN);
            return true;
        }
        else if (msg.message == WM_MOUSEWHEEL)
        {
            // Each wheel message flips the value, whichever way the wheel turns, and the editor
            // stays open. That is why the grid is told here and not when editing ends.
            ToggleInEditor(hWndEditor);
            if (pGrid != nullptr)
                pGrid->OnInplaceEditCommitted(this, nColNo, nRowNo, nColType, nRowType, false);
            // The grid's commit handling may have closed the editor, so the handle is tested again
            // before use.
            if (::IsWindow(hWndEditor))
            {
                RECT rc = {};
                ::GetWindowRect(hWndEditor, &rc);
                // The window rectangle is in screen coordinates and must be mapped to the parent's
                // before the parent can repaint that area. The RECT is passed as its two corner
                // points.
                const HWND hParent = ::GetParent(hWndEditor);
                ::MapWindowPoints(nullptr, hParent, reinterpret_cast<POINT*>(&rc), 2);
                ::InvalidateRect(hParent, &rc, TRUE);
            }
            return true;
        }
    }
    return CExtGridCellEx::OnEditorMessage(msg, hWndEditor, pGrid, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                                           nColType, nRowType, rcCellExtra, rcCell, rcEditor);
}

void CExtGridCellBool::QueryEditorTextOptions(CExtGridWnd* pGrid, HWND hWndEditor, LONG nVisibleColNo,
                                              LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                              DWORD dwAreaFlags, bool& bReadOnly, bool& bHiddenChars, COLORREF& clrBack,
                                              COLORREF& clrText) const
{
    CExtGridCellEx::QueryEditorTextOptions(pGrid, hWndEditor, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                           nRowType, dwAreaFlags, bReadOnly, bHiddenChars, clrBack, clrText);
    // Set after the base call so that it prevails. Free typing is not allowed; the value changes
    // through the arrow keys, a double click, the wheel or the list.
    bReadOnly = true;
    bHiddenChars = false;
}

bool CExtGridCellBool::OnPopupListBoxInitContent(CExtPopupInplaceListBox& wndListBox,
                                                 CExtGridCellActionContext& context)
{
    // A hook that answers true has filled the list itself, so the two standard items are not
    // added.
    if (context.m_pGrid != nullptr && context.m_pGrid->HookPopupListBoxInitContent(wndListBox, context))
        return true;
    const int nTrue = wndListBox.AddString(m_strTrue);
    // The item data carries the value, so the handler for the choice need not rely on an item's
    // position or text.
    wndListBox.SetItemData(nTrue, 1);
    const int nFalse = wndListBox.AddString(m_strFalse);
    wndListBox.SetItemData(nFalse, 0);
    wndListBox.SetCurSel(GetValue() ? nTrue : nFalse);
    return true;
}

// Applies the chosen item to the cell. It returns false on every path, whether or not the value
// changed.
bool CExtGridCellBool::OnPopupListBoxSelEndOK(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context)
{
    if (context.m_pGrid != nullptr && context.m_pGrid->HookPopupListBoxSelEndOK(wndListBox, context))
        return false;
    const int nSel = wndListBox.GetCurSel();
    context.m_nChosenIndex = nSel;
    // The choice is recorded in the request before the checks below, so whoever opened the list
    // sees it even when the value stays the same.
    context.m_nFlags |= CExtGridCellActionContext::FLAG_CHOSEN;
    // Without LBS_HASSTRINGS an owner-drawn list has no item texts to compare. A selection of -1
    // means none.
    if ((wndListBox.GetStyle() & LBS_HASSTRINGS) == 0 || nSel < 0 || nSel >= wndListBox.GetCount())
        return false;
    if ((GetStyleEx() & EGCSEX_POPUP_REAPPLY_SAME) == 0)
    {
        CString strItem, strCell;
        wndListBox.GetText(nSel, strItem);
        GetText(strCell);
        // Choosing what the cell already shows is not a change, so the grid is not told. An
        // undefined cell shows an empty text, so choosing "False" there differs from it and is
        // applied.
        if (strItem == strCell)
            return false;
    }
    SetValue(wndListBox.GetItemData(nSel) != 0);
    if (context.m_pGrid != nullptr)
        context.m_pGrid->OnInplaceEditCommitted(this, context.m_nColNo, context.m_nRowNo, context.m_nColType,
                                                context.m_nRowType, false);
    return false;
}

bool CExtGridCellBool::GetValue() const
{
    return (GetStyle() & EGCS_CHECKED) != 0;
}

// Returns the value before. The undefined mark is cleared even when the value stays the same, so
// setting false on an undefined cell makes it a real false, unlike SetCheck in the check box.
bool CExtGridCellBool::SetValue(bool bValue)
{
    const bool bOld = GetValue();
    ModifyStyle(bValue ? EGCS_CHECKED : 0, bValue ? 0 : EGCS_CHECKED);
    ModifyStyleEx(0, EGCSEX_UNDEFINED);
    return bOld;
}

void CExtGridCellBool::GetValueText(bool bValue, CString& strText) const
{
    strText = bValue ? m_strTrue : m_strFalse;
}

// Null stores an empty text, which also limits ValueOfText to whole matches. The value itself does
// not change.
void CExtGridCellBool::SetValueText(bool bValue, LPCTSTR pszText)
{
    (bValue ? m_strTrue : m_strFalse) = pszText != nullptr ? pszText : "";
}
