/*
 * Implements a themed edit control in two layers. The base class filters messages in WindowProc
 * before CEdit sees them, adding clipboard shortcuts, Alt-code entry, a command-driven context
 * menu, tooltips, cue text and theme colours. The derived class paints the frame, tracks hover
 * with a timer and joins its frame with that of an attached spin control. Changes of focus or
 * hover end in RedrawFrame, whose synchronous redraw brings WM_NCPAINT and so PaintNcArea and
 * PaintFrameData. Colours come from the paint manager unless set on the control, while menu and
 * tip windows come from an edit popup service.
 */
#include "toolkit/frame/edit.h"

#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/base/resource_manager.h"
#include "toolkit/frame/edit_popup_services.h"
#include "toolkit/frame/frame_internal.h"
#include "toolkit/frame/memory_dc.h"
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_drawing.h"

using ext_frame_detail::KeyDown;
using ext_frame_detail::kThemeColorBackground;
using ext_frame_detail::kThemeColorDisabledText;

namespace {

// Covers the non-client area as well as the client area and repaints before RedrawWindow returns,
// so a new colour, hover or focus state shows without waiting for the next paint message.
constexpr UINT kRedrawFrameFlags =
    RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW;
constexpr UINT kContextTrackFlags = 0x880;

// The window that collects an Alt code (one per process).
HWND g_hWndAltCollecting = nullptr;

bool IsMenuTracking()
{
    return CExtServices::Get<CExtEditPopupServices>().IsAnyMenuTracking();
}

// The digit a numeric-keypad key stands for while Alt is held, -1 for other
// keys.
int AltCodeDigit(UINT nVirtKey)
{
    // The keypad with Num Lock on sends its own codes, and the digit row counts too. With Num Lock
    // off the keypad sends navigation codes, which the switch maps by key position, so VK_END
    // gives 1 and VK_PRIOR gives 9.
    if (nVirtKey >= VK_NUMPAD0 && nVirtKey <= VK_NUMPAD9)
        return static_cast<int>(nVirtKey - VK_NUMPAD0);
    if (nVirtKey >= '0' && nVirtKey <= '9')
        return static_cast<int>(nVirtKey - '0');
    switch (nVirtKey)
    {
    case VK_INSERT:
        return 0;
    case VK_END:
        return 1;
    case VK_DOWN:
        return 2;
    case VK_NEXT:
        return 3;
    case VK_LEFT:
        return 4;
    case VK_CLEAR:
        return 5;
    case VK_RIGHT:
        return 6;
    case VK_HOME:
        return 7;
    case VK_UP:
        return 8;
    case VK_PRIOR:
        return 9;
    default:
        return -1;
    }
}

// The text here is a fallback, used by OnContextMenu when neither the command item nor its
// resource string supplies a menu text.
struct EditMenuEntry
{
    UINT nCmdID; // 0: separator
    LPCTSTR sText;
};

// The order is the order of the menu, and OnContextMenu sizes its command array from this table. A
// command added here also needs its cases in OnCmdMsg, which otherwise hands the ID to CEdit.
const EditMenuEntry kEditMenu[] = {
    {ID_EDIT_UNDO, "&Undo"},
    {0, nullptr},
    {ID_EDIT_CUT, "Cu&t"},
    {ID_EDIT_COPY, "&Copy"},
    {ID_EDIT_PASTE, "&Paste"},
    {ID_EDIT_CLEAR, "Cl&ear"},
    {0, nullptr},
    {ID_EDIT_SELECT_ALL, "Select &All"},
};

// The menu line of a command's resource string ("tip\nmenu" keeps "menu").
CString MenuTextFromResource(UINT nCmdID)
{
    CString s;
    if (!g_ResourceManager->LoadString(s, nCmdID))
        return CString();
    // Trimming comes before the search so that a trailing line feed does not count as a separator:
    // "Cut\n" gives "Cut", not an empty text. For "Cut text\nCu&t" the last line feed is at 8 and
    // Mid(9) gives "Cu&t".
    s.Replace('\t', ' ');
    s.Remove('\r');
    s.Trim();
    const int nLF = s.ReverseFind('\n');
    if (nLF >= 0)
    {
        s = s.Mid(nLF + 1);
        s.Trim();
    }
    return s;
}

} // namespace

// ---------------------------------------------------------------------------
// CExtEditBase

IMPLEMENT_DYNCREATE(CExtEditBase, CEdit)

CExtEditBase::CExtNotImplRichEditOleCallBack CExtEditBase::g_OleCallBack;

HRESULT STDMETHODCALLTYPE CExtEditBase::CExtNotImplRichEditOleCallBack::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv == nullptr)
        return E_INVALIDARG;
    if (::IsEqualIID(riid, IID_IUnknown) || ::IsEqualIID(riid, IID_IRichEditOleCallback))
    {
        *ppv = this;
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOTIMPL;
}

