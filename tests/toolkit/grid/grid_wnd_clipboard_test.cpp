// The grid's cell block (its words in order, the drag block's origin, every
// kind of malformed block read as nothing) and the grid's clipboard
// commands under the system clipboard.
#include <gtest/gtest.h>

#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/grid/test_cell.h"
#include "toolkit/grid/cells/grid_cell_text.h"
#include "toolkit/grid/cells/grid_cell_variant.h"
#include "toolkit/grid/grid_wnd.h"
#include "toolkit/grid/grid_wnd_clipboard.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <thread>
#include <string>
#include <vector>

// A test cell that refuses to be cut.
class CClipRefusingCell : public CTestGridCell
{
    // Lets the grid make this cell from its RUNTIME_CLASS, which is how SetText places one in the
    // cut test. Creation that way needs a constructor callable with no arguments, so the provider
    // parameter must keep its default.
    DECLARE_DYNCREATE(CClipRefusingCell)
public:
    explicit CClipRefusingCell(CExtGridDataProvider* pDataProvider = nullptr) : CTestGridCell(pDataProvider) {}
    bool OnBeforeAccelCommand(DWORD dwCommand, CExtGridWnd* pGrid, CArchive* pArchive, LONG nColNo,
                              LONG nRowNo) override
    {
        // Refuses the cut alone. Copy, paste and the other commands go on to the base cell, so a
        // cut can put its copy on the clipboard before this cell turns it down.
        if (dwCommand == GRID_COMMAND_CUT)
            return false;
        return CTestGridCell::OnBeforeAccelCommand(dwCommand, pGrid, pArchive, nColNo, nRowNo);
    }
    // Clones through CloneAs on this type, so a clone still refuses to be cut. Without the
    // override the clone would come from the base class's version.
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneAs(*this, pMalloc); }
};
IMPLEMENT_DYNCREATE(CClipRefusingCell, CTestGridCell)

namespace {

using test_support::TestWindow;
using Walker = CExtGridWnd::for_each_accmd_range_t;

// A grid set up for these tests: a 400 x 300 child window with cell focus and several selection
// ranges allowed. It also lets a test set m_dwEnabledCommands, which the typed Ctrl+C test does
// before it sends its keys.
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
    void SetEnabledCommands(DWORD dwCommands) { m_dwEnabledCommands = dwCommands; }
};

// Copies the block out as LONGs and leaves the handle with the caller. The division rounds down,
// so up to three trailing bytes are dropped. That is enough for checking the header words, but
// whole-block comparisons of malformed data use ClipBlockBytes.
std::vector<LONG> ClipBlockWords(HGLOBAL hBlock)
{
    std::vector<LONG> vecWords(::GlobalSize(hBlock) / sizeof(LONG));
    const void* p = ::GlobalLock(hBlock);
    std::memcpy(vecWords.data(), p, vecWords.size() * sizeof(LONG));
    ::GlobalUnlock(hBlock);
    return vecWords;
}

// Makes a movable global block holding exactly these bytes; the caller frees it. The vector's size
// becomes the block's size, which is what the truncated cases depend on.
HGLOBAL ClipBlockFromBytes(const std::vector<BYTE>& vecBytes)
{
    // An empty vector still gets one byte here, because a movable block of size zero has no memory
    // to lock.
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, vecBytes.empty() ? 1 : vecBytes.size());
    void* p = ::GlobalLock(h);
    if (!vecBytes.empty())
        std::memcpy(p, vecBytes.data(), vecBytes.size());
    ::GlobalUnlock(h);
    // Shrinks the one-byte block to nothing, so that GlobalSize reports 0 and the "empty" case
    // really hands over no bytes.
    if (vecBytes.empty())
        h = ::GlobalReAlloc(h, 0, GMEM_MOVEABLE);
    return h;
}

// Copies every byte of the block, including a tail that doesn't fill a LONG. An empty block gives
// an empty vector, and memcpy then copies zero bytes.
std::vector<BYTE> ClipBlockBytes(HGLOBAL hBlock)
{
    std::vector<BYTE> vecBytes(::GlobalSize(hBlock));
    const void* p = ::GlobalLock(hBlock);
    std::memcpy(vecBytes.data(), p, vecBytes.size());
    ::GlobalUnlock(hBlock);
    return vecBytes;
}

// Overwrites four bytes at a byte offset, not a word index: offset 8 is the third LONG. The vector
// must already reach nOffset + 4, as nothing here grows it. memcpy also allows offsets that aren't
// aligned for a LONG.
void PutClipWord(std::vector<BYTE>& vecBytes, size_t nOffset, LONG nValue)
{
    std::memcpy(vecBytes.data() + nOffset, &nValue, sizeof(nValue));
}

