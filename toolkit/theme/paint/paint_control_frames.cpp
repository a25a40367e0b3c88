// Edit and combo-box frames of the base theme (sunken 3-D rings, a raised
// drop-down button), the XP line (flat one-colour rings), the Office 2003
// line (the XP rings with the docker background around the control), the
// native theme (the "EDIT" and "COMBOBOX" visual styles) and the Office
// 2007/2010 skin engine (combo border colours and the button skin), and the
// one-line borders of controls. Every body paints inside the record's
// rectangle only.
#include "toolkit/theme/core/paint_control_frames.h"

#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/glyph_image.h"
#include "toolkit/theme/core/paint_basics.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/theme_class_names.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/themes/paint_manager_native_xp.h"
#include "toolkit/theme/themes/paint_manager_office2003.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"

#include <algorithm>

namespace {

using ControlFramePaintData = CExtPaintManager::ControlFramePaintData;
using ComboBoxPaintData = CExtPaintManager::ComboBoxPaintData;
using PushButtonPaintData = CExtPaintManager::PushButtonPaintData;

// The three rings of an edit frame: inner, middle and outer.
struct FrameRings
{
    COLORREF clrInner;
    // Draw3dRect takes one colour for the top and left edges and another for the bottom and right;
    // equal values give a flat ring.
    COLORREF clrMiddleTopLeft;
    COLORREF clrMiddleBottomRight;
    COLORREF clrOuterTopLeft;
    COLORREF clrOuterBottomRight;
};

// The inner ring one pixel inside the rectangle; the middle ring over it when
// the control is hovered or focused, else on the rectangle's edge; the outer
// ring one pixel further out (outside the rectangle without hover or focus,
// where the caller's clip keeps it off).
void DrawFrameRings(CDC& dc, const RECT& rcFrame, const FrameRings& rings, bool bHoverOrFocus)
{
    // For a frame from 0 to 100 the inner ring lies at 1 to 99. With hover or focus the middle
    // ring covers it at 1 to 99 and the outer ring is at 0 to 100. Otherwise the middle ring is at
    // 0 to 100 and the outer one at -1 to 101, where the clip removes it. The drawing order
    // matters because the middle ring has to win over the inner one.
    CRect rc(rcFrame);
    rc.DeflateRect(1, 1);
    dc.Draw3dRect(&rc, rings.clrInner, rings.clrInner);
    if (!bHoverOrFocus)
        rc.InflateRect(1, 1);
    dc.Draw3dRect(&rc, rings.clrMiddleTopLeft, rings.clrMiddleBottomRight);
    rc.InflateRect(1, 1);
    dc.Draw3dRect(&rc, rings.clrOuterTopLeft, rings.clrOuterBottomRight);
}

// The XP line's rings (also the Office 2003 line's): one colour per ring,
// colour 2004 for a hovered or focused control.
FrameRings XpFrameRings(CExtPaintManager& pm, CDC& dc, const ControlFramePaintData& data)
{
    CObject* pOwner = data.m_pOwner;
    const LPARAM lParam = data.m_lParam;
    const COLORREF clrDialog = QueryFrameDialogColor(pm, pOwner, lParam);
    FrameRings rings;
    // Asks for the enabled field colour whatever the control's state, so a disabled control keeps
    // the window colour inside unless its owner supplies a colour.
    rings.clrInner = QueryFrameFieldColor(pm, pOwner, lParam, true);
    COLORREF clrOuter = clrDialog != kNoColor ? clrDialog : pm.GetColor(1000, pOwner, lParam);
    COLORREF clrMiddle;
    if (!data.m_bEnabled)
        clrMiddle = pm.GetColor(1000, pOwner, lParam);
    else if (data.m_bHover || data.m_bFocused)
    {
        clrMiddle = pm.GetColor(2004, pOwner, lParam);
        // Hover together with focus colours the outer ring as well, which makes a highlight two
        // pixels thick; either one alone highlights the middle ring.
        if (data.m_bHover && data.m_bFocused)
            clrOuter = clrMiddle;
    }
    else
        clrMiddle =
            dc.GetNearestColor(CExtPaintManager::AdjustColorHLS(pm.GetColor(1000, pOwner, lParam), 0.0, -0.1, 0.0));
    rings.clrMiddleTopLeft = rings.clrMiddleBottomRight = clrMiddle;
    rings.clrOuterTopLeft = rings.clrOuterBottomRight = clrOuter;
    return rings;
}

// The 5x3 drop-down arrow centred in a rectangle.
void PaintComboArrow(CExtPaintManager& pm, CDC& dc, const RECT& rc, COLORREF clr)
{
    const COLORREF arrColors[2] = {0, clr};
    pm.PaintGlyphCentered(&dc, rc, g_glyphCustomizeArrow, arrColors);
}

// The flat push button of a combo's drop-down part, without caption.
void PaintComboButtonFace(CExtPaintManager& pm, CDC& dc, const ComboBoxPaintData& data, const RECT& rc, bool bHover,
                          bool bTransparent)
{
    // The arguments are positional. The owner, the rectangle, hover, pushed, enabled and
    // transparency come from the combo or the caller; the others are the same for each combo
    // button.
    PushButtonPaintData button(data.m_pOwner, true, rc, "", nullptr, true, bHover, data.m_bPushed, false,
                               data.m_bEnabled, true, false, false, 0, nullptr, false, 0, bTransparent);
    // Not a constructor argument, so it is copied by hand to give the button the same lookup
    // parameter as the rest of the combo.
    button.m_lParam = data.m_lParam;
    pm.PaintPushButtonPart(dc, button);
}

bool HasDeeperColorsThan8Bits(CDC& dc)
{
    // Displays of up to 256 colours fail this test, and the themed combo path then stays closed.
    return dc.GetDeviceCaps(BITSPIXEL) > 8;
}

} // namespace

