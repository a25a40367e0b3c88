// The text editor on a real grid, driven by real keys inside the editing
// loop: how editing ends (stored or not, the last key, the grid's commit),
// the caret at the start, leaving for the neighbour cell, the live
// validation and its restore, the final validation, auto-size, the
// clipboard keys as the editor receives them, and WM_QUIT.
#include "tests/toolkit/grid/editors/editors_test_grid.h"

#include "tests/support/message_recorder.h"
#include "tests/support/pixel_capture.h"
#include "toolkit/grid/cells/grid_cell_grid.h"
#include "toolkit/frame/edit_hot_key.h"
#include "toolkit/frame/edit_system_number.h"
#include "toolkit/frame/edit_with_behavior.h"
#include "toolkit/grid/editors/grid_inplace_edit.h"
#include "toolkit/pickers/date_time_wnd.h"
#include "toolkit/pickers/duration_wnd.h"
#include "toolkit/pickers/ll_edit_wnd.h"
#include "toolkit/pickers/slider_wnd.h"

namespace {

using test_support::KeyPress;
// Runs the editing scenarios on the fixture's 4 by 4 grid. The first step of a script usually
// opens an editor and stays in its loop, and the following steps run from the timer inside that
// loop. Results that exist only during editing are therefore copied into locals by a step, while
// the cell text and the recorded commits are checked after Run returns.
class InplaceEditTest : public EditorsTest
{
public:
    // A click on the parent beside the grid, without pumping: the editing
    // loop sees it.
    void ClickAway()
    {
        // The point is in the 640 by 400 client area of the parent but outside the grid, which
        // covers 10 to 410 across and 10 to 210 down. It is converted because mouse input works in
        // screen coordinates.
        POINT pt = {600, 350};
        ::ClientToScreen(*m_pParent, &pt);
        test_support::MouseMoveTo(pt);
        test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
        test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    }
};

// Every case writes "xyz" into the open editor and then ends editing in its own way. The cell then
// holds "xyz" or still "ab", which shows whether the text was stored.
TEST_F(InplaceEditTest, HowEditingEndsDecidesWhatIsStored)
{
    const struct
    {
        const char* pszName;
        bool bReadOnly;
        // Gets the fixture as an argument, so the table's lambdas need no captures.
        std::function<void(InplaceEditTest&)> fnEnd;
        bool bStored;
        // The last editing key expected afterwards. It is 0 for the endings that no key caused.
        int nKey;
    } arrCases[] = {
        {"Enter", false, [](InplaceEditTest&) { KeyPress(VK_RETURN); }, true, VK_RETURN},
        {"Enter, read-only", true, [](InplaceEditTest&) { KeyPress(VK_RETURN); }, false, VK_RETURN},
        {"Escape", false, [](InplaceEditTest&) { KeyPress(VK_ESCAPE); }, false, VK_ESCAPE},
        {"Escape, read-only", true, [](InplaceEditTest&) { KeyPress(VK_ESCAPE); }, false, VK_ESCAPE},
        {"focus loss (a click elsewhere)", false, [](InplaceEditTest& t) { t.ClickAway(); }, true, 0},
        {"focus loss, read-only", true, [](InplaceEditTest& t) { t.ClickAway(); }, true, 0},
        {"deactivation", false, [](InplaceEditTest& t) { ::SendMessage(t.Editor(), WM_ACTIVATEAPP, FALSE, 0); }, false,
         0},
        {"deactivation, read-only", true,
         [](InplaceEditTest& t) { ::SendMessage(t.Editor(), WM_ACTIVATEAPP, FALSE, 0); }, false, 0},
        {"cancel mode", false, [](InplaceEditTest& t) { ::SendMessage(t.Editor(), WM_CANCELMODE, 0, 0); }, false, 0},
    };
    for (const auto& c : arrCases)
    {
        SCOPED_TRACE(c.pszName);
        Cell(1, 1)->SetText("ab");
        // Sets or removes the style in each case, because all the cases use the same cell and a
        // read-only case must not affect the next one.
        Cell(1, 1)->ModifyStyle(c.bReadOnly ? EGCS_READ_ONLY : 0, c.bReadOnly ? 0 : EGCS_READ_ONLY);
        // A value that no case expects. Finding 0 afterwards therefore proves that the editing
        // itself reset the key.
        m_pGrid->SetLastEditKey(-1);
        m_pGrid->m_vecCommits.clear();
        m_pGrid->m_vecSaved.clear();
        bool bActivated = true, bReadOnlyStyle = false;
        Run({EditStep(1, 1),
             [&] {
                 // The style is read while the editor is open, since the window no longer exists
                 // when Run returns. WM_SETTEXT below changes the text even in a read-only edit,
                 // so those cases also have a change that could be stored.
                 bReadOnlyStyle = (::GetWindowLong(Editor(), GWL_STYLE) & ES_READONLY) != 0;
                 ::SendMessage(Editor(), WM_SETTEXT, 0, LPARAM("xyz"));
                 // An activation changes nothing.
                 ::SendMessage(Editor(), WM_ACTIVATEAPP, TRUE, 0);
                 bActivated = Editor() != nullptr;
             },
             [&] { c.fnEnd(*this); }});
        EXPECT_TRUE(bActivated);
        EXPECT_EQ(c.bReadOnly, bReadOnlyStyle);
        EXPECT_EQ(nullptr, Editor());
        EXPECT_EQ(c.bStored ? "xyz" : "ab", CellText(1, 1));
        // Exactly one applied edit is expected in every case. An ending that stores nothing still
        // reports once, with the flag false.
        EXPECT_EQ(std::vector<bool>{c.bStored}, m_pGrid->m_vecSaved);
        EXPECT_EQ(c.nKey, m_pGrid->GetLastEditKey());
        // The grid hears of a commit only when the text was stored. The assertion also guards the
        // access to element 0 below.
        ASSERT_EQ(c.bStored ? 1u : 0u, m_pGrid->m_vecCommits.size());
        if (c.bStored)
        {
            EXPECT_EQ(c.nKey, m_pGrid->m_vecCommits[0].nKey);
        }
    }
}

// The same keys give two results. In a wrapped cell, A, Ctrl+Enter, B leaves "a\r\nb" in an editor
// that is still open; in a single-line cell, Ctrl+Enter ends editing and stores "a".
TEST_F(InplaceEditTest, CtrlEnterMakesANewLineOnlyInAWrappedCell)
{
    for (bool bWrapped : {true, false})
    {
        SCOPED_TRACE(bWrapped ? "wrapped" : "single line");
        Cell(1, 1)->SetText("");
        Cell(1, 1)->ModifyStyleEx(bWrapped ? EGCSEX_WRAP_WORDS : 0, bWrapped ? 0 : EGCSEX_WRAP_WORDS);
        m_pGrid->SetLastEditKey(-1);
        std::string strText;
        bool bOpen = false;
        Run({EditStep(1, 1), [] { KeyPress('A'); }, [] { KeyPress(VK_RETURN, {VK_CONTROL}); },
             [&] {
                 // B is typed only into an open editor. Otherwise the key would go to the grid and
                 // could start something new there.
                 bOpen = Editor() != nullptr;
                 if (bOpen)
                     KeyPress('B');
             },
             [&] {
                 // Without an editor the handle is null and the text stays empty, which is why the
                 // text is compared only in the wrapped case.
                 strText = WindowText(Editor());
                 if (Editor() != nullptr)
                     KeyPress(VK_ESCAPE);
             }});
        EXPECT_EQ(bWrapped, bOpen);
        if (bWrapped)
            EXPECT_EQ("a\r\nb", strText);
        else
        {
            EXPECT_EQ("a", CellText(1, 1));
            EXPECT_EQ(VK_RETURN, m_pGrid->GetLastEditKey());
        }
    }
}

// The editor made directly, as the cell makes it, with a cell edited
// before; the grid taking the focus ends it.
TEST_F(InplaceEditTest, TheCaretStartsByTheCellEditedBefore)
{
    const struct
    {
        const char* pszName;
        // The cell edited before, while the new editor is on column 2, row 2. Coming from column 1
        // in the same row counts as moving right, and from column 3 as moving left; -1 means there
        // was none.
        LONG nLastColumn, nLastRow;
        DWORD dwStyleEx;
        // Selection start and end in x and y. For "text", (0, 4) is everything selected, (0, 0)
        // the caret at the start and (4, 4) the caret at the end.
        CPoint ptSel;
    } arrCases[] = {
        {"moved right", 1, 2, 0, CPoint(0, 0)},
        {"moved left", 3, 2, 0, CPoint(4, 4)},
        {"another row", 1, 1, 0, CPoint(0, 4)},
        {"no cell before", -1, -1, 0, CPoint(0, 4)},
        {"no selection wanted", -1, -1, EGCSEX_EDITOR_NO_SELECT, CPoint(0, 0)},
    };
    for (const auto& c : arrCases)
    {
        SCOPED_TRACE(c.pszName);
        CExtGridCell* pCell = Cell(2, 2);
        pCell->SetText("text");
        // The bit is always in the removal mask and is added back only where the case has it. The
        // last case passes it in both, so it relies on removal being applied before addition.
        pCell->ModifyStyleEx(c.dwStyleEx, EGCSEX_EDITOR_NO_SELECT);
        CRect rcItem, rcCell;
        ASSERT_TRUE(m_pGrid->GetCellRect(2, 2, 0, 0, &rcItem, &rcCell));
        auto* pEdit = new CExtGridInplaceEdit(nullptr, *m_pGrid, *pCell, 2, 2, 2, 2, 0, 0, rcItem, rcCell, rcCell,
                                              c.nLastColumn, c.nLastRow);
        ASSERT_TRUE(pEdit->CreateEditor());
        // The handle is kept in a local because it is needed after the focus change below, when
        // the editor's window is gone and pEdit must not be used.
        const HWND hWnd = pEdit->m_hWnd;
        EXPECT_EQ(hWnd, ::GetFocus());
        EXPECT_EQ("text", WindowText(hWnd));
        EXPECT_EQ(c.ptSel, Selection(hWnd));
        // One pixel over the cell on every side, inside the margins.
        CRect rcWnd = test_support::WindowRectIn(hWnd, m_pGrid->m_hWnd);
        CRect rcExpected(rcCell);
        rcExpected.InflateRect(1, 1);
        EXPECT_EQ(rcExpected, rcWnd);
        m_pGrid->SetFocus();
        EXPECT_FALSE(::IsWindow(hWnd));
    }
}

// The margins in the editor's own background (the grid's window colour
// without one) and the one-pixel frame in the grid's colour 21 unless the
// cell asks for none.
TEST_F(InplaceEditTest, TheEditorPaintsItsMarginsAndFrame)
{
    const COLORREF clrFrame = CellGridColor(m_pGrid, COLOR_3DDKSHADOW);
    const COLORREF clrWindow = CellGridColor(m_pGrid, COLOR_WINDOW);
    const struct
    {
        const char* pszName;
        // COLORREF(-1) stands for a cell without a background of its own, which makes the grid's
        // window colour the expected margin.
        COLORREF clrBack;
        DWORD dwStyleEx;
        // The expected colours of the outermost pixel and of the margin inside it. Without a frame
        // the two are the same, as the margin then reaches the edge.
        COLORREF clrCorner, clrMargin;
    } arrCases[] = {
        {"framed, own background", RGB(200, 220, 240), 0, clrFrame, RGB(200, 220, 240)},
        {"framed, the window colour", COLORREF(-1), 0, clrFrame, clrWindow},
        {"no frame", RGB(200, 220, 240), EGCSEX_EDITOR_NO_FRAME, RGB(200, 220, 240), RGB(200, 220, 240)},
    };
    for (const auto& c : arrCases)
    {
        SCOPED_TRACE(c.pszName);
        CExtGridCell* pCell = Cell(2, 2);
        pCell->SetBackColorAt(0, c.clrBack);
        pCell->ModifyStyleEx(c.dwStyleEx, EGCSEX_EDITOR_NO_FRAME);
        CRect rcItem, rcCell;
        ASSERT_TRUE(m_pGrid->GetCellRect(2, 2, 0, 0, &rcItem, &rcCell));
        auto* pEdit =
            new CExtGridInplaceEdit(nullptr, *m_pGrid, *pCell, 2, 2, 2, 2, 0, 0, rcItem, rcCell, rcCell, -1, -1);
        ASSERT_TRUE(pEdit->CreateEditor());
        const HWND hWnd = pEdit->m_hWnd;
        // Three pixels on the left and two on each other side. The points sampled below depend on
        // these widths.
        EXPECT_EQ(CRect(3, 2, 2, 2), CRect(pEdit->m_rcNcMargins));
        ::RedrawWindow(hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        test_support::PixelCapture capture;
        ASSERT_TRUE(capture.CaptureWindow(hWnd, false));
        // Two opposite corners show that the frame follows the whole window size and not only the
        // top left.
        EXPECT_EQ(c.clrCorner, capture.GetPixel(0, 0));
        EXPECT_EQ(c.clrCorner, capture.GetPixel(capture.Width() - 1, capture.Height() - 1));
        // Pixel (1, 1) is just inside the frame, and x = 2 is the last column of the three-pixel
        // left margin. Both are outside the client area, so the text cannot disturb them.
        EXPECT_EQ(c.clrMargin, capture.GetPixel(1, 1));
        EXPECT_EQ(c.clrMargin, capture.GetPixel(2, capture.Height() / 2));
        m_pGrid->SetFocus();
        EXPECT_FALSE(::IsWindow(hWnd));
    }
}

// A password cell's editor hides its characters; a text limit reaches the
// editor; the cell sees the editor's messages only until the end begins,
// and swallows Alt alone.
TEST_F(InplaceEditTest, TheEditorTakesTheCellsOptionsAndRoutesMessagesToIt)
{
    // Removes the string cell that SetUp put here, so that the next request makes a password cell.
    // The static_cast relies on the cell really having that class.
    m_pGrid->AssignCells(2, 2, nullptr, 1, 1, 0, 0, false);
    auto* pCell = static_cast<CExtGridCellPassword*>(Cell(2, 2, RUNTIME_CLASS(CExtGridCellPassword)));
    ASSERT_NE(nullptr, pCell);
    pCell->SetText("secret");
    // Shorter than the six characters of "secret". An edit control's limit restricts what the user
    // enters and not text set by the program, so the whole text is still there further down.
    pCell->SetTextLimit(3);
    CRect rcItem, rcCell;
    ASSERT_TRUE(m_pGrid->GetCellRect(2, 2, 0, 0, &rcItem, &rcCell));
    // The cell creates the editor and returns only its window handle. The object is looked up from
    // the handle afterwards.
    const HWND hWnd = pCell->OnBeginEdit(m_pGrid, m_pGrid, 2, 2, 2, 2, 0, 0, rcItem, rcCell, rcCell);
    ASSERT_NE(nullptr, hWnd);
    EXPECT_NE(0, ::GetWindowLong(hWnd, GWL_STYLE) & ES_PASSWORD);
    EXPECT_EQ('*', ::SendMessage(hWnd, EM_GETPASSWORDCHAR, 0, 0));
    EXPECT_EQ(3, ::SendMessage(hWnd, EM_GETLIMITTEXT, 0, 0));
    auto* pEdit = dynamic_cast<CExtGridInplaceEdit*>(CWnd::FromHandlePermanent(hWnd));
    ASSERT_NE(nullptr, pEdit);
    // Messages built by hand and passed directly to PreTranslateMessage, so the routing is tested
    // without the editing loop. The low word of lParam is the repeat count, and the scan code is
    // above it.
    MSG msgAlt = {hWnd, WM_KEYDOWN, VK_MENU, 0x00380001, 0, {0, 0}};
    MSG msgKey = {hWnd, WM_KEYDOWN, 'A', 0x001E0001, 0, {0, 0}};
    // TRUE means the message was consumed and goes no further. Alt is consumed, and the letter is
    // left for normal handling.
    EXPECT_TRUE(pEdit->PreTranslateMessage(&msgAlt));
    EXPECT_FALSE(pEdit->PreTranslateMessage(&msgKey));
    // An Alt+keypad character being collected keeps its Alt.
    pEdit->ModifyOptions(0, CExtEditBase::OPT_ALT_COLLECTING);
    // Asks the cell directly with the option set, to show that the exception is made in the cell.
    // The option is removed again so that the later Alt check is not affected by it.
    EXPECT_FALSE(pCell->OnEditorMessage(msgAlt, hWnd, m_pGrid, 2, 2, 2, 2, 0, 0, rcItem, rcCell, rcCell));
    pEdit->ModifyOptions(CExtEditBase::OPT_ALT_COLLECTING, 0);
    // All keys and characters wanted; Tab inserts nothing.
    EXPECT_EQ(0x87, ::SendMessage(hWnd, WM_GETDLGCODE, 0, 0));
    ::SendMessage(hWnd, EM_SETSEL, 0, 0);
    ::SendMessage(hWnd, WM_CHAR, '\t', 0x000F0001);
    EXPECT_EQ("secret", WindowText(hWnd));
    // Works as a latch: the first call gets the right to end editing and each later call is
    // refused. This is what keeps two causes of ending from both applying the text.
    ASSERT_TRUE(pEdit->BeginEnding());
    EXPECT_FALSE(pEdit->BeginEnding());
    // The same message that was consumed above now passes, because the cell is no longer asked
    // once the ending has begun.
    EXPECT_FALSE(pEdit->PreTranslateMessage(&msgAlt));
    // Ending already begun: the focus leaving ends nothing more.
    m_pGrid->m_vecSaved.clear();
    ::DestroyWindow(hWnd);
    // Not even an unsaved edit is reported when the window goes away after the latch was taken.
    EXPECT_TRUE(m_pGrid->m_vecSaved.empty());
    EXPECT_EQ("secret", CellText(2, 2));
}

TEST_F(InplaceEditTest, ArrowsLeaveForTheNeighbourCellWhereTheGridAllows)
{
    const struct
    {
        const char* pszName;
        int nColumn;
        // The selection set before the key is pressed. Left and Right leave the cell only with an
        // empty selection at the matching end of the text.
        CPoint ptSel;
        WORD vk;
        // In these cases 0x20 lets Left and Right leave the cell and 0x40 does so for Up and Down.
        // The two high bits let the focus move but keep a new editor from opening, 0x40000000 for
        // the column move and 0x80000000 for the row move.
        DWORD dwBehaviour;
        // The cell being edited and the focused cell after the key. (-1, -1) means that no editor
        // is open, which is expected where the focus moves without a restart.
        CPoint ptEdited, ptFocus;
        // Shows where the caret lands. Right from column 1 opens column 2 with the caret at 0,
        // Left from column 2 opens column 1 with it at 2, and Down selects all of "ab". Where the
        // cell is not left, the key acts inside the edit control: from (0, 2), Right collapses the
        // selection to 2.
        CPoint ptSelAfter;
    } arrCases[] = {
        {"Right at the end", 1, {2, 2}, VK_RIGHT, 0x20, {2, 1}, {2, 1}, {0, 0}},
        {"Right inside the text", 1, {1, 1}, VK_RIGHT, 0x20, {1, 1}, {1, 1}, {2, 2}},
        {"Right with a selection", 1, {0, 2}, VK_RIGHT, 0x20, {1, 1}, {1, 1}, {2, 2}},
        {"Right in the last column", 3, {2, 2}, VK_RIGHT, 0x20, {3, 1}, {3, 1}, {2, 2}},
        {"Right without the bit", 1, {2, 2}, VK_RIGHT, 0, {1, 1}, {1, 1}, {2, 2}},
        {"Left at the start", 2, {0, 0}, VK_LEFT, 0x20, {1, 1}, {1, 1}, {2, 2}},
        {"Left in the first column", 0, {0, 0}, VK_LEFT, 0x20, {0, 1}, {0, 1}, {0, 0}},
        {"Down", 1, {1, 1}, VK_DOWN, 0x40, {1, 2}, {1, 2}, {0, 2}},
        {"Up without the bit", 1, {1, 1}, VK_UP, 0x20, {1, 1}, {1, 1}, {0, 0}},
        {"Right, no restart", 1, {2, 2}, VK_RIGHT, 0x20 | 0x40000000, {-1, -1}, {2, 1}, {0, 0}},
        {"Down, no restart", 1, {1, 1}, VK_DOWN, 0x40 | 0x80000000, {-1, -1}, {1, 2}, {0, 0}},
    };
    for (const auto& c : arrCases)
    {
        SCOPED_TRACE(c.pszName);
        // All four bits are cleared and the case's own added, so no case inherits behaviour from
        // the one before.
        m_pGrid->ModifyBehaviourWord(c.dwBehaviour, 0x20 | 0x40 | 0x40000000 | 0x80000000, false);
        m_pGrid->SetFocusCell(CPoint(c.nColumn, 1));
        // (-2, -2) matches no expected value. If the reading step never ran, it could not be taken
        // for (-1, -1), which means no editor.
        CPoint ptEdited(-2, -2), ptFocus, ptSel;
        Run({EditStep(c.nColumn, 1),
             [&] {
                 ::SendMessage(Editor(), EM_SETSEL, c.ptSel.x, c.ptSel.y);
                 // The key is only queued here. The result is read in the next step, after the
                 // loop has had a chance to process it.
                 KeyPress(c.vk);
             },
             [&] {
                 ptEdited = Editor() != nullptr ? m_pGrid->GetEditedCell() : CPoint(-1, -1);
                 ptFocus = m_pGrid->GetFocusCell();
                 ptSel = Selection(Editor());
             },
             [&] {
                 // Closes the editor that stayed or was reopened in the neighbour cell, since the
                 // loop would otherwise run on until Run cancels it.
                 if (Editor() != nullptr)
                     KeyPress(VK_ESCAPE);
             }});
        EXPECT_EQ(c.ptEdited, ptEdited);
        EXPECT_EQ(c.ptFocus, ptFocus);
        // The selection means something only when an editor is open. With a null handle it reads
        // as (0, 0), whatever happened.
        if (c.ptEdited.x >= 0)
        {
            EXPECT_EQ(c.ptSelAfter, ptSel);
        }
        EXPECT_EQ(nullptr, Editor());
    }
}

TEST_F(InplaceEditTest, ARefusedChangeIsUndoneWithoutValidatingTheRestore)
{
    // Refuses any text with a digit in it, so the "ab" the cell starts with is accepted and typing
    // 1 is not.
    m_pGrid->m_fnValidate = [](const CString& strText, bool, HWND) { return strText.FindOneOf("0123456789") < 0; };
    std::string strText;
    CPoint ptSel;
    std::vector<std::string> vecValidated;
    Run({EditStep(1, 1), [&] { ::SendMessage(Editor(), EM_SETSEL, 1, 1); },
         [&] {
             // Drops whatever was validated while the editor opened, so that the list holds only
             // what the key causes.
             m_pGrid->m_vecValidated.clear();
             KeyPress('1');
         },
         [&] {
             strText = WindowText(Editor());
             ptSel = Selection(Editor());
             // Copied before Enter is pressed, because the final validation adds an entry of its
             // own to the grid's list.
             vecValidated = m_pGrid->m_vecValidated;
         },
         [] { KeyPress(VK_RETURN); }});
    EXPECT_EQ("ab", strText);
    // The caret is restored along with the text. Typing 1 at position 1 gave "a1b" with the caret
    // at 2, and undoing it puts the caret back at 1.
    EXPECT_EQ(CPoint(1, 1), ptSel);
    // The key, the refused character; nothing for the restore.
    EXPECT_EQ((std::vector<std::string>{"ab", "a1b"}), vecValidated);
    EXPECT_EQ("ab", CellText(1, 1));
}

// Disturbs the ending at its most delicate point, inside the final validation callback, where the
// editor can lose the focus or its window before the text has been applied.
TEST_F(InplaceEditTest, TheFinalValidationDecidesAndEndsOnce)
{
    const struct
    {
        const char* pszName;
        bool bAccept;
        bool bTakeFocus;
        bool bDestroy;
    } arrCases[] = {
        {"refused at the end", false, false, false},
        {"the focus lost during the final validation", true, true, false},
        {"the editor destroyed during the final validation", true, false, true},
    };
    for (const auto& c : arrCases)
    {
        SCOPED_TRACE(c.pszName);
        Cell(1, 1)->SetText("ab");
        m_pGrid->m_vecSaved.clear();
        m_pGrid->m_vecCommits.clear();
        m_pGrid->m_fnValidate = [&](const CString&, bool bEndEdit, HWND hWndEditor) {
            // Giving the focus to the grid would normally end editing by itself. Here an ending is
            // already under way, so it must not start a second one.
            if (bEndEdit && c.bTakeFocus)
                m_pGrid->SetFocus();
            if (bEndEdit && c.bDestroy)
                ::DestroyWindow(hWndEditor);
            // Live validation always accepts, so "xy" gets into the editor and only the final
            // decision differs between the cases.
            return !bEndEdit || c.bAccept;
        };
        Run({EditStep(1, 1), [&] { ::SendMessage(Editor(), WM_SETTEXT, 0, LPARAM("xy")); },
             [] { KeyPress(VK_RETURN); }});
        // The callback refers to the current case, so it is removed before the loop moves on.
        m_pGrid->m_fnValidate = nullptr;
        // A destroyed editor applies nothing.
        const bool bStored = c.bAccept && !c.bDestroy;
        EXPECT_EQ(bStored ? "xy" : "ab", CellText(1, 1));
        // A refusal reports one unsaved edit and the focus loss one saved edit, not two. A
        // destroyed editor reports none.
        EXPECT_EQ(c.bDestroy ? std::vector<bool>{} : std::vector<bool>{c.bAccept}, m_pGrid->m_vecSaved);
        EXPECT_EQ(bStored ? 1u : 0u, m_pGrid->m_vecCommits.size());
        EXPECT_EQ(nullptr, Editor());
    }
}

// Takes six snapshots of the editor's rectangle while the text grows and shrinks. The numbers
// beside the steps are the indices into vecRects that the checks below use.
TEST_F(InplaceEditTest, AnAutoSizeEditorFollowsItsTextWithinTheClient)
{
    CExtGridCell* pCell = Cell(1, 1);
    pCell->SetText("");
    pCell->ModifyStyleEx(EGCSEX_EDITOR_AUTO_SIZE);
    CRect rcClient;
    // The client area is in the same coordinates as the snapshots, which are taken relative to the
    // grid, so the right edges can be compared directly.
    m_pGrid->GetClientRect(&rcClient);
    std::vector<CRect> vecRects;
    const auto fnRect = [&] { vecRects.push_back(test_support::WindowRectIn(Editor(), m_pGrid->m_hWnd)); };
    std::vector<std::function<void()>> vecSteps = {EditStep(1, 1), fnRect};
    // Each key is a step of its own, so the editor handles it and resizes before the next one
    // comes.
    for (int i = 0; i < 14; ++i)
        vecSteps.push_back([] { KeyPress('W'); });
    vecSteps.push_back(fnRect);                              // 1: grown
    vecSteps.push_back([] { KeyPress(VK_BACK); });           //
    vecSteps.push_back(fnRect);                              // 2: after Backspace
    vecSteps.push_back([] { KeyPress(VK_HOME); });           //
    // Home puts the caret before the first character, so Delete has something to remove. This
    // takes the text from 13 letters to 12 and tests shrinking by a different route from
    // Backspace.
    vecSteps.push_back([] { KeyPress(VK_DELETE); });         // the loop's EM_REPLACESEL
    vecSteps.push_back(fnRect);                              // 3: after Delete
    for (int i = 0; i < 40; ++i)                             //
        vecSteps.push_back([] { KeyPress('W'); });           //
    vecSteps.push_back(fnRect);                              // 4: at the client's edge
    vecSteps.push_back([] { KeyPress('A', {VK_CONTROL}); }); //
    vecSteps.push_back([] { KeyPress(VK_DELETE); });         //
    vecSteps.push_back(fnRect);                              // 5: back to the cell
    vecSteps.push_back([] { KeyPress(VK_ESCAPE); });
    Run(vecSteps);
    // Every snapshot must have been taken, or the fixed indices below would read past the end.
    ASSERT_EQ(6u, vecRects.size());

    const CRect& rcStart = vecRects[0];
    EXPECT_GT(vecRects[1].right, rcStart.right);
    EXPECT_LT(vecRects[2].right, vecRects[1].right);
    EXPECT_LT(vecRects[3].right, vecRects[2].right);
    // With 52 letters the text needs more room than there is, so the editor stops exactly at the
    // client's right edge.
    EXPECT_EQ(rcClient.right, vecRects[4].right);
    // An empty text does not make the editor narrower than it began: it returns to its first
    // rectangle.
    EXPECT_EQ(rcStart, vecRects[5]);
    for (const CRect& rc : vecRects)
        EXPECT_EQ(rcStart.left, rc.left);
}

// With wrapping, the added lines change the height. The three snapshots are the empty editor, the
// three lines a, b and c, and what is left after three Backspaces.
TEST_F(InplaceEditTest, AMultiLineAutoSizeEditorGrowsDownwards)
{
    CExtGridCell* pCell = Cell(1, 1);
    pCell->SetText("");
    pCell->ModifyStyleEx(EGCSEX_EDITOR_AUTO_SIZE | EGCSEX_WRAP_WORDS);
    std::vector<CRect> vecRects;
    const auto fnRect = [&] { vecRects.push_back(test_support::WindowRectIn(Editor(), m_pGrid->m_hWnd)); };
    Run({EditStep(1, 1), fnRect, [] { KeyPress('A'); }, [] { KeyPress(VK_RETURN, {VK_CONTROL}); },
         [] { KeyPress('B'); }, [] { KeyPress(VK_RETURN, {VK_CONTROL}); }, [] { KeyPress('C'); }, fnRect,
         [] { KeyPress(VK_BACK); }, [] { KeyPress(VK_BACK); }, [] { KeyPress(VK_BACK); }, fnRect,
         [] { KeyPress(VK_ESCAPE); }});
    ASSERT_EQ(3u, vecRects.size());
    EXPECT_GT(vecRects[1].bottom, vecRects[0].bottom);
    EXPECT_EQ(vecRects[0].top, vecRects[1].top);
    EXPECT_LT(vecRects[2].bottom, vecRects[1].bottom);
    // The Backspaces remove c, the line break before it and b, which leaves "a" and one line
    // break. That is still two lines, so the editor may be taller than at the start and equality
    // is not required.
    EXPECT_GE(vecRects[2].bottom, vecRects[0].bottom);
}

TEST_F(InplaceEditTest, TheLoopPerformsTheClipboardKeysOnTheEditor)
{
    Cell(1, 1)->SetText("abc");
    test_support::MessageRecorder recorder;
    // The editing messages, and any key but the modifiers themselves.
    recorder.SetFilter([](const test_support::RecordedMessage& m) {
        // Recording the other keys is what proves that the loop consumes them. If the C of Ctrl+C
        // reached the editor as a key message, the recorded list would no longer match.
        if (m.message == WM_KEYDOWN || m.message == WM_KEYUP)
            return m.wParam != VK_CONTROL;
        return m.message == WM_COPY || m.message == WM_PASTE || m.message == WM_CUT || m.message == EM_SETSEL ||
               m.message == WM_UNDO || m.message == EM_REPLACESEL;
    });
    Run({EditStep(1, 1),
         [&] {
             ::SendMessage(Editor(), EM_SETSEL, 1, 2);
             // Subclassed only after the selection is set, so the test's own EM_SETSEL is not
             // recorded. It is removed again before Escape, which would otherwise add key
             // messages.
             recorder.Subclass(Editor());
         },
         [] { KeyPress('C', {VK_CONTROL}); }, [] { KeyPress('V', {VK_CONTROL}); }, [] { KeyPress('X', {VK_CONTROL}); },
         [] { KeyPress('A', {VK_CONTROL}); }, [] { KeyPress('Z', {VK_CONTROL}); }, [] { KeyPress(VK_DELETE); },
         [&] { recorder.Unsubclass(Editor()); }, [] { KeyPress(VK_ESCAPE); }});
    EXPECT_TRUE(recorder.Matches({{WM_COPY},
                                  {WM_PASTE},
                                  {WM_CUT},
                                  {EM_SETSEL, test_support::msgWParam | test_support::msgLParam, 0, -1},
                                  {WM_UNDO},
                                  {EM_REPLACESEL}}))
        << recorder.Dump();
}

// A grid whose loop hook takes a probe message and leaves only the thread's
// WM_QUIT for the loop's pump.
class CEditorsQuitGrid : public CEditorsTestGrid
{
public:
    bool HookEditLoopMessage(int, int, int, int, int, int, const RECT&, const RECT&, const RECT&, CExtGridCell*, HWND,
                             const MSG& msg, bool&) override
    {
        // Every message but the probe is left to the loop, so editing runs as usual until the
        // probe arrives.
        if (msg.message != WM_APP + 7)
            return false;
        // The hook sees the message while it is still in the queue, so it has to remove the probe
        // itself. Otherwise the pump would fetch the probe instead of WM_QUIT. The 7 passed to
        // PostQuitMessage is the exit code checked by the test and has nothing to do with the
        // number of the probe.
        MSG msgProbe;
        ::PeekMessage(&msgProbe, msg.hwnd, msg.message, msg.message, PM_REMOVE);
        ::PostQuitMessage(7);
        // Returning false lets the loop go on to its pump, where it meets WM_QUIT.
        return false;
    }
};

// The program's own message loop must still see WM_QUIT after the editor has swallowed messages in
// its nested one. The probe is posted after the pending messages are pumped and before EditCell,
// so it waits in the queue for the editing loop.
TEST(InplaceEditQuitTest, WMQuitEndsTheLoopAndStaysForTheProgram)
{
    test_support::TestWindow parent(640, 400);
    CEditorsQuitGrid grid;
    ASSERT_TRUE(grid.Create(CWnd::FromHandle(parent), CRect(10, 10, 410, 210), 1,
                            CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS, WS_CHILD | WS_VISIBLE));
    grid.InsertColumns(0, 2, false);
    grid.InsertRows(0, 2, false);
    grid.GetCell(1, 1, 0, 0, RUNTIME_CLASS(CExtGridCellString))->SetText("ab");
    parent.ShowAndPaint();
    test_support::PumpPending();
    ::PostMessage(grid.m_hWnd, WM_APP + 7, 0, 0);
    // Returns only because the loop ended, as no key or click is sent here. The result is still
    // TRUE.
    EXPECT_TRUE(grid.EditCell(1, 1, 0, 0, false, nullptr));
    EXPECT_EQ(nullptr, grid.GetActiveEditorHwnd());
    MSG msg;
    // Finding WM_QUIT shows that the loop put it back after taking it. It is removed here, since
    // it would end the next message loop on this thread, including those of later tests.
    ASSERT_TRUE(::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(7u, msg.wParam);
    grid.DestroyWindow();
}

} // namespace

namespace {

// The editor template over one of its control classes, with nothing of its
// own but the margin colour.
template <class Base>
class CEditorsOverBase : public CExtGIE<Base>
{
public:
    using CExtGIE<Base>::CExtGIE;
    // The colour is never painted, because the checks below only construct the editors and create
    // no window for them.
    COLORREF QueryEditorBkColor() const override { return COLORREF(-1); }
};

// Margins and the one-pixel inflation only over the grid itself; the
// context as given; the frame unless the cell declines it. Built over each
// control class the editors stand on.
template <class Base>
void CheckEditorTemplateContext(CExtGridWnd& grid, CExtGridCell& cell, HWND hWndOther)
{
    // Three different rectangles, each one pixel inside the one before, so that a mix-up of the
    // item, cell and editor rectangles shows.
    const CRect rcItem(10, 20, 110, 40), rcCell(11, 21, 109, 39), rcEditor(12, 22, 108, 38);
    for (HWND hWndParent : {HWND(nullptr), grid.m_hWnd, hWndOther})
    {
        // Built on the stack without CreateEditor, so what is checked is the work of the
        // constructor alone. The column and row numbers all differ, which exposes swapped
        // arguments.
        CEditorsOverBase<Base> editor(hWndParent, grid, cell, 5, 6, 7, 8, -1, 1, rcItem, rcCell, rcEditor, 3, 4);
        // A null parent counts as the grid itself. Only a different window takes away the margins
        // and the inflation.
        const bool bOverGrid = hWndParent != hWndOther;
        EXPECT_EQ(bOverGrid ? CRect(3, 2, 2, 2) : CRect(0, 0, 0, 0), CRect(editor.m_rcNcMargins));
        CRect rcExpected(rcEditor);
        if (bOverGrid)
            rcExpected.InflateRect(1, 1);
        EXPECT_EQ(rcExpected, CRect(editor.m_rcEditor));
        // The initial rectangle has to include the inflation too, and so starts equal to the
        // current one.
        EXPECT_EQ(rcExpected, CRect(editor.m_rcEditorInitial));
        EXPECT_EQ(rcItem, CRect(editor.m_rcCellExtra));
        EXPECT_EQ(rcCell, CRect(editor.m_rcCell));
        EXPECT_EQ(&grid, editor.m_pWndGrid);
        EXPECT_EQ(&cell, editor.m_pCell);
        EXPECT_EQ(CPoint(5, 6), CPoint(editor.m_nVisibleColNo, editor.m_nVisibleRowNo));
        EXPECT_EQ(CPoint(7, 8), CPoint(editor.m_nColNo, editor.m_nRowNo));
        EXPECT_EQ(CPoint(-1, 1), CPoint(editor.m_nColType, editor.m_nRowType));
        EXPECT_EQ(CPoint(3, 4), CPoint(editor.m_nLastEditedColNo, editor.m_nLastEditedRowNo));
        EXPECT_EQ((cell.GetStyleEx() & EGCSEX_EDITOR_NO_FRAME) == 0, editor.IsFramed());
        EXPECT_FALSE(editor.IsEnding());
        EXPECT_FALSE(editor.IsCreating());
    }
}

// The editors stand on unrelated control classes, so the same check is repeated for each of them,
// with the frame wanted and declined. The fixture's parent window serves as the parent that is not
// the grid.
TEST_F(InplaceEditTest, TheEditorTemplateTakesItsContextOverEveryBase)
{
    CExtGridCell* pCell = Cell(2, 2);
    for (DWORD dwStyleEx : {DWORD(0), EGCSEX_EDITOR_NO_FRAME})
    {
        SCOPED_TRACE(dwStyleEx == 0 ? "framed" : "no frame");
        pCell->ModifyStyleEx(dwStyleEx, EGCSEX_EDITOR_NO_FRAME);
        const HWND hWndOther = *m_pParent;
        CheckEditorTemplateContext<CExtEditBase>(*m_pGrid, *pCell, hWndOther);
        CheckEditorTemplateContext<CExtEditMasked>(*m_pGrid, *pCell, hWndOther);
        CheckEditorTemplateContext<CExtEditSystemNumber>(*m_pGrid, *pCell, hWndOther);
        CheckEditorTemplateContext<CExtEditSystemCurrency>(*m_pGrid, *pCell, hWndOther);
        CheckEditorTemplateContext<CExtEditHotKeyBase>(*m_pGrid, *pCell, hWndOther);
        CheckEditorTemplateContext<CExtDateTimeWnd>(*m_pGrid, *pCell, hWndOther);
        CheckEditorTemplateContext<CExtDurationWnd>(*m_pGrid, *pCell, hWndOther);
        CheckEditorTemplateContext<CExtLLEditWnd>(*m_pGrid, *pCell, hWndOther);
        CheckEditorTemplateContext<CExtSliderWnd>(*m_pGrid, *pCell, hWndOther);
        CheckEditorTemplateContext<CIPAddressCtrl>(*m_pGrid, *pCell, hWndOther);
    }
}

} // namespace