BEGIN_MESSAGE_MAP(CExtEditBase, CEdit)
    ON_WM_PAINT()
    ON_WM_CONTEXTMENU()
    ON_WM_MOUSEMOVE()
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CExtEditBase::CExtEditBase()
    : m_nOptions(OPT_CONTEXT_MENU | OPT_ALT_CODES), m_nAltCode(0), m_clrBack(COLORREF(-1)), m_clrBrush(COLORREF(-1)),
      m_clrText(COLORREF(-1)), m_bTipActive(false), m_nTipStyle(DEFAULT_TIP_STYLE)
{
    EnableToolTips(TRUE);
    JoinPaintManagerList(true);
}

CExtEditBase::~CExtEditBase()
{
    LeavePaintManagerList();
    if (g_hWndAltCollecting != nullptr && g_hWndAltCollecting == m_hWnd)
        g_hWndAltCollecting = nullptr;
    if (m_wndToolTip.GetSafeHwnd() != nullptr)
        m_wndToolTip.DestroyWindow();
}

bool CExtEditBase::IsEnabledForPaint() const
{
    // Design mode of an embedding control does not exist in this framework:
    // the window's own state decides.
    return m_hWnd != nullptr && IsWindowEnabled();
}

// A null result tells callers to use the plain tooltip control instead; tip style 0 forces that
// choice without asking the service.
CWnd* CExtEditBase::GetAdvancedTipWnd()
{
    if (m_nTipStyle == 0)
        return nullptr;
    return CExtServices::Get<CExtEditPopupServices>().GetTipWnd();
}

void CExtEditBase::ShowAdvancedTip(CWnd* pTipWnd, const RECT& rcScreen)
{
    if (pTipWnd == nullptr || !m_bTipActive || m_sTipText.IsEmpty())
        return;
    CExtServices::Get<CExtEditPopupServices>().ShowTip(pTipWnd, m_sTipText, m_nTipStyle, rcScreen, this);
}

// COLORREF(-1) stands for "not set"; CtlColor then takes the theme's colour for the control's
// current state.
COLORREF CExtEditBase::GetBkColor() const
{
    return m_clrBack;
}

COLORREF CExtEditBase::GetTextColor() const
{
    return m_clrText;
}

int CExtEditBase::GetTipMaxWidth(LPCTSTR) const
{
    return 250;
}

void CExtEditBase::SetBkColor(COLORREF clr)
{
    m_clrBack = clr;
    if (m_hWnd != nullptr)
        RedrawWindow(nullptr, nullptr, kRedrawFrameFlags);
}

void CExtEditBase::SetTextColor(COLORREF clr)
{
    m_clrText = clr;
    if (m_hWnd != nullptr)
        Invalidate(TRUE);
}

// Does nothing while the control has no window or once the tooltip exists, so SetTooltipText and
// PreTranslateMessage can both call it freely. The new tooltip starts inactive, and SetTooltipText
// or ActivateTooltip switches it on.
void CExtEditBase::EnsureTooltipCreated()
{
    if (m_wndToolTip.GetSafeHwnd() != nullptr || m_hWnd == nullptr)
        return;
    if (m_wndToolTip.Create(this, 0))
        m_wndToolTip.Activate(FALSE);
}

void CExtEditBase::SetTooltipText(LPCTSTR sText, bool bActivate)
{
    m_sTipText = sText != nullptr ? sText : "";
    // With an advanced tip window, recording the text and the flag is enough, because OnMouseMove
    // reads both when it shows the tip.
    if (GetAdvancedTipWnd() != nullptr)
    {
        m_bTipActive = bActivate;
        return;
    }
    m_bTipActive = bActivate;
    EnsureTooltipCreated();
    if (m_wndToolTip.GetSafeHwnd() == nullptr)
        return;
    // The whole client area is registered once as tool 1. Later calls find a tool count above zero
    // and only replace that tool's text.
    if (m_wndToolTip.GetToolCount() == 0)
    {
        CRect rc;
        GetClientRect(&rc);
        m_wndToolTip.AddTool(this, m_sTipText, &rc, 1);
    }
    CancelToolTips();
    m_wndToolTip.UpdateTipText(m_sTipText, this, 1);
    // A tooltip control breaks lines only when it has a maximum width, so text with a carriage
    // return gets one, and -1 keeps other text on a single line.
    m_wndToolTip.SetMaxTipWidth(m_sTipText.Find('\r') >= 0 ? GetTipMaxWidth(m_sTipText) : -1);
    m_wndToolTip.Activate(bActivate ? TRUE : FALSE);
}

void CExtEditBase::ActivateTooltip(bool bActivate)
{
    m_bTipActive = bActivate;
    if (GetAdvancedTipWnd() == nullptr && m_wndToolTip.GetSafeHwnd() != nullptr && m_wndToolTip.GetToolCount() > 0)
        m_wndToolTip.Activate(bActivate ? TRUE : FALSE);
}

namespace {

// Called with one chunk of text after another, each appended to the string behind the cookie.
// Reporting cb bytes as taken and returning 0 keeps the stream going. The cast relies on TCHAR
// being one byte, so that cb is also the character count.
DWORD CALLBACK StreamOutToString(DWORD_PTR dwCookie, LPBYTE pbBuff, LONG cb, LONG* pcb)
{
    CString* pText = reinterpret_cast<CString*>(dwCookie);
    if (cb > 0)
        *pText += CString(reinterpret_cast<LPCTSTR>(pbBuff), static_cast<int>(cb));
    *pcb = cb;
    return 0;
}

} // namespace

