// Folder-change watching: real notifications posted to a window, the pool's
// workers and their room, folders that cannot be watched, the thread-end
// and acknowledgement handshakes (with delays injected into the workers),
// a failing wait, a thread that cannot start, and the workers of a program
// that ends while it still watches.
#include "toolkit/shell/shell_base.h"
#include "toolkit/shell/shell_watch.h"

#include "tests/support/pump_until_message.h"
#include "tests/support/temp_tree.h"
#include "tests/support/test_window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Calls that reached a client after its removal returned.
LONG g_nWatchTouchedAfterRemoval = 0;
// Main waits the workers entered.
LONG g_nWatchMainWaits = 0;

class TestWatchClient : public CExtSWDC
{
public:
    TestWatchClient(const std::string& strPath, HWND hWnd) : m_strPath(strPath), m_hWnd(hWnd) {}
    ~TestWatchClient() override { WatchStop(); }
    CString GetPath() const override
    {
        Touch();
        ::InterlockedExchange(&m_nWaitsAtPath, ::InterlockedCompareExchange(&g_nWatchMainWaits, 0, 0));
        ::InterlockedIncrement(&m_nPathCalls);
        return CString(m_strPath.c_str());
    }
    HWND GetNotifyWindow() const override
    {
        Touch();
        return m_hWnd;
    }
    // Removes the client; any later call counts as a fault.
    void StopAndPoison()
    {
        WatchStop();
        ::InterlockedExchange(&m_nPoisoned, 1);
    }

    std::string m_strPath;
    HWND m_hWnd;
    mutable LONG m_nPathCalls = 0;
    mutable LONG m_nWaitsAtPath = 0;

    // Whether a worker opened this client's notification and waits on it
    // (the workers must be created under TestWatchHooks).
    bool IsArmed() const
    {
        return ::InterlockedCompareExchange(&m_nPathCalls, 0, 0) > 0 &&
               ::InterlockedCompareExchange(&g_nWatchMainWaits, 0, 0) >
                   ::InterlockedCompareExchange(&m_nWaitsAtPath, 0, 0);
    }

private:
    void Touch() const
    {
        if (::InterlockedCompareExchange(&m_nPoisoned, 0, 0) != 0)
            ::InterlockedIncrement(&g_nWatchTouchedAfterRemoval);
    }
    mutable LONG m_nPoisoned = 0;
};

// Hooks that note the worker threads and may delay or fail the workers.
class TestWatchHooks : public CExtShellWatchHooks
{
public:
    // Sleep at the pause points, from 0 to this many milliseconds, and
    // this long before each notification is handled.
    LONG m_nMaxDelayMs = 0;
    DWORD m_dwNotifyDelayMs = 0;
    // Notifications the workers came to handle.
    LONG m_nNotifyPauses = 0;
    // Main waits that fail (the first by closing a real change handle).
    LONG m_nFailingWaits = 0;
    bool m_bFailThreadStart = false;

    std::vector<DWORD> m_arrBackOffs;
    std::vector<DWORD> m_arrFailedResults;
    DWORD m_dwLastThreadId = 0;

    DWORD Wait(DWORD nCount, const HANDLE* pHandles, DWORD dwMilliseconds) override
    {
        if (dwMilliseconds != INFINITE)
        {
            // A back-off: noted, not slept.
            Lock();
            m_arrBackOffs.push_back(dwMilliseconds);
            Unlock();
            return WAIT_TIMEOUT;
        }
        ::InterlockedExchange(reinterpret_cast<LONG*>(&m_dwLastThreadId), LONG(::GetCurrentThreadId()));
        ::InterlockedIncrement(&g_nWatchMainWaits);
        if (::InterlockedCompareExchange(&m_nFailingWaits, 0, 0) > 0 && nCount > 1)
        {
            const LONG nLeft = ::InterlockedDecrement(&m_nFailingWaits);
            DWORD dwResult = WAIT_FAILED;
            if (m_arrFailedResults.empty())
            {
                // A handle closed behind the worker's back.
                ::FindCloseChangeNotification(pHandles[1]);
                dwResult = ::WaitForMultipleObjects(nCount, pHandles, FALSE, INFINITE);
            }
            Lock();
            m_arrFailedResults.push_back(dwResult);
            Unlock();
            (void)nLeft;
            return dwResult;
        }
        return CExtShellWatchHooks::Wait(nCount, pHandles, dwMilliseconds);
    }
    // Set, the next rebuild of a worker first writes this file (once). It
    // is not left empty: under Wine a notification armed again reports
    // size changes only.
    LONG m_nFileBeforeRebuild = 0;
    std::string m_strFileBeforeRebuild;

