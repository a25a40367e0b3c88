// CExtMsgBox: the template, the buttons of the style word, the child
// controls and their layout, the count-down, the keys and the remembered
// answer; the free functions and the frame's message-box service.
#include "toolkit/controls/msg_box.h"

#include "toolkit/base/resource_manager.h"
#include "toolkit/frame/message_box_services.h"
#include "toolkit/frame/subclass_child_controls.h"
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace {

// Profile section holding the remembered answers. EndWithResult writes here and DoModal reads it
// back, both under the name GetRegistryEntryName builds, so changing the section or the name
// forgets the stored answers.
const char kMsgBoxProfileSection[] = "ExtMsgBox";

// The in-memory dialog template: the header, no menu, the default class, an
// empty title, then the font (8 points) and its face.
HGLOBAL BuildMsgBoxTemplate(DWORD dwStyle, DWORD dwExStyle, const CString& strFace)
{
    // Built as 16-bit words because the fields after the header are word-aligned and the strings
    // are UTF-16. Thirteen words come before the face, so "Tahoma" with its terminator makes 13 +
    // 7 = 20 words, or 40 bytes.
    std::vector<WORD> words;
    // The low word goes first, which is how a little-endian DWORD lies in memory.
    auto addDword = [&words](DWORD dw) {
        words.push_back(LOWORD(dw));
        words.push_back(HIWORD(dw));
    };
    addDword(dwStyle);
    addDword(dwExStyle);
    words.push_back(0);   // no controls
    words.push_back(0);   // x
    words.push_back(0);   // y
    words.push_back(225); // cx
    words.push_back(152); // cy
    words.push_back(0);   // menu
    words.push_back(0);   // class
    words.push_back(0);   // title
    words.push_back(8);   // point size
    // With a length of -1 the count includes the terminating null, so the face needs no extra
    // terminator when the conversion works.
    const int nChars = ::MultiByteToWideChar(CP_THREAD_ACP, 0, strFace, -1, nullptr, 0);
    // A failed conversion reports 0. The buffer still gets one zero, so the template ends in a
    // valid empty face name and not in the middle of a field.
    std::vector<wchar_t> face(static_cast<size_t>(std::max(nChars, 1)), L'\0');
    if (nChars > 0)
        ::MultiByteToWideChar(CP_THREAD_ACP, 0, strFace, -1, face.data(), nChars);
    for (wchar_t ch : face)
        words.push_back(static_cast<WORD>(ch));
    // Guards the terminator: without it the dialog manager would read the face name past the end
    // of the block.
    if (face.back() != L'\0')
        words.push_back(0);
    const SIZE_T cb = words.size() * sizeof(WORD);
    HGLOBAL hTemplate = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, cb);
    if (hTemplate == nullptr)
        return nullptr;
    void* pData = ::GlobalLock(hTemplate);
    // A block that cannot be locked is freed here, because the caller gets just a null and has
    // nothing left to release.
    if (pData == nullptr)
    {
        ::GlobalFree(hTemplate);
        return nullptr;
    }
    std::memcpy(pData, words.data(), cb);
    ::GlobalUnlock(hTemplate);
    // The block now belongs to the caller. DoModal keeps it until the modal loop has ended and
    // then frees it.
    return hTemplate;
}

// Lone line feeds become the carriage-return pairs a multi-line edit breaks
// lines at.
CString WithEditLineBreaks(const CString& strText)
{
    CString strOut;
    const int nLength = strText.GetLength();
    for (int i = 0; i < nLength; ++i)
    {
        const char ch = strText[i];
        // Looking back one character leaves existing pairs alone: "a\nb\r\nc" becomes
        // "a\r\nb\r\nc". The test on i keeps a leading line feed from reading before the string.
        if (ch == '\n' && (i == 0 || strText[i - 1] != '\r'))
            strOut += '\r';
        strOut += ch;
    }
    return strOut;
}

// Adapter that lets code knowing just the service interface show this box. Help id, unique id,
// extended style, time-out and icon are left to the default arguments of ExtMsgBoxRun.
class CExtMsgBoxServices : public CExtMessageBoxServices
{
public:
    int ShowMessageBox(HWND hWndParent, LPCTSTR sMessage, LPCTSTR sCaption, UINT nStyle) override
    {
        return ExtMsgBoxRun(hWndParent, sMessage, sCaption, nStyle);
    }
};

} // namespace

// Dynamic creation goes through the constructor without arguments, so that constructor has to
// stay.
IMPLEMENT_DYNCREATE(CExtMsgBox, CExtResizableDialog)

BEGIN_MESSAGE_MAP(CExtMsgBox, CExtNCW<CExtResizableDialog>)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CExtMsgBox::CExtMsgBox()
{
    EnableChildSubclassing(true);
    ApplyDefaultIcon();
}

// Null strings are turned into empty ones before they reach the CString members. The style words
// are set in the initializer list, so ApplyDefaultIcon in the body already sees them.
CExtMsgBox::CExtMsgBox(HWND hWndParent, LPCTSTR strMessage, LPCTSTR strCaption, UINT nMsgBoxStyle, UINT nHelpID,
                       LPCTSTR strUniqueID, UINT nMsgBoxStyleEx)
    : m_strCaption(strCaption != nullptr ? strCaption : ""), m_strMessage(strMessage != nullptr ? strMessage : ""),
      m_strUniqueID(strUniqueID != nullptr ? strUniqueID : ""), m_nMsgBoxStyle(nMsgBoxStyle),
      m_nMsgBoxStyleEx(nMsgBoxStyleEx), m_nHelpID(nHelpID), m_hWndParentMsgBox(hWndParent)
{
    // An empty caption falls back to the application name, but just here: a later SetMsgCaption
    // with an empty text leaves the title empty.
    if (m_strCaption.IsEmpty() && AfxGetAppName() != nullptr)
        m_strCaption = AfxGetAppName();
    EnableChildSubclassing(true);
    ApplyDefaultIcon();
}

CExtMsgBox::~CExtMsgBox()
{
    m_bmpIcon.Empty();
    RemoveAllButtons();
}

UINT CExtMsgBox::GetMsgBoxStyle() const
{
    return m_nMsgBoxStyle;
}

// Replaces the whole style word, including an icon bit ApplyDefaultIcon added in the constructor,
// and does not run that step again. DefineButtons reads the word when the dialog is initialized,
// so a change made after that leaves the existing buttons as they are.
void CExtMsgBox::SetMsgBoxStyle(UINT nMsgBoxStyle)
{
    m_nMsgBoxStyle = nMsgBoxStyle;
}

UINT CExtMsgBox::GetMsgBoxStyleEx() const
{
    return m_nMsgBoxStyleEx;
}

void CExtMsgBox::SetMsgBoxStyleEx(UINT nMsgBoxStyleEx)
{
    m_nMsgBoxStyleEx = nMsgBoxStyleEx;
}

int CExtMsgBox::GetMinEditHeight() const
{
    return m_nMinEditHeight;
}

// Lower limit in pixels for the selectable text; zero or less turns it off. It has no effect on a
// plain label.
void CExtMsgBox::SetMinEditHeight(int nHeight)
{
    m_nMinEditHeight = nHeight;
}

int CExtMsgBox::GetMaxEditHeight() const
{
    return m_nMaxEditHeight;
}

// Upper limit in pixels for the selectable text; zero or less turns it off. CreateMessageControl
// applies it after the minimum, so it wins when the two conflict.
void CExtMsgBox::SetMaxEditHeight(int nHeight)
{
    m_nMaxEditHeight = nHeight;
}

