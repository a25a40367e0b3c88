#include "toolkit/toolbar/bar_check_box_button.h"

#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/toolbar/tool_control_bar.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CExtBarCheckBoxButton, CExtBarButton)
IMPLEMENT_DYNCREATE(CExtBarRadioBoxButton, CExtBarCheckBoxButton)

namespace {

// The gap between the glyph and the text.
constexpr int kGlyphTextGap = 3;

struct GlyphLook
{
    bool bEnabled;
    bool bHot;
    bool bPushed;
    bool bCustomize;
};

GlyphLook LookOf(const CExtBarCheckBoxButton& button, CExtToolControlBar* pBar)
{
    GlyphLook look = {};
    look.bCustomize = pBar != nullptr && pBar->IsCustomizeMode();
    look.bPushed = button.IsHighlighted();
    look.bEnabled = !button.IsDisabled() || look.bCustomize;
    look.bHot = button.IsHover() && !look.bCustomize;
    if (!look.bCustomize && (pBar == nullptr || !pBar->KeepsHoverWhileTracking()))
    {
        if (CExtToolControlBar::g_bMenuTracking || CExtPopupMenuWnd::IsAnyMenuTracking())
            look.bHot = false;
        else if (!look.bHot && look.bPushed)
            look.bHot = true;
    }
    return look;
}

// The code of a row (0 unchecked, 1 checked, 2 indeterminate) in the look.
int CodeOf(int nKind, const GlyphLook& look)
{
    if (!look.bEnabled)
        return 9 + nKind;
    if (!look.bHot)
        return nKind;
    return (look.bPushed ? 3 : 6) + nKind;
}

} // namespace

CExtBarCheckBoxButton::CExtBarCheckBoxButton(CExtToolControlBar* pBar, UINT nCmdID, DWORD dwStyle)
    : CExtBarButton(pBar, nCmdID, dwStyle)
{}

int CExtBarCheckBoxButton::GetGlyphState() const
{
    const GlyphLook look = LookOf(*this, m_pBar);
    int nKind = 0;
    if ((m_dwStyle & STYLE_INDETERMINATE) != 0 && !look.bCustomize)
        nKind = 2;
    else if ((m_dwStyle & STYLE_CHECKED) != 0)
        nKind = 1;
    return CodeOf(nKind, look);
}

CExtPaintManager::CheckRadioPaintData CExtBarCheckBoxButton::MakeGlyphData(const RECT& rcBox) const
{
    CExtPaintManager::CheckRadioPaintData data;
    data.m_nBoxState = GetGlyphState();
    data.m_pOwner = m_pBar;
    data.m_rcControl = rcBox;
    data.m_rcBox = rcBox;
    data.m_nTextAlign = static_cast<DWORD>(GetTextAlignment() >= 0 ? GetTextAlignment() : 9);
    data.m_rcTextMargins = CRect(2, 2, 2, 2);
    data.m_bEnabled = (data.m_nBoxState / 3) != 3;
    data.m_bHover = data.m_nBoxState >= 6 && data.m_nBoxState < 9;
    data.m_bPushed = data.m_nBoxState >= 3 && data.m_nBoxState < 6;
    return data;
}

CSize CExtBarCheckBoxButton::MeasureGlyph(CDC& dc)
{
    CExtPaintManager::CheckRadioPaintData data = MakeGlyphData(CRect(0, 0, 0, 0));
    SIZE size = {13, 13};
    g_PaintManager.CurrentPaintManager()->GetCheckButtonBoxSize(size, dc, data);
    return size;
}

void CExtBarCheckBoxButton::PaintGlyph(CDC& dc, const RECT& rcBox)
{
    CExtPaintManager::CheckRadioPaintData data = MakeGlyphData(rcBox);
    g_PaintManager.CurrentPaintManager()->PaintCheckButtonBox(dc, data);
}

CSize CExtBarCheckBoxButton::MeasureButton(CDC& dc, int nMinCx, int nMinCy, bool bHorizontal)
{
    CSize size = CExtBarButton::MeasureButton(dc, nMinCx, nMinCy, bHorizontal);
    if (IsSeparator())
        return size;
    const CSize sizeGlyph = MeasureGlyph(dc);
    if (bHorizontal)
    {
        size.cx += sizeGlyph.cx + kGlyphTextGap;
        size.cy = std::max(size.cy, sizeGlyph.cy + 4);
    }
    else
    {
        size.cy += sizeGlyph.cy + kGlyphTextGap;
        size.cx = std::max(size.cx, sizeGlyph.cx + 4);
    }
    SetSize(size);
    return size;
}

// The glyph sits at the leading end of the button, centred across it; the
// text follows it.
void CExtBarCheckBoxButton::PaintButton(CDC& dc, bool /*bPaintParents*/, bool /*bPaintChildren*/, bool /*bChildFlag*/)
{
    if (!IsVisibleForPaint(dc) || m_rc.IsRectEmpty())
        return;
    const CSize sizeGlyph = MeasureGlyph(dc);
    const bool bHorizontal = IsHorizontalText();
    CRect rcGlyph;
    if (bHorizontal)
    {
        const int x = m_rc.left + 2;
        const int y = m_rc.top + (m_rc.Height() - sizeGlyph.cy) / 2;
        rcGlyph = CRect(x, y, x + sizeGlyph.cx, y + sizeGlyph.cy);
    }
    else
    {
        const int x = m_rc.left + (m_rc.Width() - sizeGlyph.cx) / 2;
        const int y = m_rc.top + 2;
        rcGlyph = CRect(x, y, x + sizeGlyph.cx, y + sizeGlyph.cy);
    }
    PaintGlyph(dc, rcGlyph);
    const CString sText = GetButtonText();
    if (sText.IsEmpty() || !bHorizontal)
        return;
    CRect rcText(rcGlyph.right + kGlyphTextGap, m_rc.top, m_rc.right, m_rc.bottom);
    const int nOldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF clrText =
        g_PaintManager.CurrentPaintManager()->GetColor(IsDisabled() ? COLOR_3DSHADOW : COLOR_BTNTEXT, m_pBar, 0);
    const COLORREF clrOld = dc.SetTextColor(clrText);
    ::DrawTextA(dc.GetSafeHdc(), sText, sText.GetLength(), &rcText, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    dc.SetTextColor(clrOld);
    dc.SetBkMode(nOldMode);
}

CExtBarRadioBoxButton::CExtBarRadioBoxButton(CExtToolControlBar* pBar, UINT nCmdID, DWORD dwStyle)
    : CExtBarCheckBoxButton(pBar, nCmdID, dwStyle)
{}

int CExtBarRadioBoxButton::GetGlyphState() const
{
    const GlyphLook look = LookOf(*this, m_pBar);
    const bool bSelected =
        (m_dwStyle & STYLE_CHECKED) != 0 || ((m_dwStyle & STYLE_INDETERMINATE) != 0 && !look.bCustomize);
    return CodeOf(bSelected ? 1 : 0, look);
}

CSize CExtBarRadioBoxButton::MeasureGlyph(CDC& dc)
{
    CExtPaintManager::CheckRadioPaintData data = MakeGlyphData(CRect(0, 0, 0, 0));
    SIZE size = {13, 13};
    g_PaintManager.CurrentPaintManager()->GetRadioButtonBoxSize(size, dc, data);
    return size;
}

void CExtBarRadioBoxButton::PaintGlyph(CDC& dc, const RECT& rcBox)
{
    CExtPaintManager::CheckRadioPaintData data = MakeGlyphData(rcBox);
    g_PaintManager.CurrentPaintManager()->PaintRadioButtonBox(dc, data);
}
