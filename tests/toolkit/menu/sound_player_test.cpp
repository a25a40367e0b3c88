// The sound player: events to sound names and flags, the worker thread of
// below-normal priority, dropping while a sound plays, a failed thread, long
// names. The platform's sound function is replaced by a recorder.
#include <gtest/gtest.h>

#include "toolkit/menu/sound_player.h"

#include <mutex>
#include <string>
#include <vector>

namespace {

// One call of the play function as the recorder saw it; priority is that of the thread that made
// the call.
struct PlayCall
{
    std::string name; // "" for a purge
    DWORD flags;
    int priority;
};

// Guards g_calls, which the worker appends to and the test reads. g_hRelease is not covered: it is
// set before a request starts a worker and cleared after WaitForPlayer.
std::mutex g_mutex;
std::vector<PlayCall> g_calls;
HANDLE g_hRelease = nullptr; // when set, a named sound waits for it
int g_nThreadsStarted = 0;

BOOL WINAPI RecordingPlay(LPCSTR sSound, HMODULE, DWORD dwFlags)
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_calls.push_back({sSound != nullptr ? sSound : "", dwFlags, ::GetThreadPriority(::GetCurrentThread())});
    }
    // Waits outside the lock, so Calls() can be used while a sound is held. A purge has a null
    // name and goes straight through.
    if (sSound != nullptr && g_hRelease != nullptr)
        ::WaitForSingleObject(g_hRelease, INFINITE);
    return TRUE;
}

HANDLE CountingStarter(LPTHREAD_START_ROUTINE pfn, LPVOID pParam, DWORD* pdwId)
{
    ++g_nThreadsStarted;
    // Created suspended, so the worker does not run until it is resumed and its priority can be
    // set before it makes a call.
    return ::CreateThread(nullptr, 0, pfn, pParam, CREATE_SUSPENDED, pdwId);
}

HANDLE FailingStarter(LPTHREAD_START_ROUTINE, LPVOID, DWORD*)
{
    return nullptr;
}

// Returns a copy taken under the lock, so the caller can walk it without holding the mutex.
std::vector<PlayCall> Calls()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_calls;
}

class SoundPlayer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_calls.clear();
        g_nThreadsStarted = 0;
        CExtSoundPlayer::SetPlayFunction(RecordingPlay);
        CExtSoundPlayer::SetThreadStarter(CountingStarter);
    }
    void TearDown() override
    {
        // Comes first: a worker still running would otherwise find the recorder replaced under it.
        CExtSoundPlayer::WaitForPlayer();
        CExtSoundPlayer::SetPlayFunction(nullptr);
        CExtSoundPlayer::SetThreadStarter(nullptr);
    }
};

TEST_F(SoundPlayer, EventsPlayTheirSoundsOnABelowNormalWorker)
{
    struct Case
    {
        UINT event;
        std::vector<std::pair<std::string, DWORD>> calls;
    };
    // Events 0 and 4 play nothing and must not start a thread. Event 3 goes without a purge; its
    // flags lack the low bit that the other two carry.
    const Case cases[] = {
        {0, {}},
        {1, {{"", 0x40}, {"MenuPopup", 0x00012003}}}, // asynchronous: what plays is stopped first
        {2, {{"", 0x40}, {"MenuPopup", 0x00012003}}},
        {3, {{"MenuCommand", 0x00012002}}},
        {4, {}},
    };
    for (const Case& c : cases)
    {
        g_calls.clear();
        g_nThreadsStarted = 0;
        g_SoundPlayer->PlaySound(c.event);
        CExtSoundPlayer::WaitForPlayer();
        const std::vector<PlayCall> calls = Calls();
        ASSERT_EQ(c.calls.size(), calls.size()) << "event " << c.event;
        // The purge and the sound after it share one worker, so two calls still mean one thread.
        EXPECT_EQ(c.calls.empty() ? 0 : 1, g_nThreadsStarted) << "event " << c.event;
        for (size_t i = 0; i < calls.size(); ++i)
        {
            EXPECT_EQ(c.calls[i].first, calls[i].name) << "event " << c.event;
            EXPECT_EQ(c.calls[i].second, calls[i].flags) << "event " << c.event;
            EXPECT_EQ(THREAD_PRIORITY_BELOW_NORMAL, calls[i].priority) << "event " << c.event;
        }
    }
}

TEST_F(SoundPlayer, ARequestWhileASoundPlaysIsDropped)
{
    // Manual reset, so it stays signalled once set. It must exist before the first request,
    // because the worker looks at it inside the recorder.
    g_hRelease = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    g_SoundPlayer->PlaySound(CExtSoundPlayer::SOUND_MENU_COMMAND); // the worker now waits inside the sound
    g_SoundPlayer->PlaySound(CExtSoundPlayer::SOUND_MENU_COMMAND);
    g_SoundPlayer->PlaySound(CExtSoundPlayer::SOUND_MENU_POPUP);
    EXPECT_EQ(1, g_nThreadsStarted) << "no second worker while the first plays";
    ::SetEvent(g_hRelease);
    // The worker may still be waiting on the event, so it has to finish before the handle is
    // closed.
    CExtSoundPlayer::WaitForPlayer();
    ::CloseHandle(g_hRelease);
    g_hRelease = nullptr;
    // The two later requests were dropped, not queued: nothing more is played when the first sound
    // ends.
    EXPECT_EQ(1u, Calls().size());
    // Free again once the sound ended.
    g_SoundPlayer->PlaySound(CExtSoundPlayer::SOUND_MENU_COMMAND);
    CExtSoundPlayer::WaitForPlayer();
    EXPECT_EQ(2, g_nThreadsStarted);
    EXPECT_EQ(2u, Calls().size());
}

TEST_F(SoundPlayer, AThreadThatCannotStartLeavesThePlayerFree)
{
    CExtSoundPlayer::SetThreadStarter(FailingStarter);
    g_SoundPlayer->PlaySound(CExtSoundPlayer::SOUND_MENU_COMMAND);
    // The sound is not played on the calling thread instead. The next request must then succeed,
    // which shows the failed start did not leave the player marked as busy.
    EXPECT_TRUE(Calls().empty());
    CExtSoundPlayer::SetThreadStarter(CountingStarter);
    g_SoundPlayer->PlaySound(CExtSoundPlayer::SOUND_MENU_COMMAND);
    CExtSoundPlayer::WaitForPlayer();
    EXPECT_EQ(1u, Calls().size());
}

TEST_F(SoundPlayer, ALongNameIsCutToTheBuffer)
{
    const std::string sLong(2000, 'z');
    // Goes past the event table to pass a name of its own, with the flags of event 3, so a single
    // call without a purge is expected.
    CExtSoundPlayer::PlaySoundRequest(sLong.c_str(), nullptr, 0x00012002);
    CExtSoundPlayer::WaitForPlayer();
    const std::vector<PlayCall> calls = Calls();
    ASSERT_EQ(1u, calls.size());
    // One character of the buffer is left for the terminating zero.
    EXPECT_EQ(std::string(CExtSoundPlayer::SOUND_NAME_SIZE - 1, 'z'), calls[0].name);
}

} // namespace
