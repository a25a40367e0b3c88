// Dialogs: modal runs (from resources and in-memory templates, on any
// thread), WM_QUIT during a modal run, dialog data exchange and validation,
// and subclassed dialog controls with reflected notifications.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "framework/framework_ids.h"
#include "tests/framework/window_test_app.h"
#include "tests/framework/window_test_res.h"
#include "tests/support/message_recorder.h"
#include "tests/support/test_window.h"

#include <cstring>
#include <functional>
#include <thread>
#include <vector>

namespace {

// OnTimer ignores ticks with any other id, so only this timer can end the dialog.
const UINT_PTR TIMER_CLOSE = 1;

// A dialog that ends itself from a timer with a chosen result.
class CTimerDialog : public CDialog
{
public:
    explicit CTimerDialog(int nResult, CWnd* pParent = nullptr) : CDialog(IDD_WINDOW_TEST, pParent), m_nResult(nResult)
    {}

    // Handed to EndDialog and so returned by DoModal, but only when the timer fires with both
    // m_bPostQuit and m_bDestroy false.
    int m_nResult;
    bool m_bInitRan = false;
    // Sampled in OnTimer while the modal run is still going on; it stays false when m_hOwner was
    // left null.
    bool m_bOwnerDisabledDuringRun = false;
    // Tested before m_bDestroy, so it wins if a test sets both.
    bool m_bPostQuit = false;
    bool m_bDestroy = false;
    HWND m_hOwner = nullptr;
    // Called from OnInitDialog after the base class, when m_hWnd already names the dialog; an
    // empty function is skipped.
    std::function<void()> onInit;
    // When false nothing in this class ends the run, so the test must see to it that something
    // else calls EndDialog.
    bool m_bEndFromTimer = true;

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        m_bInitRan = true;
        if (onInit)
            onInit();
        // The tick arrives as a message, so it is handled only once the modal loop is running and
        // not inside OnInitDialog.
        if (m_bEndFromTimer)
            SetTimer(TIMER_CLOSE, 30, nullptr);
        return TRUE;
    }

protected:
    afx_msg void OnTimer(UINT_PTR nIDEvent)
    {
        if (nIDEvent != TIMER_CLOSE)
            return;
        // One tick is enough: the timer goes first, so no later tick can choose a way out again.
        KillTimer(TIMER_CLOSE);
        // Must be read before any of the exits below, because the end of the run enables the owner
        // again.
        if (m_hOwner != nullptr)
            m_bOwnerDisabledDuringRun = !::IsWindowEnabled(m_hOwner);
        if (m_bPostQuit)
            ::PostQuitMessage(5);
        else if (m_bDestroy)
            DestroyWindow(); // without EndDialog
        else
            EndDialog(m_nResult);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTimerDialog, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

TEST(DialogTest, ModalDialogClosedFromATimer)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "dono", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                               nullptr, nullptr));
    // 1234 is no standard button id, so getting it back from DoModal shows that the value given to
    // EndDialog was carried through.
    CTimerDialog dlg(1234, &owner);
    dlg.m_hOwner = owner.m_hWnd;
    EXPECT_EQ(dlg.DoModal(), 1234);
    EXPECT_TRUE(dlg.m_bInitRan);
    EXPECT_TRUE(dlg.m_bOwnerDisabledDuringRun);
    EXPECT_TRUE(::IsWindowEnabled(owner)) << "the owner is enabled again";
    // The object outlives its window: after the run it is detached, which is why other tests here
    // save the handle during OnInitDialog.
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    owner.DestroyWindow();
}

