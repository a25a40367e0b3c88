// The masked, number and currency editors over a real grid: the masked
// editor starts with the text as its mask shows it; the number editor gets
// the system number cell's eleven settings in their order and never the
// cell's text; the rich-edit style bit makes a "RICHEDIT" window.
#include <gtest/gtest.h>

#include "tests/support/test_window.h"
#include "tests/toolkit/base/pinned_locale.h"
#include "toolkit/grid/cells/grid_cell_styles.h"
#include "toolkit/grid/cells/grid_cell_system_number.h"
#include "toolkit/grid/cells/grid_cell_text.h"
#include "toolkit/grid/editors/grid_inplace_edit_kinds.h"
#include "toolkit/grid/grid_wnd.h"

#include <string>
#include <vector>

namespace {

// Gives the tests a real grid window to host editors in. The tests create each editor themselves,
// or have a cell create it, so no editing loop runs and every check is made straight after
// creation.
class CKindsTestGridWnd : public CExtGridWnd
{
public:
    // The flag is set before Create, so it is already in place while the window is being created.
    // The result of Create is passed on for SetUp to assert.
    bool CreateIn(HWND hParent)
    {
        m_wScrollWndFlags |= HideScrollBars;
        return Create(CWnd::FromHandle(hParent), CRect(0, 0, 400, 200), 1,
                      CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS | GBS_FOCUS_UNIT_CELLS,
                      WS_CHILD | WS_VISIBLE);
    }
};

// A number editor noting each setting it is given.
class CSpyNumberEditor : public CExtGridInplaceEditSystemNumber
{
public:
    using CExtGridInplaceEditSystemNumber::CExtGridInplaceEditSystemNumber;

    // Notes the call first and then forwards it, so the editor still behaves normally. The limits
    // are cut to whole numbers for the note: -50.0 and 5000.0 give "range -50 5000".
    void SetRange(double dMin, double dMax) override
    {
        Note("range " + std::to_string(int(dMin)) + " " + std::to_string(int(dMax)));
        CExtGridInplaceEditSystemNumber::SetRange(dMin, dMax);
    }
    bool AllowNegative(bool bAllow) override
    {
        Note(bAllow ? "negative allowed" : "negative forbidden");
        return CExtGridInplaceEditSystemNumber::AllowNegative(bAllow);
    }
    void SetValue(double dValue, bool bTrimZeros) override
    {
        // Once creation is over, the value goes straight to the base without a note.
        if (!IsCreating())
            return CExtGridInplaceEditSystemNumber::SetValue(dValue, bTrimZeros);
        // The value is multiplied by ten so that one decimal survives the cut to int: 1234.5 is
        // noted as "value 12345".
        Note("value " + std::to_string(int(dValue * 10)));
        CExtGridInplaceEditSystemNumber::SetValue(dValue, bTrimZeros);
    }
    void SetMaxWholeDigits(int nCount) override
    {
        Note("integer digits " + std::to_string(nCount));
        CExtGridInplaceEditSystemNumber::SetMaxWholeDigits(nCount);
    }
    void SetFractionDigits(int nCount) override
    {
        Note("fraction digits " + std::to_string(nCount));
        CExtGridInplaceEditSystemNumber::SetFractionDigits(nCount);
    }
    // The six colour setters only note the call and do not forward it, so the base never receives
    // the test's colours. The colour is written as a plain number: COLORREF 3 for the group
    // separator becomes "group 3".
    void SetIntegerPartColor(COLORREF clr) override { NoteColor("integer", clr); }
    void SetFractionColor(COLORREF clr) override { NoteColor("fraction", clr); }
    void SetGroupSeparatorColor(COLORREF clr) override { NoteColor("group", clr); }
    void SetDecimalSeparatorColor(COLORREF clr) override { NoteColor("decimal", clr); }
    void SetSignColor(COLORREF clr) override { NoteColor("sign", clr); }
    void SetBracketColor(COLORREF clr) override { NoteColor("bracket", clr); }

