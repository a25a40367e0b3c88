// The cell layers: colours, fonts and the font built from them, join,
// assignment across the two stacks, the cursor of the value cell, the
// compact text cell's provider memory, cloning of the layer classes.
#include <gtest/gtest.h>

#include "tests/toolkit/grid/test_cell.h"
#include "toolkit/grid/cells/grid_cell_ex.h"
#include "toolkit/grid/data_provider_memory.h"

#include <memory>

namespace {

// Builds cells of the layer classes, changes them through their setters and checks what the
// getters, comparison, Assign and Clone give back. Where a test needs shared fonts or text memory,
// the cells are linked to an in-memory provider, which is declared first so that it outlives them.
// Two stacks meet here: the value cell, with its cursor, text limit and tip text, and the compact
// text cell with the header cell, which add extents. Counting allocators show through their live
// count whether text blocks and cloned cells are given back.
template <class T>
bool ThrowsMemoryException(T fn)
{
    try
    {
        fn();
    }
    catch (CMemoryException* pException)
    {
        // MFC exceptions are caught by pointer and released with Delete, which frees the object
        // only if it was made on the heap; a plain delete could hit a static one.
        pException->Delete();
        return true;
    }
    return false;
}

TEST(GridCellLayers, ColourBoundsAndComparison)
{
    CExtGridCellEx cell;
    // The slots run from 0 to 9, so these are the nearest indices outside on either side. A
    // refused set returns -1, the same answer as a first set of a valid slot.
    for (INT nIndex : {-1, 10})
    {
        EXPECT_EQ(COLORREF(-1), cell.SetTextColorAt(nIndex, RGB(1, 1, 1))) << nIndex;
        EXPECT_EQ(COLORREF(-1), cell.SetBackColorAt(nIndex, RGB(1, 1, 1))) << nIndex;
        EXPECT_EQ(COLORREF(-1), cell.GetTextColorAt(nIndex)) << nIndex;
    }
    // The setter returns the colour it replaces: -1 while the slot is empty, then the 9,9,9 stored
    // by this call.
    EXPECT_EQ(COLORREF(-1), cell.SetTextColorAt(9, RGB(9, 9, 9)));
    EXPECT_EQ(RGB(9, 9, 9), cell.SetTextColorAt(9, RGB(8, 8, 8)));
    cell.ResetColors(true, false);
    EXPECT_EQ(COLORREF(-1), cell.GetTextColorAt(9));

    // Two cells differing in text colour 3 and background colour 5; colours
    // compare as signed numbers, so -1 (not set) is the smallest.
    CExtGridCellEx a, b;
    a.SetTextColorAt(3, RGB(0, 0, 1));
    b.SetBackColorAt(5, RGB(0, 0, 2));
    struct
    {
        bool bText, bBack;
        int nResult;
    } rows[] = {{false, false, 0}, {false, true, -1}, {true, false, 1}, {true, true, 1}};
    // Text slot 3 holds 65536 in a and -1 in b, which gives 1; background slot 5 holds -1 in a and
    // 131072 in b, which gives -1. With both flags set the text result wins.
    for (const auto& row : rows)
    {
        EXPECT_EQ(row.nResult, a.CompareColors(b, row.bText, row.bBack)) << row.bText << row.bBack;
        EXPECT_EQ(-row.nResult, b.CompareColors(a, row.bText, row.bBack)) << row.bText << row.bBack;
    }
    CExtGridCellHeader header;
    // Copying the text colours alone is enough for equality under both flags, because a has no
    // background colour set.
    header.AssignColors(a, true, false);
    EXPECT_EQ(0, header.CompareColors(a, true, true));
}

TEST(GridCellLayers, FontAttributes)
{
    CExtGridCellEx cell;
    BYTE nByte = 0;
    // The italic attribute is a flag, so any non-zero value such as 5 reads back as 1.
    cell.SetFontItalic(5);
    ASSERT_TRUE(cell.GetFontItalic(nByte));
    EXPECT_EQ(1, nByte);
    cell.SetFontCharSet(0xBA);
    ASSERT_TRUE(cell.GetFontCharSet(nByte));
    EXPECT_EQ(0xBA, nByte);
    // Zero is a value like any other here: the getter still reports the attribute as set. Only a
    // reset makes it return false.
    cell.SetFontQuality(0);
    ASSERT_TRUE(cell.GetFontQuality(nByte));
    EXPECT_EQ(0, nByte);
    cell.ResetFontItalic();
    EXPECT_FALSE(cell.GetFontItalic(nByte));
    // A null face name is stored as an empty one and counts as set. The string starts as "x" so
    // that the check fails if the getter does not write to it.
    cell.SetFontFaceName(nullptr);
    CString strFace = "x";
    ASSERT_TRUE(cell.GetFontFaceName(strFace));
    EXPECT_TRUE(strFace.IsEmpty());
    // The sign must survive, since a negative height in a LOGFONT means character height and a
    // positive one cell height.
    cell.SetFontHeight(-20);
    LONG nHeight = 0;
    ASSERT_TRUE(cell.GetFontHeight(nHeight));
    EXPECT_EQ(-20, nHeight);
    cell.ResetFontHeight();
    EXPECT_FALSE(cell.GetFontHeight(nHeight));
}

LOGFONT FontOf(HFONT hFont)
{
    LOGFONT lf = {};
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so does not
    // compile in a function that returns one.
    EXPECT_EQ(static_cast<int>(sizeof(lf)), ::GetObject(hFont, sizeof(lf), &lf));
    return lf;
}

TEST(GridCellLayers, FontBuiltFromTheAttributes)
{
    CExtGridDataProviderMemory provider;
    LOGFONT lfBase = {};
    lfBase.lfHeight = -17;
    lfBase.lfItalic = 1;
    lfBase.lfCharSet = ANSI_CHARSET;
    ::lstrcpyA(lfBase.lfFaceName, "Arial");
    HFONT hBase = ::CreateFontIndirect(&lfBase);
    // The provider keeps this very handle under index 0 rather than a duplicate, as the first
    // query below returns hBase itself.
    ASSERT_EQ(0, provider.InsertFont(hBase, -1, false));
    CExtGridCellEx cell(&provider);
    cell.SetFontIndex(0);
    // Starts as true so that the first query has to write false. The flag tells the caller whether
    // the returned font is its own to delete; deleting the provider's font would break other users
    // of it.
    bool bDelete = true;
    // Nothing set: the provider's font as it is.
    EXPECT_EQ(hBase, cell.OnQueryFont(nullptr, 0, 0, 0, 0, 0, 0, 0, bDelete));
    EXPECT_FALSE(bDelete);
    // Only the weight: the base font's face, height and italic flag, and the
    // default character set, not the base's.
    cell.SetFontWeight(FW_BOLD);
    // One attribute set on the cell is enough to make the query build a new font, which the caller
    // must delete.
    HFONT hFont = cell.OnQueryFont(nullptr, 0, 0, 0, 0, 0, 0, 0, bDelete);
    ASSERT_NE(nullptr, hFont);
    ASSERT_NE(hBase, hFont);
    EXPECT_TRUE(bDelete);
    LOGFONT lf = FontOf(hFont);
    ::DeleteObject(hFont);
    EXPECT_STREQ("Arial", lf.lfFaceName);
    EXPECT_EQ(-17, lf.lfHeight);
    EXPECT_EQ(1, lf.lfItalic);
    EXPECT_EQ(FW_BOLD, lf.lfWeight);
    EXPECT_EQ(DEFAULT_CHARSET, lf.lfCharSet);
    // A face of 40 characters is cut to the 31 a font holds.
    const CString strLong(static_cast<TCHAR>('F'), 40);
    cell.SetFontFaceName(strLong);
    cell.SetFontCharSet(SYMBOL_CHARSET);
    cell.SetFontUnderline(7);
    hFont = cell.OnQueryFont(nullptr, 0, 0, 0, 0, 0, 0, 0, bDelete);
    ASSERT_NE(nullptr, hFont);
    lf = FontOf(hFont);
    ::DeleteObject(hFont);
    EXPECT_EQ(strLong.Left(31), CString(lf.lfFaceName));
    EXPECT_EQ(SYMBOL_CHARSET, lf.lfCharSet);
    EXPECT_EQ(1, lf.lfUnderline);
    // A cell without a font of its own starts from the grid's.
    CExtGridCellEx loose;
    loose.SetFontWeight(FW_THIN);
    hFont = loose.OnQueryFont(nullptr, 0, 0, 0, 0, 0, 0, 0, bDelete);
    ASSERT_NE(nullptr, hFont);
    EXPECT_EQ(FW_THIN, FontOf(hFont).lfWeight);
    ::DeleteObject(hFont);
}

TEST(GridCellLayers, JoinSpan)
{
    CExtGridCellEx a, b;
    // SetJoin returns the previous span, so the first call yields the default of one by one.
    EXPECT_EQ(CSize(1, 1), a.SetJoin(2, 3));
    EXPECT_EQ(CSize(2, 3), a.SetJoin(2, 4));
    b.SetJoin(2, 1);
    // The first extents are equal at 2, so the second ones decide: 4 against 1 gives 1.
    EXPECT_EQ(1, a.CompareJoin(b));
    EXPECT_EQ(-1, b.CompareJoin(a));
    b.AssignJoin(a);
    EXPECT_EQ(0, a.CompareJoin(b));
    CSize sizeJoin;
    b.QueryJoin(sizeJoin, nullptr, 7, 8, 0, 0);
    EXPECT_EQ(CSize(2, 4), sizeJoin);
    b.ResetJoin();
    EXPECT_EQ(CSize(1, 1), b.GetJoin());
}

TEST(GridCellLayers, AssignAcrossTheStacks)
{
    CExtGridDataProviderMemory provider;
    CExtGridCellEx value(&provider);
    value.ModifyStyle(EGCS_TA_HORZ_RIGHT);
    value.ModifyStyleEx(EGCSEX_WRAP_WORDS);
    value.SetTextColorAt(2, RGB(2, 2, 2));
    value.SetBackColorAt(7, RGB(7, 7, 7));
    value.SetFontWeight(FW_BOLD);
    value.SetJoin(3, 1);
    value.SetUserData(42);
    value.SetCustomTipText("tip");
    CExtGridCellHeader header(&provider);
    header.SetText("head");
    header.SetExtent(120);
    // With -1 the call sets the minimum instead of the current extent. 30 lies below 120, so the
    // current extent stays and both can be read back after the assignment.
    header.SetExtent(30, -1);
    header.SetExtraSpace(4, false);
    header.SetExtentPercent(0.25);
    // Header from value: styles, colours, fonts, join; the value cell keeps
    // no text (the header's is dropped and its value defined) and answers no
    // extents, so the header's stay.
    header.Assign(value);
    EXPECT_EQ(value.GetStyle(), header.GetStyle());
    // The undefined bit is masked out because the value cell never received a text and may still
    // carry it, while the header becomes defined by the assignment.
    EXPECT_EQ(value.GetStyleEx() & ~EGCSEX_UNDEFINED, header.GetStyleEx());
    EXPECT_EQ(nullptr, header.GetTextBuffer());
    EXPECT_EQ(42, header.GetUserData());
    EXPECT_EQ(0, header.CompareColors(value));
    LONG nWeight = 0;
    EXPECT_TRUE(header.GetFontWeight(nWeight));
    EXPECT_EQ(CSize(3, 1), header.GetJoin());
    // The header does not take over the tip "tip". On the way back this null answer turns the
    // value cell's tip into an empty string.
    EXPECT_EQ(nullptr, header.GetCustomTipText());
    INT nExtent = 0;
    header.GetExtent(nExtent);
    EXPECT_EQ(120, nExtent);
    header.GetExtent(nExtent, -1);
    EXPECT_EQ(30, nExtent);
    header.GetExtraSpace(nExtent, false);
    EXPECT_EQ(4, nExtent);
    double dShare = 0;
    header.GetExtentPercent(dShare);
    EXPECT_EQ(0.25, dShare);
    // And back: the value cell takes the header's words, and its tip text
    // (none).
    header.ModifyStyleEx(0, EGCSEX_WRAP_WORDS);
    header.SetText("head");
    header.SetFontIndex(0);
    value.Assign(header);
    EXPECT_EQ(header.GetStyleEx(), value.GetStyleEx());
    EXPECT_EQ(0, value.GetFontIndex());
    EXPECT_STREQ("", value.GetCustomTipText());
    // A header from another header copies the extents.
    CExtGridCellHeader copy(&provider);
    copy.Assign(header);
    copy.GetExtent(nExtent);
    EXPECT_EQ(120, nExtent);
    EXPECT_STREQ("head", copy.GetTextBuffer());
    // A compact text cell takes any cell's text through GetText.
    CTestGridCell source(&provider);
    source.SetText("from text");
    CExtGridCellStringDM text(&provider);
    text.Assign(source);
    EXPECT_STREQ("from text", text.GetTextBuffer());
}

TEST(GridCellLayers, SelfAssignmentChangesNothing)
{
    CExtGridDataProviderMemory provider;
    CExtGridCellEx value(&provider);
    value.SetFontFaceName("Arial");
    value.SetTextColorAt(1, RGB(1, 1, 1));
    // The stock cursor from LoadCursor is shared and must not be destroyed, so the cell is given a
    // copy.
    value.SetCursor(CopyCursor(LoadCursor(nullptr, IDC_HAND)));
    const HCURSOR hCursor = value.GetCursor();
    value.SetTextLimit(12);
    // Releasing the old cursor before copying the source's would leave a dead handle here, as both
    // are the same cell.
    value = value;
    EXPECT_EQ(hCursor, value.GetCursor());
    ICONINFO ii;
    // Equal handle values do not prove that the cursor still exists, so the system is asked.
    // GetIconInfo also creates bitmaps that the caller must delete; the colour one is null for a
    // black and white cursor.
    ASSERT_TRUE(::GetIconInfo(hCursor, &ii)) << "the cursor survives";
    ::DeleteObject(ii.hbmMask);
    if (ii.hbmColor != nullptr)
        ::DeleteObject(ii.hbmColor);
    EXPECT_EQ(12, value.GetTextLimit());
    CString strFace;
    EXPECT_TRUE(value.GetFontFaceName(strFace));
    EXPECT_EQ(RGB(1, 1, 1), value.GetTextColorAt(1));
    CExtGridCellHeader header(&provider);
    header.SetText("same");
    // The same hazard for text: the buffer being copied is the one being replaced.
    header.Assign(header);
    EXPECT_STREQ("same", header.GetTextBuffer());
}

TEST(GridCellLayers, CursorCopyIsASecondHandle)
{
    // Declared outside the block so that the source is destroyed first; a shared handle would then
    // be dead in the copy.
    CExtGridCellEx copy;
    {
        CExtGridCellEx source;
        source.SetCursor(CopyCursor(LoadCursor(nullptr, IDC_CROSS)));
        source.SetTextLimit(8);
        copy.Assign(source);
        ASSERT_NE(nullptr, copy.GetCursor());
        EXPECT_NE(source.GetCursor(), copy.GetCursor());
        EXPECT_EQ(8, copy.GetTextLimit());
    }
    ICONINFO ii;
    ASSERT_TRUE(::GetIconInfo(copy.GetCursor(), &ii)) << "outlives the source";
    ::DeleteObject(ii.hbmMask);
    if (ii.hbmColor != nullptr)
        ::DeleteObject(ii.hbmColor);
    // From a cell of another kind: no limit, no cursor.
    CExtGridCellHeader header;
    // Unlike a header's extents, which stay when the source has none, the cursor and limit taken
    // earlier are dropped.
    copy.Assign(header);
    EXPECT_EQ(nullptr, copy.GetCursor());
    EXPECT_EQ(-1, copy.GetTextLimit());
}

TEST(GridCellLayers, CompactTextInProviderMemory)
{
    CExtGridCellStringDM loose;
    // The text lives in provider memory, so without a provider the set raises, and the cell must
    // remain undefined.
    EXPECT_TRUE(ThrowsMemoryException([&] { loose.SetText("no provider"); }));
    EXPECT_TRUE(loose.IsUndefined());
    CCountingAlloc blocks(1);
    {
        CExtGridDataProviderMemory provider(&blocks);
        // Taken after the provider is built, so that blocks it may hold for itself do not count as
        // cell text.
        const int nBefore = blocks.m_nLive;
        {
            CExtGridCellHeader cell(&provider);
            cell.SetText("first");
            EXPECT_FALSE(cell.IsUndefined());
            EXPECT_EQ(nBefore + 1, blocks.m_nLive);
            // The new text is the cell's own buffer, so it must be copied before the old block is
            // freed.
            cell.SetText(cell.GetTextBuffer());
            EXPECT_STREQ("first", cell.GetTextBuffer());
            cell.ResetValue();
            EXPECT_TRUE(cell.IsUndefined());
            EXPECT_EQ(nBefore, blocks.m_nLive) << "freed on reset";
            cell.SetText("second");
            EXPECT_EQ(nBefore + 1, blocks.m_nLive);
            // An empty source text frees this cell's copy.
            CExtGridCellEx empty;
            // Clears the undefined bit so that the source counts as a defined cell with an empty
            // text.
            empty.ModifyStyleEx(0, EGCSEX_UNDEFINED);
            cell.Assign(empty);
            EXPECT_EQ(nBefore, blocks.m_nLive);
            // Leaves one block in use when the scope ends, so that the count after it really tests
            // the destructor.
            cell.SetText("third");
        }
        EXPECT_EQ(nBefore, blocks.m_nLive) << "freed on destruction";
    }
}

TEST(GridCellLayers, CloneKeepsTheClass)
{
    CCountingAlloc cells(256);
    CExtGridDataProviderMemory provider;
    struct
    {
        CRuntimeClass* pClass;
    } rows[] = {
        {RUNTIME_CLASS(CExtGridCellEx)}, {RUNTIME_CLASS(CExtGridCellStringDM)}, {RUNTIME_CLASS(CExtGridCellHeader)}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.pClass->m_lpszClassName);
        std::unique_ptr<CExtGridCell> pSource(static_cast<CExtGridCell*>(row.pClass->CreateObject()));
        ASSERT_NE(nullptr, pSource);
        pSource->SetDataProvider(&provider);
        pSource->SetUserData(5);
        pSource->SetJoin(2, 2);
        CExtGridCell* pInAlloc = pSource->Clone(&cells);
        ASSERT_NE(nullptr, pInAlloc);
        EXPECT_EQ(row.pClass, pInAlloc->GetRuntimeClass());
        // A clone placed in an allocator keeps the provider link, while the heap clone of the same
        // cell further down has none.
        EXPECT_EQ(&provider, pInAlloc->GetDataProvider());
        EXPECT_EQ(5, pInAlloc->GetUserData());
        EXPECT_EQ(pSource->GetJoin(), pInAlloc->GetJoin());
        // The cell must go back to the allocator it came from, so it is not held in a unique_ptr,
        // whose delete names no allocator.
        DestroyGridCell(pInAlloc, &cells);
        std::unique_ptr<CExtGridCell> pOnHeap(pSource->Clone());
        ASSERT_NE(nullptr, pOnHeap);
        EXPECT_EQ(row.pClass, pOnHeap->GetRuntimeClass());
        EXPECT_EQ(nullptr, pOnHeap->GetDataProvider());
        EXPECT_EQ(5, pOnHeap->GetUserData());
    }
    // A layer without a class of its own clones itself on the heap with the
    // source's provider link.
    CExtGCE<CExtGridCell> node(&provider);
    node.SetExtent(77);
    std::unique_ptr<CExtGridCell> pNode(node.Clone());
    ASSERT_NE(nullptr, pNode);
    INT nExtent = 0;
    EXPECT_TRUE(pNode->GetExtent(nExtent));
    EXPECT_EQ(77, nExtent);
    EXPECT_EQ(&provider, pNode->GetDataProvider());
    // Destroyed cells can leave an empty page behind in the allocator; it has to be released
    // before the live count can reach zero.
    cells.HeapMinimize();
    EXPECT_EQ(0, cells.m_nLive);
}

} // namespace
