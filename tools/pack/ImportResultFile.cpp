/*
 * Carries the outcome of one import from the process that read a model to the one that uses it, as
 * a small binary file. Writer appends fixed-size values, 8-byte counts, strings and arrays to a
 * byte buffer. Reader takes them back in the same order, throwing PackError on any short,
 * out-of-range or surplus data. Every file starts with the eight-byte tag and a kind byte; a
 * failure file then holds only its message. WriteImportResult and ReadImportResult must stay in
 * step, field for field.
 */
#include "ImportResultFile.h"

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

#include "PackError.h"

namespace {

constexpr char kMagic[8] = {'T', 'S', 'P', 'K', 'I', 'M', 'P', '1'};
// The kind byte that follows the tag decides whether a model or only an error message comes next.
constexpr std::uint8_t kModel = 0, kFailure = 1;

// Little-endian as the machine writes it: the file never leaves the
// process pair that made it.
class Writer {
public:
    // Copies the object's bytes as they lie in memory, so T must be a plain type without pointers;
    // ImportStatistics goes through here whole, so its layout must match on both sides.
    template <typename T>
    void Value(const T& v) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
        bytes.insert(bytes.end(), p, p + sizeof v);
    }
    // Counts are always 8 bytes, whatever the width of size_t.
    void Size(std::size_t n) { Value(static_cast<std::uint64_t>(n)); }
    void Text(const std::string& s) {
        Size(s.size());
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
    // The count is in elements, not bytes; the element bytes follow it directly.
    template <typename T>
    void Array(const std::vector<T>& v) {
        Size(v.size());
        const auto* p = reinterpret_cast<const std::uint8_t*>(v.data());
        bytes.insert(bytes.end(), p, p + v.size() * sizeof(T));
    }
    std::vector<std::uint8_t> bytes;
};

class Reader {
public:
    Reader(const std::vector<std::uint8_t>& bytes, const std::string& path) : bytes_(bytes), path_(path) {}
    template <typename T>
    T Value() {
        // Need throws before memcpy, so reading past the end ends as a damaged file, never as a
        // stray read.
        Need(sizeof(T));
        T v;
        std::memcpy(&v, bytes_.data() + at_, sizeof v);
        at_ += sizeof v;
        return v;
    }
    // A count is bounded by what is left of the file, so a damaged count
    // cannot ask for more memory than the file holds.
    std::size_t Size(std::size_t elementBytes) {
        const std::uint64_t n = Value<std::uint64_t>();
        // elementBytes is the fewest bytes one element can take. For example, with 100 bytes left
        // and 32 per element, a count of 4 fails because 4 > 100 / 32 = 3.
        if (elementBytes > 0 && n > (bytes_.size() - at_) / elementBytes) Damaged();
        return static_cast<std::size_t>(n);
    }
    std::string Text() {
        const std::size_t n = Size(1);
        // Size(1) has already checked that n bytes remain.
        std::string s(reinterpret_cast<const char*>(bytes_.data() + at_), n);
        at_ += n;
        return s;
    }
    template <typename T>
    std::vector<T> Array() {
        const std::size_t n = Size(sizeof(T));
        std::vector<T> v(n);
        if (n) std::memcpy(v.data(), bytes_.data() + at_, n * sizeof(T));
        at_ += n * sizeof(T);
        return v;
    }
    bool AtEnd() const { return at_ == bytes_.size(); }
    [[noreturn]] void Damaged() const { throw PackError(path_ + ": the reader's result is damaged"); }

private:
    void Need(std::size_t n) const {
        // at_ never passes the buffer's size, so this subtraction cannot wrap.
        if (bytes_.size() - at_ < n) Damaged();
    }
    const std::vector<std::uint8_t>& bytes_;
    std::string path_;
    std::size_t at_ = 0;
};

// trunc drops any tail left by a longer earlier result; a failed write leaves the stream failed,
// so the flush check catches it as well.
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) throw PackError(path + ": cannot be written");
}

void WriteMaterial(Writer& w, const PackMaterial& m) {
    w.Text(m.authoredName);
    w.Value(m.ambient);
    w.Value(m.diffuse);
    w.Value(m.specular);
    w.Value(m.emissive);
    w.Value(m.shininess);
    w.Value(m.opacity);
    w.Text(m.texturePath);
    w.Array(m.textureBytes);
    w.Text(m.textureExtension);
    // Bit 0 twoSided, bit 1 alphaTested, bit 2 lines; ReadMaterial unpacks the same bits.
    w.Value(static_cast<std::uint8_t>(m.twoSided | m.alphaTested << 1 | m.lines << 2));
}

PackMaterial ReadMaterial(Reader& r) {
    PackMaterial m;
    m.authoredName = r.Text();
    // decltype makes the read type match the field's declared type, so both sides copy the same
    // number of bytes.
    m.ambient = r.Value<decltype(m.ambient)>();
    m.diffuse = r.Value<decltype(m.diffuse)>();
    m.specular = r.Value<decltype(m.specular)>();
    m.emissive = r.Value<decltype(m.emissive)>();
    m.shininess = r.Value<float>();
    m.opacity = r.Value<float>();
    m.texturePath = r.Text();
    m.textureBytes = r.Array<std::uint8_t>();
    m.textureExtension = r.Text();
    const auto flags = r.Value<std::uint8_t>();
    m.twoSided = flags & 1;
    m.alphaTested = flags & 2;
    m.lines = flags & 4;
    return m;
}

}  // namespace

