// Gallery pages of the frame painters: one page per theme form (base, XP,
// Office 2003, Luna-Blue) with its edit and combo-box frames in every state,
// and one page of the skinned window frame of Luna-Blue, active and inactive,
// with its caption buttons in every state. Each sample is labelled.
#include "tools/theme-gallery/theme_gallery.h"

#include "toolkit/theme/core/paint_control_frames.h"
#include "toolkit/theme/core/paint_manager_holder.h"

namespace theme_gallery {

// Paints the frames of edit fields, combo boxes and a whole skinned window in a table of states,
// each sample labelled on a page. DrawFrames and DrawSkinnedFrame share one path: BeginPage with
// the theme class, then the painter from g_PaintManager, then a canvas sized from the state
// tables, and EndPage with the finished canvas. Every sample is painted at (0, 0) of a surface of
// its own and copied to its place, so the painters never see page coordinates. Hidden real windows
// serve as the owners passed to the painters.
const std::vector<ButtonThemePage>& FrameThemePages()
{
    // Built on the first call and kept, so the reference stays valid until the program ends.
    static const std::vector<ButtonThemePage> s_pages = PagesOfEveryForm("frames", "Edit and combo frames, ");
    return s_pages;
}

namespace {

const int kFramePagesMargin = 16;
const int kFramePagesLine = 16;
const int kFrameFieldWidth = 120;
const int kFrameFieldHeight = 22;
const int kFrameFieldStep = kFrameFieldWidth + 24;

struct EditState
{
    const char* pszLabel;
    // A normal field is {false, true, false, false}: enabled is the second flag, and a read-only
    // field is enabled too.
    bool bHover, bEnabled, bFocused, bReadOnly;
};
const EditState kEditStates[] = {
    {"normal", false, true, false, false},   {"hover", true, true, false, false},
    {"focused", false, true, true, false},   {"hover + focus", true, true, true, false},
    {"read-only", false, true, false, true}, {"disabled", false, false, false, false},
};

struct ComboState
{
    const char* pszLabel;
    // Enabled is the third flag here, not the second as in EditState, so rows cannot be copied
    // between the tables.
    bool bHover, bPushed, bEnabled, bButtonLeft;
};
const ComboState kComboStates[] = {
    {"normal", false, false, true, false},     {"hover", true, false, true, false},
    {"dropped", true, true, true, false},      {"disabled", false, false, false, false},
    {"button left", false, false, true, true},
};

// The controls the frames are painted for: windows inside a frame window, so
// that the themes continue the frame's background around them; each window
// has the sample's size, so its own area is the sample's.
class SampleWindows
{
public:
    SampleWindows()
    {
        m_pFrame = new CFrameWnd;
        if (!m_pFrame->Create(nullptr, "gallery", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)))
        {
            delete m_pFrame;
            m_pFrame = nullptr;
            return;
        }
        m_pCombo = new CComboBox;
        m_pCombo->Create(WS_CHILD | CBS_DROPDOWN, CRect(10, 10, 10 + kFrameFieldWidth, 10 + kFrameFieldHeight),
                         m_pFrame, 1);
        // A plain window takes the part of the edit control: its class is registered with no
        // cursor or brush.
        m_pEdit = new CWnd;
        m_pEdit->Create(AfxRegisterWndClass(0), nullptr, WS_CHILD,
                        CRect(10, 40, 10 + kFrameFieldWidth, 40 + kFrameFieldHeight), m_pFrame, 2);
    }
    ~SampleWindows()
    {
        // A CFrameWnd deletes its own object once its window is gone, so no delete may follow; the
        // child windows are destroyed with it.
        if (m_pFrame != nullptr)
            m_pFrame->DestroyWindow();
    }
    SampleWindows(const SampleWindows&) = delete;
    SampleWindows& operator=(const SampleWindows&) = delete;

    CFrameWnd* m_pFrame = nullptr;
    CComboBox* m_pCombo = nullptr;
    CWnd* m_pEdit = nullptr;
};

// Paints one field at (0, 0) of its own white surface, then copies it to the
// page.
template <class Paint>
void PaintField(PageCanvas& canvas, int x, int y, Paint paint)
{
    PageCanvas field(kFrameFieldWidth, kFrameFieldHeight);
    // Only this sample is lost; the page goes on with the next.
    if (!field.IsValid())
        return;
    paint(field.DC(), CRect(0, 0, kFrameFieldWidth, kFrameFieldHeight));
    ::BitBlt(canvas.Hdc(), x, y, kFrameFieldWidth, kFrameFieldHeight, field.Hdc(), 0, 0, SRCCOPY);
}

} // namespace

