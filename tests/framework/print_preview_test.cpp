// The preview DC with the tests' printer as attribute DC and a 24-bit DIB as
// output (drawing in printer units lands scaled, moved and clipped; queries
// answer from the printer), and a frame entering and leaving preview mode.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/test_printer.h"
#include "tests/support/test_window.h"

#include <memory>
#include <vector>

namespace {

// Draws through a CPreviewDC and reads the pixels back, then switches a frame window into preview
// mode and out again. The drawing tests take a printer DC from the fixture and a white bitmap of
// their own, attach the printer first and the bitmap second, set the scale, and fill a rectangle.
// They compare its edges with a place worked out from both DCs' resolutions, after
// ReleaseOutputDC. The last test uses no fixture: it compares bars, menu, accelerators, panes and
// focus during and after the preview with what the frame had before.
const COLORREF kInk = RGB(0, 0, 128);
// Matches the WHITE_BRUSH fill of a new DibTarget, so a pixel of this colour is one that no
// drawing reached.
const COLORREF kPaper = RGB(255, 255, 255);

// A white 24-bit top-down DIB selected into a memory DC.
class DibTarget
{
public:
    DibTarget(int cx, int cy) : m_cx(cx), m_cy(cy)
    {
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
        bmi.bmiHeader.biWidth = cx;
        // A negative height puts the top row first in memory, which lets Pixel count rows down
        // from m_pBits.
        bmi.bmiHeader.biHeight = -cy;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 24;
        m_hDC = ::CreateCompatibleDC(nullptr);
        // The pixel memory belongs to the bitmap, so m_pBits is valid only until the bitmap is
        // deleted.
        m_hBitmap = ::CreateDIBSection(m_hDC, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_pBits), nullptr, 0);
        m_hOld = ::SelectObject(m_hDC, m_hBitmap);
        RECT rect = {0, 0, cx, cy};
        ::FillRect(m_hDC, &rect, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        ::GdiFlush();
    }
    // The old bitmap goes back in first, because a bitmap cannot be deleted while it is selected
    // into a DC.
    ~DibTarget()
    {
        ::SelectObject(m_hDC, m_hOld);
        ::DeleteObject(m_hBitmap);
        ::DeleteDC(m_hDC);
    }
    // A copy would release the same handles a second time.
    DibTarget(const DibTarget&) = delete;
    DibTarget& operator=(const DibTarget&) = delete;

    HDC hdc() const { return m_hDC; }
    // The coordinates are not checked, so callers must stay inside the bitmap. The flush makes GDI
    // finish batched drawing before the memory is read.
    COLORREF Pixel(int x, int y) const
    {
        ::GdiFlush();
        // DIB rows are padded to a multiple of four bytes: a width of 301 takes 903 bytes and has
        // a stride of 904.
        const int nStride = (m_cx * 3 + 3) & ~3;
        const BYTE* p = m_pBits + y * nStride + x * 3;
        // The bytes are stored blue, green, red, while RGB takes red first: ink is 128, 0, 0 in
        // memory and reads back as RGB(0, 0, 128).
        return RGB(p[2], p[1], p[0]);
    }

private:
    int m_cx;
    int m_cy;
    HDC m_hDC = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOld = nullptr;
    BYTE* m_pBits = nullptr;
};

class PreviewDCTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test_support::InstallTestPrinter());
        m_hPrinter = ::CreateDCA(nullptr, test_support::TestPrinterName(), nullptr, nullptr);
        ASSERT_NE(nullptr, m_hPrinter);
    }
    // Runs even when SetUp failed, hence the null check.
    void TearDown() override
    {
        if (m_hPrinter != nullptr)
            ::DeleteDC(m_hPrinter);
    }
    // Printer device pixels to output pixels, from both DCs' resolutions.
    static int Scaled(int v, HDC hOutput, HDC hPrinter, int nNum, int nDen)
    {
        // MulDiv rounds to the nearest pixel and keeps a 64-bit product. With a 96 dpi output, 600
        // printer pixels at 1:2 give 600 * 96 / (300 * 2) = 96. The horizontal resolution serves
        // both axes, so each DC is taken to have the same one down as across.
        return ::MulDiv(v, ::GetDeviceCaps(hOutput, LOGPIXELSX) * nNum, ::GetDeviceCaps(hPrinter, LOGPIXELSX) * nDen);
    }
    // The rectangle's ink covers [left, right) x [top, bottom) give or take
    // one pixel of rounding at each edge.
    static void ExpectInkAt(const DibTarget& dib, const CRect& r)
    {
        // Right and bottom are exclusive. For edges at 96 and 240 ink is expected at 97 and 238
        // and paper at 94 and 241, so the rectangle must leave two pixels of bitmap free on every
        // side.
        EXPECT_EQ(kInk, dib.Pixel(r.left + 1, r.top + 1));
        EXPECT_EQ(kInk, dib.Pixel(r.right - 2, r.bottom - 2));
        EXPECT_EQ(kPaper, dib.Pixel(r.left - 2, r.top + 1));
        EXPECT_EQ(kPaper, dib.Pixel(r.left + 1, r.top - 2));
        EXPECT_EQ(kPaper, dib.Pixel(r.right + 1, r.bottom - 2));
        EXPECT_EQ(kPaper, dib.Pixel(r.right - 2, r.bottom + 1));
    }

    HDC m_hPrinter = nullptr;
};

