// The print preview on the tests' printer: the page layout of the view
// (display cells, fit ratios, the zoom table, rows, centring, hit testing),
// entering and leaving the preview with its windows, the commands and their
// states, print setup from the preview, clicks, cursors and Escape, the pages
// painted through WM_PRINT, the tool bar, and the printable grid while it is
// previewed.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/message_recorder.h"
#include "tests/support/modal_steps.h"
#include "tests/support/test_printer.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/grid/print/print_test_app.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/grid/cells/grid_cell.h"
#include "toolkit/grid/cells/grid_cell_text.h"
#include "toolkit/grid/print/host_wnd.h"
#include "toolkit/grid/print/preview_tool_bar.h"
#include "toolkit/grid/print/print_grid.h"
#include "toolkit/grid/print/print_ids.h"
#include "toolkit/grid/print/printable.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/toolbar/bar_label_button.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// A printable window of N pages, each with a black block over the top-left
// eighth of its printable area.
class CPreviewPrintable : public CExtPPVW_Printable
{
public:
    explicit CPreviewPrintable(int nPages) : m_nPages(nPages)
    {
        m_wnd.CreateEx(0, AfxRegisterWndClass(0), "Previa", WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL,
                       CRect(20, 20, 820, 620), nullptr, 0);
    }
    ~CPreviewPrintable() override
    {
        if (m_pPpvWndHost != nullptr)
            CloseHost();
        m_wnd.DestroyWindow();
    }
    CWnd* GetPrintableWnd() override { return &m_wnd; }
    bool PreparePages(CPrintInfo* pInfo) override
    {
        if (!CExtPPVW_Printable::PreparePages(pInfo) || !BeginCollect(m_nPages))
            return false;
        HDC hDcPrinter = pInfo->m_pPD->m_pd.hDC;
        const int nHorzRes = ::GetDeviceCaps(hDcPrinter, HORZRES), nVertRes = ::GetDeviceCaps(hDcPrinter, VERTRES);
        const RECT rcFrame = {0, 0, ::MulDiv(nHorzRes, 2540, ::GetDeviceCaps(hDcPrinter, LOGPIXELSX)),
                              ::MulDiv(nVertRes, 2540, ::GetDeviceCaps(hDcPrinter, LOGPIXELSY))};
        for (int i = 0; i < m_nPages; ++i)
        {
            const CString strPath = IsTempFileMode() ? MakeMetafilePath(i) : CString();
            HDC hDC = ::CreateEnhMetaFileA(hDcPrinter, strPath.IsEmpty() ? nullptr : static_cast<LPCTSTR>(strPath),
                                           &rcFrame, nullptr);
            RECT rc = {0, 0, nHorzRes / 8, nVertRes / 8};
            ::FillRect(hDC, &rc, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
            SetPage(i, ::CloseEnhMetaFile(hDC), strPath);
        }
        EndCollect(true);
        pInfo->SetMinPage(1);
        pInfo->SetMaxPage(static_cast<UINT>(m_nPages));
        pInfo->m_nNumPreviewPages = static_cast<UINT>(m_nPages);
        return true;
    }

    int m_nPages;
    CWnd m_wnd;
};

class CPreviewUpdateProbe : public CCmdUI
{
public:
    void Enable(BOOL bOn) override { m_nEnabled = bOn ? 1 : 0; }
    void SetCheck(int nCheck) override { m_nChecked = nCheck; }
    int m_nEnabled = -1;
    int m_nChecked = -1;
};

// The update state of a command of the host: (enabled, checked), -1 when
// not told.
std::pair<int, int> PreviewCommandState(CCmdTarget* pTarget, UINT nID)
{
    CPreviewUpdateProbe probe;
    probe.m_nID = nID;
    pTarget->OnCmdMsg(nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &probe, nullptr);
    return {probe.m_nEnabled, probe.m_nChecked};
}

std::string PreviewClassName(HWND hWnd)
{
    char sz[64] = {};
    ::GetClassNameA(hWnd, sz, sizeof(sz));
    return sz;
}

// A host window alone in a parent of a given client size, for the layout.
class PreviewLayoutTest : public ::testing::Test
{
protected:
    void MakeHost(int cx, int cy)
    {
        m_pParent.reset(new test_support::TestWindow(cx, cy, false));
        m_pHost = new CExtPPVW_HostWnd;
        ASSERT_TRUE(m_pHost->CreateHost(CWnd::FromHandle(*m_pParent), 0xE900, nullptr));
        m_pHost->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
        m_pHost->ModifyStyle(WS_HSCROLL | WS_VSCROLL, 0, SWP_FRAMECHANGED);
    }
    void SetMode(int nPageMode)
    {
        const CExtPPVW_HostWnd::PAGE_MODE& mode = CExtPPVW_HostWnd::g_arrPageModes[nPageMode];
        m_pHost->m_nPageMode = nPageMode;
        m_pHost->m_nColumns = mode.nColumns;
        m_pHost->m_nRows = mode.nRows;
        m_pHost->m_nDisplayedPages = mode.nPages;
    }
    void TearDown() override
    {
        if (m_pHost != nullptr && m_pHost->GetSafeHwnd() != nullptr)
            m_pHost->DestroyWindow(); // the view deletes itself
    }

