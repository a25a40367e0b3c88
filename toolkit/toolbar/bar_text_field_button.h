// Field buttons of tool bars: CExtBarTextFieldButton shows an edit field on
// a bar (a text field, or a combo field whose arrow opens a list of strings),
// CExtBarDateFieldButton a field whose arrow opens a month calendar. The
// text is edited in place by a temporary CInPlaceEditWnd that lives only
// while the user types (the button runs a local message loop meanwhile).
// When the bar belongs to a customization site, the button offers almost
// every decision to the site's field hooks first, with itself and its
// command-tree node; without a site it works on its own data.
//
// The in-place edit, the editing loop and the context menu live in
// bar_field_inplace_edit.cpp.
#pragma once

#include "framework/framework.h"

#include "toolkit/frame/edit.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/toolbar/bar_button.h"

class CExtCustomizeSite;
class CExtPopupInplaceDatePicker;
class CExtPopupInplaceListBox;
class CExtPopupMenuWnd;

class CExtBarTextFieldButton : public CExtBarButton
{
    DECLARE_DYNCREATE(CExtBarTextFieldButton)
public:
    // The temporary edit over the field's text area.
    class CInPlaceEditWnd : public CExtEditBase
    {
    public:
        typedef bool (*pCbVerifyText)(CInPlaceEditWnd* pEdit, void* pCookie, LPCTSTR lpszOld, LPCTSTR lpszNew);
        typedef bool (*pCbEditMessage)(LRESULT& lResult, UINT message, WPARAM wParam, LPARAM lParam,
                                       CInPlaceEditWnd* pEdit, void* pCookie);
        enum : BYTE
        {
            OPT_CLOSING = 0x01, // the end of editing is already posted
            OPT_COMMIT = 0x02,  // the editing loop stores the text when it ends
            OPT_DROP = 0x04,    // and then opens the drop-down with preselection
        };
        // The private message that ends editing without storing.
        static constexpr UINT kMsgEndEditing = 0x0A66;
        // DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_HASSETSEL | DLGC_WANTCHARS.
        static constexpr LRESULT kDialogCode = 142;
        static constexpr int kFrameWidth = 2;

        CInPlaceEditWnd(CExtToolControlBar* pBar, CExtBarTextFieldButton* pButton, CString* pEditText,
                        pCbVerifyText pCbVerify, pCbEditMessage pCbMessage, void* pCookie);
        ~CInPlaceEditWnd() override;

        // The process's current in-place edit (nullptr when none).
        static CInPlaceEditWnd* g_pCurrent;

        BOOL PreTranslateMessage(MSG* pMsg) override;
        CExtBarTextFieldButton* GetButton() const { return m_pButton; }
        BYTE GetEditOptions() const { return m_nEditOptions; }

    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
        void PostNcDestroy() override;
        // The button still sits on its bar (the run-time class recognises it).
        bool IsButtonAlive() const;
        void MarkClosing(BYTE nAlso = 0);
        // The default processing of a key or character between a snapshot
        // and the verification; refused changes are put back.
        LRESULT ProcessVerified(UINT message, WPARAM wParam, LPARAM lParam);

        CExtToolControlBar* m_pBar;
        CRuntimeClass* m_pButtonClass;
        CExtBarTextFieldButton* m_pButton;
        CString* m_pEditText;
        pCbVerifyText m_pCbVerify;
        pCbEditMessage m_pCbMessage;
        void* m_pCookie;
        BYTE m_nEditOptions = 0;
    };

    // Option bits.
    enum : BYTE
    {
        OPT_COMBO = 0x01,
        OPT_DROPPED = 0x02,
        OPT_PRESELECT = 0x04,
    };
    // Behaviour bits.
    enum : BYTE
    {
        BEHAVIOUR_NO_EDIT = 0x01,         // clicks open the list instead
        BEHAVIOUR_EDIT_AFTER_DROP = 0x02, // editing starts when the list closes
    };
    static constexpr DWORD kDefaultListStyle = 0x50200160;
    // The sample text whose height a field takes.
    static const char kSampleText[];
    // The cut, copy and paste commands of the context menu.
    enum : UINT
    {
        ID_FIELD_COPY = 57634,
        ID_FIELD_CUT = 57635,
        ID_FIELD_PASTE = 57637,
    };

    explicit CExtBarTextFieldButton(bool bComboField = false, int nFieldWidth = 100, CExtToolControlBar* pBar = nullptr,
                                    UINT nCmdID = 0, DWORD dwStyle = 0);
    ~CExtBarTextFieldButton() override;

