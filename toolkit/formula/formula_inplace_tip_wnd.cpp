// The formula editor's signature tip: the inner rich edit, the text's
// format and the signature of a call.
#include "toolkit/formula/formula_inplace_tip_wnd.h"

#include "toolkit/formula/formula_function.h"
#include "toolkit/formula/formula_inplace_edit.h"
#include "toolkit/formula/formula_rich_text.h"
#include "toolkit/grid/editors/grid_inplace_edit_kinds.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNAMIC(CExtFormulaInplaceTipWnd, CExtPopupMenuTipWnd)

namespace {

// A signature of more parameters than this shows the first ones and those
// around the argument at the caret.
constexpr INT_PTR kMaxShownParameters = 8;
constexpr INT_PTR kLeadingParameters = 2;
constexpr INT_PTR kParametersAroundArgument = 4;

// The face of the theme's default font ("" without a theme).
CString TipDefaultFaceName()
{
    LOGFONTA lf = {};
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    if (pPM == nullptr || pPM->m_FontNormal.GetSafeHandle() == nullptr ||
        ::GetObjectA(pPM->m_FontNormal.GetSafeHandle(), sizeof(lf), &lf) == 0)
        ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    return lf.lfFaceName;
}

} // namespace

CExtFormulaInplaceTipWnd::CExtFormulaInplaceTipWnd()
{
    SetKeepOnMouseLeave(true);
    SetTipStyle(__ETS_RECTANGLE_NO_ICON);
    // Against the editor's edge: a gap would leave the tip's edge across
    // the text of the row below.
    m_nTargetDistance = 0;
}

CExtFormulaInplaceTipWnd::~CExtFormulaInplaceTipWnd() = default;

void CExtFormulaInplaceTipWnd::GetInnerRect(CRect& rcInner)
{
    rcInner.SetRectEmpty();
    if (m_hWnd == nullptr)
        return;
    GetClientRect(&rcInner);
    // The body the theme paints: without its shadow, then its border and
    // the theme's text padding.
    const int nShadow = GetEffectiveShadowSize();
    rcInner.right -= nShadow;
    rcInner.bottom -= nShadow;
    rcInner.DeflateRect(m_nTextMarginX, m_nTextMarginY);
    rcInner.left += m_nMarginLeft;
    rcInner.top += m_nMarginTop;
    rcInner.right -= m_nMarginRight;
    rcInner.bottom -= m_nMarginBottom;
}

bool CExtFormulaInplaceTipWnd::QueryCursorPos(POINT&)
{
    return false;
}

COLORREF CExtFormulaInplaceTipWnd::GetBodyInk()
{
    COLORREF clrInk = ::GetSysColor(COLOR_INFOBK);
    CRect rcClient, rcInner;
    GetClientRect(&rcClient);
    GetInnerRect(rcInner);
    CExtPaintManager* pPM = GetPaintManager();
    if (pPM == nullptr || rcClient.IsRectEmpty() || rcInner.IsRectEmpty())
        return clrInk;
    // The body as the tip paints it (without the shadow), off the screen.
    const int nShadow = GetEffectiveShadowSize();
    const CRect rcBody(0, 0, rcClient.Width() - nShadow, rcClient.Height() - nShadow);
    CClientDC dcWnd(this);
    CDC dc;
    CBitmap bmp;
    if (!dc.CreateCompatibleDC(&dcWnd) || !bmp.CreateCompatibleBitmap(&dcWnd, rcBody.Width(), rcBody.Height()))
        return clrInk;
    CBitmap* pOld = dc.SelectObject(&bmp);
    if (pPM->PaintTipWindowBackground(dc, rcBody, nShadow > 0 ? 1 : 0, this))
    {
        const CPoint ptMiddle = rcInner.CenterPoint();
        const COLORREF clrPixel = dc.GetPixel(ptMiddle.x, ptMiddle.y);
        if (clrPixel != CLR_INVALID)
            clrInk = clrPixel;
    }
    dc.SelectObject(pOld);
    return clrInk;
}

