// The panes of the icon editor: the editing surface with the keyboard table
// and the colour exchange, the palette with its transparent cell, the
// information panes, the tools bar, and the striped brush of transparent
// areas.
#include "toolkit/base/resource_manager.h"
#include "toolkit/frame/memory_dc.h"
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/toolbar/iconedit/icon_edit_dlg.h"
#include "toolkit/toolbar/iconedit/iconedit_ids.h"

namespace {

// The window class of the information panes.
const char kIconEditInfoWndClassName[] = "Talvex-IconEditDlg-InfoWnd";

constexpr int kInfoThemeColorBackground = 1000;
const COLORREF kTransparentStripeGrey = RGB(0xC0, 0xC0, 0xC0);

// GetKeyState returns a negative value while the key is down. It reports the keyboard as of the
// message being handled, so a modifier released after the key press still counts for that press.
void ReadModifierKeys(bool& bShift, bool& bCtrl)
{
    bShift = ::GetKeyState(VK_SHIFT) < 0;
    bCtrl = ::GetKeyState(VK_CONTROL) < 0;
}

// One row of the keyboard table: the command posted without a modifier,
// with Shift and with Ctrl (0: not consumed).
struct IconEditKeyRow
{
    UINT nVirtKey;
    UINT nPlain, nShift, nCtrl;
};
// HandleKeyTable scans these rows first and stops at a match, so a key listed here never reaches
// its later cases. Y and Z carry 0 without Ctrl, which leaves those presses unconsumed.
const IconEditKeyRow kIconEditKeyRows[] = {
    {VK_BACK, ID_EXT_IED_UNDO, ID_EXT_IED_UNDO, ID_EXT_IED_UNDO},
    {'E', ID_EXT_IED_ELLIPSE, ID_EXT_IED_FILLED_ELLIPSE, ID_EXT_IED_ELLIPSE_FILL_ONLY},
    {'F', ID_EXT_IED_FILL, ID_EXT_IED_FILL, ID_EXT_IED_FILL},
    {'G', ID_EXT_IED_GRID, ID_EXT_IED_GRID, ID_EXT_IED_GRID},
    {'O', ID_EXT_IED_ROUND_RECT, ID_EXT_IED_FILLED_ROUND_RECT, ID_EXT_IED_ROUND_RECT_FILL_ONLY},
    {'P', ID_EXT_IED_PENCIL, ID_EXT_IED_PENCIL, ID_EXT_IED_PENCIL},
    {'R', ID_EXT_IED_RECT, ID_EXT_IED_FILLED_RECT, ID_EXT_IED_RECT_FILL_ONLY},
    {'S', ID_EXT_IED_SELECT, ID_EXT_IED_SELECT, ID_EXT_IED_SELECT},
    {'Y', 0, 0, ID_EXT_IED_REDO},
    {'Z', 0, 0, ID_EXT_IED_UNDO},
};

// The keys whose Ctrl form opens a tool's drop-down menu.
const IconEditKeyRow kIconEditMenuKeyRows[] = {
    {'B', ID_EXT_IED_BRUSH, ID_EXT_IED_BRUSH, ID_EXT_IED_BRUSH},
    {'I', ID_EXT_IED_AIRBRUSH, ID_EXT_IED_AIRBRUSH, ID_EXT_IED_AIRBRUSH},
    {'L', ID_EXT_IED_LINE, ID_EXT_IED_LINE, ID_EXT_IED_LINE},
    {'M', ID_EXT_IED_ZOOM_TOOL, ID_EXT_IED_ZOOM_TOOL, ID_EXT_IED_ZOOM_TOOL},
};

} // namespace

// ---- the brush of transparent areas --------------------------------------------------------------

