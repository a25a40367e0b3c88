/*
 * Implements a grid cell that paints a progress bar, with optional text, from a position within a
 * range. The range, position, colours and flags are plain fields that the setters, Assign and
 * Serialize fill, and painting and sorting derive everything from them on demand. PaintText turns
 * the fill fraction into a bar rectangle, tries the visual style first, falls back to a plain bar,
 * and lays the text over the result. The themed chunk helper relies on the theme its caller has
 * already opened, so it must run before that theme is closed. The fraction used for painting and
 * sorting is floating point, while the displayed percent is computed separately in integers.
 */
#include "toolkit/grid/cells/grid_cell_progress.h"

#include "toolkit/grid/cells/grid_cell_grid.h"
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/ux_theme.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

// Supplies the runtime class that the DYNAMIC_DOWNCAST checks in Assign and CompareEx depend on,
// as well as archive support.
IMPLEMENT_SERIAL(CExtGridCellProgress, CExtGridCellString, VERSIONABLE_SCHEMA | 1)

namespace {

// The visual style's progress parts and the chunk metrics.
constexpr int kProgressPartBar = 1;
constexpr int kProgressPartBarVert = 2;
constexpr int kProgressPartChunk = 3;
constexpr int kProgressPartChunkVert = 4;
constexpr int kProgressChunkSize = 2411;
constexpr int kProgressSpaceSize = 2412;

// Draws the bar in visual-style chunks; true when the chunks took the
// place of the plain bar.
bool PaintThemedChunks(CDC& dc, const CRect& rcBar, const CRect& rcCell, bool bVertical, bool bReversed)
{
    // Both metrics are read before anything is drawn, so a failure here returns false with no
    // chunk painted and the caller can still draw the plain bar.
    CExtUxTheme& ux = g_PaintManager.m_UxTheme;
    const int nChunkPart = bVertical ? kProgressPartChunkVert : kProgressPartChunk;
    int nChunk = 0, nSpace = 0;
    if (ux.GetThemeMetric(dc.GetSafeHdc(), nChunkPart, 0, kProgressChunkSize, &nChunk) != S_OK ||
        ux.GetThemeMetric(dc.GetSafeHdc(), nChunkPart, 0, kProgressSpaceSize, &nSpace) != S_OK)
        return false;
    CRect rcChunks(rcBar);
    rcChunks.DeflateRect(3, 3);
    // The clip comes from the cell, not from the bar, so the last chunk may run past the bar's end
    // but never over the 3-pixel margin of the cell.
    CRect rcClip(rcCell);
    rcClip.DeflateRect(3, 3);
    // A step of zero would leave the offset unchanged and the loop below would never end, hence
    // the check that follows.
    const int nStep = nChunk + nSpace;
    if (nChunk <= 0 || nStep <= 0)
        return true;
    // The end test is made after drawing, so the chunk that crosses the bar's end is still painted
    // and even a very short bar shows one chunk. With a bar from 0 to 50, chunks of 6 and spaces
    // of 2, the chunks start at 3, 11, 19, 27, 35 and 43; the last ends at 49, past the inner edge
    // at 47, and stops the loop.
    for (int nOffset = 0;; nOffset += nStep)
    {
        CRect rcChunk(rcChunks);
        bool bPastEnd = false;
        if (!bVertical)
        {
            if (bReversed)
            {
                rcChunk.right = rcChunks.right - nOffset;
                rcChunk.left = rcChunk.right - nChunk;
                bPastEnd = rcChunk.left < rcChunks.left;
            }
            else
            {
                rcChunk.left = rcChunks.left + nOffset;
                rcChunk.right = rcChunk.left + nChunk;
                bPastEnd = rcChunk.right > rcChunks.right;
            }
        }
        else if (bReversed)
        {
            rcChunk.top = rcChunks.top + nOffset;
            rcChunk.bottom = rcChunk.top + nChunk;
            bPastEnd = rcChunk.bottom > rcChunks.bottom;
        }
        else
        {
            // An unreversed vertical bar grows upwards from the bottom, the same origin that
            // PaintText uses when it cuts the bar rectangle.
            rcChunk.bottom = rcChunks.bottom - nOffset;
            rcChunk.top = rcChunk.bottom - nChunk;
            bPastEnd = rcChunk.top < rcChunks.top;
        }
        if (ux.DrawThemeBackground(dc.GetSafeHdc(), nChunkPart, 1, &rcChunk, &rcClip) != S_OK || bPastEnd)
            break;
    }
    return true;
}

// The plain bar: a 3D edge when longer than 2 pixels, then a fill or a
// gradient of 256 steps.
void PaintPlainBar(CDC& dc, CExtPaintManager& pm, CRect rcBar, bool bVertical, bool bReversed, bool bGradientFlag,
                   COLORREF clrBar, COLORREF clrBarEnd)
{
    const int nLength = bVertical ? rcBar.Height() : rcBar.Width();
    if (nLength > 2)
    {
        dc.Draw3dRect(&rcBar, pm.GetColor(COLOR_3DHIGHLIGHT), pm.GetColor(COLOR_3DSHADOW));
        // rcBar is passed by value, so shrinking it to keep the fill inside the edge does not
        // affect the caller's rectangle.
        rcBar.DeflateRect(1, 1);
    }
    if (rcBar.IsRectEmpty())
        return;
    if (clrBar == clrBarEnd)
    {
        dc.FillSolidRect(&rcBar, clrBar);
        return;
    }
    if (bReversed || bGradientFlag)
        std::swap(clrBar, clrBarEnd);
    // The flag turns the gradient to run across the bar instead of along it, so the direction is
    // vertical when exactly one of the two is set.
    const bool bGradientVertical = bVertical != bGradientFlag;
    FillGradientRect(&dc, rcBar, clrBar, clrBarEnd, bGradientVertical, 256);
}

} // namespace

