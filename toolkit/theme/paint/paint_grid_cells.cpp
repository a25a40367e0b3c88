// Grids: outer (header) cells, report header cells, sort arrows, the empty
// group-by area, header text colours and the zoom slider's metrics. The
// classic themes answer that they painted nothing (the grid paints in its own
// way); the native theme, the Office 2003 line and the Office 2007/2010
// family paint (the latter two fall back to the base answers in high
// contrast). No painter draws outside its rectangle.
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/glyph_image.h"
#include "toolkit/theme/core/paint_grid_cells.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/scroll_bar_skin.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/themes/paint_manager_native_xp.h"
#include "toolkit/theme/themes/paint_manager_office2003.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"

#include <cstring>

namespace {

constexpr int kGridGlyphUp3d = 41;         // 10 x 10 hollow up triangle
constexpr int kGridGlyphDown3d = 42;       // 10 x 10 hollow down triangle
constexpr int kGridGlyphDown3dTurned = 43; // the down triangle turned by 90
constexpr int kGridGlyphUp3dTurned = 44;   // the up triangle turned by 90
constexpr int kGridGlyphSolidUp = 56;      // 9 x 5 solid up triangle
constexpr int kGridGlyphSolidDown = 57;    // 9 x 5 solid down triangle
constexpr int kGridGlyphSolidDownTurned = 58;
constexpr int kGridGlyphSolidUpTurned = 59;

// While alive, drawing on the DC is clipped to the rectangle as well.
class GridCellClip
{
public:
    GridCellClip(CDC& dc, const RECT& rc) : m_hDC(dc.GetSafeHdc()), m_nSaved(::SaveDC(m_hDC))
    {
        ::IntersectClipRect(m_hDC, rc.left, rc.top, rc.right, rc.bottom);
    }
    ~GridCellClip()
    {
        if (m_nSaved != 0)
            ::RestoreDC(m_hDC, m_nSaved);
    }
    GridCellClip(const GridCellClip&) = delete;
    GridCellClip& operator=(const GridCellClip&) = delete;

private:
    HDC m_hDC;
    int m_nSaved;
};

bool IsGridRectVisible(CDC& dc, const RECT& rc)
{
    return rc.right > rc.left && rc.bottom > rc.top && dc.RectVisible(&rc);
}

// A line (a one-pixel rectangle) when it is not empty and is visible.
void FillGridLine(CDC& dc, int nLeft, int nTop, int nRight, int nBottom, COLORREF clr)
{
    const CRect rc(nLeft, nTop, nRight, nBottom);
    if (IsGridRectVisible(dc, rc))
        dc.FillSolidRect(&rc, clr);
}

// The solid 9 x 5 triangles: up, down, or (turned) the down and up
// triangles turned by 90 degrees.
int SolidSortGlyph(bool bTurned, bool bAscending)
{
    if (bTurned)
        return bAscending ? kGridGlyphSolidDownTurned : kGridGlyphSolidUpTurned;
    return bAscending ? kGridGlyphSolidUp : kGridGlyphSolidDown;
}

void PaintGridGlyph(CExtPaintManager& pm, CDC& dc, const RECT& rc, int nGlyph, const COLORREF* pColors)
{
    if (!IsGridRectVisible(dc, rc))
        return;
    GridCellClip clip(dc, rc);
    pm.PaintGlyphCentered(&dc, rc, *g_pGlyphTable[nGlyph], pColors);
}

void PaintSolidGridGlyph(CExtPaintManager& pm, CDC& dc, const RECT& rc, int nGlyph, COLORREF clr)
{
    const COLORREF arrColors[2] = {COLORREF(-1), clr};
    PaintGridGlyph(pm, dc, rc, nGlyph, arrColors);
}

CExtReportGridColumnThemeServices* AsReportColumn(CObject* pObject)
{
    return dynamic_cast<CExtReportGridColumnThemeServices*>(pObject);
}

// The report grid of a report column, or the object itself when it is a
// report grid; nullptr otherwise.
CObject* ReportGridOf(CObject* pHelperSrc)
{
    if (CExtReportGridColumnThemeServices* pColumn = AsReportColumn(pHelperSrc))
        return pColumn->GetReportGrid();
    if (dynamic_cast<CExtReportGridThemeServices*>(pHelperSrc) != nullptr)
        return pHelperSrc;
    return nullptr;
}

CExtReportGridThemeServices* ReportGridServicesOf(CObject* pHelperSrc)
{
    return dynamic_cast<CExtReportGridThemeServices*>(ReportGridOf(pHelperSrc));
}

bool HasReportHeaderFlags(CExtReportGridThemeServices* pGrid)
{
    return pGrid != nullptr && (pGrid->GetReportGridFlags() & (CExtReportGridThemeServices::FLAG_HEADER_A |
                                                               CExtReportGridThemeServices::FLAG_HEADER_B)) != 0;
}

// The column a report header cell's separator belongs to is the grid's last
// top header cell (whose separator the style bit drops).
bool IsLastTopHeaderCell(CObject* pColumn, CObject* pReportGrid)
{
    CExtGridWndThemeServices* pGrid = dynamic_cast<CExtGridWndThemeServices*>(pReportGrid);
    if (pGrid == nullptr)
        return false;
    const LONG nCount = pGrid->GetColumnCount();
    return nCount > 0 && pGrid->GetTopHeaderCell(nCount - 1) == pColumn;
}

// The header text colour of a report column by the flags: 14 (highlight
// text) with 0x80, else 18 (button text).
int HeaderTextColorIndex(DWORD dwFlags)
{
    return (dwFlags & 0x80) != 0 ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT;
}

// Which lines frame an outer cell or a whole outer area.
struct OuterLines
{
    bool bTop = false;
    bool bBottom = false;
    bool bLeft = false;
    bool bRight = false;
    bool bSeparator = false;
};

OuterLines OuterCellLines(CExtGridWndThemeServices& grid, LONG nColNo, LONG nRowNo, DWORD dwAreaFlags)
{
    OuterLines lines;
    if ((dwAreaFlags & CExtGridWndThemeServices::AREA_OUTER) == 0)
        return lines;
    const DWORD dwSide = dwAreaFlags & CExtGridWndThemeServices::AREA_SIDE_MASK;
    const bool bTopBottom =
        dwSide == CExtGridWndThemeServices::AREA_TOP || dwSide == CExtGridWndThemeServices::AREA_BOTTOM;
    const bool bLeftRight =
        dwSide == CExtGridWndThemeServices::AREA_LEFT || dwSide == CExtGridWndThemeServices::AREA_RIGHT;
    const bool bCorner = dwSide == 5 || dwSide == 6 || dwSide == 9 || dwSide == 10;
    if (bCorner)
    {
        if (nColNo >= 0 && nRowNo < 0)
            return lines;
        if (nColNo < 0 && nRowNo >= 0)
            return lines;
        lines.bTop = lines.bBottom = lines.bLeft = lines.bRight = true;
        return lines;
    }
    if (nColNo < 0)
    {
        // A whole area (a cell with a negative column and a row gets none).
        if (nRowNo >= 0)
            return lines;
        lines.bTop = lines.bBottom = bTopBottom;
        lines.bLeft = lines.bRight = bLeftRight;
        return lines;
    }
    if (nRowNo < 0)
        return lines;
    if (bTopBottom)
    {
        lines.bTop = nRowNo == 0;
        lines.bBottom = true;
        lines.bSeparator = true;
    }
    else if (bLeftRight)
    {
        lines.bLeft = nColNo == 0;
        lines.bBottom = true;
        const LONG nOuterCount = dwSide == CExtGridWndThemeServices::AREA_LEFT ? grid.GetOuterColumnCountLeft()
                                                                               : grid.GetOuterColumnCountRight();
        if (nColNo + 1 == nOuterCount)
            lines.bRight = true;
        else
            lines.bSeparator = true;
    }
    return lines;
}

} // namespace

