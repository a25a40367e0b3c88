/*
 * Opens web and mail links through the shell and draws the button that triggers them. A target
 * first passes ClassifyHyperLinkTarget, which refuses it or yields the encoded text to open.
 * OpenByRules then tries three ways of opening that text, in an order set by the kind of link,
 * until one succeeds. The free function and the button share these rules, and both reach the
 * system through the opener that CExtHyperLinkOpener::Get returns and Install can replace. The
 * button adds state of its own: a successful open marks it visited, which painting can show as a
 * colour.
 */
#include "toolkit/frame/hyper_link_button.h"

#include "toolkit/frame/message_box_services.h"
#include "toolkit/frame/memory_dc.h"
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <intshcut.h>
#include <objbase.h>
#include <shellapi.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNCREATE(CExtHyperLinkButton, CExtButton)

namespace {

const char* const kVerbs[] = {"open", "edit", "print"};

// A number outside 0 to 2 falls back to "open", so callers need not check their verb.
LPCSTR VerbText(int nVerb)
{
    return nVerb >= 0 && nVerb <= 2 ? kVerbs[nVerb] : kVerbs[0];
}

// {FBF23B40-E3F0-101B-8488-00AA003E56F8} and {FBF23B80-...}.
const CLSID kClsidInternetShortcut = {0xFBF23B40, 0xE3F0, 0x101B, {0x84, 0x88, 0x00, 0xAA, 0x00, 0x3E, 0x56, 0xF8}};
const IID kIidUniformResourceLocatorA = {0xFBF23B80, 0xE3F0, 0x101B, {0x84, 0x88, 0x00, 0xAA, 0x00, 0x3E, 0x56, 0xF8}};

// Not owned: whoever installs an opener keeps it alive until another one, or null, is installed.
// Null selects the shell's opener.
CExtHyperLinkOpener* g_pInstalledOpener = nullptr;

// The target begins with the prefix, case ignored (_strnicmp, byte by
// byte).
bool TargetStartsWith(const char* s, const char* sPrefix)
{
    const size_t nLength = std::strlen(sPrefix);
    // The comparison stops at the end of a shorter target, which then differs. After a match the
    // character at the prefix's length can be read, being at worst the terminator;
    // ClassifyHyperLinkTarget relies on this.
    return _strnicmp(s, sPrefix, nLength) == 0;
}

} // namespace

// ---- the shell's opener ------------------------------------------------------------

bool CExtHyperLinkOpener::OpenWithInternetShortcut(LPCTSTR sTarget, int nVerb)
{
    // S_OK and S_FALSE both have to be balanced by CoUninitialize. A failure such as
    // RPC_E_CHANGED_MODE must not be, yet COM is then already running on the thread, so the
    // attempt goes on regardless.
    const HRESULT hrInit = ::CoInitialize(nullptr);
    IUniformResourceLocatorA* pLocator = nullptr;
    bool bOpened = false;
    if (SUCCEEDED(::CoCreateInstance(kClsidInternetShortcut, nullptr, CLSCTX_INPROC_SERVER, kIidUniformResourceLocatorA,
                                     reinterpret_cast<void**>(&pLocator))) &&
        pLocator != nullptr)
    {
        if (SUCCEEDED(pLocator->SetURL(sTarget, IURL_SETURL_FL_GUESS_PROTOCOL)))
        {
            URLINVOKECOMMANDINFOA info = {};
            info.dwcbSize = sizeof info;
            info.dwFlags = IURL_INVOKECOMMAND_FL_ALLOW_UI;
            info.hwndParent = ::GetDesktopWindow();
            info.pcszVerb = VerbText(nVerb);
            bOpened = SUCCEEDED(pLocator->InvokeCommand(&info));
        }
        // Released before CoUninitialize, which may unload the server that holds the object's
        // code.
        pLocator->Release();
    }
    if (SUCCEEDED(hrInit))
        ::CoUninitialize();
    return bOpened;
}