    std::unique_ptr<test_support::TestWindow> m_pParent;
    CExtPPVW_HostWnd* m_pHost = nullptr;
};

// The display cell of one page for every grid of pages, and its clamp.
TEST_F(PreviewLayoutTest, PageDisplaySizeAndClamp)
{
    MakeHost(600, 400);
    struct Row
    {
        int nMode, cx, cy;
    };
    const Row arrRows[] = {
        {0, 554, 354}, // 600 - 16 - 2 x 10 - 10
        {1, 272, 354}, // (600 - 16 - 30 - 10) / 2
        {4, 272, 172}, // two rows: (400 - 16 - 30 - 10) / 2
        {6, 131, 172}, // (600 - 16 - 50 - 10) / 4
    };
    for (const Row& row : arrRows)
    {
        SetMode(row.nMode);
        const SIZE size = m_pHost->GetPageDisplaySize();
        EXPECT_EQ(row.cx, size.cx) << row.nMode;
        EXPECT_EQ(row.cy, size.cy) << row.nMode;
    }
    m_pHost->SetWindowPos(nullptr, 0, 0, 40, 30, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    SetMode(6);
    const SIZE size = m_pHost->GetPageDisplaySize();
    EXPECT_EQ(4, size.cx);
    EXPECT_EQ(4, size.cy);
}

// The fit ratio takes the side that limits the page.
TEST_F(PreviewLayoutTest, FitRatio)
{
    MakeHost(100, 100);
    struct Row
    {
        int nCellW, nCellH, nPageW, nPageH, nNum, nDen;
    };
    const Row arrRows[] = {
        {100, 200, 50, 100, 200, 100}, // a page as wide as the cell allows: the height decides
        {80, 200, 50, 100, 80, 50},    // the cell narrower than the page at that height: the width decides
        {300, 100, 800, 1100, 100, 1100},
    };
    for (const Row& row : arrRows)
    {
        const SIZE ratio = m_pHost->CalcFitRatio(row.nCellW, row.nCellH, row.nPageW, row.nPageH);
        EXPECT_EQ(row.nNum, ratio.cx);
        EXPECT_EQ(row.nDen, ratio.cy);
    }
}

// Magnify: the numerator of every zoom level, shrinking (fit ratio below 1)
// and growing; fit width and fit height from the client size.
TEST_F(PreviewLayoutTest, ZoomTableAndFitKinds)
{
    MakeHost(600, 400);
    SetMode(0);
    m_pHost->m_nViewMode = 3;
    CExtPPVW_HostWnd::PAGE_INFO& info = m_pHost->m_arrPageInfo[0];
    info.sizeUnscaled = {200, 300};
    const int arrShrink[15] = {6, 6, 7, 8, 10, 12, 15, 20, 30, 1, 90, 120, 180, 240, 300};    // Fn 20, Fd 40
    const int arrGrow[15] = {6, 8, 10, 13, 20, 50, 80, 73, 80, 100, 160, 220, 280, 400, 400}; // Fn 60, Fd 20
    for (int nLevel = 0; nLevel <= 14; ++nLevel)
    {
        m_pHost->m_nZoomLevel = nLevel;
        info.sizeZoomOutRatio = {20, 40};
        m_pHost->PositionPageAs(0, 3, false);
        EXPECT_EQ(arrShrink[nLevel], info.sizeScaleRatio.cx) << "shrink " << nLevel;
        EXPECT_EQ(nLevel == 9 ? 1 : 40, info.sizeScaleRatio.cy) << "shrink " << nLevel;
        info.sizeZoomOutRatio = {60, 20};
        m_pHost->PositionPageAs(0, 3, false);
        EXPECT_EQ(arrGrow[nLevel], info.sizeScaleRatio.cx) << "grow " << nLevel;
        EXPECT_EQ(20, info.sizeScaleRatio.cy) << "grow " << nLevel;
    }
    // Level 9 of a shrinking page is 1:1: the page at its unscaled size.
    m_pHost->m_nZoomLevel = 9;
    info.sizeZoomOutRatio = {20, 40};
    m_pHost->PositionPageAs(0, 3, false);
    EXPECT_EQ(203, info.rectScreen.right - info.rectScreen.left);
    EXPECT_EQ(303, info.rectScreen.bottom - info.rectScreen.top);

    m_pHost->PositionPageAs(0, 0, false);
    EXPECT_EQ(600 - 10 - 16, info.sizeScaleRatio.cx);
    EXPECT_EQ(200 + 10 + 32, info.sizeScaleRatio.cy);
    m_pHost->PositionPageAs(0, 1, false);
    EXPECT_EQ(400 - 10 - 16, info.sizeScaleRatio.cx);
    EXPECT_EQ(300 + 10 + 32, info.sizeScaleRatio.cy);
}

// Slots beyond the first row go to the second in the two-row modes; one
// column fitted to the width is centred; fit page size takes the smaller
// ratio.
TEST_F(PreviewLayoutTest, RowsCentringAndFitPageSize)
{
    MakeHost(600, 400);
    SetMode(4); // 2 x 2
    m_pHost->m_nViewMode = 3;
    m_pHost->m_nZoomLevel = 9;
    for (int i = 0; i < 4; ++i)
    {
        m_pHost->m_arrPageInfo[i].sizeUnscaled = {100, 120};
        m_pHost->m_arrPageInfo[i].sizeZoomOutRatio = {1, 2};
        m_pHost->PositionPageAs(i, 3, false);
    }
    auto rect = [this](int i) { return m_pHost->m_arrPageInfo[i].rectScreen; };
    EXPECT_EQ(rect(0).top, rect(1).top);
    EXPECT_EQ(rect(0).left, rect(2).left);
    EXPECT_EQ(rect(0).top + 123 + 10, rect(2).top); // one cell (page + gap) lower
    EXPECT_EQ(rect(0).left + 103 + 10, rect(1).left);

    SetMode(0);
    m_pHost->m_nViewMode = 0;
    m_pHost->m_arrPageInfo[0].sizeUnscaled = {200, 100};
    m_pHost->PositionPageAs(0, 0, false);
    const RECT rc = rect(0);
    EXPECT_EQ((600 - (rc.right - rc.left)) / 2, rc.left);

    // Fit page size: a page wider than tall in a wide client is limited by
    // the height, a tall one by the width.
    m_pHost->m_nViewMode = 2;
    for (const SIZE size : {SIZE{200, 100}, SIZE{100, 800}})
    {
        CExtPPVW_HostWnd::PAGE_INFO& info = m_pHost->m_arrPageInfo[0];
        info.sizeUnscaled = size;
        m_pHost->PositionPageAs(0, 0, false);
        const SIZE ratioWidth = info.sizeScaleRatio;
        m_pHost->PositionPageAs(0, 1, false);
        const SIZE ratioHeight = info.sizeScaleRatio;
        m_pHost->PositionPage(0);
        const double dWidth = double(ratioWidth.cx) / ratioWidth.cy;
        const double dHeight = double(ratioHeight.cx) / ratioHeight.cy;
        const SIZE expected = dWidth < dHeight ? ratioWidth : ratioHeight;
        EXPECT_EQ(expected.cx, info.sizeScaleRatio.cx) << size.cx;
        EXPECT_EQ(expected.cy, info.sizeScaleRatio.cy) << size.cx;
        EXPECT_LE(info.rectScreen.bottom, 400);
        EXPECT_LE(info.rectScreen.right, 600);
    }
}

// A DC that answers the page escapes with an empty page (a memory DC of the
// screen here) still lays a page out: its printable area is the page.
TEST_F(PreviewLayoutTest, EmptyPhysicalPageFallsBackToThePrintableArea)
{
    MakeHost(600, 400);
    SetMode(0);
    m_pHost->m_nViewMode = 2;
    HDC hDC = ::CreateCompatibleDC(nullptr);
    m_pHost->m_pPreviewDC = new CPreviewDC;
    m_pHost->m_pPreviewDC->SetAttribDC(hDC);
    m_pHost->m_nPrinterLPX = ::GetDeviceCaps(hDC, LOGPIXELSX);
    m_pHost->m_nPrinterLPY = ::GetDeviceCaps(hDC, LOGPIXELSY);
    m_pHost->SetScaledSize(0);
    const CExtPPVW_HostWnd::PAGE_INFO& info = m_pHost->m_arrPageInfo[0];
    EXPECT_GT(info.sizeUnscaled.cx, 0);
    EXPECT_GT(info.sizeUnscaled.cy, 0);
    EXPECT_GT(info.sizeZoomOutRatio.cy, 0);
    EXPECT_GT(info.sizeScaleRatio.cx, 0);
    const CRect rc(info.rectScreen);
    EXPECT_GT(rc.Width(), 10);
    EXPECT_LE(rc.right, 600);
    EXPECT_LE(rc.bottom, 400);
    delete m_pHost->m_pPreviewDC;
    m_pHost->m_pPreviewDC = nullptr;
    ::DeleteDC(hDC);
}

// A point on a page becomes unscaled page pixels; off the pages, nothing.
TEST_F(PreviewLayoutTest, HitTestScalesIntoThePage)
{
    MakeHost(600, 400);
    SetMode(1);
    m_pHost->m_nViewMode = 3;
    m_pHost->m_arrPageInfo[0].rectScreen = {10, 10, 110, 160};
    m_pHost->m_arrPageInfo[0].sizeScaleRatio = {1, 2};
    m_pHost->m_arrPageInfo[1].rectScreen = {200, 10, 300, 160};
    m_pHost->m_arrPageInfo[1].sizeScaleRatio = {2, 1};
    POINT pt = {60, 30};
    int nSlot = -1;
    ASSERT_TRUE(m_pHost->HitTestPage(pt, nSlot));
    EXPECT_EQ(0, nSlot);
    EXPECT_EQ(100, pt.x);
    EXPECT_EQ(40, pt.y);
    pt = {250, 110};
    ASSERT_TRUE(m_pHost->HitTestPage(pt, nSlot));
    EXPECT_EQ(1, nSlot);
    EXPECT_EQ(25, pt.x);
    EXPECT_EQ(50, pt.y);
    pt = {150, 50};
    EXPECT_FALSE(m_pHost->HitTestPage(pt, nSlot));
}

// ---- the preview of a printable window ------------------------------------------------------------

class PreviewTest : public ::testing::Test
{
protected:
    void Open(int nPages)
    {
        m_pPrintable.reset(new CPreviewPrintable(nPages));
        ASSERT_TRUE(m_pPrintable->DoPrintPreview(true));
        m_pHost = m_pPrintable->GetPreviewHost();
        ASSERT_NE(nullptr, m_pHost);
        ASSERT_NE(nullptr, m_pHost->GetSafeHwnd());
        test_support::PumpPending();
    }
    void Command(UINT nID) { m_pHost->SendMessage(WM_COMMAND, nID, 0); }
    std::pair<int, int> State(UINT nID) { return PreviewCommandState(m_pHost, nID); }
    void TearDown() override
    {
        m_pPrintable.reset();
        test_support::PumpPending();
    }

    std::unique_ptr<CPreviewPrintable> m_pPrintable;
    CExtPPVW_HostWnd* m_pHost = nullptr;
};

// The container covers the printable window with the host inside it; the
// printable's scroll styles go and come back; Escape closes the preview,
// gives the focus back and leaves no page file.
TEST_F(PreviewTest, EnteringAndLeaving)
{
    Open(3);
    CWnd* pWnd = &m_pPrintable->m_wnd;
    HWND hContainer = ::GetParent(m_pHost->GetSafeHwnd());
    EXPECT_EQ("Talvex-PrintPreviewContainer", PreviewClassName(hContainer));
    EXPECT_EQ("Talvex-PrintPreview", PreviewClassName(m_pHost->GetSafeHwnd()));
    EXPECT_EQ(pWnd->GetSafeHwnd(), ::GetParent(hContainer));
    for (HWND hWnd : {hContainer, m_pHost->GetSafeHwnd()})
    {
        EXPECT_EQ(0xE900, ::GetDlgCtrlID(hWnd));
        EXPECT_EQ(0x56000000u, static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_STYLE)) & 0xFFFF0000u & ~0x00300000u);
    }
    EXPECT_EQ(0u, pWnd->GetStyle() & (WS_HSCROLL | WS_VSCROLL));
    EXPECT_EQ(static_cast<DWORD>(WS_HSCROLL | WS_VSCROLL), m_pPrintable->m_dwPpvRemovedScrollStyles);
    EXPECT_NE(0, m_pPrintable->m_nPpvOptions & CExtPPVW_Printable::PPVW_PREVIEW_SHOWN);
    CRect rcClient, rcContainer;
    pWnd->GetClientRect(&rcClient);
    rcContainer = test_support::WindowRectIn(hContainer, pWnd->GetSafeHwnd());
    EXPECT_EQ(rcClient, rcContainer);
    // The tool bar on top, the host below it.
    ASSERT_NE(nullptr, m_pHost->m_pToolBar);
    const CRect rcBar = test_support::WindowRectIn(m_pHost->m_pToolBar->GetSafeHwnd(), hContainer);
    const CRect rcHost = test_support::WindowRectIn(m_pHost->GetSafeHwnd(), hContainer);
    EXPECT_EQ(0, rcBar.top);
    EXPECT_GT(rcBar.Height(), 16);
    EXPECT_EQ(rcClient.Width(), rcBar.Width());
    EXPECT_EQ(rcBar.bottom, rcHost.top);
    EXPECT_EQ(rcClient.bottom, rcHost.bottom);
    EXPECT_EQ(m_pHost->GetSafeHwnd(), ::GetFocus());

