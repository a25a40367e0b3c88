// CExtShellItemData: the record the shell tree and list controls attach to
// each of their items; ShellItemExecuteData: the record of the
// item-execute notification they send to their parent.
#pragma once

#include "framework/framework.h"

#include "toolkit/shell/shell_pidl.h"

class CExtSWDC;

class CExtShellItemData
{
public:
    CExtShellItemData();
    // Deletes the watch client, then frees the list.
    virtual ~CExtShellItemData();
    CExtShellItemData(const CExtShellItemData&) = delete;
    CExtShellItemData& operator=(const CExtShellItemData&) = delete;

    // The record holds an item-id list.
    virtual bool IsValid() const;
    // Reads the item's attributes (the mask below) into m_dwAttributes;
    // true when they changed.
    bool RefreshAttributes();

    // SFGAO_FILESYSTEM, SFGAO_FOLDER, SFGAO_FILESYSANCESTOR,
    // SFGAO_REMOVABLE, SFGAO_LINK, SFGAO_SHARE, SFGAO_READONLY,
    // SFGAO_HIDDEN.
    static constexpr ULONG kAttributesMask = 0x720F0000;

    // Kind of entry (0; the shell list gives other values to its special
    // entries).
    DWORD m_dwEntryKind;
    // The item's absolute item-id list.
    CExtPIDL m_pidl;
    // The item's folder-watch client, owned; null when none.
    CExtSWDC* m_pWatchClient;
    // The SFGAO_ attributes last read.
    DWORD m_dwAttributes;
};

// Sent by pointer (LPARAM) with CExtShellBase::g_nMsgShellItemExecute.
struct ShellItemExecuteData
{
    enum : BYTE
    {
        // Set by the receiver when it handled the execution.
        __FLAG_HANDLED = 0x01,
    };
    // The sending control.
    HWND m_hWndSender;
    // The tree item handle (null: all selected tree items) or the list's
    // row index (-1: its selected rows). Pointer-sized, as a tree item
    // handle is.
    INT_PTR m_nItem;
    // The message that caused the execution (WM_LBUTTONDBLCLK, WM_KEYDOWN).
    UINT m_nTrigger;
    UINT m_nReserved;
    BYTE m_nFlags;
};

// Clears the handled flag and sends the record to the parent of hWndSender
// (WPARAM 0); true when the parent set the handled flag. Nothing is sent,
// and false answered, when either window is missing.
bool SendShellItemExecute(HWND hWndSender, ShellItemExecuteData& data);
