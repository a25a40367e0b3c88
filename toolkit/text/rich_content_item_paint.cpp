// Item painting: the paint order of a document (children, docked children,
// delayed layers, positioned items), clipping of scrolled and overflow-hidden
// boxes, backgrounds (colour and images: positioned, tiled or as nine-part
// skins), borders in every style, list markers, text runs, images and the
// scroll bars of scrollable boxes.
//
// Painting works in document coordinates on the device context as it is
// given: relative offsets and scroll positions move its viewport origin, and
// clipped boxes narrow its clipping region for the time they paint. Every
// step restores what it changed.
#include "toolkit/text/rich_content_item.h"

#include "toolkit/base/bitmap.h"
#include "toolkit/base/color_arithmetic.h"
#include "toolkit/base/pm_bridge.h"
#include "toolkit/text/draw_text.h"
#include "toolkit/text/rich_content_helpers.h"
#include "toolkit/text/rich_content_layout.h"
#include "toolkit/text/rich_item_box.h"
#include "toolkit/text/rich_style_codes.h"

#include <algorithm>
#include <climits>
#include <mbstring.h>
#include <typeinfo>

namespace {

const COLORREF CLR_TRANSPARENT_VALUE = static_cast<COLORREF>(-2);

// Border styles (CExtRichStyleDescription::m_nBorderStyle).
enum e_border_style_t
{
    BORDER_DOTTED = 3,
    BORDER_DASHED = 4,
    BORDER_SOLID = 5,
    BORDER_DOUBLE = 6,
    BORDER_GROOVE = 7,
    BORDER_RIDGE = 8,
    BORDER_INSET = 9,
    BORDER_OUTSET = 10,
};

// List-style types drawn as shapes.
enum e_marker_type_t
{
    MARKER_NONE = 0,
    MARKER_CIRCLE = 1,
    MARKER_DISC = 2,
    MARKER_SQUARE = 3,
};

int RotationAngle(const CExtRichContentLayout* pLayout)
{
    return pLayout != nullptr ? pLayout->m_nRotationAngle : 0;
}

bool StretchesWithHalftone(const CExtRichContentLayout* pLayout)
{
    // The image chooses HALFTONE only where the system has it.
    return pLayout != nullptr && (pLayout->m_nLayoutOptions & CExtRichContentLayout::LAYOUT_HALFTONE_STRETCHING) != 0;
}

// The item's rectangle inside cell padding and margin (unless absolutely
// positioned or fixed): the box its borders run along.
RECT BorderBox(CExtRichContentItem* pItem, const CExtRichStyleDescription& style, const RECT& rcItem)
{
    RECT rc = rcItem;
    Deflate(rc, style.m_rcCellPadding);
    if (!IsPositionedAbsolutely(pItem))
        Deflate(rc, style.m_rcMargin);
    return rc;
}

// The box inside the borders, less the scroll bars a style shows always
// (unrotated documents).
RECT InsideBorders(CExtRichContentItem* pItem, const CExtRichStyleDescription& style, const RECT& rcItem)
{
    RECT rc = BorderBox(pItem, style, rcItem);
    Deflate(rc, style.m_rcBorderWidth);
    if (RotationAngle(pItem->m_pLayout) == 0)
    {
        if (style.m_nScrollBarH == 2)
            rc.bottom -= pItem->GetHorizontalScrollBarHeight();
        if (style.m_nScrollBarV == 2)
            rc.right -= pItem->GetVerticalScrollBarWidth();
    }
    return rc;
}

// The content box of an item's rectangle: inside cell padding, margin
// (unless absolutely positioned or fixed), borders and padding.
RECT ContentBox(CExtRichContentItem* pItem, const CExtRichStyleDescription& style, const RECT& rcItem)
{
    RECT rc = BorderBox(pItem, style, rcItem);
    Deflate(rc, style.m_rcBorderWidth);
    Deflate(rc, style.m_rcPadding);
    return rc;
}

// Narrows the clipping region to a rectangle for as long as it lives; the
// device context's whole state comes back at the end.
class ClipScope
{
public:
    ClipScope(HDC hDC, const RECT& rc) : m_hDC(hDC), m_nSaved(::SaveDC(hDC))
    {
        ::IntersectClipRect(m_hDC, rc.left, rc.top, rc.right, rc.bottom);
    }
    ~ClipScope()
    {
        if (m_nSaved != 0)
            ::RestoreDC(m_hDC, m_nSaved);
    }
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

private:
    HDC m_hDC;
    int m_nSaved;
};

// Moves the viewport origin for as long as it lives.
class ViewportShift
{
public:
    ViewportShift(HDC hDC, int dx, int dy) : m_hDC(hDC), m_dx(dx), m_dy(dy)
    {
        if (m_dx != 0 || m_dy != 0)
            ::OffsetViewportOrgEx(m_hDC, m_dx, m_dy, nullptr);
    }
    ~ViewportShift()
    {
        if (m_dx != 0 || m_dy != 0)
            ::OffsetViewportOrgEx(m_hDC, -m_dx, -m_dy, nullptr);
    }
    ViewportShift(const ViewportShift&) = delete;
    ViewportShift& operator=(const ViewportShift&) = delete;

private:
    HDC m_hDC;
    int m_dx;
    int m_dy;
};

// A stretch mode for as long as it lives.
class StretchModeScope
{
public:
    StretchModeScope(HDC hDC, bool bHalftone) : m_hDC(hDC), m_nOldMode(::GetStretchBltMode(hDC))
    {
        const bool bNT = CExtPmHolder::GetHolder() == nullptr || CExtPmHolder::GetHolder()->m_bOsNT;
        const int nMode = bHalftone && bNT ? HALFTONE : COLORONCOLOR;
        ::SetStretchBltMode(m_hDC, nMode);
        if (nMode == HALFTONE)
            ::SetBrushOrgEx(m_hDC, 0, 0, nullptr);
    }
    ~StretchModeScope()
    {
        if (m_nOldMode != 0)
            ::SetStretchBltMode(m_hDC, m_nOldMode);
    }
    StretchModeScope(const StretchModeScope&) = delete;
    StretchModeScope& operator=(const StretchModeScope&) = delete;

private:
    HDC m_hDC;
    int m_nOldMode;
};

void FillSolid(HDC hDC, const RECT& rc, COLORREF clr)
{
    if (!IsEmpty(rc))
        FillSolidRectKeepBackground(hDC, rc, clr);
}

// The image to draw for a layout: the image itself, or for a rotated layout
// a copy turned by the angle (kept in rotated).
const CExtBitmap* ImageForAngle(const CExtBitmap* pImage, int nAngle, CExtBitmap& rotated)
{
    if (pImage == nullptr || pImage->IsEmpty())
        return nullptr;
    if (nAngle == 0)
        return pImage;
    const CSize size = pImage->GetSize();
    if (!rotated.AssignRotated(*pImage, nAngle, 1, size.cx, size.cy, true, true) || rotated.IsEmpty())
        return nullptr;
    return &rotated;
}

// The skin mode of a draw method (-1: stretch); tiling along one axis
// changes axis in layouts turned by 90 or 270 degrees.
int SkinModeOfDrawMethod(int nDrawMethod, int nAngle)
{
    int nMode = nDrawMethod < 0 ? CExtBitmap::SKIN_STRETCH : nDrawMethod;
    if (nAngle == 90 || nAngle == 270)
    {
        if (nMode == CExtBitmap::SKIN_TILE_H)
            nMode = CExtBitmap::SKIN_TILE_V;
        else if (nMode == CExtBitmap::SKIN_TILE_V)
            nMode = CExtBitmap::SKIN_TILE_H;
    }
    return nMode;
}

BYTE AlphaOf(int nTransparency)
{
    return static_cast<BYTE>(std::min(std::max(nTransparency, 0), 255));
}

// Draws an image into a box with a draw method, a nine-part slice and an
// alpha (the layout's rotation applied to the image, the method and the
// slice).
void DrawImageWithMethod(HDC hDC, const CExtBitmap* pSource, const RECT& rcBox, int nDrawMethod, const RECT& rcSlice,
                         int nTransparency, const CExtRichContentLayout* pLayout)
{
    const int nAngle = RotationAngle(pLayout);
    CExtBitmap rotated;
    const CExtBitmap* pImage = ImageForAngle(pSource, nAngle, rotated);
    if (pImage == nullptr || IsEmpty(rcBox))
        return;
    RECT rcPadding = rcSlice;
    RotateBoxSides(nAngle, rcPadding);
    const CSize size = pImage->GetSize();
    const RECT rcSrc = {0, 0, size.cx, size.cy};
    const bool bHalftone = StretchesWithHalftone(pLayout);
    StretchModeScope stretch(hDC, bHalftone);
    pImage->AlphaBlendSkin(hDC, rcBox, rcSrc, rcPadding, SkinModeOfDrawMethod(nDrawMethod, nAngle), true, bHalftone,
                           AlphaOf(nTransparency));
}

// The starts of the tiles along one axis of a background area: nStart and
// nEnd bound the area, nOffsetStart is where the positioned image begins,
// nKeyword the axis' keyword (0 none or not keywords, 1 left/top, 2 centre,
// 3 right/bottom).
void TileStarts(int nStart, int nEnd, int nImage, int nOffsetStart, int nKeyword, int& nFirst, int& nCount)
{
    const int nExtent = nEnd - nStart;
    nCount = nExtent > 0 ? (nExtent + nImage - 1) / nImage : 0;
    switch (nKeyword)
    {
    case 2:
    {
        nFirst = nStart;
        const int nRemainder = nExtent % nImage;
        if (nRemainder != 0)
            nFirst -= (nImage - nRemainder) / 2;
        if (nCount % 2 == 0)
        {
            ++nCount;
            nFirst -= nImage / 2;
        }
        break;
    }
    case 3:
        nFirst = nEnd - nCount * nImage;
        break;
    default:
        nFirst = nOffsetStart;
        break;
    }
}

// The tiles [nFrom, nTo) of nCount tiles of nImage pixels from nFirst that
// reach into [nLow, nHigh).
void VisibleTiles(int nFirst, int nCount, int nImage, int nLow, int nHigh, int& nFrom, int& nTo)
{
    const long long nFromLow = nLow > nFirst ? (static_cast<long long>(nLow) - nFirst) / nImage : 0;
    const long long nToHigh = nHigh > nFirst ? (static_cast<long long>(nHigh) - nFirst + nImage - 1) / nImage : 0;
    nFrom = static_cast<int>(std::min<long long>(nFromLow, nCount));
    nTo = static_cast<int>(std::min<long long>(nToHigh, nCount));
}

// One side of a border: a band at a depth from the outer edge of the border
// box, mitred at its ends against drawn neighbours (their widths; 0 for a
// neighbour that is not drawn or for square ends).
struct BorderBand
{
    int nSide;
    int nWidth;               // the side's width
    int nStartNeighbourWidth; // left side: the top's; top side: the left's ...
    int nEndNeighbourWidth;   // ... and the bottom's, the right's
};

// Where a line of a band at a depth starts along the side, past its
// neighbour's part of the corner. The corner square is split along its
// diagonal; the horizontal side keeps the pixels on the diagonal.
int MitreOffset(int nSide, int nWidth, int nNeighbourWidth, int nDepth)
{
    if (nNeighbourWidth <= 0 || nWidth <= 0)
        return 0;
    const long long w = nWidth, wn = nNeighbourWidth, k = nDepth;
    if (nSide == SIDE_LEFT || nSide == SIDE_RIGHT)
    {
        // The first offset j with (2j + 1) w > (2k + 1) wn.
        const long long n = (2 * k + 1) * wn - w;
        return n < 0 ? 0 : static_cast<int>(std::min<long long>(n / (2 * w) + 1, INT_MAX));
    }
    // The first offset i with (2i + 1) w >= (2k + 1) wn.
    const long long m = (2 * k + 1) * wn - w;
    return m <= 0 ? 0 : static_cast<int>(std::min<long long>((m + 2 * w - 1) / (2 * w), INT_MAX));
}

// Fills the depths [nDepthFrom, nDepthTo) of a side in a colour.
void FillBand(HDC hDC, const RECT& rcBox, const BorderBand& band, int nDepthFrom, int nDepthTo, COLORREF clr)
{
    // Depths past the box's extent lie outside it.
    const bool bVertical = band.nSide == SIDE_LEFT || band.nSide == SIDE_RIGHT;
    nDepthTo = std::min(nDepthTo, static_cast<int>(bVertical ? rcBox.right - rcBox.left : rcBox.bottom - rcBox.top));
    const bool bSquare = band.nStartNeighbourWidth <= 0 && band.nEndNeighbourWidth <= 0;
    // Mitred ends take one line per depth: only the depths whose lines the
    // clip box can show are drawn, so a border wider than the screen costs
    // no more than the screen.
    RECT rcClip;
    if (!bSquare && ::GetClipBox(hDC, &rcClip) != ERROR)
    {
        long long nFirst, nEnd; // visible depths [nFirst, nEnd)
        switch (band.nSide)
        {
        case SIDE_LEFT:
            nFirst = static_cast<long long>(rcClip.left) - rcBox.left;
            nEnd = static_cast<long long>(rcClip.right) - rcBox.left;
            break;
        case SIDE_RIGHT:
            nFirst = static_cast<long long>(rcBox.right) - rcClip.right;
            nEnd = static_cast<long long>(rcBox.right) - rcClip.left;
            break;
        case SIDE_TOP:
            nFirst = static_cast<long long>(rcClip.top) - rcBox.top;
            nEnd = static_cast<long long>(rcClip.bottom) - rcBox.top;
            break;
        default:
            nFirst = static_cast<long long>(rcBox.bottom) - rcClip.bottom;
            nEnd = static_cast<long long>(rcBox.bottom) - rcClip.top;
            break;
        }
        nFirst = std::max<long long>(nDepthFrom, nFirst);
        nEnd = std::min<long long>(nDepthTo, nEnd);
        if (nEnd <= nFirst)
            return;
        nDepthFrom = static_cast<int>(nFirst);
        nDepthTo = static_cast<int>(nEnd);
    }
    if (nDepthTo <= nDepthFrom)
        return;
    HBRUSH hBrush = ::CreateSolidBrush(clr);
    if (hBrush == nullptr)
        return;
    // Square ends: one rectangle; mitred ends: one line per depth.
    const int nStep = bSquare ? nDepthTo - nDepthFrom : 1;
    for (int k = nDepthFrom; k < nDepthTo; k += nStep)
    {
        const int nLength = bVertical ? rcBox.bottom - rcBox.top : rcBox.right - rcBox.left;
        const int nStart =
            bSquare ? 0 : std::min(MitreOffset(band.nSide, band.nWidth, band.nStartNeighbourWidth, k), nLength);
        const int nEnd =
            bSquare ? 0 : std::min(MitreOffset(band.nSide, band.nWidth, band.nEndNeighbourWidth, k), nLength);
        RECT rc;
        switch (band.nSide)
        {
        case SIDE_LEFT:
            rc = {rcBox.left + k, rcBox.top + nStart, rcBox.left + k + nStep, rcBox.bottom - nEnd};
            break;
        case SIDE_RIGHT:
            rc = {rcBox.right - k - nStep, rcBox.top + nStart, rcBox.right - k, rcBox.bottom - nEnd};
            break;
        case SIDE_TOP:
            rc = {rcBox.left + nStart, rcBox.top + k, rcBox.right - nEnd, rcBox.top + k + nStep};
            break;
        default:
            rc = {rcBox.left + nStart, rcBox.bottom - k - nStep, rcBox.right - nEnd, rcBox.bottom - k};
            break;
        }
        if (!IsEmpty(rc))
            ::FillRect(hDC, &rc, hBrush);
    }
    ::DeleteObject(hBrush);
}

// Dots or dashes of a side: segments as long as nSegment with gaps as long,
// from the bottom end of the left side, the top end of the right side, the
// left end of the top side and the right end of the bottom side.
void FillSegments(HDC hDC, const RECT& rcBox, int nSide, int nWidth, int nSegment, COLORREF clr)
{
    if (nSegment <= 0)
        return;
    const bool bVertical = nSide == SIDE_LEFT || nSide == SIDE_RIGHT;
    HBRUSH hBrush = ::CreateSolidBrush(clr);
    if (hBrush == nullptr)
        return;
    const int nLow = bVertical ? rcBox.top : rcBox.left;
    const int nHigh = bVertical ? rcBox.bottom : rcBox.right;
    nWidth = std::min(nWidth, static_cast<int>(bVertical ? rcBox.right - rcBox.left : rcBox.bottom - rcBox.top));
    const bool bFromHigh = nSide == SIDE_LEFT || nSide == SIDE_BOTTOM;
    // Only the segments that reach into the clipping box.
    RECT rcClipBox;
    if (::GetClipBox(hDC, &rcClipBox) == ERROR)
        rcClipBox = rcBox;
    const long long nVisibleLow = std::max<long long>(nLow, bVertical ? rcClipBox.top : rcClipBox.left);
    const long long nVisibleHigh = std::min<long long>(nHigh, bVertical ? rcClipBox.bottom : rcClipBox.right);
    const long long nPeriod = 2LL * nSegment;
    const long long nSkip = bFromHigh ? nHigh - nVisibleHigh - nSegment : nVisibleLow - nLow - nSegment;
    const long long nFirst = nSkip > 0 ? nSkip / nPeriod * nPeriod : 0;
    const long long nLimit = bFromHigh ? nHigh - nVisibleLow : nVisibleHigh - nLow;
    for (long long nPos = nFirst; nPos < nLimit; nPos += nPeriod)
    {
        int a, b;
        if (bFromHigh)
        {
            b = static_cast<int>(nHigh - nPos);
            a = static_cast<int>(std::max<long long>(static_cast<long long>(b) - nSegment, nLow));
        }
        else
        {
            a = static_cast<int>(nLow + nPos);
            b = static_cast<int>(std::min<long long>(static_cast<long long>(a) + nSegment, nHigh));
        }
        RECT rc;
        switch (nSide)
        {
        case SIDE_LEFT:
            rc = {rcBox.left, a, rcBox.left + nWidth, b};
            break;
        case SIDE_RIGHT:
            rc = {rcBox.right - nWidth, a, rcBox.right, b};
            break;
        case SIDE_TOP:
            rc = {a, rcBox.top, b, rcBox.top + nWidth};
            break;
        default:
            rc = {a, rcBox.bottom - nWidth, b, rcBox.bottom};
            break;
        }
        ::FillRect(hDC, &rc, hBrush);
    }
    ::DeleteObject(hBrush);
}

COLORREF Lighter(COLORREF clr)
{
    return AdjustColorHLS(clr, 0.0, 0.25, 0.0);
}

COLORREF Darker(COLORREF clr)
{
    return AdjustColorHLS(clr, 0.0, -0.25, 0.0);
}

// The scroll-bar part of an item's hit code on a bar; PART_NONE when the
// code is not one of that bar's parts.
int ScrollBarPartOfHitCode(int nHitCode, bool bHorizontal)
{
    if (nHitCode < 0)
        return CExtTextServices::PAINTSCROLLBARDATA::PART_NONE;
    int nCode = nHitCode;
    if (bHorizontal)
    {
        if (nCode % 16 != 0)
            return CExtTextServices::PAINTSCROLLBARDATA::PART_NONE;
        nCode /= 16;
    }
    switch (nCode)
    {
    case RICH_HT_SB_V_ARROW_FIRST:
        return CExtTextServices::PAINTSCROLLBARDATA::PART_ARROW_FIRST;
    case RICH_HT_SB_V_ARROW_SECOND:
        return CExtTextServices::PAINTSCROLLBARDATA::PART_ARROW_SECOND;
    case RICH_HT_SB_V_PAGE_BEFORE:
        return CExtTextServices::PAINTSCROLLBARDATA::PART_PAGE_BEFORE;
    case RICH_HT_SB_V_PAGE_AFTER:
        return CExtTextServices::PAINTSCROLLBARDATA::PART_PAGE_AFTER;
    case RICH_HT_SB_V_THUMB:
        return CExtTextServices::PAINTSCROLLBARDATA::PART_THUMB;
    default:
        return CExtTextServices::PAINTSCROLLBARDATA::PART_NONE;
    }
}

// A one-pixel solid line in the DC's text colour from (x1, y1) to (x2, y2),
// the end excluded.
void DrawTextColorLine(HDC hDC, int x1, int y1, int x2, int y2)
{
    HPEN hPen = ::CreatePen(PS_SOLID, 1, ::GetTextColor(hDC));
    if (hPen == nullptr)
        return;
    HGDIOBJ hOldPen = ::SelectObject(hDC, hPen);
    POINT ptOld;
    ::MoveToEx(hDC, x1, y1, &ptOld);
    ::LineTo(hDC, x2, y2);
    ::MoveToEx(hDC, ptOld.x, ptOld.y, nullptr);
    ::SelectObject(hDC, hOldPen);
    ::DeleteObject(hPen);
}

// Words of one line in one font, drawn with one ExtTextOutA instead of one
// TextOutA a word: each glyph is put where the word's own TextOutA would put
// it (the word's left plus the partial extent of the characters before it in
// the word), so the pixels are the same. Words on another line, words that
// go backwards and words whose extents cannot be had are drawn on their own.
class PlainLineBatch
{
public:
    PlainLineBatch(HDC hDC, CExtRichContentLayout* pLayout, const LOGFONTA* pLogFont)
        : m_hDC(hDC), m_pLayout(pLayout), m_pLogFont(pLogFont)
    {
        // Glyph positions add up from the reference point only with this
        // alignment, and only single-byte code pages give one extent a byte.
        static const bool s_bSingleByte = []() {
            CPINFO info = {};
            return ::GetCPInfo(CP_ACP, &info) && info.MaxCharSize == 1;
        }();
        m_bEnabled =
            s_bSingleByte &&
            (::GetTextAlign(hDC) & (TA_UPDATECP | TA_RIGHT | TA_CENTER | TA_BASELINE | TA_BOTTOM | TA_RTLREADING)) == 0;
    }
    ~PlainLineBatch() { Flush(); }
    PlainLineBatch(const PlainLineBatch&) = delete;
    PlainLineBatch& operator=(const PlainLineBatch&) = delete;

