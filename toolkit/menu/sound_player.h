// CExtSoundPlayer: the menu sounds ("MenuPopup" when a menu has appeared,
// "MenuCommand" when a command was chosen), reached through the holder
// g_SoundPlayer.
//
// Thin: PlaySound plays nothing (no worker thread, no system sound).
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

    CExtSoundPlayer() = default;
    ~CExtSoundPlayer() override = default;

    virtual void PlaySound(UINT nSoundEvent);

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

    private:
        CExtSoundPlayer* m_pPlayer;
    };
};

extern CExtSoundPlayer::CExtSoundPlayerAutoPtr g_SoundPlayer;
