// A window that paints a large smoothed stretch of a skin piece through the
// image cache, off-screen over its update rectangle (as skinned windows
// paint): a partial repaint shows on the screen exactly what the full paint
// showed there, with no seam where the repainted rectangle cuts the piece.
#include <gtest/gtest.h>

#include "tests/support/pixel_capture.h"
#include "tests/support/test_window.h"
#include "toolkit/base/bitmap_cache.h"
#include "toolkit/frame/memory_dc.h"

namespace {

// Paints the skin piece stretched over most of its client area, smoothed,
// into a screen-compatible off-screen surface over the paint's clipping box.
class CStretchedSkinWnd : public CWnd
{
public:
    CExtBitmapCache m_skin;
    CRect m_rcPiece;
    CRect m_rcLastPaint;
    int m_nPaints = 0;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ERASEBKGND)
            return 1;
        if (message == WM_PAINT)
        {
            CPaintDC dcPaint(this);
            ++m_nPaints;
            m_rcLastPaint = dcPaint.m_ps.rcPaint;
            CExtMemoryDC dc(&dcPaint);
            CRect rcClient;
            GetClientRect(&rcClient);
            dc.FillSolidRect(&rcClient, RGB(40, 80, 120));
            ::SetStretchBltMode(dc.GetSafeHdc(), HALFTONE);
            const CSize size = m_skin.GetSize();
            m_skin.DrawRect(dc.GetSafeHdc(), m_rcPiece, CRect(0, 0, size.cx, size.cy));
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Repainted rectangles (client coordinates) that cut the piece at its top and
// its left, one inside it and one over its top-left corner.
TEST(StretchedSkinRepaint, APartialRepaintEqualsTheFullPaint)
{
    CStretchedSkinWnd wnd;
    // A piece shaded both ways, so that a shift in either direction shows.
    ASSERT_TRUE(wnd.m_skin.CreateFilled(RGB(0, 0, 0), CSize(10, 14)));
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_TRUE(wnd.m_skin.SetPixelColor(x, y, RGB(x * 25 + 5, y * 18 + 5, 99)));
    wnd.m_rcPiece = CRect(10, 12, 290, 202);
    ASSERT_GE(wnd.m_rcPiece.Width() * wnd.m_rcPiece.Height(), CExtBitmapCache::kMinStretchedPixels);
    ASSERT_TRUE(wnd.CreateEx(WS_EX_TOPMOST, AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW)), "skin",
                             WS_POPUP | WS_VISIBLE, CRect(60, 70, 360, 290), nullptr, 0));
    wnd.SetForegroundWindow();
    wnd.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    test_support::PumpPending();
    test_support::PixelCapture full;
    ASSERT_TRUE(full.CaptureWindow(wnd.m_hWnd));
    ASSERT_EQ(1u, wnd.m_skin.GetStretchedCopyCount());

    const CRect repaints[] = {{40, 37, 200, 150}, {0, 0, 120, 95}};
    for (const CRect& rc : repaints)
    {
        SCOPED_TRACE(testing::Message() << "repaint " << rc.left << "," << rc.top << "-" << rc.right << ","
                                        << rc.bottom);
        // Spoil the rectangle on the screen first, so that only a repaint
        // brings the picture back.
        {
            CClientDC dc(&wnd);
            dc.FillSolidRect(&rc, RGB(255, 0, 255));
        }
        const int nPaintsBefore = wnd.m_nPaints;
        wnd.RedrawWindow(&rc, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        test_support::PumpPending();
        ASSERT_EQ(nPaintsBefore + 1, wnd.m_nPaints);
        EXPECT_EQ(rc, wnd.m_rcLastPaint);
        test_support::PixelCapture partial;
        ASSERT_TRUE(partial.CaptureWindow(wnd.m_hWnd));
        ASSERT_EQ(full.Width(), partial.Width());
        ASSERT_EQ(full.Height(), partial.Height());
        int nDiffer = 0;
        for (int y = 0; y < full.Height(); ++y)
            for (int x = 0; x < full.Width(); ++x)
                nDiffer += partial.GetPixel(x, y) != full.GetPixel(x, y) ? 1 : 0;
        EXPECT_EQ(0, nDiffer);
    }
    wnd.DestroyWindow();
}

} // namespace
