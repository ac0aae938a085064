// The fixed-width types, truth values and plain geometry the framework's interfaces are
// written in.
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

// Points, sizes and rectangles in logical units: what the window system draws with, and
// what a document may keep of its extent without knowing any window.
struct POINT {
    LONG x;
    LONG y;
};

struct SIZE {
    LONG cx;
    LONG cy;
};

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

using LPRECT = RECT*;
using LPPOINT = POINT*;

// An opaque place in a collection; nullptr is "no position".
struct __POSITION {};
using POSITION = __POSITION*;
