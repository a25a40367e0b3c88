// Scroll bars: the skin sets and their loading, the bar geometry and hit
// test, and the one body of every theme (PaintScrollBar), which paints a
// theme's skin set where it has one (the Office 2007/2010 skin engine's, from
// GetScrollBarSkinData), the visual style's parts where they are on, and
// classic parts otherwise, and zoom sliders.
#include "toolkit/theme/core/scroll_bar_skin.h"

#include "toolkit/theme/core/paint_inherited_backgrounds.h"
#include "toolkit/theme/core/paint_basics.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/theme_services.h"

#include <algorithm>
#include <vssym32.h>

namespace {

const RECT kNoMargins = {0, 0, 0, 0};

// A skin image from the program's resources, 32 bits per pixel; empty when
// the resource is missing or unreadable.
void LoadSkinImage(CExtBitmap& bmp, UINT nResourceId)
{
    // The bitmap is cleared before the id is checked, because LoadSkinCells reuses one bitmap for
    // several images in turn. Without this, an id of 0 would leave the previous image in it, and
    // that image would be stored again for the next part.
    bmp.Empty();
    if (nResourceId == 0 || !bmp.LoadBitmapResource(MAKEINTRESOURCE(nResourceId), RT_BITMAP, nullptr, true, false))
        bmp.Empty();
}

// Cell nCell of the cells of that height stacked in the source; empty when
// the source is empty or has no such cell.
void CopyCell(CExtBitmap& bmpTarget, const CExtBitmap& bmpSource, int nCell, int nCellHeight)
{
    bmpTarget.Empty();
    if (bmpSource.IsEmpty() || nCell < 0 || nCellHeight <= 0)
        return;
    const CSize size = bmpSource.GetSize();
    const RECT rc = {0, nCell * nCellHeight, size.cx, (nCell + 1) * nCellHeight};
    // A cell that reaches below the source is refused rather than cut short. With cells 20 high in
    // a source 60 high, cell 2 covers rows 40 to 60 and is copied, while cell 3 would end at 80
    // and leaves the target empty.
    if (rc.bottom > size.cy || !bmpTarget.FromBitmapPart(bmpSource, &rc))
        bmpTarget.Empty();
}

// The clockwise or anticlockwise sense is up to AssignTurned. An answer of 0 means the thumb stays
// as it was drawn, and LoadZoomCells then returns without touching the thumb images.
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

// COLORREF(-1) marks "no colour" throughout the skin set, since 0 is black and a valid colour.
// Each loader starts from this state, because GetPart falls back from one state to another and
// would otherwise pick up images left from an earlier load.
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

// Looks for the image from the wanted state down to state 0 and returns the first one found. The
// margins are those of the state that gave the image. The colour comes from the first state tried
// that has one. Asked for state 3 with an image in state 1 alone, it tries 3, 2 and 1, takes the
// margins of 1, and never looks at a colour held in state 0. The order of the STATE_ numbers
// therefore decides what a missing image is replaced by.
const CExtBitmapCache& CExtPaintManager::SCROLLBARSKINDATA::GetPart(int nState, int nPart, RECT* pMargins,
                                                                    COLORREF* pclrBkgnd) const
{
    // The method returns a reference, so an index out of range needs an empty image that outlives
    // the call.
    static const CExtBitmapCache s_bmpNone;
    if (nState < 0 || nState >= STATE_COUNT || nPart < 0 || nPart >= PART_COUNT)
    {
        // The outputs are set here as well, so a caller can use its margins and colour without
        // checking the indices first.
        if (pMargins != nullptr)
            *pMargins = kNoMargins;
        if (pclrBkgnd != nullptr)
            *pclrBkgnd = COLORREF(-1);
        return s_bmpNone;
    }
    bool bColorFound = false;
    for (int nTry = nState; nTry >= 0; --nTry)
    {
        // Colour and image are searched separately: once a colour is found it is kept while the
        // loop goes on down for an image. A state can thus have its own fill under an image
        // borrowed from a lower state.
        if (pclrBkgnd != nullptr && !bColorFound)
        {
            *pclrBkgnd = m_arrClrPartBkgnd[nTry][nPart];
            bColorFound = *pclrBkgnd != COLORREF(-1);
        }
        if (pMargins != nullptr)
            *pMargins = m_arrRcPartPadding[nTry][nPart];
        if (!m_arrBmpParts[nTry][nPart].IsEmpty())
            return m_arrBmpParts[nTry][nPart];
    }
    // Reached when no state tried has an image, so this one is empty too. The margins are then
    // those of state 0, and the colour may still be valid, which lets PaintSkin fill a part that
    // has no image.
    return m_arrBmpParts[0][nPart];
}

// Looks at images alone. A set that has colours but no bitmap still counts as having no image.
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

// The colours must be stored after Empty, which resets them, and LoadZoomCells does not empty the
// set itself. PaintSkin reads the array by index: 0 and 1 are light and dark for an enabled bar, 2
// and 3 the same for a disabled one. Here cell 0 is the resting look, cell 1 hot and cell 2
// pressed.
void CExtPaintManager::SCROLLBARSKINDATA::LoadZoomSkin(UINT nIdArrowSecond, UINT nIdArrowFirst, UINT nIdThumb,
                                                       COLORREF clrTrackLightEnabled, COLORREF clrTrackDarkEnabled,
                                                       COLORREF clrTrackLightDisabled, COLORREF clrTrackDarkDisabled,
                                                       int nPlacementCode, bool bPremultiplied)
{
    Empty();
    m_arrClrTrack[0] = clrTrackLightEnabled;
    m_arrClrTrack[1] = clrTrackDarkEnabled;
    m_arrClrTrack[2] = clrTrackLightDisabled;
    m_arrClrTrack[3] = clrTrackDarkDisabled;
    LoadZoomCells(nIdArrowSecond, nIdArrowFirst, nIdThumb, 3, 3, 0, 1, 2, false, nPlacementCode, bPremultiplied);
}

// Differs from LoadZoomSkin in the cells used: cell 0 serves both as the resting and the hot look,
// and cell 1 is pressed. The last flag turns the bar-hot copy grey, so the part under the mouse
// stands out in colour from the others. The thumb image has two cells, the arrow images three.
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
    LoadZoomCells(nIdArrowSecond, nIdArrowFirst, nIdThumb, 3, 2, 0, 0, 1, true, nPlacementCode, bPremultiplied);
}

