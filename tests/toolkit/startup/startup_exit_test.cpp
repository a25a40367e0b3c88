// A program that ends with toolkit objects still alive after the holders
// are gone (a window still open when the program returns from main, a spy
// still registered): their late calls find the holders absent and do
// nothing. The objects here are of toolkit classes that are not among the
// creatable ones, so the registration tests of startup_test.cpp still find
// those through the start-up alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "toolkit/base/animation.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/base/hook_sink.h"
#include "toolkit/base/hook_spy.h"
#include "toolkit/docking/bars/control_bar.h"
#include "toolkit/docking/drag/drag_docking.h"
#include "toolkit/docking/drag/dragging_state.h"
#include "toolkit/docking/drag/dyn_dock_marker_wnd.h"
#include "toolkit/frame/button.h"
#include "toolkit/menu/popup_list_box_menu_wnd.h"
#include "toolkit/pickers/duration_wnd.h"
#include "toolkit/tabs/tab_page_container_wnd.h"
#include "toolkit/tabs/tab_wnd.h"
#include "toolkit/theme/core/glyph_image.h"

namespace {

class LateSpy : public CExtHookSpy
{
public:
    LateSpy() : CExtHookSpy(HSF_MOUSE_ALL | HSF_KEYBOARD) {}
};

class LateSink : public CExtHookSink
{};

// Built before the toolkit's start-up and so destroyed after every holder:
// what it holds then ends as a late caller would.
struct LateObjects
{
    ~LateObjects()
    {
        // The holders are gone by now: the command manager answers absent.
        if (m_pParent != nullptr && CExtCmdManager::CExtCmdManagerAutoPtr::Alive() != nullptr)
            ::ExitProcess(3);
        delete m_pSink; // leaves its chain after the chain map has gone
        if (m_pParent != nullptr)
        {
            m_pParent->DestroyWindow(); // the themed button leaves the paint-manager list
            delete m_pButton;
            delete m_pParent;
        }
        delete m_pSpy; // leaves kind lists that have gone
    }
    CWnd* m_pParent = nullptr;
    CExtButton* m_pButton = nullptr;
    LateSink* m_pSink = nullptr;
    LateSpy* m_pSpy = nullptr;
};

LateObjects g_lateObjects __attribute__((init_priority(1000)));

const char* kLateObjectsChildVariable = "LEILAO_STARTUP_LATE_OBJECTS";

// Runs in a child process: leaves a themed window bound to the command
// profile "default", a sink on it and a registered spy alive at exit.
TEST(StartupLateObjectsChild, LeavesAThemedWindowAndASpyAlive)
{
    char szFlag[4] = {};
    if (!::GetEnvironmentVariableA(kLateObjectsChildVariable, szFlag, sizeof szFlag))
        GTEST_SKIP() << "runs as a child process";
    g_lateObjects.m_pParent = new CWnd;
    ASSERT_TRUE(g_lateObjects.m_pParent->CreateEx(0, "STATIC", "late", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100),
                                                  nullptr, 0));
    g_lateObjects.m_pButton = new CExtButton;
    ASSERT_TRUE(g_lateObjects.m_pButton->Create("Late", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 90, 40),
                                                g_lateObjects.m_pParent, 1));
    ASSERT_TRUE(g_CmdManager->BindWindowToProfile("default", g_lateObjects.m_pParent->m_hWnd));
    g_lateObjects.m_pSink = new LateSink;
    ASSERT_TRUE(g_lateObjects.m_pSink->HookWindow(g_lateObjects.m_pButton->m_hWnd));
    g_lateObjects.m_pSpy = new LateSpy;
    ASSERT_TRUE(g_lateObjects.m_pSpy->IsHooked());
}

