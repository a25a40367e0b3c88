/*
 * Implements a static control that keeps its own text and paints itself, leaving the frame,
 * rectangle, bitmap and owner-drawn static types to the system. WindowProc is the centre: text
 * messages read or fill m_sTextCache, and paint and print messages go to DoPaint, which draws
 * background, then image, icon or text, into a memory DC. The setters store a value and mostly
 * just invalidate, so colours, fonts and formats are worked out anew at each paint. The Calc
 * functions are pure arithmetic on styles and rectangles and need no window.
 */
#include "toolkit/frame/label.h"

#include "toolkit/base/cmd_icon.h"
#include "toolkit/base/version.h"
#include "toolkit/frame/control_font.h"
#include "toolkit/frame/frame_internal.h"
#include "toolkit/frame/memory_dc.h"
#include "toolkit/frame/frame_popup_services.h"
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_inherited_backgrounds.h"
#include "toolkit/theme/core/paint_manager_drawing.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNCREATE(CExtLabel, CStatic)

BEGIN_MESSAGE_MAP(CExtLabel, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

using ext_frame_detail::kNoColor;
using ext_frame_detail::kThemeColorBackground;
using ext_frame_detail::kThemeColorDisabledText;

namespace {

// The low five bits of a static's style hold its type as a number, not as flags, so types are
// compared after masking. Bits above them, such as SS_NOPREFIX, are real flags.
constexpr DWORD kStaticTypeMask = 0x1F;

} // namespace

// Read by the constructor only, so a change affects labels created afterwards and leaves existing
// ones alone.
BYTE CExtLabel::g_nDefaultOptions = CExtLabel::OPTION_NOTIFY_WITH_TIP;

// kNoColor in a colour member means "ask the theme when painting". A zero m_nFontAndCache means no
// added font styles and no text cached yet.
CExtLabel::CExtLabel()
    : m_rcLabelTextMargins(0, 0, 0, 0), m_nAdvancedTipStyle(6), m_nOptions(g_nDefaultOptions), m_nFontAndCache(0),
      m_clrTextNormal(kNoColor), m_clrTextDisabled(kNoColor), m_clrBackground(kNoColor),
      m_nImageMode(IMAGE_MODE_NATURAL)
{
    JoinPaintManagerList();
}

CExtLabel::~CExtLabel()
{
    m_bmpImage.Empty();
    LeavePaintManagerList();
}

// Two ranges are needed because SS_SIMPLE (0x0B) and SS_LEFTNOWORDWRAP (0x0C) lie between
// SS_USERITEM (0x0A) and SS_OWNERDRAW (0x0D), and this class draws both itself. SS_LEFT,
// SS_CENTER, SS_RIGHT and SS_ICON (0 to 3) fall below the first range.
bool CExtLabel::IsSystemType(DWORD dwStyle)
{
    const DWORD dwType = dwStyle & kStaticTypeMask;
    return (dwType >= SS_BLACKRECT && dwType <= SS_USERITEM) || (dwType >= SS_OWNERDRAW && dwType <= SS_ETCHEDFRAME);
}

// SS_ICON is the mixed case: its text messages go to the system, while its painting is still done
// by DoPaint.
bool CExtLabel::IsSystemTextType(DWORD dwStyle)
{
    return (dwStyle & kStaticTypeMask) == SS_ICON || IsSystemType(dwStyle);
}

// RDW_UPDATENOW makes the paint happen before this returns, unlike the Invalidate calls of the
// setters, which wait for the next WM_PAINT.
void CExtLabel::RedrawNow()
{
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ERASENOW);
}

void CExtLabel::SetTextColor(bool bEnabled, COLORREF clr)
{
    (bEnabled ? m_clrTextNormal : m_clrTextDisabled) = clr;
    if (m_hWnd != nullptr)
        Invalidate(TRUE);
}

