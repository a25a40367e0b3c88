// CExtIconEditDlg: the controls bound to template 30058, the initialisation,
// the commands of the tools bar, its menus and the keyboard with their check
// and enable rules, OK / Cancel, and the placement and editor state kept in
// the profile.
#include "toolkit/toolbar/iconedit/icon_edit_dlg.h"

#include "toolkit/base/cmd_manager.h"
#include "toolkit/base/resource_manager.h"
#include "toolkit/docking/bars/control_bar.h"
#include "toolkit/menu/local_resource_helper.h"
#include "toolkit/toolbar/iconedit/iconedit_ids.h"

#include <cstdio>

namespace {

// The command profile the dialog's window is bound to.
const char kIconEditProfileName[] = "CExtIconEditDlg";

// One tool family with variants: the button that selects the remembered
// variant, its drop-down menu, the variant commands with the offset that
// turns a command into a tool, the tools that check the button, the default.
struct IconEditFamily
{
    UINT nButtonCmd;
    UINT nMenuId;
    UINT nFirstCmd, nLastCmd;
    // Subtracted from a variant command to get its tool number: airbrush command 30112 minus 30094
    // is tool 18. It has to turn the command range exactly onto nFirstTool to nLastTool.
    int nCmdToTool;
    int nFirstTool, nLastTool;
    // Has to lie within nFirstTool to nLastTool, because the button selects it until a variant has
    // been picked.
    int nDefaultTool;
};
// A row's index is its family number, its slot in m_arrRememberedTools and its place among the
// saved state values, so reordering rows gives stored settings to the wrong family. The offset
// differs in two rows because the ellipse commands (30141 to 30145) come before the filled round
// rectangle ones (30146 to 30150) while their tools come after: 30146 - 30099 = 47, 30141 - 30089
// = 52.
const IconEditFamily kIconEditFamilies[CExtIconEditDlg::FAMILY_COUNT] = {
    {ID_EXT_IED_BRUSH, IDR_EXT_IED_MENU_BRUSH, 30099, 30110, 30094, 5, 16, 7},
    {ID_EXT_IED_AIRBRUSH, IDR_EXT_IED_MENU_AIRBRUSH, 30111, 30113, 30094, 17, 19, 18},
    {ID_EXT_IED_LINE, IDR_EXT_IED_MENU_LINE, 30114, 30125, 30094, 20, 31, 20},
    {ID_EXT_IED_RECT, IDR_EXT_IED_MENU_RECT, 30126, 30130, 30094, 32, 36, 32},
    {ID_EXT_IED_FILLED_RECT, IDR_EXT_IED_MENU_FILLED_RECT, 30131, 30135, 30094, 37, 41, 37},
    {ID_EXT_IED_ROUND_RECT, IDR_EXT_IED_MENU_ROUND_RECT, 30136, 30140, 30094, 42, 46, 42},
    {ID_EXT_IED_FILLED_ROUND_RECT, IDR_EXT_IED_MENU_FILLED_ROUND_RECT, 30146, 30150, 30099, 47, 51, 47},
    {ID_EXT_IED_ELLIPSE, IDR_EXT_IED_MENU_ELLIPSE, 30141, 30145, 30089, 52, 56, 52},
    {ID_EXT_IED_FILLED_ELLIPSE, IDR_EXT_IED_MENU_FILLED_ELLIPSE, 30151, 30155, 30094, 57, 61, 57},
};

// The buttons that select one fixed tool.
struct IconEditFixedTool
{
    UINT nCmd;
    int nTool;
};
// RunCommand and UpdateCommand search this table before the families. These tools have no
// variants, so nothing is remembered for them.
const IconEditFixedTool kIconEditFixedTools[] = {
    {ID_EXT_IED_SELECT, CExtImageEditWnd::TOOL_SELECT},
    {ID_EXT_IED_PICK_COLOR, CExtImageEditWnd::TOOL_PICK_COLOR},
    {ID_EXT_IED_FILL, CExtImageEditWnd::TOOL_FILL},
    {ID_EXT_IED_ZOOM_TOOL, CExtImageEditWnd::TOOL_ZOOM},
    {ID_EXT_IED_PENCIL, CExtImageEditWnd::TOOL_PENCIL},
    {ID_EXT_IED_RECT_FILL_ONLY, CExtImageEditWnd::TOOL_RECT_FILL_ONLY},
    {ID_EXT_IED_ROUND_RECT_FILL_ONLY, CExtImageEditWnd::TOOL_ROUND_RECT_FILL_ONLY},
    {ID_EXT_IED_ELLIPSE_FILL_ONLY, CExtImageEditWnd::TOOL_ELLIPSE_FILL_ONLY},
};

// The menus imported into the profile, in this order.
const UINT kIconEditImportedMenus[] = {
    IDR_EXT_IED_MENU_AIRBRUSH,    IDR_EXT_IED_MENU_BRUSH, IDR_EXT_IED_MENU_ELLIPSE,
    IDR_EXT_IED_MENU_LINE,        IDR_EXT_IED_MENU_ZOOM,  IDR_EXT_IED_MENU_FILLED_ELLIPSE,
    IDR_EXT_IED_MENU_FILLED_RECT, IDR_EXT_IED_MENU_RECT,  IDR_EXT_IED_MENU_FILLED_ROUND_RECT,
    IDR_EXT_IED_MENU_ROUND_RECT,
};

// The tools-bar buttons after which a row ends.
const int kIconEditWrapPositions[] = {3, 8, 12, 15, 18, 22, 27};

// Indexed by the action id that the editor reports for an undo step. Several ids share one
// caption, so the repeated entries keep the later ids in place and must not be merged. Entry 0
// stands for no action.
const char* const kIconEditActionNames[] = {
    "",
    "Transparency",
    "Image Resizing",
    "Selection Resizing",
    "Fill",
    "Pencil Drawing",
    "Brush Drawing",
    "Airbrush Drawing",
    "Line Drawing",
    "Rectangle Drawing",
    "Rectangle Drawing",
    "Rectangle Drawing",
    "Rounded Rectangle Drawing",
    "Rounded Rectangle Drawing",
    "Rounded Rectangle Drawing",
    "Ellipse Drawing",
    "Ellipse Drawing",
    "Ellipse Drawing",
    "Selection Moving",
    "Selection Delete",
    "Image Cut To Clipboard",
    "Selection Cut To Clipboard",
    "Paste From Clipboard",
};

// All bits set, which no RGB() value can equal because its top byte is zero; it marks "no
// transparent colour".
const COLORREF kNoIconEditColor = static_cast<COLORREF>(-1);

} // namespace

