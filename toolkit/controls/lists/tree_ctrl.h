// CExtTreeCtrl: the toolkit's owner-painted tree view. The platform's tree
// view keeps the hierarchy, the texts, the expansion, the scroll position and
// the caret; this class adds a record per item (colours, font attributes, a
// check box or radio button, icons, a value part right of the label), its
// own multiple selection with an anchor, enabled and disabled items, a
// delayed focus notification, an insert mark, hot tracking and in-place
// label and value editors. Every row is painted here and every mouse button
// and key-down is handled here.
//
// Sources: tree_ctrl.cpp (records, selection, navigation, icons, fonts),
// tree_ctrl_paint.cpp (row layout, hit test, painting), tree_ctrl_input.cpp
// (window procedure, mouse, keys), tree_ctrl_editors.cpp (the editors).
#pragma once

#include "framework/framework.h"

#include "toolkit/base/bitmap.h"
#include "toolkit/base/cmd_icon.h"
#include "toolkit/base/hook_spy.h"
#include "toolkit/frame/combo_box.h"
#include "toolkit/frame/edit.h"
#include "toolkit/menu/content_expand_wnd.h"

#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

class CExtTreeCtrl : public CTreeCtrl, public CExtHookSpy
{
    DECLARE_DYNCREATE(CExtTreeCtrl)
public:
    // Tree style word (m_dwTreeStyle).
    enum : DWORD
    {
        TreeStyleMultiSelect = 0x80000000,
        TreeStyleSelectDisabled = 0x40000000,
        TreeStyleFocusDisabled = 0x20000000,
        TreeStyleRangeHidden = 0x10000000,
        TreeStyleStandardSelection = 0x08000000,
        TreeStyleHotDisabled = 0x04000000,
        TreeStyleInheritDisabled = 0x02000000,
    };
    // Hover style word (m_dwTreeHoverStyle).
    enum : DWORD
    {
        HoverStyleExpandButtons = 0x80000000,
        HoverStyleCheckBoxes = 0x40000000,
        HoverStyleRadioButtons = 0x20000000,
        HoverStyleHandOnDisabled = 0x04000000,
    };
    // Hit flags of HitTestItem beyond the platform's TVHT_ values.
    enum : DWORD
    {
        HitCheck = 0x80,    // check box or radio button
        HitControl = 0x100, // value part
    };
    // Part codes of GetItemPartRect.
    enum e_item_part_t
    {
        PartRow = 0,
        PartIndent = 1,
        PartButton = 2,
        PartCheck = 3,
        PartIcon = 4,
        PartLabel = 5,
        PartControl = 6,
        PartRight = 7,
    };
    enum e_check_type_t
    {
        CheckNone = 0,
        CheckRadio = 1,
        CheckBox = 2,
        CheckTriState = 3,
    };
    enum e_control_type_t
    {
        ControlText = 0,
        ControlEdit = 1,
        ControlDropDown = 2,
        ControlDropList = 3,
        ControlProgressThemed = 4,
        ControlProgressSegmented = 5,
        ControlProgressSmooth = 6,
        ControlProgressEndless = 7,
    };
    // Timers of the tree window.
    static constexpr UINT_PTR kHoverPollTimerID = 13;

    struct COMBOBOXITEMDATA_t
    {
        COMBOBOXITEMDATA_t() = default;
        COMBOBOXITEMDATA_t(LPCTSTR lpszText, DWORD_PTR lParam) : m_strText(lpszText), m_lParam(lParam) {}
        virtual ~COMBOBOXITEMDATA_t() = default;
        CString m_strText;
        DWORD_PTR m_lParam = 0;
    };

    struct TREEITEMINFO_t
    {
        TREEITEMINFO_t() = default;
        TREEITEMINFO_t(const TREEITEMINFO_t&) = delete;
        TREEITEMINFO_t& operator=(const TREEITEMINFO_t&) = delete;
        virtual ~TREEITEMINFO_t() { RemoveComboItems(0, -1); }

