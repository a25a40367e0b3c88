// Editing a field button's text in place: CInPlaceEditWnd (the temporary
// edit over the field), StartEdit with its local message loop, CommitEdit
// and StopEdit, and the field's Cut/Copy/Paste context menu.
//
// The edit never destroys itself from inside its own window procedure: a
// key, a focus loss or a tracked menu only marks it closing (with or without
// storing), and the editing loop, which checks the mark after every message,
// ends the editing from outside.
#include "toolkit/toolbar/bar_text_field_button.h"

#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/base/resource_manager.h"
#include "toolkit/docking/bars/control_bar.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/bar_services.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/toolbar/customize/customize_site.h"
#include "toolkit/toolbar/tool_control_bar.h"

#include <algorithm>

// The edit that exists at the moment, or null. The constructor sets it, the destructor clears it,
// and RunEditLoop reads it afresh on every turn, so a destroyed edit is noticed before its pointer
// is used.
CExtBarTextFieldButton::CInPlaceEditWnd* CExtBarTextFieldButton::CInPlaceEditWnd::g_pCurrent = nullptr;

namespace {

// Presses in the client and the non-client area. Double clicks are left out: the press that begins
// one would already have ended the editing.
bool IsMouseButtonPress(UINT message)
{
    switch (message)
    {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
        return true;
    default:
        return false;
    }
}

// Two ranges, because the non-client mouse messages have a block of their own. Button presses fall
// inside them too, so RunEditLoop has to test IsMouseButtonPress first, or a press elsewhere would
// be dropped as mere mouse traffic.
bool IsMouseMessage(UINT message)
{
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
}

// The range also takes in key releases, characters and the system forms sent while Alt is held.
bool IsKeyMessage(UINT message)
{
    return message >= WM_KEYDOWN && message <= WM_SYSDEADCHAR;
}

bool IsKeyDown(int nVirtKey)
{
    // GetKeyState answers for the time of the message being handled, not for this instant. The
    // high bit means down; the low bit is the toggle state and is masked out.
    return (::GetKeyState(nVirtKey) & 0x8000) != 0;
}

// The text of a command of the field's context menu: the command item's,
// else the string resource's menu line, else the default; a command the
// profile lacks is registered with that text.
CString FieldMenuCommandText(LPCTSTR lpszProfile, UINT nCmdID, LPCTSTR lpszDefault)
{
    CExtCmdItem* pItem = lpszProfile != nullptr ? g_CmdManager->FindCommand(lpszProfile, nCmdID) : nullptr;
    if (pItem != nullptr && !pItem->m_sMenuText.IsEmpty())
        return pItem->m_sMenuText;
    CString sText;
    if (g_ResourceManager->LoadString(sText, nCmdID))
    {
        sText.Replace('\t', ' ');
        sText.Remove('\r');
        sText.Trim();
        // The last line counts: "Copy the text\nCopy" gives "Copy", and a string without a line
        // break is used whole. The Trim before this drops a trailing break, which would otherwise
        // leave an empty last line.
        const int nBreak = sText.ReverseFind('\n');
        if (nBreak >= 0)
            sText = sText.Mid(nBreak + 1);
        sText.Trim();
    }
    if (sText.IsEmpty())
        sText = lpszDefault;
    // A null profile registers nothing. If AllocCommand returns null, the text found above is
    // still returned.
    if (pItem == nullptr && lpszProfile != nullptr)
    {
        pItem = g_CmdManager->AllocCommand(lpszProfile, nCmdID);
        if (pItem != nullptr && pItem->m_sMenuText.IsEmpty())
            pItem->m_sMenuText = sText;
    }
    return sText;
}

// The answer matters to the cut in DoClipboardCommand: it takes the selection out of the field
// only after true, so a clipboard held by another program costs no text.
bool PutTextOnClipboard(HWND hWndOwner, const CString& sText)
{
    if (!::OpenClipboard(hWndOwner))
        return false;
    ::EmptyClipboard();
    // CF_TEXT data ends with a null character, so "abc" needs 4 bytes. SetClipboardData wants the
    // block to be movable.
    const SIZE_T nBytes = static_cast<SIZE_T>(sText.GetLength()) + 1;
    HGLOBAL hMem = ::GlobalAlloc(GMEM_MOVEABLE, nBytes);
    bool bDone = false;
    if (hMem != nullptr)
    {
        if (void* pData = ::GlobalLock(hMem))
        {
            memcpy(pData, static_cast<LPCTSTR>(sText), nBytes);
            ::GlobalUnlock(hMem);
            // On success the system owns the block and it must not be freed here; after a failure
            // it is still ours, and the branch below frees it.
            bDone = ::SetClipboardData(CF_TEXT, hMem) != nullptr;
        }
        if (!bDone)
            ::GlobalFree(hMem);
    }
    ::CloseClipboard();
    return bDone;
}

// The clipboard's text: the Unicode form converted to the thread's code
// page when there is one, else the ANSI form.
bool GetTextFromClipboard(HWND hWndOwner, CString& sText)
{
    // On every false return sText is left as the caller passed it.
    if (!::OpenClipboard(hWndOwner))
        return false;
    bool bDone = false;
    if (HANDLE hWide = ::GetClipboardData(CF_UNICODETEXT))
    {
        if (const auto* pWide = static_cast<const wchar_t*>(::GlobalLock(hWide)))
        {
            // The size of the block bounds the search for the terminator, so data stored without
            // one is not read past its end.
            const SIZE_T nMax = ::GlobalSize(hWide) / sizeof(wchar_t);
            const int nChars = static_cast<int>(wcsnlen(pWide, nMax));
            const int nBytes = ::WideCharToMultiByte(CP_THREAD_ACP, 0, pWide, nChars, nullptr, 0, nullptr, nullptr);
            if (nBytes >= 0)
            {
                CString sOut;
                if (nBytes > 0)
                {
                    LPTSTR pBuffer = sOut.GetBuffer(nBytes);
                    ::WideCharToMultiByte(CP_THREAD_ACP, 0, pWide, nChars, pBuffer, nBytes, nullptr, nullptr);
                    // nChars leaves the terminator out, so the conversion writes none. The length
                    // has to be given, since ReleaseBuffer could not find the end by itself.
                    sOut.ReleaseBuffer(nBytes);
                }
                sText = sOut;
                bDone = true;
            }
            ::GlobalUnlock(hWide);
        }
    }
    // Also reached when a Unicode form exists but could not be locked.
    if (!bDone)
    {
        if (HANDLE hAnsi = ::GetClipboardData(CF_TEXT))
        {
            if (const auto* pAnsi = static_cast<const char*>(::GlobalLock(hAnsi)))
            {
                const SIZE_T nMax = ::GlobalSize(hAnsi);
                sText = CString(pAnsi, static_cast<int>(strnlen(pAnsi, nMax)));
                bDone = true;
                ::GlobalUnlock(hAnsi);
            }
        }
    }
    ::CloseClipboard();
    return bDone;
}

bool ClipboardHasText()
{
    // The same two formats that GetTextFromClipboard reads. The test does not open the clipboard,
    // so it is cheap enough for enabling a menu item.
    return ::IsClipboardFormatAvailable(CF_TEXT) || ::IsClipboardFormatAvailable(CF_UNICODETEXT);
}

} // namespace

