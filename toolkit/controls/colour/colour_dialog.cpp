// CExtColorDlg: the controls bound to template 30001, the initialisation, the
// fields kept in step with the controls, the range check through the
// toolkit's message box, and the colour model kept in the profile.
#include "toolkit/controls/colour/colour_dialog.h"

#include "toolkit/base/color_arithmetic.h"
#include "toolkit/base/resource_manager.h"
#include "toolkit/controls/colour/colour_ids.h"
#include "toolkit/controls/msg_box.h"
#include "toolkit/menu/local_resource_helper.h"

#include <algorithm>
#include <climits>

namespace {

// Per field: the edit, the up-down control.
struct ColorDlgField
{
    UINT nEditId;
    UINT nSpinId;
};
// Rows follow the FIELD_ enum, because a field number indexes this table, m_arrSpins and
// m_arrEdits alike. A row moved here without the enum ties a value to the wrong edit.
const ColorDlgField kColorDlgFields[CExtColorDlg::FIELD_COUNT] = {
    {IDC_EXT_COLOR_DLG_EDIT_RED, IDC_EXT_COLOR_DLG_SPIN_RED},
    {IDC_EXT_COLOR_DLG_EDIT_GREEN, IDC_EXT_COLOR_DLG_SPIN_GREEN},
    {IDC_EXT_COLOR_DLG_EDIT_BLUE, IDC_EXT_COLOR_DLG_SPIN_BLUE},
    {IDC_EXT_COLOR_DLG_EDIT_CYAN, IDC_EXT_COLOR_DLG_SPIN_CYAN},
    {IDC_EXT_COLOR_DLG_EDIT_MAGENTA, IDC_EXT_COLOR_DLG_SPIN_MAGENTA},
    {IDC_EXT_COLOR_DLG_EDIT_YELLOW, IDC_EXT_COLOR_DLG_SPIN_YELLOW},
    {IDC_EXT_COLOR_DLG_EDIT_HUE, IDC_EXT_COLOR_DLG_SPIN_HUE},
    {IDC_EXT_COLOR_DLG_EDIT_SATURATION, IDC_EXT_COLOR_DLG_SPIN_SATURATION},
    {IDC_EXT_COLOR_DLG_EDIT_LIGHT, IDC_EXT_COLOR_DLG_SPIN_LIGHT},
};

// The order sets which m_arrLabels element each label is attached to, and the length must agree
// with that array and with the loop in DoDataExchange.
const UINT kColorDlgLabels[12] = {
    IDC_EXT_COLOR_DLG_LABEL_COLORS, IDC_EXT_COLOR_DLG_LABEL_RED,  IDC_EXT_COLOR_DLG_LABEL_GREEN,
    IDC_EXT_COLOR_DLG_LABEL_BLUE,   IDC_EXT_COLOR_DLG_LABEL_CYAN, IDC_EXT_COLOR_DLG_LABEL_MAGENTA,
    IDC_EXT_COLOR_DLG_LABEL_YELLOW, IDC_EXT_COLOR_DLG_LABEL_HUE,  IDC_EXT_COLOR_DLG_LABEL_SATURATION,
    IDC_EXT_COLOR_DLG_LABEL_LIGHT,  IDC_EXT_COLOR_DLG_LABEL_NEW,  IDC_EXT_COLOR_DLG_LABEL_CURRENT,
};

// The colour models the combo box offers (the comparison mode is not one).
const int kColorDlgModelCount = 15;

int ChannelOfUnit(double dValue)
{
    return std::min(static_cast<int>(dValue * 255.0 + 0.5), 255);
}

// Takes the middle of a channel's step instead of its lower edge, so 0 gives about 0.002. For 255
// the quotient would be just above 1, hence the cap at 1.0.
double UnitOfChannel(int nValue)
{
    return std::min((nValue + 0.5) / 255.0, 1.0);
}

} // namespace

