/*
 * Paints the area around a splitter's panes so that it blends with the window that holds it, and
 * supplies themed scroll bars. DrawAllSplitBars lays down a background for the whole client area,
 * taken from a matching tab, a forced colour or the paint manager, and OnDrawSplitter then adds
 * forced fills and border edges on top. Both only invalidate when they get no DC, so the drawing
 * waits for a later paint. Tracker inversion goes to the parent's DC, and scrolling is left to the
 * base class.
 */
#include "toolkit/shell/splitter_wnd.h"

#include "toolkit/controls/scroll_bar.h"
#include "toolkit/tabs/tab_mdi_wnd.h"
#include "toolkit/theme/paint_manager.h"

IMPLEMENT_DYNCREATE(CExtSplitterWnd, CExtSplitterBaseWnd)

BEGIN_MESSAGE_MAP(CExtSplitterWnd, CExtSplitterBaseWnd)
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

CExtSplitterWnd::CExtSplitterWnd() = default;

CExtSplitterWnd::~CExtSplitterWnd() = default;

namespace {

// -1 means that no colour is forced. As a COLORREF it is 0xFFFFFFFF, which no RGB() value equals
// because RGB() leaves the high byte zero.
COLORREF ForcedSplitterColor(CExtPaintManager* pPM)
{
    return pPM != nullptr ? pPM->m_clrForceSplitterBk : COLORREF(-1);
}

} // namespace

void CExtSplitterWnd::OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect)
{
    if (pDC == nullptr)
    {
        RedrawWindow(rect, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
        return;
    }
    CExtPaintManager* pPM = GetPaintManager();
    const COLORREF clrForced = ForcedSplitterColor(pPM);
    switch (nType)
    {
    case splitBox:
    case splitBar:
    case splitIntersection:
        // Without a forced colour nothing is drawn, so the background already in the DC stays
        // visible.
        if (clrForced != COLORREF(-1))
            pDC->FillSolidRect(&rect, clrForced);
        break;
    case splitBorder:
    {
        if (clrForced != COLORREF(-1))
            pDC->FillSolidRect(&rect, clrForced);
        // The edge sits one pixel inside and is painted after the fill, which would otherwise
        // cover it: 0,0,100,50 becomes 1,1,99,49.
        CRect rectEdge = rect;
        rectEdge.DeflateRect(1, 1);
        if (pPM != nullptr)
            pPM->PaintClientEdgeBorder(*pDC, rectEdge, this);
        break;
    }
    default:
        break;
    }
}

void CExtSplitterWnd::DrawAllSplitBars(CDC* pDC, int cxInside, int cyInside)
{
    if (pDC == nullptr)
    {
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
        return;
    }
    const DWORD dwClip = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    if ((GetStyle() & dwClip) != dwClip)
        ModifyStyle(0, dwClip);
    CRect rectClient;
    GetClientRect(&rectClient);

    // The outer frame: the frame around the splitter's frame, else that frame,
    // else the first ancestor that is no child window.
    CFrameWnd* pParentFrame = GetParentFrame();
    CWnd* pOuter = nullptr;
    if (pParentFrame != nullptr)
    {
        pOuter = pParentFrame->GetParentFrame();
        if (pOuter == nullptr)
            pOuter = pParentFrame;
    }
    else
    {
        for (CWnd* pWnd = GetParent(); pWnd != nullptr; pWnd = pWnd->GetParent())
        {
            if ((pWnd->GetStyle() & WS_CHILD) == 0)
            {
                pOuter = pWnd;
                break;
            }
        }
    }

    bool bTabStrip = false;
    if (pOuter != nullptr)
    {
        // Only direct children of the outer window are looked at, and the first tab strip ends the
        // search even if it has no item for this frame.
        for (HWND hWnd = ::GetWindow(pOuter->m_hWnd, GW_CHILD); hWnd != nullptr; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT))
        {
            CExtTabMdiOneNoteWnd* pStrip = DYNAMIC_DOWNCAST(CExtTabMdiOneNoteWnd, CWnd::FromHandlePermanent(hWnd));
            if (pStrip == nullptr)
                continue;
            bTabStrip = true;
            if (pParentFrame != nullptr)
            {
                const int nIndex =
                    pStrip->FindMdiChildItem(reinterpret_cast<LPARAM>(pParentFrame->m_hWnd), -1, true, false);
                if (nIndex >= 0)
                {
                    const auto* pItem =
                        static_cast<const CExtTabOneNoteWnd::TAB_ITEM_INFO_ONENOTE*>(pStrip->GetItemAt(nIndex));
                    if (pItem != nullptr)
                        pDC->FillSolidRect(&rectClient, pItem->GetColorDark());
                }
            }
            break;
        }
    }
    if (pOuter != nullptr && !bTabStrip)
    {
        CExtPaintManager* pPM = GetPaintManager();
        const COLORREF clrForced = ForcedSplitterColor(pPM);
        if (clrForced != COLORREF(-1))
        {
            // Returning here skips the base class drawing, so the forced colour is all that is
            // painted.
            pDC->FillSolidRect(&rectClient, clrForced);
            return;
        }
        bool bPainted = false;
        if (pPM != nullptr && pPM->IsDockerBackgroundInherited(this))
        {
            // The outer rectangle is put into this window's client coordinates, so its origin is
            // usually negative: outer at screen 100,100 and client origin at 300,250 give
            // -200,-150.
            CRect rectOuter;
            pOuter->GetWindowRect(&rectOuter);
            ScreenToClient(&rectOuter);
            bPainted = pPM->PaintDockerBackgroundRect(true, pDC, rectClient, rectOuter);
        }
        if (!bPainted)
            pDC->FillSolidRect(&rectClient, pPM != nullptr ? pPM->GetColor(1000, this) : ::GetSysColor(COLOR_3DFACE));
    }
    CExtSplitterBaseWnd::DrawAllSplitBars(pDC, cxInside, cyInside);
}

