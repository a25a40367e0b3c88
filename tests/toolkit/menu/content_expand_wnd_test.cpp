// The content-expansion popup: its window rectangle and region per option
// (content with arrows and dots, insertion markers), the owner's painting
// and its fall-back, the hand-over of mouse messages to the owner through
// real input, and the drop-target redirection.
#include <gtest/gtest.h>

#include "tests/support/real_input.h"
#include "tests/support/pixel_capture.h"
#include "tests/support/test_window.h"
#include "toolkit/menu/content_expand_wnd.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <vector>

namespace {

using test_support::PumpPending;

// Green with no red in it, so the owner's pixels cannot be counted as arrow pixels, which the
// paint test looks for as RGB(255, 0, 0).
constexpr COLORREF kOwnerPaint = RGB(0, 160, 0);

// The owner: records the mouse messages it is handed and paints items in
// one colour when asked to.
class Owner : public CWnd
{
public:
    // One handed message. The point is lParam as it came: client coordinates of the owner for
    // button messages, screen coordinates for the wheel.
    struct Handed
    {
        UINT message;
        WPARAM wParam;
        CPoint point;
    };
    // False makes the owner answer 0 to the paint request without drawing, which sends the popup
    // down its button-face path.
    bool m_bPaints = true;
    std::vector<Handed> m_handed;
    // When set, this popup is dismissed from inside the owner's handling of a mouse message, so
    // its window is gone before control returns to it.
    CExtContentExpandWnd* m_pCloseOnMessage = nullptr;

    // WS_POPUP without a border puts the client origin at the window's corner, so client point
    // (70, 40) is screen point (130, 100). The 400 x 300 area holds the test rectangles together
    // with their 12-pixel arrow margins.
    bool Open()
    {
        return CreateEx(0,
                        AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                            reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1))),
                        "dono", WS_POPUP | WS_VISIBLE, 60, 60, 400, 300, nullptr, nullptr) != FALSE;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // wParam is a pointer to the paint data, and the result tells the popup whether the item
        // was painted: 1 after filling, 0 to decline.
        if (message == CExtContentExpandWnd::g_nMsgPaintItemContent)
        {
            if (!m_bPaints)
                return 0;
            auto* pData = reinterpret_cast<CExtContentExpandWnd::ITEM_CONTENT_PAINT_DATA*>(wParam);
            pData->m_pDC->FillSolidRect(&pData->m_rcItem, kOwnerPaint);
            return 1;
        }
        // Moves are left out because placing the cursor can produce an unpredictable number of
        // them, while the tests compare exact message counts. The range does include the wheel.
        if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST && message != WM_MOUSEMOVE)
        {
            // The cast through short restores the sign: a coordinate of -5 arrives as the word
            // 65531 and becomes -5 again.
            m_handed.push_back(
                {message, wParam, CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)))});
            // Recording comes first, so the message is kept although the popup closes here.
            if (m_pCloseOnMessage != nullptr)
                m_pCloseOnMessage->Dismiss();
            // A value that default processing would not return by chance; the wheel test uses it
            // to see that the owner's result travels back through the popup.
            return 77;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class ContentExpand : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_owner.Open());
        ::UpdateWindow(m_owner.m_hWnd);
    }
    void TearDown() override
    {
        // The popup goes first, while its owner window still exists. Tests may have closed it
        // already, so Dismiss is also called on a popup that is not shown.
        m_popup.Dismiss();
        m_owner.DestroyWindow();
    }
    // The popup's window region, in window coordinates (null when none).
    bool RegionHas(int x, int y)
    {
        // GetWindowRgn copies into a region that must already exist, hence the empty one. The
        // point is relative to the window's top left corner, not to the screen.
        CRgn rgn;
        rgn.CreateRectRgn(0, 0, 0, 0);
        if (::GetWindowRgn(m_popup.m_hWnd, static_cast<HRGN>(rgn.GetSafeHandle())) == ERROR)
            return true; // no region: the whole window
        return ::PtInRegion(static_cast<HRGN>(rgn.GetSafeHandle()), x, y) != FALSE;
    }
    CRect ScreenRect() const
    {
        CRect rc;
        ::GetWindowRect(m_popup.m_hWnd, &rc);
        return rc;
    }

    Owner m_owner;
    CExtContentExpandWnd m_popup;
};