// ---------------------------------------------------------------------------
// Records and shared helpers

CExtPaintManager::ControlFramePaintData::ControlFramePaintData(CObject* pOwner, const RECT& rcFrame, bool bAuxiliary,
                                                               bool bHover, bool bEnabled, bool bFocused,
                                                               bool bReadOnly)
    : m_pOwner(pOwner), m_lParam(0), m_rcFrame(rcFrame), m_bAuxiliary(bAuxiliary), m_bHover(bHover),
      m_bEnabled(bEnabled), m_bFocused(bFocused), m_bReadOnly(bReadOnly)
{}

// The three colours start as kNoColor, meaning the theme chooses. A caller that sets one of them
// afterwards also closes the themed path, as IsThemedComboPathOpen asks for all three to be unset.
CExtPaintManager::ComboBoxPaintData::ComboBoxPaintData(CObject* pOwner, const RECT& rcFrame, bool bHover, bool bPushed,
                                                       bool bEnabled, bool bButtonLeft)
    : m_pOwner(pOwner), m_lParam(0), m_rcFrame(rcFrame), m_bHover(bHover), m_bPushed(bPushed), m_bEnabled(bEnabled),
      m_clrBackground(kNoColor), m_clrBorder(kNoColor), m_clrHotBorder(kNoColor), m_bNoOuterFrame(false),
      m_bButtonLeft(bButtonLeft)
{}

// Saves the device context before narrowing its clip, so the destructor can undo the narrowing at
// whichever return a painter leaves. The rectangle is intersected with the clip already in force
// and cannot widen it.
FramePaintClip::FramePaintClip(CDC& dc, const RECT& rc) : m_dc(dc), m_nSavedDC(dc.SaveDC())
{
    ::IntersectClipRect(dc.GetSafeHdc(), rc.left, rc.top, rc.right, rc.bottom);
}

FramePaintClip::~FramePaintClip()
{
    // SaveDC returns 0 when it fails, and then there is no state to go back to. Restoring by
    // number also drops any level saved later and still open.
    if (m_nSavedDC != 0)
        m_dc.RestoreDC(m_nSavedDC);
}

// Returns the colour the owner reports for itself, or kNoColor when the owner is null or does not
// offer the interface.
COLORREF QueryFrameControlColor(CObject* pOwner)
{
    CExtBackgroundColorThemeServices* pServices = dynamic_cast<CExtBackgroundColorThemeServices*>(pOwner);
    return pServices != nullptr ? pServices->QueryBackgroundColor() : kNoColor;
}

// The owner's own colour wins over the theme's; bEnabled matters only when the owner reports none.
COLORREF QueryFrameFieldColor(CExtPaintManager& pm, CObject* pOwner, LPARAM lParam, bool bEnabled)
{
    const COLORREF clrControl = QueryFrameControlColor(pOwner);
    return clrControl != kNoColor ? clrControl : pm.GetColor(bEnabled ? COLOR_WINDOW : COLOR_3DFACE, pOwner, lParam);
}

// Gives the colour around an edit control that sits directly in a dialog, for use as the outer
// ring. Other owners, owners without a live window and other parents give kNoColor, and each
// painter then chooses its own substitute.
COLORREF QueryFrameDialogColor(CExtPaintManager& pm, CObject* pOwner, LPARAM lParam)
{
    if (!IsKindOfClassNamed(pOwner, ext_class_name::kEdit))
        return kNoColor;
    CWnd* pWnd = FrameOwnerWindow(pOwner);
    if (pWnd == nullptr)
        return kNoColor;
    // FromHandlePermanent finds just windows that already have an MFC object and creates no
    // temporary wrapper, whose run-time class would say nothing about the dialog.
    CWnd* pParent = CWnd::FromHandlePermanent(::GetParent(pWnd->GetSafeHwnd()));
    // The dialog's answer is passed on as it is, so the result can still be kNoColor here.
    if (IsKindOfClassNamed(pParent, ext_class_name::kResizableDialog))
        return QueryFrameControlColor(pParent);
    if (IsKindOfClassNamed(pParent, "CDialog"))
        return pm.GetColor(COLOR_BTNFACE, pOwner, lParam);
    return kNoColor;
}

