/*
 * Keeps the images, margins and colours of a scroll-bar skin and works out where the parts of a
 * bar lie for one paint. The skin loaders cut resource images into cells and file them by state
 * and part, and GetPart later fills gaps from lower states. The paint record reads the window's
 * scroll information, moves it to start at 0 and derives the arrow, thumb, page and track
 * rectangles from it. The two meet for zoom sliders, whose arrow and thumb lengths come from the
 * skin's images.
 */
#include "toolkit/theme/core/scroll_bar_skin.h"

#include "toolkit/theme/core/theme_services.h"

#include <algorithm>

namespace {

const RECT kNoMargins = {0, 0, 0, 0};

// A skin image from the program's resources, 32 bits per pixel; empty when
// the resource is missing or unreadable.
void LoadSkinImage(CExtBitmap& bmp, UINT nResourceId)
{
    // Emptied before loading as well, because callers reuse one bitmap for several resources and
    // an id of 0 must not leave the previous image in it.
    bmp.Empty();
    if (nResourceId == 0 || !bmp.LoadBitmapResource(MAKEINTRESOURCE(nResourceId), RT_BITMAP, nullptr, true, false))
        bmp.Empty();
}

// Cell nCell of the cells of that height stacked in the source; empty when
// the source is empty or has no such cell.
void CopyCell(CExtBitmap& bmpTarget, const CExtBitmap& bmpSource, int nCell, int nCellHeight)
{
    // The target is cleared before the source is read, so the two must not be the same bitmap.
    bmpTarget.Empty();
    if (bmpSource.IsEmpty() || nCell < 0 || nCellHeight <= 0)
        return;
    const CSize size = bmpSource.GetSize();
    // Cell 2 of height 17 covers rows 34 up to 51. In a source 50 rows high it would reach past
    // the end, and the target stays empty instead of getting a partial cell.
    const RECT rc = {0, nCell * nCellHeight, size.cx, (nCell + 1) * nCellHeight};
    if (rc.bottom > size.cy || !bmpTarget.FromBitmapPart(bmpSource, &rc))
        bmpTarget.Empty();
}

// The image turned clockwise by the angle (0: a copy), one frame.
void AssignTurned(CExtBitmap& bmpTarget, const CExtBitmap& bmpSource, int nAngle)
{
    // Clears the target first, so a bitmap cannot be turned in place; the caller has to pass a
    // separate copy as the source.
    bmpTarget.Empty();
    if (bmpSource.IsEmpty())
        return;
    const CSize size = bmpSource.GetSize();
    const bool bDone = nAngle == 0 ? bmpTarget.AssignFrom(bmpSource)
                                   : bmpTarget.AssignRotated(bmpSource, nAngle, 1, size.cx, size.cy, false, false);
    if (!bDone)
        bmpTarget.Empty();
}

// Gives the clockwise turn that fits the thumb image to where the slider is placed. Codes other
// than the three listed leave the image as it was loaded.
int ZoomThumbAngle(int nPlacementCode)
{
    switch (nPlacementCode)
    {
    case CExtPaintManager::SCROLLBARSKINDATA::ZOOM_PLACEMENT_1:
        return 180;
    case CExtPaintManager::SCROLLBARSKINDATA::ZOOM_PLACEMENT_2:
        return 270;
    case CExtPaintManager::SCROLLBARSKINDATA::ZOOM_PLACEMENT_3:
        return 90;
    default:
        return 0;
    }
}

} // namespace

// ---------------------------------------------------------------------------

CExtPaintManager::SCROLLBARSKINDATA::SCROLLBARSKINDATA()
{
    Empty();
}

CExtPaintManager::SCROLLBARSKINDATA::~SCROLLBARSKINDATA()
{
    Empty();
}

