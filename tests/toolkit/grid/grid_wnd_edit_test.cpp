// In-place editing of the grid window, driven by messages posted into the
// editing loop: the start text by the editor's class, the Delete key inside
// the editor, the messages that end the loop (left queued) and those that do
// not, a second editor replacing the first, the areas editing may reach, and
// the editor rectangle fitted into the client before the editor opens.
#include <gtest/gtest.h>

#include "tests/support/test_window.h"
#include "tests/toolkit/grid/test_cell.h"
#include "toolkit/base/idle_updates.h"
#include "toolkit/grid/cells/grid_cell_styles.h"
#include "toolkit/grid/cells/grid_cell_text.h"
#include "toolkit/grid/grid_cell_family.h"
#include "toolkit/grid/grid_wnd.h"

#include <commctrl.h>

#include <string>
#include <vector>

// The test program's idle calls (its application object counts them).
extern LONG g_nGridWindowTestsIdleCalls;

// A test cell whose editor is a plain multi-line "EDIT" child showing its
// text; whether Delete may erase is the test's choice.
class CEditProbeCell : public CTestGridCell
{
    DECLARE_DYNCREATE(CEditProbeCell)
public:
    // The default argument makes this the constructor without arguments that IMPLEMENT_DYNCREATE
    // needs to build the cell from its runtime class, as GetCell does in MakeCell.
    explicit CEditProbeCell(CExtGridDataProvider* pDataProvider = nullptr) : CTestGridCell(pDataProvider) {}
    HWND OnBeginEdit(CWnd* pWndParent, CExtGridWnd*, LONG, LONG, LONG, LONG, INT, INT, const RECT&, const RECT&,
                     const RECT& rcEditor, LONG, LONG) override
    {
        // Counted before the window is made, so a refused edit shows as an unchanged count. The
        // tests compare differences, since nothing resets the counter between them.
        ++s_nBegins;
        CString strText;
        GetText(strText);
        // The editor opens with the cell's own text. The start text handed to EditCell plays no
        // part here, so a case that expects "ab" over a cell holding "old" checks what the grid
        // does to the editor afterwards.
        return ::CreateWindowEx(0, _T("EDIT"), strText, WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL,
                                rcEditor.left, rcEditor.top, rcEditor.right - rcEditor.left,
                                rcEditor.bottom - rcEditor.top, pWndParent->GetSafeHwnd(), nullptr,
                                ::GetModuleHandle(nullptr), nullptr);
    }
    bool IsClearedByDeleteKey() const override { return m_bDeletePermitted; }
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneAs(*this, pMalloc); }
    // The idle operation: counted, and with m_bEndOnIdle the loop's end
    // posted at the first call.
    bool OnEditorHook(HWND hWndEditor, CExtGridWnd* pGrid, LONG nIdle) override
    {
        // Counts on the cell itself, unlike s_nBegins, so the idle test sets it back to 0 before
        // each pass.
        ++m_nIdleCalls;
        if (m_bEndOnIdle && nIdle == 0)
            ::PostMessage(pGrid->GetSafeHwnd(), WM_CANCELMODE, 0, 0);
        return CTestGridCell::OnEditorHook(hWndEditor, pGrid, nIdle);
    }

    bool m_bDeletePermitted = true;
    bool m_bEndOnIdle = false;
    int m_nIdleCalls = 0;
    // Static, because the area test makes a new cell for each area and still needs one running
    // count.
    static int s_nBegins;
};
int CEditProbeCell::s_nBegins = 0;
IMPLEMENT_DYNCREATE(CEditProbeCell, CTestGridCell)

// A test cell that opens no editor and keeps the rectangle it was given.
class CEditProbeRectCell : public CTestGridCell
{
    DECLARE_DYNCREATE(CEditProbeRectCell)
public:
    explicit CEditProbeRectCell(CExtGridDataProvider* pDataProvider = nullptr) : CTestGridCell(pDataProvider) {}
    HWND OnBeginEdit(CWnd*, CExtGridWnd*, LONG, LONG, LONG, LONG, INT, INT, const RECT&, const RECT&,
                     const RECT& rcEditor, LONG, LONG) override
    {
        // Kept in a static so the test can read it without a pointer to the cell that took the
        // call.
        s_rcEditor = rcEditor;
        // A null editor means that no loop starts, and BeginInplaceEdit then reports false to the
        // test.
        return nullptr;
    }
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneAs(*this, pMalloc); }

    static CRect s_rcEditor;
};
CRect CEditProbeRectCell::s_rcEditor;
IMPLEMENT_DYNCREATE(CEditProbeRectCell, CTestGridCell)

