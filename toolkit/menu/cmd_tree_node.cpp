/*
 * Implements the node of a customizable command tree: a node owns its child nodes, its tips and
 * its icon, and holds a basic and an effective command id plus texts, sizes and display flags.
 * Trees are filled from a Windows menu, from a command item, from an archive or by copying, and
 * all of these attach children through InsertNode, which sets the parent link and the popup flag.
 * RegisterCommands then walks the tree and writes ids, texts, flags and icons into a command
 * profile. The getters for text and icon choose between the node's own data and the command
 * item's, depending on the display style bits. Deleting a node deletes its subtree, so a node
 * inside a tree has to leave through RemoveNodes or RemoveSelf.
 */
#include "toolkit/menu/cmd_tree_node.h"

#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/base/cmd_profile.h"
#include "toolkit/theme/core/archive_clone.h"
#include "toolkit/theme/core/customize_cmd_key_tip.h"
#include "toolkit/theme/core/customize_cmd_screen_tip.h"

#include <mbstring.h>

// VERSIONABLE_SCHEMA makes MFC hand an object with another schema number to Serialize instead of
// rejecting it. Serialize does not ask for that number, so a change of the record layout needs a
// new number here and a branch there.
IMPLEMENT_SERIAL(CExtCustomizeCmdTreeNode, CObject, VERSIONABLE_SCHEMA | 1)

namespace {
// Command-item flags the node flags mirror.
constexpr DWORD kItemPopupCommand = 0x00000100;
constexpr DWORD kItemBasicCommand = 0x00000010;
// When an item has this bit, the icon getters take the item's icon and pass over the one stored in
// the node.
constexpr DWORD kItemUsesOwnIcon = 0x00000200;
constexpr DWORD kItemTextField = 0x00000400;
// The combo and date patterns both contain the text field bit 0x400, so they must be compared as
// whole patterns and tested before the plain text field.
constexpr DWORD kItemComboField = 0x00001400;
constexpr DWORD kItemDateField = 0x10000400;

// Used in both directions: kNodeItemFlags carries node flags to the command item on registration,
// and the tables in InitFromCmdItem carry item flags to the node.
struct NodeItemFlagPair
{
    DWORD node;
    DWORD item;
};

// Node flags and the command-item flags they stand for; a pair of several
// bits counts when all of them are set.
constexpr NodeItemFlagPair kNodeItemFlags[] = {
    {0x00000008, 0x00000100}, {0x00000040, 0x00020000}, {0x00000080, 0x00040000}, {0x00000100, 0x00080000},
    {0x00000200, 0x00100000}, {0x00000800, 0x00000400}, {0x00002800, 0x00001400}, {0x00080800, 0x10000400},
    {0x00001000, 0x00000800}, {0x00004000, 0x00002000}, {0x00008000, 0x00004000}, {0x00010000, 0x00008000},
    {0x00020000, 0x00010000}, {0x00040000, 0x00200000}, {0x00100000, 0x20000000}, {0x02000000, 0x40000000},
    {0x04000000, 0x80000000},
};

// Needed for patterns of several bits: 0x0800 tested against 0x2800 gives false, where a plain
// non-zero test would accept it.
bool NodeHasAllBits(DWORD dwValue, DWORD dwBits)
{
    return (dwValue & dwBits) == dwBits;
}

// Null when there is no item, the item has no profile, or its icon index is negative. The icon
// stays the profile's property, so callers must not delete it.
CExtCmdIcon* CmdItemIconOf(const CExtCmdItem* pCmdItem)
{
    if (pCmdItem == nullptr || pCmdItem->m_nIconIdx < 0 || pCmdItem->m_pProfile == nullptr)
        return nullptr;
    return pCmdItem->m_pProfile->GetIconAt(pCmdItem->m_nIconIdx);
}

// LF as a space, CR removed, runs of spaces as one, blanks trimmed.
CString NormalizeCommandText(const CString& sText)
{
    // Built character by character so that a space made from LF also joins a run: "Save\r\n  As"
    // drops the CR, turns LF into a space, skips the two spaces after it and ends as "Save As". A
    // tab inside the text is kept; at the ends it is trimmed.
    CString sOut;
    for (int i = 0; i < sText.GetLength(); ++i)
    {
        TCHAR ch = sText[i];
        if (ch == '\r')
            continue;
        if (ch == '\n')
            ch = ' ';
        if (ch == ' ' && !sOut.IsEmpty() && sOut[sOut.GetLength() - 1] == ' ')
            continue;
        sOut += ch;
    }
    sOut.Trim(" \r\n\t");
    return sOut;
}

// An exact, case-sensitive comparison. The casts to unsigned char need TCHAR to be a byte, so the
// code relies on a multi-byte build.
bool NodeTextsEqual(const CString& a, LPCTSTR b)
{
    return _mbscmp(reinterpret_cast<const unsigned char*>(static_cast<LPCTSTR>(a)),
                   reinterpret_cast<const unsigned char*>(b)) == 0;
}

// The nesting depth of the node archive being read on this thread.
thread_local int t_nArchiveDepth = 0;

// Limits how deep node records may nest while loading, since each level of children is another
// recursive Serialize call on the stack. The count is per thread, so loads running on different
// threads do not add up.
class ArchiveDepthGuard
{
public:
    ArchiveDepthGuard()
    {
        // The test comes before the increment because a constructor that throws gets no destructor
        // call; counting first would leave the depth one too high for later loads on the thread.
        if (t_nArchiveDepth >= CExtCustomizeCmdTreeNode::kMaxArchiveDepth)
            AfxThrowArchiveException(CArchiveException::badSchema);
        ++t_nArchiveDepth;
    }
    ~ArchiveDepthGuard() { --t_nArchiveDepth; }
    ArchiveDepthGuard(const ArchiveDepthGuard&) = delete;
    ArchiveDepthGuard& operator=(const ArchiveDepthGuard&) = delete;
};

// Reads a class record that must name T or a class derived from it, then
// an object of that class.
template <class T>
T* ReadNodeArchiveObject(CArchive& ar, CRuntimeClass* pRequested)
{
    // ReadClass itself throws when the stored class does not derive from the requested one. The
    // dynamic_cast below also catches a null class and an object that could not be created.
    CRuntimeClass* pClass = ar.ReadClass(pRequested);
    CObject* pObject = pClass != nullptr ? pClass->CreateObject() : nullptr;
    T* pTyped = dynamic_cast<T*>(pObject);
    if (pTyped == nullptr)
    {
        delete pObject;
        AfxThrowArchiveException(CArchiveException::badClass);
    }
    // Until the return the new object has no other owner, so a failed read has to delete it here
    // before the exception goes on. For a node this also frees the children and tips it had read
    // so far.
    try
    {
        pTyped->Serialize(ar);
    }
    catch (...)
    {
        delete pTyped;
        throw;
    }
    return pTyped;
}

// Writes the class record and then the body directly, without the pointer tracking of
// CArchive::WriteObject. The counterpart is ReadNodeArchiveObject; reading such a record with
// ReadObject would not match.
void WriteNodeArchiveObject(CArchive& ar, CObject& object)
{
    ar.WriteClass(object.GetRuntimeClass());
    object.Serialize(ar);
}
} // namespace

// Null texts become empty strings, and an empty icon counts as none. The parent is stored as a
// link only: the node is not added to the parent's child list, which is InsertNode's task.
CExtCustomizeCmdTreeNode::CExtCustomizeCmdTreeNode(UINT nCmdIdBasic, UINT nCmdIdEffective,
                                                   CExtCustomizeCmdTreeNode* pParentNode, DWORD dwFlags,
                                                   LPCTSTR lpszTextToolbar, LPCTSTR lpszTextMenu, LPCTSTR lpszName,
                                                   LPARAM lParam, const CExtCmdIcon* pIcon, int nTextFieldWidth,
                                                   int nDropDownWidth, int nDropDownHeight)
    : m_nCmdIdBasic(nCmdIdBasic), m_nCmdIdEffective(nCmdIdEffective), m_pParentNode(pParentNode), m_dwFlags(dwFlags),
      m_dwFlagsEx(0), m_sTextToolbar(lpszTextToolbar != nullptr ? lpszTextToolbar : ""),
      m_sTextMenu(lpszTextMenu != nullptr ? lpszTextMenu : ""), m_sName(lpszName != nullptr ? lpszName : ""),
      m_lParam(lParam), m_nTextFieldWidth(nTextFieldWidth), m_nDropDownWidth(nDropDownWidth),
      m_nDropDownHeight(nDropDownHeight), m_pKeyTip{nullptr, nullptr}, m_pScreenTip{nullptr, nullptr}
{
    if (pIcon != nullptr && !pIcon->IsEmpty())
        m_icon.AssignFrom(*pIcon);
}

