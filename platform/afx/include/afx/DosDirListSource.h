// The drives and directory listings that list boxes show (LB_DIR), taken from the DOS view of
// the file system. The window system cannot reach the disks itself; the framework hands it
// this source at start-up.
#pragma once

// Registers the source with the window system; idempotent.
void AfxRegisterDosDirListSource();
