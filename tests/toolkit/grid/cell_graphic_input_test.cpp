// The colour, font, path, hyperlink and button cells in a real grid window:
// the colour popup's results through a scripted popup the grid supplies, the
// real colour and font dialogs ended from a timer inside their loops, the
// browse button through a scripted browse service, links through a
// recording opener, and the button cell's whole-cell push button.
#include <gtest/gtest.h>

#include <shlobj.h>

#include "tests/support/modal_steps.h"
#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/grid/test_hook_grid_wnd.h"
#include "toolkit/base/services.h"
#include "toolkit/controls/colour/colour_dialog.h"
#include "toolkit/frame/hyper_link_button.h"
#include "toolkit/grid/cells/grid_cell_action.h"
#include "toolkit/grid/cells/grid_cell_browse_services.h"
#include "toolkit/grid/cells/grid_cell_color.h"
#include "toolkit/grid/cells/grid_cell_file.h"
#include "toolkit/grid/cells/grid_cell_font.h"
#include "toolkit/grid/cells/grid_cell_grid.h"
#include "toolkit/grid/cells/grid_cell_hyperlink.h"
#include "toolkit/menu/popup_color_menu_wnd.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using test_support::TestWindow;

// The cell of a class at an inner position of the fixture's grid.
#define GRAPHIC_CELL(T, c, r) static_cast<T*>(m_grid.GetCell(c, r, 0, 0, RUNTIME_CLASS(T)))

// Takes and dispatches this thread's queued messages until none is left. There is no
// TranslateMessage, so key messages handled here produce no WM_CHAR. SetUp ends with it so that a
// test starts after the messages of window creation, and TearDown ends with it so that posted
// messages don't run into the next test.
void GraphicInputDrain()
{
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessage(&msg);
}

// A colour popup that ends itself with a given result once it is shown,
// keeping what the cell configured.
class CScriptedColorPopup : public CExtPopupColorMenuWnd
{
public:
    // In the WM_APP range, so it can't clash with a system or common-control message that the
    // popup's window receives.
    static constexpr UINT kFinish = WM_APP + 0x71;
    explicit CScriptedColorPopup(UINT nResult) : m_nResult(nResult) {}
    // Posts kFinish instead of sending it, so the scripted end runs from a message loop after this
    // method has returned and not in the middle of creation. If the base class fails to create the
    // window nothing is posted, as there is no window to receive it.
    bool CreatePopupWindow(HWND hWndParent) override
    {
        if (!CExtPopupColorMenuWnd::CreatePopupWindow(hWndParent))
            return false;
        ::PostMessage(GetSafeHwnd(), kFinish, 0, 0);
        return true;
    }
    // Static because the popup is created inside CGraphicTestGrid::WindowProc and handed over, so
    // a test has no pointer to it. The values stay from one popup to the next: read them after the
    // popup whose settings are being checked and before another one overwrites them.
    static inline BYTE s_nButtons = 0;
    static inline COLORREF s_clrDefault = 0, s_clrInitial = 0;
    static inline CString s_strDefaultCaption;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kFinish)
        {
            // Copied before the tracking ends, while the popup and what the cell configured in it
            // are still in place.
            s_nButtons = m_nButtonFlags;
            s_clrDefault = m_clrDefault;
            s_clrInitial = m_clrInitial;
            s_strDefaultCaption = m_sBtnTextColorDefault;
            // As a choice does: the colour (the default button's, or none
            // for the more-colours button) to the result colour, the code
            // to the menu's result. No choice only ends the menu.
            if (m_nResult != UINT(-1))
            {
                // UINT(-3) stores the default button's colour; other codes are written as they
                // stand. A plain RGB value is then the chosen colour, while UINT(-2) puts
                // 0xFFFFFFFE here, which only makes sense together with the code in the result
                // variable.
                if (m_pClrValueFinal != nullptr)
                    *m_pClrValueFinal = m_nResult == UINT(-3) ? m_clrDefault : m_nResult;
                if (UINT* pResult = SiteGetResultVariable())
                    *pResult = m_nResult;
                // Detached after the write, so that ending the menu with command 0 below has no
                // result variable through which it could replace the code just stored.
                SiteSetResultVariable(nullptr);
            }
            EndTrackingWithCommand(0);
            return 0;
        }
        return CExtPopupColorMenuWnd::WindowProc(message, wParam, lParam);
    }

private:
    // Either a plain RGB value or a code: UINT(-1) for no choice, UINT(-2) for the more-colours
    // button, UINT(-3) for the default button and UINT(-100) for a random colour.
    UINT m_nResult;
};

// The hook grid that supplies the scripted colour popup.
class CGraphicTestGrid : public CTestHookGridWnd
{
public:
    // Read at the moment the popup is instantiated, so a test must set it before opening the
    // drop-down; a later change doesn't reach a popup that already exists.
    UINT m_nPopupResult = 0;
    int m_nPopupsSupplied = 0;

protected:
    // The message carries a MsgInstantiateData in wParam, and whoever fills m_pResult supplies the
    // menu object. Only a request for exactly CExtPopupColorMenuWnd is answered here; other
    // classes and messages go on to the base grid. The new object is handed over through
    // m_pResult: this class keeps no pointer to it and doesn't delete it.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CExtPopupMenuWnd::g_nMsgInstantiatePopupMenu)
        {
            auto* pData = reinterpret_cast<CExtPopupMenuWnd::MsgInstantiateData*>(wParam);
            if (pData->m_pClass == RUNTIME_CLASS(CExtPopupColorMenuWnd))
            {
                ++m_nPopupsSupplied;
                pData->m_pResult = new CScriptedColorPopup(m_nPopupResult);
                return 0;
            }
        }
        return CTestHookGridWnd::WindowProc(message, wParam, lParam);
    }
};