// The returned handle is really a number: above 32 means success, and lower values are the error
// codes that DescribeHyperLinkError puts into words.
int CExtHyperLinkOpener::OpenWithShellExecute(LPCTSTR sTarget, int nVerb)
{
    const HINSTANCE hResult =
        ::ShellExecuteA(::GetDesktopWindow(), VerbText(nVerb), sTarget, nullptr, nullptr, SW_SHOW);
    return static_cast<int>(reinterpret_cast<INT_PTR>(hResult));
}

int CExtHyperLinkOpener::OpenWithHtmlHandler(LPCTSTR sTarget, int nVerb)
{
    // The handler of the ".htm" class opens the target given as the file:
    // the command line is built by the shell, never here.
    char sClass[MAX_PATH] = {};
    // The lookup just establishes that ".htm" is registered with a non-empty class. The value read
    // is not passed on; the shell resolves the class again from lpClass.
    LONG nSize = sizeof sClass;
    if (::RegQueryValueA(HKEY_CLASSES_ROOT, ".htm", sClass, &nSize) != ERROR_SUCCESS || sClass[0] == '\0')
        return SE_ERR_FNF;
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof info;
    // SEE_MASK_CLASSNAME makes the shell use lpClass instead of deriving a class from the target.
    // SEE_MASK_FLAG_NO_UI silences its own error box, leaving any message to the caller, who gets
    // the code from hInstApp.
    info.fMask = SEE_MASK_CLASSNAME | SEE_MASK_FLAG_NO_UI;
    info.hwnd = ::GetDesktopWindow();
    info.lpVerb = VerbText(nVerb);
    info.lpFile = sTarget;
    info.lpClass = ".htm";
    info.nShow = SW_SHOW;
    ::ShellExecuteExA(&info);
    return static_cast<int>(reinterpret_cast<INT_PTR>(info.hInstApp));
}

void CExtHyperLinkOpener::ShowOpenError(LPCTSTR sMessage)
{
    // The toolkit's message box where it is installed.
    CExtServices::Get<CExtMessageBoxServices>().ShowMessageBox(nullptr, sMessage, nullptr, MB_ICONERROR);
}

CExtHyperLinkOpener& CExtHyperLinkOpener::Get()
{
    // Built on the first call. The callers here ask Get again for each operation, so a newly
    // installed opener takes effect with the next one.
    static CExtHyperLinkOpener shellOpener;
    return g_pInstalledOpener != nullptr ? *g_pInstalledOpener : shellOpener;
}

// Returns the previous opener so that a temporary replacement can be undone by installing it
// again. Null comes back when the shell's own was in use.
CExtHyperLinkOpener* CExtHyperLinkOpener::Install(CExtHyperLinkOpener* pOpener)
{
    CExtHyperLinkOpener* pPrevious = g_pInstalledOpener;
    g_pInstalledOpener = pOpener;
    return pPrevious;
}

// ---- the rules --------------------------------------------------------------------------

