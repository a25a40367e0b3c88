// CExtRibbonNode: sizes and levels, the archive record, copies, menu items,
// icons and the creation of the buttons of a tree.
#include "toolkit/ribbon/ribbon_node.h"

#include "toolkit/ribbon/ribbon_node_kinds.h"
#include "toolkit/ribbon/ribbon_page.h"

#include <algorithm>

// Works out how large a ribbon command is shown at a given level, saves and copies that state, and
// builds the buttons of a command tree on a page. Packed rules map a level to a size; SetLevel
// looks the size up and caches it in m_nSizeCurrent, so changed rules reach the cached size at the
// next SetLevel. Serialize and AssignFrom let the base class go first, then move the ribbon
// fields. CreateButtons walks the tree depth first: a node's button is created and hung on its
// parent button, the children follow, and the node's button enters the page last.
IMPLEMENT_SERIAL(CExtRibbonNode, CExtCustomizeCmdTreeNode, VERSIONABLE_SCHEMA | 1)

namespace {

// The rules a node starts with. One DWORD packs a level, a size and a row-break bit, and
// GetSizeForLevel reads the list front to back, so the order matters.
const DWORD kDefaultRules[] = {0x5D, 0x3C, 0x1B};

} // namespace

// An id of 0 is replaced by the other one: basic 0 with effective 1200 gives 1200 for both. Both
// stay 0 when neither is given.
CExtRibbonNode::CExtRibbonNode(UINT nCmdIdBasic, UINT nCmdIdEffective, CExtCustomizeCmdTreeNode* pParentNode,
                               DWORD dwFlags, LPCTSTR lpszTextToolbar, LPCTSTR lpszTextMenu, LPCTSTR lpszName,
                               LPARAM lParam, const CExtCmdIcon* pIcon, int nTextFieldWidth, int nDropDownWidth,
                               int nDropDownHeight)
    : CExtCustomizeCmdTreeNode(nCmdIdBasic != 0 ? nCmdIdBasic : nCmdIdEffective,
                               nCmdIdEffective != 0 ? nCmdIdEffective : nCmdIdBasic, pParentNode, dwFlags,
                               lpszTextToolbar, lpszTextMenu, lpszName, lParam, pIcon, nTextFieldWidth, nDropDownWidth,
                               nDropDownHeight),
      m_nSizeCurrent(2), m_nSizeMin(0), m_nSizeMax(2), m_nLevel(kDefaultLevel), m_nCollapseLevel(kDefaultLevel),
      m_dwRibbonStyle(kDefaultRibbonStyle)
{
    // The qualified name calls this class's version; a derived part does not exist yet at this
    // point.
    CExtRibbonNode::ResetRibbonDefaults();
}

CExtRibbonNode::~CExtRibbonNode() = default;

// Resets style, sizes, levels and rules; m_iconLarge and m_iconSmall keep what they hold.
void CExtRibbonNode::ResetRibbonDefaults()
{
    m_dwRibbonStyle = kDefaultRibbonStyle;
    ModifyFlags(FLAG_RIBBON_DEFAULTS, 0);
    m_nSizeMin = 0;
    m_nSizeCurrent = 2;
    m_nSizeMax = 2;
    m_nLevel = kDefaultLevel;
    m_nCollapseLevel = kDefaultLevel;
    m_arrRules.assign(std::begin(kDefaultRules), std::end(kDefaultRules));
}

void CExtRibbonNode::FixCommandIds()
{
    if (m_nCmdIdBasic == 0)
        m_nCmdIdBasic = m_nCmdIdEffective;
    if (m_nCmdIdEffective == 0)
        m_nCmdIdEffective = m_nCmdIdBasic;
}

// ---- sizes and levels ---------------------------------------------------------------