    void Pause(e_point_t ePoint, DWORD) override
    {
        m_dwLastThreadId = ::GetCurrentThreadId();
        if (ePoint == __POINT_BEFORE_REBUILD && ::InterlockedExchange(&m_nFileBeforeRebuild, 0) != 0)
        {
            HANDLE h = ::CreateFileA(m_strFileBeforeRebuild.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
            if (h != INVALID_HANDLE_VALUE)
            {
                DWORD dwWritten = 0;
                ::WriteFile(h, "x", 1, &dwWritten, nullptr);
                ::CloseHandle(h);
            }
        }
        if (ePoint == __POINT_BEFORE_NOTIFY)
        {
            ::InterlockedIncrement(&m_nNotifyPauses);
            ::Sleep(m_dwNotifyDelayMs);
        }
        if (m_nMaxDelayMs > 0)
            ::Sleep(DWORD(::GetTickCount() * 7 + ::GetCurrentThreadId()) % DWORD(m_nMaxDelayMs + 1));
    }
    BOOL CreateWorkerThread(CWinThread& thread) override
    {
        if (m_bFailThreadStart)
            return FALSE;
        return CExtShellWatchHooks::CreateWorkerThread(thread);
    }

private:
    void Lock() { ::EnterCriticalSection(&m_cs); }
    void Unlock() { ::LeaveCriticalSection(&m_cs); }
    struct Section
    {
        Section() { ::InitializeCriticalSection(&cs); }
        ~Section() { ::DeleteCriticalSection(&cs); }
        CRITICAL_SECTION cs;
    } m_section;
    CRITICAL_SECTION& m_cs = m_section.cs;
};

class WatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_hWnd = ::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, m_hWnd);
        ASSERT_EQ(0, CExtSWDC_ThreadPool::GetInstance().GetWorkerCount());
        g_nWatchTouchedAfterRemoval = 0;
        m_pScope.reset(new CExtServices::Scope<CExtShellWatchHooks>(&m_hooks));
    }
    void TearDown() override
    {
        EXPECT_EQ(0, CExtSWDC_ThreadPool::GetInstance().GetWorkerCount());
        m_pScope.reset();
        ::DestroyWindow(m_hWnd);
    }
    // Starts watching and waits until the worker waits on the folder; with
    // bProbe also until a change of the folder came through.
    void StartArmed(TestWatchClient& client, bool bChildrenMode, bool bProbe = true)
    {
        ASSERT_TRUE(client.WatchStart(true, bChildrenMode));
        ASSERT_TRUE(test_support::PumpUntil([&] { return client.IsArmed(); }, 10000));
        if (bProbe)
        {
            ASSERT_TRUE(ProbeUntilPosted(client));
        }
    }
    // Creates files in the client's folder until its message comes (a few
    // tries, each with a time-out as a safety net); the messages are
    // drained afterwards.
    bool ProbeUntilPosted(TestWatchClient& client)
    {
        const UINT nMsg = (client.m_nFlags & CExtSWDC::__FLAG_CHILDREN_MODE) != 0
                              ? CExtShellBase::g_nMsgChangeChildrenState
                              : CExtShellBase::g_nMsgUpdateItemContent;
        for (int nTry = 0; nTry < 5; ++nTry)
        {
            const std::string strProbe = client.m_strPath + "\\probe" + std::to_string(m_nProbes++) + ".txt";
            HANDLE h = ::CreateFileA(strProbe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
            if (h != INVALID_HANDLE_VALUE)
                ::CloseHandle(h);
            if (test_support::PumpUntilMessage(m_hWnd, nMsg, reinterpret_cast<WPARAM>(&client), false, 2000))
            {
                test_support::DrainMessages(m_hWnd, nMsg);
                return true;
            }
        }
        return false;
    }
    bool WaitForPost(UINT nMsg, const CExtSWDC& client)
    {
        return test_support::PumpUntilMessage(m_hWnd, nMsg, reinterpret_cast<WPARAM>(&client), false);
    }

    HWND m_hWnd = nullptr;
    test_support::TempTree m_tree{"watch"};
    TestWatchHooks m_hooks;
    std::unique_ptr<CExtServices::Scope<CExtShellWatchHooks>> m_pScope;
    int m_nProbes = 0;
};

