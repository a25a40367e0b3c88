// What the docking tests share: a frame with two resizable bars hosting list
// boxes (as the client's "Lista de Lances" and "Histórico" bars), docked as
// the client docks them or at another side; a recorder of the trackers the
// frame is offered; a fixed-size bar; real mouse and keyboard input through
// SendInput; a theme that answers every colour with a tag.
#pragma once

#include <gtest/gtest.h>

#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "toolkit/docking/bars/bar_nc_area_button.h"
#include "toolkit/docking/bars/control_bar.h"
#include "toolkit/docking/bars/dock_bar.h"
#include "toolkit/theme/paint_manager.h"

#include <ostream>
#include <vector>

// Rectangles in failure messages as their four coordinates.
inline void PrintTo(const CRect& rc, std::ostream* os)
{
    *os << "(" << rc.left << "," << rc.top << ")-(" << rc.right << "," << rc.bottom << ")";
}

namespace docking_test {

// A rectangle of a window in another window's client coordinates.
inline CRect RectIn(HWND hWnd, HWND hWndOther)
{
    CRect rc;
    ::GetWindowRect(hWnd, &rc);
    ::MapWindowPoints(nullptr, hWndOther, reinterpret_cast<LPPOINT>(&rc), 2);
    return rc;
}

inline CRect ScreenRect(const CWnd& wnd)
{
    CRect rc;
    wnd.GetWindowRect(&rc);
    return rc;
}

// One offer of CExtControlBar::g_nMsgDrawTrackedArea.
struct TrackedArea
{
    int nKind;
    CRect rc; // frame window coordinates
    bool bErase;
};

// A frame that records the trackers it is offered (and draws them itself,
// that is not at all, when asked to).
class CDockTestFrame : public CFrameWnd
{
public:
    std::vector<TrackedArea> m_tracked;
    bool m_bHandleTracked = true;
    // When 0 or more: the first tracker offered posts a quit request with
    // this exit code.
    int m_nQuitCode = -1;

protected:
    LRESULT OnDrawTrackedArea(WPARAM wParam, LPARAM)
    {
        auto* pData = reinterpret_cast<CExtControlBar::TrackedAreaPaintData*>(wParam);
        m_tracked.push_back({pData->m_nAreaKind, CRect(pData->m_rc), pData->m_bErase});
        pData->m_bHandled = m_bHandleTracked;
        if (m_nQuitCode >= 0)
        {
            ::PostQuitMessage(m_nQuitCode);
            m_nQuitCode = -1;
        }
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

// A fixed-size bar (as a tool bar is one) of a given size.
class CFixedBar : public CExtControlBar
{
public:
    explicit CFixedBar(CSize size = CSize(40, 24)) : m_size(size) { m_bFixedSize = true; }
    CSize CalcDynamicLayout(int, DWORD nMode) override
    {
        return (nMode & LM_HORZ) != 0 ? m_size : CSize(m_size.cy, m_size.cx);
    }
    CSize m_size;
};

// A bar with a list box filling its client area.
struct HostedBar
{
    CExtControlBar* pBar = nullptr;
    CListBox list;
};

// The frame with two bars: the history bar (created first) and the bids bar.
class DockingFixture : public ::testing::Test
{
protected:
    static constexpr UINT ID_BIDS = 105;
    static constexpr UINT ID_HISTORY = 32789;

    void SetUp() override;
    void TearDown() override;

    // Creates a bar (style as the client's, with tips) with a list box.
    bool MakeBar(CExtControlBar& bar, CListBox& list, LPCTSTR lpszText, UINT nID, DWORD dwExtraStyle = CBRS_TOOLTIPS);
    // The client's set-up: both bars into circle 1 of a side, history first.
    void DockBoth(UINT nSide = AFX_IDW_DOCKBAR_RIGHT);
    // The frame lays out and paints.
    void Layout();

    CExtDockBar* DockBarOf(CControlBar& bar) const { return DYNAMIC_DOWNCAST(CExtDockBar, bar.m_pDockBar); }

    CDockTestFrame* m_pFrame = nullptr;
    HWND m_hFrame = nullptr;
    CExtControlBar m_history;
    CExtControlBar m_bids;
    CListBox m_historyList;
    CListBox m_bidsList;
};

// ---- real input -----------------------------------------------------------

// Settles the input sent so far with the framework's pre-translation, as the
// application's message loop does.
void SettleTranslated();

void MouseMoveTo(POINT ptScreen);
void MouseButton(bool bDown, bool bRight = false);
void KeyPress(WORD vk);
// A drag with the left button: press at ptFrom, moves to ptTo, release; all
// queued before the press is pumped (the resizing loop runs inside that
// pump), then the input is settled. Real input goes to the window under
// the point when it is queued, so ptTo must lie over the frame's windows.
void DragLeft(POINT ptFrom, POINT ptTo, bool bRelease = true);

// ---- tag theme ---------------------------------------------------------------

// The tag colour of a colour index or id (neighbouring indexes far apart).
constexpr COLORREF Tag(int nColor)
{
    return RGB((nColor * 53) & 0xFF, (nColor >> 2) & 0xFF, 0x99);
}

// The base theme with every colour a tag.
class CTagTheme : public CExtPaintManager
{
public:
    COLORREF GetColor(int nColor, CObject*, LPARAM) override { return Tag(nColor); }
};

// Installs the tag theme for a scope and puts the previous theme back.
class TagThemeScope
{
public:
    TagThemeScope();
    ~TagThemeScope();
    TagThemeScope(const TagThemeScope&) = delete;
    TagThemeScope& operator=(const TagThemeScope&) = delete;

private:
    CRuntimeClass* m_pSaved;
};

// Channels within the tolerance of the colour.
bool IsNear(COLORREF clr, COLORREF clrExpected, int nTolerance = 3);

} // namespace docking_test
