/*
 * Reads a model file with Assimp into a PackMesh for the packer, with warnings and statistics.
 * ImportModel first rejects missing or empty files and files whose leading bytes mark them as
 * images, documents, programs or archives. It then reads the scene with ConfigureImporter's
 * settings and ImportPostProcessFlags, and walks the node tree with a stack, accumulating
 * transforms. Each node with meshes becomes an element, and its triangle meshes are appended
 * through AppendMesh to one submesh per distinct material, as told apart by MaterialKey.
 * ConvertMaterial finds textures embedded in the scene or on disk through ResolveTexturePath.
 * After the walk, degenerate and broken triangles are removed against a tolerance from the model's
 * size, and empty submeshes are dropped.
 */
#include "ModelImporter.h"

#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <dirent.h>
#include <fstream>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "MemoryBudget.h"
#include "PackError.h"

namespace {

// stat follows symbolic links, so a link to a regular file counts; a failed stat gives false.
bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Only '/' separates here; a bare file name such as "model.obj" gives ".".
std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string Lower(std::string s) {
    // Passed through unsigned char, since std::tolower is undefined for negative char values.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Both separators count: "a\\b/c.png" gives "c.png".
std::string BaseNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Copies the Assimp matrix in its row order a1..a4, b1..b4, c1..c4, d1..d4.
Matrix4f ToMatrix(const aiMatrix4x4& m) {
    return {m.a1, m.a2, m.a3, m.a4, m.b1, m.b2, m.b3, m.b4, m.c1, m.c2, m.c3, m.c4, m.d1, m.d2, m.d3, m.d4};
}

std::array<float, 4> Colour(const aiMaterial* material, const char* key, unsigned type, unsigned index,
                            std::array<float, 4> fallback) {
    aiColor4D c;
    // Alpha is always set to 1; opacity is handled apart. A missing key gives the fallback.
    if (material->Get(key, type, index, c) == AI_SUCCESS) return {c.r, c.g, c.b, 1};
    return fallback;
}

// The scene's own look-up of "*N" and file names, with every pointer of the
// texture list checked: importers hand back lists with holes.
const aiTexture* EmbeddedTexture(const aiScene* scene, const std::string& name) {
    // A "*N" name is an index into the scene's textures; characters after the digits make it fail.
    // An index within range may still hold null, which returns null and makes the caller look for
    // a file instead.
    if (!scene->mTextures || scene->mNumTextures == 0 || name.empty()) return nullptr;
    if (name[0] == '*') {
        char* end = nullptr;
        const unsigned long index = std::strtoul(name.c_str() + 1, &end, 10);
        if (*end || index >= scene->mNumTextures) return nullptr;
        return scene->mTextures[index];
    }
    // Other names are matched by file name alone, so folders in the material's reference are
    // ignored.
    const std::string wanted = BaseNameOf(name);
    for (unsigned t = 0; t < scene->mNumTextures; ++t) {
        const aiTexture* texture = scene->mTextures[t];
        if (texture && texture->mFilename.length > 0 && BaseNameOf(texture->mFilename.C_Str()) == wanted) return texture;
    }
    return nullptr;
}

PackMaterial ConvertMaterial(const aiScene* scene, const aiMaterial* source, const std::string& modelPath,
                             std::vector<std::string>& warnings, ImportStatistics& statistics) {
    PackMaterial material;
    // A null source gives the default material.
    if (!source) return material;
    aiString name;
    if (source->Get(AI_MATKEY_NAME, name) == AI_SUCCESS) material.authoredName = name.C_Str();
    material.diffuse = Colour(source, AI_MATKEY_COLOR_DIFFUSE, material.diffuse);
    // A missing ambient colour falls back to the diffuse one.
    material.ambient = Colour(source, AI_MATKEY_COLOR_AMBIENT, material.diffuse);
    // Authoring tools often leave ambient black; the scene's ambient light
    // would then not reach the surface at all.
    if (material.ambient[0] + material.ambient[1] + material.ambient[2] < 0.01f) material.ambient = material.diffuse;
    material.specular = Colour(source, AI_MATKEY_COLOR_SPECULAR, material.specular);
    const std::array<float, 4> emissive = Colour(source, AI_MATKEY_COLOR_EMISSIVE, {0, 0, 0, 1});
    material.emissive = {emissive[0], emissive[1], emissive[2]};
    float value = 0;
    // Negative shininess is ignored; larger values are capped at 128.
    if (source->Get(AI_MATKEY_SHININESS, value) == AI_SUCCESS && value >= 0) material.shininess = std::min(value, 128.0f);
    // Opacity outside 0..1 is ignored and the default kept.
    if (source->Get(AI_MATKEY_OPACITY, value) == AI_SUCCESS && value >= 0 && value <= 1) material.opacity = value;
    if (material.opacity <= 0.001f) material.opacity = 1;  // fully clear surfaces are authoring mistakes, not glass
    // The diffuse alpha carries the final opacity.
    material.diffuse[3] = material.opacity;
    int twoSided = 0;
    if (source->Get(AI_MATKEY_TWOSIDED, twoSided) == AI_SUCCESS && twoSided) material.twoSided = true;

    // Materials made for physically based shading often carry their colour
    // picture only as the base colour: it is the diffuse texture here.
    aiString texture;
    // The diffuse slot is tried first; the base colour slot is read only when the diffuse slot
    // gives nothing, and `texture` holds whichever name was found.
    const bool hasTexture =
        (source->GetTexture(aiTextureType_DIFFUSE, 0, &texture) == AI_SUCCESS && texture.length > 0) ||
        (source->GetTexture(aiTextureType_BASE_COLOR, 0, &texture) == AI_SUCCESS && texture.length > 0);
    if (hasTexture) {
        const std::string textureName = texture.C_Str();
        if (const aiTexture* embedded = EmbeddedTexture(scene, textureName)) {
            if (!embedded->pcData) {
                warnings.push_back(modelPath + ": embedded texture '" + textureName + "' holds no data; using a plain material");
                ++statistics.texturesMissing;
            } else if (embedded->mHeight == 0) {
                const auto* bytes = reinterpret_cast<const std::uint8_t*>(embedded->pcData);
                material.textureBytes.assign(bytes, bytes + embedded->mWidth);
                std::string hint = Lower(embedded->achFormatHint);
                // The hint is lowercased and "jpeg" becomes "jpg"; only dot plus three letters is
                // accepted, so "png" passes while "webp" or an empty hint drops the bytes.
                material.textureExtension = "." + (hint == "jpeg" ? std::string("jpg") : hint);
                if (material.textureExtension.size() != 4) {
                    warnings.push_back(modelPath + ": embedded texture of unknown format '" + hint +
                                       "'; using a plain material");
                    material.textureBytes.clear();
                }
            } else {
                warnings.push_back(modelPath + ": uncompressed embedded texture '" + textureName +
                                   "' is not supported; using a plain material");
            }
        } else {
            // Not in the scene: looked for on disk relative to the model's own folder.
            material.texturePath = ResolveTexturePath(DirectoryOf(modelPath), textureName);
            if (material.texturePath.empty()) {
                warnings.push_back(modelPath + ": texture '" + textureName + "' of material '" +
                                   material.authoredName + "' not found; using a plain material");
                ++statistics.texturesMissing;
            }
        }
    }
    return material;
}

// Everything that makes two materials look different, as text.
std::string MaterialKey(const PackMaterial& m) {
    // Newlines keep name, path and extension from running together into the same key.
    std::string key = m.authoredName + '\n' + m.texturePath + '\n' + m.textureExtension + '\n';
    char buffer[64];
    for (const float* values : {m.ambient.data(), m.diffuse.data(), m.specular.data()})
        for (int i = 0; i < 4; ++i) {
            // Hex-float output holds every bit of the value, so only exactly equal colours give
            // equal keys.
            std::snprintf(buffer, sizeof buffer, "%a ", static_cast<double>(values[i]));
            key += buffer;
        }
    for (float v : {m.emissive[0], m.emissive[1], m.emissive[2], m.shininess, m.opacity}) {
        std::snprintf(buffer, sizeof buffer, "%a ", static_cast<double>(v));
        key += buffer;
    }
    key += m.twoSided ? "2" : "1";
    // Embedded image bytes are part of the key, so materials with different embedded pictures stay
    // apart.
    key.append(m.textureBytes.begin(), m.textureBytes.end());
    return key;
}

// Appends one importer mesh, transformed, to a submesh. Corners that name
// no vertex of this mesh are counted and left out (they would otherwise
// reach into the vertices of the mesh appended before).
void AppendMesh(const aiMesh* mesh, const Matrix4f& transform, std::uint32_t element, PackSubMesh& target,
                ImportStatistics& statistics) {
    // Indices of this mesh are offset by the vertex count the target had before.
    const std::uint32_t base = static_cast<std::uint32_t>(target.VertexCount());
    PackSubMesh part;
    part.positions.reserve(mesh->mNumVertices * 3);
    // Every vertex gets a normal and a texture coordinate, so the three arrays stay the same
    // length; non-finite normals and missing ones become (0,1,0).
    for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
        const aiVector3D& p = mesh->mVertices[v];
        part.positions.insert(part.positions.end(), {p.x, p.y, p.z});
        if (mesh->mNormals) {
            const aiVector3D& n = mesh->mNormals[v];
            const bool finite = std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z);
            part.normals.insert(part.normals.end(), {finite ? n.x : 0, finite ? n.y : 1, finite ? n.z : 0});
        } else {
            part.normals.insert(part.normals.end(), {0, 1, 0});
        }
        if (mesh->mTextureCoords[0]) {
            const aiVector3D& t = mesh->mTextureCoords[0][v];
            part.uvs.insert(part.uvs.end(), {t.x, t.y});
        } else {
            part.uvs.insert(part.uvs.end(), {0, 0});
        }
    }
    // Only the new vertices are transformed, before they join the target.
    TransformSubMesh(part, transform);
    target.positions.insert(target.positions.end(), part.positions.begin(), part.positions.end());
    target.normals.insert(target.normals.end(), part.normals.begin(), part.normals.end());
    target.uvs.insert(target.uvs.end(), part.uvs.begin(), part.uvs.end());
    // A mesh without faces still adds its vertices, but no triangles.
    if (!mesh->mFaces) return;
    // A mirroring node transform turns faces inside out; keep them facing out.
    const float* m = transform.data();
    // Determinant of the upper-left 3x3 part of the transform; a negative value, e.g. -1 for a
    // scale of (-1, 1, 1), means a mirror.
    const float det = m[0] * (m[5] * m[10] - m[6] * m[9]) - m[1] * (m[4] * m[10] - m[6] * m[8]) +
                      m[2] * (m[4] * m[9] - m[5] * m[8]);
    for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
        const aiFace& face = mesh->mFaces[f];
        if (face.mNumIndices != 3 || !face.mIndices) {
            // Faces with two corners that the importer left among the
            // triangles are left out like those sorted into meshes of their own.
            if (face.mNumIndices == 2) ++statistics.twoVertexFaces;
            continue;
        }
        // Counted before the range check, so broken faces are included in the triangles read.
        ++statistics.trianglesRead;
        const unsigned* i = face.mIndices;
        if (i[0] >= mesh->mNumVertices || i[1] >= mesh->mNumVertices || i[2] >= mesh->mNumVertices) {
            ++statistics.brokenRemoved;
            continue;
        }
        // Swapping the second and third corners reverses the winding that the mirror reversed.
        if (det < 0)
            target.indices.insert(target.indices.end(), {base + i[0], base + i[2], base + i[1]});
        else
            target.indices.insert(target.indices.end(), {base + i[0], base + i[1], base + i[2]});
        // One element id per kept triangle, parallel to the index triples.
        target.elementOfPrimitive.push_back(element);
    }
}

}  // namespace

