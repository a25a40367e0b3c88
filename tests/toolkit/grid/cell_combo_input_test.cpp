// The combo box and boolean cells in a real grid: a typed letter choosing
// the next enabled item, the Down key of the cell's editor choosing the
// next item, the list's choice stored by the combo's unchanged-text rule,
// a drop-list cell opening its list on a click, a check list staying open
// while its items are clicked, and the boolean editor's double click and
// wheel.
#include <gtest/gtest.h>

#include "framework/imagelist.h"
#include "tests/support/pixel_capture.h"
#include "tests/support/real_input.h"
#include "tests/support/stepping_key_clock.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/grid/test_hook_grid_wnd.h"
#include "toolkit/grid/cells/grid_cell_action.h"
#include "toolkit/grid/cells/grid_cell_check.h"
#include "toolkit/grid/cells/grid_cell_combo.h"
#include "toolkit/menu/popup_list_box_menu_wnd.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Works combo box and boolean cells in a real grid through keys, clicks and the wheel, and checks
// the chosen item or value together with the grid's commit count. The fixture makes one cell at a
// fixed place, and most combo tests fill it with the same four items, whose order and one disabled
// entry the expected indexes rest on. Tests with an editor or an open list run their input as
// script steps, each acting on what the step before opened, with a wait where a list must first
// appear. The last test reads the painted pixels instead.
void ComboInputDrain()
{
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessage(&msg);
}

// True only for a list popup that is visible and has finished its animation. With no tracked menu,
// or one of another class, the cast gives null and the answer is false, so it can be polled while
// a list opens.
bool ComboListShown()
{
    auto* pPopup = dynamic_cast<CExtPopupListBoxMenuWnd*>(CExtPopupMenuWnd::GetTrackingMenu());
    return pPopup != nullptr && pPopup->IsWindowVisible() && pPopup->IsAnimationFinished();
}

// Null when no list popup is tracked, so the tests also use it to ask whether a list is open. It
// does not wait for the animation.
CExtPopupInplaceListBox* ComboOpenList()
{
    auto* pPopup = dynamic_cast<CExtPopupListBoxMenuWnd*>(CExtPopupMenuWnd::GetTrackingMenu());
    return pPopup != nullptr ? pPopup->GetListBox() : nullptr;
}

// A 3 x 3 grid of 140 x 24 cells; the cell under test at (1, 1).
class CellComboInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The pointer is parked in the corner, since resting over an opened list it would select
        // an item there.
        test_support::MouseMoveTo({0, 0});
        m_parent.ShowAndPaint();
        ASSERT_TRUE(m_grid.CreateIn(
            m_parent, CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS | GBS_FOCUS_UNIT_CELLS, 480,
            200));
        m_grid.SetDefaultColumnWidth(140, false);
        m_grid.SetDefaultRowHeight(24, false);
        m_grid.InsertColumns(0, 3, false);
        m_grid.InsertRows(0, 3, false);
        m_grid.RecalcScrollLayout();
    }
    void TearDown() override
    {
        CExtPopupMenuWnd::CancelMenuTracking();
        if (m_grid.GetSafeHwnd() != nullptr)
            m_grid.DestroyWindow();
        test_support::PumpPending();
    }
    // The class passed must be T or derive from it: the cast is not checked at run time.
    template <class T>
    T* MakeCell(CRuntimeClass* pClass)
    {
        T* pCell = static_cast<T*>(m_grid.GetCell(1, 1, 0, 0, pClass));
        m_grid.Invalidate();
        m_grid.UpdateWindow();
        ComboInputDrain();
        return pCell;
    }
    // The indexes are gamma 0, Alpha 1, Gold 2 and green 3, with Gold disabled. The order is
    // neither sorted nor grouped by letter, so a search has to skip and wrap.
    static void AddItems(CExtGridCellComboBox& cell)
    {
        cell.AddItem("gamma");
        cell.AddItem("Alpha");
        cell.AddItem("Gold");
        cell.AddItem("green");
        cell.GetItem(2)->Enable(false);
    }
    CPoint PartCentre(int nPart)
    {
        RECT rcCell, rcItem, arrParts[10];
        // A non-fatal check, because a fatal one cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(m_grid.CalcCellPartRects(1, 1, 0, 0, rcCell, rcItem, arrParts));
        return CRect(arrParts[nPart]).CenterPoint();
    }
    // Runs the steps; the first opens something, the script waits for the
    // list when asked.
    void Run(const std::vector<std::function<void()>>& vecSteps, bool bWaitForList = false)
    {
        test_support::StepScript script;
        bool bFirst = true;
        for (const auto& fn : vecSteps)
        {
            script.Add(fn);
            // The wait goes in only behind the first step, the one that opens the list; the steps
            // after it can then rely on the list being there.
            if (bFirst && bWaitForList)
                script.AddUntil(ComboListShown);
            bFirst = false;
        }
        // Each key reaches an open list as a fresh press. A list or an
        // editor still open at the end is ended.
        test_support::SteppingKeyClock keyClock;
        script.Run([this] {
            CExtPopupMenuWnd::CancelMenuTracking();
            // A test may end without an open editor, in which case the handle is null and nothing
            // is destroyed.
            if (const HWND hWndEditor = m_grid.GetActiveEditorHwnd())
                ::DestroyWindow(hWndEditor);
        });
    }

    test_support::TestWindow m_parent{540, 260};
    CTestHookGridWnd m_grid;
};

} // namespace

