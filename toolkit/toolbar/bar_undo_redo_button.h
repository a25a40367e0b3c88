// CExtBarUndoRedoButton: a tool-bar button whose drop-down is the undo/redo
// list popup: the action texts the application fills (the most recent
// first), of which the user selects the first few. The popup reaches the
// button through five forwarding call-backs (the cookie is the button); a
// button made from a command-tree node offers every list event to the
// customization site first.
#pragma once

#include "framework/framework.h"

#include "toolkit/toolbar/bar_button.h"

class CExtCustomizeSite;
class CExtPopupInplaceListBox;
class CExtPopupUndoRedoMenuWnd;

class CExtBarUndoRedoButton : public CExtBarButton
{
    DECLARE_DYNCREATE(CExtBarUndoRedoButton)
public:
    // Child, visible, vertical scroll bar, no integral height, owner-draw
    // variable, has strings, multiple selection.
    static constexpr DWORD DEFAULT_LIST_BOX_STYLE = 0x50200168;

    explicit CExtBarUndoRedoButton(CExtToolControlBar* pBar = nullptr, UINT nCmdID = 0, DWORD dwStyle = 0);

    // ---- the undo/redo button's operations -------------------------------------
    virtual LPARAM GetLParam() const;
    virtual void SetLParam(LPARAM lParam);
    // The configured list popup for the bar's window (nullptr on failure).
    virtual CExtPopupUndoRedoMenuWnd* CreateListPopup();
    // Fills a string list with the action texts and selects the first.
    virtual bool OnListBoxInit(CExtPopupInplaceListBox& wndListBox);
    virtual bool OnListBoxSelChange(CExtPopupInplaceListBox& wndListBox);
    virtual bool OnListBoxSelEndOK(CExtPopupInplaceListBox& wndListBox);
    virtual bool OnListBoxSelEndCancel(CExtPopupInplaceListBox& wndListBox);
    virtual bool OnListBoxClose(CExtPopupInplaceListBox& wndListBox);
    virtual bool OnListBoxDrawItem(CExtPopupInplaceListBox& wndListBox, LPDRAWITEMSTRUCT pDIS);
    virtual bool OnListBoxMeasureItem(CExtPopupInplaceListBox& wndListBox, LPMEASUREITEMSTRUCT pMIS);
    // The size of the list for the action texts (see the source).
    virtual CSize GetListSize();
    // The site's margins when both are positive, else 2 x 1.
    virtual CSize GetItemMargins();
    // True when the site set the caption text.
    virtual bool OnFormatCaption(CString& sCaption, CExtPopupUndoRedoMenuWnd* pPopup);

    // The list's texts, the most recent action first.
    CStringArray& GetActionTexts() { return m_arrActionTexts; }
    DWORD GetListBoxStyle() const { return m_dwListBoxStyle; }
    void SetListBoxStyle(DWORD dwStyle) { m_dwListBoxStyle = dwStyle; }
    // -1: fitted to the texts.
    int GetListWidth() const { return m_nListWidth; }
    void SetListWidth(int nWidth) { m_nListWidth = nWidth; }
    // The highest list (250 at construction).
    int GetListHeight() const { return m_nListHeight; }
    void SetListHeight(int nHeight) { m_nListHeight = nHeight; }

    // ---- the popup's call-backs: each forwards to the operation above ----------
    // Events 0 to 3: selection changed, ended with OK, cancelled, list
    // closing; another event answers false.
    static bool OnPopupListBoxSelection(CExtPopupInplaceListBox& wndListBox, void* pCookie, int nEvent);
    static bool OnPopupListBoxInitContent(CExtPopupInplaceListBox& wndListBox, void* pCookie);
    static bool OnPopupListBoxItemDraw(CExtPopupInplaceListBox& wndListBox, void* pCookie, LPDRAWITEMSTRUCT pDIS);
    static bool OnPopupListBoxItemMeasure(CExtPopupInplaceListBox& wndListBox, void* pCookie, LPMEASUREITEMSTRUCT pMIS);
    static bool OnPopupUndoRedoFormatCaption(CString& sCaption, CExtPopupUndoRedoMenuWnd* pPopup, void* pCookie);

    // ---- overrides ----------------------------------------------------------
    // True except when asked for customization.
    bool HasMenu(bool bForCustomize = false) const override;
    CExtPopupMenuWnd* CreatePopupMenu() override;
    INT_PTR OnHelpHitTest(CPoint point) override;
    // A button with an active node adds a checked undo/redo item bound to
    // it; without a node nothing is added (false).
    bool PutToPopupMenu(CExtPopupMenuWnd* pPopup) override;

protected:
    bool FillDropDownPopup(CExtPopupMenuWnd* pPopup, HWND hWndCmdTarget) override;
    CExtCustomizeSite* NodeSite() const;

    LPARAM m_lParamCookie;
    DWORD m_dwListBoxStyle;
    CStringArray m_arrActionTexts;
    int m_nListWidth;
    int m_nListHeight;
};
