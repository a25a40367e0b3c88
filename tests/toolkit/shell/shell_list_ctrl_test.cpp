// The shell list on a temporary folder tree: filling with masks and
// attribute filters, the folders-first and files-shown options, the ".."
// and "\" rows, My Computer, re-entry and the failed fill, update fills and
// the change notifications, the columns and the row comparison.
#include "toolkit/shell/shell_list_ctrl.h"
#include "toolkit/shell/shell_date_text.h"
#include "toolkit/shell/shell_services.h"

#include "tests/support/pump_until_message.h"
#include "tests/support/shell_com_fakes.h"
#include "tests/support/temp_tree.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/shell/shell_list_test_support.h"

#include <gtest/gtest.h>

#include <winioctl.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using test_support::ShellListParent;
using test_support::ShellListFixture;

// Adds nothing to the shared fixture; it gives the tests of filling, updating and columns a suite
// of their own beside the one for the row comparison.
class ShellListFill : public ShellListFixture
{};

// Looks at a list without a window, so these are the constructor's values before any fill or style
// could change them. The plain numbers pin the bits themselves: a changed option constant fails
// here even if the code that combines the constants still agrees with itself.
TEST_F(ShellListFill, MembersStartWithTheirDefaults)
{
    CExtShellListCtrl list;
    EXPECT_EQ(CExtShellListCtrl::__STATE_SHOW_DATE | CExtShellListCtrl::__STATE_SHOW_TIME, list.m_nState);
    EXPECT_EQ(0, list.m_nHourMode);
    EXPECT_EQ(0x5F, list.m_nDateParts);
    EXPECT_EQ((std::vector<int>{-1, -2, -3, -4, -5, -6, -7}), list.m_arrColumnIds);
    EXPECT_EQ(0xBC, list.m_nOptions);
    EXPECT_EQ(0x50000000u, list.m_dwAllowedAttributes);
    EXPECT_EQ(0u, list.m_dwRequiredAttributes);
    EXPECT_EQ(0u, list.m_dwExcludedAttributes);
    EXPECT_EQ(0x01, list.m_nRootFilter);
    EXPECT_TRUE(list.m_listMasks.IsEmpty());
    // There is no current folder until the first fill, which is different from standing at the
    // desktop.
    EXPECT_EQ(nullptr, list.GetCurrentFolder().GetPtr());
}

// Checks what the list sets up when it gets its window, before any folder is filled.
TEST_F(ShellListFill, PreSubclassSharesTheSystemListsAndInsertsTheColumns)
{
    Make();
    // The image lists belong to the system and are shared by other controls. Without this style
    // the list control would destroy them along with its own window.
    EXPECT_NE(0, m_pList->GetStyle() & LVS_SHAREIMAGELISTS);
    EXPECT_EQ(CExtShellBase::GetSmallImageList().GetSafeHandle(),
              reinterpret_cast<HIMAGELIST>(::SendMessageA(m_pList->m_hWnd, LVM_GETIMAGELIST, LVSIL_SMALL, 0)));
    // The captions follow the order of the default column ids -1 to -7, so "Name" is column 0 and
    // "Attributes" column 6, the numbers the cell checks below use.
    const std::vector<std::string> captions = {"Name",         "Size",          "Type",      "Date Modified",
                                               "Date Created", "Date Accessed", "Attributes"};
    EXPECT_EQ(captions, ColumnCaptions());
}

// Fills the same folder once for each set of masks and compares the sorted rows. The expected
// lists hold "docs.txt" throughout, even under a mask it does not match, because it is a folder.
TEST_F(ShellListFill, MasksMatchNamesAsFileMasksAndNeverFilterFolders)
{
    test_support::TempTree tree("listmask");
    // A folder with a file's name shows that it is the kind of item, and not the text of its name,
    // that lets it past the masks.
    ASSERT_TRUE(tree.AddFolder("docs.txt"));
    for (const char* pszName : {"a.txt", "B.TXT", "report1.txt", "report2.log", "noext", "x.txt.bak"})
        ASSERT_TRUE(tree.AddFile(pszName));
    struct Case
    {
        std::vector<const char*> masks;
        std::vector<std::string> rows;
    };
    // The names are picked for the edges: "B.TXT" for case, "noext" for "*.*" also matching a name
    // without a dot, "x.txt.bak" for a mask having to match up to the end, and the two reports for
    // "?" standing for one character. With two masks an item needs to match just one.
    const Case cases[] = {
        {{}, {"B.TXT", "a.txt", "docs.txt", "noext", "report1.txt", "report2.log", "x.txt.bak"}},
        {{"*.txt"}, {"B.TXT", "a.txt", "docs.txt", "report1.txt"}},
        {{"*.TXT"}, {"B.TXT", "a.txt", "docs.txt", "report1.txt"}},
        {{"report*.txt"}, {"docs.txt", "report1.txt"}},
        {{"REPORT?.*"}, {"docs.txt", "report1.txt", "report2.log"}},
        {{"*.*"}, {"B.TXT", "a.txt", "docs.txt", "noext", "report1.txt", "report2.log", "x.txt.bak"}},
        {{"*.log", "*.bak"}, {"docs.txt", "report2.log", "x.txt.bak"}},
        {{"*.doc"}, {"docs.txt"}},
    };
    Make();
    for (const Case& c : cases)
    {
        CStringList masks;
        for (const char* pszMask : c.masks)
            masks.AddTail(pszMask);
        // An empty list keeps the masks: a new list takes their place.
        m_pList->m_listMasks.RemoveAll();
        m_pList->SetMasks(masks);
        ASSERT_TRUE(FillPath(tree.Root()));
        std::vector<std::string> rows = RowTexts();
        // The order of the list is not under test here. The byte-wise sort puts "B.TXT" before
        // "a.txt", and the expected lists are written that way.
        std::sort(rows.begin(), rows.end());
        EXPECT_EQ(c.rows, rows) << (c.masks.empty() ? "" : c.masks.front());
    }
}

