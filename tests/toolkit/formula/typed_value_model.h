// A reference of what a spreadsheet stores for a text typed into one of its
// cells, and of a one-line text field's keys, kept apart from the code
// under test (and written without its helpers) for the generated-input
// test of the formula grid's cells.
//
// What a typed text holds, after the blanks around it (the text keeps
// them):
//   empty                     nothing: the cell is blank
//   "=..." (blanks before)    a formula
//   TRUE, FALSE (any case)    a boolean
//   a number                  optional sign, digits whose whole part has
//                             the thousands separator only between groups of
//                             three, the decimal separator, an exponent
//   a time                    h:mm[:ss] (0-23, 0-59, 0-59), or 1-12 with AM or
//                             PM; a fraction of a day
//   a date                    two or three numbers joined by one kind of
//                             separator ("/", "-" or the locale's) in the
//                             locale's order, a four-digit first one a year
//                             (year, month, day); a year of one or two digits
//                             is 2000-2029 for 0-29, else 19xx; of four
//                             1900-9999; two numbers are a day of this year
//   a date, blanks, a time    the day's time
//   anything else             the text as typed
// Digits are '0'-'9' only.
#pragma once

#include <string>
#include <vector>

namespace typed_model {

// The regional settings a text is read in.
struct Locale
{
    std::string strDecimal = ".";
    std::string strThousands = ",";
    char chDateSeparator = '/';
    int nOrder = 0; // 0 month-day-year, 1 day-month-year, 2 year-month-day
    std::string strAm = "AM", strPm = "PM";
    int nThisYear = 2026;
};
// The user's settings, as the platform tells them.
Locale UserLocale();

enum class Kind
{
    Blank,
    Number,
    Boolean,
    Date, // a day, with or without a time, or a time alone (OLE days)
    Text,
    Formula,
};

struct Value
{
    Kind kind = Kind::Blank;
    double dNumber = 0.0; // the number, the date (OLE days), 1 or 0 for a boolean
    std::string strText;  // the text, or the formula as entered
    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }
};
std::string Describe(const Value& value);

// What a cell holds once the text is entered (typed and committed, or
// pasted as one field).
Value Entered(const std::string& strText, const Locale& locale);

// A one-line text field: its text, and its selection as an anchor and a
// caret (the end that moves).
struct TextField
{
    std::string strText;
    size_t nAnchor = 0, nCaret = 0;

    size_t SelBegin() const { return nAnchor < nCaret ? nAnchor : nCaret; }
    size_t SelEnd() const { return nAnchor < nCaret ? nCaret : nAnchor; }
    void SetText(const std::string& str, size_t nAnchorAt, size_t nCaretAt);
    // A character or a pasted text over the selection, the caret after it.
    void Insert(const std::string& str);
    void Backspace();
    void Delete();
    // Home, End, Left, Right; with Shift the anchor stays. Left or Right
    // without Shift over a selection ends at its near edge.
    void Home(bool bShift);
    void End(bool bShift);
    void Left(bool bShift);
    void Right(bool bShift);
};

} // namespace typed_model
