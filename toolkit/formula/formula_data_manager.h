// CExtFormulaDataManager: the formula engine of one sheet. It is abstract:
// the grid side gives the data provider holding the cells. It owns the
// parser and the alphabet, each made on its first request and destroyed with
// the manager (the parser first), and the function set, made on its first
// request.
//
// The alphabet reads the data area's extent through it: the provider's
// column and row counts without its outer (header) columns and rows.
//
// Named ranges are range sets the manager owns, found by their exact name
// (case matters). The expression tree reads referenced cells through
// EvaluateCell, which never creates a cell.
#pragma once

#include "framework/framework.h"
#include "toolkit/formula/formula_maps.h"

#include <vector>

class CExtBitmap;
class CExtFormulaAlphabet;
class CExtFormulaFunctionSet;
class CExtFormulaGridCell;
class CExtFormulaItem;
class CExtFormulaParser;
class CExtFormulaValue;
class CExtGridCell;
class CExtGridDataProvider;
class CExtGridRangeSet;

class CExtFormulaDataManager
{
public:
    CExtFormulaDataManager();
    virtual ~CExtFormulaDataManager();
    CExtFormulaDataManager(const CExtFormulaDataManager&) = delete;
    CExtFormulaDataManager& operator=(const CExtFormulaDataManager&) = delete;

    // The grid data provider holding the sheet's cells.
    virtual CExtGridDataProvider* GetDataProvider() = 0;
    virtual CExtFormulaAlphabet* GetAlphabet();
    // A parser without text.
    virtual CExtFormulaParser* GetParser();
    // Made on the first request with every built-in function.
    virtual CExtFormulaFunctionSet* GetFunctionSet();
    // The cell at a data-area position: false outside the data area; else
    // true with the cell (null when there is none and the flags do not ask
    // for one to be made of the runtime class).
    virtual bool GetCell(LONG nColumn, LONG nRow, CExtGridCell*& pCell, CRuntimeClass* pInitRTC = nullptr,
                         bool bAutoFindValue = false, bool bUseColumnDefaultValue = false) = 0;
    // The value of a referenced cell, read without making one: false outside
    // the data area. A cell covered by another cell's join reads VT_R8 0.0.
    // A formula cell not yet in the context is entered, the formulas it
    // reads that are not current computed first, in order, then it is
    // computed (false when that fails), stored, and its dependents recalculated; one
    // in the context, one whose stored value is current and one showing a
    // cycle read their last result, which cuts cycles; such a formula
    // whose last computation failed reads as the failure (false). A missing
    // cell, or one holding nothing (a cleared one too) or the empty text
    // without a formula, is a blank (VT_EMPTY: the empty text, and 0
    // wherever a number is wanted); any other cell reads its VARIANT.
    // Always a single value.
    virtual bool EvaluateCell(CExtFormulaCellMap& context, LONG nColumn, LONG nRow, CExtFormulaValue& value);

    // ---- the index of formula cells (the provider owns the cells) ------------------
    virtual void RemoveFormulaCells(const CList<ULONGLONG, ULONGLONG>& listPositions);
    // Every indexed position the set contains, in index order; an empty set
    // does nothing.
    virtual void RemoveFormulaCellsInRanges(const CExtGridRangeSet& setRanges);
    virtual void RemoveFormulaCell(LONG nColumn, LONG nRow);
    // Replaces what was indexed there.
    virtual void SetFormulaCell(LONG nColumn, LONG nRow, CExtFormulaGridCell* pCell);
    // SetFormulaCell, or RemoveFormulaCell for a null cell.
    virtual void UpdateFormulaCell(LONG nColumn, LONG nRow, CExtFormulaGridCell* pCell);

