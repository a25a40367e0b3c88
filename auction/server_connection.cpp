#include "auction/server_connection.h"

#include "auction/auction.h"
#include "auction/cipher.h"
#include "auction/client_seam.h"
#include "auction/handshake_records.h"
#include "auction/server_message.h"

#include <process.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace {

struct SocketErrorText
{
    int code;
    const char* text;
};

const SocketErrorText kSocketErrors[] = {
    {10004, "Operação no canal foi interrompida"},
    {10013, "Erro no Canal de comunicação: Acesso negado"},
    {10014, "Erro no Canal de comunicação: Endereço inválido"},
    {11001, "Erro no Canal de comunicação: Endereço inválido"},
    {10022, "Erro no Canal de comunicação: Argumento inválido"},
    {10038, "Erro no Canal de comunicação: Argumento inválido"},
    {10042, "Erro no Canal de comunicação: Argumento inválido"},
    {10024, "Erro no Canal de comunicação: Muitos canais abertos"},
    {10035, "Erro no Canal de comunicação: Operação já em andamento"},
    {10036, "Erro no Canal de comunicação: Operação já em andamento"},
    {10037, "Erro no Canal de comunicação: Operação já em andamento"},
    {10039, "Erro no Canal de comunicação: Endereço requerido"},
    {10040, "Erro no Canal de comunicação: Pacote muito grande"},
    {10041, "Erro no Canal de comunicação: Operação não suportada"},
    {10043, "Erro no Canal de comunicação: Operação não suportada"},
    {10044, "Erro no Canal de comunicação: Operação não suportada"},
    {10045, "Erro no Canal de comunicação: Operação não suportada"},
    {10046, "Erro no Canal de comunicação: Operação não suportada"},
    {10047, "Erro no Canal de comunicação: Tipo de endereço não suportado"},
    {10048, "Erro no Canal de comunicação: Endereço em uso por outro processo"},
    {10049, "Erro no Canal de comunicação: Endereço inválido ou indisponível"},
    {10050, "Erro no Canal de comunicação: Erro na rede"},
    {10052, "Erro no Canal de comunicação: Erro na rede"},
    {10091, "Erro no Canal de comunicação: Erro na rede"},
    {10092, "Erro no Canal de comunicação: Erro na rede"},
    {10051, "Erro no Canal de comunicação: Rota inválida"},
    {10065, "Erro no Canal de comunicação: Rota inválida"},
    {10053, "Conexão abortada no Canal de comunicação: Timeout ou erro no protocolo"},
    {10054, "Canal de comunicação: Conexão encerrada"},
    {10101, "Canal de comunicação: Conexão encerrada"},
    {10055, "Erro no Canal de comunicação: Buffer insuficiente"},
    {10056, "Erro no Canal de comunicação: Já existe uma conexão estabelecida"},
    {10057, "Erro no Canal de comunicação: Canal desconectado"},
    {10058, "Erro no Canal de comunicação: Canal desconectado"},
    {10093, "Erro no Canal de comunicação: Canal desconectado"},
    {10060, "Erro no Canal de comunicação: Servidor não responde"},
    {10064, "Erro no Canal de comunicação: Servidor não responde"},
    {10061, "Erro no Canal de comunicação: Conexão recusada"},
    {10067, "Erro no Canal de comunicação: No. de processos atingido"},
    {11002, "Erro no Canal de comunicação: DNS retornou erro"},
    {11003, "Erro no Canal de comunicação: DNS retornou erro"},
    {11004, "Erro no Canal de comunicação: DNS retornou erro"},
};

const char kTitleError[] = "ERRO";
const char kVersionOutdated[] = "A versão deste programa está desatualizada !\r\nClique OK para encerrar.";

// The error of a failed receive: a closed connection (0 bytes) has no socket
// error of its own and is reported as a disconnection.
int ReceiveError(int got)
{
    if (got == 0)
        return WSAEDISCON;
    const int e = WSAGetLastError();
    return e ? e : WSAEDISCON;
}

void SetSocketTimeout(SOCKET s, int option, DWORD ms)
{
    setsockopt(s, SOL_SOCKET, option, reinterpret_cast<const char*>(&ms), sizeof(ms));
}

