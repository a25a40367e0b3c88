// CExtShellListCtrl: the contents of one shell folder as the rows of the
// toolkit's list view. It binds to a folder by its item-id list, enumerates
// it through the shell's folder interfaces, filters the items by their
// attributes and by file masks, fills up to seven columns (name, size,
// type, three dates, attributes), sorts folders before files, can show a
// ".." row for the parent folder and a "\" row for the desktop, refills
// itself when the folder changes on disk and tells its parent each time it
// shows a new folder. Its commands (keys, mouse, context menu, renaming,
// deleting, opening) live in shell_list_commands.cpp, its columns and
// sorting in shell_list_columns.cpp.
//
// CExtNCSB<CExtShellListCtrl> (below) turns scrolling of its themed bars
// into list-view scrolling.
#pragma once

#include "framework/framework.h"

#include "toolkit/controls/lists/list_ctrl.h"
#include "toolkit/frame/ncsb.h"
#include "toolkit/shell/shell_base.h"
#include "toolkit/shell/shell_context_menu.h"
#include "toolkit/shell/shell_item_data.h"
#include "toolkit/shell/shell_list_scan.h"
#include "toolkit/shell/shell_watch.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CFileFind;

// The record of one row: the shell record plus what the file system told
// about the row's path at the last fill (the sort keys of the size, date and
// attribute columns, so that sorting never asks the file system again).
class CExtShellListItemData : public CExtShellItemData
{
public:
    CExtShellListItemData();
    // Takes the finder's current file, or forgets the file when null.
    void SetFileData(const CFileFind* pFinder);
    // Takes a found file's data.
    void SetFileData(const WIN32_FIND_DATAA& data);

    // The file was found at the last fill.
    bool m_bFileFound;
    ULONGLONG m_nFileSize;
    FILETIME m_ftLastWrite;
    FILETIME m_ftCreation;
    FILETIME m_ftLastAccess;
    DWORD m_dwFileAttributes;
    // The row of the record while the list sorts.
    int m_nSortRow;
};

class CExtShellListCtrl : public CExtListCtrl, public CExtShellLock, public CExtSWDC
{
    DECLARE_DYNCREATE(CExtShellListCtrl)
public:
    // The row kinds of CExtShellItemData::m_dwEntryKind.
    enum : DWORD
    {
        __ENTRY_ITEM = 0,
        __ENTRY_DESKTOP = 1,
        __ENTRY_PARENT = 2,
    };
    // Bits of m_nState.
    enum : BYTE
    {
        __STATE_FILLING = 0x01,
        __STATE_MENU_TRACKING = 0x02,
        __STATE_SHOW_DATE = 0x04,
        __STATE_SHOW_TIME = 0x08,
    };
    // Bits of m_nOptions.
    enum : BYTE
    {
        __OPT_PARENT_ENTRY = 0x01,
        __OPT_DESKTOP_ENTRY = 0x02,
        __OPT_FOLDERS_FIRST = 0x04,
        __OPT_SHOW_FILES = 0x08,
        __OPT_WATCH = 0x10,
        __OPT_SHOW_EXTENSIONS = 0x20,
        __OPT_OPEN_FILES = 0x40,
        __OPT_CONTEXT_MENU = 0x80,
    };
    // Bits of m_nDateParts.
    enum : BYTE
    {
        __DATE_YEAR = 0x01,
        __DATE_MONTH = 0x02,
        __DATE_DAY = 0x04,
        __DATE_HOURS = 0x08,
        __DATE_MINUTES = 0x10,
        __DATE_SECONDS = 0x20,
        __DATE_DESIGNATOR = 0x40,
    };
    // The column ids of m_arrColumnIds.
    enum : int
    {
        __COLUMN_NAME = -1,
        __COLUMN_SIZE = -2,
        __COLUMN_TYPE = -3,
        __COLUMN_MODIFIED = -4,
        __COLUMN_CREATED = -5,
        __COLUMN_ACCESSED = -6,
        __COLUMN_ATTRIBUTES = -7,
    };
    // The command range of the context menu and its rename command.
    enum : UINT
    {
        __CMD_FIRST = 10000,
        __CMD_LAST = 20000,
        __CMD_RENAME = 10018,
        __CMD_EMPTY_MENU = 32777,
    };