TEST(WatchClient, NamespaceIdsAndEmptyPathsAreNotWatchable)
{
    struct Case
    {
        const char* pszPath;
        bool bWatchable;
    } cases[] = {
        {"", false},      {"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", false},
        {"::{a}", false}, {"::{20D04FE0-3AEA-1069-A2D8-08002B30309D", true},
        {"::{}", true}, // four characters: not an id
        {"C:\\", true},
    };
    for (const Case& c : cases)
    {
        TestWatchClient client(c.pszPath, nullptr);
        EXPECT_EQ(c.bWatchable, client.IsWatchable()) << c.pszPath;
        if (!c.bWatchable)
        {
            EXPECT_FALSE(client.WatchStart());
        }
    }
    TestWatchClient client("C:\\", nullptr);
    EXPECT_EQ(DWORD(0x14F), client.m_dwChangeFilter);
    EXPECT_EQ(0, client.m_nFlags);
    // Not registered: removing answers true and does nothing.
    EXPECT_TRUE(CExtSWDC_ThreadPool::GetInstance().RemoveClient(&client));
    EXPECT_FALSE(CExtSWDC_ThreadPool::GetInstance().AddClient(nullptr));
    EXPECT_FALSE(CExtSWDC_ThreadPool::GetInstance().RemoveClient(nullptr));
}

TEST_F(WatchTest, ChangesOfAFoldersOwnEntriesArePostedToTheClientsWindow)
{
    ASSERT_TRUE(m_tree.AddFolder("A"));
    ASSERT_TRUE(m_tree.AddFolder("A\\deep"));
    ASSERT_TRUE(m_tree.AddFolder("B"));
    TestWatchClient children(m_tree.Path("A"), m_hWnd);
    TestWatchClient content(m_tree.Path("B"), m_hWnd);
    StartArmed(children, true);
    StartArmed(content, false);
    EXPECT_EQ(CExtSWDC_ThreadPool::GetInstance().GetWorkerOf(&children),
              CExtSWDC_ThreadPool::GetInstance().GetWorkerOf(&content));
    struct Change
    {
        const char* pszName;
        std::function<bool()> fn;
    } changes[] = {
        {"create a file", [&] { return m_tree.AddFile("A\\f.txt"); }},
        {"rename it",
         [&] { return ::MoveFileA(m_tree.Path("A\\f.txt").c_str(), m_tree.Path("A\\g.txt").c_str()) != 0; }},
        {"delete it", [&] { return ::DeleteFileA(m_tree.Path("A\\g.txt").c_str()) != 0; }},
        {"create a folder", [&] { return m_tree.AddFolder("A\\sub"); }},
        {"delete a folder", [&] { return ::RemoveDirectoryA(m_tree.Path("A\\sub").c_str()) != 0; }},
    };
    // A change may come as more than one message (a rename as two). Once a
    // later change of the neighbour has come, every message of the changes
    // before has come too (the worker looks at the folder it watched first
    // first), and they are dropped.
    int nMarks = 0;
    const auto dropAfterANeighboursChange = [&] {
        ASSERT_TRUE(m_tree.AddFile("B\\mark" + std::to_string(nMarks++) + ".txt"));
        EXPECT_TRUE(WaitForPost(CExtShellBase::g_nMsgUpdateItemContent, content));
        test_support::DrainMessages(m_hWnd, CExtShellBase::g_nMsgChangeChildrenState);
        test_support::DrainMessages(m_hWnd, CExtShellBase::g_nMsgUpdateItemContent);
    };
    dropAfterANeighboursChange();
    for (const Change& change : changes)
    {
        SCOPED_TRACE(change.pszName);
        ASSERT_TRUE(change.fn());
        EXPECT_TRUE(WaitForPost(CExtShellBase::g_nMsgChangeChildrenState, children));
        dropAfterANeighboursChange();
    }
    // The content client gets the other message.
    ASSERT_TRUE(m_tree.AddFile("B\\x.txt"));
    EXPECT_TRUE(WaitForPost(CExtShellBase::g_nMsgUpdateItemContent, content));
    // A change one level deeper is not the folder's: by the time a later
    // change of the neighbour arrived, none came for it.
    dropAfterANeighboursChange();
    ASSERT_TRUE(m_tree.AddFile("A\\deep\\d.txt"));
    ASSERT_TRUE(m_tree.AddFile("B\\y.txt"));
    EXPECT_TRUE(WaitForPost(CExtShellBase::g_nMsgUpdateItemContent, content));
    EXPECT_EQ(0, test_support::DrainMessages(m_hWnd, CExtShellBase::g_nMsgChangeChildrenState));
    children.WatchStop();
    content.WatchStop();
}

