// CMenu and CImageList: building, state, handle maps.
#include <gtest/gtest.h>

#include "framework/archive.h"
#include "framework/file.h"
#include "framework/gdi.h"
#include "framework/handlemap.h"
#include "framework/imagelist.h"
#include "framework/menu.h"
#include "framework/string.h"

namespace {

// The values run from 100 to 105. The three view commands must stay consecutive, because the radio
// check below addresses them as a first-to-last range.
enum : UINT
{
    ID_OPEN = 100,
    ID_SAVE,
    ID_VIEW_A,
    ID_VIEW_B,
    ID_VIEW_C,
    ID_LONG,
};

TEST(Menu, BuildQueryAndChangeState)
{
    CMenu menu, sub;
    ASSERT_TRUE(menu.CreatePopupMenu());
    ASSERT_TRUE(sub.CreatePopupMenu());
    EXPECT_TRUE(menu.AppendMenu(MF_STRING, ID_OPEN, "&Abrir"));
    EXPECT_TRUE(menu.AppendMenu(MF_STRING | MF_GRAYED, ID_SAVE, "Salvar"));
    EXPECT_TRUE(menu.AppendMenu(MF_SEPARATOR));
    EXPECT_TRUE(sub.AppendMenu(MF_STRING, ID_VIEW_A, "A"));
    EXPECT_TRUE(sub.AppendMenu(MF_STRING, ID_VIEW_B, "B"));
    EXPECT_TRUE(sub.AppendMenu(MF_STRING, ID_VIEW_C, "C"));
    // Destroying a menu also destroys its sub-menus. If sub kept the handle, both wrappers would
    // try to destroy the same menu.
    HMENU hSub = sub.Detach(); // the parent menu owns it from here
    // For a pop-up the ID parameter carries the sub-menu's handle, hence the cast.
    EXPECT_TRUE(menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(hSub), "Exibir"));
    // Inserting at 0 pushes the rest down by one: ID_OPEN is now at 1, ID_SAVE at 2, the separator
    // at 3 and the pop-up at 4. The position-based checks rely on this.
    EXPECT_TRUE(menu.InsertMenu(0, MF_BYPOSITION | MF_STRING, ID_LONG, "Primeiro"));

    EXPECT_EQ(5u, menu.GetMenuItemCount());
    EXPECT_EQ(ID_LONG, menu.GetMenuItemID(0));
    EXPECT_EQ(0u, menu.GetMenuItemID(3));                    // separator
    EXPECT_EQ(static_cast<UINT>(-1), menu.GetMenuItemID(4)); // pop-up
    // The handle was detached from sub, so this is a temporary wrapper, valid until the temporary
    // maps are cleared at the end.
    CMenu* pSub = menu.GetSubMenu(4);
    ASSERT_NE(nullptr, pSub);
    EXPECT_EQ(hSub, pSub->m_hMenu);
    EXPECT_EQ(3u, pSub->GetMenuItemCount());
    EXPECT_EQ(nullptr, menu.GetSubMenu(1));

