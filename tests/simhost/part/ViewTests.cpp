// Views and world coordinates: the standard views, conversions between views,
// rotation about a view's own axes and the lookup of view numbers.
#include <cmath>

#include "PartTestSupport.h"

namespace {

void ExpectNear(const p_3d& actual, const p_3d& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-9) << what;
}

struct StandardViewCase {
    short view;
    p_3d world;  // a world point
    p_3d inView; // the same point in the view's coordinates
};

// Short names for the test cases in test listings and failure messages.
void PrintTo(const StandardViewCase& c, std::ostream* out) { *out << "view " << c.view; }

// The world point (1, 2, 3) seen from each standard view.
const StandardViewCase kStandardViews[] = {
    {VIEW_TOP, {1, 2, 3}, {1, 2, 3}},
    {VIEW_FRONT, {1, 2, 3}, {1, 3, -2}},
    {VIEW_BACK, {1, 2, 3}, {-1, 3, 2}},
    {VIEW_BOTTOM, {1, 2, 3}, {1, -2, -3}},
    {VIEW_RIGHT, {1, 2, 3}, {2, 3, 1}},
    {VIEW_LEFT, {1, 2, 3}, {-2, 3, -1}},
    {VIEW_ISO, {1, 1, 1}, {std::sqrt(2.0), 2 / std::sqrt(6.0), 1 / std::sqrt(3.0)}},
};

class StandardViewTest : public CurrentPartTest, public ::testing::WithParamInterface<StandardViewCase> {};

TEST_P(StandardViewTest, WorldAndViewCoordinates)
{
    const StandardViewCase& c = GetParam();
    ExpectNear(world_to_view_pt(c.world, c.view), c.inView, "world to view");
    ExpectNear(view_to_world_pt(c.inView, c.view), c.world, "view to world");
    p_3d out;
    ASSERT_TRUE(view_to_view(c.inView, c.view, VIEW_TOP, out));
    ExpectNear(out, c.world, "view to top");
    ASSERT_TRUE(view_to_view(c.world, VIEW_TOP, c.view, out));
    ExpectNear(out, c.inView, "top to view");
}

TEST_P(StandardViewTest, MatrixIsARightHandedRotation)
{
    matrix_33 m;
    ASSERT_TRUE(get_view_matrix(GetParam().view, m));
    for (int r = 0; r < 3; ++r)
        for (int s = 0; s < 3; ++s) {
            const double dot = m[r][0] * m[s][0] + m[r][1] * m[s][1] + m[r][2] * m[s][2];
            EXPECT_NEAR(dot, r == s ? 1.0 : 0.0, 1e-12);
        }
    // Z = X cross Y.
    EXPECT_NEAR(m[0][1] * m[1][2] - m[0][2] * m[1][1], m[2][0], 1e-12);
    EXPECT_NEAR(m[0][2] * m[1][0] - m[0][0] * m[1][2], m[2][1], 1e-12);
    EXPECT_NEAR(m[0][0] * m[1][1] - m[0][1] * m[1][0], m[2][2], 1e-12);
    EXPECT_EQ(Matrix33(m).GetViewNo(false), GetParam().view);
}

INSTANTIATE_TEST_SUITE_P(Views, StandardViewTest, ::testing::ValuesIn(kStandardViews));

TEST_F(CurrentPartTest, ConversionBetweenTwoViewsGoesThroughTheWorld)
{
    const p_3d world{4, -7, 2.5};
    for (short from = 1; from <= VIEW_STANDARD_COUNT; ++from)
        for (short to = 1; to <= VIEW_STANDARD_COUNT; ++to) {
            p_3d out;
            ASSERT_TRUE(view_to_view(world_to_view_pt(world, from), from, to, out));
            ExpectNear(out, world_to_view_pt(world, to), "view to view");
        }
    // Unknown views change nothing.
    p_3d out{9, 9, 9};
    EXPECT_FALSE(view_to_view(world, 1, 42, out));
    EXPECT_FALSE(view_to_view(world, 0, 1, out));
    EXPECT_EQ(out, (p_3d{9, 9, 9}));
    EXPECT_EQ(view_to_world_pt(world, 42), world);
    matrix_33 m;
    m[0][0] = 5;
    EXPECT_FALSE(get_view_matrix(42, m));
    EXPECT_EQ(m[0][0], 5);
}

struct RotationCase {
    short start;
    int axis;
    double degrees;
    short expected; // a standard view, or 0: a new view
};

// Short names for the test cases in test listings and failure messages.
void PrintTo(const RotationCase& c, std::ostream* out)
{
    *out << "view " << c.start << " about axis " << c.axis << " by " << c.degrees;
}

