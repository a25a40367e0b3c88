// CExtFDP<PROVIDER, MANAGER>: the grid data provider of a formula sheet. It
// is the provider (PROVIDER, a sparse provider made without allocators and
// with blocks of 32) and the sheet's data manager (MANAGER), whose cell
// access it implements over the data area: data-area indices are provider
// indices less the outer (header) columns and rows.
//
// Cells it makes by position, when asked for one without a class: the top
// header row (outer row 0) holds header cells with the column letters,
// centred (style 0x03; the corner has no text), the left header column
// (outer column 0) header cells without text (0x82), both sized from the
// column and row defaults scaled for the screen; other outer rows and
// columns hold no cell; the data area holds cells of the data-cell class
// with the empty text. Transposed, the letters go to the left column and
// the two styles swap. Asked without a class and without either creation
// flag, it answers only a stored cell. Inside the manager's read-only
// look-ups it stores none of these cells: it answers a cell of its own,
// set up as the stored one would be and valid until the next such answer
// (one for each kind: top header, left header, data cell).
#pragma once

#include "toolkit/formula/formula_alphabet.h"
#include "toolkit/formula/formula_data_manager.h"
#include "toolkit/grid/cells/grid_cell.h"

#include <algorithm>

// The extents and look of a header cell the provider makes (bColumn: the
// top row's); nIndex is the data-area column or row it heads.
void FormulaSetUpHeaderCell(CExtGridCell* pCell, bool bColumn, bool bLetters, int nIndex, int nExtent, int nMinExtent,
                            int nMaxExtent, CExtFormulaAlphabet* pAlphabet);

template <class PROVIDER, class MANAGER>
class CExtFDP : public PROVIDER, public MANAGER
{
public:
    CExtFDP(CRuntimeClass* pHeaderCellRTC, CRuntimeClass* pDataCellRTC)
        : PROVIDER(nullptr, nullptr, 32), MANAGER(), m_nDefaultColumnWidth(64), m_nDefaultRowHeight(20),
          m_nMinColumnWidth(4), m_nMinRowHeight(4), m_nMaxColumnWidth(-1), m_nMaxRowHeight(-1),
          m_pHeaderCellRTC(pHeaderCellRTC), m_pDataCellRTC(pDataCellRTC)
    {}

    ~CExtFDP() override
    {
        for (CExtGridCell*& pScratch : m_arrScratch)
        {
            if (pScratch != nullptr)
                DestroyGridCell(pScratch, nullptr);
            pScratch = nullptr;
        }
    }
    CExtFDP(const CExtFDP&) = delete;
    CExtFDP& operator=(const CExtFDP&) = delete;

    CExtGridDataProvider* GetDataProvider() override { return this; }

    // False with no cell outside the data area. Without a class and without
    // either flag only a stored cell is answered; otherwise a cell is made
    // as the provider form below makes it.
    bool GetCell(LONG nColumn, LONG nRow, CExtGridCell*& pCell, CRuntimeClass* pInitRTC = nullptr,
                 bool bAutoFindValue = false, bool bUseColumnDefaultValue = false) override
    {
        pCell = nullptr;
        ULONG nOuterColumns = 0, nOuterRows = 0;
        this->GetOuterItemCounts(&nOuterColumns, &nOuterRows);
        if (nColumn < 0 || nRow < 0 ||
            static_cast<ULONG>(nColumn) >= this->GetColumnCount() - std::min(nOuterColumns, this->GetColumnCount()) ||
            static_cast<ULONG>(nRow) >= this->GetRowCount() - std::min(nOuterRows, this->GetRowCount()))
            return false;
        const ULONG nColNo = static_cast<ULONG>(nColumn) + nOuterColumns;
        const ULONG nRowNo = static_cast<ULONG>(nRow) + nOuterRows;
        // Neither a class nor a creation flag: only a stored cell (reading a
        // reference never makes one).
        if (pInitRTC == nullptr && !bAutoFindValue && !bUseColumnDefaultValue)
            pCell = PROVIDER::GetCell(nColNo, nRowNo, nullptr, false, false);
        else
            pCell = GetCell(nColNo, nRowNo, pInitRTC, bAutoFindValue, bUseColumnDefaultValue);
        return true;
    }

