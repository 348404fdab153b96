// The command ids of the window's menu items and accelerators, in one place: the view's actions
// carry them, the frame removes some of them from every menu it opens, the tests find actions by
// them.
#pragma once

enum KuvBefehl : int {
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_SAVE = 57603,
    ID_FILE_PRINT_SETUP = 57606,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_PREVIEW = 57609,
    ID_APP_ABOUT = 57664,
    ID_LOESCHEN = 32784,
    ID_ZUORDNUNG = 32785,
    ID_GEHE_ZU = 32788,
    ID_PROTNR_MERKEN = 32790,
    ID_IMPORTIEREN = 32794,
    ID_SPALTEN_ZURUECKSETZEN = 32797,
};
