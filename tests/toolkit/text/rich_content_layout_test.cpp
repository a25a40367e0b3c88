// The rich-content document: style-rule items with their pseudo-classes and
// pseudo-elements, rule application and state matching, the registries and
// bound windows, units, text runs through the visual-styles engine or GDI,
// the content switch, style-sheet attachment and the scroll-bar queries.
#include <gtest/gtest.h>

#include "toolkit/text/rich_content_layout.h"
#include "toolkit/text/rich_doc_object.h"
#include "toolkit/text/rich_style_rule.h"

#include "dib_dc.h"
#include "rich_test_layout.h"
#include "tests/support/test_window.h"
#include "text_fakes.h"

#include <climits>
#include <functional>

namespace {

typedef CExtRichContentItem Item;

// Gives a style-rule item a declared rule without parsing: the rule is
// collected once (nothing to collect yet) and then edited in place, which
// lasts while the item's rule stays valid.
void Declare(Item* pRuleItem, const std::function<void(CExtRichStyleRule&)>& edit)
{
    // A fatal assertion inside a void helper returns from the helper only; the calling test
    // carries on, with the failure recorded and no rule declared.
    ASSERT_NE(nullptr, pRuleItem);
    CExtRichStyleRule rule;
    pRuleItem->GetStyleRule(rule, CExtRichStyleDescription::GetDefault());
    edit(pRuleItem->GetRule());
}

// Takes pointers to members, so a table row can name the flags it wants. Flags not listed keep
// their default value, and an empty list gives the same states as a default-constructed object.
CExtRichItemStates States(std::initializer_list<int CExtRichItemStates::*> flags)
{
    CExtRichItemStates states;
    for (auto pFlag : flags)
        states.*pFlag = CExtRichItemStates::STATE_YES;
    return states;
}

// ---- style rules -------------------------------------------------------------------

TEST(RichLayoutStyleRules, SelectorsMakeBaseItemsAndVariants)
{
    FixedRunLayout sheet;
    // Selectors are normalised before the lookup: " 'P' " loses its blanks and quotes and is
    // lowered to "p", and ".warn" drops its dot, while "#main" keeps its mark. What follows the
    // first colon becomes flags on a variant, so "a:hover:focus" is one variant of "a" with two
    // flags.
    const struct
    {
        const char* pszSelector;
        // For a row with a pseudo part this is the name before the colon, which must be found as
        // an item of its own beside the variant.
        const char* pszBase; // where the base rule is found; nullptr: no item
        bool bVariant;
        CExtRichItemStates states;
    } rows[] = {
        {".warn", "warn", false, {}},
        {"#main", "#main", false, {}},
        {" 'P' ", "p", false, {}},
        {"a:hover:focus", "a", true, States({&CExtRichItemStates::m_nHover, &CExtRichItemStates::m_nFocus})},
        {"p:first-line", "p", true, States({&CExtRichItemStates::m_nFirstLine})},
        {"q:BEFORE", "q", true, States({&CExtRichItemStates::m_nBefore})},
        {"li:selected", "li", true, States({&CExtRichItemStates::m_nSelection})},
        {"a:first-line:visited", "a", true, States({&CExtRichItemStates::m_nVisited})}, // chains: states only
        {"b:unknown:pressed", "b", true, States({&CExtRichItemStates::m_nPressed})},
        {":hover", nullptr, false, {}},
        {"", nullptr, false, {}},
        {" . ", nullptr, false, {}},
    };
    for (const auto& row : rows)
    {
        Item* pItem = sheet.GetStyleRuleItem(row.pszSelector);
        if (row.pszBase == nullptr)
        {
            // With nothing left before the colon, or only a dot and blanks, there is no name to
            // file a rule under, so no item comes back.
            EXPECT_EQ(nullptr, pItem) << row.pszSelector;
            continue;
        }
        ASSERT_NE(nullptr, pItem) << row.pszSelector;
        EXPECT_EQ(Item::ITEM_STYLE_RULE, pItem->m_nKind);
        Item* pBase = sheet.FindStyleRuleItem(row.pszBase);
        ASSERT_NE(nullptr, pBase) << row.pszSelector;
        if (!row.bVariant)
        {
            EXPECT_EQ(pBase, pItem) << row.pszSelector;
            continue;
        }
        // A new variant goes to the end of its base's children. "a" gets two in this table, and
        // each is checked right after it is made, while it is still the tail.
        EXPECT_EQ(pItem, pBase->m_listChildren.GetTail()) << row.pszSelector;
        EXPECT_TRUE(sheet.m_listItems.Find(pItem) != nullptr) << "the document owns variants";
        EXPECT_EQ(0, pItem->m_states.m_nReserved);
        // Nine flags are compared, set or not, so a flag that should have been dropped shows up
        // too. For "a:first-line:visited" the first-line flag must be unset and only visited set;
        // for "b:unknown:pressed" the unknown part is skipped and pressed still counts.
        for (int CExtRichItemStates::*pFlag :
             {&CExtRichItemStates::m_nAfter, &CExtRichItemStates::m_nBefore, &CExtRichItemStates::m_nFirstLine,
              &CExtRichItemStates::m_nHover, &CExtRichItemStates::m_nFocus, &CExtRichItemStates::m_nSelection,
              &CExtRichItemStates::m_nPressed, &CExtRichItemStates::m_nVisited, &CExtRichItemStates::m_nDisabled})
            EXPECT_EQ(row.states.*pFlag, pItem->m_states.*pFlag) << row.pszSelector;
    }
    // The base is created before the pseudo part is judged, so a null result does not mean that
    // the sheet was left untouched: "em" is in it from here on.
    EXPECT_EQ(nullptr, sheet.GetStyleRuleItem("em:nothing")) << "a pseudo part that names nothing";
    EXPECT_NE(nullptr, sheet.FindStyleRuleItem(".EM")) << "its base rule stays";
    EXPECT_EQ(sheet.FindStyleRuleItem("warn"), sheet.GetStyleRuleItem("WARN"));
    EXPECT_EQ(nullptr, sheet.FindStyleRuleItem("main")) << "ids keep their mark";
}

// A variant matches when the states it requires are all present in the item; further states of the
// item do no harm. Hover and focus against hover alone fails, but against hover, focus and pressed
// succeeds. A pseudo-element flag decides the match by itself, which is why after plus hover
// matches an item without any state.
TEST(RichLayoutStyleRules, StateMatching)
{
    using S = CExtRichItemStates;
    const struct
    {
        CExtRichItemStates variant;
        CExtRichItemStates item;
        bool bMatch;
    } rows[] = {
        {States({&S::m_nHover, &S::m_nFocus}), States({&S::m_nHover}), false},
        {States({&S::m_nHover, &S::m_nFocus}), States({&S::m_nHover, &S::m_nFocus, &S::m_nPressed}), true},
        {States({&S::m_nHover}), States({&S::m_nHover}), true},
        {States({&S::m_nHover}), States({}), false},
        {States({}), States({&S::m_nHover}), false},    // requires nothing: no match
        {States({&S::m_nFirstLine}), States({}), true}, // pseudo-elements always match
        {States({&S::m_nAfter, &S::m_nHover}), States({}), true},
    };
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i)
        EXPECT_EQ(rows[i].bMatch, CExtRichContentLayout::StatesMatch(rows[i].variant, rows[i].item)) << "row " << i;
}

