// Tab items of the native theme: the visual style's "TAB" item part, turned
// through an off-screen image so that it faces the pages on every side of
// the strip, with a grey copy tinted in the custom colour of docked,
// auto-hide and MDI strips and flashing captions.
#include "toolkit/base/cmd_icon.h"
#include "toolkit/base/color_arithmetic.h"
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/paint_tabs.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/themes/paint_manager_native_xp.h"
#include "toolkit/theme/core/theme_class_names.h"

#include <algorithm>
#include <cstdint>

namespace {

// Stands for "no colour given". It cannot clash with a real colour, because RGB() leaves the top
// byte zero and this value has it set.
const COLORREF kNoColor = COLORREF(-1);

// A 32-bit top-down image selected into a memory DC.
class Surface32
{
public:
    // Each step runs only if the one before it succeeded, so a failure leaves the later handles
    // null. m_pBits is filled by the last allocation, which is why IsValid can judge the whole
    // chain by it alone.
    Surface32(HDC hDCRef, int cx, int cy) : m_cx(cx), m_cy(cy)
    {
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = cx;
        // The negative height puts row 0 at the top. With 32 bits per pixel the rows also have no
        // padding, so pixel (x, y) is simply entry y * width + x, which TurnPixels and BlendTinted
        // rely on.
        bmi.bmiHeader.biHeight = -cy;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        m_hDC = ::CreateCompatibleDC(hDCRef);
        if (m_hDC != nullptr)
            m_hBitmap = ::CreateDIBSection(m_hDC, &bmi, DIB_RGB_COLORS, &m_pBits, nullptr, 0);
        if (m_hBitmap != nullptr)
            m_hOld = ::SelectObject(m_hDC, m_hBitmap);
    }
    // The order matters: GDI does not delete a bitmap that is still selected into a DC, so the old
    // bitmap goes back first, then the image is deleted, then the DC.
    ~Surface32()
    {
        if (m_hOld != nullptr)
            ::SelectObject(m_hDC, m_hOld);
        if (m_hBitmap != nullptr)
            ::DeleteObject(m_hBitmap);
        if (m_hDC != nullptr)
            ::DeleteDC(m_hDC);
    }
    // A copy would hold the same handles and release them a second time.
    Surface32(const Surface32&) = delete;
    Surface32& operator=(const Surface32&) = delete;

    bool IsValid() const { return m_pBits != nullptr; }
    HDC Hdc() const { return m_hDC; }
    int Width() const { return m_cx; }
    int Height() const { return m_cy; }
    uint32_t* Pixels() { return static_cast<uint32_t*>(m_pBits); }

private:
    int m_cx;
    int m_cy;
    HDC m_hDC = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOld = nullptr;
    void* m_pBits = nullptr;
};

// dst becomes src turned clockwise by nAngle (0, 90, 180 or 270); dst has
// the turned size.
void TurnPixels(Surface32& src, Surface32& dst, int nAngle)
{
    ::GdiFlush();
    // GDI may batch its drawing, so the flush above has to come before the pixels are read
    // directly; otherwise the turn could work on an image that is not finished.
    const int w = src.Width(), h = src.Height();
    const uint32_t* pSrc = src.Pixels();
    uint32_t* pDst = dst.Pixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            int xd = x, yd = y;
            switch (nAngle)
            {
            // A clockwise quarter turn makes the left edge the top one. In an image 30 wide and 20
            // high, pixel (0, 0) goes to (19, 0) and pixel (29, 0) to (19, 29).
            case 90:
                xd = h - 1 - y;
                yd = x;
                break;
            case 180:
                xd = w - 1 - x;
                yd = h - 1 - y;
                break;
            // The right edge becomes the top one: with a width of 30, pixel (29, 0) goes to (0,
            // 0). This undoes the 90 degree case.
            case 270:
                xd = y;
                yd = w - 1 - x;
                break;
            default:
                break;
            }
            // The row length of the target is its own width, which equals the source height after
            // a quarter turn. Nothing checks the sizes here, so the caller has to create dst with
            // the sides swapped for 90 and 270.
            pDst[static_cast<size_t>(yd) * dst.Width() + xd] = pSrc[static_cast<size_t>(y) * w + x];
        }
}

