// CExtShellComboBox: the owner-drawn location box of the file dialog. Its
// drop-down list shows a small tree of shell locations, indented by depth
// with their shell icons: the desktop, the desktop's sub-folders, the drives
// of My Computer and every ancestor of the current location down to the
// location itself. Choosing an entry, typing a path and pressing Enter, or
// SetLocation changes the location; each change is announced to the parent.
//
// The tree is held in CExtShellContentNode objects; combo item i shows the
// node i of the tree in pre-order.
#pragma once

#include "framework/framework.h"

#include "toolkit/frame/combo_box.h"
#include "toolkit/frame/ncsb.h"
#include "toolkit/shell/shell_base.h"
#include "toolkit/shell/shell_pidl.h"

class CExtBitmap;

class CExtShellContentNode
{
public:
    CExtShellContentNode() = default;
    virtual ~CExtShellContentNode();
    CExtShellContentNode(const CExtShellContentNode&) = delete;
    CExtShellContentNode& operator=(const CExtShellContentNode&) = delete;

    // The parent's absolute list combined with the relative id (the root's
    // own list).
    void GetFullPIDL(CExtPIDL& pidl) const;
    // Number of ancestors.
    int GetDepth() const;
    // The folder of the absolute list (a reference for the caller).
    IShellFolder* GetFolder() const;
    IShellFolder* GetParentFolder() const;
    CString GetDisplayName(DWORD dwFlags = SHGDN_NORMAL) const;
    // The node's shell icon into the emptied bitmap; true when assigned.
    bool GetIcon(CExtBitmap& bitmap, bool bLarge) const;
    void RemoveChildren();
    // Forgets the relative id and the parent and removes the children.
    void Clear();
    void Fill(HWND hWndOwner, bool bIncludeHidden, int nDepthLimit, CExtShellContentNode* pParent,
              LPCITEMIDLIST pidlRelative, int nLevel, bool bAddTail, DWORD dwAllowed, DWORD dwRequired,
              DWORD dwExcluded);
    void EnumChildren(HWND hWndOwner, bool bIncludeHidden, int nDepthLimit, IShellFolder* pFolder, int nLevel,
                      bool bAddTail, DWORD dwAllowed, DWORD dwRequired, DWORD dwExcluded);
    CExtShellContentNode* FindChild(LPCITEMIDLIST pidlRelative) const;
    // Depth first: this node or the first hit among the children.
    CExtShellContentNode* FindByPIDL(LPCITEMIDLIST pidlAbsolute);
    // The chain of the list's ancestors below the desktop, made where
    // missing (called on the root).
    void InsertPathNodes(LPCITEMIDLIST pidlAbsolute);
    // This node, then each child's subtree.
    void Flatten(CTypedPtrList<CPtrList, CExtShellContentNode*>& list, bool bAddTail);

    CExtPIDL m_pidlRelative;
    CTypedPtrList<CPtrList, CExtShellContentNode*> m_listChildren;
    CExtShellContentNode* m_pParent = nullptr;
};

class CExtShellComboBox : public CExtComboBox, public CExtShellBase
{
    DECLARE_DYNAMIC(CExtShellComboBox)
public:
    enum : BYTE
    {
        __OPT_INCLUDE_HIDDEN = 0x01,
        __OPT_HIGHLIGHT_WHOLE_ITEM = 0x02,
        __OPT_PATH_TEXT = 0x04,
        __OPT_SHELL_AUTO_COMPLETE = 0x08,
    };

    // Sent to the parent when the location changed (WPARAM: the combo's
    // CWnd*).
    static UINT g_nMsgShellLocationChanged;

    CExtShellComboBox();
    ~CExtShellComboBox() override;

    HWND GetOwnerHwnd() const override { return m_hWnd; }

    virtual void RebuildContent();
    virtual LRESULT NotifyLocationChanged();

    // Null stands for the desktop. True (and nothing else) when it is the
    // location already.
    bool SetLocation(LPCITEMIDLIST pidl);
    // An empty text is the desktop; false when the text does not parse.
    bool SetLocationFromText(LPCTSTR lpszText);
    // Applied one message later, the latest request winning: a request for
    // the location shown drops one still waiting.
    bool DelaySelectPIDL(LPCITEMIDLIST pidl);

    // The node an item shows (null outside the items).
    CExtShellContentNode* GetNode(int nIndex) const;
    const CExtPIDL& GetLocation() const { return m_pidlLocation; }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    // Enter in the edit part: the typed location.
    bool OnHookSpySecondChance(MSG* pMSG) override;

    UINT m_nTextFormat;
    int m_nIndentPerLevel;
    int m_nItemHeight;
    int m_nIconGap;
    BYTE m_nComboOptions;
    DWORD m_dwAutoCompleteFlags;
    DWORD m_dwAllowedAttributes;
    DWORD m_dwRequiredAttributes;
    DWORD m_dwExcludedAttributes;
    CExtPIDL m_pidlPending;
    CExtPIDL m_pidlLocation;
    CExtShellContentNode m_root;
    CTypedPtrArray<CPtrArray, CExtShellContentNode*> m_arrNodes;

protected:
    void PreSubclassWindow() override;
    void PostNcDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // Option bit 2 and not a drop-down list.
    bool IsPathTextMode() const;
    void OnEnterInEdit();
};
