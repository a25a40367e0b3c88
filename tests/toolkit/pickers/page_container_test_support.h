// What the page container tests share: a container that records its layouts,
// animation waits, removals and caption changes; page windows that may answer
// the drag-scroll query; a theme that records the page-container painters;
// and a fixture that hosts a container in a shown, foreground top-level
// window.
#pragma once

#include <gtest/gtest.h>

#include "framework/clock.h"
#include "framework/framework.h"
#include "tests/support/test_window.h"
#include "toolkit/pickers/page_container_wnd.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <string>
#include <vector>

namespace page_container_test {

using PageItem = CExtPageContainerWnd::PAGE_ITEM_INFO;

// Page windows: plain children that answer the drag-scroll query with
// QueryAnswer().
inline LRESULT& QueryAnswer()
{
    static LRESULT s_answer = 0;
    return s_answer;
}

inline LRESULT CALLBACK PageWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == CExtPageContainerWnd::g_nMsgQueryCancelResetDragCursor)
        return QueryAnswer();
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

// The background of the page windows.
inline COLORREF PageColor()
{
    return RGB(10, 200, 30);
}

inline const char* PageClassName()
{
    static bool s_registered = false;
    if (!s_registered)
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = PageWndProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = ::CreateSolidBrush(PageColor());
        wc.lpszClassName = "PageContainerTestPage";
        s_registered = ::RegisterClassA(&wc) != 0;
    }
    return "PageContainerTestPage";
}

// A container that records what the tests look at.
class CSpyContainer : public CExtPageContainerWnd
{
public:
    // The page extents (along the axis) of two items at every layout run
    // during the expand animation.
    struct AnimationStep
    {
        int nNewExtent;
        int nOldExtent;
    };
    std::vector<AnimationStep> m_animation;
    int m_nAnimNew = -1, m_nAnimOld = -1;
    std::vector<DWORD> m_waits;
    std::vector<int> m_removed;
    int m_nTextSets = 0;

    void RecalcLayout() override
    {
        CExtPageContainerWnd::RecalcLayout();
        if ((GetPageContainerState() & PCST_ANIMATING) == 0 || m_nAnimNew < 0)
            return;
        const bool bHorz = IsHorizontal();
        auto extent = [bHorz](const CRect& rc) { return bHorz ? rc.Width() : rc.Height(); };
        m_animation.push_back({extent(GetItemAt(m_nAnimNew)->m_rcPage), extent(GetItemAt(m_nAnimOld)->m_rcPage)});
    }
    void WaitAnimationStep(DWORD dwMilliseconds) override { m_waits.push_back(dwMilliseconds); }
    void OnItemRemoved(int nIndex, bool bDestroy, PAGE_ITEM_INFO* pItem) override
    {
        m_removed.push_back(nIndex);
        CExtPageContainerWnd::OnItemRemoved(nIndex, bDestroy, pItem);
    }
    std::vector<WPARAM> m_keys;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_KEYDOWN)
            m_keys.push_back(wParam);
        return CExtPageContainerWnd::WindowProc(message, wParam, lParam);
    }
    void SetItemText(PAGE_ITEM_INFO* pItem, CString& strMember, LPCTSTR lpszText) override
    {
        ++m_nTextSets;
        CExtPageContainerWnd::SetItemText(pItem, strMember, lpszText);
    }
};

// A clock that stands still: every animation step looks instantaneous.
struct CStillClock : CClock
{
    int64_t SteadyMilliseconds() override { return 5000; }
};

// A clock that moves 20 ms at every reading: every step took long enough.
struct CSlowClock : CClock
{
    int64_t m_now = 0;
    int64_t SteadyMilliseconds() override { return m_now += 20; }
};

// A theme that records the page-container painters by name, then paints as
// the base does; its name id can be set (29769 is the skinned theme).
class CRecordingTheme : public CExtPaintManager
{
public:
    std::vector<std::string> m_calls;
    UINT m_nNameId = 0;