// Both options are read at a fill, so every case sets them and fills the same folder again.
TEST_F(ShellListFill, FoldersFirstAndFilesShownDecideWhatIsListedAndInWhichOrder)
{
    test_support::TempTree tree("listorder");
    ASSERT_TRUE(tree.AddFile("file1.txt"));
    ASSERT_TRUE(tree.AddFolder("folder1"));
    struct Case
    {
        bool bFoldersFirst;
        bool bShowFiles;
        std::vector<std::string> rows;
    };
    // Without folders first the names decide: "file1.txt" comes before "folder1" because "i" sorts
    // before "o". With files hidden a single row is left, so the order option makes no difference.
    const Case cases[] = {
        {true, true, {"folder1", "file1.txt"}},
        {false, true, {"file1.txt", "folder1"}},
        {true, false, {"folder1"}},
        {false, false, {"folder1"}},
    };
    Make();
    for (const Case& c : cases)
    {
        SetOption(CExtShellListCtrl::__OPT_FOLDERS_FIRST, c.bFoldersFirst);
        SetOption(CExtShellListCtrl::__OPT_SHOW_FILES, c.bShowFiles);
        ASSERT_TRUE(FillPath(tree.Root()));
        EXPECT_EQ(c.rows, RowTexts()) << c.bFoldersFirst << c.bShowFiles;
    }
}

// The direction turns round the two files and nothing else: the special rows stay on top and the
// folder stays ahead of the files.
TEST_F(ShellListFill, ParentAndDesktopRowsComeFirstInBothDirectionsButNotAtTheDesktop)
{
    test_support::TempTree tree("listdots");
    ASSERT_TRUE(tree.AddFile("a.txt"));
    ASSERT_TRUE(tree.AddFile("b.txt"));
    ASSERT_TRUE(tree.AddFolder("c"));
    Make();
    SetOption(CExtShellListCtrl::__OPT_PARENT_ENTRY, true);
    SetOption(CExtShellListCtrl::__OPT_DESKTOP_ENTRY, true);
    for (bool bAscending : {true, false})
    {
        SortBy(0, bAscending);
        ASSERT_TRUE(FillPath(tree.Root()));
        const std::vector<std::string> expected = bAscending
                                                      ? std::vector<std::string>{"..", "\\", "c", "a.txt", "b.txt"}
                                                      : std::vector<std::string>{"..", "\\", "c", "b.txt", "a.txt"};
        EXPECT_EQ(expected, RowTexts());
        const CExtShellItemData* pParent = m_pList->GetItemRecord(0);
        ASSERT_NE(nullptr, pParent);
        EXPECT_EQ(CExtShellListCtrl::__ENTRY_PARENT, pParent->m_dwEntryKind);
        // Cutting the root's path at its last backslash gives the parent's path: "C:\tmp\abc" is
        // cut at 6 to "C:\tmp". The record of the ".." row has to lead there.
        CExtPIDL pidlParent(CString(tree.Root().c_str()).Left(int(tree.Root().rfind('\\'))), m_pList->m_hWnd);
        EXPECT_TRUE(pidlParent.IsEqual(pParent->m_pidl));
        const CExtShellItemData* pDesktop = m_pList->GetItemRecord(1);
        ASSERT_NE(nullptr, pDesktop);
        EXPECT_EQ(CExtShellListCtrl::__ENTRY_DESKTOP, pDesktop->m_dwEntryKind);
        // The desktop is the root of the shell's namespace and is held as an empty item list, so
        // this row is told apart by its entry kind and not by its target.
        EXPECT_TRUE(pDesktop->m_pidl.IsEmpty());
    }
    // Both options are still on, so it is the folder itself that keeps the two rows out here.
    ASSERT_TRUE(m_pList->FillFromPIDL(CExtShellBase::GetDesktopPidl()));
    for (const std::string& strRow : RowTexts())
        EXPECT_TRUE(strRow != ".." && strRow != "\\") << strRow;
}

// Compares the paths in the records and not the captions, because the name the shell shows for a
// drive may hold a label. Both drives looked for have to exist where the tests run.
TEST_F(ShellListFill, MyComputerListsTheDrivesButNoVirtualItems)
{
    Make();
    CExtPIDL pidlDrives;
    ASSERT_TRUE(pidlDrives.SetSpecialFolder(m_pList->m_hWnd, CSIDL_DRIVES));
    ASSERT_TRUE(m_pList->FillFromPIDL(pidlDrives));
    const std::vector<std::string> rows = RowTexts();
    std::vector<std::string> paths;
    for (int i = 0; i < m_pList->GetItemCount(); ++i)
        paths.push_back(std::string(m_pList->GetItemRecord(i)->m_pidl.GetPath()));
    EXPECT_NE(paths.end(), std::find(paths.begin(), paths.end(), "C:\\"));
    EXPECT_NE(paths.end(), std::find(paths.begin(), paths.end(), "Z:\\"));
    EXPECT_EQ(paths.end(), std::find(paths.begin(), paths.end(), ""));
    CExtPIDL pidlControls;
    // Where the platform has no such folder there is nothing to look for, so the check is left out
    // rather than failed.
    if (pidlControls.SetSpecialFolder(m_pList->m_hWnd, CSIDL_CONTROLS))
    {
        EXPECT_EQ(-1, m_pList->FindItemByPIDL(pidlControls, false));
    }
}

// The parent's insert hook runs in the middle of the outer fill and starts a second one for the
// same folder. The outer fill has to finish with its one row, neither doubled nor cut short.
TEST_F(ShellListFill, AFillStartedWhileOneRunsAnswersFalse)
{
    test_support::TempTree tree("listreenter");
    ASSERT_TRUE(tree.AddFile("a.txt"));
    Make();
    CExtPIDL pidl(tree.Root().c_str(), m_pList->m_hWnd);
    int nInner = 0;
    bool bInnerResult = true;
    m_parent.m_fnOnInsert = [&] {
        ++nInner;
        // The fill stands to the left of && so that it runs at each insertion. The flag starts
        // true and turns false at the first refusal, after which it stays false.
        bInnerResult = m_pList->FillFromPIDL(pidl) && bInnerResult;
    };
    EXPECT_TRUE(m_pList->FillFromPIDL(pidl));
    // The hook holds references to locals of this test, so it goes before a later insertion could
    // call it.
    m_parent.m_fnOnInsert = nullptr;
    EXPECT_GE(nInner, 1);
    EXPECT_FALSE(bInnerResult);
    EXPECT_EQ((std::vector<std::string>{"a.txt"}), RowTexts());
}

// The counter restarts after the window is made, so the one message counted belongs to this fill.
// Its first parameter is the list object itself, by which a parent can tell its lists apart.
TEST_F(ShellListFill, TheLocationMessageFollowsEveryFillOfAnAccessibleFolder)
{
    test_support::TempTree tree("listlocation");
    Make();
    m_parent.m_nLocationMessages = 0;
    ASSERT_TRUE(FillPath(tree.Root()));
    EXPECT_EQ(1, m_parent.m_nLocationMessages);
    EXPECT_EQ(reinterpret_cast<WPARAM>(m_pList.get()), m_parent.m_wLastLocation);
}

