// The hot-key editor in the grid's editing loop: an undefined cell starts
// with no combination and stores the pressed one when the editor loses the
// focus; the clipboard, selection and undo keys never reach the control;
// a cancelled editor keeps the cell's combination.
#include <gtest/gtest.h>

#include "tests/support/test_window.h"
#include "toolkit/grid/cells/grid_cell_text.h"
#include "toolkit/grid/editors/grid_inplace_hot_key.h"
#include "toolkit/grid/grid_wnd.h"

#include <vector>

namespace {

// The three messages form one chain: Edit posts the first, and its handler posts the keys and then
// the other two. Posted messages leave the thread's queue in order, so the snapshot is met after
// the keys.
constexpr UINT kHotKeyPostTable = WM_APP + 5;
constexpr UINT kHotKeySnapshot = WM_APP + 6;
constexpr UINT kHotKeyFocusAway = WM_APP + 7;

// Carries no window handle, because the editor does not exist yet when a test writes its table;
// the handle is added at posting time.
struct HotKeyPosted
{
    UINT nMessage;
    WPARAM wParam;
    LPARAM lParam;
};

// A grid that posts a table of messages to the editor inside the loop,
// then notes the editor's state and, when asked, takes the focus away.
class CHotKeyTestGridWnd : public CExtGridWnd
{
public:
    bool CreateIn(HWND hParent)
    {
        m_wScrollWndFlags |= HideScrollBars;
        return Create(CWnd::FromHandle(hParent), CRect(0, 0, 400, 200), 1,
                      CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS | GBS_FOCUS_UNIT_CELLS,
                      WS_CHILD | WS_VISIBLE);
    }
    // Answers true for the three private messages and false for the rest, so the posted key
    // messages still go through the loop's own handling, which is what the tests examine.
    bool HookEditLoopMessage(int, int, int, int, int, int, const RECT&, const RECT&, const RECT&, CExtGridCell*,
                             HWND hWndEditor, const MSG& msg, bool&) override
    {
        if (msg.message == kHotKeyPostTable)
        {
            // Noted before the keys are posted, so this is the state the editor took from the
            // cell.
            NoteEditor(hWndEditor, m_dwStartKey, m_strStartText);
            for (const HotKeyPosted& p : m_vecPosted)
                ::PostMessage(hWndEditor, p.nMessage, p.wParam, p.lParam);
            ::PostMessage(m_hWnd, kHotKeySnapshot, 0, 0);
            ::PostMessage(m_hWnd, m_bFocusAway ? kHotKeyFocusAway : WM_NULL, 0, 0);
            return true;
        }
        if (msg.message == kHotKeySnapshot)
        {
            NoteEditor(hWndEditor, m_dwSnapshotKey, m_strSnapshotText);
            // Without the focus change the edit has to be ended here, and cancelling does that
            // without storing. With it, the focus message already waits in the queue behind this
            // one.
            if (!m_bFocusAway)
                ::PostMessage(hWndEditor, WM_CANCELMODE, 0, 0);
            return true;
        }
        if (msg.message == kHotKeyFocusAway)
        {
            ::SetFocus(m_hWnd);
            return true;
        }
        return false;
    }

    std::vector<HotKeyPosted> m_vecPosted;
    bool m_bFocusAway = false;
    // DWORD(-1) means the state was not noted, and NoteEditor writes DWORD(-2) for a window that
    // is not a hot-key editor. Both differ from 0, the word of an empty combination.
    DWORD m_dwStartKey = DWORD(-1), m_dwSnapshotKey = DWORD(-1);
    CString m_strStartText, m_strSnapshotText;

private:
    static void NoteEditor(HWND hWndEditor, DWORD& dwKey, CString& strText)
    {
        // The permanent map gives back the real C++ object or null, and dynamic_cast passes null
        // through, so a foreign window ends in the DWORD(-2) branch.
        auto* pEditor = dynamic_cast<CExtGridInplaceHotKey*>(CWnd::FromHandlePermanent(hWndEditor));
        dwKey = pEditor != nullptr ? CExtGridInplaceHotKey::HotKeyFromAccel(pEditor->GetAccelRef()) : DWORD(-2);
        TCHAR szText[128] = {};
        ::GetWindowText(hWndEditor, szText, 128);
        strText = szText;
    }
};

class GridHotKeyEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_grid.CreateIn(m_parent));
        m_grid.InsertColumns(0, 3, false);
        m_grid.InsertRows(0, 3, false);
    }
    void TearDown() override
    {
        m_grid.DestroyWindow();
        MSG msg;
        // Takes out private messages an edit left unread, so that they cannot reach the next test;
        // the range covers WM_APP + 5 to WM_APP + 7.
        while (::PeekMessage(&msg, nullptr, WM_APP, WM_APP + 10, PM_REMOVE))
        {}
    }
    CExtGridCellHotKey* MakeCell(int nColumn, int nRow)
    {
        return static_cast<CExtGridCellHotKey*>(m_grid.GetCell(nColumn, nRow, 0, 0, RUNTIME_CLASS(CExtGridCellHotKey)));
    }
    // The first message is posted before EditCell, since that call runs the editing loop and
    // returns after the edit has ended; the message waits in the queue until the loop fetches it.
    bool Edit(int nColumn, int nRow, const std::vector<HotKeyPosted>& vecPosted, bool bFocusAway)
    {
        m_grid.m_vecPosted = vecPosted;
        m_grid.m_bFocusAway = bFocusAway;
        ::PostMessage(m_grid.m_hWnd, kHotKeyPostTable, 0, 0);
        return m_grid.EditCell(nColumn, nRow, 0, 0, false, nullptr);
    }

    test_support::TestWindow m_parent{500, 300};
    CHotKeyTestGridWnd m_grid;
};

