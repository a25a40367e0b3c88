/*
 * Implements a scrolling window that shows one bitmap enlarged by a whole-number zoom, with an
 * optional margin, grid and selection frame. Image states sit in an undo list, and drawing,
 * mapping and size queries go through Current(), the state now shown. Mouse input passes from
 * WindowProc to the stroke handlers, and messages such as loss of capture or focus end a running
 * stroke. Painting and hit testing share the same margin, centring and scroll offsets, so a change
 * to one must be matched in the other. The bitmap is set after construction and can be replaced
 * without recreating the window.
 */
#include "toolkit/toolbar/iconedit/image_edit_wnd.h"

#include "toolkit/base/bitmap.h"
#include "toolkit/menu/popup_menu_site.h"
#include "toolkit/menu/popup_menu_tip_wnd.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_drawing.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CExtImageEditWnd, CExtScrollWnd)

const char CExtImageEditWnd::g_szClassName[] = "Talvex-ImageEditWindow";

namespace {

constexpr int kImageEditBackgroundColor = 1000;

bool g_bImageEditClassRegistered = false;

} // namespace

// ---- one image state -----------------------------------------------------------------

CExtImageEditWnd::IMAGEEDITDATA::IMAGEEDITDATA(const IMAGEEDITDATA& other)
{
    AssignFrom(other, true);
}

// Makes a deep copy, so each entry owns its own bitmaps and can be changed or deleted
// independently. If a bitmap copy fails, the result is false, yet the remaining fields are still
// taken over; the entry then simply lacks that bitmap.
bool CExtImageEditWnd::IMAGEEDITDATA::AssignFrom(const IMAGEEDITDATA& other, bool bCopyActionId)
{
    // Self-assignment has to leave early, because the next steps delete this entry's bitmaps
    // before reading those of the other.
    if (&other == this)
        return true;
    bool bCopied = true;
    m_bmpImage.DeleteObject();
    if (other.m_bmpImage.GetSafeHandle() != nullptr)
    {
        HBITMAP hCopy = CopyBitmapRect(static_cast<HBITMAP>(other.m_bmpImage.GetSafeHandle()));
        if (hCopy != nullptr)
            m_bmpImage.Attach(hCopy);
        else
            bCopied = false;
    }
    m_bmpSelection.DeleteObject();
    if (other.m_bmpSelection.GetSafeHandle() != nullptr)
    {
        HBITMAP hCopy = CopyBitmapRect(static_cast<HBITMAP>(other.m_bmpSelection.GetSafeHandle()));
        if (hCopy != nullptr)
            m_bmpSelection.Attach(hCopy);
        else
            bCopied = false;
    }
    m_clrTransparent = other.m_clrTransparent;
    m_sizeSelection = other.m_sizeSelection;
    // Only the floating flag travels with a copy; other flag bits are dropped.
    m_dwFlags = other.m_dwFlags & FLAG_FLOATING;
    m_rcSelection = other.m_rcSelection;
    m_rcSource = other.m_rcSource;
    if (bCopyActionId)
        m_nActionId = other.m_nActionId;
    // Width, height and the empty mark are derived from the bitmap actually held, so after a
    // failed image copy they read 0, 0 and empty.
    RefreshSize();
    return bCopied;
}

// Keeps m_nWidth, m_nHeight and m_bEmpty in step with m_bmpImage. It must run after every change
// of that bitmap, since mapping and scrolling use the cached numbers and do not ask GDI.
void CExtImageEditWnd::IMAGEEDITDATA::RefreshSize()
{
    BITMAP bm = {};
    if (m_bmpImage.GetSafeHandle() != nullptr && m_bmpImage.GetBitmap(&bm) != 0)
    {
        m_nWidth = bm.bmWidth;
        m_nHeight = bm.bmHeight;
        m_bEmpty = false;
    }
    else
    {
        m_nWidth = m_nHeight = 0;
        m_bEmpty = true;
    }
}

void CExtImageEditWnd::IMAGEEDITDATA::EmptyImage()
{
    m_bmpImage.DeleteObject();
    RefreshSize();
}

