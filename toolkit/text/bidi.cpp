#include "toolkit/text/bidi.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

typedef CExtBidiClassifier BC;

// ---------------------------------------------------------------------------
// Classification

// The reference test table, one class per byte.
const unsigned char g_arrReferenceClasses[256] = {
    // 0x00-0x0F
    BC::BN, BC::BN, BC::BN, BC::BN, BC::L, BC::R, BC::BN, BC::BN, BC::BN, BC::S, BC::B, BC::S, BC::WS, BC::B, BC::BN,
    BC::BN,
    // 0x10-0x1F
    BC::LRO, BC::LRE, BC::PDF, BC::RLO, BC::RLE, BC::WS, BC::L, BC::R, BC::BN, BC::BN, BC::BN, BC::BN, BC::B, BC::B,
    BC::B, BC::S,
    // 0x20-0x2F: space ! " # $ % & ' ( ) * + , - . /
    BC::WS, BC::ON, BC::ON, BC::ET, BC::ET, BC::ET, BC::ON, BC::ON, BC::ON, BC::ON, BC::ON, BC::ES, BC::CS, BC::ES,
    BC::CS, BC::ES,
    // 0x30-0x3F: 0-5, 6-9, : ; < = > ?
    BC::EN, BC::EN, BC::EN, BC::EN, BC::EN, BC::EN, BC::AN, BC::AN, BC::AN, BC::AN, BC::CS, BC::ON, BC::ON, BC::ON,
    BC::ON, BC::ON,
    // 0x40-0x4F: @ A-F G-O
    BC::ON, BC::AL, BC::AL, BC::AL, BC::AL, BC::AL, BC::AL, BC::R, BC::R, BC::R, BC::R, BC::R, BC::R, BC::R, BC::R,
    BC::R,
    // 0x50-0x5F: P-Z [ \ ] ^ _
    BC::R, BC::R, BC::R, BC::R, BC::R, BC::R, BC::R, BC::R, BC::R, BC::R, BC::R, BC::LRE, BC::ON, BC::RLE, BC::PDF,
    BC::S,
    // 0x60-0x6F: ` a-o
    BC::NSM, BC::L, BC::L, BC::L, BC::L, BC::L, BC::L, BC::L, BC::L, BC::L, BC::L, BC::L, BC::L, BC::L, BC::L, BC::L,
    // 0x70-0x7F: p-z { | } ~ DEL
    BC::L, BC::L, BC::L, BC::L, BC::L, BC::L, BC::L, BC::L, BC::L, BC::L, BC::L, BC::LRO, BC::B, BC::RLO, BC::BN,
    BC::ON,
    // 0x80-0xFF
    BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET,
    BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET,
    BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET,
    BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET,
    BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET,
    BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET,
    BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET,
    BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET,
    BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET, BC::ET,
    BC::ET, BC::ET};
static_assert(sizeof(g_arrReferenceClasses) == 256, "one class per byte");

const unsigned char kReferenceLineSeparator = 0x15;

UINT ResolveCodePage(UINT nCodePage)
{
    if (nCodePage == CP_ACP)
        return ::GetACP();
    if (nCodePage == CP_OEMCP)
        return ::GetOEMCP();
    return nCodePage;
}

// Bytes of the character that starts at p (at most nLeft bytes remain).
int CharacterLength(UINT nCodePage, UINT nMaxCharSize, const unsigned char* p, int nLeft)
{
    if (nMaxCharSize <= 1 || nLeft < 2)
        return 1;
    if (nCodePage == CP_UTF8)
    {
        const unsigned char b = p[0];
        int nLength = 1;
        if (b >= 0xC2 && b <= 0xDF)
            nLength = 2;
        else if (b >= 0xE0 && b <= 0xEF)
            nLength = 3;
        else if (b >= 0xF0 && b <= 0xF4)
            nLength = 4;
        if (nLength > nLeft)
            return 1;
        for (int i = 1; i < nLength; ++i)
            if ((p[i] & 0xC0) != 0x80)
                return 1;
        return nLength;
    }
    if (nMaxCharSize == 2 && ::IsDBCSLeadByteEx(nCodePage, p[0]) && p[1] != 0)
        return 2;
    return 1;
}

bool IsArabicScriptRange(wchar_t ch)
{
    return (ch >= 0x0600 && ch <= 0x07BF) || (ch >= 0x0860 && ch <= 0x08FF) || (ch >= 0xFB50 && ch <= 0xFDFF) ||
           (ch >= 0xFE70 && ch <= 0xFEFE);
}