int CExtRibbonNode::GetSizeForLevel(int nLevel, bool* pbRowBreak) const
{
    // This is the answer when the rule list is empty, together with no row break.
    int nSize = m_nSizeMax;
    bool bRowBreak = false;
    const bool bKeepRowBreakBit = KeepsRowBreakBitInSize();
    for (size_t i = 0; i < m_arrRules.size(); ++i)
    {
        const DWORD dwRule = m_arrRules[i];
        const int nRuleLevel = static_cast<int>(dwRule & RULE_LEVEL_MASK);
        // Rules have to run from the highest level to the lowest, because the first one below
        // nLevel ends the search and the rule before it stands. With rule levels 5, 3, 1, level 4
        // gets the rule of 5 and level 0 the rule of 1. The first rule is exempt, so level 6 also
        // gets the rule of 5.
        if (nRuleLevel < nLevel && i > 0)
            break;
        DWORD dwSize = (dwRule >> RULE_SIZE_SHIFT) & RULE_SIZE_FIELD;
        // The row-break bit lies inside the size field. Unless the node wants it there, it is
        // masked out so that the size is a plain number; the break is still reported through
        // pbRowBreak.
        if (!bKeepRowBreakBit)
            dwSize &= ~(RULE_ROW_BREAK >> RULE_SIZE_SHIFT);
        nSize = static_cast<int>(dwSize);
        bRowBreak = (dwRule & RULE_ROW_BREAK) != 0;
        if (nRuleLevel == nLevel)
            break;
    }
    if (pbRowBreak != nullptr)
        *pbRowBreak = bRowBreak;
    return nSize;
}

bool CExtRibbonNode::HasRowBreakAtLevel(int nLevel) const
{
    bool bRowBreak = false;
    GetSizeForLevel(nLevel, &bRowBreak);
    return bRowBreak;
}

// A negative nWhich means the minimum, 0 the current and a positive one the maximum size; SetSize
// uses the same convention.
int CExtRibbonNode::GetSize(int nWhich) const
{
    if (nWhich < 0)
        return m_nSizeMin;
    return nWhich == 0 ? m_nSizeCurrent : m_nSizeMax;
}

int CExtRibbonNode::SetSize(int nSize, int nWhich)
{
    if (nWhich < 0)
        m_nSizeMin = nSize;
    else if (nWhich == 0)
        m_nSizeCurrent = nSize;
    else
        m_nSizeMax = nSize;
    return nSize;
}

int CExtRibbonNode::GetLevel() const
{
    return m_nLevel;
}

// Returns true when size or row break changed, which tells the caller that the node looks
// different. The level is stored either way.
bool CExtRibbonNode::SetLevel(int nLevel)
{
    bool bOldBreak = false;
    bool bNewBreak = false;
    const int nOldSize = GetSizeForLevel(m_nLevel, &bOldBreak);
    const int nNewSize = GetSizeForLevel(nLevel, &bNewBreak);
    m_nLevel = nLevel;
    // The last test catches a cached size that no longer fits the rules, after SetSize or
    // SetSizeRules for instance, even if the level itself stays the same.
    if (nOldSize != nNewSize || bOldBreak != bNewBreak || m_nSizeCurrent != nNewSize)
    {
        m_nSizeCurrent = nNewSize;
        return true;
    }
    return false;
}

int CExtRibbonNode::GetCollapseLevel() const
{
    return m_nCollapseLevel;
}

void CExtRibbonNode::SetCollapseLevel(int nLevel)
{
    m_nCollapseLevel = nLevel;
}

const std::vector<DWORD>& CExtRibbonNode::GetSizeRules() const
{
    return m_arrRules;
}

std::vector<DWORD>& CExtRibbonNode::GetSizeRules()
{
    return m_arrRules;
}

// Does not touch m_nSizeCurrent; call SetLevel afterwards to have the new rules applied.
void CExtRibbonNode::SetSizeRules(const std::vector<DWORD>& arrRules)
{
    if (&arrRules != &m_arrRules)
        m_arrRules = arrRules;
}

// Drops the rules that give the chosen sizes 0, 1 or 2 and returns true if at least one went. The
// list may end up empty, and GetSizeForLevel then falls back to m_nSizeMax.
bool CExtRibbonNode::RemoveSizeRules(bool bSize0, bool bSize1, bool bSize2)
{
    if (!bSize0 && !bSize1 && !bSize2)
        return false;
    const bool bKeepRowBreakBit = KeepsRowBreakBitInSize();
    std::vector<DWORD> arrKept;
    arrKept.reserve(m_arrRules.size());
    for (DWORD dwRule : m_arrRules)
    {
        // The size is extracted just as in GetSizeForLevel, so a kept row-break bit takes part in
        // the comparison below.
        DWORD dwSize = (dwRule >> RULE_SIZE_SHIFT) & RULE_SIZE_FIELD;
        if (!bKeepRowBreakBit)
            dwSize &= ~(RULE_ROW_BREAK >> RULE_SIZE_SHIFT);
        const bool bRemove = (dwSize == 0 && bSize0) || (dwSize == 1 && bSize1) || (dwSize == 2 && bSize2);
        if (!bRemove)
            arrKept.push_back(dwRule);
    }
    if (arrKept.size() == m_arrRules.size())
        return false;
    SetSizeRules(arrKept);
    return true;
}

