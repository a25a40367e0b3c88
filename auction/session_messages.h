// The session core's private window messages. The connection sends or posts
// them to its target window (the client's main frame), whose handlers pass
// them on to the session object on the user-interface thread.
#pragma once

#include "framework/platform.h"

enum : UINT
{
    // Receiving thread -> frame (sent): one live record; lParam a 60-byte copy in LocalAlloc memory the handler frees.
    WM_AUCTION_SERVER_MESSAGE = WM_USER + 1,
    // Receiving thread -> frame (sent): the bulk transfer; lParam the CPackedTransfer, owned and deleted by the handler.
    WM_AUCTION_BULK_DATA = WM_USER + 2,
    // Receiving thread -> frame (posted): the initial load has finished; no parameters.
    WM_AUCTION_LOAD_FINISHED = WM_USER + 3,
    // Handshake (UI thread) -> frame (sent, so handled before any record of the receiving thread): the login was
    // accepted; no parameters.
    WM_AUCTION_LOGIN_ACCEPTED = WM_USER + 4,
    // Receiving thread -> frame (sent): one room-list record; lParam a 60-byte copy in LocalAlloc memory the handler frees.
    WM_AUCTION_ROOM_LIST = WM_USER + 5,
    // Receiving thread -> frame (sent): bulk progress; during the transfer wParam the packed bytes received so far
    // (never 0: one message after each block) and lParam the total packed bytes; once unpacked wParam 0 and lParam
    // the record count.
    WM_AUCTION_BULK_PROGRESS = WM_USER + 6,
    // Receiving thread -> frame (posted): an error to show over the frame, after which the connection closes;
    // lParam a CSessionError the handler passes to CServerConnection::OnSessionError, which frees it.
    WM_AUCTION_SESSION_ERROR = WM_USER + 7,
};