// The modal run in the order the platform's own dialogs keep: the owner is
// disabled before the dialog exists, the dialog is shown once its queue is
// idle, the owner hears WM_ENTERIDLE while the run waits, and is enabled
// again before the dialog goes (so that it gets the activation back).
TEST(DialogTest, ModalRunDisablesTheOwnerFirstAndEnablesItBeforeTheDialogGoes)
{
    using test_support::MessageRecorder;
    using test_support::msgWParam;
    // The owner ends the run when it hears the run is idle: the dialog has
    // been shown by then, whatever the machine's load.
    class COwner : public CWnd
    {
    public:
        // Null until the test sets it, so messages during the owner's own creation end nothing.
        CDialog* dialog = nullptr;

    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            // wParam tells a waiting dialog from a waiting menu, since WM_ENTERIDLE is sent for
            // both.
            if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && dialog != nullptr)
                dialog->EndDialog(7);
            return CWnd::WindowProc(message, wParam, lParam);
        }
    };
    COwner owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "dono", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                               nullptr, nullptr));
    // The 0 is never used, since the timer is switched off below; the 7 that DoModal returns comes
    // from the owner's EndDialog call.
    CTimerDialog dlg(0, &owner);
    dlg.m_bEndFromTimer = false;
    owner.dialog = &dlg;
    MessageRecorder rec;
    const HWND hOwner = owner.m_hWnd;
    // dlg is captured by reference, so its handle is read afresh for each message. WM_INITDIALOG
    // is let through for any window, so recording it does not depend on m_hWnd being set by then.
    rec.SetFilter([&](const test_support::RecordedMessage& m) {
        const bool dialog = m.hwnd == dlg.m_hWnd || m.message == WM_INITDIALOG;
        return (m.hwnd == hOwner && m.message == WM_ENABLE) ||
               (dialog && (m.message == WM_INITDIALOG || m.message == WM_SHOWWINDOW || m.message == WM_DESTROY));
    });
    // WM_ENTERIDLE has its own recorder because the number of times it comes depends on timing;
    // mixed into the other one it would upset the exact sequence compared below.
    MessageRecorder idle;
    idle.SetFilter(MessageRecorder::OnlyMessages({WM_ENTERIDLE}));
    ASSERT_TRUE(idle.Subclass(hOwner));
    ASSERT_TRUE(rec.HookThread());
    HWND hDialog = nullptr;
    // Saved here because dlg.m_hWnd is null again once DoModal has returned, and the expectations
    // below need the handle.
    dlg.onInit = [&] { hDialog = dlg.m_hWnd; };
    EXPECT_EQ(dlg.DoModal(), 7);
    rec.Unhook();
    idle.Unsubclass(hOwner);

    EXPECT_TRUE(rec.Matches({{WM_ENABLE, msgWParam, FALSE, 0, hOwner},
                             {WM_INITDIALOG},
                             {WM_SHOWWINDOW, msgWParam, TRUE, 0, hDialog},
                             {WM_ENABLE, msgWParam, TRUE, 0, hOwner},
                             {WM_DESTROY, 0, 0, 0, hDialog}}));
    // An assertion and not an expectation, because the next lines read the first recorded message.
    // Only a lower bound is fixed, as the wait may be reported more than once.
    ASSERT_GE(idle.Count(WM_ENTERIDLE), 1);
    EXPECT_EQ(WPARAM(MSGF_DIALOGBOX), idle.Messages()[0].wParam);
    EXPECT_EQ(reinterpret_cast<LPARAM>(hDialog), idle.Messages()[0].lParam);
    owner.DestroyWindow();
}

TEST(DialogTest, QuitDuringModalRunIsPostedAgain)
{
    // The 1 would come back only through EndDialog; the -1 expected below shows that the run ended
    // another way.
    CTimerDialog dlg(1);
    dlg.m_bPostQuit = true;
    EXPECT_EQ(dlg.DoModal(), -1);
    MSG msg;
    // The peek also takes the message off the queue, so it cannot end the message loop of a later
    // test on this thread. Its wParam must still be the exit code 5 given to PostQuitMessage in
    // OnTimer.
    ASSERT_TRUE(::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "WM_QUIT is left for the outer loop";
    EXPECT_EQ(msg.wParam, 5u);
}

TEST(DialogTest, DialogDestroyedWithoutEndDialogEndsTheModalRun)
{
    CTimerDialog dlg(1);
    dlg.m_bDestroy = true;
    // DestroyWindow is called from OnTimer with no result set, so the 1 given to the constructor
    // is not returned; the loop has to notice that its window is gone.
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

class CThrowingInitDialog : public CDialog
{
public:
    CThrowingInitDialog() : CDialog(IDD_WINDOW_TEST) {}
    // Throws inside the handling of WM_INITDIALOG, before the dialog is ever ready for input, and
    // needs no return statement because control never gets past the throw.
    BOOL OnInitDialog() override { AfxThrowResourceException(); }
};

TEST(DialogTest, ExceptionInOnInitDialogIsContainedAndEndsTheDialog)
{
    // The application object is shared by the tests, so its counters are cleared before the exact
    // count is checked below.
    TestApp().Reset();
    CThrowingInitDialog dlg;
    EXPECT_EQ(dlg.DoModal(), -1);
    // The exception does not come out of DoModal: it is caught once on the way, recorded with the
    // message that was being handled, and turned into the result -1.
    EXPECT_EQ(TestApp().m_nContained, 1);
    EXPECT_EQ(TestApp().m_nLastExceptionMsg, static_cast<UINT>(WM_INITDIALOG));
}

TEST(DialogTest, ModalRunOnAThreadTheLayerDidNotStart)
{
    INT_PTR result = 0;
    // A plain std::thread, so the framework has no part in starting it. The dialog is built and
    // run inside the lambda because a window belongs to the thread that creates it.
    std::thread t([&] {
        CTimerDialog dlg(77);
        result = dlg.DoModal();
    });
    // The join comes before result is read, so the write on the other thread is finished and
    // visible here.
    t.join();
    EXPECT_EQ(result, 77);
}

// The modal loop is the framework's own: the dialog's PreTranslateMessage
// sees its input, and its navigation turns Esc into Cancel.
class CEscapeDialog : public CDialog
{
public:
    explicit CEscapeDialog(CWnd* pParent) : CDialog(IDD_WINDOW_TEST, pParent) {}
    int m_nF5 = 0;
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // The keys are posted and not sent: a sent message goes straight to the edit's window
        // procedure, while a posted one is fetched by the modal loop and passes through
        // PreTranslateMessage. F5 comes first because Esc ends the dialog.
        HWND hEdit = ::GetDlgItem(m_hWnd, IDC_WT_TEXT);
        ::PostMessage(hEdit, WM_KEYDOWN, VK_F5, 0);
        ::PostMessage(hEdit, WM_KEYDOWN, VK_ESCAPE, 0);
        return TRUE;
    }
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F5)
            ++m_nF5;
        // The base call is needed even after F5 is counted: it is where the dialog navigation gets
        // the keys, and Esc would not become Cancel without it.
        return CDialog::PreTranslateMessage(pMsg);
    }
};

