// The report grid's saved layout and saved column filter states: round
// trips, the bytes of a small layout, and the cases that must be refused
// with nothing applied.
#include "report_grid_fixture.h"

#include "tests/support/archive_bytes.h"

#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using test_support::ByteWriter;

std::vector<BYTE> StoreLayout(CExtReportGridWnd& grid, bool bStyles, bool bOrder, bool* pbResult = nullptr)
{
    CMemFile file;
    bool bResult = false;
    {
        CArchive ar(&file, CArchive::store);
        bResult = grid.SerializeState(ar, bStyles, bOrder, false);
        ar.Close();
    }
    if (pbResult != nullptr)
        *pbResult = bResult;
    const UINT nSize = static_cast<UINT>(file.GetLength());
    std::vector<BYTE> bytes(nSize);
    file.SeekToBegin();
    if (nSize != 0)
        file.Read(bytes.data(), nSize);
    return bytes;
}

// Loads; the result, the mismatch flag, and the archive exception's cause
// with bThrow (-1 when none was thrown).
struct LoadResult
{
    bool bResult = false;
    bool bMismatch = false;
    int nCause = -1;
    bool bUserException = false;
};

template <class Fn>
LoadResult LoadBytes(const std::vector<BYTE>& bytes, bool bThrow, Fn fnLoad)
{
    LoadResult r;
    CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    try
    {
        CArchive ar(&file, CArchive::load);
        r.bResult = fnLoad(ar, bThrow, r.bMismatch);
        ar.Close();
    }
    catch (CArchiveException* pException)
    {
        r.nCause = pException->m_cause;
        pException->Delete();
    }
    catch (CUserException* pException)
    {
        r.bUserException = true;
        pException->Delete();
    }
    file.Detach();
    return r;
}

LoadResult LoadLayout(CExtReportGridWnd& grid, const std::vector<BYTE>& bytes, bool bStyles, bool bOrder,
                      bool bThrow = false)
{
    return LoadBytes(bytes, bThrow, [&](CArchive& ar, bool bT, bool& bMismatch) {
        return grid.SerializeState(ar, bStyles, bOrder, bT, &bMismatch);
    });
}

ByteWriter& Double(ByteWriter& w, double d)
{
    BYTE b[8];
    std::memcpy(b, &d, 8);
    w.bytes.insert(w.bytes.end(), b, b + 8);
    return w;
}

class ReportGridStateTest : public ReportGridFixture
{
protected:
    // The columns share the width proportionally: the current extents are
    // the layout's; the minimum ones are the columns' own.
    void SetExtents(CExtReportGridColumn* pColumn, INT nMinimum)
    {
        pColumn->SetExtent(nMinimum, -1);
        pColumn->SetExtent(32767, 1);
    }
    std::string Snapshot()
    {
        std::string s = OrderText() + " / " + ActiveText();
        for (CExtReportGridColumn* pColumn : {m_pName, m_pCity, m_pAmount})
        {
            INT n = 0;
            pColumn->GetExtent(n, -1);
            s += " " + std::to_string(n);
        }
        s += m_grid.IsPreviewMode() ? " preview" : "";
        s += m_grid.IsGroupAreaVisible() ? " area" : "";
        return s;
    }
};

TEST_F(ReportGridStateTest, RoundTripRestoresTheLayout)
{
    SetExtents(m_pName, 11);
    SetExtents(m_pCity, 12);
    SetExtents(m_pAmount, 13);
    m_grid.AddColumn("Hidden", nullptr, false, false);
    ASSERT_TRUE(m_grid.ActivateColumn("Amount", nullptr, true, 0, false));
    CExtReportGridSortOrder order;
    order.Insert(m_pCity, -1, false);
    order.Insert(m_pName, -1, true);
    order.SetGroupCount(1);
    ASSERT_TRUE(m_grid.SetSortOrder(order, false, true));
    m_grid.SetPreviewMode(true, false);
    m_grid.ShowGroupArea(true);
    const std::string strSaved = Snapshot();
    EXPECT_EQ(strSaved, "City-|Name+ / Amount Name 11 12 13 preview area");
    const std::vector<BYTE> bytes = StoreLayout(m_grid, true, true);

    // Everything changed, then loaded back.
    ASSERT_TRUE(m_grid.SetSortOrder(CExtReportGridSortOrder(), false, true));
    m_grid.ActivateColumn(nullptr, nullptr, true, -1, false);
    SetExtents(m_pName, 20);
    m_grid.SetPreviewMode(false, false);
    m_grid.ShowGroupArea(false);
    ASSERT_NE(Snapshot(), strSaved);
    const LoadResult r = LoadLayout(m_grid, bytes, true, true);
    EXPECT_TRUE(r.bResult);
    EXPECT_FALSE(r.bMismatch);
    EXPECT_EQ(Snapshot(), strSaved);
}

