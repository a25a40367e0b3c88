// The file-type filter combo box (its filter grammar, the mask look-up, the
// items and the chosen masks) and the location combo box (its content tree
// for the desktop and for a deep folder, choosing and typing locations, the
// texts of a drop-down list and the edit part's drawing).
#include "toolkit/shell/shell_combo_box.h"
#include "toolkit/shell/shell_extensions_combo.h"

#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include "tests/support/real_input.h"
#include "tests/support/temp_tree.h"
#include "tests/support/test_window.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using test_support::KeyPress;
using test_support::Settle;

// Exercises both combo boxes through real windows and key presses, except for the filter grammar
// and mask look-up, which run on objects without a window. The filter tests set a filter string,
// then read the descriptions and masks back or pick an item from the list. The location tests
// share a fixture: its Make creates the parent and then the combo with the style under test, and
// its TearDown destroys them in the opposite order. The parent counts the location messages it
// gets, so a test can tell a real change from a choice that changes nothing. Key presses need the
// parent in the foreground, the combo focused and the pending messages handled first.
class CComboParentWnd : public CWnd
{
public:
    int m_nLocationMessages = 0;
    bool Make()
    {
        // The class brush is a system colour index plus one, the Win32 convention that keeps index
        // 0 apart from no brush at all.
        return CreateEx(
                   0,
                   AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)),
                   "combo", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 60, 60, 500, 400, nullptr,
                   nullptr) != FALSE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CExtShellComboBox::g_nMsgShellLocationChanged)
        {
            // The message is counted and answered here, so CWnd never sees it.
            ++m_nLocationMessages;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

using Filters = std::vector<std::pair<std::string, std::vector<std::string>>>;

// Walks the descriptions in their order and asks for the masks of each by its text. Because the
// look-up is by text and not by position, a repeated description yields the same masks both times:
// "A|*.a|A|*.b|" reads back as A with "*.b", twice.
Filters FiltersOf(const CExtShellExtensionsComboBox& combo)
{
    Filters filters;
    for (POSITION pos = combo.m_listDescriptions.GetHeadPosition(); pos != nullptr;)
    {
        const CString strDescription = combo.m_listDescriptions.GetNext(pos);
        CStringList masks;
        combo.GetFilterMasks(strDescription, masks);
        std::vector<std::string> arrMasks;
        for (POSITION posMask = masks.GetHeadPosition(); posMask != nullptr;)
            arrMasks.push_back(std::string(masks.GetNext(posMask)));
        filters.emplace_back(std::string(strDescription), arrMasks);
    }
    return filters;
}

TEST(ShellExtensionsCombo, TheFilterGrammar)
{
    struct Case
    {
        const char* pszText;
        // The expected pairs in list order. An empty mask between two semicolons is kept, so
        // "*.doc;;*.rtf" gives three masks.
        Filters filters;
    };
    const Case cases[] = {
        {"Text files (*.txt)|*.txt|All files (*.*)|*.*||",
         {{"Text files (*.txt)", {"*.txt"}}, {"All files (*.*)", {"*.*"}}}},
        // Without the closing bar the last pair is dropped.
        {"Text|*.txt|All|*.*", {{"Text", {"*.txt"}}}},
        // Spaces leave mask lists; descriptions keep them and semicolons.
        {"  Text; old |*.txt; *.log |", {{"Text; old ", {"*.txt", "*.log"}}}},
        {"Docs|*.doc;;*.rtf|", {{"Docs", {"*.doc", "", "*.rtf"}}}},
        // Two bars end the string; a description without masks goes.
        {"Text||All|*.*|", {}},
        {"A|*.a||B|*.b|", {{"A", {"*.a"}}}},
        // A repeated description: two items, the later masks.
        {"A|*.a|A|*.b|", {{"A", {"*.b"}}, {"A", {"*.b"}}}},
        // Missing bars.
        {"*.txt", {}},
        {"Text|", {}},
    };
    for (const Case& c : cases)
    {
        // A fresh object for each case: a text that changes nothing would otherwise leave the
        // filters of the case before it.
        CExtShellExtensionsComboBox combo;
        combo.SetFilterString(c.pszText);
        EXPECT_EQ(c.filters, FiltersOf(combo)) << c.pszText;
    }
    // Blank or empty texts change nothing.
    CExtShellExtensionsComboBox combo;
    combo.SetFilterString("Text|*.txt|");
    combo.SetFilterString(" \r\n\t");
    combo.SetFilterString("");
    combo.SetFilterString(nullptr);
    EXPECT_EQ((Filters{{"Text", {"*.txt"}}}), FiltersOf(combo));
}

TEST(ShellExtensionsCombo, FindFilterByMask)
{
    CExtShellExtensionsComboBox combo;
    combo.SetFilterString("Text|*.txt;*.log|All|*.*|Single|x|");
    // Each number is the zero-based index of the filter, or -1. Outer blanks and quotes are
    // dropped, and "txt", ".txt" and "*.txt" all find "*.txt". The comparison is one of texts, not
    // of wildcards: "doc" gives -1 although filter 1 is "*.*". It also minds the case, so "TXT" is
    // not found. A mask without "*." can be found as it stands, as "x" is.
    const std::pair<const char*, int> cases[] = {
        {"txt", 0}, {".txt", 0}, {"*.txt", 0}, {" \"*.log\" ", 0}, {"TXT", -1},  {"*.TXT", -1},
        {"x", 2},   {"*.*", 1},  {"doc", -1},  {"", -1},           {" \" ", -1}, {"log", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, combo.FindFilterByMask(c.first)) << c.first;
    EXPECT_EQ(-1, combo.FindFilterByMask(nullptr));
}

TEST(ShellExtensionsCombo, TheWindowListsTheDescriptionsAndAChoiceGivesItsMasks)
{
    CComboParentWnd parent;
    ASSERT_TRUE(parent.Make());
    CExtShellExtensionsComboBox combo;
    // Set before the window exists; the items appear when it is created, which the count of 2
    // below confirms.
    combo.SetFilterString("Text|*.txt;*.log|All|*.*|");
    // For a drop-down combo box the height, 190 pixels here, covers the opened list as well as the
    // closed control.
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL,
                             CRect(10, 10, 210, 200), &parent, 200));
    ASSERT_EQ(2, combo.GetCount());
    EXPECT_EQ(0, combo.GetCurSel());
    // The first item is selected at creation, but the chosen masks stay empty until the user picks
    // something.
    EXPECT_TRUE(combo.m_listCurrentMasks.IsEmpty());
    CStringList masks;
    // Null stands for no particular description and gives the two masks of the selected first
    // filter.
    EXPECT_TRUE(combo.GetFilterMasks(nullptr, masks));
    EXPECT_EQ(2, masks.GetCount());
    // An unknown description also empties the list, which still held two masks from the call
    // before.
    EXPECT_FALSE(combo.GetFilterMasks("Nothing", masks));
    EXPECT_TRUE(masks.IsEmpty());
    // Set while the window exists: the items stay.
    combo.SetFilterString("Other|*.o|");
    EXPECT_EQ(2, combo.GetCount());
    // Brings the filters back in line with the two items still shown, so that the choice of "All"
    // below has masks to find.
    combo.SetFilterString("Text|*.txt;*.log|All|*.*|");

    ::SetForegroundWindow(parent.m_hWnd);
    combo.SetFocus();
    Settle();
    // F4 opens the list, Down moves from item 0 to item 1 and Return accepts it.
    KeyPress(VK_F4);
    Settle();
    KeyPress(VK_DOWN);
    KeyPress(VK_RETURN);
    Settle();
    EXPECT_EQ(1, combo.GetCurSel());
    ASSERT_EQ(1, combo.m_listCurrentMasks.GetCount());
    EXPECT_EQ("*.*", std::string(combo.m_listCurrentMasks.GetHead()));
    EXPECT_TRUE(combo.IsKindOf(RUNTIME_CLASS(CExtComboBox)));
    // Dynamic creation puts the object on the heap, and the caller has to delete it.
    CObject* pMade = RUNTIME_CLASS(CExtShellExtensionsComboBox)->CreateObject();
    ASSERT_NE(nullptr, pMade);
    EXPECT_STREQ("CExtShellExtensionsComboBox", pMade->GetRuntimeClass()->m_lpszClassName);
    delete pMade;
    combo.DestroyWindow();
    parent.DestroyWindow();
}

