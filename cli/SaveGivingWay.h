// A save that gives way to Ctrl+C even while it waits for a drive that does not answer.
//
// A save to a network or FUSE drive whose server has stopped waits inside the kernel, where
// only the end of the process reaches it: Ctrl+C's handler would never run on the thread that
// waits. So the save runs with Ctrl+C held back from its thread, and a thread of its own takes
// it: the cancel goes the usual way (the flag, the list not taken, its temporary file removed)
// whenever the save comes back within a quarter of a second; otherwise the companion says so
// and ends at once, with status 130. The file saved to is then untouched, as it is replaced
// only once the new list is whole; a temporary file made on the drive that stopped may stay.
#pragma once

#include <functional>

class CSaveGivingWay {
public:
    // Runs fnSave on this thread and gives back what it gives; pszPath names the file in the
    // message said when the save does not give way.
    static int Run(const std::function<int()>& fnSave, const char* pszPath);
    // Called by the handler of SIGINT, which has set the interrupted flag: async-signal-safe.
    static void OnInterrupt();
};