void WriteImportResult(const std::string& path, const ImportedModel& model) {
    Writer w;
    w.bytes.assign(kMagic, kMagic + sizeof kMagic);
    w.Value(kModel);
    w.Text(model.reader);
    const PackMesh& mesh = model.mesh;
    w.Text(mesh.name);
    w.Size(mesh.materials.size());
    for (const PackMaterial& m : mesh.materials) WriteMaterial(w, m);
    w.Size(mesh.elements.size());
    for (const PackElement& e : mesh.elements) {
        w.Text(e.name);
        w.Text(e.globalId);
        w.Text(e.storey);
        w.Text(e.type);
    }
    w.Size(mesh.subMeshes.size());
    for (const PackSubMesh& s : mesh.subMeshes) {
        w.Array(s.positions);
        w.Array(s.normals);
        w.Array(s.uvs);
        w.Array(s.indices);
        w.Array(s.elementOfPrimitive);
        // Written signed so the reader can reject a negative index.
        w.Value(static_cast<std::int32_t>(s.material));
        w.Value(static_cast<std::uint8_t>(s.lines));
    }
    w.Size(model.warnings.size());
    for (const std::string& warning : model.warnings) w.Text(warning);
    w.Size(model.notes.size());
    for (const std::string& note : model.notes) w.Text(note);
    w.Value(model.statistics);
    // Bit 0 hasLocation, bit 1 hasNorth; the three doubles are written even when a flag is clear.
    w.Value(static_cast<std::uint8_t>(model.place.hasLocation | model.place.hasNorth << 1));
    w.Value(model.place.latitude);
    w.Value(model.place.longitude);
    w.Value(model.place.northDegrees);
    WriteFile(path, w.bytes);
}

void WriteImportFailure(const std::string& path, const std::string& message) {
    Writer w;
    w.bytes.assign(kMagic, kMagic + sizeof kMagic);
    w.Value(kFailure);
    w.Text(message);
    WriteFile(path, w.bytes);
}

ImportedModel ReadImportResult(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) throw PackError(path + ": the reader left no result");
    // Opening with ate puts the position at the end, so tellg gives the size; a failed tellg is
    // clamped to 0, and an empty buffer then fails the tag check as damaged.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::max<std::streamoff>(0, in.tellg())));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in) throw PackError(path + ": the reader's result cannot be read");
    Reader r(bytes, path);
    for (char c : kMagic)
        if (r.Value<char>() != c) r.Damaged();
    // A failure's message is rethrown as it was written.
    if (r.Value<std::uint8_t>() == kFailure) throw PackError(r.Text());
    ImportedModel model;
    model.reader = r.Text();
    PackMesh& mesh = model.mesh;
    mesh.name = r.Text();
    mesh.materials.resize(r.Size(1));
    for (PackMaterial& m : mesh.materials) m = ReadMaterial(r);
    // An element is four strings, each with at least its 8-byte count, so 32 bytes at least.
    mesh.elements.resize(r.Size(4 * 8));
    for (PackElement& e : mesh.elements) {
        e.name = r.Text();
        e.globalId = r.Text();
        e.storey = r.Text();
        e.type = r.Text();
    }
    // Five arrays with 8-byte counts, a 4-byte material and a 1-byte flag make 45 bytes at least.
    mesh.subMeshes.resize(r.Size(5 * 8 + 5));
    for (PackSubMesh& s : mesh.subMeshes) {
        s.positions = r.Array<float>();
        s.normals = r.Array<float>();
        s.uvs = r.Array<float>();
        s.indices = r.Array<std::uint32_t>();
        s.elementOfPrimitive = r.Array<std::uint32_t>();
        s.material = r.Value<std::int32_t>();
        s.lines = r.Value<std::uint8_t>() != 0;
        // The checks below tie the arrays to this count: for example, 4 vertices need exactly 12
        // normal floats and 8 uv floats.
        const std::size_t vertices = s.VertexCount();
        if (s.material < 0 || static_cast<std::size_t>(s.material) >= mesh.materials.size() ||
            (!s.elementOfPrimitive.empty() && s.elementOfPrimitive.size() != s.PrimitiveCount()) ||
            s.positions.size() % 3 || s.normals.size() != vertices * 3 || s.uvs.size() != vertices * 2)
            r.Damaged();
        // Each index must name a vertex that exists.
        for (std::uint32_t i : s.indices)
            if (i >= vertices) r.Damaged();
        for (std::uint32_t e : s.elementOfPrimitive)
            if (e >= std::max<std::size_t>(1, mesh.elements.size())) r.Damaged();
    }
    // A string takes at least its 8-byte count.
    model.warnings.resize(r.Size(8));
    for (std::string& warning : model.warnings) warning = r.Text();
    model.notes.resize(r.Size(8));
    for (std::string& note : model.notes) note = r.Text();
    model.statistics = r.Value<ImportStatistics>();
    const auto flags = r.Value<std::uint8_t>();
    model.place.hasLocation = flags & 1;
    model.place.hasNorth = flags & 2;
    model.place.latitude = r.Value<double>();
    model.place.longitude = r.Value<double>();
    model.place.northDegrees = r.Value<double>();
    // Bytes left over after the last field mean the layouts disagree, so the file is treated as
    // damaged.
    if (!r.AtEnd()) r.Damaged();
    return model;
}
