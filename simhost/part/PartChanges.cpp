// The changes to a part that the host's operations make: moving and copying
// entities, merging another part, and the undo steps around them.
#include "simhost/part/PartModel.h"

#include <algorithm>

// --- transforms ---------------------------------------------------------------

namespace {

// Moves an entity's defining points: the point, the line's two ends, or the
// arc's centre.
void Shift(Entity& e, double dx, double dy, double dz)
{
    // Only lines have a second point in b: an arc's b holds its radius and angles (see the arc
    // record in PartFile.cpp), so shifting it would change its shape.
    e.a[0] += dx;
    e.a[1] += dy;
    e.a[2] += dz;
    if (e.kind == L_ID) {
        e.b[0] += dx;
        e.b[1] += dy;
        e.b[2] += dz;
    }
}

} // namespace

// Opens a transaction only when none is open; then a body that changed nothing closes it with
// UndoTransTerminate, so no empty undo step is kept. Inside an outer transaction the changes join
// that transaction's step.
template <class Body>
std::size_t Part::InOwnUndoStep(Body body)
{
    const bool own = m_depth == 0;
    if (own) UndoTransStart();
    const std::size_t changed = body();
    if (own) {
        if (changed > 0)
            UndoTransCommit();
        else
            UndoTransTerminate();
    }
    return changed;
}

// Records the position and the entity as it was in the open step before moving it; an open
// transaction is required, which every caller here provides through InOwnUndoStep.
void Part::Move(std::size_t position, double dx, double dy, double dz)
{
    Entity& e = m_entities[position];
    m_open->moved.emplace_back(position, e);
    Shift(e, dx, dy, dz);
}

std::size_t Part::TranslateSelected(const p_3d& from, const p_3d& to, int times, short view)
{
    return InOwnUndoStep([&] {
        m_lastTranslateView = view;
        // times scales the offset: from (0,0,0) to (1,2,0) with times 3 moves by (3,6,0).
        const double dx = (to.x - from.x) * times;
        const double dy = (to.y - from.y) * times;
        const double dz = (to.z - from.z) * times;
        m_open->moved.reserve(m_open->moved.size() + CountWithBits(SEL_BIT_SELECTED));
        std::size_t moved = 0;
        for (std::size_t i = 0; i < m_entities.size(); ++i) {
            if ((m_entities[i].bits & SEL_BIT_SELECTED) == 0) continue;
            Move(i, dx, dy, dz);
            ++moved;
        }
        return moved;
    });
}

std::size_t Part::TranslatePositions(const std::vector<std::size_t>& positions, const p_3d& from, const p_3d& to,
                                     int times, short view)
{
    return InOwnUndoStep([&] {
        m_lastTranslateView = view;
        std::size_t moved = 0;
        for (std::size_t i : positions) {
            // Positions out of range are skipped and not counted. A position listed twice moves
            // twice and is recorded twice; Undo replays records backwards, so the first, original
            // one is restored last.
            if (i >= m_entities.size()) continue;
            Move(i, (to.x - from.x) * times, (to.y - from.y) * times, (to.z - from.z) * times);
            ++moved;
        }
        return moved;
    });
}

std::size_t Part::CopySelected(const p_3d& from, const p_3d& to, int copies, short view)
{
    return InOwnUndoStep([&] {
        m_lastTranslateView = view;
        // The count is fixed before copying so that copies appended here are not copied again.
        // Copy k is offset by k × (to − from): copies 2 gives offsets 1× and 2×.
        const std::size_t count = m_entities.size();
        std::size_t added = 0;
        for (int k = 1; k <= copies; ++k) {
            for (std::size_t i = 0; i < count; ++i) {
                if ((m_entities[i].bits & SEL_BIT_SELECTED) == 0) continue;
                Entity e = m_entities[i];
                Shift(e, (to.x - from.x) * k, (to.y - from.y) * k, (to.z - from.z) * k);
                // Copies get new ids and only SEL_BIT_PART, so they start unselected; Undo removes
                // them by cutting the entity list back to its old size.
                e.id = m_nextId++;
                e.bits = SEL_BIT_PART;
                m_entities.push_back(e);
                ++added;
            }
        }
        return added;
    });
}