    // Static, so the list is shared by every instance and outlives each editor. A test has to
    // clear it before creating the editor it wants to observe.
    static std::vector<std::string> s_vecNotes;

private:
    void Note(const std::string& strNote)
    {
        // Only settings given while the editor is being created count. Later calls, such as those
        // caused by normal editing, leave the list alone.
        if (IsCreating())
            s_vecNotes.push_back(strNote);
    }
    void NoteColor(const char* pszPart, COLORREF clr) { Note(std::string(pszPart) + " " + std::to_string(int(clr))); }
};
std::vector<std::string> CSpyNumberEditor::s_vecNotes;

// A system number cell whose editing text is not its value.
class CKindsTextCell : public CExtGridCellSystemNumber
{
public:
    // A fixed text that cannot be mistaken for a formatted number, so a test can tell whether the
    // editor took its content from the text or from the value.
    void GetTextForEditing(CString& strText) const override { strText = "cell text"; }
};

std::string KindsClassName(HWND hWnd)
{
    // The buffer starts zeroed, so a failed call returns an empty string and the comparison fails
    // plainly instead of reading garbage.
    char szClass[64] = {};
    ::GetClassNameA(hWnd, szClass, 64);
    return szClass;
}

std::string KindsWindowText(HWND hWnd)
{
    char szText[128] = {};
    ::GetWindowTextA(hWnd, szText, 128);
    return szText;
}

class GridEditKindsTest : public ::testing::Test
{
protected:
    // The parent window already exists here, being a member of the fixture. A grid that fails to
    // create stops the test before any cell or editor is used.
    void SetUp() override
    {
        ASSERT_TRUE(m_grid.CreateIn(m_parent));
        m_grid.InsertColumns(0, 3, false);
        m_grid.InsertRows(0, 3, false);
    }
    // The grid window is destroyed explicitly while its parent, a member, is still alive.
    void TearDown() override { m_grid.DestroyWindow(); }

    const RECT m_rcCell = {10, 10, 150, 30};
    // Declared before the windows, so the locale is pinned before they are built and released only
    // after they are gone. Number formatting in the tests depends on it.
    test_support::PinnedLocale m_locale{test_support::kLangEnglishUS};
    test_support::TestWindow m_parent{500, 300};
    CKindsTestGridWnd m_grid;
};

} // namespace

TEST_F(GridEditKindsTest, TheMaskedEditorStartsWithTheMaskedForm)
{
    CExtGridCellStringMasked cell;
    cell.GetBehavior().SetMaskText("##/##/####");
    cell.GetBehavior().SetFillMode(true);
    // The text is longer than the ten-character mask. The first ten characters fill "##/##/####"
    // as 12/25/2026, and " and more" has no place in the masked form.
    cell.SetText("12/25/2026 and more");
    auto* pEditor = new CExtGridInplaceEditMasked(m_grid.GetSafeHwnd(), m_grid, cell, 0, 0, 0, 0, 0, 0, m_rcCell,
                                                  m_rcCell, m_rcCell);
    ASSERT_TRUE(pEditor->CreateEditor());
    const HWND hWnd = pEditor->GetSafeHwnd();
    EXPECT_STREQ("##/##/####", pEditor->GetMaskText());
    EXPECT_EQ("12/25/2026", KindsWindowText(hWnd));
    // The initial text is the masked form too, not the cell's longer text.
    EXPECT_STREQ("12/25/2026", pEditor->m_strTextInitial);
    // The last accepted text stays the cell's.
    EXPECT_STREQ("12/25/2026 and more", pEditor->m_strTextPrevious);
    ::DestroyWindow(hWnd);
}

