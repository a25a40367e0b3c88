#include "toolkit/frame/hyper_link_button.h"

#include <shellapi.h>

IMPLEMENT_DYNAMIC(CExtHyperLinkButton, CExtButton)

BEGIN_MESSAGE_MAP(CExtHyperLinkButton, CExtButton)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, &CExtHyperLinkButton::OnClicked)
END_MESSAGE_MAP()

CExtHyperLinkButton::CExtHyperLinkButton() {}

bool CExtHyperLinkButton::OpenWithShellExecute(LPCTSTR sTarget, int nVerb, bool)
{
    static const char* const kVerbs[] = {"open", "edit", "print"};
    if (sTarget == nullptr || *sTarget == '\0' || nVerb < 0 || nVerb > 2)
        return false;
    const HINSTANCE hResult = ::ShellExecuteA(m_hWnd != nullptr ? ::GetParent(m_hWnd) : nullptr, kVerbs[nVerb], sTarget,
                                              nullptr, nullptr, SW_SHOW);
    return reinterpret_cast<INT_PTR>(hResult) > 32;
}

bool CExtHyperLinkButton::OpenTarget(LPCTSTR sTarget, int nVerb, bool bShowErrors)
{
    if (!OpenWithShellExecute(sTarget, nVerb, bShowErrors))
        return false;
    m_bVisited = true;
    return true;
}

BOOL CExtHyperLinkButton::OnClicked()
{
    CString sTarget = m_strURL;
    if (sTarget.IsEmpty() && m_hWnd != nullptr)
        GetWindowText(sTarget);
    OpenTarget(sTarget, 0, true);
    return FALSE; // the parent sees the click too
}
