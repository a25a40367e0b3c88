/*
 * Keeps one command's record: its id, state flags, texts and usage count, with a pointer to the
 * profile it belongs to, if there is one. Delivery turns the id into a window message and first
 * counts the use; the count, set against the profile's total, decides whether the command is
 * rarely used. Ranges of special ids override the flags in several queries. Command updating runs
 * through CExtCmdItemUI, which passes what an update handler sets on to the item. The item holds
 * no picture, so system changes are forwarded to the icon the profile finds for the id.
 */
#include "toolkit/base/cmd_item.h"

#include "toolkit/base/cmd_manager.h"
#include "toolkit/base/resource_manager.h"
#include "toolkit/base/version.h"

namespace {

// Used for an item without a profile; otherwise the profile's own percentage applies.
const UINT kDefaultRarelyUsedPercent = 10;
// A total usage at which every counter of the profile is halved.
const UINT kUsageOverflow = 0xFFFFFFFEu;

// Bits of the option pairs named by their bit number.
const DWORD kOptionBit7 = 0x00000080;
// The number in each name is the bit position, 0x100 being 1 << 8. These bits live in the same
// word as the STATE_ flags, so a new one must not overlap them.
const DWORD kOptionBit8 = 0x00000100;
const DWORD kOptionBit9 = 0x00000200;
const DWORD kOptionBit11 = 0x00000800;
const DWORD kOptionBit13 = 0x00002000;
const DWORD kOptionBit14 = 0x00004000;
const DWORD kOptionBit15 = 0x00008000;
const DWORD kOptionBit16 = 0x00010000;
const DWORD kOptionBit17 = 0x00020000;
const DWORD kOptionBit18 = 0x00040000;
const DWORD kOptionBit19 = 0x00080000;
const DWORD kOptionBit20 = 0x00100000;
const DWORD kOptionBit21 = 0x00200000;

// Both ends belong to the range.
bool InRange(UINT nValue, UINT nFirst, UINT nLast)
{
    return nValue >= nFirst && nValue <= nLast;
}

} // namespace

// ---------------------------------------------------------------------------

CExtCmdItem::CExtCmdItem(UINT nCmdID)
    : m_pProfile(nullptr), m_nCmdID(nCmdID), m_nIconIdx(-1), m_dwStateFlags(0), m_dwExStateFlags(0), m_nLParam(0),
      m_nTextFieldWidth(100), m_nDropDownWidth(-2), m_nDropDownHeight(250), m_nUsageCount(0)
{}

// Delegates to the id constructor first, so that the members have defined values before AssignFrom
// runs.
CExtCmdItem::CExtCmdItem(const CExtCmdItem& other) : CExtCmdItem(0u)
{
    AssignFrom(other);
}

CExtCmdItem& CExtCmdItem::operator=(const CExtCmdItem& other)
{
    AssignFrom(other);
    return *this;
}

CExtCmdItem::~CExtCmdItem() {}

// System ids are part of this set. An id found here counts as a basic command whatever its flags
// say, so its use is not counted and it is never rarely used.
bool CExtCmdItem::IsSpecialCommandId(UINT nCmdID)
{
    return IsSystemCommandId(nCmdID) || InRange(nCmdID, 0xE110, 0xE11F) || InRange(nCmdID, 0xE210, 0xE21F) ||
           IsToolkitReservedCommandId(nCmdID);
}

// The answer also decides the message: DeliverToHwnd sends these ids as WM_SYSCOMMAND instead of
// WM_COMMAND.
bool CExtCmdItem::IsSystemCommandId(UINT nCmdID)
{
    return InRange(nCmdID, 0xF000, 0xF1EF);
}

void CExtCmdItem::AssignFrom(const CExtCmdItem& other)
{
    if (&other == this)
        return;
    // The copy refers to the same profile and takes over the usage count, but the profile's total
    // is not raised for it.
    m_pProfile = other.m_pProfile;
    m_nCmdID = other.m_nCmdID;
    m_nIconIdx = other.m_nIconIdx;
    m_dwStateFlags = other.m_dwStateFlags;
    m_dwExStateFlags = other.m_dwExStateFlags;
    m_sMenuText = other.m_sMenuText;
    m_sToolbarText = other.m_sToolbarText;
    m_sTipTool = other.m_sTipTool;
    m_sTipStatus = other.m_sTipStatus;
    m_sAccelText = other.m_sAccelText;
    m_nLParam = other.m_nLParam;
    m_nTextFieldWidth = other.m_nTextFieldWidth;
    m_nDropDownWidth = other.m_nDropDownWidth;
    m_nDropDownHeight = other.m_nDropDownHeight;
    m_nUsageCount = other.m_nUsageCount;
}

