/*
 * Reads a building file in STEP text into one PackMesh through the IFC library. The text is first
 * scanned for indexed poly curve segments. The library then parses the model, those curves are
 * swapped for polylines, and its geometry converter makes carve mesh sets. Each product's body
 * representations are moved into scene axes, triangulated face by face and added to one submesh
 * per distinct look, with every triangle tagged by its element (type, name, id, storey). A
 * MessageLog gathers the library's complaints into one warning, broken triangles are removed, and
 * the site's location and true north are read last.
 */
#include "IfcReader.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>

#include <carve/triangulator.hpp>
#include <ifcpp/IFC4/include/IfcArbitraryClosedProfileDef.h>
#include <ifcpp/IFC4/include/IfcArbitraryOpenProfileDef.h>
#include <ifcpp/IFC4/include/IfcArbitraryProfileDefWithVoids.h>
#include <ifcpp/IFC4/include/IfcArcIndex.h>
#include <ifcpp/IFC4/include/IfcBuildingStorey.h>
#include <ifcpp/IFC4/include/IfcCartesianPoint.h>
#include <ifcpp/IFC4/include/IfcCartesianPointList2D.h>
#include <ifcpp/IFC4/include/IfcCartesianPointList3D.h>
#include <ifcpp/IFC4/include/IfcCompositeCurveSegment.h>
#include <ifcpp/IFC4/include/IfcCompoundPlaneAngleMeasure.h>
#include <ifcpp/IFC4/include/IfcDirection.h>
#include <ifcpp/IFC4/include/IfcDoor.h>
#include <ifcpp/IFC4/include/IfcFeatureElementSubtraction.h>
#include <ifcpp/IFC4/include/IfcGeometricRepresentationContext.h>
#include <ifcpp/IFC4/include/IfcGloballyUniqueId.h>
#include <ifcpp/IFC4/include/IfcIndexedPolyCurve.h>
#include <ifcpp/IFC4/include/IfcLabel.h>
#include <ifcpp/IFC4/include/IfcLengthMeasure.h>
#include <ifcpp/IFC4/include/IfcLineIndex.h>
#include <ifcpp/IFC4/include/IfcPlate.h>
#include <ifcpp/IFC4/include/IfcPolygonalBoundedHalfSpace.h>
#include <ifcpp/IFC4/include/IfcPolyline.h>
#include <ifcpp/IFC4/include/IfcProduct.h>
#include <ifcpp/IFC4/include/IfcReal.h>
#include <ifcpp/IFC4/include/IfcRelAggregates.h>
#include <ifcpp/IFC4/include/IfcRelContainedInSpatialStructure.h>
#include <ifcpp/IFC4/include/IfcSite.h>
#include <ifcpp/IFC4/include/IfcSpace.h>
#include <ifcpp/IFC4/include/IfcSpatialElement.h>
#include <ifcpp/IFC4/include/IfcSweptDiskSolid.h>
#include <ifcpp/IFC4/include/IfcWindow.h>
#include <ifcpp/geometry/Carve/GeometryConverter.h>
#include <ifcpp/model/BuildingModel.h>
#include <ifcpp/reader/ReaderSTEP.h>

