/*
 * Turns key presses into a stored ACCEL record and shows it as text. PreTranslateMessage takes key
 * messages before the edit sees them, builds a new m_accel from the key and the held modifiers,
 * lets OnAccelChanging veto it and then calls RefreshText and the notification hooks. WindowProc
 * drops character, clipboard and undo messages, so the shown text keeps following m_accel. The
 * free functions at the top make the key names and need no window.
 */
#include "toolkit/frame/edit_hot_key.h"

#include "toolkit/frame/frame_internal.h"

#include <mbctype.h>
#include <mbstring.h>

using ext_frame_detail::KeyDown;

namespace {

// Compares cmd as well: PreTranslateMessage builds records with cmd 0, so the first key after
// SetAccel with another cmd is a change even for the same keys.
bool SameAccel(const ACCEL& a, const ACCEL& b)
{
    return a.fVirt == b.fVirt && a.key == b.key && a.cmd == b.cmd;
}

// The keypad's keys by name, for a layout that names none of them.
CString KeypadKeyName(UINT nVirtKey)
{
    CString s;
    if (nVirtKey >= VK_NUMPAD0 && nVirtKey <= VK_NUMPAD9)
        s.Format("Num %c", static_cast<char>('0' + (nVirtKey - VK_NUMPAD0)));
    else if (nVirtKey == VK_MULTIPLY)
        s = "Num *";
    else if (nVirtKey == VK_ADD)
        s = "Num +";
    else if (nVirtKey == VK_SUBTRACT)
        s = "Num -";
    else if (nVirtKey == VK_DECIMAL)
        s = "Num Del";
    else if (nVirtKey == VK_DIVIDE)
        s = "Num /";
    return s;
}

} // namespace

CString VirtualKeyName(HKL hKeyboardLayout, UINT nVirtKey, LPCTSTR sSuffix, bool bTitleCase)
{
    const UINT nScanCode = ::MapVirtualKeyExA(nVirtKey, MAPVK_VK_TO_VSC, hKeyboardLayout);
    LONG lParam = static_cast<LONG>(nScanCode << 16) | 1;
    // Page Up to Delete share scan codes with the keypad. Bit 24, the extended-key flag, picks
    // their own names, and bit 25 ignores left and right.
    if (nVirtKey >= 33 && nVirtKey <= 47)
        lParam |= (1 << 24) | (1 << 25);
    char sName[256] = {};
    ::GetKeyNameTextA(lParam, sName, sizeof sName);
    CString s(sName);
    if (s.IsEmpty())
        s = KeypadKeyName(nVirtKey);
    if (s.IsEmpty())
        return s;
    if (bTitleCase)
    {
        // Lower case first, then a capital on each word's first letter: "PAGE UP" becomes "Page
        // Up".
        s.MakeLower();
        bool bWordStart = true;
        for (int i = 0; i < s.GetLength(); ++i)
        {
            const BYTE c = static_cast<BYTE>(s[i]);
            // A double-byte character is skipped whole, or its trail byte could be taken for a
            // letter and changed.
            if (_ismbblead(c) && i + 1 < s.GetLength())
            {
                ++i;
                bWordStart = false;
                continue;
            }
            if (bWordStart && _ismbcalpha(c))
                s.SetAt(i, static_cast<char>(_mbctoupper(c)));
            bWordStart = _ismbcspace(c) != 0;
        }
    }
    if (sSuffix != nullptr)
        s += sSuffix;
    return s;
}

// A record with modifiers but no key ends in "+", as "Ctrl+Shift+" while the user has pressed no
// other key yet.
CString KeyCombinationToText(const ACCEL& accel)
{
    const HKL hKL = ::GetKeyboardLayout(0);
    CString s;
    if ((accel.fVirt & FCONTROL) != 0)
        s += VirtualKeyName(hKL, VK_CONTROL, "+", true);
    if ((accel.fVirt & FSHIFT) != 0)
        s += VirtualKeyName(hKL, VK_SHIFT, "+", true);
    if ((accel.fVirt & FALT) != 0)
        s += VirtualKeyName(hKL, VK_MENU, "+", true);
    if (accel.key != 0)
    {
        if ((accel.fVirt & FVIRTKEY) != 0)
            s += VirtualKeyName(hKL, accel.key, nullptr, true);
        else
            s += static_cast<char>(accel.key);
    }
    return s;
}

IMPLEMENT_DYNCREATE(CExtEditHotKeyBase, CExtEditBase)

CExtEditHotKeyBase::CExtEditHotKeyBase() : m_nHotKeyOptions(0), m_nDefaultModifiers(0), m_accel() {}

void CExtEditHotKeyBase::GetEmptyText(CString& sText)
{
    sText.Empty();
}

void CExtEditHotKeyBase::GetAccelText(CString& sText)
{
    if (m_accel.key == 0 && (m_accel.fVirt & (FCONTROL | FALT | FSHIFT)) == 0)
        GetEmptyText(sText);
    else
        sText = KeyCombinationToText(m_accel);
}

// Runs while m_accel already holds the new record; on false PreTranslateMessage puts the old one
// back without a refresh.
bool CExtEditHotKeyBase::OnAccelChanging(const ACCEL&, const ACCEL&)
{
    return true;
}

void CExtEditHotKeyBase::OnAccelChanged() {}

