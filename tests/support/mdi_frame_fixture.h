// A real MDI frame with the toolkit's status bar, shown at 800 x 600, for the
// tests of what stands in such a frame (status-bar panes, MDI tab strips).
#pragma once

#include <gtest/gtest.h>

#include "toolkit/frame/status_control_bar.h"
#include "tests/support/test_window.h"
#include "tests/support/toolkit_fixture_res.h"

namespace test_support {

// A window's rectangle in the client coordinates of another window.
inline CRect RectIn(HWND hWnd, HWND hWndParent)
{
    CRect r;
    ::GetWindowRect(hWnd, &r);
    ::MapWindowPoints(nullptr, hWndParent, reinterpret_cast<LPPOINT>(&r), 2);
    return r;
}

inline CRect ChildRect(HWND hWnd)
{
    return RectIn(hWnd, ::GetParent(hWnd));
}

// TFrame is an MDI frame class with a CExtStatusControlBar m_wndStatus.
template <class TFrame>
class MdiFrameFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pFrame = new TFrame;
        ASSERT_TRUE(m_pFrame->LoadFrame(IDR_TEST_FRAME, WS_OVERLAPPEDWINDOW));
        m_hFrame = m_pFrame->m_hWnd;
        m_pFrame->SetWindowPos(nullptr, 0, 0, 800, 600, SWP_NOZORDER | SWP_NOACTIVATE);
        m_pFrame->ShowWindow(SW_SHOWNORMAL);
        m_hChildMenu = ::LoadMenu(::GetModuleHandle(nullptr), MAKEINTRESOURCE(IDR_TEST_CHILD));
    }
    void TearDown() override
    {
        if (::IsWindow(m_hFrame))
            m_pFrame->DestroyWindow();
        ::DestroyMenu(m_hChildMenu);
        PumpPending();
    }
    // The client's status bar: stretchy pane, one text pane, a 70-pixel pane
    // holding a control.
    HWND MakeStatusWithControl()
    {
        CExtStatusControlBar& bar = m_pFrame->m_wndStatus;
        EXPECT_TRUE(bar.Create(m_pFrame, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR));
        const UINT ids[] = {ID_SEPARATOR, ID_TEST_PANE_OTHER, ID_TEST_PANE_CONN};
        EXPECT_TRUE(bar.SetIndicators(ids, 3));
        UINT nID, nStyle;
        int cx;
        bar.GetPaneInfo(2, nID, nStyle, cx);
        bar.SetPaneInfo(2, nID, nStyle, 70);
        HWND hPane = ::CreateWindowExA(0, "STATIC", "StatusConexao", WS_CHILD | WS_VISIBLE, 0, 0, 70, 20, bar.m_hWnd,
                                       reinterpret_cast<HMENU>(ID_TEST_PANE_CONN), ::GetModuleHandle(nullptr), nullptr);
        EXPECT_NE(nullptr, hPane);
        return hPane;
    }

    TFrame* m_pFrame = nullptr;
    HWND m_hFrame = nullptr;
    HMENU m_hChildMenu = nullptr;
};

} // namespace test_support
