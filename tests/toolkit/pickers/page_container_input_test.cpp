// The page container under real input: presses and releases on captions,
// drag-scrolling with its reversal at the range ends, the wheel, the full
// text of a truncated caption, and the caption editor.
#include "tests/toolkit/pickers/page_container_test_support.h"

#include "tests/support/real_input.h"

#include <string>
#include <vector>

namespace page_container_test {
namespace {

using Box = CExtPageContainerWnd;
using test_support::KeyEvent;
using test_support::KeyPress;
using test_support::MouseButton;
using test_support::MouseMoveTo;
using test_support::Settle;
using test_support::StepScript;

void MouseWheel(int nDelta)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    // mouseData is unsigned; the cast keeps the bits of a negative delta, which Windows reads back
    // as a turn towards the user.
    in.mi.mouseData = static_cast<DWORD>(nDelta);
    in.mi.dwFlags = MOUSEEVENTF_WHEEL;
    ::SendInput(1, &in, sizeof in);
}

// The pointer move is settled first so that the box has handled the hover before the press
// arrives.
void Click(POINT pt)
{
    MouseMoveTo(pt);
    Settle();
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
    Settle();
}

// One character per item in index order: "-E-" means that the second of three is expanded.
std::string ExpandedFlags(const CExtPageContainerWnd& box)
{
    std::string s;
    for (int i = 0; i < box.GetItemCount(); ++i)
        s += box.GetItemAt(i)->IsExpanded() ? 'E' : '-';
    return s;
}

TEST_F(PageContainerFixture, PressOnOneCaptionAndReleaseOnAnotherExpandsNothing)
{
    CreateBox(200, 300, 0);
    for (int i = 0; i < 3; ++i)
        AddPage(100, 50, "Page", false);
    Layout();
    const CPoint c0 = Caption(0).CenterPoint();
    const CPoint c1 = Caption(1).CenterPoint();
    MouseMoveTo(Screen(c0.x, c0.y));
    Settle();
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    Settle();
    // The press alone marks the item and takes the capture, so the release reaches the box
    // wherever the pointer is by then.
    EXPECT_EQ(m_box.GetItemAt(0), m_box.GetPressedItem());
    EXPECT_EQ(m_box.GetSafeHwnd(), ::GetCapture());
    MouseMoveTo(Screen(c1.x, c1.y));
    Settle();
    MouseButton(MOUSEEVENTF_LEFTUP);
    Settle();
    EXPECT_EQ("---", ExpandedFlags(m_box));
    EXPECT_EQ(nullptr, m_box.GetPressedItem());
    EXPECT_EQ(nullptr, ::GetCapture());

    // A press and release on one caption (with a small move between) toggles it.
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    Settle();
    // The pointer is still on caption 1 from the steps above; one pixel to the right stays on it.
    MouseMoveTo(Screen(c1.x + 1, c1.y));
    Settle();
    MouseButton(MOUSEEVENTF_LEFTUP);
    Settle();
    EXPECT_EQ("-E-", ExpandedFlags(m_box));
}

TEST_F(PageContainerFixture, DragScrollingReversesAtOnceAtTheRangeEnd)
{
    // The pages answer the container's question with this value. 1 permits drag-scrolling; the
    // next test leaves the value alone and gets none.
    QueryAnswer() = 1;
    CreateBox(200, 300, 0);
    for (int i = 0; i < 3; ++i)
        AddPage(100, 150, "Page", true);
    Layout();
    ASSERT_GT(m_box.GetScrollRangeValue(), 100);
    const int x = 100, y = 100;
    // The recording steps first note the position that the previous move led to and then inject
    // the next input, so the four entries belong to the moves to y - 40, y + 60, y + 100 and y +
    // 90.
    std::vector<int> positions;
    bool bDragging = false;
    auto record = [&] { positions.push_back(m_box.GetScrollPosition()); };
    StepScript script;
    script.Add([&] { MouseMoveTo(Screen(x, y)); });
    script.Add([&] { MouseButton(MOUSEEVENTF_LEFTDOWN); });
    script.Add([&] {
        // Read inside the script, while the button is down; after the release the bit is gone.
        bDragging = (m_box.GetPageContainerState() & Box::PCST_DRAG_SCROLLING) != 0;
        MouseMoveTo(Screen(x, y - 40));
    });
    script.Add([&] {
        record();
        MouseMoveTo(Screen(x, y + 60));
    });
    script.Add([&] {
        record();
        MouseMoveTo(Screen(x, y + 100));
    });
    script.Add([&] {
        record();
        MouseMoveTo(Screen(x, y + 90));
    });
    script.Add([&] {
        record();
        MouseButton(MOUSEEVENTF_LEFTUP);
    });
    script.Run([] { MouseButton(MOUSEEVENTF_LEFTUP); });
    EXPECT_TRUE(bDragging);
    // Up 40: scrolled 40; down past the start: held at 0; further down: the
    // start moves along; 10 back up: scrolls 10 at once.
    EXPECT_EQ(std::vector<int>({40, 0, 0, 10}), positions);
    EXPECT_EQ(0, m_box.GetPageContainerState() & Box::PCST_DRAG_SCROLLING);
    EXPECT_EQ(nullptr, ::GetCapture());
}

TEST_F(PageContainerFixture, NoDragScrollingFromAPageThatDoesNotAllowIt)
{
    CreateBox(200, 300, 0);
    for (int i = 0; i < 3; ++i)
        AddPage(100, 150, "Page", true);
    Layout();
    MouseMoveTo(Screen(100, 100));
    Settle();
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    Settle();
    EXPECT_EQ(0, m_box.GetPageContainerState() & Box::PCST_DRAG_SCROLLING);
    MouseButton(MOUSEEVENTF_LEFTUP);
    Settle();
}

class CDialogPage : public CDialog
{};

TEST_F(PageContainerFixture, DialogPageStartsDragScrollingFromItsEmptyArea)
{
    CreateBox(200, 300, 0);
    // CreateIndirect needs the template on a 4-byte boundary, and the header is followed directly
    // by the menu, class and title entries. Zero words there mean no menu, the standard dialog
    // class and an empty title.
    struct alignas(4) Template
    {
        DLGTEMPLATE dlg;
        WORD wMenu, wClass, wTitle;
    } tmpl = {};
    tmpl.dlg.style = WS_CHILD | DS_CONTROL;
    tmpl.dlg.cx = 100;
    tmpl.dlg.cy = 100;
    CDialogPage dialog;
    ASSERT_TRUE(dialog.CreateIndirect(&tmpl.dlg, &m_box));
    ASSERT_EQ(0, m_box.InsertItem(-1, dialog.GetSafeHwnd(), "Dialog", nullptr, true));
    AddPage(100, 150, "Page", true);
    AddPage(100, 150, "Page", true);
    Layout();
    ASSERT_GT(m_box.GetScrollRangeValue(), 20);
    const CPoint pt = Page(0).CenterPoint();
    MouseMoveTo(Screen(pt.x, pt.y));
    Settle();
    // Makes sure that the press will land on the dialog itself and not on the container or another
    // page.
    ASSERT_EQ(dialog.GetSafeHwnd(), ::WindowFromPoint(Screen(pt.x, pt.y)));
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    Settle();
    EXPECT_NE(0, m_box.GetPageContainerState() & Box::PCST_DRAG_SCROLLING);
    MouseMoveTo(Screen(pt.x, pt.y - 20));
    Settle();
    EXPECT_EQ(20, m_box.GetScrollPosition());
    MouseButton(MOUSEEVENTF_LEFTUP);
    Settle();
    EXPECT_EQ(0, m_box.GetPageContainerState() & Box::PCST_DRAG_SCROLLING);
    // The container lets go of the page without destroying it, so the CDialog object can destroy
    // its own window afterwards.
    m_box.RemoveAllItems(false, false);
    dialog.DestroyWindow();
}

TEST_F(PageContainerFixture, WheelScrollsSixteenPixels)
{
    CreateBox(200, 300, Box::PCS_NO_FOCUS);
    for (int i = 0; i < 3; ++i)
        AddPage(100, 150, "Page", true);
    Layout();
    const CPoint c0 = Caption(0).CenterPoint();
    MouseMoveTo(Screen(c0.x, c0.y));
    // Depending on a system setting, Windows sends the wheel to the focus window or to the one
    // under the pointer. Both are the box here.
    m_box.SetFocus();
    Settle();
    MouseWheel(-WHEEL_DELTA);
    Settle();
    EXPECT_EQ(16, m_box.GetScrollPosition());
    MouseWheel(-WHEEL_DELTA);
    Settle();
    EXPECT_EQ(32, m_box.GetScrollPosition());
    MouseWheel(WHEEL_DELTA);
    Settle();
    EXPECT_EQ(16, m_box.GetScrollPosition());

    // Range 0: the wheel does nothing and is not taken.
    m_box.RemoveItems(1, 2, true, true);
    // With two pages removed and the last one collapsed, the content fits and the range drops to
    // 0. The message is then sent directly, so that its result can be read: 0 says it was not
    // taken.
    m_box.ExpandItem(0, false, false, true);
    ASSERT_EQ(0, m_box.GetScrollRangeValue());
    EXPECT_EQ(0, m_box.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0));
    EXPECT_EQ(0, m_box.GetScrollPosition());
}