// ---------------------------------------------------------------------------
// CInPlaceEditWnd

CExtBarTextFieldButton::CInPlaceEditWnd::CInPlaceEditWnd(CExtToolControlBar* pBar, CExtBarTextFieldButton* pButton,
                                                         CString* pEditText, pCbVerifyText pCbVerify,
                                                         pCbEditMessage pCbMessage, void* pCookie)
    : m_pBar(pBar), m_pButtonClass(pButton != nullptr ? pButton->GetRuntimeClass() : nullptr), m_pButton(pButton),
      m_pEditText(pEditText), m_pCbVerify(pCbVerify), m_pCbMessage(pCbMessage), m_pCookie(pCookie)
{
    // From here on RunEditLoop can see this edit, even before its window has been created.
    g_pCurrent = this;
}

CExtBarTextFieldButton::CInPlaceEditWnd::~CInPlaceEditWnd()
{
    // The slot is cleared only if it still holds this edit, so the late end of an older edit
    // cannot wipe out a newer one.
    if (g_pCurrent == this)
        g_pCurrent = nullptr;
}

void CExtBarTextFieldButton::CInPlaceEditWnd::PostNcDestroy()
{
    // The window owns its heap object, and this is the last call made on it. After the window is
    // destroyed no pointer to the edit may be used.
    delete this;
}

bool CExtBarTextFieldButton::CInPlaceEditWnd::IsButtonAlive() const
{
    // The bar must still list the button before the button itself is asked for its class. The
    // class kept by the constructor is compared as well, in case another kind of button now lives
    // at the same address.
    return m_pBar != nullptr && ::IsWindow(m_pBar->GetSafeHwnd()) && m_pBar->IndexOfButton(m_pButton) >= 0 &&
           m_pButtonClass != nullptr && m_pButton->IsKindOf(m_pButtonClass);
}