CString CExtMsgBox::GetMsgText() const
{
    return m_strMessage;
}

// The message is also part of the name the answer is remembered under, so a changed text looks up
// another entry.
void CExtMsgBox::SetMsgText(LPCTSTR strMessage)
{
    m_strMessage = strMessage != nullptr ? strMessage : "";
}

CString CExtMsgBox::GetMsgCaption() const
{
    return m_strCaption;
}

void CExtMsgBox::SetMsgCaption(LPCTSTR strCaption)
{
    m_strCaption = strCaption != nullptr ? strCaption : "";
}

// OnTimer counts the same field down, so during the count this returns what is left, and 0 once it
// has run out. The pointer may be null when the lock flag is not wanted.
UINT CExtMsgBox::GetTimeout(bool* pbLockButtonsDuringTimeout) const
{
    if (pbLockButtonsDuringTimeout != nullptr)
        *pbLockButtonsDuringTimeout = m_bLockButtonsDuringTimeout;
    return m_nTimeoutSeconds;
}

// Has to be called before DoModal: OnInitDialog starts the timer just when the count is above
// zero. With the lock, expiry frees the buttons; without it, expiry ends the box with the default
// button.
void CExtMsgBox::SetTimeout(UINT nTimeoutSeconds, bool bLockButtonsDuringTimeout)
{
    m_nTimeoutSeconds = nTimeoutSeconds;
    m_bLockButtonsDuringTimeout = bLockButtonsDuringTimeout;
}

// Appends a heap entry that m_arrButtons owns until RemoveAllButtons deletes it. The default and
// cancel ids are single values, so a later button flagged as either replaces the earlier one. The
// order of the calls is the order on screen, from the left.
void CExtMsgBox::AddButton(UINT nButtonID, LPCTSTR strCaption, bool bIsDefault, bool bIsCancel)
{
    auto* pInfo = new msgbox_button_info_t;
    pInfo->m_nButtonID = nButtonID;
    pInfo->m_strCaption = strCaption != nullptr ? strCaption : "";
    m_arrButtons.push_back(pInfo);
    if (bIsDefault)
        m_nDefaultButtonID = static_cast<int>(nButtonID);
    if (bIsCancel)
        m_nCancelButtonID = static_cast<int>(nButtonID);
}

void CExtMsgBox::AddButtonFromResource(UINT nButtonID, UINT nStringID, bool bIsDefault, bool bIsCancel)
{
    AddButton(nButtonID, LoadResourceString(nStringID), bIsDefault, bIsCancel);
}

// Deletes the entries and then clears the list, so no dangling pointer stays behind and a second
// call does nothing. The default and cancel ids keep their values.
void CExtMsgBox::RemoveAllButtons()
{
    for (msgbox_button_info_t* pInfo : m_arrButtons)
        delete pInfo;
    m_arrButtons.clear();
}

// A missing string yields an empty text, so the button or check box is still created, without a
// caption.
CString CExtMsgBox::LoadResourceString(UINT nStringID) const
{
    CString strText;
    if (!g_ResourceManager->LoadString(strText, nStringID))
        strText.Empty();
    return strText;
}

// Adds up the characters weighted by their index, so the order of the text counts: "AB" gives 0*65
// + 1*66 = 66, "ABC" adds 2*67 for 200. The cast through signed char gives the same sum whether
// the compiler's plain char is signed or not, which keeps stored entry names stable. A null text
// gives 0.
int CExtMsgBox::CalcMessageChecksum(LPCTSTR strMessage)
{
    // 32-bit wrap-around, done unsigned.
    UINT nSum = 0;
    if (strMessage != nullptr)
        for (UINT i = 0; strMessage[i] != '\0'; ++i)
            nSum += i * static_cast<UINT>(static_cast<int>(static_cast<signed char>(strMessage[i])));
    return static_cast<int>(nSum);
}

// Builds the name from unique id, help id and text checksum. Unique id "save", help id 0 and
// message "AB" give "msgbox-save-helpid-0-chksum-66". DoModal and EndWithResult must see the same
// three values, or the answer is written under one name and looked up under another.
CString CExtMsgBox::GetRegistryEntryName() const
{
    CString strEntry;
    strEntry.Format("msgbox-%s-helpid-%d-chksum-%d",
                    m_strUniqueID.IsEmpty() ? "not-unique" : static_cast<LPCTSTR>(m_strUniqueID),
                    static_cast<int>(m_nHelpID), CalcMessageChecksum(m_strMessage));
    return strEntry;
}

// Adds the exclamation icon to the style word unless an image, an icon bit or the opt-out bit is
// already there. Both constructors call it, so an image assigned later through GetIconImage
// replaces the picture while the style bit stays and still selects the sound in OnInitDialog.
void CExtMsgBox::ApplyDefaultIcon()
{
    if (!m_bmpIcon.IsEmpty() || (m_nMsgBoxStyleEx & EXT_MB_EX_NO_DEFAULT_ICON) != 0 ||
        (m_nMsgBoxStyle & MB_ICONMASK) != 0)
        return;
    // The button sets not listed, such as abort/retry/ignore and the toolkit's own, stay without
    // an icon unless the caller asks for one.
    switch (m_nMsgBoxStyle & MB_TYPEMASK)
    {
    case MB_OK:
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_YESNO:
        m_nMsgBoxStyle |= MB_ICONEXCLAMATION;
        break;
    default:
        break;
    }
}

bool CExtMsgBox::IsTimeoutLockingButtons() const
{
    return m_bLockButtonsDuringTimeout;
}

// True while a locked count-down is in progress. PreTranslateMessage, OnCmdMsg and OnWndMsg ask
// this before they let the box end. OnTimer clears the timer id and the count at expiry, which
// opens all three at once.
bool CExtMsgBox::IsTimeoutLockRunning() const
{
    return m_bLockButtonsDuringTimeout && m_nTimerID != 0 && m_nTimeoutSeconds > 0;
}