CExtIconEditDlg::CExtIconEditDlg(CWnd* pParent)
    : m_wndSizePane(IDI_EXT_ICON_EDIT_SIZE, 16, 16), m_wndPositionPane(IDI_EXT_ICON_EDIT_POSITION, 16, 16)
{
    m_lpszTemplateName = MAKEINTRESOURCE(IDD_EXT_ICON_EDIT_DLG);
    m_pParentWnd = pParent;
    // Each family starts with a valid tool, so its button works before any variant is chosen or
    // any state is restored.
    for (int i = 0; i < FAMILY_COUNT; ++i)
        m_arrRememberedTools[i] = kIconEditFamilies[i].nDefaultTool;
    // The icon is optional: without the resource the dialog still opens, and OnInitDialog leaves
    // out the window icon. LoadImage is called without LR_SHARED, so the handle belongs to this
    // object and the destructor has to destroy it.
    HINSTANCE hInst = g_ResourceManager->FindResourceHandle(RT_GROUP_ICON, MAKEINTRESOURCE(IDI_EXT_ICON_EDIT_DLG));
    if (hInst != nullptr)
        m_hIcon = static_cast<HICON>(
            ::LoadImageA(hInst, MAKEINTRESOURCE(IDI_EXT_ICON_EDIT_DLG), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
}

CExtIconEditDlg::~CExtIconEditDlg()
{
    if (m_hIcon != nullptr)
        ::DestroyIcon(m_hIcon);
    // The editor and the palette were given this same handle, so it is deleted once, here, rather
    // than per pane.
    if (m_hTransparentBrush != nullptr)
        ::DeleteObject(m_hTransparentBrush);
}

// ---- the tool families ----------------------------------------------------------------------------

int CExtIconEditDlg::VariantCommandFamily(UINT nCmdID)
{
    // The command ranges in the table do not overlap, so the order of the rows does not affect
    // which family a variant command finds. The family's own button counts as a member too.
    for (int i = 0; i < FAMILY_COUNT; ++i)
        if ((nCmdID >= kIconEditFamilies[i].nFirstCmd && nCmdID <= kIconEditFamilies[i].nLastCmd) ||
            nCmdID == kIconEditFamilies[i].nButtonCmd)
            return i;
    return -1;
}

// Answers -1 for a family's button as well as for foreign commands; RunCommand relies on this to
// tell "use the remembered variant" from "remember this one". For example, 30127 is in family 3
// and gives 30127 - 30094 = 33.
int CExtIconEditDlg::VariantCommandTool(UINT nCmdID)
{
    const int nFamily = VariantCommandFamily(nCmdID);
    if (nFamily < 0 || nCmdID == kIconEditFamilies[nFamily].nButtonCmd)
        return -1;
    return static_cast<int>(nCmdID) - kIconEditFamilies[nFamily].nCmdToTool;
}

int CExtIconEditDlg::GetRememberedTool(int nFamily) const
{
    return nFamily >= 0 && nFamily < FAMILY_COUNT ? m_arrRememberedTools[nFamily] : -1;
}

// Both sides must exceed a limit, so the smaller side decides: 100 x 20 fails the tests for 64 and
// 32 but passes 16 and gets 4. The limits themselves fall to the larger zoom: 64 x 64 gets 2 and
// 16 x 16 gets 8.
int CExtIconEditDlg::InitialZoomFor(CSize sizeImage)
{
    if (sizeImage.cx > 64 && sizeImage.cy > 64)
        return 1;
    if (sizeImage.cx > 32 && sizeImage.cy > 32)
        return 2;
    if (sizeImage.cx > 16 && sizeImage.cy > 16)
        return 4;
    return 8;
}

CString CExtIconEditDlg::GetUndoActionName(int nActionId) const
{
    // Ids outside the table give an empty name, and UpdateCommand then shows the bare menu text.
    if (nActionId <= 0 || nActionId >= static_cast<int>(sizeof(kIconEditActionNames) / sizeof(kIconEditActionNames[0])))
        return CString();
    return CString(kIconEditActionNames[nActionId]);
}

// ---- the dialog ---------------------------------------------------------------------------------

void CExtIconEditDlg::DoDataExchange(CDataExchange* pDX)
{
    // DDX_Control subclasses the template's windows on the first exchange, which the base
    // OnInitDialog triggers. Until then the members have no window, which is why many methods here
    // test GetSafeHwnd first.
    CExtNCW<CExtResizableDialog>::DoDataExchange(pDX);
    DDX_Control(pDX, IDCANCEL, m_wndButtonCancel);
    DDX_Control(pDX, IDOK, m_wndButtonOK);
    DDX_Control(pDX, IDC_EXT_ICON_EDIT_EDITOR, m_wndEditor);
    DDX_Control(pDX, IDC_EXT_ICON_EDIT_PREVIEW, m_wndPreview);
    DDX_Control(pDX, IDC_EXT_ICON_EDIT_PALETTE, m_wndPalette);
    DDX_Control(pDX, IDC_EXT_ICON_EDIT_TOOLBAR, m_wndToolBar);
    DDX_Control(pDX, IDC_EXT_ICON_EDIT_SIZE_PANE, m_wndSizePane);
    DDX_Control(pDX, IDC_EXT_ICON_EDIT_POSITION_PANE, m_wndPositionPane);
}

INT_PTR CExtIconEditDlg::DoModal()
{
    // With no image there is nothing to edit, so the caller gets the same answer as for a
    // cancelled dialog; -1 is kept for failures.
    if (m_icon.IsEmpty())
        return IDCANCEL;
    // The template places the panes by class name: the classes exist before
    // the dialog makes its controls.
    if (!CExtImageEditWnd::RegisterWndClass() || !CExtColorPaletteWnd::RegisterPaletteWndClass() ||
        !CExtControlBar::RegisterBarClass() || !CInfoWnd::RegisterInfoWndClass())
        return -1;
    return CExtNCW<CExtResizableDialog>::DoModal();
}

// The profile is set up first because both import loops add to it by name. Any failure answers
// false, and OnInitDialog then ends the dialog.
bool CExtIconEditDlg::InitProfile()
{
    if (!g_CmdManager->SetupCommandProfile(kIconEditProfileName, m_hWnd))
        return false;
    // Both toolbar resources are imported for their commands, but InitToolBar puts only the first
    // on the bar; the variants are reached through the drop-down menus.
    for (UINT nToolBar : {UINT(IDR_EXT_ICON_EDIT_TOOLS), UINT(IDR_EXT_ICON_EDIT_VARIANTS)})
        if (!g_CmdManager->ImportToolbarResourceById(kIconEditProfileName, nToolBar, nullptr, nullptr, false, true,
                                                     RGB(0xC0, 0xC0, 0xC0)))
            return false;
    for (UINT nMenu : kIconEditImportedMenus)
        if (!g_CmdManager->ImportMenuResource(kIconEditProfileName, nMenu))
            return false;
    return true;
}

bool CExtIconEditDlg::InitToolBar()
{
    if (!m_wndToolBar.LoadToolBar(IDR_EXT_ICON_EDIT_TOOLS, RGB(0xC0, 0xC0, 0xC0)))
        return false;
    for (int nIndex : kIconEditWrapPositions)
        if (CExtBarButton* pButton = m_wndToolBar.GetButton(nIndex))
            pButton->SetWrap(2, true);
    // Gives one button its drop-down menu. A missing button or menu resource is passed over and
    // does not fail the initialisation, so that button simply stays without a menu.
    auto attachMenu = [this](UINT nCmd, UINT nMenu) {
        const int nIndex = m_wndToolBar.FindButtonIndexByCommand(nCmd);
        CMenu menu;
        if (nIndex < 0 || !g_ResourceManager->LoadMenu(menu, nMenu))
            return;
        // Detach hands the menu handle over; otherwise the CMenu destructor would destroy the menu
        // when the lambda returns, while the button still uses it.
        if (!m_wndToolBar.SetButtonMenu(nIndex, menu.Detach(), true, true, true))
            return;
        if (CExtBarButton* pButton = m_wndToolBar.GetButton(nIndex))
        {
            pButton->SetSeparatedDropDown(true);
            pButton->SetAutoChangeID(true);
        }
    };
    // Zoom is attached by itself because it is a fixed tool and has no row in the family table.
    attachMenu(ID_EXT_IED_ZOOM_TOOL, IDR_EXT_IED_MENU_ZOOM);
    for (const IconEditFamily& family : kIconEditFamilies)
        attachMenu(family.nButtonCmd, family.nMenuId);
    m_wndToolBar.RecalcButtonsLayout();
    return true;
}

void CExtIconEditDlg::RepositionToolBar()
{
    // The range 0 to 0xFFFF takes in every child id, so MFC places all control bars in the client
    // area. The buttons are laid out afterwards because they depend on the size the bar has just
    // received.
    RepositionBars(0, 0xFFFF, 0);
    m_wndToolBar.RecalcButtonsLayout();
    m_wndToolBar.Invalidate();
}

BOOL CExtIconEditDlg::OnInitDialog()
{
    CExtLocalResourceHelper localResources;
    // A step that fails ends the dialog: half set up it could not edit.
    const auto fail = [this]() {
        // EndDialog only marks the dialog as finished, so OnInitDialog still has to return at
        // once; DoModal then answers -1.
        EndDialog(-1);
        return FALSE;
    };
    // 1. The resource dialog's own initialisation (and the controls bound).
    if (!CExtNCW<CExtResizableDialog>::OnInitDialog())
        return FALSE;
    // 2. The command profile with the tools, variants and menus.
    if (!InitProfile())
        return fail();
    // 3. The window icon.
    if (m_hIcon != nullptr)
    {
        // WM_SETICON does not take over the handle, so one icon can serve both sizes and still be
        // destroyed by the destructor.
        SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    }
    // 4. Every command of the profile is a basic one (always shown).
    if (CExtCmdProfile* pProfile = g_CmdManager->FindProfile(kIconEditProfileName))
        pProfile->ForEachCommand([](CExtCmdItem* pItem) { pItem->m_dwStateFlags |= CExtCmdItem::STATE_BASICCMDPROP; });
    // 5. The brush of transparent areas, shared by editor and palette.
    if (m_hTransparentBrush == nullptr)
        m_hTransparentBrush = CreateTransparentAreaBrush();
    // Both panes borrow the dialog's brush, so it has to outlive their painting; the destructor is
    // the place that deletes it.
    m_wndEditor.m_hTransparentBrush = m_hTransparentBrush;
    m_wndPalette.m_hTransparentBrush = m_hTransparentBrush;
    // 6. The tools bar: panel rows of three, the drop-down menus.
    if (!InitToolBar())
        return fail();
    // 7. The editor keeps its gap to the tools bar's right edge.
    CRect rcBar, rcEditor;
    m_wndToolBar.GetWindowRect(&rcBar);
    m_wndEditor.GetWindowRect(&rcEditor);
    // Measured before the bar is laid out, to keep the distance designed in the template. With the
    // bar's right edge at 80 and the editor at 86 the gap is 6; if the layout moves the edge to
    // 100, the editor's left becomes 106 while its right side stays, so it gets narrower.
    const int nGap = rcEditor.left - rcBar.right;
    RepositionToolBar();
    m_wndToolBar.GetWindowRect(&rcBar);
    if (rcEditor.left - rcBar.right != nGap)
    {
        // GetWindowRect answers in screen coordinates but MoveWindow wants the parent's client
        // coordinates, so both rectangles are converted before they are combined.
        ScreenToClient(&rcEditor);
        ScreenToClient(&rcBar);
        rcEditor.left = rcBar.right + nGap;
        m_wndEditor.MoveWindow(&rcEditor);
    }
    // 8. The image over a colour it does not use, and its colours.
    HBITMAP hBitmap = nullptr;
    COLORREF clrKey = kNoIconEditColor;
    CList<COLORREF, COLORREF> listColors;
    // The last step that can fail. It comes before painting is switched off in the panes, so no
    // failing path leaves them with redraw disabled.
    if (!m_icon.FindUnusedColor(hBitmap, clrKey, &listColors) || hBitmap == nullptr)
        return fail();
    // 9. The panes take the image without painting.
    for (CWnd* pPane :
         {static_cast<CWnd*>(&m_wndEditor), static_cast<CWnd*>(&m_wndPreview), static_cast<CWnd*>(&m_wndPalette)})
        pPane->SendMessage(WM_SETREDRAW, FALSE);
    // Palette, editor and preview all get the same key colour, so they agree on which pixels are
    // transparent. OnOK later reads the key back from the editor to rebuild the icon.
    m_wndPalette.m_clrTransparent = clrKey;
    m_wndEditor.SetTransparentColor(clrKey);
    m_wndPreview.SetTransparentColor(clrKey);
    m_wndEditor.SetBitmap(hBitmap, false);
    m_wndEditor.UpdatePreview();
    m_wndEditor.SetZoom(InitialZoomFor(m_wndEditor.GetImageSize()), false);
    // 10. The palette's colours and the style words.
    CArray<COLORREF, COLORREF> arrColors;
    // The palette takes an array while the icon delivers a list; the order of the colours is kept.
    for (POSITION pos = listColors.GetHeadPosition(); pos != nullptr;)
        arrColors.Add(listColors.GetNext(pos));
    m_wndPalette.SetColorArray(arrColors);
    // The first argument names the bits to remove and the second the bits to add, so a full mask
    // followed by the stored word replaces the whole style. The editor and preview calls below
    // work the same way.
    m_wndPalette.ModifyPaletteStyle(0xFFFFFFFF, m_dwPaletteStyle);
    m_wndEditor.ModifyEditStyle(0xFFFF, m_wEditorStyle, true);
    m_wndPreview.ModifyEditStyle(0xFFFF, m_wPreviewStyle, true);
    // 11. The anchors.
    AnchorControlById(IDC_EXT_ICON_EDIT_EDITOR, 0, 0, 100, 100);
    AnchorControlById(IDC_EXT_ICON_EDIT_PREVIEW, 100, 100, -1, -1);
    AnchorControlById(IDC_EXT_ICON_EDIT_PALETTE, 100, 0, 100, 100);
    AnchorControlById(IDOK, 100, 100, -1, -1);
    AnchorControlById(IDCANCEL, 100, 100, -1, -1);
    AnchorControlById(IDC_EXT_ICON_EDIT_SIZE_PANE, 0, 100, -1, -1);
    AnchorControlById(IDC_EXT_ICON_EDIT_POSITION_PANE, 0, 100, -1, -1);
    RepositionToolBar();
    // 12. The caption; the placement and editor state from the profile.
    if (!m_strCaption.IsEmpty())
        SetWindowText(m_strCaption);
    // Placed after the image, the palette and the styles: ApplyStateString accepts a colour only
    // when the palette already holds it, and a restored zoom or grid must not be overwritten by
    // the initial values set above.
    if (!m_strProfileSection.IsEmpty() && !m_strEntryPosition.IsEmpty())
        EnableSaveRestore(m_strProfileSection, m_strEntryPosition);
    // 13. Loading the icon cannot be undone.
    m_wndEditor.ClearUndoHistory();
    // The empty history is also the test for "nothing changed": OnOK and OnCancel look at the
    // editor's undo count, so a leftover step would make an untouched icon count as edited.
    m_wndPreview.ClearUndoHistory();
    for (CWnd* pPane :
         {static_cast<CWnd*>(&m_wndEditor), static_cast<CWnd*>(&m_wndPreview), static_cast<CWnd*>(&m_wndPalette)})
    {
        // Ends the redraw block of step 9. What changed meanwhile was not painted, so each pane is
        // then invalidated as a whole.
        pPane->SendMessage(WM_SETREDRAW, TRUE);
        pPane->Invalidate();
    }
    UpdateInfoPanes();
    return TRUE;
}

void CExtIconEditDlg::UnbindProfile()
{
    // The command manager may already be gone, in which case there is nothing to unbind. The
    // window handle is needed too, so OnOK and OnCancel call this before the base class ends the
    // dialog.
    CExtCmdManager* pCmdManager = CExtCmdManager::CExtCmdManagerAutoPtr::Alive();
    if (m_hWnd != nullptr && pCmdManager != nullptr)
        pCmdManager->UnbindWindowFromProfile(m_hWnd, true);
}

void CExtIconEditDlg::OnOK()
{
    // An unfinished stroke and a floating selection are settled first, because the undo count and
    // the bitmap read below decide what is accepted.
    m_wndEditor.EndStroke(false);
    m_wndEditor.DropSelection();
    // Without an undo step the image counts as unchanged, and OK goes on as Cancel; the caller
    // sees IDOK only when m_icon holds a new image.
    if (m_wndEditor.GetUndoCount() > 0 && m_wndEditor.GetBitmap() != nullptr)
    {
        const COLORREF clrKey =
            m_wndEditor.HasTransparentColor() ? m_wndEditor.GetTransparentColor() : kNoIconEditColor;
        // The result is built in a local icon, so a failed conversion leaves m_icon as it was.
        CExtCmdIcon icon;
        if (icon.AssignFromHBITMAP(m_wndEditor.GetBitmap(), clrKey, nullptr, true) && !icon.IsEmpty())
        {
            m_icon.AssignFrom(icon);
            UnbindProfile();
            CExtNCW<CExtResizableDialog>::OnOK();
            return;
        }
    }
    SendMessage(WM_COMMAND, IDCANCEL);
}

// These answers discard the changes without asking. Setting bCancel to false keeps the dialog
// open; bApply is looked at only while bCancel is true and turns the cancel into an OK.
void CExtIconEditDlg::QueryCancel(bool& bCancel, bool& bApply)
{
    bCancel = true;
    bApply = false;
}

void CExtIconEditDlg::OnCancel()
{
    // A cancel may come before the controls are bound, so the editor's window is tested before its
    // history. With no undo steps, QueryCancel is not called.
    if (m_wndEditor.GetSafeHwnd() != nullptr && m_wndEditor.GetUndoCount() > 0)
    {
        bool bCancel = true, bApply = false;
        QueryCancel(bCancel, bApply);
        if (!bCancel)
            return;
        if (bApply)
        {
            // OnOK unbinds the profile and ends the dialog itself, so this path returns without
            // doing either.
            SendMessage(WM_COMMAND, IDOK);
            return;
        }
    }
    UnbindProfile();
    CExtNCW<CExtResizableDialog>::OnCancel();
}

namespace {

// The dialog's push button that has the focus, or null.
HWND FocusedPushButton(HWND hWndDialog)
{
    // Only a direct child of the dialog counts; focus inside a pane's own child window gives null.
    const HWND hWndFocus = ::GetFocus();
    if (hWndFocus == nullptr || ::GetParent(hWndFocus) != hWndDialog)
        return nullptr;
    // GetClassName cuts a longer name to fit, and a cut name of 15 characters cannot equal
    // "Button".
    char szClass[16] = {};
    ::GetClassNameA(hWndFocus, szClass, sizeof szClass);
    if (lstrcmpiA(szClass, "Button") != 0)
        return nullptr;
    // Check boxes, radio buttons and group boxes are also of class "Button"; the type bits of the
    // style tell them apart.
    const LONG_PTR nType = ::GetWindowLongPtr(hWndFocus, GWL_STYLE) & BS_TYPEMASK;
    return nType == BS_PUSHBUTTON || nType == BS_DEFPUSHBUTTON || nType == BS_OWNERDRAW ? hWndFocus : nullptr;
}

} // namespace

BOOL CExtIconEditDlg::PreTranslateMessage(MSG* pMsg)
{
    // Enter on a focused push button presses that button; the editor's keys
    // (where Enter is OK) are for the rest of the dialog.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && m_hWnd != nullptr)
        if (const HWND hWndButton = FocusedPushButton(m_hWnd))
        {
            // Posted rather than sent, so the command, which may end the dialog, runs after this
            // message has been dealt with. The message has the same form as a real click: control
            // id, BN_CLICKED and the button's handle.
            PostMessage(WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(hWndButton), BN_CLICKED),
                        reinterpret_cast<LPARAM>(hWndButton));
            return TRUE;
        }
    // The editor is offered every key press, whichever control has the focus, so its keys work
    // across the dialog. Keys it does not take go on to the base class.
    if (pMsg->message == WM_KEYDOWN && m_wndEditor.GetSafeHwnd() != nullptr && m_wndEditor.PreTranslateMessage(pMsg))
        return TRUE;
    if (pMsg->message == WM_MOUSEWHEEL)
    {
        // The editor is asked first and the preview last; the first pane that takes the wheel
        // message ends the search.
        for (CWnd* pPane :
             {static_cast<CWnd*>(&m_wndEditor), static_cast<CWnd*>(&m_wndPalette), static_cast<CWnd*>(&m_wndPreview)})
            if (pPane->GetSafeHwnd() != nullptr && pPane->PreTranslateMessage(pMsg))
                return TRUE;
    }
    return CExtNCW<CExtResizableDialog>::PreTranslateMessage(pMsg);
}

void CExtIconEditDlg::OnSizeMessage(UINT nType)
{
    // A minimised window has no client area worth laying out; restoring it brings another WM_SIZE.
    if (nType == SIZE_MINIMIZED)
        return;
    if (m_wndToolBar.GetSafeHwnd() != nullptr)
        RepositionToolBar();
    for (CWnd* pPane :
         {static_cast<CWnd*>(&m_wndPalette), static_cast<CWnd*>(&m_wndPreview), static_cast<CWnd*>(&m_wndEditor)})
        if (pPane->GetSafeHwnd() != nullptr)
            pPane->Invalidate();
}

LRESULT CExtIconEditDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_SIZE:
    {
        // The base class handles the new size first, so the bar is laid out and the panes are
        // invalidated on top of its result.
        const LRESULT lResult = CExtNCW<CExtResizableDialog>::WindowProc(message, wParam, lParam);
        OnSizeMessage(static_cast<UINT>(wParam));
        return lResult;
    }
    // MFC's modal loop sends this when its message queue runs empty. The bar then asks for the
    // state of its commands, which comes back through OnCmdMsg to UpdateCommand.
    case WM_KICKIDLE:
        // The tools bar in a dialog has no frame to update it when idle.
        if (m_wndToolBar.GetSafeHwnd() != nullptr)
            m_wndToolBar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        break;
    default:
        break;
    }
    return CExtNCW<CExtResizableDialog>::WindowProc(message, wParam, lParam);
}

