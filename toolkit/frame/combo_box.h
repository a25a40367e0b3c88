// The toolkit's themed combo box. CExtComboBoxBase turns a standard combo
// box (simple, drop-down or drop-down list) into a themed control: its edit
// child is hooked (CExtComboEditCtrlHook) so that it takes the combo's
// colours and the toolkit's context menu, its drop-down list is hooked
// (CExtComboBoxPopupListBox) and painted through the combo, and every item
// carries a record with a row of text cells and an enabled flag; disabled
// items are skipped by keyboard and mouse. It also completes the typed text
// from the items and shows a resizable filter list of the matching items
// (CExtComboBoxFilterPopupListBox). CExtComboBox adds the themed frame and
// drop-down button with a hover look polled by a 100 ms timer.
#pragma once

#include "framework/framework.h"
#include "toolkit/base/animation.h"
#include "toolkit/base/hook_spy.h"
#include "toolkit/frame/edit.h"
#include "toolkit/theme/core/paint_control_frames.h"

class CExtComboBoxBase;
class CExtComboBoxPopupListBox;
class CExtComboBoxFilterPopupListBox;

// The subclass of a combo's edit child: the combo's colours, the toolkit's
// context menu, and no completion after clipboard and undo commands.
class CExtComboEditCtrlHook : public CExtEditBase
{
    DECLARE_DYNAMIC(CExtComboEditCtrlHook)
public:
    CExtComboEditCtrlHook() = default;

    // The parent as a themed combo box, nullptr otherwise.
    CExtComboBoxBase* GetBaseComboBox() const;

