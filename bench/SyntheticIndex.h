// A name index as the search of a large disk leaves it, made without touching a disk, so that
// the sorted duplicate list can be timed on more records than a test tree holds.
#pragma once

#include <cstdint>

class CTwinlyDoc;

class CSyntheticIndex {
public:
    // Files nRecords records into the document through AddFile, named as the search of a tree
    // made by twinscan-make-tree would name them (the same mix of names, hence the same group
    // sizes), each run of a few dozen to a few hundred records sharing one directory text as
    // the files of one directory do. The same seed gives the same index.
    static void Fill(CTwinlyDoc& doc, std::uint64_t nRecords, std::uint64_t nSeed);
};
