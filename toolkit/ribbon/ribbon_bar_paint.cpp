// CExtRibbonBar: painting. Under a shared caption the bar paints the
// caption band (the skin's frame, then the theme's caption painting), the
// file button and the quick-access buttons there; a composited caption gets
// the client area painted onto black (glass) and the quick-access buttons
// keyed out of a grey background.
#include "toolkit/ribbon/ribbon_bar.h"

#include "toolkit/base/bitmap.h"
#include "toolkit/frame/memory_dc.h"
#include "toolkit/ribbon/ribbon_button_file.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <algorithm>

namespace {

// The key colour of the glass painting and its tolerance per channel.
constexpr COLORREF kGlassKey = RGB(0xA4, 0xA4, 0xA4);
constexpr COLORREF kGlassTolerance = RGB(0x0A, 0x0A, 0x0A);

bool IsShownBarButton(CExtBarButton* pButton)
{
    return pButton != nullptr && pButton->IsVisible() && (pButton->GetStyle() & CExtBarButton::STYLE_HIDDEN) == 0;
}

} // namespace

void CExtRibbonBar::DoPaint(CDC* pDC)
{
    if (pDC == nullptr || GetSafeHwnd() == nullptr)
        return;
    if (m_pNcFrameImpl != nullptr && m_pNcFrameImpl->IsLayoutLocked())
    {
        CExtControlBar::PaintClientBackground(*pDC);
        return;
    }
    CExtRibbonPage::DoPaint(pDC);
    if (!IsCaptionIntegrated())
        PaintFileButton(*pDC);
    else if (m_pNcFrameImpl->IsLayoutLocked())
        return; // the frame locked its layout while the page painted
    if (!IsExpanded() && IsQatbAboveRibbon())
        g_PaintManager.GetPM()->PaintRibbonMinimizedBottomLines(*pDC, this);
}

bool CExtRibbonBar::PaintCaptionFileButton(CDC& dc)
{
    return m_pFileButton != nullptr && g_PaintManager.GetPM()->PaintRibbonFileButton(dc, m_pFileButton);
}

void CExtRibbonBar::PaintFileButton(CDC& dc)
{
    if (!IsShownBarButton(m_pFileButton))
        return;
    CRect rc = m_pFileButton->GetRect();
    if (rc.IsRectEmpty() || !dc.RectVisible(&rc))
        return;
    if (IsCaptionIntegrated() && PaintCaptionFileButton(dc))
        return;
    m_pFileButton->PaintButton(dc, false, true, false);
}

void CExtRibbonBar::PaintClientBackground(CDC& dc)
{
    if (m_pNcFrameImpl != nullptr && m_pNcFrameImpl->IsLayoutLocked())
    {
        CExtControlBar::PaintClientBackground(dc);
        return;
    }
    if ((m_nCaptionPaintFlags & CAPTION_PAINT_FOR_FRAME) == 0)
        CExtRibbonPage::PaintClientBackground(dc);
    if (!IsCaptionIntegrated())
    {
        PaintFileButton(dc);
        return;
    }
    if (IsCompositedCaption())
    {
        // The theme paints the caption onto glass: text and the
        // quick-access background, the text cut at the caption buttons.
        CPoint ptBar(0, 0);
        ClientToScreen(&ptBar);
        const HWND hFrame = TopLevelFrame();
        CRect rcFrameClient;
        ::GetClientRect(hFrame, &rcFrameClient);
        ::ClientToScreen(hFrame, reinterpret_cast<POINT*>(&rcFrameClient));
        CString sText;
        CWnd::FromHandle(hFrame)->GetWindowText(sText);
        CRect rcText(0, 0, 0, 0);
        if (!sText.IsEmpty() && GetCaptionHeight() > 0)
        {
            const bool bMaximized = ::IsZoomed(hFrame) != FALSE;
            ::GetClientRect(hFrame, &rcText);
            rcText.bottom = rcText.top + ::GetSystemMetrics(SM_CYCAPTION) + ::GetSystemMetrics(SM_CYFRAME);
            if (bMaximized)
                rcText.OffsetRect(0, ::GetSystemMetrics(SM_CYFRAME));
            if (IsQatbAboveRibbon() && !m_rcCaptionQatb.IsRectEmpty())
                rcText.left = std::max<LONG>(rcText.left, m_rcCaptionQatb.right);
            g_PaintManager.GetPM()->AdjustRibbonCaptionTextRect(rcText, this);
            RECT rcButtons = {0, 0, 0, 0};
            if (SUCCEEDED(g_PaintManager.m_DWM.DwmGetWindowAttribute(hFrame, 5, &rcButtons, sizeof rcButtons)) &&
                rcButtons.left < rcButtons.right)
            {
                // Window coordinates of the caption buttons into the bar's.
                CRect rcWnd;
                ::GetWindowRect(hFrame, &rcWnd);
                rcText.right = std::min<LONG>(rcText.right, rcButtons.left + rcWnd.left - ptBar.x);
            }
        }
        const int nShift = rcFrameClient.left - ptBar.x;
        const CPoint ptOld = dc.OffsetViewportOrg(nShift, 0);
        if (GetCaptionHeight() > 0)
            m_pNcFrameImpl->GetPaintManager()->PaintRibbonCaptionGlowText(
                dc, m_pNcFrameImpl->IsCaptionActive(), false, true, rcText,
                sText.IsEmpty() ? nullptr : sText.GetString(), this);
        dc.SetViewportOrg(ptOld);
    }
    else
        PaintSkinnedCaptionBand(dc);
    PaintFileButton(dc);
    PaintCaptionQatbButtons(dc);
}