// Returns null both for an owner that is not a window and for a window object without a handle, so
// callers need one test before using the handle.
CWnd* FrameOwnerWindow(CObject* pOwner)
{
    CWnd* pWnd = dynamic_cast<CWnd*>(pOwner);
    return (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr) ? pWnd : nullptr;
}

bool IsFrameOwnerPopupMenu(CObject* pOwner)
{
    return IsKindOfClassNamed(pOwner, ext_class_name::kPopupMenuWnd);
}

// Cuts the button strip from one side at full height. With a rectangle from 1 to 99 and a width of
// 17 the button is 82 to 99, or 1 to 18 on the left. A width of zero or less gives an empty
// rectangle, which the callers take as having no button.
CRect ComboButtonRect(const RECT& rc, int nWidth, bool bButtonLeft)
{
    CRect rcButton(rc);
    if (nWidth <= 0)
        rcButton.SetRectEmpty();
    else if (bButtonLeft)
        rcButton.right = rcButton.left + nWidth;
    else
        rcButton.left = rcButton.right - nWidth;
    return rcButton;
}

// ---------------------------------------------------------------------------
// Base theme

void CExtPaintManager::PaintControlFrame(CDC& dc, ControlFramePaintData& data)
{
    if (::IsRectEmpty(&data.m_rcFrame))
        return;
    FramePaintClip clip(dc, data.m_rcFrame);
    CObject* pOwner = data.m_pOwner;
    const LPARAM lParam = data.m_lParam;
    const COLORREF clrDialog = QueryFrameDialogColor(*this, pOwner, lParam);
    FrameRings rings;
    rings.clrInner = QueryFrameFieldColor(*this, pOwner, lParam, true);
    // The outer ring takes the dialog's colour where there is one, so that it blends into the
    // surroundings, and colour 1000 elsewhere.
    rings.clrOuterTopLeft = rings.clrOuterBottomRight =
        clrDialog != kNoColor ? clrDialog : GetColor(1000, pOwner, lParam);
    if (!data.m_bEnabled)
        rings.clrMiddleTopLeft = rings.clrMiddleBottomRight = GetColor(1000, pOwner, lParam);
    else if (data.m_bHover && data.m_bFocused)
    {
        // The classic double sunken edge.
        rings.clrMiddleTopLeft = GetColor(COLOR_3DDKSHADOW, pOwner, lParam);
        rings.clrMiddleBottomRight = GetColor(COLOR_3DFACE, pOwner, lParam);
        rings.clrOuterTopLeft = GetColor(COLOR_3DSHADOW, pOwner, lParam);
        rings.clrOuterBottomRight = GetColor(COLOR_3DHIGHLIGHT, pOwner, lParam);
    }
    else if (data.m_bHover || data.m_bFocused)
    {
        // Hover or focus alone gives a single sunken edge on the middle ring; the outer ring keeps
        // the surrounding colour chosen above.
        rings.clrMiddleTopLeft = GetColor(COLOR_3DSHADOW, pOwner, lParam);
        rings.clrMiddleBottomRight = GetColor(COLOR_3DHIGHLIGHT, pOwner, lParam);
    }
    else
        rings.clrMiddleTopLeft = rings.clrMiddleBottomRight =
            dc.GetNearestColor(AdjustColorHLS(GetColor(COLOR_3DFACE, pOwner, lParam), 0.0, -0.1, 0.0));
    // The rings' positions follow hover and focus even for a disabled control, although its
    // colours were chosen without them.
    DrawFrameRings(dc, data.m_rcFrame, rings, data.m_bHover || data.m_bFocused);
}

