// The theme's fonts against scripted non-client metrics and installed
// families: faces, heights and weights follow the metrics and every system
// change; the face choice; the ribbon fonts; the stock fallbacks and the
// release of a half-made caption font. No text pixels are compared.
#include <gtest/gtest.h>

#include "toolkit/base/resource_manager.h"
#include "toolkit/theme/paint_manager.h"

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// An invalid handle makes GetObject return 0. The failure is recorded and a zeroed record comes
// back, so later comparisons fail on defined values.
LOGFONT LogFontOf(HGDIOBJ hFont)
{
    LOGFONT lf = {};
    EXPECT_NE(0, ::GetObject(hFont, sizeof lf, &lf));
    return lf;
}

// The handle is expected to be attached first, because a theme font that was never created would
// otherwise only show up as an empty face name.
LOGFONT LogFontOf(const CFont& font)
{
    EXPECT_NE(nullptr, font.GetSafeHandle());
    return LogFontOf(font.GetSafeHandle());
}

// The record is zeroed first, so the charset, quality and every other field not passed in is 0.
// Heights are negative here, which asks GDI for a character height rather than a cell height.
void SetFont(LOGFONTA& lf, const char* pszFace, LONG nHeight, LONG nWeight, LONG nWidth = 0)
{
    std::memset(&lf, 0, sizeof lf);
    ::lstrcpynA(lf.lfFaceName, pszFace, LF_FACESIZE);
    lf.lfHeight = nHeight;
    lf.lfWeight = nWeight;
    lf.lfWidth = nWidth;
}

// A system whose metrics, installed families and font creation a test sets.
class ScriptedFontSystem : public CExtUiFontSystem
{
public:
    ScriptedFontSystem()
    {
        // Only the menu and small-caption fonts are filled in below; the other fonts in the
        // metrics stay zeroed.
        std::memset(&m_ncm, 0, sizeof m_ncm);
        m_ncm.cbSize = kNonClientMetricsSize;
        SetFont(m_ncm.lfMenuFont, "Courier New", -17, FW_BOLD, 7);
        SetFont(m_ncm.lfSmCaptionFont, "Arial", -15, FW_BOLD);
        // Installed last, once the scripted metrics are complete. The system it replaces is kept
        // so that the destructor can put it back.
        m_pPrevious = CExtUiFontSystem::Install(this);
    }
    ~ScriptedFontSystem() override { CExtUiFontSystem::Install(m_pPrevious); }

    bool GetNonClientMetrics(NONCLIENTMETRICSA& ncm) override
    {
        // The metrics are copied even when the answer is false, so a caller that ignored the
        // result would get Courier New instead of the stock fallback the last test expects.
        ncm = m_ncm;
        return m_bMetrics;
    }
    bool IsFontFamilyInstalled(LPCTSTR lpszFaceName) override
    {
        // The comparison ignores case, as an installed "verdana" must satisfy a request for
        // "Verdana".
        for (const std::string& strFace : m_families)
            if (::lstrcmpiA(strFace.c_str(), lpszFaceName) == 0)
                return true;
        return false;
    }
    HFONT CreateFont(const LOGFONT& lf) override
    {
        // Counted before the failure check, so the failing call has a number too: with
        // m_nFailingCreation at 2, the first call makes a font and the second returns null without
        // being recorded.
        ++m_nCreations;
        if (m_nCreations == m_nFailingCreation)
            return nullptr;
        // The qualified call reaches the base class's real creation; an unqualified one would
        // recurse into this override.
        HFONT hFont = CExtUiFontSystem::CreateFont(lf);
        m_created.push_back(hFont);
        return hFont;
    }

    NONCLIENTMETRICSA m_ncm;
    bool m_bMetrics = true;
    std::vector<std::string> m_families;
    int m_nCreations = 0;
    int m_nFailingCreation = 0; // 1-based; 0 none
    // Handles are only noted here, not owned. One may already have been deleted by the code under
    // test, which is exactly what the last test looks for.
    std::vector<HFONT> m_created;

private:
    CExtUiFontSystem* m_pPrevious;
};

