// CExtFormulaFunction and CExtFormulaFunctionSet: the spreadsheet's built-in
// functions and the set of them each data manager owns.
//
// A function holds no data: its name, parameter counts, category and help
// texts are answers of virtual operations, so one object serves every
// evaluation. CFFP<Base, min, max, category> answers the counts and the
// category (a maximum of -1: no upper bound). A call is checked by
// ValidateCall (the name written without parentheses, the argument count,
// empty and range arguments) before the function's Evaluate runs.
//
// Categories: 0 "Logical", 1 "Math & Trig", 2 "Statistical", 3 "Text",
// 4 "Date & Time", 5 "Lookup & Reference", 6 "Information"; any other id
// (the base class answers 1000) is "Unknown".
//
// Help texts (GetHelpText): index 0 the description, k the text of
// parameter k, -k its name; a function with an unbounded list answers its
// last index for every later parameter, and that name holds "%d" for a
// running number.
#pragma once

#include "framework/framework.h"
#include "toolkit/formula/formula_maps.h"
#include "toolkit/grid/data_provider.h"
#include "toolkit/grid/range_set.h"

class CExtFormulaDataManager;
class CExtFormulaItem;
class CExtFormulaValue;

class CExtFormulaFunction
{
public:
    enum e_category_t : int
    {
        CATEGORY_LOGICAL = 0,
        CATEGORY_MATH_TRIG = 1,
        CATEGORY_STATISTICAL = 2,
        CATEGORY_TEXT = 3,
        CATEGORY_DATE_TIME = 4,
        CATEGORY_LOOKUP_REF = 5,
        CATEGORY_INFORMATION = 6,
        CATEGORY_UNKNOWN = 1000,
    };

    CExtFormulaFunction() {}
    virtual ~CExtFormulaFunction() {}
    CExtFormulaFunction(const CExtFormulaFunction&) = delete;
    CExtFormulaFunction& operator=(const CExtFormulaFunction&) = delete;

    // The name in upper case.
    virtual LPCSTR GetName() const = 0;
    virtual int GetCategory() const;
    virtual CString GetCategoryName() const;
    // Whether the name may be written without parentheses: exactly when the
    // function takes no parameter.
    virtual bool CanUseAsIdentifier() const;
    virtual int GetMinParameterCount() const;
    // -1 for a list without an upper bound.
    virtual int GetMaxParameterCount() const;
    // Never a negative count; the fixed count exactly; else within the
    // bounds that exist.
    virtual bool CheckParameterCount(int nCount) const;
    virtual bool AcceptsEmptyValues() const;
    virtual bool AcceptsCellRanges() const;
    // Empties the text; the functions fill theirs.
    virtual void GetHelpText(int nIndex, CString& strText) const;
    // The name written without parentheses where that is not allowed
    // answers 6, a refused argument count 102; unless the function accepts
    // empty values or cell ranges, an empty argument answers 103 and a range
    // or an intersection 104 (each blaming the call node, whatever the slot
    // held). Then the result is reset and Evaluate answers.
    virtual int ValidateCall(CExtFormulaCellMap& context, CExtFormulaValue& result,
                             CExtFormulaDataManager* pDataManager, CExtFormulaItem* pCallNode,
                             CExtFormulaItem** ppErrorNode);
    // The function's value. Until a function is built it answers "Function
    // is not implemented." (101), blaming the call node when the slot is
    // empty.
    virtual int Evaluate(CExtFormulaCellMap& context, CExtFormulaValue& result, CExtFormulaDataManager* pDataManager,
                         CExtFormulaItem* pCallNode, CExtFormulaItem** ppErrorNode);

    // The minimum when it equals the maximum, else -1.
    int GetFixedParameterCount() const;
    CString GetDescription() const;
    // The name of parameter k; past the last parameter of an unbounded list
    // the last one's.
    CString GetParameterName(int k) const;

    // The name of a category id.
    static CString CategoryName(int nCategory);

    // The walk of one range argument of a statistical function: the
    // provider's cells inside the argument's ranges, each handed to the
    // function's callback in formula (data-area) coordinates.
    class for_each_FF_t : public CExtGridDataProvider::IDataProviderForEachCallBack
    {
    public:
        for_each_FF_t(CExtFormulaCellMap& context, CExtFormulaDataManager* pDataManager, CExtFormulaItem* pCallNode,
                      const CExtGridRangeSet& rangeSet, CExtGridDataProvider::IDataProviderForEachCallBack* pCallBack,
                      double* pAccumulator, INT_PTR nArgument);
        // Subtracts the outer counts and calls the function back with the
        // argument's own range set.
        bool OnWalkCell(LPVOID pParam, CExtGridCell* pCell, ULONG nWalkIndex, ULONG nColNo, ULONG nRowNo,
                        const CExtGridRangeSet& rangeSet) override;
        ~for_each_FF_t() override {}

