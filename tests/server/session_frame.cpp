/*
 * Gives a CAuction session a hidden window to report to, so a test can run the client side without
 * its user interface. WindowProc finds the object behind the window handle and passes the
 * connection's messages to Handle, which counts them in the public fields and calls the session.
 * This happens on the thread that made the window, so that thread must pump messages, which
 * PumpUntil does while it waits for a condition. Blocks that come in lParam belong to the
 * receiver, with or without a session.
 */
#include "tests/server/session_frame.h"

#include "auction/auction.h"
#include "auction/packed_transfer.h"

namespace {
const char kClassName[] = "AuctionTestSessionFrame";
}

CSessionFrame::CSessionFrame(CAuction& session) : m_session(&session)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = GetModuleHandle(nullptr);
    wc.lpszClassName = kClassName;
    RegisterClassA(&wc); // fails harmlessly when already registered
    m_hWnd = CreateWindowA(kClassName, "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, this);
    m_session->GetConnection().SetTargetWindow(m_hWnd);
}

// Forget comes first, so that the connection is closed and no longer aimed at the window when the
// window goes.
CSessionFrame::~CSessionFrame()
{
    Forget();
    if (m_hWnd)
        DestroyWindow(m_hWnd);
}

void CSessionFrame::Forget()
{
    if (!m_session)
        return;
    m_session->GetConnection().Close();
    m_session->GetConnection().SetTargetWindow(nullptr);
    m_session = nullptr;
}

bool CSessionFrame::PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    for (;;)
    {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        if (condition())
            return true;
        // Unsigned subtraction stays right when the tick count wraps to 0.
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= timeoutMs)
            return condition();
        // Waits at most 20 ms at a time, because a condition may depend on another thread that
        // sends this one no message. With 5 ms left it waits 5.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, timeoutMs - elapsed < 20 ? timeoutMs - elapsed : 20, QS_ALLINPUT);
    }
}

LRESULT CALLBACK CSessionFrame::WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
    {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        // WM_NCCREATE carries the this pointer given to CreateWindowA. Until it is stored here,
        // messages go to DefWindowProcA.
        SetWindowLongPtrA(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    auto* self = reinterpret_cast<CSessionFrame*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    // The range test needs the message numbers to be consecutive, with these two at the ends.
    if (self && message >= WM_AUCTION_SERVER_MESSAGE && message <= WM_AUCTION_SESSION_ERROR)
    {
        if (self->m_session)
            return self->Handle(message, wParam, lParam);
        // Without a session the blocks are still the handler's to free.
        if (message == WM_AUCTION_SERVER_MESSAGE || message == WM_AUCTION_ROOM_LIST)
            LocalFree(reinterpret_cast<HLOCAL>(lParam));
        else if (message == WM_AUCTION_BULK_DATA)
            delete reinterpret_cast<CPackedTransfer*>(lParam);
        else if (message == WM_AUCTION_SESSION_ERROR)
            delete reinterpret_cast<CSessionError*>(lParam);
        return 0;
    }
    if (self && message == WM_CLOSE)
    {
        ++self->closeRequests;
        return 0;
    }
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

LRESULT CSessionFrame::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_AUCTION_SERVER_MESSAGE:
    {
        HLOCAL block = reinterpret_cast<HLOCAL>(lParam);
        CServerMessage record(reinterpret_cast<const void*>(lParam));
        // The block is freed before the session is called, so record has to hold its own copy of
        // the data.
        LocalFree(block);
        ++events;
        m_session->OnServerMessage(record);
        return 0;
    }
    case WM_AUCTION_ROOM_LIST:
    {
        HLOCAL block = reinterpret_cast<HLOCAL>(lParam);
        CServerMessage record(reinterpret_cast<const void*>(lParam));
        LocalFree(block);
        ++roomRecords;
        if (m_session->OnRoomListRecord(record))
        {
            ++roomDialogs;
            if (holdRoomChoice)
                return 0;
            if (roomChoice)
                m_session->ChooseRooms(roomChoice);
            else
                m_session->GetConnection().Close();
        }
        return 0;
    }
    case WM_AUCTION_BULK_PROGRESS:
        progress.emplace_back(wParam, lParam);
        return 0;
    case WM_AUCTION_BULK_DATA:
        ++bulkTransfers;
        // The pointer is handed over to the session; nothing is deleted here, unlike in WindowProc
        // without a session.
        bulkApplied = m_session->ApplyBulkTransfer(reinterpret_cast<CPackedTransfer*>(lParam));
        return 0;
    case WM_AUCTION_LOAD_FINISHED:
        loadFinished = true;
        m_session->OnLoadFinished();
        return 0;
    case WM_AUCTION_LOGIN_ACCEPTED:
        ++loginAccepted;
        m_session->OnLoginAccepted();
        return 0;
    case WM_AUCTION_SESSION_ERROR:
        ++sessionErrors;
        m_session->GetConnection().OnSessionError(lParam);
        return 0;
    default:
        return 0;
    }
}