// Builds five rules on "a" in one sheet and applies them to an element of another document,
// changing only the element's states between rows. Each rule sets a different field, or overrides
// one on purpose, so the result tells which rules took part.
TEST(RichLayoutStyleRules, MatchingRulesMergeInTheirOrder)
{
    FixedRunLayout sheet;
    Declare(sheet.GetStyleRuleItem("a"), [](CExtRichStyleRule& r) { r.m_nFontWeight = 700; });
    Declare(sheet.GetStyleRuleItem("a:hover"), [](CExtRichStyleRule& r) {
        r.m_nTextAlign = 1;
        r.m_nVerticalAlign = 3;
    });
    // Asking for "a:hover" again yields a second variant instead of the first one. This rule sets
    // only the text alignment, so a hovered link ends with 2 from here and keeps the vertical
    // alignment 3 of the earlier rule.
    Declare(sheet.GetStyleRuleItem("a:hover"), [](CExtRichStyleRule& r) { r.m_nTextAlign = 2; }); // the same again
    Declare(sheet.GetStyleRuleItem("a:hover:focus"), [](CExtRichStyleRule& r) { r.m_nWhiteSpace = 2; });
    Declare(sheet.GetStyleRuleItem("a:first-line"), [](CExtRichStyleRule& r) { r.m_nFloat = 0; });

    FixedRunLayout document;
    // The upper-case tag finds the rules filed under "a".
    Item* pLink = document.AddElement(document.AddRoot(), "A");
    const CExtRichStyleDescription& parent = CExtRichStyleDescription::GetDefault();
    // The values -1, -1 and 5 are what an unset rule holds, so they mean that no matching rule
    // touched the field. With focus alone the "a:hover:focus" rule stays out and white space
    // remains 5; with hover as well it becomes 2.
    const struct
    {
        CExtRichItemStates states;
        int nTextAlign, nVerticalAlign, nWhiteSpace;
    } rows[] = {
        {States({}), -1, -1, 5},
        {States({&CExtRichItemStates::m_nHover}), 2, 3, 5}, // both "a:hover" rules, the later one last
        {States({&CExtRichItemStates::m_nFocus}), -1, -1, 5},
        {States({&CExtRichItemStates::m_nHover, &CExtRichItemStates::m_nFocus}), 2, 3, 2},
    };
    for (const auto& row : rows)
    {
        pLink->m_states = row.states;
        // A fresh target for each row, because applying rules only adds to what is there and
        // values of the row before would show through.
        CExtRichStyleRule target;
        // A null name means the rules are looked up by the element's own tag.
        sheet.ApplyStyleRules(pLink, nullptr, target, parent);
        EXPECT_EQ(700, target.m_nFontWeight);
        EXPECT_EQ(0, target.m_nFloat) << "the first-line rule applies to every a";
        EXPECT_EQ(row.nTextAlign, target.m_nTextAlign);
        EXPECT_EQ(row.nVerticalAlign, target.m_nVerticalAlign);
        EXPECT_EQ(row.nWhiteSpace, target.m_nWhiteSpace);
    }

    // Another name than the tag; a name without rules changes nothing.
    CExtRichStyleRule target;
    Declare(sheet.GetStyleRuleItem(".warn"), [](CExtRichStyleRule& r) { r.m_clrText = RGB(255, 0, 0); });
    // The name is given without the dot, as the rule is filed. The weight of 700 from the "a"
    // rules must not appear here, since a given name replaces the tag instead of adding to it.
    sheet.ApplyStyleRules(pLink, "warn", target, parent);
    EXPECT_EQ(RGB(255, 0, 0), target.m_clrText);
    EXPECT_EQ(0, target.m_nFontWeight) << "only the named rules";
    // The target still holds the red of the call before, which shows that a lookup without a
    // result does not reset it.
    sheet.ApplyStyleRules(pLink, "none", target, parent);
    EXPECT_EQ(RGB(255, 0, 0), target.m_clrText);
}

