#include "toolkit/theme/themes/paint_manager_office2010.h"

#include "toolkit/theme/theme_ids.h"

CExtPaintManagerOffice2010_Impl::CExtPaintManagerOffice2010_Impl() = default;

CExtPaintManagerOffice2010_Impl::~CExtPaintManagerOffice2010_Impl() = default;

CExtPaintManagerOffice2010_R1::CExtPaintManagerOffice2010_R1() = default;

CExtPaintManagerOffice2010_R1::~CExtPaintManagerOffice2010_R1() = default;

UINT CExtPaintManagerOffice2010_R1::GetThemeNameResourceId() const
{
    return IDS_EXT_PM_OFFICE2010_R1;
}

CExtPaintManagerOffice2010_R2_Blue::CExtPaintManagerOffice2010_R2_Blue() = default;

CExtPaintManagerOffice2010_R2_Blue::~CExtPaintManagerOffice2010_R2_Blue() = default;

UINT CExtPaintManagerOffice2010_R2_Blue::GetThemeNameResourceId() const
{
    return IDS_EXT_PM_OFFICE2010_R2_BLUE;
}

CExtPaintManagerOffice2010_R2_Silver::CExtPaintManagerOffice2010_R2_Silver() = default;

CExtPaintManagerOffice2010_R2_Silver::~CExtPaintManagerOffice2010_R2_Silver() = default;

UINT CExtPaintManagerOffice2010_R2_Silver::GetThemeNameResourceId() const
{
    return IDS_EXT_PM_OFFICE2010_R2_SILVER;
}

CExtPaintManagerOffice2010_R2_Black::CExtPaintManagerOffice2010_R2_Black() = default;

CExtPaintManagerOffice2010_R2_Black::~CExtPaintManagerOffice2010_R2_Black() = default;

UINT CExtPaintManagerOffice2010_R2_Black::GetThemeNameResourceId() const
{
    return IDS_EXT_PM_OFFICE2010_R2_BLACK;
}
