// Threads, idle processing, OLE on a thread and the application's profile in
// the registry.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "framework/framework_ids.h"
#include "tests/framework/window_test_app.h"

#include <ole2.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

// ---------------------------------------------------------------------------
// Profile

class ProfileTest : public ::testing::Test
{
protected:
    void SetUp() override { TestApp().SetRegistryKey("LeilaoWindowTests"); }
    void TearDown() override
    {
        ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\LeilaoWindowTests");
        std::free(const_cast<char*>(TestApp().m_pszRegistryKey));
        TestApp().m_pszRegistryKey = nullptr;
    }

    static bool RawDword(const char* section, const char* entry, DWORD& out)
    {
        char path[256];
        wsprintfA(path, "Software\\LeilaoWindowTests\\WindowTests\\%s", section);
        DWORD cb = sizeof out;
        return ::RegGetValueA(HKEY_CURRENT_USER, path, entry, RRF_RT_REG_DWORD, nullptr, &out, &cb) == ERROR_SUCCESS;
    }
};

TEST_F(ProfileTest, ValuesRoundTripThroughTheRegistry)
{
    CWinApp& app = TestApp();
    EXPECT_STREQ(app.m_pszProfileName, "WindowTests");

    EXPECT_EQ(app.GetProfileInt("Janela", "Largura", 17), 17u) << "default when absent";
    ASSERT_TRUE(app.WriteProfileInt("Janela", "Largura", -5));
    EXPECT_EQ(static_cast<int>(app.GetProfileInt("Janela", "Largura", 0)), -5);
    DWORD raw = 0;
    ASSERT_TRUE(RawDword("Janela", "Largura", raw)) << "HKCU\\Software\\<key>\\<app>\\<section>";
    EXPECT_EQ(raw, static_cast<DWORD>(-5));

    EXPECT_EQ(CString(app.GetProfileString("Janela", "Posição", "x")), CString("x"));
    ASSERT_TRUE(app.WriteProfileString("Janela", "Posição", "1,2,3,4,5,6"));
    EXPECT_EQ(app.GetProfileString("Janela", "Posição"), CString("1,2,3,4,5,6"));
    ASSERT_TRUE(app.WriteProfileString("Janela", "Vazio", ""));
    EXPECT_EQ(app.GetProfileString("Janela", "Vazio", "d"), CString(""));

    BYTE data[5] = {0, 1, 0xFE, 0xFF, 7};
    ASSERT_TRUE(app.WriteProfileBinary("Dados", "Bloco", data, sizeof data));
    LPBYTE pRead = nullptr;
    UINT nRead = 0;
    ASSERT_TRUE(app.GetProfileBinary("Dados", "Bloco", &pRead, &nRead));
    ASSERT_EQ(nRead, sizeof data);
    EXPECT_EQ(std::memcmp(pRead, data, sizeof data), 0);
    delete[] pRead;
    EXPECT_FALSE(app.GetProfileBinary("Dados", "Nada", &pRead, &nRead));
    EXPECT_EQ(pRead, nullptr);

    // A value of another type is not read as an integer, a string or a
    // binary block: the default, or nothing.
    EXPECT_EQ(app.GetProfileInt("Janela", "Posição", 9), 9u);
    EXPECT_EQ(app.GetProfileString("Janela", "Largura", "d"), CString("d"));
    EXPECT_FALSE(app.GetProfileBinary("Janela", "Largura", &pRead, &nRead));
    EXPECT_EQ(pRead, nullptr);
    EXPECT_EQ(app.GetProfileInt("Dados", "Bloco", 9), 9u);
    EXPECT_EQ(app.GetProfileString("Dados", "Bloco", "d"), CString("d"));
    // A string another program wrote without its terminator reads whole,
    // and so does one with its terminator counted twice.
    {
        HKEY hKey = nullptr;
        ASSERT_EQ(::RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\LeilaoWindowTests\\WindowTests\\Janela", 0,
                                  KEY_SET_VALUE, &hKey),
                  ERROR_SUCCESS);
        ::RegSetValueExA(hKey, "Sem fim", 0, REG_SZ, reinterpret_cast<const BYTE*>("abc"), 3);
        ::RegSetValueExA(hKey, "Dois fins", 0, REG_SZ, reinterpret_cast<const BYTE*>("abc\0"), 5);
        ::RegCloseKey(hKey);
    }
    EXPECT_EQ(app.GetProfileString("Janela", "Sem fim", "d"), CString("abc"));
    EXPECT_EQ(app.GetProfileString("Janela", "Dois fins", "d"), CString("abc"));
    EXPECT_EQ(app.GetProfileString("Janela", "Dois fins", "d").GetLength(), 3);

    // nullptr value deletes the entry; nullptr entry deletes the section.
    ASSERT_TRUE(app.WriteProfileString("Janela", "Posição", nullptr));
    EXPECT_EQ(app.GetProfileString("Janela", "Posição", "gone"), CString("gone"));
    ASSERT_TRUE(app.WriteProfileString("Janela", nullptr, nullptr));
    EXPECT_FALSE(RawDword("Janela", "Largura", raw));
}