        // nullptr when out of range.
        COMBOBOXITEMDATA_t* GetComboItem(INT_PTR nIndex) const;
        // Raises the user error when out of range.
        COMBOBOXITEMDATA_t& ComboItemAt(INT_PTR nIndex) const;
        // Owned from now on.
        void AddComboItem(LPCTSTR lpszText, DWORD_PTR lParam = 0);
        // A count below 0 means up to the end; answers how many went.
        INT_PTR RemoveComboItems(INT_PTR nFirst, INT_PTR nCount);

        COLORREF m_clrText = COLORREF(-1);
        COLORREF m_clrBackground = COLORREF(-1);
        COLORREF m_clrSelectedText = COLORREF(-1);
        COLORREF m_clrSelectedBackground = COLORREF(-1);
        COLORREF m_clrDisabledText = COLORREF(-1);
        COLORREF m_clrDisabledBackground = COLORREF(-1);
        COLORREF m_clrHotText = COLORREF(-1);
        bool m_bSelected = false;
        bool m_bDisabled = false;
        bool m_bBold = false;
        bool m_bItalic = false;
        bool m_bUnderline = false;
        int m_eCheckType = CheckNone;
        int m_eControlType = ControlText;
        int m_nCheck = 0;
        CString m_strRadioGroup;
        int m_nIconIndex = -1;
        int m_nIconIndexExpanded = -1;
        int m_nProgressMin = 0;
        int m_nProgressMax = 100;
        int m_nProgressPos = 0;
        DWORD_PTR m_lParam = 0;
        int m_nControlWidth = 0;
        int m_nDropDownHeight = 200;
        CString m_strControlText;
        DWORD m_dwControlStyle = 0;
        DWORD m_dwLabelEditStyle = 0;
        std::vector<COMBOBOXITEMDATA_t*> m_arrComboItems;
    };

    class CInplaceEdit;
    class CInplaceComboBox;

    // "CExtTreeCtrl::g_nMsgTreeItemDelayedFocus", sent to the parent: wParam
    // the tree object, lParam 1 (focus moved), 3 (moved by a click) or 0 (the
    // focus has rested on the item for m_nDelayedFocusDelay ms).
    static UINT g_nMsgTreeItemDelayedFocus;

    CExtTreeCtrl();
    ~CExtTreeCtrl() override;

    // ---- records --------------------------------------------------------

    // Made with the defaults on first use; raises the user error for a null
    // item or one the control does not know.
    TREEITEMINFO_t& GetItemInfo(HTREEITEM hItem);
    // The record when the item is valid, else nullptr (never raises).
    TREEITEMINFO_t* FindItemInfo(HTREEITEM hItem);
    bool IsValidItem(HTREEITEM hItem) const;
    size_t GetItemInfoCount() const { return m_mapItemInfo.size(); }

    virtual void DeleteItemInfoSubtree(HTREEITEM hItem);
    virtual void DeleteAllItemInfos();
    virtual void DeleteItemInfo(HTREEITEM hItem);
    virtual void OnItemInfoDeleting(TREEITEMINFO_t& info);

    // ---- selection and focus -------------------------------------------

