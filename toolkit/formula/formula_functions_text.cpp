// The text functions: texts as ANSI byte strings of the thread's code
// page, positions and lengths in bytes, 1-based.
#include "toolkit/formula/formula_errors.h"
#include "toolkit/formula/formula_function.h"
#include "toolkit/formula/formula_functions_common.h"
#include "toolkit/formula/formula_item.h"
#include "toolkit/formula/formula_value.h"

#include <cctype>
#include <cstring>
#include <mbstring.h>
#include <new>

namespace {

// The longest text a function builds.
constexpr int kFormulaTextLimit = 32767;

// Shared by the one-argument functions that call FormulaTextHelp1. CONCATENATE borrows the
// description but brings its own name, because its argument repeats.
const LPCSTR g_pszTextNames[] = {"text"};
const LPCSTR g_pszTextTexts[] = {"Text parameter."};

// The array size of 1 and the non-repeating flag are fixed here, so this helper suits only
// functions whose single parameter is a text.
void FormulaTextHelp1(int nIndex, CString& strText, LPCSTR pszDescription)
{
    FormulaFunctionHelpText(nIndex, strText, pszDescription, g_pszTextNames, g_pszTextTexts, 1, false);
}

// The arguments of a call evaluated without conversion; converted where
// they are used, each failure blaming that argument whatever the slot held.
class FormulaTextArguments
{
public:
    // Construction only stores the pointers. Evaluate has to succeed before Text or Int32 is
    // called, since both index the array that it allocates.
    FormulaTextArguments(CExtFormulaItem* pCallNode, CExtFormulaItem** ppErrorNode)
        : m_pArguments(nullptr), m_pCallNode(pCallNode), m_ppErrorNode(ppErrorNode)
    {}
    // Releases the values on each return path of the functions below, including when Evaluate was
    // never reached or failed halfway. The object owns the array, so it must not be copied: two
    // destructors would free the same block.
    ~FormulaTextArguments() { delete[] m_pArguments; }

    // Meant to be called once per object, as a second call would replace the array without freeing
    // the first. It stops at the first failing argument, leaving the later slots unevaluated;
    // callers must then return the code without reading any slot.
    int Evaluate(CExtFormulaCellMap& context, CExtFormulaDataManager* pDataManager)
    {
        const INT_PTR nCount = m_pCallNode->GetChildCount();
        // Allocates one slot even for no arguments, and reports a lack of memory as a code blamed
        // on the call itself.
        m_pArguments = new (std::nothrow) CExtFormulaValue[nCount > 0 ? nCount : 1];
        if (m_pArguments == nullptr)
        {
            FormulaBlameAlways(m_ppErrorNode, m_pCallNode);
            return FORMULA_ERROR_NO_MEMORY;
        }
        for (INT_PTR nIndex = 0; nIndex < nCount; ++nIndex)
        {
            CExtFormulaItem* pArgument = m_pCallNode->GetChild(nIndex);
            const int nError = pArgument->Evaluate(context, m_pArguments[nIndex], pDataManager, m_ppErrorNode);
            if (nError != FORMULA_ERROR_NONE)
            {
                FormulaBlame(m_ppErrorNode, pArgument);
                return nError;
            }
        }
        return FORMULA_ERROR_NONE;
    }

    // Tells whether an optional argument was written in the call. Required arguments are read
    // without this test, so their number must already be right when a function is evaluated.
    bool Has(INT_PTR nIndex) const { return nIndex < m_pCallNode->GetChildCount(); }

    // A failure is returned as a code and blamed on this argument. Callers chain these reads
    // behind a test of nError, so the first failure, in reading order, is the one reported.
    int Text(INT_PTR nIndex, CString& strText)
    {
        if (!FormulaTextOf(m_pArguments[nIndex], strText))
            return Fail(nIndex, FORMULA_ERROR_STRING_CONVERSION);
        return FORMULA_ERROR_NONE;
    }

    // The integer argument, at least nMinimum (else 9).
    int Int32(INT_PTR nIndex, LONG& nValue, LONG nMinimum)
    {
        // The slot itself is converted, so the original value is gone afterwards. Read an argument
        // either as text or as an integer, not first one and then the other.
        if (!m_pArguments[nIndex].m_cell.ChangeValueType(VT_I4))
            return Fail(nIndex, FORMULA_ERROR_FIXED_CONVERSION);
        // The value is stored before the range test, so after a range error nValue holds the
        // refused number. Callers must look at the returned code first.
        nValue = FormulaInt32Of(m_pArguments[nIndex]);
        if (nValue < nMinimum)
            return Fail(nIndex, FORMULA_ERROR_PARAMETER_RANGE);
        return FORMULA_ERROR_NONE;
    }

