// The editing model of CExtImageEditWnd above single pixels: the selection
// with its frame and handles, moving and stretching it, resizing the image,
// the undo stack of complete image states, clearing and the clipboard.
#include "toolkit/toolbar/iconedit/image_edit_wnd.h"

#include "toolkit/base/bitmap.h"
#include "toolkit/base/pm_bridge.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_drawing.h"

#include <algorithm>

namespace {

// Keeps image states in m_arrUndo, newest first, with m_nCurrent as the index of the shown one.
// Edits such as clearing, pasting or resizing first push a copy of the shown state and then change
// that copy, so the state before them stays at index 1 for undo or for starting over. A selection
// is a rectangle in image pixels plus, once needed, a bitmap of the lifted pixels; with
// FLAG_FLOATING set, DropSelection still has to draw those into the image. A drag is a start call,
// a step per mouse move and EndStroke, joined by m_nDragHandle and m_ptDragAnchor.
const COLORREF kNoColor = static_cast<COLORREF>(-1);

// Stretches the whole of a bitmap (of its natural size) into a rectangle of
// another, leaving out clrTransparent unless it is -1.
void BlitBitmapInto(HBITMAP hTarget, const RECT& rcTarget, HBITMAP hSource, CSize sizeSource, COLORREF clrTransparent)
{
    // GDI selects a bitmap into only one memory DC at a time, so the two handles must differ and
    // neither may still be held by another surface DC; otherwise nothing is drawn.
    CExtImageEditWnd::CSurfaceDC dcTarget(hTarget);
    CExtImageEditWnd::CSurfaceDC dcSource(hSource);
    if (!dcTarget.IsValid() || !dcSource.IsValid())
        return;
    const CRect rc(rcTarget);
    if (clrTransparent == kNoColor)
    {
        // COLORONCOLOR drops rows and columns when shrinking instead of mixing them, so no colours
        // appear that the source did not have.
        const int nOldMode = dcTarget.SetStretchBltMode(COLORONCOLOR);
        dcTarget.StretchBlt(rc.left, rc.top, rc.Width(), rc.Height(), &dcSource, 0, 0, sizeSource.cx, sizeSource.cy,
                            SRCCOPY);
        dcTarget.SetStretchBltMode(nOldMode);
    }
    else
        DrawTransparentBitmap(dcTarget.GetSafeHdc(), rc.left, rc.top, rc.Width(), rc.Height(), dcSource.GetSafeHdc(), 0,
                              0, sizeSource.cx, sizeSource.cy, clrTransparent);
}

// A new screen-compatible bitmap with a stretched copy of a bitmap.
HBITMAP StretchedCopy(HBITMAP hSource, CSize sizeSource, CSize sizeNew)
{
    // The caller owns the returned handle: Detach takes it from bmp, whose destructor would
    // otherwise delete it. Null means that the bitmap could not be created.
    CBitmap bmp;
    {
        // The bitmap is made compatible with the screen DC and not with a memory DC, since a fresh
        // memory DC holds a 1 x 1 monochrome bitmap and would give a monochrome result.
        CClientDC dcScreen(nullptr);
        if (!bmp.CreateCompatibleBitmap(&dcScreen, sizeNew.cx, sizeNew.cy))
            return nullptr;
    }
    BlitBitmapInto(static_cast<HBITMAP>(bmp.GetSafeHandle()), CRect(CPoint(0, 0), sizeNew), hSource, sizeSource,
                   kNoColor);
    return static_cast<HBITMAP>(bmp.Detach());
}

// The toolkit's OS flags allow HALFTONE stretching (the NT family).
bool IsHalftoneStretchAllowed()
{
    const CExtPmHolder* pHolder = CExtPmHolder::GetHolder();
    return pHolder != nullptr && pHolder->m_bOsNT;
}

// Reads the size from the bitmap itself. A null handle, or one GetObject cannot read, gives 0 x 0.
CSize BitmapSize(HBITMAP hBitmap)
{
    BITMAP bm = {};
    if (hBitmap == nullptr || ::GetObject(hBitmap, sizeof bm, &bm) == 0)
        return CSize(0, 0);
    return CSize(bm.bmWidth, bm.bmHeight);
}

} // namespace

// Handles are numbered clockwise from the top-left corner, as CalcHandleRects places them.
// Opposite handles differ by 4 and share a cursor: 0 and 4 lie on one diagonal, 2 and 6 on the
// other, and 3 and 7, the right and left sides, come out of the default case.
LPCSTR ImageEditHandleCursor(int nHandle)
{
    switch (nHandle)
    {
    case 0:
    case 4:
        return IDC_SIZENWSE;
    case 1:
    case 5:
        return IDC_SIZENS;
    case 2:
    case 6:
        return IDC_SIZENESW;
    case CExtImageEditWnd::HANDLE_MOVE:
        return IDC_SIZEALL;
    default:
        return IDC_SIZEWE;
    }
}

// ---- the undo stack -------------------------------------------------------------------------

void CExtImageEditWnd::DestroyEntriesFrom(size_t nFrom)
{
    // Entry 0 is kept whatever the caller asks for, because Current() needs a state to refer to.
    // m_nCurrent is not adjusted here; SetUndoDepth and ClearUndoHistory do that after the call.
    nFrom = std::max<size_t>(nFrom, 1);
    if (nFrom < m_arrUndo.size())
        m_arrUndo.erase(m_arrUndo.begin() + static_cast<std::ptrdiff_t>(nFrom), m_arrUndo.end());
}