    void Add(int x, int y, const char* pszText, int nLength)
    {
        const INT* pPartials = nullptr;
        if (m_bEnabled && nLength <= MAX_CHARS)
            pPartials = m_pLayout->GetTextRunPartials(m_hDC, m_pLogFont, pszText, nLength, m_arrScratch);
        if (pPartials == nullptr)
        {
            Flush();
            ::TextOutA(m_hDC, x, y, pszText, nLength);
            return;
        }
        if (m_nLength > 0 && (y != m_nY || x < m_nLastGlyphX || m_nLength + nLength > MAX_CHARS))
            Flush();
        if (m_nLength > 0)
            m_arrDx[m_nLength - 1] = x - m_nLastGlyphX;
        else
            m_nX = x, m_nY = y;
        int nBefore = 0;
        for (int i = 0; i < nLength; ++i)
        {
            m_szText[m_nLength + i] = pszText[i];
            m_arrDx[m_nLength + i] = pPartials[i] - nBefore;
            if (i + 1 < nLength)
                nBefore = pPartials[i];
        }
        m_nLastGlyphX = x + nBefore;
        m_nLength += nLength;
    }
    void Flush()
    {
        if (m_nLength > 0)
            ::ExtTextOutA(m_hDC, m_nX, m_nY, 0, nullptr, m_szText, static_cast<UINT>(m_nLength), m_arrDx);
        m_nLength = 0;
    }

private:
    static const int MAX_CHARS = 256;
    HDC m_hDC;
    CExtRichContentLayout* m_pLayout;
    const LOGFONTA* m_pLogFont;
    bool m_bEnabled;
    int m_nX = 0, m_nY = 0;
    int m_nLastGlyphX = 0; // where the last glyph added starts
    int m_nLength = 0;
    char m_szText[MAX_CHARS];
    INT m_arrDx[MAX_CHARS];
    INT m_arrScratch[MAX_CHARS];
};

} // namespace