// Tests the block by itself, with no clipboard involved. WriteBlock turns cells of a 4 x 4 grid
// into a global block, and each test inspects its words or reads it back into a fresh walker.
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
        // Passing a runtime class makes the cell if the position has none. Positions that are
        // never set stay without a cell, and the expected cell counts rely on that.
        CExtGridCell* pCell = m_grid.GetCell(nColumn, nRow, 0, 0, RUNTIME_CLASS(CTestGridCell));
        ASSERT_NE(nullptr, pCell);
        pCell->SetText(pszText);
    }
    // The block of the ranges' cells (clones), in the given kind.
    HGLOBAL WriteBlock(const CExtGridRangeSet& ranges, CExtGridCellBlock::EKind eKind = CExtGridCellBlock::CLIPBOARD,
                       CPoint ptOrigin = CPoint(-1, -1))
    {
        // The walker collects clones, so the block is written from copies and the grid's own cells
        // stay as they are.
        Walker walker(CExtGridCell::GRID_COMMAND_COPY, m_grid, ranges, Walker::COLLECT_CELLS | Walker::COLLECT_CLONES);
        CExtGridCellBlock block(eKind);
        block.m_ranges = ranges;
        block.m_ptOrigin = ptOrigin;
        // The order matters: the ranges and origin are set first, BeginWrite comes before the walk
        // that supplies the cells, and EndWrite hands over the finished block. A failed step gives
        // null. Otherwise the caller owns the handle and must free it.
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
    // Lies in neither range, so it must not be counted or appear in the text read back.
    SetText(3, 3, _T("outside"));
    // Ranges are inclusive: (1, 1, 2, 1) is columns 1 to 2 of row 1. Together with (0, 3) the
    // bounds become columns 0 to 2 and rows 1 to 3.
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
    // The cell count follows the last range, so its place depends on the number of ranges. With
    // two ranges it is word 19; with one it would be word 15, byte 60.
    EXPECT_EQ(3, w[vecHead.size()]);

    // Taken before the read. The walker in the inner scope owns the cells it loads, so the count
    // must be back at this value once the scope ends.
    const int nLive = CTestGridCell::s_nLive;
    {
        Walker loaded(CExtGridCell::GRID_COMMAND_PASTE, m_grid, CExtGridRangeSet());
        CExtGridCellBlock block;
        ASSERT_TRUE(block.Read(hBlock, loaded));
        EXPECT_EQ(CRect(0, 1, 2, 3), block.m_rcBounds);
        EXPECT_EQ(2, block.m_ranges.GetSize());
        // The text covers columns 0 to 2 and rows 1 to 3: row 1 has x and y after an empty field,
        // row 2 is all empty fields, and row 3 starts with z.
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
    // Three reserved words, the origin (2, 2), the four bounds, the range set's three reserved
    // words, one range and its four sides, then one cell. The origin pushes everything after the
    // third word 8 bytes further than in a clipboard block.
    const std::vector<LONG> vecHead = {0, 0, 0, 2, 2, 2, 2, 2, 2, 0, 0, 0, 1, 2, 2, 2, 2, 1};
    ASSERT_GE(w.size(), vecHead.size());
    EXPECT_EQ(vecHead, std::vector<LONG>(w.begin(), w.begin() + LONG(vecHead.size())));
    Walker loaded(CExtGridCell::GRID_COMMAND_DROP, m_grid, CExtGridRangeSet());
    // The kind must match the one used for writing, since it decides whether an origin is expected
    // and which reserved word is checked.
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
    // The 2 x 2 range holds just two cells, at (0, 0) and (1, 1), so an accepted block yields 2
    // cells and 1 range.
    HGLOBAL hGood = WriteBlock(CExtGridRangeSet(CRect(0, 0, 1, 1)));
    ASSERT_NE(nullptr, hGood);
    const std::vector<BYTE> vecGood = ClipBlockBytes(hGood);
    ::GlobalFree(hGood);
    // The drag cases patch only the words at bytes 4 and 8, which come before the origin. The
    // later offsets used below are for the clipboard layout and would be 8 bytes off here.
    HGLOBAL hDragGood = WriteBlock(CExtGridRangeSet(CRect(0, 0, 1, 1)), CExtGridCellBlock::DRAG, CPoint(0, 0));
    const std::vector<BYTE> vecDragGood = ClipBlockBytes(hDragGood);
    ::GlobalFree(hDragGood);
    // Offsets in the clipboard block: the range count at 40, the cell count
    // at 60 (one range), the first cell's column at 64.
    const size_t nCellsAt = 60;
    // One way to alter a whole block and whether Read must still accept it. The two kinds check
    // different words: a clipboard block is refused for its third word and ignores the second, a
    // drag block the reverse.
    struct Case
    {
        const char* pszName;
        CExtGridCellBlock::EKind eKind;
        // Works on the case's own copy of the bytes. It returns void, which also lets the last
        // case use ASSERT_NE inside its lambda; a failure there leaves the lambda, not the test.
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
             // Left becomes 1 and right 0 in the only range, while the block's bounds still say 0
             // to 1.
             PutClipWord(v, 44, 1);
             PutClipWord(v, 48, 0);
         },
         false},
        {"a class that is no cell", CExtGridCellBlock::CLIPBOARD,
         [](std::vector<BYTE>& v) {
             // The first cell's class name, one letter changed.
             const std::string strClass = "CTestGridCell";
             // Searching from the cell count on finds the name stored with the first cell.
             // Changing the T to X keeps the length, so the bytes after the name still line up and
             // the unknown class is the one thing wrong.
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
            // A refused block must leave the walker and the ranges empty, even when the damage
            // lies behind cells that could already be read, as with "one byte short".
            EXPECT_EQ(c.bAccepted ? 2 : 0, loaded.m_mapCells.GetCount());
            EXPECT_EQ(c.bAccepted ? 1 : 0, block.m_ranges.GetSize());
        }
        // Cells made before a read fails must be released too, so the live count returns to its
        // value before the case. The block itself must come out unaltered in both outcomes.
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
    // The range is columns and rows 0 to 3, but the cells found span columns 0 to 2 and rows 0 to
    // 1. The text therefore has two lines of three fields, with nothing for column 3 or rows 2 and
    // 3.
    Walker walker(CExtGridCell::GRID_COMMAND_COPY, m_grid, CExtGridRangeSet(CRect(0, 0, 3, 3)));
    ASSERT_TRUE(walker.Walk());
    EXPECT_EQ(CString("A\t\tB\r\n\tC\t\r\n"), GridCellsToText(walker.m_mapCells));
    Walker none(CExtGridCell::GRID_COMMAND_COPY, m_grid, CExtGridRangeSet(CRect(3, 3, 3, 3)));
    // Finding no cell isn't a failure: the walk succeeds and its text is empty.
    ASSERT_TRUE(none.Walk());
    EXPECT_EQ(CString(), GridCellsToText(none.m_mapCells));
}

// ---- the commands under the system clipboard ------------------------------------------------------

class ClipCmdUI : public CCmdUI
{
public:
    // -1 means Enable was never called, which keeps "not answered" apart from "disabled" (0) and
    // "enabled" (1). Enable doesn't call the base version, so no menu is needed.
    int m_nEnabled = -1;
    void Enable(BOOL bOn) override { m_nEnabled = bOn ? 1 : 0; }
};

// Returns the clipboard's CF_TEXT, or a marker when the clipboard can't be opened or has no text.
// An empty result therefore means that an empty text is really there.
std::string ClipboardAnsiText()
{
    std::string s;
    if (!::OpenClipboard(nullptr))
        return "<not open>";
    if (HGLOBAL h = ::GetClipboardData(CF_TEXT))
    {
        // Copied while the clipboard is open, because the handle belongs to the clipboard and must
        // not be used after closing or be freed here.
        s = static_cast<const char*>(::GlobalLock(h));
        ::GlobalUnlock(h);
    }
    else
        s = "<none>";
    ::CloseClipboard();
    return s;
}

// Replaces the whole clipboard with one format; a null pData just empties it. For text, nBytes has
// to include the terminating zero, as in "kept" with 5.
void PutOnClipboard(UINT nFormat, const void* pData, size_t nBytes)
{
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    if (pData != nullptr)
    {
        HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, nBytes);
        std::memcpy(::GlobalLock(h), pData, nBytes);
        ::GlobalUnlock(h);
        ::SetClipboardData(nFormat, h);
    }
    ::CloseClipboard();
}