// Turns the style words into button entries, the default and cancel ids and the icon image. It
// needs no window, which lets IsButtonOfStyle run it before the dialog exists. Entries are
// appended, so buttons added beforehand through AddButton stay in front.
void CExtMsgBox::DefineButtons()
{
    const bool bYesToAll = (m_nMsgBoxStyle & EXT_MB_YES_TO_ALL) != 0;
    const bool bNoToAll = (m_nMsgBoxStyle & EXT_MB_NO_TO_ALL) != 0;
    switch (m_nMsgBoxStyle & MB_TYPEMASK)
    {
    case MB_OKCANCEL:
        AddButtonFromResource(IDOK, IDS_EXT_MSGBOX_BTN_OK, true);
        AddButtonFromResource(IDCANCEL, IDS_EXT_MSGBOX_BTN_CANCEL, false, true);
        break;
    case MB_ABORTRETRYIGNORE:
        AddButtonFromResource(IDABORT, IDS_EXT_MSGBOX_BTN_ABORT, true);
        AddButtonFromResource(IDRETRY, IDS_EXT_MSGBOX_BTN_RETRY);
        AddButtonFromResource(IDIGNORE, IDS_EXT_MSGBOX_BTN_IGNORE);
        break;
    // Both sets share one branch so that the to-all buttons sit next to their plain ones. A plain
    // yes/no gets no cancel button: the cancel id is left as it was, and while that is negative
    // Escape and the close command do nothing.
    case MB_YESNOCANCEL:
    case MB_YESNO:
        AddButtonFromResource(IDYES, IDS_EXT_MSGBOX_BTN_YES, true);
        if (bYesToAll)
            AddButtonFromResource(IDYESTOALL, IDS_EXT_MSGBOX_BTN_YES_TO_ALL);
        AddButtonFromResource(IDNO, IDS_EXT_MSGBOX_BTN_NO);
        if (bNoToAll)
            AddButtonFromResource(IDNOTOALL, IDS_EXT_MSGBOX_BTN_NO_TO_ALL);
        if ((m_nMsgBoxStyle & MB_TYPEMASK) == MB_YESNOCANCEL)
            AddButtonFromResource(IDCANCEL, IDS_EXT_MSGBOX_BTN_CANCEL, false, true);
        break;
    case MB_RETRYCANCEL:
        AddButtonFromResource(IDRETRY, IDS_EXT_MSGBOX_BTN_RETRY, true);
        AddButtonFromResource(IDCANCEL, IDS_EXT_MSGBOX_BTN_CANCEL, false, true);
        break;
    // Cancel is both default and cancel here, so Enter and Escape give the same answer at the
    // start.
    case MB_CANCELTRYCONTINUE:
        AddButtonFromResource(IDCANCEL, IDS_EXT_MSGBOX_BTN_CANCEL, true, true);
        AddButtonFromResource(IDTRYAGAIN, IDS_EXT_MSGBOX_BTN_RETRY);
        AddButtonFromResource(IDCONTINUE, IDS_EXT_MSGBOX_BTN_CONTINUE);
        break;
    case EXT_MB_CONTINUEABORT:
        AddButtonFromResource(IDCONTINUE, IDS_EXT_MSGBOX_BTN_CONTINUE, true);
        AddButtonFromResource(IDABORT, IDS_EXT_MSGBOX_BTN_ABORT);
        break;
    case EXT_MB_SKIPSKIPALLCANCEL:
        AddButtonFromResource(IDSKIP, IDS_EXT_MSGBOX_BTN_SKIP, true);
        AddButtonFromResource(IDSKIPALL, IDS_EXT_MSGBOX_BTN_SKIP_ALL);
        AddButtonFromResource(IDCANCEL, IDS_EXT_MSGBOX_BTN_CANCEL, false, true);
        break;
    case EXT_MB_IGNOREIGNOREALLCANCEL:
        AddButtonFromResource(IDIGNORE, IDS_EXT_MSGBOX_BTN_IGNORE, true);
        AddButtonFromResource(IDIGNOREALL, IDS_EXT_MSGBOX_BTN_IGNORE_ALL);
        AddButtonFromResource(IDCANCEL, IDS_EXT_MSGBOX_BTN_CANCEL, false, true);
        break;
    // MB_OK and unknown set numbers land here. OK is also the cancel button, so Escape and closing
    // the window return IDOK.
    default:
        AddButtonFromResource(IDOK, IDS_EXT_MSGBOX_BTN_OK, true, true);
        break;
    }
    if ((m_nMsgBoxStyle & MB_HELP) != 0)
        AddButtonFromResource(IDHELP, IDS_EXT_MSGBOX_BTN_HELP);
    // The "first" bit just moves the copy button; without EXT_MB_EX_COPY_BUTTON it adds nothing.
    const UINT nCopyBits = m_nMsgBoxStyleEx & (EXT_MB_EX_COPY_BUTTON | EXT_MB_EX_COPY_BUTTON_FIRST);
    if (nCopyBits == (EXT_MB_EX_COPY_BUTTON | EXT_MB_EX_COPY_BUTTON_FIRST))
    {
        // Inserted directly because AddButton can just append. The default and cancel ids are held
        // as ids and not as positions, so shifting the list leaves them valid.
        auto* pInfo = new msgbox_button_info_t{IDCOPY, LoadResourceString(IDS_EXT_MSGBOX_BTN_COPY)};
        m_arrButtons.insert(m_arrButtons.begin(), pInfo);
    }
    else if (nCopyBits == EXT_MB_EX_COPY_BUTTON)
        AddButtonFromResource(IDCOPY, IDS_EXT_MSGBOX_BTN_COPY);
    // The field holds a zero-based position: MB_DEFBUTTON2 is 0x100, so nDefBits is 1 and picks
    // the second entry. This comes after the help and copy buttons because the position counts
    // over the finished list. With copy placed before OK and Cancel, position 1 is OK.
    const UINT nDefBits = (m_nMsgBoxStyle & MB_DEFMASK) >> 8;
    if (nDefBits != 0)
    {
        // Values above 5 fall back to the first button, and a position past the end of the list
        // keeps the default chosen by the button set.
        const size_t nIndex = nDefBits <= 5 ? nDefBits : 0;
        if (nIndex < m_arrButtons.size())
            m_nDefaultButtonID = static_cast<int>(m_arrButtons[nIndex]->m_nButtonID);
    }
    // An image supplied by the caller wins over the icon bits. It also means a second run, after
    // IsButtonOfStyle, keeps the image the first one loaded.
    if (m_bmpIcon.IsEmpty())
    {
        LPCTSTR pszIcon = nullptr;
        switch (m_nMsgBoxStyle & MB_ICONMASK)
        {
        case MB_ICONHAND:
            pszIcon = IDI_HAND;
            break;
        case MB_ICONQUESTION:
            pszIcon = IDI_QUESTION;
            break;
        case MB_ICONEXCLAMATION:
            pszIcon = IDI_EXCLAMATION;
            break;
        case MB_ICONASTERISK:
            pszIcon = IDI_ASTERISK;
            break;
        default:
            break;
        }
        // LoadIcon returns a shared system icon, which must not be destroyed, so the handle is
        // dropped after the copy into the bitmap.
        if (pszIcon != nullptr)
            if (HICON hIcon = ::LoadIcon(nullptr, pszIcon))
                m_bmpIcon.AssignFromIcon(hIcon);
    }
    m_bIconAreaEmpty = m_bmpIcon.IsEmpty();
}

// Lets DoModal check a stored answer before there is a window: it runs the real DefineButtons,
// looks for the id and puts list, default and cancel back. Using the same function keeps the check
// in step with the buttons shown. Without the rollback OnInitDialog would add the buttons a second
// time.
bool CExtMsgBox::IsButtonOfStyle(int nID)
{
    // The buttons DefineButtons adds, taken off again.
    const std::vector<msgbox_button_info_t*> arrBefore = m_arrButtons;
    const int nDefault = m_nDefaultButtonID, nCancel = m_nCancelButtonID;
    DefineButtons();
    bool bFound = false;
    for (msgbox_button_info_t* pInfo : m_arrButtons)
    {
        bFound = bFound || static_cast<int>(pInfo->m_nButtonID) == nID;
        // Deletes just the entries created by this run; those in the saved copy still belong to
        // the box. The id is read before the delete.
        if (std::find(arrBefore.begin(), arrBefore.end(), pInfo) == arrBefore.end())
            delete pInfo;
    }
    m_arrButtons = arrBefore;
    m_nDefaultButtonID = nDefault;
    m_nCancelButtonID = nCancel;
    return bFound;
}

// Null before the window exists or when no font is set; the callers then measure with whatever
// font the device context has.
HFONT CExtMsgBox::GetDialogFontHandle() const
{
    return m_hWnd != nullptr ? reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0)) : nullptr;
}

// Two pixels are added to the width as slack around the measured text.
CSize CExtMsgBox::MeasureSingleLine(CDC& dc, LPCTSTR strText) const
{
    CRect rcText;
    MeasureTextRect(rcText, &dc, GetDialogFontHandle(), strText, DT_SINGLELINE);
    return CSize(rcText.Width() + 2, rcText.Height());
}

