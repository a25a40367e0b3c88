// CExtPopupMenuWnd::CInPlaceEditWnd: the small edit window placed over the
// in-place part of a menu item. The menu's keyboard handler hands it the
// keys (clipboard keys as messages); Enter accepts the text (through the
// validation and commit callbacks, or into the edited string) and closes
// the menus, Escape gives the focus back to the menu.
#pragma once

#include "toolkit/menu/popup_menu_wnd.h"

class CExtPopupMenuWnd::CInPlaceEditWnd : public CEdit
{
public:
    // Whether the new text is acceptable.
    typedef bool (*pCbValidate)(CInPlaceEditWnd* pEdit, LPVOID pCookie, CString& sTextOld, CString& sTextNew);
    // The user accepted the text.
    typedef void (*pCbCommit)(CInPlaceEditWnd* pEdit, LPVOID pCookie, CString& sText);
    // Sees every message first; true: the edit returns lResult.
    typedef bool (*pCbMessageHook)(LRESULT& lResult, UINT message, WPARAM wParam, LPARAM lParam, CInPlaceEditWnd* pEdit,
                                   LPVOID pCookie);

    CInPlaceEditWnd(CString* pStr, pCbValidate pCbValidate, pCbCommit pCbCommit, pCbMessageHook pCbHook,
                    LPVOID pCookie);

    // A child of the menu over the rectangle (menu client coordinates) with
    // the edited string's text, all of it selected. False when the window
    // cannot be made.
    virtual bool Create(CExtPopupMenuWnd* pWndParentMenu, const RECT& rc, UINT nDlgCtrlID);

    bool IsAccepted() const { return m_bAccepted; }

    // Sent by the menu's keyboard handler for Delete and Ctrl+A.
    static UINT g_nMsgDeleteSelection;
    static UINT g_nMsgSelectAll;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;
    // A key or character that may change the text: the validation callback
    // may refuse the result, which puts the old text and selection back.
    LRESULT DoEditedChange(UINT message, WPARAM wParam, LPARAM lParam);
    void OnEnter();
    void OnEscape();
    void OnDeleteSelection();
    CExtPopupMenuWnd* GetParentMenu() const;

    pCbValidate m_pCbValidate;
    pCbCommit m_pCbCommit;
    pCbMessageHook m_pCbHook;
    LPVOID m_pCookie;
    CString* m_pStr;
    CString m_sText;
    bool m_bAccepted = false;
};
