// What a text typed or pasted into a cell of a formula sheet holds when it is
// not a formula: a number, a boolean, a date, a time of day, a date with a
// time, or else the text itself. Read in the user's regional settings (the
// decimal and thousands separators, the date separator and order, the AM and
// PM designators), the way a spreadsheet reads what is typed into a cell,
// and never more loosely: a text that is not plainly one of those stays a
// text, as typed.
//
//   number   [sign] digits [decimal [digits]] [e [sign] digits], or
//            [sign] decimal digits [e ...]; the thousands separator only
//            between groups of three digits of the whole part ("1,234",
//            not "1,2"); blanks around it
//   boolean  TRUE or FALSE, in any case
//   date     day, month and year in the locale's order, separated by its
//            date separator, "/" or "-" (one kind in a date); a four-digit
//            first part is a year (year, month, day); two parts are a day of
//            the current year; a year of one or two digits is 2000-2029 for
//            00-29 and 1930-1999 for 30-99, of four digits 1900-9999; the
//            day must be one of its month's
//   time     hours:minutes[:seconds] (0-23, 0-59, 0-59, one or two digits
//            each), or 1-12 followed by AM or PM; after a date and blanks it
//            is that day's time
#pragma once

#include "framework/framework.h"

// The value a typed text stands for: VT_R8, VT_BOOL or VT_DATE (a time
// alone on day 0, 30 December 1899) into varValue, true. False for a text
// (or a null one), varValue untouched.
bool ReadFormulaEnteredValue(LPCTSTR pszText, VARIANT& varValue);
