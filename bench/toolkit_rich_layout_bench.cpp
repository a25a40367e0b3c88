// Benchmark of rich-content layout:
//   toolkit_rich_layout_bench.exe [rounds]
// A mark-up document of 10,000 words in paragraphs, lists and one table of
// 50 rows and 5 columns is parsed once and laid out in a memory DC with the
// GUI font: the first layout (600 pixels wide, with the one-time white-space
// processing of a freshly parsed document) and a re-layout of the same
// document after the width changed to 500 pixels. For comparison, the
// platform's DrawTextA with DT_WORDBREAK | DT_CALCRECT measures the same
// words as one plain text at 600 pixels. Prints milliseconds (best of the
// rounds) and the ratios first layout / DrawTextA and re-layout / first
// layout.
#include "toolkit/text/rich_content_layout.h"
#include "bench/bench_clock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const int kWords = 10000;

using bench_clock::Now;

// Words of a few lengths, drawn in a fixed pseudo-random order.
class WordSource
{
public:
    const char* Next()
    {
        static const char* const s_arrWords[] = {
            "leilão", "lote",  "lance",   "pregão",     "valor",      "de",        "a",      "proposta", "cliente",
            "sala",   "item",  "preço",   "quantidade", "fornecedor", "aberto",    "o",      "em",       "reverso",
            "menor",  "prazo", "entrega", "unidade",    "total",      "encerrado", "rodada", "e",        "para"};
        m_nState = m_nState * 1103515245u + 12345u;
        ++m_nCount;
        return s_arrWords[(m_nState >> 16) % (sizeof s_arrWords / sizeof s_arrWords[0])];
    }
    int Count() const { return m_nCount; }
    // Words written out by the caller.
    void CountFixed(int nWords) { m_nCount += nWords; }

private:
    unsigned m_nState = 2026;
    int m_nCount = 0;
};

// The mark-up document and the same words as one plain text.
void BuildTexts(std::string& strMarkup, std::string& strPlain)
{
    WordSource words;
    auto add = [&](int nCount) {
        for (int i = 0; i < nCount; ++i)
        {
            const char* pszWord = words.Next();
            if (i > 0)
                strMarkup += ' ';
            strMarkup += pszWord;
            if (!strPlain.empty())
                strPlain += ' ';
            strPlain += pszWord;
        }
    };
    strMarkup = "<html><body>";
    bool bTableDone = false;
    while (words.Count() < kWords)
    {
        strMarkup += "<p>";
        add(60);
        strMarkup += "</p><ul>";
        for (int i = 0; i < 4; ++i)
        {
            strMarkup += "<li>";
            add(8);
            strMarkup += "</li>";
        }
        strMarkup += "</ul><p>Um <b>destaque</b> e <i>outro</i> ";
        words.CountFixed(4);
        strPlain += " Um destaque e outro";
        add(20);
        strMarkup += "</p>";
        if (!bTableDone && words.Count() > kWords / 2)
        {
            bTableDone = true;
            strMarkup += "<table>";
            for (int nRow = 0; nRow < 50; ++nRow)
            {
                strMarkup += "<tr>";
                for (int nColumn = 0; nColumn < 5; ++nColumn)
                {
                    strMarkup += "<td>";
                    add(2);
                    strMarkup += "</td>";
                }
                strMarkup += "</tr>";
            }
            strMarkup += "</table>";
        }
    }
    strMarkup += "</body></html>";
}

} // namespace

int main(int argc, char** argv)
{
    const int nRounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::string strMarkup, strPlain;
    BuildTexts(strMarkup, strPlain);

    HDC hDC = ::CreateCompatibleDC(nullptr);
    HGDIOBJ hOldFont = ::SelectObject(hDC, ::GetStockObject(DEFAULT_GUI_FONT));
    const RECT rcWide = {0, 0, 600, 100000}, rcNarrow = {0, 0, 500, 100000};

    double dPlain = 1e9, dFirst = 1e9, dAgain = 1e9;
    int nPlainHeight = 0, nRichHeight = 0, nRichHeightNarrow = 0;
    for (int nRound = 0; nRound < nRounds; ++nRound)
    {
        RECT rc = rcWide;
        double t = Now();
        ::DrawTextA(hDC, strPlain.c_str(), static_cast<int>(strPlain.size()), &rc, DT_WORDBREAK | DT_CALCRECT);
        dPlain = std::min(dPlain, Now() - t);
        nPlainHeight = rc.bottom - rc.top;

        CExtRichContentLayout layout;
        layout.ParseMarkup(strMarkup.c_str());
        t = Now();
        layout.Layout(hDC, rcWide);
        dFirst = std::min(dFirst, Now() - t);
        nRichHeight = layout.GetRootItem()->m_rcItem.bottom;

        t = Now();
        layout.Layout(hDC, rcNarrow);
        dAgain = std::min(dAgain, Now() - t);
        nRichHeightNarrow = layout.GetRootItem()->m_rcItem.bottom;
    }
    ::SelectObject(hDC, hOldFont);
    ::DeleteDC(hDC);

    std::printf("%d words, mark-up %u bytes, plain %u bytes; best of %d rounds\n", kWords,
                static_cast<unsigned>(strMarkup.size()), static_cast<unsigned>(strPlain.size()), nRounds);
    std::printf("DrawTextA DT_WORDBREAK|DT_CALCRECT, 600 px: %8.2f ms (height %d)\n", dPlain * 1000.0, nPlainHeight);
    std::printf("rich layout, first, 600 px:              %8.2f ms (height %d)\n", dFirst * 1000.0, nRichHeight);
    std::printf("rich re-layout after a width change, 500 px: %8.2f ms (height %d)\n", dAgain * 1000.0,
                nRichHeightNarrow);
    std::printf("ratio first layout / DrawTextA: %.2f (target <= 10)\n", dFirst / dPlain);
    std::printf("ratio re-layout / first layout: %.2f (target <= 1)\n", dAgain / dFirst);
    return 0;
}