    // Sets the blame and hands the code back, so that a caller can refuse an argument in one
    // return statement. Functions also use it for limits that depend on several arguments, such as
    // a start beyond the text.
    int Fail(INT_PTR nIndex, int nError)
    {
        FormulaBlameAlways(m_ppErrorNode, m_pCallNode->GetChild(nIndex));
        return nError;
    }

private:
    // The array is owned by this object; the call node and the error slot belong to the caller and
    // must outlive it.
    CExtFormulaValue* m_pArguments;
    CExtFormulaItem* m_pCallNode;
    CExtFormulaItem** m_ppErrorNode;
};

// The text with the C runtime's multibyte case mapping of the current
// locale.
CString FormulaTextCase(const CString& strText, bool bUpper)
{
    // Works on a copy, because the mapping rewrites the bytes in place and the caller's text must
    // stay as it is.
    CString strResult(strText);
    const int nLength = strResult.GetLength();
    // An empty text has nothing to map, and leaving early spares the buffer handling.
    if (nLength == 0)
        return strResult;
    unsigned char* p = reinterpret_cast<unsigned char*>(strResult.GetBuffer(nLength));
    if (bUpper)
        _mbsupr(p);
    else
        _mbslwr(p);
    // The length is given explicitly, so the string keeps its original byte count instead of being
    // measured up to the first zero byte.
    strResult.ReleaseBuffer(nLength);
    return strResult;
}

// The first occurrence of find in within at or after byte start (1-based):
// its position, or 0.
int FormulaTextFind(const CString& strFind, const CString& strWithin, LONG nStart)
{
    // Kept as the base for the subtraction below, so the position counts from the start of the
    // whole text and not from nStart.
    const unsigned char* pWithin = reinterpret_cast<const unsigned char*>(static_cast<LPCSTR>(strWithin));
    // The search is by multibyte characters of the code page rather than plain bytes. nStart must
    // lie between 1 and the length plus 1, or the pointer would leave the text; the callers see to
    // that.
    const unsigned char* pFound =
        _mbsstr(pWithin + nStart - 1, reinterpret_cast<const unsigned char*>(static_cast<LPCSTR>(strFind)));
    // For "lo" in "hello" the pointers differ by 3, which gives position 4. Since real positions
    // begin at 1, 0 is free to mean not found.
    return pFound == nullptr ? 0 : static_cast<int>(pFound - pWithin) + 1;
}

// FIND and SEARCH (bIgnoreCase).
int FormulaTextFindCall(CExtFormulaCellMap& context, CExtFormulaValue& result, CExtFormulaDataManager* pDataManager,
                        CExtFormulaItem* pCallNode, CExtFormulaItem** ppErrorNode, bool bIgnoreCase)
{
    FormulaTextArguments arguments(pCallNode, ppErrorNode);
    int nError = arguments.Evaluate(context, pDataManager);
    CString strFind, strWithin;
    if (nError == FORMULA_ERROR_NONE)
        nError = arguments.Text(0, strFind);
    if (nError == FORMULA_ERROR_NONE)
        nError = arguments.Text(1, strWithin);
    if (nError != FORMULA_ERROR_NONE)
        return nError;
    // Stands when the third argument is left out, and then no range test is needed.
    LONG nStart = 1;
    if (arguments.Has(2))
    {
        nError = arguments.Int32(2, nStart, 1);
        if (nError != FORMULA_ERROR_NONE)
            return nError;
        // The last start at which the sought text can still fit. For "lo" in "hello" that is 5 - 2
        // + 1 = 4, so a start of 5 is refused and blamed on the third argument. If the sought text
        // is longer than the other, even a start of 1 is refused here, while without a third
        // argument the same search ends as not found.
        if (nStart > strWithin.GetLength() - strFind.GetLength() + 1)
            return arguments.Fail(2, FORMULA_ERROR_PARAMETER_RANGE);
    }
    // An empty text is found right where the search begins: start 2 in "abc" gives 2. The test
    // above has already limited a given start to the length plus 1.
    if (strFind.IsEmpty())
    {
        FormulaSetInt32(result, nStart);
        return FORMULA_ERROR_NONE;
    }
    // Both texts are lowered, so the comparison ignores case. The position found in the lowered
    // copy is returned as a position in the original, which relies on the mapping leaving the
    // bytes where they are.
    if (bIgnoreCase)
    {
        strFind = FormulaTextCase(strFind, false);
        strWithin = FormulaTextCase(strWithin, false);
    }
    // The length test matters when the text searched is empty and no start was given: 1 is then
    // beyond its end, and the search is skipped.
    const int nPosition = nStart <= strWithin.GetLength() ? FormulaTextFind(strFind, strWithin, nStart) : 0;
    if (nPosition == 0)
    {
        // Not finding the text is an error of the whole call, not a result of 0, so no single
        // argument is blamed.
        FormulaBlameAlways(ppErrorNode, pCallNode);
        return FORMULA_ERROR_FUNCTION_RESULT;
    }
    FormulaSetInt32(result, nPosition);
    return FORMULA_ERROR_NONE;
}

// LEN, LOWER, UPPER and TRIM: the argument's text, computed even when its
// evaluation failed; that code is returned.
template <class F>
int FormulaTextInPlace(CExtFormulaCellMap& context, CExtFormulaValue& result, CExtFormulaDataManager* pDataManager,
                       CExtFormulaItem* pCallNode, CExtFormulaItem** ppErrorNode, F compute)
{
    // These functions need one argument and no array, so result doubles as the slot the argument
    // is evaluated into.
    CExtFormulaItem* pArgument = pCallNode->GetChild(0);
    // The code is held back rather than returned at once, so result is still turned into the
    // function's own kind of value before the error is passed on.
    const int nError = pArgument->Evaluate(context, result, pDataManager, ppErrorNode);
    CString strText;
    // A failed conversion takes precedence over the code from the evaluation, and compute is then
    // not run.
    if (!FormulaTextOf(result, strText))
    {
        FormulaBlameAlways(ppErrorNode, pArgument);
        return FORMULA_ERROR_STRING_CONVERSION;
    }
    // The functor writes result through its own capture. It can do so freely because the text was
    // extracted into strText beforehand.
    compute(strText);
    return nError;
}

} // namespace