TEST_F(CellComboInputTest, ATypedLetterChoosesTheNextEnabledItem)
{
    // Typing does not start the editor: the letter searches.
    m_grid.ModifyBehaviourWord(0, 0x08000000, false);
    auto* pCell = MakeCell<CExtGridCellComboBox>(RUNTIME_CLASS(CExtGridCellComboBox));
    AddItems(*pCell);
    // The search starts behind the current item: from gamma it passes Alpha, skips the disabled
    // Gold and stops at green, index 3.
    pCell->SetCurSel(0);
    m_grid.SetFocusCell(CPoint(1, 1), false, false);
    m_grid.SetFocus();
    ComboInputDrain();
    test_support::KeyPress('G');
    test_support::Settle();
    EXPECT_EQ(3, pCell->GetCurSel()) << "Gold is disabled";
    EXPECT_STREQ("green", pCell->GetItemText(pCell->GetCurSel()));
    EXPECT_EQ(1, m_grid.m_nCommitted);
    // Behind green the list starts over, so the next match is gamma at 0. The G key finds both
    // lower-case names, so case does not matter.
    test_support::KeyPress('G');
    test_support::Settle();
    EXPECT_EQ(0, pCell->GetCurSel()) << "wrapping";
    test_support::KeyPress('A');
    test_support::Settle();
    EXPECT_EQ(1, pCell->GetCurSel());
    // Each of the three letters changed the current item, and each change was committed once.
    EXPECT_EQ(3, m_grid.m_nCommitted);
}

TEST_F(CellComboInputTest, TheDownKeyOfTheEditorChoosesTheNextItem)
{
    auto* pCell = MakeCell<CExtGridCellComboBox>(RUNTIME_CLASS(CExtGridCellComboBox));
    AddItems(*pCell);
    pCell->SetEnumMode(true);
    pCell->SetCurSel(0);
    m_grid.SetFocusCell(CPoint(1, 1), false, false);
    m_grid.SetFocus();
    ComboInputDrain();
    std::string strEditor;
    // F2 starts the editor, the first Down moves from gamma to Alpha, and the text is read in
    // between. The second Down reaches Gold, and Enter stores it.
    Run({[] { test_support::KeyPress(VK_F2); }, [] { test_support::KeyPress(VK_DOWN); },
         [&] {
             char sz[32] = {};
             ::GetWindowTextA(::GetFocus(), sz, 32);
             strEditor = sz;
         },
         [] { test_support::KeyPress(VK_DOWN); }, [] { test_support::KeyPress(VK_RETURN); }});
    EXPECT_EQ("Alpha", strEditor);
    // The arrow takes Gold at index 2 although it is disabled, unlike the letter search, which
    // passes over it.
    EXPECT_EQ(2, pCell->GetCurSel()) << "the next item, disabled or not";
    CString str;
    pCell->GetText(str);
    EXPECT_STREQ("Gold", str);
}