// Frees the subtree and the tips but does not take the node out of its parent's list. A plain
// delete of a node that is still listed would leave the parent with a dangling pointer.
CExtCustomizeCmdTreeNode::~CExtCustomizeCmdTreeNode()
{
    RemoveNodes(0, -1);
    DeleteTips();
}

// The slots are cleared after the delete because Serialize and AssignFrom go on using the node and
// may leave a slot unfilled.
void CExtCustomizeCmdTreeNode::DeleteTips()
{
    for (int i = 0; i < 2; ++i)
    {
        delete m_pKeyTip[i];
        m_pKeyTip[i] = nullptr;
        delete m_pScreenTip[i];
        m_pScreenTip[i] = nullptr;
    }
}

// One function for both directions, with a record order that the two halves must keep in step:
// ids, flags, optional extended flags with tips, texts, numbers, extra text, children, icon. The
// parent link is not stored.
void CExtCustomizeCmdTreeNode::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring())
    {
        // Which tips follow is worked out from the slots at the time of storing. The presence bits
        // in m_dwFlagsEx date from the last load and may be stale, for instance after
        // DetachKeyTip, so they are masked out and replaced.
        DWORD dwPresence = 0;
        if (m_pKeyTip[0] != nullptr)
            dwPresence |= __ECTN_EX_KEY_TIP_FIRST;
        if (m_pKeyTip[1] != nullptr)
            dwPresence |= __ECTN_EX_KEY_TIP_SECOND;
        if (m_pScreenTip[0] != nullptr)
            dwPresence |= __ECTN_EX_SCREEN_TIP_FIRST;
        if (m_pScreenTip[1] != nullptr)
            dwPresence |= __ECTN_EX_SCREEN_TIP_SECOND;
        const DWORD dwFlagsEx = (m_dwFlagsEx & ~__ECTN_EX_TIP_PRESENCE) | dwPresence;
        const bool bStoredEx = m_dwFlagsEx != 0 || dwPresence != 0;
        // The __ECTN_STORED_EX bit tells the reader whether a second flag word follows, so it is
        // set or cleared here to match what is written. The member itself stays unchanged.
        const DWORD dwFlags =
            bStoredEx ? (m_dwFlags | DWORD(__ECTN_STORED_EX)) : (m_dwFlags & ~DWORD(__ECTN_STORED_EX));
        ar << DWORD(m_nCmdIdBasic) << DWORD(m_nCmdIdEffective) << dwFlags;
        if (bStoredEx)
        {
            ar << dwFlagsEx;
            // Tips go out in a fixed order, first and second key tip and then first and second
            // screen tip. The reader takes them in the same order, guided by the presence bits.
            if (m_pKeyTip[0] != nullptr)
                WriteNodeArchiveObject(ar, *m_pKeyTip[0]);
            if (m_pKeyTip[1] != nullptr)
                WriteNodeArchiveObject(ar, *m_pKeyTip[1]);
            if (m_pScreenTip[0] != nullptr)
                WriteNodeArchiveObject(ar, *m_pScreenTip[0]);
            if (m_pScreenTip[1] != nullptr)
                WriteNodeArchiveObject(ar, *m_pScreenTip[1]);
        }
        ar << m_sTextToolbar << m_sTextMenu << m_sName << m_sText4 << m_sText5;
        // These values take 32 bits each in the record. The reader fetches them as LONG, so
        // negative values survive: a drop-down width of -2 is written as 0xFFFFFFFE and comes back
        // as -2.
        ar << DWORD(m_lParam) << DWORD(m_nTextFieldWidth) << DWORD(m_nDropDownWidth) << DWORD(m_nDropDownHeight);
        ar << m_sExtra;
        ar << DWORD(m_arrNodes.GetSize());
        for (INT_PTR i = 0; i < m_arrNodes.GetSize(); ++i)
            WriteNodeArchiveObject(ar, *m_arrNodes[i]);
        m_icon.Serialize(ar);
        return;
    }

    // Held for the whole read, so the nested Serialize calls of the children each count one level
    // more. The outermost node is level one.
    ArchiveDepthGuard depth;
    // The link is set again when the parent passes this node to InsertNode, after the node has
    // been read in full.
    m_pParentNode = nullptr;
    DeleteTips();
    // Reset first because a record without __ECTN_STORED_EX holds no extended word, and the node's
    // previous bits would otherwise remain.
    m_dwFlagsEx = 0;
    DWORD dwBasic = 0;
    DWORD dwEffective = 0;
    ar >> dwBasic >> dwEffective >> m_dwFlags;
    m_nCmdIdBasic = dwBasic;
    m_nCmdIdEffective = dwEffective;
    if ((m_dwFlags & __ECTN_STORED_EX) != 0)
    {
        ar >> m_dwFlagsEx;
        if ((m_dwFlagsEx & __ECTN_EX_KEY_TIP_FIRST) != 0)
            m_pKeyTip[0] = ReadNodeArchiveObject<CExtCustomizeCmdKeyTip>(ar, RUNTIME_CLASS(CExtCustomizeCmdKeyTip));
        if ((m_dwFlagsEx & __ECTN_EX_KEY_TIP_SECOND) != 0)
            m_pKeyTip[1] = ReadNodeArchiveObject<CExtCustomizeCmdKeyTip>(ar, RUNTIME_CLASS(CExtCustomizeCmdKeyTip));
        if ((m_dwFlagsEx & __ECTN_EX_SCREEN_TIP_FIRST) != 0)
            m_pScreenTip[0] =
                ReadNodeArchiveObject<CExtCustomizeCmdScreenTip>(ar, RUNTIME_CLASS(CExtCustomizeCmdScreenTip));
        if ((m_dwFlagsEx & __ECTN_EX_SCREEN_TIP_SECOND) != 0)
            m_pScreenTip[1] =
                ReadNodeArchiveObject<CExtCustomizeCmdScreenTip>(ar, RUNTIME_CLASS(CExtCustomizeCmdScreenTip));
    }
    ar >> m_sTextToolbar >> m_sTextMenu >> m_sName >> m_sText4 >> m_sText5;
    LONG nParam = 0;
    LONG nTextFieldWidth = 0;
    LONG nDropDownWidth = 0;
    LONG nDropDownHeight = 0;
    ar >> nParam >> nTextFieldWidth >> nDropDownWidth >> nDropDownHeight;
    m_lParam = nParam;
    m_nTextFieldWidth = nTextFieldWidth;
    m_nDropDownWidth = nDropDownWidth;
    m_nDropDownHeight = nDropDownHeight;
    ar >> m_sExtra;
    // Loading replaces the present children. They are dropped here, after the fields before them
    // have been read, so an earlier read error leaves them in place.
    RemoveNodes(0, -1);
    DWORD dwCount = 0;
    ar >> dwCount;
    // Each child is read before it is appended, so a count beyond the data
    // ends at the archive's end instead of allocating for it.
    for (DWORD i = 0; i < dwCount; ++i)
        InsertNode(nullptr,
                   ReadNodeArchiveObject<CExtCustomizeCmdTreeNode>(ar, RUNTIME_CLASS(CExtCustomizeCmdTreeNode)), -1);
    m_icon.Serialize(ar);
}

