/*
 * These tests check the dialog, property page and property sheet classes against real windows.
 * They build dialog templates in memory, word by word, or take them from the test's resources,
 * then create a window and read back its font, list contents, extended style or messages. The
 * small helpers at the top do the building and the reading. Several tests change the shared
 * g_ResourceManager (layout override, installed manager, font face) and put it back before they
 * end, because the tests after them use the same object.
 */
#include <gtest/gtest.h>

#include "toolkit/base/res_dlg.h"
#include "toolkit/base/resource_manager.h"
#include "tests/support/message_recorder.h"
#include "tests/support/test_window.h"
#include "base_test_res.h"

#include <string>
#include <vector>

namespace {

// A dialog template without items: plain or extended, with a font or none.
std::vector<WORD> MakeTemplate(DWORD dwStyle, const wchar_t* pszFace, WORD nSize, bool bExtended = false)
{
    // The words follow the memory layout of DLGTEMPLATE, or DLGTEMPLATEEX when extended, so the
    // order of the pushes is the format itself. Title and face are stored as UTF-16 with a
    // terminating zero.
    std::vector<WORD> t;
    // A DWORD goes in low word first, as it lies in memory on Windows.
    auto dword = [&t](DWORD dw) {
        t.push_back(LOWORD(dw));
        t.push_back(HIWORD(dw));
    };
    // DS_SETFONT tells a reader that size and face follow the title. It has to be in the style
    // before the style is written, and it must agree with the font block below.
    if (pszFace != nullptr)
        dwStyle |= DS_SETFONT;
    if (bExtended)
    {
        // Version 1 followed by 0xFFFF marks the extended form. A plain template begins with its
        // style instead, which is how a reader tells the two apart.
        t.push_back(1);
        t.push_back(0xFFFF);
        dword(0);       // help id
        dword(0);       // extended style
        dword(dwStyle); // style
    }
    else
    {
        dword(dwStyle);
        dword(0);
    }
    // The leading 0 is the item count, so nothing follows the header and the font.
    t.insert(t.end(), {0, 10, 10, 150, 80}); // no items; x, y, cx, cy
    t.insert(t.end(), {0, 0});               // no menu, the dialog class
    for (const wchar_t* p = L"Teste"; *p != 0; ++p)
        t.push_back(static_cast<WORD>(*p));
    t.push_back(0);
    if (pszFace != nullptr)
    {
        // A plain template has just the point size before the face; the extended one puts weight,
        // italic and character set in between.
        t.push_back(nSize);
        if (bExtended)
            t.insert(t.end(), {FW_NORMAL, 0x0100}); // weight; not italic, DEFAULT_CHARSET
        for (const wchar_t* p = pszFace; *p != 0; ++p)
            t.push_back(static_cast<WORD>(*p));
        t.push_back(0);
    }
    // Pads to a whole number of DWORDs. A plain template without a font has 4 + 5 + 2 + 6 = 17
    // words and gets one more, 18 words or 36 bytes.
    if (t.size() % 2 != 0)
        t.push_back(0);
    return t;
}

// The result points into the vector, so the vector must outlive each use of it and must not grow
// meanwhile.
LPCDLGTEMPLATE AsTemplate(const std::vector<WORD>& t)
{
    return reinterpret_cast<LPCDLGTEMPLATE>(t.data());
}

// Face and size of a template in global memory (freed here).
std::pair<std::string, int> FontOf(HGLOBAL hTemplate)
{
    // Null means that the adjusting function made no copy. It gets a face of its own, so it can't
    // be mistaken for a copy without a font, which gives {"", 0}.
    if (hTemplate == nullptr)
        return {"(none)", 0};
    CString strFace;
    WORD nSize = 0;
    // GetFont copies the face into strFace, so the memory can be released before the result is
    // built. For a template without a font both variables keep their initial values.
    CDialogTemplate::GetFont(static_cast<LPCDLGTEMPLATE>(::GlobalLock(hTemplate)), strFace, nSize);
    ::GlobalUnlock(hTemplate);
    ::GlobalFree(hTemplate);
    return {std::string(strFace), nSize};
}

// Asks the window itself, so the answer is the font it really draws with. WM_GETFONT returns null
// for a window that was never given a font, and that is reported as "(none)".
std::string FaceOfWindowFont(HWND hWnd)
{
    LOGFONTA lf = {};
    HFONT hFont = reinterpret_cast<HFONT>(::SendMessage(hWnd, WM_GETFONT, 0, 0));
    if (hFont == nullptr || ::GetObjectA(hFont, sizeof lf, &lf) == 0)
        return "(none)";
    return lf.lfFaceName;
}

std::vector<std::string> ListItems(HWND hList, bool bCombo)
{
    std::vector<std::string> items;
    const int nCount = static_cast<int>(::SendMessage(hList, bCombo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
    for (int i = 0; i < nCount; ++i)
    {
        // LB_GETTEXT and CB_GETLBTEXT take no buffer size, so the texts of the test resources have
        // to stay below 64 bytes with their terminator.
        char text[64] = {};
        ::SendMessage(hList, bCombo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(i),
                      reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

// Tries the two font rules on the templates alone, then on a real dialog. A dialog's font is
// replaced when its face is one of the two generic ones and its size equals the common-controls
// size; a page gets the common-controls font whatever it asked for.
TEST(DialogBases, FontSubstitution)
{
    CString strComctlFace;
    WORD nComctlSize = 0;
    ASSERT_TRUE(GetComctlDialogFont(strComctlFace, nComctlSize, false));
    const std::string cc(strComctlFace);
    const int n = nComctlSize;
    // If the common-controls face were "MS Sans Serif" itself, a replaced font would look the same
    // as a kept one and the cases would prove nothing.
    ASSERT_NE(cc, "MS Sans Serif") << "the cases need another face";
    struct Case
    {
        const wchar_t* face;
        WORD size;
        // Picks the function under test: the page rule when true, the dialog rule when false.
        bool bPage;
        std::pair<std::string, int> expected;
    };
    // With a common-controls size of 8, "MS Sans Serif" 8 becomes the common-controls face in a
    // dialog while "MS Sans Serif" 10 stays as it is; in a page both "Tahoma" 8 and "MS Sans
    // Serif" 10 are replaced.
    const Case cases[] = {
        {L"MS Sans Serif", nComctlSize, false, {cc, n}},
        {L"MS Shell Dlg", nComctlSize, false, {cc, n}},
        {L"MS Sans Serif", 10, false, {"MS Sans Serif", 10}},
        {L"Tahoma", nComctlSize, false, {"Tahoma", n}},
        {L"Tahoma", nComctlSize, true, {cc, n}},
        {L"MS Sans Serif", 10, true, {cc, n}},
        {nullptr, 0, true, {cc, n}},
        {nullptr, 0, false, {"", 0}}, // no font: an unchanged copy
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.face != nullptr ? "face" : "no face") << " " << c.size << " " << c.bPage);
        for (bool bExtended : {false, true})
        {
            const std::vector<WORD> t = MakeTemplate(WS_POPUP, c.face, c.size, bExtended);
            const HGLOBAL h =
                c.bPage ? AdjustPageTemplateFont(AsTemplate(t), false) : AdjustDialogTemplateFont(AsTemplate(t));
            // FontOf takes over the handle and frees it, so h must not be used after this line.
            EXPECT_EQ(FontOf(h), c.expected) << bExtended;
        }
    }
    // A page already in the common-controls font needs no copy.
    std::wstring wide(cc.begin(), cc.end());
    // The face was widened character by character, which is enough for a face name in ASCII.
    const std::vector<WORD> same = MakeTemplate(WS_CHILD, wide.c_str(), nComctlSize);
    // A null result also means there is nothing to free.
    EXPECT_EQ(AdjustPageTemplateFont(AsTemplate(same), false), nullptr);

    // A dialog made from an "MS Sans Serif" template draws in the
    // common-controls face.
    const std::vector<WORD> t = MakeTemplate(WS_POPUP | WS_CAPTION, L"MS Sans Serif", nComctlSize);
    CExtResDlg dlg;
    ASSERT_TRUE(dlg.CreateIndirect(AsTemplate(t)));
    EXPECT_EQ(FaceOfWindowFont(dlg.m_hWnd), cc);
    dlg.DestroyWindow();
}

TEST(DialogBases, DialogUnitsToPixels)
{
    // "MS Shell Dlg" gives the dialog a font, and the size of a dialog unit depends on that font.
    const std::vector<WORD> t = MakeTemplate(WS_POPUP, L"MS Shell Dlg", 8);
    CExtResDlg dlg;
    ASSERT_TRUE(dlg.CreateIndirect(AsTemplate(t)));
    // Mapping 1000 units at once gives the scale with little rounding. With a horizontal base unit
    // of 6 pixels, r.right becomes 1000 * 6 / 4 = 1500, and 7 units are then 10.5 pixels, which
    // MulDiv rounds to 11.
    RECT r = {0, 0, 1000, 1000};
    ::MapDialogRect(dlg.m_hWnd, &r);
    // The values cover zero, amounts with a fraction to round, the full reference length and a
    // negative distance, which MulDiv rounds away from zero.
    for (int nUnits : {0, 1, 4, 7, 250, 1000, -3})
    {
        EXPECT_EQ(dlg.DialogUnitsToPixelsX(nUnits), ::MulDiv(nUnits, r.right, 1000)) << nUnits;
        EXPECT_EQ(dlg.DialogUnitsToPixelsY(nUnits), ::MulDiv(nUnits, r.bottom, 1000)) << nUnits;
    }
    dlg.DestroyWindow();
}

// A modal dialog from a resource: the dialog-init data fills the lists
// (list box, combo box and extended combo box records, unknown ones
// skipped) before the dialog's own initialisation sees them.
class CListsDlg : public CExtResDlg
{
public:
    CListsDlg() : CExtResDlg(IDD_BT_DLGINIT) {}
    // Copies of the texts, because the controls are gone by the time DoModal returns and the test
    // looks at them.
    std::vector<std::string> m_list, m_combo, m_comboEx;
    std::string m_face;

    BOOL OnInitDialog() override
    {
        // The base class goes first: the lists are read right after it, so they show what was
        // filled in by then.
        BOOL bResult = CExtResDlg::OnInitDialog();
        m_list = ListItems(::GetDlgItem(m_hWnd, IDC_BT_LIST), false);
        m_combo = ListItems(::GetDlgItem(m_hWnd, IDC_BT_COMBO), true);
        m_comboEx = ListItems(::GetDlgItem(m_hWnd, IDC_BT_COMBOEX), true);
        m_face = FaceOfWindowFont(m_hWnd);
        // Ending the dialog during its initialisation makes DoModal return at once with IDOK, so
        // the test needs no user.
        EndDialog(IDOK);
        return bResult;
    }
};

TEST(DialogBases, DialogInitDataFillsTheLists)
{
    CListsDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_list, (std::vector<std::string>{"Lance", "Lote"}));
    EXPECT_EQ(dlg.m_combo, (std::vector<std::string>{"Um", "Dois"}));
    EXPECT_EQ(dlg.m_comboEx, (std::vector<std::string>{"Leao"}));
    CString strComctlFace;
    WORD nComctlSize = 0;
    ASSERT_TRUE(GetComctlDialogFont(strComctlFace, nComctlSize, false));
    // The resource asks for size 8, and a dialog's face is replaced just when the sizes agree.
    // With another common-controls size there is no substitution to check.
    if (nComctlSize == 8)
    {
        EXPECT_EQ(dlg.m_face, std::string(strComctlFace)) << "the template's MS Sans Serif 8 is substituted";
    }

    // Modeless, the same.
    CExtResDlg modeless;
    // Create takes the other way into the class, without DoModal and without an OnInitDialog
    // override, and must fill the list box alike.
    ASSERT_TRUE(modeless.Create(IDD_BT_DLGINIT));
    EXPECT_EQ(ListItems(::GetDlgItem(modeless.m_hWnd, IDC_BT_LIST), false),
              (std::vector<std::string>{"Lance", "Lote"}));
    modeless.DestroyWindow();
    EXPECT_FALSE(modeless.Create(999)) << "no such template";
}

// A control whose list refuses items (-1) and counts WM_INITIALUPDATE.
int g_nInitialUpdates = 0;
// Stands in for a list box that is full: -1 is LB_ERR, the value by which an LB_ADDSTRING reports
// failure.
LRESULT CALLBACK RefusingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == LB_ADDSTRING)
        return -1;
    if (message == WM_INITIALUPDATE)
        ++g_nInitialUpdates;
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

// Appends one dialog-init record: control id, message, byte length as a DWORD, then the text with
// its terminator, which the length includes. "A" has length 2 and takes 2 + 2 + 4 + 2 = 10 bytes.
void AppendRecord(std::vector<BYTE>& data, WORD nID, WORD nMsg, const char* pszText)
{
    const DWORD dwLen = static_cast<DWORD>(strlen(pszText) + 1);
    const BYTE* p = reinterpret_cast<const BYTE*>(&nID);
    data.insert(data.end(), p, p + 2);
    p = reinterpret_cast<const BYTE*>(&nMsg);
    data.insert(data.end(), p, p + 2);
    p = reinterpret_cast<const BYTE*>(&dwLen);
    data.insert(data.end(), p, p + 4);
    data.insert(data.end(), pszText, pszText + dwLen);
}

// Three records go to a good list, a refusing one and the good list again. Only "A" may arrive:
// the refusal of "B" ends the walk before "C".
TEST(DialogBases, FailedDialogInitRecordStopsTheWalk)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = RefusingProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "BtRefusingList";
    ::RegisterClassA(&wc);

    const std::vector<WORD> t = MakeTemplate(WS_POPUP, L"MS Shell Dlg", 8);
    CExtResDlg dlg;
    ASSERT_TRUE(dlg.CreateIndirect(AsTemplate(t)));
    // For a child window the menu argument carries the control id. The records address their
    // controls by this id, so both windows must be children of the dialog.
    HWND hList = ::CreateWindowExA(0, "LISTBOX", "", WS_CHILD | LBS_HASSTRINGS, 0, 0, 50, 50, dlg.m_hWnd,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_BT_LIST)), nullptr, nullptr);
    HWND hRefusing = ::CreateWindowExA(0, "BtRefusingList", "", WS_CHILD, 0, 0, 50, 50, dlg.m_hWnd,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_BT_COMBO)), nullptr, nullptr);
    ASSERT_NE(hRefusing, nullptr);

    std::vector<BYTE> data;
    // In a record 0x0401 asks for a text to be added to a list box; the control receives it as
    // LB_ADDSTRING, the message RefusingProc turns down.
    AppendRecord(data, IDC_BT_LIST, 0x0401, "A");
    AppendRecord(data, IDC_BT_COMBO, 0x0401, "B");
    AppendRecord(data, IDC_BT_LIST, 0x0401, "C");
    // A control id of zero ends the data. Without these two bytes the walk would read past the
    // vector.
    data.insert(data.end(), {0, 0});
    g_nInitialUpdates = 0;
    EXPECT_FALSE(ExecuteDialogInitData(&dlg, data.data()));
    EXPECT_EQ(ListItems(hList, false), std::vector<std::string>{"A"});
    // WM_INITIALUPDATE goes to the child controls after a complete walk, so a failed one must not
    // send it.
    EXPECT_EQ(g_nInitialUpdates, 0);

    std::vector<BYTE> good;
    AppendRecord(good, IDC_BT_LIST, 0x0401, "D");
    good.insert(good.end(), {0, 0});
    EXPECT_TRUE(ExecuteDialogInitData(&dlg, good.data()));
    // "A" is still there from the failed walk: what was added before a failure is not taken back.
    EXPECT_EQ(ListItems(hList, false), (std::vector<std::string>{"A", "D"}));
    EXPECT_EQ(g_nInitialUpdates, 1);
    dlg.DestroyWindow();
}

