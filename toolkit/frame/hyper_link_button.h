// CExtHyperLinkButton: a button that opens its target address with the
// shell's "open" verb when clicked.
//
// Thin: draws as the plain platform button (no link colours, no underline
// on hover although the switch is kept, no hand cursor); opens through the
// shell only (no internet-shortcut or HTML-handler routes); errors are not
// shown in a message box.
#pragma once

#include "framework/framework.h"
#include "toolkit/frame/button.h"

class CExtHyperLinkButton : public CExtButton
{
    DECLARE_DYNAMIC(CExtHyperLinkButton)
public:
    CExtHyperLinkButton();

    // The address opened on a click (the button's text when empty).
    CString m_strURL;

    void SetUnderlineOnHover(bool bUnderline = true) { m_bUnderlineOnHover = bUnderline; }
    bool GetUnderlineOnHover() const { return m_bUnderlineOnHover; }

    // Opens a target with the shell verb of the index (0 "open", 1 "edit",
    // 2 "print"); true when the shell reports success. A click opens m_strURL
    // (the button's text when empty) and marks the link visited.
    virtual bool OpenTarget(LPCTSTR sTarget, int nVerb = 0, bool bShowErrors = true);
    virtual bool OpenWithShellExecute(LPCTSTR sTarget, int nVerb = 0, bool bShowErrors = true);
    bool IsVisited() const { return m_bVisited; }

protected:
    bool m_bUnderlineOnHover = false;
    bool m_bVisited = false;

    afx_msg BOOL OnClicked();

    DECLARE_MESSAGE_MAP()
};