// ---- the location combo box ---------------------------------------------------------------------

class TestLocationCombo : public CExtNCSB<CExtShellComboBox>
{};

// Creation is left to Make instead of SetUp because each test picks its own combo style. A failed
// assertion in Make returns only from Make, so TearDown must cope with a missing combo or window.
class ShellLocationCombo : public ::testing::Test
{
protected:
    CComboParentWnd m_parent;
    std::unique_ptr<TestLocationCombo> m_pCombo;

    void Make(DWORD dwKind)
    {
        ASSERT_TRUE(m_parent.Make());
        m_pCombo = std::make_unique<TestLocationCombo>();
        // CBS_HASSTRINGS makes the owner-drawn control keep its texts; without it GetLBText would
        // hand back item data instead of a string.
        ASSERT_TRUE(m_pCombo->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_AUTOHSCROLL |
                                         CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | dwKind,
                                     CRect(10, 10, 410, 300), &m_parent, 300));
    }
    void TearDown() override
    {
        if (m_pCombo != nullptr && m_pCombo->m_hWnd != nullptr)
            m_pCombo->DestroyWindow();
        m_pCombo.reset();
        if (m_parent.m_hWnd != nullptr)
            m_parent.DestroyWindow();
    }
    // Compares full PIDLs, not texts, so the result does not depend on whether the style shows
    // paths or names. Gives the first match, or -1.
    int IndexOf(LPCITEMIDLIST pidl)
    {
        for (int i = 0; i < m_pCombo->GetCount(); ++i)
        {
            CExtPIDL pidlNode;
            m_pCombo->GetNode(i)->GetFullPIDL(pidlNode);
            if (pidlNode.IsEqual(pidl))
                return i;
        }
        return -1;
    }
    std::string ItemText(int nIndex)
    {
        CString str;
        m_pCombo->GetLBText(nIndex, str);
        return std::string(str);
    }
};

