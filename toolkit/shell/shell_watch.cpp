/*
 * Watches folders on pooled worker threads and posts a message to a client's window when its
 * folder changes. A client registers with the single pool, which hands it to a worker with room or
 * starts a new one. The worker waits on its wake event and one notification per client; the wake
 * event makes it read its client list again. Locks are taken in the order pool, then worker, and
 * the watch loop takes only the worker's. Removing a client blocks until the worker has dropped
 * its pointer or ended.
 */
#include "toolkit/shell/shell_watch.h"

#include "toolkit/shell/shell_base.h"

#include <algorithm>

namespace {
// The longest back-off after failed waits, and the first.
constexpr DWORD kWatchBackOffFirst = 50;
// The pause doubles from the first value up to this cap: 50, 100, 200, 400, 800, 1600, then 2000
// ms for every further failure in a row.
constexpr DWORD kWatchBackOffMost = 2000;
// How long the pool waits for its workers at process end.
constexpr DWORD kWatchStopAtExit = 2000;

// Gives a lock back on every way out of a scope. It does not take the lock: the caller locks first
// and then builds this object.
class CPoolLockScope
{
public:
    explicit CPoolLockScope(void (*pfnUnlock)(void*), void* p) : m_pfnUnlock(pfnUnlock), m_p(p) {}
    ~CPoolLockScope() { Release(); }
    void Release()
    {
        if (m_p != nullptr)
            m_pfnUnlock(m_p);
        // Cleared so that the destructor does not unlock a second time after an early release.
        m_p = nullptr;
    }

private:
    void (*m_pfnUnlock)(void*);
    void* m_p;
};
} // namespace

// ---- hooks -------------------------------------------------------------------

DWORD CExtShellWatchHooks::Wait(DWORD nCount, const HANDLE* pHandles, DWORD dwMilliseconds)
{
    // FALSE ends the wait on the first signalled handle. When several are signalled the lowest
    // index is reported, so the wake event, at index 0, goes ahead of any folder change.
    return ::WaitForMultipleObjects(nCount, pHandles, FALSE, dwMilliseconds);
}

BOOL CExtShellWatchHooks::CreateWorkerThread(CWinThread& thread)
{
    // Suspended, so that the worker's AddClient can duplicate the thread handle before the thread
    // has a chance to run, end and delete its own object.
    return thread.CreateThread(CREATE_SUSPENDED);
}

// ---- CExtSWDC ------------------------------------------------------------------

CExtSWDC::CExtSWDC()
    : m_nFlags(0),
      m_dwChangeFilter(FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME | FILE_NOTIFY_CHANGE_ATTRIBUTES |
                       FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_CREATION | FILE_NOTIFY_CHANGE_SECURITY)
{}

CExtSWDC::~CExtSWDC()
{
    // A derived class's members are already gone here, while a worker may still call its GetPath
    // or GetNotifyWindow. A class whose overrides use its own members has to stop the watch in its
    // own destructor; this second stop then finds nothing registered and returns.
    CExtSWDC::WatchStop();
}

bool CExtSWDC::IsWatchablePath(LPCSTR lpszPath)
{
    if (lpszPath == nullptr || lpszPath[0] == 0)
        return false;
    const size_t nLength = std::strlen(lpszPath);
    // Turns away shell namespace ids, which have no directory to open. Only the form is tested:
    // "::{A}" is refused, while "::{}" with its 4 characters passes, as does a path that does not
    // exist.
    if (nLength > 4 && std::strncmp(lpszPath, "::{", 3) == 0 && lpszPath[nLength - 1] == '}')
        return false;
    return true;
}

bool CExtSWDC::IsWatchable()
{
    const CString strPath = GetPath();
    return IsWatchablePath(strPath);
}

bool CExtSWDC::WatchStart(bool bStopFirst, bool bChildrenMode)
{
    // Stopping first is what makes a new path or filter take effect at once: the pool answers true
    // for a client it already has, without waking the worker to read it again.
    if (bStopFirst)
        WatchStop();
    if (!IsWatchable())
        return false;
    if (bChildrenMode)
        m_nFlags |= __FLAG_CHILDREN_MODE;
    else
        m_nFlags &= BYTE(~__FLAG_CHILDREN_MODE);
    return CExtSWDC_ThreadPool::GetInstance().AddClient(this);
}

