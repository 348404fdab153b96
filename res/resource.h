// Ids of the dialog templates that carry the captions of printed cell tables. Included by the
// resource script and by the code that looks the templates up.
#pragma once

#define IDD_SEDIMENTATION 5102
#define IDD_TERZAGHI 5103
#define IDD_KALKGEHALT 5104
#define IDD_WASSERDLKB_KENNWERTE 5105
#define IDD_WASSERDLKB_KONSTANT 5106
#define IDD_WASSERDLKB_VERAENDERLICH 5107

#ifdef RC_INVOKED
// The few window styles the script names; values as the platform documents them. The resource
// compiler has no system headers here.
#define WS_CHILD 0x40000000L
#define WS_VISIBLE 0x10000000L
#define WS_CAPTION 0x00C00000L
#define WS_SYSMENU 0x00080000L
#define WS_POPUP 0x80000000L
#define DS_MODALFRAME 0x80L
#define ES_CENTER 0x1L
#endif
