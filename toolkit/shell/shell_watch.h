// Folder-change watching: the watch client CExtSWDC (one per watched
// folder), the process-wide pool CExtSWDC_ThreadPool and its workers
// CExtSWDC_ThreadPool::CExtSWDC_Thread, each a thread that waits on up to 63
// change notifications and its wake event at once and posts
// CExtShellBase::g_nMsgChangeChildrenState (client in children mode) or
// CExtShellBase::g_nMsgUpdateItemContent to the client's window, with the
// client as WPARAM. A receiver checks that the client still belongs to one
// of its live items before using it: a message may outlive its client.
//
// Locks: the pool lock guards the pool's maps and its list of workers with
// room; a worker's lock guards its client list and is held by the worker
// while it rebuilds its handles and while it handles one notification. The
// pool lock is always taken before a worker's; the worker never takes the
// pool lock. A remover waits for the worker's acknowledgement (or its end)
// after releasing both, and the acknowledgement is reset under the worker
// lock before the worker is woken, so it always answers this very change.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/services.h"

#include <list>
#include <map>
#include <vector>

class CExtSWDC;

// What the workers do at their waits, and where a test may slow them down;
// the default waits with the platform and pauses nowhere. A worker takes the
// implementation installed when it is created.
class CExtShellWatchHooks
{
public:
    static constexpr const char* kServiceName = "CExtShellWatchHooks";
    virtual ~CExtShellWatchHooks() = default;

    // Points in the worker where Pause is called.
    enum e_point_t
    {
        __POINT_BEFORE_REBUILD = 0,
        __POINT_BEFORE_NOTIFY = 1,
        __POINT_AFTER_NOTIFY = 2,
        __POINT_BACK_OFF = 3,
    };

    // WaitForMultipleObjects for any one object.
    virtual DWORD Wait(DWORD nCount, const HANDLE* pHandles, DWORD dwMilliseconds);
    // Called by the worker thread at the point (nothing here).
    virtual void Pause(e_point_t /*ePoint*/, DWORD /*dwMilliseconds*/) {}
    // Starts a worker's thread suspended (CWinThread::CreateThread).
    virtual BOOL CreateWorkerThread(CWinThread& thread);
};

// A watch client. A derived class that answers GetPath or GetNotifyWindow
// from its own members stops watching in its own destructor: the base's
// destructor comes too late for a worker that may be asking.
class CExtSWDC
{
public:
    CExtSWDC();
    // Stops watching.
    virtual ~CExtSWDC();
    CExtSWDC(const CExtSWDC&) = delete;
    CExtSWDC& operator=(const CExtSWDC&) = delete;

    // A path that is not empty and not a shell namespace id ("::{...}").
    virtual bool IsWatchable();
    // With bStopFirst, stops first; not watchable: false; else the children
    // mode is set (bit 0 of m_nFlags) and the client is handed to the pool.
    virtual bool WatchStart(bool bStopFirst = true, bool bChildrenMode = false);
    // Takes the client from the pool (nothing when it is not registered).
    virtual void WatchStop();
    // The folder's file-system path.
    virtual CString GetPath() const = 0;
    // The window the messages go to (null: the worker rebuilds instead).
    virtual HWND GetNotifyWindow() const = 0;

    // Whether the path text names a folder that can be watched.
    static bool IsWatchablePath(LPCSTR lpszPath);

    enum : BYTE
    {
        __FLAG_CHILDREN_MODE = 0x01,
    };
    BYTE m_nFlags;
    // FILE_NOTIFY_CHANGE_FILE_NAME, _DIR_NAME, _ATTRIBUTES, _SIZE, _CREATION,
    // _SECURITY.
    DWORD m_dwChangeFilter;
};

class CExtSWDC_ThreadPool
{
public:
    class CExtSWDC_Thread;

    // The process's pool, made on first use. At process end it wakes every
    // worker with no clients left and waits for them, bounded.
    static CExtSWDC_ThreadPool& GetInstance();
    ~CExtSWDC_ThreadPool();
    CExtSWDC_ThreadPool(const CExtSWDC_ThreadPool&) = delete;
    CExtSWDC_ThreadPool& operator=(const CExtSWDC_ThreadPool&) = delete;

    // False for null and when no worker can take the client (a new worker
    // or its thread cannot be made: nothing is recorded then); true also
    // when the client was registered before.
    bool AddClient(CExtSWDC* pClient);
    // False for null; else true, once the worker no longer uses the client.
    bool RemoveClient(CExtSWDC* pClient);

    // What the pool holds now.
    bool IsRegistered(CExtSWDC* pClient);
    CExtSWDC_Thread* GetWorkerOf(CExtSWDC* pClient);
    int GetWorkerCount();
    std::vector<CExtSWDC_Thread*> GetWorkersWithRoom();

private:
    friend class CExtSWDC_Thread;
    CExtSWDC_ThreadPool();
    void LockPool();
    void UnlockPool();
    bool IsLockedByThisThread() const;
    void StopAllWorkers(DWORD dwMilliseconds);

    CCriticalSection m_cs;
    DWORD m_dwLockOwner;
    int m_nLockDepth;
    std::map<CExtSWDC*, CExtSWDC_Thread*> m_mapClients;
    std::map<CExtSWDC_Thread*, int> m_mapCounts;
    std::list<CExtSWDC_Thread*> m_listRoom;
};

class CExtSWDC_ThreadPool::CExtSWDC_Thread : public CWinThread
{
public:
    // A wait covers the wake event and this many change notifications.
    static constexpr int kMaxClients = MAXIMUM_WAIT_OBJECTS - 1;

    explicit CExtSWDC_Thread(CExtSWDC_ThreadPool* pPool);
    ~CExtSWDC_Thread() override;

    int GetClientCount();
    bool HasRoom();

    // Runs the watch loop, then answers false: the thread ends and the
    // object deletes itself.
    BOOL InitInstance() override;

private:
    friend class CExtSWDC_ThreadPool;
    // Under the pool lock (the pool calls it): false when full or the
    // thread cannot be started (the client is then not kept); true when the
    // client is listed.
    bool AddClient(CExtSWDC* pClient);
    // Under the pool lock, which it checks: takes the client out and wakes
    // the worker; answers the handle the caller waits on after releasing the
    // pool lock (the acknowledgement, or the thread's end, which the caller
    // then closes), null when nothing is to be waited for, and false when
    // the client is not listed.
    bool RemoveClient(CExtSWDC* pClient, HANDLE& hWait, bool& bCloseWait);
    void RunWatchLoop();

    std::vector<CExtSWDC*> m_arrClients;
    CCriticalSection m_cs;
    CExtSWDC_ThreadPool* m_pPool;
    CEvent m_eventWake;
    CEvent m_eventAck;
    // A duplicate of the thread's handle taken before it runs, for the
    // thread-end wait; handed to the last remover.
    HANDLE m_hThreadEnd;
    bool m_bRunning;
    CExtShellWatchHooks* m_pHooks;
};

typedef CExtSWDC_ThreadPool::CExtSWDC_Thread CExtSWDC_Thread;