// SendMessage returns only after the last callback, so the address of the local string stays valid
// for the whole stream. EM_STREAMOUT is a rich edit message; without a control that handles it the
// result is empty.
CString CExtEditBase::StreamOutText()
{
    CString sText;
    if (m_hWnd == nullptr)
        return sText;
    EDITSTREAM es = {};
    es.dwCookie = reinterpret_cast<DWORD_PTR>(&sText);
    es.pfnCallback = StreamOutToString;
    SendMessage(EM_STREAMOUT, SF_TEXT, reinterpret_cast<LPARAM>(&es));
    return sText;
}

bool CExtEditBase::HasSelection() const
{
    int nStart = 0, nEnd = 0;
    GetSel(nStart, nEnd);
    return nStart != nEnd;
}

// Answers the colour request that the parent reflects back to the control. A null brush leaves the
// request to the parent. An explicitly set colour wins over the theme, and a read-only or disabled
// control takes the theme's background instead of the window colour.
HBRUSH CExtEditBase::CtlColor(CDC* pDC, UINT nCtlColor)
{
    if (nCtlColor != CTLCOLOR_EDIT && nCtlColor != CTLCOLOR_STATIC && nCtlColor != CTLCOLOR_MSGBOX)
        return nullptr;
    CExtPaintManager* pPM = GetPaintManager();
    COLORREF clrText = GetTextColor();
    if (clrText == COLORREF(-1))
        clrText = pPM->GetColor(IsEnabledForPaint() ? COLOR_WINDOWTEXT : kThemeColorDisabledText, this);
    COLORREF clrBack = GetBkColor();
    if (clrBack == COLORREF(-1))
        clrBack = pPM->GetColor((IsReadOnly() || !IsWindowEnabled()) ? kThemeColorBackground : COLOR_WINDOW, this);
    pDC->SetBkColor(clrBack);
    pDC->SetTextColor(clrText);
    // The control goes on using the brush after this method returns, so the brush lives in a
    // member. It is rebuilt only when the colour differs from the one it was made with, not on
    // every request.
    if (clrBack != m_clrBrush || m_brBack.GetSafeHandle() == nullptr)
    {
        m_brBack.DeleteObject();
        m_brBack.CreateSolidBrush(clrBack);
        m_clrBrush = clrBack;
    }
    return static_cast<HBRUSH>(m_brBack.GetSafeHandle());
}

void CExtEditBase::OnPaint()
{
    // The control paints itself first, which also validates the update region. The cue is then
    // drawn over it through a client DC, and only while the control is empty and without focus.
    Default();
    if (m_sCueText.IsEmpty() || GetWindowTextLength() != 0 || ::GetFocus() == m_hWnd)
        return;
    CClientDC dc(this);
    CExtPaintManager* pPM = GetPaintManager();
    LOGFONT lf = {};
    pPM->m_FontNormal.GetLogFont(&lf);
    lf.lfItalic = TRUE;
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* pOldFont = dc.SelectObject(&font);
    CRect rc;
    GetClientRect(&rc);
    rc.DeflateRect(3, 1);
    dc.SetTextColor(pPM->GetColor(COLOR_GRAYTEXT, this));
    const int nOldMode = dc.SetBkMode(TRANSPARENT);
    CString sCue = m_sCueText;
    ExtDrawText(dc.GetSafeHdc(), sCue, sCue.GetLength(), &rc, DT_VCENTER | DT_END_ELLIPSIS);
    dc.SetBkMode(nOldMode);
    // The local font is destroyed before the DC, since it was declared later, so it must be
    // deselected here; a font still selected in a DC must not be deleted.
    dc.SelectObject(pOldFont);
}