// The colour itself serves EraseBackground; the brush exists for CtlColor. The old brush has to be
// deleted first, since a CBrush holds one handle and CreateSolidBrush attaches a new one.
void CExtLabel::SetBkColor(COLORREF clr)
{
    m_clrBackground = clr;
    m_brushBk.DeleteObject();
    if (clr != kNoColor)
        m_brushBk.CreateSolidBrush(clr);
    if (m_hWnd != nullptr)
        Invalidate(TRUE);
}

// The label is invalidated even when AssignFrom fails, so the return value is the only sign of the
// failure.
bool CExtLabel::SetImage(const CExtBitmap* pImage)
{
    bool bResult = true;
    if (pImage == nullptr || pImage->IsEmpty())
        m_bmpImage.Empty();
    else
        bResult = m_bmpImage.AssignFrom(*pImage);
    if (m_hWnd != nullptr)
        Invalidate(TRUE);
    return bResult;
}

// Only stores the mode and asks for no repaint. A value outside eImageMode matches no case in
// DoPaint, which then draws the background without the image.
int CExtLabel::SetImageMode(int nMode)
{
    const int nOld = m_nImageMode;
    m_nImageMode = nMode;
    return nOld;
}

// The font bits share their byte with TEXT_CACHED, so just nBit may change here. Overwriting the
// whole byte would drop the cached flag, and the next text request would replace m_sTextCache with
// the window's own text.
void CExtLabel::SetFontBit(BYTE nBit, bool bSet)
{
    m_nFontAndCache = static_cast<BYTE>(bSet ? (m_nFontAndCache | nBit) : (m_nFontAndCache & ~nBit));
    if (m_hWnd != nullptr)
        Invalidate(TRUE);
}

// The rectangle holds four distances, not a position. PaintText applies them; images and icons
// ignore them.
void CExtLabel::SetTextMargins(int nLeft, int nTop, int nRight, int nBottom)
{
    m_rcLabelTextMargins.SetRect(nLeft, nTop, nRight, nBottom);
    if (m_hWnd != nullptr)
        Invalidate(TRUE);
}

// Tip style 0 switches tips off: WM_MOUSEMOVE checks it too, and a null window makes
// ShowAdvancedTip return at once.
CWnd* CExtLabel::GetAdvancedTipWnd()
{
    if (m_nAdvancedTipStyle == 0)
        return nullptr;
    return CExtServices::Get<CExtFramePopupServices>().GetSharedTipWnd();
}

void CExtLabel::ShowAdvancedTip(CWnd* pTipWnd, const RECT& rcScreen)
{
    if (m_sTipText.IsEmpty() || pTipWnd == nullptr)
        return;
    CExtServices::Get<CExtFramePopupServices>().ShowSharedTip(pTipWnd, this, m_sTipText, m_nAdvancedTipStyle, rcScreen);
}

// A colour set on the label wins over the theme. The theme is asked at each call, so nothing of it
// is stored here that could go stale.
COLORREF CExtLabel::GetTextColor(bool bEnabled)
{
    const COLORREF clr = bEnabled ? m_clrTextNormal : m_clrTextDisabled;
    if (clr != kNoColor)
        return clr;
    return GetPaintManager()->GetColor(bEnabled ? COLOR_BTNTEXT : kThemeColorDisabledText, this);
}

HFONT CExtLabel::GetLabelFont()
{
    return GetWindowFontOrDefault(m_hWnd);
}

// The label's own colour comes first in both branches. Without one, an inherited background is
// tried, and the plain theme colour fills the rectangle if PaintDockerBackground reports false.
void CExtLabel::EraseBackground(CDC& dc, const CRect& rc)
{
    CExtPaintManager* pPM = GetPaintManager();
    if (pPM->IsDockerBackgroundInherited(this))
    {
        if (m_clrBackground != kNoColor)
        {
            dc.FillSolidRect(&rc, m_clrBackground);
            return;
        }
        ExcludeChildAreas(dc.GetSafeHdc(), m_hWnd, KeepTransparentChildFilter);
        if (!pPM->PaintDockerBackground(true, &dc, this))
            dc.FillSolidRect(&rc, pPM->GetColor(kThemeColorBackground, this));
        return;
    }
    dc.FillSolidRect(&rc, m_clrBackground != kNoColor ? m_clrBackground : pPM->GetColor(kThemeColorBackground, this));
}

