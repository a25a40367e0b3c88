/*
 * Keeps a formula text beside a grid cell's variant value and computes the one from the other. The
 * text is what gets stored and edited; the tree parsed from it is a cache the cell owns, dropped
 * when the text changes and built again by ComputeValue when needed. A computed value goes back to
 * the caller, which stores it, while a failure puts a message in place of the shown value and
 * leaves the formula alone. Edits and clipboard commands also tell the data manager which
 * positions hold formulas, and an edited formula is stored and computed before its dependents are
 * recalculated.
 */
#include "toolkit/formula/formula_cell.h"

#include "toolkit/formula/formula_alphabet.h"
#include "toolkit/formula/formula_data_manager.h"
#include "toolkit/formula/formula_entered_value.h"
#include "toolkit/formula/formula_errors.h"
#include "toolkit/formula/formula_grid_wnd.h"
#include "toolkit/formula/formula_inplace_edit.h"
#include "toolkit/formula/formula_item.h"
#include "toolkit/formula/formula_parser.h"
#include "toolkit/formula/formula_value.h"
#include "toolkit/grid/cells/grid_cell_styles.h"
#include "toolkit/grid/grid_hit_test_info.h"

#include <charconv>
#include <cmath>
#include <cstring>

IMPLEMENT_SERIAL(CExtFormulaGridCell, CExtGridCellVariant, VERSIONABLE_SCHEMA | 1)

namespace {

// This bit is written into archives, so another value would make stored cells load without their
// formula.
constexpr DWORD kFormulaFlagHasFormula = 0x00000001;

} // namespace

CExtFormulaGridCell::CExtFormulaGridCell(CExtGridDataProvider* pDataProvider)
    : CExtGridCellVariant(pDataProvider), m_pParsedFormula(nullptr), m_pErrorItem(nullptr), m_nErrorCode(0),
      m_pIndexingManager(nullptr)
{
    // A new cell holds an empty text but is marked undefined, and that mark alone makes an
    // unjoined cell count as empty in IsEmptyCell. StoreEnteredText takes the mark off.
    AssignString("");
    ModifyStyleEx(EGCSEX_UNDEFINED | EGCSEX_EDITOR_AUTO_SIZE | EGCSEX_ACCEPT_ANY_TEXT);
}

CExtFormulaGridCell::~CExtFormulaGridCell()
{
    // The tree goes first, while the indexing manager can still be told about it; the notice that
    // the cell itself is gone comes last. The manager pointer is used here, so it has to be valid
    // or null for as long as the cell lives.
    ResetParsedFormula();
    if (m_pIndexingManager != nullptr)
        m_pIndexingManager->OnFormulaCellDestroyed(this);
}

bool CExtFormulaGridCell::IsFormulaText(LPCTSTR pszText)
{
    if (pszText == nullptr)
        return false;
    // Leading blanks do not count, so "  =A1" is a formula, and so is a lone "=". An empty text is
    // not.
    while (*pszText == ' ' || *pszText == '\t' || *pszText == '\r' || *pszText == '\n')
        ++pszText;
    return *pszText == '=';
}

void CExtFormulaGridCell::Serialize(CArchive& ar)
{
    CExtGridCellVariant::Serialize(ar);
    SerializeFormula(ar);
}

// Writes a flag word and, when its bit is set, the formula text. Neither the tree nor the error
// code is stored; the tree is parsed again at the next computation.
void CExtFormulaGridCell::SerializeFormula(CArchive& ar)
{
    if (ar.IsStoring())
    {
        const DWORD dwFlags = HasFormula() ? kFormulaFlagHasFormula : 0;
        ar << dwFlags;
        if ((dwFlags & kFormulaFlagHasFormula) != 0)
            ar << m_strFormula;
        return;
    }
    DWORD dwFlags = 0;
    ar >> dwFlags;
    CString strFormula;
    if ((dwFlags & kFormulaFlagHasFormula) != 0)
        ar >> strFormula;
    // Called even when no formula was read: the empty text then removes a formula the cell held
    // before loading.
    FormulaText(strFormula, false);
}

void CExtFormulaGridCell::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    CExtGridCellVariant::Assign(other);
    // Each cell deletes its own tree, so the tree is not copied, just the text it can be rebuilt
    // from. The error code starts again at none even when the copied value is an error message. A
    // source of another cell class leaves this cell without a formula.
    ResetParsedFormula();
    const CExtFormulaGridCell* pOther = DYNAMIC_DOWNCAST(CExtFormulaGridCell, const_cast<CExtGridCell*>(&other));
    m_strFormula = pOther != nullptr ? pOther->m_strFormula : CString();
}

