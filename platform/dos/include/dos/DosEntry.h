// What every directory search gives: the DOS attribute bits, the results DOS numbered, and
// an entry's status in the DOS forms.
#pragma once

#include "core/Types.h"

#include <cstdint>

inline constexpr unsigned _A_NORMAL = 0x00;
inline constexpr unsigned _A_RDONLY = 0x01;
inline constexpr unsigned _A_HIDDEN = 0x02;
inline constexpr unsigned _A_SYSTEM = 0x04;
inline constexpr unsigned _A_VOLID = 0x08;
inline constexpr unsigned _A_SUBDIR = 0x10;
inline constexpr unsigned _A_ARCH = 0x20;

// Results of find first, find next and the layer's other operations, as DOS numbered them.
inline constexpr unsigned DOS_ERROR_FILE_NOT_FOUND = 2; // the directory holds no match
inline constexpr unsigned DOS_ERROR_PATH_NOT_FOUND = 3; // the directory cannot be searched
inline constexpr unsigned DOS_ERROR_NO_MORE_FILES = 18; // find next passed the last match

// Which file an entry is, as its status was read: a fingerprint, in 56 bits, of its device,
// inode, birth time (where the file system keeps one), size and last-write time, under a key
// drawn afresh for each run. A file made since in its place, even under a reused inode number,
// or this one written to since, has another; without the key no one can make one agree.
// 0 names no file.
struct CDosFileId {
    static constexpr int BITS = 56;
    static constexpr std::uint64_t MASK = (std::uint64_t{1} << BITS) - 1;

    std::uint64_t m_nFingerprint = 0; // at most MASK

    bool operator==(const CDosFileId&) const = default;
};

// What an entry's status gives the program.
struct CDosStatus {
    BYTE attrib = 0;
    WORD wr_time = 0;
    WORD wr_date = 0;
    DWORD size = 0;
    CDosFileId file_id;
};