// ---- CHAR, CODE -------------------------------------------------------------------------

void CExtFormulaFunctionSet::FF_Text_CHAR::GetHelpText(int nIndex, CString& strText) const
{
    static const LPCSTR names[] = {"number"};
    static const LPCSTR texts[] = {"Number parameter."};
    FormulaFunctionHelpText(
        nIndex, strText, "Returns the character specified by the code number from the character set for your computer.",
        names, texts, 1, false);
}

int CExtFormulaFunctionSet::FF_Text_CHAR::Evaluate(CExtFormulaCellMap& context, CExtFormulaValue& result,
                                                   CExtFormulaDataManager* pDataManager, CExtFormulaItem* pCallNode,
                                                   CExtFormulaItem** ppErrorNode)
{
    // The argument is evaluated into result, which is then converted in place, so after an error
    // result holds the argument or what became of it rather than a character.
    const int nError = pCallNode->GetChild(0)->Evaluate(context, result, pDataManager, ppErrorNode);
    if (nError != FORMULA_ERROR_NONE)
        return nError;
    if (!result.m_cell.ChangeValueType(VT_I4))
    {
        FormulaBlame(ppErrorNode, pCallNode);
        return FORMULA_ERROR_FIXED_CONVERSION;
    }
    const LONG nCode = FormulaInt32Of(result);
    // 0 is left out because a zero byte would end the string built below and give an empty text;
    // above 255 the code no longer fits one byte.
    if (nCode < 1 || nCode > 255)
    {
        FormulaBlame(ppErrorNode, pCallNode);
        return FORMULA_ERROR_PARAMETER_RANGE;
    }
    // Going through unsigned char keeps the bit pattern for codes from 128 up, where a signed char
    // cannot hold the number itself.
    const char sz[2] = {static_cast<char>(static_cast<unsigned char>(nCode)), '\0'};
    FormulaSetText(result, CString(sz));
    return FORMULA_ERROR_NONE;
}

void CExtFormulaFunctionSet::FF_Text_CODE::GetHelpText(int nIndex, CString& strText) const
{
    FormulaTextHelp1(
        nIndex, strText,
        "Returns a numeric code for the first character in a text string, in the character set used by your computer.");
}

// The first byte, 1 to 255.
int CExtFormulaFunctionSet::FF_Text_CODE::Evaluate(CExtFormulaCellMap& context, CExtFormulaValue& result,
                                                   CExtFormulaDataManager* pDataManager, CExtFormulaItem* pCallNode,
                                                   CExtFormulaItem** ppErrorNode)
{
    const int nError = pCallNode->GetChild(0)->Evaluate(context, result, pDataManager, ppErrorNode);
    if (nError != FORMULA_ERROR_NONE)
        return nError;
    CString strText;
    if (!FormulaTextOf(result, strText))
    {
        FormulaBlame(ppErrorNode, pCallNode);
        return FORMULA_ERROR_STRING_CONVERSION;
    }
    // Without this test there would be no first byte to read. An empty text is therefore an error
    // here and not a code of 0.
    if (strText.IsEmpty())
    {
        FormulaBlame(ppErrorNode, pCallNode);
        return FORMULA_ERROR_EMPTY_STRING;
    }
    // The cast stops sign extension: a byte of hexadecimal E9 gives 233, not -23. This makes CODE
    // the reverse of CHAR over the range CHAR accepts.
    FormulaSetInt32(result, static_cast<LONG>(static_cast<unsigned char>(strText[0])));
    return FORMULA_ERROR_NONE;
}

// ---- CONCATENATE, EXACT -----------------------------------------------------------------

void CExtFormulaFunctionSet::FF_Text_CONCATENATE::GetHelpText(int nIndex, CString& strText) const
{
    // The name needs a number because the argument repeats, unlike the plain one in
    // g_pszTextNames.
    static const LPCSTR names[] = {"text%d"};
    FormulaFunctionHelpText(nIndex, strText, "Joins several text strings into one text string.", names, g_pszTextTexts,
                            1, true);
}

