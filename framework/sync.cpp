/*
 * Puts Win32 events, mutexes and critical sections behind one Lock/Unlock interface, and adds a
 * scoped lock and a table of process-wide critical sections. The event and mutex create their
 * handle in the constructor and leave waiting and closing to the base class; the critical section
 * keeps that handle null and overrides the wait. The scoped lock borrows its object, which must
 * outlive it. The process-wide locks are taken and released by index, in pairs on one thread.
 */
#include "framework/sync.h"
#include "framework/exceptions.h"

IMPLEMENT_DYNAMIC(CSyncObject, CObject)
IMPLEMENT_DYNAMIC(CCriticalSection, CSyncObject)
IMPLEMENT_DYNAMIC(CEvent, CSyncObject)
IMPLEMENT_DYNAMIC(CMutex, CSyncObject)

// ---------------------------------------------------------------- CSyncObject

CSyncObject::CSyncObject(LPCTSTR /*pstrName*/) : m_hObject(nullptr) {}

CSyncObject::~CSyncObject()
{
    if (m_hObject != nullptr)
    {
        ::CloseHandle(m_hObject);
        m_hObject = nullptr;
    }
}

BOOL CSyncObject::Lock(DWORD dwTimeout)
{
    DWORD dwRet = ::WaitForSingleObject(m_hObject, dwTimeout);
    // An abandoned mutex now belongs to this thread, so it counts as acquired and must still be
    // unlocked.
    return dwRet == WAIT_OBJECT_0 || dwRet == WAIT_ABANDONED;
}

// ----------------------------------------------------------- CCriticalSection

CCriticalSection::CCriticalSection() : CSyncObject(nullptr)
{
    if (!::InitializeCriticalSectionAndSpinCount(&m_sect, 0))
        AfxThrowMemoryException();
}

CCriticalSection::~CCriticalSection()
{
    ::DeleteCriticalSection(&m_sect);
}

BOOL CCriticalSection::Lock()
{
    ::EnterCriticalSection(&m_sect);
    return TRUE;
}

// CSingleLock enters a critical section through this virtual overload; the one without arguments
// is not virtual.
BOOL CCriticalSection::Lock(DWORD /*dwTimeout*/)
{
    return Lock();
}

BOOL CCriticalSection::Unlock()
{
    ::LeaveCriticalSection(&m_sect);
    return TRUE;
}

// --------------------------------------------------------------------- CEvent

CEvent::CEvent(BOOL bInitiallyOwn, BOOL bManualReset, LPCTSTR lpszName, LPSECURITY_ATTRIBUTES lpsaAttribute)
    : CSyncObject(lpszName)
{
    // The Win32 call takes manual reset before the initial state, the reverse of this constructor.
    // If the name already exists, the existing event is opened and both flags are ignored.
    m_hObject = ::CreateEventA(lpsaAttribute, bManualReset, bInitiallyOwn, lpszName);
    if (m_hObject == nullptr)
        AfxThrowResourceException();
}

CEvent::~CEvent() {}

BOOL CEvent::SetEvent()
{
    return ::SetEvent(m_hObject);
}
BOOL CEvent::PulseEvent()
{
    return ::PulseEvent(m_hObject);
}
BOOL CEvent::ResetEvent()
{
    return ::ResetEvent(m_hObject);
}
BOOL CEvent::Unlock()
{
    // Leaves the event's state alone; a wait that consumed an auto-reset event is not undone.
    return TRUE;
}

// --------------------------------------------------------------------- CMutex

CMutex::CMutex(BOOL bInitiallyOwn, LPCTSTR lpszName, LPSECURITY_ATTRIBUTES lpsaAttribute) : CSyncObject(lpszName)
{
    m_hObject = ::CreateMutexA(lpsaAttribute, bInitiallyOwn, lpszName);
    if (m_hObject == nullptr)
        AfxThrowResourceException();
}

CMutex::~CMutex() {}

BOOL CMutex::Unlock()
{
    return ::ReleaseMutex(m_hObject);
}

// ---------------------------------------------------------------- CSingleLock

CSingleLock::CSingleLock(CSyncObject* pObject, BOOL bInitialLock)
    : m_pObject(pObject), m_hObject(pObject != nullptr ? pObject->m_hObject : nullptr), m_bAcquired(FALSE)
{
    if (pObject == nullptr)
        AfxThrowInvalidArgException();
    if (bInitialLock)
        Lock();
}

CSingleLock::~CSingleLock()
{
    Unlock();
}

BOOL CSingleLock::Lock(DWORD dwTimeOut)
{
    // A repeated call does not wait again, so one Unlock balances any number of Lock calls.
    if (!m_bAcquired)
        m_bAcquired = m_pObject->Lock(dwTimeOut);
    return m_bAcquired;
}

BOOL CSingleLock::Unlock()
{
    // A failed release keeps the flag set, so the destructor tries again.
    if (m_bAcquired)
        m_bAcquired = !m_pObject->Unlock();
    // TRUE when the object is no longer held by this lock.
    return !m_bAcquired;
}

BOOL CSingleLock::Unlock(LONG lCount, LPLONG lPrevCount)
{
    if (m_bAcquired)
        m_bAcquired = !m_pObject->Unlock(lCount, lPrevCount);
    return !m_bAcquired;
}

// ------------------------------------------------------------ process locks

namespace {

// Created on first use (a function-local static), so the locks work during
// static initialisation of any translation unit; never destroyed, so they
// also work during static destruction.
struct GlobalLocks
{
    CRITICAL_SECTION sect[CRIT_MAX];
    GlobalLocks()
    {
        for (CRITICAL_SECTION& cs : sect)
            ::InitializeCriticalSection(&cs);
    }
};

GlobalLocks& Locks()
{
    static GlobalLocks* locks = new GlobalLocks;
    return *locks;
}

} // namespace

void AFXAPI AfxLockGlobals(int nLockType)
{
    ASSERT(nLockType >= 0 && nLockType < CRIT_MAX);
    // Valid indexes are 0 to 16; 17 returns without entering anything, and AfxUnlockGlobals skips
    // the same values, keeping pairs balanced.
    if (nLockType < 0 || nLockType >= CRIT_MAX)
        return;
    ::EnterCriticalSection(&Locks().sect[nLockType]);
}

void AFXAPI AfxUnlockGlobals(int nLockType)
{
    ASSERT(nLockType >= 0 && nLockType < CRIT_MAX);
    if (nLockType < 0 || nLockType >= CRIT_MAX)
        return;
    ::LeaveCriticalSection(&Locks().sect[nLockType]);
}