void CExtBarTextFieldButton::CInPlaceEditWnd::MarkClosing(BYTE nAlso)
{
    // The first mark wins. After Enter has set OPT_COMMIT, the focus loss that follows cannot turn
    // the end into a cancel, and a commit that comes after a cancel is ignored.
    if ((m_nEditOptions & OPT_CLOSING) != 0)
        return;
    m_nEditOptions |= static_cast<BYTE>(OPT_CLOSING | nAlso);
    // Wakes the editing loop up.
    ::PostMessageA(m_hWnd, kMsgEndEditing, 0, 0);
}

// Lets the edit control handle the key first and judges the result afterwards. If the verifier
// refuses, the old text and selection come back: "12" with an "x" typed becomes "12x" for a moment
// and is set back to "12".
LRESULT CExtBarTextFieldButton::CInPlaceEditWnd::ProcessVerified(UINT message, WPARAM wParam, LPARAM lParam)
{
    CString sBefore;
    GetWindowText(sBefore);
    int nStart = 0, nEnd = 0;
    GetSel(nStart, nEnd);
    const HWND hWnd = m_hWnd;
    // Keeps a text that may be refused from showing on the screen.
    SetRedraw(FALSE);
    const LRESULT lResult = CExtEditBase::WindowProc(message, wParam, lParam);
    // The handle was copied to a local because the object is deleted along with its window; no
    // member may be read if the window is gone.
    if (!::IsWindow(hWnd))
        return lResult;
    CString sAfter;
    GetWindowText(sAfter);
    const bool bAccepted = m_pCbVerify == nullptr || m_pCbVerify(this, m_pCookie, sBefore, sAfter);
    if (!bAccepted)
    {
        // This arrives as WM_SETTEXT in the default branch of WindowProc, so it is not verified
        // again.
        SetWindowText(sBefore);
        SetSel(nStart, nEnd);
    }
    else if (m_pEditText != nullptr)
        *m_pEditText = sAfter;
    SetRedraw(TRUE);
    Invalidate();
    return lResult;
}

