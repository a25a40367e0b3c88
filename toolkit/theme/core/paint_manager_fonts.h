// The themes' fonts come from the system's non-client metrics (the menu font
// and the small-caption font), so that the toolkit follows the user's desktop
// settings. CExtUiFontSystem is where they read the system; a test installs
// one of its own to script other metrics or installed families.
#pragma once

#include "framework/framework.h"

// NONCLIENTMETRICS with the padded-border field, the form the fonts read.
constexpr UINT kNonClientMetricsSize = 344;

class CExtUiFontSystem
{
public:
    virtual ~CExtUiFontSystem() = default;

    // SPI_GETNONCLIENTMETRICS into a record whose size field is
    // kNonClientMetricsSize; false when the system does not answer.
    virtual bool GetNonClientMetrics(NONCLIENTMETRICSA& ncm);
    // Whether a font family of that face is installed (case ignored).
    virtual bool IsFontFamilyInstalled(LPCTSTR lpszFaceName);
    // A new font, nullptr when the system makes none.
    virtual HFONT CreateFont(const LOGFONT& lf);

    // The one in use: the system's unless a test installed its own.
    static CExtUiFontSystem& Get();
    // Installs pSystem (nullptr: the system's own); answers the previous one.
    static CExtUiFontSystem* Install(CExtUiFontSystem* pSystem);
};

// A new font from the system's non-client metrics: the small-caption font
// when bSmallCaption, else the menu font, whose face becomes the resource
// manager's user-interface face when that is installed, or "Tahoma" when
// bTahomaWhenNoFace and "Tahoma" is installed. Both get the character set of
// the screen. nullptr when the metrics cannot be read. The caller owns it.
HFONT CreateUiFontFromMetrics(bool bTahomaWhenNoFace, bool bSmallCaption);