namespace {

// The entry of `directory` whose name equals `name` ignoring case; an exact
// match wins. "" when there is none.
std::string FindEntryIgnoringCase(const std::string& directory, const std::string& name) {
    struct stat st {};
    // An exact name that exists is returned at once, without scanning the folder.
    if (stat((directory + "/" + name).c_str(), &st) == 0) return name;
    std::string found;
    if (DIR* dir = opendir(directory.c_str())) {
        const std::string wanted = Lower(name);
        // The first entry in the folder's read order that matches ignoring case wins; that order
        // is not fixed when several entries differ only in case.
        while (dirent* entry = readdir(dir))
            if (Lower(entry->d_name) == wanted) {
                found = entry->d_name;
                break;
            }
        closedir(dir);
    }
    return found;
}

// A relative path under `directory`, each folder and the file name matched
// ignoring case. "." parts are skipped, ".." goes up as written.
std::string ResolveIgnoringCase(const std::string& directory, const std::string& relative) {
    // Empty parts from doubled or trailing slashes are skipped too. Each part must exist under the
    // path built so far, or the result is "".
    std::string current = directory;
    std::size_t start = 0;
    while (start < relative.size()) {
        std::size_t end = relative.find('/', start);
        if (end == std::string::npos) end = relative.size();
        const std::string part = relative.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            current += "/..";
            continue;
        }
        const std::string entry = FindEntryIgnoringCase(current, part);
        if (entry.empty()) return "";
        current += "/" + entry;
    }
    // Only a regular file at the end is a result; a folder gives "".
    return IsRegularFile(current) ? current : "";
}

}  // namespace

