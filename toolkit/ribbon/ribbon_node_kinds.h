// The kinds of ribbon node: the tab pages and their collection, groups and
// tool groups with their tool buttons, labels, dialog launchers, the
// minimize button, the quick-access and right-side collections, the MDI
// buttons, galleries and the file button's node. Each knows the button that
// shows it, its defaults and what it adds to the archive.
#pragma once

#include "toolkit/ribbon/ribbon_node.h"
#include "toolkit/theme/core/customize_cmd_key_tip.h"

class CExtPopupMenuWnd;

// Holds the tab pages and remembers the selected one.
class CExtRibbonNodeTabPageCollection : public CExtRibbonNode
{
    DECLARE_SERIAL(CExtRibbonNodeTabPageCollection)
public:
    explicit CExtRibbonNodeTabPageCollection(CExtCustomizeCmdTreeNode* pParentNode = nullptr);
    // The ribbon record, then the selected index (checked against the
    // children read).
    void Serialize(CArchive& ar) override;
    void AssignFrom(const CExtCustomizeCmdTreeNode& other) override;
    bool BuildMenuItemText(ICustomizeCmdListBox*, ICustomizeCmdTreeSite*, CExtCmdItem*, CString&,
                           CExtCmdIcon* = nullptr, int = 0, int = 0) override
    {
        return false;
    }
    CRuntimeClass* GetButtonRuntimeClass() override { return nullptr; }
    CExtBarButton* CreateButton(CExtRibbonPage*, CExtBarButton*) override { return nullptr; }
    bool CreateButtons(CExtRibbonPage* pPage, CExtBarButton* pParentButton = nullptr, bool bCreateOwn = true) override;
    virtual int GetSelectedPage() const;
    // An index outside the children is stored as -1.
    virtual void SetSelectedPage(int nIndex);

protected:
    int m_nSelectedPage;
};

// One tab page; its children are groups.
class CExtRibbonNodeTabPage : public CExtRibbonNode
{
    DECLARE_SERIAL(CExtRibbonNodeTabPage)
public:
    CExtRibbonNodeTabPage(UINT nCmdID = 0, CExtCustomizeCmdTreeNode* pParentNode = nullptr, LPCTSTR lpszText = nullptr,
                          LPARAM lParam = 0);
    bool BuildMenuItemText(ICustomizeCmdListBox*, ICustomizeCmdTreeSite*, CExtCmdItem*, CString&,
                           CExtCmdIcon* = nullptr, int = 0, int = 0) override
    {
        return false;
    }
    bool RegistersWithoutCommand() const override { return true; }
    // Empties the rules first: a tab always has its maximum size.
    CRuntimeClass* GetButtonRuntimeClass() override;
    // The tab button; the groups only for the selected page.
    bool CreateButtons(CExtRibbonPage* pPage, CExtBarButton* pParentButton = nullptr, bool bCreateOwn = true) override;
    // The page is the selected one of its collection.
    bool IsSelectedPage() const;
};

// A group of a page, or a group nested in a group.
class CExtRibbonNodeGroup : public CExtRibbonNode
{
    DECLARE_SERIAL(CExtRibbonNodeGroup)
public:
    CExtRibbonNodeGroup(UINT nCmdID = 0, CExtCustomizeCmdTreeNode* pParentNode = nullptr, DWORD dwFlags = 0,
                        LPCTSTR lpszText = nullptr, LPARAM lParam = 0);
    // Refused without a parent and inside another group.
    bool BuildMenuItemText(ICustomizeCmdListBox* pList, ICustomizeCmdTreeSite* pSite, CExtCmdItem* pCmdItem,
                           CString& sText, CExtCmdIcon* pIcon = nullptr, int cx = 0, int cy = 0) override;
    CRuntimeClass* GetButtonRuntimeClass() override;
};

// A group whose small buttons stand in rows.
class CExtRibbonNodeToolGroup : public CExtRibbonNodeGroup
{
    DECLARE_SERIAL(CExtRibbonNodeToolGroup)
public:
    CExtRibbonNodeToolGroup(UINT nCmdID = 0, CExtCustomizeCmdTreeNode* pParentNode = nullptr, DWORD dwFlags = 0,
                            LPCTSTR lpszText = nullptr, LPARAM lParam = 0);
    CRuntimeClass* GetButtonRuntimeClass() override;
};

