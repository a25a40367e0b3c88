// The Options dialog's quick-access page: the working copy and its buttons,
// the copy applied to the bar, and the keyboard sheet's local loop.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/ribbon/ribbon_bar_fixture.h"
#include "toolkit/ribbon/ribbon_options_dialog.h"
#include "toolkit/ribbon/ribbon_options_page_qatb.h"
#include "toolkit/toolbar/customize/customize_form.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace ribbon_options_qatb_test {

using namespace ribbon_test;

// Marks a command node as one of the user's copies rather than a default; the tests read it from
// node flags to tell the two kinds apart.
constexpr DWORD kUserFlag = CExtRibbonBar::kUserQatbNodeFlag;

// The Options dialog as the page's parent, made from an empty in-memory
// template; its own initialisation is left out (the page needs only the
// dialog's ribbon bar).
class CHostOptionsDialog : public CExtRibbonOptionsDialog
{
public:
    using CExtRibbonOptionsDialog::CExtRibbonOptionsDialog;

protected:
    // The qualified call goes past the direct base class, so the window-level set-up still runs
    // while the Options dialog's own step is skipped.
    BOOL OnInitDialog() override { return CExtNCW<CExtResizableDialog>::OnInitDialog(); }
    // The zeroed template declares no controls, so a data exchange would have nothing to bind to.
    void DoDataExchange(CDataExchange*) override {}
};

// The page with its message box and keyboard sheet observed.
class CObservedQatbPage : public CExtRibbonOptionsPageCustomizeQATB
{
public:
    // Chooses how the next OnCustomizeKeyboard ends; set it before the call, since
    // CreateKeyboardSheet reads it while the sheet is being made.
    enum class Sheet
    {
        Fails,       // no sheet can be made
        ClosedLater, // the sheet gets WM_CLOSE once its loop runs
        QuitLater,   // the thread is asked to quit once the loop runs
    };
    Sheet m_sheet = Sheet::ClosedLater;
    // Kept as a handle and not as a pointer, so the test can still ask IsWindow about it after the
    // sheet object is gone.
    HWND m_hWndSheet = nullptr;
    // Sampled at the moment the sheet is made, because the dialog is expected to be enabled again
    // by the time OnCustomizeKeyboard returns.
    bool m_bDialogDisabledWithSheet = false;
    std::vector<std::string> m_messages;

protected:
    // Records the text and style as "text|style" and answers at once, so no modal box stops the
    // test run. The caption is dropped. Building a std::string from LPCTSTR needs a
    // narrow-character build.
    int ShowPageMessage(LPCTSTR lpszText, LPCTSTR, UINT nStyle) override
    {
        m_messages.push_back(std::string(lpszText) + "|" + std::to_string(nStyle));
        return IDOK;
    }
    CExtCustomizeForm* CreateKeyboardSheet(HWND hWndOwner) override
    {
        if (m_sheet == Sheet::Fails)
            return nullptr;
        // The real sheet is made by the base class; this override only observes it and arranges
        // how its loop will end.
        CExtCustomizeForm* pSheet = CExtRibbonOptionsPageCustomizeQATB::CreateKeyboardSheet(hWndOwner);
        if (pSheet == nullptr)
            return nullptr;
        m_hWndSheet = pSheet->GetSafeHwnd();
        m_bDialogDisabledWithSheet = !::IsWindowEnabled(hWndOwner);
        // Both ways out are queued, not carried out here: the sheet must still exist when its
        // pointer is returned, and the message is met only once the page's loop starts fetching.
        if (m_sheet == Sheet::ClosedLater)
            ::PostMessage(m_hWndSheet, WM_CLOSE, 0, 0);
        else
            ::PostQuitMessage(0);
        return pSheet;
    }
};