    UINT GetThemeNameResourceId() const override
    {
        return m_nNameId != 0 ? m_nNameId : CExtPaintManager::GetThemeNameResourceId();
    }
    void PaintPageContainerBackground(CDC& dc, const RECT& rc, CObject* pContainer, LPARAM lParam) override
    {
        m_calls.push_back("background");
        CExtPaintManager::PaintPageContainerBackground(dc, rc, pContainer, lParam);
    }
    void PaintPageContainerScrollTrack(CDC& dc, const RECT& rc, int nPos, int nRange, CObject* pContainer,
                                       LPARAM lParam) override
    {
        m_calls.push_back("track");
        CExtPaintManager::PaintPageContainerScrollTrack(dc, rc, nPos, nRange, pContainer, lParam);
    }
    void PaintPageContainerScrollThumb(CDC& dc, const RECT& rc, int nPos, int nRange, CObject* pContainer,
                                       LPARAM lParam) override
    {
        m_calls.push_back("thumb");
        CExtPaintManager::PaintPageContainerScrollThumb(dc, rc, nPos, nRange, pContainer, lParam);
    }
    void PaintPageItemBorder(CDC& dc, const void* pPageItem, const RECT& rcItem, const RECT& rcCaption,
                             const RECT& rcPageWnd, CObject* pContainer, LPARAM lParam) override
    {
        m_calls.push_back("frame");
        CExtPaintManager::PaintPageItemBorder(dc, pPageItem, rcItem, rcCaption, rcPageWnd, pContainer, lParam);
    }
    void PaintPageItemExtra(CDC& dc, const void* pPageItem, const RECT& rcItem, const RECT& rcCaption,
                            const RECT& rcPageWnd, CObject* pContainer, LPARAM lParam) override
    {
        m_calls.push_back("decoration");
        CExtPaintManager::PaintPageItemExtra(dc, pPageItem, rcItem, rcCaption, rcPageWnd, pContainer, lParam);
    }
    void PaintPageItemCaptionBackground(CDC& dc, const void* pPageItem, const RECT& rcCaption, CObject* pContainer,
                                        LPARAM lParam) override
    {
        m_calls.push_back("caption background");
        CExtPaintManager::PaintPageItemCaptionBackground(dc, pPageItem, rcCaption, pContainer, lParam);
    }
    void PaintPageItemCaption(CDC& dc, const void* pPageItem, const RECT& rcCaption, CObject* pContainer,
                              LPARAM lParam) override
    {
        m_calls.push_back("caption");
        CExtPaintManager::PaintPageItemCaption(dc, pPageItem, rcCaption, pContainer, lParam);
    }
};

// A container of a client size in a shown, foreground top-level window.
class PageContainerFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QueryAnswer() = 0;
        ASSERT_TRUE(m_parent.Attach(m_window.hwnd()));
        m_window.ShowAndPaint();
        ::SetForegroundWindow(m_window.hwnd());
    }
    void TearDown() override
    {
        if (m_box.GetSafeHwnd() != nullptr)
            m_box.DestroyWindow();
        m_parent.Detach();
    }
    void CreateBox(int cx, int cy, DWORD dwStyle)
    {
        ASSERT_TRUE(m_box.Create(&m_parent, CRect(10, 10, 10 + cx, 10 + cy), 100,
                                 WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, dwStyle));
    }
    // A page window of a size, inserted at the end.
    HWND AddPage(int cx, int cy, const char* pszCaption, bool bExpanded, bool bVisible = true, HICON hIcon = nullptr)
    {
        const HWND hWnd = ::CreateWindowExA(0, PageClassName(), "", WS_CHILD | WS_VISIBLE, 0, 0, cx, cy,
                                            m_box.GetSafeHwnd(), nullptr, ::GetModuleHandleA(nullptr), nullptr);
        m_box.InsertItem(-1, hWnd, pszCaption, hIcon, bExpanded, bVisible);
        return hWnd;
    }
    void Layout() { m_box.UpdatePageContainerWnd(true); }
    CRect Caption(int i) const { return m_box.GetItemAt(i)->m_rcCaption; }
    CRect ItemRect(int i) const { return m_box.GetItemAt(i)->m_rcItem; }
    CRect Page(int i) const { return m_box.GetItemAt(i)->m_rcPage; }
    // A client point of the container on the screen.
    POINT Screen(int x, int y) const
    {
        POINT pt = {x, y};
        ::ClientToScreen(m_box.GetSafeHwnd(), &pt);
        return pt;
    }

    test_support::TestWindow m_window{400, 400};
    CWnd m_parent;
    CSpyContainer m_box;
};

} // namespace page_container_test
