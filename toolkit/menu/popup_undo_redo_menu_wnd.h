// The undo/redo popup: a multiple-selection list whose selection is always
// a prefix (the first k actions), with a caption strip below it that counts
// them ("Undo %d Actions"). Dragging below or above the list with the button
// down scrolls it and extends or shrinks the prefix, faster the farther the
// cursor is; the keys keep at least the first action selected.
#pragma once

#include "framework/framework.h"

#include "toolkit/menu/popup_list_box_menu_wnd.h"

class CExtPopupUndoRedoMenuWnd;

class CExtPopupUndoRedoListBox : public CExtPopupInplaceListBox
{
    DECLARE_DYNAMIC(CExtPopupUndoRedoListBox)
public:
    enum : BYTE
    {
        OPT_SCROLLING_UP = 0x01,
        OPT_SCROLLING_DOWN = 0x02,
    };
    enum : UINT_PTR
    {
        ID_TIMER_SCROLL_UP = 2,
        ID_TIMER_SCROLL_DOWN = 3,
    };

    CExtPopupUndoRedoListBox();
    ~CExtPopupUndoRedoListBox() override;

    // Selects items 0 .. nIndex and nothing else, then OnSelChange.
    void SelectUpTo(int nIndex);
    void OnSelChange() override;
    // The running auto-scroll period of a direction (ms), 0 when none.
    int GetScrollPeriod(bool bDown) const;
    CExtPopupUndoRedoMenuWnd* GetUndoRedoPopup() const;
    // The first item from the top whose bottom edge reaches the client
    // bottom, else the last item.
    int LastVisibleItem() const;

    BYTE m_nUndoRedoOptions = 0;
    int m_nPeriodUp = 0;
    int m_nPeriodDown = 0;
    BYTE m_nPressOptions = 0; // bit 0: the left button was pressed in the list

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnInputRetranslate(CExtPopupControlMenuWnd::InputRetranslateData& data) override;
    void StopScrolling();
    void RunScroll(bool bDown, int nPeriod);
    // The keys of the prefix selection; true when the key was one of them.
    bool OnPrefixKey(UINT nVirtKey);
};

class CExtPopupUndoRedoMenuWnd : public CExtPopupControlMenuWnd
{
    DECLARE_DYNCREATE(CExtPopupUndoRedoMenuWnd)
public:
    // The caption text: true when the callback set it.
    typedef bool (*pCbFormatCaption)(CString& sCaption, CExtPopupUndoRedoMenuWnd* pPopup, void* pCookie);
    static constexpr DWORD DEFAULT_LIST_BOX_STYLE = 0x50200068;

    CExtPopupUndoRedoMenuWnd();
    ~CExtPopupUndoRedoMenuWnd() override;

    // The added operations.
    virtual int GetCaptionHeight() const;
    virtual void PaintCaption(CDC& dc, const RECT& rcCaption);
    void SetSelectedCount(int nCount);
    int GetSelectedCount() const { return m_nSelectedCount; }
    // The caption text as PaintCaption shows it.
    CString GetCaptionText();
    CRect GetCaptionRect() const { return m_rcCaption; }
    CExtPopupUndoRedoListBox* GetListBox() const;

    HWND OnCreateChildControl(const RECT& rcChildControl) override;
    using CExtPopupControlMenuWnd::CalcWindowSize;
    void CalcWindowSize(SIZE& size) override;
    void CalcChildControlRect(RECT& rc) override;
    void RecalcLayout() override;
    void PaintPopup(CDC& dc, bool bBuffered) override;

    LPARAM m_lParamCookie = 0;
    DWORD m_dwListBoxStyle = DEFAULT_LIST_BOX_STYLE;
    pCbFormatCaption m_pCbFormatCaption = nullptr;
    void* m_pFormatCaptionCookie = nullptr;
    CExtPopupInplaceListBox::pCbSelection m_pCbSelection = nullptr;
    void* m_pSelectionCookie = nullptr;
    CExtPopupInplaceListBox::pCbInitContent m_pCbInitContent = nullptr;
    void* m_pInitContentCookie = nullptr;
    CExtPopupInplaceListBox::pCbItemDraw m_pCbItemDraw = nullptr;
    CExtPopupInplaceListBox::pCbItemMeasure m_pCbItemMeasure = nullptr;
    void* m_pDrawMeasureCookie = nullptr;

protected:
    CRect m_rcCaption;
    int m_nSelectedCount = 0;
    CExtPopupUndoRedoListBox* m_pListBox = nullptr;
};
