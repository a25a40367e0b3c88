// A cell's drop-down list on a real grid, driven by real keys: its size
// (the minimum, the cell's width, the scroll bar of a long list), a choice
// stored or not by the unchanged-text rule, Escape, and a grid destroyed
// from a hook while the list is open.

#include <gtest/gtest.h>

#include "tests/support/real_input.h"
#include "tests/support/stepping_key_clock.h"
#include "tests/support/test_window.h"
#include "toolkit/grid/cells/grid_cell_action.h"
#include "toolkit/grid/cells/grid_cell_styles.h"
#include "toolkit/grid/cells/grid_cell_text.h"
#include "toolkit/grid/grid_wnd.h"
#include "toolkit/menu/popup_list_box_menu_wnd.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string>& PopupListLog()
{
    static std::vector<std::string> s_log;
    return s_log;
}

// A text cell telling the log of its end and of a closed-with-a-choice.
class CPopupListLoggedCell : public CExtGridCellString
{
    DECLARE_DYNCREATE(CPopupListLoggedCell)
public:
    explicit CPopupListLoggedCell(CExtGridDataProvider* pDataProvider = nullptr) : CExtGridCellString(pDataProvider) {}
    ~CPopupListLoggedCell() override { PopupListLog().push_back("cell destroyed"); }
    bool OnPopupListBoxClosedOK(CExtGridCellActionContext& context) override
    {
        PopupListLog().push_back("closed ok");
        return CExtGridCellString::OnPopupListBoxClosedOK(context);
    }
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneAs(*this, pMalloc); }
};
IMPLEMENT_DYNCREATE(CPopupListLoggedCell, CExtGridCellString)

// A grid filling the lists from its hook, recording the commits, and able
// to destroy itself (window and object) when the selection first moves.
class CPopupListTestGrid : public CExtGridWnd
{
public:
    bool HookPopupListBoxInitContent(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext&) override
    {
        for (const std::string& s : m_vecItems)
            wndListBox.AddString(s.c_str());
        if (m_nInitialSel >= 0)
            wndListBox.SetCurSel(m_nInitialSel);
        return false;
    }
    bool HookPopupListBoxSelChange(CExtPopupInplaceListBox&, CExtGridCellActionContext&) override
    {
        if (!m_bDieOnSelChange)
            return false;
        PopupListLog().push_back("grid dies");
        DestroyWindow();
        delete this;
        return true;
    }
    void OnInplaceEditCommitted(CExtGridCell* pCell, int nColumn, int nRow, int nColumnType, int nRowType,
                                bool bAdvance) override
    {
        PopupListLog().push_back("committed " + std::to_string(nColumn) + "," + std::to_string(nRow));
        CExtGridWnd::OnInplaceEditCommitted(pCell, nColumn, nRow, nColumnType, nRowType, bAdvance);
    }
    std::vector<std::string> m_vecItems;
    int m_nInitialSel = -1;
    bool m_bDieOnSelChange = false;
};

class CellPopupListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PopupListLog().clear();
        // The pointer away from where the list opens: its hover selects.
        test_support::MouseMoveTo({0, 0});
        m_pParent = new test_support::TestWindow(640, 480);
        m_pGrid = new CPopupListTestGrid;
        ASSERT_TRUE(m_pGrid->Create(CWnd::FromHandle(*m_pParent), CRect(10, 10, 600, 300), 1,
                                    CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS |
                                        GBS_UNIFORM_COLUMNS | GBS_UNIFORM_ROWS,
                                    WS_CHILD | WS_VISIBLE));
        m_pGrid->SetDefaultColumnWidth(260, false);
        m_pGrid->InsertColumns(0, 2, false);
        m_pGrid->InsertRows(0, 3, false);
        m_pCell = static_cast<CPopupListLoggedCell*>(m_pGrid->GetCell(1, 1, 0, 0, RUNTIME_CLASS(CPopupListLoggedCell)));
        ASSERT_NE(nullptr, m_pCell);
        m_pCell->SetText("beta");
        m_pGrid->RecalcScrollLayout();
        m_pParent->ShowAndPaint();
        ASSERT_TRUE(m_pGrid->GetCellRect(1, 1, 0, 0, &m_rcItem, &m_rcCell));
        PopupListLog().clear();
    }
    void TearDown() override
    {
        CExtPopupMenuWnd::CancelMenuTracking();
        if (m_pGrid != nullptr)
        {
            m_pGrid->DestroyWindow();
            delete m_pGrid;
        }
        delete m_pParent;
        test_support::PumpPending();
    }
    // Opens the cell's list, runs the steps inside it, answers what
    // TrackDropDownPopup answered; the list box's window size while open.
    bool Track(const std::vector<std::function<void()>>& vecSteps, CSize* pListSize = nullptr)
    {
        bool bAnswer = false;
        test_support::StepScript script;
        CExtGridCellActionContext* pContextSeen = nullptr;
        script.Add([&] {
            CExtGridCellActionContext context(m_pCell, m_pGrid, CExtGridCellActionContext::REASON_DROP_DOWN, m_rcItem,
                                              m_rcCell, 1, 1, 1, 1, 0, 0);
            pContextSeen = CExtGridCellActionContext::GetCurrent() == &context ? &context : nullptr;
            bAnswer = m_pCell->TrackDropDownPopup(context);
        });
        script.AddUntil([] {
            CExtPopupMenuWnd* pPopup = CExtPopupMenuWnd::GetTrackingMenu();
            return pPopup != nullptr && pPopup->IsWindowVisible() && pPopup->IsAnimationFinished();
        });
        script.Add([pListSize] {
            auto* pPopup = dynamic_cast<CExtPopupListBoxMenuWnd*>(CExtPopupMenuWnd::GetTrackingMenu());
            if (pPopup == nullptr || pListSize == nullptr)
                return;
            if (CExtPopupInplaceListBox* pList = pPopup->GetListBox())
            {
                CRect rc;
                pList->GetWindowRect(&rc);
                *pListSize = rc.Size();
            }
        });
        for (const auto& fn : vecSteps)
            script.Add(fn);
        test_support::SteppingKeyClock keyClock; // each key a fresh press
        script.Run([] { CExtPopupMenuWnd::CancelMenuTracking(); });
        EXPECT_NE(nullptr, pContextSeen) << "the request is the current one while it lives";
        EXPECT_EQ(nullptr, CExtGridCellActionContext::GetCurrent());
        EXPECT_EQ(nullptr, CExtGridCell::g_pCellMenuTracking);
        return bAnswer;
    }
    static std::function<void()> Key(WORD vk)
    {
        return [vk] { test_support::KeyPress(vk); };
    }
    std::string CellText() const
    {
        CString str;
        m_pCell->GetText(str);
        return std::string(str.GetString());
    }

    test_support::TestWindow* m_pParent = nullptr;
    CPopupListTestGrid* m_pGrid = nullptr;
    CPopupListLoggedCell* m_pCell = nullptr;
    CRect m_rcItem, m_rcCell;
};