    m_pHost->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(nullptr, m_pPrintable->GetPreviewHost());
    EXPECT_FALSE(::IsWindow(hContainer));
    EXPECT_EQ(static_cast<DWORD>(WS_HSCROLL | WS_VSCROLL), pWnd->GetStyle() & (WS_HSCROLL | WS_VSCROLL));
    EXPECT_EQ(pWnd->GetSafeHwnd(), ::GetFocus());
    EXPECT_EQ(0, m_pPrintable->m_nPpvOptions & CExtPPVW_Printable::PPVW_PREVIEW_SHOWN);
    EXPECT_EQ(0, print_tests::CountOwnPageFiles());
}

// RefreshPreview renders the pages again for the shown preview (the host's
// ReinitPrinter): a document grown to five pages shows five, from the new
// print information's current page; without a shown preview it answers
// false.
TEST_F(PreviewTest, RefreshPreviewRendersThePagesAgain)
{
    Open(3);
    m_pHost->SetCurrentPage(2, true);
    ASSERT_EQ(2, m_pHost->m_nCurrentPage);
    ASSERT_EQ(3, m_pHost->GetDocumentPageCount());
    m_pPrintable->m_nPages = 5;
    EXPECT_TRUE(m_pPrintable->RefreshPreview());
    EXPECT_EQ(5, m_pHost->GetDocumentPageCount());
    EXPECT_EQ(5, m_pPrintable->GetPageCount());
    // The page shown is the new print information's current page.
    EXPECT_EQ(1, m_pHost->m_nCurrentPage);
    EXPECT_EQ(m_pHost, m_pPrintable->GetPreviewHost());
    m_pHost->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    ASSERT_EQ(nullptr, m_pPrintable->GetPreviewHost());
    EXPECT_FALSE(m_pPrintable->RefreshPreview());
    EXPECT_EQ(0, print_tests::CountOwnPageFiles());
}