TEST_F(CellComboInputTest, TheListsChoiceFollowsTheCombosUnchangedTextRule)
{
    struct Case
    {
        const char* pszName;
        DWORD dwStyleEx;
        // Expected commits when Enter confirms the item that is already current. With the bit set
        // nothing is stored, so go by this number and not by the name of the bit.
        int nCommitted;
    } cases[] = {
        {"the same text stored again", 0, 1},
        {"the same text kept with the bit", EGCSEX_POPUP_REAPPLY_SAME, 0},
    };
    auto* pCell = MakeCell<CExtGridCellComboBox>(RUNTIME_CLASS(CExtGridCellComboBox));
    AddItems(*pCell);
    CRect rcItem, rcCell;
    ASSERT_TRUE(m_grid.GetCellRect(1, 1, 0, 0, &rcItem, &rcCell));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        pCell->SetCurSel(1);
        // The bit is removed and then added only if the row carries it, so the rows do not depend
        // on their order.
        pCell->ModifyStyleEx(c.dwStyleEx, EGCSEX_POPUP_REAPPLY_SAME);
        m_grid.m_nCommitted = 0;
        // Stays -1 if no list was found, which the comparison with 1 then reports.
        int nInitial = -1;
        Run({[&] {
                 CExtGridCellActionContext context(pCell, &m_grid, CExtGridCellActionContext::REASON_DROP_DOWN, rcItem,
                                                   rcCell, 1, 1, 1, 1, 0, 0);
                 pCell->TrackDropDownPopup(context);
             },
             [&] {
                 if (CExtPopupInplaceListBox* pList = ComboOpenList())
                     nInitial = pList->GetCurSel();
             },
             [] { test_support::KeyPress(VK_RETURN); }},
            true);
        EXPECT_EQ(1, nInitial) << "the current item selected";
        EXPECT_EQ(c.nCommitted, m_grid.m_nCommitted);
        EXPECT_EQ(1, pCell->GetCurSel());
    }
    // Another item becomes current.
    m_grid.m_nCommitted = 0;
    // The bit from the last case is still set, but Up moves from Alpha to gamma. The text differs,
    // so it is stored and committed once.
    Run({[&] {
             CExtGridCellActionContext context(pCell, &m_grid, CExtGridCellActionContext::REASON_DROP_DOWN, rcItem,
                                               rcCell, 1, 1, 1, 1, 0, 0);
             pCell->TrackDropDownPopup(context);
         },
         [] { test_support::KeyPress(VK_UP); }, [] { test_support::KeyPress(VK_RETURN); }},
        true);
    EXPECT_EQ(0, pCell->GetCurSel());
    EXPECT_EQ(1, m_grid.m_nCommitted);
}

TEST_F(CellComboInputTest, ADropListCellOpensItsListOnAClickAnywhere)
{
    auto* pCell = MakeCell<CExtGridCellDropListComboBox>(RUNTIME_CLASS(CExtGridCellDropListComboBox));
    AddItems(*pCell);
    bool bOpened = false;
    // Part 1 is the text area, not the drop-down button, so the click proves that the rest of the
    // cell opens the list too.
    const CPoint ptText = PartCentre(1);
    Run({[&] { test_support::ClickClient(m_grid, ptText); }, [&] { bOpened = ComboOpenList() != nullptr; },
         [] { test_support::KeyPress(VK_ESCAPE); }},
        true);
    EXPECT_TRUE(bOpened);
    // Read-only: a click opens nothing.
    pCell->ModifyStyle(EGCS_READ_ONLY);
    // The pointer leaves the cell first, so that the second click on the same point is not taken
    // as a double click.
    test_support::MoveToClient(m_grid, CPoint(450, 180));
    // No script is needed here: a read-only cell opens no list, so nothing has to be waited for or
    // closed.
    test_support::ClickClient(m_grid, ptText);
    test_support::Settle();
    EXPECT_EQ(nullptr, CExtPopupMenuWnd::GetTrackingMenu());
}