// Here the resting look has a cell of its own, cell 2, with cell 0 for hot and cell 1 for pressed.
// The thumb image must therefore hold three cells, not two as in LoadZoomSkin2010.
void CExtPaintManager::SCROLLBARSKINDATA::LoadZoomSkin2010Dark(
    UINT nIdArrowSecond, UINT nIdArrowFirst, UINT nIdThumb, COLORREF clrTrackLightEnabled, COLORREF clrTrackDarkEnabled,
    COLORREF clrTrackLightDisabled, COLORREF clrTrackDarkDisabled, int nPlacementCode, bool bPremultiplied)
{
    Empty();
    m_arrClrTrack[0] = clrTrackLightEnabled;
    m_arrClrTrack[1] = clrTrackDarkEnabled;
    m_arrClrTrack[2] = clrTrackLightDisabled;
    m_arrClrTrack[3] = clrTrackDarkDisabled;
    LoadZoomCells(nIdArrowSecond, nIdArrowFirst, nIdThumb, 3, 3, 2, 0, 1, true, nPlacementCode, bPremultiplied);
}

// Cuts each image into equal cells and fills five states from three of them: the base cell gives
// bar-hot, normal and disabled, the other two hot and pressed. Only the thumb is turned afterwards
// to suit the placement. The set must have been emptied by the caller.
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
        // A missing image leaves its part empty in every state, and the other parts are still
        // loaded.
        if (bmpWhole.IsEmpty())
            continue;
        if (bPremultiplied)
            bmpWhole.SetPremultipliedFlag(true);
        // The cell count sets the height: an image 66 high with 3 cells gives 22, and one 44 high
        // with 2 cells gives 22 as well. The division drops any remainder, so a wrong count shifts
        // every cell after the first.
        const int nCellHeight = bmpWhole.GetSize().cy / source.nCells;
        auto& arrStates = m_arrBmpParts;
        const int nPart = source.nPart;
        CopyCell(arrStates[STATE_BAR_HOT][nPart], bmpWhole, nBaseCell, nCellHeight);
        // The normal and disabled copies must be taken before the bar-hot image may turn grey
        // below. Taken later, the normal state would be grey as well.
        arrStates[STATE_NORMAL][nPart].AssignFrom(arrStates[STATE_BAR_HOT][nPart]);
        arrStates[STATE_DISABLED][nPart].AssignFrom(arrStates[STATE_BAR_HOT][nPart]);
        if (!arrStates[STATE_DISABLED][nPart].IsEmpty())
        {
            // There is no disabled cell in the image, so that look is made from the base cell:
            // grey, with its alpha lowered by a quarter.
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
        // The source is a separate copy because the target of the turn is the same image. Turning
        // covers each state, so the thumb does not change direction when its state changes.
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
    // Uses the button cells from 0 on and takes the gripper from three stacked cells, one each for
    // normal, hot and pressed.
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
    // The gripper cell height is passed as 0 because this mode does not cut the gripper image: the
    // whole of it serves for the three thumb states.
    LoadSkinCells(nIdButtons, nButtonCellHeight, true, nIdGripper, 0, rcButtonMargins, clrPart, clrPagePressed,
                  nIdGlyphFirst, nIdGlyphFirstDisabled, nIdGlyphSecond, nIdGlyphSecondDisabled, bRotateGlyphs, nIdTrack,
                  nIdPagePressed, rcTrackMargins, rcPartInset);
}

void CExtPaintManager::SCROLLBARSKINDATA::LoadSkinCells(
    UINT nIdButtons, int nButtonCellHeight, bool bSkipFirstCell, UINT nIdGripper, int nGripperCellHeight,
    const RECT& rcButtonMargins, COLORREF clrPart, COLORREF clrPagePressed, UINT nIdGlyphFirst,
    UINT nIdGlyphFirstDisabled, UINT nIdGlyphSecond, UINT nIdGlyphSecondDisabled, bool bRotateGlyphs, UINT nIdTrack,
    UINT nIdPagePressed, const RECT& rcTrackMargins, const RECT& rcPartInset)
{
    Empty();
    // Every state of every part gets the same fill first, then the pressed page areas get their
    // own. The order matters, as the loop would overwrite them. Glyphs and gripper receive the
    // colour too, but PaintSkin does not fill under those, so the arrow or thumb image beneath
    // stays visible.
    for (auto& arrState : m_arrClrPartBkgnd)
        std::fill(std::begin(arrState), std::end(arrState), clrPart);
    m_arrClrPartBkgnd[STATE_PRESSED][PART_PAGE_BEFORE] = clrPagePressed;
    m_arrClrPartBkgnd[STATE_PRESSED][PART_PAGE_AFTER] = clrPagePressed;

    // Arrows and thumb: the first cell used gives the thumb's normal state
    // and the arrows' state while the bar is hot, the next two hot and
    // pressed for all three.
    CExtBitmap bmpWhole;
    LoadSkinImage(bmpWhole, nIdButtons);
    // With the first cell skipped, cells 1, 2 and 3 are used instead of 0, 1 and 2. For a cell
    // height of 20 the pressed cell is then rows 60 to 80, so the image must be at least 80 high
    // or CopyCell leaves the pressed state empty.
    const int nFirst = bSkipFirstCell ? 1 : 0;
    struct Cell
    {
        int nCell;
        int nState;
        int nPart;
    };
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
        // The margins are stored even when the cell could not be copied. They sit in the same
        // state as the image because GetPart returns both from one state.
        m_arrRcPartPadding[cell.nState][cell.nPart] = rcButtonMargins;
    }

    // The thumb's gripper.
    LoadSkinImage(bmpWhole, nIdGripper);
    const int arrGripperStates[] = {STATE_NORMAL, STATE_HOT, STATE_PRESSED};
    for (int nCell = 0; nCell < 3; ++nCell)
    {
        CExtBitmapCache& bmpGripper = m_arrBmpParts[arrGripperStates[nCell]][PART_GRIPPER];
        if (bSkipFirstCell)
            bmpGripper.AssignFrom(bmpWhole);
        else
            CopyCell(bmpGripper, bmpWhole, nCell, nGripperCellHeight);
    }

    // Arrow glyphs, the track and the pressed page areas.
    const int nGlyphAngle = bRotateGlyphs ? 270 : 0;
    // Glyphs are stored for the normal and disabled states alone. For hot, pressed and bar-hot
    // nothing is stored, and GetPart supplies whatever it finds in a lower-numbered state.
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
    // Unlike the glyphs and the page image, the track image is not turned by nGlyphAngle, so its
    // resource must already suit the direction of the bar.
    LoadSkinImage(m_bmpTrack, nIdTrack);
    LoadSkinImage(bmpWhole, nIdPagePressed);
    // One image serves both page areas, and just in their pressed state. In other states a page
    // area shows its fill colour, if it has one.
    AssignTurned(m_arrBmpParts[STATE_PRESSED][PART_PAGE_AFTER], bmpWhole, nGlyphAngle);
    AssignTurned(m_arrBmpParts[STATE_PRESSED][PART_PAGE_BEFORE], bmpWhole, nGlyphAngle);
    m_rcTrackPadding = rcTrackMargins;
    m_rcPartInset = rcPartInset;
}

