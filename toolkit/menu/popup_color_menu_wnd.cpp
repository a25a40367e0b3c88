// The colour menu: its colour table, the grid geometry and the two buttons,
// the arrow-key moves, the notifications and the tracking input, and the
// painting of its body (the plain menu's paint pass does the background,
// border, left area, tear-off caption, combined area and shadow).
#include "toolkit/menu/popup_color_menu_wnd.h"

#include "toolkit/base/resource_manager.h"
#include "toolkit/menu/menu_ids.h"
#include "toolkit/menu/menu_internal.h"
#include "toolkit/menu/menu_messages.h"
#include "toolkit/menu/popup_menu_site.h"
#include "toolkit/menu/popup_menu_site_services.h"
#include "toolkit/menu/popup_menu_tip_wnd.h"
#include "toolkit/menu/sound_player.h"
#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/paint_manager.h"

#include <algorithm>

using ext_menu_detail::IsWnd;
using ext_menu_detail::PaintManagerOf;

// Shows a grid of colours with optional default and custom buttons and reports what the user
// points at and picks. CalcColorLayout sizes the window and stores the button rectangles, and hit
// testing and painting both use the GetCellRect and GetButtonRect results built on them. Mouse
// moves and arrow keys go through SetHotIndex, which sends a preview through NotifyColor. A mouse
// release or Enter sends the final notification, then FinishWithChoice fills the caller's result
// variable and ends the tracking. The shared state is m_nHotIndex, holding a table index, a button
// id or -1, so it must be set before NotifyColor or GetChoiceResult reads it.
IMPLEMENT_DYNCREATE(CExtPopupColorMenuWnd, CExtPopupMenuWnd)

UINT CExtPopupColorMenuWnd::g_nMsgNotifyColorChanged =
    ::RegisterWindowMessageA(ext_msg_name::kPopupColorMenuWndNotifyColorChanged);
// Posted in place of the preview message once a choice is final. WPARAM is the colour and LPARAM
// the menu's cookie.
UINT CExtPopupColorMenuWnd::g_nMsgNotifyColorChangedFinally =
    ::RegisterWindowMessageA(ext_msg_name::kPopupColorMenuWndNotifyColorChangedFinally);
// Posted when the custom button is chosen. WPARAM is 0 because no colour is known yet, and LPARAM
// is the cookie.
UINT CExtPopupColorMenuWnd::g_nMsgNotifyCustColor =
    ::RegisterWindowMessageA(ext_msg_name::kPopupColorMenuWndNotifyCustColor);
// One value for the process: GetItemTipStyle reads it each time a cell tip is shown, so a change
// takes effect from the next tip on.
int CExtPopupColorMenuWnd::g_nColorMenuTipStyle = 6;
// "Black", "Grey - 50", "Dark red", "Dark yellow", "Green", "Indigo", "Dark
// blue", "Dark Teal", "White", "Light grey", "Red", "Yellow", "Bright green",
// "Skyblue", "Blue", "Rose".
const int CExtPopupColorMenuWnd::g_nShortPalette[kShortPaletteCount] = {0,  15, 8,  10, 11, 6,  5,  4,
                                                                        39, 31, 16, 26, 27, 29, 13, 32};