// Runs the grid's commands on a 6 x 6 grid against the real system clipboard. The clipboard is
// shared with the rest of the session, so SetUp empties it to keep an earlier test's data from
// being offered for pasting.
class GridClipboardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PutOnClipboard(0, nullptr, 0);
        ASSERT_TRUE(m_grid.CreateIn(m_parent));
        m_grid.InsertColumns(0, 6, false);
        m_grid.InsertRows(0, 6, false);
    }
    void TearDown() override { m_grid.DestroyWindow(); }

    void SetText(int nColumn, int nRow, LPCTSTR pszText, CRuntimeClass* pClass = RUNTIME_CLASS(CTestGridCell))
    {
        CExtGridCell* pCell = m_grid.GetCell(nColumn, nRow, 0, 0, pClass);
        ASSERT_NE(nullptr, pCell);
        pCell->SetText(pszText);
    }
    std::string Text(int nColumn, int nRow)
    {
        CString str;
        // The last arguments ask for an existing cell without making one, and a missing cell reads
        // as "". Reading must not add cells: the copy test calls Texts over the whole grid and
        // later expects a selection with none.
        if (CExtGridCell* pCell = m_grid.GetCell(nColumn, nRow, 0, 0, nullptr, false, false))
            pCell->GetText(str);
        return std::string(str.GetString());
    }
    // Every inner cell's text, rows by "|", cells by ",".
    std::string Texts()
    {
        std::string s;
        for (int r = 0; r < m_grid.GetInnerRowCount(); ++r)
        {
            for (int c = 0; c < m_grid.GetInnerColumnCount(); ++c)
                s += Text(c, r) + (c + 1 < m_grid.GetInnerColumnCount() ? "," : "");
            s += "|";
        }
        return s;
    }
    void Focus(CPoint pt) { m_grid.SetFocusCell(pt, true, true, true, false); }
    void Select(const CRect& rc, CPoint ptFocus)
    {
        // The focus goes first and the range second, so the requested range is what remains
        // selected whatever the focus move did to the selection.
        m_grid.SetFocusCell(ptFocus, true, true, false, false);
        m_grid.SetSelectionRangeSet(CExtGridRangeSet(rc), false);
    }
    bool Run(DWORD dwCommand) { return m_grid.ExecuteAccelCommand(dwCommand, nullptr, true); }
    // Passing a CCmdUI asks whether the command is available; Run passes null and carries it out.
    // The result is 1 or 0, or -1 if the grid never set the state.
    int Offered(DWORD dwCommand)
    {
        ClipCmdUI ui;
        EXPECT_TRUE(m_grid.ExecuteAccelCommand(dwCommand, &ui, true));
        return ui.m_nEnabled;
    }
    // Gives a copy of the grid's own format from the clipboard. The vector is empty if the
    // clipboard can't be opened or doesn't hold that format.
    std::vector<BYTE> ClipboardBlock()
    {
        std::vector<BYTE> v;
        if (!::OpenClipboard(nullptr))
            return v;
        if (HGLOBAL h = ::GetClipboardData(m_grid.GetClipboardFormat()))
            v = ClipBlockBytes(h);
        ::CloseClipboard();
        return v;
    }

    TestWindow m_parent{600, 500};
    CClipTestGridWnd m_grid;
};