BEGIN_MESSAGE_MAP(CExtColorDlg, CExtNCW<CExtResizableDialog>)
    ON_REGISTERED_MESSAGE(CExtColorCtrl::g_nMsgColorChanged, OnColorChanged)
    ON_CBN_SELENDOK(IDC_EXT_COLOR_DLG_MODES, OnSelEndOkColorModel)
    ON_EN_CHANGE(IDC_EXT_COLOR_DLG_EDIT_RED, OnChangeRGB)
    ON_EN_CHANGE(IDC_EXT_COLOR_DLG_EDIT_GREEN, OnChangeRGB)
    ON_EN_CHANGE(IDC_EXT_COLOR_DLG_EDIT_BLUE, OnChangeRGB)
    ON_EN_CHANGE(IDC_EXT_COLOR_DLG_EDIT_HUE, OnChangeHSL)
    ON_EN_CHANGE(IDC_EXT_COLOR_DLG_EDIT_SATURATION, OnChangeHSL)
    ON_EN_CHANGE(IDC_EXT_COLOR_DLG_EDIT_LIGHT, OnChangeHSL)
    ON_EN_CHANGE(IDC_EXT_COLOR_DLG_EDIT_CYAN, OnChangeCMY)
    ON_EN_CHANGE(IDC_EXT_COLOR_DLG_EDIT_MAGENTA, OnChangeCMY)
    ON_EN_CHANGE(IDC_EXT_COLOR_DLG_EDIT_YELLOW, OnChangeCMY)
    ON_WM_SIZE()
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CExtColorDlg::CExtColorDlg(COLORREF clrInit, COLORREF clrNew, CWnd* pParent)
    : m_clrInit(clrInit), m_clrNew(clrNew), m_wndColorCtrl(0), m_wndColorDiff(15)
{
    // The base class is default-constructed, so the template and the parent are stored by hand;
    // both must be in place before DoModal runs.
    m_lpszTemplateName = MAKEINTRESOURCE(IDD_EXT_COLOR_DLG);
    m_pParentWnd = pParent;
    // LoadImage is called without LR_SHARED, so the icon belongs to this object and the destructor
    // destroys it. When no module holds the resource, m_hIcon stays null and OnInitDialog sets no
    // icon.
    HINSTANCE hInst = g_ResourceManager->FindResourceHandle(RT_GROUP_ICON, MAKEINTRESOURCE(IDI_EXT_COLOR_DLG));
    if (hInst != nullptr)
        m_hIcon = static_cast<HICON>(
            ::LoadImageA(hInst, MAKEINTRESOURCE(IDI_EXT_COLOR_DLG), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
}

CExtColorDlg::~CExtColorDlg()
{
    if (m_hIcon != nullptr)
        ::DestroyIcon(m_hIcon);
}

UINT CExtColorDlg::GetFieldEditId(int nField)
{
    return nField >= 0 && nField < FIELD_COUNT ? kColorDlgFields[nField].nEditId : 0;
}

// Skips blanks and tabs, takes at most one sign and stops at the first character that is not a
// digit: " -12x" gives -12, while "x12" gives 0.
int CExtColorDlg::ReadLeadingNumber(LPCTSTR strText)
{
    if (strText == nullptr)
        return 0;
    const char* p = strText;
    while (*p == ' ' || *p == '\t')
        ++p;
    bool bNegative = false;
    if (*p == '+' || *p == '-')
        bNegative = *p++ == '-';
    long long nValue = 0;
    // Holding the value at INT_MAX + 1 after each digit keeps any length of input from
    // overflowing. The extra one lets "-2147483648" reach INT_MIN exactly, while the positive side
    // is cut to INT_MAX by the clamp below.
    for (; *p >= '0' && *p <= '9'; ++p)
        nValue = std::min(nValue * 10 + (*p - '0'), static_cast<long long>(INT_MAX) + 1);
    if (bNegative)
        nValue = -nValue;
    return static_cast<int>(std::clamp(nValue, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)));
}

// Attaches the wrapper objects to the template's controls. The picker and the comparison control
// are left out on purpose: OnInitDialog subclasses them once their colours are filled in.
void CExtColorDlg::DoDataExchange(CDataExchange* pDX)
{
    CExtNCW<CExtResizableDialog>::DoDataExchange(pDX);
    for (int i = 0; i < FIELD_COUNT; ++i)
    {
        DDX_Control(pDX, static_cast<int>(kColorDlgFields[i].nSpinId), m_arrSpins[i]);
        DDX_Control(pDX, static_cast<int>(kColorDlgFields[i].nEditId), m_arrEdits[i]);
    }
    DDX_Control(pDX, IDC_EXT_COLOR_DLG_MODES, m_wndComboColorModel);
    DDX_Control(pDX, IDCANCEL, m_wndButtonCancel);
    DDX_Control(pDX, IDOK, m_wndButtonOK);
    for (int i = 0; i < 12; ++i)
        DDX_Control(pDX, static_cast<int>(kColorDlgLabels[i]), m_arrLabels[i]);
}

INT_PTR CExtColorDlg::DoModal()
{
    // While the flag is false, the edit and combo handlers ignore the notifications that arrive as
    // the dialog is being built. It is cleared again afterwards so that the object does not look
    // ready between runs.
    m_bDialogReady = false;
    const INT_PTR nResult = CExtNCW<CExtResizableDialog>::DoModal();
    m_bDialogReady = false;
    return nResult;
}

BOOL CExtColorDlg::OnInitDialog()
{
    m_bDialogReady = false;
    // The base call runs DoDataExchange, so the combo, edits and spins can be used only after it.
    // If it returns FALSE the dialog stays marked as not ready.
    if (!CExtNCW<CExtResizableDialog>::OnInitDialog())
        return FALSE;
    m_wndComboColorModel.ResetContent();
    // The item index is the mode number: the handlers pass the combo's selection straight to
    // SetMode. Sorting the combo or inserting an item would break that.
    for (int nMode = 0; nMode < kColorDlgModelCount; ++nMode)
        m_wndComboColorModel.AddString(CExtColorCtrl::GetModeName(nMode));
    if (m_hIcon != nullptr)
    {
        SetIcon(m_hIcon, TRUE);
        SetIcon(m_hIcon, FALSE);
    }
    if (!m_strCaption.IsEmpty())
    {
        // Works on a copy, so m_strCaption keeps its full text. For "Tools\nPick" the last feed is
        // at 5 and Mid(6) leaves "Pick"; a text ending in a feed leaves nothing, and the
        // template's title stays.
        CString strCaption = m_strCaption;
        const int nLastFeed = strCaption.ReverseFind('\n');
        if (nLastFeed > 0)
            strCaption = strCaption.Mid(nLastFeed + 1);
        if (!strCaption.IsEmpty())
            SetWindowText(strCaption);
    }
    // The colour blocks are written directly, before either control has a window, so that both
    // attach with their colours already set.
    m_wndColorCtrl.m_selClrs.m_clrReference = m_clrInit;
    m_wndColorCtrl.m_selClrs.m_clrPrevious = m_clrInit;
    m_wndColorCtrl.m_selClrs.m_clrSelected = m_clrNew;
    m_wndColorDiff.m_selClrs.m_clrReference = m_clrInit;
    m_wndColorDiff.m_selClrs.m_clrSelected = m_clrInit;
    m_wndColorDiff.m_selClrs.m_clrPrevious = m_clrInit;
    m_wndComboColorModel.SetCurSel(m_wndColorCtrl.GetMode());

    AnchorControlById(IDC_EXT_COLOR_DLG_MODES, 0, 0, 100, 0);
    AnchorControlById(IDC_EXT_COLOR_DLG_PICKER, 0, 0, 100, 100);
    for (const ColorDlgField& field : kColorDlgFields)
    {
        AnchorControlById(field.nEditId, 100, 0, -1, -1);
        AnchorControlById(field.nSpinId, 100, 0, -1, -1);
    }
    for (UINT nLabel : kColorDlgLabels)
        if (nLabel != IDC_EXT_COLOR_DLG_LABEL_COLORS)
            AnchorControlById(nLabel, 100, 0, -1, -1);
    AnchorControlById(IDC_EXT_COLOR_DLG_COMPARISON, 100, 0, -1, -1);
    AnchorControlById(IDOK, 0, 100, -1, -1);
    AnchorControlById(IDCANCEL, 0, 100, -1, -1);
    ShowSizeGripper(true);

    m_wndColorCtrl.SubclassDlgItem(IDC_EXT_COLOR_DLG_PICKER, this);
    m_wndColorDiff.SubclassDlgItem(IDC_EXT_COLOR_DLG_COMPARISON, this);
    // The range binds the arrows only. A typed number can still lie outside it, which is why
    // ReadFieldGroup checks the same limits.
    for (CExtSpinWnd& spin : m_arrSpins)
        spin.SetRange(0, 255);
    m_bDialogReady = true;
    // Calls the handler as if the picker had reported a change. This fills all nine fields from
    // m_clrNew, and the updating flag set inside keeps the resulting edit notifications from being
    // handled.
    OnColorChanged(reinterpret_cast<WPARAM>(m_wndColorCtrl.GetSafeHwnd()),
                   reinterpret_cast<LPARAM>(&m_wndColorCtrl.m_selClrs));
    m_wndColorDiff.SetSelectedColor(m_clrInit, false);
    // Comes after the controls are attached, since it needs the combo's window; a stored model
    // replaces the selection made above.
    LoadColorModel();
    if (!m_strSection.IsEmpty() && !m_strEntryPosition.IsEmpty())
        EnableSaveRestore(m_strSection, m_strEntryPosition);
    return TRUE;
}

// A caller handling typed input passes false for the group being typed in, so that the user's text
// and caret are not disturbed.
void CExtColorDlg::UpdateFromColor(COLORREF clr, bool bRGB, bool bCMY, bool bHSL)
{
    auto setField = [this](int nField, int nValue) {
        CString strValue;
        strValue.Format("%d", nValue);
        if (m_arrEdits[nField].GetSafeHwnd() != nullptr)
            m_arrEdits[nField].SetWindowText(strValue);
    };
    const int nRed = GetRValue(clr), nGreen = GetGValue(clr), nBlue = GetBValue(clr);
    if (bRGB)
    {
        setField(FIELD_RED, nRed);
        setField(FIELD_GREEN, nGreen);
        setField(FIELD_BLUE, nBlue);
    }
    if (bCMY)
    {
        // Cyan, magenta and yellow are the complements of red, green and blue: red 200 shows as
        // cyan 55.
        setField(FIELD_CYAN, 255 - nRed);
        setField(FIELD_MAGENTA, 255 - nGreen);
        setField(FIELD_YELLOW, 255 - nBlue);
    }
    if (bHSL)
    {
        double dHue = 0.0, dSaturation = 0.0, dLightness = 0.0;
        // The order here is hue, saturation, lightness, whereas HLStoRGB is given lightness before
        // saturation.
        RGBtoHLS(clr, &dHue, &dSaturation, &dLightness);
        setField(FIELD_HUE, ChannelOfUnit(dHue));
        setField(FIELD_SATURATION, ChannelOfUnit(dSaturation));
        setField(FIELD_LIGHT, ChannelOfUnit(dLightness));
    }
    // Comparing first spares a control that already holds the colour, as the picker does when the
    // change came from it.
    if (clr != m_wndColorCtrl.m_selClrs.m_clrSelected)
        m_wndColorCtrl.SetSelectedColor(clr, false);
    if (clr != m_wndColorDiff.m_selClrs.m_clrSelected)
        m_wndColorDiff.SetSelectedColor(clr, false);
    // The result is read back from the picker, so m_clrNew agrees with what that control holds.
    m_clrNew = m_wndColorCtrl.m_selClrs.m_clrSelected;
}

// The window in wParam is ignored; the colour is taken from the block lParam points to. A null
// pointer, or a message arriving during an update, is dropped.
LRESULT CExtColorDlg::OnColorChanged(WPARAM, LPARAM lParam)
{
    if (m_bUpdating || lParam == 0)
        return 0;
    m_bUpdating = true;
    const auto* pColors = reinterpret_cast<const CExtColorCtrl::selection_colors_t*>(lParam);
    UpdateFromColor(pColors->m_clrSelected, true, true, true);
    m_bUpdating = false;
    return 0;
}

void CExtColorDlg::OnSelEndOkColorModel()
{
    if (!m_bDialogReady)
        return;
    const int nSel = m_wndComboColorModel.GetCurSel();
    if (nSel < 0 || nSel >= kColorDlgModelCount)
        return;
    m_wndColorCtrl.SetMode(nSel);
}

bool CExtColorDlg::ReadFieldGroup(const int (&arrFields)[3], int (&arrValues)[3])
{
    for (int i = 0; i < 3; ++i)
    {
        CString strText;
        m_arrEdits[arrFields[i]].GetWindowText(strText);
        // An emptied field reads as 0, which is in range, so clearing it to type a new number
        // brings up no message.
        arrValues[i] = ReadLeadingNumber(strText);
        if (arrValues[i] >= 0 && arrValues[i] <= 255)
            continue;
        CExtLocalResourceHelper resources;
        CString strMessage;
        if (!g_ResourceManager->LoadString(strMessage, IDS_EXT_COLOR_DLG_RANGE) || strMessage.IsEmpty())
            strMessage = "Value must be in range 0..255";
        ExtMsgBox(GetSafeHwnd(), strMessage, nullptr, MB_OK | (g_ResourceManager->IsLayoutRTL() ? MB_RTLREADING : 0));
        // The group shows again what the colour holds, the refused field
        // selected to be typed over: what the fields show is what OK gives.
        UpdateFromColor(m_clrNew, arrFields[0] == FIELD_RED, arrFields[0] == FIELD_CYAN, arrFields[0] == FIELD_HUE);
        // Must follow the rewriting of the group, because setting an edit's text would lose the
        // selection made here.
        m_arrEdits[arrFields[i]].SetFocus();
        m_arrEdits[arrFields[i]].SetSel(0, -1);
        return false;
    }
    return true;
}

void CExtColorDlg::OnChangeRGB()
{
    if (!m_bDialogReady || m_bUpdating)
        return;
    // SetWindowText raises EN_CHANGE at once. Without this flag, filling the other groups would
    // enter the sibling handlers and recompute the colour from half-written fields.
    m_bUpdating = true;
    static const int arrFields[3] = {FIELD_RED, FIELD_GREEN, FIELD_BLUE};
    int arrValues[3] = {};
    if (ReadFieldGroup(arrFields, arrValues))
        UpdateFromColor(RGB(arrValues[0], arrValues[1], arrValues[2]), false, true, true);
    m_bUpdating = false;
}

void CExtColorDlg::OnChangeHSL()
{
    if (!m_bDialogReady || m_bUpdating)
        return;
    m_bUpdating = true;
    static const int arrFields[3] = {FIELD_HUE, FIELD_SATURATION, FIELD_LIGHT};
    int arrValues[3] = {};
    if (ReadFieldGroup(arrFields, arrValues))
    {
        // The fields show the colour's hue, saturation and light rounded to
        // whole channels, which made anew give a colour a step or two away:
        // while they still show the colour's own (a key taken back, a zero
        // put before a number), they stand for that colour.
        double dHue = 0.0, dSaturation = 0.0, dLightness = 0.0;
        RGBtoHLS(m_clrNew, &dHue, &dSaturation, &dLightness);
        const bool bColoursOwn = arrValues[0] == ChannelOfUnit(dHue) && arrValues[1] == ChannelOfUnit(dSaturation) &&
                                 arrValues[2] == ChannelOfUnit(dLightness);
        // Lightness, arrValues[2], goes before saturation, arrValues[1]. The typed group itself is
        // not rewritten, so its numbers stay even where the new colour would round differently.
        UpdateFromColor(bColoursOwn ? m_clrNew
                                    : HLStoRGB(UnitOfChannel(arrValues[0]), UnitOfChannel(arrValues[2]),
                                               UnitOfChannel(arrValues[1])),
                        true, true, false);
    }
    m_bUpdating = false;
}

// Turning the complement back is exact (cyan 55 gives red 200), so unlike OnChangeHSL this needs
// no test for the colour's own values.
void CExtColorDlg::OnChangeCMY()
{
    if (!m_bDialogReady || m_bUpdating)
        return;
    m_bUpdating = true;
    static const int arrFields[3] = {FIELD_CYAN, FIELD_MAGENTA, FIELD_YELLOW};
    int arrValues[3] = {};
    if (ReadFieldGroup(arrFields, arrValues))
        UpdateFromColor(RGB(255 - arrValues[0], 255 - arrValues[1], 255 - arrValues[2]), true, false, true);
    m_bUpdating = false;
}

void CExtColorDlg::OnSize(UINT nType, int cx, int cy)
{
    CExtNCW<CExtResizableDialog>::OnSize(nType, cx, cy);
    Invalidate(TRUE);
    UpdateWindow();
}

void CExtColorDlg::OnContextMenu(CWnd*, CPoint)
{
    // Swallowed: the dialog has no context menu.
}

// The two entries share one section, so equal names would make the model and the position
// overwrite each other. The window and the combo must exist, as the model is read from and shown
// in the combo.
bool CExtColorDlg::CanPersistColorModel() const
{
    return !m_strSection.IsEmpty() && !m_strEntryColorModel.IsEmpty() && m_strEntryColorModel != m_strEntryPosition &&
           m_hWnd != nullptr && ::IsWindow(m_hWnd) && m_wndComboColorModel.GetSafeHwnd() != nullptr;
}

bool CExtColorDlg::LoadColorModel()
{
    if (!CanPersistColorModel() || AfxGetApp() == nullptr)
        return false;
    // A missing entry comes back as -1 and fails the range test, as does a stored 15 or more; the
    // picker then keeps its present mode.
    const int nModel = static_cast<int>(AfxGetApp()->GetProfileInt(m_strSection, m_strEntryColorModel, -1));
    if (nModel < 0 || nModel >= kColorDlgModelCount)
        return false;
    // Selecting by code sends no CBN_SELENDOK, so the picker's mode has to be set separately.
    m_wndComboColorModel.SetCurSel(nModel);
    m_wndColorCtrl.SetMode(nModel);
    return true;
}

bool CExtColorDlg::SaveColorModel()
{
    if (!CanPersistColorModel() || AfxGetApp() == nullptr)
        return false;
    const int nModel = m_wndComboColorModel.GetCurSel();
    if (nModel < 0 || nModel >= kColorDlgModelCount)
        return false;
    return AfxGetApp()->WriteProfileInt(m_strSection, m_strEntryColorModel, nModel) != FALSE;
}

void CExtColorDlg::OnOK()
{
    // Saved before the base ends the dialog, while the combo can still be read.
    SaveColorModel();
    CExtNCW<CExtResizableDialog>::OnOK();
}

void CExtColorDlg::OnCancel()
{
    // The model is remembered even when the colour is refused. m_clrNew is not put back here, so a
    // caller must test for IDOK before using it.
    SaveColorModel();
    CExtNCW<CExtResizableDialog>::OnCancel();
}
