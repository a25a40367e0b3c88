// Locale date-time text with selectable parts: the shell list's date
// columns show a time in the user's locale with any of its parts left out
// and the clock forced to 12 or 24 hours when asked. The locale's pictures
// are read through the resource manager, the unwanted parts cut out of them
// and the locale functions format the value with what is left.
#pragma once

#include "framework/framework.h"

// The value as text: the short date, the time or both (date, one space,
// time); empty when neither is asked or the value is not valid. nHourMode
// 12 or 24 forces the clock, any other value leaves it to the locale. The
// part flags keep year, month, day, hours, minutes, seconds and the AM/PM
// designator (only on a 12-hour clock).
CString FormatShellDateTime(const COleDateTime& value, bool bShowDate, bool bShowTime, int nHourMode, bool bYear,
                            bool bMonth, bool bDay, bool bHours, bool bMinutes, bool bSeconds, bool bDesignator);

// Removes the first run of the letter (in either case) from the picture and
// one separator next to it: the nearest one before the run (with whatever
// stands between), else the first one after it. Text in single quotes is
// literal and never taken for a letter.
void RemoveFormatPart(CString& strPicture, char chLetter, LPCSTR lpszSeparator);