// Makes this node a copy of the other, children included, while its own parent link stays as it
// is. Assigning a node to itself does nothing; without that test the children would be deleted
// before they could be copied.
void CExtCustomizeCmdTreeNode::AssignFrom(const CExtCustomizeCmdTreeNode& other)
{
    if (&other == this)
        return;
    RemoveNodes(0, -1);
    m_nCmdIdBasic = other.m_nCmdIdBasic;
    m_nCmdIdEffective = other.m_nCmdIdEffective;
    m_dwFlags = other.m_dwFlags;
    m_dwFlagsEx = other.m_dwFlagsEx;
    // The old tips must go before the slots are overwritten with clones, or they would leak.
    DeleteTips();
    for (int i = 0; i < 2; ++i)
    {
        m_pKeyTip[i] = other.m_pKeyTip[i] != nullptr ? other.m_pKeyTip[i]->Clone() : nullptr;
        m_pScreenTip[i] = other.m_pScreenTip[i] != nullptr ? other.m_pScreenTip[i]->Clone() : nullptr;
    }
    m_sTextToolbar = other.m_sTextToolbar;
    m_sTextMenu = other.m_sTextMenu;
    m_sName = other.m_sName;
    m_sText4 = other.m_sText4;
    m_sText5 = other.m_sText5;
    m_lParam = other.m_lParam;
    if (other.m_icon.IsEmpty())
        m_icon.Empty();
    else
        m_icon.AssignFrom(other.m_icon);
    m_nTextFieldWidth = other.m_nTextFieldWidth;
    // This text is carried by assignment but is not a part of the archive record.
    m_sTextFieldText = other.m_sTextFieldText;
    m_nDropDownWidth = other.m_nDropDownWidth;
    m_nDropDownHeight = other.m_nDropDownHeight;
    m_sExtra = other.m_sExtra;
    for (INT_PTR i = 0; i < other.m_arrNodes.GetSize(); ++i)
    {
        // Each child is duplicated with its subtree, so the two trees share no nodes. The null
        // site means that no insertion is announced.
        CExtCustomizeCmdTreeNode* pChild = other.m_arrNodes[i]->CloneThroughArchive();
        if (pChild != nullptr)
            InsertNode(nullptr, pChild, -1);
    }
}

// Takes over ids, texts, sizes, parameter and field flags from a command item. Texts and numbers
// are overwritten even when the item's are empty, and a null or empty pIcon clears the node's
// icon. Both command ids become the item's id.
void CExtCustomizeCmdTreeNode::InitFromCmdItem(const CExtCmdItem* pCmdItem, const CExtCmdIcon* pIcon)
{
    if (pCmdItem == nullptr)
        return;
    m_nCmdIdBasic = m_nCmdIdEffective = pCmdItem->m_nCmdID;
    m_sTextToolbar = pCmdItem->m_sToolbarText;
    m_sTextMenu = pCmdItem->m_sMenuText;
    if (pIcon != nullptr && !pIcon->IsEmpty())
        m_icon.AssignFrom(*pIcon);
    else
        m_icon.Empty();
    m_lParam = pCmdItem->m_nLParam;
    m_nTextFieldWidth = pCmdItem->m_nTextFieldWidth;
    m_nDropDownWidth = pCmdItem->m_nDropDownWidth;
    m_nDropDownHeight = pCmdItem->m_nDropDownHeight;

    const DWORD dwItem = pCmdItem->m_dwStateFlags;
    // The order matters, since the combo and date patterns also satisfy the text field test. An
    // item with 0x1400 becomes control plus listbox here; tested for 0x400 first, it would end as
    // a plain text field. Each branch also removes the bits of the other kinds, so the node does
    // not keep an earlier field type.
    if (NodeHasAllBits(dwItem, kItemComboField))
        ModifyFlags(__ECTN_TBB_CONTROL | __ECTN_TBB_LISTBOX, __ECTN_TBB_DATE);
    else if (NodeHasAllBits(dwItem, kItemDateField))
        ModifyFlags(__ECTN_TBB_CONTROL | __ECTN_TBB_DATE, __ECTN_TBB_LISTBOX);
    else if (NodeHasAllBits(dwItem, kItemTextField))
        ModifyFlags(__ECTN_TBB_CONTROL, __ECTN_TBB_DATE | __ECTN_TBB_LISTBOX);
    else
        ModifyFlags(0, __ECTN_TBB_DATE | __ECTN_TBB_CONTROL | __ECTN_TBB_LISTBOX | __ECTN_TBB_RESIZABLE);

    // Set or cleared as the item says.
    static constexpr NodeItemFlagPair kFollowed[] = {
        {__ECTN_TBB_FIELD_OPTION, 0x00000800}, {__ECTN_TBB_CHECK_BOX, 0x40000000}, {__ECTN_TBB_RADIO_BOX, 0x80000000},
        {__ECTN_TBB_UNDO_REDO, 0x20000000},    {__ECTN_TBB_COLOR, 0x00004000},     {__ECTN_TBB_MCB_DEFAULT, 0x00008000},
        {__ECTN_TBB_MCB_CUSTOM, 0x00010000},
    };
    for (const NodeItemFlagPair& pair : kFollowed)
    {
        if ((dwItem & pair.item) != 0)
            m_dwFlags |= pair.node;
        else
            m_dwFlags &= ~pair.node;
    }
    // Runs after the field kind has been settled, because the item's resizable bit counts just for
    // a node that is a field.
    if ((m_dwFlags & __ECTN_TBB_ANY_FIELD) != 0 && (dwItem & 0x00002000) != 0)
        m_dwFlags |= __ECTN_TBB_RESIZABLE;
    // Only ever set.
    static constexpr NodeItemFlagPair kSetOnly[] = {
        {__ECTN_TBB_SEPARATED_DROPDOWN, 0x00020000}, {__ECTN_TBB_AUTOCHANGE_ID, 0x00040000},
        {__ECTN_TBB_NO_ROTATE_VL, 0x00080000},       {__ECTN_TBB_ITEM_OPTION, 0x00100000},
        {__ECTN_TBB_CTRL_VIS_VERT, 0x00200000},      {__ECTN_DISPLAY_POPUP, kItemPopupCommand},
    };
    // A missing item bit leaves the node's flag alone here, so a flag the node already had, such
    // as the popup flag set by InsertNode, outlives this call.
    for (const NodeItemFlagPair& pair : kSetOnly)
    {
        if ((dwItem & pair.item) != 0)
            m_dwFlags |= pair.node;
    }
}

UINT CExtCustomizeCmdTreeNode::GetCmdID(bool bEffective) const
{
    return bEffective ? m_nCmdIdEffective : m_nCmdIdBasic;
}

// Returns the previous effective id, also when the basic id is changed along with it.
UINT CExtCustomizeCmdTreeNode::SetCmdID(UINT nCmdID, bool bEffectiveOnly)
{
    const UINT nOld = m_nCmdIdEffective;
    m_nCmdIdEffective = nCmdID;
    if (!bEffectiveOnly)
        m_nCmdIdBasic = nCmdID;
    return nOld;
}

CExtCustomizeCmdKeyTip* CExtCustomizeCmdTreeNode::GetKeyTip(bool bFirst)
{
    return m_pKeyTip[TipSlot(bFirst)];
}

// Ownership passes to the caller; the emptied slot keeps the destructor from deleting the tip.
CExtCustomizeCmdKeyTip* CExtCustomizeCmdTreeNode::DetachKeyTip(bool bFirst)
{
    CExtCustomizeCmdKeyTip* pTip = m_pKeyTip[TipSlot(bFirst)];
    m_pKeyTip[TipSlot(bFirst)] = nullptr;
    return pTip;
}

// Without bClone the node takes over the pointer and deletes it later, so the caller must not.
// With bClone the caller keeps its tip. Null empties the slot.
void CExtCustomizeCmdTreeNode::SetKeyTip(CExtCustomizeCmdKeyTip* pKeyTip, bool bClone, bool bFirst)
{
    CExtCustomizeCmdKeyTip*& pSlot = m_pKeyTip[TipSlot(bFirst)];
    if (pSlot == pKeyTip)
        return; // already stored; a clone of it would leak the original
    delete pSlot;
    pSlot = (bClone && pKeyTip != nullptr) ? pKeyTip->Clone() : pKeyTip;
}