// Tells whether a sheet has a variant that the given states would match, by the element's tag or
// by one of its class names. No rule is declared on the variants here: their presence is enough.
TEST(RichLayoutStyleRules, StateRulesByTagAndClassName)
{
    FixedRunLayout sheet;
    sheet.GetStyleRuleItem("a:hover");
    sheet.GetStyleRuleItem(".warn:pressed");
    FixedRunLayout document;
    Item* pRoot = document.AddRoot();
    Item* pLink = document.AddElement(pRoot, "a");
    Item* pBold = document.AddElement(pRoot, "b");
    const CExtRichItemStates hover = States({&CExtRichItemStates::m_nHover});
    const CExtRichItemStates pressed = States({&CExtRichItemStates::m_nPressed});
    EXPECT_TRUE(sheet.HasStateRule(pLink, hover));
    EXPECT_FALSE(sheet.HasStateRule(pLink, pressed));
    EXPECT_FALSE(sheet.HasStateRule(pBold, pressed));
    // The class list hangs on a pointer and is created here before a name can be added. The name
    // goes in without a dot, although the selector was written ".warn:pressed".
    pBold->m_pListClassNames = new CStringList;
    pBold->m_pListClassNames->AddTail("warn");
    EXPECT_TRUE(sheet.HasStateRule(pBold, pressed));

    // Through the item: every attached sheet is asked.
    EXPECT_FALSE(pLink->HasStateRule(hover));
    document.m_listAttachedStyleSheets.AddTail(&sheet);
    EXPECT_TRUE(pLink->HasStateRule(hover));
    // Empty states match no variant, so the attached hover rule gives no answer for them.
    EXPECT_FALSE(pLink->HasStateRule(CExtRichItemStates()));
    // The list holds the address of a sheet on this stack frame, so the attachment ends before
    // either object goes out of scope.
    document.DetachStyleSheets();
}

TEST(RichLayoutStyleRules, ClearDestroysItemsAndRules)
{
    FixedRunLayout layout;
    EXPECT_TRUE(layout.IsEmpty());
    // One selector with a pseudo part leaves two items behind, the base "a" and its variant.
    // Clearing must remove both and also the lookup entries that lead to them, or a later search
    // would return a destroyed item.
    layout.GetStyleRuleItem("a:hover");
    EXPECT_FALSE(layout.IsEmpty());
    layout.AddElement(layout.AddRoot(), "p")->SetId("x");
    layout.Clear(true);
    EXPECT_TRUE(layout.IsEmpty());
    EXPECT_EQ(nullptr, layout.FindStyleRuleItem("a"));
    EXPECT_EQ(nullptr, layout.FindById("x"));
}

// ---- registries and windows ----------------------------------------------------------------

TEST(RichLayoutRegistries, IdsIgnoreCaseNamesDoNot)
{
    // Ids can be registered, found and removed in any mix of cases, while names need the exact
    // spelling: removing "main" leaves "Main" registered.
    FixedRunLayout layout;
    Item* pItem = layout.AddElement(layout.AddRoot(), "p");
    layout.RegisterId("Main", pItem);
    EXPECT_EQ(pItem, layout.FindById("MAIN"));
    EXPECT_EQ(pItem, layout.FindById("main"));
    layout.UnregisterId("mAIN");
    EXPECT_EQ(nullptr, layout.FindById("main"));

    layout.RegisterName("Main", pItem);
    EXPECT_EQ(pItem, layout.FindByName("Main"));
    EXPECT_EQ(nullptr, layout.FindByName("main"));
    layout.UnregisterName("main");
    EXPECT_EQ(pItem, layout.FindByName("Main"));

    // An empty or null id and a null item are refused without an entry, so the maps hold no key
    // that a lookup could not ask for and no null item.
    layout.RegisterSourceId("", pItem);
    layout.RegisterSourceId(nullptr, pItem);
    layout.RegisterDestinationId("d", nullptr);
    EXPECT_TRUE(layout.m_mapSourceIds.IsEmpty());
    EXPECT_TRUE(layout.m_mapDestinationIds.IsEmpty());
    EXPECT_EQ(nullptr, layout.FindById(nullptr));
    EXPECT_EQ(nullptr, layout.FindByName(""));
}