// Draws the image at the origin of the DC, then a floating selection on top of it. The caller
// positions the result through the viewport origin. A colour of -1 means no transparency and
// selects a plain stretch; any other value is the colour left out when drawing.
void CExtImageEditWnd::IMAGEEDITDATA::Draw(CDC& dc, int nZoom, COLORREF clrSelectionTransparent) const
{
    if (!HasImage())
        return;
    {
        CSurfaceDC dcImage(static_cast<HBITMAP>(m_bmpImage.GetSafeHandle()));
        if (!dcImage.IsValid())
            return;
        if (m_clrTransparent == static_cast<COLORREF>(-1))
        {
            // COLORONCOLOR does not blend neighbouring pixels, so enlarged pixels stay sharp
            // squares. The old mode is put back because the DC belongs to the caller.
            const int nOldMode = dc.SetStretchBltMode(COLORONCOLOR);
            dc.StretchBlt(0, 0, m_nWidth * nZoom, m_nHeight * nZoom, &dcImage, 0, 0, m_nWidth, m_nHeight, SRCCOPY);
            dc.SetStretchBltMode(nOldMode);
        }
        else
            DrawTransparentBitmap(dc.GetSafeHdc(), 0, 0, m_nWidth * nZoom, m_nHeight * nZoom, dcImage.GetSafeHdc(), 0,
                                  0, m_nWidth, m_nHeight, m_clrTransparent);
    }
    if (!IsFlag(FLAG_FLOATING) || m_bmpSelection.GetSafeHandle() == nullptr || m_rcSelection.IsRectEmpty())
        return;
    CSurfaceDC dcSelection(static_cast<HBITMAP>(m_bmpSelection.GetSafeHandle()));
    if (!dcSelection.IsValid())
        return;
    // The selection rectangle is in image pixels. With zoom 8, (2, 3, 6, 8) becomes (16, 24, 48,
    // 64). The source size comes from m_sizeSelection instead, so a selection whose rectangle has
    // another size is stretched to fit.
    const CRect rc(m_rcSelection.left * nZoom, m_rcSelection.top * nZoom, m_rcSelection.right * nZoom,
                   m_rcSelection.bottom * nZoom);
    if (clrSelectionTransparent == static_cast<COLORREF>(-1))
    {
        const int nOldMode = dc.SetStretchBltMode(COLORONCOLOR);
        dc.StretchBlt(rc.left, rc.top, rc.Width(), rc.Height(), &dcSelection, 0, 0, m_sizeSelection.cx,
                      m_sizeSelection.cy, SRCCOPY);
        dc.SetStretchBltMode(nOldMode);
    }
    else
        DrawTransparentBitmap(dc.GetSafeHdc(), rc.left, rc.top, rc.Width(), rc.Height(), dcSelection.GetSafeHdc(), 0, 0,
                              m_sizeSelection.cx, m_sizeSelection.cy, clrSelectionTransparent);
}

// Changes the canvas size without scaling: the old picture stays at the top left and new area
// shows the brush. Going from 32x32 to 48x16 copies 32x16 pixels and leaves 16 brush-filled
// columns on the right. On a false result the old image is untouched, because it is replaced only
// after the new one is complete. The brush stays with the caller.
bool CExtImageEditWnd::IMAGEEDITDATA::ResizeCanvas(int nWidth, int nHeight, HBRUSH hBrush)
{
    if (hBrush == nullptr || !HasImage() || nWidth <= 0 || nHeight <= 0)
        return false;
    CBitmap bmpNew;
    {
        // The bitmap is made compatible with the screen; a fresh memory DC would give a monochrome
        // one, as it starts with a 1x1 monochrome bitmap selected.
        CClientDC dcScreen(nullptr);
        if (!bmpNew.CreateCompatibleBitmap(&dcScreen, nWidth, nHeight))
            return false;
    }
    {
        // The inner block ends both DCs before the bitmaps are swapped. GDI cannot delete a bitmap
        // while it is selected into a DC.
        CSurfaceDC dcNew(static_cast<HBITMAP>(bmpNew.GetSafeHandle()));
        CSurfaceDC dcOld(static_cast<HBITMAP>(m_bmpImage.GetSafeHandle()));
        if (!dcNew.IsValid() || !dcOld.IsValid())
            return false;
        const CRect rcAll(0, 0, nWidth, nHeight);
        ::FillRect(dcNew.GetSafeHdc(), &rcAll, hBrush);
        dcNew.BitBlt(0, 0, std::min(nWidth, m_nWidth), std::min(nHeight, m_nHeight), &dcOld, 0, 0, SRCCOPY);
    }
    m_bmpImage.DeleteObject();
    // Detach hands the handle over, so the destructor of bmpNew does not delete the bitmap now
    // held by the entry.
    m_bmpImage.Attach(bmpNew.Detach());
    RefreshSize();
    return true;
}

// ---- the surface DC ------------------------------------------------------------------

CExtImageEditWnd::CSurfaceDC::CSurfaceDC(HBITMAP hBitmap)
{
    // A failure leaves m_hOldBitmap unset. SelectObject also fails when the bitmap is already
    // selected into another DC, so two surfaces on one bitmap must not overlap in time.
    if (hBitmap == nullptr || !CreateCompatibleDC(nullptr))
        return;
    HGDIOBJ hOld = ::SelectObject(GetSafeHdc(), hBitmap);
    if (hOld != nullptr && hOld != HGDI_ERROR)
        m_hOldBitmap = hOld;
}

CExtImageEditWnd::CSurfaceDC::~CSurfaceDC()
{
    // The original bitmap goes back in first, which frees the caller's bitmap from the DC. The
    // bitmap itself is not deleted here.
    if (m_hOldBitmap != nullptr && GetSafeHdc() != nullptr)
        ::SelectObject(GetSafeHdc(), m_hOldBitmap);
    if (GetSafeHdc() != nullptr)
        DeleteDC();
}

// ---- construction and attachment -----------------------------------------------------

CExtImageEditWnd::CExtImageEditWnd()
{
    // The history starts with one empty entry, so the methods that read the current state have one
    // to work on before any image is set.
    m_arrUndo.push_back(std::make_unique<IMAGEEDITDATA>());
}

