/*
 * Holds the texts, images and flags of a two-part tip and leaves its measuring and drawing to a
 * paint manager. Copy construction and operator= both go through Assign, and Clone goes through
 * the archive, so Serialize decides what a clone carries. A new data member therefore has to be
 * added to Empty, Assign and Serialize alike, and to IsEmpty or IsEqual if it counts there.
 * Measure and Paint pick the paint manager in the same way and pass the tip itself to it.
 */
#include "toolkit/theme/core/customize_cmd_screen_tip.h"

#include "toolkit/theme/core/archive_clone.h"
#include "toolkit/theme/core/paint_manager_holder.h"

IMPLEMENT_SERIAL(CExtCustomizeCmdScreenTip, CObject, VERSIONABLE_SCHEMA | 1)

CExtCustomizeCmdScreenTip::CExtCustomizeCmdScreenTip() : m_dwFlags(SCREEN_TIP_SEPARATOR), m_dwFlags2(0) {}

// CObject() is named because MFC's CObject cannot be copied. The flags get their defaults first,
// then Assign overwrites them with the source's.
CExtCustomizeCmdScreenTip::CExtCustomizeCmdScreenTip(const CExtCustomizeCmdScreenTip& other)
    : CObject(), m_dwFlags(SCREEN_TIP_SEPARATOR), m_dwFlags2(0)
{
    Assign(other);
}

CExtCustomizeCmdScreenTip::~CExtCustomizeCmdScreenTip() = default;

CExtCustomizeCmdScreenTip& CExtCustomizeCmdScreenTip::operator=(const CExtCustomizeCmdScreenTip& other)
{
    Assign(other);
    return *this;
}

void CExtCustomizeCmdScreenTip::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    // Both branches must list the same fields in the same order, since the archive holds no field
    // names. The images follow in either direction, because their own Serialize is called with the
    // same archive.
    if (ar.IsStoring())
        ar << m_dwFlags << m_dwFlags2 << m_sCaptionMain << m_sTextMain << m_sCaptionSecondary << m_sTextSecondary;
    else
        ar >> m_dwFlags >> m_dwFlags2 >> m_sCaptionMain >> m_sTextMain >> m_sCaptionSecondary >> m_sTextSecondary;
    m_bmpMain.Serialize(ar);
    m_bmpSecondary.Serialize(ar);
}

void CExtCustomizeCmdScreenTip::Empty()
{
    // This is the state the default constructor gives, so the separator comes back on even if
    // ModifyFlags had removed it.
    m_dwFlags = SCREEN_TIP_SEPARATOR;
    m_dwFlags2 = 0;
    m_sCaptionMain.Empty();
    m_sTextMain.Empty();
    m_sCaptionSecondary.Empty();
    m_sTextSecondary.Empty();
    m_bmpMain.Empty();
    m_bmpSecondary.Empty();
}

bool CExtCustomizeCmdScreenTip::IsEmpty() const
{
    // The flags are left out because a new tip already has the separator bit set and must still
    // count as empty.
    return m_sCaptionMain.IsEmpty() && m_sTextMain.IsEmpty() && m_sCaptionSecondary.IsEmpty() &&
           m_sTextSecondary.IsEmpty() && m_bmpMain.IsEmpty() && m_bmpSecondary.IsEmpty();
}

CExtCustomizeCmdScreenTip* CExtCustomizeCmdScreenTip::Clone() const
{
    return CloneThroughArchiveAs(*this);
}

void CExtCustomizeCmdScreenTip::Assign(const CExtCustomizeCmdScreenTip& other)
{
    if (&other == this)
        return;
    m_dwFlags = other.m_dwFlags;
    m_dwFlags2 = other.m_dwFlags2;
    m_sCaptionMain = other.m_sCaptionMain;
    m_sTextMain = other.m_sTextMain;
    m_sCaptionSecondary = other.m_sCaptionSecondary;
    m_sTextSecondary = other.m_sTextSecondary;
    m_bmpMain = other.m_bmpMain;
    m_bmpSecondary = other.m_bmpSecondary;
}

bool CExtCustomizeCmdScreenTip::IsEqual(const CExtCustomizeCmdScreenTip& other) const
{
    // Flags take part here, so two tips with identical texts differ when only one has the
    // separator: 1 against 0.
    return m_dwFlags == other.m_dwFlags && m_dwFlags2 == other.m_dwFlags2 && m_sCaptionMain == other.m_sCaptionMain &&
           m_sTextMain == other.m_sTextMain && m_sCaptionSecondary == other.m_sCaptionSecondary &&
           m_sTextSecondary == other.m_sTextSecondary;
}