// Draws with the label's font, or with a temporary copy of it when style bits are set. The DC's
// font, background mode and text colour are put back at the end, as the caller goes on using the
// DC.
void CExtLabel::PaintText(CDC& dc, CRect rc, const CString& sText, UINT nDrawTextFlags, bool bEnabled)
{
    HFONT hFont = GetLabelFont();
    // Declared outside the block because its handle stays selected while the text is drawn. The
    // old font is selected back before this object's destructor deletes the handle.
    CFont fontStyled;
    if ((m_nFontAndCache & (FONT_BOLD | FONT_ITALIC | FONT_UNDERLINE | FONT_STRIKE_OUT)) != 0)
    {
        LOGFONT lf = {};
        ::GetObjectA(hFont, sizeof(lf), &lf);
        // Styles are only added, never taken away: weight 400 becomes 700 (FW_BOLD), while a font
        // already at 900 stays at 900.
        if ((m_nFontAndCache & FONT_BOLD) != 0)
            lf.lfWeight = std::max<LONG>(lf.lfWeight, FW_BOLD);
        if ((m_nFontAndCache & FONT_ITALIC) != 0)
            lf.lfItalic = TRUE;
        if ((m_nFontAndCache & FONT_UNDERLINE) != 0)
            lf.lfUnderline = TRUE;
        if ((m_nFontAndCache & FONT_STRIKE_OUT) != 0)
            lf.lfStrikeOut = TRUE;
        // If the styled font can't be created, hFont is still the plain font and the text is drawn
        // with that.
        if (fontStyled.CreateFontIndirect(&lf))
            hFont = static_cast<HFONT>(fontStyled.m_hObject);
    }
    const HGDIOBJ hOldFont = ::SelectObject(dc.GetSafeHdc(), hFont);
    const int nOldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF clrOld = dc.SetTextColor(GetTextColor(bEnabled));
    // rc is a by-value copy, so the caller's rectangle is untouched. With left margin 4 and right
    // margin 6, a rectangle from 0 to 100 becomes 4 to 94.
    rc.left += m_rcLabelTextMargins.left;
    rc.top += m_rcLabelTextMargins.top;
    rc.right -= m_rcLabelTextMargins.right;
    rc.bottom -= m_rcLabelTextMargins.bottom;
    ExtDrawTextSz(dc.GetSafeHdc(), sText, &rc, nDrawTextFlags);
    dc.SetTextColor(clrOld);
    dc.SetBkMode(nOldMode);
    ::SelectObject(dc.GetSafeHdc(), hOldFont);
}

// Starts from a single-line format and swaps it for a wrapping one when no style asks for a single
// line. SS_CENTER with SS_CENTERIMAGE gives DT_CENTER, DT_SINGLELINE and DT_VCENTER; plain SS_LEFT
// gives DT_LEFT and DT_WORDBREAK.
UINT CExtLabel::CalcTextFormat(DWORD dwStyle, const CString& sText)
{
    const DWORD dwType = dwStyle & kStaticTypeMask;
    UINT nAlign = dwType == SS_CENTER ? DT_CENTER : (dwType == SS_RIGHT ? DT_RIGHT : DT_LEFT);
    if (sText.Find('\t') >= 0)
        nAlign |= DT_EXPANDTABS;
    // The ellipsis styles are values of a two-bit field, and SS_WORDELLIPSIS has both bits set.
    // They must be compared for equality; a bit test would take it for SS_ENDELLIPSIS.
    const DWORD dwEllipsis = dwStyle & SS_ELLIPSISMASK;
    const bool bCenterImage = (dwStyle & SS_CENTERIMAGE) != 0;
    UINT nFormat = nAlign | DT_SINGLELINE;
    // DrawText honours DT_VCENTER only together with DT_SINGLELINE, which is why a centred label
    // doesn't wrap.
    if (bCenterImage)
        nFormat |= DT_VCENTER;
    if (dwEllipsis == SS_ENDELLIPSIS)
        nFormat |= DT_END_ELLIPSIS;
    else if (dwEllipsis == SS_PATHELLIPSIS)
        nFormat |= DT_PATH_ELLIPSIS;
    else if (dwEllipsis == SS_WORDELLIPSIS)
        nFormat |= DT_WORD_ELLIPSIS;
    // Replacing the whole format loses nothing: the condition rules out the vertical centring and
    // ellipsis flags added above, and nAlign brings back alignment and tabs.
    if (dwType != SS_SIMPLE && !bCenterImage && dwEllipsis == 0)
        nFormat = nAlign | DT_WORDBREAK;
    // With both flags gone, DrawText still starts a new line at each line break in the text but
    // doesn't wrap long lines.
    if (dwType == SS_LEFTNOWORDWRAP)
        nFormat &= ~(DT_WORDBREAK | DT_SINGLELINE);
    // Without DT_NOPREFIX, DrawText takes "&" as a mark to underline the next character instead of
    // printing it.
    if ((dwStyle & SS_NOPREFIX) != 0)
        nFormat |= DT_NOPREFIX;
    return nFormat;
}