// Keeps the holder's OS flags, resolution and scaling switches.
class HolderState
{
public:
    HolderState()
        : m_bXpPlus(g_PaintManager.m_bOsXPPlus), m_bVistaPlus(g_PaintManager.m_bOsVistaPlus),
          m_nDpiY(g_PaintManager.m_nDpiY), m_bScaleY(g_PaintManager.m_bUiScaleY)
    {}
    ~HolderState()
    {
        // The holder is shared by all tests in the process, so a flag left changed here would
        // alter the fonts built by later ones.
        g_PaintManager.m_bOsXPPlus = m_bXpPlus;
        g_PaintManager.m_bOsVistaPlus = m_bVistaPlus;
        g_PaintManager.m_nDpiY = m_nDpiY;
        g_PaintManager.m_bUiScaleY = m_bScaleY;
    }

private:
    bool m_bXpPlus, m_bVistaPlus;
    int m_nDpiY;
    bool m_bScaleY;
};

// Members are destroyed in reverse order: the holder's state is restored first, then the previous
// font system. Themes local to a test body are gone before either happens.
class ThemeFonts : public ::testing::Test
{
protected:
    ScriptedFontSystem m_system;
    HolderState m_holderState;
};

TEST_F(ThemeFonts, FollowTheNonClientMetricsAndEverySystemChange)
{
    g_PaintManager.m_bOsXPPlus = true;
    CExtPaintManager pm;
    pm.RefreshFontsAndSysColors();

    const LOGFONT lfNormal = LogFontOf(pm.m_FontNormal);
    EXPECT_STREQ("Courier New", lfNormal.lfFaceName);
    EXPECT_EQ(-17, lfNormal.lfHeight);
    EXPECT_EQ(FW_BOLD, lfNormal.lfWeight) << "the menu font's own weight";
    // The scripted menu font has charset 0; the expected value is what the platform reports for a
    // null device context.
    EXPECT_EQ(::GetTextCharset(nullptr), lfNormal.lfCharSet);
    const LOGFONT lfBold = LogFontOf(pm.m_FontBold);
    EXPECT_STREQ("Courier New", lfBold.lfFaceName);
    EXPECT_EQ(-17, lfBold.lfHeight);
    // The scripted menu font already weighs 700, so 900 shows that the bold font sets its own
    // weight instead of keeping the menu's.
    EXPECT_EQ(900, lfBold.lfWeight);

    const LOGFONT lfCaption = LogFontOf(pm.m_FontCaption);
    EXPECT_STREQ("Arial", lfCaption.lfFaceName);
    EXPECT_EQ(-15, lfCaption.lfHeight);
    EXPECT_EQ(400, lfCaption.lfWeight) << "the caption font is never bold";
    EXPECT_EQ(900, LogFontOf(pm.m_FontCaptionBold).lfWeight);
    const LOGFONT lfBarCaption = LogFontOf(pm.m_FontBarCaption);
    EXPECT_STREQ("Arial", lfBarCaption.lfFaceName);
    EXPECT_EQ(-15, lfBarCaption.lfHeight);
    EXPECT_EQ(400, lfBarCaption.lfWeight);
    // The two fonts have equal attributes but must not share a handle, since two CFont objects
    // owning one handle would both delete it.
    EXPECT_NE(pm.m_FontCaption.GetSafeHandle(), pm.m_FontBarCaption.GetSafeHandle()) << "a handle of its own";
    EXPECT_EQ(900, LogFontOf(pm.m_FontBarCaptionBold).lfWeight);
    EXPECT_NE(pm.m_FontCaptionBold.GetSafeHandle(), pm.m_FontBarCaptionBold.GetSafeHandle());

    const LOGFONT lfMarlett = LogFontOf(pm.m_FontMarlett);
    EXPECT_STREQ("Marlett", lfMarlett.lfFaceName);
    EXPECT_EQ(SYMBOL_CHARSET, lfMarlett.lfCharSet);
    EXPECT_EQ(0, lfMarlett.lfWeight);
    // A positive height is a cell height to GDI, unlike the negative character heights of the
    // other fonts.
    EXPECT_EQ(::GetSystemMetrics(SM_CYMENUCHECK) - 1, lfMarlett.lfHeight);
    EXPECT_EQ(7, lfMarlett.lfWidth) << "the normal font's width";

    // Without "Segoe UI" the ribbon fonts are the normal font in ClearType.
    for (const CFont* pFont : {&pm.m_FontRibbonA, &pm.m_FontRibbonB, &pm.m_FontRibbonC})
    {
        const LOGFONT lf = LogFontOf(*pFont);
        EXPECT_STREQ("Courier New", lf.lfFaceName);
        EXPECT_EQ(-17, lf.lfHeight);
        EXPECT_EQ(CLEARTYPE_QUALITY, lf.lfQuality);
    }

    // The text line height is the normal font's, plus 2, bold or not.
    HDC hDC = ::GetWindowDC(nullptr);
    // The reference height is measured on the font GDI really selects, and the old font goes back
    // before the context is released.
    HGDIOBJ hOld = ::SelectObject(hDC, pm.m_FontNormal.GetSafeHandle());
    TEXTMETRIC tm = {};
    ::GetTextMetrics(hDC, &tm);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(nullptr, hDC);
    EXPECT_EQ(tm.tmHeight + 2, pm.GetTextLineHeight(false));
    EXPECT_EQ(tm.tmHeight + 2, pm.GetTextLineHeight(true));

    // A setting change with another menu font: everything made from it
    // follows; a colour change rebuilds the same way.
    SetFont(m_system.m_ncm.lfMenuFont, "Times New Roman", -20, FW_NORMAL, 9);
    // Changing the script alone does not touch the fonts already built; this notification makes
    // the theme read the metrics again.
    pm.OnSettingChanged(SPI_SETNONCLIENTMETRICS, 0);
    EXPECT_STREQ("Times New Roman", LogFontOf(pm.m_FontNormal).lfFaceName);
    EXPECT_EQ(-20, LogFontOf(pm.m_FontBold).lfHeight);
    EXPECT_EQ(900, LogFontOf(pm.m_FontBold).lfWeight);
    EXPECT_EQ(9, LogFontOf(pm.m_FontMarlett).lfWidth);
    EXPECT_STREQ("Times New Roman", LogFontOf(pm.m_FontRibbonB).lfFaceName);
    SetFont(m_system.m_ncm.lfSmCaptionFont, "Verdana", -12, FW_NORMAL);
    pm.OnSysColorChanged();
    EXPECT_STREQ("Verdana", LogFontOf(pm.m_FontBarCaptionBold).lfFaceName);
}