    // Enable and check answer the previous state.
    EXPECT_EQ(static_cast<UINT>(MF_GRAYED), menu.EnableMenuItem(ID_SAVE, MF_BYCOMMAND | MF_ENABLED));
    EXPECT_EQ(static_cast<UINT>(MF_ENABLED), menu.EnableMenuItem(ID_SAVE, MF_BYCOMMAND | MF_GRAYED));
    EXPECT_EQ(static_cast<UINT>(-1), menu.EnableMenuItem(999, MF_BYCOMMAND | MF_GRAYED));
    EXPECT_EQ(static_cast<UINT>(MF_UNCHECKED), menu.CheckMenuItem(ID_OPEN, MF_BYCOMMAND | MF_CHECKED));
    EXPECT_TRUE(menu.GetMenuState(ID_OPEN, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(menu.GetMenuState(ID_SAVE, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(menu.GetMenuState(3, MF_BYPOSITION) & MF_SEPARATOR);

    // Radio check over a command range, found in the sub-menu by command.
    EXPECT_TRUE(pSub->CheckMenuRadioItem(ID_VIEW_A, ID_VIEW_C, ID_VIEW_B, MF_BYCOMMAND));
    EXPECT_FALSE(pSub->GetMenuState(ID_VIEW_A, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(pSub->GetMenuState(ID_VIEW_B, MF_BYCOMMAND) & MF_CHECKED);
    MENUITEMINFO mii = {};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_FTYPE | MIIM_STATE;
    ASSERT_TRUE(pSub->GetMenuItemInfo(ID_VIEW_B, &mii));
    EXPECT_TRUE(mii.fType & MFT_RADIOCHECK);

    CString text;
    // The count includes the ampersand: "&Abrir" has 6 characters.
    EXPECT_EQ(6, menu.GetMenuString(ID_OPEN, text, MF_BYCOMMAND));
    EXPECT_STREQ("&Abrir", text);
    // The string still held "&Abrir"; a failed lookup has to empty it, not leave the old text
    // behind.
    EXPECT_EQ(0, menu.GetMenuString(999, text, MF_BYCOMMAND));
    EXPECT_TRUE(text.IsEmpty());
    // A text longer than any fixed buffer comes back whole.
    CString longText('x', 600);
    EXPECT_TRUE(menu.ModifyMenu(ID_LONG, MF_BYCOMMAND | MF_STRING, ID_LONG, longText));
    EXPECT_EQ(600, menu.GetMenuString(0, text, MF_BYPOSITION));
    EXPECT_TRUE(text == longText);
    char buf[4];
    // The size includes the terminator, so a 4-byte buffer receives 3 characters.
    EXPECT_EQ(3, menu.GetMenuString(ID_OPEN, buf, sizeof buf, MF_BYCOMMAND));
    EXPECT_STREQ("&Ab", buf);

    EXPECT_TRUE(menu.SetDefaultItem(ID_OPEN));
    // The same default item is reported in two ways: by command ID here, and by position, which is
    // 1, in the next check.
    EXPECT_EQ(ID_OPEN, menu.GetDefaultItem(0));
    EXPECT_EQ(1u, menu.GetMenuDefaultItem(0, TRUE));

    EXPECT_TRUE(menu.DeleteMenu(ID_LONG, MF_BYCOMMAND));
    // Deleting ID_LONG moved everything up by one, so the separator is now at 2 instead of 3.
    // ID_OPEN, ID_SAVE and the pop-up remain.
    EXPECT_TRUE(menu.RemoveMenu(2, MF_BYPOSITION)); // the separator
    EXPECT_EQ(3u, menu.GetMenuItemCount());
    AfxDeleteTempMaps();
}

TEST(Menu, HandleMapsAndDestruction)
{
    HMENU hMenu;
    {
        CMenu menu;
        ASSERT_TRUE(menu.CreateMenu());
        // The raw handle is kept outside the block so that the system can be asked about the menu
        // after its wrapper is gone.
        hMenu = menu.m_hMenu;
        EXPECT_EQ(&menu, CMenu::FromHandle(hMenu));
        EXPECT_EQ(&menu, CMenu::FromHandlePermanent(hMenu));
        EXPECT_EQ(hMenu, static_cast<HMENU>(menu));
    } // destroyed with the object
    EXPECT_FALSE(::IsMenu(hMenu));

    HMENU hRaw = ::CreatePopupMenu();
    CMenu* pTemp = CMenu::FromHandle(hRaw);
    ASSERT_NE(nullptr, pTemp);
    // A temporary wrapper is not listed as permanent, so code that must not create wrappers can
    // tell the two apart.
    EXPECT_EQ(nullptr, CMenu::FromHandlePermanent(hRaw));
    AfxDeleteTempMaps(); // deleting the temporary leaves the menu alone
    EXPECT_TRUE(::IsMenu(hRaw));
    {
        CMenu attached;
        ASSERT_TRUE(attached.Attach(hRaw));
        // Detaching before the block ends is what keeps the menu alive; a wrapper still holding it
        // would destroy it, as in the first half of the test.
        EXPECT_EQ(hRaw, attached.Detach());
    }
    EXPECT_TRUE(::IsMenu(hRaw));
    ::DestroyMenu(hRaw);
    CMenu* pNull = nullptr;
    EXPECT_EQ(nullptr, pNull->GetSafeHmenu());
}

TEST(ImageList, CreateAddDrawAndDuplicate)
{
    CImageList images;
    // Room for no images at first, growing by 4 when needed; the count starts at 0.
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 4));
    EXPECT_EQ(0, images.GetImageCount());

    // A 32x16 strip: red image, then blue; magenta is the mask colour.
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap strip;
    ASSERT_TRUE(strip.CreateDIBSection(32, 16, 32, nullptr, &dc));
    CBitmap* pOld = dc.SelectObject(&strip);
    dc.FillSolidRect(0, 0, 16, 16, RGB(255, 0, 0));
    dc.FillSolidRect(16, 0, 16, 16, RGB(0, 0, 255));
    // This must follow the red fill, as it overwrites the top left 4x4 corner of image 0.
    dc.FillSolidRect(0, 0, 4, 4, RGB(255, 0, 255));
    // The handle of the DC's original bitmap is kept because it is needed again after the drawing
    // below, whatever happens to its temporary wrapper.
    HGDIOBJ hOld = pOld->m_hObject;
    ::SelectObject(dc.m_hDC, hOld);
    // Add cuts the strip by image width, 32 / 16 = 2 images, and returns the index of the first
    // one.
    EXPECT_EQ(0, images.Add(&strip, RGB(255, 0, 255)));
    EXPECT_EQ(2, images.GetImageCount());
    IMAGEINFO info;
    ASSERT_TRUE(images.GetImageInfo(1, &info));
    EXPECT_EQ(16, info.rcImage.left);
    EXPECT_NE(nullptr, info.hbmMask);

    // Draw image 1 with a transparent corner of image 0 over green.
    CBitmap target;
    ASSERT_TRUE(target.CreateDIBSection(32, 16, 32, nullptr, &dc));
    dc.SelectObject(&target);
    dc.FillSolidRect(0, 0, 32, 16, RGB(0, 255, 0));
    // Image 0 goes to x 0 to 15 and image 1 to x 16 to 31, so (1, 1) falls in the masked corner,
    // (8, 8) in the red part and (20, 8) in the blue image.
    EXPECT_TRUE(images.Draw(&dc, 0, CPoint(0, 0), ILD_TRANSPARENT));
    EXPECT_TRUE(images.Draw(&dc, 1, CPoint(16, 0), ILD_NORMAL));
    EXPECT_EQ(RGB(0, 255, 0), dc.GetPixel(1, 1)); // masked corner shows the background
    EXPECT_EQ(RGB(255, 0, 0), dc.GetPixel(8, 8));
    EXPECT_EQ(RGB(0, 0, 255), dc.GetPixel(20, 8));
    ::SelectObject(dc.m_hDC, hOld);

    // The extracted icon belongs to the caller. The list copies its picture on Add and Replace, so
    // it can be destroyed right after.
    HICON hIcon = images.ExtractIcon(1);
    ASSERT_NE(nullptr, hIcon);
    EXPECT_EQ(2, images.Add(hIcon));
    EXPECT_EQ(1, images.Replace(1, hIcon));
    ::DestroyIcon(hIcon);

    CImageList copy;
    // Creating from another list makes an independent copy: removing an image from it leaves the
    // source with all 3.
    ASSERT_TRUE(copy.Create(&images));
    EXPECT_EQ(3, copy.GetImageCount());
    EXPECT_NE(images.m_hImageList, copy.m_hImageList);
    EXPECT_TRUE(copy.Remove(0));
    EXPECT_EQ(3, images.GetImageCount());

    // Handle maps as for the other wrappers.
    EXPECT_EQ(&copy, CImageList::FromHandle(copy.m_hImageList));
    HIMAGELIST hDetached = copy.Detach();
    // Detach removed copy from the map, so the lookup has to make a temporary wrapper, and
    // clearing the maps must not destroy the list behind it.
    CImageList* pTemp = CImageList::FromHandle(hDetached);
    ASSERT_NE(nullptr, pTemp);
    EXPECT_NE(&copy, pTemp);
    AfxDeleteTempMaps();
    // Three copied images less the one removed.
    EXPECT_EQ(2, ::ImageList_GetImageCount(hDetached)); // still alive
    ::ImageList_Destroy(hDetached);
    // After Detach there is no list left to delete, so the call reports FALSE.
    EXPECT_FALSE(copy.DeleteImageList());
    EXPECT_TRUE(images.DeleteImageList());
    EXPECT_EQ(nullptr, images.m_hImageList);
}

TEST(ImageList, ArchiveRoundTripKeepsImagesAndWhatFollows)
{
    CImageList images;
    // The initial size only reserves room. The list still holds no images, so the strip added
    // below starts at index 0.
    ASSERT_TRUE(images.Create(8, 8, ILC_COLOR24 | ILC_MASK, 2, 2));
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap strip;
    ASSERT_TRUE(strip.CreateDIBSection(16, 8, 32, nullptr, &dc));
    HGDIOBJ hOld = dc.SelectObject(&strip)->m_hObject;
    dc.FillSolidRect(0, 0, 8, 8, RGB(10, 20, 30));
    dc.FillSolidRect(8, 0, 8, 8, RGB(200, 100, 50));
    ::SelectObject(dc.m_hDC, hOld);
    // CLR_NONE names no mask colour, unlike the magenta used in the other test.
    ASSERT_EQ(0, images.Add(&strip, CLR_NONE));

    CMemFile file;
    {
        // The block ends the archive's life before the length is taken, so buffered data has
        // reached the file by then.
        CArchive ar(&file, CArchive::store);
        ar << static_cast<DWORD>(0x11223344);
        EXPECT_TRUE(images.Write(&ar));
        ar << static_cast<DWORD>(0x55667788); // the stream form must not swallow this
        EXPECT_FALSE(images.Read(&ar));       // wrong direction
    }
    const ULONGLONG written = file.GetLength();
    // Two 4-byte markers plus the raw pixels, 2 images of 8 x 8 at 3 bytes each: 8 + 384 = 392.
    // Headers and mask must push the length above that.
    EXPECT_GT(written, 8u + 2 * 8 * 8 * 3);
    // Writing left the position at the end, so loading has to start from the beginning again.
    file.SeekToBegin();
    CImageList copy;
    {
        CArchive ar(&file, CArchive::load);
        DWORD before = 0, after = 0;
        ar >> before;
        EXPECT_EQ(0x11223344u, before);
        // The markers on either side pin down where the image data starts and ends: if Read took
        // too few or too many bytes, the second marker would not match.
        ASSERT_TRUE(copy.Read(&ar));
        ar >> after;
        EXPECT_EQ(0x55667788u, after);
    }
    EXPECT_EQ(2, copy.GetImageCount());
    int cx = 0, cy = 0;
    ASSERT_TRUE(copy.GetIconSize(&cx, &cy));
    EXPECT_EQ(8, cx);
    CBitmap target;
    ASSERT_TRUE(target.CreateDIBSection(8, 8, 32, nullptr, &dc));
    dc.SelectObject(&target);
    EXPECT_TRUE(copy.Draw(&dc, 1, CPoint(0, 0), ILD_NORMAL));
    // Image 1 was filled with this colour, so a match shows that the pixels and their order
    // survived the round trip.
    EXPECT_EQ(RGB(200, 100, 50), dc.GetPixel(4, 4));
    ::SelectObject(dc.m_hDC, hOld);
    AfxDeleteTempMaps();
}

} // namespace
