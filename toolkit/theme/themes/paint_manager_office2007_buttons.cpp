// The Office 2007/2010 skin engine's push buttons, check boxes and radio
// buttons, and the caption-text preset of the Release 1 colour line.
#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/glyph_image.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/theme/core/theme_class_names.h"

namespace {

// The cell drawn for a state: 0 normal, 1 hovered, 2 pushed, 3 default
// button, 4 disabled, 5 the other part of a split button is active.
CRect SkinCell(const CExtBitmap& bmp, int nCell, int nCellHeight)
{
    // Cells lie one below the other and span the bitmap's full width. With a cell height of 20,
    // cell 2 covers rows 40 to 59; the bottom value 60 is exclusive.
    return CRect(0, nCell * nCellHeight, bmp.GetSize().cx, (nCell + 1) * nCellHeight);
}

// Side of a square cell in the check-box and radio bitmaps, in bitmap pixels. It also serves as
// the unscaled box size, so a skin with other cells needs both uses changed.
constexpr int kBoxSkinCell = 13;

} // namespace

void CExtPaintManagerOffice2007_Impl::PaintPushButtonPart(CDC& dc, PushButtonPaintData& data)
{
    PaintSkinnedPushButton(dc, data);
}

void CExtPaintManagerOffice2007_Impl::PaintSkinnedPushButton(CDC& dc, PushButtonPaintData& dataIn)
{
    if (::IsRectEmpty(&dataIn.m_rcButton))
        return;
    // The skin needs an owner, more than 8 bits per pixel on this DC and normal contrast. If one
    // of these fails, or the owner is a popup menu or a bar button, the Office 2003 body paints
    // the whole button.
    if (IsHighContrast() || dc.GetDeviceCaps(BITSPIXEL) <= 8 || dataIn.m_pOwner == nullptr ||
        IsKindOfClassNamed(dataIn.m_pOwner, ext_class_name::kPopupMenuWnd) ||
        IsKindOfClassNamed(dataIn.m_pOwner, ext_class_name::kBarButton))
    {
        // Bar buttons keep the XP look; the XP body hands ribbon buttons to
        // the ribbon painter.
        CExtPaintManagerOffice2003::PaintPushButtonPart(dc, dataIn);
        return;
    }
    const bool bSplit = dataIn.m_bSplitDropDown;
    CExtBitmap& bmpFace = bSplit ? m_bmpPushButtonSplitMain : m_bmpPushButton;
    // A split button needs both bitmaps. With one missing it falls back as a whole, so that
    // skinned and unskinned parts are not mixed.
    if (bmpFace.IsEmpty() || (bSplit && m_bmpPushButtonSplitArrow.IsEmpty()))
    {
        CExtPaintManagerOffice2003::PaintPushButtonPart(dc, dataIn);
        return;
    }
    // The state flags are changed below for disabled buttons, so the caller's data is copied
    // first.
    PushButtonPaintData data = dataIn;
    const int nKind = IsKindOfClassNamed(data.m_pOwner, ext_class_name::kDatePickerWnd) ? 4
                      : IsKindOfClassNamed(data.m_pOwner, ext_class_name::kToolBoxWnd)  ? 5
                                                                                        : 0;
    // The owner may be an object that is not a window; the cast then gives null and the background
    // step is skipped. Otherwise the docker background must go down before the skin, which is
    // blended over it.
    CWnd* pWnd = dynamic_cast<CWnd*>(data.m_pOwner);
    if (pWnd != nullptr && !data.m_bTransparentBackground)
        CExtPaintManagerOffice2003::PaintDockerBackground(true, &dc, pWnd, 0);

    // Metrics and paddings share their index: 0 for the plain button, 2 for the main part of a
    // split button and 4 for its arrow part.
    const int nFaceHeight = m_arrPushButtonMetric[bSplit ? 2 : 0];
    const RECT& rcFacePadding = m_arrRcPushButtonPadding[bSplit ? 2 : 0];
    if (!data.m_bEnabled)
    {
        data.m_bDrawFocusRect = false;
        data.m_bHover = false;
        data.m_bIndeterminate = false;
    }
    // The order sets the priority: a default button that is both hovered and pushed gives 2, and
    // the default look 3 shows only when it is enabled and neither pushed nor hovered.
    const int nState = !data.m_bEnabled ? 4 : data.m_bPushed ? 2 : data.m_bHover ? 1 : data.m_bDefaultButton ? 3 : 0;
    int nFaceCell = nState, nArrowCell = nState;
    // Only the part in use shows the state; the other one gets cell 5. With the drop-down part
    // pushed in state 2, the arrow draws cell 2 and the face cell 5; otherwise the two are
    // swapped.
    if (bSplit && (nState == 1 || nState == 2))
        (data.m_bDropDownPartPushed ? nFaceCell : nArrowCell) = 5;

    // Date picker and tool box owners get an arrow part 2 pixels narrower. With an extent of 12
    // and a right edge at 100, their arrow part runs from 90 to 100 and the content ends at 90.
    int nExtent = GetDropDownButtonExtent(data.m_pOwner, true);
    if (nKind != 0)
        nExtent -= 2;
    CRect rcContent(data.m_rcButton), rcArrowPart(data.m_rcButton);
    if (data.m_bDropDown)
    {
        rcArrowPart.left = rcArrowPart.right - nExtent;
        rcContent.right = rcArrowPart.left;
    }
    HDC hDC = dc.GetSafeHdc();
    if (bSplit)
    {
        m_bmpPushButtonSplitArrow.AlphaBlendSkin(
            hDC, rcArrowPart, SkinCell(m_bmpPushButtonSplitArrow, nArrowCell, m_arrPushButtonMetric[4]),
            m_arrRcPushButtonPadding[4], CExtBitmap::SKIN_STRETCH, true, true, 255);
        bmpFace.AlphaBlendSkin(hDC, rcContent, SkinCell(bmpFace, nFaceCell, nFaceHeight), rcFacePadding,
                               CExtBitmap::SKIN_STRETCH, true, true, 255);
    }
    else
        bmpFace.AlphaBlendSkin(hDC, data.m_rcButton, SkinCell(bmpFace, nFaceCell, nFaceHeight), rcFacePadding,
                               CExtBitmap::SKIN_STRETCH, true, true, 255);

    // The arrow, unless the button asks for a drop-down part without one.
    if (data.m_bDropDown && !data.m_bNoDropDownArrow)
    {
        CRect rcArrow(rcArrowPart);
        if (data.m_bDropDownPartPushed)
            rcArrow.OffsetRect(GetPushedContentOffset());
        // In right-to-left layout an even width is made odd, for example 12 to 13, which gives the
        // arrow a true middle column to be centred on.
        if (data.IsRightToLeft() && (rcArrow.Width() & 1) == 0)
            rcArrow.right += 1;
        // Entries 6 and 7 hold the skin's enabled and disabled arrow colours; -1 means the skin
        // sets none and the theme colour is used.
        const int nEntry = data.m_bEnabled ? 6 : 7;
        const COLORREF clrArrow = m_nClrIdXpItem[nEntry] != -1
                                      ? static_cast<COLORREF>(m_nClrIdXpItem[nEntry])
                                      : GetColor(data.m_bEnabled ? COLOR_BTNTEXT : 1017, data.m_pOwner, data.m_lParam);
        const COLORREF arrColors[2] = {0, clrArrow};
        PaintGlyphCentered(&dc, rcArrow, data.m_bHorizontal ? g_glyphCustomizeArrow : g_glyphCustomizeArrow270,
                           arrColors);
    }
    // The content is drawn with a transparent background mode; the caller's text colour,
    // background colour and mode are put back afterwards.
    const COLORREF clrOldText = dc.GetTextColor();
    const COLORREF clrOldBk = dc.GetBkColor();
    const int nOldBkMode = dc.SetBkMode(TRANSPARENT);
    PaintPushButtonContent(*this, dc, data, rcContent, COLORREF(-1), true);
    dc.SetBkMode(nOldBkMode);
    dc.SetBkColor(clrOldBk);
    dc.SetTextColor(clrOldText);
}