CExtGridCellProgress::CExtGridCellProgress(CExtGridDataProvider* pDataProvider) : CExtGridCellString(pDataProvider)
{
    SetDefaults();
    ModifyStyle(EGCS_NO_INPLACE_CONTROL);
}

// Shared by the constructor and by Assign when the source is another kind of cell. COLORREF(-1)
// means "not set" in all four colours, and PaintText picks its fallback by that value. A new field
// needs a line here as well as in Assign and Serialize.
void CExtGridCellProgress::SetDefaults()
{
    m_nFlags = 0;
    m_nLower = 0;
    m_nUpper = 100;
    m_nPos = 0;
    m_nStep = 10;
    m_clrBar = COLORREF(-1);
    m_clrBarEnd = COLORREF(-1);
    m_clrText = COLORREF(-1);
    m_clrTextOnBar = COLORREF(-1);
    m_bGradientFlag = false;
    m_nTextFlags = 0;
    m_nTextMode = kTextNone;
}

CExtGridCell* CExtGridCellProgress::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

// The base class part comes first, then this cell's fields in one fixed order; the storing and
// loading branches must match in both order and width.
void CExtGridCellProgress::Serialize(CArchive& ar)
{
    CExtGridCellString::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << DWORD(m_nTextMode);
        // The direction flags are written as separate 0 or 1 bytes, so the stored form does not
        // depend on the bit values of kVertical and kReversed.
        ar << BYTE((m_nFlags & kVertical) != 0 ? 1 : 0);
        ar << BYTE((m_nFlags & kReversed) != 0 ? 1 : 0);
        // Signed values travel as DWORD and keep their bits: a position of -5 is stored as
        // 0xFFFFFFFB and the LONG cast on loading gives -5 again.
        for (DWORD dw : {DWORD(m_nLower), DWORD(m_nUpper), DWORD(m_nPos), DWORD(m_nStep), DWORD(m_clrBar),
                         DWORD(m_clrBarEnd), DWORD(m_clrText), DWORD(m_clrTextOnBar)})
            ar << dw;
        ar << BYTE(m_bGradientFlag ? 1 : 0);
        ar << BYTE(m_nTextFlags & 1);
        return;
    }
    // Everything is read into locals before a field is assigned, so an archive exception on a
    // short read leaves this class's own fields as they were.
    DWORD dwMode = 0;
    ar >> dwMode;
    BYTE nVertical = 0, nReversed = 0;
    ar >> nVertical >> nReversed;
    DWORD dw[8];
    for (DWORD& d : dw)
        ar >> d;
    BYTE nGradient = 0, nTextInBar = 0;
    ar >> nGradient >> nTextInBar;
    // The mode is taken without a range check; a value that GetProgressText does not know reaches
    // its default case and gives empty text.
    m_nTextMode = INT(dwMode);
    m_nFlags = BYTE((nVertical != 0 ? kVertical : 0) | (nReversed != 0 ? kReversed : 0));
    m_nLower = LONG(dw[0]);
    m_nUpper = LONG(dw[1]);
    m_nPos = LONG(dw[2]);
    m_nStep = LONG(dw[3]);
    m_clrBar = dw[4];
    m_clrBarEnd = dw[5];
    m_clrText = dw[6];
    m_clrTextOnBar = dw[7];
    m_bGradientFlag = nGradient != 0;
    m_nTextFlags = BYTE(nTextInBar & 1);
}