int ClassFromPlatformTypes(wchar_t ch, WORD wType2, WORD wType3)
{
    switch (ch)
    {
    case 0x202A:
        return BC::LRE;
    case 0x202B:
        return BC::RLE;
    case 0x202C:
        return BC::PDF;
    case 0x202D:
        return BC::LRO;
    case 0x202E:
        return BC::RLO;
    default:
        break;
    }
    if ((wType3 & C3_NONSPACING) != 0)
        return BC::NSM;
    switch (wType2)
    {
    case C2_LEFTTORIGHT:
        return BC::L;
    case C2_RIGHTTOLEFT:
        return IsArabicScriptRange(ch) ? BC::AL : BC::R;
    case C2_EUROPENUMBER:
        return BC::EN;
    case C2_EUROPESEPARATOR:
        return BC::ES;
    case C2_EUROPETERMINATOR:
        return BC::ET;
    case C2_ARABICNUMBER:
        return BC::AN;
    case C2_COMMONSEPARATOR:
        return BC::CS;
    case C2_BLOCKSEPARATOR:
        return BC::B;
    case C2_SEGMENTSEPARATOR:
        return BC::S;
    case C2_WHITESPACE:
        return BC::WS;
    case C2_OTHERNEUTRAL:
        return BC::ON;
    default: // C2_NOTAPPLICABLE: control and format characters
        return BC::BN;
    }
}

bool IsExplicitControl(int nClass)
{
    return nClass >= BC::RLO && nClass <= BC::PDF;
}

// Whether a non-spacing mark after the character belongs to it.
bool JoinsMarks(const CExtBidiClassifier::CHARINFO& ci)
{
    return !ci.bLineSeparator && ci.nClass != BC::B && ci.nClass != BC::S && !IsExplicitControl(ci.nClass);
}

// ---------------------------------------------------------------------------
// Resolution, over arrays of one entry per character

const int kMaxLevel = 61;

bool IsOdd(int nLevel)
{
    return (nLevel & 1) != 0;
}

int EmbeddingDirection(int nLevel)
{
    return IsOdd(nLevel) ? BC::R : BC::L;
}

int GreaterOdd(int nLevel)
{
    return IsOdd(nLevel) ? nLevel + 2 : nLevel + 1;
}

int GreaterEven(int nLevel)
{
    return IsOdd(nLevel) ? nLevel + 1 : nLevel + 2;
}

// Gives the nCount entries that end just before iStart the value nValue.
void SetDeferredRun(int* pValues, int nCount, int iStart, int nValue)
{
    for (int i = iStart - 1; i >= iStart - nCount; --i)
        pValues[i] = nValue;
}

// The no-whitespace classification: segment separators and white space are
// neutrals while levels are resolved.
int NoWhitespaceClass(int nClass)
{
    return (nClass == BC::S || nClass == BC::WS) ? BC::ON : nClass;
}

// Length of the first paragraph (up to and with its separator, which becomes
// a boundary neutral).
int ResolveParagraphs(int* pTypes, int nCount)
{
    int i = 0;
    while (i < nCount && pTypes[i] != BC::B)
        ++i;
    if (i < nCount && pTypes[i] == BC::B)
        pTypes[i++] = BC::BN;
    return i;
}

// Explicit levels and overrides; returns the number of characters consumed
// at this nesting. nOverride is ON (none), L or R.
int ResolveExplicit(int nLevel, int nOverride, int* pTypes, int* pLevels, int nCount, int nNest)
{
    const int nLastValid = nNest;
    int i = 0;
    for (; i < nCount; ++i)
    {
        int nClass = pTypes[i];
        switch (nClass)
        {
        case BC::LRO:
        case BC::LRE:
        case BC::RLO:
        case BC::RLE:
        {
            ++nNest;
            const bool bLeft = nClass == BC::LRO || nClass == BC::LRE;
            const int nNewLevel = bLeft ? GreaterEven(nLevel) : GreaterOdd(nLevel);
            if (nNewLevel <= kMaxLevel)
            {
                pLevels[i] = nNewLevel;
                pTypes[i] = BC::BN;
                const int nNewOverride = nClass == BC::LRO ? BC::L : (nClass == BC::RLO ? BC::R : BC::ON);
                i += ResolveExplicit(nNewLevel, nNewOverride, pTypes + i + 1, pLevels + i + 1, nCount - (i + 1), nNest);
                --nNest;
                continue;
            }
            nClass = pTypes[i] = BC::BN;
            break;
        }
        case BC::PDF:
            nClass = pTypes[i] = BC::BN;
            if (nNest != 0)
            {
                if (nLastValid < nNest)
                    --nNest;
                else
                    nCount = i; // ends this nesting after this character
            }
            break;
        default:
            break;
        }
        if (nOverride != BC::ON)
            nClass = nOverride;
        pLevels[i] = nLevel;
        if (pTypes[i] != BC::BN)
            pTypes[i] = nClass;
    }
    return i;
}

