// The open root directories of the drive table. Internal to platform/dos.
#pragma once

#include <ctime>

// The root of drive chDrive (either case), opened when the table was read; -1 when the letter
// is not mapped, or while the opening of its root waits for the drive's server (see
// CRootOpening). The table owns the descriptor: a caller that keeps a directory opens its own
// from it, so that swapping the host path for a link afterwards changes nothing.
int DosDriveRootFd(char chDrive);
// Whether a server over a network or a FUSE daemon serves drive chDrive's files, as the mount
// table told when the table was read: the root of such a drive is read where a server that does
// not answer cannot keep the program's thread.
bool DosDriveIsServed(char chDrive);
// The last-write time of drive chDrive's root when it was opened; false while it has no root.
bool DosDriveRootModified(char chDrive, std::time_t& nModified);