// A desktop folder that hands out the real folders but can refuse every
// enumeration of the folders it binds.
class RefusingDesktop : public IShellFolder
{
public:
    // Takes a reference of its own to the real desktop and gives it back in the destructor, so the
    // caller may release its pointer right after creating this object.
    explicit RefusingDesktop(IShellFolder* pReal) : m_pReal(pReal) { m_pReal->AddRef(); }
    virtual ~RefusingDesktop() { m_pReal->Release(); }
    bool m_bRefuse = false;
    int m_nBinds = 0;
    test_support::FakeShellFolder m_refusing;

    // Clears the result first, so a caller asking for another interface gets a null pointer along
    // with the error. A reference is added on success, as COM asks of whoever hands out an
    // interface.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        *ppv = nullptr;
        if (riid == IID_IUnknown || riid == IID_IShellFolder)
        {
            *ppv = this;
            AddRef();
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ULONG(++m_nRefs); }
    // The count is kept but does not delete the object at zero: its lifetime belongs to the
    // platform object below, which deletes it.
    STDMETHODIMP_(ULONG) Release() override { return ULONG(--m_nRefs); }
    STDMETHODIMP ParseDisplayName(HWND h, LPBC b, LPOLESTR s, ULONG* n, LPITEMIDLIST* p, ULONG* a) override
    {
        return m_pReal->ParseDisplayName(h, b, s, n, p, a);
    }
    STDMETHODIMP EnumObjects(HWND h, SHCONTF f, IEnumIDList** pp) override
    {
        if (m_bRefuse)
        {
            *pp = nullptr;
            return E_FAIL;
        }
        return m_pReal->EnumObjects(h, f, pp);
    }
    STDMETHODIMP BindToObject(LPCITEMIDLIST p, LPBC b, REFIID r, void** pp) override
    {
        // Counted in both modes and before the choice, so the number tells how many folders the
        // list tried to open and not how many it could use.
        ++m_nBinds;
        // While refusing, each bind leads to the fake folder instead of the real one, so a fill
        // gets as far as opening its folder and then fails to list it.
        if (m_bRefuse)
            return m_refusing.QueryInterface(r, pp);
        return m_pReal->BindToObject(p, b, r, pp);
    }
    STDMETHODIMP BindToStorage(LPCITEMIDLIST p, LPBC b, REFIID r, void** pp) override
    {
        return m_pReal->BindToStorage(p, b, r, pp);
    }
    STDMETHODIMP CompareIDs(LPARAM l, LPCITEMIDLIST a, LPCITEMIDLIST b) override
    {
        return m_pReal->CompareIDs(l, a, b);
    }
    STDMETHODIMP CreateViewObject(HWND h, REFIID r, void** pp) override { return m_pReal->CreateViewObject(h, r, pp); }
    STDMETHODIMP GetAttributesOf(UINT n, LPCITEMIDLIST* p, SFGAOF* a) override
    {
        return m_pReal->GetAttributesOf(n, p, a);
    }
    STDMETHODIMP GetUIObjectOf(HWND h, UINT n, LPCITEMIDLIST* p, REFIID r, UINT* u, void** pp) override
    {
        return m_pReal->GetUIObjectOf(h, n, p, r, u, pp);
    }
    STDMETHODIMP GetDisplayNameOf(LPCITEMIDLIST p, SHGDNF f, STRRET* s) override
    {
        return m_pReal->GetDisplayNameOf(p, f, s);
    }
    STDMETHODIMP SetNameOf(HWND h, LPCITEMIDLIST p, LPCOLESTR s, SHGDNF f, LPITEMIDLIST* pp) override
    {
        return m_pReal->SetNameOf(h, p, s, f, pp);
    }

private:
    IShellFolder* m_pReal;
    LONG m_nRefs = 1;
};

// Stands in for the platform service that hands out the desktop, and keeps one wrapper for all
// callers, so the test can switch refusing on for a list that is already running.
class RefusingPlatform : public CExtShellPlatform
{
public:
    RefusingDesktop* m_pDesktop = nullptr;
    HRESULT GetDesktopFolder(IShellFolder** pp) override
    {
        IShellFolder* pReal = nullptr;
        const HRESULT hr = CExtShellPlatform::GetDesktopFolder(&pReal);
        if (FAILED(hr))
            return hr;
        // The first call makes the wrapper and later calls give the same one, so the flag and the
        // counter the test uses belong to the desktop the list holds.
        if (m_pDesktop == nullptr)
            m_pDesktop = new RefusingDesktop(pReal);
        // The wrapper has taken its own reference by now, or had one from an earlier call, so the
        // one from this call is given back. The reference added next belongs to the caller.
        pReal->Release();
        m_pDesktop->AddRef();
        *pp = m_pDesktop;
        return S_OK;
    }
    // Deletes the wrapper whatever its count says, so whoever holds the desktop has to let go
    // before the platform object goes out of scope.
    ~RefusingPlatform() override { delete m_pDesktop; }
};

// Fills a real folder, then makes the platform refuse and asks for a subfolder. The bind counter
// shows how many attempts the list made, and the rest shows that nothing of the old content is
// left.
TEST_F(ShellListFill, AFailedFillGoesBackOnceAndEndsEmptyWhenThatFailsToo)
{
    // The shell desktop is shared between its users. With one still alive the list would go on
    // with the real desktop and the platform installed below would not be asked.
    ASSERT_EQ(0, CExtShellBase::GetUseCount()) << "another holder keeps the real desktop";
    test_support::TempTree tree("listfail");
    ASSERT_TRUE(tree.AddFolder("inner"));
    ASSERT_TRUE(tree.AddFile("a.txt"));
    RefusingPlatform platform;
    // Has to stand before Make(), as the list fetches the desktop while it is being made. Declared
    // after the platform, the scope also ends before it.
    CExtServices::Scope<CExtShellPlatform> scope(&platform);
    Make();
    ASSERT_NE(nullptr, platform.m_pDesktop);
    CExtPIDL pidlRoot(tree.Root().c_str(), m_pList->m_hWnd);
    CExtPIDL pidlInner(tree.Path("inner").c_str(), m_pList->m_hWnd);
    ASSERT_TRUE(m_pList->FillFromPIDL(pidlRoot));
    ASSERT_EQ((std::vector<std::string>{"inner", "a.txt"}), RowTexts());
    m_parent.m_nLocationMessages = 0;

    // Every enumeration fails: the fill goes back to the root once, and
    // that fails too.
    platform.m_pDesktop->m_bRefuse = true;
    platform.m_pDesktop->m_nBinds = 0;
    EXPECT_FALSE(m_pList->FillFromPIDL(pidlInner));
    // One bind for "inner" and one for the way back to the root. A third would mean that the
    // failed way back was tried again.
    EXPECT_EQ(2, platform.m_pDesktop->m_nBinds);
    EXPECT_EQ(0, m_pList->GetItemCount());
    EXPECT_EQ(nullptr, m_pList->GetCurrentFolder().GetPtr());
    // The counter was reset after the good fill, so zero means that neither the failed folder nor
    // the failed return was reported as a new location.
    EXPECT_EQ(0, m_parent.m_nLocationMessages);
    EXPECT_EQ(0u, m_pList->GetRecordCount());
    platform.m_pDesktop->m_bRefuse = false;
    // The list closes here, while the platform object and its wrapper still exist.
    Destroy();
}

