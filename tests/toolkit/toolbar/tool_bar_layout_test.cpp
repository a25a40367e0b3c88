// The tool bar's layout engine with buttons of fixed sizes: a docked bar
// narrowed step by step (shown buttons, the chevron's list with its group
// separators, the closed-up run), the separator rules, floating wrapping with
// the narrowest width that keeps the row count, vertical and multi-row bars,
// right-to-left rows, the Office 2003 offsets, remembered sizes; replacing a
// button; the panel bar's sizes and child placement; the check-box buttons'
// box codes.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/test_window.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/paint_manager.h"
#include "toolkit/toolbar/bar_check_box_button.h"
#include "toolkit/toolbar/mdi_buttons.h"
#include "toolkit/toolbar/panel_control_bar.h"
#include "toolkit/toolbar/tool_control_bar.h"

#include <string>
#include <vector>

namespace {

// A button of a fixed size in every orientation; counts its deletions.
class CFixedButton : public CExtBarButton
{
public:
    CFixedButton(CExtToolControlBar* pBar, UINT nCmdID, CSize size, int* pnDeleted = nullptr)
        : CExtBarButton(pBar, nCmdID, 0), m_sizeFixed(size), m_pnDeleted(pnDeleted)
    {}
    ~CFixedButton() override
    {
        if (m_pnDeleted != nullptr)
            ++*m_pnDeleted;
    }
    CSize MeasureButton(CDC& /*dc*/, int /*nMinCx*/, int /*nMinCy*/, bool /*bHorizontal*/) override
    {
        SetSize(m_sizeFixed);
        return m_sizeFixed;
    }

private:
    CSize m_sizeFixed;
    int* m_pnDeleted;
};

// A separator 6 pixels along a horizontal bar, 22 across.
class CFixedSeparator : public CExtBarButton
{
public:
    explicit CFixedSeparator(CExtToolControlBar* pBar) : CExtBarButton(pBar, 0, 0) {}
    CSize MeasureButton(CDC& /*dc*/, int /*nMinCx*/, int /*nMinCy*/, bool bHorizontal) override
    {
        const CSize size = bHorizontal ? CSize(6, 22) : CSize(22, 6);
        SetSize(size);
        return size;
    }
};

// The bar with switches for the states a plain window cannot reach.
class CLayoutBar : public CExtToolControlBar
{
public:
    bool m_bTestFloating = false;
    bool m_bTestMultiRow = false;
    bool m_bTestRightToLeft = false;

    bool IsFloating() const override { return m_bTestFloating || CExtToolControlBar::IsFloating(); }
    bool IsMultiRowLayout() const override { return m_bTestMultiRow || CExtToolControlBar::IsMultiRowLayout(); }
    bool IsRightToLeftLayout() const override { return m_bTestRightToLeft; }

    // Widths of buttons 22 high; 0 is a separator, a negative width a
    // button hidden by its style. The chevron comes last.
    void Fill(const std::vector<int>& widths)
    {
        RemoveAllButtons();
        UINT nCmdID = 100;
        for (int nWidth : widths)
        {
            CExtBarButton* pButton = nullptr;
            if (nWidth == 0)
                pButton = new CFixedSeparator(this);
            else
                pButton = new CFixedButton(this, nCmdID++, CSize(nWidth < 0 ? -nWidth : nWidth, 22));
            if (nWidth < 0)
                pButton->ModifyStyle(CExtBarButton::STYLE_HIDDEN);
            m_arrButtons.push_back(pButton);
        }
        m_pChevron = CreateContentExpandButton();
        m_arrButtons.push_back(m_pChevron);
    }
    // Puts a button in place of another (deleted).
    void Swap(int nIndex, CExtBarButton* pButton)
    {
        delete m_arrButtons[static_cast<size_t>(nIndex)];
        m_arrButtons[static_cast<size_t>(nIndex)] = pButton;
    }
    // The client area of the given size.
    void SetClientSize(int cx, int cy)
    {
        CRect rcWindow;
        CRect rcClient;
        GetWindowRect(&rcWindow);
        GetClientRect(&rcClient);
        SetWindowPos(nullptr, 0, 0, cx + rcWindow.Width() - rcClient.Width(),
                     cy + rcWindow.Height() - rcClient.Height(), SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
        RecalcButtonsLayout();
    }
    std::string Shown() const
    {
        std::string s;
        for (int i = 0; i + 1 < GetButtonsCount(); ++i)
            s += Name(i, GetButton(i)->IsVisible());
        return s;
    }
    std::string HiddenList() const
    {
        std::string s;
        for (CExtBarButton* pButton : m_pChevron->m_arrHiddenButtons)
            s += Name(IndexOfButton(pButton), true);
        return s;
    }
    std::string Name(int nIndex, bool bShown) const
    {
        if (!bShown)
            return "";
        if (GetButton(nIndex)->IsSeparator())
            return "|";
        return std::string(1, static_cast<char>('A' + static_cast<int>(GetButton(nIndex)->GetCmdID() - 100)));
    }
};

class ToolBarLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pFrame = new CFrameWnd;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Leiaute", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 640, 440)));
        m_hFrame = m_pFrame->m_hWnd;
        m_pSaved = g_PaintManager.CurrentPaintManager()->GetRuntimeClass();
        ASSERT_TRUE(InstallTheme(RUNTIME_CLASS(CExtPaintManager)));
    }
    void TearDown() override
    {
        if (::IsWindow(m_hFrame))
            ::DestroyWindow(m_hFrame);
        InstallTheme(m_pSaved);
        test_support::PumpPending();
    }
    void CreateBar(CExtToolControlBar& bar, DWORD dwAlign, UINT nID = 4601)
    {
        bar.m_bFixedMode = true;
        ASSERT_TRUE(bar.CreateBar("", m_pFrame, nID, WS_CHILD | WS_VISIBLE | dwAlign | CBRS_SIZE_DYNAMIC));
    }