// Weak types: states and actions of the resolving machine.
enum e_weak_state_t
{
    xa,  // Arabic letter
    xr,  // right letter
    xl,  // left letter
    ao,  // Arabic letter followed by a neutral
    ro,  // right letter followed by a neutral
    lo,  // left letter followed by a neutral
    rt,  // European terminator after a right letter
    lt,  // European terminator after a left letter
    cn,  // Arabic number after an Arabic letter
    ra,  // Arabic number after a right letter
    re,  // European number after a right letter
    la,  // Arabic number after a left letter
    le,  // European number after a left letter
    ac,  // common separator after an Arabic number following an Arabic letter
    rc,  // common separator after an Arabic number following a right letter
    rs,  // separator after a European number following a right letter
    lc,  // common separator after an Arabic number following a left letter
    ls,  // separator after a European number following a left letter
    ret, // European terminator after a European number following a right letter
    let, // European terminator after a European number following a left letter
};

const int g_arrWeakStates[20][10] = {
    //  ON  L   R   AN  EN  AL  NSM CS  ES  ET
    {ao, xl, xr, cn, cn, xa, xa, ao, ao, ao},   // xa
    {ro, xl, xr, ra, re, xa, xr, ro, ro, rt},   // xr
    {lo, xl, xr, la, le, xa, xl, lo, lo, lt},   // xl
    {ao, xl, xr, cn, cn, xa, ao, ao, ao, ao},   // ao
    {ro, xl, xr, ra, re, xa, ro, ro, ro, rt},   // ro
    {lo, xl, xr, la, le, xa, lo, lo, lo, lt},   // lo
    {ro, xl, xr, ra, re, xa, rt, ro, ro, rt},   // rt
    {lo, xl, xr, la, le, xa, lt, lo, lo, lt},   // lt
    {ao, xl, xr, cn, cn, xa, cn, ac, ao, ao},   // cn
    {ro, xl, xr, ra, re, xa, ra, rc, ro, rt},   // ra
    {ro, xl, xr, ra, re, xa, re, rs, rs, ret},  // re
    {lo, xl, xr, la, le, xa, la, lc, lo, lt},   // la
    {lo, xl, xr, la, le, xa, le, ls, ls, let},  // le
    {ao, xl, xr, cn, cn, xa, ao, ao, ao, ao},   // ac
    {ro, xl, xr, ra, re, xa, ro, ro, ro, rt},   // rc
    {ro, xl, xr, ra, re, xa, ro, ro, ro, rt},   // rs
    {lo, xl, xr, la, le, xa, lo, lo, lo, lt},   // lc
    {lo, xl, xr, la, le, xa, lo, lo, lo, lt},   // ls
    {ro, xl, xr, ra, re, xa, ret, ro, ro, ret}, // ret
    {lo, xl, xr, la, le, xa, let, lo, lo, let}, // let
};

// An action: the class for the deferred run in bits 4-7 and for the current
// character in bits 0-3 (0xF: unchanged); 0x100 adds the current character to
// the deferred run.
enum e_weak_action_t
{
    IX = 0x100,
    XX = 0xF,
    xxx = (XX << 4) + XX,
    xIx = IX + xxx,
    xxN = (XX << 4) + BC::ON,
    xxE = (XX << 4) + BC::EN,
    xxA = (XX << 4) + BC::AN,
    xxR = (XX << 4) + BC::R,
    xxL = (XX << 4) + BC::L,
    Nxx = (BC::ON << 4) + XX,
    Axx = (BC::AN << 4) + XX,
    ExE = (BC::EN << 4) + BC::EN,
    NIx = (BC::ON << 4) + XX + IX,
    NxN = (BC::ON << 4) + BC::ON,
    NxR = (BC::ON << 4) + BC::R,
    NxE = (BC::ON << 4) + BC::EN,
    AxA = (BC::AN << 4) + BC::AN,
    NxL = (BC::ON << 4) + BC::L,
    LxL = (BC::L << 4) + BC::L,
};

