// The Customize dialog's Commands, Keyboard and Options pages, each hosted
// in a plain toolkit property sheet over a frame whose customization site
// serves it: the template rectangles, the command list's line heights and
// drag (real mouse input), lines the list refuses, the key assignments with
// the "used by" text, and the options with their dependencies.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/toolkit/base/pinned_locale.h"
#include "tests/support/pixel_capture.h"
#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/toolbar/toolbar_services_scope.h"
#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/base/res_dlg.h"
#include "toolkit/base/services.h"
#include "toolkit/frame/message_box_services.h"
#include "toolkit/menu/popup_base_wnd.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/toolbar/customize/customize_form.h"
#include "toolkit/toolbar/customize/customize_form_ids.h"
#include "toolkit/toolbar/customize/customize_key_map.h"
#include "toolkit/toolbar/customize/customize_page_commands.h"
#include "toolkit/toolbar/customize/customize_page_keyboard.h"
#include "toolkit/toolbar/customize/customize_page_parms.h"
#include "toolkit/toolbar/customize/customize_pages_ids.h"
#include "toolkit/toolbar/tool_control_bar.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

namespace customize_pages_test {

// The name keys the command manager's profile. SetUp creates it and TearDown removes it, so every
// test starts from freshly allocated commands.
constexpr char kProfile[] = "customize_pages_test";
constexpr char kCategory[] = "Arquivo";
constexpr UINT kFirstCmd = 100;
constexpr int kCommands = 4;

// The pages run while the site is in customize mode; the test stands in for
// the mode's loop.
class CPagesSite : public CExtCustomizeSite
{
public:
    // Sets the mode's bit directly and starts no message loop, so the test body keeps control and
    // pumps messages itself. StopShowing has to take the bit away again before the site is
    // dismantled.
    void ShowAsCustomizing() { m_nState |= STATE_CUSTOMIZE_MODE; }
    // The complement is computed as an int, so the cast brings the mask back to the width of the
    // state byte. The other state bits survive.
    void StopShowing() { m_nState &= static_cast<BYTE>(~STATE_CUSTOMIZE_MODE); }
    // Refuses the one command named by m_nRefused and leaves other decisions to the base class. A
    // null item skips the comparison and goes to the base as well.
    bool IsCommandAllowed(CExtCmdItem* pCmdItem) override
    {
        if (pCmdItem != nullptr && pCmdItem->m_nCmdID == m_nRefused)
            return false;
        return CExtCustomizeSite::IsCommandAllowed(pCmdItem);
    }
    // Records the request in place of a real drag, so a test can inspect what the list handed over
    // without a nested drag loop. GetCapture is sampled during the call, which lets the test see
    // whether the list had already let go of the mouse.
    bool DoDragCmdNode(ICustomizeDropSource* pSource, CExtCustomizeCmdTreeNode* pNodeBasic,
                       CExtCustomizeCmdTreeNode* pNode, const RECT& rcStart) override
    {
        m_arrDrags.push_back({pSource, pNodeBasic, pNode, CRect(rcStart), ::GetCapture()});
        return false;
    }
    // Counts the request and still performs it, so a test can tell exactly how many layouts an
    // option click caused.
    void RecalcFrameLayout() override
    {
        ++m_nRecalcs;
        CExtCustomizeSite::RecalcFrameLayout();
    }

