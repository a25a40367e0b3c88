// The skin members of the Office 2007/2010 skin engine: their defaults, the
// skins every Office theme shares (the tip frame and the progress bars), the
// image preparation the theme constructors use, and the skin queries of the
// engine (scroll-bar skins, disabled-icon tint and alpha).
#include "toolkit/theme/core/paint_basics.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/res/skin_ids.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/theme/themes/theme_values.h"

#include <algorithm>

// Gives the skin engine a full set of starting metrics, colours and part indexes, loads the images
// shared by the Office themes, and supplies the helpers that load, key, mirror and turn skin
// bitmaps. The constructor first fills the plain values, then loads the tip and progress images,
// and makes each vertical progress image from its horizontal one, so the horizontal load has to
// come first. An empty bitmap is the common sign of failure: the load, mirror and turn helpers
// empty their target when they cannot fill it. The scroll-bar query follows the same idea and
// returns null for a skin without an image.
CExtPaintManagerOffice2007_Impl::CExtPaintManagerOffice2007_Impl()
{
    const RECT rcZero = RectOf(0, 0, 0, 0);
    const SIZE sizeZero = {0, 0};

    // The Office themes make their UI font without asking for Tahoma.
    m_bUseTahomaFont = false;

    // Frame.
    m_bOffice2010MenuStyle = false;
    // kNoColor marks a colour as not set. Black could not do this, because RGB(0, 0, 0) is a real
    // text colour in several of the tables below.
    m_clrDisabledIconTint = kNoColor;
    m_lfDisabledIconAlphaDelta = -0.5;
    // The two frame states have different keys, so each image must be keyed with its own. On an
    // exact comparison RGB(1, 1, 1) leaves pure black pixels of the active frame untouched.
    m_clrFrameActiveKey = RGB(1, 1, 1);
    m_clrFrameInactiveKey = kMagentaKey;
    m_rcFramePaddingActive = m_rcFramePaddingInactive = rcZero;
    m_nFrameCaptionHeightActive = m_nFrameCaptionHeightInactive = 0;
    m_bDockingAreaFromFrameSkin = false;
    m_clrFrameCaptionTextActive = m_clrFrameCaptionTextInactive = kNoColor;

    // Caption buttons.
    m_rcNcButtonPadding = RectOf(3, 3, 3, 3);
    m_sizeNcButton = SIZE{17, 16};
    // The five states use the indexes 0 to 4 once each, in the order normal, hover, pressed,
    // disabled, inactive. A glyph image with another order needs these values changed with it.
    m_nNcGlyphIndexDisabled = 3;
    m_nNcGlyphIndexNormal = 0;
    m_nNcGlyphIndexInactive = 4;
    m_nNcGlyphIndexHover = 1;
    m_nNcGlyphIndexPressed = 2;

    // Theme colours.
    m_clrThemeAccentLight = RGB(0, 0, 0);
    m_clrThemeAccentDark = RGB(255, 255, 255);
    // AssignValues gives each element its own value by position, while FillValues repeats one
    // value over the whole array. The order inside the braces therefore matters here.
    AssignValues(m_arrClrBarCaption, {RGB(0, 0, 0), kNoColor, RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 255, 255)});
    AssignValues(m_arrClrBarNcButton, {RGB(160, 160, 160), RGB(160, 160, 160), RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0),
                                       RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0)});

    // Dock site.
    FillValues(m_arrClrDockSite, kNoColor);
    m_bDockSitePicture = 0;
    m_clrDockSite2010 = kNoColor;

    // Status bar.
    m_rcStatusBarPadding = m_rcStatusBarRightPadding = rcZero;
    m_clrStatusPaneTextDisabled = RGB(128, 128, 128);
    m_clrStatusPaneText = RGB(0, 0, 0);

    // Tabs.
    FillValues(m_arrSizeTabItem, sizeZero);
    FillValues(m_arrSizeTabAreaLine, sizeZero);
    FillValues(m_arrRcTabItemPadding, rcZero);
    FillValues(m_arrRcTabAreaPadding, rcZero);
    FillValues(m_arrRcTabAreaLinePadding, rcZero);
    FillValues(m_arrTabAreaItemsOverlap, 0);
    // Index 0 is a real part, so "no part chosen" has to be -1.
    FillValues(m_arrTabItemPartIndex, -1);
    FillValues(m_arrClrTabItemText, RGB(0, 0, 0));
    FillValues(m_arrClrTabItemText2010, kNoColor);

    // Check and radio.
    FillValues(m_arrClrCheckRadio, kNoColor);

    // Menu items.
    m_sizeMenuCheckMark = m_sizeMenuCheckBkgnd = sizeZero;
    m_nMenuItemSkinHeightSmall = 22;
    m_nMenuItemSkinHeightLarge = 44;
    // The entries differ only on the left side, which alternates between 3 and 1.
    AssignValues(m_arrRcMenuItemPadding,
                 {RectOf(3, 2, 3, 2), RectOf(1, 2, 3, 2), RectOf(3, 2, 3, 2), RectOf(1, 2, 3, 2)});
    m_rcMenuCheckMarkPadding = m_rcMenuCheckBkgndPadding = rcZero;
    m_rcMenuCheckMarkMargins = m_rcMenuCheckBkgndMargins = rcZero;
    AssignValues(m_arrClrMenuGradient,
                 {RGB(248, 248, 249), RGB(223, 226, 229), RGB(199, 203, 209), RGB(220, 223, 226)});
    AssignValues(m_arrClrHighlightGradient,
                 {RGB(255, 217, 170), RGB(255, 188, 111), RGB(255, 171, 63), RGB(254, 225, 123), RGB(255, 254, 228),
                  RGB(255, 233, 168), RGB(255, 215, 103), RGB(255, 230, 159), RGB(255, 189, 105), RGB(255, 173, 67),
                  RGB(251, 140, 60), RGB(255, 187, 103)});
    AssignValues(m_arrClrMenu, {RGB(255, 255, 255), RGB(196, 200, 206), RGB(124, 124, 124), RGB(0, 0, 0), RGB(0, 0, 0),
                                RGB(55, 60, 67), RGB(49, 52, 49)});

    // Fonts.
    m_strFontFaceName = "Arial";
    m_bPaneGroupCaptionBold = true;

    // Office 2010 pane items.
    FillValues(m_arrClrPaneItemText2010, kNoColor);
    FillValues(m_arrRcPaneItemPadding2010, rcZero);
    FillValues(m_arrRcPaneItemAltPadding2010, rcZero);

    // Combo box.
    m_sizeComboDropButton = SIZE{15, 19};
    m_rcComboDropButtonPadding = RectOf(3, 3, 3, 3);
    FillValues(m_arrClrComboBkgnd, kNoColor);
    FillValues(m_arrClrComboBorder, RGB(0, 0, 0));

    // Push buttons (the scroll-bar skins are empty from their own
    // construction).
    FillValues(m_arrClrHeaderGrid, kNoColor);
    AssignValues(m_arrPushButtonMetric, {22, 22, 22, 22, 22, 9});
    FillValues(m_arrRcPushButtonPadding, RectOf(3, 3, 3, 3));

    // Text fields.
    m_sizeTextFieldButton = SIZE{15, 20};
    m_rcTextFieldButtonPadding = RectOf(1, 1, 1, 1);

    // Ribbon.
    m_rcRibbonTabRow2010Padding = rcZero;
    FillValues(m_arrClrRibbonPage2010, kNoColor);
    FillValues(m_arrRibbonGroupMetric, 0);
    m_rcRibbonGroupPadding = m_rcRibbonGroupCaptionPadding = m_rcRibbonGroupCollapsedPadding = rcZero;
    m_dwRibbonGroupCaptionAtTop = 0;
    m_nRibbonMinimizedPageHeight = 0;
    FillValues(m_arrClrRibbonMinimizedBottomLine, kNoColor);
    m_rcRibbonPagePadding = RectOf(4, 3, 3, 4);
    m_rcRibbonSeparatorHPadding = m_rcRibbonSeparatorVPadding = rcZero;
    m_sizeRibbonSeparatorMode = sizeZero;
    m_clrRibbonGroupCaptionText = RGB(255, 255, 255);
    m_clrRibbonGroupCaptionTextAlt = kNoColor;
    FillValues(m_arrClrRibbonText, RGB(0, 0, 0));
    m_clrRibbonTextDisabled = RGB(0, 0, 0);
    FillValues(m_arrRibbonCaptionShadowOffset, 0);
    FillValues(m_arrRibbonGroupCaptionFormat, UINT(32804));
    m_nRibbonQatbBelowAlignment = -1;

    // Quick-access bar.
    m_rcQatbBelowBkgndPadding = rcZero;
    m_nQatbCaptionTail = m_nQatbCaptionTailWidth = 0;
    m_nRibbonTabRowOverlap = 0;
    m_rcQatbCaptionLeftPadding = m_rcQatbCaptionRightPadding = rcZero;

    // File button.
    m_nRibbonFileButtonPartHeight = 45;
    // The title's second part a lighter grey that still reads (4.5:1) on
    // the light caption images.
    AssignValues(m_arrClrRibbonCaptionText, {RGB(80, 80, 80), RGB(90, 90, 90)});
    // DrawText centres vertically only when DT_SINGLELINE is given too, so these flags must stay
    // together.
    m_nRibbonCaptionTextFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    m_nRibbonFileMenuOverlap = 0;

    // Quick-access expand button.
    m_rcQatbExpandButtonPadding = RectOf(2, 2, 2, 2);
    m_nQatbExpandButtonCellHeight = 18;
    // The first and last entries share part 0, so three parts serve four entries.
    AssignValues(m_arrQatbExpandButtonPartIndex, {0, 1, 2, 0});
    m_sizeQatbExpandButtonOffset = sizeZero;

    // Ribbon buttons and galleries.
    m_nRibbonLauncherSize = -1;
    FillValues(m_arrRibbonLauncherPartIndex, -1);
    m_rcRibbonLauncherPadding = rcZero;
    FillValues(m_arrClrRibbonGallery, kNoColor);
    m_rcRibbonGalleryPadding = rcZero;
    m_nGalleryScrollButtonCellHeight = -1;
    m_nGalleryScrollButtonIndexDisabled = m_nGalleryScrollButtonIndexNormal = -1;
    m_nGalleryScrollButtonIndexHover = m_nGalleryScrollButtonIndexPressed = -1;
    FillValues(m_arrRcRibbonButtonPadding, RectOf(3, 3, 3, 3));
    AssignValues(m_arrRibbonButtonMetric, {0, 3, 0, 3, 2, 0, 2, 0});
    m_sizeRibbonSmallButton = SIZE{22, 22};
    m_nRibbonLargeButtonHeight = 56;
    m_nRibbonLargeSplitTopHeight = 39;
    m_nRibbonLargeSplitBottomHeight = 27;
    FillValues(m_arrRibbonButtonPartIndex, -1);
    m_clrRibbonButtonText = kNoColor;

    // Popup menus.
    m_rcPopupMenuBorderPadding = RectOf(3, 3, 3, 3);
    m_rcPopupMenuBorderMargins = RectOf(1, 1, 1, 1);
    m_rcMenuResizeAreaPadding = m_rcMenuResizeAreaMargins = rcZero;
    m_clrMenuCaptionText = RGB(0, 0, 0);
    m_rcMenuCaptionPadding = rcZero;
    m_rcPopupMenuFramePadding = rcZero;

    // Tips.
    m_rcTipWindowPadding = RectOf(3, 3, 3, 3);
    m_rcTipWindowContentMargins = RectOf(1, 1, 1, 1);
    m_clrTipWindowGradientTop = RGB(255, 255, 255);
    m_clrTipWindowGradientBottom = RGB(204, 219, 240);
    m_clrTipWindowText = RGB(64, 64, 64);
    m_bTipWindowCutCorners = true;

    // Progress bars: per pair horizontal, then vertical. The vertical skin
    // is the horizontal one turned by 270 degrees, so its parts are the
    // horizontal ones turned: the 92 fill columns become the bottom 92 rows.
    AssignValues(m_arrRcProgressFillPart, {RectOf(0, 0, 92, 8), RectOf(0, 90, 8, 182)});
    // Turning by 270 degrees sends column x of the 182 wide image to row 182 - x. The track
    // columns 92 to 182 thus land in rows 0 to 90, and the fill columns 0 to 92 in rows 90 to 182.
    // A new image width means changing both tables.
    AssignValues(m_arrRcProgressTrackPart, {RectOf(92, 0, 182, 8), RectOf(0, 0, 8, 90)});
    // The paddings turn with the image: the right side of 10 becomes the top side of 10, and the
    // other sides stay 1.
    AssignValues(m_arrRcProgressFillPadding, {RectOf(1, 1, 10, 1), RectOf(1, 10, 1, 1)});
    FillValues(m_arrRcProgressTrackPadding, rcZero);
    // The inset is equal on all four sides, so turning does not change it and one value fits both
    // directions.
    FillValues(m_arrRcProgressBorderPadding, RectOf(2, 2, 2, 2));

    // The skins every Office theme shares. A missing resource leaves its
    // skin (and the turned copy) empty: the painter then uses the Office
    // 2003 body.
    if (LoadSkinBitmap(m_bmpTipWindow, IDB_EXT_2007_TIP_FRAME, true))
        MakeKeyedPremultiplied(m_bmpTipWindow, kMagentaKey);
    LoadSkinBitmap(m_bmpProgressH, IDB_EXT_2007_PROGRESS_H);
    // No result check is needed: if the load above failed, the source is empty and the turned copy
    // becomes empty as well.
    AssignRotatedFrames(m_bmpProgressV, m_bmpProgressH, 270);
    LoadSkinBitmap(m_bmpProgressBorderH, IDB_EXT_2007_PROGRESS_BORDER_H);
    AssignRotatedFrames(m_bmpProgressBorderV, m_bmpProgressBorderH, 270);
}

