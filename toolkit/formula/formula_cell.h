// CExtFormulaGridCell: the cell of a formula sheet. A variant cell whose
// value is either what the user typed or the last computed result of its
// formula; it keeps the formula text, the parsed tree and the last error,
// parses and computes itself through the sheet's data manager and shows an
// error as its text ("Error: %d - %s"). A formula that does not parse shows
// error 1 and keeps its text for editing.
//
// Archive form: the variant cell's, then a 32-bit flag word (bit 0: a
// formula follows) and the formula as a CString. A loaded formula is parsed
// again only when the cell is next computed.
#pragma once

#include "toolkit/formula/formula_maps.h"
#include "toolkit/grid/cells/grid_cell_variant.h"

class CExtFormulaDataManager;
class CExtFormulaInplaceEdit;
class CExtFormulaItem;
class CExtFormulaValue;
class CExtGridRangeSet;

class CExtFormulaGridCell : public CExtGridCellVariant
{
    DECLARE_SERIAL(CExtFormulaGridCell)
public:
    // No formula, no error; the empty text; undefined, with
    // EGCSEX_EDITOR_AUTO_SIZE and EGCSEX_ACCEPT_ANY_TEXT.
    explicit CExtFormulaGridCell(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtFormulaGridCell() override;

    void Serialize(CArchive& ar) override;
    // The other cell's value and layers, then its formula (none from a cell
    // of another class); the tree is dropped.
    void Assign(const CExtGridCell& other) override;
    // A typed text is a plain value: the formula goes. The cell takes any
    // text: one its value's type cannot hold is kept as a text, not dropped.
    void SetTextWithContext(LPCTSTR pszText, bool bAllowChangeDataType, LPVOID pContext) override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // The variant cell's answer without its two lowest bits.
    UINT QueryValueAlignClass(LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                              INT nRowType, DWORD dwAreaFlags, DWORD dwHelperPaintFlags, bool bIncludeHorzFlags = true,
                              bool bIncludeVertFlags = true, bool bIncludeOtherFlags = true) const override;
    // A cell without a value gets the empty text first, so that it can be
    // edited.
    HWND OnBeginEdit(CWnd* pWndParent, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                     LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                     const RECT& rcEditor, LONG nLastEditedColNo = -1, LONG nLastEditedRowNo = -1) override;
    // The formula, when there is one.
    void GetTextForEditing(CString& strText) const override;
    // A boolean shows TRUE or FALSE, which typed gives it back (the variant
    // cell's -1 and 0 would type as numbers); other values as the variant
    // cell shows them.
    void FormatNonTextValue(CString& strText, const VARIANT* pValue = nullptr) const override;
    // A formula (the first character other than blanks, tabs and line
    // breaks "=") is accepted as it is; other texts as the variant cell
    // converts them.
    HRESULT ParseText(LPCTSTR pszText) const override;
    // In a formula grid's data area: a formula typed in place is registered,
    // completed with ")" when only that makes it parse, computed with its
    // dependents and reported to the grid; any other text unregisters the
    // cell and is stored as a text (StoreEnteredText), then reported to the
    // grid (HookTextEdited), which types it.
    void ApplyEditedText(HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                         LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                         const RECT& rcEditor, LPCTSTR pszText, bool bSave) override;
    // Cut, paste, clear and drop: the formula and the value go (and the
    // formula grid's registration) before the command; after a paste or a
    // drop the cell is registered again and its references moved by the
    // command's offset.
    bool OnBeforeAccelCommand(DWORD dwCommand, CExtGridWnd* pGrid, CArchive* pArchive, LONG nColNo,
                              LONG nRowNo) override;
    bool OnAfterAccelCommand(DWORD dwCommand, CExtGridWnd* pGrid, CArchive* pArchive, LONG nColNo,
                             LONG nRowNo) override;
    // Over a data cell of a formula grid: the grid's formula-cell cursor.
    bool OnSetCursor(CExtGridWnd* pGrid, const CExtGridHitTestInfo& htInfo) override;
    // The formula editor (CExtFormulaInplaceEdit); null when it cannot be
    // made.
    HWND CreateInplaceEditor(CWnd* pWndParent, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                             LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                             const RECT& rcEditorUnadjusted, const RECT& rcEditor, LONG nLastEditedColNo,
                             LONG nLastEditedRowNo) override;

    // ---- own operations, in slot order -------------------------------------------
    virtual void SerializeFormula(CArchive& ar);
    // Whether the editor's grid colours the node itself (its
    // OnColorizeFormulaNode); false outside a formula grid.
    virtual bool IsItemColoredByGrid(CExtFormulaItem* pNode, CExtFormulaInplaceEdit* pEditor);
    // Get: false without a formula, else its text. Set: the tree dropped,
    // the text stored; true.
    virtual bool FormulaText(CString& strFormula, bool bGet);
    // Nothing for the code shown already; else the value becomes the text
    // "Error: N - message", or the empty text for 0.
    virtual void SetError(int nError);
    // Error 10 with "Error: error in A1" naming the position.
    virtual void SetErrorInCell(CExtFormulaDataManager* pDataManager, const CPoint& ptCell);
    // Error 10 with "Error: cross reference between A1 and B1".
    virtual void SetCrossReferenceError(CExtFormulaDataManager* pDataManager, const CPoint& ptCell,
                                        const CPoint& ptPartner);
    // The tree dropped; with a formula, parsed by the manager's parser into
    // the cell's own tree. True when a tree was made; a formula that does
    // not parse shows error 1 (14 past the parser's bounds). The code of
    // the last computation stays otherwise.
    virtual bool Parse(CExtFormulaDataManager* pDataManager);
    // False for a joined or covered cell; true for one without a value;
    // false with a formula; else whether its text is empty.
    virtual bool IsEmptyCell() const;
    // Drops the tree and clears the error node and code; the value shown
    // stays.
    virtual void ResetParsedFormula();
    virtual CExtFormulaItem* GetParsedFormula() const;
    virtual CExtFormulaItem* GetErrorItem() const;
    virtual int GetErrorCode() const;
    // The formula's value at (column, row) of the data area, the cell
    // entered into the context first. Without a formula, the cell's own
    // value (true). A formula that does not parse shows error 1 (false). An
    // evaluation error is shown (false). A range result must be one cell,
    // whose value it then is (else error 12; a cell that cannot be read
    // error 10). The value is not stored into the cell (the caller stores
    // it); a success clears the error code.
    virtual bool ComputeValue(CExtFormulaCellMap& context, LONG nColumn, LONG nRow, CExtFormulaValue& value,
                              CExtFormulaDataManager* pDataManager);
    // The same with a new context.
    virtual bool ComputeValue(LONG nColumn, LONG nRow, CExtFormulaValue& value, CExtFormulaDataManager* pDataManager);
    // Empties the set, then adds every cell and range the parsed formula
    // references (with a fresh context); nothing for a formula never parsed.
    virtual void GetReferencedRanges(CExtFormulaDataManager* pDataManager, CExtGridRangeSet& setRanges);
    // Moves the formula's references by the offsets (only those the filter
    // holds, when there is one): the text is rewritten and the tree dropped.
    // True for zero offsets; false without a formula or when it does not
    // parse.
    virtual bool ShiftFormula(CExtFormulaDataManager* pDataManager, LONG nColumnOffset, LONG nRowOffset,
                              const CExtGridRangeSet* pFilter);

    // Stores a text as typed into the cell of a formula grid's data area,
    // computing nothing: a formula (closed by ")" when only that makes it
    // parse) registered with the manager and true; else the formula, its
    // registration and the old value go, the text is the value (the empty
    // text for none) and false.
    bool StoreEnteredText(CExtFormulaDataManager* pDataManager, LONG nColNo, LONG nRowNo, LPCTSTR pszText);
    // A text value as typed takes the value it stands for
    // (ReadFormulaEnteredValue): a number, a boolean, a date or a time;
    // else it stays the text. Nothing for a formula or a value of another
    // type.
    void TypeEnteredValue();

    void SetFormulaText(LPCSTR pszFormula);
    CString GetFormulaText() const;
    bool HasFormula() const { return !m_strFormula.IsEmpty(); }

    // Whether a text is a formula: its first character other than blanks,
    // tabs and line breaks is "=".
    static bool IsFormulaText(LPCTSTR pszText);

    // The data manager whose formula index holds the cell: told whenever the
    // cell's tree changes, so that it keeps its dependents in step. Set and
    // cleared by the manager only; never copied with the cell.
    CExtFormulaDataManager* GetIndexingManager() const { return m_pIndexingManager; }
    void SetIndexingManager(CExtFormulaDataManager* pDataManager) { m_pIndexingManager = pDataManager; }

private:
    // The tree and the error node go; the code of the last computation
    // stays.
    void DropParsedTree();

    CString m_strFormula;
    CExtFormulaItem* m_pParsedFormula;
    CExtFormulaItem* m_pErrorItem;
    int m_nErrorCode;
    CExtFormulaDataManager* m_pIndexingManager;
};