    struct Drag
    {
        // The pointers are borrowed from the list and the site's command tree. They may be
        // followed only while the page is open and the site still holds its categories.
        ICustomizeDropSource* pSource;
        CExtCustomizeCmdTreeNode* pBasic;
        CExtCustomizeCmdTreeNode* pNode;
        CRect rc;
        HWND hWndCapture;
    };
    // 0 matches none of the fixture's commands, so nothing of theirs is refused by default. Set it
    // before a page opens, because the page fills its list on opening.
    UINT m_nRefused = 0;
    std::vector<Drag> m_arrDrags;
    int m_nRecalcs = 0;
};

// Answers every message box and keeps the last text and style.
class CAnsweringMessageBox : public CExtMessageBoxServices
{
public:
    // Returns the prepared answer at once, so a click sent with SendMessage comes back without
    // waiting for a user. It takes effect while a CExtServices::Scope holds it.
    int ShowMessageBox(HWND, LPCTSTR sMessage, LPCTSTR, UINT nStyle) override
    {
        m_sLast = sMessage;
        m_nStyle = nStyle;
        return m_nAnswer;
    }
    // The default answer declines, so a test has to ask for the destructive choice explicitly.
    int m_nAnswer = IDNO;
    CString m_sLast;
    UINT m_nStyle = 0;
};

// The settings the Options page edits, put back after each test.
struct SavedSettings
{
    // The initializers copy the settings when the object is constructed, so declare it before the
    // first change. The position in the array ties a value to its setting: the destructor reads
    // the same indexes, and a new entry must be added in both places.
    bool b[10] = {CExtPopupMenuWnd::g_bMenuExpanding,       CExtPopupMenuWnd::g_bMenuShowFullAfterDelay,
                  CExtPopupMenuWnd::g_bMenuHighlightRarely, CExtPopupMenuWnd::g_bMenuExpandAnimation,
                  CExtPopupMenuWnd::g_bMenuWithShadows,     CExtPopupMenuWnd::g_bMenuLargeIcons,
                  CExtToolControlBar::g_bLargeIcons,        CExtPopupMenuWnd::g_bMenuShowCoolTips,
                  CExtToolControlBar::g_bShowScreenTips,    CExtToolControlBar::g_bShowShortcutInTips};
    int nAnimation = CExtPopupMenuWnd::g_nDefAnimationType;
    // Runs at the end of the test even after a failed ASSERT, which returns early. Since these
    // settings are static, a changed value would otherwise reach the next test.
    ~SavedSettings()
    {
        CExtPopupMenuWnd::g_bMenuExpanding = b[0];
        CExtPopupMenuWnd::g_bMenuShowFullAfterDelay = b[1];
        CExtPopupMenuWnd::g_bMenuHighlightRarely = b[2];
        CExtPopupMenuWnd::g_bMenuExpandAnimation = b[3];
        CExtPopupMenuWnd::g_bMenuWithShadows = b[4];
        CExtPopupMenuWnd::g_bMenuLargeIcons = b[5];
        CExtToolControlBar::g_bLargeIcons = b[6];
        CExtPopupMenuWnd::g_bMenuShowCoolTips = b[7];
        CExtToolControlBar::g_bShowScreenTips = b[8];
        CExtToolControlBar::g_bShowShortcutInTips = b[9];
        CExtPopupMenuWnd::g_nDefAnimationType = nAnimation;
    }
};

// The fixture that puts one Customize page at a time, or the whole set, in a sheet over a real
// frame. A test calls EnableSite, adds a key context if it needs one, then declares the page and
// its closer. Options, flags and refusals must be set before the sheet opens, because the pages
// read them while they fill.
class CustomizePagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An MFC frame window deletes its own object when its window is destroyed, so TearDown
        // destroys the window and never deletes this pointer.
        m_pFrame = new CFrameWnd;
        ASSERT_TRUE(
            m_pFrame->Create(nullptr, "Personalização", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(20, 20, 700, 520)));
        // Kept beside the pointer because the handle can still be tested with IsWindow after the
        // frame object has deleted itself.
        m_hFrame = m_pFrame->m_hWnd;
        // The profile is bound to the frame's window, so the frame has to exist first.
        ASSERT_TRUE(g_CmdManager->SetupCommandProfile(kProfile, m_hFrame));
        for (int i = 0; i < kCommands; ++i)
        {
            const UINT nID = kFirstCmd + static_cast<UINT>(i);
            CExtCmdItem* pCmdItem = g_CmdManager->AllocCommand(kProfile, nID);
            ASSERT_NE(nullptr, pCmdItem);
            // The id goes into both texts, so a wrong command shows up in a failed comparison:
            // "Descrição 102" can come from command 102 alone.
            pCmdItem->m_sMenuText.Format("Comando %u", nID);
            pCmdItem->m_sTipStatus.Format("Descrição %u", nID);
        }
    }
    void TearDown() override
    {
        // The order matters: the sheet goes first because its pages use the site and its command
        // nodes. Then the mode ends, the site lets go of the windows and its contents, the frame
        // is destroyed, and the profile that held the commands goes last.
        CloseSheet();
        m_site.StopShowing();
        m_site.UnhookAllWindows();
        m_site.RemoveAll();
        if (::IsWindow(m_hFrame))
            ::DestroyWindow(m_hFrame);
        // Lets messages posted during the destruction run while the profile still exists.
        test_support::PumpPending();
        g_CmdManager->RemoveProfile(kProfile, true);
    }
    // The site with its one category of the four commands.
    void EnableSite(DWORD dwOptions)
    {
        // A failed ASSERT in a helper leaves only the helper, not the calling test. These macros
        // also need a function returning void, which is why EnableSite returns nothing.
        ASSERT_TRUE(m_site.EnableCustomization(m_pFrame, dwOptions));
        UINT ids[kCommands];
        for (int i = 0; i < kCommands; ++i)
            ids[i] = kFirstCmd + static_cast<UINT>(i);
        // Adds the ids in ascending order, which becomes the line order the tests rely on.
        m_site.CategoryAddCommands(kCategory, ids, kCommands, true);
        m_site.ShowAsCustomizing();
        ASSERT_TRUE(m_site.IsCustomizeMode());
    }
    // Destroys the sheet (and the pages' windows) while the pages live.
    struct SheetCloser
    {
        CustomizePagesTest* pTest;
        // Locals are destroyed in reverse order, so a closer declared after the page runs while
        // the page object is still alive. Swapped, the page object would go before the sheet that
        // refers to it.
        ~SheetCloser() { pTest->CloseSheet(); }
    };
    void CloseSheet()
    {
        // May be called repeatedly: a test can close early to open a second page, and the closer
        // and TearDown then find a null pointer and merely pump messages. The window goes before
        // the object, and GetSafeHwnd covers a sheet whose creation failed.
        if (m_pSheet != nullptr && m_pSheet->GetSafeHwnd() != nullptr)
            m_pSheet->DestroyWindow();
        delete m_pSheet;
        m_pSheet = nullptr;
        test_support::PumpPending();
    }
    // The page alone in a modeless sheet owned by the frame; the sheet goes
    // with the closer, which the caller declares after the page.
    [[nodiscard]] SheetCloser OpenSheet(CPropertyPage& page)
    {
        // The fixture owns the sheet until CloseSheet deletes it. The page stays the caller's,
        // because AddPage just stores its address.
        m_pSheet = new CExtResPS(IDS_EXT_CUSTOMIZE_PAGE_COMMANDS, m_pFrame);
        m_pSheet->AddPage(&page);
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(m_pSheet->Create(m_pFrame));
        // SWP_NOSIZE makes the two zeros count for nothing. The sheet is raised and brought to the
        // foreground because the mouse tests send real input, which goes to whatever window is on
        // top at that point.
        m_pSheet->SetWindowPos(&CWnd::wndTop, 60, 60, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        m_pSheet->SetForegroundWindow();
        test_support::PumpPending();
        EXPECT_NE(nullptr, page.m_hWnd);
        // The returned object becomes the caller's variable directly, so its destructor does not
        // run here. If the result were dropped, the sheet would close at the end of the call,
        // hence the nodiscard.
        return SheetCloser{this};
    }
    CString Text(CWnd& wnd)
    {
        CString s;
        wnd.GetWindowText(s);
        return s;
    }
    // The key Ctrl+K and its initial owner, command 100, in the one context.
    CExtCustomizeSite::CustomizeMenuContext* AddContextWithCtrlK()
    {
        // Call it after EnableSite and before a page opens, so that the Keyboard page finds a
        // current context to select. It returns null when the site refuses the context, which
        // callers check if they use the pointer.
        CExtCustomizeSite::CustomizeMenuContext* pContext = m_site.AddMenuContext(nullptr, "Principal", true);
        if (pContext == nullptr)
            return nullptr;
        // A table of one entry, Ctrl+K for command 100. Being the last table loaded, it is what
        // Reset All goes back to, whatever is assigned afterwards.
        ACCEL accel = {FVIRTKEY | FCONTROL, 'K', static_cast<WORD>(kFirstCmd)};
        pContext->SetAccelTable(::CreateAcceleratorTableA(&accel, 1));
        m_site.MenuContextSetCurrent(pContext);
        return pContext;
    }
    // A key pressed in the key field as the message loop hands it over.
    void TypeKey(CExtCustomizePageKeyboard& page, WORD nVirtKey)
    {
        // The message goes straight to PreTranslateMessage and never through the queue. No
        // modifier is held down by this, so any Ctrl in the resulting key comes from the field's
        // default modifiers.
        page.m_wndHotKey.SetFocus();
        MSG msg = {page.m_wndHotKey.m_hWnd, WM_KEYDOWN, nVirtKey, 1, 0, {0, 0}};
        page.m_wndHotKey.PreTranslateMessage(&msg);
    }
    void SelectCommandLine(CExtCustomizePageKeyboard& page, int nLine)
    {
        // SetCurSel sends no notification to the parent, so the page would not learn of the new
        // line. The LBN_SELCHANGE that a user's click would cause is therefore sent by hand.
        page.m_listCommands.SetCurSel(nLine);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EXT_CUSTOMIZE_COMMANDS, LBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(page.m_listCommands.m_hWnd));
    }
    // The same key as the accelerator in AddContextWithCtrlK. Their packed forms are equal, so
    // this value can look it up in the context.
    static CExtCustomizeSite::CCmdKeyInfo CtrlK()
    {
        return CExtCustomizeSite::CCmdKeyInfo(
            CExtCustomizeSite::CCmdKeyInfo::FLAG_VIRTKEY | CExtCustomizeSite::CCmdKeyInfo::FLAG_CTRL, 'K');
    }
    // The control must exist on the page, because the result of GetDlgItem is used without a
    // check.
    static bool Enabled(CWnd& page, UINT nID) { return page.GetDlgItem(static_cast<int>(nID))->IsWindowEnabled(); }

    // Declared before the site, so the toolbar services are set up before it and taken down after
    // it. Members are destroyed in reverse order.
    test_support::ToolBarServicesScope m_services;
    CFrameWnd* m_pFrame = nullptr;
    HWND m_hFrame = nullptr;
    CPagesSite m_site;
    CExtResPS* m_pSheet = nullptr;
};