// ---- archive and copies ---------------------------------------------------------------

void CExtRibbonNode::Serialize(CArchive& ar)
{
    CExtCustomizeCmdTreeNode::Serialize(ar);
    if (ar.IsStoring())
    {
        // The order of these values is the archive format. The loading half has to read the same
        // sequence, large icon before small, or existing archives become unreadable.
        ar << LONG(GetSize(-1)) << LONG(GetSize(0)) << LONG(GetSize(1));
        ar << LONG(GetLevel()) << LONG(GetCollapseLevel());
        ar << DWORD(m_dwRibbonStyle);
        const std::vector<DWORD>& arrRules = GetSizeRules();
        ar << LONG(arrRules.size());
        for (DWORD dwRule : arrRules)
            ar << dwRule;
        m_iconLarge.Serialize(ar);
        m_iconSmall.Serialize(ar);
        return;
    }
    // Everything is read into locals first: a damaged archive changes no
    // ribbon field and leaves nothing behind.
    LONG nSizeMin = 0;
    LONG nSizeCurrent = 0;
    LONG nSizeMax = 0;
    LONG nLevel = 0;
    LONG nCollapseLevel = 0;
    DWORD dwStyle = 0;
    LONG nRuleCount = 0;
    ar >> nSizeMin >> nSizeCurrent >> nSizeMax >> nLevel >> nCollapseLevel >> dwStyle >> nRuleCount;
    // A level outside the range would have the page lay itself out once per
    // level it claims.
    const auto isLevel = [](LONG n) { return n >= kMinLevel && n <= kMaxLevel; };
    // The count is checked before the vector is made: a negative one cast to size_t would ask for
    // a huge allocation.
    if (!isLevel(nLevel) || !isLevel(nCollapseLevel) || nRuleCount < 0 || nRuleCount > kMaxSizeRules)
        AfxThrowArchiveException(CArchiveException::badIndex);
    std::vector<DWORD> arrRules(static_cast<size_t>(nRuleCount));
    for (DWORD& dwRule : arrRules)
        ar >> dwRule;
    CExtCmdIcon iconLarge;
    CExtCmdIcon iconSmall;
    iconLarge.Serialize(ar);
    iconSmall.Serialize(ar);

    // With the list empty, SetLevel below resolves to m_nSizeMax: stored sizes 0, 1, 2 leave the
    // current size at 2 until a later SetLevel uses the loaded rules.
    m_arrRules.clear();
    SetSize(nSizeMin, -1);
    SetSize(nSizeCurrent, 0);
    SetSize(nSizeMax, 1);
    SetLevel(nLevel);
    SetCollapseLevel(nCollapseLevel);
    m_dwRibbonStyle = dwStyle;
    SetSizeRules(arrRules);
    m_iconLarge.AssignFrom(iconLarge);
    m_iconSmall.AssignFrom(iconSmall);
}

void CExtRibbonNode::AssignFrom(const CExtCustomizeCmdTreeNode& other)
{
    if (&other == this)
        return;
    CExtCustomizeCmdTreeNode::AssignFrom(other);
    // The copied node may carry just one of the two ids.
    FixCommandIds();
    const CExtRibbonNode* pRibbon = dynamic_cast<const CExtRibbonNode*>(&other);
    // A source that is no ribbon node has no ribbon fields to copy, so this node gets the
    // defaults.
    if (pRibbon == nullptr)
    {
        ResetRibbonDefaults();
        return;
    }
    SetSize(pRibbon->GetSize(-1), -1);
    SetSize(pRibbon->GetSize(0), 0);
    SetSize(pRibbon->GetSize(1), 1);
    SetLevel(pRibbon->GetLevel()); // with this node's rules as they are yet
    SetCollapseLevel(pRibbon->GetCollapseLevel());
    SetSizeRules(pRibbon->GetSizeRules());
    m_iconLarge.AssignFrom(pRibbon->m_iconLarge);
    m_iconSmall.AssignFrom(pRibbon->m_iconSmall);
    m_dwRibbonStyle = pRibbon->m_dwRibbonStyle;
}

