// The cell's side of in-place editing on a real grid: F4 and Alt+Down on
// the focused cell, typing that starts the text editor, the values the
// applying operations store, and the variant cell stepping its value while
// its editor is open.
#include "tests/toolkit/grid/editors/editors_test_grid.h"

#include "toolkit/grid/cells/grid_cell_date_time.h"
#include "toolkit/grid/cells/grid_cell_duration.h"
#include "toolkit/grid/cells/grid_cell_number_formats.h"
#include "toolkit/grid/cells/grid_cell_system_number.h"
#include "toolkit/grid/cells/grid_cell_updown.h"
#include "toolkit/grid/cells/grid_cell_variant.h"
#include "toolkit/grid/editors/grid_inplace_edit.h"

#include <commctrl.h>
#include <oleauto.h>

namespace {

// A text cell counting its button clicks by kind instead of acting on them.
class CEditorsButtonCell : public CExtGridCellString
{
    DECLARE_DYNCREATE(CEditorsButtonCell)
public:
    // The default argument lets the class be built without arguments, which dynamic creation
    // through its runtime class requires.
    explicit CEditorsButtonCell(CExtGridDataProvider* pDataProvider = nullptr) : CExtGridCellString(pDataProvider) {}
    // Records the button kind and leaves the base class out, so a click opens nothing and shows up
    // in the tests only as an entry in s_vecClicks.
    void OnButtonClicked(CExtGridWnd*, INT nButtonType, const RECT&, const RECT&, LONG, LONG, LONG, LONG, INT,
                         INT) override
    {
        s_vecClicks.push_back(nButtonType);
    }
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneAs(*this, pMalloc); }
    // Static because the test replaces the cell object between cases; the clicks are read from the
    // class rather than from one instance. It has to be cleared before the key press under test.
    static std::vector<INT> s_vecClicks;
};
std::vector<INT> CEditorsButtonCell::s_vecClicks;

} // namespace

// Stands at global scope between two openings of the unnamed namespace; the class name still
// resolves here because the unnamed namespace's members are visible in the enclosing scope.
IMPLEMENT_DYNCREATE(CEditorsButtonCell, CExtGridCellString)

