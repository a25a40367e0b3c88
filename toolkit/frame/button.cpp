/*
 * Takes over a system button window and gives it its own painting, hover and press states, menu
 * and click. PreSubclassWindow records the original button type and turns the window owner-drawn;
 * from then on WindowProc routes mouse, key and mnemonic input to handlers that share
 * m_nStateFlags. State changes mostly pass through ChangeState, which takes pictures before and
 * after for the animation, and a completed press ends in OnClick, which opens the menu or sends
 * WM_COMMAND to the parent. That command can destroy the button, so code after a click tests the
 * window handle first.
 */
#include "toolkit/frame/button.h"

#include "toolkit/frame/button_menu_services.h"
#include "toolkit/frame/check_box.h"
#include "toolkit/frame/frame_popup_services.h"
#include "toolkit/frame/memory_dc.h"
#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/frame/frame_messages.h"

#include <cstring>
#include <vector>

// Set to the popup window while PaintButtonOntoMenu paints the button into it, and put back to
// null straight after.
const CWnd* CExtButton::g_pMenuPaintingCombinedArea = nullptr;
// The state of Alt at the moment a mnemonic was acted on, taken before the click runs.
bool CExtButton::g_bAltWasDown = false;

IMPLEMENT_DYNCREATE(CExtButton, CButton)

namespace {

bool IsKeyDown(int nVirtKey)
{
    // The high bit is the key being down; the low bit is the toggle state and must not count.
    // GetKeyState answers as of the last message taken from the queue, which suits code that is
    // handling a key message.
    return (::GetKeyState(nVirtKey) & 0x8000) != 0;
}

// The character after the first '&' that is not "&&", upper-cased; 0 none.
char MnemonicOf(const CString& sText)
{
    // "Save && E&xit" gives 'X': the pair is skipped as a whole, so its second '&' is not taken
    // for a prefix. The loop stops one short of the end, so a trailing '&' marks nothing.
    const int nLength = sText.GetLength();
    for (int i = 0; i + 1 < nLength; ++i)
    {
        if (sText[i] != '&')
            continue;
        if (sText[i + 1] == '&')
        {
            ++i;
            continue;
        }
        // CharUpperA converts a single character when the high part of its argument is zero. The
        // cast through BYTE keeps it zero; a character from 0x80 up would otherwise be
        // sign-extended and taken for a pointer.
        return static_cast<char>(reinterpret_cast<UINT_PTR>(
            ::CharUpperA(reinterpret_cast<LPSTR>(static_cast<UINT_PTR>(static_cast<BYTE>(sText[i + 1]))))));
    }
    return 0;
}

// Some visible or popup ancestor of hWnd (itself included) is the active
// window or one of the active window's visible or popup ancestors.
bool IsWindowInFamily(HWND hWnd, HWND hWndActive)
{
    // GetParent answers the owner for a popup window, so both climbs go on from a dialog to the
    // window that owns it.
    for (HWND hWndUp = hWnd; hWndUp != nullptr; hWndUp = ::GetParent(hWndUp))
    {
        const LONG_PTR nStyle = ::GetWindowLongPtr(hWndUp, GWL_STYLE);
        if ((nStyle & (WS_VISIBLE | WS_POPUP)) == 0)
            continue;
        for (HWND hWndFamily = hWndActive; hWndFamily != nullptr; hWndFamily = ::GetParent(hWndFamily))
        {
            const LONG_PTR nFamilyStyle = ::GetWindowLongPtr(hWndFamily, GWL_STYLE);
            // The active window itself is compared without the style test; its ancestors must be
            // visible or popup to count.
            if (hWndFamily != hWndActive && (nFamilyStyle & (WS_VISIBLE | WS_POPUP)) == 0)
                continue;
            if (hWndFamily == hWndUp)
                return true;
        }
    }
    return false;
}

} // namespace

CExtButton::CExtButton() : CExtAnimationSingleton(true, 0, 5, 40) {}

CExtButton::~CExtButton()
{
    // The tip is owned by the button's window and normally goes with it, hence the IsWindow test
    // before destroying it here.
    if (m_hWndTip != nullptr && ::IsWindow(m_hWndTip))
        ::DestroyWindow(m_hWndTip);
    if (m_hCursor != nullptr)
        ::DestroyCursor(m_hCursor);
    if (m_menu.GetSafeHmenu() != nullptr)
        m_menu.DestroyMenu();
}

bool CExtButton::IsAnyMenuTracking()
{
    return CExtServices::Get<CExtButtonMenuServices>().IsAnyMenuTracking();
}

// ---- queries ----------------------------------------------------------------

bool CExtButton::IsButtonEnabled() const
{
    return m_hWnd != nullptr && ::IsWindowEnabled(m_hWnd);
}

bool CExtButton::IsDefaultButton(bool bAsCreated) const
{
    // m_bDefaultButton is fixed when the window is attached, while m_nButtonType follows
    // BM_SETSTYLE, which a dialog sends as the default button moves with the focus. Painting asks
    // for the created state, so the bold font does not jump from button to button.
    return bAsCreated ? m_bDefaultButton : m_nButtonType == BS_DEFPUSHBUTTON;
}

bool CExtButton::IsPushButtonType() const
{
    // OnClick sends nothing for a type that is neither in this list nor a check or radio type,
    // such as a group box.
    return m_nButtonType == BS_PUSHBUTTON || m_nButtonType == BS_DEFPUSHBUTTON || m_nButtonType == BS_OWNERDRAW ||
           m_nButtonType == BS_USERBUTTON;
}

bool CExtButton::IsCheckOrRadioType() const
{
    switch (m_nButtonType)
    {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_AUTORADIOBUTTON:
        return true;
    default:
        return false;
    }
}

bool CExtButton::IsAutoType() const
{
    return m_nButtonType == BS_AUTOCHECKBOX || m_nButtonType == BS_AUTO3STATE || m_nButtonType == BS_AUTORADIOBUTTON;
}

bool CExtButton::IsTriStateType() const
{
    return m_nButtonType == BS_3STATE || m_nButtonType == BS_AUTO3STATE;
}

int CExtButton::GetDropDownWidth()
{
    return g_PaintManager->GetDropDownButtonWidth(this, 1);
}

void CExtButton::SetCommandFromMenu(bool bSet)
{
    // With this flag TrackButtonMenu fetches the chosen command itself and makes it the button's
    // own, instead of leaving the command to the menu's receiver.
    m_nStateFlags = static_cast<BYTE>(bSet ? (m_nStateFlags | STATE_COMMAND_FROM_MENU)
                                           : (m_nStateFlags & ~STATE_COMMAND_FROM_MENU));
    if (m_hWnd != nullptr)
        Invalidate();
}

void CExtButton::SetFlat(bool bFlat)
{
    // The flat look is kept in the window style and not in m_nStateFlags, so a call before the
    // window exists has no effect.
    if (m_hWnd == nullptr)
        return;
    ModifyStyle(bFlat ? 0 : BS_FLAT, bFlat ? BS_FLAT : 0, SWP_FRAMECHANGED);
    Invalidate();
}

bool CExtButton::GetFlat() const
{
    return m_hWnd != nullptr && (::GetWindowLongPtr(m_hWnd, GWL_STYLE) & BS_FLAT) != 0;
}

void CExtButton::SetDrawBorder(bool bSet)
{
    m_nStateFlags =
        static_cast<BYTE>(bSet ? (m_nStateFlags | STATE_DRAW_BORDER) : (m_nStateFlags & ~STATE_DRAW_BORDER));
    if (m_hWnd != nullptr)
        Invalidate();
}

void CExtButton::SetDrawFocusRect(bool bSet)
{
    m_nStateFlags = static_cast<BYTE>(bSet ? (m_nStateFlags | STATE_DRAW_FOCUS) : (m_nStateFlags & ~STATE_DRAW_FOCUS));
    if (m_hWnd != nullptr)
        Invalidate();
}