// A binding is kept in two directions, from id to window and from window to id, and is mirrored in
// the element that carries the id. The steps check that the three change together when a window is
// replaced, destroyed or unbound.
TEST(RichLayoutRegistries, BindWindow)
{
    test_support::TestWindow parent(200, 100, false);
    HWND hFirst = ::CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 5, 5, parent, nullptr, nullptr, nullptr);
    HWND hSecond = ::CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 5, 5, parent, nullptr, nullptr, nullptr);
    FixedRunLayout layout;
    Item* pItem = layout.AddElement(layout.AddRoot(), "input");
    pItem->SetId("Preco");

    // The id is compared without regard to case and handed back in lower case, so "Preco", "PRECO"
    // and "preco" are one binding.
    layout.BindWindow("PRECO", hFirst);
    EXPECT_EQ(hFirst, pItem->m_hWndEmbedded);
    EXPECT_EQ(hFirst, layout.FindWindowById("preco"));
    EXPECT_EQ("preco", layout.GetWindowId(hFirst));

    // One id holds one window. Binding the second must also remove the first one's reverse entry,
    // or that window would still report an id it no longer serves.
    layout.BindWindow("preco", hSecond);
    EXPECT_EQ(hSecond, pItem->m_hWndEmbedded);
    EXPECT_EQ("", layout.GetWindowId(hFirst)) << "the window bound before is no longer bound";

    // A handle that is no longer a window unbinds.
    ::DestroyWindow(hSecond);
    // The lookup already rejects the destroyed window, before anything has been unbound; the next
    // call then clears the element and both maps.
    EXPECT_EQ(nullptr, layout.FindWindowById("preco"));
    layout.BindWindow("preco", hSecond);
    EXPECT_EQ(nullptr, pItem->m_hWndEmbedded);
    EXPECT_EQ("", layout.GetWindowId(hSecond));
    EXPECT_TRUE(layout.m_mapWindows.IsEmpty());
    EXPECT_TRUE(layout.m_mapWindowIds.IsEmpty());

    // Bound windows outlive the document's content.
    layout.BindWindow("preco", hFirst);
    layout.Clear(true);
    EXPECT_EQ(hFirst, layout.FindWindowById("preco"));
    // A null handle unbinds even though the element with this id went with the content.
    layout.BindWindow("preco", nullptr);
    EXPECT_EQ(nullptr, layout.FindWindowById("preco"));
    EXPECT_EQ("", layout.GetWindowId(hFirst));
    layout.RepositionWindows(POINT{0, 0}); // nothing bound: nothing to do
    ::DestroyWindow(hFirst);
}

// ---- units -----------------------------------------------------------------------------------

TEST(RichLayoutUnits, ConversionTable)
{
    // Different resolutions across and down let the rows show which axis a conversion used: true
    // picks the 96 dpi across, false the 120 dpi down. They must be in place before the table,
    // whose initialisers already do the conversions.
    FakePmHolder holder(6, 1);
    holder.ApplyScreenDpi(96, 120);
    CExtRichContentLayout layout;
    CExtRichStyleDescription reference;
    // A negative height is GDI's way of giving the character height. The conversions use its size
    // without the sign: 2.5 em of -12 gives 30, not -30.
    reference.m_font.m_lf.lfHeight = -12;
    CExtRichStyleDescription reference20;
    reference20.m_font.m_lf.lfHeight = 20;
    // Rounding differs by unit. Pixels and ex are cut towards zero, so 0.5 gives 0, -4.7 gives -4
    // and 3.9 ex gives 3. Physical units and percentages go to the nearest: 1 cm is 96 / 2.54 =
    // 37.8, hence 38, and 62.5% of 12 is 7.5, hence 8. Results beyond the range of int stop at its
    // limits instead of wrapping.
    const struct
    {
        const char* pszCase;
        int nPixels;
        int nExpected;
    } rows[] = {
        {"12pt at 96 dpi (15.94)", layout.PixelsFromPoints(12, true), 16},
        {"12pt at 120 dpi (19.93)", layout.PixelsFromPoints(12, false), 20},
        {"-12pt", layout.PixelsFromPoints(-12, true), -16},
        {"0.5px", layout.PixelsFromPx(0.5, true), 0},
        {"-4.7px", layout.PixelsFromPx(-4.7, true), -4},
        {"1cm (37.8)", layout.PixelsFromCentimetres(1, true), 38},
        {"1.5in", layout.PixelsFromInches(1.5, true), 144},
        {"1.5in vertically", layout.PixelsFromInches(1.5, false), 180},
        {"1mm (3.78)", layout.PixelsFromMillimetres(1, true), 4},
        {"2.5em at 12", layout.PixelsFromEm(2.5, reference), 30},
        {"2.5__qem at 12", layout.PixelsFromQem(2.5, reference), 30},
        {"150% of 20", layout.PixelsFromPercent(150, reference20), 30},
        {"54% of 12 (6.48)", layout.PixelsFromPercent(54, reference), 6},
        {"62.5% of 12 (7.5, half up)", layout.PixelsFromPercent(62.5, reference), 8},
        {"3.9ex", layout.PixelsFromEx(3.9, true), 3},
        {"1pc", layout.PixelsFromPicas(1, true), 16},
        {"1e30px", layout.PixelsFromPx(1e30, true), INT_MAX},
        {"-1e30in", layout.PixelsFromInches(-1e30, true), INT_MIN},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.nExpected, row.nPixels) << row.pszCase;
}

// ---- text runs --------------------------------------------------------------------------------