TEST(DialogTest, ModalLoopPreTranslatesAndNavigates)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "dono", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                               nullptr, nullptr));
    CEscapeDialog dlg(&owner);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_nF5, 1);
    owner.DestroyWindow();
}

// An in-memory template: one edit control.
std::vector<WORD> BuildTemplate(bool bFont = true)
{
    // 512 zeroed bytes, more than the template needs. Fields not set below, such as the extended
    // style and the position, stay 0.
    std::vector<WORD> t(256, 0);
    auto* dt = reinterpret_cast<DLGTEMPLATE*>(t.data());
    // DS_SETFONT announces a point size and a face name after the title. It must agree with the
    // bFont block below, or the reader would take font data for items or the other way round.
    dt->style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | (bFont ? DS_SETFONT : 0);
    dt->cdit = 1;
    dt->cx = 120;
    dt->cy = 60;
    // The fixed header is followed by three variable parts in a fixed order: menu, window class
    // and title. A single 0 word means no menu, the standard dialog class or the end of the title.
    WORD* p = reinterpret_cast<WORD*>(dt + 1);
    *p++ = 0; // menu
    *p++ = 0; // class
    // Each byte becomes one 16-bit unit. The cast through BYTE matters for the accented letter:
    // where char is signed, a byte above 127 would otherwise be widened to 0xFFxx.
    for (const char* s = "Memória"; *s; ++s)
        *p++ = static_cast<BYTE>(*s);
    *p++ = 0;
    // The point size comes first, then the zero-terminated face name.
    if (bFont)
    {
        *p++ = 8;
        for (const char* s = "MS Shell Dlg"; *s; ++s)
            *p++ = static_cast<WORD>(*s);
        *p++ = 0;
    }
    // item: align to DWORD
    p = reinterpret_cast<WORD*>((reinterpret_cast<UINT_PTR>(p) + 3) & ~static_cast<UINT_PTR>(3));
    // Items must start on a DWORD boundary, hence the rounding above: an address ending at 42
    // gives 42 + 3 = 45, which is cut down to 44, while 44 stays 44.
    auto* it = reinterpret_cast<DLGITEMTEMPLATE*>(p);
    it->style = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL;
    it->x = 5;
    it->y = 5;
    it->cx = 100;
    it->cy = 12;
    // The same id as the edit of the resource dialog, so CMemoryDialog's data exchange finds this
    // control.
    it->id = IDC_WT_TEXT;
    // Class, text and creation data follow the item header. 0xFFFF says that a predefined class
    // number comes next instead of a class name.
    p = reinterpret_cast<WORD*>(it + 1);
    *p++ = 0xFFFF;
    *p++ = 0x0081; // edit
    *p++ = 0;      // no text
    *p++ = 0;      // no creation data
    // Callers cast the vector's data to a template pointer, so they must keep the vector alive
    // while that pointer is in use.
    return t;
}

class CMemoryDialog : public CDialog
{
public:
    CString m_text;

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // Posted, so that it is handled only after initialisation has finished. The template has
        // no OK button; the command goes to the dialog itself, whose OK handling saves the data
        // and ends the run.
        PostMessage(WM_COMMAND, IDOK, 0); // as if the user pressed Enter
        return TRUE;
    }

protected:
    // Serves both directions: the base OnInitDialog loads m_text into the edit, and OK reads it
    // back.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_WT_TEXT, m_text); }
};

TEST(DialogTest, InMemoryTemplateWithDataExchange)
{
    std::vector<WORD> t = BuildTemplate();
    CMemoryDialog dlg;
    dlg.m_text = "leilão";
    ASSERT_TRUE(dlg.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(t.data())));
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_text, CString("leilão")) << "loaded into the edit and saved back on OK";
}