namespace {

// A plain constant row from which the constructor builds a heap-allocated table entry, so each
// menu owns a table it can change.
struct BuiltInColor
{
    UINT nNameResId;
    BYTE r, g, b;
    // Shown when the string resource for nNameResId is missing or empty.
    const char* sName;
};

// The grid every colour menu starts with, row by row (8 columns, 5 rows).
// "Grey - 50" stands in the second row and "Grey - 40" in the third, each
// with its own string id.
constexpr BuiltInColor kBuiltInColors[CExtPopupColorMenuWnd::kBuiltInColorCount] = {
    {IDS_EXT_COLOR_BLACK, 0, 0, 0, "Black"},
    {IDS_EXT_COLOR_BROWN, 165, 42, 0, "Brown"},
    {IDS_EXT_COLOR_DARK_OLIVE_GREEN, 0, 64, 64, "Dark Olive Green"},
    {IDS_EXT_COLOR_DARK_GREEN, 0, 85, 0, "Dark Green"},
    {IDS_EXT_COLOR_DARK_TEAL, 0, 0, 94, "Dark Teal"},
    {IDS_EXT_COLOR_DARK_BLUE, 0, 0, 139, "Dark blue"},
    {IDS_EXT_COLOR_INDIGO, 75, 0, 130, "Indigo"},
    {IDS_EXT_COLOR_DARK_GREY, 40, 40, 40, "Dark grey"},
    {IDS_EXT_COLOR_DARK_RED, 139, 0, 0, "Dark red"},
    {IDS_EXT_COLOR_ORANGE, 255, 104, 32, "Orange"},
    {IDS_EXT_COLOR_DARK_YELLOW, 139, 139, 0, "Dark yellow"},
    {IDS_EXT_COLOR_GREEN, 0, 147, 0, "Green"},
    {IDS_EXT_COLOR_TEAL, 56, 142, 142, "Teal"},
    {IDS_EXT_COLOR_BLUE, 0, 0, 255, "Blue"},
    {IDS_EXT_COLOR_BLUE_GREY, 123, 123, 192, "Blue-grey"},
    {IDS_EXT_COLOR_GREY_50, 102, 102, 102, "Grey - 50"},
    {IDS_EXT_COLOR_RED, 255, 0, 0, "Red"},
    {IDS_EXT_COLOR_LIGHT_ORANGE, 255, 173, 91, "Light orange"},
    {IDS_EXT_COLOR_LIME, 50, 205, 50, "Lime"},
    {IDS_EXT_COLOR_SEA_GREEN, 60, 179, 113, "Sea green"},
    {IDS_EXT_COLOR_AQUA, 127, 255, 212, "Aqua"},
    {IDS_EXT_COLOR_LIGHT_BLUE, 125, 158, 192, "Light blue"},
    {IDS_EXT_COLOR_VIOLET, 128, 0, 128, "Violet"},
    {IDS_EXT_COLOR_GREY_40, 127, 127, 127, "Grey - 40"},
    {IDS_EXT_COLOR_PINK, 255, 192, 203, "Pink"},
    {IDS_EXT_COLOR_GOLD, 255, 215, 0, "Gold"},
    {IDS_EXT_COLOR_YELLOW, 255, 255, 0, "Yellow"},
    {IDS_EXT_COLOR_BRIGHT_GREEN, 0, 255, 0, "Bright green"},
    {IDS_EXT_COLOR_TURQUOISE, 64, 224, 208, "Turquoise"},
    {IDS_EXT_COLOR_SKYBLUE, 192, 255, 255, "Skyblue"},
    {IDS_EXT_COLOR_PLUM, 72, 0, 72, "Plum"},
    {IDS_EXT_COLOR_LIGHT_GREY, 192, 192, 192, "Light grey"},
    {IDS_EXT_COLOR_ROSE, 255, 228, 225, "Rose"},
    {IDS_EXT_COLOR_TAN, 210, 180, 140, "Tan"},
    {IDS_EXT_COLOR_LIGHT_YELLOW, 255, 255, 224, "Light yellow"},
    {IDS_EXT_COLOR_PALE_GREEN, 152, 251, 152, "Pale green "},
    {IDS_EXT_COLOR_PALE_TURQUOISE, 175, 238, 238, "Pale turquoise"},
    {IDS_EXT_COLOR_PALE_BLUE, 104, 131, 139, "Pale blue"},
    {IDS_EXT_COLOR_LAVENDER, 230, 230, 250, "Lavender"},
    {IDS_EXT_COLOR_WHITE, 255, 255, 255, "White"},
};

// An empty resource string counts as missing, so a button never ends up with a blank caption
// because of a blank translation.
CString LoadColorMenuString(UINT nId, const char* sDefault)
{
    CString s;
    if (!g_ResourceManager->LoadString(s, nId) || s.IsEmpty())
        s = sDefault;
    return s;
}

// A choice is made on the release of the left, right or middle button. Other messages, presses
// included, are treated as non-releases by HandleMouseClickEvent.
bool IsColorButtonRelease(UINT nMessage)
{
    switch (nMessage)
    {
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        return true;
    default:
        return false;
    }
}

// The size of a single-line text in the font.
CSize MeasureColorButtonText(HFONT hFont, const CString& sText)
{
    // The screen DC is enough for measuring, so this works before the popup has a window.
    HDC hDC = ::GetDC(nullptr);
    HGDIOBJ hOld =
        ::SelectObject(hDC, hFont != nullptr ? static_cast<HGDIOBJ>(hFont) : ::GetStockObject(DEFAULT_GUI_FONT));
    // DT_CALCRECT draws nothing and grows this empty rectangle to the text's extent instead. The
    // old font is selected back before the DC is released, since the DC is shared and the font
    // belongs to the caller.
    CRect rc(0, 0, 0, 0);
    ::DrawTextA(hDC, sText, sText.GetLength(), &rc, DT_SINGLELINE | DT_LEFT | DT_TOP | DT_CALCRECT);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(nullptr, hDC);
    return rc.Size();
}

} // namespace

// ---------------------------------------------------------------------------
// Table entries

CExtPopupColorMenuWnd::COLORREF_TABLE_ENTRY::COLORREF_TABLE_ENTRY(UINT nNameResId, COLORREF clr, LPCTSTR sNameDefault)
    : m_nNameResId(nNameResId), m_clrValue(clr), m_sNameDefault(sNameDefault != nullptr ? sNameDefault : "")
{}

// Looks the name up on each call, so it follows the resource manager's current strings. Id 0 means
// no resource and goes straight to the default name.
CString CExtPopupColorMenuWnd::COLORREF_TABLE_ENTRY::GetName() const
{
    CString s;
    if (m_nNameResId != 0 && g_ResourceManager->LoadString(s, m_nNameResId) && !s.IsEmpty())
        return s;
    return m_sNameDefault;
}

// ---------------------------------------------------------------------------
// Construction and the colour table

CExtPopupColorMenuWnd::CExtPopupColorMenuWnd()
{
    m_rcDefaultColorButton.SetRectEmpty();
    m_rcCustomColorButton.SetRectEmpty();
    m_sBtnTextColorDefault = LoadColorMenuString(IDS_EXT_COLOR_DEFAULT_BUTTON, "Default Color");
    m_sBtnTextColorCustom = LoadColorMenuString(IDS_EXT_COLOR_CUSTOM_BUTTON, "Custom Color ...");
    // Entries are deleted by the menu, so the table starts from an empty state and each built-in
    // colour gets its own entry from new.
    RemoveAllColors();
    for (const BuiltInColor& c : kBuiltInColors)
        AddColor(new COLORREF_TABLE_ENTRY(c.nNameResId, RGB(c.r, c.g, c.b), c.sName));
}

CExtPopupColorMenuWnd::~CExtPopupColorMenuWnd()
{
    for (COLORREF_TABLE_ENTRY* pEntry : m_arrColors)
        delete pEntry;
    m_arrColors.clear();
}