// After the start-up: the command manager has its profile "default", and the
// hook kind lists are there and empty, with no thread hook installed until
// a spy registers.
TEST(StartupState, CommandProfileDefaultAndNoThreadHookUntilASpyRegisters)
{
    EXPECT_NE(g_CmdManager->FindProfile("default"), nullptr);
    const DWORD kKinds[] = {0x1f, 0x20, 0x40, 0x80, 0x100, 0x200};
    for (DWORD dwKind : kKinds)
    {
        SCOPED_TRACE(dwKind);
        const CExtHookSpy::HookKindList* pList = CExtHookSpy::GetKindList(dwKind);
        ASSERT_NE(pList, nullptr);
        EXPECT_EQ(pList->GetKindBits(), dwKind);
        EXPECT_EQ(pList->GetSpyCount(), 0);
        EXPECT_EQ(pList->GetHook(), nullptr);
    }
    {
        LateSpy spy;
        EXPECT_NE(CExtHookSpy::GetKindList(0x1f)->GetHook(), nullptr);
        EXPECT_NE(CExtHookSpy::GetKindList(0x20)->GetHook(), nullptr);
        EXPECT_EQ(CExtHookSpy::GetKindList(0x40)->GetHook(), nullptr);
    }
    EXPECT_EQ(CExtHookSpy::GetKindList(0x1f)->GetHook(), nullptr);
}

UINT g_nStartupZeroedMessage = 0; // as a failed registration leaves it

class ZeroedMessageWnd : public CWnd
{
public:
    int m_nHandled = 0;

protected:
    LRESULT OnZeroedMessage(WPARAM, LPARAM)
    {
        ++m_nHandled;
        return 1;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ZeroedMessageWnd, CWnd)
    ON_REGISTERED_MESSAGE(g_nStartupZeroedMessage, &ZeroedMessageWnd::OnZeroedMessage)
END_MESSAGE_MAP()

// A message map entry whose variable holds 0 takes no message, WM_NULL
// included; once the variable holds a number it takes that message.
TEST(StartupState, AZeroedRegisteredMessageMatchesNothingInAMessageMap)
{
    ZeroedMessageWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    EXPECT_EQ(wnd.SendMessage(WM_NULL, 0, 0), 0);
    EXPECT_EQ(wnd.m_nHandled, 0);
    g_nStartupZeroedMessage = ::RegisterWindowMessageA("Leilao startup test message");
    EXPECT_EQ(wnd.SendMessage(g_nStartupZeroedMessage, 0, 0), 1);
    EXPECT_EQ(wnd.m_nHandled, 1);
    g_nStartupZeroedMessage = 0;
    wnd.DestroyWindow();
}

// The data the start-up provides, with its values.
TEST(StartupState, AnimationSetsTypedSetDockBarStylesAndCursors)
{
    const CExtAnimationParameters* const sets[] = {&g_AnimationParametersNone, &g_AnimationParameters5x40,
                                                   &g_AnimationParameters6x40, &g_AnimationParameters7x40,
                                                   &g_AnimationParameters4x80};
    const int kSteps[][2] = {{0, 0}, {5, 40}, {6, 40}, {7, 40}, {4, 80}};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(sets[i]->GetStepCount(), kSteps[i][0]) << i;
        EXPECT_EQ(sets[i]->GetStepTime(), kSteps[i][1]) << i;
    }

    EXPECT_STREQ(g_szExtTypedCharacters, "~`!@#$%^&*()_-+={}[]:;\"'|\\<,>.?/ ");

    const struct
    {
        UINT nDockBarID;
        DWORD dwStyle;
    } kDockBars[] = {{59419, 0x2800}, {59422, 0x8200}, {59420, 0x1400}, {59421, 0x4100}};
    for (const auto& row : kDockBars)
        EXPECT_EQ(CExtControlBar::GetDockBarStyle(row.nDockBarID), row.dwStyle) << row.nDockBarID;

    EXPECT_EQ(CExtControlBar::g_hCursorArrow, ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)));
    EXPECT_EQ(CExtControlBar::g_hCursorSizeAll, ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32646)));
    EXPECT_EQ(CExtControlBar::g_hCursorSizeNS, ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32645)));
    EXPECT_EQ(CExtControlBar::g_hCursorSizeWE, ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32644)));
    EXPECT_NE(CExtControlBar::g_hCursorArrow, nullptr);
    // The arrow kept by the tab windows, the tab page containers and the
    // duration and date-time windows.
    EXPECT_EQ(CExtTabWnd::g_hTabWndCursor, ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)));
    EXPECT_EQ(CExtTabPageContainerWnd::PageContainerCursor(), ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)));
    EXPECT_EQ(CExtDurationWnd::GetArrowCursor(), ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)));

    // The two drag-docking states: the first flag (empty) set, the second
    // (new row) cleared; no drag has run. The marker arrays are empty.
    for (const CExtControlBar::InternalDraggingState_t* pState :
         {&ext_drag_docking::ShownState(), &ext_drag_docking::CandidateState()})
    {
        EXPECT_TRUE(pState->IsEmpty());
        EXPECT_FALSE(pState->IsNewRow());
        EXPECT_EQ(pState->m_pBarSource, nullptr);
    }
    EXPECT_EQ(CExtDynDockMarkerWnd::FrameGroup().GetSize(), 0);
    EXPECT_EQ(CExtDynDockMarkerWnd::AreaGroup().GetSize(), 0);
}