// For a node that switches its effective id, the tip of the child whose basic id equals that
// effective id is preferred, so the tip follows the command currently chosen. Otherwise the node's
// own slot is used, and a missing first tip falls back to the second. The result remains owned by
// a node.
CExtCustomizeCmdScreenTip* CExtCustomizeCmdTreeNode::GetScreenTipEx(bool bFirst)
{
    if (!bFirst && (m_dwFlags & __ECTN_TBB_AUTOCHANGE_ID) != 0 && m_nCmdIdBasic != m_nCmdIdEffective)
    {
        const int nIndex = FindNodeByCmd(m_nCmdIdEffective, -1, false);
        if (nIndex >= 0)
        {
            CExtCustomizeCmdScreenTip* pTip = m_arrNodes[nIndex]->GetScreenTip(false);
            if (pTip != nullptr)
                return pTip;
        }
    }
    CExtCustomizeCmdScreenTip* pTip = GetScreenTip(bFirst);
    if (bFirst && pTip == nullptr)
        pTip = GetScreenTip(false);
    return pTip;
}

CExtCustomizeCmdScreenTip* CExtCustomizeCmdTreeNode::GetScreenTip(bool bFirst)
{
    return m_pScreenTip[TipSlot(bFirst)];
}

// As with DetachKeyTip, the caller becomes the owner.
CExtCustomizeCmdScreenTip* CExtCustomizeCmdTreeNode::DetachScreenTip(bool bFirst)
{
    CExtCustomizeCmdScreenTip* pTip = m_pScreenTip[TipSlot(bFirst)];
    m_pScreenTip[TipSlot(bFirst)] = nullptr;
    return pTip;
}

void CExtCustomizeCmdTreeNode::SetScreenTip(CExtCustomizeCmdScreenTip* pScreenTip, bool bClone, bool bFirst)
{
    CExtCustomizeCmdScreenTip*& pSlot = m_pScreenTip[TipSlot(bFirst)];
    if (pSlot == pScreenTip)
        return; // already stored; a clone of it would leak the original
    delete pSlot;
    pSlot = (bClone && pScreenTip != nullptr) ? pScreenTip->Clone() : pScreenTip;
}

DWORD CExtCustomizeCmdTreeNode::GetFlags() const
{
    return m_dwFlags;
}

// Removal wins over adding: a bit named in both masks ends up cleared. The old flags are returned,
// so a caller can restore them.
DWORD CExtCustomizeCmdTreeNode::ModifyFlags(DWORD dwAdd, DWORD dwRemove)
{
    const DWORD dwOld = m_dwFlags;
    m_dwFlags = (dwOld | dwAdd) & ~dwRemove;
    return dwOld;
}

DWORD CExtCustomizeCmdTreeNode::GetFlagsEx() const
{
    return m_dwFlagsEx;
}

DWORD CExtCustomizeCmdTreeNode::ModifyFlagsEx(DWORD dwAdd, DWORD dwRemove)
{
    const DWORD dwOld = m_dwFlagsEx;
    m_dwFlagsEx = (dwOld | dwAdd) & ~dwRemove;
    return dwOld;
}

// Asks with bUseCmdItem set, so the answer rests on the command item's icon and not on the one
// stored in the node. Field nodes are ruled out beforehand.
bool CExtCustomizeCmdTreeNode::CanUseIcon(const CExtCmdItem* pCmdItem) const
{
    if ((m_dwFlags & __ECTN_TBB_ANY_FIELD) != 0)
        return false;
    return GetIconInToolbar(pCmdItem, true) != nullptr;
}

// Finds the icon object that may be changed in place. For an item with its own icon that is the
// profile's object; otherwise it is the node's member, which is returned while still empty only
// when bForce is set.
CExtCmdIcon* CExtCustomizeCmdTreeNode::GetEditableIcon(bool bForce, const CExtCmdItem* pCmdItem)
{
    if ((m_dwFlags & __ECTN_DISPLAY_MASK) == __ECTN_DISPLAY_TEXTONLY_ALWAYS)
        return nullptr;
    if (pCmdItem != nullptr && (pCmdItem->m_dwStateFlags & kItemUsesOwnIcon) != 0)
        return CmdItemIconOf(pCmdItem);
    if (m_icon.IsEmpty() && !bForce)
        return nullptr;
    return &m_icon;
}

// With bUseCmdItem, or an item marked as using its own icon, the node's icon is passed over and
// the result may be null. Otherwise a non-empty node icon comes first and the item's icon is the
// fallback.
CExtCmdIcon* CExtCustomizeCmdTreeNode::GetIconInToolbar(const CExtCmdItem* pCmdItem, bool bUseCmdItem) const
{
    if (bUseCmdItem)
    {
        if (CExtCmdIcon* pIcon = CmdItemIconOf(pCmdItem))
            return pIcon;
    }
    // The text-only style hides the icon just when there is a text to show instead, so a button
    // without any text still gets its icon. GetTextInToolbar calls back into this function for
    // other styles but not for this one, which keeps the two from recursing endlessly.
    if ((m_dwFlags & __ECTN_DISPLAY_MASK) == __ECTN_DISPLAY_TEXTONLY_ALWAYS &&
        !GetTextInToolbar(pCmdItem, false).IsEmpty())
        return nullptr;
    if (pCmdItem != nullptr && (pCmdItem->m_dwStateFlags & kItemUsesOwnIcon) != 0)
        bUseCmdItem = true;
    if (!bUseCmdItem && !m_icon.IsEmpty())
        return const_cast<CExtCmdIcon*>(&m_icon);
    return CmdItemIconOf(pCmdItem);
}

// Same choice as GetIconInToolbar, but here two styles suppress the icon, text-only in menus and
// text-only everywhere, and the test looks at the menu text.
CExtCmdIcon* CExtCustomizeCmdTreeNode::GetIconInMenu(const CExtCmdItem* pCmdItem, bool bUseCmdItem) const
{
    if (bUseCmdItem)
    {
        if (CExtCmdIcon* pIcon = CmdItemIconOf(pCmdItem))
            return pIcon;
    }
    const DWORD dwStyle = m_dwFlags & __ECTN_DISPLAY_MASK;
    if ((dwStyle == __ECTN_DISPLAY_TEXTONLY_IN_MENU || dwStyle == __ECTN_DISPLAY_TEXTONLY_ALWAYS) &&
        !GetTextInMenu(pCmdItem, false).IsEmpty())
        return nullptr;
    if (pCmdItem != nullptr && (pCmdItem->m_dwStateFlags & kItemUsesOwnIcon) != 0)
        bUseCmdItem = true;
    if (!bUseCmdItem && !m_icon.IsEmpty())
        return const_cast<CExtCmdIcon*>(&m_icon);
    return CmdItemIconOf(pCmdItem);
}

void CExtCustomizeCmdTreeNode::ResetIcon()
{
    m_icon.Empty();
}

// Without bForce the result is empty when the style lets an available icon stand alone. Otherwise
// the first non-empty text is taken from the node's toolbar text, the node's menu text, the item's
// toolbar text and the item's menu text.
CString CExtCustomizeCmdTreeNode::GetTextInToolbar(const CExtCmdItem* pCmdItem, bool bForce) const
{
    if (!bForce)
    {
        const DWORD dwStyle = m_dwFlags & __ECTN_DISPLAY_MASK;
        if ((dwStyle == __ECTN_DISPLAY_DEFAULT_STYLE || dwStyle == __ECTN_DISPLAY_TEXTONLY_IN_MENU) &&
            GetIconInToolbar(pCmdItem, false) != nullptr)
            return CString();
    }
    if (!m_sTextToolbar.IsEmpty())
        return m_sTextToolbar;
    if (!m_sTextMenu.IsEmpty())
        return m_sTextMenu;
    if (pCmdItem != nullptr)
    {
        if (!pCmdItem->m_sToolbarText.IsEmpty())
            return pCmdItem->m_sToolbarText;
        return pCmdItem->m_sMenuText;
    }
    return CString();
}

void CExtCustomizeCmdTreeNode::SetTextInToolbar(LPCTSTR lpszText)
{
    m_sTextToolbar = lpszText != nullptr ? lpszText : "";
}

