// What the tab-strip tests share: a strip in a plain top-level window, a
// strip whose items take sizes the test gives (the measuring itself is tested
// on its own), real input through SendInput, and the check that only the
// selected item carries TIS_SELECTED.
#pragma once

#include <gtest/gtest.h>

#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "toolkit/tabs/tab_wnd.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <map>
#include <string>
#include <vector>

namespace tabs_test {

// A strip that records its hooks and can force item sizes.
class CTestTabWnd : public CExtTabWnd
{
public:
    // Sizes by item text; items whose text is not listed keep their measure.
    std::map<std::string, CSize> m_forcedSizes;
    std::vector<std::string> m_log;
    int m_nClosed = -1;
    bool m_bRecordDragOnly = false; // OnStartDrag records and does not drag
    std::vector<CPoint> m_dragStarts;

    void AdjustItemSize(TAB_ITEM_INFO* pTii, CDC& dc, SIZE& size) override
    {
        const auto it = m_forcedSizes.find(pTii->GetText());
        if (it != m_forcedSizes.end())
            size = it->second;
        else
            CExtTabWnd::AdjustItemSize(pTii, dc, size);
    }
    void OnItemsRemoving(int nIndex, int nCount, bool bBefore) override
    {
        m_log.push_back(std::string(bBefore ? "removing " : "removed ") + std::to_string(nIndex) + " " +
                        std::to_string(nCount));
    }
    bool OnSelectionChange(int nOld, int nNew, bool bBefore) override
    {
        m_log.push_back(std::string(bBefore ? "select? " : "selected ") + std::to_string(nOld) + " " +
                        std::to_string(nNew));
        return CExtTabWnd::OnSelectionChange(nOld, nNew, bBefore);
    }
    void OnItemCloseClicked(int nIndex) override { m_nClosed = nIndex; }
    bool OnStartDrag(int nIndex) override
    {
        CPoint pt;
        ::GetCursorPos(&pt);
        ScreenToClient(&pt);
        m_dragStarts.push_back(pt);
        if (m_bRecordDragOnly)
            return false;
        return CExtTabWnd::OnStartDrag(nIndex);
    }
    using CExtTabWnd::m_nScrollPos;
    using CExtTabWnd::m_wndToolTip;
};

// The item texts in index order.
inline std::string Texts(const CExtTabWnd& strip)
{
    std::string s;
    for (int i = 0; i < strip.GetItemCount(); ++i)
    {
        if (i > 0)
            s += ",";
        s += strip.GetItemAt(i)->GetText();
    }
    return s;
}

// Only the selected item (if any) carries TIS_SELECTED.
inline ::testing::AssertionResult OnlySelectedHasBit(const CExtTabWnd& strip)
{
    for (int i = 0; i < strip.GetItemCount(); ++i)
    {
        const bool bBit = strip.GetItemAt(i)->IsSelected();
        if (bBit != (i == strip.GetSelection()))
            return ::testing::AssertionFailure()
                   << "item " << i << (bBit ? " has" : " lacks") << " TIS_SELECTED, selection " << strip.GetSelection();
    }
    return ::testing::AssertionSuccess();
}

// A strip in a plain top-level window, under the base theme.
class StripFixture : public ::testing::Test
{
protected:
    static constexpr int kWindowWidth = 420;
    static constexpr int kWindowHeight = 200;

    void SetUp() override
    {
        ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManager)));
        m_pWindow = new test_support::TestWindow(kWindowWidth, kWindowHeight);
        m_pParent = CWnd::FromHandle(m_pWindow->hwnd());
        ::SetForegroundWindow(m_pWindow->hwnd());
        ::SetActiveWindow(m_pWindow->hwnd());
    }
    void TearDown() override
    {
        if (m_strip.GetSafeHwnd() != nullptr)
            m_strip.DestroyWindow();
        delete m_pWindow;
        test_support::PumpPending();
    }
    // The strip at (0, 0) with the given client size.
    void CreateStrip(DWORD dwTabStyle, int cx = 300, int cy = 40)
    {
        ASSERT_TRUE(m_strip.Create(m_pParent, CRect(0, 0, cx, cy), 100,
                                   WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, dwTabStyle));
        m_strip.m_bReflectParentSizing = false;
    }
    void AddItems(std::initializer_list<const char*> texts)
    {
        for (const char* p : texts)
            m_strip.InsertItem(p);
    }
    // Sets forced sizes for the texts and lays out.
    void ForceSizes(std::initializer_list<std::pair<const char*, CSize>> sizes)
    {
        for (const auto& s : sizes)
            m_strip.m_forcedSizes[s.first] = s.second;
    }
    void Layout()
    {
        m_strip.UpdateTabWnd(false);
        m_strip.RecalcLayout();
    }
    // An item's rectangle in screen coordinates.
    CRect ItemRectOnScreen(int nIndex)
    {
        Layout();
        CRect rc = m_strip.GetItemAt(nIndex)->GetItemRect();
        const CRect& A = m_strip.GetItemsArea();
        if (m_strip.IsHorizontalLayout())
            rc.OffsetRect(A.left - m_strip.GetScrollPos(), 0);
        else
            rc.OffsetRect(0, A.top - m_strip.GetScrollPos());
        m_strip.ClientToScreen(&rc);
        return rc;
    }
    // The centre of an item in screen coordinates.
    CPoint ItemCentreOnScreen(int nIndex) { return ItemRectOnScreen(nIndex).CenterPoint(); }

    test_support::TestWindow* m_pWindow = nullptr;
    CWnd* m_pParent = nullptr;
    CTestTabWnd m_strip;
};

// ---- real input ---------------------------------------------------------------

using test_support::KeyPress;
using test_support::MouseButton;
using test_support::MouseMoveTo;
using test_support::Settle;

// Whether a menu was seen tracking by CancelTrackedMenu.
inline bool& MenuSeenTracking()
{
    static bool s_bTracked = false;
    return s_bTracked;
}

// A thread timer's callback (a function: the 32-bit build has no lambda
// conversion to it): a menu that tracks is noted and cancelled.
inline void CALLBACK CancelTrackedMenu(HWND, UINT, UINT_PTR, DWORD)
{
    if (CExtPopupMenuWnd::IsAnyMenuTracking())
    {
        MenuSeenTracking() = true;
        CExtPopupMenuWnd::CancelMenuTracking();
    }
}

// Sends the window WM_CONTEXTMENU for a point of the screen; a menu that
// then tracks is cancelled from a timer (inside its loop, or after the
// message's handling, which settles whether one shows). True when a menu was
// seen tracking.
inline bool ContextMenuTracks(CWnd& wnd, LPARAM lScreenPoint)
{
    MenuSeenTracking() = false;
    const UINT_PTR idTimer = ::SetTimer(nullptr, 0, 50, CancelTrackedMenu);
    wnd.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(wnd.m_hWnd), lScreenPoint);
    test_support::Settle();
    if (CExtPopupMenuWnd::IsAnyMenuTracking())
    {
        EXPECT_TRUE(test_support::PumpUntil([] { return !CExtPopupMenuWnd::IsAnyMenuTracking(); }, 5000))
            << "the menu was cancelled";
    }
    ::KillTimer(nullptr, idTimer);
    return MenuSeenTracking();
}

} // namespace tabs_test