// ---------------------------------------------------------------------------

CExtPaintManager::PAINTSCROLLBARDATA::PAINTSCROLLBARDATA() : m_pScrollBar(nullptr), m_lParam(0) {}

// Takes a snapshot of the control: its scroll information first, then the arrow and thumb lengths,
// then the rectangles used by both painting and hit test. Nothing here follows later changes, so a
// new record is needed after the bar moves, is resized or is disabled. When the object is not a
// scroll bar with a live window, or its placement is out of range, the constructor stops early and
// the geometry is not computed.
CExtPaintManager::PAINTSCROLLBARDATA::PAINTSCROLLBARDATA(CObject* pScrollBar, bool bPressed, int nHotPart,
                                                         LPARAM lParam)
    : m_pScrollBar(pScrollBar), m_lParam(lParam)
{
    m_nHotPart = nHotPart;
    m_bPressed = bPressed;
    m_bFirstSkinSet = true;
    // Two separate casts, because the theme services and the window are unrelated bases of the
    // control. Both give null for a null object, which the test below catches.
    CExtScrollBarThemeServices* pServices = dynamic_cast<CExtScrollBarThemeServices*>(pScrollBar);
    CWnd* pWnd = dynamic_cast<CWnd*>(pScrollBar);
    const HWND hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    if (pServices == nullptr || hWnd == nullptr || !::IsWindow(hWnd))
        return;
    const int nPlacement = pServices->GetScrollBarPlacementCode();
    if (nPlacement < 0 || nPlacement > 3)
        return;
    // Placements 0 and 1 are horizontal, 2 and 3 vertical. All lengths from here on are measured
    // along that direction.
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
            // GetScrollInfo failed, so the structure is cleared again before the older calls fill
            // in range and position. These know no page size, so the page is 0 and the thumb gets
            // a fixed length further down.
            si = SCROLLINFO();
            si.cbSize = sizeof(si);
            ::GetScrollRange(hWnd, SB_CTL, &si.nMin, &si.nMax);
            si.nPage = 0;
            si.nPos = si.nTrackPos = ::GetScrollPos(hWnd, SB_CTL);
        }
        // The maximum and both positions must be shifted before the minimum is set to 0. A range
        // of 10 to 110 at position 30 becomes 0 to 100 at position 20.
        si.nMax -= si.nMin;
        si.nPos -= si.nMin;
        si.nTrackPos -= si.nMin;
        si.nMin = 0;
    }
    else
    {
        // A disabled bar has an empty range at position 0. That still gives nPositions the value
        // 1, so the thumb has to be suppressed separately below.
        si.nMin = si.nMax = si.nPos = si.nTrackPos = 0;
        si.nPage = 0;
    }
    // The page is unsigned in SCROLLINFO. Capping it at the largest int keeps a huge value from
    // turning negative in the signed arithmetic that follows.
    const int nPage = static_cast<int>(std::min<UINT>(si.nPage, 0x7FFFFFFF));
    // A page as long as the range makes one more position: the thumb fills
    // the track and cannot move.
    if (si.nMin < si.nMax && si.nMax < 2147483646 && nPage > 0 && nPage == si.nMax - si.nMin)
    {
        // With a range of 0 to 100 and a page of 100, the maximum becomes 101. It now exceeds the
        // page, so the proportional length below applies: a 200 pixel track gives a thumb of 198
        // instead of the shortest one. A position above 0 goes up with it, so the last position
        // stays the last. The upper bound in the condition leaves room for these additions without
        // overflow.
        ++si.nMax;
        if (si.nPos > 0)
            ++si.nPos;
        if (si.nTrackPos > 0)
            ++si.nTrackPos;
    }
    // With a page above 0 this is also the highest position a standard scroll bar reaches: a
    // maximum of 100 and a page of 10 give 91. The thumb placement divides by it, so that at this
    // position the thumb ends where the track ends.
    const int nPositions = si.nMax - nPage + 1;
    double dRatio = 0.0;

    // Arrow length, thumb length and the shortest thumb.
    int nArrow = 0, nThumb = 0, nMinThumb = 0;
    if (pServices->IsZoomSlider())
    {
        // A zoom slider has no page, so its thumb is as long as its image and does not follow the
        // range. The bar-hot state is measured because LoadZoomCells fills it from the base cell.
        // Without a skin the control's own lengths are used.
        CExtPaintManager* pPM = pServices->GetScrollBarPaintManager();
        SCROLLBARSKINDATA* pSkin =
            pPM != nullptr ? pPM->GetScrollBarSkinData(bHorz, pScrollBar, lParam, true) : nullptr;
        if (pSkin != nullptr)
        {
            const CSize sizeArrow = pSkin->GetPart(SCROLLBARSKINDATA::STATE_BAR_HOT, PART_ARROW_FIRST).GetSize();
            const CSize sizeThumb = pSkin->GetPart(SCROLLBARSKINDATA::STATE_BAR_HOT, PART_THUMB).GetSize();
            const int nAxis = bHorz ? 0 : 1;
            nArrow = pPM->UiScale(bHorz ? sizeArrow.cx : sizeArrow.cy, nAxis);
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
            // Without a page the thumb is as long as an arrow, or 6 pixels where the arrows have
            // no length. With one, dRatio is set here as a sign that the thumb is proportional;
            // its length has to wait until the track length is known. Later code tests the ratio
            // against 0 and does not use its value.
            if (nPage == 0)
                nThumb = nArrow != 0 ? nArrow : 6;
            else if (si.nMax > nPage)
                dRatio = static_cast<double>(si.nMax) / nPage;
        }
    }
    // With both lengths 0 no thumb rectangle is built below, and no page areas either. The arrows
    // and the track are still laid out.
    if (!m_bEnabled)
        nThumb = nMinThumb = 0;
    nArrow = std::max(nArrow, 0);

    // Arrows at both ends, the track between them.
    const RECT& rc = m_rcClient;
    const int nStart = bHorz ? rc.left : rc.top;
    const int nEnd = bHorz ? rc.right : rc.bottom;
    // Builds a rectangle from two points along the bar, using the full client width across it.
    // This lets the layout below be written once for both directions.
    auto spanRect = [&](int nFrom, int nTo) {
        return bHorz ? RECT{nFrom, rc.top, nTo, rc.bottom} : RECT{rc.left, nFrom, rc.right, nTo};
    };
    m_rcArrowFirst = spanRect(nStart, nStart + nArrow);
    m_rcArrowSecond = spanRect(nEnd - nArrow, nEnd);
    const int nTrackStart = nStart + nArrow;
    // On a bar shorter than its arrows the end would come before the start. The maximum makes the
    // track length 0 instead of negative.
    const int nTrackEnd = std::max(nTrackStart, nEnd - nArrow);
    const int nTrackLength = nTrackEnd - nTrackStart;
    // A track of 5 pixels or less gets neither thumb nor page areas.
    if (nTrackLength > 5)
    {
        // For a page of 10, a maximum of 100 and a track of 200, the thumb is 20 long. MulDiv
        // keeps the product in 64 bits, so large ranges do not overflow. A length already fixed
        // above is left alone, and the minimum is applied last.
        if (nThumb == 0 && dRatio != 0.0)
            nThumb = ::MulDiv(nTrackLength, nPage, si.nMax);
        if (m_bEnabled)
            nThumb = std::max(nThumb, nMinThumb);
        if (nThumb != 0)
        {
            // The drag position nTrackPos is used, not nPos, so the thumb follows the mouse during
            // a drag. With the track at 17, length 200, thumb 20, position 45 of 91: 180 * 45 / 91
            // rounds to 89, so the thumb covers 106 to 126, the page before it 17 to 106 and the
            // page after it 126 to 217.
            int nThumbStart = nTrackStart;
            if (nPositions > 0)
                nThumbStart += ::MulDiv(std::max(0, nTrackLength - nThumb), si.nTrackPos, nPositions);
            m_rcThumb = spanRect(nThumbStart, nThumbStart + nThumb);
            // A page area is set only on a side with room to scroll: none before the thumb at
            // position 0, none after it at the last position.
            if (si.nTrackPos > 0)
                m_rcPageBefore = spanRect(nTrackStart, nThumbStart);
            if (si.nTrackPos < nPositions)
                m_rcPageAfter = spanRect(nThumbStart + nThumb, nTrackEnd);
        }
    }

    // A bar shorter than its two arrows: they meet in the middle.
    if (nArrow > 0 && nStart + nArrow > nEnd - nArrow)
    {
        // Arrows of 17 on a bar 30 long would overlap, as 17 is greater than 13. They become 0 to
        // 15 and 15 to 30, and the thumb and page areas are cleared, since they were laid out for
        // the full arrows.
        const int nMiddle = nStart + (nEnd - nStart) / 2;
        m_rcArrowFirst = spanRect(nStart, nMiddle);
        m_rcArrowSecond = spanRect(nMiddle, nEnd);
        m_rcThumb = m_rcPageBefore = m_rcPageAfter = RECT{0, 0, 0, 0};
    }
    // Computed last, from the final arrow rectangles, because the step above may have shortened
    // them. When the arrows meet, the track is empty.
    m_rcTrack = bHorz ? RECT{m_rcArrowFirst.right, rc.top, m_rcArrowSecond.left, rc.bottom}
                      : RECT{rc.left, m_rcArrowFirst.bottom, rc.right, m_rcArrowSecond.top};
}