// The paper of the print-setup dialog's list chosen as a user would.
void ChooseSetupPaper(HWND hDialog, const char* pszPaper)
{
    const int nComboID = 0x0471; // the paper-size list of the print-setup dialog
    const HWND hCombo = ::GetDlgItem(hDialog, nComboID);
    ASSERT_NE(nullptr, hCombo);
    const LRESULT nIndex =
        ::SendMessage(hCombo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(pszPaper));
    ASSERT_NE(CB_ERR, nIndex) << pszPaper;
    ::SendMessage(hCombo, CB_SETCURSEL, static_cast<WPARAM>(nIndex), 0);
    ::SendMessage(hDialog, WM_COMMAND, MAKEWPARAM(nComboID, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hCombo));
}

// The application's paper goes back to A4 whatever the test left.
class CA4PaperRestore
{
public:
    ~CA4PaperRestore()
    {
        CWinApp* pApp = AfxGetApp();
        if (pApp == nullptr || pApp->m_hDevMode == nullptr)
            return;
        if (auto* pMode = static_cast<DEVMODE*>(::GlobalLock(pApp->m_hDevMode)))
        {
            pMode->dmPaperSize = DMPAPER_A4;
            ::GlobalUnlock(pApp->m_hDevMode);
        }
    }
};

// Print setup from the preview: the preview's setup command opens the
// platform's print-setup dialog; a cancelled choice leaves the preview's
// printer as it was, a paper chosen with OK reaches it (the printer DC the
// pages are laid out on is made again for that paper), the document and the
// preview staying.
TEST_F(PreviewTest, PrintSetupChoiceReachesThePreview)
{
    CA4PaperRestore restore;
    Open(3);
    ASSERT_EQ(2479, m_pHost->m_dcPrinter.GetDeviceCaps(PHYSICALWIDTH)) << "A4 at 300 dpi first";
    auto setup = [&](const char* pszPaper, UINT nAnswer) {
        bool bShown = false;
        test_support::ModalSteps::RunAround(
            [&] {
                Command(ID_FILE_PRINT_SETUP);
                return 0;
            },
            {[&](HWND hDialog) { ChooseSetupPaper(hDialog, pszPaper); },
             [nAnswer](HWND hDialog) { ::PostMessage(hDialog, WM_COMMAND, nAnswer, 0); }},
            &bShown);
        EXPECT_TRUE(bShown) << pszPaper;
    };

    setup("Letter", IDCANCEL);
    EXPECT_EQ(2479, m_pHost->m_dcPrinter.GetDeviceCaps(PHYSICALWIDTH)) << "cancelled: still A4";

    setup("Letter", IDOK);
    ASSERT_NE(nullptr, m_pHost->m_dcPrinter.GetSafeHdc());
    EXPECT_EQ(2550, m_pHost->m_dcPrinter.GetDeviceCaps(PHYSICALWIDTH)) << "Letter at 300 dpi";
    EXPECT_EQ(3300, m_pHost->m_dcPrinter.GetDeviceCaps(PHYSICALHEIGHT));
    EXPECT_EQ(m_pHost, m_pPrintable->GetPreviewHost());
    EXPECT_EQ(3, m_pHost->GetDocumentPageCount());

    // The same command through the preview's Options button id.
    test_support::ModalSteps::RunAround(
        [&] {
            Command(ID_EXT_PPVW_OPTIONS);
            return 0;
        },
        {[](HWND hDialog) { ChooseSetupPaper(hDialog, "A4"); },
         [](HWND hDialog) { ::PostMessage(hDialog, WM_COMMAND, IDOK, 0); }});
    EXPECT_EQ(2479, m_pHost->m_dcPrinter.GetDeviceCaps(PHYSICALWIDTH));
    Command(ID_EXT_PPVW_CLOSE);
    EXPECT_EQ(nullptr, m_pPrintable->GetPreviewHost());
}

