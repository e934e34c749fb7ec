#pragma once
// Read first by every source of the simulated host's part (simhost/part/*.cpp)
// as simhost.dll compiles them (simhost/CMakeLists.txt): the part's classes
// and calls are declared here with the export attribute before the part's own
// headers declare them, so that their one definition is exported from the
// DLL. The plug-ins reach them through frame/host/HostPart.h, simhost.exe
// (the scenario runner) through the part's headers and simhost.dll's import
// library.
#include <functional>
#include <optional>
#include <vector>

#include "simhost/dll/SimhostApi.h"

class SIMHOST_API Matrix33;
class SIMHOST_API LevelMask;
class SIMHOST_API Plane;
class SIMHOST_API LevelLookup;
class SIMHOST_API Part;

#include "frame/host/HostPart.h"
#include "simhost/part/PartModel.h"

// The calls of simhost/part/HostPart.h beyond the plug-ins' own, for the host.
SIMHOST_API Part& CurrentPart();
SIMHOST_API void SetEntityChooser(
    std::function<std::optional<std::vector<std::size_t>>(const Part& part, const CString& prompt)> chooser);
SIMHOST_API void SetPointPicker(std::function<std::optional<p_3d>(const Part& part, const CString& prompt)> picker);
SIMHOST_API void SetCommandRunner(std::function<bool(Part& part, const CommandRecord& record)> runner);
SIMHOST_API bool DoUndo();
// Graphics calls that the part implements (counted in Part::repaintCount; the
// box of MakeBoundingBoxRectangular), exported with the rest.
SIMHOST_API void repaint_graphics();
SIMHOST_API bool MakeBoundingBoxRectangular(BBOX_PARAMS* params, double* out, std::vector<DB_LIST_ENT*>& entities,
                                            bool clearFirst);
SIMHOST_API matrix_33 StandardViewMatrix(short number);
SIMHOST_API bool SameMatrix(const matrix_33& a, const matrix_33& b, double tolerance);
