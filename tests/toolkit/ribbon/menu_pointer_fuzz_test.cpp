// Every kind of menu under generated pointer input, against the one rule of
// choosing: a command runs only for the row under the pointer at the
// release, and only when the pointer reached that row by a deliberate move
// (out of the platform's drag rectangle, SM_CXDRAG by SM_CYDRAG on either
// side, around where it stood when the row was last placed) or rested on it
// for the platform's hover time since; the release of the button whose press
// opened the menu chooses only after a deliberate move, and never within the
// drag distance of that press.
//
// Two frames side by side: one with a menu bar, a tool bar with a drop-down
// button and a pane whose left and right presses open menus at the pointer
// (a sub-menu in each, rarely used rows behind the expand arrow), its system
// menu on a right press on its caption; the other skinned, its ribbon sharing
// the caption (the ribbon's context menu on a button, the quick access menu
// on its chevron, the system menu on the caption band). Each case opens one
// kind by its gesture and goes on with generated moves (to rows, slips
// within the drag distance, steps just past it, the expand arrow), rests,
// presses and releases, all through the real message loop. Time passes only
// in a rest: the clock the menus read is the test's, and the menus' rest
// timers (hover, delayed close, expand arrow, automatic expansion) tick only
// when the test gives them. Every command that runs is logged and swallowed
// (none reaches a window: no frame moves or closes), and after every step
// the log is checked against a small model of the rule kept here, apart from
// the menus. A failure prints the seed, the case and its steps; a case runs
// alone again with LEILAO_MENU_FUZZ_SEED and LEILAO_MENU_FUZZ_CASE.
#include <gtest/gtest.h>

#include "framework/clock.h"
#include "framework/framework.h"
#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/ribbon/ribbon_bar_test_support.h"
#include "tests/toolkit/toolbar/toolbar_services_scope.h"
#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/docking/bars/control_bar.h"
#include "toolkit/frame/ncw.h"
#include "toolkit/menu/popup_menu_site.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/toolbar/menu_control_bar.h"
#include "toolkit/toolbar/tool_control_bar.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace menu_pointer_fuzz {

namespace {

// ---- the rule, as a model of its own ------------------------------------

// A row as a menu shows it: its window, its index there, its place on the
// screen and the command it runs (0 for none: a sub-menu's row).
struct ShownRow
{
    HWND hMenu = nullptr;
    int nIndex = -1;
    CRect rc;
    UINT nCmd = 0;
};

// What the pointer did since each shown row was placed, and what a release
// may choose.
class PointerRule
{
public:
    PointerRule(SIZE drag, int64_t nRestMs) : m_drag(drag), m_nRestMs(nRestMs) {}

    void Reset()
    {
        m_rows.clear();
        m_press = {};
    }
    // After every step: the rows shown now. A row seen for the first time,
    // or at another place, was placed now, with the pointer at ptPointer.
    void Observe(const std::vector<ShownRow>& rows, POINT ptPointer, int64_t nNowMs)
    {
        std::map<Key, Row> next;
        for (const ShownRow& shown : rows)
        {
            const Key key{shown.hMenu, shown.nIndex};
            const auto it = m_rows.find(key);
            if (it != m_rows.end() && it->second.shown.rc == shown.rc)
            {
                next[key] = it->second;
                next[key].shown.nCmd = shown.nCmd; // enabled or disabled since, in its place
            }
            else
                next[key] = {shown, ptPointer, nNowMs, false, ++m_nPlacements};
        }
        m_rows.swap(next);
    }
    void Moved(POINT pt)
    {
        for (auto& entry : m_rows)
            if (!Within(pt, entry.second.ptPlaced))
                entry.second.bLeft = true;
    }
    // A press at pt (bOpening: the press that opens the case's menu).
    void Pressed(POINT pt, HWND hUnder, int64_t nNowMs, bool bOpening)
    {
        m_press = {};
        m_press.bOpening = bOpening;
        m_press.pt = pt;
        m_press.nPlacementsBefore = m_nPlacements;
        if (const Row* pRow = RowAt(pt, hUnder))
        {
            m_press.key = {pRow->shown.hMenu, pRow->shown.nIndex};
            m_press.nPlacement = pRow->nPlacement;
            m_press.bSettled = Settled(*pRow, nNowMs);
        }
    }
    // The commands that ran at a release at pt; empty when they keep the
    // rule, else what they broke.
    std::string Released(POINT pt, HWND hUnder, const std::vector<UINT>& commands) const
    {
        if (commands.empty())
            return {};
        if (commands.size() > 1)
            return "more than one command ran at one release";
        const Row* pRow = RowAt(pt, hUnder);
        if (pRow == nullptr)
            return "a command ran at a release over no row";
        if (!SameCommand(commands[0], pRow->shown.nCmd))
            return "the command is not the one of the row under the pointer";
        // The release of the press that opened the menu, or over a row that
        // came up while the button was held (a sub-menu, the next menu of
        // the menu bar): the end of a drag.
        if (m_press.bOpening || pRow->nPlacement > m_press.nPlacementsBefore)
        {
            if (!pRow->bLeft)
                return "the release of a held button chose a row the pointer never moved to on purpose";
            if (Within(pt, m_press.pt))
                return "the release of a held button chose a row within the drag distance of its press";
            return {};
        }
        if (m_press.key != Key{pRow->shown.hMenu, pRow->shown.nIndex} || m_press.nPlacement != pRow->nPlacement)
            return "the release chose another row than the press's, or one placed since the press";
        if (!m_press.bSettled)
            return "the press was on a row the pointer had neither moved to nor rested on since it was placed";
        return {};
    }

private:
    using Key = std::pair<HWND, int>;
    struct Row
    {
        ShownRow shown;
        CPoint ptPlaced;
        int64_t nPlacedMs = 0;
        bool bLeft = false; // the pointer left the drag rectangle around ptPlaced
        long nPlacement = 0;
    };
    struct Press
    {
        bool bOpening = false;
        CPoint pt;
        long nPlacementsBefore = 0;
        Key key{nullptr, -1};
        long nPlacement = 0;
        bool bSettled = false;
    };
    bool Within(POINT a, POINT b) const { return std::abs(a.x - b.x) <= m_drag.cx && std::abs(a.y - b.y) <= m_drag.cy; }
    bool Settled(const Row& row, int64_t nNowMs) const { return row.bLeft || nNowMs - row.nPlacedMs >= m_nRestMs; }
    static bool SameCommand(UINT nRan, UINT nRow)
    {
        if (nRow >= 0xF000)
            return (nRan & 0xFFF0) == (nRow & 0xFFF0);
        return nRan == nRow;
    }
    const Row* RowAt(POINT pt, HWND hUnder) const
    {
        for (const auto& entry : m_rows)
            if (entry.first.first == hUnder && entry.second.shown.rc.PtInRect(pt))
                return &entry.second;
        return nullptr;
    }