// A turned copy holds its source's pixels turned clockwise.
void ExpectTurnedCopy(const CExtPaintManager::GlyphImage& copy, const CExtPaintManager::GlyphImage& source, int nAngle,
                      const std::string& trace)
{
    SCOPED_TRACE(trace);
    const CSize sizeSource = source.GetSize();
    const bool bSwap = nAngle == 90 || nAngle == 270;
    ASSERT_EQ(copy.GetSize(), bSwap ? CSize(sizeSource.cy, sizeSource.cx) : sizeSource);
    for (int y = 0; y < sizeSource.cy; ++y)
        for (int x = 0; x < sizeSource.cx; ++x)
        {
            CPoint pt = nAngle == 90    ? CPoint(sizeSource.cy - 1 - y, x)
                        : nAngle == 180 ? CPoint(sizeSource.cx - 1 - x, sizeSource.cy - 1 - y)
                                        : CPoint(y, sizeSource.cx - 1 - x);
            ASSERT_EQ(copy.GetPixelColorIndex(pt.x, pt.y), source.GetPixelColorIndex(x, y)) << x << "," << y;
        }
}

TEST(StartupState, GlyphGroupsAreBuiltInTheirOrderEachCopyAfterItsSource)
{
    // The first group in the order it was built: size, colours, and for a
    // copy the built index of its source and the angle.
    const struct
    {
        int cx, cy;
        UINT nColors;
        int nSource, nAngle;
    } kFirst[] = {
        {5, 3, 2, -1, 0},   {5, 6, 2, -1, 0},   {8, 5, 2, -1, 0},  {6, 5, 2, -1, 0}, {3, 5, 2, 0, 90},
        {3, 5, 2, 0, 270},  {6, 5, 2, 1, 90},   {6, 5, 2, 1, 270}, {5, 8, 2, 2, 90}, {5, 6, 2, 3, 90},
        {12, 16, 2, -1, 0}, {12, 16, 2, -1, 0}, {7, 8, 2, -1, 0},  {7, 8, 2, -1, 0},
    };
    const CExtGlyphGroupFirst& first = ExtGlyphGroupFirst();
    for (int i = 0; i < CExtGlyphGroupFirst::kSize; ++i)
    {
        const CExtPaintManager::GlyphImage& glyph = first.BuiltAt(i);
        EXPECT_EQ(glyph.GetSize(), CSize(kFirst[i].cx, kFirst[i].cy)) << i;
        EXPECT_EQ(glyph.GetColorsCount(), kFirst[i].nColors) << i;
        if (kFirst[i].nSource >= 0)
        {
            EXPECT_LT(&first.BuiltAt(kFirst[i].nSource), &glyph) << i;
            ExpectTurnedCopy(glyph, first.BuiltAt(kFirst[i].nSource), kFirst[i].nAngle, "first " + std::to_string(i));
        }
    }
    // The old names reach the group.
    EXPECT_EQ(&g_glyphCustomizeArrow, &first.BuiltAt(0));
    EXPECT_EQ(&g_glyphChevronUp, &first.BuiltAt(13));

    // The table by index: the 60 sizes (colours 4 for 41 to 44, 3 for 50 and
    // 51), and the copies with their source index and angle.
    const int kSizes[60][2] = {
        {9, 9}, {9, 9}, {9, 9}, {9, 9}, {9, 9},   {9, 9},   {9, 9},   {9, 9},   {9, 9},   {9, 9},   {9, 9},   {9, 9},
        {9, 9}, {9, 9}, {9, 9}, {9, 9}, {9, 9},   {9, 9},   {9, 9},   {9, 9},   {9, 9},   {9, 9},   {9, 9},   {9, 9},
        {9, 9}, {9, 9}, {9, 9}, {9, 9}, {11, 11}, {11, 11}, {11, 11}, {11, 11}, {11, 11}, {11, 11}, {11, 11}, {11, 11},
        {5, 3}, {5, 3}, {3, 5}, {3, 5}, {9, 3},   {10, 10}, {10, 10}, {10, 10}, {10, 10}, {7, 7},   {7, 12},  {5, 3},
        {7, 8}, {7, 8}, {9, 9}, {9, 9}, {7, 7},   {7, 7},   {7, 7},   {7, 7},   {9, 5},   {9, 5},   {5, 9},   {5, 9},
    };
    const struct
    {
        int nCopy, nSource, nAngle;
    } kCopies[] = {
        {3, 2, 180},   {4, 2, 270},   {5, 4, 180},   {11, 10, 90},  {13, 12, 180}, {14, 12, 270},
        {15, 14, 180}, {18, 17, 180}, {19, 17, 270}, {20, 19, 180}, {29, 28, 180}, {30, 28, 270},
        {31, 30, 180}, {33, 32, 90},  {34, 33, 90},  {35, 34, 90},  {37, 36, 180}, {38, 36, 270},
        {39, 38, 180}, {43, 42, 90},  {44, 41, 90},  {56, 57, 180}, {58, 57, 90},  {59, 56, 90},
    };
    const CExtGlyphTable& table = ExtGlyphTable();
    ASSERT_EQ(g_pGlyphTable, table.Table());
    for (int i = 0; i < kGlyphTableSize; ++i)
    {
        EXPECT_EQ(table.Table()[i]->GetSize(), CSize(kSizes[i][0], kSizes[i][1])) << i;
        const UINT nColors = (i >= 41 && i <= 44) ? 4u : (i == 50 || i == 51) ? 3u : 2u;
        EXPECT_EQ(table.Table()[i]->GetColorsCount(), nColors) << i;
    }
    // Built order: 0 to 55, then 57 before its copy 56, then 58 and 59.
    std::vector<int> builtOrder;
    for (int i = 0; i < kGlyphTableSize; ++i)
        for (int n = 0; n < kGlyphTableSize; ++n)
            if (table.Table()[n] == &table.BuiltAt(i))
                builtOrder.push_back(n);
    ASSERT_EQ(builtOrder.size(), 60u);
    for (const auto& copy : kCopies)
    {
        const auto itCopy = std::find(builtOrder.begin(), builtOrder.end(), copy.nCopy);
        const auto itSource = std::find(builtOrder.begin(), builtOrder.end(), copy.nSource);
        EXPECT_LT(itSource, itCopy) << copy.nCopy;
        ExpectTurnedCopy(*table.Table()[copy.nCopy], *table.Table()[copy.nSource], copy.nAngle,
                         "table " + std::to_string(copy.nCopy));
    }
}

TEST(StartupTeardown, AProgramEndingWithAThemedWindowAndASpyAliveExitsCleanly)
{
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string cmd = std::string("\"") + path + "\" --gtest_filter=StartupLateObjectsChild.*";
    ::SetEnvironmentVariableA(kLateObjectsChildVariable, "1");
    STARTUPINFOA si = {sizeof si};
    PROCESS_INFORMATION pi = {};
    std::vector<char> line(cmd.begin(), cmd.end());
    line.push_back(0);
    BOOL bStarted = ::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
    ::SetEnvironmentVariableA(kLateObjectsChildVariable, nullptr);
    ASSERT_TRUE(bStarted);
    const DWORD dwWait = ::WaitForSingleObject(pi.hProcess, 60000);
    DWORD dwCode = 1;
    if (dwWait == WAIT_OBJECT_0)
        ::GetExitCodeProcess(pi.hProcess, &dwCode);
    else
        ::TerminateProcess(pi.hProcess, 1);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    EXPECT_EQ(dwWait, WAIT_OBJECT_0);
    EXPECT_EQ(dwCode, 0u);
}

} // namespace
