#pragma once
// The simulated host's part: entities in database order, levels, views,
// planes, machine groups, undo transactions, part files. Portable C++; the
// host calls (hostapi/HostPart.h) are thin functions over one current Part.
// Nothing here is exported: the classes hold and return C++ library objects,
// which must not cross a DLL boundary. simhost.exe and the Windows test
// programs reach the part through simhost/HostPartControl.h.
// The meaning of every host argument is in docs/host-part.md.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/CString.h"
#include "hostapi/HostTypes.h"

// One entity as the part stores it: 64 bytes, kept in one contiguous vector.
//   point: a = the point
//   line:  a = start, b = end
//   arc:   a = centre, b = (radius, start angle, sweep) in degrees, view = its plane
struct Entity {
    double a[3];
    double b[3];
    std::int32_t level;
    std::uint32_t bits;  // the 32 selection bits
    std::uint32_t id;    // the entity's number, unique in the part
    std::uint16_t view;  // arcs: the view whose XY plane holds the arc
    std::uint8_t kind;   // P_ID, L_ID or A_ID
    std::uint8_t colour; // colour index
};
static_assert(sizeof(Entity) == 64);

struct LevelInfo {
    bool visible = true;
    CString name;
    std::size_t count = 0; // entities on the level, as of the last UpdateLevelCounts
};

struct ViewInfo {
    short number = 0;
    matrix_33 matrix;
    CString name;
};

// A set of level numbers for the passes over all entities: a table over the
// range of its levels, or a sorted list when that range would be huge.
class LevelLookup {
public:
    LevelLookup() = default;
    explicit LevelLookup(std::vector<int> levels);
    bool Contains(int level) const
    {
        if (!m_table.empty()) {
            const auto offset = static_cast<std::int64_t>(level) - m_low;
            return offset >= 0 && offset < static_cast<std::int64_t>(m_table.size()) && m_table[offset];
        }
        return ContainsSorted(level);
    }
    bool Empty() const { return m_sorted.empty(); }

private:
    bool ContainsSorted(int level) const;
    std::int64_t m_low = 0;
    std::vector<std::uint8_t> m_table;
    std::vector<int> m_sorted;
};

// One call of the selection-bit operation, with the host's arguments:
// entities of a kind in entityMask (and, with visibleOnly, on a visible level)
// are considered; a considered entity matches when match is 0 or it carries
// one of the match bits, and (with levels) its level is in the set. Matching
// entities lose clearMatched and then gain set; the other considered entities
// lose clearOthers.
struct SelBitsRequest {
    std::uint32_t set = 0;
    std::uint32_t clearMatched = 0;
    std::uint32_t clearOthers = 0;
    std::uint32_t match = 0;
    std::uint32_t entityMask = 0xFFFFFFFF;
    bool visibleOnly = false;
    const LevelLookup* levels = nullptr;
};

// What run_FT_command recorded.
struct CommandRecord {
    CString application;
    CString command;
    std::vector<std::uint32_t> selected; // ids of the entities carrying bit 4, in database order
};

class Part {
public:
    Part(); // empty: the standard views, every plane on the top view at the origin, no group

    // --- entities ----------------------------------------------------------
    std::size_t Size() const { return m_entities.size(); }
    const std::vector<Entity>& Entities() const { return m_entities; }
    const Entity& At(std::size_t position) const { return m_entities[position]; }
    std::uint32_t AddPoint(int level, std::uint8_t colour, const p_3d& point);
    std::uint32_t AddLine(int level, std::uint8_t colour, const p_3d& start, const p_3d& end);
    std::uint32_t AddArc(int level, std::uint8_t colour, const arc_3d& arc);
    void Reserve(std::size_t count) { m_entities.reserve(count); }
    ent GetEnt(std::size_t position) const;
    // First position at or after `from` whose entity carries all of `bits`
    // (any kind in kindMask); nullopt when none.
    std::optional<std::size_t> NextWithBits(std::size_t from, std::uint32_t bits, std::uint32_t kindMask) const;
    std::size_t CountWithBits(std::uint32_t bits) const;

    // --- levels ------------------------------------------------------------
    bool IsLevelVisible(int level) const;
    void SetLevelVisible(int level, bool visible);
    void SetLevelName(int level, const CString& name);
    const std::map<int, LevelInfo>& Levels() const { return m_levels; }
    void UpdateLevelCounts();
    LevelLookup HiddenLevels() const;

    // --- selection bits ----------------------------------------------------
    // Returns the number of matching entities.
    std::size_t ChangeSelBits(const SelBitsRequest& request);
    // Gives one entity exactly these bits.
    void SetEntityBits(std::size_t position, std::uint32_t bits);
    // The host is given the chosen entities (positions): unless `add`, the
    // selection (bit 4) is cleared everywhere first; then the chosen entities
    // of a kind in kindMask on a visible level gain it (with `levels`, only
    // those on one of its levels). Returns how many gained it.
    std::size_t SelectEntities(const std::vector<std::size_t>& chosen, std::uint32_t kindMask, bool add = false,
                               const LevelLookup* levels = nullptr);