void CExtFormulaGridCell::SetTextWithContext(LPCTSTR pszText, bool bAllowChangeDataType, LPVOID pContext)
{
    // The formula goes before the text is set, so a text that comes in this way is a plain value
    // even when it starts with "=".
    m_strFormula.Empty();
    ResetParsedFormula();
    // The variant cell drops a text its value's type cannot hold (and any
    // text into a cell without a value): this cell takes it as a text.
    if (!bAllowChangeDataType && pszText != nullptr && *pszText != '\0')
    {
        VARIANT var;
        ::VariantInit(&var);
        GetVariant(var);
        // The base's ParseText is named on purpose: the override in this class accepts any text
        // that starts with "=", which would hide that the old type cannot hold it.
        bAllowChangeDataType = var.vt == VT_EMPTY || FAILED(CExtGridCellVariant::ParseText(pszText));
        ::VariantClear(&var);
    }
    CExtGridCellVariant::SetTextWithContext(pszText, bAllowChangeDataType, pContext);
}

CExtGridCell* CExtFormulaGridCell::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

UINT CExtFormulaGridCell::QueryValueAlignClass(LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                                               INT nColType, INT nRowType, DWORD dwAreaFlags, DWORD dwHelperPaintFlags,
                                               bool bIncludeHorzFlags, bool bIncludeVertFlags,
                                               bool bIncludeOtherFlags) const
{
    // The base's answer with its two lowest bits cleared, whichever flags were asked for; 0x13
    // would become 0x10.
    return CExtGridCellVariant::QueryValueAlignClass(nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                                     dwAreaFlags, dwHelperPaintFlags, bIncludeHorzFlags,
                                                     bIncludeVertFlags, bIncludeOtherFlags) &
           ~3u;
}

HWND CExtFormulaGridCell::OnBeginEdit(CWnd* pWndParent, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                                      LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                      const RECT& rcCell, const RECT& rcEditor, LONG nLastEditedColNo,
                                      LONG nLastEditedRowNo)
{
    VARIANT var;
    ::VariantInit(&var);
    GetVariant(var);
    // A cell without a value gets an empty text before the editor opens, as the variant cell takes
    // no text into a missing value. This change stays even if the edit is cancelled.
    if (var.vt == VT_EMPTY)
        AssignString("");
    ::VariantClear(&var);
    return CExtGridCellVariant::OnBeginEdit(pWndParent, pGrid, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                            nRowType, rcCellExtra, rcCell, rcEditor, nLastEditedColNo,
                                            nLastEditedRowNo);
}

void CExtFormulaGridCell::GetTextForEditing(CString& strText) const
{
    if (HasFormula())
    {
        strText = m_strFormula;
        return;
    }
    CExtGridCellVariant::GetTextForEditing(strText);
    // The editor gets a text that reads back as the value: an edit opened
    // and closed without a change keeps the cell as it was. The shown text
    // of a number has 15 digits; where that is another number, the editor
    // gets the number's shortest exact digits, in the user's decimal
    // separator.
    VARIANT var;
    ::VariantInit(&var);
    GetVariant(var);
    // Infinities and NaN have no digits to type back, so they keep the shown text.
    if (var.vt == VT_R8 && std::isfinite(var.dblVal) && !strText.IsEmpty())
    {
        VARIANT varBack;
        ::VariantInit(&varBack);
        // The shown text is tested by reading it back as if typed. The sum 0.1 + 0.2 shows as 0.3,
        // which reads as a different double, so the exact digits 0.30000000000000004 are needed.
        const bool bExact =
            ReadFormulaEnteredValue(strText, varBack) && varBack.vt == VT_R8 && varBack.dblVal == var.dblVal;
        ::VariantClear(&varBack);
        if (!bExact)
        {
            char szDigits[64] = {};
            const std::to_chars_result digits = std::to_chars(szDigits, szDigits + sizeof szDigits - 1, var.dblVal);
            if (digits.ec == std::errc())
            {
                char szDecimal[8] = {};
                // The returned length includes the terminator, so 0 means failure and 1 an empty
                // separator; both fall back to a point.
                if (::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, szDecimal, int(sizeof(szDecimal))) <= 1)
                    std::strcpy(szDecimal, ".");
                CString strExact;
                for (const char* p = szDigits; p < digits.ptr; ++p)
                {
                    if (*p == '.')
                        strExact += szDecimal;
                    else
                        strExact += *p == 'e' ? 'E' : *p;
                }
                ::VariantInit(&varBack);
                // The exact digits are read back as well and replace the shown text only when they
                // give the same double; otherwise the editor keeps the shown text.
                if (ReadFormulaEnteredValue(strExact, varBack) && varBack.vt == VT_R8 && varBack.dblVal == var.dblVal)
                    strText = strExact;
                ::VariantClear(&varBack);
            }
        }
    }
    ::VariantClear(&var);
}

