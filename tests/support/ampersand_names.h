// Names as a server may send them, with an "&" wherever one can stand: every
// place that shows a name from the server shows it as it is, an "&" taken
// for no mnemonic. And what a text looks like where an "&" marks the next
// character (a menu, a tip), to read back what such a place shows.
#pragma once

#include <string>

namespace test_support {

// Short enough for every field that holds a name (a participant's code
// holds 6 characters).
inline const char* const kAmpersandNames[] = {"P&D", "A&&B", "Lda &", "&Cia", "Plain"};

// The text as shown with prefix processing: "&&" is an "&", a lone "&" marks
// the next character and is not shown.
inline std::string ShownWithPrefixes(const std::string& text)
{
    std::string shown;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '&')
            shown += text[i];
        else if (i + 1 < text.size() && text[i + 1] == '&')
            shown += text[++i];
    }
    return shown;
}

// The texts drawn, joined.
template <class Texts>
std::string Joined(const Texts& texts)
{
    std::string all;
    for (const auto& t : texts)
        all += t;
    return all;
}

} // namespace test_support
