// The gallery's ribbon pages, one per theme form, drawn
// with stand-ins of the ribbon's objects (Sample... classes whose run-time
// classes carry the ribbon's class names, answering the theme's interfaces
// from plain members; see gallery_stand_ins.h): ribbon buttons of
// each kind in every state, a two-colour caption with the file button and
// the customize button, the tab row over a page with three groups (one with
// a dialog launcher, one collapsed), the band below the ribbon with its
// quick-access buttons, the file button's states, launchers, separators,
// gallery items and an in-place gallery with its scroll buttons. The caption
// band is the top of the theme's own active window frame (where it skins
// frames), the tab row lies on the frame's docking area.
#include "tools/theme-gallery/theme_gallery.h"

#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/paint_menu_frame.h"
#include "toolkit/theme/core/paint_ribbon.h"
#include "toolkit/theme/core/tab_services.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "tools/theme-gallery/gallery_stand_ins.h"

#include <algorithm>
#include <vector>

namespace theme_gallery {

namespace {

const int kRibbonMargin = 16;
// Height set aside for one line of label text; section titles sit this far above the section they
// name, which is why the vertical positions below add multiples of it.
const int kRibbonLine = 16;

using PushButtonPaintData = CExtPaintManager::PushButtonPaintData;

// ---- stand-ins -------------------------------------------------------------------

class SampleRibbonNode : public CObject, public CExtRibbonNodeThemeServices
{
    DECLARE_DYNAMIC(SampleRibbonNode)
public:
    // Hands out the address of an icon inside the node, so a node has to outlive every paint call
    // that can reach it. The pointer is never null, even when the icon was left empty.
    CExtCmdIcon* GetRibbonNodeIcon(bool bLarge) override { return bLarge ? &m_iconLarge : &m_iconSmall; }
    CObject* GetParentNode() override { return nullptr; }
    CExtCmdIcon m_iconLarge;
    CExtCmdIcon m_iconSmall;
};
GALLERY_IMPLEMENT_STAND_IN(SampleRibbonNode, CObject, "CExtRibbonNode");

class SampleRibbonMenuBar : public CWnd, public CExtToolBarMenuThemeServices
{
    DECLARE_DYNAMIC(SampleRibbonMenuBar)
public:
    DWORD GetDockingStateBits() const override { return 0; }
    CObject* GetTrackedButton() override { return m_pTracked; }
    // The button whose menu counts as open, or null. It is a borrowed pointer to a sample that is
    // often local to a loop, so whoever sets it clears it again once the painting is done.
    CObject* m_pTracked = nullptr;
};
GALLERY_IMPLEMENT_STAND_IN(SampleRibbonMenuBar, CWnd, "CExtMenuControlBar");

GALLERY_STAND_IN_SERVICES_CLASS(SampleRibbonPage, SampleRibbonMenuBar, CExtRibbonPageThemeServices, "CExtRibbonPage");

class SampleRibbonBar : public SampleRibbonPage, public CExtRibbonBarThemeServices
{
    DECLARE_DYNAMIC(SampleRibbonBar)
public:
    // Answers -1 for each button, including the quick-access samples painted in the band below the
    // ribbon.
    int GetQuickAccessButtonIndex(const CObject*) override { return -1; }
};
GALLERY_IMPLEMENT_STAND_IN(SampleRibbonBar, SampleRibbonPage, "CExtRibbonBar");

// One set of plain members serves the buttons, tabs, launchers, groups and file button, which
// derive from this class. Bar, parent, children, node and icon are all borrowed pointers; nothing
// here deletes them, so the caller's local variables have to stay alive while a theme may walk
// from one to another.
class SampleRibbonBarButton : public CObject, public CExtBarButtonThemeServices, public CExtBarButtonStateThemeServices
{
    DECLARE_DYNAMIC(SampleRibbonBarButton)
public:
    CObject* GetBarOrNull() override { return m_pBar; }
    CObject* GetParentButton() override { return m_pParent; }
    void GetRect(RECT& rc) override { rc = m_rc; }
    int GetRibbonLayoutKind() override { return m_nLayoutKind; }
    // The padding is not stored but asked from the paint manager installed at that moment, so the
    // answer changes with the page's theme.
    void GetLayoutPadding(RECT& rc) override { g_PaintManager.GetPM()->GetRibbonButtonLayoutPadding(rc, this); }
    CExtCmdIcon* GetCmdIcon() override { return m_pIcon; }
    CString GetButtonText() override { return m_strText; }
    bool HasDropDown() override { return m_bDropDown; }
    int GetChildCount() override { return static_cast<int>(m_arrChildren.size()); }
    // There is no range check; the index has to lie between 0 and GetChildCount() - 1.
    CObject* GetChildAt(int nIndex) override { return m_arrChildren[static_cast<size_t>(nIndex)]; }
    int GetChildIndex(const CObject* pChild) override
    {
        const auto it = std::find(m_arrChildren.begin(), m_arrChildren.end(), pChild);
        // A button that is not a child gives -1; otherwise the result is its position in the order
        // of the AddChild calls.
        return it == m_arrChildren.end() ? -1 : static_cast<int>(it - m_arrChildren.begin());
    }
    CObject* GetRibbonNode() override { return m_pNode; }
    void SetRect(const RECT& rc) override { m_rc = rc; }
    bool IsButtonEnabled() override { return m_bEnabled; }
    bool IsButtonHovered() override { return m_bHover; }
    bool IsButtonPressed() override { return m_bPressed; }

    // The bar is copied from the parent at the time of the call and is not updated later. A parent
    // therefore needs its own m_pBar first, and nested groups have to be linked from the outside
    // in: group to tool group, then tool group to its members.
    void AddChild(SampleRibbonBarButton& child)
    {
        child.m_pParent = this;
        child.m_pBar = m_pBar;
        m_arrChildren.push_back(&child);
    }

