// CExtColorPaletteWnd over real windows: the style taken from the window
// style, the grid geometry (columns, selection-area positions, centring,
// full and partial last rows), hit tests with the swatches, the click (a
// press and a release of one button on one cell), the tip texts, a custom
// colour from the colour dialog (driven inside its own loop), the wheel
// while a cell is pressed, and a bar that cannot be made.
#include <gtest/gtest.h>

#include "tests/support/test_window.h"
#include "toolkit/controls/colour/colour_dialog.h"
#include "toolkit/controls/colour/colour_palette_wnd.h"

#include <string>

namespace {

std::string Text(const RECT& rc)
{
    return "(" + std::to_string(rc.left) + "," + std::to_string(rc.top) + ")-(" + std::to_string(rc.right) + "," +
           std::to_string(rc.bottom) + ")";
}

class PaletteTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_parent.SubclassWindow(m_window.hwnd())); }
    void TearDown() override
    {
        if (m_palette.GetSafeHwnd() != nullptr)
            m_palette.DestroyWindow();
        m_parent.UnsubclassWindow();
        test_support::PumpPending();
        // What the colour dialog of a custom colour kept in the profile.
        CString strKey;
        strKey.Format("Software\\LeilaoTests\\%s\\ColorDialog-for-ColorPaletteWnd", AfxGetApp()->m_pszAppName);
        ::RegDeleteKeyA(HKEY_CURRENT_USER, strKey);
    }
    // A palette of n colours (colour i = RGB(i, 2i, 3i)) whose client area
    // without bars is cx by cy.
    void Create(DWORD dwPaletteStyle, int nColors, int cx, int cy)
    {
        ASSERT_TRUE(m_palette.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | dwPaletteStyle, CRect(0, 0, cx, cy),
                                       &m_parent, 100));
        CArray<COLORREF, COLORREF> arr;
        for (int i = 0; i < nColors; ++i)
            arr.Add(RGB(i & 0xFF, (2 * i) & 0xFF, (3 * i) & 0xFF));
        m_palette.SetColorArray(arr);
        // The bar takes room: grow the window until the client area fits.
        for (int k = 0; k < 3; ++k)
        {
            RECT rc;
            m_palette.GetClientRectNoBars(rc);
            CRect rcWnd;
            m_palette.GetWindowRect(&rcWnd);
            m_palette.SetWindowPos(nullptr, 0, 0, rcWnd.Width() + cx - (rc.right - rc.left),
                                   rcWnd.Height() + cy - (rc.bottom - rc.top), SWP_NOMOVE | SWP_NOZORDER);
        }
        m_palette.UpdateWindow();
    }
    RECT CellRect(int nIndex)
    {
        SIZE cell, gap, margin;
        m_palette.GetCellMetrics(cell, gap, margin);
        RECT rc;
        m_palette.GetCellRect(nIndex, rc,
                              m_palette.GetColumnCount(m_palette.GetMinColumns(), m_palette.GetMaxColumns()), cell, gap,
                              margin);
        return rc;
    }
    void Click(UINT nDown, UINT nUp, POINT ptDown, POINT ptUp)
    {
        m_palette.SendMessage(nDown, nDown == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON, MAKELPARAM(ptDown.x, ptDown.y));
        m_palette.SendMessage(nUp, 0, MAKELPARAM(ptUp.x, ptUp.y));
    }

    test_support::TestWindow m_window{500, 400};
    CWnd m_parent;
    CExtColorPaletteWnd m_palette;
};

TEST_F(PaletteTest, TheStyleComesFromTheWindowStyle)
{
    Create(CPS_DEFAULT_STYLE | CPS_ADD_CUSTOM, 10, 93, 100);
    EXPECT_EQ(static_cast<DWORD>(CPS_DEFAULT_STYLE | CPS_ADD_CUSTOM), m_palette.GetPaletteStyle());
    EXPECT_EQ(0u, m_palette.GetStyle() & 0xFFFF);
    // Its own vertical bar, id 1, type 3.
    CExtScrollBar& bar = m_palette.GetVertScrollBar();
    ASSERT_NE(nullptr, bar.GetSafeHwnd());
    EXPECT_EQ(1, bar.GetDlgCtrlID());
    EXPECT_EQ(3, bar.GetBarType());
    EXPECT_EQ(&bar, m_palette.GetScrollBarCtrl(SB_VERT));
    // A tab stop adds the focus on click.
    m_palette.DestroyWindow();
    ASSERT_TRUE(m_palette.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | CPS_SELECTION_AREA,
                                   CRect(0, 0, 90, 90), &m_parent, 100));
    EXPECT_EQ(static_cast<DWORD>(CPS_SELECTION_AREA | CPS_FOCUS_ON_CLICK), m_palette.GetPaletteStyle());
}