TEST(CellActionContext, FieldsAndOneCurrentRequest)
{
    const CRect rcExtra(1, 2, 30, 40), rcCell(2, 3, 29, 39);
    CExtGridCellActionContext a(nullptr, nullptr, 1, rcExtra, rcCell, 4, 5, 6, 7, -1, 1);
    EXPECT_EQ(0x50200160u, a.m_dwListBoxStyle);
    EXPECT_EQ(0x0E, a.m_nFlags) << "bits 1-3 set, 0 and 4 clear";
    EXPECT_EQ(-1, a.m_nChosenIndex);
    EXPECT_EQ(-1, a.m_nLastSelection);
    EXPECT_EQ(-1, a.m_nInitialSelection);
    EXPECT_EQ(rcCell, CRect(a.m_rcCell));
    EXPECT_EQ(rcExtra, CRect(a.m_rcCellExtra));
    EXPECT_EQ(6, a.m_nColNo);
    EXPECT_EQ(7, a.m_nRowNo);
    EXPECT_EQ(-1, a.m_nColType);
    EXPECT_EQ(&a, CExtGridCellActionContext::GetCurrent());
    {
        CExtGridCellActionContext b(nullptr, nullptr, 1, rcExtra, rcCell, 0, 0, 0, 0, 0, 0);
        EXPECT_EQ(&b, CExtGridCellActionContext::GetCurrent());
    }
    EXPECT_EQ(nullptr, CExtGridCellActionContext::GetCurrent()) << "the one current request ends with it";
}

// An empty list opens at its minimum, as wide as the cell; Escape changes
// nothing.
TEST_F(CellPopupListTest, AnEmptyListTakesTheMinimumAndTheCellsWidth)
{
    ASSERT_GE(m_rcCell.Width(), 250);
    CSize sizeList(0, 0);
    EXPECT_FALSE(Track({Key(VK_ESCAPE)}, &sizeList));
    EXPECT_GE(sizeList.cy, 100);
    EXPECT_GE(sizeList.cx, 150);
    // The cell's width less the popup's item-area margins.
    EXPECT_GE(sizeList.cx, m_rcCell.Width() - 16);
    EXPECT_LE(sizeList.cx, m_rcCell.Width());
    EXPECT_EQ("beta", CellText());
    EXPECT_TRUE(PopupListLog().empty());
}