    // ---- added operations, in the order of the class ----------------------
    virtual int GetFieldWidth() const;
    virtual int SetFieldWidth(int nWidth);
    virtual const CString& GetFieldText() const;
    virtual bool SetFieldText(LPCTSTR lpszText, bool bVerify = true);
    virtual void GetDropDownButtonRect(RECT& rc, const RECT* pRcButton = nullptr) const;
    virtual void GetEditRect(RECT& rc, const RECT* pRcButton = nullptr) const;
    virtual void GetFieldMargins(RECT& rc) const;
    virtual CInPlaceEditWnd* CreateInplaceEdit();
    virtual void StartEdit();
    virtual int CommitEdit();
    virtual void StopEdit();
    virtual bool VerifyText(CInPlaceEditWnd* pEdit, LPCTSTR lpszOld, LPCTSTR lpszNew);
    virtual bool SetFieldTextNoVerify(LPCTSTR lpszText);
    virtual bool OnInplaceEditMessage(LRESULT& lResult, UINT message, WPARAM wParam, LPARAM lParam,
                                      CInPlaceEditWnd* pEdit);
    virtual CExtPopupMenuWnd* CreateDropDownPopup(CObject* pContext);
    virtual void CalcDropDownListSize(CSize& size);
    virtual bool OnPopupListBoxInitContent(CExtPopupInplaceListBox& wndListBox);
    virtual void OnPopupListBoxCalcSize(CSize& size, CExtPopupInplaceListBox& wndListBox);
    virtual bool OnPopupListBoxSelChange(CExtPopupInplaceListBox& wndListBox);
    virtual bool OnPopupListBoxSelEndOK(CExtPopupInplaceListBox& wndListBox);
    virtual bool OnPopupListBoxSelEndCancel(CExtPopupInplaceListBox& wndListBox);
    virtual bool OnPopupListBoxClose(CExtPopupInplaceListBox& wndListBox);
    virtual bool OnPopupListBoxItemDraw(CExtPopupInplaceListBox& wndListBox, LPDRAWITEMSTRUCT pDIS);
    virtual bool OnPopupListBoxItemMeasure(CExtPopupInplaceListBox& wndListBox, LPMEASUREITEMSTRUCT pMIS);
    virtual void GetPopupListBoxItemMargins(CSize& size);

    // ---- overrides of the bar button -----------------------------------------
    void UpdateCtrl() override;
    void SetRect(const RECT& rc) override;
    CRect GetDropDownRect() const override;
    CSize MeasureButton(CDC& dc, int nMinCx, int nMinCy, bool bHorizontal) override;
    bool PutToPopupMenu(CExtPopupMenuWnd* pPopup) override;
    void PaintButton(CDC& dc, bool bPaintParents = false, bool bPaintChildren = false,
                     bool bChildFlag = false) override;
    // Opens the drop-down; bSelectAny asks for the preselection of the
    // current text. Always -1.
    UINT OnTrackPopup(CPoint point, bool bSelectAny, bool bNoAnimation) override;
    void HandleClick(CPoint point, bool bDown) override;
    bool OnRClick(CPoint point, bool bDown) override;
    bool IsCustomizeResizeHit(CPoint point) const override;
    bool ShowCustomizeCursor(CPoint point) override;
    CSize QueryThemeSize(CDC& dc, int nLayoutKind) override;
    void ActivateByKeyTip() override;
    void SetHover(bool bHover = true) override;

    // The customize-mode resize hit test with the site's limits: -1 on the
    // left grip, 1 on the right one (the limits filled), else 0 (the limits
    // left as they were).
    int IsCustomizeResizeHit(CPoint point, int& nMinWidth, int& nMaxWidth) const;
    // Opens the drop-down the way the edit's Up, Down and F4 do (preselect)
    // or as a click does.
    void OnTrackPopupWithPreselect(bool bPreselect, bool bNoAnimation);
    // The context menu of the field (point in bar client coordinates).
    void TrackContextMenu(CPoint ptScreen);

    bool IsComboField() const { return (m_nFieldOptions & OPT_COMBO) != 0; }
    bool IsDropped() const { return (m_nFieldOptions & OPT_DROPPED) != 0; }
    bool IsEditing() const;
    BYTE GetFieldOptions() const { return m_nFieldOptions; }
    BYTE GetBehaviour() const { return m_nBehaviour; }
    void ModifyBehaviour(BYTE nRemove, BYTE nAdd) { m_nBehaviour = BYTE((m_nBehaviour & ~nRemove) | nAdd); }
    const CString& GetEditText() const { return m_sEditText; }
    CInPlaceEditWnd* GetInplaceEdit() const;
    // The field being edited in place (nullptr when none).
    static CExtBarTextFieldButton* g_pEditedField;