CExtImageEditWnd::~CExtImageEditWnd()
{
    m_arrUndo.clear();
    if (m_wndScrollBarV.GetSafeHwnd() != nullptr)
        m_wndScrollBarV.DestroyWindow();
    if (m_wndScrollBarH.GetSafeHwnd() != nullptr)
        m_wndScrollBarH.DestroyWindow();
}

// Registers the window class once; the flag spares later windows the lookup. A class already known
// under this name is accepted as it is, and a failed registration leaves the flag clear so that
// the next creation tries again.
bool CExtImageEditWnd::RegisterWndClass()
{
    if (g_bImageEditClassRegistered)
        return true;
    HINSTANCE hInst = AfxGetInstanceHandle();
    WNDCLASSA wc = {};
    if (!::GetClassInfoA(hInst, g_szClassName, &wc))
    {
        wc = {};
        wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = hInst;
        wc.hCursor = ::LoadCursor(nullptr, IDC_CROSS);
        wc.lpszClassName = g_szClassName;
        if (!AfxRegisterClass(&wc))
            return false;
    }
    g_bImageEditClassRegistered = true;
    return true;
}

BOOL CExtImageEditWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!RegisterWndClass() || !CExtScrollWnd::PreCreateWindow(cs))
        return FALSE;
    cs.lpszClass = g_szClassName;
    // Tells PreSubclassWindow that it runs as part of a creation and not for an existing window,
    // which decides how it reports failure.
    m_bCreating = true;
    m_bCreationFailed = false;
    return TRUE;
}

// Runs both when a window is created and when an existing one is subclassed. The edit styles
// arrive in the low word of the window style; they are moved to m_wEditStyle and removed from the
// window, so that the system and the base class do not read those bits as their own styles.
void CExtImageEditWnd::PreSubclassWindow()
{
    CExtScrollWnd::PreSubclassWindow();
    const bool bCreating = m_bCreating;
    // The mark is used up at once, so a later subclassing with the same object is not mistaken for
    // a creation.
    m_bCreating = false;
    const DWORD dwStyle = GetStyle();
    m_wEditStyle = LOWORD(dwStyle);
    if ((dwStyle & 0xFFFF) != 0)
        ::SetWindowLongPtr(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(dwStyle & ~0xFFFFUL));
    // WS_TABSTOP lies in the high word and therefore survives the masking. A window in the tab
    // order also takes the focus on a click.
    if ((dwStyle & WS_TABSTOP) != 0)
        m_wEditStyle |= IEWS_FOCUS_ON_CLICK;
    // Mirrored layout would make client x run from right to left, while the mapping methods count
    // it from the left edge.
    if ((GetExStyle() & (WS_EX_LAYOUTRTL | WS_EX_RTLREADING)) != 0)
        ModifyStyleEx(WS_EX_LAYOUTRTL | WS_EX_RTLREADING, 0, SWP_FRAMECHANGED);
    if (CreateScrollBars())
        return;
    // Inside the creation hook an exception would leave the window half
    // made: the creation fails at WM_NCCREATE instead. A caller subclassing
    // an existing window learns of it by the exception.
    if (bCreating)
        m_bCreationFailed = true;
    else
        AfxThrowResourceException();
}

// A bar that already has a window is kept, so a repeated call creates only what is absent. Pairing
// needs both bars and comes after both creations.
bool CExtImageEditWnd::CreateScrollBars()
{
    if (m_hWnd == nullptr)
        return false;
    m_wndScrollBarH.m_nBarType = 1;
    m_wndScrollBarV.m_nBarType = 3;
    const CRect rcEmpty(0, 0, 0, 0);
    if (m_wndScrollBarH.GetSafeHwnd() == nullptr &&
        !m_wndScrollBarH.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ | SBS_BOTTOMALIGN, rcEmpty, this, ID_HORZ_BAR))
        return false;
    if (m_wndScrollBarV.GetSafeHwnd() == nullptr &&
        !m_wndScrollBarV.Create(WS_CHILD | WS_VISIBLE | SBS_VERT | SBS_RIGHTALIGN, rcEmpty, this, ID_VERT_BAR))
        return false;
    m_wndScrollBarH.PairWithScrollBar(&m_wndScrollBarV);
    m_wndScrollBarV.PairWithScrollBar(&m_wndScrollBarH);
    CRect rc;
    CalcClientRectNoBars(rc, true);
    return true;
}

void CExtImageEditWnd::PostNcDestroy()
{
    // The object can create a window again: it starts over empty.
    m_arrUndo.resize(1);
    m_nCurrent = 0;
    IMAGEEDITDATA& entry = *m_arrUndo[0];
    entry.EmptyImage();
    entry.m_bmpSelection.DeleteObject();
    entry.m_sizeSelection = CSize(0, 0);
    entry.m_rcSelection.SetRectEmpty();
    entry.m_rcSource.SetRectEmpty();
    entry.m_dwFlags = 0;
    m_nTool = m_nPreviousTool = TOOL_SELECT;
    m_nStrokeTool = -1;
    m_nZoom = 1;
    m_bStrokeActive = false;
    m_ptStrokeAnchor = m_ptStrokeLatest = CPoint(0, 0);
    m_nDragHandle = HANDLE_NONE;
    m_bInEndStroke = false;
    m_bCreating = m_bCreationFailed = false;
    CExtScrollWnd::PostNcDestroy();
}