void ShellOpen(LPCSTR target)
{
    if (target && *target)
        ShellExecuteA(nullptr, "open", target, nullptr, nullptr, SW_SHOWNORMAL);
}

} // namespace

void FormatSocketError(int code, char* out, size_t size)
{
    for (const auto& e : kSocketErrors)
    {
        if (e.code == code)
        {
            std::snprintf(out, size, "%s", e.text);
            return;
        }
    }
    std::snprintf(out, size, "Erro no Canal de comunicação nº %ld", static_cast<long>(code));
}

void ShowSocketError(int code)
{
    char text[128];
    FormatSocketError(code, text, sizeof(text));
    AppMessageBoxEx(GetFocus(), text, kTitleError, MB_OK | MB_ICONSTOP);
}

CServerConnection::CServerConnection(CAuction& session) : m_session(session) {}

CServerConnection::~CServerConnection()
{
    Close();
    WaitForReceiver();
}

bool CServerConnection::ResolveServer()
{
    addrinfo hints = {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* result = nullptr;
    if (getaddrinfo(m_session.GetHostName(), kAuctionServicePort, &hints, &result) != 0 || !result ||
        result->ai_addrlen < sizeof(sockaddr_in))
    {
        if (result)
            freeaddrinfo(result);
        m_addressText[0] = '\0';
        m_address = 0;
        std::memset(&m_sockaddr, 0, sizeof(m_sockaddr));
        return false;
    }
    std::memcpy(&m_sockaddr, result->ai_addr, sizeof(m_sockaddr));
    freeaddrinfo(result);
    m_address = m_sockaddr.sin_addr.s_addr;
    const unsigned char* b = reinterpret_cast<const unsigned char*>(&m_address);
    std::snprintf(m_addressText, sizeof(m_addressText), "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    return true;
}

bool CServerConnection::OpenSocket()
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET)
    {
        ShowSocketError(WSAGetLastError());
        return false;
    }
    m_socket = s;
    m_rxBegin = m_rxEnd = 0;
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    // Non-blocking connect with a time-out, so that a dead server does not
    // freeze the window for the system's long connect time-out.
    bool ok = false;
    u_long nonBlocking = 1;
    ioctlsocket(s, FIONBIO, &nonBlocking);
    if (connect(s, reinterpret_cast<const sockaddr*>(&m_sockaddr), sizeof(m_sockaddr)) == 0)
    {
        ok = true;
    }
    else if (WSAGetLastError() == WSAEWOULDBLOCK)
    {
        fd_set writable, failed;
        FD_ZERO(&writable);
        FD_ZERO(&failed);
        FD_SET(s, &writable);
        FD_SET(s, &failed);
        timeval tv;
        tv.tv_sec = long(m_connectTimeout / 1000);
        tv.tv_usec = long(m_connectTimeout % 1000) * 1000;
        if (select(0, nullptr, &writable, &failed, &tv) > 0 && FD_ISSET(s, &writable))
        {
            int error = 0;
            int len = sizeof(error);
            ok = getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &len) == 0 && error == 0;
        }
    }
    nonBlocking = 0;
    ioctlsocket(s, FIONBIO, &nonBlocking);
    SetCursor(previous);
    if (!ok)
    {
        AppMessageBoxEx(m_hWnd, "Não foi possível conectar-se ao Tramvo", kTitleError, MB_OK | MB_ICONSTOP);
        Close();
        return false;
    }
    return true;
}

