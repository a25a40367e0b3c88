// Every theme legible: each part that carries text or a glyph, painted by its
// real painter with a sample label into a memory DC, against the ink the
// painter draws it in. The background is the median of the pixels under the
// label painted without it; the ink is the text colour the painter sets (for
// glyphs, the painted glyph pixel that stands out most; for a glyph's body,
// the colour most of its painted pixels have, as the eye reads a thin glyph
// with soft edges or a shade). Every theme's text must reach a contrast
// ratio of 4.5:1 (relative luminance), glyphs 3:1.
// Disabled states, meant to read weaker, need 1.5:1; an inactive bar caption
// is text like any other (also where the theme draws it in the platform's
// inactive caption colours).
#include <gtest/gtest.h>

#include "button_paint_support.h"
#include "ribbon_stand_ins.h"
#include "test_tab_strip.h"

#include "toolkit/theme/core/paint_bar_data.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/scroll_bar_skin.h"
#include "toolkit/theme/core/tab_services.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace text_contrast_test {

namespace {

using namespace button_paint;
using namespace ribbon_stand_ins;

const char kLabel[] = "Lances";
constexpr int kCx = 160;
constexpr int kCy = 100;

double Channel(int v)
{
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(COLORREF clr)
{
    return 0.2126 * Channel(GetRValue(clr)) + 0.7152 * Channel(GetGValue(clr)) + 0.0722 * Channel(GetBValue(clr));
}

double Contrast(COLORREF a, COLORREF b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A tab strip as the painters see it, named as the toolkit's so that the
// themes treat it as one, on a window lent to it.
class CExtTabWnd : public theme_test::CTestTabStripT<CWnd>
{
    DECLARE_DYNAMIC(CExtTabWnd)
public:
    CExtTabWnd()
    {
        m_nCount = 3;
        m_bHasSelected = true;
    }
    ~CExtTabWnd() override { m_hWnd = nullptr; }
    int GetTabItemIndex(const void*) override { return 0; }
};
IMPLEMENT_DYNAMIC(CExtTabWnd, CWnd)

// A status bar of one pane of the main group.
class CExtStatusControlBar : public CObject, public CExtStatusBarThemeServices
{
    DECLARE_DYNAMIC(CExtStatusControlBar)
public:
    bool IsThemedPainting() override { return true; }
    int CommandToPaneIndex(UINT) override { return 0; }
    bool GetPaneRect(int, RECT& rc) override
    {
        rc = RECT{10, 30, 150, 53};
        return true;
    }
    int GetPaneCount() const override { return 1; }
    int GetPaneDrawKind(int) const override { return 1; }
    bool IsDisabledPaneTextHidden() const override { return false; }
};
IMPLEMENT_DYNAMIC(CExtStatusControlBar, CObject)

// The objects the painters are handed: a ribbon page with a group and a
// button in it, a tab strip, a status bar, a docked bar and a window in a
// frame (whose background is the dialog background).
struct Scene
{
    Scene()
    {
        group.m_pBar = &page;
        group.m_pNode = &node;
        group.m_rc = RECT{4, 4, 156, 96};
        button.m_pBar = &page;
        button.m_pParent = &group;
        button.m_pNode = &buttonNode;
        button.m_nLayoutKind = 2;
        button.m_rc = RECT{10, 20, 110, 42};
        group.m_arrChildren.push_back(&button);
        page.m_arrGroups.push_back(&group);
        pFrame->Create(nullptr, "contrast", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300));
        child.Create(AfxRegisterWndClass(0), nullptr, WS_CHILD | WS_VISIBLE, CRect(20, 20, 20 + kCx, 20 + kCy), pFrame,
                     1);
        tabs.m_hWnd = child.GetSafeHwnd();
        bar.LendWindow(child.GetSafeHwnd());
    }
    ~Scene()
    {
        tabs.m_hWnd = nullptr;
        bar.LendWindow(nullptr);
        child.DestroyWindow();
        pFrame->DestroyWindow(); // deletes itself
    }

    CExtRibbonPage page;
    CExtRibbonNode node;
    CExtRibbonNode buttonNode;
    CExtRibbonButtonGroup group;
    CExtRibbonButton button;
    CExtTabWnd tabs;
    CExtStatusControlBar status;
    CExtControlBar bar;
    CFrameWnd* pFrame = new CFrameWnd;
    CWnd child;
    CPlainOwner plain;
    CButton pushButton; // a dialog's push button, as the themes see it
    CExtRibbonBar ribbonBar;
    CExtBarButton tabButton; // a page tab of that ribbon
};

enum class Kind
{
    Text,
    Glyph,
    GlyphBody,
    Disabled
};

// Paints the part; pszLabel nullptr: without its label (or glyph). False:
// the theme does not paint this part itself.
using PaintPart = std::function<bool(CExtPaintManager& pm, Scene& scene, CDC& dc, const char* pszLabel)>;

struct Part
{
    const char* pszName;
    Kind eKind;
    PaintPart paint;
};

HFONT NormalFont(CExtPaintManager& pm)
{
    return HFONT(pm.m_FontNormal.GetSafeHandle());
}

bool RibbonGroupBody(CExtPaintManager& pm, Scene& s, CDC& dc)
{
    s.group.m_strText = "";
    pm.PaintRibbonGroup(dc, s.group.m_rc, &s.group);
    return true;
}

bool RibbonButton(CExtPaintManager& pm, Scene& s, CDC& dc, const char* pszLabel, bool bHover)
{
    RibbonGroupBody(pm, s, dc);
    s.button.m_strText = pszLabel != nullptr ? pszLabel : "";
    s.button.m_bHover = bHover;
    CExtPaintManager::PushButtonPaintData data(&s.button, true, s.button.m_rc, s.button.m_strText, nullptr, true,
                                               bHover, false, false, true, false, false, false, 0);
    pm.PaintPushButtonPart(dc, data);
    return true;
}

bool TabItem(CExtPaintManager& pm, Scene& s, CDC& dc, const char* pszLabel, bool bSelected, bool bHover, bool bEnabled,
             bool bMdi = false)
{
    s.tabs.m_bMdi = bMdi;
    const RECT rcClient = {0, 0, kCx, kCy};
    const RECT rcItems = {0, 0, kCx, 28};
    const RECT rcBorder = {0, 26, kCx, 28};
    s.tabs.m_bItemEnabled = bEnabled;
    s.tabs.m_nHover = bHover ? 0 : -1;
    pm.PaintTabClientArea(dc, rcClient, rcItems, rcBorder, 0, false, &s.tabs);
    const RECT rcItem = {20, 4, 120, 27};
    pm.PaintTabItem(dc, rcItems, true, true, bSelected, true, false, false, false, rcItem, 100, 23, NormalFont(pm),
                    pszLabel != nullptr ? pszLabel : "", nullptr, &s.tabs, 0, COLORREF(-1), COLORREF(-1), COLORREF(-1),
                    COLORREF(-1), COLORREF(-1), false);
    return true;
}

bool PushButton(CExtPaintManager& pm, Scene& s, CDC& dc, const char* pszLabel, bool bHover, bool bPushed, bool bEnabled,
                bool bDefault)
{
    pm.PaintDockerBackground(true, &dc, &s.child);
    CExtPaintManager::PushButtonPaintData data(&s.pushButton, true, RECT{20, 30, 140, 60},
                                               pszLabel != nullptr ? pszLabel : "", nullptr, false, bHover, bPushed,
                                               false, bEnabled, true, false, bDefault, DT_CENTER, NormalFont(pm));
    pm.PaintPushButtonPart(dc, data);
    return true;
}

bool CheckOrRadio(CExtPaintManager& pm, Scene& s, CDC& dc, const char* pszLabel, bool bRadio, bool bEnabled)
{
    pm.PaintDockerBackground(true, &dc, &s.child);
    CExtPaintManager::CheckRadioPaintData data(&s.plain, bEnabled ? 1 : 10, false, false, RECT{10, 30, 150, 52},
                                               pszLabel != nullptr ? pszLabel : "", false, false, bEnabled, false,
                                               DT_LEFT | DT_VCENTER | DT_SINGLELINE, NormalFont(pm), false);
    if (bRadio)
        pm.PaintRadioButton(dc, data);
    else
        pm.PaintCheckButton(dc, data);
    return true;
}

// An unselected page tab of a ribbon whose tab row the theme fills (off
// glass, in the frame's active or inactive look).
bool RibbonTab(CExtPaintManager& pm, Scene& s, CDC& dc, const char* pszLabel, bool bActiveFrame)
{
    s.ribbonBar.m_bCaptionActive = bActiveFrame;
    s.ribbonBar.m_nTabRowHeight = 26;
    s.tabButton.m_pBar = &s.ribbonBar;
    s.tabButton.m_rc = RECT{20, 22, 110, 46};
    const RECT rcClient = {0, 0, kCx, kCy};
    const RECT rcTabRow = {0, 20, kCx, 46};
    pm.PaintRibbonTabRowBackground(dc, rcClient, rcTabRow, rcTabRow, &s.ribbonBar, 0);
    pm.PaintRibbonTabButton(dc, rcTabRow, false, s.tabButton.m_rc, NormalFont(pm), pszLabel != nullptr ? pszLabel : "",
                            nullptr, &s.tabButton, 0, COLORREF(-1), COLORREF(-1), COLORREF(-1), COLORREF(-1),
                            COLORREF(-1));
    return true;
}

bool CaptionTitle(CExtPaintManager& pm, CDC& dc, const char* pszLabel, bool bGradientEnd)
{
    if (pm.IsKindOf(RUNTIME_CLASS(CExtPaintManagerOffice2007_Impl)))
        return false;
    const RECT rcCaption = {0, 30, kCx, 52};
    dc.FillSolidRect(&rcCaption, pm.GetColor(bGradientEnd ? COLOR_GRADIENTACTIVECAPTION : COLOR_ACTIVECAPTION));
    const std::string strTitle = std::string("Leil\xE3o - ") + (pszLabel != nullptr ? pszLabel : "");
    pm.PaintRibbonCaptionText(dc, true, strTitle.c_str(), rcCaption, " - ", nullptr, 0);
    return true;
}

// The title the skinned themes draw into their own caption images (the
// frame's caption as the skin paints it), its second part after " - ".
bool SkinnedCaptionTitle(CExtPaintManager& pm, Scene& s, CDC& dc, const char* pszLabel)
{
    if (!pm.IsKindOf(RUNTIME_CLASS(CExtPaintManagerOffice2007_Impl)))
        return false;
    const RECT rcNone = {0, 0, 0, 0};
    pm.NcFramePaint(dc, nullptr, "", DT_VCENTER | DT_SINGLELINE, RECT{0, 0, kCx, kCy}, RECT{4, 30, kCx - 4, kCy - 4},
                    rcNone, rcNone, rcNone, rcNone, rcNone, rcNone, true, true, false, 1, 1, 1, 1, s.pFrame);
    const std::string strTitle = std::string("Sala - ") + (pszLabel != nullptr ? pszLabel : "");
    pm.PaintRibbonCaptionText(dc, true, strTitle.c_str(), RECT{4, 4, kCx - 4, 26}, " - ", nullptr, 0);
    return true;
}

// The quick-access bar's customize arrow, normal, on the frame's caption
// (where the bar stands above the ribbon) or on the band below the ribbon;
// without the label the button is left out. False: the theme draws the
// button as a plain push button (no glyph of its own while not hovered).
bool QuickAccessExpand(CExtPaintManager& pm, Scene& s, CDC& dc, const char* pszLabel, bool bInCaption)
{
    if (!pm.IsKindOf(RUNTIME_CLASS(CExtPaintManagerOffice2007_Impl)))
        return false;
    s.ribbonBar.m_bQuickAccessAbove = bInCaption;
    s.tabButton.m_pBar = &s.ribbonBar;
    s.tabButton.m_rc = RECT{60, 4, 73, 26};
    s.tabButton.m_bHover = false;
    const RECT rcNone = {0, 0, 0, 0};
    if (bInCaption)
        pm.NcFramePaint(dc, nullptr, "", DT_VCENTER | DT_SINGLELINE, RECT{0, 0, kCx, kCy},
                        RECT{4, 30, kCx - 4, kCy - 4}, rcNone, rcNone, rcNone, rcNone, rcNone, rcNone, true, true,
                        false, 1, 1, 1, 1, s.pFrame);
    else
        pm.PaintRibbonQuickAccessBarBelowBackground(dc, RECT{0, 0, kCx, 30}, &s.ribbonBar);
    if (pszLabel != nullptr)
        pm.PaintQuickAccessExpandButton(dc, &s.tabButton);
    s.ribbonBar.m_bQuickAccessAbove = true;
    return true;
}

// A skinned frame's caption with its help, minimize and close buttons in
// their normal state (the frame active or not); without the label no
// buttons.
bool CaptionButtons(CExtPaintManager& pm, Scene& s, CDC& dc, const char* pszLabel, bool bActive)
{
    if (!pm.IsKindOf(RUNTIME_CLASS(CExtPaintManagerOffice2007_Impl)))
        return false;
    const RECT rcNone = {0, 0, 0, 0};
    const bool bButtons = pszLabel != nullptr;
    const RECT rcHelp = bButtons ? RECT{60, 4, 85, 26} : rcNone;
    const RECT rcMinimize = bButtons ? RECT{90, 4, 115, 26} : rcNone;
    const RECT rcClose = bButtons ? RECT{120, 4, 145, 26} : rcNone;
    pm.NcFramePaint(dc, nullptr, "", DT_VCENTER | DT_SINGLELINE, RECT{0, 0, kCx, kCy}, RECT{4, 30, kCx - 4, kCy - 4},
                    rcNone, rcNone, rcHelp, rcMinimize, rcNone, rcClose, bActive, true, false, 1, 1, 1, 1, s.pFrame);
    return true;
}

// A header control's item, pressed (and hovered, or sorted).
bool HeaderItem(CExtPaintManager& pm, CDC& dc, const char* pszLabel, bool bHover, bool bSorted)
{
    const RECT rcHeader = {0, 30, kCx, 52};
    pm.PaintHeaderCtrlBackground(dc, rcHeader, nullptr);
    const RECT rcNone = {0, 0, 0, 0};
    CExtCmdIcon icon;
    pm.PaintHeaderCtrlItem(dc, RECT{10, 30, 140, 52}, RECT{13, 32, 137, 50}, rcNone, RECT{14, 32, 110, 50},
                           RECT{116, 30, 131, 52}, rcNone, rcNone, bSorted, true, 0, 1, icon, icon, bHover, true, false,
                           pszLabel != nullptr ? pszLabel : "", nullptr);
    return true;
}

// A scroll bar across the surface with the first arrow's glyph; without the
// label the skin's first-arrow glyphs are left out. False: the theme paints
// scroll bars with the platform's frame controls, not a skin of its own.
bool ScrollBarGlyph(CExtPaintManager& pm, CDC& dc, const char* pszLabel, bool bHorz, bool bFirstSkinSet)
{
    using Skin = CExtPaintManager::SCROLLBARSKINDATA;
    Skin* pSkin = pm.GetScrollBarSkinData(bHorz, nullptr, 0, bFirstSkinSet);
    if (pSkin == nullptr)
        return false;
    CExtPaintManager::PAINTSCROLLBARDATA data;
    data.m_bHorzBar = bHorz;
    data.m_bEnabled = true;
    data.m_bFirstSkinSet = bFirstSkinSet;
    data.m_nHotPart = -1;
    auto span = [bHorz](int nFrom, int nTo) {
        return bHorz ? RECT{10 + nFrom, 40, 10 + nTo, 57} : RECT{70, nFrom, 87, nTo};
    };
    const int nLength = bHorz ? 140 : kCy;
    data.m_rcClient = span(0, nLength);
    data.m_rcArrowFirst = span(0, 17);
    data.m_rcArrowSecond = span(nLength - 17, nLength);
    data.m_rcTrack = span(17, nLength - 17);
    data.m_rcThumb = span(40, 60);
    data.m_rcPageBefore = span(17, 40);
    data.m_rcPageAfter = span(60, nLength - 17);
    CExtBitmapCache arrKept[Skin::STATE_COUNT];
    if (pszLabel == nullptr)
        for (int nState = 0; nState < Skin::STATE_COUNT; ++nState)
        {
            arrKept[nState] = pSkin->m_arrBmpParts[nState][Skin::PART_GLYPH_FIRST];
            pSkin->m_arrBmpParts[nState][Skin::PART_GLYPH_FIRST].Empty();
        }
    pm.PaintScrollBar(dc, data);
    if (pszLabel == nullptr)
        for (int nState = 0; nState < Skin::STATE_COUNT; ++nState)
            pSkin->m_arrBmpParts[nState][Skin::PART_GLYPH_FIRST] = arrKept[nState];
    return true;
}

const std::vector<Part>& Parts()
{
    static const std::vector<Part> s_parts = {
        {"ribbon label on the group body", Kind::Text,
         [](CExtPaintManager& pm, Scene& s, CDC& dc, const char* l) { return RibbonButton(pm, s, dc, l, false); }},
        {"ribbon label on a hovered button", Kind::Text,
         [](CExtPaintManager& pm, Scene& s, CDC& dc, const char* l) { return RibbonButton(pm, s, dc, l, true); }},
        {"ribbon group caption", Kind::Text,
         [](CExtPaintManager& pm, Scene& s, CDC& dc, const char* l) {
             s.group.m_strText = l != nullptr ? l : "";
             pm.PaintRibbonGroup(dc, s.group.m_rc, &s.group);
             return true;
         }},
        {"tab item", Kind::Text,
         [](CExtPaintManager& pm, Scene& s, CDC& dc, const char* l) {
             return TabItem(pm, s, dc, l, false, false, true);
         }},
        {"tab item on an MDI strip", Kind::Text,
         [](CExtPaintManager& pm, Scene& s, CDC& dc, const char* l) {
             return TabItem(pm, s, dc, l, false, false, true, true);
         }},
        {"tab item hovered", Kind::Text,
         [](CExtPaintManager& pm, Scene& s, CDC& dc, const char* l) {
             return TabItem(pm, s, dc, l, false, true, true);
         }},
        {"tab item selected", Kind::Text,
         [](CExtPaintManager& pm, Scene& s, CDC& dc, const char* l) {
             return TabItem(pm, s, dc, l, true, false, true);
         }},
        {"tab item selected and hovered", Kind::Text,
         [](CExtPaintManager& pm, Scene& s, CDC& dc, const char* l) {
             return TabItem(pm, s, dc, l, true, true, true);
         }},
        {"tab item disabled", Kind::Disabled,
         [](CExtPaintManager& pm, Scene& s, CDC& dc, const char* l) {
             return TabItem(pm, s, dc, l, false, false, false);
         }},
        {"tab-strip glyph", Kind::Glyph,
         [](CExtPaintManager& pm, Scene& s, CDC& dc, const char* l) {
             const RECT rcClient = {0, 0, kCx, kCy};
             const RECT rcItems = {0, 0, kCx, 28};
             const RECT rcBorder = {0, 26, kCx, 28};
             pm.PaintTabClientArea(dc, rcClient, rcItems, rcBorder, 0, false, &s.tabs);
             if (l != nullptr)
                 pm.PaintTabButton(dc, RECT{130, 6, 147, 23}, -7, true, true, true, false, false, false, &s.tabs, 0,
                                   false);
             return true;
         }},
        {"menu caption band", Kind::Text,
         [](CExtPaintManager& pm, Scene&, CDC& dc, const char* l) {
             pm.PaintMenuCaption(dc, RECT{0, 20, kCx, 44}, l != nullptr ? l : "", nullptr);
             return true;
         }},
        {"push button", Kind::Text,
         [](CExtPaintManager& pm, Scene& s, CDC& dc, const char* l) {
             return PushButton(pm, s, dc, l, false, false, true, false);
         }},
        {"push button hovered", Kind::Text,
         [](CExtPaintManager& pm, Scene& s, CDC& dc, const char* l) {
             return PushButton(pm, s, dc, l, true, false, true, false);
         }},
        {"push button pressed", Kind::Text,
         [](CExtPaintManager& pm, Scene& s, CDC& dc, const char* l) {
             return PushButton(pm, s, dc, l, true, true, true, false);
         }},
        {"push button default", Kind::Text,
         [](CExtPaintManager& pm, Scene& s, CDC& dc, const char* l) {
             return PushButton(pm, s, dc, l, false, false, true, true);
         }},
        {"push button disabled", Kind::Disabled,
         [](CExtPaintManager& pm, Scene& s, CDC& dc, const char* l) {
             return PushButton(pm, s, dc, l, false, false, false, false);
         }},
        {"check-box label", Kind::Text,
         [](CExtPaintManager& pm, Scene& s, CDC& dc, const char* l) {
             return CheckOrRadio(pm, s, dc, l, false, true);
         }},
        {"radio label", Kind::Text,
         [](CExtPaintManager& pm, Scene& s, CDC& dc, const char* l) { return CheckOrRadio(pm, s, dc, l, true, true); }},
        {"check-box label disabled", Kind::Disabled,
         [](CExtPaintManager& pm, Scene& s, CDC& dc, const char* l) {
             return CheckOrRadio(pm, s, dc, l, false, false);
         }},
        {"status pane text", Kind::Text,
         [](CExtPaintManager& pm, Scene& s, CDC& dc, const char* l) {
             const RECT rcBar = {0, 30, kCx, 53};
             if (!pm.PaintStatusBarBackground(&dc, rcBar, &s.status))
                 return false;
             pm.PaintStatusPaneBackground(&dc, 0, RECT{10, 30, 150, 53}, &s.status);
             return pm.PaintStatusPaneText(&dc, 0, RECT{10, 30, 150, 53}, 0, nullptr, l != nullptr ? l : "",
                                           DT_LEFT | DT_VCENTER | DT_SINGLELINE, COLORREF(-1), &s.status);
         }},
        {"bar caption, active", Kind::Text,
         [](CExtPaintManager& pm, Scene& s, CDC& dc, const char* l) {
             CExtPaintManager::BarCaptionPaintData data(&s.bar, RECT{10, 30, 150, 50}, RECT{12, 30, 130, 50}, true,
                                                        false, false, true, l);
             pm.PaintGripper(dc, data);
             return true;
         }},
        {"bar caption, inactive", Kind::Text,
         [](CExtPaintManager& pm, Scene& s, CDC& dc, const char* l) {
             CExtPaintManager::BarCaptionPaintData data(&s.bar, RECT{10, 30, 150, 50}, RECT{12, 30, 130, 50}, false,
                                                        false, false, true, l);
             pm.PaintGripper(dc, data);
             return true;
         }},
        {"bar caption's close glyph, inactive", Kind::Glyph,
         [](CExtPaintManager& pm, Scene& s, CDC& dc, const char* l) {
             CExtPaintManager::BarCaptionPaintData data(&s.bar, RECT{10, 30, 150, 50}, RECT{12, 30, 110, 50}, false,
                                                        false, false, true, "");
             pm.PaintGripper(dc, data);
             if (l != nullptr)
             {
                 // A resizable bar's button (the "dark caption" look).
                 CExtPaintManager::NcButtonPaintData button(nullptr, RECT{130, 33, 144, 47}, 1, false, false, true,
                                                            true, false, false);
                 pm.PaintBarNcAreaButton(dc, button);
             }
             return true;
         }},
        {"floating caption", Kind::Text,
         [](CExtPaintManager& pm, Scene& s, CDC& dc, const char* l) {
             CExtPaintManager::BarCaptionPaintData data(&s.bar, RECT{10, 30, 150, 50}, RECT{12, 30, 130, 50}, true,
                                                        true, false, false, l);
             pm.PaintGripper(dc, data);
             return true;
         }},
        // The title the ribbon draws into a frame caption of the platform's
        // colours, its second part (after " - ") in a colour of its own, on
        // either end of the caption's gradient. The skinned themes draw it on
        // caption images of their own.
        {"ribbon tab on the tab row", Kind::Text,
         [](CExtPaintManager& pm, Scene& s, CDC& dc, const char* l) { return RibbonTab(pm, s, dc, l, true); }},
        {"ribbon tab on the tab row, inactive frame", Kind::Text,
         [](CExtPaintManager& pm, Scene& s, CDC& dc, const char* l) { return RibbonTab(pm, s, dc, l, false); }},
        {"caption title's second part on the caption", Kind::Text,
         [](CExtPaintManager& pm, Scene&, CDC& dc, const char* l) { return CaptionTitle(pm, dc, l, false); }},
        {"caption title's second part on the gradient's end", Kind::Text,
         [](CExtPaintManager& pm, Scene&, CDC& dc, const char* l) { return CaptionTitle(pm, dc, l, true); }},
        {"caption title's second part on a skinned caption", Kind::Text,
         [](CExtPaintManager& pm, Scene& s, CDC& dc, const char* l) { return SkinnedCaptionTitle(pm, s, dc, l); }},
        {"quick-access customize arrow in the caption", Kind::Glyph,
         [](CExtPaintManager& pm, Scene& s, CDC& dc, const char* l) { return QuickAccessExpand(pm, s, dc, l, true); }},
        {"quick-access customize arrow below the ribbon", Kind::Glyph,
         [](CExtPaintManager& pm, Scene& s, CDC& dc, const char* l) { return QuickAccessExpand(pm, s, dc, l, false); }},
        {"header item pressed", Kind::Text,
         [](CExtPaintManager& pm, Scene&, CDC& dc, const char* l) { return HeaderItem(pm, dc, l, false, false); }},
        {"header item pressed and hovered", Kind::Text,
         [](CExtPaintManager& pm, Scene&, CDC& dc, const char* l) { return HeaderItem(pm, dc, l, true, false); }},
        {"header item pressed while sorted", Kind::Text,
         [](CExtPaintManager& pm, Scene&, CDC& dc, const char* l) { return HeaderItem(pm, dc, l, false, true); }},
        {"header item pressed and hovered while sorted", Kind::Text,
         [](CExtPaintManager& pm, Scene&, CDC& dc, const char* l) { return HeaderItem(pm, dc, l, true, true); }},
        {"scroll-bar arrow glyph, horizontal", Kind::Glyph,
         [](CExtPaintManager& pm, Scene&, CDC& dc, const char* l) { return ScrollBarGlyph(pm, dc, l, true, true); }},
        {"scroll-bar arrow glyph, vertical", Kind::Glyph,
         [](CExtPaintManager& pm, Scene&, CDC& dc, const char* l) { return ScrollBarGlyph(pm, dc, l, false, true); }},
        {"scroll-bar arrow glyph, horizontal, second set", Kind::Glyph,
         [](CExtPaintManager& pm, Scene&, CDC& dc, const char* l) { return ScrollBarGlyph(pm, dc, l, true, false); }},
        {"scroll-bar arrow glyph, vertical, second set", Kind::Glyph,
         [](CExtPaintManager& pm, Scene&, CDC& dc, const char* l) { return ScrollBarGlyph(pm, dc, l, false, false); }},
    };
    return s_parts;
}

// The glyphs on a skinned frame's caption, measured by their bodies.
const std::vector<Part>& CaptionGlyphBodies()
{
    static const std::vector<Part> s_parts = {
        {"quick-access customize arrow's body in the caption", Kind::GlyphBody,
         [](CExtPaintManager& pm, Scene& s, CDC& dc, const char* l) { return QuickAccessExpand(pm, s, dc, l, true); }},
        {"quick-access customize arrow's body below the ribbon", Kind::GlyphBody,
         [](CExtPaintManager& pm, Scene& s, CDC& dc, const char* l) { return QuickAccessExpand(pm, s, dc, l, false); }},
        {"caption buttons' glyph bodies, active frame", Kind::GlyphBody,
         [](CExtPaintManager& pm, Scene& s, CDC& dc, const char* l) { return CaptionButtons(pm, s, dc, l, true); }},
        {"caption buttons' glyph bodies, inactive frame", Kind::GlyphBody,
         [](CExtPaintManager& pm, Scene& s, CDC& dc, const char* l) { return CaptionButtons(pm, s, dc, l, false); }},
    };
    return s_parts;
}

struct Measured
{
    bool bPainted = false; // the label showed
    COLORREF clrInk = 0;
    COLORREF clrBack = 0;
    double dContrast = 0.0;
};

std::vector<DWORD> Paint(CExtPaintManager& pm, Scene& scene, const Part& part, const char* pszLabel, bool& bThemed,
                         COLORREF* pInk)
{
    Surface surface(kCx, kCy);
    FillGround(surface, kCx, kCy);
    TextRecorder texts(surface.Hdc());
    bThemed = part.paint(pm, scene, surface.DC(), pszLabel);
    if (pInk != nullptr)
        for (const auto& entry : texts.Texts())
            if (entry.first == kLabel)
                *pInk = entry.second;
    return surface.Pixels();
}

COLORREF ToColor(DWORD px)
{
    return RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
}

Measured Measure(CExtPaintManager& pm, Scene& scene, const Part& part)
{
    Measured m;
    bool bThemed = false;
    COLORREF clrInk = COLORREF(-1);
    const std::vector<DWORD> with = Paint(pm, scene, part, kLabel, bThemed, &clrInk);
    if (!bThemed)
        return m;
    const std::vector<DWORD> without = Paint(pm, scene, part, nullptr, bThemed, nullptr);
    // The label's box: where the two paintings differ.
    CRect rcBox(kCx, kCy, 0, 0);
    for (int y = 0; y < kCy; ++y)
        for (int x = 0; x < kCx; ++x)
            if ((with[size_t(y * kCx + x)] & 0xFFFFFF) != (without[size_t(y * kCx + x)] & 0xFFFFFF))
                rcBox.UnionRect(rcBox.IsRectEmpty() ? CRect(x, y, x + 1, y + 1) : rcBox, CRect(x, y, x + 1, y + 1));
    if (rcBox.IsRectEmpty())
        return m;
    auto median = [&rcBox](const std::vector<DWORD>& pixels) {
        std::vector<COLORREF> back;
        for (int y = rcBox.top; y < rcBox.bottom; ++y)
            for (int x = rcBox.left; x < rcBox.right; ++x)
                back.push_back(ToColor(pixels[size_t(y * kCx + x)]));
        std::nth_element(back.begin(), back.begin() + back.size() / 2, back.end(),
                         [](COLORREF a, COLORREF b) { return Luminance(a) < Luminance(b); });
        return back[back.size() / 2];
    };
    m.clrBack = median(without);
    // A band drawn only with its label (a ribbon group's caption band in the
    // base look): the median under the label painted with it, the label's
    // strokes being the fewer pixels.
    if (m.clrBack == kGround)
        m.clrBack = median(with);
    // The painter left the label's place to its caller: not this theme's
    // part.
    if (m.clrBack == kGround)
        return m;
    if (part.eKind == Kind::GlyphBody)
    {
        // The colour most of the glyph's painted pixels have.
        std::map<COLORREF, int> counts;
        int nMost = 0;
        for (int y = rcBox.top; y < rcBox.bottom; ++y)
            for (int x = rcBox.left; x < rcBox.right; ++x)
            {
                const DWORD px = with[size_t(y * kCx + x)];
                if ((px & 0xFFFFFF) == (without[size_t(y * kCx + x)] & 0xFFFFFF))
                    continue;
                const int n = ++counts[ToColor(px)];
                if (n > nMost)
                {
                    nMost = n;
                    clrInk = ToColor(px);
                }
            }
    }
    else if (clrInk == COLORREF(-1))
    {
        // A glyph (or text drawn past the toolkit's text drawing): the
        // painted pixel that stands out most.
        double dBest = 0.0;
        for (int y = rcBox.top; y < rcBox.bottom; ++y)
            for (int x = rcBox.left; x < rcBox.right; ++x)
            {
                const DWORD px = with[size_t(y * kCx + x)];
                if ((px & 0xFFFFFF) == (without[size_t(y * kCx + x)] & 0xFFFFFF))
                    continue;
                const double d = Contrast(ToColor(px), m.clrBack);
                if (d > dBest)
                {
                    dBest = d;
                    clrInk = ToColor(px);
                }
            }
    }
    m.bPainted = true;
    m.clrInk = clrInk;
    m.dContrast = Contrast(clrInk, m.clrBack);
    return m;
}

std::unique_ptr<CExtPaintManager> MakeTheme(CRuntimeClass* pClass)
{
    std::unique_ptr<CExtPaintManager> pm(static_cast<CExtPaintManager*>(pClass->CreateObject()));
    Prepare(*pm);
    return pm;
}

struct Theme
{
    const char* pszName;
    CRuntimeClass* pClass;
    bool bSkinned;
};

const Theme kThemes[] = {
    {"base", RUNTIME_CLASS(CExtPaintManager), false},
    {"XP", RUNTIME_CLASS(CExtPaintManagerXP), false},
    {"Office 2003", RUNTIME_CLASS(CExtPaintManagerOffice2003), false},
    {"Office 2007 Luna-Blue", RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue), true},
    {"Office 2007 Release 1", RUNTIME_CLASS(CExtPaintManagerOffice2007_R1), true},
    {"Office 2007 Obsidian", RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_Obsidian), true},
    {"Office 2007 Silver", RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_Silver), true},
    {"Office 2007 Release 3 Luna-Blue", RUNTIME_CLASS(CExtPaintManagerOffice2007_R3_LunaBlue), true},
    {"Office 2010 Release 1", RUNTIME_CLASS(CExtPaintManagerOffice2010_R1), true},
    {"Office 2010 Blue", RUNTIME_CLASS(CExtPaintManagerOffice2010_R2_Blue), true},
    {"Office 2010 Silver", RUNTIME_CLASS(CExtPaintManagerOffice2010_R2_Silver), true},
    {"Office 2010 Black", RUNTIME_CLASS(CExtPaintManagerOffice2010_R2_Black), true},
    {"Studio 2005", RUNTIME_CLASS(CExtPaintManagerStudio2005), false},
    {"Studio 2008", RUNTIME_CLASS(CExtPaintManagerStudio2008), false},
    {"Studio 2010", RUNTIME_CLASS(CExtPaintManagerStudio2010), false},
    {"native", RUNTIME_CLASS(CExtPaintManagerNativeXP), false},
};

