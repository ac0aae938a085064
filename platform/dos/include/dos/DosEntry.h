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

// Which file an entry is, as its status was read: a fingerprint of its device, inode, size and
// last-write time, and of what tells it from a copy of it: its birth time, or where the file
// system keeps none its status-change time and its handle (which holds the inode's generation),
// under a key drawn afresh for each run. A file made since in its place, even under a reused
// inode number, or this one written to since, has another; without the key no one can make one
// agree. 0 names no file.
struct CDosFileId {
    static constexpr int BITS = 56;
    static constexpr std::uint64_t MASK = (std::uint64_t{1} << BITS) - 1;
    // Set in the fingerprint where the drive gave nothing that a copy of the file with its size
    // and times could not have too: neither a birth time nor a handle (a FUSE drive whose server
    // gives only sizes and times, as sftp does; a FUSE daemon's handle names a path).
    static constexpr std::uint64_t COPY_PASSES = std::uint64_t{1} << (BITS - 1);

    std::uint64_t m_nFingerprint = 0; // at most MASK

    bool operator==(const CDosFileId&) const = default;
    // Whether a copy of the file, with the same size and times, made in its place would be told
    // from it.
    bool TellsFromCopy() const { return (m_nFingerprint & COPY_PASSES) == 0; }
};

// What an entry's status gives the program.
struct CDosStatus {
    BYTE attrib = 0;
    WORD wr_time = 0;
    WORD wr_date = 0;
    DWORD size = 0;
    CDosFileId file_id;
};