// Values set in the other item win. A negative icon index or an empty text there means "not given"
// and leaves this item's value alone; id, flags, profile and usage are not touched. FillEmptyFrom
// works the other way round and keeps what this item already has.
void CExtCmdItem::UpdateFrom(const CExtCmdItem& other)
{
    if (&other == this)
        return;
    if (other.m_nIconIdx >= 0)
        m_nIconIdx = other.m_nIconIdx;
    if (!other.m_sMenuText.IsEmpty())
        m_sMenuText = other.m_sMenuText;
    if (!other.m_sToolbarText.IsEmpty())
        m_sToolbarText = other.m_sToolbarText;
    if (!other.m_sTipTool.IsEmpty())
        m_sTipTool = other.m_sTipTool;
    if (!other.m_sTipStatus.IsEmpty())
        m_sTipStatus = other.m_sTipStatus;
    if (!other.m_sAccelText.IsEmpty())
        m_sAccelText = other.m_sAccelText;
}

// Called after each counted use. The limit lies one below the largest UINT, so the halving comes
// before a counter can wrap to 0.
void CExtCmdItem::AnalyzeUsageOverflow()
{
    if (m_pProfile == nullptr)
    {
        // A free-standing item keeps only its own count.
        if (m_nUsageCount >= kUsageOverflow)
            m_nUsageCount /= 2;
        return;
    }
    if (m_pProfile->m_nTotalUsage < kUsageOverflow)
        return;
    // Total and counts are halved together, which keeps the percentages roughly as they were. Each
    // division drops its remainder, so the total need not equal the sum afterwards: counts 3 and 3
    // with total 6 become 1 and 1 with total 3.
    m_pProfile->m_nTotalUsage /= 2;
    m_pProfile->ForEachCommand([](CExtCmdItem* pCmdItem) { pCmdItem->m_nUsageCount /= 2; });
}

void CExtCmdItem::ResetTips()
{
    m_sTipTool.Empty();
    m_sTipStatus.Empty();
}

// Splits the string resource of the command's id at its last line break: the text before it
// becomes the status text, the text after it the tool tip. "Open a file\nOpen" gives the status
// text "Open a file" and the tip "Open". Without a line break the whole text is the status text
// and the tip stays empty.
bool CExtCmdItem::LoadTipsFromResource()
{
    // Done before the checks, so a failed load leaves both tips empty instead of keeping old ones.
    ResetTips();
    if (!CExtCmdManager::IsCommandId(m_nCmdID))
        return false;
    CString strText;
    if (!g_ResourceManager->LoadString(strText, m_nCmdID))
        return false;
    strText.Replace('\t', ' ');
    // Reduces "\r\n" to "\n" for the search below. Trim then removes line breaks at either end, so
    // "Save\n" counts as a text without a tip.
    strText.Remove('\r');
    strText.Trim();
    if (strText.IsEmpty())
        return false;
    const int nLineBreak = strText.ReverseFind('\n');
    if (nLineBreak >= 0)
    {
        m_sTipTool = strText.Mid(nLineBreak + 1);
        m_sTipTool.Trim();
        m_sTipStatus = strText.Left(nLineBreak);
        m_sTipStatus.Trim();
    }
    else
        m_sTipStatus = strText;
    return true;
}

void CExtCmdItem::FillEmptyFrom(const CExtCmdItem& other)
{
    if (&other == this)
        return;
    if (m_nIconIdx < 0)
        m_nIconIdx = other.m_nIconIdx;
    if (m_sMenuText.IsEmpty())
        m_sMenuText = other.m_sMenuText;
    if (m_sTipTool.IsEmpty())
        m_sTipTool = other.m_sTipTool;
    if (m_sTipStatus.IsEmpty())
        m_sTipStatus = other.m_sTipStatus;
    if (m_sAccelText.IsEmpty())
        m_sAccelText = other.m_sAccelText;
}

