// The Customize dialog over a real frame in real customize mode: the sheet
// with its one Close button and its ways of closing, the Toolbars page by
// the site's options and menu contexts, user tool bars created, renamed and
// deleted through the name dialog and the message boxes (answered by a
// stand-in), Reset, the bar list's checks showing and hiding bars (also
// through a host that reports the bar's command state), the blank name, the
// templates' control rectangles and the strings.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/modal_steps.h"
#include "tests/support/pixel_capture.h"
#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/toolbar/toolbar_services_scope.h"
#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/base/resource_manager.h"
#include "toolkit/base/services.h"
#include "toolkit/frame/message_box_services.h"
#include "toolkit/toolbar/customize/customize_form.h"
#include "toolkit/toolbar/customize/customize_form_ids.h"
#include "toolkit/toolbar/customize/customize_page_commands.h"
#include "toolkit/toolbar/customize/customize_page_keyboard.h"
#include "toolkit/toolbar/customize/customize_page_parms.h"
#include "toolkit/toolbar/customize/customize_page_toolbars.h"
#include "toolkit/toolbar/customize/customize_site.h"
#include "toolkit/toolbar/tool_control_bar.h"

#include <functional>
#include <string>
#include <vector>

namespace customize_form_test {

constexpr char kProfile[] = "customize_form_test";
// The frame shows and hides the bar of this id by its own command.
constexpr UINT kStandardBarID = AFX_IDW_TOOLBAR;
// The host's handlers of this bar's command report a state of their own.
constexpr UINT kReportBarID = 0xE810;

class CHostFrame : public CFrameWnd
{
public:
    bool m_bReportChecked = false;
    int m_nReportCommands = 0;

protected:
    afx_msg void OnReportBar() { ++m_nReportCommands; }
    afx_msg void OnUpdateReportBar(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_bReportChecked ? 1 : 0); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHostFrame, CFrameWnd)
    ON_COMMAND(kReportBarID, &CHostFrame::OnReportBar)
    ON_UPDATE_COMMAND_UI(kReportBarID, &CHostFrame::OnUpdateReportBar)
END_MESSAGE_MAP()

// Runs a step inside customize mode's own loop, once the dialog is up, then
// ends the mode unless the step closed the dialog itself.
class CTestSite;
CTestSite* g_pLoopSite = nullptr;
void CALLBACK InLoopTick(HWND, UINT, UINT_PTR nTimer, DWORD);

class CTestSite : public CExtCustomizeSite
{
public:
    HWND CreateCustomizeForm() override
    {
        const HWND hWnd = CExtCustomizeSite::CreateCustomizeForm();
        if (hWnd != nullptr && m_fnInLoop)
        {
            g_pLoopSite = this;
            ::SetTimer(nullptr, 0, 10, &InLoopTick);
        }
        return hWnd;
    }
    std::function<void(CExtCustomizeForm&)> m_fnInLoop;
    bool m_bCancelAfterStep = true;
    bool m_bStepRan = false;
};

void CALLBACK InLoopTick(HWND, UINT, UINT_PTR nTimer, DWORD)
{
    ::KillTimer(nullptr, nTimer);
    CTestSite* pSite = g_pLoopSite;
    if (pSite == nullptr)
        return;
    auto* pForm = dynamic_cast<CExtCustomizeForm*>(CWnd::FromHandlePermanent(pSite->GetCustomizeFormHwnd()));
    if (pForm != nullptr)
    {
        pSite->m_bStepRan = true;
        pSite->m_fnInLoop(*pForm);
    }
    if (pSite->m_bCancelAfterStep)
        pSite->CancelCustomize();
}

// Answers every message box with one button and keeps what it showed.
class CAnsweringMessageBox : public CExtMessageBoxServices
{
public:
    int ShowMessageBox(HWND, LPCTSTR sMessage, LPCTSTR, UINT nStyle) override
    {
        m_shown.emplace_back(sMessage);
        m_nStyle = nStyle;
        return m_nAnswer;
    }
    int m_nAnswer = IDNO;
    std::vector<std::string> m_shown;
    UINT m_nStyle = 0;
};

// Answers the next tool-bar name dialog with the given caption from a thread
// timer inside its modal loop: keeps the name it came up with, types the
// new one and presses OK (or Cancel).
class CNameDialogAnswer
{
public:
    CNameDialogAnswer(const char* pszCaption, const char* pszName, int nButton = IDOK)
        : m_pszCaption(pszCaption), m_pszName(pszName), m_nButton(nButton)
    {
        Current() = this;
        m_nTimer = ::SetTimer(nullptr, 0, 20, &Tick);
    }
    ~CNameDialogAnswer()
    {
        ::KillTimer(nullptr, m_nTimer);
        Current() = nullptr;
    }
    CNameDialogAnswer(const CNameDialogAnswer&) = delete;
    CNameDialogAnswer& operator=(const CNameDialogAnswer&) = delete;

    std::string m_sInitial;
    bool m_bAnswered = false;

private:
    static CNameDialogAnswer*& Current()
    {
        static CNameDialogAnswer* p = nullptr;
        return p;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        CNameDialogAnswer* p = Current();
        if (p == nullptr || p->m_bAnswered)
            return;
        const HWND hDlg = ::FindWindowA("#32770", p->m_pszCaption);
        if (hDlg == nullptr || !::IsWindowVisible(hDlg))
            return;
        p->m_bAnswered = true;
        char szText[128] = {};
        ::GetDlgItemTextA(hDlg, IDC_EXT_CUSTOMIZE_BAR_NAME, szText, sizeof szText);
        p->m_sInitial = szText;
        ::SetDlgItemTextA(hDlg, IDC_EXT_CUSTOMIZE_BAR_NAME, p->m_pszName);
        ::SendMessageA(::GetDlgItem(hDlg, p->m_nButton), BM_CLICK, 0, 0);
    }

