// The grid's cell block (its words in order, the drag block's origin, every
// kind of malformed block read as nothing) and the grid's clipboard
// commands under the system clipboard.
#include <gtest/gtest.h>

#include "tests/support/test_window.h"
#include "tests/toolkit/grid/test_cell.h"
#include "toolkit/grid/grid_wnd.h"
#include "toolkit/grid/grid_wnd_clipboard.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using test_support::TestWindow;
using Walker = CExtGridWnd::for_each_accmd_range_t;

class CClipTestGridWnd : public CExtGridWnd
{
public:
    bool CreateIn(HWND hParent)
    {
        m_wScrollWndFlags |= HideScrollBars;
        return Create(CWnd::FromHandle(hParent), CRect(0, 0, 400, 300), 1,
                      CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS | GBS_FOCUS_UNIT_CELLS |
                          GBS_MULTIPLE_RANGES,
                      WS_CHILD | WS_VISIBLE);
    }
};

std::vector<LONG> ClipBlockWords(HGLOBAL hBlock)
{
    std::vector<LONG> vecWords(::GlobalSize(hBlock) / sizeof(LONG));
    const void* p = ::GlobalLock(hBlock);
    std::memcpy(vecWords.data(), p, vecWords.size() * sizeof(LONG));
    ::GlobalUnlock(hBlock);
    return vecWords;
}

HGLOBAL ClipBlockFromBytes(const std::vector<BYTE>& vecBytes)
{
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, vecBytes.empty() ? 1 : vecBytes.size());
    void* p = ::GlobalLock(h);
    if (!vecBytes.empty())
        std::memcpy(p, vecBytes.data(), vecBytes.size());
    ::GlobalUnlock(h);
    if (vecBytes.empty())
        h = ::GlobalReAlloc(h, 0, GMEM_MOVEABLE);
    return h;
}

std::vector<BYTE> ClipBlockBytes(HGLOBAL hBlock)
{
    std::vector<BYTE> vecBytes(::GlobalSize(hBlock));
    const void* p = ::GlobalLock(hBlock);
    std::memcpy(vecBytes.data(), p, vecBytes.size());
    ::GlobalUnlock(hBlock);
    return vecBytes;
}

void PutClipWord(std::vector<BYTE>& vecBytes, size_t nOffset, LONG nValue)
{
    std::memcpy(vecBytes.data() + nOffset, &nValue, sizeof(nValue));
}

class GridCellBlockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_grid.CreateIn(m_parent));
        m_grid.InsertColumns(0, 4, false);
        m_grid.InsertRows(0, 4, false);
    }
    void TearDown() override { m_grid.DestroyWindow(); }

    void SetText(int nColumn, int nRow, LPCTSTR pszText)
    {
        CExtGridCell* pCell = m_grid.GetCell(nColumn, nRow, 0, 0, RUNTIME_CLASS(CTestGridCell));
        ASSERT_NE(nullptr, pCell);
        pCell->SetText(pszText);
    }
    // The block of the ranges' cells (clones), in the given kind.
    HGLOBAL WriteBlock(const CExtGridRangeSet& ranges, CExtGridCellBlock::EKind eKind = CExtGridCellBlock::CLIPBOARD,
                       CPoint ptOrigin = CPoint(-1, -1))
    {
        Walker walker(CExtGridCell::GRID_COMMAND_COPY, m_grid, ranges, Walker::COLLECT_CELLS | Walker::COLLECT_CLONES);
        CExtGridCellBlock block(eKind);
        block.m_ranges = ranges;
        block.m_ptOrigin = ptOrigin;
        if (!block.BeginWrite(walker) || !walker.Walk())
            return nullptr;
        return block.EndWrite(walker);
    }

    TestWindow m_parent{600, 500};
    CClipTestGridWnd m_grid;
};