// Ctrl+S as a hot-key word.
constexpr DWORD kCtrlS = (DWORD(FVIRTKEY | FCONTROL) << 16) | 'S';

} // namespace

TEST_F(GridHotKeyEditTest, AnUndefinedCellStartsEmptyAndStoresTheKeyOnFocusLoss)
{
    CExtGridCellHotKey* pCell = MakeCell(1, 1);
    ASSERT_NE(nullptr, pCell);
    pCell->ResetValue();
    ASSERT_TRUE(pCell->IsUndefined());
    // The low word of lParam is a repeat count of 1; 0xC0000001 adds bits 30 and 31, which mark a
    // key that was down and is now released.
    ASSERT_TRUE(Edit(1, 1, {{WM_KEYDOWN, 'K', 1}, {WM_KEYUP, 'K', LPARAM(0xC0000001)}}, true));
    EXPECT_EQ(0u, m_grid.m_dwStartKey);
    EXPECT_STREQ("", m_grid.m_strStartText);
    // FVIRTKEY is 1 and 'K' is 0x4B, so the expected word is 0x1004B, with no modifier flag.
    EXPECT_EQ((DWORD(FVIRTKEY) << 16) | 'K', m_grid.m_dwSnapshotKey);
    EXPECT_STRNE("", m_grid.m_strSnapshotText);
    EXPECT_EQ((DWORD(FVIRTKEY) << 16) | 'K', pCell->GetHotKey());
    EXPECT_FALSE(pCell->IsUndefined());
    CString strText;
    pCell->GetText(strText);
    EXPECT_STREQ(m_grid.m_strSnapshotText, strText);
}

TEST_F(GridHotKeyEditTest, ClipboardKeysNeverReachTheControl)
{
    const struct
    {
        const char* pszName;
        bool bCtrl, bShift, bAlt;
        UINT nKey;
    } arrCases[] = {
        {"Ctrl+C", true, false, false, 'C'},
        {"Ctrl+Insert", true, false, false, VK_INSERT},
        {"Ctrl+V", true, false, false, 'V'},
        {"Shift+Insert", false, true, false, VK_INSERT},
        {"Ctrl+X", true, false, false, 'X'},
        {"Shift+Delete", false, true, false, VK_DELETE},
        {"Ctrl+A", true, false, false, 'A'},
        {"Ctrl+Z", true, false, false, 'Z'},
        {"Alt+Backspace", false, false, true, VK_BACK},
    };
    for (const auto& c : arrCases)
    {
        SCOPED_TRACE(c.pszName);
        CExtGridCellHotKey* pCell = MakeCell(0, 0);
        ASSERT_NE(nullptr, pCell);
        // Ctrl+S is none of the cases below, so a key that got through to the control would show
        // as a changed snapshot.
        pCell->SetHotKey(kCtrlS);
        BYTE arrState[256] = {};
        ::GetKeyboardState(arrState);
        // Posted key messages do not change the thread's key state, so the modifiers are set by
        // hand; 0x80 is the bit for a key held down.
        arrState[VK_CONTROL] = arrState[VK_LCONTROL] = c.bCtrl ? 0x80 : 0;
        arrState[VK_SHIFT] = arrState[VK_LSHIFT] = c.bShift ? 0x80 : 0;
        ::SetKeyboardState(arrState);
        const UINT nDown = c.bAlt ? WM_SYSKEYDOWN : WM_KEYDOWN;
        const UINT nUp = c.bAlt ? WM_SYSKEYUP : WM_KEYUP;
        // Alt is told by the message itself: the WM_SYSKEY kind and bit 29 of lParam, the context
        // code.
        const LPARAM lAlt = c.bAlt ? LPARAM(1) << 29 : 0;
        const bool bEdited = Edit(0, 0, {{nDown, c.nKey, 1 | lAlt}, {nUp, c.nKey, LPARAM(0xC0000001) | lAlt}}, false);
        // The modifiers are released before the ASSERT below, which leaves the function on failure
        // and would otherwise keep them down for later tests.
        arrState[VK_CONTROL] = arrState[VK_LCONTROL] = 0;
        arrState[VK_SHIFT] = arrState[VK_LSHIFT] = 0;
        ::SetKeyboardState(arrState);
        ASSERT_TRUE(bEdited);
        EXPECT_EQ(kCtrlS, m_grid.m_dwStartKey);
        EXPECT_EQ(kCtrlS, m_grid.m_dwSnapshotKey);
        // Cancelled: the cell keeps its combination.
        EXPECT_EQ(kCtrlS, pCell->GetHotKey());
    }
}