TEST_F(ShellLocationCombo, TheDesktopShowsItsFoldersAndTheDrivesWithTheDesktopSelected)
{
    Make(CBS_DROPDOWN);
    // A null location means the desktop, which is item 0 at depth 0.
    ASSERT_TRUE(m_pCombo->SetLocation(nullptr));
    EXPECT_EQ(1, m_parent.m_nLocationMessages);
    EXPECT_EQ(0, m_pCombo->GetCurSel());
    ASSERT_GT(m_pCombo->GetCount(), 2);
    EXPECT_EQ(0, m_pCombo->GetNode(0)->GetDepth());
    // The shell's own desktop folders at depth 1, My Computer's drives at 2.
    IShellFolder* pDesktop = CExtShellBase::GetDesktopFolder();
    ASSERT_NE(nullptr, pDesktop);
    CExtPIDL pidlDrives;
    ASSERT_TRUE(pidlDrives.SetSpecialFolder(m_pCombo->m_hWnd, CSIDL_DRIVES));
    const int nDrives = IndexOf(pidlDrives);
    ASSERT_GT(nDrives, 0);
    EXPECT_EQ(1, m_pCombo->GetNode(nDrives)->GetDepth());
    // The test needs both drives on the machine. With CBS_DROPDOWN their items show the path, not
    // the drive's display name.
    for (const char* pszDrive : {"C:\\", "Z:\\"})
    {
        const int nIndex = IndexOf(CExtPIDL(pszDrive, m_pCombo->m_hWnd));
        ASSERT_GT(nIndex, nDrives) << pszDrive;
        EXPECT_EQ(2, m_pCombo->GetNode(nIndex)->GetDepth());
        EXPECT_EQ(pszDrive, ItemText(nIndex));
    }
    for (int i = 0; i < m_pCombo->GetCount(); ++i)
        EXPECT_LE(m_pCombo->GetNode(i)->GetDepth(), 2);
    // Setting it again changes nothing and says nothing.
    EXPECT_TRUE(m_pCombo->SetLocation(CExtShellBase::GetDesktopPidl()));
    // The desktop's own PIDL counts as the same location as the null passed first, so the count
    // stays at 1.
    EXPECT_EQ(1, m_parent.m_nLocationMessages);
}

