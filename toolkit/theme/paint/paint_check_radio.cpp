// Check boxes and radio buttons: box sizes, the label beside the box, and the
// box by the visual style or the classic frame control; the Office 2007/2010
// skin engine's boxes from its skin strips.
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/theme/core/theme_class_names.h"

namespace {

using CheckRadioPaintData = CExtPaintManager::CheckRadioPaintData;

// The parts of the visual style's "BUTTON" class.
constexpr int kPartRadioButton = 2;
constexpr int kPartCheckBox = 3;

// One row ties a box state to what each painter needs. A negative nRadioSkinPart marks a row that
// radio buttons do not have, and LookUpBoxState tests that sign.
struct BoxState
{
    int nStyleState;    // state of the visual style's part
    UINT nFrameFlags;   // DrawFrameControl flags
    int nCheckSkinPart; // cell of the check-box skin
    int nRadioSkinPart; // cell of the radio-button skin, -1: not a radio state
};

constexpr UINT kC = DFCS_CHECKED;
constexpr UINT k3 = DFCS_CHECKED | DFCS_BUTTON3STATE;
// Indexed by the record's m_nBoxState. Each group of three rows is unchecked, checked and
// indeterminate; the groups run normal, pressed, hovered, disabled. State 4, for example, is
// checked and pressed: style state 7 with DFCS_CHECKED and DFCS_PUSHED. The hovered rows carry the
// same frame flags as the normal ones, so the classic box shows no hover.
const BoxState g_arrBoxStates[12] = {
    {1, 0, 0, 0},
    {5, kC, 4, 4},
    {9, k3, 8, -1},
    {3, DFCS_PUSHED, 2, 2},
    {7, kC | DFCS_PUSHED, 6, 6},
    {11, k3 | DFCS_PUSHED, 10, -1},
    {2, 0, 1, 1},
    {6, kC, 5, 5},
    {10, k3, 9, -1},
    {4, DFCS_INACTIVE, 3, 3},
    {8, kC | DFCS_INACTIVE, 7, 7},
    {12, k3 | DFCS_INACTIVE, 11, -1},
};

// The row of the table for a box state; an unknown state (and a radio state
// that is not one) reads as style state 0, no flags, skin part 0.
BoxState LookUpBoxState(int nBoxState, bool bRadio)
{
    const BoxState none = {0, 0, 0, 0};
    if (nBoxState < 0 || nBoxState >= 12)
        return none;
    const BoxState& state = g_arrBoxStates[nBoxState];
    // Rows 2, 5, 8 and 11 are the indeterminate ones; a radio button in such a state gets the
    // neutral row instead of check-box flags.
    if (bRadio && state.nRadioSkinPart < 0)
        return none;
    return state;
}

// The window whose visual style draws the box: the owner when it is a
// window; for a check box owned by a bar button, the button's bar.
HWND BoxWindow(const CheckRadioPaintData& data, bool bRadio)
{
    CObject* pObject = data.m_pOwner;
    if (!bRadio && IsKindOfClassNamed(pObject, ext_class_name::kBarButton))
    {
        // A bar button is reached through its theme-services interface. When the cast fails or
        // there is no bar, pObject becomes null and the function ends with a null window handle.
        CExtBarButtonThemeServices* pButton = dynamic_cast<CExtBarButtonThemeServices*>(pObject);
        pObject = pButton != nullptr ? pButton->GetBarOrNull() : nullptr;
    }
    const CWnd* pWnd = dynamic_cast<const CWnd*>(pObject);
    return pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
}

// Starts from a scaled 13 by 13 box and replaces it by the visual style's own size when that can
// be read. Each early return, and a failed size query, leaves the scaled default in place, so size
// is set on every path.
void GetBoxSize(CExtPaintManager& pm, SIZE& size, CDC& dc, const CheckRadioPaintData& data, bool bRadio)
{
    size.cx = pm.UiScale(13, 0);
    size.cy = pm.UiScale(13, 1);
    if (data.m_pOwner == nullptr || !g_PaintManager.m_UxTheme.IsControlThemingActive())
        return;
    if (g_PaintManager.m_UxTheme.OpenThemeForWindow(BoxWindow(data, bRadio), L"BUTTON") == nullptr)
        return;
    SIZE sizePart = {0, 0};
    // TS_TRUE asks for the part's natural size without stretching, so no destination rectangle is
    // passed.
    if (SUCCEEDED(g_PaintManager.m_UxTheme.GetThemePartSize(dc.GetSafeHdc(), bRadio ? kPartRadioButton : kPartCheckBox,
                                                            LookUpBoxState(data.m_nBoxState, bRadio).nStyleState,
                                                            nullptr, TS_TRUE, &sizePart)))
        size = sizePart;
    // Pairs with the successful OpenThemeForWindow above and runs whether or not the size query
    // worked.
    g_PaintManager.m_UxTheme.CloseCachedTheme();
}

// Tries the visual style first and falls back to DrawFrameControl when theming is off, the theme
// does not open or the drawing fails. data.m_rcBox must be filled in beforehand, as
// PaintCheckButton and PaintRadioButton do after the label layout.
void PaintBox(CDC& dc, const CheckRadioPaintData& data, bool bRadio)
{
    if (::IsRectEmpty(&data.m_rcControl) || data.m_pOwner == nullptr)
        return;
    const int nOldBkMode = dc.SetBkMode(TRANSPARENT);
    const BoxState state = LookUpBoxState(data.m_nBoxState, bRadio);
    HWND hWnd = BoxWindow(data, bRadio);
    if (g_PaintManager.m_UxTheme.IsControlThemingActive() &&
        g_PaintManager.m_UxTheme.OpenThemeForWindow(hWnd, L"BUTTON") != nullptr)
    {
        // The result is kept so that the theme is closed before the outcome decides between
        // returning and drawing the classic box.
        const HRESULT hr = g_PaintManager.m_UxTheme.DrawThemeBackground(
            dc.GetSafeHdc(), bRadio ? kPartRadioButton : kPartCheckBox, state.nStyleState, &data.m_rcBox, nullptr);
        g_PaintManager.m_UxTheme.CloseCachedTheme();
        if (hr == S_OK)
        {
            dc.SetBkMode(nOldBkMode);
            return;
        }
    }
    // A check box needs no type flag because DFCS_BUTTONCHECK is zero. A checked radio button in
    // state 1 ends up with DFCS_CHECKED and DFCS_BUTTONRADIO.
    UINT nFlags = state.nFrameFlags | (bRadio ? DFCS_BUTTONRADIO : 0);
    if (hWnd != nullptr && (::GetWindowLongPtr(hWnd, GWL_STYLE) & BS_FLAT) != 0)
        nFlags |= DFCS_FLAT;
    // DrawFrameControl takes a non-const rectangle while data is const here, hence the copy.
    RECT rcBox = data.m_rcBox;
    dc.DrawFrameControl(&rcBox, DFC_BUTTON, nFlags);
    dc.SetBkMode(nOldBkMode);
}

} // namespace

