#include "toolkit/text/text_services.h"

namespace {

CExtTextServices* g_pTextServices = nullptr; // constant-initialised: usable during start-up

} // namespace

CExtTextServices* CExtTextServices::GetProvider()
{
    return g_pTextServices;
}

CExtTextServices* CExtTextServices::SetProvider(CExtTextServices* pProvider)
{
    CExtTextServices* pBefore = g_pTextServices;
    g_pTextServices = pProvider;
    return pBefore;
}

CExtTextServices::~CExtTextServices()
{
    if (g_pTextServices == this)
        g_pTextServices = nullptr;
}