void CExtPaintManager::PaintComboFrame(CDC& dc, ComboBoxPaintData& data)
{
    if (::IsRectEmpty(&data.m_rcFrame))
        return;
    FramePaintClip clip(dc, data.m_rcFrame);
    CObject* pOwner = data.m_pOwner;
    const LPARAM lParam = data.m_lParam;
    const bool bHot = data.m_bHover || data.m_bPushed;
    // A background set by the caller applies at rest; hover and push go back to the theme's
    // colours so that the change can be seen.
    const bool bOwnBackground = data.m_clrBackground != kNoColor && !bHot;
    COLORREF clrFace = bOwnBackground ? data.m_clrBackground : GetColor(1000, pOwner, lParam);
    const COLORREF clrShadow = bOwnBackground ? data.m_clrBackground : GetColor(1006, pOwner, lParam);
    COLORREF clrOuterTopLeft = data.m_clrBorder, clrOuterBottomRight = data.m_clrBorder;
    if (data.m_clrBorder == kNoColor)
    {
        // Without a border colour the outer line takes the face colour and the ring inside takes a
        // shifted shade of colour 1000. With one, the border colour is the outer line and the ring
        // keeps the face colour.
        clrOuterTopLeft = clrOuterBottomRight = clrFace;
        clrFace = AdjustColorHLS(GetColor(1000, pOwner, lParam), 0.0, -0.1, 0.0);
    }
    if (bHot)
    {
        // Comes after the border choice on purpose: a hot combo shows the 3-D edge even when the
        // caller set a border colour.
        clrOuterTopLeft = GetColor(1010, pOwner, lParam);
        clrOuterBottomRight = GetColor(1007, pOwner, lParam);
    }
    const COLORREF clrBackground =
        bOwnBackground ? data.m_clrBackground : QueryFrameFieldColor(*this, pOwner, lParam, data.m_bEnabled);

    CRect rc(data.m_rcFrame);
    dc.Draw3dRect(&rc, clrOuterTopLeft, clrOuterBottomRight);
    rc.DeflateRect(1, 1);
    const COLORREF clrRing = data.m_bEnabled ? clrFace : clrShadow;
    dc.Draw3dRect(&rc, clrRing, clrRing);

    // The button is cut from the rectangle inside the outer line. For a frame from 0 to 100 and a
    // width of 17 it spans 82 to 99, and its face 83 to 98 after the ring around it is drawn.
    CRect rcButton = ComboButtonRect(rc, GetFieldDropDownButtonWidth(pOwner, lParam), data.m_bButtonLeft);
    if (rcButton.IsRectEmpty())
        return;
    const COLORREF clrButtonRing = bHot ? clrFace : clrBackground;
    dc.Draw3dRect(&rcButton, clrButtonRing, clrButtonRing);
    rcButton.DeflateRect(1, 1);
    // A pushed button is not also passed as hovered, so the pushed look is not mixed with the
    // hover one; the arrow below moves one pixel down and right with it.
    PaintComboButtonFace(*this, dc, data, rcButton, data.m_bHover && !data.m_bPushed, false);
    CRect rcArrow(rcButton);
    if (data.m_bPushed)
        rcArrow.OffsetRect(1, 1);
    PaintComboArrow(*this, dc, rcArrow, GetColor(COLOR_BTNTEXT, pOwner, lParam));
}

// ---------------------------------------------------------------------------
// XP line

void CExtPaintManagerXP::PaintControlFrame(CDC& dc, ControlFramePaintData& data)
{
    if (::IsRectEmpty(&data.m_rcFrame))
        return;
    FramePaintClip clip(dc, data.m_rcFrame);
    DrawFrameRings(dc, data.m_rcFrame, XpFrameRings(*this, dc, data), data.m_bHover || data.m_bFocused);
}

void CExtPaintManagerXP::PaintComboFrame(CDC& dc, ComboBoxPaintData& data)
{
    if (::IsRectEmpty(&data.m_rcFrame))
        return;
    FramePaintClip clip(dc, data.m_rcFrame);
    CObject* pOwner = data.m_pOwner;
    const LPARAM lParam = data.m_lParam;
    const bool bHot = data.m_bHover || data.m_bPushed;
    const bool bOwnBackground = data.m_clrBackground != kNoColor && !bHot;
    const COLORREF clrBackground =
        bOwnBackground ? data.m_clrBackground : QueryFrameFieldColor(*this, pOwner, lParam, data.m_bEnabled);
    // The caller's border colour counts only at rest. Otherwise it is colour 1000, shifted by -0.1
    // for an enabled combo at rest and left unshifted when disabled or hot.
    const COLORREF clrLightFace =
        (data.m_clrBorder != kNoColor && !bHot)
            ? data.m_clrBorder
            : dc.GetNearestColor(
                  AdjustColorHLS(GetColor(1000, pOwner, lParam), 0.0, (data.m_bEnabled && !bHot) ? -0.1 : 0.0, 0.0));
    const COLORREF clrFrame = bOwnBackground ? data.m_clrBackground : GetColor(2001, pOwner, lParam);
    const COLORREF clrHotFrame = bOwnBackground ? data.m_clrBackground : GetColor(2004, pOwner, lParam);
    const COLORREF clrOuter = (data.m_clrHotBorder != kNoColor && bHot) ? data.m_clrHotBorder : clrLightFace;
    const bool bPopup = IsFrameOwnerPopupMenu(pOwner);

    CRect rc(data.m_rcFrame);
    // In a popup menu the frame sits on the rectangle's edge without an outer ring. Elsewhere the
    // inset is made even when m_bNoOuterFrame suppresses the ring, so the layout stays the same
    // with and without it.
    if (!bPopup)
    {
        if (!data.m_bNoOuterFrame)
            dc.Draw3dRect(&rc, clrOuter, clrOuter);
        rc.DeflateRect(1, 1);
    }
    dc.Draw3dRect(&rc, clrFrame, clrFrame);
    if (bHot)
        dc.Draw3dRect(&rc, clrHotFrame, clrHotFrame);

    CRect rcButton = ComboButtonRect(rc, GetFieldDropDownButtonWidth(pOwner, lParam), data.m_bButtonLeft);
    if (rcButton.IsRectEmpty())
        return;
    // A disabled button is pulled in by a pixel on each side and so keeps clear of the frame line.
    if (!data.m_bEnabled)
        rcButton.DeflateRect(1, 1);
    if (bPopup && !bHot)
    {
        // In a popup menu at rest the button leaves a pixel free at the top, right and bottom; the
        // left side is unchanged.
        rcButton.top += 1;
        rcButton.right -= 1;
        rcButton.bottom -= 1;
    }
    // The face is opaque just for an enabled combo that has an owner other than a list box; all
    // other cases let the background show through.
    const bool bTransparent = !(data.m_bEnabled && pOwner != nullptr && !IsKindOfClassNamed(pOwner, "CListBox"));
    PaintComboButtonFace(*this, dc, data, rcButton, data.m_bHover, bTransparent);
    // At rest a ring in the field colour covers the button's edge, so the button merges with the
    // field until it is hovered or pushed.
    if (!bHot)
        dc.Draw3dRect(&rcButton, clrBackground, clrBackground);
    const COLORREF clrArrow = !data.m_bEnabled ? GetColor(COLOR_GRAYTEXT, pOwner, lParam)
                              : data.m_bPushed ? GetColor(COLOR_3DDKSHADOW, pOwner, lParam)
                                               : GetColor(COLOR_BTNTEXT, pOwner, lParam);
    PaintComboArrow(*this, dc, rcButton, clrArrow);
}