    CString m_sFieldText;
    CString m_sEditText;
    int m_nFieldWidth;
    BYTE m_nFieldOptions;
    LPARAM m_lParamCookie;
    DWORD m_dwListBoxStyle;
    CStringArray m_arrLbItems;
    int m_nDropDownWidth;
    int m_nDropDownHeight;
    BYTE m_nBehaviour;

protected:
    // The site of the bar and this button's node (both may be nullptr).
    CExtCustomizeSite* FieldSite() const;
    bool IsFieldShown() const;
    // Ends editing after the loop or a commit: detaches and destroys the
    // edit, empties the edit text, repaints; focus back as asked.
    void EndEditing(bool bAlwaysRefocus);
    // The local loop of StartEdit.
    void RunEditLoop();
    // The clipboard commands of the edit and the context menu.
    void DoClipboardCommand(UINT nCmdID);

    // The window that had the focus when editing started; it gets it back.
    HWND m_hWndFocusBeforeEdit = nullptr;

    // The thin call-backs handed to the popups (cookie: the button).
    static bool StaticListSelection(CExtPopupInplaceListBox& wndListBox, void* pCookie, int nEvent);
    static bool StaticListInitContent(CExtPopupInplaceListBox& wndListBox, void* pCookie);
    static bool StaticListItemDraw(CExtPopupInplaceListBox& wndListBox, void* pCookie, LPDRAWITEMSTRUCT pDIS);
    static bool StaticListItemMeasure(CExtPopupInplaceListBox& wndListBox, void* pCookie, LPMEASUREITEMSTRUCT pMIS);
    static const SIZE* StaticListSize(SIZE& sizeOut, CExtPopupInplaceListBox& wndListBox, void* pCookie);
    static bool StaticVerifyText(CInPlaceEditWnd* pEdit, void* pCookie, LPCTSTR lpszOld, LPCTSTR lpszNew);
    static bool StaticEditMessage(LRESULT& lResult, UINT message, WPARAM wParam, LPARAM lParam, CInPlaceEditWnd* pEdit,
                                  void* pCookie);
    // The call-backs of the field's in-menu text field in an overflow menu:
    // the typed text is verified against the committed text and stored as
    // the field text.
    static bool StaticMenuFieldValidate(CExtPopupMenuWnd::CInPlaceEditWnd* pEdit, LPVOID pCookie, CString& sTextOld,
                                        CString& sTextNew);
    static void StaticMenuFieldCommit(CExtPopupMenuWnd::CInPlaceEditWnd* pEdit, LPVOID pCookie, CString& sText);
    // The node's copy of the field text follows the field text.
    void CopyFieldTextToNode() const;
};

class CExtBarDateFieldButton : public CExtBarTextFieldButton
{
    DECLARE_DYNCREATE(CExtBarDateFieldButton)
public:
    static constexpr DWORD kDefaultPickerStyle = 0x1E17;

    explicit CExtBarDateFieldButton(int nFieldWidth = 100, CExtToolControlBar* pBar = nullptr, UINT nCmdID = 0,
                                    DWORD dwStyle = 0);
    ~CExtBarDateFieldButton() override;

    virtual bool OnPopupDatePickerInitContent(CExtPopupInplaceDatePicker& wndPicker);
    virtual bool OnPopupDatePickerSelChange(WPARAM wParamNotification);

    CExtPopupMenuWnd* CreateDropDownPopup(CObject* pContext) override;
    void CalcDropDownListSize(CSize& size) override;
    bool OnPopupListBoxInitContent(CExtPopupInplaceListBox& wndListBox) override;
    bool OnPopupListBoxSelChange(CExtPopupInplaceListBox& wndListBox) override;
    bool OnPopupListBoxSelEndOK(CExtPopupInplaceListBox& wndListBox) override;
    bool OnPopupListBoxSelEndCancel(CExtPopupInplaceListBox& wndListBox) override;
    bool OnPopupListBoxItemDraw(CExtPopupInplaceListBox& wndListBox, LPDRAWITEMSTRUCT pDIS) override;
    bool OnPopupListBoxItemMeasure(CExtPopupInplaceListBox& wndListBox, LPMEASUREITEMSTRUCT pMIS) override;
    void GetPopupListBoxItemMargins(CSize& size) override;

protected:
    static bool StaticPickerInitContent(CExtPopupInplaceDatePicker& wndPicker, void* pCookie);
    static bool StaticPickerSelection(WPARAM wParamNotification, void* pCookie);
};