// ---- the document and the paint order -------------------------------------------

void CExtRichContentItem::PaintDocument(HDC hDC, const RECT& rcClip, POINT ptOrigin)
{
    if (hDC == nullptr)
        return;
    if (m_pLayout == nullptr)
    {
        Paint(hDC, rcClip, ptOrigin, nullptr, false);
        return;
    }
    CExtRichContentLayout& layout = *m_pLayout;
    layout.m_listDelayedBeforePositioned.RemoveAll();
    layout.m_listDelayedTopmost.RemoveAll();
    Paint(hDC, rcClip, ptOrigin, nullptr, false);
    // Each list may grow while it is painted (delayed descendants of delayed
    // items): the new tail is reached too.
    for (CExtRichContentItemList* pList :
         {&layout.m_listDelayedBeforePositioned, &layout.m_listPositionedItems, &layout.m_listDelayedTopmost})
        for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;)
        {
            CExtRichContentItem* pItem = pList->GetNext(pos);
            pItem->Paint(hDC, rcClip, ptOrigin, pItem, false);
        }
    layout.m_listDelayedBeforePositioned.RemoveAll();
    layout.m_listDelayedTopmost.RemoveAll();
}

void CExtRichContentItem::PaintChildren(HDC hDC, const RECT& rcClip, POINT ptOrigin,
                                        CExtRichContentItem* pPositionedItem)
{
    CExtRichContentItemList listAfterSiblings;
    auto paintOrDelay = [&](CExtRichContentItem* pChild) {
        // Only elements choose a layer; runs paint with their parent.
        const int nDelayedDraw = pChild->IsElement() ? pChild->GetStyle().m_nDelayedDraw : 0;
        switch (nDelayedDraw)
        {
        case 0:
            pChild->Paint(hDC, rcClip, ptOrigin, pPositionedItem, false);
            break;
        case 2:
            listAfterSiblings.AddTail(pChild);
            break;
        case 3:
            if (m_pLayout != nullptr)
                m_pLayout->m_listDelayedBeforePositioned.AddTail(pChild);
            break;
        case 4:
            if (m_pLayout != nullptr)
                m_pLayout->m_listDelayedTopmost.AddTail(pChild);
            break;
        default:
            break;
        }
    };
    auto isPreSide = [](int nSide) { return nSide == 2 || nSide == 4 || nSide == 6 || nSide == 8; };
    POSITION pos;
    // Pre-fill, the pre- sides, the other sides, the other fills.
    for (pos = m_listDockedFill.GetHeadPosition(); pos != nullptr;)
    {
        CExtRichContentItem* pChild = m_listDockedFill.GetNext(pos);
        if (pChild->GetStyle().m_nDockSide == 10)
            paintOrDelay(pChild);
    }
    for (pos = m_listDockedSide.GetHeadPosition(); pos != nullptr;)
    {
        CExtRichContentItem* pChild = m_listDockedSide.GetNext(pos);
        if (isPreSide(pChild->GetStyle().m_nDockSide))
            paintOrDelay(pChild);
    }
    for (pos = m_listDockedSide.GetHeadPosition(); pos != nullptr;)
    {
        CExtRichContentItem* pChild = m_listDockedSide.GetNext(pos);
        if (!isPreSide(pChild->GetStyle().m_nDockSide))
            paintOrDelay(pChild);
    }
    for (pos = m_listDockedFill.GetHeadPosition(); pos != nullptr;)
    {
        CExtRichContentItem* pChild = m_listDockedFill.GetNext(pos);
        if (pChild->GetStyle().m_nDockSide != 10)
            paintOrDelay(pChild);
    }
    // The ordinary children; plain runs that follow one another in one go.
    for (pos = m_listChildren.GetHeadPosition(); pos != nullptr;)
    {
        CExtRichContentItem* pChild = m_listChildren.GetNext(pos);
        if (pChild->GetEffectiveDisplay() == 16)
            continue;
        if (pos != nullptr && !pChild->IsElement() && PaintPlainRuns(hDC, pChild, pos))
            continue;
        paintOrDelay(pChild);
    }
    for (pos = listAfterSiblings.GetHeadPosition(); pos != nullptr;)
        listAfterSiblings.GetNext(pos)->Paint(hDC, rcClip, ptOrigin, pPositionedItem, false);
}