// The mirror of GetTextInToolbar, with menu texts tried before toolbar texts. No style is
// consulted, so the text is returned whether or not an icon is shown.
CString CExtCustomizeCmdTreeNode::GetTextInMenu(const CExtCmdItem* pCmdItem, bool /*bForce*/) const
{
    if (!m_sTextMenu.IsEmpty())
        return m_sTextMenu;
    if (!m_sTextToolbar.IsEmpty())
        return m_sTextToolbar;
    if (pCmdItem != nullptr)
    {
        if (!pCmdItem->m_sMenuText.IsEmpty())
            return pCmdItem->m_sMenuText;
        return pCmdItem->m_sToolbarText;
    }
    return CString();
}

void CExtCustomizeCmdTreeNode::SetTextInMenu(LPCTSTR lpszText)
{
    m_sTextMenu = lpszText != nullptr ? lpszText : "";
}

const CString& CExtCustomizeCmdTreeNode::GetName() const
{
    return m_sName;
}

void CExtCustomizeCmdTreeNode::SetName(LPCTSTR lpszName)
{
    m_sName = lpszName != nullptr ? lpszName : "";
}

const CString& CExtCustomizeCmdTreeNode::GetText4() const
{
    return m_sText4;
}

void CExtCustomizeCmdTreeNode::SetText4(LPCTSTR lpszText)
{
    m_sText4 = lpszText != nullptr ? lpszText : "";
}

const CString& CExtCustomizeCmdTreeNode::GetText5() const
{
    return m_sText5;
}

void CExtCustomizeCmdTreeNode::SetText5(LPCTSTR lpszText)
{
    m_sText5 = lpszText != nullptr ? lpszText : "";
}

LPARAM CExtCustomizeCmdTreeNode::GetLParam() const
{
    return m_lParam;
}

LPARAM CExtCustomizeCmdTreeNode::SetLParam(LPARAM lParam)
{
    const LPARAM lOld = m_lParam;
    m_lParam = lParam;
    return lOld;
}

CExtCustomizeCmdTreeNode* CExtCustomizeCmdTreeNode::GetParentNode() const
{
    return m_pParentNode;
}

// Changes the back link alone; neither the old nor the new parent's child list is touched.
// InsertNode is the call that keeps both sides in step.
CExtCustomizeCmdTreeNode* CExtCustomizeCmdTreeNode::SetParentNode(CExtCustomizeCmdTreeNode* pParentNode)
{
    CExtCustomizeCmdTreeNode* pOld = m_pParentNode;
    m_pParentNode = pParentNode;
    return pOld;
}

// Replaces the children with deep clones and returns how many were made; a null source just
// empties the node. A clone is complete before it is inserted, so the site hears of the inner
// nodes before the node that holds them.
int CExtCustomizeCmdTreeNode::CopyChildrenFrom(ICustomizeCmdTreeSite* pSite, const CExtCustomizeCmdTreeNode* pOther)
{
    RemoveNodes(0, -1);
    if (pOther == nullptr || pOther == this)
        return 0;
    int nCopied = 0;
    for (INT_PTR i = 0; i < pOther->m_arrNodes.GetSize(); ++i)
    {
        CExtCustomizeCmdTreeNode* pChild = pOther->m_arrNodes[i]->Clone(pSite, true);
        if (pChild == nullptr)
            continue;
        InsertNode(pSite, pChild, -1);
        ++nCopied;
    }
    return nCopied;
}

// Copies what the creation call takes, through the site when there is one so that it can supply
// its own node type. The copy starts without a parent. Tips, extended flags and the further texts
// are not passed on here; AssignFrom carries those.
CExtCustomizeCmdTreeNode* CExtCustomizeCmdTreeNode::Clone(ICustomizeCmdTreeSite* pSite, bool bDeep) const
{
    CExtCustomizeCmdTreeNode* pNode =
        pSite != nullptr ? pSite->CreateCmdTreeNode(m_nCmdIdBasic, m_nCmdIdEffective, nullptr, m_dwFlags,
                                                    m_sTextToolbar, m_sTextMenu, m_sName, m_lParam, &m_icon,
                                                    m_nTextFieldWidth, m_nDropDownWidth, m_nDropDownHeight)
                         : new CExtCustomizeCmdTreeNode(m_nCmdIdBasic, m_nCmdIdEffective, nullptr, m_dwFlags,
                                                        m_sTextToolbar, m_sTextMenu, m_sName, m_lParam, &m_icon,
                                                        m_nTextFieldWidth, m_nDropDownWidth, m_nDropDownHeight);
    if (pNode != nullptr && bDeep)
        pNode->CopyChildrenFrom(pSite, this);
    return pNode;
}

// Rebuilds the children from a menu, calling itself for submenus. It needs a command profile for
// the window, because popups get newly allocated commands there. On a failure partway it returns
// false and the nodes inserted so far remain.
bool CExtCustomizeCmdTreeNode::LoadFromMenu(HWND hWnd, ICustomizeCmdTreeSite* pSite, HMENU hMenu, bool bSkipFirst)
{
    LPCTSTR lpszProfile = g_CmdManager->FindProfileForWindow(hWnd);
    if (lpszProfile == nullptr || !::IsMenu(hMenu))
        return false;
    CString sProfile = lpszProfile;
    if (bSkipFirst)
    {
        // Menu resources for context menus usually wrap their items in a single top-level popup;
        // bSkipFirst steps into it. The recursive calls pass false, since a submenu handle already
        // names the items themselves.
        hMenu = ::GetSubMenu(hMenu, 0);
        if (hMenu == nullptr)
            return false;
    }
    RemoveNodes(0, -1);
    const int nItemCount = ::GetMenuItemCount(hMenu);
    bool bGroupStart = false;
    for (int i = 0; i < nItemCount; ++i)
    {
        TCHAR szText[1025] = {};
        MENUITEMINFO mii = {};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
        mii.dwTypeData = szText;
        // One less than the buffer, which is zeroed for each item, so the text stays terminated.
        mii.cch = 1024;
        if (!::GetMenuItemInfo(hMenu, static_cast<UINT>(i), TRUE, &mii))
            return false;
        if ((mii.fType & MFT_SEPARATOR) != 0)
        {
            // A separator makes no node but marks the next item as a group start. One at the very
            // top is ignored, several in a row count as one, and a trailing one has no effect.
            if (i > 0)
                bGroupStart = true;
            continue;
        }
        CString sText = szText;
        // Menu texts carry the shortcut after a tab; "Open\tCtrl+O" is cut to "Open".
        const int nTab = sText.Find('\t');
        if (nTab >= 0)
            sText = sText.Left(nTab);
        const DWORD dwGroup = bGroupStart ? DWORD(__ECTN_GROUP_START) : DWORD(0);
        bGroupStart = false;
        if (mii.hSubMenu != nullptr)
        {
            // A submenu has no command id of its own, so a command is allocated in the profile and
            // its id identifies the popup node.
            CExtCmdItem* pCmdItem = g_CmdManager->AllocCommand(sProfile, 0);
            if (pCmdItem == nullptr)
                return false;
            pCmdItem->m_dwStateFlags |= kItemBasicCommand | kItemPopupCommand;
            pCmdItem->m_sToolbarText = sText;
            pCmdItem->m_sMenuText = sText;
            const UINT nCmdID = pCmdItem->m_nCmdID;
            CExtCustomizeCmdTreeNode* pNode =
                pSite != nullptr ? pSite->CreateCmdTreeNode(nCmdID, nCmdID, nullptr, __ECTN_AUTO_POPUP | dwGroup, sText,
                                                            sText, nullptr, 0, nullptr, 100, -2, 250)
                                 : new CExtCustomizeCmdTreeNode(nCmdID, nCmdID, nullptr, __ECTN_AUTO_POPUP | dwGroup,
                                                                sText, sText, nullptr, 0, nullptr, 100, -2, 250);
            if (pNode == nullptr)
                return false;
            // Inserted before its submenu is read, so the node is owned by the tree even if the
            // recursive call fails.
            InsertNode(pSite, pNode, -1);
            if (!pNode->LoadFromMenu(hWnd, pSite, mii.hSubMenu, false))
                return false;
            continue;
        }
        // An id of 0, or one of 0x80000000 and above, which is negative as an int, ends the whole
        // load with false.
        if (static_cast<int>(mii.wID) <= 0)
            return false;
        CExtCmdItem* pCmdItem = g_CmdManager->FindCommand(sProfile, mii.wID);
        CString sToolbar = sText;
        CString sMenu = sText;
        if (sText.IsEmpty() && pCmdItem != nullptr)
        {
            sToolbar = pCmdItem->m_sToolbarText;
            sMenu = pCmdItem->m_sMenuText;
        }
        CExtCustomizeCmdTreeNode* pNode =
            pSite != nullptr ? pSite->CreateCmdTreeNode(mii.wID, mii.wID, nullptr, dwGroup, sToolbar, sMenu, nullptr, 0,
                                                        nullptr, 100, -2, 250)
                             : new CExtCustomizeCmdTreeNode(mii.wID, mii.wID, nullptr, dwGroup, sToolbar, sMenu,
                                                            nullptr, 0, nullptr, 100, -2, 250);
        if (pNode == nullptr)
            return false;
        // For a command known to the profile, its texts, sizes and field flags replace the values
        // just taken from the menu item.
        if (pCmdItem != nullptr)
            pNode->InitFromCmdItem(pCmdItem, nullptr);
        InsertNode(pSite, pNode, -1);
    }
    return true;
}

