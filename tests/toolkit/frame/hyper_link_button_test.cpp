// The hyperlink button: which targets are opened and by which route (through
// a recording opener: no browser or program is ever started), the visited
// state, the link colours, the hand cursor and sizing to the text.
#include "toolkit/frame/hyper_link_button.h"
#include "toolkit/frame/message_box_services.h"

#include "tests/support/test_window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using test_support::PumpPending;

namespace {

// Records every route asked and answers with the configured results.
class CRecordingOpener : public CExtHyperLinkOpener
{
public:
    std::vector<std::string> m_calls; // "route:target:verb"
    std::vector<std::string> m_errors;
    // By default the shortcut route fails and the two others succeed, since codes above 32 mean
    // success in the ShellExecute convention. Tests set 2, 5 or 31 to make a route fail.
    bool m_bShortcutOpens = false;
    int m_nShellCode = 42;
    int m_nHtmlCode = 42;
    // Declared last, so the recording members and the results are already initialised when Install
    // makes this object the active opener.
    CExtHyperLinkOpener* m_pPrevious;

    CRecordingOpener() : m_pPrevious(Install(this)) {}
    // Putting the previous opener back lets recorders follow one another in nested scopes, as long
    // as the last one installed goes first.
    ~CRecordingOpener() override { Install(m_pPrevious); }

    bool OpenWithInternetShortcut(LPCTSTR sTarget, int nVerb) override
    {
        m_calls.push_back(std::string("shortcut:") + sTarget + ":" + std::to_string(nVerb));
        return m_bShortcutOpens;
    }
    int OpenWithShellExecute(LPCTSTR sTarget, int nVerb) override
    {
        m_calls.push_back(std::string("shell:") + sTarget + ":" + std::to_string(nVerb));
        return m_nShellCode;
    }
    int OpenWithHtmlHandler(LPCTSTR sTarget, int nVerb) override
    {
        m_calls.push_back(std::string("html:") + sTarget + ":" + std::to_string(nVerb));
        return m_nHtmlCode;
    }
    void ShowOpenError(LPCTSTR sMessage) override { m_errors.push_back(sMessage); }
};

class CParentWnd : public CWnd
{
public:
    int m_nClicks = 0;
    bool Make()
    {
        if (!CreateEx(0, AfxRegisterWndClass(0), "ligação", WS_OVERLAPPEDWINDOW, 60, 60, 320, 200, nullptr, nullptr))
            return false;
        ShowWindow(SW_SHOW);
        return true;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // BN_CLICKED is 0, so the high word alone would match a menu command as well; this window
        // has no menu that could send one.
        if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED)
            ++m_nClicks;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

} // namespace

TEST(HyperLinkTarget, OnlyWebAndMailLinksAreOpened)
{
    struct Case
    {
        const char* sTarget;
        const char* sFirstCall; // nullptr: refused, nothing asked
    } const kCases[] = {
        {"http://leilao.example/sala", "html:http://leilao.example/sala:0"},
        {"HTTP://LEILAO.EXAMPLE", "html:HTTP://LEILAO.EXAMPLE:0"},
        {"WWW.leilao.example", "html:http://WWW.leilao.example:0"},
        {"web.leilao.example", "html:http://web.leilao.example:0"},
        {"https://leilao.example", "shortcut:https://leilao.example:0"},
        {"mailto:suporte@leilao.example", "shortcut:mailto:suporte@leilao.example:0"},
        {"file://C:/Windows/system32/calc.exe", nullptr},
        {"C:\\Windows\\notepad.exe", nullptr},
        {"a.lnk", nullptr},
        {"painel.CPL", nullptr},
        {".lnk", nullptr},
        {"javascript:alert(1)", nullptr},
        {"ftp://leilao.example", nullptr},
        {"http://", nullptr},
        {"http://a\r\nb", nullptr},
        {"", nullptr},
        {"  http://leilao.example", nullptr},
        // Blanks, quotes and angle brackets never reach the shell as they
        // are: a quote would end the argument a handler is started with.
        {"http://leilao.example/a b\" --x", "html:http://leilao.example/a%20b%22%20--x:0"},
        {"www.leilao.example/<b>", "html:http://www.leilao.example/%3Cb%3E:0"},
        {"https://leilao.example/`x`", "shortcut:https://leilao.example/%60x%60:0"},
        {"http://leilao.example/%20ok", "html:http://leilao.example/%20ok:0"},
        {"mailto:a@b.example?subject=Lance 1", "shortcut:mailto:a@b.example?subject=Lance%201:0"},
        // A mail link never names a file to attach, however it is written.
        {"mailto:?attach=C:\\segredo.txt", nullptr},
        {"mailto:a@b.example?subject=x&Attachment=\"C:\\a\"", nullptr},
        {"mailto:a@b.example?%61ttach=C:\\a", nullptr},
        {"mailto:a@b.example?subject=attach", "shortcut:mailto:a@b.example?subject=attach:0"},
    };
    // Plain http targets, and names starting with www or web, ask the HTML handler first, while
    // https and mailto start with the shortcut. Escapes already present stay as they are, so
    // "%20ok" does not become "%2520ok"; yet "%61ttach" is recognised as "attach" and refused.
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.sTarget);
        // A new recorder for each case starts with an empty call list, so a refused target can be
        // told from one that was asked.
        CRecordingOpener opener;
        // With the shortcut failing by default, these codes make all three routes fail. An
        // accepted target therefore runs through the whole chain, which explains the count of 3
        // below.
        opener.m_nHtmlCode = 2;
        opener.m_nShellCode = 2;
        const bool bOpened = OpenHyperLinkTarget(c.sTarget, 0, false);
        EXPECT_FALSE(bOpened); // every route fails here
        if (c.sFirstCall == nullptr)
            EXPECT_TRUE(opener.m_calls.empty());
        else
        {
            ASSERT_EQ(3u, opener.m_calls.size());
            EXPECT_EQ(c.sFirstCall, opener.m_calls[0]);
        }
    }
}