    SIZE m_drag;
    int64_t m_nRestMs;
    std::map<Key, Row> m_rows;
    Press m_press;
    long m_nPlacements = 0;
};

// ---- the commands that run, and the timers of the rests -----------------

// The menus' rest timers: hover selection, delayed close of a sub-menu, the
// expand arrow's rest and the automatic expansion.
constexpr UINT_PTR kRestTimers[] = {CExtPopupMenuWnd::ID_TIMER_DELAYED_CLOSE, CExtPopupMenuWnd::ID_TIMER_HOVER_SELECT,
                                    CExtPopupMenuWnd::ID_TIMER_EXPAND_BUTTON, CExtPopupMenuWnd::ID_TIMER_AUTO_EXPAND};

bool IsMenuWindow(HWND hWnd)
{
    for (CExtPopupMenuWnd* pMenu : CExtPopupMenuWnd::GetAllMenus())
        if (pMenu->GetSafeHwnd() == hWnd)
            return true;
    return false;
}

// Logs and swallows every command a menu posts (WM_COMMAND from a menu,
// WM_SYSCOMMAND), and holds the menus' rest timers back unless the test
// gives a rest.
class CommandLog
{
public:
    CommandLog() : m_hHook(::SetWindowsHookExA(WH_GETMESSAGE, &HookProc, nullptr, ::GetCurrentThreadId()))
    {
        s_pLog = this;
    }
    ~CommandLog()
    {
        ::UnhookWindowsHookEx(m_hHook);
        s_pLog = nullptr;
    }
    CommandLog(const CommandLog&) = delete;
    CommandLog& operator=(const CommandLog&) = delete;

    bool IsHooked() const { return m_hHook != nullptr; }
    std::vector<UINT> Take()
    {
        std::vector<UINT> taken;
        taken.swap(m_commands);
        return taken;
    }
    bool m_bResting = false;

private:
    static LRESULT CALLBACK HookProc(int nCode, WPARAM wParam, LPARAM lParam)
    {
        if (nCode == HC_ACTION && s_pLog != nullptr)
        {
            MSG* pMsg = reinterpret_cast<MSG*>(lParam);
            const bool bMenuCommand = pMsg->message == WM_COMMAND && pMsg->lParam == 0 && HIWORD(pMsg->wParam) == 0;
            if (bMenuCommand || pMsg->message == WM_SYSCOMMAND)
            {
                if (wParam == PM_REMOVE)
                    s_pLog->m_commands.push_back(pMsg->message == WM_SYSCOMMAND
                                                     ? static_cast<UINT>(pMsg->wParam & 0xFFF0)
                                                     : static_cast<UINT>(LOWORD(pMsg->wParam)));
                pMsg->message = WM_NULL;
            }
            else if (pMsg->message == WM_TIMER && !s_pLog->m_bResting && IsMenuWindow(pMsg->hwnd))
            {
                for (UINT_PTR id : kRestTimers)
                    if (pMsg->wParam == id)
                        pMsg->message = WM_NULL;
            }
        }
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }

    HHOOK m_hHook;
    std::vector<UINT> m_commands;
    static CommandLog* s_pLog;
};
CommandLog* CommandLog::s_pLog = nullptr;

// The clock the menus read: it moves only in a rest.
class RestClock : public CClock
{
public:
    int64_t SteadyMilliseconds() override { return m_nNow; }
    int64_t m_nNow = 1000000;
};

// Ends the program, saying where, when a step has not ended for a minute
// (a step takes a fraction of a second on a busy machine: a loop that never
// ends, a modal one the input started).
class Watchdog
{
public:
    Watchdog() : m_hStop(::CreateEventA(nullptr, TRUE, FALSE, nullptr)), m_thread([this] { Run(); }) {}
    ~Watchdog()
    {
        ::SetEvent(m_hStop);
        m_thread.join();
        ::CloseHandle(m_hStop);
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;
    // No step runs now (the pass ended).
    void Idle() { m_nLastStep = 0; }
    void Step(const std::string& where)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_sWhere = where;
        }
        m_nLastStep = ::GetTickCount64();
    }

private:
    void Run()
    {
        // Time is what a watchdog looks at: it wakes to compare the last
        // step's age with its bound, and ends at once when the pass ends.
        while (::WaitForSingleObject(m_hStop, kLookEveryMs) == WAIT_TIMEOUT)
        {
            if (m_nLastStep != 0 && ::GetTickCount64() - m_nLastStep > kBoundMs)
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                std::fprintf(stderr, "menu pointer fuzz: no step ended for %u s: %s\n", kBoundMs / 1000,
                             m_sWhere.c_str());
                std::fflush(stderr);
                ::TerminateProcess(::GetCurrentProcess(), 4);
            }
        }
    }
    static constexpr unsigned kBoundMs = 60000;
    static constexpr DWORD kLookEveryMs = 200;
    HANDLE m_hStop;
    std::atomic<ULONGLONG> m_nLastStep{0};
    std::mutex m_mutex;
    std::string m_sWhere;
    std::thread m_thread;
};