// The page label, the page modes a document allows, Previous and Next, the
// zoom buttons at the ends of the scale, the page margins.
TEST_F(PreviewTest, CommandsAndTheirStates)
{
    Open(10);
    Command(ID_EXT_PPVW_PAGE_MODE_FIRST + 4); // 2 x 2
    EXPECT_EQ(4, m_pHost->m_nPageMode);
    EXPECT_EQ(4, m_pHost->m_nDisplayedPages);
    m_pHost->SetCurrentPage(9, true);
    CExtCmdItem* pLabel = g_CmdManager->FindCommand(m_pPrintable->m_strPpvCommandProfileName, ID_EXT_PPVW_PAGE_NUMBER);
    ASSERT_NE(nullptr, pLabel);
    EXPECT_STREQ("9-10/1-10", pLabel->m_sToolbarText);
    EXPECT_EQ(1, State(ID_EXT_PPVW_PREV_PAGE).first);
    EXPECT_EQ(0, State(ID_EXT_PPVW_NEXT_PAGE).first);
    EXPECT_EQ(0, State(AFX_ID_PREVIEW_NEXT).first);
    Command(AFX_ID_PREVIEW_PREV);
    EXPECT_EQ(8, m_pHost->m_nCurrentPage);
    EXPECT_EQ(0, State(ID_EXT_PPVW_NEXT_PAGE).first); // 8 to 11 would pass the last page
    m_pHost->SetCurrentPage(6, true);
    EXPECT_EQ(1, State(ID_EXT_PPVW_NEXT_PAGE).first);
    Command(ID_EXT_PPVW_NEXT_PAGE);
    EXPECT_EQ(7, m_pHost->m_nCurrentPage);
    for (int i = 0; i < 7; ++i)
    {
        const std::pair<int, int> state = State(ID_EXT_PPVW_PAGE_MODE_FIRST + i);
        EXPECT_EQ(1, state.first) << i;
        EXPECT_EQ(i == 4 ? 1 : 0, state.second) << i;
    }

    Command(ID_EXT_PPVW_MAGNIFY);
    EXPECT_EQ(3, m_pHost->m_nViewMode);
    EXPECT_EQ(1, State(ID_EXT_PPVW_MAGNIFY).second);
    EXPECT_EQ(0, State(ID_EXT_PPVW_FIT_SIZE).second);
    m_pHost->SetZoomState(m_pHost->m_nPageMode, 3, 13);
    EXPECT_EQ(1, State(ID_EXT_PPVW_ZOOM_IN).first);
    Command(ID_EXT_PPVW_ZOOM_IN);
    EXPECT_EQ(14, m_pHost->m_nZoomLevel);
    EXPECT_EQ(0, State(ID_EXT_PPVW_ZOOM_IN).first);
    EXPECT_EQ(0, State(AFX_ID_PREVIEW_ZOOMIN).first);
    EXPECT_EQ(1, State(ID_EXT_PPVW_ZOOM_OUT).first);
    Command(ID_EXT_PPVW_FIT_WIDTH);
    EXPECT_EQ(0, State(ID_EXT_PPVW_ZOOM_OUT).first);
    EXPECT_EQ(1, State(ID_EXT_PPVW_FIT_WIDTH).second);

    EXPECT_EQ(0, State(ID_EXT_PPVW_PAGE_MARGINS).second);
    Command(ID_EXT_PPVW_PAGE_MARGINS);
    EXPECT_NE(0, m_pPrintable->m_nPpvOptions & CExtPPVW_Printable::PPVW_MARGIN_GUIDES);
    EXPECT_EQ(1, State(ID_EXT_PPVW_PAGE_MARGINS).second);

    Command(ID_EXT_PPVW_CLOSE);
    EXPECT_EQ(nullptr, m_pPrintable->GetPreviewHost());
}

TEST_F(PreviewTest, ThreePagesAllowTheFirstThreeModes)
{
    Open(3);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(i < 3 ? 1 : 0, State(ID_EXT_PPVW_PAGE_MODE_FIRST + i).first) << i;
}

// Clicks on a page in magnify mode step the zoom round the scale; the
// cursors follow the zoom and the page.
TEST_F(PreviewTest, ClicksAndCursors)
{
    Open(3);
    m_pHost->SetZoomState(0, 3, 14);
    m_pHost->UpdateWindow();
    const RECT rc = m_pHost->m_arrPageInfo[0].rectScreen;
    ASSERT_GT(rc.right - rc.left, 10);
    const CPoint ptScroll = m_pHost->GetDeviceScrollPosition();
    CPoint pt((rc.left + rc.right) / 2 - ptScroll.x, rc.top + 20 - ptScroll.y);
    m_pHost->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_pHost->GetSafeHwnd()), MAKELPARAM(HTCLIENT, 0));
    EXPECT_EQ(m_pHost->m_hCursorMaxZoom, ::GetCursor());
    EXPECT_NE(nullptr, m_pHost->m_hCursorMaxZoom);
    m_pHost->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    m_pHost->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    EXPECT_EQ(0, m_pHost->m_nZoomLevel);
    m_pHost->UpdateWindow();
    const RECT rcSmall = m_pHost->m_arrPageInfo[0].rectScreen;
    const CPoint ptScroll0 = m_pHost->GetDeviceScrollPosition();
    pt = CPoint((rcSmall.left + rcSmall.right) / 2 - ptScroll0.x, (rcSmall.top + rcSmall.bottom) / 2 - ptScroll0.y);
    m_pHost->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(pt.x, pt.y));
    EXPECT_EQ(14, m_pHost->m_nZoomLevel);
    m_pHost->SetZoomState(0, 3, 5);
    m_pHost->UpdateWindow();
    // Over the page the page cursor, elsewhere the arrow.
    const RECT rcPage = m_pHost->m_arrPageInfo[0].rectScreen;
    const CPoint ptScroll5 = m_pHost->GetDeviceScrollPosition();
    CPoint ptScreen((rcPage.left + rcPage.right) / 2 - ptScroll5.x, (rcPage.top + rcPage.bottom) / 2 - ptScroll5.y);
    m_pHost->ClientToScreen(&ptScreen);
    ::SetCursorPos(ptScreen.x, ptScreen.y);
    m_pHost->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_pHost->GetSafeHwnd()), MAKELPARAM(HTCLIENT, 0));
    EXPECT_EQ(m_pHost->m_hCursorPage, ::GetCursor());
    CPoint ptOff(2, 2);
    m_pHost->ClientToScreen(&ptOff);
    ::SetCursorPos(ptOff.x, ptOff.y);
    m_pHost->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_pHost->GetSafeHwnd()), MAKELPARAM(HTCLIENT, 0));
    EXPECT_EQ(::LoadCursor(nullptr, IDC_ARROW), ::GetCursor());
}

// A 24-bit picture of the host's client area through WM_PRINT.
struct PreviewPicture
{
    int cx = 0, cy = 0;
    std::vector<BYTE> bits;
    COLORREF At(int x, int y) const
    {
        const int nStride = (cx * 3 + 3) & ~3;
        const BYTE* p = &bits[static_cast<size_t>(y) * nStride + x * 3];
        return RGB(p[2], p[1], p[0]);
    }
};

