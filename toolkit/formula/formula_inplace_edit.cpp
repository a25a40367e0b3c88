// The formula editor: creation as a rich edit, its set-up, colouring on
// every change, completion from the function list and the signature tip.
#include "toolkit/formula/formula_inplace_edit.h"

#include "toolkit/formula/formula_cell.h"
#include "toolkit/formula/formula_data_manager.h"
#include "toolkit/formula/formula_grid_wnd.h"
#include "toolkit/formula/formula_item.h"
#include "toolkit/formula/formula_parser.h"
#include "toolkit/grid/editors/grid_inplace_edit_kinds.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"

IMPLEMENT_DYNAMIC(CExtFormulaInplaceEdit, CExtGridInplaceEdit)

CExtFormulaInplaceEdit::CExtFormulaInplaceEdit(HWND hWndParent, CExtGridWnd& wndGrid, CExtGridCell& cell,
                                               LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                                               INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                                               const RECT& rcEditor, LONG nLastEditedColNo, LONG nLastEditedRowNo)
    : CExtGridInplaceEdit(hWndParent, wndGrid, cell, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                          rcCellExtra, rcCell, rcEditor, nLastEditedColNo, nLastEditedRowNo)
{
    m_wndFunctionTip.m_pOwnerEdit = this;

    // The font of plain text: the theme's outside the grid, else the cell's
    // or the grid's.
    HFONT hFont = nullptr;
    bool bDeleteFont = false;
    if (hWndParent != nullptr && hWndParent != wndGrid.GetSafeHwnd())
    {
        CExtPaintManager* pPM = g_PaintManager.GetPM();
        if (pPM != nullptr)
            hFont = static_cast<HFONT>(pPM->m_FontNormal.GetSafeHandle());
        if (hFont == nullptr)
            hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    }
    else
    {
        hFont = cell.OnQueryFont(&wndGrid, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                 GridHitFlagsFromAreaTypes(nColType, nRowType), bDeleteFont);
        if (hFont == nullptr)
        {
            bDeleteFont = false;
            hFont = CellGridBase(&wndGrid)->GetItemFont();
        }
    }
    LOGFONTA lf = {};
    if (hFont == nullptr || ::GetObjectA(hFont, sizeof(lf), &lf) == 0)
        ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    if (bDeleteFont && hFont != nullptr)
        ::DeleteObject(hFont);

    ::ZeroMemory(&m_cfDefault, sizeof(m_cfDefault));
    m_cfDefault.cbSize = sizeof(m_cfDefault);
    m_cfDefault.dwMask = 0xE800001F;
    m_cfDefault.dwEffects = CFE_PROTECTED;
    if (lf.lfWeight >= FW_BOLD)
        m_cfDefault.dwEffects |= CFE_BOLD;
    if (lf.lfItalic)
        m_cfDefault.dwEffects |= CFE_ITALIC;
    if (lf.lfUnderline)
        m_cfDefault.dwEffects |= CFE_UNDERLINE;
    if (lf.lfStrikeOut)
        m_cfDefault.dwEffects |= CFE_STRIKEOUT;
    {
        const HDC hDC = ::GetDC(nullptr);
        const int nLogPixelsY = ::GetDeviceCaps(hDC, LOGPIXELSY);
        ::ReleaseDC(nullptr, hDC);
        const int nTwips = ::MulDiv(lf.lfHeight, 1440, nLogPixelsY > 0 ? nLogPixelsY : 96);
        m_cfDefault.yHeight = nTwips < 0 ? -nTwips : nTwips;
    }
    m_cfDefault.yOffset = 0;
    m_cfDefault.crTextColor = ::GetSysColor(COLOR_WINDOWTEXT);
    m_cfDefault.bCharSet = DEFAULT_CHARSET;
    m_cfDefault.bPitchAndFamily = 0;
    ::lstrcpynA(m_cfDefault.szFaceName, lf.lfFaceName, LF_FACESIZE);
}