// "OK" with 5 seconds left reads "OK = 5". At zero the plain caption comes back, so the last tick
// of OnTimer removes the counter without a special case.
CString CExtMsgBox::FormatButtonCaption(const msgbox_button_info_t& info, bool bWithTimeout) const
{
    if (!bWithTimeout || m_nTimeoutSeconds == 0)
        return info.m_strCaption;
    CString strCaption;
    strCaption.Format("%s = %d", static_cast<LPCTSTR>(info.m_strCaption), static_cast<int>(m_nTimeoutSeconds));
    return strCaption;
}

// Returns false both for no image and for a failed creation. OnInitDialog ignores the result and
// RecalcLayout tests the window handle, so the box still opens. The empty rectangle is filled in
// by RecalcLayout.
bool CExtMsgBox::CreateIconControl()
{
    if (m_bmpIcon.IsEmpty())
        return false;
    if (!m_wndIcon.Create(
            "", WS_CHILD | WS_VISIBLE | WS_DISABLED | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | SS_CENTER | SS_CENTERIMAGE,
            CRect(0, 0, 0, 0), this, ID_STATIC_CONTROL))
        return false;
    m_wndIcon.SetImage(&m_bmpIcon);
    m_wndIcon.SetImageMode(0);
    return true;
}

// Measures the text, decides between a label and a read-only edit, and creates it with an empty
// rectangle. The size goes into m_nMessageWidth and m_nMessageHeight, which RecalcLayout uses, so
// this has to run first. It also needs the icon image from DefineButtons, since the icon takes
// width from the text.
bool CExtMsgBox::CreateMessageControl()
{
    const HFONT hFont = GetDialogFontHandle();
    HDC hDC = ::GetDC(nullptr);
    if (hDC == nullptr)
        return false;
    // The text must be measured in the dialog's own font; with the screen context's default font
    // the control would get the wrong size.
    const HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(hDC, hFont) : nullptr;
    // The box never outgrows the work area of its monitor: the room left for
    // the text there, around the margins, the icon, the check box and the
    // buttons.
    const int mx = DialogUnitsToPixelsX(m_nMarginX), my = DialogUnitsToPixelsY(m_nMarginY);
    // The parent decides which monitor counts, as the box is meant to appear there. Without a
    // valid parent the dialog's own window is used.
    HWND hWndPlace = m_hWndParentMsgBox != nullptr && ::IsWindow(m_hWndParentMsgBox) ? m_hWndParentMsgBox : m_hWnd;
    MONITORINFO mi = {};
    mi.cbSize = sizeof mi;
    // The primary screen stands in when the monitor query fails.
    CRect rcWork(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    if (::GetMonitorInfo(::MonitorFromWindow(hWndPlace, MONITOR_DEFAULTTONEAREST), &mi))
        rcWork = mi.rcWork;
    CRect rcWindow, rcClient;
    GetWindowRect(&rcWindow);
    GetClientRect(&rcClient);
    TEXTMETRIC tm = {};
    ::GetTextMetrics(hDC, &tm);
    const int nLine = std::max(static_cast<int>(tm.tmHeight), 1);
    const int nButtons =
        std::max(DialogUnitsToPixelsY(m_nMinButtonHeight), nLine) + 2 * DialogUnitsToPixelsY(m_nButtonPaddingY);
    // These sums mirror RecalcLayout: three margins in width, three and a half in height plus the
    // button row, one more margin beside an icon and one beside a check box. A change to the
    // layout there must be made here too, or a long text can push the box past the work area.
    int nMaxWidth = rcWork.Width() - (rcWindow.Width() - rcClient.Width()) - 3 * mx;
    int nMaxHeight = rcWork.Height() - (rcWindow.Height() - rcClient.Height()) - my / 2 - 3 * my - nButtons;
    if (!m_bmpIcon.IsEmpty())
        nMaxWidth -= m_bmpIcon.GetSize().cx + mx;
    if ((m_nMsgBoxStyle & (EXT_MB_DO_NOT_DISPLAY_AGAIN | EXT_MB_DO_NOT_ASK_AGAIN)) != 0)
        nMaxHeight -= nLine + my;
    // On a tiny work area the differences can be zero or negative; the limits keep at least one
    // pixel of width and one line of height, which also keeps the division by nSide below valid.
    nMaxWidth = std::max(nMaxWidth, 1);
    nMaxHeight = std::max(nMaxHeight, nLine);
    // Preferred line width: half the primary screen plus 100 pixels, less the icon and its
    // margins, then capped by the room on the monitor. At 1920 pixels, with a 32-pixel icon and
    // 10-pixel margins, it is 1060 - 52 = 1008.
    int nSide = ::GetSystemMetrics(SM_CXSCREEN) / 2 + 100;
    if (!m_bmpIcon.IsEmpty())
        nSide -= m_bmpIcon.GetSize().cx + 2 * DialogUnitsToPixelsX(m_nMarginX);
    nSide = std::min(std::max(nSide, 1), nMaxWidth);
    // The vertical scroll bar takes its width from the text, so lines have to be broken in the
    // narrower space.
    if ((m_nMsgBoxStyleEx & EXT_MB_EX_TEXT_VSCROLL) != 0)
        nSide = std::max(nSide - ::GetSystemMetrics(SM_CXVSCROLL), 1);
    // With DT_CALCRECT and DT_WORDBREAK the height grows to fit the lines, and the width exceeds
    // nSide just when one word is too wide to break.
    RECT rcText = {0, 0, nSide, nSide};
    // An empty text takes the room of a one-word text.
    const CString strMeasured = m_strMessage.IsEmpty() ? CString("M") : m_strMessage;
    ExtDrawText(hDC, strMeasured, strMeasured.GetLength(), &rcText,
                DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    if (hOldFont != nullptr)
        ::SelectObject(hDC, hOldFont);
    ::ReleaseDC(nullptr, hDC);
    m_nMessageWidth = rcText.right - rcText.left;
    m_nMessageHeight = rcText.bottom - rcText.top;
    // For a word too wide, the height is scaled by the number of lines its width needs, rounded
    // up: width 500 in 200 gives (500 + 199) / 200 = 3 times the height. The limits further down
    // then cut the result to the room there is.
    if (m_nMessageWidth > nSide || m_nMessageHeight > nMaxHeight)
    {
        // Too large for the screen (a word wider than a line, too many
        // lines): the text goes into the box's scrolling text, which breaks
        // a long word and scrolls what does not fit.
        if (m_nMessageWidth > nSide)
            m_nMessageHeight *= (m_nMessageWidth + nSide - 1) / nSide;
        // Takes the scroll bar's width off just once: when the caller asked for the bar, that was
        // done before measuring.
        if ((m_nMsgBoxStyleEx & EXT_MB_EX_TEXT_VSCROLL) == 0)
            nSide = std::max(nSide - ::GetSystemMetrics(SM_CXVSCROLL), 1);
        m_nMessageWidth = std::min(m_nMessageWidth, nSide);
        // Switches the object's own style, so the branch below builds the edit; GetMsgBoxStyleEx
        // reports the added bits from then on.
        m_nMsgBoxStyleEx |= EXT_MB_EX_SELECTABLE_TEXT | EXT_MB_EX_TEXT_VSCROLL;
    }
    const DWORD dwExStyle = (m_nMsgBoxStyle & MB_RTLREADING) != 0 ? WS_EX_RTLREADING : 0;
    if ((m_nMsgBoxStyleEx & EXT_MB_EX_SELECTABLE_TEXT) != 0)
    {
        // The measured width is that of the text alone, so the bar is added back to get the width
        // of the control. The sum stays within nMaxWidth where there is room for the bar.
        if ((m_nMsgBoxStyleEx & EXT_MB_EX_TEXT_VSCROLL) != 0)
            m_nMessageWidth += ::GetSystemMetrics(SM_CXVSCROLL);
        // Minimum, maximum, then the room on the screen: the later limit wins. A text 40 high with
        // a minimum of 60 and a maximum of 50 ends at 50.
        if (m_nMinEditHeight > 0)
            m_nMessageHeight = std::max(m_nMessageHeight, m_nMinEditHeight);
        if (m_nMaxEditHeight > 0)
            m_nMessageHeight = std::min(m_nMessageHeight, m_nMaxEditHeight);
        m_nMessageHeight = std::min(m_nMessageHeight, nMaxHeight);
        DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP | ES_MULTILINE |
                        ES_AUTOVSCROLL | ES_NOHIDESEL | ES_READONLY;
        if ((m_nMsgBoxStyle & MB_RIGHT) != 0)
            dwStyle |= ES_RIGHT;
        if ((m_nMsgBoxStyleEx & EXT_MB_EX_TEXT_VSCROLL) != 0)
            dwStyle |= WS_VSCROLL;
        if (!m_wndEditMsg.CreateEx(dwExStyle, "EDIT", "", dwStyle, CRect(0, 0, 0, 0), this, ID_STATIC_CONTROL))
            return false;
        // A color of -1 means none was set, and the control keeps its own.
        if (m_clrEditText != static_cast<COLORREF>(-1))
            m_wndEditMsg.SetTextColor(m_clrEditText);
        if (m_clrEditBack != static_cast<COLORREF>(-1))
            m_wndEditMsg.SetBkColor(m_clrEditBack);
        m_wndEditMsg.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
        // The text set here has its line feeds paired; m_strMessage itself stays unchanged for the
        // clipboard and the checksum.
        m_wndEditMsg.SetWindowText(WithEditLineBreaks(m_strMessage));
        return true;
    }
    // SS_NOPREFIX shows an ampersand in the message as it is and matches the DT_NOPREFIX used for
    // measuring.
    DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | SS_NOPREFIX;
    if ((m_nMsgBoxStyle & MB_RIGHT) != 0)
        dwStyle |= SS_RIGHT;
    if (!m_wndLabelMsg.CreateEx(dwExStyle, "STATIC", m_strMessage, dwStyle, CRect(0, 0, 0, 0), this, ID_STATIC_CONTROL))
        return false;
    m_wndLabelMsg.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
    return true;
}

// Adds the "do not show" box when the style asks for it; the "display" wording wins if both bits
// are set. It starts checked unless EXT_MB_EX_CHECKBOX_UNCHECKED is given, so by default the
// answer is remembered. False means no box was wanted or its creation failed.
bool CExtMsgBox::CreateCheckBox()
{
    UINT nStringID = 0;
    if ((m_nMsgBoxStyle & EXT_MB_DO_NOT_DISPLAY_AGAIN) != 0)
        nStringID = IDS_EXT_MSGBOX_CHECK_DO_NOT_DISPLAY_AGAIN;
    else if ((m_nMsgBoxStyle & EXT_MB_DO_NOT_ASK_AGAIN) != 0)
        nStringID = IDS_EXT_MSGBOX_CHECK_DO_NOT_ASK_AGAIN;
    else
        return false;
    const CString strText = LoadResourceString(nStringID);
    {
        CClientDC dc(this);
        const CSize size = MeasureSingleLine(dc, strText);
        // The text width leaves out the check mark, so room for it is added in dialog units and
        // grows with the font.
        m_nCheckBoxWidth = size.cx + DialogUnitsToPixelsX(m_nCheckBoxGlyphRoom);
        m_nCheckBoxHeight = size.cy;
    }
    // BS_AUTOCHECKBOX toggles itself. Its state is read just when the box ends, in EndWithResult.
    m_hWndCheckBox = ::CreateWindowExA(
        0, "BUTTON", strText, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP | BS_AUTOCHECKBOX,
        0, 0, 0, 0, m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(IDDONOTSHOWAGAIN)), AfxGetInstanceHandle(),
        nullptr);
    if (m_hWndCheckBox == nullptr)
        return false;
    ::SendMessage(m_hWndCheckBox, BM_SETCHECK,
                  (m_nMsgBoxStyleEx & EXT_MB_EX_CHECKBOX_UNCHECKED) != 0 ? BST_UNCHECKED : BST_CHECKED, 0);
    ::SendMessage(m_hWndCheckBox, WM_SETFONT, reinterpret_cast<WPARAM>(GetDialogFontHandle()), FALSE);
    return true;
}

// Gives every button of the box its own mnemonic: a caption whose letter an
// earlier button took moves its mark to its first letter still free.
static void MakeMnemonicsDistinct(const std::vector<CExtMsgBox::msgbox_button_info_t*>& arrButtons)
{
    // Letters already in use, in upper case. The list is walked in button order, so an earlier
    // button keeps its letter and a later one has to give way.
    std::string strTaken;
    for (CExtMsgBox::msgbox_button_info_t* pInfo : arrButtons)
    {
        CString& strCaption = pInfo->m_strCaption;
        int nMark = -1;
        // Finds the first ampersand that marks a letter. Stopping one short of the end means a
        // mark has a character after it, which the code below relies on.
        for (int i = 0; i + 1 < strCaption.GetLength(); ++i)
        {
            if (strCaption[i] != '&')
                continue;
            if (strCaption[i + 1] != '&')
            {
                nMark = i;
                break;
            }
            ++i; // "&&" is a plain ampersand
        }
        // A caption without a mark is left without one and reserves no letter.
        if (nMark < 0)
            continue;
        const auto key = [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); };
        const char cMine = key(strCaption[nMark + 1]);
        if (strTaken.find(cMine) == std::string::npos)
        {
            strTaken += cMine;
            continue;
        }
        // Takes the old mark out and tries the letters from the left. With "I" taken, "&Ignore
        // All" becomes "Ignore All"; its "I" is taken and "g" is free, so it ends as "I&gnore
        // All". If no letter is free, strCaption is not written and keeps its original mark.
        CString strPlain = strCaption.Left(nMark) + strCaption.Mid(nMark + 1);
        for (int i = 0; i < strPlain.GetLength(); ++i)
        {
            const char c = strPlain[i];
            // Passes over spaces and punctuation, letters in use, and a character right after an
            // ampersand, so a literal "&&" pair is not mixed up with the new mark.
            if (!::IsCharAlphaNumericA(c) || strTaken.find(key(c)) != std::string::npos ||
                (i > 0 && strPlain[i - 1] == '&'))
                continue;
            strPlain.Insert(i, '&');
            strCaption = strPlain;
            strTaken += key(c);
            break;
        }
    }
}

