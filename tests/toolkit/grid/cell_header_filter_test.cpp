// The header-filter cell without a window: the eight text conditions, the
// value filter, when the filter is active, its state record (bit order,
// lists, version) and its Assign, Clone and comparison.
#include <gtest/gtest.h>

#include "toolkit/grid/cells/grid_cell_header_filter.h"
#include "toolkit/grid/data_provider_memory.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using CFilterBytes = std::vector<BYTE>;

CFilterBytes FilterStateBytes(CExtGridCellHeaderFilter& cell)
{
    // The archive lives in an inner block, so it is gone before the file gives up its buffer.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        cell.SerializeFilterState(ar);
        // Close flushes what the archive still buffers; without it the length taken below could be
        // too short.
        ar.Close();
    }
    // Taken before Detach, which leaves the file empty.
    const size_t nLength = static_cast<size_t>(file.GetLength());
    // Detach hands the buffer over to the caller. CMemFile allocates it with malloc, hence the
    // free after the bytes have been copied.
    BYTE* p = file.Detach();
    CFilterBytes bytes(p, p + nLength);
    std::free(p);
    return bytes;
}

// Loads the state; the archive exception's cause, -1 for none.
int LoadFilterState(CExtGridCellHeaderFilter& cell, CFilterBytes bytes)
{
    // The file works directly on the vector's memory and does not own it; the vector is a by-value
    // copy, so the caller's bytes stay untouched.
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    // No cause in CArchiveException is negative, so -1 cannot be mistaken for one.
    int nCause = -1;
    try
    {
        CArchive ar(&file, CArchive::load);
        cell.SerializeFilterState(ar);
        ar.Close();
    }
    catch (CArchiveException* pException)
    {
        nCause = pException->m_cause;
        // MFC throws exceptions by pointer, and the handler that ends one has to delete it.
        pException->Delete();
    }
    file.Detach();
    return nCause;
}

} // namespace

TEST(GridCellHeaderFilter, EachTextConditionPassesAndFails)
{
    using F = CExtGridCellHeaderFilter;
    // Each row pairs one condition with a text that meets it and one that does not. Case counts:
    // "ABC" passes "not equal to abc".
    struct Row
    {
        int nCondition;
        const char* pszCondition;
        const char* pszPass;
        const char* pszFail;
    } rows[] = {
        {F::COND_EQUAL, "abc", "abc", "abcd"},
        {F::COND_NOT_EQUAL, "abc", "ABC", "abc"},
        {F::COND_BEGINS, "ab", "abc", "cab"},
        {F::COND_NOT_BEGINS, "ab", "cab", "abc"},
        {F::COND_CONTAINS, "b", "abc", "ac"},
        {F::COND_NOT_CONTAINS, "b", "ac", "abc"},
        // A text shorter than the condition never ends with it.
        {F::COND_ENDS, "xyz", "axyz", "yz"},
        {F::COND_NOT_ENDS, "xyz", "yz", "axyz"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.nCondition);
        // A new cell for each row, so that only the condition under test is set.
        F cell;
        cell.SetConditionTextAt(row.nCondition, row.pszCondition);
        EXPECT_TRUE(cell.IsFilterActive());
        EXPECT_FALSE(cell.FailsTextConditions(row.pszPass)) << row.pszPass;
        EXPECT_TRUE(cell.FailsTextConditions(row.pszFail)) << row.pszFail;
        // Show-all is on in a new cell, so the value filter lets the text through and the
        // condition alone decides.
        EXPECT_TRUE(cell.IsTextFilteredOut(row.pszFail));
        // Text filters off: nothing fails, the filter is not active.
        cell.ModifyFilterFlags(0, F::FILTER_TEXT);
        EXPECT_FALSE(cell.FailsTextConditions(row.pszFail));
        EXPECT_FALSE(cell.IsFilterActive());
    }
    // Empty conditions are skipped; several must all pass.
    F cell;
    EXPECT_FALSE(cell.FailsTextConditions("anything"));
    cell.SetConditionTextAt(F::COND_BEGINS, "Pre");
    cell.SetConditionTextAt(F::COND_NOT_CONTAINS, "x");
    EXPECT_FALSE(cell.FailsTextConditions("Pregao"));
    // Breaks only the second condition, the text below only the first, because "pregao" does not
    // begin with "Pre" byte for byte; either failure is enough.
    EXPECT_TRUE(cell.FailsTextConditions("Prex"));
    EXPECT_TRUE(cell.FailsTextConditions("pregao"));
}

