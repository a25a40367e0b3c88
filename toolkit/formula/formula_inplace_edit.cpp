// The formula editor: creation as a rich edit, its set-up, colouring on
// every change, completion from the function list and the signature tip.
#include "toolkit/formula/formula_inplace_edit.h"

#include "toolkit/formula/formula_alphabet.h"
#include "toolkit/formula/formula_cell.h"
#include "toolkit/formula/formula_data_manager.h"
#include "toolkit/formula/formula_grid_wnd.h"
#include "toolkit/formula/formula_item.h"
#include "toolkit/formula/formula_function.h"
#include "toolkit/formula/formula_parser.h"
#include "toolkit/formula/formula_rich_text.h"
#include "toolkit/grid/cells/grid_cell_header_filter.h"
#include "toolkit/grid/editors/grid_inplace_edit_kinds.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <richole.h>
#include <tom.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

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
    if (m_pTextDocument != nullptr)
        m_pTextDocument->Release();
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

struct CExtFormulaInplaceEdit::ColorizeBatch
{
    CString strText;
    bool bTextChanged = false;
    std::vector<COLORREF> vecColors; // -1: the text colour
    std::vector<BYTE> vecFlags;      // bit 0 bold, bit 1 italic
};

void CExtFormulaInplaceEdit::ReparseAndColorize()
{
    if (m_hWnd == nullptr)
        return;
    ColorizeText(GetEditorText(), false);
}

void CExtFormulaInplaceEdit::ColorizeText(const CString& strText, bool bSetText)
{
    CExtFormulaDataManager* pDataManager = GetDataManager();
    pDataManager->ClearReferenceMarks();
    // The last tree serves a candidate that is the very text it was parsed
    // from (as after a separator, whose repair closes the text typed before
    // it): the same text parses the same way. Not across a text set.
    std::unique_ptr<CExtFormulaItem> pLastTree(m_pTokenTree);
    const CString strLastTree = m_strTokenTreeText;
    if (bSetText)
        pLastTree.reset();
    m_pTokenTree = nullptr;
    m_strTokenTreeText.Empty();
    m_nClosedCutLength = -1;

    // The text as it is, else repaired: ")" appended, then that text cut
    // from its end (at most MAX_REPAIR_CUTS times, down to two characters),
    // then "()" and a quote appended.
    // Each parse costs the whole text, so a text known to fail is not
    // parsed: one beginning with all a failed parse looked at fails the
    // same way, as does the very text of a failed parse (the last few
    // failures are kept from key to key: the same candidates fail again
    // while a list or a chain is typed); and, where the text holds no
    // string and no comment (every parenthesis and comma then a token), one
    // whose parentheses do not pair cannot parse, nor can one whose part
    // taken from the text ends in a separator, blanks aside, whatever is
    // appended to close it (an argument is never empty: "=SUM(A1,)" does
    // not parse).
    CExtFormulaParser* pParser = GetDataManager()->GetParser();
    if (bSetText)
        m_vecFailedParses.clear();
    const int nTextLength = strText.GetLength();
    const bool bPairsKnown = strText.Find('"') < 0 && strText.Find("//") < 0 && strText.Find("/*") < 0;
    // The open parentheses after each prefix of the text, whether a ")"
    // closed none before its end, and whether it ends in a separator.
    std::vector<int> vecDepth;
    std::vector<BYTE> vecOverClosed, vecSeparatorLast;
    if (bPairsKnown)
    {
        vecDepth.resize(size_t(nTextLength) + 1);
        vecOverClosed.resize(size_t(nTextLength) + 1);
        vecSeparatorLast.resize(size_t(nTextLength) + 1);
        int nDepth = 0;
        bool bOverClosed = false;
        for (int i = 0; i < nTextLength; ++i)
        {
            const char ch = strText[i];
            nDepth += ch == '(' ? 1 : ch == ')' ? -1 : 0;
            bOverClosed = bOverClosed || nDepth < 0;
            vecDepth[size_t(i) + 1] = nDepth;
            vecOverClosed[size_t(i) + 1] = bOverClosed ? 1 : 0;
            const bool bBlank = ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
            vecSeparatorLast[size_t(i) + 1] = bBlank ? vecSeparatorLast[size_t(i)] : BYTE(ch == ',' ? 1 : 0);
        }
    }
    // The first nPrefix characters of the text and nClosed ")" after them
    // (and whatever else is appended) cannot parse.
    const auto fnUnpaired = [&](int nPrefix, int nClosed) {
        return bPairsKnown && (vecOverClosed[size_t(nPrefix)] != 0 || vecDepth[size_t(nPrefix)] != nClosed ||
                               vecSeparatorLast[size_t(nPrefix)] != 0);
    };
    // (The last candidate that parsed is the one whose tree is kept.)
    const auto fnTry = [&](const CString& strCandidate, bool bUnpaired) -> CExtFormulaItem* {
        if (bUnpaired)
            return nullptr;
        if (pLastTree != nullptr && !strLastTree.IsEmpty() && strCandidate == strLastTree)
        {
            m_strTokenTreeText = strCandidate;
            return pLastTree.release();
        }
        for (const FailedParse& failed : m_vecFailedParses)
            if ((strCandidate.GetLength() > failed.nReach &&
                 strncmp(strCandidate, failed.strSeen, size_t(failed.nReach)) == 0) ||
                (failed.bWhole && strCandidate == failed.strSeen))
                return nullptr;
        CExtFormulaItem* pRoot = ParseText(strCandidate);
        if (pRoot != nullptr)
            m_strTokenTreeText = strCandidate;
        if (pRoot == nullptr)
        {
            // (A parse that looked at nothing, as of an empty text, tells
            // nothing of other texts.)
            const int nReach = pParser->GetReach();
            if (nReach <= 0)
                return pRoot;
            if (m_vecFailedParses.size() >= MAX_FAILED_PARSES)
                m_vecFailedParses.erase(m_vecFailedParses.begin());
            m_vecFailedParses.push_back({strCandidate.Left(nReach), nReach, nReach > strCandidate.GetLength()});
        }
        return pRoot;
    };
    m_pTokenTree = fnTry(strText, fnUnpaired(nTextLength, 0));
    if (m_pTokenTree == nullptr)
    {
        const CString strRepaired = strText + ")";
        m_pTokenTree = fnTry(strRepaired, fnUnpaired(nTextLength, 1));
        int nCutLength = -1; // the length of the cut that parsed
        for (int nLength = strRepaired.GetLength() - 1, nCuts = 0;
             m_pTokenTree == nullptr && nLength >= 2 && nCuts < MAX_REPAIR_CUTS; --nLength, ++nCuts)
        {
            m_pTokenTree = fnTry(strRepaired.Left(nLength), fnUnpaired(nLength, 0));
            if (m_pTokenTree != nullptr)
                nCutLength = nLength;
        }
        if (m_pTokenTree == nullptr)
            m_pTokenTree = fnTry(strRepaired + "()", fnUnpaired(nTextLength, 1));
        // A quote after a text without one opens a string never closed.
        if (m_pTokenTree == nullptr)
            m_pTokenTree = fnTry(strRepaired + "\"", bPairsKnown);
        // Nothing, or a cut before the last open parenthesis, as with a list
        // left open after its separator ("=SUM(A1,B2," cut to "=SUM"): the
        // text cut the same way, each cut closed with ")", where that keeps
        // more of it, so that what was typed so far keeps its colours and
        // frames while the next argument is typed (else the separator's key
        // coloured the formula plain and took its frames off the grid, and
        // the next key put them back).
        if (m_pTokenTree == nullptr || nCutLength >= 0)
            for (int nLength = nTextLength - 1, nCuts = 0; nLength > std::max(nCutLength, 1) && nCuts < MAX_REPAIR_CUTS;
                 --nLength, ++nCuts)
            {
                if (CExtFormulaItem* pClosed = fnTry(strText.Left(nLength) + ")", fnUnpaired(nLength, 1)))
                {
                    delete m_pTokenTree;
                    m_pTokenTree = pClosed;
                    m_nClosedCutLength = nLength;
                    break;
                }
            }
    }

    m_nFormulaEditState |= FIE_COLORIZING;
    CHARRANGE crSaved = {0, 0};
    if (!bSetText)
        SendMessage(EM_EXGETSEL, 0, LPARAM(&crSaved));
    m_nSavedSelBegin = crSaved.cpMin;
    m_nSavedSelEnd = crSaved.cpMax;
    m_bControlTouched = false;
    SuspendUndo(true);
    ColorizeBatch batch;
    const int nLength = bSetText ? strText.GetLength() : ::GetWindowTextLength(m_hWnd);
    if (IsRichEdit() && nLength == strText.GetLength() && strText.FindOneOf("\r\n") < 0)
    {
        batch.strText = strText;
        batch.vecColors.assign(size_t(nLength), COLORREF(-1));
        batch.vecFlags.assign(size_t(nLength), BYTE(0));
        m_pColorizeBatch = &batch;
    }
    else
    {
        // Coloured range by range: the formats shown are no longer known.
        SendMessage(EM_HIDESELECTION, TRUE, 0);
        m_strShownText.Empty();
        m_vecShownFormats.clear();
        m_strWantedText.Empty();
        m_vecWantedFormats.clear();
    }
    CExtGridRangeSet setNew;
    try
    {
        FormatTextRange(0, nLength, false, false, ::GetSysColor(COLOR_WINDOWTEXT));
        pDataManager->m_nColorCounter = 0;
        if (m_pTokenTree != nullptr)
        {
            m_pTokenTree->Colorize(this);
            m_pTokenTree->CollectDisplayReferences(pDataManager, setNew);
        }
    }
    catch (...)
    {
        m_pColorizeBatch = nullptr;
        SuspendUndo(false);
        m_nFormulaEditState &= ~FIE_COLORIZING;
        throw;
    }
    // The control neither lays out nor paints the text in between.
    const bool bBatched = m_pColorizeBatch != nullptr;
    // A tree whose names the colouring rewrote (a function's letter case)
    // is no longer the parse of its text: not kept for the next one.
    if (!bBatched || batch.bTextChanged)
        m_strTokenTreeText.Empty();
    if (bBatched)
    {
        m_pColorizeBatch = nullptr;
        const COLORREF clrText = ::GetSysColor(COLOR_WINDOWTEXT);
        m_strWantedText = batch.strText;
        m_vecWantedFormats.resize(size_t(nLength));
        for (int i = 0; i < nLength; ++i)
            m_vecWantedFormats[size_t(i)] =
                (DWORD(batch.vecFlags[size_t(i)]) << 24) |
                ((batch.vecColors[size_t(i)] == COLORREF(-1) ? clrText : batch.vecColors[size_t(i)]) & 0xFFFFFF);
        ShowColoring(strText, bSetText, m_nSavedSelEnd);
    }
    // The control's selection, selection display and painting touched only
    // when the colouring changed something: each step lays the line out.
    if (!bBatched || m_bControlTouched)
    {
        CHARRANGE crRestore = {m_nSavedSelBegin, m_nSavedSelEnd};
        SendMessage(EM_EXSETSEL, 0, LPARAM(&crRestore));
        SendMessage(EM_HIDESELECTION, FALSE, 0);
    }
    SuspendUndo(false);
    if (bBatched && m_bControlTouched)
    {
        SendMessage(WM_SETREDRAW, TRUE, 0);
        Invalidate();
        m_bKeyPaintingHeld = false;
    }
    m_nFormulaEditState &= ~FIE_COLORIZING;
    ++m_nColorizeCount;

    m_setDisplayedReferences = setNew;
    InvalidateChangedFrames();
    UpdateFunctionTip(false);
}

