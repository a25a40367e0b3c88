// The tools of CExtImageEditWnd: choosing a tool, the press that starts a
// stroke, the move steps and airbrush ticks that paint, the end of a stroke
// and the cursor.
#include "toolkit/toolbar/iconedit/image_edit_wnd.h"

#include "toolkit/base/resource_manager.h"
#include "toolkit/toolbar/iconedit/iconedit_ids.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Turns mouse presses, moves, releases and timer ticks into changes of the current image state.
// HandleButton starts either a drag of the selection or a stroke; HandleMouseMove passes later
// points to the drag steps or to StrokeStep, and EndStroke resets the shared stroke fields
// whichever way it ends. Painting strokes push an undo state before the first pixel, so they draw
// into a fresh entry and the picture from before the stroke stays behind it. Lines and shapes are
// restored from there before each redraw, and a cancelled stroke is undone by removing its entry.
constexpr double kImageEditPi = 3.14159265358979323846;
// In image pixels. Wider than the largest dab, which is 6 pixels, so the repainted area takes in
// what spills over the end points.
constexpr int kStrokeInvalidateMargin = 30;

bool IsBrushTool(int nTool)
{
    return nTool >= CExtImageEditWnd::TOOL_BRUSH_FIRST && nTool <= CExtImageEditWnd::TOOL_BRUSH_LAST;
}

bool IsAirbrushTool(int nTool)
{
    return nTool >= CExtImageEditWnd::TOOL_AIRBRUSH_FIRST && nTool <= CExtImageEditWnd::TOOL_AIRBRUSH_LAST;
}

bool IsLineTool(int nTool)
{
    return nTool >= CExtImageEditWnd::TOOL_LINE_FIRST && nTool <= CExtImageEditWnd::TOOL_LINE_LAST;
}

bool IsShapeTool(int nTool)
{
    // The upper bound is exclusive because TOOL_COUNT is one past the last tool, unlike the
    // inclusive LAST values above.
    return nTool >= CExtImageEditWnd::TOOL_SHAPE_FIRST && nTool < CExtImageEditWnd::TOOL_COUNT;
}

// The undo action a stroke of a tool records (0: none).
int StrokeAction(int nTool)
{
    if (nTool == CExtImageEditWnd::TOOL_PENCIL)
        return CExtImageEditWnd::ACTION_PENCIL;
    if (IsBrushTool(nTool))
        return CExtImageEditWnd::ACTION_BRUSH;
    if (IsAirbrushTool(nTool))
        return CExtImageEditWnd::ACTION_AIRBRUSH;
    if (IsLineTool(nTool))
        return CExtImageEditWnd::ACTION_LINE;
    // Tools that differ only in pen width share one action. Rectangles record 9 as outlines, 10
    // when filled and 11 for the fill-only tool; rounded rectangles and ellipses follow with 12 to
    // 14 and 15 to 17.
    if (nTool >= 32 && nTool <= 36)
        return 9;
    if (nTool >= 37 && nTool <= 41)
        return 10;
    if (nTool >= 42 && nTool <= 46)
        return 12;
    if (nTool >= 47 && nTool <= 51)
        return 13;
    if (nTool >= 52 && nTool <= 56)
        return 15;
    if (nTool >= 57 && nTool <= 61)
        return 16;
    if (nTool == CExtImageEditWnd::TOOL_RECT_FILL_ONLY)
        return 11;
    if (nTool == CExtImageEditWnd::TOOL_ROUND_RECT_FILL_ONLY)
        return 14;
    if (nTool == CExtImageEditWnd::TOOL_ELLIPSE_FILL_ONLY)
        return 17;
    return CExtImageEditWnd::ACTION_NONE;
}

CRect NormalizedRect(CPoint pt0, CPoint pt1)
{
    // Right and bottom are the larger coordinates themselves, not one past them, so callers that
    // need the last pixel covered widen the result.
    return CRect(std::min(pt0.x, pt1.x), std::min(pt0.y, pt1.y), std::max(pt0.x, pt1.x), std::max(pt0.y, pt1.y));
}

int SignOf(int n)
{
    return n > 0 ? 1 : n < 0 ? -1 : 0;
}

} // namespace

// ---- the drawing functions -------------------------------------------------------------

