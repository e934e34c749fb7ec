// Part files: the samples, writing and reading back, and files that are refused.
#include <fstream>

#include "PartTestSupport.h"

namespace {

void WriteText(const CString& path, const std::string& text)
{
#ifdef _WIN32
    // Binary mode stops newline translation, so the bytes written are exactly the bytes `Load`
    // reads. This matters for the carriage-return test.
    std::ofstream out(std::filesystem::path(path.Str()), std::ios::binary);
#else
    std::ofstream out(ToUtf8(path), std::ios::binary);
#endif
    out << text;
}

// The vice sample loads with 20 entities. Its levels iterate in ascending order, level 10 is
// hidden, and every entity carries exactly `SEL_BIT_PART`. It has no groups, and its `name` is the
// path it was loaded from.
TEST(PartFileTest, ViceSample)
{
    Part vice;
    std::string error;
    ASSERT_TRUE(vice.Load(SamplePart("vice.kpart"), &error)) << error;
    EXPECT_EQ(vice.Size(), 20u);
    const std::vector<int> levels = {1, 2, 3, 4, 10};
    std::vector<int> found;
    for (const auto& [level, info] : vice.Levels()) found.push_back(level);
    EXPECT_EQ(found, levels);
    EXPECT_FALSE(vice.IsLevelVisible(10));
    EXPECT_TRUE(vice.IsLevelVisible(4));
    EXPECT_EQ(vice.Levels().at(3).name, CString(WIDE("Moving jaw")));
    for (const Entity& e : vice.Entities()) EXPECT_EQ(e.bits, SEL_BIT_PART);
    EXPECT_EQ(vice.At(5).kind, P_ID);
    EXPECT_EQ(vice.At(14).kind, A_ID);
    EXPECT_EQ(vice.At(14).view, VIEW_RIGHT);
    EXPECT_EQ(vice.Groups().size(), 0u);
    EXPECT_EQ(vice.name, SamplePart("vice.kpart"));
}

// The workpiece sample has 8 entities and two groups, with the first group current. The WCS
// plane's origin is (10, 20, 0) and the graphics view is isometric.
TEST(PartFileTest, WorkpieceSample)
{
    Part part;
    std::string error;
    ASSERT_TRUE(part.Load(SamplePart("workpiece.kpart"), &error)) << error;
    EXPECT_EQ(part.Size(), 8u);
    ASSERT_EQ(part.Groups().size(), 2u);
    EXPECT_EQ(part.CurrentGroupIndex(), 0);
    EXPECT_EQ(part.GetActivePlane(PLANE_WCS).GetOriginInWorldCoordinates(), (p_3d{10, 20, 0}));
    EXPECT_EQ(part.GetActivePlane(PLANE_GVIEW).ViewNo(), VIEW_ISO);
}

// Values that a careless writer or reader would lose are saved and loaded back: a rotated view
// with a non-ASCII name, fractions that do not end, tiny and huge numbers, a negative level, a
// hidden level, a renamed level and the second group made current.
TEST(PartFileTest, WriteAndReadBack)
{
    TempFolder folder;
    Part part;
    ASSERT_TRUE(part.Load(SamplePart("workpiece.kpart")));
    Matrix33 turned(StandardViewMatrix(VIEW_FRONT));
    turned.RotateAboutAxis(2, 33.3);
    // `AddView` returns the new view's number, and the arc on the next line is drawn in that view.
    const short view = part.AddView(turned.Get(), FromUtf8("Turned ä"));
    part.AddArc(7, 200, arc_3d{{0.1, 1.0 / 3.0, -2e-7}, 4.25, 12.5, -90, view});
    // `-0.0` differs from `0.0` only in its sign bit. `SameEntities` compares raw bytes, so the
    // sign must survive the text round trip.
    part.AddPoint(-3, 0, {1e300, -0.0, 5});
    part.SetLevelVisible(7, false);
    part.SetLevelName(-3, FromUtf8("Ünder zero"));
    part.SetCurrentGroupIndex(1);
    const CString file = folder.File("round trip.kpart");
    ASSERT_TRUE(part.Save(file));
    Part back;
    std::string error;
    ASSERT_TRUE(back.Load(file, &error)) << error;
    EXPECT_TRUE(SameEntities(part, back));
    EXPECT_TRUE(SameLevels(part, back));
    ASSERT_EQ(back.Views().size(), part.Views().size());
    // A tolerance of 0 requires every matrix element to come back bit for bit.
    EXPECT_TRUE(SameMatrix(back.FindView(view)->matrix, turned.Get(), 0));
    EXPECT_EQ(back.FindView(view)->name, FromUtf8("Turned ä"));
    ASSERT_EQ(back.Groups().size(), 2u);
    EXPECT_EQ(back.CurrentGroupIndex(), 1);
    EXPECT_EQ(CString(back.Groups()[0].name), CString(WIDE("Mill block")));
    EXPECT_EQ(back.Groups()[1].stock.shape, STOCK_ROUND);
    // The active plane of every plane type must keep both its view number and its origin.
    for (int type = 0; type < PLANE_TYPE_COUNT; ++type) {
        EXPECT_EQ(back.GetActivePlane(type).ViewNo(), part.GetActivePlane(type).ViewNo());
        EXPECT_EQ(back.GetActivePlane(type).GetOriginInWorldCoordinates(),
                  part.GetActivePlane(type).GetOriginInWorldCoordinates());
    }
}

// `what` names the case in test output through `PrintTo`. `text` is the whole file content.
// `message` must equal the error string exactly.
struct BadFileCase {
    const char* what;
    const char* text;
    const char* message; // the error
};

// Most messages start with the line number. "empty file" and the current-group check do not, since
// that check has no "line N:" prefix.
const BadFileCase kBadFiles[] = {
    {"empty", "", "empty file"},
    {"no header", "line 1 1 0 0 0 1 1 1\n", "line 1: the file must start with \"korvo-part 1\""},
    {"wrong version", "korvo-part 2\n", "line 1: the file must start with \"korvo-part 1\""},
    {"unknown record", "korvo-part 1\ncircle 1 1 0 0 0 5\n", "line 2: unknown record"},
    {"short line", "korvo-part 1\nline 1 1 0 0 0 1 1\n", "line 2: line: level colour x1 y1 z1 x2 y2 z2"},
    {"number with junk", "korvo-part 1\npoint 1 1 0 0 0x\n", "line 2: point: level colour x y z"},
    {"colour out of range", "korvo-part 1\npoint 1 256 0 0 0\n",
     "line 2: expected a level and a colour index (0 to 255)"},
    {"arc in unknown view", "korvo-part 1\narc 1 1 9 0 0 0 1 0 90\n", "line 2: arc: unknown view"},
    {"view out of order", "korvo-part 1\nview 9 1 0 0 0 1 0 0 0 1\n",
     "line 2: view: views above 7 must be numbered in order"},
    {"level without state", "korvo-part 1\nlevel 3 maybe\n", "line 2: level: number shown|hidden [name]"},
    {"group with bad shape", "korvo-part 1\ngroup 1 cone 1 1 1 0 0 0 0 1\n",
     "line 2: group: view shape sx sy sz ox oy oz position stock-view [name]"},
    {"group in unknown view", "korvo-part 1\ngroup 12 block 1 1 1 0 0 0 0 1\n",
     "line 2: group: view shape sx sy sz ox oy oz position stock-view [name]"},
    {"current group missing", "korvo-part 1\ncurrent-group 1\n", "current-group: no such group"},
    {"plane of unknown type", "korvo-part 1\nplane 4 1 0 0 0\n", "line 2: plane: unknown type or view"},
};

// Without this overload, gtest would label each case by dumping the struct's bytes.
void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.what; }

