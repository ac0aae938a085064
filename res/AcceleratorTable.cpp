#include "res/ProgramResources.h"

#include "res/Resource.h"
#include "win/Keyboard.h"

namespace {

// No entry highlights the menu bar when it fires.
constexpr BYTE VIRT_KEY = FVIRTKEY | FNOINVERT;
constexpr BYTE CTRL_KEY = VIRT_KEY | FCONTROL;
constexpr BYTE SHIFT_KEY = VIRT_KEY | FSHIFT;
constexpr BYTE ALT_KEY = VIRT_KEY | FALT;

// Stored order matters: translation takes the first match, so the second Ctrl+C and the
// second Ctrl+S never fire.
constexpr ACCEL MAIN_FRAME_KEYS[] = {
    {CTRL_KEY, 'C', ID_EDIT_COPY},         {CTRL_KEY, 'C', ID_FILE_CANCEL_SEARCH},
    {CTRL_KEY, 'D', ID_FILE_DRIVES},       {CTRL_KEY, 'E', ID_FILE_DELETE_FILES},
    {CTRL_KEY, 'L', ID_FILE_SAVE_AS},      {CTRL_KEY, 'N', ID_FILE_NEW},
    {CTRL_KEY, 'O', ID_FILE_OPEN},         {CTRL_KEY, 'P', ID_FILE_PRINT},
    {CTRL_KEY, 'S', ID_FILE_SAVE},         {CTRL_KEY, 'S', ID_FILE_SEARCH},
    {CTRL_KEY, 'V', ID_EDIT_PASTE},        {ALT_KEY, VK_BACK, ID_EDIT_UNDO},
    {SHIFT_KEY, VK_DELETE, ID_EDIT_CUT},   {VIRT_KEY, VK_F1, ID_HELP},
    {SHIFT_KEY, VK_F1, ID_CONTEXT_HELP},   {VIRT_KEY, VK_F6, ID_NEXT_PANE},
    {SHIFT_KEY, VK_F6, ID_PREV_PANE},      {CTRL_KEY, VK_INSERT, ID_EDIT_COPY},
    {SHIFT_KEY, VK_INSERT, ID_EDIT_PASTE}, {CTRL_KEY, 'X', ID_EDIT_CUT},
    {CTRL_KEY, 'Z', ID_EDIT_UNDO},
};

constexpr ACCELTABLE TABLES[] = {{IDR_MAINFRAME, MAIN_FRAME_KEYS}};

} // namespace

std::span<const ACCELTABLE> AcceleratorTables() {
    return TABLES;
}
