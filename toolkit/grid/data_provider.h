// The data-provider interface: a grid window never stores cells itself, it
// asks its provider for the cell at a (column, row) position, and every change
// of structure goes through the provider.
//
// Index space: the provider's columns hold the grid's left outer (header)
// columns, then its right outer columns, then the inner data columns; rows
// likewise (top outer, bottom outer, inner). Provider indices are 32-bit
// unsigned.
//
// Cells: every cell a provider holds lives in its cell allocator and is owned
// by it; the provider creates it (from a runtime class, by cloning a column
// or row default cell, or by cloning a source cell), tells it its provider
// and destroys it through the same allocator. Callers get plain pointers that
// stay valid until the cell is removed or replaced or the provider goes.
//
// Structure changes follow one contract in every provider: inserting a count
// of 0 answers true; otherwise first must not be beyond the count. Removing
// needs first below the count (even for a count of 0), then a count of 0
// answers true, then first + count must not pass the count. After a change
// the sort order of the other direction is corrected and the join manager is
// told, except when every column (or row) is removed at once.
//
// Failures answer false or null. A framework exception inside
// AssignCellRange or a walk ends it with false: positions changed before it
// stay changed.
//
// The layers: CExtGridDataProvider (with the index-mapping interface
// CExtMDP_MappingAPI as second base), the icon layer CExtGDPI and the font
// layer CExtGDPF over it, and CExtGridDataProviderBL, the base layer of the
// dense providers (outer counts, default cells of columns and rows).
#pragma once

#include "framework/framework.h"
#include "toolkit/base/cmd_icon.h"
#include "toolkit/base/ext_hash_map.h"
#include "toolkit/controls/scroll_item_wnd.h"
#include "toolkit/grid/alloc.h"
#include "toolkit/grid/cells/grid_cell.h"
#include "toolkit/grid/range_set.h"
#include "toolkit/grid/sort_order.h"

#include <vector>

class CExtGridJoinManager;

// The index-mapping interface: only a mapping provider gives it meaning;
// callers test IsColumnMappingEnabled or IsRowMappingEnabled first.
class CExtMDP_MappingAPI
{
public:
    virtual ~CExtMDP_MappingAPI() {}
    virtual bool IsColumnMappingEnabled() const { return false; }
    virtual bool IsRowMappingEnabled() const { return false; }
    virtual bool EnableColumnMapping(bool bEnable) { return (void)bEnable, false; }
    virtual bool EnableRowMapping(bool bEnable) { return (void)bEnable, false; }
    virtual ULONG MapColumnToStorage(ULONG nViewIndex) const { return (void)nViewIndex, 0; }
    virtual ULONG MapRowToStorage(ULONG nViewIndex) const { return (void)nViewIndex, 0; }
    virtual ULONG MapColumnToView(ULONG nStorageIndex) const { return (void)nStorageIndex, 0; }
    virtual ULONG MapRowToView(ULONG nStorageIndex) const { return (void)nStorageIndex, 0; }
    virtual bool RemoveColumnsFromView(ULONG nFirst, ULONG nCount) { return (void)nFirst, (void)nCount, false; }
    virtual bool RemoveRowsFromView(ULONG nFirst, ULONG nCount) { return (void)nFirst, (void)nCount, false; }
    // Every view item nFirst + i with vecMarked[i] set leaves the view, in
    // one pass (a filter hiding many runs at once).
    virtual bool RemoveMarkedColumnsFromView(ULONG nFirst, const std::vector<bool>& vecMarked)
    {
        return (void)nFirst, (void)vecMarked, false;
    }
    virtual bool RemoveMarkedRowsFromView(ULONG nFirst, const std::vector<bool>& vecMarked)
    {
        return (void)nFirst, (void)vecMarked, false;
    }
};

class CExtGridDataProvider : public CObject, public CExtMDP_MappingAPI
{
    DECLARE_DYNAMIC(CExtGridDataProvider)
public:
    enum e_provider_flags_t : DWORD
    {
        PROVIDER_RESORT_COLUMNS = 0x01,
        PROVIDER_RESORT_ROWS = 0x02,
    };

