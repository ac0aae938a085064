#include "win/ResourceModule.h"

#include "core/BufferCopy.h"
#include <algorithm>

namespace {

const RESOURCEMODULE* g_pModule = nullptr;
const RESOURCEMODULE* g_pFrameworkModule = nullptr;

template <class TResource>
const TResource* FindById(std::span<const TResource> resources, UINT nID) {
    // If an id occurs twice in one table, the first entry wins.
    auto it = std::find_if(resources.begin(), resources.end(),
                           [nID](const TResource& resource) { return resource.nID == nID; });
    return it == resources.end() ? nullptr : &*it;
}

// The program's resource with that id, else the framework's.
template <class TResource>
const TResource* Find(std::span<const TResource> RESOURCEMODULE::*pTable, UINT nID) {
    for (const RESOURCEMODULE* pModule : {g_pModule, g_pFrameworkModule}) {
        // A module that is not registered is skipped, so a lookup works with only one of the two.
        if (const TResource* pResource = pModule ? FindById(pModule->*pTable, nID) : nullptr)
            return pResource;
    }
    return nullptr;
}

} // namespace

void RegisterResourceModule(const RESOURCEMODULE* pModule) {
    g_pModule = pModule;
    RegisterStringTable(pModule ? pModule->strings : std::span<const STRINGRESOURCE>());
}

void RegisterFrameworkResourceModule(const RESOURCEMODULE* pModule) {
    g_pFrameworkModule = pModule;
    RegisterFrameworkStringTable(pModule ? pModule->strings : std::span<const STRINGRESOURCE>());
}

const ACCELTABLE* FindAcceleratorResource(UINT nID) {
    return Find(&RESOURCEMODULE::accelerators, nID);
}

const MENURESOURCE* FindMenuResource(UINT nID) {
    return Find(&RESOURCEMODULE::menus, nID);
}

const DLGTEMPLATE* FindDialogResource(UINT nID) {
    const DIALOGRESOURCE* pDialog = Find(&RESOURCEMODULE::dialogs, nID);
    return pDialog ? &pDialog->dialog : nullptr;
}

int LoadString(UINT nID, LPSTR lpBuffer, int nBufferMax) {
    // This must come before the cast to size_t below, which would turn a negative size into a huge
    // one.
    if (nBufferMax <= 0)
        return 0;
    const LPCSTR lpszText = FindStringResource(nID);
    // An unknown id is handled like an empty text.
    return static_cast<int>(
        CopyToBuffer(lpszText ? lpszText : "", lpBuffer, static_cast<std::size_t>(nBufferMax)));
}
