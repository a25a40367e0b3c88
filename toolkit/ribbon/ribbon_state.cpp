// The ribbon's part of the customize state: the page's flags (quick access
// tool bar above, ribbon expanded) after the site's own record, and the bar's
// quick access list (built-in count, the (command, code) pairs, the nodes the
// user added). Loading reads and checks the whole record before it changes
// anything, so that a damaged or hostile archive (an application may keep
// the state in the registry) leaves the bar as it was.
#include "toolkit/ribbon/ribbon_bar.h"

#include "toolkit/ribbon/ribbon_node.h"
#include "toolkit/ribbon/ribbon_node_kinds.h"

#include <memory>
#include <vector>

namespace {

// Ribbon flags of the state record.
constexpr DWORD kStateQatbAbove = 0x1;
constexpr DWORD kStateExpanded = 0x2;
// Entry codes: a button the user added, a built-in one shown or hidden.
constexpr DWORD kEntryUserAdded = 0;
constexpr DWORD kEntryBuiltInShown = 1;
constexpr DWORD kEntryBuiltInHidden = 3;
// No ribbon holds this many quick access buttons; a record that claims more
// is damaged.
constexpr DWORD_PTR kMaxStateEntries = 4096;

DWORD RibbonFlagsOf(const CExtRibbonPage& page)
{
    return (page.IsQatbAboveRibbon() ? kStateQatbAbove : 0) | (page.IsExpanded() ? kStateExpanded : 0);
}

void ApplyRibbonFlags(CExtRibbonPage& page, DWORD dwFlags)
{
    page.SetQatbAboveRibbon((dwFlags & kStateQatbAbove) != 0, false);
    page.SetExpanded((dwFlags & kStateExpanded) != 0, false);
}

// The loaded nodes until they are handed over to the tree.
using LoadedNodes = std::vector<std::unique_ptr<CExtRibbonNode>>;

struct QatbRecord
{
    std::vector<DWORD> arrEntries;
    LoadedNodes arrNodes;
};

// Fields 3 to 6, checked: an even, bounded entry list and ribbon nodes only.
// Raises the archive exception for anything else; what was read is freed.
void ReadQatbRecord(CArchive& ar, QatbRecord& record)
{
    DWORD dwBuiltIn = 0;
    ar >> dwBuiltIn;
    const DWORD_PTR nEntries = ar.ReadCount();
    if (nEntries % 2 != 0 || nEntries > kMaxStateEntries * 2)
        AfxThrowArchiveException(CArchiveException::badIndex);
    record.arrEntries.reserve(nEntries);
    for (DWORD_PTR i = 0; i < nEntries; ++i)
    {
        DWORD dw = 0;
        ar >> dw;
        record.arrEntries.push_back(dw);
    }
    DWORD dwNodes = 0;
    ar >> dwNodes;
    if (dwNodes > kMaxStateEntries)
        AfxThrowArchiveException(CArchiveException::badIndex);
    for (DWORD i = 0; i < dwNodes; ++i)
    {
        UINT nSchema = 0;
        CRuntimeClass* pClass = ar.ReadClass(nullptr, &nSchema);
        // The class is checked before anything is made of it.
        if (pClass == nullptr || !pClass->IsDerivedFrom(RUNTIME_CLASS(CExtRibbonNode)))
            AfxThrowArchiveException(CArchiveException::badClass);
        std::unique_ptr<CObject> pObject(pClass->CreateObject());
        if (pObject == nullptr || !pObject->IsKindOf(RUNTIME_CLASS(CExtRibbonNode)))
            AfxThrowArchiveException(CArchiveException::badClass);
        ar.SetObjectSchema(nSchema);
        pObject->Serialize(ar);
        record.arrNodes.emplace_back(static_cast<CExtRibbonNode*>(pObject.release()));
    }
}

} // namespace

// Loading, the site empties its menu bar and builds it again from the menu
// contexts; the page is its site's menu bar, but its buttons come from its
// tree: it stands aside meanwhile.
struct CExtRibbonPage::MenuBarAside
{
    explicit MenuBarAside(CExtRibbonPage& page) : m_pRef(page.m_pMenuBar), m_pSaved(page.m_pMenuBar)
    {
        if (m_pRef == &page)
            m_pRef = nullptr;
    }
    ~MenuBarAside() { m_pRef = m_pSaved; }
    MenuBarAside(const MenuBarAside&) = delete;
    MenuBarAside& operator=(const MenuBarAside&) = delete;
    CExtToolControlBar*& m_pRef;
    CExtToolControlBar* m_pSaved;
};

bool CExtRibbonPage::SerializeSiteState(CArchive& ar, bool bRethrow)
{
    MenuBarAside aside(*this);
    return CExtCustomizeSite::SerializeState(ar, bRethrow);
}

void CExtRibbonPage::ApplySiteState(const LoadedState& loaded)
{
    MenuBarAside aside(*this);
    ApplyLoadedState(loaded);
}