    CObject* m_pBar = nullptr;
    CObject* m_pParent = nullptr;
    RECT m_rc = {0, 0, 0, 0};
    // This page uses 2 for a large button with a 32 pixel icon, 1 for a small button with text
    // beside a 16 pixel icon, and 0 for a small button with an icon alone. The default is the
    // large kind, so the small ones have to set it.
    int m_nLayoutKind = 2;
    CExtCmdIcon* m_pIcon = nullptr;
    CString m_strText;
    bool m_bDropDown = false;
    std::vector<CObject*> m_arrChildren;
    CObject* m_pNode = nullptr;
    bool m_bEnabled = true;
    bool m_bHover = false;
    bool m_bPressed = false;
};
GALLERY_IMPLEMENT_STAND_IN(SampleRibbonBarButton, CObject, "CExtBarButton");

GALLERY_STAND_IN_CLASS(SampleRibbonButton, SampleRibbonBarButton, "CExtRibbonButton");

// Adds the two answers that a group needs beyond those of a button. The caption rectangle stays
// empty unless the page sets it, as it does for the group with the launcher.
class SampleRibbonButtonGroup : public SampleRibbonButton, public CExtRibbonButtonThemeServices
{
    DECLARE_DYNAMIC(SampleRibbonButtonGroup)
public:
    bool IsGroupCollapsed() override { return m_bCollapsed; }
    void GetGroupCaptionRect(RECT& rc) override { rc = m_rcCaption; }
    bool m_bCollapsed = false;
    RECT m_rcCaption = {0, 0, 0, 0};
};
GALLERY_IMPLEMENT_STAND_IN(SampleRibbonButtonGroup, SampleRibbonButton, "CExtRibbonButtonGroup");

GALLERY_STAND_IN_CLASS(SampleRibbonToolGroup, SampleRibbonButtonGroup, "CExtRibbonButtonToolGroup");
GALLERY_STAND_IN_CLASS(SampleRibbonFileButton, SampleRibbonBarButton, "CExtRibbonButtonFile");
GALLERY_STAND_IN_CLASS(SampleRibbonLauncher, SampleRibbonBarButton, "CExtRibbonButtonDialogLauncher");
GALLERY_STAND_IN_CLASS(SampleRibbonTabButton, SampleRibbonBarButton, "CExtRibbonButtonTabPage");
GALLERY_STAND_IN_CLASS(SampleRibbonQuickAccessExpand, SampleRibbonBarButton,
                       "CExtRibbonButtonQuickAccessContentExpand");

// The tree of a gallery is built from these records, linked upwards only: an item points to its
// group, the group to the gallery's root, and the root's null parent ends the chain. The address
// of a record is the item handle that the gallery's methods receive.
struct GalleryItem
{
    // Items start visible and enabled, so states are added with |=; a plain assignment would drop
    // these two bits.
    DWORD dwState = CExtRibbonGalleryThemeServices::ITEM_VISIBLE | CExtRibbonGalleryThemeServices::ITEM_ENABLED;
    CString strText;
    const GalleryItem* pParent = nullptr;
    CExtCmdIcon* pIcon = nullptr;
};

// Keeps no list of its items. It only translates an item handle back into its GalleryItem, so the
// caller owns the items and passes each one to the painter itself.
class SampleRibbonGallery : public CWnd, public CExtRibbonGalleryThemeServices
{
    DECLARE_DYNAMIC(SampleRibbonGallery)
public:
    DWORD GetGalleryStyle() override { return m_dwStyle; }
    const void* GetRootItem() override { return &m_root; }
    DWORD GetItemState(const void* p) override { return Item(p).dwState; }
    CString GetItemText(const void* p) override { return Item(p).strText; }
    const void* GetItemParent(const void* p) override { return Item(p).pParent; }
    CExtCmdIcon* GetItemIcon(const void* p) override { return Item(p).pIcon; }
    CFont* GetItemFont(const void*) override { return &g_PaintManager.GetPM()->m_FontNormal; }
    void PaintItemCheck(CDC& dc, const RECT& rc, bool bChecked) override
    {
        CRect r(rc);
        // Centres a box of about 13 pixels. A width of 23 gives an inset of 5 and a box of 13; a
        // width of 24 also gives 5, because the division drops the remainder, and leaves 14. Below
        // 13 the inset turns negative and the box grows past the given rectangle.
        r.DeflateRect((r.Width() - 13) / 2, (r.Height() - 13) / 2);
        CExtPaintManager::CheckRadioPaintData data(this, bChecked ? 1 : 0, false, false, r, "", false, false, true,
                                                   false, 0, nullptr, false);
        g_PaintManager.GetPM()->PaintCheckButtonBox(dc, data);
    }
    CObject* GetInplaceScrollBar() override { return m_pScrollBar; }
    bool IsPopupOpen() override { return m_bPopupOpen; }
    CObject* GetHostMenu() override { return nullptr; }