void CExtRichContentItem::Paint(HDC hDC, const RECT& rcClip, POINT ptOrigin, CExtRichContentItem* pPositionedItem,
                                bool bInsideClip)
{
    if (hDC == nullptr || !IsVisible(false))
        return;
    const bool bPositioned = IsElement() && IsPositionedAbsolutely(this);
    if (bPositioned && pPositionedItem != this)
        return;
    const CExtRichStyleDescription& style = GetStyle();
    const int nAngle = RotationAngle(m_pLayout);

    // The relative offset moves the whole box, its clipping included (the
    // outer call of a clipped box applies it once).
    RichContentRelativeOffset relativeOffset(hDC, bInsideClip ? nullptr : this, style);

    if (!bInsideClip && IsElement() &&
        (ShowsHorizontalScrollBar() || ShowsVerticalScrollBar() || style.m_nOverflow == 1 || style.m_nOverflow == 3))
    {
        // A clipped box: its inside paints within the box inside the
        // borders, scrolled; borders and scroll bars follow unscrolled.
        const RECT rcBox = DeflateToPaddingBox(m_rcItem);
        {
            ClipScope clip(hDC, rcBox);
            ViewportShift scroll(hDC, -m_ptScroll.x, -m_ptScroll.y);
            Paint(hDC, rcClip, ptOrigin, pPositionedItem, true);
        }
        PaintBorders(hDC, style, rcClip, ptOrigin, pPositionedItem);
        PaintScrollBars(hDC, rcClip, ptOrigin, pPositionedItem);
        return;
    }
    ptOrigin.x += m_ptScroll.x;
    ptOrigin.y += m_ptScroll.y;

    // Inside a clipped box the viewport is scrolled: the box itself stays
    // where it is.
    RECT rcVisible = m_rcItem;
    if (bInsideClip)
        ::OffsetRect(&rcVisible, m_ptScroll.x, m_ptScroll.y);
    const bool bInline = IsInlineElement();
    if (!IsRoot() && !bInline && (IsEmpty(rcVisible) || !::RectVisible(hDC, &rcVisible)))
    {
        PaintChildren(hDC, rcClip, ptOrigin, pPositionedItem);
        return;
    }

    // Background.
    if (IsElement() && !IsEmpty(rcVisible))
    {
        RECT rcArea = rcVisible;
        rcArea.left -= style.m_rcBackgroundExtend.left;
        rcArea.top -= style.m_rcBackgroundExtend.top;
        rcArea.right += style.m_rcBackgroundExtend.right;
        rcArea.bottom += style.m_rcBackgroundExtend.bottom;
        rcArea = InsideBorders(this, style, rcArea);
        if (style.m_nBackgroundColorKind == 1 && style.m_clrBackground != CLR_NONE_VALUE &&
            style.m_clrBackground != CLR_TRANSPARENT_VALUE)
            FillSolid(hDC, rcArea, style.m_clrBackground);
        if (!style.m_strBackgroundImage.IsEmpty() && !IsEmpty(rcArea))
        {
            const bool bFixed = style.m_nBackgroundAttachment == 1;
            ViewportShift fixed(hDC, bFixed ? m_ptScroll.x : 0, bFixed ? m_ptScroll.y : 0);
            PaintBackgroundImage(hDC, style, rcArea, nAngle);
        }
    }

    if (!bInsideClip && IsElement())
        PaintBorders(hDC, style, rcClip, ptOrigin, pPositionedItem);

    PaintChildren(hDC, rcClip, ptOrigin, pPositionedItem);

    // Own content: a run's text, a list item's marker, an image. The device
    // is asked whether the box is visible only when there is one.
    const bool bRun = m_nKind == ITEM_WORD || m_nKind == ITEM_SPACE_RUN;
    const bool bElement = IsElement();
    const bool bListItem = bElement && GetEffectiveDisplay() == 5;
    const bool bImage = bElement && HasTagName("img");
    if (!bRun && !bListItem && !bImage)
        return;
    if (!bInline && !::RectVisible(hDC, &rcVisible))
        return;
    if (bRun)
    {
        PaintTextRun(hDC, style, rcVisible, nAngle);
        return;
    }
    if (bListItem)
        PaintListMarker(hDC, style, rcClip, rcVisible, nAngle);
    if (bImage)
    {
        CExtBitmap* pImage = GetImage();
        if (pImage != nullptr && !pImage->IsEmpty())
            DrawImageWithMethod(hDC, pImage, ContentBox(this, style, rcVisible), style.m_nDrawMethod, style.m_rcSlice,
                                style.m_nTransparency, m_pLayout);
    }
}