#include "MeshOperations.h"
#include "PackError.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Lowercases byte by byte, for case-insensitive tests of type names, extensions and representation
// labels.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The library keeps texts as wide strings (decoded from the file's escapes).
std::string Utf8(const std::wstring& text) {
    std::string out;
    // Each wide character becomes one to four UTF-8 bytes, and values of 0x110000 and above are
    // dropped; e.g. 0x20AC gives 0xE2 0x82 0xAC.
    for (wchar_t w : text) {
        const auto c = static_cast<std::uint32_t>(w);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x110000) {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    // Control characters would break the lines the names are shown in.
    for (char& ch : out)
        if (static_cast<unsigned char>(ch) < 0x20) ch = ' ';
    return out;
}

// A missing label gives an empty string, which callers treat as having no name.
std::string Text(const shared_ptr<IfcLabel>& label) { return label ? Utf8(label->m_value) : std::string(); }

// ---------------------------------------------------------------------------
// Indexed poly curves (IFC4's lines and arcs by point index) are unknown to
// the library's geometry: each is replaced by the polyline through the same
// points, its arcs divided finely, before the geometry is made.

using Point3 = std::array<double, 3>;

// Small vector helpers for the arc arithmetic below and the face normals in AppendMeshSet.
Point3 Minus(const Point3& a, const Point3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double Dot(const Point3& a, const Point3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Point3 Cross(const Point3& a, const Point3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Length(const Point3& a) { return std::sqrt(Dot(a, a)); }

// The points of the arc from `a` through `b` to `c`, `a` left out, `c`
// included; a straight line when the three are in a line.
std::vector<Point3> ArcPoints(const Point3& a, const Point3& b, const Point3& c) {
    const Point3 ab = Minus(b, a), ac = Minus(c, a);
    // n is normal to the plane of a, b and c; its squared length nn is four times the triangle's
    // area squared.
    const Point3 n = Cross(ab, ac);
    const double nn = Dot(n, n);
    // The test compares the squared sine of the angle at a with 1e-20. Collinear or coincident
    // points (also a zero ab or ac) fall back to the two points b and c.
    if (nn <= 1e-20 * Dot(ab, ab) * Dot(ac, ac)) return {b, c};
    // The circle's centre: a + ((|ac|² ab - |ab|² ac) × n) / (2 |n|²)... in
    // the form that needs no cross of crosses.
    const Point3 t1 = Cross(n, ab), t2 = Cross(ac, n);
    const double s1 = Dot(ac, ac) / (2 * nn), s2 = Dot(ab, ab) / (2 * nn);
    // Worked example: a = (1,0,0), b = (0,1,0), c = (-1,0,0) give n = (0,0,2), nn = 4, t1 =
    // (-2,-2,0), t2 = (0,4,0), s1 = 0.5 and s2 = 0.25. The centre is then (1,0,0) + (-1,-1,0) +
    // (0,1,0) = (0,0,0).
    const Point3 centre = {a[0] + t1[0] * s1 + t2[0] * s2, a[1] + t1[1] * s1 + t2[1] * s2,
                           a[2] + t1[2] * s1 + t2[2] * s2};
    const Point3 ra = Minus(a, centre);
    const double radius = Length(ra);
    const double nl = std::sqrt(nn);
    const Point3 u = {ra[0] / radius, ra[1] / radius, ra[2] / radius};
    const Point3 axis = {n[0] / nl, n[1] / nl, n[2] / nl};
    // u points from the centre to a and v is a quarter turn ahead of u about the normal, so angle
    // θ lies at centre + r cos θ u + r sin θ v.
    const Point3 v = Cross(axis, u);
    // Three points in order on a circle turn counter-clockwise about their
    // normal: going that way from a meets b, then c.
    const Point3 rc = Minus(c, centre);
    // In the example, u = (1,0,0), v = (0,1,0) and rc = (-1,0,0), so the sweep is π, and the point
    // halfway along it is b.
    double sweep = std::atan2(Dot(rc, v), Dot(rc, u));
    // atan2 returns values in (-π, π]; adding 2π turns a negative angle into the matching sweep
    // past a half turn, and a zero one (c on a) into a full circle.
    if (sweep <= 0) sweep += 2 * kPi;
    // At least 24 segments, otherwise 96 per full turn: the example's half circle gets 48 and a
    // quarter circle 24.
    const int segments = std::max(24, static_cast<int>(std::ceil(sweep / (2 * kPi) * 96)));
    std::vector<Point3> points;
    // Only the points between a and c are computed, and c itself is appended exactly below, so
    // consecutive arcs and lines join without rounding gaps.
    for (int i = 1; i < segments; ++i) {
        const double angle = sweep * i / segments;
        const double cs = std::cos(angle) * radius, sn = std::sin(angle) * radius;
        points.push_back({centre[0] + cs * u[0] + sn * v[0], centre[1] + cs * u[1] + sn * v[1],
                          centre[2] + cs * u[2] + sn * v[2]});
    }
    points.push_back(c);
    return points;
}

// A segment of an indexed poly curve: the points of a line, or the three
// points of an arc.
struct IndexSegment {
    bool arc = false;
    // The curve's point numbers, counted from 1: two or more for a line, three for an arc.
    std::vector<int> indices;
};
using IndexSegments = std::map<int, std::vector<IndexSegment>>;

// The library does not read the segment list of an indexed poly curve (its
// typed values, IFCLINEINDEX((1,2)), fail its reader): the segments are
// read from the file's text, by the curve's entity number.
IndexSegments ScanIndexedCurveSegments(const std::string& text) {
    IndexSegments found;
    static const std::string kName = "IFCINDEXEDPOLYCURVE";
    // Every occurrence of the name is tried, including one inside a comment or string; those fail
    // the checks that follow and are skipped.
    for (std::size_t at = text.find(kName); at != std::string::npos; at = text.find(kName, at + kName.size())) {
        // "#308= IFCINDEXEDPOLYCURVE(": the number before it.
        std::size_t hash = text.rfind('#', at);
        // The entity number must be within 24 characters before the name, as in "#308=
        // IFCINDEXEDPOLYCURVE(".
        if (hash == std::string::npos || at - hash > 24) continue;
        const int id = std::atoi(text.c_str() + hash + 1);
        std::size_t open = at + kName.size();
        while (open < text.size() && std::isspace(static_cast<unsigned char>(text[open]))) ++open;
        if (open >= text.size() || text[open] != '(') continue;
        // The arguments at the outer level: the points, the segments, the self-intersection flag.
        int depth = 0, argument = 0;
        std::size_t segmentsStart = std::string::npos, segmentsEnd = std::string::npos;
        // The argument list is walked for at most a million characters while its depth in
        // parentheses is tracked. Quoted strings are jumped over whole, so brackets and commas
        // inside them do not count, and an unclosed quote ends the walk.
        for (std::size_t i = open; i < text.size() && i < open + 1'000'000; ++i) {
            const char c = text[i];
            if (c == '\'') {
                const std::size_t close = text.find('\'', i + 1);
                if (close == std::string::npos) break;
                i = close;
                continue;
            }
            if (c == '(') ++depth;
            else if (c == ')' && --depth == 0) {
                if (argument == 1) segmentsEnd = i;
                break;
            } else if (c == ',' && depth == 1) {
                if (argument == 1) segmentsEnd = i;
                if (++argument == 1) segmentsStart = i + 1;
            }
            if (segmentsEnd != std::string::npos) break;
        }
        // A curve whose segment list was not found is left out of the map; PolylineOf then joins
        // its points in order.
        if (segmentsStart == std::string::npos || segmentsEnd == std::string::npos) continue;
        const std::string list = text.substr(segmentsStart, segmentsEnd - segmentsStart);
        std::vector<IndexSegment> segments;
        for (std::size_t i = 0; i < list.size();) {
            // Segments are taken in text order, whichever of the two names comes first; each one's
            // numbers run up to its first ')'.
            const std::size_t line = list.find("IFCLINEINDEX", i), arc = list.find("IFCARCINDEX", i);
            const std::size_t next = std::min(line, arc);
            if (next == std::string::npos) break;
            IndexSegment segment;
            segment.arc = next == arc;
            std::size_t p = list.find('(', next);
            const std::size_t end = p == std::string::npos ? p : list.find(')', p);
            if (end == std::string::npos) break;
            for (++p; p < end; ++p) {
                // A number starts only at a digit; strtol reads it whole, and p is set to its last
                // digit so the loop's ++p moves past it.
                if (!std::isdigit(static_cast<unsigned char>(list[p]))) continue;
                char* stop = nullptr;
                const long value = std::strtol(list.c_str() + p, &stop, 10);
                // Values outside 1 to 2^30 - 1 are dropped, so every kept index fits an int.
                if (value > 0 && value < (1L << 30)) segment.indices.push_back(static_cast<int>(value));
                p = static_cast<std::size_t>(stop - list.c_str()) - 1;
            }
            segments.push_back(std::move(segment));
            i = end + 1;
        }
        // Keyed by entity number, which PolylineOf matches against the parsed curve's m_entity_id.
        if (!segments.empty()) found[id] = std::move(segments);
    }
    return found;
}

// Returns null when the curve has fewer than two points, and ReplaceIndexedCurves then leaves the
// curve as it was. Otherwise the polyline's points have as many coordinates as the curve's point
// list, two or three.
shared_ptr<IfcPolyline> PolylineOf(const IfcIndexedPolyCurve& curve, const IndexSegments& scanned) {
    std::vector<Point3> list;
    int dimensions = 3;
    auto take = [&](const std::vector<std::vector<shared_ptr<IfcLengthMeasure>>>& coordinates) {
        for (const auto& row : coordinates) {
            Point3 p{0, 0, 0};
            // Absent coordinates are 0, and any beyond the third are ignored.
            for (std::size_t i = 0; i < row.size() && i < 3; ++i) p[i] = row[i] ? row[i]->m_value : 0;
            list.push_back(p);
        }
    };
    if (auto points2 = dynamic_pointer_cast<IfcCartesianPointList2D>(curve.m_Points)) {
        take(points2->m_CoordList);
        dimensions = 2;
    } else if (auto points3 = dynamic_pointer_cast<IfcCartesianPointList3D>(curve.m_Points)) {
        take(points3->m_CoordList);
    }
    if (list.size() < 2) return nullptr;
    std::vector<Point3> path;
    auto add = [&](const Point3& p) {
        if (path.empty() || p != path.back()) path.push_back(p);
    };
    auto at = [&](int index) -> const Point3& {
        // Point numbers count from 1; one outside the list throws a PackError, which ends the
        // whole read.
        if (index < 1 || static_cast<std::size_t>(index) > list.size())
            throw PackError("an indexed poly curve names point " + std::to_string(index) + " of " +
                            std::to_string(list.size()));
        return list[static_cast<std::size_t>(index - 1)];
    };
    std::vector<IndexSegment> segments;
    // A segment of neither kind is kept with no indices and adds nothing.
    for (const auto& segment : curve.m_Segments) {
        IndexSegment s;
        if (auto arc = dynamic_pointer_cast<IfcArcIndex>(segment)) {
            s.arc = true;
            for (const IfcPositiveInteger& index : arc->m_vec) s.indices.push_back(index.m_value);
        } else if (auto line = dynamic_pointer_cast<IfcLineIndex>(segment)) {
            for (const IfcPositiveInteger& index : line->m_vec) s.indices.push_back(index.m_value);
        }
        segments.push_back(s);
    }
    // The segments scanned from the text are used only when the library gave none.
    if (segments.empty())
        if (auto it = scanned.find(curve.m_entity_id); it != scanned.end()) segments = it->second;
    // With no segments from either source, the curve runs through every point in list order.
    if (segments.empty())
        for (const Point3& p : list) add(p);
    for (const IndexSegment& segment : segments) {
        // An arc needs exactly three indices; any other count is drawn as straight lines through
        // its points.
        if (segment.arc && segment.indices.size() == 3) {
            const Point3 &a = at(segment.indices[0]), &b = at(segment.indices[1]), &c = at(segment.indices[2]);
            // The arc's start is added here because ArcPoints leaves it out.
            add(a);
            for (const Point3& p : ArcPoints(a, b, c)) add(p);
        } else {
            for (int index : segment.indices) add(at(index));
        }
    }
    auto polyline = std::make_shared<IfcPolyline>();
    for (const Point3& p : path) {
        auto point = std::make_shared<IfcCartesianPoint>();
        // Only the first `dimensions` coordinates are written, so a 2D profile curve stays 2D.
        for (int i = 0; i < dimensions; ++i) point->m_Coordinates.push_back(std::make_shared<IfcLengthMeasure>(p[i]));
        polyline->m_Points.push_back(point);
    }
    return polyline;
}

// Must run after the model is loaded and before convertGeometry. It goes through every entity and
// checks each attribute listed below that holds a profile, directrix or boundary curve; wherever
// that attribute holds an indexed poly curve, the polyline takes its place.
void ReplaceIndexedCurves(const BuildingModel& model, const IndexSegments& scanned) {
    // curve is bound by reference, so the entity's own attribute is reassigned.
    auto ReplaceIndexedCurve = [&](auto& curve) {
        if (auto indexed = dynamic_pointer_cast<IfcIndexedPolyCurve>(curve))
            if (auto polyline = PolylineOf(*indexed, scanned)) curve = polyline;
    };
    for (const auto& [id, entity] : model.getMapIfcEntities()) {
        // This test stands outside the else chain below, so a profile with voids also goes on to
        // the outer-curve tests that follow.
        if (auto voids = dynamic_pointer_cast<IfcArbitraryProfileDefWithVoids>(entity))
            for (auto& inner : voids->m_InnerCurves) ReplaceIndexedCurve(inner);
        if (auto closed = dynamic_pointer_cast<IfcArbitraryClosedProfileDef>(entity)) ReplaceIndexedCurve(closed->m_OuterCurve);
        else if (auto open = dynamic_pointer_cast<IfcArbitraryOpenProfileDef>(entity)) ReplaceIndexedCurve(open->m_Curve);
        else if (auto segment = dynamic_pointer_cast<IfcCompositeCurveSegment>(entity)) ReplaceIndexedCurve(segment->m_ParentCurve);
        else if (auto disk = dynamic_pointer_cast<IfcSweptDiskSolid>(entity)) ReplaceIndexedCurve(disk->m_Directrix);
        else if (auto half = dynamic_pointer_cast<IfcPolygonalBoundedHalfSpace>(entity))
            ReplaceIndexedCurve(half->m_PolygonalBoundary);
    }
}

// ---------------------------------------------------------------------------
// What each element is.

std::string StoreyName(const shared_ptr<IfcSpatialElement>& structure) {
    // Only a building storey gives a name: its Name, else its LongName, else its global id; any
    // other structure, such as a building or site, gives an empty string.
    auto storey = dynamic_pointer_cast<IfcBuildingStorey>(structure);
    if (!storey) return "";
    std::string name = Text(storey->m_Name);
    if (name.empty()) name = Text(storey->m_LongName);
    if (name.empty() && storey->m_GlobalId) name = Utf8(storey->m_GlobalId->m_value);
    return name;
}

// The storey an element stands on: the structure that contains it, or
// that contains the whole it is a part of (a window's panes, a stair's
// flights, a room of the storey).
std::string StoreyOf(shared_ptr<IfcObjectDefinition> object) {
    // At most 32 levels are climbed, so a cycle of aggregations in a broken file cannot loop
    // forever.
    for (int depth = 0; object && depth < 32; ++depth) {
        // The first live containment relation decides, even when its structure is not a storey, in
        // which case the result is empty.
        if (auto element = dynamic_pointer_cast<IfcElement>(object))
            for (const auto& weak : element->m_ContainedInStructure_inverse)
                if (auto relation = weak.lock()) return StoreyName(relation->m_RelatingStructure);
        // With depth > 0, a storey is the answer only when reached as the whole of something else;
        // one passed in directly goes on to its own parent.
        if (auto storey = dynamic_pointer_cast<IfcBuildingStorey>(object); storey && depth > 0)
            return StoreyName(storey);
        shared_ptr<IfcObjectDefinition> whole;
        // When several aggregation relations are live, the last one is followed.
        for (const auto& weak : object->m_Decomposes_inverse)
            if (auto relation = weak.lock()) whole = relation->m_RelatingObject;
        object = whole;
    }
    return "";
}

// ---------------------------------------------------------------------------
// Materials.

enum class Kind { Plain, Glass, Space };

// The name is not compared, so when looks merge into one material, the first look seen gives that
// material its name.
struct Look {
    std::array<float, 4> colour{0.8f, 0.8f, 0.8f, 1};
    Kind kind = Kind::Plain;
    bool open = false;  // an open surface: seen from both sides
    std::string name;
    // Items of the same colour share a material, whatever style gave it.
    bool operator<(const Look& o) const { return std::tie(colour, kind, open) < std::tie(o.colour, o.kind, o.open); }
};

// Colours for elements whose file gives none, by what they are.
std::array<float, 4> DefaultColour(const std::string& type) {
    const std::string t = Lower(type);
    // rfind(prefix, 0) == 0 tests for a prefix, so "ifcwallstandardcase" takes the wall colour and
    // "ifcfurnishingelement" the furniture one.
    auto is = [&](const char* prefix) { return t.rfind(prefix, 0) == 0; };
    if (is("ifcwall")) return {0.92f, 0.9f, 0.86f, 1};
    if (is("ifcroof")) return {0.62f, 0.32f, 0.26f, 1};
    if (is("ifcslab") || is("ifcstair") || is("ifcramp")) return {0.72f, 0.72f, 0.7f, 1};
    if (is("ifcdoor")) return {0.58f, 0.42f, 0.28f, 1};
    if (is("ifcwindow")) return {0.9f, 0.9f, 0.9f, 1};
    if (is("ifcbeam") || is("ifccolumn") || is("ifcmember") || is("ifcplate")) return {0.62f, 0.63f, 0.66f, 1};
    if (is("ifcrailing")) return {0.4f, 0.4f, 0.42f, 1};
    if (is("ifcsite")) return {0.46f, 0.56f, 0.36f, 1};
    if (is("ifcfurnish")) return {0.7f, 0.6f, 0.5f, 1};
    return {0.8f, 0.8f, 0.8f, 1};
}

// A look for one item: its style's colour, glass where a window or a
// plate is see-through (or has no style of its own), room volumes faint.
Look LookOf(const IfcProduct& product, const std::string& type, const std::vector<shared_ptr<AppearanceData>>& styles,
            bool open) {
    Look look;
    look.open = open;
    const AppearanceData* style = nullptr;
    // The first style for surfaces, volumes or any geometry wins. Item styles come before
    // representation styles in `styles`, so an item's own style takes precedence.
    for (const auto& s : styles)
        if (s && (s->m_apply_to_geometry_type == AppearanceData::GEOM_TYPE_SURFACE ||
                  s->m_apply_to_geometry_type == AppearanceData::GEOM_TYPE_ANY ||
                  s->m_apply_to_geometry_type == AppearanceData::GEOM_TYPE_VOLUME)) {
            style = s.get();
            break;
        }
    // Spaces always get the faint blue, whatever style they have.
    if (dynamic_cast<const IfcSpace*>(&product)) {
        look.kind = Kind::Space;
        look.colour = {0.55f, 0.7f, 0.95f, 0.15f};
        look.name = "room volume";
        return look;
    }
    const bool glazing = dynamic_cast<const IfcWindow*>(&product) || dynamic_cast<const IfcPlate*>(&product);
    const bool seeThrough = style && (style->m_set_transparent || style->m_transparency < 0.99);
    // A window with no style is glass; a window or plate that has a style is glass only when that
    // style is see-through.
    if (seeThrough || (glazing && !style && dynamic_cast<const IfcWindow*>(&product))) {
        look.kind = Kind::Glass;
        look.name = "glass";
        return look;
    }
    if (style) {
        const vec4& c = style->m_color_diffuse;
        // Alpha is set to 1: only the glass and space kinds are translucent.
        look.colour = {static_cast<float>(c.r()), static_cast<float>(c.g()), static_cast<float>(c.b()), 1};
        // m_step_style_id is the style's entity number in the file, so the material can be traced
        // back to it.
        look.name = "style #" + std::to_string(style->m_step_style_id);
    } else {
        look.colour = DefaultColour(type);
        look.name = type;
    }
    return look;
}

// Glass and room volumes get fixed materials and are always two-sided. A plain look uses its
// colour as diffuse and 60 % of it as ambient.
PackMaterial MaterialOf(const Look& look) {
    PackMaterial m;
    m.twoSided = look.open;
    switch (look.kind) {
    case Kind::Glass:
        // Clear, faintly blue-green glass that shows the sky's highlight.
        m.authoredName = "glass";
        m.diffuse = {0.55f, 0.68f, 0.72f, 0.25f};
        m.ambient = {0.3f, 0.38f, 0.4f, 0.25f};
        m.specular = {0.9f, 0.9f, 0.9f, 1};
        m.shininess = 96;
        m.opacity = 0.25f;
        m.twoSided = true;
        return m;
    case Kind::Space:
        m.authoredName = "room volume";
        m.diffuse = look.colour;
        m.ambient = look.colour;
        m.opacity = look.colour[3];
        m.twoSided = true;
        return m;
    case Kind::Plain:
        break;
    }
    m.authoredName = look.name;
    m.diffuse = look.colour;
    m.ambient = {look.colour[0] * 0.6f, look.colour[1] * 0.6f, look.colour[2] * 0.6f, 1};
    return m;
}

// ---------------------------------------------------------------------------
// Geometry.

// Row-major 4x4 in double, applied to column vectors.
using Matrix4d = std::array<double, 16>;

// Row by column, so Multiply(a, b) applied to a column vector applies b first, then a.
Matrix4d Multiply(const Matrix4d& a, const Matrix4d& b) {
    Matrix4d r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k) r[i * 4 + j] += a[i * 4 + k] * b[k * 4 + j];
    return r;
}

Matrix4d FromCarve(const carve::math::Matrix& m) {
    // carve keeps m[column][row]
    Matrix4d r{};
    // Transposes carve's column-major storage into this file's row-major layout.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) r[row * 4 + column] = m.m[column][row];
    return r;
}

// Affine only: the bottom row is not used, so there is no perspective divide.
Point3 Apply(const Matrix4d& m, const carve::geom::vector<3>& p) {
    return {m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3], m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
            m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]};
}

// Building files stand on +Z with the plan's north along +Y; the scene
// stands on +Y with north along -Z: (x, y, z) -> (x, z, -y).
const Matrix4d kBuildingToScene = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1};