TEST_F(PaletteTest, GeometryTable)
{
    struct Case
    {
        DWORD dwStyle;
        int nColors;
        int cx;
        int nColumns;
        int nIndex;
        const char* sCell;
        int nContentHeight;
    } const kCases[] = {
        // 93 = 2 margins + 5 cells and 4 gaps: 5 columns.
        {0, 10, 93, 5, 0, "(3,3)-(18,18)", 42},
        {0, 10, 93, 5, 5, "(3,21)-(18,36)", 42},
        {0, 7, 93, 5, 6, "(21,21)-(36,36)", 39},
        {0, 10, 92, 4, 4, "(3,21)-(18,36)", 57},
        // The selection area takes positions 0, 1 of rows 0 and 1.
        {CPS_SELECTION_AREA, 10, 93, 5, 0, "(39,3)-(54,18)", 57},
        {CPS_SELECTION_AREA, 10, 93, 5, 2, "(75,3)-(90,18)", 57},
        {CPS_SELECTION_AREA, 10, 93, 5, 3, "(39,21)-(54,36)", 57},
        {CPS_SELECTION_AREA, 10, 93, 5, 6, "(3,39)-(18,54)", 57},
        // A full last row keeps its trailing gap (3 x 18 + 6), a partial one
        // does not (4 x 18 + 6 - 3).
        {CPS_SELECTION_AREA, 11, 93, 5, 10, "(75,39)-(90,54)", 60},
        {CPS_SELECTION_AREA, 12, 93, 5, 11, "(3,57)-(18,72)", 75},
        // Two columns: rows 0 and 1 hold only the selection area.
        {CPS_SELECTION_AREA, 3, 40, 2, 0, "(3,39)-(18,54)", 75},
        // Centred: 5 columns are 93 wide in 100, moved right by 3.
        {CPS_CENTER_HORZ, 10, 100, 5, 0, "(6,3)-(21,18)", 42},
        // Too narrow for one cell and a gap: the minimum.
        {0, 4, 20, 1, 3, "(3,57)-(18,72)", 78},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << c.dwStyle << " n" << c.nColors << " cx" << c.cx << " i" << c.nIndex);
        Create(c.dwStyle, c.nColors, c.cx, 300);
        EXPECT_EQ(c.nColumns, m_palette.GetColumnCount(m_palette.GetMinColumns(), m_palette.GetMaxColumns()));
        EXPECT_EQ(c.sCell, Text(CellRect(c.nIndex)));
        EXPECT_EQ(c.nContentHeight, m_palette.GetContentHeight());
        m_palette.DestroyWindow();
    }
}

TEST_F(PaletteTest, HitTestsCellsAndSwatches)
{
    Create(CPS_SELECTION_AREA | CPS_SECOND_COLOR, 10, 93, 100);
    RECT rcArea, rcA, rcB;
    m_palette.GetSelectionAreaRects(rcArea, rcA, rcB);
    EXPECT_EQ("(3,3)-(36,36)", Text(rcArea));
    EXPECT_EQ("(7,7)-(22,22)", Text(rcA));
    EXPECT_EQ("(17,17)-(32,32)", Text(rcB));
    m_palette.SetSelectedColorA(RGB(9, 9, 9), false);
    struct Case
    {
        POINT pt;
        int nHit;
        COLORREF clr;
    } const kCases[] = {
        {{9, 9}, CExtColorPaletteWnd::HIT_SWATCH_A, RGB(9, 9, 9)},
        {{20, 20}, CExtColorPaletteWnd::HIT_SWATCH_A, RGB(9, 9, 9)}, // A lies over B
        {{30, 30}, CExtColorPaletteWnd::HIT_SWATCH_B, RGB(255, 255, 255)},
        {{34, 5}, CExtColorPaletteWnd::HIT_NOTHING, 0}, // the area outside both
        {{40, 4}, 0, RGB(0, 0, 0)},
        {{89, 17}, 2, RGB(2, 4, 6)},
        {{37, 10}, CExtColorPaletteWnd::HIT_NOTHING, 0}, // a gap
        {{10, 45}, 6, RGB(6, 12, 18)},
        {{60, 60}, CExtColorPaletteWnd::HIT_NOTHING, 0}, // after the last cell
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << c.pt.x << "," << c.pt.y);
        COLORREF clr = 1;
        RECT rc;
        EXPECT_EQ(c.nHit, m_palette.HitTest(c.pt.x, c.pt.y, &rc, &clr));
        EXPECT_EQ(c.clr, clr);
    }
    // An empty palette hits nothing, not even the swatches.
    m_palette.SetColorArray(CArray<COLORREF, COLORREF>());
    EXPECT_EQ(CExtColorPaletteWnd::HIT_NOTHING, m_palette.HitTest(9, 9));
}

