// CExtColorCtrl: the window, its mode table, the mouse gesture, painting and
// the mode interface's shared operations and cell archive.
#include "toolkit/controls/colour/colour_ctrl.h"

#include "toolkit/base/color_arithmetic.h"
#include "toolkit/base/resource_manager.h"
#include "toolkit/controls/colour/colour_ids.h"
#include "toolkit/controls/colour/colour_messages.h"
#include "toolkit/frame/memory_dc.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/screen_depth.h"

#include <algorithm>

// Runs the picker window: sixteen mode objects share it, and layout, painting and mouse gestures
// go to the one at m_nMode. A press or a tracked move passes from WindowProc through
// OnGestureMove, which compares the mode's own colour with m_selClrs and, when they differ,
// notifies the parent and repaints. Colours set by a caller travel the other way, from m_selClrs
// into the mode. RecalcLayout gives a mode its size before its colours, because marker positions
// are worked out from the geometry.
IMPLEMENT_DYNCREATE(CExtColorCtrl, CWnd)

UINT CExtColorCtrl::g_nMsgColorChanged = ::RegisterWindowMessageA(ext_msg_name::kColorCtrlColorChanged);

namespace {

struct ColorModeName
{
    UINT nStringId;
    const char* pszText;
};

// Indexed by mode number, so the order must match the modes array in the constructor. The table is
// one shorter than MODE_COUNT because the last mode, the two-colour comparison, has no name.
const ColorModeName g_colorModeNames[CExtColorCtrl::MODE_COUNT - 1] = {
    {IDS_EXT_COLOR_MODE_BASIC, " basic colors"},
    {IDS_EXT_COLOR_MODE_HSL_MIXER, " hue, saturation and luminance - mixer"},
    {IDS_EXT_COLOR_MODE_HSL_BASIC_HUE, " hue, saturation and luminance - basic hue"},
    {IDS_EXT_COLOR_MODE_HSL_ROLLER, " hue, saturation and luminance - roller"},
    {IDS_EXT_COLOR_MODE_RGB_CUBE, " red, green and blue - cube"},
    {IDS_EXT_COLOR_MODE_RGB_MIXER, " red, green and blue - mixer"},
    {IDS_EXT_COLOR_MODE_GRAYSCALE_MIXER, " gray scale mixer"},
    {IDS_EXT_COLOR_MODE_CMY_CUBE, " cyan, magenta and yellow - cube"},
    {IDS_EXT_COLOR_MODE_CMY_MIXER, " cyan, magenta and yellow - mixer"},
    {IDS_EXT_COLOR_MODE_RED_AXIS, " red axis"},
    {IDS_EXT_COLOR_MODE_GREEN_AXIS, " green axis"},
    {IDS_EXT_COLOR_MODE_BLUE_AXIS, " blue axis"},
    {IDS_EXT_COLOR_MODE_CYAN_AXIS, " cyan axis"},
    {IDS_EXT_COLOR_MODE_MAGENTA_AXIS, " magenta axis"},
    {IDS_EXT_COLOR_MODE_YELLOW_AXIS, " yellow axis"},
};

bool IsColorModeIndex(int mode)
{
    return mode >= 0 && mode < CExtColorCtrl::MODE_COUNT;
}

} // namespace

// ---- the mode interface -----------------------------------------------------

CExtColorCtrl::any_picker_data_t::any_picker_data_t()
    : m_nDragZone(0), m_cx(50), m_cy(50), m_clr(RGB(255, 255, 255)), m_clrRef(RGB(255, 255, 255)), m_fLightness(1.0),
      m_fSaturation(0.0), m_fHue(0.0)
{}

CExtColorCtrl::any_picker_data_t::~any_picker_data_t() = default;