// Brings the skin back to "nothing set", with -1 standing for no colour. The loaders call it
// first, so values from an earlier skin cannot show through where the new one has no image.
void CExtPaintManager::SCROLLBARSKINDATA::Empty()
{
    for (int nState = 0; nState < STATE_COUNT; ++nState)
    {
        for (int nPart = 0; nPart < PART_COUNT; ++nPart)
        {
            m_arrBmpParts[nState][nPart].Empty();
            m_arrRcPartPadding[nState][nPart] = kNoMargins;
            m_arrClrPartBkgnd[nState][nPart] = COLORREF(-1);
        }
    }
    std::fill(std::begin(m_arrClrTrack), std::end(m_arrClrTrack), COLORREF(-1));
    m_bmpTrack.Empty();
    m_rcTrackPadding = kNoMargins;
    m_rcPartInset = kNoMargins;
}

// Looks from the wanted state down to state 0 and returns the first image found, so a skin need
// not fill every state. The margins come from the state that supplied the image, the colour from
// the highest state that has one. If state 2 has just a colour and state 0 the image, the colour
// is from 2 and the margins from 0. The reference points into the skin and follows later changes
// to it.
const CExtBitmapCache& CExtPaintManager::SCROLLBARSKINDATA::GetPart(int nState, int nPart, RECT* pMargins,
                                                                    COLORREF* pclrBkgnd) const
{
    // Static, because a reference to it is returned for a state or part out of range and has to
    // outlive the call.
    static const CExtBitmapCache s_bmpNone;
    if (nState < 0 || nState >= STATE_COUNT || nPart < 0 || nPart >= PART_COUNT)
    {
        if (pMargins != nullptr)
            *pMargins = kNoMargins;
        if (pclrBkgnd != nullptr)
            *pclrBkgnd = COLORREF(-1);
        return s_bmpNone;
    }
    bool bColorFound = false;
    for (int nTry = nState; nTry >= 0; --nTry)
    {
        if (pclrBkgnd != nullptr && !bColorFound)
        {
            *pclrBkgnd = m_arrClrPartBkgnd[nTry][nPart];
            // Once set, the colour is kept while the search goes on for an image. The search ends
            // at the image, so a colour stored in a state below it is not used.
            bColorFound = *pclrBkgnd != COLORREF(-1);
        }
        if (pMargins != nullptr)
            *pMargins = m_arrRcPartPadding[nTry][nPart];
        if (!m_arrBmpParts[nTry][nPart].IsEmpty())
            return m_arrBmpParts[nTry][nPart];
    }
    // Reached when no state from the wanted one down has an image, so this one is empty too.
    // Callers have to expect an empty result.
    return m_arrBmpParts[0][nPart];
}

// Colours and margins do not count: a skin that was given colours alone still answers true.
bool CExtPaintManager::SCROLLBARSKINDATA::HasNoImage() const
{
    if (!m_bmpTrack.IsEmpty())
        return false;
    for (const auto& arrState : m_arrBmpParts)
        for (const CExtBitmapCache& bmp : arrState)
            if (!bmp.IsEmpty())
                return false;
    return true;
}

void CExtPaintManager::SCROLLBARSKINDATA::LoadZoomSkin(UINT nIdArrowSecond, UINT nIdArrowFirst, UINT nIdThumb,
                                                       COLORREF clrTrackLightEnabled, COLORREF clrTrackDarkEnabled,
                                                       COLORREF clrTrackLightDisabled, COLORREF clrTrackDarkDisabled,
                                                       int nPlacementCode, bool bPremultiplied)
{
    // Has to come before the track colours are stored, since Empty sets them back to -1.
    Empty();
    m_arrClrTrack[0] = clrTrackLightEnabled;
    m_arrClrTrack[1] = clrTrackDarkEnabled;
    m_arrClrTrack[2] = clrTrackLightDisabled;
    m_arrClrTrack[3] = clrTrackDarkDisabled;
    // Three cells in each image, in the order base, hot, pressed; the look while the bar is hot
    // keeps its colours.
    LoadZoomCells(nIdArrowSecond, nIdArrowFirst, nIdThumb, 3, 3, 0, 1, 2, false, nPlacementCode, bPremultiplied);
}