TEST_F(ProfileTest, RecentFileListOrderDisplayNamesAndStorage)
{
    CRecentFileList mru(0, "Recentes", "Arquivo%d", 3, 24);
    mru.Add("C:\\dados\\a.txt");
    mru.Add("C:\\dados\\b.txt");
    mru.Add("C:\\DADOS\\A.TXT"); // already listed: moves up, keeps one copy
    mru.Add("C:\\outra\\pasta\\muito\\longa\\relatorio.txt");
    EXPECT_EQ(mru[0], CString("C:\\outra\\pasta\\muito\\longa\\relatorio.txt"));
    EXPECT_EQ(mru[1], CString("C:\\DADOS\\A.TXT"));
    EXPECT_EQ(mru[2], CString("C:\\dados\\b.txt"));

    const char* cur = "C:\\dados";
    struct Case
    {
        int index;
        const char* expected;
    } cases[] = {
        {2, "b.txt"},                  // in the current folder
        {1, "A.TXT"},                  // folder compared without case
        {0, "C:\\...\\relatorio.txt"}, // too long: shortened
    };
    for (const Case& c : cases)
    {
        CString name;
        ASSERT_TRUE(mru.GetDisplayName(name, c.index, cur, static_cast<int>(std::strlen(cur))));
        EXPECT_EQ(name, CString(c.expected)) << c.index;
    }
    CString name;
    EXPECT_TRUE(mru.GetDisplayName(name, 2, "D:\\x", 4));
    EXPECT_EQ(name, CString("C:\\dados\\b.txt"));

    mru.WriteList();
    CRecentFileList copy(0, "Recentes", "Arquivo%d", 3, 24);
    copy.ReadList();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(copy[i], mru[i]);
    mru.Remove(0);
    EXPECT_EQ(mru[0], CString("C:\\DADOS\\A.TXT"));
    EXPECT_FALSE(mru.GetDisplayName(name, 2, nullptr, 0)) << "an empty slot has no name";
}

// ---------------------------------------------------------------------------
// Idle update of command UI

const UINT IDC_IDLE_BUTTON = 501;

class CIdleMainWnd : public CWnd
{
public:
    bool enableButton = false;
    int idleUpdates = 0;

protected:
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM)
    {
        ++idleUpdates;
        UpdateDialogControls(this, FALSE);
        return 0;
    }
    afx_msg void OnUpdateButton(CCmdUI* pCmdUI) { pCmdUI->Enable(enableButton); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CIdleMainWnd, CWnd)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CIdleMainWnd::OnIdleUpdateCmdUI)
    ON_UPDATE_COMMAND_UI(IDC_IDLE_BUTTON, &CIdleMainWnd::OnUpdateButton)
END_MESSAGE_MAP()

TEST(IdleTest, OnIdleUpdatesCommandUiOfTheVisibleMainWindow)
{
    CWindowTestApp& app = TestApp();
    CIdleMainWnd wnd;
    ASSERT_TRUE(
        wnd.CreateEx(0, AfxRegisterWndClass(0), "principal", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr));
    HWND hButton = ::CreateWindowA("BUTTON", "b", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, wnd,
                                   reinterpret_cast<HMENU>(static_cast<UINT_PTR>(IDC_IDLE_BUTTON)), nullptr, nullptr);
    ASSERT_NE(hButton, nullptr);
    app.m_pMainWnd = &wnd;

    EXPECT_TRUE(app.OnIdle(0));
    EXPECT_EQ(wnd.idleUpdates, 0) << "an invisible main window is not updated";

    wnd.ShowWindow(SW_SHOWNOACTIVATE);
    EXPECT_TRUE(app.OnIdle(0)) << "more idle work follows the command-UI pass";
    EXPECT_EQ(wnd.idleUpdates, 1);
    EXPECT_FALSE(::IsWindowEnabled(hButton));
    wnd.enableButton = true;
    app.OnIdle(0);
    EXPECT_TRUE(::IsWindowEnabled(hButton));
    EXPECT_FALSE(app.OnIdle(1)) << "temporary objects deleted, nothing left to do";

    app.m_pMainWnd = nullptr; // destroying the main window would end the loop
    wnd.DestroyWindow();
}

