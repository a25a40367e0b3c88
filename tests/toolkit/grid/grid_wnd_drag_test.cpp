// Drag and drop of cells: real drags between two grids of one process
// (the platform's drag loop, driven by real input), blocks as another
// process would hand them over (a hand-made data object: malformed, with a
// class that is no cell, with huge counts) and the drop target's
// registration.
#include <gtest/gtest.h>

#include "framework/app.h"
#include "tests/support/pixel_capture.h"
#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/grid/test_cell.h"
#include "toolkit/grid/grid_wnd.h"
#include "toolkit/grid/grid_wnd_clipboard.h"
#include "toolkit/grid/grid_wnd_drag.h"

#include <cstring>
#include <string>
#include <vector>

// A test cell that counts how often it is cleared by the grid's command.
class CDragCountingCell : public CTestGridCell
{
    DECLARE_DYNCREATE(CDragCountingCell)
public:
    // The default argument also makes this the default constructor that DECLARE_DYNCREATE needs to
    // create the cell from its runtime class.
    explicit CDragCountingCell(CExtGridDataProvider* pDataProvider = nullptr) : CTestGridCell(pDataProvider) {}
    // Counts calls carrying GBC_CLEAR before handing every command on unchanged, so the cell
    // behaves as its base does and the count rises whatever the base answers.
    bool OnBeforeAccelCommand(DWORD dwCommand, CExtGridWnd* pGrid, CArchive* pArchive, LONG nColNo,
                              LONG nRowNo) override
    {
        if (dwCommand == GBC_CLEAR)
            ++s_nClears;
        return CTestGridCell::OnBeforeAccelCommand(dwCommand, pGrid, pArchive, nColNo, nRowNo);
    }
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneAs(*this, pMalloc); }
    // Static because the grids create the cells themselves, so a test has no instance to ask. It
    // sums over both grids; SetUp and the end of MakeGrids set it back to zero.
    static int s_nClears;
};
IMPLEMENT_DYNCREATE(CDragCountingCell, CTestGridCell)
int CDragCountingCell::s_nClears = 0;

// A serializable class that is no cell, its name as long as the counting
// cell's.
class CDragNotAGridCell : public CObject
{
    // DECLARE_SERIAL registers the class by name, so a block that names it can be resolved to a
    // real runtime class. The check that it is a cell then has to reject it, not a failed lookup.
    DECLARE_SERIAL(CDragNotAGridCell)
public:
    // Counts constructions. The block test expects zero, meaning that the class is turned down
    // before an object of it is made.
    static int s_nMade;
    CDragNotAGridCell() { ++s_nMade; }
};
IMPLEMENT_SERIAL(CDragNotAGridCell, CObject, 1)
int CDragNotAGridCell::s_nMade = 0;

namespace {

class CDragTestGridWnd : public CExtGridWnd
{
public:
    // Builds the grid in the order it needs: the scroll bar flag before the window exists, columns
    // and rows once it does. Returns false without inserting anything if the window can't be
    // created. The top outer rows come on top of nRows.
    bool CreateAt(HWND hParent, const CRect& rc, int nColumns, int nRows, int nTopOuterRows = 0)
    {
        m_wScrollWndFlags |= HideScrollBars;
        if (!Create(CWnd::FromHandle(hParent), rc, 1,
                    CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS | GBS_FOCUS_UNIT_CELLS |
                        GBS_MULTIPLE_RANGES,
                    WS_CHILD | WS_VISIBLE))
            return false;
        InsertColumns(0, nColumns, false);
        InsertRows(0, nRows, false);
        SetTopOuterRowCount(nTopOuterRows, true);
        return true;
    }
    // Keeps each notification instead of just the last, so a test can tell a drag that finished
    // once from one that finished twice or not at all.
    void OnDragDropFinished(bool bNothingDropped) override { m_vecFinished.push_back(bNothingDropped); }
    // Keys held during the drag: under the test display a Ctrl sent as
    // input is dropped again by the next mouse move, so the copy case adds
    // it to what the platform's drag loop reports.
    DROPEFFECT OnGridDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override
    {
        return CExtGridWnd::OnGridDragOver(pWnd, pDataObject, dwKeyState | m_dwHeldKeys, point);
    }
    // Key flags ORed into what OnGridDragOver receives; zero adds nothing. They must be set on the
    // grid being dragged over, since its own override reads them.
    DWORD m_dwHeldKeys = 0;
    std::vector<bool> m_vecFinished;

