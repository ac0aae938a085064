// The open root directories of the drive table. Internal to platform/dos.
#pragma once

// The root of drive chDrive (either case), opened when the table was read; -1 when the letter
// is not mapped. The table owns the descriptor: a caller that keeps a directory opens its own
// from it, so that swapping the host path for a link afterwards changes nothing.
int DosDriveRootFd(char chDrive);