// A control that decides its own state.
class CSelfUpdatingButton : public CWnd
{
public:
    int m_nUpdates = 0;

protected:
    afx_msg void OnUpdateSelf(CCmdUI* pCmdUI)
    {
        ++m_nUpdates;
        pCmdUI->Enable(FALSE);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSelfUpdatingButton, CWnd)
    ON_UPDATE_COMMAND_UI_REFLECT(&CSelfUpdatingButton::OnUpdateSelf)
END_MESSAGE_MAP()

TEST(IdleTest, ControlsWithTheirOwnUpdateHandlerComeFirst)
{
    CIdleMainWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "p", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr));
    wnd.enableButton = true; // the parent would enable it
    CSelfUpdatingButton button;
    ASSERT_TRUE(button.Create("BUTTON", "b", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), &wnd, IDC_IDLE_BUTTON));
    wnd.UpdateDialogControls(&wnd, FALSE);
    EXPECT_EQ(button.m_nUpdates, 1);
    EXPECT_FALSE(button.IsWindowEnabled());
    wnd.DestroyWindow();
}

TEST(IdleTest, MouseMoveAtTheSamePlaceDoesNotRearmIdle)
{
    MSG msg = {};
    msg.message = WM_MOUSEMOVE;
    msg.pt = {321, 123};
    EXPECT_TRUE(AfxIsIdleMessage(&msg));
    EXPECT_FALSE(AfxIsIdleMessage(&msg));
    msg.pt.x++;
    EXPECT_TRUE(AfxIsIdleMessage(&msg));
    msg.message = WM_PAINT;
    EXPECT_FALSE(AfxIsIdleMessage(&msg));
    msg.message = WM_TIMER;
    EXPECT_TRUE(AfxIsIdleMessage(&msg));
}

// ---------------------------------------------------------------------------
// Threads

const UINT WM_APP_PING = WM_APP + 7;
std::atomic<int> g_pings{0};
std::atomic<int> g_exitInstances{0};
std::atomic<bool> g_threadSawItself{false};

class CPingThread : public CWinThread
{
    DECLARE_DYNCREATE(CPingThread)
public:
    BOOL InitInstance() override
    {
        g_threadSawItself = AfxGetThread() == this;
        return TRUE;
    }
    int ExitInstance() override
    {
        ++g_exitInstances;
        return 7;
    }

protected:
    afx_msg void OnPing(WPARAM wParam, LPARAM) { g_pings += static_cast<int>(wParam); }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CPingThread, CWinThread)

BEGIN_MESSAGE_MAP(CPingThread, CWinThread)
    ON_THREAD_MESSAGE(WM_APP_PING, &CPingThread::OnPing)
END_MESSAGE_MAP()