TEST_F(GridEditKindsTest, TheNumberEditorGetsTheElevenSettingsInOrder)
{
    CKindsTextCell cell;
    cell.SetRange(-50.0, 5000.0);
    cell.SetIntegerDigits(6);
    cell.SetFractionDigits(3);
    cell.SetValue(1234.5);
    // Each setting gets a different number, so a swapped pair shows in the notes. They arrive as
    // the colours of the integer part, fraction, group separator, decimal separator, sign and
    // bracket, in that order.
    cell.SetEditorSetting1(1);
    cell.SetEditorSetting2(2);
    cell.SetEditorSetting3(3);
    cell.SetEditorSetting4(4);
    cell.SetEditorSetting5(5);
    cell.SetEditorSetting6(6);
    CSpyNumberEditor::s_vecNotes.clear();
    auto* pEditor =
        new CSpyNumberEditor(m_grid.GetSafeHwnd(), m_grid, cell, 0, 0, 0, 0, 0, 0, m_rcCell, m_rcCell, m_rcCell);
    // The window class is chosen on the object before CreateEditor, which makes the window from
    // it. The test sets it by hand because it bypasses the cell's own creation of the editor.
    pEditor->m_strWndClassName = "RICHEDIT";
    ASSERT_TRUE(pEditor->CreateEditor());
    const HWND hWnd = pEditor->GetSafeHwnd();
    // The order matters as much as the values, since whole vectors are compared: range, sign
    // permission, value, digit counts, then the six colours. A repeated or additional noted call
    // would fail as well.
    const std::vector<std::string> vecExpected = {
        "range -50 5000", "negative allowed", "value 12345", "integer digits 6", "fraction digits 3", "integer 1",
        "fraction 2",     "group 3",          "decimal 4",   "sign 5",           "bracket 6",
    };
    EXPECT_EQ(vecExpected, CSpyNumberEditor::s_vecNotes);
    EXPECT_STRCASEEQ("RICHEDIT", KindsClassName(hWnd).c_str());
    // The window shows the value as the edit formats it, never the cell's
    // text, which is still the text editing started with.
    EXPECT_NE(std::string::npos, KindsWindowText(hWnd).find("234"));
    EXPECT_EQ(std::string::npos, KindsWindowText(hWnd).find("cell"));
    EXPECT_STREQ("cell text", pEditor->m_strTextInitial);
    ::DestroyWindow(hWnd);
}

// Lets each cell create its own editor, and checks both the window class and the runtime class of
// the object behind it. Both are needed: the rich-edit bit changes the window class while the
// editor's class stays the same.
TEST_F(GridEditKindsTest, TheCellsMakeTheirEditors)
{
    struct Row
    {
        const char* pszName;
        CExtGridCell* pCell;
        bool bRich;
        const char* pszClass;
        const CRuntimeClass* pEditorClass;
    };
    CExtGridCellSystemNumber number;
    CExtGridCellSystemCurrency currency;
    CExtGridCellStringMasked masked;
    number.SetValue(2.5);
    currency.SetValue(-7.25);
    const Row rows[] = {
        {"number", &number, false, "Edit", RUNTIME_CLASS(CExtGridInplaceEditSystemNumber)},
        {"number, rich", &number, true, "RICHEDIT", RUNTIME_CLASS(CExtGridInplaceEditSystemNumber)},
        {"currency, rich", &currency, true, "RICHEDIT", RUNTIME_CLASS(CExtGridInplaceEditSystemCurrency)},
        {"masked", &masked, false, "Edit", RUNTIME_CLASS(CExtGridInplaceEditMasked)},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pszName);
        // Sets or removes the bit explicitly for each row. The first two rows share one number
        // cell, so a row must not depend on what the row before it left behind.
        row.pCell->ModifyStyleEx(row.bRich ? EGCSEX_RICH_EDITOR : 0, row.bRich ? 0 : EGCSEX_RICH_EDITOR);
        const HWND hWnd = row.pCell->CreateInplaceEditor(&m_grid, &m_grid, 0, 0, 0, 0, 0, 0, m_rcCell, m_rcCell,
                                                         m_rcCell, m_rcCell, -1, -1);
        ASSERT_NE(nullptr, hWnd);
        EXPECT_STRCASEEQ(row.pszClass, KindsClassName(hWnd).c_str());
        // Returns only an object already attached to the window. FromHandle could make a temporary
        // plain CWnd, which would hide a missing editor object and then fail the class check for
        // the wrong reason.
        CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
        ASSERT_NE(nullptr, pWnd);
        EXPECT_TRUE(pWnd->IsKindOf(row.pEditorClass));
        ::DestroyWindow(hWnd);
    }
}
