// The ribbon node kinds: constructors, defaults, buttons, the archive
// additions of the tab page collection, the gallery and the file node.
#include "toolkit/ribbon/ribbon_node_kinds.h"

#include "toolkit/ribbon/ribbon_button_group.h"
#include "toolkit/ribbon/ribbon_button_kinds.h"
#include "toolkit/ribbon/ribbon_page.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/toolbar/bar_label_button.h"
#include "toolkit/toolbar/mdi_buttons.h"

IMPLEMENT_SERIAL(CExtRibbonNodeTabPageCollection, CExtRibbonNode, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtRibbonNodeTabPage, CExtRibbonNode, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtRibbonNodeGroup, CExtRibbonNode, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtRibbonNodeToolGroup, CExtRibbonNodeGroup, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtRibbonNodeToolButton, CExtRibbonNode, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtRibbonNodeLabel, CExtRibbonNode, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtRibbonNodeDialogLauncher, CExtRibbonNode, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtRibbonNodeContractExpand, CExtRibbonNode, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtRibbonNodeQuickAccessButtonsCollection, CExtRibbonNode, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtRibbonNodeRightButtonsCollection, CExtRibbonNode, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtRibbonNodeMdiRightButtons, CExtRibbonNode, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtRibbonNodeGallery, CExtRibbonNode, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtRibbonNodeFile, CExtRibbonNodeGallery, VERSIONABLE_SCHEMA | 1)

namespace {

// One rule: level 30, the size given.
std::vector<DWORD> SingleRuleAtLevel30(DWORD dwSize)
{
    return std::vector<DWORD>{(dwSize << CExtRibbonNode::RULE_SIZE_SHIFT) | 30};
}

void WriteSizePair(CArchive& ar, const CSize& size)
{
    BYTE block[8];
    const DWORD values[2] = {static_cast<DWORD>(size.cx), static_cast<DWORD>(size.cy)};
    for (int v = 0; v < 2; ++v)
        for (int i = 0; i < 4; ++i)
            block[v * 4 + i] = static_cast<BYTE>(values[v] >> (8 * i));
    ar.Write(block, sizeof(block));
}

CSize ReadSizePair(CArchive& ar)
{
    BYTE block[8];
    if (ar.Read(block, sizeof(block)) != sizeof(block))
        AfxThrowArchiveException(CArchiveException::endOfFile);
    DWORD values[2] = {0, 0};
    for (int v = 0; v < 2; ++v)
        for (int i = 0; i < 4; ++i)
            values[v] |= static_cast<DWORD>(block[v * 4 + i]) << (8 * i);
    return CSize(static_cast<LONG>(values[0]), static_cast<LONG>(values[1]));
}

} // namespace

// ---- tab pages -----------------------------------------------------------------------

CExtRibbonNodeTabPageCollection::CExtRibbonNodeTabPageCollection(CExtCustomizeCmdTreeNode* pParentNode)
    : CExtRibbonNode(0, 0, pParentNode), m_nSelectedPage(-1)
{}

void CExtRibbonNodeTabPageCollection::Serialize(CArchive& ar)
{
    CExtRibbonNode::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << LONG(GetSelectedPage());
        return;
    }
    LONG nSelected = -1;
    ar >> nSelected;
    SetSelectedPage(nSelected);
}

void CExtRibbonNodeTabPageCollection::AssignFrom(const CExtCustomizeCmdTreeNode& other)
{
    if (&other == this)
        return;
    CExtRibbonNode::AssignFrom(other);
    const auto* pCollection = dynamic_cast<const CExtRibbonNodeTabPageCollection*>(&other);
    SetSelectedPage(pCollection != nullptr ? pCollection->GetSelectedPage() : -1);
}

int CExtRibbonNodeTabPageCollection::GetSelectedPage() const
{
    return m_nSelectedPage;
}

void CExtRibbonNodeTabPageCollection::SetSelectedPage(int nIndex)
{
    m_nSelectedPage = nIndex >= 0 && nIndex < GetNodeCount() ? nIndex : -1;
}

bool CExtRibbonNodeTabPageCollection::CreateButtons(CExtRibbonPage* pPage, CExtBarButton*, bool)
{
    for (int i = 0; i < GetNodeCount(); ++i)
    {
        CExtRibbonNode* pChild = dynamic_cast<CExtRibbonNode*>(ElementAt(i));
        if (pChild != nullptr && !pChild->CreateButtons(pPage, nullptr, true))
            return false;
    }
    return true;
}

CExtRibbonNodeTabPage::CExtRibbonNodeTabPage(UINT nCmdID, CExtCustomizeCmdTreeNode* pParentNode, LPCTSTR lpszText,
                                             LPARAM lParam)
    : CExtRibbonNode(nCmdID, nCmdID, pParentNode, 0, lpszText, lpszText, lpszText, lParam)
{}