// Puts a copy of the shown state in front and makes it the current one, so the caller's changes go
// into the copy. A reference taken from Current() before the call still refers to the older state;
// fetch it again before writing.
void CExtImageEditWnd::PushUndoState(int nActionId)
{
    // The redo states go.
    if (m_nCurrent > 0)
        m_arrUndo.erase(m_arrUndo.begin(), m_arrUndo.begin() + m_nCurrent);
    // With the newer states erased the shown one is at the front, so AssignFrom below copies the
    // right state.
    m_nCurrent = 0;
    // Makes room before the insertion. With m_nUndoDepth 4 and four entries the oldest goes, three
    // remain, and the new one brings the count back to four.
    if (static_cast<int>(m_arrUndo.size()) == m_nUndoDepth && m_nUndoDepth > 1)
        m_arrUndo.pop_back();
    auto pEntry = std::make_unique<IMAGEEDITDATA>();
    pEntry->AssignFrom(*m_arrUndo.front(), false);
    pEntry->m_nActionId = nActionId;
    m_arrUndo.insert(m_arrUndo.begin(), std::move(pEntry));
    if (m_nUndoDepth == 1 && m_arrUndo.size() > 1)
        m_arrUndo.erase(m_arrUndo.begin() + 1);
    // The place the pixels were lifted from belongs to one drag. Emptied here, it is recorded anew
    // by the first step of the next one.
    Current().m_rcSource.SetRectEmpty();
}

// Positive steps go to older states, negative ones to newer, and the result is the number really
// moved, with its sign. With five entries and m_nCurrent 1, asking for 10 moves 3, to the oldest,
// while asking for -10 moves -1, to the newest.
int CExtImageEditWnd::UndoRedo(int nSteps)
{
    // Zero returns before WM_CANCELMODE is sent, so the UndoRedo(0) calls made in the middle of a
    // stroke do not cancel it.
    if (nSteps == 0)
        return 0;
    if (m_hWnd != nullptr)
        SendMessage(WM_CANCELMODE);
    // Read only after the message above, since its handling may remove a stroke's entry and so
    // shorten the stack.
    const int nSize = static_cast<int>(m_arrUndo.size());
    int nMoved = 0;
    if (nSteps > 0)
        nMoved = std::min(nSteps, nSize - m_nCurrent - 1);
    else
        nMoved = -std::min(m_nCurrent, -nSteps);
    if (nMoved == 0)
        return 0;
    m_nCurrent += nMoved;
    if (m_hWnd != nullptr)
    {
        UpdateScrollBars();
        RefreshContent();
    }
    return nMoved;
}

void CExtImageEditWnd::SetUndoDepth(int nDepth)
{
    // The stored depth counts the shown state as well, hence the extra one: a depth of 3 keeps
    // four entries, and 0 or less is taken as 1 and keeps two.
    m_nUndoDepth = std::max(nDepth, 1) + 1;
    DestroyEntriesFrom(static_cast<size_t>(m_nUndoDepth));
    // If the shown state was among those cut off, the oldest one left is shown instead. With a
    // stored depth of 4, an index of 5 becomes 3.
    if (m_nCurrent >= m_nUndoDepth)
        m_nCurrent = m_nUndoDepth - 1;
    m_nCurrent = std::min(m_nCurrent, static_cast<int>(m_arrUndo.size()) - 1);
}

void CExtImageEditWnd::ClearUndoHistory()
{
    if (m_nCurrent > 0)
    {
        // The shown state stays the one kept.
        std::swap(m_arrUndo[0], m_arrUndo[static_cast<size_t>(m_nCurrent)]);
    }
    // Keeps only entry 0, which after the swap is the shown state; the newer and older ones are
    // both lost.
    DestroyEntriesFrom(1);
    m_nCurrent = 0;
}

int CExtImageEditWnd::GetUndoCount() const
{
    // Counts the states older than the shown one. With five entries and m_nCurrent 1 that is 3,
    // while one state can be redone.
    return static_cast<int>(m_arrUndo.size()) - m_nCurrent - 1;
}

int CExtImageEditWnd::GetRedoCount() const
{
    return m_nCurrent;
}

int CExtImageEditWnd::GetUndoAction(int nIndex) const
{
    // A negative index asks for the action of the shown state. The result is -1 where GetEntry
    // finds no entry.
    if (nIndex < 0)
        nIndex = m_nCurrent;
    const IMAGEEDITDATA* pEntry = GetEntry(nIndex);
    return pEntry != nullptr ? pEntry->m_nActionId : -1;
}

// ---- the selection ------------------------------------------------------------------------

CRect CExtImageEditWnd::GetSelectionRect(bool* pbWholeImage, bool* pbHasSelection) const
{
    const IMAGEEDITDATA& entry = Current();
    const CRect rcImage(0, 0, entry.m_nWidth, entry.m_nHeight);
    // An empty rectangle stands for no selection. Callers then get the whole image, and
    // *pbWholeImage is true both then and for a selection that covers the image exactly.
    const bool bHas = !entry.m_rcSelection.IsRectEmpty();
    if (pbHasSelection != nullptr)
        *pbHasSelection = bHas;
    if (pbWholeImage != nullptr)
        *pbWholeImage = !bHas || entry.m_rcSelection == rcImage;
    return bHas ? entry.m_rcSelection : rcImage;
}