// Passes false to the fill, which asks for an update of the rows on show instead of a new start.
// Kept records are recognised by their addresses, taken before the changes on disk.
TEST_F(ShellListFill, AnUpdateFillAddsTheNewFileAndKeepsTheOtherRecords)
{
    test_support::TempTree tree("listupdate");
    for (const char* pszName : {"a.txt", "b.txt", "c.txt"})
        ASSERT_TRUE(tree.AddFile(pszName));
    ASSERT_TRUE(tree.AddFolder("d"));
    Make();
    ASSERT_TRUE(FillPath(tree.Root()));
    std::vector<const CExtShellItemData*> before;
    for (int i = 0; i < m_pList->GetItemCount(); ++i)
        before.push_back(m_pList->GetItemRecord(i));
    ASSERT_TRUE(tree.AddFile("e.txt"));
    ASSERT_TRUE(m_pList->FillFromPIDL(m_pList->GetCurrentFolder(), false));
    ASSERT_EQ(before.size() + 1, size_t(m_pList->GetItemCount()));
    // Rows and records have to grow together; a higher record count would mean that records
    // outlive their rows.
    EXPECT_EQ(before.size() + 1, m_pList->GetRecordCount());
    std::vector<std::string> rows = RowTexts();
    EXPECT_NE(rows.end(), std::find(rows.begin(), rows.end(), "e.txt"));
    // The addresses are just looked up in the list's own set, so a record that was replaced would
    // be found missing without being read.
    for (const CExtShellItemData* pData : before)
        EXPECT_TRUE(m_pList->OwnsRecord(pData));
    // A vanished file takes its row and record.
    ASSERT_TRUE(::DeleteFileA(tree.Path("b.txt").c_str()));
    ASSERT_TRUE(m_pList->FillFromPIDL(m_pList->GetCurrentFolder(), false));
    rows = RowTexts();
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ((std::vector<std::string>{"a.txt", "c.txt", "d", "e.txt"}), rows);
    // Five rows less "b.txt" leave four, and its record has to go with the row.
    EXPECT_EQ(4u, m_pList->GetRecordCount());
    // A file written to (its id changes) keeps its row and record and
    // shows its new size; the unchanged rows keep their cells.
    const int nRow = RowOf("c.txt");
    const CExtShellItemData* pKept = m_pList->GetItemRecord(nRow);
    EXPECT_EQ("1KB", CellText("c.txt", 1));
    // The text serves as a marker: an update that rewrote the cells of unchanged rows would
    // replace it by the real size.
    m_pList->SetItemText(RowOf("a.txt"), 1, "untouched");
    ASSERT_TRUE(tree.AddFile("c.txt", std::string(3000, 'x')));
    ASSERT_TRUE(m_pList->FillFromPIDL(m_pList->GetCurrentFolder(), false));
    EXPECT_EQ(4, m_pList->GetItemCount());
    // The row may move, so it is looked up again by name; the record behind it has to be the same
    // object as before.
    EXPECT_EQ(pKept, m_pList->GetItemRecord(RowOf("c.txt")));
    // 3000 bytes are two full kilobytes and a started third, which shows as 3KB.
    EXPECT_EQ("3KB", CellText("c.txt", 1));
    EXPECT_EQ("untouched", CellText("a.txt", 1));
}

// Has two parts: notifications sent by hand with watching off, to count the updates they cause,
// and then real changes on disk with watching on.
TEST_F(ShellListFill, TenQueuedNotificationsGiveOneFillAndARealChangeArrives)
{
    test_support::TempTree tree("listwatch");
    ASSERT_TRUE(tree.AddFile("a.txt"));
    Make();
    ASSERT_TRUE(FillPath(tree.Root()));
    m_parent.m_nInserts = 0;
    m_parent.m_nLocationMessages = 0;
    // The ten messages are posted and the file is made before any message runs, so the first
    // update already finds the new file and the other nine have nothing to add.
    for (int i = 0; i < 10; ++i)
        ::PostMessageA(m_pList->m_hWnd, CExtShellBase::g_nMsgUpdateItemContent, 0, 0);
    ASSERT_TRUE(tree.AddFile("b.txt"));
    // One update: the new row only, one location message.
    ASSERT_TRUE(test_support::PumpUntil([&] { return m_pList->GetItemCount() == 2; }, 10000));
    // Runs whatever is still queued after the new row has appeared; otherwise a second update
    // would come too late to be counted.
    test_support::PumpPending();
    EXPECT_EQ(1, m_parent.m_nLocationMessages);
    // One insertion for "b.txt" alone: a fill from scratch would have inserted "a.txt" again and
    // counted two.
    EXPECT_EQ(1, m_parent.m_nInserts);
    EXPECT_EQ(2, m_pList->GetItemCount());

    // With watching on, a file made on disk shows up.
    SetOption(CExtShellListCtrl::__OPT_WATCH, true);
    // Filled again with the option on, as the change above was made on a list that was not
    // watching the folder.
    ASSERT_TRUE(FillPath(tree.Root()));
    // The worker opens its change notification after the fill returns; a
    // file made before that is not reported, so files come until one is.
    bool bArrived = false;
    for (int i = 0; i < 5 && !bArrived; ++i)
    {
        // Taken anew in each round, so a report that arrives late, for a file of an earlier round,
        // also ends the loop.
        const int nBefore = m_pList->GetItemCount();
        ASSERT_TRUE(tree.AddFile("c" + std::to_string(i) + ".txt"));
        bArrived = test_support::PumpUntil([&] { return m_pList->GetItemCount() > nBefore; }, 3000);
    }
    EXPECT_TRUE(bArrived);
}