TEST_F(ReportGridStateTest, BytesOfASmallLayout)
{
    SetExtents(m_pName, 11);
    SetExtents(m_pCity, 12);
    SetExtents(m_pAmount, 13);
    m_pAmount->SetDraggable(false);
    ASSERT_TRUE(GroupBy({m_pCity}));
    bool bStored = false;
    const std::vector<BYTE> bytes = StoreLayout(m_grid, false, true, &bStored);
    EXPECT_TRUE(bStored);
    ByteWriter w;
    w.Dword(0x1).Dword(0).Dword(0).Dword(0).Dword(0).Dword(3);
    struct Column
    {
        const char* pszName;
        DWORD dwFlags;
        DWORD dwMinimum;
    };
    const Column columns[] = {{"Name", 0x1F, 11}, {"City", 0x3F, 12}, {"Amount", 0x1B, 13}};
    // The column set's order is the registry's: compare by reading it.
    POSITION pos = m_grid.GetFirstColumnPosition(nullptr, true, true);
    while (pos != nullptr)
    {
        CExtReportGridColumn* pColumn = m_grid.GetNextColumn(pos, nullptr, true, true);
        for (const Column& c : columns)
            if (pColumn->GetName() == c.pszName)
            {
                INT nExtent = 0;
                double dPercent = 0;
                pColumn->GetExtent(nExtent, 0);
                pColumn->GetExtentPercent(dPercent);
                w.Text("").Text(c.pszName).Dword(c.dwFlags).Dword(DWORD(nExtent)).Dword(c.dwMinimum).Dword(32767);
                Double(w, dPercent);
            }
    }
    w.Dword(2).Text("").Text("Name").Text("").Text("Amount");
    w.Dword(1).Dword(1).Text("").Text("City");
    w.bytes.push_back(1);
    EXPECT_EQ(bytes, w.bytes);
}

TEST_F(ReportGridStateTest, MismatchesApplyNothing)
{
    ASSERT_TRUE(GroupBy({m_pCity}));
    const std::vector<BYTE> withOrder = StoreLayout(m_grid, false, true);
    const std::vector<BYTE> withoutOrder = StoreLayout(m_grid, false, false);
    ASSERT_TRUE(GroupBy({m_pName}));
    const std::string strBefore = OrderText() + " / " + ActiveText();

    // A changed groupable flag.
    m_pCity->SetGroupable(false);
    LoadResult r = LoadLayout(m_grid, withOrder, false, true);
    EXPECT_FALSE(r.bResult);
    EXPECT_TRUE(r.bMismatch);
    r = LoadLayout(m_grid, withOrder, false, true, true);
    EXPECT_EQ(r.nCause, CArchiveException::genericException);
    EXPECT_EQ(OrderText() + " / " + ActiveText(), strBefore);
    m_pCity->SetGroupable(true);

    // An option the stored header lacks.
    r = LoadLayout(m_grid, withoutOrder, false, true);
    EXPECT_FALSE(r.bResult);
    EXPECT_TRUE(r.bMismatch);
    r = LoadLayout(m_grid, withOrder, true, true);
    EXPECT_TRUE(r.bMismatch);
    EXPECT_EQ(OrderText() + " / " + ActiveText(), strBefore);

    // A grouped column that no longer exists: refused with the sort option,
    // accepted without it.
    ASSERT_TRUE(GroupBy({m_pAmount}));
    const std::vector<BYTE> groupedByAmount = StoreLayout(m_grid, false, true);
    ASSERT_TRUE(GroupBy({m_pName}));
    ASSERT_TRUE(m_grid.RemoveColumn(m_pAmount, false));
    m_pAmount = nullptr;
    r = LoadLayout(m_grid, groupedByAmount, false, true);
    EXPECT_TRUE(r.bMismatch);
    EXPECT_EQ(OrderText(), "Name+|");
    r = LoadLayout(m_grid, groupedByAmount, false, false);
    EXPECT_TRUE(r.bResult);
    EXPECT_FALSE(r.bMismatch);

    // A count larger than the data: the archive's end of file, nothing applied.
    std::vector<BYTE> truncated = withOrder;
    truncated[20] = 0x7F;
    r = LoadLayout(m_grid, truncated, false, true, true);
    EXPECT_EQ(r.nCause, CArchiveException::endOfFile);
    EXPECT_FALSE(LoadLayout(m_grid, truncated, false, true).bResult);
}