        enum : DWORD
        {
            FLAG_VALUE_TAKEN = 0x1,
        };

        CExtFormulaCellMap& m_context;
        CExtFormulaDataManager* m_pDataManager;
        CExtGridDataProvider* m_pDataProvider;
        CExtFormulaItem* m_pCallNode;
        ULONG m_nOuterColumns;
        ULONG m_nOuterRows;
        CExtGridRangeSet m_rangeSetShifted; // in the provider's coordinates
        const CExtGridRangeSet& m_rangeSet;
        CExtGridDataProvider::IDataProviderForEachCallBack* m_pCallBack;
        ULONG m_nWalkIndex;
        ULONG m_nColNo;
        ULONG m_nRowNo;
        int m_nError;
        CExtFormulaItem* m_pErrorNode;
        double* m_pAccumulator;
        INT_PTR m_nArgument;
        DWORD m_dwFlags;
        LONG m_nCounted; // cells taken that are not blank
    };

protected:
    // Evaluates the call's arguments in order into the array (one value for
    // each), stopping at the first failure; with a target type each value
    // is converted right after its evaluation, and a failed conversion
    // answers nConversionError, blaming the argument, even when the
    // argument's own evaluation failed. An array that cannot be had answers
    // "Not enough memory." (2), blaming the call node. The caller deletes
    // the array (delete[]) whatever the answer.
    int EvaluateArguments(CExtFormulaCellMap& context, CExtFormulaDataManager* pDataManager, CExtFormulaItem* pCallNode,
                          CExtFormulaItem** ppErrorNode, CExtFormulaValue*& pArguments, VARTYPE vtTarget = VT_EMPTY,
                          int nConversionError = 0);
};

template <class BASE, int nMinParameterCount, int nMaxParameterCount, int nCategory>
class CFFP : public BASE
{
public:
    int GetCategory() const override { return nCategory; }
    int GetMinParameterCount() const override { return nMinParameterCount; }
    int GetMaxParameterCount() const override { return nMaxParameterCount; }
};

// One parameter of a category: the base of the one-argument predicates.
template <class BASE, int nCategory>
class CFFPCC1T : public CFFP<BASE, 1, 1, nCategory>
{};
template <int nCategory>
class CFFPCC1 : public CFFPCC1T<class CExtFormulaFunction, nCategory>
{};

// The function set: one object per name, owned, found by the exact
// (upper-case) name.
class CExtFormulaFunctionSet
{
public:
    CExtFormulaFunctionSet();
    virtual ~CExtFormulaFunctionSet();
    CExtFormulaFunctionSet(const CExtFormulaFunctionSet&) = delete;
    CExtFormulaFunctionSet& operator=(const CExtFormulaFunctionSet&) = delete;

    // Case-sensitive; null for a null name.
    virtual CExtFormulaFunction* Lookup(LPCSTR pszName) const;
    // A null function: false. A name already stored: the function is not
    // stored (it stays the caller's) and the answer is !bFailOnDuplicate.
    // Else the set owns it.
    virtual bool Register(CExtFormulaFunction* pFunction, bool bFailOnDuplicate = true);
    virtual bool Unregister(LPCSTR pszName);
    virtual void RemoveAll();
    // -1: every function; else those of the category.
    virtual int GetCount(int nCategory = -1) const;
    virtual POSITION GetStartPosition() const;
    // The next function (of the category, unless -1); the position is null
    // after the last one of the category, so a loop while it is not null
    // visits exactly them, in the map's order.
    virtual CExtFormulaFunction* GetNext(POSITION& pos, int nCategory = -1) const;
    // Makes and registers the functions of one category in their order; the
    // first that fails ends it with false. Other ids make nothing (true).
    virtual bool RegisterCategory(int nCategory, bool bFailOnDuplicate = true);
    // Categories 0 to 6 in order, until one fails.
    virtual bool RegisterAll(bool bFailOnDuplicate = true);
    // Every built-in function, afresh.
    virtual void Reset();