UINT ImageEditToolCursorId(int nTool)
{
    if (nTool == CExtImageEditWnd::TOOL_SELECT)
        return IDC_EXT_IMAGEEDIT_SELECT;
    if (nTool == CExtImageEditWnd::TOOL_PICK_COLOR)
        return IDC_EXT_IMAGEEDIT_PICK_COLOR;
    if (nTool == CExtImageEditWnd::TOOL_FILL)
        return IDC_EXT_IMAGEEDIT_FILL;
    if (nTool == CExtImageEditWnd::TOOL_ZOOM)
        return IDC_EXT_IMAGEEDIT_ZOOM;
    if (nTool == CExtImageEditWnd::TOOL_PENCIL)
        return IDC_EXT_IMAGEEDIT_PENCIL;
    if (IsBrushTool(nTool))
        return IDC_EXT_IMAGEEDIT_BRUSH;
    if (IsAirbrushTool(nTool))
        return IDC_EXT_IMAGEEDIT_AIRBRUSH;
    if (IsLineTool(nTool))
        return IDC_EXT_IMAGEEDIT_LINE;
    if ((nTool >= 32 && nTool <= 41) || nTool == CExtImageEditWnd::TOOL_RECT_FILL_ONLY)
        return IDC_EXT_IMAGEEDIT_RECTANGLE;
    if ((nTool >= 42 && nTool <= 51) || nTool == CExtImageEditWnd::TOOL_ROUND_RECT_FILL_ONLY)
        return IDC_EXT_IMAGEEDIT_ROUND_RECTANGLE;
    if ((nTool >= 52 && nTool <= 61) || nTool == CExtImageEditWnd::TOOL_ELLIPSE_FILL_ONLY)
        return IDC_EXT_IMAGEEDIT_ELLIPSE;
    // Zero means that the tool has no cursor of its own; UpdateCursor then shows the cross.
    return 0;
}

// Draws one segment for the brush tools 5 to 16 and the line tools 20 to 31, each group holding
// circles, squares and two diagonals in three sizes. Equal end points still paint one dab. An
// unset colour or another tool number draws nothing.
void ImageEditDrawStroke(int nTool, HBITMAP hImage, COLORREF clr, int x0, int y0, int x1, int y1)
{
    if (hImage == nullptr || clr == static_cast<COLORREF>(-1))
        return;
    CExtImageEditWnd::CSurfaceDC dc(hImage);
    if (!dc.IsValid())
        return;
    const int nSize = (nTool == 5 || nTool == 8 || nTool == 20 || nTool == 23)   ? 2
                      : (nTool == 6 || nTool == 9 || nTool == 21 || nTool == 24) ? 4
                                                                                 : 6;
    // Circles: one wide line.
    if ((nTool >= 5 && nTool <= 7) || (nTool >= 20 && nTool <= 22))
    {
        CPen pen;
        // The line tools use half the brush width: 20, 21 and 22 draw 1, 2 and 3 pixels wide where
        // the brushes 5, 6 and 7 draw 2, 4 and 6.
        if (!pen.CreatePen(PS_SOLID, nTool <= 7 ? nSize : nSize / 2, clr))
            return;
        CPen* pOld = dc.SelectObject(&pen);
        dc.MoveTo(x0, y0);
        dc.LineTo(x1, y1);
        // A line one pixel wide leaves out its end point, while the round ends of wider pens cover
        // it.
        if (nTool == 20)
            dc.SetPixel(x1, y1, clr);
        dc.SelectObject(pOld);
        return;
    }
    const bool bSquare = (nTool >= 8 && nTool <= 10) || (nTool >= 23 && nTool <= 25);
    const bool bLeftDiagonal = (nTool >= 11 && nTool <= 13) || (nTool >= 26 && nTool <= 28);
    const bool bRightDiagonal = (nTool >= 14 && nTool <= 16) || (nTool >= 29 && nTool <= 31);
    if (!bSquare && !bLeftDiagonal && !bRightDiagonal)
        return;
    // The diagonals' half extent: 1, 2, 3 for the small, medium and large ones.
    const int nStep = (nTool - (nTool <= 16 ? 11 : 26)) % 3 + 1;
    // As y grows downwards, the left diagonal runs from lower left to upper right and the right
    // one from lower right to upper left.
    const int kx = bLeftDiagonal ? nStep : -nStep;
    const int ky = -nStep;
    CPen pen;
    CBrush brush;
    // Squares need only the brush, which FillRect takes directly, and diagonals only the pen, so
    // just one of the two is created.
    if (bSquare ? !brush.CreateSolidBrush(clr) : !pen.CreatePen(PS_SOLID, 1, clr))
        return;
    CPen* pOldPen = bSquare ? nullptr : dc.SelectObject(&pen);
    auto fnDab = [&](int x, int y) {
        if (bSquare)
        {
            const CRect rc(x, y, x + nSize, y + nSize);
            dc.FillRect(&rc, &brush);
            return;
        }
        // LineTo omits its end point. Tool 12 at (10, 10) goes from (8, 12) towards (12, 8) and
        // paints four pixels.
        dc.MoveTo(x - kx, y - ky);
        dc.LineTo(x + kx, y + ky);
    };
    const int dx = std::abs(x0 - x1);
    const int dy = std::abs(y0 - y1);
    // One dab per pixel along the longer axis, both ends included. From (0, 0) to (4, 2) the dabs
    // fall on (0, 0), (1, 1), (2, 1), (3, 2) and (4, 2), as MulDiv rounds halves up.
    const int nCount = std::max(dx, dy);
    int xPrev = x0, yPrev = y0;
    for (int i = 0; i <= nCount; ++i)
    {
        int u, v;
        if (dx > dy)
        {
            u = i;
            v = dy == 0 ? 0 : ::MulDiv(i, dy, dx);
        }
        else
        {
            v = i;
            u = dx == 0 ? 0 : ::MulDiv(i, dx, std::max(dy, 1));
        }
        // u and v count away from the start point: where x1 is smaller, the smaller x plus dx - u
        // is the same as x0 - u.
        const int x = std::min(x0, x1) + (x1 < x0 ? dx - u : u);
        const int y = std::min(y0, y1) + (y1 < y0 ? dy - v : v);
        fnDab(x, y);
        // A diagonal step leaves a hole between two diagonal dabs: one more
        // dab at the neighbour position closes it.
        if (!bSquare && i > 0 && std::abs(x - xPrev) == 1 && std::abs(y - yPrev) == 1)
        {
            if (dx > dy)
            {
                if (bLeftDiagonal)
                    fnDab(xPrev, y);
                else
                    fnDab(x, y - SignOf(y1 - y0));
            }
            else
            {
                if (bLeftDiagonal)
                    fnDab(x, yPrev);
                else
                    fnDab(x - SignOf(x1 - x0), y);
            }
        }
        xPrev = x;
        yPrev = y;
    }
    if (pOldPen != nullptr)
        dc.SelectObject(pOldPen);
}

