// The image edit window itself: creation and the edit style, the reset
// after destruction, zoom, the coordinate mapping, the wheel, the grid and
// the pattern brushes, the painting of a transparent image.
#include "tests/toolkit/toolbar/iconedit/image_edit_test_support.h"

#include "tests/support/pixel_capture.h"
#include "toolkit/theme/core/paint_manager.h"

#include <gtest/gtest.h>

namespace image_edit_test {
namespace {

// All requests go to one window, so each case starts from the zoom the previous one left. After 17
// and 100 both end at 16, the request for 5 shows that the editor leaves the upper bound again.
// Zero and negative requests end at 1.
TEST_F(ImageEditTest, ZoomRequestsAreClampedToOneToSixteen)
{
    CreateWithImage(8, 8, kWhite, 1);
    const struct
    {
        int nRequest;
        int nZoom;
    } kCases[] = {{0, 1}, {17, 16}, {100, 16}, {5, 5}, {-3, 1}};
    for (const auto& c : kCases)
    {
        Edit().SetZoom(c.nRequest, true);
        EXPECT_EQ(Edit().GetZoom(), c.nZoom) << "request " << c.nRequest;
    }
}

// The expected points follow (client - 7) / 8 with C++ integer division, which drops the fraction
// toward zero. Client x 5 gives -2 / 8 = 0, x -10 gives -17 / 8 = -2, x 134 gives 127 / 8 = 15 and
// x 135 gives 128 / 8 = 16, one past the last column unless clamped.
TEST_F(ImageEditTest, ClientToImagePointTruncatesTowardZeroAndClamps)
{
    // Margin 7, no centring, zoom 8, a 16 x 16 image: column 0 spans client
    // x 7..14.
    CreateWithImage(16, 16, kWhite, 8);
    // The expected values hold only while nothing is scrolled. The image needs 16 * 8 + 14 = 142
    // pixels and so fits the editor of 200 x 200.
    ASSERT_EQ(Edit().GetScrollPositions(), CPoint(0, 0));
    const struct
    {
        CPoint ptClient;
        bool bClamp;
        CPoint ptImage;
    } kCases[] = {
        {{7, 7}, false, {0, 0}},      {{14, 14}, false, {0, 0}},     {{15, 7}, false, {1, 0}},
        {{5, 7}, false, {0, 0}}, // two pixels left of the image: column 0, not -1
        {{-10, 7}, false, {-2, 0}},   {{-10, 7}, true, {0, 0}},      {{300, 300}, false, {36, 36}},
        {{300, 300}, true, {15, 15}}, {{134, 134}, false, {15, 15}}, {{135, 135}, false, {16, 16}},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(Edit().ClientToImagePoint(c.ptClient, c.bClamp), c.ptImage)
            << c.ptClient.x << "," << c.ptClient.y << " clamp " << c.bClamp;
    // The result is the top-left corner of the pixel's cell, not its middle: column 3 starts 3 * 8
    // = 24 pixels after the margin.
    EXPECT_EQ(Edit().ImageToClientPoint(CPoint(3, 2), false), CPoint(7 + 24, 7 + 16));
    // Clamping acts on the image pixel before it is scaled: (-4, 20) becomes (0, 15), so y is 7 +
    // 120 = 127, the top of the last row and not the image's lower edge.
    EXPECT_EQ(Edit().ImageToClientPoint(CPoint(-4, 20), true), CPoint(7, 7 + 15 * 8));
}

TEST_F(ImageEditTest, SmallImageIsCentredWithPageZeroAndLargeOneScrolls)
{
    CreateWithImage(10, 40, kWhite, 8, CExtImageEditWnd::IEWS_MARGIN | CExtImageEditWnd::IEWS_CENTER);
    CRect rcClient;
    // The vertical bar takes width from the client area, so the centring below must be worked out
    // from the rectangle without the bars.
    Edit().GetClientRectNoBars(rcClient);
    const CSize sizePage = Edit().GetPageSize(0);
    // 80 pixels wide in a wider client: no page, centred; 320 high: a page
    // that is a multiple of the zoom.
    EXPECT_EQ(sizePage.cx, 0);
    EXPECT_GT(sizePage.cy, 0);
    // A page of whole zoom steps keeps page scrolling aligned to image pixels.
    EXPECT_EQ(sizePage.cy % 8, 0);
    // The total is the zoomed image plus the margin of 7 on both sides, here 94 x 334. Against an
    // editor of 200 x 200 only the height overflows, which is why only the vertical bar is
    // expected to be visible.
    EXPECT_EQ(Edit().GetTotalSize(), CSize(10 * 8 + 14, 40 * 8 + 14));
    const int cxCentre = (rcClient.Width() - (80 + 14)) / 2;
    EXPECT_EQ(Edit().ImageToClientPoint(CPoint(0, 0), false), CPoint(7 + cxCentre, 7));
    EXPECT_EQ(Edit().GetLineSize(0), CSize(8, 8));
    EXPECT_TRUE(Edit().m_wndScrollBarV.IsWindowVisible());
    EXPECT_FALSE(Edit().m_wndScrollBarH.IsWindowVisible());
}

// The low word of the window style is taken as the edit style. WS_TABSTOP lies in the high word
// and is carried over as edit style bit 0x0020, so 0x0041 with WS_TABSTOP gives 0x0061.
TEST_F(ImageEditTest, EditStyleComesFromTheWindowStyleAndRecreationStartsOver)
{
    const struct
    {
        DWORD dwWindowStyle;
        WORD wEditStyle;
    } kCases[] = {
        {0x0041, 0x0041},
        {0x0041 | WS_TABSTOP, 0x0061},
        {0x0000, 0x0000},
        {WS_TABSTOP, 0x0020},
    };
    m_parent.ShowAndPaint();
    for (const auto& c : kCases)
    {
        // The same C++ object is created anew in each round, so from the second round on the
        // checks below also prove that the image, zoom and undo entry left by the round before are
        // gone.
        ASSERT_TRUE(Edit().Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | c.dwWindowStyle, CRect(0, 0, 100, 100),
                                  CWnd::FromHandle(m_parent.hwnd()), 100));
        EXPECT_EQ(Edit().GetEditStyle(), c.wEditStyle) << std::hex << c.dwWindowStyle;
        // The edit style bits are removed from the real window style once they have been read.
        EXPECT_EQ(Edit().GetStyle() & 0xFFFF, 0u);
        EXPECT_TRUE(Edit().IsImageEmpty());
        EXPECT_EQ(Edit().GetZoom(), 1);
        EXPECT_EQ(Edit().GetUndoCount(), 0);
        EXPECT_EQ(::GetDlgItem(Edit().GetSafeHwnd(), CExtImageEditWnd::ID_HORZ_BAR),
                  Edit().m_wndScrollBarH.GetSafeHwnd());
        EXPECT_EQ(::GetDlgItem(Edit().GetSafeHwnd(), CExtImageEditWnd::ID_VERT_BAR),
                  Edit().m_wndScrollBarV.GetSafeHwnd());
        // Leave some state behind for the next creation to clear.
        Edit().SetBitmap(MakeImage(8, 8, kRed), false);
        Edit().SetZoom(6, false);
        Edit().SetTool(4);
        Edit().PushUndoState(CExtImageEditWnd::ACTION_PENCIL);
        Edit().DestroyWindow();
        // The tool is already reset by the destruction, before any new creation.
        EXPECT_EQ(Edit().GetTool(), 0);
    }
}

// This covers the other way into the control: a plain window of the registered class is made first
// and the C++ object is attached to it later, so the style has to be read from the existing
// window. WS_TABSTOP and 0x0004 together give 0x0024.
TEST_F(ImageEditTest, WindowOfTheRegisteredClassTakesItsStyleWhenSubclassed)
{
    m_parent.ShowAndPaint();
    // The class must be registered before GetClassInfoA and CreateWindowExA can find it by name.
    ASSERT_TRUE(CExtImageEditWnd::RegisterWndClass());
    WNDCLASSA wc = {};
    ASSERT_TRUE(::GetClassInfoA(AfxGetInstanceHandle(), CExtImageEditWnd::g_szClassName, &wc));
    EXPECT_EQ(wc.style & (CS_DBLCLKS | CS_GLOBALCLASS), static_cast<UINT>(CS_DBLCLKS | CS_GLOBALCLASS));
    EXPECT_EQ(wc.hCursor, ::LoadCursor(nullptr, IDC_CROSS));
    EXPECT_EQ(wc.hbrBackground, nullptr);
    // WS_EX_RTLREADING is passed in only so that its removal on subclassing can be checked below.
    HWND hWnd = ::CreateWindowExA(WS_EX_RTLREADING, CExtImageEditWnd::g_szClassName, "",
                                  WS_CHILD | WS_VISIBLE | WS_TABSTOP | 0x0004, 0, 0, 100, 100, m_parent.hwnd(), nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(hWnd, nullptr);
    ASSERT_TRUE(Edit().SubclassWindow(hWnd));
    EXPECT_EQ(Edit().GetEditStyle(), 0x0024);
    EXPECT_EQ(Edit().GetExStyle() & WS_EX_RTLREADING, 0u);
    EXPECT_NE(Edit().m_wndScrollBarH.GetSafeHwnd(), nullptr);
}

// Scroll bars that cannot be made: creation fails without an exception
// leaving the creation hook; subclassing raises the resource exception.
class CNoBarsEdit : public CExtImageEditWnd
{
public:
    bool CreateScrollBars() override { return false; }
};

// The test uses its own object instead of the fixture's, so TearDown does not clean up after it
// and the test must detach and destroy the second window itself.
TEST_F(ImageEditTest, WindowWithoutScrollBarsFailsItsCreation)
{
    m_parent.ShowAndPaint();
    CNoBarsEdit edit;
    EXPECT_FALSE(edit.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50),
                             CWnd::FromHandle(m_parent.hwnd()), 101));
    EXPECT_EQ(edit.GetSafeHwnd(), nullptr);
    // No half-made window of the class may remain as a child of the parent.
    EXPECT_EQ(::FindWindowExA(m_parent.hwnd(), nullptr, CExtImageEditWnd::g_szClassName, nullptr), nullptr);
    // The object can try again.
    HWND hWnd = ::CreateWindowExA(0, CExtImageEditWnd::g_szClassName, "", WS_CHILD, 0, 0, 50, 50, m_parent.hwnd(),
                                  nullptr, nullptr, nullptr);
    ASSERT_NE(hWnd, nullptr);
    bool bThrown = false;
    try
    {
        edit.SubclassWindow(hWnd);
    }
    catch (CResourceException* e)
    {
        bThrown = true;
        // MFC exceptions are thrown by pointer and must be released through their own Delete.
        e->Delete();
    }
    EXPECT_TRUE(bThrown);
    // The object may still be attached after the exception. It is detached first, so that the raw
    // window can be destroyed without the object handling its messages.
    if (edit.GetSafeHwnd() != nullptr)
        edit.UnsubclassWindow();
    ::DestroyWindow(hWnd);
}

TEST_F(ImageEditTest, CtrlWheelZoomsUnlessAStrokeRunsOrTheWheelIsOff)
{
    CreateWithImage(16, 16, kWhite, 4);
    // WM_MOUSEWHEEL carries screen coordinates, unlike the button messages, hence the conversion.
    // The point is worked out anew on each call because the zoom changes in between.
    auto wheel = [&](short zDelta, UINT nKeys) {
        CPoint pt = ClientOf(2, 2);
        Edit().ClientToScreen(&pt);
        Edit().SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(nKeys, static_cast<WORD>(zDelta)), Point(pt));
    };
    wheel(-120, MK_CONTROL);
    EXPECT_EQ(Edit().GetZoom(), 5); // toward the user zooms in
    wheel(120, MK_CONTROL);
    wheel(120, MK_CONTROL);
    EXPECT_EQ(Edit().GetZoom(), 3);
    Edit().SetTool(4);
    Press(1, 1);
    ASSERT_TRUE(Edit().IsStrokeActive());
    wheel(-120, MK_CONTROL | MK_LBUTTON);
    EXPECT_EQ(Edit().GetZoom(), 3);
    // The stroke has to end here, otherwise the last check could pass because of the stroke and
    // not because of IEWS_NO_WHEEL.
    Release(1, 1);
    Edit().ModifyEditStyle(0, CExtImageEditWnd::IEWS_NO_WHEEL, false);
    wheel(-120, MK_CONTROL);
    EXPECT_EQ(Edit().GetZoom(), 3);
}