int CExtFormulaFunctionSet::FF_Text_CONCATENATE::Evaluate(CExtFormulaCellMap& context, CExtFormulaValue& result,
                                                          CExtFormulaDataManager* pDataManager,
                                                          CExtFormulaItem* pCallNode, CExtFormulaItem** ppErrorNode)
{
    CExtFormulaValue* pArguments = nullptr;
    // The arguments come back in an array that this function has to delete. VT_BSTR is the type
    // asked for, and the last parameter is the code for an argument that does not convert.
    int nError = EvaluateArguments(context, pDataManager, pCallNode, ppErrorNode, pArguments, VT_BSTR,
                                   FORMULA_ERROR_STRING_CONVERSION);
    CString strResult;
    // The error test comes first in the condition, so a failed evaluation skips the loop and its
    // slots are not read. It also ends the loop once the limit is passed.
    for (INT_PTR nIndex = 0; nError == FORMULA_ERROR_NONE && nIndex < pCallNode->GetChildCount(); ++nIndex)
    {
        CString strText;
        FormulaTextOf(pArguments[nIndex], strText);
        // Tested before appending, so strResult never grows past the limit. Pieces of 20000 and
        // 12767 bytes make exactly 32767 and pass; one more byte is refused.
        if (strResult.GetLength() + strText.GetLength() > kFormulaTextLimit)
        {
            FormulaBlame(ppErrorNode, pCallNode);
            nError = FORMULA_ERROR_PARAMETER_RANGE;
        }
        else
            strResult += strText;
    }
    // Reached on success and failure alike. The pointer starts as null, and deleting null does
    // nothing, so this also holds when no array was allocated.
    delete[] pArguments;
    if (nError == FORMULA_ERROR_NONE)
        FormulaSetText(result, strResult);
    return nError;
}

void CExtFormulaFunctionSet::FF_Text_EXACT::GetHelpText(int nIndex, CString& strText) const
{
    static const LPCSTR names[] = {"text1", "text2"};
    static const LPCSTR texts[] = {"Text parameter.", "Text parameter."};
    FormulaFunctionHelpText(nIndex, strText,
                            "Checks whether two text strings are exactly the same, and returns TRUE or FALSE. EXACT "
                            "is case-sensitive.",
                            names, texts, 2, false);
}

int CExtFormulaFunctionSet::FF_Text_EXACT::Evaluate(CExtFormulaCellMap& context, CExtFormulaValue& result,
                                                    CExtFormulaDataManager* pDataManager, CExtFormulaItem* pCallNode,
                                                    CExtFormulaItem** ppErrorNode)
{
    CExtFormulaValue* pArguments = nullptr;
    const int nError = EvaluateArguments(context, pDataManager, pCallNode, ppErrorNode, pArguments, VT_BSTR,
                                         FORMULA_ERROR_STRING_CONVERSION);
    if (nError == FORMULA_ERROR_NONE)
    {
        CString strFirst, strSecond;
        FormulaTextOf(pArguments[0], strFirst);
        FormulaTextOf(pArguments[1], strSecond);
        // The lengths are compared first, so memcmp reads no further than either text goes. It
        // compares raw bytes, without locale or case rules, so "a" differs from both "A" and "a ".
        FormulaSetBool(result, strFirst.GetLength() == strSecond.GetLength() &&
                                   std::memcmp(static_cast<LPCSTR>(strFirst), static_cast<LPCSTR>(strSecond),
                                               static_cast<size_t>(strFirst.GetLength())) == 0);
    }
    delete[] pArguments;
    return nError;
}

// ---- LEFT, RIGHT, MID -------------------------------------------------------------------

void CExtFormulaFunctionSet::FF_Text_LEFT::GetHelpText(int nIndex, CString& strText) const
{
    static const LPCSTR names[] = {"text", "num_chars"};
    static const LPCSTR texts[] = {"Text parameter.", "Number parameter."};
    FormulaFunctionHelpText(nIndex, strText,
                            "Returns the specified number of characters from the start of a text string.", names, texts,
                            2, false);
}

int CExtFormulaFunctionSet::FF_Text_LEFT::Evaluate(CExtFormulaCellMap& context, CExtFormulaValue& result,
                                                   CExtFormulaDataManager* pDataManager, CExtFormulaItem* pCallNode,
                                                   CExtFormulaItem** ppErrorNode)
{
    FormulaTextArguments arguments(pCallNode, ppErrorNode);
    int nError = arguments.Evaluate(context, pDataManager);
    CString strText;
    // The count used when the second argument is left out: LEFT("abc") gives "a".
    LONG nCount = 1;
    if (nError == FORMULA_ERROR_NONE)
        nError = arguments.Text(0, strText);
    // The minimum is 1, so a count of 0 is a range error and not an empty text.
    if (nError == FORMULA_ERROR_NONE && arguments.Has(1))
        nError = arguments.Int32(1, nCount, 1);
    if (nError != FORMULA_ERROR_NONE)
        return nError;
    // A count beyond the end is no error and is cut to the length: LEFT("abc", 10) gives "abc". An
    // empty text stays empty for whatever count is accepted.
    FormulaSetText(result, strText.Left(nCount < strText.GetLength() ? static_cast<int>(nCount) : strText.GetLength()));
    return FORMULA_ERROR_NONE;
}

