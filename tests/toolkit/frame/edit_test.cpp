// The themed edit: its frame in every state compared with the theme's own
// frame painting, the hover polling, the colours it answers, the edit
// commands, the clipboard keys and Alt+numpad through real keyboard input.
#include <gtest/gtest.h>

#include "edit_test_support.h"
#include "tests/support/pixel_capture.h"
#include "tests/support/real_input.h"
#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/frame/edit.h"
#include "toolkit/frame/edit_popup_services.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <memory>
#include <vector>

namespace edit_test {

using namespace edit_test;

namespace {

// Given in the host's client coordinates. It makes the edit window 200 wide and 28 high, its frame
// included.
const RECT kEditRect = {20, 20, 220, 48};

// Each test gets its own host window and an edit inside it. The tests share nothing through the
// fixture, but the cursor, the focus and the clipboard belong to the whole desktop.
class EditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The host has to exist first, because Recreate passes it as the parent of the edit.
        m_host = std::make_unique<HostWnd>();
        Recreate(ES_AUTOHSCROLL);
    }
    void TearDown() override
    {
        // The child goes before its parent. Destroying the host first would also destroy the
        // edit's window while the CExtEdit object is still alive.
        m_edit.reset();
        m_host.reset();
    }
    // Replaces the edit of the fixture; assigning the new object destroys the former one. A failed
    // ASSERT in here leaves just this method, but googletest then skips the test body, since the
    // fatal failure happened during SetUp.
    void Recreate(DWORD dwStyle)
    {
        m_edit = std::make_unique<CExtEdit>();
        // WS_EX_CLIENTEDGE gives the edit a non-client border, which is the area the frame
        // comparisons look at.
        ASSERT_TRUE(m_edit->CreateEx(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | dwStyle,
                                     kEditRect, m_host.get(), 100));
        // A stock font belongs to the system, so nothing has to delete it, and the temporary CFont
        // from FromHandle is needed just for this call.
        m_edit->SetFont(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
        test_support::PumpPending();
    }
    HWND Edit() const { return m_edit->GetSafeHwnd(); }
    // Real keyboard input goes to the focus window of the foreground thread, so the host is
    // brought to the front before the edit takes the focus.
    void FocusEdit()
    {
        ::SetForegroundWindow(m_host->GetSafeHwnd());
        ::SetFocus(Edit());
        PumpWithPreTranslate();
    }

    std::unique_ptr<HostWnd> m_host;
    std::unique_ptr<CExtEdit> m_edit;
};

// The edit's window as it is on the screen, and the theme's frame for the
// given states painted for the same edit over a surface of its size.
struct FramePictures
{
    test_support::PixelCapture screen;
    test_support::PixelCapture reference;
};

// The flags describe the state for the reference picture and do not change the edit. The caller
// has to put the edit into that state first, otherwise the two pictures show different things.
FramePictures CaptureFrame(CExtEdit& edit, bool bHover, bool bEnabled, bool bFocused, bool bReadOnly)
{
    FramePictures pics;
    // RDW_FRAME is what makes the non-client area repaint as well, and RDW_UPDATENOW has it
    // painted before the call returns, so the capture does not show an older state.
    edit.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ERASENOW);
    test_support::PumpPending();
    pics.screen.CaptureWindow(edit.GetSafeHwnd(), false);
    CRect rc;
    edit.GetWindowRect(&rc);
    // The rectangle is moved to the origin, so one point means the same place in the screen
    // picture and in the reference.
    rc.OffsetRect(-rc.left, -rc.top);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HDC hScreen = ::GetDC(nullptr);
    // The bitmap is made from the screen's DC because a fresh memory DC holds a monochrome bitmap,
    // and a bitmap compatible with that would lose the colours.
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, rc.Width(), rc.Height());
    ::ReleaseDC(nullptr, hScreen);
    // The former bitmap is kept to be selected back later, as GDI does not delete a bitmap that is
    // still selected into a DC.
    HGDIOBJ hOld = ::SelectObject(dc.GetSafeHdc(), hBitmap);
    // An unlikely colour under the painting: a place the theme's painter leaves untouched keeps
    // RGB(1, 2, 3) and shows up as a mismatch.
    dc.FillSolidRect(&rc, RGB(1, 2, 3));
    CExtPaintManager::ControlFramePaintData data(&edit, rc, true, bHover, bEnabled, bFocused, bReadOnly);
    g_PaintManager->PaintControlFrame(dc, data);
    // The pixels are taken while the bitmap is still selected; after the cleanup below there is
    // nothing left to read.
    pics.reference.CaptureDC(dc.GetSafeHdc(), rc);
    ::SelectObject(dc.GetSafeHdc(), hOld);
    ::DeleteObject(hBitmap);
    return pics;
}

