/*
 * Fills the bitmaps of a paint manager with flat, opaque colours that say where a pixel came from,
 * and turns such a colour back into a name. One static table drives the member images: a row's
 * position becomes the red channel, so installing, looking up and decoding agree because they read
 * the same rows. Scroll-bar images have no rows; their colours are computed from record, state and
 * part in another range of blue. Install has to run before a test paints, and after the theme
 * holds its progress rectangles, which it reads. Decoding needs the colour alone.
 */
#include "synthetic_skins.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace synthetic_skins {
namespace {

using Impl = CExtPaintManagerOffice2007_Impl;

enum class Layout
{
    Stacked,   // nCells equal cells, top to bottom
    ProgressH, // fill and track parts side by side (the horizontal rectangles)
    ProgressV, // the same at the vertical rectangles
};

// One row describes one image. cx and cy are the size of the whole image, not of a cell, and for
// stacked cells cy has to be a multiple of nCells: 17 x 80 with 5 cells gives cells 16 high.
struct Member
{
    const char* pszName;
    // A lambda without captures converts to this plain function pointer. It returns a reference
    // into the manager passed in, so one constant table serves every instance.
    CExtBitmap& (*pfnGet)(Impl& pm);
    int cx;
    int cy;
    // Also the limit that CellColor and Describe check against. It must stay at 15 or less,
    // because green is 16 + 16 * cell and cell 15 would already wrap to 0.
    int nCells;
    Layout eLayout;
};

// The name is made from the member's own token, so the text and the bitmap it stands for cannot
// drift apart.
#define SKIN(member, cx, cy, cells)                                                                 \
    {                                                                                               \
#member, [](Impl & pm) -> CExtBitmap& { return pm.member; }, cx, cy, cells, Layout::Stacked \
    }
// The adjacent literals join into one name, so m_arrBmpTabItem with index 2 is listed as
// "m_arrBmpTabItem[2]". Callers of CellColor have to spell it exactly so, without spaces.
#define SKIN_AT(member, i, cx, cy, cells)                                                                         \
    {                                                                                                             \
#member "[" #i "]", [](Impl & pm) -> CExtBitmap& { return pm.member[i]; }, cx, cy, cells, Layout::Stacked \
    }
// The cell count is fixed at 2 because CellRects yields the fill part as cell 0 and the track part
// as cell 1 for these layouts.
#define SKIN_LAYOUT(member, cx, cy, layout)                                            \
    {                                                                                  \
#member, [](Impl & pm) -> CExtBitmap& { return pm.member; }, cx, cy, 2, layout \
    }

// clang-format off
const Member g_arrMembers[] = {
    SKIN(m_bmpFrameActive, 135, 50, 1),
    SKIN(m_bmpFrameInactive, 135, 50, 1),
    SKIN(m_bmpNcButtonHover, 17, 16, 1),
    SKIN(m_bmpNcCloseButtonHover, 17, 16, 1),
    SKIN(m_bmpNcButtonPressed, 17, 16, 1),
    SKIN(m_bmpNcCloseButtonPressed, 17, 16, 1),
    SKIN(m_bmpNcGlyphHelp, 17, 80, 5),
    SKIN(m_bmpNcGlyphClose, 17, 80, 5),
    SKIN(m_bmpNcGlyphMaximize, 17, 80, 5),
    SKIN(m_bmpNcGlyphRestore, 17, 80, 5),
    SKIN(m_bmpNcGlyphMinimize, 17, 80, 5),
    SKIN(m_bmpDockSiteBackground, 499, 157, 1),
    SKIN(m_bmpStatusBar, 27, 22, 1),
    SKIN(m_bmpStatusBarRight, 27, 22, 1),
    SKIN(m_bmpStatusBarSeparator, 3, 22, 1),
    SKIN_AT(m_arrBmpTabItem, 0, 57, 120, 5),
    SKIN_AT(m_arrBmpTabItem, 1, 57, 120, 5),
    SKIN_AT(m_arrBmpTabItem, 2, 24, 285, 5),
    SKIN_AT(m_arrBmpTabItem, 3, 24, 285, 5),
    SKIN_AT(m_arrBmpTabItemAlt, 0, 57, 120, 5),
    SKIN_AT(m_arrBmpTabItemAlt, 1, 57, 120, 5),
    SKIN_AT(m_arrBmpTabItemAlt, 2, 24, 285, 5),
    SKIN_AT(m_arrBmpTabItemAlt, 3, 24, 285, 5),
    SKIN_AT(m_arrBmpTabArea, 0, 78, 89, 1),
    SKIN_AT(m_arrBmpTabArea, 1, 78, 89, 1),
    SKIN_AT(m_arrBmpTabArea, 2, 89, 78, 1),
    SKIN_AT(m_arrBmpTabArea, 3, 89, 78, 1),
    SKIN_AT(m_arrBmpTabAreaLine, 0, 1, 24, 1),
    SKIN_AT(m_arrBmpTabAreaLine, 1, 1, 24, 1),
    SKIN_AT(m_arrBmpTabAreaLine, 2, 24, 1, 1),
    SKIN_AT(m_arrBmpTabAreaLine, 3, 24, 1, 1),
    SKIN(m_bmpCheckBox, 13, 156, 12),
    SKIN(m_bmpRadioButton, 13, 104, 8),
    SKIN(m_bmpMenuItemLarge, 90, 176, 4),
    SKIN(m_bmpMenuItemLargeArrow, 24, 176, 4),
    SKIN(m_bmpMenuItemSmall, 90, 88, 4),
    SKIN(m_bmpMenuItemSmallArrow, 24, 88, 4),
    SKIN(m_bmpMenuSubArrow, 4, 7, 1),
    SKIN(m_bmpMenuCheckMark, 16, 32, 2),
    SKIN(m_bmpMenuCheckBkgnd, 20, 40, 2),
    SKIN_AT(m_arrBmpPaneItem2010, 0, 32, 32, 1),
    SKIN_AT(m_arrBmpPaneItem2010, 1, 32, 32, 1),
    SKIN_AT(m_arrBmpPaneItem2010, 2, 32, 32, 1),
    SKIN_AT(m_arrBmpPaneItem2010, 3, 32, 32, 1),
    SKIN_AT(m_arrBmpPaneItem2010, 4, 32, 32, 1),
    SKIN_AT(m_arrBmpPaneItemAlt2010, 0, 30, 30, 1),
    SKIN_AT(m_arrBmpPaneItemAlt2010, 1, 30, 30, 1),
    SKIN_AT(m_arrBmpPaneItemAlt2010, 2, 30, 30, 1),
    SKIN_AT(m_arrBmpPaneItemAlt2010, 3, 30, 30, 1),
    SKIN_AT(m_arrBmpPaneItemAlt2010, 4, 30, 30, 1),
    SKIN(m_bmpComboDropButton, 15, 95, 5),
    SKIN(m_bmpPushButton, 20, 242, 11),
    SKIN(m_bmpPushButtonV, 22, 120, 6),
    SKIN(m_bmpPushButtonSplitMain, 23, 242, 11),
    SKIN(m_bmpPushButtonSplitMainV, 22, 138, 6),
    SKIN(m_bmpPushButtonSplitArrow, 10, 242, 11),
    SKIN(m_bmpPushButtonSplitArrowV, 22, 60, 6),
    SKIN(m_bmpSpinArrowDown, 7, 10, 1),
    SKIN(m_bmpSpinArrowUp, 7, 10, 1),
    SKIN(m_bmpSpinButtonUp, 17, 40, 4),
    SKIN(m_bmpSpinButtonDown, 17, 40, 4),
    SKIN(m_bmpTextFieldButton, 15, 100, 5),
    SKIN(m_bmpDropDownArrow, 5, 4, 1),
    SKIN(m_bmpRibbonTabRow2010, 20, 26, 1),
    SKIN(m_bmpRibbonGroup, 80, 92, 1),
    SKIN_AT(m_arrBmpRibbonGroupCaption, 0, 20, 85, 1),
    SKIN_AT(m_arrBmpRibbonGroupCaption, 1, 20, 85, 1),
    SKIN_AT(m_arrBmpRibbonGroupCollapsed, 0, 20, 85, 1),
    SKIN_AT(m_arrBmpRibbonGroupCollapsed, 1, 20, 85, 1),
    SKIN_AT(m_arrBmpRibbonGroupCollapsed, 2, 20, 85, 1),
    SKIN_AT(m_arrBmpRibbonGroupCollapsed, 3, 20, 85, 1),
    SKIN_AT(m_arrBmpRibbonGroup2010, 0, 20, 85, 1),
    SKIN_AT(m_arrBmpRibbonGroup2010, 1, 20, 85, 1),
    SKIN_AT(m_arrBmpRibbonGroup2010, 2, 20, 85, 1),
    SKIN_AT(m_arrBmpRibbonGroup2010, 3, 20, 85, 1),
    SKIN(m_bmpRibbonGroupCollapsedIcon, 38, 38, 1),
    SKIN(m_bmpRibbonSeparatorH, 67, 4, 1),
    SKIN(m_bmpRibbonSeparatorV, 4, 67, 1),
    SKIN(m_bmpQatbBelowBkgnd, 19, 22, 1),
    SKIN(m_bmpQatbCaptionLeftR3, 67, 28, 1),
    SKIN(m_bmpQatbCaptionRightR3, 43, 28, 1),
    SKIN(m_bmpQatbCaptionLeftActive, 47, 26, 1),
    SKIN(m_bmpQatbCaptionLeftInactive, 47, 26, 1),
    SKIN(m_bmpQatbCaptionRightActive, 47, 26, 1),
    SKIN(m_bmpQatbCaptionRightInactive, 47, 26, 1),
    SKIN(m_bmpQatbCaptionCorner, 21, 26, 1),
    SKIN(m_bmpRibbonFileButton, 46, 135, 3),
    SKIN(m_bmpQatbExpandButton, 13, 88, 4),
    SKIN(m_bmpRibbonLauncher, 15, 56, 4),
    SKIN(m_bmpGalleryScrollUp, 15, 105, 5),
    SKIN(m_bmpGalleryScrollDown, 15, 95, 5),
    SKIN(m_bmpGalleryScrollMore, 15, 100, 5),
    SKIN_AT(m_arrBmpRibbonToolGroupButton, 0, 22, 110, 5),
    SKIN_AT(m_arrBmpRibbonToolGroupButton, 1, 22, 110, 5),
    SKIN_AT(m_arrBmpRibbonToolGroupButton, 2, 22, 110, 5),
    SKIN_AT(m_arrBmpRibbonToolGroupButton, 3, 22, 110, 5),
    SKIN(m_bmpRibbonButtonMirrored, 23, 132, 6),
    SKIN_AT(m_arrBmpRibbonButton, 0, 23, 132, 6),
    SKIN_AT(m_arrBmpRibbonButton, 1, 11, 110, 5),
    SKIN(m_bmpRibbonLargeButton, 72, 224, 4),
    SKIN(m_bmpRibbonLargeSplitTop, 43, 234, 6),
    SKIN(m_bmpRibbonLargeSplitBottom, 43, 135, 5),
    SKIN_AT(m_arrBmpRibbonSeparatorInButtonV, 0, 2, 22, 1),
    SKIN_AT(m_arrBmpRibbonSeparatorInButtonV, 1, 2, 22, 1),
    SKIN_AT(m_arrBmpRibbonSeparatorInButtonH, 0, 42, 2, 1),
    SKIN_AT(m_arrBmpRibbonSeparatorInButtonH, 1, 42, 2, 1),
    SKIN(m_bmpPopupMenuBorder, 12, 12, 1),
    SKIN(m_bmpMenuResizeArea, 18, 13, 1),
    SKIN(m_bmpMenuResizeAreaSmall, 18, 9, 1),
    SKIN(m_bmpMenuResizeCorner, 11, 11, 1),
    SKIN(m_bmpMenuResizeDots, 17, 3, 1),
    SKIN(m_bmpMenuCaption, 8, 23, 1),
    SKIN(m_bmpTipWindow, 12, 12, 1),
    SKIN(m_bmpPopupMenuFrame, 56, 390, 1),
    SKIN(m_bmpPopupMenuButton, 24, 22, 1),
    SKIN(m_bmpPopupMenuButtonAlt, 24, 22, 1),
    SKIN(m_bmpSizeGripper, 11, 11, 1),
    SKIN_LAYOUT(m_bmpProgressH, 182, 8, Layout::ProgressH),
    SKIN_LAYOUT(m_bmpProgressV, 8, 182, Layout::ProgressV),
    SKIN(m_bmpProgressBorderH, 90, 12, 1),
    SKIN(m_bmpProgressBorderV, 12, 90, 1),
};
// clang-format on

#undef SKIN
#undef SKIN_AT
#undef SKIN_LAYOUT

// The count bounds the loops and is also the highest red value a member can have, which is why the
// assertion below keeps it under the byte limit.
constexpr int kMemberCount = static_cast<int>(sizeof(g_arrMembers) / sizeof(g_arrMembers[0]));
static_assert(kMemberCount < 250, "member numbers fit the red channel");

// Member colours: red the member's number (from 1), green the cell, blue
// 0x60. Scroll-bar colours: blue 0xA0 plus the part (0xB0 the track), red
// the record and state, green 0xC8.
constexpr BYTE kMemberBlue = 0x60;
// 0xC8 is 200, and 200 - 16 = 184 is not a multiple of 16, so no member cell has this green.
constexpr BYTE kScrollGreen = 0xC8;
// Parts 0 to 8 use 0xA0 to 0xA8, which stays clear of the track's value and of the members' blue.
constexpr BYTE kScrollPartBlue = 0xA0;
constexpr BYTE kScrollTrackBlue = 0xB0;

// Takes the row index from 0, while red starts at 1. Row 6, cell 3 gives RGB(7, 64, 0x60).
COLORREF MemberColor(int nMember, int nCell)
{
    return RGB(nMember + 1, 16 + nCell * 16, kMemberBlue);
}

// The cell rectangles of a member's synthetic image.
int CellRects(const Member& member, const Impl& pm, RECT* pRects, int nMax)
{
    switch (member.eLayout)
    {
    case Layout::ProgressH:
    case Layout::ProgressV:
    {
        // The theme's rectangle arrays hold the horizontal part at index 0 and the vertical one at
        // index 1.
        const int nIndex = member.eLayout == Layout::ProgressH ? 0 : 1;
        // The rectangles are copied as the theme has them at this moment. nMax is not looked at on
        // this path, so the caller must have room for two.
        pRects[0] = pm.m_arrRcProgressFillPart[nIndex];
        pRects[1] = pm.m_arrRcProgressTrackPart[nIndex];
        return 2;
    }
    case Layout::Stacked:
    default:
    {
        // Whole-number division: 242 rows with 11 cells give 22 each.
        const int nCellHeight = member.cy / member.nCells;
        const int nCount = std::min(member.nCells, nMax);
        for (int nCell = 0; nCell < nCount; ++nCell)
            pRects[nCell] = RECT{0, nCell * nCellHeight, member.cx, (nCell + 1) * nCellHeight};
        return nCount;
    }
    }
}

// Builds the image apart and then assigns it, so bmp is left alone when creation fails. The result
// is true when both steps succeed.
bool MakeFlat(CExtBitmap& bmp, COLORREF clr, int cx, int cy)
{
    CExtBitmap bmpNew;
    return bmpNew.CreateFilled(clr, CSize(cx, cy), 255) && bmp.AssignFrom(bmpNew);
}

} // namespace

