// A fuzz pass over the parsers of rich content: mark-up, style-sheet text
// and plain text, with the style-resolution pass over every tree that
// mark-up gives, and measuring and layout of those trees. A bounded generator makes random documents from a
// vocabulary of mark-up pieces and random bytes, and mutates a small corpus
// (byte flips, cut, doubled and spliced stretches). Every input sits in its
// own pages with an inaccessible page right after its terminator (or right
// before its first byte, every other input), so a read outside the text
// stops the program.
//
//   toolkit_text_fuzz [--inputs N] [--part K/M | --first F] [--seed S]
//
// The pass is N inputs (100,000 by default); a run makes all of them or the
// part --part or --first names, each input from a generator of its own
// (tests/support/fuzz_part.h), so an input is the same whichever run makes
// it.
//
// Checked for every input: no crash and no read outside the text; mark-up
// gives a tree (a root at the head of the item list whose links are sound
// and whose items all belong to the document), or, when a malformed tag or
// text stopped the parse, a false result with that item last. Prints the
// number of inputs and the time taken; the exit status is 0 when every input
// passed.
#include "toolkit/text/rich_content_layout.h"
#include "toolkit/text/rich_style_rule.h"

#include "rich_test_layout.h"
#include "tests/support/fuzz_part.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

const char* const g_arrPieces[] = {
    "<p>",
    "</p>",
    "<div>",
    "</div>",
    "<table>",
    "</table>",
    "<tr>",
    "</tr>",
    "<td>",
    "<th>",
    "</td>",
    "<thead>",
    "<tbody>",
    "</tbody>",
    "<ul>",
    "<ol>",
    "</ol>",
    "<li>",
    "<li value=10>",
    "</li>",
    "<dl>",
    "<dt>",
    "<dd>",
    "</dl>",
    "<br>",
    "<br/>",
    "</br>",
    "<img src=x>",
    "<b>",
    "</b>",
    "<i>",
    "</i>",
    "<pre>",
    "</pre>",
    "<q>",
    "</q>",
    "<a href=\"x\">",
    "</a>",
    "<style>",
    "</style>",
    "<!--",
    "-->",
    "/*",
    "*/",
    "<!DOCTYPE html>",
    "<![if x]>",
    "<head>",
    "<body>",
    "<title>",
    "<link rel=stylesheet type=text/css href=a.css>",
    "<span style=\"",
    "color: red;",
    "font: 12px/14px arial",
    "content: \"(\" attr(href) \")\"",
    "list-style-position: inside",
    "display: list-item",
    "text-align: right",
    "\">",
    " class=",
    " align=",
    " size=-1",
    " style='",
    "' ",
    "p { color: blue }",
    "a:hover:focus { font-weight: bold }",
    "q:before {",
    "{",
    "}",
    ",",
    ";",
    ":",
    "=",
    "\"",
    "'",
    "\\",
    "\\\"",
    "<",
    ">",
    "/>",
    "&",
    "&amp;",
    "&lt;",
    "&#65;",
    "&#x41;",
    "&x41;",
    "&#99999999;",
    "&nbsp;",
    "&alpha;",
    "&",
    "&&",
    " ",
    "  ",
    "\t",
    "\n",
    "\r\n",
    "x",
    "word",
    "AT&T",
    "url('a.png')",
    "rgb(1,2,3)",
    "hsl(1,2%,3%)",
    "#abc",
    "navy",
    "inherit",
    "-->",
    "<",
};

