// The combo box cells: text cells with a list of items shown in the cell's
// drop-down list. CExtGridCellComboBox keeps the items (text, data, images,
// indent, colours, enabled and check state), the current item and an
// optional enumeration mode in which the text must be an item's;
// CExtGridCellDropListComboBox opens its list on any click;
// CExtGridCellCheckListComboBox shows check marks and lists the checked
// items as its text; CExtGridCellFontFaceName lists the installed font
// families, each drawn in its own face. All four have the combo record
// (items, current index, enumeration flag, image list).
#pragma once

#include "toolkit/base/cmd_icon.h"
#include "toolkit/base/ext_array.h"
#include "toolkit/grid/cells/grid_cell_text.h"

class CExtCmdIcon;
class CImageList;

class CExtGridCellComboBox : public CExtGridCellString
{
    DECLARE_SERIAL(CExtGridCellComboBox)
public:
    // One item; the cell owns it.
    struct ITEM_INFO
    {
        enum : BYTE
        {
            ITEM_ENABLED = 0x01,
        };
        ITEM_INFO() = default;
        ITEM_INFO(const ITEM_INFO&) = default;
        ITEM_INFO& operator=(const ITEM_INFO&) = default;
        virtual ~ITEM_INFO() {}
        bool IsEnabled() const { return (m_nFlags & ITEM_ENABLED) != 0; }
        void Enable(bool bEnable)
        {
            m_nFlags = static_cast<BYTE>(bEnable ? (m_nFlags | ITEM_ENABLED) : (m_nFlags & ~ITEM_ENABLED));
        }

        CString m_strText;
        DWORD m_dwData = 0;
        INT m_nImageList = -1;         // shown in the list
        INT m_nImageCell = -1;         // shown in the cell while current
        INT m_nImageListSelected = -1; // shown in the list while selected
        INT m_nIndent = 0;
        INT m_nCheck = 0; // 1 or more: checked
        BYTE m_nFlags = ITEM_ENABLED;
        COLORREF m_clrText = COLORREF(-1);
        COLORREF m_clrBack = COLORREF(-1);
    };
    // The items, compared by their cell's CompareItems.
    class CComboItemsArray : public CExtArray<ITEM_INFO*, ITEM_INFO*>
    {
    public:
        int CompareElements(ITEM_INFO* const& first, ITEM_INFO* const& second) const override;
        CExtGridCellComboBox* m_pCell = nullptr;
    };
    enum : BYTE
    {
        COMBO_ENUM_MODE = 0x01,
    };

