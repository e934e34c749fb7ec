/*
 * Implements the host's exported part calls as thin functions over one process-wide Part, held in
 * a function-local static, plus the three answerer callbacks that the interactive calls consult.
 * Database positions reach callers as DB_LIST_ENT pointers into a deque that only grows, so
 * db_start and get_ent together walk the part in database order. Most calls run their body through
 * Guarded, which turns any exception into the call's failure result so that nothing thrown leaves
 * an exported call; a few view, plane and undo calls reach the Part directly. select_ents and
 * point_proc ask the installed chooser or picker, and end as cancelled when none is set or it
 * returns nullopt.
 */
#include "simhost/part/HostPart.h"

#include <cstring>
#include <deque>
#include <utility>

namespace {

// Constructed on first use, which may be the db_start initialiser below.
Part& ThePart()
{
    static Part part;
    return part;
}

// Each answerer is an empty std::function until a Set... call installs it, and callers test for
// empty before calling.
struct Answerers {
    EntityChooser chooser;
    PointPicker picker;
    CommandRunner runner;
};

Answerers& TheAnswerers()
{
    static Answerers answerers;
    return answerers;
}

// List positions handed out as DB_LIST_ENT pointers. A deque keeps every node
// where it is while more are added; node i stands for database position i.
std::deque<DB_LIST_ENT>& Nodes()
{
    // Starts with one node, position 0, so db_start has a node before the part holds any entity.
    static std::deque<DB_LIST_ENT> nodes(1);
    return nodes;
}

DB_LIST_ENT* NodeAt(std::size_t position)
{
    auto& nodes = Nodes();
    while (nodes.size() <= position) nodes.push_back(DB_LIST_ENT{nodes.size()});
    return &nodes[position];
}

// The short goes through uint16_t first so that a negative value fills only the low 16 bits: -1
// becomes 0xFFFF, not 0xFFFFFFFF.
std::uint32_t Bits(short value) { return static_cast<std::uint16_t>(value); }
// Keeps the low 32 bits of the long: -1 becomes 0xFFFFFFFF.
std::uint32_t Kinds(long mask) { return static_cast<std::uint32_t>(mask); }

// Runs a host call's body. Nothing thrown may leave a call exported from the
// host (out of memory, an answerer's failure): it becomes the call's
// documented failure result.
template <class Body>
auto Guarded(decltype(std::declval<Body>()()) failure, Body body) noexcept
{
    // failure has the body's own result type, so both returns agree for the deduced return type;
    // callers pass values such as 0L or short{-1} to match.
    try {
        return body();
    } catch (...) {
        return failure;
    }
}
// For bodies without a result: any exception is swallowed.
template <class Body>
void Guarded(Body body) noexcept
{
    try {
        body();
    } catch (...) {
    }
}

// select_ents without its guard.
int ChooseAndSelect(const XCHAR* prompt, long kindMask, bool* ok, int presel, sel_mask_type* selMask, ent* first,
                    bool multiple)
{
    // Returns 1 with *ok untouched when there is no chooser or it cancels; select_ents has already
    // set *ok to false.
    Part& part = ThePart();
    const auto& chooser = TheAnswerers().chooser;
    if (!chooser) return 1;
    auto chosen = chooser(part, CString(prompt));
    if (!chosen) return 1;
    std::uint32_t kinds = Kinds(kindMask);
    LevelLookup levels;
    if (selMask) {
        kinds &= selMask->entityMask;
        // levels is declared outside the if because SelectEntities gets a pointer to it and must
        // find it still alive.
        if (selMask->useLevels) levels = LevelLookup(selMask->levelMask.Levels());
    }
    const bool byLevel = selMask && selMask->useLevels;
    // For a single selection only the first chosen position is kept.
    if (!multiple && chosen->size() > 1) chosen->resize(1);
    part.SelectEntities(*chosen, kinds, presel != 0, byLevel ? &levels : nullptr);
    // *first becomes the first chosen position that is in range and now selected; when none is,
    // *first keeps its old value.
    if (first) {
        for (std::size_t position : *chosen) {
            if (position < part.Size() && (part.At(position).bits & SEL_BIT_SELECTED)) {
                *first = part.GetEnt(position);
                break;
            }
        }
    }
    // Success does not mean anything was selected: chosen entities of other kinds still end here
    // with 0.
    if (ok) *ok = true;
    return 0;
}

} // namespace