class BadFileTest : public ::testing::TestWithParam<BadFileCase> {};

// A refused file must leave an already loaded part untouched. After a failed `Load`, its entities
// and name stay the same, a `Merge` of the same file also fails without changes, and no undo step
// is recorded.
TEST_P(BadFileTest, RefusedAndNothingChanges)
{
    TempFolder folder;
    const CString file = folder.File("bad.kpart");
    WriteText(file, GetParam().text);
    Part part;
    ASSERT_TRUE(part.Load(SamplePart("vice.kpart")));
    // This copy is the reference that the part is compared against after each refused call.
    const Part before = part;
    std::string error;
    EXPECT_FALSE(part.Load(file, &error));
    EXPECT_EQ(error, GetParam().message) << error;
    EXPECT_TRUE(SameEntities(part, before));
    EXPECT_EQ(part.name, before.name);
    EXPECT_FALSE(part.Merge(file));
    EXPECT_TRUE(SameEntities(part, before));
    EXPECT_EQ(part.UndoSteps(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Files, BadFileTest, ::testing::ValuesIn(kBadFiles));

// Several things are accepted here. `#` comment lines may come before the header or be indented.
// Blank lines, CRLF endings and spaces around fields are allowed, and the last line needs no
// newline.
TEST(PartFileTest, CommentsBlankLinesAndCarriageReturns)
{
    TempFolder folder;
    const CString file = folder.File("crlf.kpart");
    WriteText(
        file,
        "# made by hand\r\n\r\nkorvo-part 1\r\n  point 5 1 1 2 3  \r\n\t# indented comment\r\nline 5 1 0 0 0 1 0 0");
    Part part;
    std::string error;
    ASSERT_TRUE(part.Load(file, &error)) << error;
    ASSERT_EQ(part.Size(), 2u);
    // The point's third coordinate is 3, and the line's second end has x = 1.
    EXPECT_EQ(part.At(0).a[2], 3);
    EXPECT_EQ(part.At(1).b[0], 1);
    // A file without groups leaves the current group index at -1.
    EXPECT_EQ(part.CurrentGroupIndex(), -1);
}

// A path that does not exist gives "cannot open the file" and leaves the part empty.
TEST(PartFileTest, MissingFile)
{
    Part part;
    std::string error;
    EXPECT_FALSE(part.Load(SamplePart("no-such.kpart"), &error));
    EXPECT_EQ(error, "cannot open the file");
    EXPECT_EQ(part.Size(), 0u);
}

} // namespace
