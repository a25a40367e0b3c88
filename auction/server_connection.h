// The session's TCP connection to the central auction server: name
// resolution, connect with a time-out, the login handshake, sending commands,
// and the receiving thread that reads the room list, the bulk transfer and the
// live records and hands each to the target window (the main frame) with a
// synchronous window message.
#pragma once

#include "framework/platform.h"
#include "auction/session_messages.h"

#include <atomic>
#include <cstdint>
#include <string>

class CAuction;
class CServerMessage;
class CPackedTransfer;

// An error the receiving thread met: its message box, shown on the
// user-interface thread (WM_AUCTION_SESSION_ERROR), and the connection it
// belongs to.
struct CSessionError
{
    std::string text;
    std::string title;
    UINT style = 0;
    unsigned connection = 0;
};

// The port of the central auction server.
const char kAuctionServicePort[] = "5580";

// Shows the Portuguese text of a socket error code in the program's message
// box (title "ERRO", stop icon), owned by the focus window of the calling thread.
void ShowSocketError(int code);
// The text ShowSocketError shows, into out (at least 96 characters).
void FormatSocketError(int code, char* out, size_t size);

// The receiving thread's entry: runs CServerConnection::ReceiveLoop.
unsigned __stdcall ReceiveThreadProc(void* connection);

class CServerConnection
{
public:
    enum Phase : BYTE
    {
        PhaseLogin = 0,
        PhaseRoomList = 2,
        PhaseBulk = 3,
        PhaseLive = 4
    };
    enum
    {
        DefaultReceiveTimeout = 10000,
        DefaultConnectTimeout = 10000,
        DefaultHandshakeTimeout = 15000,
        SendTimeout = 10000
    };

    explicit CServerConnection(CAuction& session);
    // Closes the connection and waits for the receiving thread.
    ~CServerConnection();
    CServerConnection(const CServerConnection&) = delete;
    CServerConnection& operator=(const CServerConnection&) = delete;

    // Resolves the session's host name (IPv4, TCP, port 5580); keeps the
    // first address and its dotted text. False (address cleared) on failure.
    bool ResolveServer();
    // Connects, runs the handshake and starts the receiving thread; false,
    // with one message shown and the socket closed, on any failure.
    bool Connect(LPCSTR login, LPCSTR password, int32_t& serial, int32_t& session, BYTE& flag);
    bool Handshake(LPCSTR login, LPCSTR password, int32_t& serial, int32_t& session, BYTE& flag);

    // Sends one 60-byte record in one call; a short send closes the
    // connection. False when not connected or not all was sent.
    bool Send(const CServerMessage& record);
    // Receives exactly n bytes; false on error, time-out or close (showing
    // the socket error while the connection is flagged connected). On the
    // receiving thread, with a deadline set (ReceiveRecord), a receive that
    // has not ended by it fails too, and lateText (when given) is shown
    // instead of the socket error.
    bool ReceiveExact(void* buffer, int n, LPCSTR lateText = nullptr);

    // The receiving thread's error (WM_AUCTION_SESSION_ERROR's lParam), on the
    // user-interface thread: shows its message box over the target window,
    // then closes the connection it belongs to. Frees the error.
    void OnSessionError(LPARAM error);

    // Closes the socket, clears the flags and the keep-alive counter, and
    // waits for the receiving thread unless called from it (or from a handler
    // it is waiting on, in which case it ends by itself). Harmless twice.
    void Close();

    bool IsConnected() const { return m_connected; }
    bool IsLoggedIn() const { return m_loggedIn; }
    void SetLoggedIn(bool flag) { m_loggedIn = flag; }
    BYTE GetPhase() const { return m_phase; }

    HWND GetTargetWindow() const { return m_hWnd; }
    void SetTargetWindow(HWND hWnd) { m_hWnd = hWnd; }
    LPCSTR GetAddressText() const { return m_addressText; }
    uint32_t GetAddress() const { return m_address; }

    // Deadlines of each handshake record and of the whole handshake, from
    // their first receive, and the time-out of connect (milliseconds). The
    // phases before the first lot take the same bounds: each room-list
    // record, the bulk header, each bulk block and the trailer within the
    // record's deadline, the whole room list within the handshake's.
    void SetReceiveTimeout(DWORD ms) { m_receiveTimeout = ms; }
    void SetHandshakeTimeout(DWORD ms) { m_handshakeTimeout = ms; }
    void SetConnectTimeout(DWORD ms) { m_connectTimeout = ms; }