void CExtFormulaFunctionSet::FF_Text_RIGHT::GetHelpText(int nIndex, CString& strText) const
{
    static const LPCSTR names[] = {"text", "num_chars"};
    static const LPCSTR texts[] = {"Text parameter.", "Number parameter."};
    FormulaFunctionHelpText(nIndex, strText,
                            "Returns the specified number of characters from the end of a text string.", names, texts,
                            2, false);
}

int CExtFormulaFunctionSet::FF_Text_RIGHT::Evaluate(CExtFormulaCellMap& context, CExtFormulaValue& result,
                                                    CExtFormulaDataManager* pDataManager, CExtFormulaItem* pCallNode,
                                                    CExtFormulaItem** ppErrorNode)
{
    FormulaTextArguments arguments(pCallNode, ppErrorNode);
    int nError = arguments.Evaluate(context, pDataManager);
    CString strText;
    // As in LEFT, one byte is taken when no count is given, and a given count must be at least 1.
    LONG nCount = 1;
    if (nError == FORMULA_ERROR_NONE)
        nError = arguments.Text(0, strText);
    if (nError == FORMULA_ERROR_NONE && arguments.Has(1))
        nError = arguments.Int32(1, nCount, 1);
    if (nError != FORMULA_ERROR_NONE)
        return nError;
    // Counts bytes back from the end, cut to the length: RIGHT("abcde", 2) gives "de" and
    // RIGHT("abc", 10) the whole text.
    FormulaSetText(result,
                   strText.Right(nCount < strText.GetLength() ? static_cast<int>(nCount) : strText.GetLength()));
    return FORMULA_ERROR_NONE;
}

void CExtFormulaFunctionSet::FF_Text_MID::GetHelpText(int nIndex, CString& strText) const
{
    static const LPCSTR names[] = {"text", "start_num", "num_chars"};
    static const LPCSTR texts[] = {"Text parameter.", "Number parameter.", "Number parameter."};
    FormulaFunctionHelpText(
        nIndex, strText,
        "Returns the characters from the middle of a text string, given a starting position and length.", names, texts,
        3, false);
}

int CExtFormulaFunctionSet::FF_Text_MID::Evaluate(CExtFormulaCellMap& context, CExtFormulaValue& result,
                                                  CExtFormulaDataManager* pDataManager, CExtFormulaItem* pCallNode,
                                                  CExtFormulaItem** ppErrorNode)
{
    FormulaTextArguments arguments(pCallNode, ppErrorNode);
    int nError = arguments.Evaluate(context, pDataManager);
    CString strText;
    LONG nStart = 1, nCount = 1;
    if (nError == FORMULA_ERROR_NONE)
        nError = arguments.Text(0, strText);
    if (nError == FORMULA_ERROR_NONE)
    {
        // The start is checked against the text only after its conversion succeeded. A start
        // beyond the last byte is refused, and since it is at least 1, an empty text is refused
        // for each start.
        nError = arguments.Int32(1, nStart, 1);
        if (nError == FORMULA_ERROR_NONE && nStart > strText.GetLength())
            nError = arguments.Fail(1, FORMULA_ERROR_PARAMETER_RANGE);
    }
    // Read without Has, as the count is not optional here. It must be at least 1.
    if (nError == FORMULA_ERROR_NONE)
        nError = arguments.Int32(2, nCount, 1);
    if (nError != FORMULA_ERROR_NONE)
        return nError;
    // The bytes from the start to the end, both included. For start 4 in "abcdef" that is 6 - 4 +
    // 1 = 3, so a count of 10 still gives "def". The test of the start keeps this at 1 or more.
    const LONG nRest = strText.GetLength() - nStart + 1;
    // The 1-based start becomes Mid's 0-based index. Comparing the count with nRest, rather than
    // adding it to the start, also avoids an overflow for very large counts.
    FormulaSetText(result,
                   strText.Mid(static_cast<int>(nStart - 1), static_cast<int>(nCount < nRest ? nCount : nRest)));
    return FORMULA_ERROR_NONE;
}

// ---- LEN, LOWER, UPPER, TRIM, T ---------------------------------------------------------

void CExtFormulaFunctionSet::FF_Text_LEN::GetHelpText(int nIndex, CString& strText) const
{
    FormulaTextHelp1(nIndex, strText, "Returns the number of characters in a text string.");
}

int CExtFormulaFunctionSet::FF_Text_LEN::Evaluate(CExtFormulaCellMap& context, CExtFormulaValue& result,
                                                  CExtFormulaDataManager* pDataManager, CExtFormulaItem* pCallNode,
                                                  CExtFormulaItem** ppErrorNode)
{
    // The length is in bytes, so a double-byte character counts as two. This agrees with the
    // positions that FIND returns and MID takes.
    return FormulaTextInPlace(context, result, pDataManager, pCallNode, ppErrorNode,
                              [&result](const CString& strText) { FormulaSetInt32(result, strText.GetLength()); });
}