class CMirroredDlg : public CExtResDlg
{
public:
    // Mirroring needs this consent from the dialog as well as a right-to-left layout of the
    // resource manager.
    bool AllowsAutomaticRTLTransform() const override { return true; }
};

TEST(DialogBases, RightToLeftTransform)
{
    // 1 forces a right-to-left layout whatever the language. The returned earlier value is put
    // back at the end.
    const int nPrevious = g_ResourceManager->SetLayoutRTLOverride(1);
    for (bool bExtended : {false, true})
    {
        SCOPED_TRACE(bExtended);
        const std::vector<WORD> t = MakeTemplate(WS_POPUP, L"MS Shell Dlg", 8, bExtended);
        // A right-to-left language alone does not mirror a dialog.
        CExtResDlg plain;
        ASSERT_TRUE(plain.CreateIndirect(AsTemplate(t)));
        EXPECT_EQ(plain.GetExStyle() & WS_EX_LAYOUTRTL, 0u);
        plain.DestroyWindow();
        CMirroredDlg mirrored;
        ASSERT_TRUE(mirrored.CreateIndirect(AsTemplate(t)));
        EXPECT_NE(mirrored.GetExStyle() & WS_EX_LAYOUTRTL, 0u);
        mirrored.DestroyWindow();
        // 0 forces left-to-right, so even a dialog that allows mirroring stays unmirrored.
        g_ResourceManager->SetLayoutRTLOverride(0);
        CMirroredDlg leftToRight;
        ASSERT_TRUE(leftToRight.CreateIndirect(AsTemplate(t)));
        EXPECT_EQ(leftToRight.GetExStyle() & WS_EX_LAYOUTRTL, 0u);
        leftToRight.DestroyWindow();
        // The extended template's round needs the right-to-left layout again.
        g_ResourceManager->SetLayoutRTLOverride(1);
    }
    g_ResourceManager->SetLayoutRTLOverride(nPrevious);
}