TEST(GridCellHeaderFilter, ValueFilterAndActiveTruthTable)
{
    using F = CExtGridCellHeaderFilter;
    // The rows spell out one rule: the filter is active when text filters are on and a condition
    // is set, or when value filters are on and show-all is off. In the last row the condition is
    // ignored and the values make it active.
    struct Row
    {
        BYTE nFlags;
        const char* pszCondition;
        bool bActive;
    } rows[] = {
        {F::FILTER_ALL, "", false},
        {F::FILTER_ALL, "a", true},
        {F::FILTER_ALL & ~F::FILTER_SHOW_ALL, "", true},
        {F::FILTER_ALL & ~(F::FILTER_SHOW_ALL | F::FILTER_VALUES), "", false},
        {F::FILTER_ALL & ~F::FILTER_TEXT, "a", false},
        {F::FILTER_ALL & ~(F::FILTER_TEXT | F::FILTER_SHOW_ALL), "a", true},
    };
    for (const Row& row : rows)
    {
        F cell;
        // Passes all flags as the ones to remove and the row's as the ones to add, so the cell
        // ends up with exactly nFlags whatever a new cell starts with.
        cell.ModifyFilterFlags(row.nFlags, F::FILTER_ALL);
        cell.SetConditionTextAt(F::COND_EQUAL, row.pszCondition);
        EXPECT_EQ(row.bActive, cell.IsFilterActive()) << int(row.nFlags) << " " << row.pszCondition;
    }

    F cell;
    cell.GetShownValues().AddValue("beta");
    cell.GetShownValues().AddValue("alpha");
    EXPECT_FALSE(cell.FailsValueFilter("gamma")) << "show-all lets everything through";
    // From here on only the two values added above pass.
    cell.ModifyFilterFlags(0, F::FILTER_SHOW_ALL);
    EXPECT_FALSE(cell.FailsValueFilter("alpha"));
    EXPECT_FALSE(cell.FailsValueFilter("beta"));
    EXPECT_TRUE(cell.FailsValueFilter("gamma"));
    EXPECT_TRUE(cell.FailsValueFilter("Alpha")) << "byte-wise";
    CExtGridCellString data;
    data.SetText("gamma");
    EXPECT_TRUE(cell.IsCellFilteredOut(data));
    // The same answer has to come through the interface, which is reached from a cell pointer with
    // Of.
    EXPECT_TRUE(IExtGridHeaderFilter::Of(&cell)->HeaderFilterFails(data));
    cell.ResetFilter();
    EXPECT_FALSE(cell.IsFilterActive());
    EXPECT_EQ(0, cell.GetShownValues().GetSize());
    // "gamma" is not in the emptied list, so it passes only if the reset has put the flags back as
    // well.
    EXPECT_FALSE(cell.IsCellFilteredOut(data));
    // A negative edit width counts as 100.
    cell.SetConditionEditWidth(-5);
    EXPECT_EQ(100, cell.GetEffectiveConditionEditWidth());
}

