// The Customize dialog's Options page.
#include "toolkit/toolbar/customize/customize_page_parms.h"

#include "toolkit/base/cmd_manager.h"
#include "toolkit/base/services.h"
#include "toolkit/frame/message_box_services.h"
#include "toolkit/menu/popup_base_wnd.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/toolbar/customize/customize_form.h"
#include "toolkit/toolbar/customize/customize_page_commands.h"
#include "toolkit/toolbar/customize/customize_pages_ids.h"
#include "toolkit/toolbar/tool_control_bar.h"

// The clicks are mapped by id range, and a range covers all ids from its first to its last. A
// check box whose id falls outside these spans never reaches OnCheckBox, so renumbering the ids
// can cut one off.
IMPLEMENT_DYNCREATE(CExtCustomizePageParms, CExtResPP)

BEGIN_MESSAGE_MAP(CExtCustomizePageParms, CExtResPP)
    ON_REGISTERED_MESSAGE(CExtCustomizeSite::g_nMsgSyncContent, &CExtCustomizePageParms::OnSyncContent)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_EXT_CUSTOMIZE_FULL_MENUS, IDC_EXT_CUSTOMIZE_FULL_AFTER_DELAY,
                     &CExtCustomizePageParms::OnCheckBox)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_EXT_CUSTOMIZE_MENU_LARGE_ICONS, IDC_EXT_CUSTOMIZE_SHORTCUTS_IN_TIPS,
                     &CExtCustomizePageParms::OnCheckBox)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_EXT_CUSTOMIZE_HIGHLIGHT_RARELY, IDC_EXT_CUSTOMIZE_MENU_SHADOWS,
                     &CExtCustomizePageParms::OnCheckBox)
    ON_BN_CLICKED(IDC_EXT_CUSTOMIZE_RESET_USAGE, &CExtCustomizePageParms::OnResetUsageData)
    ON_CBN_SELENDOK(IDC_EXT_CUSTOMIZE_ANIMATION, &CExtCustomizePageParms::OnAnimationSelEndOk)
END_MESSAGE_MAP()

namespace {

// The check boxes with the settings they show; a reversed box is checked
// while its setting is off.
struct ParmsBox
{
    UINT nID;
    // Points at the global setting itself, so a click changes it at once for the menus and bars
    // that read it; there is no apply step.
    bool* pSetting;
    // Compared with the setting by "not equal", which both shows and stores it: the same
    // expression works in the two directions.
    bool bReversed;
};

// OnSyncContent and OnCheckBox both walk this table, so the state shown and the state stored
// cannot drift apart. The first row is the only reversed one.
const ParmsBox kParmsBoxes[] = {
    {IDC_EXT_CUSTOMIZE_FULL_MENUS, &CExtPopupMenuWnd::g_bMenuExpanding, true},
    {IDC_EXT_CUSTOMIZE_FULL_AFTER_DELAY, &CExtPopupMenuWnd::g_bMenuShowFullAfterDelay, false},
    {IDC_EXT_CUSTOMIZE_HIGHLIGHT_RARELY, &CExtPopupMenuWnd::g_bMenuHighlightRarely, false},
    {IDC_EXT_CUSTOMIZE_ANIMATE_EXPANDING, &CExtPopupMenuWnd::g_bMenuExpandAnimation, false},
    {IDC_EXT_CUSTOMIZE_MENU_SHADOWS, &CExtPopupMenuWnd::g_bMenuWithShadows, false},
    {IDC_EXT_CUSTOMIZE_MENU_LARGE_ICONS, &CExtPopupMenuWnd::g_bMenuLargeIcons, false},
    {IDC_EXT_CUSTOMIZE_BAR_LARGE_ICONS, &CExtToolControlBar::g_bLargeIcons, false},
    {IDC_EXT_CUSTOMIZE_MENU_SCREEN_TIPS, &CExtPopupMenuWnd::g_bMenuShowCoolTips, false},
    {IDC_EXT_CUSTOMIZE_BAR_SCREEN_TIPS, &CExtToolControlBar::g_bShowScreenTips, false},
    {IDC_EXT_CUSTOMIZE_SHORTCUTS_IN_TIPS, &CExtToolControlBar::g_bShowShortcutInTips, false},
};

// The groups option 0x40 and option 0x80 keep disabled.
const UINT kMenuGroupIds[] = {IDC_EXT_CUSTOMIZE_FULL_MENUS,        IDC_EXT_CUSTOMIZE_FULL_AFTER_DELAY,
                              IDC_EXT_CUSTOMIZE_ANIMATE_EXPANDING, IDC_EXT_CUSTOMIZE_HIGHLIGHT_RARELY,
                              IDC_EXT_CUSTOMIZE_MENU_SHADOWS,      IDC_EXT_CUSTOMIZE_RESET_USAGE};
// Disabled under OPTION_FIXED_DISPLAY_OPTIONS, with the animation combo among its controls. The
// group above goes with OPTION_FIXED_MENU_OPTIONS and includes the button that resets the usage
// data.
const UINT kDisplayGroupIds[] = {IDC_EXT_CUSTOMIZE_MENU_LARGE_ICONS,  IDC_EXT_CUSTOMIZE_BAR_LARGE_ICONS,
                                 IDC_EXT_CUSTOMIZE_MENU_SCREEN_TIPS,  IDC_EXT_CUSTOMIZE_BAR_SCREEN_TIPS,
                                 IDC_EXT_CUSTOMIZE_SHORTCUTS_IN_TIPS, IDC_EXT_CUSTOMIZE_ANIMATION};

// An id without a control on the page is passed over, and EnableWindow is called only when the
// state differs from the one wanted.
void EnableParmsControl(CWnd& page, UINT nID, bool bEnable)
{
    CWnd* pWnd = page.GetDlgItem(static_cast<int>(nID));
    if (pWnd != nullptr && (pWnd->IsWindowEnabled() != FALSE) != bEnable)
        pWnd->EnableWindow(bEnable ? TRUE : FALSE);
}

} // namespace