// ---- base class --------------------------------------------------------------------------

bool CExtPaintManager::PaintGridSortArrow(CDC& dc, const RECT& rc, bool bTurned, bool bAscending,
                                          const COLORREF* pColorValues, CObject*, LPARAM)
{
    if (pColorValues == nullptr)
        return false;
    int nGlyph = bAscending ? kGridGlyphUp3d : kGridGlyphDown3d;
    if (bTurned)
        nGlyph = bAscending ? kGridGlyphDown3dTurned : kGridGlyphUp3dTurned;
    PaintGridGlyph(*this, dc, rc, nGlyph, pColorValues);
    return true;
}

bool CExtPaintManager::PaintGridCellBackground(CDC&, const RECT&, LONG, LONG, CObject*, CObject*, DWORD, DWORD,
                                               CObject*, LPARAM)
{
    return false;
}

bool CExtPaintManager::PaintHeaderCellBackground(CDC&, const RECT&, CObject*, DWORD)
{
    return false;
}

bool CExtPaintManager::PaintHeaderSortArrow(CDC&, const RECT&, bool, CObject*, LPARAM)
{
    return false;
}

bool CExtPaintManager::PaintHeaderAreaBackground(CDC&, const RECT&, LPCTSTR, CObject*, LPARAM)
{
    return false;
}