// Gives the buttons one common size, that of the largest caption, and creates them in list order.
// It works on the entries DefineButtons made, so it must follow it. The result is false if a
// button failed, but the others are still there.
bool CExtMsgBox::CreateButtons()
{
    // Comes before measuring because it rewrites the captions that are measured and shown.
    MakeMnemonicsDistinct(m_arrButtons);
    m_nButtonWidth = DialogUnitsToPixelsX(m_nMinButtonWidth);
    m_nButtonHeight = DialogUnitsToPixelsY(m_nMinButtonHeight);
    {
        CClientDC dc(this);
        for (const msgbox_button_info_t* pInfo : m_arrButtons)
        {
            // Measured with the starting count appended, so the button does not need to grow when
            // OnTimer adds the counter. The window itself is created with the plain caption, and
            // the counter appears at the first tick.
            const CSize size = MeasureSingleLine(dc, FormatButtonCaption(*pInfo, true));
            m_nButtonWidth = std::max(m_nButtonWidth, static_cast<int>(size.cx));
            m_nButtonHeight = std::max(m_nButtonHeight, static_cast<int>(size.cy));
        }
    }
    m_nButtonWidth += 2 * DialogUnitsToPixelsX(m_nButtonPaddingX);
    m_nButtonHeight += 2 * DialogUnitsToPixelsY(m_nButtonPaddingY);
    const HFONT hFont = GetDialogFontHandle();
    bool bAll = true;
    m_arrButtonWnds.clear();
    for (const msgbox_button_info_t* pInfo : m_arrButtons)
    {
        const DWORD dwStyle =
            WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP |
            (static_cast<int>(pInfo->m_nButtonID) == m_nDefaultButtonID ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        const HWND hWndButton = ::CreateWindowExA(
            0, "BUTTON", pInfo->m_strCaption, dwStyle, 0, 0, m_nButtonWidth, m_nButtonHeight, m_hWnd,
            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(pInfo->m_nButtonID)), AfxGetInstanceHandle(), nullptr);
        // A button that failed is left out of m_arrButtonWnds, so RecalcLayout closes the row
        // without a gap.
        if (hWndButton == nullptr)
        {
            bAll = false;
            continue;
        }
        ::SendMessage(hWndButton, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
        m_arrButtonWnds.push_back(hWndButton);
    }
    return bAll;
}

// Places the controls and derives the window size from them; W and H grow as parts are added. With
// margins of 10, a 32x32 icon and a 200x40 text, the icon gives W 62, H 62 and a text start x of
// 52; the text then makes W 272 and H max(62, 5 + 40 + 20) = 65. The measured sizes must already
// be set. The room calculation in CreateMessageControl follows the same sums.
void CExtMsgBox::RecalcLayout()
{
    const int mx = DialogUnitsToPixelsX(m_nMarginX);
    const int my = DialogUnitsToPixelsY(m_nMarginY);
    const int g = DialogUnitsToPixelsX(m_nButtonGap);
    const int h = my / 2;
    int W = 2 * mx, H = 2 * my, x = mx;
    if (!m_bmpIcon.IsEmpty() && m_wndIcon.GetSafeHwnd() != nullptr)
    {
        const CSize sizeIcon = m_bmpIcon.GetSize();
        m_wndIcon.MoveWindow(mx, my, sizeIcon.cx, sizeIcon.cy, FALSE);
        W += sizeIcon.cx + mx;
        H = sizeIcon.cy + 3 * my;
        x = sizeIcon.cx + 2 * mx;
    }
    W += mx + m_nMessageWidth;
    H = std::max(H, h + m_nMessageHeight + 2 * my);
    CWnd* pMessage = m_wndEditMsg.GetSafeHwnd() != nullptr ? static_cast<CWnd*>(&m_wndEditMsg) : &m_wndLabelMsg;
    if (pMessage->GetSafeHwnd() != nullptr)
        pMessage->MoveWindow(x, my, m_nMessageWidth, m_nMessageHeight, FALSE);
    // The check box lines up with the text and not with the icon, and pushes the button row down.
    if (m_hWndCheckBox != nullptr && ::IsWindow(m_hWndCheckBox))
    {
        const int nTop = h + 2 * my + m_nMessageHeight;
        ::MoveWindow(m_hWndCheckBox, x, nTop, m_nCheckBoxWidth, m_nCheckBoxHeight, FALSE);
        W = std::max(W, x + mx + m_nCheckBoxWidth);
        H = std::max(H, my + m_nCheckBoxHeight + nTop);
    }
    const int n = static_cast<int>(m_arrButtonWnds.size());
    const int nTotal = n > 0 ? n * m_nButtonWidth + (n - 1) * g : 0;
    // Here H is the top of the button row. Two buttons of 80 with a gap of 6 take 166; in a width
    // of 272 the row starts at 53 when centered, or at 96 with EXT_MB_RIGHT_BUTTONS.
    W = std::max(W, nTotal + 2 * mx);
    int nLeft = (m_nMsgBoxStyle & EXT_MB_RIGHT_BUTTONS) != 0 ? W - nTotal - mx : (W - nTotal) / 2;
    for (HWND hWndButton : m_arrButtonWnds)
    {
        ::MoveWindow(hWndButton, nLeft, H, m_nButtonWidth, m_nButtonHeight, FALSE);
        nLeft += m_nButtonWidth + g;
    }
    // The frame around the client area is the skin's: keep its size.
    CRect rcWindow, rcClient;
    GetWindowRect(&rcWindow);
    GetClientRect(&rcClient);
    const int cx = rcWindow.Width() - rcClient.Width() + W;
    const int cy = rcWindow.Height() - rcClient.Height() + H + my + m_nButtonHeight;
    SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The skin may answer the new size with a frame of another size.
    GetWindowRect(&rcWindow);
    GetClientRect(&rcClient);
    if (rcClient.Width() != W || rcClient.Height() != H + my + m_nButtonHeight)
        SetWindowPos(nullptr, 0, 0, rcWindow.Width() - rcClient.Width() + W,
                     rcWindow.Height() - rcClient.Height() + H + my + m_nButtonHeight,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Centering has to wait for the final size. The moves above did not repaint, so the whole box
    // is drawn once afterwards.
    CenterWindow();
    Invalidate();
}

bool CExtMsgBox::CopyToClipboard()
{
    // A clipboard held by another program is left alone.
    if (!::OpenClipboard(m_hWnd))
        return false;
    ::EmptyClipboard();
    // CF_TEXT is null-terminated, so one byte is added: "abc" needs 4 bytes.
    const SIZE_T cb = static_cast<SIZE_T>(m_strMessage.GetLength()) + 1;
    bool bDone = false;
    if (HGLOBAL hData = ::GlobalAlloc(GMEM_MOVEABLE, cb))
    {
        if (void* pData = ::GlobalLock(hData))
        {
            std::memcpy(pData, static_cast<LPCTSTR>(m_strMessage), cb);
            ::GlobalUnlock(hData);
            // After a successful SetClipboardData the system owns the block and it must not be
            // freed here.
            bDone = ::SetClipboardData(CF_TEXT, hData) != nullptr;
        }
        // The clipboard owns the block only when it took it.
        if (!bDone)
            ::GlobalFree(hData);
    }
    ::CloseClipboard();
    return bDone;
}

void CExtMsgBox::OnHelpRequest()
{
    WinHelp(m_nHelpID, HELP_CONTEXT);
}

// Stores the answer if the check box is there and checked, then ends the dialog. Buttons, keys and
// the close command come through here. The expiry in OnTimer calls EndDialog directly, so an
// answer given by time-out is not remembered.
void CExtMsgBox::EndWithResult(int nResult)
{
    if ((m_nMsgBoxStyle & (EXT_MB_DO_NOT_DISPLAY_AGAIN | EXT_MB_DO_NOT_ASK_AGAIN)) != 0 && m_hWndCheckBox != nullptr &&
        ::IsWindow(m_hWndCheckBox) && ::SendMessage(m_hWndCheckBox, BM_GETCHECK, 0, 0) == BST_CHECKED)
    {
        if (CWinApp* pApp = AfxGetApp())
            pApp->WriteProfileInt(kMsgBoxProfileSection, GetRegistryEntryName(), nResult);
    }
    EndDialog(nResult);
}

// Used in pairs: OnInitDialog disables when a locked count-down starts and OnTimer enables when it
// has run out. The message text stays usable in between.
void CExtMsgBox::EnableButtonsAndCheckBox(bool bEnable)
{
    for (HWND hWndButton : m_arrButtonWnds)
        if (::IsWindow(hWndButton))
            ::EnableWindow(hWndButton, bEnable ? TRUE : FALSE);
    if (m_hWndCheckBox != nullptr && ::IsWindow(m_hWndCheckBox))
        ::EnableWindow(m_hWndCheckBox, bEnable ? TRUE : FALSE);
}

// Returns a remembered answer without showing anything, or else builds the template in memory and
// runs the dialog. The result is the id the box ended with, or -1 if the template could not be
// built.
INT_PTR CExtMsgBox::DoModal()
{
    if ((m_nMsgBoxStyle & (EXT_MB_DO_NOT_DISPLAY_AGAIN | EXT_MB_DO_NOT_ASK_AGAIN)) != 0)
    {
        CWinApp* pApp = AfxGetApp();
        // -1 is the value for a missing entry. GetProfileInt returns it unsigned, so the cast is
        // needed for the comparison below.
        const int nStored =
            pApp != nullptr ? static_cast<int>(pApp->GetProfileInt(kMsgBoxProfileSection, GetRegistryEntryName(), -1))
                            : -1;
        // Only an answer this box could give is taken; anything else stored
        // there (edited, or left by another button set) shows the box.
        if (nStored != -1 && IsButtonOfStyle(nStored))
            return nStored;
    }
    DWORD dwStyle = 0x96C800C4;
    if ((m_nMsgBoxStyle & MB_SYSTEMMODAL) != 0)
        dwStyle |= DS_SYSMODAL;
    DWORD dwExStyle = 0;
    if (g_ResourceManager->IsLayoutRTL())
        dwExStyle |= WS_EX_LAYOUTRTL;
    if ((m_nMsgBoxStyle & MB_TOPMOST) != 0)
        dwExStyle |= WS_EX_TOPMOST;
    // Takes the face of the toolkit's normal font. If that font is missing the name stays empty
    // and the template is still well formed.
    CString strFace;
    LOGFONT lf = {};
    if (g_PaintManager->m_FontNormal.GetSafeHandle() != nullptr && g_PaintManager->m_FontNormal.GetLogFont(&lf))
        strFace = lf.lfFaceName;
    HGLOBAL hTemplate = BuildMsgBoxTemplate(dwStyle, dwExStyle, strFace);
    if (hTemplate == nullptr)
        return -1;
    // The given parent is used just while it is a live window; otherwise the main window owns the
    // box, so it still opens over the application.
    CWnd* pParent = m_hWndParentMsgBox != nullptr && ::IsWindow(m_hWndParentMsgBox)
                        ? CWnd::FromHandle(m_hWndParentMsgBox)
                        : AfxGetMainWnd();
    // InitModalIndirect expects a dialog without a template name, so the name is cleared first.
    m_lpszTemplateName = nullptr;
    InitModalIndirect(hTemplate, pParent);
    const INT_PTR nResult = CDialog::DoModal();
    // Drops the member's copy of the handle before the block is freed, so the object does not keep
    // a handle to freed memory.
    m_hDialogTemplate = nullptr;
    ::GlobalFree(hTemplate);
    return nResult;
}

// The order matters: DefineButtons supplies the entries and the icon, the create steps measure and
// make the controls, subclassing needs the child windows to exist, and RecalcLayout needs the
// sizes. The create results are ignored, so a missing part leaves the rest of the box working.
BOOL CExtMsgBox::OnInitDialog()
{
    if (!CExtNCW<CExtResizableDialog>::OnInitDialog())
        return FALSE;
    ModifyStyle(0, WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
    SetWindowText(m_strCaption);
    m_nIDHelp = m_nHelpID;
    ::SetWindowContextHelpId(m_hWnd, m_nHelpID);
    DefineButtons();
    CreateIconControl();
    CreateMessageControl();
    CreateCheckBox();
    CreateButtons();
    SubclassChildControls(m_hWnd);
    RecalcLayout();
    // The icon bits choose the sound, including the exclamation bit ApplyDefaultIcon may have
    // added.
    if ((m_nMsgBoxStyle & EXT_MB_NO_SOUND) == 0)
        ::MessageBeep(m_nMsgBoxStyle & MB_ICONMASK);
    if ((m_nMsgBoxStyle & MB_SETFOREGROUND) != 0)
        ::SetForegroundWindow(m_hWnd);
    // With no cancel button there is no answer for closing the window, so the system menu's close
    // entry is grayed. OnWndMsg holds back WM_CLOSE for the same reason.
    if (m_nCancelButtonID < 0)
        if (CMenu* pSysMenu = GetSystemMenu(FALSE))
            pSysMenu->EnableMenuItem(SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    if (m_nTimeoutSeconds > 0)
    {
        if (m_bLockButtonsDuringTimeout)
            EnableButtonsAndCheckBox(false);
        m_nTimerID = SetTimer(TIMER_ID_TIMEOUT, TIMER_PERIOD_MS, nullptr);
    }
    // FALSE tells the dialog manager that the focus was set here; TRUE would let it move the focus
    // to its own first control.
    if (m_nDefaultButtonID >= 0)
        if (CWnd* pDefault = GetDlgItem(m_nDefaultButtonID))
        {
            pDefault->SetFocus();
            return FALSE;
        }
    return TRUE;
}

// Counts down one unit per tick and refreshes the counter on the default button; timers with
// another id go to the base class. A time-out of 3 passes through 2 and 1 and expires on the third
// tick.
void CExtMsgBox::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != TIMER_ID_TIMEOUT)
    {
        CExtNCW<CExtResizableDialog>::OnTimer(nIDEvent);
        return;
    }
    const bool bExpired = OnTimeoutTick();
    if (bExpired)
    {
        // The timer and the count are cleared before the buttons are enabled, so
        // IsTimeoutLockRunning is already false when the user can click again.
        KillTimer(TIMER_ID_TIMEOUT);
        m_nTimerID = 0;
        m_nTimeoutSeconds = 0;
        if (m_bLockButtonsDuringTimeout)
            EnableButtonsAndCheckBox(true);
        else
            EndDialog(m_nDefaultButtonID);
    }
    // Runs after expiry too: with the count at zero FormatButtonCaption returns the plain caption
    // and the counter disappears. EndDialog just marks the dialog for closing, so the button
    // window still exists at this point.
    for (const msgbox_button_info_t* pInfo : m_arrButtons)
        if (static_cast<int>(pInfo->m_nButtonID) == m_nDefaultButtonID)
            if (CWnd* pButton = GetDlgItem(m_nDefaultButtonID))
                pButton->SetWindowText(FormatButtonCaption(*pInfo, true));
}

bool CExtMsgBox::OnTimeoutTick()
{
    // The count is unsigned, so decrementing zero would wrap to a huge time-out.
    if (m_nTimeoutSeconds == 0)
        return true;
    --m_nTimeoutSeconds;
    return m_nTimeoutSeconds == 0;
}

// Handles the keys before the dialog manager or the focused control sees them. TRUE swallows the
// key, and what is not handled goes to the base class. Other windows' messages are left alone by
// the check of the window handle.
BOOL CExtMsgBox::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && m_hWnd != nullptr && (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd)))
    {
        // While the buttons are locked no key press may get through, or Enter and Escape could end
        // the box early.
        if (IsTimeoutLockRunning())
            return TRUE;
        const bool bCtrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
        const bool bShift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
        const bool bAlt = (::GetKeyState(VK_MENU) & 0x8000) != 0;
        switch (pMsg->wParam)
        {
        case VK_RETURN:
        {
            const HWND hWndFocus = ::GetFocus();
            if (hWndFocus == nullptr || !::IsWindow(hWndFocus))
                break;
            if (std::find(m_arrButtonWnds.begin(), m_arrButtonWnds.end(), hWndFocus) != m_arrButtonWnds.end())
                m_nDefaultButtonID = ::GetDlgCtrlID(hWndFocus);
            // With no default button the key is swallowed and the box stays open.
            if (m_nDefaultButtonID >= 0)
                EndWithResult(m_nDefaultButtonID);
            return TRUE;
        }
        // Escape is swallowed even when there is no cancel button; passed on, it would become the
        // dialog manager's own IDCANCEL.
        case VK_ESCAPE:
        case VK_CANCEL:
            if (m_nCancelButtonID >= 0)
                EndWithResult(m_nCancelButtonID);
            return TRUE;
        case 'C':
        case VK_INSERT:
            // Copies the whole message, whatever is selected in the edit. With
            // EXT_MB_EX_NO_COPY_KEYS the key is still swallowed, so the edit does not copy on its
            // own. A plain "C" goes on to the base class.
            if (bCtrl && !bShift && !bAlt)
            {
                if ((m_nMsgBoxStyleEx & EXT_MB_EX_NO_COPY_KEYS) == 0)
                    CopyToClipboard();
                return TRUE;
            }
            break;
        // Swallowed even without EXT_MB_EX_F1_HELP, so F1 does not reach the framework's own help
        // handling.
        case VK_F1:
            if ((m_nMsgBoxStyleEx & EXT_MB_EX_F1_HELP) != 0)
                OnHelpRequest();
            return TRUE;
        default:
            break;
        }
    }
    return CExtNCW<CExtResizableDialog>::PreTranslateMessage(pMsg);
}