void CExtFormulaFunctionSet::FF_Text_LOWER::GetHelpText(int nIndex, CString& strText) const
{
    FormulaTextHelp1(nIndex, strText, "Converts all letters in a text string to lowercase.");
}

int CExtFormulaFunctionSet::FF_Text_LOWER::Evaluate(CExtFormulaCellMap& context, CExtFormulaValue& result,
                                                    CExtFormulaDataManager* pDataManager, CExtFormulaItem* pCallNode,
                                                    CExtFormulaItem** ppErrorNode)
{
    // An empty text passes through the case mapping unchanged and is still stored as a text. LOWER
    // and UPPER differ only in the flag given to FormulaTextCase.
    return FormulaTextInPlace(context, result, pDataManager, pCallNode, ppErrorNode, [&result](const CString& strText) {
        FormulaSetText(result, FormulaTextCase(strText, false));
    });
}

void CExtFormulaFunctionSet::FF_Text_UPPER::GetHelpText(int nIndex, CString& strText) const
{
    FormulaTextHelp1(nIndex, strText, "Converts a text string to all uppercase letters.");
}

int CExtFormulaFunctionSet::FF_Text_UPPER::Evaluate(CExtFormulaCellMap& context, CExtFormulaValue& result,
                                                    CExtFormulaDataManager* pDataManager, CExtFormulaItem* pCallNode,
                                                    CExtFormulaItem** ppErrorNode)
{
    return FormulaTextInPlace(context, result, pDataManager, pCallNode, ppErrorNode, [&result](const CString& strText) {
        FormulaSetText(result, FormulaTextCase(strText, true));
    });
}

void CExtFormulaFunctionSet::FF_Text_TRIM::GetHelpText(int nIndex, CString& strText) const
{
    FormulaTextHelp1(nIndex, strText, "Removes all spaces from a text string except for single spaces between words.");
}

// White space off both ends, then double spaces inside made single.
int CExtFormulaFunctionSet::FF_Text_TRIM::Evaluate(CExtFormulaCellMap& context, CExtFormulaValue& result,
                                                   CExtFormulaDataManager* pDataManager, CExtFormulaItem* pCallNode,
                                                   CExtFormulaItem** ppErrorNode)
{
    return FormulaTextInPlace(context, result, pDataManager, pCallNode, ppErrorNode, [&result](const CString& strText) {
        // The two indexes bound the part to keep, with nEnd one past its last byte.
        int nFirst = 0, nEnd = strText.GetLength();
        // isspace is undefined for negative values other than EOF, hence the cast for bytes from
        // 128 up. It also matches tabs and line breaks, so these go from both ends, while inside
        // the text only spaces are reduced.
        while (nFirst < nEnd && std::isspace(static_cast<unsigned char>(strText[nFirst])))
            ++nFirst;
        // The comparison with nFirst stops the loop for a text of white space alone. Both indexes
        // are then equal, and Mid gives an empty string.
        while (nEnd > nFirst && std::isspace(static_cast<unsigned char>(strText[nEnd - 1])))
            --nEnd;
        CString strTrimmed = strText.Mid(nFirst, nEnd - nFirst);
        // One Replace pass does not look again at what it has written, so longer runs need
        // several: four spaces become two, then one. The loop ends once no pair is left.
        while (strTrimmed.Find("  ") >= 0)
            strTrimmed.Replace("  ", " ");
        FormulaSetText(result, strTrimmed);
    });
}

void CExtFormulaFunctionSet::FF_Text_T::GetHelpText(int nIndex, CString& strText) const
{
    static const LPCSTR names[] = {"value"};
    static const LPCSTR texts[] = {"Value parameter."};
    FormulaFunctionHelpText(nIndex, strText,
                            "Checks whether a value is text, and returns the text if it is, or returns double quotes "
                            "(empty text) if it is not.",
                            names, texts, 1, false);
}

int CExtFormulaFunctionSet::FF_Text_T::Evaluate(CExtFormulaCellMap& context, CExtFormulaValue& result,
                                                CExtFormulaDataManager* pDataManager, CExtFormulaItem* pCallNode,
                                                CExtFormulaItem** ppErrorNode)
{
    // The code is kept for the return and not tested here, so even after a failed evaluation
    // result is brought to a text first.
    const int nError = pCallNode->GetChild(0)->Evaluate(context, result, pDataManager, ppErrorNode);
    // Numbers, logical values and blanks do not convert as in the other text functions; they
    // become an empty text. A text is left in result as it is.
    if (result.GetValueType() != VT_BSTR)
    {
        result.Reset();
        FormulaSetText(result, CString());
    }
    // Set on both paths, so the caller gets a single value whatever kind the argument's evaluation
    // left behind.
    result.m_nKind = CExtFormulaValue::KIND_SINGLE;
    return nError;
}

// ---- REPT -------------------------------------------------------------------------------

void CExtFormulaFunctionSet::FF_Text_REPT::GetHelpText(int nIndex, CString& strText) const
{
    static const LPCSTR names[] = {"text", "number_times"};
    static const LPCSTR texts[] = {"Text parameter.", "Number parameter."};
    FormulaFunctionHelpText(nIndex, strText,
                            "Repeats text a given number of times. Use REPT to fill a cell with a number of instances "
                            "of a text string.",
                            names, texts, 2, false);
}