// The resource manager's template hook comes first; what it returns is
// used as it is.
class CHookingManager : public CExtResourceManager
{
public:
    // Records which object asked, so the test can tell that the dialog passes itself to the hook.
    CObject* m_pHelperSrc = nullptr;
    HGLOBAL AdjustDialogTemplate(LPCDLGTEMPLATE lpDialogTemplate, CObject* pHelperSrc, bool, LPARAM) override
    {
        m_pHelperSrc = pHelperSrc;
        CDialogTemplate copy(lpDialogTemplate);
        copy.SetFont("Courier New", 9);
        // Detach gives the memory to the caller; otherwise the destructor of the local copy would
        // free it on return.
        return copy.Detach();
    }
};

TEST(DialogBases, ResourceManagerHookComesFirst)
{
    auto* pManager = new CHookingManager;
    g_ResourceManager.InstallResourceManager(pManager);
    const std::vector<WORD> t = MakeTemplate(WS_POPUP, L"MS Sans Serif", 8);
    CExtResDlg dlg;
    // The result is kept and asserted later, so that the default manager is back in place before a
    // failure can leave the test.
    const bool bCreated = dlg.CreateIndirect(AsTemplate(t)) != FALSE;
    // Read while the hooking manager is still installed; pManager is not used after the
    // replacement below.
    EXPECT_EQ(pManager->m_pHelperSrc, &dlg);
    g_ResourceManager.InstallResourceManager();
    ASSERT_TRUE(bCreated);
    // The template asks for "MS Sans Serif" 8, a candidate for substitution. "Courier New" shows
    // that the hook's copy was used and not adjusted again.
    EXPECT_EQ(FaceOfWindowFont(dlg.m_hWnd), "Courier New");
    dlg.DestroyWindow();
}

