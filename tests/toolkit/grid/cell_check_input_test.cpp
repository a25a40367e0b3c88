// The yes/no cells in a real grid window: clicks on the check mark and the
// Space and Enter keys through real input (two- and three-state boxes,
// read-only cells, radio buttons), the grid told of every change, and the
// boolean cell's drop-down list of its two texts chosen by the keys.
#include <gtest/gtest.h>

#include "tests/support/real_input.h"
#include "tests/support/stepping_key_clock.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/grid/test_hook_grid_wnd.h"
#include "toolkit/grid/cells/grid_cell_action.h"
#include "toolkit/grid/cells/grid_cell_check.h"
#include "toolkit/menu/popup_list_box_menu_wnd.h"

#include <functional>
#include <vector>

namespace {

// Drives check box, radio and boolean cells with real mouse and key input, then compares each
// cell's style bits with the grid's count of commits and its record of check changes. The fixture
// builds a fresh grid for every test; MakeCell prepares one cell and then zeroes both records, so
// a table row counts only the reports its own input caused. Rows pair a start style with an end
// style, and one report is expected exactly when the two differ. The boolean list is worked by a
// step script, because its keys may be sent only once the popup is ready.
void CheckInputDrain()
{
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessage(&msg);
}

// Records the check changes the cells report.
class CCheckTestGridWnd : public CTestHookGridWnd
{
public:
    bool OnCellCheckChanged(const CExtGridCell& cell, INT nCheck, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                            const RECT& rcCellExtra, const RECT& rcCell) override
    {
        // Recorded before the base class runs and whatever it answers; the base result is passed
        // on, so recording does not alter how the change is handled.
        m_vecChecks.push_back(nCheck);
        return CTestHookGridWnd::OnCellCheckChanged(cell, nCheck, nColNo, nRowNo, nColType, nRowType, rcCellExtra,
                                                    rcCell);
    }
    std::vector<INT> m_vecChecks;
};

enum class CheckKind
{
    TwoState,
    ThreeState,
    Radio,
};

// One case: the style put into the cell and the check bits expected after the input. Equal start
// and end styles mean that the input must change and report nothing.
struct CheckRow
{
    const char* pszName;
    CheckKind kind;
    bool bReadOnly;
    DWORD dwStartStyle; // check bits
    DWORD dwEndStyle;
};

// A grid of 3 x 3 cells of 120 x 24, one cell made for each case.
class CellCheckInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_parent.ShowAndPaint();
        ASSERT_TRUE(m_grid.CreateIn(
            m_parent, CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS | GBS_FOCUS_UNIT_CELLS, 480,
            200));
        m_grid.SetDefaultColumnWidth(120, false);
        m_grid.SetDefaultRowHeight(24, false);
        // Three columns of 120 and three rows of 24 cover 360 x 72, so the point (450, 180) used
        // between clicks lies beyond every cell.
        m_grid.InsertColumns(0, 3, false);
        m_grid.InsertRows(0, 3, false);
        m_grid.RecalcScrollLayout();
        m_grid.UpdateWindow();
        CheckInputDrain();
    }
    void TearDown() override
    {
        // A failed test can leave a popup open; its tracking ends before the grid it was opened
        // from is destroyed.
        CExtPopupMenuWnd::CancelMenuTracking();
        // A fatal failure in SetUp skips the test body but still runs TearDown, so there may be no
        // window here.
        if (m_grid.GetSafeHwnd() != nullptr)
            m_grid.DestroyWindow();
        test_support::PumpPending();
    }
    // The cell of the row's kind: check boxes at (1, 1), radio buttons at
    // (1, 2).
    CExtGridCell* MakeCell(const CheckRow& row)
    {
        CExtGridCell* pCell = nullptr;
        if (row.kind == CheckKind::Radio)
        {
            m_ptCell = CPoint(1, 2);
            pCell = m_grid.GetCell(1, 2, 0, 0, RUNTIME_CLASS(CExtGridCellRadioButton));
        }
        else
        {
            m_ptCell = CPoint(1, 1);
            auto* pBox =
                static_cast<CExtGridCellCheckBox*>(m_grid.GetCell(1, 1, 0, 0, RUNTIME_CLASS(CExtGridCellCheckBox)));
            // Set before the style is written, so the row's start style has the last word on the
            // state.
            pBox->SetThreeState(row.kind == CheckKind::ThreeState);
            pCell = pBox;
        }
        // Rows of one kind share a position, and the mask of the next call holds only check bits,
        // so a read-only bit from an earlier row has to be taken off here.
        pCell->ModifyStyle(0, EGCS_READ_ONLY);
        // The second argument is removed and the first added. Writing the style directly also
        // allows an indeterminate two-state box, a state SetCheck refuses without three states.
        pCell->ModifyStyle(row.dwStartStyle | (row.bReadOnly ? EGCS_READ_ONLY : 0), EGCS_CHK_MASK | EGCS_CHECKED);
        // Cleared after the cell is set up, so nothing reported during preparation is counted for
        // the input.
        m_grid.m_vecChecks.clear();
        m_grid.m_nCommitted = 0;
        m_grid.Invalidate();
        m_grid.UpdateWindow();
        return pCell;
    }

    test_support::TestWindow m_parent{540, 260};
    CCheckTestGridWnd m_grid;
    // Column and row of the cell last prepared by MakeCell; the tests aim the click and set or
    // check the focus by it.
    CPoint m_ptCell;
};