    // Sent to the parent after every successful fill of an accessible
    // folder (WPARAM: the list's CWnd*, LPARAM 0).
    static UINT g_nMsgShellLocationChanged;
    // Posted to the list by its update worker when a scan of the watched
    // folder is done (WPARAM and LPARAM 0).
    static UINT g_nMsgUpdateScanDone;
    // Posted to the list by itself after it refused a row's new name (a
    // character no file name holds, a device's name, a part too long, a
    // character the program's code page lacks): the message box tells why
    // once the label's editor is gone (WPARAM and LPARAM 0).
    static UINT g_nMsgTellRenameRefusal;

    CExtShellListCtrl();
    ~CExtShellListCtrl() override;

    HWND GetOwnerHwnd() const override { return m_hWnd; }
    // The path of the folder being watched (the current folder's when the
    // watch started): a watch worker asks from its own thread.
    CString GetPath() const override;
    HWND GetNotifyWindow() const override { return m_hWnd; }

    // ---- operations (commands: shell_list_commands.cpp) ---------------------

    virtual void DeleteSelectedItems();
    virtual void RemoveProtectedItems(std::vector<int>& rows);
    virtual bool PrepareContextMenuForItems(const std::vector<int>& rows, CExtSCM& scm);
    virtual bool PrepareContextMenuForItem(int nRow, CExtSCM& scm);
    virtual bool IsProtectedItem(int nRow);
    virtual bool HasProtectedItems(const std::vector<int>& rows);
    virtual int CountProtectedItems(const std::vector<int>& rows);

    // ---- filling (this file's source) --------------------------------------

    // Lists the first sub-folder's parent of the folder interface (the
    // desktop for the relative ids folders give).
    virtual bool FillFromFolderInterface(IShellFolder* pFolder);
    // Full: empties and refills; update: keeps the rows, changes those the
    // enumeration gives again in place, appends new ones and drops the
    // others (vanished). A failed
    // enumeration goes back once to the folder shown before; when that
    // fails too the list ends empty with no folder. False when re-entered,
    // on failure, or when the folder's path does not parse.
    virtual bool FillFromPIDL(LPCITEMIDLIST pidl, bool bFull = true, CExtShellItemData* pFolderItem = nullptr);

    // ---- columns (shell_list_columns.cpp) ------------------------------------

    virtual CString GetColumnCaption(int nColumnId);
    virtual void InsertColumns();
    virtual void UpdateItemColumns(int nRow, CExtShellItemData* pData, LPCTSTR lpszPath, CFileFind* pFinder);
    virtual void SetColumnText(int nRow, int nColumn, CExtShellItemData* pData, LPCTSTR lpszPath, CFileFind* pFinder);
    virtual CString FormatDateTimeText(const COleDateTime& value, bool bShowDate, bool bShowTime, int nHourMode,
                                       bool bYear, bool bMonth, bool bDay, bool bHours, bool bMinutes, bool bSeconds,
                                       bool bDesignator);

    virtual void RemoveVanishedItems();
    virtual void GetMasks(CStringList& listMasks) const;
    virtual void SetMasks(const CStringList& listMasks);
    virtual bool PrepareItem(LVITEMA& lvi, LPCITEMIDLIST pidlAbsolute, IShellFolder* pFolder,
                             LPCITEMIDLIST pidlRelative, CString& strText);
    virtual bool FillFromEnumerator(IEnumIDList* pEnum, IShellFolder* pFolderRef, IShellFolder* pFolder, int& nRow,
                                    bool bSpecialRoot, bool bUpdate, bool bSkipFolders, bool bSkipNonFolders);
    virtual void ApplyItemAttributes(int nRow, DWORD dwAttributes);
    virtual bool CanWatchFolder();
    virtual bool ExecuteItem(int nRow, UINT nTrigger);

    int CompareItems(const CExtListCtrlDataSortOrder& order, int nRow1, int nRow2) override;
    // The comparison of two records (null: a row without one); the rows
    // give the text columns' cells.
    int CompareRecords(const CExtListCtrlDataSortOrder& order, const CExtShellItemData* p1, const CExtShellItemData* p2,
                       int nRow1, int nRow2);
    // All rows, each with a record of its own: the platform's sort over the
    // records and the text cells read once (a row moves with its item data).
    // Other ranges: the base's sort, comparing with the records read once.
    bool SortItems(const CExtListCtrlDataSortOrder& order, int nLo = 0, int nHi = -1) override;

    // ---- rows and navigation ---------------------------------------------------