namespace {

// The target as the shell gets it: blanks, quotes and angle brackets
// percent-encoded, so that the link stays one argument of whatever command
// line its handler is started with (a quote would end the argument there).
CString EncodeForShell(LPCTSTR sTarget)
{
    static const char kHex[] = "0123456789ABCDEF";
    CString sEncoded;
    for (const char* p = sTarget; *p != '\0'; ++p)
    {
        // Made unsigned so that a byte from 0x80 up gives a table index of 0 to 15; a negative
        // char would index before the table.
        const unsigned char ch = static_cast<unsigned char>(*p);
        // A space (0x20) becomes "%20" and a quote (0x22) "%22". The percent sign itself is left
        // alone, so a target already encoded is not encoded twice: "a%20b c" gives "a%20b%20c".
        if (ch == ' ' || ch == '"' || ch == '<' || ch == '>' || ch == '`')
        {
            sEncoded += '%';
            sEncoded += kHex[ch >> 4];
            sEncoded += kHex[ch & 0x0F];
        }
        else
        {
            sEncoded += static_cast<char>(ch);
        }
    }
    return sEncoded;
}

// A mail link whose query names an attachment would have the mail program
// attach a local file chosen by whoever wrote the link.
bool MailLinkAsksForAttachment(LPCTSTR sTarget)
{
    const char* pszQuery = std::strchr(sTarget, '?');
    if (pszQuery == nullptr)
        return false;
    CString sQuery(pszQuery + 1);
    sQuery.MakeLower();
    // Any field whose name begins with "attach" ("attach", "attachment"),
    // written plainly or with its letters percent-encoded.
    for (int nStart = 0; nStart <= sQuery.GetLength();)
    {
        int nEnd = sQuery.Find('&', nStart);
        if (nEnd < 0)
            nEnd = sQuery.GetLength();
        CString sField = sQuery.Mid(nStart, nEnd - nStart);
        const int nEquals = sField.Find('=');
        // A field without '=' is taken as a name in full, so a bare "attach" is found as well.
        CString sName = nEquals >= 0 ? sField.Left(nEquals) : sField;
        CString sDecoded;
        for (int i = 0; i < sName.GetLength(); ++i)
        {
            // Decoding needs two hex digits after the percent sign; anything else is copied as it
            // stands. "%61ttach" becomes "attach", since 0x61 is 'a'.
            if (sName[i] == '%' && i + 2 < sName.GetLength() && isxdigit(static_cast<unsigned char>(sName[i + 1])) &&
                isxdigit(static_cast<unsigned char>(sName[i + 2])))
            {
                sDecoded += static_cast<char>(std::strtol(sName.Mid(i + 1, 2), nullptr, 16));
                i += 2;
            }
            else
            {
                sDecoded += sName[i];
            }
        }
        // Lowered a second time because decoding can bring capitals back: "%41" is 'A'. Trimming
        // likewise comes after decoding, to drop blanks written as "%20".
        sDecoded.MakeLower();
        sDecoded.Trim();
        if (sDecoded.Left(6) == "attach")
            return true;
        nStart = nEnd + 1;
    }
    return false;
}

} // namespace

EHyperLinkRoute ClassifyHyperLinkTarget(LPCTSTR sTarget, CString& sOpenText)
{
    sOpenText.Empty();
    if (sTarget == nullptr || *sTarget == '\0')
        return EHyperLinkRoute::Refused;
    // No control characters (a line break could smuggle a second argument
    // to whatever handles the link).
    for (const char* p = sTarget; *p != '\0'; ++p)
        if (static_cast<unsigned char>(*p) < 0x20 || *p == 0x7F)
            return EHyperLinkRoute::Refused;
    if (TargetStartsWith(sTarget, "http://"))
    {
        // The prefix is seven characters long, so a terminator at index 7 means an address with
        // nothing after the scheme.
        if (sTarget[7] == '\0')
            return EHyperLinkRoute::Refused;
        sOpenText = EncodeForShell(sTarget);
        return EHyperLinkRoute::WebLike;
    }
    if (TargetStartsWith(sTarget, "www.") || TargetStartsWith(sTarget, "web."))
    {
        sOpenText = CString("http://") + EncodeForShell(sTarget);
        return EHyperLinkRoute::WebLike;
    }
    // Has to come before the general mailto case below, which would accept the link.
    if (TargetStartsWith(sTarget, "mailto:") && sTarget[7] != '\0' && MailLinkAsksForAttachment(sTarget))
        return EHyperLinkRoute::Refused;
    // Https goes the same way as mail, not the WebLike way, so for it the HTML handler is the last
    // resort instead of the first.
    if ((TargetStartsWith(sTarget, "https://") && sTarget[8] != '\0') ||
        (TargetStartsWith(sTarget, "mailto:") && sTarget[7] != '\0'))
    {
        sOpenText = EncodeForShell(sTarget);
        return EHyperLinkRoute::Other;
    }
    return EHyperLinkRoute::Refused;
}

