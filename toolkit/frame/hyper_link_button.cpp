#include "toolkit/frame/hyper_link_button.h"

#include <shellapi.h>

IMPLEMENT_DYNAMIC(CExtHyperLinkButton, CExtButton)

BEGIN_MESSAGE_MAP(CExtHyperLinkButton, CExtButton)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, &CExtHyperLinkButton::OnClicked)
END_MESSAGE_MAP()

CExtHyperLinkButton::CExtHyperLinkButton()
{
}

bool CExtHyperLinkButton::OnHyperLinkOpen()
{
    CString sTarget = m_strURL;
    if (sTarget.IsEmpty() && m_hWnd != NULL)
        GetWindowText(sTarget);
    if (sTarget.IsEmpty())
        return false;
    const HINSTANCE hResult = ::ShellExecuteA(::GetParent(m_hWnd), "open", sTarget, NULL, NULL, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(hResult) > 32;
}

BOOL CExtHyperLinkButton::OnClicked()
{
    OnHyperLinkOpen();
    return FALSE; // the parent sees the click too
}
