#pragma once
// The host calls on the part, with the host's names and argument shapes, as
// thin functions over one current Part (CurrentPart()). The Windows export
// layer of simhost.dll passes them through. What every argument means:
// docs/host-part.md.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "framework/CString.h"
#include "simhost/part/HostTypes.h"
#include "simhost/part/PartModel.h"

// --- the current part ---------------------------------------------------------
Part& CurrentPart();

// Interactive answers. The host is given the chosen entities (positions in
// database order; nullopt = the user cancelled) or the picked point. Without
// an answerer, select_ents and point_proc end as cancelled.
using EntityChooser = std::function<std::optional<std::vector<std::size_t>>(const Part& part, const CString& prompt)>;
using PointPicker = std::function<std::optional<p_3d>(const Part& part, const CString& prompt)>;
// Runs a host command started with run_FT_command (after it is recorded);
// returns its result.
using CommandRunner = std::function<bool(Part& part, const CommandRecord& record)>;
void SetEntityChooser(EntityChooser chooser);
void SetPointPicker(PointPicker picker);
void SetCommandRunner(CommandRunner runner);

// --- entities -------------------------------------------------------------------
// The start of the entity list: always the position of the first entity
// (also when the part is empty, where get_ent then finds nothing).
extern DB_LIST_ENT* db_start;

// Next entity from *iterator on that carries all of selBits (0: any) and is of
// a kind in kindMask. Found: *entity is a copy of it, *previous its list
// position, *iterator the position after it, *ok true. Not found: *iterator
// null, *ok false, *entity unchanged. A null *iterator finds nothing.
void get_ent(DB_LIST_ENT** iterator, DB_LIST_ENT** previous, ent* entity, std::uint32_t selBits, long kindMask,
             bool* ok);

// Lets the user choose entities (the EntityChooser answers). presel 0: the
// selection (bit 4) starts empty; 1: chosen entities are added to it. Only
// entities of a kind in kindMask, on visible levels and (with selMask) within
// its kinds and levels become selected. first: filled with the first entity
// selected, when not null. multiple false: only the first chosen entity
// counts. Returns 0 and *ok true when the choice was made (even an empty
// one); 1 and *ok false when cancelled, and then nothing changes.
int select_ents(const XCHAR* prompt, long kindMask, bool* ok, int presel, sel_mask_type* selMask, ent* first,
                bool multiple);

// Lets the user pick a point (the PointPicker answers): *point in world
// coordinates, *how 1 (picked), *ok true; cancelled: *ok false, *point and
// *how unchanged.
void point_proc(const XCHAR* prompt, unsigned char* how, p_3d* point, bool* ok);

// --- selection bits -------------------------------------------------------------
// The selection-bit pass (see SelBitsRequest and docs/host-part.md):
//   set           bits given to the matching entities
//   clearMatched  bits taken from the matching entities (before set is given)
//   clearOthers   bits taken from the considered entities that do not match
//   match         an entity matches when it carries one of these bits; 0: all
//   kindMask      only entities of these kinds are considered
//   repaint       true: the graphics are repainted afterwards
//   visibleOnly   true: only entities on visible levels are considered
// Returns the number of matching entities.
long set_clr_sel_bits_all(short set, short clearMatched, short clearOthers, short match, long kindMask, bool repaint,
                          bool visibleOnly);
// The same where the mask gives the kinds and, with its level restriction on,
// the levels a matching entity must be on. A null mask matches as Clear()ed.
long set_clr_sel_bits_all_sm(short set, short clearMatched, short clearOthers, short match, sel_mask_type* mask,
                             bool repaint, bool visibleOnly);
inline long set_clr_sel_bits_all_sm(short set, short clearMatched, short clearOthers, short match, sel_mask_type& mask,
                                    bool repaint, bool visibleOnly)
{
    return set_clr_sel_bits_all_sm(set, clearMatched, clearOthers, match, &mask, repaint, visibleOnly);
}

