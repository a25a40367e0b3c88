/*
 * Holds a command's picture and paints it in its states. The normal image is the source: the
 * disabled image is derived from it on demand, and the flag word tells which state images belong
 * to the icon itself and so survive copying, storing and theme changes. The ways to fill an icon
 * start by emptying it and end in OnIconChanged, so that nothing derived from the old picture is
 * left. Painting picks an image through GetStateImage, while the coloured effects work on a
 * temporary 32-bit copy. The paint manager is reached through CExtPmIconServices, and without it
 * the icon falls back on system colours and its own grey rule.
 */
#include "toolkit/base/cmd_icon.h"

#include "toolkit/base/color_arithmetic.h"
#include "toolkit/base/mark_glyphs.h"
#include "toolkit/base/pm_bridge.h"

namespace {

// The paint manager's colour of the marks drawn on glyph icons.
const int kGlyphColorIndex = 1015;

// Lets a negative width or height through, since ResolvePaintSize later turns it into the icon's
// own; a size of 0 is refused here, before that happens.
bool CanPaint(HDC hDC, int cx, int cy)
{
    return hDC != nullptr && cx != 0 && cy != 0;
}

} // namespace

// A cast across to a sibling base: the holder is known as CExtPmHolder and offers the services
// only if its class also derives from CExtPmIconServices. With no holder or no such base the
// result is nullptr, so callers test it.
CExtPmIconServices* CExtPmIconServices::Get()
{
    return dynamic_cast<CExtPmIconServices*>(CExtPmHolder::GetHolder());
}

CExtCmdIcon::CExtCmdIcon(const CExtCmdIcon& other)
{
    AssignFrom(other);
}

CExtCmdIcon& CExtCmdIcon::operator=(const CExtCmdIcon& other)
{
    AssignFrom(other);
    return *this;
}

CExtCmdIcon::~CExtCmdIcon()
{
    // Not the virtual Empty: a derived icon is gone already.
    CExtCmdIcon::Empty();
}

void CExtCmdIcon::AssignFrom(const CExtCmdIcon& other)
{
    // Without this test Empty would wipe the source before it is copied.
    if (&other == this)
        return;
    // Derived state images of the old picture must not survive the new one.
    Empty();
    // Must follow Empty, which sets the word to 0, and precede the tests below. Derived images are
    // not copied; the copy builds its own disabled image when it is first needed.
    m_dwFlags = other.m_dwFlags;
    m_bmpNormal.AssignFrom(other.m_bmpNormal);
    if ((m_dwFlags & ICON_OWN_DISABLED) != 0)
        m_bmpDisabled.AssignFrom(other.m_bmpDisabled);
    if ((m_dwFlags & ICON_OWN_STATE2) != 0)
        m_bmpState2.AssignFrom(other.m_bmpState2);
    if ((m_dwFlags & ICON_OWN_STATE3) != 0)
        m_bmpState3.AssignFrom(other.m_bmpState3);
    OnIconChanged();
}

bool CExtCmdIcon::AssignFromHICON(HICON hIcon, bool bKeepHandle, bool bMaskPathOnly)
{
    Empty();
    if (hIcon == nullptr)
        return false;
    // The pixels are taken before the handle may be destroyed. The handle goes even when the image
    // could not be made, so a caller who passes bKeepHandle false must not use it afterwards in
    // either case.
    const bool bAssigned = m_bmpNormal.AssignFromIcon(hIcon, bMaskPathOnly);
    if (!bKeepHandle)
        ::DestroyIcon(hIcon);
    OnIconChanged();
    return bAssigned && !m_bmpNormal.IsEmpty();
}

bool CExtCmdIcon::AssignFromHBITMAP(HBITMAP hBitmap, COLORREF clrKey, const RECT* pRect, bool bKeepHandle)
{
    Empty();
    if (hBitmap == nullptr)
        return false;
    // Leaving here skips DeleteObject: after a failure the caller still owns the bitmap.
    if (!m_bmpNormal.FromHBITMAP(hBitmap, pRect, false, false))
        return false;
    // The key needs an alpha channel to write to, hence the conversion first. If the conversion
    // fails the image stays without a key and the call still succeeds.
    if (clrKey != COLORREF(-1) && m_bmpNormal.ConvertTo32Bpp())
        m_bmpNormal.ReplaceColorRange(clrKey, 0, 0);
    if (!bKeepHandle)
        ::DeleteObject(hBitmap);
    OnIconChanged();
    return true;
}

