// CExtRibbonBar: the frame caption shared with the frame's skin. The skin
// gives the bar the caption band (the top of the frame's client area, one
// caption height high), asks it for the caption's geometry through the
// bridge, and gets the band's mouse messages back as its own non-client
// messages. The bar lays the file button and the quick-access buttons out
// in the band and answers the hit test.
#include "toolkit/ribbon/ribbon_bar.h"

#include "toolkit/ribbon/ribbon_button.h"
#include "toolkit/ribbon/ribbon_button_file.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <algorithm>
#include <vector>

namespace {

// The off-screen rectangle of an element the ribbon takes over.
void SetOffScreen(RECT& rc)
{
    ::SetRect(&rc, CExtRibbonBar::kOffScreen, CExtRibbonBar::kOffScreen, CExtRibbonBar::kOffScreen + 1,
              CExtRibbonBar::kOffScreen + 1);
}

// Client mouse messages and their non-client counterparts.
UINT NonClientMouseMessage(UINT nMsg)
{
    // Zero from the default case means the message has no caption counterpart, and
    // ForwardCaptionMouse then leaves it alone. A wheel message, for instance, ends up there.
    switch (nMsg)
    {
    case WM_MOUSEMOVE:
        return WM_NCMOUSEMOVE;
    case WM_LBUTTONDOWN:
        return WM_NCLBUTTONDOWN;
    case WM_LBUTTONUP:
        return WM_NCLBUTTONUP;
    case WM_LBUTTONDBLCLK:
        return WM_NCLBUTTONDBLCLK;
    case WM_RBUTTONDOWN:
        return WM_NCRBUTTONDOWN;
    case WM_RBUTTONUP:
        return WM_NCRBUTTONUP;
    case WM_RBUTTONDBLCLK:
        return WM_NCRBUTTONDBLCLK;
    case WM_MBUTTONDOWN:
        return WM_NCMBUTTONDOWN;
    case WM_MBUTTONUP:
        return WM_NCMBUTTONUP;
    case WM_MBUTTONDBLCLK:
        return WM_NCMBUTTONDBLCLK;
    default:
        return 0;
    }
}

} // namespace

// The frame that owns the caption: the skin's host window if there is one, otherwise the first
// window up the parent chain without WS_CHILD. A bar that is not a child window gets its own
// handle back, and a bar without a window gets null, so callers test for both.
HWND CExtRibbonBar::TopLevelFrame() const
{
    if (m_pNcFrameImpl != nullptr && m_pNcFrameImpl->HostHwnd() != nullptr)
        return m_pNcFrameImpl->HostHwnd();
    HWND hWnd = GetSafeHwnd();
    while (hWnd != nullptr && (::GetWindowLong(hWnd, GWL_STYLE) & WS_CHILD) != 0)
        hWnd = ::GetParent(hWnd);
    return hWnd;
}

// True while the frame's skin is active over a live host window and the bar itself is shown.
// Nearly every caption method asks this first and falls back to the plain page behaviour or a
// neutral answer when it is false.
bool CExtRibbonBar::IsCaptionIntegrated() const
{
    // The bar's own WS_VISIBLE style is tested, not IsWindowVisible, so the answer does not change
    // while a parent window is still hidden.
    return m_pNcFrameImpl != nullptr && m_pNcFrameImpl->HostHwnd() != nullptr &&
           ::IsWindow(m_pNcFrameImpl->HostHwnd()) && m_pNcFrameImpl->IsSkinActive() && GetSafeHwnd() != nullptr &&
           (GetStyle() & WS_VISIBLE) != 0;
}

// The variant in which the desktop window manager draws the caption. The skin need not report
// itself active here, so this can differ from IsCaptionIntegrated, and callers that need both
// conditions test both.
bool CExtRibbonBar::IsCompositedCaption() const
{
    return m_pNcFrameImpl != nullptr && m_pNcFrameImpl->IsDwmCaptionMode() && GetSafeHwnd() != nullptr &&
           (GetStyle() & WS_VISIBLE) != 0;
}

void CExtRibbonBar::ResetCaptionCaches()
{
    // A negative value means not measured yet. GetCaptionHeight tests only the height and fills
    // both values together, so they have to be reset together.
    m_nCaptionHeightCache = m_nFrameBorderCache = -1;
}

int CExtRibbonBar::GetCaptionHeight()
{
    int nBorder = 0;
    return GetCaptionHeight(nBorder);
}