    const char* m_pszCaption;
    const char* m_pszName;
    int m_nButton;
    UINT_PTR m_nTimer = 0;
};

CExtCustomizePageToolbars* ToolbarsPageOf(CExtCustomizeForm& form)
{
    for (int i = 0; i < form.GetPageCount(); ++i)
    {
        if (auto* pPage = dynamic_cast<CExtCustomizePageToolbars*>(form.GetPage(i)))
            return pPage;
    }
    return nullptr;
}

bool IsShown(const CWnd& wnd)
{
    return (wnd.GetStyle() & WS_VISIBLE) != 0;
}

std::string LineText(CListBox& list, int nIndex)
{
    CString s;
    list.GetText(nIndex, s);
    return std::string(s.GetString());
}

CRect ScreenRect(const CWnd& wnd)
{
    CRect rc;
    wnd.GetWindowRect(&rc);
    return rc;
}

// A click on the line's text (right of the check box).
void ClickLineText(CListBox& list, int nIndex)
{
    CRect rc;
    list.GetItemRect(nIndex, &rc);
    const LPARAM lParam = MAKELPARAM(rc.right - 8, rc.CenterPoint().y);
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, lParam);
    list.SendMessage(WM_LBUTTONUP, 0, lParam);
}

// A click on the line's check box.
void ClickLineBox(CExtCheckListWnd& list, int nIndex)
{
    CRect rc;
    list.GetItemRect(nIndex, &rc);
    for (int x = rc.left; x < rc.right; ++x)
    {
        bool bOnBox = false;
        if (list.HitTestCheck(x, rc.CenterPoint().y, &bOnBox) == nIndex && bOnBox)
        {
            const LPARAM lParam = MAKELPARAM(x + 2, rc.CenterPoint().y);
            list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, lParam);
            list.SendMessage(WM_LBUTTONUP, 0, lParam);
            return;
        }
    }
    ADD_FAILURE() << "no check box on line " << nIndex;
}

void PressSpace(CWnd& list)
{
    list.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    list.SendMessage(WM_KEYUP, VK_SPACE, 0);
}

class CustomizeFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pFrame = new CHostFrame;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Personalizar leilão", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                     CRect(40, 40, 700, 480)));
        m_hFrame = m_pFrame->m_hWnd;
        m_pFrame->m_bAutoMenuEnable = FALSE;
        ASSERT_TRUE(g_CmdManager->SetupCommandProfile(kProfile, m_hFrame));
        ASSERT_TRUE(CExtControlBar::EnableFrameDocking(m_pFrame));
        const struct
        {
            UINT nID;
            const char* pszText;
        } commands[] = {
            {100, "Lance"}, {101, "Conectar"}, {102, "Sair"}, {kStandardBarID, "&Padrão"}, {kReportBarID, "Relatório"}};
        for (const auto& c : commands)
        {
            CExtCmdItem* pCmdItem = g_CmdManager->AllocCommand(kProfile, c.nID);
            if (pCmdItem == nullptr)
                pCmdItem = g_CmdManager->FindCommand(kProfile, c.nID);
            ASSERT_NE(nullptr, pCmdItem);
            pCmdItem->m_sMenuText = c.pszText;
            pCmdItem->m_sToolbarText = c.pszText;
        }
        const UINT ids[] = {100, 101, 102};
        for (CExtToolControlBar* pBar : {&m_standard, &m_report})
        {
            const bool bStandard = pBar == &m_standard;
            ASSERT_TRUE(pBar->CreateBar(bStandard ? "Barra padrão" : "Barra relatório", m_pFrame,
                                        bStandard ? kStandardBarID : kReportBarID));
            ASSERT_TRUE(pBar->SetButtonsFromIds(ids, 3));
            pBar->EnableDocking(CBRS_ALIGN_ANY);
            m_pFrame->DockControlBar(pBar);
        }
        m_pFrame->RecalcLayout();
    }
    void TearDown() override
    {
        m_site.UnhookAllWindows();
        m_site.RemoveAll();
        if (::IsWindow(m_hFrame))
            ::DestroyWindow(m_hFrame);
        test_support::PumpPending();
        g_CmdManager->RemoveProfile(kProfile, true);
        g_pLoopSite = nullptr;
    }
    // Customize mode with the step run inside it; false when the dialog
    // never came up.
    bool Customize(const std::function<void(CExtCustomizeForm&)>& fnStep, bool bCancelAfterStep = true)
    {
        m_site.m_fnInLoop = fnStep;
        m_site.m_bCancelAfterStep = bCancelAfterStep;
        m_site.m_bStepRan = false;
        const bool bDone = m_site.DoCustomize(false);
        m_site.m_fnInLoop = nullptr;
        return bDone && m_site.m_bStepRan;
    }
    int UserBarCount()
    {
        std::vector<CExtToolControlBar*> arrUserBars;
        m_site.BarEnum(nullptr, &arrUserBars);
        return static_cast<int>(arrUserBars.size());
    }

    test_support::ToolBarServicesScope m_services;
    CHostFrame* m_pFrame = nullptr;
    HWND m_hFrame = nullptr;
    CExtToolControlBar m_standard;
    CExtToolControlBar m_report;
    CTestSite m_site;
};