// Gives the base class the child bars in place of the standard window ones. Null is returned for
// an unknown bar code or while the bar has no window.
CScrollBar* CExtImageEditWnd::GetScrollBarCtrl(int nBar) const
{
    if (m_hWnd == nullptr)
        return nullptr;
    const CExtScrollBar* pBar = nBar == SB_HORZ ? &m_wndScrollBarH : nBar == SB_VERT ? &m_wndScrollBarV : nullptr;
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr)
        return nullptr;
    return const_cast<CExtScrollBar*>(pBar);
}

// ---- styles, colours, image ----------------------------------------------------------

WORD CExtImageEditWnd::GetEditStyle() const
{
    return m_wEditStyle;
}

// Bits in wAdd win over the same bits in wRemove: removal is applied to the old style first. The
// old style is returned, so a caller can restore it later.
WORD CExtImageEditWnd::ModifyEditStyle(WORD wRemove, WORD wAdd, bool bRedraw)
{
    const WORD wOld = m_wEditStyle;
    m_wEditStyle = static_cast<WORD>(wAdd | (wOld & ~wRemove));
    if (bRedraw)
        RefreshView();
    return wOld;
}

// Resizing needs margin, frame and resize styles together, and read-only absent. Masking with all
// four bits and comparing with three checks both conditions at once.
bool CExtImageEditWnd::IsImageResizeAllowed() const
{
    return (m_wEditStyle & (IEWS_READ_ONLY | IEWS_MARGIN | IEWS_IMAGE_FRAME | IEWS_IMAGE_RESIZE)) ==
           (IEWS_MARGIN | IEWS_IMAGE_FRAME | IEWS_IMAGE_RESIZE);
}

COLORREF CExtImageEditWnd::SetLeftColor(COLORREF clr)
{
    const COLORREF clrOld = m_clrLeft;
    // The setter does not store the colour itself; OnColorChanged does. An unchanged colour causes
    // no call.
    if (clr != clrOld)
        OnColorChanged(true, clrOld, clr);
    return clrOld;
}

COLORREF CExtImageEditWnd::GetLeftColor() const
{
    return m_clrLeft;
}

COLORREF CExtImageEditWnd::SetRightColor(COLORREF clr)
{
    const COLORREF clrOld = m_clrRight;
    if (clr != clrOld)
        OnColorChanged(false, clrOld, clr);
    return clrOld;
}

COLORREF CExtImageEditWnd::GetRightColor() const
{
    return m_clrRight;
}

void CExtImageEditWnd::OnColorChanged(bool bLeft, COLORREF, COLORREF clrNew)
{
    if (bLeft)
    {
        m_clrLeft = clrNew;
        return;
    }
    m_clrRight = clrNew;
    // While a selection exists, the right colour also serves as the colour left out when the
    // selection is drawn, so the view has to be repainted. The left colour has no such effect.
    if (!Current().m_rcSelection.IsRectEmpty())
    {
        m_clrSelectionTransparent = clrNew;
        RefreshView();
    }
}

void CExtImageEditWnd::OnSelectionChanged(const RECT&, bool) {}

void CExtImageEditWnd::NotifyTrackingRect(int x0, int y0, int x1, int y1)
{
    // Both corners are pixels inside the area and may come in any order, while a RECT excludes its
    // right and bottom edges. Corners (5, 7) and (2, 3) give (2, 3, 6, 8).
    const CRect rc(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + 1, std::max(y0, y1) + 1);
    OnSelectionChanged(rc, true);
}

void CExtImageEditWnd::FocusOnClick()
{
    if (!IsEditStyle(IEWS_FOCUS_ON_CLICK) || m_hWnd == nullptr)
        return;
    HWND hFocus = ::GetFocus();
    // Focus already on a child of this window is left there.
    if (hFocus != m_hWnd && !::IsChild(m_hWnd, hFocus))
        ::SetFocus(m_hWnd);
}

void CExtImageEditWnd::RefreshView()
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    // Invalidation comes first, and UpdateWindow last, so the immediate repaint happens after the
    // scroll bars have been brought up to date with the image and zoom.
    Invalidate(FALSE);
    UpdateScrollBars();
    UpdateWindow();
}

HBITMAP CExtImageEditWnd::GetBitmap() const
{
    return static_cast<HBITMAP>(Current().m_bmpImage.GetSafeHandle());
}

// Takes ownership of the handle: the current entry deletes it later. A null handle changes
// nothing; EmptyImage is the way to remove an image. Setting an image also drops the selection and
// the undo history.
void CExtImageEditWnd::SetBitmap(HBITMAP hBitmap, bool bRedraw)
{
    if (hBitmap == nullptr)
        return;
    EmptyImage(false);
    IMAGEEDITDATA& entry = Current();
    entry.m_bmpImage.Attach(hBitmap);
    entry.RefreshSize();
    if (bRedraw)
        RefreshView();
}

