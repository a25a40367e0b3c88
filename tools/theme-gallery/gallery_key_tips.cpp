// The gallery page of keyboard access to tool bars and menus,
// tool_bar_key_tips_office2007_luna_blue.png, in Luna-Blue, taken from the
// screen: a bar showing its key tips under its buttons, the open chevron
// menu of a bar too narrow for its buttons, and a menu in key-tip mode with
// the labels of its items.
#include "tools/theme-gallery/theme_gallery.h"

#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/menu/cmd_tree_node.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/customize_cmd_key_tip.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/toolbar/tool_control_bar.h"
#include "tools/png/png_writer.h"

#include <string>
#include <vector>

namespace theme_gallery {
namespace {

const int kKeyTipsMargin = 16;
const char kKeyTipsProfile[] = "gallery_key_tips";
// Id of the first command; row i of the table gets 5200 + i, so the six rows use 5200 to 5205. The
// bars and the menu share these ids.
const UINT kKeyTipsFirstCommand = 5200;
const struct
{
    const char* pszText;
    // Tips may be longer than one letter: Lance and Lote both begin with L, so a second letter
    // tells LA from LO.
    const char* pszKeyTip;
} kKeyTipCommands[] = {{"Abrir", "A"}, {"Salvar", "S"}, {"Lance", "LA"},
                       {"Lote", "LO"}, {"Sala", "SL"},  {"Ajuda", "J"}};

// A bar that takes part in key tips (as ribbon pages do).
class CKeyTipGalleryBar : public CExtToolControlBar
{
public:
    // Set in the constructor, so the flag is already there when CreateBar runs. The chevron scene
    // uses the plain base class, as it shows no key tips.
    CKeyTipGalleryBar() { m_nBarFlags |= BAR_FLAG_KEY_TIPS_SUPPORTED; }
};

// The screen rectangle copied into the canvas at (x, y), framed, with its
// label above.
void CopyScene(PageCanvas& canvas, const CRect& rcScreen, int x, int y, const std::string& strLabel)
{
    // The pixels come from the screen, so pending paint messages must be handled before the copy.
    PumpMessagesFor(80);
    canvas.Text(x, y - 16, strLabel, kNoteColor);
    CopyScreenInto(canvas, rcScreen, x, y);
    // The frame lies one pixel outside the copied picture, so it covers none of it.
    canvas.DC().Draw3dRect(x - 1, y - 1, rcScreen.Width() + 2, rcScreen.Height() + 2, kNoteColor, kNoteColor);
}

// After the host exists, a failure is carried in bOk instead of returning at once: later scenes
// are skipped, but the profile and the host are still removed at the end.
bool DrawKeyTipsPage(const std::string& strPath)
{
    if (!g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)))
        return false;
    CWnd host;
    // Topmost, because the scenes are copied from the screen and a window lying over the host
    // would show up in them.
    if (!host.CreateEx(
            WS_EX_TOPMOST,
            AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)),
            "dicas", WS_POPUP | WS_VISIBLE, 40, 40, 460, 120, nullptr, nullptr))
        return false;
    ::SetForegroundWindow(host.GetSafeHwnd());
    bool bOk = g_CmdManager->SetupCommandProfile(kKeyTipsProfile, host.GetSafeHwnd());
    // One tree fills both bars. It is declared outside the scene blocks, so it outlives each bar
    // built from it.
    CExtCustomizeCmdTreeNode root;
    for (UINT i = 0; bOk && i < sizeof kKeyTipCommands / sizeof kKeyTipCommands[0]; ++i)
    {
        CExtCmdItem* pItem = g_CmdManager->AllocCommand(kKeyTipsProfile, kKeyTipsFirstCommand + i);
        bOk = pItem != nullptr;
        if (!bOk)
            break;
        pItem->m_sToolbarText = pItem->m_sMenuText = kKeyTipCommands[i].pszText;
        auto* pNode = new CExtCustomizeCmdTreeNode(kKeyTipsFirstCommand + i, kKeyTipsFirstCommand + i);
        CExtCustomizeCmdKeyTip tip;
        tip.AssignText(kKeyTipCommands[i].pszKeyTip);
        pNode->SetKeyTip(&tip, true, true);
        root.InsertNode(nullptr, pNode);
    }
    PageCanvas canvas(780, 470);
    bOk = bOk && canvas.IsValid();
    if (bOk)
        canvas.Title(kKeyTipsMargin, kKeyTipsMargin, "Key tips and the chevron, Luna-Blue (real windows)");
    // Top of the next scene in the left column, starting at 16 + 56 = 72; CopyScene puts the label
    // 16 above it.
    int y = kKeyTipsMargin + 56;

    // A bar showing its key tips.
    if (bOk)
    {
        CKeyTipGalleryBar bar;
        bar.m_bFixedMode = true;
        bOk = bar.CreateBar("", &host, 6101, WS_CHILD | WS_VISIBLE | CBRS_TOP);
        if (bOk)
        {
            // The bar gets its size before its buttons are laid out, since the width decides which
            // of them fit.
            bar.MoveWindow(0, 0, 460, 26);
            bar.SetButtonsFromNode(&root);
            bar.RecalcButtonsLayout();
            bar.UpdateWindow();
            bar.ShowKeyTips();
            CRect rc;
            bar.GetWindowRect(&rc);
            // The tips hang below the bar, so the copied rectangle reaches 14 pixels further down.
            rc.bottom += 14;
            CopyScene(canvas, rc, kKeyTipsMargin, y, "a bar in key-tip mode: labels under the buttons");
            // With a bar 26 high, rc is 40 high and y goes from 72 to 152, which leaves room for
            // the next label.
            y += rc.Height() + 40;
            bar.HideKeyTips();
            bar.DestroyWindow();
        }
    }

    // The chevron menu of a bar too narrow for its buttons.
    if (bOk)
    {
        CExtToolControlBar bar;
        bar.m_bFixedMode = true;
        bOk = bar.CreateBar("", &host, 6102, WS_CHILD | WS_VISIBLE | CBRS_TOP);
        if (bOk)
        {
            // The same six buttons in 150 pixels instead of 460, so some of them move to the
            // chevron's menu.
            bar.MoveWindow(0, 0, 150, 26);
            bar.SetButtonsFromNode(&root);
            bar.RecalcButtonsLayout();
            bar.UpdateWindow();
            CExtBarContentExpandButton* pChevron = bar.GetChevron();
            if (pChevron != nullptr)
                pChevron->OnTrackPopup(pChevron->GetRect().CenterPoint(), false, true);
            PumpMessagesFor(150);
            CRect rc;
            bar.GetWindowRect(&rc);
            // The picture grows to hold both bar and menu; with no menu open, the bar alone is
            // copied.
            if (CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::GetTrackingMenu())
            {
                CRect rcMenu;
                pMenu->GetWindowRect(&rcMenu);
                rc.UnionRect(rc, rcMenu);
            }
            CopyScene(canvas, rc, kKeyTipsMargin, y, "the chevron's menu: the buttons that do not fit");
            y += rc.Height() + 40;
            // The menu was opened from the bar's chevron, so it is closed, and its messages
            // handled, before the bar is destroyed.
            CExtPopupMenuWnd::CancelMenuTracking();
            PumpMessagesFor(50);
            bar.DestroyWindow();
        }
    }

    // A menu in key-tip mode.
    if (bOk)
    {
        auto* pMenu = new CExtPopupMenuWnd;
        pMenu->InitPopupMenu(host.GetSafeHwnd());
        for (UINT i = 0; i < sizeof kKeyTipCommands / sizeof kKeyTipCommands[0]; ++i)
        {
            pMenu->ItemInsertSpecial(kKeyTipsFirstCommand + i, -1, kKeyTipCommands[i].pszText, nullptr, 0,
                                     CExtCmdIcon(), host.GetSafeHwnd());
            // Items are added in table order, so index i is the item just inserted. This menu is
            // filled straight from the table, not from root, and so needs its tips assigned here.
            pMenu->ItemGetAt(static_cast<int>(i)).GetKeyTip(true)->AssignText(kKeyTipCommands[i].pszKeyTip);
        }
        CRect rcHost;
        host.GetWindowRect(&rcHost);
        // Opened 20 pixels right of the host, clear of it. The call returns while the menu is
        // still open, which lets the code below pump messages and copy it.
        if (pMenu->TrackPopupMenu(TPMX_RIBBON_KEYTIPS | TPMX_FORCE_NO_ANIMATION, rcHost.right + 20, rcHost.top))
        {
            PumpMessagesFor(150);
            CRect rc;
            if (CExtPopupMenuWnd* pTracked = CExtPopupMenuWnd::GetTrackingMenu())
                pTracked->GetWindowRect(&rc);
            // Grows only to the right and down, so the menu's top left corner stays at the scene's
            // origin.
            rc.InflateRect(0, 0, 12, 16);
            CopyScene(canvas, rc, 510, kKeyTipsMargin + 56, "a menu in key-tip mode");
            CExtPopupMenuWnd::CancelMenuTracking();
            PumpMessagesFor(50);
        }
    }

    // Reached on success and on failure alike, once the bars are gone and the menu is cancelled.
    g_CmdManager->RemoveProfile(kKeyTipsProfile, true);
    host.DestroyWindow();
    if (!bOk)
        return false;
    std::vector<uint32_t> pixels(canvas.Bits(), canvas.Bits() + canvas.Width() * canvas.Height());
    return png_writer::SavePng(strPath, canvas.Width(), canvas.Height(), pixels);
}

} // namespace

int WriteToolBarKeyTipPages(const std::string& strFolder)
{
    // The file name is appended as is, so strFolder must already end with a path separator.
    return WriteDrawnPage(strFolder + "tool_bar_key_tips_office2007_luna_blue.png", &DrawKeyTipsPage);
}

} // namespace theme_gallery
