// Visual styles and composition through scripted entry points: the one
// cached theme handle and when it is reused or closed, the texts widened for
// the themed calls, the visual style the holder recognises and what the
// themes make of it, and composition.
#include <gtest/gtest.h>

#include "toolkit/text/draw_text.h"
#include "toolkit/theme/paint_manager.h"
#include "tests/support/test_window.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// What the scripted library was asked and answers.
struct Script
{
    std::vector<std::string> calls;
    std::wstring strLastText;
    int nLastLength = 0;
    bool bAppThemed = true;
    const wchar_t* pszFileName = L"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles";
    const wchar_t* pszColorName = L"HomeStead";
    int nTaskBandColors = 7; // how many task-band colours answer
    BOOL bComposition = FALSE;
    HRESULT hrComposition = S_OK;
};

Script g_script;
int g_themeTokens[8]; // distinct handles: their addresses
int g_nOpened = 0;

std::string Narrow(LPCWSTR psz)
{
    std::string str;
    for (; psz != nullptr && *psz != L'\0'; ++psz)
        str += static_cast<char>(*psz);
    return str;
}

HTHEME WINAPI FakeOpenThemeData(HWND, LPCWSTR pszClassList)
{
    g_script.calls.push_back("open " + Narrow(pszClassList));
    return &g_themeTokens[g_nOpened++ % 8];
}

HRESULT WINAPI FakeCloseThemeData(HTHEME hTheme)
{
    g_script.calls.push_back("close " + std::to_string(static_cast<int*>(hTheme) - g_themeTokens));
    return S_OK;
}

HRESULT WINAPI FakeDrawThemeText(HTHEME, HDC, int, int, LPCWSTR pszText, int nLength, DWORD, DWORD, const RECT*)
{
    g_script.calls.push_back("text");
    g_script.strLastText = pszText != nullptr ? pszText : L"(null)";
    g_script.nLastLength = nLength;
    return S_OK;
}

HRESULT WINAPI FakeGetThemeTextExtent(HTHEME, HDC, int, int, LPCWSTR pszText, int, DWORD, const RECT*, RECT* pExtent)
{
    g_script.calls.push_back("extent " + Narrow(pszText));
    *pExtent = {0, 0, 30, 13};
    return S_OK;
}

BOOL WINAPI FakeIsAppThemed()
{
    return g_script.bAppThemed;
}

BOOL WINAPI FakeIsThemeActive()
{
    return g_script.bAppThemed;
}

DWORD WINAPI FakeGetThemeAppProperties()
{
    return STAP_ALLOW_CONTROLS;
}

HRESULT WINAPI FakeGetCurrentThemeName(LPWSTR pszFile, int cchFile, LPWSTR pszColor, int cchColor, LPWSTR, int)
{
    ::lstrcpynW(pszFile, g_script.pszFileName, cchFile);
    ::lstrcpynW(pszColor, g_script.pszColorName, cchColor);
    return S_OK;
}

HRESULT WINAPI FakeGetThemeColor(HTHEME, int nPartId, int nStateId, int nPropId, COLORREF* pColor)
{
    if (nPartId != 2 || nStateId != 0 || g_script.nTaskBandColors-- <= 0)
        return E_FAIL;
    *pColor = RGB(0, 0, nPropId - 3800);
    return S_OK;
}

HRESULT WINAPI FakeDwmIsCompositionEnabled(BOOL* pfEnabled)
{
    *pfEnabled = g_script.bComposition;
    return g_script.hrComposition;
}