// ---- commands -------------------------------------------------------------------------------------

BOOL CExtIconEditDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Only menu-style commands pass: a control's notification carries its window handle in lParam,
    // and BN_CLICKED is 0, so the high word alone would not tell them apart. Ids that RunCommand
    // does not know, such as IDOK, go to the base class.
    if (HIWORD(wParam) == 0 && lParam == 0 && RunCommand(LOWORD(wParam)))
        return TRUE;
    return CExtNCW<CExtResizableDialog>::OnCommand(wParam, lParam);
}

BOOL CExtIconEditDlg::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // A null pHandlerInfo means MFC wants the command carried out or updated; a non-null one means
    // it only asks whether a handler exists.
    if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI) && pExtra != nullptr && pHandlerInfo == nullptr &&
        UpdateCommand(static_cast<CCmdUI*>(pExtra)))
        return TRUE;
    if (nCode == static_cast<int>(CN_COMMAND) && pHandlerInfo == nullptr && RunCommand(nID))
        return TRUE;
    // Answers such a question without running anything. MFC disables commands for which no handler
    // is reported, so a command added to RunCommand outside these ranges has to be listed here
    // too.
    if (nCode == static_cast<int>(CN_COMMAND) && pHandlerInfo != nullptr && m_wndEditor.GetSafeHwnd() != nullptr &&
        (VariantCommandFamily(nID) >= 0 || (nID >= ID_EXT_IED_GRID && nID <= ID_EXT_IED_PASTE) ||
         nID == ID_EDIT_SELECT_ALL))
        return TRUE;
    return CExtNCW<CExtResizableDialog>::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// Answers true when the command was handled, and false to let MFC route it further. Before the
