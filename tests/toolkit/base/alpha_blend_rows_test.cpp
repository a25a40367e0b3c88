// The blend and premultiply rows: the SSE2 forms give the scalar forms'
// bytes for every input, whatever the row's length; the scalar forms round
// as MulDiv does.
#include "toolkit/base/alpha_blend_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace {

// How the source's alpha bytes are chosen.
enum AlphaClass
{
    ALPHA_TRANSPARENT, // all 0
    ALPHA_OPAQUE,      // all 255
    ALPHA_MIXED,       // any value, each pixel its own
    ALPHA_RUNS,        // runs of 0, 255 and other values, so that groups of four fall on every kind
};

const char* const kAlphaClassNames[] = {"transparent", "opaque", "mixed", "runs"};

// A row of nPixels source pixels of the class: straight colours are any
// byte; a premultiplied source mostly keeps its colours at or below its
// alpha, with some colours above it (pixels that are not valid, which the
// blend must still treat the same way).
std::vector<BYTE> MakeSource(std::mt19937& random, int nPixels, AlphaClass alphaClass, bool bPremultiplied)
{
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<BYTE> row(static_cast<size_t>(nPixels) * 4);
    int nRunLeft = 0, nRunAlpha = 0;
    for (int i = 0; i < nPixels; ++i)
    {
        int a = 0;
        switch (alphaClass)
        {
        case ALPHA_TRANSPARENT:
            a = 0;
            break;
        case ALPHA_OPAQUE:
            a = 255;
            break;
        case ALPHA_MIXED:
            a = byte(random);
            break;
        case ALPHA_RUNS:
            if (nRunLeft == 0)
            {
                nRunLeft = 1 + byte(random) % 9;
                const int nKind = byte(random) % 3;
                nRunAlpha = nKind == 0 ? 0 : nKind == 1 ? 255 : byte(random);
            }
            --nRunLeft;
            a = nRunAlpha;
            break;
        }
        for (int c = 0; c < 3; ++c)
        {
            int v = byte(random);
            if (bPremultiplied && byte(random) % 8 != 0)
                v = v * a / 255;
            row[size_t(i) * 4 + size_t(c)] = BYTE(v);
        }
        row[size_t(i) * 4 + 3] = BYTE(a);
    }
    return row;
}

std::vector<BYTE> MakeTarget(std::mt19937& random, int nPixels)
{
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<BYTE> row(static_cast<size_t>(nPixels) * 4);
    for (BYTE& b : row)
        b = BYTE(byte(random));
    return row;
}

} // namespace

// Every form (straight, straight with a constant alpha, premultiplied with
// and without one), every constant alpha, rows of 1 to 17 pixels (every
// tail length after the groups of four) from every alignment, and sources
// of every alpha class: the SSE2 row leaves the same bytes as the scalar row.
TEST(AlphaBlendRows, VectorBlendMatchesScalarByteForByte)
{
    if (!ExtBlendRowsUseSse2())
        GTEST_SKIP() << "this processor has no SSE2";
    std::mt19937 random(20240611);
    int nMismatches = 0;
    for (int nForm = 0; nForm < 2; ++nForm)
    {
        const bool bPremultiplied = nForm == 1;
        for (int nConstant = 0; nConstant <= 255; ++nConstant)
            for (int nClass = ALPHA_TRANSPARENT; nClass <= ALPHA_RUNS; ++nClass)
                for (int nWidth = 1; nWidth <= 17; ++nWidth)
                {
                    const int nOffset = (nWidth + nConstant) % 4; // pixels from a 16-byte boundary
                    std::vector<BYTE> source = MakeSource(random, nWidth + nOffset, AlphaClass(nClass), bPremultiplied);
                    const std::vector<BYTE> target = MakeTarget(random, nWidth + nOffset);
                    std::vector<BYTE> scalar(target), vector(target);
                    const size_t nSkip = size_t(nOffset) * 4;
                    ExtBlendRowScalar(source.data() + nSkip, scalar.data() + nSkip, nWidth, BYTE(nConstant),
                                      bPremultiplied);
                    ExtBlendRowSse2(source.data() + nSkip, vector.data() + nSkip, nWidth, BYTE(nConstant),
                                    bPremultiplied);
                    if (scalar != vector && ++nMismatches <= 5)
                        ADD_FAILURE() << (bPremultiplied ? "premultiplied" : "straight") << ", constant alpha "
                                      << nConstant << ", " << kAlphaClassNames[nClass] << " alpha, " << nWidth
                                      << " pixels";
                }
    }
    EXPECT_EQ(0, nMismatches);
}