// Starting unsynced makes the handlers ignore notifications that arrive before the first
// OnSyncContent has filled the controls.
CExtCustomizePageParms::CExtCustomizePageParms()
    : CExtResPP(IDD_EXT_CUSTOMIZE_PAGE_PARMS, IDS_EXT_CUSTOMIZE_PAGE_PARMS), m_bSynced(false)
{}

CExtCustomizeSite* CExtCustomizePageParms::GetCustomizeSite() const
{
    return m_hWnd != nullptr ? CExtCustomizeSite::FindSiteForWindow(m_hWnd) : nullptr;
}

// The code of this page reads and sets the check boxes by control id; of the members attached here
// it uses only the animation combo directly.
void CExtCustomizePageParms::DoDataExchange(CDataExchange* pDX)
{
    CExtResPP::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EXT_CUSTOMIZE_FULL_MENUS, m_checkFullMenus);
    DDX_Control(pDX, IDC_EXT_CUSTOMIZE_FULL_AFTER_DELAY, m_checkFullAfterDelay);
    DDX_Control(pDX, IDC_EXT_CUSTOMIZE_HIGHLIGHT_RARELY, m_checkHighlightRarely);
    DDX_Control(pDX, IDC_EXT_CUSTOMIZE_ANIMATE_EXPANDING, m_checkAnimateExpanding);
    DDX_Control(pDX, IDC_EXT_CUSTOMIZE_MENU_SHADOWS, m_checkMenuShadows);
    DDX_Control(pDX, IDC_EXT_CUSTOMIZE_MENU_LARGE_ICONS, m_checkMenuLargeIcons);
    DDX_Control(pDX, IDC_EXT_CUSTOMIZE_BAR_LARGE_ICONS, m_checkBarLargeIcons);
    DDX_Control(pDX, IDC_EXT_CUSTOMIZE_MENU_SCREEN_TIPS, m_checkMenuScreenTips);
    DDX_Control(pDX, IDC_EXT_CUSTOMIZE_BAR_SCREEN_TIPS, m_checkBarScreenTips);
    DDX_Control(pDX, IDC_EXT_CUSTOMIZE_SHORTCUTS_IN_TIPS, m_checkShortcutsInTips);
    DDX_Control(pDX, IDC_EXT_CUSTOMIZE_ANIMATION, m_comboAnimation);
}

// The controls are filled first and enabled afterwards. Each activation repeats this, so settings
// changed elsewhere in the meantime show up.
BOOL CExtCustomizePageParms::OnSetActive()
{
    CExtResPP::OnSetActive();
    SendMessage(CExtCustomizeSite::g_nMsgSyncContent, 0, 0);
    UpdateOptionsControls();
    return TRUE;
}

LRESULT CExtCustomizePageParms::OnSyncContent(WPARAM wParam, LPARAM lParam)
{
    // Holds off the handlers while the controls are filled, so that a notification raised on the
    // way cannot write a half-filled state back to the settings.
    m_bSynced = false;
    // For the reversed full menus box, g_bMenuExpanding on gives true != true, so the box is
    // unchecked; with the setting off, false != true checks it. The other boxes follow their
    // setting.
    for (const ParmsBox& box : kParmsBoxes)
        CheckDlgButton(static_cast<int>(box.nID), (*box.pSetting != box.bReversed) ? BST_CHECKED : BST_UNCHECKED);
    m_comboAnimation.ResetContent();
    // The line index is used as the animation type both here and in OnAnimationSelEndOk. That
    // needs __AT_NONE to be 0 and the combo to keep the lines in the order they are added.
    for (int i = CExtPopupBaseWnd::__AT_NONE; i <= CExtPopupBaseWnd::__AT_MAX_VALID_VALUE; ++i)
        m_comboAnimation.AddString(CExtPopupBaseWnd::GetAnimationTypeName(i));
    // A setting outside the list leaves the combo without a selection.
    m_comboAnimation.SetCurSel(CExtPopupMenuWnd::g_nDefAnimationType);
    m_bSynced = true;
    SendToCustomizePageChildren(*this, CExtCustomizeSite::g_nMsgSyncContent, wParam, lParam);
    return 1;
}

