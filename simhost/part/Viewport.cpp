/*
 * Maps the graphics view's plane to window pixels and turns a part's entities into clipped integer
 * pixel geometry grouped by colour. A Viewport holds the client size, the view point at the screen
 * centre and the view height; PixelsPerUnit, ToScreen and ToView are derived from these, and Set
 * and Fit change them. BuildDrawList folds the view matrix and the viewport scale into one affine
 * map. It feeds each line, and each chord of an arc, through ClipSegment into a PolylineSink made
 * for that entity, and the sink appends pixel runs and dots to the entity's bucket. GridDots uses
 * ToView to find the visible range of grid indices and ToScreen to place each dot.
 */
#include "simhost/part/Viewport.h"

#include <algorithm>
#include <cmath>

namespace {

// Used only to turn an arc's start and sweep from degrees into radians.
constexpr double kPi = 3.14159265358979323846;
// Pixels beyond the client area that are still drawn, so that lines leaving
// the window end outside it.
constexpr double kClipBorder = 2.0;
// Arcs are drawn as chords of about this many pixels, within these counts.
constexpr double kChordPixels = 4.0;
// A tiny arc still gets four chords, and a huge one is capped at 1024 so the chord loop stays
// bounded.
constexpr int kMinArcSegments = 4;
constexpr int kMaxArcSegments = 1024;

constexpr std::uint32_t kPalette[kPaletteSize] = {
    0x000000, // 0 black
    0x000080, // 1 blue
    0x008000, // 2 green
    0x008080, // 3 cyan
    0x800000, // 4 red
    0x800080, // 5 magenta
    0x808000, // 6 brown
    0xC0C0C0, // 7 light grey
    0x808080, // 8 dark grey
    0x0000FF, // 9 light blue
    0x00FF00, // 10 light green
    0x00FFFF, // 11 light cyan
    0xFF0000, // 12 light red
    0xFF00FF, // 13 light magenta
    0xFFFF00, // 14 yellow
    0xFFFFFF, // 15 white
};

// Floors rather than truncates, so -0.5 falls on pixel -1 and not 0, which matches pixel i
// covering [i, i+1).
std::int32_t Pixel(double v) { return static_cast<std::int32_t>(std::floor(v)); }

// Collects the clipped pieces of a polyline given point by point into one
// bucket: runs of at least two distinct pixels become polylines, runs that
// stay on one pixel become a dot.
class PolylineSink {
public:
    // One sink is made per entity, so its record of whether anything was drawn belongs to that
    // entity alone; the bucket is held by reference and must outlive the sink.
    PolylineSink(DrawBucket& bucket, double x0, double y0, double x1, double y1)
        : m_bucket(bucket), m_x0(x0), m_y0(y0), m_x1(x1), m_y1(y1)
    {
    }

    // Consecutive chords share an endpoint, so their pixels join one run. For example, a chord
    // ending at (10.3, 5.7) leaves the last pixel at (10, 5). The next chord starts there, is
    // inside and matches, so no new run begins and no point is repeated.
    void Segment(double ax, double ay, double bx, double by)
    {
        const bool aInside = Inside(ax, ay);
        const bool bInside = Inside(bx, by);
        // Clipping is skipped only when both unclipped ends lie inside the rectangle.
        if (!(aInside && bInside)) {
            // A segment wholly outside closes any open run, so the pieces on either side of a gap
            // stay separate polylines.
            if (!ClipSegment(ax, ay, bx, by, m_x0, m_y0, m_x1, m_y1)) {
                End();
                return;
            }
        }
        const std::int32_t pax = Pixel(ax), pay = Pixel(ay);
        const std::int32_t pbx = Pixel(bx), pby = Pixel(by);
        // A new run starts at a when no run is open, when a was clipped onto the border, or when a
        // falls on a different pixel than the last point added.
        if (!(m_open && aInside && pax == m_lastX && pay == m_lastY)) {
            End();
            Add(pax, pay);
        }
        // Segments shorter than a pixel add nothing here, so a run can stay at one point and later
        // become a dot.
        if (pbx != m_lastX || pby != m_lastY) Add(pbx, pby);
        // A clipped b lies on the border, and the next segment re-enters elsewhere, so the run is
        // closed now.
        if (!bInside) End();
    }

