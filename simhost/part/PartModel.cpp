/*
 * Keeps the part's entities in one vector in the order they were added, together with levels,
 * views, planes and the selection bits. Push gives each entity its number and makes sure its level
 * has an entry. Each call that changes selection bits calls NoteBitsChange first, so an open undo
 * step copies the old bits once. A view matrix takes world coordinates to view coordinates through
 * Apply, and ApplyTransposed takes them back, using the transpose as the inverse. BoundingBox puts
 * entities into the graphics-view plane's coordinates, and GrowByArc works out an arc's full
 * extent.
 */
#include "simhost/part/PartModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kPi = 3.14159265358979323846;

p_3d ToP3d(const double v[3]) { return {v[0], v[1], v[2]}; }

// Multiplies the matrix by p as a column vector, so row k dotted with p gives view coordinate k.
p_3d Apply(const matrix_33& m, const p_3d& p)
{
    return {m.m[0][0] * p.x + m.m[0][1] * p.y + m.m[0][2] * p.z, m.m[1][0] * p.x + m.m[1][1] * p.y + m.m[1][2] * p.z,
            m.m[2][0] * p.x + m.m[2][1] * p.y + m.m[2][2] * p.z};
}

// Multiplies by the transpose. For a matrix with unit, mutually perpendicular rows, such as every
// standard view, this undoes Apply.
p_3d ApplyTransposed(const matrix_33& m, const p_3d& p)
{
    return {m.m[0][0] * p.x + m.m[1][0] * p.y + m.m[2][0] * p.z, m.m[0][1] * p.x + m.m[1][1] * p.y + m.m[2][1] * p.z,
            m.m[0][2] * p.x + m.m[1][2] * p.y + m.m[2][2] * p.z};
}

// Row r of the result is the r-th argument. Because Apply dots rows with world points, these
// arguments are the view's axes given in world coordinates.
matrix_33 Rows(p_3d x, p_3d y, p_3d z)
{
    matrix_33 m;
    for (int c = 0; c < 3; ++c) {
        m.m[0][c] = x[c];
        m.m[1][c] = y[c];
        m.m[2][c] = z[c];
    }
    return m;
}