TEST_F(GridClipboardTest, CopyPutsTheBlockAndTheTextOfTheWrittenCells)
{
    SetText(0, 0, _T("A"));
    SetText(2, 0, _T("B"));
    SetText(1, 1, _T("C"));
    const std::string strBefore = Texts();
    Select(CRect(0, 0, 3, 2), CPoint(0, 0));
    ASSERT_TRUE(Run(GBC_COPY));
    EXPECT_EQ("A\t\tB\r\n\tC\t\r\n", ClipboardAnsiText());
    EXPECT_TRUE(::IsClipboardFormatAvailable(m_grid.GetClipboardFormat()));
    EXPECT_EQ(strBefore, Texts());

    // No cell in the selection: a block of no cells and an empty text.
    Select(CRect(4, 4, 5, 5), CPoint(4, 4));
    ASSERT_TRUE(Run(GBC_COPY));
    EXPECT_EQ("", ClipboardAnsiText());
    const std::vector<BYTE> vecBlock = ClipboardBlock();
    // With one range the cell count starts at byte 60 and takes 4 bytes, so a block without cells
    // ends at 64.
    ASSERT_EQ(64u, vecBlock.size());
    LONG nCells = -1;
    std::memcpy(&nCells, vecBlock.data() + 60, sizeof(nCells));
    EXPECT_EQ(0, nCells);
}

