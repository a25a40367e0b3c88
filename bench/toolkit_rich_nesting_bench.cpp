// Benchmark of rich-content layout of deeply nested mark-up beside the same
// text laid out flat:
//   toolkit_rich_nesting_bench.exe [rounds] [levels of no-wrap inlines]
// Each document is parsed once and laid out 800 pixels wide in a memory DC
// with the GUI font: 256 levels (or as many as given) of no-wrap inlines
// with a width (<nobr style="width:100px">lorem ipsum dolor ..., and the
// same with <span style="white-space:nowrap;width:100px">); sixteen levels
// of CSS tables (display:table, table-row and table-cell divs, some 3 KB)
// with a line break in the deepest cell; 256 levels of boxes that scroll
// (overflow:scroll with a pixel height, and with percentage sizes) around
// 16 KB of text, 64 bytes a level; and six levels of tables with a width
// (<table width="100%"> and "50%", one row and cell each) around a list of
// links of about 32 KB and 64 KB, with and without a line break in each
// item; and small shapes (8 levels of CSS tables, 64 levels of fixed
// boxes, 16 levels of a table around a scrolling box around an inline
// block); and 4,000 levels of table cells with no table around them
// (<div style="display:table-cell">) beside 4,000 plain <div> levels. The
// flat text is the same words (and line breaks) without the nesting
// elements. Prints milliseconds (best of the rounds, and the
// thread's processor time per round), the boxes each layout laid out and
// the ratios nested / flat (target <= 2).
#include "toolkit/text/rich_content_layout.h"
#include "bench/bench_clock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using bench_clock::Now;

std::string Repeat(const std::string& str, int nCount)
{
    std::string strAll;
    for (int i = 0; i < nCount; ++i)
        strAll += str;
    return strAll;
}

// A list of links of at least nBytes bytes, with a line break in each item
// when asked.
std::string LinkList(size_t nBytes, bool bBreaks)
{
    std::string str = "<ul>";
    for (int i = 0; str.size() < nBytes; ++i)
        str += "<li><a href=\"#lote-" + std::to_string(i) + "\">Lote " + std::to_string(i) +
               (bBreaks ? ":</a><br>" : ": ") + "proposta de preço do fornecedor, entrega em trinta dias" +
               (bBreaks ? "" : "</a>") + "</li>\n";
    return str + "</ul>";
}

struct Timing
{
    double dMilliseconds = 1e9;  // the best round's
    double dCpuMilliseconds = 0; // the thread's processor time (summed, then per round)
    unsigned long nBoxes = 0;
};

// The calling thread's processor time in milliseconds: on a machine whose
// cores are all busy, the wall clock of a round of a few milliseconds holds
// the time slices of other programs.
double ThreadCpuMilliseconds()
{
    FILETIME ftCreation, ftExit, ftKernel, ftUser;
    ::GetThreadTimes(::GetCurrentThread(), &ftCreation, &ftExit, &ftKernel, &ftUser);
    const auto ms = [](const FILETIME& ft) {
        return double((static_cast<unsigned long long>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime) / 10000.0;
    };
    return ms(ftKernel) + ms(ftUser);
}

// One round: the mark-up parsed into a new document, laid out, timed.
void TimeRound(HDC hDC, const std::string& strMarkup, Timing& timing)
{
    CExtRichContentLayout layout;
    layout.ParseMarkup(strMarkup.c_str());
    const unsigned long nBefore = layout.m_nBoxLayouts;
    const double dCpuBefore = ThreadCpuMilliseconds();
    const double t = Now();
    layout.Layout(hDC, RECT{0, 0, 800, 100000});
    timing.dMilliseconds = std::min(timing.dMilliseconds, (Now() - t) * 1000.0);
    timing.dCpuMilliseconds += ThreadCpuMilliseconds() - dCpuBefore;
    timing.nBoxes = layout.m_nBoxLayouts - nBefore;
}

void Compare(HDC hDC, const char* pszName, const std::string& strNested, const std::string& strFlat, int nRounds)
{
    // The rounds of both in turn, so that both meet the heap and the caches
    // in the same state (a document laid out after the others' large ones
    // finds its memory given back to the system).
    Timing flat, nested;
    for (int nRound = 0; nRound < nRounds; ++nRound)
    {
        TimeRound(hDC, strFlat, flat);
        TimeRound(hDC, strNested, nested);
    }
    flat.dCpuMilliseconds /= nRounds;
    nested.dCpuMilliseconds /= nRounds;
    std::printf("%-56s %6u bytes: flat %7.2f ms (cpu %7.2f, %5lu boxes), nested %7.2f ms (cpu %7.2f, %5lu boxes), "
                "ratio %.2f, cpu %.2f (target <= 2)\n",
                pszName, static_cast<unsigned>(strNested.size()), flat.dMilliseconds, flat.dCpuMilliseconds,
                flat.nBoxes, nested.dMilliseconds, nested.dCpuMilliseconds, nested.nBoxes,
                nested.dMilliseconds / flat.dMilliseconds, nested.dCpuMilliseconds / flat.dCpuMilliseconds);
}

} // namespace

