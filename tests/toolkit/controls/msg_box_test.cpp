// CExtMsgBox, run for real (DoModal and its own loop, driven by steps from a
// thread timer): the buttons of every style word, the default icon, the
// grayed close box and the swallowed Escape of a box without a cancel
// button, the focused default, the count-down with and without the lock
// (ticks sent as WM_TIMER 678), the remembered answer in the profile, the
// layout, the selectable text with its themed bar, the copy keys and the
// clipboard, Enter on a focused button by real input, and the message-box
// service the frame's controls reach.
#include <gtest/gtest.h>

#include "tests/support/modal_steps.h"
#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "toolkit/controls/msg_box.h"
#include "toolkit/controls/ncsb_scroll_container.h"
#include "toolkit/frame/message_box_services.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// The box with its measured sizes in view.
class CTestMsgBox : public CExtMsgBox
{
public:
    using CExtMsgBox::CExtMsgBox;
    // The sizes stay readable after the box has closed, which is why some tests compare them after
    // RunBox returns and others inside a step.
    int MessageWidth() const { return m_nMessageWidth; }
    int MessageHeight() const { return m_nMessageHeight; }
    int ButtonWidth() const { return m_nButtonWidth; }
    int ButtonHeight() const { return m_nButtonHeight; }
    int CheckBoxWidth() const { return m_nCheckBoxWidth; }
    int CheckBoxHeight() const { return m_nCheckBoxHeight; }
    // The override below only counts and does not call the base class, so a help request in a test
    // has no effect beyond this number.
    int m_nHelpRequests = 0;
    void OnHelpRequest() override { ++m_nHelpRequests; }
};

// A box run for real, with steps inside its loop.
int RunBox(CExtMsgBox& box, std::vector<test_support::ModalSteps::Step> steps, bool* pbShown = nullptr)
{
    // The steps are moved into the run and cannot be used again by the caller. Pending messages
    // are pumped once the loop has ended, so that what one box left in the queue does not reach
    // the next box of the same test.
    const int nResult = test_support::ModalSteps::Run(box, std::move(steps), pbShown);
    test_support::PumpPending();
    return nResult;
}

// Texts are cut at 255 characters. The buffer starts zeroed, so a window that does not exist gives
// an empty string instead of garbage.
std::string WindowText(HWND hWnd)
{
    char sz[256] = {};
    ::GetWindowTextA(hWnd, sz, sizeof sz);
    return sz;
}

// Joins the ids in list order as decimal numbers with single spaces, so one string comparison
// checks both the set of buttons and their order: Yes, No, Cancel gives "6 7 2".
std::string ButtonIds(const CExtMsgBox& box)
{
    std::string s;
    for (const CExtMsgBox::msgbox_button_info_t* p : box.GetButtons())
        s += (s.empty() ? "" : " ") + std::to_string(p->m_nButtonID);
    return s;
}

// GetMenuState answers -1 when the menu has no such item. All bits are set in that value, so
// without the first test a missing close item would pass for a grayed one.
bool IsCloseGrayed(HWND hWnd)
{
    const UINT nState = ::GetMenuState(::GetSystemMenu(hWnd, FALSE), SC_CLOSE, MF_BYCOMMAND);
    return nState != static_cast<UINT>(-1) && (nState & MF_GRAYED) != 0;
}

// The dialog comes first here but second in WindowRectIn. Swapping the two handles would still
// compile and give wrong rectangles.
CRect ChildRect(HWND hWndDlg, HWND hWndChild)
{
    return test_support::WindowRectIn(hWndChild, hWndDlg);
}

// The message is sent, not posted: the button's click has been handled by the box when this
// returns. A step should therefore read what it needs from the window before it clicks.
void Click(HWND hWndDlg, int nID)
{
    ::SendMessage(::GetDlgItem(hWndDlg, nID), BM_CLICK, 0, 0);
}

// Returns "<closed>" when the clipboard cannot be opened, which keeps that failure apart from a
// clipboard that holds no text (an empty string). The text is copied before the memory is
// unlocked, because the handle belongs to the clipboard.
std::string ClipboardText()
{
    std::string s;
    if (!::OpenClipboard(nullptr))
        return "<closed>";
    if (HANDLE h = ::GetClipboardData(CF_TEXT))
        if (const char* p = static_cast<const char*>(::GlobalLock(h)))
        {
            s = p;
            ::GlobalUnlock(h);
        }
    ::CloseClipboard();
    return s;
}

// SetClipboardData wants movable memory and takes ownership of it when it succeeds, so the block
// is not freed here. The size includes the terminating zero, which CF_TEXT needs to mark the end
// of the text.
void PutClipboardText(const char* psz)
{
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    const size_t cb = std::strlen(psz) + 1;
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, cb);
    std::memcpy(::GlobalLock(h), psz, cb);
    ::GlobalUnlock(h);
    ::SetClipboardData(CF_TEXT, h);
    ::CloseClipboard();
}

// Remembered answers live in the user's profile and would outlast a test: a stored answer makes a
// later box return without showing. The entries are therefore deleted both before and after each
// test.
class MsgBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallNcsbContainerServices();
        ClearProfile();
    }
    void TearDown() override { ClearProfile(); }
    static void ClearProfile()
    {
        // The path has to match the place where the application object keeps its "ExtMsgBox"
        // profile section. The result of the deletion is ignored, because usually no test has
        // stored anything and the key does not exist.
        CString strKey;
        strKey.Format("Software\\LeilaoTests\\%s\\ExtMsgBox", AfxGetApp()->m_pszAppName);
        ::RegDeleteKeyA(HKEY_CURRENT_USER, strKey);
    }
};

