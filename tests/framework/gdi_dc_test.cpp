// CDC and the GDI object wrappers, drawn into memory DCs and read back pixel
// by pixel.
#include <gtest/gtest.h>

#include "framework/gdi.h"
#include "framework/handlemap.h"
#include "framework/string.h"
#include "tests/support/pixel_capture.h"

namespace {

// Each channel is 0 or 255, so these colours survive a 32-bit surface unchanged and the tests can
// compare pixels for exact equality.
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kGreen = RGB(0, 255, 0);

// A 32-bit memory DC of the given size, filled white.
class MemoryDC
{
public:
    // The order matters: the DC must exist before CreateDIBSection can take it, and the bitmap
    // must be selected before the fill, because a new memory DC starts with a 1x1 monochrome
    // bitmap. Failures are reported with EXPECT because the ASSERT macros return from the
    // function, which a constructor does not allow.
    explicit MemoryDC(int cx = 64, int cy = 64) : m_cx(cx), m_cy(cy)
    {
        EXPECT_TRUE(dc.CreateCompatibleDC(nullptr));
        void* pBits = nullptr;
        EXPECT_TRUE(bitmap.CreateDIBSection(cx, cy, 32, &pBits, &dc));
        m_hOld = dc.SelectObject(&bitmap)->m_hObject;
        // Besides clearing the pixels, this leaves white as the DC's background colour, a state
        // later tests start from.
        dc.FillSolidRect(0, 0, cx, cy, kWhite);
    }
    // The original bitmap goes back in before the members are destroyed. Members die in reverse
    // order, so the bitmap goes before the DC and must no longer be selected by then.
    ~MemoryDC()
    {
        ::SelectObject(dc.m_hDC, m_hOld);
        // Drops every temporary wrapper the test collected, so a pointer returned by SelectObject
        // or FromHandle must not outlive this object unless it names a permanent wrapper.
        AfxDeleteTempMaps();
    }
    // Reads the whole surface as it stands at the call. Drawing done later needs another call, and
    // a failed capture is recorded as a test failure while the capture object is still returned.
    test_support::PixelCapture Capture()
    {
        test_support::PixelCapture cap;
        const RECT all = {0, 0, m_cx, m_cy};
        EXPECT_TRUE(cap.CaptureDevice(dc.m_hDC, all));
        return cap;
    }