HBRUSH CExtIconEditDlg::CreateTransparentAreaBrush()
{
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = 8;
    bmi.bmiHeader.biHeight = -8; // rows from the top
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    // The pixels are written directly through pBits, so both the handle and the pointer are tested
    // before use.
    HBITMAP hBitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    HBRUSH hBrush = nullptr;
    if (hBitmap != nullptr && pBits != nullptr)
    {
        DWORD* pPixels = static_cast<DWORD*>(pBits);
        // The stripe moves one pixel right per row and wraps, so that tiles join without a seam.
        // In row 0 the phases 0 to 2 fall on x = 5, 6, 7. In row 1 they fall on x = 6, 7 and 0,
        // where 0 - 1 - 5 = -6 becomes 2. The added 8 is needed because the C++ remainder of a
        // negative number is not positive.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
            {
                // A grey stripe three pixels wide falling to the right.
                const int nPhase = ((x - y - 5) % 8 + 8) % 8;
                pPixels[y * 8 + x] = nPhase <= 2 ? 0x00C0C0C0 : 0x00FFFFFF;
            }
        ::GdiFlush();
        // The brush keeps the pattern itself, so the bitmap can be deleted right afterwards.
        hBrush = ::CreatePatternBrush(hBitmap);
    }
    if (hBitmap != nullptr)
        ::DeleteObject(hBitmap);
    // Reached both when the bitmap could not be made and when the pattern brush failed. The result
    // is null only if the hatch brush fails too.
    if (hBrush == nullptr)
        hBrush = ::CreateHatchBrush(HS_FDIAGONAL, kTransparentStripeGrey);
    return hBrush;
}

// ---- CSurfaceEditor -----------------------------------------------------------------------------

CExtIconEditDlg::CSurfaceEditor::ModifierReader CExtIconEditDlg::CSurfaceEditor::g_pfnReadModifiers = &ReadModifierKeys;

CExtIconEditDlg* CExtIconEditDlg::CSurfaceEditor::GetDialog() const
{
    if (m_hWnd == nullptr)
        return nullptr;
    // FromHandlePermanent finds only windows that already have a lasting C++ object, and the cast
    // gives null for a parent of another class. Callers therefore have to test the result before
    // using the dialog's panes.
    return dynamic_cast<CExtIconEditDlg*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
}

int CExtIconEditDlg::CSurfaceEditor::UndoRedo(int nSteps)
{
    // The base class moves through the history first, so that the preview copies the image as it
    // is after the step.
    const int nMoved = CExtImageEditWnd::UndoRedo(nSteps);
    UpdatePreview();
    return nMoved;
}

bool CExtIconEditDlg::CSurfaceEditor::PasteFromClipboard(bool bRedraw)
{
    // Pixels of the image's transparent colour in the pasted picture stay
    // transparent: colour 2 is what a placed selection leaves out.
    if (HasTransparentColor())
        SetRightColor(GetTransparentColor());
    return CExtImageEditWnd::PasteFromClipboard(bRedraw);
}

void CExtIconEditDlg::CSurfaceEditor::PaintTransparentBackground(CDC& dc)
{
    // Without a brush or an image nothing is painted here, and the base class is not called
    // either.
    if (m_hTransparentBrush == nullptr || IsImageEmpty())
        return;
    const CSize sizeImage = GetImageSize();
    CRect rc = ImageToClientRect(CRect(0, 0, sizeImage.cx, sizeImage.cy), false);
    // The DC's origin is the content origin: client plus scroll position.
    rc.OffsetRect(GetScrollPositionsOf());
    ::FillRect(dc.GetSafeHdc(), &rc, m_hTransparentBrush);
}

void CExtIconEditDlg::CSurfaceEditor::QueryTransformOptions(UINT nFlags, bool bWholeImage, bool* pbStretch,
                                                            bool* pbSmooth, COLORREF* pclrTransparent,
                                                            COLORREF* pclrFill)
{
    // The base class fills in its answers first. The transparent colour is then replaced by the
    // right colour, which a call in the opposite order could overwrite. The pointer may be null
    // when the caller does not ask for that value.
    CExtImageEditWnd::QueryTransformOptions(nFlags, bWholeImage, pbStretch, pbSmooth, pclrTransparent, pclrFill);
    if (pclrTransparent != nullptr)
        *pclrTransparent = GetRightColor();
}

