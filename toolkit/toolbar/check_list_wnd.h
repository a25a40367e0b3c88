// CExtCheckListWnd: an owner-drawn list box with a check box in front of
// every item, painted through the current theme (or the visual style, or
// classic frame controls). Each item's list-box item data holds a
// CheckItemData record with its check state, an enabled flag and the
// caller's own item data; the list-box messages that read and write item
// data, add items and search are rerouted so that callers keep seeing their
// own data. A click on the box, a double click on the item and Space toggle
// the check; the parent hears of every toggle through WM_COMMAND with the
// notification code CLBN_CHKCHANGE (40).
#pragma once

#include "framework/framework.h"

#include "toolkit/base/pm_bridge.h"

class CExtCheckListWnd : public CListBox, public CExtPmBridge
{
    DECLARE_DYNAMIC(CExtCheckListWnd)
public:
    // The record behind an item's item-data slot. An item without one reads
    // as unchecked and enabled.
    struct CheckItemData
    {
        int m_nCheck = 0;   // 0 unchecked, 1 checked, 2 indeterminate
        int m_bEnabled = 1; // the check box can be toggled
        DWORD_PTR m_dwUserData = 0;
    };

    CExtCheckListWnd();
    ~CExtCheckListWnd() override;

    // The bridge names no window: a theme change shows at the next repaint.
    HWND GetBridgedHwnd() override { return nullptr; }

    int GetCheck(int nIndex) const;
    // State 2 needs BS_3STATE or BS_AUTO3STATE; an index the list box
    // rejects does nothing.
    void SetCheck(int nIndex, int nCheck);
    bool IsItemEnabled(int nIndex) const;
    // Whether the item's check box can be toggled (its record is made when
    // missing).
    void SetItemEnabled(int nIndex, bool bEnabled);
    // SetCheck for every selected item that is enabled.
    void SetCheckForSelection(int nCheck);
    // The item under a client point (-1 none) and whether the point is on
    // its check box.
    int HitTestCheck(int x, int y, bool* pbOnCheckBox = nullptr) const;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct) override;
    void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PreSubclassWindow() override;

    virtual HFONT GetItemFont(int nIndex) const;
    virtual CRect GetTextMargins(int nIndex) const;
    virtual CRect GetCheckMargins(int nIndex) const;
    virtual CSize GetCheckBoxSize(CDC& dc, int nIndex) const;
    virtual void PaintCheckBox(CDC& dc, const RECT& rc, int nIndex);

    bool m_bUsePaintManager = true;
    int m_nCheckStyle = BS_CHECKBOX;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    bool IsValidIndex(int nIndex) const;
    // The item-data slot as the list box holds it (LB_ERR for a bad index).
    LRESULT RawItemData(int nIndex) const;
    CheckItemData* RecordOf(int nIndex) const;
    // The record of an item, made when missing; nullptr for a bad index.
    CheckItemData* EnsureRecord(int nIndex);
    int NextCheckState(int nCheck) const;
    // Toggles the item, applies the selection rule (true: the click must
    // not reach the list box) and notifies the parent.
    bool ToggleByMouse(int nIndex);
    void NotifyCheckChanged();
    LRESULT FindUserData(int nStartAfter, DWORD_PTR dwData) const;
    bool OnLButtonDown(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult);
    bool OnSpace();
};