PreviewPicture PrintHost(CWnd* pHost)
{
    PreviewPicture pic;
    CRect rc;
    pHost->GetClientRect(&rc);
    pic.cx = rc.Width();
    pic.cy = rc.Height();
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = pic.cx;
    bmi.bmiHeader.biHeight = -pic.cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 24;
    void* pBits = nullptr;
    HDC hDC = ::CreateCompatibleDC(nullptr);
    HBITMAP hBmp = ::CreateDIBSection(hDC, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    HGDIOBJ hOld = ::SelectObject(hDC, hBmp);
    pHost->SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(hDC), PRF_CLIENT);
    ::GdiFlush();
    const int nStride = (pic.cx * 3 + 3) & ~3;
    pic.bits.assign(static_cast<BYTE*>(pBits), static_cast<BYTE*>(pBits) + static_cast<size_t>(nStride) * pic.cy);
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hBmp);
    ::DeleteDC(hDC);
    return pic;
}

int PreviewBrightness(COLORREF clr)
{
    return GetRValue(clr) + GetGValue(clr) + GetBValue(clr);
}

// The pages where the layout puts them: framed, white, the black block of
// the page inside at its scaled place, a shadow beside; nothing during a job
// and nothing in a client area too small.
TEST_F(PreviewTest, PagesPaintedWhereTheLayoutSays)
{
    Open(3);
    Command(ID_EXT_PPVW_PAGE_MODE_FIRST + 1); // 2 x 1
    Command(ID_EXT_PPVW_FIT_SIZE);
    PreviewPicture pic = PrintHost(m_pHost);
    const COLORREF clrBackground = pic.At(2, 2);
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        const CExtPPVW_HostWnd::PAGE_INFO& info = m_pHost->m_arrPageInfo[i];
        ASSERT_NE(0, info.sizeScaleRatio.cx);
        const CRect rc(info.rectScreen);
        ASSERT_GT(rc.Width(), 40);
        const int yMid = rc.CenterPoint().y;
        // The frame (2 pixels, the window-frame colour) and the white page.
        EXPECT_EQ(::GetSysColor(COLOR_WINDOWFRAME), pic.At(rc.left, yMid));
        // The shadow right of the frame is darker than the background.
        EXPECT_LT(PreviewBrightness(pic.At(rc.right + 2, yMid)), PreviewBrightness(clrBackground));
        // The black block in the page's top-left part, none in its
        // bottom-right part.
        int nBlack = 0;
        for (int y = rc.top + 3; y < yMid; ++y)
            for (int x = rc.left + 3; x < rc.CenterPoint().x; ++x)
                nBlack += pic.At(x, y) == RGB(0, 0, 0) ? 1 : 0;
        EXPECT_GT(nBlack, 20);
        EXPECT_EQ(RGB(255, 255, 255), pic.At(rc.right - 6, rc.bottom - 6));
    }
    // Nothing but the background while a job runs.
    m_pPrintable->m_nPpvOptions |= CExtPPVW_Printable::PPVW_JOB_RUNNING;
    pic = PrintHost(m_pHost);
    const CRect rc0(m_pHost->m_arrPageInfo[0].rectScreen);
    EXPECT_EQ(clrBackground, pic.At(rc0.CenterPoint().x, rc0.CenterPoint().y));
    m_pPrintable->m_nPpvOptions &= static_cast<BYTE>(~CExtPPVW_Printable::PPVW_JOB_RUNNING);
    // Nor in a client area too small for the cells.
    m_pHost->SetWindowPos(nullptr, 0, 0, 40, 30, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    pic = PrintHost(m_pHost);
    for (int y = 0; y < pic.cy; ++y)
        for (int x = 0; x < pic.cx; ++x)
            ASSERT_EQ(clrBackground, pic.At(x, y)) << x << "," << y;
}

// The 6-pixel shadow beside each page steps from 75 to 100 percent of the
// background (the brightness at distance k is k * 25 / 6 + 75), on a
// repaint too, and follows the page size when the layout changes.
TEST_F(PreviewTest, PageShadowsStepByTheBrightnessProfile)
{
    Open(3);
    Command(ID_EXT_PPVW_PAGE_MODE_FIRST + 1); // 2 x 1
    Command(ID_EXT_PPVW_FIT_SIZE);
    for (int nPaint = 0; nPaint < 3; ++nPaint)
    {
        SCOPED_TRACE(nPaint);
        if (nPaint == 2)
        {
            Command(ID_EXT_PPVW_PAGE_MODE_FIRST); // one page, another size
            Command(ID_EXT_PPVW_FIT_SIZE);
        }
        const PreviewPicture pic = PrintHost(m_pHost);
        const COLORREF clrBackground = pic.At(2, 2);
        for (int i = 0; i < (nPaint == 2 ? 1 : 2); ++i)
        {
            const CRect rc(m_pHost->m_arrPageInfo[i].rectScreen);
            ASSERT_GT(rc.Height(), 40);
            for (int k = 0; k < 6; ++k)
            {
                const int nBright = k * 25 / 6 + 75;
                const COLORREF clrShadow =
                    RGB(GetRValue(clrBackground) * nBright / 100, GetGValue(clrBackground) * nBright / 100,
                        GetBValue(clrBackground) * nBright / 100);
                EXPECT_EQ(clrShadow, pic.At(rc.right + k, rc.CenterPoint().y)) << "page " << i << " right " << k;
                EXPECT_EQ(clrShadow, pic.At(rc.CenterPoint().x, rc.bottom + k)) << "page " << i << " bottom " << k;
            }
            EXPECT_EQ(clrBackground, pic.At(rc.right + 6, rc.CenterPoint().y));
            EXPECT_EQ(clrBackground, pic.At(rc.CenterPoint().x, rc.bottom + 6));
        }
    }
}

// The margin guides are dotted lines at the margins of the page.
TEST_F(PreviewTest, MarginGuides)
{
    Open(1);
    Command(ID_EXT_PPVW_FIT_SIZE);
    const PreviewPicture picPlain = PrintHost(m_pHost);
    Command(ID_EXT_PPVW_PAGE_MARGINS);
    const PreviewPicture picGuides = PrintHost(m_pHost);
    const CExtPPVW_HostWnd::PAGE_INFO& info = m_pHost->m_arrPageInfo[0];
    const CRect rc(info.rectScreen);
    // Along a horizontal line through the page's middle, the guides add dark
    // pixels near the left and right margins and nowhere in the middle.
    const int y = rc.CenterPoint().y;
    int nLeft = 0, nRight = 0, nMiddle = 0;
    for (int x = rc.left + 3; x < rc.right - 3; ++x)
    {
        if (picPlain.At(x, y) == picGuides.At(x, y))
            continue;
        if (x < rc.left + rc.Width() / 4)
            ++nLeft;
        else if (x > rc.right - rc.Width() / 4)
            ++nRight;
        else
            ++nMiddle;
    }
    EXPECT_GE(nLeft, 1);
    EXPECT_GE(nRight, 1);
    EXPECT_EQ(0, nMiddle);
}