    // Ends the current run; true when anything was drawn since the sink began.
    bool End()
    {
        if (m_open) {
            // A run of two or more points is recorded by its count; its points are already in the
            // bucket.
            if (m_count >= 2) {
                m_bucket.runs.push_back(m_count);
            } else {
                // A one-point run removes its x, y pair from points and becomes a dot instead. The
                // last pair is that point, because Add set m_lastX and m_lastY when it pushed it.
                m_bucket.points.resize(m_bucket.points.size() - 2);
                m_bucket.dots.push_back(m_lastX);
                m_bucket.dots.push_back(m_lastY);
            }
            m_open = false;
            m_drew = true;
        }
        // Once any run has been closed, m_drew stays true, so later calls keep returning true.
        return m_drew;
    }

private:
    // Bounds are inclusive, matching the clamp at the end of ClipSegment, so clipped ends count as
    // inside.
    bool Inside(double x, double y) const { return x >= m_x0 && x <= m_x1 && y >= m_y0 && y <= m_y1; }
    void Add(std::int32_t x, std::int32_t y)
    {
        // Opening a run only resets its count; points of earlier runs stay in the bucket before
        // it.
        if (!m_open) {
            m_open = true;
            m_count = 0;
        }
        m_bucket.points.push_back(x);
        m_bucket.points.push_back(y);
        m_lastX = x;
        m_lastY = y;
        ++m_count;
    }

    DrawBucket& m_bucket;
    double m_x0, m_y0, m_x1, m_y1;
    bool m_open = false;
    bool m_drew = false;
    // Points in the open run; End reads it to choose between a polyline and a dot.
    std::uint32_t m_count = 0;
    // Pixel of the last point added, used to join chords and to skip repeated pixels.
    std::int32_t m_lastX = 0, m_lastY = 0;
};

// An arc's two in-plane axes written in the graphics view's coordinates.
struct ArcAxes {
    // Filled lazily by axesOf the first time an arc of that view is met.
    bool known = false;
    double ux = 1, uy = 0; // the arc view's X axis, view x and y
    double vx = 0, vy = 1; // its Y axis
};

} // namespace

// The double modulo wraps negative indices too: -1 % 16 is -1, plus 16 gives 15, and 15 % 16 is
// 15.
std::uint32_t PaletteColour(int index) { return kPalette[((index % kPaletteSize) + kPaletteSize) % kPaletteSize]; }

void Viewport::SetClientSize(int width, int height)
{
    // Keeping both at least 1 means PixelsPerUnit and Fit's division by m_width never divide by
    // zero.
    m_width = std::max(width, 1);
    m_height = std::max(height, 1);
}

void Viewport::Set(const p_3d& centre, double viewHeight)
{
    m_centre = centre;
    // The centre changes even when the height is rejected, so m_viewHeight is always a positive
    // finite number.
    if (std::isfinite(viewHeight) && viewHeight > 0.0) m_viewHeight = viewHeight;
}

p_2d Viewport::ToScreen(const p_3d& view) const
{
    const double s = PixelsPerUnit();
    // Y is subtracted because screen y grows downwards. For example, with 800 x 600 pixels and a
    // view height of 10, s is 60, and the point centre + (1, 1) maps to (460, 240). The view z
    // plays no part.
    return {m_width / 2.0 + (view.x - m_centre.x) * s, m_height / 2.0 - (view.y - m_centre.y) * s};
}

p_3d Viewport::ToView(const p_2d& screen) const
{
    const double s = PixelsPerUnit();
    // Exactly inverts ToScreen in x and y.
    return {m_centre.x + (screen.x - m_width / 2.0) / s, m_centre.y - (screen.y - m_height / 2.0) / s, m_centre.z};
}

bool Viewport::Fit(double loX, double loY, double hiX, double hiY, double margin)
{
    // The negated form also rejects NaN bounds, since every comparison with NaN is false.
    if (!(loX <= hiX && loY <= hiY)) return false;
    const double boxWidth = hiX - loX;
    const double boxHeight = hiY - loY;
    // The view height at which the box's width spans the window's width.
    const double fromWidth = boxWidth * m_height / m_width;
    const double needed = std::max(boxHeight, fromWidth);
    // A margin of 1 or more still leaves 1% fill, and a negative margin fills the whole window.
    const double fill = std::clamp(1.0 - margin, 0.01, 1.0);
    p_3d centre{(loX + hiX) / 2.0, (loY + hiY) / 2.0, m_centre.z};
    // A single-point box only recentres, yet still returns true.
    Set(centre, needed > 0.0 ? needed / fill : m_viewHeight);
    return true;
}

// Treats the segment as a + t (b - a) for t in [0, 1]; each edge i requires p[i] * t <= q[i]. A
// negative p means the segment enters across that edge and raises t0, a positive p means it leaves
// and lowers t1. A p of zero means the segment runs parallel to that edge, and it is rejected if
// it lies outside.
bool ClipSegment(double& ax, double& ay, double& bx, double& by, double x0, double y0, double x1, double y1)
{
    const double dx = bx - ax;
    const double dy = by - ay;
    double t0 = 0.0, t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax - x0, x1 - ax, ay - y0, y1 - ay};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            // The segment enters after it has already left, so no part lies inside.
            if (t > t1) return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return false;
            t1 = std::min(t1, t);
        }
    }
    // Rejects a result whose parameters are infinite or NaN.
    if (!std::isfinite(t0) || !std::isfinite(t1)) return false;
    // The start is kept because ax and ay are overwritten before b's new ends are computed from
    // it.
    const double sx = ax, sy = ay;
    ax = sx + t0 * dx;
    ay = sy + t0 * dy;
    bx = sx + t1 * dx;
    by = sy + t1 * dy;
    // Rounding may leave an end a hair outside.
    ax = std::clamp(ax, x0, x1);
    // Clamping makes both ends pass PolylineSink's inclusive inside test.
    bx = std::clamp(bx, x0, x1);
    ay = std::clamp(ay, y0, y1);
    by = std::clamp(by, y0, y1);
    return true;
}

