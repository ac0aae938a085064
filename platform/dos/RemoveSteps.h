// The moments between the steps of DosRemove, where a test takes another program's step: a
// race shown without racing. Internal to platform/dos.
#pragma once

#include <functional>

enum class ERemoveStep {
    Checked,    // the file at the name is held and found to be the listed one; nothing moved
    MovedAside, // what was at the name is now in the aside place, not yet checked there
};

// Called with the step, the directory and the name the file is under at that moment: the
// listed name at Checked, the aside place at MovedAside. An empty function stops the calls.
void DosSetRemoveStepHandler(std::function<void(ERemoveStep, int fdDir, const char* pszName)> fn);