bool CExtPaintManager::PaintReportGroupAreaItem(CDC&, const RECT&, CObject*, CObject*, LPARAM)
{
    return false;
}

COLORREF CExtPaintManager::GetReportGroupAreaLineColor(CObject*, LPARAM)
{
    return COLORREF(-1);
}

COLORREF CExtPaintManager::GetHeaderTextColor(CObject* pHelperSrc, DWORD dwFlags)
{
    if (AsReportColumn(pHelperSrc) == nullptr)
        return COLORREF(-1);
    return GetColor(HeaderTextColorIndex(dwFlags), pHelperSrc);
}

bool CExtPaintManager::GetZoomScrollBarMetrics(int*, int*, int*, int*, int*, int*, CObject*, LPARAM)
{
    return false;
}

// Reserved operations: no caller uses them.
COLORREF CExtPaintManager::GetReservedColor(CDC&, LONG, LONG, LONG, LONG, int, int, DWORD, DWORD, CObject*)
{
    return COLORREF(-1);
}

COLORREF CExtPaintManager::GetReservedColorAlt(CObject*, LPARAM)
{
    return COLORREF(-1);
}

bool CExtPaintManager::PaintReservedHook(CDC&, const RECT&, CObject*, LPARAM)
{
    return false;
}

bool CExtPaintManager::IsReservedFeatureEnabled()
{
    return false;
}

// ---- Office 2003 line (and the Studio themes) --------------------------------------------

// The report grid's 8 x 22 image stretched over the cell (its bottom four
// rows keep their height), and for a column of a grid without its header
// flags a white and a dark separator at the cell's two edges.
bool CExtPaintManagerOffice2003::PaintHeaderCellBackground(CDC& dc, const RECT& rc, CObject* pHelperSrc, DWORD)
{
    if (IsHighContrast())
        return false;
    CExtReportGridThemeServices* pGrid = ReportGridServicesOf(pHelperSrc);
    if (pGrid == nullptr)
        return false;
    const CExtBitmap& bmpHeader = pGrid->GetHeaderImage();
    if (bmpHeader.IsEmpty())
        return false;
    if (!IsGridRectVisible(dc, rc))
        return true;
    const RECT rcPadding = {0, 0, 0, 4};
    {
        GridCellClip clip(dc, rc);
        bmpHeader.DrawSkinAll(dc.GetSafeHdc(), rc, rcPadding, CExtBitmap::SKIN_STRETCH, true, false, SRCCOPY);
    }
    if (AsReportColumn(pHelperSrc) != nullptr && !HasReportHeaderFlags(pGrid))
    {
        FillGridLine(dc, rc.left, rc.top + 2, rc.left + 1, rc.bottom - 4, dc.GetNearestColor(RGB(255, 255, 255)));
        FillGridLine(dc, rc.right - 1, rc.top + 2, rc.right, rc.bottom - 4, dc.GetNearestColor(RGB(172, 168, 153)));
    }
    return true;
}

// ---- native theme ------------------------------------------------------------------------

bool CExtPaintManagerNativeXP::PaintGridSortArrow(CDC& dc, const RECT& rc, bool bTurned, bool bAscending,
                                                  const COLORREF* pColorValues, CObject* pHelperSrc, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManager::PaintGridSortArrow(dc, rc, bTurned, bAscending, pColorValues, pHelperSrc, lParam);
    PaintSolidGridGlyph(*this, dc, rc, SolidSortGlyph(bTurned, bAscending), ::GetSysColor(COLOR_BTNSHADOW));
    return true;
}