// Known places of the frame: the two outer rings at the middle of each side.
std::vector<POINT> FramePlaces(const test_support::PixelCapture& pic)
{
    const int cx = pic.Width(), cy = pic.Height();
    // For the 200 by 28 edit these are (0,14), (1,14), (100,0), (100,1), (199,14), (100,27),
    // (198,14) and (100,26). The middles of the sides keep clear of the corners.
    return {{0, cy / 2},      {1, cy / 2},      {cx / 2, 0},      {cx / 2, 1},
            {cx - 1, cy / 2}, {cx / 2, cy - 1}, {cx - 2, cy / 2}, {cx / 2, cy - 2}};
}

// The colours come in the fixed order of FramePlaces, so the vectors of two captures of the same
// size can be compared directly.
std::vector<COLORREF> FramePoints(const test_support::PixelCapture& pic)
{
    std::vector<COLORREF> colors;
    for (const POINT& pt : FramePlaces(pic))
        colors.push_back(pic.GetPixel(pt.x, pt.y));
    return colors;
}

// The frame on the screen is the theme's frame of the state.
void ExpectFrameMatches(const FramePictures& pics, const char* sState)
{
    // An empty picture has no valid places to read, so the comparison stops here. The ASSERT
    // returns from this helper alone and the calling test goes on.
    ASSERT_FALSE(pics.screen.Empty()) << sState;
    for (const POINT& pt : FramePlaces(pics.screen))
        EXPECT_EQ(pics.reference.GetPixel(pt.x, pt.y), pics.screen.GetPixel(pt.x, pt.y))
            << sState << " at " << pt.x << "," << pt.y;
}

} // namespace

TEST_F(EditTest, FramePaintsTheStatesThroughTheTheme)
{
    const FramePictures normal = CaptureFrame(*m_edit, false, true, false, false);
    ExpectFrameMatches(normal, "normal");

    FocusEdit();
    const FramePictures focused = CaptureFrame(*m_edit, false, true, true, false);
    ExpectFrameMatches(focused, "focused");
    // Just the frame samples are compared, so a change inside the client area, such as the caret,
    // cannot satisfy the check. One differing sample is enough.
    EXPECT_NE(FramePoints(normal.screen), FramePoints(focused.screen)) << "focus changes the frame";

    ::SetFocus(m_host->GetSafeHwnd());
    // The focus has gone back to the host by now, which is why the read-only frame is compared
    // with bFocused false.
    m_edit->SetReadOnly(TRUE);
    ExpectFrameMatches(CaptureFrame(*m_edit, false, true, false, true), "read-only");
    m_edit->SetReadOnly(FALSE);

    m_edit->EnableWindow(FALSE);
    const FramePictures disabled = CaptureFrame(*m_edit, false, false, false, false);
    ExpectFrameMatches(disabled, "disabled");
    EXPECT_NE(FramePoints(normal.screen), FramePoints(disabled.screen)) << "disabled changes the frame";
    m_edit->EnableWindow(TRUE);
}