// ---- the windows ----------------------------------------------------------

constexpr char kProfileMenus[] = "menu_pointer_fuzz_menus";
constexpr char kProfileRibbon[] = "menu_pointer_fuzz_ribbon";
constexpr UINT kMenuBarId = 0xE806;
constexpr UINT kToolBarId = 0xE807;
enum : UINT
{
    ID_OPEN = 44001,
    ID_ARCHIVE, // rarely used
    ID_SEARCH,
    ID_DATA,
    ID_EDIT, // rarely used
    ID_TIDY,
    ID_ZOOM,
    ID_GRID,
    ID_DROP_A,
    ID_DROP_B,
    ID_DROPDOWN,
};

// The menu of a press in the pane: the profile's commands (rarely used ones
// hidden behind the expand arrow) and a sub-menu.
CExtPopupMenuWnd* BuildPaneMenu(HWND hReceiver)
{
    auto* pMenu = new CExtPopupMenuWnd;
    pMenu->InitPopupMenu(hReceiver);
    for (UINT id : {ID_OPEN, ID_ARCHIVE, ID_SEARCH})
        pMenu->ItemInsert(id);
    pMenu->ItemInsertSpecial(static_cast<UINT>(-1), -1, "&Mais", nullptr, 0, CExtCmdIcon(), hReceiver);
    CExtPopupMenuWnd* pSub = pMenu->ItemGetSubMenu(pMenu->ItemGetCount() - 1);
    pSub->SetCmdReceiverHwnd(hReceiver);
    for (UINT id : {ID_DATA, ID_EDIT})
        pSub->ItemInsert(id);
    pMenu->ItemInsert(ID_TIDY);
    return pMenu;
}

// The view of the menus' frame: a left or a right press opens a menu at the
// pointer, as a context menu.
class CPane : public CWnd
{
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN)
        {
            CExtPopupMenuWnd* pMenu = BuildPaneMenu(GetParent()->GetSafeHwnd());
            if (!pMenu->TrackPopupMenu(0, -32001, -32001))
                delete pMenu;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

HMENU BuildFrameMenu()
{
    HMENU hFile = ::CreatePopupMenu();
    ::AppendMenuA(hFile, MF_STRING, ID_OPEN, "&Abrir");
    ::AppendMenuA(hFile, MF_STRING, ID_ARCHIVE, "A&rquivar");
    ::AppendMenuA(hFile, MF_STRING, ID_SEARCH, "&Buscar");
    ::AppendMenuA(hFile, MF_SEPARATOR, 0, nullptr);
    HMENU hMore = ::CreatePopupMenu();
    ::AppendMenuA(hMore, MF_STRING, ID_DATA, "&Dados");
    ::AppendMenuA(hMore, MF_STRING, ID_EDIT, "&Editar");
    ::AppendMenuA(hFile, MF_POPUP, reinterpret_cast<UINT_PTR>(hMore), "&Mais");
    HMENU hView = ::CreatePopupMenu();
    ::AppendMenuA(hView, MF_STRING, ID_ZOOM, "&Zoom");
    ::AppendMenuA(hView, MF_STRING, ID_GRID, "&Grade");
    HMENU hBar = ::CreateMenu();
    ::AppendMenuA(hBar, MF_POPUP, reinterpret_cast<UINT_PTR>(hFile), "&Arquivo");
    ::AppendMenuA(hBar, MF_POPUP, reinterpret_cast<UINT_PTR>(hView), "&Exibir");
    return hBar;
}

// The frame of the menu bar, the tool bar and the pane. Its commands are
// enabled; none reaches its handler (the log swallows them all).
class CMenusFrame : public CFrameWnd
{
public:
    void OnMenuCommand(UINT) {}
    void OnUpdateMenuCommand(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
    DECLARE_MESSAGE_MAP()
public:
    CExtMenuControlBar m_menuBar;
    CExtToolControlBar m_toolBar;
    CPane m_pane;

    bool Build()
    {
        if (!Create(nullptr, "Menus", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 560, 430)))
            return false;
        m_bAutoMenuEnable = FALSE;
        if (!g_CmdManager->SetupCommandProfile(kProfileMenus, m_hWnd))
            return false;
        const std::pair<UINT, const char*> commands[] = {
            {ID_OPEN, "&Abrir"},  {ID_ARCHIVE, "A&rquivar"}, {ID_SEARCH, "&Buscar"}, {ID_DATA, "&Dados"},
            {ID_EDIT, "&Editar"}, {ID_TIDY, "A&rrumar"},     {ID_ZOOM, "&Zoom"},     {ID_GRID, "&Grade"},
            {ID_DROP_A, "Lance"}, {ID_DROP_B, "Proposta"},   {ID_DROPDOWN, "Lances"}};
        for (const auto& c : commands)
        {
            CExtCmdItem* pCmd = g_CmdManager->AllocCommand(kProfileMenus, c.first);
            if (pCmd == nullptr)
                return false;
            pCmd->m_sMenuText = c.second;
            pCmd->m_sToolbarText = c.second;
        }
        const UINT basic[] = {ID_OPEN, ID_SEARCH, ID_DATA, ID_TIDY, ID_ZOOM, ID_GRID, ID_DROP_A, ID_DROP_B, 0};
        if (!g_CmdManager->SetBasicCommands(kProfileMenus, basic))
            return false;
        ::SetMenu(m_hWnd, BuildFrameMenu());
        if (!m_pane.CreateEx(WS_EX_CLIENTEDGE, AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW)), "",
                             WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), this, AFX_IDW_PANE_FIRST))
            return false;
        if (!m_menuBar.CreateBar("Menu", this, kMenuBarId, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_SIZE_DYNAMIC))
            return false;
        if (!m_toolBar.CreateBar("Barra", this, kToolBarId, WS_CHILD | WS_VISIBLE | CBRS_TOP))
            return false;
        const UINT ids[] = {ID_DROPDOWN};
        if (!m_toolBar.SetButtonsFromIds(ids, 1))
            return false;
        HMENU hDrop = ::CreatePopupMenu();
        ::AppendMenuA(hDrop, MF_STRING, ID_DROP_A, "Lance");
        ::AppendMenuA(hDrop, MF_STRING, ID_DROP_B, "Proposta");
        if (!m_toolBar.SetButtonMenu(0, hDrop, false))
            return false;
        m_menuBar.EnableDocking(CBRS_ALIGN_ANY);
        m_toolBar.EnableDocking(CBRS_ALIGN_ANY);
        if (!CExtControlBar::SetupFrameDocking(this, CBRS_ALIGN_ANY, true))
            return false;
        DockControlBar(&m_menuBar, AFX_IDW_DOCKBAR_TOP);
        DockControlBar(&m_toolBar, AFX_IDW_DOCKBAR_TOP);
        RecalcLayout();
        return true;
    }
};

