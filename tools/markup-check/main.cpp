// markup_check: lays out every HTML document it is given at the widths 120,
// 320, 640 and 1,000 pixels, with the real font of a drawing context and
// with the tests' fixed-width runs, and checks each layout from the reader's
// side (markup_reader_check.h). Prints each document's faults and, at the
// end, how many documents have each kind of fault and the documents whose
// layout took much longer for their size than the others.
//
//   markup_check FILE...        the documents
//   markup_check @LIST          the documents named one a line in LIST
//
// Paths that start with "/" are taken on drive Z: (Wine's view of the
// machine's files). Not a test: the documents differ from machine to
// machine (tools/markup-check/check-machine-documents.sh runs it over the
// package documentation of this one).
#include "markup_reader_check.h"

#include "tests/toolkit/text/rich_test_layout.h"
#include "tests/toolkit/text/text_fakes.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const LONG g_arrWidths[] = {120, 320, 640, 1000};

std::string WindowsPath(const std::string& strPath)
{
    return !strPath.empty() && strPath[0] == '/' ? "Z:" + strPath : strPath;
}

bool ReadFile(const std::string& strPath, std::string& strText)
{
    std::ifstream in(WindowsPath(strPath), std::ios::binary);
    if (!in)
        return false;
    std::ostringstream out;
    out << in.rdbuf();
    strText = out.str();
    return true;
}

double Seconds()
{
    LARGE_INTEGER nNow, nFrequency;
    ::QueryPerformanceCounter(&nNow);
    ::QueryPerformanceFrequency(&nFrequency);
    return static_cast<double>(nNow.QuadPart) / static_cast<double>(nFrequency.QuadPart);
}

// A memory drawing context with the GUI font selected.
class MemoryDC
{
public:
    MemoryDC()
    {
        m_hDC = ::CreateCompatibleDC(nullptr);
        m_hBitmap = ::CreateCompatibleBitmap(m_hDC, 8, 8);
        m_hOldBitmap = ::SelectObject(m_hDC, m_hBitmap);
        m_hOldFont = ::SelectObject(m_hDC, ::GetStockObject(DEFAULT_GUI_FONT));
    }
    ~MemoryDC()
    {
        ::SelectObject(m_hDC, m_hOldFont);
        ::SelectObject(m_hDC, m_hOldBitmap);
        ::DeleteObject(m_hBitmap);
        ::DeleteDC(m_hDC);
    }
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
    operator HDC() const { return m_hDC; }

private:
    HDC m_hDC;
    HBITMAP m_hBitmap;
    HGDIOBJ m_hOldBitmap;
    HGDIOBJ m_hOldFont;
};

struct DocumentResult
{
    std::string strPath;
    size_t nBytes = 0;
    double dSeconds = 0.0; // all layouts of the document
    std::set<int> setKinds;
};

// Lays the document out with one kind of layout at every width; its
// faults printed, their kinds noted.
template <class Layout>
void CheckWith(const char* pszFont, const std::string& strMarkup, HDC hDC, DocumentResult& result)
{
    for (const LONG nWidth : g_arrWidths)
    {
        Layout layout;
        const double dStart = Seconds();
        layout.ParseMarkup(strMarkup.c_str());
        layout.Layout(hDC, RECT{0, 0, nWidth, 600});
        result.dSeconds += Seconds() - dStart;
        for (const markup_check::Fault& fault : markup_check::CheckLaidOutDocument(layout, strMarkup, nWidth))
        {
            result.setKinds.insert(fault.nKind);
            std::cout << "  " << pszFont << " " << nWidth << ": " << markup_check::FaultKindName(fault.nKind) << ": "
                      << fault.strDetail << "\n";
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> vecPaths;
    for (int i = 1; i < argc; ++i)
    {
        const std::string strArg = argv[i];
        if (strArg.size() > 1 && strArg[0] == '@')
        {
            std::ifstream list(WindowsPath(strArg.substr(1)));
            for (std::string strLine; std::getline(list, strLine);)
            {
                while (!strLine.empty() && (strLine.back() == '\r' || strLine.back() == '\n'))
                    strLine.pop_back();
                if (!strLine.empty())
                    vecPaths.push_back(strLine);
            }
        }
        else
            vecPaths.push_back(strArg);
    }
    if (vecPaths.empty())
    {
        std::cerr << "usage: markup_check FILE... | @LIST\n";
        return 2;
    }

    // The screen's resolution of the tests, whatever this machine's.
    FakePmHolder holder(6, 1);
    holder.ApplyScreenDpi(96, 96);
    MemoryDC dc;
    std::vector<DocumentResult> vecResults;
    size_t nUnreadable = 0;
    for (const std::string& strPath : vecPaths)
    {
        std::string strMarkup;
        if (!ReadFile(strPath, strMarkup) || strMarkup.empty() || strMarkup.find('\0') != std::string::npos)
        {
            ++nUnreadable;
            std::cout << strPath << ": not read\n";
            continue;
        }
        DocumentResult result;
        result.strPath = strPath;
        result.nBytes = strMarkup.size();
        std::cout << strPath << " (" << strMarkup.size() << " bytes)\n" << std::flush;
        CheckWith<CExtRichContentLayout>("real font", strMarkup, dc, result);
        CheckWith<FixedRunLayout>("fixed runs", strMarkup, dc, result);
        std::cout << "  " << result.dSeconds << " s\n" << std::flush;
        vecResults.push_back(result);
    }

    // The counts, and the documents slow for their size: more than ten
    // times the median time a kilobyte and over half a second.
    std::vector<double> vecPerKb;
    for (const DocumentResult& result : vecResults)
        vecPerKb.push_back(result.dSeconds * 1024.0 / static_cast<double>(std::max<size_t>(result.nBytes, 1)));
    std::vector<double> vecSorted(vecPerKb);
    std::sort(vecSorted.begin(), vecSorted.end());
    const double dMedian = vecSorted.empty() ? 0.0 : vecSorted[vecSorted.size() / 2];
    size_t arrDocuments[markup_check::FAULT_KIND_COUNT] = {};
    size_t nClean = 0, nSlow = 0;
    for (size_t i = 0; i < vecResults.size(); ++i)
    {
        for (const int nKind : vecResults[i].setKinds)
            ++arrDocuments[nKind];
        nClean += vecResults[i].setKinds.empty() ? 1 : 0;
        if (vecPerKb[i] > 10.0 * dMedian && vecResults[i].dSeconds > 0.5)
        {
            ++nSlow;
            std::cout << "slow for its size: " << vecResults[i].strPath << " (" << vecResults[i].nBytes << " bytes, "
                      << vecResults[i].dSeconds << " s)\n";
        }
    }
    std::cout << "\n"
              << vecPaths.size() << " documents, " << nUnreadable << " not read, " << vecResults.size()
              << " laid out at 4 widths in 2 fonts; " << nClean << " without a fault\n";
    for (int nKind = 0; nKind < markup_check::FAULT_KIND_COUNT; ++nKind)
        std::cout << "  " << arrDocuments[nKind] << " with " << markup_check::FaultKindName(nKind) << "\n";
    std::cout << "  " << nSlow << " slow for their size (median " << dMedian * 1000.0 << " ms a kilobyte)\n";
    return 0;
}