// --- merging ------------------------------------------------------------------

void Part::Append(const Part& other)
{
    const bool own = m_depth == 0;
    if (own) UndoTransStart();
    // Levels the part lacks are added with a zero count; existing levels keep their settings.
    for (const auto& [level, info] : other.m_levels) {
        if (m_levels.find(level) == m_levels.end()) m_levels[level] = LevelInfo{info.visible, info.name, 0};
    }
    std::map<short, short> viewMap;
    m_entities.reserve(m_entities.size() + other.m_entities.size());
    for (Entity e : other.m_entities) {
        // Each source view number is mapped once per merge: an arc on a view the other part lacks
        // goes onto VIEW_TOP, otherwise onto this part's view with the same matrix, added when
        // missing.
        if (e.kind == A_ID) {
            const short from = static_cast<short>(e.view);
            auto it = viewMap.find(from);
            if (it == viewMap.end()) {
                const ViewInfo* v = other.FindView(from);
                it = viewMap.emplace(from, v ? FindOrAddView(v->matrix) : VIEW_TOP).first;
            }
            e.view = static_cast<std::uint16_t>(it->second);
        }
        // Merged entities get new ids and lose their selection, as copies do.
        e.id = m_nextId++;
        e.bits = SEL_BIT_PART;
        m_entities.push_back(e);
    }
    if (own) UndoTransCommit();
}

bool Part::Merge(const CString& path, std::string* error)
{
    // Loading into a separate Part means a file that fails to load changes nothing here.
    Part other;
    if (!other.Load(path, error)) return false;
    Append(other);
    return true;
}

// --- undo ---------------------------------------------------------------------

Part::UndoStep Part::Snapshot() const
{
    // Only the entity count is kept, not the entities: moved entities are recorded one by one in
    // moved, and added ones are undone by cutting the list back to this count.
    UndoStep s;
    s.entityCount = m_entities.size();
    s.nextId = m_nextId;
    s.levels = m_levels;
    s.views = m_views;
    s.planes = m_planes;
    s.groups = m_groups;
    s.currentGroup = m_currentGroup;
    return s;
}

void Part::UndoTransStart()
{
    // The snapshot first: when it cannot be taken, no transaction is open.
    if (m_depth == 0) m_open = Snapshot();
    ++m_depth;
}

void Part::UndoTransCommit()
{
    // A commit or termination with no transaction open is ignored.
    if (m_depth == 0) return;
    if (--m_depth == 0) {
        // The transaction is closed before the step is kept: when keeping it
        // fails, the changes stay without an undo step.
        UndoStep step = std::move(*m_open);
        m_open.reset();
        m_undo.push_back(std::move(step));
    }
}

void Part::UndoTransTerminate()
{
    if (m_depth == 0) return;
    if (--m_depth == 0) m_open.reset();
}

bool Part::Undo()
{
    // Undo is refused while a transaction is open or when there is no step.
    if (m_depth > 0 || m_undo.empty()) return false;
    UndoStep s = std::move(m_undo.back());
    m_undo.pop_back();
    // Backwards, so that for an entity moved twice its state before the first move is written
    // last.
    for (auto it = s.moved.rbegin(); it != s.moved.rend(); ++it)
        if (it->first < m_entities.size()) m_entities[it->first] = it->second;
    if (m_entities.size() > s.entityCount) m_entities.resize(s.entityCount);
    // Selection bits are restored only for steps that took them, and only for entities both lists
    // still cover.
    if (s.bitsTaken) {
        const std::size_t n = std::min(m_entities.size(), s.bits.size());
        for (std::size_t i = 0; i < n; ++i) m_entities[i].bits = s.bits[i];
    }
    m_nextId = s.nextId;
    m_levels = std::move(s.levels);
    m_views = std::move(s.views);
    m_planes = s.planes;
    m_groups = std::move(s.groups);
    m_currentGroup = s.currentGroup;
    return true;
}