// ---- flags -----------------------------------------------------------------

void CExtCmdItem::SetStateBits(DWORD dwBits, bool bOn)
{
    if (bOn)
        m_dwStateFlags |= dwBits;
    else
        m_dwStateFlags &= ~dwBits;
}

void CExtCmdItem::SetBasicCommand(bool bOn)
{
    SetStateBits(STATE_BASICCMDPROP, bOn);
}

// For a special id the flag has no say: SetBasicCommand(false) does not make it an ordinary
// command.
bool CExtCmdItem::IsBasicCommand() const
{
    return HasStateBits(STATE_BASICCMDPROP) || IsSpecialCommandId(m_nCmdID);
}

bool CExtCmdItem::IsRarelyUsed() const
{
    if (IsBasicCommand())
        return false;
    // Strictly below the limit: with 10 percent, 9 uses of 100 are rare and 10 are not. A total of
    // 0 gives 0 percent, so an unused profile, or an item without one, makes ordinary commands
    // rare unless the limit is 0.
    return GetUsagePercent() < GetProfileRarelyUsedPercent();
}

void CExtCmdItem::SetNoUsageCount(bool bOn)
{
    SetStateBits(STATE_NO_USAGE_COUNT, bOn);
}

// Special ids answer false even with the bit set. They still go uncounted, because the usage
// methods ask IsBasicCommand as well.
bool CExtCmdItem::IsNoUsageCount() const
{
    return HasStateBits(STATE_NO_USAGE_COUNT) && !IsSpecialCommandId(m_nCmdID);
}

void CExtCmdItem::Enable(bool bOn)
{
    SetStateBits(STATE_DISABLED, !bOn);
}

bool CExtCmdItem::IsEnabled() const
{
    return !HasStateBits(STATE_DISABLED);
}

void CExtCmdItem::SetCheck(bool bOn)
{
    // The whole check group is cleared first, also when bOn is false, so that its states exclude
    // each other. Turning the check off therefore drops a radio or indeterminate mark of the group
    // too; SetRadio and SetIndeterminate work the same way.
    m_dwStateFlags &= ~STATE_CHECK_GROUP;
    SetStateBits(STATE_CHECK, bOn);
}

bool CExtCmdItem::IsChecked() const
{
    return HasStateBits(STATE_CHECK);
}

void CExtCmdItem::SetRadio(bool bOn)
{
    m_dwStateFlags &= ~STATE_CHECK_GROUP;
    SetStateBits(STATE_RADIO, bOn);
}

bool CExtCmdItem::IsRadio() const
{
    return HasStateBits(STATE_RADIO);
}

void CExtCmdItem::SetIndeterminate(bool bOn)
{
    m_dwStateFlags &= ~STATE_CHECK_GROUP;
    SetStateBits(STATE_INDETERMINATE, bOn);
}

bool CExtCmdItem::IsIndeterminate() const
{
    return HasStateBits(STATE_INDETERMINATE);
}

void CExtCmdItem::SetPopupCommand(bool bOn)
{
    SetStateBits(STATE_POPUP_COMMAND, bOn);
}

bool CExtCmdItem::IsPopupCommand() const
{
    return HasStateBits(STATE_POPUP_COMMAND);
}

void CExtCmdItem::SetTextField(bool bOn)
{
    // The same rule as for the check group: the field kinds exclude each other, and switching one
    // off leaves no bit of the group set.
    m_dwStateFlags &= ~STATE_FIELD_GROUP;
    SetStateBits(STATE_TEXT_FIELD, bOn);
}

bool CExtCmdItem::IsTextField() const
{
    return HasStateBits(STATE_TEXT_FIELD);
}

void CExtCmdItem::SetComboField(bool bOn)
{
    m_dwStateFlags &= ~STATE_FIELD_GROUP;
    SetStateBits(STATE_COMBO_FIELD, bOn);
}

bool CExtCmdItem::IsComboField() const
{
    return HasStateBits(STATE_COMBO_FIELD);
}

