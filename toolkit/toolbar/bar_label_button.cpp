/*
 * Implements a tool bar button that shows text and takes no input. Its overrides answer the bar's
 * questions with fixed values or do nothing, which cuts off the hover, press and command handling
 * of the base class. A click goes no further than the bar's veto hook.
 */
#include "toolkit/toolbar/bar_label_button.h"

#include "toolkit/toolbar/tool_control_bar.h"

IMPLEMENT_DYNCREATE(CExtBarLabelButton, CExtBarButton)

CExtBarLabelButton::CExtBarLabelButton(CExtToolControlBar* pBar, UINT nCmdID, DWORD dwStyle)
    : CExtBarButton(pBar, nCmdID, dwStyle)
{
    EnableAnimation(false);
}

void CExtBarLabelButton::HandleClick(CPoint point, bool bDown)
{
    // The hook's answer is dropped, as there is no action left to veto.
    if (m_pBar != nullptr)
        m_pBar->OnButtonClickVeto(this, point, bDown);
}

void CExtBarLabelButton::OnHover(CPoint /*point*/, bool /*bEnter*/, bool* pbHandled)
{
    if (pbHandled != nullptr)
        *pbHandled = false;
}

void CExtBarLabelButton::ExecuteCommand() {}

void CExtBarLabelButton::OnUpdateCmdUI(CWnd* /*pTarget*/, bool /*bDisableIfNoHandler*/, int /*nIndex*/)
{
    m_dwStyle &= ~DWORD(STYLE_DISABLED);
}

bool CExtBarLabelButton::IsDisabled() const
{
    return false;
}

bool CExtBarLabelButton::IsHover() const
{
    return false;
}

bool CExtBarLabelButton::IsHighlighted() const
{
    return false;
}

bool CExtBarLabelButton::IsCheckedOrTracked() const
{
    return false;
}

void CExtBarLabelButton::SetHover(bool /*bHover*/) {}

bool CExtBarLabelButton::PutToPopupMenu(CExtPopupMenuWnd* /*pPopup*/)
{
    return true;
}

bool CExtBarLabelButton::IsKeyTipTarget()
{
    return false;
}