// The Release 1 colour line: a disabled caption in the skin's grey.
static void PaintWithRelease1Preset(CExtPaintManagerOffice2007_Impl& pm, CDC& dc,
                                    CExtPaintManager::PushButtonPaintData& dataIn)
{
    CExtPaintManager::PushButtonPaintData data = dataIn;
    // A disabled colour already set by the caller wins; the preset fills in only an unset one, and
    // only in the copy.
    if (data.m_clrDisabledText == COLORREF(-1))
        data.m_clrDisabledText = RGB(141, 141, 141);
    // The class-qualified call goes straight to the shared body. A call dispatched to the
    // overrides below would come back here without end.
    pm.CExtPaintManagerOffice2007_Impl::PaintPushButtonPart(dc, data);
}

void CExtPaintManagerOffice2007_R1::PaintPushButtonPart(CDC& dc, PushButtonPaintData& data)
{
    PaintWithRelease1Preset(*this, dc, data);
}

void CExtPaintManagerOffice2007_R2_LunaBlue::PaintPushButtonPart(CDC& dc, PushButtonPaintData& data)
{
    PaintWithRelease1Preset(*this, dc, data);
}

void CExtPaintManagerOffice2007_R2_Silver::PaintPushButtonPart(CDC& dc, PushButtonPaintData& data)
{
    PaintWithRelease1Preset(*this, dc, data);
}