void CExtFormulaInplaceEdit::InvalidateChangedFrames()
{
    // The frames as the grid paints them, in its order.
    CExtFormulaDataManager* pDataManager = GetDataManager();
    std::vector<ShownFrame> vecFrames;
    for (POSITION pos = pDataManager->m_listDisplayedReferences.GetHeadPosition(); pos != nullptr;)
    {
        const CExtFormulaItem* pNode = pDataManager->m_listDisplayedReferences.GetNext(pos);
        if (pNode == nullptr)
            continue;
        ShownFrame frame;
        frame.clr = pNode->m_clr;
        frame.bSet = pNode->m_rcReference.left < 0;
        if (!frame.bSet)
            frame.vecRects.push_back(pNode->m_rcReference);
        else
            for (INT_PTR i = 0; i < pNode->m_ranges.GetSize(); ++i)
                frame.vecRects.push_back(pNode->m_ranges[i]);
        for (CRect& rc : frame.vecRects)
            rc.NormalizeRect();
        vecFrames.push_back(std::move(frame));
    }
    // A cell shows the frames over it one over the other in this order: it
    // looks the same when no place whose frame changed, before or after,
    // covers it. Those places' cells are repainted, the others' are not
    // (the grid painted whole on every change cost more than the key).
    std::vector<ShownFrame> vecOld;
    vecOld.swap(m_vecShownFrames);
    m_vecShownFrames = vecFrames;
    CExtGridWnd* pGrid = m_pWndGrid;
    if (pGrid == nullptr || pGrid->GetSafeHwnd() == nullptr)
        return;
    const CRect rcVisible = pGrid->GetVisibleItemRange();
    const auto fnInvalidate = [&](const CRect& rcFrame) -> bool {
        const CRect rc(std::max(rcFrame.left, rcVisible.left), std::max(rcFrame.top, rcVisible.top),
                       std::min(rcFrame.right, rcVisible.right), std::min(rcFrame.bottom, rcVisible.bottom));
        if (rc.left > rc.right || rc.top > rc.bottom)
            return true;
        CRect rcFirstItem, rcLastItem;
        if (!pGrid->GetCellRect(rc.left, rc.top, 0, 0, &rcFirstItem, nullptr) ||
            !pGrid->GetCellRect(rc.right, rc.bottom, 0, 0, &rcLastItem, nullptr))
            return false;
        CRect rcArea;
        rcArea.UnionRect(&rcFirstItem, &rcLastItem);
        rcArea.InflateRect(1, 1);
        pGrid->InvalidateRect(&rcArea, FALSE);
        return true;
    };
    const ShownFrame noFrame;
    for (size_t i = 0; i < std::max(vecOld.size(), vecFrames.size()); ++i)
    {
        const ShownFrame& frameOld = i < vecOld.size() ? vecOld[i] : noFrame;
        const ShownFrame& frameNew = i < vecFrames.size() ? vecFrames[i] : noFrame;
        if (frameOld == frameNew)
            continue;
        for (const ShownFrame* pFrame : {&frameOld, &frameNew})
            for (const CRect& rc : pFrame->vecRects)
                if (!fnInvalidate(rc))
                {
                    pGrid->Invalidate();
                    return;
                }
    }
}

namespace {

// The text document of the rich edit (through its OLE interface).
const GUID kFormulaTextDocumentIid = {0x8CC497C0, 0xA1DF, 0x11CE, {0x80, 0x98, 0x00, 0xAA, 0x00, 0x47, 0xBE, 0x5D}};

// Changing the formats of more ranges than this streams the span in.
constexpr int kMaxFormatCalls = 4;

// The coloured stretch, in percent of the client width either side of the
// caret: as made, and the most it keeps (typed at its end, it grows).
constexpr int kColoredPercent = 125;
constexpr int kColoredOuterPercent = 150;

} // namespace

