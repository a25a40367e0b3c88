// The dialog templates a Portuguese user meets (the client's own and the
// toolkit's Portuguese ones), each opened as the program opens them, through
// the toolkit's dialog base with its font rule: every static text fits its
// rectangle in the dialog's font, and the client's captioned dialogs open in
// the middle of the work area.
#include "hedit/hedit.h"
#include "tests/client/app_test_support.h"
#include "tests/support/pixel_capture.h"
#include "tests/support/test_window.h"
#include "toolkit/base/res_dlg.h"
#include "toolkit/ribbon/ribbon_ids.h"
#include "toolkit/ribbon/ribbon_options_qatb_ids.h"
#include "toolkit/ribbon/toolbox_wnd.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace templates_test {

namespace {

const WORD kPortuguese = MAKELANGID(LANG_PORTUGUESE, SUBLANG_PORTUGUESE_BRAZILIAN);
// The toolkit numbers its templates from here; below are the client's.
const UINT kFirstToolkitTemplate = 30000;

BOOL CALLBACK NotePortugueseLanguage(HMODULE, LPCSTR, LPCSTR lpszName, WORD nLang, LONG_PTR lParam)
{
    if (nLang == kPortuguese)
        reinterpret_cast<std::vector<UINT>*>(lParam)->push_back(UINT(reinterpret_cast<UINT_PTR>(lpszName)));
    return TRUE;
}
BOOL CALLBACK NoteTemplate(HMODULE hModule, LPCSTR lpszType, LPSTR lpszName, LONG_PTR lParam)
{
    if (IS_INTRESOURCE(lpszName))
        ::EnumResourceLanguagesA(hModule, lpszType, lpszName, NotePortugueseLanguage, lParam);
    return TRUE;
}

std::vector<UINT> PortugueseTemplates()
{
    std::vector<UINT> ids;
    ::EnumResourceNamesA(::GetModuleHandleA(nullptr), RT_DIALOG, NoteTemplate, reinterpret_cast<LONG_PTR>(&ids));
    return ids;
}

DWORD TemplateStyle(UINT nID)
{
    HMODULE hModule = ::GetModuleHandleA(nullptr);
    HRSRC hResource = ::FindResourceExA(hModule, RT_DIALOG, MAKEINTRESOURCEA(nID), kPortuguese);
    const BYTE* p =
        hResource != nullptr ? static_cast<const BYTE*>(::LockResource(::LoadResource(hModule, hResource))) : nullptr;
    if (p == nullptr)
        return 0;
    // DIALOGEX: version 1, signature 0xFFFF, help id, extended style, style.
    WORD words[2] = {};
    std::memcpy(words, p, sizeof words);
    DWORD dwStyle = 0;
    std::memcpy(&dwStyle, p + (words[1] == 0xFFFF ? 12 : 0), sizeof dwStyle);
    return dwStyle;
}

// A template opened bare: the toolkit's dialog base and nothing of the
// program's code.
class CBareDialog : public CExtResDlg
{
public:
    explicit CBareDialog(UINT nID) : CExtResDlg(nID) {}
};

std::string Text(HWND hWnd)
{
    char text[512] = {};
    ::GetWindowTextA(hWnd, text, sizeof text);
    return text;
}

// Why the static's text does not fit its rectangle, or "": in the dialog's
// font, or in another one its dialog draws it with.
std::string CutText(HWND hStatic, HFONT hFont = nullptr)
{
    const std::string text = Text(hStatic);
    const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(hStatic, GWL_STYLE));
    const DWORD dwType = dwStyle & SS_TYPEMASK;
    if (text.empty() || (dwStyle & SS_ELLIPSISMASK) != 0 ||
        (dwType != SS_LEFT && dwType != SS_CENTER && dwType != SS_RIGHT && dwType != SS_LEFTNOWORDWRAP &&
         dwType != SS_SIMPLE))
        return "";
    RECT rcClient = {};
    ::GetClientRect(hStatic, &rcClient);
    UINT nFormat = DT_CALCRECT | DT_EXPANDTABS;
    if ((dwStyle & SS_NOPREFIX) != 0)
        nFormat |= DT_NOPREFIX;
    if (dwType == SS_LEFTNOWORDWRAP || dwType == SS_SIMPLE || (dwStyle & SS_CENTERIMAGE) != 0)
        nFormat |= DT_SINGLELINE;
    else
        nFormat |= DT_WORDBREAK;
    HDC hDC = ::GetDC(hStatic);
    if (hFont == nullptr)
        hFont = reinterpret_cast<HFONT>(::SendMessageA(hStatic, WM_GETFONT, 0, 0));
    HGDIOBJ hOld = ::SelectObject(hDC, hFont);
    RECT rcText = {0, 0, rcClient.right, rcClient.bottom};
    ::DrawTextA(hDC, text.c_str(), -1, &rcText, nFormat);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(hStatic, hDC);
    if (rcText.right <= rcClient.right && rcText.bottom <= rcClient.bottom)
        return "";
    return "\"" + text + "\" needs " + std::to_string(rcText.right) + " x " + std::to_string(rcText.bottom) +
           " px, has " + std::to_string(rcClient.right) + " x " + std::to_string(rcClient.bottom);
}

} // namespace