TEST_F(ShellLocationCombo, ADeepFolderAddsItsAncestorsBelowTheDriveAndIsSelected)
{
    test_support::TempTree tree("combodeep");
    ASSERT_TRUE(tree.AddFolder("l1"));
    ASSERT_TRUE(tree.AddFolder("l1\\l2"));
    ASSERT_TRUE(tree.AddFolder("l1\\l2\\l3"));
    Make(CBS_DROPDOWN);
    const std::string strPath = tree.Path("l1\\l2\\l3");
    CExtPIDL pidl(strPath.c_str(), m_pCombo->m_hWnd);
    ASSERT_TRUE(m_pCombo->SetLocation(pidl));
    const int nSel = m_pCombo->GetCurSel();
    ASSERT_GE(nSel, 0);
    EXPECT_EQ(nSel, IndexOf(pidl));
    const int nC = IndexOf(CExtPIDL("C:\\", m_pCombo->m_hWnd));
    ASSERT_GE(nC, 0);
    // Every folder between the drive and the location, in order, one level
    // deeper each.
    std::vector<std::string> chain;
    // Cuts off the three characters "C:\", so the temporary tree has to be on that drive.
    std::string strRest = strPath.substr(3);
    int nDepthBelow = 0;
    // The first pass counts the first folder and each backslash found adds one more:
    // "Temp\a\l1\l2\l3" has four backslashes and gives 5.
    for (size_t n = 0; n != std::string::npos; n = strRest.find('\\', n + 1))
        ++nDepthBelow;
    // Only the chain of ancestors may follow the drive, without siblings: with the drive at index
    // 7 and five folders, the selection is 12.
    EXPECT_EQ(nC + nDepthBelow, nSel);
    for (int k = 1; k <= nDepthBelow; ++k)
        EXPECT_EQ(m_pCombo->GetNode(nC)->GetDepth() + k, m_pCombo->GetNode(nC + k)->GetDepth());
    EXPECT_EQ(strPath, ItemText(nSel));
    CString strWindow;
    m_pCombo->GetWindowText(strWindow);
    EXPECT_EQ(strPath, std::string(strWindow));
}

TEST_F(ShellLocationCombo, ChoosingTypingAndTheExactTextOfAnEntry)
{
    test_support::TempTree tree("combotype");
    ASSERT_TRUE(tree.AddFolder("typed here"));
    Make(CBS_DROPDOWN);
    ASSERT_TRUE(m_pCombo->SetLocation(CExtPIDL(tree.Root().c_str(), m_pCombo->m_hWnd)));
    // The SetLocation above already sent a message; from here on only the user's actions count.
    m_parent.m_nLocationMessages = 0;
    ::SetForegroundWindow(m_parent.m_hWnd);
    m_pCombo->SetFocus();
    Settle();
    // Choosing the entry that is the location already sends nothing.
    KeyPress(VK_F4);
    Settle();
    KeyPress(VK_RETURN);
    Settle();
    EXPECT_EQ(0, m_parent.m_nLocationMessages);

    // A typed path with blanks around it.
    const std::string strTyped = tree.Path("typed here");
    // Changing the text alone commits nothing; the Return that follows does. The window text
    // checked below must have lost the blanks and the tab.
    m_pCombo->SetWindowText(("  " + strTyped + " \t").c_str());
    KeyPress(VK_RETURN);
    EXPECT_TRUE(test_support::PumpUntil(
        [&] { return CExtPIDL(strTyped.c_str(), m_pCombo->m_hWnd).IsEqual(m_pCombo->GetLocation()); }, 5000));
    CString strWindow;
    m_pCombo->GetWindowText(strWindow);
    EXPECT_EQ(strTyped, std::string(strWindow));
    EXPECT_EQ(1, m_parent.m_nLocationMessages);

    // The exact text of an entry selects that entry.
    m_pCombo->SetWindowText("C:\\");
    KeyPress(VK_RETURN);
    EXPECT_TRUE(test_support::PumpUntil(
        [&] { return CExtPIDL("C:\\", m_pCombo->m_hWnd).IsEqual(m_pCombo->GetLocation()); }, 5000));
    // The selection has to move along with the location, not just the text.
    EXPECT_EQ(IndexOf(m_pCombo->GetLocation()), m_pCombo->GetCurSel());

    // A text that does not parse leaves the location.
    m_pCombo->SetWindowText("Q:\\no\\such\\folder");
    KeyPress(VK_RETURN);
    // There is no change to wait for, so the messages are just handled before checking that the
    // location is still the drive from the step above.
    Settle();
    EXPECT_TRUE(CExtPIDL("C:\\", m_pCombo->m_hWnd).IsEqual(m_pCombo->GetLocation()));
}