TEST_F(ContentExpand, WindowAndRegionPerOption)
{
    const CRect rcItem(20, 30, 120, 50); // 100 x 20 in the owner
    // A rectangle of zero width asks for a vertical insertion marker, one of zero height for a
    // horizontal one.
    const CRect rcMarkerV(200, 40, 200, 100);
    const CRect rcMarkerH(40, 150, 140, 150);
    struct Case
    {
        const char* name;
        CRect rcItem;
        DWORD dwOptions;
        // Arrows around the item give 20 - 12 = 8, 30 - 12 = 18, 120 + 12 = 132 and 50 + 12 = 62.
        // Arrows on the vertical marker add 12 pixels at its ends but 6 at its sides: x = 200
        // becomes 194 to 206.
        CRect rcExpected; // the window in the owner's client coordinates
        bool bVertical;
        // A point (window coordinates) inside the region and one outside.
        CPoint ptIn, ptOut;
    };
    const DWORD kContent = CExtContentExpandWnd::ECW_CONTENT | CExtContentExpandWnd::ECW_NO_CAPTURE;
    // With arrows the window is 124 x 44, so (62, 22) is its centre: inside the region as a rule,
    // outside once ECW_NO_ITEM_AREA is set. (11, 0) lies in a corner square but beside the arrow.
    const Case cases[] = {
        {"plain content: exactly the item", rcItem, kContent, rcItem, false, CPoint(50, 10), CPoint(-1, -1)},
        {"arrows: 12 pixels around", rcItem, kContent | CExtContentExpandWnd::ECW_ARROWS, CRect(8, 18, 132, 62), false,
         CPoint(62, 22), CPoint(11, 0)},
        {"arrows without the item area", rcItem,
         kContent | CExtContentExpandWnd::ECW_ARROWS | CExtContentExpandWnd::ECW_NO_ITEM_AREA, CRect(8, 18, 132, 62),
         false, CPoint(2, 2), CPoint(62, 22)},
        {"dots: 2 pixels around", rcItem, kContent | CExtContentExpandWnd::ECW_DOTS, CRect(18, 28, 122, 52), false,
         CPoint(50, 10), CPoint(103, 23)},
        {"vertical marker with arrows", rcMarkerV,
         CExtContentExpandWnd::ECW_ARROWS | CExtContentExpandWnd::ECW_NO_CAPTURE, CRect(194, 28, 206, 112), true,
         CPoint(5, 3), CPoint(5, 40)},
        {"horizontal marker with arrows", rcMarkerH,
         CExtContentExpandWnd::ECW_ARROWS | CExtContentExpandWnd::ECW_NO_CAPTURE, CRect(28, 144, 152, 156), false,
         CPoint(3, 5), CPoint(60, 5)},
        {"vertical dotted marker: three pixels wide", rcMarkerV,
         CExtContentExpandWnd::ECW_DOTS | CExtContentExpandWnd::ECW_NO_CAPTURE, CRect(199, 40, 202, 100), true,
         CPoint(0, 9), CPoint(1, 14)}, // the dot centred at (1, 10)
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_popup.ShowOverItem(c.rcItem, &m_owner, c.dwOptions));
        // ClientToScreen changes the rectangle in place, so the constant table row is copied
        // first.
        CRect rcExpected = c.rcExpected;
        m_owner.ClientToScreen(&rcExpected);
        EXPECT_EQ(rcExpected, ScreenRect());
        EXPECT_EQ(c.bVertical, m_popup.IsVerticalMarker());
        EXPECT_TRUE(RegionHas(c.ptIn.x, c.ptIn.y));
        // A negative point marks a row without an outside check: plain content may have no region,
        // and RegionHas then answers true for whatever point it gets.
        if (c.ptOut.x >= 0)
        {
            EXPECT_FALSE(RegionHas(c.ptOut.x, c.ptOut.y));
        }
        const bool bMarker = (c.dwOptions & (CExtContentExpandWnd::ECW_ARROWS | CExtContentExpandWnd::ECW_DOTS)) != 0;
        EXPECT_EQ(bMarker, m_popup.GetMarkerRegion() != nullptr);
        // The next row reuses the same popup object, so closing has to drop the window and put the
        // options back to the default.
        m_popup.Dismiss();
        EXPECT_FALSE(m_popup.IsShown());
        EXPECT_EQ(nullptr, m_popup.GetSafeHwnd());
        EXPECT_EQ(CExtContentExpandWnd::ECW_DEFAULT, m_popup.GetOptions());
    }
}

