// The strip under real input (SendInput): presses of every mouse button,
// item close buttons, the drag threshold, live and marker dragging (the
// marker and the floating picture read back from the screen's windows), Escape,
// hover selection, scrolling by the buttons (the strip's timers driven by
// sent WM_TIMER), the tab-list menu chosen by keys, and a click as a message
// sequence. Input is given one step at a time from a thread timer, so that
// each step reaches the strip before the next, also inside the strip's drag
// loop and inside an open menu.
#include "tabs_test_support.h"

#include "tests/support/ampersand_names.h"

#include "tests/support/message_recorder.h"
#include "tests/support/stepping_key_clock.h"
#include "toolkit/menu/content_expand_wnd.h"
#include "toolkit/menu/popup_menu_tip_wnd.h"
#include "toolkit/menu/popup_menu_wnd.h"

#include <functional>

namespace {

using namespace tabs_test;

using test_support::StepScript;

// The content-expansion popups of a drag as the screen shows them: the
// picture of the item (content mode) and the insertion marker.
struct DragPopups
{
    // Counts pictures and markers together: 1 with a null hMarker is the picture alone. A second
    // popup of the same kind would raise this count while overwriting the handle of the first.
    int nShown = 0;
    // Null while no picture is shown. rcImage and hImageOwner carry a value only when this is set.
    HWND hImage = nullptr;
    CRect rcImage;
    // Null while no marker is shown; the marker's rectangle and flags keep their defaults then.
    HWND hMarker = nullptr;
    CRect rcMarker;
    bool bVerticalMarker = false;
    bool bMarkerHasShape = false;
    // Needs both handles, so FindDragPopups fills it in after the enumeration, not the callback.
    bool bImageRightBelowMarker = false;
    HWND hImageOwner = nullptr;
};

// Called once for each window of the thread. It returns TRUE on every path, because FALSE would
// stop the enumeration and the second popup might be missed.
BOOL CALLBACK CollectDragPopup(HWND hWnd, LPARAM lParam)
{
    char szClass[64] = {};
    ::GetClassNameA(hWnd, szClass, sizeof szClass);
    // Hidden windows are passed over, so a popup that still exists but is not shown counts as
    // gone.
    if (std::string(szClass) != CExtContentExpandWnd::GetWindowClassName() || !::IsWindowVisible(hWnd))
        return TRUE;
    // FromHandlePermanent looks only among windows that have a C++ object in this thread and
    // creates no temporary wrapper. It gives null for others, which the downcast passes on as
    // null.
    auto* pPopup = DYNAMIC_DOWNCAST(CExtContentExpandWnd, CWnd::FromHandlePermanent(hWnd));
    if (pPopup == nullptr)
        return TRUE;
    // Points at the local variable in FindDragPopups. That is valid because EnumThreadWindows
    // makes all its calls before it returns.
    DragPopups& found = *reinterpret_cast<DragPopups*>(lParam);
    ++found.nShown;
    // The content option is the only thing that tells the two kinds apart: a popup of this class
    // without it is taken for the marker.
    if ((pPopup->GetOptions() & CExtContentExpandWnd::ECW_CONTENT) != 0)
    {
        found.hImage = hWnd;
        ::GetWindowRect(hWnd, &found.rcImage);
        found.hImageOwner = pPopup->GetOwnerWnd() != nullptr ? pPopup->GetOwnerWnd()->GetSafeHwnd() : nullptr;
    }
    else
    {
        found.hMarker = hWnd;
        ::GetWindowRect(hWnd, &found.rcMarker);
        found.bVerticalMarker = pPopup->IsVerticalMarker();
        found.bMarkerHasShape = pPopup->GetMarkerRegion() != nullptr;
    }
    return TRUE;
}

DragPopups FindDragPopups()
{
    DragPopups found;
    ::EnumThreadWindows(::GetCurrentThreadId(), &CollectDragPopup, reinterpret_cast<LPARAM>(&found));
    // GW_HWNDNEXT gives the window directly below in the Z order, so this holds only if nothing
    // lies between the marker and the picture.
    found.bImageRightBelowMarker =
        found.hImage != nullptr && found.hMarker != nullptr && ::GetWindow(found.hMarker, GW_HWNDNEXT) == found.hImage;
    return found;
}

// Drives the real mouse pointer and buttons, which the whole desktop shares. The pointer is parked
// away from the strip before and after each test, and each action is followed by Settle or given
// as a step of a script, so that the strip handles it before the next one.
class InputTest : public StripFixture
{
protected:
    void SetUp() override
    {
        StripFixture::SetUp();
        MouseMoveTo({1200, 1000});
        Settle();
    }
    void TearDown() override
    {
        // Moved away first, so that a button still held is released off the strip.
        MouseMoveTo({1200, 1000});
        Settle();
        // Sent whether or not the button is down. A failed assertion may have left the test body
        // with the button held, and that state belongs to the system and would reach the next
        // test.
        MouseButton(MOUSEEVENTF_LEFTUP);
        Settle();
        StripFixture::TearDown();
    }
    // Four items of 60 pixels in a 400-pixel strip.
    void MakeFourItems(DWORD dwStyle, DWORD dwStyleEx = 0)
    {
        CreateStrip(dwStyle, 400);
        m_strip.ModifyTabStyleEx(0, dwStyleEx);
        AddItems({"A", "B", "C", "D"});
        // Fixed sizes keep the tests independent of the font. An item reaches 30 pixels to either
        // side of its centre, so offsets such as 10 or 15 pixels stay on the same item.
        ForceSizes({{"A", {60, 20}}, {"B", {60, 20}}, {"C", {60, 20}}, {"D", {60, 20}}});
        Layout();
    }
    // Lays the strip out first so that the button's rectangle is current, then converts from
    // client to screen coordinates, which the mouse helpers work in.
    CPoint ButtonCentreOnScreen(LONG nCode)
    {
        Layout();
        CPoint pt = m_strip.GetButtonRect(nCode).CenterPoint();
        m_strip.ClientToScreen(&pt);
        return pt;
    }
    // A click; consecutive clicks land 6 pixels apart, so that none makes a
    // double click with the one before.
    void Click(CPoint pt, DWORD dwDown = MOUSEEVENTF_LEFTDOWN, DWORD dwUp = MOUSEEVENTF_LEFTUP)
    {
        // The first call lands 3 pixels right of the point, the second 3 pixels left, and so on in
        // turn. The flag afterwards tells on which side the last click fell.
        m_bJitter = !m_bJitter;
        pt.x += m_bJitter ? 3 : -3;
        MouseMoveTo(pt);
        Settle();
        MouseButton(dwDown);
        Settle();
        MouseButton(dwUp);
        Settle();
    }
    // True when the last click landed to the right of its point. A test that presses by hand after
    // a Click reads it to choose the other side.
    bool m_bJitter = false;