std::string ResolveTexturePath(const std::string& modelDirectory, const std::string& rawName) {
    // Backslashes become slashes and surrounding whitespace is trimmed before any lookup.
    std::string name = rawName;
    std::replace(name.begin(), name.end(), '\\', '/');
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    name.erase(name.begin(), std::find_if(name.begin(), name.end(), notSpace));
    name.erase(std::find_if(name.rbegin(), name.rend(), notSpace).base(), name.end());
    if (name.empty()) return "";
    // An absolute path that exists as a file is used as is.
    if (name[0] == '/' && IsRegularFile(name)) return name;
    // A drive path such as "C:/tex/a.png" is never tried directly, only through its file name
    // below.
    const bool windowsAbsolute = name.size() > 1 && name[1] == ':';
    if (name[0] != '/' && !windowsAbsolute) {
        // A relative name is tried exactly first, then with each part matched ignoring case.
        if (IsRegularFile(modelDirectory + "/" + name)) return modelDirectory + "/" + name;
        const std::string found = ResolveIgnoringCase(modelDirectory, name);
        if (!found.empty()) return found;
    }
    // Last resort: the file name alone in the model's folder, e.g. "C:/tex/wood.jpg" becomes
    // "wood.jpg" there. A name ending in '/' has no file name and gives "".
    const std::size_t slash = name.find_last_of('/');
    const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    if (base.empty()) return "";
    return ResolveIgnoringCase(modelDirectory, base);
}

