/*
 * Answers a virtual list's search for a row by text. The notification is checked first, then its
 * text is brought to ANSI, and the rows are read one by one through the caller's callback until
 * one matches. Nothing is kept between calls.
 */
#include "toolkit/controls/lists/list_type_ahead.h"

#include <string>
#include <vector>

namespace {

// The searched text in the program's code page (the rows' texts are ANSI).
std::string SearchedText(const NMHDR* header)
{
    if (header->code == LVN_ODFINDITEMA)
    {
        const auto* find = reinterpret_cast<const NMLVFINDITEMA*>(header);
        return find->lvfi.psz != nullptr ? std::string(find->lvfi.psz) : std::string();
    }
    const auto* find = reinterpret_cast<const NMLVFINDITEMW*>(header);
    if (find->lvfi.psz == nullptr || find->lvfi.psz[0] == 0)
        return std::string();
    // The size counts the ending zero, so 1 means no text; the zero is cut off below.
    const int size = ::WideCharToMultiByte(CP_ACP, 0, find->lvfi.psz, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return std::string();
    std::string text(size_t(size), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, find->lvfi.psz, -1, &text[0], size, nullptr, nullptr);
    text.resize(size_t(size - 1));
    return text;
}

} // namespace

bool ExtIsFindItemNotification(const NMHDR* header)
{
    return header != nullptr && (header->code == LVN_ODFINDITEMA || header->code == LVN_ODFINDITEMW);
}

int ExtFindVirtualListRow(const NMHDR* header, int rowCount, const ExtListRowText& rowText)
{
    if (!ExtIsFindItemNotification(header) || rowCount <= 0 || !rowText)
        return -1;
    // The two notifications lay out their search alike but for the text.
    const auto* find = reinterpret_cast<const NMLVFINDITEMA*>(header);
    const UINT flags = find->lvfi.flags;
    // A search must ask for text and for nothing else.
    if ((flags & (LVFI_STRING | LVFI_PARTIAL)) == 0 || (flags & (LVFI_PARAM | LVFI_NEARESTXY)) != 0)
        return -1;
    const std::string typed = SearchedText(header);
    if (typed.empty())
        return -1;
    const bool partial = (flags & LVFI_PARTIAL) != 0;
    int start = find->iStart;
    if (start < 0 || start >= rowCount)
        start = 0;
    // With 10 rows and start 7, rows 7 to 9 are searched; with wrapping, all 10, ending at row 6.
    const int rows = (flags & LVFI_WRAP) != 0 ? rowCount : rowCount - start;
    std::vector<char> text(typed.size() + 256);
    for (int i = 0; i < rows; ++i)
    {
        const int row = (start + i) % rowCount;
        text[0] = 0;
        rowText(row, text.data(), text.size());
        // Ends the text even if the callback filled the whole buffer.
        text.back() = 0;
        const int length = lstrlenA(text.data());
        const int typedLength = static_cast<int>(typed.size());
        if (length < typedLength || (!partial && length != typedLength))
            continue;
        // Only the typed length is compared; a whole match has already passed the length test.
        if (::CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, text.data(), typedLength, typed.c_str(),
                             typedLength) == CSTR_EQUAL)
            return row;
    }
    return -1;
}
