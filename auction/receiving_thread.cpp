// The receiving thread of the server connection: the room list, the bulk
// transfer and the live records, each handed to the target window with a
// synchronous window message, so that every change of the model happens on
// the user-interface thread. Its errors are posted there too: the thread
// shows no windows.
#include "auction/server_connection.h"

#include "auction/auction.h"
#include "auction/client_seam.h"
#include "auction/packed_transfer.h"
#include "auction/server_message.h"

#include <cstring>
#include <new>

unsigned __stdcall ReceiveThreadProc(void* connection)
{
    // Nothing may leave a thread entry by exception.
    try
    {
        static_cast<CServerConnection*>(connection)->ReceiveLoop();
    }
    catch (...)
    {
        static_cast<CServerConnection*>(connection)->Close();
    }
    return 0;
}

void CServerConnection::ReceiveLoop()
{
    m_phase = PhaseRoomList;
    if (!ReceiveFrames(CServerMessage::kSize, WM_AUCTION_ROOM_LIST))
        return;
    m_phase = PhaseBulk;
    if (!ReceiveBulk())
    {
        CloseFromReceiver();
        return;
    }
    if (!m_connected)
        return;
    PostLoadFinished();
    SetLoggedIn(true);
    m_phase = PhaseLive;
    ReceiveFrames(CServerMessage::kSize, WM_AUCTION_SERVER_MESSAGE);
}

bool CServerConnection::HandOver(UINT message, const void* record, int size)
{
    if (!m_connected || !m_hWnd)
        return false;
    // The record fills the block whole: nothing to zero first.
    HLOCAL copy = LocalAlloc(LMEM_FIXED, size_t(size));
    if (!copy)
        return false;
    std::memcpy(copy, record, size_t(size));
    // The handler frees the copy, whatever the record holds; when the window
    // is gone nobody did, and the connection has nowhere to go.
    SetLastError(ERROR_SUCCESS);
    SendMessage(m_hWnd, message, 0, reinterpret_cast<LPARAM>(copy));
    if (GetLastError() == ERROR_INVALID_WINDOW_HANDLE)
    {
        LocalFree(copy);
        return false;
    }
    return true;
}

bool CServerConnection::ReceiveFrames(int size, UINT message)
{
    BYTE buffer[CServerMessage::kSize];
    if (size != CServerMessage::kSize)
        return false;
    for (;;)
    {
        if (!ReceiveExact(buffer, size))
        {
            CloseFromReceiver();
            return false;
        }
        m_session.KeepAliveCounter().exchange(0);
        const BYTE phase = m_phase;
        if (phase == PhaseRoomList)
        {
            const BYTE type = buffer[0];
            if (!HandOver(message, buffer, size))
            {
                Close();
                return false;
            }
            if (type == kRecordTypeRoomListEnd || type == kRecordTypeRoomPhaseEnd)
                return true;
        }
        else if (phase == PhaseLive)
        {
            if (!HandOver(message, buffer, size))
            {
                Close();
                return false;
            }
        }
    }
}

bool CServerConnection::ReceiveBulk()
{
    CBulkHeader header;
    if (!ReceiveExact(&header, sizeof(header)) || header.type != CBulkHeader::Type)
        return false;
    m_session.KeepAliveCounter().exchange(0);
    if (!IsPlausibleBulkHeader(header))
    {
        // Nothing is allocated for lengths no real transfer has.
        if (m_connected)
            ReportError("Erro na leitura", "", MB_OK | MB_ICONSTOP);
        return false;
    }
    CPackedTransfer* transfer = new (std::nothrow) CPackedTransfer(header.packedLength + 1024);
    if (!transfer || !transfer->IsValid())
    {
        delete transfer;
        if (m_connected)
            ReportError("Erro na leitura", "", MB_OK | MB_ICONSTOP);
        return false;
    }
    transfer->SetHeader(header);
    CBulkBlock block;
    int32_t remaining = header.packedLength;
    while (remaining > 0)
    {
        if (!ReceiveExact(&block, sizeof(block)))
        {
            delete transfer;
            return false;
        }
        m_session.KeepAliveCounter().exchange(0);
        const int32_t n = remaining < CBulkBlock::Payload ? remaining : int32_t(CBulkBlock::Payload);
        if (!transfer->Append(block.data, n) || !m_connected)
        {
            delete transfer;
            return false;
        }
        SendMessage(m_hWnd, WM_AUCTION_BULK_PROGRESS, WPARAM(header.packedLength - remaining),
                    LPARAM(header.packedLength));
        remaining -= n;
    }
    if (!m_connected || !m_hWnd || !IsWindow(m_hWnd))
    {
        delete transfer;
        return false;
    }
    SendMessage(m_hWnd, WM_AUCTION_BULK_PROGRESS, 0, LPARAM(header.recordCount));
    // From here the window owns the transfer (unless the window is gone).
    SetLastError(ERROR_SUCCESS);
    SendMessage(m_hWnd, WM_AUCTION_BULK_DATA, 0, reinterpret_cast<LPARAM>(transfer));
    if (GetLastError() == ERROR_INVALID_WINDOW_HANDLE)
    {
        delete transfer;
        return false;
    }

    CBulkTrailer trailer;
    return ReceiveExact(&trailer, sizeof(trailer)) && trailer.type == CBulkTrailer::Type;
}

void CServerConnection::PostLoadFinished()
{
    if (m_hWnd)
        PostMessage(m_hWnd, WM_AUCTION_LOAD_FINISHED, 0, 0);
}