// Shows the command menu if the option is on, the popup service is installed and a command profile
// covers this window. In other cases, or if the tracking call reports failure, the control's
// standard menu appears.
void CExtEditBase::OnContextMenu(CWnd* pWnd, CPoint point)
{
    LPCTSTR sProfile = nullptr;
    if ((m_nOptions & OPT_CONTEXT_MENU) != 0 && CExtServices::Installed<CExtEditPopupServices>() != nullptr)
        sProfile = g_CmdManager->FindProfileForWindow(m_hWnd);
    if (sProfile == nullptr)
    {
        CEdit::OnContextMenu(pWnd, point);
        return;
    }
    const CString sProfileName = sProfile;
    UINT arrCommands[sizeof kEditMenu / sizeof kEditMenu[0]] = {};
    int nCount = 0;
    for (const EditMenuEntry& entry : kEditMenu)
    {
        // The ID goes into the array before the item lookup, so separators keep their place as 0
        // and a command stays listed even when no item could be allocated for it.
        arrCommands[nCount++] = entry.nCmdID;
        if (entry.nCmdID == 0)
            continue;
        CExtCmdItem* pItem = g_CmdManager->FindCommand(sProfileName, entry.nCmdID);
        if (pItem == nullptr)
            pItem = g_CmdManager->AllocCommand(sProfileName, entry.nCmdID);
        if (pItem == nullptr)
            continue;
        // A text already present on the command item is kept; the resource string and then the
        // table's text only fill an empty one.
        if (pItem->m_sMenuText.IsEmpty())
        {
            pItem->m_sMenuText = MenuTextFromResource(entry.nCmdID);
            if (pItem->m_sMenuText.IsEmpty())
                pItem->m_sMenuText = entry.sText;
        }
        pItem->SetBasicCommand(true);
    }
    CRect rcClient;
    GetClientRect(&rcClient);
    ClientToScreen(&rcClient);
    // A menu opened from the keyboard arrives with the point (-1, -1), and a click on the border
    // lies outside the client area; both move the menu to the centre of the control.
    if (!rcClient.PtInRect(point))
        point = rcClient.CenterPoint();
    SetFocus();
    // A command chosen from the menu may destroy this window, so the handle is copied first and
    // checked afterwards, before any member is used again.
    const HWND hWnd = m_hWnd;
    const bool bTracked = CExtServices::Get<CExtEditPopupServices>().TrackCommandMenu(
        this, sProfileName, arrCommands, nCount, point, kContextTrackFlags);
    if (!::IsWindow(hWnd))
        return;
    // PaintFrameData draws the frame as unfocused while a menu is tracking, so the frame needs a
    // repaint once the menu has closed.
    if (bTracked)
        RedrawWindow(nullptr, nullptr, kRedrawFrameFlags);
    else
        CEdit::OnContextMenu(pWnd, point);
}

// Serves both steps of MFC command routing for the six edit commands: the update step sets the
// enabled state and the command step sends the matching message to the control. Other IDs and
// codes, or a control with the menu option off, go to CEdit.
BOOL CExtEditBase::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    const bool bEditCommand = nID == ID_EDIT_CLEAR || nID == ID_EDIT_COPY || nID == ID_EDIT_CUT ||
                              nID == ID_EDIT_PASTE || nID == ID_EDIT_SELECT_ALL || nID == ID_EDIT_UNDO;
    // MFC defines CN_UPDATE_COMMAND_UI as an unsigned -1, so the casts are needed to compare it
    // with the signed nCode.
    if ((m_nOptions & OPT_CONTEXT_MENU) == 0 || !bEditCommand || m_hWnd == nullptr ||
        (nCode != static_cast<int>(CN_COMMAND) && nCode != static_cast<int>(CN_UPDATE_COMMAND_UI)))
        return CEdit::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    const bool bReadOnly = IsReadOnly();
    const bool bSelection = HasSelection();
    bool bEnabled = false;
    switch (nID)
    {
    case ID_EDIT_CLEAR:
    case ID_EDIT_CUT:
        bEnabled = bSelection && !bReadOnly;
        break;
    case ID_EDIT_COPY:
        bEnabled = bSelection;
        break;
    case ID_EDIT_PASTE:
        bEnabled =
            !bReadOnly && (::IsClipboardFormatAvailable(CF_TEXT) || ::IsClipboardFormatAvailable(CF_UNICODETEXT));
        break;
    case ID_EDIT_SELECT_ALL:
    {
        const int nLength = GetWindowTextLength();
        int nStart = 0, nEnd = 0;
        GetSel(nStart, nEnd);
        // Select All is offered only if it would change something: with 10 characters, a selection
        // from 0 to 10 disables it, while one from 0 to 4 leaves it enabled.
        bEnabled = nLength > 0 && !(nStart == 0 && nEnd >= nLength);
        break;
    }
    case ID_EDIT_UNDO:
        bEnabled = CanUndo() && !bReadOnly;
        break;
    default:
        break;
    }
    if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI))
    {
        if (pHandlerInfo == nullptr && pExtra != nullptr)
            static_cast<CCmdUI*>(pExtra)->Enable(bEnabled ? TRUE : FALSE);
        return TRUE;
    }
    // A non-null pHandlerInfo means that the framework only asks whether a handler exists, so the
    // answer is TRUE and nothing is executed.
    if (pHandlerInfo != nullptr)
        return TRUE;
    switch (nID)
    {
    case ID_EDIT_CLEAR:
        SendMessage(WM_CLEAR);
        break;
    case ID_EDIT_COPY:
        SendMessage(WM_COPY);
        break;
    case ID_EDIT_CUT:
        SendMessage(WM_CUT);
        break;
    case ID_EDIT_PASTE:
        SendMessage(WM_PASTE);
        break;
    case ID_EDIT_SELECT_ALL:
        SendMessage(EM_SETSEL, 0, -1);
        SendMessage(EM_SCROLLCARET);
        break;
    case ID_EDIT_UNDO:
        SendMessage(EM_UNDO);
        break;
    default:
        break;
    }
    return TRUE;
}