// The current image is given up only once the new bitmap exists, so a failed load leaves it in
// place.
bool CExtImageEditWnd::LoadBitmapFromResource(UINT nResourceId, bool bRedraw)
{
    CExtBitmap bmp;
    if (!bmp.LoadBitmapResource(MAKEINTRESOURCE(nResourceId), RT_BITMAP))
        return false;
    HBITMAP hBitmap = bmp.CreateHBITMAP();
    if (hBitmap == nullptr)
        return false;
    SetBitmap(hBitmap, bRedraw);
    return true;
}

void CExtImageEditWnd::EmptyImage(bool bRedraw)
{
    DropSelection();
    ClearUndoHistory();
    Current().EmptyImage();
    if (bRedraw)
        RefreshView();
}

void CExtImageEditWnd::SetZoom(int nZoom, bool bRedraw)
{
    nZoom = std::clamp(nZoom, static_cast<int>(ZOOM_MIN), static_cast<int>(ZOOM_MAX));
    if (nZoom == m_nZoom)
        return;
    m_nZoom = nZoom;
    if (bRedraw)
        RefreshView();
}

CSize CExtImageEditWnd::GetImageSize() const
{
    return CSize(Current().m_nWidth, Current().m_nHeight);
}

bool CExtImageEditWnd::IsImageEmpty() const
{
    return Current().m_bEmpty;
}

COLORREF CExtImageEditWnd::GetTransparentColor() const
{
    return Current().m_clrTransparent;
}

bool CExtImageEditWnd::HasTransparentColor() const
{
    return Current().m_clrTransparent != static_cast<COLORREF>(-1);
}

// Draws at zoom 1 and without grid, margin or frame, but with a floating selection included.
void CExtImageEditWnd::DrawImageTo(CDC& dc) const
{
    Current().Draw(dc, 1, m_clrSelectionTransparent);
}

const CExtImageEditWnd::IMAGEEDITDATA* CExtImageEditWnd::GetEntry(int nIndex) const
{
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_arrUndo.size())
        return nullptr;
    return m_arrUndo[static_cast<size_t>(nIndex)].get();
}

// ---- mapping and scrolling -------------------------------------------------------------

CSize CExtImageEditWnd::GetFrameMargin() const
{
    return CSize(FRAME_MARGIN, FRAME_MARGIN);
}

CSize CExtImageEditWnd::GetMappingMargin() const
{
    return IsEditStyle(IEWS_MARGIN) ? GetFrameMargin() : CSize(0, 0);
}

// Centres each axis on its own, and only when the whole content including margins is smaller than
// the client area. A client width of 200 and a content width of 120 give an offset of 40; larger
// content gives 0 and is scrolled instead.
CPoint CExtImageEditWnd::GetCenteringOffset() const
{
    CPoint pt(0, 0);
    if (!IsEditStyle(IEWS_CENTER) || m_hWnd == nullptr)
        return pt;
    CExtImageEditWnd* pThis = const_cast<CExtImageEditWnd*>(this);
    CRect rcClient;
    pThis->GetClientRectNoBars(rcClient);
    const CSize sizeTotal = pThis->GetTotalSize();
    if (sizeTotal.cx < rcClient.Width())
        pt.x = (rcClient.Width() - sizeTotal.cx) / 2;
    if (sizeTotal.cy < rcClient.Height())
        pt.y = (rcClient.Height() - sizeTotal.cy) / 2;
    return pt;
}

// Undoes the steps of ImageToClientPoint: scroll position added, margin and centring taken off,
// then divided by the zoom. With no offsets and zoom 8, client x 35 falls in column 4, whose left
// edge maps back to 32.
CPoint CExtImageEditWnd::ClientToImagePoint(CPoint pt, bool bClamp) const
{
    const CSize m = GetMappingMargin();
    const CPoint c = GetCenteringOffset();
    const CPoint s = m_hWnd != nullptr ? const_cast<CExtImageEditWnd*>(this)->GetScrollPositions() : CPoint(0, 0);
    // Division truncates toward zero: the fraction of a pixel just left of
    // or above the image maps to column or row 0.
    CPoint ptImage((pt.x + s.x - m.cx - c.x) / m_nZoom, (pt.y + s.y - m.cy - c.y) / m_nZoom);
    if (bClamp)
    {
        const CSize size = GetImageSize();
        // The upper limit is applied before the lower one, so an empty image, with a limit of -1,
        // still yields 0.
        ptImage.x = std::max(0L, std::min(ptImage.x, size.cx - 1));
        ptImage.y = std::max(0L, std::min(ptImage.y, size.cy - 1));
    }
    return ptImage;
}

