/*
 * Formats a date, a time or both from the user's locale pictures, leaving out the parts the caller
 * does not want. FormatShellDateTime reads the pictures and separators, forces the hour letter to
 * the 12- or 24-hour form, and has RemoveFormatPart cut each unwanted part together with one
 * neighbouring separator. The trimmed pictures then go to the resource manager's formatters, with
 * a fallback for each when it fails. Letters in single quotes are literal text, so the edits go
 * through ForEachPictureLetter, which passes over them.
 */
#include "toolkit/shell/shell_date_text.h"

#include "toolkit/base/resource_manager.h"

#include <cstring>
#include <vector>

namespace {
// The picture's characters outside single quotes, by position (lead bytes
// of double-byte characters take their trail byte along).
template <class Fn>
void ForEachPictureLetter(const CString& strPicture, Fn fn)
{
    bool bQuoted = false;
    for (int i = 0; i < strPicture.GetLength(); ++i)
    {
        const char ch = strPicture[i];
        // A trail byte can have the value of an ordinary letter, so both bytes are skipped, inside
        // quotes as well.
        if (::IsDBCSLeadByte(BYTE(ch)))
        {
            ++i;
            continue;
        }
        if (ch == '\'')
        {
            // A doubled quote flips the state twice and so leaves it unchanged.
            bQuoted = !bQuoted;
            continue;
        }
        if (!bQuoted && !fn(i, ch))
            return;
    }
}

// Every letter outside quotes that equals chFrom becomes chTo.
void SwapPictureLetter(CString& strPicture, char chFrom, char chTo)
{
    // SetAt keeps the length, so the picture can be changed while it is being walked.
    ForEachPictureLetter(strPicture, [&](int i, char ch) {
        if (ch == chFrom)
            strPicture.SetAt(i, chTo);
        return true;
    });
}

CString ReadLocaleText(LCTYPE lcType, int nChars)
{
    char szBuffer[64] = {};
    // nChars is a buffer size that counts the terminator; it is held to the local buffer, whose
    // last byte is then forced to zero.
    if (nChars > int(sizeof(szBuffer)))
        nChars = int(sizeof(szBuffer));
    g_ResourceManager->GetLocaleInfo(lcType, szBuffer, nChars);
    szBuffer[sizeof(szBuffer) - 1] = 0;
    return CString(szBuffer);
}

void ReplaceAllWithNumber(CString& strText, LPCSTR lpszPart, LPCSTR lpszFormat, int nValue)
{
    CString strValue;
    strValue.Format(lpszFormat, nValue);
    strText.Replace(lpszPart, strValue);
}
} // namespace

// Removes the first unquoted run of a letter, then the nearest separator before it or, failing
// that, the first one after it. From "M/d/yyyy", removing 'y' leaves "M/d/" and then "M/d";
// removing 'M' leaves "/d/yyyy" and then "d/yyyy". The start of the run must match the case of
// chLetter, which keeps 'M' for month apart from 'm' for minute, while the run itself continues in
// either case.
void RemoveFormatPart(CString& strPicture, char chLetter, LPCSTR lpszSeparator)
{
    if (strPicture.IsEmpty())
        return;
    const char chLower = char(::tolower(BYTE(chLetter)));
    const char chUpper = char(::toupper(BYTE(chLetter)));
    int nStart = -1;
    ForEachPictureLetter(strPicture, [&](int i, char ch) {
        if (ch != chLetter)
            return true;
        nStart = i;
        return false;
    });
    if (nStart < 0)
        return;
    int nEnd = nStart + 1;
    while (nEnd < strPicture.GetLength() && (strPicture[nEnd] == chLower || strPicture[nEnd] == chUpper))
        ++nEnd;
    strPicture.Delete(nStart, nEnd - nStart);
    const int nSep = lpszSeparator == nullptr ? 0 : int(std::strlen(lpszSeparator));
    if (nSep == 0)
        return;
    // A separator counts only outside quoted text.
    std::vector<bool> unquoted(size_t(strPicture.GetLength()), false);
    // Marked after the run is deleted, so that the positions fit the shortened picture.
    ForEachPictureLetter(strPicture, [&](int i, char) {
        unquoted[size_t(i)] = true;
        return true;
    });
    auto separatorAt = [&](int nPos) {
        if (std::strncmp(LPCSTR(strPicture) + nPos, lpszSeparator, size_t(nSep)) != 0)
            return false;
        for (int i = nPos; i < nPos + nSep; ++i)
            if (!unquoted[size_t(i)])
                return false;
        return true;
    };
    // Searches backwards from the gap; whatever stands between the separator and the gap is
    // deleted too.
    for (int nPos = nStart - nSep; nPos >= 0; --nPos)
    {
        if (separatorAt(nPos))
        {
            strPicture.Delete(nPos, nStart - nPos);
            return;
        }
    }
    // Reached when no separator precedes the gap, as for a leading part; the text from the gap
    // through the separator goes.
    for (int nPos = nStart; nPos + nSep < strPicture.GetLength(); ++nPos)
    {
        if (separatorAt(nPos))
        {
            strPicture.Delete(nStart, nPos + nSep - nStart);
            return;
        }
    }
}