void CExtPaintManager::GetCheckButtonBoxSize(SIZE& size, CDC& dc, CheckRadioPaintData& data)
{
    GetBoxSize(*this, size, dc, data, false);
}

void CExtPaintManager::GetRadioButtonBoxSize(SIZE& size, CDC& dc, CheckRadioPaintData& data)
{
    GetBoxSize(*this, size, dc, data, true);
}

// Lays out box and label inside the control, draws the label and its focus rectangle, and hands
// the box's place back without drawing the box. With an empty control rectangle rcBoxOut is left
// untouched, so callers set it beforehand.
void CExtPaintManager::PaintCheckOrRadioText(CDC& dc, CheckRadioPaintData& dataIn, int nBoxWidth, int nBoxHeight,
                                             RECT& rcBoxOut)
{
    if (::IsRectEmpty(&dataIn.m_rcControl))
        return;
    // Hover and focus are cleared on a copy for a disabled control, so the caller's record keeps
    // its values.
    CheckRadioPaintData data = dataIn;
    if (!data.m_bEnabled)
    {
        data.m_bHover = false;
        data.m_bFocused = false;
    }
    const CRect rcControl(data.m_rcControl);
    CRect rcBox(rcControl.left, rcControl.top, rcControl.left + nBoxWidth, rcControl.top + nBoxHeight);
    // The masked bits choose the vertical place; the box still sits at the control's top here. For
    // a control 20 high and a box 13 high, 16 gives a top of 20 - 13 - 2 = 5, 8 gives (20 - 13) /
    // 2 = 3, and anything else gives 1.
    switch (data.m_nTextAlign & 0x1C)
    {
    case 16:
        rcBox.OffsetRect(0, rcControl.bottom - nBoxHeight - 2 - rcBox.top);
        break;
    case 8:
        rcBox.OffsetRect(0, (rcControl.Height() - nBoxHeight) / 2);
        break;
    default:
        rcBox.OffsetRect(0, 1);
        break;
    }
    CRect rcLabel(rcControl);
    // For a control from 0 to 100 and a box 13 wide, a right-hand box takes 87 to 100 and the
    // label 1 to 85; a left-hand box takes 0 to 13 and the label 17 to 100.
    if (data.m_bBoxRight)
    {
        rcBox.OffsetRect(rcControl.right - rcBox.right, 0);
        rcLabel.left = rcControl.left + 1;
        rcLabel.right = rcBox.left - 2;
    }
    else
    {
        rcLabel.left = rcBox.right + 4;
        rcLabel.right = rcControl.right;
    }
    rcLabel.left += data.m_rcTextMargins.left;
    rcLabel.top += data.m_rcTextMargins.top;
    rcLabel.right -= data.m_rcTextMargins.right;
    rcLabel.bottom -= data.m_rcTextMargins.bottom;
    // Must be set before the return for an empty label, otherwise a box without text would get no
    // rectangle to be painted in. The text margins have moved the label's edges, not the box.
    rcBoxOut = rcBox;

    const int nOldBkMode = dc.SetBkMode(TRANSPARENT);
    if (data.m_sText == nullptr || data.m_sText[0] == '\0' || rcLabel.IsRectEmpty())
    {
        dc.SetBkMode(nOldBkMode);
        return;
    }
    // GetControlTextColor has the first say; -1 means it has no colour. Then the record's colours
    // are tried in the order pushed, hover, normal, and an unset one falls through to the next
    // before the theme's default is used.
    COLORREF clrText =
        GetControlTextColor(dc, data.m_bEnabled, data.m_bFocused, data.m_bHover, data.m_bPushed, data.m_pOwner, 0);
    if (clrText == COLORREF(-1))
    {
        if (data.m_bEnabled)
        {
            if (data.m_bPushed && data.m_clrPushedText != COLORREF(-1))
                clrText = data.m_clrPushedText;
            else if (data.m_bHover && data.m_clrHoverText != COLORREF(-1))
                clrText = data.m_clrHoverText;
            else if (data.m_clrNormalText != COLORREF(-1))
                clrText = data.m_clrNormalText;
            else
                clrText = GetColor(COLOR_BTNTEXT, data.m_pOwner, data.m_lParam);
        }
        else
            clrText = data.m_clrDisabledText != COLORREF(-1) ? data.m_clrDisabledText
                                                             : GetColor(1017, data.m_pOwner, data.m_lParam);
    }
    const COLORREF clrOldText = dc.SetTextColor(clrText);
    HFONT hFont = data.m_hFont != nullptr ? data.m_hFont : static_cast<HFONT>(m_FontNormal.GetSafeHandle());
    HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(dc.GetSafeHdc(), hFont) : nullptr;
    const UINT nLines = data.m_bMultiLine ? DT_WORDBREAK : DT_SINGLELINE;
    // With DT_WORDBREAK the measuring call wraps at the width passed in, so multi-line text needs
    // the label's width; a single line is measured from an empty rectangle that grows to the text.
    CRect rcText(0, 0, data.m_bMultiLine ? rcLabel.Width() : 0, 0);
    ExtDrawTextSz(dc.GetSafeHdc(), data.m_sText, &rcText, DT_CALCRECT | nLines);
    // The measured rectangle is moved to the label's top left corner before AlignCaptionRect works
    // on it; the flags that returns are added to the drawing format.
    rcText.OffsetRect(rcLabel.left - rcText.left, rcLabel.top - rcText.top);
    const UINT nFormat = nLines | AlignCaptionRect(rcText, rcLabel, data.m_nTextAlign);
    ExtDrawTextSz(dc.GetSafeHdc(), data.m_sText, &rcText, nFormat);
    if (hOldFont != nullptr)
        ::SelectObject(dc.GetSafeHdc(), hOldFont);
    dc.SetTextColor(clrOldText);
    if (data.m_bFocused)
    {
        // The frame is two pixels larger than the text, cut to the label, then one pixel wider
        // towards the box. With a label from 17 to 100 and text from 17 to 60 it goes from 15 to
        // 62, is cut to 17 to 62 and ends as 16 to 62.
        CRect rcFocus(rcText);
        rcFocus.InflateRect(2, 2);
        rcFocus.IntersectRect(&rcFocus, &rcLabel);
        if (data.m_bBoxRight)
            rcFocus.right += 1;
        else
            rcFocus.left -= 1;
        dc.DrawFocusRect(&rcFocus);
    }
    dc.SetBkMode(nOldBkMode);
}