class RichLayoutTextRuns : public ::testing::Test
{
protected:
    void SetUp() override { m_pProviderBefore = CExtTextServices::SetProvider(nullptr); }
    void TearDown() override { CExtTextServices::SetProvider(m_pProviderBefore); }

    // What GDI draws for the text at x, y on a fresh surface, with a
    // transparent background.
    void DrawReference(int x, int y, const char* pszText)
    {
        ::SetBkMode(m_dcExpected, TRANSPARENT);
        ::TextOutA(m_dcExpected, x, y, pszText, static_cast<int>(std::strlen(pszText)));
    }

    DibDC m_dc{160, 40};
    DibDC m_dcExpected{160, 40};
    CExtTextServices* m_pProviderBefore = nullptr;
};

TEST_F(RichLayoutTextRuns, PlainRunsAreGdiRuns)
{
    CExtRichContentLayout layout;
    // Starts at 1, 1 so that a call which leaves the size alone cannot pass for one that sets it.
    SIZE size = {1, 1}, sizeExpected = {0, 0};
    ::GetTextExtentPoint32A(m_dc, "Lance", 5, &sizeExpected);
    // A length of -1 means up to the terminating null.
    layout.MeasureTextRun(size, m_dc, "Lance", -1);
    EXPECT_EQ(sizeExpected.cx, size.cx);
    EXPECT_EQ(sizeExpected.cy, size.cy);
    for (int nLength : {0, -1})
    {
        layout.MeasureTextRun(size, m_dc, "", nLength);
        EXPECT_EQ(0, size.cx);
    }
    // Without a device context there is nothing to measure with; the size is set to zero instead
    // of keeping the last result.
    layout.MeasureTextRun(size, nullptr, "Lance", 5);
    EXPECT_EQ(0, size.cy);
    EXPECT_FALSE(layout.DrawTextRun(m_dc, 0, 0, "", -1));
    EXPECT_FALSE(layout.DrawTextRun(m_dc, 0, 0, nullptr, 3));

    ::SetBkMode(m_dc, OPAQUE);
    ::SetBkColor(m_dc, RGB(0, 0, 255));
    // The length cuts the string, so only "Lance" is drawn. The opaque blue background set before
    // would fill the character cells if the run did not switch to transparent, and the comparison
    // below would fail.
    EXPECT_TRUE(layout.DrawTextRun(m_dc, 3, 4, "Lance de 9,5", 5));
    EXPECT_EQ(OPAQUE, ::GetBkMode(m_dc)) << "the background mode comes back";
    DrawReference(3, 4, "Lance");
    EXPECT_EQ(m_dcExpected.Pixels(), m_dc.Pixels()) << "drawn without a background";
    // Two untouched surfaces would also be equal, so this makes sure that something was drawn.
    EXPECT_FALSE(m_dc.IsBlank());
}

TEST_F(RichLayoutTextRuns, ThemedRunsGoThroughTheVisualStyles)
{
    FakeTextServices services;
    services.m_clrFill = RGB(255, 0, 0);
    FakePmHolder xp(5, 1);
    CExtRichContentLayout layout;
    layout.pszThemeClassList = L"BUTTON";
    layout.nThemePartId = 4;
    layout.nThemeStateId = 3;

    SIZE size = {0, 0};
    // The 40 x 13 come from the fake engine, not from the font, and the pixel checks below build
    // on them.
    layout.MeasureTextRun(size, m_dc, "Lance", 5);
    EXPECT_EQ(40, size.cx);
    EXPECT_EQ(13, size.cy);
    // Without prefix handling an ampersand in the text is measured and drawn as itself, not as an
    // underline mark.
    EXPECT_EQ(static_cast<DWORD>(DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX), services.m_dwLastTextFlags);
    EXPECT_EQ((std::vector<std::string>{"open", "extent 4/3 Lance calc", "close"}), services.m_calls);
    // No theme window was set on the layout, so the desktop window is used to open the theme.
    EXPECT_EQ(::GetDesktopWindow(), services.m_hWndOpened);

    services.m_calls.clear();
    // Drawing first measures the run to get its rectangle, and that step opens and closes the
    // theme by itself; hence two open and close pairs in the call list.
    EXPECT_TRUE(layout.DrawTextRun(m_dc, 10, 20, "Lance", 5));
    EXPECT_EQ((std::vector<std::string>{"open", "extent 4/3 Lance calc", "close", "open", "draw 4/3 Lance", "close"}),
              services.m_calls);
    EXPECT_EQ(static_cast<DWORD>(DT_SINGLELINE | DT_NOPREFIX), services.m_dwLastTextFlags);
    // Pixels read as 0xRRGGBB, while a COLORREF keeps red in the low byte, so RGB(255, 0, 0)
    // appears as 0xFF0000. The last pixel of the run is at 10 + 40 - 1 = 49 and 20 + 13 - 1 = 32.
    EXPECT_EQ(0xFF0000u, m_dc.Pixel(10, 20));
    EXPECT_EQ(0xFF0000u, m_dc.Pixel(49, 32));
    EXPECT_EQ(0xFFFFFFu, m_dc.Pixel(50, 20)) << "the run is 40 x 13 at 10, 20";

    // A theme that was open already stays open.
    services.m_calls.clear();
    services.SetOpen(true);
    // Only a theme opened by the call itself is closed by it, so neither an open nor a close may
    // appear here.
    layout.MeasureTextRun(size, m_dc, "Lance", 5);
    EXPECT_EQ((std::vector<std::string>{"extent 4/3 Lance calc"}), services.m_calls);
}