constexpr DWORD kUnchecked = EGCS_CHK_CHECK;
constexpr DWORD kChecked = EGCS_CHK_CHECK | EGCS_CHECKED;
// The indeterminate state carries the checked bit too, so the tests compare the type bits and the
// checked bit together.
constexpr DWORD kIndeterminate = EGCS_CHK_INDETERMINATE | EGCS_CHECKED;
constexpr DWORD kRadioOff = EGCS_CHK_RADIO;
constexpr DWORD kRadioOn = EGCS_CHK_RADIO | EGCS_CHECKED;

// The three-state rows form the cycle unchecked, checked, indeterminate, unchecked. A radio button
// that is on goes off when clicked, so here a click toggles and does not merely select.
const CheckRow g_clickRows[] = {
    {"two-state unchecked", CheckKind::TwoState, false, kUnchecked, kChecked},
    {"two-state checked", CheckKind::TwoState, false, kChecked, kUnchecked},
    {"two-state indeterminate", CheckKind::TwoState, false, kIndeterminate, kUnchecked},
    {"three-state unchecked", CheckKind::ThreeState, false, kUnchecked, kChecked},
    {"three-state checked", CheckKind::ThreeState, false, kChecked, kIndeterminate},
    {"three-state indeterminate", CheckKind::ThreeState, false, kIndeterminate, kUnchecked},
    {"read-only", CheckKind::ThreeState, true, kChecked, kChecked},
    {"radio off", CheckKind::Radio, false, kRadioOff, kRadioOn},
    {"radio on", CheckKind::Radio, false, kRadioOn, kRadioOff},
    {"radio read-only", CheckKind::Radio, true, kRadioOff, kRadioOff},
};

} // namespace

TEST_F(CellCheckInputTest, AClickOnTheCheckMarkStepsTheState)
{
    for (const CheckRow& row : g_clickRows)
    {
        SCOPED_TRACE(row.pszName);
        CExtGridCell* pCell = MakeCell(row);
        RECT rcCell, rcItem, arrParts[10];
        // Worked out again for each row, since the cell's position and kind change; part 4 is the
        // check mark.
        ASSERT_TRUE(m_grid.CalcCellPartRects(m_ptCell.x, m_ptCell.y, 0, 0, rcCell, rcItem, arrParts));
        // An empty rectangle still has a centre point, so without this check the click could land
        // elsewhere and the failure would look like a wrong state.
        ASSERT_FALSE(::IsRectEmpty(&arrParts[4]));
        test_support::ClickClient(m_grid, CRect(arrParts[4]).CenterPoint());
        EXPECT_EQ(row.dwEndStyle, pCell->GetStyle() & (EGCS_CHK_MASK | EGCS_CHECKED));
        // From checked to indeterminate one commit and one report are expected; the read-only rows
        // start and end alike and expect none.
        const bool bChanged = row.dwEndStyle != row.dwStartStyle;
        EXPECT_EQ(bChanged ? 1 : 0, m_grid.m_nCommitted);
        EXPECT_EQ(bChanged ? 1u : 0u, m_grid.m_vecChecks.size());
        if (bChanged)
        {
            EXPECT_EQ(m_ptCell, m_grid.GetFocusCell());
        }
        // Away between the rows: the next press is no double click.
        test_support::MoveToClient(m_grid, CPoint(450, 180));
        // With no focus cell left over, the focus check of the next changing row can pass only
        // through that row's own click.
        m_grid.SetFocusCell(CPoint(-1, -1), false, false, false, false);
    }
}

