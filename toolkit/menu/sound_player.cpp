#include "toolkit/menu/sound_player.h"

IMPLEMENT_DYNCREATE(CExtSoundPlayer, CObject)

void CExtSoundPlayer::PlaySound(UINT) {}

CExtSoundPlayer::CExtSoundPlayerAutoPtr::CExtSoundPlayerAutoPtr() : m_pPlayer(new CExtSoundPlayer) {}

CExtSoundPlayer::CExtSoundPlayerAutoPtr::~CExtSoundPlayerAutoPtr()
{
    delete m_pPlayer;
}

CExtSoundPlayer::CExtSoundPlayerAutoPtr g_SoundPlayer;