// The result may reach outside rc. In a rectangle from 0 to 100, a 40-wide image starts at 30 when
// centred and at 60 when right-aligned; a 140-wide one starts at -20 and -40. DoPaint cuts off the
// excess.
CRect CExtLabel::CalcNaturalImageRect(DWORD dwStyle, const CRect& rc, CSize sizeImage)
{
    const DWORD dwType = dwStyle & kStaticTypeMask;
    int x = rc.left;
    if (dwType == SS_CENTER)
        x = rc.left + (rc.Width() - sizeImage.cx) / 2;
    else if (dwType == SS_RIGHT)
        x = rc.right - sizeImage.cx;
    int y = rc.top;
    if ((dwStyle & SS_CENTERIMAGE) != 0)
        y = rc.top + (rc.Height() - sizeImage.cy) / 2;
    return CRect(x, y, x + sizeImage.cx, y + sizeImage.cy);
}

// One scale serves both directions, so proportions are kept. For a 40 x 40 image in 100 x 50 the
// scales are 2.5 and 1.25: fit takes 1.25 and gives 50 x 50 at (25, 0), fill takes 2.5 and gives
// 100 x 100 at (0, -25).
CRect CExtLabel::CalcScaledImageRect(int nMode, const CRect& rc, CSize sizeImage)
{
    // Guards the divisions below. DoPaint skips drawing when it gets the empty rectangle.
    if (sizeImage.cx <= 0 || sizeImage.cy <= 0)
        return CRect(0, 0, 0, 0);
    const double dScaleX = static_cast<double>(rc.Width()) / sizeImage.cx;
    const double dScaleY = static_cast<double>(rc.Height()) / sizeImage.cy;
    const double dScale = nMode == IMAGE_MODE_FILL ? std::max(dScaleX, dScaleY) : std::min(dScaleX, dScaleY);
    // Adding 0.5 before the cast rounds to the nearest pixel instead of cutting the fraction off.
    const int cx = static_cast<int>(sizeImage.cx * dScale + 0.5);
    const int cy = static_cast<int>(sizeImage.cy * dScale + 0.5);
    const int x = rc.left + (rc.Width() - cx) / 2;
    const int y = rc.top + (rc.Height() - cy) / 2;
    return CRect(x, y, x + cx, y + cy);
}

// GetWindowText comes back as WM_GETTEXTLENGTH and WM_GETTEXT to this class's WindowProc, so the
// answer comes from the cache once it is filled.
CString CExtLabel::GetLabelText()
{
    CString sText;
    GetWindowText(sText);
    return sText;
}

