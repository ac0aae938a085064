/*
 * Maps a pair of type and id to XPM data, so one id can serve several types; only the pointer is
 * stored, and lookup returns that same pointer.
 */
#include "win/ImageResource.h"

#include <map>
#include <utility>

namespace {

std::map<std::pair<UINT, UINT>, const char* const*>& Images() {
    static std::map<std::pair<UINT, UINT>, const char* const*> images;
    return images;
}

} // namespace

void RegisterImageResource(UINT nType, UINT nID, const char* const* ppXpm) {
    Images()[{nType, nID}] = ppXpm;
}

const char* const* FindImageResource(UINT nType, UINT nID) {
    auto it = Images().find({nType, nID});
    return it == Images().end() ? nullptr : it->second;
}
