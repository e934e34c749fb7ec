#pragma once
// The simulated host's side of the host calls on the part (hostapi/HostPart.h):
// they are thin functions over one current Part (CurrentPart()), defined in
// HostPart.cpp. Here is what the host itself adds: the current part, and the
// answerers of the interactive calls.
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "framework/CString.h"
#include "hostapi/HostPart.h"
#include "simhost/part/PartModel.h"

// --- the current part ---------------------------------------------------------
// Not exported (a Part must not cross the DLL boundary): simhost.exe and the
// Windows test programs use simhost/HostPartControl.h; natively the part's
// tests and benchmarks use it directly.
Part& CurrentPart();

// Interactive answers. The host is given the chosen entities (positions in
// database order; nullopt = the user cancelled) or the picked point. Without
// an answerer, select_ents and point_proc end as cancelled. Anything an
// answerer throws counts as cancelled (as false for a CommandRunner).
//
// Not exported either: inside simhost.dll the interactive side (simhost/dll/
// HostPart.cpp) installs them as the DLL is loaded; natively the part's tests
// install their own.
using EntityChooser = std::function<std::optional<std::vector<std::size_t>>(const Part& part, const CString& prompt)>;
using PointPicker = std::function<std::optional<p_3d>(const Part& part, const CString& prompt)>;
// Runs a host command started with run_FT_command (after it is recorded);
// returns its result.
using CommandRunner = std::function<bool(Part& part, const CommandRecord& record)>;
void SetEntityChooser(EntityChooser chooser);
void SetPointPicker(PointPicker picker);
void SetCommandRunner(CommandRunner runner);
