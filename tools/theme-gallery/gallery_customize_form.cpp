// The gallery page of the Customize dialog, gallery_customize_form.png, in
// Office 2007 Luna-Blue: a frame with two tool bars and a user tool bar (one
// bar hidden) in real customize mode, the dialog's Toolbars page copied from
// the screen while the mode's loop runs; then the "New Toolbar" name dialog
// with a name typed, copied while its own loop runs.
#include "tools/theme-gallery/theme_gallery.h"

#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/toolbar/customize/customize_form.h"
#include "toolkit/toolbar/customize/customize_form_ids.h"
#include "toolkit/toolbar/customize/customize_page_toolbars.h"
#include "toolkit/toolbar/customize/customize_site.h"
#include "toolkit/toolbar/tool_control_bar.h"
#include "toolkit/toolbar/toolbar_services.h"
#include "tools/png/png_writer.h"

#include <functional>
#include <string>
#include <vector>

namespace theme_gallery {
namespace {

const int kFormMargin = 16;
const char kFormProfile[] = "gallery_customize_form";

// Shared by ShootForm's caller and the timer: the caller fills in the target and position, the
// timer counts nTicks and writes size. A size still at zero means that no copy was taken.
struct FormShot
{
    PageCanvas* pCanvas;
    CExtCustomizeSite* pSite;
    CDialog* pDialog; // the name dialog's shot; nullptr for the Customize dialog
    int x, y;
    int nTicks;
    CSize size;
};
// A timer procedure gets no pointer from its caller, so the running shot is passed through this
// global. Null means there is nothing to copy, and only one shot can run at a time.
FormShot* g_pFormShot = nullptr;

// A few ticks after the window came up (it has painted), copies it from the
// screen and ends it: the name dialog with Cancel, the Customize dialog by
// ending customize mode.
void CALLBACK FormShotTimer(HWND, UINT, UINT_PTR, DWORD)
{
    FormShot* p = g_pFormShot;
    if (p == nullptr)
        return;
    const HWND hWnd = p->pDialog != nullptr ? p->pDialog->GetSafeHwnd() : p->pSite->GetCustomizeFormHwnd();
    // Ticks before the window is visible return here and are not counted, so a slow start does not
    // shorten the time for painting.
    if (hWnd == nullptr || !::IsWindowVisible(hWnd))
        return;
    // The increment must stay the first operand: it then runs on each counted tick for both kinds
    // of dialog, and the tests below read the new value.
    if (++p->nTicks == 2 && p->pDialog != nullptr)
        ::SetDlgItemTextA(hWnd, IDC_EXT_CUSTOMIZE_BAR_NAME, "Lances r\xE1pidos");
    if (p->nTicks == 2 && p->pDialog == nullptr)
    {
        // The user bar's line (the last) selected: Rename and Delete apply.
        auto* pForm = dynamic_cast<CExtCustomizeForm*>(CWnd::FromHandlePermanent(hWnd));
        auto* pPage = pForm != nullptr ? dynamic_cast<CExtCustomizePageToolbars*>(pForm->GetPage(0)) : nullptr;
        if (pPage != nullptr && pPage->m_listBars.GetCount() > 0)
        {
            // Selecting by code makes a list box send no LBN_SELCHANGE, so the page's handler is
            // called directly to bring its buttons up to date.
            pPage->m_listBars.SetCurSel(pPage->m_listBars.GetCount() - 1);
            pPage->OnBarSelChange();
        }
    }
    // The dialog is changed on tick 2 and copied on tick 6, which at 60 ms a tick leaves about 240
    // ms for repainting.
    if (p->nTicks < 6)
        return;
    CRect rc;
    ::GetWindowRect(hWnd, &rc);
    CopyScreenInto(*p->pCanvas, rc, p->x, p->y);
    p->size = rc.Size();
    // Cleared before the dialog is ended, so that a tick arriving while it closes returns at once
    // instead of copying or ending it again.
    g_pFormShot = nullptr;
    if (p->pDialog != nullptr)
        p->pDialog->EndDialog(IDCANCEL);
    else
        p->pSite->CancelCustomize();
}

// fnRun blocks in a modal loop, and that loop dispatches the timer that takes the copy and ends
// it. The function therefore returns only after the dialog has closed, with the size the timer
// stored.
CSize ShootForm(FormShot& shot, const std::function<void()>& fnRun)
{
    g_pFormShot = &shot;
    const UINT_PTR nTimer = ::SetTimer(nullptr, 0, 60, &FormShotTimer);
    fnRun();
    ::KillTimer(nullptr, nTimer);
    // The loop can also end without a copy. Clearing the pointer here keeps it from outliving the
    // caller's local FormShot.
    g_pFormShot = nullptr;
    PumpMessagesFor(50);
    return shot.size;
}

bool DrawCustomizeFormPage(const std::string& strPath)
{
    if (!g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)))
        return false;
    InstallToolBarServices();
    // A CFrameWnd deletes itself when its window is destroyed, so it is made with new and never
    // deleted here. The handle is saved below so that the cleanup does not need the pointer.
    auto* pFrame = new CFrameWnd;
    if (!pFrame->Create(nullptr, "Leil\xE3o", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(20, 20, 560, 320)))
        return false;
    const HWND hWndFrame = pFrame->m_hWnd;
    bool bDrawn = false;
    CExtCustomizeSite site;
    CExtToolControlBar barStandard;
    CExtToolControlBar barBids;
    if (g_CmdManager->SetupCommandProfile(kFormProfile, hWndFrame) && CExtControlBar::EnableFrameDocking(pFrame))
    {
        const struct
        {
            UINT nID;
            const char* pszText;
        } commands[] = {
            {100, "&Lance"}, {101, "&Conectar"}, {102, "&Sair"}, {AFX_IDW_TOOLBAR, "&Padr\xE3o"}, {0xE810, "Lances"}};
        for (const auto& c : commands)
        {
            CExtCmdItem* pCmdItem = g_CmdManager->AllocCommand(kFormProfile, c.nID);
            // When no new item can be allocated, the one already registered under that id is used,
            // and its texts are replaced.
            if (pCmdItem == nullptr)
                pCmdItem = g_CmdManager->FindCommand(kFormProfile, c.nID);
            if (pCmdItem != nullptr)
                pCmdItem->m_sMenuText = pCmdItem->m_sToolbarText = c.pszText;
        }
        const UINT ids[] = {100, 101, 102};
        // The chain creates both bars before filling them; the second gets only the first two ids,
        // 100 and 101.
        const bool bBars = barStandard.CreateBar("Padr\xE3o", pFrame, AFX_IDW_TOOLBAR) &&
                           barBids.CreateBar("Lances", pFrame, 0xE810) && barStandard.SetButtonsFromIds(ids, 3) &&
                           barBids.SetButtonsFromIds(ids, 2);
        if (bBars)
        {
            for (CExtToolControlBar* pBar : {&barStandard, &barBids})
            {
                pBar->EnableDocking(CBRS_ALIGN_ANY);
                pFrame->DockControlBar(pBar);
            }
            pFrame->RecalcLayout();
        }
        // Customizing is enabled once both bars exist and are docked, and only if all of that
        // worked.
        if (bBars && site.EnableCustomization(pFrame, 0x3F))
        {
            site.AddMenuContext(nullptr, "Principal");
            site.AddMenuContext(nullptr, "Sala de leil\xE3o");
            site.UserBarCreate("Minha barra", 0);
            pFrame->ShowControlBar(&barBids, FALSE, FALSE);
            PumpMessagesFor(50);

            PageCanvas canvas(860, 420);
            if (canvas.IsValid())
            {
                canvas.Title(kFormMargin, kFormMargin,
                             "The Customize dialog (real customize mode) and the tool-bar name dialog, "
                             "Office 2007 Luna-Blue");
                const int yShots = kFormMargin + 48;
                canvas.Text(kFormMargin, yShots - 18,
                            "CExtCustomizeForm, Toolbars page: one bar hidden, a user bar selected, two menu contexts",
                            kNoteColor);
                FormShot formShot = {&canvas, &site, nullptr, kFormMargin, yShots, 0, CSize(0, 0)};
                // This call stays in the customize loop until the timer calls CancelCustomize on
                // the same site.
                const CSize sizeForm = ShootForm(formShot, [&]() { site.DoCustomize(false); });
                // The second dialog's place depends on the measured width of the first, so the
                // shots must keep this order. A form 400 wide puts the name dialog at 16 + 400 +
                // 32 = 448.
                const int xName = kFormMargin + sizeForm.cx + 2 * kFormMargin;
                canvas.Text(xName, yShots - 18, "CExtCustomizeDlgToolbarName (30217)", kNoteColor);
                CExtCustomizeDlgToolbarName dlg(IDD_EXT_CUSTOMIZE_NEW_BAR, pFrame);
                FormShot nameShot = {&canvas, &site, &dlg, xName, yShots, 0, CSize(0, 0)};
                const CSize sizeName = ShootForm(nameShot, [&]() { dlg.DoModal(); });
                // A file is written only if both dialogs were copied; otherwise bDrawn stays false
                // and the cleanup below still runs.
                if (sizeForm.cx > 0 && sizeName.cx > 0)
                {
                    std::vector<uint32_t> pixels(canvas.Bits(), canvas.Bits() + canvas.Width() * canvas.Height());
                    bDrawn = png_writer::SavePng(strPath, canvas.Width(), canvas.Height(), pixels);
                }
            }
        }
    }
    // The site lets go of its hooks and contents while the frame still exists. The frame is
    // destroyed next, the pump handles what that queued, and the command profile goes last.
    site.UnhookAllWindows();
    site.RemoveAll();
    if (::IsWindow(hWndFrame))
        ::DestroyWindow(hWndFrame);
    PumpMessagesFor(50);
    g_CmdManager->RemoveProfile(kFormProfile, true);
    return bDrawn;
}

} // namespace

int WriteCustomizeFormPages(const std::string& strFolder)
{
    return WriteDrawnPage(strFolder + "gallery_customize_form.png", &DrawCustomizeFormPage);
}

} // namespace theme_gallery