    // ---- dependents and recalculation ----------------------------------------------
    // The formulas reading the position (from their parsed trees: a formula
    // never parsed reads nothing), the position itself only with
    // bIncludeSelf when it reads itself; with bRecursive, their readers and
    // so on (the position then among them when it lies on a cycle). The
    // result is emptied first unless bKeepResult.
    virtual void CollectDependents(LONG nColumn, LONG nRow, bool bIncludeSelf, CExtFormulaCellMap& mapResult,
                                   bool bRecursive = true, bool bKeepResult = false);
    // The indexed formulas the position's formula reads, itself included
    // when it reads itself.
    virtual void CollectPrecedents(LONG nColumn, LONG nRow, CExtFormulaCellMap& mapResult);
    // The cycles of formulas reachable from the position along its readers:
    // each member of a cycle is paired with a member it reads (a cell that
    // reads itself with itself). One pass finds them all: the path, kept
    // for callers, is left as it is.
    virtual void FindCrossReferences(LONG nColumn, LONG nRow, CExtFormulaPairMap& mapPairs,
                                     CExtFormulaCellMap& mapPath);
    virtual void FindCrossReferences(LONG nColumn, LONG nRow, CExtFormulaPairMap& mapPairs);
    // Empties the pending positions into the list, each formula after the
    // indexed formulas it reads, skipping and adding to the done map what is
    // already there.
    virtual void OrderForRecalculation(CExtFormulaCellMap& mapPending, CExtFormulaCellMap& mapDone,
                                       CList<ULONGLONG, ULONGLONG>& listOrder);
    // Computes every formula that depends on the position once, each after
    // what it reads, with the shared context, and stores the values; cells
    // already in the context are left alone, and the position itself is
    // computed only with bIncludeSelf. Members of a cycle show "Error: cross
    // reference between X and Y" (naming a member they read); formulas that
    // read a member show "Error: error in X". False when a computation
    // fails; the other cells are computed all the same.
    virtual bool RecalculateDependents(CExtFormulaCellMap& context, LONG nColumn, LONG nRow, bool bIncludeSelf);
    // Computes the given formulas and every formula reading them or a cell
    // of the set (when there is one), directly or through others, once
    // each after what it reads, with the shared context, and stores the
    // values. The formulas they read are computed again too unless another
    // pass since made them current (ForgetCurrentValues). The cycles among
    // them are searched whatever the order met: members and their readers
    // show them as RecalculateDependents shows them. Answers how many
    // formulas were computed or shown.
    virtual int RecalculateFormulas(CExtFormulaCellMap& context, const CExtFormulaCellMap& mapFormulas,
                                    const CExtGridRangeSet* pCells);
    // Computes and stores every formula the position's formula reads,
    // directly or through others, once each after what it reads, whether or
    // not its stored value was taken as current: what the manager cannot
    // see (a value set through a cell) then reaches them. The position
    // itself is left to the caller. Cycles show as in RecalculateDependents.
    // False when a computation fails.
    virtual bool RecalculatePrecedents(CExtFormulaCellMap& context, LONG nColumn, LONG nRow);

    // Told by an indexed formula cell whose tree changed or which is being
    // destroyed.
    void OnFormulaTreeChanged(CExtFormulaGridCell* pCell);
    void OnFormulaCellDestroyed(CExtFormulaGridCell* pCell);

    // ---- named ranges ---------------------------------------------------------------
    // A non-null, non-empty name.
    virtual bool IsValidName(LPCSTR pszName) const;
    virtual INT_PTR GetNamedRangeCount() const;
    // Null when there is no named range.
    virtual POSITION GetFirstNamedRangePosition() const;
    // The name and the set at the position, which moves on; a null position
    // empties the name and answers null.
    virtual CExtGridRangeSet* GetNextNamedRange(POSITION& pos, CString& strName) const;
    virtual CExtGridRangeSet* LookupNamedRange(LPCSTR pszName) const;
    // A new name takes a copy of the set (bCopy) or the set itself, which the
    // manager then owns; a null set for a new name answers false and stores
    // nothing. An existing name: a null set empties its range, bCopy copies
    // the set into it, else the set replaces it (the old one is destroyed).
    // An invalid name answers false.
    virtual bool SetNamedRange(LPCSTR pszName, CExtGridRangeSet* pRangeSet, bool bCopy = true);
    // False when there is no such name.
    virtual bool RemoveNamedRange(LPCSTR pszName);
    // How many were removed.
    virtual int RemoveAllNamedRanges();