void CExtGridCellProgress::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    CExtGridCellString::Assign(other);
    // The const_cast only satisfies the macro, which takes a non-const pointer; the source is not
    // modified.
    const CExtGridCellProgress* pOther = DYNAMIC_DOWNCAST(CExtGridCellProgress, const_cast<CExtGridCell*>(&other));
    if (pOther == nullptr)
    {
        SetDefaults();
        return;
    }
    m_nFlags = pOther->m_nFlags;
    m_nLower = pOther->m_nLower;
    m_nUpper = pOther->m_nUpper;
    m_nPos = pOther->m_nPos;
    m_nStep = pOther->m_nStep;
    m_clrBar = pOther->m_clrBar;
    m_clrBarEnd = pOther->m_clrBarEnd;
    m_clrText = pOther->m_clrText;
    m_clrTextOnBar = pOther->m_clrTextOnBar;
    m_bGradientFlag = pOther->m_bGradientFlag;
    m_nTextFlags = pOther->m_nTextFlags;
    m_nTextMode = pOther->m_nTextMode;
}

// Orders progress cells by how full they are, not by raw position: 5 in 0..10 ties with 50 in
// 0..100. Ties, and cells of other types, are decided by the base class comparison. The fraction
// is not capped here, so positions above the range still sort among themselves.
int CExtGridCellProgress::CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const
{
    const CExtGridCellProgress* pOther = DYNAMIC_DOWNCAST(CExtGridCellProgress, const_cast<CExtGridCell*>(&other));
    if (pOther != nullptr)
    {
        const double dThis = GetFillFraction(), dOther = pOther->GetFillFraction();
        if (dThis < dOther)
            return -1;
        if (dOther < dThis)
            return 1;
    }
    return CExtGridCellString::CompareEx(other, dwStyleMask, dwStyleExMask);
}

void CExtGridCellProgress::SetText(LPCTSTR pszText, bool /*bAllowChangeDataType*/)
{
    m_strText = pszText != nullptr ? pszText : "";
}

// The bounds are neither sorted nor checked against the position, so a descending range is kept as
// given. Clearing the undefined mark matters because PaintText draws nothing for an undefined
// cell.
void CExtGridCellProgress::SetRange(LONG nLower, LONG nUpper)
{
    m_nLower = nLower;
    m_nUpper = nUpper;
    ModifyStyleEx(0, EGCSEX_UNDEFINED);
}

void CExtGridCellProgress::SetPos(LONG nPos)
{
    m_nPos = nPos;
    ModifyStyleEx(0, EGCSEX_UNDEFINED);
}

// Passing COLORREF(-1) for both keeps the themed bar available. Setting just one selects the plain
// bar, with the system highlight colour standing in for the other end.
void CExtGridCellProgress::SetBarColors(COLORREF clrBar, COLORREF clrBarEnd)
{
    m_clrBar = clrBar;
    m_clrBarEnd = clrBarEnd;
}

