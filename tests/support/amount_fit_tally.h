// Checks the texts one amount showed in a field or a row as it narrowed:
// each must be the whole text, "#" marks, or the whole text cut in its
// fraction with an ellipsis and every whole digit kept; anything else reads
// as another, shorter number. Counts the cuts and the marks, so a test can
// tell that its widths reached both.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace test_support {

class AmountFitTally
{
public:
    explicit AmountFitTally(std::string whole) : m_whole(std::move(whole)) {}

    void Add(const std::string& text)
    {
        if (text == m_whole)
            return;
        if (!text.empty() && text.find_first_not_of('#') == std::string::npos)
        {
            ++m_marks;
            return;
        }
        ++m_cut;
        ASSERT_GE(text.size(), 2u) << text;
        EXPECT_EQ('\x85', text.back()) << "an ellipsis says the amount is cut: " << text;
        const std::string kept = text.substr(0, text.size() - 1);
        EXPECT_EQ(m_whole.substr(0, kept.size()), kept) << "a cut of the amount's own text: " << text;
        EXPECT_GE(kept.size(), m_whole.find(',')) << "every whole digit: " << text;
    }

    int Cut() const { return m_cut; }
    int Marks() const { return m_marks; }

private:
    std::string m_whole;
    int m_cut = 0;
    int m_marks = 0;
};

} // namespace test_support