TEST(DialogTemplateTest, FontsAreReadAndReplacedInBothTemplateForms)
{
    // DLGTEMPLATE without a font.
    std::vector<WORD> t = BuildTemplate(false);
    auto pPlain = reinterpret_cast<LPCDLGTEMPLATE>(t.data());
    CString face;
    WORD size = 0;
    EXPECT_FALSE(CDialogTemplate::GetFont(pPlain, face, size));
    CDialogTemplate plain(pPlain);
    // Taken before the font is set. The new font adds a size word and seven 16-bit units for
    // "Tahoma" with its terminator, 2 + 14 = 16 bytes before any alignment.
    UINT nOldSize = plain.m_dwTemplateSize;
    ASSERT_TRUE(plain.SetFont("Tahoma", 9));
    ASSERT_TRUE(plain.GetFont(face, size));
    EXPECT_EQ(face, CString("Tahoma"));
    EXPECT_EQ(size, 9);
    EXPECT_GT(plain.m_dwTemplateSize, nOldSize);

    // DLGTEMPLATEEX from the resources, with a font; items survive.
    CDialogTemplate ex;
    ASSERT_TRUE(ex.Load(MAKEINTRESOURCE(IDD_WINDOW_TEST)));
    auto pEx = static_cast<LPCDLGTEMPLATE>(::GlobalLock(ex.m_hTemplate));
    EXPECT_TRUE(CDialogTemplate::IsDialogEx(pEx));
    EXPECT_EQ(CDialogTemplate::GetTemplateSize(pEx), ex.m_dwTemplateSize) << "measured size matches the resource";
    ::GlobalUnlock(ex.m_hTemplate);
    // face and size still hold "Tahoma" and 9 from the first half, so the values checked next can
    // only come from this call.
    ASSERT_TRUE(ex.GetFont(face, size));
    EXPECT_EQ(face, CString("MS Shell Dlg"));
    EXPECT_EQ(size, 8);
    // "Tahoma" is six characters shorter than "MS Shell Dlg", so the font data shrinks by 12 bytes
    // and the items behind it have to move. The window created below shows whether they arrived
    // whole.
    ASSERT_TRUE(ex.SetFont("Tahoma", 10));
    ASSERT_TRUE(ex.GetFont(face, size));
    EXPECT_EQ(face, CString("Tahoma"));
    EXPECT_EQ(size, 10);
    // Detach hands the memory over to the test, which unlocks and frees it at the end.
    HGLOBAL h = ex.Detach();
    auto pNew = static_cast<LPCDLGTEMPLATE>(::GlobalLock(h));
    // Built by the platform directly, without a dialog procedure, so it is the platform's own
    // reading of the changed template that is tested.
    HWND hDlg = ::CreateDialogIndirectParamA(AfxGetInstanceHandle(), pNew, nullptr, nullptr, 0);
    ASSERT_NE(hDlg, nullptr);
    EXPECT_NE(::GetDlgItem(hDlg, IDCANCEL), nullptr) << "the last item is still there";
    EXPECT_NE(::GetDlgItem(hDlg, IDC_WT_RADIO3), nullptr);
    ::DestroyWindow(hDlg);
    ::GlobalUnlock(h);
    ::GlobalFree(h);
}

TEST(DialogTest, TemplateWithoutFontGetsTheSystemFont)
{
    std::vector<WORD> t = BuildTemplate(false);
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(t.data())));
    HFONT hFont = reinterpret_cast<HFONT>(dlg.SendMessage(WM_GETFONT));
    ASSERT_NE(hFont, nullptr);
    LOGFONTA lfDlg = {};
    LOGFONTA lfGui = {};
    ::GetObjectA(hFont, sizeof lfDlg, &lfDlg);
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof lfGui, &lfGui);
    // Only the face names are compared, as the dialog may use a font object of its own instead of
    // the stock one.
    EXPECT_STREQ(lfDlg.lfFaceName, lfGui.lfFaceName);
    EXPECT_NE(dlg.GetDlgItem(IDC_WT_TEXT), nullptr);
    dlg.DestroyWindow();
}

// ---------------------------------------------------------------------------
// DDX / DDV

class CDataDialog : public CDialog
{
public:
    CDataDialog() : CDialog(IDD_WINDOW_TEST) {}

    int m_int = 5;
    CString m_text = "abc";
    int m_check = 1;
    // A zero-based index into the radio group, so 2 means the third button, IDC_WT_RADIO3.
    int m_radio = 2;
    int m_combo = 1;
    double m_double = 2.5;

protected:
    // Each DDV call must directly follow the DDX call for the same control, because a failed check
    // puts the focus on the control exchanged last. A failure ends the whole exchange: the members
    // after it keep their old values, but the one just checked has already been stored.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_WT_INT, m_int);
        DDV_MinMaxInt(pDX, m_int, 1, 10);
        DDX_Text(pDX, IDC_WT_TEXT, m_text);
        DDV_MaxChars(pDX, m_text, 5);
        DDX_Check(pDX, IDC_WT_CHECK, m_check);
        DDX_Radio(pDX, IDC_WT_RADIO1, m_radio);
        DDX_CBIndex(pDX, IDC_WT_COMBO, m_combo);
        DDX_Text(pDX, IDC_WT_DOUBLE, m_double);
    }
    BOOL OnInitDialog() override
    {
        // The strings go in before the base call, because that call loads m_combo and index 1 can
        // be selected only if the item exists.
        for (const char* s : {"zero", "um", "dois"})
            SendDlgItemMessage(IDC_WT_COMBO, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        return CDialog::OnInitDialog();
    }
};

class DataExchangeTest : public ::testing::Test
{
protected:
    CDataDialog dlg;
    void SetUp() override
    {
        TestApp().Reset();
        // Created modeless, so the tests can drive the controls directly without a modal loop;
        // creation already runs OnInitDialog and loads the members.
        ASSERT_TRUE(dlg.Create(IDD_WINDOW_TEST));
    }
    void TearDown() override { dlg.DestroyWindow(); }
    CString Text(int id)
    {
        CString s;
        dlg.GetDlgItemText(id, s);
        return s;
    }
};