void CExtFormulaInplaceEdit::SuspendUndo(bool bSuspend)
{
    if (!IsRichEdit() || m_hWnd == nullptr)
        return;
    if (!m_bTextDocumentAsked)
    {
        m_bTextDocumentAsked = true;
        IRichEditOle* pRichEditOle = nullptr;
        if (SendMessage(EM_GETOLEINTERFACE, 0, LPARAM(&pRichEditOle)) != 0 && pRichEditOle != nullptr)
        {
            void* pDocument = nullptr;
            if (SUCCEEDED(pRichEditOle->QueryInterface(kFormulaTextDocumentIid, &pDocument)))
                m_pTextDocument = static_cast<ITextDocument*>(pDocument);
            pRichEditOle->Release();
        }
    }
    if (m_pTextDocument != nullptr)
    {
        LONG nCount = 0;
        m_pTextDocument->Undo(bSuspend ? tomSuspend : tomResume, &nCount);
    }
}

void CExtFormulaInplaceEdit::TouchControl()
{
    if (m_bControlTouched)
        return;
    m_bControlTouched = true;
    SendMessage(EM_HIDESELECTION, TRUE, 0);
    SendMessage(WM_SETREDRAW, FALSE, 0);
}

const std::vector<int>& CExtFormulaInplaceEdit::CharacterAdvances() const
{
    if (!m_vecCharacterAdvances.empty())
        return m_vecCharacterAdvances;
    // The printable characters in the default format's font, plain and bold,
    // upright and italic; one pixel each when they cannot be measured.
    std::vector<int> vecAdvances(0x7F - 0x20, 0);
    bool bMeasured = m_hWnd != nullptr;
    if (bMeasured)
    {
        const HDC hDC = ::GetDC(m_hWnd);
        LOGFONTA lf = {};
        lf.lfHeight = -::MulDiv(LONG(m_cfDefault.yHeight), ::GetDeviceCaps(hDC, LOGPIXELSY), 1440);
        lf.lfCharSet = m_cfDefault.bCharSet;
        ::lstrcpynA(lf.lfFaceName, m_cfDefault.szFaceName, LF_FACESIZE);
        for (const LONG nWeight : {FW_NORMAL, FW_BOLD})
            for (const BYTE bItalic : {BYTE(FALSE), BYTE(TRUE)})
            {
                lf.lfWeight = nWeight;
                lf.lfItalic = bItalic;
                const HFONT hFont = bMeasured ? ::CreateFontIndirectA(&lf) : nullptr;
                if (hFont == nullptr)
                {
                    bMeasured = false;
                    continue;
                }
                const HGDIOBJ hOld = ::SelectObject(hDC, hFont);
                INT arrWidths[0x7F - 0x20] = {};
                if (::GetCharWidth32A(hDC, 0x20, 0x7E, arrWidths))
                {
                    for (size_t i = 0; i < vecAdvances.size(); ++i)
                        vecAdvances[i] = vecAdvances[i] == 0 ? std::max(1, arrWidths[i])
                                                             : std::min(vecAdvances[i], std::max(1, arrWidths[i]));
                }
                else
                    bMeasured = false;
                ::SelectObject(hDC, hOld);
                ::DeleteObject(hFont);
            }
        ::ReleaseDC(m_hWnd, hDC);
    }
    int nNarrowest = 1;
    if (bMeasured)
        nNarrowest = *std::min_element(vecAdvances.begin(), vecAdvances.end());
    m_vecCharacterAdvances.assign(256, nNarrowest);
    if (bMeasured)
        std::copy(vecAdvances.begin(), vecAdvances.end(), m_vecCharacterAdvances.begin() + 0x20);
    return m_vecCharacterAdvances;
}

void CExtFormulaInplaceEdit::GetStretchWithin(LONG nCaret, int nPercent, LONG& nBegin, LONG& nEnd) const
{
    CRect rcClient(0, 0, 0, 0);
    if (m_hWnd != nullptr)
        ::GetClientRect(m_hWnd, &rcClient);
    const LONG nPixels = ::MulDiv(std::max<LONG>(0, rcClient.Width()), nPercent, 100);
    const std::vector<int>& vecAdvances = CharacterAdvances();
    LPCSTR pszText = m_strWantedText;
    const LONG nLength = m_strWantedText.GetLength();
    nCaret = std::max<LONG>(0, std::min(nCaret, nLength));
    nBegin = nCaret;
    for (LONG nWidth = 0; nBegin > 0 && nWidth < nPixels;)
        nWidth += vecAdvances[BYTE(pszText[--nBegin])];
    nEnd = nCaret;
    for (LONG nWidth = 0; nEnd < nLength && nWidth < nPixels;)
        nWidth += vecAdvances[BYTE(pszText[nEnd++])];
}

bool CExtFormulaInplaceEdit::ColoredStretchServes(LONG nCaret) const
{
    LONG nShownBegin = 0, nShownEnd = 0, nOuterBegin = 0, nOuterEnd = 0;
    GetStretchWithin(nCaret, 100, nShownBegin, nShownEnd);
    GetStretchWithin(nCaret, kColoredOuterPercent, nOuterBegin, nOuterEnd);
    return m_nColoredBegin <= nShownBegin && m_nColoredEnd >= nShownEnd && m_nColoredBegin >= nOuterBegin &&
           m_nColoredEnd <= nOuterEnd;
}

void CExtFormulaInplaceEdit::PrepareTypedCharacter(char ch)
{
    m_nTypedAt = -1;
    m_bTypedMakesReference = false;
    if (!IsRichEdit() || (m_nFormulaEditState & FIE_COLORIZING) != 0 || BYTE(ch) < 0x20 || BYTE(ch) >= 0x7F)
        return;
    CHARRANGE cr = {0, 0};
    SendMessage(EM_EXGETSEL, 0, LPARAM(&cr));
    const LONG nLength = m_strShownText.GetLength();
    if (cr.cpMin != cr.cpMax || cr.cpMax > nLength || LONG(m_vecShownFormats.size()) != nLength ||
        ::GetWindowTextLength(m_hWnd) != nLength)
        return;
    const LONG nAt = cr.cpMax;
    const DWORD dwPlain = ::GetSysColor(COLOR_WINDOWTEXT) & 0xFFFFFF;
    const auto fnContinues = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
               c == '$';
    };
    DWORD dwFormat = dwPlain;
    if (nAt > 0 && fnContinues(ch) && fnContinues(m_strShownText[nAt - 1]))
    {
        dwFormat = m_vecShownFormats[size_t(nAt - 1)];
        // The word of letters, digits and absolute marks before the caret,
        // at the end of a name (nothing that continues one after the caret).
        LONG nWord = nAt;
        while (nWord > 0 && (isalnum(BYTE(m_strShownText[nWord - 1])) || m_strShownText[nWord - 1] == '$'))
            --nWord;
        const bool bWhole = (nWord == 0 || !fnContinues(m_strShownText[nWord - 1])) &&
                            (nAt == nLength || !fnContinues(m_strShownText[nAt]));
        if (bWhole && nWord < nAt)
        {
            const CExtFormulaAlphabet* pAlphabet = GetDataManager()->GetAlphabet();
            const CString strWord = m_strShownText.Mid(nWord, nAt - nWord);
            const CString strTyped = strWord + ch;
            CPoint ptBefore, ptAfter;
            LPCSTR pszBefore = strWord, pszAfter = strTyped;
            pAlphabet->ParseCell(ptBefore, pszBefore);
            pAlphabet->ParseCell(ptAfter, pszAfter);
            m_bTypedMakesReference = ptBefore.x < 0 && ptAfter.x >= 0 && *pszAfter == 0;
        }
    }
    if (dwFormat == DWORD(-1))
        return;
    // As FormatTextRange formats a range.
    CHARFORMATA cf = m_cfDefault;
    cf.dwMask = 0xE8000003;
    cf.dwEffects &= ~(CFE_BOLD | CFE_ITALIC);
    cf.dwEffects |= ((dwFormat >> 24 & 1) != 0 ? CFE_BOLD : 0) | ((dwFormat >> 24 & 2) != 0 ? CFE_ITALIC : 0);
    cf.crTextColor = dwFormat & 0xFFFFFF;
    // On an empty selection only the insertion format changes: the control
    // lays nothing out again (and keeps no undo step for it).
    SuspendUndo(true);
    const bool bSet = SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, LPARAM(&cf)) != 0;
    SuspendUndo(false);
    if (!bSet)
        return;
    m_nTypedAt = nAt;
    m_dwTypedFormat = dwFormat;
}