// Answers the reset question.
class ResetAnswer
{
public:
    // Saves the bar's current question hook in the initialiser, before the body replaces it. The
    // object's scope is the span in which the reset question is answered without a box.
    explicit ResetAnswer(int nAnswer) : m_pfnSaved(CExtRibbonBar::g_pfnQatbResetQuestion)
    {
        Answer() = nAnswer;
        CExtRibbonBar::g_pfnQatbResetQuestion = &Ask;
    }
    ~ResetAnswer() { CExtRibbonBar::g_pfnQatbResetQuestion = m_pfnSaved; }
    // A copy would put the saved hook back a second time, possibly while another object still
    // relies on its own.
    ResetAnswer(const ResetAnswer&) = delete;
    ResetAnswer& operator=(const ResetAnswer&) = delete;

private:
    // The hook is a plain function pointer and cannot carry an object, so the answer sits in one
    // static shared by all instances. Keep one ResetAnswer alive at a time; a second would change
    // the answer for both.
    static int& Answer()
    {
        static int nAnswer = IDNO;
        return nAnswer;
    }
    static int Ask(HWND, LPCTSTR, LPCTSTR, UINT nStyle)
    {
        // The style is part of what is tested: a question asked with other buttons or another icon
        // fails here, whatever the answer.
        EXPECT_EQ(static_cast<UINT>(MB_YESNO | MB_ICONEXCLAMATION), nStyle);
        return Answer();
    }
    int (*m_pfnSaved)(HWND, LPCTSTR, LPCTSTR, UINT);
};

// Fixture that opens the page inside a host dialog over the fixture's ribbon bar. Tests drive it
// by setting a selection and calling the page's handlers directly, then compare three views: the
// list's lines, the working copy and the bar's buttons.
class QatbPageTest : public RibbonBarTest
{
protected:
    void TearDown() override
    {
        // The dialog was given the address of m_bar and the frame as parent, so both windows go
        // before the base class takes its own things down.
        ClosePage();
        RibbonBarTest::TearDown();
    }
    // The bar with the tree, the host dialog and a new page in it.
    void Open(RibbonTree& tree)
    {
        Install(tree);
        ReopenPage();
    }
    // Also used after OnApply: a new page fills itself from the bar, which shows whether the
    // applied state can be read back. ASSERT_TRUE leaves only this function, which is why it
    // returns void.
    void ReopenPage()
    {
        ClosePage();
        m_pDialog = std::make_unique<CHostOptionsDialog>(0, &m_bar, m_pFrame);
        // A DLGTEMPLATE with no menu, the default class and no title.
        m_template.assign(16, 0);
        // The template header takes 18 bytes and the three zero words after it end at byte 24,
        // well inside the 64 bytes of the buffer. DWORD elements give the alignment the structure
        // needs. Without DS_SETFONT in the style no font data has to follow.
        auto* pTemplate = reinterpret_cast<DLGTEMPLATE*>(m_template.data());
        pTemplate->style = WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE;
        // Dialog units, not pixels.
        pTemplate->cx = 420;
        pTemplate->cy = 260;
        ASSERT_TRUE(m_pDialog->CreateIndirect(pTemplate, m_pFrame));
        m_pPage = std::make_unique<CObservedQatbPage>();
        ASSERT_TRUE(m_pPage->Create(m_pPage->GetTemplateId(), m_pDialog.get()));
        m_pPage->ShowWindow(SW_SHOW);
        // Called by hand because the host dialog skips the initialisation of the Options dialog.
        ASSERT_TRUE(m_pPage->OnInitPage());
        test_support::PumpPending();
    }
    // Works with nothing open, so it serves the first opening, the reopening and the tear-down
    // alike. The page goes first because it is a child window of the dialog. Each window is
    // destroyed while its C++ object is still whole, so the derived class's overrides still apply.
    void ClosePage()
    {
        if (m_pPage != nullptr && m_pPage->GetSafeHwnd() != nullptr)
            m_pPage->DestroyWindow();
        m_pPage.reset();
        if (m_pDialog != nullptr && m_pDialog->GetSafeHwnd() != nullptr)
            m_pDialog->DestroyWindow();
        m_pDialog.reset();
        test_support::PumpPending();
    }