bool CServerConnection::Connect(LPCSTR login, LPCSTR password, int32_t& serial, int32_t& session, BYTE& flag)
{
    if (m_connected)
        return false;
    // A thread of an earlier connection may still be ending.
    WaitForReceiver();
    m_phase = PhaseLogin;
    if (!OpenSocket())
        return false;
    SOCKET s = m_socket;
    // The handshake waits on an event the socket signals, so that the window
    // keeps answering meanwhile (the socket is non-blocking for that time).
    m_handshakeEvent = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    m_handshakeStarted = false;
    const bool shook = m_handshakeEvent && WSAEventSelect(s, m_handshakeEvent, FD_READ | FD_CLOSE) == 0 &&
                       Handshake(login, password, serial, session, flag);
    if (m_handshakeEvent)
    {
        if (m_socket != INVALID_SOCKET)
            WSAEventSelect(s, nullptr, 0);
        CloseHandle(m_handshakeEvent);
        m_handshakeEvent = nullptr;
    }
    if (!shook)
    {
        Close();
        return false;
    }
    u_long blocking = 0;
    ioctlsocket(s, FIONBIO, &blocking);
    // From now on the receiving thread blocks until the server speaks or the
    // connection closes; silence is the keep-alive's business.
    SetSocketTimeout(s, SO_RCVTIMEO, 0);
    SetSocketTimeout(s, SO_SNDTIMEO, SendTimeout);

    m_phase = PhaseRoomList;
    ++m_connectionNumber;
    m_errorPosted = false;
    m_connected = true;
    unsigned threadId = 0;
    // Started suspended, so that its handle and id are known before it can
    // close the connection itself.
    HANDLE thread =
        reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 16384, ReceiveThreadProc, this, CREATE_SUSPENDED, &threadId));
    if (!thread)
    {
        m_connected = false;
        Close();
        ShowSocketError(WSAENOBUFS);
        return false;
    }
    m_hThread = thread;
    m_threadId = threadId;
    ResumeThread(thread);
    return true;
}

bool CServerConnection::SendRaw(const void* data, int n)
{
    SOCKET s = m_socket;
    if (s == INVALID_SOCKET)
        return false;
    return send(s, static_cast<const char*>(data), n, 0) == n;
}

int CServerConnection::ReceiveSome(char* dest, int n)
{
    if (m_rxBegin == m_rxEnd)
    {
        if (m_hasDeadline && !WaitReadable())
            return SOCKET_ERROR;
        const SOCKET s = m_socket;
        if (n >= ReceiveBufferSize)
            return recv(s, dest, n, 0);
        const int got = recv(s, reinterpret_cast<char*>(m_rxBuffer), ReceiveBufferSize, 0);
        if (got <= 0)
            return got;
        m_rxBegin = 0;
        m_rxEnd = got;
    }
    const int take = n < m_rxEnd - m_rxBegin ? n : m_rxEnd - m_rxBegin;
    std::memcpy(dest, m_rxBuffer + m_rxBegin, size_t(take));
    m_rxBegin += take;
    return take;
}

int CServerConnection::ReceiveWaiting(DWORD deadline)
{
    const SOCKET s = m_socket;
    const HANDLE ready = m_handshakeEvent;
    for (;;)
    {
        // Reset before the receive: data that comes after it signals again.
        ResetEvent(ready);
        const int got = recv(s, reinterpret_cast<char*>(m_rxBuffer), ReceiveBufferSize, 0);
        if (got != SOCKET_ERROR || WSAGetLastError() != WSAEWOULDBLOCK)
            return got;
        const DWORD now = GetTickCount();
        if (LONG(deadline - now) <= 0)
        {
            WSASetLastError(WSAETIMEDOUT);
            return SOCKET_ERROR;
        }
        // The window keeps answering while the server is slow: messages
        // other threads send it, and its paints. No input is taken, so
        // nothing the user does can start a second connection meanwhile.
        if (MsgWaitForMultipleObjects(1, &ready, FALSE, deadline - now, QS_SENDMESSAGE | QS_PAINT) == WAIT_OBJECT_0 + 1)
        {
            MSG msg;
            PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
            // Bounded: a window that leaves its paint pending gets it again
            // at the next wake, never an endless loop here.
            for (int i = 0; i < 16 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT); ++i)
                DispatchMessage(&msg);
        }
    }
}

bool CServerConnection::ReceiveHandshake(void* buffer, int n, LPCSTR sizeError)
{
    // One deadline for the whole record, and one for the whole handshake,
    // each from its first receive: a server that drips its bytes cannot
    // stretch the wait receive by receive.
    const DWORD start = GetTickCount();
    if (!m_handshakeStarted)
    {
        m_handshakeStarted = true;
        m_handshakeStart = start;
    }
    const DWORD recordDeadline = start + m_receiveTimeout;
    const DWORD handshakeDeadline = m_handshakeStart + m_handshakeTimeout;
    const DWORD deadline = LONG(handshakeDeadline - recordDeadline) < 0 ? handshakeDeadline : recordDeadline;
    char* p = static_cast<char*>(buffer);
    int have = 0;
    while (have < n)
    {
        if (m_rxBegin == m_rxEnd)
        {
            const int got = ReceiveWaiting(deadline);
            if (got <= 0)
            {
                // Nothing at all: a socket error. Part of the record: the
                // record stayed short until the deadline or the close.
                if (have == 0)
                    ShowSocketError(ReceiveError(got));
                else
                    AppMessageBoxEx(m_hWnd, sizeError, kTitleError, MB_OK | MB_ICONSTOP);
                return false;
            }
            m_rxBegin = 0;
            m_rxEnd = got;
        }
        // Copies from the filled buffer: no receive of its own.
        have += ReceiveSome(p + have, n - have);
    }
    return true;
}