void CExtFormulaInplaceEdit::ShowColoring(const CString& strControlText, bool bSetText, LONG nCaret)
{
    const LONG nLength = m_strWantedText.GetLength();
    if (!bSetText)
    {
        // The control's formats as last set, the characters changed since
        // (between the common start and end) unknown.
        const LONG nOldLength = m_strShownText.GetLength(), nNewLength = strControlText.GetLength();
        if (LONG(m_vecShownFormats.size()) != nOldLength)
            m_vecShownFormats.assign(size_t(nOldLength), DWORD(-1));
        LPCSTR pszOld = m_strShownText, pszNew = strControlText;
        LONG nPrefix = 0;
        while (nPrefix < nOldLength && nPrefix < nNewLength && pszOld[nPrefix] == pszNew[nPrefix])
            ++nPrefix;
        LONG nSuffix = 0;
        while (nSuffix < nOldLength - nPrefix && nSuffix < nNewLength - nPrefix &&
               pszOld[nOldLength - 1 - nSuffix] == pszNew[nNewLength - 1 - nSuffix])
            ++nSuffix;
        std::vector<DWORD> vecShown(size_t(nNewLength), DWORD(-1));
        std::copy(m_vecShownFormats.begin(), m_vecShownFormats.begin() + nPrefix, vecShown.begin());
        std::copy(m_vecShownFormats.end() - nSuffix, m_vecShownFormats.end(), vecShown.end() - nSuffix);
        // One character typed where PrepareTypedCharacter set the insertion
        // format: it has that format.
        // (Typed beside the same character, it is not told apart: unknown.)
        if (m_nTypedAt >= 0 && nNewLength == nOldLength + 1 && nPrefix + nSuffix == nOldLength && nPrefix == m_nTypedAt)
            vecShown[size_t(m_nTypedAt)] = m_dwTypedFormat;
        m_vecShownFormats.swap(vecShown);
        m_strShownText = strControlText;
        // The stretch keeps its place while it serves the caret (moved with
        // the text before it): a stretch moved by each key would format the
        // character it leaves behind on every key. Text typed at its end (as
        // at the end of the formula) goes into it.
        const LONG nDelta = nNewLength - nOldLength;
        LONG nBegin = m_nColoredBegin > nPrefix ? std::max(nPrefix, m_nColoredBegin + nDelta) : m_nColoredBegin;
        LONG nEnd = m_nColoredEnd >= nPrefix ? std::max(nPrefix, m_nColoredEnd + nDelta) : m_nColoredEnd;
        m_nColoredBegin = std::min(nBegin, nLength);
        m_nColoredEnd = std::min(std::max(nEnd, m_nColoredBegin), nLength);
        if (!ColoredStretchServes(nCaret))
            GetStretchWithin(nCaret, kColoredPercent, m_nColoredBegin, m_nColoredEnd);
    }
    else
        GetStretchWithin(nCaret, kColoredPercent, m_nColoredBegin, m_nColoredEnd);
    m_nTypedAt = -1;
    // What the control is to show: the wanted formats within the stretch,
    // the plain format outside it.
    const DWORD dwPlain = ::GetSysColor(COLOR_WINDOWTEXT) & 0xFFFFFF;
    std::vector<DWORD> vecTarget(size_t(nLength), dwPlain);
    std::copy(m_vecWantedFormats.begin() + m_nColoredBegin, m_vecWantedFormats.begin() + m_nColoredEnd,
              vecTarget.begin() + m_nColoredBegin);
    if (bSetText || m_strShownText.GetLength() != nLength)
        StreamFormattedText(0, nLength, true, vecTarget);
    else
    {
        LPCSTR pszShown = m_strShownText, pszWanted = m_strWantedText;
        LONG nFirst = -1, nLast = -1;
        int nCalls = 0;
        bool bTextDiffers = false;
        for (LONG i = 0; i < nLength; ++i)
        {
            const bool bText = pszShown[i] != pszWanted[i];
            if (!bText && m_vecShownFormats[size_t(i)] == vecTarget[size_t(i)])
                continue;
            bTextDiffers = bTextDiffers || bText;
            if (nLast != i - 1 || vecTarget[size_t(i)] != vecTarget[size_t(i - 1)])
                ++nCalls;
            if (nFirst < 0)
                nFirst = i;
            nLast = i;
        }
        if (nFirst >= 0 && (bTextDiffers || nCalls > kMaxFormatCalls))
            StreamFormattedText(nFirst, nLast + 1, false, vecTarget);
        else if (nFirst >= 0)
        {
            for (LONG nBegin = nFirst; nBegin <= nLast;)
            {
                if (m_vecShownFormats[size_t(nBegin)] == vecTarget[size_t(nBegin)])
                {
                    ++nBegin;
                    continue;
                }
                LONG nEnd = nBegin + 1;
                while (nEnd <= nLast && vecTarget[size_t(nEnd)] == vecTarget[size_t(nBegin)] &&
                       m_vecShownFormats[size_t(nEnd)] != vecTarget[size_t(nEnd)])
                    ++nEnd;
                const DWORD dwFormat = vecTarget[size_t(nBegin)];
                TouchControl();
                FormatTextRange(nBegin, nEnd, (dwFormat >> 24 & 1) != 0, (dwFormat >> 24 & 2) != 0,
                                dwFormat & 0xFFFFFF);
                nBegin = nEnd;
            }
        }
    }
    m_strShownText = m_strWantedText;
    m_vecShownFormats.swap(vecTarget);
}

void CExtFormulaInplaceEdit::StreamFormattedText(LONG nBegin, LONG nEnd, bool bWholeText,
                                                 const std::vector<DWORD>& vecFormats)
{
    TouchControl();
    // The runs as RTF in the default character format's font.
    const std::string strRtf = MakeFormulaRtf(m_cfDefault, m_strWantedText, nBegin, nEnd, vecFormats);
    if (!bWholeText)
    {
        CHARRANGE cr = {nBegin, nEnd};
        SendMessage(EM_EXSETSEL, 0, LPARAM(&cr));
    }
    StreamFormulaRtf(m_hWnd, strRtf, !bWholeText);
    // The size in twips where half points do not give it.
    if (m_cfDefault.yHeight % 10 != 0)
    {
        CHARFORMATA cf = m_cfDefault;
        cf.dwMask = CFM_SIZE;
        if (bWholeText)
            SendMessage(EM_SETCHARFORMAT, SCF_ALL, LPARAM(&cf));
        else
        {
            CHARRANGE cr = {nBegin, nEnd};
            SendMessage(EM_EXSETSEL, 0, LPARAM(&cr));
            SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, LPARAM(&cf));
        }
    }
}