TEST_F(PageContainerFixture, TruncatedCaptionShowsInFullWhileHovered)
{
    CreateBox(60, 200, Box::PCS_EXPAND_CONTENT | Box::PCS_HOT_TRACK);
    AddPage(50, 50, "A caption far too long for the box", false);
    AddPage(50, 50, "B", false);
    Layout();
    // Precondition of the test: the measured caption is wider than the room it got, so there is
    // something to expand.
    ASSERT_LT(Caption(0).Width(), m_box.GetItemAt(0)->m_sizeCaption.cx);
    const CPoint c0 = Caption(0).CenterPoint();
    MouseMoveTo(Screen(c0.x, c0.y));
    Settle();
    EXPECT_EQ(m_box.GetItemAt(0), m_box.GetHotItem());
    EXPECT_NE(0, m_box.GetItemAt(0)->m_nFlags & Box::ITEM_HOVER);
    ASSERT_TRUE(m_box.GetContentExpandWnd().IsShown());
    CRect rcShown = m_box.GetContentExpandWnd().GetWindowRectangle();
    // Caption rectangles are in box coordinates and the expansion's in screen coordinates, so one
    // is converted before comparing. The expansion keeps the left edge and grows to the right.
    CRect rcCaption = Caption(0);
    m_box.ClientToScreen(&rcCaption);
    EXPECT_EQ(rcCaption.left, rcShown.left);
    EXPECT_GT(rcShown.Width(), rcCaption.Width());

    // A caption that fits shows nothing more. The move off the caption goes
    // to the expansion, which holds the capture; the next hover tick ends
    // it, and the pointer's next move reaches the box.
    const CPoint c1 = Caption(1).CenterPoint();
    MouseMoveTo(Screen(c1.x, c1.y));
    Settle();
    EXPECT_TRUE(test_support::PumpUntil([&] { return !m_box.GetContentExpandWnd().IsShown(); }, 5000));
    MouseMoveTo(Screen(c1.x + 1, c1.y));
    Settle();
    EXPECT_EQ(m_box.GetItemAt(1), m_box.GetHotItem());
    EXPECT_FALSE(m_box.GetContentExpandWnd().IsShown());

    // Leaving: the next hover tick ends it.
    MouseMoveTo(Screen(c0.x, c0.y));
    Settle();
    ASSERT_TRUE(m_box.GetContentExpandWnd().IsShown());
    // y = 180 lies below both captions and still inside the 200 pixel high box.
    MouseMoveTo(Screen(c0.x, 180));
    EXPECT_TRUE(test_support::PumpUntil([&] { return !m_box.GetContentExpandWnd().IsShown(); }));
    EXPECT_EQ(nullptr, m_box.GetHotItem());
    EXPECT_EQ(0, m_box.GetItemAt(0)->m_nFlags & Box::ITEM_HOVER);
}