TEST(HyperLinkTarget, RoutesInOrderFirstSuccessWinsAndErrorsOnlyWhenAsked)
{
    {
        CRecordingOpener opener;
        opener.m_nHtmlCode = 2;
        // 31 is ShellExecute's code for a file type without an associated program, and it selects
        // the message expected below.
        opener.m_nShellCode = 31;
        EXPECT_FALSE(OpenHyperLinkTarget("http://a.example", 2, true));
        // The verb 2 must reach every route unchanged, and each route gets the same completed
        // target.
        EXPECT_EQ((std::vector<std::string>{"html:http://a.example:2", "shortcut:http://a.example:2",
                                            "shell:http://a.example:2"}),
                  opener.m_calls);
        // A missing handler is a plain failure; the failed shell run is told.
        ASSERT_EQ(1u, opener.m_errors.size());
        EXPECT_EQ("Unable to open hyper link:\nThere is no application associated with the given filename extension.",
                  opener.m_errors[0]);
    }
    {
        CRecordingOpener opener;
        opener.m_nHtmlCode = 2;
        // The second route succeeds, so the shell is never asked and the HTML handler's failure
        // before it raises no error.
        opener.m_bShortcutOpens = true;
        EXPECT_TRUE(OpenHyperLinkTarget("www.a.example", 1, true));
        EXPECT_EQ((std::vector<std::string>{"html:http://www.a.example:1", "shortcut:http://www.a.example:1"}),
                  opener.m_calls);
        EXPECT_TRUE(opener.m_errors.empty());
    }
    {
        // Mail links never show errors.
        CRecordingOpener opener;
        opener.m_nShellCode = 5;
        opener.m_nHtmlCode = 5;
        // Errors are asked for and every route fails, yet none may be shown. The order differs
        // from http too: shortcut, shell, and the HTML handler last.
        EXPECT_FALSE(OpenHyperLinkTarget("mailto:a@b.example", 0, true));
        EXPECT_EQ((std::vector<std::string>{"shortcut:mailto:a@b.example:0", "shell:mailto:a@b.example:0",
                                            "html:mailto:a@b.example:0"}),
                  opener.m_calls);
        EXPECT_TRUE(opener.m_errors.empty());
    }
    // A code without a text of its own is given in decimal and hexadecimal: 77 is 4 * 16 + 13,
    // hence 0x4D.
    EXPECT_EQ("Unable to open hyper link:\nUnknown Error (77=0x4D) occurred.", std::string(DescribeHyperLinkError(77)));
}

