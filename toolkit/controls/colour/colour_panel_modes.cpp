// The panel modes of the colour control: the hue/saturation mixer, the basic
// hue square, the hue roller and the six axis planes, each a cached panel
// image above a cached bar image.
#include "toolkit/controls/colour/colour_ctrl.h"

#include "toolkit/base/color_arithmetic.h"
#include "toolkit/theme/core/paint_manager_drawing.h"

#include <algorithm>
#include <cmath>

namespace {

// The two constants turn hue fractions into radians and back: hue 0.25 is a quarter turn, about
// 1.5708 radians.
constexpr double kPanelPi = 3.14159265358979;
constexpr double kPanelTurn = 6.28318530717958;

// Complements each channel, so applying it twice gives the first colour back. Axes 3 to 5 of the
// planes rely on this to work on the complement and return to the real colour.
COLORREF InversePanelColor(COLORREF clr)
{
    return RGB(255 - GetRValue(clr), 255 - GetGValue(clr), 255 - GetBValue(clr));
}

// HLStoRGB with a hue below 0 wrapped by one turn.
COLORREF PanelHLStoRGB(double h, double l, double s)
{
    // Dividing atan2 by a full turn gives -0.5 to 0.5, so the lower half of the roller arrives
    // negative; -0.25 becomes 0.75.
    if (h < 0.0)
        h += 1.0;
    return HLStoRGB(h, l, s);
}

} // namespace

// ---- pixel_image_t -----------------------------------------------------------------

CExtColorCtrl::pixel_image_t::pixel_image_t(int cx, int cy, COLORREF clrFill)
    : m_cx(std::max(cx, 1)), m_cy(std::max(cy, 1)),
      m_bits(static_cast<size_t>(m_cx) * static_cast<size_t>(m_cy),
             (DWORD(GetRValue(clrFill)) << 16) | (DWORD(GetGValue(clrFill)) << 8) | GetBValue(clrFill))
{}

void CExtColorCtrl::pixel_image_t::Set(int x, int y, COLORREF clr)
{
    // Pixels outside the image are dropped, which lets the renderers draw blocks and discs that
    // overhang an edge.
    if (x < 0 || y < 0 || x >= m_cx || y >= m_cy)
        return;
    // A 32-bit DIB pixel holds red in the high colour byte, while a COLORREF holds it in the low
    // one: RGB(255, 0, 0) is 0x000000FF and is stored as 0x00FF0000.
    m_bits[static_cast<size_t>(y) * m_cx + x] =
        (DWORD(GetRValue(clr)) << 16) | (DWORD(GetGValue(clr)) << 8) | GetBValue(clr);
}

void CExtColorCtrl::pixel_image_t::Fill(int x, int y, int cx, int cy, COLORREF clr)
{
    // Clips the rectangle first, so a block that starts at -2 or runs past the right edge costs no
    // loop turns outside the image.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + cx, m_cx), y1 = std::min(y + cy, m_cy);
    for (int j = y0; j < y1; ++j)
        for (int i = x0; i < x1; ++i)
            Set(i, j, clr);
}

bool CExtColorCtrl::pixel_image_t::WriteTo(CDC* dc) const
{
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = m_cx;
    // The negative height marks the DIB as top-down, matching m_bits, where row 0 is the top row.
    // A positive height would turn the image upside down.
    bmi.bmiHeader.biHeight = -m_cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    // SetDIBitsToDevice returns the number of scan lines set, so zero means that nothing was
    // written.
    return ::SetDIBitsToDevice(dc->GetSafeHdc(), 0, 0, m_cx, m_cy, 0, 0, 0, m_cy, m_bits.data(), &bmi,
                               DIB_RGB_COLORS) != 0;
}

// ---- the shared panel machinery --------------------------------------------------

CExtColorCtrl::hsl_panel_data_t::hsl_panel_data_t()
    : m_nPanelRenders(0), m_nBarRenders(0), m_bPanelValid(false), m_bBarValid(false), m_nMarkerX(0), m_nMarkerY(0),
      m_nPanelWidth(10), m_nPanelHeight(10), m_nBarWidth(10), m_nBarHeight(10), m_sizeLaid(-1, -1)
{}