void CExtIconEditDlg::CSurfaceEditor::OnColorChanged(bool bLeft, COLORREF clrOld, COLORREF clrNew)
{
    // Editor and palette each pass a colour change to the other, so a change could circle back
    // here. The flag, set around the call to the palette, ends that loop. Left and right have
    // separate flags, so a change of one does not block the other. The reference makes sure the
    // flag that was tested is the one set and cleared.
    bool& bReentry = bLeft ? m_bReentryLeft : m_bReentryRight;
    if (bReentry)
        return;
    CExtImageEditWnd::OnColorChanged(bLeft, clrOld, clrNew);
    CExtIconEditDlg* pDlg = GetDialog();
    if (pDlg == nullptr || pDlg->m_wndPalette.GetSafeHwnd() == nullptr)
        return;
    bReentry = true;
    if (bLeft)
        pDlg->m_wndPalette.SetSelectedColorA(clrNew, true);
    else
        pDlg->m_wndPalette.SetSelectedColorB(clrNew, true);
    bReentry = false;
}

void CExtIconEditDlg::CSurfaceEditor::OnSelectionChanged(const RECT& rcSelection, bool bTracking)
{
    CExtImageEditWnd::OnSelectionChanged(rcSelection, bTracking);
    const CRect rc(rcSelection);
    // The pane's size is 0 x 0 for no selection. UpdateInfoPanes runs after this assignment, so
    // that it can read the new size.
    m_sizeFeedback = rc.IsRectEmpty() ? CSize(0, 0) : CSize(rc.Width(), rc.Height());
    if (CExtIconEditDlg* pDlg = GetDialog())
        pDlg->UpdateInfoPanes();
}

void CExtIconEditDlg::CSurfaceEditor::PostCommand(UINT nCmdID)
{
    // The command is posted, not sent, so the key handler has returned before the dialog runs it.
    // This matters most for IDOK and IDCANCEL, which can close the dialog that owns this window.
    if (m_hWnd != nullptr)
        ::PostMessageA(::GetParent(m_hWnd), WM_COMMAND, nCmdID, 0);
}

bool CExtIconEditDlg::CSurfaceEditor::TrackToolMenu(UINT nCmdID)
{
    CExtIconEditDlg* pDlg = GetDialog();
    if (pDlg == nullptr || pDlg->m_wndToolBar.GetSafeHwnd() == nullptr)
        return false;
    const int nIndex = pDlg->m_wndToolBar.FindButtonIndexByCommand(nCmdID);
    // A negative index means the bar has no such button, and the call then answers false without
    // opening anything.
    return nIndex >= 0 && pDlg->m_wndToolBar.TrackButtonMenu(nIndex, false, true);
}