// editor has a window, no command is taken.
bool CExtIconEditDlg::RunCommand(UINT nCmdID)
{
    if (m_wndEditor.GetSafeHwnd() == nullptr)
        return false;
    CExtImageEditWnd& editor = m_wndEditor;
    if (nCmdID == ID_EXT_IED_GRID)
    {
        // The current state is switched: with the grid on the call is (IEWS_GRID, 0), which
        // removes the bit; with it off, (0, IEWS_GRID), which adds it.
        const bool bGrid = editor.IsEditStyle(CExtImageEditWnd::IEWS_GRID);
        editor.ModifyEditStyle(bGrid ? CExtImageEditWnd::IEWS_GRID : 0, bGrid ? 0 : CExtImageEditWnd::IEWS_GRID, true);
        return true;
    }
    for (const IconEditFixedTool& fixed : kIconEditFixedTools)
        if (fixed.nCmd == nCmdID)
        {
            editor.SetTool(fixed.nTool);
            return true;
        }
    const int nFamily = VariantCommandFamily(nCmdID);
    if (nFamily >= 0)
    {
        const int nTool = VariantCommandTool(nCmdID);
        // A variant command replaces the remembered tool, while the family button gives -1 and
        // leaves it alone. After 30113 the airbrush slot holds 19, so a later click on the
        // airbrush button selects 19 again.
        if (nTool >= 0)
            m_arrRememberedTools[nFamily] = nTool;
        editor.SetTool(m_arrRememberedTools[nFamily]);
        return true;
    }
    if (nCmdID >= ID_EXT_IED_ZOOM_FIRST && nCmdID <= ID_EXT_IED_ZOOM_LAST)
    {
        // The zoom commands are numbered consecutively from factor 1, so ID_EXT_IED_ZOOM_FIRST + 3
        // sets zoom 4. UpdateCommand uses the same sum.
        editor.SetZoom(static_cast<int>(nCmdID - ID_EXT_IED_ZOOM_FIRST) + 1, true);
        return true;
    }
    switch (nCmdID)
    {
    case ID_EXT_IED_CLEAR:
        editor.ClearArea(false, true);
        return true;
    case ID_EXT_IED_UNDO:
        // The sign gives the direction: 1 goes one step back, -1 one step forward.
        editor.UndoRedo(1);
        return true;
    case ID_EXT_IED_REDO:
        editor.UndoRedo(-1);
        return true;
    case ID_EXT_IED_COPY:
        editor.CopyToClipboard(false);
        return true;
    case ID_EXT_IED_CUT:
        editor.CutToClipboard(false, true);
        return true;
    case ID_EXT_IED_PASTE:
        editor.PasteFromClipboard(true);
        return true;
    case ID_EDIT_SELECT_ALL:
        editor.SetSelection(nullptr, true);
        return true;
    default:
        return false;
    }
}

