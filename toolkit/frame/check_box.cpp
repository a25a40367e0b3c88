/*
 * Draws a check box or radio button through the installed paint manager and answers clicks on it,
 * leaving push-like painting and other button types' clicks to the base class. A click changes the
 * check state first and then tells the parent; painting packs state, text, font and colours into
 * one record for the painter. GetBoxStateIndex reduces the hover, tracking and keyboard flags to
 * the index which that record carries.
 */
#include "toolkit/frame/check_box.h"

#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/paint_manager_holder.h"

IMPLEMENT_DYNCREATE(CExtCheckBox, CExtButton)

CExtCheckBox::CExtCheckBox()
{
    m_rcTextMargins.SetRect(1, 1, 3, 3);
}

int CExtCheckBox::GetTextAlignment() const
{
    const LONG_PTR nStyle = m_hWnd != nullptr ? ::GetWindowLongPtr(m_hWnd, GWL_STYLE) : 0;
    if ((nStyle & BS_PUSHLIKE) != 0)
        return CExtButton::GetTextAlignment();
    return TextAlignmentFromStyle(nStyle, 0);
}

void CExtCheckBox::OnClick(bool bKeyboard, bool bDropDownPart)
{
    if (!IsCheckOrRadioType())
    {
        CExtButton::OnClick(bKeyboard, bDropDownPart);
        return;
    }
    // Without a parent the click ends here, so not even an automatic type changes its check state.
    const HWND hWndParent = ::GetParent(m_hWnd);
    if (hWndParent == nullptr)
        return;
    // The parent's handler may destroy the window, so the handle is kept in a local and tested
    // afterwards. BM_SETCHECK goes first so that the parent reads the new state: a BS_AUTO3STATE
    // box at 2 goes to (2 + 1) % 3 = 0.
    const HWND hWndOwn = m_hWnd;
    if (IsAutoType())
        ::SendMessage(m_hWnd, BM_SETCHECK,
                      static_cast<WPARAM>((m_nCheck + 1) % (m_nButtonType == BS_AUTO3STATE ? 3 : 2)), 0);
    ::SendMessage(hWndParent, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(hWndOwn), BN_CLICKED),
                  reinterpret_cast<LPARAM>(hWndOwn));
    if (::IsWindow(hWndOwn))
        ::InvalidateRect(hWndOwn, nullptr, FALSE);
}

int CExtCheckBox::GetBoxStateIndex() const
{
    const bool bHovered = IsHovered();
    const bool bTracking = (m_nStateFlags & STATE_TRACKING) != 0;
    const bool bKeyboard = (m_nStateFlags & STATE_KEYBOARD) != 0;
    // A mouse press dragged off the box falls back to the hover look. A checked box (1) held down
    // under the pointer gives 1 + 3 * 1 = 4, a disabled one 1 + 3 * 3 = 10.
    int nLook = 0;
    if (!IsButtonEnabled())
        nLook = 3;
    else if ((bHovered && bTracking) || (!bHovered && bKeyboard))
        nLook = 1;
    else if ((bHovered && !bTracking) || (!bHovered && bTracking && !bKeyboard))
        nLook = 2;
    const int nCheck = m_nCheck < 0 || m_nCheck > 2 ? 0 : m_nCheck;
    return nCheck + 3 * nLook;
}

void CExtCheckBox::OnPostPaint(CDC&, const RECT&, int) {}

void CExtCheckBox::Paint(CDC& dc, bool bTransparentBackground, bool bCombinedArea)
{
    const LONG_PTR nStyle = ::GetWindowLongPtr(m_hWnd, GWL_STYLE);
    if ((nStyle & BS_PUSHLIKE) != 0)
    {
        CExtButton::Paint(dc, bTransparentBackground, bCombinedArea);
        return;
    }
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    CString sText;
    GetDisplayText(sText);
    CWnd* pParent = GetParent();
    const bool bFocus = ::GetFocus() == m_hWnd && GetDrawFocusRect() &&
                        (pParent == nullptr || !pParent->IsKindOf(RUNTIME_CLASS(CControlBar)));
    PaintButtonBackground(dc, rcClient, true);
    const HFONT hFont = CreatePaintFont(false);
    const bool bTextLeft = (nStyle & BS_LEFTTEXT) != 0 || (::GetWindowLongPtr(m_hWnd, GWL_EXSTYLE) & WS_EX_RIGHT) != 0;
    const int nStateIndex = GetBoxStateIndex();
    CExtPaintManager::CheckRadioPaintData data(this, nStateIndex, bTextLeft, (nStyle & BS_MULTILINE) != 0, rcClient,
                                               sText, IsHovered(), (m_nStateFlags & STATE_PRESSED) != 0,
                                               IsButtonEnabled(), bFocus, static_cast<DWORD>(GetTextAlignment()), hFont,
                                               bTransparentBackground);
    data.m_rcTextMargins = GetTextMargins();
    data.m_clrBackground = m_clrBackground;
    data.m_clrDisabledText = m_clrTextDisabled;
    data.m_clrNormalText = m_clrTextNormal;
    data.m_clrHoverText = m_clrTextHover;
    data.m_clrPushedText = m_clrTextPressed;
    if (PaintsRadio())
        g_PaintManager->PaintRadioButton(dc, data);
    else
        g_PaintManager->PaintCheckButton(dc, data);
    OnPostPaint(dc, data.m_rcBox, nStateIndex);
    g_PaintManager->OnPaintSessionComplete(this, 0);
    // The font was made for this paint and belongs to it; the record holds its handle, so it goes
    // last.
    if (hFont != nullptr)
        ::DeleteObject(hFont);
}
