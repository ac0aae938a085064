// Twinscan's resources as tables. The program registers them once at the start of its main
// function, before the framework looks up its title or any other resource:
//
//     RegisterResourceModule(&ProgramResources());
//
// An explicit call rather than a static initialiser, because the linker leaves out object
// files of a static library that nothing names, and with them their initialisers.
#pragma once

#include "win/ResourceModule.h"

#include <span>

const RESOURCEMODULE& ProgramResources();
// The toolbar strip and the icon, as image resources.
void RegisterProgramImages();

// The parts, each defined in the source named after it.
std::span<const STRINGRESOURCE> StringTable();
std::span<const ACCELTABLE> AcceleratorTables();
std::span<const MENURESOURCE> Menus();
std::span<const DIALOGRESOURCE> Dialogs();