TEST_F(CellCheckInputTest, SpaceAndEnterStepTheFocusedCheckBox)
{
    struct KeyRow
    {
        CheckRow row;
        WORD vk;
    } rows[] = {
        {{"space two-state", CheckKind::TwoState, false, kUnchecked, kChecked}, VK_SPACE},
        {{"space two-state indeterminate", CheckKind::TwoState, false, kIndeterminate, kUnchecked}, VK_SPACE},
        {{"space three-state", CheckKind::ThreeState, false, kChecked, kIndeterminate}, VK_SPACE},
        {{"enter three-state", CheckKind::ThreeState, false, kIndeterminate, kUnchecked}, VK_RETURN},
        {{"space read-only", CheckKind::TwoState, true, kUnchecked, kUnchecked}, VK_SPACE},
        // A radio button: the base cell's toggle.
        {{"space radio", CheckKind::Radio, false, kRadioOff, kRadioOn}, VK_SPACE},
        {{"another key", CheckKind::TwoState, false, kUnchecked, kUnchecked}, 'A'},
    };
    for (const KeyRow& key : rows)
    {
        SCOPED_TRACE(key.row.pszName);
        CExtGridCell* pCell = MakeCell(key.row);
        // The key goes to the window with the keyboard focus, and the grid hands it to its focus
        // cell, so both are set before the press.
        m_grid.SetFocusCell(m_ptCell, false, false);
        m_grid.SetFocus();
        CheckInputDrain();
        test_support::KeyPress(key.vk);
        // The injected key arrives through the message queue; the state is read only after it has
        // been handled.
        test_support::Settle();
        EXPECT_EQ(key.row.dwEndStyle, pCell->GetStyle() & (EGCS_CHK_MASK | EGCS_CHECKED));
        const bool bChanged = key.row.dwEndStyle != key.row.dwStartStyle;
        EXPECT_EQ(bChanged ? 1 : 0, m_grid.m_nCommitted);
        EXPECT_EQ(bChanged ? 1u : 0u, m_grid.m_vecChecks.size());
    }
}

TEST_F(CellCheckInputTest, TheBooleanListOffersBothTextsAndStoresTheChoice)
{
    auto* pCell = static_cast<CExtGridCellBool*>(m_grid.GetCell(2, 1, 0, 0, RUNTIME_CLASS(CExtGridCellBool)));
    pCell->SetValueText(true, "Sim");
    // The escape is the single byte for a with tilde in the Western code page; it ends before the
    // o, which is no hex digit.
    pCell->SetValueText(false, "N\xE3o");
    // Starting from true, the list should open on its first text; Down then moves to the false
    // text and Enter stores it.
    pCell->SetValue(true);
    CRect rcItem, rcCell;
    ASSERT_TRUE(m_grid.GetCellRect(2, 1, 0, 0, &rcItem, &rcCell));
    // Hovering over a list item selects it, so the pointer is parked in the corner before the list
    // opens.
    test_support::MouseMoveTo({0, 0});
    std::vector<CString> vecItems;
    // No valid index, so a list that was never reached fails the later comparison with 0.
    int nInitial = -1;
    test_support::StepScript script;
    script.Add([&] {
        CExtGridCellActionContext context(pCell, &m_grid, CExtGridCellActionContext::REASON_DROP_DOWN, rcItem, rcCell,
                                          2, 1, 2, 1, 0, 0);
        pCell->TrackDropDownPopup(context);
    });
    // Keys sent before the list is visible and its animation has ended could miss it.
    script.AddUntil([] {
        CExtPopupMenuWnd* pPopup = CExtPopupMenuWnd::GetTrackingMenu();
        return pPopup != nullptr && pPopup->IsWindowVisible() && pPopup->IsAnimationFinished();
    });
    script.Add([&] {
        auto* pPopup = dynamic_cast<CExtPopupListBoxMenuWnd*>(CExtPopupMenuWnd::GetTrackingMenu());
        CExtPopupInplaceListBox* pList = pPopup != nullptr ? pPopup->GetListBox() : nullptr;
        // Without a list the items stay empty, and the size check after the script reports it.
        if (pList == nullptr)
            return;
        nInitial = pList->GetCurSel();
        for (int i = 0; i < pList->GetCount(); ++i)
        {
            CString str;
            pList->GetText(i, str);
            vecItems.push_back(str);
        }
    });
    script.Add([] { test_support::KeyPress(VK_DOWN); });
    script.Add([] { test_support::KeyPress(VK_RETURN); });
    test_support::SteppingKeyClock keyClock; // Enter is not eaten as a repeat of Down
    script.Run([] { CExtPopupMenuWnd::CancelMenuTracking(); });
    // Fatal, because the next checks index both items.
    ASSERT_EQ(2u, vecItems.size());
    EXPECT_STREQ("Sim", vecItems[0]);
    EXPECT_STREQ("N\xE3o", vecItems[1]);
    EXPECT_EQ(0, nInitial);
    EXPECT_FALSE(pCell->GetValue());
    EXPECT_EQ(1, m_grid.m_nCommitted);
}