TEST_F(RichLayoutTextRuns, ExtendedThemedTextDrawsThroughASurface)
{
    FakeTextServices services;
    services.m_clrFill = RGB(0, 128, 0);
    FakePmHolder vista(6, 1);
    DTTOPTS options = {};
    // Only the shadow type is asked for. The structure size and the text colour are left out on
    // purpose, since the layout has to fill them in before the engine sees the options.
    options.dwFlags = DTT_SHADOWTYPE;
    CExtRichContentLayout layout;
    layout.pszThemeClassList = L"BUTTON";
    // An arbitrary value, not a real window; it only has to arrive at the fake engine unchanged.
    layout.hWndTheme = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1234));
    layout.dwThemeOpenFlags = 2;
    layout.pThemeTextOptions = &options;
    ::SetTextColor(m_dc, RGB(10, 20, 30));

    EXPECT_TRUE(layout.DrawTextRun(m_dc, 100, 5, "Lance", 5));
    EXPECT_EQ((std::vector<std::string>{"open-ex", "extent 0/0 Lance calc", "close", "open-ex", "draw-ex 0/0 Lance",
                                        "close"}),
              services.m_calls);
    EXPECT_EQ(layout.hWndTheme, services.m_hWndOpened);
    EXPECT_EQ(2u, services.m_dwOpenFlags);
    EXPECT_EQ(sizeof(DTTOPTS), services.m_options.dwSize);
    EXPECT_EQ(static_cast<DWORD>(DTT_SHADOWTYPE | DTT_TEXTCOLOR), services.m_options.dwFlags);
    // The options named no colour, so the text colour of the device context is passed on with its
    // flag.
    EXPECT_EQ(RGB(10, 20, 30), services.m_options.crText);
    // What the surface received lands on the run's rectangle, nothing else.
    EXPECT_EQ(0x008000u, m_dc.Pixel(100, 5));
    // The far corner of the run: 100 + 40 - 1 = 139 and 5 + 13 - 1 = 17.
    EXPECT_EQ(0x008000u, m_dc.Pixel(139, 17));
    EXPECT_EQ(0xFFFFFFu, m_dc.Pixel(99, 5));
    EXPECT_EQ(0xFFFFFFu, m_dc.Pixel(140, 17));
    EXPECT_EQ(0xFFFFFFu, m_dc.Pixel(100, 18));
}

TEST_F(RichLayoutTextRuns, WithoutVisualStylesRunsFallBackToGdi)
{
    FakeTextServices services;
    CExtRichContentLayout layout;
    layout.pszThemeClassList = L"WINDOW"; // opens nothing
    SIZE size = {0, 0}, sizeExpected = {0, 0};
    ::GetTextExtentPoint32A(m_dc, "Lote", 4, &sizeExpected);
    {
        FakePmHolder xp(5, 1);
        layout.MeasureTextRun(size, m_dc, "Lote", 4);
        EXPECT_EQ(sizeExpected.cx, size.cx);
        // A theme that did not open is neither measured with nor closed, so the attempt to open it
        // is the only call.
        EXPECT_EQ((std::vector<std::string>{"open"}), services.m_calls);
        EXPECT_TRUE(layout.DrawTextRun(m_dc, 2, 2, "Lote", 4));
        DrawReference(2, 2, "Lote");
        EXPECT_EQ(m_dcExpected.Pixels(), m_dc.Pixels());

        // The engine opens but fails to measure.
        layout.pszThemeClassList = L"BUTTON";
        // Opening succeeds this time and the failure comes from the measuring call. The result
        // must still be GDI's size, not whatever the failed call left behind.
        services.m_hrExtent = E_FAIL;
        layout.MeasureTextRun(size, m_dc, "Lote", 4);
        EXPECT_EQ(sizeExpected.cx, size.cx);
        services.m_hrExtent = S_OK;
    }
    // Windows 2000: no visual styles at all.
    FakePmHolder w2k(5, 0);
    // Emptied once for both checks that follow, so the last one also covers the Windows 2000 step.
    services.m_calls.clear();
    layout.MeasureTextRun(size, m_dc, "Lote", 4);
    EXPECT_EQ(sizeExpected.cx, size.cx);
    EXPECT_TRUE(services.m_calls.empty());
    // A rotated document never uses them.
    FakePmHolder xp(5, 1);
    // The theme class and system version would allow the visual styles here; the rotation of 90
    // degrees alone rules them out.
    CExtRichContentLayout rotated(nullptr, TEXT_KIND_MARKUP, 90);
    rotated.pszThemeClassList = L"BUTTON";
    rotated.MeasureTextRun(size, m_dc, "Lote", 4);
    EXPECT_TRUE(services.m_calls.empty());
}