    // What a provider tells whoever sorts, swaps or moves through it
    // (provider indices).
    class IDataProviderEvents
    {
    public:
        virtual ~IDataProviderEvents() {}
        virtual void OnDataProviderSortEnter(bool bColumns) = 0;
        virtual void OnDataProviderSortLeave(bool bColumns) = 0;
        virtual void OnDataProviderSwapSeries(bool bColumns, ULONG nFirst, ULONG nSecond, LONG nSwapCounter) = 0;
        virtual void OnDataProviderSeriesMoved(bool bColumns, ULONG nFrom, ULONG nTo) = 0;
    };
    // A walk's callback: false stops the walk.
    class IDataProviderForEachCallBack
    {
    public:
        virtual ~IDataProviderForEachCallBack() {}
        virtual bool OnWalkCell(LPVOID pParam, CExtGridCell* pCell, ULONG nWalkIndex, ULONG nColNo, ULONG nRowNo,
                                const CExtGridRangeSet& rangeSet) = 0;
    };

    CExtGridDataProvider();
    ~CExtGridDataProvider() override;
    // A provider is never archived as a whole.
    void Serialize(CArchive& ar) override;

    // Blocks of the provider's block memory; a size of 0 or less gives null.
    virtual void* AllocBlock(INT_PTR nBlockSize) = 0;
    virtual void FreeBlock(void* pBlock) = 0;
    virtual bool InsertColumns(ULONG nColNo, ULONG nInsertCount) = 0;
    virtual bool InsertRows(ULONG nRowNo, ULONG nInsertCount) = 0;
    virtual ULONG GetColumnCount() const = 0;
    virtual ULONG GetRowCount() const = 0;
    virtual bool RemoveColumns(ULONG nColNo, ULONG nRemoveCount) = 0;
    virtual bool RemoveRows(ULONG nRowNo, ULONG nRemoveCount) = 0;
    virtual void MinimizeMemoryUsage() = 0;
    // The provider's own column filtering (hiding columns by its rules):
    // whether it has one, and applying it again (false: refused). None here.
    virtual bool HasColumnFiltering() const { return false; }
    virtual bool ReapplyColumnFiltering() { return true; }
    // Default cells: the argument is cloned into the cell allocator and the
    // copy kept; null removes (false when there was none); the stored cell
    // itself changes nothing.
    virtual bool SetRowDefaultCell(ULONG nRowNo, const CExtGridCell* pCell) = 0;
    virtual bool SetColumnDefaultCell(ULONG nColNo, const CExtGridCell* pCell) = 0;
    virtual void DeleteRowDefaultCells() = 0;
    virtual void DeleteColumnDefaultCells() = 0;
    virtual CExtGridCell* GetRowDefaultCell(ULONG nRowNo) = 0;
    virtual CExtGridCell* GetColumnDefaultCell(ULONG nColNo) = 0;
    // The cell at the position: null outside the counts; an existing cell as
    // it is; else a new cell of the runtime class, or else (with the
    // find-default flag) a clone of the column default (with the
    // use-column-default flag) or of the row default; else null.
    virtual CExtGridCell* GetCell(ULONG nColNo, ULONG nRowNo, CRuntimeClass* pInitRTC = nullptr,
                                  bool bAutoFindValue = true, bool bUseColumnDefaultValue = true) = 0;
    virtual CExtGridCell* GetCellForSort(ULONG nColNo, ULONG nRowNo, bool bColumns);
    // Clears (no source) or fills the rectangle; the out count receives the
    // positions handled.
    virtual bool AssignCellRange(ULONG nColNo, ULONG nRowNo, ULONG nColCount, ULONG nRowCount,
                                 const CExtGridCell* pCellSrc, bool bReplace = false, CRuntimeClass* pInitRTC = nullptr,
                                 bool bAutoFindValue = true, bool bUseColumnDefaultValue = true,
                                 ULONG* pnAffectedCellCount = nullptr) = 0;
    // Stores the outer totals and answers false: the caller then inserts or
    // removes the storage items itself.
    virtual bool SetOuterItemCounts(ULONG nColumns, ULONG nRows) = 0;
    virtual void GetOuterItemCounts(ULONG* pnColumns, ULONG* pnRows) const = 0;
    virtual bool OnScrollStateChanged(const CExtScrollItemWnd::SCROLL_STATE& ssOld,
                                      const CExtScrollItemWnd::SCROLL_STATE& ssNew);
    virtual bool CanScrollBackward(bool bHorizontal);
    virtual bool QueryScrollBackward(bool bHorizontal);
    virtual bool CanScrollForward(bool bHorizontal);
    virtual bool QueryScrollForward(bool bHorizontal);
    virtual ULONG GetGridColumnCount() const;
    virtual ULONG GetGridRowCount() const;
    virtual LONG GetIconCount() const = 0;
    virtual CExtCmdIcon* GetIconAt(LONG nIndex) = 0;
    virtual LONG InsertIcon(CExtCmdIcon* pIcon, LONG nIndex = -1, bool bCopyIcon = true) = 0;
    virtual LONG RemoveIcons(LONG nIndex = 0, LONG nCount = -1) = 0;
    virtual LONG GetFontCount() const = 0;
    virtual HFONT GetFontAt(LONG nIndex) = 0;
    virtual LONG InsertFont(HFONT hFont, LONG nIndex = -1, bool bCopyFont = true) = 0;
    virtual LONG RemoveFonts(LONG nIndex = 0, LONG nCount = -1) = 0;
    virtual bool SortApply(bool bColumns, IDataProviderEvents* pEvents = nullptr) = 0;
    virtual bool SortOrderSet(const CExtGridDataSortOrder& order, bool bColumns,
                              IDataProviderEvents* pEvents = nullptr) = 0;
    virtual bool SortOrderGet(CExtGridDataSortOrder& order, bool bColumns) const = 0;
    virtual bool MoveSeries(bool bColumns, ULONG nFrom, ULONG nTo, IDataProviderEvents* pEvents = nullptr) = 0;
    virtual bool SwapSeries(ULONG nFirst, ULONG nSecond, LONG& nSwapCounter, IDataProviderEvents* pEvents,
                            bool bColumns);
    // Visits the ranges in order, each row by row from the top and each row
    // from the left; a position shared by two ranges is visited once per
    // range. The walk index counts every position; the callback gets the
    // positions where a cell exists (or is made by the creation arguments).
    virtual bool ForEachCellInRanges(const CExtGridRangeSet& rangeSet, IDataProviderForEachCallBack* pCallBack,
                                     LPVOID pParam = nullptr, ULONG* pnWalkIndex = nullptr, ULONG* pnColNo = nullptr,
                                     ULONG* pnRowNo = nullptr, CRuntimeClass* pInitRTC = nullptr,
                                     bool bAutoFindValue = false, bool bUseColumnDefaultValue = true);
    virtual CExtGridJoinManager* GetJoinManager();
    virtual void OnCellsJoined(ULONG nColNo, ULONG nRowNo, LONG nColumnSpan, LONG nRowSpan);
    virtual void OnCellsUnjoined(ULONG nColNo, ULONG nRowNo, LONG nColumnSpan, LONG nRowSpan);
    virtual void OnJoinMoved(ULONG nOldColNo, ULONG nOldRowNo, ULONG nNewColNo, ULONG nNewRowNo, LONG nColumnSpan,
                             LONG nRowSpan);
    virtual void OnJoinResized(ULONG nColNo, ULONG nRowNo, LONG nOldColumnSpan, LONG nOldRowSpan, LONG nNewColumnSpan,
                               LONG nNewRowSpan);

