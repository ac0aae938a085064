// The saved-list stream written out by hand, byte by byte as the format lays it out, for tests
// that hold what the program saves to it without going through the program's archive.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The count (a word below 0xFFFF, else the word 0xFFFF and the count as a 32-bit number, both
// little-endian), then the first line after the record class's description and every further
// one after the known-class tag 0x8001.
std::string SavedListStream(const std::vector<std::string>& arrLines);

// The lengths every save is tried with: the empty list, one entry, the most the format's
// 16-bit generation numbered, one past it, the last counts that fit a word, the first that does
// not, and one well past it.
inline constexpr std::size_t SAVED_LIST_LENGTHS[] = {0, 1, 32764, 32765, 65534, 65535, 70000};