TEST(DialogBases, ThemeChangeReframesPopupsWithAParent)
{
    test_support::TestWindow parent(300, 200, false);
    const std::vector<WORD> popup = MakeTemplate(WS_POPUP, L"MS Shell Dlg", 8);
    const std::vector<WORD> child = MakeTemplate(WS_CHILD, L"MS Shell Dlg", 8);
    struct Case
    {
        const std::vector<WORD>* pTemplate;
        bool bParent;
        bool bReframed;
    };
    // Each of the last two rows changes one condition of the first: the popup loses its parent,
    // then the style becomes that of a child. Either change is enough to prevent the reframing.
    const Case cases[] = {{&popup, true, true}, {&popup, false, false}, {&child, true, false}};
    for (const Case& c : cases)
    {
        CExtResDlg dlg;
        CWnd* pParent = c.bParent ? CWnd::FromHandle(parent) : nullptr;
        // A missing parent would become the thread's main window.
        ASSERT_TRUE(dlg.CreateIndirect(AsTemplate(*c.pTemplate), pParent, nullptr, nullptr));
        EXPECT_EQ(dlg.GetBridgedHwnd(), nullptr);
        // The recorder goes in after creation, because creating a window sends WM_NCCALCSIZE too
        // and would hide the answer.
        test_support::MessageRecorder recorder;
        recorder.Subclass(dlg.m_hWnd);
        dlg.OnPaintManagerChanged(dlg.GetPaintManager());
        // Windows sends WM_NCCALCSIZE when a frame has to be recalculated, so its presence shows
        // the reframing.
        EXPECT_EQ(recorder.Contains(WM_NCCALCSIZE), c.bReframed) << c.bParent << (c.pTemplate == &popup);
        recorder.Unsubclass(dlg.m_hWnd);
        dlg.DestroyWindow();
    }
}