    // A copy of the text in the provider's block memory (length + 1 bytes),
    // or null; cells give it back with FreeBlock.
    LPTSTR DuplicateString(LPCTSTR pszText);
    // Every cell of the provider destroyed (AssignCellRange with no source).
    bool RemoveAllCells();

    DWORD m_dwProviderFlags;

protected:
    // Told after a structure change of one direction: the sort order of the
    // other direction is corrected (emptied when the change is a removal
    // that does not reach the join manager: everything of the direction
    // went), then the join manager, when there is one and it is to be told.
    void OnStructureChanged(bool bColumns, bool bInserted, ULONG nFirst, ULONG nCount, bool bTellJoinManager);
    // The creation steps of GetCell for an empty position: a cell of the
    // class, else a clone of the default; told its provider. Null when
    // nothing is to be made or the copy cannot be had; the memory exception
    // when a cell of the class cannot be made.
    CExtGridCell* MakeCell(IMalloc* pMalloc, CExtGridCell* pDefault, CRuntimeClass* pInitRTC, bool bAutoFindValue);
    // The cell to store in an (emptied) position from a source: see
    // AssignCellRange.
    CExtGridCell* MakeAssignedCell(IMalloc* pMalloc, const CExtGridCell& source, CExtGridCell* pDefault, bool bReplace,
                                   CRuntimeClass* pInitRTC);
    // Whether a structure change is allowed by the contract above; *pbDone is
    // set when it succeeds without changing anything.
    static bool CheckInsert(ULONG nCurrent, ULONG nFirst, ULONG nCount, bool* pbDone);
    static bool CheckRemove(ULONG nCurrent, ULONG nFirst, ULONG nCount, bool* pbDone);