// Each step makes one change on disk, sends one notification and compares the rows twice: right
// after the message and once the worker's result is in. Marker text and record address show at the
// end that untouched rows stayed as they were.
TEST_F(ShellListFill, AChangeNotificationIsScannedOffTheListsThreadAndOnlyTheDifferenceApplied)
{
    test_support::TempTree tree("listscan");
    for (const char* pszName : {"a.txt", "b.txt", "c.txt"})
        ASSERT_TRUE(tree.AddFile(pszName));
    ASSERT_TRUE(tree.AddFolder("d"));
    Make();
    ASSERT_TRUE(FillPath(tree.Root()));
    // A row the changes leave alone keeps even a cell written by hand.
    m_pList->SetItemText(RowOf("a.txt"), 1, "untouched");
    const CExtShellItemData* pKept = m_pList->GetItemRecord(RowOf("c.txt"));
    const auto sortedRows = [&] {
        std::vector<std::string> rows = RowTexts();
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    struct Step
    {
        const char* pszWhat;
        std::function<bool()> change;
        std::vector<std::string> rows;
    };
    // The fourth step takes the folder out although it is still on disk: hidden items are not
    // among the attributes allowed by default, so for the list it is gone.
    const Step steps[] = {
        {"new file", [&] { return tree.AddFile("e.txt"); }, {"a.txt", "b.txt", "c.txt", "d", "e.txt"}},
        {"deleted file",
         [&] { return ::DeleteFileA(tree.Path("b.txt").c_str()) != FALSE; },
         {"a.txt", "c.txt", "d", "e.txt"}},
        {"file written to",
         [&] { return tree.AddFile("c.txt", std::string(3000, 'x')); },
         {"a.txt", "c.txt", "d", "e.txt"}},
        {"folder turned hidden",
         [&] { return ::SetFileAttributesA(tree.Path("d").c_str(), FILE_ATTRIBUTE_HIDDEN) != FALSE; },
         {"a.txt", "c.txt", "e.txt"}},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.pszWhat);
        const std::vector<std::string> before = sortedRows();
        ASSERT_TRUE(step.change());
        // The notification only asks the worker: nothing changes until its
        // scan comes back through the queue.
        ::SendMessageA(m_pList->m_hWnd, CExtShellBase::g_nMsgUpdateItemContent, 0, 0);
        // The message was sent and not posted, so it has been handled by now, while nothing has
        // been taken from the queue. A list that scanned on its own thread would already show the
        // change.
        EXPECT_EQ(before, sortedRows());
        // For the file written to, the expected rows equal those before, so this wait can end at
        // once. Its new size is therefore checked after the loop.
        EXPECT_TRUE(test_support::PumpUntil([&] { return sortedRows() == step.rows; }, 10000));
        EXPECT_EQ(step.rows.size(), m_pList->GetRecordCount());
    }
    EXPECT_EQ(pKept, m_pList->GetItemRecord(RowOf("c.txt")));
    EXPECT_EQ("3KB", CellText("c.txt", 1));
    EXPECT_EQ("untouched", CellText("a.txt", 1));
}

// Checks the effects a user would notice from needless updates: the parent being told and the
// drawing being switched off and on. Both counters restart after the first fill, which may raise
// them.
TEST_F(ShellListFill, AChangedItemTheMasksLeaveOutChangesNoRowAndTellsNothing)
{
    test_support::TempTree tree("listscanmask");
    for (const char* pszName : {"a.txt", "b.dat"})
        ASSERT_TRUE(tree.AddFile(pszName));
    Make();
    CStringList masks;
    masks.AddTail("*.txt");
    m_pList->SetMasks(masks);
    ASSERT_TRUE(FillPath(tree.Root()));
    ASSERT_EQ(std::vector<std::string>{"a.txt"}, RowTexts());
    m_parent.m_nLocationMessages = 0;
    m_pList->m_nRedrawSwitches = 0;
    // Files the masks leave out: no drawing switch, no message to the parent.
    for (const char* pszName : {"c.dat", "e.dat"})
    {
        ASSERT_TRUE(tree.AddFile(pszName));
        ::SendMessageA(m_pList->m_hWnd, CExtShellBase::g_nMsgUpdateItemContent, 0, 0);
        // No row changes here, so there is none to wait for; the list itself has to say that its
        // update is over before the counters mean anything.
        EXPECT_TRUE(test_support::PumpUntil([&] { return m_pList->UpdateIdle(); }, 10000)) << pszName;
    }
    EXPECT_EQ(0, m_parent.m_nLocationMessages);
    EXPECT_EQ(0, m_pList->m_nRedrawSwitches);
    // A file shown: its row, one message, still no drawing switch.
    ASSERT_TRUE(tree.AddFile("d.txt"));
    ::SendMessageA(m_pList->m_hWnd, CExtShellBase::g_nMsgUpdateItemContent, 0, 0);
    // Waits for the row and for the end of the update, so that a message sent after the row was
    // inserted is counted as well.
    EXPECT_TRUE(test_support::PumpUntil([&] { return RowOf("d.txt") >= 0 && m_pList->UpdateIdle(); }, 10000));
    EXPECT_EQ((std::vector<std::string>{"a.txt", "d.txt"}), RowTexts());
    EXPECT_EQ(1, m_parent.m_nLocationMessages);
    EXPECT_EQ(0, m_pList->m_nRedrawSwitches);
    // Its cells come from the worker's file data.
    EXPECT_FALSE(CellText("d.txt", 1).empty());
    // Both files were made with the same default content, so their sizes must read alike although
    // one row comes from the full fill and the other from an update.
    EXPECT_EQ(CellText("a.txt", 1), CellText("d.txt", 1));
}

