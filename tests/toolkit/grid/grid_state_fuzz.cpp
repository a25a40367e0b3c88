// A fuzz pass over the grid's readers of stored data: cell records of every
// class (loaded, put into a live grid, painted, measured and asked for their
// texts), VARIANT records, range sets, sort orders, property stores, item-id
// lists, the report grid's layout and column states, the grid's filter-row
// state, and formula texts set into a live spreadsheet and recalculated. The corpus is what the toolkit's own
// code stores; each case mutates one record (bit flips, a cut, a small value
// written over a DWORD, a stretch doubled, a large count, a DWORD copied;
// formula texts get the same mutations), and the clipboard and drag blocks of
// the cells (a clipboard block pasted into the live grid). The program runs under the checking
// heap of tests/support (see stored_state_fuzz.cpp), so a touch of freed or
// foreign memory stops it with the fault's address.
//
//   toolkit_grid_state_fuzz [--cases N] [--part K/M | --first F] [--seconds S] [--seed S]
//
// Checked for every case: no fault; no hang (the watchdog ends the program,
// naming the case); a refused window state (report layout, column states,
// filter row) leaves what the window stores byte-identical to before; a
// refused sort order leaves the order as it was; a refused item-id list
// leaves no list (its records are walked when accepted, never given to the
// shell: a damaged list is the platform's to judge); every accepted record or
// state stores one that loads again and, stored once more, gives the same
// bytes. Runs the N cases of the pass, or the part of them --part or --first
// names (tests/support/fuzz_part.h), the same ones for the same seed every
// time; reaching S seconds first fails the run. Prints the number of cases of each reader, how
// many were applied and refused, and the time taken; the exit status is 0
// when every case ran and passed.
//
//   toolkit_grid_state_fuzz --replay-cell FILE OUT
//
// loads a cell record dumped by a failing case (LEILAO_FUZZ_DUMP), stores it
// into OUT.1, loads and stores that into OUT.2; see ReplayCell.
#include "framework/framework.h"

#include "tests/support/guard_heap.h"
#include "tests/support/state_fuzz.h"
#include "tests/support/test_window.h"
#include "toolkit/formula/formula_grid_wnd.h"
#include "toolkit/grid/cells/grid_cell_check.h"
#include "toolkit/grid/cells/grid_cell_color.h"
#include "toolkit/grid/cells/grid_cell_combo.h"
#include "toolkit/grid/cells/grid_cell_date_time.h"
#include "toolkit/grid/cells/grid_cell_duration.h"
#include "toolkit/grid/cells/grid_cell_ex.h"
#include "toolkit/grid/cells/grid_cell_file.h"
#include "toolkit/grid/cells/grid_cell_font.h"
#include "toolkit/grid/cells/grid_cell_header_filter.h"
#include "toolkit/grid/cells/grid_cell_hyperlink.h"
#include "toolkit/grid/cells/grid_cell_lat_long.h"
#include "toolkit/grid/cells/grid_cell_number_formats.h"
#include "toolkit/grid/cells/grid_cell_picture.h"
#include "toolkit/grid/cells/grid_cell_progress.h"
#include "toolkit/grid/cells/grid_cell_slider.h"
#include "toolkit/grid/cells/grid_cell_system_number.h"
#include "toolkit/grid/cells/grid_cell_text.h"
#include "toolkit/grid/cells/grid_cell_updown.h"
#include "toolkit/grid/cells/grid_variant.h"
#include "toolkit/grid/grid_wnd.h"
#include "toolkit/grid/grid_wnd_clipboard.h"
#include "toolkit/grid/property/property_store.h"
#include "toolkit/grid/range_set.h"
#include "toolkit/grid/report/report_grid_wnd.h"
#include "toolkit/grid/sort_order.h"
#include "toolkit/shell/shell_base.h"
#include "toolkit/shell/shell_pidl.h"
#include "toolkit/toolkit_services.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = test_support::StateBytes;
using test_support::LoadStateBytes;
using test_support::StoreStateBytes;

class CGridFuzzApp : public CWinApp
{
public:
    CGridFuzzApp() : CWinApp("toolkit_grid_state_fuzz") { SetRegistryKey("LeilaoTests"); }
};

CGridFuzzApp theGridFuzzApp;

// A case that takes longer than this is a hang.
constexpr int kGridWatchdogSeconds = test_support::kFuzzStepWatchdogSeconds;

// Runs fn; a framework exception it throws answers false.
template <class Fn>
bool NoThrow(Fn fn)
{
    try
    {
        return fn();
    }
    catch (CException* pException)
    {
        pException->Delete();
    }
    return false;
}

// ---- cell records ----------------------------------------------------------