// Every pixel darkened by half its lightness, made grey and tinted in the
// colour, then laid over the destination at alpha 64.
void BlendTinted(Surface32& image, Surface32& under, COLORREF clrTint)
{
    ::GdiFlush();
    double dHue = 0, dSaturation = 0, dLightness = 0;
    RGBtoHLS(clrTint, &dHue, &dSaturation, &dLightness);
    uint32_t* pImage = image.Pixels();
    uint32_t* pUnder = under.Pixels();
    const size_t nCount = static_cast<size_t>(image.Width()) * static_cast<size_t>(image.Height());
    for (size_t i = 0; i < nCount; ++i)
    {
        const uint32_t px = pImage[i];
        const COLORREF clr = AdjustColorHLS(RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF), 0, -0.5, 0);
        // The weights add up to 100, so white stays 255 and the result needs no clamping. Pure red
        // (255, 0, 0) gives 7650 / 100 = 76.
        const int nGrey = (30 * GetRValue(clr) + 59 * GetGValue(clr) + 11 * GetBValue(clr)) / 100;
        double dGreyHue = 0, dGreySaturation = 0, dGreyLightness = 0;
        RGBtoHLS(RGB(nGrey, nGrey, nGrey), &dGreyHue, &dGreySaturation, &dGreyLightness);
        // Hue and saturation come from the tint for every pixel, and the image contributes its
        // lightness alone. The shading of the themed part thus survives while its own colours do
        // not.
        const COLORREF clrTinted = HLStoRGB(dHue, dGreyLightness, dSaturation);
        const uint32_t below = pUnder[i];
        // The weights 64 and 191 add up to 255, so the result stays within 0..255. White over
        // black gives 64, and equal values stay as they are.
        auto mix = [](int nTop, int nBelow) { return (nTop * 64 + nBelow * (255 - 64)) / 255; };
        const int r = mix(GetRValue(clrTinted), static_cast<int>((below >> 16) & 0xFF));
        const int g = mix(GetGValue(clrTinted), static_cast<int>((below >> 8) & 0xFF));
        const int b = mix(GetBValue(clrTinted), static_cast<int>(below & 0xFF));
        pUnder[i] = (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
    }
}

// Draws the open theme's item part (part 1) over rc facing the pages: the
// area is captured, turned so that the strip's side is at the top, the part
// drawn, turned back and copied (or, with a custom colour, tinted and
// blended).
void DrawTabPartFacingPages(CExtUxTheme& ux, HDC hDC, const RECT& rc, int nAngle, int nState, COLORREF clrCustom)
{
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    if (w <= 0 || h <= 0)
        return;
    // A quarter turn exchanges width and height, so an item 24 wide and 80 high on a vertical
    // strip is drawn in an image 80 wide and 24 high.
    const bool bSwap = nAngle == 90 || nAngle == 270;
    Surface32 captured(hDC, w, h), turned(hDC, bSwap ? h : w, bSwap ? w : h), back(hDC, w, h);
    if (!captured.IsValid() || !turned.IsValid() || !back.IsValid())
        return;
    ::BitBlt(captured.Hdc(), 0, 0, w, h, hDC, rc.left, rc.top, SRCCOPY);
    // The background is turned along with the image so that pixels the theme part leaves
    // untouched, or blends with, show the right background again after the turn back.
    TurnPixels(captured, turned, nAngle);
    const RECT rcTurned = {0, 0, turned.Width(), turned.Height()};
    ux.DrawThemeBackground(turned.Hdc(), 1, nState, &rcTurned, &rcTurned);
    // Completes the circle: 90 is undone by 270 and 180 by 180. The remainder maps 360 to 0 for an
    // unturned part, which comes here when it has a custom colour.
    TurnPixels(turned, back, (360 - nAngle) % 360);
    if (clrCustom != kNoColor)
    {
        // The captured image still holds the unturned background, so it serves as the lower layer
        // of the blend and then as the image to copy back.
        BlendTinted(back, captured, clrCustom);
        ::BitBlt(hDC, rc.left, rc.top, w, h, captured.Hdc(), 0, 0, SRCCOPY);
    }
    else
        ::BitBlt(hDC, rc.left, rc.top, w, h, back.Hdc(), 0, 0, SRCCOPY);
}

} // namespace