// Mirrors the order of tests in RunCommand, so that both agree on who owns a command. True means
// the state has been set here.
bool CExtIconEditDlg::UpdateCommand(CCmdUI* pCmdUI)
{
    if (m_wndEditor.GetSafeHwnd() == nullptr)
        return false;
    const UINT nCmdID = pCmdUI->m_nID;
    CExtImageEditWnd& editor = m_wndEditor;
    const int nTool = editor.GetTool();
    if (nCmdID == ID_EXT_IED_GRID)
    {
        pCmdUI->Enable();
        pCmdUI->SetCheck(editor.IsEditStyle(CExtImageEditWnd::IEWS_GRID) ? 1 : 0);
        return true;
    }
    for (const IconEditFixedTool& fixed : kIconEditFixedTools)
        if (fixed.nCmd == nCmdID)
        {
            pCmdUI->Enable();
            pCmdUI->SetCheck(nTool == fixed.nTool ? 1 : 0);
            return true;
        }
    const int nFamily = VariantCommandFamily(nCmdID);
    if (nFamily >= 0)
    {
        const IconEditFamily& family = kIconEditFamilies[nFamily];
        pCmdUI->Enable();
        // The button is checked while the current tool lies in the family's range. A variant is
        // checked when it is the remembered one, even while another family's tool is active, so
        // the menu shows what the button will select.
        if (nCmdID == family.nButtonCmd)
            pCmdUI->SetCheck(nTool >= family.nFirstTool && nTool <= family.nLastTool ? 1 : 0);
        else
            pCmdUI->SetCheck(VariantCommandTool(nCmdID) == m_arrRememberedTools[nFamily] ? 1 : 0);
        return true;
    }
    if (nCmdID >= ID_EXT_IED_ZOOM_FIRST && nCmdID <= ID_EXT_IED_ZOOM_LAST)
    {
        pCmdUI->Enable();
        pCmdUI->SetCheck(editor.GetZoom() == static_cast<int>(nCmdID - ID_EXT_IED_ZOOM_FIRST) + 1 ? 1 : 0);
        return true;
    }
    switch (nCmdID)
    {
    case ID_EXT_IED_CLEAR:
    case ID_EDIT_SELECT_ALL:
        pCmdUI->Enable();
        return true;
    case ID_EXT_IED_UNDO:
    {
        pCmdUI->Enable(editor.GetUndoCount() > 0);
        CString strText("&Undo");
        // Index -1 asks for the step that would be undone next. If that is action 4, the text
        // becomes "&Undo Fill".
        const CString strAction = GetUndoActionName(editor.GetUndoAction(-1));
        if (!strAction.IsEmpty())
            strText += " " + strAction;
        pCmdUI->SetText(strText);
        return true;
    }
    case ID_EXT_IED_REDO:
    {
        pCmdUI->Enable(editor.GetRedoCount() > 0);
        CString strText("&Redo");
        // Redo steps are counted from 0, so two of them give index 1. With none the index is -1,
        // which names an undo step; the count test below keeps that name out of the Redo text.
        const CString strAction = GetUndoActionName(editor.GetUndoAction(editor.GetRedoCount() - 1));
        if (editor.GetRedoCount() > 0 && !strAction.IsEmpty())
            strText += " " + strAction;
        pCmdUI->SetText(strText);
        return true;
    }
    case ID_EXT_IED_COPY:
        pCmdUI->Enable(editor.CanCopy(false));
        return true;
    case ID_EXT_IED_CUT:
        pCmdUI->Enable(editor.CanCut(false));
        return true;
    case ID_EXT_IED_PASTE:
        pCmdUI->Enable(editor.CanPaste());
        return true;
    default:
        return false;
    }
}