TEST(HyperLinkTarget, TheOpenErrorReachesTheMessageBoxService)
{
    // The shell's opener shows its error through the installed message box.
    struct CFakeMessageBoxes : CExtMessageBoxServices
    {
        std::vector<std::string> m_shown;
        int ShowMessageBox(HWND hWndParent, LPCTSTR sMessage, LPCTSTR, UINT nStyle) override
        {
            // Text, style and owner are joined into one string, so a single comparison checks all
            // three.
            m_shown.push_back(std::string(sMessage) + "|" + std::to_string(nStyle) + "|" +
                              (hWndParent == nullptr ? "no owner" : "owner"));
            return IDOK;
        }
    } fake;
    // The scope is declared after the fake and therefore ends before it, so the service never
    // points to a destroyed object.
    CExtServices::Scope<CExtMessageBoxServices> scope(&fake);
    // The base class is used directly, not the recorder, because its own ShowOpenError is what is
    // under test.
    CExtHyperLinkOpener shellOpener;
    shellOpener.ShowOpenError(DescribeHyperLinkError(31));
    ASSERT_EQ(1u, fake.m_shown.size());
    EXPECT_EQ(std::string(DescribeHyperLinkError(31)) + "|" + std::to_string(MB_ICONERROR) + "|no owner",
              fake.m_shown[0]);
}

TEST(HyperLinkButton, ClickOpensTheUrlMarksVisitedAndPaintsLinkColours)
{
    CParentWnd parent;
    ASSERT_TRUE(parent.Make());
    // The recorder must be in place before the first click; otherwise a click could start a real
    // browser.
    CRecordingOpener opener;
    CExtHyperLinkButton link;
    ASSERT_TRUE(
        link.Create("Visite nossa página", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 200, 30), &parent, 5));
    PumpPending();
    // The first argument turns blue into purple. The third makes the unvisited link red, and the
    // fourth does the same for the visited one.
    EXPECT_EQ(RGB(0, 0, 255), link.GetLinkTextColor(false, true, false, false, false));
    EXPECT_EQ(RGB(255, 0, 0), link.GetLinkTextColor(false, true, true, false, false)); // focused
    EXPECT_EQ(RGB(128, 0, 128), link.GetLinkTextColor(true, true, false, false, false));
    EXPECT_EQ(RGB(255, 0, 0), link.GetLinkTextColor(true, true, false, true, false));

    // An empty address opens nothing, not even the caption.
    link.SendMessage(BM_CLICK);
    EXPECT_TRUE(opener.m_calls.empty());
    EXPECT_FALSE(link.IsVisited());

    link.m_strURL = "http://leilao.example";
    link.SendMessage(BM_CLICK);
    // An assertion rather than an expectation, because the next line reads the first element.
    ASSERT_FALSE(opener.m_calls.empty());
    EXPECT_EQ("html:http://leilao.example:0", opener.m_calls[0]);
    EXPECT_TRUE(link.IsVisited());
    // As a hyperlink the button handles the click itself, and the parent gets no BN_CLICKED.
    EXPECT_EQ(0, parent.m_nClicks);

    // As a push button: the parent hears the click and the link is visited.
    CExtHyperLinkButton pushLink;
    ASSERT_TRUE(pushLink.Create("Ajuda", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 40, 200, 60), &parent, 6));
    pushLink.m_nLinkFlags |= CExtHyperLinkButton::LINK_PUSH_BUTTON;
    pushLink.m_strURL = "http://leilao.example/ajuda";
    // The list still holds the first link's call, which would hide whether the push button opens
    // anything.
    opener.m_calls.clear();
    pushLink.SendMessage(BM_CLICK);
    EXPECT_EQ(1, parent.m_nClicks);
    EXPECT_TRUE(opener.m_calls.empty());
    EXPECT_TRUE(pushLink.IsVisited());

    // A refused target leaves the link unvisited.
    CExtHyperLinkButton badLink;
    ASSERT_TRUE(badLink.Create("Programa", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 70, 200, 90), &parent, 7));
    // The name has neither a web nor a mail prefix, so the target is refused and the visited mark,
    // which needs a successful opening here, is not set.
    badLink.m_strURL = "cmd.exe";
    badLink.SendMessage(BM_CLICK);
    EXPECT_FALSE(badLink.IsVisited());
    // Destroying the parent destroys the buttons' windows too, while the C++ objects attached to
    // them still exist.
    parent.DestroyWindow();
}