TEST_F(GridCellBlockTest, TheBlockCarriesItsWordsInOrderAndReadsBack)
{
    SetText(1, 1, _T("x"));
    SetText(2, 1, _T("y"));
    SetText(0, 3, _T("z"));
    SetText(3, 3, _T("outside"));
    CExtGridRangeSet ranges(CRect(1, 1, 2, 1));
    ranges.AddRect(CRect(0, 3, 0, 3));
    HGLOBAL hBlock = WriteBlock(ranges);
    ASSERT_NE(nullptr, hBlock);
    const std::vector<LONG> w = ClipBlockWords(hBlock);
    ASSERT_GE(w.size(), 16u);
    // Reserved words, the bounds as left, right, top, bottom, the range
    // set's reserved words, its count and ranges, then the cell count.
    const std::vector<LONG> vecHead = {0, 0, 0, 0, 2, 1, 3, 0, 0, 0, 2, 1, 2, 1, 1, 0, 0, 3, 3};
    ASSERT_GE(w.size(), vecHead.size());
    EXPECT_EQ(vecHead, std::vector<LONG>(w.begin(), w.begin() + LONG(vecHead.size())));
    EXPECT_EQ(3, w[vecHead.size()]);

    const int nLive = CTestGridCell::s_nLive;
    {
        Walker loaded(CExtGridCell::GRID_COMMAND_PASTE, m_grid, CExtGridRangeSet());
        CExtGridCellBlock block;
        ASSERT_TRUE(block.Read(hBlock, loaded));
        EXPECT_EQ(CRect(0, 1, 2, 3), block.m_rcBounds);
        EXPECT_EQ(2, block.m_ranges.GetSize());
        EXPECT_EQ(CString("\tx\ty\r\n\t\t\r\nz\t\t\r\n"), GridCellsToText(loaded.m_mapCells));
        // The block is still the caller's and whole.
        EXPECT_EQ(w, ClipBlockWords(hBlock));
    }
    EXPECT_EQ(nLive, CTestGridCell::s_nLive);
    ::GlobalFree(hBlock);
}

TEST_F(GridCellBlockTest, TheDragBlockCarriesItsOriginAfterTheReservedWords)
{
    SetText(2, 2, _T("d"));
    HGLOBAL hBlock = WriteBlock(CExtGridRangeSet(CRect(2, 2, 2, 2)), CExtGridCellBlock::DRAG, CPoint(2, 2));
    ASSERT_NE(nullptr, hBlock);
    const std::vector<LONG> w = ClipBlockWords(hBlock);
    const std::vector<LONG> vecHead = {0, 0, 0, 2, 2, 2, 2, 2, 2, 0, 0, 0, 1, 2, 2, 2, 2, 1};
    ASSERT_GE(w.size(), vecHead.size());
    EXPECT_EQ(vecHead, std::vector<LONG>(w.begin(), w.begin() + LONG(vecHead.size())));
    Walker loaded(CExtGridCell::GRID_COMMAND_DROP, m_grid, CExtGridRangeSet());
    CExtGridCellBlock block(CExtGridCellBlock::DRAG);
    ASSERT_TRUE(block.Read(hBlock, loaded));
    EXPECT_EQ(CPoint(2, 2), block.m_ptOrigin);
    EXPECT_EQ(CString("d\r\n"), GridCellsToText(loaded.m_mapCells));
    ::GlobalFree(hBlock);
}