    // The commands of the working list's lines, and of the working copy.
    std::vector<UINT> WorkingLines() const
    {
        std::vector<UINT> ids;
        // A line without a node is recorded as 0 instead of being skipped, so the places of the
        // other lines stay right.
        for (CExtCustomizeCmdTreeNode* pNode : m_pPage->m_listWorking.m_arrNodes)
            ids.push_back(pNode != nullptr ? pNode->GetCmdID(false) : 0);
        return ids;
    }
    // Reads the collection itself and not the list box, so a test can catch the two drifting
    // apart. A missing collection gives an empty vector.
    std::vector<UINT> WorkingCopy() const
    {
        std::vector<UINT> ids;
        CExtCustomizeCmdTreeNode* pCopy = m_pPage->GetWorkingCollection();
        for (int i = 0; pCopy != nullptr && i < pCopy->GetNodeCount(); ++i)
            ids.push_back(pCopy->ElementAt(i)->GetCmdID(false));
        return ids;
    }
    // Every line shows the copy's child at the same place.
    void ExpectListShowsCopy() const
    {
        CExtCustomizeCmdTreeNode* pCopy = m_pPage->GetWorkingCollection();
        ASSERT_NE(nullptr, pCopy);
        const auto& lines = m_pPage->m_listWorking.m_arrNodes;
        // The sizes are asserted before the loop, which indexes both sides. The next check adds
        // the list box's own count, which could differ from the node array's.
        ASSERT_EQ(static_cast<size_t>(pCopy->GetNodeCount()), lines.size());
        ASSERT_EQ(static_cast<int>(lines.size()), m_pPage->m_listWorking.GetCount());
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(pCopy->ElementAt(static_cast<int>(i)), lines[i]) << i;
    }
    // Picks the first line with the command. SetCurSel sends no selection-change notification, so
    // UpdateButtons is called by hand; without it the button states would belong to the previous
    // selection. If no line matches, the selection stays and the test is marked failed but goes
    // on.
    void SelectSource(UINT nCmdID)
    {
        const auto& lines = m_pPage->m_listSource.m_arrNodes;
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] != nullptr && lines[i]->GetCmdID(false) == nCmdID)
            {
                m_pPage->m_listSource.SetCurSel(static_cast<int>(i));
                m_pPage->UpdateButtons();
                return;
            }
        ADD_FAILURE() << "no source line for " << nCmdID;
    }
    // Passing -1 clears the selection. As with the source list, the buttons have to be refreshed
    // explicitly.
    void SelectWorking(int nLine)
    {
        m_pPage->m_listWorking.SetCurSel(nLine);
        m_pPage->UpdateButtons();
    }
    std::vector<UINT> SourceLines() const
    {
        std::vector<UINT> ids;
        for (CExtCustomizeCmdTreeNode* pNode : m_pPage->m_listSource.m_arrNodes)
            ids.push_back(pNode != nullptr ? pNode->GetCmdID(false) : 0);
        return ids;
    }
    static bool Contains(const std::vector<UINT>& ids, UINT nCmdID)
    {
        return std::find(ids.begin(), ids.end(), nCmdID) != ids.end();
    }

    // The bar's quick access buttons that show, and the user's among all.
    struct BarButton
    {
        UINT nCmdID;
        bool bUser;
        // Needed by EXPECT_EQ to compare whole vectors of buttons, so order, command and origin
        // are checked together.
        bool operator==(const BarButton& other) const { return nCmdID == other.nCmdID && bUser == other.bUser; }
    };
    std::vector<BarButton> ShownBarButtons() const
    {
        std::vector<BarButton> buttons;
        for (int i = 0; i < m_bar.GetQatbButtonCount(); ++i)
        {
            CExtBarButton* pButton = m_bar.GetQatbButton(i);
            // The chevron is the bar's own button and carries no user choice; hidden buttons are
            // left out because applied edits keep the defaults in the bar, only hidden.
            if (pButton == m_bar.GetQatbChevron() || (pButton->GetStyle() & CExtBarButton::STYLE_HIDDEN) != 0)
                continue;
            CExtCustomizeCmdTreeNode* pNode = pButton->GetCmdNode();
            // A button without a command node counts as not the user's.
            buttons.push_back({pButton->GetCmdID(false), pNode != nullptr && (pNode->GetFlags() & kUserFlag) != 0});
        }
        return buttons;
    }
    static bool Enabled(CWnd& wnd) { return ::IsWindowEnabled(wnd.GetSafeHwnd()) != FALSE; }

    std::vector<DWORD> m_template;
    // Declared before the page, so that member destruction in reverse order would also release the
    // page first.
    std::unique_ptr<CHostOptionsDialog> m_pDialog;
    std::unique_ptr<CObservedQatbPage> m_pPage;
};

// ---- filling -----------------------------------------------------------------------------