bool CExtCmdIcon::IsEmpty() const
{
    return m_bmpNormal.IsEmpty();
}

void CExtCmdIcon::Empty()
{
    // Clearing the flags together with the images keeps them in step: no bit claims an own image
    // that has been dropped.
    m_dwFlags = 0;
    m_bmpNormal.Empty();
    m_bmpDisabled.Empty();
    m_bmpState2.Empty();
    m_bmpState3.Empty();
}

void CExtCmdIcon::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << m_dwFlags;
        m_bmpNormal.Serialize(ar);
        if ((m_dwFlags & ICON_OWN_DISABLED) != 0)
            m_bmpDisabled.Serialize(ar);
        if ((m_dwFlags & ICON_OWN_STATE2) != 0)
            m_bmpState2.Serialize(ar);
        if ((m_dwFlags & ICON_OWN_STATE3) != 0)
            m_bmpState3.Serialize(ar);
        return;
    }
    // Loading mirrors the storing branch step by step. The flag word comes first because it alone
    // tells which state images follow in the archive, so the order and the tests of both branches
    // have to change together.
    Empty();
    DWORD dwFlags = 0;
    ar >> dwFlags;
    m_dwFlags = dwFlags;
    m_bmpNormal.Serialize(ar);
    if ((dwFlags & ICON_OWN_DISABLED) != 0)
        m_bmpDisabled.Serialize(ar);
    if ((dwFlags & ICON_OWN_STATE2) != 0)
        m_bmpState2.Serialize(ar);
    if ((dwFlags & ICON_OWN_STATE3) != 0)
        m_bmpState3.Serialize(ar);
    OnIconChanged();
}

CSize CExtCmdIcon::GetSize() const
{
    return m_bmpNormal.GetSize();
}

// No paint manager is passed in, so nothing is rebuilt here; GetStateImage makes the disabled
// image again when state 1 is next asked for.
void CExtCmdIcon::OnPaintManagerChanged()
{
    SyncStateImages();
}

void CExtCmdIcon::SyncStateImages()
{
    if ((m_dwFlags & ICON_OWN_DISABLED) == 0)
        m_bmpDisabled.Empty();
    if ((m_dwFlags & ICON_OWN_STATE2) == 0)
        m_bmpState2.Empty();
    if ((m_dwFlags & ICON_OWN_STATE3) == 0)
        m_bmpState3.Empty();
}

void CExtCmdIcon::OnIconChanged() {}

void CExtCmdIcon::GenerateDisabledImage(CExtPaintManager* pPM)
{
    if (IsEmpty())
        return;
    // The services are used only when the caller names a paint manager; with pPM nullptr the
    // icon's own rule applies even if a holder is installed.
    CExtPmIconServices* pServices = pPM != nullptr ? CExtPmIconServices::Get() : nullptr;
    if (pServices != nullptr)
    {
        if (pServices->PmGenerateIconDisabledImage(pPM, *this))
            OnIconChanged();
        // A false answer ends it as well: the icon's own rule is not tried after the paint manager
        // has declined.
        return;
    }
    if ((m_dwFlags & ICON_OWN_DISABLED) != 0)
        return;
    // Starts again from the normal image, so that repeated calls do not grey and fade an already
    // faded picture. The 32-bit form is needed before the alpha can be lowered.
    m_bmpDisabled.Empty();
    if (m_bmpDisabled.AssignFrom(m_bmpNormal) && m_bmpDisabled.ConvertTo32Bpp())
    {
        m_bmpDisabled.MakeGrayscale(::GetSysColor(COLOR_BTNFACE));
        m_bmpDisabled.AdjustAlpha(-0.5);
    }
    OnIconChanged();
}