void CExtPaintManager::SCROLLBARSKINDATA::LoadZoomSkin2010(UINT nIdArrowSecond, UINT nIdArrowFirst, UINT nIdThumb,
                                                           COLORREF clrTrackLightEnabled, COLORREF clrTrackDarkEnabled,
                                                           COLORREF clrTrackLightDisabled,
                                                           COLORREF clrTrackDarkDisabled, int nPlacementCode,
                                                           bool bPremultiplied)
{
    Empty();
    m_arrClrTrack[0] = clrTrackLightEnabled;
    m_arrClrTrack[1] = clrTrackDarkEnabled;
    m_arrClrTrack[2] = clrTrackLightDisabled;
    m_arrClrTrack[3] = clrTrackDarkDisabled;
    // The thumb image has two cells here and the arrow images three. Base and hot share cell 0, so
    // they would look alike without the grey copy that the true argument asks for while the bar is
    // hot.
    LoadZoomCells(nIdArrowSecond, nIdArrowFirst, nIdThumb, 3, 2, 0, 0, 1, true, nPlacementCode, bPremultiplied);
}

void CExtPaintManager::SCROLLBARSKINDATA::LoadZoomSkin2010Dark(
    UINT nIdArrowSecond, UINT nIdArrowFirst, UINT nIdThumb, COLORREF clrTrackLightEnabled, COLORREF clrTrackDarkEnabled,
    COLORREF clrTrackLightDisabled, COLORREF clrTrackDarkDisabled, int nPlacementCode, bool bPremultiplied)
{
    Empty();
    m_arrClrTrack[0] = clrTrackLightEnabled;
    m_arrClrTrack[1] = clrTrackDarkEnabled;
    m_arrClrTrack[2] = clrTrackLightDisabled;
    m_arrClrTrack[3] = clrTrackDarkDisabled;
    // Each image has three cells and the base look is the last one: cell 2 is base, cell 0 hot and
    // cell 1 pressed.
    LoadZoomCells(nIdArrowSecond, nIdArrowFirst, nIdThumb, 3, 3, 2, 0, 1, true, nPlacementCode, bPremultiplied);
}

// Cuts each image into cells of equal height and files them under the states. The base cell serves
// the normal, disabled and bar-hot states, the last two with changes. An image that fails to load
// leaves its part empty and does not stop the others.
void CExtPaintManager::SCROLLBARSKINDATA::LoadZoomCells(UINT nIdArrowSecond, UINT nIdArrowFirst, UINT nIdThumb,
                                                        int nCells, int nThumbCells, int nBaseCell, int nHotCell,
                                                        int nPressedCell, bool bGreyBarHot, int nPlacementCode,
                                                        bool bPremultiplied)
{
    struct Source
    {
        UINT nId;
        int nPart;
        int nCells;
    };
    const Source arrSources[] = {{nIdArrowSecond, PART_ARROW_SECOND, nCells},
                                 {nIdArrowFirst, PART_ARROW_FIRST, nCells},
                                 {nIdThumb, PART_THUMB, nThumbCells}};
    for (const Source& source : arrSources)
    {
        CExtBitmap bmpWhole;
        LoadSkinImage(bmpWhole, source.nId);
        if (bmpWhole.IsEmpty())
            continue;
        if (bPremultiplied)
            bmpWhole.SetPremultipliedFlag(true);
        // The division drops a remainder: 51 rows in 3 cells give 17 each, and 52 rows also give
        // 17, with the last row unused.
        const int nCellHeight = bmpWhole.GetSize().cy / source.nCells;
        auto& arrStates = m_arrBmpParts;
        const int nPart = source.nPart;
        // The base cell is cut once and the normal and disabled images are taken from it. Greying
        // the bar-hot image has to wait until after that, or the normal image would turn grey as
        // well.
        CopyCell(arrStates[STATE_BAR_HOT][nPart], bmpWhole, nBaseCell, nCellHeight);
        arrStates[STATE_NORMAL][nPart].AssignFrom(arrStates[STATE_BAR_HOT][nPart]);
        arrStates[STATE_DISABLED][nPart].AssignFrom(arrStates[STATE_BAR_HOT][nPart]);
        if (!arrStates[STATE_DISABLED][nPart].IsEmpty())
        {
            arrStates[STATE_DISABLED][nPart].MakeGrayscale();
            arrStates[STATE_DISABLED][nPart].AdjustAlpha(-0.25);
        }
        if (bGreyBarHot && !arrStates[STATE_BAR_HOT][nPart].IsEmpty())
            arrStates[STATE_BAR_HOT][nPart].MakeGrayscale();
        CopyCell(arrStates[STATE_HOT][nPart], bmpWhole, nHotCell, nCellHeight);
        CopyCell(arrStates[STATE_PRESSED][nPart], bmpWhole, nPressedCell, nCellHeight);
    }
    const int nAngle = ZoomThumbAngle(nPlacementCode);
    if (nAngle == 0)
        return;
    for (auto& arrState : m_arrBmpParts)
    {
        // A copy is needed because AssignTurned empties its target before it reads the source. The
        // arrows are not turned; states without a thumb image simply stay empty.
        const CExtBitmap bmpThumb(arrState[PART_THUMB]);
        AssignTurned(arrState[PART_THUMB], bmpThumb, nAngle);
    }
}