// A test cell without an editor whose drop-down button the test enables
// and whose button clicks are counted.
class CEditProbeListCell : public CTestGridCell
{
    DECLARE_DYNCREATE(CEditProbeListCell)
public:
    explicit CEditProbeListCell(CExtGridDataProvider* pDataProvider = nullptr) : CTestGridCell(pDataProvider) {}
    // No editor of its own, whatever the root would make.
    HWND OnBeginEdit(CWnd*, CExtGridWnd*, LONG, LONG, LONG, LONG, INT, INT, const RECT&, const RECT&, const RECT&, LONG,
                     LONG) override
    {
        return nullptr;
    }
    bool QueryButtonInfo(INT nButtonType, CExtGridWnd*, LONG, LONG, INT, INT, bool* pbEnabled, bool*, bool*,
                         UINT*) const override
    {
        // The button exists only while the cell has the drop-down style, so the case with style 0
        // must end without a click. A disabled button still returns true and reports its state
        // through pbEnabled.
        if (nButtonType != BUTTON_DROPDOWN || (GetStyle() & EGCS_BUTTON_DROPDOWN) == 0)
            return false;
        // The out pointer may be null, when a caller asks only whether the button exists.
        if (pbEnabled != nullptr)
            *pbEnabled = m_bEnabled;
        return true;
    }
    void OnButtonClicked(CExtGridWnd*, INT nButtonType, const RECT&, const RECT&, LONG, LONG, LONG, LONG, INT,
                         INT) override
    {
        if (nButtonType == BUTTON_DROPDOWN)
            ++m_nDropDowns;
    }
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneAs(*this, pMalloc); }

    bool m_bEnabled = true;
    int m_nDropDowns = 0;
};
IMPLEMENT_DYNCREATE(CEditProbeListCell, CTestGridCell)

namespace {

using test_support::TestWindow;

// These three numbers lie within WM_APP to WM_APP + 10, the range TearDown and the press test
// drain. A new message of the tests must stay in that range, or it could be left over for a later
// loop.
constexpr UINT kEditPostTable = WM_APP + 3;
constexpr UINT kEditSnapshot = WM_APP + 1;
constexpr UINT kEditSecondEditor = WM_APP + 2;

struct EditPosted
{
    // True posts to the editor, false to the grid. Mouse coordinates in lParam are then client
    // coordinates of that same window.
    bool bToEditor;
    UINT nMessage;
    WPARAM wParam;
    LPARAM lParam;
};

// A grid whose loop hook posts the test's messages once the editor exists,
// opens a second editor on request, and on the snapshot message records
// the editor's state and hides it (which ends the loop).
class CEditTestGridWnd : public CExtGridWnd
{
public:
    bool CreateIn(HWND hParent)
    {
        m_wScrollWndFlags |= HideScrollBars;
        return Create(CWnd::FromHandle(hParent), CRect(0, 0, 500, 300), 1,
                      CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS | GBS_FOCUS_UNIT_CELLS,
                      WS_CHILD | WS_VISIBLE);
    }
    // Returns true for the three messages of the tests, which are dealt with here, and false for
    // everything else, so that keys, presses and ending messages get the loop's normal treatment.
    bool HookEditLoopMessage(int, int, int, int, int, int, const RECT&, const RECT&, const RECT&, CExtGridCell* pCell,
                             HWND hWndEditor, const MSG& msg, bool&) override
    {
        if (msg.message == kEditPostTable)
        {
            // The editor's handle is first known here, which is why the table waits for a message
            // of its own instead of being posted before EditCell. The handle is kept for tests
            // whose loop ends before a snapshot is taken.
            m_hWndFirstEditor = hWndEditor;
            // The table goes out in order and the snapshot last, so the snapshot sees the effect
            // of every entry: EM_SETSEL, key down, key up, then the record. If an entry ends the
            // loop, the snapshot stays in the queue and m_bSnapshot stays false.
            for (const EditPosted& p : m_vecPosted)
                ::PostMessage(p.bToEditor ? hWndEditor : m_hWnd, p.nMessage, p.wParam, p.lParam);
            ::PostMessage(m_hWnd, kEditSnapshot, 0, 0);
            return true;
        }
        if (msg.message == kEditSecondEditor)
        {
            // The attempt without the replace flag has to come first, while the first editor is
            // still open. The call after it, with the flag set, removes that editor. Both run from
            // inside the first editor's loop.
            m_bSecondRefused = !EditCell(m_ptSecond.x, m_ptSecond.y, 0, 0, false, nullptr);
            m_bSecondOpened = EditCell(m_ptSecond.x, m_ptSecond.y, 0, 0, true, nullptr);
            return true;
        }
        if (msg.message == kEditSnapshot)
        {
            m_bSnapshot = true;
            // Read while the editor is open, because the position is back at (-1, -1) once the
            // loop is over.
            m_ptEditedAtSnapshot = GetEditedCell();
            m_hWndSnapshotEditor = hWndEditor;
            TCHAR szText[256] = {};
            ::GetWindowText(hWndEditor, szText, 256);
            // The TCHAR buffer goes straight into a narrow string, so this builds only where TCHAR
            // is char. Text beyond 255 characters would be cut.
            m_strText = szText;
            // An address control keeps its caret in a child field, so the selection is asked of
            // the focused child, or of the first child if none has the focus. A plain EDIT has no
            // children and is asked itself.
            HWND hWndSel = ::GetFocus();
            if (hWndSel == nullptr || !::IsChild(hWndEditor, hWndSel))
                hWndSel = ::GetWindow(hWndEditor, GW_CHILD) != nullptr ? ::GetWindow(hWndEditor, GW_CHILD) : hWndEditor;
            ::SendMessage(hWndSel, EM_GETSEL, WPARAM(&m_dwSelStart), LPARAM(&m_dwSelEnd));
            ::SendMessage(hWndEditor, IPM_GETADDRESS, 0, LPARAM(&m_dwAddress));
            // The cast gives null for cells that hold no address, and m_dwCellAddress then keeps
            // its former value.
            if (auto* pAddress = dynamic_cast<IExtGridIPAddressValue*>(pCell))
                m_dwCellAddress = pAddress->GetAddress();
            ::ShowWindow(hWndEditor, SW_HIDE);
            // The editor was hidden and not destroyed, so m_hWndSnapshotEditor remains a valid
            // handle. The test that took the snapshot destroys the window.
            return true;
        }
        return false;
    }