// Covers two moments that are hard to hit: a change reported while the worker is scanning, and the
// window closing under a running scan. The checks hold for either timing, so the test does not
// depend on winning the race.
TEST_F(ShellListFill, AChangeDuringAScanIsNotLostAndTheListsEndStopsItsWorker)
{
    test_support::TempTree tree("listscanrace");
    // Enough files for a scan to take a while.
    for (int i = 0; i < 400; ++i)
        ASSERT_TRUE(tree.AddFile("f" + std::to_string(i) + ".txt"));
    Make();
    ASSERT_TRUE(FillPath(tree.Root()));
    ASSERT_EQ(400, m_pList->GetItemCount());
    // The second notification comes while the first scan runs (or just
    // after it): the file it reports shows either way.
    ::SendMessageA(m_pList->m_hWnd, CExtShellBase::g_nMsgUpdateItemContent, 0, 0);
    ASSERT_TRUE(tree.AddFile("late.txt"));
    ::SendMessageA(m_pList->m_hWnd, CExtShellBase::g_nMsgUpdateItemContent, 0, 0);
    EXPECT_TRUE(test_support::PumpUntil([&] { return RowOf("late.txt") >= 0; }, 10000));
    // 400 files and the late one. A higher count would mean that the two overlapping updates had
    // inserted a row twice.
    EXPECT_EQ(401, m_pList->GetItemCount());

    // The window goes while a scan runs: its end waits for the worker, whose
    // result goes nowhere.
    ASSERT_TRUE(tree.AddFile("gone.txt"));
    ::SendMessageA(m_pList->m_hWnd, CExtShellBase::g_nMsgUpdateItemContent, 0, 0);
    // Destroys the window and not the list object, which is looked at right afterwards and used
    // again below.
    m_pList->DestroyWindow();
    EXPECT_EQ(0u, m_pList->GetRecordCount());
    // Runs the messages still queued, so a result that the worker left behind would be delivered
    // now and not go unnoticed.
    test_support::PumpPending();
    // A new list on the same object works as before.
    Make();
    ASSERT_TRUE(FillPath(tree.Root()));
    // The 400 files, "late.txt" and "gone.txt", which the closed window did not get to show.
    EXPECT_EQ(402, m_pList->GetItemCount());
}

// Compares the image index of each row with the answer the shell gives for that very item. If a
// looked-up icon is reused for a type, it has to be the one a separate question would have given.
TEST_F(ShellListFill, FileIconsAskedOnceATypeAreTheShellsOwnIconForEachItem)
{
    test_support::TempTree tree("listicons");
    // Two types come in pairs, so the second file of each can use the icon of the first, and one
    // name has no extension to look a type up by.
    for (const char* pszName : {"a.txt", "b.txt", "c.bmp", "d.bmp", "noextension"})
        ASSERT_TRUE(tree.AddFile(pszName));
    ASSERT_TRUE(tree.AddFolder("folder"));
    // Shortcuts are asked for each item (their icons are their own).
    for (const char* pszTarget : {"folder", "a.txt"})
    {
        IShellLinkA* pLink = nullptr;
        ASSERT_TRUE(SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                                 reinterpret_cast<void**>(&pLink))));
        pLink->SetPath(tree.Path(pszTarget).c_str());
        IPersistFile* pFile = nullptr;
        ASSERT_TRUE(SUCCEEDED(pLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&pFile))));
        // The file interface of a shortcut takes a wide path, while the tree gives its paths in
        // the ANSI code page.
        WCHAR wszPath[MAX_PATH] = {};
        ::MultiByteToWideChar(CP_ACP, 0, tree.Path(std::string("to ") + pszTarget + ".lnk").c_str(), -1, wszPath,
                              MAX_PATH);
        EXPECT_TRUE(SUCCEEDED(pFile->Save(wszPath, TRUE)));
        pFile->Release();
        pLink->Release();
    }
    Make();
    ASSERT_TRUE(FillPath(tree.Root()));
    // Five files, one folder and two shortcuts.
    ASSERT_EQ(8, m_pList->GetItemCount());
    std::set<int> icons;
    for (int i = 0; i < m_pList->GetItemCount(); ++i)
    {
        const CExtShellItemData* pData = m_pList->GetItemRecord(i);
        ASSERT_NE(nullptr, pData);
        SCOPED_TRACE(std::string(m_pList->GetItemText(i, 0)));
        SHFILEINFOA sfi = {};
        // Asked by item list and not by path. For a shortcut the link overlay is asked for too, as
        // it takes part in the icon the shell answers with.
        ASSERT_NE(0u, ::SHGetFileInfoA(reinterpret_cast<LPCSTR>(pData->m_pidl.GetPtr()), 0, &sfi, sizeof(sfi),
                                       SHGFI_SYSICONINDEX | SHGFI_PIDL | SHGFI_SMALLICON |
                                           ((pData->m_dwAttributes & SFGAO_LINK) != 0 ? SHGFI_LINKOVERLAY : 0)));
        LVITEMA lvi = {};
        lvi.mask = LVIF_IMAGE;
        lvi.iItem = i;
        ASSERT_TRUE(::SendMessageA(m_pList->m_hWnd, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&lvi)) != 0);
        // The two numbers can be compared because the list draws from the system image list, which
        // the shell's index refers to.
        EXPECT_EQ(sfi.iIcon, lvi.iImage);
        icons.insert(lvi.iImage);
    }
    // Not one icon for all (a folder's and a file's differ at least).
    EXPECT_GE(icons.size(), 2u);
}

// ---- columns ------------------------------------------------------------------------------------

TEST_F(ShellListFill, SizesCountStartedKilobytes)
{
    test_support::TempTree tree("listsize");
    struct Case
    {
        const char* pszName;
        size_t nBytes;
        const char* pszText;
    };
    // The sizes stand on both sides of a step: 1024 bytes just fill one kilobyte, the 1025th byte
    // starts a second, and an empty file has none.
    const Case cases[] = {
        {"s0.bin", 0, "0KB"},
        {"s1.bin", 1, "1KB"},
        {"s1024.bin", 1024, "1KB"},
        {"s1025.bin", 1025, "2KB"},
    };
    for (const Case& c : cases)
        ASSERT_TRUE(tree.AddFile(c.pszName, std::string(c.nBytes, 'x')));
    // A sparse file of 5 GB: the size needs 64 bits.
    {
        HANDLE h = ::CreateFileA(tree.Path("big.bin").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, h);
        DWORD dwReturned = 0;
        ::DeviceIoControl(h, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &dwReturned, nullptr);
        LARGE_INTEGER li;
        // 5 * 1024 * 1024 gives the 5242880 kilobytes expected below. Cut to 32 bits the size
        // would be 1 GB and show as 1048576KB.
        li.QuadPart = 5LL * 1024 * 1024 * 1024;
        ASSERT_TRUE(::SetFilePointerEx(h, li, nullptr, FILE_BEGIN));
        // Moving the file pointer alone does not change the length; this call makes the file end
        // there. Sparse, it takes hardly any space on disk where the file system supports that.
        ASSERT_TRUE(::SetEndOfFile(h));
        ::CloseHandle(h);
    }
    ASSERT_TRUE(tree.AddFolder("folder"));
    Make();
    ASSERT_TRUE(FillPath(tree.Root()));
    for (const Case& c : cases)
        EXPECT_EQ(c.pszText, CellText(c.pszName, 1)) << c.pszName;
    EXPECT_EQ("5242880KB", CellText("big.bin", 1));
    EXPECT_EQ("", CellText("folder", 1));
}