// ---------------------------------------------------------------------------
// Office 2003 line

void CExtPaintManagerOffice2003::PaintControlFrame(CDC& dc, ControlFramePaintData& data)
{
    // High contrast takes the XP body as it stands, without the docker background around it.
    if (IsHighContrast())
    {
        CExtPaintManagerXP::PaintControlFrame(dc, data);
        return;
    }
    if (::IsRectEmpty(&data.m_rcFrame))
        return;
    FramePaintClip clip(dc, data.m_rcFrame);
    const bool bHoverOrFocus = data.m_bHover || data.m_bFocused;
    DrawFrameRings(dc, data.m_rcFrame, XpFrameRings(*this, dc, data), bHoverOrFocus);
    CWnd* pWnd = FrameOwnerWindow(data.m_pOwner);
    if (pWnd == nullptr)
        return;
    // The docker background around the control's inside.
    CRect rcInside(data.m_rcFrame);
    // The area excluded from the docker background. For a frame from 0 to 100, an enabled control
    // at rest gets 1 to 99, grown back to 0 to 100, so nothing is repainted. With hover or focus
    // it is 2 to 98, grown to 1 to 99, which leaves a one-pixel edge. A known dialog colour grows
    // it once more, so the dialog-coloured ring survives.
    rcInside.DeflateRect(bHoverOrFocus ? 2 : 1, bHoverOrFocus ? 2 : 1);
    if (data.m_bEnabled)
        rcInside.InflateRect(1, 1);
    if (QueryFrameDialogColor(*this, data.m_pOwner, data.m_lParam) != kNoColor)
        rcInside.InflateRect(1, 1);
    const int nSaved = dc.SaveDC();
    // Protects the rings and the field just drawn; the saved state gives the clip back afterwards.
    dc.ExcludeClipRect(&rcInside);
    CExtPaintManagerOffice2003::PaintDockerBackground(true, &dc, pWnd, 0);
    dc.RestoreDC(nSaved);
}

// The themed combo geometry of the Office 2003 line: the frame, the button
// and the edit part (nEditRightGap pixels short of the frame's right edge).
// In a popup menu with bShrinkPopupButton the button is one pixel smaller
// all round and two more on its inner side.
void ComputeThemedComboGeometry(CExtPaintManager& pm, const ComboBoxPaintData& data, int nEditRightGap,
                                bool bShrinkPopupButton, CRect& rcFrame, CRect& rcButton, CRect& rcEdit)
{
    // Outside popup menus a pixel is given up on each side for the line around the frame; in a
    // popup menu the frame fills the whole rectangle.
    const bool bPopup = IsFrameOwnerPopupMenu(data.m_pOwner);
    rcFrame = data.m_rcFrame;
    if (!bPopup)
        rcFrame.DeflateRect(1, 1);
    rcButton =
        ComboButtonRect(rcFrame, pm.GetFieldDropDownButtonWidth(data.m_pOwner, data.m_lParam), data.m_bButtonLeft);
    if (bPopup && bShrinkPopupButton && !rcButton.IsRectEmpty())
    {
        rcButton.DeflateRect(1, 1);
        if (data.m_bButtonLeft)
            rcButton.right -= 2;
        else
            rcButton.left += 2;
    }
    // With a frame from 1 to 99, a gap of 2 and a right-hand button from 82 to 99, the edit part
    // starts as 2 to 97 and is then cut to 2 to 82. The cut below keeps it from overlapping the
    // button on either side; without a button the gap alone sets the right edge.
    rcEdit.SetRect(rcFrame.left + 1, rcFrame.top + 1, rcFrame.right - nEditRightGap, rcFrame.bottom - 1);
    if (!rcButton.IsRectEmpty())
    {
        if (data.m_bButtonLeft)
            rcEdit.left = std::max(rcEdit.left, rcButton.right);
        else
            rcEdit.right = std::min(rcEdit.right, rcButton.left);
    }
    if (bPopup)
        rcEdit.InflateRect(1, 1);
}

