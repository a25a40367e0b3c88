// CExtRibbonPage: the button lists and the metrics and group geometry the
// groups ask of their page.
#include "toolkit/ribbon/ribbon_page.h"

#include "toolkit/ribbon/ribbon_button.h"
#include "toolkit/ribbon/ribbon_button_group.h"
#include "toolkit/ribbon/ribbon_button_kinds.h"
#include "toolkit/ribbon/ribbon_node_kinds.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CExtRibbonPage, CExtMenuControlBar)

namespace {

CExtPaintManager* PageTheme()
{
    return g_PaintManager.GetPM();
}

template <class T>
T* ListAt(const std::vector<T*>& list, int nIndex)
{
    return nIndex >= 0 && nIndex < static_cast<int>(list.size()) ? list[static_cast<size_t>(nIndex)] : nullptr;
}

template <class T>
int ListFind(const std::vector<T*>& list, const CExtBarButton* pButton)
{
    if (pButton == nullptr)
        return -1;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == pButton)
            return static_cast<int>(i);
    return -1;
}

bool IsHiddenButton(const CExtBarButton* pButton)
{
    return (pButton->GetStyle() & CExtBarButton::STYLE_HIDDEN) != 0;
}

} // namespace

CExtRibbonPage::CExtRibbonPage() = default;

CExtRibbonPage::~CExtRibbonPage()
{
    RemoveAllButtons();
}

// ---- buttons -------------------------------------------------------------------------

bool CExtRibbonPage::InsertButton(int nIndex, CExtBarButton* pButton, bool bRelayout)
{
    if (!CExtMenuControlBar::InsertButton(nIndex, pButton, bRelayout))
        return false;
    if (pButton->GetParentButton() != nullptr)
        return true;
    if (pButton->IsKindOf(RUNTIME_CLASS(CExtRibbonButtonTabPage)))
    {
        m_arrTabButtons.push_back(pButton);
        return true;
    }
    CExtCustomizeCmdTreeNode* pNode = pButton->GetCmdNode();
    CExtCustomizeCmdTreeNode* pParentNode = pNode != nullptr ? pNode->GetParentNode() : nullptr;
    if (pParentNode != nullptr && pParentNode->IsKindOf(RUNTIME_CLASS(CExtRibbonNodeRightButtonsCollection)))
        m_arrRightButtons.push_back(pButton);
    else if (pParentNode != nullptr && pParentNode->IsKindOf(RUNTIME_CLASS(CExtRibbonNodeQuickAccessButtonsCollection)))
        m_arrQatbButtons.push_back(pButton);
    else if (auto* pGroup = dynamic_cast<CExtRibbonButtonGroup*>(pButton))
        m_arrGroupButtons.push_back(pGroup);
    return true;
}

void CExtRibbonPage::RemoveAllButtons()
{
    m_arrGroupButtons.clear();
    m_arrTabButtons.clear();
    m_arrRightButtons.clear();
    m_arrQatbButtons.clear();
    CExtMenuControlBar::RemoveAllButtons();
}

CExtBarButton* CExtRibbonPage::CreateButton(UINT nCmdID, DWORD dwStyle)
{
    return new CExtRibbonButton(this, nCmdID, dwStyle);
}

CExtRibbonButtonGroup* CExtRibbonPage::GetGroupButton(int nIndex) const
{
    return ListAt(m_arrGroupButtons, nIndex);
}

int CExtRibbonPage::FindGroupButton(const CExtBarButton* pButton) const
{
    return ListFind(m_arrGroupButtons, pButton);
}

CExtBarButton* CExtRibbonPage::GetTabButton(int nIndex) const
{
    return ListAt(m_arrTabButtons, nIndex);
}

int CExtRibbonPage::FindTabButton(const CExtBarButton* pButton) const
{
    return ListFind(m_arrTabButtons, pButton);
}

CExtBarButton* CExtRibbonPage::GetRightButton(int nIndex) const
{
    return ListAt(m_arrRightButtons, nIndex);
}

int CExtRibbonPage::FindRightButton(const CExtBarButton* pButton) const
{
    return ListFind(m_arrRightButtons, pButton);
}

int CExtRibbonPage::GetQatbButtonCount(bool bVisibleOnly) const
{
    if (!bVisibleOnly)
        return static_cast<int>(m_arrQatbButtons.size());
    return static_cast<int>(std::count_if(m_arrQatbButtons.begin(), m_arrQatbButtons.end(),
                                          [](const CExtBarButton* p) { return !IsHiddenButton(p); }));
}

CExtBarButton* CExtRibbonPage::GetQatbButton(int nIndex, bool bVisibleOnly) const
{
    if (!bVisibleOnly)
        return ListAt(m_arrQatbButtons, nIndex);
    if (nIndex < 0)
        return nullptr;
    for (CExtBarButton* pButton : m_arrQatbButtons)
    {
        if (IsHiddenButton(pButton))
            continue;
        if (nIndex-- == 0)
            return pButton;
    }
    return nullptr;
}