const char* const g_arrCorpus[] = {
    "<html><head><title>T</title><style><!-- p, .w { color: red } a:hover { color: blue } --></style></head>"
    "<body><p class=w align=center style=\"font: bold 12px/14px arial\">a &amp; b<p>c<table><tr><td>1<td>2"
    "<tr><td>3</table><ol><li>x<li value=10>y</ol><pre>p\nq</pre></body></html>",
    "img { display: inline } br, hr { display: block; width: 100% } q:before { content: open-quote }\n"
    "/* c */ li { display: list-item; list-style-image: inherit } tt { font-family: \"courier new\" }",
    "&Arquivo  &&Editar\tX\nY\n\n",
    "<dl><dt>a<dd>b</dl><div><p>a</div>b<b>x</i><a href=\"x.html\" title='it''s'>link</a>AT&T 5 /* 6 */ 7",
};

class Fuzzer
{
public:
    Fuzzer()
    {
        SYSTEM_INFO info;
        ::GetSystemInfo(&info);
        m_nPage = info.dwPageSize;
        m_sheet.SetStyleSheetContent(g_arrCorpus[1]);
        m_hDC = ::CreateCompatibleDC(nullptr);
    }
    ~Fuzzer() { ::DeleteDC(m_hDC); }
    Fuzzer(const Fuzzer&) = delete;
    Fuzzer& operator=(const Fuzzer&) = delete;

    // The input drawn from the generator (random pieces, random bytes, or
    // a mutated corpus text); what its run draws comes from it too.
    std::string Next(std::mt19937 random)
    {
        m_random = random;
        std::string str;
        switch (Below(4))
        {
        case 0:
        {
            const size_t nPieces = Below(60);
            for (size_t i = 0; i < nPieces; ++i)
                str += g_arrPieces[Below(sizeof g_arrPieces / sizeof g_arrPieces[0])];
            break;
        }
        case 1:
        {
            const size_t nBytes = Below(300);
            for (size_t i = 0; i < nBytes; ++i)
                str += static_cast<char>(1 + Below(255));
            break;
        }
        default:
            str = g_arrCorpus[Below(sizeof g_arrCorpus / sizeof g_arrCorpus[0])];
            Mutate(str);
            break;
        }
        if (str.size() > 4096)
            str.resize(4096);
        // Texts end at their first zero byte.
        const size_t nZero = str.find('\0');
        if (nZero != std::string::npos)
            str.resize(nZero);
        return str;
    }

    // Runs the parsers on one input; false with a reason when a check fails.
    bool Run(const std::string& strInput, bool bGuardAfter, std::string& strWhy)
    {
        const size_t nBytes = strInput.size() + 1;
        const size_t nDataPages = (nBytes + m_nPage - 1) / m_nPage;
        const size_t nTotal = (nDataPages + 2) * m_nPage;
        char* pRegion = static_cast<char*>(::VirtualAlloc(nullptr, nTotal, MEM_RESERVE | MEM_COMMIT, PAGE_NOACCESS));
        if (pRegion == nullptr)
        {
            strWhy = "VirtualAlloc failed";
            return false;
        }
        DWORD dwOld = 0;
        ::VirtualProtect(pRegion + m_nPage, nDataPages * m_nPage, PAGE_READWRITE, &dwOld);
        char* pText = bGuardAfter ? pRegion + m_nPage + nDataPages * m_nPage - nBytes : pRegion + m_nPage;
        std::memcpy(pText, strInput.c_str(), nBytes);
        ::VirtualProtect(pRegion + m_nPage, nDataPages * m_nPage, PAGE_READONLY, &dwOld);
        const bool bPassed = Check(pText, strWhy);
        ::VirtualFree(pRegion, 0, MEM_RELEASE);
        return bPassed;
    }

private:
    size_t Below(size_t nLimit) { return nLimit == 0 ? 0 : static_cast<size_t>(m_random() % nLimit); }