void CExtPaintManager::PaintCheckButtonBox(CDC& dc, CheckRadioPaintData& data)
{
    PaintBox(dc, data, false);
}

void CExtPaintManager::PaintRadioButtonBox(CDC& dc, CheckRadioPaintData& data)
{
    PaintBox(dc, data, true);
}

// The order is fixed: the box size feeds the label layout, the layout yields the box rectangle,
// and the box painter reads that rectangle from the record.
void CExtPaintManager::PaintCheckButton(CDC& dc, CheckRadioPaintData& dataIn)
{
    if (::IsRectEmpty(&dataIn.m_rcControl))
        return;
    CheckRadioPaintData data = dataIn;
    if (!data.m_bEnabled)
    {
        data.m_bHover = false;
        data.m_bFocused = false;
    }
    SIZE size = {0, 0};
    GetCheckButtonBoxSize(size, dc, data);
    RECT rcBox = {0, 0, 0, 0};
    PaintCheckOrRadioText(dc, data, size.cx, size.cy, rcBox);
    // The box rectangle is the one thing the caller gets back.
    data.m_rcBox = dataIn.m_rcBox = rcBox;
    PaintCheckButtonBox(dc, data);
}

void CExtPaintManager::PaintRadioButton(CDC& dc, CheckRadioPaintData& dataIn)
{
    if (::IsRectEmpty(&dataIn.m_rcControl))
        return;
    CheckRadioPaintData data = dataIn;
    if (!data.m_bEnabled)
    {
        data.m_bHover = false;
        data.m_bFocused = false;
    }
    SIZE size = {0, 0};
    GetRadioButtonBoxSize(size, dc, data);
    RECT rcBox = {0, 0, 0, 0};
    PaintCheckOrRadioText(dc, data, size.cx, size.cy, rcBox);
    // Written to both records: the copy is what the painter gets, and dataIn carries the rectangle
    // back to the caller.
    data.m_rcBox = dataIn.m_rcBox = rcBox;
    PaintRadioButtonBox(dc, data);
}

