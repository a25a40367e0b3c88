// CExtThemedTabCtrl: the platform's common tab control painted by the
// installed paint manager. The control keeps its items, styles, messages and
// notifications; the toolkit paints it (tabs like a top-oriented tab strip,
// or push buttons with TCS_BUTTONS), selects on a left click without taking
// the focus, and themes the up-down child the control shows when its tabs
// overflow (when that child exists at subclassing). Its run-time class name
// "CExtThemedTabCtrl" is what the theme recognises.
//
// CExtThemedTabItem is a snapshot of one tab, built afresh for every paint
// and hit test; the control stores no item data of its own.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/pm_bridge.h"
#include "toolkit/frame/spin_wnd.h"

#include <string>
#include <vector>

class CExtThemedTabItem
{
public:
    enum eFlags : BYTE
    {
        FLAG_VALID = 0x01,
        FLAG_SELECTED = 0x02,
    };
    // The longest text a snapshot holds.
    static constexpr int kMaxTextLength = 1024;

    CExtThemedTabItem() { Reset(); }

    void Reset();
    // Fills the snapshot of tab nIndex from the control (nCount tabs, nSel
    // selected); false (and reset) when the index is outside or the control
    // does not answer.
    bool Fill(HWND hWndTabCtrl, int nIndex, int nCount, int nSel);

    bool IsValid() const { return (m_nFlags & FLAG_VALID) != 0; }
    bool IsSelected() const { return (m_nFlags & FLAG_SELECTED) != 0; }

    CRect m_rcItem;      // as the control reports it
    CRect m_rcPaint;     // adjusted: used for painting and hit testing
    CRect m_rcSeparator; // a flat separator before this tab; empty when none
    std::string m_sText;
    DWORD m_dwState;
    int m_nImage;
    int m_nIndex;
    LPARAM m_lParam;
    BYTE m_nFlags;
};

class CExtThemedTabCtrl : public CTabCtrl, public CExtPmBridge
{
    DECLARE_DYNCREATE(CExtThemedTabCtrl)
public:
    CExtThemedTabCtrl();
    ~CExtThemedTabCtrl() override;

    HWND GetBridgedHwnd() override { return GetSafeHwnd(); }
    void OnPaintManagerChanged(CExtPaintManager* pPM) override;

    // ---- overridable operations -----------------------------------------

    // Snapshots of every tab; with bAdjust the gaps between tabs of a row are
    // split (or, with TCS_EX_FLATSEPARATORS, given to separators) and,
    // without TCS_BUTTONS, the rectangles grow by the item margins. 0 on
    // failure, else the number of valid snapshots (1 for no tabs).
    virtual int GetItems(std::vector<CExtThemedTabItem>& arrItems, bool bAdjust);
    // The index of the tab whose grown rectangle holds the client point, -1
    // when none.
    virtual int HitTestItem(int x, int y, CExtThemedTabItem* pItem = nullptr);
    virtual void PaintBackground(CDC& dc);
    virtual void PaintItems(CDC& dc);

    // The object deletes itself after its window is destroyed.
    bool m_bAutoDelete = false;
    // How far each tab's paint rectangle grows outwards (not with
    // TCS_BUTTONS).
    CRect m_rcItemMargins = CRect(0, 2, 0, 3);
    // Subclasses the control's own up-down child.
    CExtSpinWnd m_wndSpin;

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    void PaintItem(CDC& dc, const CExtThemedTabItem& item, HFONT hFont, bool bFocused);
    // The left-button selection with TCN_SELCHANGING and TCN_SELCHANGE.
    void SelectByClick(int x, int y);
    void RedrawWithChildren();
};