// ---- backgrounds -------------------------------------------------------------------

void CExtRichContentItem::PaintBackgroundImage(HDC hDC, const CExtRichStyleDescription& style, const RECT& rcArea,
                                               int nAngle)
{
    CExtBitmap* pSource = m_pLayout != nullptr ? m_pLayout->FindImage(style.m_strBackgroundImage) : nullptr;
    if (pSource == nullptr || pSource->IsEmpty() || !::RectVisible(hDC, &rcArea))
        return;
    const bool bTileX = style.m_nBackgroundRepeat == 0 || style.m_nBackgroundRepeat == 1;
    const bool bTileY = style.m_nBackgroundRepeat == 0 || style.m_nBackgroundRepeat == 2;
    if (!bTileX && !bTileY && style.m_nBackgroundPositionKind != 1)
    {
        // Neither tiled nor placed by keywords: the whole area, drawn with
        // the background's draw method.
        DrawImageWithMethod(hDC, pSource, rcArea, style.m_nBackgroundDrawMethod, style.m_rcBackgroundSlice,
                            style.m_nBackgroundTransparency, m_pLayout);
        return;
    }
    CExtBitmap rotated;
    const CExtBitmap* pImage = ImageForAngle(pSource, nAngle, rotated);
    if (pImage == nullptr)
        return;
    const CSize sizeImage = pImage->GetSize();
    const int nAreaWidth = rcArea.right - rcArea.left, nAreaHeight = rcArea.bottom - rcArea.top;
    // The positioned image.
    RECT rcImage = {rcArea.left, rcArea.top, rcArea.left + sizeImage.cx, rcArea.top + sizeImage.cy};
    int nKeywordX = 0, nKeywordY = 0;
    switch (style.m_nBackgroundPositionKind)
    {
    case 1:
    {
        const int nX = style.m_nBackgroundPosition & 3, nY = (style.m_nBackgroundPosition >> 2) & 3;
        if (nX != 0 && nY != 0)
        {
            nKeywordX = nX;
            nKeywordY = nY;
            const int dx = nX == 1 ? 0 : nX == 2 ? (nAreaWidth - sizeImage.cx) / 2 : nAreaWidth - sizeImage.cx;
            const int dy = nY == 1 ? 0 : nY == 2 ? (nAreaHeight - sizeImage.cy) / 2 : nAreaHeight - sizeImage.cy;
            ::OffsetRect(&rcImage, dx, dy);
        }
        break;
    }
    case 2:
        ::OffsetRect(&rcImage, ::MulDiv(nAreaWidth, style.m_ptBackgroundPosition.x, 100),
                     ::MulDiv(nAreaHeight, style.m_ptBackgroundPosition.y, 100));
        break;
    case 3:
        ::OffsetRect(&rcImage, style.m_ptBackgroundPosition.x, style.m_ptBackgroundPosition.y);
        break;
    default:
        break;
    }
    if (!bTileX && !bTileY)
    {
        // Once, at its own size, cut to the area.
        ClipScope clip(hDC, rcArea);
        pImage->AlphaBlend(hDC, rcImage.left, rcImage.top, sizeImage.cx, sizeImage.cy, 0, 0, sizeImage.cx, sizeImage.cy,
                           255);
        return;
    }
    // Tiles, column by column, each column from top to bottom, cut to the
    // area; an axis that is not tiled holds the positioned image only.
    int nFirstX = rcImage.left, nCountX = 1, nFirstY = rcImage.top, nCountY = 1;
    if (bTileX)
        TileStarts(rcArea.left, rcArea.right, sizeImage.cx, rcImage.left, nKeywordX, nFirstX, nCountX);
    if (bTileY)
        TileStarts(rcArea.top, rcArea.bottom, sizeImage.cy, rcImage.top, nKeywordY, nFirstY, nCountY);
    ClipScope clip(hDC, rcArea);
    // Only the tiles that reach into the clipping box.
    RECT rcClipBox;
    if (::GetClipBox(hDC, &rcClipBox) == ERROR || rcClipBox.right <= rcClipBox.left ||
        rcClipBox.bottom <= rcClipBox.top)
        return;
    int nFromX, nToX, nFromY, nToY;
    VisibleTiles(nFirstX, nCountX, sizeImage.cx, rcClipBox.left, rcClipBox.right, nFromX, nToX);
    VisibleTiles(nFirstY, nCountY, sizeImage.cy, rcClipBox.top, rcClipBox.bottom, nFromY, nToY);
    for (int i = nFromX; i < nToX; ++i)
        for (int j = nFromY; j < nToY; ++j)
            pImage->AlphaBlend(hDC, nFirstX + i * sizeImage.cx, nFirstY + j * sizeImage.cy, sizeImage.cx, sizeImage.cy,
                               0, 0, sizeImage.cx, sizeImage.cy, 255);
}

