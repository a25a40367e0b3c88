// The function framework: the registry of built-in functions (counts,
// categories, lookup, walking one category, registering twice), parameter
// counts, the help-text protocol, call validation over the real registry
// and the argument array.
#include <gtest/gtest.h>

#include "tests/toolkit/formula/test_data_manager.h"
#include "toolkit/formula/formula_errors.h"
#include "toolkit/formula/formula_function.h"
#include "toolkit/formula/formula_item.h"
#include "toolkit/formula/formula_parser.h"
#include "toolkit/formula/formula_value.h"

#include <memory>
#include <set>
#include <string>

namespace {

// Checks the registry of functions, the parameter counts and help texts of a single function, and
// the outcome of calling functions from a formula. The registry tests fill a
// CExtFormulaFunctionSet with Reset, then count, walk, look up, add and remove. The call tests
// parse a formula, detach its tree and evaluate it against the manager's own function set, or hand
// ValidateCall nodes built by hand. Two small functions defined here serve the help text and
// argument tests. The total of 89 and the category counts are written out, so adding or removing a
// built-in function means changing them too.
TEST(FormulaFunctionSet, CountsAndCategories)
{
    CExtFormulaFunctionSet set;
    EXPECT_EQ(0, set.GetCount());
    set.Reset();
    // A category of -1 means all of them; the counts in the table below add up to the same 89 (7 +
    // 34 + 4 + 17 + 14 + 1 + 12).
    EXPECT_EQ(89, set.GetCount(-1));
    const struct
    {
        int nCategory;
        int nCount;
        const char* pszName;
    } categories[] = {
        {0, 7, "Logical"},      {1, 34, "Math & Trig"},       {2, 4, "Statistical"},  {3, 17, "Text"},
        {4, 14, "Date & Time"}, {5, 1, "Lookup & Reference"}, {6, 12, "Information"}, {9, 0, "Unknown"},
        {1000, 0, "Unknown"},   {-2, 0, "Unknown"},
    };
    for (const auto& c : categories)
    {
        SCOPED_TRACE(c.nCategory);
        EXPECT_EQ(c.nCount, set.GetCount(c.nCategory));
        EXPECT_EQ(c.pszName, std::string(CExtFormulaFunction::CategoryName(c.nCategory)));
    }

    // Each category walked alone visits exactly its functions, each once.
    int nWalked = 0;
    // Gathers the names over the separate category walks. With 89 visits and 89 different names,
    // no function can have been met in two categories.
    std::set<std::string> names;
    // The first pass, -1, walks everything; the last ones, from 7 on, find no function at all.
    for (int nCategory = -1; nCategory <= 9; ++nCategory)
    {
        SCOPED_TRACE(nCategory);
        int nVisited = 0;
        POSITION pos = set.GetStartPosition();
        while (pos != nullptr)
        {
            // The start position is taken without regard to category, so it can be non-null when
            // nothing that follows matches. GetNext then returns null and must also have cleared
            // the position, or a loop that tests only the position would not end.
            CExtFormulaFunction* pFunction = set.GetNext(pos, nCategory);
            if (pFunction == nullptr)
            {
                EXPECT_EQ(nullptr, pos);
                break;
            }
            if (nCategory != -1)
            {
                EXPECT_EQ(nCategory, pFunction->GetCategory()) << pFunction->GetName();
                names.insert(pFunction->GetName());
            }
            EXPECT_EQ(pFunction, set.Lookup(pFunction->GetName())) << "stored under its own name";
            ++nVisited;
        }
        EXPECT_EQ(set.GetCount(nCategory), nVisited);
        // The -1 pass is kept out of the sum; it has visited every function already and would
        // double the total to 178.
        if (nCategory != -1)
            nWalked += nVisited;
    }
    EXPECT_EQ(89, nWalked);
    EXPECT_EQ(89u, names.size());

    // Reset replaces the contents instead of adding to them, so repeating it on a filled set
    // leaves the count at 89.
    set.Reset();
    set.Reset();
    EXPECT_EQ(89, set.GetCount());
    EXPECT_EQ(nullptr, set.Lookup("sum")) << "names are exact";
    ASSERT_NE(nullptr, set.Lookup("SUM"));
    EXPECT_EQ(nullptr, set.Lookup(nullptr));
}

TEST(FormulaFunctionSet, BuiltInSignatures)
{
    CExtFormulaFunctionSet set;
    set.Reset();
    const struct
    {
        const char* pszName;
        // A maximum of -1 means that the parameter list has no upper limit.
        int nMin, nMax, nCategory;
        bool bIdentifier, bEmptyValues;
    } functions[] = {
        {"IF", 2, 3, 0, false, false},      {"AND", 1, -1, 0, false, false},       {"TRUE", 0, 0, 0, true, false},
        {"FALSE", 0, 0, 0, true, false},    {"RAND", 0, 0, 1, true, false},        {"PI", 0, 0, 1, false, false},
        {"NOW", 0, 0, 4, false, false},     {"TODAY", 0, 0, 4, false, false},      {"SUM", 1, -1, 2, false, true},
        {"AVERAGE", 1, -1, 2, false, true}, {"SUBSTITUTE", 3, 4, 3, false, false}, {"REPLACE", 4, 4, 3, false, false},
        {"WEEKNUM", 1, 2, 4, false, false}, {"CHOOSE", 2, -1, 5, false, false},    {"ISNA", 1, 1, 6, false, false},
        {"LOG10", 1, 1, 1, false, false},
    };
    for (const auto& f : functions)
    {
        SCOPED_TRACE(f.pszName);
        const CExtFormulaFunction* pFunction = set.Lookup(f.pszName);
        // An ASSERT ends the whole test, not just this row; it is needed because the pointer is
        // used right below.
        ASSERT_NE(nullptr, pFunction);
        EXPECT_STREQ(f.pszName, pFunction->GetName());
        EXPECT_EQ(f.nMin, pFunction->GetMinParameterCount());
        EXPECT_EQ(f.nMax, pFunction->GetMaxParameterCount());
        EXPECT_EQ(f.nCategory, pFunction->GetCategory());
        EXPECT_EQ(f.bIdentifier, pFunction->CanUseAsIdentifier());
        EXPECT_EQ(f.bEmptyValues, pFunction->AcceptsEmptyValues());
        EXPECT_FALSE(pFunction->AcceptsCellRanges());
        // A fixed count exists only where minimum and maximum agree: PI (0 and 0) gives 0, while
        // IF (2 and 3) and SUM (1 and -1) give -1.
        EXPECT_EQ(f.nMin == f.nMax ? f.nMin : -1, pFunction->GetFixedParameterCount());
    }
}

// Every built-in function describes itself and each of its parameters (a
// name and a text); nothing past the last parameter of a bounded list.
TEST(FormulaFunctionSet, EveryBuiltInFunctionHasItsTexts)
{
    CExtFormulaFunctionSet set;
    set.Reset();
    int nFunctions = 0;
    // The loop header has no step because GetNext moves the position on.
    for (POSITION pos = set.GetStartPosition(); pos != nullptr;)
    {
        CExtFormulaFunction* pFunction = set.GetNext(pos);
        SCOPED_TRACE(pFunction->GetName());
        ++nFunctions;
        EXPECT_FALSE(pFunction->GetDescription().IsEmpty());
        const int nMax = pFunction->GetMaxParameterCount();
        // An open list has no last parameter to stop at, so one past the minimum is asked for:
        // SUM, with a minimum of 1, is checked for parameters 1 and 2.
        const int nNamed = nMax >= 0 ? nMax : pFunction->GetMinParameterCount() + 1;
        CString strText;
        for (int k = 1; k <= nNamed; ++k)
        {
            EXPECT_FALSE(pFunction->GetParameterName(k).IsEmpty()) << k;
            pFunction->GetHelpText(k, strText);
            EXPECT_FALSE(strText.IsEmpty()) << k;
        }
        if (nMax >= 0 && std::string(pFunction->GetName()) != "LOG")
        {
            // A positive index asks for a parameter's description and the same index negated for
            // its name. IF takes at most 3 parameters, so 4 and -4 must both give an empty text,
            // even though strText still holds the description of parameter 3.
            pFunction->GetHelpText(nMax + 1, strText);
            EXPECT_TRUE(strText.IsEmpty());
            pFunction->GetHelpText(-(nMax + 1), strText);
            EXPECT_TRUE(strText.IsEmpty());
        }
    }
    EXPECT_EQ(89, nFunctions);
}

TEST(FormulaFunctionSet, RegisteringAndUnregistering)
{
    CExtFormulaFunctionSet set;
    set.Reset();
    EXPECT_FALSE(set.Register(nullptr));
    // The set owns a function only once it has stored it. A refused or tolerated duplicate stays
    // with the caller, so the unique_ptr keeps this one through the calls below.
    std::unique_ptr<CExtFormulaFunction> pDuplicate(new CExtFormulaFunctionSet::FF_Statistical_SUM);
    // The second argument decides whether a name already present counts as a failure.
    EXPECT_FALSE(set.Register(pDuplicate.get(), true));
    EXPECT_TRUE(set.Register(pDuplicate.get(), false)) << "a tolerated duplicate";
    EXPECT_NE(pDuplicate.get(), set.Lookup("SUM")) << "and not stored: it stays the caller's";

    EXPECT_FALSE(set.RegisterAll(true)) << "every name is already there";
    EXPECT_TRUE(set.RegisterAll(false));
    EXPECT_EQ(89, set.GetCount());
    EXPECT_TRUE(set.RegisterCategory(7)) << "no such category: nothing to make";
    EXPECT_TRUE(set.RegisterCategory(-1));
    EXPECT_EQ(89, set.GetCount());

    EXPECT_FALSE(set.Unregister(nullptr));
    EXPECT_FALSE(set.Unregister("sum"));
    EXPECT_TRUE(set.Unregister("SUM"));
    EXPECT_FALSE(set.Unregister("SUM"));
    EXPECT_EQ(3, set.GetCount(2));
    // With "SUM" removed the name is free, so this time the object is stored. Ownership passes to
    // the set, which is why the unique_ptr must let go of it; otherwise it would be deleted twice.
    EXPECT_TRUE(set.Register(pDuplicate.release()));
    EXPECT_EQ(89, set.GetCount());
    set.RemoveAll();
    EXPECT_EQ(0, set.GetCount());
    EXPECT_EQ(nullptr, set.GetStartPosition());
}

// A function with a bounded and an unbounded form, for the counts and the
// help protocol: parameters "first", then "item%d" for every later one.
template <int nMax>
class HelpTestFunction : public CFFP<CExtFormulaFunction, 2, nMax, 3>
{
public:
    LPCSTR GetName() const override { return "HELPTEST"; }
    void GetHelpText(int nIndex, CString& strText) const override
    {
        // The base call empties strText, and the switch leaves an index it does not know alone.
        // Without this call, a text left by the caller would pass for the answer. Index 0 is the
        // function's own description.
        CExtFormulaFunction::GetHelpText(nIndex, strText);
        switch (nIndex)
        {
        case 0:
            strText = "Tests help.";
            break;
        case -1:
            strText = "first";
            break;
        case -2:
            strText = "item%d";
            break;
        case -3:
            strText = "third";
            break;
        default:
            break;
        }
    }
};

TEST(FormulaFunction, ParameterCountsAndHelpTexts)
{
    HelpTestFunction<-1> unbounded;
    HelpTestFunction<3> bounded;
    EXPECT_EQ("Tests help.", std::string(unbounded.GetDescription()));
    // The name comes from the category number 3, the last template argument of the base class.
    EXPECT_EQ("Text", std::string(unbounded.GetCategoryName()));
    const struct
    {
        int k;
        const char* pszUnbounded;
        const char* pszBounded;
    } names[] = {
        {1, "first", "first"},
        {2, "item%d", "item%d"},
        {3, "item%d", "third"},
        {7, "item%d", "third"},
    };
    // The open form answers 3 and 7 with its second name, although index -3 has a text of its own.
    // The bounded form reaches "third" and repeats it for 7, past its maximum. The "%d" comes back
    // as written, with no number put in.
    for (const auto& n : names)
    {
        SCOPED_TRACE(n.k);
        EXPECT_EQ(n.pszUnbounded, std::string(unbounded.GetParameterName(n.k)));
        EXPECT_EQ(n.pszBounded, std::string(bounded.GetParameterName(n.k)));
    }
    CString strText("left over");
    unbounded.GetHelpText(4, strText);
    EXPECT_TRUE(strText.IsEmpty()) << "an index without a text empties it";

    const struct
    {
        // A count of -1 is refused by the open form as well, although -1 is its maximum: as a
        // limit it means unlimited, as a count it is below the minimum of 2.
        int nCount;
        bool bUnbounded, bBounded;
    } counts[] = {{-1, false, false}, {0, false, false}, {1, false, false}, {2, true, true},
                  {3, true, true},    {4, true, false},  {100, true, false}};
    for (const auto& c : counts)
    {
        SCOPED_TRACE(c.nCount);
        EXPECT_EQ(c.bUnbounded, unbounded.CheckParameterCount(c.nCount));
        EXPECT_EQ(c.bBounded, bounded.CheckParameterCount(c.nCount));
    }
    // A maximum of 0 is a real limit, unlike -1, so TRUE accepts no argument at all.
    CExtFormulaFunctionSet::FF_Logical_TRUE fixedZero;
    EXPECT_TRUE(fixedZero.CheckParameterCount(0));
    EXPECT_FALSE(fixedZero.CheckParameterCount(1));
}

// Sums its arguments converted to numbers: the argument array at work.
class SumTestFunction : public CFFP<CExtFormulaFunction, 1, -1, 1>
{
public:
    LPCSTR GetName() const override { return "TESTSUM"; }
    int Evaluate(CExtFormulaCellMap& context, CExtFormulaValue& result, CExtFormulaDataManager* pDataManager,
                 CExtFormulaItem* pCallNode, CExtFormulaItem** ppErrorNode) override
    {
        CExtFormulaValue* pArguments = nullptr;
        // Evaluates the arguments and converts them to VT_R8. The last argument is the code
        // reported when a conversion fails, which is why a text that is no number shows up as 24
        // in the table further down.
        const int nError = EvaluateArguments(context, pDataManager, pCallNode, ppErrorNode, pArguments, VT_R8,
                                             FORMULA_ERROR_BOOL_CONVERSION);
        double dSum = 0.0;
        // The error is tested in the loop condition, not by an early return, so no argument is
        // read after a failure and the array is still deleted.
        for (INT_PTR i = 0; nError == FORMULA_ERROR_NONE && i < pCallNode->GetChildCount(); ++i)
        {
            VARIANT var;
            ::VariantInit(&var);
            pArguments[i].m_cell.GetVariant(var);
            // The conversion to VT_R8 has already been made, so dblVal can be read without
            // checking the type, and a double holds nothing that VariantClear would have to free.
            dSum += var.dblVal;
        }
        // The array is this function's to delete, after a failure too; deleting a null pointer
        // does nothing.
        delete[] pArguments;
        if (nError != FORMULA_ERROR_NONE)
            return nError;
        result.m_cell.AssignDouble(dSum);
        result.m_nKind = CExtFormulaValue::KIND_SINGLE;
        return FORMULA_ERROR_NONE;
    }
};

class FormulaCallTest : public ::testing::Test
{
protected:
    // The set takes ownership of the new function, which joins the built-in ones that the
    // manager's set already holds.
    FormulaCallTest() : m_manager(4, 4, 0, 0) { m_manager.GetFunctionSet()->Register(new SumTestFunction); }