// Scripts a system with visual styles on: the holder's access objects get
// the fakes; everything is put back afterwards.
class ScriptedStyles
{
public:
    ScriptedStyles()
        : m_uxSaved(g_PaintManager.m_UxTheme.m_entryPoints), m_dwmSaved(g_PaintManager.m_DWM.m_entryPoints),
          m_osvi(g_PaintManager.m_osVersionInfo)
    {
        g_script = Script();
        ScriptUxTheme(g_PaintManager.m_UxTheme);
        CExtDWM::EntryPoints& dwm = g_PaintManager.m_DWM.m_entryPoints;
        dwm = CExtDWM::EntryPoints();
        dwm.pfnDwmIsCompositionEnabled = FakeDwmIsCompositionEnabled;
    }
    ~ScriptedStyles()
    {
        g_PaintManager.m_UxTheme.CloseCachedTheme();
        g_PaintManager.m_UxTheme.m_entryPoints = m_uxSaved;
        g_PaintManager.m_DWM.m_entryPoints = m_dwmSaved;
        g_PaintManager.ApplyOsVersion(m_osvi.dwMajorVersion, m_osvi.dwMinorVersion, m_osvi.dwPlatformId);
        g_PaintManager.DetectXpVisualStyle();
    }
    static void ScriptUxTheme(CExtUxTheme& ux)
    {
        CExtUxTheme::EntryPoints& ep = ux.m_entryPoints;
        ep = CExtUxTheme::EntryPoints();
        ep.pfnOpenThemeData = FakeOpenThemeData;
        ep.pfnCloseThemeData = FakeCloseThemeData;
        ep.pfnDrawThemeText = FakeDrawThemeText;
        ep.pfnGetThemeTextExtent = FakeGetThemeTextExtent;
        ep.pfnIsAppThemed = FakeIsAppThemed;
        ep.pfnIsThemeActive = FakeIsThemeActive;
        ep.pfnGetThemeAppProperties = FakeGetThemeAppProperties;
        ep.pfnGetCurrentThemeName = FakeGetCurrentThemeName;
        ep.pfnGetThemeColor = FakeGetThemeColor;
    }

private:
    CExtUxTheme::EntryPoints m_uxSaved;
    CExtDWM::EntryPoints m_dwmSaved;
    OSVERSIONINFOA m_osvi;
};

// The real library answers through the wrappers as it answers directly
// (whether its styles are on depends on the Wine prefix); without entry
// points every call is neutral.
TEST(UxTheme, TheWrappersAnswerAsTheLibrary)
{
    CExtUxTheme ux;
    ASSERT_NE(nullptr, ux.m_hModule);
    EXPECT_EQ(::IsAppThemed() != FALSE, ux.IsAppThemed());
    EXPECT_EQ(::IsThemeActive(), ux.IsThemeActive());
    EXPECT_EQ(::GetThemeAppProperties(), ux.GetThemeAppProperties());
    test_support::TestWindow wnd(50, 50, false);
    const HTHEME hDirect = ::OpenThemeData(wnd, L"BUTTON");
    EXPECT_EQ(hDirect != nullptr, ux.OpenThemeForWindow(wnd, L"BUTTON") != nullptr);
    if (hDirect != nullptr)
        ::CloseThemeData(hDirect);
    EXPECT_EQ(hDirect != nullptr ? S_OK : 0, ux.CloseCachedTheme());
    // The common controls' version is read when a check first needs it.
    EXPECT_EQ(CExtUxTheme::kComCtlVersionUnread, ux.m_dwComCtlVersion);
    EXPECT_EQ(GetDllVersion("COMCTL32.DLL"), ux.ComCtlVersion());
    EXPECT_EQ(ux.ComCtlVersion(), ux.m_dwComCtlVersion);
    EXPECT_NE(0u, ux.m_dwComCtlVersion);
    EXPECT_EQ(0u, GetDllVersion("no-such-library.dll"));

    ux.m_entryPoints = CExtUxTheme::EntryPoints();
    EXPECT_EQ(nullptr, ux.OpenThemeForWindow(wnd, L"BUTTON"));
    EXPECT_FALSE(ux.IsThemeOpen());
    EXPECT_EQ(S_FALSE, ux.DrawThemeText(nullptr, 1, 1, "x", -1, 0, 0, nullptr));
    COLORREF clr = 0;
    EXPECT_EQ(S_FALSE, ux.GetThemeColor(1, 1, 3804, &clr));
    EXPECT_FALSE(ux.IsAppThemed());
    EXPECT_FALSE(ux.IsControlThemingActive());
    CExtDWM dwm;
    dwm.m_entryPoints = CExtDWM::EntryPoints();
    EXPECT_FALSE(dwm.IsCompositionEnabled());
    LRESULT lResult = 0;
    EXPECT_FALSE(dwm.DwmDefWindowProc(wnd, WM_NCHITTEST, 0, 0, &lResult)) << "not handled";
}