    bool IsItemSelected(HTREEITEM hItem) const;
    void SelectItem(HTREEITEM hItem, bool bSelect = true, bool bToggle = false);
    void SelectRange(HTREEITEM hFirst, HTREEITEM hLast, bool bSelect = true, bool bExpandedOnly = true,
                     bool bIncludeDisabled = true, bool bToggle = false);
    void CollectItems(std::list<HTREEITEM>& items, HTREEITEM hStart = nullptr, bool bRecursive = true,
                      bool bIntoSelected = false, bool bAddTail = true) const;
    HTREEITEM GetAnchorItem() const { return m_hItemAnchor; }
    void SetAnchorItem(HTREEITEM hItem) { m_hItemAnchor = hItem; }
    bool IsMultipleSelection() const { return (m_dwTreeStyle & TreeStyleMultiSelect) != 0; }
    HTREEITEM GetFocusedItem() const;
    HTREEITEM SetFocusedItem(HTREEITEM hItem, bool bSelect = true, bool bUnselectOthers = true, bool bClick = false);
    virtual void NotifyDelayedFocus(HTREEITEM hItem, bool bStart, bool bClick);
    // Whether a move of the caret still waits for its delayed focus.
    bool IsDelayedFocusPending() const { return m_hItemDelayedFocus != nullptr; }
    // The delayed focus now: the owner is told at once that the focus rests
    // (so that it follows a move before input given after it), and the
    // timer is dropped. Nothing when no move waits.
    void SettleDelayedFocus();
    void GetFocusedItemPath(std::list<HTREEITEM>& path) const;
    HTREEITEM DeepestValidItemInPath(const std::list<HTREEITEM>& path) const;

    // ---- enabled state, expansion, checks ------------------------------

    bool IsItemEnabled(HTREEITEM hItem) const;
    virtual bool IsItemEffectivelyEnabled(HTREEITEM hItem) const;
    bool IsItemExpanded(HTREEITEM hItem) const;
    virtual bool ExpandItemNotify(HTREEITEM hItem, UINT nCode);
    void CheckRadioItem(HTREEITEM hItem);
    virtual void UncheckRadioSiblings(HTREEITEM hItem, const CString& strGroup);
    // Cycles a CheckBox or CheckTriState item's state; others unchanged.
    void ToggleCheck(HTREEITEM hItem);

    // ---- icons ----------------------------------------------------------

    virtual void OnIconsQuery() {}
    virtual INT_PTR GetIconCount();
    virtual void InsertIcon(const CExtCmdIcon& icon, INT_PTR nIndex);
    void AddIcon(const CExtCmdIcon& icon) { InsertIcon(icon, GetIconCount()); }
    virtual void RemoveIcons(INT_PTR nIndex, INT_PTR nCount);
    void RemoveAllIcons() { RemoveIcons(0, GetIconCount()); }
    virtual CExtCmdIcon& GetIcon(INT_PTR nIndex);
    // nullptr when the item has no icon that is not empty.
    CExtCmdIcon* GetItemIcon(HTREEITEM hItem);

    // ---- fonts ----------------------------------------------------------

    void RebuildFonts();
    void DeleteFonts();
    HFONT GetTreeFont(int nIndex) const { return m_arrFonts[nIndex & 7]; }

    // ---- navigation -----------------------------------------------------

    HTREEITEM GetNextInOrder(HTREEITEM hItem, bool bExpandedOnly) const;
    HTREEITEM GetPrevInOrder(HTREEITEM hItem, bool bExpandedOnly) const;
    HTREEITEM GetLastSibling(HTREEITEM hItem) const;
    HTREEITEM GetAncestorWithNextSibling(HTREEITEM hItem) const;
    HTREEITEM GetLastDescendant(HTREEITEM hItem, bool bExpandedOnly) const;
    HTREEITEM GetNextItemEx(HTREEITEM hItem, bool bExpandedOnly, bool bIncludeDisabled) const;
    HTREEITEM GetPrevItemEx(HTREEITEM hItem, bool bExpandedOnly, bool bIncludeDisabled) const;
    HTREEITEM StepItems(HTREEITEM hItem, int nCount, int* pnDone, bool bExpandedOnly, bool bIncludeDisabled) const;
    bool IsItemBefore(HTREEITEM hItem, HTREEITEM hOther, bool bExpandedOnly) const;
    bool IsItemInBranch(HTREEITEM hBranch, HTREEITEM hItem, int nMaxLevels = -1) const;
    HTREEITEM FindItemByText(HTREEITEM hStart, LPCTSTR lpszText, UINT nFirstCode = TVGN_CHILD,
                             UINT nNextCode = TVGN_NEXT) const;
    virtual bool IsLeafItem(HTREEITEM hItem) const;
    virtual BOOL DeleteChildItems(HTREEITEM hItem);
    virtual bool IsTreeFocused() const;