// An unset clrText falls back to GetTextColor, while an unset clrTextOnBar turns off the second
// drawing pass over the bar.
void CExtGridCellProgress::SetTextColors(COLORREF clrText, COLORREF clrTextOnBar)
{
    m_clrText = clrText;
    m_clrTextOnBar = clrTextOnBar;
}

double CExtGridCellProgress::GetFillFraction() const
{
    // An empty range counts as no progress, which also avoids a division by zero.
    if (m_nUpper == m_nLower)
        return 0.0;
    // The operands become doubles before subtracting, since the difference of two extreme LONG
    // values would overflow. A descending range works too: 25 in 100..0 is -75 / -100, or 0.75.
    return std::fabs((double(m_nPos) - double(m_nLower)) / (double(m_nUpper) - double(m_nLower)));
}

// Text stored by SetText has priority, and GetText is asked only when that is empty. The mode then
// decides how it is combined with the percent or the position.
void CExtGridCellProgress::GetProgressText(CString& strText) const
{
    CString strBase;
    if (!m_strText.IsEmpty())
        strBase = m_strText;
    else
        GetText(strBase);
    // In whole numbers: the fraction times 100 in floating point truncates
    // 0.29 * 100 to 28.999... and shows "28%".
    const long long nSpan = std::llabs(static_cast<long long>(m_nUpper) - m_nLower);
    // The cast widens the whole subtraction to 64 bits. The division below truncates, so 2 in 0..3
    // gives 200 / 3 and shows 66.
    const long long nDone = std::llabs(static_cast<long long>(m_nPos) - m_nLower);
    // A position far outside a narrow range (LONG_MAX of 0..1) gives a
    // percent past what an int holds: it stays 64-bit, never wraps to a
    // negative one.
    const long long nPercent = nSpan == 0 ? 0 : nDone * 100 / nSpan;
    // szPercent points into this string, which therefore has to stay alive until the last Format
    // call.
    const std::string sPercent = std::to_string(nPercent);
    const char* szPercent = sPercent.c_str();
    switch (m_nTextMode)
    {
    case kTextCell:
        strText = strBase;
        break;
    case kTextPercent:
        strText.Format("%s%%", szPercent);
        break;
    case kTextPosition:
        strText.Format("%d", int(m_nPos));
        break;
    case kTextCellAndPercent:
        strText.Format("%s %s%%", strBase.GetString(), szPercent);
        break;
    case kTextCellAndPosition:
        strText.Format("%s %d", strBase.GetString(), int(m_nPos));
        break;
    default:
        strText.Empty();
        break;
    }
    // With an empty cell text the combined modes begin with the separating space, as in " 50%",
    // and this removes it.
    strText.TrimLeft();
}