// The classes whose records the corpus holds: every value and header class
// of the cell family.
std::vector<CRuntimeClass*> CellClasses()
{
    return {RUNTIME_CLASS(CExtGridCellString),
            RUNTIME_CLASS(CExtGridCellStringDM),
            RUNTIME_CLASS(CExtGridCellStringMasked),
            RUNTIME_CLASS(CExtGridCellPassword),
            RUNTIME_CLASS(CExtGridCellEx),
            RUNTIME_CLASS(CExtGridCellHeader),
            RUNTIME_CLASS(CExtGridCellHeaderFilter),
            RUNTIME_CLASS(CExtGridCellVariant),
            RUNTIME_CLASS(CExtGridCellNumberBase),
            RUNTIME_CLASS(CExtGridCellNumber),
            RUNTIME_CLASS(CExtGridCellCurrency),
            RUNTIME_CLASS(CExtGridCellPercentage),
            RUNTIME_CLASS(CExtGridCellObjectSize),
            RUNTIME_CLASS(CExtGridCellFraction),
            RUNTIME_CLASS(CExtGridCellScientific),
            RUNTIME_CLASS(CExtGridCellSystemNumber),
            RUNTIME_CLASS(CExtGridCellSystemCurrency),
            RUNTIME_CLASS(CExtGridCellUpDown),
            RUNTIME_CLASS(CExtGridCellUpDownColorPart),
            RUNTIME_CLASS(CExtGridCellUpDownRectPart),
            RUNTIME_CLASS(CExtGridCellUpDownFontWeight),
            RUNTIME_CLASS(CExtGridCellCheckBox),
            RUNTIME_CLASS(CExtGridCellRadioButton),
            RUNTIME_CLASS(CExtGridCellBool),
            RUNTIME_CLASS(CExtGridCellButton),
            RUNTIME_CLASS(CExtGridCellComboBox),
            RUNTIME_CLASS(CExtGridCellDropListComboBox),
            RUNTIME_CLASS(CExtGridCellCheckListComboBox),
            RUNTIME_CLASS(CExtGridCellColor),
            RUNTIME_CLASS(CExtGridCellDateTime),
            RUNTIME_CLASS(CExtGridCellDuration),
            RUNTIME_CLASS(CExtGridCellFile),
            RUNTIME_CLASS(CExtGridCellFileImage),
            RUNTIME_CLASS(CExtGridCellFolder),
            RUNTIME_CLASS(CExtGridCellFont),
            RUNTIME_CLASS(CExtGridCellFontFaceName),
            RUNTIME_CLASS(CExtGridCellHotKey),
            RUNTIME_CLASS(CExtGridCellHyperLink),
            RUNTIME_CLASS(CExtGridCellIPAddress),
            RUNTIME_CLASS(CExtGridCellLL),
            RUNTIME_CLASS(CExtGridCellPicture),
            RUNTIME_CLASS(CExtGridCellPictureRef),
            RUNTIME_CLASS(CExtGridCellProgress),
            RUNTIME_CLASS(CExtGridCellSlider),
            RUNTIME_CLASS(CExtGridCellInplaceSlider)};
}

Bytes StoreCell(CExtGridCell& cell)
{
    return StoreStateBytes([&](CArchive& ar) { return StoreGridCellToArchive(cell, ar, false); });
}

// A loaded cell (on the heap), or null when the record was refused.
CExtGridCell* LoadCell(const Bytes& bytes)
{
    CExtGridCell* pCell = nullptr;
    LoadStateBytes(bytes, [&](CArchive& ar) {
        pCell = LoadGridCellFromArchive(ar, nullptr, false);
        return pCell != nullptr;
    });
    return pCell;
}

struct CellDeleter
{
    void operator()(CExtGridCell* pCell) const { DestroyGridCell(pCell, nullptr, false); }
};
using CellPtr = std::unique_ptr<CExtGridCell, CellDeleter>;

// A cell's record must load again and, stored once more, give the same
// bytes.
bool CellStoresWhatItLoaded(CExtGridCell& cell, long nCase, test_support::FuzzCounts& counts)
{
    const Bytes stored = StoreCell(cell);
    if (stored.empty())
    {
        counts.Fail(nCase, "an accepted cell could not be stored");
        return false;
    }
    CellPtr pAgain(LoadCell(stored));
    if (pAgain == nullptr)
    {
        counts.Fail(nCase, "the record stored from an accepted cell was refused");
        return false;
    }
    if (StoreCell(*pAgain) != stored)
    {
        counts.Fail(nCase, "the record stored from an accepted cell, loaded and stored again, differs");
        return false;
    }
    return true;
}

// Paints the window and the messages it posted.
void PaintNow(CWnd& wnd)
{
    wnd.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    test_support::PumpPending();
}

// The cell grid with its clipboard block paste reachable.
class CFuzzCellGridWnd : public CExtGridWnd
{
public:
    bool PasteBlock(HGLOBAL hBlock, const CPoint& ptAnchor)
    {
        return PasteCellBlock(GBC_PASTE, hBlock, ptAnchor, false, false);
    }
    // The block a copy of the ranges makes (through the drag cache), or no
    // bytes.
    Bytes CopyBlock(const CExtGridRangeSet& ranges)
    {
        SetSelectionRangeSet(ranges, false);
        Bytes bytes;
        if (!CopyCellsCommand(GBC_DRAG_CACHE_COPY, false) || m_hClipboardCache == nullptr)
            return bytes;
        const SIZE_T nSize = ::GlobalSize(m_hClipboardCache);
        if (const BYTE* p = static_cast<const BYTE*>(::GlobalLock(m_hClipboardCache)))
        {
            bytes.assign(p, p + nSize);
            ::GlobalUnlock(m_hClipboardCache);
        }
        FreeDragCache();
        return bytes;
    }
};

