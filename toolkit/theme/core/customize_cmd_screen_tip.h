// CExtCustomizeCmdScreenTip: the screen tip of a command, a small value
// object: a caption and a text for the main part, a caption and a text for
// the secondary part, an image for each part and two flag words (bit 0 of
// the first: a separator line between the two parts). The installed theme
// measures and paints it (CExtPaintManager::MeasureScreenTip and
// PaintScreenTip). It lives with the theme because the theme and the popup
// windows read it; command-tree nodes of the tool bars carry it.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/bitmap.h"

class CExtPaintManager;

class CExtCustomizeCmdScreenTip : public CObject
{
    DECLARE_SERIAL(CExtCustomizeCmdScreenTip)
public:
    // Flag bit 0: a separator between the main and the secondary part.
    enum : DWORD
    {
        SCREEN_TIP_SEPARATOR = 0x00000001,
    };

    CExtCustomizeCmdScreenTip();
    CExtCustomizeCmdScreenTip(const CExtCustomizeCmdScreenTip& other);
    ~CExtCustomizeCmdScreenTip() override;
    CExtCustomizeCmdScreenTip& operator=(const CExtCustomizeCmdScreenTip& other);

    // DWORD flags, DWORD second flags, the four texts (main caption, main
    // text, secondary caption, secondary text), then both images.
    void Serialize(CArchive& ar) override;

    // Flags back to 1 and 0, texts and images emptied.
    virtual void Empty();
    // All four texts and both images are empty (the flags do not count).
    virtual bool IsEmpty() const;
    // A new tip of the same run-time class, stored and loaded through an
    // archive in memory; nullptr on any failure.
    virtual CExtCustomizeCmdScreenTip* Clone() const;
    virtual void Assign(const CExtCustomizeCmdScreenTip& other);
    // Flags and texts equal; the images are not compared.
    virtual bool IsEqual(const CExtCustomizeCmdScreenTip& other) const;
    virtual DWORD GetFlags() const;
    // Flags = (old | add) & ~remove; answers the old flags.
    virtual DWORD ModifyFlags(DWORD dwAdd, DWORD dwRemove = 0);
    virtual DWORD GetFlags2() const;
    virtual DWORD ModifyFlags2(DWORD dwAdd, DWORD dwRemove = 0);
    // The setters take nullptr as an empty text.
    virtual const CString& GetCaptionMain() const;
    virtual void SetCaptionMain(LPCTSTR lpszText);
    virtual const CString& GetTextMain() const;
    virtual void SetTextMain(LPCTSTR lpszText);
    virtual const CString& GetCaptionSecondary() const;
    virtual void SetCaptionSecondary(LPCTSTR lpszText);
    virtual const CString& GetTextSecondary() const;
    virtual void SetTextSecondary(LPCTSTR lpszText);
    virtual CExtBitmap& GetBmpMain();
    virtual const CExtBitmap& GetBmpMain() const;
    virtual void SetBmpMain(const CExtBitmap& bmp);
    virtual CExtBitmap& GetBmpSecondary();
    virtual const CExtBitmap& GetBmpSecondary() const;
    virtual void SetBmpSecondary(const CExtBitmap& bmp);
    // The size the theme (nullptr: the installed one) gives the tip.
    virtual CSize& Measure(CSize& size, CDC& dc, CExtPaintManager* pPM = nullptr, CObject* pHelperSrc = nullptr,
                           LPARAM lParam = 0) const;
    virtual void Paint(CDC& dc, const RECT& rc, CExtPaintManager* pPM = nullptr, CObject* pHelperSrc = nullptr,
                       LPARAM lParam = 0) const;

protected:
    DWORD m_dwFlags;
    DWORD m_dwFlags2;
    CString m_sCaptionMain;
    CString m_sTextMain;
    CString m_sCaptionSecondary;
    CString m_sTextSecondary;
    CExtBitmap m_bmpMain;
    CExtBitmap m_bmpSecondary;
};
