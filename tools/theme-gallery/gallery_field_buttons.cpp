// The gallery page of the tool bars' field buttons, gallery_field_buttons.png,
// in Luna-Blue, taken from the screen: a bar holding a text field, a combo
// field and a date field while idle, while the text field is edited in
// place, and with the combo's list and the date field's calendar dropped.
// Editing and dropping run loops of their own, so a thread timer takes the
// picture from inside the loop and then ends it.
#include "tools/theme-gallery/theme_gallery.h"

#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/toolbar/bar_text_field_button.h"
#include "toolkit/toolbar/tool_control_bar.h"
#include "tools/png/png_writer.h"

#include <string>
#include <vector>

namespace theme_gallery {
namespace {

const int kFieldsMargin = 16;
const int kFieldsBarWidth = 380;
const int kFieldsBarHeight = 30;
// The host reaches below the dropped popups, so they are seen on the page's
// colour rather than on the bare screen.
const int kFieldsHostHeight = 240;
const char kFieldsProfile[] = "gallery_field_buttons";
const UINT kFieldsTextCmd = 5301;
const UINT kFieldsComboCmd = 5302;
const UINT kFieldsDateCmd = 5303;

// The host of the bars; the fields' commands have a handler, so command-UI
// keeps them enabled.
class CFieldGalleryHost : public CWnd
{
protected:
    void OnFieldCommand(UINT /*nCmdID*/) {}
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFieldGalleryHost, CWnd)
    ON_COMMAND_RANGE(kFieldsTextCmd, kFieldsDateCmd, &CFieldGalleryHost::OnFieldCommand)
END_MESSAGE_MAP()

// The screen rectangle copied into the canvas at (x, y), framed, with its
// label above.
void CopyFieldScene(PageCanvas& canvas, const CRect& rcScreen, int x, int y, const std::string& strLabel)
{
    PumpMessagesFor(80);
    canvas.Text(x, y - 16, strLabel, kNoteColor);
    CopyScreenInto(canvas, rcScreen, x, y);
    canvas.DC().Draw3dRect(x - 1, y - 1, rcScreen.Width() + 2, rcScreen.Height() + 2, kNoteColor, kNoteColor);
}

// The picture taken from inside an editing or drop-down loop.
struct LoopScene
{
    PageCanvas* pCanvas = nullptr;
    CExtToolControlBar* pBar = nullptr;
    int x = 0;
    int y = 0;
    std::string strLabel;
    int nHeight = 0; // the height copied, set by the picture
    bool bTaken = false;
};
LoopScene* g_pLoopScene = nullptr;

// The bar with the open popup (when there is one), copied; then the loop
// is ended: the edit is told to close and menu tracking is cancelled.
void CALLBACK TakeLoopScene(HWND /*hWnd*/, UINT /*message*/, UINT_PTR nTimer, DWORD /*dwTime*/)
{
    ::KillTimer(nullptr, nTimer);
    LoopScene* pScene = g_pLoopScene;
    if (pScene == nullptr || pScene->bTaken)
        return;
    pScene->bTaken = true;
    PumpMessagesFor(120);
    CRect rc;
    pScene->pBar->GetWindowRect(&rc);
    if (CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::GetTrackingMenu())
    {
        CRect rcMenu;
        pMenu->GetWindowRect(&rcMenu);
        rc.UnionRect(rc, rcMenu);
        rc.InflateRect(0, 0, 6, 6);
    }
    CopyFieldScene(*pScene->pCanvas, rc, pScene->x, pScene->y, pScene->strLabel);
    pScene->nHeight = rc.Height();
    if (CExtBarTextFieldButton::CInPlaceEditWnd* pEdit = CExtBarTextFieldButton::CInPlaceEditWnd::g_pCurrent)
        pEdit->PostMessage(CExtBarTextFieldButton::CInPlaceEditWnd::kMsgEndEditing);
    CExtPopupMenuWnd::CancelMenuTracking();
}

// Runs fnLoop (which starts editing or drops a list) with the picture
// taken from inside it; the height copied, 0 when none was taken.
template <typename Loop>
int TakeSceneInside(LoopScene& scene, Loop&& fnLoop)
{
    g_pLoopScene = &scene;
    const UINT_PTR nTimer = ::SetTimer(nullptr, 0, 250, &TakeLoopScene);
    fnLoop();
    if (!scene.bTaken)
        ::KillTimer(nullptr, nTimer);
    g_pLoopScene = nullptr;
    PumpMessagesFor(50);
    return scene.bTaken ? scene.nHeight : 0;
}

// A bar in the host with a plain button's neighbours: the three fields.
struct FieldBar
{
    CExtToolControlBar bar;
    CExtBarTextFieldButton* pText = nullptr;
    CExtBarTextFieldButton* pCombo = nullptr;
    CExtBarDateFieldButton* pDate = nullptr;

