// Edit and combo-box frames of the Office 2007/2010 skin engine: edit frames
// in the combo border colours with the docker background around them, and
// combo boxes whose drop-down button comes from the button skin.
#include "toolkit/theme/core/paint_control_frames.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"

namespace {

// A popup menu that is not ribbon-style takes the Office 2003 bodies. The
// menu's style word is not reachable from here yet, so every popup menu
// counts as a plain one.
bool IsPlainPopupMenuOwner(CObject* pOwner)
{
    return IsFrameOwnerPopupMenu(pOwner);
}

} // namespace

void CExtPaintManagerOffice2007_Impl::PaintControlFrame(CDC& dc, ControlFramePaintData& data)
{
    if (IsHighContrast())
    {
        CExtPaintManagerXP::PaintControlFrame(dc, data);
        return;
    }
    if (IsPlainPopupMenuOwner(data.m_pOwner))
    {
        CExtPaintManagerOffice2003::PaintControlFrame(dc, data);
        return;
    }
    if (::IsRectEmpty(&data.m_rcFrame))
        return;
    FramePaintClip clip(dc, data.m_rcFrame);
    CObject* pOwner = data.m_pOwner;
    const LPARAM lParam = data.m_lParam;
    const COLORREF clrInner = QueryFrameFieldColor(*this, pOwner, lParam, data.m_bEnabled);
    const COLORREF clrMiddle = data.m_bEnabled ? m_arrClrComboBorder[1] : GetColor(COLOR_WINDOW, pOwner, lParam);
    const COLORREF clrOuter = (data.m_bEnabled && data.m_bHover && data.m_bFocused)
                                  ? clrMiddle
                                  : QueryFrameDialogColor(*this, pOwner, lParam);
    CRect rc(data.m_rcFrame);
    if (clrOuter != COLORREF(-1))
        dc.Draw3dRect(&rc, clrOuter, clrOuter);
    rc.DeflateRect(1, 1);
    dc.Draw3dRect(&rc, clrMiddle, clrMiddle);
    rc.DeflateRect(1, 1);
    dc.Draw3dRect(&rc, clrInner, clrInner);
    CWnd* pWnd = FrameOwnerWindow(pOwner);
    if (clrOuter != COLORREF(-1) || pWnd == nullptr)
        return;
    // Without a ring of its own the outer edge shows the docker background.
    CRect rcInside(data.m_rcFrame);
    rcInside.DeflateRect(1, 1);
    const int nSaved = dc.SaveDC();
    dc.ExcludeClipRect(&rcInside);
    CExtPaintManagerOffice2003::PaintDockerBackground(true, &dc, pWnd, 0);
    dc.RestoreDC(nSaved);
}

void CExtPaintManagerOffice2007_Impl::PaintComboFrame(CDC& dc, ComboBoxPaintData& data)
{
    if (IsHighContrast())
    {
        CExtPaintManagerXP::PaintComboFrame(dc, data);
        return;
    }
    if (IsPlainPopupMenuOwner(data.m_pOwner) || m_bmpComboDropButton.IsEmpty() ||
        !IsThemedComboPathOpen(*this, dc, data))
    {
        CExtPaintManagerOffice2003::PaintComboFrame(dc, data);
        return;
    }
    if (::IsRectEmpty(&data.m_rcFrame))
        return;
    FramePaintClip clip(dc, data.m_rcFrame);
    CRect rcFrame, rcButton, rcEdit;
    ComputeThemedComboGeometry(*this, data, 3, true, rcFrame, rcButton, rcEdit);
    if (!PaintThemedComboBackground(*this, dc, data, rcFrame, rcButton, rcEdit))
    {
        CExtPaintManagerXP::PaintComboFrame(dc, data);
        return;
    }
    const int nState = !data.m_bEnabled ? 3 : data.m_bPushed ? 2 : data.m_bHover ? 1 : 0;
    if (!rcButton.IsRectEmpty())
    {
        const SIZE& sizeCell = m_sizeComboDropButton;
        const RECT rcSrc = {0, nState * sizeCell.cy, sizeCell.cx, (nState + 1) * sizeCell.cy};
        m_bmpComboDropButton.AlphaBlendSkin(dc.GetSafeHdc(), rcButton, rcSrc, m_rcComboDropButtonPadding,
                                            CExtBitmap::SKIN_STRETCH, true, false, 255);
    }
    const COLORREF clrBorder = m_arrClrComboBorder[nState];
    dc.Draw3dRect(&rcFrame, clrBorder, clrBorder);
}
