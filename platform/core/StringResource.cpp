#include "core/StringResource.h"

#include <algorithm>

namespace {

std::span<const STRINGRESOURCE> g_strings;
std::span<const STRINGRESOURCE> g_frameworkStrings;

} // namespace

void RegisterStringTable(std::span<const STRINGRESOURCE> strings) {
    g_strings = strings;
}

void RegisterFrameworkStringTable(std::span<const STRINGRESOURCE> strings) {
    g_frameworkStrings = strings;
}

LPCSTR FindStringResource(UINT nID) {
    for (std::span<const STRINGRESOURCE> table : {g_strings, g_frameworkStrings}) {
        const auto it =
            std::find_if(table.begin(), table.end(),
                         [nID](const STRINGRESOURCE& entry) { return entry.nID == nID; });
        if (it != table.end())
            return it->lpszText;
    }
    return nullptr;
}