LRESULT CExtFormulaInplaceEdit::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A text set into the rich edit goes in coloured, in one step.
    if (message == WM_SETTEXT && IsRichEdit() && m_hWnd != nullptr && (m_nFormulaEditState & FIE_COLORIZING) == 0)
    {
        const CString strText(lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "");
        if (strText.FindOneOf("\r\n") < 0)
        {
            ColorizeText(strText, true);
            return TRUE;
        }
    }
    return CExtGridInplaceEdit::DefWindowProc(message, wParam, lParam);
}

void CExtFormulaInplaceEdit::ReplaceTextRange(LONG nBegin, LONG nEnd, LPCSTR pszText)
{
    if (m_hWnd == nullptr || pszText == nullptr || nBegin < 0 || nEnd - nBegin != lstrlenA(pszText))
        return;
    if (m_pColorizeBatch != nullptr)
    {
        if (nEnd > m_pColorizeBatch->strText.GetLength())
            return;
        for (LONG i = nBegin; i < nEnd; ++i)
            if (m_pColorizeBatch->strText[int(i)] != pszText[i - nBegin])
            {
                m_pColorizeBatch->strText.SetAt(int(i), pszText[i - nBegin]);
                m_pColorizeBatch->bTextChanged = true;
            }
        return;
    }
    CHARRANGE cr = {nBegin, nEnd};
    SendMessage(EM_EXSETSEL, 0, LPARAM(&cr));
    SendMessage(EM_REPLACESEL, FALSE, LPARAM(pszText));
}

void CExtFormulaInplaceEdit::UpperCaseTextRange(LONG nBegin, LONG nEnd)
{
    if (m_hWnd == nullptr || nBegin >= nEnd)
        return;
    if (m_pColorizeBatch != nullptr)
    {
        if (nBegin < 0 || nEnd > m_pColorizeBatch->strText.GetLength())
            return;
        CString strUpper = m_pColorizeBatch->strText.Mid(int(nBegin), int(nEnd - nBegin));
        strUpper.MakeUpper();
        ReplaceTextRange(nBegin, nEnd, strUpper);
        return;
    }
    CHARRANGE cr = {nBegin, nEnd};
    SendMessage(EM_EXSETSEL, 0, LPARAM(&cr));
    CString strSelected;
    const LRESULT nLength = SendMessage(EM_GETSELTEXT, 0, LPARAM(strSelected.GetBuffer(nEnd - nBegin + 1)));
    strSelected.ReleaseBuffer(nLength >= 0 && nLength <= nEnd - nBegin ? int(nLength) : 0);
    CString strUpper(strSelected);
    strUpper.MakeUpper();
    if (strUpper != strSelected)
        SendMessage(EM_REPLACESEL, FALSE, LPARAM(LPCSTR(strUpper)));
}

void CExtFormulaInplaceEdit::FormatTextRange(LONG nBegin, LONG nEnd, bool bBold, bool bItalic, COLORREF clr)
{
    if (m_hWnd == nullptr || nBegin >= nEnd)
        return;
    if (m_pColorizeBatch != nullptr)
    {
        const LONG nLength = m_pColorizeBatch->strText.GetLength();
        for (LONG i = std::max(nBegin, LONG(0)); i < std::min(nEnd, nLength); ++i)
        {
            m_pColorizeBatch->vecColors[size_t(i)] = clr;
            m_pColorizeBatch->vecFlags[size_t(i)] = BYTE((bBold ? 1 : 0) | (bItalic ? 2 : 0));
        }
        return;
    }
    CHARRANGE cr = {nBegin, nEnd};
    SendMessage(EM_EXSETSEL, 0, LPARAM(&cr));
    CHARFORMATA cf = m_cfDefault;
    cf.dwMask = 0xE8000003;
    cf.dwEffects &= ~(CFE_BOLD | CFE_ITALIC);
    if (bBold)
        cf.dwEffects |= CFE_BOLD;
    if (bItalic)
        cf.dwEffects |= CFE_ITALIC;
    cf.crTextColor = clr;
    SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, LPARAM(&cf));
}
CExtNSB<CExtFormulaInplaceListBox>* CExtFormulaInplaceEdit::GetFunctionList(bool bCreate)
{
    if (m_hWnd == nullptr || !IsRichEdit())
        return nullptr;
    if ((GetFormulaGrid()->GetFormulaStyle() &
         (CExtFormulaGridWnd::FGS_LIST_FUNCTIONS | CExtFormulaGridWnd::FGS_LIST_NAMES)) == 0)
        return nullptr;
    if (m_wndFunctionList.GetSafeHwnd() != nullptr)
        return &m_wndFunctionList;
    if (!bCreate || !m_wndFunctionList.CreateForEditor(this))
        return nullptr;
    m_wndFunctionList.CreateNsbScrollBars();
    m_wndFunctionList.UpdateScrollBars();
    return &m_wndFunctionList;
}

CExtFormulaInplaceTipWnd* CExtFormulaInplaceEdit::GetFunctionTip()
{
    if (!IsRichEdit() || (GetFormulaGrid()->GetFormulaStyle() & CExtFormulaGridWnd::FGS_FUNCTION_TIP) == 0)
        return nullptr;
    return &m_wndFunctionTip;
}

void CExtFormulaInplaceEdit::UpdateFunctionTip(bool bLater)
{
    if (!IsRichEdit() || m_hWnd == nullptr)
        return;
    if (bLater)
    {
        PostMessage(WM_UPDATE_FUNCTION_TIP);
        return;
    }
    if ((m_nFormulaEditState & FIE_COLORIZING) != 0)
        return;
    CExtFormulaInplaceTipWnd* pTip = GetFunctionTip();
    if (pTip == nullptr)
        return;
    // The tip is the list's while it is shown (the description of its
    // focused function): the two updates, posted and direct, then agree
    // whatever order they come in.
    if (m_wndFunctionList.GetSafeHwnd() != nullptr && m_wndFunctionList.IsWindowVisible())
    {
        m_wndFunctionList.UpdateDescriptionTip();
        return;
    }
    // (A text that does not parse, even repaired, has no call for a tip.)
    if ((m_nFormulaEditState & FIE_LIVE_REFERENCE) == 0 && m_pTokenTree != nullptr)
    {
        CHARRANGE cr = {0, 0};
        SendMessage(EM_EXGETSEL, 0, LPARAM(&cr));
        INT_PTR nArgument = -1;
        CExtFormulaItem* pCall = m_pTokenTree->FindCallAtPosition(cr.cpMax, nArgument);
        INT_PTR nPresent = pCall != nullptr ? pCall->GetChildCount() : 0;
        if (pCall == nullptr)
            pCall = FindCallOfOpenArgument(cr.cpMax, nArgument, nPresent);
        CExtFormulaFunctionSet* pSet = GetDataManager()->GetFunctionSet();
        if (pCall != nullptr && nArgument >= 0 && pSet != nullptr)
        {
            CString strUpper(pCall->m_strText), strLower(pCall->m_strText);
            strUpper.MakeUpper();
            strLower.MakeLower();
            CExtFormulaFunction* pFunction = pSet->Lookup(pCall->m_strText);
            if (pFunction == nullptr)
                pFunction = pSet->Lookup(strUpper);
            if (pFunction == nullptr)
                pFunction = pSet->Lookup(strLower);
            if (pFunction != nullptr)
            {
                int nBoldBegin = 0, nBoldEnd = 0;
                const CString strSignature =
                    CExtFormulaInplaceTipWnd::FormatSignature(*pFunction, nPresent, nArgument, nBoldBegin, nBoldEnd);
                const bool bSameBold = pTip->m_nBoldBegin == nBoldBegin && pTip->m_nBoldEnd == nBoldEnd;
                pTip->m_nBoldBegin = nBoldBegin;
                pTip->m_nBoldEnd = nBoldEnd;
                if (pTip->GetSafeHwnd() != nullptr && pTip->IsWindowVisible() && pTip->GetText() == strSignature)
                {
                    // The same text and bold range: shown as it is (each
                    // format step lays the tip's text out again).
                    if (!bSameBold)
                        pTip->FormatTipText(nullptr);
                    return;
                }
                CRect rcEditor;
                GetWindowRect(&rcEditor);
                // Another argument of the same call mostly keeps the tip's
                // size: the text changes in place.
                if (pTip->ReplaceShownText(strSignature, rcEditor))
                    return;
                pTip->Hide();
                pTip->SetText(strSignature);
                pTip->FormatTipText(nullptr);
                if (!pTip->ShowAtRect(this, rcEditor, true))
                {
                    pTip->Hide();
                    return;
                }
                // A tip that served another owner was made again for this
                // one, and its destruction dropped the bold range.
                if (pTip->m_nBoldBegin != nBoldBegin || pTip->m_nBoldEnd != nBoldEnd)
                {
                    pTip->m_nBoldBegin = nBoldBegin;
                    pTip->m_nBoldEnd = nBoldEnd;
                    pTip->FormatTipText(nullptr);
                }
                return;
            }
        }
    }
    // A tip neither shown nor placed for a target is hidden already.
    if ((pTip->GetSafeHwnd() != nullptr && pTip->IsWindowVisible()) || !pTip->GetTargetRect().IsRectEmpty())
        pTip->Hide();
}

