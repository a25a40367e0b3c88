// The formula error messages, code by code.
#include <gtest/gtest.h>

#include "toolkit/formula/formula_errors.h"

#include <string>

namespace {

// Passes a table of codes through FormulaErrorMessage and compares each returned text in full, so
// a change to a message's wording, its full stop or its number breaks a row here. Codes with a
// message of their own come first. Codes without one follow, and they must come back as a fallback
// text that carries the number.
TEST(FormulaErrors, EveryCodeHasItsMessage)
{
    const struct
    {
        // A negative code is valid input too: -1 gives a text with its sign kept, "Unknown error
        // (-1).".
        int nCode;
        const char* pszText;
    } cases[] = {
        {0, "No error."},
        {1, "Syntax error."},
        {2, "Not enough memory."},
        {3, "Division by zero."},
        {4, "Division by negative."},
        {5, "Invalid type for operation."},
        {6, "Function name cannot be used as identifier."},
        {7, "Factorial cannot be computed."},
        {8, "Cannot compute function result."},
        {9, "Parameter is out of range."},
        {10, "Dependency computation error."},
        {11, "Unknown identifier or variable name."},
        {12, "Expression result is the reference to the range of cells."},
        {14, "Formula is too long or too deeply nested."},
        {20, "Type conversion error."},
        {21, "Floating point type conversion error."},
        {22, "Floating point type conversion error for the left part of expression."},
        {23, "Floating point type conversion error for the right part of expression."},
        {24, "Boolean type conversion error."},
        {25, "Numeric type (fixed point) conversion error."},
        {26, "String type conversion error."},
        {27, "Date/time type conversion error."},
        {30, "String value is required in the left part of expression."},
        {31, "String value is required in the right part of expression."},
        {32, "Non empty string value is required."},
        {100, "Unknown function."},
        {101, "Function is not implemented."},
        {102, "Invalid parameter count."},
        {103, "Function cannot accept empty/unknown values in parameters."},
        {104, "Function cannot accept cell ranges in parameters."},
        // The gaps and both ends of the table.
        {13, "Unknown error (13)."},
        {19, "Unknown error (19)."},
        {28, "Unknown error (28)."},
        {33, "Unknown error (33)."},
        {99, "Unknown error (99)."},
        {105, "Unknown error (105)."},
        {-1, "Unknown error (-1)."},
    };
    // Both sides become std::string because EXPECT_EQ on two character pointers would compare
    // addresses. The loop goes on after a mismatch, so the code is streamed to tell which row
    // failed.
    for (const auto& c : cases)
        EXPECT_EQ(std::string(c.pszText), std::string(FormulaErrorMessage(c.nCode))) << c.nCode;
}

} // namespace
