// CExtRibbonBar: the ribbon of a frame window. A ribbon page whose root holds
// the file node, the quick-access collection, the tab-page collection and the
// right-side collection; it adds tab selection, the file button, the
// minimized ribbon, keyboard navigation and key tips, the context menus, the
// quick access tool bar, the ribbon state and the shared frame caption.
#pragma once

#include "toolkit/ribbon/ribbon_page.h"

class CExtPopupMenuWnd;
class CExtRibbonButtonFile;

class CExtRibbonBar : public CExtRibbonPage
{
    DECLARE_DYNCREATE(CExtRibbonBar)
public:
    CExtRibbonBar();
    ~CExtRibbonBar() override;

    // ---- tabs, file button, minimized ribbon, keyboard, caption --------------
    // (end of the tabs and caption part)

    // ---- quick access tool bar, context menus, ribbon state ------------------
    // Bar options.
    enum : BYTE
    {
        OPTION_QATB_UNIQUE_COMMANDS = 0x02, // a command is on the quick access tool bar at most once
        OPTION_MINIMIZE_BOX = 0x04,         // read by the Options dialog
    };
    // The node flag of a button the user added to the quick access tool bar.
    static constexpr DWORD kUserQatbNodeFlag = 0x01000000;
    // The single size rule of such a node: the small form at level 30.
    static constexpr DWORD kUserQatbSizeRule = 30;
    // The key tips the quick access buttons take in order: "1".."9",
    // "09".."01", then "0A".."0Z", "1A".."1Z" up to "9A".."9Z".
    static constexpr int kQatbKeyTipCount = 278;
    static CString GetQatbKeyTipText(int nIndex);
    // Asks whether the quick access tool bar goes back to its default
    // contents (text, caption, MB_* style → button id); the toolkit message
    // box unless a test answers instead.
    static int (*g_pfnQatbResetQuestion)(HWND hWndParent, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nStyle);

    bool IsQatbUniqueCommands() const { return (m_nBarOptions & OPTION_QATB_UNIQUE_COMMANDS) != 0; }
    // The button the context menu was opened for (-1: none); consumed by
    // Add and Remove.
    int GetContextMenuButtonIndex() const { return m_nContextMenuButtonIndex; }
    // A fresh key tip for every shown quick access button in list order,
    // from the table; the chevron's stays empty and takes none.
    virtual void AssignQatbKeyTips();
    // Menu 30510 for a button (a launcher stands for its parent button, a
    // button of a group for its outermost group); none for the file button,
    // the chevron, tabs and right-side buttons. Point in client coordinates.
    virtual bool TrackButtonContextMenu(CExtBarButton* pButton, UINT nFlags, CPoint point);
    // Menu 30510 for the ribbon's background (client point): Customize,
    // Reset, the other placement and Minimize.
    virtual bool TrackRibbonContextMenu(UINT nFlags, CPoint point);
    // Hooks before a menu is tracked; false vetoes it.
    virtual bool OnButtonContextMenu(CExtBarButton* pButton, CExtPopupMenuWnd* pPopup, UINT nFlags, CPoint point);
    virtual bool OnRibbonContextMenu(CExtPopupMenuWnd* pPopup, UINT nFlags, CPoint point);
    // The Add command's conditions for the button the menu was opened for.
    virtual bool CanAddToQatb() const;
    // The page's state, then the built-in count, the entry list and the
    // added nodes; reading checks everything before it changes anything.
    bool SerializeState(CArchive& ar, bool bRethrow = false) override;
    // The quick access commands 30511-30516 and 30522.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    virtual void OnAddToQatb();
    virtual void OnUpdateAddToQatb(CCmdUI* pCmdUI);
    virtual void OnRemoveFromQatb();
    virtual void OnResetQatb();
    virtual void OnQatbBelow();
    virtual void OnQatbAbove();
    virtual void OnToggleMinimize();
    // (end of the quick-access and state part)

protected:
    // ---- tabs, file button, minimized ribbon, keyboard, caption --------------
    // (end of the tabs and caption part)

    // ---- quick access tool bar, context menus, ribbon state ------------------
    // Loads 30510 into a new menu for the bar; nullptr on failure.
    CExtPopupMenuWnd* CreateQatbMenu();
    // The Minimize item: a check item of its own, checked while minimized,
    // with a separator before it unless it is first.
    void PrepareMinimizeItem(CExtPopupMenuWnd* pPopup, int nIndex);
    // Removes a user-added quick access button from the list, the bar and
    // its node from the tree.
    void RemoveUserQatbButton(CExtBarButton* pButton);
    // Asks the frame for a new non-client paint after the quick access
    // content changed while it stands in the caption.
    void RequestCaptionRepaint();
    // Files a new quick access button before the chevron (making the chevron
    // when there is none).
    bool AppendQatbButton(CExtBarButton* pButton);
    // The quick access collection node of the installed root.
    CExtCustomizeCmdTreeNode* GetQatbCollectionNode() const;
    // Moves the quick access tool bar above or below the ribbon and lays the
    // frame out again.
    void PlaceQatb(bool bAbove);

    BYTE m_nBarOptions = OPTION_QATB_UNIQUE_COMMANDS | OPTION_MINIMIZE_BOX;
    int m_nContextMenuButtonIndex = -1;
    // (end of the quick-access and state part)
};