// ---- templates ------------------------------------------------------------------

struct TemplateControl
{
    // An index into the array of pages in the test below, so the two must keep the same order.
    int nPage; // 0 Commands, 1 Keyboard, 2 Options
    UINT nID;
    // In dialog units, as the template states them. The test converts them to pixels, so the table
    // holds at whatever font size the page uses.
    int x, y, cx, cy;
    bool bCombo; // a combo's window is as high as its field, not its list
};

// For a combo, the height is that of the opened list and is not compared. In the first row with
// true, the values 7, 16 and 119 are checked and 133 is not.
const TemplateControl kTemplateControls[] = {
    {0, IDC_EXT_CUSTOMIZE_CATEGORIES, 7, 42, 100, 67, false},
    {0, IDC_EXT_CUSTOMIZE_COMMANDS, 114, 42, 179, 67, false},
    {0, IDC_EXT_CUSTOMIZE_DESCRIPTION, 114, 113, 179, 20, false},
    {1, IDC_EXT_CUSTOMIZE_CATEGORY, 7, 16, 119, 133, true},
    {1, IDC_EXT_CUSTOMIZE_COMMANDS, 7, 42, 119, 52, false},
    {1, IDC_EXT_CUSTOMIZE_DESCRIPTION, 7, 106, 119, 27, false},
    {1, IDC_EXT_CUSTOMIZE_CONTEXT, 130, 16, 91, 133, true},
    {1, IDC_EXT_CUSTOMIZE_KEYS, 130, 42, 91, 27, false},
    {1, IDC_EXT_CUSTOMIZE_HOT_KEY, 130, 81, 91, 13, false},
    {1, IDC_EXT_CUSTOMIZE_USED_BY, 130, 106, 91, 27, false},
    {1, IDC_EXT_CUSTOMIZE_ASSIGN, 225, 42, 68, 14, false},
    {1, IDC_EXT_CUSTOMIZE_REMOVE, 225, 60, 68, 14, false},
    {1, IDC_EXT_CUSTOMIZE_RESET_ALL, 225, 78, 68, 14, false},
    {2, IDC_EXT_CUSTOMIZE_FULL_MENUS, 20, 19, 92, 8, false},
    {2, IDC_EXT_CUSTOMIZE_FULL_AFTER_DELAY, 38, 31, 120, 8, false},
    {2, IDC_EXT_CUSTOMIZE_HIGHLIGHT_RARELY, 38, 43, 116, 8, false},
    {2, IDC_EXT_CUSTOMIZE_ANIMATE_EXPANDING, 168, 31, 116, 8, false},
    {2, IDC_EXT_CUSTOMIZE_MENU_SHADOWS, 168, 43, 106, 8, false},
    {2, IDC_EXT_CUSTOMIZE_RESET_USAGE, 20, 55, 130, 14, false},
    {2, IDC_EXT_CUSTOMIZE_BAR_LARGE_ICONS, 20, 83, 90, 8, false},
    {2, IDC_EXT_CUSTOMIZE_BAR_SCREEN_TIPS, 20, 96, 108, 8, false},
    {2, IDC_EXT_CUSTOMIZE_SHORTCUTS_IN_TIPS, 38, 107, 124, 8, false},
    {2, IDC_EXT_CUSTOMIZE_MENU_LARGE_ICONS, 168, 83, 82, 8, false},
    {2, IDC_EXT_CUSTOMIZE_MENU_SCREEN_TIPS, 168, 96, 106, 8, false},
    {2, IDC_EXT_CUSTOMIZE_ANIMATION, 81, 119, 111, 217, true},
};

TEST_F(CustomizePagesTest, TemplateControlsSitAtTheirDialogUnits)
{
    EnableSite(0xFF);
    CExtCustomizePageCommands commands;
    CExtCustomizePageKeyboard keyboard;
    CExtCustomizePageParms parms;
    CPropertyPage* pages[] = {&commands, &keyboard, &parms};
    m_pSheet = new CExtResPS(IDS_EXT_CUSTOMIZE_PAGE_COMMANDS, m_pFrame);
    // The sheet is built by hand here because it holds three pages, so the closer is too. It
    // stands after the pages and thus runs before they are destroyed.
    const SheetCloser closer{this};
    for (CPropertyPage* pPage : pages)
        m_pSheet->AddPage(pPage);
    ASSERT_TRUE(m_pSheet->Create(m_pFrame));
    // A property sheet creates a page's window when the page is first activated. Without this
    // pass, the later pages would have no controls to measure.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(m_pSheet->SetActivePage(i));
    const char* captions[] = {"Commands", "Keyboard", "Options"};
    TCITEMA item = {};
    char sCaption[64] = {};
    // The same buffer serves the three tabs, and each successful query overwrites the caption
    // before.
    item.mask = TCIF_TEXT;
    item.pszText = sCaption;
    item.cchTextMax = sizeof sCaption;
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(
            ::SendMessageA(m_pSheet->GetTabControl()->m_hWnd, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&item)));
        EXPECT_STREQ(captions[i], sCaption);
    }
    for (const TemplateControl& c : kTemplateControls)
    {
        SCOPED_TRACE(testing::Message() << "control " << c.nID);
        CWnd* pPage = pages[c.nPage];
        // The dialog manager maps the position and the size each on its own.
        RECT rcUnits = {c.x, c.y, c.cx, c.cy};
        ::MapDialogRect(pPage->m_hWnd, &rcUnits);
        CWnd* pControl = pPage->GetDlgItem(static_cast<int>(c.nID));
        ASSERT_NE(nullptr, pControl);
        // Measured in the page's client coordinates, the same origin the template's positions use.
        const CRect rc(test_support::WindowRectIn(pControl->m_hWnd, pPage->m_hWnd));
        EXPECT_EQ(rcUnits.left, rc.left);
        EXPECT_EQ(rcUnits.top, rc.top);
        // The width was put in the rectangle's right field before mapping, so the mapped value is
        // still a width. It is compared with Width(), not with the control's right edge.
        EXPECT_EQ(rcUnits.right, rc.Width());
        if (!c.bCombo)
        {
            EXPECT_EQ(rcUnits.bottom, rc.Height());
        }
    }
}

// ---- the command list ---------------------------------------------------------------