// An image that cannot be made is skipped and left out of the count. With no failure the result is
// kMemberCount plus 8 * (5 * 9 + 1) = 368 scroll-bar images.
int Install(CExtPaintManagerOffice2007_Impl& pm)
{
    int nInstalled = 0;
    for (int nMember = 0; nMember < kMemberCount; ++nMember)
    {
        const Member& member = g_arrMembers[nMember];
        CExtBitmap bmp;
        // The whole image starts in the colour of cell 0, so a pixel outside the cell rectangles,
        // such as a gap between two progress parts, decodes as cell 0.
        if (!bmp.CreateFilled(MemberColor(nMember, 0), CSize(member.cx, member.cy), 255))
            continue;
        // Sixteen entries are enough for the table, whose tallest stack has 12 cells.
        RECT arrRects[16];
        const int nCells = CellRects(member, pm, arrRects, 16);
        for (int nCell = 0; nCell < nCells; ++nCell)
            bmp.FillRect(MemberColor(nMember, nCell), arrRects[nCell], 255);
        if (member.pfnGet(pm).AssignFrom(bmp))
            ++nInstalled;
    }
    // The bounds 8, 5 and 9 must match the ranges ScrollBarColor accepts; beyond them it answers
    // COLORREF(-1), which would be used as a fill colour.
    for (int nRecord = 0; nRecord < 8; ++nRecord)
    {
        CExtPaintManager::SCROLLBARSKINDATA& skin = pm.m_arrScrollBarSkin[nRecord];
        for (int nState = 0; nState < 5; ++nState)
        {
            for (int nPart = 0; nPart < 9; ++nPart)
            {
                // Arrows and thumb 15 x 15, page areas 8 x 8, glyphs 7 x 7
                // (4 x 7 for the gripper).
                const int nSide = nPart >= 1 && nPart <= 3 ? 15 : nPart <= 5 ? 8 : 7;
                // The chain above gives 15 for parts 1 to 3, 8 for parts 0, 4 and 5, and 7 for the
                // rest. Part 8 alone is not square.
                const int cx = nPart == 8 ? 4 : nSide;
                if (MakeFlat(skin.m_arrBmpParts[nState][nPart], ScrollBarColor(nRecord, nState, nPart), cx, nSide))
                    ++nInstalled;
            }
        }
        if (MakeFlat(skin.m_bmpTrack, ScrollBarColor(nRecord, 0, -1), 16, 16))
            ++nInstalled;
    }
    return nInstalled;
}

