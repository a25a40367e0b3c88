// The ribbon of the native theme: the metrics of its groups and page (group
// captions always shown, at the bottom; the page padding follows the visual
// style), the page body, tab row and band below the ribbon in its own image
// and colours, its separator images, the file button and the dialog
// launcher from its images. In high contrast every body answers as the base
// look.
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/theme_class_names.h"
#include "toolkit/theme/paint/ribbon/ribbon_paint_support.h"
#include "toolkit/theme/themes/paint_manager_native_xp.h"

using namespace ribbon_paint;

namespace {

// Fills the rectangle with a colour after a visibility test.
void FillNative(CDC& dc, const RECT& rc, COLORREF clr)
{
    if (!::IsRectEmpty(&rc) && dc.RectVisible(&rc))
        dc.FillSolidRect(&rc, clr);
}

// A separator image drawn across the area (horizontal: the full width and
// the image's height, centred vertically; vertical: the full height and the
// image's width, centred horizontally).
void DrawNativeSeparator(CDC& dc, const CRect& rcArea, const CExtBitmap& bmp, const RECT& rcPadding, bool bHorz)
{
    // A missing image leaves the area as it is; there is no drawn line in its place.
    if (bmp.IsEmpty())
        return;
    const CSize size = bmp.GetSize();
    CRect rcDst(rcArea);
    if (bHorz)
    {
        // With an area 10 pixels high and an image of 2, the separator covers rows 4 to 6. The
        // image is never scaled across its thickness, even if the area is thinner than the image.
        rcDst.top = rcArea.top + (rcArea.Height() - size.cy) / 2;
        rcDst.bottom = rcDst.top + size.cy;
    }
    else
    {
        rcDst.left = rcArea.left + (rcArea.Width() - size.cx) / 2;
        rcDst.right = rcDst.left + size.cx;
    }
    // The image is tiled along the length and not stretched, so a pattern in it keeps its scale
    // however long the separator is.
    if (dc.RectVisible(&rcDst))
        bmp.AlphaBlendSkin(dc.GetSafeHdc(), rcDst, CRect(CPoint(0, 0), size), rcPadding,
                           bHorz ? CExtBitmap::SKIN_TILE_H : CExtBitmap::SKIN_TILE_V, true, false, 255);
}

} // namespace

int CExtPaintManagerNativeXP::GetRibbonGroupAreaHeight(CObject* pButton, LPARAM lParam)
{
    // The base calculation calls back into this theme for the caption height and for whether
    // captions are dropped, so the overrides below take part in this result too.
    const int nHeight = CExtPaintManager::GetRibbonGroupAreaHeight(pButton, lParam);
    if (IsHighContrast())
        return nHeight;
    // The 2 extra pixels are added after scaling and are the same at every DPI above 96.
    return g_PaintManager.m_nDpiY > 96 ? nHeight + 2 : nHeight;
}

int CExtPaintManagerNativeXP::GetRibbonGroupCaptionHeight(CObject* pButton, LPARAM lParam)
{
    // The base answers 0 when the band is dropped. That 0 must be passed on unchanged, or the
    // subtraction below would make a negative height.
    const int nHeight = CExtPaintManager::GetRibbonGroupCaptionHeight(pButton, lParam);
    // The base look adds 5 pixels at 96 DPI and less; this theme does not.
    if (IsHighContrast() || nHeight == 0 || g_PaintManager.m_nDpiY > 96)
        return nHeight;
    // A scaled font height of 13 comes back from the base as 18 and leaves here as 13. The DPI
    // test above is the exact opposite of the one in the base, so the 5 pixels are taken off only
    // where they were added.
    return nHeight - 5;
}

bool CExtPaintManagerNativeXP::IsRibbonGroupCaptionAtTop(CObject* pButton, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManager::IsRibbonGroupCaptionAtTop(pButton, lParam);
    return false;
}