// A null pRect selects the whole image. A rectangle is normalized first, because IntersectRect
// treats one with swapped edges as empty, and then cut to the image; one wholly outside leaves no
// selection.
void CExtImageEditWnd::SetSelection(const RECT* pRect, bool bRedraw)
{
    EndStroke(false);
    IMAGEEDITDATA& entry = Current();
    const CRect rcImage(0, 0, entry.m_nWidth, entry.m_nHeight);
    CRect rc = rcImage;
    if (pRect != nullptr)
    {
        rc = *pRect;
        rc.NormalizeRect();
        if (!rc.IntersectRect(&rc, &rcImage))
            rc.SetRectEmpty();
    }
    entry.m_rcSelection = rc;
    entry.m_rcSource.SetRectEmpty();
    if (bRedraw && m_hWnd != nullptr)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// Without bCopy the handle stays owned by the entry and lasts only as long as its bitmap does;
// with bCopy the caller gets a bitmap of its own to delete. Without a selection the result is the
// whole image, or null if bSelectionRequired is set.
HBITMAP CExtImageEditWnd::GetSelectionBitmap(bool bSelectionRequired, bool bCopy)
{
    IMAGEEDITDATA& entry = Current();
    if (!entry.HasImage())
        return nullptr;
    HBITMAP hBitmap = nullptr;
    if (!entry.m_rcSelection.IsRectEmpty())
    {
        // The pixels are lifted on first request and kept with the entry. Later calls return the
        // same bitmap, even if the image under the selection has been painted on since.
        if (entry.m_bmpSelection.GetSafeHandle() == nullptr)
        {
            HBITMAP hCopy =
                CopyBitmapRect(static_cast<HBITMAP>(entry.m_bmpImage.GetSafeHandle()), &entry.m_rcSelection);
            if (hCopy == nullptr)
                return nullptr;
            entry.m_bmpSelection.Attach(hCopy);
            entry.m_sizeSelection = entry.m_rcSelection.Size();
        }
        hBitmap = static_cast<HBITMAP>(entry.m_bmpSelection.GetSafeHandle());
    }
    else
    {
        if (bSelectionRequired)
            return nullptr;
        hBitmap = static_cast<HBITMAP>(entry.m_bmpImage.GetSafeHandle());
    }
    return bCopy ? CopyBitmapRect(hBitmap) : hBitmap;
}

// Ends the selection in the current state without an undo entry of its own. Callers that want the
// step undoable push a state first, so the older state keeps its floating pixels.
void CExtImageEditWnd::DropSelection()
{
    IMAGEEDITDATA& entry = Current();
    if (entry.m_bmpSelection.GetSafeHandle() != nullptr)
    {
        // Only a floating selection is drawn in. Otherwise the image already holds the pixels, or
        // the bitmap is just the working copy of a whole-image resize, for which the selection
        // rectangle is empty.
        if (entry.IsFlag(IMAGEEDITDATA::FLAG_FLOATING) && !entry.m_rcSelection.IsRectEmpty() && entry.HasImage())
        {
            BlitBitmapInto(static_cast<HBITMAP>(entry.m_bmpImage.GetSafeHandle()), entry.m_rcSelection,
                           static_cast<HBITMAP>(entry.m_bmpSelection.GetSafeHandle()), entry.m_sizeSelection,
                           m_clrSelectionTransparent);
            if (m_hWnd != nullptr)
                Invalidate(FALSE);
        }
        // Must follow the drawing: the surface DCs in BlitBitmapInto have let go of the bitmap by
        // then, and GDI does not delete a bitmap that is still selected.
        entry.m_bmpSelection.DeleteObject();
        entry.m_sizeSelection = CSize(0, 0);
        UndoRedo(0);
    }
    if (!entry.m_rcSelection.IsRectEmpty())
    {
        entry.m_rcSelection.SetRectEmpty();
        OnSelectionChanged(CRect(0, 0, 0, 0), false);
    }
    entry.m_dwFlags &= ~IMAGEEDITDATA::FLAG_FLOATING;
    entry.m_rcSource.SetRectEmpty();
}

bool CExtImageEditWnd::OnEscapeKey()
{
    // Cancels a running stroke first. The result tells only whether a selection was dropped, so a
    // cancelled stroke without a selection still gives false.
    EndStroke(true);
    if (Current().m_rcSelection.IsRectEmpty())
        return false;
    DropSelection();
    if (m_hWnd != nullptr)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return true;
}

void CExtImageEditWnd::FillImageRect(const RECT& rc, COLORREF clr)
{
    if (clr == kNoColor || ::IsRectEmpty(&rc))
        return;
    CSurfaceDC dc(GetBitmap());
    if (dc.IsValid())
        dc.FillSolidRect(&rc, clr);
}

void CExtImageEditWnd::InvalidateClearedArea(const RECT& rcArea)
{
    if (m_hWnd == nullptr)
        return;
    if (IsEditStyle(IEWS_IMAGE_FRAME))
        Invalidate(FALSE);
    else
    {
        // The frame and handles lie outside the area, so the area alone would leave parts of them
        // on the screen.
        CRect rc = ImageToClientRect(rcArea, false);
        rc.InflateRect(GetFrameMargin());
        rc.InflateRect(2, 2);
        InvalidateRect(&rc, FALSE);
    }
    UpdateWindow();
}

// Returns true when something was cleared or when a running stroke was ended by the call, even if
// nothing is cleared afterwards.
bool CExtImageEditWnd::ClearArea(bool bSelectionOnly, bool bRedraw)
{
    bool bDone = m_bStrokeActive;
    if (IsEditStyle(IEWS_READ_ONLY))
    {
        EndStroke(false);
        return bDone;
    }
    EndStroke(true);
    if (!Current().HasImage())
        return bDone;
    // Taken before DropSelection, which empties the selection rectangle.
    CRect rcArea = Current().m_rcSelection;
    if (rcArea.IsRectEmpty())
    {
        if (bSelectionOnly)
            return bDone;
        rcArea = CRect(0, 0, Current().m_nWidth, Current().m_nHeight);
    }
    bDone = true;
    // The order matters: the push keeps the old state, DropSelection then merges floating pixels
    // into the new one, and the fill covers them.
    PushUndoState(ACTION_CLEAR);
    DropSelection();
    FillImageRect(rcArea, m_clrRight);
    UndoRedo(0);
    if (bRedraw)
        InvalidateClearedArea(rcArea);
    return bDone;
}

// Turns the keys held during a drag into options. Ctrl stretches when the whole image is resized,
// but makes the right colour transparent when a selection is moved or resized; Shift asks for
// smooth stretching. Null pointers are skipped.
void CExtImageEditWnd::QueryTransformOptions(UINT nFlags, bool bWholeImage, bool* pbStretch, bool* pbSmooth,
                                             COLORREF* pclrTransparent, COLORREF* pclrFill)
{
    if (pbStretch != nullptr)
        *pbStretch = bWholeImage && (nFlags & MK_CONTROL) != 0;
    if (pbSmooth != nullptr)
        *pbSmooth = (nFlags & MK_SHIFT) != 0;
    if (pclrTransparent != nullptr)
        *pclrTransparent = (!bWholeImage && (nFlags & MK_CONTROL) != 0) ? m_clrRight : kNoColor;
    if (pclrFill != nullptr)
        *pclrFill = m_clrRight;
}

// ---- handles and frames -----------------------------------------------------------------

void CExtImageEditWnd::CalcHandleRects(const RECT& rcClient, CRect (&arrHandles)[8])
{
    const CRect R(rcClient);
    if (R.IsRectEmpty())
    {
        for (CRect& rc : arrHandles)
            rc.SetRectEmpty();
        return;
    }
    // The handles lie just outside the rectangle, each as large as the frame margin. For a
    // rectangle from 0 to 100 across and a margin of 6, nAcross is 106: handle 0 spans -6 to 0,
    // handle 1 spans 47 to 53 and handle 2 spans 100 to 106.
    const CSize m = GetFrameMargin();
    const CRect h0(R.left - m.cx, R.top - m.cy, R.left, R.top);
    const int nAcross = R.right + m.cx - R.left;
    const int nDown = R.bottom + m.cy - R.top;
    arrHandles[0] = h0;
    arrHandles[1] = h0 + CPoint(nAcross / 2, 0);
    arrHandles[2] = h0 + CPoint(nAcross, 0);
    arrHandles[3] = arrHandles[2] + CPoint(0, nDown / 2);
    arrHandles[4] = arrHandles[2] + CPoint(0, nDown);
    arrHandles[5] = arrHandles[1] + CPoint(0, nDown);
    arrHandles[6] = h0 + CPoint(0, nDown);
    arrHandles[7] = h0 + CPoint(0, nDown / 2);
}

// An empty rcImage asks for the handles of the whole image. The result is a handle number,
// HIT_INSIDE for the inside of a selection, or -1.
int CExtImageEditWnd::HitTestHandles(CPoint ptClient, const RECT& rcImage, LPCSTR* ppszCursor)
{
    if (ppszCursor != nullptr)
        *ppszCursor = nullptr;
    CRect rc(rcImage);
    const bool bWhole = rc.IsRectEmpty();
    if (bWhole)
    {
        // Whole-image handles need the style bits 0x0004, 0x0008 and 0x0010 set and 0x0002 clear.
        if ((m_wEditStyle & 0x001E) != 0x001C || IsImageEmpty())
            return -1;
        rc = CRect(0, 0, Current().m_nWidth, Current().m_nHeight);
    }
    CRect R = ImageToClientRect(rc, false);
    // The same extra pixel as in PaintSelectionFrame; the two must agree, or clicks would miss the
    // painted handles.
    R.right += 1;
    R.bottom += 1;
    // Does not apply to the whole image, so that a press inside it reaches the tool.
    if (!bWhole && R.PtInRect(ptClient))
    {
        if (ppszCursor != nullptr)
            *ppszCursor = IDC_SIZEALL;
        return HIT_INSIDE;
    }
    CRect arrHandles[8];
    CalcHandleRects(R, arrHandles);
    for (int i = 0; i < 8; ++i)
    {
        if (!arrHandles[i].PtInRect(ptClient))
            continue;
        // The image keeps its top-left corner, so only the right side, the bottom-right corner and
        // the bottom can be dragged.
        if (bWhole && (i < 3 || i > 5 || !IsImageResizeAllowed()))
            return -1;
        if (ppszCursor != nullptr)
            *ppszCursor = ImageEditHandleCursor(i);
        return i;
    }
    return -1;
}

void CExtImageEditWnd::PaintSelectionFrame(CDC& dc, const RECT& rcImage)
{
    CRect rc(rcImage);
    const bool bWhole = rc.IsRectEmpty();
    if (bWhole)
    {
        if (!IsEditStyle(IEWS_MARGIN) || !IsEditStyle(IEWS_IMAGE_FRAME) || IsImageEmpty())
            return;
        rc = CRect(0, 0, Current().m_nWidth, Current().m_nHeight);
    }
    CRect R = ImageToClientRect(rc, false);
    R.right += 1;
    R.bottom += 1;
    CExtPaintManager* pPM = GetPaintManager();
    auto fnColor = [&](int nIndex) { return pPM != nullptr ? pPM->GetColor(nIndex, this) : ::GetSysColor(nIndex); };
    if (bWhole && IsEditStyle(IEWS_FRAME_3D))
    {
        // The raised border replaces the patterned band and the handles, which is why the method
        // returns from here.
        CRect rcBorder(R.left - 4, R.top - 4, R.right + 3, R.bottom + 3);
        dc.Draw3dRect(&rcBorder, fnColor(COLOR_BTNHIGHLIGHT), fnColor(COLOR_BTNSHADOW));
        rcBorder.InflateRect(1, 1);
        dc.Draw3dRect(&rcBorder, fnColor(COLOR_BTNFACE), fnColor(COLOR_3DDKSHADOW));
        return;
    }
    if (HBRUSH hBrush = ImageEditPatternBrush(bWhole ? 1 : 2))
    {
        // Set bits of the pattern invert, clear ones leave the pixels.
        const COLORREF clrOldText = dc.SetTextColor(RGB(0, 0, 0));
        const COLORREF clrOldBk = dc.SetBkColor(RGB(255, 255, 255));
        HGDIOBJ hOld = ::SelectObject(dc.GetSafeHdc(), hBrush);
        // Inverting the inner rectangle and then the larger one inverts the inside twice, which
        // restores it. Only the band of the margin's width between the two stays changed.
        CRect rcBand = R;
        dc.PatBlt(rcBand.left, rcBand.top, rcBand.Width(), rcBand.Height(), PATINVERT);
        rcBand.InflateRect(GetFrameMargin());
        dc.PatBlt(rcBand.left, rcBand.top, rcBand.Width(), rcBand.Height(), PATINVERT);
        ::SelectObject(dc.GetSafeHdc(), hOld);
        ::DeleteObject(hBrush);
        dc.SetBkColor(clrOldBk);
        dc.SetTextColor(clrOldText);
    }
    CRect arrHandles[8];
    CalcHandleRects(R, arrHandles);
    const bool bResizable = IsImageResizeAllowed();
    for (int i = 0; i < 8; ++i)
    {
        const bool bActive = !bWhole || (bResizable && i >= 3 && i <= 5);
        if (bActive)
            dc.FillSolidRect(&arrHandles[i], fnColor(COLOR_HIGHLIGHT));
        else
        {
            dc.FillSolidRect(&arrHandles[i], fnColor(COLOR_WINDOW));
            const COLORREF clrFrame = fnColor(COLOR_3DDKSHADOW);
            dc.Draw3dRect(&arrHandles[i], clrFrame, clrFrame);
        }
    }
}

void CExtImageEditWnd::DrawTrackingFrame()
{
    // Both end points belong to the rectangle, hence the added ones: an anchor at (5, 5) and a
    // latest point at (2, 8) give 2 to 6 across and 5 to 9 down, or 4 x 4 pixels.
    m_rcTracking = CRect(
        std::min(m_ptStrokeAnchor.x, m_ptStrokeLatest.x), std::min(m_ptStrokeAnchor.y, m_ptStrokeLatest.y),
        std::max(m_ptStrokeAnchor.x, m_ptStrokeLatest.x) + 1, std::max(m_ptStrokeAnchor.y, m_ptStrokeLatest.y) + 1);
    if (m_hWnd != nullptr)
    {
        CRect rc = ImageToClientRect(m_rcTracking, false);
        rc.right += 1;
        rc.bottom += 1;
        CRect rcClient;
        GetClientRectNoBars(rcClient);
        rc.IntersectRect(&rc, &rcClient);
        // The frame is inverted straight on the window and is not part of the image. Drawing it
        // twice in one place would erase it, so callers repaint the window first.
        HDC hDC = ::GetDCEx(m_hWnd, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS | DCX_LOCKWINDOWUPDATE);
        if (hDC != nullptr)
        {
            if (HBRUSH hBrush = ImageEditPatternBrush(0))
            {
                const COLORREF clrOldText = ::SetTextColor(hDC, RGB(0, 0, 0));
                const COLORREF clrOldBk = ::SetBkColor(hDC, RGB(255, 255, 255));
                HGDIOBJ hOld = ::SelectObject(hDC, hBrush);
                ::PatBlt(hDC, rc.left, rc.top, rc.Width(), rc.Height(), PATINVERT);
                ::SelectObject(hDC, hOld);
                ::DeleteObject(hBrush);
                ::SetBkColor(hDC, clrOldBk);
                ::SetTextColor(hDC, clrOldText);
            }
            ::ReleaseDC(m_hWnd, hDC);
        }
    }
    OnSelectionChanged(m_rcTracking, true);
}

// ---- moving and resizing the selection ---------------------------------------------------

COLORREF CExtImageEditWnd::GetVacatedFillColor(UINT nFlags) const
{
    // The place a selection leaves gets the colour of the button not being dragged with: the right
    // colour for a left drag. If that one is unset the other is used, and -1 comes back only if
    // both are unset.
    COLORREF clr = (nFlags & MK_LBUTTON) != 0 ? m_clrRight : m_clrLeft;
    if (clr == kNoColor)
        clr = (nFlags & MK_LBUTTON) != 0 ? m_clrLeft : m_clrRight;
    return clr;
}

void CExtImageEditWnd::StartSelectionMove(CPoint pt)
{
    FocusOnClick();
    IMAGEEDITDATA& entry = Current();
    const CSize sizeRect = entry.m_rcSelection.Size();
    // After a resize the rectangle can differ in size from the lifted pixels. They are brought to
    // the new size once here, so the steps can draw them unscaled.
    if (entry.m_bmpSelection.GetSafeHandle() != nullptr && entry.m_sizeSelection != sizeRect)
    {
        HBITMAP hNew =
            StretchedCopy(static_cast<HBITMAP>(entry.m_bmpSelection.GetSafeHandle()), entry.m_sizeSelection, sizeRect);
        if (hNew == nullptr)
        {
            EndStroke(false);
            return;
        }
        entry.m_bmpSelection.DeleteObject();
        entry.m_bmpSelection.Attach(hNew);
    }
    else if (entry.m_bmpSelection.GetSafeHandle() == nullptr)
    {
        HBITMAP hCopy = CopyBitmapRect(GetBitmap(), &entry.m_rcSelection);
        if (hCopy == nullptr)
        {
            EndStroke(false);
            return;
        }
        entry.m_bmpSelection.Attach(hCopy);
    }
    entry.m_sizeSelection = sizeRect;
    m_ptDragAnchor = pt;
    m_nDragHandle = HANDLE_MOVE;
    CExtMouseCaptureSink::SetCapture(m_hWnd);
    // Pushed last, so that a failure to get the bitmap above leaves no undo state behind.
    PushUndoState(ACTION_MOVE);
}

void CExtImageEditWnd::StepSelectionMove(UINT nFlags, CPoint pt)
{
    IMAGEEDITDATA& entry = Current();
    m_clrSelectionTransparent = kNoColor;
    QueryTransformOptions(nFlags, false, nullptr, nullptr, &m_clrSelectionTransparent, nullptr);
    const CRect rcOld = entry.m_rcSelection;
    CRect rc = rcOld + (pt - m_ptDragAnchor);
    // At least one pixel of the selection stays over the image.
    CPoint ptCorrection(0, 0);
    if (rc.right <= 0)
        ptCorrection.x = 1 - rc.right;
    else if (rc.left >= entry.m_nWidth)
        ptCorrection.x = entry.m_nWidth - 1 - rc.left;
    if (rc.bottom <= 0)
        ptCorrection.y = 1 - rc.bottom;
    else if (rc.top >= entry.m_nHeight)
        ptCorrection.y = entry.m_nHeight - 1 - rc.top;
    rc.OffsetRect(ptCorrection);
    // The anchor takes the same correction and stays on the pixel that was gripped. The selection
    // then waits at the border until the mouse has come back to that pixel.
    m_ptDragAnchor = pt + ptCorrection;
    if (entry.m_rcSource.IsRectEmpty())
    {
        // Where the pixels were lifted from, as far as it lies on the image.
        entry.m_rcSource = CRect(rcOld.TopLeft(), entry.m_sizeSelection);
        entry.m_rcSource.IntersectRect(&entry.m_rcSource, CRect(0, 0, entry.m_nWidth, entry.m_nHeight));
    }
    const COLORREF clrFill = GetVacatedFillColor(nFlags);
    if (m_bMoveFill && clrFill != kNoColor)
    {
        // Only the first drag of a selection fills the place it left: count
        // the moves since it was placed; a pasted selection never fills.
        int nMoves = 0;
        bool bPasted = false;
        for (size_t i = static_cast<size_t>(m_nCurrent); i < m_arrUndo.size(); ++i)
        {
            const IMAGEEDITDATA& other = *m_arrUndo[i];
            if (other.m_nActionId == ACTION_NONE)
                continue;
            if (other.m_nActionId == ACTION_PASTE)
            {
                bPasted = true;
                break;
            }
            if (other.m_nActionId != ACTION_MOVE || other.IsFlag(IMAGEEDITDATA::FLAG_PLACED_BY_SELECT))
                break;
            ++nMoves;
        }
        // A count of 1 means this drag alone, since its own entry is included. FLAG_VACATED_FILLED
        // keeps its later steps from filling again, unless FLAG_PLACED_BY_SELECT is set too.
        if (!bPasted && nMoves == 1 &&
            (!entry.IsFlag(IMAGEEDITDATA::FLAG_VACATED_FILLED) || entry.IsFlag(IMAGEEDITDATA::FLAG_PLACED_BY_SELECT)))
        {
            entry.m_dwFlags |= IMAGEEDITDATA::FLAG_VACATED_FILLED;
            FillImageRect(entry.m_rcSource, clrFill);
        }
        // The image is not drawn on here; the pixels stay apart until DropSelection puts them in.
        entry.m_dwFlags |= IMAGEEDITDATA::FLAG_FLOATING;
    }
    else if (entry.m_bmpSelection.GetSafeHandle() != nullptr)
        BlitBitmapInto(GetBitmap(), rc, static_cast<HBITMAP>(entry.m_bmpSelection.GetSafeHandle()),
                       entry.m_sizeSelection, m_clrSelectionTransparent);
    entry.m_rcSelection = rc;
    UndoRedo(0);
    OnSelectionChanged(rc, false);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CExtImageEditWnd::StartSelectionResize(int nHandle, UINT)
{
    IMAGEEDITDATA& entry = Current();
    const bool bWhole = entry.m_rcSelection.IsRectEmpty();
    entry.m_dwFlags &= ~IMAGEEDITDATA::FLAG_FLOATING;
    // Without a selection the drag resizes the image itself, which works only from handles 3 to 5
    // and only if resizing is allowed.
    if (bWhole && !(IsImageResizeAllowed() && nHandle >= 3 && nHandle <= 5))
    {
        m_nDragHandle = HANDLE_NONE;
        return;
    }
    FocusOnClick();
    CExtMouseCaptureSink::SetCapture(m_hWnd);
    m_nDragHandle = nHandle;
    PushUndoState(bWhole ? ACTION_RESIZE_IMAGE : ACTION_RESIZE_SELECTION);
    // Current() is fetched again because the push put a new entry in front; entry above still
    // refers to the state before the drag.
    IMAGEEDITDATA& pushed = Current();
    if (pushed.m_bmpSelection.GetSafeHandle() != nullptr)
        return;
    const CRect rc = bWhole ? CRect(0, 0, pushed.m_nWidth, pushed.m_nHeight) : pushed.m_rcSelection;
    HBITMAP hCopy = CopyBitmapRect(GetBitmap(), &rc);
    if (hCopy == nullptr)
    {
        // No stroke tool is set during a handle drag, so EndStroke(true) does not take back the
        // entry pushed above. DropStrokeEntry has to.
        EndStroke(true);
        DropStrokeEntry();
        return;
    }
    pushed.m_bmpSelection.Attach(hCopy);
    pushed.m_sizeSelection = rc.Size();
}

void CExtImageEditWnd::StepSelectionResize(UINT nFlags, CPoint p)
{
    IMAGEEDITDATA& entry = Current();
    const bool bWhole = entry.m_rcSelection.IsRectEmpty();
    const CRect R0 = bWhole ? CRect(0, 0, entry.m_nWidth, entry.m_nHeight) : entry.m_rcSelection;
    CRect R = R0;
    const int h = m_nDragHandle;
    // Each handle moves the edges it touches, and the opposite edge stays at least one pixel away.
    // With edges at 4 and 10, dragging the left handle to 15 stops at 9.
    if (h == 0 || h == 6 || h == 7)
        R.left = std::min(p.x, R0.right - 1);
    if (h == 0 || h == 1 || h == 2)
        R.top = std::min(p.y, R0.bottom - 1);
    if (h == 2 || h == 3 || h == 4)
        R.right = std::max(p.x, R0.left + 1);
    if (h == 4 || h == 5 || h == 6)
        R.bottom = std::max(p.y, R0.top + 1);
    bool bStretch = false, bSmooth = false;
    COLORREF clrTransparent = kNoColor, clrFill = m_clrRight;
    QueryTransformOptions(nFlags, bWhole, &bStretch, &bSmooth, &clrTransparent, &clrFill);
    if (bWhole)
    {
        // Each step starts from the copy made at the press, so making the image small and then
        // large again within one drag loses no pixels.
        if (R == R0 || entry.m_bmpSelection.GetSafeHandle() == nullptr)
            return;
        CBitmap bmpNew;
        {
            CClientDC dcScreen(nullptr);
            if (!bmpNew.CreateCompatibleBitmap(&dcScreen, R.Width(), R.Height()))
                return;
        }
        {
            CSurfaceDC dcNew(static_cast<HBITMAP>(bmpNew.GetSafeHandle()));
            CSurfaceDC dcCopy(static_cast<HBITMAP>(entry.m_bmpSelection.GetSafeHandle()));
            if (!dcNew.IsValid() || !dcCopy.IsValid())
                return;
            if (bStretch)
            {
                const int nMode = bSmooth && IsHalftoneStretchAllowed() ? HALFTONE : COLORONCOLOR;
                const int nOldMode = dcNew.SetStretchBltMode(nMode);
                // Windows requires the brush origin to be set after switching to HALFTONE, or the
                // pattern can come out misaligned.
                if (nMode == HALFTONE)
                    ::SetBrushOrgEx(dcNew.GetSafeHdc(), 0, 0, nullptr);
                dcNew.StretchBlt(0, 0, R.Width(), R.Height(), &dcCopy, 0, 0, entry.m_sizeSelection.cx,
                                 entry.m_sizeSelection.cy, SRCCOPY);
                dcNew.SetStretchBltMode(nOldMode);
            }
            else
            {
                if (clrFill != kNoColor)
                    dcNew.FillSolidRect(0, 0, R.Width(), R.Height(), clrFill);
                dcNew.BitBlt(0, 0, entry.m_sizeSelection.cx, entry.m_sizeSelection.cy, &dcCopy, 0, 0, SRCCOPY);
            }
        }
        // Done only after the block above has closed, since its surface DCs hold the new bitmap
        // and the copy while they exist.
        entry.m_bmpImage.DeleteObject();
        entry.m_bmpImage.Attach(bmpNew.Detach());
        entry.RefreshSize();
        UndoRedo(0);
        RefreshView();
        return;
    }
    // The state of the press comes back; the selection is drawn anew into it.
    const size_t nSaved = static_cast<size_t>(m_nCurrent) + 1;
    // The state before the drag is the next older entry. If it is missing or cannot be copied, the
    // drag is cancelled and its entry removed.
    if (nSaved >= m_arrUndo.size() || !entry.AssignFrom(*m_arrUndo[nSaved], false))
    {
        EndStroke(true);
        DropStrokeEntry();
        return;
    }
    HBITMAP hSelection = GetSelectionBitmap(true, false);
    if (hSelection == nullptr)
    {
        EndStroke(true);
        DropStrokeEntry();
        return;
    }
    if (entry.m_rcSource.IsRectEmpty())
        entry.m_rcSource = m_arrUndo[nSaved]->m_rcSelection;
    if (m_bResizeFill)
        FillImageRect(entry.m_rcSource, GetVacatedFillColor(nFlags));
    BlitBitmapInto(GetBitmap(), R, hSelection, entry.m_sizeSelection, clrTransparent);
    entry.m_rcSelection = R;
    UndoRedo(0);
    OnSelectionChanged(R, false);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// ---- image size and transparent colour ----------------------------------------------------

bool CExtImageEditWnd::ResizeImage(int nWidth, int nHeight, HBRUSH hBrush, bool bRedraw)
{
    // An unchanged size counts as success and records no undo state.
    if (CSize(nWidth, nHeight) == GetImageSize())
        return true;
    if (hBrush == nullptr || !Current().HasImage())
        return false;
    PushUndoState(ACTION_RESIZE_IMAGE);
    if (!Current().ResizeCanvas(nWidth, nHeight, hBrush))
    {
        // The state pushed for the failed change goes again.
        m_arrUndo.erase(m_arrUndo.begin());
        return false;
    }
    UndoRedo(0);
    if (bRedraw)
        RefreshView();
    return true;
}

void CExtImageEditWnd::SetTransparentColor(COLORREF clr)
{
    if (clr == Current().m_clrTransparent)
        return;
    // Without an image the colour is just stored and there is nothing to undo.
    if (!Current().HasImage())
    {
        Current().m_clrTransparent = clr;
        return;
    }
    PushUndoState(ACTION_TRANSPARENT_COLOR);
    Current().m_clrTransparent = clr;
    UndoRedo(0);
    RefreshView();
}

// ---- the clipboard ------------------------------------------------------------------------

bool CExtImageEditWnd::CanCopy(bool bSelectionOnly) const
{
    return Current().HasImage() && (!bSelectionOnly || !Current().m_rcSelection.IsRectEmpty());
}

bool CExtImageEditWnd::CanCut(bool bSelectionOnly) const
{
    return !IsEditStyle(IEWS_READ_ONLY) && CanCopy(bSelectionOnly);
}

bool CExtImageEditWnd::CanPaste() const
{
    // Either format will do, because Windows converts CF_DIB to CF_BITMAP when PasteFromClipboard
    // asks for it.
    return !IsEditStyle(IEWS_READ_ONLY) &&
           (::IsClipboardFormatAvailable(CF_BITMAP) || ::IsClipboardFormatAvailable(CF_DIB));
}

bool CExtImageEditWnd::PutOnClipboard(HBITMAP hBitmap)
{
    if (hBitmap == nullptr || !::OpenClipboard(m_hWnd))
        return false;
    if (!::EmptyClipboard())
    {
        ::CloseClipboard();
        return false;
    }
    ::GdiFlush();
    HGLOBAL hDib = DDBtoDIB(hBitmap);
    if (hDib == nullptr)
    {
        ::CloseClipboard();
        return false;
    }
    // After a successful SetClipboardData the memory belongs to the system and must not be freed;
    // only a refused handle is still ours. The bitmap below follows the same rule and is a copy,
    // because hBitmap may be owned by an undo entry.
    if (::SetClipboardData(CF_DIB, hDib) == nullptr)
        ::GlobalFree(hDib);
    if (HBITMAP hCopy = CopyBitmapRect(hBitmap))
        if (::SetClipboardData(CF_BITMAP, hCopy) == nullptr)
            ::DeleteObject(hCopy);
    ::CloseClipboard();
    return true;
}

bool CExtImageEditWnd::CopyToClipboard(bool bSelectionOnly)
{
    if (!CanCopy(bSelectionOnly))
        return false;
    return PutOnClipboard(GetSelectionBitmap(false, false));
}

bool CExtImageEditWnd::CutToClipboard(bool bSelectionOnly, bool bRedraw)
{
    if (!CanCut(bSelectionOnly))
        return false;
    // Nothing is pushed or cleared unless the clipboard took the image, so a failed cut leaves the
    // picture as it was.
    if (!PutOnClipboard(GetSelectionBitmap(false, false)))
        return false;
    const bool bSelection = !Current().m_rcSelection.IsRectEmpty();
    const CRect rcArea = bSelection ? Current().m_rcSelection : CRect(0, 0, Current().m_nWidth, Current().m_nHeight);
    PushUndoState(bSelection ? ACTION_CUT_SELECTION : ACTION_CUT_IMAGE);
    DropSelection();
    FillImageRect(rcArea, m_clrRight);
    UndoRedo(0);
    if (bRedraw)
        InvalidateClearedArea(rcArea);
    return true;
}

bool CExtImageEditWnd::PasteFromClipboard(bool bRedraw)
{
    if (!CanPaste())
        return false;
    if (m_hWnd != nullptr)
        SendMessage(WM_CANCELMODE);
    if (m_nTool != TOOL_SELECT)
        SetTool(TOOL_SELECT);
    if (m_nTool != TOOL_SELECT)
        return false;
    if (!::OpenClipboard(m_hWnd))
        return false;
    HBITMAP hClipboard = static_cast<HBITMAP>(::GetClipboardData(CF_BITMAP));
    // The clipboard owns its bitmap and the handle is not ours to keep after CloseClipboard, so it
    // is copied while the clipboard is open.
    HBITMAP hCopy = hClipboard != nullptr ? CopyBitmapRect(hClipboard) : nullptr;
    ::CloseClipboard();
    if (hCopy == nullptr)
        return false;
    PushUndoState(ACTION_PASTE);
    // Merges an older floating selection into the new state and frees its bitmap, which has to
    // happen before Attach can take the pasted one.
    DropSelection();
    IMAGEEDITDATA& entry = Current();
    entry.m_bmpSelection.Attach(hCopy);
    entry.m_sizeSelection = BitmapSize(hCopy);
    entry.m_dwFlags |= IMAGEEDITDATA::FLAG_FLOATING;
    // At the top-left pixel of the visible area.
    const CPoint ptTopLeft = ClientToImagePoint(CPoint(0, 0), true);
    // The rectangle has the full size of the pasted bitmap and may reach beyond the image. A 32 x
    // 32 bitmap at the corner of a 16 x 16 image can still be moved to choose the part that is
    // kept.
    entry.m_rcSelection = CRect(ptTopLeft, entry.m_sizeSelection);
    m_clrSelectionTransparent = entry.m_clrTransparent != kNoColor ? entry.m_clrTransparent : m_clrRight;
    UndoRedo(0);
    OnSelectionChanged(entry.m_rcSelection, false);
    if (bRedraw && m_hWnd != nullptr)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return true;
}