bool GalleryPage::DrawFrames(const ButtonThemePage& page)
{
    if (!BeginPage(page.pThemeClass))
        return false;
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    // Has to outlive the loops below, which hand its windows to the painter as owners.
    SampleWindows windows;
    // Six edit states set the width, 2 * 16 + 6 * 144 = 896; the five combo states fit in it, but
    // a seventh would not.
    const int nColumns = static_cast<int>(std::size(kEditStates));
    const int cx = 2 * kFramePagesMargin + nColumns * kFrameFieldStep;
    // Three lines are kept above each row for its heading and labels: the rows start at 64, 134
    // and 204, and the page is 242 high.
    const int yEdit = kFramePagesMargin + 3 * kFramePagesLine;
    const int yCombo = yEdit + kFrameFieldHeight + 3 * kFramePagesLine;
    const int yOwnerless = yCombo + kFrameFieldHeight + 3 * kFramePagesLine;
    const int cy = yOwnerless + kFrameFieldHeight + kFramePagesMargin;
    PageCanvas canvas(cx, cy);
    if (!canvas.IsValid())
        return false;
    canvas.Text(kFramePagesMargin, kFramePagesMargin,
                Format("%s (%s)", page.pszTitle, page.pThemeClass->m_lpszClassName));

    canvas.Text(kFramePagesMargin, yEdit - 2 * kFramePagesLine, "Edit frames (a window inside a frame)");
    for (int i = 0; i < nColumns; ++i)
    {
        const EditState& s = kEditStates[i];
        const int x = kFramePagesMargin + i * kFrameFieldStep;
        // "normal" occurs in each of the three rows, so the second text carries a prefix that
        // tells them apart.
        PlaceLabelled(canvas, RECT{x, yEdit, x + kFrameFieldWidth, yEdit + kFrameFieldHeight}, s.pszLabel,
                      std::string("edit: ") + s.pszLabel, kFramePagesLine);
        PaintField(canvas, x, yEdit, [&](CDC& dc, const CRect& rc) {
            CExtPaintManager::ControlFramePaintData data(windows.m_pEdit, rc, true, s.bHover, s.bEnabled, s.bFocused,
                                                         s.bReadOnly);
            pPM->PaintControlFrame(dc, data);
        });
    }
    std::string strComboTitle = "Combo-box frames (a combo box inside a frame)";
    if (pPM->GetFieldDropDownButtonWidth(windows.m_pCombo) <= 0)
        strComboTitle += " - the theme gives the drop-down button no width yet";
    canvas.Text(kFramePagesMargin, yCombo - 2 * kFramePagesLine, strComboTitle);
    canvas.Text(kFramePagesMargin, yOwnerless - 2 * kFramePagesLine, "Combo-box frames without an owner");
    for (int i = 0; i < static_cast<int>(std::size(kComboStates)); ++i)
    {
        const ComboState& s = kComboStates[i];
        const int x = kFramePagesMargin + i * kFrameFieldStep;
        for (int nRow = 0; nRow < 2; ++nRow)
        {
            const int y = nRow == 0 ? yCombo : yOwnerless;
            PlaceLabelled(canvas, RECT{x, y, x + kFrameFieldWidth, y + kFrameFieldHeight}, s.pszLabel,
                          std::string(nRow == 0 ? "combo: " : "ownerless combo: ") + s.pszLabel, kFramePagesLine);
            // The second row passes no owner, which shows what the theme does without a window to
            // ask.
            CObject* pOwner = nRow == 0 ? windows.m_pCombo : nullptr;
            PaintField(canvas, x, y, [&](CDC& dc, const CRect& rc) {
                CExtPaintManager::ComboBoxPaintData data(pOwner, rc, s.bHover, s.bPushed, s.bEnabled, s.bButtonLeft);
                pPM->PaintComboFrame(dc, data);
            });
        }
    }
    EndPage(canvas);
    return true;
}