TEST_F(QatbPageTest, OpensWithTheSourcesTheVisibleButtonsAndThePlacement)
{
    RibbonTree& tree = MakeTree(3);
    // Install and ReopenPage are called separately here instead of Open, because the bar has to be
    // changed in between: the page reads it while opening.
    Install(tree);
    // The first argument is the style to add, the reverse of CWnd::ModifyStyle. Hiding button 1 of
    // three leaves commands +0 and +2 for the copy, as checked at the end.
    m_bar.GetQatbButton(1)->ModifyStyle(CExtBarButton::STYLE_HIDDEN, 0);
    m_bar.SetQatbAboveRibbon(false, false);
    ReopenPage();

    EXPECT_STREQ("Customize", m_pPage->GetCaption());
    EXPECT_EQ(BST_CHECKED, m_pPage->m_checkBelow.GetCheck());
    // IsWindowVisible also requires visible ancestors, so these two checks mean something only
    // because the dialog has WS_VISIBLE and the page was shown.
    EXPECT_FALSE(m_pPage->m_comboTarget.IsWindowVisible());
    EXPECT_FALSE(m_pPage->m_btnModify.IsWindowVisible());
    // Two tab pages and "All commands" (the fixture's file node has no
    // text); the first is chosen.
    std::vector<std::string> sources;
    for (int i = 0; i < m_pPage->m_comboSource.GetCount(); ++i)
    {
        CString s;
        m_pPage->m_comboSource.GetLBText(i, s);
        sources.emplace_back(s.GetString());
    }
    EXPECT_EQ((std::vector<std::string>{"Início Tab", "Leilão Tab", "All commands"}), sources);
    EXPECT_EQ(0, m_pPage->m_comboSource.GetCurSel());
    EXPECT_EQ(0, m_pPage->m_listSource.GetCurSel());

    // Each source lists its own commands; all lists the file menu's too.
    struct Case
    {
        // Index into the source combo box as listed above: 0 and 1 are the tab pages, 2 is all
        // commands. Command 6000 is expected only under 2.
        int nSource;
        std::vector<UINT> present, absent;
    } cases[] = {
        {0, {kTabFirstCmd + 2, kTabFirstCmd + 3}, {kTabFirstCmd + 7, 6000}},
        {1, {kTabFirstCmd + 7, kTabFirstCmd + 8}, {kTabFirstCmd + 2, 6000}},
        {2, {6000, kTabFirstCmd + 2, kTabFirstCmd + 8}, {}},
    };
    for (const Case& c : cases)
    {
        m_pPage->m_comboSource.SetCurSel(c.nSource);
        // Selecting in code raises no change notification, so the handler that refills the source
        // list is called directly.
        m_pPage->OnSourceChanged();
        const std::vector<UINT> lines = SourceLines();
        for (UINT nCmdID : c.present)
            EXPECT_TRUE(Contains(lines, nCmdID)) << c.nSource << ": " << nCmdID;
        for (UINT nCmdID : c.absent)
            EXPECT_FALSE(Contains(lines, nCmdID)) << c.nSource << ": " << nCmdID;
    }

    // The hidden default is not in the copy.
    EXPECT_EQ((std::vector<UINT>{kQatbFirstCmd, kQatbFirstCmd + 2}), WorkingLines());
    ExpectListShowsCopy();
    EXPECT_EQ(0, m_pPage->m_listWorking.GetCurSel());
}

// ---- the buttons --------------------------------------------------------------------------

TEST_F(QatbPageTest, ArrowsAndRemoveFollowSelectionAndCount)
{
    RibbonTree& tree = MakeTree(3);
    Open(tree);
    struct Case
    {
        // The rows share one page and lines are only ever removed, so nCount must never rise from
        // one row to the next. An nSel of -1 means no selection.
        int nCount, nSel;
        bool bUp, bDown, bRemove;
    } cases[] = {
        {3, 0, false, true, true},    {3, 1, true, true, true},   {3, 2, true, false, true},
        {3, -1, false, false, false}, {1, 0, false, false, true}, {0, -1, false, false, false},
    };
    for (const Case& c : cases)
    {
        // Brings the list down to the row's count by removing the top line: going from 3 to 1
        // takes two rounds, and rows with an unchanged count take none. The removals move the
        // selection, so it is set again afterwards.
        while (m_pPage->m_listWorking.GetCount() > c.nCount)
        {
            SelectWorking(0);
            m_pPage->OnRemove();
        }
        SelectWorking(c.nSel);
        EXPECT_EQ(c.bUp, Enabled(m_pPage->m_btnUp)) << c.nCount << "/" << c.nSel;
        EXPECT_EQ(c.bDown, Enabled(m_pPage->m_btnDown)) << c.nCount << "/" << c.nSel;
        EXPECT_EQ(c.bRemove, Enabled(m_pPage->m_btnRemove)) << c.nCount << "/" << c.nSel;
    }
    ExpectListShowsCopy();
}