// A button inside a tool group: always small (one rule, level 30 -> 0).
class CExtRibbonNodeToolButton : public CExtRibbonNode
{
    DECLARE_SERIAL(CExtRibbonNodeToolButton)
public:
    CExtRibbonNodeToolButton(UINT nCmdID = 0, CExtCustomizeCmdTreeNode* pParentNode = nullptr, DWORD dwFlags = 0,
                             LPCTSTR lpszText = nullptr, LPARAM lParam = 0);
    void ResetRibbonDefaults() override;
    int GetSize(int = 0) const override { return 0; }
    // Resets the kind's defaults; the site makes the button.
    CRuntimeClass* GetButtonRuntimeClass() override;
};

// A text label (one rule, level 30 -> 1).
class CExtRibbonNodeLabel : public CExtRibbonNode
{
    DECLARE_SERIAL(CExtRibbonNodeLabel)
public:
    CExtRibbonNodeLabel(UINT nCmdID = 0, CExtCustomizeCmdTreeNode* pParentNode = nullptr, DWORD dwFlags = 0,
                        LPCTSTR lpszText = nullptr, LPARAM lParam = 0);
    void ResetRibbonDefaults() override;
    int GetSize(int = 0) const override { return 0; }
    int GetLevel() const override { return 0; }
    CRuntimeClass* GetButtonRuntimeClass() override;
};

// The dialog launcher in a group's caption.
class CExtRibbonNodeDialogLauncher : public CExtRibbonNode
{
    DECLARE_SERIAL(CExtRibbonNodeDialogLauncher)
public:
    CExtRibbonNodeDialogLauncher(UINT nCmdID = 0, CExtCustomizeCmdTreeNode* pParentNode = nullptr, LPARAM lParam = 0);
    void ResetRibbonDefaults() override;
    int GetSize(int = 0) const override { return 0; }
    bool BuildMenuItemText(ICustomizeCmdListBox*, ICustomizeCmdTreeSite*, CExtCmdItem*, CString&,
                           CExtCmdIcon* = nullptr, int = 0, int = 0) override
    {
        return false;
    }
    CRuntimeClass* GetButtonRuntimeClass() override;
};

// The button that minimizes and restores the ribbon (command 30811).
class CExtRibbonNodeContractExpand : public CExtRibbonNode
{
    DECLARE_SERIAL(CExtRibbonNodeContractExpand)
public:
    explicit CExtRibbonNodeContractExpand(CExtCustomizeCmdTreeNode* pParentNode = nullptr, DWORD dwFlags = 0,
                                          LPARAM lParam = 0);
    void ResetRibbonDefaults() override;
    int GetSize(int = 0) const override { return 0; }
    int GetLevel() const override { return 0; }
    CRuntimeClass* GetButtonRuntimeClass() override;
};

// Holds the commands of the quick access tool bar.
class CExtRibbonNodeQuickAccessButtonsCollection : public CExtRibbonNode
{
    DECLARE_SERIAL(CExtRibbonNodeQuickAccessButtonsCollection)
public:
    explicit CExtRibbonNodeQuickAccessButtonsCollection(CExtCustomizeCmdTreeNode* pParentNode = nullptr);
    bool BuildMenuItemText(ICustomizeCmdListBox*, ICustomizeCmdTreeSite*, CExtCmdItem*, CString&,
                           CExtCmdIcon* = nullptr, int = 0, int = 0) override
    {
        return false;
    }
    CRuntimeClass* GetButtonRuntimeClass() override { return nullptr; }
    CExtBarButton* CreateButton(CExtRibbonPage*, CExtBarButton*) override { return nullptr; }
    bool CreateButtons(CExtRibbonPage* pPage, CExtBarButton* pParentButton = nullptr, bool bCreateOwn = true) override;
};

// Holds the buttons at the right end of the tab row.
class CExtRibbonNodeRightButtonsCollection : public CExtRibbonNode
{
    DECLARE_SERIAL(CExtRibbonNodeRightButtonsCollection)
public:
    explicit CExtRibbonNodeRightButtonsCollection(CExtCustomizeCmdTreeNode* pParentNode = nullptr);
    bool BuildMenuItemText(ICustomizeCmdListBox*, ICustomizeCmdTreeSite*, CExtCmdItem*, CString&,
                           CExtCmdIcon* = nullptr, int = 0, int = 0) override
    {
        return false;
    }
    CRuntimeClass* GetButtonRuntimeClass() override { return nullptr; }
    CExtBarButton* CreateButton(CExtRibbonPage*, CExtBarButton*) override { return nullptr; }
    bool CreateButtons(CExtRibbonPage* pPage, CExtBarButton* pParentButton = nullptr, bool bCreateOwn = true) override;
};