    void SetText(int nColumn, int nRow, LPCTSTR pszText)
    {
        // Asks for the counting class so that a later GBC_CLEAR is counted, and so that the drag
        // block holds the class name that ReplaceDragText looks for.
        GetCell(nColumn, nRow, 0, 0, RUNTIME_CLASS(CDragCountingCell))->SetText(pszText);
    }
    // The texts of one row, "." for an empty or missing cell.
    std::string RowTexts(int nRow)
    {
        std::string s;
        for (int c = 0; c < GetInnerColumnCount(); ++c)
        {
            CString str;
            // Unlike in SetText, no class is given and a null result is expected: a missing cell
            // leaves the string empty and shows as a dot.
            if (CExtGridCell* pCell = GetCell(c, nRow, 0, 0, nullptr, false, false))
                pCell->GetText(str);
            // One piece per column, so with one-letter texts the string index is the column: "A"
            // and "B" in columns 0 and 1 of four give "AB..". Building a std::string from
            // GetString needs a build where TCHAR is char.
            s += str.IsEmpty() ? std::string(".") : std::string(str.GetString());
        }
        return s;
    }
    // The centre of a cell in screen coordinates.
    CPoint ScreenCentre(int nColumn, int nRow, int nRowType = 0)
    {
        CRect rc;
        // EXPECT instead of ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(GetCellRect(nColumn, nRow, 0, nRowType, nullptr, &rc));
        ClientToScreen(&rc);
        return rc.CenterPoint();
    }
    // The drop state a drag-over leaves: the dragged ranges with their data
    // origin over the drop cell.
    void ShowDropOver(const CExtGridRangeSet& ranges, CPoint ptDataOrigin, CPoint ptDrop)
    {
        // Writes the state directly, with no drag and no repaint, so the outline shows up at the
        // next painting. The ranges stay in source coordinates; the painting has to shift them by
        // the drop cell minus the data origin.
        m_rangesDropTarget = ranges;
        m_arrDragState[DS_DATA_ORIGIN_COLUMN] = ptDataOrigin.x;
        m_arrDragState[DS_DATA_ORIGIN_ROW] = ptDataOrigin.y;
        m_nDropColumn = ptDrop.x;
        m_nDropRow = ptDrop.y;
    }
    // Makes the hit test result that a press on the cell's centre would give. The point goes back
    // to client coordinates, which HitTest works in here.
    CExtGridHitTestInfo HitAt(int nColumn, int nRow)
    {
        CPoint pt = ScreenCentre(nColumn, nRow);
        ScreenToClient(&pt);
        CExtGridHitTestInfo hit(pt);
        HitTest(hit);
        return hit;
    }
};

// A data object as another process hands it over: one block under one
// format.
class CHandMadeDataObject : public IDataObject
{
public:
    // Takes the bytes by value, so each object owns its copy and the block it was made from can be
    // used for further cases.
    CHandMadeDataObject(CLIPFORMAT cfFormat, std::vector<BYTE> vecBytes)
        : m_cfFormat(cfFormat), m_vecBytes(std::move(vecBytes))
    {}
    virtual ~CHandMadeDataObject() {}
    STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override
    {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDataObject))
        {
            *ppv = static_cast<IDataObject*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // The objects live on the test's stack, so references are not counted: the fixed non-zero
    // results keep callers content and Release never deletes. QueryInterface can therefore hand
    // out the pointer without calling AddRef.
    STDMETHOD_(ULONG, AddRef)() override { return 2; }
    STDMETHOD_(ULONG, Release)() override { return 1; }
    // Hands out a fresh copy of the bytes on each call. With pUnkForRelease null, the receiver
    // owns the memory and frees it when it releases the medium.
    STDMETHOD(GetData)(FORMATETC* pFormat, STGMEDIUM* pMedium) override
    {
        if (QueryGetData(pFormat) != S_OK)
            return DV_E_FORMATETC;
        HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, m_vecBytes.size());
        // A movable block of zero bytes has no memory to lock, so an empty vector must skip the
        // copy.
        if (!m_vecBytes.empty())
            std::memcpy(::GlobalLock(h), m_vecBytes.data(), m_vecBytes.size());
        ::GlobalUnlock(h);
        pMedium->tymed = TYMED_HGLOBAL;
        pMedium->hGlobal = h;
        pMedium->pUnkForRelease = nullptr;
        return S_OK;
    }
    STDMETHOD(GetDataHere)(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    STDMETHOD(QueryGetData)(FORMATETC* pFormat) override
    {
        // tymed is a set of flags: a caller that accepts several media still matches as long as
        // global memory is among them. The other fields of the request are not looked at.
        return pFormat != nullptr && pFormat->cfFormat == m_cfFormat && (pFormat->tymed & TYMED_HGLOBAL) != 0
                   ? S_OK
                   : DV_E_FORMATETC;
    }
    STDMETHOD(GetCanonicalFormatEtc)(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    STDMETHOD(SetData)(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    STDMETHOD(EnumFormatEtc)(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    STDMETHOD(DAdvise)(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHOD(DUnadvise)(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHOD(EnumDAdvise)(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    CLIPFORMAT m_cfFormat;
    std::vector<BYTE> m_vecBytes;
};

// Overwrites four bytes in place, in the machine's byte order. There is no bounds check, so the
// caller must keep nOffset + 4 within the block.
void PutDragWord(std::vector<BYTE>& vecBytes, size_t nOffset, LONG nValue)
{
    std::memcpy(vecBytes.data() + nOffset, &nValue, sizeof(nValue));
}

// Replaces the first occurrence and stops. Both names must have the same length, otherwise
// everything behind the name would shift and the block would be broken in more ways than the case
// means to test.
void ReplaceDragText(std::vector<BYTE>& vecBytes, const char* pszFrom, const char* pszTo)
{
    const size_t nLength = std::strlen(pszFrom);
    ASSERT_EQ(nLength, std::strlen(pszTo));
    // Written as a sum, since size minus length would wrap around for a block shorter than the
    // name.
    for (size_t i = 0; i + nLength <= vecBytes.size(); ++i)
    {
        if (std::memcmp(vecBytes.data() + i, pszFrom, nLength) == 0)
        {
            std::memcpy(vecBytes.data() + i, pszTo, nLength);
            return;
        }
    }
    FAIL() << "no " << pszFrom << " in the block";
}

class GridWndDragTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // OLE has to be initialised on the thread before drop targets can be registered or a drag
        // can run.
        ASSERT_TRUE(AfxOleInit());
        m_parent.ShowAndPaint();
        CDragCountingCell::s_nClears = 0;
    }
    // Grid A: 4 x 4 with "A" and "B" at (0, 0) and (1, 0), both selected;
    // grid B: 3 x 4 under one top outer row. Both drop targets.
    void MakeGrids(CDragTestGridWnd& a, CDragTestGridWnd& b)
    {
        ASSERT_TRUE(a.CreateAt(m_parent, CRect(10, 10, 290, 200), 4, 4));
        ASSERT_TRUE(b.CreateAt(m_parent, CRect(310, 10, 590, 200), 3, 4, 1));
        // Set after creation, so for a drop target the registration happens on a living window.
        // Each grid is both source and target, which lets one setup serve drags inside A and from
        // A to B.
        for (CDragTestGridWnd* pGrid : {&a, &b})
            pGrid->ModifyDragStyle(CExtGridWnd::GDS_DRAG_SOURCE | CExtGridWnd::GDS_DROP_TARGET, 0, false);
        a.SetText(0, 0, _T("A"));
        a.SetText(1, 0, _T("B"));
        // Cell ranges include their right and bottom: (0, 0, 1, 0) is columns 0 to 1 of row 0, two
        // cells, where a pixel rectangle of these numbers would be empty.
        CExtGridRangeSet ranges(CRect(0, 0, 1, 0));
        a.SetSelectionRangeSet(ranges, false);
        a.SetFocusCell(CPoint(0, 0), false, false, false, false);
        // Reset again after the grids are filled, so that a test counts just the clears of its own
        // drop.
        CDragCountingCell::s_nClears = 0;
        test_support::PumpPending();
    }
    // The drag block of grid A's ranges, as BeginDrag writes it.
    std::vector<BYTE> DragBlockOf(CDragTestGridWnd& a, const CRect& rcRange = CRect(0, 0, 1, 0),
                                  CPoint ptOrigin = CPoint(0, 0))
    {
        // Collects clones of the cells in the range and writes them as a DRAG block. The order is
        // fixed: BeginWrite before the walk, EndWrite after it, with the same walker throughout.
        CExtGridRangeSet ranges(rcRange);
        CExtGridWnd::for_each_accmd_range_t walker(GBC_DRAG_CACHE_COPY, a, ranges,
                                                   CExtGridWnd::for_each_accmd_range_t::COLLECT_CELLS |
                                                       CExtGridWnd::for_each_accmd_range_t::COLLECT_CLONES);
        CExtGridCellBlock block(CExtGridCellBlock::DRAG);
        block.m_ranges = ranges;
        block.m_ptOrigin = ptOrigin;
        EXPECT_TRUE(block.BeginWrite(walker));
        EXPECT_TRUE(walker.Walk());
        // The returned memory belongs to this function: it is copied into the vector and then
        // freed, so tests can alter the bytes at will.
        HGLOBAL h = block.EndWrite(walker);
        std::vector<BYTE> vecBytes(::GlobalSize(h));
        std::memcpy(vecBytes.data(), ::GlobalLock(h), vecBytes.size());
        ::GlobalUnlock(h);
        ::GlobalFree(h);
        return vecBytes;
    }

    // Wide enough for both grids side by side, with a gap from x = 290 to 310 and free space below
    // y = 200 where a button can be pressed outside both.
    test_support::TestWindow m_parent{600, 400};
};

TEST_F(GridWndDragTest, TheDropTargetIsRegisteredWhileTheDragWordAsksForIt)
{
    CDragTestGridWnd grid;
    // There is no window yet, so the style is merely remembered; the check after CreateAt shows
    // that attaching the window acts on it. The first argument adds styles, the second removes
    // them.
    grid.ModifyDragStyle(CExtGridWnd::GDS_DROP_TARGET, 0, false);
    ASSERT_TRUE(grid.CreateAt(m_parent, CRect(10, 10, 200, 200), 2, 2));
    EXPECT_TRUE(grid.IsDropTargetRegistered()); // on attaching the window
    grid.ModifyDragStyle(0, CExtGridWnd::GDS_DROP_TARGET, false);
    EXPECT_FALSE(grid.IsDropTargetRegistered());
    grid.ModifyDragStyle(CExtGridWnd::GDS_DROP_TARGET, 0, false);
    EXPECT_TRUE(grid.IsDropTargetRegistered());
    grid.DestroyWindow();
    EXPECT_FALSE(grid.IsDropTargetRegistered());
}

// Each case runs a whole drag through the platform's loop and compares the source row, the target
// row, the number of cleared cells and the state left behind. Cells of the source are cleared only
// for a move that lands completely somewhere else.
TEST_F(GridWndDragTest, DraggingBetweenTwoGrids)
{
    enum ETarget
    {
        TO_A,
        TO_B,
        TO_B_HEADER
    };
    struct Case
    {
        const char* name;
        ETarget eTarget;
        CPoint ptDrop;
        bool bCtrl;
        const char* pszRowA0; // grid A's row 0 afterwards
        int nRowTarget;       // the target grid's row checked
        const char* pszRowTarget;
        // How many cells got GBC_CLEAR: 2 when both "A" and "B" are moved away, 0 for a copy, a
        // drop on the own origin or a block that does not fit.
        int nClears;
        bool bNothingDropped;
    };
    // In the partial cases "A" lands in the last column and "B" has no column left: at (2, 3) in
    // the three-column grid B the row reads "..A". The source then keeps both cells, so "B" is not
    // lost. Dropping on the own origin changes nothing, yet counts as dropped.
    const Case cases[] = {
        {"own origin", TO_A, CPoint(0, 0), false, "AB..", 0, "AB..", 0, false},
        {"move inside", TO_A, CPoint(1, 2), false, "....", 2, ".AB.", 2, false},
        {"move to the other grid", TO_B, CPoint(0, 1), false, "....", 1, "AB.", 2, false},
        {"copy with Ctrl", TO_B, CPoint(1, 1), true, "AB..", 1, ".AB", 0, false},
        {"over a header", TO_B_HEADER, CPoint(0, 0), false, "AB..", 0, "...", 0, true},
        {"partly beyond the last column", TO_B, CPoint(2, 3), false, "AB..", 3, "..A", 0, false},
        {"inside, partly beyond the last column", TO_A, CPoint(3, 3), false, "AB..", 3, "...A", 0, false},
    };
    for (const Case& c : cases)
    {
        // New grids for each case, so no texts, selection, held keys or finish records carry over.
        CDragTestGridWnd a, b;
        MakeGrids(a, b);
        CDragTestGridWnd& target = c.eTarget == TO_A ? a : b;
        // Row type -1 addresses the top outer row, which grid B alone has.
        const CPoint ptTarget = c.eTarget == TO_B_HEADER ? b.ScreenCentre(c.ptDrop.x, c.ptDrop.y, -1)
                                                         : target.ScreenCentre(c.ptDrop.x, c.ptDrop.y);
        // The drag is described as starting on cell (0, 0), although the real button goes down
        // elsewhere. That makes (0, 0) the cell of the block that ends up under the mouse.
        const CExtGridHitTestInfo hit = a.HitAt(0, 0);
        // The button goes down outside both grids; the drag begins at once
        // (the cursor is off the pressed cell).
        CPoint ptPress;
        ptPress = CPoint(300, 350);
        ::ClientToScreen(m_parent, &ptPress);
        test_support::MouseMoveTo(ptPress);
        // The button has to be really down before BeginDrag, because the drag loop takes a
        // released button as the drop.
        test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
        test_support::Settle();
        if (c.bCtrl)
            target.m_dwHeldKeys = MK_CONTROL;
        bool bReturned = false;
        test_support::StepScript script;
        // BeginDrag does not return until the drag is over, so the later steps have to run while
        // this one is still inside the platform's loop. bReturned proves that the loop came to an
        // end.
        script.Add([&] {
            a.BeginDrag(hit);
            bReturned = true;
        });
        // Approaches the target in three moves, the last one a single pixel past the centre, so
        // the grid has seen drag-overs at the drop position before the button is released.
        script.Add([=] { test_support::MouseMoveTo(CPoint(ptTarget.x - 6, ptTarget.y)); });
        script.Add([=] { test_support::MouseMoveTo(ptTarget); });
        script.Add([=] { test_support::MouseMoveTo(CPoint(ptTarget.x + 1, ptTarget.y)); });
        script.Add([] { test_support::MouseButton(MOUSEEVENTF_LEFTUP); });
        script.Run([] { test_support::MouseButton(MOUSEEVENTF_LEFTUP); });
        test_support::Settle();
        // Fatal, since nothing below means anything if the drag never came back.
        ASSERT_TRUE(bReturned) << c.name;
        EXPECT_EQ(c.pszRowA0, a.RowTexts(0)) << c.name;
        EXPECT_EQ(c.pszRowTarget, target.RowTexts(c.nRowTarget)) << c.name;
        EXPECT_EQ(c.nClears, CDragCountingCell::s_nClears) << c.name;
        ASSERT_EQ(1u, a.m_vecFinished.size()) << c.name;
        EXPECT_EQ(c.bNothingDropped, a.m_vecFinished[0]) << c.name;
        EXPECT_EQ(0, a.GetDragFlags()) << c.name;
        // (-1, -1) stands for no drop cell. Both grids are checked, as either one may have been
        // the target.
        EXPECT_EQ(CPoint(-1, -1), a.GetDropCell()) << c.name;
        EXPECT_EQ(CPoint(-1, -1), b.GetDropCell()) << c.name;
        if (!c.bNothingDropped)
        {
            // The selection and the focus follow the block.
            CExtGridRangeSet ranges;
            target.GetSelectionRangeSet(ranges);
            ASSERT_EQ(1, ranges.GetSize()) << c.name;
            // The range keeps the block's full width even where it runs past the last column: a
            // drop at (2, 3) expects (2, 3)-(3, 3), although grid B ends at column 2.
            EXPECT_EQ(CRect(c.ptDrop.x, c.ptDrop.y, c.ptDrop.x + 1, c.ptDrop.y), ranges[0]) << c.name;
            EXPECT_EQ(c.ptDrop, target.GetFocusCell()) << c.name;
        }
        a.DestroyWindow();
        b.DestroyWindow();
    }
}

// Damages a good block in one place per case and sends it through both stages. The drag-over looks
// at the leading words and the counts, so it refuses bad ones at once; faults in the cells
// themselves come out when the block is read on the drop. A refused block must leave the grid's
// cells as they were.
TEST_F(GridWndDragTest, BlocksFromAnotherProcessAreCheckedBeforeUse)
{
    CDragTestGridWnd a, b;
    MakeGrids(a, b);
    const CLIPFORMAT cf = CLIPFORMAT(b.GetClipboardFormat());
    ASSERT_NE(0, cf);
    const std::vector<BYTE> vecGood = DragBlockOf(a);
    // The cell count's offset: reserved words, origin, bounds, the range
    // set (three words, the count, one range).
    const size_t nCellsAt = 20 + 16 + 16 + 16;
    std::vector<BYTE> vecSecondWord = vecGood, vecThirdWord = vecGood, vecTruncated = vecGood, vecHugeRanges = vecGood,
                      vecHugeCells = vecGood, vecNotACell = vecGood, vecNoClass = vecGood, vecOutside = vecGood;
    PutDragWord(vecSecondWord, 4, 1);
    PutDragWord(vecThirdWord, 8, 1);
    // Cuts the tail and leaves the leading part whole, which is why the drag-over still answers
    // with a move and the reading fails.
    vecTruncated.resize(vecGood.size() - 6);
    // Offset 48 is the range count; the largest LONG promises far more ranges than the block has
    // bytes for.
    PutDragWord(vecHugeRanges, 20 + 16 + 12, 0x7FFFFFFF);
    // Claims 268435456 cells where the block holds two. The count has to be refused by comparing
    // it with the block's size, before memory is set aside for it.
    PutDragWord(vecHugeCells, nCellsAt, 0x10000000);
    // All three class names are 17 characters long. The first replacement names a class that
    // exists but is no cell, the second one that is not registered at all.
    ReplaceDragText(vecNotACell, "CDragCountingCell", "CDragNotAGridCell");
    ReplaceDragText(vecNoClass, "CDragCountingCell", "CNoSuchGridClass1");
    // The word after the count is the first cell's column. The ranges span columns 0 to 1, so 3
    // lies outside them.
    PutDragWord(vecOutside, nCellsAt + 4, 3); // the first cell's column, outside the ranges
    struct Case
    {
        const char* name;
        // A reference to the vectors above, which outlive the table; no block is copied here.
        const std::vector<BYTE>& bytes;
        DROPEFFECT dropOver;
        bool bDropped;
    };
    const Case cases[] = {
        {"whole", vecGood, DROPEFFECT_MOVE, true},
        {"third reserved word (not the drag's)", vecThirdWord, DROPEFFECT_MOVE, true},
        {"second reserved word", vecSecondWord, DROPEFFECT_NONE, false},
        {"truncated", vecTruncated, DROPEFFECT_MOVE, false},
        {"huge range count", vecHugeRanges, DROPEFFECT_NONE, false},
        {"huge cell count", vecHugeCells, DROPEFFECT_NONE, false},
        {"a class that is no cell", vecNotACell, DROPEFFECT_MOVE, false},
        {"an unknown class", vecNoClass, DROPEFFECT_MOVE, false},
        {"a cell outside its ranges", vecOutside, DROPEFFECT_MOVE, false},
    };
    CDragNotAGridCell::s_nMade = 0;
    for (const Case& c : cases)
    {
        // Fills all inner cells before each case. This wipes the previous drop and makes a partly
        // applied block visible: a good one at (1, 2) gives "xAB", a refused one must leave "xxx".
        for (int r = 0; r < b.GetInnerRowCount(); ++r)
            for (int col = 0; col < b.GetInnerColumnCount(); ++col)
                b.GetCell(col, r, 0, 0, RUNTIME_CLASS(CTestGridCell))->SetText(_T("x"));
        CHandMadeDataObject object(cf, c.bytes);
        COleDataObject data;
        // FALSE leaves the ownership with the test, as the object is on the stack.
        data.Attach(&object, FALSE);
        CPoint pt = b.ScreenCentre(1, 2);
        b.ScreenToClient(&pt);
        // Same order as in a real drop: the drag-over first, then the reading at the same point.
        // After the reading the drop cell and ranges must be gone, whether or not the block was
        // accepted.
        EXPECT_EQ(c.dropOver, b.OnGridDragOver(&b, &data, 0, pt)) << c.name;
        EXPECT_EQ(c.bDropped, b.ReadDragData(&b, &data, DROPEFFECT_MOVE, pt)) << c.name;
        EXPECT_EQ(c.bDropped ? "xAB" : "xxx", b.RowTexts(2)) << c.name;
        EXPECT_EQ(CPoint(-1, -1), b.GetDropCell()) << c.name;
        EXPECT_EQ(0, b.GetDropRanges().GetSize()) << c.name;
    }
    EXPECT_EQ(0, CDragNotAGridCell::s_nMade);
    {
        // Leaving after a drag-over forgets the block under the mouse.
        CHandMadeDataObject object(cf, vecGood);
        COleDataObject data;
        data.Attach(&object, FALSE);
        CPoint pt = b.ScreenCentre(1, 2);
        b.ScreenToClient(&pt);
        ASSERT_EQ(DROPEFFECT(DROPEFFECT_MOVE), b.OnGridDragOver(&b, &data, 0, pt));
        EXPECT_EQ(CPoint(1, 2), b.GetDropCell());
        EXPECT_EQ(1, b.GetDropRanges().GetSize());
        b.OnGridDragLeave(&b);
        EXPECT_EQ(CPoint(-1, -1), b.GetDropCell());
        EXPECT_EQ(0, b.GetDropRanges().GetSize());
    }
    // A data object without the format: no effect.
    CHandMadeDataObject other(CF_TEXT, vecGood);
    COleDataObject data;
    data.Attach(&other, FALSE);
    CPoint pt = b.ScreenCentre(1, 2);
    b.ScreenToClient(&pt);
    // The bytes are those of the good block, so the refusal rests on the format alone.
    EXPECT_EQ(DROPEFFECT(DROPEFFECT_NONE), b.OnGridDragOver(&b, &data, 0, pt));
    EXPECT_FALSE(b.ReadDragData(&b, &data, DROPEFFECT_MOVE, pt));
    a.DestroyWindow();
    b.DestroyWindow();
}

// Sends a joined cell through a block for a join across columns, one across rows and one across
// both, and expects the same span at the drop cell.
TEST_F(GridWndDragTest, DroppedJoinsComeBackInEitherDirection)
{
    const CSize spans[] = {CSize(3, 1), CSize(1, 2), CSize(2, 2)};
    for (const CSize& span : spans)
    {
        CDragTestGridWnd a, b;
        MakeGrids(a, b);
        a.SetText(0, 1, _T("J"));
        ASSERT_TRUE(a.JoinCells(span.cx, span.cy, 0, 1, 0, 0, false));
        CHandMadeDataObject object(CLIPFORMAT(b.GetClipboardFormat()),
                                   DragBlockOf(a, CRect(0, 1, span.cx - 1, span.cy), CPoint(0, 1)));
        COleDataObject data;
        data.Attach(&object, FALSE);
        CPoint pt = b.ScreenCentre(0, 2);
        b.ScreenToClient(&pt);
        ASSERT_EQ(DROPEFFECT(DROPEFFECT_COPY), b.OnGridDragOver(&b, &data, MK_CONTROL, pt));
        ASSERT_TRUE(b.ReadDragData(&b, &data, DROPEFFECT_COPY, pt));
        EXPECT_EQ(span, b.GetCellJoinSpan(0, 2)) << span.cx << "x" << span.cy;
        EXPECT_EQ('J', b.RowTexts(2)[0]);
        a.DestroyWindow();
        b.DestroyWindow();
    }
}

// Calls the drop source directly, without a drag. S_OK from GiveFeedback means that the source has
// set its own cursor; for the link effect it leaves that to the platform.
TEST_F(GridWndDragTest, TheDropSourceShowsItsCursorsAndRemembersEscape)
{
    CDragTestGridWnd grid;
    ASSERT_TRUE(grid.CreateAt(m_parent, CRect(10, 10, 200, 200), 2, 2));
    CExtGridOleDropSource source(grid);
    ASSERT_NE(nullptr, source.m_hCursorNoDrop);
    ASSERT_NE(nullptr, source.m_hCursorMove);
    ASSERT_NE(nullptr, source.m_hCursorCopy);
    struct Case
    {
        DROPEFFECT effect;
        SCODE sc;
        HCURSOR hCursor; // null: the platform's choice, the cursor left alone
    };
    const Case cases[] = {
        {DROPEFFECT_NONE, S_OK, source.m_hCursorNoDrop},
        {DROPEFFECT_COPY, S_OK, source.m_hCursorCopy},
        {DROPEFFECT_MOVE, S_OK, source.m_hCursorMove},
        {DROPEFFECT_LINK, DRAGDROP_S_USEDEFAULTCURSORS, nullptr},
    };
    for (const Case& c : cases)
    {
        // Read anew for each case, because the case before may have changed the cursor. For the
        // link effect it is the move cursor that has to stay.
        const HCURSOR hBefore = ::GetCursor();
        EXPECT_EQ(c.sc, source.GiveFeedback(c.effect)) << c.effect;
        EXPECT_EQ(c.hCursor != nullptr ? c.hCursor : hBefore, ::GetCursor()) << c.effect;
        EXPECT_EQ(c.effect, source.m_dwLastEffect);
    }
    // The first argument says whether Escape is pressed. A held button goes on, a released one
    // drops, and Escape cancels even while the button is held. Only the cancel sets the flag, so
    // it is checked before and after.
    EXPECT_EQ(S_OK, source.QueryContinueDrag(FALSE, MK_LBUTTON));
    EXPECT_EQ(DRAGDROP_S_DROP, source.QueryContinueDrag(FALSE, 0));
    EXPECT_FALSE(source.m_bCancelledByEscape);
    EXPECT_EQ(DRAGDROP_S_CANCEL, source.QueryContinueDrag(TRUE, MK_LBUTTON));
    EXPECT_TRUE(source.m_bCancelledByEscape);
    grid.DestroyWindow();
}

// The outline inverts the outer edges of the moved union through the
// halftone pattern: each pixel of an outer band is either as painted
// without the outline or its inverse (some inverted); edges shared inside
// the union and cells outside it stay as painted.
TEST_F(GridWndDragTest, TheDropOutlineInvertsTheOuterEdgesOfTheMovedUnion)
{
    CDragTestGridWnd grid;
    ASSERT_TRUE(grid.CreateAt(m_parent, CRect(10, 10, 290, 200), 5, 6));
    // Paints the grid into a bitmap of its own through WM_PRINT, so other windows and the cursor
    // can't get into the comparison.
    const auto fnPrint = [&grid](test_support::PixelCapture& capture) {
        CRect rcClient;
        grid.GetClientRect(&rcClient);
        HDC hScreen = ::GetDC(nullptr);
        HDC hMem = ::CreateCompatibleDC(hScreen);
        // Made from the screen's device context, since a new memory context holds a monochrome
        // bitmap and would yield one without colours.
        HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, rcClient.Width(), rcClient.Height());
        HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
        grid.SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(hMem), PRF_CLIENT | PRF_ERASEBKGND);
        // The pixels must be taken while the bitmap is still selected. Afterwards the old one is
        // put back first, as a bitmap can't be deleted while a context holds it.
        capture.CaptureDevice(hMem, rcClient);
        ::SelectObject(hMem, hOld);
        ::DeleteObject(hBitmap);
        ::DeleteDC(hMem);
        ::ReleaseDC(nullptr, hScreen);
    };
    test_support::PixelCapture plain, outlined;
    fnPrint(plain);
    // An L of (1, 1)-(2, 1) and (1, 2) dragged by (1, 1) onto (2, 3): the
    // union (2, 3)-(3, 3) and (2, 4).
    CExtGridRangeSet ranges;
    ranges.AddRect(CRect(1, 1, 2, 1));
    ranges.AddRect(CRect(1, 2, 1, 2));
    // The shift is (2, 3) - (1, 1) = (1, 2), which takes (1, 2) to (2, 4).
    grid.ShowDropOver(ranges, CPoint(1, 1), CPoint(2, 3));
    fnPrint(outlined);
    ASSERT_EQ(plain.Width(), outlined.Width());
    const auto fnInverse = [](COLORREF clr) {
        return RGB(255 - GetRValue(clr), 255 - GetGValue(clr), 255 - GetBValue(clr));
    };
    // Every pixel of the rectangle as painted (bChanged false), or each
    // either as painted or inverted, some inverted.
    const auto fnBand = [&](const CRect& rc, bool bChanged) {
        int nSame = 0, nInverted = 0, nOther = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
            {
                const COLORREF clrPlain = plain.GetPixel(x, y), clrNow = outlined.GetPixel(x, y);
                if (clrNow == clrPlain)
                    ++nSame;
                else if (clrNow == fnInverse(clrPlain))
                    ++nInverted;
                else
                    ++nOther;
            }
        (void)nSame;
        return bChanged ? nOther == 0 && nInverted > 0 : nOther == 0 && nInverted == 0;
    };
    CRect rc23, rc33, rc24, rc11;
    ASSERT_TRUE(grid.GetCellRect(2, 3, 0, 0, nullptr, &rc23));
    ASSERT_TRUE(grid.GetCellRect(3, 3, 0, 0, nullptr, &rc33));
    ASSERT_TRUE(grid.GetCellRect(2, 4, 0, 0, nullptr, &rc24));
    ASSERT_TRUE(grid.GetCellRect(1, 1, 0, 0, nullptr, &rc11));
    struct Case
    {
        const char* name;
        CRect rc;
        bool bChanged;
    };
    // Outer bands are two pixels thick. On the right and bottom they run from 3 to 1 before the
    // edge, leaving out the last pixel: with right = 100 they cover x = 98 - 1 and 98. The
    // unchanged areas are cut back to keep clear of neighbouring bands, while "(2, 4) inside"
    // starts at the very top, because that edge is shared with (2, 3).
    const Case cases[] = {
        {"(2, 3) left band", CRect(rc23.left, rc23.top + 2, rc23.left + 2, rc23.bottom), true},
        {"(2, 3) top band", CRect(rc23.left, rc23.top, rc23.right, rc23.top + 2), true},
        {"(2, 3) right edge, inside the union", CRect(rc23.right - 3, rc23.top + 2, rc23.right - 1, rc23.bottom),
         false},
        {"(2, 3) bottom edge, inside the union", CRect(rc23.left + 2, rc23.bottom - 3, rc23.right - 3, rc23.bottom - 1),
         false},
        {"(3, 3) right band", CRect(rc33.right - 3, rc33.top + 2, rc33.right - 1, rc33.bottom - 2), true},
        {"(3, 3) bottom band", CRect(rc33.left, rc33.bottom - 3, rc33.right, rc33.bottom - 1), true},
        {"(2, 4) bottom band", CRect(rc24.left, rc24.bottom - 3, rc24.right, rc24.bottom - 1), true},
        {"(2, 4) inside", CRect(rc24.left + 2, rc24.top, rc24.right - 3, rc24.bottom - 3), false},
        {"the dragged place itself", rc11, false},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(fnBand(c.rc, c.bChanged)) << c.name;
    grid.DestroyWindow();
}

} // namespace