// Returns the height of the shared caption and, in nBorder, the frame border above it. Both are 0
// when the caption is not integrated, which turns the caption band into an empty rectangle.
int CExtRibbonBar::GetCaptionHeight(int& nBorder)
{
    nBorder = 0;
    if (!IsCaptionIntegrated())
        return 0;
    const HWND hFrame = m_pNcFrameImpl->HostHwnd();
    const bool bMaximized = ::IsZoomed(hFrame) != FALSE;
    if (m_pNcFrameImpl->IsDwmCaptionMode())
    {
        // The system metrics are read on each call and never cached. With a frame of 8 and a
        // caption of 23, a restored window gives a height of 31 and a border of 8, a maximized one
        // a height of 39 and a border of 0.
        const int nFrame = ::GetSystemMetrics(SM_CYFRAME);
        nBorder = bMaximized ? 0 : nFrame;
        return nFrame + ::GetSystemMetrics(SM_CYCAPTION) + (bMaximized ? nFrame : 0);
    }
    // Measured once per theme: the cache stays valid until ResetCaptionCaches, so a change in the
    // theme's caption metrics needs that call before it shows here.
    if (m_nCaptionHeightCache < 0)
    {
        // The skin takes this height of the caption into the frame's client
        // area (the active caption's; both states have one height).
        CExtPaintManager* pPM = m_pNcFrameImpl->GetPaintManager();
        CWnd* pFrame = CWnd::FromHandle(hFrame);
        m_nCaptionHeightCache = std::max(0, pPM->NcFrameGetCaptionHeight(true, pFrame));
        RECT rcBorders = {}, rcDistances = {};
        pPM->NcFrameGetBorders(rcBorders, rcDistances, pFrame);
        // The border is what remains of the top distance after the caption. A distance of 34 with
        // a caption of 30 leaves 4, and a distance smaller than the caption counts as 0.
        m_nFrameBorderCache = std::max(0, static_cast<int>(rcDistances.top) - m_nCaptionHeightCache);
    }
    // The cache holds the border of a restored window. The maximized state is applied afterwards,
    // so maximizing or restoring the frame needs no cache reset.
    nBorder = bMaximized ? 0 : m_nFrameBorderCache;
    return m_nCaptionHeightCache;
}

int CExtRibbonBar::GetTabRowHeight()
{
    return g_PaintManager.GetPM()->GetRibbonTabRowHeight(this);
}

int CExtRibbonBar::GetTabOverlap()
{
    return g_PaintManager.GetPM()->GetRibbonTabRowOverlap(this);
}

// The band in the bar's client coordinates. Its height is 0 without an integrated caption, so
// PtInRect on it fails for every point and callers need no extra test.
CRect CExtRibbonBar::GetCaptionBandRect()
{
    CRect rc(0, 0, 0, 0);
    if (GetSafeHwnd() == nullptr)
        return rc;
    GetClientRect(&rc);
    rc.bottom = rc.top + GetCaptionHeight();
    return rc;
}

// ---- the frame's skin ---------------------------------------------------------------------

void CExtRibbonBar::OnPaintManagerChanged(CExtPaintManager* pPM)
{
    // While the holder installs the theme the change is finished later,
    // through the holder's message to the bar.
    if (g_PaintManager.m_nInstallLock != 0 && GetSafeHwnd() != nullptr)
    {
        PostMessage(g_PaintManager.m_nMsgPaintManagerChanged);
        return;
    }
    // Both rectangles were computed with the old theme. Empty ones read as no quick-access buttons
    // in the caption until the next layout fills them again.
    m_rcCaptionQatb.SetRectEmpty();
    m_rcCaptionText.SetRectEmpty();
    ResetCaptionCaches();
    FindFrameSkin();
    // Taken before the page reacts to the change. A composited caption is excluded, so the
    // attribute calls and the forced frame repaint further down are skipped for it.
    const bool bRefresh = GetSafeHwnd() != nullptr && !IsCompositedCaption();
    const HWND hFrame = TopLevelFrame();
    // A cover over a visible frame hides the steps in between.
    HWND hCover = nullptr;
    // TopLevelFrame can return the bar itself when it is not a child window, and such a bar is not
    // covered.
    if (hFrame != nullptr && ::IsWindowVisible(hFrame) && hFrame != m_hWnd)
    {
        CRect rcFrame;
        ::GetWindowRect(hFrame, &rcFrame);
        // The cover is disabled and shown without activation, so it takes neither the focus nor
        // the activation from the frame. Creation may fail, in which case the change simply goes
        // on uncovered.
        hCover =
            ::CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, "Static", "", WS_POPUP | WS_DISABLED, rcFrame.left,
                              rcFrame.top, rcFrame.Width(), rcFrame.Height(), hFrame, nullptr, nullptr, nullptr);
        if (hCover != nullptr)
            ::ShowWindow(hCover, SW_SHOWNOACTIVATE);
    }
    // The page's reaction (the bar, its popups, the layout marked dirty).
    CExtRibbonPage::OnPaintManagerChanged();
    if (m_pNcFrameImpl != nullptr)
    {
        m_pNcFrameImpl->RecalcFrame();
        if (bRefresh && hFrame != nullptr)
        {
            // These calls go out only while composition is on. The zero margins withdraw any glass
            // that was extended into the frame's client area.
            if (g_PaintManager.m_DWM.IsCompositionEnabled())
            {
                const DWORD dwPolicy = 2; // the system renders the frame
                g_PaintManager.m_DWM.DwmSetWindowAttribute(hFrame, 2, &dwPolicy, sizeof dwPolicy);
                const BOOL bAllow = FALSE;
                g_PaintManager.m_DWM.DwmSetWindowAttribute(hFrame, 4, &bAllow, sizeof bAllow);
                const MARGINS margins = {0, 0, 0, 0};
                g_PaintManager.m_DWM.DwmExtendFrameIntoClientArea(hFrame, &margins);
            }
            ::SendMessage(hFrame, WM_NCPAINT, 1, 0);
        }
    }
    // The frame's WM_NCPAINT was sent, not posted, so it has been handled by the time the cover
    // goes away.
    if (hCover != nullptr)
        ::DestroyWindow(hCover);
    PumpPaintMessages();
}