CString FormatShellDateTime(const COleDateTime& value, bool bShowDate, bool bShowTime, int nHourMode, bool bYear,
                            bool bMonth, bool bDay, bool bHours, bool bMinutes, bool bSeconds, bool bDesignator)
{
    if ((!bShowDate && !bShowTime) || value.GetStatus() != COleDateTime::valid)
        return CString();
    CString strTimePicture = ReadLocaleText(LOCALE_STIMEFORMAT, 64);
    CString strDatePicture = ReadLocaleText(LOCALE_SSHORTDATE, 64);
    const CString strTimeSeparator = ReadLocaleText(LOCALE_STIME, 10);
    const CString strDateSeparator = ReadLocaleText(LOCALE_SDATE, 10);
    bool b24Hours = true;
    // An hour mode other than 12 or 24 follows the locale, where "0" means a 12-hour clock; an
    // empty answer counts as 24-hour.
    if (nHourMode == 12)
        b24Hours = false;
    else if (nHourMode != 24)
        b24Hours = ReadLocaleText(LOCALE_ITIME, 64) != "0";
    if (b24Hours)
        SwapPictureLetter(strTimePicture, 'h', 'H');
    else
        SwapPictureLetter(strTimePicture, 'H', 'h');
    if (bShowDate)
    {
        if (!bYear)
            RemoveFormatPart(strDatePicture, 'y', strDateSeparator);
        if (!bMonth)
            RemoveFormatPart(strDatePicture, 'M', strDateSeparator);
        if (!bDay)
            RemoveFormatPart(strDatePicture, 'd', strDateSeparator);
    }
    if (bShowTime)
    {
        if (!bHours)
        {
            RemoveFormatPart(strTimePicture, 'h', strTimeSeparator);
            RemoveFormatPart(strTimePicture, 'H', strTimeSeparator);
        }
        if (!bMinutes)
            RemoveFormatPart(strTimePicture, 'm', strTimeSeparator);
        if (!bSeconds)
            RemoveFormatPart(strTimePicture, 's', strTimeSeparator);
        // A 24-hour time drops the AM/PM mark even if it was asked for. With "h:mm:ss tt", mode 24
        // and no seconds, the picture becomes "H:mm:ss tt", then "H:mm tt", then "H:mm".
        if (!bDesignator || b24Hours)
            RemoveFormatPart(strTimePicture, 't', " ");
    }
    SYSTEMTIME st = {};
    ::VariantTimeToSystemTime(DATE(value), &st);
    CString strTime;
    if (bShowTime)
    {
        char szTime[64] = {};
        // On failure the OLE time format is used instead, which ignores the trimmed picture.
        if (g_ResourceManager->GetTimeFormat(0, &st, strTimePicture, szTime, 64) != 0)
            strTime = szTime;
        else
            strTime = value.Format(VAR_TIMEVALUEONLY, LANG_USER_DEFAULT);
    }
    CString strDate;
    if (bShowDate)
    {
        char szDate[64] = {};
        if (g_ResourceManager->GetDateFormat(0, &st, strDatePicture, szDate, 64) != 0)
            strDate = szDate;
        else
        {
            strDate = strDatePicture;
            // Longer runs are replaced before shorter ones: for day 5, "dd" must become "05"
            // before the single "d" is looked for, or it would turn into "55". The year works the
            // same way, with 2024 giving "2024" for "yyyy" and "24" for "yy".
            ReplaceAllWithNumber(strDate, "dd", "%02d", st.wDay);
            ReplaceAllWithNumber(strDate, "d", "%d", st.wDay);
            ReplaceAllWithNumber(strDate, "MM", "%02d", st.wMonth);
            ReplaceAllWithNumber(strDate, "M", "%d", st.wMonth);
            CString strYear;
            strYear.Format("%04d", st.wYear);
            strDate.Replace("yyyy", strYear);
            strDate.Replace("yy", strYear.Right(2));
            ReplaceAllWithNumber(strDate, "y", "%d", st.wYear);
        }
    }
    if (bShowDate && bShowTime)
        return strDate + " " + strTime;
    return bShowDate ? strDate : strTime;
}
