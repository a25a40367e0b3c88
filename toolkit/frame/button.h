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

protected:
    CString m_sTooltip;
    bool m_bTipActive = false;
    HWND m_hWndTip = nullptr;

    void SyncTooltip();
    void PreSubclassWindow() override;

    afx_msg void OnDestroy();

    DECLARE_MESSAGE_MAP()
};