// clr1 is the outline and clr2 the filling, while a fill-only shape uses clr1 for its filling.
// bSwap exchanges the two, as a stroke with the right button asks for.
void ImageEditDrawShape(int nTool, HBITMAP hImage, COLORREF clr1, COLORREF clr2, int x0, int y0, int x1, int y1,
                        bool bSwap)
{
    if (hImage == nullptr || nTool < CExtImageEditWnd::TOOL_SHAPE_FIRST || nTool >= CExtImageEditWnd::TOOL_COUNT)
        return;
    // Inclusive corners.
    (x1 < x0 ? x0 : x1) += 1;
    (y1 < y0 ? y0 : y1) += 1;
    const COLORREF clrNone = static_cast<COLORREF>(-1);
    int nWidth = 0;
    COLORREF clrPen = clr1;
    COLORREF clrFill = clrNone;
    const bool bFillOnly = nTool >= CExtImageEditWnd::TOOL_RECT_FILL_ONLY;
    if (bFillOnly)
    {
        clrPen = clrNone;
        clrFill = clr1;
    }
    else
    {
        // A tool 7 above TOOL_SHAPE_FIRST is filled and has a pen 7 % 5 + 1 = 3 wide.
        const int nVariant = (nTool - CExtImageEditWnd::TOOL_SHAPE_FIRST) % 10; // 0..4 outline, 5..9 filled
        nWidth = nVariant % 5 + 1;
        if (nVariant >= 5)
            clrFill = clr2;
    }
    CRect rc(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
    // Without a pen a shape fills one pixel less at the right and bottom.
    if (bFillOnly)
        rc = CRect(rc.left, rc.top, rc.right + 1, rc.bottom + 1);
    if (bSwap)
    {
        if (clrPen == clr1 && clrPen != clrNone)
            clrPen = clr2;
        // An absent filling stays absent, so swapping never fills an outline shape.
        if (clrFill != clrNone)
            clrFill = clrFill == clr1 ? clr2 : clr1;
    }
    CExtImageEditWnd::CSurfaceDC dc(hImage);
    if (!dc.IsValid())
        return;
    CPen pen;
    CBrush brush;
    CGdiObject* pOldPen = nullptr;
    CGdiObject* pOldBrush = nullptr;
    // A stock null object stands in where a colour is unset or creation fails; otherwise the DC's
    // default black pen or white brush would be used.
    if (clrPen != clrNone && nWidth > 0 && pen.CreatePen(PS_SOLID, nWidth, clrPen))
        pOldPen = dc.SelectObject(&pen);
    else
        pOldPen = dc.SelectStockObject(NULL_PEN);
    if (clrFill != clrNone && brush.CreateSolidBrush(clrFill))
        pOldBrush = dc.SelectObject(&brush);
    else
        pOldBrush = dc.SelectStockObject(NULL_BRUSH);
    const bool bRect = (nTool >= 32 && nTool <= 41) || nTool == CExtImageEditWnd::TOOL_RECT_FILL_ONLY;
    const bool bRound = (nTool >= 42 && nTool <= 51) || nTool == CExtImageEditWnd::TOOL_ROUND_RECT_FILL_ONLY;
    if (bRect)
        dc.Rectangle(&rc);
    else if (bRound)
        dc.RoundRect(rc.left, rc.top, rc.right, rc.bottom, rc.Width() / 2, rc.Height() / 2);
    else
        dc.Ellipse(&rc);
    // pen and brush are destroyed before dc, as they were declared after it, so both have to be
    // out of the DC by then.
    dc.SelectObject(pOldBrush);
    dc.SelectObject(pOldPen);
}

// ---- the tools -----------------------------------------------------------------------------

void CExtImageEditWnd::GetAirbrushParams(UINT* pnTimerId, UINT* pnInterval, int nTool, int* pnRadius, int* pnDots) const
{
    if (pnTimerId != nullptr)
        *pnTimerId = AIRBRUSH_TIMER_ID;
    if (pnInterval != nullptr)
        *pnInterval = AIRBRUSH_INTERVAL_MS;
    // A tool other than the three airbrushes gets a radius and dot count of 0, on which
    // OnAirbrushTick paints nothing.
    int nRadius = 0, nDots = 0;
    switch (nTool)
    {
    case 17:
        nRadius = 4;
        nDots = 5;
        break;
    case 18:
        nRadius = 7;
        nDots = 10;
        break;
    case 19:
        nRadius = 13;
        nDots = 20;
        break;
    default:
        break;
    }
    if (pnRadius != nullptr)
        *pnRadius = nRadius;
    if (pnDots != nullptr)
        *pnDots = nDots;
}

// Returns the tool that was active before. Choosing the current tool again changes nothing, but it
// still sends WM_CANCELMODE and returns the older remembered tool.
int CExtImageEditWnd::SetTool(int nTool)
{
    if (m_hWnd != nullptr)
        SendMessage(WM_CANCELMODE);
    if (nTool == m_nTool)
        return m_nPreviousTool;
    // Zooming keeps the selection; other tools end it first, which draws floating pixels into the
    // image without a new undo state.
    if (nTool != TOOL_ZOOM && !Current().m_rcSelection.IsRectEmpty())
    {
        DropSelection();
        if (m_hWnd != nullptr)
            Invalidate(FALSE);
    }
    // Remembered so that picking a colour can go back to the tool used before it.
    m_nPreviousTool = m_nTool;
    m_nTool = (nTool >= 0 && nTool < TOOL_COUNT) ? nTool : TOOL_SELECT;
    UpdateCursor();
    return m_nPreviousTool;
}

COLORREF CExtImageEditWnd::GetStrokeColor(UINT nFlags) const
{
    return (nFlags & MK_LBUTTON) != 0 ? m_clrLeft : m_clrRight;
}

// Returns true when the event was used up. On a release the stroke fields are evaluated before
// EndStroke, which resets them.
bool CExtImageEditWnd::HandleButton(bool bPressed, UINT nFlags, int x, int y)
{
    if (m_hWnd == nullptr)
        return false;
    const CPoint ptClient(x, y);
    if (!bPressed)
    {
        if (m_nDragHandle < 0)
        {
            if (m_bStrokeActive && m_nStrokeTool == TOOL_SELECT)
            {
                // The band goes with the repaint below.
                DropSelection();
                // DropSelection has just emptied the rectangle, so the tracked one is stored after
                // it, cut to the image. A click without movement tracks one pixel and so selects 1
                // x 1.
                IMAGEEDITDATA& entry = Current();
                entry.m_rcSelection = m_rcTracking;
                entry.m_rcSelection.IntersectRect(&entry.m_rcSelection, CRect(0, 0, entry.m_nWidth, entry.m_nHeight));
                entry.m_dwFlags |= IMAGEEDITDATA::FLAG_PLACED_BY_SELECT;
                OnSelectionChanged(entry.m_rcSelection, false);
                RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            }
            else if (m_bStrokeActive && m_nStrokeTool == TOOL_ZOOM)
            {
                // Repaints first to remove the tracking band, which exists only on the window.
                RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
                ZoomToTrackingRect();
            }
            else if (!m_bStrokeActive)
                RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        }
        else if (Current().m_rcSelection.IsRectEmpty())
            DropSelection();
        EndStroke(false);
        return true;
    }
    if (IsEditStyle(IEWS_READ_ONLY))
    {
        EndStroke(false);
        return true;
    }
    if ((nFlags & (MK_LBUTTON | MK_RBUTTON)) == 0)
        return false;
    // A press on the selection or one of its handles moves or resizes it.
    if (!m_bStrokeActive && m_nDragHandle < 0 && !IsImageEmpty())
    {
        // Tested before the tool gets the press, so that the selection can be gripped. The handles
        // lie outside the image area, so this also has to come before the bounds check below.
        const int nHit = HitTestHandles(ptClient, Current().m_rcSelection, nullptr);
        if (nHit == HIT_INSIDE)
        {
            StartSelectionMove(ClientToImagePoint(ptClient, false));
            return true;
        }
        if (nHit >= 0)
        {
            StartSelectionResize(nHit, nFlags);
            return true;
        }
    }
    const CPoint pt = ClientToImagePoint(ptClient, false);
    const CSize sizeImage = GetImageSize();
    // A new stroke has to start on the image. Once it runs, points outside are accepted.
    if (!m_bStrokeActive && (pt.x < 0 || pt.y < 0 || pt.x >= sizeImage.cx || pt.y >= sizeImage.cy))
        return false;
    // The right button zooms out by one step and starts no stroke; the left one goes on to track a
    // rectangle.
    if (m_nTool == TOOL_ZOOM && (nFlags & MK_LBUTTON) == 0)
    {
        if (m_nZoom > 1)
            SetZoom(m_nZoom - 1, true);
        return true;
    }
    FocusOnClick();
    if (m_nTool == TOOL_FILL)
    {
        // A fill is finished with the press, so it pushes its state here and takes no capture.
        PushUndoState(ACTION_FILL);
        const COLORREF clr = GetStrokeColor(nFlags);
        CSurfaceDC dc(GetBitmap());
        CBrush brush;
        if (dc.IsValid() && clr != static_cast<COLORREF>(-1) && brush.CreateSolidBrush(clr))
        {
            CBrush* pOld = dc.SelectObject(&brush);
            // FLOODFILLSURFACE spreads over the connected pixels that have the colour found at the
            // clicked point.
            dc.ExtFloodFill(pt.x, pt.y, dc.GetPixel(pt.x, pt.y), FLOODFILLSURFACE);
            dc.SelectObject(pOld);
        }
        UndoRedo(0);
        return true;
    }
    if (m_nTool == TOOL_PICK_COLOR)
    {
        COLORREF clr = static_cast<COLORREF>(-1);
        {
            CSurfaceDC dc(GetBitmap());
            if (dc.IsValid())
                clr = dc.GetPixel(pt.x, pt.y);
        }
        // CLR_INVALID has the same value as the -1 set above, so an unusable DC and a failed
        // GetPixel both leave the colours alone.
        if (clr != CLR_INVALID)
        {
            if ((nFlags & MK_LBUTTON) != 0)
                SetLeftColor(clr);
            else
                SetRightColor(clr);
        }
        // Picking is a single action: the tool chosen before it comes back, even if no colour
        // could be read.
        m_nTool = m_nPreviousTool;
        UpdateCursor();
        return true;
    }
    // Pressing the second button during a stroke is used up without restarting it.
    if (m_bStrokeActive)
        return true;
    // Has to come before the lines below, since it releases the capture and resets the stroke
    // fields they set.
    EndStroke(false);
    CExtMouseCaptureSink::SetCapture(m_hWnd);
    m_ptStrokeAnchor = m_ptStrokeLatest = pt;
    m_bStrokeActive = true;
    m_nStrokeTool = m_nTool;
    if (m_nTool == TOOL_SELECT || m_nTool == TOOL_ZOOM)
    {
        if (m_nTool == TOOL_SELECT)
            DropSelection();
        // The dropped selection must be off the window before the frame is inverted onto it.
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        DrawTrackingFrame();
        UpdateCursor();
        return true;
    }
    // Pushed before anything is painted; StrokeStep relies on the next older entry being the
    // picture from before the stroke.
    const int nAction = StrokeAction(m_nTool);
    if (nAction != ACTION_NONE)
        PushUndoState(nAction);
    if (IsAirbrushTool(m_nTool))
    {
        UINT nTimerId = 0, nInterval = 0;
        GetAirbrushParams(&nTimerId, &nInterval, m_nTool, nullptr, nullptr);
        // Only the timer paints for an airbrush, so it goes on spraying while the mouse is held
        // still.
        SetTimer(nTimerId, nInterval, nullptr);
        UpdateCursor();
        return true;
    }
    // A click without moving paints too.
    StrokeStep(nFlags, pt, ptClient);
    UpdateCursor();
    return true;
}

bool CExtImageEditWnd::HandleMouseMove(UINT nFlags, int x, int y)
{
    if (m_hWnd == nullptr || (nFlags & (MK_LBUTTON | MK_RBUTTON)) == 0)
        return false;
    const CPoint ptClient(x, y);
    const CPoint pt = ClientToImagePoint(ptClient, false);
    // A drag of the selection comes before a stroke; HandleButton starts only one of the two.
    if (m_nDragHandle == HANDLE_MOVE)
    {
        StepSelectionMove(nFlags, pt);
        return true;
    }
    if (m_nDragHandle >= 0)
    {
        StepSelectionResize(nFlags, pt);
        return true;
    }
    if (!m_bStrokeActive)
        return false;
    StrokeStep(nFlags, pt, ptClient);
    return true;
}

void CExtImageEditWnd::StrokeStep(UINT nFlags, CPoint pt, CPoint ptClient)
{
    const int nTool = m_nStrokeTool;
    if (nTool == TOOL_SELECT || nTool == TOOL_ZOOM)
    {
        if (nTool == TOOL_SELECT)
            pt = ClientToImagePoint(ptClient, true);
        if (pt != m_ptStrokeLatest)
        {
            const CPoint ptPrevious = m_ptStrokeLatest;
            m_ptStrokeLatest = pt;
            // Wipes the old band before the view may scroll, and the redraw after
            // EnsurePointVisible gives the new one a clean picture. Inverting over a leftover band
            // would mix the two.
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            // One zoomed pixel beyond the mouse in the direction of the movement.
            EnsurePointVisible(ptClient.x + (pt.x > ptPrevious.x ? m_nZoom : -m_nZoom),
                               ptClient.y + (pt.y > ptPrevious.y ? m_nZoom : -m_nZoom));
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            DrawTrackingFrame();
        }
        UpdateCursor();
        return;
    }
    if (nTool == TOOL_PENCIL)
    {
        const COLORREF clr = GetStrokeColor(nFlags);
        if (clr != static_cast<COLORREF>(-1))
        {
            CSurfaceDC dc(GetBitmap());
            CPen pen;
            if (dc.IsValid() && pen.CreatePen(PS_SOLID, 1, clr))
            {
                CPen* pOld = dc.SelectObject(&pen);
                // Starts at the last point, so quick movements leave no gaps. For a plain click
                // both points are equal, LineTo paints nothing, and SetPixel below sets the one
                // pixel.
                dc.MoveTo(m_ptStrokeLatest);
                dc.LineTo(pt);
                dc.SelectObject(pOld);
                // The line leaves out its end pixel.
                dc.SetPixel(pt, clr);
            }
        }
        CRect rc = NormalizedRect(m_ptStrokeLatest, pt);
        rc.InflateRect(1, 1);
        InvalidateImageRect(rc);
        m_ptStrokeLatest = pt;
        UndoRedo(0);
        return;
    }
    if (IsBrushTool(nTool))
    {
        // A brush moves its anchor along, so each step paints just the segment since the last one.
        // Lines and shapes keep the anchor at the press.
        m_ptStrokeAnchor = m_ptStrokeLatest;
        m_ptStrokeLatest = pt;
        ImageEditDrawStroke(nTool, GetBitmap(), GetStrokeColor(nFlags), m_ptStrokeAnchor.x, m_ptStrokeAnchor.y,
                            m_ptStrokeLatest.x, m_ptStrokeLatest.y);
        CRect rc = NormalizedRect(m_ptStrokeAnchor, m_ptStrokeLatest);
        rc.InflateRect(kStrokeInvalidateMargin, kStrokeInvalidateMargin);
        InvalidateImageRect(rc);
        UndoRedo(0);
        return;
    }
    if (IsAirbrushTool(nTool))
    {
        // Only notes where to spray; OnAirbrushTick does the painting.
        m_ptStrokeLatest = pt;
        return;
    }
    if (!IsLineTool(nTool) && !IsShapeTool(nTool))
        return;
    if (IsShapeTool(nTool))
    {
        // The old outline is repainted as well, because a shape that shrinks would otherwise leave
        // parts of itself on the window.
        CRect rcOld = NormalizedRect(m_ptStrokeAnchor, m_ptStrokeLatest);
        rcOld.right += 1;
        rcOld.bottom += 1;
        InvalidateImageRect(rcOld);
    }
    m_ptStrokeLatest = pt;
    // The saved state of the stroke's start comes back before each drawing.
    if (static_cast<size_t>(m_nCurrent) + 1 < m_arrUndo.size())
        Current().AssignFrom(*m_arrUndo[static_cast<size_t>(m_nCurrent) + 1], false);
    CRect rc = NormalizedRect(m_ptStrokeAnchor, m_ptStrokeLatest);
    if (IsLineTool(nTool))
    {
        ImageEditDrawStroke(nTool, GetBitmap(), GetStrokeColor(nFlags), m_ptStrokeAnchor.x, m_ptStrokeAnchor.y,
                            m_ptStrokeLatest.x, m_ptStrokeLatest.y);
        rc.InflateRect(kStrokeInvalidateMargin, kStrokeInvalidateMargin);
    }
    else
    {
        // Both colours are passed and the right button swaps them, whereas lines pick a single
        // colour through GetStrokeColor.
        ImageEditDrawShape(nTool, GetBitmap(), m_clrLeft, m_clrRight, m_ptStrokeAnchor.x, m_ptStrokeAnchor.y,
                           m_ptStrokeLatest.x, m_ptStrokeLatest.y, (nFlags & MK_RBUTTON) != 0);
        rc = CRect(rc.left - kStrokeInvalidateMargin, rc.top - kStrokeInvalidateMargin,
                   rc.right + kStrokeInvalidateMargin + 1, rc.bottom + kStrokeInvalidateMargin + 1);
    }
    InvalidateImageRect(rc);
    NotifyTrackingRect(m_ptStrokeAnchor.x, m_ptStrokeAnchor.y, m_ptStrokeLatest.x, m_ptStrokeLatest.y);
    UndoRedo(0);
}

void CExtImageEditWnd::OnAirbrushTick()
{
    // A timer tick has no input of its own: whether a button is held now.
    const bool bLeft = ::GetAsyncKeyState(VK_LBUTTON) < 0;
    const bool bRight = ::GetAsyncKeyState(VK_RBUTTON) < 0;
    if (!IsAirbrushTool(m_nStrokeTool) || (!bLeft && !bRight))
    {
        // Ends the stroke here too, in case the button was let go without this window getting the
        // release.
        KillTimer(AIRBRUSH_TIMER_ID);
        EndStroke(false);
        return;
    }
    int nRadius = 0, nDots = 0;
    GetAirbrushParams(nullptr, nullptr, m_nStrokeTool, &nRadius, &nDots);
    if (nRadius < 1 || nDots < 1)
        return;
    const COLORREF clr = bLeft ? m_clrLeft : m_clrRight;
    const CPoint c = m_ptStrokeLatest;
    if (clr != static_cast<COLORREF>(-1))
    {
        CSurfaceDC dc(GetBitmap());
        if (!dc.IsValid())
            return;
        for (int i = 0; i < nDots; ++i)
        {
            // The distance is 0 to nRadius - 1, spread evenly, so the dots lie denser near the
            // centre. Tool 17 has radius 4 and its dots stay within 3 pixels.
            const int d = std::rand() % nRadius;
            const double a = (std::rand() % 1024) * 2.0 * kImageEditPi / 1024.0;
            dc.SetPixel(c.x + static_cast<int>(std::cos(a) * d), c.y + static_cast<int>(std::sin(a) * d), clr);
        }
    }
    InvalidateImageRect(CRect(c.x - nRadius - 1, c.y - nRadius - 1, c.x + nRadius + 1, c.y + nRadius + 1));
    UndoRedo(0);
    UpdateWindow();
}

// Finds the largest zoom at which the tracked rectangle still fits the window and scrolls to it.
void CExtImageEditWnd::ZoomToTrackingRect()
{
    CRect rcTrack = m_rcTracking;
    rcTrack.NormalizeRect();
    // Needs at least two pixels each way, so a plain click, which tracks one pixel, does not zoom.
    if (!(rcTrack.left + 1 < rcTrack.right && rcTrack.top + 1 < rcTrack.bottom))
        return;
    rcTrack.right += 1;
    rcTrack.bottom += 1;
    auto fnBand = [&]() {
        CRect rc = ImageToClientRect(rcTrack, false);
        if (IsEditStyle(IEWS_MARGIN))
            rc.InflateRect(GetFrameMargin());
        return rc;
    };
    auto fnClient = [&]() {
        CRect rc;
        GetClientRectNoBars(rc);
        return rc;
    };
    // Writes m_nZoom directly, as the window must not be repainted for the values tried on the
    // way. The scroll bars are updated because they change the client area, which is therefore
    // measured again after each step.
    auto fnSetZoom = [&](int nZoom) {
        m_nZoom = nZoom;
        UpdateScrollBars();
    };
    SetRedraw(FALSE);
    CRect R = fnBand();
    CRect C = fnClient();
    bool bWentDown = false;
    while (!(R.Width() < C.Width() && R.Height() < C.Height()) && m_nZoom > ZOOM_MIN)
    {
        fnSetZoom(m_nZoom - 1);
        R = fnBand();
        C = fnClient();
        bWentDown = true;
    }
    // Zooming in is tried only if nothing had to be reduced; otherwise the loop above has already
    // stopped at the first zoom that fits.
    if (!bWentDown && m_nZoom < ZOOM_MAX)
    {
        while (R.Height() < C.Height())
        {
            fnSetZoom(m_nZoom + 1);
            R = fnBand();
            C = fnClient();
            if (m_nZoom >= ZOOM_MAX || R.Width() >= C.Width())
                break;
        }
        // The loop stops once the band has become too large, so one step back fits again. At
        // m_nZoom window pixels per image pixel and without margins, a band of 10 in a window of
        // 64 goes up to 7, which needs 70, and returns to 6.
        if ((R.Width() >= C.Width() || R.Height() >= C.Height()) && m_nZoom > ZOOM_MIN)
        {
            fnSetZoom(m_nZoom - 1);
            R = fnBand();
        }
    }
    // The bottom-right corner is brought into view first and the top-left one last, so the latter
    // wins if both cannot be shown. The band is measured again in between because scrolling moves
    // it.
    EnsurePointVisible(R.right, R.bottom);
    R = fnBand();
    EnsurePointVisible(R.left, R.top);
    SetRedraw(TRUE);
    RefreshView();
}

// Removes the front entry, which makes the state before the stroke current again. The last
// remaining entry is never removed.
void CExtImageEditWnd::DropStrokeEntry()
{
    // The stroke's entry goes: nothing is left to redo what was cancelled.
    if (m_nCurrent == 0 && m_arrUndo.size() > 1)
        m_arrUndo.erase(m_arrUndo.begin());
    if (m_hWnd != nullptr)
    {
        UpdateScrollBars();
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
}

// Resets the state of strokes and drags. With bCancel a painting stroke also loses its undo entry
// and with it what it painted. When nothing is running the ended tool is -1, so cancelling then
// removes no entry.
void CExtImageEditWnd::EndStroke(bool bCancel)
{
    // Releasing the capture sends WM_CAPTURECHANGED to the window at once, and a call coming back
    // from there must not end the stroke a second time.
    if (m_bInEndStroke)
        return;
    m_bInEndStroke = true;
    if (m_hWnd != nullptr)
        KillTimer(AIRBRUSH_TIMER_ID);
    // Kept because the field is reset before the decision about the undo entry is made.
    const int nEndedTool = m_nStrokeTool;
    bool bChanged = false;
    if (m_bStrokeActive)
    {
        m_bStrokeActive = false;
        bChanged = true;
    }
    m_ptStrokeAnchor = m_ptStrokeLatest = CPoint(0, 0);
    m_ptDragAnchor = CPoint(0, 0);
    m_nStrokeTool = -1;
    m_nDragHandle = HANDLE_NONE;
    if (m_hWnd != nullptr && ::GetCapture() == m_hWnd)
    {
        ::ReleaseCapture();
        bChanged = true;
    }
    // Selecting, picking and zooming push no state at the press, so cancelling them must not
    // remove one.
    const bool bPaintingTool =
        nEndedTool != -1 && nEndedTool != TOOL_SELECT && nEndedTool != TOOL_PICK_COLOR && nEndedTool != TOOL_ZOOM;
    if (bCancel && bPaintingTool)
        DropStrokeEntry();
    else
    {
        UndoRedo(0);
        if (bChanged)
            RefreshView();
    }
    m_bInEndStroke = false;
    if (m_nTool == TOOL_PICK_COLOR)
        m_nTool = m_nPreviousTool;
    UpdateCursor();
    OnSelectionChanged(Current().m_rcSelection, false);
    // A finished drag must not hand the place it lifted its pixels from to the next one.
    Current().m_rcSource.SetRectEmpty();
}

// Sets the cursor only while the pointer is over this window. A running drag comes first, then a
// handle or the selection under the pointer, then the tool's cursor, and the cross if that cannot
// be loaded.
bool CExtImageEditWnd::UpdateCursor()
{
    if (m_hWnd == nullptr)
        return false;
    POINT ptScreen;
    if (!::GetCursorPos(&ptScreen) || ::WindowFromPoint(ptScreen) != m_hWnd)
        return false;
    HCURSOR hCursor = nullptr;
    if (IsEditStyle(IEWS_READ_ONLY) || IsImageEmpty())
        hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    else if (m_nDragHandle >= 0)
        hCursor = ::LoadCursor(nullptr, ImageEditHandleCursor(m_nDragHandle));
    else
    {
        // During a stroke the tool's cursor stays, even when the pointer crosses a handle.
        if (!m_bStrokeActive)
        {
            POINT ptClient = ptScreen;
            ::ScreenToClient(m_hWnd, &ptClient);
            LPCSTR pszCursor = nullptr;
            if (HitTestHandles(ptClient, Current().m_rcSelection, &pszCursor) != -1 && pszCursor != nullptr)
                hCursor = ::LoadCursor(nullptr, pszCursor);
        }
        if (hCursor == nullptr)
        {
            const UINT nId = ImageEditToolCursorId(m_bStrokeActive ? m_nStrokeTool : m_nTool);
            if (nId != 0)
                if (HINSTANCE hModule = g_ResourceManager->FindResourceHandle(RT_GROUP_CURSOR, MAKEINTRESOURCE(nId)))
                    hCursor = ::LoadCursorA(hModule, MAKEINTRESOURCE(nId));
            if (hCursor == nullptr)
                hCursor = ::LoadCursor(nullptr, IDC_CROSS);
        }
    }
    if (hCursor == nullptr)
        return false;
    ::SetCursor(hCursor);
    return true;
}