std::string Hex(COLORREF clr)
{
    char sz[32];
    std::snprintf(sz, sizeof(sz), "RGB(%d,%d,%d)", GetRValue(clr), GetGValue(clr), GetBValue(clr));
    return sz;
}

} // namespace

TEST(TextContrast, EveryTextAndGlyphOfEveryThemeReadsOnItsBackground)
{
    AppThemingOff themingOff;
    Scene scene;
    ASSERT_NE(nullptr, scene.child.GetSafeHwnd());
    for (const Theme& theme : kThemes)
    {
        std::unique_ptr<CExtPaintManager> pm = MakeTheme(theme.pClass);
        ASSERT_NE(nullptr, pm) << theme.pszName;
        double dLowest = 1e9;
        std::string strLowest;
        for (const Part& part : Parts())
        {
            const Measured m = Measure(*pm, scene, part);
            if (!m.bPainted)
                continue;
            const bool bWeaker = part.eKind == Kind::Disabled;
            const double dNeeded = bWeaker ? 1.5 : part.eKind == Kind::Text ? 4.5 : 3.0;
            EXPECT_GE(m.dContrast, dNeeded)
                << theme.pszName << ", " << part.pszName << ": ink " << Hex(m.clrInk) << " on " << Hex(m.clrBack);
            if (!bWeaker && m.dContrast < dLowest)
            {
                dLowest = m.dContrast;
                strLowest = part.pszName;
            }
        }
        std::printf("lowest contrast  %-32s %5.2f  (%s)\n", theme.pszName, dLowest, strLowest.c_str());
    }
}