    // Numeric functions of no, one and two operands: the argument handling
    // is the base's, Compute the function's kernel (0 or an error code).
    class FF_MathTrig__impl0 : public CExtFormulaFunction
    {
    public:
        int Evaluate(CExtFormulaCellMap& context, CExtFormulaValue& result, CExtFormulaDataManager* pDataManager,
                     CExtFormulaItem* pCallNode, CExtFormulaItem** ppErrorNode) override;
        virtual int Compute(double& dResult) = 0;
    };
    class FF_MathTrig__impl1 : public CExtFormulaFunction
    {
    public:
        int Evaluate(CExtFormulaCellMap& context, CExtFormulaValue& result, CExtFormulaDataManager* pDataManager,
                     CExtFormulaItem* pCallNode, CExtFormulaItem** ppErrorNode) override;
        virtual int Compute(double& dResult, double x) = 0;
    };
    class FF_MathTrig__impl2 : public CExtFormulaFunction
    {
    public:
        int Evaluate(CExtFormulaCellMap& context, CExtFormulaValue& result, CExtFormulaDataManager* pDataManager,
                     CExtFormulaItem* pCallNode, CExtFormulaItem** ppErrorNode) override;
        virtual int Compute(double& dResult, double x, double y) = 0;
    };

    // The one-argument information predicates: the argument is evaluated;
    // a failure goes to OnArgumentError, a value to CheckValue; the answer
    // is stored as a logical value when the code is 0.
    class FF_Info__impl_check_1 : public CFFPCC1<6>
    {
    public:
        int Evaluate(CExtFormulaCellMap& context, CExtFormulaValue& result, CExtFormulaDataManager* pDataManager,
                     CExtFormulaItem* pCallNode, CExtFormulaItem** ppErrorNode) override;
        // Base: blames the argument (when the slot is empty) and passes the
        // code on.
        virtual int OnArgumentError(int nError, bool& bAnswer, CExtFormulaValue& result,
                                    CExtFormulaDataManager* pDataManager, CExtFormulaItem* pArgument,
                                    CExtFormulaItem** ppErrorNode);
        virtual int CheckValue(bool& bAnswer, CExtFormulaValue& value, CExtFormulaDataManager* pDataManager,
                               CExtFormulaItem* pArgument, CExtFormulaItem** ppErrorNode) = 0;
    };