// Ctrl+C typed as one quick burst (Ctrl down, C down and up, Ctrl up, then
// the wait for delivery) copies as when Ctrl is held until C is handled.
TEST_F(GridClipboardTest, CtrlCTypedAsABurstCopiesTheSelection)
{
    SetText(0, 0, _T("A"));
    SetText(1, 0, _T("B"));
    SetText(0, 1, _T("C"));
    SetText(1, 1, _T("D"));
    Select(CRect(0, 0, 1, 1), CPoint(0, 0));
    // Copy is enabled explicitly before the keys are sent, as this test goes through keyboard
    // handling and not through Run.
    m_grid.SetEnabledCommands(GBC_COPY);
    m_parent.ShowAndPaint();
    m_grid.SetFocus();
    test_support::Settle();
    // The four events go out with no Settle in between, so Ctrl may already be up by the time the
    // grid handles C.
    test_support::KeyEvent(VK_CONTROL, false);
    test_support::KeyEvent('C', false);
    test_support::KeyEvent('C', true);
    test_support::KeyEvent(VK_CONTROL, true);
    test_support::Settle();
    EXPECT_EQ("A\tB\r\nC\tD\r\n", ClipboardAnsiText());
}

TEST_F(GridClipboardTest, PasteLandsAtTheFocusOrAtTheTopLeftOfOneRange)
{
    SetText(0, 0, _T("a"));
    SetText(1, 0, _T("b"));
    SetText(0, 1, _T("c"));
    SetText(1, 1, _T("d"));
    Select(CRect(0, 0, 1, 1), CPoint(0, 0));
    ASSERT_TRUE(Run(GBC_COPY));
    const struct
    {
        const char* pszName;
        CRect rcSelection;
        // ptTopLeft is where the block's first cell must land; ptFocus and ptFocusAfter are the
        // focus before and after the paste.
        CPoint ptFocus, ptTopLeft, ptFocusAfter;
    } arrCases[] = {
        {"at the focus", CRect(2, 2, 2, 2), CPoint(2, 2), CPoint(2, 2), CPoint(2, 2)},
        {"at the focus, far corner style", CRect(3, 1, 3, 1), CPoint(3, 1), CPoint(3, 1), CPoint(4, 2)},
        {"at a 3 x 3 range, the focus kept", CRect(1, 3, 3, 5), CPoint(5, 0), CPoint(1, 3), CPoint(5, 0)},
    };
    for (const auto& c : arrCases)
    {
        SCOPED_TRACE(c.pszName);
        // Empties the grid except for the 2 x 2 source at the top left, so one case's paste can't
        // satisfy the next.
        for (int r = 0; r < 6; ++r)
            for (int col = 0; col < 6; ++col)
                if (r > 1 || col > 1)
                    m_grid.AssignCells(col, r, nullptr, 1, 1, 0, 0, false);
        // True for the second case alone: the focus starts at the landing cell (3, 1) and must end
        // at the far corner (4, 2) of the 2 x 2 block. In the third case the focus (5, 0) lies
        // outside the range and has to stay.
        const bool bFarCorner = c.ptFocusAfter != c.ptTopLeft && c.ptFocus == c.ptTopLeft;
        // One argument takes the flag and the other takes 0, so each case sets the style
        // explicitly and inherits nothing from the case before.
        m_grid.ModifyItemWndStyle(bFarCorner ? GBS_FOCUS_AT_RANGE_END : 0, bFarCorner ? 0 : GBS_FOCUS_AT_RANGE_END,
                                  false);
        Select(c.rcSelection, c.ptFocus);
        ASSERT_TRUE(Run(GBC_PASTE));
        EXPECT_EQ("a", Text(c.ptTopLeft.x, c.ptTopLeft.y));
        EXPECT_EQ("b", Text(c.ptTopLeft.x + 1, c.ptTopLeft.y));
        EXPECT_EQ("c", Text(c.ptTopLeft.x, c.ptTopLeft.y + 1));
        EXPECT_EQ("d", Text(c.ptTopLeft.x + 1, c.ptTopLeft.y + 1));
        EXPECT_EQ(c.ptFocusAfter, m_grid.GetFocusCell());
        CExtGridRangeSet ranges;
        m_grid.GetSelectionRangeSet(ranges);
        ASSERT_EQ(1, ranges.GetSize());
        // The selection becomes the pasted area. In the third case the 3 x 3 selection shrinks to
        // (1, 3) to (2, 4).
        EXPECT_EQ(CRect(c.ptTopLeft.x, c.ptTopLeft.y, c.ptTopLeft.x + 1, c.ptTopLeft.y + 1), ranges[0]);
    }
}

TEST_F(GridClipboardTest, ABlockWithItsThirdWordSetIsNotPasted)
{
    SetText(0, 0, _T("a"));
    Select(CRect(0, 0, 0, 0), CPoint(0, 0));
    ASSERT_TRUE(Run(GBC_COPY));
    std::vector<BYTE> vecBlock = ClipboardBlock();
    ASSERT_FALSE(vecBlock.empty());
    PutClipWord(vecBlock, 8, 1);
    // This empties the clipboard first, so the altered block is its sole content and there is no
    // text the paste could use instead.
    PutOnClipboard(m_grid.GetClipboardFormat(), vecBlock.data(), vecBlock.size());
    Focus(CPoint(3, 3));
    const std::string strBefore = Texts();
    EXPECT_FALSE(Run(GBC_PASTE));
    EXPECT_EQ(strBefore, Texts());
    EXPECT_EQ(CPoint(3, 3), m_grid.GetFocusCell());
}

