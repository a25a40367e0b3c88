// Helpers the built-in functions share: their help texts from tables, the
// error-node slot, results of each type and the ANSI text of a value.
#pragma once

#include "framework/framework.h"
#include "toolkit/formula/formula_value.h"

class CExtFormulaItem;

// The help text of a function from its description and its parameters'
// names and texts (nCount of each): index 0 the description, k the text
// of parameter k, -k its name; an unbounded list (bUnbounded) answers its
// last parameter for every later index.
void FormulaFunctionHelpText(int nIndex, CString& strText, LPCSTR pszDescription, const LPCSTR* ppszNames,
                             const LPCSTR* ppszTexts, int nCount, bool bUnbounded);

// Points the slot at the node when it is still empty.
void FormulaBlame(CExtFormulaItem** ppErrorNode, CExtFormulaItem* pNode);
// Points the slot at the node whatever it held.
void FormulaBlameAlways(CExtFormulaItem** ppErrorNode, CExtFormulaItem* pNode);

// The value's cell set to the result, the kind made single.
void FormulaSetBool(CExtFormulaValue& value, bool bValue);
void FormulaSetInt32(CExtFormulaValue& value, LONG nValue);
void FormulaSetDouble(CExtFormulaValue& value, double dValue, VARTYPE vt = VT_R8);
// The ANSI text (thread code page) stored as a BSTR; false when the string
// cannot be had.
bool FormulaSetText(CExtFormulaValue& value, const CString& strText);

// The value's VARIANT type, its double (VT_R8 or VT_DATE), its 32-bit
// integer (VT_I4) or its logical value (VT_BOOL).
double FormulaDoubleOf(const CExtFormulaValue& value);
LONG FormulaInt32Of(const CExtFormulaValue& value);
bool FormulaBoolOf(const CExtFormulaValue& value);
// The value converted to VT_BSTR and its text in the thread's ANSI code
// page; false when the conversion fails.
bool FormulaTextOf(CExtFormulaValue& value, CString& strText);