TEST_F(DataExchangeTest, LoadAndSaveRoundTrip)
{
    // OnInitDialog loaded the members into the controls.
    EXPECT_EQ(Text(IDC_WT_INT), CString("5"));
    EXPECT_EQ(Text(IDC_WT_TEXT), CString("abc"));
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_WT_CHECK), 1u);
    EXPECT_EQ(dlg.GetCheckedRadioButton(IDC_WT_RADIO1, IDC_WT_RADIO3), IDC_WT_RADIO3);
    EXPECT_EQ(dlg.SendDlgItemMessage(IDC_WT_COMBO, CB_GETCURSEL), 1);
    // Three strings from OnInitDialog, then two from the RT_DLGINIT resource.
    ASSERT_EQ(dlg.SendDlgItemMessage(IDC_WT_COMBO, CB_GETCOUNT), 5);
    char item[32] = {};
    // Index 4 is the last of the five and comes from the resource. Its capital letter tells it
    // from the "dois" that OnInitDialog put at index 2.
    dlg.SendDlgItemMessage(IDC_WT_COMBO, CB_GETLBTEXT, 4, reinterpret_cast<LPARAM>(item));
    EXPECT_STREQ(item, "Dois");
    EXPECT_EQ(Text(IDC_WT_DOUBLE), CString("2.5"));
    EXPECT_EQ(dlg.SendDlgItemMessage(IDC_WT_TEXT, EM_GETLIMITTEXT), 5) << "DDV_MaxChars limits the edit";

    // The blanks around the number must be accepted, and so must the exponent further down: "-1e3"
    // is read as -1000.
    dlg.SetDlgItemText(IDC_WT_INT, " 7 ");
    dlg.SetDlgItemText(IDC_WT_TEXT, "xy");
    dlg.CheckDlgButton(IDC_WT_CHECK, 0);
    dlg.CheckRadioButton(IDC_WT_RADIO1, IDC_WT_RADIO3, IDC_WT_RADIO1);
    dlg.SendDlgItemMessage(IDC_WT_COMBO, CB_SETCURSEL, 2);
    dlg.SetDlgItemText(IDC_WT_DOUBLE, "-1e3");
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_int, 7);
    EXPECT_EQ(dlg.m_text, CString("xy"));
    EXPECT_EQ(dlg.m_check, 0);
    EXPECT_EQ(dlg.m_radio, 0);
    EXPECT_EQ(dlg.m_combo, 2);
    EXPECT_EQ(dlg.m_double, -1000.0);
    EXPECT_TRUE(TestApp().m_messageBoxes.empty());
}

TEST_F(DataExchangeTest, ComboStringsOfADropDownList)
{
    dlg.SendDlgItemMessage(IDC_WT_COMBO, CB_SETCURSEL, 2);
    CString value;
    // Making the exchange object by hand runs a single DDX call without the dialog's whole
    // DoDataExchange. TRUE copies from control to variable, FALSE the other way.
    CDataExchange save(&dlg, TRUE);
    DDX_CBString(&save, IDC_WT_COMBO, value);
    EXPECT_EQ(value, CString("dois"));

    CDataExchange load(&dlg, FALSE);
    value = "do"; // a prefix selects
    DDX_CBString(&load, IDC_WT_COMBO, value);
    // "Dois" at index 4 begins with the same letters if case is ignored, but the match found is
    // the earlier one, at index 2.
    EXPECT_EQ(dlg.SendDlgItemMessage(IDC_WT_COMBO, CB_GETCURSEL), 2);
    // Moves the selection away from 2, so that the exact search for "do" below can be seen to
    // leave it alone.
    value = "um";
    DDX_CBString(&load, IDC_WT_COMBO, value);
    EXPECT_EQ(dlg.SendDlgItemMessage(IDC_WT_COMBO, CB_GETCURSEL), 1);
    value = "do"; // the exact form does not take a prefix
    DDX_CBStringExact(&load, IDC_WT_COMBO, value);
    EXPECT_EQ(dlg.SendDlgItemMessage(IDC_WT_COMBO, CB_GETCURSEL), 1);
    value = "zero";
    DDX_CBStringExact(&load, IDC_WT_COMBO, value);
    // Neither a valid index nor the -1 that means no selection, so the 0 below must have been
    // written by the call.
    int index = -5;
    DDX_CBIndex(&save, IDC_WT_COMBO, index);
    EXPECT_EQ(index, 0);
}