void CExtPaintManager::SCROLLBARSKINDATA::LoadSkin(UINT nIdButtons, int nButtonCellHeight, UINT nIdGripper,
                                                   int nGripperCellHeight, const RECT& rcButtonMargins,
                                                   COLORREF clrPart, COLORREF clrPagePressed, UINT nIdGlyphFirst,
                                                   UINT nIdGlyphFirstDisabled, UINT nIdGlyphSecond,
                                                   UINT nIdGlyphSecondDisabled, bool bRotateGlyphs, UINT nIdTrack,
                                                   UINT nIdPagePressed, const RECT& rcTrackMargins,
                                                   const RECT& rcPartInset)
{
    LoadSkinCells(nIdButtons, nButtonCellHeight, false, nIdGripper, nGripperCellHeight, rcButtonMargins, clrPart,
                  clrPagePressed, nIdGlyphFirst, nIdGlyphFirstDisabled, nIdGlyphSecond, nIdGlyphSecondDisabled,
                  bRotateGlyphs, nIdTrack, nIdPagePressed, rcTrackMargins, rcPartInset);
}

void CExtPaintManager::SCROLLBARSKINDATA::LoadSkinSkipFirstCell(UINT nIdButtons, int nButtonCellHeight, UINT nIdGripper,
                                                                const RECT& rcButtonMargins, COLORREF clrPart,
                                                                COLORREF clrPagePressed, UINT nIdGlyphFirst,
                                                                UINT nIdGlyphFirstDisabled, UINT nIdGlyphSecond,
                                                                UINT nIdGlyphSecondDisabled, bool bRotateGlyphs,
                                                                UINT nIdTrack, UINT nIdPagePressed,
                                                                const RECT& rcTrackMargins, const RECT& rcPartInset)
{
    // The gripper cell height is passed as 0 because it is not read in this mode: the gripper
    // image is then one picture and not a stack of cells.
    LoadSkinCells(nIdButtons, nButtonCellHeight, true, nIdGripper, 0, rcButtonMargins, clrPart, clrPagePressed,
                  nIdGlyphFirst, nIdGlyphFirstDisabled, nIdGlyphSecond, nIdGlyphSecondDisabled, bRotateGlyphs, nIdTrack,
                  nIdPagePressed, rcTrackMargins, rcPartInset);
}

