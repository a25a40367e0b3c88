#include "toolkit/frame/button.h"

IMPLEMENT_DYNAMIC(CExtButton, CButton)

BEGIN_MESSAGE_MAP(CExtButton, CButton)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CExtButton::CExtButton() {}

CExtButton::~CExtButton()
{
    if (m_hWndTip != nullptr && ::IsWindow(m_hWndTip))
        ::DestroyWindow(m_hWndTip);
}

void CExtButton::SetTooltipText(LPCTSTR sText, bool bActivate)
{
    m_sTooltip = sText != nullptr ? sText : "";
    m_bTipActive = bActivate;
    SyncTooltip();
}

void CExtButton::ActivateTooltip(bool bActivate)
{
    m_bTipActive = bActivate;
    SyncTooltip();
}

void CExtButton::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    SyncTooltip();
}

void CExtButton::SyncTooltip()
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    TOOLINFOA ti = {};
    ti.cbSize = sizeof ti;
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = ::GetParent(m_hWnd) != nullptr ? ::GetParent(m_hWnd) : m_hWnd;
    ti.uId = reinterpret_cast<UINT_PTR>(m_hWnd);
    ti.lpszText = const_cast<LPSTR>(static_cast<LPCSTR>(m_sTooltip));
    if (m_hWndTip == nullptr)
    {
        if (m_sTooltip.IsEmpty())
            return;
        m_hWndTip = ::CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr,
                                      ::GetModuleHandle(nullptr), nullptr);
        if (m_hWndTip == nullptr)
            return;
        ::SendMessage(m_hWndTip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
    }
    else
        ::SendMessage(m_hWndTip, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&ti));
    ::SendMessage(m_hWndTip, TTM_ACTIVATE, m_bTipActive && !m_sTooltip.IsEmpty() ? TRUE : FALSE, 0);
}

void CExtButton::OnDestroy()
{
    if (m_hWndTip != nullptr && ::IsWindow(m_hWndTip))
        ::DestroyWindow(m_hWndTip);
    m_hWndTip = nullptr;
    CButton::OnDestroy();
}

bool CExtButton::IsMnemonicChar(char chUpper, bool bCheckVisible) const
{
    if (m_hWnd == nullptr || chUpper == '\0' || (bCheckVisible && !IsWindowVisible()))
        return false;
    CString sText;
    GetWindowText(sText);
    const int n = sText.GetLength();
    for (int i = 0; i + 1 < n; ++i)
    {
        if (sText[i] != '&')
            continue;
        if (sText[i + 1] == '&')
        {
            ++i; // "&&" is a plain ampersand
            continue;
        }
        char sz[2] = {sText[i + 1], '\0'};
        ::CharUpperA(sz);
        return sz[0] == chUpper;
    }
    return false;
}