    explicit CExtGridCellComboBox(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellComboBox() override;

    // ---- the items ------------------------------------------------------------------------
    INT GetItemCount() const { return static_cast<INT>(m_arrItems.GetSize()); }
    bool IsValidItemIndex(INT nIndex) const { return nIndex >= 0 && nIndex < GetItemCount(); }
    ITEM_INFO* GetItem(INT nIndex) const { return IsValidItemIndex(nIndex) ? m_arrItems[nIndex] : nullptr; }
    LPCTSTR GetItemText(INT nIndex) const;
    DWORD GetItemData(INT nIndex) const;
    COLORREF GetItemTextColor(INT nIndex) const;
    COLORREF GetItemBkColor(INT nIndex) const;
    INT GetItemCheck(INT nIndex) const;
    // False for a bad index; storing clears the undefined bit.
    bool SetItemCheck(INT nIndex, INT nCheck);
    void SetAllItemsCheck(INT nCheck);
    // At the index; appended below 0 or beyond the count. Its index.
    INT InsertItem(LPCTSTR pszText, DWORD dwData = 0, INT nIndex = -1);
    INT AddItem(LPCTSTR pszText, DWORD dwData = 0) { return InsertItem(pszText, dwData, -1); }
    INT FindItemIndex(const ITEM_INFO* pItem) const;
    // Cyclic from after nStartAfter (-1 or the last index: from 0), every
    // item at most once; -1 when none or for a bad start. A null text
    // raises E_FAIL.
    INT FindItemByText(LPCTSTR pszText, INT nStartAfter = -1, bool bCaseSensitive = false) const;
    INT GetCurSel() const { return FindItemIndex(m_pCurrent); }
    // -1 clears the current item; a bad index answers false. With
    // bUpdateText the text becomes the item's (empty without one).
    bool SetCurSel(INT nIndex, bool bUpdateText = true);
    void RemoveAllItems();
    // The cell keeps a duplicate; null (or a list without a handle) none.
    void SetImageList(const CImageList* pImageList);
    CImageList* GetImageList() const { return m_pImageList; }
    bool IsEnumMode() const { return (m_nComboFlags & COMBO_ENUM_MODE) != 0; }
    void SetEnumMode(bool bSet);

    // ---- its own operations, in slot order ----------------------------------------------------
    // A font for the item's text (the caller deletes it), or null.
    virtual HFONT CreateItemFont(CExtGridWnd* pGrid, INT nIndex) const;
    // The three icons of a valid item from the image list.
    virtual void GetItemIcons(INT nIndex, CExtCmdIcon& iconList, CExtCmdIcon& iconListSelected,
                              CExtCmdIcon& iconCell) const;
    virtual INT GetItemIndent(INT nIndex) const;
    virtual INT GetIndentUnit() const;
    // Text (bytes), check, enabled, background, text colour, indent, the
    // three images, data: -1, 0 or 1.
    virtual int CompareItems(const ITEM_INFO& first, const ITEM_INFO& second) const;
    virtual bool SortItems(bool bAscending = true);

    // ---- the cell table --------------------------------------------------------------------
    // The string record, the items, the current index, the enumeration
    // flag, the image list.
    void Serialize(CArchive& ar) override;
    // From another combo cell everything; from another cell its text
    // (the string cell's part) without items.
    void Assign(const CExtGridCell& other) override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    bool IsClearedByDeleteKey() const override;
    void ResetValue() override;
    // In enumeration mode the text chooses the item (without case).
    void SetText(LPCTSTR pszText, bool bAllowChangeDataType = false) override;
    // In enumeration mode DISP_E_PARAMNOTFOUND for a text of no item.
    HRESULT ParseText(LPCTSTR pszText) const override;
    // The current item's cell icon, else the base's.
    void PaintIcon(const CExtCmdIcon* pIcon, const RECT& rcIcon, CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo,
                   LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                   const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaFlags,
                   DWORD dwHelperPaintFlags) const override;
    CSize GetIconSize() const override;
    // The current item's colours where the base has none.
    COLORREF GetTextColor(CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                          INT nColType, INT nRowType, DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const override;
    COLORREF OnQueryBackColor(CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                              LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                              DWORD dwHelperPaintFlags) const override;
    // The drop-down button is disabled while there are no items.
    bool QueryButtonInfo(INT nButtonType, CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                         bool* pbEnabled = nullptr, bool* pbPressed = nullptr, bool* pbStayPressed = nullptr,
                         UINT* pnRepeatDelay = nullptr) const override;
    // Only in enumeration mode.
    bool CanIncrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) const override;
    bool CanDecrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) const override;
    // The previous item (from the first or from none: the last).
    bool IncrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) override;
    // The next item (after the last: the first).
    bool DecrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) override;
    // A typed letter chooses the next enabled item starting with it.
    bool OnCellKeyDown(CExtGridWnd* pGrid, bool bKeyDown, UINT nChar, UINT nRepCnt, UINT nFlags) override;
    bool OnEditorMessage(MSG& msg, HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                         LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                         const RECT& rcCell, const RECT& rcEditor) override;
    // A changed text also chooses the item with it.
    void ApplyEditedText(HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                         LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                         const RECT& rcEditor, LPCTSTR pszText, bool bSave) override;
    bool OnPopupListBoxInitContent(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context) override;
    // The chosen item becomes current and its text the cell's; the same
    // text is stored again only with EGCSEX_POPUP_REAPPLY_SAME.
    bool OnPopupListBoxSelEndOK(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context) override;
    bool OnPopupListBoxDrawItem(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context,
                                LPDRAWITEMSTRUCT pDIS) override;
    bool OnPopupListBoxMeasureItem(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context,
                                   LPMEASUREITEMSTRUCT pMIS) override;

    // Whether a typed character runs the first-letter search: letters,
    // digits and 33 punctuation characters.
    static bool IsSearchCharacter(TCHAR ch);
    // The first item after nAfter (wrapping, every item once) whose text
    // starts with the character (without case); disabled items only when
    // asked. -1 for none.
    INT FindItemByFirstChar(TCHAR ch, INT nAfter, bool bEnabledOnly) const;