const int g_arrWeakActions[20][10] = {
    //  ON   L    R    AN   EN   AL   NSM  CS   ES   ET
    {xxx, xxx, xxx, xxx, xxA, xxR, xxR, xxN, xxN, xxN}, // xa
    {xxx, xxx, xxx, xxx, xxE, xxR, xxR, xxN, xxN, xIx}, // xr
    {xxx, xxx, xxx, xxx, xxL, xxR, xxL, xxN, xxN, xIx}, // xl
    {xxx, xxx, xxx, xxx, xxA, xxR, xxN, xxN, xxN, xxN}, // ao
    {xxx, xxx, xxx, xxx, xxE, xxR, xxN, xxN, xxN, xIx}, // ro
    {xxx, xxx, xxx, xxx, xxL, xxR, xxN, xxN, xxN, xIx}, // lo
    {Nxx, Nxx, Nxx, Nxx, ExE, NxR, xIx, NxN, NxN, xIx}, // rt
    {Nxx, Nxx, Nxx, Nxx, LxL, NxR, xIx, NxN, NxN, xIx}, // lt
    {xxx, xxx, xxx, xxx, xxA, xxR, xxA, xIx, xxN, xxN}, // cn
    {xxx, xxx, xxx, xxx, xxE, xxR, xxA, xIx, xxN, xIx}, // ra
    {xxx, xxx, xxx, xxx, xxE, xxR, xxE, xIx, xIx, xxE}, // re
    {xxx, xxx, xxx, xxx, xxL, xxR, xxA, xIx, xxN, xIx}, // la
    {xxx, xxx, xxx, xxx, xxL, xxR, xxL, xIx, xIx, xxL}, // le
    {Nxx, Nxx, Nxx, Axx, AxA, NxR, NxN, NxN, NxN, NxN}, // ac
    {Nxx, Nxx, Nxx, Axx, NxE, NxR, NxN, NxN, NxN, NIx}, // rc
    {Nxx, Nxx, Nxx, Nxx, ExE, NxR, NxN, NxN, NxN, NIx}, // rs
    {Nxx, Nxx, Nxx, Axx, NxL, NxR, NxN, NxN, NxN, NIx}, // lc
    {Nxx, Nxx, Nxx, Nxx, LxL, NxR, NxN, NxN, NxN, NIx}, // ls
    {xxx, xxx, xxx, xxx, xxE, xxR, xxE, xxN, xxN, xxE}, // ret
    {xxx, xxx, xxx, xxx, xxL, xxR, xxL, xxN, xxN, xxL}, // let
};

int WeakColumn(int nClass)
{
    // Only ON..ET reach the machine; anything else counts as a neutral.
    return (nClass >= BC::ON && nClass <= BC::ET) ? nClass : BC::ON;
}

void ResolveWeak(int nBaseLevel, int* pTypes, int* pLevels, int nCount)
{
    int nState = IsOdd(nBaseLevel) ? xr : xl;
    int nLevel = nBaseLevel;
    int nRun = 0;
    int i = 0;
    for (; i < nCount; ++i)
    {
        if (pTypes[i] == BC::BN)
        {
            // A boundary neutral takes its neighbour's level and, where the
            // level changes, acts as the start or end of the run.
            pLevels[i] = nLevel;
            if (i + 1 == nCount && nLevel != nBaseLevel)
            {
                pTypes[i] = EmbeddingDirection(nLevel);
            }
            else if (i + 1 < nCount && nLevel != pLevels[i + 1] && pTypes[i + 1] != BC::BN)
            {
                int nNewLevel = pLevels[i + 1];
                if (nLevel > nNewLevel)
                    nNewLevel = nLevel;
                pLevels[i] = nNewLevel;
                pTypes[i] = EmbeddingDirection(nNewLevel);
                nLevel = pLevels[i + 1];
            }
            else
            {
                if (nRun != 0)
                    ++nRun;
                continue;
            }
        }
        const int nClass = WeakColumn(pTypes[i]);
        const int nAction = g_arrWeakActions[nState][nClass];
        const int nRunClass = (nAction >> 4) & 0xF;
        if (nRunClass != XX)
        {
            SetDeferredRun(pTypes, nRun, i, nRunClass);
            nRun = 0;
        }
        const int nNewClass = nAction & 0xF;
        if (nNewClass != XX)
            pTypes[i] = nNewClass;
        if ((nAction & IX) != 0)
            ++nRun;
        nState = g_arrWeakStates[nState][nClass];
    }
    // The end of the text acts as a character of the current level's direction.
    const int nRunClass = (g_arrWeakActions[nState][EmbeddingDirection(nLevel)] >> 4) & 0xF;
    if (nRunClass != XX)
        SetDeferredRun(pTypes, nRun, i, nRunClass);
}

