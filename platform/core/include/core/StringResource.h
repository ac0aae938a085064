// The program's string table, looked up by id as the system looked its strings up in the
// executable. Apart from the window system's other resources (win/ResourceModule.h, which
// registers its modules' strings here), so that a program without windows (the command-line
// companion) has its messages too. The program's table is searched first, then the
// framework's; the tables must outlive their registration.
#pragma once

#include "core/Types.h"

#include <span>

struct STRINGRESOURCE {
    UINT nID;
    LPCSTR lpszText;
};

// Each replaces the table registered before; an empty one leaves no strings of that kind.
void RegisterStringTable(std::span<const STRINGRESOURCE> strings);
void RegisterFrameworkStringTable(std::span<const STRINGRESOURCE> strings);

// nullptr when neither table has a string of that id.
LPCSTR FindStringResource(UINT nID);
