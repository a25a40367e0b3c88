// The gallery's page of popup-menu frames and tips for one theme form: the
// popup border (a plain menu, a menu in a ribbon-style chain, an application
// menu), the caption band, the tear-off bar, the resize areas, the border
// joining a menu to its button, a tip window's background and screen tips
// with and without images, each labelled.
#include "tools/theme-gallery/theme_gallery.h"

#include "toolkit/theme/core/customize_cmd_screen_tip.h"
#include "toolkit/theme/core/paint_menu_frame.h"

#include <algorithm>

namespace theme_gallery {

namespace {

const int kEdge = 12;

// A popup menu as the frame painters see it.
class CGalleryPopup : public CObject, public CExtPopupMenuFrameThemeServices
{
public:
    CGalleryPopup(DWORD dwStyle, bool bRibbonChain) : m_dwStyle(dwStyle), m_bRibbonChain(bRibbonChain) {}
    DWORD GetPopupMenuStyle() override { return m_dwStyle; }
    bool IsRibbonStyleChain() override { return m_bRibbonChain; }
    bool IsPopupRightToLeft() override { return false; }
    bool IsPopupShadowShown() override { return false; }
    CObject* GetPopupOwnerBar() override { return nullptr; }
    bool IsDefaultItemPainting() override { return true; }

private:
    DWORD m_dwStyle;
    bool m_bRibbonChain;
};

// A 32 x 32 picture: a blue square with a lighter inner square.
void MakeTipImage(CExtBitmap& bmp, int nSide)
{
    bmp.CreateFilled(RGB(40, 90, 200), CSize(nSide, nSide));
    bmp.FillRect(RGB(150, 190, 240), CRect(nSide / 4, nSide / 4, nSide - nSide / 4, nSide - nSide / 4));
}

} // namespace

bool GalleryPage::DrawTipsAndMenuFrames(const ButtonThemePage& page)
{
    if (!BeginPage(page.pThemeClass))
        return false;
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    PageCanvas canvas(900, 640);
    if (!canvas.IsValid())
        return false;
    canvas.Title(kEdge, kEdge,
                 Format("%s: popup-menu frames and tips (%s)", page.pszTitle, page.pThemeClass->m_lpszClassName));

    CDC& dc = canvas.DC();
    auto place = [&](const char* pszLabel, const RECT& rc) { PlaceLabelled(canvas, rc, pszLabel, pszLabel, 16); };

    // Popup borders, the menu's background inside.
    CGalleryPopup plain(0, false);
    CGalleryPopup ribbon(0, true);
    CGalleryPopup app(CExtPopupMenuFrameThemeServices::MENU_STYLE_APPLICATION_MENU, true);
    const struct
    {
        const char* pszLabel;
        CGalleryPopup* pPopup;
    } borders[] = {
        {"border: plain menu", &plain}, {"border: ribbon chain", &ribbon}, {"border: application menu", &app}};
    int x = kEdge;
    for (const auto& b : borders)
    {
        const RECT rc = {x, 60, x + 160, 200};
        canvas.Fill(rc, pPM->GetMenuBackgroundColor(b.pPopup));
        pPM->PaintPopupMenuBorder(dc, rc, b.pPopup);
        place(b.pszLabel, rc);
        x += 190;
    }
    // The border joined to the button above it.
    {
        const RECT rcButton = {x, 60, x + 60, 81};
        const RECT rcWnd = {x, 80, x + 160, 200};
        canvas.Fill(rcButton, pPM->GetColor(2000));
        pPM->PaintPopupMenuBorderAttached(dc, rcWnd, rcButton, 1, &plain);
        place("joined to its button", RECT{x, 60, x + 160, 200});
    }

    // Caption, tear-off bars and resize areas.
    const RECT rcCaption = {kEdge, 240, kEdge + 200, 240 + 24};
    pPM->PaintMenuCaption(dc, rcCaption, "Lances do lote", &ribbon);
    place("caption band", rcCaption);
    const RECT rcTearOff = {kEdge + 230, 240, kEdge + 430, 250};
    pPM->PaintMenuTearOffBar(dc, rcTearOff, false, false, &plain);
    place("tear-off bar", rcTearOff);
    const RECT rcTearOffHover = {kEdge + 460, 240, kEdge + 660, 250};
    pPM->PaintMenuTearOffBar(dc, rcTearOffHover, true, false, &plain);
    place("tear-off bar, hover", rcTearOffHover);
    CGalleryPopup both(CExtPopupMenuFrameThemeServices::MENU_STYLE_RESIZABLE, true);
    CGalleryPopup vertical(CExtPopupMenuFrameThemeServices::MENU_STYLE_RESIZABLE |
                               CExtPopupMenuFrameThemeServices::MENU_STYLE_RESIZABLE_VERT_ONLY,
                           true);
    int nHeight = 0, nGripper = 0;
    pPM->GetMenuResizeAreaSize(nHeight, nGripper, &both);
    const RECT rcBoth = {kEdge, 300, kEdge + 200, 300 + std::max(nHeight, 1)};
    pPM->PaintMenuResizeArea(dc, rcBoth, &both);
    place("resize area", rcBoth);
    pPM->GetMenuResizeAreaSize(nHeight, nGripper, &vertical);
    const RECT rcVertical = {kEdge + 230, 300, kEdge + 430, 300 + std::max(nHeight, 1)};
    pPM->PaintMenuResizeArea(dc, rcVertical, &vertical);
    place("resize area, vertical only", rcVertical);

    // A tip window's background (the classic one when the theme paints none).
    const RECT rcTip = {kEdge, 360, kEdge + 160, 384};
    if (!pPM->PaintTipWindowBackground(dc, rcTip, 0))
    {
        canvas.Fill(rcTip, ::GetSysColor(COLOR_INFOBK));
        const COLORREF clrFrame = pPM->GetColor(COLOR_3DDKSHADOW);
        dc.Draw3dRect(&rcTip, clrFrame, clrFrame);
    }
    COLORREF clrTipText = pPM->GetTipWindowTextColor();
    if (clrTipText == COLORREF(-1))
        clrTipText = pPM->GetColor(COLOR_INFOTEXT);
    canvas.Text(rcTip.left + 4, rcTip.top + 5, "Lance mínimo", clrTipText);
    place("tip window", rcTip);

    // Screen tips: a text alone; caption, text and image; both blocks.
    CExtCustomizeCmdScreenTip tipText, tipImage, tipFull;
    tipText.SetTextMain("Abre o lote selecionado");
    tipImage.SetCaptionMain("Abrir lote");
    tipImage.SetTextMain("Abre o lote selecionado\npara lances.");
    MakeTipImage(tipImage.GetBmpMain(), 32);
    tipFull = tipImage;
    tipFull.SetCaptionSecondary("Ajuda");
    tipFull.SetTextSecondary("Pressione F1 para mais ajuda.");
    MakeTipImage(tipFull.GetBmpSecondary(), 16);
    const struct
    {
        const char* pszLabel;
        const CExtCustomizeCmdScreenTip* pTip;
    } tips[] = {{"screen tip: text", &tipText},
                {"screen tip: caption, text, image", &tipImage},
                {"screen tip: both blocks", &tipFull}};
    x = kEdge + 200;
    for (const auto& t : tips)
    {
        const CSize size = pPM->MeasureScreenTip(dc, *t.pTip);
        const RECT rc = {x, 420, x + size.cx, 420 + size.cy};
        pPM->PaintScreenTip(dc, rc, *t.pTip);
        canvas.SelectFont(PageCanvas::Font::Normal);
        place(t.pszLabel, rc);
        x += size.cx + 40;
    }
    EndPage(canvas);
    return true;
}

} // namespace theme_gallery
