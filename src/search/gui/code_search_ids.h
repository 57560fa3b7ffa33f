#pragma once

namespace tavik::gui {

// Control IDs of the Code Search window and its option dialogs.
enum CodeSearchId : int {
    IDC_EXIT = 1,
    IDC_OPTIONS = 1000,
    IDC_RESULTS = 1001,
    IDC_PROGRESS = 1004,
    IDC_SEARCH_NUMBER = 1007,
    IDC_START_SEARCH = 1008,
    IDC_LESS_THAN = 1009,
    IDC_GREATER_THAN = 1010,
    IDC_DIFFERENT_THAN = 1011,
    IDC_EQUALS_TO = 1012,
    IDC_CHANGE_AMOUNT = 1013,
    IDC_BIT_OFF = 1014,
    IDC_SHOW_RESULTS = 1015,
    IDC_BIT_ON = 1016,
    IDC_CONFIRM = 1023,
    IDC_REINITIALIZE = 1031,
    IDC_RESTRICT = 1036,
    IDC_DATA_CHECK = 1044,
    IDC_SAME_AS = 1086,
    IDC_WRITE_DUMP = 1089,
    IDC_OFFLINE = 1090,
    IDC_HISTORY = 1104,
    // Ours: undo and hunt files.
    IDC_UNDO_STEP = 1200,
    IDC_REDO_STEP = 1201,
    IDC_SAVE_HUNT = 1202,
    IDC_OPEN_HUNT = 1203,
};

// Search Options dialog.
enum SearchOptionsId : int {
    IDC_WIDTH_1 = 1000,
    IDC_WIDTH_2 = 1001,
    IDC_START_ADDRESS = 1003,
    IDC_END_ADDRESS = 1004,
    IDC_WIDTH_4 = 1016,
};

// Restrict Search, bit-count and Search History dialogs.
enum SearchDialogId : int {
    IDC_MIN = 1083,
    IDC_MAX = 1084,
    IDC_BIT_COUNT = 1085,
    IDC_HISTORY_LIST = 1103,
    IDC_UPPER_LIMIT = 1106,
};

}  // namespace tavik::gui