// Neutral types: states and actions of the second machine.
enum e_neutral_state_t
{
    r,  // right
    l,  // left
    rn, // neutral after right
    ln, // neutral after left
    a,  // Arabic number after left
    na, // neutral after a
};

const int g_arrNeutralStates[6][5] = {
    // ON L  R  AN EN
    {rn, l, r, r, r}, // r
    {ln, l, r, a, l}, // l
    {rn, l, r, r, r}, // rn
    {ln, l, r, a, l}, // ln
    {na, l, r, a, l}, // a
    {na, l, r, a, l}, // na
};

// An action: 0x100 adds the character to the deferred run of neutrals; bits
// 4-7 resolve that run (1 L, 2 R, 3 the direction of the current level);
// bits 0-3, when not 0, are the current character's new class.
const int In = 0x100;
const int g_arrNeutralActions[6][5] = {
    // ON  L     R     AN    EN
    {In, 0, 0, 0, 0},             // r
    {In, 0, 0, 0, BC::L},         // l
    {In, 0x30, 0x20, 0x20, 0x20}, // rn
    {In, 0x10, 0x30, 0x30, 0x11}, // ln
    {In, 0, 0, 0, BC::L},         // a
    {In, 0x30, 0x20, 0x20, 0x30}, // na
};

int NeutralColumn(int nClass)
{
    return (nClass >= BC::ON && nClass <= BC::EN) ? nClass : BC::ON;
}

int DeferredNeutralClass(int nAction, int nLevel)
{
    const int nClass = (nAction >> 4) & 0xF;
    return nClass == 3 ? EmbeddingDirection(nLevel) : nClass;
}

void ResolveNeutral(int nBaseLevel, int* pTypes, const int* pLevels, int nCount)
{
    int nState = IsOdd(nBaseLevel) ? r : l;
    int nLevel = nBaseLevel;
    int nRun = 0;
    int i = 0;
    for (; i < nCount; ++i)
    {
        if (pTypes[i] == BC::BN)
        {
            if (nRun != 0)
                ++nRun;
            continue;
        }
        const int nClass = NeutralColumn(pTypes[i]);
        const int nAction = g_arrNeutralActions[nState][nClass];
        const int nRunClass = DeferredNeutralClass(nAction, nLevel);
        if (nRunClass != BC::ON)
        {
            SetDeferredRun(pTypes, nRun, i, nRunClass);
            nRun = 0;
        }
        const int nNewClass = nAction & 0xF;
        if (nNewClass != BC::ON)
            pTypes[i] = nNewClass;
        if ((nAction & In) != 0)
            ++nRun;
        nState = g_arrNeutralStates[nState][nClass];
        nLevel = pLevels[i];
    }
    const int nRunClass = DeferredNeutralClass(g_arrNeutralActions[nState][EmbeddingDirection(nLevel)], nLevel);
    if (nRunClass != BC::ON)
        SetDeferredRun(pTypes, nRun, i, nRunClass);
}

void ResolveImplicit(const int* pTypes, int* pLevels, int nCount)
{
    //                               L  R  AN EN
    static const int arrAdd[2][4] = {{0, 1, 2, 2},  // even level
                                     {1, 0, 1, 1}}; // odd level
    for (int i = 0; i < nCount; ++i)
    {
        const int nClass = pTypes[i];
        if (nClass < BC::L || nClass > BC::EN)
            continue; // boundary neutrals (nothing else is left)
        pLevels[i] += arrAdd[IsOdd(pLevels[i]) ? 1 : 0][nClass - 1];
    }
}

// Length of the first line: up to and with a line separator.
int ResolveLines(const CExtBidiClassifier::CHARINFO* pChars, int nCount)
{
    for (int i = 0; i < nCount; ++i)
        if (pChars[i].bLineSeparator)
            return i + 1;
    return nCount;
}