void CExtGridCellProgress::PaintText(const RECT& /*rcCellText*/, CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo,
                                     LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                     const RECT& /*rcCellExtra*/, const RECT& rcCell, const RECT& /*rcVisibleRange*/,
                                     DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const
{
    if (!dc.RectVisible(&rcCell) || IsInvisible() || IsEmpty() || IsUndefined())
        return;
    const CRect rcWhole(rcCell);
    const bool bVertical = (m_nFlags & kVertical) != 0;
    const bool bReversed = (m_nFlags & kReversed) != 0;
    // The bar stays inside the cell: a position past the range fills it
    // whole (the text still tells the real fraction).
    double dFraction = GetFillFraction();
    if (dFraction > 1.0)
        dFraction = 1.0;
    CRect rcBar(rcWhole);
    if (!bVertical)
    {
        // The length is cut to whole pixels: a width of 150 at one third full or just under gives
        // 49 or 50, and a tiny fraction can give 0, which bBarPresent catches.
        const int nLength = int(double(rcWhole.Width()) * dFraction);
        if (bReversed)
            rcBar.left = rcBar.right - nLength;
        else
            rcBar.right = rcBar.left + nLength;
    }
    else
    {
        const int nLength = int(double(rcWhole.Height()) * dFraction);
        if (bReversed)
            rcBar.bottom = rcBar.top + nLength;
        else
            rcBar.top = rcBar.bottom - nLength;
    }
    const bool bBarPresent = bVertical ? rcBar.Height() > 0 : rcBar.Width() > 0;

    CExtPaintManager& pm = *CellGridPaintManager(pGrid);
    bool bPlainBar = true;
    // The theme has fixed colours of its own, so it is used only when neither bar colour is set.
    if (m_clrBar == COLORREF(-1) && m_clrBarEnd == COLORREF(-1))
    {
        CExtUxTheme& ux = g_PaintManager.m_UxTheme;
        HWND hWndGrid = pGrid != nullptr ? CellGridBase(pGrid)->GetSafeHwnd() : nullptr;
        if (ux.IsControlThemingActive() && ux.OpenThemeForWindow(hWndGrid, L"PROGRESS") != nullptr)
        {
            // The background part covers the whole cell even when the bar is empty, so a cell at
            // zero still shows its frame. If it or the chunk metrics fail, bPlainBar stays true
            // and the plain bar is painted instead.
            if (ux.DrawThemeBackground(dc.GetSafeHdc(), bVertical ? kProgressPartBarVert : kProgressPartBar, 1,
                                       &rcWhole, &rcWhole) == S_OK &&
                bBarPresent && PaintThemedChunks(dc, rcBar, rcWhole, bVertical, bReversed))
                bPlainBar = false;
            ux.CloseCachedTheme();
        }
    }
    if (bPlainBar && bBarPresent)
    {
        const COLORREF clrHighlight = pm.GetColor(COLOR_HIGHLIGHT);
        PaintPlainBar(dc, pm, rcBar, bVertical, bReversed, m_bGradientFlag,
                      m_clrBar != COLORREF(-1) ? m_clrBar : clrHighlight,
                      m_clrBarEnd != COLORREF(-1) ? m_clrBarEnd : clrHighlight);
    }

    if (m_nTextMode == kTextNone)
        return;
    CString strText;
    GetProgressText(strText);
    if (strText.IsEmpty())
        return;
    bool bDeleteFont = false;
    // OnQueryFont reports through bDeleteFont whether this method must delete the font it returns.
    // No return statement follows this call, so the cleanup at the end is always reached.
    HFONT hFont = OnQueryFont(pGrid, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, dwAreaFlags,
                              bDeleteFont, dwHelperPaintFlags);
    const bool bOwnFont = hFont != nullptr;
    if (hFont == nullptr)
    {
        // The grid's font is shared, so the flag is cleared to keep the cleanup from deleting it.
        bDeleteFont = false;
        hFont = CellGridFont(pGrid);
    }
    HGDIOBJ hOldFont = SelectCellFont(dc, hFont);
    // DT_CALCRECT only measures, and DT_NOPREFIX makes an ampersand count as an ordinary
    // character.
    UINT nMeasure = DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX;
    if (strText.Find('\t') >= 0)
        nMeasure |= DT_EXPANDTABS;
    CRect rcMeasured(0, 0, 0, 0);
    ExtDrawText(dc.GetSafeHdc(), strText, -1, &rcMeasured, nMeasure);
    const bool bTextInBar = GetTextInBar();
    CRect rcText(bTextInBar ? rcBar : rcWhole);
    if (bVertical)
        rcText.DeflateRect(0, 2);
    else
        rcText.DeflateRect(2, 0);
    // Text that does not fit whole is left out rather than cut. For text in the bar the limit is
    // the bar itself: a cell 100 wide at 30% leaves 30 - 4 = 26 pixels.
    if (rcMeasured.Width() <= rcText.Width() && rcMeasured.Height() <= rcText.Height())
    {
        const UINT nFormat = QueryDrawTextFlags(nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                                dwAreaFlags, dwHelperPaintFlags, true, true, true);
        const int nOldMode = dc.SetBkMode(TRANSPARENT);
        if (!bTextInBar)
        {
            COLORREF clrText = m_clrText;
            if (clrText == COLORREF(-1))
                clrText = GetTextColor(pGrid, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                       dwAreaFlags, dwHelperPaintFlags);
            const COLORREF clrOld = clrText != COLORREF(-1) ? dc.SetTextColor(clrText) : COLORREF(-1);
            CRect rcDraw(rcText);
            ExtDrawText(dc.GetSafeHdc(), strText, -1, &rcDraw, nFormat);
            if (clrText != COLORREF(-1))
                dc.SetTextColor(clrOld);
        }
        CRect rcOnBar;
        // The second pass recolours just the part of the text that lies over the bar, so the text
        // changes colour exactly at the bar's edge.
        if (m_clrTextOnBar != COLORREF(-1) && bBarPresent && rcOnBar.IntersectRect(&rcText, &rcBar))
        {
            // Drawn off screen over a copy of what is under the text
            // rectangle, clipped to the bar, and copied back.
            BITMAPINFO bmi = {};
            bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
            bmi.bmiHeader.biWidth = rcText.Width();
            bmi.bmiHeader.biHeight = rcText.Height();
            bmi.bmiHeader.biPlanes = 1;
            bmi.bmiHeader.biBitCount = 32;
            bmi.bmiHeader.biCompression = BI_RGB;
            void* pBits = nullptr;
            HBITMAP hBitmap = ::CreateDIBSection(dc.GetSafeHdc(), &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
            // A failed bitmap or memory DC skips this pass without an error, and whatever was
            // drawn before stays on screen.
            HDC hMemDC = hBitmap != nullptr ? ::CreateCompatibleDC(dc.GetSafeHdc()) : nullptr;
            if (hMemDC != nullptr)
            {
                HGDIOBJ hOldBitmap = ::SelectObject(hMemDC, hBitmap);
                ::BitBlt(hMemDC, 0, 0, rcText.Width(), rcText.Height(), dc.GetSafeHdc(), rcText.left, rcText.top,
                         SRCCOPY);
                // A new memory DC starts with a default font, so the cell's font has to be
                // selected here as well or the glyphs would not match the first pass.
                HGDIOBJ hOldMemFont = ::SelectObject(hMemDC, bOwnFont ? hFont : CellGridFont(pGrid));
                ::SetBkMode(hMemDC, TRANSPARENT);
                ::SetTextColor(hMemDC, m_clrTextOnBar);
                CRect rcClip(rcOnBar);
                // Moves the clip from grid coordinates to bitmap coordinates. With a cell from 0
                // to 100 at 40%, the text rectangle is 2..98 and the overlap 2..40, which becomes
                // 0..38 in the bitmap.
                rcClip.OffsetRect(-rcText.left, -rcText.top);
                ::IntersectClipRect(hMemDC, rcClip.left, rcClip.top, rcClip.right, rcClip.bottom);
                // Same size and same format flags as the direct drawing, so both passes place the
                // characters at the same spots.
                CRect rcDraw(0, 0, rcText.Width(), rcText.Height());
                ExtDrawText(hMemDC, strText, -1, &rcDraw, nFormat);
                ::SelectClipRgn(hMemDC, nullptr);
                ::BitBlt(dc.GetSafeHdc(), rcText.left, rcText.top, rcText.Width(), rcText.Height(), hMemDC, 0, 0,
                         SRCCOPY);
                ::SelectObject(hMemDC, hOldMemFont);
                ::SelectObject(hMemDC, hOldBitmap);
                ::DeleteDC(hMemDC);
            }
            // Kept outside the DC block so that the bitmap is also released when creating the
            // memory DC failed.
            if (hBitmap != nullptr)
                ::DeleteObject(hBitmap);
        }
        dc.SetBkMode(nOldMode);
    }
    // The old font goes back first, because a font must not be deleted while it is still selected
    // into a DC.
    if (hOldFont != nullptr)
        ::SelectObject(dc.GetSafeHdc(), hOldFont);
    if (bDeleteFont && hFont != nullptr)
        ::DeleteObject(hFont);
}
