/*
 * Gathers the four resource tables into one module, built on the first call.
 */
#include "res/ProgramResources.h"

const RESOURCEMODULE& ProgramResources() {
    static const RESOURCEMODULE module{StringTable(), AcceleratorTables(), Menus(), Dialogs()};
    return module;
}