BOOL CExtMsgBox::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Notification code 0 is a button click or a command, and a null pHandlerInfo means it is to
    // be carried out. Other notifications and handler queries go to the base class.
    if (nCode == 0 && pHandlerInfo == nullptr && m_hWnd != nullptr)
    {
        // Help and copy are handled before the general button case, so clicking them leaves the
        // box open.
        if (nID == IDHELP)
        {
            OnHelpRequest();
            return TRUE;
        }
        if (nID == IDCOPY)
        {
            CopyToClipboard();
            return TRUE;
        }
        // Commands of the box's own buttons end it; the check box, the
        // static controls and ids of no button (the dialog manager's IDOK or
        // IDCANCEL of a box without such a button) do not.
        const bool bButton = std::any_of(m_arrButtons.begin(), m_arrButtons.end(),
                                         [nID](const msgbox_button_info_t* p) { return p->m_nButtonID == nID; });
        if (bButton && nID != IDDONOTSHOWAGAIN)
        {
            // During a locked count-down the command counts as handled but does not end the box.
            if (!IsTimeoutLockRunning())
                EndWithResult(static_cast<int>(nID));
            return TRUE;
        }
    }
    return CExtNCW<CExtResizableDialog>::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CExtMsgBox::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Closing the window answers with the cancel button, through EndWithResult so that it can be
    // remembered. Without a cancel button, or while the lock is running, the message is consumed
    // and the box stays.
    if (message == WM_CLOSE)
    {
        if (pResult != nullptr)
            *pResult = 0;
        if (!IsTimeoutLockRunning() && m_nCancelButtonID >= 0)
            EndWithResult(m_nCancelButtonID);
        return TRUE;
    }
    return CExtNCW<CExtResizableDialog>::OnWndMsg(message, wParam, lParam, pResult);
}