CRuntimeClass* CExtRibbonNodeTabPage::GetButtonRuntimeClass()
{
    m_arrRules.clear();
    return RUNTIME_CLASS(CExtRibbonButtonTabPage);
}

bool CExtRibbonNodeTabPage::IsSelectedPage() const
{
    const auto* pCollection = dynamic_cast<const CExtRibbonNodeTabPageCollection*>(ParentCmdNode());
    return pCollection != nullptr && pCollection->GetSelectedPage() >= 0 &&
           pCollection->GetSelectedPage() == GetIndexInParent();
}

bool CExtRibbonNodeTabPage::CreateButtons(CExtRibbonPage* pPage, CExtBarButton* pParentButton, bool bCreateOwn)
{
    if (pPage == nullptr || ParentCmdNode() == nullptr)
        return false;
    CExtBarButton* pTabButton = bCreateOwn ? CreateButton(pPage, pParentButton) : nullptr;
    if (IsSelectedPage())
    {
        // The groups stand on the page itself, not inside the tab button.
        for (int i = 0; i < GetNodeCount(); ++i)
        {
            CExtCustomizeCmdTreeNode* pChild = ElementAt(i);
            CExtRibbonNode* pRibbonChild = dynamic_cast<CExtRibbonNode*>(pChild);
            if (pRibbonChild == nullptr || (pParentButton == nullptr && (pChild->GetFlags() & FLAG_HIDDEN) != 0))
                continue;
            if (!pRibbonChild->CreateButtons(pPage, nullptr, true))
            {
                DiscardButton(pTabButton);
                return false;
            }
        }
    }
    if (pTabButton != nullptr)
    {
        pTabButton->SetBasicCmdNode(this);
        pTabButton->SetCmdNode(this);
    }
    return InsertOwnButton(pPage, pTabButton);
}

// ---- groups and their content ---------------------------------------------------------

CExtRibbonNodeGroup::CExtRibbonNodeGroup(UINT nCmdID, CExtCustomizeCmdTreeNode* pParentNode, DWORD dwFlags,
                                         LPCTSTR lpszText, LPARAM lParam)
    : CExtRibbonNode(nCmdID, nCmdID, pParentNode, dwFlags, lpszText, lpszText, lpszText, lParam)
{}

bool CExtRibbonNodeGroup::BuildMenuItemText(ICustomizeCmdListBox* pList, ICustomizeCmdTreeSite* pSite,
                                            CExtCmdItem* pCmdItem, CString& sText, CExtCmdIcon* pIcon, int cx, int cy)
{
    CExtCustomizeCmdTreeNode* pParent = ParentCmdNode();
    if (pParent == nullptr || pParent->IsKindOf(RUNTIME_CLASS(CExtRibbonNodeGroup)))
        return false;
    return CExtRibbonNode::BuildMenuItemText(pList, pSite, pCmdItem, sText, pIcon, cx, cy);
}

CRuntimeClass* CExtRibbonNodeGroup::GetButtonRuntimeClass()
{
    return RUNTIME_CLASS(CExtRibbonButtonGroup);
}

CExtRibbonNodeToolGroup::CExtRibbonNodeToolGroup(UINT nCmdID, CExtCustomizeCmdTreeNode* pParentNode, DWORD dwFlags,
                                                 LPCTSTR lpszText, LPARAM lParam)
    : CExtRibbonNodeGroup(nCmdID, pParentNode, dwFlags, lpszText, lParam)
{}

CRuntimeClass* CExtRibbonNodeToolGroup::GetButtonRuntimeClass()
{
    return RUNTIME_CLASS(CExtRibbonButtonToolGroup);
}

CExtRibbonNodeToolButton::CExtRibbonNodeToolButton(UINT nCmdID, CExtCustomizeCmdTreeNode* pParentNode, DWORD dwFlags,
                                                   LPCTSTR lpszText, LPARAM lParam)
    : CExtRibbonNode(nCmdID, nCmdID, pParentNode, dwFlags, lpszText, lpszText, lpszText, lParam)
{}

void CExtRibbonNodeToolButton::ResetRibbonDefaults()
{
    CExtRibbonNode::ResetRibbonDefaults();
    m_arrRules = SingleRuleAtLevel30(0);
}

CRuntimeClass* CExtRibbonNodeToolButton::GetButtonRuntimeClass()
{
    ResetRibbonDefaults();
    return nullptr;
}

CExtRibbonNodeLabel::CExtRibbonNodeLabel(UINT nCmdID, CExtCustomizeCmdTreeNode* pParentNode, DWORD dwFlags,
                                         LPCTSTR lpszText, LPARAM lParam)
    : CExtRibbonNode(nCmdID, nCmdID, pParentNode, dwFlags, lpszText, lpszText, lpszText, lParam)
{}