    CExtGridCell* GetCell(ULONG nColNo, ULONG nRowNo, CRuntimeClass* pInitRTC = nullptr, bool bAutoFindValue = true,
                          bool bUseColumnDefaultValue = true) override
    {
        if (pInitRTC == nullptr)
        {
            if (CExtGridCell* pStored = PROVIDER::GetCell(nColNo, nRowNo, nullptr, false, false))
                return pStored;
        }
        // Neither a class nor a creation flag: only a stored cell.
        if (pInitRTC == nullptr && !bAutoFindValue && !bUseColumnDefaultValue)
            return nullptr;
        if (CExtGridCell* pCell = PROVIDER::GetCell(nColNo, nRowNo, pInitRTC, bAutoFindValue, bUseColumnDefaultValue))
            return pCell;
        if (pInitRTC != nullptr)
            return nullptr;
        if (nColNo >= this->GetColumnCount() || nRowNo >= this->GetRowCount())
            return nullptr;
        ULONG nOuterColumns = 0, nOuterRows = 0;
        this->GetOuterItemCounts(&nOuterColumns, &nOuterRows);
        const bool bOuterRow = nRowNo < nOuterRows;
        const bool bOuterColumn = nColNo < nOuterColumns;
        const bool bLookOnly = this->InReadOnlyLookups();
        if (m_pHeaderCellRTC != nullptr && (bOuterRow || bOuterColumn))
        {
            const bool bTopRow = nRowNo == 0;
            const bool bLeftColumn = nColNo == 0 && !bOuterRow;
            if (!bTopRow && !bLeftColumn)
                return nullptr;
            CExtGridCell* pHeader =
                bLookOnly ? Scratch(bTopRow ? SCRATCH_TOP : SCRATCH_LEFT, m_pHeaderCellRTC)
                          : PROVIDER::GetCell(nColNo, nRowNo, m_pHeaderCellRTC, bAutoFindValue, bUseColumnDefaultValue);
            if (pHeader == nullptr)
                return nullptr;
            CExtFormulaAlphabet* pAlphabet = this->GetAlphabet();
            const bool bTransposed = pAlphabet->IsTransposed();
            if (bTopRow)
                FormulaSetUpHeaderCell(pHeader, true, !bTransposed,
                                       static_cast<int>(nColNo) - static_cast<int>(nOuterColumns),
                                       m_nDefaultColumnWidth, m_nMinColumnWidth, m_nMaxColumnWidth, pAlphabet);
            else
                FormulaSetUpHeaderCell(pHeader, false, bTransposed,
                                       static_cast<int>(nRowNo) - static_cast<int>(nOuterRows), m_nDefaultRowHeight,
                                       m_nMinRowHeight, m_nMaxRowHeight, pAlphabet);
            return pHeader;
        }
        if (m_pDataCellRTC == nullptr)
            return nullptr;
        CExtGridCell* pData =
            bLookOnly ? Scratch(SCRATCH_DATA, m_pDataCellRTC)
                      : PROVIDER::GetCell(nColNo, nRowNo, m_pDataCellRTC, bAutoFindValue, bUseColumnDefaultValue);
        if (pData != nullptr)
            pData->SetText("");
        return pData;
    }

    // Stored cells are counted by the sparse provider; these never are.
    bool IsScratchCell(const CExtGridCell* pCell) const
    {
        return pCell != nullptr && (pCell == m_arrScratch[0] || pCell == m_arrScratch[1] || pCell == m_arrScratch[2]);
    }

    // Unscaled pixels; -1: none.
    int m_nDefaultColumnWidth, m_nDefaultRowHeight;
    int m_nMinColumnWidth, m_nMinRowHeight;
    int m_nMaxColumnWidth, m_nMaxRowHeight;
    CRuntimeClass* m_pHeaderCellRTC;
    CRuntimeClass* m_pDataCellRTC;

private:
    enum
    {
        SCRATCH_TOP,
        SCRATCH_LEFT,
        SCRATCH_DATA,
    };
    // The kind's unstored cell, made on first need (null when it cannot be
    // made); the caller sets it up.
    CExtGridCell* Scratch(int nKind, CRuntimeClass* pRTC)
    {
        CExtGridCell*& pScratch = m_arrScratch[nKind];
        if (pScratch != nullptr && pScratch->GetRuntimeClass() != pRTC)
        {
            DestroyGridCell(pScratch, nullptr);
            pScratch = nullptr;
        }
        if (pScratch == nullptr)
        {
            pScratch = CreateGridCellFromClass(pRTC, nullptr, false);
            if (pScratch != nullptr)
                pScratch->SetDataProvider(this);
        }
        return pScratch;
    }

    CExtGridCell* m_arrScratch[3] = {nullptr, nullptr, nullptr};
};