TEST_F(WatchTest, TheSixtyFourthClientStartsASecondWorkerAndRemovalGivesRoomAtTheTail)
{
    CExtSWDC_ThreadPool& pool = CExtSWDC_ThreadPool::GetInstance();
    std::vector<std::unique_ptr<TestWatchClient>> clients;
    for (int i = 0; i < 64; ++i)
    {
        clients.emplace_back(new TestWatchClient(m_tree.Root(), m_hWnd));
        ASSERT_TRUE(clients.back()->WatchStart());
    }
    CExtSWDC_Thread* pFirst = pool.GetWorkerOf(clients[0].get());
    CExtSWDC_Thread* pSecond = pool.GetWorkerOf(clients[63].get());
    ASSERT_NE(nullptr, pFirst);
    EXPECT_NE(pFirst, pSecond);
    EXPECT_EQ(pFirst, pool.GetWorkerOf(clients[62].get()));
    EXPECT_EQ(2, pool.GetWorkerCount());
    EXPECT_EQ(63, pFirst->GetClientCount());
    EXPECT_FALSE(pFirst->HasRoom());
    EXPECT_EQ(std::vector<CExtSWDC_Thread*>{pSecond}, pool.GetWorkersWithRoom());

    // Adding twice registers once.
    EXPECT_TRUE(pool.AddClient(clients[63].get()));
    EXPECT_EQ(1, pSecond->GetClientCount());

    clients[5]->WatchStop();
    EXPECT_FALSE(pool.IsRegistered(clients[5].get()));
    EXPECT_EQ((std::vector<CExtSWDC_Thread*>{pSecond, pFirst}), pool.GetWorkersWithRoom());
    EXPECT_EQ(62, pFirst->GetClientCount());
    // The next client goes to the head of the list.
    TestWatchClient extra(m_tree.Root(), m_hWnd);
    ASSERT_TRUE(extra.WatchStart());
    EXPECT_EQ(pSecond, pool.GetWorkerOf(&extra));
    extra.WatchStop();
    clients.clear();
    EXPECT_TRUE(pool.GetWorkersWithRoom().empty());
}

TEST_F(WatchTest, AFolderThatCannotBeWatchedDoesNotSilenceItsNeighbours)
{
    TestWatchClient missing(m_tree.Path("no such folder"), m_hWnd);
    TestWatchClient present(m_tree.Root(), m_hWnd);
    ASSERT_TRUE(missing.WatchStart(true, true));
    StartArmed(present, true);
    ASSERT_TRUE(m_tree.AddFile("f.txt"));
    EXPECT_TRUE(WaitForPost(CExtShellBase::g_nMsgChangeChildrenState, present));
    missing.WatchStop();
    present.WatchStop();
}

TEST_F(WatchTest, TheLastRemovalReturnsAfterTheWorkerThreadEnded)
{
    TestWatchHooks& hooks = m_hooks;
    TestWatchClient client(m_tree.Root(), m_hWnd);
    ASSERT_TRUE(client.WatchStart());
    ASSERT_TRUE(test_support::PumpUntil([&] { return hooks.m_dwLastThreadId != 0; }, 10000));
    HANDLE hThread = ::OpenThread(SYNCHRONIZE, FALSE, hooks.m_dwLastThreadId);
    client.WatchStop();
    if (hThread != nullptr)
    {
        EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(hThread, 0));
        ::CloseHandle(hThread);
    }
    EXPECT_EQ(0, CExtSWDC_ThreadPool::GetInstance().GetWorkerCount());
}

TEST_F(WatchTest, AClientWithoutAWindowMakesItsWorkerReopenItsHandles)
{
    TestWatchClient client(m_tree.Root(), nullptr);
    ASSERT_TRUE(client.WatchStart());
    ASSERT_TRUE(test_support::PumpUntil([&] { return client.m_nPathCalls >= 1; }, 10000));
    const LONG nBefore = client.m_nPathCalls;
    ASSERT_TRUE(m_tree.AddFile("f.txt"));
    EXPECT_TRUE(test_support::PumpUntil([&] { return client.m_nPathCalls > nBefore; }, 10000));
    client.WatchStop();
}