TEST_F(DataExchangeTest, FailuresPromptFocusTheControlAndKeepTheMembers)
{
    struct Case
    {
        const char* intText;
        const char* text;
        const char* expectedPrompt;
        // The control that must hold the focus after the prompt. In the last row the integer
        // passes and the text fails, so it is the text edit there.
        int focusId;
    } cases[] = {
        {"abc", "ok", "Please enter an integer.", IDC_WT_INT},
        {"12abc", "ok", "Please enter an integer.", IDC_WT_INT},
        {"99999999999", "ok", "Please enter an integer.", IDC_WT_INT}, // overflow is not wrapped
        {"11", "ok", "Please enter an integer between 1 and 10.", IDC_WT_INT},
        {"0", "ok", "Please enter an integer between 1 and 10.", IDC_WT_INT},
        {"3", "123456", "Please enter no more than 5 characters.", IDC_WT_TEXT},
    };
    for (const Case& c : cases)
    {
        TestApp().Reset();
        // Set again for each row because a value out of range is stored before it is refused: "11"
        // parses, goes into m_int and only then fails the check for 1 to 10.
        dlg.m_int = 5;
        dlg.SetDlgItemText(IDC_WT_INT, c.intText);
        // Bypass the edit limit the way a paste through the API would.
        dlg.SendDlgItemMessage(IDC_WT_TEXT, EM_LIMITTEXT, 100);
        dlg.SetDlgItemText(IDC_WT_TEXT, c.text);
        EXPECT_FALSE(dlg.UpdateData(TRUE)) << c.intText;
        // Exactly one prompt: the exchange stops at the first control that fails.
        ASSERT_EQ(TestApp().m_messageBoxes.size(), 1u) << c.intText;
        EXPECT_EQ(TestApp().m_messageBoxes[0], c.expectedPrompt);
        EXPECT_EQ(::GetFocus(), dlg.GetDlgItem(c.focusId)->m_hWnd) << c.intText;
        // Only the rows whose text does not parse promise an unchanged member; the range rows
        // share the same control but have already stored their number.
        if (c.focusId == IDC_WT_INT && std::strcmp(c.expectedPrompt, "Please enter an integer.") == 0)
        {
            EXPECT_EQ(dlg.m_int, 5) << "a value that does not parse is not stored";
        }
    }
}

// A subclassed dialog control that reacts to its own reflected EN_CHANGE.
class CReflectEdit : public CWnd
{
public:
    int changes = 0;

protected:
    afx_msg void OnChange() { ++changes; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectEdit, CWnd)
    ON_CONTROL_REFLECT(EN_CHANGE, &CReflectEdit::OnChange)
END_MESSAGE_MAP()

class CControlDialog : public CDialog
{
public:
    CControlDialog() : CDialog(IDD_WINDOW_TEST) {}
    CReflectEdit m_edit;
    // Stays 0 as long as the control handles its own notification, although the dialog's message
    // map has an entry for the same id.
    int parentChanges = 0;

protected:
    // The first exchange, during OnInitDialog, attaches m_edit to the control; later ones find it
    // attached and leave it so.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_WT_TEXT, m_edit); }
    afx_msg void OnTextChange() { ++parentChanges; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CControlDialog, CDialog)
    ON_EN_CHANGE(IDC_WT_TEXT, &CControlDialog::OnTextChange)
END_MESSAGE_MAP()

TEST(DialogTest, SubclassedControlGetsItsReflectedNotification)
{
    CControlDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_WINDOW_TEST));
    ASSERT_NE(dlg.m_edit.m_hWnd, nullptr) << "DDX_Control subclassed the edit";
    // The permanent map must give back m_edit itself and not some temporary wrapper for the same
    // handle.
    EXPECT_EQ(CWnd::FromHandlePermanent(dlg.GetDlgItem(IDC_WT_TEXT)->m_hWnd), &dlg.m_edit);
    dlg.m_edit.SetWindowText("novo");
    EXPECT_EQ(dlg.m_edit.changes, 1);
    EXPECT_EQ(dlg.parentChanges, 0);
    ASSERT_TRUE(dlg.UpdateData(TRUE)) << "subclassing happens only once";
    dlg.DestroyWindow();
    EXPECT_EQ(dlg.m_edit.m_hWnd, nullptr);
}