// Paints the client area through WM_PRINT into a 32-bit surface.
test_support::PixelCapture PrintEditor(CWnd& wnd)
{
    CRect rc;
    wnd.GetClientRect(&rc);
    HDC hScreen = ::GetDC(nullptr);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = rc.Width();
    // A negative height makes the surface top-down, with row 0 at the top.
    bi.bmiHeader.biHeight = -rc.Height();
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(hScreen, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    wnd.SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(hMem), PRF_CLIENT | PRF_ERASEBKGND);
    test_support::PixelCapture capture;
    // The pixels are captured while the bitmap is still selected into the memory DC, before both
    // are destroyed.
    capture.CaptureDC(hMem, rc);
    ::SelectObject(hMem, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hMem);
    ::ReleaseDC(nullptr, hScreen);
    return capture;
}

TEST_F(ImageEditTest, GridShowsFromZoomFourOnly)
{
    CreateWithImage(8, 8, kWhite, 3,
                    CExtImageEditWnd::IEWS_MARGIN | CExtImageEditWnd::IEWS_GRID | CExtImageEditWnd::IEWS_SOLID_GRID);
    test_support::PixelCapture at3 = PrintEditor(Edit());
    EXPECT_EQ(at3.CountColor(kBlack, CRect(7, 7, 7 + 24, 7 + 24)), 0);
    Edit().SetZoom(4, true);
    test_support::PixelCapture at4 = PrintEditor(Edit());
    // Vertical and horizontal lines every 4 pixels, the last one just right
    // of and below the image.
    for (int k = 0; k <= 8; ++k)
    {
        // The samples lie 2 pixels into a cell along the line, away from the crossing lines, so
        // each one tests a single direction. At k = 8 the line is at 39, just past the image's
        // 7..38.
        EXPECT_EQ(at4.GetPixel(7 + 4 * k, 7 + 2), kBlack) << k;
        EXPECT_EQ(at4.GetPixel(7 + 2, 7 + 4 * k), kBlack) << k;
    }
    EXPECT_EQ(at4.GetPixel(7 + 2, 7 + 2), kWhite);
    // The dotted grid: half the pixels of a line.
    Edit().ModifyEditStyle(CExtImageEditWnd::IEWS_SOLID_GRID, 0, true);
    test_support::PixelCapture dotted = PrintEditor(Edit());
    // The strip is one pixel wide and 32 high, along the line at x = 11. Half of it is 16, and the
    // bounds allow two pixels either way.
    const int nLine = dotted.CountColor(kBlack, CRect(7 + 4, 7, 7 + 5, 7 + 32));
    EXPECT_GE(nLine, 14);
    EXPECT_LE(nLine, 18);
}

