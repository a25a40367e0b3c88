// The property store: a tree of named categories and values whose values
// hold grid cells (a value cell and, optionally, a default cell).
//
// CExtPropertyItem is the node; CExtPropertyCategory owns its children and
// CExtPropertyStore is the root of a tree. CExtPropertyValue owns its two
// cells; CExtPropertyValueSingleCell keeps one cell serving as both;
// CExtPropertyValueCompound owns sub-values whose texts are joined with the
// list separator into its own cells. CExtPropertyValueMixed stands for the
// same property in several stores (its sources are borrowed, never
// deleted); CExtPropertyValueMixedCompound also owns mixed children, one a
// sub-value. Combine fills an empty store with mixed values from each source
// store, PruneIncomplete keeps what every source has.
//
// Archive (items, categories, stores, values, single-cell and compound
// values; mixed items throw the generic archive exception): name and
// description (the framework's string form), user data and tag (32 bits),
// a flag word (0x1 default cell follows, 0x2 value cell follows, 0x4
// expanded, 0x8 state flag), the cells with their class records, the child
// count (32 bits), each child with its class record. Loading empties the
// children first and checks every class record before anything is built.
#pragma once

#include "framework/framework.h"

#include <vector>

class CExtGridCell;
class CExtPropertyStore;
class CExtTreeGridWnd;
class CExtTreeGridCellNode;
class CExtPropertyGridWndServices;
class CExtPropertyGridCtrlServices;

class CExtPropertyItem : public CObject
{
    DECLARE_SERIAL(CExtPropertyItem)
public:
    // Asked for each item of a walk; false stops it.
    typedef bool (*Visitor)(CExtPropertyItem* pItem, LPVOID pContext);
    typedef CList<CExtPropertyItem*, CExtPropertyItem*> ItemList;

    enum : BYTE
    {
        FLAG_EXPANDED = 0x01,
        FLAG_STATE = 0x02,
    };

    explicit CExtPropertyItem(LPCTSTR pszName = nullptr);
    ~CExtPropertyItem() override;
    void Serialize(CArchive& ar) override;

    // ---- the operation table, in slot order --------------------------------
    virtual bool HasContent() const;
    virtual void Delete();
    virtual void DeleteChild(CExtPropertyItem* pItem);
    virtual bool DefaultCellsDiffer() const;
    virtual bool ValueCellsDiffer() const;
    virtual void Combine(CExtPropertyItem* pOther);
    virtual void PruneIncomplete(int nCount);
    virtual int ForEach(Visitor pfnVisitor, LPVOID pContext, bool bIncludeSelf, bool bRecurse, bool* pbStopped);
    virtual int QueryTag(LPARAM lIgnored) const;
    virtual int GetTag() const;
    virtual void SetTag(int nTag);
    virtual DWORD GetUserData() const;
    virtual void SetUserData(DWORD dwUserData);
    virtual bool IsExpanded() const;
    virtual void SetExpanded(bool bExpanded);
    virtual bool IsStateFlagEffective(bool bWithAncestors) const;
    virtual void SetStateFlagTree(bool bRecurse, bool bOn);
    virtual bool GetStateFlag() const;
    virtual void SetStateFlag(bool bOn);
    virtual CString GetName() const;
    virtual void SetName(LPCTSTR pszName);
    virtual void CopyValueToDefault();
    virtual void ResetValueFromDefault();
    virtual CExtGridCell* GetDefaultCell();
    virtual bool SetDefaultCell(CExtGridCell* pCell, bool bClone);
    virtual CExtGridCell* GetValueCell();
    virtual bool SetValueCell(CExtGridCell* pCell, bool bClone);
    virtual void ApplyValue(const CExtGridCell* pCell);
    virtual CString GetDescription() const;
    virtual void SetDescription(LPCTSTR pszDescription);
    virtual CExtPropertyStore* GetStore();
    virtual CExtPropertyItem* GetParent() const;
    virtual void SetParent(CExtPropertyItem* pParent);
    virtual int GetChildCount() const;
    virtual int IndexOfChild(const CExtPropertyItem* pItem) const;
    virtual int GetIndexInParent() const;
    virtual CExtPropertyItem* GetNextSibling() const;
    virtual CExtPropertyItem* GetPrevSibling() const;
    virtual CExtPropertyItem* GetChildAt(int nIndex) const;
    virtual CExtPropertyItem* FindChildByName(LPCTSTR pszName, int* pnPosition, CRuntimeClass* pKind) const;
    virtual bool InsertChild(CExtPropertyItem* pItem, int nIndex);
    virtual bool RemoveChildren(int nFirst, int nCount);
    virtual int SyncGridRow(CExtTreeGridWnd* pGrid, CExtTreeGridCellNode* pNode, LPARAM lIgnored, CExtGridCell* pCell);
    virtual void CollectItems(ItemList& list, bool bIncludeSelf, bool bAtTail);
    virtual CString GetDefaultText();
    virtual CString GetValueText();
    virtual bool DiffersFromDefault();
    virtual bool ResetToDefault();