// Can be called at any time, also when nothing is being collected. The shared handle is cleared
// only if it names this window, so one control cannot end the record of another. Callers that need
// the code must read it first, because it is reset here.
void CExtEditBase::EndAltCollection()
{
    m_nOptions &= static_cast<BYTE>(~OPT_ALT_COLLECTING);
    if (g_hWndAltCollecting == m_hWnd)
        g_hWndAltCollecting = nullptr;
    m_nAltCode = 0;
}

// Returns true when the key is dealt with, and WindowProc then returns *pResult without calling
// CEdit; false passes the key on. Shortcuts are tested only without Alt, and the rest of the
// method collects digits while Alt is held.
bool CExtEditBase::HandleKeyboard(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    *pResult = 0;
    const UINT nVirtKey = static_cast<UINT>(wParam);
    const bool bKeyDown = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    const bool bAlt = KeyDown(VK_MENU), bCtrl = KeyDown(VK_CONTROL), bShift = KeyDown(VK_SHIFT);
    if (!bAlt)
    {
        if (bCtrl && !bShift && (nVirtKey == 'C' || nVirtKey == VK_INSERT))
        {
            // The copy runs on the key press, but the release is swallowed too, so CEdit sees
            // neither half of the shortcut.
            if (bKeyDown)
                SendMessage(WM_COPY);
            return true;
        }
        if ((bCtrl && !bShift && nVirtKey == 'V') || (bShift && !bCtrl && nVirtKey == VK_INSERT))
        {
            // Paste is left to CEdit when the text can be changed. In a read-only control the key
            // press stops here.
            if (bKeyDown && !IsReadOnly())
                return false;
            return true;
        }
        if ((bCtrl && !bShift && nVirtKey == 'X') || (bShift && !bCtrl && nVirtKey == VK_DELETE))
        {
            // A read-only control cannot lose text, so Cut acts as Copy there.
            if (bKeyDown)
                SendMessage(IsReadOnly() ? WM_COPY : WM_CUT);
            return true;
        }
        // Without Alt, Insert is a plain key. Leaving here keeps it from AltCodeDigit, which would
        // read it as the digit 0.
        if (nVirtKey == VK_INSERT)
            return false;
    }
    if ((m_nOptions & OPT_ALT_CODES) == 0)
    {
        EndAltCollection();
        return false;
    }
    const bool bCollecting = (m_nOptions & OPT_ALT_COLLECTING) != 0;
    // Pressing Alt opens a collection and releasing it delivers the character. Typing 6 and 5 in
    // between takes m_nAltCode from 0 to 6 to 65, and the release inserts "A".
    if (nVirtKey == VK_MENU)
    {
        if (bKeyDown)
        {
            if (IsReadOnly())
            {
                EndAltCollection();
                return false;
            }
            if (bCollecting)
                return true; // auto-repeat of the held key
            m_nOptions |= OPT_ALT_COLLECTING;
            g_hWndAltCollecting = m_hWnd;
            m_nAltCode = 0;
            return true;
        }
        if (!bCollecting)
            return false;
        // The code is saved first because EndAltCollection sets it to 0.
        const int nCode = m_nAltCode;
        EndAltCollection();
        // The code must fit one UTF-16 unit. No digits at all, or a number such as 70000, inserts
        // nothing, yet the release still counts as handled.
        if (nCode > 0 && nCode <= 0xFFFF)
        {
            const WCHAR wch = static_cast<WCHAR>(nCode);
            char buf[8] = {};
            // The number is a Unicode value that is converted to the thread's ANSI code page:
            // under code page 1252, 8364 becomes the byte 0x80.
            if (::WideCharToMultiByte(CP_THREAD_ACP, 0, &wch, 1, buf, sizeof buf, nullptr, nullptr) > 0)
            {
                MSG msg;
                // Character messages already queued for this window are removed, so that they do
                // not add a second character beside the collected one.
                while (::PeekMessage(&msg, m_hWnd, WM_CHAR, WM_CHAR, PM_REMOVE))
                {}
                // The cast to BYTE prevents sign extension: a char holding 0x80 would otherwise
                // reach WM_CHAR as a negative number.
                SendMessage(WM_CHAR, static_cast<BYTE>(buf[0]), 1);
            }
        }
        return true;
    }
    // The arrows and the navigation block beside the letters come with the
    // extended bit: they are keys (Alt+Down opens a combo box's list), not
    // the keypad's digits that share their codes.
    const bool bExtended = (lParam & (1 << 24)) != 0;
    const int nDigit = bExtended ? -1 : AltCodeDigit(nVirtKey);
    if (nDigit >= 0 && bCollecting)
    {
        // The collecting flag alone is not enough: if Alt was released without this window being
        // told, the digit is an ordinary key and the collection ends.
        if ((::GetKeyState(VK_MENU) & 0x8000) == 0)
        {
            EndAltCollection();
            return false;
        }
        // The bound keeps the sum within an int: 214748363 is the largest value accepted, and with
        // a 9 it becomes 2147483639. Beyond that, further digits are swallowed but ignored.
        if (bKeyDown && m_nAltCode <= (0x7FFFFFFF - 9) / 10)
            m_nAltCode = m_nAltCode * 10 + nDigit;
        return true;
    }
    // A key that is no digit breaks the sequence, so Alt with a letter leaves no half-entered code
    // behind.
    if (nDigit < 0)
        EndAltCollection();
    return false;
}