int CExtFormulaFunctionSet::FF_Text_REPT::Evaluate(CExtFormulaCellMap& context, CExtFormulaValue& result,
                                                   CExtFormulaDataManager* pDataManager, CExtFormulaItem* pCallNode,
                                                   CExtFormulaItem** ppErrorNode)
{
    FormulaTextArguments arguments(pCallNode, ppErrorNode);
    int nError = arguments.Evaluate(context, pDataManager);
    CString strText;
    // Overwritten by the required second argument. Its minimum is 0, and then the loop below does
    // not run and the result is an empty text.
    LONG nCount = 0;
    if (nError == FORMULA_ERROR_NONE)
        nError = arguments.Text(0, strText);
    if (nError == FORMULA_ERROR_NONE)
        nError = arguments.Int32(1, nCount, 0);
    if (nError != FORMULA_ERROR_NONE)
        return nError;
    // The product is formed in 64 bits. A text of 32767 bytes repeated 100000 times needs
    // 3276700000, more than a 32-bit LONG can hold, and a wrapped product could pass the test. The
    // count is blamed, not the text.
    if (static_cast<LONGLONG>(strText.GetLength()) * nCount > kFormulaTextLimit)
        return arguments.Fail(1, FORMULA_ERROR_PARAMETER_RANGE);
    CString strResult;
    // The limit was tested for the full product, so no test is needed while appending.
    for (LONG k = 0; k < nCount; ++k)
        strResult += strText;
    FormulaSetText(result, strResult);
    return FORMULA_ERROR_NONE;
}

// ---- FIND, SEARCH -----------------------------------------------------------------------

void CExtFormulaFunctionSet::FF_Text_FIND::GetHelpText(int nIndex, CString& strText) const
{
    static const LPCSTR names[] = {"text", "within_text", "start_num"};
    static const LPCSTR texts[] = {"Text parameter.", "Text parameter.", "Number parameter."};
    FormulaFunctionHelpText(nIndex, strText,
                            "Returns the starting position of one text string withing another text string. FIND is "
                            "case-sensitive.",
                            names, texts, 3, false);
}

int CExtFormulaFunctionSet::FF_Text_FIND::Evaluate(CExtFormulaCellMap& context, CExtFormulaValue& result,
                                                   CExtFormulaDataManager* pDataManager, CExtFormulaItem* pCallNode,
                                                   CExtFormulaItem** ppErrorNode)
{
    // The flag keeps case significant; the rest, including the start rules and the error for no
    // match, is shared with SEARCH.
    return FormulaTextFindCall(context, result, pDataManager, pCallNode, ppErrorNode, false);
}

void CExtFormulaFunctionSet::FF_Text_SEARCH::GetHelpText(int nIndex, CString& strText) const
{
    static const LPCSTR names[] = {"find_text", "within_text", "start_num"};
    static const LPCSTR texts[] = {"Text parameter.", "Text parameter.", "Number parameter."};
    FormulaFunctionHelpText(nIndex, strText,
                            "Returns the number of characters at which a specific character or text string is first "
                            "found, reading left to right (not case-sensitive).",
                            names, texts, 3, false);
}

int CExtFormulaFunctionSet::FF_Text_SEARCH::Evaluate(CExtFormulaCellMap& context, CExtFormulaValue& result,
                                                     CExtFormulaDataManager* pDataManager, CExtFormulaItem* pCallNode,
                                                     CExtFormulaItem** ppErrorNode)
{
    // The flag lowers both texts before the search. The sought text is taken literally, so
    // characters such as * and ? stand for themselves.
    return FormulaTextFindCall(context, result, pDataManager, pCallNode, ppErrorNode, true);
}

// ---- REPLACE, SUBSTITUTE ----------------------------------------------------------------

void CExtFormulaFunctionSet::FF_Text_REPLACE::GetHelpText(int nIndex, CString& strText) const
{
    static const LPCSTR names[] = {"text", "start_num", "num_chars", "new_text"};
    static const LPCSTR texts[] = {"Text parameter.", "Number parameter.", "Number parameter.", "Text parameter."};
    FormulaFunctionHelpText(nIndex, strText, "Replaces part of a text string with a different text string.", names,
                            texts, 4, false);
}