// Compares the cells with letters worked out from the attributes read back from disk, since a file
// system may add some, such as archive, to what was asked for. The files go back to normal
// attributes at the end, because Windows does not delete a read-only file.
TEST_F(ShellListFill, AttributeLettersFollowTheFileAttributes)
{
    test_support::TempTree tree("listattr");
    ASSERT_TRUE(tree.AddFile("plain.txt", "x", FILE_ATTRIBUTE_NORMAL));
    ASSERT_TRUE(tree.AddFile("ro.txt", "x", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
    ASSERT_TRUE(tree.AddFile("sys.txt", "x", FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN));
    ::SetFileAttributesA(tree.Path("plain.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
    ::SetFileAttributesA(tree.Path("ro.txt").c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
    ::SetFileAttributesA(tree.Path("sys.txt").c_str(), FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN);
    Make();
    // Hidden items are asked for through the allowed attributes.
    m_pList->m_dwAllowedAttributes |= SFGAO_HIDDEN;
    ASSERT_TRUE(FillPath(tree.Root()));
    // The letters of what the file system answers for each file.
    const auto letters = [&](const char* pszName) {
        const DWORD dw = ::GetFileAttributesA(tree.Path(pszName).c_str());
        std::string str;
        // The order of this table is the order of the letters in the cell: a hidden system file
        // reads "HS", or "AHS" with the archive bit.
        const std::pair<DWORD, char> bits[] = {{FILE_ATTRIBUTE_ARCHIVE, 'A'},
                                               {FILE_ATTRIBUTE_COMPRESSED, 'C'},
                                               {FILE_ATTRIBUTE_HIDDEN, 'H'},
                                               {FILE_ATTRIBUTE_READONLY, 'R'},
                                               {FILE_ATTRIBUTE_SYSTEM, 'S'}};
        for (const auto& bit : bits)
            if ((dw & bit.first) != 0)
                str += bit.second;
        return str;
    };
    EXPECT_EQ(letters("plain.txt"), CellText("plain.txt", 6));
    EXPECT_EQ(std::string::npos, CellText("plain.txt", 6).find_first_of("HRS"));
    EXPECT_EQ(letters("ro.txt"), CellText("ro.txt", 6));
    // Looks for the letter itself as well. Had the attribute not been set on disk, the computed
    // text and the cell would agree without it and the comparison above would show nothing.
    EXPECT_NE(std::string::npos, CellText("ro.txt", 6).find('R'));
    EXPECT_EQ(letters("sys.txt"), CellText("sys.txt", 6));
    EXPECT_NE(std::string::npos, CellText("sys.txt", 6).find("HS"));
    ::SetFileAttributesA(tree.Path("ro.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
    ::SetFileAttributesA(tree.Path("sys.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Gives one file a known time, then fills the list under three sets of options and compares the
// cells with the formatter's text for the same options.
TEST_F(ShellListFill, DatesFollowTheListsDateOptions)
{
    test_support::TempTree tree("listdate");
    ASSERT_TRUE(tree.AddFile("dated.txt"));
    // 2024-03-05 14:07:09 local time.
    SYSTEMTIME st = {2024, 3, 2, 5, 14, 7, 9, 0};
    // File times are stored in UTC while the list shows local time, so the value is converted
    // here, and the expected text can use 14:07:09 in any time zone.
    FILETIME ftLocal = {}, ftUtc = {};
    ::SystemTimeToFileTime(&st, &ftLocal);
    ::LocalFileTimeToFileTime(&ftLocal, &ftUtc);
    HANDLE h =
        ::CreateFileA(tree.Path("dated.txt").c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    // All three times get the same value, so one expected text serves the modified, created and
    // accessed columns.
    ASSERT_TRUE(::SetFileTime(h, &ftUtc, &ftUtc, &ftUtc));
    ::CloseHandle(h);
    Make();
    ASSERT_TRUE(FillPath(tree.Root()));
    // The file's times in local time, as the list's date options show them.
    const COleDateTime value(2024, 3, 5, 14, 7, 9);
    const CString strBoth = FormatShellDateTime(value, true, true, 0, true, true, true, true, true, false, true);
    // An empty text from the formatter would match empty cells, so this is ruled out before the
    // comparison.
    ASSERT_FALSE(strBoth.IsEmpty());
    for (int nColumn : {3, 4, 5})
        EXPECT_EQ(std::string(strBoth), CellText("dated.txt", nColumn)) << nColumn;
    // Date only, seconds and a 24-hour clock.
    m_pList->m_nState &= ~CExtShellListCtrl::__STATE_SHOW_TIME;
    // The options are plain members and changing them redraws nothing: the cells take them up when
    // the folder is filled again, hence a fill after each change.
    ASSERT_TRUE(FillPath(tree.Root()));
    EXPECT_EQ(std::string(FormatShellDateTime(value, true, false, 0, true, true, true, true, true, false, true)),
              CellText("dated.txt", 3));
    m_pList->m_nState |= CExtShellListCtrl::__STATE_SHOW_TIME;
    m_pList->m_nHourMode = 24;
    m_pList->m_nDateParts |= CExtShellListCtrl::__DATE_SECONDS;
    ASSERT_TRUE(FillPath(tree.Root()));
    // Two arguments differ from the first text: the hour mode is 24 instead of 0, and the tenth,
    // for the seconds, is true like the bit set above.
    EXPECT_EQ(std::string(FormatShellDateTime(value, true, true, 24, true, true, true, true, true, true, true)),
              CellText("dated.txt", 3));
}

// The known ids run from -1 to -7, so -8 and 0 are the nearest values outside on either side, and
// -7 is the last one inside.
TEST_F(ShellListFill, CaptionsOfUnknownIdsAndTheirCells)
{
    Make();
    EXPECT_EQ("---", std::string(m_pList->GetColumnCaption(-8)));
    EXPECT_EQ("---", std::string(m_pList->GetColumnCaption(0)));
    EXPECT_EQ("Attributes", std::string(m_pList->GetColumnCaption(-7)));
}

// ---- the row comparison -------------------------------------------------------------------------

class ShellListCompare : public ShellListFixture
{
protected:
    // Rows of handmade records: name, kind, folder, file data.
    struct Row
    {
        const char* pszName;
        // The tables below use 2 for the ".." row, 1 for the "\" row and 0 for ordinary items.
        DWORD dwKind;
        bool bFolder;
        // Tells whether the file data in this row counts. Without it the comparison has to take
        // size, times and attributes as 0, whatever the record holds.
        bool bFound;
        ULONGLONG nSize;
        ULONGLONG nTime;
        DWORD dwFileAttributes;
        const char* pszType;
    };
    // Builds rows without a folder on disk, so sizes, times and attributes can be chosen freely.
    // The list creates the records, and each row points to its own through the item parameter.
    void AddRows(const std::vector<Row>& rows)
    {
        for (const Row& row : rows)
        {
            auto* pData = m_pList->AddTestRecord();
            pData->m_dwEntryKind = row.dwKind;
            pData->m_dwAttributes = row.bFolder ? SFGAO_FOLDER : 0;
            pData->m_bFileFound = row.bFound;
            pData->m_nFileSize = row.nSize;
            FILETIME ft;
            // A file time is one 64-bit number kept in two halves: 200 becomes low 200 and high 0.
            ft.dwLowDateTime = DWORD(row.nTime);
            ft.dwHighDateTime = DWORD(row.nTime >> 32);
            pData->m_ftLastWrite = pData->m_ftCreation = pData->m_ftLastAccess = ft;
            pData->m_dwFileAttributes = row.dwFileAttributes;
            // Inserted at the current count, so each row goes to the end and its index equals its
            // place in the table. The cases refer to the rows by these numbers.
            const int nRow = m_pList->InsertItem(LVIF_TEXT | LVIF_PARAM, m_pList->GetItemCount(), row.pszName, 0, 0, 0,
                                                 reinterpret_cast<LPARAM>(pData));
            // The type exists as cell text alone; the record gets none here, so a comparison by
            // type has to read the cell.
            m_pList->SetItemText(nRow, 2, row.pszType);
        }
    }
    // Reduces the result to -1, 0 or 1, since a comparison promises a sign and not a certain
    // value.
    int Compare(int nColumn, bool bAscending, int a, int b)
    {
        CExtListCtrlDataSortOrder order;
        order.Add(CExtListCtrlDataSortOrder::COLUMN_INFO(nColumn, bAscending));
        const int n = m_pList->CompareItems(order, a, b);
        return n < 0 ? -1 : (n > 0 ? 1 : 0);
    }
};

// Compares pairs of fixed rows directly, without sorting the list, so each case tests one rule.
// The last check uses an order of two columns.
TEST_F(ShellListCompare, KindsFoldersFirstEachIdDirectionAndTies)
{
    Make();
    // Row 5 has the largest size and time of all but no file data, so it shows whether they are
    // ignored: by size it has to come before row 0. Row 6 repeats row 0 to give a full tie.
    AddRows({
        {"b", 0, false, true, 2048, 200, FILE_ATTRIBUTE_ARCHIVE, "Text"},  // 0
        {"a", 0, false, true, 1025, 100, FILE_ATTRIBUTE_READONLY, "text"}, // 1
        {"z", 0, true, true, 0, 50, 0, "Folder"},                          // 2
        {"..", 2, false, false, 0, 0, 0, ""},                              // 3
        {"\\", 1, false, false, 0, 0, 0, ""},                              // 4
        {"c", 0, false, false, 4096, 900, FILE_ATTRIBUTE_SYSTEM, "Text"},  // 5: not found
        {"b", 0, false, true, 2048, 200, FILE_ATTRIBUTE_ARCHIVE, "Text"},  // 6: as row 0
    });
    struct Case
    {
        int nColumn;
        bool bAscending;
        int a, b;
        int nExpected;
    };
    // In the descending cases the special rows and the folder keep their places, while names and
    // times turn round: by creation time row 1 with 100 comes after row 0 with 200.
    const Case cases[] = {
        // Kinds and folders first do not depend on the direction.
        {0, true, 3, 4, -1},
        {0, false, 3, 4, -1},
        {0, false, 4, 2, -1},
        {0, true, 2, 1, -1},
        {0, false, 2, 1, -1},
        // Names byte-wise, then negated.
        {0, true, 1, 0, -1},
        {0, false, 1, 0, 1},
        // Size in started kilobytes: 1025 bytes and 2048 bytes are both 2.
        {1, true, 1, 0, 0},
        {1, true, 5, 0, -1},
        // Type texts are case-sensitive: "Text" < "text".
        {2, true, 0, 1, -1},
        // Times, and rows the finder did not find count as 0.
        {3, true, 1, 0, -1},
        {4, false, 1, 0, 1},
        {5, true, 5, 1, -1},
        // Attribute numbers: archive 1, read-only 8.
        {6, true, 0, 1, -1},
        // An index beyond the ids compares the (empty) texts.
        {9, true, 0, 1, 0},
        // Ties.
        {0, true, 0, 6, 0},
        {3, true, 0, 6, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.nExpected, Compare(c.nColumn, c.bAscending, c.a, c.b))
            << "column " << c.nColumn << (c.bAscending ? " asc " : " desc ") << c.a << " vs " << c.b;
    // Ties fall through to the next entry of the order.
    CExtListCtrlDataSortOrder order;
    order.Add(CExtListCtrlDataSortOrder::COLUMN_INFO(1, true));
    order.Add(CExtListCtrlDataSortOrder::COLUMN_INFO(0, false));
    // By size 1025 and 2048 bytes both count as 2 kilobytes, so the second column decides: "a"
    // comes before "b", and descending turns that into a positive result.
    EXPECT_GT(m_pList->CompareItems(order, 1, 0), 0);
}

// A row without a record gives the comparison no kind, name or data to go by, so it gets a fixed
// place after those that have one.
TEST_F(ShellListCompare, RowsWithoutARecordSortLast)
{
    Make();
    AddRows({{"a", 0, false, true, 0, 0, 0, ""}});
    // Inserted with a text alone, so its item parameter stays 0 and leads to no record.
    m_pList->InsertItem(1, "no record");
    CExtListCtrlDataSortOrder order;
    order.Add(CExtListCtrlDataSortOrder::COLUMN_INFO(0, true));
    // Both directions are asked, because a sort needs the two answers to have opposite signs.
    EXPECT_LT(m_pList->CompareItems(order, 0, 1), 0);
    EXPECT_GT(m_pList->CompareItems(order, 1, 0), 0);
    EXPECT_EQ(0, m_pList->CompareItems(order, 1, 1));
    m_pList->InsertItem(2, "no record either");
    // The two texts differ and the rows still tie, so the caption plays no part once the record is
    // missing.
    EXPECT_EQ(0, m_pList->CompareItems(order, 1, 2));
}

} // namespace