    CFrameWnd* m_pFrame = nullptr;
    HWND m_hFrame = nullptr;
    CRuntimeClass* m_pSaved = nullptr;
};

TEST_F(ToolBarLayoutTest, DockedBarNarrowedStepByStep)
{
    CLayoutBar bar;
    CreateBar(bar, CBRS_TOP);
    // A B | C D | E: 30 30 6 40 30 6 30; the chevron is 11 wide.
    bar.Fill({30, 30, 0, 40, 30, 0, 30});
    struct Case
    {
        int nWidth;
        const char* pszShown;
        const char* pszHidden;
        std::vector<int> lefts; // of the shown buttons, in order
    };
    const Case cases[] = {
        {200, "AB|CD|E", "", {0, 30, 60, 66, 106, 136, 142}},
        {180, "AB|CD", "E", {0, 30, 60, 66, 106}},
        {150, "AB|CD", "E", {0, 30, 60, 66, 106}},
        {120, "AB|C", "D|E", {0, 30, 60, 66}},
        {60, "A", "B|CD|E", {0}},
    };
    for (const Case& c : cases)
    {
        bar.SetClientSize(c.nWidth, 26);
        EXPECT_EQ(c.pszShown, bar.Shown()) << c.nWidth;
        EXPECT_EQ(c.pszHidden, bar.HiddenList()) << c.nWidth;
        std::vector<int> lefts;
        for (int i = 0; i + 1 < bar.GetButtonsCount(); ++i)
        {
            if (bar.GetButton(i)->IsVisible())
            {
                lefts.push_back(bar.GetButton(i)->GetRect().left);
                EXPECT_EQ(2, bar.GetButton(i)->GetRect().top) << "one row is centred across the bar";
            }
        }
        EXPECT_EQ(c.lefts, lefts) << c.nWidth;
        const CRect rcChevron = bar.GetChevron()->GetRect();
        EXPECT_EQ(CRect(c.nWidth - 11, 0, c.nWidth, 26), rcChevron) << c.nWidth;
        EXPECT_TRUE(bar.GetChevron()->IsVisible());
        EXPECT_EQ(std::string(c.pszHidden).empty(), bar.GetChevron()->IsDisabled())
            << "outside a frame the chevron is enabled only with hidden buttons";
    }
}

TEST_F(ToolBarLayoutTest, SeparatorRules)
{
    CLayoutBar bar;
    CreateBar(bar, CBRS_TOP);
    // | A | | B | C(hidden): a first separator, two adjacent ones and one
    // before a hidden button are never shown.
    bar.Fill({0, 30, 0, 0, 30, 0, -30});
    bar.SetClientSize(300, 26);
    EXPECT_EQ("A|B", bar.Shown());
    EXPECT_TRUE(bar.GetButton(5)->GetRect().IsRectEmpty());

    // A separator that leads the shown run is hidden for good: showing the
    // button before it again does not bring it back.
    bar.Fill({-30, 0, 30});
    bar.SetClientSize(300, 26);
    EXPECT_EQ("B", bar.Shown());
    EXPECT_NE(0u, bar.GetButton(1)->GetStyle() & CExtBarButton::STYLE_HIDDEN);
    bar.GetButton(0)->ModifyStyle(0, CExtBarButton::STYLE_HIDDEN);
    bar.RecalcButtonsLayout();
    EXPECT_EQ("AB", bar.Shown());
}