TEST_F(GridClipboardTest, TextIsPastedFieldByFieldFromTheAnchor)
{
    // Three columns and three rows; (1, 1) holds a test cell already.
    m_grid.RemoveColumns(3, 3, false);
    // Leaves indices 0 to 2 in both directions, small enough for the first two cases to run over
    // the edge.
    m_grid.RemoveRows(3, 3, false);
    const struct
    {
        const char* pszName;
        const wchar_t* pszText;
        bool bWide;
        CPoint ptAnchor;
        const char* pszExpected;
        CRect rcSelection;
    } arrCases[] = {
        {"anchor in the last column", L"a\tb\r\nc\td", false, CPoint(2, 0), ",,a|,x,c|,,|", CRect(2, 0, 2, 1)},
        {"stops at the last row", L"1\n2\n3\n4", false, CPoint(0, 1), ",,|1,x,|2,,|", CRect(0, 1, 0, 2)},
        {"CR LF and LF lines, trimmed", L" p \t\tq\r\n r\n", false, CPoint(0, 0), "p,,q|r,x,|,,|", CRect(0, 0, 2, 1)},
        {"UTF-16 only", L"\u00e9t\u00e9\tz", true, CPoint(0, 2), ",,|,x,|\xe9t\xe9,z,|", CRect(0, 2, 1, 2)},
    };
    for (const auto& c : arrCases)
    {
        SCOPED_TRACE(c.pszName);
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col)
                m_grid.AssignCells(col, r, nullptr, 1, 1, 0, 0, false);
        // Put back for each case after the clearing. No case has a field for (1, 1): the third
        // case's selection spans it, but that text's second line has a single field.
        SetText(1, 1, _T("x"));
        if (c.bWide)
            PutOnClipboard(CF_UNICODETEXT, c.pszText, (wcslen(c.pszText) + 1) * sizeof(wchar_t));
        else
        {
            // Narrows character by character, which suits plain ASCII text only. The accented case
            // therefore goes on the clipboard as CF_UNICODETEXT.
            const std::string strNarrow(c.pszText, c.pszText + wcslen(c.pszText));
            PutOnClipboard(CF_TEXT, strNarrow.c_str(), strNarrow.size() + 1);
        }
        Focus(c.ptAnchor);
        EXPECT_EQ(1, Offered(GBC_PASTE));
        ASSERT_TRUE(Run(GBC_PASTE));
        EXPECT_EQ(c.pszExpected, Texts());
        // Cells made for the text are plain text cells; the one there stays.
        EXPECT_TRUE(m_grid.GetCell(1, 1, 0, 0, nullptr, false, false)->IsKindOf(RUNTIME_CLASS(CTestGridCell)));
        // The selection's top left is the anchor, which receives a field in every case, so a newly
        // made cell must be there.
        CExtGridCell* pMade = m_grid.GetCell(c.rcSelection.left, c.rcSelection.top, 0, 0, nullptr, false, false);
        ASSERT_NE(nullptr, pMade);
        EXPECT_TRUE(pMade->IsKindOf(RUNTIME_CLASS(CExtGridCellString)));
        CExtGridRangeSet ranges;
        m_grid.GetSelectionRangeSet(ranges);
        EXPECT_EQ(c.rcSelection, ranges.GetBoundingRect());
        EXPECT_EQ(c.ptAnchor, m_grid.GetFocusCell());
    }
}