void CExtButton::SetSplit(bool bSplit)
{
    m_nStateFlags = static_cast<BYTE>(bSplit ? (m_nStateFlags | STATE_SPLIT) : (m_nStateFlags & ~STATE_SPLIT));
    if (m_hWnd != nullptr)
        Invalidate();
}

void CExtButton::GetDisplayText(CString& sText) const
{
    sText.Empty();
    if (m_hWnd == nullptr)
        return;
    // A button showing its icon counts as having no text. This also reaches the callers: such a
    // button matches no mnemonic in IsMnemonicMatch and gets the icon alignment for empty text.
    if (m_bIconStyle && !m_icon.IsEmpty())
        return;
    const int nLength = ::GetWindowTextLengthA(m_hWnd);
    if (nLength <= 0)
        return;
    // One more byte for the terminating zero. The reported length may be larger than the text that
    // is then copied, so the string is taken up to its zero and not by nLength.
    std::vector<char> buffer(static_cast<size_t>(nLength) + 1, '\0');
    ::GetWindowTextA(m_hWnd, buffer.data(), nLength + 1);
    sText = buffer.data();
}

HFONT CExtButton::GetButtonFont() const
{
    // The button's own font, then its parent's, then the stock fonts. The handle belongs to
    // someone else and must not be deleted; CreatePaintFont makes a copy for painting.
    HFONT hFont = m_hWnd != nullptr ? reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0)) : nullptr;
    if (hFont == nullptr && m_hWnd != nullptr && ::GetParent(m_hWnd) != nullptr)
        hFont = reinterpret_cast<HFONT>(::SendMessage(::GetParent(m_hWnd), WM_GETFONT, 0, 0));
    if (hFont == nullptr)
        hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    if (hFont == nullptr)
        hFont = static_cast<HFONT>(::GetStockObject(SYSTEM_FONT));
    return hFont;
}

int CExtButton::TextAlignmentFromStyle(LONG_PTR nStyle, int nDefaultHorizontal)
{
    // BS_CENTER is BS_LEFT and BS_RIGHT together, and BS_VCENTER is BS_TOP and BS_BOTTOM together,
    // so the style is masked with the pair and compared whole. BS_RIGHT with BS_TOP gives 2 | 4 =
    // 6; no alignment bits with a default of 1 give 1 | 8 = 9.
    int nAlign = nDefaultHorizontal;
    if ((nStyle & BS_CENTER) == BS_RIGHT)
        nAlign = 2;
    else if ((nStyle & BS_CENTER) == BS_LEFT)
        nAlign = 0;
    else if ((nStyle & BS_CENTER) == BS_CENTER)
        nAlign = 1;
    if ((nStyle & BS_VCENTER) == BS_BOTTOM)
        nAlign |= 16;
    else if ((nStyle & BS_VCENTER) == BS_TOP)
        nAlign |= 4;
    else
        nAlign |= 8;
    return nAlign;
}

int CExtButton::GetTextAlignment() const
{
    const LONG_PTR nStyle = m_hWnd != nullptr ? ::GetWindowLongPtr(m_hWnd, GWL_STYLE) : 0;
    return TextAlignmentFromStyle(nStyle, 1);
}

int CExtButton::GetIconAlignment() const
{
    // A negative m_nIconAlignment means automatic: the value then depends on whether there is text
    // to place beside the icon, and is worked out again at each paint.
    if (m_nIconAlignment >= 0)
        return m_nIconAlignment;
    CString sText;
    GetDisplayText(sText);
    return sText.IsEmpty() ? 9 : 8;
}

// ---- settings -----------------------------------------------------------------

void CExtButton::SetBkColor(COLORREF clr)
{
    m_clrBackground = clr;
    if (m_hWnd != nullptr)
        Invalidate();
}

void CExtButton::SetTextColorDisabled(COLORREF clr)
{
    m_clrTextDisabled = clr;
    if (m_hWnd != nullptr)
        Invalidate();
}

void CExtButton::SetTextColorNormal(COLORREF clr)
{
    m_clrTextNormal = clr;
    if (m_hWnd != nullptr)
        Invalidate();
}

void CExtButton::SetTextColorHover(COLORREF clr)
{
    m_clrTextHover = clr;
    if (m_hWnd != nullptr)
        Invalidate();
}

void CExtButton::SetTextColorPressed(COLORREF clr)
{
    m_clrTextPressed = clr;
    if (m_hWnd != nullptr)
        Invalidate();
}

void CExtButton::SetButtonIcon(HICON hIconHover, HICON hIconNormal, HICON hIconDisabled, HICON hIconPressed)
{
    // Takes ownership of the handles: each one that is not null is destroyed before the method
    // returns, so the caller must pass distinct icons and not use them afterwards.
    m_icon.Empty();
    // A hover icon given alone serves as the normal icon, and line of states below then gets no
    // separate hover picture.
    const HICON hNormal = hIconNormal != nullptr ? hIconNormal : hIconHover;
    if (hNormal != nullptr)
        m_icon.AssignFromHICON(hNormal, true);
    DWORD nOwnFlags = 0;
    // The flag is raised only after the handle has been converted, so a state whose conversion
    // fails is not marked as having a picture of its own. The flags are collected and set together
    // once the pictures are in place.
    auto assignState = [&](HICON hIcon, CExtBitmap& bmp, DWORD nFlag) {
        if (hIcon == nullptr)
            return;
        CExtCmdIcon state;
        if (state.AssignFromHICON(hIcon, true))
        {
            bmp = state.m_bmpNormal;
            nOwnFlags |= nFlag;
        }
    };
    if (hIconHover != nullptr && hIconNormal != nullptr)
        assignState(hIconHover, m_icon.m_bmpState2, CExtCmdIcon::ICON_OWN_STATE2);
    assignState(hIconDisabled, m_icon.m_bmpDisabled, CExtCmdIcon::ICON_OWN_DISABLED);
    assignState(hIconPressed, m_icon.m_bmpState3, CExtCmdIcon::ICON_OWN_STATE3);
    m_icon.m_dwFlags |= nOwnFlags;
    for (HICON hIcon : {hIconHover, hIconNormal, hIconDisabled, hIconPressed})
        if (hIcon != nullptr)
            ::DestroyIcon(hIcon);
    if (m_hWnd != nullptr)
        Invalidate();
}

bool CExtButton::SetButtonCursor(int nCursorId)
{
    // The earlier cursor goes first, whatever follows. With -1, or when loading fails, m_hCursor
    // stays null and WM_SETCURSOR falls through to the default handling.
    if (m_hCursor != nullptr)
        ::DestroyCursor(m_hCursor);
    m_hCursor = nullptr;
    if (nCursorId == -1)
        return false;
    HINSTANCE hInstance = AfxGetResourceHandle();
    m_hCursor =
        static_cast<HCURSOR>(::LoadImageA(hInstance, MAKEINTRESOURCEA(nCursorId), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE));
    if (m_hCursor == nullptr)
        m_hCursor = ::LoadCursorA(hInstance, MAKEINTRESOURCEA(nCursorId));
    return m_hCursor != nullptr;
}

// ---- tool tip -------------------------------------------------------------------

void CExtButton::SetTooltipText(LPCTSTR sText, bool bActivate)
{
    m_sTooltip = sText != nullptr ? sText : "";
    m_bTipActive = bActivate;
    SyncTooltip();
}

void CExtButton::ActivateTooltip(bool bActivate)
{
    m_bTipActive = bActivate;
    SyncTooltip();
}

bool CExtButton::UsesPopupTip() const
{
    // Decided anew at each call, because the service may be installed after the button was made;
    // SyncTooltip drops the tool-tip control if the answer has changed.
    return m_nTipStyle != 0 && CExtServices::Installed<CExtFramePopupServices>() != nullptr;
}

