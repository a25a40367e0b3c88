/*
 * Turns a formula error code into an English message. The messages stand in one constant table,
 * which is searched from the top for the code; a code without a row still gets a text that shows
 * its number, so the result is never empty. Nothing here changes at run time, and a new error code
 * needs only a new row to get its own message.
 */
#include "toolkit/formula/formula_errors.h"

namespace {

// One row of the table; pszText points to a string literal, so nothing has to free it.
struct FormulaErrorText
{
    int nCode;
    const char* pszText;
};

// Codes are compared, not used as indexes, so the rows may stand in any order; if a code stood
// twice, the first row would win.
const FormulaErrorText g_formulaErrorTexts[] = {
    {FORMULA_ERROR_NONE, "No error."},
    {FORMULA_ERROR_SYNTAX, "Syntax error."},
    {FORMULA_ERROR_NO_MEMORY, "Not enough memory."},
    {FORMULA_ERROR_DIVISION_BY_ZERO, "Division by zero."},
    {FORMULA_ERROR_DIVISION_BY_NEGATIVE, "Division by negative."},
    {FORMULA_ERROR_INVALID_TYPE, "Invalid type for operation."},
    {FORMULA_ERROR_FUNCTION_AS_IDENTIFIER, "Function name cannot be used as identifier."},
    {FORMULA_ERROR_FACTORIAL, "Factorial cannot be computed."},
    {FORMULA_ERROR_FUNCTION_RESULT, "Cannot compute function result."},
    {FORMULA_ERROR_PARAMETER_RANGE, "Parameter is out of range."},
    {FORMULA_ERROR_DEPENDENCY, "Dependency computation error."},
    {FORMULA_ERROR_UNKNOWN_IDENTIFIER, "Unknown identifier or variable name."},
    {FORMULA_ERROR_RANGE_RESULT, "Expression result is the reference to the range of cells."},
    {FORMULA_ERROR_TOO_DEEP, "Formula is too long or too deeply nested."},
    {FORMULA_ERROR_CONVERSION, "Type conversion error."},
    {FORMULA_ERROR_FLOAT_CONVERSION, "Floating point type conversion error."},
    {FORMULA_ERROR_FLOAT_CONVERSION_LEFT, "Floating point type conversion error for the left part of expression."},
    {FORMULA_ERROR_FLOAT_CONVERSION_RIGHT, "Floating point type conversion error for the right part of expression."},
    {FORMULA_ERROR_BOOL_CONVERSION, "Boolean type conversion error."},
    {FORMULA_ERROR_FIXED_CONVERSION, "Numeric type (fixed point) conversion error."},
    {FORMULA_ERROR_STRING_CONVERSION, "String type conversion error."},
    {FORMULA_ERROR_DATE_CONVERSION, "Date/time type conversion error."},
    {FORMULA_ERROR_STRING_LEFT, "String value is required in the left part of expression."},
    {FORMULA_ERROR_STRING_RIGHT, "String value is required in the right part of expression."},
    {FORMULA_ERROR_EMPTY_STRING, "Non empty string value is required."},
    {FORMULA_ERROR_UNKNOWN_FUNCTION, "Unknown function."},
    {FORMULA_ERROR_NOT_IMPLEMENTED, "Function is not implemented."},
    {FORMULA_ERROR_PARAMETER_COUNT, "Invalid parameter count."},
    {FORMULA_ERROR_EMPTY_PARAMETER, "Function cannot accept empty/unknown values in parameters."},
    {FORMULA_ERROR_RANGE_PARAMETER, "Function cannot accept cell ranges in parameters."},
};

} // namespace

// The string is returned by value, so the caller may keep or change it without touching the table.
CString FormulaErrorMessage(int nErrorCode)
{
    for (const FormulaErrorText& entry : g_formulaErrorTexts)
        if (entry.nCode == nErrorCode)
            return CString(entry.pszText);
    CString strText;
    // A code of 9999 without a row would give "Unknown error (9999)."
    strText.Format("Unknown error (%d).", nErrorCode);
    return strText;
}
