// CExtGridCell: the root of every grid cell, the object standing at one
// position of a grid (an inner cell, an outer header cell, or the default
// cell of a column or row). A cell lives in the memory of its data provider:
// it is created, cloned and destroyed through the provider's allocator with
// the class's own allocation operators below.
//
// This is the part of the root the data providers use: the six fields with
// their defaults, the provider link, the style words, copying (Clone,
// Assign), comparing, the text and the join span; the rest of the cell's
// operations stand behind these, in the same table, as the cell classes are
// built.
#pragma once

#include "framework/framework.h"

#include <objidl.h>

class CExtGridDataProvider;

class CExtGridCell : public CObject
{
    DECLARE_SERIAL(CExtGridCell)
public:
    // The style word's default bit and the extended style word's "no value
    // yet" bit.
    static const DWORD g_dwStyleDefault = 0x40000000;
    static const DWORD g_dwStyleExUndefined = 0x00000080;

    explicit CExtGridCell(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCell() override;
    void Serialize(CArchive& ar) override;

    virtual LPARAM GetUserData() const;
    virtual LPARAM SetUserData(LPARAM lParam);
    virtual DWORD GetStyle() const;
    // Removes, then adds; answers the old word. Two zeros only read.
    virtual DWORD ModifyStyle(DWORD dwStyleAdd, DWORD dwStyleRemove = 0);
    virtual DWORD GetStyleEx() const;
    virtual DWORD ModifyStyleEx(DWORD dwStyleExAdd, DWORD dwStyleExRemove = 0);
    virtual CExtGridDataProvider* GetDataProvider() const;
    virtual CExtGridDataProvider* SetDataProvider(CExtGridDataProvider* pDataProvider);
    virtual bool IsUndefined() const;
    // Empties the value: the root only marks the cell undefined.
    virtual void ResetValue();
    // Copies style words, indices and user data (never the provider link);
    // any cell takes any other through the other's getters.
    virtual void Assign(const CExtGridCell& other);
    // Sort comparison: the first argument and the last are ignored; forwards
    // to CompareEx.
    virtual int Compare(int nReserved, const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask,
                        LPARAM lReserved) const;
    // Values, then styles: both text buffers byte-wise when both cells keep
    // one, else both texts byte-wise; a tie goes to CompareStyles.
    virtual int CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const;
    // The style words under the masks, unsigned; a style mask of 0 answers 0.
    virtual int CompareStyles(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const;
    virtual void GetText(CString& strText) const;
    virtual void SetText(LPCTSTR pszText, bool bAllowChangeDataType = false);
    // The cell's own zero-terminated text, or null (the root keeps none).
    virtual LPCTSTR GetTextBuffer() const;
    // A copy of the cell: in the allocator, with this cell's provider link,
    // or null when the block cannot be had; without an allocator a heap copy
    // of the same class with no provider link, or null.
    virtual CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const;
    // Proportional and absolute extents (type below 0 minimum, 0 current,
    // above 0 maximum); the root keeps none and answers false.
    virtual bool AccessExtentPercent(double& dExtentPercent, bool bGet = true);
    virtual bool AccessExtent(INT& nExtent, bool bGet = true, INT nType = 0);
    // The join span: (1, 1) for a cell that is not joined; the root keeps none.
    virtual void SetJoin(INT nColumns, INT nRows);
    virtual CSize GetJoin() const;

    void InitDefaults();
    CExtGridCell& operator=(const CExtGridCell& other);
    bool GetExtent(INT& nExtent, INT nType = 0) const;
    bool SetExtent(INT nExtent, INT nType = 0);
    bool GetExtentPercent(double& dExtentPercent) const;
    bool SetExtentPercent(double dExtentPercent);

    // Cell memory: with an allocator and a size, the allocator's Alloc; a
    // failure (or no allocator) is null, or the memory exception when bThrow
    // is set. The plain forms serve cells on the heap. The compiler takes
    // any operator new for one that never answers null unless built with
    // -fcheck-new, so code that checks the answer calls AllocCellBlock, the
    // operator's body, by name.
    static void* AllocCellBlock(size_t nSize, IMalloc* pMalloc, bool bThrow);
    static void* operator new(size_t nSize, IMalloc* pMalloc, bool bThrow)
    {
        return AllocCellBlock(nSize, pMalloc, bThrow);
    }
    static void operator delete(void* pBlock, IMalloc* pMalloc, bool bThrow);
    static void* operator new(size_t nSize) { return ::operator new(nSize); }
    static void operator delete(void* pBlock) { ::operator delete(pBlock); }

protected:
    // Clone's common steps for a class T: its block from the allocator, its
    // constructor with the source's provider link, then Assign (a throwing
    // constructor or Assign gives the block back); without an allocator a heap object
    // of the source's runtime class, Assign, and every exception swallowed.
    template <class T>
    static CExtGridCell* CloneAs(const T& source, IMalloc* pMalloc)
    {
        if (pMalloc == nullptr)
            return CloneOnHeap(source);
        void* pBlock = AllocCellBlock(sizeof(T), pMalloc, false);
        if (pBlock == nullptr)
            return nullptr;
        T* pCopy = nullptr;
        try
        {
            pCopy = ::new (pBlock) T(source.GetDataProvider());
        }
        catch (...)
        {
            CExtGridCell::operator delete(pBlock, pMalloc, false);
            throw;
        }
        try
        {
            pCopy->Assign(source);
        }
        catch (...)
        {
            pCopy->~T();
            CExtGridCell::operator delete(pBlock, pMalloc, false);
            throw;
        }
        return pCopy;
    }
    static CExtGridCell* CloneOnHeap(const CExtGridCell& source);

private:
    CExtGridDataProvider* m_pDataProvider;
    DWORD m_dwStyle;
    DWORD m_dwStyleEx;
    INT m_nIconIndex;
    INT m_nFontIndex;
    LPARAM m_lParam;
};

// Runs the cell's destructor, then gives its block back through
// CExtGridCell::operator delete (null is ignored).
void DestroyGridCell(CExtGridCell* pCell, IMalloc* pMalloc, bool bThrow = false);
// A new cell of the class inside the allocator: a heap instance cloned into
// it, the heap instance deleted. Null for a class that is not a cell or
// cannot be created, or when the copy cannot be had; with bThrow a missing
// copy raises the memory exception and exceptions go on to the caller.
CExtGridCell* CreateGridCellFromClass(CRuntimeClass* pRuntimeClass, IMalloc* pMalloc, bool bThrow = true);