// The sheet: its caption, the page's tab, and Cancel turned into the one
// "Close" button 10 pixels inside the bottom right corner, below the pages.
TEST_F(CustomizeFormTest, SheetHasOneCloseButtonBelowThePages)
{
    ASSERT_TRUE(m_site.EnableCustomization(m_pFrame, 0x3F));
    ASSERT_TRUE(Customize([&](CExtCustomizeForm& form) {
        CString sCaption;
        form.GetWindowText(sCaption);
        EXPECT_EQ("Customize", sCaption);
        EXPECT_EQ(m_hFrame, ::GetWindow(form.m_hWnd, GW_OWNER));
        CTabCtrl* pTabs = form.GetTabControl();
        ASSERT_NE(nullptr, pTabs);
        char szTab[64] = {};
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = szTab;
        item.cchTextMax = sizeof szTab;
        ASSERT_TRUE(pTabs->SendMessage(TCM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)));
        EXPECT_STREQ("Toolbars", szTab);

        for (const int nID : {IDOK, 0x3021, IDHELP})
        {
            const HWND hWndButton = ::GetDlgItem(form.m_hWnd, nID);
            EXPECT_TRUE(hWndButton == nullptr || !::IsWindowVisible(hWndButton)) << nID;
        }
        CWnd* pClose = form.GetDlgItem(IDCANCEL);
        ASSERT_NE(nullptr, pClose);
        CString sClose;
        pClose->GetWindowText(sClose);
        EXPECT_EQ("Close", sClose);
        EXPECT_TRUE(pClose->IsWindowVisible());
        EXPECT_TRUE(pClose->IsWindowEnabled());
        EXPECT_NE(0u, pClose->GetStyle() & BS_DEFPUSHBUTTON);
        const CRect rcSheet = ScreenRect(form);
        const CRect rcClose = ScreenRect(*pClose);
        EXPECT_EQ(rcSheet.right - 10, rcClose.right);
        EXPECT_EQ(rcSheet.bottom - 10, rcClose.bottom);
        EXPECT_LE(ScreenRect(*pTabs).bottom, rcClose.top);
        // The strip below the pages is one and a half buttons high.
        EXPECT_NEAR(rcSheet.bottom - ScreenRect(*pTabs).bottom, ::MulDiv(rcClose.Height(), 3, 2), 12);
    }));
}

// Close, the window's close command and Escape all end customize mode and
// take the dialog down.
TEST_F(CustomizeFormTest, ClosingTheDialogEndsCustomizeMode)
{
    ASSERT_TRUE(m_site.EnableCustomization(m_pFrame, 0x7));
    const struct
    {
        const char* pszWay;
        std::function<void(CExtCustomizeForm&)> fnClose;
    } ways[] = {
        {"Close", [](CExtCustomizeForm& form) { form.GetDlgItem(IDCANCEL)->SendMessage(BM_CLICK); }},
        {"SC_CLOSE", [](CExtCustomizeForm& form) { form.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"Escape",
         [](CExtCustomizeForm& form) {
             CExtCustomizePageToolbars* pPage = ToolbarsPageOf(form);
             pPage->m_listBars.SetFocus();
             ::PostMessageA(pPage->m_listBars.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
         }},
    };
    for (const auto& way : ways)
    {
        HWND hWndForm = nullptr;
        ASSERT_TRUE(Customize(
            [&](CExtCustomizeForm& form) {
                hWndForm = form.m_hWnd;
                way.fnClose(form);
            },
            false))
            << way.pszWay;
        EXPECT_FALSE(m_site.IsCustomizeMode()) << way.pszWay;
        EXPECT_FALSE(::IsWindow(hWndForm)) << way.pszWay;
    }
}

// A dialog that refuses to close stays; once it agrees, its window goes and
// the object deletes itself with its pages.
TEST_F(CustomizeFormTest, QueryCanCloseDecidesAndTheFormDeletesItself)
{
    class CCountingForm : public CExtCustomizeForm
    {
    public:
        explicit CCountingForm(bool* pbDeleted) : m_pbDeleted(pbDeleted) {}
        ~CCountingForm() override { *m_pbDeleted = true; }
        bool QueryCanClose() override
        {
            ++m_nAsked;
            return m_bAllow;
        }
        bool* m_pbDeleted;
        bool m_bAllow = false;
        int m_nAsked = 0;
    };
    bool bDeleted = false;
    auto* pForm = new CCountingForm(&bDeleted);
    pForm->AddPageOwned(new CExtCustomizePageToolbars);
    ASSERT_TRUE(pForm->Create(m_pFrame));
    const HWND hWndForm = pForm->m_hWnd;
    pForm->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    test_support::PumpPending();
    ASSERT_TRUE(::IsWindow(hWndForm));
    EXPECT_EQ(1, pForm->m_nAsked);
    pForm->m_bAllow = true;
    ::SendMessageA(::GetDlgItem(hWndForm, IDCANCEL), BM_CLICK, 0, 0);
    EXPECT_TRUE(test_support::PumpUntil([&] { return !::IsWindow(hWndForm); }, 5000));
    EXPECT_TRUE(bDeleted);
}

// The site's options choose the page and its buttons; the menu-context box
// shows only with two contexts or more, on the current context.
TEST_F(CustomizeFormTest, OptionsAndContextsShapeTheToolbarsPage)
{
    const struct
    {
        DWORD dwOptions;
        int nContexts;
        bool bUserBarButtons; // Create, Rename, Delete
        bool bReset;
        bool bResetInCreatePlace;
        bool bMenuBox;
    } cases[] = {
        {0x07, 0, true, true, false, false}, {0x03, 1, false, true, true, false}, {0x05, 2, true, false, false, true},
        {0x01, 3, false, false, true, true}, {0x3F, 1, true, true, false, false},
    };
    for (const auto& c : cases)
    {
        m_site.UnhookAllWindows();
        m_site.RemoveAll();
        ASSERT_TRUE(m_site.EnableCustomization(m_pFrame, c.dwOptions));
        for (int i = 0; i < c.nContexts; ++i)
            m_site.AddMenuContext(nullptr, i == 0 ? "Principal" : i == 1 ? "Documento" : "Leilão");
        if (c.nContexts >= 2)
            m_site.MenuContextSetCurrent(m_site.MenuContextGetAt(1));
        ASSERT_TRUE(Customize([&](CExtCustomizeForm& form) {
            CExtCustomizePageToolbars* pPage = ToolbarsPageOf(form);
            ASSERT_NE(nullptr, pPage);
            EXPECT_EQ(c.bUserBarButtons, IsShown(pPage->m_btnCreate)) << c.dwOptions;
            EXPECT_EQ(c.bUserBarButtons, IsShown(pPage->m_btnRename)) << c.dwOptions;
            EXPECT_EQ(c.bUserBarButtons, IsShown(pPage->m_btnDelete)) << c.dwOptions;
            EXPECT_EQ(c.bReset, IsShown(pPage->m_btnReset)) << c.dwOptions;
            EXPECT_EQ(c.bResetInCreatePlace, ScreenRect(pPage->m_btnReset) == ScreenRect(pPage->m_btnCreate))
                << c.dwOptions;
            EXPECT_EQ(c.bMenuBox, IsShown(pPage->m_comboMenu)) << c.nContexts;
            EXPECT_EQ(c.bMenuBox, IsShown(*pPage->GetDlgItem(IDC_EXT_CUSTOMIZE_MENU_LABEL))) << c.nContexts;
            EXPECT_EQ(c.nContexts, pPage->m_comboMenu.GetCount());
            if (c.nContexts > 0)
            {
                EXPECT_EQ(c.nContexts >= 2 ? 1 : 0, pPage->m_comboMenu.GetCurSel());
            }
            // Both tool bars are listed, by their commands' texts without "&".
            ASSERT_EQ(2, pPage->m_listBars.GetCount());
            EXPECT_EQ("Padrão", LineText(pPage->m_listBars, pPage->m_listBars.FindBar(&m_standard)));
            EXPECT_EQ("Relatório", LineText(pPage->m_listBars, pPage->m_listBars.FindBar(&m_report)));
        })) << c.dwOptions;
    }

    // Without the Toolbars option the page is not there.
    m_site.UnhookAllWindows();
    m_site.RemoveAll();
    ASSERT_TRUE(m_site.EnableCustomization(m_pFrame, 0x3E));
    const HWND hWndForm = m_site.CreateCustomizeForm();
    auto* pForm = dynamic_cast<CExtCustomizeForm*>(CWnd::FromHandlePermanent(hWndForm));
    if (pForm != nullptr)
    {
        EXPECT_EQ(nullptr, ToolbarsPageOf(*pForm));
        pForm->DestroyWindow();
    }
}

// The option bits choose the pages, always in the order Toolbars, Commands,
// Keyboard, Options.
TEST_F(CustomizeFormTest, OptionBitsChooseThePages)
{
    const struct
    {
        DWORD dwOptions;
        const char* pszPages; // T, C, K, O
    } cases[] = {
        {0x3F, "TCKO"}, {0x01, "T"}, {0x02, "C"}, {0x08, "K"}, {0x20, "O"}, {0x2A, "CKO"}, {0x09, "TK"},
    };
    for (const auto& c : cases)
    {
        m_site.UnhookAllWindows();
        m_site.RemoveAll();
        ASSERT_TRUE(m_site.EnableCustomization(m_pFrame, c.dwOptions));
        m_site.AddMenuContext(nullptr, "Principal");
        ASSERT_TRUE(Customize([&](CExtCustomizeForm& form) {
            std::string sPages;
            for (int i = 0; i < form.GetPageCount(); ++i)
            {
                CPropertyPage* pPage = form.GetPage(i);
                sPages += dynamic_cast<CExtCustomizePageToolbars*>(pPage) != nullptr   ? 'T'
                          : dynamic_cast<CExtCustomizePageCommands*>(pPage) != nullptr ? 'C'
                          : dynamic_cast<CExtCustomizePageKeyboard*>(pPage) != nullptr ? 'K'
                          : dynamic_cast<CExtCustomizePageParms*>(pPage) != nullptr    ? 'O'
                                                                                       : '?';
            }
            EXPECT_EQ(c.pszPages, sPages) << c.dwOptions;
        })) << c.dwOptions;
    }
}

// Choosing another context in the box makes it current; a refresh keeps the
// chosen name selected.
TEST_F(CustomizeFormTest, MenuBoxChoosesTheCurrentContext)
{
    ASSERT_TRUE(m_site.EnableCustomization(m_pFrame, 0x7));
    m_site.AddMenuContext(nullptr, "Principal");
    m_site.AddMenuContext(nullptr, "Documento");
    ASSERT_TRUE(Customize([&](CExtCustomizeForm& form) {
        CExtCustomizePageToolbars* pPage = ToolbarsPageOf(form);
        ASSERT_NE(nullptr, pPage);
        pPage->m_comboMenu.SetCurSel(1);
        pPage->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EXT_CUSTOMIZE_MENU_COMBO, CBN_SELENDOK),
                           reinterpret_cast<LPARAM>(pPage->m_comboMenu.m_hWnd));
        EXPECT_EQ(m_site.MenuContextGetAt(1), m_site.MenuContextGetCurrent());
        m_site.MenuContextSetCurrent(m_site.MenuContextGetAt(0));
        m_site.SyncCustomizeForm();
        EXPECT_EQ(1, pPage->m_comboMenu.GetCurSel());
    }));
}