CSize CExtPopupColorMenuWnd::GetCellSize() const
{
    // With the gap of 2 on both sides a cell takes up 16 + 2 * 2 = 20 pixels each way, so the 8 by
    // 5 built-in grid covers 160 by 100 before margins.
    return CSize(16, 16);
}

CSize CExtPopupColorMenuWnd::GetCellGap() const
{
    // The gap is applied on each side of a cell, so neighbouring cells stand 4 pixels apart.
    // PaintItems also uses it as the inset of the colour within its cell.
    return CSize(2, 2);
}

int CExtPopupColorMenuWnd::GetColorCount() const
{
    return static_cast<int>(m_arrColors.size());
}

int CExtPopupColorMenuWnd::GetColumnCount() const
{
    return m_nColumns;
}

void CExtPopupColorMenuWnd::SetColumnCount(int nColumns)
{
    // At least one column is kept because the grid arithmetic divides by this number.
    m_nColumns = std::max(nColumns, 1);
}

// Rounds the row count up: 18 colours in 8 columns give (18 + 7) / 8 = 3 rows. A single row is
// only as wide as its colours, so 5 colours give 5 by 1, and an empty table gives 0 rows.
CSize CExtPopupColorMenuWnd::GetGridSize() const
{
    const int n = GetColorCount();
    const int c = std::max(GetColumnCount(), 1);
    const int nRows = (n + c - 1) / c;
    return CSize(nRows == 1 ? n : c, nRows);
}

// The range check lets callers pass -1 or a button id. The returned entry stays owned by the table
// and is gone after RemoveAllColors.
CExtPopupColorMenuWnd::COLORREF_TABLE_ENTRY* CExtPopupColorMenuWnd::GetColorEntry(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetColorCount())
        return nullptr;
    return m_arrColors[static_cast<size_t>(nIndex)];
}

// Returns 0 for an index outside the table, which is also the value of black, so a caller that
// must tell them apart has to check the index first.
COLORREF CExtPopupColorMenuWnd::GetColorAt(int nIndex) const
{
    const COLORREF_TABLE_ENTRY* pEntry = GetColorEntry(nIndex);
    return pEntry != nullptr ? pEntry->m_clrValue : 0;
}

CString CExtPopupColorMenuWnd::GetColorName(int nIndex) const
{
    const COLORREF_TABLE_ENTRY* pEntry = GetColorEntry(nIndex);
    return pEntry != nullptr ? pEntry->GetName() : CString();
}

// Moves within a row for Left and Right and within a column for Up and Down, wrapping at the ends
// and skipping the empty places of a short last row. It changes no state; the caller applies the
// result with SetHotIndex.
int CExtPopupColorMenuWnd::MoveHotIndex(int nIndex, UINT nVirtKey) const
{
    const int n = GetColorCount();
    if (n <= 0)
        return -1;
    // With no cell to start from, such as -1 when nothing is hot, whichever arrow is pressed lands
    // on the first cell.
    if (nIndex < 0 || nIndex >= n)
        return 0;
    const int c = std::max(GetColumnCount(), 1);
    int r = nIndex / c;
    int k = nIndex % c;
    const int f = n % c;
    const bool bLastFull = f == 0;
    // With 18 colours in 8 columns, f is 2 and g is 18 / 8 = 2, the third row. With 16 colours f
    // is 0, and the 1 subtracted makes g the second row rather than an empty third one.
    const int g = n / c - (bLastFull ? 1 : 0); // the last row
    const bool bOneRow = g == 0;
    const int l = bOneRow ? n : c;   // cells in a full row
    const int m = bLastFull ? l : f; // cells in the last row
    const int nInRow = r == g ? m : l;
    switch (nVirtKey)
    {
    case VK_UP:
        if (bOneRow)
            break;
        // From the top row, Up wraps to the last row if that row has a cell in this column, else
        // to the row above it. With 18 colours in 8 columns, index 1 goes to 17 but index 5 goes
        // to 13.
        if (r > 0)
            --r;
        else
            r = (bLastFull || k < f) ? g : g - 1;
        break;
    case VK_DOWN:
        if (bOneRow)
            break;
        // The reverse of Up: when the next row is a short last one without this column, the move
        // wraps to the top. With 18 colours in 8 columns, index 13 goes to 5 while index 9 goes to
        // 17.
        if (r < g)
            r = (r + 1 == g && !bLastFull && k >= f) ? 0 : r + 1;
        else
            r = 0;
        break;
    case VK_RIGHT:
        if (l == 1)
            break;
        // Wraps inside the row and does not go on to the next one: with 18 colours in 8 columns,
        // Right from 17 returns to 16, because the last row has 2 cells.
        k = k + 1 < nInRow ? k + 1 : 0;
        break;
    case VK_LEFT:
        if (l == 1)
            break;
        k = k > 0 ? k - 1 : nInRow - 1;
        break;
    default:
        break;
    }
    return k + c * r;
}

// Deletes the entries, so pointers obtained from GetColorEntry become invalid. The hot and initial
// indexes are not reset here.
void CExtPopupColorMenuWnd::RemoveAllColors()
{
    for (COLORREF_TABLE_ENTRY* pEntry : m_arrColors)
        delete pEntry;
    m_arrColors.clear();
}

// The table takes ownership and later deletes the entry, so it must come from new and be added
// once. A null pointer is dropped, which is why the loops over the table need no null check.
void CExtPopupColorMenuWnd::AddColor(COLORREF_TABLE_ENTRY* pEntry)
{
    if (pEntry != nullptr)
        m_arrColors.push_back(pEntry);
}

