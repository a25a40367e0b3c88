// CExtRibbonNode: a command-tree node that describes one item of a ribbon
// (a command, and as the base of the other node kinds a page, a group, a
// gallery...). On top of the command-tree node it keeps three button sizes,
// the level the page last gave the button with a table of size rules that
// says which size the button takes at which level, a collapse level for
// groups, a style word and a large and a small icon. It knows the bar
// button class that shows it on a ribbon page and makes that button and the
// buttons of its children.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/cmd_icon.h"
#include "toolkit/menu/cmd_tree_node.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/toolbar/bar_button.h"

#include <vector>

class CExtRibbonPage;

class CExtRibbonNode : public CExtCustomizeCmdTreeNode,
                       public CExtRibbonNodeLayoutQueries,
                       public CExtRibbonNodeThemeServices
{
    DECLARE_SERIAL(CExtRibbonNode)
public:
    // A size rule: bits 0-4 a level, bits 5-30 the size at that level; bit
    // 15 (inside the size field) ends a tool-group row after the button.
    enum : DWORD
    {
        RULE_LEVEL_MASK = 0x0000001F,
        RULE_SIZE_SHIFT = 5,
        RULE_SIZE_FIELD = 0x03FFFFFF, // after the shift
        RULE_ROW_BREAK = 0x00008000,
    };
    // Node flags the ribbon reads.
    enum : DWORD
    {
        FLAG_NO_CHILD_BUTTONS = 0x00000008,
        FLAG_GALLERY_NO_ITEM_TIPS = 0x00000020,
        FLAG_SPLIT_BUTTON = 0x00000040,
        FLAG_HIDDEN = 0x00000400,
        FLAG_CENTRE = 0x00200000,        // groups: columns; tool groups: rows
        FLAG_SPREAD = 0x00400000,        // groups: columns; tool groups: rows
        FLAG_CENTRE_IN_ROW = 0x00800000, // tool groups
        FLAG_RIBBON_DEFAULTS = FLAG_SPREAD | FLAG_CENTRE_IN_ROW,
    };
    static constexpr DWORD kDefaultRibbonStyle = 0x00100000;
    static constexpr int kDefaultLevel = 30;
    // Levels run from 0 to 31 (31 as a collapse level: never collapsed), and
    // a table holds at most one rule per level: an archive announcing more
    // than 32 rules, or a level or collapse level outside 0..31, is damaged.
    static constexpr int kMinLevel = 0;
    static constexpr int kMaxLevel = 31;
    static constexpr int kMaxSizeRules = 32;
    // The command that minimizes and restores the ribbon.
    static constexpr UINT kContractExpandCmdID = 30811;

    // When one id is 0 the other one is used for both.
    CExtRibbonNode(UINT nCmdIdBasic = 0, UINT nCmdIdEffective = 0, CExtCustomizeCmdTreeNode* pParentNode = nullptr,
                   DWORD dwFlags = 0, LPCTSTR lpszTextToolbar = nullptr, LPCTSTR lpszTextMenu = nullptr,
                   LPCTSTR lpszName = nullptr, LPARAM lParam = 0, const CExtCmdIcon* pIcon = nullptr,
                   int nTextFieldWidth = 100, int nDropDownWidth = -2, int nDropDownHeight = 250);
    ~CExtRibbonNode() override;

    // The command-tree record, then minimum, current and maximum size, level,
    // collapse level, style word, the rule count and rules, the large and
    // the small icon. Loading goes through SetLevel and SetSizeRules; a rule
    // count outside 0..kMaxSizeRules, or a level or collapse level outside
    // kMinLevel..kMaxLevel, raises the archive exception (badIndex) before
    // anything of the node changes.
    void Serialize(CArchive& ar) override;
    // The command-tree copy with the ids fixed up, then the ribbon fields of
    // a ribbon source, or the ribbon defaults for a plain one.
    void AssignFrom(const CExtCustomizeCmdTreeNode& other) override;
    // The command-tree node's item text; the item's icon becomes a copy of
    // the small icon (else the large one), scaled to cx x cy when both are
    // positive.
    bool BuildMenuItemText(ICustomizeCmdListBox* pList, ICustomizeCmdTreeSite* pSite, CExtCmdItem* pCmdItem,
                           CString& sText, CExtCmdIcon* pIcon = nullptr, int cx = 0, int cy = 0) override;
    // The large icon, else the small one, else the command-tree node's.
    CExtCmdIcon* GetIconInToolbar(const CExtCmdItem* pCmdItem, bool bUseCmdItem = false) const override;
    void NotifyIconsA(CExtPaintManager* pPM) override;
    void NotifyIconsB(CExtPaintManager* pPM) override;
    void NotifyIconsC(CExtPaintManager* pPM, int nDepthBPP, LPARAM lParamSize) override;
    void NotifyIconsD(CExtPaintManager* pPM, WPARAM wParam, LPARAM lParam) override;

    // Style word 0x00100000, flags |= 0x00C00000, sizes 0/2/2, level and
    // collapse level 30, rules 0x5D, 0x3C, 0x1B.
    virtual void ResetRibbonDefaults();
    // The size for a level from the rules (expected in falling order of
    // level): the last rule at or above the level, the first rule above all
    // rules, the maximum size for an empty table. pbRowBreak: the chosen
    // rule's row-break bit.
    virtual int GetSizeForLevel(int nLevel, bool* pbRowBreak = nullptr) const;
    // nWhich < 0 minimum, 0 current, > 0 maximum.
    virtual int GetSize(int nWhich = 0) const;
    virtual int SetSize(int nSize, int nWhich = 0);
    virtual int GetLevel() const;
    // True when the size or the row break changed, or the current size was
    // not the new level's.
    virtual bool SetLevel(int nLevel);
    virtual int GetCollapseLevel() const;
    virtual void SetCollapseLevel(int nLevel);
    virtual const std::vector<DWORD>& GetSizeRules() const;
    virtual std::vector<DWORD>& GetSizeRules();
    virtual void SetSizeRules(const std::vector<DWORD>& arrRules);
    // The button class that shows the node on a ribbon page, nullptr when the
    // page's customization site makes it.
    virtual CRuntimeClass* GetButtonRuntimeClass();
    // The node's button (appended to pParentButton's children), nullptr when
    // none could be made.
    virtual CExtBarButton* CreateButton(CExtRibbonPage* pPage, CExtBarButton* pParentButton);
    // The buttons of the node and its subtree, each inserted into the page
    // after those of its subtree; false on the first failure.
    virtual bool CreateButtons(CExtRibbonPage* pPage, CExtBarButton* pParentButton = nullptr, bool bCreateOwn = true);

    // Removes the rules whose size is one of the selected; true when one was.
    bool RemoveSizeRules(bool bSize0, bool bSize1, bool bSize2);
    bool RemoveLargeSizeRules() { return RemoveSizeRules(false, false, true); }
    bool RemoveSmallSizeRules() { return RemoveSizeRules(true, false, false); }
    bool HasRowBreakAtLevel(int nLevel) const;
    DWORD GetRibbonStyle() const { return m_dwRibbonStyle; }
    void SetRibbonStyle(DWORD dwStyle) { m_dwRibbonStyle = dwStyle; }
    CExtCmdIcon& GetLargeIcon() { return m_iconLarge; }
    CExtCmdIcon& GetSmallIcon() { return m_iconSmall; }
    const CExtCmdIcon& GetLargeIcon() const { return m_iconLarge; }
    const CExtCmdIcon& GetSmallIcon() const { return m_iconSmall; }
    // A zero basic id takes the effective id and a zero effective id the
    // basic one.
    void FixCommandIds();

    // CExtRibbonNodeLayoutQueries: the sizes and levels above.
    int RibbonQueryLayout(int nSizeLevel) override { return GetSizeForLevel(nSizeLevel); }
    int RibbonGetLayout() override { return GetSize(0); }
    void RibbonSetLayout(int nLayoutKind) override { SetSize(nLayoutKind, 0); }
    int RibbonGetCollapseLevel() override { return GetCollapseLevel(); }
    bool RibbonIsCollapsedAt(int nSizeLevel) override { return nSizeLevel <= GetCollapseLevel(); }
    int RibbonGetWrapLevel() override { return GetLevel(); }
    bool RibbonIsWrappedAt(int nSizeLevel) override { return HasRowBreakAtLevel(nSizeLevel); }
    // CExtRibbonNodeThemeServices.
    CExtCmdIcon* GetRibbonNodeIcon(bool bLarge) override { return bLarge ? &m_iconLarge : &m_iconSmall; }
    CObject* GetParentNode() override { return CExtCustomizeCmdTreeNode::GetParentNode(); }
    using CExtCustomizeCmdTreeNode::GetParentNode;
    CExtCustomizeCmdTreeNode* ParentCmdNode() const { return CExtCustomizeCmdTreeNode::GetParentNode(); }

protected:
    // The size field of a rule; galleries keep bit 15 in it (an inline
    // width may use it), every other node leaves the row-break bit out.
    virtual bool KeepsRowBreakBitInSize() const { return false; }
    // Creates the children's buttons the common way; false on a failure.
    bool CreateChildButtons(CExtRibbonPage* pPage, CExtBarButton* pParentButton, CExtBarButton* pOwnButton,
                            bool bTakeHiddenOfMdi = false);
    // Inserts the own button into the page, deleting it when refused.
    static bool InsertOwnButton(CExtRibbonPage* pPage, CExtBarButton* pOwnButton);
    // Deletes a button that did not enter the page: taken out of its parent
    // button first, its own children (already buttons of the page) left to
    // the page.
    static void DiscardButton(CExtBarButton* pButton);

    int m_nSizeCurrent;
    int m_nSizeMin;
    int m_nSizeMax;
    int m_nLevel;
    int m_nCollapseLevel;
    std::vector<DWORD> m_arrRules;
    DWORD m_dwRibbonStyle;
    CExtCmdIcon m_iconLarge;
    CExtCmdIcon m_iconSmall;
};