// ---- hit testing and the mouse ---------------------------------------------------------

LRESULT CExtRibbonBar::OnNcHitTest(CPoint ptScreen)
{
    // The order of the questions matters: first the desktop window manager when it draws the
    // caption, then the bar's own caption strip, then the frame. Without an integrated caption the
    // page answers as for an ordinary bar.
    const HWND hFrame = TopLevelFrame();
    if (!IsCaptionIntegrated() || hFrame == nullptr)
        return CExtRibbonPage::WindowProc(WM_NCHITTEST, 0, MAKELPARAM(ptScreen.x, ptScreen.y));
    const LPARAM lPoint = MAKELPARAM(ptScreen.x, ptScreen.y);
    if (IsCompositedCaption())
    {
        LRESULT lDwm = HTNOWHERE;
        g_PaintManager.m_DWM.DwmDefWindowProc(hFrame, WM_NCHITTEST, 0, lPoint, &lDwm);
        // The raw answer is kept even where the method returns something else, and the frame's
        // answer further down replaces it if the test gets that far.
        m_nLastCaptionHitTest = static_cast<int>(lDwm);
        // HTTRANSPARENT makes the system ask the window beneath the bar, so the system's own
        // caption buttons and sizing borders keep working although the bar lies over them.
        if ((lDwm >= HTMINBUTTON && lDwm <= HTBOTTOMRIGHT) || lDwm == HTCLOSE || lDwm == HTHELP)
            return HTTRANSPARENT;
        CRect rcFrame;
        ::GetWindowRect(hFrame, &rcFrame);
        // With a frame of 8 and a caption of 23 on a restored window, a point 5 pixels below the
        // window's top is HTTOP, one at 20 is HTCAPTION, and one at 31 or lower goes on to the
        // frame. Maximized, the caption part reaches down to 39.
        const int nFrame = ::GetSystemMetrics(SM_CYFRAME);
        const int nCaption = nFrame + ::GetSystemMetrics(SM_CYCAPTION) + (::IsZoomed(hFrame) ? nFrame : 0);
        if (ptScreen.y - rcFrame.top < nFrame)
            return HTTOP;
        if (ptScreen.y - rcFrame.top < nCaption)
            return HTCAPTION;
    }
    const LRESULT nCode = ::SendMessage(hFrame, WM_NCHITTEST, 0, lPoint);
    m_nLastCaptionHitTest = static_cast<int>(nCode);
    // The skin's hot element is dropped once the pointer has left it for the client area. A left
    // edge of -1 marks that there is none. The rectangle was copied first, because it is still
    // needed for the repaint.
    if (nCode == HTCLIENT && m_pNcFrameImpl != nullptr && m_pNcFrameImpl->m_rcHotElement.left != -1)
    {
        CRect rcHot(m_pNcFrameImpl->m_rcHotElement);
        CPoint ptClient(ptScreen);
        ScreenToClient(&ptClient);
        if (!rcHot.IsRectEmpty() && !rcHot.PtInRect(ptClient))
        {
            m_pNcFrameImpl->m_nHotElement = -1;
            InvalidateRect(&rcHot, TRUE);
            m_pNcFrameImpl->m_rcHotElement = {-1, -1, -1, -1};
        }
    }
    // Only the sizing borders and corners are passed on as they are. Everything else, HTCAPTION
    // included, becomes HTCLIENT, so the bar receives ordinary client mouse messages over the
    // caption, and ForwardCaptionMouse turns those back into non-client ones for the frame.
    if (nCode >= HTLEFT && nCode <= HTBOTTOMRIGHT)
        return nCode;
    return HTCLIENT;
}