// Returns the first match, so with duplicate colours the earlier cell is the one marked as
// initial.
int CExtPopupColorMenuWnd::FindColor(COLORREF clr) const
{
    for (int i = 0; i < GetColorCount(); ++i)
        if (m_arrColors[static_cast<size_t>(i)]->m_clrValue == clr)
            return i;
    return -1;
}

// ---------------------------------------------------------------------------
// Geometry

CPoint CExtPopupColorMenuWnd::GetItemAreaOrigin() const
{
    // Before the item area has been laid out its rectangle is empty, and the client origin stands
    // in for it.
    const CPoint ptOrigin = m_rcWindowItemArea.IsRectEmpty() ? CPoint(0, 0) : m_rcWindowItemArea.TopLeft();
    return CPoint(ptOrigin.x + GetLeftAreaWidth(), ptOrigin.y);
}

// Computes the window size, shadow included, and both button rectangles in one pass. The
// rectangles are relative to GetItemAreaOrigin, so the left area's width goes into the window size
// but not into them, while the tear-off caption's height is already in them.
void CExtPopupColorMenuWnd::CalcColorLayout(SIZE& sizeWindow, CRect& rcDefault, CRect& rcCustom)
{
    // Adjusting an empty rectangle yields the border widths, which are then read as four separate
    // margins.
    CRect M(0, 0, 0, 0);
    AdjustItemAreaRect(M);
    const int s = GetShadowSize();
    const CSize cell = GetCellSize();
    const CSize gap = GetCellGap();
    const CSize grid = GetGridSize();
    CExtPaintManager* pPM = PaintManagerOf(this);
    // GetCellRect uses the same fallback of 3; the two must agree or the cells would not line up
    // with the default button.
    const int nSeparator = pPM != nullptr ? pPM->GetMenuSeparatorHeight() : 3;
    const int nScaled6 = pPM != nullptr ? pPM->GetScaledMetric6() : 6;
    const HFONT hFont = pPM != nullptr ? static_cast<HFONT>(pPM->m_FontNormal.GetSafeHandle()) : nullptr;
    const int nTearOff = IsTearOffEnabled() ? GetTearOffCaptionHeight() : 0;

    int cx = (cell.cx + 2 * gap.cx) * grid.cx + M.left + M.right + s;
    int cy = (cell.cy + 2 * gap.cy) * grid.cy + M.top + M.bottom + s + nTearOff;
    rcDefault.SetRectEmpty();
    rcCustom.SetRectEmpty();
    int nDefaultHeight = 0, nCustomHeight = 0;
    if ((m_nButtonFlags & BUTTON_DEFAULT_COLOR) != 0)
    {
        // The 6 is 3 pixels above the button and 3 between it and the separator. With a text
        // height of 13 and a separator of 3, the cells start 13 + 3 + 6 = 22 pixels lower.
        cy += nSeparator + 6;
        const CSize sizeText = MeasureColorButtonText(hFont, m_sBtnTextColorDefault + "&");
        cx = std::max(cx, static_cast<int>(sizeText.cx + nScaled6 + M.left + M.right + s));
        nDefaultHeight = sizeText.cy;
        cy += nDefaultHeight;
    }
    if ((m_nButtonFlags & BUTTON_CUSTOM_COLOR) != 0)
    {
        cy += nSeparator + 7;
        const CSize sizeText = MeasureColorButtonText(hFont, m_sBtnTextColorCustom + "&");
        cx = std::max(cx, static_cast<int>(sizeText.cx + 6 + M.left + M.right + s));
        nCustomHeight = sizeText.cy;
        cy += nCustomHeight;
    }
    // The rectangles are set only after both captions have been measured, because either one may
    // widen cx and both buttons stretch to the final width. A button that is switched off keeps an
    // empty rectangle.
    if (nDefaultHeight > 0)
    {
        rcDefault.SetRect(M.left + 3, M.top + 3, cx - M.right - s - 3, M.top + 3 + nDefaultHeight);
        rcDefault.OffsetRect(0, nTearOff);
    }
    if (nCustomHeight > 0)
    {
        rcCustom.SetRect(M.left + 3, M.top + 3, cx - M.right - s - 3, M.top + 3 + nCustomHeight);
        if (nDefaultHeight > 0)
            rcCustom.OffsetRect(0, nDefaultHeight + nSeparator + 6);
        rcCustom.OffsetRect(0, (cell.cy + 2 * gap.cy) * grid.cy + M.top + gap.cy + nTearOff);
    }
    sizeWindow.cx = cx + GetLeftAreaWidth();
    sizeWindow.cy = cy;
}

// Has the side effect of refreshing the stored button rectangles, which GetCellRect and
// GetButtonRect depend on.
void CExtPopupColorMenuWnd::CalcWindowSize(SIZE& size)
{
    CalcColorLayout(size, m_rcDefaultColorButton, m_rcCustomColorButton);
}

CSize CExtPopupColorMenuWnd::CalcWindowSize()
{
    SIZE size = {0, 0};
    CalcWindowSize(size);
    // The layout counts the shadow once in each direction; here it is taken off to give the size
    // of the visible menu.
    return CSize(size.cx - GetShadowSize(), size.cy - GetShadowSize());
}