// DefineButtons works from the style words alone and needs no window, so the whole table is
// checked without running a box.
TEST_F(MsgBoxTest, DefineButtonsTable)
{
    struct Case
    {
        UINT nStyle;
        UINT nStyleEx;
        // The expected ids in display order, in the format of ButtonIds. The "to all" buttons come
        // directly after their plain partner: 14 after 6, 15 after 7.
        const char* sIds;
        // The default-button bits count positions, not meanings. MB_DEFBUTTON2 is index 1: in "6 7
        // 2" that is 7, No, but with the yes-to-all button the list is "6 14 7 2" and the same
        // bits pick 14. MB_DEFBUTTON4 is index 3, past the end of a list of three, so Yes stays
        // the default.
        int nDefault;
        // -1 stands for a box that cannot be cancelled. A box with OK as its only answer uses OK
        // for this too, even when Help stands beside it.
        int nCancel;
    } const kCases[] = {
        {MB_OK, 0, "1", IDOK, IDOK},
        {MB_OKCANCEL, 0, "1 2", IDOK, IDCANCEL},
        {MB_ABORTRETRYIGNORE, 0, "3 4 5", IDABORT, -1},
        {MB_YESNOCANCEL, 0, "6 7 2", IDYES, IDCANCEL},
        {MB_YESNOCANCEL | EXT_MB_YES_TO_ALL | EXT_MB_NO_TO_ALL, 0, "6 14 7 15 2", IDYES, IDCANCEL},
        {MB_YESNO | EXT_MB_NO_TO_ALL, 0, "6 7 15", IDYES, -1},
        {MB_YESNO | EXT_MB_YES_TO_ALL, 0, "6 14 7", IDYES, -1},
        {MB_RETRYCANCEL, 0, "4 2", IDRETRY, IDCANCEL},
        {MB_CANCELTRYCONTINUE, 0, "2 10 11", IDCANCEL, IDCANCEL},
        {EXT_MB_CONTINUEABORT, 0, "11 3", IDCONTINUE, -1},
        {EXT_MB_SKIPSKIPALLCANCEL, 0, "16 17 2", IDSKIP, IDCANCEL},
        {EXT_MB_IGNOREIGNOREALLCANCEL, 0, "5 18 2", IDIGNORE, IDCANCEL},
        {12, 0, "1", IDOK, IDOK},
        // Help, and the copy button last, first, or not at all.
        {MB_OK | MB_HELP, 0, "1 9", IDOK, IDOK},
        {MB_OKCANCEL, EXT_MB_EX_COPY_BUTTON, "1 2 20", IDOK, IDCANCEL},
        {MB_OKCANCEL | MB_HELP, EXT_MB_EX_COPY_BUTTON | EXT_MB_EX_COPY_BUTTON_FIRST, "20 1 2 9", IDOK, IDCANCEL},
        {MB_OKCANCEL, EXT_MB_EX_COPY_BUTTON_FIRST, "1 2", IDOK, IDCANCEL},
        // The default-button bits pick by index in the final list, only
        // when it is long enough.
        {MB_YESNOCANCEL | MB_DEFBUTTON2, 0, "6 7 2", IDNO, IDCANCEL},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, 0, "6 7 2", IDCANCEL, IDCANCEL},
        {MB_YESNOCANCEL | MB_DEFBUTTON4, 0, "6 7 2", IDYES, IDCANCEL},
        {MB_YESNOCANCEL | MB_DEFBUTTON2 | EXT_MB_YES_TO_ALL, 0, "6 14 7 2", IDYESTOALL, IDCANCEL},
        {MB_YESNOCANCEL | EXT_MB_YES_TO_ALL | EXT_MB_NO_TO_ALL | EXT_MB_DEFBUTTON5, 0, "6 14 7 15 2", IDCANCEL,
         IDCANCEL},
        {MB_YESNOCANCEL | EXT_MB_YES_TO_ALL | EXT_MB_NO_TO_ALL | MB_HELP | EXT_MB_DEFBUTTON6, 0, "6 14 7 15 2 9",
         IDHELP, IDCANCEL},
        {MB_YESNO | EXT_MB_DEFBUTTON6, 0, "6 7", IDYES, -1},
        {MB_OKCANCEL | 0x700, EXT_MB_EX_COPY_BUTTON | EXT_MB_EX_COPY_BUTTON_FIRST, "20 1 2", IDCOPY, IDCANCEL},
        {MB_CANCELTRYCONTINUE | MB_DEFBUTTON2, 0, "2 10 11", IDTRYAGAIN, IDCANCEL},
    };
    for (const Case& c : kCases)
    {
        // The trace prints both style words in hexadecimal, since the rows have no names and a
        // failure would otherwise not tell which one it belongs to.
        SCOPED_TRACE(testing::Message() << std::hex << c.nStyle << " ex " << c.nStyleEx);
        CExtMsgBox box(nullptr, "texto", "t", c.nStyle, 0, nullptr, c.nStyleEx);
        box.DefineButtons();
        EXPECT_EQ(c.sIds, ButtonIds(box));
        EXPECT_EQ(c.nDefault, box.GetDefaultButtonID());
        EXPECT_EQ(c.nCancel, box.GetCancelButtonID());
    }
    // The captions come from the toolkit's strings.
    CExtMsgBox box(nullptr, "texto", "t", MB_CANCELTRYCONTINUE | MB_HELP, 0, nullptr, EXT_MB_EX_COPY_BUTTON);
    // Help follows the buttons of the style and Copy comes last, because the copy-first flag is
    // not given here.
    box.DefineButtons();
    std::string sCaptions;
    for (const CExtMsgBox::msgbox_button_info_t* p : box.GetButtons())
        sCaptions += std::string(p->m_strCaption) + "|";
    // Cancel and Continue both carry the letter C at this point. EveryButtonHasItsOwnMnemonic
    // reads the letters from the windows of a running box, where they have to differ, so the two
    // tests do not contradict each other.
    EXPECT_EQ("&Cancel|&Retry|&Continue|&Help|C&opy|", sCaptions);
    // The two "to all" captions use different letters, a and l, so that they can stand in one box
    // with Yes and No.
    CExtMsgBox all(nullptr, "texto", "t", MB_YESNO | EXT_MB_YES_TO_ALL | EXT_MB_NO_TO_ALL);
    all.DefineButtons();
    sCaptions.clear();
    for (const CExtMsgBox::msgbox_button_info_t* p : all.GetButtons())
        sCaptions += std::string(p->m_strCaption) + "|";
    EXPECT_EQ("&Yes|Yes to &all|&No|No to a&ll|", sCaptions);
}