    void Mutate(std::string& str)
    {
        const size_t nMutations = 1 + Below(8);
        for (size_t i = 0; i < nMutations && !str.empty(); ++i)
        {
            const size_t nAt = Below(str.size());
            const size_t nLength = 1 + Below(std::min<size_t>(32, str.size() - nAt));
            switch (Below(5))
            {
            case 0:
                str[nAt] = static_cast<char>(str[nAt] ^ (1 << Below(8)));
                break;
            case 1:
                str.erase(nAt, nLength);
                break;
            case 2:
                str.insert(nAt, str.substr(nAt, nLength));
                break;
            case 3:
                str.insert(nAt, g_arrPieces[Below(sizeof g_arrPieces / sizeof g_arrPieces[0])]);
                break;
            default:
            {
                const std::string strOther = g_arrCorpus[Below(sizeof g_arrCorpus / sizeof g_arrCorpus[0])];
                const size_t nFrom = Below(strOther.size());
                str.insert(nAt, strOther.substr(nFrom, Below(64)));
                break;
            }
            }
        }
    }

    bool Check(const char* pszText, std::string& strWhy)
    {
        {
            FixedRunLayout layout;
            const bool bResult = layout.ParseMarkup(pszText);
            if (!CheckTree(layout, bResult, strWhy))
                return false;
            if (CExtRichContentItem* pRoot = layout.GetRootItem())
            {
                layout.DetachStyleSheets();
                layout.m_listAttachedStyleSheets.AddTail(&m_sheet);
                if (!layout.IsEmpty())
                    layout.m_listAttachedStyleSheets.AddTail(&layout);
                CExtRichStyleDescription parent;
                parent.m_font.m_lf.lfHeight = -13;
                pRoot->ResolveStyles(nullptr, parent, 0);
                pRoot->ResolveStyles(nullptr, parent, 0);
                if (!CheckTree(layout, bResult, strWhy))
                    return false;
                // Measuring and layout at two widths (the second pass finds
                // the blank runs processed and splits nothing again).
                layout.Layout(m_hDC, RECT{0, 0, 200, 1000});
                layout.Layout(m_hDC, RECT{0, 0, 90, 1000});
                if (!CheckTree(layout, bResult, strWhy))
                    return false;
            }
        }
        {
            FixedRunLayout sheet;
            sheet.SetStyleSheetContent(pszText);
        }
        {
            static const UINT s_arrFormats[] = {0,
                                                DT_NOPREFIX,
                                                DT_HIDEPREFIX | DT_EXPANDTABS,
                                                DT_PREFIXONLY | DT_SINGLELINE | DT_VCENTER,
                                                DT_MODIFYSTRING | DT_WORDBREAK,
                                                DT_END_ELLIPSIS | DT_CENTER};
            FixedRunLayout plain;
            if (!plain.ParsePlainText(pszText, s_arrFormats[Below(6)], 0) ||
                (pszText[0] != '\0' && plain.GetRootItem() == nullptr))
            {
                strWhy = "plain text without a tree";
                return false;
            }
        }
        return true;
    }

    // A sound tree below a root at the head of the item list, or a parse
    // stopped at a malformed tag or text.
    static bool CheckTree(const CExtRichContentLayout& layout, bool bResult, std::string& strWhy)
    {
        if (layout.m_listItems.IsEmpty())
            return true;
        const CExtRichContentItem* pRoot = layout.GetRootItem();
        if (pRoot == nullptr)
        {
            const int nStatus = layout.m_listItems.GetTail()->m_nParseStatus;
            if (!bResult && (nStatus == CExtRichContentItem::PARSE_MALFORMED_TAG ||
                             nStatus == CExtRichContentItem::PARSE_TEXT_NOT_SPLIT))
                return true;
            strWhy = "no tree and no stop";
            return false;
        }
        std::set<const CExtRichContentItem*> setItems;
        for (POSITION pos = layout.m_listItems.GetHeadPosition(); pos != nullptr;)
            setItems.insert(layout.m_listItems.GetNext(pos));
        if (setItems.size() != static_cast<size_t>(layout.m_listItems.GetCount()))
        {
            strWhy = "an item twice in the item list";
            return false;
        }
        std::set<const CExtRichContentItem*> setSeen;
        std::vector<const CExtRichContentItem*> vecStack = {pRoot};
        while (!vecStack.empty())
        {
            const CExtRichContentItem* pItem = vecStack.back();
            vecStack.pop_back();
            if (!setSeen.insert(pItem).second)
            {
                strWhy = "an item twice in the tree";
                return false;
            }
            const CExtRichContentItem* pPrev = nullptr;
            for (POSITION pos = pItem->m_listChildren.GetHeadPosition(); pos != nullptr;)
            {
                const CExtRichContentItem* pChild = pItem->m_listChildren.GetNext(pos);
                if (setItems.count(pChild) == 0 || pChild->m_pParent != pItem || pChild->m_pPrev != pPrev)
                {
                    strWhy = "a child that is not linked or not in the document";
                    return false;
                }
                pPrev = pChild;
                vecStack.push_back(pChild);
            }
        }
        return true;
    }

