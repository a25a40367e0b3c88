/*
 * Fills the records that describe a push button, a check box or radio button and a caption button
 * for painting, and works out reading direction and text placement. The long constructors first
 * delegate to the default ones and then overwrite what their arguments supply, so the other fields
 * keep known values. IsRightToLeft derives its answer from the owner at each call, and so needs an
 * owner that is still alive. AlignCaptionRect stands apart and works on rectangles alone.
 */
#include "toolkit/theme/core/button_paint_data.h"

#include "toolkit/base/resource_manager.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/core/theme_class_names.h"

namespace {

// An object that is no window, or a window not yet created, counts as left to right.
bool HasLayoutRtl(const CObject* pObject)
{
    const CWnd* pWnd = dynamic_cast<const CWnd*>(pObject);
    HWND hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    return hWnd != nullptr && (::GetWindowLongPtr(hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
}

} // namespace

// COLORREF(-1) lies outside the 0x00bbggrr range of RGB values, so an unset colour can't be
// mistaken for a real one.
CExtPaintManager::PushButtonPaintData::PushButtonPaintData()
    : m_pOwner(nullptr), m_lParam(0), m_rcButton{0, 0, 0, 0}, m_sText(""), m_pIcon(nullptr), m_hFont(nullptr),
      m_nSysCmdId(0), m_nTextAlign(8),
      m_nIconAlign(8), m_rcContentPadding{0, 0, 0, 0}, m_rcIconPadding{0, 0, 0, 0}, m_rcTextMargins{0, 0, 0, 0},
      m_nFocusMode(0), m_bHorizontal(false), m_bFlat(false), m_bHover(false), m_bPushed(false), m_bChecked(false),
      m_bIndeterminate(false), m_bEnabled(false), m_bDrawBorder(false), m_bDrawFocusRect(false),
      m_bDefaultButton(false), m_bDropDown(false), m_bTransparentBackground(false), m_bSplitDropDown(false),
      m_bNoDropDownArrow(false), m_bDropDownPartPushed(false), m_bDropDownPartHover(false), m_bReserved(false),
      m_bWordBreak(false), m_clrDisabledText(COLORREF(-1)), m_clrNormalText(COLORREF(-1)), m_clrHoverText(COLORREF(-1)),
      m_clrPushedText(COLORREF(-1)), m_clrIconTint(COLORREF(-1)), m_clrBackground(COLORREF(-1)),
      m_nDrawTextFormat(DT_CENTER | DT_VCENTER), m_bNoEmbossedDisabledText(false), m_bForceRightToLeft(false),
      m_bRtlReading(false)
{}

// Fields without an argument, such as the checked state, the paddings and the colours, keep the
// defaults and must be set by the caller afterwards.
CExtPaintManager::PushButtonPaintData::PushButtonPaintData(CObject* pOwner, bool bHorizontal, const RECT& rcButton,
                                                           LPCTSTR sText, CExtCmdIcon* pIcon, bool bFlat, bool bHover,
                                                           bool bPushed, bool bIndeterminate, bool bEnabled,
                                                           bool bDrawBorder, bool bDrawFocusRect, bool bDefaultButton,
                                                           DWORD nTextAlign, HFONT hFont, bool bDropDown,
                                                           UINT nSysCmdId, bool bTransparentBackground)
    : PushButtonPaintData()
{
    m_pOwner = pOwner;
    m_bHorizontal = bHorizontal;
    m_rcButton = rcButton;
    m_sText = sText != nullptr ? sText : "";
    m_pIcon = pIcon;
    m_bFlat = bFlat;
    m_bHover = bHover;
    m_bPushed = bPushed;
    m_bIndeterminate = bIndeterminate;
    m_bEnabled = bEnabled;
    m_bDrawBorder = bDrawBorder;
    m_bDrawFocusRect = bDrawFocusRect;
    m_bDefaultButton = bDefaultButton;
    m_nTextAlign = nTextAlign;
    m_hFont = hFont;
    m_bDropDown = bDropDown;
    m_nSysCmdId = nSysCmdId;
    m_bTransparentBackground = bTransparentBackground;
    // Drops the default centring before the flags are rebuilt from the alignment bits. An
    // alignment of 9 gives DT_CENTER with DT_VCENTER, 10 gives DT_RIGHT with DT_VCENTER, and 8
    // gives DT_VCENTER alone. With bits 1 and 2 both set, centring wins.
    m_nDrawTextFormat = 0;
    if ((nTextAlign & 1) != 0)
        m_nDrawTextFormat |= DT_CENTER;
    else if ((nTextAlign & 2) != 0)
        m_nDrawTextFormat |= DT_RIGHT;
    if ((nTextAlign & 8) != 0)
        m_nDrawTextFormat |= DT_VCENTER;
}

bool CExtPaintManager::PushButtonPaintData::IsRightToLeft() const
{
    // The forced flag comes first and works without any owner.
    if (m_bForceRightToLeft)
        return true;
    // The class name is checked before the cast, so an owner that merely implements the interface
    // is not treated as a bar button.
    CExtBarButtonThemeServices* pButton = IsKindOfClassNamed(m_pOwner, ext_class_name::kBarButton)
                                              ? dynamic_cast<CExtBarButtonThemeServices*>(m_pOwner)
                                              : nullptr;
    if (pButton != nullptr)
    {
        CObject* pBar = pButton->GetBarOrNull();
        // A button without a bar is left to right, even when the resource manager reports a
        // right-to-left layout.
        if (pBar == nullptr)
            return false;
        if (g_ResourceManager->IsLayoutRTL())
            return true;
        const CWnd* pBarWnd = dynamic_cast<const CWnd*>(pBar);
        // The style is read from the bar's parent, not from the bar itself. Without a parent the
        // handle is null, GetWindowLongPtr returns 0 and the answer is false.
        return pBarWnd != nullptr && pBarWnd->GetSafeHwnd() != nullptr &&
               (::GetWindowLongPtr(::GetParent(pBarWnd->GetSafeHwnd()), GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    }
    if (IsKindOfClassNamed(m_pOwner, ext_class_name::kPopupMenuWnd))
        return HasLayoutRtl(m_pOwner);
    return false;
}

CExtPaintManager::CheckRadioPaintData::CheckRadioPaintData()
    : m_nBoxState(0), m_pOwner(nullptr), m_lParam(0), m_rcControl{0, 0, 0, 0}, m_sText(""), m_hFont(nullptr),
      m_nTextAlign(8), m_rcTextMargins{1, 1, 1, 1}, m_bBoxRight(false), m_bMultiLine(false), m_bHover(false),
      m_bPushed(false), m_bEnabled(false), m_bFocused(false), m_bAuxiliary(false), m_clrDisabledText(COLORREF(-1)),
      m_clrNormalText(COLORREF(-1)), m_clrHoverText(COLORREF(-1)), m_clrPushedText(COLORREF(-1)),
      m_clrBackground(COLORREF(-1)), m_rcBox{0, 0, 0, 0}
{}

// The box rectangle and the colours have no argument; they stay empty and COLORREF(-1) until
// someone sets them.
CExtPaintManager::CheckRadioPaintData::CheckRadioPaintData(CObject* pOwner, int nBoxState, bool bBoxRight,
                                                           bool bMultiLine, const RECT& rcControl, LPCTSTR sText,
                                                           bool bHover, bool bPushed, bool bEnabled, bool bFocused,
                                                           DWORD nTextAlign, HFONT hFont, bool bAuxiliary)
    : CheckRadioPaintData()
{
    m_pOwner = pOwner;
    m_nBoxState = nBoxState;
    m_bBoxRight = bBoxRight;
    m_bMultiLine = bMultiLine;
    m_rcControl = rcControl;
    m_sText = sText != nullptr ? sText : "";
    m_bHover = bHover;
    m_bPushed = bPushed;
    m_bEnabled = bEnabled;
    m_bFocused = bFocused;
    m_nTextAlign = nTextAlign;
    m_hFont = hFont;
    m_bAuxiliary = bAuxiliary;
}

CExtPaintManager::NcButtonPaintData::NcButtonPaintData(CObject* pButton, const RECT& rcButton, int nGlyph, bool bHover,
                                                       bool bPushed, bool bEnabled, bool bDarkCaption, bool bActive,
                                                       bool bFloating)
    : m_pButton(pButton), m_lParam(0), m_rcButton(rcButton), m_nGlyph(nGlyph), m_bHover(bHover), m_bPushed(bPushed),
      m_bEnabled(bEnabled), m_bDarkCaption(bDarkCaption), m_bActive(bActive), m_bFloating(bFloating)
{}

// Moves the text rectangle without resizing it and returns the matching DrawText flags. The
// rectangle should start at the area's top left corner, because the offsets are taken from the
// right and bottom edges only.
UINT AlignCaptionRect(CRect& rcText, const RECT& rcArea, int nTextAlign)
{
    UINT nFormat = 0;
    // For an area 100 wide and a text 40 wide, right alignment moves the text by 60 and centring
    // by 30. A value of 3 matches no case and stays at the left.
    switch (nTextAlign & 0x03)
    {
    case 2:
        rcText.OffsetRect(rcArea.right - rcText.right, 0);
        nFormat |= DT_RIGHT;
        break;
    case 1:
        // Text wider than the area gives a negative offset and so sticks out on both sides.
        rcText.OffsetRect((rcArea.right - rcText.right) / 2, 0);
        nFormat |= DT_CENTER;
        break;
    default:
        break;
    }
    switch (nTextAlign & 0x1C)
    {
    case 16:
        rcText.OffsetRect(0, rcArea.bottom - rcText.bottom);
        nFormat |= DT_BOTTOM;
        break;
    // Top alignment needs no move, and DT_TOP is 0, so no flag is added.
    case 4:
        break;
    // Takes 8, but also 0 and combined bits such as 12, so vertical centring is the fallback. A
    // text 12 high in an area 20 high moves down by 4.
    default:
        rcText.OffsetRect(0, (rcArea.bottom - rcText.bottom) / 2);
        nFormat |= DT_VCENTER;
        break;
    }
    return nFormat;
}