    // The column sort order names rows and decides the order of columns; the
    // row sort order names columns and decides the order of rows.
    CExtGridDataSortOrder m_sortOrderColumns;
    CExtGridDataSortOrder m_sortOrderRows;
};

// The icon layer: the provider's icon table; cells refer to icons by index.
template <class BASE>
class CExtGDPI : public BASE
{
public:
    ~CExtGDPI() override { RemoveIcons(0, -1); }
    LONG GetIconCount() const override { return static_cast<LONG>(m_arrIcons.GetSize()); }
    CExtCmdIcon* GetIconAt(LONG nIndex) override
    {
        return nIndex < 0 || nIndex >= GetIconCount() ? nullptr : m_arrIcons[nIndex];
    }
    // With bCopyIcon a copy is stored, else the icon itself, which the table
    // then owns. An index below 0 or past the count appends.
    LONG InsertIcon(CExtCmdIcon* pIcon, LONG nIndex = -1, bool bCopyIcon = true) override
    {
        if (pIcon == nullptr)
            return -1;
        if (nIndex < 0 || nIndex > GetIconCount())
            nIndex = GetIconCount();
        CExtCmdIcon* pStored = bCopyIcon ? new CExtCmdIcon(*pIcon) : pIcon;
        try
        {
            m_arrIcons.InsertAt(nIndex, pStored);
        }
        catch (...)
        {
            if (bCopyIcon)
                delete pStored;
            throw;
        }
        return nIndex;
    }
    // A negative count means up to the end; the icons removed are deleted.
    LONG RemoveIcons(LONG nIndex = 0, LONG nCount = -1) override
    {
        const LONG nTotal = GetIconCount();
        if (nIndex < 0 || nCount == 0 || nIndex >= nTotal)
            return 0;
        if (nCount < 0 || nCount > nTotal - nIndex)
            nCount = nTotal - nIndex;
        for (LONG i = 0; i < nCount; ++i)
            delete m_arrIcons[nIndex + i];
        m_arrIcons.RemoveAt(nIndex, nCount);
        return nCount;
    }

protected:
    CArray<CExtCmdIcon*, CExtCmdIcon*> m_arrIcons;
};

// One font of the font layer's table; an owned font is deleted with it.
struct CExtGDPFFont
{
    HFONT m_hFont;
    BYTE m_nFlags; // 0x01: owned

    CExtGDPFFont(HFONT hFont, bool bOwned) : m_hFont(hFont), m_nFlags(bOwned ? 0x01 : 0) {}
    ~CExtGDPFFont()
    {
        if ((m_nFlags & 0x01) != 0 && m_hFont != nullptr)
            ::DeleteObject(m_hFont);
    }
    CExtGDPFFont(const CExtGDPFFont&) = delete;
    CExtGDPFFont& operator=(const CExtGDPFFont&) = delete;
};