TEST_F(ToolBarLayoutTest, FloatingBarWrapsAtTheNarrowestWidthOfItsRowCount)
{
    CLayoutBar bar;
    CreateBar(bar, CBRS_TOP);
    bar.m_bFixedMode = false; // in the frame without a dock bar: floating
    bar.m_bTestFloating = true;
    bar.Fill({30, 30, 30, 30, 30});
    // 148 pixels hold four buttons a row (two rows); three a row keep two
    // rows, so the bar wraps after the third.
    const CSize size = bar.CalcLayout(LM_HORZ | LM_COMMIT, 150);
    EXPECT_TRUE(bar.GetButton(2)->IsWrap(bar.WrapMode()));
    EXPECT_FALSE(bar.GetButton(3)->IsWrap(bar.WrapMode()));
    // Content 90 x (22 + 6 + 22), + gap / 2, + 1 floating, + the borders
    // (1 left and right, and CBRS_TOP's bottom border line of 2).
    EXPECT_EQ(CSize(96, 53), size);
    EXPECT_EQ(94u, bar.m_nMRUWidth) << "a committed width is remembered";
    EXPECT_EQ(size, bar.m_sizeFloated);
    bar.SetClientSize(size.cx, size.cy);
    EXPECT_EQ("ABCDE", bar.Shown());
    EXPECT_EQ("", bar.HiddenList()) << "floating bars hide nothing";
    EXPECT_FALSE(bar.GetChevron()->IsVisible());
    EXPECT_EQ(CRect(2, 1, 32, 23), bar.GetButton(0)->GetRect()) << "offset by (2, 1)";
    EXPECT_EQ(CRect(62, 1, 92, 23), bar.GetButton(2)->GetRect());
    EXPECT_EQ(CRect(2, 29, 32, 51), bar.GetButton(3)->GetRect()) << "the next row after the gap of 6";
}

TEST_F(ToolBarLayoutTest, VerticalBarCentresAcrossTheColumnAndHidesTheOverflow)
{
    CLayoutBar bar;
    CreateBar(bar, CBRS_LEFT);
    bar.Fill({24, 16, 24, 24});
    bar.SetClientSize(30, 90);
    // 90 - 11 for the chevron: three buttons 22 high fit.
    EXPECT_EQ("ABC", bar.Shown());
    EXPECT_EQ("D", bar.HiddenList());
    EXPECT_EQ(CRect(3, 0, 27, 22), bar.GetButton(0)->GetRect());
    EXPECT_EQ(CRect(7, 22, 23, 44), bar.GetButton(1)->GetRect()) << "a narrower button stays centred";
    EXPECT_EQ(CRect(0, 79, 30, 90), bar.GetChevron()->GetRect());
}

TEST_F(ToolBarLayoutTest, MultiRowBarShowsEveryButtonInRows)
{
    CLayoutBar bar;
    CreateBar(bar, CBRS_TOP);
    bar.m_bTestMultiRow = true;
    bar.Fill({30, 30, 0, 30, 30});
    bar.SetClientSize(120, 60);
    EXPECT_EQ(2, bar.WrapToolBar(80));
    bar.RecalcButtonsLayout();
    EXPECT_EQ("AB|CD", bar.Shown());
    EXPECT_EQ("", bar.HiddenList());
    EXPECT_TRUE(bar.GetChevron()->IsVisible());
    // The base theme ("Office 2000") starts the rows 1 pixel down and nudges
    // the chevron back up by 1; the separator before the wrap ends the first
    // row; the second row follows after the gap of 6.
    EXPECT_TRUE(bar.GetButton(2)->IsWrap(bar.WrapMode()));
    EXPECT_EQ(CRect(0, 1, 30, 23), bar.GetButton(0)->GetRect());
    EXPECT_EQ(CRect(0, 29, 30, 51), bar.GetButton(3)->GetRect());
    EXPECT_EQ(CRect(109, 0, 120, 60), bar.GetChevron()->GetRect());
}