void CExtSplitterWnd::OnInvertTracker(const CRect& rect)
{
    CWnd* pParent = GetParent();
    if (pParent == nullptr)
        return;
    CRect rectParent = rect;
    ClientToScreen(&rectParent);
    pParent->ScreenToClient(&rectParent);
    // Children are not clipped, so the tracker shows across the panes, and the DC stays usable
    // under LockWindowUpdate. PATINVERT is an XOR: a second call with the same rectangle erases
    // the tracker.
    HDC hDC = ::GetDCEx(pParent->m_hWnd, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS | DCX_LOCKWINDOWUPDATE);
    if (hDC == nullptr)
        return;
    HGDIOBJ hOld = ::SelectObject(hDC, CDC::GetHalftoneBrush()->m_hObject);
    ::PatBlt(hDC, rectParent.left, rectParent.top, rectParent.Width(), rectParent.Height(), PATINVERT);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(pParent->m_hWnd, hDC);
}

BOOL CExtSplitterWnd::CreateScrollBarCtrl(DWORD dwStyle, UINT nID)
{
    if ((dwStyle & SBS_SIZEBOX) != 0)
        return CExtSplitterBaseWnd::CreateScrollBarCtrl(dwStyle, nID);
    auto* pBar = new CExtScrollBar;
    pBar->ModifyStyleA(CExtScrollBar::AnswerLayout | CExtScrollBar::SkinVariant, 0);
    // AutoDelete is not yet added here, so the failure branch deletes the object itself.
    if (!pBar->Create(dwStyle | WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), this, nID) || pBar->m_hWnd == nullptr)
    {
        delete pBar;
        return FALSE;
    }
    // From here on the window owns the object.
    pBar->ModifyStyleA(0, CExtScrollBar::AutoDelete);
    return TRUE;
}

// This class's message map catches the message before the base map, so it has to be passed on.
void CExtSplitterWnd::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    CExtSplitterBaseWnd::OnHScroll(nSBCode, nPos, pScrollBar);
}

void CExtSplitterWnd::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    CExtSplitterBaseWnd::OnVScroll(nSBCode, nPos, pScrollBar);
}
