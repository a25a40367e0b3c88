// The list popup: CExtPopupListBoxMenuWnd, a control-hosting popup menu
// whose control is a CExtPopupInplaceListBox (wrapped in the non-client
// scroll-bar layer CExtNCSB). The list never takes the activation, selects
// the item under the mouse, searches incrementally on typed characters, and
// skips disabled items. The owner hears what happens through plain function
// pointers first (a true answer takes the event over) and through registered
// messages to the popup's command receiver second; the selection ends once,
// with OK or cancel, and the popup then closes.
#pragma once

#include "framework/framework.h"

#include "toolkit/menu/popup_control_menu_wnd.h"

class CExtPopupInplaceListBox : public CListBox
{
    DECLARE_DYNAMIC(CExtPopupInplaceListBox)
public:
    // Events of the selection callback.
    enum : int
    {
        SELECTION_CHANGED = 0,
        SELECTION_END_OK = 1,
        SELECTION_END_CANCEL = 2,
        SELECTION_DESTROYED = 3, // the list goes with its popup, the top menu
    };
    typedef bool (*pCbSelection)(CExtPopupInplaceListBox& wndListBox, void* pCookie, int nEvent);
    typedef bool (*pCbItemClick)(CExtPopupInplaceListBox& wndListBox, void* pCookie);
    typedef bool (*pCbInitContent)(CExtPopupInplaceListBox& wndListBox, void* pCookie);
    typedef bool (*pCbItemDraw)(CExtPopupInplaceListBox& wndListBox, void* pCookie, LPDRAWITEMSTRUCT pDIS);
    typedef bool (*pCbItemMeasure)(CExtPopupInplaceListBox& wndListBox, void* pCookie, LPMEASUREITEMSTRUCT pMIS);

    // One record per item, in the list's order.
    struct POPUPLISTBOXITEM
    {
        enum : BYTE
        {
            ENABLED = 0x01,
        };
        BYTE m_nFlags = ENABLED;
        COLORREF m_clrText = COLORREF(-1); // -1: the default
        COLORREF m_clrBack = COLORREF(-1);
    };
    // The WPARAM records of the registered messages.
    struct SELECTION_DATA
    {
        CExtPopupInplaceListBox* m_pListBox;
        int m_nCurSel; // -1 when none
    };
    struct ITEM_DRAW_DATA
    {
        CExtPopupInplaceListBox* m_pListBox;
        LPDRAWITEMSTRUCT m_pDIS;
    };
    struct ITEM_MEASURE_DATA
    {
        CExtPopupInplaceListBox* m_pListBox;
        LPMEASUREITEMSTRUCT m_pMIS;
    };
    // Option bits.
    enum : BYTE
    {
        OPT_SELECTION_ENDED = 0x01,
        OPT_AUTO_DELETE = 0x02, // the object deletes itself after its window
    };

    // "CExtPopupInplaceListBox::g_nMsgPopupListBox...", each with the
    // lParam value as LPARAM.
    static UINT g_nMsgPopupListBoxInitContent;  // WPARAM: the list box
    static UINT g_nMsgPopupListBoxItemMeasure;  // WPARAM: ITEM_MEASURE_DATA*
    static UINT g_nMsgPopupListBoxItemDraw;     // WPARAM: ITEM_DRAW_DATA*
    static UINT g_nMsgPopupListBoxSelEndOK;     // WPARAM: SELECTION_DATA*
    static UINT g_nMsgPopupListBoxSelEndCancel; // WPARAM: SELECTION_DATA*
    static UINT g_nMsgPopupListBoxSelChange;    // WPARAM: SELECTION_DATA*
    static UINT g_nMsgPopupListBoxItemClick;    // WPARAM: SELECTION_DATA*; above 0: handled

    CExtPopupInplaceListBox();
    ~CExtPopupInplaceListBox() override;

    // The added operations, in the order of the class.
    virtual void OnSelEndOK();
    virtual void OnSelEndCancel(bool bDestroying);
    virtual void OnSelChange();
    virtual bool OnItemClick();

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

    // Item records; a bad index answers -1 or false, and is ignored by the
    // setters. An item without a record is enabled.
    COLORREF GetItemTextColor(int nIndex) const;
    COLORREF GetItemBkColor(int nIndex) const;
    void SetItemTextColor(int nIndex, COLORREF clr);
    void SetItemBkColor(int nIndex, COLORREF clr);
    void EnableItem(int nIndex, bool bEnable = true);
    bool IsItemEnabled(int nIndex) const;
    int GetItemRecordCount() const { return static_cast<int>(m_arrItems.GetSize()); }

    // The popup that hosts the list (its parent), or nullptr.
    CExtPopupMenuWnd* GetPopupMenu() const;
    bool IsSelectionEnded() const { return (m_nListBoxOptions & OPT_SELECTION_ENDED) != 0; }