TEST_F(ShellLocationCombo, ADropDownListShowsNamesOnly)
{
    test_support::TempTree tree("combonames");
    Make(CBS_DROPDOWNLIST);
    CExtPIDL pidl(tree.Root().c_str(), m_pCombo->m_hWnd);
    ASSERT_TRUE(m_pCombo->SetLocation(pidl));
    for (int i = 0; i < m_pCombo->GetCount(); ++i)
    {
        CExtPIDL pidlNode;
        m_pCombo->GetNode(i)->GetFullPIDL(pidlNode);
        EXPECT_EQ(std::string(pidlNode.GetDisplayName(nullptr, SHGDN_NORMAL)), ItemText(i));
    }
    // The part after the last backslash, which is the folder's own name.
    const std::string strName = tree.Root().substr(tree.Root().rfind('\\') + 1);
    EXPECT_EQ(strName, ItemText(m_pCombo->GetCurSel()));
}

TEST_F(ShellLocationCombo, TheEditPartDrawsWithoutIndent)
{
    test_support::TempTree tree("comboindent");
    Make(CBS_DROPDOWNLIST);
    ASSERT_TRUE(m_pCombo->SetLocation(CExtPIDL(tree.Root().c_str(), m_pCombo->m_hWnd)));
    const int nSel = m_pCombo->GetCurSel();
    const int nDepth = m_pCombo->GetNode(nSel)->GetDepth();
    // The folder must lie deeper than a drive, so that the indent measured below is several levels
    // wide.
    ASSERT_GT(nDepth, 2);
    // The leftmost highlighted pixel of the item drawn in the list and in the
    // edit part.
    const auto leftmost = [&](UINT nState) {
        const int cx = 600, cy = 20;
        HDC hScreen = ::GetDC(nullptr);
        HDC hDC = ::CreateCompatibleDC(hScreen);
        // Made from the screen's DC: a new memory DC holds a monochrome bitmap, and one compatible
        // with it would lose the highlight colour.
        HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, cx, cy);
        ::ReleaseDC(nullptr, hScreen);
        HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_COMBOBOX;
        dis.itemID = UINT(nSel);
        dis.itemAction = ODA_DRAWENTIRE;
        // Both drawings are selected, so both have a highlight to look for; only the edit flag
        // differs.
        dis.itemState = nState | ODS_SELECTED;
        dis.hwndItem = m_pCombo->m_hWnd;
        dis.hDC = hDC;
        dis.rcItem = {0, 0, cx, cy};
        m_pCombo->DrawItem(&dis);
        const COLORREF clrHighlight = ::GetSysColor(COLOR_HIGHLIGHT);
        int nLeft = -1;
        // Scans column by column, so the first hit is the leftmost one.
        for (int x = 0; x < cx && nLeft < 0; ++x)
            for (int y = 0; y < cy && nLeft < 0; ++y)
                if (::GetPixel(hDC, x, y) == clrHighlight)
                    nLeft = x;
        ::SelectObject(hDC, hOld);
        ::DeleteObject(hBitmap);
        ::DeleteDC(hDC);
        return nLeft;
    };
    const int nInEdit = leftmost(ODS_COMBOBOXEDIT);
    const int nInList = leftmost(0);
    ASSERT_GE(nInEdit, 0);
    // Every level indents by this much in the list: at depth 4 the two drawings differ by 76
    // pixels if UiScale leaves 19 as it is.
    const int nIndent = g_PaintManager->UiScale(19);
    EXPECT_EQ(nInList - nInEdit, nDepth * nIndent);
    // In the edit part the text starts after the margin, the icon and the gap.
    EXPECT_LE(nInEdit, 3 + ::GetSystemMetrics(SM_CXSMICON) + 3);
}

} // namespace
