/*
 * Resolves the colour names of rich content from two constant tables. Ordinary names give a fixed
 * COLORREF through a binary search that minds case; system names give an index for GetSysColor
 * through a plain scan that ignores case. No name stands in both tables, so a caller may try the
 * two lookups in either order. GetNamedColors hands out the first table itself for listing.
 * Nothing here changes at run time.
 */
#include "toolkit/text/rich_color_names.h"

#include <cstring>
#include <iterator>

namespace {

// Sorted by name for a binary search.
const RichNamedColor g_arrNamedColors[] = {
    {"aliceblue", RGB(240, 248, 255)},
    {"antiquewhite", RGB(250, 235, 215)},
    {"aqua", RGB(0, 255, 255)},
    {"aquamarine", RGB(127, 255, 212)},
    {"azure", RGB(240, 255, 255)},
    {"beige", RGB(245, 245, 220)},
    {"bisque", RGB(255, 228, 196)},
    {"black", RGB(0, 0, 0)},
    {"blanchedalmond", RGB(255, 235, 205)},
    {"blue", RGB(0, 0, 255)},
    {"blueviolet", RGB(138, 43, 226)},
    {"brown", RGB(165, 42, 42)},
    {"burlywood", RGB(222, 184, 135)},
    {"cadetblue", RGB(95, 158, 160)},
    {"chartreuse", RGB(127, 255, 0)},
    {"chocolate", RGB(210, 105, 30)},
    {"coral", RGB(255, 127, 80)},
    {"cornflowerblue", RGB(100, 149, 237)},
    {"cornsilk", RGB(255, 248, 220)},
    {"crimson", RGB(220, 20, 60)},
    {"cyan", RGB(0, 255, 255)},
    {"darkblue", RGB(0, 0, 139)},
    {"darkcyan", RGB(0, 139, 139)},
    {"darkgoldenrod", RGB(184, 134, 11)},
    {"darkgray", RGB(169, 169, 169)},
    {"darkgreen", RGB(0, 100, 0)},
    {"darkgrey", RGB(169, 169, 169)},
    {"darkkhaki", RGB(189, 183, 107)},
    {"darkmagenta", RGB(139, 0, 139)},
    {"darkolivegreen", RGB(85, 107, 47)},
    {"darkorange", RGB(255, 140, 0)},
    {"darkorchid", RGB(153, 50, 204)},
    {"darkred", RGB(139, 0, 0)},
    {"darksalmon", RGB(233, 150, 122)},
    {"darkseagreen", RGB(143, 188, 143)},
    {"darkslateblue", RGB(72, 61, 139)},
    {"darkslategray", RGB(47, 79, 79)},
    {"darkslategrey", RGB(47, 79, 79)},
    {"darkturquoise", RGB(0, 206, 209)},
    {"darkviolet", RGB(148, 0, 211)},
    {"deeppink", RGB(255, 20, 147)},
    {"deepskyblue", RGB(0, 191, 255)},
    {"dimgray", RGB(105, 105, 105)},
    {"dimgrey", RGB(105, 105, 105)},
    {"dodgerblue", RGB(30, 144, 255)},
    {"firebrick", RGB(178, 34, 34)},
    {"floralwhite", RGB(255, 250, 240)},
    {"forestgreen", RGB(34, 139, 34)},
    {"fuchsia", RGB(255, 0, 255)},
    {"gainsboro", RGB(220, 220, 220)},
    {"ghostwhite", RGB(248, 248, 255)},
    {"gold", RGB(255, 215, 0)},
    {"goldenrod", RGB(218, 165, 32)},
    {"gray", RGB(128, 128, 128)},
    {"green", RGB(0, 128, 0)},
    {"greenyellow", RGB(173, 255, 47)},
    {"grey", RGB(128, 128, 128)},
    {"honeydew", RGB(240, 255, 240)},
    {"hotpink", RGB(255, 105, 180)},
    {"indianred", RGB(205, 92, 92)},
    {"indigo", RGB(75, 0, 130)},
    {"ivory", RGB(255, 255, 240)},
    {"khaki", RGB(240, 230, 140)},
    {"lavender", RGB(230, 230, 250)},
    {"lavenderblush", RGB(255, 240, 245)},
    {"lawngreen", RGB(124, 252, 0)},
    {"lemonchiffon", RGB(255, 250, 205)},
    {"lightblue", RGB(173, 216, 230)},
    {"lightcoral", RGB(240, 128, 128)},
    {"lightcyan", RGB(224, 255, 255)},
    {"lightgoldenrodyellow", RGB(250, 250, 210)},
    {"lightgray", RGB(211, 211, 211)},
    {"lightgreen", RGB(144, 238, 144)},
    {"lightgrey", RGB(211, 211, 211)},
    {"lightpink", RGB(255, 182, 193)},
    {"lightsalmon", RGB(255, 160, 122)},
    {"lightseagreen", RGB(32, 178, 170)},
    {"lightskyblue", RGB(135, 206, 250)},
    {"lightslategray", RGB(119, 136, 153)},
    {"lightslategrey", RGB(119, 136, 153)},
    {"lightsteelblue", RGB(176, 196, 222)},
    {"lightyellow", RGB(255, 255, 224)},
    {"lime", RGB(0, 255, 0)},
    {"limegreen", RGB(50, 205, 50)},
    {"linen", RGB(250, 240, 230)},
    {"magenta", RGB(255, 0, 255)},
    {"maroon", RGB(128, 0, 0)},
    {"mediumaquamarine", RGB(102, 205, 170)},
    {"mediumblue", RGB(0, 0, 205)},
    {"mediumorchid", RGB(186, 85, 211)},
    {"mediumpurple", RGB(147, 112, 219)},
    {"mediumseagreen", RGB(60, 179, 113)},
    {"mediumslateblue", RGB(123, 104, 238)},
    {"mediumspringgreen", RGB(0, 250, 154)},
    {"mediumturquoise", RGB(72, 209, 204)},
    {"mediumvioletred", RGB(199, 21, 133)},
    {"midnightblue", RGB(25, 25, 112)},
    {"mintcream", RGB(245, 255, 250)},
    {"mistyrose", RGB(255, 228, 225)},
    {"moccasin", RGB(255, 228, 181)},
    {"navajowhite", RGB(255, 222, 173)},
    {"navy", RGB(0, 0, 128)},
    {"navyblue", RGB(0, 0, 128)},
    {"oldlace", RGB(253, 245, 230)},
    {"olive", RGB(128, 128, 0)},
    {"olivedrab", RGB(107, 142, 35)},
    {"orange", RGB(255, 165, 0)},
    {"orangered", RGB(255, 69, 0)},
    {"orchid", RGB(218, 112, 214)},
    {"palegoldenrod", RGB(238, 232, 170)},
    {"palegreen", RGB(152, 251, 152)},
    {"paleturquoise", RGB(175, 238, 238)},
    {"palevioletred", RGB(219, 112, 147)},
    {"papayawhip", RGB(255, 239, 213)},
    {"peachpuff", RGB(255, 218, 185)},
    {"peru", RGB(205, 133, 63)},
    {"pink", RGB(255, 192, 203)},
    {"plum", RGB(221, 160, 221)},
    {"powderblue", RGB(176, 224, 230)},
    {"purple", RGB(128, 0, 128)},
    {"red", RGB(255, 0, 0)},
    {"rosybrown", RGB(188, 143, 143)},
    {"royalblue", RGB(65, 105, 225)},
    {"saddlebrown", RGB(139, 69, 19)},
    {"salmon", RGB(250, 128, 114)},
    {"sandybrown", RGB(244, 164, 96)},
    {"seagreen", RGB(46, 139, 87)},
    {"seashell", RGB(255, 245, 238)},
    {"sienna", RGB(160, 82, 45)},
    {"silver", RGB(192, 192, 192)},
    {"skyblue", RGB(135, 206, 235)},
    {"slateblue", RGB(106, 90, 205)},
    {"slategray", RGB(112, 128, 144)},
    {"slategrey", RGB(112, 128, 144)},
    {"snow", RGB(255, 250, 250)},
    {"springgreen", RGB(0, 255, 127)},
    {"steelblue", RGB(70, 130, 180)},
    {"tan", RGB(210, 180, 140)},
    {"teal", RGB(0, 128, 128)},
    {"thistle", RGB(216, 191, 216)},
    {"tomato", RGB(255, 99, 71)},
    {"turquoise", RGB(64, 224, 208)},
    {"violet", RGB(238, 130, 238)},
    {"wheat", RGB(245, 222, 179)},
    {"white", RGB(255, 255, 255)},
    {"whitesmoke", RGB(245, 245, 245)},
    {"yellow", RGB(255, 255, 0)},
    {"yellowgreen", RGB(154, 205, 50)},
};

// Guards the count that the header states, not the sort order. "navyblue" stands right after
// "navy" because a name sorts before a longer one that begins with it.
static_assert(std::size(g_arrNamedColors) == 148, "147 colour keywords and navyblue");

// Pairs a name with an index instead of a colour, so the colour is looked up when it is needed and
// follows a change of the system's colours.
struct SystemColorName
{
    // Mixed case for reading only: the lookup ignores case, so names here must differ in more than
    // case, or the later row would never be reached.
    const char* pszName;
    // A COLOR_ constant. Several rows may share one: "ButtonFace" and "ThreeDFace" have the same
    // index on the platform.
    int nIndex;
};

// "ThreeDLightShadow" is the highlight colour, as it always was here.
const SystemColorName g_arrSystemColors[] = {
    {"ActiveBorder", COLOR_ACTIVEBORDER},
    {"ActiveCaption", COLOR_ACTIVECAPTION},
    {"AppWorkspace", COLOR_APPWORKSPACE},
    {"Background", COLOR_BACKGROUND},
    {"ButtonFace", COLOR_BTNFACE},
    {"ButtonHighlight", COLOR_BTNHIGHLIGHT},
    {"ButtonShadow", COLOR_BTNSHADOW},
    {"ButtonText", COLOR_BTNTEXT},
    {"CaptionText", COLOR_CAPTIONTEXT},
    {"GrayText", COLOR_GRAYTEXT},
    {"Highlight", COLOR_HIGHLIGHT},
    {"HighlightText", COLOR_HIGHLIGHTTEXT},
    {"InactiveBorder", COLOR_INACTIVEBORDER},
    {"InactiveCaption", COLOR_INACTIVECAPTION},
    {"InactiveCaptionText", COLOR_INACTIVECAPTIONTEXT},
    {"InfoBackground", COLOR_INFOBK},
    {"InfoText", COLOR_INFOTEXT},
    {"Menu", COLOR_MENU},
    {"MenuText", COLOR_MENUTEXT},
    {"Scrollbar", COLOR_SCROLLBAR},
    {"ThreeDDarkShadow", COLOR_3DDKSHADOW},
    {"ThreeDFace", COLOR_3DFACE},
    {"ThreeDHighlight", COLOR_3DHIGHLIGHT},
    {"ThreeDLightShadow", COLOR_3DHIGHLIGHT},
    {"ThreeDShadow", COLOR_3DSHADOW},
    {"Window", COLOR_WINDOW},
    {"WindowFrame", COLOR_WINDOWFRAME},
    {"WindowText", COLOR_WINDOWTEXT},
};

// Catches a row added or dropped by accident. The order of this table is free, as it is scanned
// from the start.
static_assert(std::size(g_arrSystemColors) == 28, "28 system colour names");

} // namespace