int main(int argc, char** argv)
{
    const int nRounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    HDC hDC = ::CreateCompatibleDC(nullptr);
    HGDIOBJ hOldFont = ::SelectObject(hDC, ::GetStockObject(DEFAULT_GUI_FONT));
    std::printf("best of %d rounds, 800 px wide\n", nRounds);
    char szName[80];

    // The smallest document first: a document laid out after large ones
    // meets a heap they left (memory given back to the system, to be taken
    // again), flat and nested alike, and its figures say more of that than
    // of its own work. Text of 70 bytes a level, some 3 KB in all.
    const std::string strCssLevel = "lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusm ";
    Compare(hDC, "16 nested CSS tables, <br> in the deepest cell",
            Repeat("<div style=\"display:table\"><div style=\"display:table-row\"><div style=\"display:table-cell\">" +
                       strCssLevel,
                   16) +
                "x<br>y" + Repeat("</div></div></div>", 16),
            Repeat(strCssLevel, 16) + "x<br>y", nRounds);

    // Small shapes: 8 nested CSS tables with a line break in the deepest
    // cell, 64 nested fixed boxes, 16 levels of a table cell around a
    // scrolling box around an inline block.
    Compare(hDC, "8 nested CSS tables, <br> in the deepest cell",
            Repeat("<div style=\"display:table\"><div style=\"display:table-row\"><div style=\"display:table-cell\">" +
                       strCssLevel,
                   8) +
                "x<br>y" + Repeat("</div></div></div>", 8),
            Repeat(strCssLevel, 8) + "x<br>y", nRounds);
    Compare(hDC, "64 nested <div style=\"position:fixed;left:2px;top:3px\">",
            Repeat("<div style=\"position:fixed;left:2px;top:3px\">" + strCssLevel, 64) + "x" + Repeat("</div>", 64),
            Repeat(strCssLevel, 64) + "x", nRounds);
    Compare(hDC, "4000 nested stray <div style=\"display:table-cell\">",
            "<html><body>" + Repeat("<div style=\"display:table-cell\">", 4000) + Repeat("</div>", 4000) +
                "</body></html>",
            "<html><body>" + Repeat("<div>", 4000) + Repeat("</div>", 4000) + "</body></html>", nRounds);
    Compare(hDC, "16 nested table / scrolling box / inline block",
            Repeat("<table width=\"100%\"><tr><td><div style=\"overflow:scroll;height:200px\"><span "
                   "style=\"display:inline-block\">" +
                       strCssLevel,
                   16) +
                "x" + Repeat("</span></div></td></tr></table>", 16),
            Repeat(strCssLevel, 16) + "x", nRounds);

    // 64 bytes of text a level: 16 KB at 256 levels.
    const std::string strScrollLevel = "lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do ";
    for (const char* pszStyle : {"overflow:scroll;height:200px", "overflow:scroll;width:95%;height:90%"})
    {
        std::snprintf(szName, sizeof szName, "256 nested <div style=\"%s\">", pszStyle);
        Compare(hDC, szName,
                Repeat(std::string("<div style=\"") + pszStyle + "\">" + strScrollLevel, 256) + "x" +
                    Repeat("</div>", 256),
                Repeat(strScrollLevel, 256) + "x", nRounds);
    }

    const int nLevels = argc > 2 ? std::atoi(argv[2]) : 256;
    std::snprintf(szName, sizeof szName, "%d nested <nobr style=\"width:100px\">", nLevels);
    Compare(hDC, szName,
            Repeat("<nobr style=\"width:100px\">lorem ipsum dolor ", nLevels) + "x" + Repeat("</nobr>", nLevels),
            Repeat("lorem ipsum dolor ", nLevels) + "x", nRounds);
    std::snprintf(szName, sizeof szName, "%d nested <span nowrap, width:100px>", nLevels);
    Compare(hDC, szName,
            Repeat("<span style=\"white-space:nowrap;width:100px\">lorem ipsum dolor ", nLevels) + "x" +
                Repeat("</span>", nLevels),
            Repeat("lorem ipsum dolor ", nLevels) + "x", nRounds);

    const int nTables = CExtRichContentLayout::MAX_TABLE_DEPTH;
    for (size_t nBytes : {size_t(32 * 1024), size_t(64 * 1024)})
        for (bool bBreaks : {false, true})
        {
            const std::string strList = LinkList(nBytes - 200, bBreaks);
            for (const char* pszWidth : {"100%", "50%"})
            {
                const std::string strOpen = std::string("<table width=\"") + pszWidth + "\"><tr><td>";
                std::snprintf(szName, sizeof szName, "%d nested <table width=\"%s\">, %u KB list%s", nTables, pszWidth,
                              static_cast<unsigned>(nBytes / 1024), bBreaks ? " with <br>" : "");
                Compare(hDC, szName, Repeat(strOpen, nTables) + strList + Repeat("</td></tr></table>", nTables),
                        strList, nRounds);
            }
        }
    ::SelectObject(hDC, hOldFont);
    ::DeleteDC(hDC);
    return 0;
}