    // ---- layout, hit test, painting (tree_ctrl_paint.cpp) --------------

    virtual int GetCheckBoxWidth() const;
    virtual bool GetItemPartRects(HTREEITEM hItem, RECT* prcRow, RECT* prcIndent, RECT* prcButton, RECT* prcCheck,
                                  RECT* prcIcon, RECT* prcLabel, RECT* prcControl, RECT* prcRight);
    bool GetItemPartRect(HTREEITEM hItem, RECT& rc, int nPart);
    virtual int MeasureItemLabel(HTREEITEM hItem);
    virtual HTREEITEM HitTestItem(int x, int y, DWORD& dwHitFlags);
    int GetPageItemCount(bool* pbLastCut);
    virtual HFONT GetItemFont(HTREEITEM hItem);
    // The client area without the tree's child bars.
    CRect GetTreeClientRect();

    virtual void PaintTree(CDC& dc);
    virtual void PaintItem(HTREEITEM hItem, CDC& dc, const CRect& rcRow, bool bWindowFocused, bool bDisabled,
                           bool bSelected, bool bFocused, bool bDropHighlighted);
    virtual void PaintTreeLines(HTREEITEM hItem, CDC& dc, int nIndent, const CRect& rc, COLORREF clr);
    virtual void PaintExpandButton(HTREEITEM hItem, CDC& dc, const CRect& rc, COLORREF clrSign, COLORREF clrFill,
                                   COLORREF clrGlyphBackground);
    virtual void PaintItemBackground(HTREEITEM hItem, CDC& dc, const CRect& rc, COLORREF clr);
    virtual void PaintItemLabel(HTREEITEM hItem, CDC& dc, const CRect& rc, COLORREF clr);
    virtual void PaintInsertMark(HTREEITEM hItem, CDC& dc, bool bAfter, COLORREF clr, const CRect& rcRow,
                                 const CRect& rcLabel);
    virtual void PaintCheckBox(HTREEITEM hItem, CDC& dc, const CRect& rc);
    virtual void PaintRadioButton(HTREEITEM hItem, CDC& dc, const CRect& rc);
    virtual void PaintItemIcon(HTREEITEM hItem, CDC& dc, CExtCmdIcon& icon, const CRect& rc, BYTE nAlpha);
    virtual void PaintItemControl(HTREEITEM hItem, CDC& dc, const CRect& rc, COLORREF clr);

    // ---- input (tree_ctrl_input.cpp) -----------------------------------

    virtual void OnItemContextMenu(HTREEITEM hItem, int x, int y, DWORD dwHitFlags);
    virtual bool OnItemMouseClick(HTREEITEM hItem, DWORD dwHitFlags, int nButton, int nKind, UINT nKeyFlags, int x,
                                  int y);
    virtual bool OnItemBeginDrag(HTREEITEM hItem, DWORD dwHitFlags, int nButton, int nKind, UINT nKeyFlags, int x,
                                 int y);
    virtual void OnTreeMouseMove(UINT nKeyFlags, int x, int y);
    virtual void OnHoverChanged(HTREEITEM hItem, DWORD dwHitFlags, HTREEITEM hOldItem, DWORD dwOldHitFlags);
    virtual void SetItemCursor(HTREEITEM hItem, DWORD dwHitFlags);

    // ---- editors (tree_ctrl_editors.cpp) --------------------------------

    virtual HWND CreateItemEditor(HTREEITEM hItem, const RECT& rc);
    virtual void CancelItemEditor();
    virtual void CommitLabelEdit(LPCTSTR lpszText, bool bLabel);
    HWND GetEditorWindow() const { return m_hWndEditor; }
    HTREEITEM GetEditingItem() const { return m_hItemEditing; }

    // ---- state words and look ------------------------------------------

