// CExtColorDlg run modally with steps inside its loop: the range check shows
// the toolkit's message box (a real one, closed by the next step) and keeps
// the colour; an empty field counts as 0; the HSL fields' limits; a mode
// change keeps the colour; the caption's last line; the colour model and
// the position in the profile (a throw-away section of the test program's
// key), saved by OK and by Cancel.
#include <gtest/gtest.h>

#include "tests/support/modal_steps.h"
#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "toolkit/base/color_arithmetic.h"
#include "toolkit/controls/colour/colour_dialog.h"
#include "toolkit/controls/colour/colour_ids.h"
#include "toolkit/controls/msg_box.h"

#include <string>
#include <vector>

namespace {

using test_support::ModalSteps;

// Names the section for the dialog under test and for ClearSection alike; if the two differed,
// values saved by one test would be loaded by the next.
const char kSection[] = "ColorDialogTest";

// Holds at most 255 characters. The buffer starts zeroed, so a window without text gives an empty
// string.
std::string TextOf(HWND hWnd)
{
    char sz[256] = {};
    ::GetWindowTextA(hWnd, sz, sizeof sz);
    return sz;
}

// The toolkit message box open now (the active window), or nullptr.
CExtMsgBox* OpenMsgBox()
{
    // FromHandlePermanent finds only windows that already have an MFC object and makes no
    // temporary one, so a plain system message box gives nullptr here. GetActiveWindow sees only
    // the calling thread's windows.
    CWnd* pWnd = CWnd::FromHandlePermanent(::GetActiveWindow());
    // The runtime class check comes before the cast because the active window may just as well be
    // the colour dialog itself.
    return pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CExtMsgBox)) ? static_cast<CExtMsgBox*>(pWnd) : nullptr;
}

// An edit control notifies its parent when its text is set by the program too, so the dialog gets
// to handle the value as it does a typed one.
void SetField(CExtColorDlg& dlg, int nField, const char* psz)
{
    dlg.GetFieldEdit(nField).SetWindowText(psz);
}

// Joins the field texts in index order with single spaces. The expected strings of the tests rely
// on that order: red, green, blue, cyan, magenta, yellow, hue, saturation, light.
std::string Fields(CExtColorDlg& dlg)
{
    std::string s;
    for (int i = 0; i < CExtColorDlg::FIELD_COUNT; ++i)
    {
        CString strText;
        dlg.GetFieldEdit(i).GetWindowText(strText);
        s += (i == 0 ? "" : " ") + std::string(strText);
    }
    return s;
}

// The section is cleared before each test as well as after it, so that values left by a run that
// broke off cannot reach the next one.
class ColorDlgTest : public ::testing::Test
{
protected:
    void SetUp() override { ClearSection(); }
    void TearDown() override { ClearSection(); }
    static void ClearSection()
    {
        CString strKey;
        // The key path is put together here by hand and must lead to the place where the
        // application's profile functions write. Deleting the key removes its values too; a
        // missing key only gives an error code, which is ignored, so a first run needs no
        // preparation.
        strKey.Format("Software\\LeilaoTests\\%s\\%s", AfxGetApp()->m_pszAppName, kSection);
        ::RegDeleteKeyA(HKEY_CURRENT_USER, strKey);
    }
};

