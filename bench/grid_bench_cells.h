// The cells the grid benchmarks share: a cell with a short text of its own
// (compared byte-wise by the root) and a header filter over it that rejects
// half of random keys. Included by one source of each benchmark program.
#pragma once

#include "toolkit/grid/cells/grid_cell.h"
#include "toolkit/grid/grid_header_filter.h"

#include <cstring>

namespace bench_cells {

// A cell with a short text of its own, compared byte-wise by the root.
class CBenchKeyCell : public CExtGridCell
{
    DECLARE_DYNCREATE(CBenchKeyCell)
public:
    explicit CBenchKeyCell(CExtGridDataProvider* pDataProvider = nullptr) : CExtGridCell(pDataProvider)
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
IMPLEMENT_DYNCREATE(CBenchKeyCell, CExtGridCell)

// Rejects the texts that start before 'n': half of random keys.
class CBenchHalfFilterCell : public CBenchKeyCell, public IExtGridHeaderFilter
{
    DECLARE_DYNCREATE(CBenchHalfFilterCell)
public:
    explicit CBenchHalfFilterCell(CExtGridDataProvider* pDataProvider = nullptr) : CBenchKeyCell(pDataProvider) {}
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
        auto* pScratch = new CBenchHalfFilterCell;
        pScratch->m_bActive = m_bActive;
        return pScratch;
    }
    void ApplyHeaderFilterScratch(const IExtGridHeaderFilter& scratch) override
    {
        m_bActive = static_cast<const CBenchHalfFilterCell&>(scratch).m_bActive;
    }
    bool m_bActive = true;
};
IMPLEMENT_DYNCREATE(CBenchHalfFilterCell, CBenchKeyCell)

// A random key of 12 lower-case letters, the same sequence in every run.
inline void RandomKey(char* pszKey)
{
    static ULONG s_nSeed = 20261215;
    for (int i = 0; i < 12; ++i)
    {
        s_nSeed = s_nSeed * 1664525u + 1013904223u;
        pszKey[i] = static_cast<char>('a' + (s_nSeed >> 8) % 26);
    }
    pszKey[12] = '\0';
}

} // namespace bench_cells