// A box without icon bits gets the exclamation mark only for the OK, OK/Cancel, Yes/No and
// Yes/No/Cancel sets. The other button sets listed stay without an icon, an explicit icon is kept,
// and the extended flag turns the default off.
TEST_F(MsgBoxTest, DefaultIconRule)
{
    struct Case
    {
        UINT nStyle;
        UINT nStyleEx;
        UINT nIconBits; // after construction
    } const kCases[] = {
        {MB_OK, 0, MB_ICONEXCLAMATION},
        {MB_OKCANCEL, 0, MB_ICONEXCLAMATION},
        {MB_YESNOCANCEL, 0, MB_ICONEXCLAMATION},
        {MB_YESNO, 0, MB_ICONEXCLAMATION},
        {MB_OK, EXT_MB_EX_NO_DEFAULT_ICON, 0},
        {MB_ABORTRETRYIGNORE, 0, 0},
        {MB_RETRYCANCEL, 0, 0},
        {EXT_MB_CONTINUEABORT, 0, 0},
        {MB_YESNO | MB_ICONQUESTION, 0, MB_ICONQUESTION},
        {MB_OK | MB_ICONHAND, 0, MB_ICONHAND},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << c.nStyle << " ex " << c.nStyleEx);
        CExtMsgBox box(nullptr, "texto", "t", c.nStyle, 0, nullptr, c.nStyleEx);
        // The constructor already writes the default icon into the style word, so the bits can be
        // checked before DefineButtons is called.
        EXPECT_EQ(c.nIconBits, box.GetMsgBoxStyle() & MB_ICONMASK);
        box.DefineButtons();
        // The image has to agree with the bits: loaded when there are icon bits, empty when there
        // are none.
        EXPECT_EQ(c.nIconBits != 0, !box.GetIconImage().IsEmpty());
    }
}

TEST_F(MsgBoxTest, ChecksumAndEntryName)
{
    // Each byte is multiplied by its position, counted from zero, and the products are added: 97 *
    // 0 + 98 * 1 + 99 * 2 = 296. The first byte thus adds nothing. In the signed case further
    // down, 0xFE is -2 and 0xE9 is -23, which gives -2 - 46 = -48.
    EXPECT_EQ(296, CExtMsgBox::CalcMessageChecksum("abc"));
    EXPECT_EQ(0, CExtMsgBox::CalcMessageChecksum(""));
    // Bytes from 0x80 count negative.
    EXPECT_EQ(-1 * 2 + 2 * -23, CExtMsgBox::CalcMessageChecksum("x\xFE\xE9"));
    // The entry name is built from the unique id, the help id and the checksum of the message, so
    // a changed text, help id or id leads to another stored answer. Stored answers depend on this
    // exact format.
    CExtMsgBox named(nullptr, "abc", "t", MB_YESNO, 5, "apagar");
    EXPECT_EQ("msgbox-apagar-helpid-5-chksum-296", std::string(named.GetRegistryEntryName()));
    // Without an id the name says "not-unique", and then only the help id and the checksum tell
    // two boxes apart.
    CExtMsgBox unnamed(nullptr, "abc", nullptr, MB_YESNO);
    EXPECT_EQ("msgbox-not-unique-helpid-0-chksum-296", std::string(unnamed.GetRegistryEntryName()));
    // An empty caption is the application's name.
    EXPECT_EQ(std::string(AfxGetAppName()), std::string(unnamed.GetMsgCaption()));
}

TEST_F(MsgBoxTest, TheTemplateAndItsFont)
{
    struct Case
    {
        UINT nStyle;
        bool bTopMost;
    } const kCases[] = {{MB_OK, false}, {MB_OK | MB_TOPMOST, true}};
    // The theme's normal font is the reference. Only its face name is compared with the font that
    // the dialog reports through WM_GETFONT.
    LOGFONT lfNormal = {};
    ASSERT_TRUE(g_PaintManager->m_FontNormal.GetLogFont(&lfNormal));
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.nStyle);
        CExtMsgBox box(nullptr, "Texto", "Leilão", c.nStyle | EXT_MB_NO_SOUND);
        // The styles, the font and the caption exist only while the window does, so the step
        // copies them out and the checks run after the box has closed.
        DWORD dwStyle = 0, dwExStyle = 0;
        std::string sFace, sCaption;
        RunBox(box, {[&](HWND hWnd) {
                   dwStyle = static_cast<DWORD>(::GetWindowLong(hWnd, GWL_STYLE));
                   dwExStyle = static_cast<DWORD>(::GetWindowLong(hWnd, GWL_EXSTYLE));
                   LOGFONT lf = {};
                   ::GetObject(reinterpret_cast<HFONT>(::SendMessage(hWnd, WM_GETFONT, 0, 0)), sizeof lf, &lf);
                   sFace = lf.lfFaceName;
                   sCaption = WindowText(hWnd);
                   Click(hWnd, IDOK);
               }});
        // The style is masked to the expected bits before the comparison, so other bits that
        // Windows sets, such as WS_VISIBLE, do not matter.
        EXPECT_EQ(static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPSIBLINGS | WS_CLIPCHILDREN),
                  dwStyle & (WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
        EXPECT_EQ(c.bTopMost, (dwExStyle & WS_EX_TOPMOST) != 0);
        EXPECT_EQ(std::string(lfNormal.lfFaceName), sFace);
        EXPECT_EQ("Leilão", sCaption);
    }
}

// Each box gets Escape, then WM_CLOSE, then a click on its first button. With a cancel button the
// box must be gone before the click; without one, only the click may end it.
TEST_F(MsgBoxTest, WithoutACancelButtonEscapeAndCloseDoNothing)
{
    struct Case
    {
        UINT nStyle;
        bool bGrayed;
        // For OK/Cancel the first button is OK, so IDCANCEL proves that Escape or the close
        // message ended the box. For Yes/No the result IDYES proves that neither of them did.
        int nResult; // after Escape, then WM_CLOSE, then the first button
    } const kCases[] = {
        {MB_YESNO, true, IDYES},
        {MB_ABORTRETRYIGNORE, true, IDABORT},
        {MB_OKCANCEL, false, IDCANCEL},
        {MB_OK, false, IDOK},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.nStyle);
        CExtMsgBox box(nullptr, "Apagar o lance?", "Leilão", c.nStyle | EXT_MB_NO_SOUND);
        bool bGrayed = false;
        // Escape and WM_CLOSE are posted, so they pass through the box's own message loop like
        // real ones. They stand in separate steps, which lets the loop handle the one before the
        // next arrives.
        const int nResult =
            RunBox(box, {
                            [&](HWND hWnd) {
                                // Read in the first step, before Escape has had a chance to close
                                // the box and take its system menu away.
                                bGrayed = IsCloseGrayed(hWnd);
                                ::PostMessage(::GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
                            },
                            [&](HWND hWnd) { ::PostMessage(hWnd, WM_CLOSE, 0, 0); },
                            [&](HWND hWnd) { Click(hWnd, static_cast<int>(box.GetButtons().front()->m_nButtonID)); },
                        });
        EXPECT_EQ(c.bGrayed, bGrayed);
        EXPECT_EQ(c.nResult, nResult);
    }
}