// Disabling the control that holds the focus hands the focus to the
// dialog's next enabled tab stop, as Tab would, round past the last one, and
// to the dialog itself when no other control can take it; disabling a
// control without the focus changes nothing, and so does disabling one
// outside any dialog (the platform then leaves the focus nowhere).
TEST(DialogTest, DisablingTheFocusedControlMovesTheFocusToTheNextTabStop)
{
    struct Case
    {
        const char* name;
        int nFocused;
        // Switched off before the focus is set, so that they are already out of the running when
        // the focus has to move.
        std::vector<int> disabledBefore;
        int nDisabled;
        int nExpected; // 0: the dialog itself
    };
    const Case cases[] = {
        {"the next tab stop", IDC_WT_BUTTON, {}, IDC_WT_BUTTON, IDOK},
        {"past a disabled tab stop", IDC_WT_BUTTON, {IDOK}, IDC_WT_BUTTON, IDCANCEL},
        {"round past the last tab stop", IDCANCEL, {}, IDCANCEL, IDC_WT_INT},
        {"a control without the focus", IDC_WT_TEXT, {}, IDC_WT_BUTTON, IDC_WT_TEXT},
        {"no other tab stop",
         IDC_WT_BUTTON,
         {IDC_WT_INT, IDC_WT_TEXT, IDC_WT_CHECK, IDC_WT_RADIO1, IDC_WT_RADIO2, IDC_WT_RADIO3, IDC_WT_COMBO,
          IDC_WT_DOUBLE, IDOK, IDCANCEL},
         IDC_WT_BUTTON,
         0},
    };
    for (const Case& c : cases)
    {
        CDialog dlg(IDD_WINDOW_TEST);
        ASSERT_TRUE(dlg.Create(IDD_WINDOW_TEST)) << c.name;
        dlg.ShowWindow(SW_SHOW);
        dlg.SetForegroundWindow();
        // The platform call is used here on purpose of setup only; the call under test is the
        // CWnd::EnableWindow further down.
        for (int nID : c.disabledBefore)
            ::EnableWindow(::GetDlgItem(dlg.m_hWnd, nID), FALSE);
        ::SetFocus(::GetDlgItem(dlg.m_hWnd, c.nFocused));
        // Without this check a control that never got the focus would make the row meaningless.
        ASSERT_EQ(::GetDlgItem(dlg.m_hWnd, c.nFocused), ::GetFocus()) << c.name;
        dlg.GetDlgItem(c.nDisabled)->EnableWindow(FALSE);
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dlg.m_hWnd, c.nDisabled))) << c.name;
        const HWND hExpected = c.nExpected != 0 ? ::GetDlgItem(dlg.m_hWnd, c.nExpected) : dlg.m_hWnd;
        EXPECT_EQ(hExpected, ::GetFocus()) << c.name;
        dlg.DestroyWindow();
    }

    CWnd plain;
    ASSERT_TRUE(
        plain.CreateEx(0, AfxRegisterWndClass(0), "simples", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
    CWnd button;
    ASSERT_TRUE(button.CreateEx(0, "BUTTON", "Um", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 5, 60, 20, plain.m_hWnd,
                                reinterpret_cast<HMENU>(1)));
    // An enabled tab stop that could take the focus, so the null focus below shows that nothing is
    // moved outside a dialog.
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, "BUTTON", "Dois", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 70, 5, 60, 20, plain.m_hWnd,
                               reinterpret_cast<HMENU>(2)));
    plain.SetForegroundWindow();
    button.SetFocus();
    ASSERT_EQ(button.m_hWnd, ::GetFocus());
    button.EnableWindow(FALSE);
    EXPECT_EQ(nullptr, ::GetFocus()) << "outside a dialog";
    plain.DestroyWindow();
}

} // namespace

// ---------------------------------------------------------------------------
// Property sheets

namespace {

class CValuePage : public CPropertyPage
{
public:
    explicit CValuePage(UINT nCaption = 0) : CPropertyPage(IDD_WT_PAGE, nCaption) {}
    int m_value = 3;
    // Null leaves the edit as it was loaded.
    const char* m_pszTyped = nullptr; // typed into the edit when first shown
    std::vector<int> m_script;        // buttons pressed then, in order
    int m_nSetActive = 0;
    int m_nApplied = 0;
    bool m_bAttached = false;

    BOOL OnSetActive() override
    {
        ++m_nSetActive;
        // Looked up before the base call, so it tells whether the page object already owned its
        // window when activation began.
        m_bAttached = CWnd::FromHandlePermanent(m_hWnd) == this;
        BOOL b = CPropertyPage::OnSetActive();
        // Only the first activation types and presses; a later one must not run the script again.
        // The text is set after the base call, so that a load of m_value there cannot replace it.
        if (m_nSetActive == 1)
        {
            if (m_pszTyped != nullptr)
                SetDlgItemText(IDC_WT_PAGE_VALUE, m_pszTyped);
            // Posted to the sheet, the page's parent, so the presses wait until the activation is
            // over and are then taken in order.
            for (int button : m_script)
                ::PostMessage(::GetParent(m_hWnd), PSM_PRESSBUTTON, static_cast<WPARAM>(button), 0);
        }
        return b;
    }
    BOOL OnApply() override
    {
        ++m_nApplied;
        return CPropertyPage::OnApply();
    }

protected:
    // The same pair of calls loads the edit and, on the way back, refuses values outside 1 to 10
    // with a prompt.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_WT_PAGE_VALUE, m_value);
        DDV_MinMaxInt(pDX, m_value, 1, 10);
    }
};

TEST(PropertySheetTest, ModalSheetAppliesValidatedPages)
{
    TestApp().Reset();
    CPropertySheet sheet("Propriedades");
    CValuePage first(IDS_WT_PAGE_TITLE);
    CValuePage second;
    // Differs from the initial 3 and lies within 1 to 10, so a 7 in m_value afterwards proves that
    // the page was saved.
    first.m_pszTyped = "7";
    first.m_script = {PSBTN_OK};
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    EXPECT_EQ(first.m_psp.dwSize, sizeof(void*) == 8 ? 104u : 56u) << "version 4 of the page description";
    EXPECT_TRUE(first.m_psp.dwFlags & PSP_USETITLE);
    EXPECT_EQ(sheet.GetPageCount(), 2);
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_TRUE(first.m_bAttached) << "the page object was attached before its first message";
    EXPECT_EQ(first.m_value, 7);
    EXPECT_GE(first.m_nApplied, 1);
    EXPECT_EQ(sheet.m_hWnd, nullptr);
    EXPECT_EQ(first.m_hWnd, nullptr);
    EXPECT_TRUE(TestApp().m_messageBoxes.empty());
}