// The "HEADER" class's item-right part under the cell; a report column also
// gets its item part, hot while the flags or the grid say so.
bool CExtPaintManagerNativeXP::PaintHeaderCellBackground(CDC& dc, const RECT& rc, CObject* pHelperSrc, DWORD dwFlags)
{
    CExtUxTheme& ux = g_PaintManager.m_UxTheme;
    if (!ux.IsControlThemingActive())
        return false;
    CExtReportGridColumnThemeServices* pColumn = AsReportColumn(pHelperSrc);
    CExtReportGridThemeServices* pGrid = pColumn != nullptr ? ReportGridServicesOf(pHelperSrc) : nullptr;
    HWND hWndTheme = nullptr;
    if (pHelperSrc != nullptr && pHelperSrc->IsKindOf(RUNTIME_CLASS(CWnd)))
        hWndTheme = static_cast<CWnd*>(pHelperSrc)->GetSafeHwnd();
    if (hWndTheme == nullptr && pGrid != nullptr)
        hWndTheme = pGrid->GetReportGridHwnd();
    if (hWndTheme == nullptr)
        hWndTheme = ::GetDesktopWindow();
    if (ux.OpenThemeForWindow(hWndTheme, L"HEADER") == nullptr)
        return false;
    constexpr int kPartItem = 1, kPartItemRight = 3, kStateNormal = 1, kStateHot = 2;
    GridCellClip clip(dc, rc);
    if (ux.DrawThemeBackground(dc.GetSafeHdc(), kPartItemRight, kStateNormal, &rc, &rc) != S_OK)
        return false;
    if (pColumn != nullptr)
    {
        const bool bHot =
            (dwFlags & (0x001 | 0x200)) != 0 ||
            (pGrid != nullptr && (pGrid->GetReportGridFlags() & CExtReportGridThemeServices::FLAG_HEADER_B) != 0);
        ux.DrawThemeBackground(dc.GetSafeHdc(), kPartItem, bHot ? kStateHot : kStateNormal, &rc, &rc);
    }
    return true;
}

bool CExtPaintManagerNativeXP::PaintHeaderSortArrow(CDC& dc, const RECT& rc, bool bAscending, CObject*, LPARAM)
{
    PaintSolidGridGlyph(*this, dc, rc, bAscending ? kGridGlyphSolidUp : kGridGlyphSolidDown,
                        ::GetSysColor(COLOR_BTNSHADOW));
    return true;
}

COLORREF CExtPaintManagerNativeXP::GetHeaderTextColor(CObject* pHelperSrc, DWORD dwFlags)
{
    if (AsReportColumn(pHelperSrc) == nullptr)
        return COLORREF(-1);
    return ::GetSysColor(HeaderTextColorIndex(dwFlags));
}

// ---- Office 2007/2010 family -------------------------------------------------------------

// From the placement-0 zoom skin: the first arrow's cell (A) and the thumb's
// (B). Nothing is written unless every asked value is at least 1.
bool CExtPaintManagerOffice2007_Impl::GetZoomScrollBarMetrics(int* pnHorzBarHeight, int* pnVertBarWidth,
                                                              int* pnHorzButtonWidth, int* pnVertButtonHeight,
                                                              int* pnMinThumbWidth, int* pnMinThumbHeight,
                                                              CObject* pHelperSrc, LPARAM)
{
    if (IsHighContrast())
        return false;
    CExtScrollBarThemeServices* pBar = dynamic_cast<CExtScrollBarThemeServices*>(pHelperSrc);
    if (pBar == nullptr || !pBar->IsZoomSlider())
        return false;
    int* const arrOut[6] = {pnHorzBarHeight,    pnVertBarWidth,  pnHorzButtonWidth,
                            pnVertButtonHeight, pnMinThumbWidth, pnMinThumbHeight};
    bool bAsked = false;
    for (int* pOut : arrOut)
        bAsked = bAsked || pOut != nullptr;
    if (!bAsked)
        return false;
    const SCROLLBARSKINDATA& skin = m_arrScrollBarSkin[1];
    const CSize sizeButton =
        skin.GetPart(SCROLLBARSKINDATA::STATE_NORMAL, SCROLLBARSKINDATA::PART_ARROW_FIRST).GetSize();
    const CSize sizeThumb = skin.GetPart(SCROLLBARSKINDATA::STATE_NORMAL, SCROLLBARSKINDATA::PART_THUMB).GetSize();
    // The image dimension each value comes from; the bar's thickness adds 2.
    const int arrSource[6] = {sizeButton.cy, sizeButton.cx, sizeButton.cx, sizeButton.cy, sizeThumb.cx, sizeThumb.cy};
    for (int i = 0; i < 6; ++i)
        if (arrOut[i] != nullptr && arrSource[i] < 1)
            return false;
    for (int i = 0; i < 6; ++i)
        if (arrOut[i] != nullptr)
            *arrOut[i] = arrSource[i] + (i < 2 ? 2 : 0);
    return true;
}