void CExtRibbonBar::PaintSkinnedCaptionBand(CDC& dc)
{
    const CRect rcBand = GetCaptionBandRect();
    if (rcBand.IsRectEmpty() || !dc.RectVisible(&rcBand))
        return;
    // The bar's client origin in the frame window.
    CPoint ptBar(0, 0);
    ClientToScreen(&ptBar);
    CRect rcFrame;
    ::GetWindowRect(TopLevelFrame(), &rcFrame);
    const CPoint ptOffset(ptBar.x - rcFrame.left, ptBar.y - rcFrame.top);
    CRect rcWide(rcBand);
    rcWide.InflateRect(ptOffset.x, 0);
    const DWORD dwLayout = dc.GetLayout();
    if ((dwLayout & LAYOUT_RTL) != 0)
        dc.SetLayout(0);
    if (IsFramePaintUnderBand())
    {
        // The frame painted its non-client area into this surface a moment
        // ago: the band's part of it lies there already. What the band adds
        // goes on top, clipped to the band, in the order of the full paint:
        // the caption text the bar draws for the frame, then the glow.
        const int nSaved = dc.SaveDC();
        dc.IntersectClipRect(&rcWide);
        const CPoint ptOld = dc.OffsetViewportOrg(-ptOffset.x, -ptOffset.y);
        PaintFrameCaptionText(dc);
        dc.SetViewportOrg(ptOld);
        m_pNcFrameImpl->GetPaintManager()->PaintRibbonCaptionGlowText(dc, m_pNcFrameImpl->IsCaptionActive(), false,
                                                                      false, CRect(0, 0, 0, 0), nullptr, this);
        dc.RestoreDC(nSaved);
    }
    else
    {
        CExtMemoryDC dcBand(&dc, &rcWide, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_FILL_BACKGROUND);
        // Frame window coordinates over the band.
        const CPoint ptOld = dcBand.OffsetViewportOrg(-ptOffset.x, -ptOffset.y);
        m_pNcFrameImpl->PaintNcArea(&dcBand, true);
        dcBand.SetViewportOrg(ptOld);
        m_pNcFrameImpl->GetPaintManager()->PaintRibbonCaptionGlowText(dcBand, m_pNcFrameImpl->IsCaptionActive(), false,
                                                                      false, CRect(0, 0, 0, 0), nullptr, this);
    }
    if ((dwLayout & LAYOUT_RTL) != 0)
        dc.SetLayout(dwLayout);
}

bool CExtRibbonBar::IsFramePaintUnderBand() const
{
    return (m_nCaptionPaintFlags & CAPTION_PAINT_FOR_FRAME) != 0;
}