// One handle is cached for a window and a class list: the same list again
// reuses it, any other list (a prefix too) or window opens anew, and the
// handle is closed also after its window is gone.
TEST(UxTheme, CachesOneHandlePerWindowAndClassList)
{
    ScriptedStyles scripted;
    CExtUxTheme ux;
    ScriptedStyles::ScriptUxTheme(ux);
    test_support::TestWindow wnd(50, 50, false), other(50, 50, false);
    const HTHEME hButton = ux.OpenThemeForWindow(wnd, L"BUTTON");
    ASSERT_NE(nullptr, hButton);
    EXPECT_EQ(hButton, ux.OpenThemeForWindow(wnd, L"button")) << "the same list, ignoring case";
    EXPECT_TRUE(ux.IsThemeOpen());
    const HTHEME hBut = ux.OpenThemeForWindow(wnd, L"BUT");
    EXPECT_NE(hButton, hBut) << "a prefix is another list";
    EXPECT_NE(hBut, ux.OpenThemeForWindow(other, L"BUT")) << "another window";
    EXPECT_NE(nullptr, ux.OpenThemeForWindow(other, nullptr));
    ASSERT_EQ(7u, g_script.calls.size());
    EXPECT_EQ("open BUTTON", g_script.calls[0]);
    EXPECT_EQ("close " + std::to_string(static_cast<int*>(hButton) - g_themeTokens), g_script.calls[1]);
    EXPECT_EQ("open BUT", g_script.calls[2]);
    EXPECT_EQ("open " + std::string(test_support::TestWindow::ClassName()), g_script.calls[6])
        << "no list: the window's own class";

    g_script.calls.clear();
    ux.OpenThemeForWindow(wnd, L"EDIT");
    const HWND hGone = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    const HTHEME hGoneTheme = ux.OpenThemeForWindow(hGone, L"EDIT");
    ::DestroyWindow(hGone);
    EXPECT_EQ(S_OK, ux.CloseCachedTheme());
    EXPECT_FALSE(ux.IsThemeOpen());
    EXPECT_EQ(0, ux.CloseCachedTheme()) << "nothing left to close";
    const std::string strClose = "close " + std::to_string(static_cast<int*>(hGoneTheme) - g_themeTokens);
    EXPECT_EQ(strClose, g_script.calls.back()) << "closed although its window is gone";
    EXPECT_EQ(5u, g_script.calls.size());
}