TEST_F(CellComboInputTest, ACheckListStaysOpenWhileItsItemsAreClicked)
{
    auto* pCell = MakeCell<CExtGridCellCheckListComboBox>(RUNTIME_CLASS(CExtGridCellCheckListComboBox));
    pCell->AddItem("A");
    pCell->AddItem("B");
    pCell->AddItem("C");
    CRect rcItem, rcCell;
    ASSERT_TRUE(m_grid.GetCellRect(1, 1, 0, 0, &rcItem, &rcCell));
    // The pointer rests on the item (its hover selects it), then clicks.
    const auto fnPointAt = [](int nItem) {
        if (CExtPopupInplaceListBox* pList = ComboOpenList())
        {
            CRect rc;
            pList->GetItemRect(nItem, &rc);
            test_support::MoveToClient(*pList, rc.CenterPoint());
        }
    };
    const auto fnClickItem = [](int nItem) {
        if (CExtPopupInplaceListBox* pList = ComboOpenList())
        {
            CRect rc;
            pList->GetItemRect(nItem, &rc);
            test_support::ClickClient(*pList, rc.CenterPoint());
        }
    };
    bool bStillOpen = false;
    test_support::StepScript script;
    script.Add([&] {
        CExtGridCellActionContext context(pCell, &m_grid, CExtGridCellActionContext::REASON_DROP_DOWN, rcItem, rcCell,
                                          1, 1, 1, 1, 0, 0);
        pCell->TrackDropDownPopup(context);
    });
    script.AddUntil(ComboListShown);
    script.Add([&] { fnPointAt(0); });
    script.Add([&] { fnClickItem(0); });
    // The next item is approached only after this check has arrived in the cell, so the two clicks
    // cannot run together.
    script.AddUntil([&] { return pCell->GetItemCheck(0) == 1; });
    script.Add([&] { fnPointAt(2); });
    script.Add([&] { fnClickItem(2); });
    script.AddUntil([&] { return pCell->GetItemCheck(2) == 1; });
    // Asked before Escape is sent, since afterwards the list is closed in any case.
    script.Add([&] { bStillOpen = ComboOpenList() != nullptr; });
    script.Add([] { test_support::KeyPress(VK_ESCAPE); });
    script.Run([] { CExtPopupMenuWnd::CancelMenuTracking(); });
    EXPECT_TRUE(bStillOpen);
    // The checks made by the clicks outlast Escape: they went into the cell at once and are not
    // taken back when the list closes.
    EXPECT_EQ(1, pCell->GetItemCheck(0));
    EXPECT_EQ(0, pCell->GetItemCheck(1));
    EXPECT_EQ(1, pCell->GetItemCheck(2));
    EXPECT_GE(m_grid.m_nCommitted, 1) << "the change reported when the list closes";
}