// A client area of 0 x 0 is stored as 1 x 1, so m_cx and m_cy are at least 1 after a layout.
void CExtColorCtrl::any_picker_data_t::Layout(CDC* /*dc*/, CPalette* /*palette*/, int cx, int cy, bool /*keepCells*/)
{
    m_cx = std::max(cx, 1);
    m_cy = std::max(cy, 1);
}

void CExtColorCtrl::any_picker_data_t::OnTrackStop(UINT /*flags*/, int /*x*/, int /*y*/)
{
    m_nDragZone = 0;
}

void CExtColorCtrl::any_picker_data_t::SetRefColor(COLORREF clr)
{
    m_clrRef = clr;
}

// Keeps the RGB and the HLS form of the colour in step. RGBtoHLS fills hue, saturation, lightness,
// while HLStoRGB below takes hue, lightness, saturation, so the arguments must not be copied from
// one call to the other.
void CExtColorCtrl::any_picker_data_t::SetColor(COLORREF clr)
{
    m_clr = clr;
    RGBtoHLS(clr, &m_fHue, &m_fSaturation, &m_fLightness);
}

// The three doubles are kept as given and only m_clr is rounded to 8 bits a channel. Passing that
// m_clr back through SetColor would replace them with values derived from the rounded colour.
void CExtColorCtrl::any_picker_data_t::SetHLS(double hue, double lightness, double saturation)
{
    m_fHue = hue;
    m_fLightness = lightness;
    m_fSaturation = saturation;
    m_clr = HLStoRGB(hue, lightness, saturation);
}

// ---- the cell archive ---------------------------------------------------------

void CExtColorCtrl::SerializeCells(CArchive& ar, cell_array_t& cells)
{
    if (ar.IsStoring())
    {
        ar.WriteCount(static_cast<DWORD_PTR>(cells.GetSize()));
        for (INT_PTR i = 0; i < cells.GetSize(); ++i)
            ar.Write(&cells[i], sizeof(cell_t));
        return;
    }
    const DWORD_PTR nCount = ar.ReadCount();
    // A count above the signed 32-bit range is refused before the old cells are removed, so the
    // array is unchanged in that case.
    if (nCount > 0x7FFFFFFF)
        AfxThrowArchiveException(CArchiveException::genericException);
    // Grown as records arrive: a count the archive cannot back ends at the
    // first short read, not in an allocation of the whole count.
    cells.RemoveAll();
    // The second argument is the growth step, not a size: a count of 5000 makes the array grow by
    // 1024 cells at a time, a count of 10 by 10.
    cells.SetSize(0, static_cast<INT_PTR>(std::min<DWORD_PTR>(nCount, 1024)));
    for (DWORD_PTR i = 0; i < nCount; ++i)
    {
        cell_t cell;
        // On a short read the exception leaves the array with the records read so far; the earlier
        // contents are already gone.
        if (ar.Read(&cell, sizeof cell) != sizeof cell)
            AfxThrowArchiveException(CArchiveException::endOfFile);
        cells.Add(cell);
    }
}

// ---- the control ---------------------------------------------------------------

CExtColorCtrl::CExtColorCtrl(int mode)
    : m_nMode(IsColorModeIndex(mode) ? mode : 0), m_bTracking(false), m_clrBackground(COLORREF(-1))
{
    // White is also the initial m_clr of every mode, so the control and its modes start in
    // agreement.
    m_selClrs.m_clrReference = m_selClrs.m_clrSelected = m_selClrs.m_clrPrevious = RGB(255, 255, 255);
    for (int k = 0; k < 6; ++k)
        m_modeAxis[k].m_nAxis = k;
    // The position here is the public mode number, and g_colorModeNames follows the same order.
    // The array points at members, so the control owns the modes and nothing is deleted through
    // it.
    any_picker_data_t* const modes[MODE_COUNT] = {
        &m_modeBasic,          &m_modeHslPanel, &m_modeHslBasicHue, &m_modeHslRoller, &m_modeRgbCube, &m_modeRgbMixer,
        &m_modeGrayscaleMixer, &m_modeCmyCube,  &m_modeCmyMixer,    &m_modeAxis[0],   &m_modeAxis[1], &m_modeAxis[2],
        &m_modeAxis[3],        &m_modeAxis[4],  &m_modeAxis[5],     &m_modeDiff,
    };
    std::copy(modes, modes + MODE_COUNT, m_arrModes);
    JoinPaintManagerList();
}

