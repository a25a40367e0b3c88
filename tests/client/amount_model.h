// The reference the generated-input tests hold the client's amount fields
// to, written from the user's side: how a person reads an amount written
// the Brazilian way ('.' groups three digits, ',' is the decimal point),
// with no rule taken from the edit's typing code (it shares none of it).
// The tests check properties against it that no rule of the edit decides:
// what the field shows reads as the amount it gives and sends; the same
// text typed or pasted gives one amount (or neither is taken); a key and
// its BackSpace cancel out; no character the step did not reach moves; a
// key that changes nothing is told.
#pragma once

#include <string>

namespace amount_model {

struct AmountRules
{
    char decimal = ',';
    char group = '.';
    int wholeMax = 9;    // whole digits the field holds
    int fractionMax = 2; // fraction digits the field holds
};

// Reads `text` as written: an optional '-', the whole digits (each group
// mark after a digit and followed by exactly three digits), at most one
// decimal point, the fraction digits; at least one digit. False for
// anything else ("12.50", "1.2.3", "1 234", "R$ 5").
bool ReadAsWritten(const std::string& text, const AmountRules& rules, double& amount);

// The text without the blanks and line ends around it (what a user types
// of a copied amount).
std::string Trimmed(const std::string& text);

} // namespace amount_model
