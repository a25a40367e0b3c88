// The icon editor's panes inside the running dialog: the keyboard table,
// the wheel routing, the colour exchange between editor and palette, the
// information panes (real mouse, band and line feedback), Delete and paste
// with a transparent colour, the striped brush and the transparent cell.
#include "tests/toolkit/toolbar/iconedit/icon_edit_test_support.h"

#include "tests/support/pixel_capture.h"
#include "tests/support/real_input.h"

namespace icon_edit_panes_test {
namespace {

using namespace icon_edit_test;

// The modifier keys the keyboard table reads while a case runs.
bool g_bHeldShift = false;
// Holds the Ctrl half of the simulated state. Both flags sit at namespace scope because the hook
// below is a plain function pointer and cannot capture a test's locals.
bool g_bHeldCtrl = false;
// Has the signature of the editor's modifier hook and writes both outputs on every call, so the
// caller needs no defaults.
void ReadHeldModifiers(bool& bShift, bool& bCtrl)
{
    bShift = g_bHeldShift;
    bCtrl = g_bHeldCtrl;
}

// Swaps the editor's static modifier reader for the fake one as long as the object lives. The
// pointer is shared by all editors in the process, so putting it back in the destructor keeps the
// fake state out of other tests, also when a failed ASSERT returns early.
class HeldModifiers
{
public:
    // The old reader is saved in the initializer list, before the body overwrites the pointer.
    HeldModifiers() : m_pfnBefore(CExtIconEditDlg::CSurfaceEditor::g_pfnReadModifiers)
    {
        CExtIconEditDlg::CSurfaceEditor::g_pfnReadModifiers = &ReadHeldModifiers;
    }
    ~HeldModifiers() { CExtIconEditDlg::CSurfaceEditor::g_pfnReadModifiers = m_pfnBefore; }

private:
    CExtIconEditDlg::CSurfaceEditor::ModifierReader m_pfnBefore;
};

// Bit flags: BOTH is SHIFT | CTRL, 1 | 2 = 3, so a test with & finds each key on its own.
enum : int
{
    NONE = 0,
    SHIFT = 1,
    CTRL = 2,
    BOTH = 3,
};

// Feeds key messages straight into the filters and compares two separate results for each key:
// whether it was consumed and which commands were posted. No real keyboard input is involved, so
// the outcome doesn't depend on the focus.
TEST(IconEditKeyboardTest, KeyTablePostsCommandsOrLetKeysGoOn)
{
    // Consumed and posted are independent. Plain 'A' is swallowed yet posts nothing, while plain
    // 'V' posts nothing and goes on to the rest of the dialog.
    const struct
    {
        UINT nKey;
        int nModifiers;
        bool bConsumed;
        UINT nPosted; // 0: nothing posted
    } kCases[] = {
        {VK_BACK, NONE, true, ID_EXT_IED_UNDO},
        {VK_BACK, CTRL, true, ID_EXT_IED_UNDO},
        {VK_RETURN, NONE, true, IDOK},
        {VK_RETURN, SHIFT, false, 0},
        {VK_RETURN, CTRL, false, 0},
        {VK_INSERT, NONE, false, 0},
        {VK_INSERT, CTRL, true, ID_EXT_IED_COPY},
        {VK_INSERT, SHIFT, false, 0}, // nothing to paste
        {VK_DELETE, NONE, true, ID_EXT_IED_CLEAR},
        {VK_DELETE, SHIFT, true, ID_EXT_IED_CUT},
        {VK_DELETE, CTRL, true, ID_EXT_IED_CLEAR},
        {VK_DELETE, BOTH, true, ID_EXT_IED_CUT},
        {'A', NONE, true, 0},
        {'A', SHIFT, true, 0},
        {'A', CTRL, true, ID_EDIT_SELECT_ALL},
        {'B', NONE, true, ID_EXT_IED_BRUSH},
        {'B', SHIFT, true, ID_EXT_IED_BRUSH},
        {'C', NONE, true, ID_EXT_IED_PICK_COLOR},
        {'C', CTRL, true, ID_EXT_IED_COPY},
        {'E', NONE, true, ID_EXT_IED_ELLIPSE},
        {'E', SHIFT, true, ID_EXT_IED_FILLED_ELLIPSE},
        {'E', CTRL, true, ID_EXT_IED_ELLIPSE_FILL_ONLY},
        {'E', BOTH, true, ID_EXT_IED_ELLIPSE_FILL_ONLY},
        {'F', SHIFT, true, ID_EXT_IED_FILL},
        {'G', CTRL, true, ID_EXT_IED_GRID},
        {'I', NONE, true, ID_EXT_IED_AIRBRUSH},
        {'L', SHIFT, true, ID_EXT_IED_LINE},
        {'M', NONE, true, ID_EXT_IED_ZOOM_TOOL},
        {'O', NONE, true, ID_EXT_IED_ROUND_RECT},
        {'O', SHIFT, true, ID_EXT_IED_FILLED_ROUND_RECT},
        {'O', BOTH, true, ID_EXT_IED_ROUND_RECT_FILL_ONLY},
        {'P', CTRL, true, ID_EXT_IED_PENCIL},
        {'R', NONE, true, ID_EXT_IED_RECT},
        {'R', SHIFT, true, ID_EXT_IED_FILLED_RECT},
        {'R', CTRL, true, ID_EXT_IED_RECT_FILL_ONLY},
        {'S', NONE, true, ID_EXT_IED_SELECT},
        {'V', NONE, false, 0},
        {'V', CTRL, false, 0}, // nothing to paste
        {'X', NONE, false, 0},
        {'X', CTRL, true, ID_EXT_IED_CUT},
        {'Y', NONE, false, 0},
        {'Y', CTRL, true, ID_EXT_IED_REDO},
        {'Z', SHIFT, false, 0},
        {'Z', CTRL, true, ID_EXT_IED_UNDO},
        {'3', NONE, false, 0},
        {'Q', NONE, false, 0},
    };
    CExtIconEditDlg dlg;
    ASSERT_TRUE(MakeIcon(dlg.m_icon, 16, 16, kBlue));
    // Must be declared ahead of RunDialog so that the fake reader is in place for the whole run.
    // The clipboard is emptied next because the Shift+Insert and Ctrl+V rows expect that there is
    // nothing to paste.
    HeldModifiers held;
    ::OpenClipboard(nullptr);
    ::EmptyClipboard();
    ::CloseClipboard();
    RunDialog(dlg, {[&](HWND hWnd) {
                        CExtImageEditWnd& editor = dlg.GetEditor();
                        // The editor's filter, which the dialog asks first for every key.
                        auto press = [&](UINT nKey, int nModifiers) {
                            // The modifiers are set before the filter runs, because it reads them
                            // through the hook and not from the message.
                            g_bHeldShift = (nModifiers & SHIFT) != 0;
                            g_bHeldCtrl = (nModifiers & CTRL) != 0;
                            MSG msg = {editor.GetSafeHwnd(), WM_KEYDOWN, nKey, 0, 0, {0, 0}};
                            const bool bConsumed = editor.PreTranslateMessage(&msg) != FALSE;
                            // Released at once, so a later message sent without this helper sees
                            // no modifier held.
                            g_bHeldShift = g_bHeldCtrl = false;
                            return bConsumed;
                        };
                        // Drops whatever was posted while the dialog started, or the first row
                        // would be compared against foreign commands.
                        TakePostedCommands(hWnd);
                        for (const auto& c : kCases)
                        {
                            EXPECT_EQ(press(c.nKey, c.nModifiers), c.bConsumed) << c.nKey << "/" << c.nModifiers;
                            // Taking the commands off the queue after each key keeps the rows
                            // apart and stops the commands from running: a posted cut or IDOK
                            // would otherwise change the image or close the dialog in mid-table.
                            const std::vector<UINT> posted = TakePostedCommands(hWnd);
                            // The whole list is compared, so a key that posts its command twice
                            // fails as well. A zero in the table becomes an empty list.
                            EXPECT_EQ(posted, c.nPosted != 0 ? std::vector<UINT>{c.nPosted} : std::vector<UINT>{})
                                << c.nKey << "/" << c.nModifiers;
                        }
                        // Ctrl and a digit zoom without consuming the key.
                        EXPECT_FALSE(press('3', CTRL));
                        // The digit is the zoom itself, with one exception below: 0 stands for 10.
                        EXPECT_EQ(editor.GetZoom(), 3);
                        EXPECT_FALSE(press('0', CTRL));
                        EXPECT_EQ(editor.GetZoom(), 10);
                        // The numeric pad reaches zoom 16 and stops at both ends.
                        editor.SetZoom(15, true);
                        // From 15 one step reaches 16. The second press leaves 16 unchanged but is
                        // still consumed, so a key at the limit doesn't leak to other controls.
                        EXPECT_TRUE(press(VK_ADD, NONE));
                        EXPECT_EQ(editor.GetZoom(), 16);
                        EXPECT_TRUE(press(VK_ADD, NONE));
                        EXPECT_EQ(editor.GetZoom(), 16);
                        editor.SetZoom(1, true);
                        // At the lower end the step down is consumed too, and holding Shift makes
                        // no difference to that.
                        EXPECT_TRUE(press(VK_SUBTRACT, SHIFT));
                        EXPECT_EQ(editor.GetZoom(), 1);
                        // Escape first drops the tool, then cancels.
                        editor.SetTool(CExtImageEditWnd::TOOL_PENCIL);
                        // With the pencil active the first Escape goes back to the select tool and
                        // posts nothing. The second finds the select tool already active and
                        // therefore posts IDCANCEL.
                        EXPECT_TRUE(press(VK_ESCAPE, NONE));
                        EXPECT_EQ(editor.GetTool(), CExtImageEditWnd::TOOL_SELECT);
                        EXPECT_TRUE(TakePostedCommands(hWnd).empty());
                        EXPECT_TRUE(press(VK_ESCAPE, NONE));
                        EXPECT_EQ(TakePostedCommands(hWnd), std::vector<UINT>{IDCANCEL});
                        // The dialog runs the table whichever control has the focus.
                        MSG msg = {::GetDlgItem(hWnd, IDOK), WM_KEYDOWN, 'G', 0, 0, {0, 0}};
                        // The message is addressed to the OK button, not the editor, and is still
                        // consumed. No modifier is held here, so this also covers plain 'G', where
                        // the table has Ctrl+G.
                        EXPECT_TRUE(dlg.PreTranslateMessage(&msg));
                        EXPECT_EQ(TakePostedCommands(hWnd), std::vector<UINT>{ID_EXT_IED_GRID});
                    },
                    EndWith(IDCANCEL)});
}

// Uses injected keystrokes instead of calling the filter. Input is sent at the end of one step and
// its effect read in the next, which gives the dialog's message loop the chance to process it in
// between.
TEST(IconEditKeyboardTest, RealKeysReachTheEditorFirst)
{
    CExtIconEditDlg dlg;
    ASSERT_TRUE(MakeIcon(dlg.m_icon, 16, 16, kBlue));
    int nZoom = 0;
    // Filled in the last step while the dialog is still open, because the focus has moved
    // elsewhere once it closes.
    HWND hWndFocusAfterTab = nullptr;
    RunDialog(dlg, {[&](HWND) {
                        // Injected keys go to the window with the focus, so the editor must have
                        // it before the first one.
                        dlg.GetEditor().SetFocus();
                        test_support::KeyPress('4', {VK_CONTROL});
                        // This key works through a posted command, so the tool changes later than
                        // the key press and is checked in the next step.
                        test_support::KeyPress('R');
                    },
                    [&](HWND) {
                        nZoom = dlg.GetEditor().GetZoom();
                        EXPECT_EQ(dlg.GetEditor().GetTool(), 32);
                        test_support::KeyPress(VK_TAB);
                    },
                    [&](HWND) {
                        hWndFocusAfterTab = ::GetFocus();
                        // Ends the dialog by hand after the focus has been recorded. The other way
                        // round the focus could already be lost.
                        dlg.EndDialog(IDCANCEL);
                    }});
    EXPECT_EQ(nZoom, 4);
    EXPECT_NE(hWndFocusAfterTab, dlg.GetEditor().GetSafeHwnd());
    EXPECT_NE(hWndFocusAfterTab, nullptr);
}

// Checks that wheel messages are routed by the pointer position and not by the focus, and that the
// editor declines those meant for the palette.
TEST(IconEditPanesTest, WheelGoesToTheEditorThenPaletteThenPreview)
{
    CExtIconEditDlg dlg;
    ASSERT_TRUE(MakeIcon(dlg.m_icon, 16, 16, kBlue));
    RunDialog(dlg, {[&](HWND hWnd) {
                        // Builds a wheel message aimed at the centre of a window but addressed to
                        // the focus window, as Windows may deliver it. The result tells whether
                        // the dialog's filter took it.
                        auto wheelOver = [&](CWnd& wnd, WPARAM wKeys) {
                            CRect rc;
                            wnd.GetWindowRect(&rc);
                            // Stays in screen coordinates: unlike the other mouse messages,
                            // WM_MOUSEWHEEL carries a screen position in lParam.
                            const CPoint pt = rc.CenterPoint();
                            MSG msg = {::GetFocus(),
                                       WM_MOUSEWHEEL,
                                       MAKEWPARAM(wKeys, static_cast<WORD>(-WHEEL_DELTA)),
                                       ClientPoint(pt),
                                       0,
                                       pt};
                            return dlg.PreTranslateMessage(&msg) != FALSE;
                        };
                        CExtImageEditWnd& editor = dlg.GetEditor();
                        // Over the editor with Ctrl: zoom in.
                        EXPECT_TRUE(wheelOver(editor, MK_CONTROL));
                        // This value is the baseline for the checks below, which expect it to stay
                        // at 9 when the wheel turns over another pane.
                        EXPECT_EQ(editor.GetZoom(), 9);
                        // Over the preview: taken (no wheel there) and the editor stays.
                        EXPECT_TRUE(wheelOver(dlg.GetPreview(), MK_CONTROL));
                        // The message counts as taken although neither zoom moves. Were it passed
                        // on, the focus window could still react to a wheel turned over the
                        // preview.
                        EXPECT_EQ(editor.GetZoom(), 9);
                        EXPECT_EQ(dlg.GetPreview().GetZoom(), 1);
                        // Over the palette the editor's filter does not take it.
                        MSG msg = {
                            ::GetFocus(), WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, static_cast<WORD>(-WHEEL_DELTA)), 0, 0,
                            {0, 0}};
                        CRect rcPalette;
                        dlg.GetPalette().GetWindowRect(&rcPalette);
                        msg.pt = rcPalette.CenterPoint();
                        msg.lParam = ClientPoint(msg.pt);
                        // Asks the editor's filter directly, without the dialog. It must return
                        // false here, because a true would end the routing before the palette gets
                        // its turn.
                        EXPECT_FALSE(editor.PreTranslateMessage(&msg));
                        EXPECT_EQ(editor.GetZoom(), 9);
                        (void)hWnd;
                    },
                    EndWith(IDCANCEL)});
}

// Editor and palette each notify the other of a colour change, which could go round forever. A
// reentry flag per colour and side breaks the circle; the case checks both directions and then the
// flag itself.
TEST(IconEditPanesTest, ColourChangesRunOnceAroundEditorAndPalette)
{
    CExtIconEditDlg dlg;
    // The two transparent columns leave pixel (8, 8) opaque blue, the one picked below.
    ASSERT_TRUE(MakeIcon(dlg.m_icon, 16, 16, kBlue, [](int x, int) { return x < 2; }));
    RunDialog(dlg, {[&](HWND) {
                        CExtIconEditDlg::CSurfaceEditor& editor = dlg.GetEditor();
                        CExtIconEditDlg::CPaletteViewer& palette = dlg.GetPalette();
                        // The pick-colour tool sets colour 1; the palette follows.
                        dlg.SendMessage(WM_COMMAND, ID_EXT_IED_PICK_COLOR);
                        // Start and end are the same pixel, so this is a plain click.
                        DragPixels(editor, CPoint(8, 8), CPoint(8, 8));
                        EXPECT_EQ(editor.GetLeftColor(), kBlue);
                        EXPECT_EQ(palette.GetSelectedColorA(), kBlue);
                        // A palette choice reaches the editor's colour 2.
                        EXPECT_EQ(palette.SetSelectedColorB(palette.m_clrTransparent), kWhite);
                        EXPECT_EQ(editor.GetRightColor(), palette.m_clrTransparent);
                        // Nothing is left half-way: both sides can change again.
                        editor.SetRightColor(kBlue);
                        EXPECT_EQ(palette.GetSelectedColorB(), kBlue);
                        // All four flags must be down again after a change. One left set would
                        // silently block the next change of that colour.
                        EXPECT_FALSE(editor.m_bReentryLeft || editor.m_bReentryRight);
                        EXPECT_FALSE(palette.m_bReentryA || palette.m_bReentryB);
                        // While the editor's flag is set a change from the palette is ignored.
                        editor.m_bReentryLeft = true;
                        // The palette takes the new colour for itself, but the editor treats the
                        // notification as an echo of its own change and keeps blue.
                        palette.SetSelectedColorA(palette.m_clrTransparent);
                        EXPECT_EQ(editor.GetLeftColor(), kBlue);
                        // Cleared by hand because no real change is under way that would do it.
                        // Left set, it would go on blocking colour 1.
                        editor.m_bReentryLeft = false;
                    },
                    EndWith(IDCANCEL)});
}

// Runs in three steps, since a real mouse move is seen by the editor after the step that made it
// has returned.
TEST(IconEditPanesTest, PositionPaneFollowsTheRealMouseAndEmptiesWhenItLeaves)
{
    CExtIconEditDlg dlg;
    ASSERT_TRUE(MakeIcon(dlg.m_icon, 16, 16, kBlue));
    std::string strOver, strAfter;
    RunDialog(dlg, {[&](HWND) {
                        // PixelPoint yields client coordinates, while the real pointer is moved in
                        // screen coordinates, hence the conversion that follows.
                        CPoint pt = PixelPoint(dlg.GetEditor(), 3, 5);
                        dlg.GetEditor().ClientToScreen(&pt);
                        test_support::MouseMoveTo(pt);
                    },
                    [&](HWND hWnd) {
                        strOver = WindowText(dlg.GetPositionPane());
                        // Far away from the dialog: no mouse message reaches the editor.
                        CRect rc;
                        ::GetWindowRect(hWnd, &rc);
                        test_support::MouseMoveTo(CPoint(rc.right + 40, rc.bottom + 40));
                    },
                    [&](HWND) {
                        // Leaving the window sends the editor no mouse move, so a timer notices
                        // that the pointer is gone. Sending its message directly spares the test
                        // waiting for the next tick.
                        dlg.GetEditor().SendMessage(WM_TIMER, CExtIconEditDlg::CURSOR_PIXEL_TIMER_ID);
                        strAfter = WindowText(dlg.GetPositionPane());
                        dlg.EndDialog(IDCANCEL);
                    }});
    // Image coordinates count from zero, so this is the fourth column and the sixth row.
    EXPECT_EQ(strOver, " 3, 5 ");
    EXPECT_EQ(strAfter, "");
}

// Follows the size pane through its three sources: the image when nothing is going on, the band or
// selection, and the extent of a line being dragged.
TEST(IconEditPanesTest, SizePaneShowsBandAndLineWhileDragging)
{
    CExtIconEditDlg dlg;
    ASSERT_TRUE(MakeIcon(dlg.m_icon, 16, 16, kWhite));
    RunDialog(dlg, {[&](HWND) {
                        CExtImageEditWnd& editor = dlg.GetEditor();
                        const std::string strImage = WindowText(dlg.GetSizePane());
                        EXPECT_EQ(strImage, " 16 x 16 ");
                        // A band from (2, 3) to (6, 5) while held, then the selection.
                        dlg.SendMessage(WM_COMMAND, ID_EXT_IED_SELECT);
                        // The final false leaves the button down, so the pane can be read while
                        // the band is still being pulled. The button-up message below completes
                        // the drag at the same pixel.
                        DragPixels(editor, CPoint(2, 3), CPoint(6, 5), false);
                        const std::string strBand = WindowText(dlg.GetSizePane());
                        editor.SendMessage(WM_LBUTTONUP, 0, ClientPoint(PixelPoint(editor, 6, 5)));
                        const std::string strSelection = WindowText(dlg.GetSizePane());
                        // Without this check the next one would also hold for a pane that never
                        // changed from the image size.
                        EXPECT_NE(strBand, strImage);
                        EXPECT_EQ(strSelection, strBand);
                        // The expected text is built from the rectangle the editor really
                        // selected, which ties the pane to the selection and not to a number fixed
                        // here.
                        const CSize sizeSelection = editor.GetSelectionRect().Size();
                        CString strExpected;
                        strExpected.Format(" %d x %d ", static_cast<int>(sizeSelection.cx),
                                           static_cast<int>(sizeSelection.cy));
                        EXPECT_EQ(strSelection, static_cast<LPCTSTR>(strExpected));
                        // A line drag shows its bounding size; after it the image size.
                        editor.SetSelection(nullptr, false);
                        // The pane shows the size of a selection while there is one, so the old
                        // selection goes before the line is measured.
                        editor.DropSelection();
                        dlg.SendMessage(WM_COMMAND, ID_EXT_IED_LINE);
                        DragPixels(editor, CPoint(1, 1), CPoint(9, 4), false);
                        // Both end pixels count: 9 - 1 + 1 = 9 wide and 4 - 1 + 1 = 4 high.
                        EXPECT_EQ(WindowText(dlg.GetSizePane()), " 9 x 4 ");
                        editor.SendMessage(WM_LBUTTONUP, 0, ClientPoint(PixelPoint(editor, 9, 4)));
                        EXPECT_EQ(WindowText(dlg.GetSizePane()), " 16 x 16 ");
                    },
                    EndWith(IDCANCEL)});
}

// Delete takes two routes. With a selection the filter clears the pixels itself; without one it
// posts a command that has to be dispatched before the image changes.
TEST(IconEditPanesTest, DeleteClearsTheSelectionOrTheWholeImage)
{
    CExtIconEditDlg dlg;
    ASSERT_TRUE(MakeIcon(dlg.m_icon, 16, 16, kBlue));
    RunDialog(dlg, {[&](HWND hWnd) {
                        CExtImageEditWnd& editor = dlg.GetEditor();
                        // Colour 2 is what cleared pixels are filled with. White stands out from
                        // the blue icon.
                        editor.SetRightColor(kWhite);
                        editor.SetFocus();
                        // Right and bottom are exclusive, so pixels 2 to 5 are covered in each
                        // direction: (3, 3) lies inside, (8, 8) outside.
                        const CRect rcSelection(2, 2, 6, 6);
                        editor.SetSelection(&rcSelection, true);
                        MSG msg = {editor.GetSafeHwnd(), WM_KEYDOWN, VK_DELETE, 0, 0, {0, 0}};
                        EXPECT_TRUE(dlg.PreTranslateMessage(&msg));
                        // Empties the queue so that the list taken after the second Delete holds
                        // the commands of that key alone.
                        TakePostedCommands(hWnd);
                        const CRect rcNone(0, 0, 0, 0);
                        // Ends the selection, so the same key message takes the whole-image route
                        // the next time.
                        editor.SetSelection(&rcNone, false);
                        HDC hMem = ::CreateCompatibleDC(nullptr);
                        // GDI allows a bitmap in one device context at a time. It is selected just
                        // for reading and taken out again before the editor has to draw into it.
                        HGDIOBJ hOld = ::SelectObject(hMem, editor.GetBitmap());
                        EXPECT_EQ(::GetPixel(hMem, 3, 3), kWhite);
                        EXPECT_EQ(::GetPixel(hMem, 8, 8), kBlue);
                        ::SelectObject(hMem, hOld);
                        // Without a selection: the clear command for the whole image.
                        EXPECT_TRUE(dlg.PreTranslateMessage(&msg));
                        const std::vector<UINT> posted = TakePostedCommands(hWnd);
                        EXPECT_EQ(posted, std::vector<UINT>{ID_EXT_IED_CLEAR});
                        // The commands were taken off the queue and will not run by themselves, so
                        // they are sent on here.
                        for (UINT nCmd : posted)
                            dlg.SendMessage(WM_COMMAND, nCmd);
                        // The bitmap is fetched anew, so the check doesn't rely on the clear
                        // command having kept the old handle.
                        hOld = ::SelectObject(hMem, editor.GetBitmap());
                        EXPECT_EQ(::GetPixel(hMem, 8, 8), kWhite);
                        EXPECT_EQ(::GetPixel(hMem, 15, 0), kWhite);
                        ::SelectObject(hMem, hOld);
                        ::DeleteDC(hMem);
                    },
                    EndWith(IDCANCEL)});
}

// Follows key-coloured pixels from the clipboard through the paste and OK into the icon, where
// they must neither cover the image nor turn opaque pixels transparent.
TEST(IconEditPanesTest, PastedPixelsOfTheTransparentColourStayTransparent)
{
    CExtIconEditDlg dlg;
    // The last column transparent.
    ASSERT_TRUE(MakeIcon(dlg.m_icon, 16, 16, kBlue, [](int x, int) { return x == 15; }));
    // Closed with OK and not cancelled, because the checks at the end read the result from
    // dlg.m_icon.
    const int nResult = RunDialog(dlg, {[&](HWND hWnd) {
                                            CExtImageEditWnd& editor = dlg.GetEditor();
                                            const COLORREF clrKey = editor.GetTransparentColor();
                                            // A 16 x 4 picture: red at the left, the key colour at the right.
                                            HDC hScreen = ::GetDC(nullptr);
                                            // Made from the screen DC to get a colour bitmap; a
                                            // fresh memory DC would give a monochrome one.
                                            HBITMAP hPicture = ::CreateCompatibleBitmap(hScreen, 16, 4);
                                            ::ReleaseDC(nullptr, hScreen);
                                            {
                                                // The inner scope ends this DC before the bitmap is
                                                // handed to the clipboard. After SetClipboardData
                                                // the system owns the handle, which is why the test
                                                // doesn't delete it.
                                                CExtImageEditWnd::CSurfaceDC dc(hPicture);
                                                dc.FillSolidRect(0, 0, 8, 4, kRed);
                                                dc.FillSolidRect(8, 0, 8, 4, clrKey);
                                            }
                                            ASSERT_TRUE(::OpenClipboard(hWnd));
                                            ::EmptyClipboard();
                                            ::SetClipboardData(CF_BITMAP, hPicture);
                                            ::CloseClipboard();
                                            // Set to something other than the key colour, so that
                                            // the check after the paste shows the paste itself
                                            // changed colour 2.
                                            editor.SetRightColor(kWhite);
                                            dlg.SendMessage(WM_COMMAND, ID_EXT_IED_PASTE);
                                            EXPECT_EQ(editor.GetRightColor(), clrKey);
                                        },
                                        [](HWND hWnd) { ::SendMessageA(::GetDlgItem(hWnd, IDOK), BM_CLICK, 0, 0); }});
    ASSERT_EQ(nResult, IDOK);
    // The pasted red lands; the pasted key-coloured pixels leave the image
    // below them as it was.
    EXPECT_EQ(IconPixel(dlg.m_icon, 2, 1), kRed);
    // Pixel (12, 1) lies in the key-coloured half of the picture, columns 8 to 15 and rows 0 to 3,
    // and keeps the blue from below.
    EXPECT_EQ(IconPixel(dlg.m_icon, 12, 1), kBlue);
    // COLORREF(-1) is what IconPixel reports for a transparent pixel. Column 15 was transparent
    // before the paste and must stay so under a key-coloured pixel.
    EXPECT_EQ(IconPixel(dlg.m_icon, 15, 1), COLORREF(-1));
    // Row 10 is below the four pasted rows, so both pixels there show the untouched icon.
    EXPECT_EQ(IconPixel(dlg.m_icon, 2, 10), kBlue);
    EXPECT_EQ(IconPixel(dlg.m_icon, 15, 10), COLORREF(-1));
}

// Colour 2 acts as the see-through colour when a selection is moved: pixels of that colour are not
// drawn at the target.
TEST(IconEditPanesTest, AMovedSelectionLeavesOutColourTwo)
{
    CExtIconEditDlg dlg;
    ASSERT_TRUE(MakeIcon(dlg.m_icon, 16, 16, kBlue));
    const int nResult = RunDialog(dlg, {[&](HWND) {
                                            CExtImageEditWnd& editor = dlg.GetEditor();
                                            // A white pixel in a selected block, white as colour 2.
                                            editor.SetLeftColor(kWhite);
                                            dlg.SendMessage(WM_COMMAND, ID_EXT_IED_PENCIL);
                                            // Puts one white pixel at (1, 1), inside the block
                                            // selected next.
                                            DragPixels(editor, CPoint(1, 1), CPoint(1, 1));
                                            editor.SetRightColor(kWhite);
                                            // The select tool must be active before the drag, or
                                            // the pencil would draw a line instead of moving the
                                            // block.
                                            dlg.SendMessage(WM_COMMAND, ID_EXT_IED_SELECT);
                                            const CRect rcBlock(0, 0, 4, 4);
                                            editor.SetSelection(&rcBlock, true);
                                            // Moved by (8, 8) without Ctrl.
                                            DragPixels(editor, CPoint(2, 2), CPoint(10, 10));
                                        },
                                        [](HWND hWnd) { ::SendMessageA(::GetDlgItem(hWnd, IDOK), BM_CLICK, 0, 0); }});
    ASSERT_EQ(nResult, IDOK);
    EXPECT_EQ(IconPixel(dlg.m_icon, 10, 10), kBlue);
    // The white pixel of the block was not drawn at its new place.
    EXPECT_EQ(IconPixel(dlg.m_icon, 9, 9), kBlue);
}

// Compares the brush pixel by pixel with a formula for diagonal stripes, over two periods of eight
// in each direction.
TEST(IconEditPanesTest, StripeBrushPaintsGreyWhere_XMinusYMinusFiveModEightIsBelowThree)
{
    // The caller owns the returned brush and deletes it at the end.
    HBRUSH hBrush = CExtIconEditDlg::CreateTransparentAreaBrush();
    ASSERT_NE(hBrush, nullptr);
    HDC hScreen = ::GetDC(nullptr);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 16, 16);
    ::ReleaseDC(nullptr, hScreen);
    // The previous bitmap is kept to be selected back, since a bitmap cannot be deleted while it
    // is still in a DC.
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    const RECT rc = {0, 0, 16, 16};
    ::FillRect(hMem, &rc, hBrush);
    int nGrey = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            // In C++ the remainder takes the sign of the dividend, so 8 is added and the remainder
            // taken again. At (0, 0) -5 becomes 3, which is white; at (5, 0) the result is 0,
            // grey; at (0, 3) -8 gives 0, grey again.
            const bool bGrey = (((x - y - 5) % 8) + 8) % 8 < 3;
            nGrey += bGrey ? 1 : 0;
            EXPECT_EQ(::GetPixel(hMem, x, y), bGrey ? RGB(0xC0, 0xC0, 0xC0) : kWhite) << x << "," << y;
        }
    // Three of every eight pixels in a row are grey, so 16 columns hold 6 and the 16 rows together
    // 96.
    EXPECT_EQ(nGrey, 16 * 6);
    ::SelectObject(hMem, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hMem);
    ::DeleteObject(hBrush);
}