// A 3 x 3 grid of 160 x 24 cells, selecting cells.
class GraphicCellsTest : public ::testing::Test
{
protected:
    // Builds the grid in a shown parent, then recalculates the layout after sizes and counts are
    // set, because the tests ask for cell rectangles straight away. Three columns of 160 and three
    // rows of 24 take 480 x 72, which fits the 600 x 300 window. If the ASSERT fails, the test
    // body is skipped but TearDown still runs, which is why that one checks the handle.
    void SetUp() override
    {
        m_parent.ShowAndPaint();
        ASSERT_TRUE(m_grid.CreateIn(
            m_parent, CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS | GBS_FOCUS_UNIT_CELLS, 600,
            300));
        m_grid.SetDefaultColumnWidth(160, false);
        m_grid.SetDefaultRowHeight(24, false);
        m_grid.InsertColumns(0, 3, false);
        m_grid.InsertRows(0, 3, false);
        m_grid.RecalcScrollLayout();
        m_grid.UpdateWindow();
        GraphicInputDrain();
    }
    // Menu tracking is cancelled first, while the grid still exists, then the window is destroyed,
    // and the drain comes last so that it also takes what the destruction left in the queue.
    void TearDown() override
    {
        CExtPopupMenuWnd::CancelMenuTracking();
        if (m_grid.GetSafeHwnd() != nullptr)
            m_grid.DestroyWindow();
        GraphicInputDrain();
    }
    // A gtest ASSERT needs a function that returns void, so the rectangles come back through the
    // references. A failure ends this helper and is recorded, but the calling test goes on.
    void CellRects(int c, int r, RECT& rcItem, RECT& rcCell)
    {
        ASSERT_TRUE(m_grid.GetCellRect(c, r, 0, 0, &rcItem, &rcCell));
    }
    // Calls the cell's click handler directly, with no mouse input or hit test. Column and row are
    // passed twice with the same numbers. When the click opens a modal dialog, the call returns
    // after that dialog has ended, so whatever is to answer the dialog must be set up beforehand.
    void ClickButton(CExtGridCell& cell, int c, int r, INT nButton = CExtGridCell::BUTTON_ELLIPSIS)
    {
        RECT rcItem, rcCell;
        CellRects(c, r, rcItem, rcCell);
        cell.OnButtonClicked(&m_grid, nButton, rcItem, rcCell, c, r, c, r, 0, 0);
    }
    // Takes a point in the grid's client coordinates; HitTest fills in the same structure that
    // carried the point.
    CExtGridHitTestInfo HitAt(CPoint pt)
    {
        CExtGridHitTestInfo hit(pt);
        m_grid.HitTest(hit);
        return hit;
    }

    // Declared before the grid because members are destroyed in reverse order: the parent window
    // has to outlive its child.
    TestWindow m_parent{640, 360};
    CGraphicTestGrid m_grid;
};

// ---- colour --------------------------------------------------------------------------------

