// Number formatting, base64, the client list and the seam to the client
// windows.
#include "auction/base64.h"
#include "auction/client_list.h"
#include "auction/client_seam.h"
#include "auction/number_format.h"
#include "auction/server_message.h"
#include "tests/auction/recording_client_seam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <thread>

namespace {

// Copies by length, not up to the first NUL, so a NUL inside a result makes the comparison fail
// instead of hiding what follows it.
std::string Str(const CString& s)
{
    return std::string(static_cast<LPCTSTR>(s), static_cast<size_t>(s.GetLength()));
}

TEST(FormatDecimal, BrazilianForm)
{
    struct Row
    {
        double x;
        int digits;
        const char* text;
    };
    // Digits outside the supported range are clamped: -1 gives no decimals, 12 gives nine.
    // Rounding comes before grouping, so 999.999 at two digits carries into a new group, 1.000,00.
    // The sign is also judged after rounding: -0.004 loses its parentheses, while -0.005001 rounds
    // to 0,01 and keeps them.
    const Row rows[] = {
        {1234.5, 2, "1.234,50"},
        {0.25, 3, "0,250"},
        {-3.5, 1, "(3,5)"},
        {0.0, 2, "0,00"},
        {1000000.0, 0, "1.000.000"},
        {999.999, 2, "1.000,00"},
        {12.0, 1, "12,0"},
        {1234567.891, 3, "1.234.567,891"},
        {5.0, -1, "5"},
        {1.5, 12, "1,500000000"},
        // A negative number that rounds to zero is zero, never "(0,00)".
        {-0.000001, 2, "0,00"},
        {-0.0, 3, "0,000"},
        {-0.004, 2, "0,00"},
        {-0.005001, 2, "(0,01)"},
    };
    for (const Row& r : rows)
    {
        EXPECT_EQ(r.text, Str(FormatDecimal(r.x, r.digits))) << r.x << " " << r.digits;
        char buffer[kFormatDecimalBufferSize];
        EXPECT_STREQ(r.text, FormatDecimalTo(buffer, r.x, r.digits));
    }
}

TEST(FormatDecimal, TwoCallsInOneExpressionKeepTheirOwnResults)
{
    // Both results are alive until the joining is done; if they shared one static buffer, the same
    // number would appear twice.
    const std::string joined = Str(FormatDecimal(1.0, 2) + " / " + FormatDecimal(2.0, 2));
    EXPECT_EQ("1,00 / 2,00", joined);
}

TEST(FormatDecimal, HugeAndNonFiniteNumbersStayInsideTheBuffer)
{
    // The eight extra bytes are guards: any write past the stated size would replace a 'Z'.
    char buffer[kFormatDecimalBufferSize + 8];
    std::memset(buffer, 'Z', sizeof(buffer));
    FormatDecimalTo(buffer, 1e300, 3);
    // 1e300 has 301 digits even before grouping, so the text is cut to fill the buffer, with the
    // last byte left for the NUL.
    EXPECT_EQ(kFormatDecimalBufferSize - 1, static_cast<int>(std::strlen(buffer)));
    for (size_t i = kFormatDecimalBufferSize; i < sizeof(buffer); ++i)
        EXPECT_EQ('Z', buffer[i]);
    // The full text, grouped, by value.
    const CString big = FormatDecimal(1e20, 0);
    // 1e20 is above the largest unsigned 64-bit integer, about 1.8e19, so the digits cannot come
    // from a conversion to such an integer.
    EXPECT_EQ("100.000.000.000.000.000.000", Str(big));
    // The platform cannot read these: the plain text is shown.
    const std::string inf = Str(FormatDecimal(std::numeric_limits<double>::infinity(), 2));
    EXPECT_FALSE(inf.empty());
    EXPECT_EQ(std::string::npos, inf.find('Z'));
}

TEST(Base64, StandardVectors)
{
    struct Row
    {
        const char* in;
        const char* out;
    };
    // The last row expects ã as the single byte 0xE3, so "Leilão" is six bytes and needs no
    // padding. This file must therefore be compiled with a Windows-1252 execution charset; in
    // UTF-8 the word has seven bytes and the row fails.
    const Row rows[] = {
        {"", ""},
        {"a", "YQ=="},
        {"ab", "YWI="},
        {"abc", "YWJj"},
        {"abcd", "YWJjZA=="},
        {"foobar", "Zm9vYmFy"},
        {"Leilão", "TGVpbONv"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.out, Str(Base64Encode(r.in, std::strlen(r.in)))) << r.in;
    // Bytes above 0x7F must not be sign-extended, and the zero must not end the input: FF FE FD
    // gives "//79" and 00 3E 3F gives "AD4/".
    const BYTE high[] = {0xFF, 0xFE, 0xFD, 0x00, 0x3E, 0x3F};
    EXPECT_EQ("//79AD4/", Str(Base64Encode(high, sizeof(high))));
    // Two results in one expression do not share storage.
    EXPECT_EQ("YQ==YWI=", Str(Base64Encode("a", 1) + Base64Encode("ab", 2)));
}

TEST(Base64, LongInputIsEncodedWhole)
{
    std::string in(1000, '\0');
    // The values wrap at 256 and, as 7 is odd, run through all byte values, zeros included. 1000
    // bytes are 333 full groups and one byte over, hence the "==" at the end.
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = static_cast<char>(i * 7);
    const std::string out = Str(Base64Encode(in.data(), in.size()));
    EXPECT_EQ(1336u, out.size()); // 334 groups
    EXPECT_EQ("AAcOFRwj", out.substr(0, 8));
    EXPECT_EQ("==", out.substr(out.size() - 2));
}

// A length of 0 leaves the output untouched, and a length above 3 encodes just the first three
// bytes. Otherwise four characters and a NUL are written, so the output needs five bytes.
TEST(Base64, Triplet)
{
    char out[8];
    std::memset(out, 'Z', sizeof(out));
    Base64EncodeTriplet(reinterpret_cast<const BYTE*>("abcdef"), 0, out);
    EXPECT_EQ('Z', out[0]);
    Base64EncodeTriplet(reinterpret_cast<const BYTE*>("abcdef"), 6, out);
    EXPECT_STREQ("YWJj", out);
    Base64EncodeTriplet(reinterpret_cast<const BYTE*>("a"), 1, out);
    EXPECT_STREQ("YQ==", out);
}

CClientRecord Client(const char* name, int32_t low, int32_t high)
{
    CClientRecord r = {};
    // strncpy adds no NUL to a name that fills the field, so names given here must be shorter than
    // it.
    std::strncpy(r.name, name, sizeof(r.name));
    r.keyLow = low;
    r.keyHigh = high;
    r.value = 5;
    return r;
}

TEST(ClientList, LookupAndAdd)
{
    CClientList list;
    CClientRecord out;
    // The 0x55 fill proves that a failed lookup clears the whole record rather than leaving it as
    // it was.
    std::memset(&out, 0x55, sizeof(out));
    EXPECT_FALSE(list.Lookup(1, 2, &out));
    for (size_t i = 0; i < sizeof(out); ++i)
        ASSERT_EQ(0, reinterpret_cast<const BYTE*>(&out)[i]);

    EXPECT_TRUE(list.Add(1, 2, Client("Construtora Ávila", 1, 2)));
    EXPECT_TRUE(list.Add(3, 2, Client("Outra", 3, 2)));
    CClientRecord longName = Client("", 9, 9);
    std::memset(longName.name, 'n', sizeof(longName.name)); // not terminated
    EXPECT_TRUE(list.Add(9, 9, longName));
    EXPECT_EQ(3, list.GetCount());
    EXPECT_TRUE(list.Lookup(1, 2, &out));
    EXPECT_STREQ("Construtora Ávila", out.name);
    EXPECT_EQ(5, out.value);
    // The halves of a key are not interchangeable: (1, 2) is in the list, (2, 1) is not.
    EXPECT_FALSE(list.Lookup(2, 1, &out));
    // The list ends the name in its own copy, after 63 characters, though the record passed in had
    // no NUL.
    EXPECT_EQ(63u, std::strlen(list.Find(9, 9)->name));
    EXPECT_EQ(3, list.GetKeyLow(1));
    // A thousand more clients make the list grow; the early entries must still be found
    // afterwards.
    for (int32_t i = 100; i < 1100; ++i)
        list.Add(i, 0, Client("x", i, 0));
    EXPECT_TRUE(list.Contains(1099, 0));
    EXPECT_STREQ("Outra", list.Find(3, 2)->name);
    list.RemoveAll();
    EXPECT_EQ(0, list.GetCount());
    EXPECT_FALSE(list.Contains(1, 2));
}

TEST(ClientSeam, DefaultSeamShowsNothingAndTheInstalledOneRecords)
{
    // Without an installed seam the answer is IDOK even for MB_YESNO, which has no such button.
    EXPECT_EQ(IDOK, AppMessageBox("x", "y", MB_YESNO));
    GetClientSeam().AddTickerText("ignored");

    // Declared outside the scope so that its calls and clients can still be read once it is
    // uninstalled.
    CRecordingClientSeam seam;
    {
        CClientSeamScope scope(&seam);
        EXPECT_EQ(&seam, &GetClientSeam());
        seam.SetMessageBoxAnswer(IDNO);
        EXPECT_EQ(IDNO, AppMessageBoxEx(nullptr, "Tem certeza", "ATENÇÃO", MB_YESNO));
        CServerMessage record;
        record.SetCode(kCodeGoingOnce);
        GetClientSeam().OnLotChanged(kViewEvent, &record, 7);
        GetClientSeam().AddHistoryLine("linha");
        GetClientSeam().ShowNotification("aviso", 1, nullptr);
        std::thread other([] { AppMessageBox("Canal de comunicação: Conexão encerrada", "ERRO", MB_ICONSTOP); });
        // Joining here keeps the seam installed while the thread uses it and makes its message box
        // the fifth call.
        other.join();
        GetClientSeam().GetClientList().Add(1, 1, Client("c", 1, 1));
    }
    EXPECT_NE(&seam, &GetClientSeam());
    EXPECT_FALSE(GetClientSeam().GetClientList().Contains(1, 1));
    EXPECT_TRUE(seam.GetClientList().Contains(1, 1));

    const auto calls = seam.GetCalls();
    // The ticker text went to the default seam, and GetClientList leaves no entry, so neither
    // counts here.
    ASSERT_EQ(5u, calls.size());
    EXPECT_EQ(CRecordingClientSeam::kMessageBox, calls[0].kind);
    EXPECT_EQ("ATENÇÃO", calls[0].title);
    EXPECT_EQ(UINT(MB_YESNO), calls[0].style);
    EXPECT_EQ(CRecordingClientSeam::kLotChanged, calls[1].kind);
    EXPECT_EQ(kCodeGoingOnce, calls[1].code);
    EXPECT_EQ(7, calls[1].index);
    EXPECT_EQ("linha", calls[2].text);
    EXPECT_EQ(1, calls[3].what);
    EXPECT_EQ("ERRO", calls[4].title);
    EXPECT_EQ(2u, seam.GetCalls(CRecordingClientSeam::kMessageBox).size());
}

} // namespace
