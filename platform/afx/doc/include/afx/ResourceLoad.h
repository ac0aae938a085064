// The framework's access to the registered string tables (core/StringResource.h).
#pragma once

#include "core/String.h"

// The whole string with that id; FALSE (and an empty string) when there is none.
BOOL AfxLoadString(UINT nID, CString& rString);
// String nIDS with its first "%1" replaced by lpsz1.
void AfxFormatString1(CString& rString, UINT nIDS, LPCSTR lpsz1);