// A user bar: created through the name dialog (trimmed, listed without "&",
// shown and selected), renamed in place, deleted after the question; No
// keeps it.
TEST_F(CustomizeFormTest, UserBarIsCreatedRenamedAndDeleted)
{
    CAnsweringMessageBox box;
    CExtServices::Scope<CExtMessageBoxServices> scope(&box);
    ASSERT_TRUE(m_site.EnableCustomization(m_pFrame, 0x7));
    ASSERT_TRUE(Customize([&](CExtCustomizeForm& form) {
        CExtCustomizePageToolbars* pPage = ToolbarsPageOf(form);
        ASSERT_NE(nullptr, pPage);
        CExtCustomizeToolbarsListBox& list = pPage->m_listBars;
        {
            CNameDialogAnswer answer("New Toolbar", "  &Minha barra ");
            pPage->m_btnCreate.SendMessage(BM_CLICK);
            EXPECT_TRUE(answer.m_bAnswered);
            EXPECT_EQ("", answer.m_sInitial);
        }
        ASSERT_EQ(1, UserBarCount());
        ASSERT_EQ(3, list.GetCount());
        EXPECT_EQ(2, list.GetCurSel());
        EXPECT_EQ("Minha barra", LineText(list, 2));
        CExtToolControlBar* pUser = pPage->m_pSelectedBar;
        ASSERT_NE(nullptr, pUser);
        EXPECT_EQ(static_cast<CExtControlBar*>(pUser), list.GetBarAt(2));
        EXPECT_TRUE(pUser->IsVisible());
        EXPECT_EQ(1, list.GetCheck(2));
        EXPECT_TRUE(pPage->m_btnRename.IsWindowEnabled());
        EXPECT_TRUE(pPage->m_btnDelete.IsWindowEnabled());
        EXPECT_FALSE(pPage->m_btnReset.IsWindowEnabled());

        {
            CNameDialogAnswer answer("Rename Toolbar", "Outra &barra");
            pPage->m_btnRename.SendMessage(BM_CLICK);
            EXPECT_EQ("&Minha barra", answer.m_sInitial); // the command's text
        }
        ASSERT_EQ(3, list.GetCount());
        EXPECT_EQ(2, list.GetCurSel());
        EXPECT_EQ("Outra barra", LineText(list, 2));
        EXPECT_EQ(1, list.GetCheck(2));
        CString sWindowText;
        pUser->GetWindowText(sWindowText);
        EXPECT_EQ("Outra barra", sWindowText);

        box.m_nAnswer = IDNO;
        pPage->m_btnDelete.SendMessage(BM_CLICK);
        ASSERT_EQ(1u, box.m_shown.size());
        EXPECT_EQ("Are you sure you want to delete the 'Outra barra' toolbar?", box.m_shown[0]);
        EXPECT_EQ(UINT(MB_YESNO), box.m_nStyle & 0xF);
        EXPECT_EQ(1, UserBarCount());
        EXPECT_EQ(3, list.GetCount());

        box.m_nAnswer = IDYES;
        pPage->m_btnDelete.SendMessage(BM_CLICK);
        EXPECT_EQ(0, UserBarCount());
        ASSERT_EQ(2, list.GetCount());
        EXPECT_EQ(-1, list.FindBar(pUser));
        EXPECT_EQ(0, list.GetCurSel());
        EXPECT_NE(pUser, pPage->m_pSelectedBar);

        // Cancel in the name dialog creates nothing.
        CNameDialogAnswer answer("New Toolbar", "Nada", IDCANCEL);
        pPage->m_btnCreate.SendMessage(BM_CLICK);
        EXPECT_TRUE(answer.m_bAnswered);
        EXPECT_EQ(0, UserBarCount());
        EXPECT_EQ(2, list.GetCount());
    }));
}