    DWORD GetTreeStyle() const { return m_dwTreeStyle; }
    DWORD ModifyTreeStyle(DWORD dwRemove, DWORD dwAdd, bool bRedraw = true);
    DWORD GetTreeHoverStyle() const { return m_dwTreeHoverStyle; }
    DWORD ModifyTreeHoverStyle(DWORD dwRemove, DWORD dwAdd);
    HTREEITEM GetInsertMarkItem() const { return m_hItemInsertMark; }
    bool IsInsertMarkAfter() const { return m_bInsertMarkAfter; }
    void SetInsertMarkItem(HTREEITEM hItem, bool bAfter = true);
    HTREEITEM GetHoverItem(DWORD* pdwHitFlags = nullptr) const;
    HTREEITEM GetDelayedFocusItem() const { return m_hItemDelayedFocus; }
    HCURSOR GetHandCursor() const { return m_hCursorHand; }
    int GetLastMouseEvent(int nButtonIndex) const { return m_arrLastMouseEvent[nButtonIndex % 3]; }

    DWORD m_dwCheckToggleHitMask = HitCheck;
    int m_nLinesStyle = 1;
    int m_nExpandButtonStyle = 0;
    COLORREF m_clrButtonSign = COLORREF(-1);
    COLORREF m_clrButtonFill = COLORREF(-1);
    COLORREF m_clrLines = COLORREF(-1);
    COLORREF m_clrBackground = COLORREF(-1);
    COLORREF m_clrProgressBorder = COLORREF(-1);
    COLORREF m_clrProgressBackground = COLORREF(-1);
    COLORREF m_clrProgressBar = COLORREF(-1);
    bool m_bReadOnlyLabels = false;
    int m_nCheckGapLeft = 1, m_nCheckGapRight = 1;
    int m_nIconGapLeft = 1, m_nIconGapRight = 1;
    int m_nLabelGapLeft = 1, m_nLabelGapRight = 1;
    int m_nControlGapLeft = 1, m_nControlGapRight = 1;
    int m_nLabelPadLeft = 3, m_nLabelPadRight = 3;
    CExtBitmap m_bmpExpanded, m_bmpCollapsed, m_bmpExpandedHot, m_bmpCollapsedHot;
    UINT m_nDelayedFocusTimerID = 666;
    UINT m_nDelayedFocusDelay = 500;
    UINT m_nLabelEditTimerID = 667;

    CExtContentExpandWnd m_wndContentExpand;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PreSubclassWindow() override;
    void PostNcDestroy() override;

    LRESULT WindowProcInner(UINT message, WPARAM wParam, LPARAM lParam);
    void OnPaintMessage();
    // WM_PRINTCLIENT: the tree as it paints.
    void OnPrintClient(HDC hDC);
    LRESULT OnPaintItemContent(WPARAM wParam);
    void OnMouseButton(UINT message, WPARAM wParam, LPARAM lParam, bool& bHandled);
    void OnKeyDownMessage(UINT nChar, UINT nFlags);
    void MoveFocusByKey(HTREEITEM hTarget, HTREEITEM hOld, HTREEITEM hAnchorBefore);
    // SetFocusedItem for a focus that was on hOld; the caret is put on hItem
    // unless it is there already (the control's type-ahead moved it).
    HTREEITEM FocusItemFrom(HTREEITEM hOld, HTREEITEM hItem, bool bSelect, bool bUnselectOthers, bool bClick);
    // After a WM_CHAR: the item the control's type-ahead put the caret on is
    // focused as a navigation key focuses it, or the caret goes back to
    // hBefore when the item may not take the focus.
    void OnCaretMovedByTypeAhead(HTREEITEM hBefore);
    void PassKeyToDialog(UINT nChar);
    void OnTreeTimer(UINT_PTR nId);
    void OnCancelMode();
    HWND EditLabelMessage(HTREEITEM hItem);
    // Forgets every stored handle naming the item (anchor, insert mark,
    // hover, delayed focus, pressed, just focused, the edited item).
    void ForgetItemHandles(HTREEITEM hItem);
    void InvalidateItemRow(HTREEITEM hItem);
    bool IsEditorOpen() const { return m_hWndEditor != nullptr && ::IsWindow(m_hWndEditor); }
    // Fills the TVITEM of a notification (text copied into strText).
    void FillNotifyItem(HTREEITEM hItem, UINT nMask, TVITEMA& item, CString& strText) const;
    LRESULT SendTreeNotify(NMHDR& hdr, UINT nCode) const;
    LRESULT SendItemNotify(UINT nCode, HTREEITEM hItem, UINT nAction, POINT ptDrag, UINT nMask) const;
    void LoadHandCursor();

