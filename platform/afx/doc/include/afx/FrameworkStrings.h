// The texts of the framework's own messages: the titles of its file dialogs, the messages of a
// failed save or open, and the rest it loads by id (afx/AfxRes.h). The window part registers
// them with its dialogs (afx/FrameworkResources.h); a program without windows registers them
// alone, behind its own table if it has one:
//
//     RegisterFrameworkStringTable(AfxFrameworkStrings());
#pragma once

#include "core/StringResource.h"

std::span<const STRINGRESOURCE> AfxFrameworkStrings();