// The two themes with a dark caption, whose glyphs there are light: the
// caption buttons' and the customize arrow's bodies (most of their pixels,
// the soft edges included) read at 3:1 or more on the caption and the band
// below the ribbon.
TEST(TextContrast, GlyphBodiesOnTheDarkCaptionsRead)
{
    AppThemingOff themingOff;
    Scene scene;
    ASSERT_NE(nullptr, scene.child.GetSafeHwnd());
    for (CRuntimeClass* pClass :
         {RUNTIME_CLASS(CExtPaintManagerOffice2010_R2_Black), RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_Obsidian)})
    {
        std::unique_ptr<CExtPaintManager> pm = MakeTheme(pClass);
        ASSERT_NE(nullptr, pm) << pClass->m_lpszClassName;
        for (const Part& part : CaptionGlyphBodies())
        {
            const Measured m = Measure(*pm, scene, part);
            ASSERT_TRUE(m.bPainted) << pClass->m_lpszClassName << ", " << part.pszName;
            EXPECT_GE(m.dContrast, 3.0) << pClass->m_lpszClassName << ", " << part.pszName << ": ink " << Hex(m.clrInk)
                                        << " on " << Hex(m.clrBack);
            std::printf("%-36s %-52s %5.2f  %s on %s\n", pClass->m_lpszClassName, part.pszName, m.dContrast,
                        Hex(m.clrInk).c_str(), Hex(m.clrBack).c_str());
        }
    }
}

} // namespace text_contrast_test