// The tool bar: no quick print, print preview or options; Print and Close
// with their texts; the labels before their groups; the zoom slider in place
// of Zoom In and Out, its right end giving the largest zoom.
TEST_F(PreviewTest, ToolBar)
{
    Open(3);
    CExtPPVW_ToolBar* pBar = m_pHost->m_pToolBar;
    ASSERT_NE(nullptr, pBar);
    EXPECT_EQ(0xE805, ::GetDlgCtrlID(pBar->GetSafeHwnd()));
    for (UINT nID : {UINT(ID_EXT_PPVW_QUICK_PRINT), UINT(ID_EXT_PPVW_PRINT_PREVIEW), UINT(ID_EXT_PPVW_OPTIONS)})
        EXPECT_EQ(-1, pBar->FindButtonIndex(nID)) << nID;
    const CString& strProfile = m_pPrintable->m_strPpvCommandProfileName;
    EXPECT_STREQ("Print", g_CmdManager->FindCommand(strProfile, ID_EXT_PPVW_PRINT)->m_sToolbarText);
    EXPECT_STREQ("Close", g_CmdManager->FindCommand(strProfile, ID_EXT_PPVW_CLOSE)->m_sToolbarText);
    const UINT arrPairs[4][2] = {{ID_EXT_PPVW_PAGE_NUMBER, ID_EXT_PPVW_NEXT_PAGE},
                                 {ID_EXT_PPVW_PAGE_MODE_LABEL, ID_EXT_PPVW_PAGE_MODE_FIRST},
                                 {ID_EXT_PPVW_VIEW_MODE_LABEL, ID_EXT_PPVW_FIT_WIDTH},
                                 {ID_EXT_PPVW_ZOOM_LABEL, ID_EXT_PPVW_ZOOM_IN}};
    for (const auto& pair : arrPairs)
    {
        const int nLabel = pBar->FindButtonIndex(pair[0]);
        ASSERT_GE(nLabel, 0) << pair[0];
        EXPECT_TRUE(pBar->GetButton(nLabel)->IsKindOf(RUNTIME_CLASS(CExtBarLabelButton)));
        EXPECT_EQ(nLabel + 1, pBar->FindButtonIndex(pair[1])) << pair[0];
    }
    EXPECT_STREQ("Zoom:", g_CmdManager->FindCommand(strProfile, ID_EXT_PPVW_ZOOM_LABEL)->m_sToolbarText);
    for (UINT nID : {UINT(ID_EXT_PPVW_ZOOM_IN), UINT(ID_EXT_PPVW_ZOOM_OUT)})
        EXPECT_NE(0u, pBar->GetButton(pBar->FindButtonIndex(nID))->GetStyle() & CExtBarButton::STYLE_HIDDEN);
    const int nSlider = pBar->FindButtonIndex(ID_EXT_PPVW_ZOOM_PAGE);
    ASSERT_EQ(pBar->FindButtonIndex(ID_EXT_PPVW_ZOOM_OUT) + 1, nSlider);
    HWND hSlider = pBar->m_wndZoomSlider.GetSafeHwnd();
    ASSERT_NE(nullptr, hSlider);
    EXPECT_EQ(hSlider, pBar->GetButton(nSlider)->GetCtrl());
    EXPECT_EQ(7, m_pHost->m_nZoomLevel);
    int nMin = -1, nMax = -1;
    pBar->m_wndZoomSlider.GetScrollRange(&nMin, &nMax);
    EXPECT_EQ(0, nMin);
    EXPECT_EQ(14, nMax);
    pBar->m_wndZoomSlider.SetScrollPos(14);
    pBar->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 14), reinterpret_cast<LPARAM>(hSlider));
    EXPECT_EQ(14, m_pHost->m_nZoomLevel);
    // The right button does nothing on the bar.
    EXPECT_EQ(0, pBar->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5)));
}

// ---- the view's scroll bars ---------------------------------------------------------------------

class CPlainScrollView : public CScrollView
{
public:
    void OnDraw(CDC*) override {}
};

// The messages that reach a scroll view through a size change, scrolling
// and a paint, but painting (the preview view repaints whole after a scroll
// message, where a plain view paints what scrolled in).
std::vector<UINT> PreviewScrollScript(CScrollView* pView)
{
    test_support::MessageRecorder recorder;
    recorder.SetFilter([](const test_support::RecordedMessage& msg) {
        return !test_support::MessageRecorder::IsNoise(msg.message) && msg.message != WM_PAINT &&
               msg.message != WM_ERASEBKGND;
    });
    recorder.Subclass(pView->GetSafeHwnd());
    pView->SetScrollSizes(MM_TEXT, CSize(2000, 1500));
    pView->SetWindowPos(nullptr, 0, 0, 300, 200, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    pView->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    pView->SendMessage(WM_HSCROLL, SB_PAGERIGHT, 0);
    pView->UpdateWindow();
    recorder.Unsubclass(pView->GetSafeHwnd());
    return recorder.MessageIds();
}

// With the theme's switch for themed non-client scroll bars off the view
// gets the messages a plain scroll view gets; with it on, a new range of the
// view shows in its themed bar after the next paint.
TEST(PreviewScrollBars, PlainWhenOffThemedWhenOn)
{
    const bool bWasOn = g_PaintManager.m_bNcScrollBars;
    std::vector<UINT> arrSequences[2];
    for (int i = 0; i < 2; ++i)
    {
        g_PaintManager.m_bNcScrollBars = false;
        test_support::TestWindow parent(400, 300, true);
        CScrollView* pView = nullptr;
        if (i == 0)
        {
            pView = new CPlainScrollView;
            ASSERT_TRUE(pView->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 250, 150),
                                      CWnd::FromHandle(parent), 0xE900, nullptr));
        }
        else
        {
            auto* pHost = new CExtPPVW_HostWnd;
            ASSERT_TRUE(pHost->CreateHost(CWnd::FromHandle(parent), 0xE900, nullptr));
            pHost->SetWindowPos(nullptr, 0, 0, 250, 150, SWP_NOZORDER | SWP_NOACTIVATE);
            pView = pHost;
        }
        test_support::PumpPending();
        arrSequences[i] = PreviewScrollScript(pView);
        pView->DestroyWindow();
    }
    EXPECT_EQ(arrSequences[0], arrSequences[1]);

    g_PaintManager.m_bNcScrollBars = true;
    {
        // The bars' containers live in the view's parent, a window of ours.
        CWnd parent;
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                    CRect(30, 30, 430, 330), nullptr, 0));
        auto* pHost = new CExtPPVW_HostWnd;
        ASSERT_TRUE(pHost->CreateHost(&parent, 0xE900, nullptr));
        pHost->SetWindowPos(nullptr, 0, 0, 250, 150, SWP_NOZORDER | SWP_NOACTIVATE);
        pHost->SetScrollSizes(MM_TEXT, CSize(1000, 800));
        pHost->Invalidate();
        pHost->UpdateWindow();
        test_support::PumpPending();
        CScrollBar* pBar = pHost->GetNcsbScrollBar(false);
        ASSERT_NE(nullptr, pBar);
        pHost->SetScrollSizes(MM_TEXT, CSize(1000, 3000));
        SCROLLINFO siOwn = {sizeof(SCROLLINFO), SIF_ALL};
        ::GetScrollInfo(pHost->GetSafeHwnd(), SB_VERT, &siOwn);
        EXPECT_EQ(2999, siOwn.nMax);
        pHost->Invalidate();
        pHost->UpdateWindow();
        SCROLLINFO siBar = {sizeof(SCROLLINFO), SIF_ALL};
        ASSERT_TRUE(pBar->GetScrollInfo(&siBar, SIF_ALL));
        EXPECT_EQ(siOwn.nMax, siBar.nMax);
        EXPECT_EQ(siOwn.nPage, siBar.nPage);
        pHost->DestroyWindow();
        parent.DestroyWindow();
    }
    g_PaintManager.m_bNcScrollBars = bWasOn;
}

