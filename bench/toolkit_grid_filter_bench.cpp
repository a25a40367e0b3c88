// Benchmark of the grid's header filters:
//   toolkit_grid_filter_bench.exe
// - FilterRows of a grid of 10,000, 100,000 and 1,000,000 rows with a filter
//   hiding half of them (random keys), then ClearHeaderFilters; the time
//   per row shows whether the filtering stays linear in the rows (the
//   tree grid's figure at 100,000 rows is toolkit_grid_tree_bench's).
// Windowless grids; milliseconds, best of three.
#include "bench/bench_clock.h"
#include "toolkit/grid/grid_header_filter.h"
#include "toolkit/grid/grid_wnd.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

using bench_clock::Now;

// A cell with a short text of its own.
class CFilterBenchKeyCell : public CExtGridCell
{
    DECLARE_DYNCREATE(CFilterBenchKeyCell)
public:
    explicit CFilterBenchKeyCell(CExtGridDataProvider* pDataProvider = nullptr) : CExtGridCell(pDataProvider)
    {
        m_szText[0] = '\0';
    }
    void Assign(const CExtGridCell& other) override
    {
        CExtGridCell::Assign(other);
        LPCTSTR pszText = other.GetTextBuffer();
        SetText(pszText != nullptr ? pszText : "");
    }
    void GetText(CString& strText) const override { strText = m_szText; }
    void SetText(LPCTSTR pszText, bool bAllowChangeDataType = false) override
    {
        (void)bAllowChangeDataType;
        std::strncpy(m_szText, pszText, sizeof(m_szText) - 1);
        m_szText[sizeof(m_szText) - 1] = '\0';
    }
    LPCTSTR GetTextBuffer() const override { return m_szText; }
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneAs(*this, pMalloc); }

private:
    char m_szText[13];
};
IMPLEMENT_DYNCREATE(CFilterBenchKeyCell, CExtGridCell)

// Rejects the texts that start before 'n': half of random keys.
class CFilterBenchFilterCell : public CFilterBenchKeyCell, public IExtGridHeaderFilter
{
    DECLARE_DYNCREATE(CFilterBenchFilterCell)
public:
    explicit CFilterBenchFilterCell(CExtGridDataProvider* pDataProvider = nullptr) : CFilterBenchKeyCell(pDataProvider)
    {}
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneAs(*this, pMalloc); }
    bool IsHeaderFilterActive() const override { return m_bActive; }
    void ResetHeaderFilter() override { m_bActive = false; }
    bool HeaderFilterFails(const CExtGridCell& cellData) const override
    {
        LPCTSTR pszText = cellData.GetTextBuffer();
        return pszText != nullptr && pszText[0] < 'n';
    }
    void SerializeHeaderFilterState(CArchive& ar) override { (void)ar; }
    IExtGridHeaderFilter* NewHeaderFilterScratch() const override
    {
        auto* pScratch = new CFilterBenchFilterCell;
        pScratch->m_bActive = m_bActive;
        return pScratch;
    }
    void ApplyHeaderFilterScratch(const IExtGridHeaderFilter& scratch) override
    {
        m_bActive = static_cast<const CFilterBenchFilterCell&>(scratch).m_bActive;
    }
    bool m_bActive = true;
};
IMPLEMENT_DYNCREATE(CFilterBenchFilterCell, CFilterBenchKeyCell)

ULONG g_nSeed = 20261215;

void RandomKey(char* pszKey)
{
    for (int i = 0; i < 12; ++i)
    {
        g_nSeed = g_nSeed * 1664525u + 1013904223u;
        pszKey[i] = static_cast<char>('a' + (g_nSeed >> 8) % 26);
    }
    pszKey[12] = '\0';
}

} // namespace

int main()
{
    std::printf("grid FilterRows hiding half of the rows, then ClearHeaderFilters (best of 3):\n");
    for (const int nRows : {10000, 100000, 1000000})
    {
        CExtGridWnd grid;
        grid.SetTopOuterRowCount(1, false);
        grid.InsertColumns(0, 2, false);
        grid.InsertRows(0, nRows, false);
        char szKey[13];
        for (int i = 0; i < nRows; ++i)
        {
            RandomKey(szKey);
            grid.GetCell(0, i, 0, 0, RUNTIME_CLASS(CFilterBenchKeyCell))->SetText(szKey);
        }
        auto* pFilter =
            static_cast<CFilterBenchFilterCell*>(grid.GetCell(0, 0, 0, -1, RUNTIME_CLASS(CFilterBenchFilterCell)));
        double dBest = 1e9;
        int nShown = 0;
        for (int nRun = 0; nRun < 3; ++nRun)
        {
            pFilter->m_bActive = true;
            const double t = Now();
            grid.FilterRows(0, true, nullptr, false);
            nShown = grid.GetInnerRowCount();
            grid.ClearHeaderFilters();
            dBest = std::min(dBest, Now() - t);
        }
        std::printf("  %7d rows: %8.1f ms (%d shown, %d after clearing); %.0f ns per row\n", nRows, dBest * 1e3, nShown,
                    grid.GetInnerRowCount(), dBest * 1e9 / nRows);
    }
    return 0;
}