// Clears out first, then adds each entity in part order. An entity on a hidden level is skipped.
// For the kinds shown, a point, a line or an arc adds dots or runs to one bucket, and
// drawnEntities counts those that put anything on screen.
void BuildDrawList(const Part& part, const matrix_33& m, const Viewport& viewport, DrawList& out)
{
    out.Clear();
    const LevelLookup hidden = part.HiddenLevels();
    // Skips the level lookup for every entity when no level is hidden.
    const bool anyHidden = !hidden.Empty();
    const double s = viewport.PixelsPerUnit();
    // screen x = ox + s * (M row 0 . p), screen y = oy - s * (M row 1 . p)
    const double ox = viewport.ClientWidth() / 2.0 - viewport.Centre().x * s;
    const double oy = viewport.ClientHeight() / 2.0 + viewport.Centre().y * s;
    // The scale is folded into the matrix rows, and row 1 is negated to flip y, so each entity
    // costs two dot products and no ToScreen call.
    const double r00 = m.m[0][0] * s, r01 = m.m[0][1] * s, r02 = m.m[0][2] * s;
    const double r10 = -m.m[1][0] * s, r11 = -m.m[1][1] * s, r12 = -m.m[1][2] * s;
    // The clip rectangle extends kClipBorder pixels past the client area on every side.
    const double x0 = -kClipBorder, y0 = -kClipBorder;
    const double x1 = viewport.ClientWidth() + kClipBorder, y1 = viewport.ClientHeight() + kClipBorder;

    // A cache indexed by view number that grows on demand. A reference returned by axesOf is valid
    // only until the next call, which may resize the vector.
    std::vector<ArcAxes> arcAxes;
    auto axesOf = [&](std::uint16_t view) -> const ArcAxes& {
        if (view >= arcAxes.size()) arcAxes.resize(static_cast<std::size_t>(view) + 1);
        ArcAxes& a = arcAxes[view];
        if (!a.known) {
            const ViewInfo* info = part.FindView(static_cast<short>(view));
            // A view that cannot be found falls back to a value-initialised matrix_33.
            const matrix_33 v = info ? info->matrix : matrix_33{};
            // U and V are the view's rows 0 and 1, its in-plane axes, taken through the first two
            // rows of m, so they are in graphics view x and y.
            a.ux = m.m[0][0] * v.m[0][0] + m.m[0][1] * v.m[0][1] + m.m[0][2] * v.m[0][2];
            a.uy = m.m[1][0] * v.m[0][0] + m.m[1][1] * v.m[0][1] + m.m[1][2] * v.m[0][2];
            a.vx = m.m[0][0] * v.m[1][0] + m.m[0][1] * v.m[1][1] + m.m[0][2] * v.m[1][2];
            a.vy = m.m[1][0] * v.m[1][0] + m.m[1][1] * v.m[1][1] + m.m[1][2] * v.m[1][2];
            a.known = true;
        }
        return a;
    };

    for (const Entity& e : part.Entities()) {
        if (anyHidden && hidden.Contains(e.level)) continue;
        // The selection bit takes precedence over the colour; other entities share a bucket with
        // every colour that equals theirs modulo 16.
        DrawBucket& bucket = out.buckets[(e.bits & SEL_BIT_SELECTED) ? kSelectionBucket : (e.colour % kPaletteSize)];
        // Computed for every kind: a line's first end, a point's position, or an arc's centre.
        const double ax = ox + r00 * e.a[0] + r01 * e.a[1] + r02 * e.a[2];
        const double ay = oy + r10 * e.a[0] + r11 * e.a[1] + r12 * e.a[2];
        if (e.kind == L_ID) {
            const double bx = ox + r00 * e.b[0] + r01 * e.b[1] + r02 * e.b[2];
            const double by = oy + r10 * e.b[0] + r11 * e.b[1] + r12 * e.b[2];
            PolylineSink sink(bucket, x0, y0, x1, y1);
            sink.Segment(ax, ay, bx, by);
            if (sink.End()) ++out.drawnEntities;
        } else if (e.kind == P_ID) {
            // Points use the bordered rectangle, so a dot may lie in the border pixels just
            // outside the client area.
            if (ax >= x0 && ax <= x1 && ay >= y0 && ay <= y1) {
                bucket.dots.push_back(Pixel(ax));
                bucket.dots.push_back(Pixel(ay));
                ++out.drawnEntities;
            }
        } else if (e.kind == A_ID) {
            // The square of side 2 * rpx around the centre must touch the clip rectangle, or the
            // arc is skipped entirely; a non-finite radius is skipped too.
            const double rpx = std::abs(e.b[0]) * s;
            if (!std::isfinite(rpx) || ax + rpx < x0 || ax - rpx > x1 || ay + rpx < y0 || ay - rpx > y1) continue;
            // The sweep is limited to one full turn either way; its sign gives the direction.
            double sweep = std::clamp(e.b[2], -360.0, 360.0) * kPi / 180.0;
            const double start = e.b[1] * kPi / 180.0;
            // A radius under half a pixel, or no sweep, is drawn as a single dot at the centre.
            if (rpx < 0.5 || sweep == 0.0) {
                bucket.dots.push_back(Pixel(ax));
                bucket.dots.push_back(Pixel(ay));
                ++out.drawnEntities;
                continue;
            }
            const ArcAxes& axes = axesOf(e.view);
            // In screen pixels: the arc is a + r (cos t U + sin t V), y flipped.
            const double r = e.b[0] * s;
            const double ux = r * axes.ux, uy = -r * axes.uy;
            const double vx = r * axes.vx, vy = -r * axes.vy;
            // For example, a quarter turn (about 1.571 radians) at a 100-pixel radius gives
            // ceil(157.1 / 4) = 40 chords.
            const int n = std::clamp(static_cast<int>(std::ceil(std::abs(sweep) * rpx / kChordPixels)), kMinArcSegments,
                                     kMaxArcSegments);
            const double step = sweep / n;
            // Rotating by the step keeps the cost to a few multiplications a chord.
            const double cs = std::cos(step), sn = std::sin(step);
            // c and si hold the cosine and sine of the current angle, starting at the arc's first
            // point.
            double c = std::cos(start), si = std::sin(start);
            double px = ax + c * ux + si * vx, py = ay + c * uy + si * vy;
            PolylineSink sink(bucket, x0, y0, x1, y1);
            for (int i = 1; i <= n; ++i) {
                // Every 64th step recomputes the angle directly, so rounding from repeated
                // rotation cannot build up along long arcs.
                if ((i & 63) == 0) {
                    c = std::cos(start + i * step);
                    si = std::sin(start + i * step);
                } else {
                    // Angle addition: cos(t + step) and sin(t + step) from the previous pair, with
                    // nc keeping the old cosine for the sine update.
                    const double nc = c * cs - si * sn;
                    si = si * cs + c * sn;
                    c = nc;
                }
                const double qx = ax + c * ux + si * vx, qy = ay + c * uy + si * vy;
                sink.Segment(px, py, qx, qy);
                px = qx;
                py = qy;
            }
            // All chords of one arc share a sink, so the arc counts once however many runs it
            // leaves.
            if (sink.End()) ++out.drawnEntities;
        }
    }
}

