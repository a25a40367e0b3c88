// The gallery page of the world map and the latitude/longitude editor,
// gallery_world_map.png: the four generated images at 1:1, a 300 x 150 map
// (printed through WM_PRINT from a real window) with the cities, the value
// and hover cross-hairs and the hovered zone highlighted with its tip text,
// and the editor in layout modes 0-3 with the body of its drop-down map.
#include "tools/theme-gallery/theme_gallery.h"

#include "toolkit/base/resource_manager.h"
#include "toolkit/pickers/ll_edit_wnd.h"
#include "toolkit/pickers/ll_map_wnd.h"
#include "tools/png/png_writer.h"

#include <string>
#include <vector>

namespace theme_gallery {
namespace {

const int kWorldMargin = 16;

// A map whose tracking state the page sets (hovering shows the hover
// cross-hair).
class CGalleryMapWnd : public CExtLLMapWnd
{
public:
    void Hover(CPoint pt)
    {
        m_nTracking = TRACKING_HOVER;
        m_ptHover = pt;
    }
};

// The four images of the map's resources at 1:1, labelled; answers the y
// below them.
int DrawWorldImages(PageCanvas& canvas, int y)
{
    CExtLLMapWnd loader;
    struct Image
    {
        bool bLarge;
        bool bZones;
        const char* pszLabel;
    } images[] = {
        {true, false, "29722: map image 1000 x 500"},
        {true, true, "29720: zone image 1000 x 500 (nominal zones)"},
    };
    for (const Image& image : images)
    {
        loader.LoadMapImages(image.bLarge, true, false, false);
        const CExtBitmap& bmp = image.bZones ? loader.m_bmpZones : loader.m_bmpMap;
        canvas.Text(kWorldMargin, y, image.pszLabel, kNoteColor);
        y += 18;
        if (bmp.IsEmpty())
            return -1;
        const CSize size = bmp.GetSize();
        bmp.Draw(canvas.Hdc(), kWorldMargin, y, size.cx, size.cy, 0, 0, size.cx, size.cy);
        y += size.cy + 16;
    }
    loader.LoadMapImages(false, true, false, false);
    canvas.Text(kWorldMargin, y, "29723: map image 300 x 150", kNoteColor);
    canvas.Text(kWorldMargin + 340, y, "29721: zone image 300 x 150", kNoteColor);
    y += 18;
    if (loader.m_bmpMap.IsEmpty() || loader.m_bmpZones.IsEmpty())
        return -1;
    loader.m_bmpMap.Draw(canvas.Hdc(), kWorldMargin, y, 300, 150, 0, 0, 300, 150);
    loader.m_bmpZones.Draw(canvas.Hdc(), kWorldMargin + 340, y, 300, 150, 0, 0, 300, 150);
    return y + 150 + 24;
}

bool DrawWorldMapPage(const std::string& strPath)
{
    CWnd host;
    if (!host.CreateEx(
            WS_EX_TOPMOST,
            AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)),
            "mapa", WS_POPUP | WS_VISIBLE, 200, 200, 520, 200, nullptr, nullptr))
        return false;
    if (!InstallTheme(RUNTIME_CLASS(CExtPaintManager)))
        return false;
    auto* pManager = new CExtResourceManager;
    pManager->AllowCustomLang(true);
    pManager->SetLangIdDesired(0x0409);
    g_ResourceManager.InstallResourceManager(pManager);

    // The pointer stays off the windows: a hover would move their points.
    ::SetCursorPos(0, 0);
    PageCanvas canvas(1000 + 2 * kWorldMargin, 1780);
    bool bOk = canvas.IsValid();
    if (bOk)
        canvas.Title(kWorldMargin, kWorldMargin, "World map and latitude/longitude editor (base theme)");
    int y = bOk ? DrawWorldImages(canvas, kWorldMargin + 44) : -1;
    bOk = y > 0;