// ---- information panes ----------------------------------------------------------------------------

void CExtIconEditDlg::UpdateInfoPanes()
{
    // The pane's own text serves as the format and has to take two numbers, width and height. An
    // empty format leaves the pane alone.
    if (m_wndSizePane.GetSafeHwnd() != nullptr && !m_wndSizePane.m_strFormat.IsEmpty())
    {
        // The first of three sizes that applies is shown: the editor's feedback size, then the
        // selection, then the whole image. A feedback size of 0 x 0 means there is none.
        CSize size = m_wndEditor.m_sizeFeedback;
        if (size.cx == 0 && size.cy == 0)
        {
            bool bHasSelection = false;
            const CRect rc = m_wndEditor.GetSelectionRect(nullptr, &bHasSelection);
            size = bHasSelection ? rc.Size() : m_wndEditor.GetImageSize();
        }
        CString strText;
        strText.Format(m_wndSizePane.m_strFormat, size.cx, size.cy);
        m_wndSizePane.SetWindowText(strText);
        m_wndSizePane.Invalidate();
    }
    if (m_wndPositionPane.GetSafeHwnd() != nullptr && !m_wndPositionPane.m_strFormat.IsEmpty())
    {
        CString strText;
        // A negative coordinate means there is no pixel to report; the text then stays empty and
        // clears the pane.
        const CPoint pt = m_wndEditor.m_ptCursorPixel;
        if (pt.x >= 0 && pt.y >= 0)
            strText.Format(m_wndPositionPane.m_strFormat, pt.x, pt.y);
        m_wndPositionPane.SetWindowText(strText);
        m_wndPositionPane.Invalidate();
    }
}