TEST_F(PageContainerFixture, CaptionEditorCommitsOnceKeepsOnEscapeAndCancelsElsewhere)
{
    CreateBox(200, 200, Box::PCS_CAPTION_EDIT | Box::PCS_EDIT_CENTER);
    AddPage(100, 50, "First", false);
    AddPage(100, 50, "Second", false);
    Layout();
    const HWND hOther = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 300, 100, 24,
                                          m_window.hwnd(), nullptr, ::GetModuleHandleA(nullptr), nullptr);
    const CPoint c0 = Caption(0).CenterPoint();
    // Ctrl goes down before the press and comes up after the release, which makes the click open
    // the editor and not toggle the page.
    auto ctrlClick = [&] {
        MouseMoveTo(Screen(c0.x, c0.y));
        Settle();
        KeyEvent(VK_CONTROL, false);
        MouseButton(MOUSEEVENTF_LEFTDOWN);
        MouseButton(MOUSEEVENTF_LEFTUP);
        KeyEvent(VK_CONTROL, true);
        Settle();
    };

    ctrlClick();
    // Kept in a variable because the box returns null once the editor is closed, while IsWindow
    // needs the old handle.
    HWND hEditor = m_box.GetCaptionEditorHwnd();
    ASSERT_TRUE(hEditor != nullptr && ::IsWindow(hEditor));
    EXPECT_EQ(hEditor, ::GetFocus());
    EXPECT_EQ(static_cast<int>(Box::ID_CHILD), ::GetDlgCtrlID(hEditor));
    EXPECT_NE(0, ::GetWindowLongA(hEditor, GWL_STYLE) & ES_CENTER);
    char szText[64] = {};
    ::GetWindowTextA(hEditor, szText, sizeof szText);
    EXPECT_STREQ("First", szText);
    EXPECT_EQ("--", ExpandedFlags(m_box));
    ::SetWindowTextA(hEditor, "Renamed");
    KeyPress(VK_RETURN);
    Settle();
    EXPECT_FALSE(::IsWindow(hEditor));
    EXPECT_EQ(nullptr, m_box.GetCaptionEditorHwnd());
    EXPECT_STREQ("Renamed", m_box.GetItemAt(0)->GetText());
    // Closing the editor also moves the focus, which must not store the text a second time. The
    // count stays at 1 through the Escape and the click elsewhere as well.
    EXPECT_EQ(1, m_box.m_nTextSets);
    EXPECT_EQ(m_box.GetSafeHwnd(), ::GetFocus());

    ctrlClick();
    hEditor = m_box.GetCaptionEditorHwnd();
    ASSERT_TRUE(hEditor != nullptr);
    ::SetWindowTextA(hEditor, "Not kept");
    KeyPress(VK_ESCAPE);
    Settle();
    EXPECT_FALSE(::IsWindow(hEditor));
    EXPECT_STREQ("Renamed", m_box.GetItemAt(0)->GetText());

    ctrlClick();
    hEditor = m_box.GetCaptionEditorHwnd();
    ASSERT_TRUE(hEditor != nullptr);
    ::SetWindowTextA(hEditor, "Not kept either");
    // y = 300 lies below the 200 pixel high box. Closing the editor this way discards the text,
    // unlike Return.
    Click(Screen(20, 300));
    EXPECT_FALSE(::IsWindow(hEditor));
    EXPECT_EQ(nullptr, m_box.GetCaptionEditorHwnd());
    EXPECT_STREQ("Renamed", m_box.GetItemAt(0)->GetText());
    EXPECT_EQ(1, m_box.m_nTextSets);
    ::DestroyWindow(hOther);
}