    std::vector<EditPosted> m_vecPosted;
    CPoint m_ptSecond{-1, -1};
    bool m_bSecondRefused = false, m_bSecondOpened = false;
    bool m_bSnapshot = false;
    // Starts at a value other than the (-1, -1) that stands for no edited cell, so a snapshot
    // never taken can't pass for one taken without an edited cell.
    CPoint m_ptEditedAtSnapshot{-2, -2};
    HWND m_hWndFirstEditor = nullptr, m_hWndSnapshotEditor = nullptr;
    std::string m_strText;
    DWORD m_dwSelStart = DWORD(-1), m_dwSelEnd = DWORD(-1), m_dwAddress = 0;
    // The address cell's own address while its editor shows m_dwAddress.
    DWORD m_dwCellAddress = 0;
};

class GridEditTest : public ::testing::Test
{
protected:
    // Registers the window class of the address control once for the whole suite. The function is
    // looked up at run time, and if the library or the function isn't found the tests go on
    // without the call. The library stays loaded, since the control's window procedure lives in
    // it.
    static void SetUpTestSuite()
    {
        using init_t = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
        if (HMODULE hModule = ::LoadLibrary(_T("comctl32.dll")))
        {
            if (auto pfn = reinterpret_cast<init_t>(::GetProcAddress(hModule, "InitCommonControlsEx")))
            {
                INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_INTERNET_CLASSES};
                pfn(&icc);
            }
        }
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_grid.CreateIn(m_parent));
        // Four columns and four rows make the inner indices 0 to 3, so the cell (3, 3) used by the
        // drop-down test is the last one.
        m_grid.InsertColumns(0, 4, false);
        m_grid.InsertRows(0, 4, false);
    }
    void TearDown() override
    {
        m_grid.DestroyWindow();
        MSG msg;
        // The null window takes the tests' messages for the whole thread, so a table or snapshot
        // left by an ended loop can't reach the next test.
        while (::PeekMessage(&msg, nullptr, WM_APP, WM_APP + 10, PM_REMOVE))
        {}
    }
    CEditProbeCell* MakeCell(int nColumn, int nRow, LPCTSTR pszText)
    {
        // The cast is unchecked, so the position must be empty or already hold a CEditProbeCell.
        // Tests that put another class somewhere empty the position with AssignCells first.
        auto* pCell = static_cast<CEditProbeCell*>(m_grid.GetCell(nColumn, nRow, 0, 0, RUNTIME_CLASS(CEditProbeCell)));
        if (pCell != nullptr)
            pCell->SetText(pszText);
        return pCell;
    }
    // Edits (column, row) with the start text after posting the table's
    // messages into the loop.
    bool Edit(int nColumn, int nRow, LPCTSTR pszText, const std::vector<EditPosted>& vecPosted, int nColumnType = 0,
              int nRowType = 0)
    {
        // The table must be stored and its message posted before EditCell, which returns only when
        // the loop has ended. If EditCell refuses, the posted message stays queued and the caller
        // has to remove it. Apart from m_bSnapshot the recorded fields aren't reset, so a test
        // must assert m_bSnapshot before it reads them.
        m_grid.m_vecPosted = vecPosted;
        m_grid.m_bSnapshot = false;
        ::PostMessage(m_grid.m_hWnd, kEditPostTable, 0, 0);
        return m_grid.EditCell(nColumn, nRow, nColumnType, nRowType, false, pszText);
    }

    TestWindow m_parent{700, 500};
    CEditTestGridWnd m_grid;
};