LRESULT CExtBarTextFieldButton::CInPlaceEditWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Once the button has left the bar, neither the callbacks nor m_pEditText may be used, as they
    // belong to the button. The window then acts as a plain edit control.
    if (!IsButtonAlive())
        return CExtEditBase::WindowProc(message, wParam, lParam);
    LRESULT lResult = 0;
    // The button's hook comes before all handling here and can replace the treatment of any
    // message by returning true.
    if (m_pCbMessage != nullptr && m_pCbMessage(lResult, message, wParam, lParam, this, m_pCookie))
        return lResult;
    // Only sets the mark; the message is still handled below.
    if (CExtPopupMenuWnd::IsAnyMenuTracking() || CExtControlBar::GetDraggedBar() != nullptr)
        MarkClosing();
    switch (message)
    {
    case WM_NCCALCSIZE:
    {
        CExtEditBase::WindowProc(message, wParam, lParam);
        // With wParam FALSE, lParam points to a plain RECT instead of the structure. rgrc[0] is
        // its first member, so this line serves both cases.
        RECT& rc = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0];
        rc.left += kFrameWidth;
        rc.top += kFrameWidth;
        rc.bottom -= kFrameWidth;
        // An edit too low for its frame gets a client area of zero height, never a negative one.
        if (rc.bottom < rc.top)
            rc.bottom = rc.top;
        return 0;
    }
    case WM_NCPAINT:
    {
        CRect rcWindow, rcClient;
        GetWindowRect(&rcWindow);
        GetClientRect(&rcClient);
        ClientToScreen(&rcClient);
        // A window DC has its origin at the window's corner: with the window at 100,50 and the
        // client area at 102,52, the client corner becomes 2,2. rcClient has to move first, since
        // the next line sets the corner of rcWindow to zero.
        rcClient.OffsetRect(-rcWindow.left, -rcWindow.top);
        rcWindow.OffsetRect(-rcWindow.left, -rcWindow.top);
        HDC hDC = ::GetWindowDC(m_hWnd);
        if (hDC != nullptr)
        {
            ::ExcludeClipRect(hDC, rcClient.left, rcClient.top, rcClient.right, rcClient.bottom);
            CDC* pDC = CDC::FromHandle(hDC);
            pDC->FillSolidRect(&rcWindow, g_PaintManager.CurrentPaintManager()->GetColor(COLOR_WINDOW, this));
            ::ReleaseDC(m_hWnd, hDC);
        }
        return 0;
    }
    case WM_GETDLGCODE:
        return kDialogCode;
    case WM_KILLFOCUS:
    case WM_CANCELMODE:
        lResult = CExtEditBase::WindowProc(message, wParam, lParam);
        MarkClosing();
        return lResult;
    // The message posted by MarkClosing finds the mark already set and changes nothing. If it
    // comes from elsewhere, it ends the editing without storing.
    case kMsgEndEditing:
        MarkClosing();
        return 0;
    // Swallowed so that the edit control does not act on the press; the menu opens on the release.
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        return 0;
    case WM_RBUTTONUP:
    {
        CPoint pt;
        ::GetCursorPos(&pt);
        // The menu runs its own message loop inside this call. Messages that reach the edit
        // meanwhile mark it closing, but RunEditLoop cannot act on the mark until the call
        // returns.
        m_pButton->TrackContextMenu(pt);
        return 0;
    }
    case WM_CONTEXTMENU:
    {
        // The words are read as signed, because a screen to the left of or above the main one has
        // negative coordinates: 0xFFF6 is -10, not 65526.
        CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        // -1 means the menu was asked for from the keyboard, so there is no mouse position and the
        // middle of the edit is used.
        if (lParam == -1)
        {
            CRect rc;
            GetWindowRect(&rc);
            pt = rc.CenterPoint();
        }
        m_pButton->TrackContextMenu(pt);
        return 0;
    }
    case WM_SYSKEYDOWN:
        // A system key cancels the editing and goes no further. F10 arrives here as well, without
        // Alt.
        if (!IsKeyDown(VK_CONTROL))
        {
            MarkClosing();
            return 0;
        }
        break;
    case WM_KEYDOWN:
    {
        const bool bCtrl = IsKeyDown(VK_CONTROL);
        if (wParam == VK_ESCAPE && !bCtrl)
        {
            MarkClosing();
            return 0;
        }
        // In a combo field these keys store the text and then open the drop-down. The text is
        // copied by hand because CommitEdit stores m_pEditText's string, not the window's text.
        // The verifier is not asked on this path.
        if (m_pButton->IsComboField() && (wParam == VK_UP || wParam == VK_DOWN || wParam == VK_F4))
        {
            if (m_pEditText != nullptr)
                GetWindowText(*m_pEditText);
            MarkClosing(OPT_COMMIT | OPT_DROP);
            return 0;
        }
        if (wParam == VK_RETURN)
        {
            // The verifier sees the committed text as the old one and the
            // edit's text as the new one.
            CString sNew;
            GetWindowText(sNew);
            const CString sOld = m_pButton->GetFieldText();
            // When the verifier refuses, nothing is marked and the edit stays open with its text.
            if (m_pCbVerify == nullptr || m_pCbVerify(this, m_pCookie, sOld, sNew))
            {
                if (m_pEditText != nullptr)
                    *m_pEditText = sNew;
                MarkClosing(OPT_COMMIT);
            }
            return 0;
        }
        // Keys such as Delete change the text without a WM_CHAR, so key presses are verified as
        // well as characters.
        return ProcessVerified(message, wParam, lParam);
    }
    case WM_CHAR:
        // Enter and Escape were handled as keys.
        if (wParam == VK_RETURN || wParam == VK_ESCAPE)
            return 0;
        return ProcessVerified(message, wParam, lParam);
    default:
        break;
    }
    return CExtEditBase::WindowProc(message, wParam, lParam);
}