TEST(DialogTemplates, EveryStaticTextFitsAndTheClientsDialogsOpenCentred)
{
    ClientTestApp();
    RegisterHEditClasses(); // as the program does at start-up
    CExtToolBoxWnd::RegisterToolBoxWndClass();
    const std::vector<UINT> ids = PortugueseTemplates();
    ASSERT_GT(ids.size(), 10u);
    // Child templates (pages, docked lists) open in a window of their own.
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "anfitrião", WS_POPUP, CRect(0, 0, 800, 600), nullptr, 0));
    MONITORINFO mi = {};
    mi.cbSize = sizeof mi;
    ASSERT_TRUE(::GetMonitorInfoA(::MonitorFromPoint(CPoint(0, 0), MONITOR_DEFAULTTOPRIMARY), &mi));
    const CRect work(mi.rcWork);
    for (UINT nID : ids)
    {
        const DWORD dwStyle = TemplateStyle(nID);
        const bool bChild = (dwStyle & WS_CHILD) != 0;
        CBareDialog dialog(nID);
        if (!dialog.Create(nID, bChild ? &host : nullptr))
        {
            ADD_FAILURE() << "template " << nID << " does not open";
            continue;
        }
        for (HWND hChild = ::GetWindow(dialog.m_hWnd, GW_CHILD); hChild != nullptr;
             hChild = ::GetWindow(hChild, GW_HWNDNEXT))
        {
            char szClass[32] = {};
            ::GetClassNameA(hChild, szClass, sizeof szClass);
            if (_stricmp(szClass, "Static") != 0)
                continue;
            const std::string cut = CutText(hChild);
            EXPECT_EQ("", cut) << "template " << nID << " cuts a text";
        }
        if (nID == ID_EXT_RIBBON_OPTIONS_QATB_PAGE)
        {
            // The Options page draws its title itself, in the theme's font
            // made a quarter larger, on as many lines as its place holds.
            LOGFONT lf = {};
            ASSERT_NE(0, g_PaintManager->m_FontNormal.GetLogFont(&lf));
            lf.lfHeight = ::MulDiv(lf.lfHeight, 5, 4);
            lf.lfWidth = ::MulDiv(lf.lfWidth, 5, 4);
            CFont titleFont;
            ASSERT_TRUE(titleFont.CreateFontIndirect(&lf));
            const HWND hTitle = ::GetDlgItem(dialog.m_hWnd, IDC_EXT_RIBBON_QATB_TITLE);
            ASSERT_NE(nullptr, hTitle);
            EXPECT_EQ("", CutText(hTitle, static_cast<HFONT>(titleFont.GetSafeHandle()))) << "the Options page's title";
        }
        if (!bChild && nID < kFirstToolkitTemplate)
        {
            // Every dialog of the client is modal: none can be minimized.
            EXPECT_EQ(0u, dialog.GetStyle() & WS_MINIMIZEBOX) << "template " << nID;
        }
        if (!bChild && (dwStyle & WS_CAPTION) == WS_CAPTION && nID < kFirstToolkitTemplate)
        {
            CRect rect;
            dialog.GetWindowRect(&rect);
            // The theme's frame may change the caption's height by a few pixels.
            EXPECT_NEAR(rect.CenterPoint().x, work.CenterPoint().x, 8) << "template " << nID;
            EXPECT_NEAR(rect.CenterPoint().y, work.CenterPoint().y, 8) << "template " << nID;
        }
        if (std::getenv("LEILAO_TEST_DUMP_DIR") != nullptr)
        {
            // For a look at them: each template shown as it opened.
            if (bChild)
                host.ShowWindow(SW_SHOWNA);
            dialog.ShowWindow(SW_SHOWNA);
            dialog.UpdateWindow();
            test_support::PumpPending();
            test_support::PixelCapture picture;
            if (picture.CaptureWindow(dialog.m_hWnd, false))
                picture.SaveForDebug(("template_" + std::to_string(nID)).c_str());
            host.ShowWindow(SW_HIDE);
        }
        dialog.DestroyWindow();
    }
    host.DestroyWindow();
}

} // namespace templates_test
