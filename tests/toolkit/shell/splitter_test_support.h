// What the splitter tests share: pane views of a plain colour, a scrolling
// pane view, a splitter that shows its tracking state, a theme of known
// colours, and a fixture that hosts splitters in a shown, foreground
// top-level window.
#pragma once

#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/pixel_capture.h"
#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "toolkit/shell/splitter_wnd.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/paint_manager.h"

namespace splitter_test {

inline COLORREF PaneColor()
{
    return RGB(10, 200, 30);
}

// A pane that fills itself with PaneColor().
class CPaneView : public CView
{
    DECLARE_DYNCREATE(CPaneView)

public:
    void OnDraw(CDC* pDC) override
    {
        CRect rect;
        GetClientRect(&rect);
        pDC->FillSolidRect(&rect, PaneColor());
    }
};

// A pane that scrolls over 1000 x 1000 pixels.
class CScrollPane : public CScrollView
{
    DECLARE_DYNCREATE(CScrollPane)

public:
    void OnInitialUpdate() override { SetScrollSizes(MM_TEXT, CSize(1000, 1000), CSize(100, 100), CSize(10, 10)); }
    void OnDraw(CDC*) override {}
};

// Shows the tracking state the tests check.
template <class TSplitter>
class CProbe : public TSplitter
{
public:
    using TSplitter::m_htTrack;
    using TSplitter::m_ptTrackOffset;
    using TSplitter::m_rectLimit;
    using TSplitter::m_rectTracker;
    using TSplitter::m_rectTracker2;
};

// A theme of known colours: 1000 red, 1033 blue, system colour 20 yellow.
template <class TTheme>
class CKnownColors : public TTheme
{
public:
    static COLORREF Background() { return RGB(200, 10, 10); }
    static COLORREF Edge1033() { return RGB(0, 0, 220); }
    static COLORREF Edge20() { return RGB(230, 230, 0); }
    COLORREF GetColor(int nColor, CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override
    {
        if (nColor == 1000)
            return Background();
        if (nColor == 1033)
            return Edge1033();
        if (nColor == COLOR_3DHILIGHT)
            return Edge20();
        return TTheme::GetColor(nColor, pHelperSrc, lParam);
    }
    // Off: the theme paints no docker background.
    bool m_bDockerBackground = true;
    bool PaintDockerBackground(bool bClientArea, CDC* pDC, CWnd* pWnd, LPARAM lParam = 0) override
    {
        return m_bDockerBackground && TTheme::PaintDockerBackground(bClientArea, pDC, pWnd, lParam);
    }
};

// A shown, foreground top-level window of 400 x 300 as the splitters' parent.
class SplitterFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.Attach(m_window.hwnd()));
        m_window.ShowAndPaint();
        ::SetForegroundWindow(m_window.hwnd());
    }
    void TearDown() override
    {
        m_parent.Detach();
        g_PaintManager.SetPaintManager(nullptr);
    }
    // A static splitter over the whole client area with panes of CPaneView.
    template <class TSplitter>
    void CreateStaticIn(TSplitter& splitter, int nRows, int nCols, DWORD dwStyle = WS_CHILD | WS_VISIBLE)
    {
        ASSERT_TRUE(splitter.CreateStatic(&m_parent, nRows, nCols, dwStyle));
        for (int row = 0; row < nRows; ++row)
            for (int col = 0; col < nCols; ++col)
                ASSERT_TRUE(splitter.CreateView(row, col, RUNTIME_CLASS(CPaneView), CSize(100, 80), nullptr));
        splitter.MoveWindow(0, 0, 400, 300);
        splitter.RecalcLayout();
    }
    // The place of a window in the splitter's client coordinates.
    static CRect PlaceIn(CWnd* pWnd, CWnd& splitter)
    {
        return CRect(test_support::WindowRectIn(pWnd->m_hWnd, splitter.m_hWnd));
    }

    test_support::TestWindow m_window{400, 300};
    CWnd m_parent;
};

} // namespace splitter_test
