// CExtMemoryDC: off-screen painting copied in and back, the discard, the
// surfaces, pass-through and printing targets, mapping and right-to-left
// targets. The reference for mapped targets is the same drawing done straight
// on the target.
#include <gtest/gtest.h>

#include "toolkit/frame/memory_dc.h"

#include <cstdint>
#include <vector>

namespace {

// A memory DC over a white 32-bit top-down DIB section: the target.
class TargetDC : public CDC
{
public:
    TargetDC(int cx, int cy) : m_cx(cx), m_cy(cy)
    {
        CreateCompatibleDC(nullptr);
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
        bmi.bmiHeader.biWidth = cx;
        // The negative height makes the DIB top-down, and 32 bits a pixel leave no row padding, so
        // pixel (x, y) is simply element y * m_cx + x of the bits.
        bmi.bmiHeader.biHeight = -cy;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        m_hBitmap = ::CreateDIBSection(m_hDC, &bmi, DIB_RGB_COLORS, &m_pBits, nullptr, 0);
        // The DC's first bitmap is kept because the destructor has to select it back: a bitmap
        // still selected into a DC cannot be deleted. The base class deletes the DC afterwards.
        m_hOld = ::SelectObject(m_hDC, m_hBitmap);
        Clear(0xFFFFFF);
    }
    ~TargetDC() override
    {
        ::SelectObject(m_hDC, m_hOld);
        ::DeleteObject(m_hBitmap);
    }
    // Writes the bits directly, past clipping and mapping. GDI may batch its drawing, so without
    // the flush earlier drawing could land on top of the new colour.
    void Clear(uint32_t rgb)
    {
        ::GdiFlush();
        for (int i = 0; i < m_cx * m_cy; ++i)
            static_cast<uint32_t*>(m_pBits)[i] = rgb;
    }
    // The device pixel as 0x00RRGGBB.
    uint32_t Pixel(int x, int y) const
    {
        ::GdiFlush();
        // The top byte carries no colour, so it is masked off. x and y are device positions inside
        // the bitmap; mapping and layout do not apply.
        return static_cast<const uint32_t*>(m_pBits)[y * m_cx + x] & 0xFFFFFF;
    }
    std::vector<uint32_t> Pixels() const
    {
        ::GdiFlush();
        const uint32_t* p = static_cast<const uint32_t*>(m_pBits);
        return std::vector<uint32_t>(p, p + m_cx * m_cy);
    }

private:
    int m_cx;
    int m_cy;
    void* m_pBits = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOld = nullptr;
};

// FillRect leaves out the right and bottom edges: CRect(12, 6, 20, 14) colours x 12 to 19 and y 6
// to 13.
void Fill(HDC hDC, const RECT& rc, COLORREF clr)
{
    HBRUSH hBrush = ::CreateSolidBrush(clr);
    ::FillRect(hDC, &rc, hBrush);
    ::DeleteObject(hBrush);
}

// The picture: a red block and a blue block inside rcArea.
void PaintPicture(HDC hDC)
{
    Fill(hDC, CRect(12, 6, 20, 14), RGB(255, 0, 0));
    Fill(hDC, CRect(24, 10, 27, 22), RGB(0, 0, 255));
}

TEST(MemoryDC, CopiesInPaintsOffScreenAndCopiesBack)
{
    TargetDC target(40, 30);
    ::SetPixel(target.m_hDC, 25, 20, RGB(0, 255, 0));
    {
        CRect rect(10, 5, 30, 25);
        // With the copy flag the buffer starts as the target's picture, so pixels that nobody
        // paints, such as (25, 20), go back as they were. The copy back happens when dc is
        // destroyed, which is why the block ends before the target is checked for it.
        CExtMemoryDC dc(&target, &rect, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_COPY_TARGET);
        ASSERT_TRUE(dc.IsMemDC());
        EXPECT_EQ(rect, dc.GetRect());
        EXPECT_EQ(RGB(0, 255, 0), ::GetPixel(dc.m_hDC, 25, 20)) << "copied in, at the target's coordinates";
        Fill(dc.m_hDC, CRect(10, 5, 20, 15), RGB(255, 0, 0));
        EXPECT_EQ(0xFFFFFFu, target.Pixel(12, 7)) << "nothing on the target before the flush";
    }
    // RGB puts red in the low byte while the DIB holds it in the third, so RGB(255, 0, 0) reads
    // back as 0xFF0000.
    EXPECT_EQ(0xFF0000u, target.Pixel(12, 7));
    EXPECT_EQ(0x00FF00u, target.Pixel(25, 20)) << "the copied-in pixel went back unchanged";
    EXPECT_EQ(0xFFFFFFu, target.Pixel(5, 7)) << "outside the rectangle";
}

TEST(MemoryDC, DiscardAndSecondFlushLeaveTheTargetAlone)
{
    TargetDC target(40, 30);
    {
        CRect rect(0, 0, 40, 30);
        CExtMemoryDC dc(&target, &rect, CExtMemoryDC::MDC_OFFSCREEN);
        ::PatBlt(dc.m_hDC, 0, 0, 40, 30, BLACKNESS);
        // False drops the buffer instead of copying it. The object is then idle: no memory DC, no
        // target, an empty rectangle, and neither a further flush nor its destruction copies
        // anything, so the black never shows.
        dc.FlushToTarget(false);
        EXPECT_FALSE(dc.IsMemDC());
        EXPECT_EQ(nullptr, dc.GetTargetDC());
        EXPECT_TRUE(dc.GetRect().IsRectEmpty());
        dc.FlushToTarget(true); // idle: nothing more
    }
    EXPECT_EQ(0xFFFFFFu, target.Pixel(20, 15));

    // A flush that copies, then destruction: one copy only.
    {
        CRect rect(0, 0, 10, 10);
        CExtMemoryDC dc(&target, &rect, CExtMemoryDC::MDC_OFFSCREEN);
        ::PatBlt(dc.m_hDC, 0, 0, 10, 10, BLACKNESS);
        dc.FlushToTarget(true);
        EXPECT_EQ(0u, target.Pixel(5, 5));
        // Wiping the target while dc still lives exposes a second copy: had the destructor copied
        // too, (5, 5) would be black again.
        target.Clear(0xFFFFFF);
    }
    EXPECT_EQ(0xFFFFFFu, target.Pixel(5, 5)) << "the destructor copied nothing after the flush";
}

TEST(MemoryDC, SurfacesAndInitialContent)
{
    TargetDC target(40, 30);
    ::SetBkColor(target.m_hDC, RGB(0, 255, 0));
    CRect rect(30, 0, 40, 10);
    {
        // Fill and 32-bit DIB; the DIB's pixels are reachable.
        CExtMemoryDC dc(&target, &rect,
                        CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_FILL_BACKGROUND | CExtMemoryDC::MDC_DIB32 |
                            CExtMemoryDC::MDC_DIB_TOP_DOWN);
        ASSERT_NE(nullptr, dc.GetDibSurface());
        ::GdiFlush();
        EXPECT_EQ(0x00FF00u, static_cast<const uint32_t*>(dc.GetDibSurface())[0] & 0xFFFFFF);
        BITMAP bm = {};
        ASSERT_NE(0, ::GetObject(::GetCurrentObject(dc.m_hDC, OBJ_BITMAP), sizeof bm, &bm));
        EXPECT_EQ(32, bm.bmBitsPixel);
        EXPECT_EQ(10, bm.bmWidth);
    }
    EXPECT_EQ(0x00FF00u, target.Pixel(35, 5));

    // Copy and fill together: only the copy.
    target.Clear(0x123456);
    {
        // The background colour is still green, so a fill applied after or instead of the copy
        // would replace 0x123456 with 0x00FF00.
        CExtMemoryDC dc(&target, &rect,
                        CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_FILL_BACKGROUND |
                            CExtMemoryDC::MDC_COPY_TARGET);
    }
    EXPECT_EQ(0x123456u, target.Pixel(35, 5));

    // Monochrome wins over DIB32.
    {
        CExtMemoryDC dc(&target, &rect,
                        CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_MONOCHROME | CExtMemoryDC::MDC_DIB32);
        EXPECT_EQ(nullptr, dc.GetDibSurface());
        BITMAP bm = {};
        ASSERT_NE(0, ::GetObject(::GetCurrentObject(dc.m_hDC, OBJ_BITMAP), sizeof bm, &bm));
        EXPECT_EQ(1, bm.bmBitsPixel);
        EXPECT_EQ(10, bm.bmWidth);
        dc.FlushToTarget(false);
    }

    // No rectangle: the target's clip box.
    {
        // SelectClipRgn works on a copy, so the region can be deleted at once. Clipping is lifted
        // again at the end of the block for the target's next use.
        HRGN hClip = ::CreateRectRgn(5, 6, 15, 16);
        ::SelectClipRgn(target.m_hDC, hClip);
        ::DeleteObject(hClip);
        CExtMemoryDC dc(&target, nullptr, CExtMemoryDC::MDC_OFFSCREEN);
        EXPECT_EQ(CRect(5, 6, 15, 16), dc.GetRect());
        dc.FlushToTarget(false);
        ::SelectClipRgn(target.m_hDC, nullptr);
    }
}

TEST(MemoryDC, PassThroughNullAndPrintingTargets)
{
    TargetDC target(40, 30);
    {
        CRect fill(10, 5, 20, 15);
        // Without the off-screen flag dc holds the target's own handle, so drawing lands at once
        // and destruction must not delete that handle.
        CExtMemoryDC dc(&target, &fill, 0);
        EXPECT_FALSE(dc.IsMemDC());
        EXPECT_EQ(target.m_hDC, dc.m_hDC);
        ::PatBlt(dc.m_hDC, 10, 5, 2, 2, BLACKNESS);
    }
    EXPECT_EQ(0u, target.Pixel(10, 5));
    EXPECT_NE(0, ::GetDeviceCaps(target.m_hDC, BITSPIXEL)) << "the borrowed DC is still alive";

    CRect rect(0, 0, 10, 10);
    // A null target and a CDC without a handle both give an object with no DC, not a buffer with
    // nowhere to go.
    CExtMemoryDC none(nullptr, &rect, CExtMemoryDC::MDC_DEFAULT);
    EXPECT_FALSE(none.IsMemDC());
    EXPECT_EQ(nullptr, none.m_hDC);
    CDC empty;
    CExtMemoryDC noOutput(&empty, &rect, CExtMemoryDC::MDC_DEFAULT);
    EXPECT_EQ(nullptr, noOutput.m_hDC);

    // A printing target: 0x3 fills it directly, 0x103 buffers and copies.
    target.m_bPrinting = TRUE;
    ::SetBkColor(target.m_hDC, RGB(0, 0, 255));
    {
        // Printing turns buffering off unless it is asked for, yet the requested background fill
        // is still done, straight on the target.
        CExtMemoryDC dc(&target, &rect, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_FILL_BACKGROUND);
        EXPECT_FALSE(dc.IsMemDC());
        EXPECT_TRUE(dc.IsPrinting());
        EXPECT_EQ(0x0000FFu, target.Pixel(5, 5)) << "filled on the target at once";
    }
    EXPECT_NE(0, ::GetDeviceCaps(target.m_hDC, BITSPIXEL));
    ::SetBkColor(target.m_hDC, RGB(255, 0, 0));
    {
        // The new background is red so the two steps can be told apart: the target keeps the
        // earlier blue while dc lives and turns red on its destruction.
        CExtMemoryDC dc(&target, &rect,
                        CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_FILL_BACKGROUND |
                            CExtMemoryDC::MDC_EVEN_WHEN_PRINTING);
        EXPECT_TRUE(dc.IsMemDC());
        EXPECT_EQ(0x0000FFu, target.Pixel(5, 5));
    }
    EXPECT_EQ(0xFF0000u, target.Pixel(5, 5));
    target.m_bPrinting = FALSE;
}

// Drawing through the object lands where drawing straight on the target
// lands: a moved window origin, a scaling map mode, a right-to-left layout.
TEST(MemoryDC, MappedTargetsMatchDirectPainting)
{
    struct Case
    {
        const char* name;
        DWORD dwLayout;
        int nMapMode;
        POINT ptWindowOrg;
    };
    const Case cases[] = {
        {"plain", 0, MM_TEXT, {0, 0}},
        {"moved origin", 0, MM_TEXT, {-3, 2}},
        {"right to left", LAYOUT_RTL, MM_TEXT, {0, 0}},
        {"right to left, moved origin", LAYOUT_RTL, MM_TEXT, {4, -1}},
        {"anisotropic x2", 0, MM_ANISOTROPIC, {0, 0}},
    };
    const CRect rcArea(8, 4, 30, 24);
    // Two equal targets get the same mapping; one is painted directly and the other through the
    // buffer, and the bitmaps must agree pixel for pixel. With origin (-3, 2) the logical point
    // (12, 6) is device (15, 4), and with the x2 scale it is (24, 12).
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TargetDC direct(80, 60);
        TargetDC buffered(80, 60);
        for (TargetDC* p : {&direct, &buffered})
        {
            ::SetLayout(p->m_hDC, c.dwLayout);
            ::SetMapMode(p->m_hDC, c.nMapMode);
            // MM_TEXT has fixed extents, so only this mode takes a scale; rcArea then ends at
            // device (60, 48), still inside the bitmap.
            if (c.nMapMode == MM_ANISOTROPIC)
            {
                ::SetWindowExtEx(p->m_hDC, 1, 1, nullptr);
                ::SetViewportExtEx(p->m_hDC, 2, 2, nullptr);
            }
            ::SetWindowOrgEx(p->m_hDC, c.ptWindowOrg.x, c.ptWindowOrg.y, nullptr);
        }
        PaintPicture(direct.m_hDC);
        {
            CRect rect = rcArea;
            CExtMemoryDC dc(&buffered, &rect, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_COPY_TARGET);
            ASSERT_TRUE(dc.IsMemDC());
            EXPECT_EQ(rcArea, dc.GetRect()) << "the rectangle stays in logical coordinates";
            EXPECT_EQ(c.dwLayout & LAYOUT_RTL, ::GetLayout(dc.m_hDC) & LAYOUT_RTL);
            PaintPicture(dc.m_hDC);
        }
        const std::vector<uint32_t> a = direct.Pixels();
        const std::vector<uint32_t> b = buffered.Pixels();
        int nDiffer = 0;
        for (size_t i = 0; i < a.size(); ++i)
            nDiffer += (a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF) ? 1 : 0;
        EXPECT_EQ(0, nDiffer);
        int nRed = 0;
        for (uint32_t px : b)
            nRed += (px & 0xFFFFFF) == 0xFF0000 ? 1 : 0;
        EXPECT_GT(nRed, 0) << "the picture was painted";
        // A moved origin would shift these positions, so they are checked only in the unmoved
        // mirrored case. Device x is 79 - x there: 12 goes to 67 and 19 to 60, while device 12
        // stays white.
        if (c.dwLayout == LAYOUT_RTL && c.ptWindowOrg.x == 0)
        {
            // Logical x 12..19 of a mirrored 80-pixel DC are device 60..67.
            EXPECT_EQ(0xFF0000u, buffered.Pixel(67, 6));
            EXPECT_EQ(0xFF0000u, buffered.Pixel(60, 13));
            EXPECT_EQ(0xFFFFFFu, buffered.Pixel(12, 6));
        }
    }
}

} // namespace