// Reset asks with the bar's name and, on Yes, brings the bar's buttons back;
// it is offered only for a program's bar, Rename and Delete only for a
// user's.
TEST_F(CustomizeFormTest, ResetAsksAndRestoresTheBar)
{
    CAnsweringMessageBox box;
    CExtServices::Scope<CExtMessageBoxServices> scope(&box);
    ASSERT_TRUE(m_site.EnableCustomization(m_pFrame, 0x7));
    CExtCustomizeCmdTreeNode* pActive = nullptr;
    ASSERT_TRUE(m_site.BarGetInfo(&m_report, &pActive));
    ASSERT_TRUE(Customize([&](CExtCustomizeForm& form) {
        pActive->RemoveNodes(0, 1);
        m_report.SetButtonsFromNode(pActive);
        const int nButtons = m_report.GetButtonsCount();
        CExtCustomizePageToolbars* pPage = ToolbarsPageOf(form);
        ASSERT_NE(nullptr, pPage);
        const int nLine = pPage->m_listBars.FindBar(&m_report);
        ASSERT_GE(nLine, 0);
        ClickLineText(pPage->m_listBars, nLine);
        EXPECT_EQ(&m_report, pPage->m_pSelectedBar);
        CString sSiteName;
        ASSERT_TRUE(m_site.BarGetInfo(&m_report, nullptr, nullptr, &sSiteName));
        EXPECT_EQ(std::string(sSiteName.GetString()), std::string(pPage->m_sBarName.GetString()));
        EXPECT_TRUE(pPage->m_btnReset.IsWindowEnabled());
        EXPECT_FALSE(pPage->m_btnRename.IsWindowEnabled());
        EXPECT_FALSE(pPage->m_btnDelete.IsWindowEnabled());

        box.m_nAnswer = IDNO;
        pPage->m_btnReset.SendMessage(BM_CLICK);
        ASSERT_EQ(1u, box.m_shown.size());
        EXPECT_EQ("Reset changes made to 'Barra relatório' toolbar?", box.m_shown[0]);
        EXPECT_EQ(nButtons, m_report.GetButtonsCount());
        box.m_nAnswer = IDYES;
        pPage->m_btnReset.SendMessage(BM_CLICK);
        EXPECT_EQ(nButtons + 1, m_report.GetButtonsCount());
    }));
}

// A click on a line's box or Space shows a hidden bar at once and hides a
// shown one; a bar that hides elsewhere loses its check. A bar whose command
// reports a state through the host follows that state, not its visibility.
TEST_F(CustomizeFormTest, ChecksShowAndHideTheBars)
{
    ASSERT_TRUE(m_site.EnableCustomization(m_pFrame, 0x7));
    // The report bar's command agrees with its visibility until the test
    // says otherwise (every change of a check applies all the checks).
    m_pFrame->m_bReportChecked = true;
    ASSERT_TRUE(Customize([&](CExtCustomizeForm& form) {
        CExtCustomizePageToolbars* pPage = ToolbarsPageOf(form);
        ASSERT_NE(nullptr, pPage);
        CExtCustomizeToolbarsListBox& list = pPage->m_listBars;
        const int nStandard = list.FindBar(&m_standard);
        const int nReport = list.FindBar(&m_report);
        ASSERT_GE(nStandard, 0);
        ASSERT_GE(nReport, 0);
        EXPECT_EQ(1, list.GetCheck(nStandard));

        // Hidden by the frame: the dialog hears of it and unchecks the line.
        m_pFrame->ShowControlBar(&m_standard, FALSE, FALSE);
        EXPECT_TRUE(test_support::PumpUntil([&] { return list.GetCheck(nStandard) == 0; }, 5000));

        ClickLineBox(list, nStandard);
        EXPECT_EQ(1, list.GetCheck(nStandard));
        EXPECT_TRUE(m_standard.IsVisible()); // at once, no layout pass needed
        list.SetCurSel(nStandard);
        PressSpace(list);
        EXPECT_EQ(0, list.GetCheck(nStandard));
        EXPECT_FALSE(m_standard.IsVisible());
        PressSpace(list);
        EXPECT_TRUE(m_standard.IsVisible());

        // The report bar is shown, but its command reports "not checked":
        // unchecking agrees with the command, so nothing is sent.
        ASSERT_TRUE(m_report.IsVisible());
        EXPECT_EQ(0, m_pFrame->m_nReportCommands);
        EXPECT_EQ(1, list.GetCheck(nReport));
        m_pFrame->m_bReportChecked = false;
        list.SetCurSel(nReport);
        PressSpace(list);
        EXPECT_EQ(0, m_pFrame->m_nReportCommands);
        EXPECT_TRUE(m_report.IsVisible());
        // Now it reports "checked": checking agrees, unchecking sends the
        // command.
        m_pFrame->m_bReportChecked = true;
        PressSpace(list);
        EXPECT_EQ(0, m_pFrame->m_nReportCommands);
        PressSpace(list);
        EXPECT_EQ(1, m_pFrame->m_nReportCommands);
    }));
}