    // The first row after nAfter (all rows when negative) whose record's
    // list equals the given one (made absolute with the current folder when
    // bRelative); -1 when none.
    int FindItemByPIDL(LPCITEMIDLIST pidl, bool bRelative, int nAfter = -1);
    bool FocusPIDL(LPCITEMIDLIST pidl);
    // FocusPIDL one message later, the latest request winning: a request for
    // the folder shown drops one still waiting.
    void DelayFocusPIDL(LPCITEMIDLIST pidl);
    bool RefreshCurrentFolder();
    void OpenFolderItem(LPCITEMIDLIST pidl);
    void SelectPreviousFolderItem();
    void AddParentEntry(LPCITEMIDLIST pidl, bool bDesktopForm);
    void AddRootEntry();
    // Files match when one mask matches the name (both lower-cased, the
    // wildcard rules of file masks); "*.*" matches every file.
    bool MatchesMasks(LPCITEMIDLIST pidlAbsolute) const;
    // The same for an item of the folder being filled: its name asked of
    // that folder (the absolute list's path when the folder gives none).
    bool MatchesMasksOf(IShellFolder* pFolder, LPCITEMIDLIST pidlRelative, LPCITEMIDLIST pidlAbsolute) const;
    bool IsPIDLAccessible(LPCITEMIDLIST pidl) const;
    LRESULT OnUpdateItemContent(WPARAM wParam, LPARAM lParam);
    // An update of the folder shown: a file-system folder is enumerated by
    // the list's worker and the difference applied here when its scan is
    // done (g_nMsgUpdateScanDone); other folders get an update fill at once.
    // False when the update fill failed.
    bool RequestUpdateScan();
    // Applies the worker's latest scan: rows whose relative id and
    // attributes did not change are left alone, the others are filled as an
    // update fill fills them, and rows the scan did not give go.
    LRESULT OnUpdateScanDone();
    bool NotifyItemExecute(HWND hWnd, int nRow, UINT nTrigger, UINT nReserved = 0);

    // The record of a row (null outside the rows or without one).
    CExtShellItemData* GetItemRecord(int nRow) const;
    // The records the list owns.
    size_t GetRecordCount() const { return m_setRecords.size(); }
    bool OwnsRecord(const CExtShellItemData* pData) const { return m_setRecords.count(pData) != 0; }
    const CExtPIDL& GetCurrentFolder() const { return m_pidlCurrent; }
    IShellFolder* GetCurrentFolderInterface() const { return m_pCurrentFolder; }

    // ---- members, in the order and with the values of construction ------------

    CExtPIDL m_pidlDelayedFocus;
    BYTE m_nState;
    int m_nHourMode;
    BYTE m_nDateParts;
    std::vector<int> m_arrColumnIds;
    CStringList m_listMasks;
    CExtPIDL m_pidlCurrent;
    CExtPIDL m_pidlPrevious;
    IShellFolder* m_pCurrentFolder;
    CExtSCM m_scm;
    BYTE m_nOptions;
    DWORD m_dwAllowedAttributes;
    DWORD m_dwRequiredAttributes;
    DWORD m_dwExcludedAttributes;
    BYTE m_nRootFilter;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void PreSubclassWindow() override;
    void PostNcDestroy() override;

    bool OnDeleteItem(NMLISTVIEW* pNMLV);
    void OnDeleteAllItems();
    LRESULT OnBeginLabelEdit(NMLVDISPINFOA* pInfo);
    LRESULT OnEndLabelEdit(NMLVDISPINFOA* pInfo);
    // The label editor of the rename under way (its text read as UTF-16 at
    // the end), the reason the last new name was refused, and the row and
    // name refused: once the message is read the editor opens again on that
    // row with the name selected, for another one.
    HWND m_hWndLabelEdit = nullptr;
    CString m_strRenameRefusal;
    const CExtShellItemData* m_pRenameRefusedRecord = nullptr;
    std::wstring m_strRenameRefused;
    void RefuseRename(int nRow, const CString& strMessage, const std::wstring& strName);
    void EditRefusedNameAgain();
    // A rename by a click: a click on the label of the one selected,
    // focused row of the list that had the focus, the double click's time
    // after the list's last click, starts it once the double click's time
    // has passed with no other click, key or drag. The list view's own
    // rename by a click is kept out (its button messages see no
    // LVS_EDITLABELS): the click that focuses the list or selects a row
    // only does that. Clicks are timed on the installed CClock.
    static constexpr UINT_PTR kClickRenameTimerId = 0x5E11;
    bool IsClickOnRenameRow(WPARAM wParam, LPARAM lParam, int& nRow);
    void ArmClickRename(int nRow, LPARAM lParam);
    void CancelClickRename();
    void OnClickRenameTimer();
    LRESULT DefaultWithoutEditLabels(UINT message, WPARAM wParam, LPARAM lParam);
    // Set while LVM_EDITLABEL runs: a rename begins only then.
    bool m_bEditLabelAsked = false;
    // How many of the list's own messages are being handled. A selection
    // change made while none is, and the list holds no capture, comes from
    // the list view's own timer: its rename armed by a click on the row
    // selected selects that row alone before it asks whether to begin (and
    // the rename is refused), which would undo a Ctrl+click made since.
    int m_nOwnMessageDepth = 0;
    const CExtShellItemData* m_pClickRenameRecord = nullptr;
    int m_nClickRenameRow = -1;
    int64_t m_nClickRenameArmedAt = 0;
    POINT m_ptClickRename = {0, 0};
    int64_t m_nLastClickAt = 0;
    bool m_bClickedBefore = false;
    void OnContextMenu(HWND hWnd, POINT ptScreen);
    void OnCommandRange(UINT nCmdId);
    bool OnKeyBackspace(LRESULT& lResult, UINT message, WPARAM wParam, LPARAM lParam);

