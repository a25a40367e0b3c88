// CExtLocalResourceHelper: a scope object around the loading of the
// toolkit's own resources (dialog templates, strings, menus). While it lives
// the framework's current resource handle is the module's instance handle
// (where the toolkit's resources are linked), or stays as it is when
// g_bKeepCurrentResourceHandle is set; its destruction puts the saved handle
// back, once.
#pragma once

#include "framework/framework.h"

class CExtLocalResourceHelper
{
public:
    // Off by default: the toolkit's resources come from the module.
    static inline bool g_bKeepCurrentResourceHandle = false;

    CExtLocalResourceHelper() : m_hInstSaved(AfxGetResourceHandle())
    {
        AfxSetResourceHandle(g_bKeepCurrentResourceHandle ? m_hInstSaved : AfxGetInstanceHandle());
    }
    virtual ~CExtLocalResourceHelper() { Restore(); }
    CExtLocalResourceHelper(const CExtLocalResourceHelper&) = delete;
    CExtLocalResourceHelper& operator=(const CExtLocalResourceHelper&) = delete;

    // Puts the saved handle back; later calls do nothing.
    void Restore()
    {
        if (m_bRestored)
            return;
        m_bRestored = true;
        AfxSetResourceHandle(m_hInstSaved);
    }

private:
    HINSTANCE m_hInstSaved;
    bool m_bRestored = false;
};