    bool Create(CWnd& host, UINT nID)
    {
        bar.m_bFixedMode = true;
        if (!bar.CreateBar("", &host, nID, WS_CHILD | WS_VISIBLE | CBRS_TOP))
            return false;
        bar.SetOwner(&host);
        bar.MoveWindow(0, 0, kFieldsBarWidth, kFieldsBarHeight);
        pText = new CExtBarTextFieldButton(false, 110, &bar, kFieldsTextCmd);
        pCombo = new CExtBarTextFieldButton(true, 90, &bar, kFieldsComboCmd);
        pDate = new CExtBarDateFieldButton(90, &bar, kFieldsDateCmd);
        if (!bar.InsertButton(-1, pText, false) || !bar.InsertButton(-1, pCombo, false) ||
            !bar.InsertButton(-1, pDate, false))
            return false;
        pText->SetFieldText("Lote 12", false);
        for (const char* psz : {"Aberto", "Em disputa", "Encerrado", "Suspenso"})
            pCombo->m_arrLbItems.Add(psz);
        pCombo->SetFieldText("Em disputa", false);
        pDate->SetFieldText("14/12/2026", false);
        bar.RecalcButtonsLayout();
        bar.UpdateWindow();
        return true;
    }
};

bool DrawFieldButtonsPage(const std::string& strPath)
{
    if (!g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)))
        return false;
    CFieldGalleryHost host;
    if (!host.CreateEx(
            WS_EX_TOPMOST,
            AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)),
            "campos", WS_POPUP | WS_VISIBLE, 40, 40, kFieldsBarWidth + 40, kFieldsHostHeight, nullptr, nullptr))
        return false;
    ::SetForegroundWindow(host.GetSafeHwnd());
    bool bOk = g_CmdManager->SetupCommandProfile(kFieldsProfile, host.GetSafeHwnd());
    const struct
    {
        UINT nCmdID;
        const char* pszText;
    } commands[] = {{kFieldsTextCmd, "Lote"}, {kFieldsComboCmd, "Estado"}, {kFieldsDateCmd, "Data"}};
    for (const auto& command : commands)
    {
        CExtCmdItem* pItem = bOk ? g_CmdManager->AllocCommand(kFieldsProfile, command.nCmdID) : nullptr;
        bOk = pItem != nullptr;
        if (bOk)
            pItem->m_sToolbarText = pItem->m_sMenuText = command.pszText;
    }
    PageCanvas canvas(2 * kFieldsBarWidth + 3 * kFieldsMargin + 40, 400);
    bOk = bOk && canvas.IsValid();
    if (bOk)
        canvas.Title(kFieldsMargin, kFieldsMargin, "Field buttons of a tool bar, Luna-Blue (real windows)");
    const int xRight = kFieldsMargin + kFieldsBarWidth + 40;
    int y = kFieldsMargin + 56;

    // Idle, and the text field edited in place.
    if (bOk)
    {
        FieldBar fields;
        bOk = fields.Create(host, 6301);
        if (bOk)
        {
            CRect rc;
            fields.bar.GetWindowRect(&rc);
            CopyFieldScene(canvas, rc, kFieldsMargin, y, "idle: a text field, a combo field and a date field");

            LoopScene scene;
            scene.pCanvas = &canvas;
            scene.pBar = &fields.bar;
            scene.x = xRight;
            scene.y = y;
            scene.strLabel = "editing: the text field's in-place edit";
            bOk = TakeSceneInside(scene, [&] { fields.pText->StartEdit(); }) > 0;
            y += rc.Height() + 40;
        }
        fields.bar.DestroyWindow();
    }

    // The combo's list and the date field's calendar dropped.
    if (bOk)
    {
        FieldBar fields;
        bOk = fields.Create(host, 6302);
        if (bOk)
        {
            LoopScene scene;
            scene.pCanvas = &canvas;
            scene.pBar = &fields.bar;
            scene.x = kFieldsMargin;
            scene.y = y;
            scene.strLabel = "dropped: the combo field's list";
            bOk = TakeSceneInside(scene, [&] { fields.pCombo->OnTrackPopupWithPreselect(true, true); }) > 0;
        }
        if (bOk)
        {
            LoopScene scene;
            scene.pCanvas = &canvas;
            scene.pBar = &fields.bar;
            scene.x = xRight;
            scene.y = y;
            scene.strLabel = "dropped: the date field's calendar";
            bOk = TakeSceneInside(scene, [&] { fields.pDate->OnTrackPopupWithPreselect(false, true); }) > 0;
        }
        fields.bar.DestroyWindow();
    }

    g_CmdManager->RemoveProfile(kFieldsProfile, true);
    host.DestroyWindow();
    if (!bOk)
        return false;
    std::vector<uint32_t> pixels(canvas.Bits(), canvas.Bits() + canvas.Width() * canvas.Height());
    return png_writer::SavePng(strPath, canvas.Width(), canvas.Height(), pixels);
}

} // namespace

int WriteFieldButtonPages(const std::string& strFolder)
{
    return WriteDrawnPage(strFolder + "gallery_field_buttons.png", &DrawFieldButtonsPage);
}

} // namespace theme_gallery