    // Read-only look-ups (painting, extents, hit tests and the pointer's
    // feedback): while one is open, the grid provider answers a creation
    // ask without a class, for a position holding no cell, with a blank
    // cell it does not store, so that looking at a sheet stores nothing.
    void BeginReadOnlyLookups() { ++m_nReadOnlyLookups; }
    void EndReadOnlyLookups() { --m_nReadOnlyLookups; }
    bool InReadOnlyLookups() const { return m_nReadOnlyLookups > 0; }
    class ReadOnlyLookups
    {
    public:
        explicit ReadOnlyLookups(CExtFormulaDataManager* pManager) : m_pManager(pManager)
        {
            if (m_pManager != nullptr)
                m_pManager->BeginReadOnlyLookups();
        }
        ~ReadOnlyLookups()
        {
            if (m_pManager != nullptr)
                m_pManager->EndReadOnlyLookups();
        }
        ReadOnlyLookups(const ReadOnlyLookups&) = delete;
        ReadOnlyLookups& operator=(const ReadOnlyLookups&) = delete;

    private:
        CExtFormulaDataManager* m_pManager;
    };

    // The formula cell at a data-area position, made when missing; null
    // outside the data area or for a cell of another class.
    CExtFormulaGridCell* GetFormulaCell(LONG nColumn, LONG nRow);
    // The 8 x 8 image of a colour (alpha 255), made once and kept; null when
    // it cannot be made.
    CExtBitmap* GetColorImage(COLORREF clr);
    // Empties both lists of displayed references and clears the hot
    // reference, its edges and rectangle; the selection span and the colour
    // counter stay.
    void ClearReferenceMarks();

