// Decimal numbers in the Brazilian way (1.234,50; negatives in parentheses)
// for every price, quantity and variation the program shows.
#pragma once

#include "framework/platform.h"
#include "framework/string.h"

// Locale of the number formatting (Portuguese, Brazil); not changed at run time.
extern LCID g_numberFormatLocale;

enum
{
    kFormatDecimalBufferSize = 60
};

// x with `digits` decimals (0..9) in the locale's form, e.g. 1234.5 with 2
// gives "1.234,50" and -3.5 with 1 gives "(3,5)". When the platform cannot
// format the number, the plain text with a point and no grouping.
CString FormatDecimal(double x, int digits);

// The same into a caller's buffer of at least 60 characters (cut to fit,
// always terminated). Returns buffer.
LPSTR FormatDecimalTo(LPSTR buffer, double x, int digits);

// Whether a value from the server can be shown as a number: finite and
// below 10^15 in magnitude (no price or quantity comes near it, and its
// text still fits a column). Other values are shown as "?" and never
// count as a best bid.
bool IsShowableValue(double x);

// FormatDecimalTo / FormatDecimal for a value from the server: "?" for one
// that is not showable.
LPSTR FormatValueTo(LPSTR buffer, double x, int digits);
CString FormatValue(double x, int digits);