TEST_F(ImageEditTest, PatternBrushesCarryTheirBytes)
{
    const BYTE kRows[3][8] = {
        {0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00, 0x88},
        {0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88},
        {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA},
    };
    for (int nKind = 0; nKind < 3; ++nKind)
    {
        HBRUSH hBrush = ImageEditPatternBrush(nKind);
        ASSERT_NE(hBrush, nullptr);
        HBITMAP hBitmap = MakeImage(8, 8, kWhite);
        HDC hMem = ::CreateCompatibleDC(nullptr);
        HGDIOBJ hOldBitmap = ::SelectObject(hMem, hBitmap);
        ::SetTextColor(hMem, kBlack);
        ::SetBkColor(hMem, kWhite);
        HGDIOBJ hOldBrush = ::SelectObject(hMem, hBrush);
        ::PatBlt(hMem, 0, 0, 8, 8, PATCOPY);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
            {
                // The highest bit is the leftmost pixel: 0x22 sets x = 2 and x = 6. For a
                // monochrome pattern brush GDI draws set bits in the background colour, here
                // white, and clear bits in the text colour, here black.
                const bool bSet = (kRows[nKind][y] & (0x80 >> x)) != 0;
                EXPECT_EQ(::GetPixel(hMem, x, y), bSet ? kWhite : kBlack) << nKind << ": " << x << "," << y;
            }
        ::SelectObject(hMem, hOldBrush);
        ::SelectObject(hMem, hOldBitmap);
        ::DeleteDC(hMem);
        ::DeleteObject(hBitmap);
        ::DeleteObject(hBrush);
    }
    EXPECT_EQ(ImageEditPatternBrush(3), nullptr);
}