    // Builds the cancel function that the drag tests hand to StepScript::Run. The message is
    // posted, so the message loop running at that moment picks it up, and nothing is posted unless
    // a drag is under way. The function holds a pointer to the fixture and must not outlive it.
    std::function<void()> CancelDrag()
    {
        return [this] {
            if (m_strip.IsDragging())
                m_strip.PostMessage(WM_CANCELMODE);
        };
    }
};

// WM_CONTEXTMENU is made by DefWindowProc out of WM_RBUTTONUP. A strip that kept the release to
// itself would still select the item but leave the count at 0.
TEST_F(InputTest, EveryMouseButtonSelectsAndTheRightReleaseGoesOnToDefaultProcessing)
{
    MakeFourItems(0);
    test_support::MessageRecorder recorder;
    ASSERT_TRUE(recorder.Subclass(m_strip.m_hWnd));
    Click(ItemCentreOnScreen(1), MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
    EXPECT_EQ(1, m_strip.GetSelection());
    EXPECT_EQ(1, recorder.Count(WM_CONTEXTMENU)) << "the system turned the right release into a context menu";
    // Cleared so that the zero expected at the end speaks of the middle and left clicks only.
    recorder.Clear();
    Click(ItemCentreOnScreen(2), MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP);
    EXPECT_EQ(2, m_strip.GetSelection());
    Click(ItemCentreOnScreen(0));
    EXPECT_EQ(0, m_strip.GetSelection());
    EXPECT_EQ(0, recorder.Count(WM_CONTEXTMENU));
    // The recorder is a local of this test while the strip belongs to the fixture, so it is
    // detached before it goes out of scope.
    recorder.Unsubclass(m_strip.m_hWnd);
    EXPECT_TRUE(OnlySelectedHasBit(m_strip));
}

TEST_F(InputTest, AClickIsThisMessageSequence)
{
    MakeFourItems(0);
    // The pointer is brought onto the item before the recorder is attached, which keeps the
    // traffic of the hover out of the record.
    MouseMoveTo(ItemCentreOnScreen(1));
    Settle();
    test_support::MessageRecorder recorder;
    ASSERT_TRUE(recorder.Subclass(m_strip.m_hWnd));
    // Painting, mouse moves and timers come in varying numbers, so only these messages are
    // recorded. WM_SETFOCUS and WM_CANCELMODE are let in although the expected sequence has
    // neither.
    recorder.SetFilter(test_support::MessageRecorder::OnlyMessages(
        {WM_MOUSEACTIVATE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_CAPTURECHANGED, WM_SETFOCUS, WM_CANCELMODE}));
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    Settle();
    MouseButton(MOUSEEVENTF_LEFTUP);
    Settle();
    recorder.Unsubclass(m_strip.m_hWnd);
    using test_support::ExpectedMessage;
    // The strip holds the capture while the mouse rests on it, so the press
    // may come without an activation request; the release lets the capture go.
    EXPECT_TRUE(recorder.Matches({
        ExpectedMessage(WM_MOUSEACTIVATE, test_support::msgOptional),
        ExpectedMessage(WM_LBUTTONDOWN),
        ExpectedMessage(WM_LBUTTONUP),
        ExpectedMessage(WM_CAPTURECHANGED, test_support::msgLParam, 0, 0),
    })) << recorder.Dump();
    EXPECT_EQ(1, m_strip.GetSelection());
    EXPECT_NE(m_strip.m_hWnd, ::GetFocus()) << "the strip keeps no focus";
    EXPECT_EQ(-1, m_strip.GetPressedHitCode()) << "the press is over";
}

TEST_F(InputTest, ACloseButtonClosesOnlyWhenReleasedOnIt)
{
    MakeFourItems(0, TWSX_ITEM_CLOSE_BUTTONS | TWSX_CLOSE_ON_SELECTED);
    // Item 1 is selected and the strip laid out again before its close button rectangle is read,
    // since the style used here ties the button to the selected item.
    m_strip.SetSelection(1, false, true);
    Layout();
    CPoint ptClose = m_strip.GetItemAt(1)->GetCloseButtonRect().CenterPoint();
    m_strip.ClientToScreen(&ptClose);
    Click(ptClose);
    EXPECT_EQ(1, m_strip.m_nClosed);

    // Released elsewhere: neither closed nor selected, and the strip takes
    // the next click.
    m_strip.m_nClosed = -1;
    // The Click above landed on one side of the button's centre; this press goes to the other
    // side, 6 pixels away, so that the two do not make a double click. After that one Click the
    // flag is true, so the offset here is -3.
    MouseMoveTo(ptClose + CPoint(m_bJitter ? -3 : 3, 0));
    Settle();
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    Settle();
    // The release comes over item 2, so a wrong close and a wrong selection would both show in the
    // checks below.
    MouseMoveTo(ItemCentreOnScreen(2));
    Settle();
    MouseButton(MOUSEEVENTF_LEFTUP);
    Settle();
    EXPECT_EQ(-1, m_strip.m_nClosed);
    EXPECT_EQ(1, m_strip.GetSelection());
    EXPECT_EQ(-1, m_strip.GetPressedHitCode()) << "the press is over";
    // Item 3 can still be clicked, so the close recorded earlier took no item out of the strip.
    Click(ItemCentreOnScreen(3));
    EXPECT_EQ(3, m_strip.GetSelection());
}

// Checks the threshold from both sides with the button held down all the time: 5 pixels, then 5 on
// both axes, then 6 on one.
TEST_F(InputTest, ADragStartsAfterSixPixelsNotFive)
{
    MakeFourItems(TWS_DRAG_REORDER);
    // With this set the test reads the drag starts from m_dragStarts and goes on giving input line
    // by line, without a StepScript.
    m_strip.m_bRecordDragOnly = true;
    const CPoint pt = ItemCentreOnScreen(1);
    MouseMoveTo(pt);
    Settle();
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    Settle();
    MouseMoveTo(pt + CPoint(5, 0));
    Settle();
    EXPECT_TRUE(m_strip.m_dragStarts.empty());
    // The pointer is now about 7 pixels from the press in a straight line and still no drag has
    // begun: the axes are measured separately, not the distance.
    MouseMoveTo(pt + CPoint(5, 5));
    Settle();
    EXPECT_TRUE(m_strip.m_dragStarts.empty());
    // Six pixels on the vertical axis alone are enough, even though the items run horizontally.
    MouseMoveTo(pt + CPoint(0, 6));
    Settle();
    EXPECT_EQ(1u, m_strip.m_dragStarts.size());
    MouseButton(MOUSEEVENTF_LEFTUP);
    Settle();
    // Without TWS_DRAG_REORDER nothing drags.
    m_strip.m_dragStarts.clear();
    // The first argument names the style bits to remove, the second those to add.
    m_strip.ModifyTabStyle(TWS_DRAG_REORDER, 0);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    Settle();
    // A move of 30 pixels, far beyond the threshold, so the missing style is the only reason for
    // no drag.
    MouseMoveTo(pt + CPoint(30, 0));
    Settle();
    MouseButton(MOUSEEVENTF_LEFTUP);
    Settle();
    EXPECT_TRUE(m_strip.m_dragStarts.empty());
}

// TWSX_DRAG_IMAGE without TWSX_DRAG_MARKER is still a live drag, with no
// floating picture.
TEST_F(InputTest, LiveDraggingSwapsItemsUnderTheMouse)
{
    MakeFourItems(TWS_DRAG_REORDER, TWSX_DRAG_IMAGE);
    // The points are taken once, before the drag, because the items change places during it. ptC
    // remains the spot where C stood at the start.
    const CPoint ptA = ItemCentreOnScreen(0), ptC = ItemCentreOnScreen(2);
    bool bDraggingSeen = false;
    // Starts at a value that no count can have. If the step that reads it never ran, the check for
    // 0 fails instead of passing by accident.
    int nPopups = -1;
    StepScript script;
    script.Add([&] { MouseMoveTo(ptA); });
    script.Add([&] { MouseButton(MOUSEEVENTF_LEFTDOWN); });
    // Ten pixels pass the threshold of six and still lie on A, so the drag starts before any other
    // item is reached.
    script.Add([&] { MouseMoveTo(ptA + CPoint(10, 0)); });
    script.Add([&] { MouseMoveTo(ptC); });
    // Looks in a step of its own, after the strip has handled the move and while the button is
    // still down. The results are only stored here and are checked once the script has ended.
    script.Add([&] {
        bDraggingSeen = m_strip.IsDragging();
        nPopups = FindDragPopups().nShown;
    });
    script.Add([&] { MouseButton(MOUSEEVENTF_LEFTUP); });
    script.Run(CancelDrag());
    EXPECT_TRUE(bDraggingSeen);
    EXPECT_EQ(0, nPopups);
    EXPECT_FALSE(m_strip.IsDragging());
    EXPECT_EQ("B,C,A,D", Texts(m_strip));
    // The press selected A and the selection went with it: A is now at index 2.
    EXPECT_EQ(2, m_strip.GetSelection());
    EXPECT_TRUE(OnlySelectedHasBit(m_strip));
    EXPECT_EQ(-1, m_strip.GetPressedHitCode()) << "the press is over";
}

// Dragged past the strip's end the run scrolls on (the strip's timer 1, sent
// here); tracking can be cancelled from outside.
TEST_F(InputTest, DraggingPastTheEndScrollsTheRun)
{
    // Five items of 100 pixels in a strip of 300, so the run is longer than its area and has
    // somewhere to scroll.
    CreateStrip(TWS_DRAG_REORDER, 300);
    AddItems({"1", "2", "3", "4", "5"});
    ForceSizes({{"1", {100, 20}}, {"2", {100, 20}}, {"3", {100, 20}}, {"4", {100, 20}}, {"5", {100, 20}}});
    Layout();
    const CPoint pt = ItemCentreOnScreen(1);
    // Starts at the right edge of the items area, 10 pixels down, which is half an item's height,
    // and then goes 40 pixels further right, beyond the edge.
    CPoint ptBeyond(m_strip.GetItemsArea().right, 10);
    m_strip.ClientToScreen(&ptBeyond);
    ptBeyond.x += 40;
    int nBefore = -1, nAfter = -1;
    StepScript script;
    script.Add([&] { MouseMoveTo(pt); });
    script.Add([&] { MouseButton(MOUSEEVENTF_LEFTDOWN); });
    script.Add([&] { MouseMoveTo(pt + CPoint(10, 0)); });
    script.Add([&] { MouseMoveTo(ptBeyond); });
    script.Add([&] {
        ::KillTimer(m_strip.m_hWnd, CExtTabWnd::TIMER_SCROLL);
        // The platform's timer has just been stopped, so the two ticks sent below are the only
        // ones between the two readings. SendMessage returns after each tick is handled, which
        // makes nAfter exact.
        nBefore = m_strip.GetScrollPos();
        m_strip.SendMessage(WM_TIMER, CExtTabWnd::TIMER_SCROLL);
        m_strip.SendMessage(WM_TIMER, CExtTabWnd::TIMER_SCROLL);
        nAfter = m_strip.GetScrollPos();
    });
    script.Add([&] { MouseButton(MOUSEEVENTF_LEFTUP); });
    script.Run(CancelDrag());
    // Ten pixels a tick. Had the script's step not run, both values would still be -1 and this
    // would fail.
    EXPECT_EQ(nBefore + 20, nAfter);
    EXPECT_FALSE(m_strip.IsDragging());
    EXPECT_FALSE(m_strip.IsScrollAnimating()) << "the drop ends the scrolling";

    // A held button, then its tracking cancelled.
    MouseMoveTo(ItemCentreOnScreen(0));
    Settle();
    CPoint ptBack = m_strip.GetButtonRect(CExtTabWnd::HIT_BACK_BUTTON).CenterPoint();
    m_strip.ClientToScreen(&ptBack);
    MouseMoveTo(ptBack);
    Settle();
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    Settle();
    EXPECT_EQ(CExtTabWnd::HIT_BACK_BUTTON, m_strip.GetPressedHitCode());
    // Cancelled while the mouse button is still physically down. The strip must forget the press
    // and give up the capture without waiting for the release.
    m_strip.CancelButtonTracking(true);
    EXPECT_EQ(-1, m_strip.GetPressedHitCode());
    EXPECT_NE(m_strip.m_hWnd, ::GetCapture());
    // The release that belongs to the cancelled press is given here, over an item, so that the
    // next press is a new one.
    MouseMoveTo(ItemCentreOnScreen(2) + CPoint(4, 0));
    Settle();
    MouseButton(MOUSEEVENTF_LEFTUP);
    Settle();
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    Settle();
    // A press on an item is reported as the item's index, a press on a button as its HIT_ code,
    // and -1 means that nothing is pressed.
    EXPECT_EQ(2, m_strip.GetPressedHitCode());
    m_strip.CancelItemTracking(true);
    EXPECT_EQ(-1, m_strip.GetPressedHitCode());
    EXPECT_NE(m_strip.m_hWnd, ::GetCapture());
    MouseButton(MOUSEEVENTF_LEFTUP);
    Settle();
}

TEST_F(InputTest, AMarkerDragMovesTheItemOnTheDropAndEscapeDropsNothing)
{
    MakeFourItems(TWS_DRAG_REORDER, TWSX_DRAG_MARKER);
    const CPoint ptA = ItemCentreOnScreen(0), ptC = ItemCentreOnScreen(2);
    // Fifteen pixels right of the centre lies in the right half of C, which stands for the gap
    // after C. A dropped there gives B, C, A, D.
    const CPoint ptCFarHalf = ptC + CPoint(15, 0);
    std::string sDuring;
    StepScript escape;
    escape.Add([&] { MouseMoveTo(ptA); });
    escape.Add([&] { MouseButton(MOUSEEVENTF_LEFTDOWN); });
    escape.Add([&] { MouseMoveTo(ptA + CPoint(10, 0)); });
    escape.Add([&] { MouseMoveTo(ptCFarHalf); });
    // Reads the order while the drag is still on and the pointer is over the target, before Escape
    // can play a part.
    escape.Add([&] { sDuring = Texts(m_strip); });
    escape.Add([&] { KeyPress(VK_ESCAPE); });
    // The button is still down after Escape. Its release is a step of its own and must not count
    // as a drop.
    escape.Add([&] { MouseButton(MOUSEEVENTF_LEFTUP); });
    escape.Run(CancelDrag());
    EXPECT_EQ("A,B,C,D", sDuring) << "a marker drag moves nothing before the drop";
    EXPECT_EQ("A,B,C,D", Texts(m_strip));
    EXPECT_FALSE(m_strip.IsDragging());

    // Pressed a little apart from the first press, which is no double click.
    StepScript drop;
    // Presses 12 pixels left of A's centre; the move back to the centre then passes the six-pixel
    // threshold and starts the drag.
    drop.Add([&] { MouseMoveTo(ptA + CPoint(-12, 0)); });
    drop.Add([&] { MouseButton(MOUSEEVENTF_LEFTDOWN); });
    drop.Add([&] { MouseMoveTo(ptA); });
    drop.Add([&] { MouseMoveTo(ptCFarHalf); });
    drop.Add([&] { MouseButton(MOUSEEVENTF_LEFTUP); });
    drop.Run(CancelDrag());
    EXPECT_EQ("B,C,A,D", Texts(m_strip));
    // A was taken from index 0 and placed behind C, so the selected item is now at index 2.
    EXPECT_EQ(2, m_strip.GetSelection());
    EXPECT_TRUE(OnlySelectedHasBit(m_strip));
}

// A marker drag with the floating image, along the top and down the left
// side: the picture of the dragged item is shown over it, then follows the
// mouse where it was gripped; the marker stands on the far or near edge of
// the item under the mouse, right above the picture, and is gone beside the
// dragged item itself; both go with the drop.
class MarkerDragTest : public InputTest, public ::testing::WithParamInterface<DWORD>
{};

TEST_P(MarkerDragTest, TheImageFollowsTheMouseAndTheMarkerStandsOnTheGap)
{
    const DWORD dwSide = GetParam();
    // Sides below 2 are handled as horizontal and the others as vertical. The same number goes
    // into the strip's style and so chooses the side.
    const bool bHorz = dwSide < 2;
    if (bHorz)
        CreateStrip(TWS_DRAG_REORDER | dwSide, 400);
    else
        CreateStrip(TWS_DRAG_REORDER | dwSide, 40, 190);
    m_strip.ModifyTabStyleEx(0, TWSX_DRAG_MARKER | TWSX_DRAG_IMAGE);
    AddItems({"A", "B", "C", "D"});
    const CSize size = bHorz ? CSize(60, 20) : CSize(20, 36);
    ForceSizes({{"A", size}, {"B", size}, {"C", size}, {"D", size}});
    Layout();
    // The items fit without scrolling, 240 pixels of 400 or 144 of 190, so the rectangles read
    // below stay right during the drag.
    ASSERT_EQ(0, m_strip.GetScrollMaxPos());
    // A quarter of an item, 15 pixels across or 9 down, added to the centre gives a point well
    // inside one half of the item.
    const int nQuarter = (bHorz ? size.cx : size.cy) / 4;
    // An offset along the run of items, to the right or downwards, so that one script serves both
    // directions.
    const auto Along = [&](int n) { return bHorz ? CPoint(n, 0) : CPoint(0, n); };
    const CRect rcA = ItemRectOnScreen(0), rcB = ItemRectOnScreen(1), rcC = ItemRectOnScreen(2);
    // The press is at A's centre, and this point, 10 pixels on, is where the drag begins. The
    // picture appears exactly over A at that moment, so its later offsets are counted from here
    // and not from the press.
    const CPoint ptStart = rcA.CenterPoint() + Along(10);
    const CPoint ptCFar = rcC.CenterPoint() + Along(nQuarter), ptCNear = rcC.CenterPoint() - Along(nQuarter);
    const CPoint ptBNear = rcB.CenterPoint() - Along(nQuarter);
    DragPopups atStart, overCFar, overCNear, overBNear;
    StepScript script;
    script.Add([&] { MouseMoveTo(rcA.CenterPoint()); });
    script.Add([&] { MouseButton(MOUSEEVENTF_LEFTDOWN); });
    script.Add([&] { MouseMoveTo(ptStart); });
    // Each look at the popups is a separate step behind its move, so that the strip has already
    // placed them.
    script.Add([&] { atStart = FindDragPopups(); });
    script.Add([&] { MouseMoveTo(ptCFar); });
    script.Add([&] { overCFar = FindDragPopups(); });
    script.Add([&] { MouseMoveTo(ptCNear); });
    script.Add([&] { overCNear = FindDragPopups(); });
    script.Add([&] { MouseMoveTo(ptBNear); });
    script.Add([&] { overBNear = FindDragPopups(); });
    // Goes back to the far half of C before the release, because the last position decides where A
    // is dropped.
    script.Add([&] { MouseMoveTo(ptCFar); });
    script.Add([&] { MouseButton(MOUSEEVENTF_LEFTUP); });
    script.Run(CancelDrag());

    EXPECT_EQ(1, atStart.nShown) << "the picture only";
    EXPECT_EQ(rcA, atStart.rcImage) << "shown over the dragged item";
    EXPECT_EQ(m_strip.m_hWnd, atStart.hImageOwner) << "painted by the strip";

    // The far edge of C, then its near edge: the gaps after and before it.
    const CPoint ptFarEdge = bHorz ? CPoint(rcC.right, rcC.CenterPoint().y) : CPoint(rcC.CenterPoint().x, rcC.bottom);
    // The near edge is the left or the top one, with the same centre coordinate as the far edge.
    const CPoint ptNearEdge = bHorz ? CPoint(rcC.left, rcC.CenterPoint().y) : CPoint(rcC.CenterPoint().x, rcC.top);
    for (const DragPopups* p : {&overCFar, &overCNear})
    {
        SCOPED_TRACE(p == &overCFar ? "far half of C" : "near half of C");
        // Both popups must be present before their data is compared, as the fields of a missing
        // one hold only defaults.
        ASSERT_EQ(2, p->nShown);
        EXPECT_EQ(bHorz, p->bVerticalMarker) << "a line across the strip";
        EXPECT_TRUE(p->bMarkerHasShape);
        // The centre of the marker's window lies on the edge, so the marker reaches to both sides
        // of the gap.
        EXPECT_EQ(p == &overCFar ? ptFarEdge : ptNearEdge, p->rcMarker.CenterPoint());
        EXPECT_TRUE(p->bImageRightBelowMarker);
        const CPoint ptMouse = p == &overCFar ? ptCFar : ptCNear;
        // The picture has moved by as much as the mouse since ptStart, on both axes, which keeps
        // the grip point under the pointer.
        EXPECT_EQ(CRect(rcA) + (ptMouse - ptStart), p->rcImage) << "held where it was gripped";
    }
    EXPECT_EQ(nullptr, overBNear.hMarker) << "the gap right after A moves nothing";
    EXPECT_NE(nullptr, overBNear.hImage);

    EXPECT_EQ("B,C,A,D", Texts(m_strip));
    EXPECT_EQ(2, m_strip.GetSelection());
    EXPECT_FALSE(m_strip.IsDragging());
    EXPECT_EQ(0, FindDragPopups().nShown) << "the drop closes both";
}

INSTANTIATE_TEST_SUITE_P(TopAndLeft, MarkerDragTest, ::testing::Values(DWORD(0), DWORD(2)));

// The delay is not waited for: the pending item is read, the real timer stopped, and its tick sent
// by hand.
TEST_F(InputTest, RestingOnAnItemSelectsItWhenTheDelayEnds)
{
    MakeFourItems(TWS_HOVER_SELECT);
    MouseMoveTo(ItemCentreOnScreen(1));
    Settle();
    EXPECT_EQ(1, m_strip.GetDelayedSelection());
    MouseMoveTo(ItemCentreOnScreen(2));
    Settle();
    EXPECT_EQ(2, m_strip.GetDelayedSelection()) << "another item restarts the delay";
    ::KillTimer(m_strip.m_hWnd, CExtTabWnd::TIMER_DELAYED_SELECTION);
    // Nothing may be selected while the delay is still pending.
    EXPECT_EQ(-1, m_strip.GetSelection());
    m_strip.SendMessage(WM_TIMER, CExtTabWnd::TIMER_DELAYED_SELECTION);
    EXPECT_EQ(2, m_strip.GetSelection());
    // The tick uses up the pending item; -1 means that none is waiting.
    EXPECT_EQ(-1, m_strip.GetDelayedSelection());
}

// Tips in the popup menus' shared tip window: a button's name, and the full
// text of an item that the fit layout cut.
TEST_F(InputTest, TipsNameTheButtonsAndShowCutTexts)
{
    // A width of 200 pixels is too little for the long first text, so the fit layout has to
    // shorten that item. The assertion on IsShrunk checks this before the tips are read.
    CreateStrip(TWS_FIT_ITEMS | TWS_CLOSE_BUTTON | TWS_CLOSE_ENABLED, 200);
    AddItems({"Lotes arrematados hoje", "Lances", "Clientes"});
    // An item with a tooltip text of its own shows that text in place of its label.
    m_strip.GetItemAt(1)->SetTooltipText("Lances da sala 2");
    Layout();
    ASSERT_TRUE(m_strip.GetItemAt(0)->IsShrunk());
    CExtPopupMenuTipWnd* pTip = m_strip.GetPopupTipWnd();
    ASSERT_NE(nullptr, pTip);
    struct Case
    {
        CPoint pt;
        const char* pszTip;
    };
    CPoint ptClose = m_strip.GetButtonRect(CExtTabWnd::HIT_CLOSE_BUTTON).CenterPoint();
    m_strip.ClientToScreen(&ptClose);
    const Case cases[] = {
        {ptClose, "Close"},
        {ItemCentreOnScreen(0), "Lotes arrematados hoje"},
        {ItemCentreOnScreen(1), "Lances da sala 2"},
    };
    for (const Case& c : cases)
    {
        MouseMoveTo(c.pt);
        Settle();
        EXPECT_EQ(std::string(c.pszTip), static_cast<const char*>(pTip->GetText()));
        // The tip window is shared, so the owner shows that the text was put there by this strip.
        EXPECT_EQ(m_strip.m_hWnd, pTip->GetOwnerHwnd());
    }
    MouseMoveTo({1200, 1000});
    Settle();
    // Passes both when the tip window has been destroyed and when it is merely hidden.
    EXPECT_FALSE(pTip->GetSafeHwnd() != nullptr && ::IsWindowVisible(pTip->GetSafeHwnd())) << "hidden on leaving";
}

// Without the shared popup tip the platform tip control shows the tips. It
// is made when the first tip needs it, and then holds the tool that one made
// at once with the strip holds.
TEST_F(InputTest, PlatformTipIsMadeOnFirstUseWithTheToolOfOneMadeAtOnce)
{
    // Switches the global flag off for this test and puts it back in the destructor, which also
    // runs when a failed assertion leaves the test early. The member's initializer saves the old
    // value before the constructor body changes it.
    struct PopupTipsOff
    {
        bool bSaved = CExtTabWnd::g_bTabWndPopupTips;
        PopupTipsOff() { CExtTabWnd::g_bTabWndPopupTips = false; }
        ~PopupTipsOff() { CExtTabWnd::g_bTabWndPopupTips = bSaved; }
    } popupTipsOff;
    CString sTexts[2];
    CRect rcTools[2];
    // The first pass makes the tip control at once, the second leaves it to the first tip. The
    // text and rectangle of each pass are kept under its index and compared at the end.
    for (int nCase = 0; nCase < 2; ++nCase)
    {
        const bool bMadeAtOnce = nCase == 0;
        // On the second pass the strip of the first is still there. Its window, items and tip
        // control are removed so that the new strip starts without a tip control.
        if (m_strip.GetSafeHwnd() != nullptr)
        {
            m_strip.DestroyWindow();
            m_strip.RemoveAllItems();
            m_strip.m_wndToolTip.DestroyWindow(); // owned by the top-level window, not the strip
        }
        CreateStrip(TWS_FIT_ITEMS, 200);
        AddItems({"Lotes arrematados hoje", "Lances", "Clientes"});
        m_strip.GetItemAt(1)->SetTooltipText("Lances da sala 2");
        Layout();
        // The call to PlatformTip is what creates the control in the first pass. The second pass
        // must not call it, and looks at the member's window handle instead.
        if (bMadeAtOnce)
            ASSERT_NE(nullptr, m_strip.PlatformTip());
        else
            EXPECT_EQ(nullptr, m_strip.m_wndToolTip.GetSafeHwnd()) << "no tip control before a tip";
        MouseMoveTo(ItemCentreOnScreen(1));
        Settle();
        ASSERT_NE(nullptr, m_strip.m_wndToolTip.GetSafeHwnd()) << nCase;
        TOOLINFO ti = {};
        ti.cbSize = sizeof ti;
        // Asks for the tool with id 1 on the strip; the call fails if the control holds no such
        // tool.
        ASSERT_TRUE(m_strip.m_wndToolTip.GetToolInfo(ti, &m_strip, 1)) << nCase;
        rcTools[nCase] = ti.rect;
        m_strip.m_wndToolTip.GetText(sTexts[nCase], &m_strip, 1);
        // Leaves the strip, so that the next pass enters the item afresh.
        MouseMoveTo({1200, 1000});
        Settle();
    }
    EXPECT_STREQ("Lances da sala 2", sTexts[1]);
    EXPECT_STREQ(sTexts[0], sTexts[1]);
    EXPECT_EQ(rcTools[0], rcTools[1]);
    // Guards the comparison above, since two empty rectangles would also be equal.
    EXPECT_FALSE(rcTools[1].IsRectEmpty());
}

TEST_F(InputTest, ScrollButtonsScrollTenPixelsATickOrAPage)
{
    CreateStrip(TWS_HOME_BUTTON | TWS_END_BUTTON, 300);
    AddItems({"1", "2", "3", "4", "5"});
    ForceSizes({{"1", {100, 20}}, {"2", {100, 20}}, {"3", {100, 20}}, {"4", {100, 20}}, {"5", {100, 20}}});
    Layout();
    const int nMax = m_strip.GetScrollMaxPos();
    // Leaves room for the two ticks of 10 pixels checked below, so that they do not run into the
    // end of the range.
    ASSERT_GT(nMax, 40);
    // Held: the run moves while the button is down.
    MouseMoveTo(ButtonCentreOnScreen(CExtTabWnd::HIT_FORWARD_BUTTON));
    Settle();
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    // Waits until the strip reports that it is scrolling. The platform's timer is stopped next, so
    // that only the ticks sent by hand move the run.
    ASSERT_TRUE(test_support::PumpUntil([&] { return m_strip.IsScrollAnimating(); }, 5000));
    ::KillTimer(m_strip.m_hWnd, CExtTabWnd::TIMER_SCROLL);
    // Read after the timer was stopped, because real ticks may already have moved the run from 0.
    const int nStart = m_strip.GetScrollPos();
    m_strip.SendMessage(WM_TIMER, CExtTabWnd::TIMER_SCROLL);
    EXPECT_EQ(nStart + 10, m_strip.GetScrollPos());
    m_strip.SendMessage(WM_TIMER, CExtTabWnd::TIMER_SCROLL);
    EXPECT_EQ(nStart + 20, m_strip.GetScrollPos());
    MouseButton(MOUSEEVENTF_LEFTUP);
    Settle();
    EXPECT_FALSE(m_strip.IsScrollAnimating()) << "the release stops it";

    // By page: one click scrolls the area's length, also after the release.
    m_strip.ModifyTabStyle(0, TWS_SCROLL_BY_PAGE, true);
    // Goes back to the start: 1000 pixels is more than the whole run of 500, so the position ends
    // at its lower limit.
    m_strip.ScrollItems(-1000, false);
    Click(ButtonCentreOnScreen(CExtTabWnd::HIT_FORWARD_BUTTON));
    ::KillTimer(m_strip.m_hWnd, CExtTabWnd::TIMER_SCROLL);
    // The platform's timer may have run the whole page already on a slow
    // machine: what the click started ends at the page either way.
    const int nPage = std::min(nMax, m_strip.GetItemsArea().Width());
    ASSERT_TRUE(m_strip.IsScrollAnimating() || m_strip.GetScrollPos() == nPage) << m_strip.GetScrollPos();
    // The limit of 40 ticks makes an animation that never ends a failure instead of a hang. At 10
    // pixels a tick they cover 400 pixels, more than the strip's 300.
    for (int i = 0; i < 40 && m_strip.IsScrollAnimating(); ++i)
        m_strip.SendMessage(WM_TIMER, CExtTabWnd::TIMER_SCROLL);
    EXPECT_FALSE(m_strip.IsScrollAnimating());
    EXPECT_EQ(nPage, m_strip.GetScrollPos());

    // End and Home.
    Click(ButtonCentreOnScreen(CExtTabWnd::HIT_END_BUTTON));
    EXPECT_EQ(nMax, m_strip.GetScrollPos());
    // At the end of the range the strip takes away the enabled bit of the End button, and the next
    // click on it must change nothing.
    EXPECT_EQ(0u, m_strip.GetTabStyle() & TWS_END_ENABLED);
    Click(ButtonCentreOnScreen(CExtTabWnd::HIT_END_BUTTON));
    EXPECT_EQ(nMax, m_strip.GetScrollPos()) << "the end is in view already";
    Click(ButtonCentreOnScreen(CExtTabWnd::HIT_HOME_BUTTON));
    EXPECT_EQ(0, m_strip.GetScrollPos());
}

TEST_F(InputTest, TheTabListMenuIsChosenByKeys)
{
    CreateStrip(TWS_GROUPED | TWS_TAB_LIST_BUTTON | TWS_TAB_LIST_ENABLED, 400);
    for (int i = 0; i < 5; ++i)
        m_strip.InsertItem(std::string(1, static_cast<char>('A' + i)).c_str(), nullptr, i == 2 ? TIS_GROUP_START : 0);
    // Selects B, which is why its entry is expected with a check mark in the menu.
    m_strip.SetSelection(1, false, true);
    // The animation type is a global setting that later tests share, so it is saved here and put
    // back after the script.
    const int nAnimation = CExtPopupMenuWnd::g_nDefAnimationType;
    CExtPopupMenuWnd::g_nDefAnimationType = 0;
    const CPoint ptList = ButtonCentreOnScreen(CExtTabWnd::HIT_TAB_LIST_BUTTON);
    std::vector<std::string> entries;
    StepScript script;
    script.Add([&] { MouseMoveTo(ptList); });
    script.Add([&] { MouseButton(MOUSEEVENTF_LEFTDOWN); });
    script.Add([&] { MouseButton(MOUSEEVENTF_LEFTUP); });
    // The menu eats keys until its (empty) animation has finished.
    script.AddUntil([] {
        CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::GetTrackingMenu();
        return pMenu != nullptr && pMenu->IsWindowVisible() && pMenu->IsAnimationFinished();
    });
    script.Add([&] {
        CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::GetTrackingMenu();
        // With no menu open the list stays empty, and the comparison after the script reports it.
        if (pMenu == nullptr)
            return;
        for (int i = 0; i < pMenu->ItemGetCount(); ++i)
        {
            // Writes each entry as text: "-" for a separator, and a "*" behind a checked item. B
            // is selected, so it becomes "B*", and the group that starts at C puts a "-" before
            // it.
            const CExtPopupMenuWnd::MENUITEMDATA& item = pMenu->ItemGetAt(i);
            entries.push_back(item.IsSeparator() ? std::string("-")
                                                 : std::string(static_cast<const char*>(item.GetText())) +
                                                       (item.IsChecked() ? "*" : ""));
        }
    });
    // The four presses go to A, B, C and D. The separator is stepped over, so the Return that
    // follows chooses D, whose index in the strip is 3.
    for (int i = 0; i < 4; ++i)
        script.Add([] { KeyPress(VK_DOWN); });
    script.Add([] { KeyPress(VK_RETURN); });
    {
        test_support::SteppingKeyClock keyClock;
        script.Run([] { CExtPopupMenuWnd::CancelMenuTracking(); });
    }
    CExtPopupMenuWnd::g_nDefAnimationType = nAnimation;
    const std::vector<std::string> expected = {"A", "B*", "-", "C", "D", "E"};
    EXPECT_EQ(expected, entries);
    EXPECT_EQ(3, m_strip.GetSelection()) << "the fourth entry is item 3";
    EXPECT_FALSE(CExtPopupMenuWnd::IsAnyMenuTracking());
}

// A strip without prefix processing lists its items in the tab list menu as
// they are: the menu, which takes an "&" for a mnemonic, shows every "&".
TEST_F(InputTest, TheTabListMenuShowsTheItemsOfAStripWithoutPrefixesAsTheyAre)
{
    CreateStrip(TWS_TAB_LIST_BUTTON | TWS_TAB_LIST_ENABLED, 400);
    m_strip.ModifyTabStyleEx(0, TWSX_NO_PREFIX);
    std::vector<std::string> names;
    // The same texts go into the strip and into the expected list, so the comparison at the end
    // asks for each name unchanged and in order.
    for (const char* name : test_support::kAmpersandNames)
    {
        m_strip.InsertItem(name);
        names.push_back(name);
    }
    // Saved and switched off as in the test above, and put back once the menu has closed.
    const int nAnimation = CExtPopupMenuWnd::g_nDefAnimationType;
    CExtPopupMenuWnd::g_nDefAnimationType = 0;
    const CPoint ptList = ButtonCentreOnScreen(CExtTabWnd::HIT_TAB_LIST_BUTTON);
    std::vector<std::string> shown;
    StepScript script;
    script.Add([&] { MouseMoveTo(ptList); });
    script.Add([&] { MouseButton(MOUSEEVENTF_LEFTDOWN); });
    script.Add([&] { MouseButton(MOUSEEVENTF_LEFTUP); });
    script.AddUntil([] {
        CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::GetTrackingMenu();
        return pMenu != nullptr && pMenu->IsWindowVisible() && pMenu->IsAnimationFinished();
    });
    script.Add([&] {
        CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::GetTrackingMenu();
        if (pMenu == nullptr)
            return;
        // Compares what the menu displays, not the text it stores. A name like "A&B" has to be
        // stored as "A&&B" to be shown with its "&", so the raw texts would differ from the names.
        for (int i = 0; i < pMenu->ItemGetCount(); ++i)
            shown.push_back(test_support::ShownWithPrefixes(static_cast<const char*>(pMenu->ItemGetAt(i).GetText())));
    });
    // Closes the menu without choosing an entry; this test is only about the texts.
    script.Add([] { KeyPress(VK_ESCAPE); });
    script.Run([] { CExtPopupMenuWnd::CancelMenuTracking(); });
    CExtPopupMenuWnd::g_nDefAnimationType = nAnimation;
    // No item starts a group here, so there are no separators and the entries match the names one
    // to one.
    EXPECT_EQ(names, shown);
    EXPECT_FALSE(CExtPopupMenuWnd::IsAnyMenuTracking());
}

} // namespace