// Up, Down, Page Up and Page Down commit the text and go on to the container. Home and End do so
// just with Ctrl; without it they stay with the editor, like Left, and it remains open with the
// caption unchanged.
TEST_F(PageContainerFixture, CaptionEditorKeyTable)
{
    struct Row
    {
        WORD vk;
        bool bCtrl;
        bool bCommitted; // the editor closed with the text stored
        bool bForwarded; // the key went on to the container
    };
    const Row rows[] = {
        {VK_DOWN, false, true, true},   {VK_UP, false, true, true},    {VK_NEXT, false, true, true},
        {VK_PRIOR, false, true, true},  {VK_HOME, true, true, true},   {VK_END, true, true, true},
        {VK_HOME, false, false, false}, {VK_END, false, false, false}, {VK_LEFT, false, false, false},
    };
    CreateBox(200, 200, Box::PCS_CAPTION_EDIT);
    AddPage(100, 50, "First", false);
    Layout();
    for (const Row& row : rows)
    {
        SCOPED_TRACE(::testing::Message() << "key " << row.vk << " ctrl " << row.bCtrl);
        // A row that commits leaves "Edited" behind, so the caption and the key list are set back
        // before the next one.
        m_box.GetItemAt(0)->SetText("First");
        m_box.m_keys.clear();
        const HWND hEditor = m_box.EditItemCaption(m_box.GetItemAt(0));
        ASSERT_TRUE(hEditor != nullptr);
        EXPECT_EQ(0, ::GetWindowLongA(hEditor, GWL_STYLE) & ES_CENTER);
        ::SetWindowTextA(hEditor, "Edited");
        if (row.bCtrl)
            KeyPress(row.vk, {VK_CONTROL});
        else
            KeyPress(row.vk);
        Settle();
        EXPECT_EQ(!row.bCommitted, ::IsWindow(hEditor) != FALSE);
        EXPECT_STREQ(row.bCommitted ? "Edited" : "First", m_box.GetItemAt(0)->GetText());
        // For the Ctrl rows too the container gets the key itself and not VK_CONTROL.
        EXPECT_EQ(row.bForwarded ? std::vector<WPARAM>({row.vk}) : std::vector<WPARAM>(), m_box.m_keys);
        // The rows that do not commit leave the editor open; it must go before the next row opens
        // its own.
        if (::IsWindow(hEditor))
            ::DestroyWindow(hEditor);
    }
}