// Returns the cell in client coordinates. Index 10 in 8 columns is column 2, row 1, so before
// margins and offsets it starts at 2 + 20 * 2 = 42 across and 2 + 20 = 22 down.
CRect CExtPopupColorMenuWnd::GetCellRect(int nIndex)
{
    const int c = std::max(GetColumnCount(), 1);
    const int nColumn = nIndex % c;
    const int nRow = nIndex / c;
    CRect M(0, 0, 0, 0);
    AdjustItemAreaRect(M);
    const CSize cell = GetCellSize();
    const CSize gap = GetCellGap();
    CRect rc;
    rc.left = gap.cx + (cell.cx + 2 * gap.cx) * nColumn + M.left;
    rc.right = rc.left + cell.cx;
    rc.top = gap.cy + (cell.cy + 2 * gap.cy) * nRow + M.top;
    rc.bottom = rc.top + cell.cy;
    if ((m_nButtonFlags & BUTTON_DEFAULT_COLOR) != 0)
    {
        CExtPaintManager* pPM = PaintManagerOf(this);
        const int nSeparator = pPM != nullptr ? pPM->GetMenuSeparatorHeight() : 3;
        // The cells below the default button need its height, so the layout is run first if it has
        // not been yet.
        if (m_rcDefaultColorButton.IsRectEmpty())
        {
            SIZE size;
            CalcWindowSize(size);
        }
        rc.OffsetRect(0, m_rcDefaultColorButton.Height() + nSeparator + 6);
    }
    rc.OffsetRect(GetItemAreaOrigin());
    // Cells get the caption's height here, whereas the stored button rectangles already contain
    // it, so GetButtonRect must not add it again.
    if (IsTearOffEnabled())
        rc.OffsetRect(0, GetTearOffCaptionHeight());
    return rc;
}

// Gives an empty rectangle for a button that is switched off. Hit testing and painting rely on
// that to ignore it.
CRect CExtPopupColorMenuWnd::GetButtonRect(int nButtonIndex)
{
    CRect rc(0, 0, 0, 0);
    if (nButtonIndex == IDX_DEFAULT_COLOR_BUTTON && (m_nButtonFlags & BUTTON_DEFAULT_COLOR) != 0)
        rc = m_rcDefaultColorButton;
    else if (nButtonIndex == IDX_CUSTOM_COLOR_BUTTON && (m_nButtonFlags & BUTTON_CUSTOM_COLOR) != 0)
        rc = m_rcCustomColorButton;
    if (!rc.IsRectEmpty())
        rc.OffsetRect(GetItemAreaOrigin());
    return rc;
}

// The gaps between cells belong to no cell, so a point there gives -1. An empty button rectangle
// contains no point, so a button that is switched off can't be hit.
int CExtPopupColorMenuWnd::HitTestColorMenu(POINT ptClient)
{
    for (int i = 0; i < GetColorCount(); ++i)
        if (GetCellRect(i).PtInRect(ptClient))
            return i;
    if (GetButtonRect(IDX_DEFAULT_COLOR_BUTTON).PtInRect(ptClient))
        return IDX_DEFAULT_COLOR_BUTTON;
    if (GetButtonRect(IDX_CUSTOM_COLOR_BUTTON).PtInRect(ptClient))
        return IDX_CUSTOM_COLOR_BUTTON;
    return -1;
}

// The colours and buttons are not menu items, so code that asks for an item under the point is
// told there is none. HitTestColorMenu does the real test.
int CExtPopupColorMenuWnd::HitTestItem(POINT, bool*, bool*)
{
    return IDX_NOTHING;
}

int CExtPopupColorMenuWnd::GetItemTipStyle() const
{
    return g_nColorMenuTipStyle;
}

bool CExtPopupColorMenuWnd::CreatePopupWindow(HWND hWndParent)
{
    if (!CExtPopupMenuWnd::CreatePopupWindow(hWndParent))
        return false;
    // Set directly rather than through SetHotIndex, so opening the menu sends no preview. The
    // index is -1 if the initial colour is unset or not in the table.
    m_nInitialIndex = m_clrInitial != NO_COLOR ? FindColor(m_clrInitial) : -1;
    m_nHotIndex = m_nInitialIndex;
    return true;
}

// ---------------------------------------------------------------------------
// Notifications and choices

void CExtPopupColorMenuWnd::NotifyColor(bool bFinal)
{
    // A site handler may cause another notification while this one is being delivered; the nested
    // one is dropped.
    if (m_bNotifying)
        return;
    m_bNotifying = true;
    const HWND hWndNotify = m_hWndNotifyColorChanged != nullptr ? m_hWndNotifyColorChanged : m_hWndCmdReceiver;
    CExtCustomizeSiteMenuServices& site = CExtServices::Get<CExtCustomizeSiteMenuServices>();
    if (m_nHotIndex == IDX_CUSTOM_COLOR_BUTTON)
    {
        // Stored before the site or the receiver is told, so that a handler can already read the
        // final value.
        if (bFinal && m_pClrValueFinal != nullptr)
            *m_pClrValueFinal = RESULT_CUSTOM_COLOR;
        // The site gets the first chance to handle the choice. The message is posted only when the
        // menu has no node or the site returns false.
        if (m_pNode == nullptr || !site.OnColorMenuCustomColor(m_hWndCmdReceiver, m_pNode, m_lParamCookie))
            ::PostMessageA(hWndNotify, g_nMsgNotifyCustColor, 0, m_lParamCookie);
    }
    else
    {
        // With nothing hot the initial colour is reported, so moving the pointer off the cells
        // undoes the preview.
        COLORREF clr = m_clrInitial;
        if (m_nHotIndex == IDX_DEFAULT_COLOR_BUTTON)
            clr = m_clrDefault;
        else if (m_nHotIndex >= 0)
            clr = GetColorAt(m_nHotIndex);
        if (bFinal && m_pClrValueFinal != nullptr)
            *m_pClrValueFinal = clr;
        if (m_pNode == nullptr ||
            !site.OnColorMenuColorChanged(m_hWndCmdReceiver, m_pNode, bFinal, clr, m_lParamCookie))
            ::PostMessageA(hWndNotify, bFinal ? g_nMsgNotifyColorChangedFinally : g_nMsgNotifyColorChanged,
                           static_cast<WPARAM>(clr), m_lParamCookie);
    }
    m_bNotifying = false;
}