// Appends the faces of a mesh set, triangulated, with one normal per face
// (building parts are flat-faced).
void AppendMeshSet(const carve::mesh::MeshSet<3>& meshset, const Matrix4d& transform, std::uint32_t element,
                   PackSubMesh& target, std::size_t& trianglesRead) {
    // Scratch buffers reused from face to face.
    std::vector<carve::geom2d::P2> projected;
    std::vector<carve::triangulate::tri_idx> triangles;
    std::vector<Point3> corners;
    for (const carve::mesh::Mesh<3>* mesh : meshset.meshes) {
        if (!mesh) continue;
        for (const carve::mesh::Face<3>* face : mesh->faces) {
            // Faces with fewer than three edges add nothing.
            if (!face || face->n_edges < 3) continue;
            corners.clear();
            const carve::mesh::Edge<3>* edge = face->edge;
            // The walk stops after n_edges corners, or earlier at a null link.
            for (std::size_t i = 0; i < face->n_edges && edge; ++i, edge = edge->next)
                corners.push_back(Apply(transform, edge->vert->v));
            // Newell's normal: sound for any planar polygon, convex or not.
            Point3 normal{0, 0, 0};
            // Newell's sum over each edge; e.g. the triangle (0,0,0), (1,0,0), (0,1,0) gets z = 0
            // + 1 + 0 = 1 and zero x and y, so its normal is +z, counter-clockwise seen from
            // above.
            for (std::size_t i = 0; i < corners.size(); ++i) {
                const Point3& a = corners[i];
                const Point3& b = corners[(i + 1) % corners.size()];
                normal[0] += (a[1] - b[1]) * (a[2] + b[2]);
                normal[1] += (a[2] - b[2]) * (a[0] + b[0]);
                normal[2] += (a[0] - b[0]) * (a[1] + b[1]);
            }
            const double length = Length(normal);
            // A face of zero area has no normal and is skipped; the negated test also catches NaN.
            if (!(length > 0)) continue;
            for (double& n : normal) n /= length;
            triangles.clear();
            if (corners.size() == 3) {
                triangles.emplace_back(0, 1, 2);
            } else {
                // Project onto the plane's dominant axes and cut into triangles.
                int drop = 0;
                // The axis where the normal is largest is dropped so the projection keeps the most
                // area; e.g. normal (0, 0.2, 0.98) drops z, and the face is cut in (x, y).
                for (int i = 1; i < 3; ++i)
                    if (std::fabs(normal[i]) > std::fabs(normal[drop])) drop = i;
                const int u = (drop + 1) % 3, v = (drop + 2) % 3;
                projected.clear();
                for (const Point3& p : corners) projected.emplace_back(carve::geom::VECTOR(p[u], p[v]));
                try {
                    carve::triangulate::triangulate(projected, triangles);
                } catch (...) {
                    // If the triangulator throws or returns nothing, the face falls back to a fan
                    // from corner 0.
                    triangles.clear();
                }
                if (triangles.empty())
                    for (unsigned i = 1; i + 1 < corners.size(); ++i) triangles.emplace_back(0, i, i + 1);
            }
            // Each face gets its own copies of its corners, because it has one flat normal,
            // indexed from the submesh's current vertex count. Their uvs are zero.
            const auto base = static_cast<std::uint32_t>(target.VertexCount());
            for (const Point3& p : corners) {
                target.positions.insert(target.positions.end(),
                                        {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])});
                target.normals.insert(target.normals.end(), {static_cast<float>(normal[0]), static_cast<float>(normal[1]),
                                                             static_cast<float>(normal[2])});
                target.uvs.insert(target.uvs.end(), {0.f, 0.f});
            }
            for (const auto& t : triangles) {
                // Triangles naming a corner this face does not have are skipped.
                if (t.a >= corners.size() || t.b >= corners.size() || t.c >= corners.size()) continue;
                ++trianglesRead;
                target.elementOfPrimitive.push_back(element);
                // Keep every triangle turned as its face.
                const Point3 n = Cross(Minus(corners[t.b], corners[t.a]), Minus(corners[t.c], corners[t.a]));
                // Projecting onto (u, v) can mirror the polygon and reverse the triangulator's
                // order, so each triangle's own normal is checked against the face's and flipped
                // when they disagree.
                if (Dot(n, normal) < 0)
                    target.indices.insert(target.indices.end(), {base + t.a, base + t.c, base + t.b});
                else
                    target.indices.insert(target.indices.end(), {base + t.a, base + t.b, base + t.c});
            }
        }
    }
}