// ---- text runs and list markers --------------------------------------------------------

bool CExtRichContentItem::PaintPlainRuns(HDC hDC, CExtRichContentItem* pFirst, POSITION& pos)
{
    // The runs take this element's style: one by one, each would select it
    // into the device context, TextOut its text at its place and restore
    // the context. Here it is selected once for all of them. A layout of a
    // class of its own may draw its runs its own way: it gets them one by
    // one.
    if (m_pLayout == nullptr || typeid(*m_pLayout) != typeid(CExtRichContentLayout) ||
        m_pLayout->m_nRotationAngle != 0 || m_pLayout->pszThemeClassList != nullptr || m_pLayout->pOptions != nullptr)
        return false;
    const CExtRichStyleDescription& style = GetStyle();
    const LOGFONTA& lf = style.m_font.m_lf;
    if (lf.lfUnderline != 0 || lf.lfStrikeOut != 0 || style.m_nLetterSpacing != RICH_STYLE_NOT_SET)
        return false;
    // Plain runs: visible, neither a hidden nor a marked mnemonic. Their
    // blanks show nothing in an undecorated font.
    auto isPlainRun = [](CExtRichContentItem* pItem) {
        return (pItem->m_nKind == ITEM_WORD || pItem->m_nKind == ITEM_SPACE_RUN) && !pItem->m_bHiddenText &&
               !pItem->m_bUnderline && pItem->GetEffectiveDisplay() != 16 && pItem->IsVisible(false);
    };
    if (!isPlainRun(pFirst))
        return false;
    RichContentDcStyle dcStyle(hDC, style, 0, false);
    const int nOldBkMode = ::SetBkMode(hDC, TRANSPARENT);
    PlainLineBatch batch(hDC, m_pLayout, dcStyle.GetLogFont());
    for (CExtRichContentItem* pItem = pFirst;;)
    {
        if (pItem->m_nKind == ITEM_WORD && !pItem->m_strDisplayText.IsEmpty())
            batch.Add(pItem->m_rcItem.left, pItem->m_rcItem.top, pItem->m_strDisplayText,
                      pItem->m_strDisplayText.GetLength());
        if (pos == nullptr)
            break;
        POSITION posNext = pos;
        CExtRichContentItem* pNext = m_listChildren.GetNext(posNext);
        if (!isPlainRun(pNext))
            break;
        pos = posNext;
        pItem = pNext;
    }
    batch.Flush();
    ::SetBkMode(hDC, nOldBkMode);
    return true;
}

void CExtRichContentItem::PaintTextRun(HDC hDC, const CExtRichStyleDescription& style, const RECT& rcRun, int nAngle)
{
    const LOGFONTA& lf = style.m_font.m_lf;
    const bool bUnderlined = lf.lfUnderline != 0 || m_bUnderline;
    RichContentDcStyle dcStyle(hDC, style, nAngle, m_bUnderline);
    if (m_bHiddenText)
    {
        // Only the underline of a run that stands for a mnemonic.
        if (!bUnderlined)
            return;
        const int nLeading = m_nExternalLeading;
        switch (nAngle)
        {
        case 0:
            DrawTextColorLine(hDC, rcRun.left, rcRun.bottom - nLeading - 1, rcRun.right, rcRun.bottom - nLeading - 1);
            break;
        case 90:
            DrawTextColorLine(hDC, rcRun.left + nLeading + 1, rcRun.top, rcRun.left + nLeading + 1, rcRun.bottom);
            break;
        case 180:
            DrawTextColorLine(hDC, rcRun.left, rcRun.top + nLeading, rcRun.right, rcRun.top + nLeading);
            break;
        case 270:
            DrawTextColorLine(hDC, rcRun.right - nLeading - 2, rcRun.top, rcRun.right - nLeading - 2, rcRun.bottom);
            break;
        default:
            break;
        }
        return;
    }
    // Blanks show only to carry a line through them.
    if (m_nKind == ITEM_SPACE_RUN && !bUnderlined && lf.lfStrikeOut == 0)
        return;
    if (m_pLayout == nullptr || m_strDisplayText.IsEmpty())
        return;
    int x = rcRun.left, y = rcRun.top;
    const int nWidth = rcRun.right - rcRun.left, nHeight = rcRun.bottom - rcRun.top;
    switch (nAngle)
    {
    case 90:
        x += nWidth;
        break;
    case 180:
        x += nWidth;
        y += nHeight;
        break;
    case 270:
        y += nHeight;
        break;
    default:
        break;
    }
    const char* pszText = m_strDisplayText;
    const int nLength = m_strDisplayText.GetLength();
    if (style.m_nLetterSpacing == RICH_STYLE_NOT_SET)
    {
        m_pLayout->DrawTextRun(hDC, x, y, pszText, nLength);
        return;
    }
    // Character by character, each after the previous one's width and the
    // spacing, along the direction the text runs.
    const unsigned char* pszBytes = reinterpret_cast<const unsigned char*>(pszText);
    for (int nPos = 0; nPos < nLength;)
    {
        const int nChar = (::_ismbblead(pszBytes[nPos]) && nPos + 1 < nLength) ? 2 : 1;
        m_pLayout->DrawTextRun(hDC, x, y, pszText + nPos, nChar);
        SIZE size = {0, 0};
        m_pLayout->MeasureTextRun(size, hDC, pszText + nPos, nChar);
        const int nAdvance = size.cx + style.m_nLetterSpacing;
        switch (nAngle)
        {
        case 90:
            y += nAdvance;
            break;
        case 180:
            x -= nAdvance;
            break;
        case 270:
            y -= nAdvance;
            break;
        default:
            x += nAdvance;
            break;
        }
        nPos += nChar;
    }
}