// Unlike NotifyColor, which reports the default button as m_clrDefault, this returns a distinct
// code, so the caller can tell that button from a cell of the same colour.
COLORREF CExtPopupColorMenuWnd::GetChoiceResult() const
{
    if (m_nHotIndex == IDX_CUSTOM_COLOR_BUTTON)
        return RESULT_CUSTOM_COLOR;
    if (m_nHotIndex == IDX_DEFAULT_COLOR_BUTTON)
        return RESULT_DEFAULT_COLOR;
    return GetColorAt(m_nHotIndex);
}

void CExtPopupColorMenuWnd::PlayChoiceSound()
{
    // Ending the tracking plays it when the menu has a command receiver:
    // one sound a choice.
    if (!IsWnd(m_hWndCmdReceiver))
        g_SoundPlayer->PlaySound(CExtSoundPlayer::SOUND_MENU_COMMAND);
}

void CExtPopupColorMenuWnd::FinishWithChoice()
{
    // The choice goes to the caller's result variable only: a colour is not
    // a command and must never reach the receiver as WM_COMMAND.
    if (UINT* pResult = SiteGetResultVariable())
        *pResult = static_cast<UINT>(GetChoiceResult());
    // The variable is detached first, so that ending with command 0 has no variable in which to
    // replace the choice.
    SiteSetResultVariable(nullptr);
    EndTrackingWithCommand(0);
}

// Goes back one level: the parent becomes active with the item that opened this menu selected
// again. Without a live parent the whole tracking ends.
void CExtPopupColorMenuWnd::ReturnToParentOrClose()
{
    CExtPopupMenuWnd* pParent = GetParentMenuWnd();
    if (pParent == nullptr || IsTopLevel() || !IsWnd(pParent->GetSafeHwnd()))
    {
        EndTrackingWithCommand(0);
        return;
    }
    // Looked up before the parent drops its selection, since that may close this menu. From there
    // on only the local values are used, and the parent's window is checked again after each call
    // that could destroy it.
    const int nIndex = pParent->ItemFindBySubMenu(this);
    pParent->ActivateMenu();
    pParent->DeselectCurrentItem(true, true, false);
    if (IsWnd(pParent->GetSafeHwnd()) && nIndex >= 0)
        pParent->SelectItem(nIndex, false, true, false, false);
    if (IsWnd(pParent->GetSafeHwnd()))
        pParent->ActivateMenu();
}

void CExtPopupColorMenuWnd::SetHotIndex(int nIndex, bool bShowTip)
{
    // Pointer moves inside the same cell stop here, so they cause no repeated notification,
    // repaint or tip.
    if (nIndex == m_nHotIndex)
        return;
    m_nHotIndex = nIndex;
    // The custom button has no colour to preview; it is reported only when chosen.
    if (m_nHotIndex != IDX_CUSTOM_COLOR_BUTTON)
        NotifyColor(false);
    // The notification may run outside handlers, so the window is checked before it is repainted.
    if (!IsWnd(m_hWnd))
        return;
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    if (m_nHotIndex < 0 || !bShowTip)
    {
        HideTipWindows(false);
        return;
    }
    if (!CanShowMouseTips() || GetMenuSite().IsLocked())
        return;
    const CString sName = GetColorName(m_nHotIndex);
    if (sName.IsEmpty())
        return;
    // The tip is placed against the cell in screen coordinates, so both corners of the rectangle
    // are converted.
    CRect rcCell = GetCellRect(m_nHotIndex);
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&rcCell), 2);
    CExtPopupMenuTipWnd* pTip = GetTipWnd();
    pTip->SetText(sName);
    pTip->SetTipStyle(GetItemTipStyle());
    pTip->Show(this, rcCell, false, nullptr);
}

// ---------------------------------------------------------------------------
// Input