// ---- the printable grid -------------------------------------------------------------------------

class CPreviewGrid : public CExtPPVW<CExtGridWnd>
{
public:
    bool CreateIn(HWND hParent)
    {
        return Create(CWnd::FromHandle(hParent), CRect(0, 0, 500, 400), 1,
                      CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS | GBS_FOCUS_UNIT_CELLS,
                      WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL);
    }
};

// The print commands before and during a preview; the container follows
// the grid's size; the wheel does nothing; printing from the preview prints
// on the printer and closes the preview.
TEST(PreviewGrid, WhilePreviewed)
{
    test_support::TestWindow parent(600, 500, true);
    CPreviewGrid grid;
    ASSERT_TRUE(grid.CreateIn(parent));
    ASSERT_TRUE(grid.InsertColumns(-1, 4, false));
    ASSERT_TRUE(grid.InsertRows(-1, 200, false));
    for (int r = 0; r < 200; ++r)
        for (int c = 0; c < 4; ++c)
        {
            CString s;
            s.Format("C%d-%d", r, c);
            grid.GetCell(c, r, 0, 0, RUNTIME_CLASS(CExtGridCellString))->SetText(s);
        }
    const UINT arrIds[4] = {ID_FILE_PRINT_SETUP, ID_FILE_PRINT, ID_FILE_PRINT_DIRECT, ID_FILE_PRINT_PREVIEW};
    for (UINT nID : arrIds)
        EXPECT_EQ(1, PreviewCommandState(&grid, nID).first) << nID;
    EXPECT_EQ(0, PreviewCommandState(&grid, ID_FILE_PRINT_PREVIEW).second);

    ASSERT_TRUE(grid.OnCmdMsg(ID_FILE_PRINT_PREVIEW, CN_COMMAND, nullptr, nullptr));
    CExtPPVW_HostWnd* pHost = grid.GetPreviewHost();
    ASSERT_NE(nullptr, pHost);
    ASSERT_NE(nullptr, grid.m_pPpvWndContainer);
    for (UINT nID : arrIds)
        EXPECT_EQ(1, PreviewCommandState(&grid, nID).first) << nID;
    EXPECT_EQ(1, PreviewCommandState(&grid, ID_FILE_PRINT_PREVIEW).second);
    // Other commands reach the preview first.
    EXPECT_EQ(1, PreviewCommandState(&grid, ID_EXT_PPVW_FIT_WIDTH).first);

    grid.SetWindowPos(nullptr, 0, 0, 420, 330, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    CRect rcClient;
    grid.GetClientRect(&rcClient);
    EXPECT_EQ(rcClient, CRect(test_support::WindowRectIn(grid.m_pPpvWndContainer->GetSafeHwnd(), grid.GetSafeHwnd())));
    // The idle update goes on to the preview.
    {
        test_support::MessageRecorder recorder;
        recorder.Subclass(grid.m_pPpvWndContainer->GetSafeHwnd());
        grid.SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
        EXPECT_TRUE(recorder.Contains(WM_IDLEUPDATECMDUI));
        recorder.Unsubclass(grid.m_pPpvWndContainer->GetSafeHwnd());
    }
    const CPoint ptScroll = grid.GetScrollPositions();
    grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA * 3)), MAKELPARAM(100, 100));
    EXPECT_EQ(ptScroll, grid.GetScrollPositions());
    EXPECT_EQ(0, grid.SendMessage(WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&rcClient)));

    // Print from the preview.
    const std::string strPort = test_support::TestPrinterPortFile();
    ::DeleteFileA(strPort.c_str());
    grid.SetWindowText("Grade previa");
    pHost->SendMessage(WM_COMMAND, ID_EXT_PPVW_PRINT, 0);
    EXPECT_EQ(nullptr, grid.GetPreviewHost());
    EXPECT_EQ(nullptr, grid.m_pPpvWndContainer);
    const test_support::PrintedJob job = test_support::ReadPrintedJob(strPort);
    ASSERT_TRUE(job.bRead);
    EXPECT_GE(job.nPages, 1);
    EXPECT_EQ(0, print_tests::CountOwnPageFiles());
    EXPECT_NE(0u, grid.GetStyle() & WS_VSCROLL);

    // The command toggles: a second one closes the preview.
    ASSERT_TRUE(grid.OnCmdMsg(ID_FILE_PRINT_PREVIEW, CN_COMMAND, nullptr, nullptr));
    ASSERT_NE(nullptr, grid.GetPreviewHost());
    ASSERT_TRUE(grid.OnCmdMsg(ID_FILE_PRINT_PREVIEW, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(nullptr, grid.GetPreviewHost());
    grid.DestroyWindow();
}

} // namespace
