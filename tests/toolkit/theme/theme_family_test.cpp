// The theme classes: each one creatable by its name with its display name
// from the resources, the tree of run-time kinds, the two skin engines that
// cannot be created, the constructors' settings, and which elements each
// line animates.
#include <gtest/gtest.h>

#include "named_stand_ins.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/paint_manager.h"

#include <memory>
#include <string>

namespace {

TEST(ThemeFamily, EveryThemeIsCreatableByNameWithItsDisplayName)
{
    struct Row
    {
        const char* pszClass;
        const char* pszBase;
        const char* pszName;
    };
    // The base column fixes the inheritance chain one step at a time. Aliases such as
    // CExtPaintManagerOffice2007_Blue have their own class but show the display name of their
    // Release 3 base, so display names are not unique and cannot identify a class.
    const Row rows[] = {
        {"CExtPaintManager", "CObject", "Office 2000"},
        {"CExtPaintManagerXP", "CExtPaintManager", "Office XP / Visual Studio .NET"},
        {"CExtPaintManagerOffice2003", "CExtPaintManagerXP", "Office 2003"},
        {"CExtPaintManagerOffice2003NoThemes", "CExtPaintManagerOffice2003",
         "Office 2003 (without Windows XP theme colors)"},
        {"CExtPaintManagerStudio2005", "CExtPaintManagerOffice2003", "Visual Studio 2005"},
        {"CExtPaintManagerStudio2008", "CExtPaintManagerStudio2005", "Visual Studio 2008"},
        {"CExtPaintManagerStudio2010", "CExtPaintManagerStudio2005", "Visual Studio 2010"},
        {"CExtPaintManagerNativeXP", "CExtPaintManager", "Native Windows XP / Vista / 7"},
        {"CExtPaintManagerOffice2007_R1", "CExtPaintManagerOffice2007_Impl", "Office 2007 (Release 1)"},
        {"CExtPaintManagerOffice2007_R2_LunaBlue", "CExtPaintManagerOffice2007_Impl",
         "Office 2007 (Release 2) Luna-Blue"},
        {"CExtPaintManagerOffice2007_R2_Obsidian", "CExtPaintManagerOffice2007_Impl",
         "Office 2007 (Release 2) Obsidian"},
        {"CExtPaintManagerOffice2007_R2_Silver", "CExtPaintManagerOffice2007_Impl", "Office 2007 (Release 2) Silver"},
        {"CExtPaintManagerOffice2007_R3_LunaBlue", "CExtPaintManagerOffice2007_R2_LunaBlue",
         "Office 2007 (Release 3) Luna-Blue"},
        {"CExtPaintManagerOffice2007_R3_Obsidian", "CExtPaintManagerOffice2007_R2_Obsidian",
         "Office 2007 (Release 3) Obsidian"},
        {"CExtPaintManagerOffice2007_R3_Silver", "CExtPaintManagerOffice2007_R2_Silver",
         "Office 2007 (Release 3) Silver"},
        {"CExtPaintManagerOffice2007_Blue", "CExtPaintManagerOffice2007_R3_LunaBlue",
         "Office 2007 (Release 3) Luna-Blue"},
        {"CExtPaintManagerOffice2007_Black", "CExtPaintManagerOffice2007_R3_Obsidian",
         "Office 2007 (Release 3) Obsidian"},
        {"CExtPaintManagerOffice2007_Silver", "CExtPaintManagerOffice2007_R3_Silver", "Office 2007 (Release 3) Silver"},
        {"CExtPaintManagerOffice2010_R1", "CExtPaintManagerOffice2010_Impl", "Office 2010 (Release 1)"},
        {"CExtPaintManagerOffice2010_R2_Blue", "CExtPaintManagerOffice2010_Impl", "Office 2010 (Release 2) Blue"},
        {"CExtPaintManagerOffice2010_R2_Silver", "CExtPaintManagerOffice2010_Impl", "Office 2010 (Release 2) Silver"},
        {"CExtPaintManagerOffice2010_R2_Black", "CExtPaintManagerOffice2010_Impl", "Office 2010 (Release 2) Black"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pszClass);
        // The lookup searches the registered run-time classes by text, so a renamed class is
        // caught here although the code still compiles.
        CRuntimeClass* pClass = CRuntimeClass::FromName(row.pszClass);
        ASSERT_NE(nullptr, pClass);
        EXPECT_STREQ(row.pszBase, pClass->m_pBaseClass->m_lpszClassName);
        // The schema of a serializable class with version 1 that may also read other versions;
        // changing it affects stored archives.
        EXPECT_EQ(VERSIONABLE_SCHEMA | 1, pClass->m_wSchema);
        std::unique_ptr<CObject> pObject(pClass->CreateObject());
        ASSERT_NE(nullptr, pObject);
        // Catches a class whose run-time macros name the wrong class: the created object would
        // then report a different record.
        EXPECT_EQ(pClass, pObject->GetRuntimeClass());
        ASSERT_TRUE(pObject->IsKindOf(RUNTIME_CLASS(CExtPaintManager)));
        CString strName;
        // The static cast is valid because the kind was asserted just above, and a missing string
        // resource stops the test here.
        ASSERT_TRUE(strName.LoadString(static_cast<CExtPaintManager*>(pObject.get())->GetThemeNameResourceId()));
        EXPECT_STREQ(row.pszName, strName);
        // Each installation replaces the theme of the previous row; the next check makes sure that
        // the global holder really switched.
        ASSERT_TRUE(InstallTheme(pClass));
        EXPECT_EQ(pClass, g_PaintManager->GetRuntimeClass());
    }

    // The skin engines carry run-time information only; their name is the
    // Office 2003 one.
    for (CRuntimeClass* pClass :
         {RUNTIME_CLASS(CExtPaintManagerOffice2007_Impl), RUNTIME_CLASS(CExtPaintManagerOffice2010_Impl)})
    {
        // Without a creation function CreateObject has nothing to call and returns null, which is
        // why these classes appear above as bases and not as rows.
        EXPECT_EQ(nullptr, pClass->m_pfnCreateObject) << pClass->m_lpszClassName;
        EXPECT_EQ(nullptr, pClass->CreateObject()) << pClass->m_lpszClassName;
        // The marker that MFC gives to classes without serialization support.
        EXPECT_EQ(UINT(AFX_NOSCHEMA), pClass->m_wSchema) << pClass->m_lpszClassName;
    }
    CExtPaintManagerOffice2010_R1 office2010;
    // The qualified call bypasses virtual dispatch. A plain call would answer with the name of the
    // Release 1 theme instead of the one the engine inherits.
    EXPECT_EQ(CExtPaintManagerOffice2003().GetThemeNameResourceId(),
              office2010.CExtPaintManagerOffice2007_Impl::GetThemeNameResourceId());

    // An alias is of the kind of its Release 3 and Release 2 classes.
    ASSERT_TRUE(InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_Blue)));
    // The alias lies three levels below this class, through its own Release 3 base.
    EXPECT_TRUE(g_PaintManager->IsKindOf(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)));
    EXPECT_TRUE(g_PaintManager->IsKindOf(RUNTIME_CLASS(CExtPaintManagerOffice2007_Impl)));
    EXPECT_FALSE(g_PaintManager->IsKindOf(RUNTIME_CLASS(CExtPaintManagerOffice2010_Impl)));
    // Leaves a known theme installed for the tests that run afterwards in the same process.
    ASSERT_TRUE(InstallTheme(RUNTIME_CLASS(CExtPaintManagerXP)));
}