// Returns true only when the resource was loaded. An id of 0 means "no skin" and fails without
// trying a load. On failure the bitmap is empty, so a theme that loads over an earlier skin never
// keeps the old image by mistake.
bool CExtPaintManagerOffice2007_Impl::LoadSkinBitmap(CExtBitmap& bmp, UINT nResourceId, bool bConvertTo32Bpp)
{
    bmp.Empty();
    if (nResourceId != 0 &&
        bmp.LoadBitmapResource(MAKEINTRESOURCE(nResourceId), RT_BITMAP, nullptr, bConvertTo32Bpp, false))
        return true;
    // Drops whatever a failed load may have left behind, so that callers can rely on an empty
    // bitmap.
    bmp.Empty();
    return false;
}

// Turns the key colour transparent and stores the colours multiplied by their alpha. An empty
// bitmap, or one that cannot be converted to 32 bits, is left without keying.
void CExtPaintManagerOffice2007_Impl::MakeKeyedPremultiplied(CExtBitmap& bmp, COLORREF clrKey)
{
    if (bmp.IsEmpty() || !bmp.ConvertTo32Bpp())
        return;
    // The key must go before the multiplication, which changes stored colours. A magenta pixel
    // with alpha 128 would become about (128, 0, 128) and no longer match the key.
    bmp.ReplaceColorRange(clrKey, RGB(0, 0, 0), 0);
    bmp.PremultiplyAlpha(true);
    // The flag has to agree with the stored values, since pixel access on a flagged bitmap divides
    // and multiplies by alpha.
    bmp.SetPremultipliedFlag(true);
}