bool CExtRibbonNode::BuildMenuItemText(ICustomizeCmdListBox* pList, ICustomizeCmdTreeSite* pSite, CExtCmdItem* pCmdItem,
                                       CString& sText, CExtCmdIcon* pIcon, int cx, int cy)
{
    if (!CExtCustomizeCmdTreeNode::BuildMenuItemText(pList, pSite, pCmdItem, sText, pIcon, cx, cy))
        return false;
    // Without an icon of its own the node leaves the base class's icon as it is, unscaled here.
    if (pIcon == nullptr || (m_iconSmall.IsEmpty() && m_iconLarge.IsEmpty()))
        return true;
    // Menus prefer the small icon, whereas GetIconInToolbar prefers the large one.
    pIcon->AssignFrom(!m_iconSmall.IsEmpty() ? m_iconSmall : m_iconLarge);
    if (cx >= 1 && cy >= 1 && !pIcon->IsEmpty())
        pIcon->AssignScaled(CSize(cx, cy));
    return true;
}

// The result points into this node when it has its own icon: the caller must not delete it or keep
// it beyond the node's life.
CExtCmdIcon* CExtRibbonNode::GetIconInToolbar(const CExtCmdItem* pCmdItem, bool bUseCmdItem) const
{
    if (!m_iconLarge.IsEmpty())
        return const_cast<CExtCmdIcon*>(&m_iconLarge);
    if (!m_iconSmall.IsEmpty())
        return const_cast<CExtCmdIcon*>(&m_iconSmall);
    return CExtCustomizeCmdTreeNode::GetIconInToolbar(pCmdItem, bUseCmdItem);
}

void CExtRibbonNode::NotifyIconsA(CExtPaintManager* pPM)
{
    CExtCustomizeCmdTreeNode::NotifyIconsA(pPM);
    m_iconSmall.OnPaintManagerChanged();
    m_iconLarge.OnPaintManagerChanged();
}

void CExtRibbonNode::NotifyIconsB(CExtPaintManager* pPM)
{
    CExtCustomizeCmdTreeNode::NotifyIconsB(pPM);
    m_iconSmall.OnSysColorChange(pPM);
    m_iconLarge.OnSysColorChange(pPM);
}

void CExtRibbonNode::NotifyIconsC(CExtPaintManager* pPM, int nDepthBPP, LPARAM lParamSize)
{
    CExtCustomizeCmdTreeNode::NotifyIconsC(pPM, nDepthBPP, lParamSize);
    // lParamSize carries two values in its low and high words, as the lParam of WM_DISPLAYCHANGE
    // does.
    m_iconSmall.OnDisplayChange(pPM, nDepthBPP, LOWORD(lParamSize), HIWORD(lParamSize));
    m_iconLarge.OnDisplayChange(pPM, nDepthBPP, LOWORD(lParamSize), HIWORD(lParamSize));
}

void CExtRibbonNode::NotifyIconsD(CExtPaintManager* pPM, WPARAM wParam, LPARAM lParam)
{
    CExtCustomizeCmdTreeNode::NotifyIconsD(pPM, wParam, lParam);
    m_iconSmall.OnThemeChanged(pPM, wParam, lParam);
    m_iconLarge.OnThemeChanged(pPM, wParam, lParam);
}

// ---- buttons ---------------------------------------------------------------------------

CRuntimeClass* CExtRibbonNode::GetButtonRuntimeClass()
{
    // A null class makes CreateButton leave the choice of button to the page.
    return nullptr;
}

CExtBarButton* CExtRibbonNode::CreateButton(CExtRibbonPage* pPage, CExtBarButton* pParentButton)
{
    if (pPage == nullptr)
        return nullptr;
    // Declared outside the try block so that the handler can discard a button that was already
    // made.
    CExtBarButton* pButton = nullptr;
    try
    {
        const DWORD dwFlags = GetFlags();
        CRuntimeClass* pClass = GetButtonRuntimeClass();
        const UINT nBasic = GetCmdID(false);
        UINT nEffective = GetCmdID(true);
        if (nBasic != 0 && nEffective == 0)
            nEffective = nBasic;
        if (pClass != nullptr)
        {
            CObject* pObject = pClass->CreateObject();
            // CreateObject may give null or an object of another kind; deleting null is harmless,
            // so one path serves both.
            pButton = dynamic_cast<CExtBarButton*>(pObject);
            if (pButton == nullptr)
            {
                delete pObject;
                return nullptr;
            }
            pButton->SetBar(pPage);
            if (nBasic != 0 || nEffective != 0)
            {
                pButton->SetCmdID(nBasic, false, false);
                pButton->SetCmdID(nEffective, true, false);
                pButton->SetBasicCmdNode(this);
                pButton->SetCmdNode(this);
            }
            else if (IsKindOf(RUNTIME_CLASS(CExtRibbonNodeMdiRightButtons)))
            {
                pButton->SetBasicCmdNode(this);
                pButton->SetCmdNode(this);
            }
            if ((dwFlags & FLAG_SPLIT_BUTTON) != 0)
                pButton->SetSeparatedDropDown(true);
            // ModifyStyle takes the bits to set first and those to clear second, the reverse of
            // CWnd::ModifyStyle.
            if ((dwFlags & FLAG_HIDDEN) != 0)
                pButton->ModifyStyle(CExtBarButton::STYLE_HIDDEN, 0);
            else
                pButton->ModifyStyle(0, CExtBarButton::STYLE_HIDDEN);
        }
        else
        {
            pButton = pPage->CreateButtonFromNode(pPage, this, this);
            if (pButton == nullptr)
                return nullptr;
        }
        if (pParentButton != nullptr)
            pParentButton->ChildInsert(-1, pButton);
    }
    catch (CException* pException)
    {
        pException->Delete();
        DiscardButton(pButton);
        return nullptr;
    }
    return pButton;
}

