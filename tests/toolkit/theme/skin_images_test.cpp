// The skin images linked into every program with the toolkit's resources:
// each one the Office 2007 themes, the dock markers, the tab close
// glyph and the control-button glyphs ask for is there, with the size, cells and bit depth of
// the catalogue and of the load list, and stored as its kind says.
#include <gtest/gtest.h>

#include "toolkit/theme/res/skin_catalog.h"

#include <windows.h>

#include <cstdint>
#include <iterator>
#include <map>
#include <set>

namespace {

// The resource as stored: its header and its pixel bits.
struct StoredBitmap
{
    const BITMAPINFOHEADER* pHeader = nullptr;
    const std::uint8_t* pBits = nullptr;
    size_t nSize = 0;
};

StoredBitmap FindStoredBitmap(unsigned nId)
{
    StoredBitmap stored;
    HMODULE hModule = GetModuleHandleW(nullptr);
    HRSRC hResource = FindResourceW(hModule, MAKEINTRESOURCEW(nId), MAKEINTRESOURCEW(2)); // RT_BITMAP
    if (hResource == nullptr)
        return stored;
    HGLOBAL hData = LoadResource(hModule, hResource);
    stored.nSize = SizeofResource(hModule, hResource);
    if (hData == nullptr || stored.nSize < sizeof(BITMAPINFOHEADER))
        return stored;
    stored.pHeader = static_cast<const BITMAPINFOHEADER*>(LockResource(hData));
    stored.pBits = reinterpret_cast<const std::uint8_t*>(stored.pHeader) + stored.pHeader->biSize +
                   stored.pHeader->biClrUsed * sizeof(RGBQUAD);
    return stored;
}

// Sizes the theme fixes for its images (0 = the theme leaves it open), and
// the cell height where only that is fixed.
struct LoadListEntry
{
    unsigned nId;
    int nWidth;
    int nHeight;
    int nCells;
    int nCellHeight;
};

// clang-format off
const LoadListEntry g_arrLoadList[] = {
    // tip frame and progress (every Office 2007/2010 theme)
    {29238, 0, 0, 1, 0}, {29515, 182, 8, 1, 8}, {29516, 90, 12, 1, 12},
    // dock site, frame, caption buttons and glyph strips
    {29321, 499, 157, 1, 157}, {29331, 135, 50, 1, 50}, {29335, 135, 50, 1, 50},
    {29018, 17, 16, 1, 16}, {29021, 17, 16, 1, 16},
    {29580, 17, 80, 5, 16}, {29006, 17, 80, 5, 16}, {29009, 17, 80, 5, 16}, {29015, 17, 80, 5, 16},
    {29012, 17, 80, 5, 16},
    // status bar, tabs, check and radio
    {29455, 27, 22, 1, 22}, {29451, 27, 22, 1, 22}, {29459, 3, 22, 1, 22},
    {29501, 57, 120, 5, 24}, {29504, 57, 120, 5, 24}, {29507, 78, 89, 1, 89}, {29511, 1, 24, 1, 24},
    {29260, 13, 156, 12, 13}, {29087, 13, 104, 8, 13},
    // menu items, check marks, combo button
    {29554, 90, 176, 4, 44}, {29555, 24, 176, 4, 44}, {29556, 90, 88, 4, 22}, {29557, 24, 88, 4, 22},
    {29558, 4, 7, 1, 7}, {29046, 16, 32, 2, 16}, {29048, 20, 40, 2, 20}, {29053, 15, 95, 5, 19},
    // scroll bars: zoom skins (three cells), button-and-thumb and gripper cells, glyphs, tracks
    {29254, 0, 0, 3, 0}, {29257, 0, 0, 3, 0}, {29251, 0, 0, 3, 0},
    {29055, 0, 0, 3, 15}, {29056, 0, 0, 3, 21}, {29059, 0, 0, 3, 8}, {29060, 0, 0, 3, 8},
    {29064, 0, 0, 1, 0}, {29063, 0, 0, 1, 0}, {29062, 0, 0, 1, 0}, {29061, 0, 0, 1, 0},
    {29065, 0, 0, 1, 0}, {29067, 0, 0, 1, 0}, {29068, 0, 0, 1, 0}, {29069, 0, 0, 1, 0},
    // push buttons
    {29099, 20, 242, 11, 22}, {29097, 23, 242, 11, 22}, {29098, 10, 242, 11, 22},
    // ribbon groups and separators
    {29371, 80, 92, 1, 92}, {29367, 20, 85, 1, 85}, {29363, 20, 85, 1, 85},
    {29355, 20, 85, 1, 85}, {29351, 20, 85, 1, 85}, {29329, 20, 85, 1, 85}, {29237, 20, 85, 1, 85},
    {29202, 38, 38, 1, 38}, {29145, 67, 4, 1, 4}, {29148, 4, 67, 1, 67},
    // quick access bar, file button, launcher, galleries, text field
    {29227, 13, 88, 4, 22}, {29400, 47, 26, 1, 26}, {29402, 47, 26, 1, 26}, {29401, 47, 26, 1, 26},
    {29403, 47, 26, 1, 26}, {29220, 21, 26, 1, 26}, {29290, 46, 135, 3, 45}, {29426, 19, 22, 1, 22},
    {29230, 15, 56, 4, 14}, {29271, 15, 95, 5, 19}, {29277, 15, 105, 5, 21}, {29274, 15, 100, 5, 20},
    {29192, 5, 4, 1, 4}, {29534, 15, 100, 5, 20},
    // ribbon buttons and their dividers
    {29164, 22, 110, 5, 22}, {29165, 22, 110, 5, 22}, {29166, 22, 110, 5, 22}, {29167, 22, 110, 5, 22},
    {29174, 23, 132, 6, 22}, {29175, 11, 110, 5, 22}, {29179, 72, 224, 4, 56}, {29180, 43, 234, 6, 39},
    {29181, 43, 135, 5, 27}, {29189, 2, 22, 1, 22}, {29190, 2, 22, 1, 22}, {29185, 42, 2, 1, 2},
    {29186, 42, 2, 1, 2},
    // popup menus and the size gripper
    {29262, 0, 0, 1, 0}, {29263, 0, 0, 1, 0}, {29264, 0, 0, 1, 0}, {29265, 0, 0, 1, 0},
    {29201, 12, 12, 1, 12}, {29280, 8, 23, 1, 23}, {29431, 56, 390, 1, 390}, {29437, 24, 22, 1, 22},
    {29440, 24, 22, 1, 22}, {29248, 11, 11, 1, 11},
    // spin buttons
    {29517, 7, 10, 1, 10}, {29521, 7, 10, 1, 10}, {29525, 17, 40, 4, 10}, {29529, 17, 40, 4, 10},
    // 2010 dock markers: outer and compass arrows (hover, normal), centre, compass
    {30790, 32, 32, 1, 32}, {30791, 32, 32, 1, 32}, {30792, 32, 32, 1, 32}, {30793, 32, 32, 1, 32},
    {30794, 32, 32, 1, 32}, {30795, 32, 32, 1, 32}, {30796, 32, 32, 1, 32}, {30797, 32, 32, 1, 32},
    {30798, 32, 32, 1, 32}, {30799, 32, 32, 1, 32}, {30800, 32, 32, 1, 32}, {30801, 32, 32, 1, 32},
    {30802, 32, 32, 1, 32}, {30803, 32, 32, 1, 32}, {30804, 32, 32, 1, 32}, {30805, 32, 32, 1, 32},
    {30806, 0, 0, 1, 0}, {30807, 0, 0, 1, 0}, {30808, 112, 112, 1, 112}, {30809, 112, 112, 1, 112},
    // classic dock markers: arrows, compass, centre, the plates under outer arrows
    {30390, 26, 23, 1, 23}, {30391, 26, 23, 1, 23}, {30392, 23, 26, 1, 26}, {30393, 23, 26, 1, 26},
    {30394, 88, 88, 1, 88}, {30395, 25, 25, 1, 25},
    {30396, 0, 0, 1, 0}, {30397, 0, 0, 1, 0}, {30398, 0, 0, 1, 0}, {30399, 0, 0, 1, 0},
    // 2008 dock markers for Windows XP and for Windows Vista: outer and compass
    // arrows (hover, normal), centre, compass
    {30630, 29, 32, 1, 32}, {30631, 32, 29, 1, 29}, {30632, 32, 29, 1, 29}, {30633, 29, 32, 1, 32},
    {30634, 29, 32, 1, 32}, {30635, 32, 29, 1, 29}, {30636, 32, 29, 1, 29}, {30637, 29, 32, 1, 32},
    {30638, 29, 31, 1, 31}, {30639, 31, 29, 1, 29}, {30640, 31, 29, 1, 29}, {30641, 29, 31, 1, 31},
    {30642, 29, 31, 1, 31}, {30643, 31, 29, 1, 29}, {30644, 31, 29, 1, 29}, {30645, 29, 31, 1, 31},
    {30646, 0, 0, 1, 0}, {30647, 0, 0, 1, 0}, {30648, 41, 41, 1, 41}, {30649, 41, 41, 1, 41},
    {30650, 35, 36, 1, 36}, {30651, 36, 35, 1, 35}, {30652, 36, 35, 1, 35}, {30653, 35, 36, 1, 36},
    {30654, 35, 36, 1, 36}, {30655, 36, 35, 1, 35}, {30656, 36, 35, 1, 35}, {30657, 35, 36, 1, 36},
    {30658, 35, 35, 1, 35}, {30659, 35, 35, 1, 35}, {30660, 35, 35, 1, 35}, {30661, 35, 35, 1, 35},
    {30662, 35, 35, 1, 35}, {30663, 35, 35, 1, 35}, {30664, 35, 35, 1, 35}, {30665, 35, 35, 1, 35},
    {30666, 0, 0, 1, 0}, {30667, 0, 0, 1, 0}, {30668, 77, 75, 1, 75}, {30669, 77, 75, 1, 75},
    // tab close glyph: four 16 x 16 cells side by side
    {30547, 64, 16, 1, 16},
    // control-button glyphs: filter and clear filter
    {30590, 14, 9, 1, 9}, {30591, 14, 9, 1, 9},
    // Studio 2008 menu selections: five loaded by the constructor, the
    // classic one by the colour set-up
    {30616, 7, 22, 1, 22}, {30617, 7, 22, 1, 22}, {30618, 7, 22, 1, 22}, {30619, 7, 22, 1, 22},
    {30620, 7, 22, 1, 22}, {30621, 7, 22, 1, 22},
    // the native theme's own images, and the gallery item it shares with the
    // 2010 themes
    {29800, 270, 92, 1, 92}, {29801, 9, 93, 1, 93}, {29802, 9, 93, 1, 93}, {29803, 31, 31, 1, 31},
    {29804, 42, 87, 1, 87}, {29805, 42, 87, 1, 87}, {29806, 42, 87, 1, 87}, {29807, 42, 87, 1, 87},
    {29808, 14, 22, 1, 22}, {29809, 13, 23, 1, 23}, {29810, 12, 23, 1, 23}, {29811, 13, 23, 1, 23},
    {29812, 140, 36, 1, 36}, {29813, 5, 4, 1, 4}, {29814, 15, 14, 1, 14}, {29815, 15, 14, 1, 14},
    {29816, 15, 14, 1, 14}, {29817, 15, 14, 1, 14}, {29818, 56, 22, 1, 22}, {29819, 56, 22, 1, 22},
    {29820, 56, 23, 1, 23}, {29821, 20, 1, 1, 1}, {29822, 1, 20, 1, 20}, {29823, 20, 22, 1, 22},
    {29824, 20, 22, 1, 22}, {29825, 42, 66, 1, 66}, {29826, 42, 66, 1, 66}, {29827, 20, 22, 1, 22},
    {29828, 20, 22, 1, 22}, {29829, 42, 38, 1, 38}, {29830, 42, 28, 1, 28}, {29831, 42, 38, 1, 38},
    {29832, 42, 28, 1, 28}, {29833, 22, 22, 1, 22}, {29834, 22, 22, 1, 22}, {29835, 22, 22, 1, 22},
    {29836, 22, 22, 1, 22}, {29837, 23, 22, 1, 22}, {29838, 23, 22, 1, 22}, {29839, 23, 22, 1, 22},
    {29840, 23, 22, 1, 22}, {29841, 24, 22, 1, 22}, {29842, 24, 22, 1, 22}, {29843, 24, 22, 1, 22},
    {29844, 24, 22, 1, 22}, {29845, 22, 22, 1, 22}, {29846, 22, 22, 1, 22}, {29847, 22, 22, 1, 22},
    {29848, 22, 22, 1, 22}, {29849, 5, 4, 1, 4}, {29850, 14, 22, 1, 22}, {29851, 14, 22, 1, 22},
    {29852, 14, 22, 1, 22}, {29853, 14, 22, 1, 22}, {29854, 14, 22, 1, 22}, {29855, 15, 105, 5, 21},
    {29856, 15, 105, 5, 21}, {29857, 15, 105, 5, 21}, {29858, 5, 4, 1, 4}, {29859, 5, 4, 1, 4}, {29860, 5, 4, 1, 4},
    {29861, 5, 4, 1, 4}, {29862, 7, 7, 1, 7}, {29863, 7, 7, 1, 7}, {29864, 63, 57, 1, 57}, {29978, 80, 396, 6, 66},
    // Obsidian and Silver (their own images and the ones they share)
    {29007, 17, 80, 5, 16}, {29010, 17, 80, 5, 16}, {29013, 17, 80, 5, 16}, {29016, 17, 80, 5, 16},
    {29019, 17, 16, 1, 16}, {29022, 17, 16, 1, 16}, {29054, 15, 95, 5, 19}, {29057, 21, 45, 3, 15},
    {29058, 15, 63, 3, 21}, {29070, 17, 8, 1, 8}, {29071, 17, 8, 1, 8}, {29072, 17, 8, 1, 8}, {29073, 17, 8, 1, 8},
    {29100, 23, 242, 11, 22}, {29101, 10, 242, 11, 22}, {29102, 20, 242, 11, 22}, {29146, 67, 4, 1, 4},
    {29149, 4, 67, 1, 67}, {29168, 22, 110, 5, 22}, {29169, 22, 110, 5, 22}, {29170, 22, 110, 5, 22},
    {29171, 22, 110, 5, 22}, {29193, 5, 4, 1, 4}, {29203, 38, 38, 1, 38}, {29221, 21, 26, 1, 26},
    {29228, 13, 88, 4, 22}, {29231, 15, 56, 4, 14}, {29249, 11, 11, 1, 11}, {29252, 7, 39, 3, 13},
    {29255, 13, 39, 3, 13}, {29258, 13, 39, 3, 13}, {29261, 13, 156, 12, 13}, {29266, 18, 13, 1, 13},
    {29267, 18, 9, 1, 9}, {29268, 11, 11, 1, 11}, {29269, 17, 3, 1, 3}, {29272, 15, 95, 5, 19},
    {29275, 15, 100, 5, 20}, {29278, 15, 105, 5, 21}, {29281, 8, 23, 1, 23}, {29291, 46, 135, 3, 45},
    {29322, 499, 157, 1, 157}, {29323, 499, 157, 1, 157}, {29332, 135, 50, 1, 50}, {29333, 135, 50, 1, 50},
    {29336, 135, 50, 1, 50}, {29337, 135, 50, 1, 50}, {29352, 20, 85, 1, 85}, {29353, 20, 85, 1, 85},
    {29356, 20, 85, 1, 85}, {29357, 20, 85, 1, 85}, {29360, 20, 85, 1, 85}, {29361, 20, 85, 1, 85},
    {29364, 20, 85, 1, 85}, {29365, 20, 85, 1, 85}, {29368, 20, 85, 1, 85}, {29369, 20, 85, 1, 85},
    {29372, 80, 92, 1, 92}, {29373, 80, 92, 1, 92}, {29404, 47, 26, 1, 26}, {29405, 47, 26, 1, 26},
    {29406, 47, 26, 1, 26}, {29407, 47, 26, 1, 26}, {29408, 47, 26, 1, 26}, {29409, 47, 26, 1, 26},
    {29410, 47, 26, 1, 26}, {29411, 47, 26, 1, 26}, {29427, 19, 22, 1, 22}, {29428, 19, 22, 1, 22},
    {29432, 56, 390, 1, 390}, {29433, 56, 390, 1, 390}, {29438, 24, 22, 1, 22}, {29452, 27, 22, 1, 22},
    {29453, 27, 22, 1, 22}, {29456, 27, 22, 1, 22}, {29457, 27, 22, 1, 22}, {29460, 3, 22, 1, 22},
    {29461, 3, 22, 1, 22}, {29480, 17, 8, 1, 8}, {29481, 17, 8, 1, 8}, {29502, 57, 120, 5, 24},
    {29503, 57, 120, 5, 24}, {29505, 57, 120, 5, 24}, {29506, 57, 120, 5, 24}, {29508, 78, 89, 1, 89},
    {29509, 78, 89, 1, 89}, {29512, 1, 24, 1, 24}, {29513, 1, 24, 1, 24}, {29518, 7, 10, 1, 10},
    {29520, 7, 10, 1, 10}, {29522, 7, 10, 1, 10}, {29524, 7, 10, 1, 10}, {29526, 17, 40, 4, 10},
    {29528, 17, 40, 4, 10}, {29530, 17, 40, 4, 10}, {29532, 17, 40, 4, 10}, {29535, 15, 100, 5, 20},
    {29536, 15, 100, 5, 20}, {29581, 17, 80, 5, 16},
    // Release 1
    {29008, 21, 105, 5, 21}, {29011, 21, 105, 5, 21}, {29014, 21, 105, 5, 21}, {29017, 21, 105, 5, 21},
    {29020, 21, 21, 1, 21}, {29023, 21, 21, 1, 21}, {29045, 16, 32, 2, 16}, {29047, 20, 40, 2, 20},
    {29052, 15, 95, 5, 19}, {29074, 8, 8, 1, 8}, {29075, 8, 8, 1, 8}, {29076, 21, 68, 4, 17}, {29077, 17, 68, 4, 17},
    {29078, 7, 7, 1, 7}, {29079, 7, 7, 1, 7}, {29080, 7, 7, 1, 7}, {29081, 7, 7, 1, 7}, {29082, 17, 8, 1, 8},
    {29083, 17, 8, 1, 8}, {29084, 17, 8, 1, 8}, {29085, 17, 8, 1, 8}, {29086, 13, 104, 8, 13},
    {29094, 23, 242, 11, 22}, {29095, 10, 242, 11, 22}, {29096, 20, 242, 11, 22}, {29144, 67, 4, 1, 4},
    {29147, 4, 67, 1, 67}, {29160, 22, 154, 7, 22}, {29161, 22, 154, 7, 22}, {29162, 22, 154, 7, 22},
    {29163, 22, 154, 7, 22}, {29172, 23, 154, 7, 22}, {29173, 11, 154, 7, 22}, {29176, 72, 462, 7, 66},
    {29177, 43, 273, 7, 39}, {29178, 43, 189, 7, 27}, {29183, 42, 2, 1, 2}, {29184, 42, 2, 1, 2},
    {29187, 2, 22, 1, 22}, {29188, 2, 22, 1, 22}, {29191, 5, 4, 1, 4}, {29200, 12, 12, 1, 12}, {29226, 13, 54, 3, 18},
    {29229, 12, 36, 3, 12}, {29247, 11, 11, 1, 11}, {29250, 7, 39, 3, 13}, {29253, 13, 39, 3, 13},
    {29256, 13, 39, 3, 13}, {29259, 13, 156, 12, 13}, {29270, 15, 95, 5, 19}, {29273, 15, 100, 5, 20},
    {29276, 15, 105, 5, 21}, {29279, 8, 23, 1, 23}, {29295, 35, 44, 2, 22}, {29296, 13, 26, 1, 26},
    {29320, 499, 157, 1, 157}, {29330, 135, 50, 1, 50}, {29334, 135, 50, 1, 50}, {29350, 20, 85, 1, 85},
    {29354, 20, 85, 1, 85}, {29358, 20, 85, 1, 85}, {29362, 20, 85, 1, 85}, {29366, 20, 85, 1, 85},
    {29370, 80, 92, 1, 92}, {29425, 19, 22, 1, 22}, {29430, 56, 390, 1, 390}, {29439, 24, 22, 1, 22},
    {29450, 27, 22, 1, 22}, {29454, 27, 22, 1, 22}, {29458, 3, 22, 1, 22}, {29500, 72, 100, 4, 25},
    {29510, 1, 25, 1, 25}, {29519, 7, 10, 1, 10}, {29523, 7, 10, 1, 10}, {29527, 17, 40, 4, 10},
    {29531, 17, 40, 4, 10}, {29533, 15, 100, 5, 20}, {29550, 90, 176, 4, 44}, {29551, 24, 176, 4, 44},
    {29552, 90, 88, 4, 22}, {29553, 24, 88, 4, 22}, {29582, 21, 105, 5, 21},
    // Release 3: caption ends and images, file buttons, menu frames
    {29292, 46, 135, 3, 45}, {29293, 46, 135, 3, 45}, {29294, 46, 135, 3, 45}, {29412, 67, 28, 1, 28},
    {29413, 67, 28, 1, 28}, {29414, 67, 28, 1, 28}, {29415, 67, 28, 1, 28}, {29416, 67, 28, 1, 28},
    {29417, 67, 28, 1, 28}, {29418, 67, 28, 1, 28}, {29419, 67, 28, 1, 28}, {29420, 67, 28, 1, 28},
    {29421, 67, 28, 1, 28}, {29422, 67, 28, 1, 28}, {29423, 67, 28, 1, 28}, {29434, 56, 390, 1, 390},
    {29435, 56, 390, 1, 390}, {29436, 56, 390, 1, 390}, {29570, 67, 28, 1, 28}, {29571, 43, 28, 1, 28},
    {29572, 67, 28, 1, 28}, {29573, 43, 28, 1, 28}, {29574, 67, 28, 1, 28}, {29575, 43, 28, 1, 28},
    // classic dock markers of the first look: arrows, centre, compass
    {30343, 43, 30, 1, 30}, {30344, 30, 43, 1, 43}, {30345, 30, 43, 1, 43}, {30346, 33, 33, 1, 33},
    {30347, 43, 30, 1, 30}, {30348, 83, 83, 1, 83},
};
// clang-format on

TEST(SkinImages, TheCatalogueHoldsExactlyTheLoadList)
{
    // The Luna-Blue constructor loads 81 images and passes 15 more to the
    // scroll-bar loaders; the skin engine loads 3; 20 dock markers of the
    // 2010 style, 10 of the classic one, 40 of the two 2008 ones and the tab
    // close glyph; the two control-button glyphs; the six Studio 2008 menu
    // selections; the native theme's 66 images; 99 images of Obsidian and
    // Silver, 82 of Release 1, 24 of Release 3 and the 6 classic markers of
    // the first look.
    ASSERT_EQ(std::size(g_arrLoadList), 99u + 20u + 10u + 40u + 1u + 2u + 6u + 66u + 99u + 82u + 24u + 6u);
    std::map<unsigned, const SkinImageInfo*> catalogue;
    for (const SkinImageInfo& info : g_arrSkinImages)
        EXPECT_TRUE(catalogue.emplace(info.nId, &info).second) << "id " << info.nId << " twice";
    std::set<unsigned> listed;
    for (const LoadListEntry& entry : g_arrLoadList)
    {
        SCOPED_TRACE(entry.nId);
        EXPECT_TRUE(listed.insert(entry.nId).second) << "listed twice";
        auto it = catalogue.find(entry.nId);
        ASSERT_NE(it, catalogue.end());
        const SkinImageInfo& info = *it->second;
        if (entry.nWidth != 0)
        {
            EXPECT_EQ(info.nWidth, entry.nWidth);
        }
        if (entry.nHeight != 0)
        {
            EXPECT_EQ(info.nHeight, entry.nHeight);
        }
        EXPECT_EQ(info.nCells, entry.nCells);
        if (entry.nCellHeight != 0)
        {
            EXPECT_EQ(info.nHeight / info.nCells, entry.nCellHeight);
        }
    }
    EXPECT_EQ(catalogue.size(), listed.size());
}

TEST(SkinImages, EveryResourceMatchesItsCatalogueEntry)
{
    for (const SkinImageInfo& info : g_arrSkinImages)
    {
        SCOPED_TRACE(info.nId);
        StoredBitmap stored = FindStoredBitmap(info.nId);
        ASSERT_NE(stored.pHeader, nullptr) << "missing RT_BITMAP resource";
        const BITMAPINFOHEADER& header = *stored.pHeader;
        EXPECT_EQ(header.biWidth, info.nWidth);
        EXPECT_EQ(header.biHeight, info.nHeight); // bottom-up
        EXPECT_EQ(header.biBitCount, info.nBitsPerPixel);
        EXPECT_EQ(header.biCompression, static_cast<DWORD>(BI_RGB));
        EXPECT_EQ(info.nHeight % info.nCells, 0);
        EXPECT_LE(info.nPadding[0] + info.nPadding[2], info.nWidth);
        EXPECT_LE(info.nPadding[1] + info.nPadding[3], info.nHeight / info.nCells);
        const size_t nStride = ((static_cast<size_t>(info.nWidth) * info.nBitsPerPixel + 31) / 32) * 4;
        const size_t nBitsOffset = static_cast<size_t>(stored.pBits - reinterpret_cast<const std::uint8_t*>(&header));
        ASSERT_GE(stored.nSize, nBitsOffset + nStride * static_cast<size_t>(info.nHeight)) << "truncated pixels";

        // The platform's own loader reads it with the same size and depth.
        HBITMAP hBitmap = static_cast<HBITMAP>(
            LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(info.nId), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        ASSERT_NE(hBitmap, nullptr);
        BITMAP bitmap{};
        ASSERT_EQ(GetObjectW(hBitmap, sizeof(bitmap), &bitmap), static_cast<int>(sizeof(bitmap)));
        EXPECT_EQ(bitmap.bmWidth, info.nWidth);
        EXPECT_EQ(bitmap.bmHeight, info.nHeight);
        EXPECT_EQ(bitmap.bmBitsPixel, info.nBitsPerPixel);
        DeleteObject(hBitmap);
    }
}

TEST(SkinImages, PixelsFollowTheKindOfTheirImage)
{
    for (const SkinImageInfo& info : g_arrSkinImages)
    {
        SCOPED_TRACE(info.nId);
        StoredBitmap stored = FindStoredBitmap(info.nId);
        ASSERT_NE(stored.pHeader, nullptr);
        const size_t nStride = ((static_cast<size_t>(info.nWidth) * info.nBitsPerPixel + 31) / 32) * 4;
        int nKeyPixels = 0;
        int nMagentaPixels = 0;
        int nBad = 0;
        for (int y = 0; y < info.nHeight; ++y)
        {
            const std::uint8_t* pRow = stored.pBits + nStride * static_cast<size_t>(y);
            for (int x = 0; x < info.nWidth; ++x)
            {
                if (info.nBitsPerPixel == 24)
                {
                    const std::uint8_t* p = pRow + 3 * x;
                    nMagentaPixels += p[0] == 255 && p[1] == 0 && p[2] == 255;
                    nKeyPixels += p[0] == 1 && p[1] == 1 && p[2] == 1;
                }
                else if (info.nBitsPerPixel == 32)
                {
                    const std::uint8_t* p = pRow + 4 * x; // B, G, R, A
                    const std::uint8_t a = p[3];
                    if (a == 0 && (p[0] | p[1] | p[2]) != 0)
                        ++nBad; // transparent pixels are all zero in every kind
                    if (info.eKind == SkinImageKind::Premultiplied && (p[0] > a || p[1] > a || p[2] > a))
                        ++nBad;
                    if (info.eKind == SkinImageKind::Plain && a != 0 && a != 255)
                        ++nBad;
                }
            }
        }
        EXPECT_EQ(nBad, 0);
        if (info.eKind == SkinImageKind::KeyedBlack1)
        {
            EXPECT_GT(nKeyPixels, 0) << "the active frame's corners are keyed with RGB(1,1,1)";
            EXPECT_EQ(nMagentaPixels, 0);
        }
        if (info.eKind == SkinImageKind::Keyed)
        {
            EXPECT_EQ(nKeyPixels, 0);
        }
    }
}

} // namespace