TEST_F(ThemeFonts, MenuFaceComesFromTheResourceManagerOrTahomaWhenInstalled)
{
    LPCTSTR lpszSavedFace = g_ResourceManager->GetFontFaceName();
    // Copied into a string of its own, because the returned pointer may not survive the
    // SetFontFaceName calls below.
    const CString strSavedFace = lpszSavedFace != nullptr ? lpszSavedFace : "";
    struct Case
    {
        const char* pszResourceFace;
        bool bTahomaWhenNoFace;
        bool bSmallCaption;
        std::vector<std::string> families;
        const char* pszExpected;
    };
    // An installed resource face wins over Tahoma. Tahoma is used only when it is asked for and
    // installed, otherwise the menu font's face stays. The small-caption row ignores both and
    // keeps Arial.
    const Case cases[] = {
        {"Verdana", false, false, {"Verdana"}, "Verdana"},
        {"Verdana", true, false, {"Tahoma", "verdana"}, "Verdana"},
        {"No Such Face", false, false, {"Tahoma"}, "Courier New"},
        {"No Such Face", true, false, {"Tahoma"}, "Tahoma"},
        {"", true, false, {"Tahoma"}, "Tahoma"},
        {"", true, false, {}, "Courier New"},
        {"Verdana", true, true, {"Verdana", "Tahoma"}, "Arial"},
    };
    for (const Case& c : cases)
    {
        g_ResourceManager->SetFontFaceName(c.pszResourceFace);
        m_system.m_families = c.families;
        HFONT hFont = CreateUiFontFromMetrics(c.bTahomaWhenNoFace, c.bSmallCaption);
        ASSERT_NE(nullptr, hFont);
        EXPECT_STREQ(c.pszExpected, LogFontOf(hFont).lfFaceName)
            << "resource face '" << c.pszResourceFace << "', Tahoma " << c.bTahomaWhenNoFace;
        ::DeleteObject(hFont);
    }
    // An empty saved name is put back as null, so a face that was null before the test is null
    // again after it.
    g_ResourceManager->SetFontFaceName(strSavedFace.IsEmpty() ? nullptr : static_cast<LPCTSTR>(strSavedFace));

    // The theme's switch asks for Tahoma.
    m_system.m_families = {"Tahoma"};
    CExtPaintManager pm;
    pm.m_bUseTahomaFont = true;
    HFONT hNormal = pm.CreateNormalFont();
    EXPECT_STREQ("Tahoma", LogFontOf(hNormal).lfFaceName);
    ::DeleteObject(hNormal);
}