TEST_F(ColorDlgTest, StartsInStepWithTheColours)
{
    // The first colour is the reference, the second the one the dialog starts to edit and hands
    // back in m_clrNew. The two differ here so that a mix-up shows.
    CExtColorDlg dlg(RGB(10, 20, 30), RGB(200, 100, 50));
    std::string sFields, sCaption;
    COLORREF clrPickerRef = 0, clrDiffSel = 0, clrDiffRef = 0;
    int nModes = 0, nSel = -1;
    // The step runs while the dialog's windows exist, so it copies what it needs into locals and
    // the checks follow after Run. IDOK is posted, not sent: the step returns to the loop before
    // the dialog ends.
    const int nResult = ModalSteps::Run(dlg, {[&](HWND hWnd) {
                                            sFields = Fields(dlg);
                                            sCaption = TextOf(hWnd);
                                            clrPickerRef = dlg.GetPickerCtrl().m_selClrs.m_clrReference;
                                            clrDiffSel = dlg.GetComparisonCtrl().m_selClrs.m_clrSelected;
                                            clrDiffRef = dlg.GetComparisonCtrl().m_selClrs.m_clrReference;
                                            nModes = dlg.GetModeCombo().GetCount();
                                            nSel = dlg.GetModeCombo().GetCurSel();
                                            ::PostMessage(hWnd, WM_COMMAND, IDOK, 0);
                                        }});
    EXPECT_EQ(IDOK, nResult);
    double h = 0, s = 0, l = 0;
    // The results come as hue, saturation, light. HLStoRGB takes the light second, as the cases of
    // FieldGroupsMakeTheColour show, so the two argument lists must not be copied from one
    // another.
    RGBtoHLS(RGB(200, 100, 50), &h, &s, &l);
    // Adding 0.5 before the cut rounds to the nearest number, and min keeps the result within the
    // field's limit. For RGB(200, 100, 50) the hue is 20 of 360 degrees, the saturation 0.6 and
    // the light 125 / 255, which gives "14 153 125".
    const std::string sHsl = std::to_string(std::min(int(h * 255 + 0.5), 255)) + " " +
                             std::to_string(std::min(int(s * 255 + 0.5), 255)) + " " +
                             std::to_string(std::min(int(l * 255 + 0.5), 255));
    EXPECT_EQ("200 100 50 55 155 205 " + sHsl, sFields);
    EXPECT_EQ("Select color ...", sCaption);
    EXPECT_EQ(RGB(10, 20, 30), clrPickerRef);
    // On opening, the comparison control holds the reference as its selected colour as well; the
    // colour being edited is found in the picker.
    EXPECT_EQ(RGB(10, 20, 30), clrDiffSel);
    EXPECT_EQ(RGB(10, 20, 30), clrDiffRef);
    EXPECT_EQ(15, nModes);
    EXPECT_EQ(0, nSel);
    EXPECT_EQ(RGB(200, 100, 50), dlg.m_clrNew);
}

TEST_F(ColorDlgTest, AValueOutOfRangeShowsTheMessageAndKeepsTheColour)
{
    CExtColorDlg dlg(RGB(1, 2, 3), RGB(1, 2, 3));
    std::string sMessage;
    bool bFocusOnRed = false;
    COLORREF clrAfter = 0;
    std::string sCyan;
    // The steps go on inside a nested modal loop, so the second one runs while the message box is
    // open and has to close it before the third can look at the dialog. The order of the four
    // steps is therefore fixed.
    ModalSteps::Run(dlg, {
                             [&](HWND) { SetField(dlg, CExtColorDlg::FIELD_RED, "256"); },
                             [&](HWND) {
                                 // Inside the message box's loop.
                                 CExtMsgBox* pBox = OpenMsgBox();
                                 // ASSERT_NE leaves only this lambda, not the test. It keeps the
                                 // lines below from using a null pointer.
                                 ASSERT_NE(nullptr, pBox);
                                 sMessage = pBox->GetMsgText();
                                 ::PostMessage(pBox->GetSafeHwnd(), WM_COMMAND, IDOK, 0);
                             },
                             [&](HWND hWnd) {
                                 // Read after the box has closed: the focus must be back in the
                                 // field whose value was refused.
                                 bFocusOnRed = ::GetFocus() == ::GetDlgItem(hWnd, IDC_EXT_COLOR_DLG_EDIT_RED);
                                 clrAfter = dlg.GetPickerCtrl().m_selClrs.m_clrSelected;
                                 CString s;
                                 dlg.GetFieldEdit(CExtColorDlg::FIELD_CYAN).GetWindowText(s);
                                 sCyan = s;
                                 // An empty field counts as 0 and is applied.
                                 SetField(dlg, CExtColorDlg::FIELD_RED, "");
                             },
                             [&](HWND hWnd) { ::PostMessage(hWnd, WM_COMMAND, IDOK, 0); },
                         });
    EXPECT_EQ("Value must be in range 0..255", sMessage);
    EXPECT_TRUE(bFocusOnRed);
    EXPECT_EQ(RGB(1, 2, 3), clrAfter);
    // 255 - 1 = 254: the cyan field still matches the old red, so the refused 256 did not get
    // through to the other fields either.
    EXPECT_EQ("254", sCyan);
    EXPECT_EQ(RGB(0, 2, 3), dlg.m_clrNew);
}

