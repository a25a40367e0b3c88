// CExtHyperLinkButton: a button drawn as link text (normal, hover and
// visited colours, optionally underlined while hovered, a hand cursor) that
// can size itself to its text and opens its target through the shell when
// clicked. OpenHyperLinkTarget offers the same opening rules without a
// window.
//
// Only web and mail links are opened: targets beginning with "http://",
// "https://" or "mailto:", and "www." / "web." addresses (opened as
// "http://..."). Any other target (files, programs, shortcuts, control-panel
// items, other schemes) is refused, so a link that came from outside input
// never starts a program. The target is handed to the shell as one file
// argument; nothing is pasted into a command line. Blanks, quotes, angle
// brackets and back quotes are percent-encoded on the way (a handler's
// command line quotes its argument), and a mail link whose query names an
// attachment ("attach", "attachment") is refused: it would have the mail
// program attach a local file the link's author chose.
#pragma once

#include "framework/framework.h"
#include "toolkit/frame/button.h"

// The routes that open a link, replaceable as a whole (tests install one
// that records instead of starting a browser).
class CExtHyperLinkOpener
{
public:
    virtual ~CExtHyperLinkOpener() = default;

    // The shell's Internet-shortcut object invoked with the verb; true on
    // success.
    virtual bool OpenWithInternetShortcut(LPCTSTR sTarget, int nVerb);
    // ShellExecute of the target with the verb; the shell's result code
    // (above 32 on success).
    virtual int OpenWithShellExecute(LPCTSTR sTarget, int nVerb);
    // The target opened with the handler of the ".htm" file class
    // (ShellExecuteEx with that class); the shell's result code, 2 when no
    // handler is registered.
    virtual int OpenWithHtmlHandler(LPCTSTR sTarget, int nVerb);
    // Shows an error message (no owner, error icon) through the message-box
    // service (message_box_services.h).
    virtual void ShowOpenError(LPCTSTR sMessage);

    // The process's opener (the shell's unless replaced).
    static CExtHyperLinkOpener& Get();
    // Installs an opener (nullptr: the shell's again); answers the previous
    // one (nullptr when it was the shell's).
    static CExtHyperLinkOpener* Install(CExtHyperLinkOpener* pOpener);
};

// How a target is opened.
enum class EHyperLinkRoute
{
    Refused, // not a web or mail link: never opened
    WebLike, // "http://", "www.", "web.": HTML handler, Internet shortcut, ShellExecute
    Other,   // "https://", "mailto:": Internet shortcut, ShellExecute, HTML handler
};

// The route of a target and, for an accepted one, the text handed to the
// shell ("www." and "web." addresses get "http://" in front).
EHyperLinkRoute ClassifyHyperLinkTarget(LPCTSTR sTarget, CString& sOpenText);

// The text of a shell result code, and the whole error message shown for it.
CString DescribeHyperLinkError(int nCode);

// Opens a target (verb 0 "open", 1 "edit", 2 "print"); true when opened.
bool OpenHyperLinkTarget(LPCTSTR sTarget, int nVerb = 0, bool bShowErrors = true);

class CExtHyperLinkButton : public CExtButton
{
    DECLARE_DYNCREATE(CExtHyperLinkButton)
public:
    enum : BYTE
    {
        LINK_PUSH_BUTTON = 0x01, // send WM_COMMAND instead of opening
        LINK_SHOW_VISITED = 0x02,
        LINK_VISITED = 0x04,
        LINK_AUTO_SIZE = 0x08, // size the window to its text on WM_SETTEXT
    };

    CExtHyperLinkButton();

    // The address opened on a click (nothing is opened while it is empty).
    CString m_strURL;
    BYTE m_nLinkFlags = LINK_SHOW_VISITED | LINK_AUTO_SIZE;
    COLORREF m_clrVisited = RGB(128, 0, 128);

    void SetUnderlineOnHover(bool bUnderline = true);
    bool GetUnderlineOnHover() const { return m_bUnderlineOnHover; }
    bool IsVisited() const { return (m_nLinkFlags & LINK_VISITED) != 0; }
    void SetVisited(bool bVisited = true);

    virtual bool OpenWithInternetShortcut(LPCTSTR sTarget, int nVerb = 0, bool bShowErrors = true);
    virtual bool OpenWithShellExecute(LPCTSTR sTarget, int nVerb = 0, bool bShowErrors = true);
    virtual bool OpenWithHtmlHandler(LPCTSTR sTarget, int nVerb = 0, bool bShowErrors = true);
    virtual void PaintLinkText(CDC& dc, const CRect& rcClient, bool bVisited, bool bEnabled, bool bFocused, bool bHover,
                               bool bPressed);
    virtual COLORREF GetLinkTextColor(bool bVisited, bool bEnabled, bool bFocused, bool bHover, bool bPressed);
    virtual void GetLinkText(CString& sText) const { GetDisplayText(sText); }
    // Opens a target by the rules above; marks the link visited after a
    // success. Verb 0 "open", 1 "edit", 2 "print".
    virtual bool OpenTarget(LPCTSTR sTarget, int nVerb = 0, bool bShowErrors = true);

    void OnClick(bool bKeyboard, bool bDropDownPart) override;
    void Paint(CDC& dc, bool bTransparentBackground = false, bool bCombinedArea = false) override;

    // A new hand cursor (32 x 32, hot spot at the finger tip) drawn here;
    // the caller destroys it.
    static HCURSOR CreateHandCursor();

protected:
    bool m_bUnderlineOnHover = false;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