// Serves both WM_PAINT and WM_PRINT. The result reaches pDC when the memory DC goes out of scope,
// so pDC must stay valid until then.
void CExtLabel::DoPaint(CDC* pDC, CRect& rcClient)
{
    if (pDC == nullptr || pDC->GetSafeHdc() == nullptr)
        return;
    CExtPaintManager* pPM = GetPaintManager();
    CExtMemoryDC dc(pDC, &rcClient, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_FILL_BACKGROUND);
    // Selecting a clip region makes GDI copy it, so rgnClip stays this function's to destroy.
    CRgn rgnClip;
    if (rgnClip.CreateRectRgnIndirect(&rcClient))
        ::SelectClipRgn(dc.GetSafeHdc(), static_cast<HRGN>(rgnClip.m_hObject));
    EraseBackground(dc, rcClient);
    const DWORD dwStyle = GetStyle();
    const DWORD dwType = dwStyle & kStaticTypeMask;
    const bool bCenterImage = (dwStyle & SS_CENTERIMAGE) != 0;
    const bool bEnabled = IsWindowEnabled() != FALSE;
    // An image set on the label takes precedence over both the icon of an SS_ICON static and the
    // text.
    if (m_bmpImage.IsEmpty())
    {
        if (dwType == SS_ICON)
        {
            const HICON hIcon = reinterpret_cast<HICON>(::SendMessage(m_hWnd, STM_GETICON, 0, 0));
            CExtCmdIcon icon;
            if (hIcon != nullptr && icon.AssignFromHICON(hIcon, true))
            {
                const CSize size = icon.GetSize();
                int x = rcClient.left;
                int y = rcClient.top;
                if (bCenterImage)
                {
                    x += (rcClient.Width() - size.cx) / 2;
                    y += (rcClient.Height() - size.cy) / 2;
                }
                icon.Paint(pPM, dc.GetSafeHdc(), x, y, -1, -1,
                           bEnabled ? CExtCmdIcon::STATE_NORMAL : CExtCmdIcon::STATE_DISABLED, 255);
            }
        }
        else
        {
            const CString sText = GetLabelText();
            if (!sText.IsEmpty())
                PaintText(dc, rcClient, sText, CalcTextFormat(dwStyle, sText), bEnabled);
        }
    }
    else
    {
        const CSize sizeImage = m_bmpImage.GetSize();
        // These modes use the stretch settings prepared here; tile and stretch go through
        // AlphaBlendSkinAll and leave the DC's settings alone. The same flag guards the restore at
        // the end, since the saved values are filled in only when it is set.
        const bool bStretchMode =
            m_nImageMode == IMAGE_MODE_NATURAL || m_nImageMode == IMAGE_MODE_FIT || m_nImageMode == IMAGE_MODE_FILL;
        int nOldStretchMode = 0;
        POINT ptOldBrushOrg = {};
        if (bStretchMode)
        {
            // HALFTONE gives smoother scaling but exists only on NT systems. Windows requires the
            // brush origin to be set after choosing it, so the old origin is saved along with the
            // old mode.
            const bool bNT = GetOsPlatformId() == VER_PLATFORM_WIN32_NT;
            nOldStretchMode = ::SetStretchBltMode(dc.GetSafeHdc(), bNT ? HALFTONE : COLORONCOLOR);
            ::SetBrushOrgEx(dc.GetSafeHdc(), 0, 0, &ptOldBrushOrg);
        }
        switch (m_nImageMode)
        {
        case IMAGE_MODE_NATURAL:
        {
            const CRect rcPlaced = CalcNaturalImageRect(dwStyle, rcClient, sizeImage);
            CRect rcVisible;
            if (rcVisible.IntersectRect(&rcPlaced, &rcClient))
            {
                // The part of the image that shows, at its natural size.
                CRect rcSource(rcVisible);
                // Moves the visible part into image coordinates. A 140-wide image centred in a
                // 100-wide client is placed from -20 to 120, shows from 0 to 100, and so takes its
                // columns 20 to 120.
                rcSource.OffsetRect(-rcPlaced.left, -rcPlaced.top);
                m_bmpImage.AlphaBlendRect(dc.GetSafeHdc(), rcVisible, rcSource, 255);
            }
            break;
        }
        case IMAGE_MODE_TILE:
        case IMAGE_MODE_STRETCH:
        {
            const CRect rcPadding(0, 0, 0, 0);
            m_bmpImage.AlphaBlendSkinAll(dc.GetSafeHdc(), rcClient, rcPadding,
                                         m_nImageMode == IMAGE_MODE_TILE ? CExtBitmap::SKIN_TILE_ALL
                                                                         : CExtBitmap::SKIN_STRETCH,
                                         true, true, 255);
            break;
        }
        case IMAGE_MODE_FIT:
        case IMAGE_MODE_FILL:
        {
            // This second surface starts as a copy of what is drawn so far, so the image blends
            // over the background. It is as large as the client area, which crops a filled image,
            // and it is copied back to dc at the end of this block. The stretch mode belongs to a
            // DC and has to be set on the new one as well.
            CExtMemoryDC dcScaled(&dc, &rcClient, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_COPY_TARGET);
            ::SetStretchBltMode(dcScaled.GetSafeHdc(), ::GetStretchBltMode(dc.GetSafeHdc()));
            const CRect rcScaled = CalcScaledImageRect(m_nImageMode, rcClient, sizeImage);
            if (!rcScaled.IsRectEmpty())
                m_bmpImage.AlphaBlendAll(dcScaled.GetSafeHdc(), rcScaled, 255);
            break;
        }
        default:
            break;
        }
        if (bStretchMode)
        {
            ::SetStretchBltMode(dc.GetSafeHdc(), nOldStretchMode);
            ::SetBrushOrgEx(dc.GetSafeHdc(), ptOldBrushOrg.x, ptOldBrushOrg.y, nullptr);
        }
    }
    pPM->OnPaintSessionComplete(this, 0);
    ::SelectClipRgn(dc.GetSafeHdc(), nullptr);
}