TEST_F(EditTest, HoverFollowsTheCursorAndIgnoresCoveringWindows)
{
    CRect rc;
    m_edit->GetWindowRect(&rc);
    ::SetCursorPos(rc.left + 10, rc.top + 5);
    // Sending the timer message directly runs the hover check at once, so the test does not depend
    // on when a real timer fires.
    m_edit->SendMessage(WM_TIMER, CExtEdit::HOVER_TIMER_ID);
    EXPECT_TRUE(m_edit->IsHover());
    ExpectFrameMatches(CaptureFrame(*m_edit, true, true, false, false), "hover");

    // A window over the edit: the cursor on it keeps the hover look.
    HWND hCover = ::CreateWindowExA(WS_EX_TOPMOST, "STATIC", "", WS_POPUP | WS_VISIBLE, rc.left + 100, rc.top, 40,
                                    rc.Height(), nullptr, nullptr, nullptr, nullptr);
    ::SetCursorPos(rc.left + 110, rc.top + 5);
    // The cover spans 100 to 140 from the edit's left side and the cursor stands at 110. The
    // topmost window under the cursor is therefore the cover, though the point is still within the
    // edit's rectangle.
    m_edit->SendMessage(WM_TIMER, CExtEdit::HOVER_TIMER_ID);
    EXPECT_TRUE(m_edit->IsHover());
    ::DestroyWindow(hCover);

    ::SetCursorPos(rc.right + 30, rc.bottom + 30);
    m_edit->SendMessage(WM_TIMER, CExtEdit::HOVER_TIMER_ID);
    EXPECT_FALSE(m_edit->IsHover());
}

TEST_F(EditTest, ColoursAnsweredToTheParent)
{
    struct Case
    {
        const char* sName;
        bool bReadOnly;
        bool bEnabled;
        // COLORREF(-1) means that no own colour is set, and the theme's colour is expected
        // instead.
        COLORREF clrOwnBack;
        COLORREF clrOwnText;
        int nThemeBack; // -1: the own colour
        int nThemeText;
    };
    const Case cases[] = {
        {"normal", false, true, COLORREF(-1), COLORREF(-1), COLOR_WINDOW, COLOR_WINDOWTEXT},
        {"read-only", true, true, COLORREF(-1), COLORREF(-1), 1000, COLOR_WINDOWTEXT},
        {"disabled", false, false, COLORREF(-1), COLORREF(-1), 1000, 1017},
        {"own colours", false, true, RGB(10, 200, 30), RGB(200, 10, 30), -1, -1},
    };
    for (const Case& c : cases)
    {
        // Every pass sets all four properties, so no row inherits a state from the row before it.
        m_edit->SetReadOnly(c.bReadOnly ? TRUE : FALSE);
        m_edit->EnableWindow(c.bEnabled ? TRUE : FALSE);
        m_edit->SetBkColor(c.clrOwnBack);
        m_edit->SetTextColor(c.clrOwnText);
        HDC hDC = ::GetDC(Edit());
        // Windows itself sends WM_CTLCOLORSTATIC for a read-only or disabled edit. Here all rows
        // use the same message, so the differing answers come from the state of the edit and not
        // from the message.
        const HBRUSH hBrush = reinterpret_cast<HBRUSH>(
            m_host->SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(hDC), reinterpret_cast<LPARAM>(Edit())));
        const COLORREF clrBack = c.nThemeBack < 0 ? c.clrOwnBack : g_PaintManager->GetColor(c.nThemeBack, m_edit.get());
        const COLORREF clrText = c.nThemeText < 0 ? c.clrOwnText : g_PaintManager->GetColor(c.nThemeText, m_edit.get());
        EXPECT_EQ(clrBack, ::GetBkColor(hDC)) << c.sName;
        EXPECT_EQ(clrText, ::GetTextColor(hDC)) << c.sName;
        // The brush fills the area around the text, while the DC's background colour lies behind
        // the characters. Both have to agree, or the text would stand on a patch of another
        // colour.
        LOGBRUSH lb = {};
        ASSERT_NE(nullptr, hBrush) << c.sName;
        ::GetObject(hBrush, sizeof lb, &lb);
        EXPECT_EQ(clrBack, lb.lbColor) << c.sName;
        ::ReleaseDC(Edit(), hDC);
        // The frame painters ask the edit for its own background.
        EXPECT_EQ(c.clrOwnBack, m_edit->QueryBackgroundColor()) << c.sName;
    }
}