TEST(HyperLinkButton, HandCursorAndSizeToText)
{
    CParentWnd parent;
    ASSERT_TRUE(parent.Make());
    CExtHyperLinkButton link;
    ASSERT_TRUE(link.Create("x", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 60, 30), &parent, 5));
    ASSERT_NE(nullptr, link.m_hCursor);
    // TRUE tells the system that the cursor has been set, so no further default handling replaces
    // it. The HTCLIENT hit code says that the mouse is over the client area.
    EXPECT_EQ(TRUE, link.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(link.m_hWnd), MAKELPARAM(HTCLIENT, 0)));
    EXPECT_EQ(link.m_hCursor, ::GetCursor());
    ICONINFO ii = {};
    // GetIconInfo hands out new bitmaps that the caller must delete. The colour one may be null,
    // as it is for a monochrome cursor, hence the two checks below.
    ASSERT_TRUE(::GetIconInfo(link.m_hCursor, &ii));
    EXPECT_FALSE(ii.fIcon);
    if (ii.hbmMask != nullptr)
        ::DeleteObject(ii.hbmMask);
    if (ii.hbmColor != nullptr)
        ::DeleteObject(ii.hbmColor);

    // The new width: the text and two spaces in the button's font, plus the
    // borders, measured here with the platform's own call.
    const char* const sText = "Leilões eletrônicos";
    // Setting the text is what has to resize the button; no other call asks for it.
    link.SetWindowText(sText);
    HDC hDC = ::GetDC(link.m_hWnd);
    // Measuring needs the button's own font in the DC, which would otherwise use the system font.
    // The old font goes back before the DC is released.
    HGDIOBJ hOld = ::SelectObject(hDC, link.GetButtonFont());
    SIZE sizeText, sizeSpaces;
    ::GetTextExtentPoint32A(hDC, sText, static_cast<int>(std::strlen(sText)), &sizeText);
    ::GetTextExtentPoint32A(hDC, "  ", 2, &sizeSpaces);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(link.m_hWnd, hDC);
    CRect rc;
    link.GetWindowRect(&rc);
    // For example, a text 100 pixels wide, spaces of 6 and a border of 1 give 100 + 6 + 2 = 108.
    EXPECT_EQ(sizeText.cx + sizeSpaces.cx + 2 * ::GetSystemMetrics(SM_CXBORDER), rc.Width());
    // Only the width follows the text; the height is still the 30 - 10 = 20 given at creation.
    EXPECT_EQ(20, rc.Height());
    parent.DestroyWindow();
}
