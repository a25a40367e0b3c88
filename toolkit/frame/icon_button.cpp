/*
 * Draws a button as its background plus a centred icon whose state follows the button's, with a
 * focus rectangle on top where the conditions allow it.
 */
#include "toolkit/frame/icon_button.h"

#include "toolkit/theme/core/paint_manager_holder.h"

IMPLEMENT_DYNCREATE(CExtIconButton, CExtButton)

void CExtIconButton::Paint(CDC& dc, bool, bool bCombinedArea)
{
    m_nStateFlags = static_cast<BYTE>(m_nStateFlags & ~STATE_SPLIT);
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    PaintButtonBackground(dc, rcClient, true);
    if (!m_icon.IsEmpty())
    {
        int nState = CExtCmdIcon::STATE_NORMAL;
        // The order decides: a disabled button shows the disabled icon even while pressed, and
        // pressed wins over hovered.
        if (!IsButtonEnabled())
            nState = CExtCmdIcon::STATE_DISABLED;
        else if ((m_nStateFlags & STATE_PRESSED) != 0)
            nState = CExtCmdIcon::STATE_3;
        else if (IsHovered())
            nState = CExtCmdIcon::STATE_2;
        const CSize size = m_icon.GetSize();
        const int x = rcClient.left + (rcClient.Width() - size.cx) / 2;
        const int y = rcClient.top + (rcClient.Height() - size.cy) / 2;
        m_icon.Paint(g_PaintManager.operator->(), dc.GetSafeHdc(), x, y, -1, -1, nState, 255);
    }
    // No focus rectangle on a control bar or when painted as part of a combined area.
    CWnd* pParent = GetParent();
    if (!bCombinedArea && ::GetFocus() == m_hWnd && GetDrawFocusRect() &&
        (pParent == nullptr || !pParent->IsKindOf(RUNTIME_CLASS(CControlBar))))
        dc.DrawFocusRect(rcClient);
}
