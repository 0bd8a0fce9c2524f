/*
 * Builds the sample set a run measures from three sources: a regular grid over the scene's ground,
 * the rows of a points CSV file, and samples spread by area over named meshes or materials. Each
 * adder appends to the same SunSampleSet, so calls can be combined in any order. Groups are found
 * or created by name and kind, so a name used twice with the same kind shares one group. Each
 * adder checks with CheckRoom that the set will not pass kMaximumSamples, and the errors it finds
 * leave as std::runtime_error naming the option or file line at fault.
 */
#include "SunSamples.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

#include "CNumberText.h"

namespace {

// Adds in double so that a huge count, such as a vast surface area times the density, compares
// without integer overflow. Grids and surfaces call it before appending any of their samples.
void CheckRoom(const SunSampleSet& set, double more, const std::string& what) {
    if (double(set.samples.size()) + more > double(kMaximumSamples))
        throw std::runtime_error(what + " would make " + FormatC("%.0f", double(set.samples.size()) + more) +
                                 " samples; at most 20000000");
}

// Searches on both name and kind, so a point label "ground" and the ground grid stay separate
// groups. Groups are only ever appended, so indices already stored in samples stay valid.
std::size_t GroupIndex(SunSampleSet& set, const std::string& name, const std::string& kind) {
    for (std::size_t i = 0; i < set.groups.size(); ++i)
        if (set.groups[i].name == name && set.groups[i].kind == kind) return i;
    set.groups.push_back({name, kind});
    return set.groups.size() - 1;
}

// Splits one CSV line; quoted fields may hold commas and doubled quotes.
bool SplitCsv(const std::string& line, std::vector<std::string>& fields) {
    fields.clear();
    std::string field;
    bool quoted = false, wasQuoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"' && field.empty() && !wasQuoted) {
            // A quote opens quoting only as the first character of a field. A quote anywhere else
            // is kept as text, and text after a closing quote is appended, so "ab"c reads as abc.
            quoted = wasQuoted = true;
        } else if (c == ',') {
            fields.push_back(field);
            field.clear();
            wasQuoted = false;
        } else {
            field += c;
        }
    }
    // An unclosed quote fails the line. Otherwise the last field is always pushed, so an empty
    // line yields one empty field and a trailing comma yields an empty last field.
    if (quoted) return false;
    fields.push_back(field);
    return true;
}

}  // namespace

void AddGroundGrid(const SunScene& scene, double height, double spacing, SunSampleSet& set) {
    // A scene without bounds adds no ground samples and no group, and raises no error.
    if (!scene.hasBounds) return;
    const double width = double(scene.boundsMax[0]) - scene.boundsMin[0];
    const double depth = double(scene.boundsMax[2]) - scene.boundsMin[2];
    // Rounds the extent up to whole squares, never fewer than one. The tolerance keeps an exact
    // multiple from being bumped up by rounding. For example, a 10.5 m width at 1 m spacing gives
    // 11 columns, 11 m wide.
    const double columns = std::max(1.0, std::ceil(width / spacing - 1e-9));
    const double rows = std::max(1.0, std::ceil(depth / spacing - 1e-9));
    CheckRoom(set, columns * rows, FormatC("--ground with a spacing of %g m", spacing));
    const std::size_t group = GroupIndex(set, "ground", "ground");
    // Centred on the scene, so that the grid overhangs both sides alike.
    const double x0 = (double(scene.boundsMin[0]) + scene.boundsMax[0]) / 2 - columns * spacing / 2;
    const double z0 = (double(scene.boundsMin[2]) + scene.boundsMax[2]) / 2 - rows * spacing / 2;
    for (long r = 0; r < long(rows); ++r)
        for (long c = 0; c < long(columns); ++c) {
            SunSample s;
            // With x bounds of -5.25 to 5.25 and those 11 columns, x0 is -5.5, so the first centre
            // falls at -5.0 and the last at 5.0.
            s.position[0] = float(x0 + (c + 0.5) * spacing);
            s.position[1] = float(height);
            s.position[2] = float(z0 + (r + 0.5) * spacing);
            // Every square weighs spacing squared, so the grid's total weight is its full
            // overhanging area, not the scene's.
            s.area = spacing * spacing;
            s.group = group;
            set.samples.push_back(s);
        }
}

void AddPointsFile(const std::string& path, SunSampleSet& set) {
    // Binary mode keeps line endings as written; the carriage return of Windows line ends is
    // stripped by hand below.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    std::string line;
    std::vector<std::string> fields;
    // Counts every physical line, blank ones included, so messages cite the line an editor shows.
    long number = 0;
    bool header = false;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Drops a UTF-8 byte order mark from the first line so that the header comparison still
        // matches.
        if (number == 1 && line.size() >= 3 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
        const std::string at = path + ", line " + std::to_string(number) + ": ";
        if (!header) {
            // The first line must be exactly this header, with no spaces. A blank first line is
            // refused, unlike blank lines later.
            if (line != "label,x,y,z,nx,ny,nz") throw std::runtime_error(at + "the header must be label,x,y,z,nx,ny,nz");
            header = true;
            continue;
        }
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        if (!SplitCsv(line, fields) || fields.size() != 7)
            throw std::runtime_error(at + "expected 7 fields: label,x,y,z,nx,ny,nz");
        if (fields[0].empty()) throw std::runtime_error(at + "a point needs a label");
        double v[6];
        // Coordinates and normal components are limited to 1e7 in magnitude, and the message
        // quotes the field as written.
        for (int i = 0; i < 6; ++i)
            if (!ParseCDouble(fields[std::size_t(i) + 1], v[i]) || std::fabs(v[i]) > 1e7)
                throw std::runtime_error(at + "\"" + fields[std::size_t(i) + 1] + "\" is not a number");
        const double length = std::sqrt(v[3] * v[3] + v[4] * v[4] + v[5] * v[5]);
        // Written as a negation so that a NaN length is refused too.
        if (!(length > 1e-9)) throw std::runtime_error(at + "the normal has no length");
        // Checked per point, so a file that passes the limit throws after its earlier points are
        // already in the set.
        CheckRoom(set, 1, path);
        SunSample s;
        for (int i = 0; i < 3; ++i) {
            s.position[i] = float(v[i]);
            s.normal[i] = float(v[3 + i] / length);
        }
        s.area = 1.0;
        s.group = GroupIndex(set, fields[0], "points");
        set.samples.push_back(s);
    }
    // Only a file with no line at all gets here without a header.
    if (!header) throw std::runtime_error(path + ": empty; the header must be label,x,y,z,nx,ny,nz");
}