TEST_F(ImageEditTest, WholeImageFrameHasAnInvertedBandAndItsHandles)
{
    CreateWithImage(8, 8, kWhite, 8,
                    CExtImageEditWnd::IEWS_MARGIN | CExtImageEditWnd::IEWS_IMAGE_FRAME |
                        CExtImageEditWnd::IEWS_IMAGE_RESIZE);
    CExtPaintManager* pPM = Edit().GetPaintManager();
    ASSERT_NE(pPM, nullptr);
    const COLORREF clrBack = pPM->GetColor(1000, &Edit());
    test_support::PixelCapture capture = PrintEditor(Edit());
    // The image spans 7..70; R is 7..72 with the extra pixel, the band and
    // the handles lie in the 7 pixels outside it.
    const CRect rcBand(1, 10, 6, 34); // left band, between handles 0 and 7
    // The inverted colour is 255 minus each channel, so a channel of 240 is looked for as 15. The
    // band must hold some inverted pixels, but fewer than plain background ones.
    const int nInverted =
        capture.CountColor(RGB(255 - GetRValue(clrBack), 255 - GetGValue(clrBack), 255 - GetBValue(clrBack)), rcBand);
    EXPECT_GT(nInverted, 0);
    EXPECT_GT(capture.CountColor(clrBack, rcBand), nInverted);
    // Active handles (right, bottom-right, bottom) in the highlight colour,
    // the others white-filled and framed.
    EXPECT_EQ(capture.GetPixel(72 + 3, 72 + 3), pPM->GetColor(COLOR_HIGHLIGHT, &Edit()));
    // The right handle sits at half the image's height: 7 + 32 + 3 = 42 is its middle row.
    EXPECT_EQ(capture.GetPixel(72 + 3, 7 + 32 + 3), pPM->GetColor(COLOR_HIGHLIGHT, &Edit()));
    EXPECT_EQ(capture.GetPixel(3, 3), pPM->GetColor(COLOR_WINDOW, &Edit()));
    EXPECT_EQ(capture.GetPixel(0, 0), pPM->GetColor(COLOR_3DDKSHADOW, &Edit()));
    // The raised frame: two 3-D rectangles, no band and no handles.
    Edit().ModifyEditStyle(0, CExtImageEditWnd::IEWS_FRAME_3D, true);
    test_support::PixelCapture raised = PrintEditor(Edit());
    // Row 30 crosses the straight sides of both rectangles. The inner one has its left side at x =
    // 3 and its right side at 74, the outer one at 2 and 75.
    EXPECT_EQ(raised.GetPixel(7 - 4, 30), pPM->GetColor(COLOR_BTNHIGHLIGHT, &Edit()));
    EXPECT_EQ(raised.GetPixel(7 - 5, 30), pPM->GetColor(COLOR_BTNFACE, &Edit()));
    EXPECT_EQ(raised.GetPixel(72 + 2, 30), pPM->GetColor(COLOR_BTNSHADOW, &Edit()));
    EXPECT_EQ(raised.GetPixel(72 + 3, 30), pPM->GetColor(COLOR_3DDKSHADOW, &Edit()));
    EXPECT_EQ(raised.GetPixel(72 + 5, 72 + 5), clrBack);
}