bool CServerConnection::Handshake(LPCSTR login, LPCSTR password, int32_t& serial, int32_t& session, BYTE& flag)
{
    const int32_t random = std::rand();

    CHelloRecord hello;
    BuildHello(hello);
    if (!SendRaw(&hello, sizeof(hello)))
    {
        Close();
        return false;
    }

    CGreetingRecord greeting;
    if (!ReceiveHandshake(&greeting, sizeof(greeting), "Erro: Frame Size recebendo Greetings"))
        return false;

    if (greeting.requiredVersionHigh != m_session.GetVersionHigh() ||
        greeting.requiredVersionLow != m_session.GetVersionLow())
    {
        AppMessageBoxEx(m_hWnd, kVersionOutdated, "", MB_OK | MB_ICONSTOP);
        m_session.SetClosing(true);
        ShellOpen(m_session.GetDownloadPage());
        if (m_hWnd)
            SendMessage(m_hWnd, WM_CLOSE, 0, 0);
        return false;
    }

    if (session != 0)
    {
        // A second login in one run: the program starts afresh.
        if (greeting.sessionId != session)
            AppMessageBoxEx(m_hWnd, "O Servidor iniciou uma nova sessão !\r\nClique OK para reiniciar o tramvo.", "",
                            MB_OK | MB_ICONSTOP);
        m_session.SetClosing(true);
        ShellOpen(m_session.GetProgramPath());
        if (m_hWnd)
            SendMessage(m_hWnd, WM_CLOSE, 0, 0);
        return false;
    }

    CLoginRecord record;
    BuildLogin(record, login, password, serial, m_session.GetVersionHigh(), m_session.GetVersionLow(), random,
               m_session.GetSettings().cipherKey);
    const bool sent = SendRaw(&record, sizeof(record));
    // The login (password) does not stay in memory.
    SecureZeroMemory(&record, sizeof(record));
    if (!sent)
    {
        Close();
        return false;
    }

    CServerMessage reply;
    if (!ReceiveHandshake(reply.GetData(), CServerMessage::kSize, "Frame Size Error in Auth Procedure"))
        return false;
    const BYTE* r = reply.GetData();
    int32_t replySession;
    std::memcpy(&replySession, r + 34, sizeof(replySession));
    // The login is handled before this returns, so before the receiving
    // thread starts: its records come by SendMessage, which a waiting
    // posted message would not precede, and the model rebuilt for a new
    // login would drop the rooms and lots they had just loaded.
    switch (reply.GetCode())
    {
    case LoginAccepted:
        serial = reply.GetSerial();
        session = replySession;
        if (m_hWnd)
            SendMessage(m_hWnd, WM_AUCTION_LOGIN_ACCEPTED, 0, 0);
        break;
    case LoginResumed:
        if (session == 0 && m_hWnd)
            SendMessage(m_hWnd, WM_AUCTION_LOGIN_ACCEPTED, 0, 0);
        session = replySession;
        break;
    case LoginRefused:
        AppMessageBoxEx(m_hWnd, "Cliente não reconhecido pelo servidor", kTitleError, MB_OK | MB_ICONSTOP);
        return false;
    default:
        break;
    }
    m_session.SetUserToken(reply.GetUserToken());
    if (r[26] != 0)
        flag = 1;
    return true;
}

bool CServerConnection::Send(const CServerMessage& record)
{
    if (!m_connected)
        return false;
    if (SendRaw(record.GetData(), CServerMessage::kSize))
        return true;
    Close();
    return false;
}