// Unlike OnPaintManagerChanged, this rebuilds the disabled image at once, because the paint
// manager is at hand. Dropping comes first so that no derived image mixed from old system colours
// remains.
void CExtCmdIcon::OnSysColorChange(CExtPaintManager* pPM)
{
    SyncStateImages();
    GenerateDisabledImage(pPM);
}

void CExtCmdIcon::OnSettingChange(CExtPaintManager* pPM, UINT, LPCTSTR)
{
    SyncStateImages();
    GenerateDisabledImage(pPM);
}

void CExtCmdIcon::OnDisplayChange(CExtPaintManager* pPM, INT, int, int)
{
    SyncStateImages();
    GenerateDisabledImage(pPM);
}

void CExtCmdIcon::OnThemeChanged(CExtPaintManager* pPM, WPARAM, LPARAM)
{
    SyncStateImages();
    GenerateDisabledImage(pPM);
}

bool CExtCmdIcon::AssignScaled(const SIZE& size)
{
    if (IsEmpty() || size.cx < 1 || size.cy < 1)
        return false;
    if (GetSize() == CSize(size))
        return true;
    // The state images are scaled along with the normal one because Paint uses the size of the
    // normal image as the source rectangle for whichever image it draws.
    CExtBitmap* const images[] = {&m_bmpNormal, &m_bmpDisabled, &m_bmpState2, &m_bmpState3};
    for (CExtBitmap* pImage : images)
    {
        if (!pImage->IsEmpty() && !pImage->ScaleBox(size.cx, size.cy))
            return false;
    }
    OnIconChanged();
    return true;
}

bool CExtCmdIcon::AssignResized(const CExtCmdIcon& other, const SIZE& size)
{
    if (other.IsEmpty() || size.cx < 1 || size.cy < 1)
        return false;
    // For the icon itself, emptying first would destroy the source, so it is scaled in place.
    if (&other == this)
        return AssignScaled(size);
    Empty();
    AssignFrom(other);
    return AssignScaled(size);
}

// Draws the mark with GDI on a 32-bit section filled with a background colour, then reads the
// section back with that colour as the key, which turns the background transparent. A mark pixel
// of exactly the background colour would vanish too. A null pfnDrawGlyph leaves the plain
// background.
bool CExtCmdIcon::CreateGlyph(CExtPaintManager* pPM, COLORREF clr, COLORREF clrBk, int cx, int cy,
                              void (*pfnDrawGlyph)(HDC, int, int, COLORREF))
{
    if (cx < 1 || cy < 1)
        return false;
    Empty();
    if (clr == COLORREF(-1))
    {
        CExtPmIconServices* pServices = CExtPmIconServices::Get();
        clr = pServices != nullptr ? pServices->PmGetColor(pPM, kGlyphColorIndex, nullptr, 0) : COLORREF(-1);
        // A theme without a glyph colour draws the marks in the button text colour.
        if (clr == COLORREF(-1))
            clr = ::GetSysColor(COLOR_BTNTEXT);
    }
    // Keeps the key apart from the mark: a black mark gets RGB(255, 0, 255) behind it, but a mark
    // of that very colour gets RGB(128, 255, 128). A background given by the caller is not
    // checked.
    if (clrBk == COLORREF(-1))
        clrBk = clr == RGB(255, 0, 255) ? RGB(128, 255, 128) : RGB(255, 0, 255);

    HDC hDC = ::CreateCompatibleDC(nullptr);
    if (hDC == nullptr)
        return false;
    HBITMAP hSection = CreateSection32(hDC, cx, cy);
    if (hSection == nullptr)
    {
        ::DeleteDC(hDC);
        return false;
    }
    HGDIOBJ hOld = ::SelectObject(hDC, hSection);
    HBRUSH hBrush = ::CreateSolidBrush(clrBk);
    const RECT rc = {0, 0, cx, cy};
    ::FillRect(hDC, &rc, hBrush);
    ::DeleteObject(hBrush);
    // For 16 x 16 the drawing starts at (8 - 3, 8 - 3) = (5, 5).
    if (pfnDrawGlyph != nullptr)
        pfnDrawGlyph(hDC, cx / 2 - 3, cy / 2 - 3, clr);
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    // The section has been taken out of the device context by now, as GDI requires before it is
    // deleted. The handle is kept by the callee, so that this method deletes it once on either
    // path.
    if (!AssignFromHBITMAP(hSection, clrBk, nullptr, true))
    {
        ::DeleteObject(hSection);
        return false;
    }
    ::DeleteObject(hSection);
    return true;
}

