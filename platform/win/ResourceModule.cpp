#include "win/ResourceModule.h"

#include "core/BufferCopy.h"
#include <algorithm>

namespace {

const RESOURCEMODULE* g_pModule = nullptr;

template <class TResource>
const TResource* FindById(std::span<const TResource> resources, UINT nID) {
    auto it = std::find_if(resources.begin(), resources.end(),
                           [nID](const TResource& resource) { return resource.nID == nID; });
    return it == resources.end() ? nullptr : &*it;
}

} // namespace

void RegisterResourceModule(const RESOURCEMODULE* pModule) {
    g_pModule = pModule;
}

LPCSTR FindStringResource(UINT nID) {
    if (!g_pModule)
        return nullptr;
    const STRINGRESOURCE* pString = FindById(g_pModule->strings, nID);
    return pString ? pString->lpszText : nullptr;
}

const ACCELTABLE* FindAcceleratorResource(UINT nID) {
    return g_pModule ? FindById(g_pModule->accelerators, nID) : nullptr;
}

const MENURESOURCE* FindMenuResource(UINT nID) {
    return g_pModule ? FindById(g_pModule->menus, nID) : nullptr;
}

const DLGTEMPLATE* FindDialogResource(UINT nID) {
    const DIALOGRESOURCE* pDialog = g_pModule ? FindById(g_pModule->dialogs, nID) : nullptr;
    return pDialog ? &pDialog->dialog : nullptr;
}

int LoadString(UINT nID, LPSTR lpBuffer, int nBufferMax) {
    if (nBufferMax <= 0)
        return 0;
    const LPCSTR lpszText = FindStringResource(nID);
    return static_cast<int>(
        CopyToBuffer(lpszText ? lpszText : "", lpBuffer, static_cast<std::size_t>(nBufferMax)));
}
