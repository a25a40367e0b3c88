// A scripted system whose visual styles are on (controls and non-client
// areas, common controls 6) for the frame painter tests: every background
// the painters draw through the visual styles is recorded with its class,
// part, state and rectangle. The system's own entry points come back when
// the script ends.
#pragma once

#include "toolkit/theme/core/ux_theme.h"

#include <string>
#include <vector>

namespace scripted_visual_style {

struct DrawnPart
{
    std::string strClass;
    int nPart;
    int nState;
    RECT rc;
};

class Script
{
public:
    Script();
    ~Script();
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    const std::vector<DrawnPart>& Drawn() const;
    void Reset();
    // The parts of one class, in drawing order.
    std::vector<DrawnPart> DrawnOf(const char* pszClass) const;
    // The region GetThemeBackgroundRegion answers (nullptr: the call fails).
    void SetBackgroundRegion(const RECT* pRect);

private:
    CExtUxTheme::EntryPoints m_saved;
    DWORD m_dwSavedComCtlVersion;
};

} // namespace scripted_visual_style