namespace {

// A CCmdUI without a menu or control behind it. Enable is overridden to note the answer, as the
// base version would try to change such an item.
class StateProbe : public CCmdUI
{
public:
    explicit StateProbe(UINT nID)
    {
        m_nID = nID;
        m_nIndexMax = 1;
    }
    void Enable(BOOL bOn) override
    {
        m_bEnabled = bOn != FALSE;
        m_bEnableChanged = TRUE;
    }
    // Starts as false, so a command that no handler answers counts as disabled.
    bool m_bEnabled = false;
};

// Asks the way MFC's command updating does: the probe travels through OnCmdMsg with
// CN_UPDATE_COMMAND_UI, and the handler that answers calls Enable on it.
bool CommandEnabled(CExtEdit& edit, UINT nID)
{
    StateProbe probe(nID);
    edit.OnCmdMsg(nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &probe, nullptr);
    return probe.m_bEnabled;
}

} // namespace

TEST_F(EditTest, EditCommandsEnableAndAct)
{
    ClipboardGuard guard;
    // The clipboard needs text before the rows run, because they expect paste to be enabled in a
    // writable edit.
    ClipboardGuard::Set("pasted");
    m_edit->SetWindowText("abc");
    m_edit->SetSel(0, 0);
    struct Row
    {
        UINT nID;
        bool bNoSelection, bSelection, bReadOnlySelection;
    };
    // The selection in the rows is 0 to 2 of "abc", so it is partial and select-all stays enabled.
    // The full selection is checked after the loop.
    const Row rows[] = {
        {ID_EDIT_CLEAR, false, true, false}, {ID_EDIT_COPY, false, true, true},      {ID_EDIT_CUT, false, true, false},
        {ID_EDIT_PASTE, true, true, false},  {ID_EDIT_SELECT_ALL, true, true, true},
    };
    for (const Row& r : rows)
    {
        m_edit->SetReadOnly(FALSE);
        m_edit->SetSel(0, 0);
        EXPECT_EQ(r.bNoSelection, CommandEnabled(*m_edit, r.nID)) << std::hex << r.nID;
        m_edit->SetSel(0, 2);
        EXPECT_EQ(r.bSelection, CommandEnabled(*m_edit, r.nID)) << std::hex << r.nID;
        m_edit->SetReadOnly(TRUE);
        EXPECT_EQ(r.bReadOnlySelection, CommandEnabled(*m_edit, r.nID)) << std::hex << r.nID;
    }
    m_edit->SetReadOnly(FALSE);
    m_edit->SetSel(0, -1);
    EXPECT_FALSE(CommandEnabled(*m_edit, ID_EDIT_SELECT_ALL)) << "already all selected";

    // The commands act through the window's command routing.
    m_edit->SetSel(0, 1);
    // From "abc" with "a" selected, cut leaves "bc" and puts "a" on the clipboard. Select-all then
    // covers 0 to 2, and paste replaces "bc" with "a". Each step relies on the one before.
    m_edit->SendMessage(WM_COMMAND, ID_EDIT_CUT);
    EXPECT_EQ("bc", WindowText(Edit()));
    EXPECT_EQ("a", ClipboardGuard::Get());
    m_edit->SendMessage(WM_COMMAND, ID_EDIT_SELECT_ALL);
    EXPECT_EQ(std::make_pair(0, 2), Selection(Edit()));
    m_edit->SendMessage(WM_COMMAND, ID_EDIT_PASTE);
    EXPECT_EQ("a", WindowText(Edit()));
    EXPECT_TRUE(CommandEnabled(*m_edit, ID_EDIT_UNDO));
    m_edit->SendMessage(WM_COMMAND, ID_EDIT_UNDO);
    EXPECT_NE("a", WindowText(Edit())) << "the paste was undone";
}

