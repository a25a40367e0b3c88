/*
 * Gives option pages their common look and default behaviour, and implements the small controls
 * used on them. OnInitDialog takes the title from a template control and hides that control;
 * PaintBackground later draws the text in its place. WM_PAINT and CConsistentLabel both go through
 * PaintBackground, which is why a label blends with the page beneath it. The hooks OnInitPage,
 * OnApply and OnCancel do nothing here and are called by the dialog that holds the page.
 */
#include "toolkit/ribbon/ribbon_options_page.h"

#include "toolkit/frame/memory_dc.h"
#include "toolkit/ribbon/ribbon_options_dialog.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CExtRibbonOptionsPage, CExtResizableDialog)

namespace {

// LB_SETCOUNT (not in every header set).
constexpr UINT kListBoxSetCount = 0x01A7;

} // namespace

CExtRibbonOptionsPage::CExtRibbonOptionsPage(UINT nIDTemplate) : CExtResizableDialog(nIDTemplate, nullptr)
{
    m_bmpBackground.LoadBitmapResource(MAKEINTRESOURCE(kBackgroundBitmapId));
    CreateCaptionFont();
}

CExtRibbonOptionsPage::~CExtRibbonOptionsPage() = default;

// Scales height and width alike, and the sign survives: a height of -12 becomes -15, and a width
// of 0 stays 0, which lets Windows choose it. An earlier font is deleted first because a CFont
// holds one handle. If the theme has no font, none is made and PaintBackground draws no title.
void CExtRibbonOptionsPage::CreateCaptionFont()
{
    if (m_fontCaption.GetSafeHandle() != nullptr)
        m_fontCaption.DeleteObject();
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    if (pPM == nullptr || pPM->m_FontNormal.GetSafeHandle() == nullptr)
        return;
    LOGFONT lf = {};
    if (pPM->m_FontNormal.GetLogFont(&lf) == 0)
        return;
    lf.lfHeight = ::MulDiv(lf.lfHeight, 5, 4);
    lf.lfWidth = ::MulDiv(lf.lfWidth, 5, 4);
    m_fontCaption.CreateFontIndirect(&lf);
}

CExtRibbonBar* CExtRibbonOptionsPage::GetRibbonBar()
{
    CExtRibbonOptionsDialog* pDialog = GetOptionsDialog();
    return pDialog != nullptr ? pDialog->GetRibbonBar() : nullptr;
}

// Gives nullptr before the window exists or under a parent of another class, so callers must test
// the result.
CExtRibbonOptionsDialog* CExtRibbonOptionsPage::GetOptionsDialog()
{
    return GetSafeHwnd() != nullptr ? dynamic_cast<CExtRibbonOptionsDialog*>(GetParent()) : nullptr;
}

bool CExtRibbonOptionsPage::OnInitPage()
{
    return true;
}

void CExtRibbonOptionsPage::OnApply() {}

// The empty body matters: the stock CDialog handler would call EndDialog on the page, hiding it
// inside a dialog that is still open.
void CExtRibbonOptionsPage::OnCancel() {}