// Builds the box on the stack, runs it modally and returns the id of the answer, a remembered one,
// or -1 if the template could not be built. The other free functions and the service end up here.
int ExtMsgBoxRun(HWND hWndParent, LPCTSTR strMessage, LPCTSTR strCaption, UINT nMsgBoxStyle, UINT nHelpID,
                 LPCTSTR strUniqueID, UINT nMsgBoxStyleEx, UINT nTimeoutSeconds, bool bLockButtonsDuringTimeout,
                 const CExtBitmap* pBmpIcon)
{
    // A window that holds the mouse capture, during a drag for instance, would keep receiving the
    // mouse input meant for the box.
    if (::GetCapture() != nullptr)
        ::ReleaseCapture();
    CExtMsgBox box(hWndParent, strMessage, strCaption, nMsgBoxStyle, nHelpID, strUniqueID, nMsgBoxStyleEx);
    // With a time-out of 0 the lock flag is ignored as well, since there is nothing to wait for.
    if (nTimeoutSeconds != 0)
        box.SetTimeout(nTimeoutSeconds, bLockButtonsDuringTimeout);
    // Has to come before DoModal: DefineButtons loads a system icon just when the image is still
    // empty.
    if (pBmpIcon != nullptr && !pBmpIcon->IsEmpty())
        box.GetIconImage().AssignFrom(*pBmpIcon);
    return static_cast<int>(box.DoModal());
}