    // --- views -------------------------------------------------------------
    const std::vector<ViewInfo>& Views() const { return m_views; }
    const ViewInfo* FindView(short number) const;
    short FindView(const matrix_33& matrix) const; // -1 when none
    short AddView(const matrix_33& matrix, const CString& name = CString());
    short FindOrAddView(const matrix_33& matrix);
    bool ViewToView(const p_3d& in, short from, short to, p_3d& out) const;
    bool ViewToWorld(const p_3d& in, short view, p_3d& out) const;
    bool WorldToView(const p_3d& in, short view, p_3d& out) const;

    // --- planes ------------------------------------------------------------
    Plane GetActivePlane(int type) const;
    bool SetActivePlane(int type, short view);         // origin kept
    bool SetActivePlane(int type, const Plane& plane); // view number looked up or added when 0
    bool SetPlaneOrigin(int type, const p_3d& origin);

    // --- machine groups ----------------------------------------------------
    std::vector<op_group>& Groups() { return m_groups; }
    const std::vector<op_group>& Groups() const { return m_groups; }
    int CurrentGroupIndex() const { return m_currentGroup; } // -1: none
    void SetCurrentGroupIndex(int index)
    {
        m_currentGroup = (index >= 0 && index < static_cast<int>(m_groups.size())) ? index : -1;
    }
    op_group* CurrentGroup() { return m_currentGroup < 0 ? nullptr : &m_groups[m_currentGroup]; }

    // --- transforms --------------------------------------------------------
    // Moves every entity that carries bit 4 by (to - from) * times (world
    // coordinates). Records `view`. Returns how many moved. Outside an undo
    // transaction it makes an undo step of its own.
    std::size_t TranslateSelected(const p_3d& from, const p_3d& to, int times, short view);
    // The same for the entities at the given positions.
    std::size_t TranslatePositions(const std::vector<std::size_t>& positions, const p_3d& from, const p_3d& to,
                                   int times, short view);
    // Appends `copies` copies of the selected entities, copy k moved by
    // (to - from) * k, with fresh numbers and bit 1 only. Returns how many
    // entities were added. An undo step of its own outside a transaction.
    std::size_t CopySelected(const p_3d& from, const p_3d& to, int copies, short view);
    short LastTranslateView() const { return m_lastTranslateView; }

    // --- files -------------------------------------------------------------
    // Reads a part file into this part (replacing it); on failure nothing
    // changes and error says why.
    bool Load(const CString& path, std::string* error = nullptr);
    bool Save(const CString& path) const;
    // Adds the file's entities at the end with fresh numbers and only bit 1;
    // levels new to the part come with the file's visibility and names, arc
    // views are matched (or added) by matrix. Missing or unreadable: false,
    // nothing changes. Outside a transaction it is an undo step of its own.
    bool Merge(const CString& path, std::string* error = nullptr);
    // The same from a part in memory.
    void Append(const Part& other);
    CString name; // the current part file's path

    // --- undo --------------------------------------------------------------
    void UndoTransStart();
    void UndoTransCommit();
    void UndoTransTerminate();
    bool InTransaction() const { return m_depth > 0; }
    // Takes back the last undo step; false when there is none or a
    // transaction is open.
    bool Undo();
    std::size_t UndoSteps() const { return m_undo.size(); }

    // --- bounding box ------------------------------------------------------
    // out: [0] x min, [1] x max, [2] y min, [3] y max, [4] z min, [5] z max.
    // list: positions used when params.allEntities is off. With clearFirst
    // the box starts empty, else it grows the box already in out. False (out
    // untouched) when no entity counts.
    bool BoundingBox(const BBOX_PARAMS& params, const std::vector<std::size_t>& list, double out[6],
                     bool clearFirst) const;

    // --- records for the graphics window and the scenario report -----------
    std::vector<CommandRecord> commands;
    unsigned repaintCount = 0;
    unsigned rebuildCount = 0;

private:
    struct UndoStep {
        std::size_t entityCount = 0;
        std::uint32_t nextId = 1;
        std::map<int, LevelInfo> levels;
        std::vector<ViewInfo> views;
        std::array<Plane, PLANE_TYPE_COUNT> planes;
        std::vector<op_group> groups;
        int currentGroup = -1;
        bool bitsTaken = false;
        std::vector<std::uint32_t> bits;
        std::vector<std::pair<std::size_t, Entity>> moved;
    };
    UndoStep Snapshot() const;
    void NoteBitsChange();
    void Move(std::size_t position, double dx, double dy, double dz);
    // Runs body, which returns how many entities it changed, inside an undo
    // step of its own when no transaction is open; the step is kept only when
    // something changed.
    template <class Body>
    std::size_t InOwnUndoStep(Body body);
    std::uint32_t Push(Entity entity);

    std::vector<Entity> m_entities;
    std::uint32_t m_nextId = 1;
    std::map<int, LevelInfo> m_levels;
    std::vector<ViewInfo> m_views;
    std::array<Plane, PLANE_TYPE_COUNT> m_planes;
    std::vector<op_group> m_groups;
    int m_currentGroup = -1;
    short m_lastTranslateView = 0;

    int m_depth = 0;
    std::optional<UndoStep> m_open;
    std::vector<UndoStep> m_undo;
};

// The standard view matrices (1 to 7).
matrix_33 StandardViewMatrix(short number);
bool SameMatrix(const matrix_33& a, const matrix_33& b, double tolerance = 1e-6);
