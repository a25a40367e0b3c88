// Gallery pages of the frame painters: one page per theme form (base, XP,
// Office 2003, Luna-Blue) with its edit and combo-box frames in every state,
// and one page of the skinned window frame of Luna-Blue, active and inactive,
// with its caption buttons in every state. Each sample is labelled.
#include "tools/theme-gallery/theme_gallery.h"

#include "toolkit/theme/core/paint_control_frames.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "tools/png/png_writer.h"

#include <cstdio>

namespace theme_gallery {
namespace {

const COLORREF kPage = RGB(255, 255, 255);
const COLORREF kInk = RGB(30, 30, 30);
const COLORREF kNote = RGB(90, 96, 106);
// Every coordinate in this file is built from this margin and the text line height below it. A
// sample's label sits one kLine above the sample, and a row's heading sits two above.
const int kMargin = 16;
const int kLine = 16;

// A 32-bit page drawn through a CDC, saved as PNG.
class Sheet
{
public:
    // Selects a DIB section and a font into a memory DC, so that GDI draws straight into memory
    // that Save can read. A failed bitmap is not reported here: CreateDIBSection then leaves
    // m_pBits null, which IsValid tells the caller.
    Sheet(int cx, int cy) : m_cx(cx), m_cy(cy)
    {
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = cx;
        // A negative height makes the bitmap top-down: the first pixel in memory is the top left
        // one, which is the order in which Save copies the rows. At 32 bits per pixel the rows
        // need no padding, so the page is exactly cx * cy values.
        bmi.bmiHeader.biHeight = -cy;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        m_hDC = ::CreateCompatibleDC(nullptr);
        m_hBitmap = ::CreateDIBSection(m_hDC, &bmi, DIB_RGB_COLORS, &m_pBits, nullptr, 0);
        // The previous objects are kept, because the destructor has to select them back before it
        // can delete the bitmap and the font; GDI does not delete a bitmap while it is selected in
        // a DC.
        m_hOld = ::SelectObject(m_hDC, m_hBitmap);
        m_hFont = ::CreateFontA(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Tahoma");
        m_hOldFont = ::SelectObject(m_hDC, m_hFont);
        ::SetBkMode(m_hDC, TRANSPARENT);
        // From here m_dc and m_hDC are the same DC, so the MFC painters and the raw GDI calls of
        // this class draw on one surface.
        m_dc.Attach(m_hDC);
        m_dc.FillSolidRect(0, 0, cx, cy, kPage);
    }
    ~Sheet()
    {
        // Detach must come first: a CDC deletes the handle it still holds when it is destroyed,
        // and the handle is already deleted at the end of this destructor.
        m_dc.Detach();
        ::SelectObject(m_hDC, m_hOldFont);
        ::SelectObject(m_hDC, m_hOld);
        ::DeleteObject(m_hFont);
        ::DeleteObject(m_hBitmap);
        ::DeleteDC(m_hDC);
    }
    // A copy would hold the same GDI handles, and both destructors would delete them.
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;

    bool IsValid() const { return m_pBits != nullptr; }
    CDC& DC() { return m_dc; }
    HDC Hdc() const { return m_hDC; }
    void Text(int x, int y, const std::string& str, COLORREF clr)
    {
        ::SetTextColor(m_hDC, clr);
        ::TextOutA(m_hDC, x, y, str.c_str(), static_cast<int>(str.size()));
    }
    // Copies the pixels out of the DIB section and hands them to the PNG writer, whose result is
    // the return value. GDI may batch drawing calls, so they are flushed before the memory is read
    // directly.
    bool Save(const std::string& strPath) const
    {
        ::GdiFlush();
        const uint32_t* p = static_cast<const uint32_t*>(m_pBits);
        std::vector<uint32_t> pixels(p, p + static_cast<size_t>(m_cx) * static_cast<size_t>(m_cy));
        // GDI does not keep a meaningful value in the fourth byte of a 32-bit pixel, so it is
        // cleared; what remains is 0x00RRGGBB.
        for (uint32_t& px : pixels)
            px &= 0x00FFFFFF;
        return png_writer::SavePng(strPath, m_cx, m_cy, pixels);
    }

private:
    int m_cx;
    int m_cy;
    HDC m_hDC = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOld = nullptr;
    HFONT m_hFont = nullptr;
    HGDIOBJ m_hOldFont = nullptr;
    void* m_pBits = nullptr;
    CDC m_dc;
};

const int kFieldWidth = 120;
const int kFieldHeight = 22;
// Distance between the left edges of two samples: 120 + 24 = 144 pixels. The gap also gives a
// label room to run past its field.
const int kFieldStep = kFieldWidth + 24;

struct FrameForm
{
    const char* pszFileName;
    const char* pszTitle;
    CRuntimeClass* pThemeClass;
};

// WriteFramePages writes one page per entry, in this order. The file name has neither folder nor
// extension; both are added there.
const FrameForm kForms[] = {
    {"frames_base", "Edit and combo frames, base theme", RUNTIME_CLASS(CExtPaintManager)},
    {"frames_xp", "Edit and combo frames, XP theme", RUNTIME_CLASS(CExtPaintManagerXP)},
    {"frames_office2003", "Edit and combo frames, Office 2003 theme", RUNTIME_CLASS(CExtPaintManagerOffice2003)},
    {"frames_office2007_luna_blue", "Edit and combo frames, Office 2007 Luna-Blue theme (skinned)",
     RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)},
};

// The flags are passed on as they stand to ControlFramePaintData, so the label is the only thing
// that tells the reader of the page which combination was painted.
struct EditState
{
    const char* pszLabel;
    bool bHover, bEnabled, bFocused, bReadOnly;
};
// The number of entries sets the number of columns and so the width of the page. The combo-box
// rows share that width, so kComboStates must not grow longer than this table unless the width is
// computed from both.
const EditState kEditStates[] = {
    {"normal", false, true, false, false},   {"hover", true, true, false, false},
    {"focused", false, true, true, false},   {"hover + focus", true, true, true, false},
    {"read-only", false, true, false, true}, {"disabled", false, false, false, false},
};

struct ComboState
{
    const char* pszLabel;
    bool bHover, bPushed, bEnabled, bButtonLeft;
};
// "dropped" sets hover as well as pushed, and "button left" is the normal state with only the side
// of the button changed, so it can be compared with the first column.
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
    // Creates the frame first, since it is the parent of the other two. None of the windows has
    // WS_VISIBLE, so nothing appears on the screen; they exist to be passed to the painters as
    // owners.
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
        m_pCombo->Create(WS_CHILD | CBS_DROPDOWN, CRect(10, 10, 10 + kFieldWidth, 10 + kFieldHeight), m_pFrame, 1);
        m_pEdit = new CWnd;
        // The edit sample's owner is a plain window of a class registered on the spot, not a real
        // edit control; the frame's look comes from the flags in EditState.
        m_pEdit->Create(AfxRegisterWndClass(0), nullptr, WS_CHILD, CRect(10, 40, 10 + kFieldWidth, 40 + kFieldHeight),
                        m_pFrame, 2);
    }
    ~SampleWindows()
    {
        // Destroying the frame window also destroys its child windows, and an MFC frame window
        // deletes its own object after that, so there is no delete of m_pFrame here.
        if (m_pFrame != nullptr)
            m_pFrame->DestroyWindow();
    }
    SampleWindows(const SampleWindows&) = delete;
    SampleWindows& operator=(const SampleWindows&) = delete;