TEST_F(QatbPageTest, AddRefusesACommandTheCopyHolds)
{
    RibbonTree& tree = MakeTree();
    Open(tree);
    // The refusal tested here depends on the bar allowing each command only once.
    ASSERT_TRUE(m_bar.IsQatbUniqueCommands());
    const UINT nCmdID = kTabFirstCmd + 2;
    SelectSource(nCmdID);
    EXPECT_TRUE(Enabled(m_pPage->m_btnAdd));
    m_pPage->OnAdd();
    SelectSource(nCmdID);
    EXPECT_FALSE(Enabled(m_pPage->m_btnAdd));
    m_pPage->OnAdd();
    EXPECT_EQ((std::vector<UINT>{kQatbFirstCmd, nCmdID, kQatbFirstCmd + 1}), WorkingCopy());
    // Nothing chosen on the left: nothing to add.
    m_pPage->m_listSource.SetCurSel(-1);
    m_pPage->UpdateButtons();
    EXPECT_FALSE(Enabled(m_pPage->m_btnAdd));
}

TEST_F(QatbPageTest, AddInsertsAfterTheSelectionOrAtTheEnd)
{
    RibbonTree& tree = MakeTree();
    Open(tree);
    SelectWorking(0);
    SelectSource(kTabFirstCmd + 2);
    m_pPage->OnAdd();
    EXPECT_EQ((std::vector<UINT>{kQatbFirstCmd, kTabFirstCmd + 2, kQatbFirstCmd + 1}), WorkingLines());
    EXPECT_EQ(1, m_pPage->m_listWorking.GetCurSel());
    // An added command must be a ribbon node of the user's kind with exactly the one size rule
    // meant for user buttons.
    auto* pAdded = dynamic_cast<CExtRibbonNode*>(m_pPage->GetWorkingCollection()->ElementAt(1));
    ASSERT_NE(nullptr, pAdded);
    EXPECT_NE(0u, pAdded->GetFlags() & kUserFlag);
    EXPECT_EQ((std::vector<DWORD>{CExtRibbonBar::kUserQatbSizeRule}), pAdded->GetSizeRules());

    SelectWorking(-1);
    SelectSource(kTabFirstCmd + 3);
    m_pPage->OnAdd();
    EXPECT_EQ((std::vector<UINT>{kQatbFirstCmd, kTabFirstCmd + 2, kQatbFirstCmd + 1, kTabFirstCmd + 3}),
              WorkingLines());
    EXPECT_EQ(3, m_pPage->m_listWorking.GetCurSel());
    ExpectListShowsCopy();
    // The bar is not touched before OK.
    EXPECT_EQ((std::vector<BarButton>{{kQatbFirstCmd, false}, {kQatbFirstCmd + 1, false}}), ShownBarButtons());
}

TEST_F(QatbPageTest, UpAndDownMoveInTheListAndTheCopy)
{
    RibbonTree& tree = MakeTree(3);
    Open(tree);
    const UINT a = kQatbFirstCmd, b = kQatbFirstCmd + 1, c = kQatbFirstCmd + 2;
    SelectWorking(2);
    m_pPage->OnMoveUp();
    EXPECT_EQ((std::vector<UINT>{a, c, b}), WorkingLines());
    EXPECT_EQ(1, m_pPage->m_listWorking.GetCurSel());
    SelectWorking(0);
    m_pPage->OnMoveDown();
    EXPECT_EQ((std::vector<UINT>{c, a, b}), WorkingLines());
    EXPECT_EQ(1, m_pPage->m_listWorking.GetCurSel());
    // Past the ends nothing moves.
    SelectWorking(2);
    m_pPage->OnMoveDown();
    SelectWorking(0);
    m_pPage->OnMoveUp();
    EXPECT_EQ((std::vector<UINT>{c, a, b}), WorkingCopy());
    ExpectListShowsCopy();
}

// ---- reset and apply ---------------------------------------------------------------------

