// Benchmark of generated quotes in rich content:
//   toolkit_rich_quotes_bench.exe [rounds]
// Documents of 10,000, 20,000 and 40,000 <q> elements, flat ("<q>a</q>" one
// after the other) and nested ("<q>" n times, "a", "</q>" n times; past the
// parser's depth limit the elements stay flat), are parsed once and laid out
// three times in a memory DC with the GUI font, at 600, 500 and 600 pixels:
// every layout runs the style pass, which removes the generated quotes of the
// pass before and makes them again. Prints the milliseconds of the three
// layouts (best of the rounds), the microseconds per <q> and the ratio of
// that to the 10,000 figure of the same shape: the cost of a pass grows with
// the number of items, so the ratios stay near 1.
#include "toolkit/text/rich_content_layout.h"
#include "bench/bench_clock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using bench_clock::Now;

std::string FlatQuotes(int nCount)
{
    std::string s = "<html><body><p>";
    for (int i = 0; i < nCount; ++i)
        s += "<q>a</q>";
    s += "</p></body></html>";
    return s;
}

std::string NestedQuotes(int nCount)
{
    std::string s = "<html><body><p>";
    for (int i = 0; i < nCount; ++i)
        s += "<q>";
    s += "a";
    for (int i = 0; i < nCount; ++i)
        s += "</q>";
    s += "</p></body></html>";
    return s;
}

// Seconds of the three layouts of one parsed document, best of the rounds.
double ThreeLayouts(HDC hDC, const std::string& strMarkup, int nRounds)
{
    const RECT rcWide = {0, 0, 600, 1000000}, rcNarrow = {0, 0, 500, 1000000};
    double dBest = 1e9;
    for (int nRound = 0; nRound < nRounds; ++nRound)
    {
        CExtRichContentLayout layout;
        layout.ParseMarkup(strMarkup.c_str());
        const double t = Now();
        layout.Layout(hDC, rcWide);
        layout.Layout(hDC, rcNarrow);
        layout.Layout(hDC, rcWide);
        dBest = std::min(dBest, Now() - t);
    }
    return dBest;
}

} // namespace

int main(int argc, char** argv)
{
    const int nRounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    HDC hDC = ::CreateCompatibleDC(nullptr);
    HGDIOBJ hOldFont = ::SelectObject(hDC, ::GetStockObject(DEFAULT_GUI_FONT));
    const int arrCounts[] = {10000, 20000, 40000};
    std::printf("three layouts (600, 500, 600 px) of parsed documents of <q> elements; best of %d rounds\n", nRounds);
    for (const bool bNested : {false, true})
    {
        double dPerItemBase = 0.0;
        for (const int nCount : arrCounts)
        {
            const std::string strMarkup = bNested ? NestedQuotes(nCount) : FlatQuotes(nCount);
            const double d = ThreeLayouts(hDC, strMarkup, nRounds);
            const double dPerItem = d * 1e6 / nCount;
            if (dPerItemBase == 0.0)
                dPerItemBase = dPerItem;
            std::printf("%-6s %6d <q> (%7u bytes): %9.1f ms, %6.2f us per <q>, ratio to 10,000: %.2f (target <= 1.5)\n",
                        bNested ? "nested" : "flat", nCount, static_cast<unsigned>(strMarkup.size()), d * 1000.0,
                        dPerItem, dPerItem / dPerItemBase);
        }
    }
    ::SelectObject(hDC, hOldFont);
    ::DeleteDC(hDC);
    return 0;
}