    // ---- texts --------------------------------------------------------------
    // The locale's list separator (";" when the locale answers nothing).
    static CString ListSeparator();
    // The next token from nPos: the text before the separator, trimmed of the
    // trim characters and then of the separator's; nPos moves past the
    // separator, or to the end with the rest of the text.
    static CString NextToken(const CString& strText, int& nPos, LPCTSTR pszSeparator, LPCTSTR pszTrim);

protected:
    // The children's default (value) texts that have content, joined with
    // the separator and one space.
    CString JoinChildTexts(bool bDefault);
    // The compound ancestors' value cells take their joined value texts.
    void UpdateCompoundAncestors();

    CExtPropertyItem* m_pParent;
    CString m_strName;
    CString m_strDescription;
    BYTE m_nFlags;
    int m_nTag;
    DWORD m_dwUserData;
};

class CExtPropertyCategory : public CExtPropertyItem
{
    DECLARE_SERIAL(CExtPropertyCategory)
public:
    explicit CExtPropertyCategory(LPCTSTR pszName = nullptr);
    ~CExtPropertyCategory() override;
    bool HasContent() const override;
    void Combine(CExtPropertyItem* pOther) override;
    void PruneIncomplete(int nCount) override;
    void SetExpanded(bool bExpanded) override;
    void SetStateFlagTree(bool bRecurse, bool bOn) override;
    int GetChildCount() const override;
    CExtPropertyItem* GetChildAt(int nIndex) const override;
    bool InsertChild(CExtPropertyItem* pItem, int nIndex) override;
    bool RemoveChildren(int nFirst, int nCount) override;
    bool DiffersFromDefault() override;
    bool ResetToDefault() override;

protected:
    std::vector<CExtPropertyItem*> m_children;
};

class CExtPropertyStore : public CExtPropertyCategory
{
    DECLARE_SERIAL(CExtPropertyStore)
public:
    explicit CExtPropertyStore(LPCTSTR pszName = nullptr);
};

class CExtPropertyValue : public CExtPropertyItem
{
    DECLARE_SERIAL(CExtPropertyValue)
public:
    // Adopts or clones each cell (the default cell first); a value starts
    // collapsed.
    explicit CExtPropertyValue(LPCTSTR pszName = nullptr, CExtGridCell* pValueCell = nullptr,
                               CExtGridCell* pDefaultCell = nullptr, bool bCloneValue = true,
                               bool bCloneDefault = true);
    ~CExtPropertyValue() override;
    void CopyValueToDefault() override;
    void ResetValueFromDefault() override;
    CExtGridCell* GetDefaultCell() override;
    // The same cell changes nothing; a cell this value holds as its other
    // cell is refused without clone (it would be deleted twice); with clone
    // the old cell goes only once the clone exists.
    bool SetDefaultCell(CExtGridCell* pCell, bool bClone) override;
    CExtGridCell* GetValueCell() override;
    bool SetValueCell(CExtGridCell* pCell, bool bClone) override;
    void ApplyValue(const CExtGridCell* pCell) override;
    CString GetDefaultText() override;
    CString GetValueText() override;
    bool DiffersFromDefault() override;
    bool ResetToDefault() override;

protected:
    bool ReplaceCell(CExtGridCell*& pSlot, const CExtGridCell* pOther, CExtGridCell* pCell, bool bClone);