// Clears the pixels that equal the key exactly and leaves all others as they are; a near shade of
// the key stays visible. Unlike MakeKeyedPremultiplied, it neither multiplies the colours nor sets
// the flag.
void CExtPaintManagerOffice2007_Impl::MakeKeyed(CExtBitmap& bmp, COLORREF clrKey)
{
    if (bmp.IsEmpty() || !bmp.ConvertTo32Bpp())
        return;
    const CSize size = bmp.GetSize();
    const RGBQUAD transparent = {0, 0, 0, 0};
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x)
            if (bmp.GetPixelColor(x, y) == clrKey)
                bmp.SetPixel(x, y, transparent);
}

// Copies the source, then overwrites the right half with the mirror image of the left half, row by
// row. The target ends up empty if the source is empty or cannot be copied.
void CExtPaintManagerOffice2007_Impl::AssignMirroredHalves(CExtBitmap& bmpTarget, const CExtBitmap& bmpSource)
{
    if (&bmpTarget == &bmpSource)
    {
        // Emptying the target below would destroy the source when both are the same object. The
        // copy has another address, so the call goes only one level deeper.
        const CExtBitmap copy(bmpSource);
        AssignMirroredHalves(bmpTarget, copy);
        return;
    }
    bmpTarget.Empty();
    if (bmpSource.IsEmpty() || !bmpTarget.AssignFrom(bmpSource))
    {
        bmpTarget.Empty();
        return;
    }
    // The flag is put aside so that the stored values move unchanged (a
    // premultiplied pixel would otherwise be divided and multiplied again).
    const DWORD dwFlags = bmpTarget.GetImageFlags();
    bmpTarget.SetImageFlags(dwFlags & ~DWORD(CExtBitmap::FLAG_PREMULTIPLIED));
    const CSize size = bmpTarget.GetSize();
    // With an odd width the middle column belongs to neither half and stays as copied. For a width
    // of 7 the half is 3, and columns 2, 1, 0 are written to columns 4, 5, 6.
    const int nHalf = size.cx / 2;
    for (int y = 0; y < size.cy; ++y)
    {
        for (int k = 0; k < nHalf; ++k)
        {
            RGBQUAD px;
            if (bmpTarget.GetPixel(nHalf - 1 - k, y, px))
                bmpTarget.SetPixel(size.cx - nHalf + k, y, px);
        }
    }
    // Puts the flag back to match the untouched stored values. An early return added above this
    // line would leave a premultiplied image marked as plain.
    bmpTarget.SetImageFlags(dwFlags);
}

