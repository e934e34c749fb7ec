#pragma once
// The host's operations on the current part: the entity list and selection
// bits, interactive selection and point picking, levels, views and planes,
// the machine group, part files, undo, transforms and host commands, the
// bounding box. simhost.dll exports them; the simulated host's part
// (simhost/part/) implements them. What every argument means:
// docs/host-part.md.
//
// The value types (p_3d, matrix_33, Matrix33, ent, DB_LIST_ENT, sel_mask_type,
// LevelMask, Plane, op_group, FileMergeOptions ...) are in HostTypes.h. The
// globals are declared with the import attribute: data exported from a DLL
// must be reached through its import.
//
// Nothing thrown leaves a host call: a call that fails inside the host (out
// of memory, a file that cannot be read) gives the failure result written at
// it ("Failure: ...").
#include <cstddef>
#include <cstdint>

#include "framework/CString.h"
#include "hostapi/HostApi.h"
#include "hostapi/HostTypes.h"

// --- entities -------------------------------------------------------------------
// The start of the entity list: always the position of the first entity
// (also when the part is empty, where get_ent then finds nothing).
extern HOST_API DB_LIST_ENT* db_start;

// Next entity from *iterator on that carries all of selBits (0: any) and is of
// a kind in kindMask. Found: *entity is a copy of it, *previous its list
// position, *iterator the position after it, *ok true. Not found: *iterator
// null, *ok false, *entity unchanged. A null *iterator finds nothing.
// Failure: as not found.
HOST_API void get_ent(DB_LIST_ENT** iterator, DB_LIST_ENT** previous, ent* entity, std::uint32_t selBits, long kindMask,
                      bool* ok);

// Lets the user choose entities in the graphics window (a scenario answers
// the prompt "select-geometry"). presel 0: the selection (bit 4) starts
// empty; 1: chosen entities are added to it. Only entities of a kind in
// kindMask, on visible levels and (with selMask) within its kinds and levels
// become selected. first: filled with the first entity selected, when not
// null. multiple false: only the first chosen entity counts. Returns 0 and
// *ok true when the choice was made (even an empty one); 1 and *ok false when
// cancelled, and then nothing changes. Failure: as cancelled.
HOST_API int select_ents(const XCHAR* prompt, long kindMask, bool* ok, int presel, sel_mask_type* selMask, ent* first,
                         bool multiple);

// Lets the user pick a point (prompt "pick-point"): *point in world
// coordinates, *how 1 (picked), *ok true; cancelled: *ok false, *point and
// *how unchanged. Failure: as cancelled.
HOST_API void point_proc(const XCHAR* prompt, unsigned char* how, p_3d* point, bool* ok);

// Clears the host's prompt area.
HOST_API void clearprompt();
// Removes the temporary points drawn while picking.
HOST_API void clear_repaint_pts();

// --- selection bits -------------------------------------------------------------
// The selection-bit pass (docs/host-part.md):
//   set           bits given to the matching entities
//   clearMatched  bits taken from the matching entities (before set is given)
//   clearOthers   bits taken from the considered entities that do not match
//   match         an entity matches when it carries one of these bits; 0: all
//   kindMask      only entities of these kinds are considered
//   repaint       true: the graphics are repainted afterwards
//   visibleOnly   true: only entities on visible levels are considered
// Returns the number of matching entities. Failure: 0.
HOST_API long set_clr_sel_bits_all(short set, short clearMatched, short clearOthers, short match, long kindMask,
                                   bool repaint, bool visibleOnly);
// The same where the mask gives the kinds and, with its level restriction on,
// the levels a matching entity must be on. A null mask matches as Clear()ed.
HOST_API long set_clr_sel_bits_all_sm(short set, short clearMatched, short clearOthers, short match,
                                      sel_mask_type* mask, bool repaint, bool visibleOnly);
inline long set_clr_sel_bits_all_sm(short set, short clearMatched, short clearOthers, short match, sel_mask_type& mask,
                                    bool repaint, bool visibleOnly)
{
    return set_clr_sel_bits_all_sm(set, clearMatched, clearOthers, match, &mask, repaint, visibleOnly);
}

// --- levels ---------------------------------------------------------------------
// Failure: the level keeps its visibility.
HOST_API void set_level_visible(int level, bool visible);
// Recounts the entities of every level. Failure: the counts stay as they were.
HOST_API void UpdateLevelsManagerAndCounts();