    // All three stay null when the frame cannot be created, because the constructor then returns
    // before making the children.
    CFrameWnd* m_pFrame = nullptr;
    CComboBox* m_pCombo = nullptr;
    CWnd* m_pEdit = nullptr;
};

// Paints one field at (0, 0) of its own surface, then copies it to the page.
template <class Paint>
void PaintField(Sheet& sheet, int x, int y, Paint paint)
{
    // A separate surface gives the painter the coordinates of a window of its own, starting at (0,
    // 0), and cuts off whatever it draws outside the 120 x 22 field, so one sample cannot spill
    // into its neighbour or its label.
    Sheet field(kFieldWidth, kFieldHeight);
    field.DC().FillSolidRect(0, 0, kFieldWidth, kFieldHeight, RGB(255, 255, 255));
    paint(field.DC(), CRect(0, 0, kFieldWidth, kFieldHeight));
    ::BitBlt(sheet.Hdc(), x, y, kFieldWidth, kFieldHeight, field.Hdc(), 0, 0, SRCCOPY);
}

// Installs the form's theme, paints the edit row and two combo rows through the resulting paint
// manager, and saves the page. Returns false when the theme cannot be installed, the page bitmap
// cannot be made or the file cannot be saved.
bool DrawFramesPage(const FrameForm& form, const std::string& strPath)
{
    // The theme is installed in the global holder, so this has to come before GetPM and before the
    // sample windows are made. It is not undone at the end; the next page installs its own.
    if (!g_PaintManager.InstallTheme(form.pThemeClass))
        return false;
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    SampleWindows windows;
    const int nColumns = static_cast<int>(std::size(kEditStates));
    const int cx = 2 * kMargin + nColumns * kFieldStep;
    // Each row needs three lines above it for heading, label and spacing. With the present
    // constants yEdit is 16 + 48 = 64, yCombo 134, yOwnerless 204 and the page 242 high; its width
    // is 32 + 6 * 144 = 896.
    const int yEdit = kMargin + 3 * kLine;
    const int yCombo = yEdit + kFieldHeight + 3 * kLine;
    const int yOwnerless = yCombo + kFieldHeight + 3 * kLine;
    const int cy = yOwnerless + kFieldHeight + kMargin;
    Sheet sheet(cx, cy);
    if (!sheet.IsValid())
        return false;
    sheet.Text(kMargin, kMargin, std::string(form.pszTitle) + " (" + form.pThemeClass->m_lpszClassName + ")", kInk);

    sheet.Text(kMargin, yEdit - 2 * kLine, "Edit frames (a window inside a frame)", kInk);
    for (int i = 0; i < nColumns; ++i)
    {
        const EditState& s = kEditStates[i];
        const int x = kMargin + i * kFieldStep;
        sheet.Text(x, yEdit - kLine, s.pszLabel, kNote);
        // The lambda captures by reference, which holds because PaintField calls it before
        // returning and does not keep it.
        PaintField(sheet, x, yEdit, [&](CDC& dc, const CRect& rc) {
            CExtPaintManager::ControlFramePaintData data(windows.m_pEdit, rc, true, s.bHover, s.bEnabled, s.bFocused,
                                                         s.bReadOnly);
            pPM->PaintControlFrame(dc, data);
        });
    }
    std::string strComboTitle = "Combo-box frames (a combo box inside a frame)";
    // A theme without a button width does not fail the page; the heading says so, to explain why
    // the frames below may look different from the other themes.
    if (pPM->GetFieldDropDownButtonWidth(windows.m_pCombo) <= 0)
        strComboTitle += " - the theme gives the drop-down button no width yet";
    sheet.Text(kMargin, yCombo - 2 * kLine, strComboTitle, kInk);
    sheet.Text(kMargin, yOwnerless - 2 * kLine, "Combo-box frames without an owner", kInk);
    for (int i = 0; i < static_cast<int>(std::size(kComboStates)); ++i)
    {
        const ComboState& s = kComboStates[i];
        const int x = kMargin + i * kFieldStep;
        // Both rows show the same states: row 0 passes the combo box as the owner, row 1 passes
        // null, so a painter's behaviour without a window can be compared directly below.
        for (int nRow = 0; nRow < 2; ++nRow)
        {
            const int y = nRow == 0 ? yCombo : yOwnerless;
            sheet.Text(x, y - kLine, s.pszLabel, kNote);
            CObject* pOwner = nRow == 0 ? windows.m_pCombo : nullptr;
            PaintField(sheet, x, y, [&](CDC& dc, const CRect& rc) {
                CExtPaintManager::ComboBoxPaintData data(pOwner, rc, s.bHover, s.bPushed, s.bEnabled, s.bButtonLeft);
                pPM->PaintComboFrame(dc, data);
            });
        }
    }
    return sheet.Save(strPath);
}