void CExtCustomizeCmdTreeNode::InsertNodeDefault(ICustomizeCmdTreeSite* pSite, CExtCustomizeCmdTreeNode* pNode,
                                                 int nIndex)
{
    // The qualified name binds to this class's insertion whatever the object's actual type is, so
    // a derived class can reach the plain behaviour.
    CExtCustomizeCmdTreeNode::InsertNode(pSite, pNode, nIndex);
}

// Takes ownership of pNode. An index below 0 or beyond the end appends: with three children, -1
// and 7 both become 3. The node is not taken out of a former parent's list, so the caller must
// have detached it, or two parents would delete it.
void CExtCustomizeCmdTreeNode::InsertNode(ICustomizeCmdTreeSite* pSite, CExtCustomizeCmdTreeNode* pNode, int nIndex)
{
    if (pNode == nullptr)
        return;
    const int nCount = GetNodeCount();
    if (nIndex < 0 || nIndex > nCount)
        nIndex = nCount;
    m_arrNodes.InsertAt(nIndex, pNode);
    pNode->m_pParentNode = this;
    // Having children makes a node a popup. RemoveNodes does not take the flag back, so IsPopup
    // still holds after the last child has gone.
    m_dwFlags |= __ECTN_DISPLAY_POPUP;
    if (pSite != nullptr)
        pSite->OnCmdNodeInserted(pNode);
}

// Deletes children with their subtrees and returns the number of direct children removed. A
// negative count means up to the end: from 1 with -1 in a list of four, three go. A start outside
// the list, and so also an empty list, gives 0.
int CExtCustomizeCmdTreeNode::RemoveNodes(int nStart, int nCount)
{
    const int nHave = GetNodeCount();
    if (nStart < 0 || nStart >= nHave || nCount == 0)
        return 0;
    // Compared with the remaining length instead of adding start and count, so a very large count
    // cannot overflow.
    if (nCount < 0 || nCount > nHave - nStart)
        nCount = nHave - nStart;
    for (int i = 0; i < nCount; ++i)
        delete m_arrNodes[nStart + i];
    m_arrNodes.RemoveAt(nStart, nCount);
    return nCount;
}

void CExtCustomizeCmdTreeNode::RemoveSelf(ICustomizeCmdTreeSite* /*pSite*/, bool bFixGroup)
{
    CExtCustomizeCmdTreeNode* pParent = m_pParentNode;
    if (pParent == nullptr)
        return;
    const int nIndex = pParent->GetNodeIndex(this);
    if (nIndex < 0)
        return;
    // Taken out of the list before the delete, so the parent does not hold a dangling pointer.
    // From here on nIndex names the sibling that followed, which is the one the group fix works
    // on.
    pParent->m_arrNodes.RemoveAt(nIndex);
    if (bFixGroup && nIndex < pParent->GetNodeCount())
        pParent->m_arrNodes[nIndex]->ModifyFlags(0, __ECTN_GROUP_START);
    // The object ends here; the caller must not use the node after the call.
    delete this;
}

// Exchanges two children, while the flags in dwKeepMask stay with the positions. With the group
// start bit in the mask and set at position 0, the node that moves to 0 receives it and the one
// that leaves loses it. An index out of range throws.
void CExtCustomizeCmdTreeNode::SwapNodes(int nIndex1, int nIndex2, DWORD dwKeepMask)
{
    const int nCount = GetNodeCount();
    if (nIndex1 < 0 || nIndex1 >= nCount || nIndex2 < 0 || nIndex2 >= nCount)
        AfxThrowInvalidArgException();
    if (nIndex1 == nIndex2)
        return;
    CExtCustomizeCmdTreeNode* p1 = m_arrNodes[nIndex1];
    CExtCustomizeCmdTreeNode* p2 = m_arrNodes[nIndex2];
    const DWORD dwKept1 = p1->m_dwFlags & dwKeepMask;
    const DWORD dwKept2 = p2->m_dwFlags & dwKeepMask;
    p1->m_dwFlags = (p1->m_dwFlags & ~dwKeepMask) | dwKept2;
    p2->m_dwFlags = (p2->m_dwFlags & ~dwKeepMask) | dwKept1;
    m_arrNodes[nIndex1] = p2;
    m_arrNodes[nIndex2] = p1;
}

int CExtCustomizeCmdTreeNode::GetNodeCount() const
{
    return static_cast<int>(m_arrNodes.GetSize());
}

CExtCustomizeCmdTreeNode* CExtCustomizeCmdTreeNode::ElementAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetNodeCount())
        AfxThrowInvalidArgException();
    return m_arrNodes[nIndex];
}

// Compares pointers, not contents, and looks at direct children only; -1 when the node is not
// among them.
int CExtCustomizeCmdTreeNode::GetNodeIndex(const CExtCustomizeCmdTreeNode* pNode) const
{
    for (int i = 0; i < GetNodeCount(); ++i)
    {
        if (m_arrNodes[i] == pNode)
            return i;
    }
    return -1;
}

// Removes children whose id lies in the range, both ends included. A match counts as one even when
// its subtree goes with it, and that subtree is not searched.
int CExtCustomizeCmdTreeNode::RemoveCommandRange(UINT nLow, UINT nHigh, bool bEffective, bool bDeep)
{
    int nRemoved = 0;
    for (int i = 0; i < GetNodeCount();)
    {
        CExtCustomizeCmdTreeNode* pChild = m_arrNodes[i];
        const UINT nCmdID = pChild->GetCmdID(bEffective);
        if (nCmdID >= nLow && nCmdID <= nHigh)
        {
            // The index is not advanced after a removal, since the next child has moved into the
            // same place.
            RemoveNodes(i, 1);
            ++nRemoved;
            continue;
        }
        if (bDeep)
            nRemoved += pChild->RemoveCommandRange(nLow, nHigh, bEffective, true);
        ++i;
    }
    return nRemoved;
}

namespace {
// The two texts come in as arguments because a free function cannot count on access to the node's
// members. Kinds other than 0 and 1 select the name.
const CString& NodeTextOfKind(const CExtCustomizeCmdTreeNode& node, int nKind, const CString& sToolbar,
                              const CString& sMenu)
{
    if (nKind == 0)
        return sToolbar;
    if (nKind == 1)
        return sMenu;
    return node.GetName();
}
} // namespace

int CExtCustomizeCmdTreeNode::FindNodeByText(LPCTSTR lpszText, int nKind, int nStart) const
{
    const int nCount = GetNodeCount();
    // The search starts after nStart, so passing the last hit finds the next one. An nStart
    // outside the list, such as -1, starts at the first child; the last valid index leaves nothing
    // to search and gives -1.
    const int nFrom = (nStart >= 0 && nStart < nCount) ? nStart + 1 : 0;
    for (int i = nFrom; i < nCount; ++i)
    {
        const CExtCustomizeCmdTreeNode* p = m_arrNodes[i];
        if (NodeTextsEqual(NodeTextOfKind(*p, nKind, p->m_sTextToolbar, p->m_sTextMenu),
                           lpszText != nullptr ? lpszText : ""))
            return i;
    }
    return -1;
}