TEST_F(PreviewDCTest, PrinterUnitsLandScaledAndMoved)
{
    struct Case
    {
        int nNum;
        int nDen;
        CSize sizeTopLeft;
    };
    // At 96 dpi the last case puts left and right at 96 + 20 = 116 and 240 + 20 = 260, top and
    // bottom at 72 + 30 = 102 and 192 + 30 = 222.
    const Case cases[] = {{1, 1, CSize(0, 0)}, {1, 2, CSize(0, 0)}, {1, 4, CSize(0, 0)}, {1, 2, CSize(20, 30)}};
    const CRect rectPrinter(600, 450, 1500, 1200); // printer pixels
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.nNum << ":" << c.nDen << " offset " << c.sizeTopLeft.cx << ","
                                        << c.sizeTopLeft.cy);
        DibTarget dib(600, 600);
        CPreviewDC dc;
        dc.SetAttribDC(m_hPrinter);
        dc.SetOutputDC(dib.hdc());
        dc.SetScaleRatio(c.nNum, c.nDen);
        dc.SetTopLeftOffset(c.sizeTopLeft);
        CBrush brush(kInk);
        CRect rect = rectPrinter;
        dc.FillRect(&rect, &brush);
        // Only detaches the bitmap's DC; dib still owns it and deletes it.
        dc.ReleaseOutputDC();
        // The offset is added after scaling, as it is in output pixels and does not shrink with
        // the ratio.
        const CRect expected(c.sizeTopLeft.cx + Scaled(rectPrinter.left, dib.hdc(), m_hPrinter, c.nNum, c.nDen),
                             c.sizeTopLeft.cy + Scaled(rectPrinter.top, dib.hdc(), m_hPrinter, c.nNum, c.nDen),
                             c.sizeTopLeft.cx + Scaled(rectPrinter.right, dib.hdc(), m_hPrinter, c.nNum, c.nDen),
                             c.sizeTopLeft.cy + Scaled(rectPrinter.bottom, dib.hdc(), m_hPrinter, c.nNum, c.nDen));
        ExpectInkAt(dib, expected);
    }
}

// The printer's own mapping is followed: in MM_LOMETRIC (tenths of a
// millimetre, y up) 254 units are an inch, 300 printer pixels.
TEST_F(PreviewDCTest, ThePrintersMappingIsMirrored)
{
    DibTarget dib(400, 400);
    CPreviewDC dc;
    dc.SetAttribDC(m_hPrinter);
    dc.SetOutputDC(dib.hdc());
    dc.SetScaleRatio(1, 2);
    // Set after the ratio, so this call itself has to carry the new mapping over to the output.
    dc.SetMapMode(MM_LOMETRIC);
    EXPECT_EQ(MM_LOMETRIC, dc.GetMapMode());
    CBrush brush(kInk);
    // From one to two inches across and down; y is negative because the axis points up. At 96 dpi
    // and 1:2 an inch is 48 output pixels, so ink is expected from 48 to 96.
    CRect rect(254, -254, 508, -508);
    dc.FillRect(&rect, &brush);
    dc.ReleaseOutputDC();
    const int nInch = Scaled(300, dib.hdc(), m_hPrinter, 1, 2);
    ExpectInkAt(dib, CRect(nInch, nInch, 2 * nInch, 2 * nInch));
}