// The pointers lead into pm and are good only while it lives. The order is that of the table.
std::vector<std::pair<std::string, CExtBitmap*>> Members(CExtPaintManagerOffice2007_Impl& pm)
{
    std::vector<std::pair<std::string, CExtBitmap*>> members;
    for (const Member& member : g_arrMembers)
        members.emplace_back(member.pszName, &member.pfnGet(pm));
    return members;
}

// Searches by exact text from the first row. pszMember goes straight to strcmp, so it must not be
// null.
COLORREF CellColor(const char* pszMember, int nCell)
{
    for (int nMember = 0; nMember < kMemberCount; ++nMember)
    {
        const Member& member = g_arrMembers[nMember];
        if (std::strcmp(member.pszName, pszMember) == 0)
            return nCell >= 0 && nCell < member.nCells ? MemberColor(nMember, nCell) : COLORREF(-1);
    }
    return COLORREF(-1);
}

// Record 4, state 1, part 3 gives red 1 + 4 * 5 + 1 = 22, green 200 and blue 0xA3.
COLORREF ScrollBarColor(int nRecord, int nState, int nPart)
{
    if (nRecord < 0 || nRecord >= 8 || nState < 0 || nState >= 5 || nPart < -1 || nPart >= 9)
        return COLORREF(-1);
    // A track image has no state, so its red is that of state 0. The state passed in is still
    // range-checked above.
    if (nPart < 0)
        return RGB(1 + nRecord * 5, kScrollGreen, kScrollTrackBlue);
    return RGB(1 + nRecord * 5 + nState, kScrollGreen, kScrollPartBlue + nPart);
}