TEST_F(ContentExpand, OwnerPaintsTheItemAndTheArrowsAreRed)
{
    const CRect rcItem(20, 30, 120, 50);
    ASSERT_TRUE(m_popup.ShowOverItem(rcItem, &m_owner,
                                     CExtContentExpandWnd::ECW_CONTENT | CExtContentExpandWnd::ECW_ARROWS |
                                         CExtContentExpandWnd::ECW_NO_CAPTURE));
    ::UpdateWindow(m_popup.m_hWnd);
    // The UpdateWindow call above paints at once; without it the capture could read a window whose
    // paint message is still pending.
    test_support::PixelCapture capture;
    ASSERT_TRUE(capture.CaptureWindow(m_popup.m_hWnd, false));
    // The rectangles below assume the 100-pixel item plus 12 pixels on either side, so a different
    // width ends the test here.
    ASSERT_EQ(124, capture.Width());
    EXPECT_TRUE(capture.IsUniform(CRect(12, 12, 112, 32), kOwnerPaint)) << "the owner's content over the item";
    // Each corner arrow is red and stays in its corner square.
    for (const CRect& rcCorner :
         {CRect(0, 0, 12, 12), CRect(112, 0, 124, 12), CRect(0, 32, 12, 44), CRect(112, 32, 124, 44)})
        EXPECT_GT(capture.CountColor(RGB(255, 0, 0), rcCorner), 10);
    // Red outside the corners would raise the total. If the first corner holds n red pixels, the
    // whole window must hold 4n.
    EXPECT_EQ(4 * capture.CountColor(RGB(255, 0, 0), CRect(0, 0, 12, 12)), capture.CountColor(RGB(255, 0, 0)));
}

TEST_F(ContentExpand, AnOwnerThatDoesNotPaintGetsButtonFace)
{
    // Set before the popup is shown, so that its first paint request is already declined.
    m_owner.m_bPaints = false;
    ASSERT_TRUE(m_popup.ShowOverItem(CRect(20, 30, 120, 50), &m_owner,
                                     CExtContentExpandWnd::ECW_CONTENT | CExtContentExpandWnd::ECW_NO_CAPTURE));
    ::UpdateWindow(m_popup.m_hWnd);
    test_support::PixelCapture capture;
    ASSERT_TRUE(capture.CaptureWindow(m_popup.m_hWnd, false));
    // The expected colour comes from the installed paint manager, not from a constant, so the
    // check follows the theme in use.
    const COLORREF clrFace = g_PaintManager->GetColor(COLOR_BTNFACE, &m_popup);
    EXPECT_TRUE(capture.IsUniform(CRect(0, 0, 100, 20), clrFace));
}