bool CServerConnection::WaitReadable()
{
    const SOCKET s = m_socket;
    for (;;)
    {
        const DWORD now = GetTickCount();
        if (LONG(m_deadline - now) <= 0)
        {
            m_timedOut = true;
            WSASetLastError(WSAETIMEDOUT);
            return false;
        }
        const DWORD left = m_deadline - now;
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(s, &readable);
        timeval tv;
        tv.tv_sec = long(left / 1000);
        tv.tv_usec = long(left % 1000) * 1000;
        // A close from the other thread shuts the socket down first, which
        // makes it readable (or fails the wait): this never outlives it.
        const int r = select(0, &readable, nullptr, nullptr, &tv);
        if (r == SOCKET_ERROR)
            return false;
        if (r > 0)
            return true;
    }
}

bool CServerConnection::ReceiveExact(void* buffer, int n, LPCSTR lateText)
{
    char* p = static_cast<char*>(buffer);
    int have = 0;
    m_timedOut = false;
    while (have < n)
    {
        const int got = ReceiveSome(p + have, n - have);
        if (got <= 0)
        {
            if (m_connected)
            {
                char text[128];
                FormatSocketError(m_timedOut ? WSAETIMEDOUT : ReceiveError(got), text, sizeof(text));
                ReportError(m_timedOut && lateText ? lateText : text, kTitleError, MB_OK | MB_ICONSTOP);
            }
            return false;
        }
        have += got;
    }
    return true;
}

bool CServerConnection::ReceiveRecord(void* buffer, int n, LPCSTR lateText, const DWORD* phaseDeadline)
{
    // The record's deadline runs from its first receive; a phase's deadline
    // may end it sooner. A server that drips its bytes gains nothing.
    const DWORD recordDeadline = GetTickCount() + m_receiveTimeout;
    m_deadline = phaseDeadline && LONG(*phaseDeadline - recordDeadline) < 0 ? *phaseDeadline : recordDeadline;
    m_hasDeadline = true;
    const bool ok = ReceiveExact(buffer, n, lateText);
    m_hasDeadline = false;
    return ok;
}

void CServerConnection::ReportError(LPCSTR text, LPCSTR title, UINT style)
{
    if (GetCurrentThreadId() != m_threadId)
    {
        AppMessageBoxEx(m_hWnd, text, title, style);
        return;
    }
    // The receiving thread shows no windows: the target window's thread
    // shows the box and then closes the connection.
    CSessionError* error = new (std::nothrow) CSessionError;
    if (!error)
        return;
    error->text = text;
    error->title = title;
    error->style = style;
    error->connection = m_connectionNumber;
    if (m_hWnd && PostMessage(m_hWnd, WM_AUCTION_SESSION_ERROR, 0, reinterpret_cast<LPARAM>(error)))
        m_errorPosted = true;
    else
        delete error;
}

void CServerConnection::OnSessionError(LPARAM lParam)
{
    const std::unique_ptr<CSessionError> error(reinterpret_cast<CSessionError*>(lParam));
    if (!error)
        return;
    AppMessageBoxEx(m_hWnd, error->text.c_str(), error->title.c_str(), error->style);
    if (error->connection == m_connectionNumber)
        Close();
}

void CServerConnection::CloseFromReceiver()
{
    if (!m_errorPosted)
        Close();
}

void CServerConnection::Close()
{
    const SOCKET s = m_socket.exchange(INVALID_SOCKET);
    m_loggedIn = false;
    m_connected = false;
    m_session.KeepAliveCounter().exchange(0);
    if (s != INVALID_SOCKET)
    {
        shutdown(s, SD_BOTH);
        closesocket(s);
    }
    // A handler the receiving thread is waiting on must not wait for it: the
    // thread ends by itself once the handler returns.
    if (!InSendMessage())
        WaitForReceiver();
}

void CServerConnection::WaitForReceiver()
{
    // The receiving thread never waits for itself (nor reads the handle).
    if (GetCurrentThreadId() == m_threadId || !m_hThread)
        return;
    // The thread may be inside a SendMessage to this thread: keep serving
    // sent messages until it has ended.
    for (;;)
    {
        const DWORD r = MsgWaitForMultipleObjects(1, &m_hThread, FALSE, INFINITE, QS_SENDMESSAGE);
        if (r != WAIT_OBJECT_0 + 1)
            break;
        MSG msg;
        PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    CloseHandle(m_hThread);
    m_hThread = nullptr;
    m_threadId = 0;
}
