#include "win/ImageResource.h"

#include <unordered_map>

namespace {

std::unordered_map<UINT, const char* const*>& Images() {
    static std::unordered_map<UINT, const char* const*> images;
    return images;
}

} // namespace

void RegisterImageResource(UINT nID, const char* const* ppXpm) { Images()[nID] = ppXpm; }

const char* const* FindImageResource(UINT nID) {
    auto it = Images().find(nID);
    return it == Images().end() ? nullptr : it->second;
}