void CExtButton::ShowPopupTip(bool bShow)
{
    CExtFramePopupServices* pServices = CExtServices::Installed<CExtFramePopupServices>();
    if (pServices == nullptr)
        return;
    // The tip window is shared, so m_bPopupTipShown records that this button put it up. Without
    // it, a button the mouse never entered would hide the tip of another one.
    if (bShow && m_hWnd != nullptr && ::IsWindow(m_hWnd))
    {
        CRect rcWindow;
        ::GetWindowRect(m_hWnd, &rcWindow);
        pServices->ShowTip(m_hWnd, rcWindow, m_sTooltip, m_nTipStyle);
        m_bPopupTipShown = true;
    }
    else if (m_bPopupTipShown)
    {
        pServices->HideTip();
        m_bPopupTipShown = false;
    }
}

void CExtButton::SyncTooltip()
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    if (UsesPopupTip())
    {
        // The shared tip window shows the text while the mouse is on the
        // button; no tool-tip control of its own.
        if (m_hWndTip != nullptr && ::IsWindow(m_hWndTip))
            ::DestroyWindow(m_hWndTip);
        m_hWndTip = nullptr;
        // Showing is left to OnMouseMoveImpl when the mouse enters; here a tip already on screen
        // is merely taken down when its text or activation is gone.
        if (!m_bTipActive || m_sTooltip.IsEmpty())
            ShowPopupTip(false);
        return;
    }
    TOOLINFOA ti = {};
    ti.cbSize = sizeof ti;
    // The tool is the button window itself, named by uId, so it needs no rectangle that would have
    // to follow a resize.
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = ::GetParent(m_hWnd) != nullptr ? ::GetParent(m_hWnd) : m_hWnd;
    ti.uId = reinterpret_cast<UINT_PTR>(m_hWnd);
    ti.lpszText = const_cast<LPSTR>(static_cast<LPCSTR>(m_sTooltip));
    // The control is made with the first text that is not empty. Later calls update the text of
    // the same tool, and an empty text then leaves the control in place but inactive.
    if (m_hWndTip == nullptr)
    {
        if (m_sTooltip.IsEmpty())
            return;
        m_hWndTip = ::CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr,
                                      ::GetModuleHandle(nullptr), nullptr);
        if (m_hWndTip == nullptr)
            return;
        ::SendMessage(m_hWndTip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
    }
    else
        ::SendMessage(m_hWndTip, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&ti));
    // A text with line breaks wraps at the multi-line width.
    ::SendMessage(m_hWndTip, TTM_SETMAXTIPWIDTH, 0, m_sTooltip.Find('\r') >= 0 ? GetMultiLineTipWidth() : -1);
    ::SendMessage(m_hWndTip, TTM_ACTIVATE, m_bTipActive && !m_sTooltip.IsEmpty() ? TRUE : FALSE, 0);
}

// ---- attaching ------------------------------------------------------------------