CExtFormulaItem* CExtFormulaInplaceEdit::FindCallOfOpenArgument(LONG nCaret, INT_PTR& nArgument, INT_PTR& nPresent)
{
    // The tree of "=SUM(A1,B2," is that of "=SUM(A1,B2)": the caret after
    // the separator is in the call's next argument, not yet written.
    if (m_pTokenTree == nullptr || m_nClosedCutLength < 0 || nCaret <= m_nClosedCutLength)
        return nullptr;
    // The control's text as the colouring last showed it, when it still is.
    const int nLength = ::GetWindowTextLength(m_hWnd);
    const CString strText = m_strShownText.GetLength() == nLength ? m_strShownText : GetEditorText();
    if (nCaret > strText.GetLength())
        return nullptr;
    int nSeparators = 0;
    for (LONG i = m_nClosedCutLength; i < nCaret; ++i)
    {
        const char ch = strText[int(i)];
        if (ch == ',')
            ++nSeparators;
        else if (ch != ' ' && ch != '\t')
            return nullptr;
    }
    if (nSeparators != 1)
        return nullptr;
    INT_PTR nLast = -1;
    CExtFormulaItem* pCall = m_pTokenTree->FindCallAtPosition(m_nClosedCutLength, nLast);
    // The ")" the repair added closes this call's list: its last argument
    // ends where the text was cut.
    if (pCall == nullptr || pCall->GetChildCount() == 0 || nLast != pCall->GetChildCount())
        return nullptr;
    LONG nBegin = 0, nEnd = 0;
    pCall->GetChild(pCall->GetChildCount() - 1)->GetSubtreeSpan(nBegin, nEnd);
    if (nEnd != m_nClosedCutLength)
        return nullptr;
    nPresent = pCall->GetChildCount() + 1;
    nArgument = nPresent;
    return pCall;
}

HWND CExtFormulaInplaceEdit::CreateInplaceWindow(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName,
                                                 DWORD dwStyle, int x, int y, int nWidth, int nHeight, HWND hWndParent,
                                                 HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam)
{
    const CExtFormulaGridWnd* pGrid = DYNAMIC_DOWNCAST(CExtFormulaGridWnd, m_pWndGrid);
    if (pGrid != nullptr && (pGrid->GetFormulaStyle() & CExtFormulaGridWnd::FGS_RICH_EDITOR) != 0)
    {
        LoadRichEditLibraryOnce();
        m_strWndClassName = "RICHEDIT";
        ModifyOptions(0, OPT_RICH_MODE);
        if (const HWND hWnd =
                CExtGridInplaceEdit::CreateInplaceWindow(dwExStyle, "RICHEDIT", lpszWindowName, dwStyle, x, y, nWidth,
                                                         nHeight, hWndParent, hMenu, hInstance, lpParam))
            return hWnd;
    }
    // The grid's plain edit, without the formula features.
    m_strWndClassName = lpszClassName;
    ModifyOptions(OPT_RICH_MODE, 0);
    return CExtGridInplaceEdit::CreateInplaceWindow(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, nWidth,
                                                    nHeight, hWndParent, hMenu, hInstance, lpParam);
}

BOOL CExtFormulaInplaceEdit::PreTranslateMessage(MSG* pMsg)
{
    if (m_wndFunctionList.GetSafeHwnd() != nullptr && m_wndFunctionList.IsWindowVisible() &&
        m_wndFunctionList.PreTranslateMessage(pMsg))
        return TRUE;
    return CExtGridInplaceEdit::PreTranslateMessage(pMsg);
}

void CExtFormulaInplaceEdit::PreSubclassWindow()
{
    CExtGridInplaceEdit::PreSubclassWindow();
    if (!IsRichEdit())
        return;
    // 32 tab stops, a fifth of an inch apart.
    static_assert(sizeof(PARAFORMAT) == 156, "the paragraph format of the rich edit");
    PARAFORMAT pf = {};
    pf.cbSize = sizeof(pf);
    pf.dwMask = PFM_TABSTOPS;
    pf.cTabCount = MAX_TAB_STOPS;
    for (int i = 0; i < MAX_TAB_STOPS; ++i)
        pf.rgxTabs[i] = (i * 1440 + 1440) / 5;
    SendMessage(EM_SETPARAFORMAT, 0, LPARAM(&pf));

    SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, LPARAM(&m_cfDefault));
    SendMessage(EM_SETSEL, 0, -1);
    SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, LPARAM(&m_cfDefault));
    SendMessage(EM_SETSEL, 0, 0);
    // Room for any formula a sheet holds: a pasted or typed text goes in
    // whole (the control's own limit of 32,767 would cut it silently).
    SendMessage(EM_EXLIMITTEXT, 0, MAX_TEXT_LENGTH);
    SendMessage(EM_SETEVENTMASK, 0, ENM_CHANGE | ENM_SELCHANGE | ENM_PROTECTED);
    SendMessage(EM_SETOPTIONS, ECOOP_AND, ECO_AUTOWORDSELECTION | ECO_AUTOHSCROLL | ECO_NOHIDESEL);
    GetDataManager()->ClearReferenceMarks();
}

