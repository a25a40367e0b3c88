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

#include <cstdio>
#include <cstring>
#include <new>

namespace {

const char kPhaseErrorTitle[] = "ERRO";
// What did not come, or came wrong, before the first lot.
const char kRoomListLate[] = "O servidor não enviou a lista de salas a tempo";
const char kRoomListTooLong[] = "A lista de salas do servidor passou de 16 salas";
const char kRoomRepeated[] = "A lista de salas do servidor repete a sala %u";
const char kBulkHeaderLate[] = "O servidor não começou a enviar os lotes a tempo";
const char kBulkLate[] = "O servidor parou de enviar os lotes antes do fim";
const char kBulkBadHeader[] = "O servidor começou a enviar os lotes com um registro inválido";
const char kBulkBadTrailer[] = "O servidor terminou de enviar os lotes com um registro inválido";

// Room numbers 0..15 have a place in the room list.
const unsigned kRoomNumbers = 16;

} // namespace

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
    if (!ReceiveRoomList())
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

bool CServerConnection::ReceiveRoomList()
{
    // The whole list has the handshake's bound, from its first receive
    // (after the login), and each record the record's. The list holds its
    // start and at most one record for each room number: anything longer,
    // or a room named twice, is no room list.
    const DWORD listDeadline = GetTickCount() + m_handshakeTimeout;
    unsigned records = 0;
    unsigned seen = 0; // bit n: room n came
    BYTE buffer[CServerMessage::kSize];
    for (;;)
    {
        if (!ReceiveRecord(buffer, CServerMessage::kSize, kRoomListLate, &listDeadline))
        {
            CloseFromReceiver();
            return false;
        }
        m_session.KeepAliveCounter().exchange(0);
        const BYTE type = buffer[0];
        const bool last = type == kRecordTypeRoomListEnd || type == kRecordTypeRoomPhaseEnd;
        if (!last)
        {
            char text[96];
            LPCSTR error = nullptr;
            if (++records > kRoomNumbers + 1)
            {
                error = kRoomListTooLong;
            }
            else if (type == kRecordTypeRoom)
            {
                WORD room = 0;
                std::memcpy(&room, buffer + 4, sizeof(room));
                if (room < kRoomNumbers && (seen & (1u << room)) != 0)
                {
                    std::snprintf(text, sizeof(text), kRoomRepeated, unsigned(room));
                    error = text;
                }
                else if (room < kRoomNumbers)
                {
                    seen |= 1u << room;
                }
            }
            if (error)
            {
                if (m_connected)
                    ReportError(error, kPhaseErrorTitle, MB_OK | MB_ICONSTOP);
                CloseFromReceiver();
                return false;
            }
        }
        if (!HandOver(WM_AUCTION_ROOM_LIST, buffer, CServerMessage::kSize))
        {
            Close();
            return false;
        }
        if (last)
            return true;
    }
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
        // Records of any other phase are dropped (the room list has its own
        // loop, ReceiveRoomList).
        if (m_phase == PhaseLive && !HandOver(message, buffer, size))
        {
            Close();
            return false;
        }
    }
}

bool CServerConnection::ReceiveBulk()
{
    // The header is due within the record's bound of the room choice (the
    // room dialog has closed when this starts), and so is every block and
    // the trailer after what came before it.
    CBulkHeader header;
    if (!ReceiveRecord(&header, sizeof(header), kBulkHeaderLate))
        return false;
    if (header.type != CBulkHeader::Type)
    {
        if (m_connected)
            ReportError(kBulkBadHeader, kPhaseErrorTitle, MB_OK | MB_ICONSTOP);
        return false;
    }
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
        if (!ReceiveRecord(&block, sizeof(block), kBulkLate))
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
        remaining -= n;
        SendMessage(m_hWnd, WM_AUCTION_BULK_PROGRESS, WPARAM(header.packedLength - remaining),
                    LPARAM(header.packedLength));
    }
    if (!m_connected || !m_hWnd || !IsWindow(m_hWnd))
    {
        delete transfer;
        return false;
    }
    // The CRCs and the decompression here, off the window's thread.
    transfer->UnpackInPlace();
    if (!m_connected)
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
    if (!ReceiveRecord(&trailer, sizeof(trailer), kBulkLate))
        return false;
    if (trailer.type != CBulkTrailer::Type)
    {
        if (m_connected)
            ReportError(kBulkBadTrailer, kPhaseErrorTitle, MB_OK | MB_ICONSTOP);
        return false;
    }
    return true;
}

void CServerConnection::PostLoadFinished()
{
    if (m_hWnd)
        PostMessage(m_hWnd, WM_AUCTION_LOAD_FINISHED, 0, 0);
}