TEST_F(EditTest, ClipboardKeysThroughRealInput)
{
    ClipboardGuard guard;
    struct Case
    {
        const char* sName;
        bool bReadOnly;
        std::vector<WORD> keys;
        std::string sExpectText;
        std::string sExpectClipboard;
    };
    // Each case starts from "hello" with 1 to 3 selected, which is "el". Copying keeps the text,
    // cutting leaves "hlo", and pasting "CLIP" over the selection gives "hCLIPlo".
    const Case cases[] = {
        {"Ctrl+C", false, {VK_CONTROL, 'C'}, "hello", "el"},
        {"Ctrl+Insert", false, {VK_CONTROL, VK_INSERT}, "hello", "el"},
        {"Ctrl+X", false, {VK_CONTROL, 'X'}, "hlo", "el"},
        {"Shift+Delete", false, {VK_SHIFT, VK_DELETE}, "hlo", "el"},
        {"Ctrl+V", false, {VK_CONTROL, 'V'}, "hCLIPlo", "CLIP"},
        {"Shift+Insert", false, {VK_SHIFT, VK_INSERT}, "hCLIPlo", "CLIP"},
        {"read-only Ctrl+X copies", true, {VK_CONTROL, 'X'}, "hello", "el"},
        {"read-only Shift+Delete copies", true, {VK_SHIFT, VK_DELETE}, "hello", "el"},
        {"read-only Ctrl+V does nothing", true, {VK_CONTROL, 'V'}, "hello", "CLIP"},
    };
    // Held (each key handled before the next) and as one quick burst (all
    // down, all up, then the wait for delivery): the modifiers count as
    // they were when the key was typed.
    for (bool bBurst : {false, true})
        for (const Case& c : cases)
        {
            const std::string sName = std::string(c.sName) + (bBurst ? " (burst)" : " (held)");
            // Set anew in each pass, so a key that leaves the clipboard alone is recognised by
            // "CLIP" still being there.
            ClipboardGuard::Set("CLIP");
            m_edit->SetReadOnly(c.bReadOnly ? TRUE : FALSE);
            m_edit->SetWindowText("hello");
            FocusEdit();
            // Selected after the text is set, because replacing the text resets the selection.
            m_edit->SetSel(1, 3);
            if (bBurst)
            {
                for (WORD vk : c.keys)
                {
                    INPUT in = KeyInput(vk, false);
                    ::SendInput(1, &in, sizeof(INPUT));
                }
                // Released in reverse order, so the letter or editing key comes up before its
                // modifier, as when typing by hand.
                for (auto it = c.keys.rbegin(); it != c.keys.rend(); ++it)
                {
                    INPUT in = KeyInput(*it, true);
                    ::SendInput(1, &in, sizeof(INPUT));
                }
                // Walking the tree from the message's window up through its parents gives the
                // edit's PreTranslateMessage its turn, as MFC's own message loop would.
                test_support::SettlePreTranslated(
                    [](MSG& msg) { return CWnd::WalkPreTranslateTree(nullptr, &msg) != FALSE; });
            }
            else
                PressCombo(c.keys);
            EXPECT_EQ(c.sExpectText, WindowText(Edit())) << sName;
            EXPECT_EQ(c.sExpectClipboard, ClipboardGuard::Get()) << sName;
        }
}