    // The system image lists and the columns (once the list view exists).
    void SetUpListView();
    CExtShellListItemData* NewRecord();
    void SetCurrentFolderInterface(IShellFolder* pFolder);
    void DeleteAllRecords();
    // The row of the item whose last id has exactly these bytes, from the
    // look-up table of the update fill; -1 when not there.
    int LookUpRowByRelativeId(LPCITEMIDLIST pidlRelative);
    // The row showing the item's name whose item the folder confirms equal
    // (an item whose id changed); -1 when none.
    int LookUpRowByName(IShellFolder* pFolder, LPCITEMIDLIST pidlRelative);
    // The same with the item's two names known (lower-cased): the folder is
    // asked only to confirm a row that shows one of them.
    int LookUpRowByNames(IShellFolder* pFolder, LPCITEMIDLIST pidlRelative, const CString& strShortName,
                         const CString& strLongName);
    // Builds both look-up tables of the rows when they are out of date.
    void BuildRowLookUp();
    // Builds the id table from the records, without reading a row: the
    // rows are found when asked for (an update that touches few).
    void BuildRecordLookUp();
    // Builds the rows' name table (and the id table) when out of date.
    void BuildRowNames();
    // Deletes the ordinary rows the update fill's enumeration did not give.
    void RemoveUnseenRows();
    void ForgetRowLookUp() { m_bRowLookUpValid = false; }
    // The enumeration flags of the fill's two passes (the second 0 when
    // files are not shown), without SHCONTF_INCLUDEHIDDEN.
    void GetEnumerationPasses(DWORD& dwFirst, DWORD& dwSecond) const;
    // Whether the worker may scan the folder shown: a file-system folder
    // below the desktop's children, none of the special roots.
    bool CanScanCurrentFolder();
    void ApplyUpdateScan(const CExtShellListScanResult& result);
    // Finds the row of one new or changed item of a scan described by the
    // worker (no shell call here but the confirmation of a row found by
    // name) and notes the row change it makes, if any.
    void ResolveScannedItem(const CExtShellListScanItem& item, IShellFolder* pFolder, bool bSkipFolders);
    // Makes the next noted row change; false when none is left.
    bool ApplyNextChange();
    // Makes the noted row changes for a slice of time, then posts itself
    // the rest; at the end re-sorts and tells the parent when rows changed.
    // False when no scan is being applied.
    bool ContinueApplyChanges();
    void ForgetApplyChanges();
    // The file data of a path of the current folder from one pass over the
    // folder, read at the first call of a fill; null when the pass did not
    // find it.
    const WIN32_FIND_DATAA* FindFolderFile(const CString& strPath);
    // Forgets the table one fill keeps (the folder's file data).
    void ForgetFillTables();
    // Forgets the icons and type names of file types (at a full fill).
    void ForgetTypeTables();
    // The special folder's list, asked once while the list lives; false
    // when the system has none.
    bool SpecialFolder(int nFolder, CExtPIDL& pidl);
    // The icon of an ordinary item: asked once a file type where the type
    // decides the icon, else asked for the item.
    int ItemIconIndex(LPCITEMIDLIST pidlAbsolute, IShellFolder* pFolder, LPCITEMIDLIST pidlRelative,
                      DWORD dwAttributes);

    // The record of a row for a comparison: from the sort's snapshot while
    // a sort compares, else from the row.
    const CExtShellItemData* CompareRecord(int nRow) const;
    // A cell's text for a comparison (the sort's cache while it runs).
    CString CompareText(int nRow, int nColumn, const char*& pszText);