int ExtMsgBox(HWND hWndParent, LPCTSTR strMessage, LPCTSTR strCaption, UINT nMsgBoxStyle, UINT nHelpID,
              LPCTSTR strUniqueID, UINT nMsgBoxStyleEx, UINT nTimeoutSeconds, bool bLockButtonsDuringTimeout,
              const CExtBitmap* pBmpIcon)
{
    return ExtMsgBoxRun(hWndParent, strMessage, strCaption, nMsgBoxStyle, nHelpID, strUniqueID, nMsgBoxStyleEx,
                        nTimeoutSeconds, bLockButtonsDuringTimeout, pBmpIcon);
}

int ExtMsgBoxFromResourceRun(HWND hWndParent, UINT nMessageID, UINT nCaptionID, UINT nMsgBoxStyle, UINT nHelpID,
                             LPCTSTR strUniqueID, UINT nMsgBoxStyleEx, UINT nTimeoutSeconds,
                             bool bLockButtonsDuringTimeout, const CExtBitmap* pBmpIcon)
{
    CString strMessage, strCaption;
    if (!g_ResourceManager->LoadString(strMessage, nMessageID))
        strMessage.Empty();
    // A caption id of 0 or a missing string leaves the caption empty, and the constructor then
    // uses the application name.
    if (nCaptionID != 0 && !g_ResourceManager->LoadString(strCaption, nCaptionID))
        strCaption.Empty();
    return ExtMsgBoxRun(hWndParent, strMessage, strCaption, nMsgBoxStyle, nHelpID, strUniqueID, nMsgBoxStyleEx,
                        nTimeoutSeconds, bLockButtonsDuringTimeout, pBmpIcon);
}

int ExtMsgBoxFromResource(HWND hWndParent, UINT nMessageID, UINT nCaptionID, UINT nMsgBoxStyle, UINT nHelpID,
                          LPCTSTR strUniqueID, UINT nMsgBoxStyleEx, UINT nTimeoutSeconds,
                          bool bLockButtonsDuringTimeout, const CExtBitmap* pBmpIcon)
{
    return ExtMsgBoxFromResourceRun(hWndParent, nMessageID, nCaptionID, nMsgBoxStyle, nHelpID, strUniqueID,
                                    nMsgBoxStyleEx, nTimeoutSeconds, bLockButtonsDuringTimeout, pBmpIcon);
}

void InstallMessageBoxServices()
{
    // The static object outlives this call, which it must because its address is handed to the
    // service registry. Repeated calls install the same object.
    static CExtMsgBoxServices s_services;
    CExtServices::Install<CExtMessageBoxServices>(&s_services);
}
