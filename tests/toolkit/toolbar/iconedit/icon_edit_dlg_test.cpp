// The icon editor dialog run for real: no window for an empty icon, the
// initialisation (profile, tools bar, panes, zoom, styles), OK and Cancel
// with and without changes, the commands with their check and text rules,
// the remembered state in the profile, the resize anchors, and the service
// that edits a button image.
#include "tests/toolkit/toolbar/iconedit/icon_edit_test_support.h"

#include "toolkit/base/cmd_manager.h"
#include "toolkit/base/services.h"
#include "toolkit/toolbar/iconedit/icon_edit_service.h"
#include "tests/support/real_input.h"
#include "toolkit/docking/docking_toolbar_services.h"
#include "toolkit/toolbar/customize/customize_site.h"

namespace icon_edit_dlg_test {
namespace {

using namespace icon_edit_test;

// A cancel that asks first: the test decides the answers.
class CAskingIconEditDlg : public CExtIconEditDlg
{
public:
    // Answers from the preset members instead of asking a user. The test table below shows how the
    // dialog takes the two flags: bCancel alone closes it with IDCANCEL, both together close it
    // with IDOK and keep the edit, and neither keeps it open.
    void QueryCancel(bool& bCancel, bool& bApply) override
    {
        // Counted so that a test can tell a query made once from one skipped or repeated.
        ++m_nAsked;
        bCancel = m_bCancel;
        bApply = m_bApply;
    }
    int m_nAsked = 0;
    // The defaults let the dialog close and drop the edit; a test overwrites both before it runs
    // the dialog.
    bool m_bCancel = true;
    bool m_bApply = false;
};

// Colour 2 becomes red and the whole image is cleared with it: one undo
// entry.
Step ClearToRed(CExtIconEditDlg& dlg)
{
    // The returned step runs later, inside the dialog's loop, when the editor window exists. It
    // holds dlg by reference, so the dialog object must outlive the run. The colour is set before
    // the command because the clear fills with the colour current at that moment.
    return [&dlg](HWND) {
        dlg.GetEditor().SetRightColor(kRed);
        dlg.SendMessage(WM_COMMAND, ID_EXT_IED_CLEAR);
    };
}

// The step would end an opened dialog with IDOK, so the IDCANCEL result also shows that no step
// ran.
TEST(IconEditDlgTest, EmptyIconCancelsWithoutAWindow)
{
    CExtIconEditDlg dlg;
    // Starts as true, so the check below passes only if RunDialog itself reports that nothing was
    // shown.
    bool bShown = true;
    EXPECT_EQ(RunDialog(dlg, {EndWith(IDOK)}, &bShown), IDCANCEL);
    EXPECT_FALSE(bShown);
    EXPECT_EQ(dlg.GetSafeHwnd(), nullptr);
}

TEST(IconEditDlgTest, InitialisationBuildsProfileBarPanesAndStyles)
{
    CExtIconEditDlg dlg;
    // The predicate marks the transparent pixels, here the 4 x 4 corner at the top left. They give
    // the editor a transparent colour, which the pane checks below compare.
    ASSERT_TRUE(MakeIcon(dlg.m_icon, 16, 16, kBlue, [](int x, int y) { return x < 4 && y < 4; }));
    dlg.m_strCaption = "Caption of the test";
    bool bChecked = false;
    const int nResult = RunDialog(
        dlg, {[&](HWND hWnd) {
                  // Set before the first ASSERT: a failed ASSERT leaves only this lambda, and the
                  // next step still closes the dialog. The check after the run therefore tells
                  // whether the step ran at all.
                  bChecked = true;
                  // The profile bound to the window, every command a basic one.
                  LPCTSTR pszProfile = g_CmdManager->FindProfileForWindow(hWnd);
                  ASSERT_NE(pszProfile, nullptr);
                  EXPECT_STREQ(pszProfile, "CExtIconEditDlg");
                  for (UINT nCmd : {30065u, 30099u, 30155u, 30171u, 30083u})
                  {
                      const CExtCmdItem* pItem = g_CmdManager->FindCommand(pszProfile, nCmd);
                      ASSERT_NE(pItem, nullptr) << nCmd;
                      EXPECT_NE(pItem->m_dwStateFlags & CExtCmdItem::STATE_BASICCMDPROP, 0u) << nCmd;
                  }
                  const CExtCmdItem* pZoom = g_CmdManager->FindCommand(pszProfile, 30090);
                  ASSERT_NE(pZoom, nullptr);
                  EXPECT_STREQ(pZoom->m_sMenuText, "x 8");
                  // The tools bar: 31 entries, rows of three, ten menus.
                  CExtToolControlBar& bar = dlg.GetToolBar();
                  int nButtons = 0, nMenus = 0;
                  // The chevron is not one of the bar's own entries, so it is left out of both
                  // counts.
                  for (int i = 0; i < bar.GetButtonsCount(); ++i)
                      if (!bar.IsChevronAt(i))
                      {
                          ++nButtons;
                          CExtBarButton* pButton = bar.GetButton(i);
                          const bool bWrap = pButton->IsWrap(2);
                          // The wrap flag sits on the last entry of a row. The rows are thus 0-3,
                          // 4-8, 9-12, 13-15, 16-18, 19-22, 23-27 and 28-30, and the last one
                          // needs no flag.
                          const bool bExpected =
                              i == 3 || i == 8 || i == 12 || i == 15 || i == 18 || i == 22 || i == 27;
                          EXPECT_EQ(bWrap, bExpected) << "button " << i;
                          if (pButton->HasMenu())
                          {
                              ++nMenus;
                              EXPECT_TRUE(pButton->IsSeparatedDropDown()) << i;
                          }
                      }
                  EXPECT_EQ(nButtons, 31);
                  EXPECT_EQ(nMenus, 10);
                  EXPECT_FALSE(bar.IsLargeIcons());
                  CRect rcFirst, rcFourth;
                  bar.GetButtonRect(0, &rcFirst);
                  // Index 4 is the first entry after the wrap at index 3, so it must lie lower
                  // than entry 0 and start at the same left edge.
                  bar.GetButtonRect(4, &rcFourth);
                  EXPECT_GT(rcFourth.top, rcFirst.top);
                  EXPECT_EQ(rcFourth.left, rcFirst.left);
                  // The panes.
                  CExtImageEditWnd& editor = dlg.GetEditor();
                  EXPECT_EQ(editor.GetEditStyle(), 0x00ED);
                  EXPECT_EQ(dlg.GetPreview().GetEditStyle(), 0x0103);
                  EXPECT_EQ(dlg.GetPalette().GetPaletteStyle(), 0x0657u);
                  EXPECT_EQ(editor.GetZoom(), 8);
                  // Loading the icon into the editor must not count as an edit, so no undo entry
                  // exists yet.
                  EXPECT_EQ(editor.GetUndoCount(), 0);
                  EXPECT_EQ(dlg.GetPreview().GetImageSize(), CSize(16, 16));
                  // The image fits the preview: no scroll bars.
                  EXPECT_FALSE(dlg.GetPreview().m_wndScrollBarH.IsWindowVisible());
                  EXPECT_FALSE(dlg.GetPreview().m_wndScrollBarV.IsWindowVisible());
                  // The editor's transparent colour is the reference: the preview and the palette
                  // must use the same value, or transparent pixels would look different from pane
                  // to pane.
                  const COLORREF clrKey = editor.GetTransparentColor();
                  EXPECT_TRUE(editor.HasTransparentColor());
                  EXPECT_EQ(dlg.GetPreview().GetTransparentColor(), clrKey);
                  EXPECT_EQ(dlg.GetPalette().m_clrTransparent, clrKey);
                  CExtIconEditDlg::CPaletteViewer& palette = dlg.GetPalette();
                  const auto& colors = palette.GetColorArray();
                  ASSERT_GE(colors.GetSize(), 2);
                  // Entry 0 of the palette is the transparent colour, so the image's own colours
                  // are found from index 1 on; blue at index 0 would mean that it was taken for
                  // transparent.
                  EXPECT_EQ(colors[0], clrKey);
                  EXPECT_GE(palette.FindColorIndex(kBlue), 1);
                  EXPECT_EQ(WindowText(dlg.GetSizePane()), " 16 x 16 ");
                  EXPECT_EQ(WindowText(dlg.GetPositionPane()), "");
                  EXPECT_EQ(WindowText(dlg), "Caption of the test");
                  EXPECT_EQ(reinterpret_cast<HICON>(dlg.SendMessage(WM_GETICON, ICON_BIG)), dlg.GetDialogIcon());
                  // Two null handles would satisfy the comparison above, so the icon is also
                  // checked to exist.
                  EXPECT_NE(dlg.GetDialogIcon(), nullptr);
              },
              EndWith(IDCANCEL)});
    EXPECT_EQ(nResult, IDCANCEL);
    EXPECT_TRUE(bChecked);
    // The profile goes with the last window bound to it.
    EXPECT_EQ(g_CmdManager->FindProfile("CExtIconEditDlg"), nullptr);
}

// Each size gets a fresh dialog, as the zoom is chosen at initialisation. Zoomed, the widths are
// 16 * 8 = 128, 32 * 4 = 128, 48 * 2 = 96, 20 * 8 = 160 and 80 * 1 = 80 pixels: larger images get
// smaller factors, down to 1.
TEST(IconEditDlgTest, InitialZoomFollowsTheImageSize)
{
    const struct
    {
        int cx, cy, nZoom;
    } kCases[] = {{16, 16, 8}, {32, 32, 4}, {48, 48, 2}, {20, 10, 8}, {80, 80, 1}};
    for (const auto& c : kCases)
    {
        CExtIconEditDlg dlg;
        ASSERT_TRUE(MakeIcon(dlg.m_icon, c.cx, c.cy, kGreen));
        // No case expects 0, so a step that never ran fails the check.
        int nZoom = 0;
        RunDialog(dlg, {[&](HWND) { nZoom = dlg.GetEditor().GetZoom(); }, EndWith(IDCANCEL)});
        EXPECT_EQ(nZoom, c.nZoom) << c.cx << " x " << c.cy;
    }
}

TEST(IconEditDlgTest, OkTakesTheEditedImageOnlyAfterAChange)
{
    // Without a change OK answers IDCANCEL and the icon stays.
    {
        CExtIconEditDlg dlg;
        ASSERT_TRUE(MakeIcon(dlg.m_icon, 16, 16, kBlue));
        // BM_CLICK makes the button notify its parent as a user's click does, so the dialog's own
        // OK handling decides the result.
        EXPECT_EQ(RunDialog(dlg, {[](HWND hWnd) { ::SendMessageA(::GetDlgItem(hWnd, IDOK), BM_CLICK, 0, 0); }}),
                  IDCANCEL);
        EXPECT_EQ(IconPixel(dlg.m_icon, 5, 5), kBlue);
    }
    // After a change the icon holds the edited image, transparent pixels kept.
    {
        CExtIconEditDlg dlg;
        // Column 15 is transparent and is not touched by the edit, so it shows whether
        // transparency survives the way through the editor and back into an icon.
        ASSERT_TRUE(MakeIcon(dlg.m_icon, 16, 16, kBlue, [](int x, int) { return x == 15; }));
        const int nResult =
            RunDialog(dlg, {[&](HWND) {
                                // The colour and the tool come first, since the drag draws with
                                // whatever is current. Start and end are the same pixel, so
                                // exactly (2, 2) turns red and (3, 3) must stay blue.
                                dlg.GetEditor().SetLeftColor(kRed);
                                dlg.SendMessage(WM_COMMAND, ID_EXT_IED_PENCIL);
                                DragPixels(dlg.GetEditor(), CPoint(2, 2), CPoint(2, 2));
                            },
                            [](HWND hWnd) { ::SendMessageA(::GetDlgItem(hWnd, IDOK), BM_CLICK, 0, 0); }});
        EXPECT_EQ(nResult, IDOK);
        EXPECT_EQ(IconPixel(dlg.m_icon, 2, 2), kRed);
        EXPECT_EQ(IconPixel(dlg.m_icon, 3, 3), kBlue);
        // IconPixel answers COLORREF(-1) for a transparent pixel; all bits set is no 24-bit
        // colour, so it can't be confused with a painted one.
        EXPECT_EQ(IconPixel(dlg.m_icon, 15, 3), COLORREF(-1));
    }
}

// Every case makes the same change and the same cancel request; only the answers of QueryCancel
// differ. The pixel at (0, 0) then tells whether the icon took the edit: red for IDOK, blue for
// the other results.
TEST(IconEditDlgTest, CancelAfterAChangeAsksFirst)
{
    const struct
    {
        bool bCancel, bApply;
        int nResult;
        bool bStaysOpen;
    } kCases[] = {
        {true, false, IDCANCEL, false},
        {false, false, -2, true}, // kept open: the steps end it with -2
        {true, true, IDOK, false},
    };
    for (const auto& c : kCases)
    {
        CAskingIconEditDlg dlg;
        ASSERT_TRUE(MakeIcon(dlg.m_icon, 16, 16, kBlue));
        dlg.m_bCancel = c.bCancel;
        dlg.m_bApply = c.bApply;
        // Stays false when the cancel closed the dialog; only the third step, finding the window
        // still visible, sets it.
        bool bOpenAfterCancel = false;
        const int nResult = RunDialog(dlg, {ClearToRed(dlg), EndWith(IDCANCEL), [&](HWND hWnd) {
                                                bOpenAfterCancel = ::IsWindowVisible(hWnd) != FALSE;
                                                if (bOpenAfterCancel)
                                                    dlg.EndDialog(-2);
                                            }});
        EXPECT_EQ(nResult, c.nResult) << c.bCancel << c.bApply;
        // One query in every case, also in the one kept open: EndDialog(-2) ends the modal loop
        // directly and does not pass through the cancel handling again.
        EXPECT_EQ(dlg.m_nAsked, 1);
        EXPECT_EQ(bOpenAfterCancel, c.bStaysOpen);
        // With bApply the cancel ends as IDOK and must store the image as OK does. In the other
        // two cases the red clear stays in the editor and is lost with it.
        EXPECT_EQ(IconPixel(dlg.m_icon, 0, 0), c.nResult == IDOK ? kRed : kBlue);
    }
}

TEST(IconEditDlgTest, EnterPressesTheFocusedButtonElseItIsOk)
{
    // A pixel drawn, the focus moved by the dialog's own keyboard move, and
    // a real Enter: on Cancel it cancels, on OK or in the editor it applies.
    const struct
    {
        int nFocusID; // 0: the editor
        int nResult;
        COLORREF clrPixel;
    } kCases[] = {{IDCANCEL, IDCANCEL, kBlue}, {IDOK, IDOK, kRed}, {0, IDOK, kRed}};
    for (const auto& c : kCases)
    {
        CExtIconEditDlg dlg;
        ASSERT_TRUE(MakeIcon(dlg.m_icon, 16, 16, kBlue));
        HWND hWndFocused = nullptr;
        // The last step ends a dialog that Enter left open. No case expects its -2, so a key
        // without effect fails the test instead of leaving the dialog waiting.
        const int nResult =
            RunDialog(dlg, {[&](HWND) {
                                dlg.GetEditor().SetLeftColor(kRed);
                                dlg.SendMessage(WM_COMMAND, ID_EXT_IED_PENCIL);
                                DragPixels(dlg.GetEditor(), CPoint(2, 2), CPoint(2, 2));
                            },
                            [&](HWND hWnd) {
                                // WM_NEXTDLGCTL with TRUE takes a window handle and also moves the
                                // default button state, which a bare SetFocus would not do. Enter
                                // depends on that state.
                                const HWND hWndTarget =
                                    c.nFocusID != 0 ? ::GetDlgItem(hWnd, c.nFocusID) : dlg.GetEditor().m_hWnd;
                                ::SendMessageA(hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hWndTarget), TRUE);
                                // Remembered only if the focus really arrived; otherwise the null
                                // fails the check after the run, which separates a focus problem
                                // from a wrong answer to Enter.
                                hWndFocused = ::GetFocus() == hWndTarget ? hWndTarget : nullptr;
                                // The key is taken by the dialog's loop after this step has
                                // returned, so its effect can't be checked here.
                                test_support::KeyPress(VK_RETURN);
                            },
                            [&](HWND) { dlg.EndDialog(-2); }});
        EXPECT_NE(hWndFocused, nullptr) << c.nFocusID;
        EXPECT_EQ(nResult, c.nResult) << c.nFocusID;
        EXPECT_EQ(IconPixel(dlg.m_icon, 2, 2), c.clrPixel) << c.nFocusID;
    }
}

// For every variant: its command selects the tool and checks both itself and its family's button,
// another tool unchecks the button, and the button then selects the variant again rather than the
// first of the family.
TEST(IconEditDlgTest, CommandsSelectToolsAndAnswerTheirUpdates)
{
    CExtIconEditDlg dlg;
    ASSERT_TRUE(MakeIcon(dlg.m_icon, 16, 16, kWhite));
    // Each family's first variant command and its first tool.
    const struct
    {
        UINT nFirstCmd, nLastCmd, nButtonCmd;
        int nFirstTool;
    } kFamilies[] = {
        {30099, 30110, 30071, 5},  {30111, 30113, 30072, 17}, {30114, 30125, 30073, 20},
        {30126, 30130, 30074, 32}, {30131, 30135, 30075, 37}, {30136, 30140, 30077, 42},
        {30141, 30145, 30080, 52}, {30146, 30150, 30078, 47}, {30151, 30155, 30081, 57},
    };
    RunDialog(dlg, {[&](HWND) {
                        CExtImageEditWnd& editor = dlg.GetEditor();
                        int nCommands = 0;
                        for (const auto& f : kFamilies)
                            for (UINT nCmd = f.nFirstCmd; nCmd <= f.nLastCmd; ++nCmd, ++nCommands)
                            {
                                // Within a family, commands and tools run in step. Command 30104
                                // gives 5 + (30104 - 30099) = 10, and 30152 gives 57 + 1 = 58.
                                const int nTool = f.nFirstTool + static_cast<int>(nCmd - f.nFirstCmd);
                                dlg.SendMessage(WM_COMMAND, nCmd);
                                EXPECT_EQ(editor.GetTool(), nTool) << nCmd;
                                EXPECT_EQ(QueryCommand(dlg, nCmd).m_nCheck, 1) << nCmd;
                                // The family button counts as checked for any of its variants, not
                                // just the first.
                                EXPECT_EQ(QueryCommand(dlg, f.nButtonCmd).m_nCheck, 1) << nCmd;
                                // Another tool, then the family button brings the variant back.
                                dlg.SendMessage(WM_COMMAND, ID_EXT_IED_PENCIL);
                                EXPECT_EQ(QueryCommand(dlg, f.nButtonCmd).m_nCheck, 0) << nCmd;
                                // The button has no variant of its own; it must bring back the one
                                // chosen last, which the pencil in between must not have changed.
                                dlg.SendMessage(WM_COMMAND, f.nButtonCmd);
                                EXPECT_EQ(editor.GetTool(), nTool) << nCmd;
                            }
                        // The ranges of the table add up to 12 + 3 + 12 + 6 * 5 = 57 commands; a
                        // wrong bound in a row would show here.
                        EXPECT_EQ(nCommands, 57);
                        // "Large Square" of the brush menu.
                        dlg.SendMessage(WM_COMMAND, 30104);
                        // The loop above left the brush family at its last variant, tool 16, so
                        // the 10 must come from the command just sent.
                        EXPECT_EQ(dlg.GetRememberedTool(CExtIconEditDlg::FAMILY_BRUSH), 10);
                        EXPECT_EQ(QueryCommand(dlg, 30099).m_nCheck, 0);
                        // Fixed tools, zoom and grid.
                        const struct
                        {
                            UINT nCmd;
                            int nTool;
                        } kFixed[] = {{30066, 0}, {30067, 1},  {30068, 2},  {30069, 3},
                                      {30070, 4}, {30076, 62}, {30079, 63}, {30082, 64}};
                        for (const auto& t : kFixed)
                        {
                            dlg.SendMessage(WM_COMMAND, t.nCmd);
                            EXPECT_EQ(editor.GetTool(), t.nTool) << t.nCmd;
                            EXPECT_EQ(QueryCommand(dlg, t.nCmd).m_nCheck, 1) << t.nCmd;
                        }
                        // Zoom commands count from factor 1, so offset 15 is factor 16. Offset 7
                        // is the factor 8 that a 16 x 16 image opens with, and it must lose its
                        // check.
                        dlg.SendMessage(WM_COMMAND, ID_EXT_IED_ZOOM_FIRST + 15);
                        EXPECT_EQ(editor.GetZoom(), 16);
                        EXPECT_EQ(QueryCommand(dlg, ID_EXT_IED_ZOOM_FIRST + 15).m_nCheck, 1);
                        EXPECT_EQ(QueryCommand(dlg, ID_EXT_IED_ZOOM_FIRST + 7).m_nCheck, 0);
                        // The grid is on when the dialog opens, so the command here switches it
                        // off; the style and the check mark must agree.
                        EXPECT_EQ(QueryCommand(dlg, ID_EXT_IED_GRID).m_nCheck, 1);
                        dlg.SendMessage(WM_COMMAND, ID_EXT_IED_GRID);
                        EXPECT_FALSE(editor.IsEditStyle(CExtImageEditWnd::IEWS_GRID));
                        EXPECT_EQ(QueryCommand(dlg, ID_EXT_IED_GRID).m_nCheck, 0);
                    },
                    EndWith(IDCANCEL)});
}

// The undo text carries the name of the action that would be undone, and falls back to the bare
// word when there is none.
TEST(IconEditDlgTest, UndoAndRedoNameTheAction)
{
    CExtIconEditDlg dlg;
    ASSERT_TRUE(MakeIcon(dlg.m_icon, 16, 16, kWhite));
    RunDialog(dlg, {[&](HWND) {
                        EXPECT_EQ(QueryCommand(dlg, ID_EXT_IED_UNDO).m_strText, "&Undo");
                        EXPECT_FALSE(QueryCommand(dlg, ID_EXT_IED_UNDO).m_bEnabled);
                        dlg.SendMessage(WM_COMMAND, ID_EXT_IED_PENCIL);
                        // One drag over six pixels must make one undo entry. After a single undo
                        // below, the undo text is bare again, which shows that nothing is left to
                        // take back.
                        DragPixels(dlg.GetEditor(), CPoint(1, 1), CPoint(6, 1));
                        const RecordingCmdUI undo = QueryCommand(dlg, ID_EXT_IED_UNDO);
                        EXPECT_TRUE(undo.m_bEnabled);
                        EXPECT_EQ(undo.m_strText, "&Undo Pencil Drawing");
                        EXPECT_FALSE(QueryCommand(dlg, ID_EXT_IED_REDO).m_bEnabled);
                        dlg.SendMessage(WM_COMMAND, ID_EXT_IED_UNDO);
                        const RecordingCmdUI redo = QueryCommand(dlg, ID_EXT_IED_REDO);
                        EXPECT_TRUE(redo.m_bEnabled);
                        EXPECT_EQ(redo.m_strText, "&Redo Pencil Drawing");
                        EXPECT_EQ(QueryCommand(dlg, ID_EXT_IED_UNDO).m_strText, "&Undo");
                    },
                    EndWith(IDCANCEL)});
    // The names are asked for after the dialog has closed, so the lookup must not need a window.
    // Numbers 0 and 23 lie outside the named actions and give an empty text.
    EXPECT_EQ(dlg.GetUndoActionName(12), "Rounded Rectangle Drawing");
    EXPECT_EQ(dlg.GetUndoActionName(22), "Paste From Clipboard");
    EXPECT_EQ(dlg.GetUndoActionName(23), "");
    EXPECT_EQ(dlg.GetUndoActionName(0), "");
}

class IconEditStateTest : public ::testing::Test
{
protected:
    static constexpr const char* kSection = "IconEditStateTest";
    // Cleared before and after each test, so that neither an earlier run nor this one leaves a
    // state that another dialog would pick up.
    void SetUp() override { Forget(); }
    void TearDown() override { Forget(); }
    static void Forget()
    {
        // A null value deletes the entry instead of storing an empty one.
        AfxGetApp()->WriteProfileString(kSection, "State", nullptr);
        AfxGetApp()->WriteProfileString(kSection, "Position", nullptr);
    }
    // Must be called before the dialog runs, as the section and entry names decide where it reads
    // its state and where it writes it.
    static void Name(CExtIconEditDlg& dlg)
    {
        dlg.m_strProfileSection = kSection;
        dlg.m_strEntryPosition = "Position";
        dlg.m_strEntryState = "State";
    }
    static std::string Stored()
    {
        // The std::string copies the text while the temporary CString still lives; keeping only
        // its pointer would dangle after this statement.
        return std::string(static_cast<LPCTSTR>(AfxGetApp()->GetProfileString(kSection, "State", "")));
    }
};

// The first dialog changes its state and is cancelled, which must still save it; the second, a new
// object, can know it only from the profile. The stored text has sixteen fields: the first is the
// zoom, the fourth and fifth the two colours, the sixth the current tool, then one remembered tool
// for each of the nine families, and last the grid.
TEST_F(IconEditStateTest, StateAndPlacementSurviveTheDialog)
{
    CRect rcFirst;
    {
        CExtIconEditDlg dlg;
        ASSERT_TRUE(MakeIcon(dlg.m_icon, 16, 16, kBlue, [](int x, int) { return x < 8; }));
        Name(dlg);
        RunDialog(dlg, {[&](HWND hWnd) {
                            // Offset 4 is factor 5, which differs from the 8 that a 16 x 16 image
                            // would get by itself, so a restored zoom can be told from a default
                            // one.
                            dlg.SendMessage(WM_COMMAND, ID_EXT_IED_ZOOM_FIRST + 4);
                            dlg.SendMessage(WM_COMMAND, 30104); // large square brush
                            dlg.SendMessage(WM_COMMAND, 30152); // filled ellipse, small
                            // Sent last of the tools, so 20 is the current tool while the brush
                            // and the filled ellipse are merely remembered. This keeps the
                            // current-tool field apart from the family fields.
                            dlg.SendMessage(WM_COMMAND, ID_EXT_IED_LINE);
                            dlg.SendMessage(WM_COMMAND, ID_EXT_IED_GRID);
                            dlg.GetPalette().SetSelectedColorA(kBlue);
                            ::SetWindowPos(hWnd, nullptr, 40, 50, 520, 400, SWP_NOZORDER | SWP_NOACTIVATE);
                            ::GetWindowRect(hWnd, &rcFirst);
                        },
                        EndWith(IDCANCEL)});
        // The variant of the brush in field 7, the filled ellipse in 15.
        EXPECT_EQ(Stored(), "5,0,0," + std::to_string(kBlue) + ",16777215,20,10,18,20,32,37,42,47,52,58,0");
    }
    CExtIconEditDlg dlg;
    ASSERT_TRUE(MakeIcon(dlg.m_icon, 16, 16, kBlue, [](int x, int) { return x < 8; }));
    Name(dlg);
    CRect rcSecond;
    RunDialog(dlg, {[&](HWND hWnd) {
                        ::GetWindowRect(hWnd, &rcSecond);
                        CExtImageEditWnd& editor = dlg.GetEditor();
                        EXPECT_EQ(editor.GetZoom(), 5);
                        EXPECT_EQ(editor.GetTool(), 20);
                        // Only the palette's selection was set in the first dialog; the editor's
                        // left colour must follow it when the state is restored.
                        EXPECT_EQ(editor.GetLeftColor(), kBlue);
                        EXPECT_EQ(dlg.GetPalette().GetSelectedColorA(), kBlue);
                        EXPECT_FALSE(editor.IsEditStyle(CExtImageEditWnd::IEWS_GRID));
                        EXPECT_EQ(dlg.GetRememberedTool(CExtIconEditDlg::FAMILY_BRUSH), 10);
                        EXPECT_EQ(dlg.GetRememberedTool(CExtIconEditDlg::FAMILY_FILLED_ELLIPSE), 58);
                    },
                    EndWith(IDCANCEL)});
    EXPECT_EQ(rcSecond, rcFirst);
}

// Two kinds of bad input: a text that does not hold exactly sixteen numbers is refused as a whole,
// while a single value out of range is dropped and the others are applied.
TEST_F(IconEditStateTest, MalformedAndOutOfRangeStatesAreSkipped)
{
    CExtIconEditDlg dlg;
    ASSERT_TRUE(MakeIcon(dlg.m_icon, 16, 16, kBlue));
    RunDialog(dlg, {[&](HWND) {
                        CExtImageEditWnd& editor = dlg.GetEditor();
                        // Kept for later, to show that the refused colour left the current one in
                        // place.
                        const COLORREF clrLeft = editor.GetLeftColor();
                        // Fifteen numbers, or trailing text: nothing changes.
                        EXPECT_FALSE(dlg.ApplyStateString("3,0,0,0,0,4,5,17,20,32,37,42,47,52,57"));
                        EXPECT_FALSE(dlg.ApplyStateString("3,0,0,0,0,4,5,17,20,32,37,42,47,52,57,0x"));
                        EXPECT_EQ(editor.GetZoom(), 8);
                        EXPECT_EQ(editor.GetTool(), 0);
                        // Colour 1 outside the palette and a bad zoom are skipped; the rest holds.
                        EXPECT_TRUE(dlg.ApplyStateString("17,0,0,255,-1,4,99,17,20,32,37,42,47,52,57,1"));
                        EXPECT_EQ(editor.GetZoom(), 8);
                        EXPECT_EQ(editor.GetLeftColor(), clrLeft);
                        EXPECT_EQ(editor.GetTool(), 4);
                        EXPECT_EQ(dlg.GetRememberedTool(CExtIconEditDlg::FAMILY_BRUSH), 7);
                        EXPECT_TRUE(editor.IsEditStyle(CExtImageEditWnd::IEWS_GRID));
                    },
                    EndWith(IDCANCEL)});
}

TEST(IconEditDlgTest, ResizingMovesThePanesByTheirAnchors)
{
    CExtIconEditDlg dlg;
    ASSERT_TRUE(MakeIcon(dlg.m_icon, 16, 16, kWhite));
    RunDialog(dlg, {[&](HWND hWnd) {
                        // Gives a control's rectangle in the dialog's client coordinates. Passing
                        // 2 points maps both corners of the rectangle, and the result does not
                        // depend on where the dialog stands on the screen.
                        auto rectOf = [hWnd](UINT nId) {
                            CRect rc;
                            ::GetWindowRect(::GetDlgItem(hWnd, static_cast<int>(nId)), &rc);
                            ::MapWindowPoints(nullptr, hWnd, reinterpret_cast<POINT*>(&rc), 2);
                            return rc;
                        };
                        // The order must match the rows of kShifts below, as both are read with
                        // the same index.
                        const UINT kIds[] = {IDC_EXT_ICON_EDIT_TOOLBAR,
                                             IDC_EXT_ICON_EDIT_EDITOR,
                                             IDC_EXT_ICON_EDIT_PALETTE,
                                             IDC_EXT_ICON_EDIT_PREVIEW,
                                             IDOK,
                                             IDCANCEL,
                                             IDC_EXT_ICON_EDIT_SIZE_PANE,
                                             IDC_EXT_ICON_EDIT_POSITION_PANE};
                        CRect rcBefore[8];
                        for (int i = 0; i < 8; ++i)
                            rcBefore[i] = rectOf(kIds[i]);
                        CRect rcWindow;
                        ::GetWindowRect(hWnd, &rcWindow);
                        ::SetWindowPos(hWnd, nullptr, 0, 0, rcWindow.Width() + 100, rcWindow.Height() + 60,
                                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
                        // left, top, right, bottom shifts per control.
                        const int kShifts[8][4] = {
                            {0, 0, 0, 0},       {0, 0, 100, 60},    {100, 0, 100, 60}, {100, 60, 100, 60},
                            {100, 60, 100, 60}, {100, 60, 100, 60}, {0, 60, 0, 60},    {0, 60, 0, 60},
                        };
                        for (int i = 0; i < 8; ++i)
                        {
                            // Every edge is compared by itself, which tells moving from growing.
                            // The palette row {100, 0, 100, 60} moves right by 100 at the same
                            // width and grows 60 in height; the editor row {0, 0, 100, 60} stays
                            // in place and grows both ways.
                            const CRect rc = rectOf(kIds[i]);
                            EXPECT_EQ(rc.left - rcBefore[i].left, kShifts[i][0]) << kIds[i];
                            EXPECT_EQ(rc.top - rcBefore[i].top, kShifts[i][1]) << kIds[i];
                            EXPECT_EQ(rc.right - rcBefore[i].right, kShifts[i][2]) << kIds[i];
                            EXPECT_EQ(rc.bottom - rcBefore[i].bottom, kShifts[i][3]) << kIds[i];
                        }
                    },
                    EndWith(IDCANCEL)});
}

// The customization site's side: it asks the installed service and knows
// nothing of the dialog.
bool FakeSiteEditsButtonImage(CExtCmdIcon& icon)
{
    CExtIconEditServices* pServices = CExtServices::Installed<CExtIconEditServices>();
    // Without an installed service the answer is false, the same as for a cancelled edit, and the
    // icon is not touched.
    return pServices != nullptr && pServices->EditButtonImage(nullptr, icon, "Button Editor");
}

// Finds the dialog the service opened and runs steps on it from a timer.
class ServiceDialogDriver
{
public:
    // The driver has to exist before the service is called, because that call returns only when
    // the modal dialog has closed. Current is set before the timer starts, so that the first tick
    // finds the driver.
    explicit ServiceDialogDriver(std::vector<std::function<void(CExtIconEditDlg&)>> steps)
    {
        Current() = this;
        m_steps = std::move(steps);
        // A timer without a window is served by whichever message loop runs on this thread, here
        // the modal loop of the dialog.
        m_nTimer = ::SetTimer(nullptr, 0, 40, &Tick);
    }
    ~ServiceDialogDriver()
    {
        ::KillTimer(nullptr, m_nTimer);
        // Cleared after the timer is killed; Tick also checks for null, so a late tick does
        // nothing.
        Current() = nullptr;
    }
    bool m_bFound = false;

private:
    static ServiceDialogDriver*& Current()
    {
        // The timer callback gets no pointer to an object, so it finds the driver through this one
        // slot. Only one driver may therefore exist at a time.
        static ServiceDialogDriver* p = nullptr;
        return p;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        ServiceDialogDriver* pThis = Current();
        HWND hWnd = ::GetActiveWindow();
        // FromHandlePermanent gives only the CWnd object really attached to the handle, never a
        // temporary wrapper, so the cast can recognise the dialog. With no object it yields null,
        // and the cast of null is null.
        CExtIconEditDlg* pDlg =
            pThis != nullptr ? dynamic_cast<CExtIconEditDlg*>(CWnd::FromHandlePermanent(hWnd)) : nullptr;
        // Ticks that come before the dialog is visible, or after the last step, are ignored
        // without using up a step.
        if (pDlg == nullptr || !::IsWindowVisible(hWnd) || pThis->m_nNext >= pThis->m_steps.size())
            return;
        pThis->m_bFound = true;
        // The index moves on before the step's body runs. If a step runs a message loop of its
        // own, a tick in it takes the next step and does not repeat this one.
        pThis->m_steps[pThis->m_nNext++](*pDlg);
    }
    std::vector<std::function<void(CExtIconEditDlg&)>> m_steps;
    size_t m_nNext = 0;
    UINT_PTR m_nTimer = 0;
};

TEST(IconEditServiceTest, EditsAButtonImageAsTheSiteAsks)
{
    // Declared before the scope, so it is destroyed after it and the installed pointer stays valid
    // for as long as it is installed.
    CExtIconEditServicesImpl services;
    CExtServices::Scope<CExtIconEditServices> scope(&services);
    // An empty icon is edited as a white 16 x 16 image; OK takes the edit.
    CExtCmdIcon icon;
    {
        ServiceDialogDriver driver({[](CExtIconEditDlg& dlg) {
                                        EXPECT_EQ(WindowText(dlg), "Button Editor");
                                        // Compared with the dialog run directly, the service adds
                                        // 0x020C to the preview's style and takes 0x0008 out of
                                        // the editor's.
                                        EXPECT_EQ(dlg.GetPreview().GetEditStyle(), 0x0103 | 0x020C);
                                        EXPECT_EQ(dlg.GetEditor().GetEditStyle(), 0x00ED & ~0x0008);
                                        EXPECT_EQ(dlg.GetEditor().GetImageSize(), CSize(16, 16));
                                        dlg.GetEditor().SetRightColor(kGreen);
                                        dlg.SendMessage(WM_COMMAND, ID_EXT_IED_CLEAR);
                                    },
                                    [](CExtIconEditDlg& dlg) { dlg.PostMessage(WM_COMMAND, IDOK); }});
        EXPECT_TRUE(FakeSiteEditsButtonImage(icon));
        EXPECT_TRUE(driver.m_bFound);
    }
    EXPECT_EQ(icon.GetSize(), CSize(16, 16));
    // Opposite corners are checked because the clear must cover the whole image.
    EXPECT_EQ(IconPixel(icon, 0, 0), kGreen);
    EXPECT_EQ(IconPixel(icon, 15, 15), kGreen);
    // A cancelled edit leaves the icon as it was.
    {
        ServiceDialogDriver driver({[](CExtIconEditDlg& dlg) {
            dlg.GetEditor().SetRightColor(kRed);
            dlg.SendMessage(WM_COMMAND, ID_EXT_IED_CLEAR);
            // Posted, not sent: the step returns to the timer callback first, and the dialog
            // closes from its own loop.
            dlg.PostMessage(WM_COMMAND, IDCANCEL);
        }});
        EXPECT_FALSE(FakeSiteEditsButtonImage(icon));
    }
    // The same icon object went into both edits, so green is the result of the first; red would
    // mean that the cancelled one got through.
    EXPECT_EQ(IconPixel(icon, 0, 0), kGreen);
}

// Every window belongs to a customization site in customize mode, as the
// button editor does when the customize dialog opened it.
class CCustomizingServices : public CExtDockingToolBarServices
{
public:
    // The window is ignored on purpose: the editor dialog and its tools bar then also seem to
    // belong to the customizing site.
    CExtCustomizeSite* FindSiteForWindow(HWND) override { return &m_site; }
    bool IsCustomizeMode(CExtCustomizeSite* pSite) override { return pSite == &m_site; }
    CExtCustomizeSite m_site;
};

// Opened while its owner's site customizes, the editor's tools still work:
// a real click on the pencil takes it, and a drag over the image draws.
TEST(IconEditDlgTest, ToolsWorkWhileTheSiteCustomizes)
{
    // The service is installed before the dialog exists, so that the dialog's windows are created
    // with customize mode already on.
    CCustomizingServices services;
    CExtServices::Scope<CExtDockingToolBarServices> scope(&services);
    CExtIconEditDlg dlg;
    ASSERT_TRUE(MakeIcon(dlg.m_icon, 16, 16, kBlue));
    // No tool has the value -1, so a drawing step that never ran fails the check at the end.
    int nToolAfterClick = -1;
    // The steps run in the dialog's own loop, which takes each one's input
    // before the next.
    const auto PointAtPencil = [&](HWND) {
        dlg.GetEditor().SetLeftColor(kRed);
        CExtToolControlBar& bar = dlg.GetToolBar();
        // The service above reports customize mode for every window, so the bar itself must stay
        // out of it; otherwise a click would not run the button's command.
        EXPECT_FALSE(bar.IsCustomizeMode()) << "the editor's own bar is not customized";
        int nPencil = -1;
        for (int i = 0; i < bar.GetButtonsCount() && nPencil < 0; ++i)
            if (bar.GetButton(i)->GetCmdID(false) == ID_EXT_IED_PENCIL)
                nPencil = i;
        // A failure leaves only this step; the click and the drawing still run and then fail their
        // own checks.
        ASSERT_GE(nPencil, 0);
        // The button's rectangle is in the bar's client coordinates, while the real mouse needs a
        // screen position.
        CPoint pt = bar.GetButton(nPencil)->GetRect().CenterPoint();
        bar.ClientToScreen(&pt);
        test_support::MouseMoveTo(pt);
    };
    const auto Click = [](HWND) {
        test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
        test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    };
    const auto Draw = [&](HWND) {
        // Read before the drag, so the value shows what the click alone selected.
        nToolAfterClick = dlg.GetEditor().GetTool();
        DragPixels(dlg.GetEditor(), CPoint(2, 2), CPoint(6, 2));
    };
    const int nResult = RunDialog(
        dlg, {PointAtPencil, Click, Draw, [](HWND hWnd) { ::SendMessageA(::GetDlgItem(hWnd, IDOK), BM_CLICK, 0, 0); }});
    EXPECT_EQ(static_cast<int>(CExtImageEditWnd::TOOL_PENCIL), nToolAfterClick);
    // OK answers IDCANCEL for an unchanged image, so IDOK already proves that the drag altered
    // something.
    EXPECT_EQ(IDOK, nResult) << "the image changed";
    EXPECT_EQ(kRed, IconPixel(dlg.m_icon, 2, 2));
    // The far end of the drag: had the drag only selected an area, this pixel would still be blue.
    EXPECT_EQ(kRed, IconPixel(dlg.m_icon, 6, 2)) << "a line, not a selection";
}

} // namespace
} // namespace icon_edit_dlg_test