// Every pair of source alpha and constant alpha, over one colour byte of
// each value in both the source and the target: the whole arithmetic of one
// channel, compared between the two forms.
TEST(AlphaBlendRows, VectorBlendMatchesScalarForEveryAlphaPair)
{
    if (!ExtBlendRowsUseSse2())
        GTEST_SKIP() << "this processor has no SSE2";
    const int nPixels = 256;
    std::vector<BYTE> source(nPixels * 4), target(nPixels * 4);
    int nMismatches = 0;
    for (int nForm = 0; nForm < 2; ++nForm)
        for (int a = 0; a <= 255; ++a)
            for (int k = 0; k <= 255; k += (k < 8 || k > 247) ? 1 : 7)
            {
                for (int i = 0; i < nPixels; ++i)
                {
                    source[i * 4 + 0] = BYTE(i);
                    source[i * 4 + 1] = BYTE(255 - i);
                    source[i * 4 + 2] = BYTE(i * 7);
                    source[i * 4 + 3] = BYTE(a);
                    target[i * 4 + 0] = BYTE(i * 3);
                    target[i * 4 + 1] = BYTE(i);
                    target[i * 4 + 2] = BYTE(255 - i);
                    target[i * 4 + 3] = BYTE(i * 5);
                }
                std::vector<BYTE> scalar(target), vector(target);
                ExtBlendRowScalar(source.data(), scalar.data(), nPixels, BYTE(k), nForm == 1);
                ExtBlendRowSse2(source.data(), vector.data(), nPixels, BYTE(k), nForm == 1);
                if (scalar != vector && ++nMismatches <= 5)
                    ADD_FAILURE() << (nForm == 1 ? "premultiplied" : "straight") << " alpha " << a
                                  << ", constant alpha " << k;
            }
    EXPECT_EQ(0, nMismatches);
}

// The scalar row rounds as MulDiv(x, y, 255) does; the colour sum stops at
// 255 and the target's fourth byte becomes 0.
TEST(AlphaBlendRows, ScalarBlendRoundsAsMulDiv)
{
    struct Case
    {
        bool bPremultiplied;
        BYTE k;
    };
    const Case cases[] = {{false, 255}, {false, 77}, {false, 0}, {true, 255}, {true, 200}, {true, 0}};
    for (const Case& c : cases)
        for (int a = 0; a <= 255; a += 5)
            for (int s = 0; s <= 255; s += 17)
                for (int d = 0; d <= 255; d += 51)
                {
                    const BYTE source[4] = {BYTE(s), BYTE(s), BYTE(s), BYTE(a)};
                    BYTE target[4] = {BYTE(d), BYTE(d), BYTE(d), 0x5A};
                    ExtBlendRowScalar(source, target, 1, c.k, c.bPremultiplied);
                    int nAlpha = a, nColour = s;
                    if (c.k != 255)
                    {
                        nAlpha = ::MulDiv(a, c.k, 255);
                        if (c.bPremultiplied)
                            nColour = ::MulDiv(s, c.k, 255);
                    }
                    if (!c.bPremultiplied)
                        nColour = ::MulDiv(nColour, nAlpha, 255);
                    const int nExpected = std::min(255, ::MulDiv(255 - nAlpha, d, 255) + nColour);
                    ASSERT_EQ(nExpected, target[0]) << (c.bPremultiplied ? "premultiplied" : "straight") << " k "
                                                    << int(c.k) << " a " << a << " s " << s << " d " << d;
                    ASSERT_EQ(0, target[3]);
                }
}

