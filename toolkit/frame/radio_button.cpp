/*
 * Keeps a dialog group's radio buttons in step: the check mark, the tab stop and the arrow keys.
 * Siblings are reached by window handle and messages, so any control that answers WM_GETDLGCODE as
 * a radio button takes part. A click on an unchecked auto button, or an arrow key, first unchecks
 * the siblings, then sends BM_SETCHECK to the new button and last tells the parent with
 * BN_CLICKED. The BM_SETCHECK handler moves WS_TABSTOP, so checks have to go through that message
 * for the tab stop to follow.
 */
#include "toolkit/frame/radio_button.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNCREATE(CExtRadioButton, CExtCheckBox)

namespace {

// The control's own answer decides, not its window class; WindowProc below gives the matching
// answer for this class.
bool IsRadio(HWND hWnd)
{
    return (::SendMessage(hWnd, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0;
}

} // namespace

// Both passes go round the same ring, so a sibling can be visited twice: from B in a group A, B, C
// the calls are for A, C and then C, A. A visitor must therefore bear being called again for the
// same window.
template <typename Visit>
void CExtRadioButton::ForEachGroupRadio(Visit visit)
{
    const HWND hWndParent = ::GetParent(m_hWnd);
    if (hWndParent == nullptr)
        return;
    for (BOOL bPrevious : {TRUE, FALSE})
    {
        HWND hWnd = m_hWnd;
        // A group never holds more windows than the parent has children.
        for (int nGuard = 0; nGuard < 4096; ++nGuard)
        {
            hWnd = ::GetNextDlgGroupItem(hWndParent, hWnd, bPrevious);
            if (hWnd == nullptr || hWnd == m_hWnd)
                break;
            if (IsRadio(hWnd))
                visit(hWnd);
        }
    }
}

void CExtRadioButton::KeepGroupReachable()
{
    const HWND hWndParent = ::GetParent(m_hWnd);
    if (hWndParent == nullptr)
        return;
    bool bAnyChecked = ::SendMessage(m_hWnd, BM_GETCHECK, 0, 0) != 0;
    // The walk leaves this button out, so it is put in by hand. Duplicates from the two passes do
    // no harm, as the list is only searched.
    std::vector<HWND> group(1, m_hWnd);
    ForEachGroupRadio([&](HWND hWnd) {
        bAnyChecked = bAnyChecked || ::SendMessage(hWnd, BM_GETCHECK, 0, 0) != 0;
        group.push_back(hWnd);
    });
    if (bAnyChecked)
        return;
    // The group's first radio button in the dialog's order.
    for (HWND hWnd = ::GetWindow(hWndParent, GW_CHILD); hWnd != nullptr; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT))
        if (std::find(group.begin(), group.end(), hWnd) != group.end())
        {
            ::SetWindowLongPtr(hWnd, GWL_STYLE, ::GetWindowLongPtr(hWnd, GWL_STYLE) | WS_TABSTOP);
            return;
        }
}

// Each BM_SETCHECK of 0 may make a toolkit sibling give the group's first button the tab stop for
// a moment; checking the new button afterwards takes it away again.
void CExtRadioButton::UncheckGroupSiblings()
{
    if (::GetParent(m_hWnd) == nullptr || !IsButtonEnabled())
        return;
    ForEachGroupRadio([](HWND hWnd) {
        if (::SendMessage(hWnd, BM_GETCHECK, 0, 0) != 0)
            ::SendMessage(hWnd, BM_SETCHECK, 0, 0);
    });
}

void CExtRadioButton::OnClick(bool bKeyboard, bool bDropDownPart)
{
    if (!IsCheckOrRadioType())
    {
        CExtCheckBox::OnClick(bKeyboard, bDropDownPart);
        return;
    }
    const HWND hWndParent = ::GetParent(m_hWnd);
    if (hWndParent == nullptr)
        return;
    // The parent's BN_CLICKED handler may destroy this window, so the handle is kept in a local
    // and tested before the repaint.
    const HWND hWndOwn = m_hWnd;
    // Clicking a button that is already checked, or one that is not automatic, changes no check
    // mark but still notifies the parent.
    if (IsAutoType() && m_nCheck == 0)
    {
        UncheckGroupSiblings();
        ::SendMessage(m_hWnd, BM_SETCHECK, 1, 0);
    }
    ::SendMessage(hWndParent, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(hWndOwn), BN_CLICKED),
                  reinterpret_cast<LPARAM>(hWndOwn));
    if (::IsWindow(hWndOwn))
        ::InvalidateRect(hWndOwn, nullptr, FALSE);
}