void CExtSWDC::WatchStop()
{
    // Blocks until the worker has let go of the client. It must not run on the worker's own
    // thread, nor under a lock that the client's GetPath or GetNotifyWindow needs, or the wait
    // never ends. Messages posted earlier can still be in the window's queue, so a receiver has to
    // look the pointer up before using it.
    CExtSWDC_ThreadPool::GetInstance().RemoveClient(this);
}

// ---- pool ------------------------------------------------------------------------

CExtSWDC_ThreadPool& CExtSWDC_ThreadPool::GetInstance()
{
    static CExtSWDC_ThreadPool s_pool;
    return s_pool;
}

CExtSWDC_ThreadPool::CExtSWDC_ThreadPool() : m_dwLockOwner(0), m_nLockDepth(0)
{
    // Workers woken at process end may still call the default hooks: the
    // default is made before the pool, so that it is destroyed after it
    // (function statics go in the reverse order of their construction).
    CExtServices::Scope<CExtShellWatchHooks> none(nullptr);
    CExtServices::Get<CExtShellWatchHooks>();
}

CExtSWDC_ThreadPool::~CExtSWDC_ThreadPool()
{
    StopAllWorkers(kWatchStopAtExit);
}

void CExtSWDC_ThreadPool::LockPool()
{
    m_cs.Lock();
    // Owner and depth are written only while the lock is held. A nested lock by the same thread
    // raises the depth to 2, and the owner stays until the outer unlock brings it to 0.
    m_dwLockOwner = ::GetCurrentThreadId();
    ++m_nLockDepth;
}

void CExtSWDC_ThreadPool::UnlockPool()
{
    if (--m_nLockDepth == 0)
        m_dwLockOwner = 0;
    m_cs.Unlock();
}

bool CExtSWDC_ThreadPool::IsLockedByThisThread() const
{
    // Can be asked without holding the lock: the owner equals the caller's id only if the caller
    // itself stored it and has not yet unlocked.
    return m_nLockDepth > 0 && m_dwLockOwner == ::GetCurrentThreadId();
}

bool CExtSWDC_ThreadPool::AddClient(CExtSWDC* pClient)
{
    if (pClient == nullptr)
        return false;
    LockPool();
    CPoolLockScope scope([](void* p) { static_cast<CExtSWDC_ThreadPool*>(p)->UnlockPool(); }, this);
    if (m_mapClients.find(pClient) != m_mapClients.end())
        return true;
    CExtSWDC_Thread* pWorker = nullptr;
    bool bNew = false;
    // The list holds workers with at least one client and a free place, so a thread is started
    // only when all the others are full.
    if (!m_listRoom.empty())
        pWorker = m_listRoom.front();
    else
    {
        pWorker = new (std::nothrow) CExtSWDC_Thread(this);
        if (pWorker == nullptr)
            return false;
        bNew = true;
    }
    if (!pWorker->AddClient(pClient))
    {
        // A new worker whose thread could not start never ran: nothing else
        // knows it.
        if (bNew)
            delete pWorker;
        return false;
    }
    // The books change only after the worker has accepted the client, so a failure above leaves
    // the pool as it was.
    m_mapClients[pClient] = pWorker;
    // An existing worker was taken from the front of the list, so the front is the entry to drop
    // when it has become full. A new worker goes to the front and receives the next client.
    if (!bNew && !pWorker->HasRoom())
        m_listRoom.pop_front();
    else if (bNew && pWorker->HasRoom())
        m_listRoom.push_front(pWorker);
    m_mapCounts[pWorker] = pWorker->GetClientCount();
    return true;
}

bool CExtSWDC_ThreadPool::RemoveClient(CExtSWDC* pClient)
{
    if (pClient == nullptr)
        return false;
    HANDLE hWait = nullptr;
    bool bCloseWait = false;
    {
        LockPool();
        CPoolLockScope scope([](void* p) { static_cast<CExtSWDC_ThreadPool*>(p)->UnlockPool(); }, this);
        auto it = m_mapClients.find(pClient);
        // A client that was never added, or was already removed, counts as success and waits for
        // nothing.
        if (it == m_mapClients.end())
            return true;
        it->second->RemoveClient(pClient, hWait, bCloseWait);
    }
    // The wait runs after the pool lock is released, so other threads can add and remove clients
    // meanwhile. The handle is either the worker's acknowledgement event, which stays the
    // worker's, or the thread's end handle, which now belongs to this call and is closed here.
    if (hWait != nullptr)
    {
        ::WaitForSingleObject(hWait, INFINITE);
        if (bCloseWait)
            ::CloseHandle(hWait);
    }
    return true;
}