// ---------------------------------------------------------------------------
// Check boxes and radio buttons of the Office 2007/2010 skin engine: the boxes
// from the skin's strips of thirteen-pixel cells (a state per cell); the
// classic or visual-style box in high contrast and when a strip is missing.

namespace {

constexpr int kBoxSkinCell = 13;

} // namespace

void CExtPaintManagerOffice2007_Impl::GetCheckButtonBoxSize(SIZE& size, CDC& dc, CheckRadioPaintData& data)
{
    // High contrast draws the inherited box instead of the skin, so the size has to come from the
    // same place to match it.
    if (IsHighContrast())
    {
        CExtPaintManagerOffice2003::GetCheckButtonBoxSize(size, dc, data);
        return;
    }
    size.cx = UiScale(kBoxSkinCell, 0);
    size.cy = UiScale(kBoxSkinCell, 1);
}

void CExtPaintManagerOffice2007_Impl::GetRadioButtonBoxSize(SIZE& size, CDC& dc, CheckRadioPaintData& data)
{
    if (IsHighContrast())
    {
        CExtPaintManagerOffice2003::GetRadioButtonBoxSize(size, dc, data);
        return;
    }
    GetCheckButtonBoxSize(size, dc, data);
}

// The skin cell of a box state: unchecked, checked and indeterminate, each
// normal, hovered, pressed and disabled; radio buttons have no indeterminate
// cells (their unknown states draw cell 0).
static int BoxSkinCell(int nBoxState, bool bRadio)
{
    // Cells are grouped by four per kind, while states are grouped by three per condition. State
    // 4, checked and pressed, maps to cell 6; state 2, indeterminate, maps to cell 8, which a
    // radio button replaces by 0.
    static const int kCells[12] = {0, 4, 8, 2, 6, 10, 1, 5, 9, 3, 7, 11};
    if (nBoxState < 0 || nBoxState >= 12)
        return 0;
    const int nCell = kCells[nBoxState];
    return bRadio && nCell >= 8 ? 0 : nCell;
}