// Real clicks on the popup: the owner hears them at the same client
// position; the option set decides whether the popup stays.
TEST_F(ContentExpand, MouseMessagesAreHandedToTheOwner)
{
    // Clicks at a screen point. The cursor is placed and pending messages are handled before the
    // press, and press and release go into one SendInput call so that no other input comes between
    // them.
    auto click = [](POINT pt) {
        ::SetCursorPos(pt.x, pt.y);
        test_support::Settle();
        INPUT in[2] = {};
        in[0].type = in[1].type = INPUT_MOUSE;
        in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        ::SendInput(2, in, sizeof in[0]);
        test_support::Settle();
    };
    const CRect rcItem(20, 30, 120, 50);
    // The middle of the item in the owner's client area. In a popup lying exactly over the item
    // the same spot is (50, 10), so the hand-over has to convert the point.
    const CPoint ptClient(70, 40);
    CPoint ptScreen = ptClient;
    m_owner.ClientToScreen(&ptScreen);
    struct Case
    {
        DWORD dwOptions;
        bool bStays;
        std::vector<UINT> messages;
        LRESULT nMouseActivate; // -1: the platform's answer
    };
    // In the first row the popup stays and hands on both messages. In the second row just the
    // press passes through the popup, yet the owner's record must look the same.
    const Case cases[] = {
        {0x3EFE05F, true, {WM_LBUTTONDOWN, WM_LBUTTONUP}, MA_NOACTIVATE},
        // The release reaches the owner itself: the popup closed on the press.
        {0x1E04F, false, {WM_LBUTTONDOWN, WM_LBUTTONUP}, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << c.dwOptions);
        m_owner.m_handed.clear();
        ASSERT_TRUE(m_popup.ShowOverItem(rcItem, &m_owner, c.dwOptions));
        ::UpdateWindow(m_popup.m_hWnd);
        if (c.nMouseActivate >= 0)
        {
            // Asked by a direct message before the click. WM_MOUSEACTIVATE lies below
            // WM_MOUSEFIRST, so it cannot add to the owner's record.
            EXPECT_EQ(c.nMouseActivate,
                      ::SendMessageA(m_popup.m_hWnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(m_owner.m_hWnd),
                                     MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)))
                << "0x3000000 answers no activation";
        }
        click(ptScreen);
        // Stops on a wrong count, because the loop below indexes both lists with the same number.
        ASSERT_EQ(c.messages.size(), m_owner.m_handed.size());
        for (size_t i = 0; i < c.messages.size(); ++i)
        {
            EXPECT_EQ(c.messages[i], m_owner.m_handed[i].message);
            EXPECT_EQ(ptClient, m_owner.m_handed[i].point);
        }
        EXPECT_EQ(c.bStays, m_popup.IsShown());
        EXPECT_EQ(c.bStays, m_popup.GetSafeHwnd() != nullptr);
        m_popup.Dismiss();
    }
}