    CExtGridCell* m_pDefaultCell;
    CExtGridCell* m_pValueCell;
    friend class CExtPropertyItem;
};

class CExtPropertyValueSingleCell : public CExtPropertyValue
{
    DECLARE_SERIAL(CExtPropertyValueSingleCell)
public:
    explicit CExtPropertyValueSingleCell(LPCTSTR pszName = nullptr, CExtGridCell* pValueCell = nullptr,
                                         bool bCloneValue = true);
    CExtGridCell* GetDefaultCell() override;
    bool SetDefaultCell(CExtGridCell* pCell, bool bClone) override;
    CString GetValueText() override;
};

class CExtPropertyValueCompound : public CExtPropertyValue
{
    DECLARE_SERIAL(CExtPropertyValueCompound)
public:
    explicit CExtPropertyValueCompound(LPCTSTR pszName = nullptr);
    ~CExtPropertyValueCompound() override;
    bool HasContent() const override;
    CExtGridCell* GetDefaultCell() override;
    CExtGridCell* GetValueCell() override;
    int GetChildCount() const override;
    CExtPropertyItem* GetChildAt(int nIndex) const override;
    bool InsertChild(CExtPropertyItem* pItem, int nIndex) override;
    bool RemoveChildren(int nFirst, int nCount) override;
    CString GetDefaultText() override;
    CString GetValueText() override;
    bool DiffersFromDefault() override;
    bool ResetToDefault() override;

    // ---- added operations, in slot order ------------------------------------
    virtual void UpdateDefaultText();
    virtual void UpdateValueText();
    virtual void SyncGridWindow(CExtTreeGridWnd* pGrid, bool bResetToDefault, bool bRecurse);
    virtual void SyncGridCtrl(CWnd* pCtrl, bool bResetToDefault, bool bRecurse);
    // Splits the text into the sub-values' default (value) cells; the
    // answer is the text position reached. A sub-value whose cell refuses its
    // token becomes *ppErrorItem; with bValidateOnly no cell changes.
    virtual int ParseDefaultText(LPCTSTR pszText, bool bValidateOnly = false, CExtPropertyItem** ppErrorItem = nullptr,
                                 LPCTSTR pszSeparator = nullptr, LPCTSTR pszTrim = nullptr);
    virtual int ParseValueText(LPCTSTR pszText, bool bValidateOnly = false, CExtPropertyItem** ppErrorItem = nullptr,
                               LPCTSTR pszSeparator = nullptr, LPCTSTR pszTrim = nullptr);
    virtual void PropagateDefaultTextUp();
    virtual void PropagateValueTextUp();

protected:
    CExtGridCell* CellOnDemand(CExtGridCell*& pSlot, bool bDefault);
    int Parse(bool bDefault, const CString& strText, int nPos, bool bValidateOnly, CExtPropertyItem** ppErrorItem,
              LPCTSTR pszSeparator, LPCTSTR pszTrim);
    void PropagateUp(bool bDefault);

    std::vector<CExtPropertyValue*> m_children;
};