// A movable global block holding the bytes (the caller frees it).
HGLOBAL GlobalBlockOf(const Bytes& bytes)
{
    HGLOBAL hBlock = ::GlobalAlloc(GMEM_MOVEABLE, bytes.empty() ? 1 : bytes.size());
    if (hBlock == nullptr)
        return nullptr;
    if (void* p = ::GlobalLock(hBlock))
    {
        if (!bytes.empty())
            std::memcpy(p, bytes.data(), bytes.size());
        ::GlobalUnlock(hBlock);
    }
    return hBlock;
}

struct CellGrid
{
    CFuzzCellGridWnd grid;

    bool Create(HWND hParent)
    {
        if (!grid.Create(CWnd::FromHandle(hParent), CRect(0, 0, 560, 300), 1,
                         CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS | GBS_FOCUS_UNIT_CELLS,
                         WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL))
            return false;
        grid.SetTopOuterRowCount(1, false);
        grid.InsertColumns(0, 6, false);
        grid.InsertRows(0, 8, false);
        return true;
    }
    // The corpus: a record of each class, with a value typed into it and
    // now and then a join span.
    static std::vector<Bytes> Corpus()
    {
        std::vector<Bytes> corpus;
        static const char* const kTexts[] = {"1234,5", "R$ 10", "12/10/2026", "Lote 7", "-3"};
        int i = 0;
        for (CRuntimeClass* pClass : CellClasses())
        {
            CellPtr pCell(static_cast<CExtGridCell*>(pClass->CreateObject()));
            if (pCell == nullptr)
                continue;
            const char* pszText = kTexts[i++ % 5];
            NoThrow([&]() {
                pCell->SetText(pszText);
                return true;
            });
            if (i % 3 == 0)
                pCell->SetJoin(2, 2);
            Bytes bytes = StoreCell(*pCell);
            if (!bytes.empty())
                corpus.push_back(std::move(bytes));
        }
        return corpus;
    }
    // One case: the mutated record loaded; an accepted cell put into the
    // grid (an inner cell or a top header cell), painted, measured and asked
    // for its texts, and the grid's cell stored and loaded again. Answers
    // whether the record was accepted.
    bool Run(const Bytes& input, long nCase, test_support::FuzzCounts& counts)
    {
        CellPtr pLoaded(LoadCell(input));
        if (pLoaded == nullptr)
            return false;
        const int nColumn = static_cast<int>(nCase % 6);
        const int nRow = static_cast<int>((nCase / 6) % 9) - 1; // -1: the header row
        const int nRowType = nRow < 0 ? -1 : 0;
        const int nRowIndex = nRow < 0 ? 0 : nRow;
        if (!grid.AssignCells(nColumn, nRowIndex, pLoaded.get(), 1, 1, 0, nRowType, false))
        {
            counts.Fail(nCase, "an accepted cell could not be put into the grid");
            return true;
        }
        CExtGridCell* pCell = grid.GetCell(nColumn, nRowIndex, 0, nRowType);
        if (pCell == nullptr)
        {
            counts.Fail(nCase, "the grid lost an accepted cell");
            return true;
        }
        CString strText;
        pCell->GetText(strText);
        pCell->GetTextForEditing(strText);
        grid.BestFitColumn(nColumn, 0, true, true, false, false);
        grid.BestFitRow(nRowIndex, nRowType, true, true, false, false);
        PaintNow(grid);
        CellStoresWhatItLoaded(*pCell, nCase, counts);
        // Back to an empty cell, so that joins and extents do not pile up.
        grid.AssignCells(nColumn, nRowIndex, nullptr, 1, 1, 0, nRowType, false);
        return true;
    }
    // The block corpus: a copy of four columns by three rows of cells of
    // several classes with a join, as a clipboard block and as a drag block
    // (the drag origin after the reserved words, the second one 0).
    std::vector<Bytes> BlockCorpus(const std::vector<Bytes>& cellCorpus)
    {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
            {
                CellPtr pCell(LoadCell(cellCorpus[static_cast<size_t>(r * 4 + c) * 3 % cellCorpus.size()]));
                if (pCell != nullptr)
                {
                    pCell->SetJoin(1, 1);
                    grid.AssignCells(c, r, pCell.get(), 1, 1, 0, 0, false);
                }
            }
        grid.JoinCells(2, 2, 1, 1);
        std::vector<Bytes> corpus;
        const Bytes clipboard = grid.CopyBlock(CExtGridRangeSet(CRect(0, 0, 3, 2)));
        if (clipboard.size() < 12)
            return corpus;
        corpus.push_back(clipboard);
        Bytes drag(clipboard.begin(), clipboard.begin() + 12);
        for (const BYTE b : {1, 0, 0, 0, 1, 0, 0, 0})
            drag.push_back(b);
        drag.insert(drag.end(), clipboard.begin() + 12, clipboard.end());
        corpus.push_back(drag);
        grid.JoinCells(1, 1, 1, 1);
        grid.AssignCells(0, 0, nullptr, 6, 8, 0, 0, false);
        return corpus;
    }
    // One block case: a clipboard block pasted below the copied cells and
    // painted, its pasted range copied and read again; a drag block read.
    bool RunBlock(const Bytes& input, bool bDrag, long nCase, test_support::FuzzCounts& counts)
    {
        HGLOBAL hBlock = GlobalBlockOf(input);
        if (hBlock == nullptr)
            return false;
        bool bAccepted = false;
        if (bDrag)
        {
            CExtGridWnd::for_each_accmd_range_t loaded(GBC_PASTE, grid, CExtGridRangeSet(), 0);
            CExtGridCellBlock block(CExtGridCellBlock::DRAG);
            bAccepted = block.Read(hBlock, loaded);
        }
        else
        {
            bAccepted = grid.PasteBlock(hBlock, CPoint(0, 4));
            if (bAccepted)
            {
                PaintNow(grid);
                const Bytes again = grid.CopyBlock(CExtGridRangeSet(CRect(0, 4, 5, 7)));
                HGLOBAL hAgain = again.empty() ? nullptr : GlobalBlockOf(again);
                CExtGridWnd::for_each_accmd_range_t reread(GBC_PASTE, grid, CExtGridRangeSet(), 0);
                CExtGridCellBlock block;
                if (hAgain == nullptr || !block.Read(hAgain, reread))
                    counts.Fail(nCase, "the block copied from pasted cells was refused");
                if (hAgain != nullptr)
                    ::GlobalFree(hAgain);
                grid.AssignCells(0, 4, nullptr, 6, 4, 0, 0, false);
            }
        }
        ::GlobalFree(hBlock);
        return bAccepted;
    }
};