TEST(PropertySheetTest, FailedValidationKeepsTheSheetOpen)
{
    TestApp().Reset();
    CPropertySheet sheet("Propriedades");
    CValuePage page;
    page.m_pszTyped = "99";
    // OK is refused because 99 is above 10, so the sheet is still there to take the Cancel;
    // without that second press the modal run would not end.
    page.m_script = {PSBTN_OK, PSBTN_CANCEL};
    sheet.AddPage(&page);
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(page.m_nApplied, 0) << "the refused value was not applied";
    // The single prompt belongs to OK; Cancel closes the sheet without validating the page.
    ASSERT_EQ(TestApp().m_messageBoxes.size(), 1u);
    EXPECT_EQ(TestApp().m_messageBoxes[0], "Please enter an integer between 1 and 10.");
}

TEST(PropertySheetTest, ModelessSheetPagesAndClose)
{
    CPropertySheet sheet("Sem modo");
    CValuePage first;
    CValuePage second;
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    ASSERT_TRUE(sheet.Create());
    EXPECT_EQ(sheet.GetActivePage(), &first);
    EXPECT_TRUE(sheet.SetActivePage(1));
    EXPECT_EQ(sheet.GetActivePage(), &second);
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    // The close is only queued here and takes effect while PumpUntil handles messages, until the
    // sheet's handle is null.
    sheet.PostMessage(WM_CLOSE);
    EXPECT_TRUE(test_support::PumpUntil([&] { return sheet.m_hWnd == nullptr; }));
    EXPECT_TRUE(sheet.IsKindOf(RUNTIME_CLASS(CPropertySheet)));
    EXPECT_TRUE(first.IsKindOf(RUNTIME_CLASS(CDialog)));
}

} // namespace

// ---------------------------------------------------------------------------
// Font dialog

namespace {

// Kept in globals because a timer callback has no parameter for data of the caller's own.
UINT g_fontDialogButton = IDOK;
bool g_pressed = false;

// Looks for a visible window of the standard dialog class with an OK button, posts the wanted
// button to it and stops the enumeration. Windows that do not fit are passed over, and g_pressed
// stays false for the next tick to try again.
BOOL CALLBACK PressOnFontDialog(HWND hWnd, LPARAM)
{
    // Longer class names are cut to 15 characters, which still cannot equal "#32770".
    char cls[16] = {};
    ::GetClassNameA(hWnd, cls, sizeof cls);
    if (std::strcmp(cls, "#32770") == 0 && ::IsWindowVisible(hWnd) && ::GetDlgItem(hWnd, IDOK) != nullptr)
    {
        ::PostMessage(hWnd, WM_COMMAND, g_fontDialogButton, 0);
        g_pressed = true;
        return FALSE;
    }
    return TRUE;
}

// Fires until the dialog is up, then presses the button once.
void CALLBACK CloseFontDialog(HWND, UINT, UINT_PTR idEvent, DWORD)
{
    // A tick that was already on its way after the press must not post a second command.
    if (g_pressed)
        return;
    ::EnumThreadWindows(::GetCurrentThreadId(), PressOnFontDialog, 0);
    if (g_pressed)
        ::KillTimer(nullptr, idEvent);
}

// Both globals must be set before the timer starts, as the callback reads them. The second
// KillTimer after the run covers a dialog that ended before any press.
INT_PTR RunFontDialog(CFontDialog& dlg, UINT nButton)
{
    g_fontDialogButton = nButton;
    g_pressed = false;
    // Without a window the platform picks the timer id, so the returned value is the one to kill.
    // The ticks are dispatched by whatever message loop runs on this thread, here the font
    // dialog's own.
    UINT_PTR id = ::SetTimer(nullptr, 0, 50, CloseFontDialog);
    INT_PTR nResult = dlg.DoModal();
    ::KillTimer(nullptr, id);
    return nResult;
}

TEST(FontDialogTest, OkKeepsTheChosenFontCancelKeepsTheOldOne)
{
    LOGFONTA lf = {};
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    CFontDialog dlg(&lf, CF_SCREENFONTS | CF_EFFECTS);
    EXPECT_TRUE(dlg.IsKindOf(RUNTIME_CLASS(CCommonDialog)));

    ASSERT_EQ(RunFontDialog(dlg, IDOK), IDOK);
    CString chosen = dlg.GetFaceName();
    EXPECT_FALSE(chosen.IsEmpty());
    EXPECT_STREQ(lf.lfFaceName, chosen) << "the caller's LOGFONT holds the choice too";
    EXPECT_GT(dlg.GetSize(), 0);

    // The chosen font is where the next run starts.
    ASSERT_EQ(RunFontDialog(dlg, IDOK), IDOK);
    EXPECT_EQ(dlg.GetFaceName(), chosen);

    // Written straight into the dialog's LOGFONT as a marker: if Cancel stored anything from the
    // dialog, this name would be gone.
    std::strcpy(dlg.m_lf.lfFaceName, "Antes");
    EXPECT_EQ(RunFontDialog(dlg, IDCANCEL), IDCANCEL);
    EXPECT_STREQ(dlg.GetFaceName(), "Antes");
}

} // namespace
