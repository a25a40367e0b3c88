// CExtRibbonOptionsDialog: the ribbon's modal, resizable Options dialog,
// a list of option pages (CExtRibbonOptionsTabsWnd) on the left and the
// selected page (CExtRibbonOptionsPage) on the right. The ribbon bar opens it
// with the page to show first and supplies the page classes.
#pragma once

#include "framework/framework.h"

#include "toolkit/frame/button.h"
#include "toolkit/frame/label.h"
#include "toolkit/frame/ncw.h"
#include "toolkit/frame/resizable_dialog.h"
#include "toolkit/ribbon/ribbon_gallery_wnd.h"
#include "toolkit/ribbon/ribbon_ids.h"
#include "toolkit/ribbon/ribbon_options_ids.h"

#include <vector>

class CExtRibbonBar;
class CExtRibbonOptionsPage;

// The page list: one group, "Gallery group", whose caption is hidden and
// whose items are the pages (an item's text is the page's caption). The tool
// box keeps a 32-bit value per item, so an item holds the index of its page
// in the list's own array rather than the page's address.
class CExtRibbonOptionsTabsWnd : public CExtRibbonGalleryWnd
{
    DECLARE_DYNCREATE(CExtRibbonOptionsTabsWnd)
public:
    // The tool-box style bits added when the list is attached: tips for
    // truncated texts, tree mode, automatic vertical scroll bar, items
    // painted as push buttons, keyboard across groups, hidden captions.
    static constexpr DWORD kPageListStyle = TBWS_TIPS_MASK | TBWS_TREE_MODE | TBWS_AUTO_VSCROLL |
                                            TBWS_PUSH_BUTTON_ITEMS | TBWS_CROSS_GROUPS | TBWS_HIDE_CAPTIONS;

    CExtRibbonOptionsTabsWnd();
    ~CExtRibbonOptionsTabsWnd() override;

    // Appends an item for a page not listed yet (false when it is listed
    // or has no window); with bSelect the item is marked selected.
    virtual bool AddPage(CExtRibbonOptionsPage* pPage, const CExtCmdIcon* pIcon, bool bSelect);
    // The page's position among the group's items, -1 when absent.
    virtual int IndexOfPage(const CExtRibbonOptionsPage* pPage);
    // Marks the page's item selected (and no other) and shows the page.
    virtual bool SelectPage(CExtRibbonOptionsPage* pPage);
    virtual void RemoveAllItems();
    // The page an item stands for, nullptr for none.
    CExtRibbonOptionsPage* GetItemPage(const TOOLBOX_ITEM_DATA* pItem) const;
    TOOLBOX_ITEM_DATA* FindPageItem(const CExtRibbonOptionsPage* pPage);

    // A new selection shows its page in the parent dialog.
    void OnSelectionChanged(TOOLBOX_ITEM_DATA* pOld, TOOLBOX_ITEM_DATA* pNew) override;

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    TOOLBOX_ITEM_DATA* GetPageGroup();

    std::vector<CExtRibbonOptionsPage*> m_arrPages;
};

class CExtRibbonOptionsDialog : public CExtNCW<CExtResizableDialog>
{
    DECLARE_DYNAMIC(CExtRibbonOptionsDialog)
public:
    static constexpr UINT kTemplateId = IDD_EXT_RIBBON_OPTIONS;
    static constexpr UINT kPageListId = IDC_EXT_RIBBON_OPTIONS_PAGE_LIST;
    static constexpr UINT kPageAreaId = IDC_EXT_RIBBON_OPTIONS_PAGE_AREA;
    // The quick-access page, shown when the first page id is 0.
    static constexpr UINT kQuickAccessPageId = ID_EXT_RIBBON_OPTIONS_QATB_PAGE;

    CExtRibbonOptionsDialog(UINT nFirstPageId, CExtRibbonBar* pRibbonBar, CWnd* pParentWnd = nullptr);
    ~CExtRibbonOptionsDialog() override;

    CExtRibbonBar* GetRibbonBar() const { return m_pRibbonBar; }
    UINT GetFirstPageId() const { return m_nFirstPageId; }
    // The page classes the dialog makes its pages from, in order; each
    // must derive from CExtRibbonOptionsPage (the bar's AddOptionsPages
    // fills them while the dialog initialises).
    void AddPageClass(CRuntimeClass* pPageClass) { m_arrPageClasses.Add(pPageClass); }
    int GetPageClassCount() const { return static_cast<int>(m_arrPageClasses.GetSize()); }
    // Shows the page and hides every other one.
    virtual void ShowPage(CExtRibbonOptionsPage* pPage);
    // The page that is shown, nullptr for none.
    CExtRibbonOptionsPage* GetShownPage();
    CExtRibbonOptionsTabsWnd& GetPageList() { return m_wndPageList; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Every page applies its changes (child-window order), then OK ends
    // the dialog.
    void OnOK() override;
    // Every page drops its changes, then Cancel ends the dialog.
    void OnCancel() override;
    // The steps of OnInitDialog; false fails the dialog.
    bool InitDialogSteps();
    void CenterButtonsInStrip();
    void ApplyOwnerIcon();
    bool CreatePages(CExtRibbonOptionsPage*& pFirstPage);
    // The child windows that are pages, in child-window order.
    std::vector<CExtRibbonOptionsPage*> GetChildPages();

    // The page objects this dialog made; deleted with the dialog.
    std::vector<CExtRibbonOptionsPage*> m_arrOwnedPages;

protected:
    CString m_sProfileName;
    CString m_sSection = _T("ResizableDialogs");
    CString m_sEntry = _T("RibbonOptionsDialog");
    UINT m_nFirstPageId;
    CExtRibbonBar* m_pRibbonBar;
    CArray<CRuntimeClass*, CRuntimeClass*> m_arrPageClasses;
    CExtButton m_wndButtonOK;
    CExtButton m_wndButtonCancel;
    CExtLabel m_wndLabelPageArea;
    CExtRibbonOptionsTabsWnd m_wndPageList;
};