    // ---- the state of the displayed references (the editor's and the window's) ----
    CArray<COLORREF, COLORREF> m_arrReferenceColors;      // the palette, in order
    COLORREF m_clrNumber, m_clrString, m_clrFunctionName; // -1: none
    BYTE m_nFrameOptions;                                 // bit 0 frames range sets, bit 1 rectangles
    BYTE m_nFillAlphaSet;                                 // tint of range-set references, 0 none
    BYTE m_nFillAlphaRect;                                // tint of rectangle references, 0 none
    LONG m_nColorCounter;                                 // the next reference's palette entry, modulo its size
    CList<CExtFormulaItem*, CExtFormulaItem*> m_listDisplayedReferences;
    CList<CExtFormulaItem*, CExtFormulaItem*> m_listDisplayedCalls;
    CExtFormulaItem* m_pHotReference;
    BYTE m_nHotEdges;                        // 1 left, 2 top, 4 right, 8 bottom
    CRect m_rcHotReference;                  // -32767 values when none
    LONG m_nSelectionBegin, m_nSelectionEnd; // -1 when none
    LONG m_nDashPeriod;                      // milliseconds
    LONG m_nDashGap, m_nDashLength;
    LONG m_nDashThickness[2];

protected:
    CExtFormulaParser* m_pParser;
    CExtFormulaAlphabet* m_pAlphabet;
    CExtFormulaFunctionSet* m_pFunctionSet;
    CExtFormulaCellMap m_mapFormulaCells;                                // position -> formula cell
    CMapStringToPtr m_mapNamedRanges;                                    // name -> owned CExtGridRangeSet
    CMap<COLORREF, COLORREF, CExtBitmap*, CExtBitmap*> m_mapColorImages; // owned

private:
    struct DependencyState;
    // Brings the references of changed formulas into the index of readers.
    void RefreshDependencies();
    void MarkAllDependenciesStale();
    void IndexFormulaCell(ULONGLONG nKey, CExtFormulaGridCell* pCell);
    void UnindexFormulaCell(ULONGLONG nKey);
    // A formula never parsed is parsed first when bParse. With pNodes, the
    // precedents' nodes in the readers' index beside them; nNode may give
    // the position's (when it still is).
    void CollectPrecedentsOf(ULONGLONG nKey, std::vector<ULONGLONG>& vecPrecedents, bool bParse,
                             std::vector<UINT>* pNodes = nullptr, UINT nNode = 0xFFFFFFFFu);
    struct DependentFormula
    {
        ULONGLONG nKey;
        CExtFormulaGridCell* pCell;
        UINT nNode; // in the readers' index (0xFFFFFFFF: not known)
    };
    // Clears the current mark of the roots and of every formula they read,
    // directly or through others; with pClosure, lists them all (the roots
    // first).
    // With pRootRead, whether a formula of the closure reads a root.
    void ForgetCurrentValuesOf(const std::vector<ULONGLONG>& vecRoots, std::vector<ULONGLONG>* pClosure = nullptr,
                               bool* pRootRead = nullptr);
    // Orders the formulas after what they read (the done map's excepted),
    // searches the cycles unless the order's walk showed there is none (or
    // always, with bSearchCycles), computes and shows them; the order's
    // length, with the success.
    size_t ComputePending(CExtFormulaCellMap& context, std::vector<DependentFormula>& vecPending,
                          CExtFormulaCellMap& mapDone, bool bSearchCycles, bool& bResult);
    // The formulas whose references hold a cell of the set.
    void CollectReadersOfRanges(const CExtGridRangeSet& setCells, std::vector<ULONGLONG>& vecReaders);
    // CollectDependents into a list, in the order met.
    void CollectDependentsOf(ULONGLONG nStart, bool bIncludeSelf, bool bRecursive,
                             std::vector<DependentFormula>& vecDependents);
    // The indexed formulas among the seeds and every formula reading them,
    // directly or through others, each once.
    void CollectFormulasAndReaders(const std::vector<ULONGLONG>& vecSeeds, std::vector<DependentFormula>& vecFormulas);
    // Appends the pending formulas to the order, each after the indexed
    // formulas it reads, skipping and adding to the done map what is already
    // there; a formula read whose value is current is left out unless
    // isPending(position) says it is pending. The nodes of the order (as
    // they were then) go beside it. With pAcyclic: whether the walk shows
    // that no cycle runs through the pending formulas and nothing else was
    // ordered (each pending formula ordered by this walk, none of them met
    // again while its own precedents were being ordered).
    template <class IS_PENDING>
    void OrderPending(const std::vector<DependentFormula>& vecPending, IS_PENDING isPending,
                      CExtFormulaCellMap& mapDone, std::vector<ULONGLONG>& vecOrder, std::vector<UINT>& vecOrderNodes,
                      bool* pAcyclic = nullptr);
    // Every cycle reachable from the positions along readers: member -> a
    // member it reads.
    void FindCycles(const std::vector<ULONGLONG>& vecRoots, CExtFormulaPairMap& mapPairs);
    // Computes and stores the listed formulas in order (the start excepted
    // with bSkipStart: its caller computed it); members of the cycles in the
    // pairs, and the formulas reading them (the start too), are not computed
    // but show the member.
    bool ComputeInOrder(CExtFormulaCellMap& context, const std::vector<ULONGLONG>& vecOrder,
                        const std::vector<UINT>& vecOrderNodes, ULONGLONG nStart, bool bSkipStart,
                        const CExtFormulaPairMap& mapPairs);
    void ShowCrossReferences(const CExtFormulaPairMap& mapPairs);

    DependencyState* m_pDependencies;
    int m_nReadOnlyLookups = 0;
};