// ---- VARIANT records, range sets, sort orders -------------------------------

std::vector<Bytes> VariantCorpus()
{
    std::vector<Bytes> corpus;
    std::vector<VARIANT> values(6);
    for (VARIANT& var : values)
        ::VariantInit(&var);
    values[0].vt = VT_I4;
    values[0].lVal = -1234;
    values[1].vt = VT_R8;
    values[1].dblVal = 1234.5678;
    values[2].vt = VT_BSTR;
    values[2].bstrVal = ::SysAllocString(L"Lance m\u00ednimo");
    values[3].vt = VT_DATE;
    values[3].date = 46000.5;
    values[4].vt = VT_CY;
    values[4].cyVal.int64 = 123456789;
    values[5].vt = VT_BOOL;
    values[5].boolVal = VARIANT_TRUE;
    for (VARIANT& var : values)
    {
        corpus.push_back(StoreStateBytes([&](CArchive& ar) { return SUCCEEDED(SerializeVariantToArchive(&var, ar)); }));
        ::VariantClear(&var);
    }
    return corpus;
}

Bytes StoreVariant(VARIANT& var)
{
    return StoreStateBytes([&](CArchive& ar) { return SUCCEEDED(SerializeVariantToArchive(&var, ar)); });
}

// A VARIANT record: an accepted one stores one that loads again, the same.
bool RunVariant(const Bytes& input, long nCase, test_support::FuzzCounts& counts)
{
    VARIANT var;
    ::VariantInit(&var);
    const bool bLoaded = LoadStateBytes(
        input, [&](CArchive& ar) { return NoThrow([&]() { return SUCCEEDED(SerializeVariantToArchive(&var, ar)); }); });
    if (!bLoaded)
    {
        ::VariantClear(&var);
        return false;
    }
    const Bytes stored = StoreVariant(var);
    ::VariantClear(&var);
    VARIANT again;
    ::VariantInit(&again);
    if (stored.empty() || !LoadStateBytes(stored, [&](CArchive& ar) {
            return NoThrow([&]() { return SUCCEEDED(SerializeVariantToArchive(&again, ar)); });
        }))
        counts.Fail(nCase, "the VARIANT stored from an accepted one was refused");
    else if (StoreVariant(again) != stored)
        counts.Fail(nCase, "the VARIANT stored from an accepted one, loaded and stored again, differs");
    ::VariantClear(&again);
    return true;
}

// A CObject state (range set, sort order) through its Serialize: an
// accepted one stores one that loads again, the same; a refused sort order
// keeps the order it had.
template <class T>
struct SerialTarget
{
    T value;
    Bytes Save()
    {
        return StoreStateBytes([&](CArchive& ar) {
            value.Serialize(ar);
            return true;
        });
    }
    bool Load(const Bytes& bytes)
    {
        return LoadStateBytes(bytes, [&](CArchive& ar) {
            return NoThrow([&]() {
                value.Serialize(ar);
                return true;
            });
        });
    }
};

// ---- item-id lists -----------------------------------------------------------

Bytes StorePidl(CExtPIDL& pidl)
{
    return StoreStateBytes([&](CArchive& ar) { return pidl.Serialize(ar); });
}

bool LoadPidl(CExtPIDL& pidl, const Bytes& bytes)
{
    return LoadStateBytes(bytes, [&](CArchive& ar) { return pidl.Serialize(ar); });
}