bool CExtPopupColorMenuWnd::HandleMouseMoveEvent(UINT nMessage, int x, int y, bool& bNoEat)
{
    if (!IsWnd(m_hWnd))
        return false;
    CExtPopupMenuSite& site = GetMenuSite();
    if (site.IsClosing() || site.IsLocked())
        return true;
    if (SendTranslateMouse(CExtPopupBaseWnd::g_nMsgTranslateMouseMoveEvent, nMessage, x, y, nullptr, bNoEat))
        return true;
    if (!IsWnd(m_hWnd))
        return true;
    CPoint ptScreen(x, y);
    ::ClientToScreen(m_hWnd, &ptScreen);
    const HWND hWndUnder = ::WindowFromPoint(ptScreen);
    // A move over a child window is left to that window.
    if (IsWnd(hWndUnder) && hWndUnder != m_hWnd && ::IsChild(m_hWnd, hWndUnder))
        return false;
    if (hWndUnder == m_hWnd)
    {
        if (IsTearOffEnabled())
        {
            if (m_rcTearOffBtn.PtInRect(CPoint(x, y)))
            {
                // The caption's grip is no cell, so the highlight is cleared and the preview goes
                // back to the initial colour.
                SetHotIndex(-1, false);
                ActivateMenu();
                ::SetCursor(::LoadCursor(nullptr, IDC_SIZEALL));
                ShowTearOffCaptionTip();
                ::InvalidateRect(m_hWnd, nullptr, FALSE);
                return true;
            }
            ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        }
        SetHotIndex(HitTestColorMenu(CPoint(x, y)), true);
        return true;
    }
    // The pointer has left this menu, so the move is offered to the parent in the parent's own
    // client coordinates.
    CExtPopupMenuWnd* pParent = GetParentMenuWnd();
    if (pParent == nullptr || !IsWnd(pParent->GetSafeHwnd()))
        return false;
    CPoint ptParent = ptScreen;
    ::ScreenToClient(pParent->GetSafeHwnd(), &ptParent);
    bool bParentNoEat = false;
    // This menu stays open unless the parent took the move and also wants it eaten.
    if (!pParent->HandleMouseMoveEvent(nMessage, ptParent.x, ptParent.y, bParentNoEat) || bParentNoEat)
        return false;
    // Handling the move in the parent may have deleted this object, so that is tested first,
    // before m_hWnd is read.
    if (IsLiveMenuObject(this) && IsWnd(m_hWnd))
        CloseMenu(false);
    return true;
}

bool CExtPopupColorMenuWnd::HandleMouseClickEvent(UINT nMessage, int x, int y, bool& bNoEat)
{
    if (!IsWnd(m_hWnd))
        return false;
    CExtPopupMenuSite& site = GetMenuSite();
    if (site.IsClosing() || site.IsLocked())
        return true;
    if (SendTranslateMouse(CExtPopupBaseWnd::g_nMsgTranslateMouseClickEvent, nMessage, x, y, nullptr, bNoEat))
        return true;
    if (!IsWnd(m_hWnd))
        return true;
    const bool bRelease = IsColorButtonRelease(nMessage);
    CPoint ptScreen(x, y);
    ::ClientToScreen(m_hWnd, &ptScreen);
    // A press on the area that opened the top menu cancels it, while a release there is passed on,
    // so the click that opened the menu does not close it again.
    if (site.GetTopMenu() == this && (m_nPopupFlags & 1) != 0 && GetExcludeRect().PtInRect(ptScreen))
    {
        if (bRelease)
            return false;
        CancelMenuTracking();
        return true;
    }
    const HWND hWndUnder = ::WindowFromPoint(ptScreen);
    if (!bRelease)
    {
        // The tear-off is started by a posted message, so it begins after this handler has
        // returned.
        if (nMessage == WM_LBUTTONDOWN && hWndUnder == m_hWnd && IsTearOffEnabled() &&
            m_rcTearOffBtn.PtInRect(CPoint(x, y)))
        {
            ::PostMessageA(m_hWnd, TearOffStartMessage(), 0, 0);
            return true;
        }
        return false;
    }
    const int nHit = hWndUnder == m_hWnd ? HitTestColorMenu(CPoint(x, y)) : -1;
    if (nHit != -1)
    {
        // Set directly because the final notification follows at once; SetHotIndex would send a
        // preview and show a tip first.
        m_nHotIndex = nHit;
        // In customize mode the pick makes no notification and no sound, but the result variable
        // is still filled and the tracking ends.
        if (!IsCustomizeMode())
        {
            NotifyColor(true);
            // A handler of the final notification may have closed the menu, in which case nothing
            // is left to finish.
            if (!IsWnd(m_hWnd))
                return true;
            PlayChoiceSound();
        }
        FinishWithChoice();
        return true;
    }
    CExtPopupMenuWnd* pParent = GetParentMenuWnd();
    if (pParent != nullptr && IsWnd(pParent->GetSafeHwnd()) && hWndUnder == pParent->GetSafeHwnd())
    {
        CPoint ptParent = ptScreen;
        ::ScreenToClient(pParent->GetSafeHwnd(), &ptParent);
        // A release over the parent is handed to it, so the user can pick one of its items while
        // this menu is open.
        return pParent->HandleMouseClickEvent(nMessage, ptParent.x, ptParent.y, bNoEat);
    }
    // A release that chose nothing keeps the menu open (the press that
    // opened it may have been made outside it).
    return true;
}

bool CExtPopupColorMenuWnd::HandleKeyboardEvent(UINT nVirtKey, UINT nRepeatCount, UINT nFlags, bool& bNoEat)
{
    if (!IsWnd(m_hWnd))
        return false;
    CExtPopupMenuSite& site = GetMenuSite();
    if (site.IsClosing() || site.IsLocked())
        return true;
    if (SendTranslateKeyboard(nVirtKey, nRepeatCount, nFlags, bNoEat))
        return true;
    if (!IsWnd(m_hWnd))
        return true;
    const bool bCtrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    const bool bAlt = (::GetKeyState(VK_MENU) & 0x8000) != 0;
    const bool bShift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
    // Tab acts as Right and Shift+Tab as Left, so both wrap within the current row. Combined with
    // Ctrl or Alt, Tab is left alone.
    if (nVirtKey == VK_TAB && !bCtrl && !bAlt)
        nVirtKey = bShift ? VK_LEFT : VK_RIGHT;
    switch (nVirtKey)
    {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    {
        const int nNew = MoveHotIndex(m_nHotIndex, nVirtKey);
        // A move that leads nowhere, such as Up in a single row, reports the key as not handled.
        if (nNew == m_nHotIndex)
            return false;
        HideTipWindows(false);
        // Sends the preview just as the mouse does, but without a tip.
        SetHotIndex(nNew, false);
        return true;
    }
    case VK_RETURN:
        // With no choice to report, Enter closes the menus without a notification and without
        // writing the result variable.
        if (m_nHotIndex == -1 || (m_nHotIndex >= GetColorCount()))
        {
            EndTrackingWithCommand(0);
            return true;
        }
        if (!IsCustomizeMode())
        {
            NotifyColor(true);
            if (!IsWnd(m_hWnd))
                return true;
            PlayChoiceSound();
        }
        FinishWithChoice();
        return true;
    case VK_ESCAPE:
        // Escape goes back one level, while Alt below ends the whole tracking.
        ReturnToParentOrClose();
        return true;
    case VK_MENU:
        EndTrackingWithCommand(0);
        return true;
    default:
        return false;
    }
}