// Real keys: after the message for a refused value the field shows what the
// colour holds, selected, so the next keys type over it and OK gives what
// the fields show.
// A key and its BackSpace in any field leave the colour and every field as
// they were, and so does the key alone where it changes no number (a
// leading zero): the hue, saturation and light shown are the colour's own,
// rounded, and read back they stand for that colour, not for the colour
// they would make anew. Typed by real keys, one field after the other, for
// colours whose rounded hue, saturation and light make another colour.
TEST_F(ColorDlgTest, AKeyAndItsBackSpaceInAnyFieldLeaveTheColour)
{
    using test_support::KeyPress;
    // RGB(12, 90, 200) shows hue 152, saturation 226 and light 106. Read back with the half step
    // that the field cases below expect, light 106.5 / 255 and saturation 226.5 / 255 give a blue
    // of 106.5 * (1 + 226.5 / 255) = 201.1 instead of 200, so a dialog that recomputed the colour
    // from its fields would be caught.
    const COLORREF kColours[] = {RGB(12, 90, 200), RGB(200, 45, 7),  RGB(1, 2, 3),
                                 RGB(255, 128, 0), RGB(17, 171, 33), RGB(90, 90, 90)};
    for (COLORREF clr : kColours)
    {
        SCOPED_TRACE(::testing::Message()
                     << "colour " << GetRValue(clr) << "," << GetGValue(clr) << "," << GetBValue(clr));
        CExtColorDlg dlg(clr, clr);
        std::string sFieldsBefore;
        // One slot per field, sized before the steps are built, because the steps write into the
        // vectors by index.
        std::vector<std::string> fieldsAfterKey(CExtColorDlg::FIELD_COUNT), fieldsAfterBack(CExtColorDlg::FIELD_COUNT);
        std::vector<COLORREF> afterKey(CExtColorDlg::FIELD_COUNT), afterBack(CExtColorDlg::FIELD_COUNT);
        // Keys are handled by the dialog's loop only after the step that pressed them has
        // returned, so their effect is read in the step that follows. That makes three steps per
        // field: type, read and erase, read again.
        std::vector<ModalSteps::Step> steps;
        steps.push_back([&](HWND) { sFieldsBefore = Fields(dlg); });
        for (int i = 0; i < CExtColorDlg::FIELD_COUNT; ++i)
        {
            // The steps run inside ModalSteps::Run, when this loop is long over. The index must be
            // captured by value; the other locals outlive the run and can be captured by
            // reference.
            steps.push_back([&, i](HWND) {
                dlg.GetFieldEdit(i).SetFocus();
                // With the caret at the front the zero becomes a leading one: "12" turns into
                // "012", still 12. BackSpace then removes just that zero.
                KeyPress(VK_HOME);
                KeyPress('0');
            });
            steps.push_back([&, i](HWND) {
                // m_clrNew follows each change while the dialog is open, so it can be checked
                // without closing it.
                afterKey[size_t(i)] = dlg.m_clrNew;
                fieldsAfterKey[size_t(i)] = Fields(dlg);
                KeyPress(VK_BACK);
            });
            steps.push_back([&, i](HWND) {
                afterBack[size_t(i)] = dlg.m_clrNew;
                fieldsAfterBack[size_t(i)] = Fields(dlg);
            });
        }
        steps.push_back([&](HWND hWnd) { ::PostMessage(hWnd, WM_COMMAND, IDOK, 0); });
        ASSERT_EQ(IDOK, ModalSteps::Run(dlg, steps));
        for (int i = 0; i < CExtColorDlg::FIELD_COUNT; ++i)
        {
            SCOPED_TRACE(::testing::Message() << "field " << i);
            EXPECT_EQ(clr, afterKey[size_t(i)]) << "the leading zero";
            EXPECT_EQ(clr, afterBack[size_t(i)]) << "and its BackSpace";
            // The field typed in shows the zero; every other field as before.
            EXPECT_EQ(sFieldsBefore, fieldsAfterBack[size_t(i)]);
        }
        // OK must not take the colour from the fields again either, as their rounded hue,
        // saturation and light would shift it.
        EXPECT_EQ(clr, dlg.m_clrNew);
    }
}

