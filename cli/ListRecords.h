// The companion's standard output: one record for each entry of the duplicate list, in list
// order. A record is the entry's text line (name, date and time, size, directory, separated by
// tabs), with --host-paths a tab and the file's host path after it, ended by a line feed or,
// with --null, a zero byte. Host names may hold tabs and line feeds, never a zero byte: the
// host path is the rest of its record, and only zero-ended records are safe to split.
#pragma once

#include <csignal>
#include <cstdio>

class CObList;

struct CRecordFormat {
    bool m_bHostPaths = false;
    bool m_bNull = false;
};

// False when *pbInterrupted was set before the last record was written, or when a write failed:
// nothing more is written then, and nError holds the host's error. The stream is not flushed.
bool WriteRecords(const CObList& listDuplicates, const CRecordFormat& format, FILE* pStream,
                  const volatile std::sig_atomic_t* pbInterrupted, int& nError);