// Common body of both LoadSkin forms. bSkipFirstCell changes two things: the button cells are
// counted from 1, and the gripper image is used whole for its three states.
void CExtPaintManager::SCROLLBARSKINDATA::LoadSkinCells(
    UINT nIdButtons, int nButtonCellHeight, bool bSkipFirstCell, UINT nIdGripper, int nGripperCellHeight,
    const RECT& rcButtonMargins, COLORREF clrPart, COLORREF clrPagePressed, UINT nIdGlyphFirst,
    UINT nIdGlyphFirstDisabled, UINT nIdGlyphSecond, UINT nIdGlyphSecondDisabled, bool bRotateGlyphs, UINT nIdTrack,
    UINT nIdPagePressed, const RECT& rcTrackMargins, const RECT& rcPartInset)
{
    Empty();
    for (auto& arrState : m_arrClrPartBkgnd)
        std::fill(std::begin(arrState), std::end(arrState), clrPart);
    // The pressed page areas get their own colour. This has to follow the loop above, which writes
    // clrPart into every state and part.
    m_arrClrPartBkgnd[STATE_PRESSED][PART_PAGE_BEFORE] = clrPagePressed;
    m_arrClrPartBkgnd[STATE_PRESSED][PART_PAGE_AFTER] = clrPagePressed;

    // Arrows and thumb: the first cell used gives the thumb's normal state
    // and the arrows' state while the bar is hot, the next two hot and
    // pressed for all three.
    CExtBitmap bmpWhole;
    LoadSkinImage(bmpWhole, nIdButtons);
    // With cells 17 high and the first one skipped, the first look used is at rows 17 up to 34,
    // hot at 34 up to 51 and pressed at 51 up to 68.
    const int nFirst = bSkipFirstCell ? 1 : 0;
    struct Cell
    {
        int nCell;
        int nState;
        int nPart;
    };
    // The arrows get no image for the normal state and the thumb none for the bar-hot state;
    // lookups for those depend on the fallback in GetPart.
    const Cell arrCells[] = {
        {nFirst, STATE_NORMAL, PART_THUMB},
        {nFirst, STATE_BAR_HOT, PART_ARROW_FIRST},
        {nFirst, STATE_BAR_HOT, PART_ARROW_SECOND},
        {nFirst + 1, STATE_HOT, PART_ARROW_FIRST},
        {nFirst + 1, STATE_HOT, PART_ARROW_SECOND},
        {nFirst + 1, STATE_HOT, PART_THUMB},
        {nFirst + 2, STATE_PRESSED, PART_ARROW_FIRST},
        {nFirst + 2, STATE_PRESSED, PART_ARROW_SECOND},
        {nFirst + 2, STATE_PRESSED, PART_THUMB},
    };
    for (const Cell& cell : arrCells)
    {
        CopyCell(m_arrBmpParts[cell.nState][cell.nPart], bmpWhole, cell.nCell, nButtonCellHeight);
        // The margins are stored even when the cell could not be cut, so a state may have margins
        // without an image.
        m_arrRcPartPadding[cell.nState][cell.nPart] = rcButtonMargins;
    }

    // The thumb's gripper.
    LoadSkinImage(bmpWhole, nIdGripper);
    const int arrGripperStates[] = {STATE_NORMAL, STATE_HOT, STATE_PRESSED};
    for (int nCell = 0; nCell < 3; ++nCell)
    {
        // The normal, hot and pressed grippers take cells 0, 1 and 2 of their own image. The count
        // starts at 0 here, unlike that of the buttons when their first cell is skipped.
        CExtBitmapCache& bmpGripper = m_arrBmpParts[arrGripperStates[nCell]][PART_GRIPPER];
        if (bSkipFirstCell)
            bmpGripper.AssignFrom(bmpWhole);
        else
            CopyCell(bmpGripper, bmpWhole, nCell, nGripperCellHeight);
    }

    // Arrow glyphs, the track and the pressed page areas.
    const int nGlyphAngle = bRotateGlyphs ? 270 : 0;
    const struct
    {
        UINT nId;
        int nState;
        int nPart;
    } arrGlyphs[] = {{nIdGlyphFirst, STATE_NORMAL, PART_GLYPH_FIRST},
                     {nIdGlyphFirstDisabled, STATE_DISABLED, PART_GLYPH_FIRST},
                     {nIdGlyphSecond, STATE_NORMAL, PART_GLYPH_SECOND},
                     {nIdGlyphSecondDisabled, STATE_DISABLED, PART_GLYPH_SECOND}};
    for (const auto& glyph : arrGlyphs)
    {
        LoadSkinImage(bmpWhole, glyph.nId);
        AssignTurned(m_arrBmpParts[glyph.nState][glyph.nPart], bmpWhole, nGlyphAngle);
    }
    LoadSkinImage(m_bmpTrack, nIdTrack);
    LoadSkinImage(bmpWhole, nIdPagePressed);
    // Both page areas show the same picture when pressed, so one loaded image is assigned twice.
    AssignTurned(m_arrBmpParts[STATE_PRESSED][PART_PAGE_AFTER], bmpWhole, nGlyphAngle);
    AssignTurned(m_arrBmpParts[STATE_PRESSED][PART_PAGE_BEFORE], bmpWhole, nGlyphAngle);
    m_rcTrackPadding = rcTrackMargins;
    m_rcPartInset = rcPartInset;
}