bool CExtPaintManagerOffice2007_Impl::PaintGridSortArrow(CDC& dc, const RECT& rc, bool bTurned, bool bAscending,
                                                         const COLORREF* pColorValues, CObject* pHelperSrc,
                                                         LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManager::PaintGridSortArrow(dc, rc, bTurned, bAscending, pColorValues, pHelperSrc, lParam);
    PaintSolidGridGlyph(*this, dc, rc, SolidSortGlyph(bTurned, bAscending), m_arrClrHeaderGrid[4]);
    return true;
}

// An outer cell of a grid: its custom colour or the header gradient, the
// grid's fills for the cell flags, then the grid lines of its area.
bool CExtPaintManagerOffice2007_Impl::PaintGridCellBackground(CDC& dc, const RECT& rc, LONG nColNo, LONG nRowNo,
                                                              CObject* pCallerA, CObject* pCallerB, DWORD dwAreaFlags,
                                                              DWORD dwCellFlags, CObject* pGridWnd, LPARAM)
{
    if (IsHighContrast())
        return false;
    CExtGridWndThemeServices* pGrid = dynamic_cast<CExtGridWndThemeServices*>(pGridWnd);
    if (pGrid == nullptr)
        return false;
    if (rc.right <= rc.left || rc.bottom <= rc.top)
        return true;
    COLORREF clrCustom = COLORREF(-1);
    if (nColNo >= 0 && nRowNo >= 0)
        clrCustom =
            pGrid->GetCellBackgroundColor(dc, 0, 0, nColNo, nRowNo, pCallerA, pCallerB, dwAreaFlags, dwCellFlags);
    if (clrCustom != COLORREF(-1))
        dc.FillSolidRect(&rc, clrCustom);
    else
    {
        FillGradientRect(&dc, rc, m_arrClrHeaderGrid[1], m_arrClrHeaderGrid[0], true, 256);
        if ((dwCellFlags & (0x80 | 0x100)) != 0)
        {
            CRect rcFill(rc);
            if ((dwCellFlags & 0x80) != 0)
                rcFill.right -= 1;
            if ((dwCellFlags & 0x100) != 0)
                rcFill.bottom -= 1;
            if (!rcFill.IsRectEmpty())
                dc.FillSolidRect(&rcFill, pGrid->GetGridColor(COLOR_3DDKSHADOW));
        }
        else
        {
            int nBrush = 0;
            if ((dwCellFlags & (0x10 | 0x20)) != 0)
                nBrush = -3;
            else if ((dwCellFlags & (0x04 | 0x08)) != 0)
                nBrush = -2;
            else if ((dwCellFlags & (0x01 | 0x02)) != 0 && !(pCallerA != nullptr && pCallerB != nullptr))
                nBrush = -1;
            if (nBrush != 0)
            {
                const HBRUSH hBrush = pGrid->GetGridBrush(nBrush);
                if (hBrush != nullptr)
                    ::FillRect(dc.GetSafeHdc(), &rc, hBrush);
            }
        }
    }
    const COLORREF clrLine = m_arrClrHeaderGrid[2];
    if ((dwCellFlags & 0x200) != 0)
    {
        dc.Draw3dRect(&rc, clrLine, clrLine);
        return true;
    }
    const OuterLines lines = OuterCellLines(*pGrid, nColNo, nRowNo, dwAreaFlags);
    if (lines.bTop)
        FillGridLine(dc, rc.left, rc.top, rc.right, rc.top + 1, clrLine);
    if (lines.bBottom)
        FillGridLine(dc, rc.left, rc.bottom - 1, rc.right, rc.bottom, clrLine);
    if (lines.bLeft)
        FillGridLine(dc, rc.left, rc.top, rc.left + 1, rc.bottom, clrLine);
    if (lines.bRight)
        FillGridLine(dc, rc.right - 1, rc.top, rc.right, rc.bottom, clrLine);
    if (lines.bSeparator)
        FillGridLine(dc, rc.right - 1, rc.top + 3, rc.right, rc.bottom - 3, m_arrClrHeaderGrid[3]);
    return true;
}