class CExtPropertyValueMixed : public CExtPropertyValue
{
    DECLARE_DYNCREATE(CExtPropertyValueMixed)
public:
    explicit CExtPropertyValueMixed(LPCTSTR pszName = nullptr);
    ~CExtPropertyValueMixed() override;
    // Throws the generic archive exception: a mixed item is never stored.
    void Serialize(CArchive& ar) override;
    bool HasContent() const override;
    void DeleteChild(CExtPropertyItem* pItem) override;
    void Combine(CExtPropertyItem* pOther) override;
    void PruneIncomplete(int nCount) override;
    int GetTag() const override;
    void SetTag(int nTag) override;
    void SetExpanded(bool bExpanded) override;
    void CopyValueToDefault() override;
    void ResetValueFromDefault() override;
    CExtGridCell* GetDefaultCell() override;
    bool SetDefaultCell(CExtGridCell* pCell, bool bClone) override;
    CExtGridCell* GetValueCell() override;
    bool SetValueCell(CExtGridCell* pCell, bool bClone) override;
    void ApplyValue(const CExtGridCell* pCell) override;
    int GetChildCount() const override;
    CExtPropertyItem* GetChildAt(int nIndex) const override;
    bool InsertChild(CExtPropertyItem* pItem, int nIndex) override;
    bool RemoveChildren(int nFirst, int nCount) override;
    int SyncGridRow(CExtTreeGridWnd* pGrid, CExtTreeGridCellNode* pNode, LPARAM lIgnored, CExtGridCell* pCell) override;
    void CollectItems(ItemList& list, bool bIncludeSelf, bool bAtTail) override;
    bool DiffersFromDefault() override;
    bool ResetToDefault() override;

protected:
    bool SetSourceCells(CExtGridCell* pCell, bool bClone, bool bDefault);

    std::vector<CExtPropertyItem*> m_sources;
};

class CExtPropertyValueMixedCompound : public CExtPropertyValueMixed
{
    DECLARE_DYNCREATE(CExtPropertyValueMixedCompound)
public:
    explicit CExtPropertyValueMixedCompound(LPCTSTR pszName = nullptr);
    ~CExtPropertyValueMixedCompound() override;
    void Combine(CExtPropertyItem* pOther) override;
    bool InsertChild(CExtPropertyItem* pItem, int nIndex) override;
    int SyncGridRow(CExtTreeGridWnd* pGrid, CExtTreeGridCellNode* pNode, LPARAM lIgnored, CExtGridCell* pCell) override;
    CString GetDefaultText() override;
    CString GetValueText() override;
    bool ResetToDefault() override;

    // ---- added operations, in slot order ------------------------------------
    virtual int GetMixedChildCount() const;
    virtual CExtPropertyValueMixed* GetMixedChildAt(int nIndex) const;
    virtual CExtPropertyValueMixed* FindMixedChildByName(LPCTSTR pszName, int* pnPosition, CRuntimeClass* pKind) const;
    virtual bool InsertMixedChild(CExtPropertyValueMixed* pItem, int nIndex);
    virtual bool RemoveMixedChildren(int nFirst, int nCount);
    virtual int ParseDefaultText(LPCTSTR pszText, bool bValidateOnly = false, CExtPropertyItem** ppErrorItem = nullptr,
                                 LPCTSTR pszSeparator = nullptr, LPCTSTR pszTrim = nullptr);
    virtual int ParseValueText(LPCTSTR pszText, bool bValidateOnly = false, CExtPropertyItem** ppErrorItem = nullptr,
                               LPCTSTR pszSeparator = nullptr, LPCTSTR pszTrim = nullptr);
    virtual void PropagateDefaultTextUp();
    virtual void PropagateValueTextUp();
    virtual void SyncGridWindow(CExtTreeGridWnd* pGrid, bool bResetToDefault, bool bRecurse);
    virtual void SyncGridCtrl(CWnd* pCtrl, bool bResetToDefault, bool bRecurse);

protected:
    CString SourcesText(bool bDefault);

    std::vector<CExtPropertyValueMixed*> m_mixedChildren;
};