TEST_F(CustomizePagesTest, CommandLinesAndSeparatorHaveTheirHeights)
{
    EnableSite(0xFF);
    CExtCustomizePageCommands page;
    const SheetCloser closer = OpenSheet(page);
    CExtCustomizeCommandListBox& list = page.m_listCommands;
    ASSERT_EQ(kCommands, list.GetCount());
    // The node array runs parallel to the lines. GetNodeAt is right only while both have the same
    // length and order.
    EXPECT_EQ(kCommands, static_cast<int>(list.m_arrNodes.size()));
    // A null node makes a separator line. The call returns the new line's index, 4, since the
    // commands occupy 0 to 3.
    ASSERT_EQ(kCommands, list.AddNodeLine(nullptr));
    ASSERT_EQ(nullptr, list.GetNodeAt(kCommands));

    // The platform's measure of the separator text in the theme's font.
    CClientDC dc(&list);
    // The text has to be measured in the font the list draws with, or the expected heights would
    // be wrong. The old font goes back before the device context is released.
    CFont* pOld = dc.SelectObject(&list.GetPaintManager()->m_FontNormal);
    CRect rcText(0, 0, 0, 0);
    dc.DrawText("  <Separator>  ", &rcText, DT_CALCRECT | DT_SINGLELINE);
    dc.SelectObject(pOld);
    // The separator has no minimum height, while a command line is at least 22 pixels. With a text
    // 13 pixels high, the separator would be 17 and a command 22; with 20, both would be 24.
    EXPECT_EQ(rcText.Height() + 4, static_cast<int>(list.SendMessage(LB_GETITEMHEIGHT, kCommands)));
    for (int i = 0; i < kCommands; ++i)
        EXPECT_EQ(std::max(22, static_cast<int>(rcText.Height()) + 4),
                  static_cast<int>(list.SendMessage(LB_GETITEMHEIGHT, i)));
    CString sLine;
    list.GetText(1, sLine);
    EXPECT_EQ("Comando 101", sLine);

    // A node adds its own line through the list's interface.
    CExtCustomizeCmdTreeNode* pNode = page.m_pCategoryRoot->ElementAt(3);
    pNode->AddToCommandList(&list, 0);
    EXPECT_EQ(pNode, list.GetNodeAt(0));
    list.GetText(0, sLine);
    EXPECT_EQ("Comando 103", sLine);

    // Clearing the lines must clear the nodes as well, or lines added later would be matched with
    // old nodes.
    list.ResetContent();
    EXPECT_EQ(0, list.GetCount());
    EXPECT_TRUE(list.m_arrNodes.empty());
}

// A line the list refuses leaves no gap: the commands of the later lines
// stay theirs on both pages.
TEST_F(CustomizePagesTest, RefusedLineDoesNotShiftLaterCommands)
{
    EnableSite(0xFF);
    AddContextWithCtrlK();
    m_site.m_nRefused = kFirstCmd + 1;
    {
        CExtCustomizePageCommands page;
        const SheetCloser closer = OpenSheet(page);
        CExtCustomizeCommandListBox& list = page.m_listCommands;
        ASSERT_EQ(kCommands - 1, list.GetCount());
        ASSERT_EQ(kFirstCmd + 2, list.GetNodeAt(1)->GetCmdID(false));
        // A click on line 1 (press and release, no drag) selects and
        // notifies the page.
        CRect rcLine;
        list.GetItemRect(1, &rcLine);
        list.ClientToScreen(&rcLine);
        // Real input is queued by the system, so Settle lets the list handle the press before the
        // release is sent.
        test_support::MouseMoveTo(rcLine.CenterPoint());
        test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
        test_support::Settle();
        test_support::MouseButton(MOUSEEVENTF_LEFTUP);
        test_support::Settle();
        EXPECT_EQ(1, list.GetCurSel());
        EXPECT_EQ("Descrição 102", Text(page.m_wndDescription));
        EXPECT_TRUE(m_site.m_arrDrags.empty());
        // Closes the first sheet before the Keyboard page opens, since the fixture tracks one
        // sheet at a time. The closer at the end of the block then has nothing left to close.
        CloseSheet();
    }
    CExtCustomizePageKeyboard page;
    const SheetCloser closer = OpenSheet(page);
    ASSERT_EQ(kCommands - 1, page.m_listCommands.GetCount());
    SelectCommandLine(page, 1);
    // The Keyboard page keeps the command id rather than a node, so this checks that its own
    // mapping of lines to commands skips the refused one too.
    EXPECT_EQ(kFirstCmd + 2, page.m_nCmdID);
    EXPECT_EQ("Descrição 102", Text(page.m_wndDescription));
}

TEST_F(CustomizePagesTest, PressDragsTheLineNodeAfterThreePixels)
{
    EnableSite(0xFF);
    CExtCustomizePageCommands page;
    const SheetCloser closer = OpenSheet(page);
    CExtCustomizeCommandListBox& list = page.m_listCommands;
    CRect rcLine;
    list.GetItemRect(2, &rcLine);
    list.ClientToScreen(&rcLine);
    // Later moves are offsets from this press point, not from the previous position, so the
    // distances do not add up.
    const CPoint pt = rcLine.CenterPoint();
    test_support::MouseMoveTo(pt);
    test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
    test_support::Settle();
    EXPECT_EQ(2, list.GetCurSel());
    EXPECT_EQ(list.m_hWnd, ::GetCapture());
    // Two pixels on both axes is still a click: no drag has started and the list keeps the
    // capture.
    test_support::MouseMoveTo(CPoint(pt.x + 2, pt.y - 2));
    test_support::Settle();
    EXPECT_TRUE(m_site.m_arrDrags.empty());
    EXPECT_EQ(list.m_hWnd, ::GetCapture());
    // Three pixels on one axis are enough, even with no movement on the other.
    test_support::MouseMoveTo(CPoint(pt.x, pt.y + 3));
    test_support::Settle();
    ASSERT_EQ(1u, m_site.m_arrDrags.size());
    const CPagesSite::Drag& drag = m_site.m_arrDrags[0];
    // The cast gives the address of the list's drop source base, which is the form in which the
    // site received it.
    EXPECT_EQ(static_cast<ICustomizeDropSource*>(&list), drag.pSource);
    EXPECT_EQ(nullptr, drag.pBasic);
    EXPECT_EQ(list.GetNodeAt(2), drag.pNode);
    EXPECT_EQ(kFirstCmd + 2, drag.pNode->GetCmdID(false));
    // The rectangle arrives in screen coordinates, as rcLine has been since ClientToScreen.
    EXPECT_EQ(rcLine, drag.rc);
    EXPECT_EQ(nullptr, drag.hWndCapture); // the press ended before the drag
    test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    test_support::Settle();
    EXPECT_EQ(1u, m_site.m_arrDrags.size());
    EXPECT_EQ("", Text(page.m_wndDescription)); // no selection notice after a drag

    // With dragging off the press is the list's own.
    list.m_bDragEnabled = false;
    list.GetItemRect(0, &rcLine);
    list.ClientToScreen(&rcLine);
    test_support::MouseMoveTo(rcLine.CenterPoint());
    test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
    // Six pixels is twice the distance that started a drag above, so a missing drag here is due to
    // the switch and not to the distance.
    test_support::MouseMoveTo(CPoint(rcLine.CenterPoint().x + 6, rcLine.CenterPoint().y));
    test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    test_support::Settle();
    EXPECT_EQ(1u, m_site.m_arrDrags.size());
    EXPECT_EQ(0, list.GetCurSel());
}