// The header gradient inside the cell's one-pixel edge; a report column's
// separator (unless the grid drops the last one's) and frame (with the
// grid's header flags); a report grid itself only the frame.
bool CExtPaintManagerOffice2007_Impl::PaintHeaderCellBackground(CDC& dc, const RECT& rc, CObject* pHelperSrc, DWORD)
{
    if (IsHighContrast())
        return false;
    CRect rcInner(rc);
    rcInner.DeflateRect(1, 1);
    if (!rcInner.IsRectEmpty())
        FillGradientRect(&dc, rcInner, m_arrClrHeaderGrid[6], m_arrClrHeaderGrid[5], true, 256);
    CExtReportGridThemeServices* pGrid = ReportGridServicesOf(pHelperSrc);
    if (AsReportColumn(pHelperSrc) != nullptr)
    {
        const bool bDropLast =
            pGrid != nullptr &&
            (pGrid->GetReportGridStyle() & CExtReportGridThemeServices::STYLE_NO_LAST_SEPARATOR) != 0 &&
            IsLastTopHeaderCell(pHelperSrc, ReportGridOf(pHelperSrc));
        if (!bDropLast)
            FillGridLine(dc, rc.right - 1, rc.top + 3, rc.right, rc.bottom - 3, m_arrClrHeaderGrid[8]);
    }
    if (pGrid != nullptr && HasReportHeaderFlags(pGrid) && rc.right > rc.left && rc.bottom > rc.top)
        dc.Draw3dRect(&rc, m_arrClrHeaderGrid[7], m_arrClrHeaderGrid[7]);
    return true;
}

bool CExtPaintManagerOffice2007_Impl::PaintHeaderSortArrow(CDC& dc, const RECT& rc, bool bAscending, CObject*, LPARAM)
{
    if (IsHighContrast())
        return false;
    PaintSolidGridGlyph(*this, dc, rc, bAscending ? kGridGlyphSolidUp : kGridGlyphSolidDown, m_arrClrHeaderGrid[9]);
    return true;
}

// The empty group-by area: its fill and the prompt 5 pixels in.
bool CExtPaintManagerOffice2007_Impl::PaintHeaderAreaBackground(CDC& dc, const RECT& rc, LPCTSTR lpszPrompt, CObject*,
                                                                LPARAM)
{
    if (IsHighContrast())
        return false;
    if (!IsGridRectVisible(dc, rc))
        return true;
    dc.FillSolidRect(&rc, m_arrClrHeaderGrid[11]);
    if (lpszPrompt == nullptr || lpszPrompt[0] == '\0')
        return true;
    CRect rcText(rc);
    rcText.left += 5;
    rcText.top += 5;
    rcText.bottom -= 5;
    if (rcText.IsRectEmpty())
        return true;
    GridCellClip clip(dc, rc);
    const HDC hDC = dc.GetSafeHdc();
    const COLORREF clrOld = ::SetTextColor(hDC, m_arrClrHeaderGrid[12]);
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    ExtDrawText(hDC, lpszPrompt, static_cast<int>(std::strlen(lpszPrompt)), &rcText, DT_SINGLELINE | DT_NOCLIP);
    ::SetBkMode(hDC, nOldMode);
    ::SetTextColor(hDC, clrOld);
    return true;
}

COLORREF CExtPaintManagerOffice2007_Impl::GetHeaderTextColor(CObject* pHelperSrc, DWORD dwFlags)
{
    if (IsHighContrast())
        return CExtPaintManager::GetHeaderTextColor(pHelperSrc, dwFlags);
    if (AsReportColumn(pHelperSrc) == nullptr)
        return COLORREF(-1);
    return (dwFlags & 0x80) != 0 ? GetColor(COLOR_HIGHLIGHTTEXT, pHelperSrc) : m_arrClrHeaderGrid[10];
}