CString DescribeHyperLinkError(int nCode)
{
    struct Entry
    {
        int nCode;
        const char* sText;
    };
    static const Entry kEntries[] = {
        {0, "OS is out of memory or resources."},
        {2, "File was not found."},
        {3, "Path was not found."},
        {5, "OS denied access to the file."},
        {8, "Not enough memory."},
        {11, "EXE file is invalid (must run on other platform or error in its image)."},
        {26, "A sharing violation occurred."},
        {27, "The filename association is incomplete or invalid."},
        {28, "DDE transaction could not be completed due to request timed out."},
        {29, "DDE transaction failed."},
        {30, "DDE transaction was not completed due to other DDE transactions."},
        {31, "There is no application associated with the given filename extension."},
        {32, "DLL was not found."},
    };
    CString sDescription;
    for (const Entry& entry : kEntries)
        if (entry.nCode == nCode)
            sDescription = entry.sText;
    // A code missing from the table is shown in decimal and hexadecimal: 10 gives "Unknown Error
    // (10=0xA) occurred."
    if (sDescription.IsEmpty())
        sDescription.Format("Unknown Error (%d=0x%X) occurred.", nCode, static_cast<unsigned>(nCode));
    CString sMessage;
    sMessage.Format("Unable to open hyper link:\n%s", static_cast<LPCSTR>(sDescription));
    return sMessage;
}

namespace {

// The three routes in the order of the target's route; the first success
// wins. The error messages come from the routes asked to show them.
template <typename Routes>
bool OpenByRules(LPCTSTR sTarget, int nVerb, bool bShowErrors, Routes& routes)
{
    CString sOpenText;
    switch (ClassifyHyperLinkTarget(sTarget, sOpenText))
    {
    case EHyperLinkRoute::WebLike:
        return routes.Html(sOpenText, nVerb, bShowErrors) || routes.Shortcut(sOpenText, nVerb, bShowErrors) ||
               routes.Shell(sOpenText, nVerb, bShowErrors);
    case EHyperLinkRoute::Other:
        // False is passed whatever the caller asked for, so these links fail without a message;
        // the return value is the one sign of it.
        return routes.Shortcut(sOpenText, nVerb, false) || routes.Shell(sOpenText, nVerb, false) ||
               routes.Html(sOpenText, nVerb, false);
    case EHyperLinkRoute::Refused:
    default:
        return false;
    }
}

struct FreeRoutes
{
    bool Shortcut(LPCTSTR s, int nVerb, bool) { return CExtHyperLinkOpener::Get().OpenWithInternetShortcut(s, nVerb); }
    bool Shell(LPCTSTR s, int nVerb, bool bShowErrors)
    {
        const int nCode = CExtHyperLinkOpener::Get().OpenWithShellExecute(s, nVerb);
        if (nCode > 32)
            return true;
        if (bShowErrors)
            CExtHyperLinkOpener::Get().ShowOpenError(DescribeHyperLinkError(nCode));
        return false;
    }
    bool Html(LPCTSTR s, int nVerb, bool bShowErrors)
    {
        const int nCode = CExtHyperLinkOpener::Get().OpenWithHtmlHandler(s, nVerb);
        if (nCode > 32)
            return true;
        // SE_ERR_FNF is what OpenWithHtmlHandler returns when no ".htm" class is registered. It
        // stays silent, as the remaining routes can still open the link.
        if (bShowErrors && nCode != SE_ERR_FNF)
            CExtHyperLinkOpener::Get().ShowOpenError(DescribeHyperLinkError(nCode));
        return false;
    }
};

// Leads each route through the button's own methods instead of straight to the opener, while the
// order stays that of OpenByRules.
struct ButtonRoutes
{
    CExtHyperLinkButton& button;
    bool Shortcut(LPCTSTR s, int nVerb, bool bShowErrors)
    {
        return button.OpenWithInternetShortcut(s, nVerb, bShowErrors);
    }
    bool Shell(LPCTSTR s, int nVerb, bool bShowErrors) { return button.OpenWithShellExecute(s, nVerb, bShowErrors); }
    bool Html(LPCTSTR s, int nVerb, bool bShowErrors) { return button.OpenWithHtmlHandler(s, nVerb, bShowErrors); }
};

} // namespace

bool OpenHyperLinkTarget(LPCTSTR sTarget, int nVerb, bool bShowErrors)
{
    FreeRoutes routes;
    return OpenByRules(sTarget, nVerb, bShowErrors, routes);
}

// ---- the button ---------------------------------------------------------------------------