// rcPaint limits only the fill; picture and title keep their fixed places in page coordinates. The
// DC may be a label's shifted one, so its mode, font and text colour are put back at the end.
void CExtRibbonOptionsPage::PaintBackground(CDC& dc, const CRect& rcPaint)
{
    dc.FillSolidRect(&rcPaint, m_clrBackground);
    if (!m_bmpBackground.IsEmpty())
    {
        const CSize size = m_bmpBackground.GetSize();
        const CRect rcImage(0, 0, size.cx, size.cy);
        if (dc.RectVisible(&rcImage))
            m_bmpBackground.Draw(dc.GetSafeHdc(), 0, 0, size.cx, size.cy, 0, 0, size.cx, size.cy, SRCCOPY);
    }
    CWnd* pTitle = GetSafeHwnd() != nullptr ? GetDlgItem(kTitleControlId) : nullptr;
    if (pTitle == nullptr || m_sTitle.IsEmpty() || m_fontCaption.GetSafeHandle() == nullptr)
        return;
    CRect rcTitle;
    pTitle->GetWindowRect(&rcTitle);
    ScreenToClient(&rcTitle);
    const int nOldMode = dc.SetBkMode(TRANSPARENT);
    CFont* pOldFont = dc.SelectObject(&m_fontCaption);
    const COLORREF clrOld = dc.SetTextColor(m_clrText);
    // One line in the middle of the title's place; a title too long for
    // one line takes the lines the place holds, centred as a block.
    CRect rcNeeded(0, 0, rcTitle.Width(), 0);
    // DT_CALCRECT only measures: it stretches rcNeeded to the width of the text and draws nothing.
    dc.DrawText(m_sTitle, &rcNeeded, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    if (rcNeeded.Width() <= rcTitle.Width())
        dc.DrawText(m_sTitle, &rcTitle, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    else
    {
        // The measurement above changed the width, so it is reset before the wrapped height is
        // measured.
        rcNeeded.SetRect(0, 0, rcTitle.Width(), 0);
        dc.DrawText(m_sTitle, &rcNeeded, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
        CRect rcLines(rcTitle);
        // DT_VCENTER works for single lines only, so the block is centred by hand: 30 pixels of
        // text in a place 40 high start 5 lower. A block that is too tall starts at the top.
        if (rcNeeded.Height() < rcTitle.Height())
            rcLines.top += (rcTitle.Height() - rcNeeded.Height()) / 2;
        dc.DrawText(m_sTitle, &rcLines, DT_WORDBREAK | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    dc.SetTextColor(clrOld);
    dc.SelectObject(pOldFont);
    dc.SetBkMode(nOldMode);
}

// The dialog's page list uses m_sCaption as the item text, so it must be set by the time Create
// returns. Without a title control, both strings stay empty.
BOOL CExtRibbonOptionsPage::OnInitDialog()
{
    if (!CExtResizableDialog::OnInitDialog())
        return FALSE;
    ShowSizeGripper(false);
    if (CWnd* pTitle = GetDlgItem(kTitleControlId))
    {
        AnchorControlById(kTitleControlId, 0, 0, 100, 0);
        pTitle->GetWindowText(m_sTitle);
        m_sCaption = m_sTitle;
        // The page draws the title over the control's place itself.
        pTitle->ShowWindow(SW_HIDE);
    }
    ModifyStyle(WS_BORDER, 0, SWP_FRAMECHANGED);
    return TRUE;
}

LRESULT CExtRibbonOptionsPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_PAINT:
    {
        // dcPaint is declared first so that it outlives the memory DC that refers to it.
        CPaintDC dcPaint(this);
        CRect rcClient;
        GetClientRect(&rcClient);
        CExtMemoryDC dc(&dcPaint, &rcClient, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_FILL_BACKGROUND);
        PaintBackground(dc, rcClient);
        return 0;
    }
    // Erasing is left out because WM_PAINT fills the whole client area; a separate erase would
    // show as flicker.
    case WM_ERASEBKGND:
        return 0;
    default:
        return CExtResizableDialog::WindowProc(message, wParam, lParam);
    }
}

// ---- the page's small controls ---------------------------------------------------------

CExtRibbonOptionsPage::CSimpleButton::CSimpleButton() = default;

void CExtRibbonOptionsPage::CSimpleButton::PreSubclassWindow()
{
    CExtButton::PreSubclassWindow();
    ModifyStyle(BS_FLAT, 0);
    m_nStateFlags |= STATE_DRAW_BORDER;
}

CExtRibbonOptionsPage::CSimpleMarlettButton::CSimpleMarlettButton() = default;

// A client area of 12 x 15 gives n = 8, so 80 tenths at 96 pixels per inch and 64 at 120. A
// smaller side of 8 gives 5, raised to 6. A resolution of 0 or less counts as 96.
int CExtRibbonOptionsPage::CSimpleMarlettButton::CalcGlyphPointSize(const CSize& sizeClient, int nPixelsPerInchX)
{
    int n = ::MulDiv(std::min(sizeClient.cx, sizeClient.cy), 2, 3);
    if (n <= 5)
        n = 6;
    return ::MulDiv(n * 10, 96, nPixelsPerInchX > 0 ? nPixelsPerInchX : 96);
}

void CExtRibbonOptionsPage::CSimpleMarlettButton::PreSubclassWindow()
{
    CSimpleButton::PreSubclassWindow();
    CRect rcClient;
    GetClientRect(&rcClient);
    const HDC hScreen = ::GetDC(nullptr);
    const int nPixelsPerInchX = hScreen != nullptr ? ::GetDeviceCaps(hScreen, LOGPIXELSX) : 96;
    if (hScreen != nullptr)
        ::ReleaseDC(nullptr, hScreen);
    // The size is taken from the client area at the time of attaching. The font is a member
    // because a window does not own the font set on it: it must live as long as the button uses
    // it.
    if (m_fontMarlett.GetSafeHandle() != nullptr)
        m_fontMarlett.DeleteObject();
    if (m_fontMarlett.CreatePointFont(CalcGlyphPointSize(rcClient.Size(), nPixelsPerInchX), _T("Marlett")))
        SetFont(&m_fontMarlett, FALSE);
}

CExtRibbonOptionsPage::CConsistentLabel::CConsistentLabel() = default;

void CExtRibbonOptionsPage::CConsistentLabel::EraseBackground(CDC& dc, const CRect& rc)
{
    const HWND hWndParent = GetSafeHwnd() != nullptr ? ::GetParent(m_hWnd) : nullptr;
    auto* pPage = dynamic_cast<CExtRibbonOptionsPage*>(CWnd::FromHandlePermanent(hWndParent));
    if (pPage == nullptr)
    {
        CExtLabel::EraseBackground(dc, rc);
        return;
    }
    // The label's top left corner in the page's client coordinates.
    CPoint ptOffset(0, 0);
    ::MapWindowPoints(m_hWnd, hWndParent, &ptOffset, 1);
    // For a label at (20, 50) in the page, the origin moves by (-20, -50), so page point (20, 50)
    // lands on the label's corner. The rectangle moves the opposite way, into page coordinates.
    const CPoint ptOldOrg = dc.OffsetViewportOrg(-ptOffset.x, -ptOffset.y);
    CRect rcPage(rc);
    rcPage.OffsetRect(ptOffset);
    pPage->PaintBackground(dc, rcPage);
    dc.SetViewportOrg(ptOldOrg);
}

CExtRibbonOptionsPage::CSimpleFlockerFreeListBox::CSimpleFlockerFreeListBox() = default;

CExtRibbonOptionsPage::CSimpleCommandsListBox::CSimpleCommandsListBox()
    : CExtNCSB<CSimpleFlockerFreeListBox>(true, false)
{}

// The test for <= 0 also takes LB_ERR (-1) as empty. Without a window the answer is false.
bool CExtRibbonOptionsPage::CSimpleCommandsListBox::IsEmptyList() const
{
    return m_hWnd != nullptr && ::SendMessage(m_hWnd, LB_GETCOUNT, 0, 0) <= 0;
}

void CExtRibbonOptionsPage::CSimpleCommandsListBox::FillEmpty(HDC hDC)
{
    if (hDC == nullptr)
        return;
    RECT rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    ::FillRect(hDC, &rcClient, ::GetSysColorBrush(COLOR_BTNFACE));
}

LRESULT CExtRibbonOptionsPage::CSimpleCommandsListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_PAINT:
        if (IsEmptyList())
        {
            // A DC passed in wParam is painted directly. Otherwise CPaintDC is needed, as it
            // validates the update region; without that WM_PAINT would keep coming.
            if (wParam != 0)
            {
                FillEmpty(reinterpret_cast<HDC>(wParam));
                return 0;
            }
            CPaintDC dc(this);
            FillEmpty(dc.GetSafeHdc());
            // This branch does not reach the base's WM_PAINT handling, so the painted flag and the
            // scroll bars are updated here.
            m_nNcsbState |= NCSB_STATE_PAINTED;
            SyncScrollBars();
            return 0;
        }
        break;
    case WM_ERASEBKGND:
        if (IsEmptyList())
        {
            FillEmpty(reinterpret_cast<HDC>(wParam));
            return 1;
        }
        break;
    case WM_PRINT:
    case WM_PRINTCLIENT:
        if (IsEmptyList())
        {
            FillEmpty(reinterpret_cast<HDC>(wParam));
            return 0;
        }
        break;
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_DELETESTRING:
    case kListBoxSetCount:
    {
        // The base handles the message first, so the repaint sees the new count. The whole client
        // area is invalidated because going from 0 lines to 1, or back, changes the entire
        // background.
        const LRESULT lResult = CExtNCSB<CSimpleFlockerFreeListBox>::WindowProc(message, wParam, lParam);
        if (::IsWindow(m_hWnd))
        {
            Invalidate(TRUE);
            UpdateWindow();
        }
        return lResult;
    }
    default:
        break;
    }
    return CExtNCSB<CSimpleFlockerFreeListBox>::WindowProc(message, wParam, lParam);
}
