/*
 * Builds and runs a modal message box from a style word. The constructor turns the style into a
 * list of buttons, a default index and an icon; OnInitDialog measures the text, sizes the window
 * and creates the controls. Clicks, Escape and the close command meet in EndWith, which ends the
 * dialog only with the id of a button the box has. ShowAppMessageBox asks the installed answerer
 * first, then picks an owner and runs the dialog.
 */
#include "client/message_box.h"

#include <mutex>

namespace {

// The box's in-memory template: a modal frame with a caption and a system
// menu, no controls, no font (every control is created at run time).
struct alignas(4) MessageBoxTemplate
{
    // The dialog manager expects a template aligned to 4 bytes, with the menu, class and title
    // words directly after the header. Zero in each means no menu, the standard dialog class and
    // an empty title.
    DLGTEMPLATE header;
    WORD menu, windowClass, title;
};
const MessageBoxTemplate kTemplate = {
    {WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 0, 0, 0}, 0, 0, 0};

const char kOk[] = "Ok";
const char kCancel[] = "Cancelar";
const char kYes[] = "&Sim";
const char kNo[] = "&Não";
const char kRetry[] = "&Tentar novamente";

// Guards g_answerer, which may be set and read from different threads.
std::mutex g_answererLock;
MessageBoxAnswerer g_answerer;

} // namespace

BEGIN_MESSAGE_MAP(CMessageBox, CExtNCW<CExtResizableDialog>)
    ON_WM_CLOSE()
    ON_WM_CTLCOLOR()
    ON_WM_FONTCHANGE()
END_MESSAGE_MAP()

CMessageBox::CMessageBox(LPCSTR text, LPCSTR caption, UINT style, CWnd* pOwner)
    : m_text(text ? text : ""), m_caption(caption ? caption : ""), m_textColour(::GetSysColor(COLOR_BTNTEXT)),
      m_font(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)))
{
    // The template is only pointed to until DoModal runs, so it has to be static data.
    InitModalIndirect(&kTemplate.header, pOwner);
    // The default button bits become an index: MB_DEFBUTTON2 is 0x100 and gives 1. An index past
    // the last button matches none, and OnInitDialog then focuses the first button.
    m_default = int((style & MB_DEFMASK) >> 8);
    m_systemModal = (style & MB_SYSTEMMODAL) != 0;

    switch (style & MB_TYPEMASK)
    {
    case MB_OK:
        AddButton(kOk, IDOK);
        break;
    case MB_OKCANCEL:
        AddButton(kOk, IDOK);
        AddButton(kCancel, IDCANCEL);
        break;
    case MB_ABORTRETRYIGNORE:
        AddButton("&Abortar", IDABORT);
        AddButton(kRetry, IDRETRY);
        AddButton("&Ignorar", IDIGNORE);
        break;
    case MB_YESNOCANCEL:
        AddButton(kYes, IDYES);
        AddButton(kNo, IDNO);
        AddButton(kCancel, IDCANCEL);
        break;
    case MB_YESNO:
        AddButton(kYes, IDYES);
        AddButton(kNo, IDNO);
        break;
    case MB_RETRYCANCEL:
        AddButton(kRetry, IDRETRY);
        AddButton(kCancel, IDCANCEL);
        break;
    // Types 13 and 14 both offer the answers for all; 14 adds Cancel as the fifth button.
    case 13:
    case 14:
        AddButton(kYes, IDYES);
        AddButton(kNo, IDNO);
        AddButton("Sim p/ &todos", IDYESTOALL);
        AddButton("Não p/ to&dos", IDNOTOALL);
        if ((style & MB_TYPEMASK) == 14)
            AddButton(kCancel, IDCANCEL);
        break;
    default:
        break;
    }
    if (style & MB_HELP)
        AddButton("&Ajuda", IDHELP);
    // A box without a button could never be closed: it gets an Ok.
    if (m_buttons.empty())
        AddButton(kOk, IDOK);

    LPCSTR icon = nullptr;
    switch (style & MB_ICONMASK)
    {
    case MB_ICONHAND:
        icon = IDI_HAND;
        break;
    case MB_ICONQUESTION:
        icon = IDI_QUESTION;
        break;
    case MB_ICONEXCLAMATION:
        icon = IDI_EXCLAMATION;
        break;
    case MB_ICONASTERISK:
        icon = IDI_ASTERISK;
        break;
    default:
        break;
    }
    if (icon)
        m_icon = ::LoadIcon(nullptr, icon);
}

CMessageBox::~CMessageBox()
{
    // The controls are created with new in OnInitDialog, so they are deleted here; for a box that
    // was never shown the pointers are still null.
    for (CButtonInfo& b : m_buttons)
        delete b.button;
    delete m_textWnd;
    delete m_iconWnd;
}

void CMessageBox::AddButton(LPCSTR text, int id, bool enabled)
{
    CButtonInfo info;
    info.id = id;
    info.enabled = enabled;
    info.text = text;
    m_buttons.push_back(info);
    // With Ok and Cancel, Ok first sets index 0 and Cancel then takes over with 1. With Yes and No
    // alone the index stays -1 and Escape does nothing.
    if (enabled && (id == IDCANCEL || (id == IDOK && m_escape < 0)))
        m_escape = int(m_buttons.size()) - 1;
}