BOOL CExtBarTextFieldButton::CInPlaceEditWnd::PreTranslateMessage(MSG* pMsg)
{
    if (!IsButtonAlive())
        return CExtEditBase::PreTranslateMessage(pMsg);
    // The press itself goes on to its window; the mark only makes the loop end afterwards.
    if (IsMouseButtonPress(pMsg->message) && pMsg->hwnd != m_hWnd)
    {
        MarkClosing();
        return FALSE;
    }
    if (pMsg->hwnd != m_hWnd || !IsKeyMessage(pMsg->message))
        return FALSE;
    if (pMsg->message == WM_KEYDOWN)
    {
        const bool bCtrl = IsKeyDown(VK_CONTROL), bShift = IsKeyDown(VK_SHIFT), bAlt = IsKeyDown(VK_MENU);
        UINT nCommand = 0;
        // Exactly one modifier must be down, so a longer combination such as Ctrl+Shift+V passes
        // on as an ordinary key.
        if (bCtrl && !bShift && !bAlt)
        {
            switch (pMsg->wParam)
            {
            case 'C':
            case VK_INSERT:
                nCommand = ID_FIELD_COPY;
                break;
            case 'V':
                nCommand = ID_FIELD_PASTE;
                break;
            case 'X':
                nCommand = ID_FIELD_CUT;
                break;
            case 'A':
                SetSel(0, -1);
                SendMessage(EM_SCROLLCARET);
                return TRUE;
            default:
                break;
            }
        }
        else if (bShift && !bCtrl && !bAlt)
        {
            if (pMsg->wParam == VK_INSERT)
                nCommand = ID_FIELD_PASTE;
            else if (pMsg->wParam == VK_DELETE)
                nCommand = ID_FIELD_CUT;
        }
        if (nCommand != 0)
        {
            // The key is used up here. Were it passed on too, the edit control would carry out its
            // own copy, cut or paste as well.
            m_pButton->DoClipboardCommand(nCommand);
            return TRUE;
        }
    }
    ::TranslateMessage(pMsg);
    ::DispatchMessageA(pMsg);
    // Dispatched here and reported as handled, so the windows above the edit do not get to take
    // typed keys as accelerators.
    return TRUE;
}

// ---------------------------------------------------------------------------
// Editing

CExtBarTextFieldButton::CInPlaceEditWnd* CExtBarTextFieldButton::CreateInplaceEdit()
{
    if (m_pBar == nullptr || m_pBar->GetSafeHwnd() == nullptr)
        return nullptr;
    CRect rcEdit;
    GetEditRect(rcEdit);
    // A field with no visible text area cannot be edited; StartEdit then gives up quietly.
    if (rcEdit.IsRectEmpty())
        return nullptr;
    // The edit writes straight into m_sEditText through this pointer, so that member always holds
    // the last accepted text for CommitEdit.
    auto* pEdit = new CInPlaceEditWnd(m_pBar, this, &m_sEditText, StaticVerifyText, StaticEditMessage, this);
    const DWORD dwStyle = WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | ES_AUTOHSCROLL;
    // A bar in its popup state whose field starts above the parent's client
    // area gets a popup edit (screen coordinates) owned by the parent.
    CWnd* pParent = m_pBar->GetParent();
    bool bPopup = false;
    CRect rcScreen(rcEdit);
    m_pBar->ClientToScreen(&rcScreen);
    if (m_pBar->IsFieldEditPopupState() && pParent != nullptr && pParent->GetSafeHwnd() != nullptr)
    {
        CRect rcParentClient;
        pParent->GetClientRect(&rcParentClient);
        pParent->ClientToScreen(&rcParentClient);
        bPopup = rcScreen.top < rcParentClient.top;
    }
    // The two forms use different coordinates: the popup takes the screen rectangle, the child the
    // rectangle within the bar.
    const BOOL bCreated = bPopup ? pEdit->CreateEx(0, "EDIT", "", dwStyle | WS_POPUP, rcScreen, pParent, 0)
                                 : pEdit->Create(dwStyle | WS_CHILD, rcEdit, m_pBar, GetCmdID(true));
    if (!bCreated)
    {
        delete pEdit;
        return nullptr;
    }
    pEdit->SetFont(&g_PaintManager.CurrentPaintManager()->m_FontNormal);
    if (g_ResourceManager->IsLayoutRTL())
        pEdit->ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    // The 2-pixel frame takes effect.
    pEdit->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    pEdit->SetWindowText(m_sEditText);
    pEdit->SetSel(0, -1);
    pEdit->SendMessage(EM_SCROLLCARET);
    pEdit->SetFocus();
    pEdit->Invalidate();
    return pEdit;
}

// Returns only when the editing has ended, because RunEditLoop runs inside it. By then the button
// may have left the bar, so a caller has to check before using it.
void CExtBarTextFieldButton::StartEdit()
{
    if (m_pBar == nullptr || m_pBar->GetSafeHwnd() == nullptr)
        return;
    StopEdit();
    m_sEditText = GetFieldText();
    // Read before the edit is created, since creating it moves the focus there. EndEditing gives
    // the focus back to this window.
    const HWND hWndFocus = ::GetFocus();
    CInPlaceEditWnd* pEdit = CreateInplaceEdit();
    if (pEdit == nullptr)
    {
        m_sEditText.Empty();
        return;
    }
    m_hWndFocusBeforeEdit = hWndFocus;
    AttachCtrl(pEdit->GetSafeHwnd(), true);
    g_pEditedField = this;
    theme_bars::SetTextFieldEditedInPlace(this);
    m_pBar->StopButtonAnimations();
    RedrawButton(false);
    RunEditLoop();
}