// The font layer: the provider's font table; cells refer to fonts by index.
template <class BASE>
class CExtGDPF : public BASE
{
public:
    ~CExtGDPF() override { RemoveFonts(0, -1); }
    LONG GetFontCount() const override { return static_cast<LONG>(m_arrFonts.GetSize()); }
    HFONT GetFontAt(LONG nIndex) override
    {
        return nIndex < 0 || nIndex >= GetFontCount() ? nullptr : m_arrFonts[nIndex]->m_hFont;
    }
    // With bCopyFont the font is made anew from its LOGFONT and owned; else
    // the handle is kept and not owned. -1 for a null handle or a font that
    // cannot be copied.
    LONG InsertFont(HFONT hFont, LONG nIndex = -1, bool bCopyFont = true) override
    {
        if (hFont == nullptr)
            return -1;
        if (bCopyFont)
        {
            LOGFONTA lf = {};
            if (::GetObjectA(hFont, sizeof(lf), &lf) != sizeof(lf))
                return -1;
            hFont = ::CreateFontIndirectA(&lf);
            if (hFont == nullptr)
                return -1;
        }
        if (nIndex < 0 || nIndex > GetFontCount())
            nIndex = GetFontCount();
        CExtGDPFFont* pFont = new CExtGDPFFont(hFont, bCopyFont);
        try
        {
            m_arrFonts.InsertAt(nIndex, pFont);
        }
        catch (...)
        {
            delete pFont;
            throw;
        }
        return nIndex;
    }
    LONG RemoveFonts(LONG nIndex = 0, LONG nCount = -1) override
    {
        const LONG nTotal = GetFontCount();
        if (nIndex < 0 || nCount == 0 || nIndex >= nTotal)
            return 0;
        if (nCount < 0 || nCount > nTotal - nIndex)
            nCount = nTotal - nIndex;
        for (LONG i = 0; i < nCount; ++i)
            delete m_arrFonts[nIndex + i];
        m_arrFonts.RemoveAt(nIndex, nCount);
        return nCount;
    }

protected:
    CArray<CExtGDPFFont*, CExtGDPFFont*> m_arrFonts;
};

// The base layer of the dense providers: the outer counts and the default
// cells of columns and rows, kept in the cell allocator.
class CExtGridDataProviderBL : public CExtGDPF<CExtGDPI<CExtGridDataProvider>>
{
    DECLARE_DYNAMIC(CExtGridDataProviderBL)
public:
    CExtGridDataProviderBL();
    ~CExtGridDataProviderBL() override;

    bool SetRowDefaultCell(ULONG nRowNo, const CExtGridCell* pCell) override;
    bool SetColumnDefaultCell(ULONG nColNo, const CExtGridCell* pCell) override;
    void DeleteRowDefaultCells() override;
    void DeleteColumnDefaultCells() override;
    CExtGridCell* GetRowDefaultCell(ULONG nRowNo) override;
    CExtGridCell* GetColumnDefaultCell(ULONG nColNo) override;
    bool SetOuterItemCounts(ULONG nColumns, ULONG nRows) override;
    void GetOuterItemCounts(ULONG* pnColumns, ULONG* pnRows) const override;
    // The allocator the cells live in.
    virtual IMalloc* GetCellAllocator() = 0;

protected:
    typedef CExtHashMapT<ULONG, ULONG, CExtGridCell*, CExtGridCell*> default_map_t;
    bool SetDefaultCell(default_map_t& map, ULONG nIndex, const CExtGridCell* pCell);
    void DeleteDefaultCells(default_map_t& map);
    // The default cells of a direction follow their items when two are
    // swapped or one is moved (see MoveSeries).
    void SwapDefaultCells(bool bColumns, ULONG nFirst, ULONG nSecond);
    void MoveDefaultCells(bool bColumns, ULONG nFrom, ULONG nTo);

    ULONG m_nOuterColumnCount;
    ULONG m_nOuterRowCount;
    default_map_t m_mapColumnDefaults;
    default_map_t m_mapRowDefaults;
};