// Representations that are not the element's body: its axis, footprint,
// bounding box, clearance and the like.
bool IsBody(const RepresentationData& representation) {
    // Compared case-insensitively; an empty identifier is not in the set and counts as body.
    const std::string identifier = Lower(Utf8(representation.m_representation_identifier));
    const std::string type = Lower(Utf8(representation.m_representation_type));
    static const std::set<std::string> others = {"axis",      "footprint", "box",       "annotation", "clearance",
                                                 "lighting",  "profile",   "reference", "survey",     "cog",
                                                 "boundary",  "plan"};
    return !others.count(identifier) && type != "boundingbox" && type != "curve2d" && type != "annotation2d";
}

// A degree value given as degrees, minutes, seconds and millionths of a second.
bool CompoundAngle(const shared_ptr<IfcCompoundPlaneAngleMeasure>& angle, double& degrees) {
    if (!angle || angle->m_vec.empty()) return false;
    // The parts are divided by 1, 60, 3600 and 3.6e9 and summed with their own signs; e.g. (51,
    // 30, 36) gives 51 + 0.5 + 0.01 = 51.51 degrees. Parts after the fourth are ignored.
    static const double kParts[] = {1, 60, 3600, 3600e6};
    degrees = 0;
    for (std::size_t i = 0; i < angle->m_vec.size() && i < 4; ++i) degrees += angle->m_vec[i] / kParts[i];
    // A sum that is not finite counts as having no angle.
    return std::isfinite(degrees);
}

