// Test support of the grid tests: a cell on the root that keeps what the
// providers and later grid parts exercise (its text in provider memory, a
// join span, extents with limits and a share, byte-wise comparison through
// its text buffer, an archive form), and an allocator that counts the heap
// blocks it takes and can be told to refuse them.
#pragma once

#include "toolkit/grid/alloc.h"
#include "toolkit/grid/cells/grid_cell.h"
#include "toolkit/grid/data_provider.h"

class CTestGridCell : public CExtGridCell
{
    DECLARE_SERIAL(CTestGridCell)
public:
    explicit CTestGridCell(CExtGridDataProvider* pDataProvider = nullptr);
    ~CTestGridCell() override;
    void Serialize(CArchive& ar) override;
    void Assign(const CExtGridCell& other) override;
    void GetText(CString& strText) const override;
    // The text lives in the provider's block memory (DuplicateString) and
    // goes back to the same provider; a cell without a provider keeps it on
    // the heap.
    void SetText(LPCTSTR pszText, bool bAllowChangeDataType = false) override;
    LPCTSTR GetTextBuffer() const override;
    void ResetValue() override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // Minimum, current and maximum; the current extent is held between the
    // limits when set.
    bool AccessExtent(INT& nExtent, bool bGet = true, INT nType = 0) override;
    bool AccessExtentPercent(double& dExtentPercent, bool bGet = true) override;
    CSize SetJoin(INT nColumns, INT nRows) override;
    CSize GetJoin() const override;

    // Counts every construction and destruction of the class.
    static int s_nLive;
    // Makes the next constructions throw the memory exception.
    static bool s_bThrowInConstructor;

private:
    void FreeText();

    LPTSTR m_pszText;
    CExtGridDataProvider* m_pTextProvider; // whose block memory holds the text; null: the heap
    CSize m_sizeJoin;
    INT m_nExtents[3]; // minimum, current, maximum
    double m_dExtentPercent;
};

// Counts the heap blocks under the allocator; refuses new ones once the
// budget is spent (a negative budget never refuses).
class CCountingAlloc : public CExtAlloc
{
public:
    CCountingAlloc(ULONG nBlocksPerPage, bool bReleaseEmptyPages = false, bool bZeroFill = true, ULONG nGranularity = 1)
        : CExtAlloc(nBlocksPerPage, bReleaseEmptyPages, nullptr, bZeroFill, nGranularity)
    {}
    void* RawAlloc(SIZE_T nBytes) override
    {
        if (m_nBudget == 0)
            return nullptr;
        void* p = CExtAlloc::RawAlloc(nBytes);
        if (p != nullptr)
        {
            ++m_nLive;
            if (m_nBudget > 0)
                --m_nBudget;
        }
        return p;
    }
    void RawFree(void* pBlock) override
    {
        if (pBlock != nullptr)
            --m_nLive;
        CExtAlloc::RawFree(pBlock);
    }
    void* RawRealloc(void* pBlock, SIZE_T nBytes) override
    {
        if (m_nBudget == 0)
            return nullptr;
        if (m_nBudget > 0)
            --m_nBudget;
        return CExtAlloc::RawRealloc(pBlock, nBytes);
    }

    int m_nLive = 0;
    int m_nBudget = -1;
};