TEST_F(RichLayoutTextRuns, EmbossedRuns)
{
    TextDrawOptions options;
    options.clrHighlight = RGB(255, 0, 0);
    options.clrShadow = RGB(0, 0, 255);
    options.nHighlightOffsetX = 1;
    // The shadow is expected at 11, 7 for a run at 10, 5: 2 down from this offset, and 1 across
    // although no horizontal shadow offset is set here.
    options.nShadowOffsetY = 2;
    ::SetTextColor(m_dc, RGB(0, 255, 0));

    // Rotated: twice, highlight first, each at its offset from the run.
    CExtRichContentLayout rotated(nullptr, TEXT_KIND_MARKUP, 90);
    rotated.pOptions = &options;
    EXPECT_TRUE(rotated.DrawTextRun(m_dc, 10, 5, "Lance", 5));
    EXPECT_EQ(RGB(0, 255, 0), ::GetTextColor(m_dc)) << "the text colour comes back";
    ::SetBkMode(m_dcExpected, TRANSPARENT);
    ::SetTextColor(m_dcExpected, options.clrHighlight);
    ::TextOutA(m_dcExpected, 11, 5, "Lance", 5);
    ::SetTextColor(m_dcExpected, options.clrShadow);
    ::TextOutA(m_dcExpected, 11, 7, "Lance", 5);
    EXPECT_EQ(m_dcExpected.Pixels(), m_dc.Pixels());

    // Unrotated: through DrawStateA, in the run's measured size.
    m_dc.Clear();
    // Both surfaces are wiped, since the rotated run left its two copies on each of them.
    m_dcExpected.Clear();
    CExtRichContentLayout layout;
    layout.pOptions = &options;
    EXPECT_TRUE(layout.DrawTextRun(m_dc, 10, 5, "Lance", 5));
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(m_dcExpected, "Lance", 5, &size);
    ::SetTextColor(m_dcExpected, RGB(0, 255, 0));
    ::DrawStateA(m_dcExpected, nullptr, nullptr, reinterpret_cast<LPARAM>("Lance"), 5, 10, 5, size.cx, size.cy,
                 options.nStateFlags | DST_TEXT);
    // The layout must pass the state flags of the options on to DrawStateA and use the run's GDI
    // extent as the size, or the pixels would differ from the direct call.
    EXPECT_EQ(m_dcExpected.Pixels(), m_dc.Pixels());
    EXPECT_FALSE(m_dc.IsBlank());
}

// ---- content, layout and style sheets ---------------------------------------------------------------

TEST(RichLayoutContent, SetContentSwitchesOnTheKind)
{
    FixedRunLayout layout;
    // A root makes the document non-empty, so a failed call that had already cleared the old
    // content would be noticed.
    layout.AddRoot();
    PFNEXTDETECTTEXTFORMATKIND pfnBefore = g_pfnDetectTextFormatKind;
    // Detection goes through a global function pointer. Without one the kind cannot be found out
    // and the call fails; the pointer is put back at once because the later rows detect again.
    g_pfnDetectTextFormatKind = nullptr;
    EXPECT_FALSE(layout.SetContent("<html>x", TEXT_KIND_DETECT));
    g_pfnDetectTextFormatKind = pfnBefore;
    EXPECT_FALSE(layout.IsEmpty()) << "left unchanged";
    EXPECT_FALSE(layout.SetContent("x", 4));
    EXPECT_FALSE(layout.IsEmpty());

    // Leading blanks and upper-case tags do not keep the text from being recognised as markup.
    EXPECT_TRUE(layout.SetContent("  <HTML><b>x</b>", TEXT_KIND_DETECT));
    EXPECT_EQ(CExtRichContentLayout::CONTENT_MARKUP, layout.m_nContentKind);
    EXPECT_TRUE(layout.SetContent("p { color: red }", TEXT_KIND_STYLE_SHEET));
    EXPECT_EQ(CExtRichContentLayout::CONTENT_STYLE_SHEET, layout.m_nContentKind);
    EXPECT_TRUE(layout.SetContent("plain", TEXT_KIND_DETECT));
    EXPECT_EQ(CExtRichContentLayout::CONTENT_PLAIN, layout.m_nContentKind);

    CExtRichContentLayout fresh;
    EXPECT_EQ(CExtRichContentLayout::CONTENT_NONE, fresh.m_nContentKind);
    EXPECT_EQ("    ", fresh.m_strTabReplacement);
    EXPECT_EQ(CExtRichContentLayout::LAYOUT_TRIM_LAST_LEADING | CExtRichContentLayout::LAYOUT_HALFTONE_STRETCHING,
              fresh.m_nLayoutOptions);
}