void CExtFormulaGridCell::FormatNonTextValue(CString& strText, const VARIANT* pValue) const
{
    VARIANT varOwn;
    ::VariantInit(&varOwn);
    // A null pointer means the cell's own value. pValue then points at varOwn, which is why varOwn
    // is cleared after the formatting and not before.
    if (pValue == nullptr)
    {
        GetVariant(varOwn);
        pValue = &varOwn;
    }
    if (pValue->vt == VT_BOOL)
        strText = pValue->boolVal != VARIANT_FALSE ? "TRUE" : "FALSE";
    else
        CExtGridCellVariant::FormatNonTextValue(strText, pValue);
    ::VariantClear(&varOwn);
}

HRESULT CExtFormulaGridCell::ParseText(LPCTSTR pszText) const
{
    // A formula passes whatever type the present value has, since its result will replace that
    // value.
    if (IsFormulaText(pszText))
        return S_OK;
    return CExtGridCellVariant::ParseText(pszText);
}

// Reads or replaces the formula text. Reading answers false and leaves strFormula alone when there
// is no formula. Writing drops the tree and the error code, but neither parses nor computes, so
// the shown value stays the old one until a caller computes.
bool CExtFormulaGridCell::FormulaText(CString& strFormula, bool bGet)
{
    if (bGet)
    {
        if (!HasFormula())
            return false;
        strFormula = m_strFormula;
        return true;
    }
    ResetParsedFormula();
    m_strFormula = strFormula;
    return true;
}

void CExtFormulaGridCell::SetFormulaText(LPCSTR pszFormula)
{
    // FormulaText takes a reference it may write to, so the text is copied first; null becomes an
    // empty text, which removes the formula.
    CString strFormula(pszFormula != nullptr ? pszFormula : "");
    FormulaText(strFormula, false);
}

CString CExtFormulaGridCell::GetFormulaText() const
{
    return m_strFormula;
}

void CExtFormulaGridCell::SetError(int nError)
{
    // The same code again leaves the shown text alone. A cell that already shows "Error: error in
    // B3" keeps that more exact message when ComputeValue reports the dependency error afterwards.
    if (nError == m_nErrorCode)
        return;
    m_nErrorCode = nError;
    DeleteVariantValue();
    if (nError == FORMULA_ERROR_NONE)
    {
        AssignString("");
        return;
    }
    CString strText;
    strText.Format("Error: %d - %s", nError, static_cast<LPCSTR>(FormulaErrorMessage(nError)));
    AssignString(strText);
}

void CExtFormulaGridCell::SetErrorInCell(CExtFormulaDataManager* pDataManager, const CPoint& ptCell)
{
    // The failure lies in another cell, so no node of this formula is to blame. The code is set
    // directly, not through SetError, whose early return would keep an older message naming a
    // different cell.
    m_pErrorItem = nullptr;
    m_nErrorCode = FORMULA_ERROR_DEPENDENCY;
    DeleteVariantValue();
    CString strText;
    strText.Format("Error: error in %s",
                   static_cast<LPCSTR>(pDataManager->GetAlphabet()->FormatCell(ptCell.x, ptCell.y)));
    AssignString(strText);
}

void CExtFormulaGridCell::SetCrossReferenceError(CExtFormulaDataManager* pDataManager, const CPoint& ptCell,
                                                 const CPoint& ptPartner)
{
    // As in SetErrorInCell, the fields are written directly so that the text names this pair of
    // cells even if a dependency error was already set.
    m_pErrorItem = nullptr;
    m_nErrorCode = FORMULA_ERROR_DEPENDENCY;
    DeleteVariantValue();
    CExtFormulaAlphabet* pAlphabet = pDataManager->GetAlphabet();
    CString strText;
    strText.Format("Error: cross reference between %s and %s",
                   static_cast<LPCSTR>(pAlphabet->FormatCell(ptCell.x, ptCell.y)),
                   static_cast<LPCSTR>(pAlphabet->FormatCell(ptPartner.x, ptPartner.y)));
    AssignString(strText);
}