CExtColorCtrl::~CExtColorCtrl()
{
    LeavePaintManagerList();
    for (any_picker_data_t* pMode : m_arrModes)
        pMode->FreeResources();
}

CExtColorCtrl::any_picker_data_t* CExtColorCtrl::GetModeData(int mode) const
{
    return IsColorModeIndex(mode) ? m_arrModes[mode] : nullptr;
}

int CExtColorCtrl::GetRenderBitsPerPixel()
{
    return GetThemeScreenBitsPerPixel();
}

// Without a window only m_nMode changes and cached resources go; the layout then waits for
// PreSubclassWindow. With one, the new mode is laid out before Repaint, since painting relies on
// its geometry.
CExtColorCtrl& CExtColorCtrl::SetMode(int mode)
{
    // An index outside the table leaves the mode as it is.
    if (!IsColorModeIndex(mode))
        return *this;
    FreeModeResources();
    m_nMode = mode;
    RecalcLayout(false);
    Repaint();
    return *this;
}

// Unlike a gesture, this leaves m_clrPrevious alone, and it notifies only when asked to and when
// the colour really changes.
void CExtColorCtrl::SetSelectedColor(COLORREF clr, bool notify)
{
    if (clr != m_selClrs.m_clrSelected)
    {
        m_selClrs.m_clrSelected = clr;
        if (notify)
            NotifyColorChanged();
    }
    // Reads the stored selection again instead of using clr: the notification is synchronous, so a
    // colour the parent's handler has set meanwhile is the one the mode gets.
    m_arrModes[m_nMode]->SetColor(m_selClrs.m_clrSelected);
    Repaint();
}

CString CExtColorCtrl::GetModeName(int mode)
{
    CString strName;
    if (mode < 0 || mode >= MODE_COUNT - 1)
        return strName;
    // The built-in English text stands in when the string resource cannot be loaded.
    if (!g_ResourceManager->LoadString(strName, g_colorModeNames[mode].nStringId))
        strName = g_colorModeNames[mode].pszText;
    return strName;
}

CPalette* CExtColorCtrl::ThemePalette()
{
    CExtPaintManager* pPM = GetPaintManager();
    return pPM != nullptr ? &pPM->m_paletteHalftone : nullptr;
}

void CExtColorCtrl::RecalcLayout(bool keepCells)
{
    // Comes before the window test, so a control without a window still drops the cached resources
    // of all its modes.
    if (!keepCells)
        FreeModeResources();
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    CClientDC dc(this);
    any_picker_data_t* pMode = m_arrModes[m_nMode];
    // Layout has to come first: the cube, for one, places its handles in SetColor from the
    // rectangle that Layout computed.
    pMode->Layout(&dc, ThemePalette(), rcClient.Width(), rcClient.Height(), keepCells);
    pMode->SetColor(m_selClrs.m_clrSelected);
    pMode->SetRefColor(m_selClrs.m_clrReference);
}

void CExtColorCtrl::FreeModeResources()
{
    for (any_picker_data_t* pMode : m_arrModes)
        pMode->FreeResources();
}

