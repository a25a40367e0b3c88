// The editing model of the image edit window: the undo stack, moving and
// stretching a selection, resizing the image by its handles and by
// ResizeImage, clearing, and the clipboard between two editors.
#include "tests/toolkit/toolbar/iconedit/image_edit_test_support.h"

#include "tests/support/real_input.h"

#include <gtest/gtest.h>

namespace image_edit_test {
namespace {

// Index 0 is the newest state. The initial image and four pushes make 5 entries, and UndoRedo
// moves an index among them, positive towards older states, and returns the steps really taken.
TEST_F(ImageEditTest, UndoAndRedoMoveAsFarAsTheStackAllows)
{
    CreateWithImage(4, 4, kWhite, 4);
    for (int nAction : {5, 6, 7, 8})
        Edit().PushUndoState(nAction);
    ASSERT_EQ(Edit().GetUndoCount(), 4);
    EXPECT_EQ(Edit().UndoRedo(1), 1);
    EXPECT_EQ(Edit().GetUndoAction(), 7);
    // Ten steps are cut to the three that remain: index 1 goes to 4, the initial image, which
    // leaves four states to redo.
    EXPECT_EQ(Edit().UndoRedo(10), 3); // 5 entries at index 1
    EXPECT_EQ(Edit().GetRedoCount(), 4);
    EXPECT_EQ(Edit().UndoRedo(-1), -1);
    // From index 3 only three steps lead back to the newest state, so -10 is cut to -3.
    EXPECT_EQ(Edit().UndoRedo(-10), -3);
    EXPECT_EQ(Edit().GetRedoCount(), 0);
    EXPECT_EQ(Edit().UndoRedo(0), 0);
    // A new edit drops the redo states.
    Edit().UndoRedo(2);
    // The index stands at 2 (action 6), so the push discards 8 and 7. The stack becomes 9, 6, 5,
    // initial: three undo steps, with 6 directly behind the new state.
    Edit().PushUndoState(9);
    EXPECT_EQ(Edit().GetRedoCount(), 0);
    EXPECT_EQ(Edit().GetUndoCount(), 3);
    EXPECT_EQ(Edit().GetUndoAction(1), 6);
}

TEST_F(ImageEditTest, UndoDepthLimitsTheStack)
{
    CreateWithImage(4, 4, kWhite, 4);
    Edit().PushUndoState(5);
    // The initial state, one push of 5 and these 62 make exactly 64 entries, the last count at
    // which nothing is dropped yet.
    for (int i = 0; i < 62; ++i)
        Edit().PushUndoState(6);
    ASSERT_EQ(Edit().GetUndoCount(), 63); // 64 entries, the first one the initial state
    EXPECT_EQ(Edit().GetUndoAction(63), 0);
    Edit().PushUndoState(7); // the 64th push drops the oldest entry
    EXPECT_EQ(Edit().GetUndoCount(), 63);
    // The initial state with action 0 is gone, so the oldest entry is now the first push, 5.
    EXPECT_EQ(Edit().GetUndoAction(63), 5);
    // Depth 0 keeps two entries: one step can be undone.
    Edit().SetUndoDepth(0);
    // The depth reported counts entries, not steps: one more than the number set, and at least 2.
    // Setting 5 gives 6 further down.
    EXPECT_EQ(Edit().GetUndoDepth(), 2);
    EXPECT_EQ(Edit().GetUndoCount(), 1);
    Edit().PushUndoState(8);
    Edit().PushUndoState(9);
    EXPECT_EQ(Edit().GetUndoCount(), 1);
    EXPECT_EQ(Edit().UndoRedo(5), 1);
    EXPECT_EQ(Edit().GetUndoAction(), 8);
    Edit().SetUndoDepth(5);
    EXPECT_EQ(Edit().GetUndoDepth(), 6);
    // The index is at 1 here, so clearing has to remove the redo state 9 as well as anything
    // older, and keep only the entry being shown.
    Edit().ClearUndoHistory();
    EXPECT_EQ(Edit().GetUndoCount(), 0);
    EXPECT_EQ(Edit().GetRedoCount(), 0);
    EXPECT_EQ(Edit().GetUndoAction(), 8); // the state shown stays
}

TEST_F(ImageEditTest, OnlyTheFirstMoveOfASelectionFillsItsPlace)
{
    CreateWithImage(16, 16, kRed, 8);
    SetPixels({{2, 2}}, kBlue);
    Drag({{2, 2}, {5, 5}}); // the select tool
    // Selection rectangles exclude their right and bottom edge: a drag from pixel 2 to pixel 5
    // covers four pixels and ends at 6.
    ASSERT_EQ(Edit().GetSelectionRect(), CRect(2, 2, 6, 6));
    Drag({{3, 3}, {6, 3}, {8, 3}});
    EXPECT_EQ(Edit().GetUndoAction(), CExtImageEditWnd::ACTION_MOVE);
    // The drag went from x 3 to x 8, so the rectangle shifts by 5, from 2..6 to 7..11.
    EXPECT_EQ(Edit().GetSelectionRect(), CRect(7, 2, 11, 6));
    EXPECT_EQ(Pixel(2, 2), kWhite); // colour 2 filled the place left
    EXPECT_EQ(Pixel(5, 5), kWhite);
    // The blue pixel of (2, 2) now floats over (7, 2). Reading red there shows that the bitmap
    // itself is untouched until the selection is dropped.
    EXPECT_EQ(Pixel(7, 2), kRed); // floating, not merged yet
    // A later drag of the same selection fills nothing.
    Drag({{8, 3}, {8, 8}});
    EXPECT_EQ(Edit().GetSelectionRect(), CRect(7, 7, 11, 11));
    // White here would mean that the second drag had filled the area the selection floated over,
    // destroying picture content that was never lifted.
    EXPECT_EQ(Pixel(7, 2), kRed);
    EXPECT_EQ(Pixel(10, 5), kRed);
    Edit().SendMessage(WM_KEYDOWN, VK_ESCAPE, 0); // drops: merges
    // With no selection GetSelectionRect answers the whole image, so this full rectangle means
    // that nothing is selected any more.
    EXPECT_TRUE(Edit().GetSelectionRect() == CRect(0, 0, 16, 16));
    EXPECT_EQ(Pixel(7, 7), kBlue);
    EXPECT_EQ(Pixel(10, 10), kRed);
    // Undo goes back through the two moves.
    EXPECT_EQ(Edit().UndoRedo(2), 2);
    EXPECT_EQ(Pixel(2, 2), kBlue);
}

// Pasted pixels come from the clipboard and not from the image below them, so even their first
// move must leave that image as it was.
TEST_F(ImageEditTest, PastedSelectionNeverFillsItsPlace)
{
    CreateWithImage(16, 16, kRed, 8);
    SetPixels({{0, 0}, {1, 0}}, kBlue);
    Edit().SetSelection(CRect(0, 0, 2, 2), false);
    ASSERT_TRUE(Edit().CopyToClipboard(true));
    ASSERT_TRUE(Edit().PasteFromClipboard(true));
    EXPECT_EQ(Edit().GetUndoAction(), CExtImageEditWnd::ACTION_PASTE);
    EXPECT_EQ(Edit().GetSelectionRect(), CRect(0, 0, 2, 2));
    Drag({{0, 0}, {6, 6}});
    EXPECT_EQ(Edit().GetSelectionRect(), CRect(6, 6, 8, 8));
    EXPECT_EQ(Pixel(0, 0), kBlue);
    EXPECT_EQ(Pixel(0, 1), kRed);
}

TEST_F(ImageEditTest, SelectionDraggedOffTheLeftKeepsOneColumnOverTheImage)
{
    CreateWithImage(16, 16, kRed, 8);
    Edit().SetSelection(CRect(4, 4, 8, 8), false);
    Drag({{5, 5}, {-5, 5}, {-15, 6}});
    // The drag asks for 20 pixels to the left, which would put the left edge at -16. It stops at
    // -3, where the right edge is 1 and column 0 is still covered; y follows by 1.
    EXPECT_EQ(Edit().GetSelectionRect(), CRect(-3, 5, 1, 9));
    // The drag has to start in column 0, the one part of the selection still over the image.
    // Moving by 30 would give 27, and the limit is 15, the last column.
    Drag({{0, 6}, {30, 6}});
    EXPECT_EQ(Edit().GetSelectionRect(), CRect(15, 5, 19, 9));
}

TEST_F(ImageEditTest, CtrlMoveLeavesOutColourTwo)
{
    CreateWithImage(16, 16, kRed, 8);
    SetPixels({{2, 2}}, kBlue);
    SetPixels({{3, 3}}, kWhite);
    Edit().SetSelection(CRect(2, 2, 6, 6), false);
    // The offset is 6 both ways: blue (2, 2) lands on (8, 8) and white (3, 3) on (9, 9). With Ctrl
    // held, colour 2 becomes the selection's transparent colour, so the white pixel does not cover
    // the red.
    Drag({{3, 3}, {9, 9}}, MK_LBUTTON | MK_CONTROL);
    EXPECT_EQ(Edit().GetSelectionTransparentColor(), kWhite);
    Edit().SetTool(CExtImageEditWnd::TOOL_PENCIL); // drops the selection
    EXPECT_EQ(Pixel(8, 8), kBlue);
    EXPECT_EQ(Pixel(9, 9), kRed); // the white pixel was left out
    EXPECT_EQ(Pixel(3, 3), kWhite);
    EXPECT_EQ(Pixel(4, 4), kWhite); // the place left, filled
}

TEST_F(ImageEditTest, ShrinkingASelectionInStepsFillsTheWholeOldArea)
{
    CreateWithImage(16, 16, kRed, 8);
    Edit().SetSelection(CRect(2, 2, 10, 10), false);
    CRect R = Edit().ImageToClientRect(CRect(2, 2, 10, 10), false);
    // The handle lies outside the selection, so the point is taken a few client pixels beyond its
    // bottom-right corner.
    const CPoint ptHandle(R.right + 1 + 3, R.bottom + 1 + 3);
    LPCSTR pszCursor = nullptr;
    EXPECT_EQ(Edit().HitTestHandles(ptHandle, CRect(2, 2, 10, 10), &pszCursor), 4);
    // Standard cursor names are resource numbers stored in a pointer, so the pointers are compared
    // and not read as strings.
    EXPECT_EQ(pszCursor, IDC_SIZENWSE);
    Edit().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Point(ptHandle));
    EXPECT_EQ(Edit().GetDragHandle(), 4);
    // The intermediate sizes matter: the fill must cover the original 8 x 8 area, not just the
    // strip between the last two sizes.
    Move(8, 8);
    Move(7, 7);
    Move(6, 6);
    Release(6, 6);
    EXPECT_EQ(Edit().GetSelectionRect(), CRect(2, 2, 6, 6));
    EXPECT_EQ(Edit().GetUndoAction(), CExtImageEditWnd::ACTION_RESIZE_SELECTION);
    // The three moves belong to one drag and leave a single undo state.
    EXPECT_EQ(Edit().GetUndoCount(), 1);
    for (int y = 2; y < 10; ++y)
        for (int x = 2; x < 10; ++x)
            EXPECT_EQ(Pixel(x, y), (x < 6 && y < 6) ? kRed : kWhite) << x << "," << y;
}

TEST_F(ImageEditTest, ImageHandleStretchesWithCtrlAndExtendsWithout)
{
    const WORD wStyle =
        CExtImageEditWnd::IEWS_MARGIN | CExtImageEditWnd::IEWS_IMAGE_FRAME | CExtImageEditWnd::IEWS_IMAGE_RESIZE;
    for (bool bCtrl : {true, false})
    {
        CreateWithImage(8, 8, kRed, 8, wStyle);
        std::vector<POINT> right;
        for (int y = 0; y < 8; ++y)
            for (int x = 4; x < 8; ++x)
                right.push_back({x, y});
        SetPixels(right, kBlue);
        const CRect R = Edit().ImageToClientRect(CRect(0, 0, 8, 8), false);
        // Only the right, bottom-right and bottom handles of the image work.
        EXPECT_EQ(Edit().HitTestHandles(CPoint(R.left - 3, R.top - 3), CRect(0, 0, 0, 0), nullptr), -1);
        const CPoint ptHandle(R.right + 1 + 3, R.bottom + 1 + 3);
        ASSERT_EQ(Edit().HitTestHandles(ptHandle, CRect(0, 0, 0, 0), nullptr), 4);
        const UINT nFlags = MK_LBUTTON | (bCtrl ? MK_CONTROL : 0);
        Edit().SendMessage(WM_LBUTTONDOWN, nFlags, Point(ptHandle));
        Edit().SendMessage(WM_MOUSEMOVE, nFlags, Point(Edit().ImageToClientPoint(CPoint(16, 16), false)));
        Edit().SendMessage(WM_LBUTTONUP, nFlags & ~MK_LBUTTON, Point(Edit().ImageToClientPoint(CPoint(16, 16), false)));
        EXPECT_EQ(Edit().GetImageSize(), CSize(16, 16)) << bCtrl;
        EXPECT_EQ(Edit().GetUndoAction(), CExtImageEditWnd::ACTION_RESIZE_IMAGE);
        EXPECT_EQ(Edit().GetEntry(0)->m_bmpSelection.GetSafeHandle(), nullptr);
        if (bCtrl)
        {
            EXPECT_EQ(Pixel(0, 15), kRed);
            EXPECT_EQ(Pixel(7, 0), kRed);
            // Stretching from 8 to 16 doubles every column, so the border between red and blue
            // moves from x 4 to x 8.
            EXPECT_EQ(Pixel(8, 0), kBlue);
            EXPECT_EQ(Pixel(15, 15), kBlue);
        }
        else
        {
            EXPECT_EQ(Pixel(0, 0), kRed);
            EXPECT_EQ(Pixel(7, 7), kBlue);
            // Without Ctrl the old pixels keep their places, and the added area to the right and
            // below gets colour 2.
            EXPECT_EQ(Pixel(8, 0), kWhite);
            EXPECT_EQ(Pixel(0, 8), kWhite);
            EXPECT_EQ(Pixel(15, 15), kWhite);
        }
        EXPECT_EQ(Edit().UndoRedo(1), 1);
        EXPECT_EQ(Edit().GetImageSize(), CSize(8, 8));
        // The next pass creates the editor again, so this window has to go first.
        Edit().DestroyWindow();
    }
}

TEST_F(ImageEditTest, ResizeImageKeepsThePictureAndAFailureLeavesNoState)
{
    CreateWithImage(8, 8, kRed, 4);
    CBrush brush(kGreen);
    // A null brush is accepted only because the size stays the same; growing to 10 x 10 without
    // one fails below.
    EXPECT_TRUE(Edit().ResizeImage(8, 8, nullptr, true)); // unchanged: nothing to do
    EXPECT_EQ(Edit().GetUndoCount(), 0);
    EXPECT_FALSE(Edit().ResizeImage(10, 10, nullptr, true));
    EXPECT_FALSE(Edit().ResizeImage(-1, 5, brush, true));
    EXPECT_EQ(Edit().GetUndoCount(), 0);
    EXPECT_EQ(Edit().GetImageSize(), CSize(8, 8));
    // One call grows the width and cuts the height: (7, 5) is the last old pixel that survives,
    // and column 8 is the first one painted by the brush.
    EXPECT_TRUE(Edit().ResizeImage(12, 6, brush, true));
    EXPECT_EQ(Edit().GetImageSize(), CSize(12, 6));
    EXPECT_EQ(Edit().GetUndoAction(), CExtImageEditWnd::ACTION_RESIZE_IMAGE);
    EXPECT_EQ(Pixel(7, 5), kRed);
    EXPECT_EQ(Pixel(8, 0), kGreen);
    // On an empty editor the transparent colour is stored without a state.
    Edit().EmptyImage(true);
    Edit().SetTransparentColor(kBlue);
    EXPECT_EQ(Edit().GetTransparentColor(), kBlue);
    EXPECT_EQ(Edit().GetUndoCount(), 0);
}

TEST_F(ImageEditTest, DeleteClearsTheSelectionOnly)
{
    CreateWithImage(8, 8, kRed, 8);
    Edit().SetRightColor(kGreen);
    Edit().SendMessage(WM_KEYDOWN, VK_DELETE, 0);
    // GetSelectionRect would answer the whole image here, yet Delete without a real selection must
    // not clear it or add a state.
    EXPECT_EQ(Edit().GetUndoCount(), 0);
    Edit().SetSelection(CRect(1, 1, 3, 3), false);
    Edit().SendMessage(WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(Edit().GetUndoAction(), CExtImageEditWnd::ACTION_CLEAR);
    EXPECT_EQ(CountColor(kGreen), 4);
    EXPECT_EQ(Pixel(2, 2), kGreen);
    EXPECT_TRUE(Edit().GetSelectionRect() == CRect(0, 0, 8, 8)); // dropped
    // Read-only: nothing.
    Edit().ModifyEditStyle(0, CExtImageEditWnd::IEWS_READ_ONLY, false);
    EXPECT_FALSE(Edit().ClearArea(false, true));
    EXPECT_EQ(CountColor(kGreen), 4);
}

class ClipboardTest : public ImageEditTest
{
protected:
    // The second editor is created by one test only, hence the check. It is a child of the parent
    // window, so it is destroyed before the base class cleans up.
    void TearDown() override
    {
        if (m_second.GetSafeHwnd() != nullptr)
            m_second.DestroyWindow();
        ImageEditTest::TearDown();
    }
    CExtImageEditWnd m_second;
};

TEST_F(ClipboardTest, CopyGoesIntoASecondEditor)
{
    CreateWithImage(8, 8, kRed, 8);
    SetPixels({{2, 2}, {5, 3}}, kBlue);
    SetPixels({{3, 5}}, kGreen);
    Edit().SetSelection(CRect(2, 2, 6, 6), true);
    ASSERT_TRUE(Edit().CopyToClipboard(true));
    ASSERT_TRUE(::OpenClipboard(nullptr));
    // The handle stays the property of the clipboard: it is locked for reading and unlocked, but
    // not freed. The clipboard is closed before the second editor pastes.
    const auto* pHeader = static_cast<const BITMAPINFOHEADER*>(::GlobalLock(::GetClipboardData(CF_DIB)));
    ASSERT_NE(pHeader, nullptr);
    EXPECT_EQ(pHeader->biSize, 40u);
    EXPECT_EQ(pHeader->biCompression, static_cast<DWORD>(BI_RGB));
    EXPECT_EQ(pHeader->biWidth, 4);
    EXPECT_EQ(pHeader->biHeight, 4);
    ::GlobalUnlock(::GetClipboardData(CF_DIB));
    EXPECT_NE(::GetClipboardData(CF_BITMAP), nullptr);
    ::CloseClipboard();

    ASSERT_TRUE(m_second.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | CExtImageEditWnd::IEWS_MARGIN,
                                CRect(220, 10, 380, 170), CWnd::FromHandle(m_parent.hwnd()), 101));
    m_second.SetBitmap(MakeImage(16, 16, kWhite), true);
    ASSERT_TRUE(m_second.CanPaste());
    ASSERT_TRUE(m_second.PasteFromClipboard(true));
    EXPECT_EQ(m_second.GetSelectionRect(), CRect(0, 0, 4, 4));
    // The pasted pixels float until dropped, and GetBitmap would not contain them before that.
    m_second.DropSelection();
    int cx = 0, cy = 0;
    const std::vector<COLORREF> pixels = ReadPixels(m_second.GetBitmap(), cx, cy);
    // The copied area began at (2, 2), which is the offset between the two images. Its coloured
    // pixels are placed unevenly, so a flipped or mirrored copy would fail.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(pixels[static_cast<size_t>(y) * cx + x], Pixel(x + 2, y + 2)) << x << "," << y;
    EXPECT_EQ(pixels[static_cast<size_t>(5) * cx + 5], kWhite);
    // Without a selection the whole image is copied.
    Edit().DropSelection();
    ASSERT_TRUE(Edit().CopyToClipboard(false));
    ASSERT_TRUE(m_second.PasteFromClipboard(true));
    EXPECT_EQ(m_second.GetSelectionRect(), CRect(0, 0, 8, 8));
}

TEST_F(ClipboardTest, CutFillsWithColourTwoAndNeedsASelectionWhenAsked)
{
    CreateWithImage(8, 8, kRed, 8);
    Edit().SetRightColor(kGreen);
    EXPECT_FALSE(Edit().CanCut(true));
    EXPECT_FALSE(Edit().CutToClipboard(true, true));
    EXPECT_EQ(Edit().GetUndoCount(), 0);
    EXPECT_EQ(CountColor(kRed), 64);
    Edit().SetSelection(CRect(0, 0, 2, 8), false);
    ASSERT_TRUE(Edit().CutToClipboard(true, true));
    EXPECT_EQ(Edit().GetUndoAction(), CExtImageEditWnd::ACTION_CUT_SELECTION);
    // The selection is 2 x 8 pixels, so the cut leaves 16 in colour 2.
    EXPECT_EQ(CountColor(kGreen), 16);
    // With the first argument false no selection is required, and the whole image is cut under an
    // action of its own.
    ASSERT_TRUE(Edit().CutToClipboard(false, true));
    EXPECT_EQ(Edit().GetUndoAction(), CExtImageEditWnd::ACTION_CUT_IMAGE);
    EXPECT_EQ(CountColor(kGreen), 64);
    // Read-only refuses cut and paste.
    Edit().ModifyEditStyle(0, CExtImageEditWnd::IEWS_READ_ONLY, false);
    EXPECT_FALSE(Edit().CanCut(false));
    EXPECT_FALSE(Edit().CanPaste());
}

TEST_F(ClipboardTest, PasteWhileThePencilIsActiveLandsAtTheTopLeftVisiblePixel)
{
    CreateWithImage(4, 4, kBlue, 1);
    ASSERT_TRUE(Edit().CopyToClipboard(false));
    // The clipboard content must outlive the editor that copied it, since the paste goes into a
    // newly created one.
    Edit().DestroyWindow();
    CreateWithImage(40, 40, kRed, 16);
    Edit().SetTool(CExtImageEditWnd::TOOL_PENCIL);
    Edit().ScrollToPosition(CPoint(16 * 10, 16 * 6));
    const CPoint ptTopLeft = Edit().ClientToImagePoint(CPoint(0, 0), true);
    // Makes sure that the scrolling took effect; at position 0 the test could not tell the visible
    // corner from the image's origin.
    ASSERT_GT(ptTopLeft.x, 0);
    ASSERT_TRUE(Edit().PasteFromClipboard(true));
    EXPECT_EQ(Edit().GetTool(), CExtImageEditWnd::TOOL_SELECT);
    EXPECT_EQ(Edit().GetSelectionRect(), CRect(ptTopLeft, CSize(4, 4)));
    EXPECT_EQ(Edit().GetSelectionTransparentColor(), kWhite);
    const CExtImageEditWnd::IMAGEEDITDATA* pEntry = Edit().GetEntry(0);
    ASSERT_NE(pEntry, nullptr);
    EXPECT_TRUE(pEntry->IsFlag(CExtImageEditWnd::IMAGEEDITDATA::FLAG_FLOATING));
    EXPECT_EQ(pEntry->m_sizeSelection, CSize(4, 4));
}

TEST_F(ImageEditTest, RealMouseMovesASelection)
{
    CreateWithImage(16, 16, kRed, 8);
    SetPixels({{3, 3}}, kBlue);
    Edit().SetSelection(CRect(2, 2, 5, 5), true);
    // Real mouse input takes screen coordinates, so the client point of the image pixel is
    // converted when the step runs.
    auto screen = [&](int x, int y) {
        CPoint pt = ClientOf(x, y);
        Edit().ClientToScreen(&pt);
        return pt;
    };
    test_support::StepScript script;
    script.Add([&] { test_support::MouseMoveTo(screen(3, 3)); });
    script.Add([] { test_support::MouseButton(MOUSEEVENTF_LEFTDOWN); });
    script.Add([&] { test_support::MouseMoveTo(screen(6, 4)); });
    script.Add([&] { test_support::MouseMoveTo(screen(9, 5)); });
    script.Add([] { test_support::MouseButton(MOUSEEVENTF_LEFTUP); });
    script.Run();
    // The button release must end the drag completely: no active handle and no mouse capture left
    // behind.
    EXPECT_EQ(Edit().GetDragHandle(), -1);
    EXPECT_EQ(::GetCapture(), nullptr);
    // Pressed at (3, 3) and released at (9, 5), the selection shifts by 6 and 2, and the blue
    // pixel ends at (9, 5) once it is dropped.
    EXPECT_EQ(Edit().GetSelectionRect(), CRect(8, 4, 11, 7));
    EXPECT_EQ(Pixel(3, 3), kWhite);
    Edit().DropSelection();
    EXPECT_EQ(Pixel(9, 5), kBlue);
}

} // namespace
} // namespace image_edit_test