bool CExtFormulaGridCell::Parse(CExtFormulaDataManager* pDataManager)
{
    // The code of the last computation stays with its value: a parse alone
    // computes nothing. A formula that does not parse fails whenever it is
    // computed, so it shows that failure at once, whoever parsed it.
    DropParsedTree();
    if (!HasFormula())
        return false;
    // The parser belongs to the data manager and is shared by its cells, so the text is set right
    // before each parse.
    CExtFormulaParser* pParser = pDataManager->GetParser();
    pParser->SetText(m_strFormula);
    if (!pParser->Parse())
    {
        SetError(pParser->IsTooDeep() ? FORMULA_ERROR_TOO_DEEP : FORMULA_ERROR_SYNTAX);
        return false;
    }
    // From here the cell owns the tree, and DropParsedTree deletes it. The indexing manager is
    // told once the new tree is in place, after DropParsedTree told it about the old one.
    m_pParsedFormula = pParser->DetachRoot();
    if (m_pParsedFormula != nullptr && m_pIndexingManager != nullptr)
        m_pIndexingManager->OnFormulaTreeChanged(this);
    return m_pParsedFormula != nullptr;
}

bool CExtFormulaGridCell::IsEmptyCell() const
{
    // The order of the tests matters: a joined cell is not empty whatever it holds, and the
    // undefined mark wins over a formula. A formula whose shown text is empty still makes the cell
    // count as filled.
    if (GetJoin() != CSize(1, 1))
        return false;
    if ((GetStyleEx() & EGCSEX_UNDEFINED) != 0)
        return true;
    if (HasFormula())
        return false;
    CString strText;
    GetText(strText);
    return strText.IsEmpty();
}

void CExtFormulaGridCell::ResetParsedFormula()
{
    DropParsedTree();
    m_nErrorCode = FORMULA_ERROR_NONE;
}

void CExtFormulaGridCell::DropParsedTree()
{
    // The indexing manager is told while the old tree is still attached, so it can read the tree
    // before it is deleted.
    if (m_pParsedFormula != nullptr && m_pIndexingManager != nullptr)
        m_pIndexingManager->OnFormulaTreeChanged(this);
    delete m_pParsedFormula;
    m_pParsedFormula = nullptr;
    // The error item can point into the tree, since ComputeValue may set it to the root, so it
    // must not outlive it.
    m_pErrorItem = nullptr;
}

CExtFormulaItem* CExtFormulaGridCell::GetParsedFormula() const
{
    // The cell keeps ownership; the pointer is good until the formula text is changed or parsed
    // again.
    return m_pParsedFormula;
}

CExtFormulaItem* CExtFormulaGridCell::GetErrorItem() const
{
    return m_pErrorItem;
}

int CExtFormulaGridCell::GetErrorCode() const
{
    return m_nErrorCode;
}