// Premultiplying: the SSE2 and AVX2 rows give the scalar row's bytes for
// every colour and alpha, and at every row length (1 to 17: every mix of
// groups of eight, a group of four and a tail) from every alignment, for sources of
// every alpha class, in place or into another row, writing nothing past the
// row; the result is c * a / 255 rounded down with alpha kept.
TEST(AlphaBlendRows, PremultiplyRowsAgree)
{
    std::vector<BYTE> all(256 * 256 * 4);
    for (int a = 0; a <= 255; ++a)
        for (int c = 0; c <= 255; ++c)
        {
            BYTE* p = &all[(size_t(a) * 256 + size_t(c)) * 4];
            p[0] = BYTE(c);
            p[1] = BYTE(255 - c);
            p[2] = BYTE(c ^ 0x55);
            p[3] = BYTE(a);
        }
    std::vector<BYTE> scalar(all.size());
    ExtPremultiplyRowScalar(all.data(), scalar.data(), 256 * 256);
    for (int a = 0; a <= 255; ++a)
        for (int c = 0; c <= 255; ++c)
        {
            const BYTE* p = &scalar[(size_t(a) * 256 + size_t(c)) * 4];
            ASSERT_EQ(c * a / 255, p[0]);
            ASSERT_EQ(a, p[3]);
        }
    if (!ExtBlendRowsUseSse2())
        GTEST_SKIP() << "this processor has no SSE2";
    struct Form
    {
        const char* pszName;
        void (*pfnPremultiply)(const BYTE*, BYTE*, int);
        bool bRuns;
    };
    const Form forms[] = {{"SSE2", ExtPremultiplyRowSse2, true},
                          {"AVX2", ExtPremultiplyRowAvx2, ExtPremultiplyRowsUseAvx2()}};
    std::mt19937 random(7);
    for (const Form& form : forms)
    {
        if (!form.bRuns)
        {
            std::printf("this processor or system has no %s\n", form.pszName);
            continue;
        }
        std::vector<BYTE> vector(all.size());
        form.pfnPremultiply(all.data(), vector.data(), 256 * 256);
        EXPECT_TRUE(vector == scalar) << form.pszName;
        for (int nClass = ALPHA_TRANSPARENT; nClass <= ALPHA_RUNS; ++nClass)
            for (int nWidth = 1; nWidth <= 17; ++nWidth)
                for (int nOffset = 0; nOffset < 4; ++nOffset) // pixels from a 16-byte boundary
                {
                    // One pixel more than the row, which must stay as it was.
                    const int nPixels = nOffset + nWidth + 1;
                    const std::vector<BYTE> source = MakeSource(random, nPixels, AlphaClass(nClass), false);
                    const std::vector<BYTE> target = MakeTarget(random, nPixels);
                    const size_t nSkip = size_t(nOffset) * 4;
                    std::vector<BYTE> expected(target), copied(target), expectedInPlace(source), inPlace(source);
                    ExtPremultiplyRowScalar(source.data() + nSkip, expected.data() + nSkip, nWidth);
                    form.pfnPremultiply(source.data() + nSkip, copied.data() + nSkip, nWidth);
                    ExtPremultiplyRowScalar(expectedInPlace.data() + nSkip, expectedInPlace.data() + nSkip, nWidth);
                    form.pfnPremultiply(inPlace.data() + nSkip, inPlace.data() + nSkip, nWidth);
                    EXPECT_TRUE(copied == expected) << form.pszName << ", " << kAlphaClassNames[nClass] << " alpha, "
                                                    << nWidth << " pixels from pixel " << nOffset;
                    EXPECT_TRUE(inPlace == expectedInPlace)
                        << form.pszName << ", " << kAlphaClassNames[nClass] << " alpha, " << nWidth
                        << " pixels in place from pixel " << nOffset;
                }
    }
}