// Texts are widened in the thread's code page; a text that cannot be
// widened is not handed to the library.
TEST(UxTheme, TextCallsWidenTheText)
{
    ScriptedStyles scripted;
    test_support::TestWindow wnd(50, 50, false);
    ASSERT_NE(nullptr, g_PaintManager.OpenThemeForWindow(wnd, L"BUTTON")) << "through the text services";
    HDC hDC = ::GetDC(wnd);
    RECT rc = {0, 0, 40, 20};
    // The platform's own reading of the text is the reference.
    const char szPrice[] = "Pre\xE7o";
    WCHAR szExpected[16] = {};
    ASSERT_EQ(6, ::MultiByteToWideChar(CP_THREAD_ACP, 0, szPrice, -1, szExpected, 16));
    EXPECT_EQ(S_OK, g_PaintManager.DrawThemeText(hDC, 1, 1, szPrice, -1, 0, 0, &rc));
    EXPECT_EQ(szExpected, g_script.strLastText);
    EXPECT_EQ(-1, g_script.nLastLength);
    EXPECT_EQ(S_OK, g_PaintManager.DrawThemeText(hDC, 1, 1, "Lance final", 5, 0, 0, &rc));
    EXPECT_EQ(5, g_script.nLastLength);
    EXPECT_EQ(L"Lance", g_script.strLastText);
    EXPECT_EQ(S_OK, g_PaintManager.DrawThemeText(hDC, 1, 1, "", 0, 0, 0, &rc));
    EXPECT_EQ(L"", g_script.strLastText);
    g_script.calls.clear();
    EXPECT_EQ(E_INVALIDARG, g_PaintManager.DrawThemeText(hDC, 1, 1, nullptr, -1, 0, 0, &rc));
    EXPECT_TRUE(g_script.calls.empty()) << "no null text handed on";
    std::string strLong(1000, 'x');
    EXPECT_EQ(S_OK, g_PaintManager.DrawThemeText(hDC, 1, 1, strLong.c_str(), -1, 0, 0, &rc));
    EXPECT_EQ(1000u, g_script.strLastText.size());
    EXPECT_EQ(S_OK, g_PaintManager.CloseCachedTheme());

    // Text drawing with a class list goes through the holder's visual styles
    // (Windows XP: the plain open) and closes what it opened.
    g_PaintManager.ApplyOsVersion(5, 1, VER_PLATFORM_WIN32_NT);
    ::ShowWindow(wnd, SW_SHOWNOACTIVATE); // text is drawn where it shows
    ::UpdateWindow(wnd);
    g_script.calls.clear();
    // The line is as high as the themed extent (13), and at least as high
    // as a line of the device context's font.
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(hDC, &tm);
    EXPECT_EQ(std::max(13, static_cast<int>(tm.tmHeight)),
              ExtDrawText(hDC, "Lance", -1, &rc, DT_SINGLELINE, 0, wnd, L"BUTTON", 0, 1, 1));
    // Measured where it is laid out, measured again and drawn where it is
    // painted; each time opened and closed.
    ASSERT_EQ(9u, g_script.calls.size());
    for (size_t i : {0u, 3u, 6u})
    {
        EXPECT_EQ("open BUTTON", g_script.calls[i]);
        EXPECT_EQ(0u, g_script.calls[i + 2].find("close ")) << g_script.calls[i + 2];
    }
    EXPECT_EQ("extent Lance", g_script.calls[1]);
    EXPECT_EQ("extent Lance", g_script.calls[4]);
    EXPECT_EQ("text", g_script.calls[7]);
    EXPECT_EQ(L"Lance", g_script.strLastText);
    EXPECT_FALSE(g_PaintManager.IsThemeOpen());
    ::ReleaseDC(wnd, hDC);
}

TEST(UxTheme, TheHolderRecognisesTheScriptedVisualStyle)
{
    ScriptedStyles scripted;
    struct Row
    {
        const wchar_t* pszFile;
        const wchar_t* pszColor;
        int nTaskBandColors;
        int nVisualStyle;
        bool bTaskBandValid;
    };
    const Row rows[] = {
        {L"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles", L"NormalColor", 7, 1, true},
        {L"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles", L"HomeStead", 7, 2, true},
        {L"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles", L"Metallic", 6, 3, false},
        {L"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles", L"Other", 7, 0, true},
        {L"C:\\WINDOWS\\Resources\\Themes\\Royale\\Royale.msstyles", L"NormalColor", 7, 4, true},
        {L"C:\\WINDOWS\\Resources\\Themes\\Aero\\Aero.msstyles", L"NormalColor", 7, 0, true},
    };
    for (const Row& row : rows)
    {
        g_script.pszFileName = row.pszFile;
        g_script.pszColorName = row.pszColor;
        g_script.nTaskBandColors = row.nTaskBandColors;
        g_PaintManager.DetectXpVisualStyle();
        EXPECT_EQ(row.nVisualStyle, g_PaintManager.m_nVisualStyle) << row.nVisualStyle;
        EXPECT_EQ(row.bTaskBandValid, g_PaintManager.m_bTaskBandColorsValid) << row.nVisualStyle;
        EXPECT_FALSE(g_PaintManager.m_UxTheme.IsThemeOpen()) << "the task band's handle is closed again";
    }
    EXPECT_EQ(RGB(0, 0, 4), g_PaintManager.m_clrTaskBand[0]);
    EXPECT_EQ(RGB(0, 0, 23), g_PaintManager.m_clrTaskBand[6]);

    // Visual styles off: nothing recognised.
    g_script.bAppThemed = FALSE;
    g_PaintManager.DetectXpVisualStyle();
    EXPECT_EQ(0, g_PaintManager.m_nVisualStyle);
    EXPECT_FALSE(g_PaintManager.m_bTaskBandColorsValid);
}

