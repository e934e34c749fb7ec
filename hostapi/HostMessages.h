#pragma once
// The thread message with which a plug-in's dialog ends the host event loop:
// posted with no window (PostMessageW(nullptr, ...)), wParam IDOK or IDCANCEL,
// lParam 0. The host hands it back from get_event as an event of kind 512.
#define WM_DIALOG_DONE 0x8028 // WM_APP + 0x28
static_assert(WM_DIALOG_DONE == 0x8000 + 0x28);