// The inverse of MemberColor and ScrollBarColor. It matches exact values, so a blended or rounded
// pixel gives an empty string or, if it happens to hit another code, a wrong name.
std::string Describe(COLORREF clr)
{
    const int r = GetRValue(clr), g = GetGValue(clr), b = GetBValue(clr);
    char sz[96] = {};
    // RGB leaves the top byte zero, so this turns away COLORREF(-1).
    if ((clr >> 24) != 0)
        return std::string();
    // RGB(7, 64, 0x60) leads to row 6 and cell (64 - 16) / 16 = 3, hence "m_bmpNcGlyphHelp#3".
    if (b == kMemberBlue && r >= 1 && r <= kMemberCount && g >= 16 && (g - 16) % 16 == 0)
    {
        const Member& member = g_arrMembers[r - 1];
        const int nCell = (g - 16) / 16;
        // The colour can fit the pattern and still name a cell the member does not have.
        if (nCell >= member.nCells)
            return std::string();
        std::snprintf(sz, sizeof(sz), "%s#%d", member.pszName, nCell);
        return sz;
    }
    // Forty is 8 records times 5 states. Red 22 splits into record 21 / 5 = 4 and state 21 % 5 =
    // 1.
    if (g == kScrollGreen && r >= 1 && r <= 40)
    {
        const int nRecord = (r - 1) / 5, nState = (r - 1) % 5;
        if (b == kScrollTrackBlue && nState == 0)
            std::snprintf(sz, sizeof(sz), "m_arrScrollBarSkin[%d].m_bmpTrack", nRecord);
        else if (b >= kScrollPartBlue && b < kScrollPartBlue + 9)
            std::snprintf(sz, sizeof(sz), "m_arrScrollBarSkin[%d].m_arrBmpParts[%d][%d]", nRecord, nState,
                          b - kScrollPartBlue);
        // sz was zeroed at the start, so a blue that matches neither the track nor a part comes
        // back as an empty string.
        return sz;
    }
    return std::string();
}

} // namespace synthetic_skins
