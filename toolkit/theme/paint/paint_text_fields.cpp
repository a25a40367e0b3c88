// Tool-bar text fields (text and combo fields inside tool bars, menus and
// ribbon groups, while not edited in place): the base look (the control
// frame painters around a window-coloured field), the XP line's (one-colour
// frames, a flat button over a hot combo's drop-down part), the Office
// 2007/2010 skin engine's ribbon fields (skinned drop-down part, border by
// state) and the native theme's ribbon fields with its own colours and
// images. Every body paints inside the button rectangle only and gives the
// caller back its own clip region.
#include "toolkit/base/resource_manager.h"
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/bar_services.h"
#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/glyph_image.h"
#include "toolkit/theme/core/paint_bar_support.h"
#include "toolkit/theme/core/paint_control_frames.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_text_fields.h"
#include "toolkit/theme/core/theme_class_names.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/themes/paint_manager_native_xp.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/theme/themes/paint_manager_xp.h"

using namespace bar_paint;
using TextFieldPaintData = CExtPaintManager::TextFieldPaintData;

CExtPaintManager::TextFieldPaintData::TextFieldPaintData(CObject* pOwner, LPCTSTR lpszText, const RECT& rcButton,
                                                         const RECT& rcTextField, bool bComboField, bool bHover,
                                                         bool bPushed, bool bEnabled)
    : m_pOwner(pOwner), m_lParam(0), m_nDrawTextFlags(DT_SINGLELINE | DT_NOPREFIX),
      m_sText(lpszText != nullptr ? lpszText : ""), m_rcButton(rcButton), m_rcTextField(rcTextField)
{
    m_nStateBits =
        static_cast<BYTE>((m_nStateBits & ~STATE_LOW_BITS) | (bComboField ? STATE_COMBO : 0) |
                          (bHover ? STATE_HOVER : 0) | (bPushed ? STATE_PUSHED : 0) | (bEnabled ? STATE_ENABLED : 0));
}