TEST_F(PaletteTest, AClickIsAPressAndAReleaseOfOneButtonOnOneCell)
{
    Create(CPS_DEFAULT_STYLE & ~CPS_CENTER_HORZ, 10, 93, 100);
    const POINT pt0 = {45, 9}, pt1 = {63, 9}, pt2 = {81, 9};
    // Left on cell 0: colour A; right on cell 1: colour B.
    Click(WM_LBUTTONDOWN, WM_LBUTTONUP, pt0, pt0);
    EXPECT_EQ(RGB(0, 0, 0), m_palette.GetSelectedColorA());
    Click(WM_LBUTTONDOWN, WM_LBUTTONUP, pt1, pt1);
    EXPECT_EQ(RGB(1, 2, 3), m_palette.GetSelectedColorA());
    Click(WM_RBUTTONDOWN, WM_RBUTTONUP, pt2, pt2);
    EXPECT_EQ(RGB(2, 4, 6), m_palette.GetSelectedColorB());
    // Pressed on one cell, released on another: nothing.
    Click(WM_LBUTTONDOWN, WM_LBUTTONUP, pt0, pt2);
    EXPECT_EQ(RGB(1, 2, 3), m_palette.GetSelectedColorA());
    // A right release during a left press cancels the press.
    m_palette.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt0.x, pt0.y));
    EXPECT_EQ(0, m_palette.GetPressedIndex());
    EXPECT_EQ(m_palette.GetSafeHwnd(), ::GetCapture());
    m_palette.SendMessage(WM_RBUTTONUP, MK_LBUTTON, MAKELPARAM(pt0.x, pt0.y));
    EXPECT_EQ(-1, m_palette.GetPressedIndex());
    EXPECT_EQ(nullptr, ::GetCapture());
    m_palette.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt0.x, pt0.y));
    EXPECT_EQ(RGB(1, 2, 3), m_palette.GetSelectedColorA());
}

TEST_F(PaletteTest, TipTexts)
{
    Create(CPS_DEFAULT_STYLE, 48, 200, 150);
    m_palette.GetColorArray()[0] = RGB(0xAB, 0x0C, 0xEF);
    EXPECT_EQ("#AB0CEF (0/48)", std::string(m_palette.GetCellTipText(0, 0, 0, RECT{}, RGB(0xAB, 0x0C, 0xEF))));
    EXPECT_EQ("#01020A (47/48)", std::string(m_palette.GetCellTipText(47, 0, 0, RECT{}, RGB(1, 2, 10))));
    EXPECT_EQ("#000000", std::string(m_palette.GetCellTipText(CExtColorPaletteWnd::HIT_SWATCH_A, 0, 0, RECT{}, 0)));
    EXPECT_EQ(250, m_palette.GetTipMaxWidth("a\r\nb"));
    // A move over a cell registers the tip tool.
    const RECT rc = CellRect(0);
    m_palette.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(rc.left + 2, rc.top + 2));
    ASSERT_NE(nullptr, m_palette.GetToolTip().GetSafeHwnd());
    EXPECT_EQ(1, m_palette.GetToolTip().GetToolCount());
    CString strTip;
    m_palette.GetToolTip().GetText(strTip, &m_palette, CExtColorPaletteWnd::TIP_TOOL_ID);
    EXPECT_EQ("#AB0CEF (0/48)", std::string(strTip));
    // Off the cells: gone.
    m_palette.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
    EXPECT_EQ(0, m_palette.GetToolTip().GetToolCount());
}

