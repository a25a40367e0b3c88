// The gallery page of real tool bars in the Office 2007 Luna-Blue theme,
// taken from the screen: a frame with three docked tool bars — every button
// state (normal, hot, pressed, checked, indeterminate, disabled), the
// drop-down buttons (a menu button, a separated drop-down, both disabled)
// with large icons in the second row, and a bar docked at the left whose
// texts are rotated.
#include "tools/theme-gallery/theme_gallery.h"

#include "toolkit/base/bitmap.h"
#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/toolbar/tool_control_bar.h"

namespace theme_gallery {
namespace {

const int kToolBarsMargin = 16;
const int kToolBarsLine = 18;
const CSize kToolBarsFrameSize(720, 300);
const char kToolBarsProfile[] = "theme_gallery_tool_bars";

// The commands of the page: an id, its text and the colour of its icon.
struct GalleryCommand
{
    UINT nID;
    const char* pszText;
    COLORREF clrIcon;
};
const GalleryCommand kToolBarCommands[] = {
    {7001, "Normal", RGB(40, 110, 200)},        {7002, "Hot", RGB(220, 120, 20)},
    {7003, "Pressed", RGB(30, 150, 60)},        {7004, "Checked", RGB(160, 40, 160)},
    {7005, "Indeterminate", RGB(200, 40, 40)},  {7006, "Disabled", RGB(40, 150, 170)},
    {7011, "Menu", RGB(90, 90, 200)},           {7012, "Separated", RGB(200, 160, 30)},
    {7013, "Menu, disabled", RGB(120, 70, 40)}, {7021, "Lances", RGB(40, 110, 200)},
    {7022, "Lotes", RGB(30, 150, 60)},          {7023, "Avisos", RGB(200, 40, 40)},
};

// A bar whose buttons show their icons at twice the size.
class CLargeIconToolBar : public CExtToolControlBar
{
public:
    bool IsLargeIcons() const override { return true; }
};

// An icon: a square of the colour with a lighter inner square.
bool RegisterGalleryCommand(const GalleryCommand& command)
{
    CExtCmdItem* pItem = g_CmdManager->AllocCommand(kToolBarsProfile, command.nID);
    if (pItem == nullptr)
        return false;
    pItem->m_sToolbarText = command.pszText;
    pItem->m_sMenuText = command.pszText;
    CExtBitmap bmp;
    if (!bmp.CreateFilled(command.clrIcon, CSize(16, 16)))
        return false;
    const COLORREF clrInner = RGB((GetRValue(command.clrIcon) + 255) / 2, (GetGValue(command.clrIcon) + 255) / 2,
                                  (GetBValue(command.clrIcon) + 255) / 2);
    bmp.FillRect(clrInner, CRect(4, 4, 12, 12));
    return g_CmdManager->SetCommandIconFromBitmap(kToolBarsProfile, command.nID, bmp);
}

HMENU MakeGalleryMenu()
{
    HMENU hMenu = ::CreatePopupMenu();
    ::AppendMenuA(hMenu, MF_STRING, 7021, "Lances");
    ::AppendMenuA(hMenu, MF_STRING, 7022, "Lotes");
    return hMenu;
}

// The window as the screen shows it, copied into the canvas at (x, y).
void CopyToolBarFrame(PageCanvas& canvas, HWND hWnd, int x, int y)
{
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpMessagesFor(50);
    CRect rc;
    ::GetWindowRect(hWnd, &rc);
    CopyScreenInto(canvas, rc, x, y);
}

} // namespace

bool GalleryPage::DrawToolBars()
{
    if (!BeginPage(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)))
        return false;
    auto* pFrame = new CFrameWnd;
    if (!pFrame->Create(nullptr, "Tool bars", WS_POPUP | WS_VISIBLE | WS_BORDER | WS_CLIPCHILDREN,
                        CRect(CPoint(40, 40), kToolBarsFrameSize)))
        return false;
    pFrame->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    bool bMade = g_CmdManager->SetupCommandProfile(kToolBarsProfile, pFrame->GetSafeHwnd()) &&
                 CExtControlBar::SetupFrameDocking(pFrame, CBRS_ALIGN_ANY, true);
    for (const GalleryCommand& command : kToolBarCommands)
        bMade = bMade && RegisterGalleryCommand(command);

