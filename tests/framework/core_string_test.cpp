// CString: bounds, counts, trimming, formatting, buffers, code pages.
#include <gtest/gtest.h>

#include "framework/exceptions.h"
#include "framework/string.h"

#include <string>
#include <vector>

namespace {

// Pins down what CString does at its edges: indexes and counts out of range, empty and null input,
// sources that lie inside the string itself, and buffers shared between copies or threads. Most
// tests change a string and compare its text, often with a second copy beside it to show that a
// write did not reach the shared buffer. The two thread tests run plain worker functions that
// report through their exit codes, and the main thread checks those codes once all the workers
// have ended.
TEST(CoreString, ConstructionAndBasics)
{
    CString empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_STREQ("", static_cast<LPCTSTR>(empty));
    EXPECT_STREQ("", static_cast<LPCTSTR>(CString(static_cast<LPCTSTR>(nullptr))));
    EXPECT_EQ(3, CString("abcdef", 3).GetLength());
    EXPECT_STREQ("xxxx", static_cast<LPCTSTR>(CString('x', 4)));
    CString a("abc");
    CString b = a; // shared until written
    b.SetAt(0, 'z');
    EXPECT_STREQ("abc", static_cast<LPCTSTR>(a));
    EXPECT_STREQ("zbc", static_cast<LPCTSTR>(b));
    EXPECT_EQ('\0', a[3]); // the terminator may be read
}

TEST(CoreString, BadIndexThrowsInvalidArg)
{
    CString s("abc");
    // For a length of 3 the readable indexes are 0 to 3, so -1 and 4 are the nearest bad ones on
    // either side.
    for (int index : {-1, 4, 1000})
    {
        bool thrown = false;
        try
        {
            s.GetAt(index);
        }
        catch (CInvalidArgException* e)
        {
            thrown = true;
            e->Delete();
        }
        EXPECT_TRUE(thrown) << index;
    }
    bool thrown = false;
    try
    {
        s.SetAt(3, 'x'); // the terminator may not be written
    }
    catch (CInvalidArgException* e)
    {
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
}

TEST(CoreString, OperatorsOnEitherSide)
{
    CString s("b");
    EXPECT_TRUE(s == "b");
    EXPECT_TRUE("b" == s);
    EXPECT_TRUE(s == 'b');
    EXPECT_TRUE('b' == s);
    EXPECT_TRUE(s != "c");
    EXPECT_TRUE(s < "c");
    EXPECT_TRUE("a" < s);
    EXPECT_TRUE(s > 'a');
    EXPECT_TRUE(s <= CString("b"));
    EXPECT_TRUE('c' >= s);
    EXPECT_STREQ("abc", static_cast<LPCTSTR>("a" + s + 'c'));
    EXPECT_STREQ("bb", static_cast<LPCTSTR>(s + s));
    CString t("x");
    t += t;
    // t is "xx" here and the source is its second half, "x". Appending may move the text to a
    // larger buffer, so the source has to be read before the old buffer goes.
    t += static_cast<LPCTSTR>(t) + 1; // source inside the string itself
    EXPECT_STREQ("xxx", static_cast<LPCTSTR>(t));
}

TEST(CoreString, SearchBounds)
{
    CString s("abcabc");
    struct
    {
        int start;
        int expected;
    } chars[] = {{0, 1}, {1, 1}, {2, 4}, {5, -1}, {6, -1}, {-1, -1}, {99, -1}};
    // A start equal to the length (6), beyond it or below zero finds nothing; it is not clamped to
    // the nearest valid position.
    for (auto& c : chars)
        EXPECT_EQ(c.expected, s.Find('b', c.start)) << c.start;
    EXPECT_EQ(3, s.Find("abc", 1));
    EXPECT_EQ(-1, s.Find("abc", 7));
    EXPECT_EQ(4, s.ReverseFind('b'));
    // The result is the first position in the string holding a character of the set: x is absent
    // and c is at 2.
    EXPECT_EQ(2, s.FindOneOf("xc"));
    EXPECT_EQ(-1, s.FindOneOf("xyz"));
}

TEST(CoreString, ExtractionClamps)
{
    CString s("abcdef");
    struct
    {
        int first, count;
        const char* expected;
    } mids[] = {{0, 3, "abc"}, {4, 10, "ef"}, {-2, 3, "abc"},         {6, 1, ""},
                {9, 1, ""},    {2, -1, ""},   {2, 0x7FFFFFFF, "cdef"}};
    // A negative first becomes 0 with the count unchanged, so (-2, 3) gives "abc" and not "a". In
    // (2, 0x7FFFFFFF) first + count would overflow an int, so the count has to be limited without
    // forming that sum.
    for (auto& m : mids)
        EXPECT_STREQ(m.expected, static_cast<LPCTSTR>(s.Mid(m.first, m.count))) << m.first << "," << m.count;
    EXPECT_STREQ("def", static_cast<LPCTSTR>(s.Mid(3)));
    EXPECT_STREQ("", static_cast<LPCTSTR>(s.Mid(10)));
    EXPECT_STREQ("abcdef", static_cast<LPCTSTR>(s.Left(99)));
    EXPECT_STREQ("", static_cast<LPCTSTR>(s.Left(-1)));
    EXPECT_STREQ("ef", static_cast<LPCTSTR>(s.Right(2)));
    EXPECT_STREQ("abcdef", static_cast<LPCTSTR>(s.Right(7)));
    EXPECT_STREQ("abc", static_cast<LPCTSTR>(CString("abc123").SpanIncluding("abc")));
    EXPECT_STREQ("abc", static_cast<LPCTSTR>(CString("abc123").SpanExcluding("0123456789")));
}

TEST(CoreString, ReplaceRemoveInsertDeleteCounts)
{
    CString s("aaaa");
    // Matches do not overlap: the search goes on after each one, finding "aa" at 0 and 2 but not
    // at 1.
    EXPECT_EQ(2, s.Replace("aa", "b"));
    EXPECT_STREQ("bb", static_cast<LPCTSTR>(s));
    s = "a.b.c";
    EXPECT_EQ(2, s.Replace(".", "::"));
    EXPECT_STREQ("a::b::c", static_cast<LPCTSTR>(s));
    // An empty pattern matches nowhere, which also keeps the search from standing still.
    EXPECT_EQ(0, s.Replace("", "x"));
    EXPECT_EQ(2, s.Replace("::", nullptr));
    EXPECT_STREQ("abc", static_cast<LPCTSTR>(s));
    EXPECT_EQ(1, s.Replace('b', 'B'));
    EXPECT_STREQ("aBc", static_cast<LPCTSTR>(s));
    CString shared = s;
    EXPECT_EQ(1, shared.Remove('B'));
    EXPECT_STREQ("ac", static_cast<LPCTSTR>(shared));
    EXPECT_STREQ("aBc", static_cast<LPCTSTR>(s));
    EXPECT_EQ(0, s.Remove('z'));
    // Insert and Delete return the new length, here 3 + 2 = 5, whereas Replace and Remove return
    // the number of changes.
    EXPECT_EQ(5, s.Insert(1, "xy"));
    EXPECT_STREQ("axyBc", static_cast<LPCTSTR>(s));
    // Positions out of range are clamped: 99 appends at the end and -5 inserts at the start.
    EXPECT_EQ(6, s.Insert(99, '!'));
    EXPECT_EQ(7, s.Insert(-5, '<'));
    EXPECT_STREQ("<axyBc!", static_cast<LPCTSTR>(s));
    // Takes "xyB" out of "<axyBc!", leaving 4 characters. The next call asks for 100 but removes
    // only the two that remain, and a start past the end changes nothing.
    EXPECT_EQ(4, s.Delete(2, 3));
    EXPECT_STREQ("<ac!", static_cast<LPCTSTR>(s));
    EXPECT_EQ(2, s.Delete(2, 100));
    EXPECT_EQ(2, s.Delete(5));
    EXPECT_STREQ("<a", static_cast<LPCTSTR>(s));
}

TEST(CoreString, TrimSets)
{
    struct
    {
        const char* in;
        const char* set;
        const char* expected;
    } cases[] = {
        {" \t\r\nabc \n", nullptr, "abc"},
        {"\"  \"valor\"\r\n", " \r\n\t\"", "valor"},
        {"xxabcxx", "x", "abc"},
        {"     ", nullptr, ""},
        {"abc", "", "abc"},
    };
    for (auto& c : cases)
    {
        CString s(c.in);
        // nullptr in the table selects Trim without an argument, which strips white space; an
        // empty set strips nothing.
        if (c.set == nullptr)
            s.Trim();
        else
            s.Trim(c.set);
        EXPECT_STREQ(c.expected, static_cast<LPCTSTR>(s)) << c.in;
    }
    CString s("--a--");
    s.TrimLeft('-');
    EXPECT_STREQ("a--", static_cast<LPCTSTR>(s));
    s.TrimRight('-');
    EXPECT_STREQ("a", static_cast<LPCTSTR>(s));
    s = "  a  ";
    s.TrimRight();
    EXPECT_STREQ("  a", static_cast<LPCTSTR>(s));
}

TEST(CoreString, FormatGoesThroughTheRuntime)
{
    CString s;
    __int64 big = -1234567890123LL;
    // The two 64-bit values come first, so if either were taken at the wrong width, the arguments
    // after it would be read from the wrong place.
    s.Format("%I64d|%I64u|%d|%s|%5.2f", big, 18446744073709551615ULL, 42, "txt", 3.14159);
    EXPECT_STREQ("-1234567890123|18446744073709551615|42|txt| 3.14", static_cast<LPCTSTR>(s));
    s.AppendFormat("<%03d>", 7);
    EXPECT_STREQ("-1234567890123|18446744073709551615|42|txt| 3.14<007>", static_cast<LPCTSTR>(s));
    CString big1(' ', 5000);
    // The old text is also an argument, so the result has to be built before the buffer it is read
    // from is released or overwritten.
    s.Format("%s%s", static_cast<LPCTSTR>(big1), static_cast<LPCTSTR>(s)); // arguments from the string itself
    // 53 is the length of the earlier text: 14 + 20 + 2 + 3 + 5 characters for the fields, 4 bars
    // and 5 for "<007>".
    EXPECT_EQ(5000 + 53, s.GetLength());
    s.Format("%s", "");
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CoreString, GetBufferReleaseBuffer)
{
    CString s("abc");
    CString shared = s;
    // The buffer is shared at this point, so GetBuffer has to give s one of its own before the
    // caller writes; shared is checked for that below.
    LPTSTR p = s.GetBuffer(20);
    lstrcpyA(p, "hello world");
    // Without an argument the length is taken from the terminator, so the written text must have
    // one.
    s.ReleaseBuffer();
    EXPECT_STREQ("hello world", static_cast<LPCTSTR>(s));
    EXPECT_EQ(11, s.GetLength());
    EXPECT_STREQ("abc", static_cast<LPCTSTR>(shared));
    // Asking for less than the current length does not cut the text. ReleaseBuffer(6) then sets
    // the length itself and ends the string after the X.
    p = s.GetBuffer(0);
    p[5] = 'X';
    s.ReleaseBuffer(6);
    EXPECT_STREQ("helloX", static_cast<LPCTSTR>(s));
    // Sets the length at once, so it can be read with no ReleaseBuffer in between.
    p = s.GetBufferSetLength(3);
    EXPECT_EQ(3, s.GetLength());
    EXPECT_STREQ("hel", p);
    CString e;
    p = e.GetBuffer(100);
    ::GetWindowsDirectoryA(p, 100);
    e.ReleaseBuffer();
    EXPECT_GT(e.GetLength(), 2);
    CString z;
    z.GetBuffer(0);
    z.ReleaseBuffer();
    EXPECT_TRUE(z.IsEmpty());
}

TEST(CoreString, CaseAndReverse)
{
    CString s("Ação É");
    CString upper = s;
    // The accented letters are bytes above 127, which a conversion limited to ASCII would leave as
    // they are.
    upper.MakeUpper();
    EXPECT_STREQ("AÇÃO É", static_cast<LPCTSTR>(upper));
    CString lower = s;
    lower.MakeLower();
    EXPECT_STREQ("ação é", static_cast<LPCTSTR>(lower));
    EXPECT_EQ(0, upper.CompareNoCase("ação é"));
    EXPECT_LT(CString("abc").Compare("abd"), 0);
    EXPECT_STREQ("cba", static_cast<LPCTSTR>(CString("abc").MakeReverse()));
}

TEST(CoreString, Utf16RoundTrip)
{
    const wchar_t* wide = L"Preço: R$ 1,00 – ação";
    CString s(wide);
    EXPECT_STREQ("Preço: R$ 1,00 – ação", static_cast<LPCTSTR>(s)); // en dash exists in 1252
    BSTR b = s.AllocSysString();
    EXPECT_EQ(0, wcscmp(wide, b));
    // wcscmp stops at the first zero, so the length stored in the BSTR is checked separately. The
    // caller owns the BSTR and frees it.
    EXPECT_EQ(wcslen(wide), static_cast<size_t>(SysStringLen(b)));
    SysFreeString(b);
    CString empty(static_cast<LPCWSTR>(L""));
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(CoreString, FormatStringsAndSubStrings)
{
    CString s;
    LPCTSTR args[] = {"um", "dois"};
    // With two arguments %3 has no value and stays as written, as does the lone % at the end.
    AfxFormatStrings(s, "%2 e %1, %3 100%", args, 2);
    EXPECT_STREQ("dois e um, %3 100%", static_cast<LPCTSTR>(s));
    CString part;
    EXPECT_TRUE(AfxExtractSubString(part, "prompt\ntip", 1));
    EXPECT_STREQ("tip", static_cast<LPCTSTR>(part));
    EXPECT_FALSE(AfxExtractSubString(part, "prompt\ntip", 2));
    // Fields count from 0, and the empty one between two separators is a field: the call succeeds
    // with empty text, unlike index 2 above, which does not exist.
    EXPECT_TRUE(AfxExtractSubString(part, "a;;c", 1, ';'));
    EXPECT_TRUE(part.IsEmpty());
}

// Copies share one buffer; its count must survive copies made and dropped
// on several threads at once.
CString g_shared("compartilhado");

// Each round takes two references to the buffer and drops both. A length other than 13, that of
// "compartilhado", ends the thread with code 1.
DWORD WINAPI CopyManyTimes(LPVOID)
{
    for (int i = 0; i < 200000; ++i)
    {
        CString copy = g_shared;
        CString second(copy);
        if (second.GetLength() != 13)
            return 1;
    }
    return 0;
}

TEST(CoreString, SharedBufferAcrossThreads)
{
    CString& s_shared = g_shared;
    HANDLE threads[4];
    for (HANDLE& h : threads)
        h = ::CreateThread(nullptr, 0, CopyManyTimes, nullptr, 0, nullptr);
    ::WaitForMultipleObjects(4, threads, TRUE, INFINITE);
    for (HANDLE h : threads)
    {
        // A value no worker returns, so an exit code that was never fetched cannot pass for
        // success.
        DWORD code = 99;
        ::GetExitCodeThread(h, &code);
        EXPECT_EQ(0u, code);
        ::CloseHandle(h);
    }
    CString last = s_shared;
    // Had the threads lost a reference, the count could say that last is the only owner, and the
    // write would go into the text of g_shared.
    last.SetAt(0, 'C'); // still shared: must copy first
    EXPECT_STREQ("compartilhado", static_cast<LPCTSTR>(s_shared));
}

// Short strings' buffers are reused from per-size lists: strings of every
// length across the size classes, made by four threads and released by
// others, keep their texts, and a reused buffer never shows an old text.
struct StringHandOver
{
    // Connects a worker with its neighbour. The vectors belong to the test, and no lock guards
    // them: the maker fills its vector before setting its event, and the other thread touches it
    // only after waiting for that event.
    int nThread;
    std::vector<CString>* pMade;   // this thread's strings, for another to drop
    std::vector<CString>* pToDrop; // another thread's strings
    HANDLE hMadeEvent;
    HANDLE hOtherMadeEvent;
};

// Builds a run of letters whose start depends on thread and round, so that text left from the
// previous round shows up. Thread 1 in round 2 starts at 7 + 6 = 13 and gives "nop" for length 3.
std::string ExpectedShortText(int nThread, int nRound, int nLength)
{
    std::string strText;
    for (int i = 0; i < nLength; ++i)
        strText += static_cast<char>('a' + (nThread * 7 + nRound * 3 + i) % 26);
    return strText;
}

DWORD WINAPI MakeAndDropShortStrings(LPVOID pParam)
{
    StringHandOver& handOver = *static_cast<StringHandOver*>(pParam);
    DWORD nFailures = 0;
    for (int nRound = 0; nRound < 40; ++nRound)
    {
        std::vector<CString> vecOwn;
        for (int nLength = 0; nLength <= 140; ++nLength)
        {
            const std::string strText = ExpectedShortText(handOver.nThread, nRound, nLength);
            CString str(strText.c_str(), nLength);
            str += "";
            vecOwn.push_back(str);
            // A second reference keeps the buffer alive when vecOwn goes at the end of the round,
            // so its last release may fall to either thread.
            if (nRound == 0)
                handOver.pMade->push_back(str);
        }
        // Checked only after all 141 strings exist, so a buffer handed out twice would show as an
        // overwritten text.
        for (int nLength = 0; nLength <= 140; ++nLength)
            if (ExpectedShortText(handOver.nThread, nRound, nLength) !=
                vecOwn[static_cast<size_t>(nLength)].GetString())
                ++nFailures;
        // Each thread sets its own event before it waits; the other way round, the ring of threads
        // would block for ever.
        if (nRound == 0)
        {
            ::SetEvent(handOver.hMadeEvent);
            ::WaitForSingleObject(handOver.hOtherMadeEvent, INFINITE);
            handOver.pToDrop->clear(); // buffers made by another thread
        }
    }
    return nFailures;
}

TEST(CoreString, ShortBuffersReusedAcrossThreads)
{
    constexpr int kThreads = 4;
    std::vector<CString> vecMade[kThreads];
    HANDLE hEvents[kThreads];
    StringHandOver handOvers[kThreads];
    // All events are made before the first thread starts, since each hand-over also needs its
    // neighbour's. They are manual-reset and start unset.
    for (int i = 0; i < kThreads; ++i)
        hEvents[i] = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE threads[kThreads];
    for (int i = 0; i < kThreads; ++i)
    {
        // Forms a ring: thread 0 drops the strings of thread 1, and thread 3 those of thread 0.
        const int nOther = (i + 1) % kThreads;
        handOvers[i] = {i, &vecMade[i], &vecMade[nOther], hEvents[i], hEvents[nOther]};
        threads[i] = ::CreateThread(nullptr, 0, MakeAndDropShortStrings, &handOvers[i], 0, nullptr);
    }
    ::WaitForMultipleObjects(kThreads, threads, TRUE, INFINITE);
    for (int i = 0; i < kThreads; ++i)
    {
        DWORD nFailures = 99;
        ::GetExitCodeThread(threads[i], &nFailures);
        EXPECT_EQ(0u, nFailures) << "thread " << i;
        ::CloseHandle(threads[i]);
        ::CloseHandle(hEvents[i]);
        // Emptied by the neighbouring thread, which shows that every hand-over took place.
        EXPECT_TRUE(vecMade[i].empty());
    }
    // A buffer grown past its class and shrunk back keeps its text.
    CString strGrowing("x");
    for (int i = 0; i < 300; ++i)
        strGrowing += static_cast<TCHAR>('0' + i % 10);
    // The first x and 300 digits; the five characters kept below are that x and 0123.
    EXPECT_EQ(301, strGrowing.GetLength());
    strGrowing = strGrowing.Left(5);
    EXPECT_STREQ("x0123", static_cast<LPCTSTR>(strGrowing));
}

TEST(CoreString, MissingResourceLoadsNothing)
{
    CString s("old");
    // A failed load empties the string instead of leaving the old text in it.
    EXPECT_FALSE(s.LoadString(54321));
    EXPECT_TRUE(s.IsEmpty());
}

} // namespace