// A number typed key by key into a field, pasted into it whole (the text
// selected first) or set by the program gives the same colour at OK and
// the same fields shown, in every field group.
TEST_F(ColorDlgTest, ANumberTypedPastedOrSetGivesTheSameColour)
{
    using test_support::KeyPress;
    // The values serve as indexes into kWays, clrResult and sShown, so the order here and in kWays
    // must stay the same, and Set must remain 2 for the comparisons at the end.
    enum class Way
    {
        Typed,
        Pasted,
        Set
    };
    const char* const kWays[] = {"typed", "pasted", "set"};
    // Typing passes through shorter numbers that the dialog applies as they come: 250 is 2, then
    // 25, then 250. These passing values must not disturb the rest of the colour, or the typed
    // result would differ from the one set in a single go.
    const struct
    {
        int nField;
        const char* pszNumber;
    } kCases[] = {
        {CExtColorDlg::FIELD_RED, "123"}, {CExtColorDlg::FIELD_BLUE, "7"},        {CExtColorDlg::FIELD_MAGENTA, "200"},
        {CExtColorDlg::FIELD_HUE, "171"}, {CExtColorDlg::FIELD_SATURATION, "45"}, {CExtColorDlg::FIELD_LIGHT, "250"},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(::testing::Message() << "field " << c.nField << " = " << c.pszNumber);
        COLORREF clrResult[3] = {};
        std::string sShown[3];
        for (Way way : {Way::Typed, Way::Pasted, Way::Set})
        {
            SCOPED_TRACE(kWays[static_cast<int>(way)]);
            // Each way starts from a fresh dialog with the same colour, so nothing carries over
            // from the way before.
            CExtColorDlg dlg(RGB(12, 90, 200), RGB(12, 90, 200));
            std::vector<ModalSteps::Step> steps;
            steps.push_back([&](HWND) {
                auto& edit = dlg.GetFieldEdit(c.nField);
                edit.SetFocus();
                // With the whole text selected, the first key or the paste replaces the old number
                // instead of adding to it.
                edit.SetSel(0, -1);
                // The virtual-key codes of the digits equal their character codes, so the
                // characters can be passed on as keys. This holds for digits and capital letters,
                // not for characters in general.
                if (way == Way::Typed)
                    for (const char* p = c.pszNumber; *p != '\0'; ++p)
                        KeyPress(static_cast<WORD>(*p));
                else if (way == Way::Pasted)
                {
                    // The clipboard is shared by the whole desktop and opening it fails while
                    // another window holds it. The assertion then ends this step only; the next
                    // one still closes the dialog.
                    ASSERT_TRUE(::OpenClipboard(nullptr));
                    ::EmptyClipboard();
                    // The terminating zero is counted in, because CF_TEXT data must end with it.
                    const size_t n = strlen(c.pszNumber) + 1;
                    // The clipboard needs movable memory. Once SetClipboardData has succeeded the
                    // system owns the block, so it is not freed here.
                    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, n);
                    memcpy(::GlobalLock(h), c.pszNumber, n);
                    ::GlobalUnlock(h);
                    ::SetClipboardData(CF_TEXT, h);
                    ::CloseClipboard();
                    // Pressed after the clipboard is closed, since the edit control has to open it
                    // itself when the loop delivers the key.
                    KeyPress('V', {VK_CONTROL});
                }
                else
                    SetField(dlg, c.nField, c.pszNumber);
            });
            // A step of its own, so that the typed or pasted text has arrived before the fields
            // are read.
            steps.push_back([&](HWND hWnd) {
                sShown[static_cast<int>(way)] = Fields(dlg);
                ::PostMessage(hWnd, WM_COMMAND, IDOK, 0);
            });
            ASSERT_EQ(IDOK, ModalSteps::Run(dlg, steps));
            clrResult[static_cast<int>(way)] = dlg.m_clrNew;
        }
        // Index 2 is the result of Set, against which the other two ways are measured.
        EXPECT_EQ(clrResult[2], clrResult[0]) << "typed";
        EXPECT_EQ(clrResult[2], clrResult[1]) << "pasted";
        EXPECT_EQ(sShown[2], sShown[0]) << "typed";
        EXPECT_EQ(sShown[2], sShown[1]) << "pasted";
        // Without this check, three dialogs that all ignored the number would agree with each
        // other and pass.
        EXPECT_NE(RGB(12, 90, 200), clrResult[2]);
    }
}

