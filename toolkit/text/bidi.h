// Bidirectional text: turning a right-to-left text from logical (typed) order
// into visual (drawn left to right) order.
//
// BidiReorderText follows the table-driven form of the Unicode bidirectional
// algorithm: explicit embeddings and overrides, weak and neutral types
// resolved by two state machines, implicit levels, whitespace levels, then
// mirroring and reordering line by line. The text stays a byte string of its
// code page; a character of several bytes moves as one piece.
//
// The classes of the characters come from a CExtBidiClassifier: the real
// characters of a code page (what the program draws), or the byte table of
// the algorithm's reference test data, where ASCII letters and symbols stand
// for right-to-left letters and embedding controls.
#pragma once

#include "framework/framework.h"

#include <vector>

class CExtBidiClassifier
{
public:
    // Bidirectional classes, numbered as the resolution tables use them.
    enum e_bidi_class_t
    {
        ON = 0, // other neutral
        L = 1,  // left to right
        R = 2,  // right to left
        AN = 3, // Arabic number
        EN = 4, // European number
        AL = 5, // Arabic letter
        NSM = 6,
        CS = 7, // common separator
        ES = 8, // European separator
        ET = 9, // European terminator
        BN = 10,
        S = 11,  // segment separator (tab)
        WS = 12, // white space
        B = 13,  // paragraph separator
        RLO = 14,
        RLE = 15,
        LRO = 16,
        LRE = 17,
        PDF = 18,
    };

    // One character of a classified text: nLength bytes at nOffset, its class
    // (the full classification) and whether it ends a line.
    struct CHARINFO
    {
        int nOffset;
        int nLength;
        int nClass;
        bool bLineSeparator;
    };

    // The characters of a code page (CP_ACP: the process's ANSI code page),
    // widened to UTF-16 and typed by the platform (GetStringTypeW: CT_CTYPE2
    // for the direction, CT_CTYPE3 for non-spacing marks). Arabic-script
    // letters, which the platform types as right to left, are AL; U+202A to
    // U+202E are the embedding controls; U+2028 ends a line. Characters of
    // DBCS code pages and of UTF-8 keep their bytes together, and a
    // non-spacing mark stays with the character before it (one CHARINFO).
    // The case mode does not matter here.
    static CExtBidiClassifier ForCodePage(UINT nCodePage = CP_ACP);
    // The reference test table: one class per byte ("a"-"z" L, "A"-"F" AL,
    // "G"-"Z" R, digits 0-5 EN and 6-9 AN, "[" LRE, "]" RLE, "{" LRO, "}" RLO,
    // "^" PDF, "|" paragraph separator, byte 0x15 the line separator, bytes
    // 0x80-0xFF ET, ...). A negative case mode lower-cases an ASCII letter
    // before the lookup, a positive one upper-cases it.
    static CExtBidiClassifier Reference();

    bool IsReference() const { return m_bReference; }
    UINT GetCodePage() const { return m_nCodePage; }

    // Splits nLength bytes of pText into characters and classifies them
    // (previous contents of chars are replaced).
    void Classify(const char* pText, int nLength, int nCaseMode, std::vector<CHARINFO>& chars) const;
    // The mirror image of a character drawn right to left, written over
    // pChar when it exists and has the same number of bytes: the reference
    // table mirrors "(" ")" "<" ">" only; code-page characters mirror the
    // paired brackets and quotation marks ("()", "<>", "[]", "{}", the angle
    // quotation marks, the CJK and full-width brackets) and the less/greater
    // than or equal signs. True when the character changed.
    bool Mirror(char* pChar, int nLength) const;

private:
    CExtBidiClassifier(bool bReference, UINT nCodePage) : m_bReference(bReference), m_nCodePage(nCodePage) {}

    bool m_bReference;
    UINT m_nCodePage;
};

// Reorders strText in place from logical into visual order.
// - bSingleLine: every "\r" and "\n" is removed first and the text is one
//   line; otherwise each "\r" and each "\n" ends a line, stays where it is,
//   and every line is reordered on its own.
// - nBaseLevel: the paragraph embedding level (1: right-to-left reading); it
//   is not derived from the text. 0 to 61.
// - bMirror: mirrors brackets that end up right to left.
// - nCaseMode: see CExtBidiClassifier::Reference.
// - bClean: removes the embedding controls (LRE, RLE, LRO, RLO, PDF) that the
//   classification found; when nothing else is left the text stays as it was.
// A paragraph separator (class B) splits a line into paragraphs reordered one
// after the other. Returns false when memory runs out, with the text as far
// as it got (line breaks removed in single-line mode), and for a base level
// out of range, with the text unchanged.
bool BidiReorderText(CString& strText, bool bSingleLine, int nBaseLevel, bool bMirror, int nCaseMode, bool bClean,
                     const CExtBidiClassifier& classifier = CExtBidiClassifier::ForCodePage());