Part& CurrentPart() { return ThePart(); }

// Passing an empty function makes the calls end as cancelled again.
void SetEntityChooser(EntityChooser chooser) { TheAnswerers().chooser = std::move(chooser); }
void SetPointPicker(PointPicker picker) { TheAnswerers().picker = std::move(picker); }
void SetCommandRunner(CommandRunner runner) { TheAnswerers().runner = std::move(runner); }

// --- entities -------------------------------------------------------------------

DB_LIST_ENT* db_start = NodeAt(0);

// Searches from the iterator node's position for the next entity with the bits and kinds asked. On
// a match at position 4, *previous is node 4 and *iterator node 5, so the next call resumes after
// it.
void get_ent(DB_LIST_ENT** iterator, DB_LIST_ENT** previous, ent* entity, std::uint32_t selBits, long kindMask,
             bool* ok)
{
    *ok = false;
    // A null iterator, or one already at the end, returns with *ok false and nothing else changed.
    if (!iterator || !*iterator) return;
    const bool found = Guarded(false, [&] {
        const Part& part = ThePart();
        const auto position =
            part.NextWithBits(static_cast<std::size_t>((*iterator)->position), selBits, Kinds(kindMask));
        if (!position) return false;
        DB_LIST_ENT* at = NodeAt(*position);
        // The node after the last entity may be created here; the next search from it finds
        // nothing.
        DB_LIST_ENT* after = NodeAt(*position + 1);
        if (entity) *entity = part.GetEnt(*position);
        if (previous) *previous = at;
        *iterator = after;
        return true;
    });
    // The iterator becomes null both when no entity matches and when the search throws, ending a
    // loop that tests it.
    if (!found) *iterator = nullptr;
    *ok = found;
}

int select_ents(const XCHAR* prompt, long kindMask, bool* ok, int presel, sel_mask_type* selMask, ent* first,
                bool multiple)
{
    // *ok is cleared first so that a cancel or an exception leaves it false; an exception returns
    // 1.
    if (ok) *ok = false;
    return Guarded(1, [&] { return ChooseAndSelect(prompt, kindMask, ok, presel, selMask, first, multiple); });
}

void point_proc(const XCHAR* prompt, unsigned char* how, p_3d* point, bool* ok)
{
    // On a pick *how is set to 1; on cancel *point and *how keep their values.
    if (ok) *ok = false;
    Guarded([&] {
        const auto& picker = TheAnswerers().picker;
        if (!picker) return;
        const auto picked = picker(ThePart(), CString(prompt));
        if (!picked) return;
        if (point) *point = *picked;
        if (how) *how = 1;
        if (ok) *ok = true;
    });
}

// --- selection bits -------------------------------------------------------------

long set_clr_sel_bits_all(short set, short clearMatched, short clearOthers, short match, long kindMask, bool repaint,
                          bool visibleOnly)
{
    // Returns the count ChangeSelBits reports, or 0 when it throws.
    SelBitsRequest request;
    request.set = Bits(set);
    request.clearMatched = Bits(clearMatched);
    request.clearOthers = Bits(clearOthers);
    request.match = Bits(match);
    request.entityMask = Kinds(kindMask);
    request.visibleOnly = visibleOnly;
    const long matched = Guarded(0L, [&] { return static_cast<long>(ThePart().ChangeSelBits(request)); });
    // Repainting is asked for even when the change threw.
    if (repaint) repaint_graphics();
    return matched;
}