int CExtRibbonPage::FindQatbButton(const CExtBarButton* pButton, bool bVisibleOnly) const
{
    if (pButton == nullptr)
        return -1;
    int nIndex = 0;
    for (CExtBarButton* pItem : m_arrQatbButtons)
    {
        if (bVisibleOnly && IsHiddenButton(pItem))
            continue;
        if (pItem == pButton)
            return nIndex;
        ++nIndex;
    }
    return -1;
}

CObject* CExtRibbonPage::GetGroupAt(int nIndex)
{
    return GetGroupButton(nIndex);
}

// ---- metrics and group geometry ------------------------------------------------------

CRect CExtRibbonPage::GetGroupMargins(CExtBarButton* pButton)
{
    return GetRibbonButtonMargins(pButton);
}

CRect CExtRibbonPage::GetRibbonButtonMargins(CExtBarButton* pButton)
{
    CRect rc(0, 0, 0, 0);
    if (pButton != nullptr)
        PageTheme()->GetRibbonButtonLayoutPadding(rc, pButton);
    return rc;
}

int CExtRibbonPage::GetGroupGap(CExtBarButton* pGroup, bool bLeading)
{
    if (pGroup == nullptr || pGroup->GetParentButton() != nullptr)
        return 0;
    return PageTheme()->GetRibbonGroupOuterGap(pGroup, bLeading);
}

int CExtRibbonPage::GetGroupAreaHeight(CExtBarButton* pGroup)
{
    return PageTheme()->GetRibbonGroupAreaHeight(pGroup);
}

bool CExtRibbonPage::IsGroupCaptionOnTop(CExtBarButton* pGroup)
{
    return PageTheme()->IsRibbonGroupCaptionAtTop(pGroup);
}

int CExtRibbonPage::GetGroupCaptionHeight(CExtBarButton* pGroup)
{
    if (pGroup == nullptr || pGroup->GetParentButton() != nullptr)
        return 0;
    return PageTheme()->GetRibbonGroupCaptionHeight(pGroup);
}

bool CExtRibbonPage::IsGroupCaptionVisible(CExtBarButton* pGroup)
{
    return pGroup != nullptr && pGroup->GetParentButton() == nullptr;
}

CRect CExtRibbonPage::GetGroupCaptionRect(CExtBarButton* pGroup)
{
    if (pGroup == nullptr || !IsGroupCaptionVisible(pGroup))
        return CRect(0, 0, 0, 0);
    CRect rc = pGroup->GetRect();
    const int nHeight = GetGroupCaptionHeight(pGroup);
    if (IsGroupCaptionOnTop(pGroup))
        rc.bottom = rc.top + nHeight;
    else
        rc.top = rc.bottom - nHeight;
    return rc;
}

CRect CExtRibbonPage::GetGroupContentRect(CExtBarButton* pGroup)
{
    if (pGroup == nullptr)
        return CRect(0, 0, 0, 0);
    CRect rc = pGroup->GetRect();
    if (IsGroupCaptionVisible(pGroup))
    {
        const int nHeight = GetGroupCaptionHeight(pGroup);
        if (IsGroupCaptionOnTop(pGroup))
            rc.top += nHeight;
        else
            rc.bottom -= nHeight;
    }
    const CRect rcMargins = GetGroupMargins(pGroup);
    rc.DeflateRect(rcMargins.left, rcMargins.top, rcMargins.right, rcMargins.bottom);
    return rc;
}

void CExtRibbonPage::GetButtonLayoutFlags(CExtBarButton* pButton, bool& bCentre, bool& bSpread)
{
    bool bCentreInRow = false;
    GetButtonLayoutFlagsEx(pButton, bCentre, bSpread, bCentreInRow);
}

void CExtRibbonPage::GetButtonLayoutFlagsEx(CExtBarButton* pButton, bool& bCentre, bool& bSpread, bool& bCentreInRow)
{
    bCentre = bSpread = bCentreInRow = false;
    CExtCustomizeCmdTreeNode* pNode = pButton != nullptr ? pButton->GetCmdNode() : nullptr;
    if (pNode == nullptr)
        return;
    const DWORD dwFlags = pNode->GetFlags();
    bCentre = (dwFlags & CExtRibbonNode::FLAG_CENTRE) != 0;
    bSpread = (dwFlags & CExtRibbonNode::FLAG_SPREAD) != 0;
    bCentreInRow = (dwFlags & CExtRibbonNode::FLAG_CENTRE_IN_ROW) != 0;
}

bool CExtRibbonPage::CanWidenGroupToCaption(CExtBarButton*)
{
    return true;
}

bool CExtRibbonPage::IsGroupTipEnabled(CExtBarButton* pGroup)
{
    const auto* pRibbonGroup = dynamic_cast<const CExtRibbonButtonGroup*>(pGroup);
    return pRibbonGroup != nullptr && pRibbonGroup->IsCaptionClipped();
}

CFont* CExtRibbonPage::GetButtonFont()
{
    return &PageTheme()->m_FontRibbonA;
}