TEST_F(GridClipboardTest, ACutThatCannotReachTheClipboardOrIsRefusedChangesNothing)
{
    SetText(0, 0, _T("a"));
    SetText(1, 0, _T("b"), RUNTIME_CLASS(CClipRefusingCell));
    SetText(0, 1, _T("c"));
    // Joins (0, 1) and (1, 1). A cut that fails must leave the join as well as the texts.
    ASSERT_TRUE(m_grid.JoinCells(2, 1, 0, 1, 0, 0, false));
    const std::string strBefore = Texts();

    // Another thread holds the clipboard open.
    HANDLE hOpened = ::CreateEvent(nullptr, TRUE, FALSE, nullptr);
    // Both events are manual-reset. hOpened says that the other thread has tried to open the
    // clipboard, and hRelease tells it to close. The 10 second limits keep a failure from hanging
    // the test run.
    HANDLE hRelease = ::CreateEvent(nullptr, TRUE, FALSE, nullptr);
    std::thread holder([&] {
        const BOOL bOpen = ::OpenClipboard(nullptr);
        ::SetEvent(hOpened);
        ::WaitForSingleObject(hRelease, 10000);
        if (bOpen)
            ::CloseClipboard();
    });
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(hOpened, 10000));
    // Row 1 doesn't contain the refusing cell at (1, 0), so here the busy clipboard is the only
    // reason for the cut to fail.
    Select(CRect(0, 1, 1, 1), CPoint(0, 1));
    EXPECT_FALSE(Run(GBC_CUT));
    ::SetEvent(hRelease);
    // Waiting for the thread to end makes sure the clipboard is closed before the next cut needs
    // it; setting the event alone wouldn't.
    holder.join();
    ::CloseHandle(hOpened);
    ::CloseHandle(hRelease);
    EXPECT_EQ(strBefore, Texts());
    EXPECT_EQ(CSize(2, 1), m_grid.GetCellJoinSpan(0, 1));

    // A cell refusing the cut: the clipboard has the copy, the cells stay.
    Select(CRect(0, 0, 1, 1), CPoint(0, 0));
    EXPECT_FALSE(Run(GBC_CUT));
    EXPECT_EQ(strBefore, Texts());
    EXPECT_EQ(CSize(2, 1), m_grid.GetCellJoinSpan(0, 1));
    EXPECT_EQ("a\tb\r\nc\t\r\n", ClipboardAnsiText());

    // The clipboard free and no cell refusing: cut.
    Select(CRect(0, 1, 1, 1), CPoint(0, 1));
    ASSERT_TRUE(Run(GBC_CUT));
    EXPECT_EQ("c\r\n", ClipboardAnsiText());
    EXPECT_EQ("", Text(0, 1));
    // A successful cut also undoes the join, so the cell's span is back to 1 x 1.
    EXPECT_EQ(CSize(1, 1), m_grid.GetCellJoinSpan(0, 1));
}

TEST_F(GridClipboardTest, JoinsOfEveryShapeComeBackWithThePaste)
{
    // Spans are columns by rows: a wide join, a tall one and a block.
    const CSize arrSpans[] = {CSize(3, 1), CSize(1, 3), CSize(2, 2)};
    for (const CSize& size : arrSpans)
    {
        SCOPED_TRACE(testing::Message() << size.cx << " x " << size.cy);
        for (int r = 0; r < 6; ++r)
            for (int col = 0; col < 6; ++col)
                m_grid.AssignCells(col, r, nullptr, 1, 1, 0, 0, false);
        for (int r = 0; r < size.cy; ++r)
            for (int col = 0; col < size.cx; ++col)
                SetText(col, r, _T("j"));
        ASSERT_TRUE(m_grid.JoinCells(size.cx, size.cy, 0, 0, 0, 0, false));
        Select(CRect(0, 0, size.cx - 1, size.cy - 1), CPoint(0, 0));
        ASSERT_TRUE(Run(GBC_CUT));
        EXPECT_EQ(CSize(1, 1), m_grid.GetCellJoinSpan(0, 0));
        EXPECT_EQ("", Text(0, 0));
        // A span of 3 from index 3 ends at 3 + 3 - 1 = 5, the last index of the 6 x 6 grid, so
        // each shape just fits or has room to spare.
        Focus(CPoint(3, 3));
        ASSERT_TRUE(Run(GBC_PASTE));
        EXPECT_EQ(size, m_grid.GetCellJoinSpan(3, 3));
        EXPECT_EQ("j", Text(3, 3));
    }
}

TEST_F(GridClipboardTest, TheDragCacheCopiesAndPastesWithoutTheClipboard)
{
    EXPECT_EQ(0, Offered(GBC_DRAG_CACHE_PASTE));
    // Text that the cache commands must leave alone. The 5 bytes include the terminating zero.
    PutOnClipboard(CF_TEXT, "kept", 5);
    SetText(0, 0, _T("a"));
    Select(CRect(0, 0, 0, 0), CPoint(0, 0));
    EXPECT_EQ(1, Offered(GBC_DRAG_CACHE_COPY));
    ASSERT_TRUE(Run(GBC_DRAG_CACHE_COPY));
    EXPECT_NE(nullptr, m_grid.m_hClipboardCache);
    EXPECT_EQ("kept", ClipboardAnsiText());
    EXPECT_EQ(1, Offered(GBC_DRAG_CACHE_PASTE));
    Focus(CPoint(4, 4));
    ASSERT_TRUE(Run(GBC_DRAG_CACHE_PASTE));
    EXPECT_EQ("a", Text(4, 4));
    // The cache stays for another paste until a copy replaces it.
    Focus(CPoint(5, 5));
    ASSERT_TRUE(Run(GBC_DRAG_CACHE_PASTE));
    EXPECT_EQ("a", Text(5, 5));
    // An ordinary copy, here of the cell just pasted at (5, 5), drops the cache, so pasting from
    // it is no longer offered.
    ASSERT_TRUE(Run(GBC_COPY));
    EXPECT_EQ(nullptr, m_grid.m_hClipboardCache);
    EXPECT_EQ(0, Offered(GBC_DRAG_CACHE_PASTE));
}