CExtPaintManager::PAINTSCROLLBARDATA::~PAINTSCROLLBARDATA() = default;

// The rectangle belongs to the part given as hot when the record was built, not to the part under
// the mouse now.
RECT CExtPaintManager::PAINTSCROLLBARDATA::GetCurrentPartRect() const
{
    return GetPartRect(m_nHotPart);
}

// ---------------------------------------------------------------------------
// Painting. Every painter keeps to the bar's client rectangle.

namespace {

using SkinData = CExtPaintManager::SCROLLBARSKINDATA;
using BarData = CExtPaintManager::PAINTSCROLLBARDATA;

// Also false when the rectangle lies outside the current clipping region, which saves drawing work
// on partial repaints.
bool IsPaintable(CDC& dc, const RECT& rc)
{
    return !IsEmptyArea(rc) && dc.RectVisible(&rc);
}

// The DC clipped to a rectangle while this lives; its state is restored
// afterwards.
class ClipToRect
{
public:
    ClipToRect(CDC& dc, const RECT& rc) : m_hDC(dc.GetSafeHdc()), m_nSaved(::SaveDC(m_hDC))
    {
        ::IntersectClipRect(m_hDC, rc.left, rc.top, rc.right, rc.bottom);
    }
    ~ClipToRect()
    {
        // SaveDC returns 0 when it fails, and then there is no state to go back to. Restoring to
        // the saved number also undoes any clipping added later inside the same scope.
        if (m_nSaved != 0)
            ::RestoreDC(m_hDC, m_nSaved);
    }
    // A copy would restore the same saved state twice.
    ClipToRect(const ClipToRect&) = delete;
    ClipToRect& operator=(const ClipToRect&) = delete;

private:
    // Must stay declared before m_nSaved: members are initialised in the order of declaration, and
    // SaveDC in the initialiser of m_nSaved reads this handle.
    HDC m_hDC;
    int m_nSaved;
};

// The object as a window, when it is one with a handle.
CWnd* WndWithHandleOf(CObject* pObject)
{
    CWnd* pWnd = dynamic_cast<CWnd*>(pObject);
    return pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr ? pWnd : nullptr;
}

// False for null and for objects that do not offer the theme services. PaintSkin relies on this:
// after a true answer it uses the result of the same cast without checking it.
bool IsZoomSlider(CObject* pScrollBar)
{
    CExtScrollBarThemeServices* pServices = dynamic_cast<CExtScrollBarThemeServices*>(pScrollBar);
    return pServices != nullptr && pServices->IsZoomSlider();
}

// Converts the two corners in place. A null window stands for the screen.
void MapRect(HWND hWndFrom, HWND hWndTo, RECT& rc)
{
    ::MapWindowPoints(hWndFrom, hWndTo, reinterpret_cast<POINT*>(&rc), 2);
}

// The zoom slider's background: its status bar's (and pane's) when it sits
// on a status bar that paints through the theme, else the docker background
// or the theme's face colour.
void PaintZoomBackground(CDC& dc, CExtPaintManager& pm, const BarData& data)
{
    CObject* pBar = data.m_pScrollBar;
    const LPARAM lParam = data.m_lParam;
    CWnd* pWnd = WndWithHandleOf(pBar);
    const HWND hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    auto fillFace = [&]() { dc.FillSolidRect(&data.m_rcClient, pm.GetColor(1000, pBar, lParam)); };
    if (hWnd != nullptr)
    {
        const HWND hParent = ::GetParent(hWnd);
        // FromHandlePermanent finds just the windows that have a lasting MFC object. FromHandle
        // could create a temporary plain CWnd, for which the cast to the status bar services would
        // fail in any case.
        CWnd* pParent = hParent != nullptr ? CWnd::FromHandlePermanent(hParent) : nullptr;
        CExtStatusBarThemeServices* pStatusBar = dynamic_cast<CExtStatusBarThemeServices*>(pParent);
        if (pStatusBar != nullptr && pStatusBar->IsThemedPainting())
        {
            // The status bar's rectangle is brought into the slider's client coordinates, so that
            // its background is painted as if the slider were not there and the pattern lines up.
            // For a slider 300 pixels from the left edge, the rectangle starts at -300. The
            // callers clip to the client rectangle, which keeps the rest from showing.
            RECT rcStatusBar = {};
            ::GetWindowRect(hParent, &rcStatusBar);
            MapRect(nullptr, hWnd, rcStatusBar);
            if (!pm.PaintStatusBarBackground(&dc, rcStatusBar, pParent, lParam))
            {
                if (!pm.IsDockerBackgroundInherited(pBar, lParam) || !pm.PaintDockerBackground(true, &dc, pWnd, lParam))
                    fillFace();
            }
            // The pane is looked up by the slider's control id, and its background goes over that
            // of the whole bar, so this has to come second. A negative index means the slider
            // belongs to no pane.
            const int nPane = pStatusBar->CommandToPaneIndex(static_cast<UINT>(::GetDlgCtrlID(hWnd)));
            RECT rcPane = {};
            if (nPane >= 0 && pStatusBar->GetPaneRect(nPane, rcPane))
            {
                MapRect(hParent, hWnd, rcPane);
                pm.PaintStatusPaneBackground(&dc, nPane, rcPane, pParent, lParam);
            }
            return;
        }
    }
    if (pWnd != nullptr && pm.IsDockerBackgroundInherited(pBar, lParam))
    {
        bool bPainted = false;
        {
            // The inner block limits the clipping: the excluded child areas are restored before
            // fillFace runs, so the fallback fills the whole client rectangle.
            ClipToRect clip(dc, data.m_rcClient);
            ExcludeChildAreas(dc.GetSafeHdc(), hWnd, KeepTransparentChildFilter);
            bPainted = pm.PaintDockerBackground(true, &dc, pWnd, lParam);
        }
        if (!bPainted)
            fillFace();
        return;
    }
    fillFace();
}

// The zoom slider's track line and its centre tick, in the dark colour and
// again one pixel right and down in the light one (-1 skips a copy); the
// tick moved along the bar by nTickShift.
void PaintZoomLine(CDC& dc, const BarData& data, COLORREF clrDark, COLORREF clrLight, int nTickShift)
{
    const RECT& rc = data.m_rcTrack;
    if (IsEmptyArea(rc))
        return;
    const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    RECT rcLine, rcTick;
    if (data.m_bHorzBar)
    {
        // For a track from 100 to 200 across and 20 to 42 down, the line is row 31. The tick is 7
        // pixels high, from 27 to 34, at column 150 plus the shift.
        const int y = rc.top + cy / 2;
        rcLine = RECT{rc.left, y, rc.right, y + 1};
        const int x = rc.left + cx / 2 + nTickShift, yTick = rc.top + (cy - 7) / 2;
        rcTick = RECT{x, yTick, x + 1, yTick + 7};
    }
    else
    {
        const int x = rc.left + cx / 2;
        rcLine = RECT{x, rc.top, x + 1, rc.bottom};
        const int xTick = rc.left + (cx - 7) / 2 + 1, y = rc.top + cy / 2 + 1 + nTickShift;
        rcTick = RECT{xTick, y, xTick + 7, y + 1};
    }
    const COLORREF arrColors[2] = {clrDark, clrLight};
    for (int nCopy = 0; nCopy < 2; ++nCopy)
    {
        if (arrColors[nCopy] == COLORREF(-1))
            continue;
        // The pieces are copied for each pass because OffsetRect changes them. Copy 0 is not moved
        // and copy 1 moves by one pixel; the light copy comes second and covers the dark one where
        // they cross.
        for (RECT rcPiece : {rcLine, rcTick})
        {
            ::OffsetRect(&rcPiece, nCopy, nCopy);
            dc.FillSolidRect(&rcPiece, arrColors[nCopy]);
        }
    }
}

// A round button of a zoom slider without skin: the second arrow a plus,
// the first a minus, the thumb plain.
void PaintZoomButton(CDC& dc, CExtPaintManager& pm, const BarData& data, int nPart)
{
    const RECT rcPart = data.GetPartRect(nPart);
    if (!IsPaintable(dc, rcPart))
        return;
    int nDiameter = std::min(rcPart.right - rcPart.left, rcPart.bottom - rcPart.top);
    // An even diameter gives a whole radius and an exact centre. A part 17 by 22 gives 16, so the
    // circle starts 0 pixels from the left and 3 from the top.
    nDiameter -= nDiameter % 2;
    if (nDiameter <= 0)
        return;
    const int x = rcPart.left + (rcPart.right - rcPart.left - nDiameter) / 2;
    const int y = rcPart.top + (rcPart.bottom - rcPart.top - nDiameter) / 2;
    RECT rcCircle = {x, y, x + nDiameter, y + nDiameter};
    if (nPart == BarData::PART_THUMB)
    {
        // Enlarges the filled disc alone. The shaded rings further down still use nDiameter.
        ++rcCircle.right;
        ++rcCircle.bottom;
    }
    CObject* pBar = data.m_pScrollBar;
    const LPARAM lParam = data.m_lParam;
    const bool bHot = data.m_bEnabled && data.m_nHotPart == nPart;
    const bool bPressed = bHot && data.m_bPressed;
    // Declared at this level so that the brush lives until the old one has been selected back into
    // the DC. In the inner block it would be destroyed while still needed for the ellipse.
    CBrush brushFace;
    HBRUSH hBrush = nullptr;
    if (bPressed)
        hBrush = static_cast<HBRUSH>(pm.m_brushDarker.GetSafeHandle());
    else if (bHot)
        hBrush = static_cast<HBRUSH>(pm.m_brushLighter.GetSafeHandle());
    if (hBrush == nullptr)
    {
        brushFace.CreateSolidBrush(pm.GetColor(COLOR_BTNFACE, pBar, lParam));
        hBrush = static_cast<HBRUSH>(brushFace.GetSafeHandle());
    }
    HDC hDC = dc.GetSafeHdc();
    const HGDIOBJ hOldBrush = ::SelectObject(hDC, hBrush);
    const HGDIOBJ hOldPen = ::SelectObject(hDC, ::GetStockObject(NULL_PEN));
    ::Ellipse(hDC, rcCircle.left, rcCircle.top, rcCircle.right + 1, rcCircle.bottom + 1);
    ::SelectObject(hDC, hOldPen);
    ::SelectObject(hDC, hOldBrush);

    const int nRadius = nDiameter / 2;
    const POINT ptCenter = {x + nRadius, y + nRadius};
    const COLORREF clrHighlight = pm.GetColor(COLOR_3DHIGHLIGHT, pBar, lParam);
    const COLORREF clrShadow = pm.GetColor(COLOR_BTNSHADOW, pBar, lParam);
    DrawAngleShadedEllipse(hDC, ptCenter, nRadius, nRadius, clrHighlight, pm.GetColor(COLOR_3DDKSHADOW, pBar, lParam));
    // The inner ring swaps its two colours while the button is pressed, which makes it look
    // sunken; the outer ring stays the same.
    DrawAngleShadedEllipse(hDC, ptCenter, nRadius - 1, nRadius - 1, bPressed ? clrShadow : clrHighlight,
                           bPressed ? clrHighlight : clrShadow);
    if (nPart == BarData::PART_THUMB)
        return;
    const COLORREF clrGlyph = pm.GetColor(data.m_bEnabled ? COLOR_BTNTEXT : 1017, pBar, lParam);
    // A radius of 8 gives an arm of 3, so the stroke is 7 pixels long and centred on ptCenter. At
    // least 1 is kept so that tiny buttons still show a sign.
    const int nArm = std::max(1, (nRadius - 1) / 2);
    dc.FillSolidRect(ptCenter.x - nArm, ptCenter.y, 2 * nArm + 1, 1, clrGlyph);
    if (nPart == BarData::PART_ARROW_SECOND)
        dc.FillSolidRect(ptCenter.x, ptCenter.y - nArm, 1, 2 * nArm + 1, clrGlyph);
}

// The state of a first or second arrow in the visual style's numbering
// (nNormal: its normal state; hot, pressed and disabled follow it).
int ThemedArrowState(const BarData& data, int nPart, int nNormal, int nHover, bool bHoverStates)
{
    // Relies on the order of the arrow states in vssym32.h, where normal, hot, pressed and
    // disabled follow each other for each direction: 1 to 4 for up, 5 to 8 for down. The hover
    // states lie apart from these, so the caller passes them in. They apply when the mouse is over
    // another part of the bar.
    if (!data.m_bEnabled)
        return nNormal + 3;
    if (data.m_nHotPart == nPart)
        return data.m_bPressed ? nNormal + 2 : nNormal + 1;
    if (bHoverStates && data.m_nHotPart != BarData::PART_NONE)
        return nHover;
    return nNormal;
}

// Page areas and thumb: 4 disabled, 3 pressed, 2 hot, 1 normal.
int ThemedPartState(const BarData& data, int nPart)
{
    if (!data.m_bEnabled)
        return 4;
    if (data.m_nHotPart == nPart)
        return data.m_bPressed ? 3 : 2;
    return 1;
}

// Through the visual style's "SCROLLBAR" class; false (nothing drawn) when
// control theming is off or the class does not open.
bool PaintThemedScrollBar(CDC& dc, const BarData& data)
{
    CExtUxTheme& uxTheme = g_PaintManager.m_UxTheme;
    if (!uxTheme.IsControlThemingActive(true))
        return false;
    CWnd* pWnd = WndWithHandleOf(data.m_pScrollBar);
    // A record without a window still gets a theme, opened for the desktop window.
    const HWND hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : ::GetDesktopWindow();
    if (uxTheme.OpenThemeForWindow(hWnd, L"SCROLLBAR") == nullptr)
        return false;
    const bool bHorz = data.m_bHorzBar;
    // The arrow hover states exist from Windows Vista on, so earlier systems get the normal state
    // instead.
    const bool bHoverStates = g_PaintManager.m_bOsVistaPlus;
    HDC hDC = dc.GetSafeHdc();
    auto draw = [&](const RECT& rc, int nPartId, int nStateId) {
        if (IsPaintable(dc, rc))
            uxTheme.DrawThemeBackground(hDC, nPartId, nStateId, &rc, &rc);
    };
    draw(data.m_rcArrowFirst, SBP_ARROWBTN,
         ThemedArrowState(data, BarData::PART_ARROW_FIRST, bHorz ? ABS_LEFTNORMAL : ABS_UPNORMAL,
                          bHorz ? ABS_LEFTHOVER : ABS_UPHOVER, bHoverStates));
    draw(data.m_rcArrowSecond, SBP_ARROWBTN,
         ThemedArrowState(data, BarData::PART_ARROW_SECOND, bHorz ? ABS_RIGHTNORMAL : ABS_DOWNNORMAL,
                          bHorz ? ABS_RIGHTHOVER : ABS_DOWNHOVER, bHoverStates));
    draw(data.m_rcPageAfter, bHorz ? SBP_LOWERTRACKHORZ : SBP_LOWERTRACKVERT,
         ThemedPartState(data, BarData::PART_PAGE_AFTER));
    draw(data.m_rcPageBefore, bHorz ? SBP_UPPERTRACKHORZ : SBP_UPPERTRACKVERT,
         ThemedPartState(data, BarData::PART_PAGE_BEFORE));
    if (data.m_bEnabled)
    {
        draw(data.m_rcThumb, bHorz ? SBP_THUMBBTNHORZ : SBP_THUMBBTNVERT, ThemedPartState(data, BarData::PART_THUMB));
        // The gripper is drawn over the thumb in the same rectangle, so it has to come after it.
        draw(data.m_rcThumb, bHorz ? SBP_GRIPPERHORZ : SBP_GRIPPERVERT, 0);
    }
    // The returns above happen before a theme is open, so this is the one place that has to close
    // it, after the last draw.
    uxTheme.CloseCachedTheme();
    return true;
}

// The classic look of the platform's frame controls.
void PaintClassicParts(CDC& dc, CExtPaintManager& pm, const BarData& data)
{
    const bool bFlatHot = pm.m_bScrollBarFlatHot;
    UINT nExtra = 0;
    // The flat look is for a bar with no hot part. As soon as some part is hot, both arrows are
    // drawn raised.
    if (!data.m_bEnabled)
        nExtra = DFCS_INACTIVE;
    else if (data.m_nHotPart == BarData::PART_NONE && bFlatHot)
        nExtra = DFCS_FLAT;
    const bool bHorz = data.m_bHorzBar;
    const struct
    {
        RECT rc;
        int nPart;
        UINT nKind;
    } arrArrows[] = {
        {data.m_rcArrowFirst, BarData::PART_ARROW_FIRST, UINT(bHorz ? DFCS_SCROLLLEFT : DFCS_SCROLLUP)},
        {data.m_rcArrowSecond, BarData::PART_ARROW_SECOND, UINT(bHorz ? DFCS_SCROLLRIGHT : DFCS_SCROLLDOWN)}};
    for (const auto& arrow : arrArrows)
    {
        if (!IsPaintable(dc, arrow.rc))
            continue;
        UINT nState = arrow.nKind | nExtra;
        if (data.m_bEnabled && data.m_nHotPart == arrow.nPart && data.m_bPressed)
            nState |= DFCS_PUSHED | DFCS_FLAT;
        // DrawFrameControl takes a rectangle it may change, and the table entry is const, so a
        // copy is passed.
        RECT rc = arrow.rc;
        dc.DrawFrameControl(&rc, DFC_SCROLL, nState);
    }
    if (!data.m_bEnabled)
        return;
    // Paint has already filled the bar with the light brush, so a page area needs painting only
    // while it is hot or pressed.
    if (data.m_nHotPart == BarData::PART_PAGE_BEFORE || data.m_nHotPart == BarData::PART_PAGE_AFTER)
    {
        const RECT rcPage = data.GetPartRect(data.m_nHotPart);
        if (IsPaintable(dc, rcPage))
        {
            if (data.m_bPressed)
                dc.FillRect(&rcPage, &pm.m_brushDarkestSys);
            else if (bFlatHot)
                dc.FillRect(&rcPage, &pm.m_brushDarkSys);
        }
    }
    if (IsPaintable(dc, data.m_rcThumb))
    {
        UINT nState = DFCS_BUTTONPUSH;
        // The thumb is drawn pushed only in themes with the flat-hot look. In others a pressed
        // thumb looks the same as a resting one.
        if (data.m_nHotPart == BarData::PART_THUMB && data.m_bPressed && bFlatHot)
            nState |= DFCS_PUSHED | DFCS_FLAT;
        RECT rc = data.m_rcThumb;
        dc.DrawFrameControl(&rc, DFC_BUTTON, nState);
    }
}

// Where a skin part is drawn: its rectangle in the record, arrows, thumb and
// their glyphs and gripper inset by the skin's part inset.
RECT SkinPartRect(const BarData& data, const SkinData& skin, int nPart)
{
    // The inset is left out on the side of an arrow that faces the track, and along the bar for
    // the thumb, so neighbouring parts still touch. With 1 on each side, a horizontal bar's first
    // arrow of 0,0,17,17 becomes 1,1,17,16, and a second arrow of 200,0,217,17 becomes
    // 200,1,216,16.
    const RECT& rcInset = skin.m_rcPartInset;
    const bool bHorz = data.m_bHorzBar;
    RECT rc = {};
    switch (nPart)
    {
    case SkinData::PART_TRACK:
        return data.m_rcTrack;
    case SkinData::PART_PAGE_BEFORE:
        return data.m_rcPageBefore;
    case SkinData::PART_PAGE_AFTER:
        return data.m_rcPageAfter;
    case SkinData::PART_ARROW_FIRST:
    case SkinData::PART_GLYPH_FIRST:
        rc = data.m_rcArrowFirst;
        rc.left += rcInset.left;
        rc.top += rcInset.top;
        if (bHorz)
            rc.bottom -= rcInset.bottom;
        else
            rc.right -= rcInset.right;
        return rc;
    case SkinData::PART_ARROW_SECOND:
    case SkinData::PART_GLYPH_SECOND:
        rc = data.m_rcArrowSecond;
        if (bHorz)
            rc.top += rcInset.top;
        else
            rc.left += rcInset.left;
        rc.right -= rcInset.right;
        rc.bottom -= rcInset.bottom;
        return rc;
    case SkinData::PART_THUMB:
    // The gripper gets the thumb's full rectangle, as a glyph gets its arrow's. PaintSkin centres
    // the image inside it.
    case SkinData::PART_GRIPPER:
        rc = data.m_rcThumb;
        if (bHorz)
        {
            rc.top += rcInset.top;
            rc.bottom -= rcInset.bottom;
        }
        else
        {
            rc.left += rcInset.left;
            rc.right -= rcInset.right;
        }
        return rc;
    default:
        return rc;
    }
}

// The hit-test part a skin part belongs to (-1 for the whole track).
int OwnerPart(int nSkinPart)
{
    switch (nSkinPart)
    {
    case SkinData::PART_GLYPH_FIRST:
        return BarData::PART_ARROW_FIRST;
    case SkinData::PART_GLYPH_SECOND:
        return BarData::PART_ARROW_SECOND;
    case SkinData::PART_GRIPPER:
        return BarData::PART_THUMB;
    case SkinData::PART_TRACK:
        return BarData::PART_NONE;
    default:
        // Arrows, page areas and thumb are returned unchanged, so their numbers in the skin set
        // and in the bar record must stay equal.
        return nSkinPart;
    }
}

} // namespace