bool CExtIconEditDlg::CSurfaceEditor::HandleKeyTable(UINT nVirtKey)
{
    bool bShift = false, bCtrl = false;
    g_pfnReadModifiers(bShift, bCtrl);
    // Ctrl decides where both modifiers are held (Delete: Shift).
    const auto post = [this](UINT nCmdID) {
        PostCommand(nCmdID);
        return true;
    };
    for (const IconEditKeyRow& row : kIconEditKeyRows)
        if (row.nVirtKey == nVirtKey)
        {
            // Ctrl is tested before Shift: E alone posts the ellipse, Shift+E the filled ellipse,
            // and Ctrl+E or Ctrl+Shift+E the fill-only ellipse.
            const UINT nCmdID = bCtrl ? row.nCtrl : bShift ? row.nShift : row.nPlain;
            return nCmdID != 0 && post(nCmdID);
        }
    for (const IconEditKeyRow& row : kIconEditMenuKeyRows)
        if (row.nVirtKey == nVirtKey)
        {
            // Shift makes no difference for these keys. Without Ctrl the tool's command is posted.
            if (!bCtrl)
                return post(row.nPlain);
            // The key counts as consumed even when no menu could be opened.
            TrackToolMenu(row.nCtrl);
            return true;
        }
    if (nVirtKey >= '0' && nVirtKey <= '9')
    {
        if (bCtrl)
        {
            // Ctrl+1 to Ctrl+9 set that zoom and Ctrl+0 sets 10. The key is reported as not
            // consumed even after the zoom has changed, so it still travels on as a normal key
            // message.
            const int nZoom = nVirtKey == '0' ? 10 : static_cast<int>(nVirtKey - '0');
            if (nZoom != GetZoom())
                SetZoom(nZoom, true);
        }
        return false;
    }
    switch (nVirtKey)
    {
    case VK_RETURN:
        // Enter confirms the dialog only without modifiers. With Shift or Ctrl it is left
        // unconsumed.
        return !bShift && !bCtrl && post(IDOK);
    case VK_ESCAPE:
        // Escape works in two stages: with another tool active it only returns to the selection
        // tool, and the next press cancels the dialog.
        if (GetTool() != TOOL_SELECT)
        {
            SetTool(TOOL_SELECT);
            return true;
        }
        return post(IDCANCEL);
    case VK_INSERT:
        // When the copy or paste is not possible now, the && yields false and the key stays
        // unconsumed.
        if (bCtrl)
            return CanCopy(false) && post(ID_EXT_IED_COPY);
        if (bShift)
            return CanPaste() && post(ID_EXT_IED_PASTE);
        return false;
    case VK_DELETE:
        // Shift is tested alone here, so Ctrl+Shift+Delete cuts as well. Delete and Ctrl+Delete
        // clear.
        if (bShift)
            return CanCut(false) && post(ID_EXT_IED_CUT);
        return post(ID_EXT_IED_CLEAR);
    case 'A':
        // Without Ctrl the letter is consumed and no command is posted.
        return !bCtrl || post(ID_EDIT_SELECT_ALL);
    case 'C':
        if (bCtrl)
            return CanCopy(false) && post(ID_EXT_IED_COPY);
        return post(ID_EXT_IED_PICK_COLOR);
    case 'V':
        return bCtrl && CanPaste() && post(ID_EXT_IED_PASTE);
    case 'X':
        return bCtrl && CanCut(false) && post(ID_EXT_IED_CUT);
    case VK_ADD:
    case VK_SUBTRACT:
    {
        // A step outside ZOOM_MIN to MAX_ZOOM is dropped but the key is still consumed: at zoom
        // 16, plus would give 17 and changes nothing.
        const int nZoom = GetZoom() + (nVirtKey == VK_ADD ? 1 : -1);
        if (nZoom >= ZOOM_MIN && nZoom <= MAX_ZOOM)
            SetZoom(nZoom, true);
        return true;
    }
    default:
        return false;
    }
}

BOOL CExtIconEditDlg::CSurfaceEditor::PreTranslateMessage(MSG* pMsg)
{
    // The base class sees the message first, and the table gets only key-downs it did not take.
    // Returning TRUE stops the message from being dispatched to WindowProc.
    if (CExtImageEditWnd::PreTranslateMessage(pMsg))
        return TRUE;
    if (pMsg->message == WM_KEYDOWN && m_hWnd != nullptr && HandleKeyTable(static_cast<UINT>(pMsg->wParam)))
        return TRUE;
    return FALSE;
}

void CExtIconEditDlg::CSurfaceEditor::TrackCursorPixel()
{
    if (m_hWnd == nullptr)
        return;
    // The point (-1, -1) stands for "not over the image" throughout this method.
    CPoint pt(-1, -1);
    CPoint ptCursor;
    ::GetCursorPos(&ptCursor);
    // Asking for the window under the cursor, rather than testing the rectangle alone, makes a
    // window lying on top of the editor count as outside.
    if (::WindowFromPoint(ptCursor) == m_hWnd && !IsImageEmpty())
    {
        ScreenToClient(&ptCursor);
        const CSize sizeImage = GetImageSize();
        const CRect rcImage = ImageToClientRect(CRect(0, 0, sizeImage.cx, sizeImage.cy), false);
        if (rcImage.PtInRect(ptCursor))
            pt = ClientToImagePoint(ptCursor, false);
        // A second check on image coordinates, so that a conversion landing past an edge is not
        // reported as a pixel. For a 16 x 16 image the valid range is 0 to 15.
        if (pt.x < 0 || pt.y < 0 || pt.x >= sizeImage.cx || pt.y >= sizeImage.cy)
            pt = CPoint(-1, -1);
    }
    // Mouse moves and timer ticks that stay on one pixel end here, without refreshing the panes.
    if (pt == m_ptCursorPixel)
        return;
    // Once the cursor has left the window no mouse move arrives, so the timer has to notice it. It
    // starts on the step from outside to inside, keeps running from pixel to pixel, and stops on
    // the way out.
    if (pt.x < 0)
        KillTimer(CURSOR_PIXEL_TIMER_ID);
    else if (m_ptCursorPixel.x < 0)
        SetTimer(CURSOR_PIXEL_TIMER_ID, CURSOR_PIXEL_TIMER_MS, nullptr);
    m_ptCursorPixel = pt;
    if (CExtIconEditDlg* pDlg = GetDialog())
        pDlg->UpdateInfoPanes();
}