    HFONT m_arrFonts[8] = {};
    std::unordered_map<HTREEITEM, std::unique_ptr<TREEITEMINFO_t>> m_mapItemInfo;
    int m_arrLastMouseEvent[3] = {0, 0, 0};
    DWORD m_dwTreeStyle = 0;
    DWORD m_dwTreeHoverStyle = 0;
    HTREEITEM m_hItemAnchor = nullptr;
    HTREEITEM m_hItemInsertMark = nullptr;
    bool m_bInsertMarkAfter = false;
    bool m_bInCancelMode = false;
    std::vector<CExtCmdIcon*> m_arrIcons;
    HTREEITEM m_hItemEditing = nullptr;
    HWND m_hWndEditor = nullptr;
    HCURSOR m_hCursorHand = nullptr;
    HTREEITEM m_hItemHover = nullptr;
    DWORD m_dwHoverHitFlags = 0;
    HTREEITEM m_hItemDelayedFocus = nullptr;
    // The item of the last left button down and the item that took the focus
    // through it; each tree keeps its own.
    HTREEITEM m_hItemPressed = nullptr;
    HTREEITEM m_hItemJustFocused = nullptr;
    // The item whose rename the label-edit timer is armed for: a key, a
    // focus leaving the tree or another item focused forgets it.
    HTREEITEM m_hItemRenameTimed = nullptr;

    friend class CInplaceEdit;
    friend class CInplaceComboBox;
};

// The label and value edit: the themed edit with its own thin frame, growing
// with its text, committing on Enter and focus loss, cancelled by Escape.
class CExtTreeCtrl::CInplaceEdit : public CExtEdit, public CExtHookSpy
{
public:
    CInplaceEdit(CExtTreeCtrl& tree, bool bLabelMode);
    bool IsLabelMode() const { return (m_nFlags & FlagLabel) != 0; }
    bool IsCommitted() const { return (m_nFlags & FlagCommitted) != 0; }
    bool IsCancelled() const { return (m_nFlags & FlagCancelled) != 0; }
    const CRect& GetInitialRect() const { return m_rcInitial; }

    bool OnHookSpyKeyMsg(MSG* pMSG) override;

protected:
    enum : BYTE
    {
        FlagLabel = 0x1,
        FlagCommitted = 0x2,
        FlagCancelled = 0x4,
        FlagClosing = 0x8, // the window is being destroyed
    };
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PreSubclassWindow() override;
    void PostNcDestroy() override;
    void CommitOnce();
    void CloseAndNotify();
    void GrowToText();

    CExtTreeCtrl& m_tree;
    BYTE m_nFlags;
    CRect m_rcInitial;
};

// The value combo box (editable or drop list).
class CExtTreeCtrl::CInplaceComboBox : public CExtComboBox
{
public:
    explicit CInplaceComboBox(CExtTreeCtrl& tree) : m_tree(tree) {}
    bool IsCommitted() const { return m_bCommitted; }

    bool OnHookSpyKeyMsg(MSG* pMSG) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;
    void CommitOnce();
    bool IsInsideCombo(HWND hWnd) const;
    // Closing the combo itself: the tree forgets it at once.
    void CloseSelf();

    CExtTreeCtrl& m_tree;
    bool m_bCommitted = false;
    bool m_bCancelled = false;
};
