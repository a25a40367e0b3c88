#include "toolkit/menu/sound_player.h"

#include "framework/system_library.h"

#include "toolkit/base/startup_order.h"

#include <cstring>

IMPLEMENT_DYNCREATE(CExtSoundPlayer, CObject)

namespace {
constexpr DWORD kSndAsync = 0x0001;         // SND_ASYNC
constexpr DWORD kSndPurge = 0x0040;         // SND_PURGE
constexpr DWORD kFlagsPopup = 0x00012003;   // alias, no wait, no default, asynchronous
constexpr DWORD kFlagsCommand = 0x00012002; // alias, no wait, no default
// How long the exit waits for the last sound before leaving it behind.
constexpr DWORD kExitWaitMs = 10000;

// One request, on the requester's stack until the worker has copied it.
struct SoundRequest
{
    CEvent* m_pEventStarted = nullptr;
    char m_sSoundName[CExtSoundPlayer::SOUND_NAME_SIZE] = {};
    HINSTANCE m_hModule = nullptr;
    DWORD m_dwFlags = 0;
    HANDLE m_hThread = nullptr;
    DWORD m_dwThreadId = 0;
    CExtSoundPlayer::PlayFunction m_pfnPlay = nullptr;
};

// The process-wide state. The player-free event is auto-reset and signalled
// while no sound plays; the critical section serialises the requests.
struct PlayerState
{
    CCriticalSection m_cs;
    CEvent m_evPlayerFree{TRUE, FALSE};
    CExtSoundPlayer::PlayFunction m_pfnPlay = nullptr; // replaced by the caller
    CExtSoundPlayer::PlayFunction m_pfnPlatform = nullptr;
    CExtSoundPlayer::ThreadStarter m_pfnStart = nullptr;
    bool m_bLoadTried = false;
    HANDLE m_hLastThread = nullptr; // the last worker, waited for at exit
};

PlayerState& State()
{
    static PlayerState s_state;
    static ExtStartupMark s_mark(4, "sound player event and lock");
    return s_state;
}

// The function that plays: the replacement, else the platform's (loaded
// once; null when the platform has none). Called under the lock.
CExtSoundPlayer::PlayFunction ResolvePlayFunction(PlayerState& st)
{
    if (st.m_pfnPlay != nullptr)
        return st.m_pfnPlay;
    if (!st.m_bLoadTried)
    {
        st.m_bLoadTried = true;
        if (HMODULE hWinMM = AfxLoadSystemLibrary("winmm.dll"))
            st.m_pfnPlatform = reinterpret_cast<CExtSoundPlayer::PlayFunction>(
                reinterpret_cast<void*>(::GetProcAddress(hWinMM, "PlaySoundA")));
    }
    return st.m_pfnPlatform;
}

DWORD WINAPI SoundWorker(LPVOID pParam)
{
    const SoundRequest* pRequest = static_cast<const SoundRequest*>(pParam);
    char sName[CExtSoundPlayer::SOUND_NAME_SIZE];
    std::memcpy(sName, pRequest->m_sSoundName, sizeof(sName));
    const HINSTANCE hModule = pRequest->m_hModule;
    const DWORD dwFlags = pRequest->m_dwFlags;
    const CExtSoundPlayer::PlayFunction pfnPlay = pRequest->m_pfnPlay;
    pRequest->m_pEventStarted->SetEvent(); // the request may go now
    if (pfnPlay != nullptr)
    {
        if ((dwFlags & kSndAsync) != 0)
            pfnPlay(nullptr, nullptr, kSndPurge);
        pfnPlay(sName, hModule, dwFlags);
    }
    State().m_evPlayerFree.SetEvent();
    return 0;
}

HANDLE DefaultThreadStarter(LPTHREAD_START_ROUTINE pfnStart, LPVOID pParam, DWORD* pdwThreadId)
{
    return ::CreateThread(nullptr, 0, pfnStart, pParam, CREATE_SUSPENDED, pdwThreadId);
}
} // namespace