// The lists of the drives folder, of a folder two levels below it, of the
// desktop (the empty list) and no list; and a list of three records of
// 1, 14 and 200 data bytes (a shell list's sizes are its own).
std::vector<Bytes> PidlCorpus()
{
    std::vector<Bytes> corpus;
    CExtPIDL drives, folder, desktop, none;
    if (!drives.SetSpecialFolder(nullptr, CSIDL_DRIVES) || !folder.SetFromPath("C:\\windows\\system32", nullptr) ||
        !desktop.SetSpecialFolder(nullptr, CSIDL_DESKTOP))
        return corpus;
    for (CExtPIDL* pPidl : {&drives, &folder, &desktop, &none})
        corpus.push_back(StorePidl(*pPidl));
    Bytes records;
    for (const int nData : {1, 14, 200})
    {
        records.push_back(BYTE(nData + 2));
        records.push_back(0);
        records.insert(records.end(), size_t(nData), BYTE(nData));
    }
    records.insert(records.end(), 2, 0);
    CExtPIDL synthetic(reinterpret_cast<LPCITEMIDLIST>(records.data()));
    corpus.push_back(StorePidl(synthetic));
    return corpus;
}

// One item-id list: a refused one leaves no list; an accepted one has its
// records walked (count, last record, desktop tests, a copy) and stores a
// list that loads again, the same.
bool RunPidl(const Bytes& input, long nCase, test_support::FuzzCounts& counts)
{
    CExtPIDL pidl;
    if (!LoadPidl(pidl, input))
    {
        if (pidl.GetPtr() != nullptr)
            counts.Fail(nCase, "a refused item-id list left a list");
        return false;
    }
    const Bytes stored = StorePidl(pidl);
    CExtPIDL copy(pidl);
    if (const LPCITEMIDLIST pList = pidl.GetPtr())
    {
        const UINT nCount = PidlGetCount(pList);
        if ((nCount == 0) != pidl.IsEmpty() || pidl.IsDesktopChild() != (nCount <= 1) ||
            PidlGetSize(pList) + 5 != stored.size())
            counts.Fail(nCase, "an accepted item-id list walks as another list than it stored");
        // Its parent and its last record combined again make the same list.
        LPITEMIDLIST pParent = nullptr;
        if (PidlCopyParent(pList, &pParent) >= 0)
        {
            CExtPIDL parent;
            parent.Attach(pParent);
            const CExtPIDL combined(parent, pidl.GetLastItemId());
            if (PidlGetSize(combined) != PidlGetSize(pList) ||
                std::memcmp(combined.GetPtr(), pList, PidlGetSize(pList)) != 0)
                counts.Fail(nCase, "an accepted item-id list does not split into its parent and last record");
        }
    }
    CExtPIDL again;
    if (stored.empty() || !LoadPidl(again, stored))
        counts.Fail(nCase, "the item-id list stored from an accepted one was refused");
    else if (StorePidl(again) != stored || StorePidl(copy) != stored)
        counts.Fail(nCase, "the item-id list stored from an accepted one, loaded and stored again, differs");
    return true;
}

// ---- window states ------------------------------------------------------------

class CFuzzReportGrid : public CExtReportGridWnd
{
public:
    // No message boxes while loading a state.
    void ShowMaxGroupCountMessage() override {}
    void ShowCannotGroupSortMessage(const CExtReportGridSortOrder&, INT, bool) override {}
};

struct ReportGrid
{
    CFuzzReportGrid grid;
    CExtReportGridColumn* pColumns[3] = {};

    bool Create(HWND hParent)
    {
        if (!grid.Create(CWnd::FromHandle(hParent), CRect(0, 310, 560, 560), 2, 0, WS_CHILD | WS_VISIBLE))
            return false;
        static const char* const kNames[3] = {"Lote", "Cidade", "Valor"};
        for (int i = 0; i < 3; ++i)
            if ((pColumns[i] = grid.AddColumn(kNames[i], i == 2 ? "Valores" : nullptr, true, false)) == nullptr)
                return false;
        static const char* const kRows[4][3] = {
            {"L1", "Recife", "10"}, {"L2", "Natal", "20"}, {"L3", "Recife", "30"}, {"L4", "Belém", "40"}};
        for (const auto& row : kRows)
        {
            CTypedPtrArray<CPtrArray, CExtReportGridItem*> arr;
            arr.SetSize(1);
            if (!grid.InsertItems(arr, false, false))
                return false;
            for (int i = 0; i < 3; ++i)
                if (CExtGridCell* pCell =
                        grid.GetItemCell(pColumns[i], arr[0], RUNTIME_CLASS(CExtGridCellString), false, false))
                    pCell->SetText(row[i]);
        }
        grid.UpdateScrollBars();
        return true;
    }
    // Two real layouts and column states: as made, and grouped by a column
    // and sorted by another with filters set.
    void Corpus(std::vector<Bytes>& layouts, std::vector<Bytes>& columnStates)
    {
        layouts.push_back(SaveLayout());
        columnStates.push_back(SaveColumns());
        CExtReportGridSortOrder order;
        order.Insert(pColumns[1], -1, true);
        order.Insert(pColumns[2], -1, false);
        order.SetGroupCount(1);
        grid.SetSortOrder(order, false, true);
        pColumns[0]->SetConditionTextAt(CExtGridCellHeaderFilter::COND_BEGINS, "L");
        pColumns[1]->GetShownValues().AddValue("Recife");
        pColumns[1]->ModifyFilterFlags(0, CExtGridCellHeaderFilter::FILTER_SHOW_ALL);
        layouts.push_back(SaveLayout());
        columnStates.push_back(SaveColumns());
    }
    Bytes SaveLayout()
    {
        return StoreStateBytes([&](CArchive& ar) { return grid.SerializeState(ar, true, true, false); });
    }
    Bytes SaveColumns()
    {
        return StoreStateBytes([&](CArchive& ar) { return grid.SerializeColumnStates(ar, false, false); });
    }
};