CExtHyperLinkButton::CExtHyperLinkButton()
{
    m_clrTextNormal = RGB(0, 0, 255);
    m_clrTextHover = RGB(255, 0, 0);
    m_rcTextMargins.SetRect(2, 2, 3, 3);
    m_nMnemonicFlags = static_cast<BYTE>(m_nMnemonicFlags & ~MNEMONIC_ON);
    // The hand drawn in code is the fallback for when the numbered cursor cannot be set.
    if (!SetButtonCursor(30264))
        m_hCursor = CreateHandCursor();
}

HCURSOR CExtHyperLinkButton::CreateHandCursor()
{
    // A pointing hand: '#' outline (black), '.' fill (white), ' ' clear.
    static const char* const kRows[] = {
        "     ##          ", "    #..#         ", "    #..#         ", "    #..#         ", "    #..###       ",
        "    #..#..###    ", "    #..#..#..##  ", " ## #..#..#..#.# ", "#..##........#.# ", "#...#..........# ",
        " #..#..........# ", "  #............# ", "  #...........#  ", "   #..........#  ", "   #.........#   ",
        "    #........#   ", "    #........#   ", "    ##########   ",
    };
    // One bit per pixel: a row of 32 takes 4 bytes, and each mask 128 bytes.
    const int nSize = 32;
    BYTE andMask[32 * 4];
    BYTE xorMask[32 * 4];
    // AND bits of 1 with XOR bits of 0 leave the screen as it is, so whatever the picture does not
    // cover, its short rows included, stays transparent.
    std::memset(andMask, 0xFF, sizeof andMask);
    std::memset(xorMask, 0x00, sizeof xorMask);
    for (int y = 0; y < static_cast<int>(sizeof kRows / sizeof kRows[0]); ++y)
        for (int x = 0; kRows[y][x] != '\0' && x < nSize; ++x)
        {
            const char c = kRows[y][x];
            if (c == ' ')
                continue;
            // The leftmost pixel is the highest bit. Column 10 of row 2 lies in byte 2 * 4 + 1 =
            // 9, at bit 0x80 >> 2 = 0x20.
            const int nByte = y * 4 + x / 8;
            const BYTE nBit = static_cast<BYTE>(0x80 >> (x % 8));
            // Clearing the AND bit makes the pixel opaque: black with the XOR bit at 0, white once
            // it is set.
            andMask[nByte] = static_cast<BYTE>(andMask[nByte] & ~nBit);
            if (c == '.')
                xorMask[nByte] |= nBit;
        }
    // The hot spot (5, 0) is the first outline pixel of the top row, the tip of the finger.
    return ::CreateCursor(::GetModuleHandleA(nullptr), 5, 0, nSize, nSize, andMask, xorMask);
}

void CExtHyperLinkButton::SetUnderlineOnHover(bool bUnderline)
{
    m_bUnderlineOnHover = bUnderline;
    if (m_hWnd != nullptr)
        Invalidate();
}

void CExtHyperLinkButton::SetVisited(bool bVisited)
{
    m_nLinkFlags = static_cast<BYTE>(bVisited ? (m_nLinkFlags | LINK_VISITED) : (m_nLinkFlags & ~LINK_VISITED));
    if (m_hWnd != nullptr)
        Invalidate();
}

// The error flag has no name because this route yields just success or failure, with no code to
// describe.
bool CExtHyperLinkButton::OpenWithInternetShortcut(LPCTSTR sTarget, int nVerb, bool)
{
    return CExtHyperLinkOpener::Get().OpenWithInternetShortcut(sTarget, nVerb);
}

bool CExtHyperLinkButton::OpenWithShellExecute(LPCTSTR sTarget, int nVerb, bool bShowErrors)
{
    // FreeRoutes holds the one reading of the result code and its message, so the button and
    // OpenHyperLinkTarget judge success alike.
    FreeRoutes routes;
    return routes.Shell(sTarget, nVerb, bShowErrors);
}

bool CExtHyperLinkButton::OpenWithHtmlHandler(LPCTSTR sTarget, int nVerb, bool bShowErrors)
{
    FreeRoutes routes;
    return routes.Html(sTarget, nVerb, bShowErrors);
}