ModelPlace PlaceOf(BuildingModel& model, const std::string& path, std::vector<std::string>& warnings) {
    ModelPlace place;
    // The first site whose latitude and longitude are in range is used. A site with values out of
    // range adds a warning, and the search goes on.
    for (const auto& [id, entity] : model.getMapIfcEntities()) {
        auto site = dynamic_pointer_cast<IfcSite>(entity);
        if (!site) continue;
        double latitude = 0, longitude = 0;
        if (CompoundAngle(site->m_RefLatitude, latitude) && CompoundAngle(site->m_RefLongitude, longitude)) {
            if (std::fabs(latitude) <= 90 && std::fabs(longitude) <= 180) {
                place.hasLocation = true;
                place.latitude = latitude;
                place.longitude = longitude;
                break;
            }
            warnings.push_back(path + ": the site's latitude and longitude (" + std::to_string(latitude) + ", " +
                               std::to_string(longitude) + ") are out of range and are not used");
        }
    }
    if (auto context = model.getIfcGeometricRepresentationContext3D())
        if (auto north = context->m_TrueNorth; north && north->m_DirectionRatios.size() >= 2 &&
                                               north->m_DirectionRatios[0] && north->m_DirectionRatios[1]) {
            const double x = north->m_DirectionRatios[0]->m_value, y = north->m_DirectionRatios[1]->m_value;
            if (std::isfinite(x) && std::isfinite(y) && (x != 0 || y != 0)) {
                place.hasNorth = true;
                // Counter-clockwise from the plan's +Y to true north.
                place.northDegrees = std::atan2(-x, y) * 180 / kPi;
                // Turns the -0 that atan2 returns for x = 0 into 0, along with any tiny rounding
                // result.
                if (std::fabs(place.northDegrees) < 1e-9) place.northDegrees = 0;
            }
        }
    return place;
}