// Computes the cell into value and answers whether that worked. A cell without a formula gives a
// copy of its own value, and a blank one stays blank. The result is not stored in the cell, so the
// caller has to do that, while a failure writes its message into the cell here.
bool CExtFormulaGridCell::ComputeValue(CExtFormulaCellMap& context, LONG nColumn, LONG nRow, CExtFormulaValue& value,
                                       CExtFormulaDataManager* pDataManager)
{
    value.Reset();
    // Entered before anything is evaluated, so the context passed down to the formula's references
    // already holds this cell.
    context[FormulaCellKey(nColumn, nRow)] = this;
    if (m_pParsedFormula == nullptr && !Parse(pDataManager))
    {
        if (!HasFormula())
        {
            VARIANT var;
            ::VariantInit(&var);
            GetVariant(var);
            value.m_cell.AssignVariant(var);
            ::VariantClear(&var);
            value.m_nKind = CExtFormulaValue::KIND_SINGLE;
            return true;
        }
        // The formula stays as typed, for editing; the cell shows why it
        // has no value (Parse set it): a syntax error, or a formula nested
        // past the parser's bounds.
        return false;
    }
    m_pErrorItem = nullptr;
    const int nError = m_pParsedFormula->Evaluate(context, value, pDataManager, &m_pErrorItem);
    if (nError != FORMULA_ERROR_NONE)
    {
        SetError(nError);
        return false;
    }
    if (value.m_nKind == CExtFormulaValue::KIND_RANGE)
    {
        // A formula such as "=B3" may evaluate to a range, and one cell of range can be read as a
        // value. Several cells, as in "=A1:A3", have no single value, so the whole formula is
        // marked as the error item.
        if (!value.m_ranges.IsSingleCell())
        {
            m_pErrorItem = m_pParsedFormula;
            SetError(FORMULA_ERROR_RANGE_RESULT);
            return false;
        }
        // Taken as a copy because EvaluateCell writes its result into the same value object that
        // holds the ranges.
        const CRect rcCell = value.m_ranges[0];
        if (!pDataManager->EvaluateCell(context, rcCell.left, rcCell.top, value))
        {
            SetError(FORMULA_ERROR_DEPENDENCY);
            return false;
        }
    }
    // A formula whose result is a blank (it reads a blank cell) gives 0: its
    // cell is not blank, and shows and is read as the number.
    if (value.GetValueType() == VT_EMPTY)
    {
        value.m_cell.AssignDouble(0.0);
        value.m_nKind = CExtFormulaValue::KIND_SINGLE;
    }
    // Succeeded: the failure of an earlier computation is over (every
    // caller stores the value).
    m_nErrorCode = FORMULA_ERROR_NONE;
    return true;
}

bool CExtFormulaGridCell::ComputeValue(LONG nColumn, LONG nRow, CExtFormulaValue& value,
                                       CExtFormulaDataManager* pDataManager)
{
    // Starts a computation of its own; a caller that goes on to the dependents needs the other
    // overload, to keep the context.
    CExtFormulaCellMap context;
    return ComputeValue(context, nColumn, nRow, value, pDataManager);
}

void CExtFormulaGridCell::GetReferencedRanges(CExtFormulaDataManager* pDataManager, CExtGridRangeSet& setRanges)
{
    setRanges.RemoveAll();
    // Nothing is parsed here, so a formula without a tree gives an empty set; parse it first if
    // its references matter.
    if (m_pParsedFormula == nullptr)
        return;
    CExtFormulaCellMap context;
    m_pParsedFormula->CollectReferencedRanges(context, pDataManager, setRanges);
}

bool CExtFormulaGridCell::ShiftFormula(CExtFormulaDataManager* pDataManager, LONG nColumnOffset, LONG nRowOffset,
                                       const CExtGridRangeSet* pFilter)
{
    if (nColumnOffset == 0 && nRowOffset == 0)
        return true;
    if (!HasFormula())
        return false;
    // A formula that does not parse cannot be shifted, and Parse has then already replaced the
    // shown value with the error.
    if (m_pParsedFormula == nullptr && !Parse(pDataManager))
        return false;
    m_pErrorItem = nullptr;
    CString strFormula(m_strFormula);
    m_pParsedFormula->ShiftReferences(pDataManager, strFormula, nColumnOffset, nRowOffset, pFilter);
    // The tree belongs to the text before the shift, so storing the new text drops it. The value
    // is not computed again here.
    FormulaText(strFormula, false);
    return true;
}

// ---- the formula grid's hooks ------------------------------------------------------------