void CExtRichContentItem::PaintListMarker(HDC hDC, const CExtRichStyleDescription& style, const RECT& rcClip,
                                          const RECT& rcVisible, int nAngle)
{
    const int nType = style.m_nListStyleType;
    if (nType == MARKER_NONE && style.m_strListStyleImage.IsEmpty())
        return;
    const RECT rcContent = ContentBox(this, style, rcVisible);
    RECT rcArea;
    switch (nAngle)
    {
    case 90:
        rcArea = {rcContent.left, rcClip.top, rcContent.right, rcContent.top};
        break;
    case 180:
        rcArea = {rcContent.right, rcContent.top, rcClip.right, rcContent.bottom};
        break;
    case 270:
        rcArea = {rcContent.left, rcContent.bottom, rcContent.right, rcClip.bottom};
        break;
    default:
        rcArea = {rcClip.left, rcContent.top, rcContent.left, rcContent.bottom};
        break;
    }
    // An outside marker stands in the area before the content; an inside
    // one in the content itself.
    const bool bOutside = style.m_nListStylePosition == 1;
    const RECT& rcWhere = bOutside ? rcArea : rcContent;
    if (IsEmpty(rcWhere) || !::RectVisible(hDC, &rcWhere) || nType == MARKER_NONE)
        return;
    const int nPosition = bOutside ? 1 : 0;
    if (!style.m_strListStyleImage.IsEmpty())
    {
        CExtBitmap rotated;
        const CExtBitmap* pImage = ImageForAngle(
            m_pLayout != nullptr ? m_pLayout->FindImage(style.m_strListStyleImage) : nullptr, nAngle, rotated);
        if (pImage == nullptr)
            return;
        int nAscent = 0;
        {
            RichContentDcStyle dcStyle(hDC, style, nAngle, false);
            nAscent = dcStyle.m_tm.tmAscent;
        }
        const CSize size = pImage->GetSize();
        const CRect rcMarker = GetListMarkerRect(nAngle, nPosition, rcContent, rcArea, size, nAscent, 2, 10);
        if (rcMarker.IsRectEmpty())
            return;
        StretchModeScope stretch(hDC, StretchesWithHalftone(m_pLayout));
        pImage->AlphaBlend(hDC, rcMarker.left, rcMarker.top, rcMarker.Width(), rcMarker.Height(), 0, 0, size.cx,
                           size.cy, 255);
        return;
    }
    if (nType == MARKER_CIRCLE || nType == MARKER_DISC || nType == MARKER_SQUARE)
    {
        RichContentDcStyle dcStyle(hDC, style, nAngle, false);
        const COLORREF clr = ::GetTextColor(hDC);
        const SIZE size96 = nType == MARKER_SQUARE ? RICH_LIST_MARKER_SQUARE_SIZE : RICH_LIST_MARKER_BULLET_SIZE;
        const SIZE size = {::MulDiv(size96.cx, CExtRichContentLayout::GetScreenDpi(true), 96),
                           ::MulDiv(size96.cy, CExtRichContentLayout::GetScreenDpi(false), 96)};
        const CRect rcMarker =
            GetListMarkerRect(nAngle, nPosition, rcContent, rcArea, size, dcStyle.m_tm.tmAscent, 2, 10);
        if (rcMarker.IsRectEmpty())
            return;
        if (nType == MARKER_SQUARE)
        {
            FillSolid(hDC, rcMarker, clr);
            return;
        }
        // The disc's outline is drawn in its own colour: the figure then
        // covers the same pixels as the circle's.
        HPEN hPen = ::CreatePen(PS_SOLID, 1, clr);
        HBRUSH hBrush = nType == MARKER_DISC ? ::CreateSolidBrush(clr) : nullptr;
        HGDIOBJ hOldPen =
            ::SelectObject(hDC, hPen != nullptr ? static_cast<HGDIOBJ>(hPen) : ::GetStockObject(NULL_PEN));
        HGDIOBJ hOldBrush =
            ::SelectObject(hDC, hBrush != nullptr ? static_cast<HGDIOBJ>(hBrush) : ::GetStockObject(NULL_BRUSH));
        ::Ellipse(hDC, rcMarker.left, rcMarker.top, rcMarker.right, rcMarker.bottom);
        ::SelectObject(hDC, hOldBrush);
        ::SelectObject(hDC, hOldPen);
        if (hPen != nullptr)
            ::DeleteObject(hPen);
        if (hBrush != nullptr)
            ::DeleteObject(hBrush);
        return;
    }
    // A numbered marker: the number's text, a point and a blank.
    const CString strNumber = FormatListNumber(nType, m_nListNumber, true);
    if (strNumber.IsEmpty())
        return;
    CString strMarker;
    strMarker.Format("%s. ", static_cast<LPCTSTR>(strNumber));
    // The text interface turns the text itself: the font is selected
    // unturned.
    RichContentDcStyle dcStyle(hDC, style, 0, false);
    const int nOldBkMode = ::SetBkMode(hDC, TRANSPARENT); // the item's background stays inside its box
    RECT rcText = bOutside ? rcArea : rcContent;
    if (bOutside)
        rcText.right -= 5;
    if (m_nMarkerWidth > 0 && rcText.right - rcText.left < m_nMarkerWidth)
        rcText.left = rcText.right - m_nMarkerWidth;
    const UINT nFormat = (bOutside ? DT_RIGHT : DT_LEFT) | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX;
    ExtDrawTextRotated(TEXT_KIND_PLAIN, nAngle, hDC, strMarker, strMarker.GetLength(), &rcText, nFormat);
    ::SetBkMode(hDC, nOldBkMode);
}

CRect CExtRichContentItem::GetListMarkerRect(int nAngle, int nPosition, const RECT& rcContent, const RECT& rcMarkerArea,
                                             SIZE sizeMarker, int nAscent, int nGap, int nOutsideGap)
{
    const int cx = sizeMarker.cx, cy = sizeMarker.cy, a = nAscent, g = nGap, G = nOutsideGap;
    const RECT& c = rcContent;
    const RECT& m = rcMarkerArea;
    const bool bInside = nPosition == 0;
    switch (nAngle)
    {
    case 0:
        return bInside ? CRect(c.left, c.top + a - cy - g, c.left + cx, c.top + a - g)
                       : CRect(m.right - cx - G, m.top + a - cy - g, m.right - G, m.top + a - g);
    case 90:
        return bInside ? CRect(c.right + g - a, c.top, c.right + cx + g - a, c.top + cy)
                       : CRect(m.right + g - cx - a, m.bottom - cy - G, m.right + g - a, m.bottom - G);
    case 180:
        return bInside ? CRect(c.right - cx, c.bottom - a - g, c.right, c.bottom + cy - a - g)
                       : CRect(m.left + G, m.bottom + g - a, m.left + cx + G, m.bottom + cy + g - a);
    case 270:
        return bInside ? CRect(c.left + a - g - cx, c.bottom - cy, c.left + a - g, c.bottom)
                       : CRect(m.left + a - cx - g, m.top + G, m.left + a - g, m.top + cy + G);
    default:
        return CRect(0, 0, 0, 0);
    }
}

// ---- borders ----------------------------------------------------------------------------

