/*
 * Frees what an item record owns, caches the item's shell attributes, and delivers the
 * item-execute notification to the sender's parent synchronously, so the parent's answer can be
 * read from the record's flags on return.
 */
#include "toolkit/shell/shell_item_data.h"

#include "toolkit/shell/shell_base.h"
#include "toolkit/shell/shell_watch.h"

CExtShellItemData::CExtShellItemData() : m_dwEntryKind(0), m_pWatchClient(nullptr), m_dwAttributes(0) {}

CExtShellItemData::~CExtShellItemData()
{
    delete m_pWatchClient;
    m_pWatchClient = nullptr;
    m_pidl.Empty();
}

bool CExtShellItemData::IsValid() const
{
    return m_pidl.GetPtr() != nullptr;
}

bool CExtShellItemData::RefreshAttributes()
{
    const DWORD dwBefore = m_dwAttributes;
    m_dwAttributes = m_pidl.GetAttributesOf(kAttributesMask);
    return m_dwAttributes != dwBefore;
}

bool SendShellItemExecute(HWND hWndSender, ShellItemExecuteData& data)
{
    if (hWndSender == nullptr || !::IsWindow(hWndSender))
        return false;
    HWND hWndParent = ::GetParent(hWndSender);
    if (hWndParent == nullptr || !::IsWindow(hWndParent))
        return false;
    // Cleared first because the same record carries the answer back: a flag left from an earlier
    // send would read as handled.
    data.m_nFlags &= BYTE(~ShellItemExecuteData::__FLAG_HANDLED);
    ::SendMessage(hWndParent, CExtShellBase::g_nMsgShellItemExecute, 0, reinterpret_cast<LPARAM>(&data));
    return (data.m_nFlags & ShellItemExecuteData::__FLAG_HANDLED) != 0;
}
