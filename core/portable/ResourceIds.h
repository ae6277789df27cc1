#pragma once
// The client's resources and its menu's commands, by id: resources/DrelkVpn.rc and the
// code include this header, so they are macros, which the resource compiler reads.

#define IDI_APP_ICON 102
#define IDR_PAYLOAD_ZIP 103  // "ZIP": the payload archive, unpacked into the work folder
#define IDR_MAIN_MENU 104    // the tray menu (pop-up 0) and the settings menu (pop-up 1)
#define IDR_SKIN_ZIP 105     // "ZIP": the window kit's skin archive

#define ID_SHOW_WINDOW 40001
#define ID_CHECK_UPDATE 40002
#define ID_EXIT 40003
#define ID_CLEAN_CACHE 40004
