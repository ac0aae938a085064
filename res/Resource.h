// The ids of Twinscan's resources: its own commands, menu, accelerators, dialogs and strings,
// next to the framework's standard ids it uses.
#pragma once

#include "afx/AfxRes.h"

enum : UINT {
    IDR_MAINFRAME = 2,
    IDD_ABOUTBOX = 100,
    IDD_SELECT_DRIVES = 101,
    IDC_DRIVE_LIST = 102,
    IDC_DELETE_NAME = 103,
    IDD_DELETE_FILE = 107,
    IDC_YES_TO_ALL = 4,
    IDC_DELETE_HOST = 104,
    IDC_DELETE_COPY_PASSES = 105,
    IDS_FILE_GONE = 200,
    IDS_DRIVE_NOT_ANSWERING = 201,
    IDP_SEARCH_LOSSES = 202,
    IDS_SEARCH_LOSSES_MORE = 203,
    IDS_SEARCH_LOSSES_UNNAMED = 204,

    ID_FILE_SEARCH = 0x8000,
    ID_FILE_DRIVES = 0x8001,
    ID_FILE_CANCEL_SEARCH = 0x8002,
    ID_FILE_DELETE_FILES = 0x8003,
};