// Stores the clicked box in its setting and then runs what depends on it. The setting must be
// written first, because UpdateOptionsControls reads it.
void CExtCustomizePageParms::OnCheckBox(UINT nID)
{
    if (!m_bSynced)
        return;
    for (const ParmsBox& box : kParmsBoxes)
    {
        if (box.nID != nID)
            continue;
        // Checking the full menus box gives true != true, so g_bMenuExpanding goes off; unchecking
        // it gives false != true and turns it on.
        const bool bChecked = IsDlgButtonChecked(static_cast<int>(nID)) == BST_CHECKED;
        *box.pSetting = bChecked != box.bReversed;
        break;
    }
    CExtCustomizeSite* pSite = GetCustomizeSite();
    // Most settings need nothing more than being stored; the cases below have an effect that must
    // show at once.
    switch (nID)
    {
    // These two settings decide whether other boxes are available: the delay and animation boxes
    // for the first, the shortcuts box for the second.
    case IDC_EXT_CUSTOMIZE_FULL_MENUS:
    case IDC_EXT_CUSTOMIZE_BAR_SCREEN_TIPS:
        UpdateOptionsControls();
        break;
    // Node popups that are open were built with the old icon size, so they are closed.
    case IDC_EXT_CUSTOMIZE_MENU_LARGE_ICONS:
        if (pSite != nullptr)
            pSite->SetNodePopupState(-2);
        break;
    case IDC_EXT_CUSTOMIZE_BAR_LARGE_ICONS:
        if (pSite != nullptr)
        {
            // Popups are closed before the frame is laid out again, since the bars they belong to
            // may change size and move with the new icons.
            pSite->SetNodePopupState(-2);
            pSite->RecalcFrameLayout();
        }
        break;
    default:
        break;
    }
}

void CExtCustomizePageParms::OnAnimationSelEndOk()
{
    if (!m_bSynced)
        return;
    const int nSel = m_comboAnimation.GetCurSel();
    // Without a selection the setting keeps its value, so a type outside the list is not
    // overwritten.
    if (nSel >= 0)
        CExtPopupMenuWnd::g_nDefAnimationType = nSel;
}

// Asks first and does nothing unless the answer is Yes. The profile is looked up only after that;
// if the window has none, no counters are reset.
void CExtCustomizePageParms::OnResetUsageData()
{
    if (!m_bSynced)
        return;
    const CString sText = CExtCustomizeForm::LoadFormString(
        IDS_EXT_RESET_USAGE_QUERY,
        "This will delete the record of the commands you've used in this application and restore the "
        "default set of visible commands to the menus and toolbars. It will not undo any explicit "
        "customizations. Are you sure you want to do this?");
    if (CExtServices::Get<CExtMessageBoxServices>().ShowMessageBox(
            m_hWnd, sText, nullptr, CExtCustomizeForm::FormMessageStyle(MB_YESNO)) != IDYES)
        return;
    LPCTSTR lpszProfile = g_CmdManager->FindProfileForWindow(m_hWnd);
    if (lpszProfile != nullptr)
        g_CmdManager->ResetUsageStatistics(lpszProfile);
}

// Treats the menu group and the display group separately. A group fixed by the site's options is
// disabled whole; in a free group only the boxes that depend on another setting are touched.
// Without a site no option counts as set.
void CExtCustomizePageParms::UpdateOptionsControls()
{
    if (m_hWnd == nullptr)
        return;
    CExtCustomizeSite* pSite = GetCustomizeSite();
    const DWORD dwOptions = pSite != nullptr ? pSite->GetCustomizeOptions() : 0;
    if ((dwOptions & CExtCustomizeSite::OPTION_FIXED_MENU_OPTIONS) != 0)
    {
        for (UINT nID : kMenuGroupIds)
            EnableParmsControl(*this, nID, false);
    }
    else
    {
        // Both boxes matter only while menus expand. Checking full menus turns g_bMenuExpanding
        // off, and so greys the two.
        EnableParmsControl(*this, IDC_EXT_CUSTOMIZE_FULL_AFTER_DELAY, CExtPopupMenuWnd::g_bMenuExpanding);
        EnableParmsControl(*this, IDC_EXT_CUSTOMIZE_ANIMATE_EXPANDING, CExtPopupMenuWnd::g_bMenuExpanding);
    }
    // In the free case the shortcuts box follows g_bShowScreenTips, because a shortcut can only
    // show in a tip that appears.
    if ((dwOptions & CExtCustomizeSite::OPTION_FIXED_DISPLAY_OPTIONS) != 0)
    {
        for (UINT nID : kDisplayGroupIds)
            EnableParmsControl(*this, nID, false);
    }
    else
        EnableParmsControl(*this, IDC_EXT_CUSTOMIZE_SHORTCUTS_IN_TIPS, CExtToolControlBar::g_bShowScreenTips);
}