CPoint CExtImageEditWnd::ImageToClientPoint(CPoint pt, bool bClamp) const
{
    if (bClamp)
    {
        const CSize size = GetImageSize();
        pt.x = std::max(0L, std::min(pt.x, size.cx - 1));
        pt.y = std::max(0L, std::min(pt.y, size.cy - 1));
    }
    const CSize m = GetMappingMargin();
    const CPoint c = GetCenteringOffset();
    const CPoint s = m_hWnd != nullptr ? const_cast<CExtImageEditWnd*>(this)->GetScrollPositions() : CPoint(0, 0);
    return CPoint(pt.x * m_nZoom + m.cx + c.x - s.x, pt.y * m_nZoom + m.cy + c.y - s.y);
}

CSize CExtImageEditWnd::ClientToImageSize(CSize size) const
{
    return CSize(size.cx / m_nZoom, size.cy / m_nZoom);
}

CSize CExtImageEditWnd::ImageToClientSize(CSize size) const
{
    return CSize(size.cx * m_nZoom, size.cy * m_nZoom);
}

CRect CExtImageEditWnd::ClientToImageRect(const RECT& rc, bool bClamp) const
{
    const CPoint pt0 = ClientToImagePoint(CPoint(rc.left, rc.top), bClamp);
    const CPoint pt1 = ClientToImagePoint(CPoint(rc.right, rc.bottom), bClamp);
    return CRect(pt0, pt1);
}

CRect CExtImageEditWnd::ImageToClientRect(const RECT& rc, bool bClamp) const
{
    const CPoint pt0 = ImageToClientPoint(CPoint(rc.left, rc.top), bClamp);
    const CPoint pt1 = ImageToClientPoint(CPoint(rc.right, rc.bottom), bClamp);
    return CRect(pt0, pt1);
}

void CExtImageEditWnd::InvalidateImageRect(const RECT& rcImage)
{
    if (m_hWnd == nullptr)
        return;
    CRect rc(rcImage);
    rc.NormalizeRect();
    // No clamping here, because the right and bottom edges are exclusive. For an image 32 pixels
    // wide, clamping would pull a right edge of 32 back to 31 and leave the last column unpainted.
    const CRect rcClient = ImageToClientRect(rc, false);
    InvalidateRect(&rcClient, FALSE);
}

// The margin counts on both sides and is not multiplied by the zoom.
CSize CExtImageEditWnd::GetTotalSize()
{
    const CSize m = GetMappingMargin();
    return CSize(Current().m_nWidth * m_nZoom + 2 * m.cx, Current().m_nHeight * m_nZoom + 2 * m.cy);
}

CSize CExtImageEditWnd::GetPageSize(int)
{
    CRect rcClient;
    GetClientRectNoBars(rcClient);
    CSize size(rcClient.Width(), rcClient.Height());
    // An axis on which the zoomed image is smaller than the client area gets a page of 0.
    if (Current().m_nWidth * m_nZoom < size.cx)
        size.cx = 0;
    if (Current().m_nHeight * m_nZoom < size.cy)
        size.cy = 0;
    // Pages are rounded down to whole image pixels: with zoom 8, a client width of 100 gives a
    // page of 96, so paging keeps the pixel squares aligned.
    size.cx -= size.cx % m_nZoom;
    size.cy -= size.cy % m_nZoom;
    return size;
}

CSize CExtImageEditWnd::GetLineSize(int)
{
    return CSize(m_nZoom, m_nZoom);
}

bool CExtImageEditWnd::HandleMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    // Returning true uses up the message. During a stroke the wheel is ignored, since scrolling or
    // zooming would shift the image under the pointer.
    if (IsEditStyle(IEWS_NO_WHEEL) || m_bStrokeActive)
        return true;
    CWnd::CancelToolTips();
    if (CExtPopupMenuTipWnd* pTip = CExtPopupMenuSite::GetSite().GetTipWnd())
        pTip->Hide();
    if ((nFlags & MK_CONTROL) == 0)
        return CExtScrollWnd::HandleMouseWheel(nFlags, zDelta, pt);
    // Toward the user (a negative delta) zooms in.
    const int nZoom = std::clamp(m_nZoom + (zDelta < 0   ? 1
                                            : zDelta > 0 ? -1
                                                         : 0),
                                 static_cast<int>(ZOOM_MIN), static_cast<int>(ZOOM_MAX));
    if (nZoom != m_nZoom)
        SetZoom(nZoom, true);
    return true;
}

// ---- painting ----------------------------------------------------------------------------

HBRUSH ImageEditPatternBrush(int nKind)
{
    static const BYTE s_arrPatterns[3][8] = {
        {0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00, 0x88},
        {0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88},
        {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA},
    };
    if (nKind < 0 || nKind > 2)
        return nullptr;
    // Rows of a monochrome bitmap are padded to 16 bits.
    WORD arrRows[8];
    for (int i = 0; i < 8; ++i)
        arrRows[i] = s_arrPatterns[nKind][i];
    HBITMAP hBitmap = ::CreateBitmap(8, 8, 1, 1, arrRows);
    if (hBitmap == nullptr)
        return nullptr;
    HBRUSH hBrush = ::CreatePatternBrush(hBitmap);
    ::DeleteObject(hBitmap);
    return hBrush;
}

void CExtImageEditWnd::PaintTransparentBackground(CDC&) {}