std::string RecogniseNonModelFile(const std::string& path) {
    // Reads at most 16 bytes; an unreadable file reads none and is not recognised.
    unsigned char head[16] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(head), sizeof head);
    const std::size_t n = static_cast<std::size_t>(in.gcount());
    auto starts = [&](const char* magic, std::size_t length) {
        // A signature matches only when at least its length was read.
        return n >= length && std::memcmp(head, magic, length) == 0;
    };
    if (starts("\xFF\xD8\xFF", 3)) return "a JPEG image";
    if (starts("\x89PNG\r\n\x1A\n", 8)) return "a PNG image";
    if (starts("GIF87a", 6) || starts("GIF89a", 6)) return "a GIF image";
    if (starts("%PDF-", 5)) return "a PDF document";
    if (starts("\x7F" "ELF", 4)) return "a program";
    if (starts("Rar!", 4)) return "a RAR archive";
    if (starts("7z\xBC\xAF\x27\x1C", 6)) return "a 7-Zip archive";
    if (n >= 12 && starts("RIFF", 4) && std::memcmp(head + 8, "WEBP", 4) == 0) return "a WebP image";
    return "";
}

void ConfigureImporter(Assimp::Importer& importer) {
    // Faces with fewer than three corners (two-vertex faces are common in
    // furniture libraries) are sorted into meshes of their own and left out
    // (and counted) by the walk; points are dropped by the importer.
    importer.SetPropertyInteger(AI_CONFIG_PP_SBP_REMOVE, aiPrimitiveType_POINT);
    // Limits the angle, in degrees, over which generated normals are smoothed across faces.
    importer.SetPropertyFloat(AI_CONFIG_PP_GSN_MAX_SMOOTHING_ANGLE, 60.0f);
}

// No degenerate search by the importer: it judges triangle areas against a
// fixed threshold in the file's own units, before any unit scale, and drops
// small but real faces without a word. Degenerates are removed after the
// transform, relative to the model's size (RemoveBrokenPrimitives).
unsigned ImportPostProcessFlags() {
    return aiProcess_Triangulate | aiProcess_JoinIdenticalVertices | aiProcess_GenSmoothNormals |
           aiProcess_SortByPType | aiProcess_FindInvalidData | aiProcess_FlipUVs;
}