bool CExtPaintManagerNativeXP::AreRibbonGroupCaptionsAlwaysShown(CObject* pObject, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManager::AreRibbonGroupCaptionsAlwaysShown(pObject, lParam);
    // The band therefore also stays on group popup pages, and GroupAreaHeight takes nothing off
    // for them outside high contrast.
    return true;
}

CExtCmdIcon* CExtPaintManagerNativeXP::GetRibbonCollapsedGroupIcon(CObject* pGroup, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManager::GetRibbonCollapsedGroupIcon(pGroup, lParam);
    // The small icon, made from the large one at the small size when it is
    // missing.
    CExtRibbonNodeThemeServices* pNode = RibbonNode(NodeOf(pGroup));
    // These are the steps of NodeIconOfSize, which lies in an unnamed namespace of the groups file
    // and cannot be called from here. The native quick-access painter uses that helper, so a
    // change to the fallback belongs in both places.
    if (pNode == nullptr)
        return nullptr;
    CExtCmdIcon* pSmall = pNode->GetRibbonNodeIcon(false);
    CExtCmdIcon* pLarge = pNode->GetRibbonNodeIcon(true);
    if (pSmall == nullptr)
        return nullptr;
    // The resampled image is stored in the icon object the node returned. The size is asked only
    // in this case, because an existing small icon is used as it is.
    if (pSmall->IsEmpty() && pLarge != nullptr && !pLarge->IsEmpty())
    {
        SIZE sizeSmall = {0, 0};
        GetRibbonButtonIconSize(sizeSmall, pGroup, 0, lParam);
        pSmall->AssignResized(*pLarge, sizeSmall);
    }
    return pSmall->IsEmpty() ? nullptr : pSmall;
}

void CExtPaintManagerNativeXP::GetRibbonPagePadding(RECT& rcPadding, CObject* pRibbonPage, LPARAM lParam)
{
    // The base must fill the rectangle first, since the line below adds to its bottom value
    // instead of setting it.
    CExtPaintManager::GetRibbonPagePadding(rcPadding, pRibbonPage, lParam);
    if (IsHighContrast())
        return;
    const int nKind = GetVisualStyleKind();
    // Kinds outside 1 to 6 keep the base padding unchanged.
    if (nKind >= 1 && nKind <= 6)
        rcPadding.bottom += 2;
}

void CExtPaintManagerNativeXP::PaintRibbonPageBackground(CDC& dc, const RECT& rc, CObject* pRibbonPage, LPARAM lParam)
{
    if (IsHighContrast())
    {
        CExtPaintManager::PaintRibbonPageBackground(dc, rc, pRibbonPage, lParam);
        return;
    }
    // Without a page image nothing is drawn, and the area keeps what was on the DC before.
    if (m_bmpNativeRibbonPage.IsEmpty() || ::IsRectEmpty(&rc) || !dc.RectVisible(&rc))
        return;
    m_bmpNativeRibbonPage.DrawSkin(dc.GetSafeHdc(), rc, CRect(CPoint(0, 0), m_bmpNativeRibbonPage.GetSize()),
                                   m_rcNativeRibbonPagePadding, CExtBitmap::SKIN_STRETCH, true, false);
}

void CExtPaintManagerNativeXP::PaintRibbonTabRowBackground(CDC& dc, const RECT& rcClient, const RECT& rcTabRow,
                                                           const RECT& rcBand, CObject* pRibbonBar, LPARAM lParam)
{
    if (IsHighContrast())
    {
        CExtPaintManager::PaintRibbonTabRowBackground(dc, rcClient, rcTabRow, rcBand, pRibbonBar, lParam);
        return;
    }
    // Only the tab row is filled. The client and band rectangles are needed just for the base look
    // in high contrast.
    FillNative(dc, rcTabRow, m_clrNativeRibbonTabRow);
}

