// The run-time class records of the theme classes, in one unit: the holder's
// default theme lives here, so every program that installs a theme has all of
// them registered and can create any of them by name. Every class is
// creatable and stored with the versionable schema 1, except the two skin
// engines, which only carry run-time information.
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_native_xp.h"
#include "toolkit/theme/themes/paint_manager_office2003.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/theme/themes/paint_manager_office2010.h"
#include "toolkit/theme/themes/paint_manager_studio.h"
#include "toolkit/theme/themes/paint_manager_xp.h"

IMPLEMENT_SERIAL(CExtPaintManagerXP, CExtPaintManager, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtPaintManagerOffice2003, CExtPaintManagerXP, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtPaintManagerOffice2003NoThemes, CExtPaintManagerOffice2003, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtPaintManagerStudio2005, CExtPaintManagerOffice2003, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtPaintManagerStudio2008, CExtPaintManagerStudio2005, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtPaintManagerStudio2010, CExtPaintManagerStudio2005, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtPaintManagerNativeXP, CExtPaintManager, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_DYNAMIC(CExtPaintManagerOffice2007_Impl, CExtPaintManagerOffice2003)
IMPLEMENT_SERIAL(CExtPaintManagerOffice2007_R1, CExtPaintManagerOffice2007_Impl, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtPaintManagerOffice2007_R2_LunaBlue, CExtPaintManagerOffice2007_Impl, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtPaintManagerOffice2007_R2_Obsidian, CExtPaintManagerOffice2007_Impl, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtPaintManagerOffice2007_R2_Silver, CExtPaintManagerOffice2007_Impl, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtPaintManagerOffice2007_R3_LunaBlue, CExtPaintManagerOffice2007_R2_LunaBlue, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtPaintManagerOffice2007_R3_Obsidian, CExtPaintManagerOffice2007_R2_Obsidian, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtPaintManagerOffice2007_R3_Silver, CExtPaintManagerOffice2007_R2_Silver, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtPaintManagerOffice2007_Blue, CExtPaintManagerOffice2007_R3_LunaBlue, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtPaintManagerOffice2007_Black, CExtPaintManagerOffice2007_R3_Obsidian, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtPaintManagerOffice2007_Silver, CExtPaintManagerOffice2007_R3_Silver, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_DYNAMIC(CExtPaintManagerOffice2010_Impl, CExtPaintManagerOffice2007_Impl)
IMPLEMENT_SERIAL(CExtPaintManagerOffice2010_R1, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtPaintManagerOffice2010_R2_Blue, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtPaintManagerOffice2010_R2_Silver, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtPaintManagerOffice2010_R2_Black, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)

// The holder's default theme: the XP look, else the base class.
CExtPaintManager* CExtPaintManager::CExtPaintManagerAutoPtr::CreateDefaultTheme()
{
    for (CRuntimeClass* pClass : {RUNTIME_CLASS(CExtPaintManagerXP), RUNTIME_CLASS(CExtPaintManager)})
    {
        try
        {
            if (CObject* pObject = pClass->CreateObject())
                return static_cast<CExtPaintManager*>(pObject);
        }
        catch (CException* e)
        {
            e->Delete();
        }
        catch (...)
        {}
    }
    return nullptr;
}