// Levels of white space at the end of a line and before separators (full
// classes).
void ResolveWhitespace(int nBaseLevel, const int* pTypes, int* pLevels, int nCount)
{
    int nRun = 0;
    int nOldLevel = nBaseLevel;
    int i = 0;
    for (; i < nCount; ++i)
    {
        switch (pTypes[i])
        {
        case BC::WS:
            ++nRun;
            break;
        case BC::RLE:
        case BC::LRE:
        case BC::LRO:
        case BC::RLO:
        case BC::PDF:
        case BC::BN:
            pLevels[i] = nOldLevel;
            ++nRun;
            break;
        case BC::S:
        case BC::B:
            SetDeferredRun(pLevels, nRun, i, nBaseLevel);
            nRun = 0;
            pLevels[i] = nBaseLevel;
            break;
        default:
            nRun = 0;
            break;
        }
        nOldLevel = pLevels[i];
    }
    SetDeferredRun(pLevels, nRun, i, nBaseLevel);
}

// Reverses the runs at nLevel and above; returns the length scanned.
int ReorderLevel(int nLevel, int* pOrder, const int* pLevels, int nCount, bool bReverse)
{
    bReverse = bReverse || IsOdd(nLevel);
    int i = 0;
    for (; i < nCount; ++i)
    {
        if (pLevels[i] < nLevel)
            break;
        if (pLevels[i] > nLevel)
            i += ReorderLevel(nLevel + 1, pOrder + i, pLevels + i, nCount - i, bReverse) - 1;
    }
    if (bReverse)
        std::reverse(pOrder, pOrder + i);
    return i;
}

void ReorderLine(int nBaseLevel, int* pOrder, const int* pLevels, int nCount)
{
    for (int i = 0; i < nCount;)
    {
        const int nDone = ReorderLevel(nBaseLevel, pOrder + i, pLevels + i, nCount - i, false);
        i += nDone > 0 ? nDone : 1; // levels never fall below the base level
    }
}

// One line without line breaks.
bool ReorderOneLine(CString& strText, int nBaseLevel, bool bMirror, int nCaseMode, bool bClean,
                    const CExtBidiClassifier& classifier)
{
    strText.Remove('\n');
    strText.Remove('\r');
    const int nBytes = strText.GetLength();
    if (nBytes == 0)
        return true;
    try
    {
        std::vector<char> vecText(static_cast<LPCSTR>(strText), static_cast<LPCSTR>(strText) + nBytes);
        std::vector<CExtBidiClassifier::CHARINFO> vecChars;
        classifier.Classify(vecText.data(), nBytes, nCaseMode, vecChars);
        const int nCount = static_cast<int>(vecChars.size());
        std::vector<int> vecTypes(nCount), vecLevels(nCount), vecOrder(nCount);
        for (int i = 0; i < nCount; ++i)
            vecOrder[i] = i;
        int* pTypes = vecTypes.data();
        int* pLevels = vecLevels.data();
        for (int nStart = 0; nStart < nCount;)
        {
            for (int i = nStart; i < nCount; ++i)
                pTypes[i] = NoWhitespaceClass(vecChars[i].nClass);
            const int nPara = ResolveParagraphs(pTypes + nStart, nCount - nStart);
            ResolveExplicit(nBaseLevel, BC::ON, pTypes + nStart, pLevels + nStart, nPara, 0);
            ResolveWeak(nBaseLevel, pTypes + nStart, pLevels + nStart, nPara);
            ResolveNeutral(nBaseLevel, pTypes + nStart, pLevels + nStart, nPara);
            ResolveImplicit(pTypes + nStart, pLevels + nStart, nPara);
            // The line rules see white space, separators and controls again.
            for (int i = nStart; i < nStart + nPara; ++i)
                pTypes[i] = vecChars[i].nClass;
            for (int nLineStart = nStart; nLineStart < nStart + nPara;)
            {
                const int nLine = ResolveLines(vecChars.data() + nLineStart, nStart + nPara - nLineStart);
                ResolveWhitespace(nBaseLevel, pTypes + nLineStart, pLevels + nLineStart, nLine);
                if (bMirror)
                {
                    for (int i = nLineStart; i < nLineStart + nLine; ++i)
                        if (IsOdd(pLevels[i]))
                            classifier.Mirror(vecText.data() + vecChars[i].nOffset, vecChars[i].nLength);
                }
                ReorderLine(nBaseLevel, vecOrder.data() + nLineStart, pLevels + nLineStart, nLine);
                nLineStart += nLine;
            }
            nStart += nPara;
        }

        std::vector<char> vecResult;
        vecResult.reserve(nBytes);
        for (int i = 0; i < nCount; ++i)
        {
            const CExtBidiClassifier::CHARINFO& ci = vecChars[vecOrder[i]];
            if (bClean && IsExplicitControl(ci.nClass))
                continue;
            vecResult.insert(vecResult.end(), vecText.begin() + ci.nOffset, vecText.begin() + ci.nOffset + ci.nLength);
        }
        if (!vecResult.empty())
            strText = CString(vecResult.data(), static_cast<int>(vecResult.size()));
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    catch (CMemoryException* e)
    {
        e->Delete();
        return false;
    }
}

} // namespace

