// The colour cube modes: the RGB cube and the CMY cube seen corner-on, with
// a handle per axis and faces that give their colour to a click.
#include "toolkit/controls/colour/colour_ctrl.h"

#include "toolkit/theme/core/paint_manager_drawing.h"

#include <algorithm>

namespace {

// Draws a colour cube seen corner-on and turns handle drags and face clicks into a colour. Layout
// fixes the corner points, UpdateMarkers derives the handle positions from m_clr, and Paint builds
// the cached picture when it is missing and draws the lines and handles over it. OnTrackStart
// records the grabbed handle in m_nDragZone, which OnTrackMove needs to know which channel to
// change. The CMY cube reuses all of this and only converts channels through InverseCubeColor,
// which undoes itself when applied twice.
COLORREF InverseCubeColor(COLORREF clr)
{
    return RGB(255 - GetRValue(clr), 255 - GetGValue(clr), 255 - GetBValue(clr));
}

// With a half size of 4, a handle at x = 50 is hit from 46 to 53.
bool InHandle(POINT pt, int x, int y, int hx, int hy)
{
    // Right and bottom edges excluded.
    return x >= pt.x - hx && x < pt.x + hx && y >= pt.y - hy && y < pt.y + hy;
}

// A white frame inside a black one stays visible on light and dark colours alike.
void FrameHandle(CDC* dc, const CRect& rc)
{
    CBrush* pWhite = CBrush::FromHandle(static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    CBrush* pBlack = CBrush::FromHandle(static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    dc->FrameRect(&rc, pBlack);
    CRect rcInner(rc);
    rcInner.DeflateRect(1, 1);
    dc->FrameRect(&rcInner, pWhite);
}

} // namespace

CExtColorCtrl::rgb_cube_data_t::rgb_cube_data_t()
    : m_nHandleHalfX(4), m_nHandleHalfY(4), m_rcCube{0, 0, 0, 0}, m_nMargin(5), m_ptT{0, 0}, m_ptL{0, 0}, m_ptR{0, 0},
      m_ptC{0, 0}, m_ptH1{0, 0}, m_ptH2{0, 0}, m_ptH3{0, 0}, m_ptP{0, 0}, m_ptF12{0, 0}, m_ptF13{0, 0}, m_ptF23{0, 0},
      m_sizeLaid(-1, -1)
{}

CExtColorCtrl::rgb_cube_data_t::~rgb_cube_data_t()
{
    FreeResources();
}

// A height of at least 2 makes half the height at least 1, and BuildImage divides by that half.
bool CExtColorCtrl::rgb_cube_data_t::HasArea() const
{
    return m_rcCube.bottom - m_rcCube.top >= 2 && m_rcCube.right - m_rcCube.left >= 2;
}

void CExtColorCtrl::rgb_cube_data_t::Channels(COLORREF clr, int c[3]) const
{
    c[0] = GetRValue(clr);
    c[1] = GetGValue(clr);
    c[2] = GetBValue(clr);
}

COLORREF CExtColorCtrl::rgb_cube_data_t::FromChannels(const int c[3]) const
{
    return RGB(c[0], c[1], c[2]);
}

// Red (255, 0, 0) becomes (0, 255, 255) here: no cyan, full magenta, full yellow.
void CExtColorCtrl::cmy_cube_data_t::Channels(COLORREF clr, int c[3]) const
{
    rgb_cube_data_t::Channels(InverseCubeColor(clr), c);
}

COLORREF CExtColorCtrl::cmy_cube_data_t::FromChannels(const int c[3]) const
{
    return InverseCubeColor(rgb_cube_data_t::FromChannels(c));
}

void CExtColorCtrl::rgb_cube_data_t::ComputeGeometry()
{
    RECT rc = {m_nMargin, m_nMargin, m_cx - m_nMargin, m_cy - m_nMargin};
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    // The longer side is cut equally at both ends, which centres a square. For a 110 x 90 area
    // with margin 5, the 100 x 80 rectangle becomes left 15, right 95, top 5, bottom 85.
    if (w > h)
    {
        rc.left += (w - h) / 2;
        rc.right -= (w - h) / 2;
    }
    else if (h > w)
    {
        rc.top += (h - w) / 2;
        rc.bottom -= (h - w) / 2;
    }
    if ((rc.right - rc.left) % 4 != 0)
        rc.right -= 3;
    if ((rc.bottom - rc.top) % 4 != 0)
        rc.bottom -= 3;
    m_rcCube = rc;
    // For that square q is 20, which gives m_ptT (55, 5), m_ptL (15, 65), m_ptR (95, 65) and m_ptC
    // (55, 45).
    const int cx = (rc.left + rc.right) / 2, cy = (rc.top + rc.bottom) / 2, q = (rc.bottom - rc.top) / 4;
    m_ptT = {cx, rc.top};
    m_ptL = {rc.left, rc.bottom - q};
    m_ptR = {rc.right, rc.bottom - q};
    m_ptC = {cx, cy};
}

void CExtColorCtrl::rgb_cube_data_t::Layout(CDC* dc, CPalette* palette, int cx, int cy, bool keepCells)
{
    any_picker_data_t::Layout(dc, palette, cx, cy, keepCells);
    // The picture depends on the size and not on the selected colour, so it survives a layout of
    // equal size. The initial (-1, -1) matches no real size.
    if (m_sizeLaid != CSize(m_cx, m_cy))
    {
        m_sizeLaid = CSize(m_cx, m_cy);
        FreeResources();
    }
    ComputeGeometry();
    UpdateMarkers();
}

void CExtColorCtrl::rgb_cube_data_t::FreeResources()
{
    // The DC goes first because GDI does not delete a bitmap that is still selected into one.
    // Clearing the drag zone also ends a handle drag when a resize drops the picture.
    if (m_dcCube.GetSafeHdc() != nullptr)
        m_dcCube.DeleteDC();
    m_bmpCube.DeleteObject();
    m_nDragZone = 0;
}

void CExtColorCtrl::rgb_cube_data_t::BuildImage(CDC* dc, CPalette* palette)
{
    // An existing DC marks the picture as built. If creation fails, the DC stays null and the next
    // paint tries again.
    if (m_dcCube.GetSafeHdc() != nullptr || !HasArea())
        return;
    const int width = m_rcCube.right - m_rcCube.left, height = m_rcCube.bottom - m_rcCube.top;
    if (!m_bmpCube.CreateCompatibleBitmap(dc, width, height) || !m_dcCube.CreateCompatibleDC(dc))
    {
        m_bmpCube.DeleteObject();
        return;
    }
    m_dcCube.SelectObject(&m_bmpCube);
    CPalette* pOldPalette = nullptr;
    if (palette != nullptr)
    {
        pOldPalette = m_dcCube.SelectPalette(palette, FALSE);
        m_dcCube.RealizePalette();
    }
    // White stands for "no cube here": Paint passes it to DrawTransparentBitmap and OnTrackStart
    // ignores clicks on it. On the RGB cube no face pixel is white, since each face holds one
    // channel at 0.
    pixel_image_t image(width, height, RGB(255, 255, 255));
    const bool bBlocks = CExtColorCtrl::GetRenderBitsPerPixel() <= 8;
    const int n = height / 2, m = width / 2;
    auto put = [&](int x, int y, const int c[3]) {
        const COLORREF clr = FromChannels(c);
        if (bBlocks)
            image.Fill(x - 2, y - 2, 4, 4, clr);
        else
            image.Set(x, y, clr);
    };
    for (int i = 0; i <= n; ++i)
    {
        // Fills the two upper faces, with channel 0 rising upwards and the other channel growing
        // away from the middle edge, one pixel down for every two across. In an 80 x 80 picture n
        // and m are 40, so i = 20 and v = 20 put (127, 127, 0) at (19, 30) and (127, 0, 127) at
        // (60, 30).
        for (int v = 0; v <= n; ++v)
        {
            const int c12[3] = {i * 255 / n, v * 255 / n, 0};
            put(m - 1 - v, n - i + v / 2, c12);
            const int c13[3] = {i * 255 / n, 0, v * 255 / n};
            put(m + v, n - i + v / 2, c13);
        }
    }
    for (int t = 0; t <= n; ++t)
    {
        for (int v = 0; v <= n; ++v)
        {
            const int c23[3] = {0, v * 255 / n, t * 255 / n};
            const int x = m + t - v, y = n + v / 2 + t / 2;
            if (bBlocks)
            {
                image.Fill(x - 2, y - 2, 4, 4, FromChannels(c23));
            }
            else
            {
                image.Set(x, y, FromChannels(c23));
                // Within a row the loops reach only three of every four columns, because v / 2 and
                // t / 2 both round down. The extra pixel to the left closes the gap.
                image.Set(x - 1, y, FromChannels(c23));
            }
        }
    }
    image.WriteTo(&m_dcCube);
    if (pOldPalette != nullptr)
        m_dcCube.SelectPalette(pOldPalette, FALSE);
    UpdateMarkers();
}

void CExtColorCtrl::rgb_cube_data_t::UpdateMarkers()
{
    if (!HasArea())
        return;
    int c[3];
    Channels(m_clr, c);
    const int h = (m_rcCube.bottom - m_rcCube.top) / 2;
    const int cx = m_ptC.x, cy = m_ptC.y;
    // Channels 1 and 2 move half as far down as sideways, hence 510 instead of 255. With h = 40,
    // centre (55, 45) and channels (255, 128, 0), the offsets are d1 = 40, d2x = 20 and d2y = 10,
    // so m_ptH1 is (55, 5) and m_ptH2 is (35, 55).
    const int d1 = h * c[0] / 255, d2x = h * c[1] / 255, d2y = h * c[1] / 510, d3x = h * c[2] / 255,
              d3y = h * c[2] / 510;
    m_ptH1 = {cx, cy - d1};
    m_ptH2 = {cx - d2x, cy + d2y};
    m_ptH3 = {cx + d3x, cy + d3y};
    // The remaining corners of the box spanned by the three values are sums of the handle offsets;
    // m_ptP combines all three and is the point of the colour itself.
    m_ptF12 = {m_ptH2.x, m_ptH2.y - d1};
    m_ptF13 = {m_ptH3.x, m_ptH3.y - d1};
    m_ptF23 = {m_ptH2.x + m_ptH3.x - cx, cy + d2y + d3y};
    m_ptP = {m_ptF23.x, m_ptF23.y - d1};
}

void CExtColorCtrl::rgb_cube_data_t::Paint(CDC* dc, CPalette* palette)
{
    // A cube lower than 2 pixels has nothing to show.
    if (!HasArea())
        return;
    CPalette* pOldPalette = nullptr;
    if (palette != nullptr)
    {
        pOldPalette = dc->SelectPalette(palette, FALSE);
        dc->RealizePalette();
    }
    BuildImage(dc, palette);
    // If the picture could not be built, the edges and handles are still drawn and can be dragged.
    if (m_dcCube.GetSafeHdc() != nullptr)
        DrawTransparentBitmap(dc->GetSafeHdc(), m_rcCube.left, m_rcCube.top, m_rcCube.right - m_rcCube.left,
                              m_rcCube.bottom - m_rcCube.top, m_dcCube.GetSafeHdc(), 0, 0,
                              m_rcCube.right - m_rcCube.left, m_rcCube.bottom - m_rcCube.top, RGB(255, 255, 255));
    CGdiObject* pOldPen = dc->SelectStockObject(BLACK_PEN);
    dc->MoveTo(m_ptT);
    dc->LineTo(m_ptC);
    dc->LineTo(m_ptR);
    dc->MoveTo(m_ptL);
    dc->LineTo(m_ptC);
    dc->SelectStockObject(WHITE_PEN);
    dc->MoveTo(m_ptF12);
    for (const POINT& pt : {m_ptH2, m_ptF23, m_ptH3, m_ptF13, m_ptH1, m_ptF12, m_ptP, m_ptF13})
        dc->LineTo(pt);
    dc->MoveTo(m_ptP);
    dc->LineTo(m_ptF23);
    FrameHandle(dc, CRect(m_ptH1.x - 4, m_ptH1.y - 4, m_ptH1.x + 5, m_ptH1.y + 5));
    FrameHandle(dc, CRect(m_ptH2.x - 4, m_ptH2.y - 4, m_ptH2.x + 4, m_ptH2.y + 4));
    FrameHandle(dc, CRect(m_ptH3.x - 4, m_ptH3.y - 4, m_ptH3.x + 4, m_ptH3.y + 4));
    if (pOldPen != nullptr)
        dc->SelectObject(pOldPen);
    if (pOldPalette != nullptr)
        dc->SelectPalette(pOldPalette, FALSE);
}

void CExtColorCtrl::rgb_cube_data_t::OnTrackStart(UINT flags, int x, int y)
{
    m_nDragZone = 0;
    // A cube too small for the formulas ignores presses.
    if (!HasArea())
        return;
    // Where handles overlap the first match wins. When all channels are 0 the three sit on m_ptC,
    // and a press there takes channel 0.
    if (InHandle(m_ptH1, x, y, m_nHandleHalfX, m_nHandleHalfY))
        m_nDragZone = 1;
    else if (InHandle(m_ptH2, x, y, m_nHandleHalfX, m_nHandleHalfY))
        m_nDragZone = 2;
    else if (InHandle(m_ptH3, x, y, m_nHandleHalfX, m_nHandleHalfY))
        m_nDragZone = 3;
    if (m_nDragZone != 0)
    {
        // Applies the press position at once, so the value follows the pointer from the first
        // click.
        OnTrackMove(flags | MK_LBUTTON, x, y);
        return;
    }
    // Face clicks read their colour from the cached picture, so they need it to exist, and they
    // are off at 8 bits or fewer, where it is painted in blocks.
    if (CExtColorCtrl::GetRenderBitsPerPixel() <= 8 || m_dcCube.GetSafeHdc() == nullptr)
        return;
    const int q = (m_rcCube.bottom - m_rcCube.top) / 4;
    const POINT faces[3][4] = {
        {m_ptL, {m_ptL.x, m_ptT.y + q}, m_ptT, m_ptC},
        {m_ptR, {m_ptR.x, m_ptT.y + q}, m_ptT, m_ptC},
        {m_ptL, {m_ptC.x, m_ptL.y + q}, m_ptR, m_ptC},
    };
    for (int f = 0; f < 3; ++f)
    {
        CRgn rgn;
        if (!rgn.CreatePolygonRgn(faces[f], 4, ALTERNATE) || !rgn.PtInRegion(x, y))
            continue;
        // The mask turns CLR_INVALID into white, so a point outside the bitmap is dropped by the
        // next test just like the background.
        const COLORREF clrPixel = m_dcCube.GetPixel(x - m_rcCube.left, y - m_rcCube.top) & 0xFFFFFF;
        if (clrPixel == RGB(255, 255, 255) || clrPixel == CLR_INVALID)
            return;
        COLORREF clr = clrPixel;
        // On the RGB cube, a pixel of (200, 100, 0) on face 0 with a current colour of (10, 20,
        // 30) gives (200, 100, 30) with Ctrl held and (200, 100, 0) without.
        if ((flags & MK_CONTROL) != 0)
        {
            // The red, green or blue channel constant on the face is kept.
            if (f == 0)
                clr = RGB(GetRValue(clrPixel), GetGValue(clrPixel), GetBValue(m_clr));
            else if (f == 1)
                clr = RGB(GetRValue(clrPixel), GetGValue(m_clr), GetBValue(clrPixel));
            else
                clr = RGB(GetRValue(m_clr), GetGValue(clrPixel), GetBValue(clrPixel));
        }
        // The drag zone is still 0 here, so later moves of this gesture change nothing: a face
        // gives its colour only on the press.
        SetColor(clr);
        return;
    }
}

void CExtColorCtrl::rgb_cube_data_t::OnTrackMove(UINT /*flags*/, int x, int y)
{
    if (m_nDragZone < 1 || m_nDragZone > 3 || !HasArea())
        return;
    const int cx = m_ptC.x, cy = m_ptC.y;
    int k = 0, v = 0;
    if (m_nDragZone == 1)
    {
        if (m_ptT.y == cy)
            return;
        const int yc = std::clamp(y, static_cast<int>(m_ptT.y), cy);
        // Numerator and divisor are both zero or negative, so v stays within 0 to 255. With
        // m_ptT.y = 5 and cy = 45, y = 25 gives -20 * 255 / -40 = 127, and a pointer above the
        // cube is clamped to 255.
        v = (yc - cy) * 255 / (m_ptT.y - cy);
    }
    else if (m_nDragZone == 2)
    {
        if (m_ptL.x == cx)
            return;
        k = 1;
        // Only the horizontal position counts for the two slanted axes; vertical movement has no
        // effect on them.
        const int xc = std::clamp(x, static_cast<int>(m_ptL.x), cx);
        v = (xc - cx) * 255 / (m_ptL.x - cx);
    }
    else
    {
        if (m_ptR.x == cx)
            return;
        k = 2;
        const int xc = std::clamp(x, cx, static_cast<int>(m_ptR.x));
        v = (cx - xc) * 255 / (cx - m_ptR.x);
    }
    int c[3];
    Channels(m_clr, c);
    // An unchanged value returns early and leaves the stored HLS values as they are.
    if (c[k] == v)
        return;
    c[k] = v;
    any_picker_data_t::SetColor(FromChannels(c));
    UpdateMarkers();
}

// The handle positions depend on m_clr, so each way of setting the colour must recompute them or
// Paint and the hit tests would use old points.
void CExtColorCtrl::rgb_cube_data_t::SetColor(COLORREF clr)
{
    any_picker_data_t::SetColor(clr);
    UpdateMarkers();
}

void CExtColorCtrl::rgb_cube_data_t::SetHLS(double hue, double lightness, double saturation)
{
    any_picker_data_t::SetHLS(hue, lightness, saturation);
    UpdateMarkers();
}