// The pointer leads to the table itself, which lives as long as the program and must not be freed.
// Some colours appear under more than one name ("aqua" and "cyan", "gray" and "grey"), so
// searching the list by value may find several rows.
const RichNamedColor* GetNamedColors(int& nCount)
{
    nCount = static_cast<int>(std::size(g_arrNamedColors));
    return g_arrNamedColors;
}

// For "red" the rows tried are 74 "lightpink", 111 "paleturquoise", 130 "skyblue", 121
// "rosybrown", 116 "pink", 119 "purple" and then 120, which matches. The result is a separate bool
// because each COLORREF value here is a real colour: "black" is 0. When the answer is false, clr
// keeps what the caller had in it.
bool FindNamedColor(LPCTSTR pszName, COLORREF& clr)
{
    // Keeps a null pointer away from strcmp; an empty name is no colour.
    if (pszName == nullptr || pszName[0] == '\0')
        return false;
    // nHigh is exclusive: it starts one past the last row, at 148.
    size_t nLow = 0, nHigh = std::size(g_arrNamedColors);
    while (nLow < nHigh)
    {
        // Halving the distance rather than the sum keeps the result inside the range without the
        // sum ever being formed.
        const size_t nMiddle = nLow + (nHigh - nLow) / 2;
        // Case counts here, so the caller lowers the name first. "Red" sorts before every row, as
        // "R" comes before "a" in byte order, and the search runs down to row 0 and fails.
        const int nOrder = std::strcmp(pszName, g_arrNamedColors[nMiddle].pszName);
        if (nOrder == 0)
        {
            // RGB puts red in the lowest byte: "orange", RGB(255, 165, 0), is stored as
            // 0x0000A5FF, not in the order red, green, blue of a hexadecimal colour in mark-up.
            clr = g_arrNamedColors[nMiddle].clr;
            return true;
        }
        // Both branches leave out row nMiddle, so the range shrinks on each turn and the loop ends
        // after at most 8 tries.
        if (nOrder < 0)
            nHigh = nMiddle;
        else
            nLow = nMiddle + 1;
    }
    return false;
}

// "windowtext" and "WINDOWTEXT" both give COLOR_WINDOWTEXT. The result must be compared with -1,
// not with 0: COLOR_SCROLLBAR is 0 and a proper answer.
int FindSystemColorIndex(LPCTSTR pszName)
{
    // _stricmp needs a real string, so null is turned away before the scan.
    if (pszName == nullptr || pszName[0] == '\0')
        return -1;
    // Short enough to scan row by row; a binary search would need the rows ordered by the same
    // case-blind comparison.
    for (const SystemColorName& entry : g_arrSystemColors)
        if (_stricmp(pszName, entry.pszName) == 0)
            return entry.nIndex;
    // Test for this before calling GetSysColor, whose 0 for an index out of range looks like
    // black.
    return -1;
}