// Outside popup menus: the docker background under the frame less the edit
// part, then the strip around the edit part and the frame in the combo's
// background colour (the button's place keeps the docker background). False
// when a combo box's docker background could not be painted.
bool PaintThemedComboBackground(CExtPaintManagerOffice2003& pm, CDC& dc, const ComboBoxPaintData& data,
                                const CRect& rcFrame, const CRect& rcButton, const CRect& rcEdit)
{
    if (IsFrameOwnerPopupMenu(data.m_pOwner))
        return true;
    // The clip changes below are local to this function: both later exits restore this level, so
    // the caller gets its own clip back.
    const int nSaved = dc.SaveDC();
    dc.IntersectClipRect(&rcFrame);
    // Keeps both fills off the edit part, so what is shown there is not painted over.
    dc.ExcludeClipRect(&rcEdit);
    CWnd* pWnd = FrameOwnerWindow(data.m_pOwner);
    // The docker background is required for a combo box alone, and a combo box without a live
    // window counts as a failure. A bar button passes this test and goes on to the fill.
    if (IsKindOfClassNamed(data.m_pOwner, "CComboBox") &&
        (pWnd == nullptr || !pm.CExtPaintManagerOffice2003::PaintDockerBackground(true, &dc, pWnd, 0)))
    {
        dc.RestoreDC(nSaved);
        return false;
    }
    const COLORREF clrBackground = QueryFrameFieldColor(pm, data.m_pOwner, data.m_lParam, data.m_bEnabled);
    // The button is excluded after the docker background is painted and before the solid fill; the
    // other way round its place would miss the docker background.
    if (!rcButton.IsRectEmpty())
        dc.ExcludeClipRect(&rcButton);
    dc.FillSolidRect(&rcFrame, clrBackground);
    dc.RestoreDC(nSaved);
    return true;
}

// The conditions of the themed combo path of the Office 2003 line (without
// the enabled test).
bool IsThemedComboPathOpen(CExtPaintManagerOffice2003& pm, CDC& dc, const ComboBoxPaintData& data)
{
    // A colour set by the caller, an owner of another kind, a docker background that is not
    // inherited or a display of 8 bits or less each close the path. The enabled state is left to
    // the callers: the Office 2003 body turns disabled combos away itself, while the skin engine
    // has a disabled cell for them.
    CObject* pOwner = data.m_pOwner;
    return pOwner != nullptr && data.m_clrBackground == kNoColor && data.m_clrBorder == kNoColor &&
           data.m_clrHotBorder == kNoColor &&
           (IsKindOfClassNamed(pOwner, "CComboBox") || IsKindOfClassNamed(pOwner, ext_class_name::kBarButton) ||
            IsFrameOwnerPopupMenu(pOwner)) &&
           pm.IsDockerBackgroundInherited(pOwner, data.m_lParam) && HasDeeperColorsThan8Bits(dc);
}

// The XP body, then, for a disabled combo box, the docker background
// around its inside.
static void PaintXpComboWithDockerAround(CExtPaintManagerOffice2003& pm, CDC& dc, ComboBoxPaintData& data)
{
    // The qualified call picks the XP body directly rather than the PaintComboFrame of pm's own
    // class, which is where this helper is called from.
    pm.CExtPaintManagerXP::PaintComboFrame(dc, data);
    CWnd* pWnd = FrameOwnerWindow(data.m_pOwner);
    if (data.m_bEnabled || pWnd == nullptr)
        return;
    FramePaintClip clip(dc, data.m_rcFrame);
    CRect rcInside(data.m_rcFrame);
    rcInside.DeflateRect(1, 1);
    // Leaves a one-pixel edge for the docker background, which replaces the outer ring the XP body
    // drew there.
    dc.ExcludeClipRect(&rcInside);
    pm.CExtPaintManagerOffice2003::PaintDockerBackground(true, &dc, pWnd, 0);
}