// The grid does not scroll, so the wheel is merely offered to the receiver. The point is in screen
// coordinates, or 0, 0 without hook data.
bool CExtPopupColorMenuWnd::HandleMouseWheelEvent(UINT nMessage, const MOUSEHOOKSTRUCT* pData, bool& bNoEat)
{
    if (!IsWnd(m_hWnd))
        return true;
    const POINT pt = pData != nullptr ? pData->pt : POINT{0, 0};
    return SendTranslateMouse(CExtPopupBaseWnd::g_nMsgTranslateMouseWheelEvent, nMessage, pt.x, pt.y, pData, bNoEat);
}

// ---------------------------------------------------------------------------
// Painting

void CExtPopupColorMenuWnd::PaintItems(CDC& dc)
{
    CExtPaintManager* pPM = PaintManagerOf(this);
    if (pPM == nullptr)
        return;
    const int nSeparator = pPM->GetMenuSeparatorHeight();
    const HFONT hFont = static_cast<HFONT>(pPM->m_FontNormal.GetSafeHandle());
    auto paintButton = [&](const CRect& rc, const CString& sText, bool bHot) {
        CExtPaintManager::PushButtonPaintData data(this, true, rc, sText, nullptr, true, bHot, bHot, false, true, false,
                                                   false, false, 1, hFont);
        pPM->PaintPushButtonPart(dc, data);
    };
    // The buttons and their separator lines.
    const CRect rcDefault = GetButtonRect(IDX_DEFAULT_COLOR_BUTTON);
    if (!rcDefault.IsRectEmpty())
    {
        paintButton(rcDefault, m_sBtnTextColorDefault, m_nHotIndex == IDX_DEFAULT_COLOR_BUTTON);
        // Puts the line in the middle of the separator band, 3 pixels below the button. With a
        // separator of 3 and a button bottom at 16, the band is 19 to 22 and the line is at 20.
        const int yLine = rcDefault.bottom + 3 + nSeparator / 2;
        pPM->PaintSeparator(dc, CRect(rcDefault.left, yLine, rcDefault.right, yLine + 1), false, true, this);
    }
    const CRect rcCustom = GetButtonRect(IDX_CUSTOM_COLOR_BUTTON);
    if (!rcCustom.IsRectEmpty())
    {
        paintButton(rcCustom, m_sBtnTextColorCustom, m_nHotIndex == IDX_CUSTOM_COLOR_BUTTON);
        const int nCount = GetColorCount();
        // The last cell is in the lowest row, so its bottom plus the gap is the end of the grid.
        // The line goes halfway between that and the button; with no colours it falls on the
        // button's top edge.
        const int yCells = nCount > 0 ? GetCellRect(nCount - 1).bottom + GetCellGap().cy : rcCustom.top;
        const int yLine = (yCells + rcCustom.top) / 2;
        pPM->PaintSeparator(dc, CRect(rcCustom.left, yLine, rcCustom.right, yLine + 1), false, true, this);
    }
    // The cells: a flat button each, the colour inside it framed with the
    // dark 3D shadow colour.
    const CSize gap = GetCellGap();
    // One brush serves all the cells and must be deleted after the loop.
    const HBRUSH hFrameBrush = ::CreateSolidBrush(pPM->GetColor(COLOR_3DDKSHADOW, this));
    for (int i = 0; i < GetColorCount(); ++i)
    {
        const CRect rcCell = GetCellRect(i);
        // The cell of the initial colour keeps the hot look wherever the pointer is, so two cells
        // can be lit at once.
        const bool bHot = i == m_nHotIndex || i == m_nInitialIndex;
        CExtPaintManager::PushButtonPaintData data(this, true, rcCell, "", nullptr, true, bHot, bHot, false, true,
                                                   false, false, false, 1);
        pPM->PaintPushButtonPart(dc, data);
        CRect rcColor = rcCell;
        // Shrinks the 16 by 16 cell by 2 on each side, leaving a 12 by 12 colour square with the
        // flat button visible around it.
        rcColor.DeflateRect(gap.cx, gap.cy);
        dc.FillSolidRect(&rcColor, GetColorAt(i));
        ::FrameRect(dc.m_hDC, &rcColor, hFrameBrush);
    }
    ::DeleteObject(hFrameBrush);
}

// ---------------------------------------------------------------------------
// Window

LRESULT CExtPopupColorMenuWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_PALETTECHANGED:
        // WPARAM names the window that changed the palette. Skipping our own change keeps the
        // repaint from setting off another one.
        if (reinterpret_cast<HWND>(wParam) != m_hWnd)
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
        break;
    case WM_QUERYNEWPALETTE:
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
    default:
        break;
    }
    return CExtPopupMenuWnd::WindowProc(message, wParam, lParam);
}