TEST_F(GridEditTest, StartTextAndTheDeleteKeyInsideTheEditor)
{
    const EditPosted keyDelete = {true, WM_KEYDOWN, VK_DELETE, 0x01530001};
    // Differs from the key-down value in the two top bits, which Windows sets in a key release.
    const EditPosted keyDeleteUp = {true, WM_KEYUP, VK_DELETE, LPARAM(0xC1530001)};
    const struct
    {
        const char* pszName;
        LPCTSTR pszCellText;
        LPCTSTR pszStart;
        // The caret position before Delete, or -1 for a case that posts no keys and checks just
        // the start text.
        int nCaret;
        bool bReadOnly, bDeletePermitted;
        const char* pszExpected;
        // The selection expected afterwards. With "a\r\nb" and the caret at 1, Delete removes both
        // characters of the line break and leaves "ab" with the caret still at 1. In the read-only
        // case the character stays, but is left selected from 1 to 2.
        DWORD dwSelStart, dwSelEnd;
    } arrCases[] = {
        {"two letters replace the text", _T("old"), _T("ab"), -1, false, true, "ab", 2, 2},
        {"Delete takes the next character", _T("abc"), nullptr, 1, false, true, "ac", 1, 1},
        {"Delete takes a CR LF pair", _T("a\r\nb"), nullptr, 1, false, true, "ab", 1, 1},
        {"Delete takes a lone LF alone", _T("a\nbc"), nullptr, 1, false, true, "abc", 1, 1},
        {"Delete at the end takes nothing", _T("abc"), nullptr, 3, false, true, "abc", 3, 3},
        {"read-only: selected, not erased", _T("abc"), nullptr, 1, true, true, "abc", 1, 2},
        {"Delete not permitted is swallowed", _T("abc"), nullptr, 1, false, false, "abc", 1, 1},
    };
    for (const auto& c : arrCases)
    {
        SCOPED_TRACE(c.pszName);
        CEditProbeCell* pCell = MakeCell(1, 1, c.pszCellText);
        ASSERT_NE(nullptr, pCell);
        // The arguments are the bits to add and the bits to remove. Each case sets or clears the
        // style explicitly, because the loop works on one position and an earlier case may have
        // left the bit set.
        pCell->ModifyStyle(c.bReadOnly ? EGCS_READ_ONLY : 0, c.bReadOnly ? 0 : EGCS_READ_ONLY);
        pCell->m_bDeletePermitted = c.bDeletePermitted;
        std::vector<EditPosted> vecPosted;
        // Equal start and end place the caret without selecting: at 1 in "abc", Delete meets "b"
        // and leaves "ac".
        if (c.nCaret >= 0)
            vecPosted = {{true, EM_SETSEL, WPARAM(c.nCaret), LPARAM(c.nCaret)}, keyDelete, keyDeleteUp};
        ASSERT_TRUE(Edit(1, 1, c.pszStart, vecPosted));
        ASSERT_TRUE(m_grid.m_bSnapshot);
        EXPECT_EQ(c.pszExpected, m_grid.m_strText);
        EXPECT_EQ(c.dwSelStart, m_grid.m_dwSelStart);
        EXPECT_EQ(c.dwSelEnd, m_grid.m_dwSelEnd);
        EXPECT_EQ(CPoint(1, 1), m_grid.m_ptEditedAtSnapshot);
        // The end: no editor, no position, the grid focused.
        EXPECT_EQ(nullptr, m_grid.GetActiveEditorHwnd());
        EXPECT_EQ(CPoint(-1, -1), m_grid.GetEditedCell());
        EXPECT_EQ(nullptr, CExtGridWnd::GetActiveEditCell());
        // The focus must return to the grid although the editor window still exists, hidden, at
        // this point.
        EXPECT_EQ(m_grid.m_hWnd, ::GetFocus());
        ::DestroyWindow(m_grid.m_hWndSnapshotEditor);
    }
}