TEST(RichLayoutContent, LayoutAttachesTheSheetsOfTheDocument)
{
    DibDC dc(10, 10);
    FixedRunLayout layout;
    // Layout stops before attaching any sheet while the document is empty, so both the rectangle
    // and the list stay empty.
    layout.Layout(dc, RECT{0, 0, 100, 50});
    EXPECT_TRUE(::IsRectEmpty(&layout.m_rcLayout)) << "an empty document does nothing";
    EXPECT_TRUE(layout.m_listAttachedStyleSheets.IsEmpty());

    Item* pRoot = layout.AddRoot();
    layout.Layout(dc, RECT{0, 0, 100, 50});
    EXPECT_EQ(100, layout.m_rcLayout.right);
    ASSERT_EQ(2, layout.m_listAttachedStyleSheets.GetCount()) << "the default sheet and its own rules";
    // The default sheet lives in the global object container under this key. The kind is asserted
    // before the cast below, which does no check of its own.
    CExtRichDocObjectBase* pDefault = GetGlobalRichDocObjectContainer().FindObject("$-default-css-$");
    ASSERT_TRUE(pDefault != nullptr && pDefault->IsLayoutKeeper());
    EXPECT_EQ(&static_cast<CExtRichDocObjectLayoutKeeper*>(pDefault)->GetLayout(),
              layout.m_listAttachedStyleSheets.GetHead());
    EXPECT_EQ(&layout, layout.m_listAttachedStyleSheets.GetTail());

    // A linked sheet that cannot be found marks its link.
    Item* pLink = layout.AddItem(Item::ITEM_LINK, pRoot, "link");
    // The quotes, blanks and capitals are part of the stored values, so the type must be compared
    // after trimming and without regard to case for this link to count as a style sheet.
    FixedRunLayout::AddAttribute(pLink, "type", " 'TEXT/CSS' ");
    FixedRunLayout::AddAttribute(pLink, "rel", "stylesheet");
    FixedRunLayout::AddAttribute(pLink, "href", "\"leilao.css\"");
    Item* pIcon = layout.AddItem(Item::ITEM_LINK, pRoot, "link");
    FixedRunLayout::AddAttribute(pIcon, "type", "text/css");
    // Same type as the other link but another relation, so it must be passed over and its parse
    // status left at 0.
    FixedRunLayout::AddAttribute(pIcon, "rel", "icon");
    FixedRunLayout::AddAttribute(pIcon, "href", "x.ico");
    // Linked sheets are looked for among the head elements. These items were not made by parsing,
    // so they are entered by hand.
    layout.m_listHeadElements.AddTail(pLink);
    layout.m_listHeadElements.AddTail(pIcon);
    EXPECT_EQ(0, layout.AttachLinkedStyleSheets(false, false));
    EXPECT_EQ(1, layout.AttachLinkedStyleSheets(true, true));
    EXPECT_EQ(Item::PARSE_STYLE_SHEET_NOT_FOUND, pLink->m_nParseStatus);
    EXPECT_EQ(0, pIcon->m_nParseStatus);
}

// Answers the scroll-bar query with a fixed type.
class ScrollBarTypeListener : public CExtRichContentEvents
{
public:
    explicit ScrollBarTypeListener(int nType) : m_nType(nType) {}
    int QueryItemScrollBarType(CExtRichContentItem*) override { return m_nType; }
    int m_nType;
};

TEST(RichLayoutScrollBars, TypesAndExtents)
{
    FixedRunLayout layout;
    Item* pRoot = layout.AddRoot();
    Item* pBox = layout.AddElement(pRoot, "div");
    Item* pInner = layout.AddElement(pBox, "div");
    // An item's own type decides unless it is 0, which asks the listeners, or 1, which asks the
    // parent. In the row 0, 3, 1 the inner box takes 3 from its parent and the listener's 4 is not
    // used. In the row of ones the question climbs to the root and on to the listener, whose 1
    // names no type, so the classic type 2 results.
    const struct
    {
        int nRootType, nBoxType, nInnerType, nListener;
        int nExpected;
    } rows[] = {
        {0, 0, 0, 0, 2}, // the host decides; nobody answers: classic
        {0, 0, 0, 4, 4}, // a listener wants full pop-over bars
        {0, 3, 0, 4, 4}, // 0: the listeners again
        {0, 3, 1, 4, 3}, // 1: the parent's type
        {1, 1, 1, 1, 2}, // up to the root, whose parent is the host: 1 is no answer
        {5, 2, 1, 0, 2},
    };
    for (const auto& row : rows)
    {
        pRoot->GetStyle().m_nScrollBarType = row.nRootType;
        pBox->GetStyle().m_nScrollBarType = row.nBoxType;
        pInner->GetStyle().m_nScrollBarType = row.nInnerType;
        ScrollBarTypeListener listener(row.nListener);
        layout.AddListener(&listener);
        EXPECT_EQ(row.nExpected, pInner->GetScrollBarType()) << row.nRootType << row.nBoxType << row.nInnerType;
        // The listener lives for one pass of the loop and the layout keeps its address, so it must
        // be removed here. The check above is not a fatal one, so this line is reached even when
        // it fails.
        layout.RemoveListener(&listener);
    }

    pInner->GetStyle().m_nScrollBarType = 2;
    // Classic bars take the system's sizes: the height of a horizontal bar and the width of a
    // vertical one.
    EXPECT_EQ(::GetSystemMetrics(SM_CYHSCROLL), pInner->GetHorizontalScrollBarHeight());
    EXPECT_EQ(::GetSystemMetrics(SM_CXVSCROLL), pInner->GetVerticalScrollBarWidth());
    pInner->GetStyle().m_nScrollBarType = 3;
    EXPECT_EQ(0, pInner->GetHorizontalScrollBarHeight()) << "pop-over bars take no room";
    EXPECT_EQ(0, pInner->GetVerticalScrollBarWidth());

    FixedRunLayout rotated(270);
    Item* pRotated = rotated.AddRoot();
    pRotated->GetStyle().m_nScrollBarType = 2;
    // In a document rotated by 270 degrees the classic type 2 set on the root does not stand; it
    // becomes 5, which takes no room either.
    EXPECT_EQ(5, pRotated->GetScrollBarType());
    EXPECT_EQ(0, pRotated->GetVerticalScrollBarWidth());
}

} // namespace