void CExtIconEditDlg::CSurfaceEditor::UpdatePreview()
{
    CExtIconEditDlg* pDlg = GetDialog();
    if (pDlg == nullptr || pDlg->m_wndPreview.GetSafeHwnd() == nullptr || IsImageEmpty() || GetBitmap() == nullptr)
        return;
    RGBQUAD* pSurface = nullptr;
    // The preview receives a separate bitmap, so later edits do not alter what it holds until the
    // next call.
    HBITMAP hCopy = CopyBitmapRect(GetBitmap(), nullptr, &pSurface);
    if (hCopy == nullptr)
        return;
    if (HasTransparentColor() && pSurface != nullptr)
    {
        const COLORREF clr = GetTransparentColor();
        const CSize size = GetImageSize();
        // A COLORREF keeps red in the low byte, while a 32-bit bitmap pixel keeps blue there, so
        // the two are exchanged. RGB(255, 128, 0) is 0x000080FF as a COLORREF and becomes
        // 0x00FF8000.
        const DWORD dwPixel =
            (static_cast<DWORD>(GetRValue(clr)) << 16) | (static_cast<DWORD>(GetGValue(clr)) << 8) | GetBValue(clr);
        DWORD* pPixels = reinterpret_cast<DWORD*>(pSurface);
        // The whole copy is overwritten with the transparent colour first and the image is then
        // drawn over it, so places the drawing leaves out hold exactly that colour.
        for (long i = 0; i < static_cast<long>(size.cx) * size.cy; ++i)
            pPixels[i] = dwPixel;
        // The DC lives only inside this block and is gone before the preview receives the bitmap.
        CSurfaceDC dc(hCopy);
        if (dc.IsValid())
            DrawImageTo(dc);
    }
    pDlg->m_wndPreview.SetBitmap(hCopy, true);
}

LRESULT CExtIconEditDlg::CSurfaceEditor::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_GETDLGCODE:
        // Without this answer the dialog manager would keep Enter, Escape, Tab and the arrow keys
        // for itself.
        return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        // Since the window claims all keys, it has to move the focus on Tab itself. A wParam of 1
        // selects the previous control, 0 the next.
        if (wParam == VK_TAB)
        {
            bool bShift = false, bCtrl = false;
            g_pfnReadModifiers(bShift, bCtrl);
            ::SendMessageA(::GetParent(m_hWnd), WM_NEXTDLGCTL, bShift ? 1 : 0, 0);
            return 0;
        }
        break;
    case WM_TIMER:
        // Other timer ids go on to the base class.
        if (wParam == CURSOR_PIXEL_TIMER_ID)
        {
            TrackCursorPixel();
            return 0;
        }
        break;
    case WM_MOUSEMOVE:
        TrackCursorPixel();
        break;
    default:
        break;
    }
    return CExtImageEditWnd::WindowProc(message, wParam, lParam);
}

// ---- CPaletteViewer ------------------------------------------------------------------------------

CExtIconEditDlg* CExtIconEditDlg::CPaletteViewer::GetDialog() const
{
    if (m_hWnd == nullptr)
        return nullptr;
    return dynamic_cast<CExtIconEditDlg*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
}