    // The code, the blamed node's text and the value's text.
    std::string Evaluate(const char* pszFormula)
    {
        CExtFormulaParser* pParser = m_manager.GetParser();
        pParser->SetText(pszFormula);
        if (!pParser->Parse())
            return "(does not parse)";
        // The detached tree belongs to the caller. It has to outlive the evaluation because
        // pBlamed points to a node inside it, whose text is read afterwards.
        std::unique_ptr<CExtFormulaItem> pRoot(pParser->DetachRoot());
        CExtFormulaCellMap context;
        CExtFormulaValue value;
        CExtFormulaItem* pBlamed = nullptr;
        const int nError = pRoot->Evaluate(context, value, &m_manager, &pBlamed);
        if (nError != FORMULA_ERROR_NONE)
            return std::to_string(nError) + " " + std::string(pBlamed != nullptr ? pBlamed->GetText() : "(none)");
        CString strText;
        // The kind of the value is not checked, so this suits formulas with a single value. A
        // boolean reads as its number: TRUE is -1, hence "0 -1" for =TRUE.
        value.m_cell.GetText(strText);
        return "0 " + std::string(strText);
    }

    TestFormulaDataManager m_manager;
};

TEST_F(FormulaCallTest, ValidationOverTheRegistry)
{
    const struct
    {
        const char* pszFormula;
        // The printed text shows which node is blamed. A leading "=" marks the root, so
        // =NOT(A1:A3) blames the whole formula, while =1+NOT(A1:A3) blames only the call inside
        // it. A fault within an argument blames that argument, as the text "a" in =TESTSUM(1,"a");
        // in =TESTSUM(1,"2",3) the text "2" converts and the sum is 6.
        const char* pszResult;
    } cases[] = {
        {"=IF(1)", "102 =IF(1)"},
        {"=AND()", "102 =AND()"},
        {"=CHOOSE(1)", "102 =CHOOSE(1)"},
        {"=IF(1,2,3,4)", "102 =IF(1,2,3,4)"},
        {"=NOT(A1:A3)", "104 =NOT(A1:A3)"},
        {"=NOT(A1:B3 B1)", "104 =NOT(A1:B3 B1)"},
        {"=SUM(A1:A3)", "0 0"}, // both checks passed
        {"=TRUE", "0 -1"},
        {"=TRUE()", "0 -1"},
        {"=1+NOT(A1:A3)", "104 NOT(A1:A3)"},
        {"=sum(1)", "100 =sum(1)"},
        {"=TESTSUM(1,\"2\",3)", "0 6"},
        {"=TESTSUM(A1:A2)", "104 =TESTSUM(A1:A2)"},
        {"=TESTSUM(1,\"a\")", "24 \"a\""},
        {"=TESTSUM(1/0)", "3 (1/0)"},
        // The argument failed (5) and its value does not convert either: the
        // conversion's code wins.
        {"=TESTSUM(-\"a\")", "24 (-(\"a\"))"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszFormula);
        EXPECT_EQ(c.pszResult, Evaluate(c.pszFormula));
    }
}

TEST_F(FormulaCallTest, IdentifierAndEmptyArgumentNodes)
{
    CExtFormulaFunctionSet* pSet = m_manager.GetFunctionSet();
    CExtFormulaCellMap context;
    CExtFormulaValue value;

    // PI, NOW and TODAY written without parentheses are refused as calls.
    for (const char* pszName : {"PI", "NOW", "TODAY"})
    {
        SCOPED_TRACE(pszName);
        // The node is built by hand with the identifier kind, since that kind is what separates a
        // bare PI from PI().
        CExtFormulaItem identifier(CExtFormulaItem::KIND_IDENTIFIER);
        identifier.m_strText = pszName;
        CExtFormulaItem other;
        CExtFormulaItem* pBlamed = &other;
        EXPECT_EQ(FORMULA_ERROR_FUNCTION_AS_IDENTIFIER,
                  pSet->Lookup(pszName)->ValidateCall(context, value, &m_manager, &identifier, &pBlamed));
        EXPECT_EQ(&identifier, pBlamed) << "the early answers blame the call whatever the slot held";
    }

    // An empty argument: refused by NOT, not looked at by the statistical
    // functions.
    for (const char* pszName : {"NOT", "SUM"})
    {
        SCOPED_TRACE(pszName);
        CExtFormulaItem call(CExtFormulaItem::KIND_FUNCTION_CALL);
        call.m_strText = pszName;
        call.AddChild(new CExtFormulaItem(CExtFormulaItem::KIND_EMPTY));
        CExtFormulaItem* pBlamed = nullptr;
        // When its own checks pass, ValidateCall goes on to evaluate the function, which is how an
        // error found by SUM itself arrives here.
        const int nError = pSet->Lookup(pszName)->ValidateCall(context, value, &m_manager, &call, &pBlamed);
        // Both functions give the same code, so only the blamed node tells the early refusal from
        // the later one.
        EXPECT_EQ(FORMULA_ERROR_EMPTY_PARAMETER, nError);
        // SUM itself finds the empty value and blames the argument.
        EXPECT_EQ(std::string(pszName) == "NOT" ? &call : call.GetChild(0), pBlamed);
    }
}

} // namespace