void CExtBarTextFieldButton::RunEditLoop()
{
    CExtToolControlBar* pBar = m_pBar;
    // Kept in locals, so the checks after the loop do not depend on members of a button that may
    // be gone.
    const HWND hWndBar = pBar->GetSafeHwnd();
    const HWND hWndEdit = m_hWndCtrl;
    BYTE nEnd = 0;
    bool bQuit = false;
    WPARAM nQuitCode = 0;
    for (;;)
    {
        // Messages handled on the last turn may have destroyed the edit, so the window, the slot
        // and the match between them are checked anew.
        CInPlaceEditWnd* pEdit = CInPlaceEditWnd::g_pCurrent;
        if (!::IsWindow(hWndEdit) || pEdit == nullptr || pEdit->GetSafeHwnd() != hWndEdit)
            break;
        if ((pEdit->GetEditOptions() & CInPlaceEditWnd::OPT_CLOSING) != 0)
        {
            nEnd = pEdit->GetEditOptions();
            break;
        }
        MSG msg;
        // Messages are looked at without being removed. One that ends the editing stays in the
        // queue and is handled normally afterwards, so a click on another button still reaches it.
        if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
        {
            ::WaitMessage();
            continue;
        }
        if (msg.message == WM_ACTIVATEAPP || msg.message == WM_CANCELMODE)
            break;
        if (msg.hwnd != hWndEdit)
        {
            if (IsMouseButtonPress(msg.message) || IsKeyMessage(msg.message))
                break;
            // Mouse moves and the like over other windows are thrown away, so nothing else reacts
            // while the field is edited.
            if (IsMouseMessage(msg.message))
            {
                ::PeekMessageA(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE);
                continue;
            }
        }
        if (!AfxPumpMessage())
        {
            bQuit = true;
            // The pump has taken WM_QUIT out of the queue. Its code is kept and posted again
            // below, so the outer loop ends too.
            nQuitCode = AfxGetThreadState()->m_msgCur.wParam;
            break;
        }
    }
    if (bQuit)
        ::PostQuitMessage(static_cast<int>(nQuitCode));
    // If the bar or the button is gone, there is nothing left to end. A quit never stores the
    // text.
    if (::IsWindow(hWndBar) && pBar->IndexOfButton(this) >= 0)
    {
        if ((nEnd & CInPlaceEditWnd::OPT_COMMIT) != 0 && !bQuit)
        {
            CommitEdit();
            // Storing the text may have removed the button, so it is looked up again. The list
            // opens only now, when the edit is out of the way.
            if ((nEnd & CInPlaceEditWnd::OPT_DROP) != 0 && ::IsWindow(hWndBar) && pBar->IndexOfButton(this) >= 0)
                OnTrackPopupWithPreselect(true, false);
        }
        else
            StopEdit();
    }
    // Compares the pointer alone, so it also works when the button no longer exists.
    if (g_pEditedField == this)
        g_pEditedField = nullptr;
}

void CExtBarTextFieldButton::EndEditing(bool bAlwaysRefocus)
{
    // Both handles are read before AttachCtrl lets go of the edit, which can change them.
    const HWND hWndEdit = m_hWndCtrl;
    const HWND hWndFocus = ::GetFocus();
    if (hWndEdit != nullptr)
        AttachCtrl(nullptr, false);
    m_sEditText.Empty();
    if (theme_bars::GetTextFieldEditedInPlace() == this)
        theme_bars::SetTextFieldEditedInPlace(nullptr);
    RedrawButton(false);
    if (m_pBar == nullptr || m_pBar->GetSafeHwnd() == nullptr)
        return;
    const HWND hWndBar = m_pBar->GetSafeHwnd();
    const bool bFocusInsideOther =
        hWndFocus != nullptr && hWndFocus != hWndEdit && hWndFocus != hWndBar && !::IsChild(hWndBar, hWndFocus);
    // After a cancel, a user who has moved to a window outside the bar keeps the focus there. A
    // commit passes true and always moves it back.
    if (!bAlwaysRefocus && bFocusInsideOther)
        return;
    HWND hWndTarget = m_hWndFocusBeforeEdit;
    // Falls back to the bar's parent when the earlier window is unknown, was the edit itself or
    // has been destroyed.
    if (hWndTarget == nullptr || hWndTarget == hWndEdit || !::IsWindow(hWndTarget))
        hWndTarget = ::GetParent(hWndBar);
    if (hWndTarget != nullptr)
        ::SetFocus(hWndTarget);
}