void CExtRichContentItem::PaintBorders(HDC hDC, const CExtRichStyleDescription& style, const RECT&, POINT,
                                       CExtRichContentItem*)
{
    if (hDC == nullptr)
        return;
    const RECT rcBox = BorderBox(this, style, m_rcItem);
    const int arrWidth[4] = {style.m_rcBorderWidth.left, style.m_rcBorderWidth.right, style.m_rcBorderWidth.top,
                             style.m_rcBorderWidth.bottom};
    bool arrDrawn[4];
    bool bAny = false;
    for (int i = 0; i < 4; ++i)
    {
        // "hidden", "none" and values that are no style draw nothing.
        arrDrawn[i] = style.m_nBorderStyle[i] >= BORDER_DOTTED && style.m_nBorderStyle[i] <= BORDER_OUTSET &&
                      style.m_clrBorder[i] != CLR_NONE_VALUE && style.m_clrBorder[i] != CLR_TRANSPARENT_VALUE &&
                      arrWidth[i] >= 1;
        bAny = bAny || arrDrawn[i];
    }
    if (style.m_nNoShade == 1)
    {
        // A rule without shading: one solid box in the bottom colour,
        // borders included, so that a rule of no height still shows.
        if (style.m_clrBorder[SIDE_BOTTOM] != CLR_NONE_VALUE && style.m_clrBorder[SIDE_BOTTOM] != CLR_TRANSPARENT_VALUE)
            FillSolid(hDC, rcBox, style.m_clrBorder[SIDE_BOTTOM]);
        return;
    }
    if (!bAny || IsEmpty(rcBox))
        return;
    for (int nSide = 0; nSide < 4; ++nSide)
    {
        if (!arrDrawn[nSide])
            continue;
        const int w = arrWidth[nSide];
        const COLORREF clr = style.m_clrBorder[nSide];
        int nStyle = style.m_nBorderStyle[nSide];
        if ((nStyle == BORDER_DOUBLE && w < 3) || ((nStyle == BORDER_GROOVE || nStyle == BORDER_RIDGE) && w < 2))
            nStyle = BORDER_SOLID;
        if (nStyle == BORDER_DOTTED || nStyle == BORDER_DASHED)
        {
            const long long nSegment = nStyle == BORDER_DOTTED ? w : 3LL * w;
            FillSegments(hDC, rcBox, nSide, w, static_cast<int>(std::min<long long>(nSegment, INT_MAX)), clr);
            continue;
        }
        const bool bVertical = nSide == SIDE_LEFT || nSide == SIDE_RIGHT;
        const int nStartNeighbour = bVertical ? SIDE_TOP : SIDE_LEFT;
        const int nEndNeighbour = bVertical ? SIDE_BOTTOM : SIDE_RIGHT;
        const BorderBand band = {nSide, w, arrDrawn[nStartNeighbour] ? arrWidth[nStartNeighbour] : 0,
                                 arrDrawn[nEndNeighbour] ? arrWidth[nEndNeighbour] : 0};
        const bool bLeadingSide = nSide == SIDE_LEFT || nSide == SIDE_TOP;
        switch (nStyle)
        {
        case BORDER_DOUBLE:
            FillBand(hDC, rcBox, band, 0, w / 3, clr);
            FillBand(hDC, rcBox, band, w - w / 3, w, clr);
            break;
        case BORDER_GROOVE:
        case BORDER_RIDGE:
        {
            // Ridge: the left and top sides lighter outside, darker inside;
            // groove the reverse; the right and bottom sides mirrored.
            const bool bOuterLight = (nStyle == BORDER_RIDGE) == bLeadingSide;
            FillBand(hDC, rcBox, band, 0, w / 2, bOuterLight ? Lighter(clr) : Darker(clr));
            FillBand(hDC, rcBox, band, w / 2, w, bOuterLight ? Darker(clr) : Lighter(clr));
            break;
        }
        case BORDER_INSET:
            FillBand(hDC, rcBox, band, 0, w, bLeadingSide ? Darker(clr) : Lighter(clr));
            break;
        case BORDER_OUTSET:
            FillBand(hDC, rcBox, band, 0, w, bLeadingSide ? Lighter(clr) : Darker(clr));
            break;
        default:
            FillBand(hDC, rcBox, band, 0, w, clr);
            break;
        }
    }
}

// ---- scroll bars ------------------------------------------------------------------------

void CExtRichContentItem::PaintScrollBars(HDC hDC, const RECT&, POINT, CExtRichContentItem*)
{
    if (hDC == nullptr || RotationAngle(m_pLayout) != 0)
        return;
    const bool bHorizontal = ShowsHorizontalScrollBar(), bVertical = ShowsVerticalScrollBar();
    if (!bHorizontal && !bVertical)
        return;
    const RECT rcBox = DeflateToPaddingBox(m_rcItem);
    const int nType = GetScrollBarType();
    if (nType == 3 || nType == 4)
    {
        PaintPopOverScrollBars(hDC, rcBox, nType, bHorizontal, bVertical);
        return;
    }
    const int nBarHeight = bHorizontal ? GetHorizontalScrollBarHeight() : 0;
    const int nBarWidth = bVertical ? GetVerticalScrollBarWidth() : 0;
    if (bHorizontal)
        PaintScrollBar(hDC, true, RECT{rcBox.left, rcBox.bottom - nBarHeight, rcBox.right - nBarWidth, rcBox.bottom});
    if (bVertical)
        PaintScrollBar(hDC, false, RECT{rcBox.right - nBarWidth, rcBox.top, rcBox.right, rcBox.bottom - nBarHeight});
    if (bHorizontal && bVertical)
        PaintScrollBarCorner(hDC, RECT{rcBox.right - nBarWidth, rcBox.bottom - nBarHeight, rcBox.right, rcBox.bottom});
}

void CExtRichContentItem::PaintScrollBar(HDC hDC, bool bHorizontal, const RECT& rcBar)
{
    if (hDC == nullptr || RotationAngle(m_pLayout) != 0 || IsEmpty(rcBar))
        return;
    CExtTextServices::PAINTSCROLLBARDATA data;
    ComputeScrollBarData(bHorizontal, rcBar, data, false);
    if (data.m_bEnabled)
    {
        const int nPart = ScrollBarPartOfHitCode(m_nScrollBarHitCode, bHorizontal);
        const bool bThisBar = ((m_nScrollBarFlags & SB_STATE_HORIZONTAL) != 0) == bHorizontal;
        if (bThisBar && nPart != CExtTextServices::PAINTSCROLLBARDATA::PART_NONE)
        {
            data.m_nHotPart = nPart;
            data.m_bPressed =
                (m_nScrollBarFlags & SB_STATE_TRACKING) != 0 && (m_nScrollBarFlags & SB_STATE_PRESS_OFF) == 0;
        }
    }
    CExtTextServices* pServices = CExtTextServices::GetProvider();
    if (pServices != nullptr)
        pServices->PaintScrollBar(hDC, data);
    else
        CExtTextServices::PaintClassicScrollBar(hDC, data);
}

void CExtRichContentItem::PaintScrollBarCorner(HDC hDC, const RECT& rcCorner)
{
    if (hDC == nullptr || IsEmpty(rcCorner))
        return;
    CExtTextServices* pServices = CExtTextServices::GetProvider();
    FillSolid(hDC, rcCorner,
              pServices != nullptr ? pServices->GetPaintManagerColor(COLOR_BTNFACE) : ::GetSysColor(COLOR_BTNFACE));
}

void CExtRichContentItem::PaintPopOverScrollBars(HDC hDC, const RECT& rcBox, int nType, bool bHorizontal,
                                                 bool bVertical)
{
    if (hDC == nullptr || (!bHorizontal && !bVertical))
        return;
    const CExtBitmap& box = GetSharedGrayBoxBitmap();
    if (box.IsEmpty())
        return;
    const RECT rcPadding = {4, 4, 4, 4};
    for (int i = 0; i < 2; ++i)
    {
        const bool bBarHorizontal = i == 0;
        if (!(bBarHorizontal ? bHorizontal : bVertical))
            continue;
        CExtTextServices::PAINTSCROLLBARDATA data;
        ComputeScrollBarData(bBarHorizontal, rcBox, data, false);
        if (IsEmpty(data.m_rcClient))
            continue;
        if (nType == 4)
            box.AlphaBlendSkinAll(hDC, data.m_rcClient, rcPadding, CExtBitmap::SKIN_STRETCH, true, false, 96);
        for (const RECT* pPart : {&data.m_rcThumb, &data.m_rcArrowFirst, &data.m_rcArrowSecond})
            if (!IsEmpty(*pPart))
                box.AlphaBlendSkinAll(hDC, *pPart, rcPadding, CExtBitmap::SKIN_STRETCH, true, false, 255);
    }
}