void CExtPaintManagerNativeXP::PaintRibbonTabButton(CDC& dc, const RECT& rcStrip, bool bSelected, const RECT& rcItem,
                                                    HFONT hFont, LPCTSTR lpszText, CExtCmdIcon* pIcon,
                                                    CObject* pTabButton, int nIndex, COLORREF clrText, COLORREF clrBk,
                                                    COLORREF clrLight, COLORREF clrDark, COLORREF clrSeparator)
{
    if (IsHighContrast())
    {
        CExtPaintManager::PaintRibbonTabButton(dc, rcStrip, bSelected, rcItem, hFont, lpszText, pIcon, pTabButton,
                                               nIndex, clrText, clrBk, clrLight, clrDark, clrSeparator);
        return;
    }
    if (::IsRectEmpty(&rcItem) || !dc.RectVisible(&rcItem))
        return;
    // The tab images: hot, selected, menu open, selected and hot; a normal
    // tab that is not selected has no background.
    const bool bHover = IsButtonHovered(pTabButton);
    // The value -1 means no background image. The numbers below follow the order of the image
    // array, not the order of priority.
    int nImage = -1;
    // Selection is tested first, so a selected tab whose menu is open shows a selected image and
    // not the menu one. For a tab that is not selected, an open menu wins over hover.
    if (bSelected)
        nImage = bHover ? 3 : 1;
    else if (IsTrackedButton(pTabButton))
        nImage = 2;
    else if (bHover)
        nImage = 0;
    if (nImage >= 0)
    {
        const CExtBitmap& bmp = m_arrBmpNativeRibbonTab[nImage];
        DrawSkinCell(dc, bmp, rcItem, CRect(CPoint(0, 0), bmp.GetSize()), m_rcNativeRibbonTabPadding, true);
    }
    // The background is already drawn at this point, so a tab without text still shows its state.
    if (lpszText == nullptr || *lpszText == 0)
        return;
    DcTextState state(dc);
    // The caller's font is a raw handle and goes through the Windows call; the theme's normal font
    // stands in when none is given.
    if (hFont != nullptr)
        ::SelectObject(dc.GetSafeHdc(), hFont);
    else
        dc.SelectObject(&m_FontNormal);
    dc.SetBkMode(TRANSPARENT);
    // A text colour of -1 asks for the theme's own; any other value from the caller is used as it
    // is.
    dc.SetTextColor(clrText != COLORREF(-1) ? clrText : m_clrNativeRibbonTabText);
    CRect rcText(rcItem);
    ExtDrawText(dc.GetSafeHdc(), lpszText, -1, &rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}

int CExtPaintManagerNativeXP::GetRibbonQuickAccessBarBelowAlignment(CObject* pRibbonPage, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManager::GetRibbonQuickAccessBarBelowAlignment(pRibbonPage, lParam);
    return -1;
}

void CExtPaintManagerNativeXP::PaintRibbonQuickAccessBarBelowBackground(CDC& dc, const RECT& rc, CObject* pRibbonPage,
                                                                        LPARAM lParam)
{
    if (IsHighContrast())
    {
        CExtPaintManager::PaintRibbonQuickAccessBarBelowBackground(dc, rc, pRibbonPage, lParam);
        return;
    }
    FillNative(dc, rc, m_clrNativeQatbBelowBkgnd);
}

void CExtPaintManagerNativeXP::PaintRibbonSeparator(CDC& dc, const RECT& rc, CObject* pOwner, LPARAM lParam)
{
    if (IsHighContrast())
    {
        CExtPaintManager::PaintRibbonSeparator(dc, rc, pOwner, lParam);
        return;
    }
    const CRect rcArea(rc);
    // The longer side gives the direction: 40 by 4 is horizontal and 4 by 40 is vertical. A square
    // area counts as vertical.
    if (rcArea.Width() > rcArea.Height())
        DrawNativeSeparator(dc, rcArea, m_bmpNativeRibbonSeparatorH, m_rcNativeRibbonSeparatorHPadding, true);
    else
        DrawNativeSeparator(dc, rcArea, m_bmpNativeRibbonSeparatorV, m_rcNativeRibbonSeparatorVPadding, false);
}

bool CExtPaintManagerNativeXP::LayoutRibbonFileButton(CDC& dc, CObject* pFrameSkin, CObject* pFileButton, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManager::LayoutRibbonFileButton(dc, pFrameSkin, pFileButton, lParam);
    // Width and height are scaled along their own axes, 0 for horizontal and 1 for vertical. The
    // last argument is passed on unscaled.
    return LayoutFileButtonInTabRow(*this, dc, pFileButton, CSize(UiScale(35, 0), UiScale(18, 1)), 20);
}

bool CExtPaintManagerNativeXP::PaintRibbonFileButton(CDC& dc, CObject* pFileButton, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManager::PaintRibbonFileButton(dc, pFileButton, lParam);
    CExtBarButtonThemeServices* pButton = BarButton(pFileButton);
    CObject* pBarObject = OwnerBar(pFileButton);
    CExtRibbonBarThemeServices* pBar = RibbonBar(pBarObject);
    // False means that nothing was painted because the button or its ribbon bar could not be
    // reached. An empty or hidden button further down is reported as true, since there is nothing
    // left to paint.
    if (pButton == nullptr || pBar == nullptr)
        return false;
    CRect rcButton;
    pButton->GetRect(rcButton);
    if (rcButton.IsRectEmpty() || !dc.RectVisible(&rcButton))
        return true;
    // The background cell and the icon state come from one look, so the two cannot show different
    // states.
    const FileButtonLook look = FileButtonLookOf(pFileButton);
    const int nImage = look.nCell;
    const int nIconState = look.nIconState;
    const CExtBitmap& bmpBack = m_arrBmpNativeFileButton[nImage];
    DrawSkinCell(dc, bmpBack, rcButton, CRect(CPoint(0, 0), bmpBack.GetSize()), m_rcNativeFileButtonPadding, true);
    // Text and icon exclude each other. If text is to be shown but is empty, the button ends as
    // bare background and the icon is not used instead.
    if (pBar->IsFileButtonTextShown())
    {
        const CString strText = pButton->GetButtonText();
        if (strText.IsEmpty())
            return true;
        CExtRibbonPageThemeServices* pPage = RibbonPage(pBarObject);
        CFont* pFont = pPage != nullptr ? pPage->GetRibbonFont() : nullptr;
        DcTextState state(dc);
        // The page's own font is taken only if it exists and holds a created GDI font; otherwise
        // the theme's ribbon font is selected.
        dc.SelectObject(pFont != nullptr && pFont->GetSafeHandle() != nullptr ? pFont : &m_FontRibbonA);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(m_clrNativeFileButtonText);
        CRect rcText(rcButton);
        // The insets are fixed pixels: a button from 0 to 100 leaves 10 to 87 for the text and its
        // arrow. The smaller bottom raises the vertically centred text a little.
        rcText.left += 10;
        rcText.right -= 13;
        rcText.bottom -= 3;
        PaintRibbonButtonText(dc, strText, rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE, true,
                              &m_bmpNativeDropDownArrowLightKeyed, pFileButton, lParam);
        return true;
    }
    CExtCmdIcon* pIcon = pButton->GetCmdIcon();
    if (pIcon != nullptr && !pIcon->IsEmpty())
    {
        // The size is taken from the image of the current state, which is then centred without
        // scaling.
        CExtBitmap& bmpState = pIcon->GetStateImage(nIconState, this);
        const CSize size = bmpState.GetSize();
        const CRect rcIcon(
            CPoint(rcButton.left + (rcButton.Width() - size.cx) / 2, rcButton.top + (rcButton.Height() - size.cy) / 2),
            size);
        bmpState.AlphaBlendAll(dc.GetSafeHdc(), rcIcon, 255);
    }
    return true;
}

void CExtPaintManagerNativeXP::MeasureRibbonDialogLauncher(SIZE& size, CDC& dc, CObject* pButton, LPARAM lParam)
{
    // Image 1 is the normal state, as in PaintRibbonDialogLauncher, so the launcher keeps one size
    // through all its states. Without this image the base look measures the button.
    const CExtBitmap& bmpNormal = m_arrBmpNativeRibbonLauncher[1];
    if (IsHighContrast() || bmpNormal.IsEmpty())
    {
        CExtPaintManager::MeasureRibbonDialogLauncher(size, dc, pButton, lParam);
        return;
    }
    size.cx = UiScale(bmpNormal.GetSize().cx, 0);
    size.cy = UiScale(bmpNormal.GetSize().cy, 1);
}

void CExtPaintManagerNativeXP::PaintRibbonDialogLauncher(CDC& dc, CObject* pButton, LPARAM lParam)
{
    // Disabled comes first and rules out the other states, then pressed wins over hovered. The
    // result is the index into the launcher images.
    const int nImage = !IsButtonEnabled(pButton) ? 0 : IsButtonPressed(pButton) ? 3 : IsButtonHovered(pButton) ? 2 : 1;
    const CExtBitmap& bmp = m_arrBmpNativeRibbonLauncher[nImage];
    CExtBarButtonThemeServices* p = BarButton(pButton);
    // The base look paints the launcher if the image of the current state is missing or the button
    // has no services to give its rectangle.
    if (IsHighContrast() || bmp.IsEmpty() || p == nullptr)
    {
        CExtPaintManager::PaintRibbonDialogLauncher(dc, pButton, lParam);
        return;
    }
    CRect rc;
    p->GetRect(rc);
    DrawSkinCell(dc, bmp, rc, CRect(CPoint(0, 0), bmp.GetSize()), m_rcNativeRibbonLauncherPadding, true);
}

bool CExtPaintManagerNativeXP::PaintQuickAccessExpandButton(CDC& dc, CObject* pButton, LPARAM lParam)
{
    CExtBarButtonThemeServices* p = BarButton(pButton);
    if (IsHighContrast() || p == nullptr)
        return CExtPaintManager::PaintQuickAccessExpandButton(dc, pButton, lParam);
    CRect rc;
    p->GetRect(rc);
    if (rc.IsRectEmpty() || !dc.RectVisible(&rc))
        return true;
    // The ribbon button's hot image when tracked or hot, its pushed image
    // when pressed, nothing otherwise; the arrow glyph centred on top.
    const bool bEnabled = IsButtonEnabled(pButton);
    int nImage = -1;
    // Pressed and hovered count only on an enabled button, but a tracked button shows the hot
    // image in either case. Pressed wins when both apply.
    if (bEnabled && IsButtonPressed(pButton))
        nImage = 1;
    else if (IsTrackedButton(pButton) || (bEnabled && IsButtonHovered(pButton)))
        nImage = 0;
    if (nImage >= 0)
    {
        const CExtBitmap& bmp = m_arrBmpNativeRibbonButton[nImage];
        DrawSkinCell(dc, bmp, rc, CRect(CPoint(0, 0), bmp.GetSize()), m_rcNativeRibbonButtonPadding, true);
    }
    // The arrow is drawn after the background so that it lies on top, at its own size. In the
    // normal state it is all that is drawn.
    if (!m_bmpNativeDropDownArrowKeyed.IsEmpty())
    {
        const CSize size = m_bmpNativeDropDownArrowKeyed.GetSize();
        const CRect rcGlyph(CPoint(rc.left + (rc.Width() - size.cx) / 2, rc.top + (rc.Height() - size.cy) / 2), size);
        m_bmpNativeDropDownArrowKeyed.AlphaBlendAll(dc.GetSafeHdc(), rcGlyph, 255);
    }
    return true;
}
