// The framework's own resources: the texts of its messages (afx/FrameworkStrings.h) and the
// templates of its dialogs. The application object registers them when it is made
// (win/ResourceModule.h), behind the program's, so the program's resources are looked up first.
#pragma once

#include "win/ResourceModule.h"

const RESOURCEMODULE& AfxFrameworkResources();