void CExtPaintManagerOffice2003::PaintComboFrame(CDC& dc, ComboBoxPaintData& data)
{
    if (IsHighContrast())
    {
        CExtPaintManagerXP::PaintComboFrame(dc, data);
        return;
    }
    if (::IsRectEmpty(&data.m_rcFrame))
        return;
    // Disabled combos take the XP body here, so the code below deals with enabled ones and needs
    // no disabled colours.
    if (!data.m_bEnabled || !IsThemedComboPathOpen(*this, dc, data))
    {
        PaintXpComboWithDockerAround(*this, dc, data);
        return;
    }
    FramePaintClip clip(dc, data.m_rcFrame);
    CObject* pOwner = data.m_pOwner;
    const LPARAM lParam = data.m_lParam;
    const bool bPopup = IsFrameOwnerPopupMenu(pOwner);
    const bool bHot = data.m_bHover || data.m_bPushed;
    CRect rcFrame, rcButton, rcEdit;
    ComputeThemedComboGeometry(*this, data, 2, false, rcFrame, rcButton, rcEdit);
    // On failure nothing else of the themed look has been drawn, and the XP body paints the whole
    // combo instead.
    if (!PaintThemedComboBackground(*this, dc, data, rcFrame, rcButton, rcEdit))
    {
        PaintXpComboWithDockerAround(*this, dc, data);
        return;
    }
    if (bHot)
    {
        const COLORREF clrHot = GetColor(2004, pOwner, lParam);
        dc.Draw3dRect(&rcFrame, clrHot, clrHot);
    }
    else if (bPopup)
    {
        if (!rcButton.IsRectEmpty())
        {
            // Inset by one pixel on the left and two on the other sides: a button from 82 to 99
            // across and 0 to 20 down is filled from 83 to 97 and from 2 to 18.
            const CRect rcFill(rcButton.left + 1, rcButton.top + 2, rcButton.right - 2, rcButton.bottom - 2);
            dc.FillSolidRect(&rcFill, GetColor(2011, pOwner, lParam));
        }
    }
    else
    {
        const COLORREF clrBorder = dc.GetNearestColor(AdjustColorHLS(GetColor(1000, pOwner, lParam), 0.0, -0.1, 0.0));
        CRect rcBorder(rcFrame);
        // Undoes the one-pixel inset of the geometry step, so the resting border lies on the edge
        // of the record's rectangle, while the hot border is drawn one pixel further in.
        rcBorder.InflateRect(1, 1);
        dc.Draw3dRect(&rcBorder, clrBorder, clrBorder);
    }
    if (rcButton.IsRectEmpty())
        return;
    // At rest the face is transparent, so the background painted before shows through; a hot
    // button covers it.
    PaintComboButtonFace(*this, dc, data, rcButton, bHot, !bHot);
    PaintComboArrow(*this, dc, rcButton, GetColor(data.m_bPushed ? 2007 : COLOR_BTNTEXT, pOwner, lParam));
}

// ---------------------------------------------------------------------------
// Native visual styles

void CExtPaintManagerNativeXP::PaintControlFrame(CDC& dc, ControlFramePaintData& data)
{
    CExtUxTheme& uxTheme = g_PaintManager.m_UxTheme;
    CWnd* pWnd = FrameOwnerWindow(data.m_pOwner);
    // The tests run from left to right, so the theme is opened only with theming active and a live
    // window. Any failure leads to the base theme's frame, which does its own clipping and empty
    // check.
    if (!uxTheme.IsControlThemingActive() || pWnd == nullptr ||
        uxTheme.OpenThemeForWindow(pWnd->GetSafeHwnd(), L"EDIT") == nullptr)
    {
        CExtPaintManager::PaintControlFrame(dc, data);
        return;
    }
    if (::IsRectEmpty(&data.m_rcFrame))
        return;
    FramePaintClip clip(dc, data.m_rcFrame);
    // The order sets the priority: disabled, read-only, focused, hovered, normal. The numbers are
    // the visual style's states for the edit text part, so a focused read-only field shows as 6,
    // not 5.
    const int nState = !data.m_bEnabled ? 4 : data.m_bReadOnly ? 6 : data.m_bFocused ? 5 : data.m_bHover ? 2 : 1;
    uxTheme.DrawThemeBackground(dc.GetSafeHdc(), 1, nState, &data.m_rcFrame, nullptr);
}