TEST(ThemeFamily, ConstructorsSetTheirLevelsMembers)
{
    // Constructed directly and not installed, so the checks see what the constructor set and
    // nothing that installation adds.
    CExtPaintManager base;
    EXPECT_EQ(6, base.GetMenuSeparatorHeight());
    EXPECT_EQ(32u, base.m_dwMenuTextFlags);
    EXPECT_EQ(3, base.m_nStyleVariant);
    // All bits set lies outside the range of RGB(), so it cannot be mistaken for a real colour,
    // black included.
    EXPECT_EQ(COLORREF(-1), base.m_clrShortcutItemText);
    EXPECT_TRUE(base.m_bRibbonCaptionIntegration);
    EXPECT_FALSE(base.m_bPageCaptionFlat);
    // 252 is 7 x 6 x 6: seven red levels, each holding 36 green and blue combinations.
    EXPECT_EQ(252, base.m_paletteHalftone.GetEntryCount());
    PALETTEENTRY entries[252] = {};
    // Asserted, because the entries examined below are meaningful only if all 252 were copied.
    ASSERT_EQ(252u, base.m_paletteHalftone.GetPaletteEntries(0, 252, entries));
    EXPECT_EQ(0, entries[0].peRed);
    EXPECT_EQ(51, entries[1].peBlue);
    // Entry 36 begins the second red level: 255 / 6 is 42 in whole numbers. Entry 1 is one blue
    // step, 255 / 5 = 51, and entry 251 = 6 x 36 + 35 is the last one, with full red.
    EXPECT_EQ(42, entries[36].peRed) << "red outermost";
    EXPECT_EQ(255, entries[251].peRed);
    EXPECT_TRUE(base.m_FontNormal.GetSafeHandle() == nullptr && base.m_colors.GetSize() == 0)
        << "inert until installed";

    CExtPaintManagerXP xp;
    EXPECT_EQ(1, xp.GetMenuSeparatorHeight());
    EXPECT_TRUE(xp.m_bXpLiftHoveredIcon && xp.m_bXpSquareDockingFrame && !xp.m_bXpSwapVerticalChevronGlyphs);
    EXPECT_TRUE(xp.m_bPageCaptionFlat);
    // No colour id is assigned at the XP level; the Office 2003 constructor later fills all six
    // slots of this array.
    EXPECT_EQ(-1, xp.m_nClrIdXp[5]);
    EXPECT_EQ(-1, xp.m_nClrIdXpItem[7]);
    // Two levels below Office 2003. Constructors run from the base down, so the Office 2003
    // settings must still be there after the Studio ones have run.
    CExtPaintManagerStudio2010 studio;
    EXPECT_TRUE(!studio.m_bXpLiftHoveredIcon && !studio.m_bXpSquareDockingFrame &&
                studio.m_bXpSwapVerticalChevronGlyphs)
        << "the Office 2003 level overwrites the XP level";
    EXPECT_FALSE(CExtPaintManagerOffice2007_R1().m_bRibbonCaptionIntegration);
    EXPECT_TRUE(CExtPaintManagerOffice2007_R3_Silver().m_bRibbonCaptionIntegration);
    // Derives straight from the base class and not from the XP line, so it keeps the base height
    // of 6 instead of 1.
    EXPECT_EQ(6, CExtPaintManagerNativeXP().GetMenuSeparatorHeight());
}

