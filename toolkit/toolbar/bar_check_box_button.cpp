/*
 * Draws bar buttons that show a check box or radio glyph in front of a text label. Style bits,
 * hover and highlight are reduced to a GlyphLook, CodeOf turns that into one number, and
 * MakeGlyphData unpacks the number into the record handed to the current paint manager.
 * MeasureButton and PaintButton are written once, in the check box class, and reach the glyph
 * through the virtual MeasureGlyph and PaintGlyph, so the radio class replaces just the state rule
 * and the paint manager calls.
 */
#include "toolkit/toolbar/bar_check_box_button.h"

#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/toolbar/tool_control_bar.h"

#include <algorithm>

// Dynamic creation runs the constructor with its default arguments, so a button can exist without
// a bar; the code below tests m_pBar before calling it.
IMPLEMENT_DYNCREATE(CExtBarCheckBoxButton, CExtBarButton)
IMPLEMENT_DYNCREATE(CExtBarRadioBoxButton, CExtBarCheckBoxButton)

namespace {

// The gap between the glyph and the label.
constexpr int kGlyphTextGap = 4;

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
    // A bar that keeps hover while tracking shows the plain hover flag. Elsewhere a tracked menu
    // puts hover out, and with no menu a highlighted button counts as hot even without the mouse,
    // because CodeOf looks at the press only for a hot button.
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
    // Disabled outranks hot, and hot must hold before the press counts: a checked button (1) gives
    // 10 disabled, 1 at rest, 4 hot and pushed, 7 just hot.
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
    // Indeterminate wins when both style bits are set. Customize mode ignores it, so such a button
    // then shows as checked, and one with the indeterminate bit alone as unchecked.
    if ((m_dwStyle & STYLE_INDETERMINATE) != 0 && !look.bCustomize)
        nKind = 2;
    else if ((m_dwStyle & STYLE_CHECKED) != 0)
        nKind = 1;
    return CodeOf(nKind, look);
}

CExtPaintManager::CheckRadioPaintData CExtBarCheckBoxButton::MakeGlyphData(const RECT& rcBox) const
{
    CExtPaintManager::CheckRadioPaintData data;
    // A virtual call: for a radio button the code comes from its own override, which lets both
    // classes share this record.
    data.m_nBoxState = GetGlyphState();
    data.m_pOwner = m_pBar;
    data.m_rcControl = rcBox;
    data.m_rcBox = rcBox;
    data.m_nTextAlign = static_cast<DWORD>(GetTextAlignment() >= 0 ? GetTextAlignment() : 9);
    data.m_rcTextMargins = CRect(2, 2, 2, 2);
    // Codes come in groups of three, so 9 to 11 divide to 3 and mean disabled; 7 gives enabled
    // with hover, 4 enabled and pushed.
    data.m_bEnabled = (data.m_nBoxState / 3) != 3;
    data.m_bHover = data.m_nBoxState >= 6 && data.m_nBoxState < 9;
    data.m_bPushed = data.m_nBoxState >= 3 && data.m_nBoxState < 6;
    return data;
}

CSize CExtBarCheckBoxButton::MeasureGlyph(CDC& dc)
{
    CExtPaintManager::CheckRadioPaintData data = MakeGlyphData(CRect(0, 0, 0, 0));
    // Stays the result if the paint manager leaves the size untouched.
    SIZE size = {13, 13};
    g_PaintManager.CurrentPaintManager()->GetCheckButtonBoxSize(size, dc, data);
    return size;
}

void CExtBarCheckBoxButton::PaintGlyph(CDC& dc, const RECT& rcBox)
{
    CExtPaintManager::CheckRadioPaintData data = MakeGlyphData(rcBox);
    g_PaintManager.CurrentPaintManager()->PaintCheckButtonBox(dc, data);
}

// The plain measurement plus the glyph and a gap of 4 along the bar; across
// it at least the glyph.
CSize CExtBarCheckBoxButton::MeasureButton(CDC& dc, int nMinCx, int nMinCy, bool bHorizontal)
{
    CSize size = CExtBarButton::MeasureButton(dc, nMinCx, nMinCy, bHorizontal);
    if (IsSeparator())
        return size;
    // Unrotated text on a vertical bar still reads left to right, so the glyph widens the button
    // instead of heightening it. The base measurement above has already been given the bar's real
    // direction.
    if (IsNoRotateVerticalText())
        bHorizontal = true;
    const CSize sizeGlyph = MeasureGlyph(dc);
    if (bHorizontal)
    {
        // A plain size of 40 x 20 with a 13 x 13 glyph becomes 57 x 20.
        size.cx += sizeGlyph.cx + kGlyphTextGap;
        size.cy = std::max(size.cy, sizeGlyph.cy);
    }
    else
    {
        size.cy += sizeGlyph.cy + kGlyphTextGap;
        size.cx = std::max(size.cx, sizeGlyph.cx);
    }
    // The button must keep the enlarged size, not just return it.
    SetSize(size);
    return size;
}