TEST(GridCellHeaderFilter, StateRecordRoundTripsAndRefusesOtherVersions)
{
    using F = CExtGridCellHeaderFilter;
    F cell;
    EXPECT_EQ((CFilterBytes{0, 0, 0, 0, 0, 0, 0, 0, 0x1F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0}),
              FilterStateBytes(cell));
    // Show-all off, own values kept: both lists follow the eight texts.
    cell.ModifyFilterFlags(0, F::FILTER_SHOW_ALL | F::FILTER_VALUES_FROM_GRID);
    cell.SetConditionTextAt(F::COND_CONTAINS, "ab");
    cell.GetShownValues().AddValue("b");
    cell.GetValueList().AddValue("b");
    // Added after "b" on purpose: the record and the loaded list both have "a" first.
    cell.GetValueList().AddValue("a");
    cell.SetConditionEditWidth(140);
    const CFilterBytes bytes = FilterStateBytes(cell);
    CFilterBytes expected{0, 0, 0, 0, 0, 0, 0, 0, 0x0E, 0, 0, 0, 0, 0, 0, 0, 2, 'a', 'b', 0, 0, 0};
    expected.insert(expected.end(), {1, 0, 0, 0, 1, 'b', 2, 0, 0, 0, 1, 'a', 1, 'b', 140, 0, 0, 0});
    EXPECT_EQ(expected, bytes);

    F loaded;
    EXPECT_EQ(-1, LoadFilterState(loaded, bytes));
    EXPECT_EQ(cell.GetFilterFlags(), loaded.GetFilterFlags());
    EXPECT_STREQ("ab", loaded.GetConditionText(F::COND_CONTAINS));
    ASSERT_EQ(2, loaded.GetValueList().GetSize());
    EXPECT_STREQ("a", loaded.GetValueList()[0]);
    EXPECT_TRUE(loaded.GetValueList().IsSorted());
    EXPECT_EQ(140, loaded.GetConditionEditWidth());
    // Zero means equal in everything Compare looks at, which covers what the single checks above
    // leave out.
    EXPECT_EQ(0, loaded.Compare(0, cell, 0, 0, 0));

    // A stored list out of order with a duplicate loads sorted and unique.
    CFilterBytes unordered{0, 0, 0, 0, 0, 0, 0, 0, 0x0E, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    unordered.insert(unordered.end(), {3, 0, 0, 0, 1, 'c', 1, 'a', 1, 'c', 0, 0, 0, 0, 100, 0, 0, 0});
    // The cell still holds "b" as a shown value from the first load. Ending with just "a" and "c"
    // shows that loading replaces the lists and does not add to them.
    EXPECT_EQ(-1, LoadFilterState(loaded, unordered));
    ASSERT_EQ(2, loaded.GetShownValues().GetSize());
    EXPECT_STREQ("a", loaded.GetShownValues()[0]);
    EXPECT_STREQ("c", loaded.GetShownValues()[1]);

    CFilterBytes version1 = bytes;
    // The rest of the record loaded without an exception above, so the changed first byte is the
    // only reason left for the refusal.
    version1[0] = 1;
    EXPECT_EQ(CArchiveException::badSchema, LoadFilterState(loaded, version1));
}

TEST(GridCellHeaderFilter, AssignCloneAndCompare)
{
    using F = CExtGridCellHeaderFilter;
    // Declared before the cells that are given its address, so it is destroyed after them.
    CExtGridDataProviderMemory provider;
    // Without text: a heap copy has no provider to keep a compact text in.
    F source(&provider);
    source.SetConditionTextAt(F::COND_ENDS, "1");
    // Together with the lines around it this moves the flags, a condition, the values and the
    // width off their defaults, so a part that Clone missed would show.
    source.ModifyFilterFlags(0, F::FILTER_SHOW_ALL | F::FILTER_SORT_COMMANDS);
    source.GetShownValues().AddValue("x1");
    source.SetConditionEditWidth(60);
    // Clone returns a new heap cell that the caller has to delete.
    std::unique_ptr<CExtGridCell> pClone(source.Clone());
    auto* pCopy = dynamic_cast<F*>(pClone.get());
    ASSERT_NE(nullptr, pCopy);
    EXPECT_EQ(nullptr, pCopy->GetDataProvider());
    EXPECT_EQ(source.GetFilterFlags(), pCopy->GetFilterFlags());
    EXPECT_EQ(60, pCopy->GetConditionEditWidth());
    EXPECT_STREQ("1", pCopy->GetConditionText(F::COND_ENDS));
    EXPECT_EQ(0, pCopy->Compare(0, source, 0, 0, 0));
    // Active on two counts, the condition "1" and show-all being off.
    EXPECT_TRUE(IExtGridHeaderFilter::Of(pCopy)->IsHeaderFilterActive());

    // The condition texts compare first, raw.
    F other(&provider);
    // Made equal first, so that the condition changed next is the only difference.
    other.Assign(source);
    other.SetConditionTextAt(F::COND_ENDS, "2");
    // The product is negative only when the two results have opposite signs, so swapping the sides
    // must turn the order round.
    EXPECT_LT(other.Compare(0, source, 0, 0, 0) * source.Compare(0, other, 0, 0, 0), 0);
    EXPECT_GT(other.Compare(0, source, 0, 0, 0), 0);

    // From a plain header: the filter of a new cell.
    CExtGridCellHeader header(&provider);
    header.SetText("h");
    // A plain header has no filter to copy, so everything taken over from source, and the "2" set
    // above, must go back to the defaults.
    other.Assign(header);
    EXPECT_EQ(F::FILTER_ALL, other.GetFilterFlags());
    EXPECT_STREQ("", other.GetConditionText(F::COND_ENDS));
    EXPECT_EQ(0, other.GetShownValues().GetSize());
    EXPECT_EQ(100, other.GetConditionEditWidth());

    // ResetValue clears the text and the filter.
    source.ResetValue();
    EXPECT_FALSE(source.IsFilterActive());
    EXPECT_TRUE(source.IsUndefined());
}