// Stand-ins named after the classes of later subsystems that the themes
// recognise by name.
LEILAO_NAMED_CLASS(CExtButton, CObject)
LEILAO_NAMED_CLASS(CExtScrollBar, CObject)
LEILAO_NAMED_CLASS(CExtSpinWnd, CObject)
LEILAO_NAMED_CLASS(CExtDatePickerWnd, CObject)
LEILAO_NAMED_CLASS(CExtRibbonGalleryWnd, CObject)
LEILAO_NAMED_CLASS(CExtToolControlBar, CObject)
LEILAO_NAMED_CLASS(CExtRibbonPage, CExtToolControlBar)

class CExtRibbonBar : public CExtRibbonPage, public CExtRibbonBarThemeServices
{
    // Written out instead of using the macro above because it needs a second base, the services
    // interface through which the themes ask about quick-access buttons.
    DECLARE_DYNAMIC(CExtRibbonBar)
public:
    // Answers index 0 for the one registered button and -1 for others, which is how a theme tells
    // a quick-access button from an ordinary button on the same bar.
    int GetQuickAccessButtonIndex(const CObject* pButton) override { return pButton == m_pQuickAccess ? 0 : -1; }
    // A borrowed pointer, null until the test registers a button; until then no real button
    // matches.
    const CObject* m_pQuickAccess = nullptr;
};
// MFC's run-time record holds a single base, so only the ribbon page is named and the services
// interface stays outside the IsKindOf chain.
IMPLEMENT_DYNAMIC(CExtRibbonBar, CExtRibbonPage)

LEILAO_NAMED_BAR_BUTTON(CExtBarButton)

LEILAO_NAMED_CLASS(CExtRibbonButton, CExtBarButton)
LEILAO_NAMED_CLASS(CExtRibbonButtonFile, CExtRibbonButton)
LEILAO_NAMED_CLASS(CExtRibbonButtonGroup, CExtRibbonButton)
LEILAO_NAMED_CLASS(CExtRibbonButtonToolGroup, CExtRibbonButtonGroup)
LEILAO_NAMED_CLASS(CExtRibbonButtonTabPage, CExtRibbonButton)
LEILAO_NAMED_CLASS(CExtRibbonButtonDialogLauncher, CExtRibbonButton)

