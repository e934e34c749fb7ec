#pragma once
// The host's event wait, as the plug-ins' event loop uses it.
#include <cstddef>
#include <cstdint>

#include "framework/AfxWin.h"
#include "hostapi/HostApi.h"

// Event kinds that get_event hands back.
constexpr std::int32_t MC_EVENT_NONE = 0;
// A dialog of a plug-in is done: the code is the wParam of WM_DIALOG_DONE.
constexpr std::int32_t MC_EVENT_DIALOG_DONE = 512;

// The event record that get_event fills.
struct MCEvent {
    std::int32_t kind = MC_EVENT_NONE;
    std::int32_t code = 0;
};
static_assert(sizeof(MCEvent) == 8 && offsetof(MCEvent, kind) == 0 && offsetof(MCEvent, code) == 4);

// Waits for the next event of the kinds in mask while the host goes on with
// its own work: it runs the thread's messages (every open dialog of ours first
// gets its dialog keys: Tab, Enter, Escape), so the plug-in's dialog handlers
// run nested in this call.
//
// prompt     text for the host's prompt area; null = none (the simulated host
//            has no prompt area and ignores it).
// event      filled with the event; kind MC_EVENT_NONE when there is none.
// mask       the kinds wanted; bit 512 asks for MC_EVENT_DIALOG_DONE: the
//            thread message WM_DIALOG_DONE (0x8028, no window) comes back as
//            kind 512 with its wParam as code. The simulated host has no other
//            kinds; without bit 512 that message is dropped.
// options    (0) and cursor (0, 16 bits): the host's choice of prompt options
//            and mouse cursor; kept by the simulated host, not used.
// picked     set to false: no entity was picked while waiting (the simulated
//            host picks nothing here). May be null.
//
// Returns 0 when an event was filled in, nonzero when the host ended the wait
// (the host is closing, or HostEndWait was called).
HOST_API int get_event(const wchar_t* prompt, MCEvent* event, int mask, int options, short cursor, bool* picked);