// Repeats a client mouse message over the caption band to the frame as its non-client counterpart.
// Every path returns false, so the return value does not tell whether the message was forwarded.
bool CExtRibbonBar::ForwardCaptionMouse(UINT nMsg, UINT /*nFlags*/, CPoint point)
{
    if (!IsCaptionIntegrated() || IsCompositedCaption())
        return false;
    const UINT nNcMsg = NonClientMouseMessage(nMsg);
    const HWND hFrame = TopLevelFrame();
    if (nNcMsg == 0 || hFrame == nullptr || !GetCaptionBandRect().PtInRect(point))
        return false;
    // Over the quick-access buttons the message stays with the bar. Forwarding it would let a
    // press on a button act on the frame's caption as well.
    if (g_PaintManager.GetPM()->IsRibbonCaptionIntegrationEnabled() && m_rcCaptionQatb.PtInRect(point))
        return false;
    CPoint ptScreen(point);
    ClientToScreen(&ptScreen);
    const LPARAM lPoint = MAKELPARAM(ptScreen.x, ptScreen.y);
    // A non-client mouse message carries the hit code in its wParam, so the frame is asked for it
    // first. The bar's own hit test would not do, since it reports most of the caption as
    // HTCLIENT.
    const LRESULT nCode = ::SendMessage(hFrame, WM_NCHITTEST, 0, lPoint);
    ::SendMessage(hFrame, nNcMsg, static_cast<WPARAM>(nCode), lPoint);
    // The sends above run the frame's handlers, so the skin pointer is tested again before it is
    // used.
    if ((nMsg == WM_MOUSEMOVE || nMsg == WM_LBUTTONUP) && m_pNcFrameImpl != nullptr)
        m_pNcFrameImpl->UpdateNcCursor(ptScreen, static_cast<UINT>(nCode), false);
    return false;
}

// Lets the page resolve the point first, then cancels a point on the file button where the window
// there does not count as client area. Where the button reaches into a sizing border, the border
// wins and the button does not react.
void CExtRibbonBar::ResolvePoint(POINT& point) const
{
    CExtRibbonPage::ResolvePoint(point);
    if (point.x == kNoPoint || m_pFileButton == nullptr || IsCompositedCaption() ||
        !m_pFileButton->GetRect().PtInRect(point))
        return;
    CPoint ptScreen(point);
    ClientToScreen(&ptScreen);
    const LPARAM lPoint = MAKELPARAM(ptScreen.x, ptScreen.y);
    const HWND hTop = ::GetAncestor(m_hWnd, GA_ROOT);
    // Both windows must answer HTCLIENT. The bar reports a caption hit as HTCLIENT, so only the
    // question to the top-level window finds out that the frame claims the point.
    const bool bClient = const_cast<CExtRibbonBar*>(this)->SendMessage(WM_NCHITTEST, 0, lPoint) == HTCLIENT &&
                         (hTop == nullptr || ::SendMessage(hTop, WM_NCHITTEST, 0, lPoint) == HTCLIENT);
    if (!bClient)
        point.x = point.y = kNoPoint;
}

// While the caption is integrated the bar counts as belonging to the active window without asking
// the page.
bool CExtRibbonBar::IsInActiveWindowFamily() const
{
    return IsCaptionIntegrated() || CExtRibbonPage::IsInActiveWindowFamily();
}

// The square at the left end of the band, its side equal to the band's height: a caption of 30
// gives 0, 0, 30, 30. TrackSystemMenu keeps the menu clear of it.
CRect CExtRibbonBar::GetCaptionCornerSquare()
{
    const CRect rcBand = GetCaptionBandRect();
    if (!IsCaptionIntegrated() || rcBand.IsRectEmpty())
        return CRect(0, 0, 0, 0);
    return CRect(rcBand.left, rcBand.top, rcBand.left + rcBand.Height(), rcBand.bottom);
}