int CExtBarTextFieldButton::CommitEdit()
{
    CExtToolControlBar* pBar = m_pBar;
    const HWND hWndBar = pBar != nullptr ? pBar->GetSafeHwnd() : nullptr;
    // A copy, because EndEditing empties m_sEditText.
    const CString sText = m_sEditText;
    const bool bStored = SetFieldText(sText, true);
    if (!::IsWindow(hWndBar) || pBar->IndexOfButton(this) < 0)
        return 0;
    if (m_hWndCtrl != nullptr)
        EndEditing(true);
    // The edit is closed even when the field refused the text; the answer alone tells the two
    // apart. 0 also stands for a button that went away during the store.
    return bStored ? 1 : 0;
}

void CExtBarTextFieldButton::StopEdit()
{
    if (m_hWndCtrl == nullptr)
        return;
    EndEditing(false);
}

bool CExtBarTextFieldButton::StaticVerifyText(CInPlaceEditWnd* pEdit, void* pCookie, LPCTSTR lpszOld, LPCTSTR lpszNew)
{
    return static_cast<CExtBarTextFieldButton*>(pCookie)->VerifyText(pEdit, lpszOld, lpszNew);
}

bool CExtBarTextFieldButton::StaticEditMessage(LRESULT& lResult, UINT message, WPARAM wParam, LPARAM lParam,
                                               CInPlaceEditWnd* pEdit, void* pCookie)
{
    return static_cast<CExtBarTextFieldButton*>(pCookie)->OnInplaceEditMessage(lResult, message, wParam, lParam, pEdit);
}

// ---------------------------------------------------------------------------
// The context menu and the clipboard

bool CExtBarTextFieldButton::OnRClick(CPoint point, bool bDown)
{
    if (m_pBar == nullptr || m_pBar->GetSafeHwnd() == nullptr)
        return false;
    // The bar's hook hears of press and release and can take either; the menu opens on the
    // release.
    if (m_pBar->OnButtonRClick(this, point))
        return true;
    if (bDown || m_pBar->IsCustomizeMode() || IsDisabled())
        return false;
    CRect rcEdit;
    GetEditRect(rcEdit);
    if (!rcEdit.PtInRect(point))
        return false;
    m_pBar->ClientToScreen(&point);
    TrackContextMenu(point);
    return true;
}

void CExtBarTextFieldButton::TrackContextMenu(CPoint ptScreen)
{
    if (m_pBar == nullptr || m_pBar->GetSafeHwnd() == nullptr || m_pBar->IsCustomizeMode() || IsDisabled())
        return;
    CExtToolControlBar::CancelAllBarsTracking();
    CExtToolControlBar* pBar = m_pBar;
    const HWND hWndBar = pBar->GetSafeHwnd();
    CString sText;
    int nStart = 0, nEnd = 0;
    bool bReadOnly = false;
    if (CInPlaceEditWnd* pEdit = GetInplaceEdit())
    {
        pEdit->GetWindowText(sText);
        pEdit->GetSel(nStart, nEnd);
        bReadOnly = (pEdit->GetStyle() & ES_READONLY) != 0;
    }
    else
        sText = GetFieldText();
    // Without an edit both ends stay 0, so there is no selection and Cut is disabled.
    const bool bSelection = nEnd > nStart;
    const bool bEnableCut = bSelection && !bReadOnly;
    // Copy needs no selection, since DoClipboardCommand then copies the whole text.
    const bool bEnableCopy = bSelection || !sText.IsEmpty();
    const bool bEnablePaste = !bReadOnly && ClipboardHasText();

    CExtPopupMenuWnd* pPopup = CExtPopupMenuWnd::InstantiatePopupMenu(hWndBar, RUNTIME_CLASS(CExtPopupMenuWnd), this);
    if (pPopup == nullptr)
        return;
    pPopup->InitPopupMenu(hWndBar);
    LPCTSTR lpszProfile = g_CmdManager->FindProfileForWindow(hWndBar);
    // One line of the menu: the command, its text when neither the command item nor the resources
    // have one, and whether it can be chosen now.
    struct Entry
    {
        UINT nCmdID;
        LPCTSTR lpszDefault;
        bool bEnabled;
    };
    const Entry arrEntries[] = {
        {ID_FIELD_CUT, "Cu&t", bEnableCut},
        {ID_FIELD_COPY, "&Copy", bEnableCopy},
        {ID_FIELD_PASTE, "&Paste", bEnablePaste},
    };
    for (const Entry& entry : arrEntries)
    {
        const CString sItem = FieldMenuCommandText(lpszProfile, entry.nCmdID, entry.lpszDefault);
        // -1 appends, so the new item is the last one. After a failed insert that would be a
        // different item, so its state is left alone.
        if (pPopup->ItemInsertSpecial(entry.nCmdID, -1, sItem, nullptr, 0, CExtCmdIcon(), hWndBar))
            pPopup->ItemGetAt(pPopup->ItemGetCount() - 1).Enable(entry.bEnabled);
    }
    UINT nChosen = 0;
    // The menu runs its loop within the call and hands the choice back in nChosen instead of
    // sending a command.
    const UINT nFlags =
        TPMX_DO_MESSAGE_LOOP | TPMX_NO_HIDE_RARELY | TPMX_NO_WM_COMMAND | TPMX_NO_CMD_UI | TPMX_OWNERDRAW_FIXED;
    if (!pPopup->TrackPopupMenu(nFlags, ptScreen.x, ptScreen.y, nullptr, nullptr, nullptr, &nChosen))
        return;
    if (nChosen == 0 || !::IsWindow(hWndBar) || pBar->IndexOfButton(this) < 0)
        return;
    DoClipboardCommand(nChosen);
}