PackMesh ImportModel(const std::string& path, const std::string& meshName, const ImportOptions& options,
                     std::vector<std::string>& warnings) {
    ImportStatistics statistics;
    // Same import, with the statistics dropped.
    return ImportModel(path, meshName, options, warnings, statistics);
}

PackMesh ImportModel(const std::string& path, const std::string& meshName, const ImportOptions& options,
                     std::vector<std::string>& warnings, ImportStatistics& statistics) {
    // Statistics start afresh on each call.
    statistics = ImportStatistics();
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) throw PackError(path + ": model file not found");
    if (st.st_size == 0) throw PackError(path + ": model file is empty");
    const std::string otherKind = RecogniseNonModelFile(path);
    if (!otherKind.empty()) {
        const std::size_t dot = path.find_last_of('.');
        // The claimed extension is text after the last dot, used only when that dot lies after the
        // last slash: "dir.v2/file" claims none.
        const std::string claimed = dot == std::string::npos || dot < path.find_last_of('/') + 1 ? "" : path.substr(dot);
        throw PackError(path + ": this is " + otherKind + ", not a model" +
                        (claimed.empty() ? std::string() : " of the format its name (" + claimed + ") claims"));
    }

    // The importer owns the scene, so the scene is used only while the importer lives.
    Assimp::Importer importer;
    ConfigureImporter(importer);
    const aiScene* scene = nullptr;
    try {
        scene = importer.ReadFile(path, ImportPostProcessFlags());
    } catch (const std::bad_alloc&) {
        throw PackError(path + ": the model is too large to read (out of memory)" + MemoryBudget::LimitText());
    } catch (const std::exception& e) {
        throw PackError(path + ": " + e.what());
    }
    if (!scene) {
        // A read that fails without throwing reports through the error text; text mentioning
        // bad_alloc is given the same memory message.
        const std::string error = importer.GetErrorString();
        if (error.find("bad_alloc") != std::string::npos)
            throw PackError(path + ": the model is too large to read (it needs more memory than the packer allows)" +
                            MemoryBudget::LimitText());
        throw PackError(path + ": cannot be read: " + error);
    }
    if ((scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) || !scene->mRootNode)
        throw PackError(path + ": the file holds no complete scene");

    // Every pointer below comes from the importer and is checked: some
    // importers hand back lists with null entries.
    auto meshAt = [&](unsigned index) -> const aiMesh* {
        return scene->mMeshes && index < scene->mNumMeshes ? scene->mMeshes[index] : nullptr;
    };
    std::size_t vertices = 0;
    // Counts every mesh in the scene, including meshes no node uses and meshes skipped later.
    for (unsigned m = 0; m < scene->mNumMeshes; ++m)
        if (const aiMesh* mesh = meshAt(m)) vertices += mesh->mNumVertices;
    if (vertices > options.maxVertices)
        throw PackError(path + ": " + std::to_string(vertices) + " vertices exceed the limit of " +
                        std::to_string(options.maxVertices));

    // One submesh per material used, in the order materials are first met.
    PackMesh result;
    result.name = meshName;
    // Assimp material index to submesh, and content key to submesh; each submesh owns one new
    // material, so both grow together.
    std::map<unsigned, int> materialSlot;
    std::map<std::string, int> slotByKey;
    struct Pending {
        const aiNode* node;
        Matrix4f transform;
        unsigned depth;
    };
    // Children of a node at this depth are not visited.
    constexpr unsigned kMaxDepth = 4096;  // a node list that loops back on itself ends here
    // The root's transform is the caller's transform times the root's own.
    std::vector<Pending> stack{{scene->mRootNode, MultiplyMatrices(options.transform, ToMatrix(scene->mRootNode->mTransformation)), 0}};
    while (!stack.empty()) {
        // Copied before the pop, since children are pushed onto the same vector below.
        const Pending current = stack.back();
        stack.pop_back();
        // Every node that carries geometry is one element of the model (an
        // OBJ group, a glTF or COLLADA node, an IFC product), named as the
        // file names it.
        std::uint32_t element = 0;
        if (current.node->mMeshes && current.node->mNumMeshes > 0) {
            element = static_cast<std::uint32_t>(result.elements.size());
            PackElement named;
            // Unnamed nodes get a 1-based name, e.g. the element with id 0 becomes "element 1".
            named.name = current.node->mName.length > 0 ? std::string(current.node->mName.C_Str())
                                                        : "element " + std::to_string(element + 1);
            result.elements.push_back(std::move(named));
        }
        for (unsigned i = 0; current.node->mMeshes && i < current.node->mNumMeshes; ++i) {
            const aiMesh* mesh = meshAt(current.node->mMeshes[i]);
            if (!mesh || !mesh->mVertices) continue;
            // Meshes without triangles and meshes without vertices are skipped; only those holding
            // lines add to the two-vertex count.
            if (!(mesh->mPrimitiveTypes & aiPrimitiveType_TRIANGLE) || mesh->mNumVertices == 0) {
                // Sorting by primitive type put the faces with two corners
                // into meshes of their own: they are left out, and counted.
                if (mesh->mPrimitiveTypes & aiPrimitiveType_LINE) statistics.twoVertexFaces += mesh->mNumFaces;
                continue;
            }
            auto slot = materialSlot.find(mesh->mMaterialIndex);
            if (slot == materialSlot.end()) {
                const aiMaterial* source = scene->mMaterials && mesh->mMaterialIndex < scene->mNumMaterials
                                               ? scene->mMaterials[mesh->mMaterialIndex]
                                               : nullptr;
                PackMaterial material = ConvertMaterial(scene, source, path, warnings, statistics);
                // The caller's option can force two-sided surfaces; this comes before the key, so
                // it takes part in merging.
                material.twoSided = material.twoSided || options.twoSided;
                // Some formats repeat one material per surface (IFC styles):
                // identical ones share a submesh, which saves draw calls.
                const std::string key = MaterialKey(material);
                auto same = slotByKey.find(key);
                int index;
                if (same != slotByKey.end()) {
                    index = same->second;
                } else {
                    index = static_cast<int>(result.subMeshes.size());
                    PackSubMesh sub;
                    sub.material = static_cast<int>(result.materials.size());
                    result.subMeshes.push_back(std::move(sub));
                    result.materials.push_back(std::move(material));
                    slotByKey.emplace(key, index);
                }
                // Remembered per Assimp material, so later meshes with the same index skip
                // conversion.
                slot = materialSlot.emplace(mesh->mMaterialIndex, index).first;
            }
            AppendMesh(mesh, current.transform, element, result.subMeshes[slot->second], statistics);
        }
        if (current.depth >= kMaxDepth) continue;
        for (unsigned c = 0; current.node->mChildren && c < current.node->mNumChildren; ++c) {
            const aiNode* child = current.node->mChildren[c];
            if (!child) continue;
            // A child's transform is its parent's accumulated transform times its own. Children
            // pushed in order are popped in reverse, which fixes the element order.
            stack.push_back({child, MultiplyMatrices(current.transform, ToMatrix(child->mTransformation)), current.depth + 1});
        }
    }

    if (statistics.twoVertexFaces > 0)
        warnings.push_back(path + ": " + std::to_string(statistics.twoVertexFaces) + " faces with two vertices left out");
    // One tolerance for all submeshes, from the model's size after the transforms.
    const double tolerance = DegenerateTolerance(result);
    for (PackSubMesh& sub : result.subMeshes) {
        const PrimitiveRemoval removal = RemoveBrokenPrimitives(sub, tolerance);
        statistics.degenerateRemoved += removal.degenerate;
        statistics.brokenRemoved += removal.broken;
    }
    if (statistics.degenerateRemoved > 0)
        warnings.push_back(path + ": " + std::to_string(statistics.degenerateRemoved) +
                           " degenerate triangles removed (no area at the model's size)");
    if (statistics.brokenRemoved > 0)
        warnings.push_back(path + ": " + std::to_string(statistics.brokenRemoved) +
                           " broken faces removed (corners that name no vertex, or not finite)");
    // Submeshes left without triangles are dropped; their materials stay, so the material indices
    // of the remaining submeshes still hold.
    result.subMeshes.erase(std::remove_if(result.subMeshes.begin(), result.subMeshes.end(),
                                          [](const PackSubMesh& s) { return s.indices.empty(); }),
                           result.subMeshes.end());
    statistics.trianglesKept = result.TriangleCount();
    // A model with no triangle left is an error, not an empty mesh.
    if (result.subMeshes.empty()) throw PackError(path + ": the model holds no triangles");
    return result;
}