// ---------------------------------------------------------------------------

CExtBidiClassifier CExtBidiClassifier::ForCodePage(UINT nCodePage)
{
    return CExtBidiClassifier(false, nCodePage);
}

CExtBidiClassifier CExtBidiClassifier::Reference()
{
    return CExtBidiClassifier(true, 0);
}

void CExtBidiClassifier::Classify(const char* pText, int nLength, int nCaseMode, std::vector<CHARINFO>& chars) const
{
    chars.clear();
    if (pText == nullptr || nLength <= 0)
        return;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(pText);
    if (m_bReference)
    {
        chars.resize(nLength);
        for (int i = 0; i < nLength; ++i)
        {
            unsigned char b = p[i];
            if (nCaseMode < 0 && b >= 'A' && b <= 'Z')
                b = static_cast<unsigned char>(b - 'A' + 'a');
            else if (nCaseMode > 0 && b >= 'a' && b <= 'z')
                b = static_cast<unsigned char>(b - 'a' + 'A');
            chars[i] = {i, 1, g_arrReferenceClasses[b], p[i] == kReferenceLineSeparator};
        }
        return;
    }

    UINT nCodePage = ResolveCodePage(m_nCodePage);
    CPINFO cpInfo;
    if (!::GetCPInfo(nCodePage, &cpInfo))
    {
        nCodePage = ::GetACP();
        if (!::GetCPInfo(nCodePage, &cpInfo))
            cpInfo.MaxCharSize = 1;
    }
    chars.reserve(nLength);
    for (int i = 0; i < nLength;)
    {
        const int nChar = CharacterLength(nCodePage, cpInfo.MaxCharSize, p + i, nLength - i);
        chars.push_back({i, nChar, BC::ON, false});
        i += nChar;
    }
    const int nCount = static_cast<int>(chars.size());

    // Each character's first UTF-16 unit decides its class.
    std::vector<wchar_t> vecWide;
    std::vector<int> vecFirstUnit(nCount);
    if (nCount == nLength)
    {
        vecWide.resize(nLength);
        if (::MultiByteToWideChar(nCodePage, 0, pText, nLength, vecWide.data(), nLength) != nLength)
            vecWide.clear();
        for (int i = 0; i < nCount; ++i)
            vecFirstUnit[i] = i;
    }
    if (vecWide.empty())
    {
        vecWide.reserve(nLength);
        for (int i = 0; i < nCount; ++i)
        {
            wchar_t arrUnits[4];
            int nUnits = ::MultiByteToWideChar(nCodePage, 0, pText + chars[i].nOffset, chars[i].nLength, arrUnits, 4);
            if (nUnits <= 0)
            {
                arrUnits[0] = 0xFFFD; // not a character of the code page: a neutral
                nUnits = 1;
            }
            vecFirstUnit[i] = static_cast<int>(vecWide.size());
            vecWide.insert(vecWide.end(), arrUnits, arrUnits + nUnits);
        }
    }
    std::vector<WORD> vecType2(vecWide.size()), vecType3(vecWide.size());
    const int nUnits = static_cast<int>(vecWide.size());
    if (!::GetStringTypeW(CT_CTYPE2, vecWide.data(), nUnits, vecType2.data()))
        std::fill(vecType2.begin(), vecType2.end(), static_cast<WORD>(C2_OTHERNEUTRAL));
    if (!::GetStringTypeW(CT_CTYPE3, vecWide.data(), nUnits, vecType3.data()))
        std::fill(vecType3.begin(), vecType3.end(), static_cast<WORD>(0));
    int nKept = 0;
    for (int i = 0; i < nCount; ++i)
    {
        const int u = vecFirstUnit[i];
        CHARINFO ci = chars[i];
        ci.nClass = ClassFromPlatformTypes(vecWide[u], vecType2[u], vecType3[u]);
        ci.bLineSeparator = vecWide[u] == 0x2028;
        // A non-spacing mark moves with the character it belongs to, so that
        // it still follows it when the text is drawn left to right.
        if (ci.nClass == NSM && nKept > 0 && JoinsMarks(chars[nKept - 1]))
            chars[nKept - 1].nLength += ci.nLength;
        else
            chars[nKept++] = ci;
    }
    chars.resize(nKept);
}