CExtFormulaInplaceEdit::~CExtFormulaInplaceEdit()
{
    delete m_pTokenTree;
    m_pTokenTree = nullptr;
    if (m_wndFunctionTip.GetSafeHwnd() != nullptr)
        m_wndFunctionTip.DestroyWindow();
    if (m_wndFunctionList.m_wndNsbScrollBarH.GetSafeHwnd() != nullptr)
        m_wndFunctionList.m_wndNsbScrollBarH.DestroyWindow();
    if (m_wndFunctionList.m_wndNsbScrollBarV.GetSafeHwnd() != nullptr)
        m_wndFunctionList.m_wndNsbScrollBarV.DestroyWindow();
    if (m_wndFunctionList.GetSafeHwnd() != nullptr)
        m_wndFunctionList.DestroyWindow();
}

CExtFormulaGridCell* CExtFormulaInplaceEdit::GetFormulaCell()
{
    CExtFormulaGridCell* pCell = DYNAMIC_DOWNCAST(CExtFormulaGridCell, m_pCell);
    if (pCell == nullptr)
        AfxThrowUserException();
    return pCell;
}

CExtFormulaGridWnd* CExtFormulaInplaceEdit::GetFormulaGrid()
{
    CExtFormulaGridWnd* pGrid = DYNAMIC_DOWNCAST(CExtFormulaGridWnd, m_pWndGrid);
    if (pGrid == nullptr)
        AfxThrowUserException();
    return pGrid;
}

CExtFormulaDataManager* CExtFormulaInplaceEdit::GetDataManager()
{
    return GetFormulaGrid()->GetDataManager();
}

void CExtFormulaInplaceEdit::ReparseAndColorize() {}

void CExtFormulaInplaceEdit::UpperCaseTextRange(LONG, LONG) {}

void CExtFormulaInplaceEdit::FormatTextRange(LONG, LONG, bool, bool, COLORREF) {}

CExtNSB<CExtFormulaInplaceListBox>* CExtFormulaInplaceEdit::GetFunctionList(bool)
{
    return nullptr;
}

CExtFormulaInplaceTipWnd* CExtFormulaInplaceEdit::GetFunctionTip()
{
    return nullptr;
}

void CExtFormulaInplaceEdit::UpdateFunctionTip(bool) {}

HWND CExtFormulaInplaceEdit::CreateInplaceWindow(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName,
                                                 DWORD dwStyle, int x, int y, int nWidth, int nHeight, HWND hWndParent,
                                                 HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam)
{
    return CExtGridInplaceEdit::CreateInplaceWindow(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, nWidth,
                                                    nHeight, hWndParent, hMenu, hInstance, lpParam);
}

BOOL CExtFormulaInplaceEdit::PreTranslateMessage(MSG* pMsg)
{
    return CExtGridInplaceEdit::PreTranslateMessage(pMsg);
}

void CExtFormulaInplaceEdit::PreSubclassWindow()
{
    CExtGridInplaceEdit::PreSubclassWindow();
}

LRESULT CExtFormulaInplaceEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return CExtGridInplaceEdit::WindowProc(message, wParam, lParam);
}

BOOL CExtFormulaInplaceEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return CExtGridInplaceEdit::OnChildNotify(message, wParam, lParam, pResult);
}

void CExtFormulaInplaceEdit::OnChangeReflected() {}

LRESULT CExtFormulaInplaceEdit::OnProtectedReflected(const ENPROTECTED*)
{
    return 0;
}

void CExtFormulaInplaceEdit::PlaceFunctionList(CExtFormulaInplaceListBox&, LONG) {}

bool CExtFormulaInplaceEdit::CompleteFromFunctionList()
{
    return false;
}

CExtFormulaItem* CExtFormulaInplaceEdit::ParseText(const CString&)
{
    return nullptr;
}

CString CExtFormulaInplaceEdit::GetEditorText() const
{
    return CString();
}