void CExtFormulaGridCell::ApplyEditedText(HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                                          LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                          const RECT& rcCell, const RECT& rcEditor, LPCTSTR pszText, bool bSave)
{
    CExtFormulaGridWnd* pFormulaGrid = DYNAMIC_DOWNCAST(CExtFormulaGridWnd, pGrid);
    CExtFormulaDataManager* pDataManager = pFormulaGrid != nullptr ? pFormulaGrid->GetDataManager() : nullptr;
    // A cancelled edit, a column or row type other than 0, or a grid without a data manager takes
    // the base's way, with no formula handling.
    if (!bSave || nColType != 0 || nRowType != 0 || pDataManager == nullptr)
    {
        CExtGridCellVariant::ApplyEditedText(hWndEditor, pGrid, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                             nRowType, rcCellExtra, rcCell, rcEditor, pszText, bSave);
        return;
    }
    // An emptied editor does not count as unchanged: it goes on to StoreEnteredText and clears the
    // cell.
    if (pszText != nullptr && *pszText != '\0' && IsEditedTextUnchanged(pszText))
    {
        // The editor closed without a change (its text as it was given, or
        // as it showed the value it could not show whole): nothing is
        // stored. Typed again, a text the program set ("007", "TRUE",
        // "=1+1") would become another value, a date would lose its
        // fractions of a second and a text its lines after the first.
        pFormulaGrid->SetEditLeftUnchanged(true);
        pGrid->HookTextEdited(*this, hWndEditor, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, 0, 0, rcCellExtra,
                              rcCell, rcEditor, pszText, bSave);
        pFormulaGrid->SetEditLeftUnchanged(false);
        return;
    }
    if (StoreEnteredText(pDataManager, nColNo, nRowNo, pszText))
    {
        CExtFormulaCellMap context(10);
        CExtFormulaValue value;
        if (ComputeValue(context, nColNo, nRowNo, value, pDataManager))
        {
            VARIANT varValue;
            ::VariantInit(&varValue);
            value.m_cell.GetVariant(varValue);
            // Stored before the dependents are recalculated, so that they find the new value in
            // the cell. If the computation failed, the cell shows its error and the dependents are
            // recalculated all the same.
            AssignVariant(varValue);
            ::VariantClear(&varValue);
        }
        pDataManager->RecalculateDependents(context, nColNo, nRowNo, false);
        pGrid->OnInplaceEditCommitted(this, nColNo, nRowNo, 0, 0, hWndEditor != nullptr);
        return;
    }
    // The text is stored as typed; the grid is told as the base tells it,
    // without the base's conversion into the value's old type.
    pGrid->HookTextEdited(*this, hWndEditor, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, 0, 0, rcCellExtra, rcCell,
                          rcEditor, pszText, bSave);
}

bool CExtFormulaGridCell::StoreEnteredText(CExtFormulaDataManager* pDataManager, LONG nColNo, LONG nRowNo,
                                           LPCTSTR pszText)
{
    // The mark has to go first, because IsEmptyCell would otherwise call the cell empty despite
    // its new content.
    ModifyStyleEx(0, EGCSEX_UNDEFINED);
    if (pszText != nullptr && IsFormulaText(pszText))
    {
        pDataManager->UpdateFormulaCell(nColNo, nRowNo, this);
        CString strFormula(pszText);
        CExtFormulaParser* pParser = pDataManager->GetParser();
        pParser->SetText(strFormula);
        if (!pParser->Parse())
        {
            // A formula left open by one parenthesis is closed.
            const CString strCompleted = strFormula + ")";
            pParser->SetText(strCompleted);
            // One parenthesis is tried, no more: "=SUM(A1:A3" is stored with it added, while
            // "=((1+2" stays as typed and shows its error when computed. The tree of this trial is
            // not kept; ComputeValue parses the stored text again.
            if (pParser->Parse())
                strFormula = strCompleted;
        }
        pParser->SetText(nullptr);
        FormulaText(strFormula, false);
        return true;
    }
    m_strFormula.Empty();
    ResetParsedFormula();
    // A null cell tells the manager that this position no longer holds a formula.
    pDataManager->UpdateFormulaCell(nColNo, nRowNo, nullptr);
    // The text replaces the old value, whatever its type: a text typed over
    // a boolean or a date is typed as into a cell never used
    // (TypeEnteredValue), never converted into the old type.
    AssignString(pszText != nullptr ? pszText : "");
    return false;
}

void CExtFormulaGridCell::TypeEnteredValue()
{
    if (HasFormula())
        return;
    VARIANT varValue;
    ::VariantInit(&varValue);
    GetVariant(varValue);
    // The type is noted before the clear, which resets it; the cleared variant is then used again
    // to receive the typed value.
    const bool bText = varValue.vt == VT_BSTR;
    ::VariantClear(&varValue);
    if (!bText)
        return;
    CString strText;
    GetText(strText);
    // A text that reads as no other value stays the text it is.
    if (ReadFormulaEnteredValue(strText, varValue))
        AssignVariant(varValue);
    ::VariantClear(&varValue);
}

