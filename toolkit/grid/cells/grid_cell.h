// CExtGridCell: the root of every grid cell, the object standing at one
// position of a grid (an inner cell, an outer header cell, or the default
// cell of a column or row). A cell lives in the memory of its data provider:
// it is created, cloned and destroyed through the provider's allocator with
// the class's own allocation operators below.
//
// The root keeps six fields (provider link, both style words, icon and font
// index, user data) and the operations of a cell in their table order; the layers of
// grid_cell_layers.h add storage for colours, fonts, joins, extents and tips.
#pragma once

#include "framework/framework.h"
#include "toolkit/grid/cells/grid_cell_styles.h"

#include <objidl.h>

class CExtGridDataProvider;

class CExtCmdIcon;
class CExtGridWnd;
class CExtGridHitTestInfo;

class CExtGridCell : public CObject
{
    DECLARE_SERIAL(CExtGridCell)
public:
    // The cell whose drop-down popup is open, or null; the destructor clears
    // it when it names the dying cell.
    static CExtGridCell* g_pCellMenuTracking;

    explicit CExtGridCell(CExtGridDataProvider* pDataProvider = nullptr);

    // ---- the operation table, in slot order --------------------------------
    // (operations whose bodies belong to painting, hit testing, editing and
    // the popup list are added in their places with those parts)
    ~CExtGridCell() override;
    void Serialize(CArchive& ar) override;
    virtual LPARAM GetUserData() const;
    virtual LPARAM SetUserData(LPARAM lParam);
    virtual DWORD GetStyle() const;
    // Removes, then adds, starting from the field; answers the old word
    // (through the getter). Two zeros only read.
    virtual DWORD ModifyStyle(DWORD dwStyleAdd, DWORD dwStyleRemove = 0);
    virtual DWORD GetStyleEx() const;
    virtual DWORD ModifyStyleEx(DWORD dwStyleExAdd, DWORD dwStyleExRemove = 0);
    // Whether editing started with the Delete key may clear the value.
    virtual bool IsClearedByDeleteKey() const;
    virtual CExtGridDataProvider* GetDataProvider() const;
    virtual CExtGridDataProvider* SetDataProvider(CExtGridDataProvider* pDataProvider);
    // The hidden states, read through GetStyleEx.
    virtual bool IsEmpty() const;
    virtual bool IsInvisible() const;
    virtual bool IsUndefined() const;
    // Empties the value: the root only marks the cell undefined.
    virtual void ResetValue();
    // ResetValue, then the root's defaults: the cell is detached from its
    // provider.
    virtual void Reset();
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
    // The text as a BSTR (from the thread's code page); VT_EMPTY for an empty
    // text or when the string cannot be had.
    virtual void GetVariant(VARIANT& varValue) const;
    // The cell's own zero-terminated text, or null (the root keeps none).
    virtual LPCTSTR GetTextBuffer() const;
    // A copy of the cell: in the allocator, with this cell's provider link,
    // or null when the block cannot be had; without an allocator a heap copy
    // of the same class with no provider link, or null.
    virtual CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const;
    // The cell's font: the provider font of the font index, not to be
    // deleted (the grid's hook and the grid font come with the grid window).
    virtual HFONT OnQueryFont(CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                              INT nColType, INT nRowType, DWORD dwAreaFlags, bool& bFontMustBeDestroyed,
                              DWORD dwStateFlags = 0) const;
    virtual bool IsExtStyleBit8() const;
    // Whether the cell has the button of a kind (BUTTON_*), and its states
    // (each output may be null): enabled unless read-only or disabled by the
    // extended word, pressed by its pressed bit, stays pressed during the
    // click reaction (all but the drop-down), its repeat delay (300 for the
    // spin buttons, else 0).
    virtual bool QueryButtonInfo(INT nButtonType, CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType,
                                 INT nRowType, bool* pbEnabled = nullptr, bool* pbPressed = nullptr,
                                 bool* pbStayPressed = nullptr, UINT* pnRepeatDelay = nullptr) const;
    // Lets the cell choose the mouse cursor; the root does not.
    virtual bool OnSetCursor(CExtGridWnd* pGrid, const CExtGridHitTestInfo& htInfo);
    // Proportional and absolute extents (type below 0 minimum, 0 current,
    // above 0 maximum) and the extra space after or before the item; the
    // root keeps none and answers false (AccessExtentPercent also clears a
    // value it is asked for).
    virtual bool AccessExtentPercent(double& dExtentPercent, bool bGet = true);
    virtual bool IsEditorAutoSize() const;
    virtual bool AccessExtent(INT& nExtent, bool bGet = true, INT nType = 0);
    virtual bool AccessExtraSpace(INT& nExtraSpace, bool bGet = true, bool bAfter = true);
    virtual INT GetIconIndex() const;
    virtual INT SetIconIndex(INT nIconIndex);
    virtual INT GetFontIndex() const;
    virtual INT SetFontIndex(INT nFontIndex);
    // The provider's icon and font of the indices; null without a provider
    // or for an index outside its table.
    virtual CExtCmdIcon* GetIcon() const;
    virtual CSize GetIconSize() const;
    virtual HFONT GetFont() const;
    // The text the editor starts with: empty for a hidden cell, else GetText.
    virtual void GetTextForEditing(CString& strText) const;
    virtual TCHAR GetPasswordChar() const;
    // Whether a text may become the value (a value class may rewrite it):
    // never an empty one; any other with EGCSEX_ACCEPT_ANY_TEXT, else when
    // ParseText accepts it.
    virtual bool IsTextAcceptable(CString& strText) const;
    // 0 for a text, E_INVALIDARG for none; value classes convert it.
    virtual HRESULT ParseText(LPCTSTR pszText) const;
    virtual bool IsExtStyleBit12() const;
    virtual void SetExtStyleBit12(bool bSet);
    // Ten text and ten background colours (index 0 to 9): the root keeps
    // none and answers -1.
    virtual COLORREF SetTextColorAt(INT nIndex, COLORREF clr);
    virtual COLORREF GetTextColorAt(INT nIndex) const;
    virtual COLORREF SetBackColorAt(INT nIndex, COLORREF clr);
    virtual COLORREF GetBackColorAt(INT nIndex) const;
    // The chosen sets to -1 through the setters.
    virtual void ResetColors(bool bText = true, bool bBack = true);
    // Index by index, the other's background colour, then its text colour.
    virtual void AssignColors(const CExtGridCell& other, bool bText = true, bool bBack = true);
    // Index by index, background then text colour, as signed numbers; the
    // first difference decides.
    virtual int CompareColors(const CExtGridCell& other, bool bText = true, bool bBack = true) const;
    virtual LPCTSTR GetCustomTipText() const;
    virtual void SetCustomTipText(LPCTSTR pszText);
    // The join span: (1, 1) for a cell that is not joined; the root keeps
    // none. SetJoin answers the previous span.
    virtual CSize SetJoin(INT nColumns, INT nRows);
    virtual CSize GetJoin() const;
    virtual void ResetJoin();
    virtual void AssignJoin(const CExtGridCell& other);
    virtual int CompareJoin(const CExtGridCell& other) const;
    virtual void QueryJoin(CSize& sizeJoin, CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType,
                           INT nRowType) const;
    // Nine optional font attributes, a set, a get and a reset each: the root
    // keeps none (get answers false and leaves the output alone).
    virtual void SetFontHeight(LONG nValue);
    virtual bool GetFontHeight(LONG& nValue) const;
    virtual void ResetFontHeight();
    virtual void SetFontWidth(LONG nValue);
    virtual bool GetFontWidth(LONG& nValue) const;
    virtual void ResetFontWidth();
    virtual void SetFontWeight(LONG nValue);
    virtual bool GetFontWeight(LONG& nValue) const;
    virtual void ResetFontWeight();
    virtual void SetFontItalic(BYTE nValue);
    virtual bool GetFontItalic(BYTE& nValue) const;
    virtual void ResetFontItalic();
    virtual void SetFontUnderline(BYTE nValue);
    virtual bool GetFontUnderline(BYTE& nValue) const;
    virtual void ResetFontUnderline();
    virtual void SetFontStrikeOut(BYTE nValue);
    virtual bool GetFontStrikeOut(BYTE& nValue) const;
    virtual void ResetFontStrikeOut();
    virtual void SetFontCharSet(BYTE nValue);
    virtual bool GetFontCharSet(BYTE& nValue) const;
    virtual void ResetFontCharSet();
    virtual void SetFontQuality(BYTE nValue);
    virtual bool GetFontQuality(BYTE& nValue) const;
    virtual void ResetFontQuality();
    virtual void SetFontFaceName(LPCTSTR pszValue);
    virtual bool GetFontFaceName(CString& strValue) const;
    virtual void ResetFontFaceName();
    // The check-box glyph as the paint manager draws it: the larger width and
    // height of both box states, in the DC or a desktop DC.
    virtual void MeasureCheckGlyph(CSize& size, CDC* pDC, CExtGridWnd* pGrid) const;
    // The cell's part of a grid command (GRID_COMMAND_* codes): copy and
    // text-only take part as they are; cut, paste, clear and drop reset the
    // value first; anything else is declined.
    virtual bool OnBeforeAccelCommand(DWORD dwCommand, CExtGridWnd* pGrid, CArchive* pArchive, LONG nColNo,
                                      LONG nRowNo);
    virtual bool OnAfterAccelCommand(DWORD dwCommand, CExtGridWnd* pGrid, CArchive* pArchive, LONG nColNo, LONG nRowNo);

