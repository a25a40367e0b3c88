// Formula text as RTF: the runs, the font and colour tables, and the stream
// into a rich edit.
#include "toolkit/formula/formula_rich_text.h"

#include <algorithm>
#include <cstring>

namespace {

// The stream-in callback: hands out the RTF text from its position.
struct FormulaRtfSource
{
    // Borrowed: the string must stay alive and unchanged until streaming ends.
    const std::string* pText;
    size_t nPosition;
};

DWORD CALLBACK ReadFormulaRtf(DWORD_PTR dwCookie, LPBYTE pBuffer, LONG nWanted, LONG* pnRead)
{
    FormulaRtfSource& source = *reinterpret_cast<FormulaRtfSource*>(dwCookie);
    const size_t nLeft = source.pText->size() - source.nPosition;
    // Never more than the control asks for or than is left: 10000 bytes asked for in steps of 4096
    // go out as 4096, 4096 and 1808. The next call gives 0 bytes, which ends the stream.
    const size_t nCount = std::min(nLeft, static_cast<size_t>(nWanted > 0 ? nWanted : 0));
    memcpy(pBuffer, source.pText->data() + source.nPosition, nCount);
    source.nPosition += nCount;
    *pnRead = static_cast<LONG>(nCount);
    return 0;
}

void AppendRtfText(std::string& strRtf, const char* psz, int nCount)
{
    static const char kHex[] = "0123456789abcdef";
    for (int i = 0; i < nCount; ++i)
    {
        // Unsigned, because a negative char would fail the range test below and give a wrong index
        // into kHex.
        const unsigned char ch = static_cast<unsigned char>(psz[i]);
        if (ch == '\\' || ch == '{' || ch == '}')
        {
            strRtf += '\\';
            strRtf += char(ch);
        }
        else if (ch == '\t')
            strRtf += "\\tab ";
        else if (ch >= 0x80 || ch < 0x20)
        {
            // Two hexadecimal digits per byte: 0xE9 becomes \'e9.
            strRtf += "\\'";
            strRtf += kHex[ch >> 4];
            strRtf += kHex[ch & 15];
        }
        else
            strRtf += char(ch);
    }
}

} // namespace

// vecFormats holds one entry per character of pszText: the colour in the low 24 bits, plus the
// bold and italic flags. The runs are built first and appended last, because the colour table must
// precede them but is complete only after the walk.
std::string MakeFormulaRtf(const CHARFORMATA& cfFont, LPCSTR pszText, LONG nBegin, LONG nEnd,
                           const std::vector<DWORD>& vecFormats)
{
    std::vector<DWORD> vecTable;
    std::string strRuns;
    nEnd = std::min(nEnd, LONG(vecFormats.size()));
    for (LONG nRun = std::max(nBegin, LONG(0)); nRun < nEnd;)
    {
        LONG nRunEnd = nRun + 1;
        while (nRunEnd < nEnd && vecFormats[size_t(nRunEnd)] == vecFormats[size_t(nRun)])
            ++nRunEnd;
        const DWORD dwFormat = vecFormats[size_t(nRun)];
        const DWORD dwColor = dwFormat & 0xFFFFFF;
        // A colour not found yields the table's size, which is just the index it gets when
        // appended.
        size_t nColor = std::find(vecTable.begin(), vecTable.end(), dwColor) - vecTable.begin();
        if (nColor == vecTable.size())
            vecTable.push_back(dwColor);
        char szRun[64];
        // The colour number is one higher because the table written below opens with an empty
        // entry, number 0. Bold and italic are switched off explicitly, since they would otherwise
        // carry over from the run before. The final space ends the control word, so that a run
        // starting with a digit is not read as its number.
        wsprintfA(szRun, "\\cf%d\\b%s\\i%s ", int(nColor + 1), (dwFormat & kFormulaRtfBold) != 0 ? "" : "0",
                  (dwFormat & kFormulaRtfItalic) != 0 ? "" : "0");
        strRuns += szRun;
        AppendRtfText(strRuns, pszText + nRun, int(nRunEnd - nRun));
        nRun = nRunEnd;
    }
    std::string strRtf;
    strRtf.reserve(strRuns.size() + 256);
    char szHeader[160];
    wsprintfA(szHeader, "{\\rtf1\\ansi\\ansicpg%u\\deff0{\\fonttbl{\\f0\\fnil\\fcharset%u ", ::GetACP(),
              unsigned(cfFont.bCharSet));
    strRtf += szHeader;
    AppendRtfText(strRtf, cfFont.szFaceName, lstrlenA(cfFont.szFaceName));
    strRtf += ";}}{\\colortbl;";
    for (const DWORD dwColor : vecTable)
    {
        char szColor[64];
        wsprintfA(szColor, "\\red%u\\green%u\\blue%u;", unsigned(GetRValue(dwColor)), unsigned(GetGValue(dwColor)),
                  unsigned(GetBValue(dwColor)));
        strRtf += szColor;
    }
    char szFont[48];
    // yHeight is in twips and \fs counts half points, hence the 10: 200 twips are 10 points,
    // written \fs20.
    wsprintfA(szFont, "}\\f0\\fs%d", int(cfFont.yHeight / 10));
    strRtf += szFont;
    // These effects are set once before the runs, which change only colour, bold and italic, so
    // they hold for the whole text.
    if ((cfFont.dwEffects & CFE_PROTECTED) != 0)
        strRtf += "\\protect";
    if ((cfFont.dwEffects & CFE_UNDERLINE) != 0)
        strRtf += "\\ul";
    if ((cfFont.dwEffects & CFE_STRIKEOUT) != 0)
        strRtf += "\\strike";
    strRtf += strRuns;
    strRtf += "}";
    return strRtf;
}

void StreamFormulaRtf(HWND hWnd, const std::string& strRtf, bool bSelection)
{
    // A local is enough here, as SendMessage returns only after the control has finished reading.
    FormulaRtfSource source = {&strRtf, 0};
    EDITSTREAM stream = {};
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
    stream.pfnCallback = &ReadFormulaRtf;
    ::SendMessage(hWnd, EM_STREAMIN, bSelection ? SF_RTF | SFF_SELECTION : SF_RTF, LPARAM(&stream));
}