TEST_F(ThemeFonts, RibbonFontsTakeSegoeUiOnVistaScaledByTheResolution)
{
    m_system.m_families = {"Segoe UI"};
    g_PaintManager.m_bOsVistaPlus = true;
    g_PaintManager.m_nDpiY = 120;
    struct Case
    {
        bool bScaleY;
        int nDpiY;
        LONG nHeight;
    };
    // Unscaled the height is 11. At 120 dpi with scaling on, 11 * 120 / 96 is 13.75, and the
    // fraction is dropped to give 13; at 96 dpi scaling changes nothing.
    for (const Case& c : {Case{true, 120, -13}, Case{false, 120, -11}, Case{true, 96, -11}})
    {
        g_PaintManager.m_bUiScaleY = c.bScaleY;
        g_PaintManager.m_nDpiY = c.nDpiY;
        CExtPaintManager pm;
        pm.RefreshFontsAndSysColors();
        for (const CFont* pFont : {&pm.m_FontRibbonA, &pm.m_FontRibbonB, &pm.m_FontRibbonC})
        {
            const LOGFONT lf = LogFontOf(*pFont);
            EXPECT_STREQ("Segoe UI", lf.lfFaceName);
            EXPECT_EQ(c.nHeight, lf.lfHeight) << "scaling " << c.bScaleY << ", " << c.nDpiY << " dpi";
            // The menu font is scripted 7 wide, so 0 shows that its width is not carried over to
            // the new face.
            EXPECT_EQ(0, lf.lfWidth);
        }
        EXPECT_STREQ("Courier New", LogFontOf(pm.m_FontNormal).lfFaceName);
    }

    // Before Vista the normal font stays.
    g_PaintManager.m_bOsVistaPlus = false;
    // "Segoe UI" is still listed as installed here, so the family alone is not enough to select
    // it.
    CExtPaintManager pmXp;
    pmXp.RefreshFontsAndSysColors();
    EXPECT_STREQ("Courier New", LogFontOf(pmXp.m_FontRibbonA).lfFaceName);

    // Office 2007 Release 1: the third font is 13 pixels high, unscaled.
    g_PaintManager.m_bOsVistaPlus = true;
    // With scaling off, the 13 expected below cannot be a scaled 11; it is the third font's own
    // height.
    g_PaintManager.m_bUiScaleY = false;
    CExtPaintManagerOffice2007_R1 r1;
    r1.RefreshFontsAndSysColors();
    EXPECT_EQ(-11, LogFontOf(r1.m_FontRibbonA).lfHeight);
    EXPECT_EQ(-13, LogFontOf(r1.m_FontRibbonC).lfHeight);
    EXPECT_STREQ("Segoe UI", LogFontOf(r1.m_FontRibbonC).lfFaceName);
}

TEST_F(ThemeFonts, FallBackToTheStockFontAndReleaseAHalfMadeCaptionFont)
{
    LOGFONT lfGui = LogFontOf(::GetStockObject(DEFAULT_GUI_FONT));

    // No metrics: the normal and caption fonts are DEFAULT_GUI_FONT.
    m_system.m_bMetrics = false;
    CExtPaintManager pm;
    // The stock handle itself is returned, not a copy, so the handles can be compared directly.
    EXPECT_EQ(::GetStockObject(DEFAULT_GUI_FONT), pm.CreateNormalFont());
    EXPECT_EQ(::GetStockObject(DEFAULT_GUI_FONT), pm.CreateCaptionFont());
    pm.RefreshFontsAndSysColors();
    EXPECT_STREQ(lfGui.lfFaceName, LogFontOf(pm.m_FontNormal).lfFaceName);
    EXPECT_EQ(lfGui.lfHeight, LogFontOf(pm.m_FontCaption).lfHeight);
    EXPECT_EQ(900, LogFontOf(pm.m_FontBold).lfWeight);
    EXPECT_NE(::GetStockObject(DEFAULT_GUI_FONT), pm.m_FontNormal.GetSafeHandle()) << "the theme owns a copy";

    // The small-caption font is made, its weight-400 copy fails: the first
    // font is released and the stock font answers.
    m_system.m_bMetrics = true;
    // The theme has already created fonts through this system. Resetting the counter makes
    // creation 2 mean the second one made by the next call.
    m_system.m_nCreations = 0;
    m_system.m_created.clear();
    m_system.m_nFailingCreation = 2;
    EXPECT_EQ(::GetStockObject(DEFAULT_GUI_FONT), pm.CreateCaptionFont());
    ASSERT_EQ(1u, m_system.m_created.size());
    // GetObjectType answers 0 for a deleted handle. It is asked before anything else is created,
    // as a new object could take over the same handle value.
    EXPECT_EQ(0u, ::GetObjectType(m_system.m_created[0])) << "the small-caption font is deleted";
}

} // namespace