LRESULT CExtFormulaInplaceEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const bool bListVisible = m_wndFunctionList.GetSafeHwnd() != nullptr && m_wndFunctionList.IsWindowVisible();
    switch (message)
    {
    case WM_SETTEXT:
    {
        if (bListVisible)
            HideFunctionList();
        const HWND hWnd = m_hWnd;
        const UINT nColorizeCount = m_nColorizeCount;
        const LRESULT lResult = CExtGridInplaceEdit::WindowProc(message, wParam, lParam);
        // Once, unless the change's notification coloured the new text.
        if (::IsWindow(hWnd) && IsRichEdit() && m_nColorizeCount == nColorizeCount)
            ReparseAndColorize();
        return lResult;
    }
    case WM_KEYDOWN:
        if (bListVisible)
        {
            switch (wParam)
            {
            case VK_UP:
            case VK_DOWN:
            case VK_PRIOR:
            case VK_NEXT:
                return m_wndFunctionList.SendMessage(WM_KEYDOWN, wParam, lParam);
            case VK_LEFT:
            case VK_RIGHT:
            case VK_HOME:
            case VK_END:
                HideFunctionList();
                UpdateFunctionTip(true);
                break;
            case VK_TAB:
                if (CompleteFromFunctionList())
                    return 0;
                break;
            default:
                break;
            }
        }
        else if ((m_nFormulaEditState & FIE_LIVE_REFERENCE) != 0 && GetLiveReference(false) != nullptr)
        {
            LRESULT lResult = 0;
            if (HandleLiveReferenceKey(UINT(wParam), lResult))
                return lResult;
        }
        else
        {
            switch (wParam)
            {
            case VK_UP:
            case VK_DOWN:
            case VK_LEFT:
            case VK_RIGHT:
            case VK_HOME:
            case VK_END:
            case VK_PRIOR:
            case VK_NEXT:
                UpdateFunctionTip(true);
                break;
            default:
                break;
            }
        }
        break;
    case WM_SYSKEYDOWN:
        // A key pressed with Alt comes as a system key: Alt with a key ends
        // the live reference, as it does when it reaches WM_KEYDOWN.
        if (wParam != VK_MENU && (m_nFormulaEditState & FIE_LIVE_REFERENCE) != 0 && GetLiveReference(false) != nullptr)
            StopLiveReference();
        break;
    case WM_CHAR:
        if ((m_nFormulaEditState & FIE_LIVE_REFERENCE) != 0)
            StopLiveReference();
        UpdateFunctionTip(true);
        PrepareTypedCharacter(char(wParam));
        {
            // The control lays the line out and paints it as the character
            // goes in, as a plain control does; a colouring that then
            // changes formats (one key in several: most go in with the
            // format they keep) holds the painting meanwhile and has the
            // line painted once more. (Holding the painting over every key
            // cost each key a layout of the whole line when the painting
            // came back.) A key known to change a word's colour (a cell
            // reference completed) holds it over the key, for one paint.
            const HWND hWnd = m_hWnd;
            if (m_bTypedMakesReference)
            {
                m_bKeyPaintingHeld = true;
                SendMessage(WM_SETREDRAW, FALSE, 0);
            }
            const LRESULT lResult = CExtGridInplaceEdit::WindowProc(message, wParam, lParam);
            if (::IsWindow(hWnd))
            {
                m_nTypedAt = -1;
                m_bTypedMakesReference = false;
                if (m_bKeyPaintingHeld)
                {
                    // The colouring changed nothing after all.
                    m_bKeyPaintingHeld = false;
                    SendMessage(WM_SETREDRAW, TRUE, 0);
                    Invalidate();
                }
            }
            return lResult;
        }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        if ((m_nFormulaEditState & FIE_LIVE_REFERENCE) != 0)
            StopLiveReference();
        UpdateFunctionTip(true);
        break;
    case WM_TIMER:
        if (wParam == m_nLiveTimerId)
        {
            GetLiveReference(true);
            return 0;
        }
        break;
    case WM_SIZE:
    {
        // A wider line shows more of the text: coloured around the caret
        // again when the stretch no longer holds all it can show.
        const LRESULT lResult = CExtGridInplaceEdit::WindowProc(message, wParam, lParam);
        if (IsRichEdit() && m_hWnd != nullptr && (m_nFormulaEditState & FIE_COLORIZING) == 0 &&
            !m_bColorAroundCaretPosted && !m_strWantedText.IsEmpty())
        {
            CHARRANGE cr = {0, 0};
            SendMessage(EM_EXGETSEL, 0, LPARAM(&cr));
            const LONG nCaret = cr.cpMin != m_nSavedSelBegin ? cr.cpMin : cr.cpMax;
            if (!ColoredStretchServes(nCaret))
            {
                m_bColorAroundCaretPosted = true;
                PostMessage(WM_COLOR_AROUND_CARET, WPARAM(nCaret));
            }
        }
        return lResult;
    }
    case WM_UPDATE_FUNCTION_TIP:
        UpdateFunctionTip(false);
        return 0;
    case WM_COLOR_AROUND_CARET:
        m_bColorAroundCaretPosted = false;
        if ((m_nFormulaEditState & FIE_COLORIZING) == 0 && !m_strWantedText.IsEmpty())
        {
            const CString strText = GetEditorText();
            if (strText == m_strWantedText)
            {
                m_nFormulaEditState |= FIE_COLORIZING;
                CHARRANGE crSaved = {0, 0};
                SendMessage(EM_EXGETSEL, 0, LPARAM(&crSaved));
                m_bControlTouched = false;
                SuspendUndo(true);
                ShowColoring(strText, false, crSaved.cpMin == crSaved.cpMax ? crSaved.cpMin : LONG(wParam));
                SuspendUndo(false);
                if (m_bControlTouched)
                {
                    SendMessage(EM_EXSETSEL, 0, LPARAM(&crSaved));
                    SendMessage(EM_HIDESELECTION, FALSE, 0);
                    SendMessage(WM_SETREDRAW, TRUE, 0);
                    Invalidate();
                }
                m_nFormulaEditState &= ~FIE_COLORIZING;
            }
        }
        return 0;
    case WM_DESTROY:
        if (m_pTextDocument != nullptr)
        {
            m_pTextDocument->Release();
            m_pTextDocument = nullptr;
        }
        if (m_wndFunctionList.GetSafeHwnd() != nullptr)
            m_wndFunctionList.DestroyWindow();
        if (const CExtFormulaGridWnd* pGrid = DYNAMIC_DOWNCAST(CExtFormulaGridWnd, m_pWndGrid))
            const_cast<CExtFormulaGridWnd*>(pGrid)->GetDataManager()->ClearReferenceMarks();
        break;
    default:
        break;
    }
    return CExtGridInplaceEdit::WindowProc(message, wParam, lParam);
}

BOOL CExtFormulaInplaceEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE)
    {
        OnChangeReflected();
        if (pResult != nullptr)
            *pResult = 0;
        return TRUE;
    }
    if (message == WM_NOTIFY && lParam != 0 && reinterpret_cast<const NMHDR*>(lParam)->code == EN_SELCHANGE &&
        (m_nFormulaEditState & FIE_COLORIZING) == 0 && !m_bColorAroundCaretPosted && !m_strWantedText.IsEmpty())
    {
        // The caret (the end that moved) near the edge of the coloured
        // stretch: coloured around it once the move is done.
        const SELCHANGE* pChange = reinterpret_cast<const SELCHANGE*>(lParam);
        const LONG nCaret = pChange->chrg.cpMin != m_nSavedSelBegin ? pChange->chrg.cpMin : pChange->chrg.cpMax;
        m_nSavedSelBegin = pChange->chrg.cpMin;
        m_nSavedSelEnd = pChange->chrg.cpMax;
        if (!ColoredStretchServes(nCaret))
        {
            m_bColorAroundCaretPosted = true;
            PostMessage(WM_COLOR_AROUND_CARET, WPARAM(nCaret));
        }
    }
    if (message == WM_NOTIFY && lParam != 0 && reinterpret_cast<const NMHDR*>(lParam)->code == EN_PROTECTED)
    {
        const LRESULT lResult = OnProtectedReflected(reinterpret_cast<const ENPROTECTED*>(lParam));
        if (pResult != nullptr)
            *pResult = lResult;
        return TRUE;
    }
    return CExtGridInplaceEdit::OnChildNotify(message, wParam, lParam, pResult);
}