void CExtButton::PreSubclassWindow()
{
    // MFC calls this before it installs its own window procedure, so the BM_SETSTYLE and
    // BM_GETCHECK sent below reach the system control and not the cases in WindowProc. WM_ENABLE
    // is posted so that it arrives after the attachment is complete.
    CButton::PreSubclassWindow();
    const LONG_PTR nStyle = ::GetWindowLongPtr(m_hWnd, GWL_STYLE);
    // Read before BM_SETSTYLE replaces these bits with BS_OWNERDRAW. From then on m_nButtonType is
    // the record of what the button is, and the window style no longer tells.
    m_nButtonType = static_cast<int>(nStyle & 0xF);
    m_bIconStyle = (nStyle & BS_ICON) != 0;
    m_nIconOnly = m_bIconStyle ? 1 : 0;
    m_bDefaultButton = m_nButtonType == BS_DEFPUSHBUTTON;
    // The system control paints nothing of its own from now on.
    ::SendMessage(m_hWnd, BM_SETSTYLE, BS_OWNERDRAW, TRUE);
    // Carries over a check set before the button was attached; afterwards BM_GETCHECK is answered
    // from m_nCheck.
    m_nCheck = static_cast<int>(::SendMessage(m_hWnd, BM_GETCHECK, 0, 0));
    ::PostMessage(m_hWnd, WM_ENABLE, IsButtonEnabled() ? TRUE : FALSE, 0);
    RegisterClient(this);
    EmptyAnimationState();
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    // The area for the animation; WM_SIZE sets it again whenever the client area changes.
    SetElementRect(rcClient);
    ::SetWindowLongPtr(m_hWnd, GWL_STYLE, ::GetWindowLongPtr(m_hWnd, GWL_STYLE) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    CheckMnemonicKeyHeld();
    SyncTooltip();
}

void CExtButton::CheckMnemonicKeyHeld()
{
    // The key of the mnemonic held down now (the one that opened the
    // dialog) must not click the new button when it is released.
    m_nMnemonicFlags = static_cast<BYTE>(m_nMnemonicFlags & ~MNEMONIC_KEY_HELD);
    if ((m_nMnemonicFlags & MNEMONIC_ON) == 0)
        return;
    CString sText;
    GetDisplayText(sText);
    const char chMnemonic = MnemonicOf(sText);
    if (chMnemonic == 0)
        return;
    const SHORT nScan = ::VkKeyScanA(chMnemonic);
    // The low byte of VkKeyScan is the virtual key, 0xFF meaning that the keyboard layout has none
    // for this character; the character code then stands in. The shift state in the high byte is
    // not looked at.
    const int nVirtKey = (nScan & 0xFF) != 0xFF ? (nScan & 0xFF) : static_cast<BYTE>(chMnemonic);
    if (IsKeyDown(nVirtKey))
        m_nMnemonicFlags |= MNEMONIC_KEY_HELD;
}

// ---- hit testing ----------------------------------------------------------------

void CExtButton::GetPartRects(CRect& rcMain, CRect& rcDropDown)
{
    ::GetClientRect(m_hWnd, &rcMain);
    // An empty rectangle contains no point, so HitTestPoint can test both parts without asking
    // whether the button is split.
    rcDropDown.SetRectEmpty();
    if (!IsSplit())
        return;
    rcDropDown = rcMain;
    // With a client width of 100 and a drop-down width of 16 the main part is 0 to 84 and the
    // drop-down part 84 to 100. PtInRect leaves out the right edge, so x = 84 belongs to the
    // drop-down part alone.
    rcDropDown.left = rcMain.right - GetDropDownWidth();
    rcMain.right = rcDropDown.left;
}

int CExtButton::HitTestPoint(const POINT& ptClient)
{
    // Answers 1 for the main part, 2 for the drop-down part and 0 for neither. m_nPartAtPress
    // holds the same codes.
    CRect rcMain, rcDropDown;
    GetPartRects(rcMain, rcDropDown);
    if (rcMain.PtInRect(ptClient))
        return 1;
    if (rcDropDown.PtInRect(ptClient))
        return 2;
    return 0;
}

int CExtButton::HitTestCursor()
{
    // Goes by where the cursor is now, not by the coordinates of a message. WindowFromPoint also
    // gives 0 when another window covers the button there, even while the button has the mouse
    // capture.
    POINT pt;
    if (m_hWnd == nullptr || !::GetCursorPos(&pt) || ::WindowFromPoint(pt) != m_hWnd)
        return 0;
    if (!IsSplit())
        return 1;
    ::ScreenToClient(m_hWnd, &pt);
    return HitTestPoint(pt);
}

// ---- state changes ----------------------------------------------------------------

void CExtButton::ChangeState(BYTE nSet, BYTE nClear, int nStartKind, int nEndKind)
{
    // A bit in both masks ends up cleared. When nothing changes there is neither an animation nor
    // a repaint, so handlers can call this repeatedly.
    const BYTE nNew = static_cast<BYTE>((m_nStateFlags | nSet) & ~nClear);
    if (nNew == m_nStateFlags)
        return;
    // While an animation is locked or already running the new state is taken without pictures, and
    // the final look comes with the repaint.
    const bool bAnimate = m_hWnd != nullptr && !IsAnimationLocked() && !IsAnimationRunning(GetAnimationKind());
    if (bAnimate)
        CaptureHostState(false, nStartKind);
    // Must stay between the two captures: Paint reads the state flags, so the first picture shows
    // the old state and the second the new one.
    m_nStateFlags = nNew;
    if (bAnimate && ::IsWindow(m_hWnd))
        CaptureHostState(true, nEndKind);
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CExtButton::PaintAnimatedElement(CDC& dc, const RECT&, bool, int)
{
    // Calls Paint and not PaintBuffered, which would first try to draw a frame of the very
    // animation this picture is for.
    Paint(dc, false, false);
}

void CExtButton::OnPaintManagerChanged(CExtPaintManager* pPM)
{
    m_icon.OnPaintManagerChanged();
    CExtAnimationSingleton::OnPaintManagerChanged(pPM);
}

const CExtAnimationParameters* CExtButton::GetAnimationParameters(int nAnimationKind)
{
    return g_PaintManager->GetAnimationParameters(nAnimationKind, this, this);
}

// ---- mouse --------------------------------------------------------------------------

void CExtButton::OnMouseMoveImpl(UINT nFlags)
{
    const HWND hWndActive = ::GetActiveWindow();
    // During a press only the part it began on counts as over, so dragging from the main part of a
    // split button to its drop-down part takes the pressed look away.
    bool bOver = (m_nStateFlags & STATE_TRACKING) == 0 ? HitTestCursor() != 0 : HitTestCursor() == m_nPartAtPress;
    bOver = bOver && !IsAnyMenuTracking() && IsButtonEnabled() && ::IsWindowVisible(m_hWnd) && hWndActive != nullptr &&
            ::IsWindowEnabled(hWndActive) && ::IsWindowVisible(hWndActive) && IsWindowInFamily(m_hWnd, hWndActive);
    if (bOver)
    {
        // Captured already on hover, not just for a press: without the capture the button would
        // get no mouse move once the cursor has left, and would stay highlighted.
        if (::GetCapture() != m_hWnd)
            CExtMouseCaptureSink::SetCapture(m_hWnd);
        if ((m_nStateFlags & STATE_HOVER) != 0)
            return;
        // Coming back with the mouse button still held, during a press that began here, restores
        // the pressed look along with the hover.
        const bool bPress = (nFlags & MK_LBUTTON) != 0 && (m_nStateFlags & STATE_TRACKING) != 0;
        ChangeState(static_cast<BYTE>(STATE_HOVER | (bPress ? STATE_PRESSED : 0)), 0, ANIM_HOVER_IN,
                    bPress ? ANIM_PRESS : ANIM_HOVER_IN);
        if (UsesPopupTip() && m_bTipActive && !m_sTooltip.IsEmpty() && !IsAnyMenuTracking() && ::IsWindow(m_hWnd))
            ShowPopupTip(true);
    }
    else
    {
        // A press keeps the capture while the mouse is outside, so that its return and the release
        // still arrive here. Otherwise the capture is let go, which at once sends
        // WM_CAPTURECHANGED and through it runs CancelModeImpl, hence the window test that
        // follows.
        if ((m_nStateFlags & STATE_TRACKING) == 0 && ::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        if (!::IsWindow(m_hWnd))
            return;
        ShowPopupTip(false);
        const bool bWasPressed = (m_nStateFlags & STATE_PRESSED) != 0;
        ChangeState(0, STATE_HOVER | STATE_PRESSED, ANIM_HOVER_OUT, bWasPressed ? ANIM_RELEASE : ANIM_HOVER_OUT);
    }
}

void CExtButton::BeginPress()
{
    // Remembers the part for the whole press. Zero means the cursor has already left by the time
    // the message is handled, and no press begins.
    m_nPartAtPress = HitTestCursor();
    if (m_nPartAtPress == 0)
        return;
    ChangeState(STATE_HOVER | STATE_PRESSED | STATE_TRACKING, 0, ANIM_PRESS, ANIM_PRESS);
    if (::GetCapture() != m_hWnd)
        CExtMouseCaptureSink::SetCapture(m_hWnd);
    Invalidate();
}

void CExtButton::OnLButtonUpImpl()
{
    // All that decides the click is read first, because ChangeState clears these flags and
    // ReleaseCapture leads into CancelModeImpl.
    const bool bWasPressed = (m_nStateFlags & STATE_PRESSED) != 0;
    const bool bWasTracking = (m_nStateFlags & STATE_TRACKING) != 0;
    const int nPart = m_nPartAtPress;
    // STATE_PRESSED is dropped as soon as a mouse move leaves the pressed part; the hit test
    // catches a move not yet reported.
    const bool bClick = bWasPressed && bWasTracking && HitTestCursor() == nPart;
    m_nPartAtPress = 0;
    ChangeState(0, STATE_HOVER | STATE_PRESSED | STATE_TRACKING,
                bWasPressed || bWasTracking ? ANIM_RELEASE : ANIM_HOVER_OUT,
                bWasPressed || bWasTracking ? ANIM_RELEASE : ANIM_HOVER_OUT);
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (!::IsWindow(m_hWnd))
        return;
    Invalidate();
    // Last, after the state and the capture are settled, since the click can open a menu, start a
    // dialog or destroy the button.
    if (bClick && IsButtonEnabled() && ::IsWindowVisible(m_hWnd))
        OnClick(false, IsSplit() && nPart == 2);
}

void CExtButton::CancelModeImpl()
{
    // Reached from WM_CANCELMODE, which WindowProc also sends on loss of capture, of focus and of
    // application activation. Forgetting the Space press means that its later release does not
    // click.
    m_bSpaceDownSeen = false;
    ShowPopupTip(false);
    ChangeState(0, STATE_HOVER | STATE_PRESSED | STATE_TRACKING | STATE_KEYBOARD, ANIM_HOVER_OUT, ANIM_RELEASE);
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (::IsWindow(m_hWnd))
        Invalidate();
}

// ---- click and menu -------------------------------------------------------------------

void CExtButton::OnClick(bool bKeyboard, bool bDropDownPart)
{
    const HWND hWndParent = ::GetParent(m_hWnd);
    if (hWndParent == nullptr)
        return;
    // Kept in a local because the parent's handler may destroy the button; after the command the
    // code works with this handle and no member.
    const HWND hWndOwn = m_hWnd;
    // The identifier is read at each click, so a command adopted from the menu by TrackButtonMenu
    // is the one sent next time.
    const WPARAM wCommand = MAKEWPARAM(::GetDlgCtrlID(m_hWnd), BN_CLICKED);
    if (IsCheckOrRadioType())
    {
        // An automatic three-state box goes 0, 1, 2 and back to 0. The new value is stored before
        // WM_COMMAND, so a parent that asks with BM_GETCHECK in its handler sees the state after
        // the click.
        if (IsAutoType())
            m_nCheck = (m_nCheck + 1) % (IsTriStateType() ? 3 : 2);
        else
            m_nCheck = m_nCheck == 0 ? 1 : 0;
        ::SendMessage(m_hWnd, BM_SETCHECK, static_cast<WPARAM>(m_nCheck), 0);
        ::SendMessage(hWndParent, WM_COMMAND, wCommand, reinterpret_cast<LPARAM>(hWndOwn));
    }
    else
    {
        if (!IsPushButtonType())
            return;
        // The main part of a split button skips the menu and sends its command directly. A menu
        // that was handled ends the click here.
        if (!IsSplit() || bDropDownPart)
        {
            if (TrackButtonMenu(bKeyboard))
                return;
        }
        // Reached when no menu was tracked. A button whose click is meant for a menu sends no
        // command in its place, and neither does a drop-down part without a menu.
        if ((HasMenu() && !IsSplit()) || (IsSplit() && bDropDownPart))
            return;
        ::SendMessage(hWndParent, WM_COMMAND, wCommand, reinterpret_cast<LPARAM>(hWndOwn));
    }
    if (::IsWindow(hWndOwn))
        ::InvalidateRect(hWndOwn, nullptr, FALSE);
}

bool CExtButton::TrackButtonMenu(bool bSelectFirst)
{
    // False tells OnClick that no menu was handled; true means the click is used up, whether or
    // not a command was chosen.
    if (!HasMenu() || CExtServices::Installed<CExtButtonMenuServices>() == nullptr || m_hWnd == nullptr)
        return false;
    // The receiver of the menu's commands and the alignment: the parent,
    // skipping control bars (the first one docked sets the alignment from
    // its dock bar), and a mini frame's parent frame.
    UINT nTrackFlags = m_nMenuTrackFlags;
    CWnd* pReceiver = GetParent();
    bool bAlignmentSet = false;
    while (pReceiver != nullptr && pReceiver->IsKindOf(RUNTIME_CLASS(CControlBar)))
    {
        if (!bAlignmentSet)
        {
            CWnd* pDockBar = pReceiver->GetParent();
            const int nDockId = pDockBar != nullptr ? pDockBar->GetDlgCtrlID() : 0;
            int nAlign = -1;
            switch (nDockId)
            {
            case AFX_IDW_DOCKBAR_LEFT:
                nAlign = 1;
                break;
            case AFX_IDW_DOCKBAR_RIGHT:
                nAlign = 3;
                break;
            case AFX_IDW_DOCKBAR_BOTTOM:
                nAlign = 6;
                break;
            case AFX_IDW_DOCKBAR_TOP:
            case AFX_IDW_DOCKBAR_FLOAT:
                nAlign = 4;
                break;
            default:
                break;
            }
            if (nAlign >= 0)
            {
                // The alignment takes the low four bits and replaces what m_nMenuTrackFlags had
                // there: 0x14 on a bar docked at the left becomes 0x11. The bits above are kept.
                nTrackFlags = (nTrackFlags & ~0xFu) | static_cast<UINT>(nAlign);
                bAlignmentSet = true;
            }
        }
        pReceiver = pReceiver->GetParent();
        // A floating bar sits in a mini frame, which is not the window that handles the commands;
        // the frame above it is taken and the climb ends.
        if (pReceiver != nullptr && pReceiver->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd)))
        {
            pReceiver = pReceiver->GetParentFrame();
            break;
        }
    }
    // Null when the climb runs out of parents; the service gets it as it is.
    const HWND hWndReceiver = pReceiver != nullptr ? pReceiver->m_hWnd : nullptr;
    CRect rcWindow;
    ::GetWindowRect(m_hWnd, &rcWindow);
    const POINT ptAnchor = rcWindow.CenterPoint();
    ::SetFocus(m_hWnd);
    nTrackFlags |= 0x20;
    if (bSelectFirst)
        nTrackFlags |= 0x40;
    if (!GetCommandFromMenu())
        return CExtServices::Get<CExtButtonMenuServices>().TrackButtonMenu(*this, hWndReceiver, m_menu.GetSafeHmenu(),
                                                                           m_bStandaloneMenu, m_nMenuLeftAreaWidth,
                                                                           nTrackFlags, ptAnchor, rcWindow, nullptr);
    // Command-selection mode: the chosen command becomes the button's.
    UINT nCmd = 0;
    // Needed after the menu closes: its tracking runs a message loop of its own, in which the
    // button may be destroyed.
    const HWND hWndOwn = m_hWnd;
    if (!CExtServices::Get<CExtButtonMenuServices>().TrackButtonMenu(
            *this, hWndReceiver, m_menu.GetSafeHmenu(), m_bStandaloneMenu, m_nMenuLeftAreaWidth,
            nTrackFlags | 0x80 | 0x200, ptAnchor, rcWindow, &nCmd))
        return false;
    // Still true when the menu was closed without a choice, so that OnClick does not send the old
    // command. A chosen one becomes the window's identifier, and a later click on the main part of
    // a split button repeats it.
    if (!::IsWindow(hWndOwn) || nCmd == 0)
        return true;
    ::SetWindowLongPtr(hWndOwn, GWLP_ID, static_cast<LONG_PTR>(nCmd));
    if (GetAdoptCommandLook())
    {
        // "Open", a tab and "Ctrl+O" become "Open". The text is cut at 255 characters, and a
        // command without a menu text leaves the button's text as it was.
        char sText[256] = {};
        if (::GetMenuStringA(m_menu.GetSafeHmenu(), nCmd, sText, static_cast<int>(sizeof sText), MF_BYCOMMAND) > 0)
        {
            // The menu text up to its accelerator column.
            if (char* pTab = std::strchr(sText, '\t'))
                *pTab = '\0';
            ::SetWindowTextA(hWndOwn, sText);
        }
    }
    if (const HWND hWndParent = ::GetParent(hWndOwn))
        ::SendMessage(hWndParent, WM_COMMAND, MAKEWPARAM(nCmd, BN_CLICKED), reinterpret_cast<LPARAM>(hWndOwn));
    if (::IsWindow(hWndOwn))
        ::InvalidateRect(hWndOwn, nullptr, FALSE);
    return true;
}

void CALLBACK CExtButton::PaintButtonOntoMenu(LPVOID pCookie, CDC& dc, const CWnd& refWndPopup,
                                              const RECT& rcExcludeArea, int)
{
    // The cookie must be the CExtButton itself. An empty excluded area means there is nothing of
    // the button to draw into the menu.
    CExtButton* pButton = static_cast<CExtButton*>(pCookie);
    if (pButton == nullptr || ::IsRectEmpty(&rcExcludeArea) || !::IsWindow(pButton->m_hWnd))
        return;
    // Paint draws in the button's client coordinates, so the origin is moved by the distance
    // between the two client areas. With the menu's at (100, 200) and the button's at (120, 180)
    // on the screen the shift is (20, -20). The old origin is restored afterwards, as the menu
    // goes on using the DC.
    POINT ptMenu = {0, 0}, ptButton = {0, 0};
    ::ClientToScreen(refWndPopup.m_hWnd, &ptMenu);
    ::ClientToScreen(pButton->m_hWnd, &ptButton);
    POINT ptOldOrg = {0, 0};
    ::OffsetViewportOrgEx(dc.GetSafeHdc(), ptButton.x - ptMenu.x, ptButton.y - ptMenu.y, &ptOldOrg);
    g_pMenuPaintingCombinedArea = &refWndPopup;
    pButton->Paint(dc, true, true);
    g_pMenuPaintingCombinedArea = nullptr;
    ::SetViewportOrgEx(dc.GetSafeHdc(), ptOldOrg.x, ptOldOrg.y, nullptr);
}

// ---- keyboard ---------------------------------------------------------------------------

bool CExtButton::HandleActivationKey(UINT message, WPARAM wParam)
{
    // True means the key is used up and goes no further; WindowProc and PreTranslateMessage both
    // rely on that.
    if (wParam != VK_RETURN && wParam != VK_SPACE)
        return false;
    // A disabled or hidden button swallows the key without a click and forgets a Space press begun
    // earlier.
    if (!IsButtonEnabled() || !::IsWindowVisible(m_hWnd))
    {
        m_bSpaceDownSeen = false;
        return true;
    }
    if (message == WM_KEYDOWN && wParam == VK_RETURN)
    {
        // Enter on a focused automatic radio button is left to the dialog, which can then press
        // its default button.
        if (::GetFocus() == m_hWnd && m_nButtonType == BS_AUTORADIOBUTTON)
            return false;
        OnClick(true, false);
        return true;
    }
    if (message == WM_KEYDOWN && wParam == VK_SPACE)
    {
        // Auto-repeat sends further key-down messages while Space is held; STATE_TRACKING is set
        // by then and they change nothing. Space during a mouse press is ignored the same way.
        if ((m_nStateFlags & STATE_TRACKING) == 0)
        {
            m_bSpaceDownSeen = true;
            // STATE_KEYBOARD makes WindowProc ignore mouse moves and presses until the key is
            // released or the press is cancelled, so the two kinds of press cannot mix.
            ChangeState(STATE_PRESSED | STATE_TRACKING | STATE_KEYBOARD, 0, ANIM_PRESS, ANIM_PRESS);
        }
        return true;
    }
    if (message == WM_KEYUP && wParam == VK_SPACE)
    {
        // Only a Space press that began on this button clicks it: a key
        // pressed elsewhere (another dialog) and released here does not.
        const bool bClick = m_bSpaceDownSeen;
        m_bSpaceDownSeen = false;
        if (bClick)
        {
            // The state is cleared before the click, so the button does not look pressed while a
            // dialog opened by the command is up.
            ChangeState(0, STATE_HOVER | STATE_PRESSED | STATE_TRACKING | STATE_KEYBOARD, ANIM_RELEASE, ANIM_RELEASE);
            OnClick(true, false);
        }
        return true;
    }
    // What is left is the release of Enter, whose click already came with the key going down.
    return true;
}

bool CExtButton::AncestorsVisibleAndEnabled() const
{
    for (HWND hWnd = ::GetParent(m_hWnd); hWnd != nullptr; hWnd = ::GetParent(hWnd))
    {
        if (!::IsWindowVisible(hWnd) || !::IsWindowEnabled(hWnd))
            return false;
        // The first window that is not a child is still tested and ends the climb, so the owner of
        // a dialog has no say, although GetParent would lead on to it.
        if ((::GetWindowLongPtr(hWnd, GWL_STYLE) & WS_CHILD) == 0)
            break;
    }
    return true;
}

bool CExtButton::IsMnemonicMatch(UINT nKey, bool bCheckState)
{
    if ((m_nMnemonicFlags & MNEMONIC_ON) == 0 || m_hWnd == nullptr)
        return false;
    if (bCheckState && (!::IsWindowVisible(m_hWnd) || !IsButtonEnabled()))
        return false;
    // Alt is not tested, so the mnemonic works with and without it; Shift and Ctrl rule it out.
    if (IsKeyDown(VK_SHIFT) || IsKeyDown(VK_CONTROL))
        return false;
    CString sText;
    GetDisplayText(sText);
    const char chMnemonic = MnemonicOf(sText);
    // nKey is a virtual key code. For letters and digits it equals the upper-case character, for
    // example 0x41 for 'A', which is why MnemonicOf converts to upper case.
    if (chMnemonic == 0 || static_cast<UINT>(static_cast<BYTE>(chMnemonic)) != nKey)
        return false;
    return !bCheckState || AncestorsVisibleAndEnabled();
}

void CExtButton::FocusCheckOrRadio()
{
    // A check box's own button type reads owner-draw once it is subclassed:
    // its class tells.
    const bool bCheckOrRadio = IsCheckOrRadioType() || dynamic_cast<CExtCheckBox*>(this) != nullptr;
    if (bCheckOrRadio && ::GetFocus() != m_hWnd && ::IsWindowVisible(m_hWnd) && IsButtonEnabled())
        ::SetFocus(m_hWnd);
}

bool CExtButton::OnMnemonicActivate(bool bCheckState)
{
    // The release of the key that was down when the button appeared is used up once, without a
    // click; the next press of the same key works normally.
    if ((m_nMnemonicFlags & MNEMONIC_KEY_HELD) != 0)
    {
        m_nMnemonicFlags = static_cast<BYTE>(m_nMnemonicFlags & ~MNEMONIC_KEY_HELD);
        return true;
    }
    if (bCheckState && !AncestorsVisibleAndEnabled())
        return false;
    g_bAltWasDown = IsKeyDown(VK_MENU);
    const HWND hWndOwn = m_hWnd;
    // Taken before the click and used again after it, so the closing picture is captured only if
    // the opening one was.
    const bool bBusy = IsAnimationLocked() || IsAnimationRunning(GetAnimationKind());
    if (!bBusy)
    {
        // A mnemonic has no time during which the button is held, so the pressed look is set
        // directly and painted at once with UpdateWindow. The flag is off again before the click
        // runs, and the later repaint shows the button released.
        m_nStateFlags |= STATE_PRESSED;
        CaptureHostState(false, ANIM_PRESS);
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        ::UpdateWindow(m_hWnd);
        m_nStateFlags = static_cast<BYTE>(m_nStateFlags & ~STATE_PRESSED);
    }
    FocusCheckOrRadio();
    OnClick(true, (m_nMnemonicFlags & MNEMONIC_SPLIT_OPENS_MENU) != 0 && IsSplit());
    // The window test stands first because the click may have destroyed the button, and the
    // capture uses its members.
    if (::IsWindow(hWndOwn) && !bBusy)
    {
        CaptureHostState(true, ANIM_HOVER_IN);
        ::InvalidateRect(hWndOwn, nullptr, FALSE);
    }
    return true;
}

BOOL CExtButton::PreTranslateMessage(MSG* pMsg)
{
    if (m_hWnd == nullptr)
        return FALSE;
    // Held back while a menu is tracked, so that no tip comes up over the open menu.
    if (m_hWndTip != nullptr && !IsAnyMenuTracking() && pMsg->hwnd == m_hWnd)
        ::SendMessage(m_hWndTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(pMsg));
    // Taken here, before the dialog's keyboard handling, which would otherwise use Enter for its
    // default button. A false answer lets the message go on to the parents.
    if (pMsg->hwnd == m_hWnd && (pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP) &&
        (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_SPACE))
        return HandleActivationKey(pMsg->message, pMsg->wParam) ? TRUE : FALSE;
    // Mnemonics act on the release of the key, which is why MNEMONIC_KEY_HELD exists. The target
    // window is not compared, so a release meant for another control counts too when it is handed
    // to this method.
    if ((m_nMnemonicFlags & MNEMONIC_ON) != 0 && (pMsg->message == WM_KEYUP || pMsg->message == WM_SYSKEYUP) &&
        IsMnemonicMatch(static_cast<UINT>(pMsg->wParam), true) && OnMnemonicActivate(true))
        return TRUE;
    return CButton::PreTranslateMessage(pMsg);
}

// ---- window procedure ---------------------------------------------------------------------

namespace {

// The popup menu's registered messages about a menu the button opened: sent
// on to the button's parent, so that a dialog can adjust the menu.
bool IsForwardedMenuMessage(UINT message)
{
    // Registered once, on the first call; the same name gives the same number throughout the
    // Windows session.
    static const UINT kMessages[] = {
        ::RegisterWindowMessageA(ext_msg_name::kPopupMenuWndPrepareMenu),
        ::RegisterWindowMessageA(ext_msg_name::kPopupMenuWndPrepareOneMenuLevel),
        ::RegisterWindowMessageA(ext_msg_name::kPopupMenuWndPopupNext),
        ::RegisterWindowMessageA(ext_msg_name::kPopupMenuWndPopupPrev),
        ::RegisterWindowMessageA(ext_msg_name::kPopupMenuWndNotifyMenuExpanded),
        ::RegisterWindowMessageA(ext_msg_name::kPopupMenuWndNotifyMenuClosed),
        ::RegisterWindowMessageA(ext_msg_name::kPopupMenuWndPopupDrawItem),
        ::RegisterWindowMessageA(ext_msg_name::kPopupMenuWndPopupDrawLeftArea),
    };
    // Registered messages lie from 0xC000 up, so ordinary window messages leave without the
    // search.
    if (message < 0xC000)
        return false;
    for (UINT nMessage : kMessages)
        if (nMessage == message)
            return true;
    return false;
}

} // namespace

LRESULT CExtButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    static const UINT s_nMsgContinueTrackMenu =
        ::RegisterWindowMessageA(ext_msg_name::kToolControlBarContinueTrackMenu);
    if (message >= 0xC000)
    {
        if (message == s_nMsgContinueTrackMenu)
        {
            // A nonzero lParam opens the menu as if by keyboard. The answer is 1 whether or not a
            // menu could be tracked.
            TrackButtonMenu(lParam != 0);
            return 1;
        }
        if (IsForwardedMenuMessage(message))
        {
            const HWND hWndParent = ::GetParent(m_hWnd);
            // The parent's answer is returned as the button's own, so the menu that sent the
            // message sees it.
            return hWndParent != nullptr ? ::SendMessage(hWndParent, message, wParam, lParam) : 0;
        }
    }
    switch (message)
    {
    // Not passed on, so the system control does not react to changes of the keyboard cues.
    case WM_UPDATEUISTATE:
        return 0;
    case WM_CREATE:
    {
        // A button created here had no text yet when it was attached.
        const LRESULT lResult = CButton::WindowProc(message, wParam, lParam);
        if (lResult != -1)
            CheckMnemonicKeyHeld();
        return lResult;
    }
    // Paint fills the background itself, off screen; erasing first would make the button flicker.
    case WM_ERASEBKGND:
        return TRUE;
    case BM_GETCHECK:
        return m_nCheck;
    case BM_SETCHECK:
        // Stored as it comes, without a range check. Derived code and outside callers go through
        // this message, and the repaint follows from here.
        m_nCheck = static_cast<int>(wParam);
        Invalidate();
        return 0;
    case BM_SETSTYLE:
        // Changes the recorded type alone. The window style stays owner-drawn, so painting keeps
        // arriving at DrawItem, and m_bDefaultButton keeps the state from creation.
        m_nButtonType = static_cast<int>(wParam & 0xF);
        Invalidate();
        return 0;
    case BM_CLICK:
        // A programmatic click: the button's own click whatever the mouse
        // does (the system control would replay mouse messages, which this
        // button judges by the cursor position).
        if (IsButtonEnabled())
        {
            // A check box or radio button clicked by its mnemonic takes the
            // focus first, as the system control does with its mouse click.
            FocusCheckOrRadio();
            OnClick(false, false);
        }
        return 0;
    case WM_GETDLGCODE:
        // A button first, as the system control answers: the dialog's
        // mnemonics look for buttons by that bit.
        if (m_nButtonType == BS_DEFPUSHBUTTON)
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        return IsCheckOrRadioType() ? DLGC_BUTTON : (DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
    case WM_KEYDOWN:
    case WM_KEYUP:
        // Keys the message loop did not pre-translate: the same rules, and
        // never the system control's own Space click.
        if (HandleActivationKey(message, wParam))
            return 0;
        break;
    case WM_CHAR:
        // These keys have already been acted on as WM_KEYDOWN and WM_KEYUP; their characters have
        // nothing left to do.
        if (wParam == ' ' || wParam == '\r')
            return 0;
        break;
    case WM_TIMER:
    {
        LRESULT lResult = 0;
        // The animation sees timers first; one that it does not handle goes on to the base class.
        if (OnHostMessage(lResult, m_hWnd, message, wParam, lParam))
            return 0;
        break;
    }
    case WM_PRINT:
    case WM_PRINTCLIENT:
    {
        CDC* pDC = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
        PaintBuffered(*pDC);
        return 1;
    }
    case WM_PAINT:
    {
        const LONG_PTR nType = ::GetWindowLongPtr(m_hWnd, GWL_STYLE) & 0xF;
        // The usual case after PreSubclassWindow: the system control answers with a draw-item
        // request, which MFC turns into a call of DrawItem. The code below serves a window whose
        // style bits were changed to another type.
        if (nType == BS_OWNERDRAW || nType == BS_USERBUTTON)
            break;
        PAINTSTRUCT ps;
        HDC hDC = ::BeginPaint(m_hWnd, &ps);
        PaintBuffered(*CDC::FromHandle(hDC));
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_MOUSEMOVE:
    {
        // With Space held the mouse must not end the press by moving off the button.
        if ((m_nStateFlags & STATE_KEYBOARD) != 0)
            return 0;
        const LRESULT lResult = CButton::WindowProc(message, wParam, lParam);
        if (::IsWindow(m_hWnd))
            OnMouseMoveImpl(static_cast<UINT>(wParam));
        return lResult;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    {
        if ((m_nStateFlags & STATE_KEYBOARD) != 0)
            return 0;
        const HWND hWndOwn = m_hWnd;
        const LRESULT lResult = CButton::WindowProc(message, wParam, lParam);
        if (message == WM_LBUTTONDOWN && ::IsWindow(hWndOwn) && IsButtonEnabled())
        {
            // An inactive MDI child frame is activated first.
            CFrameWnd* pFrame = GetParentFrame();
            if (pFrame != nullptr && pFrame->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)))
            {
                CMDIFrameWnd* pMdiFrame = static_cast<CMDIChildWnd*>(pFrame)->GetMDIFrame();
                if (pMdiFrame != nullptr && pMdiFrame->MDIGetActive() != pFrame)
                    static_cast<CMDIChildWnd*>(pFrame)->MDIActivate();
            }
        }
        // The second press of a double click begins a press as well; otherwise one of two quick
        // clicks would be lost.
        if (::IsWindow(hWndOwn))
            BeginPress();
        return lResult;
    }
    case WM_LBUTTONUP:
        if ((m_nStateFlags & STATE_KEYBOARD) != 0)
            return 0;
        // Not passed to the system control, which would send a BN_CLICKED of its own beside the
        // one from OnClick.
        OnLButtonUpImpl();
        return 0;
    case WM_CANCELMODE:
    {
        const LRESULT lResult = CButton::WindowProc(message, wParam, lParam);
        CancelModeImpl();
        return lResult;
    }
    case WM_CAPTURECHANGED:
    {
        const LRESULT lResult = CButton::WindowProc(message, wParam, lParam);
        // A change that leaves the capture with this button is no reason to cancel.
        if (::IsWindow(m_hWnd) && ::GetCapture() != m_hWnd)
            ::SendMessage(m_hWnd, WM_CANCELMODE, 0, 0);
        return lResult;
    }
    case WM_KILLFOCUS:
    {
        const LRESULT lResult = CButton::WindowProc(message, wParam, lParam);
        if (::IsWindow(m_hWnd))
            ::SendMessage(m_hWnd, WM_CANCELMODE, 0, 0);
        return lResult;
    }
    case WM_ACTIVATEAPP:
    {
        const LRESULT lResult = CButton::WindowProc(message, wParam, lParam);
        if (!wParam && ::IsWindow(m_hWnd))
            ::SendMessage(m_hWnd, WM_CANCELMODE, 0, 0);
        return lResult;
    }
    case WM_SETCURSOR:
        if (m_hCursor != nullptr)
        {
            ::SetCursor(m_hCursor);
            return TRUE;
        }
        break;
    case WM_ENABLE:
    {
        const LRESULT lResult = CButton::WindowProc(message, wParam, lParam);
        // The pictures of a running animation show the state before the change.
        StopClientAnimation(this);
        // A button not on screen (its dialog not shown yet) is painted whole
        // when it shows; a picture now would never be seen.
        if (::IsWindow(m_hWnd) && ::IsWindowVisible(m_hWnd))
        {
            CClientDC dc(this);
            PaintBuffered(dc);
        }
        return lResult;
    }
    case WM_SIZE:
    {
        // Pictures of the old size cannot be used any more, so the animation is stopped and they
        // are dropped before the new area is set.
        StopClientAnimation(this);
        EmptyAnimationState();
        CRect rcClient(0, 0, LOWORD(lParam), HIWORD(lParam));
        SetElementRect(rcClient);
        const LRESULT lResult = CButton::WindowProc(message, wParam, lParam);
        Invalidate();
        return lResult;
    }
    case WM_SETTEXT:
    {
        const LRESULT lResult = CButton::WindowProc(message, wParam, lParam);
        // The flag was about the mnemonic of the old text; kept, it would swallow the first use of
        // the new one.
        m_nMnemonicFlags = static_cast<BYTE>(m_nMnemonicFlags & ~MNEMONIC_KEY_HELD);
        Invalidate();
        return lResult;
    }
    case WM_WINDOWPOSCHANGED:
    case BM_SETIMAGE:
    case BM_SETSTATE:
    {
        const LRESULT lResult = CButton::WindowProc(message, wParam, lParam);
        if (::IsWindow(m_hWnd))
            Invalidate();
        return lResult;
    }
    case WM_DESTROY:
        // Done while the window still exists, since the animation, the shared tip and the tool-tip
        // control all refer to it.
        StopClientAnimation(this);
        ShowPopupTip(false);
        if (m_hWndTip != nullptr && ::IsWindow(m_hWndTip))
            ::DestroyWindow(m_hWndTip);
        m_hWndTip = nullptr;
        break;
    default:
        break;
    }
    return CButton::WindowProc(message, wParam, lParam);
}

// ---- painting -------------------------------------------------------------------------------

void CExtButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // Only the DC is used; pressed, focus and check states come from the button's own fields, not
    // from the item state.
    PaintBuffered(*CDC::FromHandle(lpDrawItemStruct->hDC));
}