// A restored state is the printer's as saved, at the scale set since.
TEST_F(PreviewDCTest, RestoreKeepsTheCurrentScale)
{
    DibTarget dib(400, 400);
    CPreviewDC dc;
    dc.SetAttribDC(m_hPrinter);
    dc.SetOutputDC(dib.hdc());
    dc.SetScaleRatio(1, 2);
    // Saved in MM_TEXT at 1:2. Both are changed before the restore, which must bring back the
    // first and leave the second at 1:4.
    const int nSaved = dc.SaveDC();
    ASSERT_NE(0, nSaved);
    dc.SetMapMode(MM_LOMETRIC);
    dc.SetScaleRatio(1, 4);
    ASSERT_TRUE(dc.RestoreDC(nSaved));
    EXPECT_EQ(MM_TEXT, dc.GetMapMode());
    CBrush brush(kInk);
    // At 96 dpi and 1:4 this lands at 48 to 96; a restored 1:2 would put it at 96 to 192.
    CRect rect(600, 600, 1200, 1200);
    dc.FillRect(&rect, &brush);
    dc.ReleaseOutputDC();
    const int n = Scaled(600, dib.hdc(), m_hPrinter, 1, 4);
    ExpectInkAt(dib, CRect(n, n, 2 * n, 2 * n));
}

TEST_F(PreviewDCTest, QueriesAndTextAnswerFromThePrinter)
{
    DibTarget dib(300, 300);
    CPreviewDC dc;
    dc.SetAttribDC(m_hPrinter);
    dc.SetOutputDC(dib.hdc());
    dc.SetScaleRatio(1, 4);
    EXPECT_EQ(300, dc.GetDeviceCaps(LOGPIXELSX));
    EXPECT_EQ(2329, dc.GetDeviceCaps(HORZRES));
    CFont font;
    // The size is in tenths of a point: 12 points are 50 pixels at 300 dpi but 16 at 96, so the
    // bound of 40 below tells the two apart.
    ASSERT_TRUE(font.CreatePointFont(120, "Arial", &dc));
    CFont* pOld = dc.SelectObject(&font);
    // Measured on the printer DC directly, which gives the same extent only if the font selected
    // through dc went into the attribute DC too.
    SIZE sizePrinter = {};
    ::GetTextExtentPoint32A(m_hPrinter, "Leilao eletronico", 17, &sizePrinter);
    EXPECT_EQ(CSize(sizePrinter), dc.GetTextExtent("Leilao eletronico", 17));
    TEXTMETRIC tm = {};
    ASSERT_TRUE(dc.GetTextMetrics(&tm));
    EXPECT_GT(tm.tmHeight, 40); // 12 points at 300 dpi, not at the screen's resolution
    EXPECT_TRUE(dc.TextOut(0, 0, "Leilao", 6));
    // The font must be out of the DC before its object is destroyed at the end of the test.
    dc.SelectObject(pOld);
    dc.ReleaseOutputDC();
}

TEST_F(PreviewDCTest, ClipToPageKeepsDrawingOnThePage)
{
    DibTarget dib(300, 340);
    CPreviewDC dc;
    dc.SetAttribDC(m_hPrinter);
    dc.SetOutputDC(dib.hdc());
    dc.SetScaleRatio(1, 4);
    dc.SetTopLeftOffset(CSize(20, 20));
    dc.ClipToPage();
    CBrush brush(kInk);
    // Reaches past the page on all four sides, so the edges found are those of the clip region.
    CRect rect(-1000, -1000, 10000, 10000);
    dc.FillRect(&rect, &brush);
    dc.ReleaseOutputDC();
    // The physical page is 2479 x 3508 printer pixels with the printable
    // area 75 pixels in from its top-left corner.
    const CRect page(20 - Scaled(75, dib.hdc(), m_hPrinter, 1, 4), 20 - Scaled(75, dib.hdc(), m_hPrinter, 1, 4),
                     20 + Scaled(2479 - 75, dib.hdc(), m_hPrinter, 1, 4),
                     20 + Scaled(3508 - 75, dib.hdc(), m_hPrinter, 1, 4));
    // At 96 dpi the 75 pixel margin scales to 6, so the page starts at 20 - 6 = 14. It ends at 20
    // + 192 = 212 across and 20 + 275 = 295 down, inside the 300 x 340 bitmap.
    ExpectInkAt(dib, page);
}