// With no message waiting the loop gives the cell its idle calls, then the
// thread's idle processing only while the toolkit's switch is on.
TEST_F(GridEditTest, TheThreadsIdleProcessingRunsOnlyWithTheSwitchOn)
{
    for (bool bEnabled : {false, true})
    {
        SCOPED_TRACE(bEnabled ? "on" : "off");
        CEditProbeCell* pCell = MakeCell(0, 0, _T("a"));
        ASSERT_NE(nullptr, pCell);
        pCell->m_bEndOnIdle = true;
        pCell->m_nIdleCalls = 0;
        EnableIdleUpdates(bEnabled);
        // The count runs over the whole test program, so only its growth during this edit says
        // anything.
        const LONG nBefore = g_nGridWindowTestsIdleCalls;
        // Calls EditCell directly and not through Edit: a posted table would bring a snapshot,
        // which could end the loop before it ever ran idle. Here the queue has to run empty, and
        // the cell then posts the end itself.
        const bool bEdited = m_grid.EditCell(0, 0, 0, 0, false, nullptr);
        // The switch reaches beyond this grid, so it is turned off before the assertion below,
        // which could leave the test early.
        EnableIdleUpdates(false);
        ASSERT_TRUE(bEdited);
        EXPECT_GE(pCell->m_nIdleCalls, 1);
        EXPECT_EQ(bEnabled, g_nGridWindowTestsIdleCalls > nBefore);
        EXPECT_EQ(CPoint(-1, -1), m_grid.GetEditedCell());
        MSG msg;
        // The message that ended the loop is still queued. Taking it out also keeps it from ending
        // the next pass before its first idle call.
        EXPECT_TRUE(::PeekMessage(&msg, m_grid.m_hWnd, WM_CANCELMODE, WM_CANCELMODE, PM_REMOVE));
        ::DestroyWindow(::FindWindowEx(m_grid.m_hWnd, nullptr, _T("EDIT"), nullptr));
    }
}

TEST_F(GridEditTest, ADigitStartsTheFirstFieldOfAnAddress)
{
    const struct
    {
        const char* pszName;
        LPCTSTR pszStart;
        DWORD dwAddress;
        // DWORD(-1) marks a case whose selection isn't compared. With "5" the first field 192
        // becomes 5, the others stay, and the caret stands after the one digit, at 1.
        DWORD dwSelStart;
    } arrCases[] = {
        {"digit 5", _T("5"), DWORD(MAKEIPADDRESS(5, 168, 0, 1)), 1},
        {"a letter leaves it", _T("x"), DWORD(MAKEIPADDRESS(192, 168, 0, 1)), DWORD(-1)},
    };
    for (const auto& c : arrCases)
    {
        SCOPED_TRACE(c.pszName);
        // Empties the position, so each case starts with a new cell and the unchecked cast below
        // meets the class it expects.
        m_grid.AssignCells(2, 2, nullptr, 1, 1, 0, 0, false);
        auto* pCell =
            static_cast<CExtGridCellIPAddress*>(m_grid.GetCell(2, 2, 0, 0, RUNTIME_CLASS(CExtGridCellIPAddress)));
        ASSERT_NE(nullptr, pCell);
        pCell->SetAddress(DWORD(MAKEIPADDRESS(192, 168, 0, 1)));
        ASSERT_TRUE(Edit(2, 2, c.pszStart, {}));
        ASSERT_TRUE(m_grid.m_bSnapshot);
        EXPECT_EQ(c.dwAddress, m_grid.m_dwAddress);
        // The editor shows it; the cell keeps its address until the edit
        // is applied.
        EXPECT_EQ(DWORD(MAKEIPADDRESS(192, 168, 0, 1)), m_grid.m_dwCellAddress);
        if (c.dwSelStart != DWORD(-1))
        {
            EXPECT_EQ(c.dwSelStart, m_grid.m_dwSelStart);
            EXPECT_EQ(c.dwSelStart, m_grid.m_dwSelEnd);
        }
        ::DestroyWindow(m_grid.m_hWndSnapshotEditor);
    }
}