TEST_F(MsgBoxTest, TheDefaultButtonHasTheFocus)
{
    struct Case
    {
        UINT nStyle;
        int nFocus;
    } const kCases[] = {
        {MB_YESNOCANCEL | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON2 | EXT_MB_YES_TO_ALL, IDYESTOALL},
        {MB_OKCANCEL, IDOK},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.nStyle);
        CExtMsgBox box(nullptr, "Continuar?", "Leilão", c.nStyle | EXT_MB_NO_SOUND);
        int nFocus = 0;
        RunBox(box, {[&](HWND hWnd) {
                   // The focus is read as a control id before the click, because the click ends
                   // the box.
                   nFocus = ::GetDlgCtrlID(::GetFocus());
                   // All the styles in the table include Cancel, so this one click closes each of
                   // them whichever button has the focus.
                   Click(hWnd, IDCANCEL);
               }});
        EXPECT_EQ(c.nFocus, nFocus);
    }
}

TEST_F(MsgBoxTest, TimeOutCountsDownOnTheDefaultButton)
{
    // Without the lock: the third tick ends the box with the default button.
    {
        CExtMsgBox box(nullptr, "Fechar a sala?", "Leilão", MB_YESNO | EXT_MB_NO_SOUND);
        // Three ticks without the lock: the buttons can be used during the count, and the last
        // tick answers for the user with the default button.
        box.SetTimeout(3, false);
        std::vector<std::string> captions;
        bool bEnabled = false;
        // The ticks are sent directly, so the test does not wait for real seconds. The caption is
        // read after the first two only, since the third tick ends the box.
        const int nResult = RunBox(box, {[&](HWND hWnd) {
                                       const HWND hYes = ::GetDlgItem(hWnd, IDYES);
                                       bEnabled = ::IsWindowEnabled(hYes) != FALSE;
                                       captions.push_back(WindowText(hYes));
                                       for (int i = 0; i < 2; ++i)
                                       {
                                           ::SendMessage(hWnd, WM_TIMER, CExtMsgBox::TIMER_ID_TIMEOUT, 0);
                                           captions.push_back(WindowText(hYes));
                                       }
                                       ::SendMessage(hWnd, WM_TIMER, CExtMsgBox::TIMER_ID_TIMEOUT, 0);
                                   }});
        EXPECT_TRUE(bEnabled);
        // The count appears with the first tick: the plain caption, then 3 - 1 = 2, then 1. There
        // is no "= 3" and no "= 0".
        EXPECT_EQ((std::vector<std::string>{"&Yes", "&Yes = 2", "&Yes = 1"}), captions);
        EXPECT_EQ(IDYES, nResult);
    }
    // With the lock: buttons disabled, keys and the close box swallowed until
    // the third tick; then the buttons come back and the box waits.
    {
        CExtMsgBox box(nullptr, "Fechar a sala?", "Leilão", MB_OKCANCEL | EXT_MB_NO_SOUND);
        // With the lock the time-out works the other way round: it holds the box open for three
        // ticks and then hands it to the user, without giving an answer itself.
        box.SetTimeout(3, true);
        bool bDisabled = false, bEnabledAfter = false, bStillOpen = false;
        std::string sAfter;
        // The lambda has the signature of a step, so it is put in the list directly and each tick
        // runs as a step of its own.
        auto tick = [](HWND hWnd) { ::SendMessage(hWnd, WM_TIMER, CExtMsgBox::TIMER_ID_TIMEOUT, 0); };
        // The keys and close messages are only posted by a step; the loop takes them after the
        // step has returned. The ticks between them check that input is swallowed at the start of
        // the count and again in the middle of it.
        const int nResult = RunBox(box, {
                                            [&](HWND hWnd) {
                                                // Both buttons have to be disabled, not only the
                                                // default one that shows the count.
                                                bDisabled = !::IsWindowEnabled(::GetDlgItem(hWnd, IDOK)) &&
                                                            !::IsWindowEnabled(::GetDlgItem(hWnd, IDCANCEL));
                                                ::PostMessage(hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
                                                ::PostMessage(hWnd, WM_KEYDOWN, VK_RETURN, 0);
                                                ::PostMessage(hWnd, WM_CLOSE, 0, 0);
                                            },
                                            tick,
                                            [&](HWND hWnd) {
                                                ::PostMessage(hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
                                                ::PostMessage(hWnd, WM_CLOSE, 0, 0);
                                            },
                                            tick,
                                            tick,
                                            [&](HWND hWnd) {
                                                bStillOpen = ::IsWindowVisible(hWnd) != FALSE;
                                                bEnabledAfter = ::IsWindowEnabled(::GetDlgItem(hWnd, IDOK)) != FALSE;
                                                // After the last tick the caption must be back to
                                                // its plain form, without the count.
                                                sAfter = WindowText(::GetDlgItem(hWnd, IDOK));
                                                ::PostMessage(hWnd, WM_CLOSE, 0, 0);
                                            },
                                        });
        EXPECT_TRUE(bDisabled);
        // An earlier WM_CLOSE would have returned IDCANCEL as well, so the result alone does not
        // show that the lock held. This flag does, because it is set only in the step after the
        // third tick.
        EXPECT_TRUE(bStillOpen);
        EXPECT_TRUE(bEnabledAfter);
        EXPECT_EQ("&OK", sAfter);
        EXPECT_EQ(IDCANCEL, nResult);
    }
}

// The blocks of this test share the profile and depend on their order: the second reads what the
// first stored, and later ones overwrite or clear what earlier ones left.
TEST_F(MsgBoxTest, RememberedAnswer)
{
    const UINT nStyle = MB_YESNO | EXT_MB_DO_NOT_ASK_AGAIN | EXT_MB_NO_SOUND;
    // Checked (the default) and No: 7 is stored under the entry.
    {
        CExtMsgBox box(nullptr, "Apagar?", "Leilão", nStyle, 3, "apagar");
        bool bChecked = false;
        std::string sCheckText;
        const int nResult = RunBox(box, {[&](HWND hWnd) {
                                       // The check box is read before the click on No, because its
                                       // state at the moment of closing decides whether the answer
                                       // is stored.
                                       const HWND hCheck = ::GetDlgItem(hWnd, IDDONOTSHOWAGAIN);
                                       bChecked = ::SendMessage(hCheck, BM_GETCHECK, 0, 0) == BST_CHECKED;
                                       sCheckText = WindowText(hCheck);
                                       Click(hWnd, IDNO);
                                   }});
        EXPECT_EQ(IDNO, nResult);
        EXPECT_TRUE(bChecked);
        EXPECT_EQ("Don't ask this &question again.", sCheckText);
        // The stored value is the button id itself, 7 for IDNO. The default of -1 could not be
        // mistaken for it if the entry were missing.
        EXPECT_EQ(7u, AfxGetApp()->GetProfileInt("ExtMsgBox", box.GetRegistryEntryName(), -1));
    }
    // The next call returns 7 without a window.
    {
        // The text, the help id and the id are the same as in the first block, so the entry name
        // is the same and the stored No is found.
        CExtMsgBox box(nullptr, "Apagar?", "Leilão", nStyle, 3, "apagar");
        // Starts as true, so that the check for false below fails if the run does not set it.
        bool bShown = true;
        EXPECT_EQ(IDNO, RunBox(box, {}, &bShown));
        EXPECT_FALSE(bShown);
    }
    // Another message is another entry; an empty id stores under "not-unique".
    {
        // No help id and no unique id: the name is made of "not-unique", 0 and the checksum 296 of
        // "abc". The answer stored is 6, Yes.
        CExtMsgBox box(nullptr, "abc", "Leilão", nStyle);
        EXPECT_EQ(IDYES, RunBox(box, {[&](HWND hWnd) { Click(hWnd, IDYES); }}));
        EXPECT_EQ(6u, AfxGetApp()->GetProfileInt("ExtMsgBox", "msgbox-not-unique-helpid-0-chksum-296", -1));
    }
    // A stored value that is no button of this box shows it.
    struct Foreign
    {
        // The box has only the buttons 6 and 7. The values 1 and 2 are valid ids of other boxes
        // and 12345 is none at all, and all three have to be ignored.
        int nStored;
    } const kForeign[] = {{IDOK}, {IDCANCEL}, {12345}};
    for (const Foreign& f : kForeign)
    {
        SCOPED_TRACE(f.nStored);
        CExtMsgBox box(nullptr, "abc", "Leilão", nStyle);
        // Written anew in each round, because the check box is checked by default and the No that
        // ends a round is stored over the foreign value.
        AfxGetApp()->WriteProfileInt("ExtMsgBox", box.GetRegistryEntryName(), f.nStored);
        bool bShown = false;
        EXPECT_EQ(IDNO, RunBox(box, {[&](HWND hWnd) { Click(hWnd, IDNO); }}, &bShown));
        EXPECT_TRUE(bShown);
    }
    // An unchecked box stores nothing.
    {
        // The loop above leaves an answer under this same entry. Without the clearing, the box
        // would return it at once and never be shown.
        ClearProfile();
        CExtMsgBox box(nullptr, "abc", "Leilão", nStyle, 0, nullptr, EXT_MB_EX_CHECKBOX_UNCHECKED);
        EXPECT_EQ(IDYES, RunBox(box, {[&](HWND hWnd) { Click(hWnd, IDYES); }}));
        // GetProfileInt returns an unsigned value, so the default of -1 comes back as its unsigned
        // form. Getting it means that the entry does not exist.
        EXPECT_EQ(static_cast<UINT>(-1),
                  AfxGetApp()->GetProfileInt("ExtMsgBox", "msgbox-not-unique-helpid-0-chksum-296", -1));
    }
}

// The expected layout is computed again here from the measured sizes and compared with the real
// windows. A change to the margins or to the order of steps in the box's layout has to be made
// here too.
TEST_F(MsgBoxTest, RecalcLayoutPlacesEveryControl)
{
    struct Case
    {
        UINT nStyle;
        bool bIcon;
        bool bCheck;
        bool bRight;
    } const kCases[] = {
        {MB_OKCANCEL | MB_ICONQUESTION, true, false, false},
        {MB_OKCANCEL, true, false, false}, // the default exclamation icon
        {MB_OKCANCEL | MB_ICONHAND | EXT_MB_DO_NOT_DISPLAY_AGAIN, true, true, false},
        {MB_YESNOCANCEL | EXT_MB_RIGHT_BUTTONS, true, false, true},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.nStyle);
        CTestMsgBox box(nullptr, "Uma mensagem de duas linhas\npara medir a altura.", "Leilão",
                        c.nStyle | EXT_MB_NO_SOUND);
        // All the comparisons run inside the step, because the child windows have their places
        // only while the box is open.
        RunBox(box, {[&](HWND hWnd) {
                   // Margins are 8 dialog units in each direction, converted with the box's own
                   // font; below, g is the gap between two buttons and h is half a vertical
                   // margin.
                   const int mx = box.DialogUnitsToPixelsX(8), my = box.DialogUnitsToPixelsY(8);
                   const int g = box.DialogUnitsToPixelsX(6), h = my / 2;
                   // x is the left edge of the text, H the top of the button row and W the width
                   // of the client area. They start with the values for a box without an icon and
                   // only grow from there.
                   int x = mx, H = 2 * my, W = 2 * mx;
                   const CRect rcIcon = ChildRect(hWnd, box.GetIconLabel().GetSafeHwnd());
                   EXPECT_EQ(c.bIcon, box.GetIconLabel().GetSafeHwnd() != nullptr);
                   if (c.bIcon)
                   {
                       const CSize sizeIcon = box.GetIconImage().GetSize();
                       EXPECT_EQ(CRect(mx, my, mx + sizeIcon.cx, my + sizeIcon.cy), rcIcon);
                       // Example with margins of 16 pixels and an icon of 32 x 32: the text starts
                       // at 32 + 32 = 64, the button row at 32 + 48 = 80 or lower, and the width
                       // so far is 32 + 32 + 16 = 80.
                       x = sizeIcon.cx + 2 * mx;
                       H = sizeIcon.cy + 3 * my;
                       W += sizeIcon.cx + mx;
                   }
                   W += mx + box.MessageWidth();
                   // The taller of icon and text decides. With the same numbers the text asks for
                   // 8 + height + 32, so it pushes the buttons down once it is higher than 40
                   // pixels.
                   H = std::max(H, h + box.MessageHeight() + 2 * my);
                   EXPECT_EQ(CRect(x, my, x + box.MessageWidth(), my + box.MessageHeight()),
                             ChildRect(hWnd, box.GetMessageLabel().GetSafeHwnd()));
                   EXPECT_LT(0, box.MessageHeight());
                   if (c.bCheck)
                   {
                       // The check box starts one and a half margins below the text: the text ends
                       // at my + height, and this is my + h further down. It is aligned with the
                       // text, not with the icon.
                       const int nTop = h + 2 * my + box.MessageHeight();
                       EXPECT_EQ(CRect(x, nTop, x + box.CheckBoxWidth(), nTop + box.CheckBoxHeight()),
                                 ChildRect(hWnd, ::GetDlgItem(hWnd, IDDONOTSHOWAGAIN)));
                       W = std::max(W, x + mx + box.CheckBoxWidth());
                       H = std::max(H, my + box.CheckBoxHeight() + nTop);
                   }
                   const int n = static_cast<int>(box.GetButtons().size());
                   // The buttons share one width and have gaps only between them: three buttons of
                   // 75 with gaps of 9 take 225 + 18 = 243.
                   const int nTotal = n * box.ButtonWidth() + (n - 1) * g;
                   // A short message with many buttons makes the box as wide as its button row
                   // plus a margin on each side.
                   W = std::max(W, nTotal + 2 * mx);
                   CRect rcClient;
                   ::GetClientRect(hWnd, &rcClient);
                   EXPECT_EQ(W, rcClient.Width());
                   // Below the top of the button row come the buttons and one more margin.
                   EXPECT_EQ(H + my + box.ButtonHeight(), rcClient.Height());
                   // Aligned to the right, the row ends one margin before the edge; otherwise it
                   // is centred. The integer division drops an odd pixel, so the left side gets
                   // the smaller half.
                   int nLeft = c.bRight ? W - nTotal - mx : (W - nTotal) / 2;
                   for (const CExtMsgBox::msgbox_button_info_t* p : box.GetButtons())
                   {
                       EXPECT_EQ(CRect(nLeft, H, nLeft + box.ButtonWidth(), H + box.ButtonHeight()),
                                 ChildRect(hWnd, ::GetDlgItem(hWnd, static_cast<int>(p->m_nButtonID))));
                       nLeft += box.ButtonWidth() + g;
                   }
                   // The buttons are at least the minimum size plus the padding.
                   EXPECT_LE(box.DialogUnitsToPixelsX(60), box.ButtonWidth());
                   Click(hWnd, IDCANCEL);
               }});
    }
}

// The box is never larger than the work area of its monitor: a word wider
// than the screen breaks, many lines scroll in the box's scrolling text,
// and an empty text gets the size of a one-word text.
TEST_F(MsgBoxTest, NeverLargerThanTheWorkArea)
{
    CRect rcWork;
    ASSERT_TRUE(::SystemParametersInfo(SPI_GETWORKAREA, 0, &rcWork, 0));
    // At 120 lines the text is meant to be higher than a work area, so the box has to scroll it
    // instead of growing.
    CString strLines;
    for (int i = 0; i < 120; ++i)
        strLines += "Linha curta.\n";
    struct Case
    {
        const char* sName;
        CString strText;
    } const kCases[] = {
        {"a long word", CString('W', 600)},
        {"many lines", strLines},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.sName);
        CTestMsgBox box(nullptr, c.strText, "Leilão", MB_OKCANCEL | EXT_MB_NO_SOUND);
        CRect rcBox, rcOk;
        bool bScrolls = false;
        const int nResult = RunBox(box, {[&](HWND hWnd) {
                                       ::GetWindowRect(hWnd, &rcBox);
                                       ::GetWindowRect(::GetDlgItem(hWnd, IDOK), &rcOk);
                                       // Scrolling text is shown in an edit control instead of the
                                       // plain label, so both its window and its scroll bar style
                                       // are checked. They are read before Enter closes the box.
                                       bScrolls = box.GetMessageEdit().GetSafeHwnd() != nullptr &&
                                                  (box.GetMessageEdit().GetStyle() & WS_VSCROLL) != 0;
                                       // The buttons are on the screen: a real Enter takes the default.
                                       test_support::KeyPress(VK_RETURN);
                                   }});
        EXPECT_EQ(IDOK, nResult);
        EXPECT_LE(rcBox.Width(), rcWork.Width());
        EXPECT_LE(rcBox.Height(), rcWork.Height());
        // PtInRect does not count the right and bottom edges as inside. Taking one pixel off the
        // corner lets a button that ends exactly at the edge of the work area pass.
        EXPECT_TRUE(rcWork.PtInRect(rcOk.TopLeft()) && rcWork.PtInRect(rcOk.BottomRight() - CSize(1, 1)))
            << "OK at " << rcOk.left << "," << rcOk.top;
        EXPECT_TRUE(bScrolls) << "the text scrolls in the box";
    }
    // Only the sizes of these two boxes are compared. They may open at different places.
    CRect rcEmpty, rcWord;
    CTestMsgBox empty(nullptr, "", "Leilão", MB_OK | EXT_MB_NO_SOUND);
    RunBox(empty, {[&](HWND hWnd) {
               ::GetWindowRect(hWnd, &rcEmpty);
               test_support::KeyPress(VK_RETURN);
           }});
    CTestMsgBox word(nullptr, "M", "Leilão", MB_OK | EXT_MB_NO_SOUND);
    RunBox(word, {[&](HWND hWnd) {
               ::GetWindowRect(hWnd, &rcWord);
               test_support::KeyPress(VK_RETURN);
           }});
    EXPECT_EQ(rcWord.Size(), rcEmpty.Size());
}

