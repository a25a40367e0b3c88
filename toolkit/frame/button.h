// CExtButton: the toolkit's push button, subclassing a dialog's button by
// data exchange (DDX_Control) or created like the framework's CButton. It can
// show a tool tip.
//
// Thin: draws as the plain platform button; no themed face, icon, drop-down
// menu or hover look. The tool tip is the platform's tool-tip control.
#pragma once

#include "framework/framework.h"

class CExtButton : public CButton
{
    DECLARE_DYNAMIC(CExtButton)
public:
    CExtButton();
    ~CExtButton() override;

    // Sets the text of the button's tool tip (created on first use once the
    // button has a window); bActivate switches the tip on or off.
    void SetTooltipText(LPCTSTR sText, bool bActivate = true);
    void ActivateTooltip(bool bActivate = true);
    CString GetTooltipText() const { return m_sTooltip; }
    // The tool-tip window, nullptr before the first tip text.
    HWND GetTooltipWnd() const { return m_hWndTip; }

    // Mnemonic keys: the dialog gives the button the focus when its
    // mnemonic (the character after a single '&' of its text) is typed.
    bool IsMnemonicHandlingEnabled() const { return m_bMnemonics; }
    void EnableMnemonicHandling(bool bEnable = true) { m_bMnemonics = bEnable; }
    // Whether an upper-case character is the button's mnemonic; with
    // bCheckVisible a hidden button has none.
    bool IsMnemonicChar(char chUpper, bool bCheckVisible) const;

protected:
    CString m_sTooltip;
    bool m_bTipActive = false;
    HWND m_hWndTip = nullptr;
    bool m_bMnemonics = true;

    void SyncTooltip();
    void PreSubclassWindow() override;

    afx_msg void OnDestroy();

    DECLARE_MESSAGE_MAP()
};