// The wheel keeps screen coordinates (as the platform defines the message);
// a popup that the handed message closed does no processing of its own.
TEST_F(ContentExpand, TheWheelKeepsScreenCoordinatesAndAClosedPopupStops)
{
    const CRect rcItem(20, 30, 120, 50);
    CPoint ptScreen(70, 40);
    m_owner.ClientToScreen(&ptScreen);
    ::SetCursorPos(ptScreen.x, ptScreen.y);
    ASSERT_TRUE(m_popup.ShowOverItem(rcItem, &m_owner,
                                     CExtContentExpandWnd::ECW_DEFAULT | CExtContentExpandWnd::ECW_NO_CAPTURE |
                                         CExtContentExpandWnd::ECW_STAY_OPEN | CExtContentExpandWnd::ECW_OWNER_RESULT));
    // ECW_OWNER_RESULT makes the owner's 77 the result of the message.
    EXPECT_EQ(77, ::SendMessageA(m_popup.m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA),
                                 MAKELPARAM(ptScreen.x, ptScreen.y)));
    ASSERT_EQ(1u, m_owner.m_handed.size());
    EXPECT_EQ(UINT(WM_MOUSEWHEEL), m_owner.m_handed[0].message);
    // The point is still the screen point, not (70, 40): a conversion to client coordinates would
    // show up here.
    EXPECT_EQ(ptScreen, m_owner.m_handed[0].point);
    EXPECT_TRUE(m_popup.IsShown());

    // The owner dismisses the popup while it handles the press; default
    // processing was asked for, but the closed window does none.
    m_owner.m_pCloseOnMessage = &m_popup;
    m_popup.Dismiss();
    ASSERT_TRUE(m_popup.ShowOverItem(rcItem, &m_owner,
                                     CExtContentExpandWnd::ECW_DEFAULT | CExtContentExpandWnd::ECW_NO_CAPTURE |
                                         CExtContentExpandWnd::ECW_STAY_OPEN |
                                         CExtContentExpandWnd::ECW_DEFAULT_PROCESSING));
    // Kept in a local variable because the popup object has lost its handle by the time the
    // message returns.
    const HWND hWndPopup = m_popup.m_hWnd;
    // The owner again answers 77, but its result was not asked for this time, so the sender gets
    // 0.
    EXPECT_EQ(0, ::SendMessageA(hWndPopup, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5)));
    EXPECT_FALSE(::IsWindow(hWndPopup));
    EXPECT_FALSE(m_popup.IsShown());
    m_owner.m_pCloseOnMessage = nullptr;
}

// A drop target that records what it is told.
class RecordingDropTarget : public COleDropTarget
{
public:
    DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject*, DWORD, CPoint point) override
    {
        // Stores the handle, not the CWnd pointer, because MFC may pass a temporary object that
        // does not outlive the call.
        m_hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
        m_point = point;
        return DROPEFFECT_COPY;
    }
    void OnDragLeave(CWnd* pWnd) override { m_hWndLeft = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr; }
    HWND m_hWnd = nullptr;
    HWND m_hWndLeft = nullptr;
    CPoint m_point;
};

TEST_F(ContentExpand, TheDropTargetStandsInForTheOwner)
{
    // Registering a drop target needs OLE on this thread. The inner block ends the target's life
    // before OleUninitialize.
    ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr)));
    {
        RecordingDropTarget target;
        const CRect rcItem(20, 30, 120, 50);
        ASSERT_TRUE(m_popup.ShowOverItem(rcItem, &m_owner,
                                         CExtContentExpandWnd::ECW_CONTENT | CExtContentExpandWnd::ECW_NO_CAPTURE,
                                         &target, &m_owner));
        CExtRedirectOleDropTarget* pRedirect = m_popup.GetDropTargetRedirection();
        ASSERT_NE(nullptr, pRedirect);
        EXPECT_EQ(m_popup.m_hWnd, pRedirect->m_hWnd) << "registered for the popup";
        // Through the platform interface, as a drag over the popup calls it.
        IDropTarget* pInterface = pRedirect->GetDropTarget();
        // The plain popup starts at (20, 30) in the owner, so its point (30, 5) must reach the
        // target as (50, 35).
        CPoint ptScreen(30, 5);
        m_popup.ClientToScreen(&ptScreen);
        // Goes in as the effects the source allows and comes back as the one the target chose.
        DWORD dwEffect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        EXPECT_EQ(S_OK, pInterface->DragOver(0, POINTL{ptScreen.x, ptScreen.y}, &dwEffect));
        EXPECT_EQ(DWORD(DROPEFFECT_COPY), dwEffect);
        EXPECT_EQ(m_owner.m_hWnd, target.m_hWnd);
        EXPECT_EQ(CPoint(50, 35), target.m_point) << "in the owner's client coordinates";
        pInterface->DragLeave();
        EXPECT_EQ(m_owner.m_hWnd, target.m_hWndLeft);
        // Closing ends the redirection while the target still exists; pRedirect must not be used
        // after this.
        m_popup.Dismiss();
        EXPECT_EQ(nullptr, m_popup.GetDropTargetRedirection());
    }
    ::OleUninitialize();
}

} // namespace