bool CExtBidiClassifier::Mirror(char* pChar, int nLength) const
{
    if (pChar == nullptr || nLength <= 0)
        return false;
    static const char arrAsciiPairs[] = "()<>[]{}";
    if (m_bReference || (nLength == 1 && static_cast<unsigned char>(pChar[0]) < 0x80))
    {
        if (nLength != 1)
            return false;
        const char* pPairs = m_bReference ? "()<>" : arrAsciiPairs;
        const char* pFound = pChar[0] != 0 ? std::strchr(pPairs, pChar[0]) : nullptr;
        if (pFound == nullptr)
            return false;
        const ptrdiff_t nIndex = pFound - pPairs;
        pChar[0] = pPairs[(nIndex & 1) != 0 ? nIndex - 1 : nIndex + 1];
        return true;
    }
    const UINT nCodePage = ResolveCodePage(m_nCodePage);
    wchar_t arrUnits[4];
    if (::MultiByteToWideChar(nCodePage, 0, pChar, nLength, arrUnits, 4) != 1)
        return false;
    // Paired brackets and quotation marks beyond ASCII that code pages carry.
    static const wchar_t arrPairs[][2] = {
        {0x00AB, 0x00BB}, {0x2039, 0x203A}, {0x2264, 0x2265}, {0x2266, 0x2267}, {0x3008, 0x3009}, {0x300A, 0x300B},
        {0x300C, 0x300D}, {0x300E, 0x300F}, {0x3010, 0x3011}, {0x3014, 0x3015}, {0x3016, 0x3017}, {0x3018, 0x3019},
        {0x301A, 0x301B}, {0xFF08, 0xFF09}, {0xFF1C, 0xFF1E}, {0xFF3B, 0xFF3D}, {0xFF5B, 0xFF5D}, {0xFF62, 0xFF63}};
    wchar_t chMirror = 0;
    for (const auto& pair : arrPairs)
    {
        if (arrUnits[0] == pair[0])
            chMirror = pair[1];
        else if (arrUnits[0] == pair[1])
            chMirror = pair[0];
    }
    if (chMirror == 0)
        return false;
    char arrBytes[8];
    BOOL bDefaultUsed = FALSE;
    const int nBytes = ::WideCharToMultiByte(nCodePage, 0, &chMirror, 1, arrBytes, sizeof arrBytes, nullptr,
                                             nCodePage == CP_UTF8 ? nullptr : &bDefaultUsed);
    if (nBytes != nLength || bDefaultUsed)
        return false;
    std::memcpy(pChar, arrBytes, nLength);
    return true;
}

bool BidiReorderText(CString& strText, bool bSingleLine, int nBaseLevel, bool bMirror, int nCaseMode, bool bClean,
                     const CExtBidiClassifier& classifier)
{
    if (nBaseLevel < 0 || nBaseLevel > kMaxLevel)
        return false;
    if (strText.IsEmpty())
        return true;
    if (bSingleLine)
        return ReorderOneLine(strText, nBaseLevel, bMirror, nCaseMode, bClean, classifier);

    // Each line on its own; the breaks stay where they are.
    const CString strSource(strText);
    LPCSTR pSource = strSource;
    const int nLength = strSource.GetLength();
    CString strResult;
    bool bAllDone = true;
    int nLineStart = 0;
    for (int i = 0; i <= nLength; ++i)
    {
        const bool bEnd = i == nLength;
        if (!bEnd && pSource[i] != '\n' && pSource[i] != '\r')
            continue;
        CString strLine(pSource + nLineStart, i - nLineStart);
        if (!ReorderOneLine(strLine, nBaseLevel, bMirror, nCaseMode, bClean, classifier))
            bAllDone = false;
        strResult += strLine;
        if (!bEnd)
            strResult += pSource[i];
        nLineStart = i + 1;
    }
    strText = strResult;
    return bAllDone;
}