// Turns each of the stacked frames by itself, so a strip of button states keeps separate frames. A
// frame count below 1 counts as 1, and a frame height of 0 or less is worked out from the image.
// The target is empty on any failure.
void CExtPaintManagerOffice2007_Impl::AssignRotatedFrames(CExtBitmap& bmpTarget, const CExtBitmap& bmpSource,
                                                          int nAngle, int nFrameCount, int nFrameHeight)
{
    if (&bmpTarget == &bmpSource)
    {
        const CExtBitmap copy(bmpSource);
        AssignRotatedFrames(bmpTarget, copy, nAngle, nFrameCount, nFrameHeight);
        return;
    }
    bmpTarget.Empty();
    if (bmpSource.IsEmpty())
        return;
    const CSize size = bmpSource.GetSize();
    const int nFrames = std::max(1, nFrameCount);
    // The division rounds down: 90 rows with 4 frames give a height of 22, so 88 rows are used and
    // the last 2 are ignored.
    const int nHeight = nFrameHeight > 0 ? nFrameHeight : size.cy / nFrames;
    // A given height may ask for more rows than exist, such as 4 frames of 30 in a 90 row image,
    // and is then refused. The product is taken in 64 bits so that large values cannot overflow
    // and pass the test. The turn itself runs only after both checks.
    if (nHeight <= 0 || static_cast<long long>(nHeight) * nFrames > size.cy ||
        !bmpTarget.AssignRotated(bmpSource, nAngle, nFrames, size.cx, nHeight, false, false))
        bmpTarget.Empty();
}