CExtCmdIcon* CExtBarCheckBoxButton::GetIconPtr()
{
    return nullptr;
}

// The glyph sits at the leading edge, centred across the button; the rest
// of the rectangle, 4 pixels after it, is the label: a flat push button
// without hover or press.
void CExtBarCheckBoxButton::PaintButton(CDC& dc, bool bPaintParents, bool /*bPaintChildren*/, bool /*bChildFlag*/)
{
    if (!IsVisibleForPaint(dc) || m_rc.IsRectEmpty())
        return;
    // The parent goes first so that the glyph and label land on top of it.
    if (bPaintParents && m_pParentButton != nullptr)
        m_pParentButton->PaintButton(dc, true, false, true);
    const CSize sizeGlyph = MeasureGlyph(dc);
    const bool bHorizontal = IsHorizontalText();
    CRect rcGlyph;
    CRect rcLabel = m_rc;
    if (bHorizontal)
    {
        const int y = m_rc.top + (m_rc.Height() - sizeGlyph.cy) / 2;
        rcGlyph = CRect(m_rc.left, y, m_rc.left + sizeGlyph.cx, y + sizeGlyph.cy);
        // The clamp keeps a narrow button from getting an inverted label: 15 wide with a 13 wide
        // glyph, the label would start at 17, is held at 15, comes out empty and is skipped below.
        rcLabel.left = std::min(rcLabel.right, rcGlyph.right + kGlyphTextGap);
    }
    else
    {
        const int x = m_rc.left + (m_rc.Width() - sizeGlyph.cx) / 2;
        rcGlyph = CRect(x, m_rc.top, x + sizeGlyph.cx, m_rc.top + sizeGlyph.cy);
        rcLabel.top = std::min(rcLabel.bottom, rcGlyph.bottom + kGlyphTextGap);
    }
    PaintGlyph(dc, rcGlyph);
    if (rcLabel.IsRectEmpty())
        return;
    const bool bCustomize = m_pBar != nullptr && m_pBar->IsCustomizeMode();
    const CString sText = GetButtonText();
    CExtPaintManager::PushButtonPaintData data;
    data.m_pOwner = this;
    data.m_bHorizontal = bHorizontal;
    data.m_rcButton = rcLabel;
    data.m_sText = sText;
    data.m_pIcon = nullptr;
    // The label follows the glyph's rules: customize mode shows it enabled and never
    // indeterminate.
    data.m_bEnabled = bCustomize || !IsDisabled();
    data.m_bIndeterminate = !bCustomize && IsIndeterminate();
    data.m_bHover = false;
    data.m_bPushed = false;
    data.m_bFlat = true;
    data.m_bDropDown = HasDropDownArrow();
    CFont* pFont = m_pBar != nullptr ? m_pBar->GetButtonFont(!bHorizontal, true, this) : nullptr;
    data.m_hFont = pFont != nullptr ? static_cast<HFONT>(pFont->GetSafeHandle()) : nullptr;
    data.m_nTextAlign = static_cast<DWORD>(GetTextAlignment() >= 0 ? GetTextAlignment() : 9);
    // The menu bar's keyboard-focused button is marked.
    data.m_bDrawFocusRect = m_pBar != nullptr && m_pBar->IsMenuBarLike() && IsHighlighted();
    g_PaintManager.CurrentPaintManager()->PaintPushButtonPart(dc, data);
}

CExtBarRadioBoxButton::CExtBarRadioBoxButton(CExtToolControlBar* pBar, UINT nCmdID, DWORD dwStyle)
    : CExtBarCheckBoxButton(pBar, nCmdID, dwStyle)
{}

int CExtBarRadioBoxButton::GetGlyphState() const
{
    const GlyphLook look = LookOf(*this, m_pBar);
    // Indeterminate has no radio picture here, so it folds into selected and CodeOf is given 0 or
    // 1.
    const bool bSelected =
        (m_dwStyle & STYLE_CHECKED) != 0 || ((m_dwStyle & STYLE_INDETERMINATE) != 0 && !look.bCustomize);
    return CodeOf(bSelected ? 1 : 0, look);
}

CSize CExtBarRadioBoxButton::MeasureGlyph(CDC& dc)
{
    // Reached from the inherited MeasureButton and PaintButton, so layout and painting use the
    // radio size alike.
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