bool CExtRibbonBar::TrackSystemMenu(HWND hWnd, const POINT* pPoint, bool bByKeyboard, const RECT* pRectExclude,
                                    int nAlign, bool bFromDocButton)
{
    const HWND hFrame = TopLevelFrame();
    // Only the menu of the frame that shares its caption gets the special placement; a child
    // window or another window takes the page's path with the arguments unchanged.
    if (hWnd == nullptr || hWnd != hFrame || (::GetWindowLong(hWnd, GWL_STYLE) & WS_CHILD) != 0 ||
        !IsCaptionIntegrated())
        return CExtRibbonPage::TrackSystemMenu(hWnd, pPoint, bByKeyboard, pRectExclude, nAlign, bFromDocButton);
    // Without a point the menu opens where the frame's icon would be: at
    // the top of its client area (the shared caption), one frame border in.
    CPoint pt;
    if (pPoint != nullptr)
        pt = *pPoint;
    else
    {
        CRect rcWindow;
        ::GetWindowRect(hWnd, &rcWindow);
        CPoint ptClient(0, 0);
        ::ClientToScreen(hWnd, &ptClient);
        // In a mirrored window the icon's corner is at the right, so the border is counted inwards
        // from the right edge.
        const bool bRtl = (::GetWindowLongPtr(hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
        const int cxFrame = ::GetSystemMetrics(SM_CXFRAME);
        pt = CPoint(bRtl ? rcWindow.right - cxFrame : rcWindow.left + cxFrame, ptClient.y);
    }
    CRect rcSquare = GetCaptionCornerSquare();
    ClientToScreen(&rcSquare);
    // Outside the corner square the caller's own point goes on, null included, and the computed
    // one is dropped.
    if (!rcSquare.PtInRect(pt))
        return CExtRibbonPage::TrackSystemMenu(hWnd, pPoint, bByKeyboard, pRectExclude, nAlign, bFromDocButton);
    // A negative alignment stands for none given. It must become 0 before the flags are combined,
    // because OR-ing into -1 would leave every bit set.
    const int nFlags = (nAlign < 0 ? 0 : nAlign) | kCaptionMenuTrackFlags;
    return CExtRibbonPage::TrackSystemMenu(hWnd, &pt, bByKeyboard, &rcSquare, nFlags, bFromDocButton);
}

// ---- layout in the caption ---------------------------------------------------------------

int CExtRibbonBar::GetCaptionQatbLeft()
{
    return g_PaintManager.GetPM()->GetRibbonQuickAccessBarCaptionLeft(this);
}

// Lays out the file button and then the quick-access buttons from left to right in the band. False
// means the theme did not place the file button, and LayoutTabRow then does it. True says that the
// file button has its place, even if no quick-access button is shown.
bool CExtRibbonBar::LayoutCaptionQatb(CDC& dc)
{
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    if (m_pFileButton == nullptr || !pPM->LayoutRibbonFileButton(dc, nullptr, m_pFileButton))
        return false;
    CRect rcBand;
    GetClientRect(&rcBand);
    const int nTop = pPM->GetRibbonQuickAccessBarCaptionTop(IsCompositedCaption(), this);
    rcBand.top += std::max(0, nTop);
    rcBand.bottom = rcBand.top + GetCaptionHeight();
    const int nLeft = GetCaptionQatbLeft();
    // A negative left from the theme means it sets no position; the buttons then start 2 pixels
    // after the file button, which is why that button has to be laid out first.
    rcBand.left = nLeft >= 0 ? nLeft : m_pFileButton->GetRect().right + 2;
    m_rcCaptionQatb = rcBand;
    int x = rcBand.left;
    bool bAny = false;
    const CSize sizeDefault = GetDefaultButtonSize();
    for (CExtBarButton* pButton : m_arrQatbButtons)
    {
        if (!pButton->IsVisible() || (pButton->GetStyle() & CExtBarButton::STYLE_HIDDEN) != 0)
            continue;
        const CSize size = pButton->MeasureButton(dc, sizeDefault.cx, sizeDefault.cy, true);
        // Centred in the band: a button 22 high in a band of 30 starts 4 pixels down.
        const int y = rcBand.top + (rcBand.Height() - size.cy) / 2;
        CRect rc(x, y, x + size.cx, y + size.cy);
        pPM->AdjustRibbonQuickAccessButtonRect(pButton, rc);
        pButton->SetRect(rc);
        if (auto* pRibbonButton = dynamic_cast<CExtRibbonButton*>(pButton))
            pRibbonButton->OnAfterLayout(dc);
        // The step uses the measured width, not the rectangle the theme may have adjusted, so an
        // adjustment does not shift the buttons that follow.
        x += size.cx;
        bAny = true;
    }
    // Until here the rectangle ran to the band's right end. With a start at 50 and two buttons of
    // 22 it now ends at 96 plus the theme's tail. Other methods read an empty rectangle as no
    // buttons in the caption.
    if (bAny)
        m_rcCaptionQatb.right = x + 2 + pPM->GetRibbonQuickAccessBarCaptionTail(IsCompositedCaption(), this);
    else
        m_rcCaptionQatb.SetRectEmpty();
    return true;
}

// Takes space from the left of the row in a fixed order: the file button, then the quick-access
// buttons if they stand in the row, and the page lays the tabs out in what is left.
void CExtRibbonBar::LayoutTabRow(CDC& dc, const CRect& rcTabRow)
{
    CRect rcRest(rcTabRow);
    const bool bInCaption = IsQatbInCaption();
    bool bPlaced = false;
    if (bInCaption)
        bPlaced = LayoutCaptionQatb(dc);
    else
    {
        m_rcCaptionQatb.SetRectEmpty();
        m_rcCaptionText.SetRectEmpty();
    }
    if (m_pFileButton != nullptr && m_pFileButton->IsVisible())
    {
        if (!bPlaced)
        {
            CSize size = m_pFileButton->MeasureButton(dc, 10, 10, true);
            size.cx = std::max<LONG>(size.cx, 10);
            size.cy = std::max<LONG>(size.cy, 10);
            const int nTop = rcTabRow.top + (rcTabRow.Height() - size.cy) / 2;
            // Measuring laid the caption out and placed the button there
            // (the quick-access buttons stand elsewhere).
            const bool bInCaptionCorner = (m_pFileButton->GetFileState() & CExtRibbonButtonFile::STATE_IN_CAPTION) != 0;
            // A button whose menu is being tracked keeps its rectangle, so it does not move away
            // from its open menu.
            if (!bInCaptionCorner && (m_pFileButton->GetStyle() & CExtBarButton::STYLE_MENU_TRACKED) == 0)
                m_pFileButton->SetRect(CRect(rcTabRow.left + 5, nTop, rcTabRow.left + 5 + size.cx, nTop + size.cy));
        }
        // The tabs keep 5 pixels from the file button. A button up in the caption counts as well,
        // and the maximum keeps the row from starting left of its own edge.
        rcRest.left = std::max<LONG>(rcRest.left, m_pFileButton->GetRect().right + 5);
    }
    if (!bInCaption)
        rcRest.left = LayoutQatbOutsideCaption(dc, rcRest);
    CExtRibbonPage::LayoutTabRow(dc, rcRest);
}

// Places the buttons either in the tab row or in the strip below the ribbon, and returns the left
// edge where the tabs may begin. Only the first case uses up room in the row.
int CExtRibbonBar::LayoutQatbOutsideCaption(CDC& dc, const CRect& rcTabRow)
{
    std::vector<CExtBarButton*> arrShown;
    for (CExtBarButton* pButton : m_arrQatbButtons)
        if (pButton->IsVisible() && (pButton->GetStyle() & CExtBarButton::STYLE_HIDDEN) == 0)
            arrShown.push_back(pButton);
    // All sizes are taken before anything is placed, since centring needs the total width. The two
    // lists run in parallel, so one index serves both.
    const CSize sizeDefault = GetDefaultButtonSize();
    std::vector<CSize> arrSizes;
    for (CExtBarButton* pButton : arrShown)
        arrSizes.push_back(pButton->MeasureButton(dc, sizeDefault.cx, sizeDefault.cy, true));
    const auto place = [&dc](CExtBarButton* pButton, const CSize& size, int x, const CRect& rcBand) {
        const int y = rcBand.top + (rcBand.Height() - size.cy) / 2;
        pButton->SetRect(CRect(x, y, x + size.cx, y + size.cy));
        if (auto* pRibbonButton = dynamic_cast<CExtRibbonButton*>(pButton))
            pRibbonButton->OnAfterLayout(dc);
    };
    if (IsQatbAboveRibbon())
    {
        // In the tab row after the file button; the tabs follow 2 pixels on.
        int x = rcTabRow.left;
        for (size_t i = 0; i < arrShown.size(); ++i)
        {
            place(arrShown[i], arrSizes[i], x, rcTabRow);
            x += arrSizes[i].cx;
        }
        return arrShown.empty() ? rcTabRow.left : x + 2;
    }
    // The strip below the ribbon: right-aligned (1), centred (0) or
    // left-aligned, the strip narrowed by 2 at each side unless centred.
    CRect rcStrip;
    GetClientRect(&rcStrip);
    rcStrip.top = rcStrip.bottom - GetBottomQatbHeight();
    // The member holds the strip below the ribbon in this case, not a part of the caption. Code
    // that wants the caption's buttons therefore also tests IsQatbAboveRibbon.
    m_rcCaptionQatb = rcStrip;
    const int nAlignment = GetQatbBelowAlignment();
    if (nAlignment != 0)
        rcStrip.DeflateRect(2, 0);
    if (nAlignment == 1)
    {
        // Placed from the last button backwards so that the order on screen stays the same. With a
        // right edge of 498 and two buttons of 22, the last starts at 476 and the first at 454.
        int x = rcStrip.right;
        for (size_t i = arrShown.size(); i-- > 0;)
        {
            x -= arrSizes[i].cx;
            place(arrShown[i], arrSizes[i], x, rcStrip);
        }
        return rcTabRow.left;
    }
    int x = rcStrip.left;
    for (const CSize& size : arrSizes)
        x += size.cx;
    // At this point x is the right end of all buttons set from the left. In a strip of 500 with
    // 100 of buttons the shift is 200. Buttons wider than the strip give a negative value, which
    // becomes 0, so they start at the left edge.
    const int nShift = nAlignment == 0 ? std::max(0, static_cast<int>(rcStrip.right - x) / 2) : 0;
    x = rcStrip.left + nShift;
    for (size_t i = 0; i < arrShown.size(); ++i)
    {
        place(arrShown[i], arrSizes[i], x, rcStrip);
        x += arrSizes[i].cx;
    }
    return rcTabRow.left;
}

// ---- the bridge -----------------------------------------------------------------------------

HWND CExtRibbonBar::NcFrameImplBridge_GetSafeHwnd() const
{
    return GetSafeHwnd();
}

bool CExtRibbonBar::NcFrameImplBridge_OnQueryCaptionShowsInBridge() const
{
    return IsCaptionIntegrated();
}

// Paints the bar's background into the frame's own device context, so that the frame's picture
// matches the bar's. A composited caption is left out.
void CExtRibbonBar::NcFrameImplBridge_OnOverPaint(CDC& dc, const RECT& /*rcWnd*/, const RECT& /*rcClient*/) const
{
    if (!IsCaptionIntegrated() || IsCompositedCaption())
        return;
    auto* pThis = const_cast<CExtRibbonBar*>(this);
    // The bar's client origin in the frame window (the bar lies at the top
    // of the frame's client area).
    CPoint ptBar(0, 0);
    ClientToScreen(&ptBar);
    CRect rcFrame;
    ::GetWindowRect(TopLevelFrame(), &rcFrame);
    // With the frame at 100, 100 and the bar's client origin at 108, 104 on the screen, the
    // viewport moves by 8, 4, and the bar can paint in its usual client coordinates.
    const CPoint ptOffset(ptBar.x - rcFrame.left, ptBar.y - rcFrame.top);
    const CPoint ptOld = dc.OffsetViewportOrg(ptOffset.x, ptOffset.y);
    // The flag is up only during this call. It is cleared by mask because the same byte also
    // carries the key-tip level used by SetNextKeyTipsTop.
    pThis->m_nCaptionPaintFlags |= CAPTION_PAINT_FOR_FRAME;
    pThis->PaintClientBackground(dc);
    pThis->m_nCaptionPaintFlags &= static_cast<BYTE>(~CAPTION_PAINT_FOR_FRAME);
    dc.SetViewportOrg(ptOld);
}

bool CExtRibbonBar::NcFrameImplBridge_OnQueryDrawDwmCaption() const
{
    return IsCaptionIntegrated();
}

void CExtRibbonBar::NcFrameImplBridge_OnDrawCaptionText(CDC& dc, LPCTSTR lpszText, const RECT& rcText) const
{
    if (lpszText == nullptr || *lpszText == '\0')
        return;
    auto* pThis = const_cast<CExtRibbonBar*>(this);
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    // The theme adjusts a copy, since the skin's rectangle must stay as it is.
    RECT rc = rcText;
    pPM->AdjustRibbonCaptionTextRect(rc, pThis);
    pPM->PaintRibbonCaptionText(dc, pThis->IsFrameCaptionActive(), lpszText, rc, m_sCaptionSeparator, pThis);
}

// Null when there is nothing to exclude, which includes a maximized frame. The region comes from
// the skin's paint manager, not from the global one.
HRGN CExtRibbonBar::NcFrameImplBridge_GetNcExcludeHRGN() const
{
    const HWND hFrame = TopLevelFrame();
    if (!IsCaptionIntegrated() || hFrame == nullptr || ::IsZoomed(hFrame))
        return nullptr;
    return m_pNcFrameImpl->GetPaintManager()->GetRibbonQuickAccessCornerRegion(CWnd::FromHandle(hFrame));
}

// Unlike the exclude region this one is also handed out for a maximized frame.
HRGN CExtRibbonBar::NcFrameImplBridge_GetNcResizingHRGN() const
{
    const HWND hFrame = TopLevelFrame();
    if (!IsCaptionIntegrated() || hFrame == nullptr)
        return nullptr;
    return m_pNcFrameImpl->GetPaintManager()->GetRibbonQuickAccessCornerRegionEx(CWnd::FromHandle(hFrame));
}

bool CExtRibbonBar::NcFrameImplBridge_GetNcSysButtonRect(UINT /*nSC*/, RECT& rc) const
{
    auto* pThis = const_cast<CExtRibbonBar*>(this);
    if (pThis->GetCaptionHeight() > 0 && g_PaintManager.GetPM()->IsRibbonCaptionIntegrationEnabled() &&
        !m_rcCaptionQatb.IsRectEmpty() && IsQatbAboveRibbon() && m_rcCaptionText.left > m_rcCaptionText.right)
    {
        SetOffScreen(rc);
        return true;
    }
    return false;
}

// Returns true only when rc has been filled. On false rc is untouched.
bool CExtRibbonBar::NcFrameImplBridge_GetNcHtRect(RECT& rc, UINT nHT, bool bScreenCoordinates, bool /*bResizableH*/,
                                                  bool /*bResizableV*/, const MINMAXINFO* /*pMinMaxInfo*/,
                                                  const RECT* pRectWnd) const
{
    auto* pThis = const_cast<CExtRibbonBar*>(this);
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    if (!IsCaptionIntegrated() || !pPM->IsRibbonCaptionIntegrationEnabled())
        return false;
    switch (nHT)
    {
    case HTCAPTION:
    {
        CRect rcBand = pThis->GetCaptionBandRect();
        // The caption area begins right of the file button. It starts at the left edge of the
        // quick-access buttons, not behind them, so they lie inside it; ForwardCaptionMouse keeps
        // their mouse messages apart.
        if (m_pFileButton != nullptr)
            rcBand.left = std::max<LONG>(rcBand.left, m_pFileButton->GetRect().right);
        if (IsQatbAboveRibbon() && !m_rcCaptionQatb.IsRectEmpty())
            rcBand.left = std::max<LONG>(rcBand.left, m_rcCaptionQatb.left);
        ClientToScreen(&rcBand);
        // The band is in screen coordinates now. For window coordinates the window's origin is
        // subtracted, so a left edge of 140 in a window at 100 becomes 40. A rectangle passed by
        // the caller takes precedence over the frame's current one.
        if (!bScreenCoordinates)
        {
            CRect rcWnd;
            if (pRectWnd != nullptr)
                rcWnd = *pRectWnd;
            else
                ::GetWindowRect(TopLevelFrame(), &rcWnd);
            rcBand.OffsetRect(-rcWnd.left, -rcWnd.top);
        }
        rc = rcBand;
        return true;
    }
    case HTSYSMENU:
        // Follows the same theme setting as NcFrameImplBridge_OnQueryCaptionIconRect, so an icon
        // that is not drawn cannot be hit either.
        if (pPM->IsNcFrameIconShownWithRibbon())
            return false;
        SetOffScreen(rc);
        return true;
    case HTMINBUTTON:
    case HTMAXBUTTON:
    case HTCLOSE:
    case HTHELP:
        return NcFrameImplBridge_GetNcSysButtonRect(0, rc);
    default:
        return false;
    }
}

// False only if the caption is shared and the theme shows no frame icon beside a ribbon. In all
// other cases the answer is true, and the rectangle is never changed.
bool CExtRibbonBar::NcFrameImplBridge_OnQueryCaptionIconRect(RECT& /*rcIcon*/) const
{
    auto* pThis = const_cast<CExtRibbonBar*>(this);
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    return !(pThis->GetCaptionHeight() > 0 && IsCaptionIntegrated() && pPM->IsRibbonCaptionIntegrationEnabled() &&
             !pPM->IsNcFrameIconShownWithRibbon());
}

// True leaves the rectangle as it came in, false means the bar has worked it out. The result
// depends on the rectangle of the quick-access buttons, so it follows the last layout.
bool CExtRibbonBar::NcFrameImplBridge_OnQueryCaptionTextRect(RECT& rcText, UINT& /*nDrawTextFlags*/) const
{
    if (!IsCaptionIntegrated())
        return true;
    auto* pThis = const_cast<CExtRibbonBar*>(this);
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    if (pThis->GetCaptionHeight() > 0 && pPM->IsRibbonCaptionIntegrationEnabled() && !m_rcCaptionQatb.IsRectEmpty() &&
        IsQatbAboveRibbon())
    {
        // The text starts right of the quick-access buttons (the skin's
        // rectangle is in window coordinates).
        CRect rcQatb(m_rcCaptionQatb);
        ClientToScreen(&rcQatb);
        CRect rcFrame;
        ::GetWindowRect(TopLevelFrame(), &rcFrame);
        // If the buttons end at 300 on the screen and the frame starts at 100, the text begins at
        // 200 at the earliest. A left edge already further right stays.
        rcText.left = std::max<LONG>(rcText.left, rcQatb.right - rcFrame.left);
        // Buttons reaching the caption buttons leave the title no room.
        rcText.left = std::min(rcText.left, rcText.right);
    }
    // Kept in window coordinates and before the theme's adjustment, so it records the room for the
    // title and not the final text rectangle.
    pThis->m_rcCaptionText = rcText;
    pPM->AdjustRibbonCaptionTextRect(rcText, pThis);
    return false;
}

void CExtRibbonBar::NcFrameImplBridge_OnDwmPlacementMargins(MARGINS& margins)
{
    g_PaintManager.GetPM()->AdjustRibbonGlassMargins(this, margins);
}