    std::unordered_set<const CExtShellItemData*> m_setRecords;
    // While SortItems compares: the record and the text-column cells of
    // each row as it was before the sort.
    std::vector<const CExtShellItemData*> m_arrSortRecords;
    std::unordered_map<int, std::vector<const char*>> m_mapSortTexts;
    std::vector<std::vector<CString>> m_arrSortTextBlocks;
    bool m_bSortSnapshot = false;
    // Relative-id bytes to row and record, built at the start of a look-up
    // fill.
    struct RowLookUpEntry
    {
        int nRow;
        const CExtShellItemData* pData;
    };
    std::unordered_map<std::string, RowLookUpEntry> m_mapRowLookUp;
    // The entry's row, found by its record at the first call.
    int RowOfEntry(RowLookUpEntry& entry);
    // The same rows by their shown name, lower-cased (while an update marks
    // the rows it saw, only the rows not seen when it is built).
    std::unordered_multimap<std::string, int> m_mapRowNames;
    bool m_bRowLookUpValid;
    bool m_bRowNamesValid = false;
    // While a fill runs: the current folder's files by lower-cased path;
    // from one full fill to the next: the type names of files by lower-cased
    // extension.
    std::unordered_map<std::string, WIN32_FIND_DATAA> m_mapFolderFiles;
    bool m_bFolderFilesRead = false;
    std::unordered_map<std::string, CString> m_mapTypeNames;
    // From one full fill to the next: the icon of the files of a lower-cased
    // extension (-1: the files of that type have icons of their own).
    std::unordered_map<std::string, int> m_mapTypeIcons;
    std::unordered_map<int, CExtPIDL> m_mapSpecialFolders;
    // While an update fill enumerates: the records of the rows its items
    // gave again (the others vanished).
    std::unordered_set<const CExtShellItemData*> m_setSeen;
    // The items the last fill or update looked at and left out (filtered by
    // the masks or the attributes), by relative id bytes, with the
    // attributes they had: a scan that gives one again unchanged does not
    // make it looked at again.
    std::unordered_map<std::string, ULONG> m_mapSkipped;
    bool m_bMarkSeen;
    // The fill of a failed enumeration's previous folder is running.
    bool m_bFallingBack;
    // Whether the folder being filled is the recycle bin (-1: not asked yet
    // in this fill).
    int m_nInBitBucket;
    // The watched path, read by the watch worker under the lock.
    mutable CCriticalSection m_csWatchPath;
    CString m_strWatchPath;
    // Counts the fills: a scan asked before the last fill is not applied.
    unsigned m_nFillStamp = 0;
    // The fill whose items the update worker was last handed (it describes
    // the items new or changed since).
    unsigned m_nKnownStamp = 0;
    bool m_bKnownGiven = false;
    // The scan being applied and its row changes still to make: an item
    // to add or change (with the record of its row, if any), or a record
    // whose row goes (with its id).
    struct ApplyChange
    {
        const CExtShellListScanItem* pItem;
        CExtShellItemData* pData;
        std::string strId;
    };
    std::shared_ptr<CExtShellListScanResult> m_pApplying;
    std::vector<ApplyChange> m_arrApplyChanges;
    size_t m_nApplyNext = 0;
    int m_nApplyRowsChanged = 0;
    bool m_bApplyResort = false;
    // Row changes are left to make (or the first slice is still to come):
    // the parent is told in the message after the last.
    bool m_bApplyPending = false;
    // The time slice of the row changes, and the WPARAM of the message that
    // continues them.
    static constexpr DWORD kApplySliceMs = 20;
    static constexpr WPARAM kApplyContinue = 1;
    // The update worker, made at the first scan, stopped before the window
    // goes.
    std::unique_ptr<CExtShellListScanner> m_pScanner;
};

// The shell list with themed scroll bars: thumb, line and page scrolling of
// the bars become LVM_SCROLL (item widths in the list view, line heights in
// the report view).
template <>
class CExtNCSB<CExtShellListCtrl> : public CExtNCSB_Impl<CExtShellListCtrl>
{
public:
    explicit CExtNCSB(bool bDelayedCreation = false, bool bOuterContainer = false)
        : CExtNCSB_Impl<CExtShellListCtrl>(bDelayedCreation, bOuterContainer)
    {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The scroll unit of a bar in pixels; the page is the client extent.
    int GetScrollUnit(bool bHorz);
};