bool CExtCmdIcon::CreateCheckMarkGlyph(CExtPaintManager* pPM, COLORREF clr, COLORREF clrBk, int cx, int cy)
{
    return CreateGlyph(pPM, clr, clrBk, cx, cy, &DrawCheckMarkGlyph);
}

bool CExtCmdIcon::CreateSquareBulletGlyph(CExtPaintManager* pPM, COLORREF clr, COLORREF clrBk, int cx, int cy)
{
    return CreateGlyph(pPM, clr, clrBk, cx, cy, &DrawSquareBulletGlyph);
}

bool CExtCmdIcon::CreateRoundBulletGlyph(CExtPaintManager* pPM, COLORREF clr, COLORREF clrBk, int cx, int cy)
{
    return CreateGlyph(pPM, clr, clrBk, cx, cy, &DrawRoundBulletGlyph);
}

bool CExtCmdIcon::CreateEmptyGlyph(CExtPaintManager* pPM, COLORREF clr, int cx, int cy)
{
    // Mark and background get the same real colour, so CreateGlyph looks up no default, and with
    // nothing drawn each pixel matches the key.
    if (clr == COLORREF(-1))
        clr = RGB(255, 0, 255);
    return CreateGlyph(pPM, clr, clr, cx, cy, nullptr);
}

HICON CExtCmdIcon::CreateHICON(bool bReplaceSysColors, COLORREF clrKey) const
{
    return IsEmpty() ? nullptr : m_bmpNormal.CreateHICON(bReplaceSysColors, clrKey);
}

// Returns a reference to the icon's own member, not a copy: changing it changes the icon, and
// emptying or reassigning the icon changes what it refers to.
CExtBitmap& CExtCmdIcon::GetStateImage(int nState, CExtPaintManager* pPM)
{
    switch (nState)
    {
    case STATE_DISABLED:
        // The disabled image is built lazily here. If it stays empty, the normal image stands in
        // and the next call tries again.
        if (m_bmpDisabled.IsEmpty() && !m_bmpNormal.IsEmpty())
            GenerateDisabledImage(pPM);
        return m_bmpDisabled.IsEmpty() ? m_bmpNormal : m_bmpDisabled;
    case STATE_2:
        return m_bmpState2.IsEmpty() ? m_bmpNormal : m_bmpState2;
    case STATE_3:
        return m_bmpState3.IsEmpty() ? m_bmpNormal : m_bmpState3;
    default:
        return m_bmpNormal;
    }
}

void CExtCmdIcon::ResolvePaintSize(int& cx, int& cy) const
{
    const CSize size = GetSize();
    if (cx < 0)
        cx = size.cx;
    if (cy < 0)
        cy = size.cy;
}

// cx and cy are changed in place, so the caller goes on with the resolved size. The effects alter
// the copy, and the icon itself stays as it was.
bool CExtCmdIcon::PrepareEffectImage(CExtBitmap& image, HDC hDC, int& cx, int& cy) const
{
    if (!CanPaint(hDC, cx, cy) || IsEmpty())
        return false;
    ResolvePaintSize(cx, cy);
    return image.AssignFrom(m_bmpNormal) && image.ConvertTo32Bpp();
}

void CExtCmdIcon::Paint(CExtPaintManager* pPM, HDC hDC, int x, int y, int cx, int cy, int nState, BYTE nConstantAlpha)
{
    if (nState == STATE_NONE || !CanPaint(hDC, cx, cy) || IsEmpty())
        return;
    ResolvePaintSize(cx, cy);
    // The source rectangle is that of the normal image for all states; cx and cy may differ from
    // it, and the blend then stretches.
    const CSize size = GetSize();
    const CExtBitmap& image = GetStateImage(nState, pPM);
    if (!image.IsEmpty())
        image.AlphaBlend(hDC, x, y, cx, cy, 0, 0, size.cx, size.cy, nConstantAlpha);
}