DWORD CExtCustomizeCmdScreenTip::GetFlags() const
{
    return m_dwFlags;
}

DWORD CExtCustomizeCmdScreenTip::ModifyFlags(DWORD dwAdd, DWORD dwRemove)
{
    const DWORD dwOld = m_dwFlags;
    // The removal mask is applied last and wins: old 1, add 2, remove 1 gives 3 & ~1 = 2, and 1 is
    // returned.
    m_dwFlags = (dwOld | dwAdd) & ~dwRemove;
    return dwOld;
}

DWORD CExtCustomizeCmdScreenTip::GetFlags2() const
{
    return m_dwFlags2;
}

DWORD CExtCustomizeCmdScreenTip::ModifyFlags2(DWORD dwAdd, DWORD dwRemove)
{
    const DWORD dwOld = m_dwFlags2;
    m_dwFlags2 = (dwOld | dwAdd) & ~dwRemove;
    return dwOld;
}

// The answer refers to the member itself, so a later SetCaptionMain, Assign or Empty shows through
// it; copy the string to keep the old text. The other text getters work alike.
const CString& CExtCustomizeCmdScreenTip::GetCaptionMain() const
{
    return m_sCaptionMain;
}

void CExtCustomizeCmdScreenTip::SetCaptionMain(LPCTSTR lpszText)
{
    m_sCaptionMain = lpszText != nullptr ? lpszText : "";
}

const CString& CExtCustomizeCmdScreenTip::GetTextMain() const
{
    return m_sTextMain;
}

void CExtCustomizeCmdScreenTip::SetTextMain(LPCTSTR lpszText)
{
    m_sTextMain = lpszText != nullptr ? lpszText : "";
}

const CString& CExtCustomizeCmdScreenTip::GetCaptionSecondary() const
{
    return m_sCaptionSecondary;
}

void CExtCustomizeCmdScreenTip::SetCaptionSecondary(LPCTSTR lpszText)
{
    m_sCaptionSecondary = lpszText != nullptr ? lpszText : "";
}

const CString& CExtCustomizeCmdScreenTip::GetTextSecondary() const
{
    return m_sTextSecondary;
}

void CExtCustomizeCmdScreenTip::SetTextSecondary(LPCTSTR lpszText)
{
    m_sTextSecondary = lpszText != nullptr ? lpszText : "";
}

// Through this overload a caller can alter the image in place, without passing through SetBmpMain.
CExtBitmap& CExtCustomizeCmdScreenTip::GetBmpMain()
{
    return m_bmpMain;
}

const CExtBitmap& CExtCustomizeCmdScreenTip::GetBmpMain() const
{
    return m_bmpMain;
}

void CExtCustomizeCmdScreenTip::SetBmpMain(const CExtBitmap& bmp)
{
    m_bmpMain = bmp;
}

CExtBitmap& CExtCustomizeCmdScreenTip::GetBmpSecondary()
{
    return m_bmpSecondary;
}

const CExtBitmap& CExtCustomizeCmdScreenTip::GetBmpSecondary() const
{
    return m_bmpSecondary;
}

void CExtCustomizeCmdScreenTip::SetBmpSecondary(const CExtBitmap& bmp)
{
    m_bmpSecondary = bmp;
}

CSize& CExtCustomizeCmdScreenTip::Measure(CSize& size, CDC& dc, CExtPaintManager* pPM, CObject* pHelperSrc,
                                          LPARAM lParam) const
{
    // With no theme given, the holder must have a current paint manager, as the result is used at
    // once. Give Paint the same theme as Measure, since another one may need a different size.
    if (pPM == nullptr)
        pPM = g_PaintManager.CurrentPaintManager();
    size = pPM->MeasureScreenTip(dc, *this, pHelperSrc, lParam);
    // The caller's own object is returned, so the call can stand inside an expression; its earlier
    // value is overwritten.
    return size;
}

void CExtCustomizeCmdScreenTip::Paint(CDC& dc, const RECT& rc, CExtPaintManager* pPM, CObject* pHelperSrc,
                                      LPARAM lParam) const
{
    if (pPM == nullptr)
        pPM = g_PaintManager.CurrentPaintManager();
    pPM->PaintScreenTip(dc, rc, *this, pHelperSrc, lParam);
}