// The skinned window frame of a real (hidden) window: its caption laid out
// by the theme and painted with the buttons in the given states.
bool DrawSkinnedFramePage(const std::string& strPath)
{
    if (!g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)))
        return false;
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    const int cxWnd = 360, cyWnd = 120;
    CWnd wnd;
    // Without WS_VISIBLE the window stays hidden. It is a local object with a real window behind
    // it, so each return after this point calls DestroyWindow first.
    if (!wnd.CreateEx(WS_EX_CONTEXTHELP, AfxRegisterWndClass(0), "Leilão", WS_OVERLAPPEDWINDOW,
                      CRect(0, 0, cxWnd, cyWnd), nullptr, 0))
        return false;
    // LR_SHARED leaves the icon in the system's hands, so it is not destroyed here.
    HICON hIcon = static_cast<HICON>(::LoadImageA(nullptr, MAKEINTRESOURCEA(32516), IMAGE_ICON, 16, 16, LR_SHARED));
    RECT rcIcon, rcText, rcHelp, rcMinimize, rcMaximize, rcClose;
    // The caption is laid out once, and every sample reuses these rectangles; the samples differ
    // only in the active flag and the button states.
    pPM->NcFrameLayoutCaption(hIcon, "Leilão", DT_VCENTER, rcIcon, rcText, rcHelp, rcMinimize, rcMaximize, rcClose,
                              &wnd, nullptr);
    RECT rcBorders = {}, rcWithCaption = {};
    pPM->NcFrameGetBorders(rcBorders, rcWithCaption, &wnd);
    // The sides and the bottom come from the plain borders, but the top comes from the borders
    // that include the caption, so the client area begins below the caption.
    const RECT rcClient = {rcBorders.left, rcWithCaption.top, cxWnd - rcBorders.right, cyWnd - rcBorders.bottom};

    struct Sample
    {
        const char* pszLabel;
        bool bActive;
        // Button state codes, as the table below uses them: 0 disabled, 1 normal, 2 hot, 3
        // pressed.
        int nHelp, nMinimize, nMaximize, nClose;
    };
    const Sample samples[] = {
        {"active: all buttons normal", true, 1, 1, 1, 1},
        {"active: help disabled, minimize hot, maximize pressed, close hot", true, 0, 2, 3, 2},
        {"inactive: all buttons normal", false, 1, 1, 1, 1},
        {"inactive: close pressed", false, 1, 1, 1, 3},
    };
    const int nRows = static_cast<int>(std::size(samples));
    // Samples stand two to a row, and (nRows + 1) / 2 rounds up so that an odd last one still gets
    // a row. Four samples give 2 rows, a width of 32 + 2 * 376 = 784 and a height of 48 + 2 * 152
    // = 352.
    const int cx = 2 * kMargin + 2 * (cxWnd + kMargin);
    const int cy = kMargin + 2 * kLine + ((nRows + 1) / 2) * (cyWnd + 2 * kLine);
    Sheet sheet(cx, cy);
    if (!sheet.IsValid())
    {
        wnd.DestroyWindow();
        return false;
    }
    sheet.Text(kMargin, kMargin, "Skinned window frame, Office 2007 Luna-Blue theme (the window region outlined)",
               kInk);
    for (int i = 0; i < nRows; ++i)
    {
        const Sample& s = samples[i];
        // Even samples go left, odd ones right. For i = 3, x is 16 + 376 = 392 and y is 48 + 152 +
        // 16 = 216, with the label 16 pixels higher.
        const int x = kMargin + (i % 2) * (cxWnd + kMargin);
        const int y = kMargin + 2 * kLine + (i / 2) * (cyWnd + 2 * kLine) + kLine;
        sheet.Text(x, y - kLine, s.pszLabel, kNote);
        Sheet frame(cxWnd, cyWnd);
        frame.DC().FillSolidRect(0, 0, cxWnd, cyWnd, RGB(255, 255, 255));
        const RECT rcWnd = {0, 0, cxWnd, cyWnd};
        pPM->NcFramePaint(frame.DC(), hIcon, "Leilão", DT_VCENTER | DT_SINGLELINE, rcWnd, rcClient, rcIcon, rcText,
                          rcHelp, rcMinimize, rcMaximize, rcClose, s.bActive, true, false, s.nHelp, s.nMinimize,
                          s.nMaximize, s.nClose, &wnd);
        // Only what the window region keeps is shown.
        HRGN hRegion = pPM->NcFrameGetRegion(rcWnd, &wnd);
        // The region comes in the window's own coordinates, so it is moved to the sample's place
        // before it clips the copy. SelectClipRgn works with a copy, which leaves this handle to
        // be deleted below. Clipping is reset after the copy, or the next label would be cut off;
        // without a region the whole rectangle is copied.
        if (hRegion != nullptr)
        {
            ::OffsetRgn(hRegion, x, y);
            ::SelectClipRgn(sheet.Hdc(), hRegion);
        }
        ::BitBlt(sheet.Hdc(), x, y, cxWnd, cyWnd, frame.Hdc(), 0, 0, SRCCOPY);
        ::SelectClipRgn(sheet.Hdc(), nullptr);
        if (hRegion != nullptr)
            ::DeleteObject(hRegion);
    }
    wnd.DestroyWindow();
    return sheet.Save(strPath);
}

} // namespace

// Writes five pages and returns how many of them failed, 0 meaning that all were written. A failed
// page does not stop the others. The file name is appended directly to strFolder, so the folder
// must end with a separator: "out/" gives "out/frames_base.png".
int WriteFramePages(const std::string& strFolder)
{
    int nProblems = 0;
    const auto report = [&](bool bWritten, const std::string& strPath) {
        if (bWritten)
            std::printf("%s\n", strPath.c_str());
        else
        {
            // The same message covers every reason for a false result: the theme, a window, the
            // bitmap or the file itself.
            std::fprintf(stderr, "theme_gallery: could not write %s\n", strPath.c_str());
            ++nProblems;
        }
    };
    for (const FrameForm& form : kForms)
    {
        const std::string strPath = strFolder + form.pszFileName + ".png";
        report(DrawFramesPage(form, strPath), strPath);
    }
    const std::string strPath = strFolder + "frame_office2007_luna_blue.png";
    report(DrawSkinnedFramePage(strPath), strPath);
    return nProblems;
}

} // namespace theme_gallery
