// The menu bar of a frame answers that its frame is in print preview while a
// printable child window of the frame shows its preview, through the query
// the printing library installs; before and after, and for another frame,
// it answers no, and so it does while the preview is hidden.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/test_window.h"
#include "tests/support/toolkit_fixture_res.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/docking/bars/control_bar.h"
#include "toolkit/grid/print/host_wnd.h"
#include "toolkit/grid/print/printable.h"
#include "toolkit/toolbar/menu_control_bar.h"
#include "toolkit/toolbar/print_preview_query.h"

#include <memory>

namespace {

// Asks the menu bars of two live frames the same question while a preview in one of them is
// opened, hidden, shown again and closed. Each frame builds and docks its bar while handling
// WM_CREATE, and both share one command profile. The printable draws its page when the preview
// calls for it. It has to be destroyed before its frame, since its window is a child of the frame.
constexpr char kPreviewMenuProfile[] = "print_preview_menu_bar_tests";

class CPreviewMenuFrame : public CFrameWnd
{
public:
    CExtMenuControlBar m_wndMenuBar;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CREATE)
        {
            // The base class runs first and may refuse the creation. From here on -1 is passed
            // back, which makes Windows destroy the frame and LoadFrame fail.
            const LRESULT lResult = CFrameWnd::WindowProc(message, wParam, lParam);
            if (lResult == -1)
                return lResult;
            g_CmdManager->SetupCommandProfile(kPreviewMenuProfile, m_hWnd);
            g_CmdManager->ImportMenuResource(kPreviewMenuProfile, IDR_TEST_FRAME);
            if (!m_wndMenuBar.CreateBar("Menu", this, 0xE806, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_SIZE_DYNAMIC))
                return -1;
            m_wndMenuBar.EnableDocking(CBRS_ALIGN_ANY);
            // DockControlBar looks up the frame's top dock bar by its id, so docking is set up for
            // the frame before the bar is placed.
            if (!CExtControlBar::SetupFrameDocking(this, CBRS_ALIGN_ANY, true))
                return -1;
            DockControlBar(&m_wndMenuBar, AFX_IDW_DOCKBAR_TOP);
            return lResult;
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

// A one-page printable child of the frame.
class CPreviewMenuPrintable : public CExtPPVW_Printable
{
public:
    explicit CPreviewMenuPrintable(CWnd* pParent)
    {
        // The pane id lets the frame's next layout stretch this window over the area the bars
        // leave, so the rectangle is only a starting size.
        m_wnd.CreateEx(0, AfxRegisterWndClass(0), "Previa", WS_CHILD | WS_VISIBLE, CRect(0, 40, 400, 300), pParent,
                       AFX_IDW_PANE_FIRST);
    }
    ~CPreviewMenuPrintable() override
    {
        // A test that stops early leaves the preview open, so it is closed while the window it
        // covers still exists.
        if (m_pPpvWndHost != nullptr)
            CloseHost();
        m_wnd.DestroyWindow();
    }
    CWnd* GetPrintableWnd() override { return &m_wnd; }
    bool PreparePages(CPrintInfo* pInfo) override
    {
        if (!CExtPPVW_Printable::PreparePages(pInfo) || !BeginCollect(1))
            return false;
        HDC hDcPrinter = pInfo->m_pPD->m_pd.hDC;
        // The frame is in hundredths of a millimetre: 2540 is 25.4 mm, a page one inch square.
        const RECT rcFrame = {0, 0, 2540, 2540};
        // With no file name the metafile stays in memory, hence the empty path given to SetPage.
        HDC hDC = ::CreateEnhMetaFileA(hDcPrinter, nullptr, &rcFrame, nullptr);
        ::Rectangle(hDC, 0, 0, 100, 100);
        SetPage(0, ::CloseEnhMetaFile(hDC), CString());
        EndCollect(true);
        pInfo->SetMinPage(1);
        pInfo->SetMaxPage(1);
        pInfo->m_nNumPreviewPages = 1;
        return true;
    }

    CWnd m_wnd;
};

TEST(PrintPreviewMenuBar, TheMenuBarIsInPrintPreviewWhileAPrintableOfItsFrameShowsItsPreview)
{
    auto makeFrame = [] {
        auto* pFrame = new CPreviewMenuFrame;
        // EXPECT, because ASSERT returns without a value and this lambda must return the frame.
        EXPECT_TRUE(pFrame->LoadFrame(IDR_TEST_FRAME, WS_OVERLAPPEDWINDOW));
        pFrame->SetWindowPos(nullptr, 0, 0, 640, 480, SWP_NOZORDER);
        pFrame->ShowWindow(SW_SHOWNORMAL);
        pFrame->RecalcLayout();
        return pFrame;
    };
    CPreviewMenuFrame* pFrame = makeFrame();
    CPreviewMenuFrame* pOther = makeFrame();
    test_support::PumpPending();
    {
        CPreviewMenuPrintable printable(pFrame);
        EXPECT_FALSE(pFrame->m_wndMenuBar.IsInPrintPreview());
        ASSERT_TRUE(printable.DoPrintPreview(true));
        test_support::PumpPending();
        EXPECT_TRUE(pFrame->m_wndMenuBar.IsInPrintPreview());
        EXPECT_FALSE(pOther->m_wndMenuBar.IsInPrintPreview());
        // A preview that does not show (its frame hidden) does not count.
        pFrame->ShowWindow(SW_HIDE);
        // No messages are pumped after ShowWindow, so the answer has to follow the visibility at
        // once.
        EXPECT_FALSE(pFrame->m_wndMenuBar.IsInPrintPreview());
        pFrame->ShowWindow(SW_SHOWNORMAL);
        EXPECT_TRUE(pFrame->m_wndMenuBar.IsInPrintPreview());
        // Nothing installed: no preview anywhere.
        {
            // The preview is still showing here, so only the absent query can turn the answer to
            // no.
            CExtServices::Scope<CExtPrintPreviewQuery> none(nullptr);
            EXPECT_FALSE(pFrame->m_wndMenuBar.IsInPrintPreview());
        }
        ASSERT_NE(nullptr, printable.GetPreviewHost());
        printable.GetPreviewHost()->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
        test_support::PumpPending();
        EXPECT_EQ(nullptr, printable.GetPreviewHost());
        EXPECT_FALSE(pFrame->m_wndMenuBar.IsInPrintPreview());
    }
    // A frame window deletes its own object once destroyed, so neither pointer is deleted or used
    // afterwards.
    pFrame->DestroyWindow();
    pOther->DestroyWindow();
    test_support::PumpPending();
}

} // namespace