TEST_F(GridEditTest, APressOutsideTheEditorEndsTheLoopAndStaysQueued)
{
    MakeCell(0, 0, _T("a"));
    CRect rcOther;
    ASSERT_TRUE(m_grid.GetCellRect(2, 2, 0, 0, nullptr, &rcOther));
    // A point in the editor's client coordinates, while the next one is in the grid's, matching
    // the window each press is posted to.
    const LPARAM lInside = MAKELPARAM(2, 2);
    const LPARAM lOther = MAKELPARAM(rcOther.CenterPoint().x, rcOther.CenterPoint().y);
    const struct
    {
        const char* pszName;
        EditPosted press;
        // True if the snapshot posted after the message is still reached. When the message ends
        // the loop, the snapshot is never taken.
        bool bLoopGoesOn;
    } arrCases[] = {
        {"right press inside the editor", {true, WM_RBUTTONDOWN, MK_RBUTTON, lInside}, true},
        {"right press on another cell", {false, WM_RBUTTONDOWN, MK_RBUTTON, lOther}, false},
        {"a menu command", {false, WM_COMMAND, MAKEWPARAM(100, 0), 0}, false},
        {"cancel mode", {false, WM_CANCELMODE, 0, 0}, false},
        {"the end of the application", {false, WM_QUIT, 3, 0}, false},
    };
    for (const auto& c : arrCases)
    {
        SCOPED_TRACE(c.pszName);
        // EditCell reports true even when a foreign message ends the loop: the result says that an
        // editor opened, not how the edit ended.
        ASSERT_TRUE(Edit(0, 0, nullptr, {c.press}));
        EXPECT_EQ(c.bLoopGoesOn, m_grid.m_bSnapshot);
        EXPECT_EQ(CPoint(-1, -1), m_grid.GetEditedCell());
        EXPECT_EQ(nullptr, m_grid.GetActiveEditorHwnd());
        if (!c.bLoopGoesOn)
        {
            // The ending message waits for the grid.
            MSG msg;
            // Found by window and number, which works for WM_QUIT too, because it was posted to
            // the grid like the others. It is removed so that it can't end the next case's loop.
            EXPECT_TRUE(::PeekMessage(&msg, m_grid.m_hWnd, c.press.nMessage, c.press.nMessage, PM_REMOVE));
            // The first editor's handle is used because no snapshot recorded one in these cases.
            EXPECT_FALSE(::IsWindowVisible(m_grid.m_hWndFirstEditor));
            EXPECT_EQ(m_grid.m_hWnd, ::GetFocus());
        }
        MSG msg;
        // A loop that ended early leaves its snapshot message behind. In the next case it would
        // arrive ahead of the table and hide the new editor before the press was posted.
        while (::PeekMessage(&msg, m_grid.m_hWnd, WM_APP, WM_APP + 10, PM_REMOVE))
        {}
        ::DestroyWindow(m_grid.m_hWndFirstEditor);
    }
}

TEST_F(GridEditTest, ASecondEditorNeedsTheReplaceFlagAndRunsInTheFirstLoop)
{
    MakeCell(0, 0, _T("first"));
    MakeCell(1, 0, _T("second"));
    m_grid.m_ptSecond = CPoint(1, 0);
    const int nBegins = CEditProbeCell::s_nBegins;
    ASSERT_TRUE(Edit(0, 0, nullptr, {{false, kEditSecondEditor, 0, 0}}));
    EXPECT_TRUE(m_grid.m_bSecondRefused);
    EXPECT_TRUE(m_grid.m_bSecondOpened);
    // The first edit and the replacing one make two. The refused attempt between them must not
    // reach OnBeginEdit, or the count would be three.
    EXPECT_EQ(nBegins + 2, CEditProbeCell::s_nBegins);
    // The first editor went; the loop went on with the second.
    EXPECT_FALSE(::IsWindow(m_grid.m_hWndFirstEditor));
    // The snapshot was already queued when the second editor opened, so recording the second
    // editor's text and position shows that the same loop went on with it.
    ASSERT_TRUE(m_grid.m_bSnapshot);
    EXPECT_EQ("second", m_grid.m_strText);
    EXPECT_EQ(CPoint(1, 0), m_grid.m_ptEditedAtSnapshot);
    EXPECT_EQ(CPoint(-1, -1), m_grid.GetEditedCell());
    ::DestroyWindow(m_grid.m_hWndSnapshotEditor);
}