// The Commands page lists the categories with flag bit 1, the Keyboard page
// those with flag bit 0; a category left out does not push the later ones
// out of the list.
TEST_F(CustomizePagesTest, CategoriesFollowTheirFlags)
{
    EnableSite(0xFF);
    const UINT ids[] = {kFirstCmd};
    m_site.CategoryAddCommands("Lances", ids, 1, true);
    m_site.CategoryAddCommands("Lotes", ids, 1, true);
    // Three categories cover the cases: the first is for the Keyboard page alone, \"Lotes\" for
    // the Commands page alone, and \"Lances\" keeps the flags it was added with and shows on both.
    // They are set before a page opens.
    m_site.CategoryFind(kCategory)->m_dwFlags = 0x1;
    m_site.CategoryFind("Lotes")->m_dwFlags = 0x2;
    {
        CExtCustomizePageCommands page;
        const SheetCloser closer = OpenSheet(page);
        ASSERT_EQ(2, page.m_listCategories.GetCount());
        CString s;
        // The first category is left out, so \"Lances\" must move up to index 0. It is also the
        // one selected on opening, as the category root below confirms.
        page.m_listCategories.GetText(0, s);
        EXPECT_EQ("Lances", s);
        page.m_listCategories.GetText(1, s);
        EXPECT_EQ("Lotes", s);
        EXPECT_EQ(m_site.CategoryGetRoot("Lances"), page.m_pCategoryRoot);
        CloseSheet();
    }
    CExtCustomizePageKeyboard page;
    const SheetCloser closer = OpenSheet(page);
    ASSERT_EQ(2, page.m_comboCategory.GetCount());
    CString s;
    page.m_comboCategory.GetLBText(0, s);
    EXPECT_EQ(kCategory, s);
    page.m_comboCategory.GetLBText(1, s);
    EXPECT_EQ("Lances", s);
}

// ---- the Keyboard page ------------------------------------------------------------------

TEST_F(CustomizePagesTest, KeyUsedByAnotherCommandMovesOnAssignAndGoesOnRemove)
{
    // 0xEF is 0xFF without 0x10, the setting under which the key field supplies Ctrl by itself.
    // With 0xFF, a bare K would stay a bare K and find no owner.
    EnableSite(0xEF);
    CExtCustomizeSite::CustomizeMenuContext* pContext = AddContextWithCtrlK();
    ASSERT_NE(nullptr, pContext);
    CExtCustomizePageKeyboard page;
    const SheetCloser closer = OpenSheet(page);
    EXPECT_EQ(pContext, page.m_pContext);
    // One context: it is chosen, and its box and label stay hidden.
    EXPECT_FALSE(page.m_comboContext.IsWindowVisible());
    EXPECT_FALSE(page.m_wndContextLabel.IsWindowVisible());
    EXPECT_EQ(FCONTROL, page.m_wndHotKey.GetDefaultModifiers());

    SelectCommandLine(page, 1);
    EXPECT_EQ(kFirstCmd + 1, page.m_nCmdID);
    // Command 101 starts without keys, and Assign waits for one to be typed. Reset All depends on
    // the context and not on the selected command, so it is already on.
    EXPECT_EQ(0, page.m_listKeys.GetCount());
    EXPECT_FALSE(Enabled(page, IDC_EXT_CUSTOMIZE_ASSIGN));
    EXPECT_TRUE(Enabled(page, IDC_EXT_CUSTOMIZE_RESET_ALL));

    // K alone takes the field's default Ctrl; Ctrl+K belongs to command 100.
    TypeKey(page, 'K');
    EXPECT_EQ(CtrlK().GetPacked(), page.m_keyPending.GetPacked());
    EXPECT_EQ("Comando 100\r\n(Descrição 100)", Text(page.m_wndUsedBy));
    EXPECT_TRUE(Enabled(page, IDC_EXT_CUSTOMIZE_ASSIGN));

    // SendMessage returns after the page has handled the click, so the results can be checked
    // without pumping messages.
    page.m_btnAssign.SendMessage(BM_CLICK);
    EXPECT_EQ(kFirstCmd + 1, pContext->KeyGetCommand(CtrlK()));
    ASSERT_EQ(1, page.m_listKeys.GetCount());
    CString sKey;
    page.m_listKeys.GetText(0, sKey);
    EXPECT_EQ(m_site.FormatKeyText(CtrlK()), sKey);
    // Each line carries its packed key as item data, so the key can be identified without parsing
    // the displayed text.
    EXPECT_EQ(CtrlK().GetPacked(), static_cast<DWORD>(page.m_listKeys.GetItemData(0)));
    EXPECT_EQ(0, page.m_listKeys.GetCurSel());
    EXPECT_EQ("", Text(page.m_wndUsedBy));
    // The assigned key leaves the field, which is what turns Assign off. It is also the selected
    // line of the list, which is what turns Remove on.
    EXPECT_FALSE(page.m_wndHotKey.HasKey());
    EXPECT_FALSE(Enabled(page, IDC_EXT_CUSTOMIZE_ASSIGN));
    EXPECT_TRUE(Enabled(page, IDC_EXT_CUSTOMIZE_REMOVE));
    // Command 100 lost it.
    SelectCommandLine(page, 0);
    EXPECT_EQ(0, page.m_listKeys.GetCount());

    SelectCommandLine(page, 1);
    ASSERT_EQ(1, page.m_listKeys.GetCount());
    // Selecting a command does not select one of its keys, so a key is chosen here, again with its
    // notification sent by hand.
    page.m_listKeys.SetCurSel(0);
    page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EXT_CUSTOMIZE_KEYS, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(page.m_listKeys.m_hWnd));
    page.m_btnRemove.SendMessage(BM_CLICK);
    // 0 means that no command has the key. Removal leaves it free and does not hand it back to
    // command 100, its first owner.
    EXPECT_EQ(0u, pContext->KeyGetCommand(CtrlK()));
    EXPECT_EQ(0, page.m_listKeys.GetCount());
    // The page's key array has to shrink together with the visible list, or the two would disagree
    // about later selections.
    EXPECT_EQ(0, page.m_arrKeys.GetSize());
    EXPECT_FALSE(Enabled(page, IDC_EXT_CUSTOMIZE_REMOVE));
}