    COLORREF GetBkColor() const override;
    COLORREF GetTextColor() const override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CExtComboBoxBase : public CComboBox,
                         public CExtHookSpy,
                         public CExtAnimationSingleton,
                         public CExtBackgroundColorThemeServices
{
    DECLARE_DYNAMIC(CExtComboBoxBase)
    friend class CExtComboBoxPopupListBox;
    friend class CExtComboBoxFilterPopupListBox;

public:
    // Combo flags.
    enum : BYTE
    {
        CBF_AUTO_COMPLETE = 0x01,
        CBF_CASE_SENSITIVE = 0x02,
        CBF_FILTER_LIST = 0x04,
        CBF_EDIT_CONTEXT_MENU = 0x08,
        CBF_NOTIFY_PARENT = 0x10,
        CBF_INITIALIZED = 0x20,
        CBF_COMPLETE_NEXT = 0x40,
    };
    // Private messages posted to the combo.
    static constexpr UINT MSG_CHECK_SELENDOK = WM_USER + 123;
    static constexpr UINT MSG_AUTO_COMPLETE = WM_USER + 124;

    // One item of the list: a row of text cells and an enabled flag.
    class LB_ITEM
    {
    public:
        class CELL
        {
        public:
            explicit CELL(LPCTSTR sText = nullptr) : m_sItemText(sText != nullptr ? sText : "") {}
            LONG m_nValue = 0;
            COLORREF m_clrText = COLORREF(-1);
            COLORREF m_clrBack = COLORREF(-1);
            CString m_sItemText;
        };
        enum : BYTE
        {
            ITEM_ENABLED = 0x01,
        };

        LB_ITEM() = default;
        ~LB_ITEM();
        LB_ITEM(const LB_ITEM&) = delete;
        LB_ITEM& operator=(const LB_ITEM&) = delete;

        bool IsEnabled() const { return (m_nFlags & ITEM_ENABLED) != 0; }
        void Enable(bool bEnable)
        {
            m_nFlags = static_cast<BYTE>(bEnable ? (m_nFlags | ITEM_ENABLED) : (m_nFlags & ~ITEM_ENABLED));
        }
        INT_PTR GetCellCount() const { return m_arrCells.GetSize(); }
        CELL* GetCell(INT_PTR nIndex) const
        {
            return nIndex >= 0 && nIndex < m_arrCells.GetSize() ? m_arrCells[nIndex] : nullptr;
        }
        // Adds a cell at the end; answers its index.
        INT_PTR AddCell(LPCTSTR sText);
        void RemoveAllCells();

    protected:
        BYTE m_nFlags = ITEM_ENABLED;
        CArray<CELL*, CELL*> m_arrCells;
    };

    CExtComboBoxBase();
    ~CExtComboBoxBase() override;

    BYTE GetComboFlags() const { return m_nComboFlags; }
    void ModifyComboFlags(BYTE nRemove, BYTE nAdd)
    {
        m_nComboFlags = static_cast<BYTE>((m_nComboFlags & ~nRemove) | nAdd);
    }
    bool GetAutoComplete() const { return (m_nComboFlags & CBF_AUTO_COMPLETE) != 0; }
    void SetAutoComplete(bool bSet) { ModifyComboFlags(CBF_AUTO_COMPLETE, bSet ? CBF_AUTO_COMPLETE : 0); }
    bool GetFilterPopupList() const { return (m_nComboFlags & CBF_FILTER_LIST) != 0; }
    void SetFilterPopupList(bool bSet) { ModifyComboFlags(CBF_FILTER_LIST, bSet ? CBF_FILTER_LIST : 0); }

    // The item record of a list index, nullptr when none.
    LB_ITEM* LbItemGet(int nIndex) const;
    INT_PTR LbItemGetCount() const { return m_arrItems.GetSize(); }
    // The list index of an item record, -1 when not in the list.
    int LbItemGetIndexOf(const LB_ITEM* pItem) const;
    // An index outside the list counts as disabled; an item without a record
    // as enabled.
    bool LbItemIsEnabled(int nIndex) const;
    void LbItemEnable(int nIndex, bool bEnable);

    // -1: the theme's colour.
    void SetBkColor(COLORREF clr);
    void SetTextColor(COLORREF clr);
    // Width of a column of item cells (0 hides the column).
    void SetColumnWidth(int nColumn, int nWidth);

    void SetTooltipText(LPCTSTR sText, bool bActivate = true);
    void ActivateTooltip(bool bActivate = true);
    int m_nTipStyle = 6;

    // The hooked drop-down list (nullptr before it is hooked) and the
    // filter list (nullptr before it is first shown).
    CExtComboBoxPopupListBox* GetPopupListBox() const { return m_pPopupListBox; }
    HWND GetPopupListHwnd() const { return m_hWndPopupListBox; }
    CExtComboBoxFilterPopupListBox* GetFilterPopupListBox() const { return m_pFilterPopupList; }
    CSize GetFilterListRememberedSize() const { return CSize(m_nFilterListWidth, m_nFilterListHeight); }
    // Shows the filter list of the items matching sText (hides it when none
    // match).
    void ShowFilterPopup(CString sText);
    // The text with the leading web prefixes removed.
    static CString StripWebPrefixes(const CString& sText);

    // Virtual operations, in slot order.
    virtual void PaintCombo(bool bDropped, bool bHover, CDC* pDC = nullptr);
    virtual CExtComboBoxPopupListBox* CreatePopupListBox();
    virtual CExtComboBoxPopupListBox* HookPopupListBox(HWND hWndList);
    virtual bool InitCombo();
    virtual CWnd* GetPopupTipWnd();
    virtual void ShowPopupTip(CWnd* pTipWnd, const RECT& rcScreen);
    virtual int GetMultiLineTipWidth() const { return 250; }
    virtual void SubclassEditChild();
    virtual CExtComboEditCtrlHook* GetEditHook();
    virtual CExtComboBoxFilterPopupListBox* CreateFilterPopupList();
    virtual void HideFilterPopupList();
    virtual void FillFilterPopupList(const CString& sText);
    virtual void AcceptFilterSelection();
    virtual void SyncFilterSelection();
    virtual void SelectFromFilterList(bool bKeepSelection);
    virtual CSize GetFilterListMinSize() const { return CSize(40, 20); }
    virtual CSize GetFilterListMaxSize() const { return CSize(-1, -1); }
    virtual HFONT GetComboFont() const;
    virtual COLORREF GetBkColor() const { return m_clrBack; }
    virtual COLORREF GetTextColor() const { return m_clrText; }
    virtual CSize GetItemMargins() const { return CSize(2, 0); }
    virtual CSize GetCellMargins() const { return CSize(4, 0); }
    virtual int GetColumnWidth(int nColumn) const;
    virtual void PaintItemCells(CDC& dc, const RECT& rcItem, CSize szMargins, UINT nItemState, const LB_ITEM* pItem);
    virtual CSize MeasureItemCells(int nIndex, const LB_ITEM* pItem);
    virtual bool OnPopupListBoxMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult);
    virtual void OnPopupListBoxMessageDone(UINT message, WPARAM wParam, LPARAM lParam);

