// The colour menu: its table and strings, the arrow-key moves, the grid and
// button geometry, and, tracked with real mouse and keys, the preview and
// final notifications, the result and the painting of the hot cell.
#include <gtest/gtest.h>

#include "popup_menu_input_support.h"
#include "tests/support/real_input.h"
#include "tests/support/pixel_capture.h"
#include "tests/support/test_window.h"
#include "toolkit/base/resource_manager.h"
#include "toolkit/base/services.h"
#include "toolkit/menu/cmd_tree_node.h"
#include "toolkit/menu/popup_color_menu_wnd.h"
#include "toolkit/menu/popup_menu_site_services.h"
#include "toolkit/menu/popup_menu_tip_wnd.h"

#include <vector>

namespace {

using namespace menu_input;
using Menu = CExtPopupColorMenuWnd;

// A colour menu holding n grey entries in c columns (no window).
void FillGreys(Menu& menu, int n, int c)
{
    // A new menu already holds the built-in table, so it has to be emptied first; otherwise the n
    // greys would come on top of those entries and the index checks would be off.
    menu.RemoveAllColors();
    // Entry i has the colour RGB(i, i, i), so the entries differ from each other as long as n
    // stays at or below 256. The largest table used here has 41.
    for (int i = 0; i < n; ++i)
        menu.AddColor(new Menu::COLORREF_TABLE_ENTRY(0, RGB(i, i, i), "grey"));
    // The count set here is an upper bound for the grid's width: 5 entries with c = 8 give a grid
    // of 5 x 1, not 8 x 1.
    menu.SetColumnCount(c);
}

// The short palette takes 16 built-in entries, in its own order.
TEST(ColorMenuTable, ShortPaletteInItsOrder)
{
    // The palette holds indexes into the built-in table, not colours. Each check therefore takes
    // two steps: position i gives a table index, and that index gives the name.
    Menu menu;
    const char* const kNames[Menu::kShortPaletteCount] = {
        "Black", "Grey - 50",  "Dark red", "Dark yellow", "Green",        "Indigo",  "Dark blue", "Dark Teal",
        "White", "Light grey", "Red",      "Yellow",      "Bright green", "Skyblue", "Blue",      "Rose"};
    for (int i = 0; i < Menu::kShortPaletteCount; ++i)
        EXPECT_EQ(menu.GetColorName(Menu::g_nShortPalette[i]), CString(kNames[i])) << i;
    // Position 1 is checked by its string id and position 15 by its colour, so a match does not
    // rest on the names alone. Id 30325 belongs to "Grey - 50", which sits at table index 15, far
    // from its palette position.
    EXPECT_EQ(menu.GetColorEntry(Menu::g_nShortPalette[1])->m_nNameResId, 30325u);
    EXPECT_EQ(menu.GetColorAt(Menu::g_nShortPalette[15]), RGB(255, 228, 225));
}

// Samples the built-in table at both ends and in between, then the lookups with an index or a
// colour that the table does not have. The menu is never opened, since the table is filled on
// construction.
TEST(ColorMenuTable, BuiltInEntriesAndButtonTextsComeFromTheStrings)
{
    Menu menu;
    ASSERT_EQ(menu.GetColorCount(), Menu::kBuiltInColorCount);
    EXPECT_EQ(menu.GetGridSize(), CSize(8, 5));
    // Index and string id do not run in parallel: index 0 has id 30302 and index 1 has 30303, but
    // index 15 has 30325 and index 23 has 30317. An id therefore has to be read from the entry and
    // cannot be worked out from its index.
    const struct
    {
        int nIndex;
        UINT nId;
        COLORREF clr;
        // Compared character for character. The space at the end of "Pale green " is part of the
        // expected name, so trimming either side would break that row.
        const char* sName;
    } cases[] = {
        {0, 30302, RGB(0, 0, 0), "Black"},
        {1, 30303, RGB(165, 42, 0), "Brown"},
        {15, 30325, RGB(102, 102, 102), "Grey - 50"},
        {23, 30317, RGB(127, 127, 127), "Grey - 40"},
        {35, 30337, RGB(152, 251, 152), "Pale green "},
        {39, 30341, RGB(255, 255, 255), "White"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.nIndex);
        const Menu::COLORREF_TABLE_ENTRY* pEntry = menu.GetColorEntry(c.nIndex);
        // Stops the test here if the entry is missing, because the next check reads through the
        // pointer.
        ASSERT_NE(pEntry, nullptr);
        EXPECT_EQ(pEntry->m_nNameResId, c.nId);
        EXPECT_EQ(menu.GetColorAt(c.nIndex), c.clr);
        EXPECT_EQ(menu.GetColorName(c.nIndex), CString(c.sName));
        // The name is the toolkit's string resource of the id.
        CString sResource;
        // Loads the string by id without going through the entry. The name check above cannot show
        // that the resource exists, because an entry without a string falls back to its own
        // English text, as the last check of this test shows.
        ASSERT_TRUE(g_ResourceManager->LoadString(sResource, c.nId));
        EXPECT_EQ(sResource, CString(c.sName));
    }
    // The last valid index is 39, so 40 and -1 fall just outside at either end. A bad index gives
    // a null entry, colour 0 or an empty name. Colour 0 is also black, the colour of entry 0, so
    // GetColorAt alone cannot tell a caller that the index was wrong.
    EXPECT_EQ(menu.GetColorEntry(40), nullptr);
    EXPECT_EQ(menu.GetColorAt(-1), 0u);
    EXPECT_TRUE(menu.GetColorName(40).IsEmpty());
    EXPECT_EQ(menu.FindColor(RGB(255, 255, 255)), 39);
    EXPECT_EQ(menu.FindColor(RGB(1, 2, 3)), -1);
    EXPECT_EQ(menu.m_sBtnTextColorDefault, CString("Default Color"));
    EXPECT_EQ(menu.m_sBtnTextColorCustom, CString("Custom Color ..."));
    // An entry whose id has no string keeps its English name.
    Menu::COLORREF_TABLE_ENTRY own(0, RGB(1, 2, 3), "Minha cor");
    EXPECT_EQ(own.GetName(), CString("Minha cor"));
}

// Calls the move rule directly, with no window and no keys sent. Up and Down wrap within a column,
// Left and Right wrap within a row, and a key that is no arrow, such as Home, leaves the index
// alone.
TEST(ColorMenuMoveHotIndex, ArrowKeysWrapRowsAndColumns)
{
    // With 40 colours in 8 columns, Up from 3 leaves the top and lands in the last row at 32 + 3 =
    // 35. Down from 35 would be 43, past the end, so it returns to 3. Right from 7 goes back to 0,
    // the start of the same row, and not on to 8.
    const struct
    {
        // A start outside the table, such as -1 or 40 with 40 colours, counts as nothing hot, and
        // the move lands on 0. In a short last row the column may have no cell: with 41 colours,
        // Up from 3 would need index 43, so it takes 35 in the row above, while Up from 0 does
        // reach 40.
        int n, c, nFrom;
        UINT nKey;
        int nExpected;
    } cases[] = {
        // 40 colours in 8 columns: every row full.
        {40, 8, 3, VK_UP, 35},
        {40, 8, 10, VK_UP, 2},
        {40, 8, 35, VK_DOWN, 3},
        {40, 8, 3, VK_DOWN, 11},
        {40, 8, 7, VK_RIGHT, 0},
        {40, 8, 0, VK_LEFT, 7},
        {40, 8, 36, VK_RIGHT, 37},
        {40, 8, 36, VK_LEFT, 35},
        {40, 8, 36, VK_HOME, 36},
        {40, 8, -1, VK_DOWN, 0},
        {40, 8, 40, VK_UP, 0},
        // 41 in 8: a last row of one cell (index 40).
        {41, 8, 0, VK_UP, 40},
        {41, 8, 3, VK_UP, 35},
        {41, 8, 32, VK_DOWN, 40},
        {41, 8, 35, VK_DOWN, 3},
        {41, 8, 40, VK_DOWN, 0},
        {41, 8, 40, VK_RIGHT, 40},
        {41, 8, 40, VK_LEFT, 40},
        {41, 8, 39, VK_RIGHT, 32},
        // One row.
        {5, 8, 2, VK_UP, 2},
        {5, 8, 2, VK_DOWN, 2},
        {5, 8, 4, VK_RIGHT, 0},
        {5, 8, 0, VK_LEFT, 4},
        // One column.
        {5, 1, 2, VK_RIGHT, 2},
        {5, 1, 2, VK_LEFT, 2},
        {5, 1, 0, VK_UP, 4},
        {5, 1, 4, VK_DOWN, 0},
        // No colours.
        {0, 8, 0, VK_DOWN, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.n << "/" << c.c << " from " << c.nFrom << " key " << c.nKey);
        // A fresh menu for each row, so neither the colours nor the column count of one case can
        // reach the next.
        Menu menu;
        FillGreys(menu, c.n, c.c);
        EXPECT_EQ(menu.MoveHotIndex(c.nFrom, c.nKey), c.nExpected);
    }
    Menu menu;
    FillGreys(menu, 5, 8);
    // The grid size is the area in use: 5 colours fill one row of 5, and 41 colours in 8 columns
    // need 6 rows, the last holding a single cell.
    EXPECT_EQ(menu.GetGridSize(), CSize(5, 1));
    FillGreys(menu, 41, 8);
    EXPECT_EQ(menu.GetGridSize(), CSize(8, 6));
    menu.SetColumnCount(0); // never a division by zero
    EXPECT_EQ(menu.GetColumnCount(), 1);
    // The table still holds 41 colours, now in one column, so Down goes from 3 to the next index,
    // 4.
    EXPECT_EQ(menu.MoveHotIndex(3, VK_DOWN), 4);
}

// A window that records the colour menu's notifications.
class NotifySink : public CWnd
{
public:
    struct Note
    {
        UINT nMsg;
        WPARAM wParam;
        LPARAM lParam;
    };
    // Kept in order of arrival: the tests read the last note for the current state and clear the
    // list before a new case.
    std::vector<Note> m_notes;
    size_t Count(UINT nMsg) const
    {
        size_t n = 0;
        for (const Note& note : m_notes)
            n += note.nMsg == nMsg ? 1 : 0;
        return n;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == Menu::g_nMsgNotifyColorChanged || message == Menu::g_nMsgNotifyColorChangedFinally ||
            message == Menu::g_nMsgNotifyCustColor)
        {
            // The note keeps wParam and lParam as they came. For a colour change wParam is the
            // colour itself, for the custom button it is 0, and lParam carries the cookie given to
            // the menu.
            m_notes.push_back({message, wParam, lParam});
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Given to each menu opened by the fixture and expected back in lParam, which shows that the menu
// passes the caller's value through unchanged.
constexpr LPARAM kCookie = 0x5151;

// Opens colour menus whose outcome can be read in three places: the notes in m_sink, the colour in
// m_clrFinal and the tracking result in m_nResult. Tests open a menu with OpenColorMenu, turn cell
// rectangles into screen points with ScreenCenter, and then send real input.
class ColorMenuInput : public MenuFixture
{
public:
    void SetUp() override
    {
        MenuFixture::SetUp();
        // The sink has no WS_VISIBLE style, so it receives messages without covering the menu or
        // taking the mouse from it.
        ASSERT_TRUE(m_sink.CreateEx(0, AfxRegisterWndClass(0), "notas", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    }
    void TearDown() override
    {
        // The base class finishes first, in the reverse order of SetUp, so the sink window still
        // exists while the fixture below it is shut down.
        MenuFixture::TearDown();
        m_sink.DestroyWindow();
    }
    // Returns null when the tracking cannot start, so callers assert on the result before using
    // it. The menu is created with new and no test deletes it; once the tracking has ended the
    // pointer should not be used any more.
    Menu* OpenColorMenu(BYTE nButtons = Menu::BUTTON_DEFAULT_COLOR | Menu::BUTTON_CUSTOM_COLOR,
                        COLORREF clrInitial = Menu::NO_COLOR)
    {
        Menu* pMenu = new Menu;
        pMenu->InitPopupMenu(m_receiver.m_hWnd);
        pMenu->m_nButtonFlags = nButtons;
        pMenu->m_clrInitial = clrInitial;
        pMenu->m_clrDefault = RGB(10, 20, 30);
        pMenu->m_hWndNotifyColorChanged = m_sink.m_hWnd;
        pMenu->m_lParamCookie = kCookie;
        // The menu writes the chosen colour through this pointer, so the target has to outlive the
        // menu; a member of the fixture does.
        pMenu->m_pClrValueFinal = &m_clrFinal;
        if (!pMenu->TrackPopupMenu(TPMX_FORCE_NO_ANIMATION, kMenuAt.x, kMenuAt.y, nullptr, nullptr, nullptr,
                                   &m_nResult))
            return nullptr;
        // Real input goes to whatever is active at that moment. Waiting for the end of the
        // animation and for this menu to be the active one keeps the first click or key of a test
        // from arriving too early.
        test_support::PumpUntil([&] { return pMenu->IsAnimationFinished() && Site().GetActiveMenu() == pMenu; }, 5000);
        return pMenu;
    }
    static POINT ScreenCenter(Menu* pMenu, const CRect& rc)
    {
        POINT pt = rc.CenterPoint();
        ::ClientToScreen(pMenu->GetSafeHwnd(), &pt);
        return pt;
    }

    NotifySink m_sink;
    // Starts with a value that no test expects as a choice, so a test can tell that the menu has
    // not written here.
    COLORREF m_clrFinal = 0x777777;
};

TEST_F(ColorMenuInput, WithoutButtonsTheWindowIsTheGridPlusMarginsShadowAndLeftArea)
{
    Menu* pMenu = OpenColorMenu(0);
    ASSERT_NE(pMenu, nullptr);
    // Starting from an all-zero rectangle, the call leaves the menu's four margins in M, and the
    // sums below add them as positive widths.
    CRect M(0, 0, 0, 0);
    pMenu->AdjustItemAreaRect(M);
    const int s = pMenu->GetShadowSize();
    CRect rcWnd;
    ::GetWindowRect(pMenu->GetSafeHwnd(), &rcWnd);
    // 8 columns of 20 make 160 and 5 rows make 100. The shadow is added once in each direction,
    // because it lies on one side only, and the left area adds to the width but not to the height.
    EXPECT_EQ(rcWnd.Width(), 20 * 8 + M.left + M.right + s + pMenu->GetLeftAreaWidth());
    EXPECT_EQ(rcWnd.Height(), 20 * 5 + M.top + M.bottom + s);
    // Cells: 16 x 16 with a gap of 2 on each side, so 20 apart.
    const CRect rc0 = pMenu->GetCellRect(0);
    const CRect rc9 = pMenu->GetCellRect(9);
    EXPECT_EQ(rc0.Size(), CSize(16, 16));
    EXPECT_EQ(rc0.TopLeft(), CPoint(M.left + 2 + pMenu->GetLeftAreaWidth(), M.top + 2));
    // Cell 9 is row 1, column 1, so it lies one step of 20 away in both directions. Cell 39 is row
    // 4, column 7, and its far corner is 20 * 7 + 16 = 156 across and 20 * 4 + 16 = 96 down from
    // the start of cell 0.
    EXPECT_EQ(rc9.TopLeft() - rc0.TopLeft(), CSize(20, 20));
    EXPECT_EQ(pMenu->GetCellRect(39).BottomRight() - rc0.TopLeft(), CSize(20 * 7 + 16, 20 * 4 + 16));
    EXPECT_TRUE(pMenu->GetButtonRect(Menu::IDX_DEFAULT_COLOR_BUTTON).IsRectEmpty());
    EXPECT_TRUE(pMenu->GetButtonRect(Menu::IDX_CUSTOM_COLOR_BUTTON).IsRectEmpty());
}

TEST_F(ColorMenuInput, HitTestFindsCellsButtonsAndGaps)
{
    Menu* pMenu = OpenColorMenu();
    ASSERT_NE(pMenu, nullptr);
    const CRect rcDefault = pMenu->GetButtonRect(Menu::IDX_DEFAULT_COLOR_BUTTON);
    const CRect rcCustom = pMenu->GetButtonRect(Menu::IDX_CUSTOM_COLOR_BUTTON);
    ASSERT_FALSE(rcDefault.IsRectEmpty());
    ASSERT_FALSE(rcCustom.IsRectEmpty());
    const CRect rc0 = pMenu->GetCellRect(0);
    const CRect rc39 = pMenu->GetCellRect(39);
    // The grid lies between the buttons, and everything inside the window.
    EXPECT_LT(rcDefault.bottom, rc0.top);
    EXPECT_LT(rc39.bottom, rcCustom.top);
    CRect rcClient;
    ::GetClientRect(pMenu->GetSafeHwnd(), &rcClient);
    // The shadow is drawn inside the client area, so the last button has to end above it and not
    // merely above the client's bottom edge.
    EXPECT_LE(rcCustom.bottom, rcClient.bottom - pMenu->GetShadowSize());
    const struct
    {
        // Client coordinates. A CRect leaves out its right and bottom edges, so (right - 1, bottom
        // - 1) is the last pixel that hits a cell, and x = right is already in the gap.
        CPoint pt;
        int nExpected;
    } cases[] = {
        {rc0.CenterPoint(), 0},
        {pMenu->GetCellRect(17).CenterPoint(), 17},
        {rc39.CenterPoint(), 39},
        {CPoint(rc39.right - 1, rc39.bottom - 1), 39},
        {CPoint(rc0.right, rc0.top), -1}, // the gap between cells 0 and 1
        {rcDefault.CenterPoint(), Menu::IDX_DEFAULT_COLOR_BUTTON},
        {rcCustom.CenterPoint(), Menu::IDX_CUSTOM_COLOR_BUTTON},
        {CPoint(-5, -5), -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.nExpected);
        EXPECT_EQ(pMenu->HitTestColorMenu(c.pt), c.nExpected);
    }
    // Colour cells are not ordinary menu items: the general hit test finds nothing at a point
    // where HitTestColorMenu gives 0.
    EXPECT_EQ(pMenu->HitTestItem(rc0.CenterPoint()), -1);
}

TEST_F(ColorMenuInput, InitialWhiteIsHotAndPaintedBeforeAnyMove)
{
    Menu* pMenu = OpenColorMenu(Menu::BUTTON_DEFAULT_COLOR | Menu::BUTTON_CUSTOM_COLOR, RGB(255, 255, 255));
    ASSERT_NE(pMenu, nullptr);
    // White is entry 39, so the initial colour is looked up in the table and that cell is made hot
    // without any mouse or key input.
    EXPECT_EQ(pMenu->GetInitialIndex(), 39);
    EXPECT_EQ(pMenu->GetHotIndex(), 39);
    ::RedrawWindow(pMenu->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    test_support::Settle();
    test_support::PixelCapture capture;
    ASSERT_TRUE(capture.CaptureWindow(pMenu->GetSafeHwnd()));
    const CRect rc39 = pMenu->GetCellRect(39);
    const CRect rc38 = pMenu->GetCellRect(38);
    // Inside the frame each cell shows its colour.
    EXPECT_EQ(capture.GetPixel(rc39.CenterPoint().x, rc39.CenterPoint().y), RGB(255, 255, 255));
    EXPECT_EQ(capture.GetPixel(pMenu->GetCellRect(0).CenterPoint().x, pMenu->GetCellRect(0).CenterPoint().y),
              RGB(0, 0, 0));
    // Between the button's edge and the colour the hot cell has the hot
    // button's face; its neighbour has the menu's background.
    EXPECT_NE(capture.GetPixel(rc39.left + 1, rc39.top + 1), capture.GetPixel(rc38.left + 1, rc38.top + 1));
}

TEST_F(ColorMenuInput, HoverPreviewsTheCellAndAGapPreviewsTheInitialColour)
{
    // The tip setting is static and shared by all menus, so its old value is kept here and put
    // back at the end.
    const bool bTips = CExtPopupMenuWnd::g_bMenuShowCoolTips;
    CExtPopupMenuWnd::g_bMenuShowCoolTips = true;
    Menu* pMenu = OpenColorMenu(Menu::BUTTON_DEFAULT_COLOR | Menu::BUTTON_CUSTOM_COLOR, RGB(255, 255, 255));
    ASSERT_NE(pMenu, nullptr);
    MoveTo(ScreenCenter(pMenu, pMenu->GetCellRect(9)));
    test_support::Settle();
    ASSERT_EQ(pMenu->GetHotIndex(), 9);
    ASSERT_FALSE(m_sink.m_notes.empty());
    EXPECT_EQ(m_sink.m_notes.back().nMsg, Menu::g_nMsgNotifyColorChanged);
    EXPECT_EQ(m_sink.m_notes.back().wParam, static_cast<WPARAM>(RGB(255, 104, 32)));
    EXPECT_EQ(m_sink.m_notes.back().lParam, kCookie);
    EXPECT_EQ(pMenu->GetTipWnd()->GetText(), CString("Orange"));
    // The gap right of cell 9.
    const CRect rc9 = pMenu->GetCellRect(9);
    // Neighbouring cells have 4 pixels between them, so one pixel past the right edge of cell 9
    // belongs to neither cell 9 nor cell 10.
    POINT ptGap = {rc9.right + 1, rc9.CenterPoint().y};
    ::ClientToScreen(pMenu->GetSafeHwnd(), &ptGap);
    MoveTo(ptGap);
    test_support::Settle();
    EXPECT_EQ(pMenu->GetHotIndex(), -1);
    EXPECT_EQ(m_sink.m_notes.back().nMsg, Menu::g_nMsgNotifyColorChanged);
    EXPECT_EQ(m_sink.m_notes.back().wParam, static_cast<WPARAM>(RGB(255, 255, 255)));
    // The default button previews the default colour; the custom button
    // previews nothing.
    MoveTo(ScreenCenter(pMenu, pMenu->GetButtonRect(Menu::IDX_DEFAULT_COLOR_BUTTON)));
    test_support::Settle();
    EXPECT_EQ(m_sink.m_notes.back().wParam, static_cast<WPARAM>(RGB(10, 20, 30)));
    // The number of notes is taken before the move, because "no preview" can only be shown by the
    // list not growing. The hot index still changes to the custom button.
    const size_t nBefore = m_sink.m_notes.size();
    MoveTo(ScreenCenter(pMenu, pMenu->GetButtonRect(Menu::IDX_CUSTOM_COLOR_BUTTON)));
    test_support::Settle();
    EXPECT_EQ(pMenu->GetHotIndex(), Menu::IDX_CUSTOM_COLOR_BUTTON);
    EXPECT_EQ(m_sink.m_notes.size(), nBefore);
    EXPECT_EQ(m_sink.Count(Menu::g_nMsgNotifyColorChangedFinally), 0u);
    CExtPopupMenuWnd::g_bMenuShowCoolTips = bTips;
}

TEST_F(ColorMenuInput, ClicksChooseACellTheDefaultOrTheCustomColour)
{
    // A cell ends the tracking with its colour as the result. The buttons end it with a negative
    // code read as unsigned: -3 for the default colour, whose real value arrives through
    // m_clrFinal and the note, and -2 for the custom one, where m_clrFinal gets -2 as well because
    // no colour is known yet.
    const struct
    {
        int nTarget; // a cell or a button
        UINT nResult;
        COLORREF clrFinal;
        UINT nFinalMsg;
        WPARAM wFinal;
    } cases[] = {
        {26, RGB(255, 255, 0), RGB(255, 255, 0), Menu::g_nMsgNotifyColorChangedFinally, RGB(255, 255, 0)},
        {Menu::IDX_DEFAULT_COLOR_BUTTON, static_cast<UINT>(-3), RGB(10, 20, 30), Menu::g_nMsgNotifyColorChangedFinally,
         RGB(10, 20, 30)},
        {Menu::IDX_CUSTOM_COLOR_BUTTON, static_cast<UINT>(-2), static_cast<COLORREF>(-2), Menu::g_nMsgNotifyCustColor,
         0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.nTarget);
        m_sink.m_notes.clear();
        m_receiver.m_commands.clear();
        // 77 is none of the expected results, so a result that was never written fails the check.
        m_nResult = 77;
        Menu* pMenu = OpenColorMenu();
        ASSERT_NE(pMenu, nullptr);
        // Cells have indexes from 0 up and buttons have negative ones, so the sign decides which
        // rectangle to ask for.
        const CRect rc = c.nTarget >= 0 ? pMenu->GetCellRect(c.nTarget) : pMenu->GetButtonRect(c.nTarget);
        // Created after the menu has opened, so the count below covers the sounds of the click and
        // not those of the opening.
        menu_input::RecordingPlayer player;
        ClickAt(ScreenCenter(pMenu, rc));
        test_support::PumpUntil([] { return Closed(); }, 5000);
        EXPECT_TRUE(Closed());
        EXPECT_EQ(m_nResult, c.nResult);
        EXPECT_EQ(m_clrFinal, c.clrFinal);
        ASSERT_FALSE(m_sink.m_notes.empty());
        EXPECT_EQ(m_sink.m_notes.back().nMsg, c.nFinalMsg);
        EXPECT_EQ(m_sink.m_notes.back().wParam, c.wFinal);
        EXPECT_EQ(m_sink.m_notes.back().lParam, kCookie);
        // A colour is never delivered as a command; the choice sounds once.
        EXPECT_TRUE(m_receiver.m_commands.empty());
        EXPECT_EQ(1, player.Count(CExtSoundPlayer::SOUND_MENU_COMMAND));
    }
}

TEST_F(ColorMenuInput, AReleaseThatChoosesNothingKeepsTheMenuOpen)
{
    Menu* pMenu = OpenColorMenu();
    ASSERT_NE(pMenu, nullptr);
    // The release of a press made before the menu opened, outside it and
    // then on a gap inside it.
    const CRect rc0 = pMenu->GetCellRect(0);
    POINT ptGap = {rc0.right + 1, rc0.CenterPoint().y};
    ::ClientToScreen(pMenu->GetSafeHwnd(), &ptGap);
    for (POINT pt : {kOutside, ptGap})
    {
        MoveTo(pt);
        INPUT in = {};
        in.type = INPUT_MOUSE;
        // Only the release is sent, with no press before it in this test, which is what the menu
        // sees when the button was already down as it opened.
        in.mi.dwFlags = MOUSEEVENTF_LEFTUP;
        ::SendInput(1, &in, sizeof in);
        test_support::Settle();
        EXPECT_TRUE(IsOpen(pMenu));
    }
    EXPECT_EQ(m_sink.Count(Menu::g_nMsgNotifyColorChangedFinally), 0u);
    EXPECT_EQ(m_clrFinal, static_cast<COLORREF>(0x777777));
}

// Runs whole key sequences through an open menu, where the table test above checks the move rule
// alone. Tab has to act like Right, and Return on a hot cell has to choose it.
TEST_F(ColorMenuInput, KeysMoveChooseAndClose)
{
    // The start cell comes from the initial colour: white is 39, black is 0. Right from 39 wraps
    // to the start of its row, 32; Down would give 47, past the end, so it lands on 7; Up twice
    // from 0 goes to 32 and then 24.
    const struct
    {
        std::vector<WORD> keys;
        COLORREF clrInitial;
        // Escape, and Return with nothing hot, both close the menu with the result 0. As m_nResult
        // starts at 77, the 0 must have been written by the menu.
        UINT nResult;
        bool bFinal;
    } cases[] = {
        {{VK_RIGHT, VK_RETURN}, RGB(255, 255, 255), RGB(255, 228, 225), true}, // 39 -> 32 "Rose"
        {{VK_TAB, VK_RETURN}, RGB(255, 255, 255), RGB(255, 228, 225), true},
        {{VK_DOWN, VK_RETURN}, RGB(255, 255, 255), RGB(40, 40, 40), true},   // 39 -> 7
        {{VK_UP, VK_UP, VK_RETURN}, RGB(0, 0, 0), RGB(255, 192, 203), true}, // 0 -> 32 -> 24 "Pink"
        {{VK_ESCAPE}, RGB(255, 255, 255), 0u, false},
        {{VK_RETURN}, Menu::NO_COLOR, 0u, false}, // nothing hot
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.keys.size());
        m_sink.m_notes.clear();
        m_receiver.m_commands.clear();
        m_nResult = 77;
        Menu* pMenu = OpenColorMenu(Menu::BUTTON_DEFAULT_COLOR | Menu::BUTTON_CUSTOM_COLOR, c.clrInitial);
        ASSERT_NE(pMenu, nullptr);
        for (WORD vk : c.keys)
            Key(vk);
        test_support::PumpUntil([] { return Closed(); }, 5000);
        EXPECT_TRUE(Closed());
        EXPECT_EQ(m_nResult, c.nResult);
        EXPECT_EQ(m_sink.Count(Menu::g_nMsgNotifyColorChangedFinally), c.bFinal ? 1u : 0u);
        EXPECT_TRUE(m_receiver.m_commands.empty());
    }
}

// A customization site that takes the colour notifications of the nodes
// whose command id it knows, and fills in the menus it prepares.
class ColorSite : public CExtCustomizeSiteMenuServices
{
public:
    // Checked against the id of each reporting node. On a match the site answers true and the
    // notification ends there; on false the menu falls back to messages to its notification
    // window.
    UINT m_nTakesCmd = 0;
    std::vector<COLORREF> m_changes; // colour, final or not
    int m_nFinal = 0;
    int m_nCustom = 0;
    bool OnColorMenuColorChanged(HWND, CExtCustomizeCmdTreeNode* pNode, bool bFinal, COLORREF clr, LPARAM) override
    {
        if (pNode == nullptr || pNode->GetCmdID() != m_nTakesCmd)
            return false;
        m_changes.push_back(clr);
        m_nFinal += bFinal ? 1 : 0;
        return true;
    }
    bool OnColorMenuCustomColor(HWND, CExtCustomizeCmdTreeNode* pNode, LPARAM) override
    {
        if (pNode == nullptr || pNode->GetCmdID() != m_nTakesCmd)
            return false;
        ++m_nCustom;
        return true;
    }
    bool OnColorMenuPrepare(HWND, CExtCustomizeCmdTreeNode*, CExtPopupMenuWnd* pMenu) override
    {
        // The site receives a plain popup pointer. The cast holds only because this callback
        // prepares colour menus, and the two members set below exist only there.
        auto* pColor = static_cast<Menu*>(pMenu);
        pColor->m_nButtonFlags = Menu::BUTTON_CUSTOM_COLOR;
        pColor->m_clrInitial = RGB(255, 0, 0);
        return true;
    }
};

class ColorNode : public CExtCustomizeCmdTreeNode
{
public:
    ColorNode(DWORD dwFlags, UINT nCmdID, const char* pszText)
        : CExtCustomizeCmdTreeNode(nCmdID, nCmdID, nullptr, dwFlags, nullptr, pszText)
    {}
    void Add(DWORD dwFlags, UINT nCmdID, const char* pszText)
    {
        // A null first argument puts the new node last, so the items of the built menu follow the
        // order of the Add calls.
        InsertNode(nullptr, new ColorNode(dwFlags, nCmdID, pszText));
    }
};

TEST_F(ColorMenuInput, ColourNodesGiveColourMenusWhoseSiteTakesTheNotifications)
{
    ColorSite site;
    // Declared after the site, so it is destroyed first and the service never refers to a site
    // that is already gone.
    CExtServices::Scope<CExtCustomizeSiteMenuServices> scope(&site);
    ColorNode root(CExtCustomizeCmdTreeNode::__ECTN_DISPLAY_POPUP, 0, "raiz");
    root.Add(CExtCustomizeCmdTreeNode::__ECTN_TBB_COLOR, 45001, "&Cor do texto");
    root.Add(CExtCustomizeCmdTreeNode::__ECTN_TBB_COLOR, 45002, "Cor do &fundo");
    auto* pMenu = new CExtPopupMenuWnd;
    pMenu->InitPopupMenu(m_receiver.m_hWnd);
    ASSERT_TRUE(pMenu->BuildFromCommandNode(m_receiver.m_hWnd, &root));
    ASSERT_EQ(pMenu->ItemGetCount(), 2);
    // Set after the menus have been built: it affects who takes the notifications, not the
    // preparation, which treats both nodes alike.
    site.m_nTakesCmd = 45001;
    const struct
    {
        int nItem;
        bool bSiteTakes;
    } cases[] = {{0, true}, {1, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.nItem);
        CExtPopupMenuWnd* pSub = pMenu->ItemGetSubMenu(c.nItem);
        ASSERT_NE(pSub, nullptr);
        ASSERT_TRUE(pSub->IsKindOf(RUNTIME_CLASS(CExtPopupColorMenuWnd)));
        auto* pColor = static_cast<Menu*>(pSub);
        EXPECT_EQ(pColor->GetCmdReceiverHWND(), m_receiver.m_hWnd);
        EXPECT_EQ(pColor->m_nButtonFlags, Menu::BUTTON_CUSTOM_COLOR); // the site prepared it
        EXPECT_STREQ(pMenu->ItemGetText(c.nItem), c.nItem == 0 ? "&Cor do texto" : "Cor do &fundo");
        // Nothing hot: the initial colour is reported, to the site or as
        // posted messages to the receiver.
        pColor->m_hWndNotifyColorChanged = m_sink.m_hWnd;
        COLORREF clrFinal = 0;
        pColor->m_pClrValueFinal = &clrFinal;
        m_sink.m_notes.clear();
        site.m_changes.clear();
        // A preview and then a final notification, sent directly while no menu is open. Hence two
        // entries per item, either in the site or in the sink, never in both; the final colour is
        // written through the pointer in either case.
        pColor->NotifyColor(false);
        pColor->NotifyColor(true);
        // The messages to the sink are posted, so they have to be pumped before they can be
        // counted.
        test_support::Settle();
        EXPECT_EQ(clrFinal, RGB(255, 0, 0));
        EXPECT_EQ(site.m_changes.size(), c.bSiteTakes ? 2u : 0u);
        EXPECT_EQ(m_sink.m_notes.size(), c.bSiteTakes ? 0u : 2u);
    }
    // Opened from its item, the colour menu shows its initial colour hot;
    // Escape returns to the item, a second Escape ends the tracking.
    ASSERT_TRUE(
        pMenu->TrackPopupMenu(TPMX_FORCE_NO_ANIMATION, kMenuAt.x, kMenuAt.y, nullptr, nullptr, nullptr, &m_nResult));
    test_support::PumpUntil([&] { return IsOpen(pMenu); }, 5000);
    auto* pColor = static_cast<Menu*>(pMenu->ItemGetSubMenu(0));
    // Down selects the first item and Right opens its sub-menu.
    Key(VK_DOWN);
    Key(VK_RIGHT);
    test_support::PumpUntil([&] { return IsOpen(pColor) && Site().GetActiveMenu() == pColor; }, 5000);
    ASSERT_TRUE(IsOpen(pColor));
    EXPECT_EQ(pColor->GetHotIndex(), 16); // red
    Key(VK_ESCAPE);
    EXPECT_TRUE(IsOpen(pMenu));
    // Holds whether the closed sub-menu has destroyed its window or has only hidden it.
    EXPECT_FALSE(pColor->GetSafeHwnd() != nullptr && ::IsWindowVisible(pColor->GetSafeHwnd()));
    EXPECT_EQ(Site().GetActiveMenu(), pMenu);
    Key(VK_ESCAPE);
    test_support::PumpUntil([] { return Closed(); }, 5000);
    EXPECT_TRUE(Closed());
}

} // namespace
