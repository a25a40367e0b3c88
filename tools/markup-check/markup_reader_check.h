// What a reader sees of a laid-out mark-up document, checked from the
// reader's side: the words of the document's own text (read from the
// mark-up by a reader of its own, not by the document's parser) are all
// laid out, once each, with a box, in reading order; none lies past the page
// unless what cannot break asks for it; no two words overlap. Used by the
// program that checks the HTML documents of a machine
// (tools/markup-check/main.cpp) and by the tests that keep each fault it
// found fixed (tests/toolkit/text/rich_reader_test.cpp).
#pragma once

#include "toolkit/text/rich_content_layout.h"

#include <string>
#include <vector>

namespace markup_check {

// The kinds of fault, in the order they are reported.
enum FaultKind
{
    FAULT_TEXT_NOT_IN_DOCUMENT, // the parser lost or added text the mark-up holds
    FAULT_TEXT_HIDDEN,          // a word of the text is not displayed (no style of the document hides it)
    FAULT_NO_BOX,               // a displayed word has an empty box
    FAULT_READING_ORDER,        // a word stands before the word it follows on the same line
    FAULT_PAST_THE_PAGE,        // a word lies past the page, and nothing that cannot break asks for it
    FAULT_OVERLAP,              // two words overlap
    FAULT_KIND_COUNT
};

const char* FaultKindName(int nKind);

struct Fault
{
    int nKind;
    std::string strDetail;
};

// The words of the document's text as its mark-up holds them: the text
// outside tags, comments and the content of head, title, script, style,
// noscript and noframes, character references decoded (the ASCII ones),
// cut at white space.
std::vector<std::string> MarkupTextWords(const std::string& strMarkup);

// The faults of a document parsed from strMarkup and laid out at nWidth
// (the layout's item rectangles as its last layout left them), at most
// nMostEach of each kind described.
std::vector<Fault> CheckLaidOutDocument(CExtRichContentLayout& layout, const std::string& strMarkup, LONG nWidth,
                                        size_t nMostEach = 3);

} // namespace markup_check