// The first stored column's extent, least and most extents and share,
// written over a stored layout (no styles): a column wider than the grid
// gives a column (32767), a negative one, a least above the most or a share
// that is no number is a mismatch that applies nothing; the widest sound
// column is applied and stored again in the same bytes. (A column of
// 318,767,131 pixels was applied, and its layout shared out differently each
// time it was applied again.)
TEST_F(ReportGridStateTest, ColumnExtentsBeyondTheGridAreRefused)
{
    const std::vector<BYTE> good = StoreLayout(m_grid, false, true);
    const size_t nCategory = 24, nName = nCategory + 1 + good[nCategory];
    const size_t nExtent = nName + 1 + good[nName] + 4;
    ASSERT_LE(nExtent + 20, good.size());
    struct Case
    {
        LONG nExtent, nMin, nMax;
        double dPercent;
        bool bSound;
    };
    const double dNaN = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {318767131, 10, 32767, 0.5, false}, {-1, 10, 32767, 0.5, false}, {100, -5, 32767, 0.5, false},
        {100, 10, 40000, 0.5, false},       {450, 500, 400, 0.5, false}, {100, 10, 32767, dNaN, false},
        {32767, 0, 32767, 0.25, true},      {0, 0, 0, 3.0e-5, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.nExtent << " " << c.nMin << " " << c.nMax << " " << c.dPercent);
        std::vector<BYTE> bytes = good;
        for (const auto& [nAt, nValue] : {std::make_pair(nExtent, c.nExtent), std::make_pair(nExtent + 4, c.nMin),
                                          std::make_pair(nExtent + 8, c.nMax)})
            std::memcpy(&bytes[nAt], &nValue, 4);
        std::memcpy(&bytes[nExtent + 12], &c.dPercent, 8);
        const std::vector<BYTE> before = StoreLayout(m_grid, false, true);
        const LoadResult r = LoadLayout(m_grid, bytes, false, true);
        EXPECT_EQ(c.bSound, r.bResult);
        EXPECT_EQ(!c.bSound, r.bMismatch);
        if (!c.bSound)
        {
            EXPECT_EQ(before, StoreLayout(m_grid, false, true));
            continue;
        }
        m_grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const std::vector<BYTE> stored = StoreLayout(m_grid, false, true);
        EXPECT_TRUE(LoadLayout(m_grid, stored, false, true).bResult);
        EXPECT_EQ(stored, StoreLayout(m_grid, false, true));
        EXPECT_TRUE(LoadLayout(m_grid, good, false, true).bResult);
    }
}

// Column filter states through a stand-in for the header filter's state.
TEST_F(ReportGridStateTest, ColumnStatesRoundTripAndMismatches)
{
    auto fnStore = [&](bool bThrow, bool* pbResult) {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            try
            {
                *pbResult = m_grid.SerializeColumnStates(ar, true, bThrow);
            }
            catch (CUserException* pException)
            {
                *pbResult = false;
                pException->Delete();
                file.SetLength(0);
            }
            ar.Close();
        }
        std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
        file.SeekToBegin();
        if (!bytes.empty())
            file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
        return bytes;
    };
    auto fnLoad = [&](const std::vector<BYTE>& bytes, bool bThrow) {
        return LoadBytes(bytes, bThrow,
                         [&](CArchive& ar, bool bT, bool&) { return m_grid.SerializeColumnStates(ar, true, bT); });
    };
    bool bStored = false;
    const std::vector<BYTE> bytes = fnStore(false, &bStored);
    ASSERT_TRUE(bStored);
    // Version, count, then the pairs sorted by category and name.
    ASSERT_GE(bytes.size(), 8u + 3 * 2);
    ByteWriter head;
    head.Dword(0).Dword(3).Text("").Text("Amount").Text("").Text("City").Text("").Text("Name");
    EXPECT_TRUE(std::equal(head.bytes.begin(), head.bytes.end(), bytes.begin()));
    LoadResult r = fnLoad(bytes, false);
    EXPECT_TRUE(r.bResult);

    std::vector<BYTE> badVersion = bytes;
    badVersion[0] = 1;
    EXPECT_FALSE(fnLoad(badVersion, false).bResult);
    EXPECT_TRUE(fnLoad(badVersion, true).bUserException);
    std::vector<BYTE> badPair = bytes;
    badPair[10] = 'a';
    EXPECT_FALSE(fnLoad(badPair, false).bResult);
    m_grid.AddColumn("Extra", nullptr, true, false);
    EXPECT_FALSE(fnLoad(bytes, false).bResult);

    // Two columns of one category and name: nothing written.
    m_grid.AddColumn("Name", "Other", true, false);
    CExtReportGridColumn* pTwin = m_grid.FindColumn("Name", "Other");
    ASSERT_NE(pTwin, nullptr);
    pTwin->SetCategory("");
    if (m_grid.FindColumn("Name", nullptr) != nullptr && pTwin->GetCategory().IsEmpty())
    {
        const std::vector<BYTE> none = fnStore(false, &bStored);
        EXPECT_FALSE(bStored);
        EXPECT_TRUE(none.empty());
    }
}