TEST_F(ToolBarLayoutTest, RightToLeftRowEndsSevenPixelsShort)
{
    CLayoutBar bar;
    CreateBar(bar, CBRS_TOP);
    bar.m_bTestRightToLeft = true;
    bar.Fill({30, 30});
    bar.SetClientSize(200, 26);
    EXPECT_EQ(133, bar.GetButton(0)->GetRect().left);
    EXPECT_EQ(193, bar.GetButton(1)->GetRect().right);
}

// The MDI document icon keeps the start of a right-to-left row; the other
// buttons end 7 pixels short, whatever the icon's width.
TEST_F(ToolBarLayoutTest, RightToLeftRowKeepsTheDocumentIconAtItsStart)
{
    class CFixedDocumentIcon : public CExtBarMdiDocButton
    {
    public:
        CFixedDocumentIcon(CExtToolControlBar* pBar, int cx) : CExtBarMdiDocButton(pBar), m_cx(cx) {}
        CSize MeasureButton(CDC&, int, int, bool) override
        {
            SetSize(CSize(m_cx, 22));
            return CSize(m_cx, 22);
        }
        int m_cx;
    };
    const struct
    {
        int cxIcon;
        int nLeftB, nRightC;
    } cases[] = {{20, 133, 193}, {26, 133, 193}};
    for (const auto& c : cases)
    {
        CLayoutBar bar;
        CreateBar(bar, CBRS_TOP);
        bar.Fill({30, 30, 30});
        bar.Swap(0, new CFixedDocumentIcon(&bar, c.cxIcon));
        bar.SetClientSize(200, 26);
        const int nIconLeft = bar.GetButton(0)->GetRect().left;
        bar.m_bTestRightToLeft = true;
        bar.RecalcButtonsLayout();
        EXPECT_EQ(nIconLeft, bar.GetButton(0)->GetRect().left) << c.cxIcon;
        EXPECT_EQ(c.nLeftB, bar.GetButton(1)->GetRect().left) << c.cxIcon;
        EXPECT_EQ(c.nRightC, bar.GetButton(2)->GetRect().right) << c.cxIcon;
    }
}

TEST_F(ToolBarLayoutTest, Office2003LiftsButtonsAndKeepsTheChevronGap)
{
    CLayoutBar bar;
    CreateBar(bar, CBRS_TOP);
    bar.Fill({30, 30, 30, 30, 30});
    bar.SetClientSize(133, 26);
    EXPECT_EQ("ABCD", bar.Shown()) << "122 pixels hold four buttons";
    const int nTop = bar.GetButton(0)->GetRect().top;

    ASSERT_TRUE(InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2003)));
    if (g_PaintManager.CurrentPaintManager()->IsHighContrast())
        GTEST_SKIP() << "high contrast keeps the plain metrics";
    bar.RecalcButtonsLayout();
    EXPECT_EQ("ABC", bar.Shown()) << "the gap of 4 leaves 118 pixels";
    EXPECT_EQ(nTop - 1, bar.GetButton(0)->GetRect().top) << "buttons sit 1 pixel higher";
}

TEST_F(ToolBarLayoutTest, CalcLayoutRemembersSizesAndReplacingReleasesTheButton)
{
    CLayoutBar bar;
    CreateBar(bar, CBRS_TOP);
    bar.RemoveAllButtons();
    EXPECT_EQ(CSize(23, 22), bar.CalcLayout(LM_HORZ | LM_HORZDOCK)) << "no buttons: the default size";

    int nDeleted = 0;
    bar.Fill({30, 30});
    bar.Swap(1, new CFixedButton(&bar, 101, CSize(40, 24), &nDeleted));
    const CSize size = bar.CalcLayout(LM_HORZ | LM_HORZDOCK);
    // 70 + 11 (chevron) + 3 (half the gap) + 2 borders by the 24-high row
    // and its bottom border line.
    EXPECT_EQ(CSize(86, 26), size);
    EXPECT_EQ(CSize(86, 26), bar.m_sizeDockedH);

    bar.SetClientSize(200, 26);
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(bar.GetButton(1)->GetRect().CenterPoint().x, 10));
    EXPECT_TRUE(bar.SetButtonAt(1, 555));
    EXPECT_EQ(1, nDeleted) << "the replaced button is deleted";
    EXPECT_EQ(555u, bar.GetButton(1)->GetCmdID());
    EXPECT_EQ(-1, bar.GetHoverButtonIndex());
    EXPECT_FALSE(bar.SetButtonAt(2, 556)) << "the chevron is never replaced";
    EXPECT_FALSE(bar.SetButtonAt(-1, 556)) << "-1 is the count, past the end";
    EXPECT_FALSE(bar.SetButtonAt(7, 556));
}