void CExtFormulaInplaceEdit::OnChangeReflected()
{
    if (!IsRichEdit() || (m_nFormulaEditState & FIE_COLORIZING) != 0)
        return;
    const HWND hWnd = m_hWnd;
    ReparseAndColorize();
    if (!::IsWindow(hWnd))
        return;
    CExtNSB<CExtFormulaInplaceListBox>* pList = GetFunctionList(true);
    if (pList == nullptr)
        return;
    bool bShown = false;
    CHARRANGE cr = {0, 0};
    SendMessage(EM_EXGETSEL, 0, LPARAM(&cr));
    if (m_pTokenTree != nullptr && (m_nFormulaEditState & FIE_BUSY_MASK) == 0 && cr.cpMin == cr.cpMax)
    {
        const CExtFormulaItem* pWord = m_pTokenTree->FindBySpan(-1, cr.cpMax);
        if (pWord != nullptr && (pWord->m_nKind == CExtFormulaItem::KIND_IDENTIFIER ||
                                 pWord->m_nKind == CExtFormulaItem::KIND_FUNCTION_CALL))
        {
            CString strWord(pWord->m_strText);
            strWord.MakeUpper();
            if (CExtGridCellHeaderFilter* pFilter =
                    DYNAMIC_DOWNCAST(CExtGridCellHeaderFilter, pList->GetCell(0, 0, 0, -1, nullptr, false, false)))
                pFilter->SetConditionTextAt(CExtGridCellHeaderFilter::COND_BEGINS, strWord);
            // A word no row begins with leaves the list hidden, unfiltered
            // (filtering lays out the list for the rows it hides; a list
            // is filtered again before it shows).
            const bool bAnyRow = pList->AnyRowPassesFilter();
            if (bAnyRow)
                pList->FilterRows(0, true, nullptr, false);
            if (bAnyRow && pList->GetInnerRowCount() > 0)
            {
                // Its scroll bars for these rows (a list left hidden needs
                // none: it shows only after a filter of its own, here).
                pList->UpdateScrollBars();
                pList->SetFocusCell(CPoint(0, 0));
                CString strFirst;
                if (CExtGridCell* pFirst = pList->GetCell(0, 0, 0, 0, nullptr, false, false))
                    pFirst->GetText(strFirst);
                if (strFirst.CompareNoCase(pWord->m_strText) != 0)
                {
                    PlaceFunctionList(*pList, cr.cpMax - pWord->m_strText.GetLength());
                    bShown = true;
                }
            }
        }
    }
    // A list left from an earlier word goes as well.
    if (!bShown && pList->IsWindowVisible())
        HideFunctionList();
    pList->UpdateDescriptionTip();
}

LRESULT CExtFormulaInplaceEdit::OnProtectedReflected(const ENPROTECTED* pProtected)
{
    if (pProtected != nullptr && pProtected->msg != EM_SETCHARFORMAT)
    {
        m_nProtectedBegin = pProtected->chrg.cpMin;
        m_nProtectedEnd = pProtected->chrg.cpMax;
    }
    return 0;
}

void CExtFormulaInplaceEdit::PlaceFunctionList(CExtFormulaInplaceListBox& wndList, LONG nWordBegin)
{
    CRect rcList;
    wndList.GetWindowRect(&rcList);
    const int nRows = std::max(wndList.m_nMinRows, std::min(wndList.m_nMaxRows, wndList.GetInnerRowCount()));
    const int nWidth = rcList.Width();
    const int nHeight = wndList.m_nBorderTop + nRows * wndList.GetDefaultRowHeight() + wndList.m_nBorderBottom + 1;
    POINTL ptChar = {0, 0};
    SendMessage(EM_POSFROMCHAR, WPARAM(&ptChar), nWordBegin);
    CPoint ptScreen(int(ptChar.x), int(ptChar.y));
    ClientToScreen(&ptScreen);
    CRect rcEditor;
    GetWindowRect(&rcEditor);
    int x = ptScreen.x, y = rcEditor.bottom;
    MONITORINFO mi = {};
    mi.cbSize = sizeof(mi);
    if (::GetMonitorInfo(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &mi))
    {
        const CRect rcWork(mi.rcWork);
        if (x + nWidth > rcWork.right)
            x = rcWork.right - nWidth;
        if (x < rcWork.left)
            x = rcWork.left;
        if (y + nHeight > rcWork.bottom)
        {
            y = rcEditor.top - nHeight;
            if (y + nHeight > rcWork.bottom)
                y = rcWork.bottom - nHeight;
        }
        if (y < rcWork.top)
            y = rcWork.top;
    }
    wndList.SetWindowPos(nullptr, x, y, nWidth, nHeight, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER);
}

bool CExtFormulaInplaceEdit::CompleteFromFunctionList()
{
    CExtNSB<CExtFormulaInplaceListBox>& wndList = m_wndFunctionList;
    const CPoint ptFocus = wndList.GetFocusCell();
    CExtGridCell* pChoice = ptFocus.y >= 0 ? wndList.GetCell(0, ptFocus.y, 0, 0, nullptr, false, false) : nullptr;
    if (pChoice == nullptr)
        return false;
    CHARRANGE cr = {0, 0};
    SendMessage(EM_EXGETSEL, 0, LPARAM(&cr));
    const CExtFormulaItem* pWord = nullptr;
    if (m_pTokenTree != nullptr && (m_nFormulaEditState & FIE_BUSY_MASK) == 0 && cr.cpMin == cr.cpMax)
    {
        pWord = m_pTokenTree->FindBySpan(-1, cr.cpMax);
        if (pWord != nullptr && pWord->m_nKind != CExtFormulaItem::KIND_IDENTIFIER &&
            pWord->m_nKind != CExtFormulaItem::KIND_FUNCTION_CALL)
            pWord = nullptr;
    }
    HideFunctionList();
    if (pWord == nullptr)
        return false;
    CString strChoice;
    pChoice->GetText(strChoice);
    if (pChoice->GetIconIndex() == CExtFormulaInplaceListBox::IMAGE_FUNCTION)
    {
        // "(" unless one already follows, blanks and line breaks between.
        const CString strText = GetEditorText();
        bool bParenthesis = cr.cpMax >= strText.GetLength();
        for (int i = cr.cpMax; i < strText.GetLength(); ++i)
        {
            const char ch = strText[i];
            if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n')
                continue;
            bParenthesis = ch != '(';
            break;
        }
        if (bParenthesis)
            strChoice += "(";
    }
    SendMessage(EM_HIDESELECTION, TRUE, 0);
    CHARRANGE crWord = {cr.cpMax - pWord->m_strText.GetLength(), cr.cpMax};
    SendMessage(EM_EXSETSEL, 0, LPARAM(&crWord));
    SendMessage(EM_REPLACESEL, TRUE, LPARAM(LPCSTR(strChoice)));
    if (m_hWnd == nullptr)
        return true;
    SendMessage(EM_HIDESELECTION, FALSE, 0);
    MSG msg;
    while (::PeekMessage(&msg, m_hWnd, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE))
    {}
    return true;
}

void CExtFormulaInplaceEdit::HideFunctionList()
{
    if (m_wndFunctionList.GetSafeHwnd() != nullptr && m_wndFunctionList.IsWindowVisible())
        m_wndFunctionList.ShowWindow(SW_HIDE);
}

CExtFormulaItem* CExtFormulaInplaceEdit::ParseText(const CString& strText)
{
    CExtFormulaParser* pParser = GetDataManager()->GetParser();
    pParser->SetText(strText);
    CExtFormulaItem* pRoot = pParser->Parse() ? pParser->DetachRoot() : nullptr;
    pParser->SetText(nullptr);
    return pRoot;
}

CString CExtFormulaInplaceEdit::GetEditorText() const
{
    CString strText;
    if (m_hWnd == nullptr)
        return strText;
    const int nLength = ::GetWindowTextLength(m_hWnd);
    if (nLength > 0)
    {
        ::GetWindowText(m_hWnd, strText.GetBuffer(nLength + 1), nLength + 1);
        strText.ReleaseBuffer();
    }
    return strText;
}