    std::mt19937 m_random;
    size_t m_nPage = 4096;
    FixedRunLayout m_sheet;
    HDC m_hDC = nullptr;
};

const std::string* g_pCurrentInput = nullptr;
size_t g_nCurrentIndex = 0;
unsigned g_nSeed = 0;
test_support::FuzzPart g_part;

LONG WINAPI ReportCrash(EXCEPTION_POINTERS* pInfo)
{
    std::fprintf(stderr, "input %u crashed (exception 0x%08lx); it is in rich_parser_fuzz_crash.txt; %s\n",
                 static_cast<unsigned>(g_nCurrentIndex),
                 static_cast<unsigned long>(pInfo->ExceptionRecord->ExceptionCode),
                 g_part.ReplayHint(static_cast<long>(g_nCurrentIndex), g_nSeed, "--inputs").c_str());
    if (g_pCurrentInput != nullptr)
        if (FILE* pFile = std::fopen("rich_parser_fuzz_crash.txt", "wb"))
        {
            std::fwrite(g_pCurrentInput->data(), 1, g_pCurrentInput->size(), pFile);
            std::fclose(pFile);
        }
    std::fflush(stderr);
    ::ExitProcess(3);
}

} // namespace

int main(int argc, char** argv)
{
    size_t nInputs = 100000;
    unsigned nSeed = 20240601;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        if (std::strcmp(argv[i], "--inputs") == 0)
            nInputs = static_cast<size_t>(std::strtoul(argv[i + 1], nullptr, 10));
        else if (std::strcmp(argv[i], "--seed") == 0)
            nSeed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
    }
    if (!g_part.Parse(argc, argv, static_cast<long>(nInputs)))
        return 2;
    g_nSeed = nSeed;
    ::SetUnhandledExceptionFilter(ReportCrash);
    Fuzzer fuzzer;
    const auto start = std::chrono::steady_clock::now();
    size_t nFailed = 0, nBytes = 0;
    for (size_t i = static_cast<size_t>(g_part.nFirst); i < static_cast<size_t>(g_part.nEnd); ++i)
    {
        const std::string strInput = fuzzer.Next(test_support::CaseRandom(nSeed, static_cast<long>(i)));
        g_pCurrentInput = &strInput;
        g_nCurrentIndex = i;
        nBytes += strInput.size();
        std::string strWhy;
        if (!fuzzer.Run(strInput, i % 2 == 0, strWhy))
        {
            if (++nFailed <= 10)
                std::printf("input %u: %s; %s\n", static_cast<unsigned>(i), strWhy.c_str(),
                            g_part.ReplayHint(static_cast<long>(i), nSeed, "--inputs").c_str());
        }
    }
    const double dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("rich-content parser fuzz: %s (%u bytes, seed %u) in %.1f s, %u failed\n",
                g_part.Describe("inputs").c_str(), static_cast<unsigned>(nBytes), nSeed, dSeconds,
                static_cast<unsigned>(nFailed));
    return nFailed == 0 ? 0 : 1;
}