// Runs when the object is attached to a window. Clearing TEXT_CACHED makes the first text request
// fetch the text that window already has, such as one from a dialog template.
void CExtLabel::PreSubclassWindow()
{
    CStatic::PreSubclassWindow();
    m_nFontAndCache = static_cast<BYTE>(m_nFontAndCache & ~TEXT_CACHED);
    SyncNotifyStyle();
}

// A static without SS_NOTIFY is transparent to the mouse and gets no WM_MOUSEMOVE, on which the
// tip depends. It needs an existing window because it changes the window style.
void CExtLabel::SyncNotifyStyle()
{
    if ((m_nOptions & OPTION_NOTIFY_WITH_TIP) != 0)
    {
        if (m_sTipText.IsEmpty())
            ModifyStyle(SS_NOTIFY, 0);
        else
            ModifyStyle(0, SS_NOTIFY);
    }
}

// Answers the colour request the parent reflects back. The returned brush stays owned by the
// label, so it must live on after the call.
HBRUSH CExtLabel::CtlColor(CDC* pDC, UINT)
{
    if (m_clrBackground == kNoColor || m_brushBk.m_hObject == nullptr)
        return nullptr; // the parent's colours
    pDC->SetBkColor(m_clrBackground);
    return static_cast<HBRUSH>(m_brushBk.m_hObject);
}