bool CExtRibbonPage::SerializeState(CArchive& ar, bool bRethrow)
{
    try
    {
        if (ar.IsStoring())
        {
            if (!SerializeSiteState(ar, bRethrow))
                return false;
            ar << RibbonFlagsOf(*this);
            return true;
        }
        // The site's record and the flags are read before anything changes.
        const std::shared_ptr<LoadedState> pSite = ReadStateChecked(ar);
        DWORD dwFlags = 0;
        ar >> dwFlags;
        ApplySiteState(*pSite);
        ResetLayoutCache();
        ApplyRibbonFlags(*this, dwFlags);
        return true;
    }
    catch (CException* pException)
    {
        if (bRethrow)
            throw;
        pException->Delete();
        return false;
    }
}

bool CExtRibbonBar::SerializeState(CArchive& ar, bool bRethrow)
{
    if (ar.IsStoring())
    {
        if (!CExtRibbonPage::SerializeState(ar, bRethrow))
            return false;
        std::vector<DWORD> arrEntries;
        std::vector<CExtRibbonNode*> arrUserNodes;
        DWORD dwBuiltIn = 0;
        for (int i = 0; i < GetQatbButtonCount(); ++i)
        {
            CExtBarButton* pButton = GetQatbButton(i);
            if (pButton == m_pChevron)
                continue;
            CExtCustomizeCmdTreeNode* pNode = pButton->GetCmdNode(false);
            if (pNode == nullptr || !pNode->IsKindOf(RUNTIME_CLASS(CExtRibbonNode)))
                continue;
            arrEntries.push_back(pButton->GetCmdID(false));
            if ((pNode->GetFlags() & kUserQatbNodeFlag) != 0)
            {
                arrEntries.push_back(kEntryUserAdded);
                arrUserNodes.push_back(static_cast<CExtRibbonNode*>(pNode));
                continue;
            }
            arrEntries.push_back((pButton->GetStyle() & CExtBarButton::STYLE_HIDDEN) != 0 ? kEntryBuiltInHidden
                                                                                          : kEntryBuiltInShown);
            ++dwBuiltIn;
        }
        ar << dwBuiltIn;
        ar.WriteCount(arrEntries.size());
        for (DWORD dw : arrEntries)
            ar << dw;
        ar << DWORD(arrUserNodes.size());
        for (CExtRibbonNode* pNode : arrUserNodes)
        {
            ar.WriteClass(pNode->GetRuntimeClass());
            pNode->Serialize(ar);
        }
        return true;
    }

    // Loading: the site's record, the flags and the quick access record are
    // all read and checked before the site or the ribbon changes.
    std::shared_ptr<LoadedState> pSite;
    DWORD dwFlags = 0;
    QatbRecord record;
    try
    {
        pSite = ReadStateChecked(ar);
        ar >> dwFlags;
        ReadQatbRecord(ar, record);
        ApplySiteState(*pSite);
    }
    catch (CException* pException)
    {
        if (bRethrow)
            throw;
        pException->Delete();
        return false;
    }

    ResetLayoutCache();
    ApplyRibbonFlags(*this, dwFlags);

    // The user's buttons now on the bar go; the built-in ones are shown.
    std::vector<CExtBarButton*> arrQatb(m_arrQatbButtons.begin(), m_arrQatbButtons.end());
    for (CExtBarButton* pButton : arrQatb)
    {
        if (pButton == m_pChevron)
            continue;
        CExtCustomizeCmdTreeNode* pNode = pButton->GetCmdNode(true);
        if (pNode != nullptr && (pNode->GetFlags() & kUserQatbNodeFlag) != 0)
            RemoveUserQatbButton(pButton);
        else
            pButton->ModifyStyle(0, CExtBarButton::STYLE_HIDDEN);
    }

    CExtCustomizeCmdTreeNode* pCollection = GetQatbCollectionNode();
    size_t nNextNode = 0;
    int nBuiltIn = 0;
    for (size_t i = 0; i + 1 < record.arrEntries.size(); i += 2)
    {
        const DWORD dwCmdID = record.arrEntries[i];
        const DWORD dwCode = record.arrEntries[i + 1];
        if ((dwCode & 0x1) == 0)
        {
            if (nNextNode >= record.arrNodes.size() || pCollection == nullptr)
                continue;
            CExtRibbonNode* pNode = record.arrNodes[nNextNode++].release();
            pNode->SetSizeRules({kUserQatbSizeRule});
            pNode->ModifyFlags(kUserQatbNodeFlag);
            pCollection->InsertNode(this, pNode);
            CExtBarButton* pButton = pNode->CreateButton(this, nullptr);
            if (pButton == nullptr)
            {
                pNode->RemoveSelf(this);
                continue;
            }
            pButton->SetBasicCmdNode(pNode);
            pButton->SetCmdNode(pNode);
            if (!AppendQatbButton(pButton))
                pNode->RemoveSelf(this);
            continue;
        }
        if (nBuiltIn < GetQatbButtonCount())
        {
            CExtBarButton* pButton = GetQatbButton(nBuiltIn);
            if (pButton != m_pChevron && pButton->GetCmdID(false) == dwCmdID && (dwCode & 0x2) != 0)
                pButton->ModifyStyle(CExtBarButton::STYLE_HIDDEN);
        }
        ++nBuiltIn;
    }
    // Nodes no entry asked for are freed with the record.
    return true;
}
