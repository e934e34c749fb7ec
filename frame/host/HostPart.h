#pragma once
// The host's operations on the current part, as the plug-ins call them: the
// entity list and selection bits, interactive selection and point picking,
// levels, views and planes, the machine group, part files, undo, transforms
// and host commands. simhost.dll exports them; the simulated host's part
// (simhost/part/) implements them. What every argument means:
// docs/host-part.md.
//
// The value types (p_3d, matrix_33, Matrix33, ent, DB_LIST_ENT, sel_mask_type,
// LevelMask, Plane, op_group, FileMergeOptions ...) are the host's, from
// simhost/part/HostTypes.h. The globals are declared with the import
// attribute: data exported from a DLL must be reached through its import.
#include <cstdint>

#include "framework/AfxWin.h"
#include "framework/CString.h"
#include "simhost/dll/SimhostApi.h"
#include "simhost/part/HostTypes.h"

// --- entities -------------------------------------------------------------------
// The start of the entity list (the position of the first entity).
extern SIMHOST_API DB_LIST_ENT* db_start;

// Next entity from *iterator on that carries all of selBits (0: any) and whose
// kind is in kindMask: *entity a copy, *previous its position, *iterator the
// position after it, *ok true; none: *iterator null, *ok false.
SIMHOST_API void get_ent(DB_LIST_ENT** iterator, DB_LIST_ENT** previous, ent* entity, std::uint32_t selBits,
                         long kindMask, bool* ok);

// Lets the user choose entities in the graphics window (a scenario answers
// the prompt "select-geometry"). Returns 0 and *ok true when chosen, 1 and
// *ok false when cancelled. presel 0: the selection starts empty.
SIMHOST_API int select_ents(const XCHAR* prompt, long kindMask, bool* ok, int presel, sel_mask_type* selMask,
                            ent* first, bool multiple);

// Lets the user pick a point (prompt "pick-point"): *point in world
// coordinates, *how 1, *ok true; cancelled: *ok false.
SIMHOST_API void point_proc(const XCHAR* prompt, unsigned char* how, p_3d* point, bool* ok);

// Clears the host's prompt area.
SIMHOST_API void clearprompt();
// Removes the temporary points drawn while picking.
SIMHOST_API void clear_repaint_pts();

// --- selection bits -------------------------------------------------------------
SIMHOST_API long set_clr_sel_bits_all(short set, short clearMatched, short clearOthers, short match, long kindMask,
                                      bool repaint, bool visibleOnly);
SIMHOST_API long set_clr_sel_bits_all_sm(short set, short clearMatched, short clearOthers, short match,
                                         sel_mask_type* mask, bool repaint, bool visibleOnly);
#ifndef SIMHOST_BUILD // inside simhost.dll: simhost/part/HostPart.h has it
inline long set_clr_sel_bits_all_sm(short set, short clearMatched, short clearOthers, short match, sel_mask_type& mask,
                                    bool repaint, bool visibleOnly)
{
    return set_clr_sel_bits_all_sm(set, clearMatched, clearOthers, match, &mask, repaint, visibleOnly);
}
#endif

// --- levels ---------------------------------------------------------------------
SIMHOST_API void set_level_visible(int level, bool visible);
SIMHOST_API void UpdateLevelsManagerAndCounts();

// --- views and planes -----------------------------------------------------------
SIMHOST_API bool get_view_matrix(short view, matrix_33& matrix);
SIMHOST_API bool view_to_view(const p_3d& in, short from, short to, p_3d& out);
SIMHOST_API p_3d view_to_world_pt(const p_3d& point, short view);
SIMHOST_API p_3d world_to_view_pt(const p_3d& point, short view);

// The active plane of each plane type (PlaneType, 0 to 3). Inside simhost.dll
// the class is the part's own (simhost/part/HostPart.h), exported whole.
#ifdef SIMHOST_BUILD
class SIMHOST_API MastercamPlanes;
#else
class SIMHOST_API MastercamPlanes {
public:
    Plane GetActivePlane(int type) const;
    bool SetActivePlane(int type, short view);
    bool SetActivePlane(int type, const Plane& plane);
};
#endif
extern SIMHOST_API MastercamPlanes Planes;

// --- machine group --------------------------------------------------------------
// name null: the current machine group (null when the part has none).
SIMHOST_API op_group* GroupsMachineGroup(const XCHAR* name);

// --- part files -----------------------------------------------------------------
extern SIMHOST_API const XCHAR mc_suffix[]; // ".kpart"
extern SIMHOST_API XCHAR geo_filename[260]; // the current part file's path
SIMHOST_API void UpdateCurrentPartName();
// Lets the user choose a part file (prompt "open-part", starting in the folder
// given in path) and opens it as the current part. Returns 1 with the file's
// path left in path; 0 when cancelled or when the file cannot be opened.
// The third argument (false from the plug-ins) is the host's; not used.
SIMHOST_API int OpenFile(CString& path, CWnd* owner, bool reserved);
SIMHOST_API bool DoFileOpen(const XCHAR* path, bool merge, bool askToSave, int levelMode, bool repaint,
                            FileMergeOptions* options, void* reserved);

// --- undo -----------------------------------------------------------------------
SIMHOST_API void UndoTransStart();
SIMHOST_API void UndoTransCommit();
SIMHOST_API void UndoTransTerminate();

// --- transforms and commands ----------------------------------------------------
SIMHOST_API bool translate_silent(DB_LIST_ENT* list, bool move, int copies, const p_3d& from, const p_3d& to,
                                  int times, short view, bool* result);
SIMHOST_API void rebuild_graphics();
// Asks for the graphics window to be redrawn (gl_real_flush draws it now).
SIMHOST_API void repaint_graphics();
// Runs a host command by name ("DynamicXform": the user moves the selection;
// a scenario answers the prompt "dynamic-xform"). True when it ran.
SIMHOST_API bool run_FT_command(const XCHAR* application, const XCHAR* command);

// --- bounding box ---------------------------------------------------------------
// The box of the entities: params as for the host's own call (the plug-ins
// clear it and set allEntities, visibleOnly and inGraphicsView), out[0..5]:
// x min, x max, y min, y max, z min, z max. The entity array is given as
// `count` list positions (none with allEntities). False, out unchanged, when
// nothing counts. docs/host-part.md has the details.
SIMHOST_API bool MakeBoundingBoxRectangular(BBOX_PARAMS* params, double* out, DB_LIST_ENT* const* entities, int count,
                                            bool clearFirst);