namespace {

using CellEditingTest = EditorsTest;

TEST_F(CellEditingTest, F4AndAltDownOpenTheDropDownOrClickTheEllipsis)
{
    const DWORD dwDrop = EGCS_BUTTON_DROPDOWN, dwDots = EGCS_BUTTON_ELLIPSIS;
    const struct
    {
        const char* pszName;
        DWORD dwStyle;
        WORD vk;
        std::initializer_list<WORD> modifiers;
        // The clicks expected in order; an empty list means the key must not reach a button at
        // all.
        std::vector<INT> vecClicks;
    } arrCases[] = {
        {"F4 drop-down", dwDrop, VK_F4, {}, {CExtGridCell::BUTTON_DROPDOWN}},
        {"F4 ellipsis", dwDots, VK_F4, {}, {CExtGridCell::BUTTON_ELLIPSIS}},
        {"F4 both: the drop-down", dwDrop | dwDots, VK_F4, {}, {CExtGridCell::BUTTON_DROPDOWN}},
        {"F4 no button", 0, VK_F4, {}, {}},
        {"Shift+F4", dwDrop, VK_F4, {VK_SHIFT}, {}},
        {"Ctrl+F4", dwDots, VK_F4, {VK_CONTROL}, {}},
        {"F4 read-only", dwDrop | EGCS_READ_ONLY, VK_F4, {}, {}},
        {"Alt+Down drop-down", dwDrop, VK_DOWN, {VK_MENU}, {CExtGridCell::BUTTON_DROPDOWN}},
        {"Alt+Down ellipsis only", dwDots, VK_DOWN, {VK_MENU}, {}},
        {"Alt+Down read-only", dwDrop | EGCS_READ_ONLY, VK_DOWN, {VK_MENU}, {}},
        {"Alt+Up drop-down", dwDrop, VK_UP, {VK_MENU}, {}},
    };
    for (const auto& c : arrCases)
    {
        SCOPED_TRACE(c.pszName);
        // Puts no cell at the position first, so that the next line starts from a new one.
        // ModifyStyle below only adds bits, and without this reset the drop-down bit of the first
        // row would still be set in the "F4 ellipsis" row and change its outcome.
        m_pGrid->AssignCells(1, 1, nullptr, 1, 1, 0, 0, false);
        CExtGridCell* pCell = Cell(1, 1, RUNTIME_CLASS(CEditorsButtonCell));
        ASSERT_NE(nullptr, pCell);
        pCell->ModifyStyle(c.dwStyle);
        CEditorsButtonCell::s_vecClicks.clear();
        test_support::KeyPress(c.vk, c.modifiers);
        test_support::Settle();
        EXPECT_EQ(c.vecClicks, CEditorsButtonCell::s_vecClicks);
        // Checked for the rows without a click too: Alt+Down on a read-only cell must not act as
        // plain arrow navigation and move the focus to another row.
        EXPECT_EQ(CPoint(1, 1), m_pGrid->GetFocusCell());
        EXPECT_EQ(nullptr, Editor());
    }
    // Alt+Up is the cell's (swallowed), Alt+Down without the button is not.
    CExtGridCell* pCell = Cell(1, 1);
    // The cell left by the last row is called directly here, because the return value, which tells
    // whether the cell consumed the key, can't be seen through a key press.
    pCell->ModifyStyle(dwDrop);
    EXPECT_TRUE(pCell->OnCellSysKey(m_pGrid, true, VK_UP, 1, KF_ALTDOWN));
    // The second argument names the bits to remove, so the cell now has no drop-down button and
    // Alt+Down is reported as not handled.
    pCell->ModifyStyle(0, dwDrop);
    EXPECT_FALSE(pCell->OnCellSysKey(m_pGrid, true, VK_DOWN, 1, KF_ALTDOWN));
    EXPECT_TRUE(CEditorsButtonCell::s_vecClicks.empty());
}

TEST_F(CellEditingTest, TypingStartsTheEditorWithTheTypedTextOnly)
{
    const struct
    {
        const char* pszName;
        // Receives the grid's window for the row that posts raw messages; the other rows ignore it
        // and send ordinary key presses.
        std::function<void(HWND)> fnType;
        DWORD dwStyle, dwStyleEx;
        bool bEditor;
        // Compared only when an editor is expected. It holds the typed character alone: over a
        // cell containing "old", the A key must give "a", not "olda".
        const char* pszText;
    } arrCases[] = {
        {"a letter", [](HWND) { test_support::KeyPress('A'); }, 0, 0, true, "a"},
        {"a tilde", [](HWND) { test_support::KeyPress(VK_OEM_3, {VK_SHIFT}); }, 0, 0, true, "~"},
        {"a control character alone",
         [](HWND hWndGrid) {
             // A key without a character of its own, then the character.
             ::PostMessage(hWndGrid, WM_KEYDOWN, VK_F13, 0x00640001);
             ::PostMessage(hWndGrid, WM_CHAR, 0x02, 0x00300001);
         },
         0, 0, false, ""},
        {"with Alt", [](HWND) { test_support::KeyPress('A', {VK_MENU}); }, 0, 0, false, ""},
        {"no typing (extended bit 0x40)", [](HWND) { test_support::KeyPress('A'); }, 0, EGCSEX_NO_DIRECT_TYPING, false,
         ""},
        {"read-only", [](HWND) { test_support::KeyPress('A'); }, EGCS_READ_ONLY, 0, false, ""},
    };
    for (const auto& c : arrCases)
    {
        SCOPED_TRACE(c.pszName);
        CExtGridCell* pCell = Cell(1, 1);
        // The cell is reused between rows, so the bits a former row may have set are removed here.
        // The read-only row passes the same bit in both arguments and relies on the removal being
        // done before the addition.
        pCell->ModifyStyle(c.dwStyle, EGCS_READ_ONLY);
        pCell->ModifyStyleEx(c.dwStyleEx, EGCSEX_NO_DIRECT_TYPING);
        pCell->SetText("old");
        m_pGrid->SetFocus();
        bool bEditor = false;
        std::string strText, strClass;
        // The steps type, look and then cancel. The editor's text and class are copied into locals
        // in the middle step because the window is gone by the time the expectations run.
        Run({[&] { c.fnType(m_pGrid->m_hWnd); },
             [&] {
                 bEditor = Editor() != nullptr;
                 strText = WindowText(Editor());
                 // FromHandlePermanent finds only a C++ object already attached to the window and
                 // makes no temporary wrapper, so the runtime class is the editor's real one. It
                 // gives null for a window without such an object.
                 if (bEditor)
                     strClass = CWnd::FromHandlePermanent(Editor())->GetRuntimeClass()->m_lpszClassName;
             },
             [&] {
                 // Escape is sent only to an open editor; otherwise the key would go to the grid
                 // and test something else.
                 if (Editor() != nullptr)
                     test_support::KeyPress(VK_ESCAPE);
             }});
        EXPECT_EQ(c.bEditor, bEditor);
        if (c.bEditor)
        {
            EXPECT_EQ(c.pszText, strText);
            EXPECT_EQ("CExtGridInplaceEdit", strClass);
        }
        // Holds for all rows: either no editor opened, or Escape dropped its text.
        EXPECT_EQ("old", CellText(1, 1));
        EXPECT_EQ(nullptr, Editor());
    }
}

// A first character typed on a cell opens its editor with that character;
// Escape then leaves the cell as it was, whatever its class, and the grid
// is told of no change. The address cell shows the digit in its first
// field, and only Enter stores it.
TEST_F(CellEditingTest, EscapeAfterTheFirstTypedCharacterChangesNothing)
{
    const struct
    {
        const char* pszName;
        CRuntimeClass* pClass;
        const char* pszValue;
    } arrCases[] = {
        {"text", RUNTIME_CLASS(CExtGridCellString), "ab"},
        {"password", RUNTIME_CLASS(CExtGridCellPassword), "ab"},
        {"IP address", RUNTIME_CLASS(CExtGridCellIPAddress), "192.168.0.1"},
        {"variant", RUNTIME_CLASS(CExtGridCellVariant), "9.5"},
        {"number", RUNTIME_CLASS(CExtGridCellNumber), "9.5"},
        {"currency", RUNTIME_CLASS(CExtGridCellCurrency), "9.5"},
        {"up-down", RUNTIME_CLASS(CExtGridCellUpDown), "7"},
        {"system number", RUNTIME_CLASS(CExtGridCellSystemNumber), "9.5"},
        {"duration", RUNTIME_CLASS(CExtGridCellDuration), "2"},
        {"date and time", RUNTIME_CLASS(CExtGridCellDateTime), "2026-12-16"},
    };
    for (const auto& c : arrCases)
    {
        SCOPED_TRACE(c.pszName);
        m_pGrid->AssignCells(1, 1, nullptr, 1, 1, 0, 0, false);
        CExtGridCell* pCell = Cell(1, 1, c.pClass);
        ASSERT_NE(nullptr, pCell);
        ASSERT_TRUE(pCell->IsKindOf(c.pClass));
        pCell->SetText(c.pszValue);
        CString strBefore;
        // The comparison uses the text the cell itself gives back, not pszValue, since a class
        // such as the date or currency cell may format the value differently from how it was
        // entered.
        pCell->GetText(strBefore);
        // Emptied after the setup, so that what is counted later comes from the typing and the
        // Escape.
        m_pGrid->m_vecCommits.clear();
        m_pGrid->SetFocus();
        DWORD dwShown = 0;
        bool bAddressEditor = false;
        Run({[&] { test_support::KeyPress('1'); },
             [&] {
                 HWND hWndEditor = Editor();
                 // IPM_GETADDRESS returns the number of filled fields and writes the address
                 // through the pointer. A result of 4 therefore shows both that the editor is an
                 // address control and that no field was left blank by the typed digit.
                 if (hWndEditor != nullptr && ::SendMessage(hWndEditor, IPM_GETADDRESS, 0, LPARAM(&dwShown)) == 4)
                     bAddressEditor = true;
             },
             [&] {
                 if (Editor() != nullptr)
                     test_support::KeyPress(VK_ESCAPE);
             }});
        if (c.pClass == RUNTIME_CLASS(CExtGridCellIPAddress))
        {
            EXPECT_TRUE(bAddressEditor);
            EXPECT_EQ(DWORD(MAKEIPADDRESS(1, 168, 0, 1)), dwShown);
        }
        CString strAfter;
        // Asks the grid for the cell again, so the text compared is that of the cell it holds
        // after the edit.
        Cell(1, 1, c.pClass)->GetText(strAfter);
        EXPECT_EQ(std::string(LPCTSTR(strBefore)), std::string(LPCTSTR(strAfter)));
        EXPECT_TRUE(m_pGrid->m_vecCommits.empty());
        EXPECT_EQ(nullptr, Editor());
    }
    // Enter stores the typed digit and tells the grid.
    m_pGrid->AssignCells(1, 1, nullptr, 1, 1, 0, 0, false);
    auto* pAddress = static_cast<CExtGridCellIPAddress*>(Cell(1, 1, RUNTIME_CLASS(CExtGridCellIPAddress)));
    pAddress->SetAddress(DWORD(MAKEIPADDRESS(192, 168, 0, 1)));
    m_pGrid->m_vecCommits.clear();
    m_pGrid->SetFocus();
    Run({[&] { test_support::KeyPress('1'); },
         [&] {
             // If no editor opened, Enter is not pressed and the address check below fails with
             // the old value still in place.
             if (Editor() != nullptr)
                 test_support::KeyPress(VK_RETURN);
         }});
    EXPECT_EQ(DWORD(MAKEIPADDRESS(1, 168, 0, 1)), pAddress->GetAddress());
    EXPECT_EQ(1u, m_pGrid->m_vecCommits.size());
    EXPECT_EQ(nullptr, Editor());
}

// Without typing to start editing, the release of Space (or of Enter on a
// cell without in-place editing) toggles a check cell and tells the grid.
TEST_F(CellEditingTest, ReleasingSpaceTogglesACheckCell)
{
    m_pGrid->ModifyBehaviourWord(0, 0x08000000, false);
    const struct
    {
        const char* pszName;
        WORD vk;
        DWORD dwStyle;
        bool bToggled;
    } arrCases[] = {
        {"Space", VK_SPACE, EGCS_CHK_CHECK, true},
        {"Space on a radio button", VK_SPACE, EGCS_CHK_RADIO, true},
        {"Enter without in-place editing", VK_RETURN, EGCS_CHK_CHECK | EGCS_NO_INPLACE_CONTROL, true},
        {"Enter", VK_RETURN, EGCS_CHK_CHECK, false},
        {"Space, read-only", VK_SPACE, EGCS_CHK_CHECK | EGCS_READ_ONLY, false},
        {"Space on a text cell", VK_SPACE, 0, false},
    };
    for (const auto& c : arrCases)
    {
        SCOPED_TRACE(c.pszName);
        // A new cell also starts unchecked. With the checked bit left over from the row before, a
        // toggle would clear it and the comparison below would read the wrong way round.
        m_pGrid->AssignCells(1, 1, nullptr, 1, 1, 0, 0, false);
        CExtGridCell* pCell = Cell(1, 1);
        pCell->ModifyStyle(c.dwStyle);
        m_pGrid->m_vecCommits.clear();
        m_pGrid->SetFocus();
        Run({[&] { test_support::KeyPress(c.vk); },
             [&] {
                 // Closes an editor the key may have opened, so that Run does not end with one
                 // still on the grid.
                 if (Editor() != nullptr)
                     test_support::KeyPress(VK_ESCAPE);
             }});
        EXPECT_EQ(c.bToggled, (pCell->GetStyle() & EGCS_CHECKED) != 0);
        // An assertion rather than an expectation, because the entry at index 0 is read next and
        // must exist.
        ASSERT_EQ(c.bToggled ? 1u : 0u, m_pGrid->m_vecCommits.size());
        if (c.bToggled)
        {
            EXPECT_FALSE(m_pGrid->m_vecCommits[0].bAdvance);
        }
    }
}

TEST_F(CellEditingTest, AppliedValuesAreStoredAsTheirTexts)
{
    // A cell on the stack, outside any grid: the applying operations are called with null for the
    // grid and window and zeros for the positions, so only the stored value is tested.
    CExtGridCellString cell;
    const RECT rc = {0, 0, 10, 10};
    const auto fnText = [&cell] {
        CString strText;
        cell.GetText(strText);
        return std::string(LPCTSTR(strText));
    };
    // COleDateTimeSpan counts in days, so one second is 1/86400.
    const double dSecond = 1.0 / 86400.0;
    const struct
    {
        double dSeconds;
        // Whole seconds, with halves rounded away from zero: 1.5 gives "2" and -1.5 gives "-2",
        // while -1.4 gives "-1". An hour stays "3600" and is not split into hours and minutes.
        const char* pszText;
    } arrDurations[] = {{-1.4, "-1"}, {1.5, "2"}, {-1.5, "-2"}, {0.4, "0"}, {3600.0, "3600"}};
    for (const auto& d : arrDurations)
    {
        SCOPED_TRACE(d.pszText);
        cell.ApplyEditedDuration(nullptr, nullptr, 0, 0, 0, 0, 0, 0, rc, rc, rc, COleDateTimeSpan(d.dSeconds * dSecond),
                                 true);
        EXPECT_EQ(d.pszText, fnText());
    }
    // The highest byte is the first field: C0, A8, 00 and 01 are 192, 168, 0 and 1.
    cell.ApplyEditedIPAddress(nullptr, nullptr, 0, 0, 0, 0, 0, 0, rc, rc, rc, 0xC0A80001u, true);
    EXPECT_EQ("192.168.0.1", fnText());
    cell.ApplyEditedInteger(nullptr, nullptr, 0, 0, 0, 0, 0, 0, rc, rc, rc, -42, true);
    EXPECT_EQ("-42", fnText());
    // With false as the last argument the 7 must not be stored, so the text of the previous call
    // remains.
    cell.ApplyEditedInteger(nullptr, nullptr, 0, 0, 0, 0, 0, 0, rc, rc, rc, 7, false);
    EXPECT_EQ("-42", fnText());
    // The date as the platform's own conversion writes it for the user's
    // locale.
    const COleDateTime dt(2024, 3, 5, 13, 7, 9);
    cell.ApplyEditedDateTime(nullptr, nullptr, 0, 0, 0, 0, 0, 0, rc, rc, rc, dt, true);
    BSTR bstr = nullptr;
    // Asserted because the conversion below needs the string. On success the caller owns it, hence
    // the SysFreeString once it has been copied.
    ASSERT_EQ(S_OK, ::VarBstrFromDate(DATE(dt), LANG_USER_DEFAULT, 0, &bstr));
    char szExpected[128] = {};
    ::WideCharToMultiByte(CP_ACP, 0, bstr, -1, szExpected, sizeof szExpected, nullptr, nullptr);
    ::SysFreeString(bstr);
    EXPECT_EQ(szExpected, fnText());
}

TEST_F(CellEditingTest, TheVariantCellStepsItsEditedValue)
{
    const struct
    {
        const char* pszName;
        const char* pszEdited;
        bool bWheel;
        // The cell's text after the closing Escape. In the first row the cell holds 4, the edited
        // 5 is stored and then stepped to 6, and Escape does not take the 6 back.
        const char* pszCell;
        const char* pszEditor;
        bool bAllSelected;
        // Storing and stepping together count as one commit, the same as a step alone; a text that
        // does not parse gives none.
        size_t nCommits;
    } arrCases[] = {
        {"Up stores 5 and steps", "5", false, "6", "6", true, 1},
        {"the wheel does not select", "5", true, "6", "6", false, 1},
        {"an unchanged text only steps", "4", false, "5", "5", true, 1},
        {"a text that does not parse blocks it", "abc", false, "4", "abc", false, 0},
        {"so it does for the wheel", "abc", true, "4", "abc", false, 0},
    };
    for (const auto& c : arrCases)
    {
        SCOPED_TRACE(c.pszName);
        m_pGrid->AssignCells(1, 1, nullptr, 1, 1, 0, 0, false);
        auto* pCell = static_cast<CExtGridCellVariant*>(Cell(1, 1, RUNTIME_CLASS(CExtGridCellVariant)));
        ASSERT_NE(nullptr, pCell);
        pCell->AssignInt32(4);
        pCell->ModifyStyle(EGCS_BUTTON_UPDOWN);
        m_pGrid->m_vecCommits.clear();
        std::string strEditor;
        CPoint ptSel;
        // WM_SETTEXT replaces the whole text at once without any key press, and SendMessage
        // returns after the editor has it, so the step that follows works on the new text.
        Run({EditStep(1, 1), [&] { ::SendMessage(Editor(), WM_SETTEXT, 0, LPARAM(c.pszEdited)); },
             [&] {
                 if (c.bWheel)
                     ::PostMessage(Editor(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
                 else
                     test_support::KeyPress(VK_UP);
             },
             [&] {
                 // Text and selection are read before the Escape step, while the editor window
                 // still exists.
                 strEditor = WindowText(Editor());
                 ptSel = Selection(Editor());
             },
             [&] { test_support::KeyPress(VK_ESCAPE); }});
        EXPECT_EQ(c.pszEditor, strEditor);
        // A full selection runs from 0 to the text's length, so for "6" it is (0, 1). Rows
        // expecting false accept any other selection.
        EXPECT_EQ(c.bAllSelected, ptSel == CPoint(0, int(strEditor.size())));
        EXPECT_EQ(c.pszCell, CellText(1, 1));
        EXPECT_EQ(c.nCommits, m_pGrid->m_vecCommits.size());
    }
}

} // namespace