std::string ReadText(const std::string& path) {
    // Binary mode keeps the bytes and line ends exactly as in the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw PackError(path + ": cannot be read");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Messages of the library, collected: errors become one warning.
struct MessageLog {
    // Counts errors and both kinds of warning, not errors alone.
    std::size_t errors = 0;
    std::string first;
    // The library passes back the `self` pointer registered with setMessageCallBack, so the log
    // must outlive the reader, model and converter that hold it.
    static void Receive(void* self, shared_ptr<StatusCallback::Message> message) {
        auto* log = static_cast<MessageLog*>(self);
        if (!message) return;
        // Information and any other message kinds are ignored.
        if (message->m_message_type != StatusCallback::MESSAGE_TYPE_ERROR &&
            message->m_message_type != StatusCallback::MESSAGE_TYPE_MINOR_WARNING &&
            message->m_message_type != StatusCallback::MESSAGE_TYPE_WARNING)
            return;
        const std::string text = Utf8(message->m_message_text);
        // The segments of indexed poly curves are read from the text instead.
        if (text.find("IfcIndexedPolyCurve") != std::string::npos) return;
        // Drawing annotations of older files (IFCANNOTATION...) draw nothing here.
        if (text.find("IFCANNOTATION") != std::string::npos) return;
        ++log->errors;
        // Only the first message's text is kept, with its entity number when the message names
        // one.
        if (log->first.empty()) {
            log->first = text;
            if (message->m_entity) log->first += " (entity #" + std::to_string(message->m_entity->m_entity_id) + ")";
        }
    }
};

}  // namespace

