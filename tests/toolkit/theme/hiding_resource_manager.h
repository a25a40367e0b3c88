// What the skin-loading tests share: a resource manager that hides chosen
// resources, installed for one test.
#pragma once

#include "toolkit/base/resource_manager.h"

#include <set>
#include <utility>

// A resource manager that does not find the listed resource numbers.
class CHidingResourceManager : public CExtResourceManager
{
public:
    explicit CHidingResourceManager(std::set<UINT> setHidden) : m_setHidden(std::move(setHidden)) {}
    HINSTANCE FindResourceHandle(LPCTSTR lpszResourceType, LPCTSTR lpszResourceName, WORD* pLangIdOut,
                                 HRSRC* phResourceOut) override
    {
        if (IS_INTRESOURCE(lpszResourceName) &&
            m_setHidden.count(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpszResourceName))) != 0)
            return nullptr;
        return CExtResourceManager::FindResourceHandle(lpszResourceType, lpszResourceName, pLangIdOut, phResourceOut);
    }

private:
    std::set<UINT> m_setHidden;
};

// Installs a resource manager for one test, the default one again after.
class ScopedResourceManager
{
public:
    explicit ScopedResourceManager(CExtResourceManager* pManager)
    {
        g_ResourceManager.InstallResourceManager(pManager);
    }
    ~ScopedResourceManager() { g_ResourceManager.InstallResourceManager(nullptr); }
};