bool CExtFormulaGridCell::OnBeforeAccelCommand(DWORD dwCommand, CExtGridWnd* pGrid, CArchive* pArchive, LONG nColNo,
                                               LONG nRowNo)
{
    switch (dwCommand)
    {
    case GRID_COMMAND_CUT:
    case GRID_COMMAND_PASTE:
    case GRID_COMMAND_CLEAR:
    case GRID_COMMAND_DROP:
        break;
    default:
        return CExtGridCellVariant::OnBeforeAccelCommand(dwCommand, pGrid, pArchive, nColNo, nRowNo);
    }
    // Before any of these four commands the cell loses its formula, its value and its place among
    // the manager's formula cells, in whatever kind of grid it sits. A pasted or dropped formula
    // is registered again in OnAfterAccelCommand.
    m_strFormula.Empty();
    ResetParsedFormula();
    ResetValue();
    if (CExtFormulaGridWnd* pFormulaGrid = DYNAMIC_DOWNCAST(CExtFormulaGridWnd, pGrid))
    {
        if (CExtFormulaDataManager* pDataManager = pFormulaGrid->GetDataManager())
            pDataManager->UpdateFormulaCell(nColNo, nRowNo, nullptr);
    }
    return true;
}

bool CExtFormulaGridCell::OnAfterAccelCommand(DWORD dwCommand, CExtGridWnd* pGrid, CArchive* pArchive, LONG nColNo,
                                              LONG nRowNo)
{
    CExtGridCellVariant::OnAfterAccelCommand(dwCommand, pGrid, pArchive, nColNo, nRowNo);
    if (dwCommand != GRID_COMMAND_PASTE && dwCommand != GRID_COMMAND_DROP)
        return false;
    CExtFormulaGridWnd* pFormulaGrid = DYNAMIC_DOWNCAST(CExtFormulaGridWnd, pGrid);
    CExtFormulaDataManager* pDataManager = pFormulaGrid != nullptr ? pFormulaGrid->GetDataManager() : nullptr;
    if (pDataManager == nullptr)
        return false;
    // Registered according to what arrived, so a plain value also clears the position. The
    // references are shifted after that, by the offset of the command.
    pDataManager->UpdateFormulaCell(nColNo, nRowNo, HasFormula() ? this : nullptr);
    pFormulaGrid->ShiftCellFormula(nColNo, nRowNo, pFormulaGrid->GetAccelCommandOffset(), nullptr, false, false);
    return false;
}

bool CExtFormulaGridCell::OnSetCursor(CExtGridWnd* pGrid, const CExtGridHitTestInfo& htInfo)
{
    CExtFormulaGridWnd* pFormulaGrid = DYNAMIC_DOWNCAST(CExtFormulaGridWnd, pGrid);
    // The grid's formula cursor is used just over the inner area and when one is set; otherwise
    // the base chooses.
    if ((htInfo.m_dwAreaFlags & CExtGridHitTestInfo::HT_INNER) != 0 && pFormulaGrid != nullptr &&
        pFormulaGrid->m_hCursorFormulaCell != nullptr)
    {
        ::SetCursor(pFormulaGrid->m_hCursorFormulaCell);
        return true;
    }
    return CExtGridCellVariant::OnSetCursor(pGrid, htInfo);
}

HWND CExtFormulaGridCell::CreateInplaceEditor(CWnd* pWndParent, CExtGridWnd* pGrid, LONG nVisibleColNo,
                                              LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                              const RECT& rcCellExtra, const RECT& rcCell,
                                              const RECT& /*rcEditorUnadjusted*/, const RECT& rcEditor,
                                              LONG nLastEditedColNo, LONG nLastEditedRowNo)
{
    // The grid is passed on by reference below, so without one there is no editor.
    if (pGrid == nullptr)
        return nullptr;
    return CreateCellInplaceEditor<CExtFormulaInplaceEdit>(*this, pWndParent, *pGrid, nVisibleColNo, nVisibleRowNo,
                                                           nColNo, nRowNo, nColType, nRowType, rcCellExtra, rcCell,
                                                           rcEditor, nLastEditedColNo, nLastEditedRowNo);
}

bool CExtFormulaGridCell::IsItemColoredByGrid(CExtFormulaItem* pNode, CExtFormulaInplaceEdit* pEditor)
{
    if (pEditor == nullptr)
        return false;
    // The grid is reached through the editor, and a grid of another class colours no formula
    // items, so the answer is then false.
    CExtFormulaGridWnd* pGrid = DYNAMIC_DOWNCAST(CExtFormulaGridWnd, pEditor->m_pWndGrid);
    return pGrid != nullptr && pGrid->OnColorizeFormulaNode(pNode, pEditor);
}