// Counts the calls of the background hook and fills with green, a colour the test image does not
// contain, so pixels left out by the painting can be told from painted ones.
class CTransparentEdit : public CExtImageEditWnd
{
public:
    void PaintTransparentBackground(CDC& dc) override
    {
        ++m_nCalls;
        dc.FillSolidRect(0, 0, 1000, 1000, RGB(0, 255, 0));
    }
    int m_nCalls = 0;
};

TEST_F(ImageEditTest, TransparentColourIsLeftOutOverTheBackgroundHook)
{
    m_parent.ShowAndPaint();
    CTransparentEdit edit;
    ASSERT_TRUE(edit.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | CExtImageEditWnd::IEWS_MARGIN,
                            CRect(0, 0, 120, 120), CWnd::FromHandle(m_parent.hwnd()), 102));
    edit.SetBitmap(MakeImage(4, 4, kRed), false);
    edit.SetZoom(4, true);
    {
        HDC hMem = ::CreateCompatibleDC(nullptr);
        HGDIOBJ hOld = ::SelectObject(hMem, edit.GetBitmap());
        ::SetPixel(hMem, 1, 1, kBlue);
        ::SelectObject(hMem, hOld);
        ::DeleteDC(hMem);
    }
    PrintEditor(edit);
    // Without a transparent colour the hook is not called at all.
    EXPECT_EQ(edit.m_nCalls, 0);
    // Setting the colour of an image is an undoable edit.
    edit.SetTransparentColor(kRed);
    EXPECT_EQ(edit.GetUndoAction(), CExtImageEditWnd::ACTION_TRANSPARENT_COLOR);
    test_support::PixelCapture capture = PrintEditor(edit);
    EXPECT_GE(edit.m_nCalls, 1);
    EXPECT_EQ(capture.GetPixel(7 + 1, 7 + 1), RGB(0, 255, 0)); // red left out
    // Client 12 is 5 pixels into the image, and 5 / 4 = 1, so the sample falls in pixel (1, 1),
    // which was set to blue above.
    EXPECT_EQ(capture.GetPixel(7 + 5, 7 + 5), kBlue);          // pixel (1, 1)
    // This editor is a local object that TearDown does not know, so its window is destroyed before
    // the object goes out of scope.
    edit.DestroyWindow();
}

} // namespace
} // namespace image_edit_test