// A stored order the grid now refuses (two groups where one is allowed, a
// grouped column no longer groupable) is a mismatch found before anything
// is applied: the visible columns and the empty order stay as they were.
TEST_F(ReportGridStateTest, RefusedSortOrderIsAMismatchAndChangesNothing)
{
    ASSERT_TRUE(GroupBy({m_pCity, m_pName}));
    const std::vector<BYTE> bytes = StoreLayout(m_grid, false, true);
    struct Case
    {
        const char* pszWhy;
        INT nMaxGroups;
        bool bCityGroupable;
    };
    for (const Case& c : {Case{"too many groups", 1, true}, Case{"not groupable", 0x7FFF, false}})
    {
        SCOPED_TRACE(c.pszWhy);
        ASSERT_TRUE(m_grid.SetSortOrder(CExtReportGridSortOrder(), false, true));
        m_grid.ActivateColumn(nullptr, nullptr, true, -1, false);
        m_grid.SetMaxGroupCount(c.nMaxGroups);
        m_pCity->SetGroupable(c.bCityGroupable);
        const std::string strBefore = OrderText() + " / " + ActiveText();
        LoadResult r = LoadLayout(m_grid, bytes, false, true);
        EXPECT_FALSE(r.bResult);
        EXPECT_TRUE(r.bMismatch);
        EXPECT_EQ(OrderText() + " / " + ActiveText(), strBefore);
        r = LoadLayout(m_grid, bytes, false, true, true);
        EXPECT_EQ(r.nCause, CArchiveException::genericException);
        EXPECT_EQ(OrderText() + " / " + ActiveText(), strBefore);
        m_pCity->SetGroupable(true);
        m_grid.SetMaxGroupCount(0x7FFF);
    }
    // Allowed again: the same bytes load.
    const LoadResult r = LoadLayout(m_grid, bytes, false, true);
    EXPECT_TRUE(r.bResult);
    EXPECT_FALSE(r.bMismatch);
    EXPECT_EQ(OrderText(), "City+ Name+|");
}

// A column state that ends early anywhere after its names (within the first
// column's filter state, right after it, within a later one) is refused and
// leaves every column's filter as it was; the earlier columns used to keep
// the filters they had loaded.
TEST_F(ReportGridStateTest, AColumnStateCutAnywhereChangesNoFilter)
{
    const auto fnStore = [&]() {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            EXPECT_TRUE(m_grid.SerializeColumnStates(ar, false, false));
            ar.Close();
        }
        std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
        file.SeekToBegin();
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
        return bytes;
    };
    const auto fnLoad = [&](const std::vector<BYTE>& bytes) {
        return LoadBytes(bytes, false,
                         [&](CArchive& ar, bool bT, bool&) { return m_grid.SerializeColumnStates(ar, false, bT); })
            .bResult;
    };
    const int kContains = CExtGridCellHeaderFilter::COND_CONTAINS;
    m_pAmount->SetConditionTextAt(kContains, "1");
    m_pCity->SetConditionTextAt(kContains, "Recife");
    m_pName->SetConditionTextAt(kContains, "Ana");
    const std::vector<BYTE> stored = fnStore();
    m_pAmount->SetConditionTextAt(kContains, "9");
    m_pCity->SetConditionTextAt(kContains, "Natal");
    m_pName->SetConditionTextAt(kContains, "");
    const std::vector<BYTE> before = fnStore();
    ASSERT_NE(stored, before);
    ByteWriter head;
    head.Dword(0).Dword(3).Text("").Text("Amount").Text("").Text("City").Text("").Text("Name");
    for (size_t nCut = head.bytes.size(); nCut < stored.size(); ++nCut)
    {
        ASSERT_FALSE(fnLoad(std::vector<BYTE>(stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(nCut))))
            << nCut;
        ASSERT_EQ(before, fnStore()) << nCut;
    }
    ASSERT_TRUE(fnLoad(stored));
    EXPECT_EQ(stored, fnStore());
    EXPECT_EQ(CString("Recife"), m_pCity->GetConditionText(kContains));
}

} // namespace