// Grows lo/hi (per coordinate of `m`) by the arc's extent: its end points,
// and along each axis the two points where the arc is furthest out, when the
// sweep reaches them.
void GrowByArc(const Entity& e, const matrix_33& arcView, const matrix_33& m, double lo[3], double hi[3])
{
    const double r = e.b[0];
    double start = e.b[1];
    double sweep = e.b[2];
    // A negative sweep becomes the same arc run counter-clockwise. For example, start 30 with
    // sweep -90 becomes start -60 with sweep 90.
    if (sweep < 0) {
        start += sweep;
        sweep = -sweep;
    }
    // At 360 degrees or more every direction counts as reached, so the sweep test is skipped.
    const bool full = sweep >= 360.0;
    const double t0 = start * kPi / 180.0;
    const double t1 = (start + sweep) * kPi / 180.0;
    const double c0 = std::cos(t0), s0 = std::sin(t0);
    const double c1 = std::cos(t1), s1 = std::sin(t1);
    const p_3d c = Apply(m, ToP3d(e.a));
    // Whether the direction (x, y) of the arc's plane lies within the sweep:
    // between the start and end directions counter-clockwise.
    auto inSweep = [&](double x, double y) {
        if (full) return true;
        // Both values are signs of 2D cross products. Example with start 0 and sweep 90: the
        // direction (1,1) gives 1 and 1, so it is inside; (-1,1) gives 1 and -1, so it is outside.
        const double afterStart = c0 * y - s0 * x; // start x (x, y)
        const double beforeEnd = x * s1 - y * c1;  // (x, y) x end
        // Up to a half turn, a direction must pass both tests. Beyond a half turn, the covered
        // region is wider than a half plane, so passing either test is enough.
        if (sweep <= 180.0) return afterStart >= 0.0 && beforeEnd >= 0.0;
        return afterStart >= 0.0 || beforeEnd >= 0.0;
    };
    for (int k = 0; k < 3; ++k) {
        // Along axis k the arc is c + r (a cos t + b sin t).
        const double a = arcView.m[0][0] * m.m[k][0] + arcView.m[0][1] * m.m[k][1] + arcView.m[0][2] * m.m[k][2];
        const double b = arcView.m[1][0] * m.m[k][0] + arcView.m[1][1] * m.m[k][1] + arcView.m[1][2] * m.m[k][2];
        const double v0 = c[k] + r * (a * c0 + b * s0);
        const double v1 = c[k] + r * (a * c1 + b * s1);
        double low = std::min(v0, v1);
        double high = std::max(v0, v1);
        // a cos t + b sin t is at most hypot(a, b), reached where (cos t, sin t) points along (a,
        // b). Example: a=1, b=0 gives a maximum of r at t=0.
        const double reach = std::hypot(a, b);
        // A reach of zero means the arc is flat along axis k, so its end points already give the
        // extent.
        if (reach > 0.0) {
            // Furthest along +k in the direction (a, b), along -k in (-a, -b).
            if (inSweep(a, b)) high = std::max(high, c[k] + r * reach);
            if (inSweep(-a, -b)) low = std::min(low, c[k] - r * reach);
        }
        // lo and hi only ever grow, so the caller can start them at plus and minus infinity and
        // call this once per arc.
        lo[k] = std::min(lo[k], low);
        hi[k] = std::max(hi[k], high);
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Views

matrix_33 StandardViewMatrix(short number)
{
    const double s2 = 1.0 / std::sqrt(2.0);
    const double s3 = 1.0 / std::sqrt(3.0);
    const double s6 = 1.0 / std::sqrt(6.0);
    // VIEW_TOP has no case here, so it takes the default value: the same matrix_33{} that
    // BoundingBox uses for world coordinates.
    switch (number) {
    case VIEW_FRONT: return Rows({1, 0, 0}, {0, 0, 1}, {0, -1, 0});
    case VIEW_BACK: return Rows({-1, 0, 0}, {0, 0, 1}, {0, 1, 0});
    case VIEW_BOTTOM: return Rows({1, 0, 0}, {0, -1, 0}, {0, 0, -1});
    case VIEW_RIGHT: return Rows({0, 1, 0}, {0, 0, 1}, {1, 0, 0});
    case VIEW_LEFT: return Rows({0, -1, 0}, {0, 0, 1}, {-1, 0, 0});
    // The three rows have unit length and are mutually perpendicular, so ApplyTransposed inverts
    // this matrix as it does the others.
    case VIEW_ISO: return Rows({s2, s2, 0}, {-s6, s6, 2 * s6}, {s3, -s3, s3});
    default: return matrix_33{};
    }
}

// Compares element by element. Each of the nine differences must be within tolerance, which the
// header defaults to 1e-6.
bool SameMatrix(const matrix_33& a, const matrix_33& b, double tolerance)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (std::fabs(a.m[r][c] - b.m[r][c]) > tolerance) return false;
    return true;
}

void Matrix33::RotateAboutAxis(int axis, double degrees)
{
    // An axis outside 0 to 2 leaves the matrix unchanged.
    if (axis < 0 || axis > 2) return;
    const double t = degrees * kPi / 180.0;
    const double c = std::cos(t);
    const double s = std::sin(t);
    // The two axes turned: about Z, X towards Y; about X, Y towards Z; about Y, Z towards X.
    const int i = (axis + 1) % 3;
    const int j = (axis + 2) % 3;
    for (int col = 0; col < 3; ++col) {
        const double ai = m_matrix.m[i][col];
        const double aj = m_matrix.m[j][col];
        m_matrix.m[i][col] = c * ai + s * aj;
        m_matrix.m[j][col] = -s * ai + c * aj;
    }
}

p_3d Matrix33::ToView(const p_3d& world) const { return Apply(m_matrix, world); }
p_3d Matrix33::ToWorld(const p_3d& view) const { return ApplyTransposed(m_matrix, view); }

// ---------------------------------------------------------------------------
// Level sets

LevelLookup::LevelLookup(std::vector<int> levels)
{
    // Sorting and removing duplicates gives both ContainsSorted's binary search and the table
    // builder a set of distinct, ordered levels.
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    m_sorted = std::move(levels);
    if (m_sorted.empty()) return;
    // The span is computed in 64 bits, so even INT_MIN to INT_MAX does not overflow. Example:
    // {3,5,5,10} gives a span of 8, and table slots 0, 2 and 7 are set.
    const std::int64_t range = static_cast<std::int64_t>(m_sorted.back()) - m_sorted.front() + 1;
    // The one-byte-per-level table is built only when the span is at most 2^22. Otherwise m_table
    // stays empty and Contains falls back to binary search.
    if (range <= (1 << 22)) {
        m_low = m_sorted.front();
        m_table.assign(static_cast<std::size_t>(range), 0);
        for (int level : m_sorted) m_table[static_cast<std::size_t>(level - m_low)] = 1;
    }
}

bool LevelLookup::ContainsSorted(int level) const
{
    return std::binary_search(m_sorted.begin(), m_sorted.end(), level);
}

// ---------------------------------------------------------------------------
// Part

Part::Part()
{
    // Names are indexed by view number minus one, so the standard view numbers must run from 1 up
    // to at most seven.
    static const PCXSTR names[] = {WIDE("Top"),   WIDE("Front"), WIDE("Back"),     WIDE("Bottom"),
                                   WIDE("Right"), WIDE("Left"),  WIDE("Isometric")};
    for (short n = 1; n <= VIEW_STANDARD_COUNT; ++n)
        m_views.push_back({n, StandardViewMatrix(n), CString(names[n - 1])});
    // Every plane type starts on VIEW_TOP with its standard matrix and a value-initialized origin.
    for (auto& plane : m_planes) plane = Plane(VIEW_TOP, StandardViewMatrix(VIEW_TOP), {});
}

std::uint32_t Part::Push(Entity entity)
{
    // Numbers come from m_nextId, which starts at 1 and is only ever incremented here. Whatever
    // bits the caller passed are replaced by SEL_BIT_PART alone.
    entity.id = m_nextId++;
    entity.bits = SEL_BIT_PART;
    // try_emplace adds a visible, unnamed level only when the level is new, so an existing name
    // and visibility are kept.
    m_levels.try_emplace(entity.level);
    m_entities.push_back(entity);
    return entity.id;
}

std::uint32_t Part::AddPoint(int level, std::uint8_t colour, const p_3d& point)
{
    return Push(Entity{{point.x, point.y, point.z}, {0, 0, 0}, level, 0, 0, 0, P_ID, colour});
}

std::uint32_t Part::AddLine(int level, std::uint8_t colour, const p_3d& start, const p_3d& end)
{
    return Push(Entity{{start.x, start.y, start.z}, {end.x, end.y, end.z}, level, 0, 0, 0, L_ID, colour});
}

std::uint32_t Part::AddArc(int level, std::uint8_t colour, const arc_3d& arc)
{
    // An arc naming an unknown view is stored on VIEW_TOP.
    const short view = FindView(arc.view) ? arc.view : VIEW_TOP;
    return Push(Entity{{arc.centre.x, arc.centre.y, arc.centre.z},
                       {arc.radius, arc.startAngle, arc.sweep},
                       level,
                       0,
                       0,
                       static_cast<std::uint16_t>(view),
                       A_ID,
                       colour});
}

ent Part::GetEnt(std::size_t position) const
{
    // There is no bounds check: position must be below Size().
    const Entity& e = m_entities[position];
    ent out;
    out.id = e.kind;
    out.ent_idn = e.id;
    out.position = static_cast<std::uint32_t>(position);
    out.level = e.level;
    out.color = e.colour;
    out.sel = e.bits;
    switch (e.kind) {
    case P_ID: out.u.pt = ToP3d(e.a); break;
    case L_ID: out.u.ln = {ToP3d(e.a), ToP3d(e.b)}; break;
    // Any kind other than a point or a line is read as an arc.
    default: out.u.arc = {ToP3d(e.a), e.b[0], e.b[1], e.b[2], static_cast<short>(e.view)}; break;
    }
    return out;
}

std::optional<std::size_t> Part::NextWithBits(std::size_t from, std::uint32_t bits, std::uint32_t kindMask) const
{
    for (std::size_t i = from; i < m_entities.size(); ++i) {
        const Entity& e = m_entities[i];
        // A bits value of 0 matches every entity whose kind is in kindMask.
        if ((e.bits & bits) == bits && (e.kind & kindMask) != 0) return i;
    }
    return std::nullopt;
}

std::size_t Part::CountWithBits(std::uint32_t bits) const
{
    std::size_t n = 0;
    for (const Entity& e : m_entities) n += (e.bits & bits) == bits;
    return n;
}

// --- levels -----------------------------------------------------------------

bool Part::IsLevelVisible(int level) const
{
    const auto it = m_levels.find(level);
    // A level with no entry counts as visible.
    return it == m_levels.end() || it->second.visible;
}

// operator[] creates the level's entry when it is missing.
void Part::SetLevelVisible(int level, bool visible) { m_levels[level].visible = visible; }

void Part::SetLevelName(int level, const CString& name) { m_levels[level].name = name; }

void Part::UpdateLevelCounts()
{
    for (auto& [level, info] : m_levels) info.count = 0;
    // The last LevelInfo found is reused across runs of entities on the same level. The pointer
    // stays valid because std::map insertions do not move existing elements.
    int lastLevel = 0;
    LevelInfo* last = nullptr;
    for (const Entity& e : m_entities) {
        // The null check makes the first entity look up its level even when that level equals the
        // starting value of lastLevel, 0.
        if (!last || e.level != lastLevel) {
            last = &m_levels[e.level];
            lastLevel = e.level;
        }
        ++last->count;
    }
}

LevelLookup Part::HiddenLevels() const
{
    std::vector<int> hidden;
    for (const auto& [level, info] : m_levels)
        if (!info.visible) hidden.push_back(level);
    return LevelLookup(std::move(hidden));
}

// --- selection bits -----------------------------------------------------------

void Part::NoteBitsChange()
{
    // Only the first bit change inside an open undo step copies every entity's bits. Later changes
    // in the same step must not overwrite that first copy.
    if (m_open && !m_open->bitsTaken) {
        m_open->bitsTaken = true;
        m_open->bits.resize(m_entities.size());
        for (std::size_t i = 0; i < m_entities.size(); ++i) m_open->bits[i] = m_entities[i].bits;
    }
}

std::size_t Part::ChangeSelBits(const SelBitsRequest& r)
{
    NoteBitsChange();
    const LevelLookup hidden = r.visibleOnly ? HiddenLevels() : LevelLookup();
    // When no level is hidden, the per-entity lookup is skipped entirely.
    const bool checkHidden = r.visibleOnly && !hidden.Empty();
    const std::uint32_t keepMatched = ~r.clearMatched;
    const std::uint32_t keepOthers = ~r.clearOthers;
    std::size_t matched = 0;
    for (Entity& e : m_entities) {
        // Entities skipped here, by kind or by hidden level, keep their bits unchanged.
        if ((e.kind & r.entityMask) == 0) continue;
        if (checkHidden && hidden.Contains(e.level)) continue;
        const bool isMatch = (r.match == 0 || (e.bits & r.match) != 0) && (!r.levels || r.levels->Contains(e.level));
        if (isMatch) {
            // Bits are cleared before set is added, so a bit in both ends up set. Example: bits
            // 0011, clearMatched 0001 and set 0100 give 0110.
            e.bits = (e.bits & keepMatched) | r.set;
            ++matched;
        } else {
            e.bits &= keepOthers;
        }
    }
    return matched;
}

void Part::SetEntityBits(std::size_t position, std::uint32_t bits)
{
    NoteBitsChange();
    // at() throws for a bad position, but only after NoteBitsChange may already have taken its
    // copy.
    m_entities.at(position).bits = bits;
}

std::size_t Part::SelectEntities(const std::vector<std::size_t>& chosen, std::uint32_t kindMask, bool add,
                                 const LevelLookup* levels)
{
    NoteBitsChange();
    if (!add)
        for (Entity& e : m_entities) e.bits &= ~SEL_BIT_SELECTED;
    const LevelLookup hidden = HiddenLevels();
    std::size_t n = 0;
    for (std::size_t position : chosen) {
        if (position >= m_entities.size()) continue;
        Entity& e = m_entities[position];
        // Unlike ChangeSelBits, hidden levels are always excluded here. Entities that are already
        // selected, including a position repeated in chosen, are not counted again.
        if ((e.kind & kindMask) == 0 || hidden.Contains(e.level) || (e.bits & SEL_BIT_SELECTED)) continue;
        if (levels && !levels->Contains(e.level)) continue;
        e.bits |= SEL_BIT_SELECTED;
        ++n;
    }
    return n;
}

// --- views --------------------------------------------------------------------

const ViewInfo* Part::FindView(short number) const
{
    for (const ViewInfo& v : m_views)
        if (v.number == number) return &v;
    return nullptr;
}

short Part::FindView(const matrix_33& matrix) const
{
    for (const ViewInfo& v : m_views)
        if (SameMatrix(v.matrix, matrix)) return v.number;
    return -1;
}

short Part::AddView(const matrix_33& matrix, const CString& name)
{
    short number = 0;
    // The new number is one above the highest existing number, so it never collides even when
    // there are gaps. Example: views 1 to 7 plus 9 give 10.
    for (const ViewInfo& v : m_views) number = std::max(number, v.number);
    ++number;
    m_views.push_back({number, matrix, name});
    return number;
}

short Part::FindOrAddView(const matrix_33& matrix)
{
    const short found = FindView(matrix);
    // AddView never hands out a number below 1, so any result of 0 or less means nothing was
    // found.
    return found > 0 ? found : AddView(matrix);
}

bool Part::ViewToWorld(const p_3d& in, short view, p_3d& out) const
{
    const ViewInfo* v = FindView(view);
    if (!v) return false;
    out = ApplyTransposed(v->matrix, in);
    return true;
}

bool Part::WorldToView(const p_3d& in, short view, p_3d& out) const
{
    const ViewInfo* v = FindView(view);
    if (!v) return false;
    out = Apply(v->matrix, in);
    return true;
}

bool Part::ViewToView(const p_3d& in, short from, short to, p_3d& out) const
{
    p_3d world;
    if (!ViewToWorld(in, from, world) || !FindView(to)) return false;
    return WorldToView(world, to, out);
}

// --- planes -------------------------------------------------------------------

Plane Part::GetActivePlane(int type) const
{
    // An out-of-range type yields a default Plane.
    if (type < 0 || type >= PLANE_TYPE_COUNT) return Plane();
    return m_planes[type];
}

bool Part::SetActivePlane(int type, short view)
{
    const ViewInfo* v = FindView(view);
    if (type < 0 || type >= PLANE_TYPE_COUNT || !v) return false;
    // Only the view number and matrix change; the origin is kept.
    m_planes[type].SetViewNo(view);
    m_planes[type].SetMatrix(v->matrix);
    return true;
}

bool Part::SetActivePlane(int type, const Plane& plane)
{
    if (type < 0 || type >= PLANE_TYPE_COUNT) return false;
    Plane copy = plane;
    const ViewInfo* v = plane.ViewNo() > 0 ? FindView(plane.ViewNo()) : nullptr;
    // When the plane's view number is 0 or unknown, or its matrix differs from that view's matrix,
    // the number is replaced by a view with the plane's matrix. That view is added if none exists.
    if (!v || !SameMatrix(v->matrix, plane.GetViewMatrix())) copy.SetViewNo(FindOrAddView(plane.GetViewMatrix()));
    m_planes[type] = copy;
    return true;
}

bool Part::SetPlaneOrigin(int type, const p_3d& origin)
{
    if (type < 0 || type >= PLANE_TYPE_COUNT) return false;
    m_planes[type].SetOrigin(origin);
    return true;
}

// --- bounding box -------------------------------------------------------------

bool Part::BoundingBox(const BBOX_PARAMS& params, const std::vector<std::size_t>& list, double out[6],
                       bool clearFirst) const
{
    // Box coordinates are those of the graphics-view plane when inGraphicsView is set; otherwise
    // matrix_33{} is used.
    const matrix_33 m = params.inGraphicsView ? m_planes[PLANE_GVIEW].GetViewMatrix() : matrix_33{};
    const LevelLookup hidden = params.visibleOnly ? HiddenLevels() : LevelLookup();
    const double inf = std::numeric_limits<double>::infinity();
    double lo[3] = {inf, inf, inf};
    double hi[3] = {-inf, -inf, -inf};
    bool any = false;
    auto add = [&](const Entity& e) {
        // Entities on hidden levels do not set any, so a list made only of hidden entities returns
        // false.
        if (params.visibleOnly && hidden.Contains(e.level)) return;
        any = true;
        if (e.kind == A_ID) {
            const ViewInfo* v = FindView(static_cast<short>(e.view));
            // An arc whose view is missing is measured as if its plane matrix were matrix_33{}.
            GrowByArc(e, v ? v->matrix : matrix_33{}, m, lo, hi);
            return;
        }
        // Points contribute only a; lines contribute a and b.
        const int count = e.kind == L_ID ? 2 : 1;
        for (int i = 0; i < count; ++i) {
            const p_3d p = Apply(m, ToP3d(i == 0 ? e.a : e.b));
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], p[k]);
                hi[k] = std::max(hi[k], p[k]);
            }
        }
    };
    if (params.allEntities) {
        for (const Entity& e : m_entities) add(e);
    } else {
        for (std::size_t position : list)
            if (position < m_entities.size()) add(m_entities[position]);
    }
    if (!any) return false;
    for (int k = 0; k < 3; ++k) {
        lo[k] -= params.margin[k];
        hi[k] += params.margin[k];
        // The margin is applied before merging, so an existing box is not itself enlarged.
        // Example: x from 2 to 5 with margin 1 and an existing box of 0 to 3 gives 0 to 6.
        if (!clearFirst) {
            lo[k] = std::min(lo[k], out[2 * k]);
            hi[k] = std::max(hi[k], out[2 * k + 1]);
        }
        out[2 * k] = lo[k];
        out[2 * k + 1] = hi[k];
    }
    return true;
}