// hWnd lies above hWndOther in the window order the platform reports.
bool IsAbove(HWND hWnd, HWND hWndOther)
{
    for (HWND h = ::GetWindow(hWndOther, GW_HWNDPREV); h != nullptr; h = ::GetWindow(h, GW_HWNDPREV))
        if (h == hWnd)
            return true;
    return false;
}

// The pixels of a top-level window the screen shows differently from the
// window's own picture: more than a few when another window covers it on
// the display, whatever the platform's window order says.
int PixelsCoveredOnTheScreen(HWND hWnd)
{
    test_support::PixelCapture own;
    if (!own.CaptureWindow(hWnd, false))
        return -1;
    CRect rc;
    ::GetWindowRect(hWnd, &rc);
    HDC hScreen = ::GetDC(nullptr);
    test_support::PixelCapture screen;
    const bool bScreen = screen.CaptureDC(hScreen, rc);
    ::ReleaseDC(nullptr, hScreen);
    if (!bScreen || screen.Width() != own.Width() || screen.Height() != own.Height())
        return -1;
    // What the windows above it in the window order cover is theirs.
    std::vector<CRect> arrAbove;
    for (HWND h = ::GetWindow(hWnd, GW_HWNDPREV); h != nullptr; h = ::GetWindow(h, GW_HWNDPREV))
        if (::IsWindowVisible(h))
        {
            CRect rcAbove;
            ::GetWindowRect(h, &rcAbove);
            arrAbove.push_back(rcAbove);
        }
    int nDiffering = 0;
    for (int y = 0; y < own.Height(); ++y)
        for (int x = 0; x < own.Width(); ++x)
        {
            const CPoint pt(rc.left + x, rc.top + y);
            bool bCovered = false;
            for (const CRect& rcAbove : arrAbove)
                bCovered = bCovered || rcAbove.PtInRect(pt);
            if (!bCovered && own.GetPixel(x, y) != screen.GetPixel(x, y))
                ++nDiffering;
        }
    return nDiffering;
}

// A point of the frame's client area that no other top-level window covers.
CPoint UncoveredFramePoint(HWND hFrame)
{
    CRect rc;
    ::GetClientRect(hFrame, &rc);
    ::MapWindowPoints(hFrame, nullptr, reinterpret_cast<LPPOINT>(&rc), 2);
    for (int y = rc.bottom - 12; y > rc.top; y -= 16)
        for (int x = rc.left + 12; x < rc.right; x += 16)
            if (::GetAncestor(::WindowFromPoint(CPoint(x, y)), GA_ROOT) == hFrame)
                return CPoint(x, y);
    return CPoint(-1, -1);
}