// The bytes from start for count replaced by the new text (an empty one
// deletes them).
int CExtFormulaFunctionSet::FF_Text_REPLACE::Evaluate(CExtFormulaCellMap& context, CExtFormulaValue& result,
                                                      CExtFormulaDataManager* pDataManager, CExtFormulaItem* pCallNode,
                                                      CExtFormulaItem** ppErrorNode)
{
    FormulaTextArguments arguments(pCallNode, ppErrorNode);
    int nError = arguments.Evaluate(context, pDataManager);
    CString strText, strNew;
    // Both numbers are required and replace these values. The start must be at least 1, while a
    // count of 0 is allowed and makes the call a plain insertion.
    LONG nStart = 1, nCount = 0;
    if (nError == FORMULA_ERROR_NONE)
        nError = arguments.Text(0, strText);
    if (nError == FORMULA_ERROR_NONE)
        nError = arguments.Int32(1, nStart, 1);
    if (nError == FORMULA_ERROR_NONE)
        nError = arguments.Int32(2, nCount, 0);
    if (nError == FORMULA_ERROR_NONE)
        nError = arguments.Text(3, strNew);
    if (nError != FORMULA_ERROR_NONE)
        return nError;
    const LONG nLength = strText.GetLength();
    // A start beyond the end is moved to just after the last byte, so the new text is appended.
    // MID refuses such a start; REPLACE does not.
    const LONG h = nStart < nLength + 1 ? nStart : nLength + 1;
    // The count is cut to what remains from h on: 0 when h is just past the end, so it cannot turn
    // negative.
    const LONG g = nCount < nLength - h + 1 ? nCount : nLength - h + 1;
    // With "abcdef", start 3, count 2 and "X", h is 3 and g is 2: Left keeps 2 bytes, Right keeps
    // 6 - 3 - 2 + 1 = 2, giving "abXef". With start 10, h is 7 and g is 0, giving "abcdefX".
    FormulaSetText(result, strText.Left(static_cast<int>(h - 1)) + strNew +
                               strText.Right(static_cast<int>(nLength - h - g + 1)));
    return FORMULA_ERROR_NONE;
}

void CExtFormulaFunctionSet::FF_Text_SUBSTITUTE::GetHelpText(int nIndex, CString& strText) const
{
    static const LPCSTR names[] = {"text", "old_text", "new_text", "instance_num"};
    static const LPCSTR texts[] = {"Text parameter.", "Text parameter.", "Text parameter.", "Number parameter."};
    FormulaFunctionHelpText(nIndex, strText, "Replaces existing text with new text in a text string.", names, texts, 4,
                            false);
}

// Occurrences of the old text from the left, without overlap: all of them,
// or only the instance-th.
int CExtFormulaFunctionSet::FF_Text_SUBSTITUTE::Evaluate(CExtFormulaCellMap& context, CExtFormulaValue& result,
                                                         CExtFormulaDataManager* pDataManager,
                                                         CExtFormulaItem* pCallNode, CExtFormulaItem** ppErrorNode)
{
    FormulaTextArguments arguments(pCallNode, ppErrorNode);
    int nError = arguments.Evaluate(context, pDataManager);
    CString strText, strOld, strNew;
    // 0 stands for replacing each occurrence. The caller cannot ask for it by number, because a
    // given instance must be at least 1.
    LONG nInstance = 0;
    if (nError == FORMULA_ERROR_NONE)
        nError = arguments.Text(0, strText);
    if (nError == FORMULA_ERROR_NONE)
        nError = arguments.Text(1, strOld);
    if (nError == FORMULA_ERROR_NONE)
        nError = arguments.Text(2, strNew);
    if (nError == FORMULA_ERROR_NONE && arguments.Has(3))
        nError = arguments.Int32(3, nInstance, 1);
    if (nError != FORMULA_ERROR_NONE)
        return nError;
    // An empty old text leaves the text unchanged. The loop below also depends on this test, since
    // it moves forward by the length of the old text and would otherwise stay in place.
    if (strOld.IsEmpty())
    {
        FormulaSetText(result, strText);
        return FORMULA_ERROR_NONE;
    }
    CString strResult;
    LONG nSeen = 0;
    // The 0-based index of the first byte not yet copied to strResult. What lies before it has
    // been dealt with.
    int nFrom = 0;
    for (;;)
    {
        // FormulaTextFind is 1-based with 0 for not found, so adding 1 on the way in and taking 1
        // off the result gives a 0-based index, or -1.
        const int nFound = FormulaTextFind(strOld, strText, nFrom + 1) - 1;
        if (nFound < 0)
            break;
        ++nSeen;
        // The stretch between the previous occurrence and this one is copied unchanged.
        strResult += strText.Mid(nFrom, nFound - nFrom);
        // An occurrence that was not chosen is written back as the old text. For "aXbXc" with X to
        // Y and instance 2, the passes add "aX" and then "bY", and the tail "c" completes "aXbYc".
        strResult += nInstance == 0 || nSeen == nInstance ? strNew : strOld;
        // Continuing after the whole occurrence rules out overlaps: "aa" is found once in "aaa".
        // The search runs on the source text, so a new text that contains the old one is not
        // replaced again.
        nFrom = nFound + strOld.GetLength();
        // After the chosen occurrence the rest goes over in one piece below, without further
        // searching.
        if (nInstance != 0 && nSeen == nInstance)
            break;
        if (nFrom >= strText.GetLength())
            break;
    }
    // Adds what follows the last occurrence handled, or the whole text if none was found. An
    // instance number higher than the number of occurrences thus returns the text unchanged and is
    // no error.
    strResult += strText.Mid(nFrom);
    FormulaSetText(result, strResult);
    return FORMULA_ERROR_NONE;
}