// The system buttons of a maximized MDI child shown on the ribbon.
class CExtRibbonNodeMdiRightButtons : public CExtRibbonNode
{
    DECLARE_SERIAL(CExtRibbonNodeMdiRightButtons)
public:
    explicit CExtRibbonNodeMdiRightButtons(CExtCustomizeCmdTreeNode* pParentNode = nullptr, LPARAM lParam = 0);
    bool BuildMenuItemText(ICustomizeCmdListBox*, ICustomizeCmdTreeSite*, CExtCmdItem*, CString&,
                           CExtCmdIcon* = nullptr, int = 0, int = 0) override
    {
        return false;
    }
    // Empties the rules first.
    CRuntimeClass* GetButtonRuntimeClass() override;
    // As a ribbon node, then hidden (the menu bar shows it for a maximized
    // child).
    CExtBarButton* CreateButton(CExtRibbonPage* pPage, CExtBarButton* pParentButton) override;
};

// A gallery: its children are the gallery's items, not buttons.
class CExtRibbonNodeGallery : public CExtRibbonNode
{
    DECLARE_SERIAL(CExtRibbonNodeGallery)
public:
    // The sizes of the gallery popup: default, minimal and maximal.
    static constexpr int kSizePairCount = 3;
    // Called when a popup menu shows the node as an item (the item being
    // built): true when the hook made the item's popup (the gallery popup,
    // CExtRibbonGalleryPopupMenuWnd::MakeMenuItemPopup, installed by
    // InstallRibbonServices). Without one the item stays a plain sub-menu.
    using PopupHook = bool (*)(CExtRibbonNodeGallery& node, CExtPopupMenuWnd* pMenu,
                               CExtPopupMenuWnd::MENUITEMDATA& item, int nItemIndex);
    static PopupHook g_pfnPopupHook;

    CExtRibbonNodeGallery(UINT nCmdID = 0, CExtCustomizeCmdTreeNode* pParentNode = nullptr, DWORD dwFlags = 0,
                          LPCTSTR lpszTextToolbar = nullptr, LPCTSTR lpszTextMenu = nullptr, LPCTSTR lpszName = nullptr,
                          LPARAM lParam = 0);
    // The ribbon record, then the three pairs, each a raw block of 8 bytes
    // (a short block is the end-of-file archive error).
    void Serialize(CArchive& ar) override;
    // The ribbon copy; the pairs from a gallery source, else every ribbon
    // default again.
    void AssignFrom(const CExtCustomizeCmdTreeNode& other) override;
    // The ribbon defaults and the pairs (382, 315), (40, 60), (-1, -1).
    void ResetRibbonDefaults() override;
    CRuntimeClass* GetButtonRuntimeClass() override;
    // Only its own button: the children stay items of the gallery.
    bool CreateButtons(CExtRibbonPage* pPage, CExtBarButton* pParentButton = nullptr, bool bCreateOwn = true) override;
    bool OnMenuItemInitializing(CExtPopupMenuWnd* pMenu, CExtPopupMenuWnd::MENUITEMDATA& item, int nItemIndex) override;
    CSize GetSizePair(int nIndex) const;
    void SetSizePair(int nIndex, const SIZE& size);

protected:
    bool KeepsRowBreakBitInSize() const override { return true; }
    CSize m_arrSizePairs[kSizePairCount];
};

// The node of the file button; its children are the file menu.
class CExtRibbonNodeFile : public CExtRibbonNodeGallery
{
    DECLARE_SERIAL(CExtRibbonNodeFile)
public:
    // Bit of the second flag word: the archive holds the two key tips.
    static constexpr DWORD kFlagExKeyTips = 0x00000004;

    explicit CExtRibbonNodeFile(CExtCustomizeCmdTreeNode* pParentNode = nullptr);
    // Sets kFlagExKeyTips before storing; after the gallery record the two
    // key tips' own records follow when that bit is set.
    void Serialize(CArchive& ar) override;
    bool BuildMenuItemText(ICustomizeCmdListBox*, ICustomizeCmdTreeSite*, CExtCmdItem*, CString&,
                           CExtCmdIcon* = nullptr, int = 0, int = 0) override
    {
        return false;
    }
    CRuntimeClass* GetButtonRuntimeClass() override { return nullptr; }
    CExtBarButton* CreateButton(CExtRibbonPage*, CExtBarButton*) override { return nullptr; }
    // The file button belongs to the ribbon bar: nothing here.
    bool CreateButtons(CExtRibbonPage*, CExtBarButton* = nullptr, bool = true) override { return true; }
    // The key tips the file menu popup gets when it opens.
    CExtCustomizeCmdKeyTip& GetFileKeyTip(bool bFirst) { return m_keyTips[bFirst ? 0 : 1]; }

protected:
    CExtCustomizeCmdKeyTip m_keyTips[2];
};