// Covers both ways the palette presents the key colour: the tip text, and the painted cell, which
// must show the stripes and not the raw colour value.
TEST(IconEditPanesTest, TransparentCellShowsTheStripeAndItsTip)
{
    CExtIconEditDlg dlg;
    ASSERT_TRUE(MakeIcon(dlg.m_icon, 16, 16, kBlue, [](int x, int) { return x < 4; }));
    RunDialog(dlg, {[&](HWND) {
                        CExtIconEditDlg::CPaletteViewer& palette = dlg.GetPalette();
                        const COLORREF clrKey = palette.m_clrTransparent;
                        const CRect rcNone(0, 0, 0, 0);
                        EXPECT_EQ(std::string(palette.GetCellTipText(0, 0, 0, rcNone, clrKey)), "Transparent");
                        // The tip is written red first with two digits per channel, so 0x05 keeps
                        // its leading zero. A COLORREF printed as a plain number would start with
                        // blue.
                        EXPECT_EQ(std::string(palette.GetCellTipText(1, 0, 0, rcNone, RGB(0x12, 0xAB, 0x05))),
                                  "#12AB05");
                        // The cell of the key colour (index 0), as the palette paints it.
                        CRect rcCell;
                        // The search below looks for the cell with hit-test index 0, so it is
                        // first made certain that this index belongs to the key colour.
                        ASSERT_EQ(palette.FindColorIndex(clrKey), 0);
                        // Forces the painting to happen now; an invalidated window would otherwise
                        // be painted later, after the capture.
                        palette.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
                        test_support::PixelCapture capture;
                        ASSERT_TRUE(capture.CaptureWindow(palette.GetSafeHwnd()));
                        bool bFound = false;
                        // Scans for the first point that hits cell 0. Both loops stop on bFound,
                        // so rcCell keeps the rectangle filled in by that hit and isn't
                        // overwritten by a later one.
                        for (int y = 0; y < capture.Height() && !bFound; ++y)
                            for (int x = 0; x < capture.Width() && !bFound; ++x)
                                bFound = palette.HitTest(x, y, &rcCell) == 0;
                        ASSERT_TRUE(bFound);
                        int nGrey = 0, nWhite = 0, nKey = 0;
                        // One pixel is left out on each side, so that the cell's edge isn't
                        // counted as part of the stripes.
                        for (int y = rcCell.top + 1; y < rcCell.bottom - 1; ++y)
                            for (int x = rcCell.left + 1; x < rcCell.right - 1; ++x)
                            {
                                const COLORREF clr = capture.GetPixel(x, y);
                                nGrey += clr == RGB(0xC0, 0xC0, 0xC0);
                                nWhite += clr == kWhite;
                                nKey += clr == clrKey;
                            }
                        EXPECT_GT(nGrey, 0);
                        // The brush has five white pixels to three grey ones, so white must
                        // prevail inside the cell.
                        EXPECT_GT(nWhite, nGrey);
                        EXPECT_EQ(nKey, 0);
                    },
                    EndWith(IDCANCEL)});
}

} // namespace
} // namespace icon_edit_panes_test
