// The editors of the value cells on a real grid: the slider cell's track
// bar (its start from the cell, read-only from the grid's options, Enter
// storing the position, Escape not); the IP-address editor (its fields'
// digits, its place inside the grid).
#include "tests/toolkit/grid/editors/editors_test_grid.h"

#include "toolkit/grid/cells/grid_cell_slider.h"
#include "toolkit/grid/cells/grid_cell_date_time.h"
#include "toolkit/grid/cells/grid_cell_duration.h"
#include "toolkit/grid/cells/grid_cell_lat_long.h"
#include "toolkit/grid/cells/grid_cell_text.h"
#include "toolkit/grid/editors/grid_inplace_date_time.h"
#include "toolkit/grid/editors/grid_inplace_ip_address.h"
#include "toolkit/grid/editors/grid_inplace_lat_long.h"
#include "toolkit/grid/editors/grid_inplace_slider.h"

#include <commctrl.h>

namespace {

// A grid whose editor options say read-only when asked to.
class CReadOnlyOptionGrid : public CEditorsTestGrid
{
public:
    // The base answers first and the flag can then turn read-only on but not off, so with the flag
    // clear the grid behaves as its base does.
    void HookQueryEditorTextOptions(const CExtGridCell& cell, HWND hWndEditor, LONG nVisibleColNo, LONG nVisibleRowNo,
                                    LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                                    bool& bReadOnly, bool& bHiddenChars, COLORREF& clrBack, COLORREF& clrText) override
    {
        CEditorsTestGrid::HookQueryEditorTextOptions(cell, hWndEditor, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                                                     nColType, nRowType, dwAreaFlags, bReadOnly, bHiddenChars, clrBack,
                                                     clrText);
        if (m_bReadOnly)
            bReadOnly = true;
    }
    bool m_bReadOnly = false;
};

// Gives the tests a 4 by 4 grid whose read-only answer they can switch between edits.
class ValueEditorsTest : public EditorsTest
{
public:
    void SetUp() override
    {
        EditorsTest::SetUp();
        // The fixture's grid replaced by one that can answer read-only.
        m_pGrid->DestroyWindow();
        // The window is destroyed before its object is deleted. Afterwards m_pGrid and
        // m_pReadOnlyGrid name the same new object; the second pointer exists for access to
        // m_bReadOnly and must not be deleted on its own.
        delete m_pGrid;
        m_pGrid = m_pReadOnlyGrid = new CReadOnlyOptionGrid;
        // A failed ASSERT in SetUp makes the framework skip the test body, so the tests can use
        // the grid without checking it.
        ASSERT_TRUE(m_pGrid->Create(CWnd::FromHandle(*m_pParent), CRect(10, 10, 410, 210), 1,
                                    CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS |
                                        GBS_UNIFORM_COLUMNS | GBS_UNIFORM_ROWS | GBS_FOCUS_UNIT_CELLS,
                                    WS_CHILD | WS_VISIBLE));
        m_pGrid->SetDefaultColumnWidth(80, false);
        m_pGrid->InsertColumns(0, 4, false);
        m_pGrid->InsertRows(0, 4, false);
        m_pGrid->ModifyBehaviourWord(0x08000010, 0x20 | 0x40 | 0x10000000, false);
        // The columns and rows are in place by now, so one recalculation covers them; the tests
        // that add or resize columns repeat this step themselves.
        m_pGrid->RecalcScrollLayout();
        m_pGrid->SetFocus();
        m_pGrid->SetFocusCell(CPoint(1, 1));
        test_support::PumpPending();
    }
    CReadOnlyOptionGrid* m_pReadOnlyGrid = nullptr;
};

// The values of -1 lie outside the ranges used in the tests, so an editor that was not read cannot
// pass as one that was.
struct CSliderState
{
    bool bOpen = false, bEnabled = false, bSliderClass = false;
    LRESULT nPos = -1, nMin = -1, nMax = -1, nLine = -1, nPage = -1;
};

// Has to run while the editor is open, since the state lives in the window. A null handle returns
// the defaults with bOpen false. The numbers come from the track bar's own messages, so they show
// what the control holds and not what the cell says.
CSliderState ReadSlider(HWND hWnd)
{
    CSliderState state;
    state.bOpen = hWnd != nullptr;
    if (!state.bOpen)
        return state;
    state.bEnabled = ::IsWindowEnabled(hWnd) != FALSE;
    state.bSliderClass = dynamic_cast<CExtGridInplaceSlider*>(CWnd::FromHandlePermanent(hWnd)) != nullptr;
    state.nPos = ::SendMessage(hWnd, TBM_GETPOS, 0, 0);
    state.nMin = ::SendMessage(hWnd, TBM_GETRANGEMIN, 0, 0);
    state.nMax = ::SendMessage(hWnd, TBM_GETRANGEMAX, 0, 0);
    state.nLine = ::SendMessage(hWnd, TBM_GETLINESIZE, 0, 0);
    state.nPage = ::SendMessage(hWnd, TBM_GETPAGESIZE, 0, 0);
    return state;
}

TEST_F(ValueEditorsTest, SliderStartsFromTheCellAndIsDisabledByTheOptions)
{
    auto* pCell = static_cast<CExtGridCellSlider*>(Cell(1, 1, RUNTIME_CLASS(CExtGridCellSlider)));
    // The five numbers 10, 60, 2, 15 and 35 all differ, so a value handed to the wrong setting of
    // the track bar is noticed.
    pCell->SetRange(10, 60);
    pCell->SetLineSize(2);
    pCell->SetPageSize(15);
    pCell->AssignInt32(35);
    for (bool bReadOnly : {false, true})
    {
        SCOPED_TRACE(bReadOnly ? "read-only options" : "editable");
        m_pReadOnlyGrid->m_bReadOnly = bReadOnly;
        CSliderState state;
        // The state is copied out inside the step because the editor is gone by the time Run
        // returns; the checks below work on the copy.
        Run({EditStep(1, 1), [&] {
                 state = ReadSlider(Editor());
                 // A disabled slider has no keyboard focus: cancelled.
                 if (Editor() != nullptr)
                     ::SendMessage(Editor(), WM_CANCELMODE, 0, 0);
             }});
        EXPECT_TRUE(state.bOpen);
        EXPECT_TRUE(state.bSliderClass);
        // The read-only option still opens an editor with the cell's values, but as a disabled
        // window.
        EXPECT_EQ(!bReadOnly, state.bEnabled);
        EXPECT_EQ(35, state.nPos);
        EXPECT_EQ(10, state.nMin);
        EXPECT_EQ(60, state.nMax);
        EXPECT_EQ(2, state.nLine);
        EXPECT_EQ(15, state.nPage);
        EXPECT_EQ(nullptr, Editor());
    }
}

TEST_F(ValueEditorsTest, SliderEnterStoresThePositionEscapeDoesNot)
{
    auto* pCell = static_cast<CExtGridCellSlider*>(Cell(1, 1, RUNTIME_CLASS(CExtGridCellSlider)));
    for (WORD vk : {VK_ESCAPE, VK_RETURN})
    {
        // Reset on each pass, so the result of one key cannot be taken for that of the other.
        pCell->AssignInt32(20);
        // TBM_SETPOS moves the thumb without a scroll notification, so 70 stands in the control
        // alone until the key decides: Escape leaves the cell at 20, Enter makes it 70.
        Run({EditStep(1, 1), [&] { ::SendMessage(Editor(), TBM_SETPOS, TRUE, 70); }, [vk] { KeyPress(vk); }});
        EXPECT_EQ(nullptr, Editor());
        EXPECT_EQ(vk == VK_RETURN ? 70 : 20, pCell->GetInt32Value()) << vk;
        EXPECT_EQ(int(vk), m_pGrid->GetLastEditKey());
    }
    // A read-only cell opens no editor.
    pCell->ModifyStyle(EGCS_READ_ONLY);
    // Starts as true so that the check fails if the step does not run. Unlike the read-only
    // option, which disables an open editor, the cell's own read-only style keeps the editor from
    // opening.
    bool bOpened = true;
    Run({EditStep(1, 1), [&] { bOpened = Editor() != nullptr; }});
    EXPECT_FALSE(bOpened);
}

TEST_F(ValueEditorsTest, AddressFieldsTakeThreeDigitsAtMostAnd255)
{
    auto* pCell = static_cast<CExtGridCellIPAddress*>(Cell(2, 1, RUNTIME_CLASS(CExtGridCellIPAddress)));
    pCell->SetAddress(0);
    HWND hWndField = nullptr;
    bool bAddressEditor = false, bStillInField = false;
    std::vector<std::string> texts;
    // Each step first reads what the key of the step before it left in the field, then presses the
    // next key, so the list holds one text for each digit.
    const auto fnRead = [&] { texts.push_back(WindowText(hWndField)); };
    Run({EditStep(2, 1),
         [&] {
             bAddressEditor =
                 dynamic_cast<CExtGridInplaceEditIPAddress*>(CWnd::FromHandlePermanent(Editor())) != nullptr;
             // The address control has a child edit for each of its four fields; the one holding
             // the focus after opening is the one that gets the digits.
             hWndField = ::GetFocus();
             KeyPress('9');
         },
         [&] {
             fnRead();
             KeyPress('9');
         },
         [&] {
             fnRead();
             KeyPress('9');
         },
         [&] {
             fnRead();
             KeyPress('9');
         },
         [&] {
             fnRead();
             // A full field could pass the focus on to the next one; the fourth 9 is expected to
             // change neither the text nor the focus.
             bStillInField = ::GetFocus() == hWndField;
             KeyPress(VK_RETURN);
         }});
    EXPECT_TRUE(bAddressEditor);
    // The third 9 would make 999, which is above the largest field value and becomes 255; the
    // fourth finds three digits already there and is dropped.
    EXPECT_EQ((std::vector<std::string>{"9", "99", "255", "255"}), texts);
    EXPECT_TRUE(bStillInField);
    EXPECT_EQ(nullptr, Editor());
    EXPECT_EQ(0xFF000000u, pCell->GetAddress());
    EXPECT_EQ(VK_RETURN, m_pGrid->GetLastEditKey());
}

TEST_F(ValueEditorsTest, NarrowAddressCellAtTheRightEdgeGetsAWiderEditorInsideTheGrid)
{
    // Four uniform columns fill the client area: column 3 ends at its right
    // edge, narrower than the sample address.
    CRect rcClient;
    m_pGrid->GetClientRect(&rcClient);
    // The columns are uniform, so the extent set through column 3 serves the other three as well.
    // The division drops up to three pixels: a client width of 403 gives 100 a column, and column
    // 3 ends at 400.
    m_pGrid->SetItemExtent(true, 3, rcClient.Width() / 4);
    m_pGrid->RecalcScrollLayout();
    test_support::PumpPending();
    Cell(3, 1, RUNTIME_CLASS(CExtGridCellIPAddress));
    RECT rcCell, rcItem, parts[10];
    ASSERT_TRUE(m_pGrid->CalcCellPartRects(3, 1, 0, 0, rcCell, rcItem, parts));
    CRect rcEditor;
    // The rectangle is taken in screen coordinates and mapped as two points into the grid's client
    // area, where it can be compared with the cell's rectangle. This has to happen before Escape
    // closes the editor.
    Run({EditStep(3, 1), [&] {
             ::GetWindowRect(Editor(), &rcEditor);
             ::MapWindowPoints(nullptr, m_pGrid->m_hWnd, reinterpret_cast<POINT*>(&rcEditor), 2);
             KeyPress(VK_ESCAPE);
         }});
    // Wider than the cell, ending inside the client area, moved left.
    EXPECT_GT(rcEditor.Width(), CRect(rcCell).Width());
    // The tolerance of 3 is the largest remainder of the division by four above.
    EXPECT_GE(rcCell.right, rcClient.right - 3);
    EXPECT_LE(rcEditor.right, rcClient.right);
    EXPECT_LT(rcEditor.left, rcCell.left);
}

// The visible items of a field editor by type.
std::vector<int> VisibleFieldTypes(HWND hWnd)
{
    std::vector<int> types;
    // The cast goes to the common base, so the same function serves the date-time and the
    // coordinate editor. For another window or a null one the list stays empty.
    auto* pEditor = dynamic_cast<CExtDurationWnd*>(CWnd::FromHandlePermanent(hWnd));
    if (pEditor == nullptr)
        return types;
    for (INT_PTR i = 0; i < pEditor->GetItemCount(); ++i)
    {
        const CExtDurationWnd::ITEM_INFO* pItem = pEditor->GetItemAt(i);
        // Labels are left out because they hold no value to edit; hidden fields are left out
        // because they are what a mode switches off.
        if (pItem != nullptr && pItem->IsVisible() && !pItem->IsLabel())
            types.push_back(pItem->m_nType);
    }
    return types;
}

TEST_F(ValueEditorsTest, DateOnlyEditorHasNoTimeFieldsAndNoButtons)
{
    auto* pCell = static_cast<CExtGridCellDateTime*>(Cell(1, 2, RUNTIME_CLASS(CExtGridCellDateTime)));
    pCell->SetMode(CExtGridCellDateTime::kDateOnly);
    pCell->SetDateTime(2026, 12, 5, 14, 30, 0);
    std::vector<int> types;
    // The two button flags start as true, so the later checks for false depend on a real answer
    // from the editor.
    bool bDateTimeEditor = false, bSpin = true, bDropDown = true;
    COleDateTime dtStart;
    Run({EditStep(1, 2), [&] {
             auto* pEditor = dynamic_cast<CExtGridInplaceDateTime*>(CWnd::FromHandlePermanent(Editor()));
             bDateTimeEditor = pEditor != nullptr;
             if (pEditor != nullptr)
             {
                 types = VisibleFieldTypes(Editor());
                 bSpin = pEditor->IsSpinButtonVisible();
                 bDropDown = pEditor->IsDropDownButtonVisible();
                 dtStart = pEditor->GetDateTimeValue();
             }
             KeyPress(VK_ESCAPE);
         }});
    ASSERT_TRUE(bDateTimeEditor);
    // The loop below would check nothing on an empty list, so the list is first shown to have
    // entries.
    EXPECT_FALSE(types.empty());
    for (int nType : types)
        EXPECT_TRUE(nType != 4 && nType != 5 && nType != 6 && nType != 7) << nType;
    EXPECT_FALSE(bSpin);
    EXPECT_FALSE(bDropDown);
    EXPECT_EQ(2026, dtStart.GetYear());
    EXPECT_EQ(nullptr, Editor());
}

TEST_F(ValueEditorsTest, CoordinateEditorTakesTheCellsSettingsAndStoresItsText)
{
    auto* pCell = static_cast<CExtGridCellLL*>(Cell(2, 2, RUNTIME_CLASS(CExtGridCellLL)));
    pCell->SetLayoutMode(CExtLLBaseControlProperties::LAYOUT_LATITUDE);
    pCell->m_nFractionDigits = 1;
    // The longitude comes first and the latitude second, as the checks below confirm. A degree
    // counts 3600, so the latitude of 10 degrees is 36000.
    pCell->SetValue(30 * 3600.0, 10 * 3600.0);
    // Taken before the edit as the reference for both the editor's initial text and the text it
    // formats itself.
    const CString strCellText = pCell->FormatValueText();
    bool bEditor = false;
    int nMode = -1;
    std::vector<int> types;
    CString strInitial, strEditorText;
    m_pGrid->m_vecCommits.clear();
    // Builds the same steps for both keys, so Escape and Enter differ in nothing but the key. nKey
    // is captured by value because the returned function runs after this call has ended and its
    // parameter is gone.
    const auto fnEdit = [&](UINT nKey) {
        return std::vector<std::function<void()>>{EditStep(2, 2), [&, nKey] {
                                                      auto* pEditor = dynamic_cast<CExtGridInplaceLL*>(
                                                          CWnd::FromHandlePermanent(Editor()));
                                                      bEditor = pEditor != nullptr;
                                                      if (pEditor != nullptr)
                                                      {
                                                          nMode = pEditor->GetLayoutMode();
                                                          types = VisibleFieldTypes(Editor());
                                                          strInitial = pEditor->m_strInitial;
                                                          // Both texts are read before the latitude is changed
                                                          // in the next statement; after it they would no
                                                          // longer match the cell's text.
                                                          strEditorText = pEditor->FormatValueText();
                                                          // The change is made in the Escape run too; without
                                                          // it an unchanged cell would prove nothing.
                                                          pEditor->SetLatitude(-20 * 3600.0);
                                                      }
                                                      KeyPress(nKey);
                                                  }};
    };
    // Escape leaves the cell as it was.
    Run(fnEdit(VK_ESCAPE));
    ASSERT_TRUE(bEditor);
    EXPECT_EQ(CExtLLBaseControlProperties::LAYOUT_LATITUDE, nMode);
    EXPECT_FALSE(types.empty());
    for (int nType : types)
        EXPECT_TRUE(CExtLLEditWnd::IsLatitudeType(nType)) << nType;
    EXPECT_STREQ(strCellText, strInitial);
    EXPECT_STREQ(strCellText, strEditorText);
    EXPECT_DOUBLE_EQ(10 * 3600.0, pCell->GetLatitude());
    EXPECT_EQ(nullptr, Editor());

    // Enter stores the editor's text: the latitude changes, the longitude
    // the text does not carry stays.
    Run(fnEdit(VK_RETURN));
    // The cell was still at 36000 after the Escape run, so -72000 can have come from this second
    // edit alone.
    EXPECT_DOUBLE_EQ(-20 * 3600.0, pCell->GetLatitude());
    EXPECT_DOUBLE_EQ(30 * 3600.0, pCell->GetLongitude());
    EXPECT_EQ(VK_RETURN, m_pGrid->GetLastEditKey());
    EXPECT_FALSE(m_pGrid->m_vecCommits.empty());
}

TEST_F(ValueEditorsTest, EmptyDurationStartsAtZeroAndValid)
{
    auto* pCell = static_cast<CExtGridCellDuration*>(Cell(1, 3, RUNTIME_CLASS(CExtGridCellDuration)));
    pCell->ResetValue();
    ASSERT_TRUE(pCell->IsUndefined());
    // Starts at five days, so a zero read later must have come from the editor and not from a
    // default.
    COleDateTimeSpan spanStart(5.0);
    bool bDurationEditor = false;
    Run({EditStep(1, 3), [&] {
             auto* pEditor = dynamic_cast<CExtGridInplaceDuration*>(CWnd::FromHandlePermanent(Editor()));
             bDurationEditor = pEditor != nullptr;
             if (pEditor != nullptr)
                 spanStart = pEditor->GetDurationValue();
             // Enter is pressed without typing, so what is stored is the editor's starting value.
             KeyPress(VK_RETURN);
         }});
    ASSERT_TRUE(bDurationEditor);
    EXPECT_EQ(COleDateTimeSpan::valid, spanStart.GetStatus());
    EXPECT_DOUBLE_EQ(0.0, spanStart.m_span);
    // Enter stored the span: the cell is defined now.
    EXPECT_FALSE(pCell->IsUndefined());
    EXPECT_EQ(VK_RETURN, m_pGrid->GetLastEditKey());
}

TEST_F(ValueEditorsTest, LeftLeavesFromTheFirstFieldOnlyForThePreviousColumn)
{
    m_pGrid->InsertColumns(4, 1, false);
    m_pGrid->ModifyBehaviourWord(0x20, 0, false);
    m_pGrid->RecalcScrollLayout();
    // Both columns get the same kind of cell, so that leaving column 4 to the left finds another
    // field editor to open in column 3.
    for (int nColumn : {3, 4})
    {
        auto* pCell = static_cast<CExtGridCellDateTime*>(Cell(nColumn, 1, RUNTIME_CLASS(CExtGridCellDateTime)));
        pCell->SetMode(CExtGridCellDateTime::kTimeOnly);
        pCell->SetHourFormat(CExtGridCellDateTime::kHour24);
        pCell->SetDateTime(2026, 12, 5, 14, 30, 0);
    }
    m_pGrid->SetFocusCell(CPoint(4, 1));
    m_pGrid->m_vecCommits.clear();
    bool bFirstEditable = false, bStillEditing = false, bBackInFirst = false, bEditsColumn3 = false;
    Run({EditStep(4, 1),
         [&] {
             auto* pEditor = dynamic_cast<CExtDurationWnd*>(CWnd::FromHandlePermanent(Editor()));
             // The null check comes first and guards the calls after it; a missing editor gives
             // false and fails the check after Run.
             bFirstEditable = pEditor != nullptr && pEditor->IsFirstEditableItem(pEditor->GetSelectedItem());
             // The walk is Right to the second field, Left back to the first, then Left again from
             // the first field, which moves the edit to column 3.
             KeyPress(VK_RIGHT);
         },
         [&] { KeyPress(VK_LEFT); },
         [&] {
             // From the second field back to the first: still the same editor.
             auto* pEditor = dynamic_cast<CExtDurationWnd*>(CWnd::FromHandlePermanent(Editor()));
             // The neighbouring cell opens an editor of the same class, so the class alone would
             // not show a move; the focus cell tells the two apart.
             bStillEditing = pEditor != nullptr && m_pGrid->GetFocusCell() == CPoint(4, 1);
             bBackInFirst = pEditor != nullptr && pEditor->IsFirstEditableItem(pEditor->GetSelectedItem());
             KeyPress(VK_LEFT);
         },
         [&] {
             // Checks the class and the focus cell together, for the same reason as in the step
             // before.
             bEditsColumn3 = dynamic_cast<CExtGridInplaceDateTime*>(CWnd::FromHandlePermanent(Editor())) != nullptr &&
                             m_pGrid->GetFocusCell() == CPoint(3, 1);
             // Column 3 is left with Escape, so this edit ends without storing.
             KeyPress(VK_ESCAPE);
         }});
    EXPECT_TRUE(bFirstEditable);
    EXPECT_TRUE(bStillEditing);
    EXPECT_TRUE(bBackInFirst);
    EXPECT_TRUE(bEditsColumn3);
    // Leaving committed column 4 with the key.
    ASSERT_FALSE(m_pGrid->m_vecCommits.empty());
    // The list was cleared before the edit, so its first entry is the commit made on leaving
    // column 4, and its key is the Left that caused the move.
    EXPECT_EQ(4, m_pGrid->m_vecCommits[0].nColumn);
    EXPECT_EQ(VK_LEFT, m_pGrid->m_vecCommits[0].nKey);
}

} // namespace
