// The hash of a name that the layer's own tables use. Internal to platform/dos.
#pragma once

#include <cstdint>
#include <string_view>

// FNV-1a, 32 bits: cheap for the short names of a directory.
inline std::uint32_t HashName(std::string_view strName) {
    std::uint32_t nHash = 2166136261u;
    for (const char ch : strName) {
        nHash ^= static_cast<unsigned char>(ch);
        nHash *= 16777619u;
    }
    return nHash;
}