void CExtPaintManagerNativeXP::PaintComboFrame(CDC& dc, ComboBoxPaintData& data)
{
    CExtUxTheme& uxTheme = g_PaintManager.m_UxTheme;
    CWnd* pWnd = FrameOwnerWindow(data.m_pOwner);
    const int nState = !data.m_bEnabled ? 4 : data.m_bPushed ? 3 : data.m_bHover ? 2 : 1;
    SIZE sizePart = {};
    // The size query serves as a probe that the style can describe the combo in this state; the
    // size itself is not used below. If the probe fails, the base theme draws the combo.
    if (!uxTheme.IsControlThemingActive() || pWnd == nullptr ||
        uxTheme.OpenThemeForWindow(pWnd->GetSafeHwnd(), L"COMBOBOX") == nullptr ||
        uxTheme.GetThemePartSize(dc.GetSafeHdc(), 0, nState, nullptr, TS_TRUE, &sizePart) != S_OK)
    {
        CExtPaintManager::PaintComboFrame(dc, data);
        return;
    }
    if (::IsRectEmpty(&data.m_rcFrame))
        return;
    FramePaintClip clip(dc, data.m_rcFrame);
    CRect rcFrame(data.m_rcFrame);
    // Before Vista the button is kept a pixel inside the frame's border; from Vista on it uses the
    // full height and edge of the rectangle.
    if (!g_PaintManager.m_bOsVistaPlus)
        rcFrame.DeflateRect(1, 1);
    const CRect rcButton =
        ComboButtonRect(rcFrame, GetFieldDropDownButtonWidth(data.m_pOwner, data.m_lParam), data.m_bButtonLeft);
    CRect rcEdit(rcFrame);
    rcEdit.DeflateRect(3, 3);
    if (!rcButton.IsRectEmpty())
    {
        if (data.m_bButtonLeft)
            rcEdit.left = std::max(rcEdit.left, rcButton.right);
        else
            rcEdit.right = std::min(rcEdit.right, rcButton.left);
    }
    const int nSaved = dc.SaveDC();
    // The frame part would fill its interior, so the edit part, three pixels inside and cut at the
    // button, is kept out of it.
    dc.ExcludeClipRect(&rcEdit);
    uxTheme.DrawThemeBackground(dc.GetSafeHdc(), 0, nState, &data.m_rcFrame, nullptr);
    // The frame's exclusion ends here, and the button is drawn after the frame so that it lies on
    // top.
    dc.RestoreDC(nSaved);
    if (!rcButton.IsRectEmpty())
        uxTheme.DrawThemeBackground(dc.GetSafeHdc(), 1, nState, &rcButton, nullptr);
}

// ---------------------------------------------------------------------------
// Edit and combo-box frames of the Office 2007/2010 skin engine: edit frames
// in the combo border colours with the docker background around them, and
// combo boxes whose drop-down button comes from the button skin.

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
    // Unlike the rings of the base and XP themes, this one follows the enabled state, so a
    // disabled field gets the face colour unless its owner reports one.
    const COLORREF clrInner = QueryFrameFieldColor(*this, pOwner, lParam, data.m_bEnabled);
    // Entry 1 is the colour PaintComboFrame uses for a hovered combo; an enabled edit frame uses
    // it at rest as well.
    const COLORREF clrMiddle = data.m_bEnabled ? m_arrClrComboBorder[1] : GetColor(COLOR_WINDOW, pOwner, lParam);
    // Hover with focus doubles the border by repeating the middle colour outside. In other states
    // the outer line is the dialog's colour, or is left out when there is none.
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
    // With an outer line drawn the edge is complete, and without a live window there is nothing to
    // take the docker background from.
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
    // An empty button strip or a closed themed path hands the combo to the Office 2003 body, which
    // makes its own choice between the themed and the XP look.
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
    // The edit part stops three pixels short of the frame here, against two in the Office 2003
    // body; the difference shows when there is no button to cut it.
    ComputeThemedComboGeometry(*this, data, 3, true, rcFrame, rcButton, rcEdit);
    if (!PaintThemedComboBackground(*this, dc, data, rcFrame, rcButton, rcEdit))
    {
        // Goes to the XP body directly, since the Office 2003 body would try the same docker
        // background again for an enabled combo.
        CExtPaintManagerXP::PaintComboFrame(dc, data);
        return;
    }
    // Counts from 0 as normal, hovered, pushed, disabled, unlike the visual style's numbers. The
    // same index picks the skin cell and the border colour, so strip and colour array must keep
    // this order.
    const int nState = !data.m_bEnabled ? 3 : data.m_bPushed ? 2 : data.m_bHover ? 1 : 0;
    if (!rcButton.IsRectEmpty())
    {
        const SIZE& sizeCell = m_sizeComboDropButton;
        // The cells are stacked vertically. With a cell height of 20, a pushed button in state 2
        // reads the rows from 40 to 60.
        const RECT rcSrc = {0, nState * sizeCell.cy, sizeCell.cx, (nState + 1) * sizeCell.cy};
        m_bmpComboDropButton.AlphaBlendSkin(dc.GetSafeHdc(), rcButton, rcSrc, m_rcComboDropButtonPadding,
                                            CExtBitmap::SKIN_STRETCH, true, false, 255);
    }
    // Drawn after the button because the two share an edge: the border then runs unbroken over the
    // button skin.
    const COLORREF clrBorder = m_arrClrComboBorder[nState];
    dc.Draw3dRect(&rcFrame, clrBorder, clrBorder);
}

// ---------------------------------------------------------------------------
// Control borders

void CExtPaintManager::PaintControlBorder(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam)
{
    // The two colours differ, with the highlight at the bottom and right, which makes the border
    // look sunken. Draw3dRect stays inside rc, so no clip is needed.
    dc.Draw3dRect(&rc, GetColor(1033, pHelperSrc, lParam), GetColor(COLOR_BTNHIGHLIGHT, pHelperSrc, lParam));
}

void CExtPaintManagerXP::PaintControlBorder(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam)
{
    // One colour on all four sides turns the base theme's sunken edge into a flat line.
    const COLORREF clr = GetColor(1033, pHelperSrc, lParam);
    dc.Draw3dRect(&rc, clr, clr);
}