// A DC that is not a printer has no physical page: the metrics fall back to
// its printable area with no offset.
TEST_F(PreviewDCTest, PageMetricsOfPrinterAndOfAMemoryDC)
{
    HDC hMemory = ::CreateCompatibleDC(nullptr);
    struct Case
    {
        HDC hAttrib;
        CSize sizePage;
        CPoint ptOffset;
    };
    const Case cases[] = {
        {m_hPrinter, CSize(2479, 3508), CPoint(75, 75)},
        {hMemory, CSize(::GetDeviceCaps(hMemory, HORZRES), ::GetDeviceCaps(hMemory, VERTRES)), CPoint(0, 0)},
    };
    for (const Case& c : cases)
    {
        CPreviewDC dc;
        // No output DC is set: the metrics need the attribute DC alone.
        dc.SetAttribDC(c.hAttrib);
        CSize sizePage;
        CPoint ptOffset;
        dc.GetPageMetrics(sizePage, ptOffset);
        EXPECT_EQ(c.sizePage, sizePage);
        EXPECT_EQ(c.ptOffset, ptOffset);
    }
    ::DeleteDC(hMemory);
}

// ---------------------------------------------------------------------------
// Preview mode of a frame

class CPreviewTestBar : public CControlBar
{
public:
    BOOL Create(CWnd* pParent, DWORD dwStyle, UINT nID)
    {
        // The CBRS_ bits are bar attributes, not window styles, so they are kept in m_dwStyle and
        // masked out of the style the window is created with.
        m_dwStyle = dwStyle & CBRS_ALL;
        return CWnd::Create(AfxRegisterWndClass(0), nullptr, dwStyle & ~CBRS_ALL, CRect(0, 0, 0, 0), pParent, nID);
    }
    // 32767 asks for all the length there is; only the thickness of 20 pixels is a real size.
    CSize CalcFixedLayout(BOOL, BOOL bHorz) override { return bHorz ? CSize(32767, 20) : CSize(20, 32767); }
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
};

// The close callback gets no context but the frame, so it counts in a global that the test resets
// before use.
int g_nPreviewCloses = 0;

void CALLBACK ClosePreview(CFrameWnd*)
{
    ++g_nPreviewCloses;
}