BEGIN_MESSAGE_MAP(CMenusFrame, CFrameWnd)
    ON_COMMAND_RANGE(ID_OPEN, ID_DROPDOWN, &CMenusFrame::OnMenuCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_OPEN, ID_DROPDOWN, &CMenusFrame::OnUpdateMenuCommand)
END_MESSAGE_MAP()

// The skinned frame of the ribbon.
class CRibbonFrame : public CExtNCW<CFrameWnd>
{
public:
    // The test owns the object.
    void PostNcDestroy() override { CExtNcFrameImpl::DetachFromHost(); }
};

// ---- the gestures and the steps ---------------------------------------------

enum class Kind
{
    MenuBar,
    PaneLeft,
    PaneRight,
    DropDown,
    RibbonButton,
    QuickAccess,
    CaptionMenus,
    CaptionRibbon,
};
constexpr Kind kKinds[] = {Kind::MenuBar,      Kind::PaneLeft,    Kind::PaneRight,    Kind::DropDown,
                           Kind::RibbonButton, Kind::QuickAccess, Kind::CaptionMenus, Kind::CaptionRibbon};
// The kinds' names, in the order of kKinds.
constexpr const char* kKindNames[] = {"menu bar",
                                      "popup of a left press",
                                      "popup of a right press",
                                      "tool bar drop-down",
                                      "ribbon's context menu",
                                      "quick access menu",
                                      "system menu (menu bar's frame)",
                                      "system menu (ribbon's caption)"};
const char* NameOf(Kind kind)
{
    return kKindNames[static_cast<int>(kind)];
}

struct Step
{
    enum Type
    {
        Move,
        Press,
        Release,
        Rest,
    } type = Move;
    POINT pt = {0, 0};
    bool bRight = false;
    long nRestMs = 0;

    std::string Describe() const
    {
        std::ostringstream out;
        switch (type)
        {
        case Move:
            out << "move to (" << pt.x << "," << pt.y << ")";
            break;
        case Press:
            out << (bRight ? "right" : "left") << " press";
            break;
        case Release:
            out << (bRight ? "right" : "left") << " release";
            break;
        case Rest:
            out << "rest " << nRestMs << " ms";
            break;
        }
        return out.str();
    }
};

// The menus shown now and their rows (sub-menu rows with command 0).
struct Shown
{
    std::vector<ShownRow> rows;
    std::vector<std::pair<HWND, CRect>> menus;
    std::vector<std::pair<HWND, CRect>> expandButtons;
};

Shown ReadShownMenus()
{
    Shown shown;
    for (CExtPopupMenuWnd* pMenu : CExtPopupMenuWnd::GetAllMenus())
    {
        const HWND hMenu = pMenu->GetSafeHwnd();
        if (hMenu == nullptr || !::IsWindowVisible(hMenu) || pMenu->IsFadingOut())
            continue;
        CRect rcWnd;
        ::GetWindowRect(hMenu, &rcWnd);
        shown.menus.emplace_back(hMenu, rcWnd);
        for (int i = 0; i < pMenu->ItemGetCount(); ++i)
        {
            if (pMenu->ItemGetAt(i).IsSeparator())
                continue;
            CRect rc;
            pMenu->GetItemRect(i, rc, true);
            if (rc.IsRectEmpty())
                continue;
            pMenu->ClientToScreen(&rc);
            const bool bCommand = !pMenu->ItemGetAt(i).IsPopup() && pMenu->ItemIsEnabled(i);
            shown.rows.push_back({hMenu, i, rc, bCommand ? pMenu->ItemGetCmdId(i) : 0u});
        }
        if ((pMenu->GetLayoutFlags() & CExtPopupMenuWnd::LAYOUT_HIDDEN_ITEMS) != 0 &&
            (pMenu->GetLayoutFlags() & CExtPopupMenuWnd::LAYOUT_EXPANDED) == 0)
        {
            CRect rc;
            pMenu->GetItemRect(CExtPopupMenuWnd::IDX_EXPAND, rc, true);
            if (!rc.IsRectEmpty())
            {
                pMenu->ClientToScreen(&rc);
                shown.expandButtons.emplace_back(hMenu, rc);
            }
        }
    }
    return shown;
}