int CExtPaintManager::PAINTSCROLLBARDATA::GetSkinPartState(int nSkinPart) const
{
    if (!m_bEnabled)
        return SCROLLBARSKINDATA::STATE_DISABLED;
    const int nOwner = OwnerPart(nSkinPart);
    // The test for PART_NONE is needed for the track, whose owner is PART_NONE. Without it the
    // track would count as hot whenever no part is hot.
    if (nOwner != PART_NONE && nOwner == m_nHotPart)
        return m_bPressed ? SCROLLBARSKINDATA::STATE_PRESSED : SCROLLBARSKINDATA::STATE_HOT;
    // STATE_BAR_HOT means that some other part is hot. This is how the arrows change their look
    // while the mouse is over the thumb.
    return m_nHotPart == PART_NONE ? SCROLLBARSKINDATA::STATE_NORMAL : SCROLLBARSKINDATA::STATE_BAR_HOT;
}

RECT CExtPaintManager::PAINTSCROLLBARDATA::GetSkinPartRect(const SCROLLBARSKINDATA& skin, int nSkinPart) const
{
    return SkinPartRect(*this, skin, nSkinPart);
}

// Tries the looks in order: the theme's skin, then the drawn zoom slider, then the visual style,
// then classic parts. Each step runs only when those before it did not paint, and
// PaintThemedScrollBar must draw nothing before it returns false.
void CExtPaintManager::PAINTSCROLLBARDATA::Paint(CDC& dc, CExtPaintManager* pPM)
{
    if (pPM == nullptr || !IsPaintable(dc, m_rcClient))
        return;
    SCROLLBARSKINDATA* pSkin = pPM->GetScrollBarSkinData(m_bHorzBar, m_pScrollBar, m_lParam, m_bFirstSkinSet);
    if (pSkin != nullptr)
    {
        PaintSkin(dc, pPM, *pSkin, 255);
        return;
    }
    ClipToRect clip(dc, m_rcClient);
    if (IsZoomSlider(m_pScrollBar))
    {
        PaintZoomBackground(dc, *pPM, *this);
        PaintZoomLine(dc, *this, pPM->GetColor(COLOR_BTNSHADOW, m_pScrollBar, m_lParam),
                      pPM->GetColor(COLOR_3DHIGHLIGHT, m_pScrollBar, m_lParam), 0);
        for (int nPart : {PART_ARROW_SECOND, PART_ARROW_FIRST, PART_THUMB})
            PaintZoomButton(dc, *pPM, *this, nPart);
        return;
    }
    // The background comes first, because the classic parts leave resting page areas unpainted and
    // the visual style parts may be partly transparent.
    dc.FillRect(&m_rcClient, &pPM->m_brushLightSys);
    if (!PaintThemedScrollBar(dc, *this))
        PaintClassicParts(dc, *pPM, *this);
}