LRESULT CExtLabel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    {
        // For these types the window keeps the text, so the cache must not answer for it.
        if (IsSystemTextType(GetStyle()))
            break;
        if (message == WM_SETTEXT)
        {
            // The text lives in the object: the system never paints it.
            m_sTextCache = lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "";
            // The base class isn't called, so the window's own text stays as it was. The flag
            // makes m_sTextCache the only source from here on, even when the new text is empty.
            m_nFontAndCache |= TEXT_CACHED;
            RedrawNow();
            return 1;
        }
        // The first request is answered by the window, and its text is copied to the cache on the
        // way. Calling CStatic::WindowProc directly avoids coming back into this branch.
        if (!IsTextCached())
        {
            const LRESULT lResult = CStatic::WindowProc(message, wParam, lParam);
            const int nLength = static_cast<int>(CStatic::WindowProc(WM_GETTEXTLENGTH, 0, 0));
            CString sText;
            if (nLength > 0)
            {
                LPSTR pBuffer = sText.GetBufferSetLength(nLength + 1);
                const int nCopied =
                    static_cast<int>(CStatic::WindowProc(WM_GETTEXT, nLength + 1, reinterpret_cast<LPARAM>(pBuffer)));
                // Clamping keeps a negative count away from ReleaseBuffer, where -1 means "measure
                // the string". For "Name" the buffer holds 5 characters, 4 are copied, and the
                // string ends with length 4.
                sText.ReleaseBuffer(std::max(0, std::min(nCopied, nLength)));
            }
            m_sTextCache = sText;
            m_nFontAndCache |= TEXT_CACHED;
            return lResult;
        }
        if (message == WM_GETTEXTLENGTH)
            return m_sTextCache.GetLength();
        const size_t nBuffer = static_cast<size_t>(wParam);
        LPSTR pBuffer = reinterpret_cast<LPSTR>(lParam);
        // A size of 0 must stop here, because nBuffer - 1 below would wrap to a huge unsigned
        // value.
        if (pBuffer == nullptr || nBuffer == 0)
            return 0;
        // Clearing the buffer also supplies the terminator. The size in wParam counts it: a buffer
        // of 5 gets 4 characters of a longer text and a zero, and 4 is returned.
        std::memset(pBuffer, 0, nBuffer);
        const size_t nCopy = std::min(nBuffer - 1, static_cast<size_t>(m_sTextCache.GetLength()));
        std::memcpy(pBuffer, static_cast<LPCSTR>(m_sTextCache), nCopy);
        return static_cast<LRESULT>(nCopy);
    }
    // DoPaint covers the whole client area itself, so erasing beforehand would only cause flicker.
    case WM_ERASEBKGND:
        return TRUE;
    case WM_PAINT:
    {
        if (IsSystemType(GetStyle()))
            break;
        // Created even when the client area is empty: its BeginPaint validates the window, without
        // which WM_PAINT would keep coming.
        CPaintDC dcPaint(this);
        CRect rcClient;
        GetClientRect(&rcClient);
        if (!rcClient.IsRectEmpty())
            DoPaint(&dcPaint, rcClient);
        return 0;
    }
    case WM_ENABLE:
    {
        // The base class handles the change first; the repaint then picks the normal or disabled
        // colour through IsWindowEnabled.
        const LRESULT lResult = CStatic::WindowProc(message, wParam, lParam);
        Invalidate(TRUE);
        UpdateWindow();
        return lResult;
    }
    // Not passed on, so the system's static doesn't react to changed keyboard cues.
    case WM_UPDATEUISTATE:
        return 0;
    case WM_MOUSEMOVE:
        // No tip is shown while a menu is tracking. The message still goes on to the base class
        // afterwards.
        if (m_nAdvancedTipStyle != 0 && !m_sTipText.IsEmpty() &&
            !CExtServices::Get<CExtFramePopupServices>().IsAnyMenuTracking())
        {
            if (CWnd* pTipWnd = GetAdvancedTipWnd())
            {
                CRect rcWindow;
                GetWindowRect(&rcWindow);
                ShowAdvancedTip(pTipWnd, rcWindow);
            }
        }
        break;
    case WM_PRINT:
    case WM_PRINTCLIENT:
    {
        const HDC hDC = reinterpret_cast<HDC>(wParam);
        if (IsSystemType(GetStyle()) || hDC == nullptr)
            break;
        CRect rcClient;
        GetClientRect(&rcClient);
        if (!rcClient.IsRectEmpty())
            DoPaint(CDC::FromHandle(hDC), rcClient);
        // Children come after the label's own drawing, which would otherwise cover them with its
        // background.
        SendDcMessageToChildren(m_hWnd, message, hDC, lParam, false);
        return 1;
    }
    default:
        break;
    }
    return CStatic::WindowProc(message, wParam, lParam);
}