    if (bOk)
    {
        // A 300 x 150 map: cities, the value at Rio de Janeiro, the pointer
        // over the Pacific with its zone (GMT -10) lit and its tip.
        CGalleryMapWnd map;
        map.m_bShowCityMarkers = true;
        map.m_bHighlightTimeZone = true;
        map.m_bTimeZoneTip = true;
        map.m_bTipShowsTime = true;
        map.m_dtReference = COleDateTime(2026, 12, 14, 12, 0, 0);
        map.m_nTipStyle = 0;
        bOk = map.Create(&host, CRect(0, 0, 300, 150), 1) != FALSE;
        if (bOk)
        {
            map.SetValue(-43.28 * 3600, -22.88 * 3600);
            const CPoint ptHover(map.LongitudeToX(-150 * 3600.0), map.LatitudeToY(-20 * 3600.0));
            map.Hover(ptHover);
            canvas.Text(kWorldMargin, y, "300 x 150 map: cities, value and hover cross-hairs, hovered zone and its tip",
                        kNoteColor);
            y += 18;
            PumpMessagesFor(20);
            PrintWindowInto(canvas, map.GetSafeHwnd(), kWorldMargin, y, PRF_CLIENT | PRF_ERASEBKGND);
            // The tip's text, as the tip window shows it beside the pointer.
            const CString strTip = map.GetZoneTipText(ptHover.x, ptHover.y);
            const CRect rcTip(kWorldMargin + 320, y + ptHover.y - 4, kWorldMargin + 460, y + ptHover.y + 34);
            canvas.Fill(rcTip, RGB(255, 255, 225));
            int yLine = rcTip.top + 2;
            for (int nStart = 0; nStart <= strTip.GetLength();)
            {
                int nEnd = strTip.Find('\n', nStart);
                if (nEnd < 0)
                    nEnd = strTip.GetLength();
                canvas.Text(rcTip.left + 4, yLine, std::string(strTip.Mid(nStart, nEnd - nStart)));
                yLine += 16;
                nStart = nEnd + 1;
            }
            y += 150 + 24;
            map.DestroyWindow();
        }
    }

    if (bOk)
    {
        // The editor in each layout mode.
        for (int nMode = 0; nMode < 4 && bOk; ++nMode)
        {
            CExtLLEditWnd editor;
            bOk = editor.Create(&host, CRect(0, 0, 420, 24), 2) != FALSE;
            if (!bOk)
                break;
            editor.SetLayoutMode(nMode);
            editor.SetValue(-(43 * 3600 + 17 * 60 + 2.5), -(22 * 3600 + 54 * 60 + 46.25));
            canvas.Text(kWorldMargin, y, "editor, layout mode " + std::to_string(nMode), kNoteColor);
            y += 18;
            PumpMessagesFor(20);
            PrintWindowInto(canvas, editor.GetSafeHwnd(), kWorldMargin, y, PRF_CLIENT | PRF_ERASEBKGND);
            y += 24 + 16;
            if (nMode == 0)
            {
                // The body of its drop-down map, as the popup hosts it at the
                // editor's bottom-right corner.
                CExtLLPopupMapMenuWnd popup;
                CExtLLMapWnd& dropped = popup.m_wndMap;
                dropped.CopyFrom(editor);
                dropped.m_bShowCityMarkers = true;
                if (dropped.Create(&host, CRect(0, 0, 300, 150), CExtLLPopupMapMenuWnd::MAP_CONTROL_ID,
                                   CExtLLPopupMapMenuWnd::MAP_CONTROL_STYLE & ~WS_VISIBLE))
                {
                    canvas.Text(kWorldMargin + 440, y - 40, "its drop-down map (the popup's body)", kNoteColor);
                    dropped.ShowWindow(SW_SHOWNA);
                    PumpMessagesFor(20);
                    PrintWindowInto(canvas, dropped.GetSafeHwnd(), kWorldMargin + 440, y - 22,
                                    PRF_CLIENT | PRF_ERASEBKGND);
                    dropped.DestroyWindow();
                }
            }
            editor.DestroyWindow();
        }
    }
    g_ResourceManager.InstallResourceManager(nullptr);
    host.DestroyWindow();
    if (!bOk)
        return false;
    std::vector<uint32_t> pixels(canvas.Bits(), canvas.Bits() + canvas.Width() * canvas.Height());
    return png_writer::SavePng(strPath, canvas.Width(), canvas.Height(), pixels);
}

} // namespace

int WriteWorldMapPages(const std::string& strFolder)
{
    return WriteDrawnPage(strFolder + "gallery_world_map.png", &DrawWorldMapPage);
}

} // namespace theme_gallery