bool CExtHyperLinkButton::OpenTarget(LPCTSTR sTarget, int nVerb, bool bShowErrors)
{
    ButtonRoutes routes{*this};
    if (!OpenByRules(sTarget, nVerb, bShowErrors, routes))
        return false;
    // Opening can run messages that destroy the window. A button that has no window at all may
    // still be marked; one with a dead handle is left alone.
    if (m_hWnd == nullptr || ::IsWindow(m_hWnd))
        SetVisited(true);
    return true;
}

void CExtHyperLinkButton::OnClick(bool bKeyboard, bool bDropDownPart)
{
    if ((m_nLinkFlags & LINK_PUSH_BUTTON) != 0)
    {
        // The click handler may destroy the window and even this object, so the handle is kept in
        // a local. The check afterwards compares the pointer without reading a member, and just a
        // live window still attached to this object is marked visited.
        const HWND hWndOwn = m_hWnd;
        CExtButton::OnClick(bKeyboard, bDropDownPart);
        if (::IsWindow(hWndOwn) && CWnd::FromHandlePermanent(hWndOwn) == this)
            SetVisited(true);
        return;
    }
    // Only the address set for the link is opened: a caption is text for the
    // user, not a target.
    if (!m_strURL.IsEmpty())
        OpenTarget(m_strURL, 0, false);
}

COLORREF CExtHyperLinkButton::GetLinkTextColor(bool bVisited, bool bEnabled, bool bFocused, bool bHover, bool bPressed)
{
    COLORREF clr = COLORREF(-1);
    if (bEnabled)
    {
        // Hover, press and focus outrank the visited state, so a visited link that has the focus
        // shows the hover colour.
        if (bHover || bPressed || bFocused)
            clr = m_clrTextHover;
        else if (bVisited)
            clr = m_clrVisited;
        else
            clr = m_clrTextNormal;
        // An unset colour, COLORREF(-1), falls back to the theme's button text. Disabled links
        // ignore all the other states and have a fallback of their own.
        return clr != COLORREF(-1) ? clr : g_PaintManager->GetColor(COLOR_BTNTEXT, this);
    }
    return m_clrTextDisabled != COLORREF(-1) ? m_clrTextDisabled : g_PaintManager->GetColor(1017, this);
}