TEST_F(EditTest, AltNumpadTypesTheCharacterOfTheCode)
{
    const WCHAR wch = 233;
    char expected[4] = {};
    // The expected byte is worked out from character 233 in the thread's ANSI code page, so the
    // test follows the locale instead of fixing a byte.
    ASSERT_GT(::WideCharToMultiByte(CP_THREAD_ACP, 0, &wch, 1, expected, sizeof expected, nullptr, nullptr), 0);
    struct Case
    {
        const char* sName;
        bool bReadOnly;
        std::vector<WORD> digits;
        std::string sExpect;
    };
    const Case cases[] = {
        {"Alt+2,3,3", false, {VK_NUMPAD2, VK_NUMPAD3, VK_NUMPAD3}, std::string("x") + expected[0]},
        {"Alt alone", false, {}, "x"},
        {"read-only", true, {VK_NUMPAD2, VK_NUMPAD3, VK_NUMPAD3}, "x"},
    };
    for (const Case& c : cases)
    {
        m_edit->SetReadOnly(c.bReadOnly ? TRUE : FALSE);
        m_edit->SetWindowText("x");
        FocusEdit();
        m_edit->SetSel(1, 1);
        KeyEvent(VK_MENU, false);
        // Checked between pressing Alt and the first digit: a writable edit is already collecting,
        // while a read-only one does not begin.
        EXPECT_EQ(!c.bReadOnly, (m_edit->GetOptions() & CExtEditBase::OPT_ALT_COLLECTING) != 0) << c.sName;
        for (WORD vk : c.digits)
        {
            KeyEvent(vk, false);
            KeyEvent(vk, true);
        }
        KeyEvent(VK_MENU, true);
        PumpWithPreTranslate(50);
        EXPECT_EQ(c.sExpect, WindowText(Edit())) << c.sName;
        // The collected code has to be back at zero after Alt is released, or its digits would run
        // into the next entry.
        EXPECT_EQ(0, m_edit->GetAltCode()) << c.sName;
    }
}

TEST_F(EditTest, ReadOnlyEditSwallowsTypedCharacters)
{
    m_edit->SetReadOnly(TRUE);
    m_edit->SetWindowText("keep");
    FocusEdit();
    TypeText("zz");
    EXPECT_EQ("keep", WindowText(Edit()));
    // The same typing into a writable edit is the counter-check: it shows that the keys do arrive,
    // so the unchanged "keep" above is due to the read-only state.
    m_edit->SetReadOnly(FALSE);
    m_edit->SetSel(4, 4);
    TypeText("zz");
    EXPECT_EQ("keepzz", WindowText(Edit()));
}

namespace {

// Stands in for the popup menus: notes the menu the edit asks for.
class FakePopupServices : public CExtEditPopupServices
{
public:
    bool IsAnyMenuTracking() override { return false; }
    // Returns at once without showing anything, so the test does not block in a menu loop. The
    // name and the commands are copied, as the caller's pointers need not outlive the call.
    bool TrackCommandMenu(CWnd* pEdit, LPCTSTR sProfile, const UINT* pCommands, int nCount, POINT ptScreen,
                          UINT nTrackFlags) override
    {
        m_hWndEdit = pEdit->GetSafeHwnd();
        // Read during the call, because the focus at this moment is what matters, not the focus
        // after the message has been handled.
        m_hWndFocus = ::GetFocus();
        m_sProfile = sProfile;
        m_commands.assign(pCommands, pCommands + nCount);
        m_pt = ptScreen;
        m_nFlags = nTrackFlags;
        return true;
    }
    CWnd* GetTipWnd() override { return nullptr; }
    void ShowTip(CWnd*, LPCTSTR, int, const RECT&, CWnd*) override {}

    HWND m_hWndEdit = nullptr;
    HWND m_hWndFocus = nullptr;
    std::string m_sProfile;
    std::vector<UINT> m_commands;
    POINT m_pt = {};
    UINT m_nFlags = 0;
};

} // namespace