// A choice by the keys: the current text chosen again stores nothing and
// reports nothing unless the cell's extended bit asks for it; another text
// is stored and reported; Escape keeps the text.
TEST_F(CellPopupListTest, AChoiceFollowsTheUnchangedTextRule)
{
    m_pGrid->m_vecItems = {"alpha", "beta", "gamma"};
    m_pGrid->m_nInitialSel = 0;
    struct Case
    {
        const char* name;
        DWORD dwStyleEx;
        std::vector<WORD> keys;
        bool bAnswer;
        const char* text;
        std::vector<std::string> log;
    };
    const std::vector<Case> cases = {
        {"the same text", 0, {VK_DOWN, VK_RETURN}, true, "beta", {"closed ok"}},
        {"the same text, applied again",
         EGCSEX_POPUP_REAPPLY_SAME,
         {VK_DOWN, VK_RETURN},
         true,
         "beta",
         {"committed 1,1", "closed ok"}},
        {"another text", 0, {VK_DOWN, VK_DOWN, VK_RETURN}, true, "gamma", {"committed 1,1", "closed ok"}},
        {"Escape", 0, {VK_DOWN, VK_DOWN, VK_ESCAPE}, false, "beta", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_pCell->SetText("beta");
        m_pCell->ModifyStyleEx(c.dwStyleEx, EGCSEX_POPUP_REAPPLY_SAME);
        PopupListLog().clear();
        std::vector<std::function<void()>> steps;
        for (WORD vk : c.keys)
            steps.push_back(Key(vk));
        EXPECT_EQ(c.bAnswer, Track(steps));
        EXPECT_EQ(c.text, CellText());
        EXPECT_EQ(c.log, PopupListLog());
    }
}

// A list taller than the room gets the scroll bar's width beside its widest
// item; its items are drawn in the theme's colours.
TEST_F(CellPopupListTest, ALongListGetsTheScrollBarsWidth)
{
    for (int i = 0; i < 300; ++i)
        m_pGrid->m_vecItems.push_back("a rather long item of the list number " + std::to_string(i) +
                                      " with more words to be wide");
    const std::string& widest = m_pGrid->m_vecItems[100];
    m_pGrid->m_nInitialSel = 1;
    // The owner-drawn items: the selected one on the theme's highlight, the
    // next on its window colour (read in the right margin, clear of text).
    COLORREF clrSelected = CLR_INVALID, clrOther = CLR_INVALID;
    const auto readItems = [&] {
        auto* pPopup = dynamic_cast<CExtPopupListBoxMenuWnd*>(CExtPopupMenuWnd::GetTrackingMenu());
        CExtPopupInplaceListBox* pList = pPopup != nullptr ? pPopup->GetListBox() : nullptr;
        if (pList == nullptr)
            return;
        pList->UpdateWindow();
        CRect rcSelected, rcOther;
        pList->GetItemRect(1, &rcSelected);
        pList->GetItemRect(2, &rcOther);
        CDC* pDC = pList->GetDC();
        clrSelected = pDC->GetPixel(rcSelected.right - 2, rcSelected.CenterPoint().y);
        clrOther = pDC->GetPixel(rcOther.right - 2, rcOther.CenterPoint().y);
        pList->ReleaseDC(pDC);
    };
    CSize sizeList(0, 0);
    EXPECT_FALSE(Track({readItems, Key(VK_ESCAPE)}, &sizeList));
    CExtPaintManager* pPM = m_pGrid->GetPaintManager();
    EXPECT_EQ(pPM->GetColor(COLOR_HIGHLIGHT, m_pGrid), clrSelected);
    EXPECT_EQ(pPM->GetColor(COLOR_WINDOW, m_pGrid), clrOther);
    // The item's width as the platform measures its text, with the margins
    // (2 each side) and the scroll bar.
    CWindowDC dc(nullptr);
    const HFONT hFont = m_pGrid->GetItemFont() != nullptr
                            ? m_pGrid->GetItemFont()
                            : static_cast<HFONT>(g_PaintManager.GetPM()->m_FontNormal.GetSafeHandle());
    const HGDIOBJ hOld = ::SelectObject(dc.GetSafeHdc(), hFont);
    SIZE sizeText = {};
    ::GetTextExtentPoint32A(dc.GetSafeHdc(), widest.c_str(), int(widest.size()), &sizeText);
    ::SelectObject(dc.GetSafeHdc(), hOld);
    ASSERT_GT(sizeText.cx + 4, m_rcCell.Width()) << "the items are wider than the cell";
    MonitorAreas areas;
    GetMonitorAreasFromRect(areas, m_rcCell);
    EXPECT_LT(sizeList.cy, areas.m_rcWorkArea.Height());
    EXPECT_GE(sizeList.cx, sizeText.cx + 4 + ::GetSystemMetrics(SM_CXVSCROLL));
}

// The grid destroyed (window and object, so the cell too) from its hook while
// the list is open: the popup answers true and calls nothing of the cell.
TEST_F(CellPopupListTest, AGridDestroyedWhileTheListIsOpenEndsItWithoutTheCell)
{
    m_pGrid->m_vecItems = {"alpha", "beta", "gamma"};
    m_pGrid->m_nInitialSel = 0;
    m_pGrid->m_bDieOnSelChange = true;
    const bool bAnswer = Track({Key(VK_DOWN), Key(VK_RETURN), Key(VK_ESCAPE)});
    m_pGrid = nullptr; // deleted by itself
    m_pCell = nullptr;
    EXPECT_TRUE(bAnswer);
    EXPECT_EQ((std::vector<std::string>{"grid dies", "cell destroyed"}), PopupListLog());
}

} // namespace