namespace {

// The one-pixel frame of a rectangle.
void FrameTextField(CDC& dc, const RECT& rc, COLORREF clr)
{
    dc.Draw3dRect(&rc, clr, clr);
}

// The 5 x 3 down arrow centred in the rectangle.
void PaintTextFieldArrow(CExtPaintManager& pm, CDC& dc, const RECT& rc, COLORREF clr)
{
    const COLORREF arrColors[2] = {0, clr};
    pm.PaintGlyphCentered(&dc, rc, g_glyphCustomizeArrow, arrColors);
}

// The last step of every body: the text in the theme's normal font, moved
// 2 pixels right and down into rcText, right-aligned and read right to left
// when the resources are laid out so.
void PaintTextFieldText(CExtPaintManager& pm, CDC& dc, const TextFieldPaintData& data, const RECT& rcText,
                        COLORREF clrText)
{
    if (data.m_sText.IsEmpty())
        return;
    const int nSaved = dc.SaveDC();
    dc.SelectObject(&pm.m_FontNormal);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(clrText);
    CRect rc(rcText);
    rc.OffsetRect(2, 2);
    UINT nFormat = data.m_nDrawTextFlags;
    if (g_ResourceManager->IsLayoutRTL())
        nFormat |= DT_RIGHT | DT_RTLREADING;
    ExtDrawText(dc.GetSafeHdc(), data.m_sText, data.m_sText.GetLength(), &rc, nFormat);
    dc.RestoreDC(nSaved);
}

COLORREF SystemTextColor(const TextFieldPaintData& data)
{
    return ::GetSysColor(data.IsEnabled() ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
}

// The XP line's combo field (also the Office 2007/2010 body's for fields
// off the ribbon): Q, the field, is already inflated; nDropWidth the width
// of the drop-down part at its right.
void PaintXpComboField(CExtPaintManager& pm, CDC& dc, const TextFieldPaintData& data, CRect rcField, int nDropWidth,
                       COLORREF clrHotFrame)
{
    const bool bEnabled = data.IsEnabled(), bHover = data.IsHover(), bPushed = data.IsPushed();
    auto color = [&](int nColor) { return pm.GetColor(nColor, data.m_pOwner, data.m_lParam); };
    CRect rcDrop(rcField.right, rcField.top, rcField.right + nDropWidth, rcField.bottom);
    rcField.right += nDropWidth;
    {
        // A normal field keeps its drop-down part as it was: it is left
        // out of the fill, and the caller's clip region comes back after.
        ClipKeeper clip(dc);
        if (bEnabled && !bHover && !bPushed)
        {
            rcDrop.top += 1;
            rcDrop.right -= 1;
            rcDrop.bottom -= 1;
            rcDrop.left += 3;
            clip.Exclude(rcDrop);
        }
        dc.FillSolidRect(&rcField, ::GetSysColor(bEnabled ? COLOR_WINDOW : COLOR_3DFACE));
    }
    if (bHover && bEnabled)
    {
        CExtPaintManager::PushButtonPaintData button(data.m_pOwner, true, rcDrop, _T(""), nullptr, true, bHover,
                                                     bPushed, false, true, true, false, false, 0);
        pm.PaintPushButtonPart(dc, button);
        FrameTextField(dc, rcField, clrHotFrame);
    }
    if (!bEnabled)
        FrameTextField(dc, rcField, color(2012));
    rcDrop.top += 1;
    if (!bEnabled)
        rcDrop.left += 1;
    const COLORREF clrArrow = !bEnabled ? ::GetSysColor(COLOR_GRAYTEXT)
                              : bPushed ? color(COLOR_3DDKSHADOW)
                                        : color(COLOR_WINDOWTEXT);
    PaintTextFieldArrow(pm, dc, rcDrop, clrArrow);
}

// The bar of a text-field button on a ribbon page, else nullptr.
CObject* RibbonPageOfField(const TextFieldPaintData& data)
{
    CExtBarButtonThemeServices* pButton = IsKindOfClassNamed(data.m_pOwner, ext_class_name::kBarButton)
                                              ? dynamic_cast<CExtBarButtonThemeServices*>(data.m_pOwner)
                                              : nullptr;
    CObject* pBar = pButton != nullptr ? pButton->GetBarOrNull() : nullptr;
    return IsKindOfClassNamed(pBar, ext_class_name::kRibbonPage) ? pBar : nullptr;
}

// How a combo field on a ribbon page shows its state: the image index g of
// its drop-down part (-1 none: a disabled field) and its border index k.
struct RibbonFieldLook
{
    int nImage;
    int nBorder;
};

RibbonFieldLook ChooseRibbonFieldLook(const TextFieldPaintData& data, CObject* pPage, bool bEditedInPlace)
{
    if (!data.IsEnabled())
        return {-1, 3};
    if (data.IsPushed())
        return {3, 2};
    if (data.IsHover())
    {
        CExtRibbonPageThemeServices* pServices = dynamic_cast<CExtRibbonPageThemeServices*>(pPage);
        // The page's first option bit.
        const bool bFirstOption = pServices != nullptr && (pServices->GetPageOptions() & 0x01) != 0;
        if (!bEditedInPlace && !bFirstOption)
            return {1, 2};
        return {2, 1};
    }
    const bool bTracked = IsKindOfClassNamed(pPage, ext_class_name::kToolControlBar) &&
                          theme_bars::GetTrackedButtonIndex(pPage) >= 0 &&
                          theme_bars::GetTrackedButtonIndex(pPage) == theme_bars::IndexOfButton(pPage, data.m_pOwner);
    if (bTracked || bEditedInPlace)
        return {2, 1};
    return {0, 0};
}

// The rectangle of a field on a ribbon page: one pixel up, then grown 3
// pixels left, 1 up, 2 right and 4 down.
CRect RibbonFieldRect(const TextFieldPaintData& data)
{
    CRect rc(data.m_rcTextField);
    rc.OffsetRect(0, -1);
    rc.left -= 3;
    rc.top -= 1;
    rc.right += 2;
    rc.bottom += 4;
    return rc;
}

} // namespace

// ---------------------------------------------------------------------------
// Base theme

void CExtPaintManager::PaintToolBarTextField(CDC& dc, TextFieldPaintData& data)
{
    ClipKeeper clipButton(dc);
    clipButton.Intersect(data.m_rcButton);
    const bool bEnabled = data.IsEnabled();
    auto color = [&](int nColor) { return GetColor(nColor, data.m_pOwner, data.m_lParam); };
    const COLORREF clrField = color(bEnabled ? COLOR_WINDOW : COLOR_3DFACE);
    CRect rcFrame(data.m_rcButton);
    if (!bEnabled)
        rcFrame.DeflateRect(1, 1);
    if (data.IsComboField())
    {
        if (bEnabled)
        {
            dc.FillSolidRect(&rcFrame, clrField);
            ComboBoxPaintData combo(data.m_pOwner, rcFrame, data.IsHover(), data.IsPushed(), true, false);
            combo.m_bNoOuterFrame = true;
            const int nSaved = dc.SaveDC();
            PaintComboFrame(dc, combo);
            dc.RestoreDC(nSaved);
        }
        else
        {
            FrameTextField(dc, rcFrame, color(COLOR_WINDOW));
            const int nDropWidth = GetFieldDropDownButtonWidth(data.m_pOwner, data.m_lParam);
            PaintTextFieldArrow(*this, dc,
                                CRect(rcFrame.right - nDropWidth, rcFrame.top, rcFrame.right, rcFrame.bottom),
                                ::GetSysColor(COLOR_WINDOWTEXT));
        }
    }
    else if (bEnabled)
    {
        ControlFramePaintData frame(data.m_pOwner, rcFrame, true, data.IsHover(), true, false, false);
        const int nSaved = dc.SaveDC();
        PaintControlFrame(dc, frame);
        dc.RestoreDC(nSaved);
    }
    else
        FrameTextField(dc, rcFrame, color(COLOR_WINDOW));
    CRect rcField(data.m_rcTextField);
    if (!bEnabled)
        rcField.DeflateRect(0, 1);
    dc.FillSolidRect(&rcField, clrField);
    PaintTextFieldText(*this, dc, data, data.m_rcTextField, SystemTextColor(data));
}

// ---------------------------------------------------------------------------
// XP line (and the Office 2003 and Studio themes)

void CExtPaintManagerXP::PaintToolBarTextField(CDC& dc, TextFieldPaintData& data)
{
    ClipKeeper clipButton(dc);
    clipButton.Intersect(data.m_rcButton);
    const bool bEnabled = data.IsEnabled(), bActive = data.IsHover() || data.IsPushed();
    auto color = [&](int nColor) { return GetColor(nColor, data.m_pOwner, data.m_lParam); };
    const COLORREF clrHotFrame = color(2004);
    CRect rcField(data.m_rcTextField);
    if (bActive || !bEnabled)
        rcField.InflateRect(1, 1);
    if (data.IsComboField())
        PaintXpComboField(*this, dc, data, rcField, GetFieldDropDownButtonWidth(data.m_pOwner, data.m_lParam),
                          clrHotFrame);
    else
    {
        dc.FillSolidRect(&rcField, ::GetSysColor(bEnabled ? COLOR_WINDOW : COLOR_3DFACE));
        FrameTextField(dc, rcField, !bEnabled ? color(2012) : bActive ? clrHotFrame : color(2011));
    }
    PaintTextFieldText(*this, dc, data, data.m_rcTextField, SystemTextColor(data));
}

// ---------------------------------------------------------------------------
// The Office 2007/2010 skin engine: fields on ribbon pages with the skinned
// drop-down part; the XP look in high contrast.

void CExtPaintManagerOffice2007_Impl::PaintToolBarTextField(CDC& dc, TextFieldPaintData& data)
{
    if (IsHighContrast())
    {
        CExtPaintManagerXP::PaintToolBarTextField(dc, data);
        return;
    }
    ClipKeeper clipButton(dc);
    clipButton.Intersect(data.m_rcButton);
    const bool bEnabled = data.IsEnabled(), bActive = data.IsHover() || data.IsPushed();
    auto color = [&](int nColor) { return GetColor(nColor, data.m_pOwner, data.m_lParam); };
    const COLORREF clrHotFrame = color(2004);
    CObject* pPage = RibbonPageOfField(data);
    const bool bEditedInPlace = data.m_pOwner != nullptr && theme_bars::GetTextFieldEditedInPlace() == data.m_pOwner;
    CRect rcField(data.m_rcTextField);
    COLORREF clrBack;
    if (pPage != nullptr)
    {
        rcField = RibbonFieldRect(data);
        if (!bEnabled)
            clrBack = m_arrClrComboBkgnd[1];
        else if (bActive || bEditedInPlace)
            clrBack = color(COLOR_WINDOW);
        else
            clrBack = m_arrClrComboBkgnd[0];
        // -1: the theme gives no colour of its own (Luna-Blue none for a
        // disabled field): the window or face colour.
        if (clrBack == COLORREF(-1))
            clrBack = color(bEnabled ? COLOR_WINDOW : COLOR_3DFACE);
    }
    else
    {
        if (bActive || !bEnabled)
            rcField.InflateRect(1, 1);
        clrBack = color(bEnabled ? COLOR_WINDOW : COLOR_3DFACE);
    }
    if (!data.IsComboField())
    {
        dc.FillSolidRect(&rcField, clrBack);
        FrameTextField(dc, rcField, !bEnabled ? color(2012) : bActive ? clrHotFrame : color(2011));
    }
    else if (pPage != nullptr)
    {
        const RibbonFieldLook look = ChooseRibbonFieldLook(data, pPage, bEditedInPlace);
        const int nDropWidth = GetFieldDropDownButtonWidth(data.m_pOwner, data.m_lParam);
        CRect rcWhole(rcField);
        rcWhole.right += nDropWidth;
        dc.FillSolidRect(&rcWhole, clrBack);
        FrameTextField(dc, rcWhole, m_arrClrComboBorder[look.nBorder]);
        const CRect rcDrop(rcWhole.right - nDropWidth, rcWhole.top, rcWhole.right, rcWhole.bottom);
        if (look.nImage >= 0 && !m_bmpTextFieldButton.IsEmpty())
        {
            const int nCell = m_sizeTextFieldButton.cy;
            const CRect rcSource(0, look.nImage * nCell, m_bmpTextFieldButton.GetSize().cx, (look.nImage + 1) * nCell);
            m_bmpTextFieldButton.AlphaBlendSkin(dc.GetSafeHdc(), rcDrop, rcSource, m_rcTextFieldButtonPadding,
                                                CExtBitmap::SKIN_STRETCH, true, true, 255);
        }
        if (!m_bmpDropDownArrow.IsEmpty())
        {
            const CSize size = m_bmpDropDownArrow.GetSize();
            const CRect rcArrow(
                CPoint(rcDrop.left + (rcDrop.Width() - size.cx) / 2, rcDrop.top + (rcDrop.Height() - size.cy) / 2),
                size);
            m_bmpDropDownArrow.AlphaBlendAll(dc.GetSafeHdc(), rcArrow, bEnabled ? 255 : 128);
        }
    }
    else
        PaintXpComboField(*this, dc, data, rcField, UiScale(15, 0), clrHotFrame);
    PaintTextFieldText(*this, dc, data, pPage != nullptr ? rcField : CRect(data.m_rcTextField), SystemTextColor(data));
}

// ---------------------------------------------------------------------------
// Native theme: fields on ribbon pages with the theme's own colours and
// images (the same choice of the drop-down part's image as the Office 2007
// ribbon field); the base look for every other field and in high contrast.

void CExtPaintManagerNativeXP::PaintToolBarTextField(CDC& dc, TextFieldPaintData& data)
{
    CObject* pPage = RibbonPageOfField(data);
    if (IsHighContrast() || pPage == nullptr)
    {
        CExtPaintManager::PaintToolBarTextField(dc, data);
        return;
    }
    ClipKeeper clipButton(dc);
    clipButton.Intersect(data.m_rcButton);
    const bool bEnabled = data.IsEnabled(), bActive = data.IsHover() || data.IsPushed();
    const bool bEditedInPlace = data.m_pOwner != nullptr && theme_bars::GetTextFieldEditedInPlace() == data.m_pOwner;
    const CRect rcField = RibbonFieldRect(data);
    const COLORREF clrBack = !bEnabled                     ? m_arrClrNativeTextFieldBkgnd[1]
                             : (bActive || bEditedInPlace) ? GetColor(COLOR_WINDOW, data.m_pOwner, data.m_lParam)
                                                           : m_arrClrNativeTextFieldBkgnd[0];
    const COLORREF clrBorder = m_arrClrNativeTextFieldBorder[bEnabled ? 0 : 1];
    CRect rcWhole(rcField);
    int nDropWidth = 0;
    if (data.IsComboField())
    {
        nDropWidth = GetFieldDropDownButtonWidth(data.m_pOwner, data.m_lParam);
        rcWhole.right += nDropWidth;
    }
    dc.FillSolidRect(&rcWhole, clrBack);
    FrameTextField(dc, rcWhole, clrBorder);
    if (data.IsComboField())
    {
        const CRect rcDrop(rcWhole.right - nDropWidth, rcWhole.top, rcWhole.right, rcWhole.bottom);
        // Entry 0 is the disabled part, entries 1..4 the image indexes 0..3.
        const RibbonFieldLook look = ChooseRibbonFieldLook(data, pPage, bEditedInPlace);
        CExtBitmap& bmpPart = m_arrBmpNativeTextFieldButton[look.nImage + 1];
        if (!bmpPart.IsEmpty())
            bmpPart.AlphaBlendSkinAll(dc.GetSafeHdc(), rcDrop, m_rcNativeTextFieldButtonPadding,
                                      CExtBitmap::SKIN_STRETCH, true, true, 255);
        if (!m_bmpNativeTextFieldArrow.IsEmpty())
        {
            const CSize size = m_bmpNativeTextFieldArrow.GetSize();
            const CRect rcArrow(
                CPoint(rcDrop.left + (rcDrop.Width() - size.cx) / 2, rcDrop.top + (rcDrop.Height() - size.cy) / 2),
                size);
            m_bmpNativeTextFieldArrow.AlphaBlendAll(dc.GetSafeHdc(), rcArrow, bEnabled ? 255 : 128);
        }
    }
    PaintTextFieldText(*this, dc, data, rcField, m_arrClrNativeTextFieldText[bEnabled ? 0 : 1]);
}