long set_clr_sel_bits_all_sm(short set, short clearMatched, short clearOthers, short match, sel_mask_type* mask,
                             bool repaint, bool visibleOnly)
{
    SelBitsRequest request;
    request.set = Bits(set);
    request.clearMatched = Bits(clearMatched);
    request.clearOthers = Bits(clearOthers);
    request.match = Bits(match);
    request.visibleOnly = visibleOnly;
    // With a null mask the request's entity mask and levels keep SelBitsRequest's defaults. levels
    // lives inside the lambda, which is as long as request.levels is used.
    const long matched = Guarded(0L, [&] {
        LevelLookup levels;
        if (mask) {
            request.entityMask = mask->entityMask;
            if (mask->useLevels) {
                levels = LevelLookup(mask->levelMask.Levels());
                request.levels = &levels;
            }
        }
        return static_cast<long>(ThePart().ChangeSelBits(request));
    });
    if (repaint) repaint_graphics();
    return matched;
}

// --- levels ---------------------------------------------------------------------

void set_level_visible(int level, bool visible)
{
    Guarded([&] { ThePart().SetLevelVisible(level, visible); });
}

void UpdateLevelsManagerAndCounts()
{
    Guarded([] { ThePart().UpdateLevelCounts(); });
}

// --- views and planes -----------------------------------------------------------

// Failure (the view cannot be added): -1.
short Matrix33::GetViewNo(bool create) const
{
    // A found view (above 0) is returned at once; without create the lookup result is returned as
    // it is. Adding a view that throws gives -1.
    Part& part = ThePart();
    const short found = part.FindView(m_matrix);
    if (found > 0 || !create) return found;
    return Guarded(short{-1}, [&] { return part.AddView(m_matrix); });
}

short Plane::GetShortViewNo(bool create) const
{
    // The stored view number is trusted only while that view still exists with the same matrix;
    // otherwise the view is looked up, or added, by matrix.
    if (m_viewNo > 0) {
        const ViewInfo* view = ThePart().FindView(m_viewNo);
        if (view && SameMatrix(view->matrix, m_matrix)) return m_viewNo;
    }
    return Matrix33(m_matrix).GetViewNo(create);
}

bool get_view_matrix(short view, matrix_33& matrix)
{
    // On an unknown view matrix keeps its old value.
    const ViewInfo* info = ThePart().FindView(view);
    if (!info) return false;
    matrix = info->matrix;
    return true;
}

bool view_to_view(const p_3d& in, short from, short to, p_3d& out)
{
    p_3d result;
    // The result goes to a local first, so out is untouched on failure, and in and out may be the
    // same object.
    if (!ThePart().ViewToView(in, from, to, result)) return false;
    out = result;
    return true;
}

p_3d view_to_world_pt(const p_3d& point, short view)
{
    // out starts as a copy of point, so what ViewToWorld does not write stays the input.
    p_3d out = point;
    ThePart().ViewToWorld(point, view, out);
    return out;
}

p_3d world_to_view_pt(const p_3d& point, short view)
{
    p_3d out = point;
    ThePart().WorldToView(point, view, out);
    return out;
}

MastercamPlanes Planes;

Plane MastercamPlanes::GetActivePlane(int type) const { return ThePart().GetActivePlane(type); }
bool MastercamPlanes::SetActivePlane(int type, short view) { return ThePart().SetActivePlane(type, view); }
// Only this overload is guarded; the other SetActivePlane and GetActivePlane call the part
// directly.
bool MastercamPlanes::SetActivePlane(int type, const Plane& plane)
{
    return Guarded(false, [&] { return ThePart().SetActivePlane(type, plane); });
}

// --- machine group --------------------------------------------------------------

op_group* GroupsMachineGroup(const XCHAR* name)
{
    // A null name gives the current group; otherwise the first group whose name compares equal, or
    // null when none does or the lookup throws.
    return Guarded(static_cast<op_group*>(nullptr), [&]() -> op_group* {
        Part& part = ThePart();
        if (!name) return part.CurrentGroup();
        for (op_group& group : part.Groups())
            if (CString(group.name) == CString(name)) return &group;
        return nullptr;
    });
}

// --- part files -----------------------------------------------------------------

