// Reading and writing part files: see docs/part-files.md.
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "framework/TextEncoding.h"
#include "simhost/part/PartModel.h"

namespace {

// Relies on CString::Str() giving a string std::filesystem::path accepts.
std::filesystem::path ToPath(const CString& path) { return std::filesystem::path(path.Str()); }

// The words of one line, and the rest of the line after a given word.
struct Line {
    // text, words and the parts of starts all refer into the caller's buffer, which must outlive
    // the Line.
    std::string_view text;
    std::vector<std::string_view> words;
    std::vector<std::size_t> starts;

    // Splits on spaces and tabs only: "a  b" gives the words "a" and "b" with starts 0 and 3.
    explicit Line(std::string_view t) : text(t)
    {
        std::size_t i = 0;
        while (i < t.size()) {
            while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
            if (i >= t.size()) break;
            const std::size_t start = i;
            while (i < t.size() && t[i] != ' ' && t[i] != '\t') ++i;
            words.push_back(t.substr(start, i - start));
            starts.push_back(start);
        }
    }
    // The text after word `index` - 1, trimmed; empty when there is none.
    std::string_view RestFrom(std::size_t index) const
    {
        // Keeps inner spacing: for "level 3 shown Rough  passes", RestFrom(3) is "Rough  passes".
        if (index >= words.size()) return {};
        std::string_view rest = text.substr(starts[index]);
        while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.remove_suffix(1);
        return rest;
    }
};

// The whole word must parse: "12x" fails, and std::from_chars also rejects a leading '+'. A value
// that does not fit T also fails.
template <typename T>
bool Number(std::string_view word, T& value)
{
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, value);
    return ec == std::errc() && ptr == end;
}

bool Numbers(const Line& line, std::size_t first, double* out, int count)
{
    // Fails when the line has too few words, before any parsing.
    if (line.words.size() < first + static_cast<std::size_t>(count)) return false;
    for (int i = 0; i < count; ++i)
        if (!Number(line.words[first + i], out[i])) return false;
    return true;
}

// std::to_chars without a precision writes the shortest text that reads back to the same double,
// so Save followed by Load keeps every value.
std::string Format(double value)
{
    char buffer[64];
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, ptr);
}

} // namespace