// --- views and planes -----------------------------------------------------------
// The orientation of view `view`; false (matrix unchanged) for an unknown view.
HOST_API bool get_view_matrix(short view, matrix_33& matrix);
// A point given in view `from` expressed in view `to` (out may be in). False,
// out unchanged, when a view is unknown.
HOST_API bool view_to_view(const p_3d& in, short from, short to, p_3d& out);
// A point given in view `view` in world coordinates (unknown view: unchanged).
HOST_API p_3d view_to_world_pt(const p_3d& point, short view);
// A point in world coordinates expressed in view `view` (unknown view: unchanged).
HOST_API p_3d world_to_view_pt(const p_3d& point, short view);

// The active plane of each plane type (PlaneType, 0 to 3).
class HOST_API MastercamPlanes {
public:
    // The active plane of a type; a top plane at the origin for an unknown type.
    Plane GetActivePlane(int type) const;
    // Makes view `view` the plane of that type, keeping its origin. False for
    // an unknown type or view.
    bool SetActivePlane(int type, short view);
    // Makes `plane` (view, matrix, origin) the plane of that type; a view
    // number of 0 is looked up or added by matrix. Failure: false, the plane
    // unchanged.
    bool SetActivePlane(int type, const Plane& plane);
};
extern HOST_API MastercamPlanes Planes;

// --- machine group --------------------------------------------------------------
// name null: the current machine group; otherwise the group of that name.
// Null when there is none. The record belongs to the part. Failure: null.
HOST_API op_group* GroupsMachineGroup(const XCHAR* name);

// --- part files -----------------------------------------------------------------
extern HOST_API const XCHAR mc_suffix[]; // ".kpart"
extern HOST_API XCHAR geo_filename[260]; // the current part file's path
// The current part takes geo_filename as its file name. Failure: the name
// stays as it was.
HOST_API void UpdateCurrentPartName();
// Opens a part file. merge true: its entities are added to the current part;
// false: it replaces the current part and geo_filename becomes its path.
// askToSave (false): whether to ask about unsaved changes first; the
// simulated host never asks. levelMode (2): merged entities keep their level
// numbers; the only mode. repaint: repaint afterwards. options, reserved:
// null. Returns false, changing nothing, for a missing or unreadable file.
// Failure: false, nothing changed.
HOST_API bool DoFileOpen(const XCHAR* path, bool merge, bool askToSave, int levelMode, bool repaint,
                         FileMergeOptions* options, void* reserved);

// --- undo -----------------------------------------------------------------------
// Failure of UndoTransStart: no transaction is opened (the changes that
// follow are undo steps of their own). Failure of UndoTransCommit: the
// transaction ends and its changes stay, without an undo step.
HOST_API void UndoTransStart();
HOST_API void UndoTransCommit();
HOST_API void UndoTransTerminate();
// The host's undo command: takes back the last undo step. False when there is
// none or a transaction is open. Failure: false.
HOST_API bool DoUndo();

// --- transforms and commands ----------------------------------------------------
// Translates from `from` to `to` (world coordinates). list null: the entities
// carrying bit 4; otherwise only the entity at that list position. move true:
// the entities move by (to - from) * times; false: `copies` copies are added,
// copy k moved by (to - from) * k (times unused). view: recorded as the view
// the translation was given in. *result: true when anything moved or was
// added. Returns the same. Failure: false, nothing moved.
HOST_API bool translate_silent(DB_LIST_ENT* list, bool move, int copies, const p_3d& from, const p_3d& to, int times,
                               short view, bool* result);
HOST_API void rebuild_graphics();
HOST_API void repaint_graphics();
// Runs a host command by name ("DynamicXform": the user moves the selection;
// a scenario answers the prompt "dynamic-xform"). The command is recorded
// with the ids of the selected entities first. True when it ran. Failure: false.
HOST_API bool run_FT_command(const XCHAR* application, const XCHAR* command);

// --- bounding box ---------------------------------------------------------------
// Box of the entities (params->allEntities: all of the part, else those at the
// `count` list positions in entities), in the graphics view's coordinates
// with params->inGraphicsView, only visible ones with params->visibleOnly.
// out: [0] x min, [1] x max, [2] y min, [3] y max, [4] z min, [5] z max.
// clearFirst false grows the box already in out. False, out unchanged, when
// nothing counts. Failure: false, out unchanged.
// The host's own call takes a list container of positions; across the DLL
// boundary the list is a plain array and its length.
HOST_API bool MakeBoundingBoxRectangular(BBOX_PARAMS* params, double* out, DB_LIST_ENT* const* entities,
                                         std::size_t count, bool clearFirst);