int CExtCustomizeCmdTreeNode::FindNodeByCmd(UINT nCmdID, int nStart, bool bEffective) const
{
    const int nCount = GetNodeCount();
    const int nFrom = (nStart >= 0 && nStart < nCount) ? nStart + 1 : 0;
    for (int i = nFrom; i < nCount; ++i)
    {
        if (m_arrNodes[i]->GetCmdID(bEffective) == nCmdID)
            return i;
    }
    return -1;
}

int CExtCustomizeCmdTreeNode::FindNodeByTextReverse(LPCTSTR lpszText, int nKind, int nStart) const
{
    const int nCount = GetNodeCount();
    // Searches backwards from the child before nStart. An nStart outside the list starts at the
    // last child, while 0 leaves nothing to search: nFrom becomes -1 and the loop does not run.
    const int nFrom = (nStart >= 0 && nStart < nCount) ? nStart - 1 : nCount - 1;
    for (int i = nFrom; i >= 0; --i)
    {
        const CExtCustomizeCmdTreeNode* p = m_arrNodes[i];
        if (NodeTextsEqual(NodeTextOfKind(*p, nKind, p->m_sTextToolbar, p->m_sTextMenu),
                           lpszText != nullptr ? lpszText : ""))
            return i;
    }
    return -1;
}

int CExtCustomizeCmdTreeNode::FindNodeByCmdReverse(UINT nCmdID, int nStart, bool bEffective) const
{
    const int nCount = GetNodeCount();
    const int nFrom = (nStart >= 0 && nStart < nCount) ? nStart - 1 : nCount - 1;
    for (int i = nFrom; i >= 0; --i)
    {
        if (m_arrNodes[i]->GetCmdID(bEffective) == nCmdID)
            return i;
    }
    return -1;
}

// Follows the parent links upwards from pNode. The walk starts at its parent, so a node is not its
// own ancestor.
bool CExtCustomizeCmdTreeNode::IsAncestorOf(const CExtCustomizeCmdTreeNode* pNode) const
{
    if (pNode == nullptr)
        return false;
    for (const CExtCustomizeCmdTreeNode* p = pNode->m_pParentNode; p != nullptr; p = p->m_pParentNode)
    {
        if (p == this)
            return true;
    }
    return false;
}

// Fields with a list or date part and the colour and undo kinds drop something down even without
// child nodes, hence the flag test beside the child count.
bool CExtCustomizeCmdTreeNode::IsPopup() const
{
    const DWORD dwPopupFlags =
        __ECTN_DISPLAY_POPUP | __ECTN_TBB_COLOR | __ECTN_TBB_UNDO_REDO | __ECTN_TBB_LISTBOX | __ECTN_TBB_DATE;
    return (m_dwFlags & dwPopupFlags) != 0 || GetNodeCount() > 0;
}

int CExtCustomizeCmdTreeNode::GetTextFieldWidth() const
{
    return m_nTextFieldWidth;
}

int CExtCustomizeCmdTreeNode::SetTextFieldWidth(int nWidth)
{
    const int nOld = m_nTextFieldWidth;
    m_nTextFieldWidth = nWidth;
    return nOld;
}

int CExtCustomizeCmdTreeNode::GetDropDownHeight() const
{
    return m_nDropDownHeight;
}

int CExtCustomizeCmdTreeNode::SetDropDownHeight(int nHeight)
{
    const int nOld = m_nDropDownHeight;
    m_nDropDownHeight = nHeight;
    return nOld;
}

int CExtCustomizeCmdTreeNode::GetDropDownWidth() const
{
    return m_nDropDownWidth;
}

int CExtCustomizeCmdTreeNode::SetDropDownWidth(int nWidth)
{
    const int nOld = m_nDropDownWidth;
    m_nDropDownWidth = nWidth;
    return nOld;
}

// Brings this node's commands in the profile up to date, or removes them, without touching the
// children. Registering may allocate commands, and the node's ids are then changed to the ones the
// profile gave.
bool CExtCustomizeCmdTreeNode::RegisterOwnCommands(CExtCmdProfile* pProfile, bool bRegister)
{
    if (!bRegister)
    {
        if (m_nCmdIdBasic != 0)
            pProfile->RemoveCommand(m_nCmdIdBasic);
        if (m_nCmdIdEffective != 0 && m_nCmdIdEffective != m_nCmdIdBasic)
            pProfile->RemoveCommand(m_nCmdIdEffective);
        // Cleared so that the node no longer refers to removed commands. A later RegisterCommands
        // then skips it, unless RegistersWithoutCommand says otherwise.
        m_nCmdIdBasic = m_nCmdIdEffective = 0;
        // The commands are gone: there is no icon left to store.
        return true;
    }
    CExtCmdItem* pBasic = m_nCmdIdBasic != 0 ? pProfile->FindCommand(m_nCmdIdBasic) : nullptr;
    if (pBasic == nullptr)
    {
        pBasic = pProfile->AllocCommand(m_nCmdIdBasic);
        if (pBasic == nullptr)
            return false;
        m_nCmdIdBasic = pBasic->m_nCmdID;
        if (m_nCmdIdEffective == 0)
            m_nCmdIdEffective = m_nCmdIdBasic;
    }
    pBasic->m_dwStateFlags |= kItemBasicCommand;
    // The texts are fetched without a command item, so they come from the node alone, and bForce
    // keeps an icon from hiding the toolbar text.
    pBasic->m_sMenuText = NormalizeCommandText(GetTextInMenu(nullptr, true));
    pBasic->m_sToolbarText = NormalizeCommandText(GetTextInToolbar(nullptr, true));
    // Item flags are added and not cleared. A combo node with 0x2800 matches both the 0x0800 and
    // the 0x2800 row, and 0x400 joined with 0x1400 is still 0x1400, so the overlap does no harm.
    for (const NodeItemFlagPair& pair : kNodeItemFlags)
    {
        if (NodeHasAllBits(m_dwFlags, pair.node))
            pBasic->m_dwStateFlags |= pair.item;
    }
    // A separate effective command is made to look like the basic one: texts, flags, tips and
    // shortcut text are copied over, whether it was found or has just been allocated.
    if (m_nCmdIdEffective != m_nCmdIdBasic)
    {
        CExtCmdItem* pEffective = m_nCmdIdEffective != 0 ? pProfile->FindCommand(m_nCmdIdEffective) : nullptr;
        if (pEffective == nullptr)
        {
            pEffective = pProfile->AllocCommand(m_nCmdIdEffective);
            if (pEffective == nullptr)
                return false;
            pEffective->m_sMenuText = pBasic->m_sMenuText;
        }
        pEffective->m_sToolbarText = pBasic->m_sToolbarText;
        pEffective->m_dwStateFlags = pBasic->m_dwStateFlags;
        pEffective->m_sMenuText = pBasic->m_sMenuText;
        pEffective->m_sTipTool = pBasic->m_sTipTool;
        pEffective->m_sTipStatus = pBasic->m_sTipStatus;
        pEffective->m_sAccelText = pBasic->m_sAccelText;
        m_nCmdIdEffective = pEffective->m_nCmdID;
    }
    return StoreIconInProfile(pProfile, true);
}

// Handles the node first and then its children in order, stopping at the first failure; what was
// registered or removed by then stays so. A node without ids is skipped itself, but its children
// are still visited.
bool CExtCustomizeCmdTreeNode::RegisterCommands(CExtCmdProfile* pProfile, bool bRegister)
{
    if (pProfile == nullptr)
        return false;
    if (m_nCmdIdBasic != 0 || m_nCmdIdEffective != 0 || RegistersWithoutCommand())
    {
        if (!RegisterOwnCommands(pProfile, bRegister))
            return false;
    }
    for (int i = 0; i < GetNodeCount(); ++i)
    {
        if (!m_arrNodes[i]->RegisterCommands(pProfile, bRegister))
            return false;
    }
    return true;
}