struct ReportLayoutTarget
{
    ReportGrid& report;
    Bytes Save() { return report.SaveLayout(); }
    bool Load(const Bytes& bytes)
    {
        return LoadStateBytes(bytes, [&](CArchive& ar) { return report.grid.SerializeState(ar, true, true, false); });
    }
};

struct ReportColumnsTarget
{
    ReportGrid& report;
    Bytes Save() { return report.SaveColumns(); }
    bool Load(const Bytes& bytes)
    {
        return LoadStateBytes(bytes, [&](CArchive& ar) { return report.grid.SerializeColumnStates(ar, false, false); });
    }
};

// A grid with a top filter row over three columns of values.
struct FilterRowGrid
{
    CExtGridWnd grid;

    bool Create(HWND hParent)
    {
        if (!grid.Create(CWnd::FromHandle(hParent), CRect(570, 0, 900, 300), 3,
                         CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS | GBS_FOCUS_UNIT_CELLS,
                         WS_CHILD | WS_VISIBLE))
            return false;
        grid.SetTopOuterRowCount(1, false);
        grid.InsertColumns(0, 3, false);
        grid.InsertRows(0, 6, false);
        for (int c = 0; c < 3; ++c)
        {
            if (grid.GetCell(c, 0, 0, -1, RUNTIME_CLASS(CExtGridCellHeaderFilter)) == nullptr)
                return false;
            for (int r = 0; r < 6; ++r)
                if (CExtGridCell* pCell = grid.GetCell(c, r, 0, 0, RUNTIME_CLASS(CExtGridCellString)))
                    pCell->SetText(CString(char('a' + (r + c) % 3)));
        }
        return true;
    }
    CExtGridCellHeaderFilter* Filter(int nColumn)
    {
        return DYNAMIC_DOWNCAST(CExtGridCellHeaderFilter, grid.GetCell(nColumn, 0, 0, -1));
    }
    std::vector<Bytes> Corpus()
    {
        std::vector<Bytes> corpus{Save()};
        Filter(0)->SetConditionTextAt(CExtGridCellHeaderFilter::COND_NOT_EQUAL, "a");
        Filter(2)->GetShownValues().AddValue("b");
        Filter(2)->GetShownValues().AddValue("c");
        Filter(2)->ModifyFilterFlags(0, CExtGridCellHeaderFilter::FILTER_SHOW_ALL);
        corpus.push_back(Save());
        return corpus;
    }
    Bytes Save()
    {
        return StoreStateBytes(
            [&](CArchive& ar) { return grid.SerializeColumnHeaderFilters(ar, true, 0, false, false); });
    }
    bool Load(const Bytes& bytes)
    {
        return LoadStateBytes(
            bytes, [&](CArchive& ar) { return grid.SerializeColumnHeaderFilters(ar, true, 0, false, false); });
    }
};

// ---- formula texts ---------------------------------------------------------------

const char* const kFormulaCorpus[] = {
    "=SUM(A1:B3)*2",
    "=IF(A1>B2;\"sim\";\"n\u00e3o\")",
    "=CONCATENATE(A1;\" \";TEXT(B1;\"0,00\"))",
    "=AVERAGE(A1:A8)-MIN(B1:B8)/MAX(C1:C8)",
    "=VLOOKUP(A1;A1:C8;2;FALSE)",
    "=ROUND(SQRT(ABS(C3));2)&\"x\"",
    "=A1+B1+C1+D1+E1+F1+G1+H1",
    "=DATE(2026;12;15)+A2",
    "=((((A1))))",
    "=SUM(A:A)",
    "1234,5",
    "texto",
};

void RunFormula(CExtFormulaGridWnd& sheet, const Bytes& text, long nCase)
{
    std::string strText(text.begin(), text.end());
    for (char& ch : strText)
        if (ch == '\0')
            ch = ' ';
    const LONG nColumn = nCase % 8, nRow = (nCase / 8) % 8;
    NoThrow([&]() { return sheet.SetCellFormulaText(nColumn, nRow, strText.c_str(), true, true, true); });
    NoThrow([&]() { return sheet.RecalcRange(nullptr, false) >= 0; });
    PaintNow(sheet);
}

} // namespace

// `--replay-cell FILE OUT`: loads a dumped cell record, stores it (OUT.1),
// loads that and stores it again (OUT.2). Answers 0 when both are the same.
int ReplayCell(const char* pszFile, const char* pszOut)
{
    Bytes input;
    if (FILE* f = std::fopen(pszFile, "rb"))
    {
        for (int ch = std::fgetc(f); ch != EOF; ch = std::fgetc(f))
            input.push_back(static_cast<BYTE>(ch));
        std::fclose(f);
    }
    CellPtr pCell(LoadCell(input));
    if (pCell == nullptr)
    {
        std::printf("refused\n");
        return 2;
    }
    const Bytes first = StoreCell(*pCell);
    CellPtr pAgain(LoadCell(first));
    const Bytes second = pAgain != nullptr ? StoreCell(*pAgain) : Bytes();
    int nSuffix = 1;
    for (const Bytes* pBytes : {&first, &second})
        if (FILE* f = std::fopen((std::string(pszOut) + "." + std::to_string(nSuffix++)).c_str(), "wb"))
        {
            std::fwrite(pBytes->data(), 1, pBytes->size(), f);
            std::fclose(f);
        }
    std::printf("stored again the same %d\n", first == second);
    return first == second ? 0 : 1;
}