// Paints back to front: background, track image, then each part as fill and image. The constant
// alpha reaches the part images alone; fills and track image are drawn at full strength. The
// manager may be null for an ordinary scroll bar, as it is used just for zoom sliders, which can
// supply their own. The result is 0 on both paths.
int CExtPaintManager::PAINTSCROLLBARDATA::PaintSkin(CDC& dc, CExtPaintManager* pPM, const SCROLLBARSKINDATA& skin,
                                                    BYTE nConstantAlpha)
{
    const bool bZoom = IsZoomSlider(m_pScrollBar);
    if (pPM == nullptr && bZoom)
        pPM = dynamic_cast<CExtScrollBarThemeServices*>(m_pScrollBar)->GetScrollBarPaintManager();
    if (!IsPaintable(dc, m_rcClient))
        return 0;
    ClipToRect clip(dc, m_rcClient);
    HDC hDC = dc.GetSafeHdc();
    if (bZoom && pPM != nullptr)
    {
        PaintZoomBackground(dc, *pPM, *this);
        const CSize sizeThumb = skin.GetPart(SCROLLBARSKINDATA::STATE_BAR_HOT, SCROLLBARSKINDATA::PART_THUMB).GetSize();
        // Moves the centre tick by half the thumb's length less 2 pixels. A thumb image 11 wide
        // gives a shift of 3.
        const int nShift = (m_bHorzBar ? sizeThumb.cx : sizeThumb.cy) / 2 - 2;
        PaintZoomLine(dc, *this, skin.m_arrClrTrack[m_bEnabled ? 1 : 3], skin.m_arrClrTrack[m_bEnabled ? 0 : 2],
                      nShift);
    }
    // The track image is stretched over the whole client rectangle, arrows included, and copied
    // without blending. It must therefore be drawn before the parts.
    if (!skin.m_bmpTrack.IsEmpty())
        skin.m_bmpTrack.DrawSkinAll(hDC, m_rcClient, skin.m_rcTrackPadding, CExtBitmap::SKIN_STRETCH, true, true,
                                    SRCCOPY);

    // Zoom sliders on a screen of more than 96 DPI with scaling on: images
    // stretched to seven eighths of their scaled size.
    const bool bScaledZoom = bZoom && pPM != nullptr && g_PaintManager.m_nDpiX > 96 && g_PaintManager.m_nDpiY > 96 &&
                             pPM->IsUiScalingEnabled(0) && pPM->IsUiScalingEnabled(1);
    // Back to front: glyphs after the arrows and the gripper after the thumb, or they would be
    // covered by the images they belong on.
    const int arrOrder[] = {
        SCROLLBARSKINDATA::PART_TRACK,       SCROLLBARSKINDATA::PART_PAGE_BEFORE,  SCROLLBARSKINDATA::PART_PAGE_AFTER,
        SCROLLBARSKINDATA::PART_ARROW_FIRST, SCROLLBARSKINDATA::PART_ARROW_SECOND, SCROLLBARSKINDATA::PART_THUMB,
        SCROLLBARSKINDATA::PART_GLYPH_FIRST, SCROLLBARSKINDATA::PART_GLYPH_SECOND, SCROLLBARSKINDATA::PART_GRIPPER};
    for (const int nPart : arrOrder)
    {
        const RECT rcPart = SkinPartRect(*this, skin, nPart);
        if (IsEmptyArea(rcPart))
            continue;
        // Depends on the numbering of the skin parts: glyphs and gripper must not come below
        // PART_GLYPH_FIRST, and the parts that are stretched and filled must. Zoom slider images
        // are centred whatever their part.
        const bool bCentred = bZoom || nPart >= SCROLLBARSKINDATA::PART_GLYPH_FIRST;
        RECT rcMargins = {};
        COLORREF clrFill = COLORREF(-1);
        const CExtBitmapCache& bmp = skin.GetPart(GetSkinPartState(nPart), nPart, &rcMargins, &clrFill);
        // The fill goes under the image, so it shows through transparent pixels and also serves
        // parts that have no image.
        if (nPart < SCROLLBARSKINDATA::PART_GLYPH_FIRST && clrFill != COLORREF(-1))
            dc.FillSolidRect(&rcPart, clrFill);
        if (bmp.IsEmpty())
            continue;
        const CSize sizeImage = bmp.GetSize();
        const int cxPart = rcPart.right - rcPart.left, cyPart = rcPart.bottom - rcPart.top;
        // Glyphs and gripper of a scroll bar only where they fit inside
        // the part's margins.
        const bool bFits = sizeImage.cx < cxPart - rcMargins.left - rcMargins.right &&
                           sizeImage.cy < cyPart - rcMargins.top - rcMargins.bottom;
        // The comparison is strict. In a part 17 wide with margins of 3 on both sides, 11 pixels
        // are left, and an image up to 10 wide is drawn.
        if (bCentred && !bZoom && !bFits)
            continue;
        if (nPart == SCROLLBARSKINDATA::PART_GRIPPER)
        {
            const int nThumb = m_bHorzBar ? m_rcThumb.right - m_rcThumb.left : m_rcThumb.bottom - m_rcThumb.top;
            const int nGripper = m_bHorzBar ? sizeImage.cx : sizeImage.cy;
            // The gripper needs 5 pixels of thumb beyond its own length: on a thumb of 13, a
            // gripper of 8 is drawn and one of 9 is left out.
            if (IsEmptyArea(m_rcThumb) || nGripper > nThumb - 5)
                continue;
        }
        RECT rcDraw = rcPart;
        int nMode = bCentred ? CExtBitmap::SKIN_CENTER : CExtBitmap::SKIN_STRETCH;
        if (bScaledZoom)
        {
            // If UiScale turns 16 into 24, the image is drawn 21 wide, and in a part 24 wide it
            // starts 1 pixel in. When the result equals the image's own size, it stays centred and
            // unstretched.
            const int cx = ::MulDiv(pPM->UiScale(sizeImage.cx, 0), 7, 8);
            const int cy = ::MulDiv(pPM->UiScale(sizeImage.cy, 1), 7, 8);
            if (cx != sizeImage.cx || cy != sizeImage.cy)
            {
                rcDraw.left = rcPart.left + (cxPart - cx) / 2;
                rcDraw.top = rcPart.top + (cyPart - cy) / 2;
                rcDraw.right = rcDraw.left + cx;
                rcDraw.bottom = rcDraw.top + cy;
                nMode = CExtBitmap::SKIN_STRETCH;
            }
        }
        bmp.AlphaBlendSkinAll(hDC, rcDraw, rcMargins, nMode, true, true, nConstantAlpha);
    }
    return 0;
}

// The theme passes itself on, so the skin lookup and the colours in Paint are those of the manager
// that was called.
void CExtPaintManager::PaintScrollBar(CDC& dc, PAINTSCROLLBARDATA& data)
{
    data.Paint(dc, this);
}