bool CExtSWDC_ThreadPool::IsRegistered(CExtSWDC* pClient)
{
    return GetWorkerOf(pClient) != nullptr;
}

CExtSWDC_Thread* CExtSWDC_ThreadPool::GetWorkerOf(CExtSWDC* pClient)
{
    LockPool();
    auto it = m_mapClients.find(pClient);
    CExtSWDC_Thread* pWorker = it == m_mapClients.end() ? nullptr : it->second;
    UnlockPool();
    return pWorker;
}

int CExtSWDC_ThreadPool::GetWorkerCount()
{
    LockPool();
    const int nCount = int(m_mapCounts.size());
    UnlockPool();
    return nCount;
}

std::vector<CExtSWDC_Thread*> CExtSWDC_ThreadPool::GetWorkersWithRoom()
{
    LockPool();
    std::vector<CExtSWDC_Thread*> arr(m_listRoom.begin(), m_listRoom.end());
    UnlockPool();
    return arr;
}

void CExtSWDC_ThreadPool::StopAllWorkers(DWORD dwMilliseconds)
{
    std::vector<HANDLE> arrEnds;
    LockPool();
    for (auto& entry : m_mapCounts)
    {
        CExtSWDC_Thread* pWorker = entry.first;
        pWorker->m_cs.Lock();
        // An empty client list is the order to end: the woken worker finds no clients at its next
        // rebuild and returns.
        pWorker->m_arrClients.clear();
        if (pWorker->m_hThreadEnd != nullptr)
            arrEnds.push_back(pWorker->m_hThreadEnd);
        // The handle has moved to the local list, which closes it below; left here, the worker's
        // destructor would close it too.
        pWorker->m_hThreadEnd = nullptr;
        pWorker->m_eventWake.SetEvent();
        pWorker->m_cs.Unlock();
    }
    m_mapClients.clear();
    m_mapCounts.clear();
    m_listRoom.clear();
    UnlockPool();
    const DWORD dwStart = ::GetTickCount();
    for (HANDLE h : arrEnds)
    {
        // The time limit is shared by all workers. With 2000 ms, if the first takes 1500, the
        // second gets 500, and once the time is used up the rest are only polled. The unsigned
        // difference stays right when the tick count wraps.
        const DWORD dwSpent = ::GetTickCount() - dwStart;
        ::WaitForSingleObject(h, dwSpent < dwMilliseconds ? dwMilliseconds - dwSpent : 0);
        ::CloseHandle(h);
    }
}

// ---- worker ----------------------------------------------------------------------

CExtSWDC_ThreadPool::CExtSWDC_Thread::CExtSWDC_Thread(CExtSWDC_ThreadPool* pPool)
    : m_pPool(pPool), m_eventWake(FALSE, FALSE), m_eventAck(FALSE, FALSE), m_hThreadEnd(nullptr), m_bRunning(false),
      m_pHooks(&CExtServices::Get<CExtShellWatchHooks>())
{
    // MFC deletes the object when its thread ends, so nothing else may delete a worker that has
    // started.
    m_bAutoDelete = TRUE;
}

CExtSWDC_ThreadPool::CExtSWDC_Thread::~CExtSWDC_Thread()
{
    if (m_hThreadEnd != nullptr)
        ::CloseHandle(m_hThreadEnd);
}

int CExtSWDC_ThreadPool::CExtSWDC_Thread::GetClientCount()
{
    CSingleLock lock(&m_cs, TRUE);
    return int(m_arrClients.size());
}

bool CExtSWDC_ThreadPool::CExtSWDC_Thread::HasRoom()
{
    // kMaxClients has to stay below MAXIMUM_WAIT_OBJECTS (64), because the wake event takes one
    // place in the wait.
    return GetClientCount() < kMaxClients;
}