// ---- the panel bar ---------------------------------------------------------------

class CTestPanelBar : public CExtPanelControlBar
{
public:
    bool m_bTestFloating = false;
    bool IsFloating() const override { return m_bTestFloating || CExtPanelControlBar::IsFloating(); }
};

TEST_F(ToolBarLayoutTest, PanelBarSizes)
{
    // Hosted in a plain window: no dock site, docked by its alignment.
    CWnd host;
    ASSERT_TRUE(
        host.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 100), m_pFrame, 99));
    CTestPanelBar bar;
    bar.m_bFixedMode = true;
    ASSERT_TRUE(bar.CreateBar("Painel", &host, 4610, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER));
    // No child: 10 x 10, + 2, + the gripper strip of 8 at the left, + 4
    // without a dock site.
    EXPECT_EQ(CSize(10, 10), bar.CalcPanelSizeFor(CExtPanelControlBar::PANEL_SIZE_DOCKED_HORIZONTALLY));
    EXPECT_EQ(CSize(20, 16), bar.CalcLayout(LM_HORZ | LM_HORZDOCK));

    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 24), &bar, 1));
    EXPECT_EQ(CSize(220, 40), bar.CalcLayout(LM_HORZ | LM_HORZDOCK));
    EXPECT_EQ(CSize(220, 36), bar.m_sizeDockedH);
    EXPECT_EQ(210, bar.GetMinWidth()) << "the minimum is the panel size";

    bar.m_bTestFloating = true;
    EXPECT_EQ(CSize(210, 34), bar.CalcLayout(LM_HORZ)) << "floating: exactly child and margins";
    EXPECT_EQ(CSize(210, 34), bar.m_sizeFloated);
    bar.m_bTestFloating = false;

    // The child comes back to the margins and keeps its size.
    bar.MoveWindow(0, 0, 260, 44);
    edit.MoveWindow(30, 12, 200, 24);
    bar.RepositionChild(false);
    CRect rc;
    edit.GetWindowRect(&rc);
    bar.ScreenToClient(&rc);
    EXPECT_EQ(CRect(5, 5, 205, 29), rc);
}

// ---- check-box and radio-box buttons ---------------------------------------------

TEST_F(ToolBarLayoutTest, BoxCodes)
{
    CLayoutBar bar;
    CreateBar(bar, CBRS_TOP);
    bar.RemoveAllButtons();
    auto* pCheck = new CExtBarCheckBoxButton(&bar, 700, 0);
    auto* pRadio = new CExtBarRadioBoxButton(&bar, 701, 0);
    ASSERT_TRUE(bar.InsertButton(-1, pCheck, false));
    ASSERT_TRUE(bar.InsertButton(-1, pRadio, false));
    struct Case
    {
        DWORD dwStyle;
        bool bHover;
        bool bPushed;
        int nCheck;
        int nRadio;
    };
    const DWORD kChecked = CExtBarButton::STYLE_CHECKED;
    const DWORD kIndeterminate = CExtBarButton::STYLE_INDETERMINATE;
    const DWORD kDisabled = CExtBarButton::STYLE_DISABLED;
    const Case cases[] = {
        {0, false, false, 0, 0},
        {kChecked, false, false, 1, 1},
        {kIndeterminate, false, false, 2, 1},
        {0, true, false, 6, 6},
        {kChecked, true, true, 4, 4},
        {kIndeterminate, true, true, 5, 4},
        {0, false, true, 3, 3}, // pushed counts as hot
        {kDisabled, true, false, 9, 9},
        {kDisabled | kChecked, false, false, 10, 10},
        {kDisabled | kIndeterminate, false, false, 11, 10},
    };
    for (const Case& c : cases)
    {
        for (CExtBarButton* pButton : {static_cast<CExtBarButton*>(pCheck), static_cast<CExtBarButton*>(pRadio)})
        {
            pButton->SetStyle(c.dwStyle);
            pButton->SetHover(c.bHover);
            if (c.bPushed)
                pButton->HighlightOn();
            else
                pButton->HighlightOff();
        }
        EXPECT_EQ(c.nCheck, pCheck->GetGlyphState()) << c.dwStyle << c.bHover << c.bPushed;
        EXPECT_EQ(c.nRadio, pRadio->GetGlyphState()) << c.dwStyle << c.bHover << c.bPushed;
    }
}

} // namespace