const XCHAR mc_suffix[] = WIDE(".kpart");
// Holds up to 259 characters and a terminator; DoFileOpen fills it after each successful load.
XCHAR geo_filename[260] = {};

void UpdateCurrentPartName()
{
    // Copies geo_filename, as it stands, into the part's name.
    Guarded([] { ThePart().name = CString(geo_filename); });
}

bool DoFileOpen(const XCHAR* path, bool merge, bool /*askToSave*/, int /*levelMode*/, bool repaint,
                FileMergeOptions* /*options*/, void* /*reserved*/)
{
    // A failed load leaves the part as it was, since Load only replaces the part after a whole
    // file has parsed.
    if (!path) return false;
    const bool done = Guarded(false, [&] {
        Part& part = ThePart();
        const CString file(path);
        return merge ? part.Merge(file) : part.Load(file);
    });
    if (!done) return false;
    if (!merge) {
        // Paths longer than 259 characters are cut at 259. A merge leaves geo_filename unchanged.
        std::size_t n = 0;
        while (n < 259 && path[n]) ++n;
        std::copy(path, path + n, geo_filename);
        geo_filename[n] = 0;
    }
    if (repaint) repaint_graphics();
    return true;
}

// --- undo -----------------------------------------------------------------------

void UndoTransStart()
{
    Guarded([] { ThePart().UndoTransStart(); });
}
void UndoTransCommit()
{
    Guarded([] { ThePart().UndoTransCommit(); });
}
// Unlike its neighbours this call is not guarded.
void UndoTransTerminate() { ThePart().UndoTransTerminate(); }
bool DoUndo()
{
    return Guarded(false, [] { return ThePart().Undo(); });
}

// --- transforms and commands ----------------------------------------------------

bool translate_silent(DB_LIST_ENT* list, bool move, int copies, const p_3d& from, const p_3d& to, int times, short view,
                      bool* result)
{
    // Without a list, a move shifts the selected entities by (to − from) × times and a copy adds
    // copies of them; the result is true only when at least one entity moved or was added.
    const bool changed = Guarded(false, [&] {
        Part& part = ThePart();
        if (list)
            return part.TranslatePositions({static_cast<std::size_t>(list->position)}, from, to, move ? times : 1,
                                           view) > 0;
        if (move) return part.TranslateSelected(from, to, times, view) > 0;
        return part.CopySelected(from, to, copies, view) > 0;
    });
    if (result) *result = changed;
    return changed;
}

// Both only count requests in the part, for checks to read.
void rebuild_graphics() { ++ThePart().rebuildCount; }
void repaint_graphics() { ++ThePart().repaintCount; }

bool run_FT_command(const XCHAR* application, const XCHAR* command)
{
    return Guarded(false, [&] {
        Part& part = ThePart();
        // The command is recorded with the ids of all entities selected at that moment, before the
        // runner is asked; without a runner it is still recorded and the call returns false.
        CommandRecord record;
        record.application = CString(application);
        record.command = CString(command);
        for (std::size_t i = 0; i < part.Size(); ++i)
            if (part.At(i).bits & SEL_BIT_SELECTED) record.selected.push_back(part.At(i).id);
        part.commands.push_back(record);
        const auto& runner = TheAnswerers().runner;
        return runner ? runner(part, record) : false;
    });
}

// --- bounding box ---------------------------------------------------------------

bool MakeBoundingBoxRectangular(BBOX_PARAMS* params, double* out, DB_LIST_ENT* const* entities, std::size_t count,
                                bool clearFirst)
{
    // Null params or out fail at once; a null entities array, or null entries in it, just add no
    // positions.
    if (!params || !out) return false;
    return Guarded(false, [&] {
        std::vector<std::size_t> positions;
        positions.reserve(entities ? count : 0);
        for (std::size_t i = 0; entities && i < count; ++i)
            if (entities[i]) positions.push_back(static_cast<std::size_t>(entities[i]->position));
        return ThePart().BoundingBox(*params, positions, out, clearFirst);
    });
}
