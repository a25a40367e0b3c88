// The ranges of cases the parts of a fuzz pass run (fuzz_part.h): together
// they make every case of the pass once, and a command line that names no
// case is refused.
#include "tests/support/fuzz_part.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test_support::FuzzPart;

// Parses the arguments after the program's name, for a pass of nCases.
bool ParseArgs(FuzzPart& part, std::vector<std::string> args, long nCases)
{
    // The name takes index 0, where a real command line has the program's name. It goes in before
    // the pointers are taken, because an insertion moves the strings and would leave earlier
    // pointers stale.
    args.insert(args.begin(), "fuzz");
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    return part.Parse(static_cast<int>(argv.size()), argv.data(), nCases);
}

TEST(FuzzPartTest, ThePartsOfAPassMakeEveryCaseOnceInRangesOfAboutOneSize)
{
    struct Pass
    {
        long nCases;
        int nParts;
    };
    // The passes cover even splits (1200 in 6 gives 200 each), one case a part (7 in 7), a
    // remainder (10 in 3) and the smallest pass.
    for (const Pass pass : {Pass{1200, 6}, Pass{150, 3}, Pass{50000, 5}, Pass{7, 7}, Pass{10, 3}, Pass{1, 1}})
    {
        SCOPED_TRACE(std::to_string(pass.nCases) + " cases in " + std::to_string(pass.nParts) + " parts");
        long nNext = 0;
        for (int k = 1; k <= pass.nParts; ++k)
        {
            FuzzPart part;
            ASSERT_TRUE(
                ParseArgs(part, {"--part", std::to_string(k) + "/" + std::to_string(pass.nParts)}, pass.nCases));
            // Each part must begin where the one before ended. With the check after the loop that
            // the last end is nCases, this rules out gaps and overlaps.
            EXPECT_EQ(part.nFirst, nNext) << "part " << k;
            const long nSize = part.nEnd - part.nFirst;
            // The division rounds down, so 10 cases in 3 parts allow sizes of 3 or 4.
            EXPECT_GE(nSize, pass.nCases / pass.nParts) << "part " << k;
            EXPECT_LE(nSize, pass.nCases / pass.nParts + 1) << "part " << k;
            nNext = part.nEnd;
        }
        EXPECT_EQ(nNext, pass.nCases);
    }
}

TEST(FuzzPartTest, AFirstCaseRunsFromItToTheEndAndNoArgumentsRunTheWholePass)
{
    FuzzPart part;
    ASSERT_TRUE(ParseArgs(part, {"--cases", "20", "--first", "17"}, 20));
    // nEnd is one past the last case, so this range holds cases 17, 18 and 19.
    EXPECT_EQ(part.nFirst, 17);
    EXPECT_EQ(part.nEnd, 20);
    // The replay hint's "this case alone" command runs that case and no other.
    FuzzPart alone;
    ASSERT_TRUE(ParseArgs(alone, {"--first", "17"}, 18));
    EXPECT_EQ(alone.nEnd - alone.nFirst, 1);
    EXPECT_NE(part.ReplayHint(17, 107).find("--cases 18 --first 17"), std::string::npos) << part.ReplayHint(17, 107);

    FuzzPart whole;
    ASSERT_TRUE(ParseArgs(whole, {"--seed", "5"}, 300));
    EXPECT_EQ(whole.nFirst, 0);
    EXPECT_EQ(whole.nEnd, 300);
}

TEST(FuzzPartTest, ACommandLineThatNamesNoCaseIsRefused)
{
    // The pass has 10 cases, numbered 0 to 9: 1/11 asks for more parts than cases, and a first
    // case of 10 lies just past the end. A part and a first case together are refused too.
    const std::vector<std::vector<std::string>> refused = {
        {"--part", "0/3"},  {"--part", "4/3"}, {"--part", "3"},   {"--part", "1/0"},
        {"--part", "1/11"}, {"--first", "10"}, {"--first", "-1"}, {"--part", "1/2", "--first", "3"},
    };
    for (const auto& args : refused)
    {
        FuzzPart part;
        EXPECT_FALSE(ParseArgs(part, args, 10)) << args[0] << " " << args[1];
    }
}

TEST(FuzzPartTest, ACaseDrawsTheSameWhicheverRunMakesItAndOtherCasesDrawOtherwise)
{
    std::mt19937 first = test_support::CaseRandom(107, 655);
    std::mt19937 again = test_support::CaseRandom(107, 655);
    EXPECT_EQ(first(), again());
    // Changing either argument by one must already change the first number drawn.
    EXPECT_NE(test_support::CaseRandom(107, 655)(), test_support::CaseRandom(107, 656)());
    EXPECT_NE(test_support::CaseRandom(107, 655)(), test_support::CaseRandom(108, 655)());
}

} // namespace