bool CExtRadioButton::SelectInGroup(bool bForward)
{
    const HWND hWndParent = ::GetParent(m_hWnd);
    if (hWndParent == nullptr)
        return false;
    HWND hWndFound = nullptr;
    HWND hWnd = m_hWnd;
    for (int nGuard = 0; nGuard < 4096; ++nGuard)
    {
        hWnd = ::GetNextDlgGroupItem(hWndParent, hWnd, bForward ? FALSE : TRUE);
        if (hWnd == nullptr || hWnd == m_hWnd)
            break;
        if (IsRadio(hWnd) && ::IsWindowVisible(hWnd) && ::IsWindowEnabled(hWnd))
        {
            hWndFound = hWnd;
            break;
        }
    }
    // Only the nearest usable button counts: if it is already checked, nothing changes and the key
    // goes on to the base class.
    if (hWndFound == nullptr || ::SendMessage(hWndFound, BM_GETCHECK, 0, 0) != 0)
        return false;
    UncheckGroupSiblings();
    ::SendMessage(m_hWnd, BM_SETCHECK, 0, 0);
    ::SendMessage(hWndFound, BM_SETCHECK, 1, 0);
    ::SetFocus(hWndFound);
    if (const HWND hWndFoundParent = ::GetParent(hWndFound))
        ::SendMessage(hWndFoundParent, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(hWndFound), BN_CLICKED),
                      reinterpret_cast<LPARAM>(hWndFound));
    return true;
}

BOOL CExtRadioButton::PreTranslateMessage(MSG* pMsg)
{
    if (m_hWnd != nullptr && pMsg->hwnd == m_hWnd && pMsg->message == WM_KEYDOWN && ::GetParent(m_hWnd) != nullptr)
    {
        switch (pMsg->wParam)
        {
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (SelectInGroup(pMsg->wParam == VK_RIGHT || pMsg->wParam == VK_DOWN))
                return TRUE;
            break;
        default:
            break;
        }
    }
    return CExtCheckBox::PreTranslateMessage(pMsg);
}

LRESULT CExtRadioButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_GETDLGCODE:
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BM_SETCHECK:
    {
        // The base class stores the new state first, because KeepGroupReachable reads it back with
        // BM_GETCHECK.
        const LRESULT lResult = CExtCheckBox::WindowProc(message, wParam, lParam);
        // IsWindowVisible is also false while a parent is hidden, so checks set before the dialog
        // shows leave the tab stops as they were.
        if (::IsWindowEnabled(m_hWnd) && ::IsWindowVisible(m_hWnd))
        {
            // Only the checked radio button of a group is reached with Tab.
            ForEachGroupRadio([](HWND hWnd) {
                if (::SendMessage(hWnd, BM_GETCHECK, 0, 0) == 0)
                    ::SetWindowLongPtr(hWnd, GWL_STYLE, ::GetWindowLongPtr(hWnd, GWL_STYLE) & ~WS_TABSTOP);
            });
            const LONG_PTR nStyle = ::GetWindowLongPtr(m_hWnd, GWL_STYLE);
            ::SetWindowLongPtr(m_hWnd, GWL_STYLE, wParam != 0 ? (nStyle | WS_TABSTOP) : (nStyle & ~WS_TABSTOP));
            // While nothing of the group is checked its first radio button
            // keeps the tab stop, or Tab could never reach the group (the
            // platform's dialog manager expects a group's first control to
            // be a stop).
            if (wParam == 0)
                KeepGroupReachable();
        }
        return lResult;
    }
    default:
        break;
    }
    return CExtCheckBox::WindowProc(message, wParam, lParam);
}
