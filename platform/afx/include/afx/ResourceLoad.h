// The framework's access to the registered resources (win/ResourceModule.h).
#pragma once

#include "core/String.h"

// The whole string with that id; FALSE (and an empty string) when there is none.
BOOL AfxLoadString(UINT nID, CString& rString);