    // The built-in functions, FF_<category>_<NAME>, each on CFFP with its
    // parameter counts and category (or on its family's base). A function
    // still listed with EXT_FORMULA_FUNCTION is not built.
#define EXT_FORMULA_FUNCTION(word, name, min, max, category)                        \
    class FF_##word##_##name : public CFFP<CExtFormulaFunction, min, max, category> \
    {                                                                               \
    public:                                                                         \
        LPCSTR GetName() const override { return #name; }                           \
    };
#define EXT_FORMULA_FUNCTION_NOT_IDENTIFIER(word, name, min, max, category)         \
    class FF_##word##_##name : public CFFP<CExtFormulaFunction, min, max, category> \
    {                                                                               \
    public:                                                                         \
        LPCSTR GetName() const override { return #name; }                           \
        bool CanUseAsIdentifier() const override { return false; }                  \
    };
#define EXT_FORMULA_FUNCTION_BUILT(word, name, min, max, category)                                                \
    class FF_##word##_##name : public CFFP<CExtFormulaFunction, min, max, category>                               \
    {                                                                                                             \
    public:                                                                                                       \
        LPCSTR GetName() const override { return #name; }                                                         \
        void GetHelpText(int nIndex, CString& strText) const override;                                            \
        int Evaluate(CExtFormulaCellMap& context, CExtFormulaValue& result, CExtFormulaDataManager* pDataManager, \
                     CExtFormulaItem* pCallNode, CExtFormulaItem** ppErrorNode) override;                         \
    };
#define EXT_FORMULA_FUNCTION_BUILT_NOT_IDENTIFIER(word, name, min, max, category)                                 \
    class FF_##word##_##name : public CFFP<CExtFormulaFunction, min, max, category>                               \
    {                                                                                                             \
    public:                                                                                                       \
        LPCSTR GetName() const override { return #name; }                                                         \
        bool CanUseAsIdentifier() const override { return false; }                                                \
        void GetHelpText(int nIndex, CString& strText) const override;                                            \
        int Evaluate(CExtFormulaCellMap& context, CExtFormulaValue& result, CExtFormulaDataManager* pDataManager, \
                     CExtFormulaItem* pCallNode, CExtFormulaItem** ppErrorNode) override;                         \
    };
#define EXT_FORMULA_FUNCTION_MATH0(name, identifier)                    \
    class FF_MathTrig_##name : public CFFP<FF_MathTrig__impl0, 0, 0, 1> \
    {                                                                   \
    public:                                                             \
        LPCSTR GetName() const override { return #name; }               \
        bool CanUseAsIdentifier() const override { return identifier; } \
        void GetHelpText(int nIndex, CString& strText) const override;  \
        int Compute(double& dResult) override;                          \
    };
#define EXT_FORMULA_FUNCTION_MATH1(name)                                \
    class FF_MathTrig_##name : public CFFP<FF_MathTrig__impl1, 1, 1, 1> \
    {                                                                   \
    public:                                                             \
        LPCSTR GetName() const override { return #name; }               \
        void GetHelpText(int nIndex, CString& strText) const override;  \
        int Compute(double& dResult, double x) override;                \
    };
#define EXT_FORMULA_FUNCTION_MATH2(name)                                \
    class FF_MathTrig_##name : public CFFP<FF_MathTrig__impl2, 2, 2, 1> \
    {                                                                   \
    public:                                                             \
        LPCSTR GetName() const override { return #name; }               \
        void GetHelpText(int nIndex, CString& strText) const override;  \
        int Compute(double& dResult, double x, double y) override;      \
    };
#define EXT_FORMULA_FUNCTION_INFO_CHECK(name)                                                        \
    class FF_Info_##name : public FF_Info__impl_check_1                                              \
    {                                                                                                \
    public:                                                                                          \
        LPCSTR GetName() const override { return #name; }                                            \
        void GetHelpText(int nIndex, CString& strText) const override;                               \
        int CheckValue(bool& bAnswer, CExtFormulaValue& value, CExtFormulaDataManager* pDataManager, \
                       CExtFormulaItem* pArgument, CExtFormulaItem** ppErrorNode) override;          \
    };
#define EXT_FORMULA_FUNCTION_INFO_ISERROR(name)                                                                        \
    class FF_Info_##name : public FF_Info__impl_check_1                                                                \
    {                                                                                                                  \
    public:                                                                                                            \
        LPCSTR GetName() const override { return #name; }                                                              \
        void GetHelpText(int nIndex, CString& strText) const override;                                                 \
        int OnArgumentError(int nError, bool& bAnswer, CExtFormulaValue& result, CExtFormulaDataManager* pDataManager, \
                            CExtFormulaItem* pArgument, CExtFormulaItem** ppErrorNode) override;                       \
        int CheckValue(bool& bAnswer, CExtFormulaValue& value, CExtFormulaDataManager* pDataManager,                   \
                       CExtFormulaItem* pArgument, CExtFormulaItem** ppErrorNode) override;                            \
    };
#define EXT_FORMULA_FUNCTION_INFO_AS_ISERROR(name)        \
    class FF_Info_##name : public FF_Info_ISERROR         \
    {                                                     \
    public:                                               \
        LPCSTR GetName() const override { return #name; } \
    };
#define EXT_FORMULA_FUNCTION_STATISTICAL(name)                                                                    \
    class FF_Statistical_##name : public CFFP<CExtFormulaFunction, 1, -1, 2>,                                     \
                                  public CExtGridDataProvider::IDataProviderForEachCallBack                       \
    {                                                                                                             \
    public:                                                                                                       \
        LPCSTR GetName() const override { return #name; }                                                         \
        bool AcceptsEmptyValues() const override { return true; }                                                 \
        void GetHelpText(int nIndex, CString& strText) const override;                                            \
        int Evaluate(CExtFormulaCellMap& context, CExtFormulaValue& result, CExtFormulaDataManager* pDataManager, \
                     CExtFormulaItem* pCallNode, CExtFormulaItem** ppErrorNode) override;                         \
        bool OnWalkCell(LPVOID pParam, CExtGridCell* pCell, ULONG nWalkIndex, ULONG nColNo, ULONG nRowNo,         \
                        const CExtGridRangeSet& rangeSet) override;                                               \
    };
#include "toolkit/formula/formula_function_list.h"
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

protected:
    CMapStringToPtr m_mapFunctions; // name -> owned CExtFormulaFunction
};