// A point of a floating bar's caption that no other top-level window covers
// (the Customize dialog may cover the frame's left part).
CPoint UncoveredCaptionPoint(HWND hMini)
{
    CRect rc;
    ::GetWindowRect(hMini, &rc);
    for (int y = rc.top + 2; y < rc.top + 20; y += 4)
        for (int x = rc.left + 12; x < rc.right - 40; x += 8)
            if (::WindowFromPoint(CPoint(x, y)) == hMini &&
                ::SendMessageA(hMini, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCAPTION)
                return CPoint(x, y);
    return CPoint(-1, -1);
}

// A click at a point of the screen, once the point is over hWnd's window.
void ClickAt(HWND hWnd, CPoint pt)
{
    test_support::MoveOver(hWnd, pt);
    test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
    test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    test_support::Settle();
}

// In customize mode the Customize dialog and the floating tool bars' frames
// stay above the frame, in the window order the platform reports and on the
// screen: after a click on the frame, a click on a floating bar's caption
// (which leaves the bar in its frame) and then on the frame, and the dialog
// dragged by its caption; after customize mode the floating bars are still
// above it.
TEST_F(CustomizeFormTest, TheDialogAndFloatingBarsStayAboveTheFrame)
{
    ASSERT_TRUE(m_site.EnableCustomization(m_pFrame, 0x7));
    m_pFrame->FloatControlBar(&m_report, CPoint(520, 360));
    m_pFrame->FloatControlBar(&m_standard, CPoint(520, 420));
    m_pFrame->RecalcLayout();
    test_support::PumpPending();
    const HWND hFrame = m_hFrame;
    const auto MiniFrames = [&] {
        std::vector<HWND> arr;
        for (CExtToolControlBar* pBar : {&m_report, &m_standard})
        {
            CFrameWnd* pMini = pBar->GetParentFrame();
            arr.push_back(pMini != nullptr && pMini != m_pFrame ? pMini->m_hWnd : nullptr);
        }
        return arr;
    };
    const auto ExpectAbove = [&](const char* pszWhen, HWND hForm) {
        SCOPED_TRACE(pszWhen);
        // What the display raises late is put back by the dialog's timer.
        test_support::PumpUntil(
            [&] {
                bool bAbove = hForm == nullptr || IsAbove(hForm, hFrame);
                for (const HWND hMini : MiniFrames())
                    bAbove =
                        bAbove && hMini != nullptr && IsAbove(hMini, hFrame) && PixelsCoveredOnTheScreen(hMini) == 0;
                return bAbove;
            },
            5000);
        if (hForm != nullptr)
        {
            EXPECT_TRUE(::IsWindowVisible(hForm));
            EXPECT_TRUE(IsAbove(hForm, hFrame)) << "the Customize dialog";
        }
        for (const HWND hMini : MiniFrames())
        {
            ASSERT_NE(nullptr, hMini) << "the bar floats";
            EXPECT_TRUE(::IsWindowVisible(hMini));
            EXPECT_EQ(hFrame, ::GetWindow(hMini, GW_OWNER));
            EXPECT_TRUE(IsAbove(hMini, hFrame)) << "a floating bar's frame";
            // And so on the screen.
            EXPECT_EQ(0, PixelsCoveredOnTheScreen(hMini)) << "a floating bar's frame on the screen";
        }
    };
    const std::vector<HWND> arrBefore = MiniFrames();
    ASSERT_TRUE(Customize([&](CExtCustomizeForm& form) {
        test_support::PumpPending();
        const HWND hForm = form.m_hWnd;
        ::SetWindowPos(hForm, nullptr, 60, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        test_support::PumpPending();
        const CPoint ptFrame = UncoveredFramePoint(hFrame);
        ASSERT_GE(ptFrame.x, 0);
        ExpectAbove("customize mode", hForm);

        ClickAt(hFrame, ptFrame);
        ExpectAbove("a click on the frame", hForm);

        const CPoint ptBarCaption = UncoveredCaptionPoint(MiniFrames()[0]);
        ASSERT_GE(ptBarCaption.x, 0) << "a floating bar's caption shows beside the dialog";
        ClickAt(MiniFrames()[0], ptBarCaption);
        EXPECT_EQ(arrBefore, MiniFrames()) << "a click leaves the bar in its frame";
        ClickAt(hFrame, ptFrame);
        ExpectAbove("a click on a bar's caption, then on the frame", hForm);

        // The dialog dragged by its caption.
        CRect rcForm;
        ::GetWindowRect(hForm, &rcForm);
        const CPoint ptCaption(rcForm.left + 40, rcForm.top + ::GetSystemMetrics(SM_CYFRAME) + 6);
        ASSERT_EQ(HTCAPTION, ::SendMessageA(hForm, WM_NCHITTEST, 0, MAKELPARAM(ptCaption.x, ptCaption.y)));
        test_support::StepScript script;
        script.Add([&] { test_support::MouseMoveTo(ptCaption); });
        script.AddUntil([&] { return test_support::PointerOver(hForm, ptCaption); });
        script.Add([] { test_support::MouseButton(MOUSEEVENTF_LEFTDOWN); });
        script.Add([&] { test_support::MouseMoveTo(ptCaption + CSize(20, 10)); });
        script.Add([&] { test_support::MouseMoveTo(ptCaption + CSize(40, 20)); });
        script.Add([] { test_support::MouseButton(MOUSEEVENTF_LEFTUP); });
        script.Run();
        EXPECT_FALSE(script.TimedOut());
        ExpectAbove("the dialog moved", hForm);
        ClickAt(hFrame, UncoveredFramePoint(hFrame));
        ExpectAbove("the dialog moved, then a click on the frame", hForm);
    }));
    test_support::PumpPending();
    ExpectAbove("after customize mode", nullptr);
    ClickAt(hFrame, UncoveredFramePoint(hFrame));
    ExpectAbove("after customize mode and a click on the frame", nullptr);
}

// The name dialog trims the name; a blank one is refused with the message
// and the dialog stays open with the focus in the name.
TEST_F(CustomizeFormTest, BlankNameIsRefused)
{
    CAnsweringMessageBox box;
    box.m_nAnswer = IDOK;
    CExtServices::Scope<CExtMessageBoxServices> scope(&box);
    CExtCustomizeDlgToolbarName dlg(IDD_EXT_CUSTOMIZE_NEW_BAR, m_pFrame);
    bool bStayedOpen = false;
    bool bFocusInName = false;
    const int nResult =
        test_support::ModalSteps::Run(dlg, {[](HWND hDlg) {
                                                ::SetDlgItemTextA(hDlg, IDC_EXT_CUSTOMIZE_BAR_NAME, "   ");
                                                ::SendMessageA(::GetDlgItem(hDlg, IDOK), BM_CLICK, 0, 0);
                                            },
                                            [&](HWND hDlg) {
                                                bStayedOpen = ::IsWindowVisible(hDlg) != FALSE;
                                                bFocusInName =
                                                    ::GetFocus() == ::GetDlgItem(hDlg, IDC_EXT_CUSTOMIZE_BAR_NAME);
                                                ::SetDlgItemTextA(hDlg, IDC_EXT_CUSTOMIZE_BAR_NAME, "  Nova barra  ");
                                                ::SendMessageA(::GetDlgItem(hDlg, IDOK), BM_CLICK, 0, 0);
                                            }});
    EXPECT_EQ(IDOK, nResult);
    EXPECT_TRUE(bStayedOpen);
    EXPECT_TRUE(bFocusInName);
    ASSERT_EQ(1u, box.m_shown.size());
    EXPECT_EQ("Toolbar name can not be blank. Type a name.", box.m_shown[0]);
    EXPECT_EQ(UINT(MB_OK), box.m_nStyle & 0xF);
    EXPECT_EQ("Nova barra", std::string(dlg.m_sName.GetString()));
}

// Every control of the templates where its dialog units put it, in
// template order, with its class and id.
struct ControlPlace
{
    int nID;
    const char* pszClass;
    int x, y, cx, cy; // dialog units; cy 0: a combo box's drop height, not compared
};

void ExpectPlaces(HWND hWndDialog, const std::vector<ControlPlace>& places, const char* pszWhat)
{
    HWND hWnd = ::GetWindow(hWndDialog, GW_CHILD);
    for (const ControlPlace& place : places)
    {
        ASSERT_NE(nullptr, hWnd) << pszWhat << " " << place.nID;
        char szClass[32] = {};
        ::GetClassNameA(hWnd, szClass, sizeof szClass);
        EXPECT_STRCASEEQ(place.pszClass, szClass) << pszWhat << " " << place.nID;
        EXPECT_EQ(place.nID, static_cast<int>(static_cast<short>(::GetDlgCtrlID(hWnd)))) << pszWhat;
        // The dialog manager maps the position and the size each on its
        // own: left, top from x, y; width, height from cx, cy.
        RECT rcUnits = {place.x, place.y, place.cx, place.cy};
        ::MapDialogRect(hWndDialog, &rcUnits);
        const RECT rc = test_support::WindowRectIn(hWnd, hWndDialog);
        EXPECT_EQ(rcUnits.left, rc.left) << pszWhat << " " << place.nID;
        EXPECT_EQ(rcUnits.top, rc.top) << pszWhat << " " << place.nID;
        EXPECT_EQ(rcUnits.right, rc.right - rc.left) << pszWhat << " " << place.nID;
        if (place.cy != 0)
        {
            EXPECT_EQ(rcUnits.bottom, rc.bottom - rc.top) << pszWhat << " " << place.nID;
        }
        hWnd = ::GetWindow(hWnd, GW_HWNDNEXT);
    }
    EXPECT_EQ(nullptr, hWnd) << pszWhat << ": more controls than the template has";
}

TEST_F(CustomizeFormTest, TemplateControlsSitWhereTheirDialogUnitsSay)
{
    ASSERT_TRUE(m_site.EnableCustomization(m_pFrame, 0x7));
    ASSERT_TRUE(Customize([&](CExtCustomizeForm& form) {
        CExtCustomizePageToolbars* pPage = ToolbarsPageOf(form);
        ASSERT_NE(nullptr, pPage);
        const std::vector<ControlPlace> places = {
            {-1, "Static", 7, 7, 189, 8},
            {IDC_EXT_CUSTOMIZE_BAR_LIST, "ListBox", 7, 19, 189, 114},
            {IDC_EXT_CUSTOMIZE_BAR_CREATE, "Button", 200, 19, 93, 15},
            {IDC_EXT_CUSTOMIZE_BAR_RENAME, "Button", 200, 38, 93, 15},
            {IDC_EXT_CUSTOMIZE_BAR_DELETE, "Button", 200, 57, 93, 15},
            {IDC_EXT_CUSTOMIZE_BAR_RESET, "Button", 200, 76, 93, 15},
            {IDC_EXT_CUSTOMIZE_MENU_LABEL, "Static", 200, 109, 93, 8},
            {IDC_EXT_CUSTOMIZE_MENU_COMBO, "ComboBox", 200, 120, 93, 0},
        };
        ExpectPlaces(pPage->m_hWnd, places, "Toolbars page");
        // (The list box drops WS_VSCROLL itself while it needs no scroll bar.)
        const DWORD dwListStyles = LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
        EXPECT_EQ(dwListStyles, pPage->m_listBars.GetStyle() & dwListStyles);
        EXPECT_EQ(DWORD(CBS_DROPDOWNLIST), pPage->m_comboMenu.GetStyle() & 0x3);
    }));

    for (const UINT nID : {UINT(IDD_EXT_CUSTOMIZE_NEW_BAR), UINT(IDD_EXT_CUSTOMIZE_RENAME_BAR)})
    {
        CExtCustomizeDlgToolbarName dlg(nID, m_pFrame);
        ASSERT_TRUE(dlg.Create(nID, m_pFrame));
        CString sCaption;
        dlg.GetWindowText(sCaption);
        EXPECT_EQ(nID == IDD_EXT_CUSTOMIZE_NEW_BAR ? "New Toolbar" : "Rename Toolbar", sCaption);
        CRect rcClient;
        dlg.GetClientRect(&rcClient);
        CRect rcUnits(0, 0, 186, 68);
        dlg.MapDialogRect(&rcUnits);
        EXPECT_EQ(rcUnits.Size(), rcClient.Size());
        const std::vector<ControlPlace> places = {
            {-1, "Static", 7, 7, 172, 8},
            {IDC_EXT_CUSTOMIZE_BAR_NAME, "Edit", 7, 21, 172, 15},
            {IDOK, "Button", 38, 46, 50, 15},
            {IDCANCEL, "Button", 96, 46, 50, 15},
        };
        ExpectPlaces(dlg.m_hWnd, places, "name dialog");
        EXPECT_NE(0u, dlg.GetDlgItem(IDC_EXT_CUSTOMIZE_BAR_NAME)->GetStyle() & ES_AUTOHSCROLL);
        EXPECT_EQ(DWORD(BS_DEFPUSHBUTTON), dlg.GetDlgItem(IDOK)->GetStyle() & 0xF);
        dlg.DestroyWindow();
    }
}

// The strings come from the toolkit's resources (not the fallbacks).
TEST(CustomizeFormStrings, AreInTheToolkitResources)
{
    const struct
    {
        UINT nID;
        const char* pszText;
    } strings[] = {
        {IDS_EXT_CUSTOMIZE_FORM_CAPTION, "Customize"},
        {IDS_EXT_CUSTOMIZE_PAGE_TOOLBARS, "Toolbars"},
        {IDS_EXT_CUSTOMIZE_FORM_CLOSE, "Close"},
        {IDS_EXT_CUSTOMIZE_BLANK_BAR_NAME, "Toolbar name can not be blank. Type a name."},
        {IDS_EXT_CUSTOMIZE_DELETE_BAR_QUERY, "Are you sure you want to delete the '%s' toolbar?"},
    };
    for (const auto& s : strings)
    {
        CString sText;
        EXPECT_TRUE(g_ResourceManager->LoadString(sText, s.nID)) << s.nID;
        EXPECT_EQ(s.pszText, std::string(sText.GetString())) << s.nID;
    }
}

} // namespace customize_form_test