void CExtRibbonNodeLabel::ResetRibbonDefaults()
{
    CExtRibbonNode::ResetRibbonDefaults();
    m_arrRules = SingleRuleAtLevel30(1);
}

CRuntimeClass* CExtRibbonNodeLabel::GetButtonRuntimeClass()
{
    ResetRibbonDefaults();
    return RUNTIME_CLASS(CExtBarLabelButton);
}

CExtRibbonNodeDialogLauncher::CExtRibbonNodeDialogLauncher(UINT nCmdID, CExtCustomizeCmdTreeNode* pParentNode,
                                                           LPARAM lParam)
    : CExtRibbonNode(nCmdID, nCmdID, pParentNode, 0, nullptr, nullptr, nullptr, lParam)
{}

void CExtRibbonNodeDialogLauncher::ResetRibbonDefaults()
{
    CExtRibbonNode::ResetRibbonDefaults();
    m_arrRules = SingleRuleAtLevel30(0);
}

CRuntimeClass* CExtRibbonNodeDialogLauncher::GetButtonRuntimeClass()
{
    ResetRibbonDefaults();
    return RUNTIME_CLASS(CExtRibbonButtonDialogLauncher);
}

CExtRibbonNodeContractExpand::CExtRibbonNodeContractExpand(CExtCustomizeCmdTreeNode* pParentNode, DWORD dwFlags,
                                                           LPARAM lParam)
    : CExtRibbonNode(kContractExpandCmdID, kContractExpandCmdID, pParentNode, dwFlags, nullptr, nullptr, nullptr,
                     lParam)
{}

void CExtRibbonNodeContractExpand::ResetRibbonDefaults()
{
    CExtRibbonNode::ResetRibbonDefaults();
    m_arrRules = SingleRuleAtLevel30(0);
}

CRuntimeClass* CExtRibbonNodeContractExpand::GetButtonRuntimeClass()
{
    ResetRibbonDefaults();
    return RUNTIME_CLASS(CExtRibbonContractExpandButton);
}

// ---- collections and the MDI buttons --------------------------------------------------

CExtRibbonNodeQuickAccessButtonsCollection::CExtRibbonNodeQuickAccessButtonsCollection(
    CExtCustomizeCmdTreeNode* pParentNode)
    : CExtRibbonNode(0, 0, pParentNode)
{}

bool CExtRibbonNodeQuickAccessButtonsCollection::CreateButtons(CExtRibbonPage* pPage, CExtBarButton*, bool)
{
    for (int i = 0; i < GetNodeCount(); ++i)
    {
        CExtRibbonNode* pChild = dynamic_cast<CExtRibbonNode*>(ElementAt(i));
        if (pChild != nullptr && !pChild->CreateButtons(pPage, nullptr, true))
            return false;
    }
    return true;
}

CExtRibbonNodeRightButtonsCollection::CExtRibbonNodeRightButtonsCollection(CExtCustomizeCmdTreeNode* pParentNode)
    : CExtRibbonNode(0, 0, pParentNode)
{}

bool CExtRibbonNodeRightButtonsCollection::CreateButtons(CExtRibbonPage* pPage, CExtBarButton* pParentButton, bool)
{
    for (int i = 0; i < GetNodeCount(); ++i)
    {
        CExtCustomizeCmdTreeNode* pChild = ElementAt(i);
        const bool bTaken = pParentButton != nullptr || (pChild->GetFlags() & FLAG_HIDDEN) == 0 ||
                            pChild->IsKindOf(RUNTIME_CLASS(CExtRibbonNodeMdiRightButtons));
        CExtRibbonNode* pRibbonChild = dynamic_cast<CExtRibbonNode*>(pChild);
        if (bTaken && pRibbonChild != nullptr && !pRibbonChild->CreateButtons(pPage, nullptr, true))
            return false;
    }
    return true;
}

CExtRibbonNodeMdiRightButtons::CExtRibbonNodeMdiRightButtons(CExtCustomizeCmdTreeNode* pParentNode, LPARAM lParam)
    : CExtRibbonNode(0, 0, pParentNode, 0, nullptr, nullptr, nullptr, lParam)
{}

CRuntimeClass* CExtRibbonNodeMdiRightButtons::GetButtonRuntimeClass()
{
    m_arrRules.clear();
    return RUNTIME_CLASS(CExtBarMdiRightButton);
}

CExtBarButton* CExtRibbonNodeMdiRightButtons::CreateButton(CExtRibbonPage* pPage, CExtBarButton* pParentButton)
{
    CExtBarButton* pButton = CExtRibbonNode::CreateButton(pPage, pParentButton);
    if (pButton != nullptr)
        pButton->ModifyStyle(CExtBarButton::STYLE_HIDDEN, CExtBarButton::STYLE_SEPARATOR);
    return pButton;
}