TEST_F(WatchTest, AChangeMadeWhileTheWorkerTakesInAnotherClientIsStillPosted)
{
    ASSERT_TRUE(m_tree.AddFolder("first"));
    ASSERT_TRUE(m_tree.AddFolder("second"));
    TestWatchClient first(m_tree.Path("first"), m_hWnd);
    StartArmed(first, false);
    // The change comes when the worker has woken for the second client and
    // not yet opened its notification: the first one's stays open.
    m_hooks.m_strFileBeforeRebuild = m_tree.Path("first\\meanwhile.txt");
    ::InterlockedExchange(&m_hooks.m_nFileBeforeRebuild, 1);
    TestWatchClient second(m_tree.Path("second"), m_hWnd);
    ASSERT_TRUE(second.WatchStart());
    EXPECT_TRUE(WaitForPost(CExtShellBase::g_nMsgUpdateItemContent, first));
    EXPECT_EQ(0, ::InterlockedCompareExchange(&m_hooks.m_nFileBeforeRebuild, 0, 0));
    second.WatchStop();
    first.WatchStop();
}

TEST_F(WatchTest, ARemovedClientIsNeverTouchedAgainWhileTheWorkerIsBusy)
{
    // Each cycle removes a client while the worker is about to handle a
    // change of its folder: the removal must wait until the worker let the
    // client go, so the poisoned client is never asked anything.
    m_hooks.m_nMaxDelayMs = 1;
    m_hooks.m_dwNotifyDelayMs = 3;
    ASSERT_TRUE(m_tree.AddFolder("steady"));
    // A steady client keeps the worker alive through the cycles.
    TestWatchClient steady(m_tree.Path("steady"), m_hWnd);
    StartArmed(steady, false);
    std::vector<std::unique_ptr<TestWatchClient>> removed;
    for (int i = 0; i < 200; ++i)
    {
        SCOPED_TRACE(i);
        removed.emplace_back(new TestWatchClient(m_tree.Root(), m_hWnd));
        TestWatchClient& client = *removed.back();
        StartArmed(client, false, false);
        const LONG nPauses = m_hooks.m_nNotifyPauses;
        ASSERT_TRUE(m_tree.AddFile("f" + std::to_string(i) + ".txt"));
        // Every other cycle lets the worker come to the change first (the
        // time-out is only a safety net: a missed change is no fault here).
        if (i % 2 == 0)
            test_support::PumpUntil([&] { return m_hooks.m_nNotifyPauses > nPauses; }, 2000);
        client.StopAndPoison();
        test_support::DrainMessages(m_hWnd, CExtShellBase::g_nMsgUpdateItemContent);
    }
    steady.WatchStop();
    EXPECT_EQ(0, g_nWatchTouchedAfterRemoval);
}

TEST_F(WatchTest, AFailingWaitBacksOffInsteadOfSpinningAndWatchingResumes)
{
    TestWatchHooks& hooks = m_hooks;
    hooks.m_nFailingWaits = 4;
    TestWatchClient client(m_tree.Root(), m_hWnd);
    ASSERT_TRUE(client.WatchStart(true, true));
    ASSERT_TRUE(test_support::PumpUntil([&] { return hooks.m_nFailingWaits == 0; }, 10000));
    // A wait on a closed change handle fails under this platform.
    ASSERT_FALSE(hooks.m_arrFailedResults.empty());
    EXPECT_EQ(DWORD(WAIT_FAILED), hooks.m_arrFailedResults[0]);
    ASSERT_TRUE(test_support::PumpUntil([&] { return hooks.m_arrBackOffs.size() >= 4; }, 10000));
    EXPECT_EQ((std::vector<DWORD>{50, 100, 200, 400}), hooks.m_arrBackOffs);
    ASSERT_TRUE(test_support::PumpUntil([&] { return client.IsArmed(); }, 10000));
    EXPECT_TRUE(ProbeUntilPosted(client));
    client.WatchStop();
}

