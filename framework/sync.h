// Synchronisation objects: thin owners of Win32 kernel objects and critical
// sections, and the process lock that guards the layer's own shared tables.
#pragma once

#include "framework/platform.h"
#include "framework/object.h"

// Base of the waitable objects. m_hObject is the kernel handle (nullptr for a
// critical section, which is not a kernel object).
class CSyncObject : public CObject
{
    DECLARE_DYNAMIC(CSyncObject)
public:
    explicit CSyncObject(LPCTSTR pstrName);
    virtual ~CSyncObject();

    operator HANDLE() const { return m_hObject; }

    // Waits for the object; TRUE when it was acquired (also when a mutex was
    // abandoned by its owner), FALSE on time-out or failure.
    virtual BOOL Lock(DWORD dwTimeout = INFINITE);
    virtual BOOL Unlock() = 0;
    virtual BOOL Unlock(LONG /*lCount*/, LPLONG /*lpPrevCount*/ = nullptr) { return TRUE; }

    HANDLE m_hObject;

private:
    CSyncObject(const CSyncObject&) = delete;
    CSyncObject& operator=(const CSyncObject&) = delete;
};

class CCriticalSection : public CSyncObject
{
    DECLARE_DYNAMIC(CCriticalSection)
public:
    CCriticalSection();
    virtual ~CCriticalSection();

    operator CRITICAL_SECTION*() { return &m_sect; }

    BOOL Lock();
    // A critical section has no time-out: the argument is ignored and the
    // call waits until the section is entered.
    virtual BOOL Lock(DWORD dwTimeout) override;
    virtual BOOL Unlock() override;
    using CSyncObject::Unlock;

    CRITICAL_SECTION m_sect;
};

class CEvent : public CSyncObject
{
    DECLARE_DYNAMIC(CEvent)
public:
    explicit CEvent(BOOL bInitiallyOwn = FALSE, BOOL bManualReset = FALSE, LPCTSTR lpszName = nullptr,
                    LPSECURITY_ATTRIBUTES lpsaAttribute = nullptr);
    virtual ~CEvent();

    BOOL SetEvent();
    BOOL PulseEvent();
    BOOL ResetEvent();
    virtual BOOL Unlock() override;
    using CSyncObject::Unlock;
};

class CMutex : public CSyncObject
{
    DECLARE_DYNAMIC(CMutex)
public:
    explicit CMutex(BOOL bInitiallyOwn = FALSE, LPCTSTR lpszName = nullptr,
                    LPSECURITY_ATTRIBUTES lpsaAttribute = nullptr);
    virtual ~CMutex();

    virtual BOOL Unlock() override;
    using CSyncObject::Unlock;
};

// Scoped ownership of one synchronisation object: released when the lock
// goes out of scope (also when an exception unwinds through it).
class CSingleLock
{
public:
    explicit CSingleLock(CSyncObject* pObject, BOOL bInitialLock = FALSE);
    ~CSingleLock();

    BOOL Lock(DWORD dwTimeOut = INFINITE);
    BOOL Unlock();
    BOOL Unlock(LONG lCount, LPLONG lPrevCount = nullptr);
    BOOL IsLocked() const { return m_bAcquired; }

protected:
    CSyncObject* m_pObject;
    HANDLE m_hObject;
    BOOL m_bAcquired;

private:
    CSingleLock(const CSingleLock&) = delete;
    CSingleLock& operator=(const CSingleLock&) = delete;
};

// Process-wide locks of the layer's own shared tables, one per table kind.
// They are recursive (critical sections) and exist from the first call on,
// so they may be taken during static initialisation.
enum
{
    CRIT_RUNTIMECLASSLIST = 0,
    CRIT_DYNLINKLIST = 0,
    CRIT_OBJECTFACTORYLIST = 0,
    CRIT_LOCKSHARED = 0,
    CRIT_REGCLASSLIST = 1,
    CRIT_WAITCURSOR = 2,
    CRIT_DROPSOURCE = 3,
    CRIT_DROPTARGET = 4,
    CRIT_RECTTRACKER = 5,
    CRIT_EDITVIEW = 6,
    CRIT_WINMSGCACHE = 7,
    CRIT_HALFTONEBRUSH = 8,
    CRIT_SPLITTERWND = 9,
    CRIT_MINIFRAMEWND = 10,
    CRIT_CTLLOCKLIST = 11,
    CRIT_DYNDLLLOAD = 12,
    CRIT_TYPELIBCACHE = 13,
    CRIT_STOCKMASK = 14,
    CRIT_ODBC = 15,
    CRIT_PROCESSLOCAL = 16,
    CRIT_MAX = 17
};

void AFXAPI AfxLockGlobals(int nLockType);
void AFXAPI AfxUnlockGlobals(int nLockType);