int CMessageBox::FindButton(int id) const
{
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i].id == id)
            return int(i);
    return -1;
}

BOOL CMessageBox::OnInitDialog()
{
    SetWindowText(m_caption);
    // Closing the window answers IDCANCEL, so the close command stays only where an enabled Cancel
    // exists. A box with just an Ok loses it, though Escape still ends that box.
    if (m_escape < 0 || m_buttons[size_t(m_escape)].id != IDCANCEL)
    {
        if (CMenu* menu = GetSystemMenu(FALSE))
            menu->DeleteMenu(SC_CLOSE, MF_BYCOMMAND);
    }
    CExtNCW<CExtResizableDialog>::OnInitDialog();
    ShowSizeGripper(false);

    // Metrics of the dialog font.
    TEXTMETRIC tm = {};
    HDC hdc = ::GetDC(m_hWnd);
    // The text has to be measured with the font the controls will use, or the sizes below would
    // not fit it.
    HGDIOBJ oldFont = ::SelectObject(hdc, m_font);
    ::GetTextMetrics(hdc, &tm);
    const int cw = tm.tmAveCharWidth, th = tm.tmHeight;
    // All distances scale with the font, in integer arithmetic. With cw 6 and th 13 a button is 90
    // x 22 with a gap of 6, the icon gap is 15, the margins are 10 and 11, and spaceV is 16.
    const int buttonWidth = cw * 60 / 4, buttonHeight = th * 14 / 8, buttonGap = cw;
    const int iconGap = cw * 10 / 4, marginX = cw * 7 / 4, marginY = th * 7 / 8, spaceV = th * 10 / 8;
    const int iconWidth = m_icon ? ::GetSystemMetrics(SM_CXICON) : 0;
    const int iconHeight = m_icon ? ::GetSystemMetrics(SM_CYICON) : 0;
    const int n = int(m_buttons.size());
    const int rowWidth = n * buttonWidth + (n - 1) * buttonGap;
    const int iconPart = m_icon ? iconWidth + iconGap : 0;

    // Text lines end at each "\r\n"; a final one starts no further line.
    int textWidth = rowWidth - iconPart;
    // The text area starts as wide as the button row less the icon's part: two buttons of 90 with
    // a gap of 6 make 186, less 47 for a 32-pixel icon leaves 139. One button would leave 43,
    // which is raised to 50.
    if (textWidth < 50)
        textWidth = 50;
    int lines = 0;
    LPCSTR p = m_text;
    // Empty lines in the middle count: "A\r\n\r\nB" gives three lines, while "A\r\n" gives one. A
    // lone "\n" is not taken as a line end here.
    while (*p)
    {
        LPCSTR end = strstr(p, "\r\n");
        const int length = end ? int(end - p) : int(strlen(p));
        SIZE size = {};
        ::GetTextExtentPoint32A(hdc, p, length, &size);
        if (size.cx > textWidth)
            textWidth = size.cx;
        ++lines;
        p = end ? end + 2 : p + length;
    }
    ::SelectObject(hdc, oldFont);
    ::ReleaseDC(m_hWnd, hdc);
    const int textHeight = lines * th;
    // Text lower than the icon gets the missing height: one line of 13 beside an icon of 32 gives
    // 19, and half of it, 9, moves the text down towards the icon's middle.
    const int extra = (m_icon && textHeight < iconHeight) ? iconHeight - textHeight : 0;

    const int width = textWidth + 2 * (marginX + ::GetSystemMetrics(SM_CXDLGFRAME)) + buttonGap + iconPart;
    const int height = 2 * (marginY + ::GetSystemMetrics(SM_CYDLGFRAME)) + ::GetSystemMetrics(SM_CYCAPTION) + extra +
                       textHeight + spaceV + buttonHeight;
    // SWP_NOZORDER would make Windows ignore the topmost position, so it is left out for a
    // system-modal box.
    SetWindowPos(m_systemModal ? &CWnd::wndTopMost : nullptr, 0, 0, width, height,
                 SWP_NOMOVE | SWP_NOACTIVATE | (m_systemModal ? 0 : SWP_NOZORDER));
    // Centring depends on the final size, so it follows the resize, which itself keeps the
    // position.
    CenterWindow();

    if (m_icon)
    {
        m_iconWnd = new CStatic;
        m_iconWnd->Create(nullptr, WS_CHILD | WS_VISIBLE | SS_ICON,
                          CRect(marginX, marginY, marginX + iconWidth, marginY + iconHeight), this, 0xFFFF);
        m_iconWnd->SetIcon(m_icon);
    }
    m_textWnd = new CStatic;
    m_textWnd->Create(m_text, WS_CHILD | WS_VISIBLE | SS_NOPREFIX,
                      CRect(marginX + iconPart, marginY + extra / 2, textWidth + marginX + iconPart,
                            textHeight + extra / 2 + marginY),
                      this, 0xFFFF);
    m_textWnd->SendMessage(WM_SETFONT, WPARAM(m_font), TRUE);

    CRect client;
    GetClientRect(&client);
    int left = (client.Width() - rowWidth) / 2;
    CWnd* focus = nullptr;
    for (int i = 0; i < n; ++i)
    {
        CButtonInfo& b = m_buttons[size_t(i)];
        DWORD buttonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
        // Only the first button opens a group, so the arrow keys move through the whole row.
        if (i == 0)
            buttonStyle |= WS_GROUP;
        if (!b.enabled)
            buttonStyle |= WS_DISABLED;
        if (i == m_default)
            buttonStyle |= BS_DEFPUSHBUTTON;
        b.button = new CExtButton;
        b.button->Create(
            b.text, buttonStyle,
            CRect(left, client.bottom - marginY - buttonHeight, left + buttonWidth, client.bottom - marginY), this,
            UINT(b.id));
        b.button->SendMessage(WM_SETFONT, WPARAM(m_font), TRUE);
        if (i == m_default)
            focus = b.button;
        left += buttonWidth + buttonGap;
    }
    if (focus)
    {
        // A focus button exists only when m_default matched an index, so the lookup is within
        // range. Enter now triggers this button.
        SetDefID(UINT(m_buttons[size_t(m_default)].id));
        GotoDlgCtrl(focus);
    }
    else if (n > 0)
    {
        GotoDlgCtrl(m_buttons[0].button);
    }
    // FALSE keeps the focus set above; TRUE would let the dialog manager set its own.
    return FALSE;
}

