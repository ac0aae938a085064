// The fixed-width types and truth values the framework's interfaces are written in.
#pragma once

#include <cstdint>

using BOOL = int;
inline constexpr BOOL FALSE = 0;
inline constexpr BOOL TRUE = 1;

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using LPSTR = char*;
using LPCSTR = const char*;

// An opaque place in a collection; nullptr is "no position".
struct __POSITION {};
using POSITION = __POSITION*;