    CDC dc;
    CBitmap bitmap;

private:
    int m_cx, m_cy;
    HGDIOBJ m_hOld = nullptr; // a handle: temporary wrappers die at idle time
};

TEST(GdiDC, FillSolidRectAndDraw3dRect)
{
    MemoryDC m;
    // Right and bottom are exclusive: the fill covers pixels 4 to 11 both ways, so (12, 12) and
    // (3, 4) are the nearest white neighbours checked below.
    m.dc.FillSolidRect(CRect(4, 4, 12, 12), kRed);
    EXPECT_EQ(kRed, m.dc.GetBkColor()); // FillSolidRect leaves its colour as background
    // Position and size, not two corners: the frame spans x 20 to 29 and y 20 to 27. The blue top
    // edge therefore ends at x = 28 and the blue left edge at y = 26.
    m.dc.Draw3dRect(20, 20, 10, 8, kBlue, kGreen);
    auto cap = m.Capture();
    EXPECT_TRUE(cap.IsUniform(CRect(4, 4, 12, 12), kRed));
    EXPECT_EQ(kWhite, cap.GetPixel(12, 12));
    EXPECT_EQ(kWhite, cap.GetPixel(3, 4));
    // Top and left edges in the first colour; right and bottom own the corners.
    EXPECT_EQ(kBlue, cap.GetPixel(20, 20));
    EXPECT_EQ(kBlue, cap.GetPixel(28, 20));
    EXPECT_EQ(kGreen, cap.GetPixel(29, 20));
    EXPECT_EQ(kBlue, cap.GetPixel(20, 26));
    EXPECT_EQ(kGreen, cap.GetPixel(20, 27));
    EXPECT_EQ(kGreen, cap.GetPixel(29, 27));
    EXPECT_EQ(kWhite, cap.GetPixel(25, 24)); // inside untouched
    EXPECT_EQ(kWhite, cap.GetPixel(30, 20));
}

TEST(GdiDC, FillRectFrameRectAndShapesUseSelectedObjects)
{
    MemoryDC m;
    CBrush red(kRed);
    m.dc.FillRect(CRect(0, 0, 10, 10), &red);
    CBrush blue(kBlue);
    // FrameRect paints a one-unit border with the brush and leaves the inside alone, hence blue at
    // (29, 25) but white at (25, 25).
    m.dc.FrameRect(CRect(20, 20, 30, 30), &blue);
    CPen pen(PS_SOLID, 1, kGreen);
    // Rectangle and LineTo take no brush or pen argument; they draw with whatever is selected. The
    // previous objects are kept so they can be put back before blue and pen are destroyed, which
    // happens before m goes.
    CBrush* pOldBrush = m.dc.SelectObject(&blue);
    CPen* pOldPen = m.dc.SelectObject(&pen);
    m.dc.Rectangle(40, 40, 50, 50);
    m.dc.MoveTo(0, 60);
    m.dc.LineTo(10, 60);
    // The current position moves to the end point although that pixel is not drawn.
    EXPECT_TRUE(m.dc.GetCurrentPosition() == CPoint(10, 60));
    m.dc.SelectObject(pOldPen);
    m.dc.SelectObject(pOldBrush);
    auto cap = m.Capture();
    EXPECT_TRUE(cap.IsUniform(CRect(0, 0, 10, 10), kRed));
    EXPECT_EQ(kBlue, cap.GetPixel(20, 20));
    EXPECT_EQ(kBlue, cap.GetPixel(29, 25));
    EXPECT_EQ(kWhite, cap.GetPixel(25, 25));
    EXPECT_EQ(kGreen, cap.GetPixel(40, 40)); // outline in the pen
    EXPECT_EQ(kBlue, cap.GetPixel(45, 45));  // filled with the brush
    // A rectangle one pixel high: the line covers x 0 to 9 on row 60.
    EXPECT_TRUE(cap.IsUniform(CRect(0, 60, 10, 61), kGreen));
    EXPECT_EQ(kWhite, cap.GetPixel(10, 60)); // LineTo excludes the end point
}

TEST(GdiDC, TextColourAndBackgroundMode)
{
    MemoryDC m(120, 40);
    m.dc.SetTextColor(kRed);
    EXPECT_EQ(kRed, m.dc.GetTextColor());
    m.dc.SetBkMode(TRANSPARENT);
    // A stock font needs no cleanup, and it stays selected for the rest of the test, so the extent
    // measured below also holds for the second text.
    m.dc.SelectStockObject(SYSTEM_FONT);
    m.dc.TextOut(2, 2, "HIMW", 4);
    const CSize extent = m.dc.GetTextExtent("HIMW", 4);
    EXPECT_GT(extent.cx, 8);
    EXPECT_GT(extent.cy, 8);
    auto cap = m.Capture();
    // The glyph shapes depend on the font, so the test asks for a minimum of red pixels inside the
    // measured cell and for none to the right of it.
    EXPECT_GT(cap.CountColor(kRed, CRect(2, 2, 2 + extent.cx, 2 + extent.cy)), 10);
    EXPECT_EQ(0, cap.CountColor(kRed, CRect(2 + extent.cx + 1, 0, 120, 40)));

    // Opaque mode paints the background colour behind the glyphs.
    m.dc.SetBkMode(OPAQUE);
    m.dc.SetBkColor(kBlue);
    CRect rc(0, 20, 120, 40);
    // The text starts at (0, 20), so its cell is extent.cx wide and ends at 20 + extent.cy. The
    // blue pixels counted there come from the background, as the text colour is still red.
    m.dc.DrawText(CString("HIMW"), &rc, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    cap = m.Capture();
    EXPECT_GT(cap.CountColor(kBlue, CRect(0, 20, extent.cx, 20 + extent.cy)), 10);
    TEXTMETRIC tm;
    ASSERT_TRUE(m.dc.GetTextMetrics(&tm));
    // For a single line the extent's height is the font's full height, ascent plus descent.
    EXPECT_EQ(extent.cy, tm.tmHeight);
}

TEST(GdiDC, ClippingLimitsOutput)
{
    MemoryDC m;
    // The region calls return the kind of the resulting region, with ERROR for failure, so success
    // is tested as "not ERROR".
    EXPECT_NE(ERROR, m.dc.IntersectClipRect(10, 10, 30, 30));
    EXPECT_NE(ERROR, m.dc.ExcludeClipRect(CRect(15, 15, 20, 20)));
    CRect box;
    // The excluded square makes the region complex, yet the hole lies inside, so the bounding box
    // remains the full 10 to 30 square.
    EXPECT_EQ(COMPLEXREGION, m.dc.GetClipBox(&box));
    EXPECT_TRUE(box == CRect(10, 10, 30, 30));
    EXPECT_TRUE(m.dc.PtVisible(12, 12));
    EXPECT_FALSE(m.dc.PtVisible(16, 16));
    EXPECT_FALSE(m.dc.RectVisible(CRect(40, 40, 50, 50)));
    m.dc.FillSolidRect(0, 0, 64, 64, kRed);
    auto cap = m.Capture();
    // The fill covers the whole surface but only 400 - 25 = 375 pixels pass the clip.
    EXPECT_EQ(20 * 20 - 5 * 5, cap.CountColor(kRed));
    EXPECT_EQ(kWhite, cap.GetPixel(16, 16));

    // A clip region, and nullptr to remove clipping.
    CRgn rgn;
    ASSERT_TRUE(rgn.CreateRectRgn(0, 0, 4, 4));
    // This replaces the earlier clip instead of intersecting with it: the 4x4 region lies wholly
    // outside the old 10 to 30 square, and still 16 pixels turn blue.
    EXPECT_EQ(SIMPLEREGION, m.dc.SelectClipRgn(&rgn));
    m.dc.FillSolidRect(0, 0, 64, 64, kBlue);
    EXPECT_EQ(16, m.Capture().CountColor(kBlue));
    // Without a clip region the whole surface is drawable again, which the 4096 green pixels
    // confirm.
    EXPECT_EQ(SIMPLEREGION, m.dc.SelectClipRgn(nullptr));
    m.dc.FillSolidRect(0, 0, 64, 64, kGreen);
    EXPECT_EQ(64 * 64, m.Capture().CountColor(kGreen));
}

TEST(GdiDC, ViewportAndWindowOriginsMapDrawing)
{
    MemoryDC m;
    const CPoint old = m.dc.SetViewportOrg(10, 20);
    EXPECT_TRUE(old == CPoint(0, 0));
    EXPECT_TRUE(m.dc.GetViewportOrg() == CPoint(10, 20));
    // The offset adds to the current origin: 10 + 5 = 15, so logical (0, 0) lands on device (15,
    // 20).
    m.dc.OffsetViewportOrg(5, 0);
    m.dc.FillSolidRect(0, 0, 2, 2, kRed);
    CPoint pt(0, 0);
    m.dc.LPtoDP(&pt);
    EXPECT_TRUE(pt == CPoint(15, 20));
    CRect rc(15, 20, 17, 22);
    m.dc.DPtoLP(&rc);
    EXPECT_TRUE(rc == CRect(0, 0, 2, 2));
    m.dc.SetViewportOrg(0, 0);
    // Device = logical - window origin + viewport origin, so logical 0 becomes 0 + 30 + 0 = 30 on
    // both axes. The viewport origin was reset first to keep it out of the sum.
    m.dc.SetWindowOrg(-30, -30);
    m.dc.FillSolidRect(0, 0, 1, 1, kBlue);
    m.dc.SetWindowOrg(0, 0);
    auto cap = m.Capture();
    EXPECT_TRUE(cap.IsUniform(CRect(15, 20, 17, 22), kRed));
    // Four red pixels in total means that nothing was painted outside the 2x2 square.
    EXPECT_EQ(4, cap.CountColor(kRed));
    EXPECT_EQ(kBlue, cap.GetPixel(30, 30));

    // Sizes scale by the extents only.
    EXPECT_EQ(MM_TEXT, m.dc.SetMapMode(MM_ANISOTROPIC));
    m.dc.SetWindowExt(100, 100);
    m.dc.SetViewportExt(50, -200);
    CSize size(10, 10);
    // 10 * 50 / 100 = 5 across and 10 * -200 / 100 = -20 down. A size carries no direction, so the
    // sign is dropped and the result is (5, 20); the way back gives (10, 10).
    m.dc.LPtoDP(&size);
    EXPECT_TRUE(size == CSize(5, 20));
    m.dc.DPtoLP(&size);
    EXPECT_TRUE(size == CSize(10, 10));
}

TEST(GdiDC, SaveDCAndRestoreDCRestoreSelectedObjectsAndState)
{
    MemoryDC m;
    // penA is selected before the save and penB after it, so the restore has to bring back a
    // different wrapper as well as a different handle.
    CPen penA(PS_SOLID, 1, kRed), penB(PS_SOLID, 1, kBlue);
    CFont font;
    // The size is in tenths of a point, so 120 asks for 12 points.
    ASSERT_TRUE(font.CreatePointFont(120, "Tahoma"));
    m.dc.SelectObject(&penA);
    m.dc.SetTextColor(kGreen);
    const int nSaved = m.dc.SaveDC();
    ASSERT_GT(nSaved, 0);
    m.dc.SelectObject(&penB);
    // The initial font belongs to no permanent wrapper, so the check after the restore compares
    // handles and not wrapper addresses.
    CFont* pOldFont = m.dc.SelectObject(&font);
    ASSERT_NE(nullptr, pOldFont);
    m.dc.SetTextColor(kBlue);
    m.dc.IntersectClipRect(0, 0, 5, 5);
    EXPECT_EQ(&penB, m.dc.GetCurrentPen());
    EXPECT_EQ(&font, m.dc.GetCurrentFont());

    // A positive level undoes everything done since that SaveDC: pen, font, text colour and clip
    // together.
    EXPECT_TRUE(m.dc.RestoreDC(nSaved));
    EXPECT_EQ(&penA, m.dc.GetCurrentPen()); // the permanent object comes back
    EXPECT_EQ(pOldFont->m_hObject, m.dc.GetCurrentFont()->m_hObject);
    EXPECT_EQ(kGreen, m.dc.GetTextColor());
    CRect box;
    m.dc.GetClipBox(&box);
    EXPECT_TRUE(box == CRect(0, 0, 64, 64));
    m.dc.SelectStockObject(BLACK_PEN); // release penA before it is destroyed
    m.dc.SelectStockObject(SYSTEM_FONT);
}

TEST(GdiDC, SelectObjectReturnsPreviousFrameworkObject)
{
    MemoryDC m;
    CPen pen1(PS_SOLID, 1, kRed), pen2(PS_DOT, 1, kBlue);

    // The DC's initial pen was not made by the framework: a temporary CPen.
    CPen* pInitial = m.dc.SelectObject(&pen1);
    ASSERT_NE(nullptr, pInitial);
    EXPECT_TRUE(pInitial->IsKindOf(RUNTIME_CLASS(CPen)));
    EXPECT_EQ(::GetStockObject(BLACK_PEN), pInitial->m_hObject);
    // The lookup finds the temporary already in the map, and keeps doing so until
    // AfxDeleteTempMaps runs.
    EXPECT_EQ(pInitial, CGdiObject::FromHandle(::GetStockObject(BLACK_PEN))); // same temporary again

    // A permanent object comes back as itself.
    EXPECT_EQ(&pen1, m.dc.SelectObject(&pen2));
    // Putting the initial pen back also leaves both local pens unselected, so they can be
    // destroyed before m.
    EXPECT_EQ(&pen2, m.dc.SelectObject(pInitial));

    // Stock brushes and fonts give temporaries of their own classes.
    CGdiObject* pOldBrush = m.dc.SelectStockObject(GRAY_BRUSH);
    ASSERT_NE(nullptr, pOldBrush);
    EXPECT_TRUE(pOldBrush->IsKindOf(RUNTIME_CLASS(CBrush)));
    EXPECT_TRUE(m.dc.GetCurrentBrush()->IsKindOf(RUNTIME_CLASS(CBrush)));
    EXPECT_TRUE(m.dc.GetCurrentFont()->IsKindOf(RUNTIME_CLASS(CFont)));

    // Temporaries go at idle time; the permanent ones stay.
    AfxDeleteTempMaps();
    EXPECT_EQ(&pen1, CPen::FromHandle(static_cast<HPEN>(pen1.m_hObject)));

    // Region selection answers the region kind.
    CRgn rgn;
    rgn.CreateRectRgn(0, 0, 10, 10);
    // A region becomes the clip region, and GDI works with a copy, so there is no previous object
    // to return and rgn may be destroyed freely.
    EXPECT_EQ(SIMPLEREGION, m.dc.SelectObject(&rgn));
}

TEST(GdiDC, AttachDetachAndFromHandle)
{
    HDC hdc = ::CreateCompatibleDC(nullptr);
    // The DC was created without a wrapper, so this lookup makes a temporary one, with output and
    // attribute handle both set to the same DC.
    CDC* pTemp = CDC::FromHandle(hdc);
    ASSERT_NE(nullptr, pTemp);
    EXPECT_EQ(hdc, pTemp->m_hDC);
    EXPECT_EQ(hdc, pTemp->m_hAttribDC);
    EXPECT_EQ(pTemp, CDC::FromHandle(hdc));
    {
        CDC dc;
        ASSERT_TRUE(dc.Attach(hdc));
        EXPECT_EQ(&dc, CDC::FromHandle(hdc)); // the permanent object replaces the temporary
        // Detach clears both handles, so dc has nothing left to delete when the block ends.
        EXPECT_EQ(hdc, dc.Detach());
        EXPECT_EQ(nullptr, dc.m_hDC);
        EXPECT_EQ(nullptr, dc.m_hAttribDC);
    }
    // Detached: the DC survived the object.
    EXPECT_NE(0, ::GetDeviceCaps(hdc, BITSPIXEL));
    // The permanent wrapper is gone from the map, so a temporary one is made again. It is dropped
    // before DeleteDC so that the map does not keep an entry for a dead handle.
    EXPECT_NE(nullptr, CDC::FromHandle(hdc));
    AfxDeleteTempMaps();
    ::DeleteDC(hdc);

    CDC* pNull = nullptr;
    EXPECT_EQ(nullptr, pNull->GetSafeHdc());
    CGdiObject* pNullObject = nullptr;
    EXPECT_EQ(nullptr, pNullObject->GetSafeHandle());
    EXPECT_EQ(nullptr, CDC::FromHandle(nullptr));
}

TEST(GdiDC, SeparateAttributeDCGetsSettersAndAnswersQueries)
{
    MemoryDC out, attrib;
    CDC dc;
    // The handles are only borrowed from out and attrib, so they are set without Attach and
    // released at the end of the test, before dc is destroyed.
    dc.m_hDC = out.dc.m_hDC;
    dc.SetAttribDC(attrib.dc.m_hDC);
    dc.SetTextColor(kRed);
    EXPECT_EQ(kRed, ::GetTextColor(out.dc.m_hDC));
    EXPECT_EQ(kRed, ::GetTextColor(attrib.dc.m_hDC));
    ::SetTextColor(attrib.dc.m_hDC, kBlue); // queries go to the attribute DC
    EXPECT_EQ(kBlue, dc.GetTextColor());
    // With two DCs only the last save level restores both.
    EXPECT_EQ(-1, dc.SaveDC());
    dc.SetBkColor(kGreen);
    // A negative level counts back from the latest save, which fits both DCs even if their
    // absolute save levels differ.
    EXPECT_TRUE(dc.RestoreDC(-1));
    EXPECT_EQ(kWhite, ::GetBkColor(out.dc.m_hDC));
    EXPECT_EQ(kWhite, ::GetBkColor(attrib.dc.m_hDC));
    dc.ReleaseAttribDC();
    dc.ReleaseOutputDC();
}

TEST(GdiObjects, FontsPensBrushesBitmaps)
{
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(100, "Tahoma"));
    LOGFONT lf;
    // GetLogFont returns the number of bytes copied, so success is the size of the structure.
    ASSERT_EQ(static_cast<int>(sizeof lf), font.GetLogFont(&lf));
    HDC hScreen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(hScreen, LOGPIXELSY);
    ::ReleaseDC(nullptr, hScreen);
    // At 96 dots per inch, for example, MulDiv gives 96 * 100 / 720 = 13.3, rounded to 13, and the
    // height is -13. A negative height asks for a character height rather than a cell height.
    EXPECT_EQ(-::MulDiv(dpi, 100, 720), lf.lfHeight); // 10 points at the screen's resolution
    EXPECT_STREQ("Tahoma", lf.lfFaceName);

    CFont font2;
    ASSERT_TRUE(font2.CreateFont(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Tahoma"));
    font2.GetLogFont(&lf);
    EXPECT_EQ(FW_BOLD, lf.lfWeight);

    CPen pen;
    LOGBRUSH lb = {BS_SOLID, kRed, 0};
    ASSERT_TRUE(pen.ExtCreatePen(PS_GEOMETRIC | PS_SOLID, 3, &lb));
    // Extended pens are a GDI object type of their own, distinct from OBJ_PEN.
    EXPECT_EQ(static_cast<UINT>(OBJ_EXTPEN), pen.GetObjectType());

    CBrush hatch;
    ASSERT_TRUE(hatch.CreateHatchBrush(HS_CROSS, kBlue));
    LOGBRUSH got;
    hatch.GetLogBrush(&got);
    EXPECT_EQ(static_cast<UINT>(BS_HATCHED), got.lbStyle);
    EXPECT_EQ(kBlue, got.lbColor);

    CBitmap bmp;
    // With no initial bits the pixel contents are undefined, so only the dimensions are checked.
    ASSERT_TRUE(bmp.CreateBitmap(8, 4, 1, 1, nullptr));
    BITMAP bm;
    ASSERT_TRUE(bmp.GetBitmap(&bm));
    EXPECT_EQ(8, bm.bmWidth);
    EXPECT_EQ(4, bm.bmHeight);
    CBrush pattern;
    EXPECT_TRUE(pattern.CreatePatternBrush(&bmp));

    // DeleteObject releases the handle and the map entry.
    HGDIOBJ h = bmp.m_hObject;
    EXPECT_TRUE(bmp.DeleteObject());
    EXPECT_EQ(nullptr, bmp.m_hObject);
    EXPECT_FALSE(bmp.DeleteObject());
    EXPECT_EQ(0, ::GetObjectType(h));
}

TEST(GdiObjects, HalftoneBrushIsACheckerboard)
{
    CBrush* pBrush = CDC::GetHalftoneBrush();
    ASSERT_NE(nullptr, pBrush);
    EXPECT_EQ(pBrush, AfxGetHalftoneBrush()); // one shared brush
    MemoryDC m(8, 8);
    // A monochrome pattern is painted in the DC's text and background colours, so both are set to
    // make the two kinds of square black and white.
    m.dc.SetTextColor(RGB(0, 0, 0));
    m.dc.SetBkColor(kWhite);
    CBrush* pOld = m.dc.SelectObject(pBrush);
    m.dc.PatBlt(0, 0, 8, 8, PATCOPY);
    // The brush is shared, so it is only deselected here and never deleted.
    m.dc.SelectObject(pOld);
    auto cap = m.Capture();
    // Half of the 8 x 8 = 64 pixels. The loop below then shows that they alternate along each row;
    // x starts at 1 because each pixel is compared with its left neighbour.
    EXPECT_EQ(32, cap.CountColor(RGB(0, 0, 0)));
    for (int y = 0; y < 8; y++)
        for (int x = 1; x < 8; x++)
            EXPECT_NE(cap.GetPixel(x - 1, y), cap.GetPixel(x, y)) << x << "," << y;
}

TEST(GdiRegions, CombineCopyAndHitTest)
{
    CRgn a, b, result;
    ASSERT_TRUE(a.CreateRectRgn(0, 0, 10, 10));
    ASSERT_TRUE(b.CreateRectRgnIndirect(CRect(5, 5, 15, 15)));
    // The destination must exist; an unmade one fails instead of crashing.
    EXPECT_EQ(ERROR, result.CombineRgn(&a, &b, RGN_OR));
    // An empty region is enough, since CombineRgn overwrites whatever the destination held.
    ASSERT_TRUE(result.CreateRectRgn(0, 0, 0, 0));
    EXPECT_EQ(COMPLEXREGION, result.CombineRgn(&a, &b, RGN_OR));
    EXPECT_TRUE(result.PtInRegion(12, 12));
    EXPECT_TRUE(result.PtInRegion(CPoint(2, 2)));
    // (12, 2) is inside the bounding box (0, 0, 15, 15) but in neither square, so this tests the
    // shape and not the box.
    EXPECT_FALSE(result.PtInRegion(12, 2));
    CRect box;
    EXPECT_EQ(COMPLEXREGION, result.GetRgnBox(&box));
    EXPECT_TRUE(box == CRect(0, 0, 15, 15));

    // a without b loses the square from (5, 5) to (10, 10), leaving an L shape: (7, 7) is out, (2,
    // 7) stays in.
    EXPECT_EQ(COMPLEXREGION, result.CombineRgn(&a, &b, RGN_DIFF));
    EXPECT_FALSE(result.PtInRegion(7, 7));
    EXPECT_TRUE(result.PtInRegion(2, 7));
    // The overlap is one rectangle, so the result is a simple region again.
    EXPECT_EQ(SIMPLEREGION, result.CombineRgn(&a, &b, RGN_AND));
    result.GetRgnBox(&box);
    EXPECT_TRUE(box == CRect(5, 5, 10, 10));
    EXPECT_EQ(ERROR, result.CombineRgn(&a, nullptr, RGN_OR));

    CRgn copy; // CopyRgn makes the destination when needed
    EXPECT_EQ(SIMPLEREGION, copy.CopyRgn(&a));
    EXPECT_TRUE(copy.EqualRgn(&a));
    // Equality includes position, so shifting the copy is enough to make it differ; a itself stays
    // where it was.
    copy.OffsetRgn(CPoint(100, 0));
    EXPECT_FALSE(copy.EqualRgn(&a));
    EXPECT_TRUE(copy.PtInRegion(105, 5));
    copy.SetRectRgn(CRect(1, 2, 3, 4));
    copy.GetRgnBox(&box);
    EXPECT_TRUE(box == CRect(1, 2, 3, 4));
    // Any overlap counts: this rectangle shares only pixel (1, 2) with the region.
    EXPECT_TRUE(copy.RectInRegion(CRect(0, 0, 2, 3)));

    CRgn round, ellipse;
    ASSERT_TRUE(round.CreateRoundRectRgn(0, 0, 20, 20, 10, 10));
    EXPECT_FALSE(round.PtInRegion(0, 0)); // the corner is cut off
    EXPECT_TRUE(round.PtInRegion(10, 10));
    ASSERT_TRUE(ellipse.CreateEllipticRgnIndirect(CRect(0, 0, 20, 10)));
    // The ellipse is centred on (10, 5) with radii 10 and 5. For (1, 1) the sum is 0.81 + 0.64 =
    // 1.45, above 1 and so outside.
    EXPECT_FALSE(ellipse.PtInRegion(1, 1));
    EXPECT_TRUE(ellipse.PtInRegion(10, 5));

    // FillRgn through the DC.
    MemoryDC m;
    CBrush red(kRed);
    EXPECT_TRUE(m.dc.FillRgn(&ellipse, &red));
    auto cap = m.Capture();
    EXPECT_EQ(kRed, cap.GetPixel(10, 5));
    EXPECT_EQ(kWhite, cap.GetPixel(0, 0));
}

} // namespace
