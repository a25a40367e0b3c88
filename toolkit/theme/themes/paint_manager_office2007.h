// The Office 2007 looks: the skin engine CExtPaintManagerOffice2007_Impl
// (never installed by itself: it has no factory), Release 1, the three
// Release 2 colour schemes, the three Release 3 classes on them and the three
// aliases of the Release 3 classes.
#pragma once

#include "toolkit/theme/themes/paint_manager_office2003.h"

class CExtPaintManagerOffice2007_Impl : public CExtPaintManagerOffice2003
{
    DECLARE_DYNAMIC(CExtPaintManagerOffice2007_Impl)
public:
    ~CExtPaintManagerOffice2007_Impl() override;

    // In high contrast the XP rule, otherwise true.
    bool IsStyleThemed() override;
    // The plain popup shadow (-1).
    COLORREF GetShadowColor() override;
    // Buttons and scroll bars 7 steps of 40 ms, date, duration and spin
    // controls 6, galleries and most ribbon buttons 5; the Release 3 and
    // Office 2010 themes do not animate buttons inside other buttons, the
    // file button and the quick-access buttons. Nothing in high contrast or
    // before Windows 2000.
    const CExtAnimationParameters* GetAnimationParameters(int nAnimationKind, CObject* pHelperSrc,
                                                          const CExtAnimationClient* pClient,
                                                          LPARAM lParam = 0) override;
    // The Office 2003 scheme from the theme's accent colours, then the
    // accent gradients of the skins; each theme maps its own colours after.
    void SetupThemeColors() override;
    // m_clrThemeAccentLight and m_clrThemeAccentDark; always true.
    bool GetThemeAccentColors(COLORREF* pclrLight, COLORREF* pclrAccent) override;

    // Outside high contrast the larger scaled metrics of the look.
    int GetScaledMetric6() override;
    int GetScaledMetric24() override;
    int GetScaledMetric19() override;

    // The theme's light and dark (highlight) accent colours.
    COLORREF m_clrThemeAccentLight;
    COLORREF m_clrThemeAccentDark;
    // Border colours of combo boxes and edits, one per state (entry 0 the
    // normal state).
    COLORREF m_arrClrComboBorder[4];

protected:
    CExtPaintManagerOffice2007_Impl();
};

class CExtPaintManagerOffice2007_R1 : public CExtPaintManagerOffice2007_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2007_R1)
public:
    CExtPaintManagerOffice2007_R1();
    ~CExtPaintManagerOffice2007_R1() override;

    UINT GetThemeNameResourceId() const override;
    // The skin engine's scheme with this theme's colours.
    void SetupThemeColors() override;
    // The base fonts; outside high contrast the third one is 13 pixels high.
    void RecreateRibbonFonts() override;
};

class CExtPaintManagerOffice2007_R2_LunaBlue : public CExtPaintManagerOffice2007_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2007_R2_LunaBlue)
public:
    CExtPaintManagerOffice2007_R2_LunaBlue();
    ~CExtPaintManagerOffice2007_R2_LunaBlue() override;

    UINT GetThemeNameResourceId() const override;
    // The skin engine's scheme with this theme's colours.
    void SetupThemeColors() override;
};

class CExtPaintManagerOffice2007_R2_Obsidian : public CExtPaintManagerOffice2007_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2007_R2_Obsidian)
public:
    CExtPaintManagerOffice2007_R2_Obsidian();
    ~CExtPaintManagerOffice2007_R2_Obsidian() override;

    UINT GetThemeNameResourceId() const override;
    // The skin engine's scheme with this theme's colours.
    void SetupThemeColors() override;
};

class CExtPaintManagerOffice2007_R2_Silver : public CExtPaintManagerOffice2007_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2007_R2_Silver)
public:
    CExtPaintManagerOffice2007_R2_Silver();
    ~CExtPaintManagerOffice2007_R2_Silver() override;

    UINT GetThemeNameResourceId() const override;
    // The skin engine's scheme with this theme's colours.
    void SetupThemeColors() override;
};

class CExtPaintManagerOffice2007_R3_LunaBlue : public CExtPaintManagerOffice2007_R2_LunaBlue
{
    DECLARE_SERIAL(CExtPaintManagerOffice2007_R3_LunaBlue)
public:
    CExtPaintManagerOffice2007_R3_LunaBlue();
    ~CExtPaintManagerOffice2007_R3_LunaBlue() override;

    UINT GetThemeNameResourceId() const override;
};

class CExtPaintManagerOffice2007_R3_Obsidian : public CExtPaintManagerOffice2007_R2_Obsidian
{
    DECLARE_SERIAL(CExtPaintManagerOffice2007_R3_Obsidian)
public:
    CExtPaintManagerOffice2007_R3_Obsidian();
    ~CExtPaintManagerOffice2007_R3_Obsidian() override;

    UINT GetThemeNameResourceId() const override;
};

class CExtPaintManagerOffice2007_R3_Silver : public CExtPaintManagerOffice2007_R2_Silver
{
    DECLARE_SERIAL(CExtPaintManagerOffice2007_R3_Silver)
public:
    CExtPaintManagerOffice2007_R3_Silver();
    ~CExtPaintManagerOffice2007_R3_Silver() override;

    UINT GetThemeNameResourceId() const override;
};

// Aliases of the Release 3 classes.
class CExtPaintManagerOffice2007_Blue : public CExtPaintManagerOffice2007_R3_LunaBlue
{
    DECLARE_SERIAL(CExtPaintManagerOffice2007_Blue)
public:
    CExtPaintManagerOffice2007_Blue();
    ~CExtPaintManagerOffice2007_Blue() override;
};

class CExtPaintManagerOffice2007_Black : public CExtPaintManagerOffice2007_R3_Obsidian
{
    DECLARE_SERIAL(CExtPaintManagerOffice2007_Black)
public:
    CExtPaintManagerOffice2007_Black();
    ~CExtPaintManagerOffice2007_Black() override;
};

class CExtPaintManagerOffice2007_Silver : public CExtPaintManagerOffice2007_R3_Silver
{
    DECLARE_SERIAL(CExtPaintManagerOffice2007_Silver)
public:
    CExtPaintManagerOffice2007_Silver();
    ~CExtPaintManagerOffice2007_Silver() override;
};