TEST_F(QatbPageTest, ResetBringsBackTheDefaultsAndDisablesItself)
{
    RibbonTree& tree = MakeTree();
    Open(tree);
    // Nothing has been edited yet, so the copy equals the defaults and there is nothing to reset.
    EXPECT_FALSE(Enabled(m_pPage->m_btnReset));
    SelectWorking(0);
    m_pPage->OnRemove();
    SelectSource(kTabFirstCmd + 2);
    m_pPage->OnAdd();
    EXPECT_TRUE(Enabled(m_pPage->m_btnReset));
    const std::vector<UINT> edited = WorkingCopy();
    {
        // The block limits the answer's life, so the saved hook is back before the page is closed
        // and opened again.
        ResetAnswer answer(IDNO);
        m_pPage->OnReset();
        EXPECT_EQ(edited, WorkingCopy());
    }
    // The edit applied: the bar holds the user's copies, the defaults hidden.
    m_pPage->OnApply();
    ReopenPage();
    EXPECT_EQ(edited, WorkingLines());
    // The new page must recognise from the bar alone that the list differs from the defaults.
    EXPECT_TRUE(Enabled(m_pPage->m_btnReset));
    {
        ResetAnswer answer(IDYES);
        m_pPage->OnReset();
    }
    EXPECT_EQ((std::vector<UINT>{kQatbFirstCmd, kQatbFirstCmd + 1}), WorkingLines());
    ExpectListShowsCopy();
    EXPECT_FALSE(Enabled(m_pPage->m_btnReset));
    EXPECT_EQ(0, m_pPage->m_listWorking.GetCurSel());
}

TEST_F(QatbPageTest, UnchangedListOnOkShowsTheDefaultsAndRemovesUserButtons)
{
    RibbonTree& tree = MakeTree();
    Open(tree);
    SelectSource(kTabFirstCmd + 2);
    m_pPage->OnAdd();
    m_pPage->OnApply();
    // Once the list differs from the defaults, every shown button is a user copy, even those for
    // the two default commands.
    ASSERT_EQ((std::vector<BarButton>{{kQatbFirstCmd, true}, {kTabFirstCmd + 2, true}, {kQatbFirstCmd + 1, true}}),
              ShownBarButtons());

    ReopenPage();
    {
        ResetAnswer answer(IDYES);
        m_pPage->OnReset();
    }
    // The placement is changed together with the reset, to show that OnApply carries it over even
    // when the list equals the defaults.
    m_pPage->m_checkBelow.SetCheck(BST_CHECKED);
    m_pPage->OnApply();
    EXPECT_EQ((std::vector<BarButton>{{kQatbFirstCmd, false}, {kQatbFirstCmd + 1, false}}), ShownBarButtons());
    EXPECT_EQ(3, m_bar.GetQatbButtonCount()); // the defaults and the chevron
    EXPECT_EQ(m_bar.GetQatbChevron(), m_bar.GetQatbButton(2));
    // The user nodes must leave the command tree as well as the bar, or the collection would still
    // hold more than the two defaults.
    EXPECT_EQ(2, tree.pQatb->GetNodeCount());
    EXPECT_FALSE(m_bar.IsQatbAboveRibbon());
}

// The same commands in another order already count as an edit, so the bar gets copies instead of
// having its default buttons moved.
TEST_F(QatbPageTest, ReorderOnlyAppliesAsUserCopiesWithTheDefaultsHidden)
{
    RibbonTree& tree = MakeTree();
    Open(tree);
    SelectWorking(0);
    m_pPage->OnMoveDown();
    m_pPage->OnApply();
    EXPECT_EQ((std::vector<BarButton>{{kQatbFirstCmd + 1, true}, {kQatbFirstCmd, true}}), ShownBarButtons());
    // The defaults stay, hidden, before the copies; the chevron stays last.
    ASSERT_EQ(5, m_bar.GetQatbButtonCount());
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_NE(0u, m_bar.GetQatbButton(i)->GetStyle() & CExtBarButton::STYLE_HIDDEN) << i;
        EXPECT_EQ(0u, m_bar.GetQatbButton(i)->GetCmdNode()->GetFlags() & kUserFlag) << i;
    }
    EXPECT_EQ(m_bar.GetQatbChevron(), m_bar.GetQatbButton(4));
    // The copies' nodes must hang under the bar's own collection and not under the page's working
    // copy.
    for (int i = 2; i < 4; ++i)
        EXPECT_EQ(tree.pQatb, m_bar.GetQatbButton(i)->GetCmdNode()->GetParentNode()) << i;
}

