#pragma once
// The host's value types as the plug-ins see them: points, 3x3 matrices,
// entity records and list positions, selection masks by level, planes, the
// machine group with its stock, and the bounding-box parameters. Portable: the
// simulated host's part (simhost/part/) works on them on every build and
// defines the member functions declared here.
//
// Coordinates. World coordinates are the part's own right-handed system. A view
// is a rotation about the world origin, given by its orientation matrix M,
// whose rows are the view's X, Y and Z axes written in world coordinates:
//   view point  = M  * world point
//   world point = Mt * view point   (Mt: M transposed)
// Views carry no origin; a plane adds one (Plane::GetOriginInWorldCoordinates).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/CString.h"
#include "hostapi/HostApi.h"

// A point or vector with three coordinates.
struct p_3d {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    friend bool operator==(const p_3d&, const p_3d&) = default;
};

// A point with two coordinates (screen or view X and Y).
struct p_2d {
    double x = 0.0;
    double y = 0.0;
    friend bool operator==(const p_2d&, const p_2d&) = default;
};

// A 3x3 matrix stored by rows: m[row][column].
struct matrix_33 {
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double* operator[](int row) { return m[row]; }
    const double* operator[](int row) const { return m[row]; }
};

// A 3x3 matrix with the operations on views: rotation about one of its own
// axes and the lookup of the view number that has its orientation.
class HOST_API Matrix33 {
public:
    Matrix33() = default; // identity: the top view
    Matrix33(const matrix_33& matrix) : m_matrix(matrix) {}

    const matrix_33& Get() const { return m_matrix; }
    void Set(const matrix_33& matrix) { m_matrix = matrix; }
    operator const matrix_33&() const { return m_matrix; }
    double operator()(int row, int column) const { return m_matrix.m[row][column]; }

    // Rotates the orientation about its own axis (0 = X, 1 = Y, 2 = Z) by
    // degrees, counter-clockwise when looking down that axis towards the
    // origin. About Z: new X = cos*X + sin*Y, new Y = -sin*X + cos*Y.
    void RotateAboutAxis(int axis, double degrees);

    // Number of the view of the current part whose matrix equals this one
    // (each element within 1e-6). When none does: with create, a new view is
    // added to the part's table and its number returned; otherwise -1.
    short GetViewNo(bool create) const;

    // view point = M * world point; world point = Mt * view point.
    p_3d ToView(const p_3d& world) const;
    p_3d ToWorld(const p_3d& view) const;

private:
    matrix_33 m_matrix;
};

// Entity kinds: each kind is one bit, tested against the entity masks of the
// selection calls (0x19058F and 0x1F1FFF both take in all three).
constexpr std::uint32_t P_ID = 0x1; // point
constexpr std::uint32_t L_ID = 0x2; // line
constexpr std::uint32_t A_ID = 0x4; // arc

// Selection bits the host itself uses. Every entity of a part carries
// SEL_BIT_PART; SEL_BIT_SELECTED is the selection: what transforms act on and
// what is drawn in the selection colour.
constexpr std::uint32_t SEL_BIT_PART = 1;
constexpr std::uint32_t SEL_BIT_SELECTED = 4;

// An arc: centre, radius, start angle and sweep in degrees (counter-clockwise
// in its view), lying in the plane of view `view` through the centre.
struct arc_3d {
    p_3d centre;
    double radius = 0.0;
    double startAngle = 0.0;
    double sweep = 0.0;
    short view = 1;
};

struct line_3d {
    p_3d p1;
    p_3d p2;
};

// An entity as get_ent hands it out (a copy; changing it changes nothing).
struct ent {
    std::uint32_t id = 0;       // kind: P_ID, L_ID or A_ID
    std::uint32_t ent_idn = 0;  // the entity's number, unique in the part
    std::uint32_t position = 0; // its place in database order, from 0
    int level = 0;
    std::uint8_t color = 0; // colour index
    std::uint32_t sel = 0;  // the 32 selection bits
    union {
        p_3d pt;    // P_ID
        line_3d ln; // L_ID
        arc_3d arc; // A_ID
    } u{};
};

// A position in the entity list. The host hands out pointers to these
// (db_start, get_ent's iterators); plug-ins only pass them back.
struct DB_LIST_ENT {
    std::uint64_t position = 0;
};

// A set of level numbers. Wholly inline and not exported: a plug-in fills
// it in its own code (its own C++ runtime owns the vector's memory), and the
// host only reads it through the sel_mask_type pointer it is given, which is
// safe because every module is built by the same compiler with the same
// library headers (one layout).
class LevelMask {
public:
    // No effect when already there.
    void Add(int level)
    {
        if (!Contains(level)) m_levels.push_back(level);
    }
    bool Contains(int level) const { return std::find(m_levels.begin(), m_levels.end(), level) != m_levels.end(); }
    int GetSize() const { return static_cast<int>(m_levels.size()); }
    void Clear() { m_levels.clear(); }
    const std::vector<int>& Levels() const { return m_levels; } // in order of adding

private:
    std::vector<int> m_levels;
};