void CExtEditHotKeyBase::OnAccelKeyComplete() {}

// Tested after the default modifiers are added: with Ctrl as default, Delete becomes Ctrl+Delete
// and stays, while Backspace and Escape still clear.
bool CExtEditHotKeyBase::IsClearingAccel(const ACCEL& accel)
{
    if ((accel.fVirt & (FSHIFT | FCONTROL | FALT)) != 0)
        return false;
    return accel.key == VK_BACK || accel.key == VK_ESCAPE || accel.key == VK_DELETE;
}

bool CExtEditHotKeyBase::KeyNeedsModifier(WORD nVirtKey)
{
    return (nVirtKey >= '0' && nVirtKey <= '9') || (nVirtKey >= 'A' && nVirtKey <= 'Z') ||
           (nVirtKey >= 32 && nVirtKey <= 40) || nVirtKey == VK_INSERT || nVirtKey == VK_DELETE ||
           (nVirtKey >= 186 && nVirtKey <= 192) || (nVirtKey >= 219 && nVirtKey <= 222);
}

bool CExtEditHotKeyBase::IsIgnoredKey(WORD nVirtKey)
{
    return nVirtKey == VK_PAUSE || nVirtKey == VK_PRINT || nVirtKey == VK_NUMLOCK;
}

// Sets the record without asking OnAccelChanging or calling OnAccelChanged; before the window
// exists the record is kept but not shown.
void CExtEditHotKeyBase::SetAccel(const ACCEL& accel)
{
    m_accel = accel;
    RefreshText();
}

void CExtEditHotKeyBase::ClearAccel()
{
    m_accel = ACCEL();
    RefreshText();
}

void CExtEditHotKeyBase::RefreshText()
{
    if (m_hWnd == nullptr)
        return;
    CString sText;
    GetAccelText(sText);
    SetRedraw(FALSE);
    SendMessage(EM_SETSEL, 0, -1);
    SendMessage(EM_SCROLLCARET);
    SendMessage(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(sText)));
    SendMessage(EM_SETSEL, static_cast<WPARAM>(-1), -1);
    SendMessage(EM_SCROLLCARET);
    SetRedraw(TRUE);
    // Turning redraw on again does not repaint what was held back.
    Invalidate(TRUE);
}

BOOL CExtEditHotKeyBase::PreTranslateMessage(MSG* pMsg)
{
    const UINT message = pMsg->message;
    if (message != WM_KEYDOWN && message != WM_KEYUP && message != WM_SYSKEYDOWN && message != WM_SYSKEYUP)
        return CExtEditBase::PreTranslateMessage(pMsg);
    const WORD nVirtKey = static_cast<WORD>(pMsg->wParam);
    if (IsIgnoredKey(nVirtKey))
        return TRUE;
    if (m_hWnd == nullptr || ::GetFocus() != m_hWnd)
        return CExtEditBase::PreTranslateMessage(pMsg);
    // The combination was taken on the way down; releasing keys leaves it.
    if (message == WM_KEYUP || message == WM_SYSKEYUP)
        return TRUE;
    const bool bAlt = KeyDown(VK_MENU), bCtrl = KeyDown(VK_CONTROL), bShift = KeyDown(VK_SHIFT);
    if (nVirtKey == VK_TAB && !IsTabCaptured())
    {
        if (!bAlt && !bCtrl)
        {
            CWnd* pParent = GetParent();
            if (pParent != nullptr)
                pParent->SendMessage(WM_NEXTDLGCTL, bShift ? 1 : 0, 0);
        }
        return TRUE;
    }
    const ACCEL accelOld = m_accel;
    m_accel = ACCEL();
    // A modifier pressed alone leaves the key 0, so HasKey is false and OnAccelKeyComplete waits
    // for a real key.
    if (nVirtKey != VK_SHIFT && nVirtKey != VK_CONTROL && nVirtKey != VK_MENU)
    {
        m_accel.fVirt = FVIRTKEY;
        m_accel.key = nVirtKey;
    }
    if (bCtrl)
        m_accel.fVirt |= FCONTROL;
    if (bAlt)
        m_accel.fVirt |= FALT;
    if (bShift)
        m_accel.fVirt |= FSHIFT;
    if ((m_accel.fVirt & (FCONTROL | FALT | FSHIFT)) == 0 && m_nDefaultModifiers != 0 && KeyNeedsModifier(m_accel.key))
        m_accel.fVirt |= m_nDefaultModifiers;
    if (IsClearingAccel(m_accel))
        m_accel = ACCEL();
    if (!SameAccel(accelOld, m_accel))
    {
        const ACCEL accelNew = m_accel;
        if (!OnAccelChanging(accelOld, accelNew))
            m_accel = accelOld;
        else
        {
            RefreshText();
            OnAccelChanged();
            if (HasKey())
                OnAccelKeyComplete();
        }
    }
    return TRUE;
}

LRESULT CExtEditHotKeyBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        if (::GetFocus() != m_hWnd)
            SetFocus();
        return 0;
    case EM_UNDO:
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
        return 0;
    default:
        // The range takes in WM_CHAR, so no typed character reaches the edit.
        if (message >= WM_KEYDOWN && message <= 0x109)
            return 0;
        break;
    }
    return CExtEditBase::WindowProc(message, wParam, lParam);
}