// Parses the whole file into a fresh Part; the first bad line returns false with "line N: ..." in
// *error and leaves this part untouched.
bool Part::Load(const CString& path, std::string* error)
{
    auto fail = [&](std::string message) {
        if (error) *error = std::move(message);
        return false;
    };
    std::ifstream in(ToPath(path), std::ios::binary);
    if (!in) return fail("cannot open the file");
    std::stringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return fail("cannot read the file");
    const std::string content = buffer.str();

    Part part;
    bool header = false;
    // The file numbers groups from 1, with 0 for none: "current-group 2" makes group index 1
    // current and 0 gives -1.
    int groupToMake = -2; // -2: no current-group line
    std::size_t lineNo = 0;
    std::size_t pos = 0;
    while (pos < content.size()) {
        std::size_t end = content.find('\n', pos);
        if (end == std::string::npos) end = content.size();
        std::string_view text(content.data() + pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // Lines ending in CRLF read the same as LF lines.
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        const Line line(text);
        // Blank lines and lines whose first word starts with '#' are skipped but still counted in
        // lineNo.
        if (line.words.empty() || line.words[0][0] == '#') continue;
        const std::string_view word = line.words[0];
        auto bad = [&](const char* what) { return fail("line " + std::to_string(lineNo) + ": " + what); };
        // The header must be the first line that is neither blank nor a comment.
        if (!header) {
            if (word != "korvo-part" || line.words.size() != 2 || line.words[1] != "1")
                return bad("the file must start with \"korvo-part 1\"");
            header = true;
            continue;
        }
        int level = 0;
        int colour = 0;
        // Level and colour are checked for the three entity records, so the cast to uint8_t below
        // only truncates for other records, which ignore it.
        if (word == "point" || word == "line" || word == "arc") {
            if (line.words.size() < 3 || !Number(line.words[1], level) || !Number(line.words[2], colour) ||
                colour < 0 || colour > 255)
                return bad("expected a level and a colour index (0 to 255)");
        }
        const auto c = static_cast<std::uint8_t>(colour);
        if (word == "point") {
            double v[3];
            // Entity records need an exact word count: a trailing extra word is an error.
            if (line.words.size() != 6 || !Numbers(line, 3, v, 3)) return bad("point: level colour x y z");
            part.AddPoint(level, c, {v[0], v[1], v[2]});
        } else if (word == "line") {
            double v[6];
            if (line.words.size() != 9 || !Numbers(line, 3, v, 6)) return bad("line: level colour x1 y1 z1 x2 y2 z2");
            part.AddLine(level, c, {v[0], v[1], v[2]}, {v[3], v[4], v[5]});
        } else if (word == "arc") {
            short view = 0;
            double v[6];
            if (line.words.size() != 10 || !Number(line.words[3], view) || !Numbers(line, 4, v, 6))
                return bad("arc: level colour view cx cy cz radius start sweep");
            // An arc's view must already exist, so custom views must come before the arcs that use
            // them.
            if (!part.FindView(view)) return bad("arc: unknown view");
            part.AddArc(level, c, arc_3d{{v[0], v[1], v[2]}, v[3], v[4], v[5], view});
        } else if (word == "view") {
            short number = 0;
            matrix_33 m;
            if (line.words.size() < 11 || !Number(line.words[1], number) || !Numbers(line, 2, &m.m[0][0], 9))
                return bad("view: number and nine matrix elements by rows");
            // Each view must be numbered one more than the last view the part has.
            if (number != static_cast<short>(part.m_views.back().number + 1))
                return bad("view: views above 7 must be numbered in order");
            part.AddView(m, FromUtf8(line.RestFrom(11)));
        } else if (word == "level") {
            if (line.words.size() < 3 || !Number(line.words[1], level) ||
                (line.words[2] != "shown" && line.words[2] != "hidden"))
                return bad("level: number shown|hidden [name]");
            // A level line creates the level when missing; a later line for the same level
            // overwrites it.
            part.m_levels[level].visible = line.words[2] == "shown";
            part.m_levels[level].name = FromUtf8(line.RestFrom(3));
        } else if (word == "plane") {
            int type = 0;
            short view = 0;
            double v[3];
            if (line.words.size() != 6 || !Number(line.words[1], type) || !Number(line.words[2], view) ||
                !Numbers(line, 3, v, 3))
                return bad("plane: type view ox oy oz");
            if (!part.SetActivePlane(type, view)) return bad("plane: unknown type or view");
            part.SetPlaneOrigin(type, {v[0], v[1], v[2]});
        } else if (word == "group") {
            op_group g;
            double v[6];
            int position = 0;
            // The name is everything from word 11 on; words 1 to 10 are fixed fields.
            if (line.words.size() < 12 || !Number(line.words[1], g.viewNo) || !Numbers(line, 3, v, 6) ||
                !Number(line.words[9], position) || !Number(line.words[10], g.stock.view))
                return bad("group: view shape sx sy sz ox oy oz position stock-view [name]");
            const std::string_view shape = line.words[2];
            if (shape == "block")
                g.stock.shape = STOCK_BLOCK;
            else if (shape == "round")
                g.stock.shape = STOCK_ROUND;
            else if (shape != "none")
                return bad("group: the shape is block, round or none");
            g.hasStock = shape != "none";
            const ViewInfo* view = part.FindView(g.viewNo);
            if (!view || !part.FindView(g.stock.view)) return bad("group: unknown view");
            // The origin position must fit the 16 bits it is stored in.
            if (position < 0 || position > 0xFFFF) return bad("group: origin position out of range");
            g.matrix = view->matrix;
            for (int k = 0; k < 3; ++k) g.stock.size[k] = v[k];
            g.stock.origin = {v[3], v[4], v[5]};
            g.stock.originPosition = static_cast<std::uint16_t>(position);
            const CString name = FromUtf8(line.RestFrom(11));
            // Names longer than 63 characters are cut.
            const int n = std::min(name.GetLength(), 63);
            for (int i = 0; i < n; ++i) g.name[i] = name[i];
            part.m_groups.push_back(g);
        } else if (word == "current-group") {
            if (line.words.size() != 2 || !Number(line.words[1], groupToMake)) return bad("current-group: number");
        } else {
            return bad("unknown record");
        }
    }
    // A file of only blank and comment lines also fails here.
    if (!header) return fail("empty file");
    if (groupToMake == -2)
        part.m_currentGroup = part.m_groups.empty() ? -1 : 0;
    else if (groupToMake < 0 || groupToMake > static_cast<int>(part.m_groups.size()))
        return fail("current-group: no such group");
    else
        part.m_currentGroup = groupToMake - 1;
    part.name = path;
    // The loaded part replaces this one, undo history included.
    *this = std::move(part);
    return true;
}

// Views, levels, planes and groups are written before the entities because Load needs a view to
// exist before any arc or group that names it.
bool Part::Save(const CString& path) const
{
    std::ofstream out(ToPath(path), std::ios::binary | std::ios::trunc);
    if (!out) return false;
    std::string text = "korvo-part 1\n";
    for (const ViewInfo& v : m_views) {
        // Only views numbered above VIEW_STANDARD_COUNT are written.
        if (v.number <= VIEW_STANDARD_COUNT) continue;
        text += "view " + std::to_string(v.number);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) text += " " + Format(v.matrix.m[r][c]);
        if (!v.name.IsEmpty()) text += " " + ToUtf8(v.name);
        text += "\n";
    }
    for (const auto& [level, info] : m_levels) {
        text += "level " + std::to_string(level) + (info.visible ? " shown" : " hidden");
        if (!info.name.IsEmpty()) text += " " + ToUtf8(info.name);
        text += "\n";
    }
    for (int type = 0; type < PLANE_TYPE_COUNT; ++type) {
        const Plane& p = m_planes[type];
        const p_3d o = p.GetOriginInWorldCoordinates();
        text += "plane " + std::to_string(type) + " " + std::to_string(p.ViewNo()) + " " + Format(o.x) + " " +
            Format(o.y) + " " + Format(o.z) + "\n";
    }
    for (const op_group& g : m_groups) {
        const char* shape = !g.hasStock ? "none" : (g.stock.shape == STOCK_ROUND ? "round" : "block");
        text += "group " + std::to_string(g.viewNo) + " " + shape;
        for (double v : g.stock.size) text += " " + Format(v);
        text += " " + Format(g.stock.origin.x) + " " + Format(g.stock.origin.y) + " " + Format(g.stock.origin.z);
        text += " " + std::to_string(g.stock.originPosition) + " " + std::to_string(g.stock.view);
        if (g.name[0]) text += " " + ToUtf8(CString(g.name));
        text += "\n";
    }
    // Stored one higher, so no current group (-1) is written as 0, as Load expects.
    text += "current-group " + std::to_string(m_currentGroup + 1) + "\n";
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    text.clear();
    for (const Entity& e : m_entities) {
        const std::string head = std::to_string(e.level) + " " + std::to_string(e.colour);
        // Every kind other than point and line is written as an arc.
        if (e.kind == P_ID)
            text += "point " + head + " " + Format(e.a[0]) + " " + Format(e.a[1]) + " " + Format(e.a[2]) + "\n";
        else if (e.kind == L_ID)
            text += "line " + head + " " + Format(e.a[0]) + " " + Format(e.a[1]) + " " + Format(e.a[2]) + " " +
                Format(e.b[0]) + " " + Format(e.b[1]) + " " + Format(e.b[2]) + "\n";
        else
            text += "arc " + head + " " + std::to_string(e.view) + " " + Format(e.a[0]) + " " + Format(e.a[1]) + " " +
                Format(e.a[2]) + " " + Format(e.b[0]) + " " + Format(e.b[1]) + " " + Format(e.b[2]) + "\n";
        // The entity text is written out whenever it passes 1 MiB, so a large part is not held in
        // memory whole.
        if (text.size() > (1 << 20)) {
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            text.clear();
        }
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // The stream's state after the last write: any failed write on the way makes it false.
    return static_cast<bool>(out);
}