void CExtButton::PaintBuffered(CDC& dc, bool bTransparentBackground)
{
    // During an animation its current frame is the whole picture, and the normal painting is
    // skipped.
    if (PaintAnimationFrame(dc))
        return;
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    CExtMemoryDC dcMem(&dc, &rcClient, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_FILL_BACKGROUND);
    Paint(dcMem, bTransparentBackground, false);
}

void CExtButton::PaintButtonBackground(CDC& dc, const CRect& rcClient, bool bThemeBackground)
{
    // A colour set with SetBkColor comes before the theme, and a hovered or pressed button gets
    // the plain fill too.
    if (bThemeBackground && m_clrBackground == COLORREF(-1) && g_PaintManager->IsDockerBackgroundInherited(this))
    {
        // The DC is saved because the child areas are cut out of its clipping. Restoring it before
        // the fallback fill lets that fill cover the full rectangle.
        const int nSaved = ::SaveDC(dc.GetSafeHdc());
        ExcludeChildAreas(dc.GetSafeHdc(), m_hWnd);
        const bool bPainted = g_PaintManager->PaintDockerBackground(true, &dc, this);
        ::RestoreDC(dc.GetSafeHdc(), nSaved);
        if (bPainted)
            return;
        dc.FillSolidRect(rcClient, g_PaintManager->GetColor(1000, this));
        return;
    }
    dc.FillSolidRect(rcClient,
                     m_clrBackground != COLORREF(-1) ? m_clrBackground : g_PaintManager->GetColor(1000, this));
}