// The skinned window frame of a real (hidden) window: its caption laid out
// by the theme and painted with the buttons in the given states.
bool GalleryPage::DrawSkinnedFrame()
{
    if (!BeginPage(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)))
        return false;
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    const int cxWnd = 360, cyWnd = 120;
    CWnd wnd;
    if (!wnd.CreateEx(WS_EX_CONTEXTHELP, AfxRegisterWndClass(0), "Leilão", WS_OVERLAPPEDWINDOW,
                      CRect(0, 0, cxWnd, cyWnd), nullptr, 0))
        return false;
    // LR_SHARED leaves the icon with the system, so it is not destroyed here.
    HICON hIcon = static_cast<HICON>(::LoadImageA(nullptr, MAKEINTRESOURCEA(32516), IMAGE_ICON, 16, 16, LR_SHARED));
    RECT rcIcon, rcText, rcHelp, rcMinimize, rcMaximize, rcClose;
    pPM->NcFrameLayoutCaption(hIcon, "Leilão", DT_VCENTER, rcIcon, rcText, rcHelp, rcMinimize, rcMaximize, rcClose,
                              &wnd, nullptr);
    RECT rcBorders = {}, rcWithCaption = {};
    pPM->NcFrameGetBorders(rcBorders, rcWithCaption, &wnd);
    // The rectangles hold border widths, not corners, so right and bottom are subtracted: widths
    // of 4 and a top with caption of 30 would give a client from (4, 30) to (356, 116).
    const RECT rcClient = {rcBorders.left, rcWithCaption.top, cxWnd - rcBorders.right, cyWnd - rcBorders.bottom};

    struct Sample
    {
        const char* pszLabel;
        bool bActive;
        // As the table below uses them: 0 disabled, 1 normal, 2 hot, 3 pressed.
        int nHelp, nMinimize, nMaximize, nClose;
    };
    const Sample samples[] = {
        {"active: all buttons normal", true, 1, 1, 1, 1},
        {"active: help disabled, minimize hot, maximize pressed, close hot", true, 0, 2, 3, 2},
        {"inactive: all buttons normal", false, 1, 1, 1, 1},
        {"inactive: close pressed", false, 1, 1, 1, 3},
    };
    const int nRows = static_cast<int>(std::size(samples));
    const int cx = 2 * kFramePagesMargin + 2 * (cxWnd + kFramePagesMargin);
    // Two samples stand side by side and nRows counts samples, so (4 + 1) / 2 = 2 rows, rounded up
    // for an odd count: 16 + 32 + 2 * 152 = 352 pixels.
    const int cy = kFramePagesMargin + 2 * kFramePagesLine + ((nRows + 1) / 2) * (cyWnd + 2 * kFramePagesLine);
    PageCanvas canvas(cx, cy);
    if (!canvas.IsValid())
    {
        wnd.DestroyWindow();
        return false;
    }
    canvas.Text(kFramePagesMargin, kFramePagesMargin,
                "Skinned window frame, Office 2007 Luna-Blue theme (the window region outlined)");
    for (int i = 0; i < nRows; ++i)
    {
        const Sample& s = samples[i];
        const int x = kFramePagesMargin + (i % 2) * (cxWnd + kFramePagesMargin);
        const int y =
            kFramePagesMargin + 2 * kFramePagesLine + (i / 2) * (cyWnd + 2 * kFramePagesLine) + kFramePagesLine;
        PlaceLabelled(canvas, RECT{x, y, x + cxWnd, y + cyWnd}, s.pszLabel, s.pszLabel, kFramePagesLine);
        PageCanvas frame(cxWnd, cyWnd);
        if (!frame.IsValid())
            continue;
        const RECT rcWnd = {0, 0, cxWnd, cyWnd};
        // The layout, the borders and the icon are the same for each sample; only the active flag
        // and the four button states come from s.
        pPM->NcFramePaint(frame.DC(), hIcon, "Leilão", DT_VCENTER | DT_SINGLELINE, rcWnd, rcClient, rcIcon, rcText,
                          rcHelp, rcMinimize, rcMaximize, rcClose, s.bActive, true, false, s.nHelp, s.nMinimize,
                          s.nMaximize, s.nClose, &wnd);
        // Only what the window region keeps is shown.
        HRGN hRegion = pPM->NcFrameGetRegion(rcWnd, &wnd);
        // The region is in the window's own coordinates and the clip in the page's, so it is moved
        // by (x, y) first. Without a region the whole rectangle is copied.
        if (hRegion != nullptr)
        {
            ::OffsetRgn(hRegion, x, y);
            ::SelectClipRgn(canvas.Hdc(), hRegion);
        }
        ::BitBlt(canvas.Hdc(), x, y, cxWnd, cyWnd, frame.Hdc(), 0, 0, SRCCOPY);
        ::SelectClipRgn(canvas.Hdc(), nullptr);
        // SelectClipRgn works with a copy, so the region is still this function's to delete.
        if (hRegion != nullptr)
            ::DeleteObject(hRegion);
    }
    wnd.DestroyWindow();
    EndPage(canvas);
    return true;
}

} // namespace theme_gallery