    // The kinds of cell buttons.
    enum e_button_type_t : INT
    {
        BUTTON_ELLIPSIS = 0,
        BUTTON_DROPDOWN = 1,
        BUTTON_UP = 2,
        BUTTON_DOWN = 3,
    };

    // The grid command codes the cells look at.
    enum e_grid_command_t : DWORD
    {
        GRID_COMMAND_COPY = 0x1,
        GRID_COMMAND_CUT = 0x2,
        GRID_COMMAND_PASTE = 0x4,
        GRID_COMMAND_CLEAR = 0x200,
        GRID_COMMAND_TEXT_ONLY = 0x8000,
        GRID_COMMAND_DROP = 0x10000,
    };

    void InitDefaults();
    CExtGridCell& operator=(const CExtGridCell& other);
    // QueryButtonInfo: the button exists and is enabled.
    bool IsButtonEnabled(INT nButtonType, CExtGridWnd* pGrid = nullptr, LONG nColNo = 0, LONG nRowNo = 0,
                         INT nColType = 0, INT nRowType = 0) const;
    bool GetExtent(INT& nExtent, INT nType = 0) const;
    bool SetExtent(INT nExtent, INT nType = 0);
    bool GetExtentPercent(double& dExtentPercent) const;
    bool SetExtentPercent(double dExtentPercent);
    bool GetExtraSpace(INT& nExtraSpace, bool bAfter = true) const;
    bool SetExtraSpace(INT nExtraSpace, bool bAfter = true);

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

// Where a cell stands, from its column and row area types: 0x104 left,
// 0x108 right outer area, plus 0x101 top or 0x102 bottom; 0x200 inner.
DWORD GridHitFlagsFromAreaTypes(INT nColType, INT nRowType);

// Runs the cell's destructor, then gives its block back through
// CExtGridCell::operator delete (null is ignored).
void DestroyGridCell(CExtGridCell* pCell, IMalloc* pMalloc, bool bThrow = false);
// A new cell of the class inside the allocator: a heap instance cloned into
// it, the heap instance deleted. Null for a class that is not a cell or
// cannot be created, or when the copy cannot be had; with bThrow a missing
// copy raises the memory exception and exceptions go on to the caller.
CExtGridCell* CreateGridCellFromClass(CRuntimeClass* pRuntimeClass, IMalloc* pMalloc, bool bThrow = true);
