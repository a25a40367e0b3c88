/*
 * Builds the set of built-in formula functions, hands them out by name or category, and supplies
 * the default behaviour that a function inherits. One list header is expanded here into a table of
 * makers, from which the set creates its objects; the set owns what it stores and deletes it on
 * removal. A call enters through ValidateCall, which checks its form and arguments and then passes
 * it to the virtual Evaluate, whose implementations can use EvaluateArguments to compute their
 * operands. Errors travel as integer codes, with the node at fault returned through an optional
 * slot.
 */
#include "toolkit/formula/formula_function.h"

#include "toolkit/formula/formula_errors.h"
#include "toolkit/formula/formula_item.h"
#include "toolkit/formula/formula_value.h"

#include <new>

namespace {

// One row of the table: the category is kept beside the maker so that RegisterCategory can select
// rows without creating an object first.
struct FormulaFunctionFactory
{
    int nCategory;
    CExtFormulaFunction* (*pfnMake)();
};

// The list header is expanded twice, into classes by the class declaration and into table rows
// here, so a new kind of entry needs a macro in both places. The counts are dropped because the
// class already carries them. A lambda without captures converts to the plain function pointer of
// the row.
#define EXT_FORMULA_FUNCTION(word, name, min, max, category) \
    {category, []() -> CExtFormulaFunction* { return new CExtFormulaFunctionSet::FF_##word##_##name; }},
#define EXT_FORMULA_FUNCTION_NOT_IDENTIFIER EXT_FORMULA_FUNCTION
#define EXT_FORMULA_FUNCTION_BUILT EXT_FORMULA_FUNCTION
#define EXT_FORMULA_FUNCTION_BUILT_NOT_IDENTIFIER EXT_FORMULA_FUNCTION
// The family forms carry no category in the list, so the number is written here and must equal the
// one the class answers: RegisterCategory selects by the row, while GetCount and GetNext ask the
// object.
#define EXT_FORMULA_FUNCTION_MATH0(name, identifier) EXT_FORMULA_FUNCTION(MathTrig, name, 0, 0, 1)
#define EXT_FORMULA_FUNCTION_MATH1(name) EXT_FORMULA_FUNCTION(MathTrig, name, 1, 1, 1)
#define EXT_FORMULA_FUNCTION_MATH2(name) EXT_FORMULA_FUNCTION(MathTrig, name, 2, 2, 1)
#define EXT_FORMULA_FUNCTION_INFO_CHECK(name) EXT_FORMULA_FUNCTION(Info, name, 1, 1, 6)
#define EXT_FORMULA_FUNCTION_INFO_ISERROR(name) EXT_FORMULA_FUNCTION(Info, name, 1, 1, 6)
#define EXT_FORMULA_FUNCTION_INFO_AS_ISERROR(name) EXT_FORMULA_FUNCTION(Info, name, 1, 1, 6)
#define EXT_FORMULA_FUNCTION_STATISTICAL(name) EXT_FORMULA_FUNCTION(Statistical, name, 1, -1, 2)

// Every built-in function, by category in the order of registration.
const FormulaFunctionFactory g_formulaFunctionFactories[] = {
#include "toolkit/formula/formula_function_list.h"
};

#undef EXT_FORMULA_FUNCTION
#undef EXT_FORMULA_FUNCTION_NOT_IDENTIFIER
#undef EXT_FORMULA_FUNCTION_BUILT
#undef EXT_FORMULA_FUNCTION_BUILT_NOT_IDENTIFIER
#undef EXT_FORMULA_FUNCTION_MATH0
#undef EXT_FORMULA_FUNCTION_MATH1
#undef EXT_FORMULA_FUNCTION_MATH2
#undef EXT_FORMULA_FUNCTION_INFO_CHECK
#undef EXT_FORMULA_FUNCTION_INFO_ISERROR
#undef EXT_FORMULA_FUNCTION_INFO_AS_ISERROR
#undef EXT_FORMULA_FUNCTION_STATISTICAL

// Fills the slot only while it is empty, so a node already blamed deeper in the expression
// survives as the error passes outwards.
void BlameFormulaCall(CExtFormulaItem** ppErrorNode, CExtFormulaItem* pItem)
{
    if (ppErrorNode != nullptr && *ppErrorNode == nullptr)
        *ppErrorNode = pItem;
}

} // namespace

// ---- CExtFormulaFunction ----------------------------------------------------------------

int CExtFormulaFunction::GetCategory() const
{
    return CATEGORY_UNKNOWN;
}

CString CExtFormulaFunction::CategoryName(int nCategory)
{
    switch (nCategory)
    {
    case CATEGORY_LOGICAL:
        return "Logical";
    case CATEGORY_MATH_TRIG:
        return "Math & Trig";
    case CATEGORY_STATISTICAL:
        return "Statistical";
    case CATEGORY_TEXT:
        return "Text";
    case CATEGORY_DATE_TIME:
        return "Date & Time";
    case CATEGORY_LOOKUP_REF:
        return "Lookup & Reference";
    case CATEGORY_INFORMATION:
        return "Information";
    default:
        return "Unknown";
    }
}

CString CExtFormulaFunction::GetCategoryName() const
{
    return CategoryName(GetCategory());
}

bool CExtFormulaFunction::CanUseAsIdentifier() const
{
    // Optional parameters rule this out: counts of 0 to 1 give a fixed count of -1, so the bare
    // name is refused although a call with no arguments passes the count check.
    return GetFixedParameterCount() == 0;
}

// Together with the maximum of 0 below, this makes a function that overrides neither count one
// that takes no arguments.
int CExtFormulaFunction::GetMinParameterCount() const
{
    return 0;
}

int CExtFormulaFunction::GetMaxParameterCount() const
{
    return 0;
}

bool CExtFormulaFunction::CheckParameterCount(int nCount) const
{
    if (nCount < 0)
        return false;
    const int nFixed = GetFixedParameterCount();
    if (nFixed >= 0)
        return nCount == nFixed;
    // Reached only when the two bounds differ. A negative bound is not tested: with 1 and -1, a
    // count of 0 is refused while 1 and 200 both pass.
    const int nMin = GetMinParameterCount();
    const int nMax = GetMaxParameterCount();
    if (nMin >= 0 && nCount < nMin)
        return false;
    if (nMax >= 0 && nCount > nMax)
        return false;
    return true;
}

bool CExtFormulaFunction::AcceptsEmptyValues() const
{
    return false;
}

bool CExtFormulaFunction::AcceptsCellRanges() const
{
    return false;
}

void CExtFormulaFunction::GetHelpText(int /*nIndex*/, CString& strText) const
{
    strText.Empty();
}

int CExtFormulaFunction::ValidateCall(CExtFormulaCellMap& context, CExtFormulaValue& result,
                                      CExtFormulaDataManager* pDataManager, CExtFormulaItem* pCallNode,
                                      CExtFormulaItem** ppErrorNode)
{
    // Overwrites the slot even when it is filled, unlike BlameFormulaCall, because these failures
    // concern the form of the call itself and no argument has been evaluated yet.
    auto fail = [ppErrorNode, pCallNode](int nError) {
        if (ppErrorNode != nullptr)
            *ppErrorNode = pCallNode;
        return nError;
    };
    if (pCallNode->m_nKind == CExtFormulaItem::KIND_IDENTIFIER && !CanUseAsIdentifier())
        return fail(FORMULA_ERROR_FUNCTION_AS_IDENTIFIER);
    const INT_PTR nCount = pCallNode->GetChildCount();
    if (!CheckParameterCount(static_cast<int>(nCount)))
        return fail(FORMULA_ERROR_PARAMETER_COUNT);
    // Either answer alone switches off both tests. The statistical functions override only
    // AcceptsEmptyValues, and that already lets ranges through to their Evaluate, which then has
    // to deal with both kinds itself.
    if (!AcceptsEmptyValues() && !AcceptsCellRanges())
    {
        for (INT_PTR nIndex = 0; nIndex < nCount; ++nIndex)
        {
            const UINT nKind = pCallNode->GetChild(nIndex)->m_nKind;
            if (nKind == CExtFormulaItem::KIND_EMPTY)
                return fail(FORMULA_ERROR_EMPTY_PARAMETER);
            if (nKind == CExtFormulaItem::KIND_RANGE || nKind == CExtFormulaItem::KIND_INTERSECTION)
                return fail(FORMULA_ERROR_RANGE_PARAMETER);
        }
    }
    // Done after the checks, so a refused call leaves the caller's result as it was.
    result.Reset();
    return Evaluate(context, result, pDataManager, pCallNode, ppErrorNode);
}

int CExtFormulaFunction::Evaluate(CExtFormulaCellMap& /*context*/, CExtFormulaValue& /*result*/,
                                  CExtFormulaDataManager* /*pDataManager*/, CExtFormulaItem* pCallNode,
                                  CExtFormulaItem** ppErrorNode)
{
    BlameFormulaCall(ppErrorNode, pCallNode);
    return FORMULA_ERROR_NOT_IMPLEMENTED;
}

int CExtFormulaFunction::GetFixedParameterCount() const
{
    // An unbounded list such as 1 and -1 differs in its bounds and answers -1, which callers read
    // as "not fixed".
    const int nMin = GetMinParameterCount();
    return nMin == GetMaxParameterCount() ? nMin : -1;
}

CString CExtFormulaFunction::GetDescription() const
{
    CString strText;
    GetHelpText(0, strText);
    return strText;
}

CString CExtFormulaFunction::GetParameterName(int k) const
{
    // Clamps k to the last parameter that has a text, then asks for the negative index that stands
    // for a name. With counts 1 and -1, k = 4 becomes 1 and index -1 is asked for; with counts 2
    // and 2, k = 5 becomes 2 and index -2.
    const int nMin = GetMinParameterCount();
    const int nMax = GetMaxParameterCount();
    int b = k;
    if (nMax == -1)
    {
        if (nMin >= 0 && nMin < k)
            b = nMin;
    }
    else if (nMax < k)
    {
        b = nMax;
    }
    CString strText;
    GetHelpText(-b, strText);
    return strText;
}

int CExtFormulaFunction::EvaluateArguments(CExtFormulaCellMap& context, CExtFormulaDataManager* pDataManager,
                                           CExtFormulaItem* pCallNode, CExtFormulaItem** ppErrorNode,
                                           CExtFormulaValue*& pArguments, VARTYPE vtTarget, int nConversionError)
{
    // Cleared first so that the caller's delete[] is harmless when the allocation fails.
    pArguments = nullptr;
    const INT_PTR nCount = pCallNode->GetChildCount();
    // The nothrow form turns a failed allocation into a null pointer and so into an error code. At
    // least one element is requested, even for a call without arguments.
    pArguments = new (std::nothrow) CExtFormulaValue[nCount > 0 ? nCount : 1];
    if (pArguments == nullptr)
    {
        if (ppErrorNode != nullptr)
            *ppErrorNode = pCallNode;
        return FORMULA_ERROR_NO_MEMORY;
    }
    for (INT_PTR nIndex = 0; nIndex < nCount; ++nIndex)
    {
        CExtFormulaItem* pArgument = pCallNode->GetChild(nIndex);
        int nError = pArgument->Evaluate(context, pArguments[nIndex], pDataManager, ppErrorNode);
        // Tested before nError, so the order matters: a failed evaluation whose value still
        // converts goes on to report its own code below, while one whose value does not convert
        // reports nConversionError. VT_EMPTY means no conversion is wanted.
        if (vtTarget != VT_EMPTY && !pArguments[nIndex].m_cell.ChangeValueType(vtTarget))
        {
            // The conversion's code replaces the argument's own.
            if (ppErrorNode != nullptr)
                *ppErrorNode = pArgument;
            return nConversionError;
        }
        if (nError != FORMULA_ERROR_NONE)
        {
            BlameFormulaCall(ppErrorNode, pArgument);
            return nError;
        }
    }
    return FORMULA_ERROR_NONE;
}

// ---- CExtFormulaFunctionSet -------------------------------------------------------------

CExtFormulaFunctionSet::CExtFormulaFunctionSet() : m_mapFunctions(10) {}

CExtFormulaFunctionSet::~CExtFormulaFunctionSet()
{
    // A virtual call made in a destructor reaches this class's own version, so an override of
    // RemoveAll in a derived class does not run here.
    RemoveAll();
}

CExtFormulaFunction* CExtFormulaFunctionSet::Lookup(LPCSTR pszName) const
{
    void* pValue = nullptr;
    if (pszName == nullptr || !m_mapFunctions.Lookup(pszName, pValue))
        return nullptr;
    // The map holds untyped pointers, so this cast is right only because Register stores a
    // CExtFormulaFunction pointer. Storing the address of a derived class with several bases, as
    // the statistical ones have, could give a different address.
    return static_cast<CExtFormulaFunction*>(pValue);
}

bool CExtFormulaFunctionSet::Register(CExtFormulaFunction* pFunction, bool bFailOnDuplicate)
{
    if (pFunction == nullptr)
        return false;
    LPCSTR pszName = pFunction->GetName();
    if (pszName == nullptr)
        return false;
    // True therefore does not prove that the set took the object: with bFailOnDuplicate false a
    // duplicate also answers true, and the caller must compare Lookup's answer with its own
    // pointer to know who owns it.
    if (Lookup(pszName) != nullptr)
        return !bFailOnDuplicate;
    m_mapFunctions.SetAt(pszName, pFunction);
    return true;
}

bool CExtFormulaFunctionSet::Unregister(LPCSTR pszName)
{
    CExtFormulaFunction* pFunction = Lookup(pszName);
    if (pFunction == nullptr)
        return false;
    // The entry goes before the object, so the map does not hold a pointer to a deleted function.
    m_mapFunctions.RemoveKey(pszName);
    delete pFunction;
    return true;
}

void CExtFormulaFunctionSet::RemoveAll()
{
    // Deleting the objects does not disturb the walk, since the map holds only their addresses;
    // the entries themselves are dropped together afterwards.
    POSITION pos = m_mapFunctions.GetStartPosition();
    while (pos != nullptr)
    {
        CString strName;
        void* pValue = nullptr;
        m_mapFunctions.GetNextAssoc(pos, strName, pValue);
        delete static_cast<CExtFormulaFunction*>(pValue);
    }
    m_mapFunctions.RemoveAll();
}

int CExtFormulaFunctionSet::GetCount(int nCategory) const
{
    if (nCategory == -1)
        return static_cast<int>(m_mapFunctions.GetCount());
    int nCount = 0;
    POSITION pos = m_mapFunctions.GetStartPosition();
    while (pos != nullptr)
    {
        CString strName;
        void* pValue = nullptr;
        m_mapFunctions.GetNextAssoc(pos, strName, pValue);
        if (static_cast<CExtFormulaFunction*>(pValue)->GetCategory() == nCategory)
            ++nCount;
    }
    return nCount;
}

POSITION CExtFormulaFunctionSet::GetStartPosition() const
{
    // Not filtered by category: in a filled map it is non-null even when the wanted category has
    // no function. The first GetNext then runs to the end and answers null, so a loop over a
    // category must allow for that.
    return m_mapFunctions.GetStartPosition();
}

CExtFormulaFunction* CExtFormulaFunctionSet::GetNext(POSITION& pos, int nCategory) const
{
    while (pos != nullptr)
    {
        CString strName;
        void* pValue = nullptr;
        m_mapFunctions.GetNextAssoc(pos, strName, pValue);
        CExtFormulaFunction* pFunction = static_cast<CExtFormulaFunction*>(pValue);
        if (nCategory == -1)
            return pFunction;
        if (pFunction->GetCategory() != nCategory)
            continue;
        // Looks ahead so that the position ends with the category's last.
        POSITION posAhead = pos;
        // Example for category 1 with map order A(1), B(2), C(1), D(2): the first call returns A
        // and leaves the position at B, since C still follows. The second skips B, returns C,
        // finds only D ahead and sets the position to null. The scan works on a copy, so the real
        // position stays just after the returned function.
        bool bMore = false;
        while (posAhead != nullptr && !bMore)
        {
            m_mapFunctions.GetNextAssoc(posAhead, strName, pValue);
            bMore = static_cast<CExtFormulaFunction*>(pValue)->GetCategory() == nCategory;
        }
        if (!bMore)
            pos = nullptr;
        return pFunction;
    }
    return nullptr;
}

bool CExtFormulaFunctionSet::RegisterCategory(int nCategory, bool bFailOnDuplicate)
{
    // Walks the whole table, so the order within a category is that of the list. Functions
    // registered before a failure stay in the set.
    for (const FormulaFunctionFactory& factory : g_formulaFunctionFactories)
    {
        if (factory.nCategory != nCategory)
            continue;
        CExtFormulaFunction* pFunction = nullptr;
        try
        {
            pFunction = factory.pfnMake();
            if (!Register(pFunction, bFailOnDuplicate))
            {
                delete pFunction;
                return false;
            }
            // With bFailOnDuplicate false, Register answers true for a name already taken; Lookup
            // then finds the older object, and the new one has to be deleted here.
            if (Lookup(pFunction->GetName()) != pFunction)
                delete pFunction; // a duplicate left to the caller: here, to no one
        }
        catch (CException* pException)
        {
            // An MFC exception caught by pointer is released through its own Delete, not with the
            // delete operator.
            pException->Delete();
            return false;
        }
    }
    return true;
}

bool CExtFormulaFunctionSet::RegisterAll(bool bFailOnDuplicate)
{
    // Relies on the category ids being consecutive from the first to the last; CATEGORY_UNKNOWN
    // lies outside the loop.
    for (int nCategory = CExtFormulaFunction::CATEGORY_LOGICAL; nCategory <= CExtFormulaFunction::CATEGORY_INFORMATION;
         ++nCategory)
    {
        if (!RegisterCategory(nCategory, bFailOnDuplicate))
            return false;
    }
    return true;
}

void CExtFormulaFunctionSet::Reset()
{
    // Empties the set first, since otherwise the first name still stored would count as a
    // duplicate and end the registration. Functions added by others are dropped too, and pointers
    // or positions obtained earlier become invalid.
    RemoveAll();
    RegisterAll(true);
}