bool IsBuildingFile(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The last part of the path must end in ".ifc", in any case, and must be longer than the
    // extension alone.
    return name.size() > 4 && Lower(name.substr(name.size() - 4)) == ".ifc";
}

std::string BuildingFileSchema(const std::string& path) {
    // Only the first 8192 bytes are searched. The text between the first pair of single quotes
    // after FILE_SCHEMA is returned, e.g. IFC4 from FILE_SCHEMA(('IFC4')). An unreadable file, a
    // missing schema or a quoted text longer than 63 characters gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::string head(8192, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    const std::size_t at = head.find("FILE_SCHEMA");
    if (at == std::string::npos) return "";
    const std::size_t open = head.find('\'', at);
    const std::size_t close = open == std::string::npos ? open : head.find('\'', open + 1);
    if (close == std::string::npos || close - open > 64) return "";
    return head.substr(open + 1, close - open - 1);
}

ImportedModel ReadBuildingModel(const std::string& path, const std::string& meshName, const ImportOptions& options) {
    struct stat st {};
    // Missing paths and anything but a regular file are rejected before any read.
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) throw PackError(path + ": model file not found");
    if (st.st_size == 0) throw PackError(path + ": model file is empty");
    std::string text = ReadText(path);
    // The STEP header must start the file or begin within its first 64 bytes; find gives npos,
    // which is larger than 64, when it is absent.
    if (text.compare(0, 13, "ISO-10303-21;") != 0 && text.find("ISO-10303-21;") > 64)
        throw PackError(path + ": not a building file in STEP text (no ISO-10303-21 header)");

    // Before the library's reader, which edits the text in place.
    const IndexSegments indexSegments = ScanIndexedCurveSegments(text);
    ImportedModel result;
    result.reader = "building reader";
    // log is declared before the reader, model and converter, so it outlives them.
    MessageLog log;
    auto model = std::make_shared<BuildingModel>();
    auto reader = std::make_shared<ReaderSTEP>();
    reader->setMessageCallBack(&log, &MessageLog::Receive);
    model->setMessageCallBack(&log, &MessageLog::Receive);
    try {
        reader->loadModelFromString(text, model);
    } catch (const std::bad_alloc&) {
        throw PackError(path + ": the model is too large to read (out of memory)");
    } catch (const std::exception& e) {
        throw PackError(path + ": cannot be read as " + BuildingFileSchema(path) + ": " + e.what());
    }
    // The text is no longer needed and is freed before the geometry is made, so it is not held
    // alongside it.
    text.clear();
    text.shrink_to_fit();
    if (model->getMapIfcEntities().empty())
        throw PackError(path + ": cannot be read as " + BuildingFileSchema(path) + ": no entities" +
                        (log.first.empty() ? std::string() : " (" + log.first + ")"));
    // Must come after loading, so the curves exist as entities, and before convertGeometry, which
    // reads them.
    ReplaceIndexedCurves(*model, indexSegments);

    auto converter = std::make_shared<GeometryConverter>(model);
    converter->setMessageCallBack(&log, &MessageLog::Receive);
    converter->getGeomSettings()->setNumVerticesPerCircle(32);
    converter->getGeomSettings()->setMinNumVerticesPerArc(8);
    try {
        converter->convertGeometry();
    } catch (const std::bad_alloc&) {
        throw PackError(path + ": the model is too large to read (out of memory)");
    } catch (const std::exception& e) {
        throw PackError(path + ": its geometry cannot be made: " + e.what());
    }

    // outer = options.transform × kBuildingToScene: a point is turned into scene axes first, then
    // the caller's transform is applied; e.g. (1, 2, 3) becomes (1, 3, -2) before
    // options.transform.
    const Matrix4d outer = [&] {
        Matrix4d m{};
        for (int i = 0; i < 16; ++i) m[i] = options.transform[static_cast<std::size_t>(i)];
        return Multiply(m, kBuildingToScene);
    }();
    PackMesh& mesh = result.mesh;
    mesh.name = meshName;
    // materialOf merges looks of equal colour, kind and openness into one material index;
    // subMeshOfMaterial maps each material index to its single submesh.
    std::map<Look, int> materialOf;
    std::map<int, int> subMeshOfMaterial;
    std::size_t vertices = 0, spacesLeftOut = 0;
    // Elements in the order of the file's entity numbers: the same file
    // always gives the same mesh.
    for (const auto& [id, shape] : converter->getShapeInputData()) {
        if (!shape) continue;
        auto product = dynamic_pointer_cast<IfcProduct>(shape->m_ifc_object_definition.lock());
        // Subtraction features, such as openings, are not drawn.
        if (!product || dynamic_pointer_cast<IfcFeatureElementSubtraction>(product)) continue;
        const bool space = dynamic_pointer_cast<IfcSpace>(product) != nullptr;
        if (space && !options.keepSpaces) {
            // Only spaces that had representations are counted in the note.
            if (!shape->m_vec_representations.empty()) ++spacesLeftOut;
            continue;
        }
        const std::string type = product->className();
        // A shape's own placement is applied first, then the scene axes and the caller's
        // transform.
        const Matrix4d transform = Multiply(outer, FromCarve(shape->getTransform()));
        // element stays -1 until the product's first mesh set, so a product without body geometry
        // adds no element.
        int element = -1;
        for (const auto& representation : shape->m_vec_representations) {
            if (!representation || !IsBody(*representation)) continue;
            for (const auto& item : representation->m_vec_item_data) {
                if (!item) continue;
                std::vector<shared_ptr<AppearanceData>> styles = item->m_vec_item_appearances;
                styles.insert(styles.end(), representation->m_vec_representation_appearances.begin(),
                              representation->m_vec_representation_appearances.end());
                // open == 0 walks the closed mesh sets and open == 1 the open surfaces, which are
                // drawn two-sided.
                for (int open = 0; open < 2; ++open)
                    for (const auto& meshset : open ? item->m_meshsets_open : item->m_meshsets) {
                        if (!meshset) continue;
                        vertices += meshset->vertex_storage.size();
                        // The limit counts mesh-set vertices before triangulation, across the
                        // whole file, and stops the read as soon as it is passed.
                        if (vertices > options.maxVertices)
                            throw PackError(path + ": more than " + std::to_string(options.maxVertices) +
                                            " vertices (the limit)");
                        // The look is worked out for each mesh set, but only its colour, kind and
                        // openness choose the material.
                        const Look look = LookOf(*product, type, styles, open == 1 || options.twoSided);
                        auto material = materialOf.find(look);
                        if (material == materialOf.end()) {
                            PackMaterial m = MaterialOf(look);
                            // options.twoSided also makes glass and room materials two-sided,
                            // though MaterialOf already makes them so.
                            m.twoSided = m.twoSided || options.twoSided;
                            mesh.materials.push_back(m);
                            material = materialOf.emplace(look, static_cast<int>(mesh.materials.size() - 1)).first;
                        }
                        // One element per product, made at its first mesh set and shared by all
                        // its items and representations.
                        if (element < 0) {
                            PackElement e;
                            e.type = type;
                            e.name = Text(product->m_Name);
                            if (product->m_GlobalId) e.globalId = Utf8(product->m_GlobalId->m_value);
                            e.storey = StoreyOf(product);
                            mesh.elements.push_back(e);
                            element = static_cast<int>(mesh.elements.size() - 1);
                        }
                        // One submesh per material; each triangle knows its element.
                        auto sub = subMeshOfMaterial.find(material->second);
                        if (sub == subMeshOfMaterial.end()) {
                            PackSubMesh s;
                            s.material = material->second;
                            mesh.subMeshes.push_back(std::move(s));
                            sub = subMeshOfMaterial.emplace(material->second, static_cast<int>(mesh.subMeshes.size() - 1)).first;
                        }
                        // AppendMeshSet counts the triangles it reads into the statistics.
                        AppendMeshSet(*meshset, transform, static_cast<std::uint32_t>(element),
                                      mesh.subMeshes[static_cast<std::size_t>(sub->second)], result.statistics.trianglesRead);
                    }
            }
        }
    }

    if (spacesLeftOut > 0)
        result.notes.push_back(path + ": " + std::to_string(spacesLeftOut) +
                                  " room volumes (IfcSpace) left out; \"ifcSpaces\": true keeps them");
    if (log.errors > 0)
        result.warnings.push_back(path + ": the building reader reported " + std::to_string(log.errors) +
                                  " problems; the first: " + log.first);
    // A single tolerance from the whole mesh, so every submesh is cleaned to the same scale.
    const double tolerance = DegenerateTolerance(mesh);
    for (PackSubMesh& sub : mesh.subMeshes) {
        const PrimitiveRemoval removal = RemoveBrokenPrimitives(sub, tolerance);
        result.statistics.degenerateRemoved += removal.degenerate;
        result.statistics.brokenRemoved += removal.broken;
    }
    // A submesh left with no indices after cleaning is removed; its material stays in the list.
    mesh.subMeshes.erase(std::remove_if(mesh.subMeshes.begin(), mesh.subMeshes.end(),
                                        [](const PackSubMesh& s) { return s.indices.empty(); }),
                         mesh.subMeshes.end());
    result.statistics.trianglesKept = mesh.TriangleCount();
    // Reached when every product was left out, none had body geometry, or every triangle was
    // removed; the message adds the reader's first complaint when there is one.
    if (mesh.subMeshes.empty())
        throw PackError(path + ": the building reader found no drawable elements in this " +
                        BuildingFileSchema(path) + " file" +
                        (log.first.empty() ? std::string() : " (" + log.first + ")"));
    // Location and north are read last; values out of range only add a warning.
    result.place = PlaceOf(*model, path, result.warnings);
    return result;
}