// Paints in layers: the themed part first, then icon and text over it, and the close button last.
// ResolveTabItemOwner supplies what depends on the owner. Without an active theme, or in grouped
// mode, the base class paints the whole item instead.
void CExtPaintManagerNativeXP::PaintTabItem(CDC& dc, const RECT& rcTabItemsArea, bool bTopLeft, bool bHorz,
                                            bool bSelected, bool bCenteredText, bool bGroupedMode, bool bInGroupActive,
                                            bool bInvertedVerticalMode, const RECT& rcEntireItem, int cxItem,
                                            int cyItem, HFONT hFont, LPCTSTR lpszText, CExtCmdIcon* pIcon,
                                            CObject* pOwner, int nItemIndex, COLORREF clrText, COLORREF clrBk,
                                            COLORREF clrLight, COLORREF clrDark, COLORREF clrSeparator,
                                            bool bComposited)
{
    CExtUxTheme& ux = g_PaintManager.m_UxTheme;
    if (bGroupedMode || !ux.IsControlThemingActive(true))
    {
        CExtPaintManager::PaintTabItem(dc, rcTabItemsArea, bTopLeft, bHorz, bSelected, bCenteredText, bGroupedMode,
                                       bInGroupActive, bInvertedVerticalMode, rcEntireItem, cxItem, cyItem, hFont,
                                       lpszText, pIcon, pOwner, nItemIndex, clrText, clrBk, clrLight, clrDark,
                                       clrSeparator, bComposited);
        return;
    }
    const TabItemOwner owner = ResolveTabItemOwner(pOwner, nItemIndex, pIcon);
    bool bFirst = false, bLast = false, bHover = false, bPressed = false;
    if (owner.pTabWnd != nullptr)
    {
        // These flags stay clear for an owner that is no tab strip, so a selected bar button grows
        // at both ends.
        bFirst = nItemIndex == 0;
        bLast = nItemIndex == owner.pTabWnd->GetTabItemCount() - 1;
        if (owner.bEnabled)
        {
            bHover = owner.pTabWnd->GetTabHoverIndex() == nItemIndex;
            bPressed = owner.pTabWnd->GetTabPushedIndex() == nItemIndex;
        }
    }
    else if (owner.pBarButton != nullptr)
    {
        bHover = owner.pBarButton->IsButtonHovered();
        bPressed = owner.pBarButton->IsButtonPressed();
    }
    COLORREF clrArgText = clrText, clrArgBk = clrBk;
    if (owner.bFlashing)
    {
        // Flashing replaces both colours and also makes the item count as selected. This has to
        // happen before the state is chosen and the rectangle grown, since both read bSelected.
        clrArgText = owner.clrFlashText;
        clrArgBk = owner.clrFlashBack;
        bSelected = true;
    }
    COLORREF clrItemText = GetColor(owner.bEnabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT, pOwner, nItemIndex);
    COLORREF clrCustomBk = kNoColor;
    // The passed background tints the tab just for a flashing item or one of these kinds of strip.
    // The passed text colour is taken under the same condition, so without a custom background the
    // text keeps the system colour.
    if (pOwner != nullptr && clrArgBk != kNoColor &&
        (owner.bFlashing || IsKindOfClassNamed(pOwner, ext_class_name::kDynTabWnd) ||
         IsKindOfClassNamed(pOwner, ext_class_name::kDynAutoHideArea) ||
         (owner.pTabWnd != nullptr && owner.pTabWnd->IsMdiTabStrip())))
    {
        clrCustomBk = clrArgBk;
        if (clrArgText != kNoColor)
            clrItemText = clrArgText;
    }
    // The first match wins: a disabled item gives 4 even when it is selected, and a selected item
    // under the mouse gives 3, not 2.
    const int nState = !owner.bEnabled ? 4 : bSelected ? 3 : bPressed ? 5 : bHover ? 2 : 1;

    // A selected item grows, but not beyond the strip's first and last item.
    CRect rcItem(rcEntireItem);
    if (bSelected)
    {
        if (bHorz)
        {
            // Growth is 2 pixels to both sides across the strip, and 2 along it towards each
            // neighbour. The first of several items at 10..60 by 0..20 becomes 10..62 by -2..22.
            rcItem.InflateRect(0, 2);
            rcItem.left -= bFirst ? 0 : 2;
            rcItem.right += bLast ? 0 : 2;
        }
        else
        {
            rcItem.InflateRect(2, 0);
            rcItem.top -= bFirst ? 0 : 2;
            rcItem.bottom += bLast ? 0 : 2;
        }
    }

    // The themed tab, turned to face the pages.
    const HDC hDC = dc.GetSafeHdc();
    CWnd* pWnd = DYNAMIC_DOWNCAST(CWnd, pOwner);
    // An owner that is no window, or has none created yet, borrows the desktop window to open the
    // theme.
    const HWND hWndTheme =
        pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr ? pWnd->GetSafeHwnd() : ::GetDesktopWindow();
    // DrawTabPartFacingPages uses the theme opened here, so both ways of drawing have to stay
    // before CloseCachedTheme. If opening fails, the icon and the text are still painted.
    if (ux.OpenThemeForWindow(hWndTheme, L"TAB") != nullptr)
    {
        CRect rcPart(rcItem);
        int nAngle = 0;
        if (bHorz && bTopLeft)
            rcPart.OffsetRect(0, 2);
        else if (bHorz)
            nAngle = 180;
        else if (bTopLeft)
        {
            // Parts on top and left strips are moved 2 pixels towards the pages. rcItem itself
            // stays in place, so the icon and the text do not move with the part.
            rcPart.OffsetRect(2, 0);
            nAngle = 90;
        }
        else
            nAngle = 270;
        // Drawing straight to the DC works when the part needs neither turning nor tinting; either
        // one takes the way through the off-screen images.
        if (nAngle == 0 && clrCustomBk == kNoColor)
            ux.DrawThemeBackground(hDC, 1, nState, &rcPart, &rcPart);
        else
            DrawTabPartFacingPages(ux, hDC, rcPart, nAngle, nState, clrCustomBk);
        ux.CloseCachedTheme();
    }

    // The icon and the text.
    CRect rcContent(rcItem);
    rcContent.DeflateRect(2, 2);
    CSize sizeIcon(0, 0);
    // bDrawIcon has to imply a non-null pIcon, as it is the one test made before the icon is used.
    // Without an icon the size stays 0 and the text starts at the edge of the content.
    if (owner.bDrawIcon)
        sizeIcon = pIcon->GetSize();
    CRect rcText(rcContent);
    if (bHorz && sizeIcon.cx > 0)
        rcText.left += sizeIcon.cx + 3;
    if (!bHorz && sizeIcon.cy > 0)
        rcText.top += sizeIcon.cy + 3;
    if (owner.pCloseIcon != nullptr)
    {
        // The text ends where the close button begins, so a long caption gets its ellipsis instead
        // of running under the button.
        if (bHorz)
            rcText.right = std::min(rcText.right, owner.rcClose.left);
        else if (rcText.bottom >= owner.rcClose.top)
            rcText.bottom = owner.rcClose.top;
    }
    // Tested after the icon and the close button have taken their space, because the icon is
    // placed differently when no room is left for text.
    const bool bHasText =
        lpszText != nullptr && lpszText[0] != '\0' && rcText.right > rcText.left && rcText.bottom > rcText.top;
    if (owner.bDrawIcon)
    {
        CRect rcIcon;
        // The icon sits at the start of the item and is centred across the strip: 16 pixels in a
        // content height of 24 leave 4 above.
        if (bHorz)
            rcIcon.SetRect(rcContent.left, rcContent.top + (rcContent.Height() - sizeIcon.cy) / 2,
                           rcContent.left + sizeIcon.cx,
                           rcContent.top + (rcContent.Height() - sizeIcon.cy) / 2 + sizeIcon.cy);
        else
            rcIcon.SetRect(rcContent.left + (rcContent.Width() - sizeIcon.cx) / 2, rcContent.top,
                           rcContent.left + (rcContent.Width() - sizeIcon.cx) / 2 + sizeIcon.cx,
                           rcContent.top + sizeIcon.cy);
        rcIcon.left = std::max<LONG>(rcIcon.left, rcContent.left + 1);
        rcIcon.top = std::max<LONG>(rcIcon.top, rcContent.top + 1);
        rcIcon.right = std::max<LONG>(rcIcon.right, rcContent.right - 1);
        rcIcon.bottom = std::max<LONG>(rcIcon.bottom, rcContent.bottom - 1);
        int nAlignment = 4;
        if (!bHasText)
        {
            // With no text beside it the icon moves to the middle: 16 pixels in a content width of
            // 40 shift by 12. For centred text the rectangle stays and the alignment code passed
            // to PaintIcon changes instead.
            if (bCenteredText)
                nAlignment = 9;
            else if (bHorz)
                rcIcon.OffsetRect((rcContent.Width() - sizeIcon.cx) / 2, 0);
            else
                rcIcon.OffsetRect(0, (rcContent.Height() - sizeIcon.cy) / 2);
        }
        // Just the length along the strip is tested. An item too short for its icon shows none
        // instead of a cut one.
        const bool bFits = bHorz ? rcContent.Width() >= sizeIcon.cx : rcContent.Height() >= sizeIcon.cy;
        if (bFits)
            PaintIcon(dc, true, pIcon, rcIcon, false, owner.bEnabled, false, nAlignment, false, nullptr, nullptr,
                      nullptr, kNoColor);
    }
    if (bHasText)
    {
        const COLORREF clrOldText = ::SetTextColor(hDC, clrItemText);
        const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
        HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(hDC, hFont) : nullptr;
        UINT nFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
        if (bCenteredText)
            nFormat |= DT_CENTER;
        if (owner.bNoPrefix)
            nFormat |= DT_NOPREFIX;
        const int nAngle = bHorz ? 0 : bInvertedVerticalMode ? 270 : 90;
        RECT rcDraw = rcText;
        ExtDrawTextRotated(0, nAngle, hDC, lpszText, -1, &rcDraw, nFormat);
        if (hOldFont != nullptr)
            ::SelectObject(hDC, hOldFont);
        ::SetBkMode(hDC, nOldMode);
        ::SetTextColor(hDC, clrOldText);
    }

    // The close button follows the themed tab.
    if (owner.pCloseIcon != nullptr && owner.nCloseState >= 0 && owner.nCloseState <= 3)
    {
        // States 0 to 3 are painted, so the default of 4 in TabItemOwner means no visible button,
        // although the text was already shortened for it. The shift repeats the one given to the
        // themed part.
        CRect rcClose(owner.rcClose);
        if (bHorz && bTopLeft)
            rcClose.OffsetRect(0, 2);
        else if (!bHorz && bTopLeft)
            rcClose.OffsetRect(2, 0);
        if (!rcClose.IsRectEmpty() && ::RectVisible(hDC, &rcClose))
            owner.pCloseIcon->PaintInRect(this, hDC, rcClose, owner.nCloseState, 255);
    }
}