namespace {
// The number of lines a node adds with itself and its subtree.
int CountSubtreeNodes(const CExtCustomizeCmdTreeNode* pNode)
{
    // Starts at 1 for the node itself, so a leaf counts as one line.
    int nCount = 1;
    for (int i = 0; i < pNode->GetNodeCount(); ++i)
    {
        if (const CExtCustomizeCmdTreeNode* pChild = pNode->ElementAt(i))
            nCount += CountSubtreeNodes(pChild);
    }
    return nCount;
}
} // namespace

// Adds the node, its subtree or both to a list box, parents before children. A negative nIndex is
// handed on unchanged for all lines, leaving the place to the list box.
void CExtCustomizeCmdTreeNode::AddToCommandList(ICustomizeCmdListBox* pList, int nIndex, bool bSelf, bool bDeep)
{
    if (pList == nullptr)
        return;
    int nNext = nIndex;
    if (bSelf)
    {
        const int nLine = pList->InsertCmdNodeLine(this, nIndex);
        if (nIndex >= 0 && nLine >= 0)
            nNext = nLine + 1;
    }
    if (!bDeep)
        return;
    for (int i = 0; i < GetNodeCount(); ++i)
    {
        CExtCustomizeCmdTreeNode* pChild = ElementAt(i);
        if (pChild == nullptr)
            continue;
        const int nBefore = nNext;
        pChild->AddToCommandList(pList, nNext, true, true);
        // The child and its subtree took the lines from nBefore on.
        if (nBefore >= 0)
            nNext = nBefore + CountSubtreeNodes(pChild);
    }
}

bool CExtCustomizeCmdTreeNode::BuildMenuItemText(ICustomizeCmdListBox* pList, ICustomizeCmdTreeSite* pSite,
                                                 CExtCmdItem* pCmdItem, CString& sText, CExtCmdIcon* pIcon, int cx,
                                                 int cy)
{
    // False means that the site refuses the command; sText and pIcon are then left as they were.
    // The site is asked only when a list, an item and a site are all given.
    if (pList != nullptr && pCmdItem != nullptr && pSite != nullptr && !pSite->IsCommandAllowed(pCmdItem))
        return false;
    // The item's display text comes first, and the node's own texts serve as fallback for an item
    // without one.
    sText = pCmdItem != nullptr ? pCmdItem->GetDisplayText() : CString();
    if (sText.IsEmpty())
        sText = GetTextInToolbar(pCmdItem, true);
    if (sText.IsEmpty())
        sText = GetTextInMenu(pCmdItem, true);
    sText.Replace('\r', ' ');
    sText.Replace('\n', ' ');
    sText.Replace('\t', ' ');
    sText.Remove('&');
    if (pIcon == nullptr)
        return true;
    // Emptied before the early returns below, so a true result with no icon found leaves an empty
    // icon instead of the caller's old one.
    pIcon->Empty();
    LPCTSTR lpszProfile = pList != nullptr ? pList->GetCmdProfileName() : nullptr;
    if (lpszProfile == nullptr || pCmdItem == nullptr)
        return true;
    CExtCmdIcon* pCmdIcon = g_CmdManager->GetCommandIcon(lpszProfile, pCmdItem->m_nCmdID);
    if (pCmdIcon == nullptr || pCmdIcon->IsEmpty())
        return true;
    // Resized only when both sizes are positive; otherwise the icon is copied as it is.
    if (cx > 0 && cy > 0)
        pIcon->AssignResized(*pCmdIcon, CSize(cx, cy));
    else
        *pIcon = *pCmdIcon;
    return true;
}

// Files the node's icon under the effective id, or under the basic id when there is no effective
// one. With bNonEmptyOnly an empty icon counts as success and the profile is not touched; a node
// without ids gives false.
bool CExtCustomizeCmdTreeNode::StoreIconInProfile(CExtCmdProfile* pProfile, bool bNonEmptyOnly)
{
    if (pProfile == nullptr)
        return false;
    const UINT nCmdID = m_nCmdIdEffective != 0 ? m_nCmdIdEffective : m_nCmdIdBasic;
    if (nCmdID == 0)
        return false;
    if (bNonEmptyOnly && m_icon.IsEmpty())
        return true;
    return pProfile->SetCommandIcon(nCmdID, m_icon);
}

bool CExtCustomizeCmdTreeNode::OnMenuItemInitializing(CExtPopupMenuWnd* /*pMenu*/,
                                                      CExtPopupMenuWnd::MENUITEMDATA& /*item*/, int /*nItemIndex*/)
{
    return false;
}

void CExtCustomizeCmdTreeNode::OnMenuItemInitialized(CExtPopupMenuWnd* /*pMenu*/, int /*nItemIndex*/) {}

// Like the three notifications after it, this passes the call to the children first and then to
// the node's own icon.
void CExtCustomizeCmdTreeNode::NotifyIconsA(CExtPaintManager* pPM)
{
    for (int i = 0; i < GetNodeCount(); ++i)
        m_arrNodes[i]->NotifyIconsA(pPM);
    m_icon.OnPaintManagerChanged();
}

void CExtCustomizeCmdTreeNode::NotifyIconsB(CExtPaintManager* pPM)
{
    for (int i = 0; i < GetNodeCount(); ++i)
        m_arrNodes[i]->NotifyIconsB(pPM);
    m_icon.OnSysColorChange(pPM);
}

void CExtCustomizeCmdTreeNode::NotifyIconsC(CExtPaintManager* pPM, int nDepthBPP, LPARAM lParamSize)
{
    for (int i = 0; i < GetNodeCount(); ++i)
        m_arrNodes[i]->NotifyIconsC(pPM, nDepthBPP, lParamSize);
    // The size is packed as in WM_DISPLAYCHANGE, with the width in the low word and the height in
    // the high word.
    m_icon.OnDisplayChange(pPM, nDepthBPP, LOWORD(lParamSize), HIWORD(lParamSize));
}

void CExtCustomizeCmdTreeNode::NotifyIconsD(CExtPaintManager* pPM, WPARAM wParam, LPARAM lParam)
{
    for (int i = 0; i < GetNodeCount(); ++i)
        m_arrNodes[i]->NotifyIconsD(pPM, wParam, lParam);
    m_icon.OnThemeChanged(pPM, wParam, lParam);
}

// Returning true would let a node with both ids 0 be registered, and RegisterOwnCommands would
// then allocate a command for it.
bool CExtCustomizeCmdTreeNode::RegistersWithoutCommand() const
{
    return false;
}

int CExtCustomizeCmdTreeNode::GetIndexInParent() const
{
    return m_pParentNode != nullptr ? m_pParentNode->GetNodeIndex(this) : -1;
}

// An unknown profile name needs no test here, since RegisterCommands returns false for a null
// profile.
bool CExtCustomizeCmdTreeNode::RegisterInProfile(LPCTSTR lpszProfileName, bool bRegister)
{
    return RegisterCommands(g_CmdManager->FindProfile(lpszProfileName), bRegister);
}

bool CExtCustomizeCmdTreeNode::RegisterInWindowProfile(HWND hWnd, bool bRegister, bool bDeep)
{
    LPCTSTR lpszProfile = g_CmdManager->FindProfileForWindow(hWnd);
    if (lpszProfile == nullptr)
        return false;
    CExtCmdProfile* pProfile = g_CmdManager->FindProfile(lpszProfile);
    if (pProfile == nullptr)
        return false;
    if (bDeep)
        return RegisterCommands(pProfile, bRegister);
    // The same condition as in RegisterCommands, for the case without children: a node that has
    // nothing to register counts as success.
    if (m_nCmdIdBasic == 0 && m_nCmdIdEffective == 0 && !RegistersWithoutCommand())
        return true;
    return RegisterOwnCommands(pProfile, bRegister);
}

CExtCustomizeCmdTreeNode* CExtCustomizeCmdTreeNode::CloneThroughArchive() const
{
    return CloneThroughArchiveAs(*this);
}