// Works from back to front: background, image with floating selection, grid, selection frame. The
// viewport origin moves between content, image and client coordinates and is set back at the end
// for the caller.
void CExtImageEditWnd::PaintContent(CDC& dc)
{
    // The origin the base set up: content coordinates (client plus scroll).
    const CPoint ptOrgContent = dc.GetViewportOrg();
    const CPoint s = GetScrollPositions();
    CExtPaintManager* pPM = GetPaintManager();
    CRect rcClip;
    dc.GetClipBox(&rcClip);
    bool bPainted = false;
    if (pPM != nullptr && pPM->IsDockerBackgroundInherited(this))
    {
        const int nSaved = dc.SaveDC();
        // Child windows such as the scroll bars are cut out of the painted region. The saved DC
        // state brings the full clip region back afterwards.
        ExcludeChildAreas(dc.GetSafeHdc(), m_hWnd);
        bPainted = pPM->PaintDockerBackground(true, &dc, this);
        dc.RestoreDC(nSaved);
    }
    if (!bPainted)
        dc.FillSolidRect(&rcClip,
                         pPM != nullptr ? pPM->GetColor(kImageEditBackgroundColor, this) : ::GetSysColor(COLOR_3DFACE));
    const IMAGEEDITDATA& entry = Current();
    const CSize m = GetMappingMargin();
    const CPoint c = GetCenteringOffset();
    dc.SetViewportOrg(ptOrgContent.x + m.cx + c.x, ptOrgContent.y + m.cy + c.y);
    const int nSaved = dc.SaveDC();
    // Nothing of the next steps right of or below the image (the grid's
    // last line stands one pixel beyond it).
    dc.IntersectClipRect(-m.cx, -m.cy, entry.m_nWidth * m_nZoom + 1, entry.m_nHeight * m_nZoom + 1);
    if (entry.m_clrTransparent != static_cast<COLORREF>(-1))
    {
        // The hook is called with the content origin, not the image origin, and so the image
        // origin has to be set again before drawing.
        dc.SetViewportOrg(ptOrgContent);
        PaintTransparentBackground(dc);
        dc.SetViewportOrg(ptOrgContent.x + m.cx + c.x, ptOrgContent.y + m.cy + c.y);
    }
    entry.Draw(dc, m_nZoom, m_clrSelectionTransparent);
    PaintGrid(dc);
    dc.RestoreDC(nSaved);
    // While a new selection is being dragged out, with no handle held, the stored selection frame
    // is left out.
    const bool bBandDrag = m_bStrokeActive && m_nStrokeTool == TOOL_SELECT && m_nDragHandle < 0;
    if (!bBandDrag)
    {
        // Adding the scroll position cancels the shift made by the base, so the frame is painted
        // in client coordinates. The clip to the image was lifted just before, which lets it reach
        // beyond the image.
        dc.SetViewportOrg(ptOrgContent.x + s.x, ptOrgContent.y + s.y);
        PaintSelectionFrame(dc, entry.m_rcSelection);
    }
    dc.SetViewportOrg(ptOrgContent);
}

void CExtImageEditWnd::PaintGrid(CDC& dc)
{
    // Below zoom 4 the lines would cover too much of each enlarged pixel.
    if (!IsEditStyle(IEWS_GRID) || m_nZoom < 4 || m_hWnd == nullptr)
        return;
    const IMAGEEDITDATA& entry = Current();
    CRect rcVisible;
    GetClientRect(&rcVisible);
    const CPoint s = GetScrollPositions();
    const CSize m = GetMappingMargin();
    const CPoint c = GetCenteringOffset();
    // The visible client area in the coordinates of the zoomed image.
    rcVisible.OffsetRect(s.x - m.cx - c.x, s.y - m.cy - c.y);
    // Lines stop at the visible edge, so a large zoomed image costs no more than the window shows.
    // For 32 columns at zoom 8 the limit is 256, giving 33 lines from 0 to 256; a negative limit
    // means the image is scrolled out of view.
    const int nLimitX = std::min<int>(entry.m_nWidth * m_nZoom, rcVisible.right);
    const int nLimitY = std::min<int>(entry.m_nHeight * m_nZoom, rcVisible.bottom);
    if (nLimitX < 0 || nLimitY < 0)
        return;
    if (IsEditStyle(IEWS_SOLID_GRID))
    {
        CGdiObject* pOldPen = dc.SelectStockObject(BLACK_PEN);
        for (int x = 0; x <= nLimitX; x += m_nZoom)
        {
            dc.MoveTo(x, 0);
            dc.LineTo(x, nLimitY);
        }
        for (int y = 0; y <= nLimitY; y += m_nZoom)
        {
            dc.MoveTo(0, y);
            dc.LineTo(nLimitX, y);
        }
        dc.SelectObject(pOldPen);
        return;
    }
    HBRUSH hBrush = ImageEditPatternBrush(2);
    if (hBrush == nullptr)
        return;
    const int nOldMode = dc.SetBkMode(TRANSPARENT);
    // A monochrome pattern brush takes its two colours from the DC's text and background colours,
    // so both must be set before filling and restored after.
    const COLORREF clrOldText = dc.SetTextColor(RGB(0, 0, 0));
    const COLORREF clrOldBk = dc.SetBkColor(RGB(255, 255, 255));
    for (int x = 0; x <= nLimitX; x += m_nZoom)
    {
        const CRect rc(x, 0, x + 1, nLimitY);
        ::FillRect(dc.GetSafeHdc(), &rc, hBrush);
    }
    for (int y = 0; y <= nLimitY; y += m_nZoom)
    {
        const CRect rc(0, y, nLimitX, y + 1);
        ::FillRect(dc.GetSafeHdc(), &rc, hBrush);
    }
    dc.SetBkColor(clrOldBk);
    dc.SetTextColor(clrOldText);
    dc.SetBkMode(nOldMode);
    ::DeleteObject(hBrush);
}