// ---- galleries and the file node --------------------------------------------------------

CExtRibbonNodeGallery::PopupHook CExtRibbonNodeGallery::g_pfnPopupHook = nullptr;

CExtRibbonNodeGallery::CExtRibbonNodeGallery(UINT nCmdID, CExtCustomizeCmdTreeNode* pParentNode, DWORD dwFlags,
                                             LPCTSTR lpszTextToolbar, LPCTSTR lpszTextMenu, LPCTSTR lpszName,
                                             LPARAM lParam)
    : CExtRibbonNode(nCmdID, nCmdID, pParentNode, dwFlags, lpszTextToolbar, lpszTextMenu, lpszName, lParam)
{
    CExtRibbonNodeGallery::ResetRibbonDefaults();
}

void CExtRibbonNodeGallery::ResetRibbonDefaults()
{
    CExtRibbonNode::ResetRibbonDefaults();
    m_arrSizePairs[0] = CSize(382, 315);
    m_arrSizePairs[1] = CSize(40, 60);
    m_arrSizePairs[2] = CSize(-1, -1);
}

CSize CExtRibbonNodeGallery::GetSizePair(int nIndex) const
{
    return nIndex >= 0 && nIndex < kSizePairCount ? m_arrSizePairs[nIndex] : CSize(-1, -1);
}

void CExtRibbonNodeGallery::SetSizePair(int nIndex, const SIZE& size)
{
    if (nIndex >= 0 && nIndex < kSizePairCount)
        m_arrSizePairs[nIndex] = size;
}

void CExtRibbonNodeGallery::Serialize(CArchive& ar)
{
    CExtRibbonNode::Serialize(ar);
    if (ar.IsStoring())
    {
        for (const CSize& size : m_arrSizePairs)
            WriteSizePair(ar, size);
        return;
    }
    CSize arrRead[kSizePairCount];
    for (CSize& size : arrRead)
        size = ReadSizePair(ar);
    for (int i = 0; i < kSizePairCount; ++i)
        m_arrSizePairs[i] = arrRead[i];
}

void CExtRibbonNodeGallery::AssignFrom(const CExtCustomizeCmdTreeNode& other)
{
    if (&other == this)
        return;
    CExtRibbonNode::AssignFrom(other);
    FixCommandIds();
    if (const auto* pGallery = dynamic_cast<const CExtRibbonNodeGallery*>(&other))
    {
        for (int i = 0; i < kSizePairCount; ++i)
            m_arrSizePairs[i] = pGallery->m_arrSizePairs[i];
    }
    else
        ResetRibbonDefaults();
}

CRuntimeClass* CExtRibbonNodeGallery::GetButtonRuntimeClass()
{
    return RUNTIME_CLASS(CExtRibbonButtonGallery);
}

bool CExtRibbonNodeGallery::CreateButtons(CExtRibbonPage* pPage, CExtBarButton* pParentButton, bool bCreateOwn)
{
    if (pPage == nullptr)
        return false;
    CExtBarButton* pOwnButton = bCreateOwn ? CreateButton(pPage, pParentButton) : nullptr;
    return InsertOwnButton(pPage, pOwnButton);
}

bool CExtRibbonNodeGallery::OnMenuItemInitializing(CExtPopupMenuWnd* pMenu, CExtPopupMenuWnd::MENUITEMDATA& item,
                                                   int nItemIndex)
{
    if (g_pfnPopupHook != nullptr && g_pfnPopupHook(*this, pMenu, item, nItemIndex))
        return true;
    return CExtRibbonNode::OnMenuItemInitializing(pMenu, item, nItemIndex);
}

CExtRibbonNodeFile::CExtRibbonNodeFile(CExtCustomizeCmdTreeNode* pParentNode) : CExtRibbonNodeGallery(0, pParentNode)
{
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    const CSize sizeFileMenu(pPM != nullptr ? pPM->UiScale(350, 0) : 350, pPM != nullptr ? pPM->UiScale(330, 1) : 330);
    for (CSize& size : m_arrSizePairs)
        size = sizeFileMenu;
    m_dwRibbonStyle |= 0x00E00000;
}

void CExtRibbonNodeFile::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ModifyFlagsEx(kFlagExKeyTips, 0);
    CExtRibbonNodeGallery::Serialize(ar);
    if ((GetFlagsEx() & kFlagExKeyTips) == 0)
        return;
    if (ar.IsStoring())
    {
        m_keyTips[0].Serialize(ar);
        m_keyTips[1].Serialize(ar);
        return;
    }
    CExtCustomizeCmdKeyTip arrRead[2];
    arrRead[0].Serialize(ar);
    arrRead[1].Serialize(ar);
    m_keyTips[0] = arrRead[0];
    m_keyTips[1] = arrRead[1];
}