CExtColorCtrl::hsl_panel_data_t::~hsl_panel_data_t()
{
    DeleteImages();
}

// Guards the divisions by panel and bar sizes, and the std::clamp calls, whose upper bound must
// not lie below 0. Layout can compute sizes of zero or less for a small control.
bool CExtColorCtrl::hsl_panel_data_t::HasArea() const
{
    return m_nPanelWidth >= 1 && m_nPanelHeight >= 1 && m_nBarWidth >= 1 && m_nBarHeight >= 1;
}

void CExtColorCtrl::hsl_panel_data_t::DeleteImages()
{
    // The DCs go before the bitmaps because GDI does not delete a bitmap that is still selected
    // into a DC.
    if (m_dcPanel.GetSafeHdc() != nullptr)
        m_dcPanel.DeleteDC();
    if (m_dcBar.GetSafeHdc() != nullptr)
        m_dcBar.DeleteDC();
    m_bmpPanel.DeleteObject();
    m_bmpBar.DeleteObject();
    m_bPanelValid = m_bBarValid = false;
}

void CExtColorCtrl::hsl_panel_data_t::FreeResources()
{
    DeleteImages();
    // With zone 0 a drag in progress has no target, so further moves pick nothing until the next
    // press sets a zone.
    m_nDragZone = 0;
}

void CExtColorCtrl::hsl_panel_data_t::Layout(CDC* dc, CPalette* palette, int cx, int cy, bool keepCells)
{
    any_picker_data_t::Layout(dc, palette, cx, cy, keepCells);
    // The cached images depend on the size, so a layout at an unchanged size keeps them.
    // m_sizeLaid starts at (-1, -1) to make the first real layout compute the sizes.
    if (m_sizeLaid != CSize(m_cx, m_cy))
    {
        m_sizeLaid = CSize(m_cx, m_cy);
        DeleteImages();
        m_nPanelWidth = m_nBarWidth = m_cx - 2 * MARGIN;
        m_nBarHeight = BAR_HEIGHT;
        // Vertically there is a margin, the panel, a margin, the bar and a last margin, hence
        // three margins. The bar's top is therefore at m_nPanelHeight + 2 * MARGIN, which painting
        // and hit-testing both use.
        m_nPanelHeight = m_cy - 3 * MARGIN - BAR_HEIGHT;
    }
    BuildPanelImage(dc, palette);
    BuildBarImage(dc, palette);
}

// Builds one of the two cached images unless it is still valid. Picks and colour changes just
// clear the valid flag; the next Layout or Paint comes through here and renders again.
void CExtColorCtrl::hsl_panel_data_t::BuildImage(CDC* dc, CPalette* palette, bool bPanel)
{
    CDC& dcImage = bPanel ? m_dcPanel : m_dcBar;
    CBitmap& bmp = bPanel ? m_bmpPanel : m_bmpBar;
    // A reference, so that setting it below updates the member flag itself.
    bool& bValid = bPanel ? m_bPanelValid : m_bBarValid;
    if (bValid && dcImage.GetSafeHdc() != nullptr)
        return;
    if (dcImage.GetSafeHdc() != nullptr)
        dcImage.DeleteDC();
    bmp.DeleteObject();
    bValid = false;
    // Too small a control has no panel or bar to show (the formulas divide
    // by their sizes).
    if (dc == nullptr || !HasArea())
        return;
    const int cx = std::max(bPanel ? m_nPanelWidth : m_nBarWidth, 1);
    const int cy = std::max(bPanel ? m_nPanelHeight : m_nBarHeight, 1);
    // The bitmap is tried first, so if it fails no DC is created. If just the DC fails, the bitmap
    // is released again; either way the flag stays false and the next paint makes a new attempt.
    if (!bmp.CreateCompatibleBitmap(dc, cx, cy) || !dcImage.CreateCompatibleDC(dc))
    {
        bmp.DeleteObject();
        return;
    }
    // The bitmap stays selected after this method returns, since Paint copies from this DC.
    dcImage.SelectObject(&bmp);
    CPalette* pOldPalette = nullptr;
    if (palette != nullptr)
    {
        // The palette has to be realized before the pixels are written, because on a palette
        // device the colours are mapped to it at that moment.
        pOldPalette = dcImage.SelectPalette(palette, FALSE);
        dcImage.RealizePalette();
    }
    pixel_image_t image(cx, cy, RGB(255, 255, 255));
    // At 8 bits per pixel or fewer the renderers draw in small blocks instead of single pixels.
    const bool bBlocks = CExtColorCtrl::GetRenderBitsPerPixel() <= 8;
    if (bPanel)
    {
        ++m_nPanelRenders;
        RenderPanel(image, bBlocks);
    }
    else
    {
        ++m_nBarRenders;
        RenderBar(image, bBlocks);
    }
    image.WriteTo(&dcImage);
    if (pOldPalette != nullptr)
        dcImage.SelectPalette(pOldPalette, FALSE);
    bValid = true;
}