bool CExtSWDC_ThreadPool::CExtSWDC_Thread::AddClient(CExtSWDC* pClient)
{
    CSingleLock lock(&m_cs, TRUE);
    if (int(m_arrClients.size()) >= kMaxClients)
        return false;
    if (std::find(m_arrClients.begin(), m_arrClients.end(), pClient) != m_arrClients.end())
        return true;
    m_arrClients.push_back(pClient);
    if (!m_bRunning)
    {
        HANDLE hEnd = nullptr;
        // The end of the thread is waited for on a separate handle, since the thread object closes
        // m_hThread when it deletes itself, possibly before the waiter is done.
        if (!m_pHooks->CreateWorkerThread(*this) ||
            !::DuplicateHandle(::GetCurrentProcess(), m_hThread, ::GetCurrentProcess(), &hEnd, SYNCHRONIZE, FALSE, 0))
        {
            if (m_hThread != nullptr)
            {
                // Started suspended: it has run nothing and ends here.
                ::TerminateThread(m_hThread, 0);
                ::WaitForSingleObject(m_hThread, INFINITE);
                ::CloseHandle(m_hThread);
                // Keeps the CWinThread destructor from closing the same handle again.
                m_hThread = nullptr;
            }
            m_arrClients.pop_back();
            return false;
        }
        m_hThreadEnd = hEnd;
        m_bRunning = true;
        ::ResumeThread(m_hThread);
    }
    m_eventWake.SetEvent();
    return true;
}

// Takes the client out of the worker and the pool, and hands back what to wait for instead of
// waiting: the worker needs m_cs, held here, before it can acknowledge.
bool CExtSWDC_ThreadPool::CExtSWDC_Thread::RemoveClient(CExtSWDC* pClient, HANDLE& hWait, bool& bCloseWait)
{
    hWait = nullptr;
    bCloseWait = false;
    // The pool lock is taken first, always: the caller holds it.
    if (!m_pPool->IsLockedByThisThread())
    {
        ASSERT(FALSE);
        return false;
    }
    CSingleLock lock(&m_cs, TRUE);
    auto it = std::find(m_arrClients.begin(), m_arrClients.end(), pClient);
    if (it == m_arrClients.end())
        return false;
    m_arrClients.erase(it);
    m_pPool->m_mapClients.erase(pClient);
    std::list<CExtSWDC_Thread*>& listRoom = m_pPool->m_listRoom;
    const bool bListed = std::find(listRoom.begin(), listRoom.end(), this) != listRoom.end();
    if (!m_arrClients.empty())
    {
        // A full worker is not in the list; with this place free it can take clients again.
        if (!bListed)
            listRoom.push_back(this);
        m_pPool->m_mapCounts[this] = int(m_arrClients.size());
        if (m_bRunning)
        {
            // Only an acknowledgement of this change counts.
            m_eventAck.ResetEvent();
            hWait = m_eventAck;
        }
    }
    else
    {
        // The worker leaves the pool's books in the same locked step as its last client, so no new
        // client can be given to a thread that is about to end.
        m_pPool->m_mapCounts.erase(this);
        listRoom.remove(this);
        if (m_bRunning)
        {
            hWait = m_hThreadEnd;
            bCloseWait = true;
            m_hThreadEnd = nullptr;
        }
    }
    m_eventWake.SetEvent();
    return true;
}

BOOL CExtSWDC_ThreadPool::CExtSWDC_Thread::InitInstance()
{
    RunWatchLoop();
    // FALSE makes MFC end the thread instead of entering a message loop.
    return FALSE;
}