void CExtCmdIcon::PaintColorized(CExtPaintManager*, HDC hDC, COLORREF clr, int x, int y, int cx, int cy,
                                 BYTE nConstantAlpha)
{
    CExtBitmap imageA;
    if (!PrepareEffectImage(imageA, hDC, cx, cy))
        return;
    const CSize size = GetSize();
    clr = ::GetNearestColor(hDC, clr);
    imageA.AdjustHLS(COLORREF(-1), 0, 0.0, -0.75, 0.0);
    imageA.AdjustHLS(COLORREF(-1), 0, 0.0, 0.75, 0.0);
    imageA.MakeGrayscale(clr);
    CExtBitmap imageB;
    // Copied after the tint, so the highlight has the same hue as the main image. If the copy
    // fails nothing is painted, rather than half of the effect.
    if (!imageB.AssignFrom(imageA))
        return;
    imageB.AdjustHLS(COLORREF(-1), 0, 0.0, 0.75, 0.0);
    // The lighter copy goes first: the main image then covers it except where the one-pixel offset
    // lets it show.
    imageB.AlphaBlend(hDC, x + 1, y + 1, cx, cy, 0, 0, size.cx, size.cy, nConstantAlpha);
    imageA.AlphaBlend(hDC, x, y, cx, cy, 0, 0, size.cx, size.cy, nConstantAlpha);
}

void CExtCmdIcon::PaintGreySilhouette(CExtPaintManager*, HDC hDC, COLORREF, int x, int y, int cx, int cy,
                                      BYTE nConstantAlpha)
{
    CExtBitmap image;
    if (!PrepareEffectImage(image, hDC, cx, cy))
        return;
    const CSize size = GetSize();
    // Black first, then lightness one half without saturation: grey 127.
    image.AdjustHLS(COLORREF(-1), 0, 0.0, -1.0, -1.0);
    image.AdjustHLS(COLORREF(-1), 0, 0.0, 0.5, 0.0);
    image.AlphaBlend(hDC, x, y, cx, cy, 0, 0, size.cx, size.cy, nConstantAlpha);
}

void CExtCmdIcon::PaintTinted(CExtPaintManager*, HDC hDC, COLORREF clr, int x, int y, int cx, int cy,
                              BYTE nConstantAlpha)
{
    CExtBitmap image;
    if (!PrepareEffectImage(image, hDC, cx, cy))
        return;
    const CSize size = GetSize();
    double dHue = 0.0, dSaturation = 0.0, dLightness = 0.0;
    RGBtoHLS(clr, &dHue, &dSaturation, &dLightness);
    // The two calls order their values differently: the second output of RGBtoHLS is the third
    // argument of HLStoRGB. Passing them straight through would swap lightness and saturation.
    image.MakeGrayscale(HLStoRGB(dHue, dLightness, dSaturation));
    image.AlphaBlend(hDC, x, y, cx, cy, 0, 0, size.cx, size.cy, nConstantAlpha);
}

bool CExtCmdIcon::FindUnusedColor(HBITMAP& hBitmap, COLORREF& clrKey, CList<COLORREF, COLORREF>* pColorList,
                                  RGBQUAD** ppSurface) const
{
    return !IsEmpty() && m_bmpNormal.FindUnusedColor(hBitmap, clrKey, pColorList, ppSurface);
}

// An empty rectangle gives a size of 0 and paints nothing. A reversed one gives a negative size,
// which Paint takes as the icon's own: left 10 and right 4 make -6.
void CExtCmdIcon::PaintInRect(CExtPaintManager* pPM, HDC hDC, const RECT& rc, int nState, BYTE nConstantAlpha)
{
    Paint(pPM, hDC, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, nState, nConstantAlpha);
}