    // The list is owner-drawn with items this class can paint
    // (CBS_HASSTRINGS or 0x40 in the style).
    bool IsPaintingItems() const;
    // Sends CBN_SELCHANGE (or another code) to the parent.
    void NotifyParent(UINT nCode);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct) override;
    void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;

    // CExtBackgroundColorThemeServices: the edit part's own background.
    COLORREF QueryBackgroundColor() override { return GetBkColor(); }
    // CExtAnimationSite
    HWND GetAnimationHostWindow() override { return m_hWnd; }

    // CExtHookSpy: closes the filter list on the messages that end it.
    bool OnHookSpySecondChance(MSG* pMSG) override;

    // The first enabled index scanning [nFrom, nTo] in the given direction,
    // -1 when none.
    int FindEnabledItem(int nFrom, int nTo, int nStep) const;

protected:
    BYTE m_nComboFlags = CBF_AUTO_COMPLETE | CBF_EDIT_CONTEXT_MENU | CBF_COMPLETE_NEXT;
    CExtComboEditCtrlHook m_wndEditHook;
    HWND m_hWndPopupListBox = nullptr;
    CExtComboBoxPopupListBox* m_pPopupListBox = nullptr;
    CString m_sSavedText;
    COLORREF m_clrBack = COLORREF(-1);
    COLORREF m_clrText = COLORREF(-1);
    CToolTipCtrl m_wndToolTip;
    CMap<int, int, int, int> m_mapColumnWidth;
    CArray<LB_ITEM*, LB_ITEM*> m_arrItems;
    CString m_sTipText;
    bool m_bTipActive = false;
    CExtComboBoxFilterPopupListBox* m_pFilterPopupList = nullptr;
    int m_nFilterListWidth = -1;
    int m_nFilterListHeight = -1;
    CBrush m_brBack;
    COLORREF m_clrBrush = COLORREF(-1);
    // The combo is writing the edit text itself: its edit updates are not
    // typing.
    bool m_bSettingText = false;
    // While the list is down: the selection and text the parent last heard
    // of (at the drop-down or its last selection change). A cancelled list
    // leaves them so, whatever the pointer passed over.
    bool m_bDropDownSaved = false;
    int m_nSelectionAtDropDown = -1;
    CString m_sTextAtDropDown;
    void RestoreSelectionAtDropDown();

    void PreSubclassWindow() override;
    void PostNcDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    void RemoveAllItems();
    void InsertItemRecord(int nIndex, LPCTSTR sText);
    // Keys 33..40 while the list is closed; true when handled.
    bool HandleClosedListKey(UINT nKey);
    HBRUSH OnCtlColorEditPart(HDC hDC, UINT nCtlType);
    void OnAutoComplete(bool bComplete);
    void OnCheckSelEndOk();
    bool HandleFilterListKeys(MSG* pMsg);
    bool IsFilterListVisible() const;
    bool IsComboOrChild(HWND hWnd) const;
    void EnsureToolTip();
    static bool IsAnyMenuTracking();
};

// The subclass of a combo's drop-down list (or of the list of a simple
// combo): keyboard and mouse skip disabled items, owner-drawn lists paint
// through the combo, and the system's roll-out print is turned away.
class CExtComboBoxPopupListBox : public CWnd
{
    DECLARE_DYNAMIC(CExtComboBoxPopupListBox)
public:
    enum : BYTE
    {
        LIST_FIRST_PRINT = 0x01, // the first print (the roll-out) is still to come
        LIST_SIMPLE = 0x02,      // the list of a CBS_SIMPLE combo
    };
    // Posted to the list after the turned-away roll-out: back to the saved
    // rectangle.
    static constexpr UINT MSG_RESTORE_POSITION = WM_USER + 555;

    CExtComboBoxPopupListBox() = default;
    ~CExtComboBoxPopupListBox() override;

    void LinkToCombo(CExtComboBoxBase* pCombo, HWND hWndCombo)
    {
        m_pCombo = pCombo;
        m_hWndCombo = hWndCombo;
    }
    CExtComboBoxBase* GetCombo() const { return m_pCombo; }
    BYTE GetListFlags() const { return m_nListFlags; }
    // The list repaints itself on every mouse move.
    bool m_bHoverRepaint = false;

protected:
    BYTE m_nListFlags = LIST_FIRST_PRINT;
    CRect m_rcSaved{0, 0, 0, 0};
    HWND m_hWndCombo = nullptr;
    CExtComboBoxBase* m_pCombo = nullptr;