// The kind of visual style, whether the themes follow it, and composition.
TEST(UxTheme, TheThemesFollowTheScriptedStyleAndComposition)
{
    ScriptedStyles scripted;
    CExtPaintManager base;
    CExtPaintManagerXP xp;
    CExtPaintManagerOffice2003 office2003;
    CExtPaintManagerOffice2003NoThemes noThemes;
    CExtPaintManagerNativeXP native;
    CExtPaintManagerOffice2007_R2_LunaBlue lunaBlue;
    const bool bHighContrast = base.IsHighContrast();
    ASSERT_FALSE(bHighContrast) << "the test display has a grey button face";

    // Windows XP with Luna olive.
    g_PaintManager.ApplyOsVersion(5, 1, VER_PLATFORM_WIN32_NT);
    g_PaintManager.DetectXpVisualStyle();
    EXPECT_EQ(2, base.GetVisualStyleKind());
    EXPECT_FALSE(base.IsStyleThemed());
    EXPECT_TRUE(xp.IsStyleThemed());
    EXPECT_TRUE(office2003.IsStyleThemed());
    EXPECT_FALSE(noThemes.IsStyleThemed());
    EXPECT_TRUE(native.IsStyleThemed());
    EXPECT_TRUE(g_PaintManager.m_UxTheme.IsControlThemingActive());
    // The task band's colours are part of the Office 2003 line's rule.
    g_script.nTaskBandColors = 3;
    g_PaintManager.DetectXpVisualStyle();
    EXPECT_TRUE(xp.IsStyleThemed());
    EXPECT_FALSE(office2003.IsStyleThemed());
    EXPECT_TRUE(lunaBlue.IsStyleThemed()) << "the Office 2007 line always is";

    // The notebook tab colours of the Office 2003 line by the kind.
    COLORREF clrInner = 0, clrBorder = 0, clrFrom = 0, clrTo = 0, clrText = 0;
    office2003.GetOneNoteTabItemColors(false, true, true, clrInner, clrBorder, clrFrom, clrTo, clrText);
    EXPECT_EQ(RGB(63, 93, 56), clrBorder);
    EXPECT_EQ(RGB(255, 249, 237), clrFrom);
    EXPECT_EQ(RGB(0, 0, 0), clrText);
    base.GetOneNoteTabItemColors(false, true, true, clrInner, clrBorder, clrFrom, clrTo, clrText);
    EXPECT_EQ(RGB(0, 0, 128), clrBorder);
    EXPECT_EQ(RGB(179, 179, 217), clrTo);

    // Windows 7: no XP style recognised; composition, then visual styles.
    g_script.pszFileName = L"C:\\Windows\\Resources\\Themes\\Aero\\aero.msstyles";
    g_PaintManager.ApplyOsVersion(6, 1, VER_PLATFORM_WIN32_NT);
    g_PaintManager.DetectXpVisualStyle();
    EXPECT_EQ(5, base.GetVisualStyleKind());
    g_script.bComposition = TRUE;
    EXPECT_EQ(6, base.GetVisualStyleKind());
    EXPECT_TRUE(g_PaintManager.PmIsCompositionEnabled());
    g_script.hrComposition = E_FAIL;
    EXPECT_FALSE(g_PaintManager.m_DWM.IsCompositionEnabled()) << "a failed call counts as off";
    g_script.hrComposition = S_OK;
    g_script.bAppThemed = FALSE;
    g_script.bComposition = FALSE;
    EXPECT_EQ(0, base.GetVisualStyleKind());
    g_script.bComposition = TRUE;
    g_PaintManager.ApplyOsVersion(5, 1, VER_PLATFORM_WIN32_NT);
    EXPECT_EQ(0, base.GetVisualStyleKind()) << "no composition before Vista";
}

} // namespace