TEST_F(GraphicCellsTest, ColourPopupResults)
{
    // The colour the cell holds before each case. It differs from the results of the cases that
    // change the colour, so a missing change can't pass unnoticed.
    const COLORREF kKeep = RGB(9, 9, 9);
    const struct
    {
        const char* pszName;
        bool bRandom, bDefault;
        // What the scripted popup answers with. The same UINT(-3) gives a fixed or a random
        // colour, depending on which option put its colour behind the default button.
        UINT nResult;
        bool bChanged;
        COLORREF clr; // -100: any random colour
    } cases[] = {
        {"no choice", false, false, UINT(-1), false, kKeep},
        {"a colour", false, false, RGB(10, 20, 30), true, RGB(10, 20, 30)},
        {"black", false, false, 0, true, RGB(0, 0, 0)},
        {"default button", false, true, UINT(-3), true, RGB(5, 6, 7)},
        {"random button", true, false, UINT(-3), true, COLORREF(-100)},
        {"random value", false, false, UINT(-100), true, COLORREF(-100)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        auto* pCell = GRAPHIC_CELL(CExtGridCellColor, 1, 1);
        // The grid and the cell carry over from case to case, so the options, the colours, the
        // popup result and the commit counter are set again in each pass.
        pCell->SetOptions(static_cast<BYTE>((c.bRandom ? CExtGridCellColor::OPTION_RANDOM_BUTTON : 0) |
                                            (c.bDefault ? CExtGridCellColor::OPTION_DEFAULT_BUTTON : 0)));
        pCell->SetDefaultColor(RGB(5, 6, 7));
        pCell->m_strDefaultCaption = "Auto";
        pCell->SetColor(kKeep);
        // Moves the focus away to (0, 0), so the later check for (1, 1) can only pass if the
        // drop-down itself moved it.
        m_grid.SetFocusCell(CPoint(0, 0), true, true, false, true);
        m_grid.m_nPopupResult = c.nResult;
        m_grid.m_nCommitted = 0;
        RECT rcItem, rcCell;
        CellRects(1, 1, rcItem, rcCell);
        {
            // The inner block ends the context's life before the checks, which therefore see the
            // state left behind by the whole action.
            CExtGridCellActionContext context(pCell, &m_grid, CExtGridCellActionContext::REASON_DROP_DOWN, rcItem,
                                              rcCell, 1, 1, 1, 1, 0, 0);
            // True is expected even when nothing was chosen, so the return value doesn't tell
            // whether the colour changed. The commit counter below does.
            EXPECT_TRUE(pCell->TrackDropDownPopup(context));
        }
        EXPECT_EQ(nullptr, CExtGridCell::g_pCellMenuTracking);
        EXPECT_EQ(CPoint(1, 1), m_grid.GetFocusCell()) << "the focus came to the cell first";
        EXPECT_EQ(kKeep, CScriptedColorPopup::s_clrInitial);
        if (c.bDefault)
        {
            EXPECT_EQ(RGB(5, 6, 7), CScriptedColorPopup::s_clrDefault);
            EXPECT_STREQ("Auto", CScriptedColorPopup::s_strDefaultCaption);
        }
        // With the random option the default button carries a marker value in place of the cell's
        // default colour, together with its own caption. The popup passes that marker back as the
        // colour, and the cell has to turn it into a real one.
        if (c.bRandom)
        {
            EXPECT_EQ(CExtGridCellColor::RANDOM_COLOR_VALUE, CScriptedColorPopup::s_clrDefault);
            EXPECT_STREQ("Random Color", CScriptedColorPopup::s_strDefaultCaption);
        }
        // The condition groups as (bRandom || bDefault) ? flag : 0. The recorded flags are masked
        // to this one bit because the other buttons are not under test here.
        EXPECT_EQ(c.bRandom || c.bDefault ? CExtPopupColorMenuWnd::BUTTON_DEFAULT_COLOR : 0,
                  CScriptedColorPopup::s_nButtons & CExtPopupColorMenuWnd::BUTTON_DEFAULT_COLOR);
        EXPECT_EQ(c.bChanged ? 1 : 0, m_grid.m_nCommitted);
        const COLORREF clr = pCell->GetColor();
        if (c.clr == COLORREF(-100))
        {
            // A random colour can only be checked by its range, both ends included. This also
            // catches a code stored unconverted: COLORREF(-100) is 0xFFFFFF9C, whose red is 156
            // but whose green and blue are 255, above 243.
            for (BYTE nChannel : {GetRValue(clr), GetGValue(clr), GetBValue(clr)})
            {
                EXPECT_GE(nChannel, 32);
                EXPECT_LE(nChannel, 243);
            }
        }
        else
        {
            EXPECT_EQ(c.clr, clr);
        }
    }
    // One popup for each of the six cases, so none was answered by a popup other than the scripted
    // one.
    EXPECT_EQ(6, m_grid.m_nPopupsSupplied);
}

// The more-colours button and the ellipsis open the real colour dialog;
// OK stores its colour and tells the grid, Cancel changes nothing.
TEST_F(GraphicCellsTest, ColourDialogFromThePopupAndTheEllipsis)
{
    auto* pCell = GRAPHIC_CELL(CExtGridCellColor, 1, 1);
    pCell->SetColor(RGB(9, 9, 9));
    // Makes a step that ends the dialog with the given colour. The colour is captured by value
    // because the inner lambda outlives this call. FromHandlePermanent finds the C++ object that
    // MFC attached to the window, and the cast relies on the dialog being a CExtColorDlg.
    // EndDialog(IDOK) ends the modal loop directly, so m_clrNew must be set before it.
    const auto choose = [](COLORREF clr) {
        return [clr](HWND hWnd) {
            auto* pDlg = static_cast<CExtColorDlg*>(CWnd::FromHandlePermanent(hWnd));
            pDlg->m_clrNew = clr;
            pDlg->EndDialog(IDOK);
        };
    };
    // The popup's more-colours result.
    m_grid.m_nPopupResult = UINT(-2);
    RECT rcItem, rcCell;
    CellRects(1, 1, rcItem, rcCell);
    bool bShown = false;
    // Popup and dialog both run inside the one TrackDropDownPopup call: the scripted popup ends
    // with UINT(-2), then the step ends the dialog that follows. A single commit is expected for
    // the two together, with the dialog's colour and not the popup's code.
    test_support::ModalSteps::RunAround(
        [&] {
            CExtGridCellActionContext context(pCell, &m_grid, CExtGridCellActionContext::REASON_DROP_DOWN, rcItem,
                                              rcCell, 1, 1, 1, 1, 0, 0);
            return pCell->TrackDropDownPopup(context);
        },
        {choose(RGB(1, 2, 3))}, &bShown);
    EXPECT_TRUE(bShown);
    EXPECT_EQ(RGB(1, 2, 3), pCell->GetColor());
    EXPECT_EQ(1, m_grid.m_nCommitted);
    // The ellipsis button, cancelled.
    pCell->ModifyStyle(EGCS_BUTTON_ELLIPSIS);
    bShown = false;
    test_support::ModalSteps::RunAround(
        [&] {
            ClickButton(*pCell, 1, 1);
            return true;
        },
        {[](HWND hWnd) { ::PostMessage(hWnd, WM_COMMAND, IDCANCEL, 0); }}, &bShown);
    // Shows that the dialog really opened. Without it, a click that did nothing would pass the two
    // checks below just as a cancelled dialog does.
    EXPECT_TRUE(bShown);
    EXPECT_EQ(RGB(1, 2, 3), pCell->GetColor());
    EXPECT_EQ(1, m_grid.m_nCommitted);
    // A grid's hook that handles the click keeps the dialog closed.
    m_grid.m_bHandleClick = true;
    // No step is set up around this call, so it relies on the hook: an opened dialog would have
    // nothing here to end it.
    ClickButton(*pCell, 1, 1);
    EXPECT_EQ(m_grid.m_vecClicked.back(), CExtGridCell::BUTTON_ELLIPSIS);
}

// ---- font ----------------------------------------------------------------------------------

// Answers the first visible platform dialog of this thread from a timer
// inside its loop; cancels it after about two seconds.
class CGraphicCommonDialogAnswer
{
public:
    using Step = std::function<void(HWND)>;
    // A timer procedure receives no user pointer, so the object is found through Current(), which
    // is set before the timer starts. It holds one object, so two answers must not be alive at the
    // same time. With a null window the system picks the timer id, and the returned value is what
    // KillTimer needs. The timer belongs to the thread that creates it, so this must be the thread
    // that runs the dialog's loop.
    explicit CGraphicCommonDialogAnswer(Step step)
    {
        Current() = this;
        m_step = std::move(step);
        m_nTimer = ::SetTimer(nullptr, 0, 40, &Tick);
    }
    ~CGraphicCommonDialogAnswer()
    {
        ::KillTimer(nullptr, m_nTimer);
        // KillTimer doesn't remove a WM_TIMER that is already in the queue. Clearing the pointer
        // makes such a late tick return at its null check.
        Current() = nullptr;
    }
    bool m_bShown = false;

private:
    // Returns a reference to the static pointer, so that the same function serves to set, clear
    // and read it.
    static CGraphicCommonDialogAnswer*& Current()
    {
        static CGraphicCommonDialogAnswer* s_p = nullptr;
        return s_p;
    }
    // Returning TRUE continues the enumeration and FALSE ends it with the handle stored through
    // lParam. "#32770" is the system's class name for dialogs; a longer name is cut to 15
    // characters by the buffer and can't match it. Hidden dialogs are passed over, so the step
    // doesn't run on one that is still being built.
    static BOOL CALLBACK Find(HWND hWnd, LPARAM lParam)
    {
        char szClass[16] = {0};
        ::GetClassNameA(hWnd, szClass, sizeof(szClass));
        if (!::IsWindowVisible(hWnd) || std::string(szClass) != "#32770")
            return TRUE;
        *reinterpret_cast<HWND*>(lParam) = hWnd;
        return FALSE;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        CGraphicCommonDialogAnswer* p = Current();
        if (p == nullptr)
            return;
        HWND hDialog = nullptr;
        ::EnumThreadWindows(::GetCurrentThreadId(), &Find, reinterpret_cast<LPARAM>(&hDialog));
        if (hDialog == nullptr)
            return;
        // The flag is set before the step runs, so a step that pumps messages, and with them
        // another tick, can't be started twice.
        if (!p->m_bShown)
        {
            p->m_bShown = true;
            p->m_step(hDialog);
        }
        else if (++p->m_nTicks > 50)
            ::PostMessage(hDialog, WM_COMMAND, IDCANCEL, 0);
    }
    Step m_step;
    UINT_PTR m_nTimer = 0;
    // Counts the ticks that still find a dialog after the step has run. The cancel is posted from
    // the 51st on, about 51 x 40 = 2040 ms, so a dialog that ignored the step doesn't block the
    // test run.
    int m_nTicks = 0;
};

// CF_EFFECTS (strike-out, underline and colour controls) only when the
// colour is used; OK stores the font (and the colour) and tells the grid.
TEST_F(GraphicCellsTest, FontDialogEffectsAndResult)
{
    auto* pCell = GRAPHIC_CELL(CExtGridCellFont, 1, 1);
    LOGFONT lf;
    std::memset(&lf, 0, sizeof(lf));
    std::strcpy(lf.lfFaceName, "Tahoma");
    // A negative height asks for the character height, without the internal leading that a
    // positive one includes.
    lf.lfHeight = -11;
    pCell->SetLogFont(lf);
    for (const bool bColor : {false, true})
    {
        SCOPED_TRACE(bColor ? "with colour" : "without colour");
        // COLORREF(-1) stands for a cell that has no font colour.
        pCell->SetFontColor(bColor ? RGB(0, 0, 128) : COLORREF(-1));
        m_grid.m_nCommitted = 0;
        // Starts as the opposite of what is expected, so the check below fails if the step never
        // ran.
        bool bEffects = !bColor;
        // Made anew in each pass, so m_bShown starts as false, and destroyed at the end of the
        // pass, before the next object takes over the shared pointer.
        CGraphicCommonDialogAnswer answer([&](HWND hWnd) {
            const HWND hStrikeOut = ::GetDlgItem(hWnd, 0x410);
            bEffects = hStrikeOut != nullptr && ::IsWindowVisible(hStrikeOut);
            ::PostMessage(hWnd, WM_COMMAND, IDOK, 0);
        });
        // Blocks in the dialog's own loop, where the timer ticks arrive, and returns after the
        // posted OK.
        ClickButton(*pCell, 1, 1);
        EXPECT_TRUE(answer.m_bShown);
        EXPECT_EQ(bColor, bEffects);
        EXPECT_EQ(1, m_grid.m_nCommitted);
        LOGFONT lfNow;
        pCell->GetLogFont(lfNow);
        // Checks that the dialog gave back a face name, not that it is still Tahoma.
        EXPECT_STRNE("", lfNow.lfFaceName);
        EXPECT_EQ(bColor ? RGB(0, 0, 128) : COLORREF(-1), pCell->GetFontColor());
    }
    // Cancelled: unchanged, the grid not told.
    m_grid.m_nCommitted = 0;
    // Constructed after the loop's last answer object is gone, which leaves Current() free for it.
    CGraphicCommonDialogAnswer cancel([](HWND hWnd) { ::PostMessage(hWnd, WM_COMMAND, IDCANCEL, 0); });
    ClickButton(*pCell, 1, 1);
    EXPECT_TRUE(cancel.m_bShown);
    EXPECT_EQ(0, m_grid.m_nCommitted);
}

// ---- file and folder -----------------------------------------------------------------------

// Records what the cells ask and answers as scripted.
class CScriptedBrowse : public CExtGridCellBrowseServices
{
public:
    bool BrowseForFile(bool bOpenFileDialog, CString& strPath, LPCTSTR lpszDefaultExtension, DWORD dwOptions,
                       LPCTSTR lpszFilter, CWnd* pWndOwner) override
    {
        // The incoming path is recorded before Answer() runs, since that overwrites the same
        // string. Null pointers are kept as "(null)" so that a test can tell them from empty
        // strings.
        ++m_nCalls;
        m_bOpen = bOpenFileDialog;
        m_strIn = strPath;
        m_bNullExtension = lpszDefaultExtension == nullptr;
        m_dwOptions = dwOptions;
        m_strFilter = lpszFilter != nullptr ? lpszFilter : "(null)";
        m_hOwner = pWndOwner != nullptr ? pWndOwner->GetSafeHwnd() : nullptr;
        return Answer(strPath);
    }
    bool BrowseForFolder(LPCTSTR lpszCaption, CString& strPath, LPCTSTR lpszRootFolder, DWORD dwOptions,
                         HWND hWndOwner) override
    {
        ++m_nCalls;
        m_strIn = strPath;
        // The caption goes into the field that holds the filter for file calls, so after a folder
        // call m_strFilter means the caption.
        m_strFilter = lpszCaption != nullptr ? lpszCaption : "(null)";
        m_strRoot = lpszRootFolder != nullptr ? lpszRootFolder : "(null)";
        m_dwOptions = dwOptions;
        m_hOwner = hWndOwner;
        return Answer(strPath);
    }
    // Leaves the path untouched on a cancel, so a cell that stored it regardless would store its
    // old text; the tests use the commit counter to see the difference.
    bool Answer(CString& strPath)
    {
        if (m_strAnswer.IsEmpty())
            return false;
        strPath = m_strAnswer;
        return true;
    }
    CString m_strAnswer; // empty: cancelled
    int m_nCalls = 0;
    bool m_bOpen = false, m_bNullExtension = false;
    CString m_strIn, m_strFilter, m_strRoot;
    DWORD m_dwOptions = 0;
    HWND m_hOwner = nullptr;
};

TEST_F(GraphicCellsTest, BrowseButtonsOfPathCells)
{
    CScriptedBrowse browse;
    // Declared after the scripted service, so the scope ends before the object it points to.
    CExtServices::Scope<CExtGridCellBrowseServices> scope(&browse);
    auto* pFile = GRAPHIC_CELL(CExtGridCellFile, 1, 1);
    EXPECT_NE(0u, pFile->GetStyle() & EGCS_BUTTON_ELLIPSIS);
    pFile->SetText(" a.txt ");
    browse.m_strAnswer = "C:\\dados\\b.txt";
    // As in the colour test, the focus starts elsewhere so that its arrival at (1, 1) comes from
    // the click.
    m_grid.SetFocusCell(CPoint(0, 0), true, true, false, true);
    ClickButton(*pFile, 1, 1);
    EXPECT_EQ(1, browse.m_nCalls);
    EXPECT_EQ(CPoint(1, 1), m_grid.GetFocusCell());
    EXPECT_TRUE(browse.m_bOpen);
    EXPECT_STREQ(" a.txt ", browse.m_strIn) << "the whole text, untrimmed";
    EXPECT_TRUE(browse.m_bNullExtension);
    EXPECT_EQ(0x81800u, browse.m_dwOptions);
    EXPECT_STREQ("All Files (*.*)|*.*||", browse.m_strFilter);
    EXPECT_EQ(m_grid.GetSafeHwnd(), browse.m_hOwner);
    CString strText;
    pFile->GetText(strText);
    EXPECT_STREQ("C:\\dados\\b.txt", strText);
    EXPECT_EQ(1, m_grid.m_nCommitted);
    // A save dialog for several files: the flag and options as they are.
    pFile->SetOpenFileDialog(false);
    // Replaces the default options instead of adding to them: the value expected below is this
    // flag alone, with nothing left of 0x81800.
    pFile->SetFileDialogOptions(OFN_ALLOWMULTISELECT);
    pFile->SetDefaultExtension("txt");
    pFile->SetFilter(nullptr);
    browse.m_strAnswer.Empty();
    ClickButton(*pFile, 1, 1);
    EXPECT_FALSE(browse.m_bOpen);
    EXPECT_FALSE(browse.m_bNullExtension);
    EXPECT_EQ(DWORD(OFN_ALLOWMULTISELECT), browse.m_dwOptions);
    EXPECT_STREQ("(null)", browse.m_strFilter);
    // Cancelled: the text stays and the grid is not told.
    pFile->GetText(strText);
    EXPECT_STREQ("C:\\dados\\b.txt", strText);
    EXPECT_EQ(1, m_grid.m_nCommitted);
    // Texts and answers longer than MAX_PATH go whole both ways (a
    // multiple selection's join easily is); a handling hook opens nothing.
    const CString strLong = CString('x', MAX_PATH * 2) + "\\in.txt";
    pFile->SetText(strLong);
    // With MAX_PATH at 260, the text going in has 2 x 260 + 7 = 527 characters and the answer 2 x
    // 260 + 5 = 525, so a buffer of MAX_PATH anywhere on the way would cut either of them.
    browse.m_strAnswer = "\"" + CString('y', MAX_PATH) + "\" \"" + CString('z', MAX_PATH) + "\"";
    ClickButton(*pFile, 1, 1);
    EXPECT_EQ(3, browse.m_nCalls);
    EXPECT_EQ(strLong, browse.m_strIn);
    pFile->GetText(strText);
    EXPECT_EQ(browse.m_strAnswer, strText);
    browse.m_strAnswer.Empty();
    pFile->SetText("a");
    m_grid.m_bHandleClick = true;
    ClickButton(*pFile, 1, 1);
    EXPECT_EQ(3, browse.m_nCalls);
    // Must be reset, or the hook would also swallow the folder cell's click below.
    m_grid.m_bHandleClick = false;

    auto* pFolder = GRAPHIC_CELL(CExtGridCellFolder, 2, 1);
    // The new-style flag is masked out, so the defaults pass with or without it. The check further
    // down compares the complete options with what the service received.
    EXPECT_EQ(DWORD(BIF_RETURNONLYFSDIRS | BIF_EDITBOX),
              pFolder->GetFolderDialogOptions() & ~DWORD(BIF_NEWDIALOGSTYLE));
    pFolder->SetText("C:\\dados");
    pFolder->SetRootFolder("C:\\");
    browse.m_strAnswer = "C:\\outros";
    ClickButton(*pFolder, 2, 1);
    EXPECT_EQ(4, browse.m_nCalls);
    EXPECT_STREQ("C:\\dados", browse.m_strIn);
    EXPECT_STREQ("(null)", browse.m_strFilter) << "no caption";
    EXPECT_STREQ("C:\\", browse.m_strRoot);
    EXPECT_EQ(pFolder->GetFolderDialogOptions(), browse.m_dwOptions);
    EXPECT_EQ(m_grid.GetSafeHwnd(), browse.m_hOwner);
    pFolder->GetText(strText);
    EXPECT_STREQ("C:\\outros", strText);
    // The first file answer, the long one and the folder's make three. The cancelled and the
    // hooked click add nothing.
    EXPECT_EQ(3, m_grid.m_nCommitted);
}

// F4 in the editor opens the cell's button: the file cell's ellipsis, the
// colour cell's drop-down; nothing on a read-only cell or for other keys.
TEST_F(GraphicCellsTest, F4InTheEditorOpensTheButton)
{
    CScriptedBrowse browse;
    CExtServices::Scope<CExtGridCellBrowseServices> scope(&browse);
    auto* pFile = GRAPHIC_CELL(CExtGridCellFile, 1, 1);
    pFile->SetText("a.txt");
    auto* pColor = GRAPHIC_CELL(CExtGridCellColor, 2, 1);
    pColor->SetColor(RGB(9, 9, 9));
    // Ends the colour popup without a choice; this test is about whether the popup opens.
    m_grid.m_nPopupResult = UINT(-1);
    // Hands a made-up message straight to the cell's editor hook, with no editor window behind it.
    // The row is fixed at 1, and the result tells whether the cell consumed the message.
    const auto key = [&](CExtGridCell& cell, int c, UINT message, WPARAM vk) {
        RECT rcItem, rcCell;
        CellRects(c, 1, rcItem, rcCell);
        MSG msg = {};
        msg.message = message;
        msg.wParam = vk;
        return cell.OnEditorMessage(msg, nullptr, &m_grid, c, 1, c, 1, 0, 0, rcItem, rcCell, rcCell);
    };
    EXPECT_FALSE(key(*pFile, 1, WM_KEYDOWN, VK_F2));
    EXPECT_FALSE(key(*pFile, 1, WM_KEYUP, VK_F4));
    EXPECT_EQ(0, browse.m_nCalls);
    // The scripted answer is empty, so the browse counts as cancelled, yet the key is still
    // consumed.
    EXPECT_TRUE(key(*pFile, 1, WM_KEYDOWN, VK_F4));
    EXPECT_EQ(1, browse.m_nCalls);
    EXPECT_STREQ("a.txt", browse.m_strIn);
    pFile->ModifyStyle(EGCS_READ_ONLY);
    EXPECT_FALSE(key(*pFile, 1, WM_KEYDOWN, VK_F4));
    EXPECT_EQ(1, browse.m_nCalls);
    EXPECT_TRUE(key(*pColor, 2, WM_KEYDOWN, VK_F4));
    EXPECT_EQ(1, m_grid.m_nPopupsSupplied);
}

// F4 in a real text editor of a file cell: the edited text is stored, the
// editor ends and the browse button opens with that text.
TEST_F(GraphicCellsTest, F4InARealEditorEndsItAndBrowses)
{
    CScriptedBrowse browse;
    CExtServices::Scope<CExtGridCellBrowseServices> scope(&browse);
    auto* pFile = GRAPHIC_CELL(CExtGridCellFile, 1, 1);
    pFile->SetText("a.txt");
    bool bEdited = false;
    HWND hEditor = nullptr;
    test_support::StepScript script;
    script.Add([&] { bEdited = m_grid.EditCell(1, 1, 0, 0, false, nullptr); });
    // Waits for the editor window and keeps its handle, which the next step needs.
    script.AddUntil([&] { return (hEditor = m_grid.GetActiveEditorHwnd()) != nullptr; });
    // The text is replaced without keystrokes and F4 is posted, so the key reaches the editor
    // through the message loop as a typed one would.
    script.Add([&] {
        ::SetWindowTextA(hEditor, "b.txt");
        ::PostMessage(hEditor, WM_KEYDOWN, VK_F4, 0x003E0001);
    });
    // The callback closes an editor that is still open with Escape, so that it doesn't outlast the
    // script.
    script.Run([&] {
        if (HWND hWnd = m_grid.GetActiveEditorHwnd())
            ::PostMessage(hWnd, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    });
    EXPECT_TRUE(bEdited);
    EXPECT_EQ(nullptr, m_grid.GetActiveEditorHwnd());
    EXPECT_EQ(1, browse.m_nCalls);
    EXPECT_STREQ("b.txt", browse.m_strIn) << "the edited text was stored first";
}

// F4 on the focused button cell reaches the grid's click hook.
TEST_F(GraphicCellsTest, F4OnAFocusedButtonCellClicksIt)
{
    auto* pButton = GRAPHIC_CELL(CExtGridCellButton, 1, 1);
    pButton->SetText("Enviar");
    m_grid.SetFocusCell(CPoint(1, 1), true, true, false, true);
    EXPECT_TRUE(pButton->OnCellKeyDown(&m_grid, true, VK_F4, 1, 0));
    // An ASSERT, because the next line reads element 0.
    ASSERT_EQ(1u, m_grid.m_vecClicked.size());
    EXPECT_EQ(CExtGridCell::BUTTON_ELLIPSIS, m_grid.m_vecClicked[0]);
}

// The file-image icon: loaded once for a text across repaints, again for a
// new text, never for a UNC name.
TEST_F(GraphicCellsTest, FileImageIconLoadedOncePerText)
{
    // The loader is a plain function pointer, so its lambda can't capture; static locals can be
    // used without it. They keep their values between runs in one process and are therefore reset
    // first.
    static int s_nLoads = 0;
    static std::vector<std::string> s_vecPaths;
    s_nLoads = 0;
    s_vecPaths.clear();
    const auto pfnPrevious = CExtGridCellFileImage::SetFileIconLoader([](LPCTSTR pszPath) -> HICON {
        ++s_nLoads;
        s_vecPaths.push_back(pszPath);
        // LoadIcon returns a shared icon that must not be destroyed. The copy is an icon of its
        // own that its receiver may destroy.
        return ::CopyIcon(::LoadIcon(nullptr, IDI_APPLICATION));
    });
    auto* pCell = GRAPHIC_CELL(CExtGridCellFileImage, 1, 1);
    EXPECT_EQ(CSize(20, 13), pCell->GetIconSize());
    // UpdateWindow paints before it returns, so the load counter is up to date right after the
    // call.
    const auto repaint = [&] {
        m_grid.Invalidate();
        m_grid.UpdateWindow();
    };
    pCell->SetText("C:\\imagens\\a.ico");
    for (int n = 0; n < 3; ++n)
        repaint();
    EXPECT_EQ(1, s_nLoads);
    pCell->SetText("C:\\imagens\\b.ico");
    repaint();
    repaint();
    EXPECT_EQ(2, s_nLoads);
    pCell->SetText("\\\\host\\share\\x.ico");
    repaint();
    pCell->SetText("//host/share/x.ico");
    repaint();
    EXPECT_EQ(2, s_nLoads);
    EXPECT_EQ(s_vecPaths, (std::vector<std::string>{"C:\\imagens\\a.ico", "C:\\imagens\\b.ico"}));
    // The loader is global to the class and has to go back. An ASSERT added above this line could
    // return early and leave the lambda installed for later tests.
    CExtGridCellFileImage::SetFileIconLoader(pfnPrevious);
}

// ---- hyperlink -----------------------------------------------------------------------------

// Records the routes asked, each answering as set.
class CRecordingOpener : public CExtHyperLinkOpener
{
public:
    bool OpenWithInternetShortcut(LPCTSTR sTarget, int nVerb) override
    {
        m_vecCalls.push_back("shortcut " + std::string(sTarget) + " " + std::to_string(nVerb));
        return m_bShortcut;
    }
    // Results follow the ShellExecute convention, where values above 32 mean success: the default
    // 2 makes the route fail, and 33 makes it succeed.
    int OpenWithShellExecute(LPCTSTR sTarget, int) override
    {
        m_vecCalls.push_back("shell " + std::string(sTarget));
        return m_nShell;
    }
    int OpenWithHtmlHandler(LPCTSTR sTarget, int) override
    {
        m_vecCalls.push_back("html " + std::string(sTarget));
        return m_nHtml;
    }
    void ShowOpenError(LPCTSTR) override { ++m_nErrors; }
    std::vector<std::string> m_vecCalls;
    bool m_bShortcut = false;
    int m_nShell = 2, m_nHtml = 2, m_nErrors = 0;
};

// Installs an opener for the life of the object and puts the previous one back. It doesn't own the
// opener, which must be declared before the scope so that it is destroyed after it.
class CGraphicOpenerScope
{
public:
    explicit CGraphicOpenerScope(CExtHyperLinkOpener* p) : m_pPrevious(CExtHyperLinkOpener::Install(p)) {}
    ~CGraphicOpenerScope() { CExtHyperLinkOpener::Install(m_pPrevious); }

private:
    CExtHyperLinkOpener* m_pPrevious;
};

TEST_F(GraphicCellsTest, HyperLinkRoutes)
{
    CRecordingOpener opener;
    CGraphicOpenerScope scope(&opener);
    const struct
    {
        const char* pszLink;
        std::vector<std::string> vecCalls; // every route failing
    } cases[] = {
        {"http://a.org", {"html http://a.org", "shortcut http://a.org 0", "shell http://a.org"}},
        {"WWW.a.org", {"html http://WWW.a.org", "shortcut http://WWW.a.org 0", "shell http://WWW.a.org"}},
        {"https://a.org", {"shortcut https://a.org 0", "shell https://a.org", "html https://a.org"}},
        {"mailto:x@a.org", {"shortcut mailto:x@a.org 0", "shell mailto:x@a.org", "html mailto:x@a.org"}},
        {"C:\\x.exe", {}},
        {"\\\\host\\share", {}},
        {"file://C:/x.exe", {}},
        {"javascript:alert(1)", {}},
        {"calc", {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszLink);
        // A fresh cell for each link, so the visited mark can't come from an earlier one.
        CExtGridCellHyperLink cell;
        cell.SetText(c.pszLink);
        opener.m_vecCalls.clear();
        EXPECT_FALSE(cell.OpenLink(c.pszLink, 0, true));
        EXPECT_EQ(c.vecCalls, opener.m_vecCalls);
        EXPECT_FALSE(cell.IsVisited());
        // Each route on its own refuses what is not a link.
        if (c.vecCalls.empty())
        {
            EXPECT_FALSE(cell.OpenByShellExecute(c.pszLink, 0, true));
            EXPECT_FALSE(cell.OpenByHtmlAssociation(c.pszLink, 0, true));
            EXPECT_FALSE(cell.OpenByInternetShortcut(c.pszLink, 0, true));
            EXPECT_TRUE(opener.m_vecCalls.empty());
        }
    }
    // Errors only from the shell route with show-errors (a missing HTML
    // handler is quiet).
    EXPECT_EQ(2, opener.m_nErrors);
    // The first route that succeeds ends the walk and marks the link
    // visited; an empty cell opens nothing and answers true.
    CExtGridCellHyperLink cell;
    // The text only has to be non-empty: the link that opens is the argument of OpenLink, not "x".
    cell.SetText("x");
    opener.m_vecCalls.clear();
    opener.m_bShortcut = true;
    EXPECT_TRUE(cell.OpenLink("http://a.org"));
    EXPECT_EQ(opener.m_vecCalls, (std::vector<std::string>{"html http://a.org", "shortcut http://a.org 0"}));
    EXPECT_TRUE(cell.IsVisited());
    CExtGridCellHyperLink empty;
    EXPECT_TRUE(empty.OpenLink("http://a.org"));
    EXPECT_FALSE(empty.IsVisited());
}

TEST_F(GraphicCellsTest, HyperLinkClicksKeysColourAndFont)
{
    CRecordingOpener opener;
    // A success for the shell route. An https or mailto link then makes two calls, the failing
    // shortcut and the shell, and doesn't reach the HTML handler.
    opener.m_nShell = 33;
    CGraphicOpenerScope scope(&opener);
    auto* pCell = GRAPHIC_CELL(CExtGridCellHyperLink, 1, 1);
    EXPECT_NE(0u, pCell->GetStyle() & EGCS_NO_INPLACE_CONTROL);
    EXPECT_EQ(RGB(0, 0, 255), pCell->GetTextColorAt(3));
    EXPECT_NE(nullptr, pCell->GetCursor());
    pCell->SetText(" https://a.org ");
    RECT rcItem, rcCell;
    CellRects(1, 1, rcItem, rcCell);
    const CExtGridHitTestInfo hit = HitAt(CRect(rcCell).CenterPoint());
    CClientDC dc(&m_grid);
    // Asks the cell for its text colour through the method that takes a device context and a
    // position, so the visited state shows in the result: RGB(128, 0, 128) once the link has been
    // opened.
    const auto textColor = [&] { return pCell->GetTextColor(&m_grid, dc, 1, 1, 1, 1, 0, 0, 0x200, 0); };
    const COLORREF clrBefore = textColor();
    EXPECT_NE(RGB(128, 0, 128), clrBefore);

    // A right click and a read-only cell open nothing.
    pCell->OnCellClick(&m_grid, hit, 2, 1, 0);
    pCell->ModifyStyle(EGCS_READ_ONLY);
    pCell->OnCellClick(&m_grid, hit, 1, 1, 0);
    EXPECT_FALSE(pCell->OnCellKeyDown(&m_grid, false, VK_SPACE, 1, 0));
    EXPECT_TRUE(opener.m_vecCalls.empty());
    // The second argument removes styles. Without this the left press below would be refused as
    // well.
    pCell->ModifyStyle(0, EGCS_READ_ONLY);
    EXPECT_EQ(clrBefore, textColor()) << "not visited after nothing opened";

    // A left press opens the trimmed text; the URL wins over it.
    pCell->OnCellClick(&m_grid, hit, 1, 1, 0);
    EXPECT_EQ(opener.m_vecCalls, (std::vector<std::string>{"shortcut https://a.org 0", "shell https://a.org"}));
    EXPECT_EQ(RGB(128, 0, 128), textColor());
    pCell->m_strURL = "mailto:x@a.org";
    opener.m_vecCalls.clear();
    // Space and Enter on their release; Enter only without in-place editing.
    EXPECT_TRUE(pCell->OnCellKeyDown(&m_grid, false, VK_SPACE, 1, 0));
    EXPECT_TRUE(pCell->OnCellKeyDown(&m_grid, false, VK_RETURN, 1, 0));
    pCell->OnCellKeyDown(&m_grid, true, VK_SPACE, 1, 0);
    // Two key releases with two routes each, shortcut and shell, make four calls. The press of
    // Space adds none.
    EXPECT_EQ(4u, opener.m_vecCalls.size());
    pCell->ModifyStyle(0, EGCS_NO_INPLACE_CONTROL);
    pCell->OnCellKeyDown(&m_grid, false, VK_RETURN, 1, 0);
    EXPECT_EQ(4u, opener.m_vecCalls.size());

    // Underlined only while hovered.
    const auto underline = [&](DWORD dwState) {
        // OnQueryFont reports through this flag whether the caller has to delete the font. A null
        // font means the cell has no special one, and the stock GUI font is measured instead.
        bool bDelete = false;
        HFONT hFont = pCell->OnQueryFont(&m_grid, 1, 1, 1, 1, 0, 0, 0x200, bDelete, dwState);
        LOGFONT lf;
        std::memset(&lf, 0, sizeof(lf));
        ::GetObjectA(hFont != nullptr ? hFont : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)), sizeof(lf),
                     &lf);
        if (bDelete)
            ::DeleteObject(hFont);
        return lf.lfUnderline != 0;
    };
    EXPECT_TRUE(underline(EGCPF_HOVER_BY_COLUMN | EGCPF_HOVER_BY_ROW));
    // Hovering the column alone is not enough: the pointer is over this cell only when both the
    // column and the row flag are set.
    EXPECT_FALSE(underline(EGCPF_HOVER_BY_COLUMN));
    pCell->m_bUnderlineOnHover = false;
    EXPECT_FALSE(underline(EGCPF_HOVER_BY_COLUMN | EGCPF_HOVER_BY_ROW));
}

// ---- button --------------------------------------------------------------------------------

TEST_F(GraphicCellsTest, ButtonCellIsOneWholeCellButton)
{
    auto* pCell = GRAPHIC_CELL(CExtGridCellButton, 1, 1);
    pCell->SetText("Enviar");
    m_grid.ModifyBehaviourWord(GRID_BUTTONS_ALWAYS);
    m_grid.UpdateWindow();
    RECT rcItem, rcCell;
    CellRects(1, 1, rcItem, rcCell);
    RECT arrParts[10];
    RECT rcCellOut, rcItemOut;
    ASSERT_TRUE(m_grid.CalcCellPartRects(1, 1, 0, 0, rcCellOut, rcItemOut, arrParts));
    // Entry 9 of the part rectangles is the ellipsis button. It must start at the cell's top left
    // corner and may end one pixel short of the right and bottom edges.
    const CRect rcEllipsis(arrParts[9]);
    EXPECT_EQ(rcCell.left, rcEllipsis.left);
    EXPECT_EQ(rcCell.top, rcEllipsis.top);
    EXPECT_GE(rcEllipsis.right, rcCell.right - 1);
    EXPECT_GE(rcEllipsis.bottom, rcCell.bottom - 1);
    // Two opposite corners, a few pixels inside, and the centre: a button of ordinary width at one
    // side would miss at least one of them.
    for (const CPoint pt : {CPoint(rcCell.left + 2, rcCell.top + 2), CRect(rcCell).CenterPoint(),
                            CPoint(rcCell.right - 3, rcCell.bottom - 3)})
        EXPECT_NE(0u, HitAt(pt).m_dwAreaFlags & CExtGridHitTestInfo::HT_PART_BUTTONS) << pt.x << "," << pt.y;

    // A real click anywhere: pressed while tracked, then the hook.
    bool bPressedSeen = false;
    test_support::StepScript script;
    script.Add([&] {
        POINT pt = {rcCell.left + 10, rcCell.top + 5};
        test_support::MoveToClient(m_grid.GetSafeHwnd(), pt);
        test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
    });
    // Waits for the pressed style before the release is sent, because real input reaches the grid
    // with a delay and a release sent at once could hide the pressed state.
    script.AddUntil([&] { return (pCell->GetStyle() & EGCS_PRESSED_ELLIPSIS) != 0; });
    script.Add([&] { bPressedSeen = true; });
    script.Add([] { test_support::MouseButton(MOUSEEVENTF_LEFTUP); });
    // The callback releases the button too, since a real mouse button left down would disturb the
    // tests that follow.
    script.Run([] { test_support::MouseButton(MOUSEEVENTF_LEFTUP); });
    EXPECT_TRUE(bPressedSeen);
    EXPECT_EQ(0u, pCell->GetStyle() & EGCS_PRESSED_ELLIPSIS);
    // An ASSERT, because back() on an empty vector is undefined.
    ASSERT_FALSE(m_grid.m_vecClicked.empty());
    EXPECT_EQ(CExtGridCell::BUTTON_ELLIPSIS, m_grid.m_vecClicked.back());
}

} // namespace