void AddNamedSurfaces(const SunScene& scene, const std::string& name, double density, SunSampleSet& set) {
    std::vector<const SunSurface*> chosen;
    double area = 0;
    // First pass totals the area of every surface matched by mesh name or material name. Each
    // triangle has one normal and nine vertex floats, and its area is half the length of the cross
    // product of two edges.
    for (const SunSurface& surface : scene.surfaces) {
        if (surface.meshName != name && surface.materialName != name) continue;
        chosen.push_back(&surface);
        for (std::size_t t = 0; t < surface.normals.size() / 3; ++t) {
            const float* p = &surface.vertices[9 * t];
            const double ax = p[3] - p[0], ay = p[4] - p[1], az = p[5] - p[2];
            const double bx = p[6] - p[0], by = p[7] - p[1], bz = p[8] - p[2];
            const double cx = ay * bz - az * by, cy = az * bx - ax * bz, cz = ax * by - ay * bx;
            area += std::sqrt(cx * cx + cy * cy + cz * cz) / 2;
        }
    }
    // Throws only when no surface matches. Matching surfaces of zero area pass and end in the
    // single-sample case below, with weight 0.
    if (chosen.empty())
        throw std::runtime_error("--entities: no mesh or material is named \"" + name +
                                 "\" in the object set the package opens with");
    CheckRoom(set, area * density, "--entities " + name);
    const std::size_t group = GroupIndex(set, name, "surface");
    // Remembered so that only this call's samples get their weight set at the end, even when the
    // set already held samples.
    const std::size_t first = set.samples.size();
    // Samples fall where the running area crosses a whole multiple of 1 /
    // density; within a triangle they follow a low-discrepancy sequence.
    constexpr double kA1 = 0.7548776662466927, kA2 = 0.5698402909980532;
    double running = 0;
    std::size_t made = 0;
    const float* largest = nullptr;
    const float* largestNormal = nullptr;
    double largestArea = -1;
    for (const SunSurface* surface : chosen)
        for (std::size_t t = 0; t < surface->normals.size() / 3; ++t) {
            const float* p = &surface->vertices[9 * t];
            const float* n = &surface->normals[3 * t];
            const double ax = p[3] - p[0], ay = p[4] - p[1], az = p[5] - p[2];
            const double bx = p[6] - p[0], by = p[7] - p[1], bz = p[8] - p[2];
            const double cx = ay * bz - az * by, cy = az * bx - ax * bz, cz = ax * by - ay * bx;
            const double a = std::sqrt(cx * cx + cy * cy + cz * cz) / 2;
            if (a > largestArea) largestArea = a, largest = p, largestNormal = n;
            // The running total carries fractions across triangles and surfaces. At density 4, a
            // 0.6 m² triangle brings it to 2.4 and yields 2 samples; a following 0.3 m² triangle
            // brings it to 3.6 and yields 1 more.
            running += a * density;
            const std::size_t due = std::size_t(std::floor(running));
            // j restarts at 0 for each triangle, so every triangle's samples take the first terms
            // of the same sequence, from index 1.
            for (std::size_t j = 0; made < due; ++j, ++made) {
                double u = std::fmod(0.5 + double(j + 1) * kA1, 1.0), v = std::fmod(0.5 + double(j + 1) * kA2, 1.0);
                // A point past the diagonal of the unit square is reflected back, so u and v stay
                // weights of a point inside the triangle.
                if (u + v > 1) u = 1 - u, v = 1 - v;
                SunSample s;
                for (int i = 0; i < 3; ++i) {
                    s.position[i] = float(p[i] + u * (p[3 + i] - p[i]) + v * (p[6 + i] - p[i]));
                    s.normal[i] = n[i];
                }
                s.group = group;
                set.samples.push_back(s);
            }
        }
    // When the whole area times the density stays under one, one sample goes at the centroid of
    // the largest triangle. On ties, the first such triangle is used.
    if (made == 0 && largest) {
        SunSample s;
        for (int i = 0; i < 3; ++i) {
            s.position[i] = (largest[i] + largest[3 + i] + largest[6 + i]) / 3;
            s.normal[i] = largestNormal[i];
        }
        s.group = group;
        set.samples.push_back(s);
    }
    const std::size_t count = set.samples.size() - first;
    // This call's samples share the area equally, so their weights add up to the surfaces' total
    // area whatever the triangle sizes.
    for (std::size_t i = first; i < set.samples.size(); ++i) set.samples[i].area = count ? area / double(count) : 0;
}