void CExtFormulaInplaceTipWnd::FormatTipText(LPCSTR pszText)
{
    const HWND hWndInner = m_wndInnerEdit.GetSafeHwnd();
    if (hWndInner == nullptr)
        return;
    ::SendMessage(hWndInner, EM_HIDESELECTION, TRUE, 0);
    CHARFORMATA cf = {};
    if (m_pOwnerEdit != nullptr)
        cf = m_pOwnerEdit->GetDefaultCharFormat();
    cf.cbSize = sizeof(cf);
    cf.dwMask |= CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;
    cf.dwEffects &= ~(CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE | CFE_STRIKEOUT);
    cf.yHeight = 180;
    ::lstrcpynA(cf.szFaceName, TipDefaultFaceName(), LF_FACESIZE);
    if (pszText != nullptr)
    {
        // A new text goes in with its formats in one step (set, then
        // formatted whole, then its bold part, the control laid it out
        // three times).
        const LONG nLength = lstrlenA(pszText);
        const DWORD dwColor = (cf.dwEffects & CFE_AUTOCOLOR) != 0 ? ::GetSysColor(COLOR_WINDOWTEXT) : cf.crTextColor;
        std::vector<DWORD> vecFormats(size_t(nLength), dwColor & 0xFFFFFF);
        for (LONG i = std::max(0, m_nBoldBegin); i < std::min(LONG(m_nBoldEnd), nLength); ++i)
            vecFormats[size_t(i)] |= kFormulaRtfBold;
        StreamFormulaRtf(hWndInner, MakeFormulaRtf(cf, pszText, 0, nLength, vecFormats), false);
        ::SendMessage(hWndInner, EM_SETSEL, 0, 0);
        ::SendMessage(hWndInner, EM_HIDESELECTION, FALSE, 0);
        return;
    }
    ::SendMessage(hWndInner, EM_SETSEL, 0, -1);
    ::SendMessage(hWndInner, EM_SETCHARFORMAT, SCF_SELECTION, LPARAM(&cf));
    if (m_nBoldBegin < m_nBoldEnd)
    {
        ::SendMessage(hWndInner, EM_SETSEL, WPARAM(m_nBoldBegin), LPARAM(m_nBoldEnd));
        cf.dwEffects |= CFE_BOLD;
        ::SendMessage(hWndInner, EM_SETCHARFORMAT, SCF_SELECTION, LPARAM(&cf));
    }
    ::SendMessage(hWndInner, EM_SETSEL, 0, 0);
    ::SendMessage(hWndInner, EM_HIDESELECTION, FALSE, 0);
}

void CExtFormulaInplaceTipWnd::SetText(const char* pszText)
{
    CExtPopupMenuTipWnd::SetText(pszText);
    FormatTipText(pszText != nullptr ? pszText : "");
}

bool CExtFormulaInplaceTipWnd::ReplaceShownText(const CString& strText, const RECT& rcTarget)
{
    CRect rcTargetNormal(rcTarget);
    rcTargetNormal.NormalizeRect();
    if (m_hWnd == nullptr || !IsWindowVisible() || m_wndInnerEdit.GetSafeHwnd() == nullptr ||
        rcTargetNormal != GetTargetRect())
        return false;
    const CString strOld = GetText();
    CClientDC dc(this);
    const CSize sizeOld = MeasureText(&dc);
    CExtPopupMenuTipWnd::SetText(strText);
    // A text that measures as the shown one keeps the tip's shape, which is
    // made from the measure, the style and the target alone; else the size
    // Show gives the tip for this text, from the same target.
    if (MeasureText(&dc) != sizeOld)
    {
        CSize size(0, 0);
        if (const HRGN hRgn = CalcRegion(&dc, &size))
            ::DeleteObject(hRgn);
        CRect rcWnd;
        GetWindowRect(&rcWnd);
        if (size != rcWnd.Size())
        {
            CExtPopupMenuTipWnd::SetText(strOld);
            return false;
        }
    }
    FormatTipText(GetText());
    return true;
}