void CMessageBox::EndWith(int id)
{
    // An id without a button is ignored, so the caller only gets answers the box offered.
    if (FindButton(id) >= 0)
        EndDialog(id);
}

BOOL CMessageBox::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    // BN_CLICKED is 0, so the IDOK and IDCANCEL that the dialog manager sends for Enter and Escape
    // pass this test as well; EndWith sorts out those without a button.
    if (HIWORD(wParam) == BN_CLICKED && id >= 1)
        EndWith(id);
    // Other commands (Enter without an Ok, Escape from the dialog manager)
    // end nothing.
    return TRUE;
}

void CMessageBox::OnClose()
{
    EndWith(IDCANCEL);
}

BOOL CMessageBox::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE)
    {
        if (m_escape >= 0)
            EndWith(m_buttons[size_t(m_escape)].id);
        // Escape is consumed even when no button answers it, so the dialog manager never turns it
        // into IDCANCEL.
        return TRUE;
    }
    return CExtNCW<CExtResizableDialog>::PreTranslateMessage(pMsg);
}

HBRUSH CMessageBox::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    HBRUSH brush = CExtNCW<CExtResizableDialog>::OnCtlColor(pDC, pWnd, nCtlColor);
    if (nCtlColor == CTLCOLOR_STATIC)
        pDC->SetTextColor(m_textColour);
    return brush;
}

void CMessageBox::OnFontChange()
{
    CExtNCW<CExtResizableDialog>::OnFontChange();
    // Fetches the stock font again and hands it to the existing controls; the sizes worked out in
    // OnInitDialog stay.
    m_font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    for (CButtonInfo& b : m_buttons)
        if (b.button && b.button->GetSafeHwnd())
            b.button->SendMessage(WM_SETFONT, WPARAM(m_font), TRUE);
    if (m_textWnd && m_textWnd->GetSafeHwnd())
        m_textWnd->SendMessage(WM_SETFONT, WPARAM(m_font), TRUE);
}

void SetMessageBoxAnswerer(MessageBoxAnswerer answerer)
{
    std::lock_guard<std::mutex> lock(g_answererLock);
    g_answerer = std::move(answerer);
}

int ShowAppMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style)
{
    // The answerer is copied under the lock and called after its release. The mutex is not
    // recursive, so an answerer that shows a box or replaces itself would otherwise block on it.
    MessageBoxAnswerer answerer;
    {
        std::lock_guard<std::mutex> lock(g_answererLock);
        answerer = g_answerer;
    }
    if (answerer)
    {
        const int answer = answerer(text ? text : "", caption ? caption : "", style);
        if (answer != -1)
            return answer;
    }
    // A window of another thread never owns the box: windows belong to the
    // thread that shows them.
    CWnd* pOwner = nullptr;
    if (owner != nullptr && ::IsWindow(owner) && ::GetWindowThreadProcessId(owner, nullptr) == ::GetCurrentThreadId())
    {
        pOwner = CWnd::FromHandle(owner);
    }
    else if (CWnd* main = AfxGetMainWnd())
    {
        // Without one, the main window owns the box while the user works in
        // it: a modeless window of its (the loading dialog) would take the
        // box with it when it goes, before the user has read it. While a
        // modal dialog has disabled the main window, the box goes over that
        // dialog (the framework's choice for a box without an owner).
        HWND hMain = main->GetSafeHwnd();
        if (hMain != nullptr && ::GetWindowThreadProcessId(hMain, nullptr) == ::GetCurrentThreadId() &&
            ::IsWindowEnabled(hMain))
            pOwner = main;
    }
    CMessageBox box(text, caption, style, pOwner);
    return int(box.DoModal());
}