TEST(ThreadTest, UserInterfaceThreadRunsItsMapAndEndsOnQuit)
{
    g_pings = 0;
    g_exitInstances = 0;
    CWinThread* pThread = AfxBeginThread(RUNTIME_CLASS(CPingThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(pThread, nullptr);
    pThread->m_bAutoDelete = FALSE;
    pThread->ResumeThread();

    // The queue exists once the thread has peeked at it; retry until then.
    for (int i = 0; i < 200 && !pThread->PostThreadMessage(WM_APP_PING, 3, 0); ++i)
        ::Sleep(5);
    pThread->PostThreadMessage(WM_APP_PING, 4, 0);
    pThread->PostThreadMessage(WM_QUIT, 0, 0);
    ASSERT_EQ(::WaitForSingleObject(pThread->m_hThread, 5000), WAIT_OBJECT_0);
    DWORD code = 0;
    ::GetExitCodeThread(pThread->m_hThread, &code);
    EXPECT_EQ(code, 7u);
    EXPECT_EQ(g_pings.load(), 7);
    EXPECT_EQ(g_exitInstances.load(), 1);
    EXPECT_TRUE(g_threadSawItself.load());
    delete pThread;
}

UINT AFX_CDECL WorkerProc(LPVOID p)
{
    // A worker can use the window layer: it gets its own maps.
    auto* hWnd = static_cast<HWND>(p);
    CWnd* pWnd = CWnd::FromHandle(hWnd);
    return pWnd != nullptr && CWnd::FromHandlePermanent(hWnd) == nullptr ? 11 : 0;
}

TEST(ThreadTest, WorkerThreadReturnsItsCode)
{
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "w", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    CWinThread* pThread = AfxBeginThread(WorkerProc, wnd.m_hWnd, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(pThread, nullptr);
    pThread->m_bAutoDelete = FALSE;
    pThread->ResumeThread();
    ASSERT_EQ(::WaitForSingleObject(pThread->m_hThread, 5000), WAIT_OBJECT_0);
    DWORD code = 0;
    ::GetExitCodeThread(pThread->m_hThread, &code);
    EXPECT_EQ(code, 11u);
    delete pThread;
    wnd.DestroyWindow();
}

TEST(ThreadTest, ThreadsTheLayerDidNotStartSeeTheApplication)
{
    CWinThread* pSeen = nullptr;
    AFX_THREAD_STATE* pState = nullptr;
    std::thread t([&] {
        pSeen = AfxGetThread();
        pState = AfxGetThreadState();
    });
    t.join();
    EXPECT_EQ(pSeen, &TestApp());
    EXPECT_NE(pState, AfxGetThreadState()) << "pump state is per thread";
}

// The apartment of the calling thread: APTTYPE_STA, APTTYPE_MAINSTA,
// APTTYPE_MTA..., or -1 when COM is not initialised on it.
int ApartmentOfThisThread()
{
    APTTYPE type = APTTYPE_CURRENT;
    APTTYPEQUALIFIER qualifier = APTTYPEQUALIFIER_NONE;
    return SUCCEEDED(::CoGetApartmentType(&type, &qualifier)) ? static_cast<int>(type) : -1;
}

bool IsSingleThreadedApartment(int nApartment)
{
    return nApartment == APTTYPE_STA || nApartment == APTTYPE_MAINSTA;
}

// Each case on a thread of its own, so that the test program's threads keep
// their apartments.
TEST(OleInitTest, OneSingleThreadedApartmentPerThreadUninitialisedAtTheEnd)
{
    std::thread([] {
        EXPECT_EQ(-1, ApartmentOfThisThread());
        EXPECT_FALSE(AfxOleIsInitialized());
        EXPECT_TRUE(AfxOleInit());
        EXPECT_TRUE(AfxOleIsInitialized());
        EXPECT_TRUE(IsSingleThreadedApartment(ApartmentOfThisThread())) << ApartmentOfThisThread();
        EXPECT_TRUE(AfxOleInit()) << "again: nothing more to do";
        // The program's end (AfxWinTerm on its thread) balances it once.
        AfxWinTerm();
        EXPECT_EQ(-1, ApartmentOfThisThread());
        EXPECT_FALSE(AfxOleIsInitialized());
        AfxOleTerm(); // nothing left to end
        EXPECT_EQ(-1, ApartmentOfThisThread());
    }).join();

    // OLE that other code initialised stays when AfxOleTerm balances its own.
    std::thread([] {
        ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr)));
        EXPECT_TRUE(AfxOleInit());
        AfxOleTerm();
        EXPECT_TRUE(IsSingleThreadedApartment(ApartmentOfThisThread()));
        ::OleUninitialize();
        EXPECT_EQ(-1, ApartmentOfThisThread());
    }).join();

    // A thread already in the multithreaded apartment cannot have OLE.
    std::thread([] {
        ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
        EXPECT_FALSE(AfxOleInit());
        EXPECT_FALSE(AfxOleIsInitialized()) << "COM alone is no OLE";
        AfxOleTerm();
        EXPECT_EQ(static_cast<int>(APTTYPE_MTA), ApartmentOfThisThread());
        ::CoUninitialize();
    }).join();
}

TEST(AppTest, RegisteredClassNamesAreCached)
{
    LPCTSTR a = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    LPCTSTR b = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    LPCTSTR c = AfxRegisterWndClass(CS_DBLCLKS);
    EXPECT_EQ(a, b);
    EXPECT_STRNE(a, c);
    WNDCLASSA wc;
    EXPECT_TRUE(::GetClassInfoA(AfxGetInstanceHandle(), a, &wc));
    EXPECT_TRUE(AfxSocketInit());
    EXPECT_TRUE(AfxSocketInit()) << "a second call is harmless";
}

TEST(AppTest, MessageBoxesGoThroughTheApplication)
{
    TestApp().Reset();
    EXPECT_EQ(AfxMessageBox("Atenção"), IDOK);
    EXPECT_EQ(AfxMessageBox(AFX_IDS_IDLEMESSAGE), IDOK);
    ASSERT_EQ(TestApp().m_messageBoxes.size(), 2u);
    EXPECT_EQ(TestApp().m_messageBoxes[0], "Atenção");
    EXPECT_EQ(TestApp().m_messageBoxes[1], "Ready");
}

} // namespace