void CExtCmdItem::SetDateField(bool bOn)
{
    m_dwStateFlags &= ~STATE_FIELD_GROUP;
    SetStateBits(STATE_DATE_FIELD, bOn);
}

bool CExtCmdItem::IsDateField() const
{
    return HasStateBits(STATE_DATE_FIELD);
}

void CExtCmdItem::SetUndoRedoButton(bool bOn)
{
    SetStateBits(STATE_UNDO_REDO_BUTTON, bOn);
}

bool CExtCmdItem::IsUndoRedoButton() const
{
    return HasStateBits(STATE_UNDO_REDO_BUTTON);
}

void CExtCmdItem::SetCheckBoxButton(bool bOn)
{
    SetStateBits(STATE_CHECK_BOX_BUTTON, bOn);
}

bool CExtCmdItem::IsCheckBoxButton() const
{
    return HasStateBits(STATE_CHECK_BOX_BUTTON);
}

void CExtCmdItem::SetRadioBoxButton(bool bOn)
{
    SetStateBits(STATE_RADIO_BOX_BUTTON, bOn);
}

bool CExtCmdItem::IsRadioBoxButton() const
{
    return HasStateBits(STATE_RADIO_BOX_BUTTON);
}

// Defines the setter and getter for one numbered bit. The number is pasted into the method names
// and into the constant's name, so a new pair needs a kOptionBit constant of that number above and
// both declarations in the class.
#define EXT_CMD_ITEM_OPTION_PAIR(nBit)             \
    void CExtCmdItem::SetOptionBit##nBit(bool bOn) \
    {                                              \
        SetStateBits(kOptionBit##nBit, bOn);       \
    }                                              \
    bool CExtCmdItem::IsOptionBit##nBit() const    \
    {                                              \
        return HasStateBits(kOptionBit##nBit);     \
    }

EXT_CMD_ITEM_OPTION_PAIR(7)
EXT_CMD_ITEM_OPTION_PAIR(8)
EXT_CMD_ITEM_OPTION_PAIR(9)
EXT_CMD_ITEM_OPTION_PAIR(11)
EXT_CMD_ITEM_OPTION_PAIR(13)
EXT_CMD_ITEM_OPTION_PAIR(14)
EXT_CMD_ITEM_OPTION_PAIR(15)
EXT_CMD_ITEM_OPTION_PAIR(16)
EXT_CMD_ITEM_OPTION_PAIR(17)
EXT_CMD_ITEM_OPTION_PAIR(18)
EXT_CMD_ITEM_OPTION_PAIR(19)
EXT_CMD_ITEM_OPTION_PAIR(20)
EXT_CMD_ITEM_OPTION_PAIR(21)

#undef EXT_CMD_ITEM_OPTION_PAIR

void CExtCmdItem::SetExtraOption(bool bOn)
{
    if (bOn)
        m_dwExStateFlags |= EX_STATE_EXTRA_OPTION;
    else
        m_dwExStateFlags &= ~static_cast<DWORD>(EX_STATE_EXTRA_OPTION);
}

bool CExtCmdItem::IsExtraOption() const
{
    return (m_dwExStateFlags & EX_STATE_EXTRA_OPTION) != 0;
}

// ---- updates and delivery --------------------------------------------------

bool CExtCmdItem::UpdateFromCmdTarget(CCmdTarget* pCmdTarget, UINT nIndex)
{
    CExtCmdItemUI cmdUI(this, 0);
    // Such ids are enabled without asking the target, so this succeeds even with a null target.
    if (IsSystemOrReservedCommandId(m_nCmdID))
    {
        Enable(true);
        return true;
    }
    if (pCmdTarget == nullptr)
        return false;
    cmdUI.m_nIndex = nIndex;
    // TRUE makes the framework disable a command for which the target has no handler, unless an
    // update handler has already called Enable.
    return cmdUI.DoUpdate(pCmdTarget, TRUE) != FALSE;
}

bool CExtCmdItem::DeliverToOwner(CWnd* pWnd, bool bSend)
{
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
        return false;
    // MFC's GetOwner falls back on the parent when no owner was set. A window with neither leads
    // to a null handle, which DeliverToHwnd refuses.
    CWnd* pOwner = pWnd->GetOwner();
    return DeliverToHwnd(pOwner != nullptr ? pOwner->GetSafeHwnd() : nullptr, bSend);
}

bool CExtCmdItem::Deliver(CWnd* pWnd, bool bSend)
{
    return DeliverToHwnd(pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr, bSend);
}

bool CExtCmdItem::DeliverToHwnd(HWND hWnd, bool bSend)
{
    if (hWnd == nullptr)
        return false;
    // Counted before the message goes out, so a failed post counts as well. After a send no member
    // is read any more, since the handler may have changed or removed the item.
    IncrementUsageCount();
    UINT nMessage = WM_COMMAND;
    LPARAM lParam = 0;
    if (IsSystemCommandId(m_nCmdID))
    {
        nMessage = WM_SYSCOMMAND;
        // WM_SYSCOMMAND carries the cursor position in screen coordinates, x in the low word and y
        // in the high word: (100, 200) gives 0x00C80064. If the position cannot be read, pt stays
        // (0, 0).
        POINT pt = {0, 0};
        ::GetCursorPos(&pt);
        lParam = MAKELPARAM(pt.x, pt.y);
    }
    const WPARAM wParam = m_nCmdID;
    // The result depends on the way: for a send it tells whether the window procedure returned
    // something other than 0, for a post only whether the message was queued.
    if (bSend)
        return ::SendMessageA(hWnd, nMessage, wParam, lParam) != 0;
    return ::PostMessageA(hWnd, nMessage, wParam, lParam) != FALSE;
}

// ---- usage -----------------------------------------------------------------

UINT CExtCmdItem::GetUsageCount() const
{
    return m_nUsageCount;
}

// Rounded down: 3 uses of 8 give 300 / 8 = 37. An item without a profile has a total of 0 and so
// gets 0, whatever its own count.
UINT CExtCmdItem::GetUsagePercent() const
{
    const UINT nTotal = GetProfileTotalUsage();
    if (nTotal == 0)
        return 0;
    // In 64 bits: a count times 100 does not fit 32.
    return static_cast<UINT>(static_cast<unsigned long long>(m_nUsageCount) * 100u / nTotal);
}

void CExtCmdItem::IncrementUsageCount()
{
    if (IsBasicCommand() || IsNoUsageCount())
        return;
    // The item's count and the profile's total rise together; the overflow check comes last so
    // that it sees the new values.
    ++m_nUsageCount;
    if (m_pProfile != nullptr)
        ++m_pProfile->m_nTotalUsage;
    AnalyzeUsageOverflow();
}

void CExtCmdItem::ResetUsageCount()
{
    if (IsBasicCommand() || IsNoUsageCount())
        return;
    m_nUsageCount = 0;
}

UINT CExtCmdItem::GetProfileTotalUsage() const
{
    return m_pProfile != nullptr ? m_pProfile->m_nTotalUsage : 0;
}

UINT CExtCmdItem::GetProfileRarelyUsedPercent() const
{
    return m_pProfile != nullptr ? m_pProfile->m_nRarelyUsedPercent : kDefaultRarelyUsedPercent;
}

// Limits the value to 100. The setting belongs to the profile and so affects its other commands
// too; without a profile the call has no effect.
void CExtCmdItem::SetProfileRarelyUsedPercent(UINT nPercent)
{
    if (m_pProfile != nullptr)
        m_pProfile->m_nRarelyUsedPercent = nPercent > 100 ? 100 : nPercent;
}

// ---- system changes --------------------------------------------------------

void CExtCmdItem::OnPaintManagerChanged()
{
    // The icon is looked up by command id at each call, not kept in the item. Without a profile or
    // an icon there is nothing to do; the handlers below follow the same pattern.
    CExtCmdIcon* pIcon = m_pProfile != nullptr ? m_pProfile->GetCommandIcon(m_nCmdID) : nullptr;
    if (pIcon != nullptr)
        pIcon->OnPaintManagerChanged();
}

void CExtCmdItem::OnSysColorChange(CExtPaintManager* pPM)
{
    CExtCmdIcon* pIcon = m_pProfile != nullptr ? m_pProfile->GetCommandIcon(m_nCmdID) : nullptr;
    if (pIcon != nullptr)
        pIcon->GenerateDisabledImage(pPM);
}

void CExtCmdItem::OnSettingChange(CExtPaintManager* pPM, UINT uFlags, LPCTSTR lpszSection)
{
    CExtCmdIcon* pIcon = m_pProfile != nullptr ? m_pProfile->GetCommandIcon(m_nCmdID) : nullptr;
    if (pIcon != nullptr)
        pIcon->OnSettingChange(pPM, uFlags, lpszSection);
}

void CExtCmdItem::OnDisplayChange(CExtPaintManager* pPM, INT nDepthBPP, int cxScreen, int cyScreen)
{
    CExtCmdIcon* pIcon = m_pProfile != nullptr ? m_pProfile->GetCommandIcon(m_nCmdID) : nullptr;
    if (pIcon != nullptr)
        pIcon->OnDisplayChange(pPM, nDepthBPP, cxScreen, cyScreen);
}

void CExtCmdItem::OnThemeChanged(CExtPaintManager* pPM, WPARAM wParam, LPARAM lParam)
{
    CExtCmdIcon* pIcon = m_pProfile != nullptr ? m_pProfile->GetCommandIcon(m_nCmdID) : nullptr;
    if (pIcon != nullptr)
        pIcon->OnThemeChanged(pPM, wParam, lParam);
}

// ---- texts -----------------------------------------------------------------

CString CExtCmdItem::GetDisplayText() const
{
    CString strText;
    GetDisplayText(strText);
    return strText;
}

// The menu text comes first, then the tool tip, then the tool bar text. The last is taken
// unchecked, so the result is empty when none of the three is set.
void CExtCmdItem::GetDisplayText(CString& strText) const
{
    if (!m_sMenuText.IsEmpty())
        strText = m_sMenuText;
    else if (!m_sTipTool.IsEmpty())
        strText = m_sTipTool;
    else
        strText = m_sToolbarText;
}

void CExtCmdItem::GetStatusText(CString& strText) const
{
    strText = m_sTipStatus;
}

// A popup command may gather a count while the program runs, but it is not stored. A count of 0 is
// left out as well, as it says no more than a missing entry.
bool CExtCmdItem::IsUsageStored() const
{
    return !IsBasicCommand() && !IsNoUsageCount() && !IsPopupCommand() && !IsSystemCommandId(m_nCmdID) &&
           m_nUsageCount > 0;
}

// ---------------------------------------------------------------------------
// CExtCmdItemUI

CExtCmdItemUI::CExtCmdItemUI(CExtCmdItem* pCmdItem, int nIndexMax) : m_pCmdItem(pCmdItem)
{
    // A null item is allowed: the id is then 0, and the methods below leave the item alone.
    m_nID = pCmdItem != nullptr ? pCmdItem->m_nCmdID : 0;
    m_nIndexMax = static_cast<UINT>(nIndexMax);
    m_pOther = nullptr;
}

void CExtCmdItemUI::Enable(BOOL bOn)
{
    // Tells CCmdUI::DoUpdate that a handler has settled the state; otherwise it would enable or
    // disable the command itself by whether a handler exists. Set even when there is no item.
    m_bEnableChanged = TRUE;
    if (m_pCmdItem != nullptr)
        m_pCmdItem->Enable(bOn != FALSE);
}

void CExtCmdItemUI::SetCheck(int nCheck)
{
    if (m_pCmdItem == nullptr)
        return;
    // 0 and 1 switch the check off and on; another value, such as the framework's 2, means
    // indeterminate.
    if (nCheck == 0 || nCheck == 1)
        m_pCmdItem->SetCheck(nCheck == 1);
    else
        m_pCmdItem->SetIndeterminate(true);
}

void CExtCmdItemUI::SetRadio(BOOL bOn)
{
    if (m_pCmdItem != nullptr)
        m_pCmdItem->SetRadio(bOn != FALSE);
}

void CExtCmdItemUI::SetText(LPCTSTR lpszText)
{
    if (m_pCmdItem == nullptr)
        return;
    // A null text empties the menu text, so GetDisplayText falls back on the tool tip or the tool
    // bar text. The other texts are not changed here.
    if (lpszText == nullptr)
        m_pCmdItem->m_sMenuText.Empty();
    else
        m_pCmdItem->m_sMenuText = lpszText;
}