TEST_F(EditTest, ContextMenuOfTheEditCommands)
{
    FakePopupServices fake;
    CExtEditPopupServices* pOld = CExtServices::Installed<CExtEditPopupServices>();
    CExtServices::Install<CExtEditPopupServices>(&fake);
    ASSERT_TRUE(g_CmdManager->SetupCommandProfile("EditTestProfile", m_host->GetSafeHwnd()));

    CRect rcClient;
    m_edit->GetClientRect(&rcClient);
    // WM_CONTEXTMENU carries screen coordinates, so the points of the cases are built from the
    // client rectangle in screen coordinates.
    m_edit->ClientToScreen(&rcClient);
    struct Case
    {
        const char* sName;
        POINT pt;
        POINT ptExpect;
    };
    // Windows sends (-1, -1) when the menu is asked for from the keyboard. There is no click point
    // then, and the centre of the client area is expected.
    const Case cases[] = {
        {"the keyboard's menu key", {-1, -1}, rcClient.CenterPoint()},
        {"a click inside", {rcClient.left + 5, rcClient.top + 3}, {rcClient.left + 5, rcClient.top + 3}},
    };
    for (const Case& c : cases)
    {
        ::SetFocus(m_host->GetSafeHwnd());
        // The host has the focus just before this, so finding it on the edit during the call
        // proves that the edit took it.
        m_edit->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Edit()), MAKELPARAM(c.pt.x, c.pt.y));
        EXPECT_EQ(Edit(), fake.m_hWndEdit) << c.sName;
        EXPECT_EQ(Edit(), fake.m_hWndFocus) << c.sName << ": the edit has the focus while the menu shows";
        EXPECT_EQ("EditTestProfile", fake.m_sProfile) << c.sName;
        EXPECT_EQ(c.ptExpect.x, fake.m_pt.x) << c.sName;
        EXPECT_EQ(c.ptExpect.y, fake.m_pt.y) << c.sName;
        EXPECT_EQ(0x880u, fake.m_nFlags) << c.sName;
    }
    const std::vector<UINT> expected = {ID_EDIT_UNDO,  0, ID_EDIT_CUT,       ID_EDIT_COPY, ID_EDIT_PASTE,
                                        ID_EDIT_CLEAR, 0, ID_EDIT_SELECT_ALL};
    // The fake replaces its list on each call, so this is the list of the last case.
    EXPECT_EQ(expected, fake.m_commands);

    // Menu texts: the menu line of the command's string ("tip\nmenu"), else
    // the edit's own.
    char sResource[256] = {};
    const bool bHasString = ::LoadStringA(::GetModuleHandleA(nullptr), ID_EDIT_COPY, sResource, sizeof sResource) > 0;
    std::string sExpectCopy = "&Copy";
    if (bHasString)
    {
        sExpectCopy = sResource;
        // For "tip\nmenu" the break is at 3 and the text from 4 on is "menu". Without a break
        // rfind gives npos, adding 1 wraps to 0, and the whole string is kept.
        sExpectCopy = sExpectCopy.substr(sExpectCopy.rfind('\n') + 1);
    }
    CExtCmdItem* pItem = g_CmdManager->FindCommand("EditTestProfile", ID_EDIT_COPY);
    ASSERT_NE(nullptr, pItem);
    EXPECT_EQ(sExpectCopy, std::string(pItem->m_sMenuText));
    EXPECT_TRUE(pItem->IsBasicCommand());

    g_CmdManager->RemoveProfile("EditTestProfile", true);
    // The former services go back in before the test ends, because the fake is a local object and
    // must not stay installed after it is gone.
    CExtServices::Install<CExtEditPopupServices>(pOld);
}

TEST_F(EditTest, ClassicToolTip)
{
    m_edit->SetTipStyle(0);
    m_edit->SetTooltipText("one line");
    CToolTipCtrl& tip = m_edit->GetToolTipCtrl();
    ASSERT_NE(nullptr, tip.GetSafeHwnd());
    EXPECT_EQ(1, tip.GetToolCount());
    // A tooltip control answers -1 when no maximum width is set, and it then shows its text on a
    // single line.
    EXPECT_EQ(-1, tip.GetMaxTipWidth());
    m_edit->SetTooltipText("two\r\nlines");
    // Still one tool: the new text replaces the former one instead of adding a second tool.
    EXPECT_EQ(1, tip.GetToolCount());
    // A tooltip control breaks lines once it has a maximum width, so text with a line break needs
    // one.
    EXPECT_EQ(250, tip.GetMaxTipWidth());
    CString sText;
    tip.GetText(sText, m_edit.get(), 1);
    EXPECT_EQ(std::string("two\r\nlines"), std::string(sText));
}

} // namespace edit_test