// Repeated calls with the same value do nothing, so the capture is taken once per gesture. The
// flag is cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once, and the capture is
// released only if this window still holds it.
void CExtColorCtrl::SetTracking(bool on)
{
    if (m_bTracking == on)
        return;
    m_bTracking = on;
    if (on)
        CExtMouseCaptureSink::SetCapture(m_hWnd);
    else if (m_hWnd != nullptr && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

// SendMessage returns only after the parent has handled the change. The parent receives the
// address of the live colour block, whose values change with the next step of a drag.
void CExtColorCtrl::NotifyColorChanged()
{
    if (m_hWnd == nullptr)
        return;
    HWND hWndParent = ::GetParent(m_hWnd);
    if (hWndParent != nullptr)
        ::SendMessage(hWndParent, g_nMsgColorChanged, reinterpret_cast<WPARAM>(m_hWnd),
                      reinterpret_cast<LPARAM>(&m_selClrs));
}

// UpdateWindow paints before returning, so the picture follows a drag instead of waiting until the
// message queue is empty.
void CExtColorCtrl::Repaint()
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    Invalidate(TRUE);
    UpdateWindow();
}

void CExtColorCtrl::DoPaint(CDC& dc, const RECT& rc)
{
    if (::IsRectEmpty(&rc) || !dc.RectVisible(&rc))
        return;
    CPalette* pPalette = ThemePalette();
    CPalette* pOldPalette = nullptr;
    const bool bPaletteTarget = (dc.GetDeviceCaps(RASTERCAPS) & RC_PALETTE) != 0 && pPalette != nullptr;
    if (bPaletteTarget)
    {
        pOldPalette = dc.SelectPalette(pPalette, FALSE);
        dc.RealizePalette();
    }
    {
        // The inner scope destroys the memory DC before the old palette goes back into dc.
        CExtMemoryDC dcMem(&dc, &rc);
        CExtPaintManager* pPM = GetPaintManager();
        bool bPainted = false;
        // The background comes from the first source that applies: the fixed colour, the inherited
        // docker background, then the plain fill below, which also covers a PaintDockerBackground
        // that returns false.
        if (m_clrBackground != COLORREF(-1))
        {
            dcMem.FillSolidRect(&rc, m_clrBackground);
            bPainted = true;
        }
        else if (pPM != nullptr && pPM->IsDockerBackgroundInherited(this))
        {
            // Saving and restoring the DC keeps the exclusion of child areas from affecting the
            // mode's own painting further down.
            const int nSaved = dcMem.SaveDC();
            ExcludeChildAreas(dcMem.GetSafeHdc(), m_hWnd);
            bPainted = pPM->PaintDockerBackground(true, &dcMem, this);
            dcMem.RestoreDC(nSaved);
        }
        if (!bPainted)
            dcMem.FillSolidRect(&rc, pPM != nullptr ? pPM->GetColor(1000, this) : ::GetSysColor(COLOR_3DFACE));
        CPalette* pOldMemPalette = nullptr;
        const bool bPaletteMem = (dcMem.GetDeviceCaps(RASTERCAPS) & RC_PALETTE) != 0 && pPalette != nullptr;
        if (bPaletteMem)
        {
            pOldMemPalette = dcMem.SelectPalette(pPalette, FALSE);
            dcMem.RealizePalette();
        }
        // The mode gets a palette only if the memory DC is a palette device; null tells it to
        // select none.
        m_arrModes[m_nMode]->Paint(&dcMem, bPaletteMem ? pPalette : nullptr);
        if (pOldMemPalette != nullptr)
            dcMem.SelectPalette(pOldMemPalette, FALSE);
    }
    if (pOldPalette != nullptr)
        dc.SelectPalette(pOldPalette, FALSE);
}

// MFC calls this once m_hWnd is attached, both for a created and for a subclassed window, so it is
// the first point where a layout can read the client area.
void CExtColorCtrl::PreSubclassWindow()
{
    CWnd::PreSubclassWindow();
    RecalcLayout(false);
}

// The mode changes its own m_clr and this method detects it by comparison. m_clrPrevious is the
// colour one step back, not the one at the start of the drag: reds of 10, 11 and 12 in turn end
// with 11 as previous.
void CExtColorCtrl::OnGestureMove(UINT flags, int x, int y)
{
    any_picker_data_t* pMode = m_arrModes[m_nMode];
    pMode->OnTrackMove(flags, x, y);
    if (pMode->m_clr == m_selClrs.m_clrSelected)
        return;
    m_selClrs.m_clrPrevious = m_selClrs.m_clrSelected;
    m_selClrs.m_clrSelected = pMode->m_clr;
    NotifyColorChanged();
    Repaint();
}

LRESULT CExtColorCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The cast to short keeps the sign. While the mouse is captured it can be left of the window,
    // and a low word of 0xFFFB must then read as -5, not 65531.
    const int x = static_cast<short>(LOWORD(lParam));
    const int y = static_cast<short>(HIWORD(lParam));
    const UINT flags = static_cast<UINT>(wParam);
    try
    {
        switch (message)
        {
        case WM_LBUTTONDOWN:
        {
            SetTracking(true);
            any_picker_data_t* pMode = m_arrModes[m_nMode];
            // Brings the mode back in line with the selection first, so that the press starts from
            // the colour the control holds.
            if (pMode->m_clr != m_selClrs.m_clrSelected)
            {
                pMode->SetColor(m_selClrs.m_clrSelected);
                Repaint();
            }
            pMode->OnTrackStart(flags, x, y);
            // OnTrackStart may already have changed the mode's colour without telling the control.
            // This call picks that up, so a click without any movement is still reported to the
            // parent.
            OnGestureMove(0, x, y);
            return 0;
        }
        case WM_MOUSEMOVE:
            if (m_bTracking)
                OnGestureMove(flags, x, y);
            return 0;
        case WM_LBUTTONUP:
            SetTracking(false);
            m_arrModes[m_nMode]->OnTrackStop(flags, x, y);
            return 0;
        case WM_CANCELMODE:
        case WM_KILLFOCUS:
        {
            const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
            SetTracking(false);
            return lResult;
        }
        // A key press ends the drag but keeps the colour reached so far.
        case WM_KEYDOWN:
            SetTracking(false);
            return CWnd::WindowProc(message, wParam, lParam);
        case WM_SIZE:
        {
            const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
            // Passing true keeps the cached resources; a mode decides in its Layout whether the
            // new size makes them stale.
            RecalcLayout(true);
            Repaint();
            return lResult;
        }
        case WM_PAINT:
        {
            CPaintDC dc(this);
            CRect rcClient;
            GetClientRect(&rcClient);
            DoPaint(dc, rcClient);
            return 0;
        }
        // Claims the background as erased, because DoPaint fills the whole client area itself and
        // a separate erase would flicker.
        case WM_ERASEBKGND:
            return TRUE;
        case WM_QUERYNEWPALETTE:
            Invalidate();
            return CWnd::WindowProc(message, wParam, lParam);
        case WM_PALETTECHANGED:
        {
            const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
            Invalidate();
            return lResult;
        }
        // These end here and never reach the base class. Where the window class asks for double
        // clicks, the second press of a quick pair arrives as WM_LBUTTONDBLCLK and starts no
        // gesture.
        case WM_KEYUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_MBUTTONDBLCLK:
            return 0;
        case WM_UPDATEUISTATE:
            return 0;
        case WM_SETTEXT:
        case WM_ENABLE:
        {
            const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
            Repaint();
            return lResult;
        }
        case WM_PRINT:
        case WM_PRINTCLIENT:
        {
            // wParam carries the device context to print into; when it is null nothing is drawn.
            if (wParam != 0)
            {
                CRect rcClient;
                GetClientRect(&rcClient);
                DoPaint(*CDC::FromHandle(reinterpret_cast<HDC>(wParam)), rcClient);
            }
            return 1;
        }
        default:
            break;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    catch (...)
    {
        // No C++ exception leaves the window procedure; the message counts as handled with result
        // 0.
        return 0;
    }
}
