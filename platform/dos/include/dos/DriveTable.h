// Drive letters and the host directories they stand for.
//
// The table is read on first use: the environment variable TWINSCAN_DRIVES, when set, is the
// whole table in the form DosSetDriveTable takes; otherwise c is "/" and the further real
// file systems (block devices and network file systems) that are mounted get d, e, ... in
// mount-point order, with their labels where /dev/disk/by-label names them.
#pragma once

#include "core/Types.h"

#include <string>

// Replaces the table with pszTable: entries separated by ';', each a letter (either case),
// '=', an absolute host path, and optionally '|' and a volume label, e.g.
// "c=/srv/data;d=/mnt/usb|BACKUP_2024". Entries without a letter and '=', with a relative or
// empty path, or whose directory cannot be opened, are ignored, each said once on standard
// error. A letter given more than once takes its last entry, and that entry is named once on
// standard error; the earlier ones are not opened. A path cannot contain ';' or
// '|'. Each root is opened now and held until the table is replaced: the drive is that
// directory, whatever later becomes of its path. A label keeps its first 11 characters that
// are not '.', the DOS form. Listings in use keep the directories they were read from.
// Reading a table also raises the soft limit of open files to the hard limit.
void DosSetDriveTable(const char* pszTable);
// Forgets the table, so that the next use reads it again from the environment or from the
// file systems mounted at that moment (a medium may have come or gone).
void DosReloadDriveTable();
// Bit 0 for drive a, bit 2 for c, ...; a bit for every letter the table maps.
DWORD DosGetLogicalDrives();
// The host directory that is the root of drive chDrive (either case), as the table gives it.
// FALSE when the letter is not mapped; the directory itself may be missing.
BOOL DosGetDriveRoot(char chDrive, std::string& strRoot);
// The drive's volume label as the table gives it; FALSE when it has none.
BOOL DosGetVolumeLabel(char chDrive, std::string& strLabel);
