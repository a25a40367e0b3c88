// The cell-based colour modes: the cell record, the honeycomb of basic
// colours, the grey-scale, RGB and CMY mixers and the comparison cells.
#include "toolkit/controls/colour/colour_ctrl.h"

#include "toolkit/base/color_arithmetic.h"

#include <algorithm>
#include <cmath>

namespace {

// Single-precision rounding half away from zero.
int RoundHalfAwayCell(float v)
{
    // The negative branch mirrors the positive one: 2.5 gives 3 and -2.5 gives -3, where a plain
    // floor(v + 0.5) would give -2.
    return static_cast<int>(v < 0.0f ? -std::floor(-v + 0.5f) : std::floor(v + 0.5f));
}

COLORREF InverseCellColor(COLORREF clr)
{
    // Applying it twice gives the colour back, which the CMY mixer uses to go to inverted channels
    // and return. The result's high byte is 0.
    return RGB(255 - GetRValue(clr), 255 - GetGValue(clr), 255 - GetBValue(clr));
}

int ChannelOf(COLORREF clr, int k)
{
    // k is 0 for red and 1 for green; any other value answers blue.
    return k == 0 ? GetRValue(clr) : (k == 1 ? GetGValue(clr) : GetBValue(clr));
}

COLORREF ReplaceChannel(COLORREF clr, int k, int v)
{
    // Only the low 8 bits of v survive, so 256 would become 0; callers pass levels from 0 to 255.
    const BYTE b = static_cast<BYTE>(v);
    return k == 0 ? RGB(b, GetGValue(clr), GetBValue(clr))
                  : (k == 1 ? RGB(GetRValue(clr), b, GetBValue(clr)) : RGB(GetRValue(clr), GetGValue(clr), b));
}

} // namespace

// ---- cell_t -----------------------------------------------------------------------

CExtColorCtrl::cell_t::cell_t(COLORREF clr)
    : m_clr(clr), m_rect{0, 0, 0, 0}, m_nFlag(1), m_points{}, m_nShape(1), m_nPadding{0, 0, 0}
{}

// x and y are the centre and size is the width. With centre (100, 100) and size 20, h is 10 and f
// about 5.77, so the corners are (90,94), (100,90), (110,94), (110,107), (100,111) and (90,107).
// The order, clockwise from the upper left, matters to Paint, which pairs each corner with an
// outward offset.
void CExtColorCtrl::cell_t::SetHexagon(int x, int y, int size)
{
    const float f = static_cast<float>(size) * 0.57735026f * 0.5f;
    const int h = size / 2;
    const int yTop = RoundHalfAwayCell(static_cast<float>(y) - f);
    const int yBottom = RoundHalfAwayCell(static_cast<float>(y) + f);
    m_points[0] = {x - h, yTop};
    m_points[1] = {x, y - h};
    m_points[2] = {x + h, yTop};
    m_points[3] = {x + h, yBottom + 1};
    m_points[4] = {x, y + h + 1};
    m_points[5] = {x - h, yBottom + 1};
    m_nShape = 1;
}

// m_nShape selects which geometry counts, so the corners of an earlier hexagon may stay in
// m_points unused.
void CExtColorCtrl::cell_t::SetRectangle(int left, int top, int right, int bottom)
{
    m_rect = {left, top, right, bottom};
    m_nShape = 0;
}

bool CExtColorCtrl::cell_t::HitTest(int x, int y) const
{
    // The test builds a region from the cell's current shape on each call. If the region cannot be
    // created, the point counts as a miss.
    CRgn rgn;
    if (m_nShape == 1)
    {
        if (!rgn.CreatePolygonRgn(m_points, 6, ALTERNATE))
            return false;
    }
    else
    {
        // A column of no width (a very narrow control) holds nothing; the
        // platform would turn the inverted rectangle round.
        if (m_rect.right <= m_rect.left || m_rect.bottom <= m_rect.top)
            return false;
        if (!rgn.CreateRectRgnIndirect(&m_rect))
            return false;
    }
    return rgn.PtInRegion(x, y) != FALSE;
}