// Every button of one box has its own mnemonic ("&Cancel" and "&Continue"
// share C in the button set): Alt and each button's letter, as real keys,
// give that button's answer.
TEST_F(MsgBoxTest, EveryButtonHasItsOwnMnemonic)
{
    // A mnemonic ends the box, so each of the three buttons needs a box of its own.
    for (int nButton = 0; nButton < 3; ++nButton)
    {
        SCOPED_TRACE(nButton);
        CTestMsgBox box(nullptr, "Continuar?", "Leilão", MB_CANCELTRYCONTINUE | EXT_MB_NO_SOUND);
        std::string sLetters;
        int nExpected = 0;
        const int nResult = RunBox(box, {[&](HWND hWnd) {
                                       for (const CExtMsgBox::msgbox_button_info_t* p : box.GetButtons())
                                       {
                                           // The caption comes from the window and not from the
                                           // button list, since the window text is what shows the
                                           // letter to the user.
                                           const std::string s =
                                               WindowText(::GetDlgItem(hWnd, static_cast<int>(p->m_nButtonID)));
                                           const size_t n = s.find('&');
                                           ASSERT_NE(std::string::npos, n) << s;
                                           // The letter is made upper case because the virtual key
                                           // codes of letters are the codes of the capitals, and
                                           // the same value is pressed as a key below.
                                           sLetters += static_cast<char>(::toupper(s[n + 1]));
                                       }
                                       ASSERT_EQ(3u, sLetters.size());
                                       nExpected = static_cast<int>(box.GetButtons()[nButton]->m_nButtonID);
                                       test_support::KeyPress(static_cast<WORD>(sLetters[nButton]), {VK_MENU});
                                   }});
        // An ASSERT inside the step leaves only the step, not the test. The length is checked
        // again here so that the comparisons below do not index past the end.
        ASSERT_EQ(3u, sLetters.size());
        EXPECT_NE(sLetters[0], sLetters[1]);
        EXPECT_NE(sLetters[0], sLetters[2]);
        EXPECT_NE(sLetters[1], sLetters[2]);
        EXPECT_EQ(nExpected, nResult) << sLetters;
    }
}