    void PreSubclassWindow() override;
    // A list left by its combo deletes itself.
    void PostNcDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Keys 33..40 while the combo's list is dropped; true when handled.
    bool HandleNavigationKey(UINT nKey);
    // A mouse message inside the client area on a disabled item or below the
    // last one.
    bool IsMouseOnDisabledItem(LPARAM lParam);
    void PaintOwnerDrawn(CDC& dc);
};

// The resizable top-most list of the items that match the typed text.
class CExtComboBoxFilterPopupListBox : public CListBox
{
    DECLARE_DYNAMIC(CExtComboBoxFilterPopupListBox)
public:
    enum : BYTE
    {
        RESIZE_WIDTH = 0x01,
        RESIZE_HEIGHT = 0x02,
    };
    // The height of the size-grip strip at the bottom of the client area.
    static constexpr int GRIP_STRIP_HEIGHT = 14;

    // An entry: the combo item it shows.
    struct LB_ITEM
    {
        CExtComboBoxBase::LB_ITEM* m_pComboItem = nullptr;
    };

    CExtComboBoxFilterPopupListBox();
    ~CExtComboBoxFilterPopupListBox() override;

    void LinkToCombo(CExtComboBoxBase* pCombo, HWND hWndCombo)
    {
        m_pCombo = pCombo;
        m_hWndCombo = hWndCombo;
    }
    CExtComboBoxBase* GetCombo() const;
    // The combo item record shown by an entry, nullptr when none.
    CExtComboBoxBase::LB_ITEM* GetEntryItem(int nIndex) const;
    void SetEntryItem(int nIndex, CExtComboBoxBase::LB_ITEM* pComboItem);
    // The combo item of the entry being added (measured before it is
    // stored).
    CExtComboBoxBase::LB_ITEM* m_pPendingItem = nullptr;
    BYTE GetResizeFlags() const { return m_nResizeFlags; }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    virtual bool OnFilterMouseMove(UINT nFlags, CPoint point);
    // True when the message was handled.
    virtual bool OnFilterMouseButton(UINT message, UINT nFlags, CPoint point);

    // The grip part of a point in window coordinates: HTBOTTOMRIGHT,
    // HTBOTTOM, HTRIGHT or HTNOWHERE.
    UINT HitTestGrip(CPoint ptWindow) const;

protected:
    HWND m_hWndCombo = nullptr;
    CExtComboBoxBase* m_pCombo = nullptr;
    BYTE m_nResizeFlags = 0;
    CPoint m_ptLast{-1, -1};
    HCURSOR m_hCursorSizeWE = nullptr;
    HCURSOR m_hCursorSizeNS = nullptr;
    HCURSOR m_hCursorSizeNWSE = nullptr;
    CArray<LB_ITEM*, LB_ITEM*> m_arrEntries;

    void PostNcDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void RemoveAllEntries();
    void PaintEntries(CDC& dc);
    void PaintNcExtras();
    // Keys while the list shows: true when handled.
    bool HandleNavigationKey(UINT nKey);
    // The enabled flag of the combo item shown by an entry.
    bool IsEntryEnabled(int nIndex) const;
    void SelectEntryQuiet(int nIndex);
};

class CExtComboBox : public CExtComboBoxBase
{
    DECLARE_DYNAMIC(CExtComboBox)
public:
    enum : BYTE
    {
        MOUSE_BUTTON_DOWN = 0x01,
        MOUSE_HOVER_DRAWN = 0x02,
    };
    enum : DWORD
    {
        LOOK_BUTTON_DOWN = 0x01,
        LOOK_CURSOR_OVER = 0x02,
        LOOK_FOCUS_INSIDE = 0x04,
        LOOK_DROPPED = 0x08,
    };
    static constexpr UINT_PTR HOVER_TIMER_ID = 1;
    static constexpr UINT HOVER_PERIOD_MS = 100;

    CExtComboBox() = default;

    void PaintCombo(bool bDropped, bool bHover, CDC* pDC = nullptr) override;
    // Every kind: no animation (0 steps of 0 ms), whatever the theme says.
    const CExtAnimationParameters* GetAnimationParameters(int nAnimationKind) override;

    BYTE GetMouseFlags() const { return m_nMouseFlags; }
    DWORD GetLastLook() const { return m_dwLastLook; }
    // The hover polling step (timer 1).
    void OnHoverTimer();

protected:
    BYTE m_nMouseFlags = 0;
    DWORD m_dwLastLook = 0;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    bool IsCursorOverWindow() const;
    bool IsFocusInside() const;
    void PaintClient(CDC& dcTarget, DWORD dwMemFlags);
};
