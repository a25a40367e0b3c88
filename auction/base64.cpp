/*
 * Turns bytes into base64 text: Base64Encode sizes one buffer for the whole result and has
 * Base64EncodeTriplet write each group straight into it.
 */
#include "auction/base64.h"

namespace {
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

void Base64EncodeTriplet(const BYTE* bytes, size_t n, char* out)
{
    if (n == 0)
        return;
    if (n > 3)
        n = 3;
    const unsigned b0 = bytes[0];
    const unsigned b1 = n > 1 ? bytes[1] : 0;
    const unsigned b2 = n > 2 ? bytes[2] : 0;
    out[0] = kAlphabet[b0 >> 2];
    out[1] = kAlphabet[((b0 & 3) << 4) | (b1 >> 4)];
    out[2] = n > 1 ? kAlphabet[((b1 & 15) << 2) | (b2 >> 6)] : '=';
    out[3] = n > 2 ? kAlphabet[b2 & 63] : '=';
    out[4] = '\0';
}

CString Base64Encode(const void* bytes, size_t n)
{
    CString text;
    if (n == 0 || bytes == nullptr)
        return text;
    // Rounded up, so a short last group still gets four characters: 4 bytes make 2 groups, and the
    // second, with one byte left, ends in "==".
    const size_t groups = (n + 2) / 3;
    LPSTR out = text.GetBuffer(static_cast<int>(groups * 4));
    const BYTE* in = static_cast<const BYTE*>(bytes);
    for (size_t i = 0; i < groups; ++i)
    {
        const size_t left = n - i * 3;
        Base64EncodeTriplet(in + i * 3, left < 3 ? left : 3, out + i * 4);
    }
    // The length leaves out the last group's terminating zero.
    text.ReleaseBuffer(static_cast<int>(groups * 4));
    return text;
}