// Assign, pressed with Space while it holds the focus, disables itself: the
// focus goes on to Remove (on for the key just assigned) rather than
// nowhere, and the keys go on working: Tab moves on to Reset All.
TEST_F(CustomizePagesTest, AssignPressedFromTheKeyboardHandsTheFocusOn)
{
    EnableSite(0xEF);
    CExtCustomizeSite::CustomizeMenuContext* pContext = AddContextWithCtrlK();
    ASSERT_NE(nullptr, pContext);
    CExtCustomizePageKeyboard page;
    // The page in the customize sheet itself (themed, its Close button).
    auto* pForm = new CExtCustomizeForm;
    // CloseSheet deletes the sheet, so the form must not also delete itself when its window goes.
    pForm->m_bAutoDelete = false;
    m_pSheet = pForm;
    const SheetCloser closer{this};
    pForm->AddPage(&page);
    ASSERT_TRUE(pForm->Create(m_pFrame));
    pForm->SetWindowPos(&CWnd::wndTop, 60, 60, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    test_support::PumpPending();
    SelectCommandLine(page, 1);
    TypeKey(page, 'K');
    ASSERT_TRUE(Enabled(page, IDC_EXT_CUSTOMIZE_ASSIGN));
    m_pSheet->SetForegroundWindow();
    page.m_btnAssign.SetFocus();
    ASSERT_EQ(page.m_btnAssign.m_hWnd, ::GetFocus());
    // Tab and mnemonics are handled in MFC's pre-translation step. A loop that merely dispatched
    // messages would deliver the keys to the button, and the focus would not move.
    const auto programLoop = [](MSG& msg) { return AfxPreTranslateMessage(&msg) != FALSE; };
    test_support::KeyPress(VK_SPACE);
    test_support::SettlePreTranslated(programLoop);
    EXPECT_EQ(kFirstCmd + 1, pContext->KeyGetCommand(CtrlK()));
    EXPECT_FALSE(Enabled(page, IDC_EXT_CUSTOMIZE_ASSIGN));
    EXPECT_EQ(page.m_btnRemove.m_hWnd, ::GetFocus());
    test_support::KeyPress(VK_TAB);
    test_support::SettlePreTranslated(programLoop);
    EXPECT_EQ(page.m_btnResetAll.m_hWnd, ::GetFocus());
    // Saves a picture when the variable is set and checks nothing, so the result of the test does
    // not depend on it.
    if (std::getenv("LEILAO_TEST_DUMP_DIR") != nullptr)
    {
        // For a look at the themed sheet.
        pForm->UpdateWindow();
        test_support::PumpPending();
        test_support::PixelCapture picture;
        if (picture.CaptureWindow(pForm->m_hWnd, false))
            picture.SaveForDebug("customize_keyboard_sheet");
    }
}

namespace {

// FALSE leaves the messages to the dialog manager's default handling, which is enough to create
// the template's controls and read their texts.
INT_PTR CALLBACK BareDialogProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

// The mnemonic letter of a text (upper case), or 0.
char MnemonicOf(const char* text)
{
    // A single ampersand marks the letter after it, and a doubled one stands for a literal
    // ampersand. In \"A && &B\" the pair is passed over and the result is B.
    for (const char* p = text; *p != '\0'; ++p)
        if (*p == '&')
        {
            // The upper case makes letters comparable regardless of how the text writes them. The
            // inner cast is needed because toupper is undefined for negative values, which
            // accented characters can have in a plain char.
            if (p[1] != '&' && p[1] != '\0')
                return static_cast<char>(std::toupper(static_cast<unsigned char>(p[1])));
            ++p;
        }
    return 0;
}

// A string of the toolkit's resources in one language, or "".
std::string StringIn(UINT nID, WORD wLanguage)
{
    HMODULE hModule = ::GetModuleHandleA(nullptr);
    // String resources are stored in blocks of 16, numbered from 1. Id 35, for example, is in
    // block 35 / 16 + 1 = 3, at position 35 % 16 = 3. The language is given explicitly, so the
    // thread's locale plays no part.
    HRSRC hBlock = ::FindResourceExA(hModule, RT_STRING, MAKEINTRESOURCEA(nID / 16 + 1), wLanguage);
    const auto* p =
        hBlock != nullptr ? static_cast<const WCHAR*>(::LockResource(::LoadResource(hModule, hBlock))) : nullptr;
    if (p == nullptr)
        return "";
    // An entry is a length followed by that many characters, with no terminator. Stepping by 1 +
    // length therefore reaches the next entry, and an empty entry takes one step.
    for (UINT i = 0; i < nID % 16; ++i)
        p += 1 + *p;
    // The buffer starts as zeros and the conversion may fill one byte less than its size, so the
    // result stays terminated.
    char text[256] = {};
    ::WideCharToMultiByte(CP_ACP, 0, p + 1, int(*p), text, sizeof(text) - 1, nullptr, nullptr);
    return text;
}

} // namespace

// The Portuguese Keyboard page: each label of a control that takes the
// focus and each button has a mnemonic, none twice on the sheet (with its
// Close button's), and a label's leads to the control it labels.
TEST_F(CustomizePagesTest, PortugueseKeyboardPageMnemonicsAreUniqueAndLeadToTheirControls)
{
    const WORD wPortuguese = MAKELANGID(LANG_PORTUGUESE, SUBLANG_PORTUGUESE_BRAZILIAN);
    HMODULE hModule = ::GetModuleHandleA(nullptr);
    HRSRC hTemplate =
        ::FindResourceExA(hModule, RT_DIALOG, MAKEINTRESOURCEA(IDD_EXT_CUSTOMIZE_PAGE_KEYBOARD), wPortuguese);
    ASSERT_NE(nullptr, hTemplate);
    const auto* pTemplate = static_cast<LPCDLGTEMPLATEA>(::LockResource(::LoadResource(hModule, hTemplate)));
    ASSERT_NE(nullptr, pTemplate);
    // Creates the dialog from the Portuguese template itself, without the page class, so the texts
    // checked are those of the resource.
    HWND hPage = ::CreateDialogIndirectParamA(hModule, pTemplate, m_hFrame, BareDialogProc, 0);
    ASSERT_NE(nullptr, hPage);
    std::string letters;
    const std::string sClose = StringIn(IDS_EXT_CUSTOMIZE_FORM_CLOSE, wPortuguese);
    EXPECT_EQ("&Fechar", sClose);
    // The sheet's Close button shares the keyboard with the page, so its F is taken first. Each
    // letter found below is checked against this string and then added to it.
    letters += MnemonicOf(sClose.c_str());
    const UINT labelled[] = {IDC_EXT_CUSTOMIZE_CATEGORY, IDC_EXT_CUSTOMIZE_COMMANDS, IDC_EXT_CUSTOMIZE_CONTEXT,
                             IDC_EXT_CUSTOMIZE_KEYS, IDC_EXT_CUSTOMIZE_HOT_KEY};
    for (UINT nID : labelled)
    {
        // The label is the window before the control.
        const HWND hControl = ::GetDlgItem(hPage, int(nID));
        ASSERT_NE(nullptr, hControl);
        // The previous window in z-order is the one the template lists just before the control. A
        // label's mnemonic moves the focus to the control that follows it in that order, so this
        // neighbour is the label that counts.
        const HWND hLabel = ::GetWindow(hControl, GW_HWNDPREV);
        char text[128] = {};
        ::GetWindowTextA(hLabel, text, sizeof(text));
        const char c = MnemonicOf(text);
        EXPECT_NE(0, c) << "\"" << text << "\"";
        EXPECT_EQ(std::string::npos, letters.find(c)) << "\"" << text << "\"";
        letters += c;
        // Without the tab stop style, the label's mnemonic would pass over this control and lead
        // somewhere else.
        EXPECT_NE(0, ::GetWindowLongA(hControl, GWL_STYLE) & WS_TABSTOP) << "\"" << text << "\"";
    }
    for (UINT nID : {IDC_EXT_CUSTOMIZE_ASSIGN, IDC_EXT_CUSTOMIZE_REMOVE, IDC_EXT_CUSTOMIZE_RESET_ALL})
    {
        char text[128] = {};
        ::GetDlgItemTextA(hPage, int(nID), text, sizeof(text));
        const char c = MnemonicOf(text);
        EXPECT_NE(0, c) << "\"" << text << "\"";
        EXPECT_EQ(std::string::npos, letters.find(c)) << "\"" << text << "\"";
        letters += c;
    }
    ::DestroyWindow(hPage);
}

// Alt+letter with the focus inside a page reaches the whole sheet: a label's
// mnemonic of the page leads to its control, the sheet's Close button's
// mnemonic closes the sheet (customize mode ends), as from the button itself.
TEST_F(CustomizePagesTest, MnemonicsReachTheWholeSheetFromItsPage)
{
    // Portuguese: its Close button, "&Fechar", has a mnemonic.
    const test_support::PinnedLocale portuguese(test_support::kLangPortugueseBrazil);
    // Opened after the locale is pinned, so that the page and the form load their Portuguese
    // texts.
    EnableSite(0xEF);
    ASSERT_NE(nullptr, AddContextWithCtrlK());
    CExtCustomizePageKeyboard page;
    auto* pForm = new CExtCustomizeForm;
    pForm->m_bAutoDelete = false;
    m_pSheet = pForm;
    const SheetCloser closer{this};
    pForm->AddPage(&page);
    ASSERT_TRUE(pForm->Create(m_pFrame));
    pForm->SetWindowPos(&CWnd::wndTop, 60, 60, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    pForm->SetForegroundWindow();
    test_support::PumpPending();
    const auto programLoop = [](MSG& msg) { return AfxPreTranslateMessage(&msg) != FALSE; };
    const auto mnemonicOf = [](HWND hWnd) {
        char text[128] = {};
        ::GetWindowTextA(hWnd, text, sizeof(text));
        return MnemonicOf(text);
    };

    // The label before the key field.
    const char cLabel = mnemonicOf(::GetWindow(page.m_wndHotKey.m_hWnd, GW_HWNDPREV));
    ASSERT_NE(0, cLabel);
    // The focus starts in another control of the page, so finding it in the key field proves that
    // the mnemonic moved it.
    page.m_listCommands.SetFocus();
    // MnemonicOf returns an upper case letter, and the virtual key codes of A to Z equal those
    // letters. The character can therefore be sent as a key.
    test_support::KeyPress(static_cast<WORD>(cLabel), {VK_MENU});
    test_support::SettlePreTranslated(programLoop);
    EXPECT_EQ(page.m_wndHotKey.m_hWnd, ::GetFocus());

    const HWND hClose = ::GetDlgItem(pForm->m_hWnd, IDCANCEL);
    ASSERT_NE(nullptr, hClose);
    const char cClose = mnemonicOf(hClose);
    ASSERT_NE(0, cClose);
    // The handle is saved because the form's own handle can no longer be relied on once the sheet
    // has closed.
    const HWND hForm = pForm->m_hWnd;
    page.m_listCommands.SetFocus();
    ASSERT_EQ(page.m_listCommands.m_hWnd, ::GetFocus());
    test_support::KeyPress(static_cast<WORD>(cClose), {VK_MENU});
    test_support::SettlePreTranslated(programLoop);
    // The mode has ended by the time the key is handled, while the window may need further
    // messages before it is gone. That is why the next check pumps, for up to five seconds.
    EXPECT_FALSE(m_site.IsCustomizeMode());
    EXPECT_TRUE(test_support::PumpUntil([&] { return !::IsWindow(hForm); }, 5000));
}

TEST_F(CustomizePagesTest, ResetAllAsksAndRestoresTheLoadedKeys)
{
    EnableSite(0xFF);
    CExtCustomizeSite::CustomizeMenuContext* pContext = AddContextWithCtrlK();
    ASSERT_NE(nullptr, pContext);
    // Moves Ctrl+K from command 100 to 103 after the table was loaded, so there is something for
    // the reset to undo. Command 100 thus starts with an empty key list.
    pContext->KeyAssign(kFirstCmd + 3, CtrlK());
    CAnsweringMessageBox box;
    // Installed before the click that asks, and declared after the box, so the box is withdrawn
    // before it is destroyed.
    CExtServices::Scope<CExtMessageBoxServices> scope(&box);
    CExtCustomizePageKeyboard page;
    const SheetCloser closer = OpenSheet(page);
    SelectCommandLine(page, 0);
    EXPECT_EQ(0, page.m_listKeys.GetCount());

    // The steps build on each other: No must leave the key with 103 and the list empty, so that
    // Yes still has a change to undo. After it the key is back with 100, and the open page shows
    // it without a new selection.
    const struct
    {
        int nAnswer;
        UINT nOwner;
        int nKeysOfFirst;
    } steps[] = {{IDNO, kFirstCmd + 3, 0}, {IDYES, kFirstCmd, 1}};
    for (const auto& step : steps)
    {
        box.m_nAnswer = step.nAnswer;
        page.m_btnResetAll.SendMessage(BM_CLICK);
        EXPECT_EQ("Are you sure you want to reset the key assignments?", box.m_sLast);
        // The whole style is compared, so an added icon or default button flag would fail here.
        EXPECT_EQ(static_cast<UINT>(MB_YESNO), box.m_nStyle);
        EXPECT_EQ(step.nOwner, pContext->KeyGetCommand(CtrlK()));
        EXPECT_EQ(step.nKeysOfFirst, page.m_listKeys.GetCount());
    }
}

TEST_F(CustomizePagesTest, WithoutContextTheKeyButtonsStayDisabled)
{
    EnableSite(0xEF);
    CExtCustomizePageKeyboard page;
    const SheetCloser closer = OpenSheet(page);
    // A page without a context must still open and describe commands. Just the key handling stays
    // off.
    EXPECT_EQ(nullptr, page.m_pContext);
    EXPECT_FALSE(page.m_comboContext.IsWindowVisible());
    EXPECT_FALSE(page.m_wndContextLabel.IsWindowVisible());
    SelectCommandLine(page, 0);
    EXPECT_EQ("Descrição 100", Text(page.m_wndDescription));
    // With a context, this key would have turned Assign on. Here it finds no owner to show and
    // enables nothing.
    TypeKey(page, 'K');
    EXPECT_EQ("", Text(page.m_wndUsedBy));
    for (UINT nID : {IDC_EXT_CUSTOMIZE_ASSIGN, IDC_EXT_CUSTOMIZE_REMOVE, IDC_EXT_CUSTOMIZE_RESET_ALL})
        EXPECT_FALSE(Enabled(page, nID)) << nID;
}

TEST_F(CustomizePagesTest, KeyFieldTakesCtrlOnlyWithoutOption0x10)
{
    // 0xFF & ~0x10 is 0xEF, so the two cases differ in that one bit.
    const struct
    {
        DWORD dwOptions;
        BYTE nModifiers;
    } cases[] = {{0xFF & ~0x10u, FCONTROL}, {0xFF, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "options " << c.dwOptions);
        EnableSite(c.dwOptions);
        CExtCustomizePageKeyboard page;
        const SheetCloser closer = OpenSheet(page);
        EXPECT_EQ(c.nModifiers, page.m_wndHotKey.GetDefaultModifiers());
        // The site is set up anew for the next case, so everything EnableSite did is undone first,
        // in the order TearDown uses. The closer then finds no sheet left.
        CloseSheet();
        m_site.StopShowing();
        m_site.UnhookAllWindows();
        m_site.RemoveAll();
    }
}

// ---- the Options page ---------------------------------------------------------------------

TEST_F(CustomizePagesTest, OptionsFollowTheirDependenciesAndMasks)
{
    // Declared first, so it restores the settings after the sheet has closed.
    SavedSettings saved;
    // In these rows, 0x40 turns off the full menus box, the reset button and the two boxes that
    // depend on expanding, while 0x80 turns off the display boxes and the shortcut box. With
    // neither bit, the settings decide: turning expanding off disables the delay pair, and turning
    // the bar tips off disables the shortcuts.
    const struct
    {
        DWORD dwOptions;
        bool bExpanding;
        bool bBarTips;
        bool bDelayEnabled; // 30248 and 30257
        bool bShortcutsEnabled;
        bool bFullEnabled;    // 30247 and the reset button
        bool bDisplayEnabled; // 30250 and the combo
    } cases[] = {
        {0x3F, true, true, true, true, true, true},      {0x3F, false, false, false, false, true, true},
        {0x7F, true, true, false, true, false, true},    {0xBF, true, true, true, false, true, false},
        {0xFF, false, true, false, false, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "options " << c.dwOptions << " expanding " << c.bExpanding);
        // Set before the page opens, since it takes the check marks and the enabled states from
        // them.
        CExtPopupMenuWnd::g_bMenuExpanding = c.bExpanding;
        CExtToolControlBar::g_bShowScreenTips = c.bBarTips;
        EnableSite(c.dwOptions);
        CExtCustomizePageParms page;
        const SheetCloser closer = OpenSheet(page);
        // The box says the opposite of the setting: expanding menus on means \"full menus\"
        // unchecked.
        EXPECT_EQ(c.bExpanding ? 0u : 1u, page.IsDlgButtonChecked(IDC_EXT_CUSTOMIZE_FULL_MENUS));
        EXPECT_EQ(c.bBarTips ? 1u : 0u, page.IsDlgButtonChecked(IDC_EXT_CUSTOMIZE_BAR_SCREEN_TIPS));
        EXPECT_EQ(c.bDelayEnabled, Enabled(page, IDC_EXT_CUSTOMIZE_FULL_AFTER_DELAY));
        EXPECT_EQ(c.bDelayEnabled, Enabled(page, IDC_EXT_CUSTOMIZE_ANIMATE_EXPANDING));
        EXPECT_EQ(c.bShortcutsEnabled, Enabled(page, IDC_EXT_CUSTOMIZE_SHORTCUTS_IN_TIPS));
        EXPECT_EQ(c.bFullEnabled, Enabled(page, IDC_EXT_CUSTOMIZE_FULL_MENUS));
        EXPECT_EQ(c.bFullEnabled, Enabled(page, IDC_EXT_CUSTOMIZE_RESET_USAGE));
        EXPECT_EQ(c.bDisplayEnabled, Enabled(page, IDC_EXT_CUSTOMIZE_MENU_LARGE_ICONS));
        EXPECT_EQ(c.bDisplayEnabled, Enabled(page, IDC_EXT_CUSTOMIZE_ANIMATION));
        CloseSheet();
        m_site.StopShowing();
        m_site.UnhookAllWindows();
        m_site.RemoveAll();
    }
}

TEST_F(CustomizePagesTest, OptionBoxClicksChangeTheSettings)
{
    SavedSettings saved;
    CExtPopupMenuWnd::g_bMenuExpanding = true;
    CExtToolControlBar::g_bLargeIcons = false;
    EnableSite(0x3F);
    CExtCustomizePageParms page;
    const SheetCloser closer = OpenSheet(page);
    ASSERT_TRUE(Enabled(page, IDC_EXT_CUSTOMIZE_FULL_AFTER_DELAY));

    // "Always show full menus" stores the inverse and disables its two
    // dependants.
    page.m_checkFullMenus.SendMessage(BM_CLICK);
    EXPECT_FALSE(CExtPopupMenuWnd::g_bMenuExpanding);
    EXPECT_FALSE(Enabled(page, IDC_EXT_CUSTOMIZE_FULL_AFTER_DELAY));
    EXPECT_FALSE(Enabled(page, IDC_EXT_CUSTOMIZE_ANIMATE_EXPANDING));

    // Large tool-bar icons lay the frame out again.
    page.m_checkBarLargeIcons.SendMessage(BM_CLICK);
    EXPECT_TRUE(CExtToolControlBar::g_bLargeIcons);
    // Exactly one, so the earlier click on the full menus box caused no layout.
    EXPECT_EQ(1, m_site.m_nRecalcs);

    // Nothing is stored while the page fills its boxes.
    page.m_bSynced = false;
    // This second click would have turned large icons off again and raised the count to 2. Both
    // stay as they were.
    page.m_checkBarLargeIcons.SendMessage(BM_CLICK);
    EXPECT_TRUE(CExtToolControlBar::g_bLargeIcons);
    EXPECT_EQ(1, m_site.m_nRecalcs);
}

TEST_F(CustomizePagesTest, AnimationComboListsElevenNames)
{
    SavedSettings saved;
    EnableSite(0x3F);
    // The valid settings are 0 to 10 and select the line of the same number. 11 and -1 lie just
    // outside and must leave the combo without a selection rather than pick a neighbour.
    const struct
    {
        int nSetting;
        int nSel;
    } cases[] = {{0, 0}, {3, 3}, {10, 10}, {11, CB_ERR}, {-1, CB_ERR}};
    CExtCustomizePageParms page;
    const SheetCloser closer = OpenSheet(page);
    for (const auto& c : cases)
    {
        CExtPopupMenuWnd::g_nDefAnimationType = c.nSetting;
        // Has the open page read the settings again. The count is checked on every pass because a
        // refill that did not clear the combo first would give 22 names the second time.
        page.SendMessage(CExtCustomizeSite::g_nMsgSyncContent);
        ASSERT_EQ(11, page.m_comboAnimation.GetCount());
        EXPECT_EQ(c.nSel, page.m_comboAnimation.GetCurSel()) << c.nSetting;
    }
    for (int i = 0; i < 11; ++i)
    {
        CString s;
        page.m_comboAnimation.GetLBText(i, s);
        EXPECT_EQ(CExtPopupBaseWnd::GetAnimationTypeName(i), s);
    }
    page.m_comboAnimation.SetCurSel(5);
    // SetCurSel notifies nobody, so the setting would not change without this message, which a
    // user's choice from the list would send.
    page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EXT_CUSTOMIZE_ANIMATION, CBN_SELENDOK),
                     reinterpret_cast<LPARAM>(page.m_comboAnimation.m_hWnd));
    EXPECT_EQ(5, CExtPopupMenuWnd::g_nDefAnimationType);
}