void CExtBarTextFieldButton::DoClipboardCommand(UINT nCmdID)
{
    if (m_pBar == nullptr || m_pBar->GetSafeHwnd() == nullptr)
        return;
    const HWND hWndOwner = m_pBar->GetSafeHwnd();
    CInPlaceEditWnd* pEdit = GetInplaceEdit();
    CString sText;
    int nStart = 0, nEnd = 0;
    bool bReadOnly = false;
    if (pEdit != nullptr)
    {
        pEdit->GetWindowText(sText);
        pEdit->GetSel(nStart, nEnd);
        bReadOnly = (pEdit->GetStyle() & ES_READONLY) != 0;
    }
    else
        sText = GetFieldText();
    // The selection is brought inside the text, with the end never before the start, so the cuts
    // below get valid positions.
    nStart = std::clamp(nStart, 0, sText.GetLength());
    nEnd = std::clamp(nEnd, nStart, sText.GetLength());
    const bool bSelection = nEnd > nStart;
    CString sNew;
    int nCaret = 0;
    switch (nCmdID)
    {
    case ID_FIELD_COPY:
        PutTextOnClipboard(hWndOwner, bSelection ? sText.Mid(nStart, nEnd - nStart) : sText);
        return;
    case ID_FIELD_CUT:
        if (!bSelection || bReadOnly)
            return;
        if (!PutTextOnClipboard(hWndOwner, sText.Mid(nStart, nEnd - nStart)))
            return;
        // From "abcdef" with 2 to 4 selected, "cd" goes to the clipboard, "abef" stays and the
        // caret is at 2.
        sNew = sText.Left(nStart) + sText.Mid(nEnd);
        nCaret = nStart;
        break;
    case ID_FIELD_PASTE:
    {
        CString sClip;
        if (bReadOnly || !GetTextFromClipboard(hWndOwner, sClip))
            return;
        // Pasting "XY" over 2 to 4 of "abcdef" gives "abXYef" with the caret at 4, behind the
        // inserted text.
        sNew = sText.Left(nStart) + sClip + sText.Mid(nEnd);
        nCaret = nStart + sClip.GetLength();
        break;
    }
    default:
        return;
    }
    const HWND hWndEdit = pEdit != nullptr ? pEdit->GetSafeHwnd() : nullptr;
    // Stored in the field at once, through the same call CommitEdit uses, so Escape later on does
    // not take a cut or paste back.
    if (!SetFieldText(sNew, true))
        return;
    if (hWndEdit != nullptr && ::IsWindow(hWndEdit) && GetInplaceEdit() == pEdit)
    {
        // The edit is touched only if it is still the one read above. Setting its text does not go
        // through ProcessVerified, so m_sEditText is brought up to date by hand.
        pEdit->SetWindowText(sNew);
        pEdit->SetSel(nCaret, nCaret);
        m_sEditText = sNew;
    }
}