// Picks one of the eight stored skins, or returns null in high contrast mode and when the chosen
// skin has no image. The pointer refers to a member of this object, so the caller must not delete
// it or keep it longer than the manager.
CExtPaintManager::SCROLLBARSKINDATA*
CExtPaintManagerOffice2007_Impl::GetScrollBarSkinData(bool bHorz, CObject* pHelperSrc, LPARAM, bool bFirstSkinSet)
{
    if (IsHighContrast())
        return nullptr;
    // Ordinary bars use entries 4 to 7: the first set has 4 for horizontal and 5 for vertical, the
    // second set 6 and 7.
    int nIndex = bFirstSkinSet ? (bHorz ? 4 : 5) : (bHorz ? 6 : 7);
    // The cast gives null for a null helper or one without these services, and the ordinary index
    // then stands.
    CExtScrollBarThemeServices* pBar = dynamic_cast<CExtScrollBarThemeServices*>(pHelperSrc);
    if (pBar != nullptr && pBar->IsZoomSlider())
    {
        // Entries 0 to 3 hold the skins of placements 2, 0, 3, 1.
        switch (pBar->GetScrollBarPlacementCode())
        {
        case 0:
            nIndex = 1;
            break;
        case 1:
            nIndex = 3;
            break;
        case 2:
            nIndex = 0;
            break;
        case 3:
            nIndex = 2;
            break;
        default:
            // An unknown placement falls back on the direction: horizontal takes the entry of
            // placement 0, vertical that of placement 2. For zoom sliders bFirstSkinSet has no
            // effect.
            nIndex = bHorz ? 1 : 0;
            break;
        }
    }
    SCROLLBARSKINDATA& skin = m_arrScrollBarSkin[nIndex];
    return skin.HasNoImage() ? nullptr : &skin;
}