// A sheet of toolkit pages: caption through the resource manager, the page
// from a resource in the common-controls font with its dialog-init data, the
// page from an in-memory template without any, the font face on every child.
TEST(DialogBases, PagesAndSheet)
{
    CString strComctlFace;
    WORD nComctlSize = 0;
    ASSERT_TRUE(GetComctlDialogFont(strComctlFace, nComctlSize, false));

    // The template is fetched by hand to serve the in-memory page. Memory from LockResource
    // belongs to the module and is not freed here.
    HRSRC hResource = ::FindResourceA(nullptr, MAKEINTRESOURCE(IDD_BT_PAGE), RT_DIALOG);
    ASSERT_NE(hResource, nullptr);
    auto lpPageTemplate = static_cast<LPCDLGTEMPLATE>(::LockResource(::LoadResource(nullptr, hResource)));

    CExtResPS sheet(IDS_BT_SHEET_CAPTION);
    CExtResPP fromResource(IDD_BT_PAGE, IDS_BT_PAGE_CAPTION);
    EXPECT_NE(fromResource.m_psp.dwFlags & PSP_USETITLE, 0u);
    EXPECT_NE(fromResource.m_psp.dwFlags & PSP_USECALLBACK, 0u);
    CExtResPP inMemory(IDD_BT_PAGE);
    // With PSP_DLGINDIRECT the page is built from pResource instead of a resource name. Both are
    // set before the sheet is created, when the pages' settings are used.
    inMemory.m_psp.dwFlags |= PSP_DLGINDIRECT;
    inMemory.m_psp.pResource = lpPageTemplate;
    sheet.AddPage(&fromResource);
    sheet.AddPage(&inMemory);

    test_support::TestWindow owner(300, 200, false);
    ASSERT_TRUE(sheet.Create(CWnd::FromHandle(owner)));
    test_support::PumpPending();
    char caption[64] = {};
    ::GetWindowTextA(sheet.m_hWnd, caption, sizeof caption);
    EXPECT_STREQ(caption, "Propriedades");
    // A sheet creates a page's window when the page is first shown, so at this point just the
    // first page is sure to have one.
    ASSERT_NE(fromResource.m_hWnd, nullptr);
    EXPECT_EQ(FaceOfWindowFont(fromResource.m_hWnd), std::string(strComctlFace));
    EXPECT_EQ(ListItems(::GetDlgItem(fromResource.m_hWnd, IDC_BT_LIST), false), std::vector<std::string>{"Da pagina"});

    // Activating the second page creates its window, which the following checks need.
    ASSERT_TRUE(sheet.SetActivePage(1));
    test_support::PumpPending();
    ASSERT_NE(inMemory.m_hWnd, nullptr);
    // The template is the same as the first page's, but a template in memory names no resource
    // whose dialog-init data could be loaded, so the list stays empty.
    EXPECT_TRUE(ListItems(::GetDlgItem(inMemory.m_hWnd, IDC_BT_LIST), false).empty());
    sheet.DestroyWindow();

    // With a face set, the sheet's children and the pages' controls take it.
    g_ResourceManager->SetFontFaceName("Courier New");
    CExtResPS faced(IDS_BT_SHEET_CAPTION);
    CExtResPP page(IDD_BT_PAGE);
    faced.AddPage(&page);
    // Failure is noted and not asserted, so that the shared font face is cleared below in either
    // case.
    const bool bCreated = faced.Create(CWnd::FromHandle(owner)) != FALSE;
    test_support::PumpPending();
    EXPECT_TRUE(bCreated);
    if (bCreated)
    {
        // The OK button is a child of the sheet and the list is a control inside the page, so the
        // two checks cover both levels.
        EXPECT_EQ(FaceOfWindowFont(::GetDlgItem(faced.m_hWnd, IDOK)), "Courier New");
        EXPECT_EQ(FaceOfWindowFont(::GetDlgItem(page.m_hWnd, IDC_BT_LIST)), "Courier New");
        faced.DestroyWindow();
    }
    // A null face returns the shared manager to having no font of its own.
    g_ResourceManager->SetFontFaceName(nullptr);
}

} // namespace