// Runs ahead of the message map. Most cases only adjust state and still pass the message to CEdit;
// just handled keys and characters typed into a read-only control stop here.
LRESULT CExtEditBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    // Each of these messages can move the focus, alter the window or change the text or selection,
    // after which a half-typed Alt code no longer belongs to where it began.
    case WM_DESTROY:
    case WM_SIZE:
    case WM_ACTIVATE:
    case WM_KILLFOCUS:
    case WM_SHOWWINDOW:
    case WM_SETTINGCHANGE:
    case WM_ACTIVATEAPP:
    case WM_CANCELMODE:
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_DISPLAYCHANGE:
    case EM_SETSEL:
    case EM_REPLACESEL:
    case EM_UNDO:
    case WM_PASTE:
    case EM_REDO:
        EndAltCollection();
        break;
    case WM_STYLECHANGED:
        if (IsReadOnly())
            EndAltCollection();
        break;
    case WM_CHAR:
    case WM_SYSCHAR:
        // Characters produced with Ctrl held still pass in read-only mode, because control codes
        // arrive as WM_CHAR as well.
        if (IsReadOnly() && !KeyDown(VK_CONTROL))
            return 0;
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    {
        LRESULT lResult = 0;
        if (HandleKeyboard(message, wParam, lParam, &lResult))
            return lResult;
        break;
    }
    case WM_NOTIFY:
    {
        const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
        // Only the control's own tooltip is raised to the top as it appears; the flags leave its
        // position, size and activation alone.
        if (pHdr != nullptr && pHdr->code == TTN_SHOW && m_wndToolTip.GetSafeHwnd() != nullptr &&
            pHdr->hwndFrom == m_wndToolTip.GetSafeHwnd())
            ::SetWindowPos(pHdr->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        break;
    }
    default:
        break;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}

BOOL CExtEditBase::PreTranslateMessage(MSG* pMsg)
{
    // A tooltip control learns of mouse movement only through relayed messages. Relaying stops
    // while a menu is tracking, and it is not needed when an advanced tip window does the work.
    if (!IsMenuTracking() && GetAdvancedTipWnd() == nullptr && m_hWnd != nullptr && !m_sTipText.IsEmpty())
    {
        EnsureTooltipCreated();
        if (m_wndToolTip.GetSafeHwnd() != nullptr)
            m_wndToolTip.RelayEvent(pMsg);
    }
    return CEdit::PreTranslateMessage(pMsg);
}

void CExtEditBase::OnMouseMove(UINT nFlags, CPoint point)
{
    CEdit::OnMouseMove(nFlags, point);
    if (m_nTipStyle == 0 || !m_bTipActive || m_sTipText.IsEmpty() || IsMenuTracking())
        return;
    CWnd* pTipWnd = GetAdvancedTipWnd();
    if (pTipWnd == nullptr)
        return;
    CRect rcWnd;
    GetWindowRect(&rcWnd);
    // The tip gets the whole window rectangle in screen coordinates, not the mouse position.
    ShowAdvancedTip(pTipWnd, rcWnd);
}

INT_PTR CExtEditBase::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
    // A bar of the tool-bar subsystem answers for its edits through its own
    // hit test; that subsystem is not part of this library.
    return CEdit::OnToolHitTest(point, pTI);
}

// ---------------------------------------------------------------------------
// CExtEdit

IMPLEMENT_DYNCREATE(CExtEdit, CExtEditBase)

CExtEdit::CExtEdit() : m_nEditFlags(0) {}

// The IsWindow check matters after a focus message, since handling it may have destroyed the
// window.
void CExtEdit::RedrawFrame()
{
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        RedrawWindow(nullptr, nullptr, kRedrawFrameFlags);
}

void CExtEdit::SetHover(bool bHover)
{
    // The hover timer calls this on every tick, so leaving early for an unchanged state avoids
    // constant repainting.
    if (IsHover() == bHover)
        return;
    m_nEditFlags = static_cast<BYTE>(bHover ? (m_nEditFlags | 0x01) : (m_nEditFlags & ~0x01));
    RedrawFrame();
}

// Looks for an up-down control directly after this window in the Z order that is aligned to its
// buddy. bRight tells the side and has meaning only when a handle is returned.
HWND CExtEdit::FindBuddySpin(bool& bRight) const
{
    bRight = true;
    const HWND hWndNext = ::GetWindow(m_hWnd, GW_HWNDNEXT);
    if (hWndNext == nullptr)
        return nullptr;
    // Room for 16 characters, one more than the up-down class name has. A longer name is cut to 16
    // and so still fails the comparison.
    char sClass[17] = {};
    ::GetClassNameA(hWndNext, sClass, sizeof sClass);
    if (::lstrcmpiA(sClass, UPDOWN_CLASSA) != 0)
        return nullptr;
    const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongPtr(hWndNext, GWL_STYLE));
    if ((dwStyle & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) == 0)
        return nullptr;
    // An auto-buddy spin attaches itself to the window before it in the Z order, so it is accepted
    // unasked. Any other spin must name this window as its buddy.
    if ((dwStyle & UDS_AUTOBUDDY) == 0 && reinterpret_cast<HWND>(::SendMessage(hWndNext, UDM_GETBUDDY, 0, 0)) != m_hWnd)
        return nullptr;
    bRight = (dwStyle & UDS_ALIGNRIGHT) != 0;
    return hWndNext;
}