void CExtRibbonBar::PaintFrameCaptionText(CDC& dc)
{
    // As the frame's paint gives it: the caption's text rectangle of the
    // frame's layout (which the frame's paint made just now), as the bar
    // answers it, in frame window coordinates.
    RECT rcText = m_pNcFrameImpl->m_rcCaptionText;
    UINT nTextFlags = DT_SINGLELINE | DT_VCENTER;
    if (NcFrameImplBridge_OnQueryCaptionTextRect(rcText, nTextFlags))
        return; // the skin draws the text itself
    CString sText;
    m_pNcFrameImpl->HostWnd()->GetWindowText(sText);
    NcFrameImplBridge_OnDrawCaptionText(dc, sText, rcText);
}

void CExtRibbonBar::PaintCaptionQatbButtons(CDC& dc)
{
    // With a shared caption the page leaves every quick-access button to
    // the bar, in the caption or in the strip below.
    std::vector<CExtBarButton*> arrShown;
    CRect rcUnion(0, 0, 0, 0);
    for (CExtBarButton* pButton : m_arrQatbButtons)
    {
        if (!IsShownBarButton(pButton))
            continue;
        const CRect rc = pButton->GetRect();
        if (rc.IsRectEmpty() || !dc.RectVisible(&rc))
            continue;
        arrShown.push_back(pButton);
        if (rcUnion.IsRectEmpty())
            rcUnion = rc;
        else
            rcUnion.UnionRect(&rcUnion, &rc);
    }
    if (arrShown.empty())
        return;
    if (IsCompositedCaption() && TopLevelFrame() != nullptr)
    {
        // On glass: the buttons painted over the key colour, which then
        // becomes transparent, and the image blended onto the caption.
        rcUnion.bottom = std::max<LONG>(rcUnion.bottom, rcUnion.top + ::GetSystemMetrics(SM_CYFRAME) +
                                                            ::GetSystemMetrics(SM_CYCAPTION) + 2);
        void* pBits = nullptr;
        HDC hMemDC = ::CreateCompatibleDC(dc.GetSafeHdc());
        HBITMAP hSurface =
            hMemDC != nullptr ? CreateSection32(hMemDC, rcUnion.Width(), rcUnion.Height(), &pBits) : nullptr;
        if (hSurface != nullptr)
        {
            HGDIOBJ hOld = ::SelectObject(hMemDC, hSurface);
            CDC dcMem;
            dcMem.Attach(hMemDC);
            dcMem.FillSolidRect(0, 0, rcUnion.Width(), rcUnion.Height(), kGlassKey);
            dcMem.SetViewportOrg(-rcUnion.left, -rcUnion.top);
            dcMem.SetBkMode(TRANSPARENT);
            for (CExtBarButton* pButton : arrShown)
                pButton->PaintButton(dcMem, false, true, false);
            dcMem.SetViewportOrg(0, 0);
            dcMem.Detach();
            ::SelectObject(hMemDC, hOld);
            CExtBitmap image;
            const bool bCaptured = image.FromHBITMAP(hSurface);
            ::DeleteObject(hSurface);
            ::DeleteDC(hMemDC);
            if (bCaptured && image.ReplaceColorRange(kGlassKey, kGlassTolerance, 0))
            {
                image.AlphaBlend(dc.GetSafeHdc(), rcUnion.left, rcUnion.top, rcUnion.Width(), rcUnion.Height(), 0, 0,
                                 rcUnion.Width(), rcUnion.Height(), 255);
                return;
            }
        }
        else if (hMemDC != nullptr)
            ::DeleteDC(hMemDC);
    }
    for (CExtBarButton* pButton : arrShown)
        pButton->PaintButton(dc, false, true, false);
}

void CExtRibbonBar::PaintComposited()
{
    PAINTSTRUCT ps;
    CDC* pPaintDC = BeginPaint(&ps);
    if (pPaintDC != nullptr)
    {
        CRect rcClient;
        GetClientRect(&rcClient);
        {
            CExtMemoryDC dc(pPaintDC, &rcClient, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_DIB32);
            dc.FillSolidRect(&rcClient, RGB(0, 0, 0));
            // Stays on after the paint: pictures the buttons capture for
            // their animations are taken on black as well.
            SetPaintingOnBlack(true);
            DoPaint(&dc);
        }
    }
    EndPaint(&ps);
}