TEST(ThemeFamily, WhatEachLineAnimates)
{
    const bool bHighContrast = CExtPaintManager().IsHighContrast();
    // The expected parameters assume normal contrast, so the test stops here instead of failing
    // row by row.
    ASSERT_FALSE(bHighContrast) << "the test display has a grey button face";
    CExtButton button;
    CExtScrollBar scrollBar;
    CExtSpinWnd spin;
    CExtDatePickerWnd datePicker;
    CExtRibbonGalleryWnd gallery;
    CExtToolControlBar toolBar;
    CExtRibbonPage page;
    CExtRibbonBar ribbonBar;
    CExtBarButton plain, onToolBar;
    // The bar pointer decides the outcome: two buttons of the same class differ only in standing
    // on a ribbon page or on a plain tool bar.
    plain.m_pBar = &page;
    onToolBar.m_pBar = &toolBar;
    CExtRibbonButtonFile file;
    file.m_pBar = &ribbonBar;
    CExtRibbonButton quickAccess, member;
    quickAccess.m_pBar = &ribbonBar;
    // Without this registration the button would be just another ribbon button on the bar.
    ribbonBar.m_pQuickAccess = &quickAccess;
    CExtRibbonButtonGroup group, innerGroup;
    group.m_pBar = innerGroup.m_pBar = &page;
    // The parent makes the difference between the two groups: the outer one animates, the nested
    // one does not.
    innerGroup.m_pParent = &group;
    CExtRibbonButtonToolGroup toolGroup;
    toolGroup.m_pBar = member.m_pBar = &page;
    // A member reaches its tool group through the parent pointer, while its bar is the same page.
    member.m_pParent = &toolGroup;
    CExtRibbonButtonTabPage tab;
    tab.m_pBar = &page;
    CExtRibbonButtonDialogLauncher launcher;
    launcher.m_pBar = &page;

    // Results are compared by address, so a theme has to return these shared objects themselves
    // and not equal copies.
    const CExtAnimationParameters *const pNone = &g_AnimationParametersNone, *const p5 = &g_AnimationParameters5x40,
                                         *const p6 = &g_AnimationParameters6x40, *const p7 = &g_AnimationParameters7x40;
    // Each row names an element, the animation kind asked for, and the expected set per line of
    // themes.
    struct Row
    {
        const char* pszWhat;
        CObject* pElement;
        int nKind;
        const CExtAnimationParameters* pLunaBlue;
        const CExtAnimationParameters* pRelease3;
        // Office 2010 (nullptr: as Release 3): its tab row is in the caption
        // band, so top-level buttons on a page that are not groups stay still.
        const CExtAnimationParameters* pOffice2010 = nullptr;
    };
    // The pairs of rows for one element show that the kind matters too: the tab animates for kind
    // 1 but not for 0, the dialog launcher for kind 2 but not for 1, while the file button
    // animates for kind 0 in Luna-Blue.
    const Row rows[] = {
        {"nothing", nullptr, 1, pNone, pNone},
        {"button", &button, 1, p7, p7},
        {"scroll bar", &scrollBar, 1, p7, p7},
        {"spin", &spin, 1, p6, p6},
        {"date picker", &datePicker, 1, p6, p6},
        {"gallery", &gallery, 1, p5, p5},
        {"plain ribbon button", &plain, 1, p5, p5, pNone},
        {"plain ribbon button, kind 0", &plain, 0, pNone, pNone},
        {"tool bar button", &onToolBar, 1, pNone, pNone},
        {"file button", &file, 0, p5, pNone},
        {"quick-access button", &quickAccess, 1, p5, pNone},
        {"group", &group, 0, p5, p5},
        {"group in a group", &innerGroup, 1, pNone, pNone},
        {"tool-group member", &member, 0, p5, pNone},
        {"tab", &tab, 1, p7, p7, pNone},
        {"tab, kind 0", &tab, 0, pNone, pNone},
        {"dialog launcher, kind 1", &launcher, 1, pNone, pNone},
        {"dialog launcher, kind 2", &launcher, 2, p5, p5, pNone},
    };
    CExtPaintManagerOffice2007_R2_LunaBlue lunaBlue;
    CExtPaintManagerOffice2007_Black release3;
    CExtPaintManagerOffice2010_R2_Silver office2010;
    CExtPaintManagerStudio2005 studio;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pszWhat);
        EXPECT_EQ(row.pLunaBlue, lunaBlue.GetAnimationParameters(row.nKind, row.pElement, nullptr));
        EXPECT_EQ(row.pRelease3, release3.GetAnimationParameters(row.nKind, row.pElement, nullptr));
        // A null column means the same as Release 3. Expecting no animation is written as pNone,
        // which is the address of a real object and therefore not null: the tab row expects p7 for
        // Release 3 and pNone here.
        EXPECT_EQ(row.pOffice2010 != nullptr ? row.pOffice2010 : row.pRelease3,
                  office2010.GetAnimationParameters(row.nKind, row.pElement, nullptr));
        EXPECT_EQ(pNone, studio.GetAnimationParameters(row.nKind, row.pElement, nullptr)) << "the older lines: none";
    }
    // The native theme animates buttons and spins while the desktop is
    // composed (never under Wine).
    CExtPaintManagerNativeXP native;
    // Desktop composition is read at run time, so the expectation adapts to the system that runs
    // the test.
    EXPECT_EQ(g_PaintManager.m_DWM.IsCompositionEnabled() ? p7 : pNone,
              native.GetAnimationParameters(1, &button, nullptr));
    // Holds with composition on or off: the native theme leaves scroll bars still, unlike the
    // Office 2007 themes above.
    EXPECT_EQ(pNone, native.GetAnimationParameters(1, &scrollBar, nullptr));
}

} // namespace
