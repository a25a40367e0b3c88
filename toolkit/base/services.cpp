/*
 * Links each slot that Install touches into one intrusive list and walks that list to report on
 * services. ListInstalled and Dump sort their own vectors, so the list itself keeps its order,
 * newest first.
 */
#include "toolkit/base/services.h"

#include <algorithm>

namespace {

CExtServices::Slot* g_pFirstSlot = nullptr; // constant-initialised

} // namespace

void CExtServices::Enlist(Slot& slot)
{
    // A listed slot must not be linked again: its next pointer would then lead back to itself
    // through the head, and the walks below would never end.
    if (slot.m_bListed)
        return;
    slot.m_bListed = true;
    slot.m_pNext = g_pFirstSlot;
    g_pFirstSlot = &slot;
}

std::vector<CString> CExtServices::ListInstalled()
{
    std::vector<CString> names;
    // Uninstalling leaves the slot on the list with a null pointer, so such slots are skipped
    // here, while Dump shows them as default.
    for (const Slot* pSlot = g_pFirstSlot; pSlot != nullptr; pSlot = pSlot->m_pNext)
        if (pSlot->m_pInstalled != nullptr)
            names.emplace_back(pSlot->m_pszName);
    std::sort(names.begin(), names.end(), [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
    return names;
}

CString CExtServices::Dump()
{
    std::vector<const Slot*> slots;
    for (const Slot* pSlot = g_pFirstSlot; pSlot != nullptr; pSlot = pSlot->m_pNext)
        slots.push_back(pSlot);
    std::sort(slots.begin(), slots.end(),
              [](const Slot* a, const Slot* b) { return ::lstrcmpA(a->m_pszName, b->m_pszName) < 0; });
    CString sDump;
    for (const Slot* pSlot : slots)
    {
        sDump += pSlot->m_pszName;
        sDump += pSlot->m_pInstalled != nullptr ? ": installed\n" : ": default\n";
    }
    return sDump;
}