HFONT CExtButton::CreatePaintFont(bool bUnderline) const
{
    // The caller owns the new font and must delete it, as Paint does. A button created as default
    // is raised to at least bold: weight 400 becomes 700, while 800 stays.
    LOGFONTA lf = {};
    ::GetObjectA(GetButtonFont(), sizeof lf, &lf);
    if (IsDefaultButton(true) && lf.lfWeight < FW_BOLD)
        lf.lfWeight = FW_BOLD;
    if (bUnderline)
        lf.lfUnderline = TRUE;
    return ::CreateFontIndirectA(&lf);
}

void CExtButton::Paint(CDC& dc, bool bTransparentBackground, bool)
{
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    CString sText;
    GetDisplayText(sText);
    bool bFocus = ::GetFocus() == m_hWnd && GetDrawFocusRect();
    bool bPressed = (m_nStateFlags & STATE_PRESSED) != 0;
    const bool bEnabled = IsButtonEnabled();
    bool bFlat = GetFlat();
    const bool bHover = IsHovered();
    CExtCmdIcon* pIcon = &m_icon;
    // Declared at this level because pIcon may point to it until the paint call at the end.
    CExtCmdIcon iconGenerated;
    if (IsCheckOrRadioType())
    {
        // A push-like check box shows its check as a pressed button. Without that style it is
        // drawn flat and without a focus rectangle, and the check shows as a pressed icon, or as a
        // generated glyph when there is no icon.
        const LONG_PTR nStyle = ::GetWindowLongPtr(m_hWnd, GWL_STYLE);
        if ((nStyle & BS_PUSHLIKE) != 0)
            bPressed = bPressed || m_nCheck != 0;
        else
        {
            bFocus = false;
            bFlat = true;
            if (!m_icon.IsEmpty())
                bPressed = bPressed || m_nCheck != 0;
            else
            {
                // The radio test comes first, so a checked radio button gets the round bullet
                // whatever its value. Unchecked buttons get an empty glyph of the same size, which
                // keeps the text from shifting when the check changes.
                const bool bRadio = m_nButtonType == BS_RADIOBUTTON || m_nButtonType == BS_AUTORADIOBUTTON;
                CExtPaintManager* pPM = g_PaintManager.operator->();
                if (bRadio && m_nCheck != 0)
                    iconGenerated.CreateRoundBulletGlyph(pPM, COLORREF(-1), COLORREF(-1), 24, 16);
                else if (m_nCheck == 2)
                    iconGenerated.CreateSquareBulletGlyph(pPM, COLORREF(-1), COLORREF(-1), 24, 16);
                else if (m_nCheck == 1)
                    iconGenerated.CreateCheckMarkGlyph(pPM, COLORREF(-1), COLORREF(-1), 24, 16);
                else
                    iconGenerated.CreateEmptyGlyph(pPM, COLORREF(-1), 24, 16);
                pIcon = &iconGenerated;
            }
        }
    }
    CWnd* pParent = GetParent();
    if (pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CControlBar)))
    {
        bFocus = false;
        bFlat = true;
    }
    // Comes before the button itself, which is drawn over it. The theme background is asked for
    // only when the button is neither hovered nor pressed.
    PaintButtonBackground(dc, rcClient, !bHover && !bPressed);
    // The paint data carries this handle, so it is deleted after PaintPushButtonPart and not
    // earlier.
    const HFONT hFont = CreatePaintFont(false);
    CExtPaintManager::PushButtonPaintData data(
        this, true, rcClient, sText, pIcon, bFlat, bHover, bPressed, false, bEnabled, GetDrawBorder(), bFocus,
        IsDefaultButton(true), static_cast<DWORD>(GetTextAlignment()), hFont, HasMenu(), 0, bTransparentBackground);
    data.m_bChecked = m_nCheck != 0;
    data.m_rcContentPadding = GetContentInsets();
    data.m_nIconAlign = static_cast<DWORD>(GetIconAlignment());
    data.m_rcIconPadding = GetIconMargins();
    data.m_rcTextMargins = GetTextMargins();
    data.m_nFocusMode = m_nIconOnly;
    data.m_bSplitDropDown = IsSplit();
    // With the press on the drop-down part, the pushed look moves there and the main part stays
    // up.
    if (IsSplit() && bPressed && m_nPartAtPress == 2)
    {
        data.m_bPushed = false;
        data.m_bDropDownPartPushed = true;
    }
    data.m_clrBackground = m_clrBackground;
    data.m_clrDisabledText = m_clrTextDisabled;
    data.m_clrNormalText = m_clrTextNormal;
    data.m_clrHoverText = m_clrTextHover;
    data.m_clrPushedText = m_clrTextPressed;
    data.m_bForceRightToLeft = (::GetWindowLongPtr(m_hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    data.m_bWordBreak = (::GetWindowLongPtr(m_hWnd, GWL_STYLE) & BS_MULTILINE) != 0;
    g_PaintManager->PaintPushButtonPart(dc, data);
    if (hFont != nullptr)
        ::DeleteObject(hFont);
}

bool CExtButton::IsMnemonicChar(char chUpper, bool bCheckVisible) const
{
    // Unlike IsMnemonicMatch this looks neither at the keyboard nor at the enabled state. chUpper
    // must already be upper case, since only the character from the text is converted.
    if (m_hWnd == nullptr || chUpper == '\0' || (bCheckVisible && !IsWindowVisible()))
        return false;
    CString sText;
    // Reads the window text itself and not GetDisplayText, so a button that shows only its icon
    // still answers to its mnemonic.
    GetWindowText(sText);
    const int n = sText.GetLength();
    for (int i = 0; i + 1 < n; ++i)
    {
        if (sText[i] != '&')
            continue;
        if (sText[i + 1] == '&')
        {
            ++i; // "&&" is a plain ampersand
            continue;
        }
        char sz[2] = {sText[i + 1], '\0'};
        ::CharUpperA(sz);
        // The first single '&' decides: "A&&B &Close" answers to 'C', and a later prefix is not
        // looked at.
        return sz[0] == chUpper;
    }
    return false;
}