TEST_F(PageContainerFixture, TruncatedCaptionGetsAToolTip)
{
    CreateBox(60, 200, Box::PCS_TOOLTIPS);
    AddPage(50, 50, "A caption far too long for the box", false);
    Layout();
    const CPoint c0 = Caption(0).CenterPoint();
    MouseMoveTo(Screen(c0.x, c0.y));
    Settle();
    EXPECT_EQ(m_box.GetItemAt(0), m_box.GetHotItem());
    EXPECT_FALSE(m_box.GetContentExpandWnd().IsShown());
    // The tool exists just while the pointer is on the truncated caption: it is counted here and
    // gone once the hot item is cleared.
    EXPECT_EQ(1, m_box.GetToolTipCtrl().GetToolCount());
    MouseMoveTo(Screen(c0.x, 180));
    EXPECT_TRUE(test_support::PumpUntil([&] { return m_box.GetHotItem() == nullptr; }));
    EXPECT_EQ(0, m_box.GetToolTipCtrl().GetToolCount());
}

TEST_F(PageContainerFixture, NoCaptionEditorWithoutTheStyleOrWhenHorizontal)
{
    // The first style lacks PCS_CAPTION_EDIT; the second has it, but PCS_HORIZONTAL rules the
    // editor out.
    for (const DWORD dwStyle : {DWORD(0), DWORD(Box::PCS_CAPTION_EDIT | Box::PCS_HORIZONTAL)})
    {
        SCOPED_TRACE(dwStyle);
        CSpyContainer box;
        ASSERT_TRUE(box.Create(&m_parent, CRect(10, 10, 210, 210), 5, WS_CHILD | WS_VISIBLE, dwStyle));
        const HWND hWnd = ::CreateWindowExA(0, PageClassName(), "", WS_CHILD, 0, 0, 50, 50, box.GetSafeHwnd(), nullptr,
                                            ::GetModuleHandleA(nullptr), nullptr);
        box.InsertItem(-1, hWnd, "Caption", nullptr, false);
        box.UpdatePageContainerWnd(true);
        EXPECT_EQ(nullptr, box.EditItemCaption(box.GetItemAt(0)));
        box.DestroyWindow();
    }
}

} // namespace
} // namespace page_container_test