const RotationCase kRotations[] = {
    {VIEW_TOP, 2, 360, VIEW_TOP},
    {VIEW_TOP, 0, 90, VIEW_FRONT},
    {VIEW_FRONT, 1, 90, VIEW_RIGHT},
    {VIEW_FRONT, 1, -90, VIEW_LEFT},
    {VIEW_FRONT, 1, 180, VIEW_BACK},
    {VIEW_TOP, 0, 180, VIEW_BOTTOM},
    {VIEW_RIGHT, 1, 90, VIEW_BACK},
    {VIEW_TOP, 2, 90, 0},
    {VIEW_ISO, 2, 45, 0},
};

class RotationTest : public CurrentPartTest, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(RotationTest, RotateAboutAxisAndGetViewNo)
{
    const RotationCase& c = GetParam();
    matrix_33 m;
    ASSERT_TRUE(get_view_matrix(c.start, m));
    Matrix33 rotated(m);
    rotated.RotateAboutAxis(c.axis, c.degrees);
    const std::size_t views = CurrentPart().Views().size();
    if (c.expected != 0) {
        EXPECT_EQ(rotated.GetViewNo(false), c.expected);
        EXPECT_EQ(rotated.GetViewNo(true), c.expected);
        EXPECT_EQ(CurrentPart().Views().size(), views);
        return;
    }
    EXPECT_EQ(rotated.GetViewNo(false), -1);
    const short created = rotated.GetViewNo(true);
    EXPECT_EQ(created, static_cast<short>(views + 1));
    EXPECT_EQ(rotated.GetViewNo(true), created); // found, not created again
    EXPECT_EQ(CurrentPart().Views().size(), views + 1);
    matrix_33 stored;
    ASSERT_TRUE(get_view_matrix(created, stored));
    EXPECT_TRUE(SameMatrix(stored, rotated.Get(), 1e-15));
    // Turning back lands on the view started from.
    rotated.RotateAboutAxis(c.axis, -c.degrees);
    EXPECT_EQ(rotated.GetViewNo(true), c.start);
}

INSTANTIATE_TEST_SUITE_P(Rotations, RotationTest, ::testing::ValuesIn(kRotations));

TEST_F(CurrentPartTest, FourQuarterTurnsComeBack)
{
    Matrix33 m(StandardViewMatrix(VIEW_FRONT));
    std::vector<short> numbers;
    for (int i = 0; i < 4; ++i) {
        m.RotateAboutAxis(2, 90.0);
        numbers.push_back(m.GetViewNo(true));
    }
    EXPECT_EQ(numbers.back(), VIEW_FRONT);
    EXPECT_EQ(CurrentPart().Views().size(), static_cast<std::size_t>(VIEW_STANDARD_COUNT + 3));
}

TEST_F(CurrentPartTest, QuarterTurnPlacementViewToWorld)
{
    // A placement view turned a quarter about Z from the top view: its X axis
    // is world Y, so the view point (30, 0, 5) is the world point (0, 30, 5).
    Matrix33 m(StandardViewMatrix(VIEW_TOP));
    m.RotateAboutAxis(2, 1 * 90.0);
    const short v = m.GetViewNo(true);
    ExpectNear(view_to_world_pt({30, 0, 5}, v), {0, 30, 5}, "placement point");
    p_3d p{0, 0, 0};
    ASSERT_TRUE(view_to_view({50, -30, 20}, VIEW_TOP, v, p));
    ExpectNear(p, {-30, -50, 20}, "stock point in the turned view");
}

TEST(Matrix33Test, RotationKeepsAnOrthonormalMatrix)
{
    Matrix33 m(StandardViewMatrix(VIEW_ISO));
    for (int i = 0; i < 100; ++i) m.RotateAboutAxis(i % 3, 37.0 + i);
    const matrix_33& r = m.Get();
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
            EXPECT_NEAR(r[a][0] * r[b][0] + r[a][1] * r[b][1] + r[a][2] * r[b][2], a == b ? 1.0 : 0.0, 1e-12);
    const p_3d p{1.5, -2, 7};
    ExpectNear(m.ToWorld(m.ToView(p)), p, "round trip");
    // An axis outside 0..2 changes nothing.
    Matrix33 same(StandardViewMatrix(VIEW_FRONT));
    same.RotateAboutAxis(3, 90);
    EXPECT_TRUE(SameMatrix(same.Get(), StandardViewMatrix(VIEW_FRONT), 0));
}

} // namespace