int main(int argc, char** argv)
{
    if (argc >= 4 && std::string(argv[1]) == "--replay-cell")
    {
        InstallToolkitServices();
        return ReplayCell(argv[2], argv[3]);
    }
    test_support::FuzzRun run(argc, argv, kGridWatchdogSeconds);
    InstallToolkitServices();
    CExtShellLock shell;

    test_support::FuzzRun::SetUpStep("the grid windows created");
    test_support::TestWindow parent(920, 580);
    CellGrid cells;
    ReportGrid report;
    FilterRowGrid filters;
    CExtFormulaGridWnd sheet;
    if (!cells.Create(parent) || !report.Create(parent) || !filters.Create(parent) ||
        !sheet.Create(CWnd::FromHandle(parent), CRect(570, 310, 900, 570), 4, 0, WS_CHILD | WS_VISIBLE) ||
        !sheet.InitSpreadsheet(8, 8))
    {
        std::fprintf(stderr, "the windows could not be made\n");
        return 2;
    }
    test_support::FuzzRun::SetUpStep("the grid windows shown");
    parent.ShowAndPaint();
    test_support::FuzzRun::SetUpStep("the cell records made");
    const std::vector<Bytes> cellCorpus = CellGrid::Corpus();
    const std::vector<Bytes> blockCorpus = cells.BlockCorpus(cellCorpus);
    test_support::FuzzRun::SetUpStep("the VARIANTs made");
    const std::vector<Bytes> variantCorpus = VariantCorpus();
    test_support::FuzzRun::SetUpStep("the report layouts made");
    std::vector<Bytes> layoutCorpus, columnCorpus;
    report.Corpus(layoutCorpus, columnCorpus);
    test_support::FuzzRun::SetUpStep("the filter rows made");
    const std::vector<Bytes> filterCorpus = filters.Corpus();
    std::vector<Bytes> rangeCorpus, orderCorpus, propertyCorpus;
    {
        SerialTarget<CExtPropertyStore> store;
        auto* pCategory = new CExtPropertyCategory("Lote");
        CExtGridCellNumber number;
        number.AssignDouble(1234.5);
        CExtGridCellString text;
        text.SetText("Recife");
        auto* pValue = new CExtPropertyValue("Valor", &number, nullptr);
        auto* pCity = new CExtPropertyValue("Cidade", &text, &text);
        if (!pCategory->InsertChild(pValue, -1) || !pCategory->InsertChild(pCity, -1) ||
            !store.value.InsertChild(pCategory, -1))
            return 2;
        propertyCorpus.push_back(store.Save());
        SerialTarget<CExtGridRangeSet> ranges;
        ranges.value.Add(CRect(0, 0, 5, 7));
        ranges.value.Add(CRect(2, 9, 3, 12));
        rangeCorpus.push_back(ranges.Save());
        SerialTarget<CExtGridDataSortOrder> order;
        order.value.Add(3, true);
        order.value.Add(0, false);
        orderCorpus.push_back(order.Save());
    }
    test_support::FuzzRun::SetUpStep("the item-id lists made");
    const std::vector<Bytes> pidlCorpus = PidlCorpus();
    std::vector<Bytes> formulaCorpus;
    for (const char* pszFormula : kFormulaCorpus)
        formulaCorpus.emplace_back(pszFormula, pszFormula + std::strlen(pszFormula));
    if (cellCorpus.size() < CellClasses().size() || layoutCorpus.size() != 2 || columnCorpus.size() != 2 ||
        filterCorpus.size() != 2 || blockCorpus.size() != 2 || pidlCorpus.size() != 5 || rangeCorpus[0].empty() ||
        orderCorpus[0].empty())
    {
        std::fprintf(stderr, "the corpus could not be made (%zu cell records)\n", cellCorpus.size());
        return 2;
    }
    ReportLayoutTarget layoutTarget{report};
    ReportColumnsTarget columnsTarget{report};
    SerialTarget<CExtGridRangeSet> rangeTarget;
    SerialTarget<CExtGridDataSortOrder> orderTarget;
    SerialTarget<CExtPropertyStore> propertyTarget;

    // Each case draws from its own generator (FuzzRun::CaseRandom).
    std::mt19937 rng;
    test_support::FuzzCounts tally;
    enum
    {
        kCells,
        kVariants,
        kRanges,
        kOrders,
        kLayouts,
        kColumns,
        kFilters,
        kFormulas,
        kBlocks,
        kProperties,
        kPidls,
        kKinds
    };
    static const char* const kKindNames[kKinds] = {"cell records",   "VARIANTs",        "range sets",   "sort orders",
                                                   "report layouts", "column states",   "filter rows",  "formula texts",
                                                   "cell blocks",    "property stores", "item-id lists"};
    // Of every 16 cases: 4 cell records, 2 formula texts, 2 cell blocks, one
    // of each other reader.
    static const int kSchedule[16] = {kCells, kVariants, kCells, kRanges,  kCells,    kOrders, kBlocks,   kLayouts,
                                      kPidls, kColumns,  kCells, kFilters, kFormulas, kBlocks, kFormulas, kProperties};
    long nCases = run.First();
    long nRun[kKinds] = {}, nAccepted[kKinds] = {};
    const auto fnPick = [&](const std::vector<Bytes>& corpus) -> const Bytes& { return corpus[rng() % corpus.size()]; };
    // A window state (report layout, column states, filter row): the mutated
    // state loaded twice (after a real one now and then), the window
    // painted, what it then stores loaded and stored again. With
    // LEILAO_FUZZ_DUMP set, a failing case's input and the state the window
    // had before it are written there.
    const bool bDumping = test_support::IsDumpingFuzzCases();
    const auto fnWindowState = [&](auto& target, const std::vector<Bytes>& corpus, CWnd& wnd) {
        const Bytes& restart = fnPick(corpus);
        const Bytes input = test_support::MutateStoredState(fnPick(corpus), rng);
        const Bytes before = bDumping ? target.Save() : Bytes();
        const long nFailuresBefore = tally.nFailures;
        const bool bApplied = test_support::LoadMutatedTwice(target, restart, input, nCases, tally);
        PaintNow(wnd);
        if (bApplied)
            test_support::StoresWhatItApplied(target, nCases, tally);
        if (tally.nFailures != nFailuresBefore)
        {
            test_support::DumpFuzzCase(nCases, "", input);
            test_support::DumpFuzzCase(nCases, "_before", nCases % 16 == 0 ? restart : before);
        }
        return bApplied;
    };
    for (; run.Begin(nCases); ++nCases)
    {
        rng = run.CaseRandom(nCases);
        const int nKind = kSchedule[nCases % 16];
        ++nRun[nKind];
        // The input of a cell, VARIANT, range, order, property, list or
        // block case, written out when the case fails.
        Bytes input;
        const long nFailuresBefore = tally.nFailures;
        bool bAccepted = false;
        switch (nKind)
        {
        case kCells:
            input = test_support::MutateStoredState(fnPick(cellCorpus), rng);
            bAccepted = cells.Run(input, nCases, tally);
            break;
        case kVariants:
            input = test_support::MutateStoredState(fnPick(variantCorpus), rng);
            bAccepted = RunVariant(input, nCases, tally);
            break;
        case kRanges:
            input = test_support::MutateStoredState(fnPick(rangeCorpus), rng);
            bAccepted = rangeTarget.Load(input);
            if (bAccepted)
                test_support::StoresWhatItApplied(rangeTarget, nCases, tally);
            break;
        case kOrders:
            input = test_support::MutateStoredState(orderCorpus[0], rng);
            bAccepted = test_support::LoadMutatedTwice(orderTarget, orderCorpus[0], input, nCases, tally);
            if (bAccepted)
                test_support::StoresWhatItApplied(orderTarget, nCases, tally);
            break;
        case kLayouts:
            bAccepted = fnWindowState(layoutTarget, layoutCorpus, report.grid);
            break;
        case kColumns:
            bAccepted = fnWindowState(columnsTarget, columnCorpus, report.grid);
            break;
        case kFilters:
            bAccepted = fnWindowState(filters, filterCorpus, filters.grid);
            break;
        case kProperties:
            input = test_support::MutateStoredState(propertyCorpus[0], rng);
            bAccepted = propertyTarget.Load(input);
            if (bAccepted)
                test_support::StoresWhatItApplied(propertyTarget, nCases, tally);
            break;
        case kPidls:
            input = test_support::MutateStoredState(fnPick(pidlCorpus), rng);
            bAccepted = RunPidl(input, nCases, tally);
            break;
        case kBlocks:
        {
            const bool bDrag = rng() % 2 != 0;
            input = test_support::MutateStoredState(blockCorpus[bDrag ? 1 : 0], rng);
            bAccepted = cells.RunBlock(input, bDrag, nCases, tally);
            break;
        }
        default:
        {
            const Bytes& formula = fnPick(formulaCorpus);
            RunFormula(sheet, rng() % 4 == 0 ? formula : test_support::MutateStoredState(formula, rng), nCases);
            bAccepted = true;
            break;
        }
        }
        nAccepted[nKind] += bAccepted ? 1 : 0;
        if (tally.nFailures != nFailuresBefore && !input.empty())
            test_support::DumpFuzzCase(nCases, "", input);
    }
    std::printf("%ld cases, %s, in %.1f s:", nCases - run.First(), run.Describe().c_str(), run.Elapsed());
    for (int i = 0; i < kKinds; ++i)
        std::printf("%s %ld %s (%ld applied, %ld refused)", i == 0 ? "" : ",", nRun[i], kKindNames[i], nAccepted[i],
                    nRun[i] - nAccepted[i]);
    const test_support::GuardHeapCounts counts = test_support::GetGuardHeapCounts();
    std::printf("; %ld failures; %zu blocks on guarded pages, %zu from the C heap\n", tally.nFailures, counts.nGuarded,
                counts.nUnguarded);
    sheet.DestroyWindow();
    filters.grid.DestroyWindow();
    report.grid.DestroyWindow();
    cells.grid.DestroyWindow();
    return tally.nFailures == 0 && !run.TimedOut() ? 0 : 1;
}