void CExtHyperLinkButton::PaintLinkText(CDC& dc, const CRect& rcClient, bool bVisited, bool bEnabled, bool bFocused,
                                        bool bHover, bool bPressed)
{
    CString sText;
    GetLinkText(sText);
    if (sText.IsEmpty())
        return;
    const HDC hDC = dc.GetSafeHdc();
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    // Owned by this call: the font is deleted at the end, after the old one has been selected
    // back. An early return past this point would leak it.
    const HFONT hFont = CreatePaintFont(m_bUnderlineOnHover && (bHover || bPressed));
    const HGDIOBJ hOldFont = ::SelectObject(hDC, hFont);
    const COLORREF clrOld = ::SetTextColor(hDC, GetLinkTextColor(bVisited, bEnabled, bFocused, bHover, bPressed));
    CRect rcContent = rcClient;
    const CRect rcMargins = GetTextMargins();
    rcContent.DeflateRect(rcMargins.left, rcMargins.top, rcMargins.right, rcMargins.bottom);
    const bool bMultiLine = (::GetWindowLongPtr(m_hWnd, GWL_STYLE) & BS_MULTILINE) != 0;
    const UINT nLineFormat = bMultiLine ? DT_WORDBREAK : DT_SINGLELINE;
    // Wrapping needs the available width to measure the height. A single line starts from zero and
    // is widened by DT_CALCRECT.
    CRect rcText(0, 0, bMultiLine ? rcContent.Width() : 0, 0);
    ExtDrawText(hDC, sText, sText.GetLength(), &rcText, nLineFormat | DT_CALCRECT);
    rcText.OffsetRect(rcContent.left - rcText.left, rcContent.top - rcText.top);
    const int nAlign = GetTextAlignment();
    UINT nFormat = nLineFormat;
    // With 95 available and a text 60 wide, 35 is free: right alignment moves the text by 35,
    // centring by 17. A text too wide makes this negative, so right-aligned text then runs out on
    // the left.
    const int nFreeX = rcContent.Width() - rcText.Width();
    const int nFreeY = rcContent.Height() - rcText.Height();
    // The low two bits choose the horizontal place: 2 right, 1 centre, anything else left. Bit 16
    // below means bottom and bit 8 middle, with bottom winning if both are set.
    if ((nAlign & 3) == 2)
    {
        rcText.OffsetRect(nFreeX, 0);
        nFormat |= DT_RIGHT;
    }
    else if ((nAlign & 3) == 1)
    {
        rcText.OffsetRect(nFreeX / 2, 0);
        nFormat |= DT_CENTER;
    }
    if ((nAlign & 16) != 0)
    {
        rcText.OffsetRect(0, nFreeY);
        // DrawText honours DT_BOTTOM and DT_VCENTER just for a single line, so wrapped text relies
        // on the shifted rectangle alone.
        nFormat |= bMultiLine ? 0 : DT_BOTTOM;
    }
    else if ((nAlign & 8) != 0)
    {
        rcText.OffsetRect(0, nFreeY / 2);
        nFormat |= bMultiLine ? 0 : DT_VCENTER;
    }
    ExtDrawText(hDC, sText, sText.GetLength(), &rcText, nFormat);
    if (GetDrawFocusRect() && ::GetFocus() == m_hWnd)
    {
        CRect rcFocus = rcText;
        rcFocus.InflateRect(2, 2, 2, 1);
        dc.DrawFocusRect(rcFocus);
    }
    ::SetTextColor(hDC, clrOld);
    ::SelectObject(hDC, hOldFont);
    ::DeleteObject(hFont);
    ::SetBkMode(hDC, nOldMode);
}

void CExtHyperLinkButton::Paint(CDC& dc, bool, bool)
{
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    PaintButtonBackground(dc, rcClient, true);
    // Both bits are needed: a link can be recorded as visited without showing it.
    const bool bVisited = (m_nLinkFlags & (LINK_VISITED | LINK_SHOW_VISITED)) == (LINK_VISITED | LINK_SHOW_VISITED);
    PaintLinkText(dc, rcClient, bVisited, IsButtonEnabled(), ::GetFocus() == m_hWnd, IsHovered(),
                  (m_nStateFlags & STATE_PRESSED) != 0);
}

LRESULT CExtHyperLinkButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Handled before the base class stores the text, so the window already has its new width by
    // then. A null text is passed on without resizing.
    if (message == WM_SETTEXT && (m_nLinkFlags & LINK_AUTO_SIZE) != 0 && lParam != 0)
    {
        // The window takes the width of the new text plus two spaces.
        const char* sText = reinterpret_cast<const char*>(lParam);
        CClientDC dc(this);
        const HGDIOBJ hOldFont = ::SelectObject(dc.GetSafeHdc(), GetButtonFont());
        SIZE sizeText = {0, 0}, sizeSpaces = {0, 0};
        ::GetTextExtentPoint32A(dc.GetSafeHdc(), sText, static_cast<int>(std::strlen(sText)), &sizeText);
        ::GetTextExtentPoint32A(dc.GetSafeHdc(), "  ", 2, &sizeSpaces);
        ::SelectObject(dc.GetSafeHdc(), hOldFont);
        // A text of 80 with two spaces of 8 in all and a border of 1 gives 80 + 8 + 2 = 90.
        const int nWidth = sizeText.cx + sizeSpaces.cx + 2 * ::GetSystemMetrics(SM_CXBORDER);
        CRect rcWindow;
        ::GetWindowRect(m_hWnd, &rcWindow);
        // Resizes only on a real change, and keeps the height, position and Z order.
        if (nWidth != rcWindow.Width())
            ::SetWindowPos(m_hWnd, nullptr, 0, 0, nWidth, rcWindow.Height(), SWP_NOMOVE | SWP_NOZORDER);
    }
    return CExtButton::WindowProc(message, wParam, lParam);
}