    DWORD m_dwStyle = 0;
    GalleryItem m_root;
    CObject* m_pScrollBar = nullptr;
    bool m_bPopupOpen = false;

private:
    // The cast is unchecked: a handle has to be the address of a live GalleryItem, neither null
    // nor a pointer to another type.
    static const GalleryItem& Item(const void* p) { return *static_cast<const GalleryItem*>(p); }
};
GALLERY_IMPLEMENT_STAND_IN(SampleRibbonGallery, CWnd, "CExtRibbonGalleryWnd");

// Refers to its gallery just as the gallery refers to it, so the two pointers have to be set as a
// pair. The arrays have one entry for each of the three buttons, and the index passed to the
// methods is not checked against that.
class SampleRibbonGalleryScrollBar : public CObject, public CExtRibbonGalleryScrollBarThemeServices
{
    DECLARE_DYNAMIC(SampleRibbonGalleryScrollBar)
public:
    void GetScrollButtonRect(int nButton, RECT& rc) override { rc = m_arrRects[nButton]; }
    int GetScrollButtonState(int nButton) override { return m_arrStates[nButton]; }
    CObject* GetGallery() override { return m_pGallery; }
    RECT m_arrRects[3] = {};
    int m_arrStates[3] = {1, 1, 1};
    CObject* m_pGallery = nullptr;
};
GALLERY_IMPLEMENT_STAND_IN(SampleRibbonGalleryScrollBar, CObject, "CExtRibbonGalleryInplaceScrollBar");

// ---- icons -----------------------------------------------------------------------

// A generated icon: a rounded square in a colour with a lighter inner square,
// transparent around.
void MakeRibbonIcon(CExtCmdIcon& icon, int nSize, COLORREF clr)
{
    // Emptied first, so that a failed bitmap creation leaves an empty icon and not the previous
    // picture.
    icon.Empty();
    CExtBitmap& bmp = icon.m_bmpNormal;
    if (!bmp.CreateFilled(RGB(0, 0, 0), SIZE{nSize, nSize}, 0))
        return;
    // The margin and the inner square scale with the size. For 32 pixels the outer square covers 4
    // to 27 and the inner one 10 to 21; for 16 pixels they cover 2 to 13 and 5 to 10.
    const int nInset = nSize / 8;
    for (int y = nInset; y < nSize - nInset; ++y)
        for (int x = nInset; x < nSize - nInset; ++x)
        {
            // Leaving out the one pixel at each corner of the square is what makes it look
            // rounded; it keeps the value from the initial fill.
            const bool bCorner = (x == nInset || x == nSize - nInset - 1) && (y == nInset || y == nSize - nInset - 1);
            if (bCorner)
                continue;
            const bool bInner = x >= nSize / 3 && x < nSize - nSize / 3 && y >= nSize / 3 && y < nSize - nSize / 3;
            bmp.SetPixelColor(x, y, bInner ? CExtPaintManager::BlendColors(clr, RGB(255, 255, 255), 40) : clr, 255);
        }
}

// ---- the page --------------------------------------------------------------------

struct ButtonState
{
    // Each row describes one column of the button table. The label is used both for the heading
    // above the column and for the names under which the samples are placed.
    const char* pszLabel;
    bool bHover;
    bool bPushed;
    // The two drop flags refine the flags for the whole button: in the table a hovered or pressed
    // drop part always comes with bHover or bPushed set as well.
    bool bDropHover;
    bool bDropPushed;
    bool bMenuOpen;
    bool bIndeterminate;
    bool bEnabled;
};

// Other code picks rows by number: 0 is the resting state, 1 hovered, 2 pressed, 5 menu open and 7
// disabled. New states belong at the end, or those numbers have to be changed along with the
// table. Each added row also widens the page by one column.
const ButtonState kStates[] = {
    {"normal", false, false, false, false, false, false, true},
    {"hovered", true, false, false, false, false, false, true},
    {"pressed", false, true, false, false, false, false, true},
    {"drop part hovered", true, false, true, false, false, false, true},
    {"drop part pressed", false, true, false, true, false, false, true},
    {"menu open", false, false, false, false, true, false, true},
    {"indeterminate", false, false, false, false, false, true, true},
    {"disabled", false, false, false, false, false, false, false},
};

// Paints a bar button as the bar-button code does: a record with its states,
// handed to PaintPushButtonPart.
void PaintButton(CExtPaintManager& pm, CDC& dc, SampleRibbonBarButton& button, const ButtonState& state, bool bSplit)
{
    // A button without a bar gives null here and is painted without a tracked button. For the
    // others the open menu is not a flag in the record; it is shown by making this button the one
    // that the bar reports as tracked.
    auto* pBar = dynamic_cast<SampleRibbonMenuBar*>(button.m_pBar);
    if (pBar != nullptr)
        pBar->m_pTracked = state.bMenuOpen ? &button : nullptr;
    // The state goes into the button as well as into the record below, because a theme can ask the
    // button itself through its state interface. The two have to agree.
    button.m_bHover = state.bHover;
    button.m_bPressed = state.bPushed;
    button.m_bEnabled = state.bEnabled;
    // Hover and pressed are masked with the enabled flag, so a disabled button never reaches the
    // painter as hot or pushed. The values are read from the button at this point, hence text,
    // icon and rectangle have to be set before PaintButton is called.
    PushButtonPaintData data(&button, true, button.m_rc, button.m_strText, button.m_pIcon, true,
                             state.bHover && state.bEnabled, state.bPushed && state.bEnabled, state.bIndeterminate,
                             state.bEnabled, false, false, false, 0, nullptr, button.m_bDropDown);
    // A split needs a drop-down arrow to split off. Callers may pass true for a whole row of
    // buttons, and those without a drop-down still paint as plain ones.
    data.m_bSplitDropDown = bSplit && button.m_bDropDown;
    data.m_bDropDownPartHover = state.bDropHover;
    data.m_bDropDownPartPushed = state.bDropPushed;
    pm.PaintPushButtonPart(dc, data);
    // Cleared at once, because the bar lives longer than many of the buttons and would otherwise
    // keep a pointer to a destroyed sample and show a menu as open for the next one.
    if (pBar != nullptr)
        pBar->m_pTracked = nullptr;
}

} // namespace

// The list is built on the first call and kept for the rest of the run, so the returned reference
// stays valid and later calls cost nothing.
const std::vector<ButtonThemePage>& RibbonThemePages()
{
    static const std::vector<ButtonThemePage> s_pages = PagesOfEveryForm("ribbon", "Ribbon, ");
    return s_pages;
}

namespace {

// The top of an active window frame as the theme skins it (a hidden window
// of the band's width, its caption painted without text or buttons), copied
// over the band between the frame's side borders; false where the theme
// skins no frames.
bool PaintFrameCaptionBand(CExtPaintManager& pm, CDC& dc, const CRect& rcBand)
{
    // The window is created without WS_VISIBLE and serves only as the object that the frame
    // functions are asked about; the drawing goes to a separate canvas. If it cannot be created,
    // the caller falls back to the plain caption colours.
    CWnd wnd;
    if (!wnd.CreateEx(0, AfxRegisterWndClass(0), "", WS_OVERLAPPEDWINDOW, CRect(0, 0, rcBand.Width(), 200), nullptr, 0))
        return false;
    bool bPainted = false;
    if (pm.NcFrameIsSupported(&wnd))
    {
        RECT rcBorders = {}, rcWithCaption = {};
        pm.NcFrameGetBorders(rcBorders, rcWithCaption, &wnd);
        // The window is made wider than the band by both side borders, so that the part between
        // them is exactly as wide as the band.
        const int cxWnd = rcBand.Width() + rcBorders.left + rcBorders.right;
        // The extra 40 pixels leave room under the copied strip. With a band of 30 and a bottom
        // border of 4 the frame is 74 pixels high, and only its top 30 are copied.
        const int cyWnd = rcBand.Height() + rcBorders.bottom + 40;
        const RECT rcWnd = {0, 0, cxWnd, cyWnd};
        // The side and bottom edges come from the plain borders, but the top comes from the
        // measurement that includes the caption, so the client area starts below the caption.
        const RECT rcClient = {rcBorders.left, rcWithCaption.top, cxWnd - rcBorders.right, cyWnd - rcBorders.bottom};
        const RECT rcNone = {0, 0, 0, 0};
        PageCanvas frame(cxWnd, cyWnd);
        if (frame.IsValid())
        {
            pm.NcFramePaint(frame.DC(), nullptr, "", DT_VCENTER | DT_SINGLELINE, rcWnd, rcClient, rcNone, rcNone,
                            rcNone, rcNone, rcNone, rcNone, true, true, false, 0, 0, 0, 0, &wnd);
            ::BitBlt(dc.GetSafeHdc(), rcBand.left, rcBand.top, rcBand.Width(), rcBand.Height(), frame.Hdc(),
                     rcBorders.left, 0, SRCCOPY);
            // Set only after the copy. An unsupported frame or an invalid canvas leaves it false,
            // and the window is still destroyed below on each of these paths.
            bPainted = true;
        }
    }
    wnd.DestroyWindow();
    return bPainted;
}

} // namespace

// Returns false when the page cannot be begun or its canvas cannot be made, and in both cases
// before anything has been painted. The sections follow each other from top to bottom and share
// the icons, the bar and the measured launcher size, so moving one of them may need its locals
// moved too.
bool GalleryPage::DrawRibbon(const ButtonThemePage& page)
{
    if (!BeginPage(page.pThemeClass))
        return false;
    CExtPaintManager& pm = *g_PaintManager.GetPM();

    const int nColumn = 104;
    const int nStates = static_cast<int>(std::size(kStates));
    // Margins, a label column of 140 pixels and one column per state: with eight states this is 32
    // + 140 + 832 = 1004 pixels. The ribbon and the galleries further down have fixed widths and
    // have to fit into the same page.
    const int cxPage = 2 * kRibbonMargin + 140 + nStates * nColumn;
    const int yButtons = kRibbonMargin + 3 * kRibbonLine;
    // Reserves 78 pixels for each of the five button rows, the step of the tallest row. A further
    // row needs this 5 raised, or it runs into the ribbon.
    const int yRibbon = yButtons + 5 * 78 + 2 * kRibbonLine;
    const int nGroupArea = pm.GetRibbonGroupAreaHeight(nullptr);
    const int nTabRow = pm.GetRibbonTabRowHeight(nullptr);
    const int nBelow = pm.GetRibbonQuickAccessBarBelowHeight(nullptr);
    // The 30 is the height of the caption band, which is repeated where rcRibbon and rcCaption are
    // built; the three places have to change together.
    const int yParts = yRibbon + 30 + nTabRow + nGroupArea + nBelow + 3 * kRibbonLine;
    const int yGallery = yParts + 90 + 2 * kRibbonLine;
    const int cyPage = yGallery + 150 + kRibbonMargin;
    PageCanvas canvas(cxPage, cyPage);
    if (!canvas.IsValid())
        return false;
    CDC& dc = canvas.DC();
    canvas.Title(kRibbonMargin, kRibbonMargin, Format("%s (%s)", page.pszTitle, page.pThemeClass->m_lpszClassName));
    canvas.Text(kRibbonMargin, kRibbonMargin + 20,
                "Drawn with stand-ins of the ribbon's objects; every sample is labelled with its state.", kNoteColor);

    CExtCmdIcon iconLarge, iconSmall, iconSmall2, iconSmall3;
    MakeRibbonIcon(iconLarge, 32, RGB(38, 110, 196));
    MakeRibbonIcon(iconSmall, 16, RGB(38, 110, 196));
    MakeRibbonIcon(iconSmall2, 16, RGB(214, 120, 20));
    MakeRibbonIcon(iconSmall3, 16, RGB(40, 150, 60));
    SampleRibbonNode node;
    node.m_iconLarge = iconLarge;
    node.m_iconSmall = iconSmall;

    // ---- buttons of each kind in every state --------------------------------
    SampleRibbonPage buttonPage;
    SampleRibbonButtonGroup buttonGroup;
    buttonGroup.m_pBar = &buttonPage;
    buttonGroup.m_pNode = &node;
    struct Row
    {
        const char* pszLabel;
        // The -1 is a marker for this loop alone and never reaches a theme: such a row builds a
        // tool group whose members get layout kind 0, and its width is fixed by the members, hence
        // the 0 in cx.
        int nKind; // layout kind; -1: a tool-group member
        bool bDropDown;
        bool bSplit;
        const char* pszText;
        int cx;
        int cy;
    } rows[] = {
        {"large", 2, false, false, "Colar", 46, 66},       {"large, split", 2, true, true, "Colar\nEspecial", 56, 66},
        {"small, split", 1, true, true, "Copiar", 84, 22}, {"small", 1, false, false, "Recortar", 84, 22},
        {"tool group", -1, true, true, "", 0, 22},
    };
    for (int i = 0; i < nStates; ++i)
        canvas.Text(kRibbonMargin + 140 + i * nColumn, yButtons - kRibbonLine, kStates[i].pszLabel, kNoteColor);
    int y = yButtons;
    for (const Row& row : rows)
    {
        canvas.Text(kRibbonMargin, y + 4, row.pszLabel, kTextColor);
        for (int i = 0; i < nStates; ++i)
        {
            const int x = kRibbonMargin + 140 + i * nColumn;
            if (row.nKind >= 0)
            {
                SampleRibbonButton button;
                // Links the button to the bar and the parent before its other members are set;
                // PaintButton needs the bar for the menu-open column.
                buttonGroup.AddChild(button);
                button.m_pNode = &node;
                button.m_nLayoutKind = row.nKind;
                button.m_strText = row.pszText;
                button.m_pIcon = row.nKind == 2 ? &iconLarge : &iconSmall;
                button.m_bDropDown = row.bDropDown;
                button.m_rc = CRect(x, y, x + row.cx, y + row.cy);
                PaintButton(pm, dc, button, kStates[i], row.bSplit);
                Place(Format("%s: %s", row.pszLabel, kStates[i].pszLabel), button.m_rc);
                // The button ends with this pass of the loop, so the group has to forget it here.
                // Otherwise the next sample would have a dangling pointer as its sibling and a
                // wrong child index.
                buttonGroup.m_arrChildren.clear();
                continue;
            }
            // Three members of a tool group: the second one in the state,
            // the others at rest; the last one a split button.
            SampleRibbonToolGroup toolGroup;
            // Joined to the outer group before it gets members, so that it already has the bar
            // which AddChild passes on to them.
            buttonGroup.AddChild(toolGroup);
            SampleRibbonButton members[3];
            CExtCmdIcon* const icons[3] = {&iconSmall, &iconSmall2, &iconSmall3};
            for (int m = 0; m < 3; ++m)
            {
                toolGroup.AddChild(members[m]);
                members[m].m_pNode = &node;
                members[m].m_nLayoutKind = 0;
                members[m].m_pIcon = icons[m];
                members[m].m_bDropDown = m == 2;
                // Two members of 26 pixels and a last one of 34, with room for the arrow, make 86
                // pixels in all. That is the width placed below, and it fits into the 104 pixel
                // column.
                members[m].m_rc = CRect(x + m * 26, y, x + m * 26 + (m == 2 ? 34 : 26), y + row.cy);
            }
            // Painted in a second loop, once all three are linked, because a theme can look at a
            // member's position among its siblings. Passing true for the split affects only the
            // third one, which alone has a drop-down.
            for (int m = 0; m < 3; ++m)
                PaintButton(pm, dc, members[m], m == 1 ? kStates[i] : kStates[0], true);
            Place(Format("%s: %s", row.pszLabel, kStates[i].pszLabel), CRect(x, y, x + 86, y + row.cy));
            buttonGroup.m_arrChildren.clear();
        }
        // A row of 66 pixels advances by 78, a row of 22 by 62. The five rows thus take 2 * 78 + 3
        // * 62 = 342 pixels, within the 390 reserved for them.
        y += row.cy + 12 + (row.cy > 30 ? 0 : 28);
    }

    // ---- the ribbon: caption, tab row, page with three groups, band below ----
    canvas.Text(kRibbonMargin, yRibbon - kRibbonLine,
                "The ribbon: caption with file button, customize button and two-colour title; tab row; a page with "
                "three groups (the second with a dialog launcher, the third collapsed); the band below",
                kTextColor);
    const int cxRibbon = 760;
    const CRect rcRibbon(kRibbonMargin, yRibbon, kRibbonMargin + cxRibbon,
                         yRibbon + 30 + nTabRow + nGroupArea + nBelow);
    SampleRibbonBar bar;
    // The caption band: the top of the theme's own active window frame where
    // the theme skins frames, else the caption colours.
    const CRect rcCaption(rcRibbon.left, rcRibbon.top, rcRibbon.right, rcRibbon.top + 30);
    if (!PaintFrameCaptionBand(pm, dc, rcCaption))
        FillGradientRect(&dc, rcCaption, pm.GetColor(COLOR_GRADIENTACTIVECAPTION), pm.GetColor(COLOR_ACTIVECAPTION),
                         false, 64);
    SampleRibbonFileButton fileButton;
    fileButton.m_pBar = &bar;
    fileButton.m_strText = "Arquivo";
    fileButton.m_pIcon = &iconSmall;
    // Where the theme draws no round file button, a push button in the tab
    // row as wide as its icon and text; the tabs follow it.
    int cxFileButton = 50;
    {
        // A screen device context is enough for measuring. The old font goes back before the
        // context is released, so the theme's font is not left selected in it.
        CClientDC dcScreen(nullptr);
        CFont* pOldFont = dcScreen.SelectObject(&pm.m_FontRibbonA);
        // Text width plus 16 for the icon and 20 for spacing, but at least 50. A text of 45 pixels
        // gives 81, and the tabs then start at 91; at the minimum of 50 they start at 60, as they
        // do for the Office 2007 family.
        cxFileButton = std::max(cxFileButton, int(dcScreen.GetTextExtent(fileButton.m_strText).cx) + 16 + 20);
        dcScreen.SelectObject(pOldFont);
    }
    const int xTabs =
        pm.IsKindOf(RUNTIME_CLASS(CExtPaintManagerOffice2007_Impl)) ? 60 : std::max(60, cxFileButton + 10);
    // Starts at 90 to stay clear of the file button, which ends at 50, and of the customize
    // button, which takes 56 to 69.
    CRect rcTitle(rcCaption.left + 90, rcCaption.top, rcCaption.right, rcCaption.bottom);
    pm.PaintRibbonCaptionText(dc, true, "Pregao 12/2024 - Leilao Eletronico", rcTitle, " - ", &bar);
    Place("two-colour caption", rcTitle);
    SampleRibbonQuickAccessExpand expand;
    expand.m_pBar = &bar;
    expand.m_rc = CRect(rcCaption.left + 56, rcCaption.top + 4, rcCaption.left + 69, rcCaption.top + 26);
    pm.PaintQuickAccessExpandButton(dc, &expand);
    Place("customize button", expand.m_rc);

    const CRect rcTabRow(rcRibbon.left, rcCaption.bottom, rcRibbon.right, rcCaption.bottom + nTabRow);
    // Under the tab row, the frame's docking area, as behind a real ribbon
    // bar; the theme's tab row over it.
    pm.PaintDockingAreaBackground(true, &dc, rcTabRow, rcRibbon);
    pm.PaintRibbonTabRowBackground(dc, rcRibbon, rcTabRow, rcTabRow, &bar);
    // The page body starts above the lower edge of the tab row by the overlap the theme asks for.
    // With a tab row ending at 100 and an overlap of 1, the body starts at 99 and covers the last
    // line of the row, so it has to be painted after the row.
    const CRect rcPageBody(rcRibbon.left, rcTabRow.bottom - pm.GetRibbonTabRowOverlap(&bar), rcRibbon.right,
                           rcTabRow.bottom + nGroupArea);
    pm.PaintRibbonPageBackground(dc, rcPageBody, &bar);
    Place("page", rcPageBody);
    static const char* const kTabs[] = {"Inicio", "Leilao", "Exibir"};
    HFONT hFont = static_cast<HFONT>(pm.m_FontRibbonA.GetSafeHandle());
    for (int i = 0; i < 3; ++i)
    {
        SampleRibbonTabButton tab;
        tab.m_pBar = &bar;
        // The first tab is the selected one and reaches down over the page by the same overlap. As
        // the tabs are painted after the page, it covers the page's top edge and looks joined to
        // it. Tabs are 64 wide at a step of 70, which leaves gaps of 6.
        const CRect rcTab(rcTabRow.left + xTabs + i * 70, rcTabRow.top, rcTabRow.left + xTabs + i * 70 + 64,
                          rcTabRow.bottom + (i == 0 ? pm.GetRibbonTabRowOverlap(&bar) : 0));
        pm.PaintRibbonTabButton(dc, rcTabRow, i == 0, rcTab, hFont, kTabs[i], nullptr, &tab, i, COLORREF(-1),
                                COLORREF(-1), COLORREF(-1), COLORREF(-1), COLORREF(-1));
        Place(Format("page tab %s", kTabs[i]), rcTab);
    }

    RECT rcPagePadding = {};
    pm.GetRibbonPagePadding(rcPagePadding, &bar);
    const int yGroups = rcPageBody.top + rcPagePadding.top;
    // Groups fill what remains of the group area between the upper and lower page padding, so
    // their height also follows the theme.
    const int cyGroups = nGroupArea - rcPagePadding.top - rcPagePadding.bottom;
    const int xGroups = rcPageBody.left + rcPagePadding.left;
    SampleRibbonNode nodeGroup2, nodeGroup3;
    nodeGroup3.m_iconLarge = iconLarge;
    nodeGroup3.m_iconSmall = iconSmall2;
    // Group 1: two large buttons and three small ones.
    SampleRibbonButtonGroup group1;
    group1.m_pBar = &bar;
    group1.m_pNode = &node;
    group1.m_strText = "Area de transferencia";
    group1.m_rc = CRect(xGroups, yGroups, xGroups + 200, yGroups + cyGroups);
    // The group is painted before the buttons inside it, since its background would cover them;
    // the same order holds for the other groups.
    pm.PaintRibbonGroup(dc, group1.m_rc, &group1);
    SampleRibbonButton paste, special, cut, copy, format;
    const ButtonState& rest = kStates[0];
    // The buttons sit below the caption band where the theme puts it at the
    // top of a group.
    const int yContent =
        yGroups + 3 + (pm.IsRibbonGroupCaptionAtTop(&group1) ? pm.GetRibbonGroupCaptionHeight(&group1) : 0);
    for (SampleRibbonButton* pButton : {&paste, &special, &cut, &copy, &format})
    {
        group1.AddChild(*pButton);
        pButton->m_pNode = &node;
    }
    paste.m_strText = "Colar";
    paste.m_pIcon = &iconLarge;
    // The content fits a group of 200 pixels: the large buttons take 4 to 48 and 50 to 104, the
    // small ones 108 to 196. Three small buttons of 22 are exactly as high as a large one of 66.
    paste.m_rc = CRect(xGroups + 4, yContent, xGroups + 48, yContent + 66);
    special.m_strText = "Colar\nEspecial";
    special.m_pIcon = &iconLarge;
    special.m_bDropDown = true;
    special.m_rc = CRect(xGroups + 50, yContent, xGroups + 104, yContent + 66);
    PaintButton(pm, dc, paste, rest, false);
    PaintButton(pm, dc, special, kStates[1], true);
    const char* const kSmall[3] = {"Recortar", "Copiar", "Pincel"};
    CExtCmdIcon* const kSmallIcons[3] = {&iconSmall, &iconSmall2, &iconSmall3};
    int i = 0;
    for (SampleRibbonButton* pButton : {&cut, &copy, &format})
    {
        pButton->m_nLayoutKind = 1;
        pButton->m_strText = kSmall[i];
        pButton->m_pIcon = kSmallIcons[i];
        pButton->m_rc = CRect(xGroups + 108, yContent + i * 22, xGroups + 196, yContent + 22 + i * 22);
        PaintButton(pm, dc, *pButton, i == 1 ? kStates[1] : rest, false);
        ++i;
    }
    Place("group", group1.m_rc);
    // Group 2: a tool group between two buttons, separators, a launcher.
    SampleRibbonButtonGroup group2;
    group2.m_pBar = &bar;
    group2.m_pNode = &nodeGroup2;
    group2.m_strText = "Lances";
    // The theme's outer gap is counted twice, once for each of the two neighbouring groups, with 2
    // pixels added.
    const int xGroup2 = group1.m_rc.right + 2 * pm.GetRibbonGroupOuterGap(&group1, false) + 2;
    group2.m_rc = CRect(xGroup2, yGroups, xGroup2 + 190, yGroups + cyGroups);
    SampleRibbonLauncher launcher;
    launcher.m_pBar = &bar;
    SIZE sizeLauncher = {};
    // The launcher's size belongs to the theme and is needed before its rectangle, and through it
    // the group's caption rectangle, can be worked out. The small-parts section uses the same size
    // again.
    pm.MeasureRibbonDialogLauncher(sizeLauncher, dc, &launcher);
    const int nCaptionHeight = pm.GetRibbonGroupCaptionHeight(&group2);
    const int yCaption = pm.IsRibbonGroupCaptionAtTop(&group2) ? group2.m_rc.top : group2.m_rc.bottom - nCaptionHeight;
    launcher.m_rc =
        CRect(CPoint(group2.m_rc.right - sizeLauncher.cx - 2, yCaption + (nCaptionHeight - sizeLauncher.cy) / 2 + 1),
              sizeLauncher);
    // The caption ends where the launcher begins, so text kept within it does not run under the
    // launcher. It has to be set before PaintRibbonGroup, as the group answers GetGroupCaptionRect
    // from this member.
    group2.m_rcCaption = CRect(group2.m_rc.left, yCaption, launcher.m_rc.left, yCaption + nCaptionHeight);
    pm.PaintRibbonGroup(dc, group2.m_rc, &group2);
    SampleRibbonButton bid;
    group2.AddChild(bid);
    bid.m_pNode = &node;
    bid.m_strText = "Dar lance";
    bid.m_pIcon = &iconLarge;
    bid.m_bDropDown = true;
    bid.m_rc = CRect(xGroup2 + 4, yContent, xGroup2 + 64, yContent + 66);
    const int yTop = yContent;
    SampleRibbonToolGroup tools;
    // Has to come before the members are added, for they take the bar from the tool group, which
    // receives it here.
    group2.AddChild(tools);
    // The 78 pixels from 70 to 148 are the three members of 26 each; the button after the group
    // starts at 156.
    tools.m_rc = CRect(xGroup2 + 70, yTop + 4, xGroup2 + 148, yTop + 26);
    SampleRibbonButton toolMembers[3];
    for (int m = 0; m < 3; ++m)
    {
        tools.AddChild(toolMembers[m]);
        toolMembers[m].m_pNode = &node;
        toolMembers[m].m_nLayoutKind = 0;
        toolMembers[m].m_pIcon = kSmallIcons[m];
        toolMembers[m].m_rc = CRect(xGroup2 + 70 + m * 26, yTop + 4, xGroup2 + 96 + m * 26, yTop + 26);
    }
    SampleRibbonButton after;
    group2.AddChild(after);
    after.m_pNode = &node;
    after.m_nLayoutKind = 0;
    after.m_pIcon = &iconSmall3;
    after.m_rc = CRect(xGroup2 + 156, yTop + 4, xGroup2 + 182, yTop + 26);
    PaintButton(pm, dc, bid, rest, true);
    for (int m = 0; m < 3; ++m)
        PaintButton(pm, dc, toolMembers[m], m == 0 ? kStates[2] : rest, false);
    PaintButton(pm, dc, after, rest, false);
    pm.PaintRibbonSeparator(dc, CRect(xGroup2 + 70, yTop + 34, xGroup2 + 182, yTop + 36), nullptr);
    // Painted over the finished group, and only when the theme reports the launcher as visible.
    // Its place is still recorded below in either case.
    if (pm.IsRibbonDialogLauncherVisible(&launcher))
        pm.PaintRibbonDialogLauncher(dc, &launcher);
    Place("group with a dialog launcher", group2.m_rc);
    Place("dialog launcher", launcher.m_rc);
    // Group 3: collapsed.
    SampleRibbonButtonGroup group3;
    group3.m_pBar = &bar;
    group3.m_pNode = &nodeGroup3;
    group3.m_strText = "Exibir\nLotes";
    // Has to be set before the paint call: PaintRibbonGroup serves open and collapsed groups
    // alike, and this flag is what the group answers when asked which it is.
    group3.m_bCollapsed = true;
    const int xGroup3 = group2.m_rc.right + 4;
    SIZE sizeCollapsed = {60, cyGroups};
    group3.m_rc = CRect(xGroup3, yGroups, xGroup3 + sizeCollapsed.cx, yGroups + sizeCollapsed.cy);
    pm.PaintRibbonGroup(dc, group3.m_rc, &group3);
    Place("collapsed group", group3.m_rc);
    // A collapsed group hovered, and one whose popup is open.
    SampleRibbonButtonGroup group4;
    group4.m_pBar = &bar;
    group4.m_pNode = &nodeGroup3;
    group4.m_strText = "Clientes";
    group4.m_bCollapsed = true;
    // The hover state is set on the group itself because groups are not painted through
    // PaintButton, which would otherwise copy it from a table row.
    group4.m_bHover = true;
    group4.m_rc = CRect(group3.m_rc.right + 4, yGroups, group3.m_rc.right + 64, yGroups + cyGroups);
    pm.PaintRibbonGroup(dc, group4.m_rc, &group4);
    Place("collapsed group hovered", group4.m_rc);

    // The band below the ribbon with its quick-access buttons.
    const CRect rcBelow(rcRibbon.left, rcPageBody.bottom, rcRibbon.right, rcPageBody.bottom + nBelow);
    pm.PaintRibbonQuickAccessBarBelowBackground(dc, rcBelow, &bar);
    Place("band below the ribbon", rcBelow);
    const int nAlign = pm.GetRibbonQuickAccessBarBelowAlignment(&bar);
    // Counts the three quick-access buttons and the customize button after them, so that the whole
    // run is centred. In the 760 pixel band it takes 96 pixels and starts at (760 - 96) / 2 = 332;
    // for other alignments it starts 4 pixels from the left.
    const int nButtons = 4;
    int xQuick = rcBelow.left + 4;
    if (nAlign == 0)
        xQuick = rcBelow.left + (rcBelow.Width() - nButtons * 24) / 2;
    SampleRibbonButton quick[3];
    for (int q = 0; q < 3; ++q)
    {
        quick[q].m_pBar = &bar;
        quick[q].m_pNode = &node;
        quick[q].m_nLayoutKind = 0;
        quick[q].m_pIcon = kSmallIcons[q];
        quick[q].m_rc = CRect(xQuick + q * 24, rcBelow.top + (nBelow - 22) / 2, xQuick + q * 24 + 22,
                              rcBelow.top + (nBelow - 22) / 2 + 22);
        PaintButton(pm, dc, quick[q], q == 1 ? kStates[1] : rest, false);
    }
    SampleRibbonQuickAccessExpand expandBelow;
    expandBelow.m_pBar = &bar;
    // The 72 is three button steps of 24, so it has to grow with the number of quick buttons.
    expandBelow.m_rc =
        CRect(xQuick + 72, rcBelow.top + (nBelow - 22) / 2, xQuick + 85, rcBelow.top + (nBelow - 22) / 2 + 22);
    pm.PaintQuickAccessExpandButton(dc, &expandBelow);

    // The file button last, over the caption and the tab row.
    fileButton.m_rc = CRect(rcRibbon.left + 4, rcRibbon.top + 2, rcRibbon.left + 50, rcRibbon.top + 47);
    if (!pm.PaintRibbonFileButton(dc, &fileButton))
    {
        // The fallback button lies wholly inside the tab row and uses the measured width. The tabs
        // were already moved for it through xTabs. Place comes after this branch so that it
        // records the rectangle really used.
        fileButton.m_rc =
            CRect(rcRibbon.left + 4, rcTabRow.top + 2, rcRibbon.left + 4 + cxFileButton, rcTabRow.bottom - 2);
        PaintButton(pm, dc, fileButton, rest, false);
    }
    Place("file button", fileButton.m_rc);

    // ---- small parts: file button states, launchers, customize buttons -------
    canvas.Text(kRibbonMargin, yParts - kRibbonLine,
                "File button: normal, hovered, pressed, menu open; dialog launcher and customize button: normal, "
                "hovered, pressed, disabled; separators",
                kTextColor);
    // Rows of kStates, by number; all four are enabled, which is why m_bEnabled is not copied in
    // the loop below.
    static const int kFileStates[] = {0, 1, 2, 5};
    for (int s = 0; s < 4; ++s)
    {
        SampleRibbonFileButton file;
        file.m_pBar = &bar;
        file.m_strText = "Arquivo";
        file.m_pIcon = &iconSmall;
        const ButtonState& state = kStates[kFileStates[s]];
        file.m_bHover = state.bHover;
        file.m_bPressed = state.bPushed;
        // Set by hand because PaintRibbonFileButton does not go through PaintButton. It has to be
        // cleared before the pass ends, as the file button is local to the loop and the bar is
        // not.
        bar.m_pTracked = state.bMenuOpen ? &file : nullptr;
        file.m_rc =
            CRect(kRibbonMargin + s * 60, yParts + kRibbonLine, kRibbonMargin + s * 60 + 46, yParts + kRibbonLine + 45);
        if (!pm.PaintRibbonFileButton(dc, &file))
        {
            // The fallback shape is flat and wider: 54 by 22 in place of 46 by 45. At a step of 60
            // it still leaves 6 pixels to the next sample, and the label below follows the changed
            // rectangle.
            file.m_rc.bottom = file.m_rc.top + 22;
            file.m_rc.right = file.m_rc.left + 54;
            PaintButton(pm, dc, file, state, false);
        }
        bar.m_pTracked = nullptr;
        PlaceLabelled(canvas, file.m_rc, state.pszLabel, Format("file button: %s", state.pszLabel), kRibbonLine);
    }
    // Rows of kStates again, this time ending with the disabled one, so the enabled flag has to be
    // copied for both parts.
    static const int kSmallStates[] = {0, 1, 2, 7};
    for (int s = 0; s < 4; ++s)
    {
        const ButtonState& state = kStates[kSmallStates[s]];
        SampleRibbonLauncher small;
        small.m_pBar = &bar;
        small.m_bHover = state.bHover;
        small.m_bPressed = state.bPushed;
        small.m_bEnabled = state.bEnabled;
        // Starts at 260, to the right of the file buttons, whose widest form ends at 3 * 60 + 54 =
        // 234.
        small.m_rc = CRect(CPoint(kRibbonMargin + 260 + s * 50, yParts + kRibbonLine), sizeLauncher);
        pm.PaintRibbonDialogLauncher(dc, &small);
        PlaceLabelled(canvas, small.m_rc, state.pszLabel, Format("launcher: %s", state.pszLabel), kRibbonLine);
        SampleRibbonQuickAccessExpand chevron;
        chevron.m_pBar = &bar;
        chevron.m_bHover = state.bHover;
        chevron.m_bPressed = state.bPushed;
        chevron.m_bEnabled = state.bEnabled;
        chevron.m_rc = CRect(kRibbonMargin + 260 + s * 50, yParts + kRibbonLine + 30, kRibbonMargin + 273 + s * 50,
                             yParts + kRibbonLine + 52);
        pm.PaintQuickAccessExpandButton(dc, &chevron);
        Place(Format("customize button: %s", state.pszLabel), chevron.m_rc);
    }
    pm.PaintRibbonSeparator(
        dc, CRect(kRibbonMargin + 480, yParts + kRibbonLine, kRibbonMargin + 482, yParts + kRibbonLine + 66), nullptr);
    pm.PaintRibbonSeparator(
        dc, CRect(kRibbonMargin + 500, yParts + kRibbonLine + 30, kRibbonMargin + 600, yParts + kRibbonLine + 32),
        nullptr);
    Place("separators",
          CRect(kRibbonMargin + 480, yParts + kRibbonLine, kRibbonMargin + 600, yParts + kRibbonLine + 66));

    // ---- galleries ------------------------------------------------------------
    canvas.Text(kRibbonMargin, yGallery - kRibbonLine,
                "Gallery items: normal, selected, hovered, hovered and selected; a list with a group caption and "
                "check areas; an in-place gallery with its scroll buttons (hovered, popup open)",
                kTextColor);
    SampleRibbonGallery gallery;
    GalleryItem group;
    group.strText = "Estilos";
    group.pParent = &gallery.m_root;
    GalleryItem items[4];
    static const DWORD kItemStates[4] = {
        0, CExtRibbonGalleryThemeServices::ITEM_SELECTED, CExtRibbonGalleryThemeServices::ITEM_HOT,
        CExtRibbonGalleryThemeServices::ITEM_HOT | CExtRibbonGalleryThemeServices::ITEM_SELECTED};
    static const char* const kItemLabels[4] = {"normal", "selected", "hovered", "hovered, selected"};
    for (int n = 0; n < 4; ++n)
    {
        items[n].pParent = &group;
        items[n].pIcon = &iconLarge;
        // Added to the initial bits, so the zero entry for the normal state still leaves the item
        // visible and enabled.
        items[n].dwState |= kItemStates[n];
        const CRect rcItem(kRibbonMargin + n * 70, yGallery + kRibbonLine, kRibbonMargin + n * 70 + 56,
                           yGallery + kRibbonLine + 56);
        // Gives the item a window-coloured ground before the theme paints it, which also serves
        // the fallback, where only the icon is drawn. The icon is centred there: (56 - 32) / 2 =
        // 12.
        dc.FillSolidRect(&rcItem, pm.GetColor(COLOR_WINDOW));
        if (!pm.PaintRibbonGalleryItem(dc, &gallery, rcItem, &items[n]))
            iconLarge.Paint(&pm, dc.GetSafeHdc(), rcItem.left + 12, rcItem.top + 12, 32, 32);
        PlaceLabelled(canvas, rcItem, kItemLabels[n], Format("gallery item: %s", kItemLabels[n]), kRibbonLine);
    }
    // A list of items under a group caption, with check areas.
    SampleRibbonGallery list;
    list.m_dwStyle = CExtRibbonGalleryThemeServices::GALLERY_STYLE_CHECK_AREA;
    GalleryItem listGroup;
    listGroup.strText = "Situacao";
    listGroup.pParent = &list.m_root;
    // The list mode is set on the group and not on its items; the items lead to it through their
    // parent pointer.
    listGroup.dwState |= CExtRibbonGalleryThemeServices::ITEM_LIST_MODE;
    GalleryItem listItems[3];
    static const char* const kListTexts[3] = {"Em disputa", "Arrematado", "Suspenso"};
    CExtCmdIcon* const kListIcons[3] = {&iconSmall, &iconSmall2, &iconSmall3};
    const CRect rcList(kRibbonMargin + 300, yGallery + kRibbonLine, kRibbonMargin + 480, yGallery + kRibbonLine + 100);
    // The background covers the whole list, so it comes before the caption and the items.
    pm.PaintRibbonGalleryBackground(dc, rcList, 0, 0, 0, 0, &list);
    SIZE sizeCaption = {};
    pm.MeasureRibbonGalleryGroupCaption(sizeCaption, dc, &list, &listGroup);
    // A theme that reports no caption height gets 20 pixels. The three rows of 24 then end at 92
    // in a list of 100; a caption higher than 28 would push the last row past the lower edge.
    const int nCaption = sizeCaption.cy > 0 ? sizeCaption.cy : 20;
    const CRect rcGroupCaption(rcList.left, rcList.top, rcList.right, rcList.top + nCaption);
    if (!pm.PaintRibbonGalleryItem(dc, &list, rcGroupCaption, &listGroup))
        canvas.Text(rcGroupCaption.left + 4, rcGroupCaption.top + 2, "Situacao", kTextColor);
    for (int n = 0; n < 3; ++n)
    {
        listItems[n].strText = kListTexts[n];
        listItems[n].pParent = &listGroup;
        listItems[n].pIcon = kListIcons[n];
        // One sample for each case: the first item is checked, the second hovered, the third at
        // rest.
        if (n == 0)
            listItems[n].dwState |= CExtRibbonGalleryThemeServices::ITEM_CHECKED;
        if (n == 1)
            listItems[n].dwState |= CExtRibbonGalleryThemeServices::ITEM_HOT;
        const CRect rcItem(rcList.left, rcGroupCaption.bottom + n * 24, rcList.right,
                           rcGroupCaption.bottom + n * 24 + 24);
        if (!pm.PaintRibbonGalleryItem(dc, &list, rcItem, &listItems[n]))
            canvas.Text(rcItem.left + 24, rcItem.top + 4, kListTexts[n], kTextColor);
    }
    Place("gallery list", rcList);
    // In-place galleries: resting, and with the popup open (and the cursor
    // over it: the hot colours).
    for (int n = 0; n < 2; ++n)
    {
        // Gallery and scroll bar are made anew for each pass and point at each other. Both links
        // are set before the first paint call, since a theme can go from either one to the other.
        SampleRibbonGallery inplace;
        SampleRibbonGalleryScrollBar scrollBar;
        inplace.m_dwStyle = CExtRibbonGalleryThemeServices::GALLERY_STYLE_INPLACE;
        inplace.m_pScrollBar = &scrollBar;
        inplace.m_bPopupOpen = n == 1;
        scrollBar.m_pGallery = &inplace;
        const int x = kRibbonMargin + 500 + n * 200;
        const CRect rcGallery(x, yGallery + kRibbonLine, x + 170, yGallery + kRibbonLine + 60);
        pm.PaintRibbonGalleryBackground(dc, rcGallery, 0, 0, 0, 0, &inplace);
        GalleryItem cells[3];
        for (int c = 0; c < 3; ++c)
        {
            cells[c].pParent = &group;
            cells[c].pIcon = &iconLarge;
            if (c == 1)
                cells[c].dwState |= CExtRibbonGalleryThemeServices::ITEM_SELECTED;
            // Cells of 48 at a step of 50 end at 3 + 100 + 48 = 151, which leaves the scroll
            // button column from 155 to 170 free.
            const CRect rcItem(x + 3 + c * 50, rcGallery.top + 4, x + 3 + c * 50 + 48, rcGallery.bottom - 4);
            if (!pm.PaintRibbonGalleryItem(dc, &inplace, rcItem, &cells[c]))
                iconLarge.Paint(&pm, dc.GetSafeHdc(), rcItem.left + 8, rcItem.top + 10, 32, 32);
        }
        scrollBar.m_arrRects[0] = CRect(x + 155, rcGallery.top, x + 170, rcGallery.top + 21);
        scrollBar.m_arrRects[1] = CRect(x + 155, rcGallery.top + 21, x + 170, rcGallery.top + 40);
        scrollBar.m_arrRects[2] = CRect(x + 155, rcGallery.top + 40, x + 170, rcGallery.top + 60);
        scrollBar.m_arrStates[0] = n == 0 ? CExtRibbonGalleryScrollBarThemeServices::STATE_DISABLED
                                          : CExtRibbonGalleryScrollBarThemeServices::STATE_NORMAL;
        scrollBar.m_arrStates[1] = n == 0 ? CExtRibbonGalleryScrollBarThemeServices::STATE_HOT
                                          : CExtRibbonGalleryScrollBarThemeServices::STATE_NORMAL;
        pm.PaintRibbonGalleryScrollButtons(dc, &scrollBar);
        PlaceLabelled(canvas, rcGallery, n == 0 ? "in place" : "in place, popup open",
                      n == 0 ? "in-place gallery" : "in-place gallery, popup open", kRibbonLine);
    }

    // Reached only after everything has been painted and placed; the two early returns at the top
    // leave without it.
    EndPage(canvas);
    return true;
}

} // namespace theme_gallery