void CExtColorCtrl::cell_t::Paint(CDC* dc, CPalette* palette, bool highlighted) const
{
    // The matching RestoreDC takes the local brush and pen out of the device context before their
    // destructors run; GDI does not delete an object that is still selected.
    const int nSaved = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);
    CBrush brush;
    brush.CreateSolidBrush(m_clr);
    CPen pen;
    // Width 0 means a one-pixel pen; in the cell's own colour it makes the polygon's outline blend
    // with its fill.
    pen.CreatePen(PS_SOLID, 0, m_clr);
    dc->SelectObject(&brush);
    dc->SelectObject(&pen);
    if (m_nShape == 1)
    {
        if (!highlighted)
        {
            dc->Polygon(m_points, 6);
        }
        else
        {
            // One offset per corner, in the order SetHexagon stores them: the upper left moves
            // left and up, the top only up, and so on around.
            static const POINT kOutward[6] = {{-2, -1}, {0, -2}, {2, -1}, {2, 1}, {0, 2}, {-2, 1}};
            POINT outer[6];
            for (int i = 0; i < 6; ++i)
                outer[i] = {m_points[i].x + kOutward[i].x, m_points[i].y + kOutward[i].y};
            dc->SelectStockObject(WHITE_BRUSH);
            dc->Polygon(outer, 6);
            // The white brush is still selected from the larger hexagon, so the cell's brush must
            // come back before the cell is drawn over it.
            dc->SelectObject(&brush);
            dc->Polygon(m_points, 6);
            CRgn rgnOuter, rgnCell;
            rgnOuter.CreatePolygonRgn(outer, 6, ALTERNATE);
            rgnCell.CreatePolygonRgn(m_points, 6, ALTERNATE);
            CBrush* pWhite = CBrush::FromHandle(static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
            CBrush* pBlack = CBrush::FromHandle(static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
            // FrameRgn draws inside the region's edge. The three-pixel white band goes first,
            // because it would otherwise cover the thin black lines at its outer edge and around
            // the cell.
            dc->FrameRgn(&rgnOuter, pWhite, 3, 3);
            dc->FrameRgn(&rgnOuter, pBlack, 1, 1);
            dc->FrameRgn(&rgnCell, pBlack, 1, 1);
        }
    }
    else
    {
        CRect rc(m_rect);
        if (highlighted)
        {
            // Three fills, 3, 2 and 1 pixels beyond the cell, each cover all but a one-pixel ring
            // of the one before, leaving black, white and black rings. The cell's own fill below
            // then covers the middle.
            CRect rcFrame(rc);
            rcFrame.InflateRect(3, 3);
            dc->FillSolidRect(&rcFrame, RGB(0, 0, 0));
            rcFrame.DeflateRect(1, 1);
            dc->FillSolidRect(&rcFrame, RGB(255, 255, 255));
            rcFrame.DeflateRect(1, 1);
            dc->FillSolidRect(&rcFrame, RGB(0, 0, 0));
        }
        if (palette != nullptr)
            dc->FillRect(&rc, &brush);
        else
            dc->FillSolidRect(&rc, m_clr);
    }
    dc->RestoreDC(nSaved);
}

// ---- the shared cell operations ---------------------------------------------------

void CExtColorCtrl::cell_based_data_t::FreeResources()
{
    // The cells are kept; only a drag in progress ends.
    m_nDragZone = 0;
}

void CExtColorCtrl::cell_based_data_t::OnTrackStart(UINT flags, int x, int y)
{
    // OnTrackMove ignores calls unless m_nDragZone is 6, so this must be set first for the press
    // itself to pick a colour.
    m_nDragZone = 6;
    OnTrackMove(flags | MK_LBUTTON, x, y);
}

void CExtColorCtrl::cell_based_data_t::OnTrackStop(UINT /*flags*/, int /*x*/, int /*y*/)
{
    m_nDragZone = 0;
}

int CExtColorCtrl::cell_based_data_t::HitTestCells(int x, int y) const
{
    // Where cells overlap, the one with the lowest index wins.
    for (INT_PTR i = 0; i < m_arrCells.GetSize(); ++i)
    {
        if (m_arrCells[i].HitTest(x, y))
            return static_cast<int>(i);
    }
    return -1;
}

void CExtColorCtrl::cell_based_data_t::OnTrackMove(UINT /*flags*/, int x, int y)
{
    if (m_nDragZone != 6)
        return;
    const int nCell = HitTestCells(x, y);
    // A point outside all cells leaves the colour as it was, so dragging across a gap keeps the
    // last pick.
    if (nCell >= 0)
        SetColor(m_arrCells[nCell].m_clr);
}

// ---- the honeycomb of basic colours -----------------------------------------------

void CExtColorCtrl::cell_based_data_t::Layout(CDC* dc, CPalette* palette, int cx, int cy, bool keepCells)
{
    any_picker_data_t::Layout(dc, palette, cx, cy, keepCells);
    const int W = m_cx, H = m_cy;
    // Read before SetSize, after which the count would always match. A wrong count means the cells
    // were not laid out for this mode, so they get colours even when keepCells is true. The 144
    // are the centre, 126 in six rings (6 * (1 + ... + 6)), and 17 in the bottom row.
    const bool bColors = !keepCells || m_arrCells.GetSize() != 144;
    m_arrCells.SetSize(144);
    // c is the width of a small cell, limited by whichever dimension is tighter. At 300 by 300 the
    // terms are 300 / 16 + 2 = 20 and 290 / 16 + 2 = 20, so c is 20 and the centre is (150, 125).
    const int c = std::min(W / 16 + 2, (H - 10) / 16 + 2);
    const int cxCentre = W / 2, cyCentre = (H - 2 * c - 10) / 2;
    int nCell = 0;
    // Each call takes the next cell, so the calls below must add up to exactly 144 and keep their
    // order; otherwise kept colours would land on other positions.
    auto place = [&](int x, int y, int size, COLORREF clr) {
        cell_t& cell = m_arrCells[nCell++];
        cell.SetHexagon(x, y, size);
        if (bColors)
        {
            cell.m_clr = clr;
            cell.m_nFlag = 1;
        }
    };
    place(cxCentre, cyCentre, c, RGB(255, 255, 255));
    // The six walking directions around a ring, in units of c. With y growing downwards, the first
    // leads down and to the left from the ring's rightmost cell.
    static const float kUx[6] = {-0.5f, -1.0f, -0.5f, 0.5f, 1.0f, 0.5f};
    static const float kUy[6] = {0.866025f, 0.0f, -0.866025f, -0.866025f, 0.0f, 0.866025f};
    for (int j = 1; j <= 6; ++j)
    {
        // Ring j has 6 * j cells. n / 7.0 + 0.1 falls from about 0.96 in the innermost ring to
        // about 0.24 in the outermost.
        const int n = 7 - j;
        int x = cxCentre + j * c, y = cyCentre;
        for (int k = 0; k < 6; ++k)
        {
            // Truncation towards zero treats opposite directions alike, so their steps cancel and
            // each ring closes at its start. For c = 20 the first step is (-10, 17) and the fourth
            // (10, -17).
            const int dx = static_cast<int>(kUx[k] * static_cast<float>(c));
            const int dy = static_cast<int>(kUy[k] * static_cast<float>(c));
            for (int step = 0; step < j; ++step)
            {
                // The angle of the cell seen from the centre, in whole degrees between -180 and
                // 180; the ring's first cell gives 0.
                const int nHue =
                    static_cast<int>(std::atan2(static_cast<double>(y - cyCentre), static_cast<double>(x - cxCentre)) *
                                     180.0 / 3.14159265358979);
                place(x, y, c, HSLtoRGBDegrees(nHue, n / 7.0 + 0.1, 1.0));
                x += dx;
                y += dy;
            }
        }
    }
    // Half the height of the grey row's zigzag: 8 for c = 20.
    const int g = static_cast<int>(static_cast<double>(static_cast<float>(c)) / 2.3);
    const int yr = H - c - 5;
    // Centres the bottom row roughly. With W = 300 and c = 20, the large white cell sits at 40,
    // the greys run from 80 to 220 in steps of 10, and the large black cell sits at 259.
    int x = (W - c / 2 - (15 * c) / 2 - 3 * c) / 2;
    place(x, yr, 2 * c, RGB(255, 255, 255));
    x += 2 * c;
    for (int k = 1; k <= 15; ++k)
    {
        // Runs from 240 at k = 1 down to 30 at k = 15; white and black have their own large cells.
        // Odd cells sit above the line and even ones below, so half-width steps can interlock.
        const BYTE v = static_cast<BYTE>(255 - 15 * k);
        place(x, (k % 2) != 0 ? yr - g : yr + g, c, RGB(v, v, v));
        x += c / 2;
    }
    x += (3 * c) / 2 - 1;
    place(x, yr, 2 * c, RGB(0, 0, 0));
}

void CExtColorCtrl::cell_based_data_t::Paint(CDC* dc, CPalette* palette)
{
    for (INT_PTR i = 0; i < m_arrCells.GetSize(); ++i)
        m_arrCells[i].Paint(dc, palette, false);
    // A highlight reaches beyond its cell, so it is drawn after all the plain cells or neighbours
    // would paint over it. Two are allowed because a colour can occur twice, as white does at the
    // centre and in the bottom row.
    int nHighlighted = 0;
    for (INT_PTR i = 0; i < m_arrCells.GetSize() && nHighlighted < 2; ++i)
    {
        if (m_arrCells[i].m_clr == m_clr)
        {
            m_arrCells[i].Paint(dc, palette, true);
            ++nHighlighted;
        }
    }
}

// ---- the grey-scale mixer ---------------------------------------------------------

void CExtColorCtrl::grayscale_mixer_data_t::LevelRect(int nLevel, RECT& rc) const
{
    // With m_cx = 300 the column is 80 wide, from 110 to 190. At 62 or less w is zero or negative,
    // and HitTest then rejects the cells.
    const int w = m_cx / 3 - 20;
    rc.left = m_cx / 2 - w / 2;
    rc.right = rc.left + w;
    rc.top = nLevel * (m_cy - 20) / 256 + 10;
    // The minimum height of 2 makes rows overlap in a low control. With m_cy = 276, level 127
    // covers rows 137 and 138 and level 128 covers 138 and 139; a click on row 138 gives 127, the
    // lower index.
    rc.bottom = rc.top + std::max((m_cy - 20) / 256, 2);
}

void CExtColorCtrl::grayscale_mixer_data_t::Layout(CDC* dc, CPalette* palette, int cx, int cy, bool keepCells)
{
    any_picker_data_t::Layout(dc, palette, cx, cy, keepCells);
    const bool bColors = !keepCells || m_arrCells.GetSize() != 256;
    m_arrCells.SetSize(256);
    for (int i = 0; i < 256; ++i)
    {
        cell_t& cell = m_arrCells[i];
        RECT rc;
        LevelRect(i, rc);
        cell.SetRectangle(rc.left, rc.top, rc.right, rc.bottom);
        if (bColors)
        {
            // The index equals the grey level, which lets Paint find the cell to highlight
            // directly.
            cell.m_clr = RGB(i, i, i);
            cell.m_nFlag = 0;
        }
    }
}

void CExtColorCtrl::grayscale_mixer_data_t::Paint(CDC* dc, CPalette* palette)
{
    for (INT_PTR i = 0; i < m_arrCells.GetSize(); ++i)
        m_arrCells[i].Paint(dc, palette, false);
    // Only a colour with three equal channels has a cell here; for RGB(10, 20, 30) nothing is
    // highlighted.
    if (GetRValue(m_clr) == GetGValue(m_clr) && GetGValue(m_clr) == GetBValue(m_clr) && m_arrCells.GetSize() == 256)
        m_arrCells[GetRValue(m_clr)].Paint(dc, palette, true);
}

// ---- the RGB and CMY mixers --------------------------------------------------------

void CExtColorCtrl::rgb_mixer_data_t::ChannelLevels(int levels[3]) const
{
    for (int k = 0; k < 3; ++k)
        levels[k] = ChannelOf(m_clr, k);
}

COLORREF CExtColorCtrl::rgb_mixer_data_t::LevelColor(int k, int v) const
{
    // The other two channels are 0, so level 255 of column 0 is pure red and level 0 is black in
    // every column.
    return ReplaceChannel(RGB(0, 0, 0), k, v);
}

COLORREF CExtColorCtrl::rgb_mixer_data_t::WithChannel(int k, int v) const
{
    return ReplaceChannel(m_clr, k, v);
}

void CExtColorCtrl::cmy_mixer_data_t::ChannelLevels(int levels[3]) const
{
    // Each level is the complement of its RGB channel: red 200 is level 55 in the first column.
    for (int k = 0; k < 3; ++k)
        levels[k] = 255 - ChannelOf(m_clr, k);
}

COLORREF CExtColorCtrl::cmy_mixer_data_t::LevelColor(int k, int v) const
{
    // Level 0 is white in every column, and level 255 of column 0 is RGB(0, 255, 255).
    return InverseCellColor(ReplaceChannel(RGB(0, 0, 0), k, v));
}

COLORREF CExtColorCtrl::cmy_mixer_data_t::WithChannel(int k, int v) const
{
    // Works on the inverted colour and turns the result back. RGB(200, 100, 50) inverts to (55,
    // 155, 205); level 100 in channel 0 makes it (100, 155, 205), which returns as RGB(155, 100,
    // 50).
    return InverseCellColor(ReplaceChannel(InverseCellColor(m_clr), k, v));
}

void CExtColorCtrl::rgb_mixer_data_t::BuildColumns(bool keepCells)
{
    const bool bColors = !keepCells || m_arrCells.GetSize() != 768;
    m_arrCells.SetSize(768);
    const int w = m_cx / 3 - 20;
    const int nLeft = m_cx / 2 - w / 2;
    for (int k = 0; k < 3; ++k)
    {
        // Shifts the columns by -1, 0 and 1 times their width plus a gap of 20. With m_cx = 300
        // they start at 10, 110 and 210.
        const int nShift = (k - 1) * (w + 20);
        for (int i = 0; i < 256; ++i)
        {
            // Cells are stored column by column, 256 to each; Paint and OnTrackMove rely on this
            // to turn a channel and level into an index and back.
            cell_t& cell = m_arrCells[k * 256 + i];
            const int top = i * (m_cy - 20) / 256 + 10;
            cell.SetRectangle(nLeft + nShift, top, nLeft + w + nShift, top + std::max((m_cy - 20) / 256, 2));
            if (bColors)
            {
                cell.m_clr = LevelColor(k, i);
                cell.m_nFlag = 0;
            }
        }
    }
}

void CExtColorCtrl::rgb_mixer_data_t::Layout(CDC* dc, CPalette* palette, int cx, int cy, bool keepCells)
{
    any_picker_data_t::Layout(dc, palette, cx, cy, keepCells);
    BuildColumns(keepCells);
}

void CExtColorCtrl::rgb_mixer_data_t::Paint(CDC* dc, CPalette* palette)
{
    for (INT_PTR i = 0; i < m_arrCells.GetSize(); ++i)
        m_arrCells[i].Paint(dc, palette, false);
    // Before the first layout the cells are not there, and the indexes below would run past the
    // array.
    if (m_arrCells.GetSize() != 768)
        return;
    int levels[3];
    ChannelLevels(levels);
    for (int k = 0; k < 3; ++k)
        m_arrCells[k * 256 + levels[k]].Paint(dc, palette, true);
}

void CExtColorCtrl::rgb_mixer_data_t::OnTrackMove(UINT /*flags*/, int x, int y)
{
    if (m_nDragZone != 6)
        return;
    const int nCell = HitTestCells(x, y);
    // Cell 600 is channel 2, level 88 (600 - 512). Only that channel changes; the other two keep
    // their values from the current colour.
    if (nCell >= 0)
        SetColor(WithChannel(nCell / 256, nCell % 256));
}

// ---- the comparison ----------------------------------------------------------------

void CExtColorCtrl::diff_data_t::BuildCells(bool keepColors)
{
    const bool bColors = !keepColors || m_arrCells.GetSize() != 2;
    m_arrCells.SetSize(2);
    m_arrCells[0].SetRectangle(0, 0, m_cx, m_cy / 2);
    // Doubling the halved height keeps both cells equally high. With m_cy = 101 they cover 0 to 50
    // and 50 to 100, and the last row belongs to neither.
    m_arrCells[1].SetRectangle(0, m_cy / 2, m_cx, 2 * (m_cy / 2));
    if (bColors)
    {
        // The current colour goes on top and the reference below. These are copies, so a change to
        // either member shows only after a build that takes colours again.
        m_arrCells[0].m_clr = m_clr;
        m_arrCells[1].m_clr = m_clrRef;
        m_arrCells[0].m_nFlag = m_arrCells[1].m_nFlag = 0;
    }
}

void CExtColorCtrl::diff_data_t::Layout(CDC* dc, CPalette* palette, int cx, int cy, bool keepCells)
{
    any_picker_data_t::Layout(dc, palette, cx, cy, keepCells);
    BuildCells(keepCells);
}

void CExtColorCtrl::diff_data_t::Paint(CDC* dc, CPalette* palette)
{
    for (INT_PTR i = 0; i < m_arrCells.GetSize(); ++i)
        m_arrCells[i].Paint(dc, palette, false);
}

void CExtColorCtrl::diff_data_t::SetColor(COLORREF clr)
{
    any_picker_data_t::SetColor(clr);
    // Must follow the base call, which supplies the new m_clr; passing true would leave the old
    // colours in the two cells.
    BuildCells(false);
}

void CExtColorCtrl::diff_data_t::SetHLS(double hue, double lightness, double saturation)
{
    any_picker_data_t::SetHLS(hue, lightness, saturation);
    BuildCells(false);
}