TEST_F(GridCellBlockTest, AMalformedBlockReadsAsNothing)
{
    SetText(0, 0, _T("a"));
    SetText(1, 1, _T("b"));
    HGLOBAL hGood = WriteBlock(CExtGridRangeSet(CRect(0, 0, 1, 1)));
    ASSERT_NE(nullptr, hGood);
    const std::vector<BYTE> vecGood = ClipBlockBytes(hGood);
    ::GlobalFree(hGood);
    HGLOBAL hDragGood = WriteBlock(CExtGridRangeSet(CRect(0, 0, 1, 1)), CExtGridCellBlock::DRAG, CPoint(0, 0));
    const std::vector<BYTE> vecDragGood = ClipBlockBytes(hDragGood);
    ::GlobalFree(hDragGood);
    // Offsets in the clipboard block: the range count at 40, the cell count
    // at 60 (one range), the first cell's column at 64.
    const size_t nCellsAt = 60;
    struct Case
    {
        const char* pszName;
        CExtGridCellBlock::EKind eKind;
        std::function<void(std::vector<BYTE>&)> fnMangle;
        bool bAccepted;
    } arrCases[] = {
        {"intact", CExtGridCellBlock::CLIPBOARD, [](std::vector<BYTE>&) {}, true},
        {"third word 1", CExtGridCellBlock::CLIPBOARD, [](std::vector<BYTE>& v) { PutClipWord(v, 8, 1); }, false},
        {"second word 1 ignored", CExtGridCellBlock::CLIPBOARD, [](std::vector<BYTE>& v) { PutClipWord(v, 4, 1); },
         true},
        {"drag: second word 1", CExtGridCellBlock::DRAG, [](std::vector<BYTE>& v) { PutClipWord(v, 4, 1); }, false},
        {"drag: third word 1 ignored", CExtGridCellBlock::DRAG, [](std::vector<BYTE>& v) { PutClipWord(v, 8, 1); },
         true},
        {"empty", CExtGridCellBlock::CLIPBOARD, [](std::vector<BYTE>& v) { v.clear(); }, false},
        {"header only", CExtGridCellBlock::CLIPBOARD, [](std::vector<BYTE>& v) { v.resize(28); }, false},
        {"cut in the ranges", CExtGridCellBlock::CLIPBOARD, [](std::vector<BYTE>& v) { v.resize(50); }, false},
        {"cut in the cells", CExtGridCellBlock::CLIPBOARD, [](std::vector<BYTE>& v) { v.resize(v.size() - 9); }, false},
        {"one byte short", CExtGridCellBlock::CLIPBOARD, [](std::vector<BYTE>& v) { v.pop_back(); }, false},
        {"huge range count", CExtGridCellBlock::CLIPBOARD, [](std::vector<BYTE>& v) { PutClipWord(v, 40, 0x7FFFFFFF); },
         false},
        {"huge cell count", CExtGridCellBlock::CLIPBOARD,
         [](std::vector<BYTE>& v) { PutClipWord(v, nCellsAt, 0x7FFFFFFF); }, false},
        {"negative cell count", CExtGridCellBlock::CLIPBOARD,
         [](std::vector<BYTE>& v) { PutClipWord(v, nCellsAt, -1); }, false},
        {"a cell outside the ranges", CExtGridCellBlock::CLIPBOARD,
         [](std::vector<BYTE>& v) { PutClipWord(v, nCellsAt + 4, 7); }, false},
        {"a cell at a negative column", CExtGridCellBlock::CLIPBOARD,
         [](std::vector<BYTE>& v) { PutClipWord(v, nCellsAt + 4, -1); }, false},
        {"bounds not the ranges'", CExtGridCellBlock::CLIPBOARD, [](std::vector<BYTE>& v) { PutClipWord(v, 16, 3); },
         false},
        {"a reversed range", CExtGridCellBlock::CLIPBOARD,
         [](std::vector<BYTE>& v) {
             PutClipWord(v, 44, 1);
             PutClipWord(v, 48, 0);
         },
         false},
        {"a class that is no cell", CExtGridCellBlock::CLIPBOARD,
         [](std::vector<BYTE>& v) {
             // The first cell's class name, one letter changed.
             const std::string strClass = "CTestGridCell";
             auto it = std::search(v.begin() + nCellsAt, v.end(), strClass.begin(), strClass.end());
             ASSERT_NE(v.end(), it);
             *(it + 1) = 'X';
         },
         false},
    };
    for (const Case& c : arrCases)
    {
        SCOPED_TRACE(c.pszName);
        std::vector<BYTE> vecBytes = c.eKind == CExtGridCellBlock::DRAG ? vecDragGood : vecGood;
        c.fnMangle(vecBytes);
        HGLOBAL hBlock = ClipBlockFromBytes(vecBytes);
        const int nLive = CTestGridCell::s_nLive;
        {
            Walker loaded(CExtGridCell::GRID_COMMAND_PASTE, m_grid, CExtGridRangeSet());
            CExtGridCellBlock block(c.eKind);
            EXPECT_EQ(c.bAccepted, block.Read(hBlock, loaded));
            EXPECT_EQ(c.bAccepted ? 2 : 0, loaded.m_mapCells.GetCount());
            EXPECT_EQ(c.bAccepted ? 1 : 0, block.m_ranges.GetSize());
        }
        EXPECT_EQ(nLive, CTestGridCell::s_nLive);
        EXPECT_EQ(vecBytes, ClipBlockBytes(hBlock));
        ::GlobalFree(hBlock);
    }
}

TEST_F(GridCellBlockTest, TheTextFormSpansTheWrittenCells)
{
    // A at (0, 0), B at (2, 0), C at (1, 1); the ranges reach further.
    SetText(0, 0, _T("A"));
    SetText(2, 0, _T("B"));
    SetText(1, 1, _T("C"));
    Walker walker(CExtGridCell::GRID_COMMAND_COPY, m_grid, CExtGridRangeSet(CRect(0, 0, 3, 3)));
    ASSERT_TRUE(walker.Walk());
    EXPECT_EQ(CString("A\t\tB\r\n\tC\t\r\n"), GridCellsToText(walker.m_mapCells));
    Walker none(CExtGridCell::GRID_COMMAND_COPY, m_grid, CExtGridRangeSet(CRect(3, 3, 3, 3)));
    ASSERT_TRUE(none.Walk());
    EXPECT_EQ(CString(), GridCellsToText(none.m_mapCells));
}

} // namespace