TEST_F(ColorDlgTest, AfterARefusedValueTheFieldShowsTheColourAndTakesTheNextKeys)
{
    using test_support::KeyPress;
    // Green goes from 100 to 3 and 30, is refused at 300, falls back to 30 and then becomes 45,
    // while red and blue stay 200 and 7 throughout.
    CExtColorDlg dlg(RGB(200, 100, 7), RGB(200, 100, 7));
    std::string sMessage, sFieldsAfterBox, sFieldsAtOk;
    COLORREF clrBeforeBox = 0, clrAfterBox = 0;
    bool bFocusOnGreen = false, bBoxAgain = false;
    DWORD dwSelection = 0;
    const int nResult =
        ModalSteps::Run(dlg, {
                                 [&](HWND) {
                                     CWnd* pGreen = dlg.GetDlgItem(IDC_EXT_COLOR_DLG_EDIT_GREEN);
                                     pGreen->SetFocus();
                                     pGreen->SendMessage(EM_SETSEL, 0, -1);
                                     KeyPress('3');
                                     KeyPress('0');
                                 },
                                 [&](HWND) {
                                     // Taken before the third digit, to have the last accepted
                                     // colour for comparison with the one after the box.
                                     clrBeforeBox = dlg.m_clrNew;
                                     KeyPress('0'); // 300
                                 },
                                 [&](HWND) {
                                     // Inside the message box's loop.
                                     CExtMsgBox* pBox = OpenMsgBox();
                                     ASSERT_NE(nullptr, pBox);
                                     sMessage = pBox->GetMsgText();
                                     // A real Enter key this time, which closes the box as a user
                                     // would. The next step expects the colour dialog to be still
                                     // open.
                                     KeyPress(VK_RETURN);
                                 },
                                 [&](HWND hWnd) {
                                     sFieldsAfterBox = Fields(dlg);
                                     clrAfterBox = dlg.m_clrNew;
                                     HWND hGreen = ::GetDlgItem(hWnd, IDC_EXT_COLOR_DLG_EDIT_GREEN);
                                     bFocusOnGreen = ::GetFocus() == hGreen;
                                     // EM_GETSEL returns the start of the selection in the low
                                     // word and its end in the high word. MAKELONG(0, 2) is thus
                                     // the whole of "30".
                                     dwSelection = static_cast<DWORD>(::SendMessage(hGreen, EM_GETSEL, 0, 0));
                                     KeyPress('4');
                                     KeyPress('5');
                                 },
                                 [&](HWND hWnd) {
                                     // Recorded before anything is closed; 45 is in range, so no
                                     // second box may have come up.
                                     bBoxAgain = OpenMsgBox() != nullptr;
                                     sFieldsAtOk = Fields(dlg);
                                     // If a box is open against expectation, it has to be closed
                                     // first, so that the test can end with a failed check instead
                                     // of staying in the box's loop.
                                     if (bBoxAgain)
                                         ::PostMessage(OpenMsgBox()->GetSafeHwnd(), WM_COMMAND, IDOK, 0);
                                     ::PostMessage(hWnd, WM_COMMAND, IDOK, 0);
                                 },
                             });
    EXPECT_EQ(IDOK, nResult);
    EXPECT_EQ(RGB(200, 30, 7), clrBeforeBox);
    EXPECT_EQ("Value must be in range 0..255", sMessage);
    EXPECT_EQ(RGB(200, 30, 7), clrAfterBox);
    // The first 19 characters are the red, green, blue, cyan, magenta and yellow fields: 255 - 200
    // = 55, 255 - 30 = 225, 255 - 7 = 248. The hue, saturation and light behind them are left out
    // of the comparison.
    EXPECT_EQ("200 30 7 55 225 248", sFieldsAfterBox.substr(0, 19)) << sFieldsAfterBox;
    EXPECT_TRUE(bFocusOnGreen);
    EXPECT_EQ(static_cast<DWORD>(MAKELONG(0, 2)), dwSelection) << "the refused field is selected";
    EXPECT_FALSE(bBoxAgain) << "the next value was refused too";
    EXPECT_EQ(RGB(200, 45, 7), dlg.m_clrNew);
    EXPECT_EQ("200 45 7", sFieldsAtOk.substr(0, 8)) << sFieldsAtOk;
}

