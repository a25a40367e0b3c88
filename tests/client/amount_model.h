// What an amount field of the client holds as the user types in it: the
// reference the generated-input tests hold every amount field to. Written
// from the typing rules, apart from the edit's code (it shares none of it).
//
// The field is edited in its edit form: an optional '-', the whole digits,
// the decimal separator and the fraction digits, without grouping
// ("-1234,56"). Typing writes over: a digit over a digit replaces it, a
// digit on the decimal point or at the end is added while the part has
// room; required digits (the whole part's last one, the fraction's
// required zeros) become '0' when deleted and the caret passes them; the
// decimal separator key ends the whole part at the caret (what stands
// between the caret and the point goes) and moves behind the point; the
// group separator typed in the whole part is passed over; the keypad's
// decimal key is the decimal separator; '-' is taken only at the start. A
// key typed over a selection takes the selection's place (the selected
// characters removed as deletion removes them, then the key typed, and
// while every selected character went, digits typed go in front of the
// ones behind, never over them); a key refused that way leaves the
// selection as it was. A paste is the text's characters typed one by one
// (the group separators that group three digits in the whole part
// dropped), taken whole or not at all.
#pragma once

#include <string>

namespace amount_model {

struct AmountRules
{
    char decimal = ',';
    char group = '.';
    int wholeMax = 9;      // whole digits the picture holds
    int fractionMax = 2;   // fraction digits the picture holds
    int wholeZeros = 1;    // required whole digits while editing
    int fractionZeros = 2; // required fraction digits
};

// What one input did.
enum class Outcome
{
    kTaken,      // the field may have changed
    kPassedOver, // a key that changes nothing by design (the group separator)
    kRefused     // refused: nothing changed
};

class AmountModel
{
public:
    explicit AmountModel(const AmountRules& rules) : m_rules(rules) {}

    // The field just focused holding this edit text: all of it selected.
    void Focus(const std::string& text);

    Outcome Type(char c, bool keypadDecimal = false);
    Outcome Backspace();
    Outcome Delete();
    void Home(bool shift);
    void End(bool shift);
    void Left(bool shift);
    void Right(bool shift);
    Outcome Paste(const std::string& clipboard);

    const std::string& Text() const { return m_text; }
    int SelectionStart() const { return m_anchor < m_caret ? m_anchor : m_caret; }
    int SelectionEnd() const { return m_anchor < m_caret ? m_caret : m_anchor; }
    // Whether the text reads as an amount (it has a digit), and the amount.
    bool Readable() const;
    double Value() const;

private:
    int Length() const { return static_cast<int>(m_text.size()); }
    int Point() const; // the decimal separator's index, or -1
    void CountDigits(int& whole, int& fraction) const;
    // Deletes at i as the Delete key does: -1 nothing there, 0 removed, 1
    // stepped over (the point, a required digit made '0').
    int DeleteAt(int i);
    // Removes the selection as deletion does; true when every selected
    // character went.
    bool RemoveSelection();
    // Types c at the caret (no selection); the caret's advance, or -1 refused.
    int TypeAtCaret(char c, bool insertDigits);
    void MoveCaret(int to, bool shift);

    AmountRules m_rules;
    std::string m_text;
    int m_anchor = 0;
    int m_caret = 0;
    bool m_insertRun = false; // typing goes on in the place of a removed selection
};

} // namespace amount_model
