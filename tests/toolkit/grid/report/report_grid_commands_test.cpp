// The report grid's header menu and commands: the resources, the menu as
// built (no arrange item, no leading separator, the columns submenu sorted
// case-sensitively without grouping columns, checks for active columns), the
// command profile's icons, and each command with its enabling and checks.
#include "report_grid_fixture.h"

#include "toolkit/base/cmd_manager.h"
#include "toolkit/base/resource_manager.h"
#include "toolkit/grid/report/report_command_ids.h"
#include "toolkit/menu/popup_menu_wnd.h"

namespace {

// Checks the header menu in layers: the raw resources, the text of the menu built from them, the
// command profile, and then the handlers behind the ids. The menu fixture flattens a popup built
// for the Name column into one string, so a whole menu is compared in one expectation. The command
// fixture goes without a menu: a test puts a column in the grid's context slot, calls the command
// or update handler directly, and reads the result back as order or active-column text. The
// context column has to be set first, because the column commands act on it.
TEST(ReportGridResources, MenuAndIconStripAsGiven)
{
    CMenu menu;
    ASSERT_TRUE(g_ResourceManager->LoadMenu(menu, IDR_EXT_REPORT_GRID_MENU));
    HMENU hPopup = ::GetSubMenu(menu.GetSafeHmenu(), 0);
    ASSERT_NE(hPopup, nullptr);
    // GetMenuItemID returns 0 for a separator and UINT(-1) for a submenu, so the table fixes
    // positions as well as ids. The -1 at index 12 is the alignment popup fetched below.
    const UINT arrIds[] = {30458, 30452, 0, 30453, 30454, 0, 30455, 30456, 0, 30459, 30460, 0, UINT(-1), 30457};
    // Stops on a wrong count, because past the end GetMenuItemID also returns -1 and would look
    // like a submenu.
    ASSERT_EQ(::GetMenuItemCount(hPopup), 14);
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(::GetMenuItemID(hPopup, i), arrIds[i]) << i;
    HMENU hAlign = ::GetSubMenu(hPopup, 12);
    ASSERT_NE(hAlign, nullptr);
    const UINT arrAlign[] = {30461, 30462, 30463, 30464};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(::GetMenuItemID(hAlign, i), arrAlign[i]);
    char szText[64] = {};
    ::GetMenuStringA(hPopup, 1, szText, sizeof(szText), MF_BYPOSITION);
    // The raw resource does hold this item at position 1. The built menus further down are
    // expected without it.
    EXPECT_STREQ(szText, "Arra&nge By");

    CExtBitmap bmp;
    ASSERT_TRUE(g_ResourceManager->LoadBitmap(bmp, IDB_EXT_REPORT_GRID_COMMAND_ICONS));
    // Five pictures of 16 by 16 side by side: picture i covers x from i * 16 to i * 16 + 15.
    EXPECT_EQ(bmp.GetSize(), CSize(80, 16));
    // Each picture keeps a transparent corner and draws something.
    for (int i = 0; i < 5; ++i)
    {
        int nDrawn = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if ((bmp.GetPixelColor(i * 16 + x, y)) != RGB(255, 0, 255))
                    ++nDrawn;
        // Magenta counts as background, so a blank picture gives 0. More than 20 of the 256 pixels
        // must have another colour.
        EXPECT_GT(nDrawn, 20) << i;
    }
}

class ReportGridMenuTest : public ReportGridFixture
{
protected:
    // Builds the menu as the grid tracks it; the item texts, "-" for a
    // separator, "[...]" around a submenu's items, "*" before a check.
    std::string BuildMenuText(std::vector<CExtReportGridColumn*>* pItemColumns = nullptr)
    {
        // The popup is never handed to menu tracking here, so this function owns it and deletes it
        // before returning.
        CExtPopupMenuWnd* pPopup =
            CExtPopupMenuWnd::InstantiatePopupMenu(m_grid.GetSafeHwnd(), RUNTIME_CLASS(CExtPopupMenuWnd), nullptr);
        pPopup->InitPopupMenu(m_grid.GetSafeHwnd());
        std::string s;
        // A refused build gives the text "failed", which shows up in the caller's string
        // comparison.
        if (!m_grid.BuildContextMenu(pPopup, &m_grid, m_pName, 0))
            s = "failed";
        else
            for (int i = 0; i < pPopup->ItemGetCount(); ++i)
            {
                const CExtPopupMenuWnd::MENUITEMDATA& item = pPopup->ItemGetAt(i);
                s += i == 0 ? "" : ",";
                // The comma has already been added, so "-" becomes an entry of its own. The text
                // and submenu steps are skipped for it.
                if (item.IsSeparator())
                {
                    s += "-";
                    continue;
                }
                s += std::string(item.GetText());
                if (CExtPopupMenuWnd* pSub = pPopup->ItemGetSubMenu(i))
                {
                    s += "[";
                    for (int j = 0; j < pSub->ItemGetCount(); ++j)
                    {
                        const CExtPopupMenuWnd::MENUITEMDATA& sub = pSub->ItemGetAt(j);
                        // The star is written for submenu items alone. The check state of a
                        // top-level item does not reach the text.
                        s += (j == 0 ? "" : ",") + std::string(sub.IsChecked() ? "*" : "") + std::string(sub.GetText());
                        // The cast relies on the submenu at position 0 being the columns one,
                        // whose items carry their column. A caller that passes the vector
                        // therefore needs the columns submenu switched on.
                        if (pItemColumns != nullptr && i == 0)
                            pItemColumns->push_back(static_cast<CExtReportGridColumn*>(sub.m_pItemObject));
                    }
                    s += "]";
                }
            }
        delete pPopup;
        return s;
    }
};

TEST_F(ReportGridMenuTest, ColumnsSubmenuSortedWithoutGroupsAndWithChecks)
{
    // Case-sensitive order puts capitals first; an inactive column is listed
    // unchecked; a grouping column is not listed; a sort-only column is.
    ASSERT_NE(m_grid.AddColumn("Beta", "Other", true, false), nullptr);
    // Added inactive, so it is expected without a star. It comes last because 'a' (97) sorts after
    // 'N' (78).
    ASSERT_NE(m_grid.AddColumn("alpha", nullptr, false, false), nullptr);
    // One group out of two entries: City is the group and leaves the submenu, while Amount just
    // sorts and stays listed.
    ASSERT_TRUE(GroupBy({m_pCity, m_pAmount}, 1));
    std::vector<CExtReportGridColumn*> columns;
    const std::string strMenu = BuildMenuText(&columns);
    EXPECT_EQ(strMenu, "&Columns[*Amount,*Beta,*Name,alpha],-,Sort &Ascending,Sort Des&cending,-,&Group By ...,"
                       "Group &By Box,-,&Remove This Column,Field &Chooser,-,A&lignment[&Left,&Center,&Right,By "
                       "&Type],Best &Fit");
    ASSERT_EQ(columns.size(), 4u);
    EXPECT_EQ(columns[0], m_pAmount);
    EXPECT_EQ(columns[2], m_pName);
    // After the build Name, which is listed, has a menu index of 15000, while City, left out as a
    // group, has 0.
    EXPECT_EQ(m_pName->GetMenuIndex(), 15000);
    EXPECT_EQ(m_pCity->GetMenuIndex(), 0);
}

TEST_F(ReportGridMenuTest, WithoutTheColumnsSubmenuNoLeadingSeparator)
{
    // The bits to set come first and the bits to clear second, the reverse of CWnd::ModifyStyle.
    // Here the columns menu bit is cleared, and the separator after the submenu has to go with it.
    m_grid.ModifyReportStyle(0, CExtReportGridWnd::REPORT_COLUMNS_MENU, false);
    EXPECT_EQ(BuildMenuText(), "Sort &Ascending,Sort Des&cending,-,&Group By ...,Group &By Box,-,&Remove This Column,"
                               "Field &Chooser,-,A&lignment[&Left,&Center,&Right,By &Type],Best &Fit");
}

TEST_F(ReportGridMenuTest, ContextMenuOnlyWithItsStyleBit)
{
    m_grid.ModifyReportStyle(0, CExtReportGridWnd::REPORT_CONTEXT_MENU, false);
    EXPECT_FALSE(m_grid.TrackContextMenu(&m_grid, m_pName, CPoint(10, 10)));
    EXPECT_EQ(CExtPopupMenuWnd::GetTrackingMenu(), nullptr);
    m_grid.ModifyReportStyle(CExtReportGridWnd::REPORT_CONTEXT_MENU, 0, false);
    // The call returns while the menu is still tracked, which lets the test look at it through
    // GetTrackingMenu.
    ASSERT_TRUE(m_grid.TrackContextMenu(&m_grid, m_pName, CPoint(10, 10)));
    EXPECT_EQ(m_grid.GetContextColumn(), m_pName);
    CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::GetTrackingMenu();
    ASSERT_NE(pMenu, nullptr);
    EXPECT_EQ(pMenu->ItemFindByCmdId(ID_EXT_RGC_ARRANGE_BY), -1);
    // Ends the tracking, so no menu is left open when the fixture destroys the grid.
    CExtPopupMenuWnd::CancelMenuTracking();
}

TEST_F(ReportGridMenuTest, CommandProfileHasTheIconsAndBasicState)
{
    const CString strProfile = m_grid.GetCommandProfileName();
    CString strExpected;
    // The name holds the grid's address, so two live grids get different profiles. The object is
    // cast to CExtReportGridWnd before its address is formatted, and %p needs a void pointer.
    strExpected.Format("Talvex-Report-Grid-%p", static_cast<void*>(static_cast<CExtReportGridWnd*>(&m_grid)));
    EXPECT_EQ(strProfile, strExpected);
    CExtCmdProfile* pProfile = g_CmdManager->FindProfile(strProfile);
    ASSERT_NE(pProfile, nullptr);
    for (UINT nID : {ID_EXT_RGC_SORT_ASCENDING, ID_EXT_RGC_SORT_DESCENDING, ID_EXT_RGC_GROUP_BY_THIS_COLUMN,
                     ID_EXT_RGC_GROUP_BY_BOX, ID_EXT_RGC_FIELD_CHOOSER})
    {
        CExtCmdIcon* pIcon = g_CmdManager->GetCommandIcon(strProfile, nID);
        ASSERT_NE(pIcon, nullptr) << nID;
        EXPECT_FALSE(pIcon->IsEmpty()) << nID;
    }
    CExtCmdItem* pItem = pProfile->FindCommand(ID_EXT_RGC_REMOVE_COLUMN);
    ASSERT_NE(pItem, nullptr);
    // Remove Column is not among the ids checked for an icon above. Its profile entry is checked
    // for the basic state flag instead.
    EXPECT_NE(pItem->m_dwStateFlags & CExtCmdItem::STATE_BASICCMDPROP, 0u);
    // Destroying the window has to take the profile with it. The name was copied earlier, so it
    // can still be looked up afterwards.
    m_grid.DestroyWindow();
    EXPECT_EQ(g_CmdManager->FindProfile(strProfile), nullptr);
}

class ReportGridCommandTest : public ReportGridFixture
{
protected:
    // Runs the update handler on a fresh recorder, so a value from an earlier query cannot leak
    // in. The id is set by hand because no menu is there to fill it.
    CRecordingCmdUI Update(UINT nID)
    {
        CRecordingCmdUI ui;
        ui.m_nID = nID;
        m_grid.OnUpdateReportCommand(nID, &ui);
        return ui;
    }
};

TEST_F(ReportGridCommandTest, SortCommandsTable)
{
    // Name ascending, City descending, both sort-only.
    CExtReportGridSortOrder order;
    order.Insert(m_pName, -1, true);
    order.Insert(m_pCity, -1, false);
    ASSERT_TRUE(m_grid.SetSortOrder(order, false, true));
    struct Case
    {
        CExtReportGridColumn* pColumn;
        UINT nID;
        const char* pszBefore;
        const char* pszAfter;
    };
    // The rows run in sequence on one grid: a row's pszBefore is the pszAfter of the row above, so
    // none can be moved alone. Repeating the current direction changes nothing, the other
    // direction keeps the column's place, and a column not yet in the order goes to the end, as
    // Amount does.
    const Case cases[] = {
        {m_pName, ID_EXT_RGC_SORT_ASCENDING, "Name+ City-", "Name+ City-"},
        {m_pCity, ID_EXT_RGC_SORT_ASCENDING, "Name+ City-", "Name+ City+"},
        {m_pCity, ID_EXT_RGC_SORT_DESCENDING, "Name+ City+", "Name+ City-"},
        {m_pAmount, ID_EXT_RGC_SORT_DESCENDING, "Name+ City-", "Name+ City- Amount-"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(OrderText(), c.pszBefore);
        m_grid.SetContextColumnForTest(c.pColumn);
        m_grid.OnReportCommand(c.nID);
        EXPECT_EQ(OrderText(), c.pszAfter) << c.pColumn->GetName() << " " << c.nID;
    }
    m_grid.SetContextColumnForTest(m_pCity);
    // The third row left City descending and the fourth did not touch it, so the check belongs to
    // the descending command.
    EXPECT_EQ(Update(ID_EXT_RGC_SORT_DESCENDING).m_nCheck, 1);
    EXPECT_EQ(Update(ID_EXT_RGC_SORT_ASCENDING).m_nCheck, 0);
    EXPECT_TRUE(Update(ID_EXT_RGC_SORT_ASCENDING).m_bEnabled);
    m_pCity->SetSortable(false);
    EXPECT_FALSE(Update(ID_EXT_RGC_SORT_ASCENDING).m_bEnabled);
}

TEST_F(ReportGridCommandTest, GroupByGroupsAndUngroupsToTheRightEnd)
{
    m_grid.SetContextColumnForTest(m_pName);
    EXPECT_TRUE(Update(ID_EXT_RGC_GROUP_BY_THIS_COLUMN).m_bEnabled);
    EXPECT_EQ(Update(ID_EXT_RGC_GROUP_BY_THIS_COLUMN).m_nCheck, 0);
    m_grid.OnReportCommand(ID_EXT_RGC_GROUP_BY_THIS_COLUMN);
    EXPECT_EQ(OrderText(), "Name+|");
    EXPECT_EQ(ActiveText(), "City Amount");
    EXPECT_EQ(Update(ID_EXT_RGC_GROUP_BY_THIS_COLUMN).m_nCheck, 1);
    // A sort-only column joins the groups with its direction.
    CExtReportGridSortOrder* pOrder = m_grid.GetSortOrder();
    // The pointer leads to the grid's own order, so the next command sees this entry without a
    // SetSortOrder call.
    pOrder->Insert(m_pCity, -1, false);
    m_grid.SetContextColumnForTest(m_pCity);
    m_grid.OnReportCommand(ID_EXT_RGC_GROUP_BY_THIS_COLUMN);
    EXPECT_EQ(OrderText(), "Name+ City-|");
    EXPECT_EQ(ActiveText(), "Amount");
    // Ungrouping shows the column again at the right end of the header.
    m_grid.SetContextColumnForTest(m_pName);
    // The same command works as a toggle: Name is a group at this point, so it is taken out and
    // City stays as the one group.
    m_grid.OnReportCommand(ID_EXT_RGC_GROUP_BY_THIS_COLUMN);
    EXPECT_EQ(OrderText(), "City-|");
    EXPECT_EQ(ActiveText(), "Amount Name");
    // At the maximum group count: the message and nothing else.
    m_grid.SetMaxGroupCount(1, true);
    // City already fills the limit of 1, and Name, still the context column, would be a second
    // group.
    EXPECT_FALSE(Update(ID_EXT_RGC_GROUP_BY_THIS_COLUMN).m_bEnabled);
    // The handler is called although the command is disabled, which shows that it checks the limit
    // itself.
    m_grid.OnReportCommand(ID_EXT_RGC_GROUP_BY_THIS_COLUMN);
    EXPECT_EQ(m_grid.m_nMaxGroupMessages, 1);
    EXPECT_EQ(OrderText(), "City-|");
}

TEST_F(ReportGridCommandTest, RemoveBestFitAlignmentAndTheAlwaysEnabledPair)
{
    ASSERT_TRUE(GroupBy({m_pCity}));
    m_grid.SetContextColumnForTest(m_pCity);
    EXPECT_TRUE(Update(ID_EXT_RGC_REMOVE_COLUMN).m_bEnabled);
    m_grid.OnReportCommand(ID_EXT_RGC_REMOVE_COLUMN);
    EXPECT_EQ(OrderText(), "");
    // Removing a grouped column does not bring it back to the header, unlike ungrouping it.
    EXPECT_EQ(ActiveText(), "Name Amount");
    EXPECT_FALSE(Update(ID_EXT_RGC_REMOVE_COLUMN).m_bEnabled);

    m_grid.SetContextColumnForTest(m_pName);
    // The second argument picks the extent: -1 the least, 0 the current, 1 the greatest. With room
    // from 10 to 500, best fit can shrink the 300.
    m_pName->SetExtent(10, -1);
    m_pName->SetExtent(500, 1);
    m_pName->SetExtent(300, 0);
    EXPECT_TRUE(Update(ID_EXT_RGC_BEST_FIT).m_bEnabled);
    m_grid.OnReportCommand(ID_EXT_RGC_BEST_FIT);
    INT nExtent = 0;
    m_pName->GetExtent(nExtent, 0);
    EXPECT_LT(nExtent, 300);
    // The least extent now equals the greatest, 500, so there is no width left to fit and the
    // command is disabled.
    m_pName->SetExtent(500, -1);
    EXPECT_FALSE(Update(ID_EXT_RGC_BEST_FIT).m_bEnabled);

    struct Align
    {
        UINT nID;
        DWORD dwValue;
    };
    // The low two bits of the column style hold the alignment, and their values do not follow the
    // order of the commands: right is 2 and centre is 3.
    const Align aligns[] = {{ID_EXT_RGC_ALIGN_LEFT, 1},
                            {ID_EXT_RGC_ALIGN_CENTER, 3},
                            {ID_EXT_RGC_ALIGN_RIGHT, 2},
                            {ID_EXT_RGC_ALIGN_BY_TYPE, 0}};
    for (const Align& a : aligns)
    {
        m_grid.OnReportCommand(a.nID);
        EXPECT_EQ(m_pName->GetStyle() & 0x3, a.dwValue) << a.nID;
        for (const Align& b : aligns)
            EXPECT_EQ(Update(b.nID).m_nCheck, b.nID == a.nID ? 1 : 0);
    }
    m_pName->SetAlignmentChangeable(false);
    EXPECT_FALSE(Update(ID_EXT_RGC_ALIGN_LEFT).m_bEnabled);

    // Without a context column only Group By Box and Field Chooser stay.
    m_grid.SetContextColumnForTest(nullptr);
    // Walks the ids by number. A command added inside this range must be disabled without a
    // context column or be named in bAlways.
    for (UINT nID = ID_EXT_RGC_SORT_ASCENDING; nID <= ID_EXT_RGC_ALIGN_BY_TYPE; ++nID)
    {
        if (nID == ID_EXT_RGC_COLUMNS)
            continue;
        const bool bAlways = nID == ID_EXT_RGC_GROUP_BY_BOX || nID == ID_EXT_RGC_FIELD_CHOOSER;
        EXPECT_EQ(Update(nID).m_bEnabled, bAlways) << nID;
    }
    EXPECT_EQ(Update(ID_EXT_RGC_GROUP_BY_BOX).m_nCheck, 0);
    m_grid.OnReportCommand(ID_EXT_RGC_GROUP_BY_BOX);
    EXPECT_TRUE(m_grid.IsGroupAreaVisible());
    EXPECT_EQ(Update(ID_EXT_RGC_GROUP_BY_BOX).m_nCheck, 1);
}

} // namespace