// ---- placement and editor state --------------------------------------------------------------------

CString CExtIconEditDlg::BuildStateString() const
{
    // GetScrollPositions cannot be called on a const editor; the cast is only for reading, and
    // nothing is changed here.
    CExtIconEditDlg& self = const_cast<CExtIconEditDlg&>(*this);
    const CPoint ptScroll =
        self.m_wndEditor.GetSafeHwnd() != nullptr ? self.m_wndEditor.GetScrollPositions() : CPoint(0, 0);
    CString strState;
    // Sixteen numbers: zoom, scroll x and y, left and right colour, tool, the nine remembered
    // tools and the grid flag. ApplyStateString reads them by position, so a change of order or
    // count has to be made in both methods.
    strState.Format("%d,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld", m_wndEditor.GetZoom(),
                    static_cast<long>(ptScroll.x), static_cast<long>(ptScroll.y),
                    static_cast<long>(m_wndEditor.GetLeftColor()), static_cast<long>(m_wndEditor.GetRightColor()),
                    static_cast<long>(m_wndEditor.GetTool()), static_cast<long>(m_arrRememberedTools[0]),
                    static_cast<long>(m_arrRememberedTools[1]), static_cast<long>(m_arrRememberedTools[2]),
                    static_cast<long>(m_arrRememberedTools[3]), static_cast<long>(m_arrRememberedTools[4]),
                    static_cast<long>(m_arrRememberedTools[5]), static_cast<long>(m_arrRememberedTools[6]),
                    static_cast<long>(m_arrRememberedTools[7]), static_cast<long>(m_arrRememberedTools[8]),
                    static_cast<long>(m_wndEditor.IsEditStyle(CExtImageEditWnd::IEWS_GRID) ? 1 : 0));
    return strState;
}