CString CExtFormulaInplaceTipWnd::FormatSignature(const CExtFormulaFunction& function, INT_PTR nPresent,
                                                  INT_PTR nArgument, int& nBoldBegin, int& nBoldEnd)
{
    nBoldBegin = nBoldEnd = 0;
    const int nMax = function.GetMaxParameterCount();
    const int nMin = function.GetMinParameterCount();
    INT_PTR nShown = nMax < 0 ? nArgument + 1 : nMax;
    if (nMin >= 0 && nShown < nMin)
        nShown = nMin;
    if (nShown < nPresent)
    {
        nShown = nPresent;
        if (nMax > 0 && nPresent > nMax)
            nShown = nMax;
    }
    CString strText;
    if (nArgument == 0)
        nBoldBegin = strText.GetLength();
    strText += function.GetName();
    if (nArgument == 0)
        nBoldEnd = strText.GetLength();
    strText += "(";
    if (nShown > 0)
        strText += " ";
    // A long list shows its first parameters, then a few around the
    // argument at the caret: the tip stays one short line (its control lays
    // the whole text out again on every change) however many arguments the
    // call has.
    const bool bElide = nShown > kMaxShownParameters;
    INT_PTR nFrom = 1, nTo = nShown;
    if (bElide)
    {
        const INT_PTR nFocus = std::max<INT_PTR>(1, std::min(nArgument, nShown));
        nTo = std::min(nShown, std::max<INT_PTR>(nFocus + 2, kLeadingParameters + kParametersAroundArgument));
        nFrom = std::max<INT_PTR>(kLeadingParameters + 1, nTo - kParametersAroundArgument + 1);
    }
    const int nFirstNumber = nMin > 0 ? 2 - nMin : 0;
    for (INT_PTR k = 1; k <= nShown; ++k)
    {
        const int nNumber = nFirstNumber + int(k - 1);
        if (bElide && k > kLeadingParameters && k < nFrom)
        {
            strText += ", ...";
            k = nFrom - 1;
            continue;
        }
        if (k > nTo)
        {
            if (nMax >= 0)
                strText += ", ...";
            break;
        }
        if (k > 1)
            strText += ", ";
        CString strFormat = function.GetParameterName(int(k));
        if (strFormat.IsEmpty())
            strFormat = "parm%d";
        CString strName;
        strName.Format(strFormat, nNumber);
        const bool bOptional = nMin >= 0 && k - 1 >= nMin;
        if (nArgument == k)
            nBoldBegin = strText.GetLength();
        if (bOptional)
            strText += "[";
        strText += strName;
        if (bOptional)
            strText += "]";
        if (nArgument == k)
            nBoldEnd = strText.GetLength();
    }
    if (nMax < 0)
    {
        if (nShown > 0)
            strText += ", ";
        strText += "...";
    }
    if (nShown > 0)
        strText += " ";
    strText += ")";
    return strText;
}

LRESULT CExtFormulaInplaceTipWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = CExtPopupMenuTipWnd::WindowProc(message, wParam, lParam);
    switch (message)
    {
    case WM_CREATE:
    {
        if (lResult == -1)
            break;
        if (m_pOwnerEdit == nullptr)
            return -1;
        LoadRichEditLibraryOnce();
        CRect rcInner;
        GetInnerRect(rcInner);
        // An opaque inner edit: a transparent one shows whatever lies
        // under the tip where the tip's body is not painted first.
        const HWND hWndInner =
            ::CreateWindowExA(0, "RICHEDIT", "", 0x5E000800, rcInner.left, rcInner.top, rcInner.Width(),
                              rcInner.Height(), m_hWnd, nullptr, ::GetModuleHandle(nullptr), nullptr);
        if (hWndInner == nullptr)
            return -1;
        if (!m_wndInnerEdit.SubclassWindow(hWndInner))
        {
            ::DestroyWindow(hWndInner);
            return -1;
        }
        m_wndInnerEdit.ModifyOptions(0, CExtEditBase::OPT_RICH_MODE);
        SetText(GetText());
        // The tip measures its text in a copy of the theme's default font,
        // at the size the inner edit shows it in and bold, so that the text
        // and its bold part fit.
        LOGFONTA lf = {};
        CExtPaintManager* pPM = g_PaintManager.GetPM();
        if (pPM != nullptr && pPM->m_FontNormal.GetSafeHandle() != nullptr &&
            ::GetObjectA(pPM->m_FontNormal.GetSafeHandle(), sizeof(lf), &lf) != 0)
        {
            CClientDC dc(this);
            lf.lfHeight = -::MulDiv(9, dc.GetDeviceCaps(LOGPIXELSY), 72);
            lf.lfWidth = 0;
            lf.lfWeight = FW_BOLD;
            m_fontOwn.DeleteObject();
            m_fontOwn.CreateFontIndirect(&lf);
        }
        break;
    }
    case WM_DESTROY:
        if (m_wndInnerEdit.GetSafeHwnd() != nullptr)
            m_wndInnerEdit.DestroyWindow();
        m_fontOwn.DeleteObject();
        m_nBoldBegin = m_nBoldEnd = 0;
        break;
    case WM_SIZE:
        FormatTipText(nullptr);
        if (m_wndInnerEdit.GetSafeHwnd() != nullptr)
        {
            CRect rcInner;
            GetInnerRect(rcInner);
            m_wndInnerEdit.MoveWindow(&rcInner);
            // The ground of the text is the tip's own, whatever the theme.
            m_wndInnerEdit.SendMessage(EM_SETBKGNDCOLOR, 0, LPARAM(GetBodyInk()));
        }
        break;
    case WM_SHOWWINDOW:
        if (wParam != 0)
            FormatTipText(nullptr);
        break;
    default:
        break;
    }
    return lResult;
}