TEST(PreviewMode, BarsMenuAcceleratorsAndPanesComeBack)
{
    const UINT kPreviewID = 1234;
    CFrameWnd* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, "preview", WS_OVERLAPPEDWINDOW, CRect(10, 10, 410, 330)));
    HWND hFrame = pFrame->m_hWnd;
    HMENU hMenu = ::CreateMenu();
    ::AppendMenuA(hMenu, MF_STRING, ID_FILE_PRINT, "Imprimir");
    ::SetMenu(hFrame, hMenu);
    ACCEL accel = {FVIRTKEY | FCONTROL, 'P', ID_FILE_PRINT};
    HACCEL hAccel = ::CreateAcceleratorTableA(&accel, 1);
    pFrame->m_hAccelTable = hAccel;

    std::vector<std::unique_ptr<CPreviewTestBar>> bars;
    // The third bar starts hidden, to show that leaving the preview restores each bar's earlier
    // state and does not simply show them all.
    const struct
    {
        UINT nID;
        DWORD dwAlign;
        bool bVisible;
    } barSpecs[] = {
        {AFX_IDW_TOOLBAR, CBRS_TOP, true},
        {AFX_IDW_STATUS_BAR, CBRS_BOTTOM, true},
        {AFX_IDW_CONTROLBAR_FIRST + 3, CBRS_LEFT, false},
    };
    for (const auto& spec : barSpecs)
    {
        bars.emplace_back(new CPreviewTestBar);
        ASSERT_TRUE(bars.back()->Create(pFrame, WS_CHILD | (spec.bVisible ? WS_VISIBLE : 0) | spec.dwAlign, spec.nID));
    }
    CWnd* pPane = new CWnd;
    ASSERT_TRUE(pPane->Create(AfxRegisterWndClass(0), nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), pFrame,
                              AFX_IDW_PANE_FIRST));
    CWnd* pPreview = new CWnd;
    ASSERT_TRUE(pPreview->Create(AfxRegisterWndClass(0), nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), pFrame,
                                 kPreviewID));
    // IsWindowVisible is true only if the parents are visible too, so the frame has to be shown
    // before the bars can be checked.
    pFrame->ShowWindow(SW_SHOWNA);
    pFrame->RecalcLayout();
    CRect rectClient;
    pFrame->GetClientRect(&rectClient);
    const CRect rectPaneBefore = test_support::WindowRectIn(pPane->m_hWnd, hFrame);

    CPrintPreviewState state;
    state.nIDMainPane = kPreviewID;
    ::SetFocus(pPane->m_hWnd);
    // The focus was put on the pane just before, so that its return can be checked at the end.
    pFrame->OnSetPreviewMode(TRUE, &state);
    EXPECT_TRUE(pFrame->IsPrintPreview());
    EXPECT_FALSE(bars[0]->IsWindowVisible());
    EXPECT_FALSE(bars[1]->IsWindowVisible());
    EXPECT_FALSE(bars[2]->IsWindowVisible());
    // One bit for each bar that was visible on entry. The hidden bar has none, which is how it
    // stays hidden afterwards.
    EXPECT_EQ(AFX_CONTROLBAR_MASK(AFX_IDW_TOOLBAR) | AFX_CONTROLBAR_MASK(AFX_IDW_STATUS_BAR), state.dwStates);
    EXPECT_EQ(nullptr, ::GetMenu(hFrame));
    EXPECT_EQ(hMenu, state.hMenu);
    EXPECT_EQ(nullptr, pFrame->m_hAccelTable);
    EXPECT_EQ(hAccel, state.hAccelTable);
    // The two windows trade places by ID: the preview takes the ID of the main pane, which the
    // layout fills the client area with, and the old pane waits under AFX_IDW_PANE_SAVE.
    EXPECT_EQ(AFX_IDW_PANE_FIRST, pPreview->GetDlgCtrlID());
    EXPECT_EQ(AFX_IDW_PANE_SAVE, pPane->GetDlgCtrlID());
    EXPECT_FALSE(pPane->IsWindowVisible());
    pFrame->GetClientRect(&rectClient); // the menu went: the client grew
    EXPECT_EQ(rectClient, CRect(test_support::WindowRectIn(pPreview->m_hWnd, hFrame)));

    // Closing the frame meanwhile closes the preview instead.
    state.lpfnCloseProc = &ClosePreview;
    g_nPreviewCloses = 0;
    pFrame->SendMessage(WM_CLOSE);
    EXPECT_EQ(1, g_nPreviewCloses);
    // The callback only counts, so the frame is still in preview here and the test leaves it by
    // hand. Fatal, because everything below needs the window.
    ASSERT_TRUE(::IsWindow(hFrame));

    pFrame->OnSetPreviewMode(FALSE, &state);
    EXPECT_FALSE(pFrame->IsPrintPreview());
    EXPECT_TRUE(bars[0]->IsWindowVisible());
    EXPECT_TRUE(bars[1]->IsWindowVisible());
    EXPECT_FALSE(bars[2]->IsWindowVisible()); // hidden before, hidden after
    EXPECT_EQ(hMenu, ::GetMenu(hFrame));
    EXPECT_EQ(hAccel, pFrame->m_hAccelTable);
    EXPECT_EQ(static_cast<int>(kPreviewID), pPreview->GetDlgCtrlID());
    EXPECT_EQ(AFX_IDW_PANE_FIRST, pPane->GetDlgCtrlID());
    EXPECT_TRUE(pPane->IsWindowVisible());
    EXPECT_EQ(rectPaneBefore, CRect(test_support::WindowRectIn(pPane->m_hWnd, hFrame)));
    EXPECT_EQ(pPane->m_hWnd, ::GetFocus());

    // Taken from the frame first, so that it does not hold a destroyed table while its window is
    // closing.
    pFrame->m_hAccelTable = nullptr;
    ::DestroyAcceleratorTable(hAccel);
    pFrame->DestroyWindow();
    // Plain CWnd objects outlive their windows and are deleted by hand, after the frame has
    // destroyed those windows as its children. The frame object goes with its own window.
    delete pPane;
    delete pPreview;
    test_support::PumpPending();
}

} // namespace