// Returns false without drawing when the strip is empty, which tells the caller to paint the
// inherited box.
static bool PaintSkinnedBox(CDC& dc, const CExtBitmap& bmp, const CExtPaintManager::CheckRadioPaintData& data,
                            bool bRadio)
{
    if (bmp.IsEmpty())
        return false;
    const int nCell = BoxSkinCell(data.m_nBoxState, bRadio);
    const int nOldMode = dc.SetStretchBltMode(g_PaintManager.m_bOsNT ? HALFTONE : COLORONCOLOR);
    const CRect rcBox(data.m_rcBox);
    // Cells are stacked from top to bottom, so cell 6 starts at source row 78. The source stays 13
    // by 13 and is stretched to the box, whose size was scaled for the display.
    bmp.AlphaBlend(dc.GetSafeHdc(), rcBox.left, rcBox.top, rcBox.Width(), rcBox.Height(), 0, kBoxSkinCell * nCell,
                   kBoxSkinCell, kBoxSkinCell, 255);
    dc.SetStretchBltMode(nOldMode);
    return true;
}

void CExtPaintManagerOffice2007_Impl::PaintCheckButtonBox(CDC& dc, CheckRadioPaintData& data)
{
    if (::IsRectEmpty(&data.m_rcControl) || data.m_pOwner == nullptr)
        return;
    // High contrast is tested first, so the skin is not drawn underneath the inherited box.
    if (IsHighContrast() || !PaintSkinnedBox(dc, m_bmpCheckBox, data, false))
        CExtPaintManagerOffice2003::PaintCheckButtonBox(dc, data);
}

void CExtPaintManagerOffice2007_Impl::PaintRadioButtonBox(CDC& dc, CheckRadioPaintData& data)
{
    if (::IsRectEmpty(&data.m_rcControl) || data.m_pOwner == nullptr)
        return;
    if (IsHighContrast() || !PaintSkinnedBox(dc, m_bmpRadioButton, data, true))
        CExtPaintManagerOffice2003::PaintRadioButtonBox(dc, data);
}