void CExtSoundPlayer::PlaySound(UINT nSoundEvent)
{
    switch (nSoundEvent)
    {
    case SOUND_MENU_EXPANDED:
    case SOUND_MENU_POPUP:
        PlaySoundRequest("MenuPopup", nullptr, kFlagsPopup);
        break;
    case SOUND_MENU_COMMAND:
        PlaySoundRequest("MenuCommand", nullptr, kFlagsCommand);
        break;
    default:
        break;
    }
}

void CExtSoundPlayer::PlaySoundRequest(LPCSTR sSoundName, HINSTANCE hModule, DWORD dwFlags)
{
    PlayerState& st = State();
    CSingleLock lock(&st.m_cs, TRUE);
    // A sound plays: the request is dropped. A signalled auto-reset event is
    // reset by the test, so the player is busy from here on.
    if (::WaitForSingleObject(st.m_evPlayerFree.m_hObject, 0) != WAIT_OBJECT_0)
        return;
    SoundRequest request;
    if (sSoundName != nullptr)
    {
        const size_t nLen = ::strnlen(sSoundName, SOUND_NAME_SIZE - 1);
        std::memcpy(request.m_sSoundName, sSoundName, nLen);
    }
    request.m_hModule = hModule;
    request.m_dwFlags = dwFlags;
    request.m_pfnPlay = ResolvePlayFunction(st);
    InternalSoundEventInitDone_t evStarted;
    request.m_pEventStarted = &evStarted;
    ThreadStarter pfnStart = st.m_pfnStart != nullptr ? st.m_pfnStart : DefaultThreadStarter;
    request.m_hThread = pfnStart(SoundWorker, &request, &request.m_dwThreadId);
    if (request.m_hThread == nullptr)
    {
        st.m_evPlayerFree.SetEvent(); // free for the next request
        return;
    }
    ::SetThreadPriority(request.m_hThread, THREAD_PRIORITY_BELOW_NORMAL);
    ::ResumeThread(request.m_hThread);
    ::WaitForSingleObject(evStarted.m_hObject, INFINITE);
    // The handle of the last worker is kept so that the exit can wait for it.
    if (st.m_hLastThread != nullptr)
        ::CloseHandle(st.m_hLastThread);
    st.m_hLastThread = request.m_hThread;
}

void CExtSoundPlayer::WaitForPlayer()
{
    PlayerState& st = State();
    HANDLE hThread = nullptr;
    {
        CSingleLock lock(&st.m_cs, TRUE);
        hThread = st.m_hLastThread;
        st.m_hLastThread = nullptr;
    }
    if (hThread == nullptr)
        return;
    ::WaitForSingleObject(hThread, kExitWaitMs);
    ::CloseHandle(hThread);
}

void CExtSoundPlayer::SetPlayFunction(PlayFunction pfnPlay)
{
    PlayerState& st = State();
    CSingleLock lock(&st.m_cs, TRUE);
    st.m_pfnPlay = pfnPlay;
}

void CExtSoundPlayer::SetThreadStarter(ThreadStarter pfnStart)
{
    PlayerState& st = State();
    CSingleLock lock(&st.m_cs, TRUE);
    st.m_pfnStart = pfnStart;
}

CExtSoundPlayer::CExtSoundPlayerAutoPtr::CExtSoundPlayerAutoPtr() : m_pPlayer(new CExtSoundPlayer)
{
    State(); // the events and the lock exist before the first request
}

CExtSoundPlayer::CExtSoundPlayerAutoPtr::~CExtSoundPlayerAutoPtr()
{
    // A sound that still plays is stopped and its worker waited for.
    {
        PlayerState& st = State();
        CSingleLock lock(&st.m_cs, TRUE);
        if (st.m_hLastThread != nullptr && ::WaitForSingleObject(st.m_hLastThread, 0) == WAIT_TIMEOUT)
            if (PlayFunction pfn = ResolvePlayFunction(st))
                pfn(nullptr, nullptr, kSndPurge);
    }
    WaitForPlayer();
    delete m_pPlayer;
}

CExtSoundPlayer::CExtSoundPlayerAutoPtr& ExtSoundPlayerHolder()
{
    static CExtSoundPlayer::CExtSoundPlayerAutoPtr s_holder;
    static ExtStartupMark s_mark(4, "sound player holder");
    return s_holder;
}