TEST_F(MsgBoxTest, LongSelectableTextScrollsInAThemedBar)
{
    // The themed bar replaces the system's only when the paint manager has this switch on, so the
    // test stops here if it is off.
    ASSERT_TRUE(g_PaintManager.m_bNcScrollBars);
    CString strLong;
    for (int i = 0; i < 40; ++i)
        strLong += "Linha de uma mensagem longa que se pode selecionar.\n";
    CTestMsgBox box(nullptr, strLong, "Leilão", MB_OK | EXT_MB_NO_SOUND, 0, nullptr,
                    EXT_MB_EX_SELECTABLE_TEXT | EXT_MB_EX_TEXT_VSCROLL);
    bool bBarShown = false, bBarEnabled = false;
    CRect rcEdit, rcContainer, rcSystemBar;
    const int nResult = RunBox(box, {[&](HWND hWnd) {
                                         CExtMsgBox::CMessageEdit& edit = box.GetMessageEdit();
                                         ASSERT_NE(nullptr, edit.GetSafeHwnd());
                                         // Painting that is still pending is done first, so the
                                         // bar is examined in its drawn state.
                                         edit.UpdateWindow();
                                         rcEdit = ChildRect(hWnd, edit.GetSafeHwnd());
                                         CWnd* pVert = edit.GetScrollContainer(3);
                                         ASSERT_NE(nullptr, pVert);
                                         // The style bit is read instead of asking
                                         // IsWindowVisible, which would also depend on the windows
                                         // above it.
                                         bBarShown = (pVert->GetStyle() & WS_VISIBLE) != 0;
                                         pVert->GetWindowRect(&rcContainer);
                                         SCROLLBARINFO sbi = {};
                                         // GetScrollBarInfo fails unless the size is filled in
                                         // first, and the rectangle would then stay empty.
                                         sbi.cbSize = sizeof sbi;
                                         ::GetScrollBarInfo(edit.GetSafeHwnd(), OBJID_VSCROLL, &sbi);
                                         rcSystemBar = sbi.rcScrollBar;
                                         CScrollBar* pBar = edit.GetNcsbScrollBar(false);
                                         bBarEnabled = pBar != nullptr && pBar->IsWindowEnabled();
                                     },
                                     [&](HWND hWnd) { Click(hWnd, IDOK); }});
    EXPECT_EQ(IDOK, nResult);
    // Forty lines do not make the field higher: it stops at 80 pixels and the rest is reached by
    // scrolling.
    EXPECT_EQ(80, rcEdit.Height());
    EXPECT_EQ(80, box.MessageHeight());
    EXPECT_TRUE(bBarShown);
    EXPECT_TRUE(bBarEnabled);
    // Both rectangles are in screen coordinates. The themed bar has to cover the system's bar
    // exactly, or parts of the system's one would show beside it.
    EXPECT_EQ(rcSystemBar, rcContainer);
    // A short selectable text is at least the minimum height.
    CTestMsgBox small(nullptr, "curta", "Leilão", MB_OK | EXT_MB_NO_SOUND, 0, nullptr, EXT_MB_EX_SELECTABLE_TEXT);
    RunBox(small, {[&](HWND hWnd) { Click(hWnd, IDOK); }});
    // One line of text would need less; the selectable field is not made lower than 32 pixels.
    EXPECT_EQ(32, small.MessageHeight());
}