// ---- messages ------------------------------------------------------------------------------

BOOL CExtImageEditWnd::PreTranslateMessage(MSG* pMsg)
{
    // Keys are taken here before the base class can translate them, for example into accelerators.
    // A key that the handler refuses goes on along the normal path and may be offered again in
    // WindowProc.
    if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd)
    {
        if (pMsg->wParam == VK_ESCAPE && OnEscapeKey())
            return TRUE;
        // GetKeyState is negative while a key is down, so Delete counts only without Ctrl, Shift
        // or Alt.
        if (pMsg->wParam == VK_DELETE && ::GetKeyState(VK_CONTROL) >= 0 && ::GetKeyState(VK_SHIFT) >= 0 &&
            ::GetKeyState(VK_MENU) >= 0 && OnDeleteKey())
            return TRUE;
    }
    return CExtScrollWnd::PreTranslateMessage(pMsg);
}

bool CExtImageEditWnd::OnDeleteKey()
{
    return ClearArea(true, true);
}

LRESULT CExtImageEditWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The cast to short keeps the sign: with the mouse captured, positions left of or above the
    // window are negative.
    const int x = static_cast<short>(LOWORD(lParam));
    const int y = static_cast<short>(HIWORD(lParam));
    const UINT nFlags = static_cast<UINT>(wParam);
    switch (message)
    {
    case WM_NCCREATE:
        // Returning FALSE here makes the window creation fail, which carries out the failure noted
        // in PreSubclassWindow.
        if (m_bCreationFailed)
            return FALSE;
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        FocusOnClick();
        // On a press the flags include the button itself, so a middle click alone takes the focus
        // and goes no further.
        if ((nFlags & (MK_LBUTTON | MK_RBUTTON)) != 0)
            HandleButton(true, nFlags, x, y);
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    {
        // On a release the flags no longer include the button just let go, so it is added back
        // from the message. Releasing the left button alone arrives as 0 and is passed on as
        // MK_LBUTTON.
        const UINT nAdded = nFlags | (message == WM_LBUTTONUP   ? MK_LBUTTON
                                      : message == WM_RBUTTONUP ? MK_RBUTTON
                                                                : MK_MBUTTON);
        if ((nAdded & (MK_LBUTTON | MK_RBUTTON)) != 0)
            HandleButton(false, nAdded, x, y);
        return 0;
    }
    case WM_MOUSEMOVE:
        HandleMouseMove(nFlags, x, y);
        break;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE)
        {
            if (OnEscapeKey())
                return 0;
        }
        else if (wParam == VK_DELETE && ::GetKeyState(VK_CONTROL) >= 0 && ::GetKeyState(VK_SHIFT) >= 0 &&
                 ::GetKeyState(VK_MENU) >= 0)
        {
            if (OnDeleteKey())
                return 0;
        }
        break;
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT && reinterpret_cast<HWND>(wParam) == m_hWnd && UpdateCursor())
            return TRUE;
        break;
    case WM_TIMER:
        if (wParam == AIRBRUSH_TIMER_ID)
        {
            OnAirbrushTick();
            return 0;
        }
        break;
    case WM_CANCELMODE:
    {
        // The base runs first. Default handling releases the capture, which sends
        // WM_CAPTURECHANGED with no new window; that case is skipped below, so the stroke is still
        // there to be ended with true.
        const LRESULT lResult = CExtScrollWnd::WindowProc(message, wParam, lParam);
        EndStroke(true);
        return lResult;
    }
    case WM_CAPTURECHANGED:
        // Only capture moving to another window ends the stroke here. A plain release has lParam
        // 0.
        if (lParam != 0 && reinterpret_cast<HWND>(lParam) != m_hWnd)
            EndStroke(false);
        break;
    case WM_CONTEXTMENU:
        EndStroke(false);
        break;
    case WM_KILLFOCUS:
    {
        const LRESULT lResult = CExtScrollWnd::WindowProc(message, wParam, lParam);
        EndStroke(false);
        return lResult;
    }
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
        // A new size or position can change centring and scroll offsets, and the stroke's client
        // positions would then map to other pixels.
        if (m_bStrokeActive)
            EndStroke(false);
        break;
    default:
        break;
    }
    return CExtScrollWnd::WindowProc(message, wParam, lParam);
}