TEST_F(WatchTest, AWorkerThreadThatCannotStartRefusesTheClient)
{
    TestWatchClient client(m_tree.Root(), m_hWnd);
    m_hooks.m_bFailThreadStart = true;
    EXPECT_FALSE(client.WatchStart());
    EXPECT_FALSE(CExtSWDC_ThreadPool::GetInstance().IsRegistered(&client));
    EXPECT_EQ(0, CExtSWDC_ThreadPool::GetInstance().GetWorkerCount());
    m_hooks.m_bFailThreadStart = false;
    StartArmed(client, false);
    ASSERT_TRUE(m_tree.AddFile("f.txt"));
    EXPECT_TRUE(WaitForPost(CExtShellBase::g_nMsgUpdateItemContent, client));
    client.WatchStop();
}

// The program ending while it watches: the test program runs itself again
// with only the child test below, which starts watching the folder named in
// this variable and returns. Its exit handler, registered before the pool is
// made and so run after the pool's end, writes the marker file into the
// folder only when the worker thread has ended by then.
constexpr const char* kWatchAtExitFolderVariable = "LEILAO_WATCH_AT_EXIT_FOLDER";
constexpr const char* kWatchAtExitMarker = "workers-ended";
HANDLE g_hWatchAtExitWorker = nullptr;
std::string g_strWatchAtExitMarker;

void NoteWatchWorkerEnded()
{
    if (g_hWatchAtExitWorker == nullptr || ::WaitForSingleObject(g_hWatchAtExitWorker, 0) != WAIT_OBJECT_0)
        return;
    HANDLE h = ::CreateFileA(g_strWatchAtExitMarker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    if (h != INVALID_HANDLE_VALUE)
        ::CloseHandle(h);
}

TEST(WatchAtProcessEnd, DISABLED_ChildWatchesUntilItEnds)
{
    char szFolder[MAX_PATH] = {};
    const DWORD dwLength = ::GetEnvironmentVariableA(kWatchAtExitFolderVariable, szFolder, MAX_PATH);
    ASSERT_TRUE(dwLength > 0 && dwLength < MAX_PATH);
    g_strWatchAtExitMarker = std::string(szFolder) + "\\" + kWatchAtExitMarker;
    ASSERT_EQ(0, ::atexit(&NoteWatchWorkerEnded));
    // Never stopped nor freed: still watched when the program ends.
    auto* pClient = new TestWatchClient(szFolder, nullptr);
    ASSERT_TRUE(pClient->WatchStart());
    CExtSWDC_Thread* pWorker = CExtSWDC_ThreadPool::GetInstance().GetWorkerOf(pClient);
    ASSERT_NE(nullptr, pWorker);
    ASSERT_TRUE(::DuplicateHandle(::GetCurrentProcess(), pWorker->m_hThread, ::GetCurrentProcess(),
                                  &g_hWatchAtExitWorker, SYNCHRONIZE, FALSE, 0));
}

TEST(WatchAtProcessEnd, AProgramThatEndsWhileWatchingEndsItsWorkersAndExitsCleanly)
{
    test_support::TempTree tree("watchexit");
    char szProgram[MAX_PATH] = {};
    ASSERT_NE(0u, ::GetModuleFileNameA(nullptr, szProgram, MAX_PATH));
    std::string strCommand = std::string("\"") + szProgram +
                             "\" --gtest_filter=WatchAtProcessEnd.DISABLED_ChildWatchesUntilItEnds"
                             " --gtest_also_run_disabled_tests";
    ::SetEnvironmentVariableA(kWatchAtExitFolderVariable, tree.Root().c_str());
    STARTUPINFOA si = {sizeof(si)};
    PROCESS_INFORMATION pi = {};
    const BOOL bStarted =
        ::CreateProcessA(nullptr, &strCommand[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
    ::SetEnvironmentVariableA(kWatchAtExitFolderVariable, nullptr);
    ASSERT_TRUE(bStarted);
    // A safety net only: the child ends at once.
    const DWORD dwWait = ::WaitForSingleObject(pi.hProcess, 60000);
    if (dwWait != WAIT_OBJECT_0)
        ::TerminateProcess(pi.hProcess, 99);
    DWORD dwExitCode = 99;
    ::GetExitCodeProcess(pi.hProcess, &dwExitCode);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    ASSERT_EQ(WAIT_OBJECT_0, dwWait);
    EXPECT_EQ(0u, dwExitCode);
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(tree.Path(kWatchAtExitMarker).c_str()));
}

} // namespace