    auto* pStates = new CExtToolControlBar;
    auto* pDropDowns = new CLargeIconToolBar;
    auto* pVertical = new CExtToolControlBar;
    const struct
    {
        CExtToolControlBar* pBar;
        const char* pszName;
        UINT nBarID;
        UINT nDockBarID;
        std::vector<UINT> ids;
    } bars[] = {
        {pStates, "Estados", 7101, AFX_IDW_DOCKBAR_TOP, {7001, 7002, 7003, 0, 7004, 7005, 7006}},
        {pDropDowns, "Menus", 7102, AFX_IDW_DOCKBAR_TOP, {7011, 7012, 0, 7013}},
        {pVertical, "Vertical", 7103, AFX_IDW_DOCKBAR_LEFT, {7021, 7022, 0, 7023}},
    };
    for (const auto& bar : bars)
    {
        bar.pBar->m_bAutoDelete = TRUE;
        bMade = bMade && bar.pBar->CreateBar(bar.pszName, pFrame, bar.nBarID,
                                             WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS);
        if (!bMade)
            break;
        bar.pBar->SetButtonsFromIds(bar.ids.data(), static_cast<int>(bar.ids.size()));
        bar.pBar->EnableDocking(CBRS_ALIGN_ANY);
        bar.pBar->DockControlBarIntoCircle(bar.nDockBarID, 1, pFrame, true);
    }
    if (!bMade)
    {
        pFrame->DestroyWindow();
        g_CmdManager->RemoveProfile(kToolBarsProfile, true);
        return false;
    }
    pDropDowns->GetButton(0)->SetMenu(MakeGalleryMenu(), false, true);
    pDropDowns->GetButton(1)->SetMenu(MakeGalleryMenu(), false, true);
    pDropDowns->GetButton(1)->SetSeparatedDropDown(true);
    pDropDowns->GetButton(3)->SetMenu(MakeGalleryMenu(), false, true);
    pFrame->RecalcLayout();
    pFrame->RecalcLayout();
    for (const auto& bar : bars)
    {
        bar.pBar->RecalcButtonsLayout();
        for (int i = 0; i < bar.pBar->GetButtonsCount(); ++i)
            bar.pBar->GetButton(i)->EnableAnimation(false);
    }
    // The states, set once the layout is done.
    pStates->GetButton(1)->SetHover(true);
    pStates->GetButton(2)->SetStyle(CExtBarButton::STYLE_MENU_TRACKED);
    pStates->GetButton(4)->SetStyle(CExtBarButton::STYLE_CHECK_BOX | CExtBarButton::STYLE_CHECKED);
    pStates->GetButton(5)->SetStyle(CExtBarButton::STYLE_CHECK_BOX | CExtBarButton::STYLE_INDETERMINATE);
    pStates->GetButton(6)->SetStyle(CExtBarButton::STYLE_DISABLED);
    pDropDowns->GetButton(3)->SetStyle(CExtBarButton::STYLE_DISABLED);

    const int yTop = kToolBarsMargin + 2 * kToolBarsLine;
    PageCanvas canvas(kToolBarsMargin * 2 + kToolBarsFrameSize.cx, yTop + kToolBarsFrameSize.cy + kToolBarsMargin);
    if (!canvas.IsValid())
    {
        pFrame->DestroyWindow();
        g_CmdManager->RemoveProfile(kToolBarsProfile, true);
        return false;
    }
    canvas.Title(kToolBarsMargin, kToolBarsMargin, "Tool bars, Office 2007 Luna-Blue theme (real windows)");
    const RECT rcFrame = {kToolBarsMargin, yTop, kToolBarsMargin + kToolBarsFrameSize.cx, yTop + kToolBarsFrameSize.cy};
    PlaceLabelled(canvas, rcFrame,
                  "states: normal, hot, pressed | checked, indeterminate, disabled; large icons: menu, separated "
                  "drop-down, disabled menu; left: rotated texts",
                  "tool bars", kToolBarsLine);
    CopyToolBarFrame(canvas, pFrame->m_hWnd, rcFrame.left, rcFrame.top);
    pFrame->DestroyWindow();
    g_CmdManager->RemoveProfile(kToolBarsProfile, true);
    EndPage(canvas);
    return true;
}

} // namespace theme_gallery