void CExtSWDC_ThreadPool::CExtSWDC_Thread::RunWatchLoop()
{
    // Slot 0 is the wake event and slot i + 1 belongs to entry i of arrWatched. Loops that close
    // slots start at 1, since the event belongs to the thread object.
    HANDLE arrSlots[MAXIMUM_WAIT_OBJECTS];
    CExtSWDC* arrWatched[kMaxClients] = {};
    // What each slot's notification was opened for.
    CString arrWatchedPaths[kMaxClients];
    DWORD arrWatchedFilters[kMaxClients] = {};
    std::fill(arrSlots, arrSlots + MAXIMUM_WAIT_OBJECTS, INVALID_HANDLE_VALUE);
    bool bRebuild = true;
    bool bSomeFailed = false;
    int nClients = 0;
    DWORD dwBackOff = 0;
    auto closeSlot = [&arrSlots](int nSlot) {
        if (arrSlots[nSlot] != INVALID_HANDLE_VALUE)
            ::FindCloseChangeNotification(arrSlots[nSlot]);
        arrSlots[nSlot] = INVALID_HANDLE_VALUE;
    };
    for (;;)
    {
        if (bRebuild)
        {
            m_pHooks->Pause(CExtShellWatchHooks::__POINT_BEFORE_REBUILD, 0);
            m_cs.Lock();
            nClients = int(m_arrClients.size());
            if (nClients == 0)
            {
                m_cs.Unlock();
                for (int nSlot = 1; nSlot < MAXIMUM_WAIT_OBJECTS; ++nSlot)
                    closeSlot(nSlot);
                m_eventAck.SetEvent();
                return;
            }
            bRebuild = false;
            bSomeFailed = false;
            // A client that stays, on the same path with the same filter,
            // keeps its open notification (wherever its slot moves): a
            // change made while the list changes is then still reported,
            // and a list change costs only the notifications of the
            // clients that came.
            HANDLE arrNewSlots[MAXIMUM_WAIT_OBJECTS];
            CExtSWDC* arrNewWatched[kMaxClients] = {};
            CString arrNewPaths[kMaxClients];
            DWORD arrNewFilters[kMaxClients] = {};
            std::fill(arrNewSlots, arrNewSlots + MAXIMUM_WAIT_OBJECTS, INVALID_HANDLE_VALUE);
            arrNewSlots[0] = m_eventWake;
            for (int i = 0; i < nClients; ++i)
            {
                CExtSWDC* pClient = m_arrClients[size_t(i)];
                const CString strPath = pClient->GetPath();
                const DWORD dwFilter = pClient->m_dwChangeFilter;
                HANDLE h = INVALID_HANDLE_VALUE;
                for (int nOld = 0; nOld < kMaxClients; ++nOld)
                {
                    // With A, B and C in slots 1 to 3 and A removed, B is found at entry 1 and its
                    // handle moves from slot 2 to slot 1, then C's from slot 3 to slot 2. A's
                    // handle stays behind in the old array and is closed below.
                    if (arrWatched[nOld] == pClient && arrSlots[nOld + 1] != INVALID_HANDLE_VALUE &&
                        arrWatchedFilters[nOld] == dwFilter && arrWatchedPaths[nOld] == strPath)
                    {
                        h = arrSlots[nOld + 1];
                        // The handle now belongs to the new array; marking the old slot empty
                        // keeps the closing loop from closing it.
                        arrSlots[nOld + 1] = INVALID_HANDLE_VALUE;
                        arrWatched[nOld] = nullptr;
                        break;
                    }
                }
                if (h == INVALID_HANDLE_VALUE)
                    h = ::FindFirstChangeNotificationA(strPath, FALSE, dwFilter);
                // The client stays in the list with an empty slot, so each later rebuild tries to
                // open its folder again.
                if (h == INVALID_HANDLE_VALUE || h == nullptr)
                    bSomeFailed = true;
                else
                {
                    arrNewSlots[i + 1] = h;
                    arrNewWatched[i] = pClient;
                    arrNewPaths[i] = strPath;
                    arrNewFilters[i] = dwFilter;
                }
            }
            // The notifications of clients that went, or that changed
            // their path or filter, are closed.
            for (int nSlot = 1; nSlot < MAXIMUM_WAIT_OBJECTS; ++nSlot)
                closeSlot(nSlot);
            std::copy(arrNewSlots, arrNewSlots + MAXIMUM_WAIT_OBJECTS, arrSlots);
            std::copy(arrNewWatched, arrNewWatched + kMaxClients, arrWatched);
            std::copy(arrNewPaths, arrNewPaths + kMaxClients, arrWatchedPaths);
            std::copy(arrNewFilters, arrNewFilters + kMaxClients, arrWatchedFilters);
            // Set only once arrWatched no longer names a removed client: the thread waiting in
            // RemoveClient may destroy that client as soon as it wakes.
            m_eventAck.SetEvent();
            m_cs.Unlock();
        }
        HANDLE arrWait[MAXIMUM_WAIT_OBJECTS];
        int arrSlotOf[MAXIMUM_WAIT_OBJECTS];
        DWORD nWait = 0;
        for (int nSlot = 0; nSlot <= nClients; ++nSlot)
        {
            // Empty slots would make the whole wait fail, so they are left out and arrSlotOf keeps
            // the way back. With three clients and slot 2 empty, the wait covers slots 0, 1 and 3,
            // and result 2 leads to slot 3, the client at entry 2.
            if (bSomeFailed && arrSlots[nSlot] == INVALID_HANDLE_VALUE)
                continue;
            arrWait[nWait] = arrSlots[nSlot];
            arrSlotOf[nWait] = nSlot;
            ++nWait;
        }
        const DWORD dwResult = m_pHooks->Wait(nWait, arrWait, INFINITE);
        if (dwResult == WAIT_OBJECT_0)
        {
            dwBackOff = 0;
            bRebuild = true;
            continue;
        }
        if (dwResult <= WAIT_OBJECT_0 || dwResult >= WAIT_OBJECT_0 + nWait)
        {
            // A failed wait is not tried again at once: handles that fail
            // on their own are dropped, and the worker waits for a wake or
            // a growing back-off before it rebuilds.
            for (int nSlot = 1; nSlot <= nClients; ++nSlot)
            {
                if (arrSlots[nSlot] != INVALID_HANDLE_VALUE && ::WaitForSingleObject(arrSlots[nSlot], 0) == WAIT_FAILED)
                {
                    arrSlots[nSlot] = INVALID_HANDLE_VALUE;
                    bSomeFailed = true;
                }
            }
            dwBackOff = dwBackOff == 0 ? kWatchBackOffFirst : std::min(dwBackOff * 2, kWatchBackOffMost);
            m_pHooks->Pause(CExtShellWatchHooks::__POINT_BACK_OFF, dwBackOff);
            HANDLE hWake = m_eventWake;
            // A wake cuts the back-off short. This wait consumes the auto-reset event, so the
            // rebuild below must follow whichever way it ended.
            m_pHooks->Wait(1, &hWake, dwBackOff);
            bRebuild = true;
            continue;
        }
        dwBackOff = 0;
        const int nSlot = arrSlotOf[dwResult - WAIT_OBJECT_0];
        m_pHooks->Pause(CExtShellWatchHooks::__POINT_BEFORE_NOTIFY, 0);
        m_cs.Lock();
        // A client removed since the last rebuild may still be named here. It is still alive,
        // because its remover waits for the acknowledgement that only the next rebuild gives.
        CExtSWDC* pClient = arrWatched[nSlot - 1];
        HWND hWnd = pClient == nullptr ? nullptr : pClient->GetNotifyWindow();
        if (hWnd != nullptr)
        {
            // The message is posted, not sent: the window's thread may itself be blocked in
            // WatchStop waiting for this worker, and a send would lock both.
            const UINT nMsg = (pClient->m_nFlags & CExtSWDC::__FLAG_CHILDREN_MODE) != 0
                                  ? CExtShellBase::g_nMsgChangeChildrenState
                                  : CExtShellBase::g_nMsgUpdateItemContent;
            // Armed again before the window hears of the change: a change
            // made once the window has the message (say, while it reads the
            // folder again) must find the watch waiting, since under Wine a
            // change that comes while no wait is pending is not kept.
            const bool bArmed = ::FindNextChangeNotification(arrSlots[nSlot]) != FALSE;
            ::PostMessage(hWnd, nMsg, reinterpret_cast<WPARAM>(pClient), 0);
            if (!bArmed)
            {
                // With the slot empty, the rebuild finds no handle to keep for this client and
                // opens a new one.
                closeSlot(nSlot);
                bRebuild = true;
            }
        }
        else
        {
            // Not armed again: the notification is opened afresh.
            closeSlot(nSlot);
            bRebuild = true;
        }
        m_cs.Unlock();
        m_pHooks->Pause(CExtShellWatchHooks::__POINT_AFTER_NOTIFY, 0);
    }
}