POINT RandomPointIn(const CRect& rc, std::mt19937& rng)
{
    const int nLeft = rc.left, nTop = rc.top;
    std::uniform_int_distribution<int> x(nLeft, std::max(nLeft, static_cast<int>(rc.right) - 1));
    std::uniform_int_distribution<int> y(nTop, std::max(nTop, static_cast<int>(rc.bottom) - 1));
    return {x(rng), y(rng)};
}

class MenuPointerFuzz : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_nOldAnimation = CExtPopupMenuWnd::g_nDefAnimationType;
        m_bOldExpanding = CExtPopupMenuWnd::g_bMenuExpanding;
        m_bOldExpandAnimation = CExtPopupMenuWnd::g_bMenuExpandAnimation;
        m_bOldShowFull = CExtPopupMenuWnd::g_bMenuShowFullAfterDelay;
        CExtPopupMenuWnd::g_nDefAnimationType = 0;
        CExtPopupMenuWnd::g_bMenuExpanding = true;
        CExtPopupMenuWnd::g_bMenuExpandAnimation = false;
        CExtPopupMenuWnd::g_bMenuShowFullAfterDelay = true;
        m_pOldTheme = g_PaintManager.GetPM()->GetRuntimeClass();
        ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)));

        m_pMenus = new CMenusFrame;
        ASSERT_TRUE(m_pMenus->Build());
        m_hMenus = m_pMenus->m_hWnd;

        ASSERT_TRUE(
            m_ribbonFrame.Create(nullptr, "Leilão", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(580, 0, 1260, 430)));
        ASSERT_TRUE(g_CmdManager->SetupCommandProfile(kProfileRibbon, m_ribbonFrame.m_hWnd));
        ASSERT_TRUE(m_ribbon.CreateBar("Ribbon", &m_ribbonFrame, AFX_IDW_TOOLBAR, WS_CHILD | WS_VISIBLE | CBRS_TOP));
        ASSERT_TRUE(m_ribbon.InstallNodeTree(m_tree.Root()));
        ribbon_bar_test::LayOutAtTheTop(m_ribbonFrame, m_ribbon);
        test_support::PumpPending();
    }
    void TearDown() override
    {
        CExtPopupMenuWnd::CancelMenuTracking();
        test_support::PumpPending();
        if (m_ribbon.GetSafeHwnd() != nullptr)
            m_ribbon.DestroyWindow();
        m_ribbon.InstallNodeTree(nullptr);
        if (m_ribbonFrame.GetSafeHwnd() != nullptr)
        {
            g_CmdManager->UnbindWindowFromProfile(m_ribbonFrame.m_hWnd, true);
            m_ribbonFrame.DestroyWindow();
        }
        if (::IsWindow(m_hMenus))
            m_pMenus->DestroyWindow();
        g_CmdManager->RemoveProfile(kProfileMenus, true);
        g_CmdManager->RemoveProfile(kProfileRibbon, true);
        g_PaintManager.InstallTheme(m_pOldTheme);
        CExtPopupMenuWnd::g_nDefAnimationType = m_nOldAnimation;
        CExtPopupMenuWnd::g_bMenuExpanding = m_bOldExpanding;
        CExtPopupMenuWnd::g_bMenuExpandAnimation = m_bOldExpandAnimation;
        CExtPopupMenuWnd::g_bMenuShowFullAfterDelay = m_bOldShowFull;
        test_support::PumpPending();
    }

    // Where the case's gesture presses, and with which button.
    bool OpeningPoint(Kind kind, std::mt19937& rng, POINT& pt, bool& bRight)
    {
        bRight = false;
        CRect rc;
        switch (kind)
        {
        case Kind::MenuBar:
        {
            const int n = m_pMenus->m_menuBar.GetButtonsCount();
            if (n <= 0)
                return false;
            m_pMenus->m_menuBar.GetButtonRect(std::uniform_int_distribution<int>(0, n - 1)(rng), &rc);
            rc.DeflateRect(2, 2);
            m_pMenus->m_menuBar.ClientToScreen(&rc);
            break;
        }
        case Kind::PaneLeft:
        case Kind::PaneRight:
            m_pMenus->m_pane.GetWindowRect(&rc);
            rc.DeflateRect(20, 20, rc.Width() / 2, rc.Height() / 3);
            bRight = kind == Kind::PaneRight;
            break;
        case Kind::DropDown:
            m_pMenus->m_toolBar.GetButtonRect(0, &rc);
            rc.DeflateRect(2, 2);
            m_pMenus->m_toolBar.ClientToScreen(&rc);
            break;
        case Kind::RibbonButton:
            rc = m_ribbon.GetGroupButton(0)->ChildGet(0)->GetRect();
            rc.DeflateRect(2, 2);
            m_ribbon.ClientToScreen(&rc);
            bRight = true;
            break;
        case Kind::QuickAccess:
        {
            CExtBarButton* pChevron = m_ribbon.GetQatbChevron();
            if (pChevron == nullptr)
                return false;
            rc = pChevron->GetRect();
            rc.DeflateRect(1, 1);
            m_ribbon.ClientToScreen(&rc);
            break;
        }
        case Kind::CaptionMenus:
        {
            CRect rcWnd, rcClient;
            m_pMenus->GetWindowRect(&rcWnd);
            m_pMenus->GetClientRect(&rcClient);
            m_pMenus->ClientToScreen(&rcClient);
            const int cyCaption = ::GetSystemMetrics(SM_CYCAPTION);
            rc = CRect(rcWnd.left + 40, rcClient.top - cyCaption + 4, rcWnd.left + 200, rcClient.top - 4);
            bRight = true;
            break;
        }
        case Kind::CaptionRibbon:
        {
            CRect rcClient;
            m_ribbon.GetClientRect(&rcClient);
            rc = CRect(rcClient.Width() / 2 + 30, 3, rcClient.Width() / 2 + 90, m_ribbon.GetCaptionHeight() - 3);
            m_ribbon.ClientToScreen(&rc);
            bRight = true;
            break;
        }
        }
        if (rc.IsRectEmpty())
            return false;
        pt = RandomPointIn(rc, rng);
        return true;
    }

    // The next step of a case, from what the menus show now.
    Step NextStep(std::mt19937& rng, const Shown& shown, bool bPurposeful, int nIndex)
    {
        Step step;
        const auto chance = [&](int nPercent) { return std::uniform_int_distribution<int>(1, 100)(rng) <= nPercent; };
        const HWND hUnder = ::WindowFromPoint(m_ptPointer);
        bool bOnCommandRow = false;
        for (const ShownRow& row : shown.rows)
            bOnCommandRow |= row.hMenu == hUnder && row.nCmd != 0 && row.rc.PtInRect(m_ptPointer);
        // A purposeful case presses only on a row that runs a command.
        const bool bOverMenu = bPurposeful ? bOnCommandRow : IsMenuWindow(hUnder);
        if (m_bHeld)
        {
            // The held button goes up in time, now and then at once.
            if (nIndex >= 4 || chance(bPurposeful ? 60 : 30))
            {
                step.type = Step::Release;
                step.bRight = m_bHeldRight;
                return step;
            }
        }
        else if (bOverMenu && chance(bPurposeful ? 50 : 20))
        {
            step.type = Step::Press;
            step.bRight = chance(15);
            return step;
        }
        if (chance(bPurposeful ? 10 : 25))
        {
            step.type = Step::Rest;
            const long hover = static_cast<long>(m_nHoverMs);
            const long choices[] = {hover - 1, hover, 1600, 4100};
            step.nRestMs = choices[std::uniform_int_distribution<int>(0, 3)(rng)];
            return step;
        }
        step.type = Step::Move;
        std::vector<ShownRow> commandRows;
        for (const ShownRow& row : shown.rows)
            if (row.nCmd != 0 || !bPurposeful)
                commandRows.push_back(row);
        const int nWhere = bPurposeful ? 0 : std::uniform_int_distribution<int>(0, 5)(rng);
        if ((nWhere == 0 || nWhere == 1) && !commandRows.empty())
        {
            // Into a row, anywhere in it.
            const ShownRow& row = commandRows[std::uniform_int_distribution<size_t>(0, commandRows.size() - 1)(rng)];
            step.pt = RandomPointIn(row.rc, rng);
        }
        else if (nWhere == 2)
        {
            // A slip within the drag distance.
            std::uniform_int_distribution<int> dx(-m_drag.cx, m_drag.cx), dy(-m_drag.cy, m_drag.cy);
            step.pt = {m_ptPointer.x + dx(rng), m_ptPointer.y + dy(rng)};
        }
        else if (nWhere == 3)
        {
            // Just past the drag distance, from here or from the opening press.
            const POINT from = chance(50) ? m_ptPointer : m_ptOpening;
            const int sx = chance(50) ? 1 : -1, sy = chance(50) ? 1 : -1;
            step.pt = chance(50) ? POINT{from.x + sx * (m_drag.cx + 1), from.y + sy * (m_drag.cy / 2)}
                                 : POINT{from.x + sx * (m_drag.cx / 2), from.y + sy * (m_drag.cy + 1)};
        }
        else if (nWhere == 4 && !shown.expandButtons.empty())
            step.pt = RandomPointIn(
                shown.expandButtons[std::uniform_int_distribution<size_t>(0, shown.expandButtons.size() - 1)(rng)]
                    .second,
                rng);
        else if (!shown.rows.empty())
        {
            // The corner of a row nearest the pointer: rows that came up
            // under it have an edge a pixel away.
            const ShownRow& row = shown.rows[std::uniform_int_distribution<size_t>(0, shown.rows.size() - 1)(rng)];
            step.pt = {std::max(row.rc.left, std::min(m_ptPointer.x, static_cast<LONG>(row.rc.right - 1))),
                       std::max(row.rc.top, std::min(m_ptPointer.y, static_cast<LONG>(row.rc.bottom - 1)))};
        }
        else
            step.pt = m_ptPointer;
        return step;
    }

    // Gives one step through the real message loop and lets it be handled.
    void Give(const Step& step)
    {
        switch (step.type)
        {
        case Step::Move:
            test_support::MouseMoveTo(step.pt);
            m_ptPointer = step.pt;
            break;
        case Step::Press:
            test_support::MouseButton(step.bRight ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN);
            m_bHeld = true;
            m_bHeldRight = step.bRight;
            break;
        case Step::Release:
            test_support::MouseButton(step.bRight ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP);
            m_bHeld = false;
            break;
        case Step::Rest:
        {
            // Time passes: the clock moves on and the menus' rest timers
            // tick as often as they would have in that time.
            m_clock.m_nNow += step.nRestMs;
            m_pLog->m_bResting = true;
            for (CExtPopupMenuWnd* pMenu : CExtPopupMenuWnd::GetAllMenus())
            {
                const HWND hMenu = pMenu->GetSafeHwnd();
                if (hMenu == nullptr || !::IsWindowVisible(hMenu))
                    continue;
                if (step.nRestMs >= 300)
                {
                    ::PostMessageA(hMenu, WM_TIMER, CExtPopupMenuWnd::ID_TIMER_DELAYED_CLOSE, 0);
                    ::PostMessageA(hMenu, WM_TIMER, CExtPopupMenuWnd::ID_TIMER_HOVER_SELECT, 0);
                }
                const long nTicks = std::min(step.nRestMs / 30, 60L);
                for (long i = 0; i < nTicks; ++i)
                    ::PostMessageA(hMenu, WM_TIMER, CExtPopupMenuWnd::ID_TIMER_EXPAND_BUTTON, 0);
                if (step.nRestMs >= 4000 && pMenu == CExtPopupMenuWnd::GetMenuSite().GetTopMenu())
                    ::PostMessageA(hMenu, WM_TIMER, CExtPopupMenuWnd::ID_TIMER_AUTO_EXPAND, 0);
            }
            test_support::Settle();
            m_pLog->m_bResting = false;
            break;
        }
        }
        test_support::Settle();
        // A menu that opened shows its rows once its opening (a timer of
        // its own) is over; input meanwhile is eaten by design.
        test_support::PumpUntil(
            [] {
                for (CExtPopupMenuWnd* pMenu : CExtPopupMenuWnd::GetAllMenus())
                    if (pMenu->GetSafeHwnd() != nullptr && !pMenu->IsAnimationFinished())
                        return false;
                return true;
            },
            5000);
    }

    // What the pass went through: sub-menus open, menus that expanded.
    void CountWhatTheStepShowed(const Shown& before, const Shown& after)
    {
        if (after.menus.size() >= 2)
            ++m_nStepsWithSubMenus;
        for (const auto& expandable : before.expandButtons)
        {
            const auto shownBefore = [&](const auto& menu) { return menu.first == expandable.first; };
            if (std::any_of(after.menus.begin(), after.menus.end(), shownBefore) &&
                std::none_of(after.expandButtons.begin(), after.expandButtons.end(), shownBefore))
                ++m_nExpansions;
        }
    }

    // Runs one case; false (with a failure naming it) when the rule broke.
    bool RunCase(unsigned nSeed, long nCase, Kind kind, bool bPurposeful, PointerRule& rule)
    {
        std::mt19937 rng(nSeed * 1000003u + static_cast<unsigned>(nCase));
        std::vector<Step> steps;
        const auto fail = [&](const std::string& what) {
            std::ostringstream out;
            out << "seed " << nSeed << ", case " << nCase << " (" << NameOf(kind) << (bPurposeful ? ", purposeful" : "")
                << "): " << what << "\n  steps:";
            for (size_t i = 0; i < steps.size(); ++i)
                out << "\n    " << i << ": " << steps[i].Describe();
            out << "\n  again alone: LEILAO_MENU_FUZZ_SEED=" << nSeed << " LEILAO_MENU_FUZZ_CASE=" << nCase;
            ADD_FAILURE() << out.str();
            return false;
        };
        rule.Reset();
        g_CmdManager->ResetUsageStatistics(kProfileMenus);
        m_bHeld = false;
        // From a point off both frames, so that the opening move is a move.
        m_ptPointer = {640, 900};
        test_support::MouseMoveTo(m_ptPointer);
        test_support::Settle();
        POINT ptOpen;
        bool bRight = false;
        if (!OpeningPoint(kind, rng, ptOpen, bRight))
            return fail("no place to open the menu");
        m_ptOpening = ptOpen;
        steps.push_back({Step::Move, ptOpen});
        steps.push_back({Step::Press, ptOpen, bRight});
        bool bOpening = true;
        Shown before;
        const int nMaxSteps = 12;
        for (size_t nStep = 0; nStep < steps.size() || static_cast<int>(nStep) < nMaxSteps + 2; ++nStep)
        {
            if (nStep == steps.size())
            {
                const Shown shown = ReadShownMenus();
                if (shown.menus.empty() && !m_bHeld)
                    break;
                steps.push_back(NextStep(rng, shown, bPurposeful, static_cast<int>(nStep) - 2));
            }
            const Step& step = steps[nStep];
            m_watchdog.Step("seed " + std::to_string(nSeed) + ", case " + std::to_string(nCase) + ", step " +
                            std::to_string(nStep) + ": " + step.Describe());
            const HWND hUnder = ::WindowFromPoint(m_ptPointer);
            if (step.type == Step::Press)
                rule.Pressed(m_ptPointer, hUnder, m_clock.m_nNow, bOpening);
            Give(step);
            const std::vector<UINT> commands = m_pLog->Take();
            if (step.type == Step::Move)
                rule.Moved(step.pt);
            if (step.type == Step::Release)
            {
                const std::string broken = rule.Released(m_ptPointer, hUnder, commands);
                if (!broken.empty())
                    return fail(broken + " (command " + std::to_string(commands[0]) + ")");
                if (!commands.empty())
                    ++m_commandsOfKind[kind];
                bOpening = false;
            }
            else if (!commands.empty())
                return fail("a command (" + std::to_string(commands[0]) + ") ran without a release");
            if (HWND hNative = ::FindWindowA("#32768", nullptr); hNative != nullptr && ::IsWindowVisible(hNative))
            {
                ::EndMenu();
                return fail("a menu of the platform opened");
            }
            if (!::IsWindow(m_hMenus) || !::IsWindow(m_ribbonFrame.m_hWnd) || ::IsIconic(m_hMenus) ||
                ::IsIconic(m_ribbonFrame.m_hWnd))
                return fail("a frame changed: a command reached it");
            const Shown after = ReadShownMenus();
            CountWhatTheStepShowed(before, after);
            before = after;
            if (m_bTrace)
                std::printf("  case %ld step %d: %s -> %d menus, %d rows, %d commands\n", nCase,
                            static_cast<int>(nStep), step.Describe().c_str(), static_cast<int>(after.menus.size()),
                            static_cast<int>(after.rows.size()), static_cast<int>(commands.size()));
            rule.Observe(after.rows, m_ptPointer, m_clock.m_nNow);
        }
        // The case ends: the button up, the menus closed.
        if (m_bHeld)
        {
            steps.push_back({Step::Release, m_ptPointer, m_bHeldRight});
            const HWND hUnder = ::WindowFromPoint(m_ptPointer);
            Give(steps.back());
            const std::string broken = rule.Released(m_ptPointer, hUnder, m_pLog->Take());
            if (!broken.empty())
                return fail(broken);
        }
        CExtPopupMenuWnd::CancelMenuTracking();
        if (!test_support::PumpUntil(
                [] {
                    return !CExtPopupMenuWnd::IsAnyMenuTracking() &&
                           !CExtPopupMenuWnd::GetMenuSite().AreHooksInstalled();
                },
                5000))
            return fail("the menus did not close");
        m_pLog->Take();
        return true;
    }

    int m_nOldAnimation = 0;
    bool m_bOldExpanding = false;
    bool m_bOldExpandAnimation = false;
    bool m_bOldShowFull = false;
    CRuntimeClass* m_pOldTheme = nullptr;
    test_support::ToolBarServicesScope m_services;
    CMenusFrame* m_pMenus = nullptr;
    HWND m_hMenus = nullptr;
    CRibbonFrame m_ribbonFrame;
    CExtRibbonBar m_ribbon;
    ribbon_bar_test::BarTree m_tree;

    RestClock m_clock;
    CommandLog* m_pLog = nullptr;
    Watchdog m_watchdog;
    SIZE m_drag = {::GetSystemMetrics(SM_CXDRAG), ::GetSystemMetrics(SM_CYDRAG)};
    UINT m_nHoverMs = 400;
    POINT m_ptPointer = {0, 0};
    POINT m_ptOpening = {0, 0};
    bool m_bHeld = false;
    bool m_bHeldRight = false;
    std::map<Kind, int> m_commandsOfKind;
    int m_nStepsWithSubMenus = 0;
    int m_nExpansions = 0;
    // Each step printed as it is given (LEILAO_MENU_FUZZ_TRACE=1).
    bool m_bTrace = std::getenv("LEILAO_MENU_FUZZ_TRACE") != nullptr;
};