bool CExtIconEditDlg::CPaletteViewer::OnSelectedColorChanged(bool bColorA, COLORREF clrOld, COLORREF clrNew,
                                                             bool bRedraw)
{
    // The counterpart of the editor's OnColorChanged: colour A pairs with the left colour, B with
    // the right. While the editor is being set from here, a change it sends back is refused by the
    // flag.
    bool& bReentry = bColorA ? m_bReentryA : m_bReentryB;
    CExtIconEditDlg* pDlg = GetDialog();
    if (bReentry || pDlg == nullptr)
        return false;
    // If the base class refuses the change, the editor keeps its colour.
    if (!CExtColorPaletteWnd::OnSelectedColorChanged(bColorA, clrOld, clrNew, bRedraw))
        return false;
    if (pDlg->m_wndEditor.GetSafeHwnd() != nullptr)
    {
        bReentry = true;
        if (bColorA)
            pDlg->m_wndEditor.SetLeftColor(clrNew);
        else
            pDlg->m_wndEditor.SetRightColor(clrNew);
        bReentry = false;
    }
    return true;
}

CString CExtIconEditDlg::CPaletteViewer::GetCellTipText(int nIndex, int x, int y, const RECT& rc, COLORREF clr)
{
    CString strText;
    // The value -1 means that no transparent colour is set, so it must not be compared with a
    // cell.
    if (m_clrTransparent != static_cast<COLORREF>(-1) && clr == m_clrTransparent)
    {
        if (!g_ResourceManager->LoadString(strText, IDS_EXT_ICON_EDIT_TRANSPARENT) || strText.IsEmpty())
            strText = "Transparent";
        return strText;
    }
    (void)nIndex;
    (void)x;
    (void)y;
    (void)rc;
    // Red comes first, as in web notation: RGB(255, 128, 0) gives #FF8000.
    strText.Format("#%02X%02X%02X", GetRValue(clr), GetGValue(clr), GetBValue(clr));
    return strText;
}

void CExtIconEditDlg::CPaletteViewer::PaintColorCell(CDC& dc, int nIndex, const RECT& rc, COLORREF clr,
                                                     COLORREF clrFrame)
{
    // The striped cell needs both a brush and a transparent colour. Lacking either, every cell is
    // painted as an ordinary one.
    if (m_hTransparentBrush == nullptr || m_clrTransparent == static_cast<COLORREF>(-1) || clr != m_clrTransparent)
    {
        CExtColorPaletteWnd::PaintColorCell(dc, nIndex, rc, clr, clrFrame);
        return;
    }
    ::FillRect(dc.GetSafeHdc(), &rc, m_hTransparentBrush);
    // The frame is drawn last because the fill covers the whole cell.
    dc.Draw3dRect(&rc, clrFrame, clrFrame);
}

// ---- CInfoWnd -----------------------------------------------------------------------------------

bool CExtIconEditDlg::CInfoWnd::RegisterInfoWndClass()
{
    HINSTANCE hInst = AfxGetInstanceHandle();
    WNDCLASSA wc = {};
    // Every pane's constructor comes through here, and a class that is already registered counts
    // as success.
    if (::GetClassInfoA(hInst, kIconEditInfoWndClassName, &wc))
        return true;
    // A global class can be found by windows created from any module of the process, not just the
    // one that registered it.
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = hInst;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kIconEditInfoWndClassName;
    return AfxRegisterClass(&wc) != FALSE;
}

CExtIconEditDlg::CInfoWnd::CInfoWnd(UINT nIconId, int cx, int cy)
{
    // The class must exist before the dialog template creates its controls. The constructor runs
    // earlier than that, and throws if registration fails.
    if (!RegisterInfoWndClass())
        AfxThrowResourceException();
    // The icon is optional: on this and the later early returns the pane simply stays without one.
    if (nIconId == 0 || cx <= 0 || cy <= 0)
        return;
    HINSTANCE hInst = g_ResourceManager->FindResourceHandle(RT_GROUP_ICON, MAKEINTRESOURCE(nIconId));
    if (hInst == nullptr)
        return;
    HICON hIcon =
        static_cast<HICON>(::LoadImageA(hInst, MAKEINTRESOURCE(nIconId), IMAGE_ICON, cx, cy, LR_DEFAULTCOLOR));
    if (hIcon != nullptr)
        m_icon.AssignFromHICON(hIcon, false);
}

CExtIconEditDlg::CInfoWnd::~CInfoWnd()
{
    m_icon.Empty();
}