TEST_F(GridEditTest, EachAreaNeedsItsBehaviourBit)
{
    // One outer row or column on each side gives the five areas of the cases below. The counts and
    // sizes are set first, and the layout is then computed from them.
    m_grid.SetTopOuterRowCount(1, false);
    m_grid.SetBottomOuterRowCount(1, false);
    m_grid.SetLeftOuterColumnCount(1, false);
    m_grid.SetRightOuterColumnCount(1, false);
    m_grid.SetOuterColumnWidth(true, 0, 60);
    m_grid.SetOuterColumnWidth(false, 0, 60);
    m_grid.SetIndexMapEntry(true, 0, 20);
    m_grid.SetIndexMapEntry(false, 0, 20);
    m_grid.InvalidateExtentCache();
    m_grid.RecalcScrollLayout();
    const struct
    {
        // The type 0 is the inner area, -1 and 1 are the outer ones. Row types -1 and 1 go with
        // the bits 0x1 and 0x2, column types -1 and 1 with 0x4 and 0x8, and the inner cells with
        // 0x10.
        int nColumnType, nRowType;
        DWORD dwBit;
    } arrCases[] = {{0, -1, 0x1}, {0, 1, 0x2}, {-1, 0, 0x4}, {1, 0, 0x8}, {0, 0, 0x10}};
    for (const auto& c : arrCases)
    {
        SCOPED_TRACE(testing::Message() << "bit " << c.dwBit);
        m_grid.AssignCells(0, 0, nullptr, 1, 1, c.nColumnType, c.nRowType, false);
        ASSERT_NE(nullptr, m_grid.GetCell(0, 0, c.nColumnType, c.nRowType, RUNTIME_CLASS(CEditProbeCell)));
        const int nBegins = CEditProbeCell::s_nBegins;
        // Clears the five bits and sets the other four: for 0x4 that is 0x1B. A refusal then comes
        // from the one missing bit, and no other bit stands in for it.
        m_grid.ModifyBehaviourWord(0x1F & ~c.dwBit, 0x1F, false);
        EXPECT_FALSE(Edit(0, 0, nullptr, {}, c.nColumnType, c.nRowType));
        EXPECT_EQ(nBegins, CEditProbeCell::s_nBegins);
        MSG msg;
        // The refused edit ran no loop, so its table message is still waiting. Left there, it
        // would make the next loop post the table and a snapshot twice.
        while (::PeekMessage(&msg, m_grid.m_hWnd, kEditPostTable, kEditPostTable, PM_REMOVE))
        {}
        // The reverse of the first half: with this bit alone, editing the area must succeed.
        m_grid.ModifyBehaviourWord(c.dwBit, 0x1F, false);
        EXPECT_TRUE(Edit(0, 0, nullptr, {}, c.nColumnType, c.nRowType));
        EXPECT_EQ(nBegins + 1, CEditProbeCell::s_nBegins);
        EXPECT_TRUE(m_grid.m_bSnapshot);
        ::DestroyWindow(m_grid.m_hWndSnapshotEditor);
    }
    // An outer corner is never edited.
    m_grid.ModifyBehaviourWord(0x1F, 0, false);
    EXPECT_FALSE(m_grid.EditCell(0, 0, -1, -1, false, nullptr));
}

void EditPutClipboardText(const char* pszText)
{
    // A failed assertion leaves just this helper, and the calling test goes on.
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    // The size includes the terminating zero, which CF_TEXT needs to mark its end.
    const size_t nBytes = strlen(pszText) + 1;
    // The clipboard takes movable memory and owns the block once it has accepted it, so it isn't
    // freed here.
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, nBytes);
    memcpy(::GlobalLock(h), pszText, nBytes);
    ::GlobalUnlock(h);
    ::SetClipboardData(CF_TEXT, h);
    ::CloseClipboard();
}

std::string EditClipboardText()
{
    std::string s;
    // The marker differs from every expected text, so a clipboard that can't be opened shows up as
    // such in the failure message.
    if (!::OpenClipboard(nullptr))
        return "<not open>";
    if (HGLOBAL h = ::GetClipboardData(CF_TEXT))
    {
        // Copied while locked, because the block belongs to the clipboard and may go away after it
        // is closed. Without text on the clipboard the result is empty.
        s = static_cast<const char*>(::GlobalLock(h));
        ::GlobalUnlock(h);
    }
    ::CloseClipboard();
    return s;
}

// The modifier keys held in the thread's keyboard state.
void EditHoldModifiers(bool bCtrl, bool bShift)
{
    // Starts from the present state, so keys other than the modifiers written below keep theirs.
    BYTE arrState[256] = {};
    ::GetKeyboardState(arrState);
    // The high bit 0x80 means held down. The general and the left key are set together, so code
    // that asks for either sees the same state.
    arrState[VK_CONTROL] = arrState[VK_LCONTROL] = bCtrl ? 0x80 : 0;
    arrState[VK_SHIFT] = arrState[VK_LSHIFT] = bShift ? 0x80 : 0;
    ::SetKeyboardState(arrState);
}