TEST_F(CustomizePagesTest, ResetUsageDataAsksFirst)
{
    EnableSite(0x3F);
    CAnsweringMessageBox box;
    CExtServices::Scope<CExtMessageBoxServices> scope(&box);
    CExtCustomizePageParms page;
    const SheetCloser closer = OpenSheet(page);
    CExtCmdItem* pCmdItem = g_CmdManager->FindCommand(kProfile, kFirstCmd);
    const struct
    {
        int nAnswer;
        UINT nCount;
    } steps[] = {{IDNO, 7}, {IDYES, 0}};
    // Set once before the loop: No must keep the 7, and Yes then finds it and clears it.
    pCmdItem->m_nUsageCount = 7;
    for (const auto& step : steps)
    {
        box.m_nAnswer = step.nAnswer;
        page.GetDlgItem(IDC_EXT_CUSTOMIZE_RESET_USAGE)->SendMessage(BM_CLICK);
        // Find returns 0 when the text begins with this sentence, so whatever follows it is left
        // open.
        EXPECT_EQ(0, box.m_sLast.Find("This will delete the record of the commands you've used"));
        EXPECT_EQ(static_cast<UINT>(MB_YESNO), box.m_nStyle);
        EXPECT_EQ(step.nCount, pCmdItem->m_nUsageCount);
    }
}

} // namespace customize_pages_test