TEST_F(ColorDlgTest, FieldGroupsMakeTheColour)
{
    struct Case
    {
        int nFields[3];
        const char* pszValues[3];
        // The inks are the inverse of the colours: cyan 255, magenta 0 and yellow 55 give red 0,
        // green 255 and blue 200. A hue, saturation or light number n below 255 stands for (n +
        // 0.5) / 255, so light 127 is exactly one half.
        COLORREF clrExpected;
    } const kCases[] = {
        {{CExtColorDlg::FIELD_RED, CExtColorDlg::FIELD_GREEN, CExtColorDlg::FIELD_BLUE},
         {"12", "34", "56"},
         RGB(12, 34, 56)},
        {{CExtColorDlg::FIELD_CYAN, CExtColorDlg::FIELD_MAGENTA, CExtColorDlg::FIELD_YELLOW},
         {"255", "0", "55"},
         RGB(0, 255, 200)},
        // Leading numbers only.
        {{CExtColorDlg::FIELD_RED, CExtColorDlg::FIELD_GREEN, CExtColorDlg::FIELD_BLUE},
         {"7x", "8 9", "abc"},
         RGB(7, 8, 0)},
        // 255 is exactly 1.0: full light is white whatever the hue.
        {{CExtColorDlg::FIELD_HUE, CExtColorDlg::FIELD_SATURATION, CExtColorDlg::FIELD_LIGHT},
         {"100", "255", "255"},
         RGB(255, 255, 255)},
        // 0 is 0.5 / 255.
        {{CExtColorDlg::FIELD_HUE, CExtColorDlg::FIELD_SATURATION, CExtColorDlg::FIELD_LIGHT},
         {"0", "0", "0"},
         HLStoRGB(0.5 / 255, 0.5 / 255, 0.5 / 255)},
        {{CExtColorDlg::FIELD_HUE, CExtColorDlg::FIELD_SATURATION, CExtColorDlg::FIELD_LIGHT},
         {"0", "255", "127"},
         HLStoRGB(0.5 / 255, 127.5 / 255, 1.0)},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.pszValues[0]);
        // None of the cases expects this grey, so a group of fields without effect cannot pass
        // unnoticed.
        CExtColorDlg dlg(RGB(90, 90, 90), RGB(90, 90, 90));
        ModalSteps::Run(dlg, {[&](HWND hWnd) {
                            // The fields are set one at a time, so each value is applied on top of
                            // the colour left by the one before.
                            for (int i = 0; i < 3; ++i)
                                SetField(dlg, c.nFields[i], c.pszValues[i]);
                            ::PostMessage(hWnd, WM_COMMAND, IDOK, 0);
                        }});
        EXPECT_EQ(c.clrExpected, dlg.m_clrNew);
        // The picker object can still be read after its window is gone, and it must agree with the
        // colour handed back.
        EXPECT_EQ(c.clrExpected, dlg.GetPickerCtrl().m_selClrs.m_clrSelected);
    }
}

TEST_F(ColorDlgTest, ChangingTheModeKeepsTheColour)
{
    CExtColorDlg dlg(RGB(0, 0, 255), RGB(0, 128, 0));
    int nMode = -1;
    // The two comparison values start out different, 1 and 0, so their check fails if the step
    // never ran.
    COLORREF clrSel = 0, clrDiffSel = 0, clrDiffRef = 0, clrDiffSelBefore = 1;
    ModalSteps::Run(dlg, {[&](HWND hWnd) {
                        clrDiffSelBefore = dlg.GetComparisonCtrl().m_selClrs.m_clrSelected;
                        // Selecting an entry from code sends no notification to the parent, so the
                        // test sends CBN_SELENDOK itself. It uses SendMessage, which returns only
                        // after the dialog has handled the change, and the new state can be read
                        // at once.
                        dlg.GetModeCombo().SetCurSel(4);
                        ::SendMessage(hWnd, WM_COMMAND, MAKEWPARAM(IDC_EXT_COLOR_DLG_MODES, CBN_SELENDOK),
                                      reinterpret_cast<LPARAM>(dlg.GetModeCombo().GetSafeHwnd()));
                        nMode = dlg.GetPickerCtrl().GetMode();
                        clrSel = dlg.GetPickerCtrl().m_selClrs.m_clrSelected;
                        clrDiffSel = dlg.GetComparisonCtrl().m_selClrs.m_clrSelected;
                        clrDiffRef = dlg.GetComparisonCtrl().m_selClrs.m_clrReference;
                        ::PostMessage(hWnd, WM_COMMAND, IDCANCEL, 0);
                    }});
    // The index in the combo box is the picker's mode number.
    EXPECT_EQ(4, nMode);
    EXPECT_EQ(RGB(0, 128, 0), clrSel);
    // The comparison control is left as it was.
    EXPECT_EQ(clrDiffSelBefore, clrDiffSel);
    EXPECT_EQ(RGB(0, 0, 255), clrDiffRef);
}