protected:
    // Draws one list item: its indent, icon and text; a check box first
    // when asked.
    bool DrawListItem(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context, LPDRAWITEMSTRUCT pDIS,
                      bool bCheckBox);
    // Deletes every item without touching the text.
    void DeleteAllItems();
    // The choice of a list: fills it, the current item selected when asked.
    void FillList(CExtPopupInplaceListBox& wndListBox, bool bSelectCurrent) const;

    BYTE m_nComboFlags;
    CImageList* m_pImageList;
    ITEM_INFO* m_pCurrent;
    CComboItemsArray m_arrItems;
};

class CExtGridCellDropListComboBox : public CExtGridCellComboBox
{
    DECLARE_SERIAL(CExtGridCellDropListComboBox)
public:
    // No in-place editing.
    explicit CExtGridCellDropListComboBox(CExtGridDataProvider* pDataProvider = nullptr);
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // After the base: a plain left click anywhere but on a button or the
    // check mark opens the list.
    bool OnCellClick(CExtGridWnd* pGrid, const CExtGridHitTestInfo& htInfo, UINT nButton, UINT nEvent,
                     UINT nFlags) override;
};

class CExtGridCellCheckListComboBox : public CExtGridCellComboBox
{
    DECLARE_SERIAL(CExtGridCellCheckListComboBox)
public:
    explicit CExtGridCellCheckListComboBox(CExtGridDataProvider* pDataProvider = nullptr);
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // The locale's list separator, ";" without one.
    virtual void GetItemSeparator(CString& strSeparator) const;
    // The checked items' texts joined by the separator and one space.
    void GetText(CString& strText) const override;
    // Checks the items named between separators (trimmed, without case).
    void SetText(LPCTSTR pszText, bool bAllowChangeDataType = false) override;
    void ResetValue() override;
    void PaintIcon(const CExtCmdIcon* pIcon, const RECT& rcIcon, CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo,
                   LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                   const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaFlags,
                   DWORD dwHelperPaintFlags) const override;
    CSize GetIconSize() const override;
    bool OnPopupListBoxInitContent(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context) override;
    // A click toggles the item's check; the list stays open.
    bool OnPopupListBoxItemEvent(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context) override;
    bool OnPopupListBoxSelEndOK(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context) override;
    bool OnPopupListBoxSelEndCancel(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context) override;
    bool OnPopupListBoxClose(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context) override;
    bool OnPopupListBoxDrawItem(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context,
                                LPDRAWITEMSTRUCT pDIS) override;
    bool OnPopupListBoxMeasureItem(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context,
                                   LPMEASUREITEMSTRUCT pMIS) override;
};

class CExtGridCellFontFaceName : public CExtGridCellComboBox
{
    DECLARE_SERIAL(CExtGridCellFontFaceName)
public:
    // The glyphs of the TrueType and raster families; built when the
    // start-up's grid step first asks for them and kept.
    struct FontTypeIcons_t
    {
        FontTypeIcons_t();
        CExtCmdIcon m_iconTrueType;
        CExtCmdIcon m_iconRaster;
    };
    static const FontTypeIcons_t& GetFontTypeIcons();

    // The installed families of every character set.
    explicit CExtGridCellFontFaceName(CExtGridDataProvider* pDataProvider = nullptr);
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // The items become the families of the character set.
    virtual void EnumerateFonts(BYTE nCharSet = DEFAULT_CHARSET);
    // A family not starting with "@" and not yet listed is appended, its
    // data ((character set x 256 + output precision) x 256 + pitch and
    // family) x 2; 1 (go on).
    virtual int OnFontEnumerated(const ENUMLOGFONTEX* pFont, const NEWTEXTMETRICEX* pMetrics, DWORD dwFontType);
    // The raster glyph for output precision 1, else the TrueType glyph.
    virtual const CExtCmdIcon* GetFontTypeIcon(INT nIndex) const;
    // The grid's font in the item's face, 13 / 8 as high.
    HFONT CreateItemFont(CExtGridWnd* pGrid, INT nIndex) const override;
    CSize GetIconSize() const override;
    // A sample "abcdefgh" in the cell's face.
    void PaintIcon(const CExtCmdIcon* pIcon, const RECT& rcIcon, CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo,
                   LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                   const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaFlags,
                   DWORD dwHelperPaintFlags) const override;
    void OnPopupListBoxQueryItemMargins(CSize& sizeMargins, CExtGridCellActionContext& context,
                                        INT nItemIndex) const override;
    bool OnPopupListBoxDrawItem(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context,
                                LPDRAWITEMSTRUCT pDIS) override;
};