TEST_F(MsgBoxTest, CopyKeysPutTheMessageOnTheClipboard)
{
    struct Case
    {
        UINT nStyleEx;
        WORD vk;
        // The tab in the message has to reach the clipboard unchanged. With the copy keys turned
        // off, the text put there beforehand must still be found.
        const char* sExpected;
    } const kCases[] = {
        {0, 'C', "Lance de 12,50\ttexto"},
        {0, VK_INSERT, "Lance de 12,50\ttexto"},
        {EXT_MB_EX_NO_COPY_KEYS, 'C', "antes"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.vk);
        // A known text is put on the clipboard for each case, so that "nothing was copied" can be
        // told from a copy and from the result of the case before.
        PutClipboardText("antes");
        CExtMsgBox box(nullptr, "Lance de 12,50\ttexto", "Leilão", MB_OKCANCEL | EXT_MB_NO_SOUND, 0, nullptr,
                       c.nStyleEx);
        // Real key strokes go to the foreground window, so the box is brought there first. The
        // empty step gives the loop one more turn to take the keys before the click closes the
        // box.
        const int nResult = RunBox(box, {
                                            [&](HWND hWnd) { ::SetForegroundWindow(hWnd); },
                                            [&](HWND) { test_support::KeyPress(c.vk, {VK_CONTROL}); },
                                            [&](HWND) {},
                                            [&](HWND hWnd) { Click(hWnd, IDOK); },
                                        });
        // The keys never ended the box.
        EXPECT_EQ(IDOK, nResult);
        EXPECT_EQ(c.sExpected, ClipboardText());
    }
    // A clipboard held open elsewhere is left alone.
    test_support::TestWindow other(100, 100);
    CExtMsgBox box(nullptr, "x", "Leilão", MB_OK | EXT_MB_NO_SOUND);
    bool bCopied = true;
    RunBox(box, {[&](HWND hWnd) {
               // While another window of the same thread holds the clipboard open, the box cannot
               // open it. The copy has to report false and not wait.
               ASSERT_TRUE(::OpenClipboard(other.hwnd()));
               bCopied = box.CopyToClipboard();
               ::CloseClipboard();
               Click(hWnd, IDOK);
           }});
    EXPECT_FALSE(bCopied);
}