// ---------------------------------------------------------------------------

CExtPaintManager::PAINTSCROLLBARDATA::PAINTSCROLLBARDATA() : m_pScrollBar(nullptr), m_lParam(0) {}

// Works out the whole layout once, so painters just read rectangles. If the object is no scroll
// bar with a live window, or its placement code is outside 0..3, it stops early with the owner,
// hot part and pressed flag stored but no layout computed.
CExtPaintManager::PAINTSCROLLBARDATA::PAINTSCROLLBARDATA(CObject* pScrollBar, bool bPressed, int nHotPart,
                                                         LPARAM lParam)
    : m_pScrollBar(pScrollBar), m_lParam(lParam)
{
    m_nHotPart = nHotPart;
    m_bPressed = bPressed;
    m_bFirstSkinSet = true;
    // The services interface and CWnd are reached by separate dynamic casts from the same object;
    // a null pointer or an object of another kind gives null and ends in the return below.
    CExtScrollBarThemeServices* pServices = dynamic_cast<CExtScrollBarThemeServices*>(pScrollBar);
    CWnd* pWnd = dynamic_cast<CWnd*>(pScrollBar);
    const HWND hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    if (pServices == nullptr || hWnd == nullptr || !::IsWindow(hWnd))
        return;
    const int nPlacement = pServices->GetScrollBarPlacementCode();
    if (nPlacement < 0 || nPlacement > 3)
        return;
    // Placement codes 0 and 1 are horizontal bars, 2 and 3 vertical ones.
    const bool bHorz = nPlacement <= 1;
    m_bHorzBar = bHorz;
    ::GetClientRect(hWnd, &m_rcClient);

    // The scroll information, the minimum moved to 0.
    SCROLLINFO& si = m_si;
    si = SCROLLINFO();
    si.cbSize = sizeof(si);
    if (::IsWindowEnabled(hWnd))
    {
        m_bEnabled = true;
        si.fMask = SIF_ALL;
        if (!::GetScrollInfo(hWnd, SB_CTL, &si))
        {
            // Starts from a cleared structure again, as the failed call may have left partial
            // values. The older functions know no page size and no drag position, so the page is 0
            // and the track position equals the position.
            si = SCROLLINFO();
            si.cbSize = sizeof(si);
            ::GetScrollRange(hWnd, SB_CTL, &si.nMin, &si.nMax);
            si.nPage = 0;
            si.nPos = si.nTrackPos = ::GetScrollPos(hWnd, SB_CTL);
        }
        // nMin is subtracted from the other values before it is cleared. A range of -50..149 at
        // position 0 becomes 0..199 at position 50, and the code below can measure from 0.
        si.nMax -= si.nMin;
        si.nPos -= si.nMin;
        si.nTrackPos -= si.nMin;
        si.nMin = 0;
    }
    else
    {
        si.nMin = si.nMax = si.nPos = si.nTrackPos = 0;
        si.nPage = 0;
    }
    // The page is unsigned in SCROLLINFO, so it is limited to the largest int before the signed
    // arithmetic below.
    const int nPage = static_cast<int>(std::min<UINT>(si.nPage, 0x7FFFFFFF));
    // A page as long as the range makes one more position: the thumb fills
    // the track and cannot move.
    if (si.nMin < si.nMax && si.nMax < 2147483646 && nPage > 0 && nPage == si.nMax - si.nMin)
    {
        // The test against 2147483646 leaves room for this step. With a range of 0..100 and a page
        // of 100 the maximum becomes 101, so the test nMax > nPage further down passes and the
        // thumb gets 100/101 of the track. Otherwise it would shrink to the shortest length.
        ++si.nMax;
        if (si.nPos > 0)
            ++si.nPos;
        if (si.nTrackPos > 0)
            ++si.nTrackPos;
    }
    // A range of 0..99 with a page of 10 gives 90, which is also the last position such a bar can
    // scroll to.
    const int nPositions = si.nMax - nPage + 1;
    double dRatio = 0.0;

    // Arrow length, thumb length and the shortest thumb.
    int nArrow = 0, nThumb = 0, nMinThumb = 0;
    if (pServices->IsZoomSlider())
    {
        CExtPaintManager* pPM = pServices->GetScrollBarPaintManager();
        SCROLLBARSKINDATA* pSkin =
            pPM != nullptr ? pPM->GetScrollBarSkinData(bHorz, pScrollBar, lParam, true) : nullptr;
        if (pSkin != nullptr)
        {
            // A zoom slider's thumb does not depend on the page; it is as long as its image.
            // GetPart may answer with the image of a lower state, or an empty one.
            const CSize sizeArrow = pSkin->GetPart(SCROLLBARSKINDATA::STATE_BAR_HOT, PART_ARROW_FIRST).GetSize();
            const CSize sizeThumb = pSkin->GetPart(SCROLLBARSKINDATA::STATE_BAR_HOT, PART_THUMB).GetSize();
            const int nAxis = bHorz ? 0 : 1;
            nArrow = pPM->UiScale(bHorz ? sizeArrow.cx : sizeArrow.cy, nAxis);
            // The minimum is the unscaled image length, so on an enabled slider scaling down
            // cannot make the thumb shorter than its image.
            nMinThumb = bHorz ? sizeThumb.cx : sizeThumb.cy;
            nThumb = pPM->UiScale(nMinThumb, nAxis);
        }
        else
        {
            nArrow = pServices->GetScrollBarButtonLength(bHorz);
            nThumb = nMinThumb = pServices->GetScrollBarMinThumbLength(bHorz);
        }
    }
    else
    {
        nArrow = pServices->GetScrollBarButtonLength(bHorz);
        nMinThumb = pServices->GetScrollBarMinThumbLength(bHorz);
        if (nPositions > 0)
        {
            // Without a page there is nothing to show in proportion, so the thumb is as long as an
            // arrow, or 6 if the arrows have no length.
            if (nPage == 0)
                nThumb = nArrow != 0 ? nArrow : 6;
            else if (si.nMax > nPage)
                dRatio = static_cast<double>(si.nMax) / nPage;
        }
    }
    if (!m_bEnabled)
        nThumb = nMinThumb = 0;
    nArrow = std::max(nArrow, 0);

    // Arrows at both ends, the track between them.
    const RECT& rc = m_rcClient;
    const int nStart = bHorz ? rc.left : rc.top;
    const int nEnd = bHorz ? rc.right : rc.bottom;
    // Turns a span along the bar into a rectangle across its full thickness, so the layout below
    // is written once for both directions.
    auto spanRect = [&](int nFrom, int nTo) {
        return bHorz ? RECT{nFrom, rc.top, nTo, rc.bottom} : RECT{rc.left, nFrom, rc.right, nTo};
    };
    m_rcArrowFirst = spanRect(nStart, nStart + nArrow);
    m_rcArrowSecond = spanRect(nEnd - nArrow, nEnd);
    const int nTrackStart = nStart + nArrow;
    // The end is held to the start, so a bar too short for its arrows gets a track of length 0 and
    // not a negative one.
    const int nTrackEnd = std::max(nTrackStart, nEnd - nArrow);
    const int nTrackLength = nTrackEnd - nTrackStart;
    // A track of 5 pixels or fewer gets no thumb and no page areas.
    if (nTrackLength > 5)
    {
        // The thumb's share of the track is the page's share of the range: a track of 200 with a
        // page of 10 and a maximum of 99 gives 20. The minimum is applied after this.
        if (nThumb == 0 && dRatio != 0.0)
            nThumb = ::MulDiv(nTrackLength, nPage, si.nMax);
        // Skipped for a disabled bar, whose thumb length of 0 means that no thumb is laid out.
        if (m_bEnabled)
            nThumb = std::max(nThumb, nMinThumb);
        if (nThumb != 0)
        {
            int nThumbStart = nTrackStart;
            // The free length is split by the track position, so the thumb follows a drag. With
            // 180 pixels free and 90 positions, position 45 starts the thumb at 90 and position 90
            // at 180, the end of the track. The lower limit of 0 keeps a thumb longer than the
            // track at its start.
            if (nPositions > 0)
                nThumbStart += ::MulDiv(std::max(0, nTrackLength - nThumb), si.nTrackPos, nPositions);
            m_rcThumb = spanRect(nThumbStart, nThumbStart + nThumb);
            // At the first position there is nothing to page back to, and at the last nothing to
            // page on to, so the matching area is not set.
            if (si.nTrackPos > 0)
                m_rcPageBefore = spanRect(nTrackStart, nThumbStart);
            if (si.nTrackPos < nPositions)
                m_rcPageAfter = spanRect(nThumbStart + nThumb, nTrackEnd);
        }
    }

    // A bar shorter than its two arrows: they meet in the middle.
    if (nArrow > 0 && nStart + nArrow > nEnd - nArrow)
    {
        // A bar 30 long with arrows of 17 would overlap, as 17 lies beyond 13. Both arrows are cut
        // to 15 and no room is left for a thumb or page areas.
        const int nMiddle = nStart + (nEnd - nStart) / 2;
        m_rcArrowFirst = spanRect(nStart, nMiddle);
        m_rcArrowSecond = spanRect(nMiddle, nEnd);
        m_rcThumb = m_rcPageBefore = m_rcPageAfter = RECT{0, 0, 0, 0};
    }
    // Taken from the arrow rectangles after they may have been shortened, so the track fits
    // exactly between them and is empty where they meet.
    m_rcTrack = bHorz ? RECT{m_rcArrowFirst.right, rc.top, m_rcArrowSecond.left, rc.bottom}
                      : RECT{rc.left, m_rcArrowFirst.bottom, rc.right, m_rcArrowSecond.top};
}

CExtPaintManager::PAINTSCROLLBARDATA::~PAINTSCROLLBARDATA() = default;

// The part is the hot one given to the constructor, so the answer changes with m_nHotPart.
RECT CExtPaintManager::PAINTSCROLLBARDATA::GetCurrentPartRect() const
{
    return GetPartRect(m_nHotPart);
}

// Draws nothing, and PaintSkin below answers 0 without touching the DC; the record by itself
// supplies just the layout.
void CExtPaintManager::PAINTSCROLLBARDATA::Paint(CDC&, CExtPaintManager*) {}

int CExtPaintManager::PAINTSCROLLBARDATA::PaintSkin(CDC&, CExtPaintManager*, const SCROLLBARSKINDATA&, BYTE)
{
    return 0;
}