void CExtRibbonNode::DiscardButton(CExtBarButton* pButton)
{
    if (pButton == nullptr)
        return;
    // The parent must let go first, or it would keep a pointer to a deleted button. The false
    // argument leaves the deletion to this method.
    if (CExtBarButton* pParent = dynamic_cast<CExtBarButton*>(pButton->GetParentButton()))
    {
        const int nIndex = pParent->ChildFind(pButton);
        if (nIndex >= 0)
            pParent->ChildRemove(nIndex, 1, false);
    }
    // The children are detached, not deleted: their own CreateButtons has already put them into
    // the page.
    pButton->ChildRemove(0, -1, false);
    delete pButton;
}

bool CExtRibbonNode::InsertOwnButton(CExtRibbonPage* pPage, CExtBarButton* pOwnButton)
{
    // No button counts as success, since CreateButtons passes null when bCreateOwn is false.
    if (pOwnButton == nullptr)
        return true;
    if (pPage->InsertButton(-1, pOwnButton, false))
        return true;
    // After a false result pOwnButton is gone and the caller must not use it.
    DiscardButton(pOwnButton);
    return false;
}

bool CExtRibbonNode::CreateChildButtons(CExtRibbonPage* pPage, CExtBarButton* pParentButton, CExtBarButton* pOwnButton,
                                        bool bTakeHiddenOfMdi)
{
    for (int i = 0; i < GetNodeCount(); ++i)
    {
        CExtCustomizeCmdTreeNode* pChild = ElementAt(i);
        // Hidden children are skipped just when this node has no parent button; below one they get
        // a button, which CreateButton may mark hidden. The children are hung on pOwnButton, not
        // on pParentButton.
        const bool bTaken = pParentButton != nullptr || (pChild->GetFlags() & FLAG_HIDDEN) == 0 ||
                            (bTakeHiddenOfMdi && pChild->IsKindOf(RUNTIME_CLASS(CExtRibbonNodeMdiRightButtons)));
        CExtRibbonNode* pRibbonChild = dynamic_cast<CExtRibbonNode*>(pChild);
        if (!bTaken || pRibbonChild == nullptr)
            continue;
        if (!pRibbonChild->CreateButtons(pPage, pOwnButton, true))
            return false;
    }
    return true;
}

bool CExtRibbonNode::CreateButtons(CExtRibbonPage* pPage, CExtBarButton* pParentButton, bool bCreateOwn)
{
    if (pPage == nullptr)
        return false;
    CExtCustomizeCmdTreeNode* pParent = ParentCmdNode();
    // A parent that wants no child buttons is no failure, so the siblings' creation goes on.
    if (pParent != nullptr && (pParent->GetFlags() & FLAG_NO_CHILD_BUTTONS) != 0)
        return true;
    CExtBarButton* pOwnButton = bCreateOwn ? CreateButton(pPage, pParentButton) : nullptr;
    // An entry directly under the quick access collection gets its own button but none for its
    // children.
    if (pParent == nullptr || !pParent->IsKindOf(RUNTIME_CLASS(CExtRibbonNodeQuickAccessButtonsCollection)))
    {
        if (!CreateChildButtons(pPage, pParentButton, pOwnButton))
        {
            DiscardButton(pOwnButton);
            return false;
        }
    }
    // For a node A with children B and C the page receives B, C, then A.
    return InsertOwnButton(pPage, pOwnButton);
}
