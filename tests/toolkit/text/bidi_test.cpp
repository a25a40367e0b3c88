// Bidirectional reordering: the algorithm's own examples under the reference
// byte table, and the same sentences in real Hebrew (code page 1255) and
// Arabic (1256), checked by hand against the Unicode bidirectional
// algorithm's rules and the reordering examples of its annex (uppercase
// there stands for right-to-left letters).
#include <gtest/gtest.h>

#include "toolkit/text/bidi.h"

#include <algorithm>
#include <string>

namespace {

const CExtBidiClassifier kReference = CExtBidiClassifier::Reference();
const CExtBidiClassifier kHebrew = CExtBidiClassifier::ForCodePage(1255);
const CExtBidiClassifier kArabic = CExtBidiClassifier::ForCodePage(1256);

std::string Reordered(const std::string& strText, int nBaseLevel, const CExtBidiClassifier& classifier,
                      int nCaseMode = -1, bool bSingleLine = true)
{
    CString str(strText.data(), static_cast<int>(strText.size()));
    EXPECT_TRUE(BidiReorderText(str, bSingleLine, nBaseLevel, true, nCaseMode, true, classifier)) << strText;
    return std::string(static_cast<LPCSTR>(str), str.GetLength());
}

std::string Sorted(std::string str)
{
    std::sort(str.begin(), str.end());
    return str;
}

TEST(BidiReorderText, ReferenceExamples)
{
    const struct
    {
        const char* pszLogical;
        int nBaseLevel;
        int nCaseMode;
        const char* pszVisual;
    } rows[] = {
        {"abc def", 1, -1, "abc def"},
        {"Hello!", 1, -1, "!Hello"}, // the trailing neutral takes the paragraph's direction
        {"a(b)c", 1, -1, "a(b)c"},   // brackets in a left-to-right run keep their shape
        {"G(H)", 1, 0, "(H)G"},      // in a right-to-left run they are mirrored
        // The annex's reordering examples ("]" starts a right-to-left
        // embedding, "^" ends it; "A"-"F" are Arabic letters, "G"-"Z" others).
        {"car means CAR.", 0, 0, "car means RAC."},
        {"]car MEANS CAR.^", 1, 0, ".RAC SNAEM car"},
        {"he said \"]car MEANS CAR^.\"", 0, 0, "he said \"RAC SNAEM car.\""},
        {"ab!|cd!", 1, -1, "|!ab!cd"}, // "|" ends a paragraph; each is reordered on its own
        {"[]^", 1, -1, "[]^"},         // the clean step would leave nothing: unchanged
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.pszVisual, Reordered(row.pszLogical, row.nBaseLevel, kReference, row.nCaseMode))
            << row.pszLogical;
}

TEST(BidiReorderText, EmbeddingsBeyondTheLevelLimitAreIgnored)
{
    // Thirty embeddings reach level 60; the forty more are ignored. The
    // embedding bytes are removed, the rest keeps its order around the runs.
    EXPECT_EQ("abc FED", Reordered(std::string(70, '[') + "abc DEF", 1, kReference, 0));
    EXPECT_EQ("ab", Reordered(std::string(200, ']') + "ab" + std::string(200, '^'), 0, kReference));
}

TEST(BidiReorderText, LinesAreReorderedOneByOne)
{
    EXPECT_EQ("!Hello\r\nabc def\n\n!ok", Reordered("Hello!\r\nabc def\n\nok!", 1, kReference, -1, false));
    EXPECT_EQ("!a\rb", Reordered("a!\rb", 1, kReference, -1, false)) << "a lone carriage return is a break too";
    EXPECT_EQ("!Hello", Reordered("Hel\r\nlo!", 1, kReference)) << "one line: the breaks are removed";
}

TEST(BidiReorderText, NothingTypedDisappears)
{
    // Tabs, control bytes, "~" and bytes 0x80-0xFF are not embedding controls.
    const std::string strTyped("a\tb~c\x01"
                               "d\x7F"
                               "e\xE9\xE3 {x} [y] ^");
    const std::string strVisual = Reordered(strTyped, 1, kReference);
    EXPECT_EQ(Sorted("a\tb~c\x01"
                     "d\x7F"
                     "e\xE9\xE3 x y "),
              Sorted(strVisual))
        << "only the explicit controls \"{ } [ ] ^\" go";

    CString str("abc");
    EXPECT_FALSE(BidiReorderText(str, true, 62, true, -1, true, kReference)) << "no such base level";
    EXPECT_FALSE(BidiReorderText(str, true, -1, true, -1, true, kReference));
    EXPECT_STREQ("abc", str);
}

// Real characters: the platform's character types through the code page.
TEST(BidiClassifier, ClassifiesTheCharactersOfTheCodePage)
{
    const struct
    {
        const CExtBidiClassifier* pClassifier;
        const char* pszChar;
        int nClass;
    } rows[] = {
        {&kHebrew, "\xE0", CExtBidiClassifier::R},  // alef
        {&kHebrew, "\xFD", CExtBidiClassifier::L},  // left-to-right mark
        {&kHebrew, "\xFE", CExtBidiClassifier::R},  // right-to-left mark
        {&kArabic, "\xC7", CExtBidiClassifier::AL}, // alef
        {&kArabic, "\xA1", CExtBidiClassifier::CS}, // Arabic comma
        {&kHebrew, "7", CExtBidiClassifier::EN},    {&kHebrew, "+", CExtBidiClassifier::ES},
        {&kHebrew, "$", CExtBidiClassifier::ET},    {&kHebrew, ",", CExtBidiClassifier::CS},
        {&kHebrew, "a", CExtBidiClassifier::L},     {&kHebrew, "(", CExtBidiClassifier::ON},
        {&kHebrew, "\t", CExtBidiClassifier::S},    {&kHebrew, " ", CExtBidiClassifier::WS},
        {&kHebrew, "\n", CExtBidiClassifier::B},    {&kHebrew, "\x01", CExtBidiClassifier::BN},
    };
    std::vector<CExtBidiClassifier::CHARINFO> chars;
    for (const auto& row : rows)
    {
        row.pClassifier->Classify(row.pszChar, 1, -1, chars);
        ASSERT_EQ(1u, chars.size());
        EXPECT_EQ(row.nClass, chars[0].nClass) << static_cast<unsigned>(static_cast<unsigned char>(row.pszChar[0]));
    }
    kHebrew.Classify("\xF9\xC8\xEC", 3, -1, chars); // shin, qamats, lamed
    ASSERT_EQ(2u, chars.size()) << "the point stays with its letter";
    EXPECT_EQ(2, chars[0].nLength);
}

TEST(BidiReorderText, HebrewSentences)
{
    const std::string car = "\xF8\xEB\xE1", rac = "\xE1\xEB\xF8"; // resh kaf bet, and reversed
    const struct
    {
        std::string strLogical;
        int nBaseLevel;
        std::string strVisual;
    } rows[] = {
        {"car means " + car + ".", 0, "car means " + rac + "."},
        {"car means " + car + ".", 1, "." + rac + " car means"},
        {"he said \"" + car + " \xE0\xE1.\"", 0, "he said \"\xE1\xE0 " + rac + ".\""},
        {car + " 1-2", 1, "1-2 " + rac},               // a European number with its separator stays one run
        {car + " (\xE0\xE1)", 1, "(\xE1\xE0) " + rac}, // the brackets are mirrored
        {"\xF9\xC8\xEC\xE5", 1, "\xE5\xEC\xF9\xC8"},   // the qamats still follows its shin
        {car + "\xFD!", 1, "!\xFD" + rac},             // the marks are kept
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.strVisual, Reordered(row.strLogical, row.nBaseLevel, kHebrew)) << row.strLogical;
}

TEST(BidiReorderText, ArabicSentences)
{
    const std::string car = "\xD3\xED\xC7\xD1\xC9", rac = "\xC9\xD1\xC7\xED\xD3"; // seen yeh alef reh teh-marbuta
    EXPECT_EQ("car means " + rac + ".", Reordered("car means " + car + ".", 0, kArabic));
    EXPECT_EQ("." + rac + " car means", Reordered("car means " + car + ".", 1, kArabic));
    // After an Arabic letter European digits are Arabic numbers: the hyphen
    // between them is a neutral between right-to-left numbers, so each number
    // is a run of its own (unlike after a Hebrew letter).
    EXPECT_EQ("2-1 " + rac, Reordered(car + " 1-2", 1, kArabic));
    EXPECT_EQ("Lote 12: " + rac, Reordered("Lote 12: " + car, 0, kArabic));
}

TEST(BidiReorderText, MultibyteCharactersMoveWhole)
{
    // UTF-8: a right-to-left embedding of Hebrew letters; the controls go.
    const CExtBidiClassifier utf8 = CExtBidiClassifier::ForCodePage(CP_UTF8);
    EXPECT_EQ("abc \xD7\x91\xD7\x90 def", Reordered("abc \xE2\x80\xAB\xD7\x90\xD7\x91\xE2\x80\xAC def", 0, utf8));
    // Shift-JIS: a full-width exclamation mark and a corner bracket drawn
    // right to left; the bracket is mirrored.
    EXPECT_EQ("\x81\x76\x81\x49", Reordered("\x81\x49\x81\x75", 1, CExtBidiClassifier::ForCodePage(932)));
}

} // namespace