TEST_F(GridEditTest, ClipboardKeysInsideTheEditorActOnIt)
{
    // Each case starts with "abc", its "a" selected, and "clip" on the clipboard. Cutting leaves
    // "bc" and puts "a" on the clipboard, pasting replaces "a" and gives "clipbc", and Ctrl+X in a
    // read-only cell changes just the clipboard.
    const struct
    {
        const char* pszName;
        bool bCtrl, bShift;
        UINT nKey;
        bool bReadOnly;
        const char* pszExpected;
        const char* pszClipboard;
    } arrCases[] = {
        {"Ctrl+A selects all", true, false, 'A', false, "abc", "clip"},
        {"Ctrl+X cuts", true, false, 'X', false, "bc", "a"},
        {"Shift+Delete cuts", false, true, VK_DELETE, false, "bc", "a"},
        {"read-only: Ctrl+X copies", true, false, 'X', true, "abc", "a"},
        {"Ctrl+C copies", true, false, 'C', false, "abc", "a"},
        {"Ctrl+V pastes", true, false, 'V', false, "clipbc", "clip"},
        {"Shift+Insert pastes", false, true, VK_INSERT, false, "clipbc", "clip"},
    };
    for (const auto& c : arrCases)
    {
        SCOPED_TRACE(c.pszName);
        // Put back for each case, since the cut and copy cases leave "a" there.
        EditPutClipboardText("clip");
        CEditProbeCell* pCell = MakeCell(1, 1, _T("abc"));
        ASSERT_NE(nullptr, pCell);
        pCell->ModifyStyle(c.bReadOnly ? EGCS_READ_ONLY : 0, c.bReadOnly ? 0 : EGCS_READ_ONLY);
        // A key message carries no modifiers, so they must be held in the keyboard state for as
        // long as the loop runs.
        EditHoldModifiers(c.bCtrl, c.bShift);
        const bool bEdited = Edit(
            1, 1, nullptr,
            {{true, EM_SETSEL, 0, 1}, {true, WM_KEYDOWN, c.nKey, 1}, {true, WM_KEYUP, c.nKey, LPARAM(0xC0000001)}});
        // Released before the assertions, so a failing case can't leave Ctrl or Shift held for
        // later tests.
        EditHoldModifiers(false, false);
        ASSERT_TRUE(bEdited);
        ASSERT_TRUE(m_grid.m_bSnapshot);
        EXPECT_EQ(c.pszExpected, m_grid.m_strText);
        EXPECT_EQ(c.pszClipboard, EditClipboardText());
        if (c.nKey == 'A')
        {
            EXPECT_EQ(0u, m_grid.m_dwSelStart);
            EXPECT_EQ(3u, m_grid.m_dwSelEnd);
        }
        ::DestroyWindow(m_grid.m_hWndSnapshotEditor);
    }
}

TEST_F(GridEditTest, ACellWithoutAnEditorDropsItsListDown)
{
    const struct
    {
        const char* pszName;
        DWORD dwStyle;
        bool bEnabled;
        int nDropDowns;
    } arrCases[] = {
        {"drop-down button", EGCS_BUTTON_DROPDOWN, true, 1},
        {"disabled button", EGCS_BUTTON_DROPDOWN, false, 0},
        {"check box with a drop-down button", EGCS_BUTTON_DROPDOWN | EGCS_CHK_CHECK, true, 0},
        {"no drop-down button", 0, true, 0},
    };
    for (const auto& c : arrCases)
    {
        SCOPED_TRACE(c.pszName);
        // A new cell for each case, so neither the style added below nor the click count carries
        // over.
        m_grid.AssignCells(3, 3, nullptr, 1, 1, 0, 0, false);
        auto* pCell = static_cast<CEditProbeListCell*>(m_grid.GetCell(3, 3, 0, 0, RUNTIME_CLASS(CEditProbeListCell)));
        ASSERT_NE(nullptr, pCell);
        pCell->ModifyStyle(c.dwStyle);
        pCell->m_bEnabled = c.bEnabled;
        // False even when the list drops down, because no editor was opened. The click count is
        // what tells the cases apart: a disabled button or a check box style gives 0.
        EXPECT_FALSE(m_grid.EditCell(3, 3, 0, 0, false, nullptr));
        EXPECT_EQ(c.nDropDowns, pCell->m_nDropDowns);
        EXPECT_EQ(nullptr, CExtGridWnd::GetActiveEditCell());
        EXPECT_EQ(CPoint(-1, -1), m_grid.GetEditedCell());
    }
}

TEST_F(GridEditTest, TheEditorRectangleIsFittedIntoTheClientBeforeTheEditorOpens)
{
    // Allows editing of inner cells, the 0x10 area of the behaviour word, so the call below gets
    // as far as the cell.
    m_grid.ModifyBehaviourWord(0x10, 0, false);
    ASSERT_NE(nullptr, m_grid.GetCell(1, 2, 0, 0, RUNTIME_CLASS(CEditProbeRectCell)));
    CRect rcClient;
    m_grid.GetClientRect(&rcClient);
    // Sticks out of the client by 20 on the left and 50 on the right, while 10 to 30 lies inside
    // vertically. The fitted rectangle must lose both overhangs and keep its top and bottom.
    const CRect rcWide(-20, 10, rcClient.right + 50, 30);
    // Emptied first, so a call that never reaches OnBeginEdit can't pass with an old rectangle.
    CEditProbeRectCell::s_rcEditor.SetRectEmpty();
    // Called directly, because EditCell takes no rectangles. The false result comes from the
    // cell's null editor and doesn't mean that the rectangle was refused.
    EXPECT_FALSE(m_grid.BeginInplaceEdit(1, 2, 1, 2, 0, 0, rcWide, rcWide, rcWide, false, nullptr, nullptr));
    EXPECT_EQ(CRect(0, 10, rcClient.right, 30), CEditProbeRectCell::s_rcEditor);
}

} // namespace