// Index i * step and j * step put every grid line through the view origin, whatever the window
// shows.
std::vector<std::int32_t> GridDots(const Viewport& viewport, double spacing, double minPixels)
{
    std::vector<std::int32_t> dots;
    // Rejects zero, negative, NaN and infinite spacings.
    if (!(spacing > 0.0) || !std::isfinite(spacing)) return dots;
    const double s = viewport.PixelsPerUnit();
    double step = spacing;
    while (step * s < minPixels) step *= 2.0;
    // The screen's bottom-left and top-right corners give the lowest and highest view x and y,
    // because screen y runs downwards.
    const p_3d lo = viewport.ToView({0.0, static_cast<double>(viewport.ClientHeight())});
    const p_3d hi = viewport.ToView({static_cast<double>(viewport.ClientWidth()), 0.0});
    // The ceiling and floor keep only grid indices whose lines fall within the view range.
    const double firstX = std::ceil(lo.x / step), lastX = std::floor(hi.x / step);
    const double firstY = std::ceil(lo.y / step), lastY = std::floor(hi.y / step);
    for (double j = firstY; j <= lastY; j += 1.0) {
        for (double i = firstX; i <= lastX; i += 1.0) {
            const p_2d p = viewport.ToScreen({i * step, j * step, 0.0});
            const std::int32_t x = Pixel(p.x), y = Pixel(p.y);
            // Unlike the draw list, dots in the border are dropped; only pixels in 0 to width - 1
            // and 0 to height - 1 remain.
            if (x < 0 || y < 0 || x >= viewport.ClientWidth() || y >= viewport.ClientHeight()) continue;
            dots.push_back(x);
            dots.push_back(y);
        }
    }
    return dots;
}