unsigned SeedOfRun()
{
    if (const char* psz = std::getenv("LEILAO_MENU_FUZZ_SEED"); psz != nullptr && *psz != '\0')
        return static_cast<unsigned>(std::strtoul(psz, nullptr, 10));
    return static_cast<unsigned>(::GetTickCount64() % 1000000);
}

// The cases of one pass: each kind in turn, the first of each purposeful (a
// deliberate move to a row and a click, so that every kind shows it still
// chooses), a third of the rest purposeful too.
TEST_F(MenuPointerFuzz, ACommandRunsOnlyForARowThePointerReachedOrRestedOn)
{
    const unsigned nSeed = SeedOfRun();
    std::printf("menu pointer fuzz: seed %u (LEILAO_MENU_FUZZ_SEED=%u repeats it)\n", nSeed, nSeed);
    std::fflush(stdout);
    ::SystemParametersInfoA(SPI_GETMOUSEHOVERTIME, 0, &m_nHoverMs, 0);
    CommandLog log;
    ASSERT_TRUE(log.IsHooked());
    m_pLog = &log;
    CClock::Scope clock(&m_clock);
    PointerRule rule(m_drag, static_cast<int64_t>(m_nHoverMs));
    m_ribbonFrame.SetForegroundWindow();
    test_support::PumpPending();

    constexpr long kCasesPerKind = 12;
    long nOnly = -1;
    if (const char* psz = std::getenv("LEILAO_MENU_FUZZ_CASE"); psz != nullptr && *psz != '\0')
        nOnly = std::strtol(psz, nullptr, 10);
    const long nCases = kCasesPerKind * static_cast<long>(std::size(kKinds));
    // Past its cases, the pass goes on case by case (at most as many again)
    // until it has been through every kind, sub-menus and expansions: the
    // cases of a seed can miss one (seed 260333 expanded no menu).
    const auto fnReachedAll = [&] {
        for (Kind kind : kKinds)
            if (m_commandsOfKind[kind] == 0)
                return false;
        return m_nStepsWithSubMenus > 0 && m_nExpansions > 0;
    };
    for (long nCase = 0; nCase < nCases || (nOnly < 0 && nCase < 2 * nCases && !fnReachedAll()); ++nCase)
    {
        if (nOnly >= 0 && nCase != nOnly)
            continue;
        const Kind kind = kKinds[nCase % std::size(kKinds)];
        const long nRound = nCase / static_cast<long>(std::size(kKinds));
        const bool bPurposeful = nRound == 0 || nRound % 3 == 1;
        if (!RunCase(nSeed, nCase, kind, bPurposeful, rule))
            break;
    }
    m_watchdog.Idle();
    m_pLog = nullptr;
    for (Kind kind : kKinds)
        std::printf("  %s: %d commands chosen\n", NameOf(kind), m_commandsOfKind[kind]);
    std::printf("  %d steps with a sub-menu open, %d expansions\n", m_nStepsWithSubMenus, m_nExpansions);
    // A whole pass went through every kind, sub-menus and expansions.
    if (nOnly < 0)
    {
        for (Kind kind : kKinds)
            EXPECT_GT(m_commandsOfKind[kind], 0) << "no command ran in a menu of the kind: " << NameOf(kind);
        EXPECT_GT(m_nStepsWithSubMenus, 0) << "no sub-menu opened";
        EXPECT_GT(m_nExpansions, 0) << "no menu expanded";
    }
}

} // namespace

} // namespace menu_pointer_fuzz