void CExtColorCtrl::hsl_panel_data_t::BuildBarImage(CDC* dc, CPalette* palette)
{
    BuildImage(dc, palette, false);
}

void CExtColorCtrl::hsl_panel_data_t::BuildPanelImage(CDC* dc, CPalette* palette)
{
    BuildImage(dc, palette, true);
}

// Draws a white frame with a black one just outside it, so the marker shows on light and dark
// colours alike. For centre (50, 40) and size 6 by 6 the white frame spans 47 to 53 by 37 to 43.
// Right and bottom are derived from left and top, which keeps odd sizes exact.
void CExtColorCtrl::hsl_panel_data_t::DrawMarker(CDC* dc, POINT centre, int width, int height)
{
    CRect rc(centre.x - width / 2, centre.y - height / 2, centre.x - width / 2 + width, centre.y - height / 2 + height);
    CBrush* pWhite = CBrush::FromHandle(static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    CBrush* pBlack = CBrush::FromHandle(static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    dc->FrameRect(&rc, pWhite);
    rc.InflateRect(1, 1);
    dc->FrameRect(&rc, pBlack);
}

void CExtColorCtrl::hsl_panel_data_t::Paint(CDC* dc, CPalette* palette)
{
    if (!HasArea())
        return;
    CPalette* pOldPalette = nullptr;
    if (palette != nullptr)
    {
        pOldPalette = dc->SelectPalette(palette, FALSE);
        dc->RealizePalette();
    }
    // Both calls return at once when the image is still valid. The markers are drawn on the target
    // and not into the cached images, so moving one needs no new render.
    BuildPanelImage(dc, palette);
    BuildBarImage(dc, palette);
    if (m_bPanelValid)
        dc->BitBlt(MARGIN, MARGIN, m_nPanelWidth, m_nPanelHeight, &m_dcPanel, 0, 0, SRCCOPY);
    if (m_bBarValid)
        dc->BitBlt(MARGIN, m_nPanelHeight + 2 * MARGIN, m_nBarWidth, m_nBarHeight, &m_dcBar, 0, 0, SRCCOPY);
    POINT ptPanel = {0, 0};
    int nBarX = 0;
    MarkerPositions(ptPanel, nBarX);
    DrawMarker(dc, ptPanel, 6, 6);
    DrawMarker(dc, CPoint(nBarX, m_nPanelHeight + 2 * MARGIN + m_nBarHeight / 2), 6, m_nBarHeight);
    if (pOldPalette != nullptr)
        dc->SelectPalette(pOldPalette, FALSE);
}

void CExtColorCtrl::hsl_panel_data_t::OnTrackStart(UINT flags, int x, int y)
{
    if (!m_bPanelValid || !HasArea())
        return;
    // Zone 4 is the bar and zone 5 the panel, chosen by height alone; a press in a side margin
    // still counts and is clamped later. The zone then stays fixed for the whole drag, so leaving
    // the panel does not jump to the bar.
    m_nDragZone = (y - 2 * MARGIN > m_nPanelHeight) ? 4 : 5;
    // OnTrackMove ignores calls without the left button flag, so it is added here to make the
    // press itself pick a colour.
    OnTrackMove(flags | MK_LBUTTON, x, y);
}

void CExtColorCtrl::hsl_panel_data_t::OnTrackMove(UINT flags, int x, int y)
{
    if (!DragImageValid() || (flags & MK_LBUTTON) == 0 || !HasArea())
        return;
    if (m_nDragZone == 5)
    {
        // The upper bound is the full width, not the last pixel, so dragging to the edge reaches a
        // ratio of exactly 1.0: on a panel 200 wide, 200 / 200.
        int xp = std::clamp(x - MARGIN, 0, m_nPanelWidth);
        int yp = std::clamp(y - MARGIN, 0, m_nPanelHeight);
        // Ctrl holds the horizontal position and Shift the vertical one, each at the value stored
        // by the last pick or colour change.
        if ((flags & MK_CONTROL) != 0)
            xp = m_nMarkerX;
        if ((flags & MK_SHIFT) != 0)
            yp = m_nMarkerY;
        OnPanelPick(xp, yp);
    }
    else if (m_nDragZone == 4)
    {
        OnBarPick(std::clamp(x - MARGIN, 0, m_nBarWidth));
    }
}

void CExtColorCtrl::hsl_panel_data_t::SetColor(COLORREF clr)
{
    any_picker_data_t::SetColor(clr);
    // A colour set from outside moves the markers and can outdate an image, so OnColorSet has to
    // run after the base has taken the new value.
    OnColorSet();
}

void CExtColorCtrl::hsl_panel_data_t::SetHLS(double hue, double lightness, double saturation)
{
    any_picker_data_t::SetHLS(hue, lightness, saturation);
    OnColorSet();
}

// ---- the hue/saturation mixer -------------------------------------------------------

void CExtColorCtrl::hsl_panel_data_t::OnColorSet()
{
    m_nMarkerX = static_cast<int>(m_nPanelWidth * m_fHue);
    // Matches the row that RenderPanel gives this saturation: with height 100 and saturation 0.25
    // the marker goes to row 74, and that row is drawn with (100 - 74 - 1) / 100 = 0.25.
    m_nMarkerY = m_nPanelHeight - static_cast<int>(m_nPanelHeight * m_fSaturation) - 1;
    // The bar is drawn with the current hue and saturation, so it is outdated now. The mixer's
    // panel uses a fixed lightness of 0.5 and does not depend on the colour.
    m_bBarValid = false;
}

void CExtColorCtrl::hsl_panel_data_t::RenderPanel(pixel_image_t& image, bool bBlocks)
{
    const int W = m_nPanelWidth, H = m_nPanelHeight;
    for (int i = 0; i < W; ++i)
    {
        for (int j = 0; j < H; ++j)
        {
            // Hue runs from left to right and saturation from bottom to top. With height 100 the
            // top row gets 0.99 and the bottom row 0.
            const COLORREF clr = HLStoRGB(double(i) / W, 0.5, double(H - j - 1) / H);
            if (bBlocks)
                image.Fill(i - 2, j - 2, 4, 4, clr);
            else
                image.Set(i, j, clr);
        }
    }
}

void CExtColorCtrl::hsl_panel_data_t::RenderBar(pixel_image_t& image, bool bBlocks)
{
    const int BW = m_nBarWidth;
    // Walks from the right end so that a short block falls at the left, where Fill clips it. With
    // width 10 the blocks cover 6 to 9, 2 to 5 and -2 to 1, the last cut to 0 and 1.
    for (int n = BW - 1; n >= 0; n -= bBlocks ? 4 : 1)
    {
        const COLORREF clr = HLStoRGB(m_fHue, double(n) / BW, m_fSaturation);
        if (bBlocks)
            image.Fill(n - 3, 0, 4, m_nBarHeight, clr);
        else
            image.Fill(n, 0, 1, m_nBarHeight, clr);
    }
}

void CExtColorCtrl::hsl_panel_data_t::MarkerPositions(POINT& ptPanel, int& nBarX)
{
    // The stored marker is relative to the panel; the margin shifts it into the coordinates Paint
    // draws in.
    ptPanel = {m_nMarkerX + MARGIN, m_nMarkerY + MARGIN};
    nBarX = MARGIN + static_cast<int>(m_nBarWidth * m_fLightness);
}

void CExtColorCtrl::hsl_panel_data_t::OnPanelPick(int x, int y)
{
    m_fHue = double(x) / m_nPanelWidth;
    m_fSaturation = double(m_nPanelHeight - y) / m_nPanelHeight;
    // The colour is derived from hue, lightness and saturation and not the other way round, so the
    // picked hue and saturation survive even where the colour turns black, white or grey.
    m_clr = HLStoRGB(m_fHue, m_fLightness, m_fSaturation);
    m_nMarkerX = x;
    m_nMarkerY = y;
    m_bBarValid = false;
}

// Lightness enters neither of the mixer's images, so both stay valid; just the bar marker moves.
void CExtColorCtrl::hsl_panel_data_t::OnBarPick(int x)
{
    m_fLightness = double(x) / m_nBarWidth;
    m_clr = HLStoRGB(m_fHue, m_fLightness, m_fSaturation);
}

// ---- basic hue ---------------------------------------------------------------------

void CExtColorCtrl::hsl_basic_hue_data_t::RenderPanel(pixel_image_t& image, bool bBlocks)
{
    const int W = m_nPanelWidth, H = m_nPanelHeight, nStep = bBlocks ? 4 : 1;
    for (int x = 0; x < W; x += nStep)
    {
        for (int y = 0; y < H; y += nStep)
        {
            // Saturation runs from left to right and lightness from bottom to top, all at the
            // current hue, so this image goes stale when the hue changes.
            const COLORREF clr = HLStoRGB(m_fHue, double(H - y - 1) / H, double(x) / W);
            if (bBlocks)
                image.Fill(x - 2, y - 2, 4, 4, clr);
            else
                image.Set(x, y, clr);
        }
    }
}

void CExtColorCtrl::hsl_basic_hue_data_t::RenderBar(pixel_image_t& image, bool bBlocks)
{
    const int BW = m_nBarWidth, nStep = bBlocks ? 4 : 1;
    // The bar shows pure hues whatever the current colour is. A last block that overhangs the
    // right end is clipped by Fill.
    for (int x = 0; x < BW; x += nStep)
        image.Fill(x, 0, nStep, m_nBarHeight, HLStoRGB(double(x) / BW, 0.5, 1.0));
}

void CExtColorCtrl::hsl_basic_hue_data_t::MarkerPositions(POINT& ptPanel, int& nBarX)
{
    // Positions come from the colour values, not from m_nMarkerX and m_nMarkerY; those still serve
    // the Ctrl and Shift locks in OnTrackMove. Lightness 0.25 on a height of 100 gives row 75.
    ptPanel = {MARGIN + static_cast<int>(m_nPanelWidth * m_fSaturation),
               MARGIN + m_nPanelHeight - static_cast<int>(m_nPanelHeight * m_fLightness)};
    nBarX = MARGIN + static_cast<int>(m_nBarWidth * m_fHue);
}

// A pick here leaves the hue alone, so neither the panel nor the bar needs a new render.
void CExtColorCtrl::hsl_basic_hue_data_t::OnPanelPick(int x, int y)
{
    m_fLightness = double(m_nPanelHeight - y) / m_nPanelHeight;
    m_fSaturation = double(x) / m_nPanelWidth;
    m_clr = HLStoRGB(m_fHue, m_fLightness, m_fSaturation);
    m_nMarkerX = x;
    m_nMarkerY = y;
}

void CExtColorCtrl::hsl_basic_hue_data_t::OnBarPick(int x)
{
    m_fHue = double(x) / m_nBarWidth;
    m_clr = HLStoRGB(m_fHue, m_fLightness, m_fSaturation);
    // The panel is drawn at the current hue, so it must be rendered again after this pick.
    m_bPanelValid = false;
}

// ---- the roller ----------------------------------------------------------------------

CExtColorCtrl::hsl_roller_data_t::hsl_roller_data_t() : m_ptCentre{0, 0}, m_nRadius(1) {}

void CExtColorCtrl::hsl_roller_data_t::RenderPanel(pixel_image_t& image, bool bBlocks)
{
    const int W = m_nPanelWidth, H = m_nPanelHeight;
    const int cx = W / 2, cy = H / 2;
    // A disc of no radius has no pixels (and saturation divides by it).
    const int R = std::max((std::min(W, H) - MARGIN) / 2, 1);
    // Centre and radius are set as a by-product of rendering. MarkerPositions and OnTrackMove read
    // them, so the panel has to be built before either gives useful results.
    m_ptCentre = {cx, cy};
    m_nRadius = R;
    m_rgnDisc.DeleteObject();
    m_rgnDiscEnlarged.DeleteObject();
    m_rgnDisc.CreateEllipticRgn(cx - R, cy - R, cx + R, cy + R);
    // Despite its name this is a rectangle, 18 pixels beyond the disc on each side. It decides
    // which points can start or continue a pick, so the rim can be reached without precise aim.
    m_rgnDiscEnlarged.CreateRectRgn(cx - R - 18, cy - R - 18, cx + R + 18, cy + R + 18);
    const double R2 = double(R) * R;
    for (int j = cy - R; j <= cy + R; ++j)
    {
        for (int i = cx - R; i <= cx + R; ++i)
        {
            // In block mode just the points with both coordinates divisible by 4 are sampled; each
            // one paints the 5 by 5 square around it, trimmed to the disc below.
            if (bBlocks && (i % 4 != 0 || j % 4 != 0))
                continue;
            const double d2 = double(cx - i) * (cx - i) + double(cy - j) * (cy - j);
            if (d2 > R2)
                continue;
            // Measured as centre minus point, hue 0 lies to the left, 0.25 at the top, 0.5 to the
            // right and 0.75 at the bottom. Saturation is the squared distance ratio, so half the
            // radius gives 0.25; MarkerPositions takes the root to undo this.
            const COLORREF clr = PanelHLStoRGB(std::atan2(double(cy - j), double(cx - i)) / kPanelTurn, 0.5, d2 / R2);
            if (!bBlocks)
            {
                image.Set(i, j, clr);
                continue;
            }
            for (int bj = j - 2; bj <= j + 2; ++bj)
                for (int bi = i - 2; bi <= i + 2; ++bi)
                    if (m_rgnDisc.PtInRegion(bi, bj))
                        image.Set(bi, bj, clr);
        }
    }
}

void CExtColorCtrl::hsl_roller_data_t::Paint(CDC* dc, CPalette* palette)
{
    if (!HasArea())
        return;
    CPalette* pOldPalette = nullptr;
    if (palette != nullptr)
    {
        pOldPalette = dc->SelectPalette(palette, FALSE);
        dc->RealizePalette();
    }
    BuildPanelImage(dc, palette);
    BuildBarImage(dc, palette);
    if (m_bPanelValid)
        DrawTransparentBitmap(dc->GetSafeHdc(), MARGIN, MARGIN, m_nPanelWidth, m_nPanelHeight, m_dcPanel.GetSafeHdc(),
                              0, 0, m_nPanelWidth, m_nPanelHeight, RGB(255, 255, 255));
    if (m_bBarValid)
        dc->BitBlt(MARGIN, m_nPanelHeight + 2 * MARGIN, m_nBarWidth, m_nBarHeight, &m_dcBar, 0, 0, SRCCOPY);
    POINT ptPanel = {0, 0};
    int nBarX = 0;
    // Must follow BuildPanelImage, which sets the centre and radius used here.
    MarkerPositions(ptPanel, nBarX);
    DrawMarker(dc, ptPanel, 6, 6);
    DrawMarker(dc, CPoint(nBarX, m_nPanelHeight + 2 * MARGIN + m_nBarHeight / 2), 6, m_nBarHeight);
    if (pOldPalette != nullptr)
        dc->SelectPalette(pOldPalette, FALSE);
}

void CExtColorCtrl::hsl_roller_data_t::MarkerPositions(POINT& ptPanel, int& nBarX)
{
    const double a = m_fHue * 2.0 * kPanelPi;
    // Inverse of the formula in RenderPanel. With radius 100, saturation 0.25 gives a distance of
    // 50, and hue 0.25 places the marker 50 pixels above the centre.
    const double r = std::sqrt(m_fSaturation) * m_nRadius;
    ptPanel = {m_ptCentre.x - static_cast<int>(std::cos(a) * r) + MARGIN,
               m_ptCentre.y - static_cast<int>(std::sin(a) * r) + MARGIN};
    nBarX = MARGIN + static_cast<int>(m_nBarWidth * m_fLightness);
}

void CExtColorCtrl::hsl_roller_data_t::OnTrackStart(UINT flags, int x, int y)
{
    if (!m_bPanelValid || !HasArea())
        return;
    // A press outside both areas leaves zone 0, and the whole drag is then ignored. The enlarged
    // rectangle is tested first, so it wins wherever it reaches into the bar.
    m_nDragZone = 0;
    if (m_rgnDiscEnlarged.GetSafeHandle() != nullptr && m_rgnDiscEnlarged.PtInRegion(x - MARGIN, y - MARGIN))
        m_nDragZone = 5;
    else if (y - 2 * MARGIN > m_nPanelHeight)
        m_nDragZone = 4;
    OnTrackMove(flags | MK_LBUTTON, x, y);
}

void CExtColorCtrl::hsl_roller_data_t::OnTrackMove(UINT flags, int x, int y)
{
    if (!m_bPanelValid || (flags & MK_LBUTTON) == 0 || !HasArea())
        return;
    if (m_nDragZone == 4)
    {
        OnBarPick(std::clamp(x - MARGIN, 0, m_nBarWidth));
        return;
    }
    // Unlike the square panels, the roller does not clamp: outside the enlarged rectangle the last
    // colour stays until the pointer returns.
    if (m_nDragZone != 5 || m_rgnDiscEnlarged.GetSafeHandle() == nullptr ||
        !m_rgnDiscEnlarged.PtInRegion(x - MARGIN, y - MARGIN))
        return;
    const int dx = m_ptCentre.x - (x - MARGIN);
    const int dy = m_ptCentre.y - (y - MARGIN);
    const double hue = std::atan2(double(dy), double(dx)) / kPanelTurn;
    const int d2 = dx * dx + dy * dy;
    const double R2 = double(m_nRadius) * m_nRadius;
    // A point a whole pixel or more beyond the rim counts as fully saturated. With radius 100, a
    // distance of 50 gives 0.25 and a distance of 110 gives 1.0.
    const double saturation = static_cast<int>(std::sqrt(static_cast<float>(d2))) > m_nRadius ? 1.0 : d2 / R2;
    const double lightness = m_fLightness;
    m_clr = PanelHLStoRGB(hue, lightness, saturation);
    RGBtoHLS(m_clr, &m_fHue, &m_fSaturation, &m_fLightness);
    // RGBtoHLS works from a colour rounded to bytes, so its lightness can differ slightly.
    // Restoring the saved value keeps the bar marker from drifting while the disc is dragged.
    m_fLightness = lightness;
    m_bBarValid = false;
}

// ---- the axis planes -------------------------------------------------------------------

CExtColorCtrl::xyz_plain_data_t::xyz_plain_data_t(int nAxis) : m_nAxis(nAxis) {}

// Holds one channel of the current colour and lets x and y drive the other two. Axes 0 to 2 hold
// red, green or blue; axes 3 to 5 do the same on the complement. On axis 3 with colour (200, 10,
// 20), the far right of the top row gives (55, 255, 0) in the complement, so (200, 0, 255) is
// returned.
COLORREF CExtColorCtrl::xyz_plain_data_t::PlaneColorAt(int x, int y) const
{
    if (m_nPanelWidth < 1 || m_nPanelHeight < 1)
        return m_clr;
    const int X = std::min(x * 255 / m_nPanelWidth, 255);
    const int Y = std::min(y * 255 / m_nPanelHeight, 255);
    const bool bInverse = m_nAxis >= 3;
    const COLORREF clr = bInverse ? InversePanelColor(m_clr) : m_clr;
    COLORREF result = clr;
    switch (m_nAxis % 3)
    {
    case 0:
        result = RGB(GetRValue(clr), X, Y);
        break;
    case 1:
        result = RGB(X, GetGValue(clr), Y);
        break;
    default:
        result = RGB(X, Y, GetBValue(clr));
        break;
    }
    return bInverse ? InversePanelColor(result) : result;
}

COLORREF CExtColorCtrl::xyz_plain_data_t::AxisColorAt(int x) const
{
    const int v = m_nBarWidth < 1 ? 0 : std::min(x * 255 / m_nBarWidth, 255);
    const int k = m_nAxis % 3;
    // One channel rises while the others stay 0, so axis 0 runs from black to red. Axis 3 is its
    // complement and runs from white to cyan. The current colour plays no part.
    const COLORREF clr = RGB(k == 0 ? v : 0, k == 1 ? v : 0, k == 2 ? v : 0);
    return m_nAxis >= 3 ? InversePanelColor(clr) : clr;
}

void CExtColorCtrl::xyz_plain_data_t::GetMarkerPositions(POINT& ptPanel, int& nBarX) const
{
    const COLORREF clr = m_nAxis >= 3 ? InversePanelColor(m_clr) : m_clr;
    const int ch[3] = {GetRValue(clr), GetGValue(clr), GetBValue(clr)};
    const int k = m_nAxis % 3;
    // Picks the two channels that are not held, in the order PlaneColorAt assigns them to x and y.
    // For axis 1 and colour (51, 102, 204), red sets the panel x at 0.2 of its width, blue the y
    // at 0.8 of its height, and green the bar at 0.4.
    const int a = ch[k == 0 ? 1 : 0];
    const int b = ch[k == 2 ? 1 : 2];
    const int c = ch[k];
    ptPanel = {static_cast<int>(a / 255.0 * m_nPanelWidth) + MARGIN,
               static_cast<int>(b / 255.0 * m_nPanelHeight) + MARGIN};
    nBarX = static_cast<int>(c / 255.0 * m_nBarWidth) + MARGIN;
}

void CExtColorCtrl::xyz_plain_data_t::MarkerPositions(POINT& ptPanel, int& nBarX)
{
    GetMarkerPositions(ptPanel, nBarX);
}

void CExtColorCtrl::xyz_plain_data_t::SetAxisValue(int v)
{
    const bool bInverse = m_nAxis >= 3;
    COLORREF clr = bInverse ? InversePanelColor(m_clr) : m_clr;
    // Clamped before the cast, since a value such as 256 would otherwise wrap to 0.
    const BYTE b = static_cast<BYTE>(std::clamp(v, 0, 255));
    switch (m_nAxis % 3)
    {
    case 0:
        clr = RGB(b, GetGValue(clr), GetBValue(clr));
        break;
    case 1:
        clr = RGB(GetRValue(clr), b, GetBValue(clr));
        break;
    default:
        clr = RGB(GetRValue(clr), GetGValue(clr), b);
        break;
    }
    // On the inverse axes the value counts in the complement, so setting 255 on axis 3 brings red
    // down to 0.
    any_picker_data_t::SetColor(bInverse ? InversePanelColor(clr) : clr);
}

void CExtColorCtrl::xyz_plain_data_t::RenderPanel(pixel_image_t& image, bool bBlocks)
{
    const int nStep = bBlocks ? 4 : 1;
    for (int y = 0; y < m_nPanelHeight; y += nStep)
        for (int x = 0; x < m_nPanelWidth; x += nStep)
            image.Fill(x, y, nStep, nStep, PlaneColorAt(x, y));
}

void CExtColorCtrl::xyz_plain_data_t::RenderBar(pixel_image_t& image, bool bBlocks)
{
    const int nStep = bBlocks ? 4 : 1;
    for (int x = 0; x < m_nBarWidth; x += nStep)
        image.Fill(x, 0, nStep, m_nBarHeight, AxisColorAt(x));
}

void CExtColorCtrl::xyz_plain_data_t::OnPanelPick(int x, int y)
{
    // Calls the base SetColor directly, so OnColorSet does not run and the marker fields take the
    // picked point. The held channel is unchanged, which is why the panel image stays valid.
    any_picker_data_t::SetColor(PlaneColorAt(x, y));
    m_nMarkerX = x;
    m_nMarkerY = y;
}

void CExtColorCtrl::xyz_plain_data_t::OnBarPick(int x)
{
    // Relies on OnTrackMove having checked HasArea, as the width is a divisor here.
    SetAxisValue(std::min(x * 255 / m_nBarWidth, 255));
    // The panel is drawn for one value of the held channel, and that value has just changed.
    m_bPanelValid = false;
}