TEST_F(GridClipboardTest, CommandsAreOfferedByTheSelectionAndTheClipboard)
{
    // No focus and no selection.
    EXPECT_EQ(0, Offered(GBC_COPY));
    EXPECT_EQ(0, Offered(GBC_CLEAR));
    EXPECT_EQ(0, Offered(GBC_PASTE));
    EXPECT_FALSE(Run(GBC_COPY));
    Focus(CPoint(1, 1));
    // The grid has no cells yet at this point. The focus at (1, 1) is enough for copy, cut and
    // clear to be offered.
    EXPECT_EQ(1, Offered(GBC_COPY));
    EXPECT_EQ(1, Offered(GBC_CUT));
    EXPECT_EQ(1, Offered(GBC_CLEAR));
    // An empty clipboard offers no paste; text alone does.
    EXPECT_EQ(0, Offered(GBC_PASTE));
    EXPECT_FALSE(Run(GBC_PASTE));
    PutOnClipboard(CF_TEXT, "t", 2);
    EXPECT_EQ(1, Offered(GBC_PASTE));
    // Clear resets the values and leaves the clipboard alone.
    SetText(1, 1, _T("v"));
    ASSERT_TRUE(Run(GBC_CLEAR));
    EXPECT_EQ("", Text(1, 1));
    EXPECT_EQ("t", ClipboardAnsiText());
}

} // namespace

// Cells of several classes go through the system's clipboard and come back
// as equal cells of their own classes.
TEST_F(GridClipboardTest, ARangeOfMixedCellClassesPastesBackEqual)
{
    SetText(0, 0, _T("text"), RUNTIME_CLASS(CExtGridCellString));
    SetText(1, 0, _T("10.0.0.7"), RUNTIME_CLASS(CExtGridCellIPAddress));
    SetText(0, 1, _T("hidden"), RUNTIME_CLASS(CExtGridCellPassword));
    auto* pVariant = static_cast<CExtGridCellVariant*>(m_grid.GetCell(1, 1, 0, 0, RUNTIME_CLASS(CExtGridCellVariant)));
    ASSERT_NE(nullptr, pVariant);
    pVariant->AssignInt32(42);
    // Gives the cell a style bit of its own, so the style comparison below covers more than
    // default values.
    pVariant->ModifyStyle(EGCS_BUTTON_UPDOWN);
    Select(CRect(0, 0, 1, 1), CPoint(0, 0));
    ASSERT_TRUE(Run(GBC_COPY));
    Select(CRect(3, 3, 3, 3), CPoint(3, 3));
    ASSERT_TRUE(Run(GBC_PASTE));
    for (int nRow = 0; nRow < 2; ++nRow)
        for (int nColumn = 0; nColumn < 2; ++nColumn)
        {
            SCOPED_TRACE(testing::Message() << nColumn << "," << nRow);
            // Neither lookup may make a cell, so one lost in the paste shows up as null and not as
            // a new empty cell. The source at (0, 0) to (1, 1) is matched with (3, 3) to (4, 4).
            CExtGridCell* pSource = m_grid.GetCell(nColumn, nRow, 0, 0, nullptr, false, false);
            CExtGridCell* pPasted = m_grid.GetCell(nColumn + 3, nRow + 3, 0, 0, nullptr, false, false);
            ASSERT_NE(nullptr, pSource);
            ASSERT_NE(nullptr, pPasted);
            EXPECT_STREQ(pSource->GetRuntimeClass()->m_lpszClassName, pPasted->GetRuntimeClass()->m_lpszClassName);
            EXPECT_EQ(Text(nColumn, nRow), Text(nColumn + 3, nRow + 3));
            EXPECT_EQ(pSource->GetStyle(), pPasted->GetStyle());
            // Full masks ask CompareEx to take every style bit into account, beyond the class,
            // text and style checked above.
            EXPECT_EQ(0, pSource->CompareEx(*pPasted, DWORD(-1), DWORD(-1)));
        }
}