// A box opening over another (a program's question over the user's): the
// keys go to the box on top; closed by Enter, it gives the focus back to
// the button of the box below that had it, and the next Enter presses that
// button, not the default one.
TEST_F(MsgBoxTest, ABoxOverAnotherGivesTheFocusBackToTheButtonBelow)
{
    // No is the default button, but the first step moves the focus to Yes. Only with two different
    // buttons can the final result tell a restored focus from a fall back to the default.
    CExtMsgBox box(nullptr, "Guardar?", "Leilão", MB_YESNOCANCEL | MB_DEFBUTTON2 | EXT_MB_NO_SOUND);
    int nInner = 0, nFocusAfter = 0;
    // The second step does not return until the inner box has closed. The third step therefore
    // runs inside the inner loop, where its Enter answers the inner box, and the fourth runs in
    // the outer loop again.
    const int nResult =
        RunBox(box, {
                        [&](HWND hWnd) {
                            ::SetForegroundWindow(hWnd);
                            ::SetFocus(::GetDlgItem(hWnd, IDYES));
                        },
                        [&](HWND hWnd) {
                            CExtMsgBox inner(hWnd, "Ligação perdida.", "Leilão", MB_OK | EXT_MB_NO_SOUND);
                            nInner = static_cast<int>(inner.DoModal());
                        },
                        // Inside the inner box's loop.
                        [&](HWND) { test_support::KeyPress(VK_RETURN); },
                        [&](HWND hWnd) {
                            nFocusAfter = ::GetDlgCtrlID(::GetFocus());
                            // A control id is unique only within its dialog. The parent is checked
                            // as well, so that a button of some other window with the same id does
                            // not count.
                            if (::GetParent(::GetFocus()) != hWnd)
                                nFocusAfter = -1;
                            test_support::KeyPress(VK_RETURN);
                        },
                    });
    EXPECT_EQ(IDOK, nInner);
    EXPECT_EQ(IDYES, nFocusAfter);
    EXPECT_EQ(IDYES, nResult);
}

TEST_F(MsgBoxTest, EnterOnAFocusedButtonByRealInput)
{
    // Yes is the default here and the focus is put on No, so the result IDNO shows that Enter
    // takes the focused button.
    CExtMsgBox box(nullptr, "Guardar?", "Leilão", MB_YESNOCANCEL | EXT_MB_NO_SOUND);
    const int nResult = RunBox(box, {
                                        [&](HWND hWnd) {
                                            ::SetForegroundWindow(hWnd);
                                            ::SetFocus(::GetDlgItem(hWnd, IDNO));
                                        },
                                        [&](HWND) { test_support::KeyPress(VK_RETURN); },
                                    });
    EXPECT_EQ(IDNO, nResult);
}

TEST_F(MsgBoxTest, HelpAndF1)
{
    struct Case
    {
        UINT nStyleEx;
        // The Help button counts once in both cases. F1 adds a second request only when its flag
        // is set, and neither of them may close the box.
        int nHelpRequests; // after F1 and the Help button
    } const kCases[] = {{0, 1}, {EXT_MB_EX_F1_HELP, 2}};
    for (const Case& c : kCases)
    {
        CTestMsgBox box(nullptr, "Ajuda", "Leilão", MB_OK | MB_HELP | EXT_MB_NO_SOUND, 77, nullptr, c.nStyleEx);
        const int nResult = RunBox(box, {
                                            [&](HWND hWnd) { ::PostMessage(hWnd, WM_KEYDOWN, VK_F1, 0); },
                                            [&](HWND hWnd) { Click(hWnd, IDHELP); },
                                            [&](HWND hWnd) { Click(hWnd, IDOK); },
                                        });
        EXPECT_EQ(IDOK, nResult);
        EXPECT_EQ(c.nHelpRequests, box.m_nHelpRequests);
    }
}

// Presses OK of the active toolkit message box, if one is active.
void CALLBACK PressOkOfActiveToolkitBox(HWND, UINT, UINT_PTR, DWORD)
{
    // The timer has no window and carries no data, so the callback has to find the box itself. It
    // looks at the thread's active window and does nothing until that is a toolkit message box;
    // the timer repeats, so a tick that comes too early does no harm.
    const HWND hWnd = ::GetActiveWindow();
    if (hWnd == nullptr || CWnd::FromHandlePermanent(hWnd) == nullptr ||
        !CWnd::FromHandlePermanent(hWnd)->IsKindOf(RUNTIME_CLASS(CExtMsgBox)))
        return;
    ::SendMessage(::GetDlgItem(hWnd, IDOK), BM_CLICK, 0, 0);
}

TEST_F(MsgBoxTest, TheFrameServiceShowsTheToolkitBox)
{
    InstallMessageBoxServices();
    // What the hyperlink button's error calls: a toolkit box answers.
    const UINT_PTR nTimer = ::SetTimer(nullptr, 0, 40, &PressOkOfActiveToolkitBox);
    // The call blocks until the box is answered, so the timer has to be running before it. Its
    // ticks are dispatched by the box's own loop, and one of them presses OK.
    const int nResult = CExtServices::Get<CExtMessageBoxServices>().ShowMessageBox(
        nullptr, "Unable to open hyper link:\nx", nullptr, MB_ICONERROR);
    ::KillTimer(nullptr, nTimer);
    EXPECT_EQ(IDOK, nResult);
    // The service slot is shared by the whole program. It is set back to null so that later tests
    // do not open real boxes through it.
    CExtServices::Install<CExtMessageBoxServices>(nullptr);
}

} // namespace
