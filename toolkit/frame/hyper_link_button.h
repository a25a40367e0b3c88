// CExtHyperLinkButton: a button that opens its target address with the
// shell's "open" verb when clicked.
//
// Thin: draws as the plain platform button (no link colours, no underline
// on hover although the switch is kept, no hand cursor).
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

    // Opens the target address; true when the shell reports success.
    virtual bool OnHyperLinkOpen();

protected:
    bool m_bUnderlineOnHover = false;

    afx_msg BOOL OnClicked();

    DECLARE_MESSAGE_MAP()
};