// --- levels ---------------------------------------------------------------------
void set_level_visible(int level, bool visible);
// Recounts the entities of every level (Part::Levels().count).
void UpdateLevelsManagerAndCounts();

// --- views and planes -----------------------------------------------------------
// The orientation of view `view`; false (matrix unchanged) for an unknown view.
bool get_view_matrix(short view, matrix_33& matrix);
// A point given in view `from` expressed in view `to` (out may be in). False,
// out unchanged, when a view is unknown.
bool view_to_view(const p_3d& in, short from, short to, p_3d& out);
// A point given in view `view` in world coordinates (unknown view: unchanged).
p_3d view_to_world_pt(const p_3d& point, short view);
// A point in world coordinates expressed in view `view` (unknown view: unchanged).
p_3d world_to_view_pt(const p_3d& point, short view);

class MastercamPlanes {
public:
    // The active plane of a type (PlaneType, 0 to 3); a top plane at the origin
    // for an unknown type.
    Plane GetActivePlane(int type) const;
    // Makes view `view` the plane of that type, keeping its origin. False for
    // an unknown type or view.
    bool SetActivePlane(int type, short view);
    // Makes `plane` (view, matrix, origin) the plane of that type.
    bool SetActivePlane(int type, const Plane& plane);
};
extern MastercamPlanes Planes;

// --- machine group --------------------------------------------------------------
// name null: the current machine group; otherwise the group of that name.
// Null when there is none. The record belongs to the part.
op_group* GroupsMachineGroup(const XCHAR* name);

// --- part files -----------------------------------------------------------------
extern const XCHAR mc_suffix[]; // ".kpart"
extern XCHAR geo_filename[260]; // the current part file's path
// The current part takes geo_filename as its file name.
void UpdateCurrentPartName();
// Opens a part file. merge true: its entities are added to the current part
// (Part::Merge); false: it replaces the current part and geo_filename becomes
// its path. askToSave (false): whether to ask about unsaved changes first; the
// simulated host never asks. levelMode (2): merged entities keep their level
// numbers; the only mode. repaint: repaint afterwards. options, reserved:
// null. Returns false, changing nothing, for a missing or unreadable file.
bool DoFileOpen(const XCHAR* path, bool merge, bool askToSave, int levelMode, bool repaint, FileMergeOptions* options,
                void* reserved);

// --- undo -----------------------------------------------------------------------
void UndoTransStart();
void UndoTransCommit();
void UndoTransTerminate();
// The host's undo command: takes back the last undo step.
bool DoUndo();

// --- transforms and commands ----------------------------------------------------
// Translates from `from` to `to` (world coordinates). list null: the entities
// carrying bit 4; otherwise only the entity at that list position. move true:
// the entities move by (to - from) * times; false: `copies` copies are added,
// copy k moved by (to - from) * k (times unused). view: recorded as the view
// the translation was given in. *result: true when anything moved or was
// added. Returns the same.
bool translate_silent(DB_LIST_ENT* list, bool move, int copies, const p_3d& from, const p_3d& to, int times, short view,
                      bool* result);
void rebuild_graphics();
void repaint_graphics();
// Records the command with the ids of the selected entities, then lets the
// CommandRunner run it. True when a runner ran it successfully.
bool run_FT_command(const XCHAR* application, const XCHAR* command);

// --- bounding box ---------------------------------------------------------------
// Box of the entities (params->allEntities: all of the part, else those at the
// list positions in entities), in the graphics view's coordinates with
// params->inGraphicsView, only visible ones with params->visibleOnly. out:
// [0] x min, [1] x max, [2] y min, [3] y max, [4] z min, [5] z max. clearFirst
// false grows the box already in out. False, out unchanged, when nothing counts.
bool MakeBoundingBoxRectangular(BBOX_PARAMS* params, double* out, std::vector<DB_LIST_ENT*>& entities, bool clearFirst);
