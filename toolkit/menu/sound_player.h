// CExtSoundPlayer: the menu sounds ("MenuPopup" when a menu has appeared,
// "MenuCommand" when a command was chosen), reached through the holder
// g_SoundPlayer.
//
// A sound plays on a short-lived worker thread of below-normal priority, so
// the user-interface thread never waits for the sound device; one sound at a
// time: a request that comes while a sound plays is dropped. The platform's
// sound function is loaded at run time; without it (or when the thread
// cannot start) the sound is skipped silently. The last worker is waited for
// when the holder goes away at exit.
#pragma once

#include "framework/framework.h"

class CExtSoundPlayer : public CObject
{
    DECLARE_DYNCREATE(CExtSoundPlayer)
public:
    // The sound events.
    enum : UINT
    {
        SOUND_NONE = 0,
        SOUND_MENU_EXPANDED = 1, // rarely used items shown and their animation ended
        SOUND_MENU_POPUP = 2,    // a tracked menu's opening animation ended
        SOUND_MENU_COMMAND = 3,  // a command was chosen
    };
    // The size of a request's sound name, its terminating zero included.
    static constexpr size_t SOUND_NAME_SIZE = 1024;

    CExtSoundPlayer() = default;
    ~CExtSoundPlayer() override = default;

    // Plays the sound of the event (other events play nothing).
    virtual void PlaySound(UINT nSoundEvent);

    // Requests a sound by name (cut to SOUND_NAME_SIZE - 1 characters) on a
    // worker thread; dropped while another sound plays.
    static void PlaySoundRequest(LPCSTR sSoundName, HINSTANCE hModule, DWORD dwFlags);
    // Waits until no sound plays any more (the worker has ended).
    static void WaitForPlayer();

    // What plays a sound on the worker thread (the platform's function
    // unless replaced) and what starts the worker (CreateThread unless
    // replaced; null: failure). nullptr restores the defaults.
    typedef BOOL(WINAPI* PlayFunction)(LPCSTR sSound, HMODULE hModule, DWORD dwFlags);
    typedef HANDLE (*ThreadStarter)(LPTHREAD_START_ROUTINE pfnStart, LPVOID pParam, DWORD* pdwThreadId);
    static void SetPlayFunction(PlayFunction pfnPlay);
    static void SetThreadStarter(ThreadStarter pfnStart);

    // The holder of the process's one player.
    class CExtSoundPlayerAutoPtr
    {
    public:
        CExtSoundPlayerAutoPtr();
        ~CExtSoundPlayerAutoPtr();
        CExtSoundPlayerAutoPtr(const CExtSoundPlayerAutoPtr&) = delete;
        CExtSoundPlayerAutoPtr& operator=(const CExtSoundPlayerAutoPtr&) = delete;

        CExtSoundPlayer* operator->() { return m_pPlayer; }
        CExtSoundPlayer* GetPlayer() { return m_pPlayer; }
        // Installs another player (a derived class; not null) and hands the
        // previous one to the caller.
        CExtSoundPlayer* Replace(CExtSoundPlayer* pPlayer)
        {
            CExtSoundPlayer* pOld = m_pPlayer;
            m_pPlayer = pPlayer;
            return pOld;
        }

    private:
        CExtSoundPlayer* m_pPlayer;
    };

    // Signalled by a worker once it has copied its request.
    class InternalSoundEventInitDone_t : public CEvent
    {
    public:
        InternalSoundEventInitDone_t() : CEvent(FALSE, TRUE) {}
    };
};

// The one holder, built on first use behind its accessor (the toolkit's
// start-up calls it in its order) and destroyed at exit in the reverse
// order; g_SoundPlayer names it for every caller.
CExtSoundPlayer::CExtSoundPlayerAutoPtr& ExtSoundPlayerHolder();
#define g_SoundPlayer (ExtSoundPlayerHolder())