    // Receiving thread (receiving_thread.cpp).
    void ReceiveLoop();
    // The room-list phase: records until its end, each sent to the window
    // (WM_AUCTION_ROOM_LIST). A list that comes late, runs past 16 rooms
    // (plus its start) or names a room twice shows its message and ends
    // the connection; false then, and on any receive failure.
    bool ReceiveRoomList();
    // The live phase: records until the connection fails, each sent to the
    // window as the message.
    bool ReceiveFrames(int size, UINT message);
    bool ReceiveBulk();
    void PostLoadFinished();
    // Waits for an ended receiving thread, pumping the messages it may still
    // be sending; does nothing on the receiving thread itself.
    void WaitForReceiver();

private:
    bool SendRaw(const void* data, int n);
    // Up to n bytes from the receive buffer, refilled with one receive call
    // when empty: > 0 bytes copied, 0 closed, SOCKET_ERROR on error.
    int ReceiveSome(char* dest, int n);
    // ReceiveExact within the record's deadline from now, and within the
    // phase's deadline when one is given (GetTickCount values).
    bool ReceiveRecord(void* buffer, int n, LPCSTR lateText, const DWORD* phaseDeadline = nullptr);
    // Waits until the socket has data, or the deadline passes (false, with
    // m_timedOut set) or the socket fails (false).
    bool WaitReadable();
    // One handshake record, whole by the record's and the handshake's
    // deadlines; the wrong-size message (or the socket error when nothing
    // came) and false otherwise.
    bool ReceiveHandshake(void* buffer, int n, LPCSTR sizeError);
    // One receive into the empty receive buffer, waiting for the socket's
    // event until the deadline (GetTickCount) while serving the thread's
    // sent messages and paints; the receive's result, WSAETIMEDOUT past it.
    int ReceiveWaiting(DWORD deadline);
    bool OpenSocket();
    // Sends a record copy (LocalAlloc) to the window; false when the
    // connection is gone or the window is.
    bool HandOver(UINT message, const void* record, int size);
    // A message box of the connection: shown at once on the user-interface
    // thread; from the receiving thread, posted to the target window, which
    // then closes the connection.
    void ReportError(LPCSTR text, LPCSTR title, UINT style);
    // The receiving thread's own close, unless a posted error leaves it to
    // the user-interface thread.
    void CloseFromReceiver();

    CAuction& m_session;
    char m_addressText[128] = {};
    HWND m_hWnd = nullptr;
    std::atomic<SOCKET> m_socket{INVALID_SOCKET};
    HANDLE m_hThread = nullptr;
    std::atomic<DWORD> m_threadId{0};
    std::atomic<bool> m_connected{false};
    uint32_t m_address = 0; // network order
    sockaddr_in m_sockaddr = {};
    std::atomic<bool> m_loggedIn{false};
    std::atomic<BYTE> m_phase{PhaseLogin};
    // Counts connections, so that a late error closes only its own.
    std::atomic<unsigned> m_connectionNumber{0};
    // The receiving thread posted an error: the user-interface thread closes.
    std::atomic<bool> m_errorPosted{false};
    DWORD m_receiveTimeout = DefaultReceiveTimeout;
    DWORD m_connectTimeout = DefaultConnectTimeout;
    DWORD m_handshakeTimeout = DefaultHandshakeTimeout;
    // The handshake's socket event and when its first receive began.
    HANDLE m_handshakeEvent = nullptr;
    bool m_handshakeStarted = false;
    DWORD m_handshakeStart = 0;
    // Records arrive in bursts: one receive call fetches many of them. Used
    // by the handshake, then only by the receiving thread.
    enum
    {
        ReceiveBufferSize = 8192
    };
    BYTE m_rxBuffer[ReceiveBufferSize] = {};
    int m_rxBegin = 0;
    int m_rxEnd = 0;
    // The receiving thread's deadline for the record it is receiving
    // (GetTickCount), while m_hasDeadline is set, and whether it passed.
    bool m_hasDeadline = false;
    bool m_timedOut = false;
    DWORD m_deadline = 0;
};
