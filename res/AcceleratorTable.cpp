#include "res/ProgramResources.h"

#include "res/Resource.h"
#include "win/Keyboard.h"

namespace {

// No entry highlights the menu bar when it fires.
constexpr BYTE kKey = FVIRTKEY | FNOINVERT;
constexpr BYTE kCtrl = kKey | FCONTROL;
constexpr BYTE kShift = kKey | FSHIFT;
constexpr BYTE kAlt = kKey | FALT;

// Stored order matters: translation takes the first match, so the second Ctrl+C and the
// second Ctrl+S never fire.
constexpr ACCEL kMainFrame[] = {
    {kCtrl, 'C', ID_EDIT_COPY},         {kCtrl, 'C', ID_FILE_CANCEL_SEARCH},
    {kCtrl, 'D', ID_FILE_DRIVES},       {kCtrl, 'E', ID_FILE_DELETE_FILES},
    {kCtrl, 'L', ID_FILE_SAVE_AS},      {kCtrl, 'N', ID_FILE_NEW},
    {kCtrl, 'O', ID_FILE_OPEN},         {kCtrl, 'P', ID_FILE_PRINT},
    {kCtrl, 'S', ID_FILE_SAVE},         {kCtrl, 'S', ID_FILE_SEARCH},
    {kCtrl, 'V', ID_EDIT_PASTE},        {kAlt, VK_BACK, ID_EDIT_UNDO},
    {kShift, VK_DELETE, ID_EDIT_CUT},   {kKey, VK_F1, ID_HELP},
    {kShift, VK_F1, ID_CONTEXT_HELP},   {kKey, VK_F6, ID_NEXT_PANE},
    {kShift, VK_F6, ID_PREV_PANE},      {kCtrl, VK_INSERT, ID_EDIT_COPY},
    {kShift, VK_INSERT, ID_EDIT_PASTE}, {kCtrl, 'X', ID_EDIT_CUT},
    {kCtrl, 'Z', ID_EDIT_UNDO},
};

constexpr ACCELTABLE kTables[] = {{IDR_MAINFRAME, kMainFrame}};

} // namespace

std::span<const ACCELTABLE> AcceleratorTables() {
    return kTables;
}