void CExtIconEditDlg::CInfoWnd::PreSubclassWindow()
{
    CWnd::PreSubclassWindow();
    // The template's text is saved as the format before the dialog replaces it with filled-in
    // text. A format that was set beforehand is kept.
    if (m_strFormat.IsEmpty())
        GetWindowText(m_strFormat);
}

void CExtIconEditDlg::CInfoWnd::PaintInfo(CDC& dc)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    CWnd* pParent = GetParent();
    CExtPmBridge* pBridge = dynamic_cast<CExtPmBridge*>(pParent);
    // The parent's paint manager is preferred, then the globally installed one. With neither, the
    // pane is only a plain face-coloured area.
    CExtPaintManager* pPM = pBridge != nullptr                     ? pBridge->GetPaintManager()
                            : CExtPmHolder::GetHolder() != nullptr ? CExtPmHolder::GetHolder()->GetInstalled()
                                                                   : nullptr;
    if (pPM == nullptr)
    {
        dc.FillSolidRect(&rcClient, ::GetSysColor(COLOR_3DFACE));
        return;
    }
    // The theme colour fills the pane when the background is not inherited or when painting it
    // fails.
    if (!pPM->IsDockerBackgroundInherited(this) || !pPM->PaintDockerBackground(true, &dc, this))
        dc.FillSolidRect(&rcClient, pPM->GetColor(kInfoThemeColorBackground, this));
    CRect rcText = rcClient;
    if (!m_icon.IsEmpty())
    {
        const CSize sizeIcon = m_icon.GetSize();
        // The icon is centred vertically: in a pane 20 high, a 16-high icon starts 2 below the
        // top. The text then begins 3 pixels after it, at 19 for a 16-wide icon.
        m_icon.Paint(pPM, dc.GetSafeHdc(), rcClient.left, rcClient.top + (rcClient.Height() - sizeIcon.cy) / 2,
                     sizeIcon.cx, sizeIcon.cy);
        rcText.left += sizeIcon.cx + 3;
    }
    if (rcText.left >= rcText.right)
        return;
    CString strText;
    GetWindowText(strText);
    if (strText.IsEmpty())
        return;
    // The font, background mode and text colour are put back afterwards, because the DC can belong
    // to the sender of WM_PRINTCLIENT.
    const HGDIOBJ hOldFont = ::SelectObject(dc.GetSafeHdc(), pPM->m_FontNormal.GetSafeHandle());
    const int nOldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF clrOld = dc.SetTextColor(pPM->GetColor(COLOR_BTNTEXT, this));
    ExtDrawTextSz(dc.GetSafeHdc(), strText, &rcText, DT_VCENTER | DT_SINGLELINE);
    dc.SetTextColor(clrOld);
    dc.SetBkMode(nOldMode);
    ::SelectObject(dc.GetSafeHdc(), hOldFont);
}

LRESULT CExtIconEditDlg::CInfoWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_ERASEBKGND:
        // Claiming the erase as done avoids flicker. PaintInfo fills the whole client area on its
        // own.
        return 1;
    case WM_PAINT:
    {
        CPaintDC dcPaint(this);
        CRect rcClient;
        GetClientRect(&rcClient);
        // Declared after dcPaint, the memory DC is destroyed first, while the paint DC is still
        // valid.
        CExtMemoryDC dc(&dcPaint, &rcClient);
        PaintInfo(dc);
        return 0;
    }
    case WM_PRINTCLIENT:
    {
        // Here the caller supplies the DC, so the pane is drawn straight into it without
        // BeginPaint.
        CDC* pDC = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
        if (pDC != nullptr)
            PaintInfo(*pDC);
        return 0;
    }
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// ---- CIconToolsToolbar --------------------------------------------------------------------------

CExtIconEditDlg::CIconToolsToolbar::CIconToolsToolbar()
{
    // The flag is added with OR, so layout bits set by the base constructor survive.
    m_nLayoutKind |= LAYOUT_KIND_PANEL;
    // The editor's tools are never customized, also while the frame that
    // opened the editor is in customize mode.
    ModifyCustomizeFlags(0, 0x2);
}

bool CExtIconEditDlg::CIconToolsToolbar::IsLargeIcons() const
{
    return false;
}