// Picks a colour in the colour dialog that opens inside the palette's click.
struct DialogPick
{
    static inline COLORREF s_clr = 0;
    static inline bool s_bSeen = false;
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        CWnd* pWnd = CWnd::FromHandlePermanent(::GetActiveWindow());
        auto* pDlg = dynamic_cast<CExtColorDlg*>(pWnd);
        if (pDlg == nullptr || !pDlg->IsReady())
            return;
        s_bSeen = true;
        const int arrValues[3] = {GetRValue(s_clr), GetGValue(s_clr), GetBValue(s_clr)};
        for (int i = 0; i < 3; ++i)
        {
            CString s;
            s.Format("%d", arrValues[i]);
            pDlg->GetFieldEdit(CExtColorDlg::FIELD_RED + i).SetWindowText(s);
        }
        pDlg->PostMessage(WM_COMMAND, IDOK, 0);
    }
};

TEST_F(PaletteTest, ACustomColourFromTheDialogIsAppendedUnlessItIsColourA)
{
    Create(CPS_SELECTION_AREA | CPS_SECOND_COLOR | CPS_EDIT_B_RIGHT | CPS_ADD_CUSTOM, 10, 93, 100);
    m_palette.SetSelectedColorA(RGB(200, 0, 0), false);
    const POINT ptB = {30, 30};
    struct Case
    {
        COLORREF clrPicked;
        int nCountAfter;
    } const kCases[] = {{RGB(200, 0, 0), 10}, {RGB(7, 77, 177), 11}};
    for (const Case& c : kCases)
    {
        DialogPick::s_clr = c.clrPicked;
        DialogPick::s_bSeen = false;
        const UINT_PTR nTimer = ::SetTimer(nullptr, 0, 50, &DialogPick::Tick);
        Click(WM_RBUTTONDOWN, WM_RBUTTONUP, ptB, ptB);
        ::KillTimer(nullptr, nTimer);
        EXPECT_TRUE(DialogPick::s_bSeen);
        EXPECT_EQ(c.clrPicked, m_palette.GetSelectedColorB());
        EXPECT_EQ(c.nCountAfter, static_cast<int>(m_palette.GetColorArray().GetSize()));
    }
    EXPECT_EQ(RGB(7, 77, 177), m_palette.GetColorArray()[10]);
}

TEST_F(PaletteTest, TheWheelWaitsWhileACellIsPressed)
{
    Create(CPS_DEFAULT_STYLE, 200, 93, 60);
    const int nBefore = m_palette.GetScrollBarPos(SB_VERT, false);
    m_palette.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(45, 9));
    ASSERT_NE(-1, m_palette.GetPressedIndex());
    m_palette.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(MK_LBUTTON, static_cast<WORD>(-WHEEL_DELTA)), 0);
    EXPECT_EQ(nBefore, m_palette.GetScrollBarPos(SB_VERT, false));
    m_palette.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(45, 9));
    m_palette.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    EXPECT_LT(nBefore, m_palette.GetScrollBarPos(SB_VERT, false));
}

// A palette whose bar cannot be made.
class CNoBarPalette : public CExtColorPaletteWnd
{
public:
    bool CreateScrollBar() override { return false; }
};

TEST_F(PaletteTest, APaletteWithoutItsBarFailsItsCreation)
{
    CNoBarPalette palette;
    EXPECT_FALSE(palette.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | CPS_DEFAULT_STYLE, CRect(0, 0, 90, 90),
                                  &m_parent, 101));
    EXPECT_EQ(nullptr, palette.GetSafeHwnd());
    // Subclassing an existing window throws the framework's memory exception.
    const HWND hWnd = ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 50, 50, m_parent.GetSafeHwnd(), nullptr,
                                        AfxGetInstanceHandle(), nullptr);
    bool bThrown = false;
    try
    {
        palette.SubclassWindow(hWnd);
    }
    catch (CMemoryException* e)
    {
        bThrown = true;
        e->Delete();
    }
    EXPECT_TRUE(bThrown);
    if (palette.GetSafeHwnd() != nullptr)
        palette.UnsubclassWindow();
    ::DestroyWindow(hWnd);
}

} // namespace