bool CExtIconEditDlg::ApplyStateString(LPCTSTR pszState)
{
    if (pszState == nullptr || m_wndEditor.GetSafeHwnd() == nullptr)
        return false;
    long v[16] = {};
    char chExtra = 0;
    // The extra %c catches text after the last number: a well-formed string reads 16 items, a
    // longer one 17 and a shorter one fewer.
    const int nRead = std::sscanf(pszState, "%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld%c", &v[0],
                                  &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10], &v[11], &v[12],
                                  &v[13], &v[14], &v[15], &chExtra);
    // Checked before anything is applied, so a malformed string leaves the editor unchanged. After
    // this point each value is tested on its own, and one that is out of range is skipped while
    // the others still count.
    if (nRead != 16)
        return false;
    if (v[0] >= 1 && v[0] <= MAX_ZOOM && v[0] != m_wndEditor.GetZoom())
        m_wndEditor.SetZoom(static_cast<int>(v[0]), true);
    const CPoint ptScroll(static_cast<int>(v[1]), static_cast<int>(v[2]));
    // Follows the zoom because the reach of the scroll position depends on how large the image is
    // shown.
    if (v[1] >= 0 && v[2] >= 0 && ptScroll != m_wndEditor.GetScrollPositions())
        m_wndEditor.ScrollToPosition(ptScroll);
    for (int nSide = 0; nSide < 2; ++nSide)
    {
        const long clr = v[3 + nSide];
        // A colour is restored only if it fits in 24 bits and the palette of the present icon
        // contains it, since the state may come from an icon with other colours. Otherwise that
        // side keeps its current colour.
        if (clr < 0 || clr >= 0x1000000 || m_wndPalette.FindColorIndex(static_cast<COLORREF>(clr)) < 0)
            continue;
        if (nSide == 0)
            m_wndPalette.SetSelectedColorA(static_cast<COLORREF>(clr), true);
        else
            m_wndPalette.SetSelectedColorB(static_cast<COLORREF>(clr), true);
    }
    if (v[5] >= 0 && v[5] < CExtImageEditWnd::TOOL_COUNT)
        m_wndEditor.SetTool(static_cast<int>(v[5]));
    for (int i = 0; i < FAMILY_COUNT; ++i)
        if (v[6 + i] >= 0 && v[6 + i] < CExtImageEditWnd::TOOL_COUNT)
            m_arrRememberedTools[i] = static_cast<int>(v[6 + i]);
    // Only the lowest bit counts: 1 or 3 turns the grid on, 0 or 2 turns it off.
    const bool bGrid = (v[15] & 1) != 0;
    if (bGrid != m_wndEditor.IsEditStyle(CExtImageEditWnd::IEWS_GRID))
        m_wndEditor.ModifyEditStyle(bGrid ? 0 : CExtImageEditWnd::IEWS_GRID, bGrid ? CExtImageEditWnd::IEWS_GRID : 0,
                                    true);
    return true;
}

bool CExtIconEditDlg::SavePosition()
{
    if (m_hWnd == nullptr)
        return false;
    bool bSaved = false;
    if (!m_sSection.IsEmpty() && !m_sEntry.IsEmpty())
        bSaved = CExtControlBar::SaveFramePlacement(m_hWnd, m_sSection, m_sEntry);
    // The editor state has its own entry and is written whether or not the placement was. The
    // write stands before "&& bSaved" on purpose: the other way round, a failed placement would
    // skip it. With a state entry, true therefore means that both were saved.
    if (!m_strEntryState.IsEmpty() && !m_strProfileSection.IsEmpty())
        bSaved = AfxGetApp()->WriteProfileString(m_strProfileSection, m_strEntryState, BuildStateString()) != FALSE &&
                 bSaved;
    return bSaved;
}

bool CExtIconEditDlg::LoadPosition(bool bForceHide)
{
    if (m_hWnd == nullptr)
        return false;
    bool bLoaded = false;
    if (!m_sSection.IsEmpty() && !m_sEntry.IsEmpty())
        bLoaded = CExtControlBar::LoadFramePlacement(m_hWnd, m_sSection, m_sEntry, bForceHide);
    // The answer of ApplyStateString is not used: the method reports only whether the placement
    // was loaded, and a state string that is refused leaves the editor as it is.
    if (!m_strEntryState.IsEmpty() && !m_strProfileSection.IsEmpty())
        ApplyStateString(AfxGetApp()->GetProfileString(m_strProfileSection, m_strEntryState, ""));
    return bLoaded;
}