// A selection mask: which kinds and, with the level restriction on, which
// levels a masked selection call (set_clr_sel_bits_all_sm) takes in.
struct sel_mask_type {
    std::uint32_t entityMask = 0xFFFFFFFF; // kinds taken in
    bool useLevels = false;                // the level restriction
    LevelMask levelMask;                   // the levels, when useLevels is on

    // All kinds, no level restriction, no levels.
    void Clear()
    {
        entityMask = 0xFFFFFFFF;
        useLevels = false;
        levelMask.Clear();
    }
};

// Plane types of MastercamPlanes.
enum PlaneType : int {
    PLANE_GVIEW = 0,  // the graphics view: what the graphics window shows
    PLANE_TPLANE = 1, // the tool plane
    PLANE_CPLANE = 2, // the construction plane
    PLANE_WCS = 3,    // the work coordinate system
};
constexpr int PLANE_TYPE_COUNT = 4;

// The view numbers of the standard views, which every part has; the views a
// part adds come after them.
constexpr short VIEW_TOP = 1;
constexpr short VIEW_FRONT = 2;
constexpr short VIEW_BACK = 3;
constexpr short VIEW_BOTTOM = 4;
constexpr short VIEW_RIGHT = 5;
constexpr short VIEW_LEFT = 6;
constexpr short VIEW_ISO = 7;
constexpr short VIEW_STANDARD_COUNT = 7;

// A plane: a view's orientation with an origin in world coordinates.
class HOST_API Plane {
public:
    Plane() = default;
    Plane(short viewNo, const matrix_33& matrix, const p_3d& origin)
        : m_viewNo(viewNo), m_matrix(matrix), m_origin(origin)
    {
    }

    // The plane's view number. A plane whose orientation has no number yet is
    // looked up in the current part's views (with create, one is added).
    short GetShortViewNo(bool create) const;
    Matrix33 GetMatrix() const { return Matrix33(m_matrix); }
    const matrix_33& GetViewMatrix() const { return m_matrix; }
    p_3d GetOriginInWorldCoordinates() const { return m_origin; }

    void SetViewNo(short viewNo) { m_viewNo = viewNo; }
    void SetMatrix(const matrix_33& matrix) { m_matrix = matrix; }
    void SetOrigin(const p_3d& origin) { m_origin = origin; }
    short ViewNo() const { return m_viewNo; } // 0 when it has none

private:
    short m_viewNo = 1;
    matrix_33 m_matrix;
    p_3d m_origin;
};

// Stock shape codes.
constexpr unsigned int STOCK_BLOCK = 0;
constexpr unsigned int STOCK_ROUND = 1;

// The stock of a machine group, as one block of values.
//   shape           STOCK_BLOCK or STOCK_ROUND
//   size            block: extents along the stock view's X, Y, Z;
//                   round: diameter, length, 0 (the cylinder's axis is the
//                   stock view's Z)
//   origin          the stock's reference point in stock-view coordinates
//   originPosition  0 to 8: where the origin lies on a block: 0 the centre of
//                   the top face, 1 to 4 a corner of the top face, 5 to 8 the
//                   same corners of the bottom face (docs/host-part.md)
//   view            view number of the stock's axes
struct StockInfo {
    unsigned int shape = STOCK_BLOCK;
    double size[3] = {0, 0, 0};
    p_3d origin;
    std::uint16_t originPosition = 0;
    short view = 1;
};

// A machine group: its view and orientation, and its stock.
struct op_group {
    XCHAR name[64] = {}; // zero-terminated
    short viewNo = 1;
    matrix_33 matrix;
    bool hasStock = false;
    StockInfo stock;
};

// The parameters of MakeBoundingBoxRectangular. The plug-ins clear it and set
// the bytes at offsets 0, 3 and 80.
struct BBOX_PARAMS {
    bool allEntities; // offset 0: box of the part's entities (else of the given list)
    bool reserved1;
    bool reserved2;
    bool visibleOnly; // offset 3: only entities on visible levels
    double margin[3]; // grown by these on each side (view X, Y, Z)
    double reserved[6];
    bool inGraphicsView; // offset 80: coordinates of the graphics view (else world)
};
static_assert(offsetof(BBOX_PARAMS, allEntities) == 0);
static_assert(offsetof(BBOX_PARAMS, visibleOnly) == 3);
static_assert(offsetof(BBOX_PARAMS, inGraphicsView) == 80);

// Options of a merging DoFileOpen. The simulated host has none to offer.
struct FileMergeOptions {
    int reserved = 0;
};