TEST_F(ColorDlgTest, CaptionShowsItsLastLine)
{
    // The caption is what follows the last line break. If nothing follows it, as in "Termina\n",
    // the default text is shown, and a break at the very start does not count, so "\nInteira"
    // stays whole.
    struct Case
    {
        const char* pszCaption;
        const char* pszShown;
    } const kCases[] = {
        {"", "Select color ..."},   {"Cor do lance", "Cor do lance"},  {"Primeira\nSegunda\nTerceira", "Terceira"},
        {"\nInteira", "\nInteira"}, {"Termina\n", "Select color ..."},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.pszCaption);
        CExtColorDlg dlg;
        // Has to be set before the dialog runs, as the step already finds the finished caption.
        dlg.m_strCaption = c.pszCaption;
        std::string sShown;
        ModalSteps::Run(dlg, {[&](HWND hWnd) {
                            sShown = TextOf(hWnd);
                            ::PostMessage(hWnd, WM_COMMAND, IDCANCEL, 0);
                        }});
        EXPECT_EQ(c.pszShown, sShown);
    }
}

TEST_F(ColorDlgTest, TheColourModelIsKeptInTheProfile)
{
    // The combo box has 15 entries, modes 0 to 14, so a stored 15 is out of range: the dialog
    // opens in mode 0 and saves that 0. The row with IDCANCEL shows that a mode picked before
    // Cancel is kept as well.
    struct Case
    {
        const char* pszModelEntry;
        int nStored;    // -1: nothing stored before
        int nPick;      // the mode chosen in the dialog, -1: none
        UINT nEnd;      // IDOK or IDCANCEL
        int nModeShown; // the picker's mode when the dialog opened
        int nStoredAfter;
    } const kCases[] = {
        {"ColorModel", 7, -1, IDOK, 7, 7},
        {"ColorModel", 15, -1, IDOK, 0, 0},
        {"ColorModel", -1, 3, IDOK, 0, 3},
        {"ColorModel", -1, 5, IDCANCEL, 0, 5},
        // Equal entry names: neither loaded nor saved.
        {"Position", -1, 5, IDOK, 0, -1},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << c.pszModelEntry << " " << c.nStored << " " << c.nPick);
        // All cases share one section. Without clearing it here, the model stored by one case
        // would be loaded by the next, which expects to find none.
        ClearSection();
        if (c.nStored >= 0)
            AfxGetApp()->WriteProfileInt(kSection, c.pszModelEntry, c.nStored);
        CExtColorDlg dlg(RGB(1, 1, 1), RGB(1, 1, 1));
        // The section and entry names are needed before Run, because the stored mode is already in
        // use when the first step looks.
        dlg.m_strSection = kSection;
        dlg.m_strEntryPosition = "Position";
        dlg.m_strEntryColorModel = c.pszModelEntry;
        int nModeShown = -1;
        ModalSteps::Run(dlg, {[&](HWND hWnd) {
                            // Read before a mode is picked, so it shows what was loaded and not
                            // what the step chooses.
                            nModeShown = dlg.GetPickerCtrl().GetMode();
                            if (c.nPick >= 0)
                            {
                                dlg.GetModeCombo().SetCurSel(c.nPick);
                                ::SendMessage(hWnd, WM_COMMAND, MAKEWPARAM(IDC_EXT_COLOR_DLG_MODES, CBN_SELENDOK),
                                              reinterpret_cast<LPARAM>(dlg.GetModeCombo().GetSafeHwnd()));
                            }
                            ::PostMessage(hWnd, WM_COMMAND, c.nEnd, 0);
                        }});
        EXPECT_EQ(c.nModeShown, nModeShown);
        // When both names are the same, this entry holds the position as text, so it is not read
        // as a number.
        if (std::string(c.pszModelEntry) != "Position")
        {
            // The default of -1 marks a missing entry. GetProfileInt returns an unsigned number,
            // hence the cast back before comparing.
            EXPECT_EQ(c.nStoredAfter, static_cast<int>(AfxGetApp()->GetProfileInt(kSection, c.pszModelEntry, -1)));
        }
        // The position is saved in every case.
        const CString strPosition = AfxGetApp()->GetProfileString(kSection, "Position", "");
        EXPECT_FALSE(strPosition.IsEmpty());
        if (c.nStoredAfter < 0)
        {
            EXPECT_NE("5", std::string(strPosition));
        }
    }
}

} // namespace