TEST_F(CellComboInputTest, TheBooleanEditorTogglesByTheWheelAndTheDoubleClick)
{
    auto* pCell = MakeCell<CExtGridCellBool>(RUNTIME_CLASS(CExtGridCellBool));
    pCell->SetValue(false);
    m_grid.SetFocusCell(CPoint(1, 1), false, false);
    m_grid.SetFocus();
    ComboInputDrain();
    std::vector<bool> vecValues;
    HWND hWndEditor = nullptr;
    char szClass[32] = {};
    Run({[] { test_support::KeyPress(VK_F2); },
         [&] {
             // The handle is kept because the double click is posted to it later and its end is
             // checked after the script.
             hWndEditor = ::GetFocus();
             ::GetClassNameA(hWndEditor, szClass, 32);
             RECT rc = {};
             ::GetWindowRect(hWndEditor, &rc);
             // Depending on the system setting, Windows sends the wheel to the window under the
             // pointer and not to the focused one, so the pointer is put over the editor.
             test_support::MouseMoveTo(CRect(rc).CenterPoint());
         },
         [&] {
             INPUT input = {};
             input.type = INPUT_MOUSE;
             input.mi.dwFlags = MOUSEEVENTF_WHEEL;
             // The field is unsigned, so a turn towards the user is stored as the two's complement
             // of 120, which is 0xFFFFFF88.
             input.mi.mouseData = DWORD(-WHEEL_DELTA);
             ::SendInput(1, &input, sizeof(input));
         },
         [&] { vecValues.push_back(pCell->GetValue()); },
         [&] {
             INPUT input = {};
             input.type = INPUT_MOUSE;
             input.mi.dwFlags = MOUSEEVENTF_WHEEL;
             input.mi.mouseData = DWORD(WHEEL_DELTA);
             ::SendInput(1, &input, sizeof(input));
         },
         [&] { vecValues.push_back(pCell->GetValue()); },
         // The editor's double click, as the window class reports one.
         [&] { ::PostMessage(hWndEditor, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(4, 4)); },
         [&] { vecValues.push_back(pCell->GetValue()); }});
    EXPECT_STREQ("Edit", szClass) << "the editor has the focus";
    // From false, the wheel down gives true, the wheel up gives false and the double click gives
    // true: each input toggles once.
    EXPECT_EQ((std::vector<bool>{true, false, true}), vecValues);
    EXPECT_FALSE(::IsWindow(hWndEditor)) << "a double click ends the editing";
    EXPECT_GE(m_grid.m_nCommitted, 2);
}

TEST_F(CellComboInputTest, TheCurrentItemsIconIsPaintedInTheCell)
{
    auto* pCell = MakeCell<CExtGridCellComboBox>(RUNTIME_CLASS(CExtGridCellComboBox));
    AddItems(*pCell);
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR24, 1, 0));
    // One image: a solid red square.
    {
        CClientDC dcScreen(nullptr);
        CBitmap bitmap;
        // Made from the screen's context, because a new memory context holds a monochrome bitmap
        // and would give a monochrome copy.
        bitmap.CreateCompatibleBitmap(&dcScreen, 16, 16);
        CDC dc;
        dc.CreateCompatibleDC(&dcScreen);
        CBitmap* pOld = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 16, 16, RGB(255, 0, 0));
        // A bitmap must not be selected into a device context while it is added to an image list.
        dc.SelectObject(pOld);
        // The mask colour is green, which does not occur in the red square, so no pixel becomes
        // transparent.
        ASSERT_GE(images.Add(&bitmap, RGB(0, 255, 0)), 0);
    }
    pCell->SetImageList(&images);
    // The source list is deleted before anything is painted, so red pixels later show that the
    // cell does not depend on it.
    images.DeleteImageList();
    pCell->GetItem(1)->m_nImageCell = 0;
    // Repaints at once and counts the pure red pixels in part 3, the icon area, so each call sees
    // the item that is current at that moment.
    const auto fnRedInIcon = [&] {
        m_grid.Invalidate();
        m_grid.UpdateWindow();
        RECT rcCell, rcItem, arrParts[10];
        EXPECT_TRUE(m_grid.CalcCellPartRects(1, 1, 0, 0, rcCell, rcItem, arrParts));
        test_support::PixelCapture capture;
        EXPECT_TRUE(capture.CaptureWindow(m_grid.GetSafeHwnd()));
        return capture.CountColor(RGB(255, 0, 0), arrParts[3]);
    };
    pCell->SetCurSel(0);
    EXPECT_EQ(0, fnRedInIcon()) << "the first item has no cell icon";
    pCell->SetCurSel(1);
    // All 256 pixels of the image are expected, so the icon must be drawn unscaled, unclipped and
    // in its exact colour.
    EXPECT_EQ(16 * 16, fnRedInIcon());
}