void CExtEdit::PaintFrameData(CDC& dc, const RECT& rcFrame)
{
    const bool bFocused = ::GetFocus() == m_hWnd && !IsMenuTracking();
    CExtPaintManager::ControlFramePaintData data(this, rcFrame, true, IsHover(), IsEnabledForPaint(), bFocused,
                                                 IsReadOnly());
    GetPaintManager()->PaintControlFrame(dc, data);
}

void CExtEdit::PaintNcArea(CDC* pDC)
{
    if (pDC == nullptr || m_hWnd == nullptr)
        return;
    CRect rcWnd, rcClient;
    GetWindowRect(&rcWnd);
    GetClientRect(&rcClient);
    ClientToScreen(&rcClient);
    // Equal rectangles mean there is no non-client area, so there is no frame to paint.
    if (rcWnd == rcClient)
        return;
    // Both rectangles become relative to the window's corner, as a window DC expects. The client
    // goes first because it needs the old origin: a window at (100, 50) with its client at (102,
    // 52) gives a client origin of (2, 2).
    rcClient.OffsetRect(-rcWnd.left, -rcWnd.top);
    rcWnd.OffsetRect(-rcWnd.left, -rcWnd.top);
    CExtPaintManager* pPM = GetPaintManager();
    const DWORD dwStyle = GetStyle();
    const bool bVert = (dwStyle & WS_VSCROLL) != 0, bHorz = (dwStyle & WS_HSCROLL) != 0;
    // The square where the two scroll bars meet belongs to neither of them, so it is filled here.
    if (bVert && bHorz)
    {
        CRect rcCorner(rcClient.right, rcClient.bottom, rcClient.right + ::GetSystemMetrics(SM_CXVSCROLL),
                       rcClient.bottom + ::GetSystemMetrics(SM_CYHSCROLL));
        pDC->FillSolidRect(&rcCorner, pPM->GetColor(COLOR_WINDOW, this));
    }
    CRect rcExclude(rcClient);
    if (bVert)
        rcExclude.right += ::GetSystemMetrics(SM_CXVSCROLL);
    if (bHorz)
        rcExclude.bottom += ::GetSystemMetrics(SM_CYHSCROLL);
    CRect rcFrame(rcWnd);
    bool bRight = true;
    const HWND hWndSpin = FindBuddySpin(bRight);
    int nSpinWidth = 0;
    if (hWndSpin != nullptr)
    {
        CRect rcSpin;
        ::GetClientRect(hWndSpin, &rcSpin);
        nSpinWidth = rcSpin.Width();
        // The frame is stretched over the spin so that its inner edge is not drawn between the
        // two. With an edit 100 wide and a spin 16 wide on the right, the frame runs from 0 to 116
        // and its right edge falls outside this window.
        if (bRight)
            rcFrame.right += nSpinWidth, rcExclude.right += nSpinWidth;
        else
            rcFrame.left -= nSpinWidth, rcExclude.left -= nSpinWidth;
    }
    // The default handling draws the scroll bars, which the theme frame does not. They lie in the
    // excluded area, so the frame painted next leaves them intact.
    if (bVert || bHorz)
        Default();
    const int nSaved = pDC->SaveDC();
    pDC->ExcludeClipRect(&rcExclude);
    PaintFrameData(*pDC, rcFrame);
    pDC->RestoreDC(nSaved);
    if (hWndSpin == nullptr)
        return;
    // One frame around edit and spin: painted again on the spin, widened
    // towards the edit by the edit's client width.
    HDC hSpinDC = ::GetWindowDC(hWndSpin);
    if (hSpinDC == nullptr)
        return;
    CDC* pSpinDC = CDC::FromHandle(hSpinDC);
    CRect rcSpinWnd, rcSpinClient;
    ::GetWindowRect(hWndSpin, &rcSpinWnd);
    ::GetClientRect(hWndSpin, &rcSpinClient);
    if ((::GetWindowLongPtr(hWndSpin, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0)
        rcSpinClient.OffsetRect(-3, 0);
    rcSpinWnd.OffsetRect(-rcSpinWnd.left, -rcSpinWnd.top);
    const int nSpinSaved = pSpinDC->SaveDC();
    pSpinDC->ExcludeClipRect(&rcSpinClient);
    pSpinDC->FillSolidRect(
        &rcSpinWnd, pPM->GetColor((IsReadOnly() || !IsWindowEnabled()) ? kThemeColorBackground : COLOR_WINDOW, this));
    CRect rcSpinFrame(rcSpinWnd);
    // Stretching the frame the other way puts its edge on the edit's side outside the spin: with a
    // client width of 96, a right-hand spin gets a frame starting at -96.
    if (bRight)
        rcSpinFrame.left -= rcClient.Width();
    else
        rcSpinFrame.right += rcClient.Width();
    PaintFrameData(*pSpinDC, rcSpinFrame);
    pSpinDC->RestoreDC(nSpinSaved);
    ::ReleaseDC(hWndSpin, hSpinDC);
}

// Paints the frame into the caller's DC at the given coordinates. Without a DC it borrows the
// control's client DC and releases it again.
void CExtEdit::PaintFrame(int nLeft, int nTop, int nRight, int nBottom, CDC* pDC)
{
    if (m_hWnd == nullptr)
        return;
    const RECT rc = {nLeft, nTop, nRight, nBottom};
    if (pDC != nullptr)
    {
        PaintFrameData(*pDC, rc);
        return;
    }
    CDC* pOwnDC = GetDC();
    if (pOwnDC == nullptr)
        return;
    PaintFrameData(*pOwnDC, rc);
    ReleaseDC(pOwnDC);
}

LRESULT CExtEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    {
        // The base class runs first, so an Alt code is dropped when focus is lost, and the frame
        // is redrawn only after the message has been processed.
        const LRESULT lResult = CExtEditBase::WindowProc(message, wParam, lParam);
        RedrawFrame();
        return lResult;
    }
    case WM_SETCURSOR:
        if (HIWORD(lParam) == WM_MOUSEMOVE)
        {
            const DWORD dwPos = ::GetMessagePos();
            // The position packs two signed 16-bit values. Without the casts a monitor left of the
            // primary one would break the test, as -100 would read as 65436.
            const POINT pt = {static_cast<short>(LOWORD(dwPos)), static_cast<short>(HIWORD(dwPos))};
            CRect rcWnd;
            GetWindowRect(&rcWnd);
            if (rcWnd.PtInRect(pt))
            {
                // Setting a timer with the same ID restarts it instead of adding another. The
                // message sent next runs the hover check at once, not one period later.
                SetTimer(HOVER_TIMER_ID, HOVER_PERIOD_MS, nullptr);
                SendMessage(WM_TIMER, HOVER_TIMER_ID);
            }
        }
        break;
    case WM_TIMER:
        if (wParam != HOVER_TIMER_ID)
            break;
        if (IsWindowVisible())
        {
            POINT pt;
            if (!::GetCursorPos(&pt))
                return 0;
            CRect rcWnd;
            GetWindowRect(&rcWnd);
            // Inside the rectangle but covered by another window, the hover state stays as it is
            // and the timer goes on. Only leaving the rectangle stops the timer and clears the
            // state.
            if (rcWnd.PtInRect(pt))
            {
                if (::WindowFromPoint(pt) == m_hWnd)
                    SetHover(true);
            }
            else
            {
                KillTimer(HOVER_TIMER_ID);
                SetHover(false);
            }
        }
        return 0;
    case WM_NCPAINT:
    {
        CWindowDC dc(this);
        PaintNcArea(&dc);
        return 0;
    }
    case WM_PRINT:
    case WM_PRINTCLIENT:
    {
        const LPARAM lFlags = lParam;
        // The base class is asked for the client area and background only. The non-client flag is
        // removed because PaintNcArea draws that part below, from the flags kept in lFlags.
        const LPARAM lBaseFlags = (lParam | PRF_CLIENT | PRF_ERASEBKGND) & ~(PRF_CHECKVISIBLE | PRF_NONCLIENT);
        CDC* pDC = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
        CRect rcWnd;
        GetWindowRect(&rcWnd);
        rcWnd.OffsetRect(-rcWnd.left, -rcWnd.top);
        CRect rcClient;
        GetClientRect(&rcClient);
        ClientToScreen(&rcClient);
        CRect rcWndScreen;
        GetWindowRect(&rcWndScreen);
        {
            CExtMemoryDC dc(pDC, &rcWnd, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_COPY_TARGET);
            const POINT ptClient = {rcClient.left - rcWndScreen.left, rcClient.top - rcWndScreen.top};
            // The base class draws from the client's corner, while the bitmap covers the whole
            // window, so the origin moves by the border. It is restored before PaintNcArea, which
            // works in window coordinates.
            const POINT ptOld = dc.SetViewportOrg(ptClient.x, ptClient.y);
            CExtEditBase::WindowProc(message, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), lBaseFlags);
            dc.SetViewportOrg(ptOld.x, ptOld.y);
            if ((lFlags & PRF_NONCLIENT) != 0)
                PaintNcArea(&dc);
            if ((lFlags & PRF_CHILDREN) != 0)
                SendDcMessageToChildren(m_hWnd, message, dc.GetSafeHdc(), lFlags, true);
        }
        return 1;
    }
    default:
        break;
    }
    return CExtEditBase::WindowProc(message, wParam, lParam);
}