TEST_F(QatbPageTest, AfterApplyTheBarSavesItsStateAndIsDestroyedCleanly)
{
    RibbonTree& tree = MakeTree();
    Open(tree);
    SelectSource(kTabFirstCmd + 2);
    m_pPage->OnAdd();
    m_pPage->OnApply();
    // A second OK drops the user nodes of the first: each leaves the
    // collection as it is deleted.
    ReopenPage();
    // The first OK left three copies in the bar; removing the first line here leaves two to apply.
    SelectWorking(0);
    m_pPage->OnRemove();
    m_pPage->OnApply();
    EXPECT_EQ((std::vector<BarButton>{{kTabFirstCmd + 2, true}, {kQatbFirstCmd + 1, true}}), ShownBarButtons());
    // If the three copies of the first OK had stayed, the count would be 2 + 3 + 2 = 7.
    ASSERT_EQ(4, tree.pQatb->GetNodeCount()); // two defaults and two copies
    for (int i = 0; i < tree.pQatb->GetNodeCount(); ++i)
        EXPECT_EQ(tree.pQatb, tree.pQatb->ElementAt(i)->GetParentNode()) << i;

    // Writing the bar's state and the whole tree visits the nodes after the deletions, so a
    // reference left to a deleted node would surface here.
    CMemFile file;
    {
        // The archive buffers its output; leaving the block destroys it and flushes to the file
        // before the length is read.
        CArchive ar(&file, CArchive::store);
        EXPECT_TRUE(m_bar.SerializeState(ar, false));
        tree.pRoot->Serialize(ar);
    }
    EXPECT_GT(file.GetLength(), 0u);
    // The page goes first, as it works on the bar, then the bar, and the trees last because the
    // bar's buttons refer to their nodes. The tree reference must not be used after the clear.
    ClosePage();
    Uninstall(m_bar);
    m_trees.clear();
}

// ---- the keyboard sheet ------------------------------------------------------------------

TEST_F(QatbPageTest, KeyboardSheetLoopEndsOnEveryWayOut)
{
    RibbonTree& tree = MakeTree();
    Open(tree);
    using Sheet = CObservedQatbPage::Sheet;
    struct Case
    {
        Sheet sheet;
        // A local loop that takes WM_QUIT has to post it again, or the application's outer loop
        // would never learn that it should end.
        bool bQuitPostedAgain;
        bool bReported;
    } cases[] = {
        {Sheet::ClosedLater, false, false},
        {Sheet::QuitLater, true, false},
        {Sheet::Fails, false, true},
    };
    for (const Case& c : cases)
    {
        m_pPage->m_sheet = c.sheet;
        // The rows share one page, so the handle and messages of the previous row are cleared
        // first.
        m_pPage->m_hWndSheet = nullptr;
        m_pPage->m_messages.clear();
        m_pPage->OnCustomizeKeyboard();
        MSG msg;
        // Filters for WM_QUIT alone and removes it, so the quit request is both detected and kept
        // from reaching the next row or a later message pump.
        const bool bQuit = ::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
        EXPECT_EQ(c.bQuitPostedAgain, bQuit) << static_cast<int>(c.sheet);
        if (c.sheet != Sheet::Fails)
        {
            EXPECT_TRUE(m_pPage->m_bDialogDisabledWithSheet);
            EXPECT_FALSE(::IsWindow(m_pPage->m_hWndSheet)) << static_cast<int>(c.sheet);
        }
        // The dialog must be usable again after each way out, including the one where no sheet was
        // made.
        EXPECT_TRUE(::IsWindowEnabled(m_pDialog->GetSafeHwnd())) << static_cast<int>(c.sheet);
        EXPECT_EQ(c.bReported ? 1u : 0u, m_pPage->m_messages.size()) << static_cast<int>(c.sheet);
        // The size check above does not stop the test, so an empty vector has to be ruled out
        // before its first element is read.
        if (c.bReported && !m_pPage->m_messages.empty())
        {
            // Matches the form ShowPageMessage records: MB_OK is 0 and MB_ICONERROR is 16, so the
            // entry ends in "|16".
            EXPECT_EQ("The keyboard shortcuts could not be customized.|" + std::to_string(MB_OK | MB_ICONERROR),
                      m_pPage->m_messages[0]);
        }
    }
}

} // namespace ribbon_options_qatb_test