// ---------------------------------------------------------------------------
// Check boxes and radio buttons

void CExtPaintManagerOffice2007_Impl::GetCheckButtonBoxSize(SIZE& size, CDC& dc, CheckRadioPaintData& data)
{
    if (IsHighContrast())
    {
        CExtPaintManagerOffice2003::GetCheckButtonBoxSize(size, dc, data);
        return;
    }
    size.cx = UiScale(kBoxSkinCell, 0);
    size.cy = UiScale(kBoxSkinCell, 1);
}

void CExtPaintManagerOffice2007_Impl::GetRadioButtonBoxSize(SIZE& size, CDC& dc, CheckRadioPaintData& data)
{
    if (IsHighContrast())
    {
        CExtPaintManagerOffice2003::GetRadioButtonBoxSize(size, dc, data);
        return;
    }
    // Radio buttons share the check-box size, as both skins use the same square cell.
    GetCheckButtonBoxSize(size, dc, data);
}

// The skin cell of a box state: unchecked, checked and indeterminate, each
// normal, hovered, pressed and disabled; radio buttons have no indeterminate
// cells (their unknown states draw cell 0).
static int BoxSkinCell(int nBoxState, bool bRadio)
{
    // States come in threes (unchecked, checked, indeterminate), while the bitmap keeps four cells
    // for each check value, so the table swaps rows and columns. State 4 gives cell 6, the third
    // of the checked cells, and state 7 gives cell 5, the second.
    static const int kCells[12] = {0, 4, 8, 2, 6, 10, 1, 5, 9, 3, 7, 11};
    if (nBoxState < 0 || nBoxState >= 12)
        return 0;
    const int nCell = kCells[nBoxState];
    // For a radio button, state 5 maps to cell 10, which its skin does not have, so cell 0 is
    // drawn instead.
    return bRadio && nCell >= 8 ? 0 : nCell;
}

static bool PaintSkinnedBox(CDC& dc, const CExtBitmap& bmp, const CExtPaintManager::CheckRadioPaintData& data,
                            bool bRadio)
{
    // False tells the caller that nothing was drawn, so that it can run the Office 2003 body.
    if (bmp.IsEmpty())
        return false;
    const int nCell = BoxSkinCell(data.m_nBoxState, bRadio);
    const int nOldMode = dc.SetStretchBltMode(g_PaintManager.m_bOsNT ? HALFTONE : COLORONCOLOR);
    const CRect rcBox(data.m_rcBox);
    // The source is one 13 by 13 cell, so cell 6 starts at row 78. The target is the box
    // rectangle, which may be larger on a scaled display; hence the stretch mode set above.
    bmp.AlphaBlend(dc.GetSafeHdc(), rcBox.left, rcBox.top, rcBox.Width(), rcBox.Height(), 0, kBoxSkinCell * nCell,
                   kBoxSkinCell, kBoxSkinCell, 255);
    dc.SetStretchBltMode(nOldMode);
    return true;
}

void CExtPaintManagerOffice2007_Impl::PaintCheckButtonBox(CDC& dc, CheckRadioPaintData& data)
{
    if (::IsRectEmpty(&data.m_rcControl) || data.m_pOwner == nullptr)
        return;
    // The high contrast test stands first, so the skin is not drawn at all in that mode. A missing
    // bitmap leads to the same fallback.
    if (IsHighContrast() || !PaintSkinnedBox(dc, m_bmpCheckBox, data, false))
        CExtPaintManagerOffice2003::PaintCheckButtonBox(dc, data);
}

void CExtPaintManagerOffice2007_Impl::PaintRadioButtonBox(CDC& dc, CheckRadioPaintData& data)
{
    if (::IsRectEmpty(&data.m_rcControl) || data.m_pOwner == nullptr)
        return;
    if (IsHighContrast() || !PaintSkinnedBox(dc, m_bmpRadioButton, data, true))
        CExtPaintManagerOffice2003::PaintRadioButtonBox(dc, data);
}