    // The first enabled item whose text starts with the character
    // (compared without case), searching after nAfter and wrapping; -1 when
    // none.
    int FindEnabledByFirstChar(char ch, int nAfter) const;
    // Whether a typed character runs the incremental search: letters and
    // digits and 33 punctuation characters.
    static bool IsSearchCharacter(char ch);

    // How an item is measured and drawn when neither the owner nor a site
    // does it: one line of its text, the theme's colours (the item's own
    // when set), the margins left and right and above and below.
    static void MeasureItemDefault(CExtPopupInplaceListBox& wndListBox, LPMEASUREITEMSTRUCT pMIS,
                                   const SIZE& sizeMargins);
    static void DrawItemDefault(CExtPopupInplaceListBox& wndListBox, LPDRAWITEMSTRUCT pDIS, const SIZE& sizeMargins);

    // The owner's callbacks and the value every message carries.
    pCbSelection m_pCbSelection = nullptr;
    void* m_pSelectionCookie = nullptr;
    pCbItemClick m_pCbItemClick = nullptr;
    void* m_pItemClickCookie = nullptr;
    pCbInitContent m_pCbInitContent = nullptr;
    void* m_pInitContentCookie = nullptr;
    pCbItemDraw m_pCbItemDraw = nullptr;
    pCbItemMeasure m_pCbItemMeasure = nullptr;
    void* m_pDrawMeasureCookie = nullptr;
    LPARAM m_lParamCookie = 0;
    CTypedPtrArray<CPtrArray, POPUPLISTBOXITEM*> m_arrItems;
    BYTE m_nListBoxOptions = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;
    // The popup's command receiver gets the message (nothing without one).
    LRESULT SendToReceiver(UINT nMessage, WPARAM wParam) const;
    // The input a hosting popup hands over.
    virtual LRESULT OnInputRetranslate(CExtPopupControlMenuWnd::InputRetranslateData& data);
    void OnHoverSelection(const POINT& ptClient);
    // Incremental search and the navigation keys; false for other keys.
    bool OnListKey(UINT nVirtKey);
    void PaintOwnerDrawn();
    bool IsOwnerDrawn() const;
    void DeleteAllRecords();
    int FirstEnabled() const;
    int LastEnabled() const;
    // The character a key makes with the thread's keyboard layout; 0 when
    // none.
    char CharOfKey(UINT nVirtKey) const;
};

class CExtPopupListBoxMenuWnd : public CExtPopupControlMenuWnd
{
    DECLARE_DYNCREATE(CExtPopupListBoxMenuWnd)
public:
    // The size of the created list, asked first: returns the address of the
    // size it filled, or nullptr to leave the size to the others.
    typedef const SIZE* (*pCbListBoxSize)(SIZE& sizeOut, CExtPopupInplaceListBox& wndListBox, void* pCookie);
    // Option bits.
    enum : BYTE
    {
        OPT_FORGET_CALLBACKS_ON_RELEASE = 0x01,
    };
    static constexpr DWORD DEFAULT_LIST_BOX_STYLE = 0x50200160;

    CExtPopupListBoxMenuWnd();
    ~CExtPopupListBoxMenuWnd() override;

    virtual void SetListBoxParameters(LPARAM lParamCookie, DWORD dwListBoxStyle);

    HWND OnCreateChildControl(const RECT& rcChildControl) override;
    CSize OnQueryChildControlSize() const override;
    BOOL DestroyWindow() override;
    void OnHostedControlReleased() override;
    CExtPopupInplaceListBox* GetListBox() const;

    BYTE m_nListBoxMenuOptions = 0;
    LPARAM m_lParamCookie = 0;
    DWORD m_dwListBoxStyle = DEFAULT_LIST_BOX_STYLE;
    CExtPopupInplaceListBox::pCbSelection m_pCbSelection = nullptr;
    void* m_pSelectionCookie = nullptr;
    CExtPopupInplaceListBox::pCbItemClick m_pCbItemClick = nullptr;
    void* m_pItemClickCookie = nullptr;
    CExtPopupInplaceListBox::pCbInitContent m_pCbInitContent = nullptr;
    void* m_pInitContentCookie = nullptr;
    CExtPopupInplaceListBox::pCbItemDraw m_pCbItemDraw = nullptr;
    CExtPopupInplaceListBox::pCbItemMeasure m_pCbItemMeasure = nullptr;
    void* m_pDrawMeasureCookie = nullptr;
    pCbListBoxSize m_pCbListBoxSize = nullptr;
    void* m_pListBoxSizeCookie = nullptr;

protected:
    // F4 closes every menu.
    bool HandleKeyBeforeControl(UINT nVirtKey, bool& bNoEat) override;
    // Copies the callbacks into the list box.
    void ConfigureListBox(CExtPopupInplaceListBox& wndListBox) const;

    CExtPopupInplaceListBox* m_pListBox = nullptr;
};

// The typed-character set: besides letters and digits, a character of these
// 33 (the last a blank) typed on a grid cell or an in-place list box is taken
// into the text collected for the in-place editor or the search.
extern const char g_szExtTypedCharacters[];
