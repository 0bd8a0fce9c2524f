// The exports of libWelkinOpenGL.so: the engine's drawing calls on raw OpenGL,
// on the GL context that is current when they are called (the host's).
#include "atmosphere/backend/GlContext.h"

#include "atmosphere/backend/BitmapFont.h"

#include "atmosphere/TgaImage.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <algorithm>
#include <vector>

// The exports use C linkage and default visibility, so the library's entry points carry these
// plain names.
#define WELKIN_EXPORT extern "C" __attribute__((visibility("default")))

using namespace WelkinGl;

namespace {
// The context the exports act on. Most exports fail with 0 or null while it is null.
GlContext* current = nullptr;
// Every context made by SetEnvironment. Handles from the engine are looked up against it and
// against each context's sets, so a pointer the module never handed out is refused.
std::set<GlContext*> contexts;

// Maps the engine's blend-factor constants to GL's. Any unknown value becomes GL_ONE.
GLenum Factor(int f) {
    switch (f) {
        case kWelkinZero: return GL_ZERO;
        case kWelkinOne: return GL_ONE;
        case kWelkinSrcAlpha: return GL_SRC_ALPHA;
        case kWelkinOneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
        case kWelkinSrcColor: return GL_SRC_COLOR;
        case kWelkinOneMinusSrcColor: return GL_ONE_MINUS_SRC_COLOR;
        case kWelkinDstColor: return GL_DST_COLOR;
        default: return GL_ONE;
    }
}

template <typename T>
T* Known(const std::set<T*>& set, void* handle) {
    // The pointer is looked up by value. Null, or any pointer not in the set, yields null.
    T* p = static_cast<T*>(handle);
    return p && set.count(p) ? p : nullptr;
}

// The result goes into r first, so out may be the same array as a or b. MultiplyModelviewMatrix
// passes the modelview as both out and a.
void Multiply(const double a[16], const double b[16], double out[16]) {
    double r[16];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0.0;
            for (int k = 0; k < 4; ++k) s += a[i * 4 + k] * b[k * 4 + j];
            r[i * 4 + j] = s;
        }
    std::memcpy(out, r, sizeof r);
}

// Returns the shader name, or 0 after printing the info log to stderr when compilation fails. The
// log is cut at 2047 characters.
GLuint CompileStage(GLenum stage, const std::string& source) {
    const GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
        std::fprintf(stderr, "Welkin: shader does not compile: %s\n", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// One source holds both stages, separated by VERTEX / FRAGMENT defines.
void* MakeShader(const std::string& source, const char* defines) {
    if (!current || source.empty()) return nullptr;
    const std::string head = std::string("#version 120\n") + (defines ? defines : "") + "\n";
    const GLuint vs = CompileStage(GL_VERTEX_SHADER, head + "#define VERTEX 1\n#line 1\n" + source);
    const GLuint fs = CompileStage(GL_FRAGMENT_SHADER, head + "#define FRAGMENT 1\n#line 1\n" + source);
    // If either stage fails, the other is deleted as well, and no program is made.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return nullptr;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    // Attribute slots 0, 1 and 2 are fixed before linking to match what SetVertexBuffer enables.
    glBindAttribLocation(p, 0, "position");
    glBindAttribLocation(p, 1, "texCoord");
    glBindAttribLocation(p, 2, "color");
    glLinkProgram(p);
    // The stage objects can be deleted once they are linked. The program keeps what it needs.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log - 1, nullptr, log);
        std::fprintf(stderr, "Welkin: shader does not link: %s\n", log);
        glDeleteProgram(p);
        return nullptr;
    }
    // Only linked programs get a handle. The handle is the Shader pointer, registered with the
    // current context so that Known accepts it.
    Shader* shader = new Shader{p};
    current->shaders.insert(shader);
    return shader;
}

Texture* MakeTexture(int w, int h, GLint internalFormat, GLenum format, GLenum type, const void* data) {
    if (!current || w <= 0 || h <= 0) return nullptr;
    GLint previous = 0;
    // The previous texture binding and unpack alignment are saved and put back, so the host's
    // state is unchanged even outside PushAllState.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    Texture* t = new Texture;
    t->width = w, t->height = h;
    glGenTextures(1, &t->name);
    glBindTexture(GL_TEXTURE_2D, t->name);
    // Alignment 1 reads the rows tightly packed, whatever their byte width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Trilinear minification relies on the mipmaps generated below. Both edges clamp rather than
    // wrap.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, w, h, 0, format, type, data);
    glGenerateMipmap(GL_TEXTURE_2D);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glBindTexture(GL_TEXTURE_2D, previous);
    current->textures.insert(t);
    return t;
}

GLenum DrawMode(GLenum mode, int first, int count) {
    // The result is 0 only for a missing context or bad arguments. GL errors are not checked.
    if (!current || count <= 0 || first < 0) return 0;
    glDrawArrays(mode, first, count);
    return 1;
}
}  // namespace

WELKIN_EXPORT void* SetEnvironment(int rightHanded, void* /*device*/, const char* resourcePath) {
    // Raw GL needs a current context (the host's); without one there is nothing to draw on.
    if (!glGetString(GL_VERSION)) return nullptr;
    // Each call creates a new context, registers it, and makes it current.
    GlContext* c = new GlContext(rightHanded != 0, resourcePath ? resourcePath : "");
    contexts.insert(c);
    current = c;
    return c;
}

WELKIN_EXPORT int SetContext(void* context) {
    GlContext* c = Known(contexts, context);
    if (!c) return 0;
    current = c;
    return 1;
}

WELKIN_EXPORT int ReleaseContext(void* context) {
    GlContext* c = Known(contexts, context);
    // Once the handle is known, any states the engine left pushed are popped, so the host's GL
    // state is restored before the context is deleted.
    if (!c) return 0;
    while (c->InsideState()) c->PopState();
    contexts.erase(c);
    // If the released context was current, none is current afterwards, and later calls fail until
    // SetContext.
    if (current == c) current = nullptr;
    delete c;
    return 1;
}

WELKIN_EXPORT int ClearScreen(const float* rgba) {
    if (!current || !rgba) return 0;
    glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    // Both colour and depth of whatever framebuffer is bound are cleared.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return 1;
}

WELKIN_EXPORT int ClearDepth() {
    if (!current) return 0;
    glClear(GL_DEPTH_BUFFER_BIT);
    return 1;
}

WELKIN_EXPORT void* LoadShaderFromFile(const char* path, const char* defines) {
    if (!current || !path) return nullptr;
    bool ok = false;
    // The path is relative to the context's resource path. An unreadable file gives null.
    const std::string source = GlContext::ReadFile(current->resourcePath + path, ok);
    return ok ? MakeShader(source, defines) : nullptr;
}

WELKIN_EXPORT void* LoadShaderFromSource(const char* source, const char* defines) {
    return source ? MakeShader(source, defines) : nullptr;
}

WELKIN_EXPORT int SetConstantVector4(void* shader, const char* name, const float* v) {
    if (!current || !v) return 0;
    Shader* s = Known(current->shaders, shader);
    // Uniforms are set only on the shader bound through BindShader, because glUniform acts on the
    // program in use.
    if (!s || s != current->boundShader) return 0;
    const GLint at = Uniform(s, name);
    if (at < 0) return 0;
    glUniform4fv(at, 1, v);
    return 1;
}

WELKIN_EXPORT int SetConstantMatrix4(void* shader, const char* name, const double* m) {
    if (!current || !m) return 0;
    Shader* s = Known(current->shaders, shader);
    if (!s || s != current->boundShader) return 0;
    const GLint at = Uniform(s, name);
    if (at < 0) return 0;
    float f[16];
    for (int i = 0; i < 16; ++i) f[i] = static_cast<float>(m[i]);
    // GL_TRUE transposes on upload, so the row-major matrices the engine passes reach GL in its
    // column-major order.
    glUniformMatrix4fv(at, 1, GL_TRUE, f);
    return 1;
}

WELKIN_EXPORT int BindShader(void* shader) {
    if (!current) return 0;
    Shader* s = Known(current->shaders, shader);
    if (!s) return 0;
    glUseProgram(s->program);
    current->boundShader = s;
    return 1;
}

WELKIN_EXPORT int UnbindShader(void* /*shader*/) {
    if (!current) return 0;
    // Whatever program is in use is unbound, whichever handle is passed.
    glUseProgram(0);
    current->boundShader = nullptr;
    return 1;
}

WELKIN_EXPORT int ShutdownShaderSystem() {
    if (!current) return 0;
    // Deletes every program of the current context. Handles held elsewhere become unknown and are
    // refused after this.
    for (Shader* s : current->shaders) {
        if (s->program) glDeleteProgram(s->program);
        delete s;
    }
    current->shaders.clear();
    current->boundShader = nullptr;
    return 1;
}

WELKIN_EXPORT void* AllocateVertexBuffer(int count) {
    if (!current || count <= 0) return nullptr;
    VertexBuffer* b = new VertexBuffer;
    // Vertices start at (0,0,0,1) with texture coordinates 0 and a white colour. The GL buffer
    // gets no storage until the first unlock.
    b->vertices.assign(count, WelkinVertex{0, 0, 0, 1, 0, 0, 1, 1, 1, 1});
    glGenBuffers(1, &b->name);
    current->vertexBuffers.insert(b);
    return b;
}

// Locking only checks the handle. GetVertices exposes the CPU copy, and UnlockVertexBuffer uploads
// it.
WELKIN_EXPORT int LockVertexBuffer(void* buffer) { return current && Known(current->vertexBuffers, buffer) ? 1 : 0; }

WELKIN_EXPORT WelkinVertex* GetVertices(void* buffer) {
    VertexBuffer* b = current ? Known(current->vertexBuffers, buffer) : nullptr;
    return b ? b->vertices.data() : nullptr;
}

WELKIN_EXPORT int UnlockVertexBuffer(void* buffer) {
    VertexBuffer* b = current ? Known(current->vertexBuffers, buffer) : nullptr;
    if (!b) return 0;
    GLint previous = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &previous);
    glBindBuffer(GL_ARRAY_BUFFER, b->name);
    // The whole copy is uploaded each time, with glBufferData reallocating the storage. The
    // previous array-buffer binding is restored afterwards.
    glBufferData(GL_ARRAY_BUFFER, b->vertices.size() * sizeof(WelkinVertex), b->vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, previous);
    return 1;
}

WELKIN_EXPORT int GetVertexBuffer(void* buffer, unsigned* name) {
    VertexBuffer* b = current ? Known(current->vertexBuffers, buffer) : nullptr;
    if (!b || !name) return 0;
    *name = b->name;
    return 1;
}

WELKIN_EXPORT int UpdateVertexBuffer(void* buffer, int offset, int count, const WelkinVertex* vertices) {
    VertexBuffer* b = current ? Known(current->vertexBuffers, buffer) : nullptr;
    // Ranges past the end are rejected: offset 90 with count 20 on 100 vertices fails, since 110 >
    // 100. The sum is computed in size_t.
    if (!b || !vertices || offset < 0 || count < 0 ||
        static_cast<std::size_t>(offset) + count > b->vertices.size())
        return 0;
    std::memcpy(b->vertices.data() + offset, vertices, count * sizeof(WelkinVertex));
    // Uploads the whole buffer, not only the updated range.
    return UnlockVertexBuffer(buffer);
}

WELKIN_EXPORT int ReleaseVertexBuffer(void* buffer) {
    VertexBuffer* b = current ? Known(current->vertexBuffers, buffer) : nullptr;
    if (!b) return 0;
    glDeleteBuffers(1, &b->name);
    current->vertexBuffers.erase(b);
    delete b;
    return 1;
}

WELKIN_EXPORT int SetVertexBuffer(void* buffer) {
    VertexBuffer* b = current ? Known(current->vertexBuffers, buffer) : nullptr;
    if (!b || !current->InsideState()) return 0;  // attribute set-up only inside the engine's own array object
    glBindBuffer(GL_ARRAY_BUFFER, b->name);
    const GLsizei stride = sizeof(WelkinVertex);
    // Attribute 0 takes four floats starting at x, attribute 1 two floats at u, and attribute 2
    // four floats at r. These match the names bound in MakeShader.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(WelkinVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(WelkinVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(WelkinVertex, r)));
    return 1;
}

WELKIN_EXPORT int UnsetVertexBuffer(void* /*buffer*/) {
    if (!current || !current->InsideState()) return 0;
    // Disables the three attribute arrays of the engine's array object and unbinds the array
    // buffer.
    for (GLuint i = 0; i < 3; ++i) glDisableVertexAttribArray(i);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return 1;
}

WELKIN_EXPORT void* AllocateIndexBuffer(int count) {
    if (!current || count <= 0) return nullptr;
    IndexBuffer* b = new IndexBuffer;
    b->indices.assign(count, 0u);
    glGenBuffers(1, &b->name);
    current->indexBuffers.insert(b);
    return b;
}

WELKIN_EXPORT int LockIndexBuffer(void* buffer) { return current && Known(current->indexBuffers, buffer) ? 1 : 0; }

WELKIN_EXPORT unsigned* GetIndices(void* buffer) {
    IndexBuffer* b = current ? Known(current->indexBuffers, buffer) : nullptr;
    return b ? b->indices.data() : nullptr;
}

WELKIN_EXPORT int UnlockIndexBuffer(void* buffer) {
    IndexBuffer* b = current ? Known(current->indexBuffers, buffer) : nullptr;
    if (!b) return 0;
    // The element binding is part of the bound array object: upload through the
    // array-buffer target, which is global, and leave the host's array alone.
    GLint previous = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &previous);
    glBindBuffer(GL_ARRAY_BUFFER, b->name);
    glBufferData(GL_ARRAY_BUFFER, b->indices.size() * sizeof(unsigned), b->indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, previous);
    return 1;
}

WELKIN_EXPORT int ReleaseIndexBuffer(void* buffer) {
    IndexBuffer* b = current ? Known(current->indexBuffers, buffer) : nullptr;
    if (!b) return 0;
    // The cached binding is cleared, so DrawStrip finds no bound indices instead of a freed
    // buffer.
    if (current->boundIndices == b) current->boundIndices = nullptr;
    glDeleteBuffers(1, &b->name);
    current->indexBuffers.erase(b);
    delete b;
    return 1;
}

WELKIN_EXPORT int SetIndexBuffer(void* buffer) {
    IndexBuffer* b = current ? Known(current->indexBuffers, buffer) : nullptr;
    if (!b || !current->InsideState()) return 0;
    // The buffer is bound inside the engine's own array object (InsideState is required), so the
    // host's element binding is untouched.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b->name);
    current->boundIndices = b;
    return 1;
}

WELKIN_EXPORT int UnsetIndexBuffer(void* /*buffer*/) {
    if (!current || !current->InsideState()) return 0;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    current->boundIndices = nullptr;
    return 1;
}

WELKIN_EXPORT int DrawStrip(int first, int count) {
    // The range is checked against the CPU copy of the indices. glDrawElements takes a byte
    // offset, so first 6 becomes 6 · sizeof(unsigned) bytes into the bound element buffer.
    if (!current || !current->boundIndices || first < 0 || count <= 0 ||
        static_cast<std::size_t>(first) + count > current->boundIndices->indices.size())
        return 0;
    glDrawElements(GL_TRIANGLE_STRIP, count, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::size_t>(first) * sizeof(unsigned)));
    return 1;
}

WELKIN_EXPORT int DrawPoints(int first, int count) { return DrawMode(GL_POINTS, first, count); }

WELKIN_EXPORT int DrawQuads(int first, int count) {
    // GL_QUADS takes four vertices per quad, so a count such as 6 is refused. A count of 0 passes
    // here and DrawMode refuses it.
    if (count % 4 != 0) return 0;
    return DrawMode(GL_QUADS, first, count);
}

WELKIN_EXPORT int HasQuads() { return 1; }

namespace {
int Toggle(GLenum cap, int on) {
    if (!current) return 0;
    // Shared by the capability exports. It returns 0 only when there is no context.
    if (on)
        glEnable(cap);
    else
        glDisable(cap);
    return 1;
}
}  // namespace

WELKIN_EXPORT int EnableDepthWrites(int on) {
    if (!current) return 0;
    glDepthMask(on ? GL_TRUE : GL_FALSE);
    return 1;
}
WELKIN_EXPORT int EnableDepthReads(int on) {
    if (!current) return 0;
    // Reads use GL_LEQUAL, so fragments at exactly the stored depth are still drawn.
    Toggle(GL_DEPTH_TEST, on);
    if (on) glDepthFunc(GL_LEQUAL);
    return 1;
}
WELKIN_EXPORT int EnableTexture2D(int on) { return Toggle(GL_TEXTURE_2D, on); }
WELKIN_EXPORT int EnableBackfaceCulling(int on) { return Toggle(GL_CULL_FACE, on); }
WELKIN_EXPORT int EnableFog(int on) { return Toggle(GL_FOG, on); }
WELKIN_EXPORT int EnableLighting(int on) { return Toggle(GL_LIGHTING, on); }

WELKIN_EXPORT int GetTextureMatrix(double* m) {
    if (!current || !m) return 0;
    // The texture matrix is only stored. Nothing in these exports loads it into GL.
    std::memcpy(m, current->textureMatrix, sizeof current->textureMatrix);
    return 1;
}
WELKIN_EXPORT int SetTextureMatrix(const double* m) {
    if (!current || !m) return 0;
    std::memcpy(current->textureMatrix, m, sizeof current->textureMatrix);
    return 1;
}
WELKIN_EXPORT int GetProjectionMatrix(double* m) {
    if (!current || !m) return 0;
    std::memcpy(m, current->projection, sizeof current->projection);
    return 1;
}
WELKIN_EXPORT int GetModelviewMatrix(double* m) {
    if (!current || !m) return 0;
    std::memcpy(m, current->modelview, sizeof current->modelview);
    return 1;
}
// The matrices are kept by the context and reach GL only while the engine draws
// inside PushAllState, so the host's own fixed-function matrices stay untouched.
WELKIN_EXPORT int SetProjectionMatrix(const double* m) {
    if (!current || !m) return 0;
    std::memcpy(current->projection, m, sizeof current->projection);
    // Inside a pushed state the change reaches GL at once. Outside one, it waits for the next
    // PushState.
    if (current->InsideState()) current->LoadMatrices();
    return 1;
}
WELKIN_EXPORT int SetModelviewMatrix(const double* m) {
    if (!current || !m) return 0;
    std::memcpy(current->modelview, m, sizeof current->modelview);
    if (current->InsideState()) current->LoadMatrices();
    return 1;
}
WELKIN_EXPORT int MultiplyModelviewMatrix(const double* m) {
    if (!current || !m) return 0;
    // Right-multiplies, so with column vectors m acts on a vertex before the existing modelview
    // does.
    Multiply(current->modelview, m, current->modelview);
    if (current->InsideState()) current->LoadMatrices();
    return 1;
}

WELKIN_EXPORT int PushAllState() { return current && current->PushState() ? 1 : 0; }
WELKIN_EXPORT int PopAllState() { return current && current->PopState() ? 1 : 0; }

WELKIN_EXPORT int EnableBlending(int source, int destination) {
    if (!current) return 0;
    glEnable(GL_BLEND);
    glBlendFunc(Factor(source), Factor(destination));
    return 1;
}
WELKIN_EXPORT int DisableBlending() { return Toggle(GL_BLEND, 0); }

WELKIN_EXPORT void* LoadTextureFromFile(const char* path) {
    if (!current || !path) return nullptr;
    Welkin::TgaImage image;
    std::string error;
    // The path is used as given, without the resource path. The reason for a failure goes to
    // stderr.
    if (!image.Read(path, &error)) {
        std::fprintf(stderr, "Welkin: texture %s not loaded: %s\n", path, error.c_str());
        return nullptr;
    }
    // The image's pixels are uploaded as tightly packed RGBA bytes with a full mipmap chain.
    return MakeTexture(image.Width(), image.Height(), GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, image.Pixels().data());
}

WELKIN_EXPORT void* LoadTexture(int width, int height, const unsigned char* rgba) {
    return rgba ? MakeTexture(width, height, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, rgba) : nullptr;
}
WELKIN_EXPORT int HasFloatTextures() { return 1; }
WELKIN_EXPORT void* LoadFloatTextureRGB(int width, int height, const float* rgb) {
    return rgb ? MakeTexture(width, height, GL_RGB32F, GL_RGB, GL_FLOAT, rgb) : nullptr;
}
WELKIN_EXPORT void* LoadFloatTexture(int width, int height, const float* luminance) {
    return luminance ? MakeTexture(width, height, GL_R32F, GL_RED, GL_FLOAT, luminance) : nullptr;
}

WELKIN_EXPORT int EnableTexture(void* texture, int unit) {
    // Only units 0 to 7 are accepted. The handle may be a plain texture or a render target's
    // colour texture, which is found by address among the targets.
    if (!current || unit < 0 || unit > 7) return 0;
    Texture* t = Known(current->textures, texture);
    if (!t) {
        // A render target's colour texture is not in the textures set, so it is looked for here by
        // comparing addresses.
        for (RenderTarget* target : current->targets)
            if (&target->color == texture) t = &target->color;
    }
    if (!t) return 0;
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, t->name);
    // Unit 0 is left active afterwards, whichever unit was bound.
    glActiveTexture(GL_TEXTURE0);
    return 1;
}
WELKIN_EXPORT int DisableTexture(int unit) {
    if (!current || unit < 0 || unit > 7) return 0;
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    return 1;
}
WELKIN_EXPORT int ReleaseTexture(void* texture) {
    Texture* t = current ? Known(current->textures, texture) : nullptr;
    if (!t) return 0;
    glDeleteTextures(1, &t->name);
    current->textures.erase(t);
    delete t;
    return 1;
}

WELKIN_EXPORT int HasPointSprites() { return 1; }
WELKIN_EXPORT int EnablePointSprites() {
    if (!current) return 0;
    // Sizes come from the shader; sprites get texture coordinates across the point.
    glEnable(GL_VERTEX_PROGRAM_POINT_SIZE);
    glEnable(GL_POINT_SPRITE);
    glTexEnvi(GL_POINT_SPRITE, GL_COORD_REPLACE, GL_TRUE);
    return 1;
}
WELKIN_EXPORT int DisablePointSprites() {
    if (!current) return 0;
    glTexEnvi(GL_POINT_SPRITE, GL_COORD_REPLACE, GL_FALSE);
    glDisable(GL_POINT_SPRITE);
    glDisable(GL_VERTEX_PROGRAM_POINT_SIZE);
    return 1;
}

WELKIN_EXPORT int GetViewport(int* xywh) {
    if (!current || !xywh) return 0;
    glGetIntegerv(GL_VIEWPORT, xywh);
    return 1;
}
WELKIN_EXPORT int SetViewport(int x, int y, int width, int height) {
    if (!current || width <= 0 || height <= 0) return 0;
    glViewport(x, y, width, height);
    return 1;
}
WELKIN_EXPORT int GetFOV(double* verticalRadians) {
    if (!current || !verticalRadians) return 0;
    const double f = current->projection[5];  // row 1, column 1
    // f is cot(fov/2). For example, 1.732 gives 2·atan(0.577) = 60°. A non-positive or NaN value
    // fails the call.
    if (!(f > 0.0)) return 0;
    *verticalRadians = 2.0 * std::atan(1.0 / f);
    return 1;
}

namespace {
RenderTarget* MakeTarget(int w, int h, bool withDepth) {
    if (!current || w <= 0 || h <= 0) return nullptr;
    RenderTarget* t = new RenderTarget;
    // These bindings are saved and restored, so making a target leaves the host's texture and draw
    // framebuffer as they were.
    GLint previousTexture = 0, previousFramebuffer = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousFramebuffer);
    t->color.width = w, t->color.height = h;
    glGenTextures(1, &t->color.name);
    glBindTexture(GL_TEXTURE_2D, t->color.name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Storage is allocated without data. The min filter is GL_LINEAR because this texture gets no
    // mipmaps.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, previousTexture);
    glGenFramebuffers(1, &t->framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t->framebuffer);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->color.name, 0);
    if (withDepth) {
        glGenRenderbuffers(1, &t->depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t->depth);
        // A 24-bit depth renderbuffer is attached only for InitRenderTarget. InitRenderTexture
        // gets colour only.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t->depth);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
    }
    // Completeness is checked while the target is bound. An incomplete target is torn down and
    // null is returned.
    const bool complete = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, previousFramebuffer);
    current->targets.insert(t);
    if (!complete) {
        current->targets.erase(t);
        glDeleteFramebuffers(1, &t->framebuffer);
        if (t->depth) glDeleteRenderbuffers(1, &t->depth);
        glDeleteTextures(1, &t->color.name);
        delete t;
        return nullptr;
    }
    return t;
}

int MakeCurrentTarget(void* target) {
    RenderTarget* t = current ? Known(current->targets, target) : nullptr;
    if (!t || !current->InsideState()) return 0;  // the host's framebuffer comes back with PopAllState
    // GL_FRAMEBUFFER binds the draw and read targets together, and the viewport covers the whole
    // target.
    glBindFramebuffer(GL_FRAMEBUFFER, t->framebuffer);
    glViewport(0, 0, t->color.width, t->color.height);
    return 1;
}

int ReleaseTarget(void* target) {
    RenderTarget* t = current ? Known(current->targets, target) : nullptr;
    if (!t) return 0;
    glDeleteFramebuffers(1, &t->framebuffer);
    if (t->depth) glDeleteRenderbuffers(1, &t->depth);
    glDeleteTextures(1, &t->color.name);
    current->targets.erase(t);
    delete t;
    return 1;
}
}  // namespace

WELKIN_EXPORT void* InitRenderTarget(int width, int height) { return MakeTarget(width, height, true); }
WELKIN_EXPORT void* InitRenderTexture(int width, int height) { return MakeTarget(width, height, false); }
WELKIN_EXPORT int MakeRenderTargetCurrent(void* target) { return MakeCurrentTarget(target); }
WELKIN_EXPORT int MakeRenderTextureCurrent(void* target) { return MakeCurrentTarget(target); }
WELKIN_EXPORT int RestoreRenderTarget() { return current && current->RestoreHostTarget() ? 1 : 0; }
WELKIN_EXPORT int BindRenderTexture(void* target, int unit) {
    RenderTarget* t = current ? Known(current->targets, target) : nullptr;
    // Passes the colour texture's address, which EnableTexture then finds through the target list.
    return t ? EnableTexture(&t->color, unit) : 0;
}
WELKIN_EXPORT void* GetRenderTextureTextureHandle(void* target) {
    RenderTarget* t = current ? Known(current->targets, target) : nullptr;
    // The returned handle is the embedded colour texture. ReleaseTexture refuses it, because it is
    // not in the textures set, so it is freed along with its target.
    return t ? &t->color : nullptr;
}
WELKIN_EXPORT int ReleaseRenderTexture(void* target) { return ReleaseTarget(target); }
WELKIN_EXPORT int ReleaseRenderTarget(void* target) { return ReleaseTarget(target); }

WELKIN_EXPORT int GetPixels(int x, int y, int width, int height, unsigned char* rgba) {
    if (!current || !rgba || width <= 0 || height <= 0) return 0;
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    // Pack alignment 1 writes rows without padding, so rgba must hold width · height · 4 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    return 1;
}

WELKIN_EXPORT int SetPixels(int x, int y, int width, int height, const unsigned char* rgba) {
    if (!current || !rgba || width <= 0 || height <= 0 || !current->InsideState()) return 0;
    // Pixels go through the fixed-function path with no program, depth test or blending, and these
    // stay off after the call.
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // glWindowPos2i places the raster position directly in window coordinates.
    glOrtho(0, viewport[2], 0, viewport[3], -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glWindowPos2i(x, y);
    // Unpack alignment is left at 1 here. PopState's glPopClientAttrib brings back the host's
    // value.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDrawPixels(width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // The engine's stored matrices come back after the pixel-space set-up.
    current->LoadMatrices();
    return 1;
}

WELKIN_EXPORT int SetCurrentColor(const float* rgba) {
    if (!current || !rgba) return 0;
    glColor4fv(rgba);
    return 1;
}

WELKIN_EXPORT int DrawAALines(const float* points, int count, float width) {
    if (!current || !points || count < 2 || !current->InsideState()) return 0;
    // Lines are drawn fixed-function, in the current colour and with the loaded matrices. A width
    // that is not positive becomes 1.
    glUseProgram(0);
    glEnable(GL_LINE_SMOOTH);
    glLineWidth(width > 0.0f ? width : 1.0f);
    glBegin(GL_LINE_STRIP);
    // points holds count · 3 floats, one xyz triple per vertex.
    for (int i = 0; i < count; ++i) glVertex3fv(points + 3 * i);
    glEnd();
    return 1;
}

WELKIN_EXPORT int DrawAALine(const float* from, const float* to, float width) {
    if (!from || !to) return 0;
    const float points[6] = {from[0], from[1], from[2], to[0], to[1], to[2]};
    return DrawAALines(points, 2, width);
}

WELKIN_EXPORT int SetOrthoMatrix(double l, double r, double b, double t, double n, double f) {
    if (!current || r == l || t == b || f == n) return 0;
    // An orthographic projection in row-major form. For example, Set2DOrthoMatrix(800, 600) maps x
    // 0..800 and y 0..600 to −1..1. The modelview is reset to identity as well.
    const double m[16] = {2 / (r - l), 0, 0, -(r + l) / (r - l), 0, 2 / (t - b), 0, -(t + b) / (t - b),
                          0, 0, -2 / (f - n), -(f + n) / (f - n), 0, 0, 0, 1};
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::memcpy(current->projection, m, sizeof m);
    std::memcpy(current->modelview, identity, sizeof identity);
    if (current->InsideState()) current->LoadMatrices();
    return 1;
}

WELKIN_EXPORT int Set2DOrthoMatrix(int width, int height) { return SetOrthoMatrix(0, width, 0, height, -1, 1); }

// Text in window pixels from the lower left, in the current colour, drawn with
// the display's fixed font; characters outside printable ASCII show as '?'.
WELKIN_EXPORT int Draw2DText(int x, int y, const char* text) {
    if (!current || !text || !current->InsideState()) return 0;
    if (!current->fontTried) {
        current->fontTried = true;
        // The font lists are tried only once per context. If there is no GLX context or no font,
        // every later call returns 0.
        current->fontBase = CreateFixedFontLists();
    }
    if (!current->fontBase) return 0;
    // Bytes outside 32..126, compared as unsigned so high-bit bytes count too, become '?'. Each
    // byte then indexes one of the 95 lists.
    std::string glyphs(text);
    for (char& c : glyphs)
        if (static_cast<unsigned char>(c) < kFirstGlyph || static_cast<unsigned char>(c) >= kFirstGlyph + kGlyphCount) c = '?';
    glUseProgram(0);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glWindowPos2i(x, y);
    // glListBase offsets each byte, so character c calls list fontBase − 32 + c. For example, 'A'
    // (65) calls fontBase + 33.
    glListBase(current->fontBase - kFirstGlyph);
    glCallLists(static_cast<GLsizei>(glyphs.size()), GL_UNSIGNED_BYTE, glyphs.data());
    return 1;
}

WELKIN_EXPORT int ConfigureFog(int exponential, float density, float start, float end, const float* rgb) {
    if (!current || !rgb) return 0;
    const float color[4] = {rgb[0], rgb[1], rgb[2], 1.0f};
    // exponential selects GL_EXP, which uses the density. Otherwise fog is linear from start to
    // end. All values are set either way, and alpha is fixed at 1.
    glFogi(GL_FOG_MODE, exponential ? GL_EXP : GL_LINEAR);
    glFogf(GL_FOG_DENSITY, density);
    glFogf(GL_FOG_START, start);
    glFogf(GL_FOG_END, end);
    glFogfv(GL_FOG_COLOR, color);
    return 1;
}

WELKIN_EXPORT int SetDefaultState() {
    if (!current || !current->InsideState()) return 0;
    // What the engine's drawing assumes: no lighting, fog, culling or depth
    // writes, alpha blending off, one texture unit, no fixed-function texturing.
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_MULTISAMPLE);
    glDisable(GL_FRAMEBUFFER_SRGB);
    return 1;
}

namespace {
// Inverse of a 4x4 matrix by Gauss-Jordan elimination; false when singular.
bool Invert(const double in[16], double out[16]) {
    double a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 8; ++c) a[r][c] = c < 4 ? in[r * 4 + c] : (c - 4 == r ? 1.0 : 0.0);
    for (int c = 0; c < 4; ++c) {
        int pivot = c;
        // The row with the largest magnitude in the column becomes the pivot, which limits
        // rounding error.
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
        // Only a pivot below 1e-300 counts as singular.
        if (std::fabs(a[pivot][c]) < 1e-300) return false;
        for (int k = 0; k < 8; ++k) std::swap(a[c][k], a[pivot][k]);
        const double d = a[c][c];
        for (int k = 0; k < 8; ++k) a[c][k] /= d;
        for (int r = 0; r < 4; ++r) {
            if (r == c) continue;
            const double f = a[r][c];
            for (int k = 0; k < 8; ++k) a[r][k] -= f * a[c][k];
        }
    }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out[r * 4 + c] = a[r][c + 4];
    return true;
}

// The eight corners of the clip cube: near face then far face, counter-clockwise.
const double kClipCorners[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                   {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
}  // namespace

WELKIN_EXPORT int GetFrustumClipSpace(double* corners24) {
    if (!current || !corners24) return 0;
    for (int i = 0; i < 8; ++i)
        for (int k = 0; k < 3; ++k) corners24[i * 3 + k] = kClipCorners[i][k];
    return 1;
}

WELKIN_EXPORT int GetFrustumWorldSpace(double* corners24) {
    if (!current || !corners24) return 0;
    double viewProjection[16], inverse[16];
    // Inverting projection · modelview maps the clip-cube corners back to world space.
    Multiply(current->projection, current->modelview, viewProjection);
    if (!Invert(viewProjection, inverse)) return 0;
    for (int i = 0; i < 8; ++i) {
        double p[4] = {0, 0, 0, 0};
        const double c[4] = {kClipCorners[i][0], kClipCorners[i][1], kClipCorners[i][2], 1.0};
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k) p[r] += inverse[r * 4 + k] * c[k];
        // The homogeneous divide is done here, and a w of 0 fails the call. Corners come out in
        // kClipCorners order.
        if (p[3] == 0.0) return 0;
        for (int k = 0; k < 3; ++k) corners24[i * 3 + k] = p[k] / p[3];
    }
    return 1;
}

WELKIN_EXPORT void* CreateLuminanceTexture(int width, int height) {
    // A size of zero or less gives an empty vector and null. Otherwise the texture starts as all
    // zeros.
    std::vector<float> zero(static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0), 0.0f);
    return zero.empty() ? nullptr : MakeTexture(width, height, GL_R32F, GL_RED, GL_FLOAT, zero.data());
}

WELKIN_EXPORT int CopyLuminanceIntoTexture(void* texture, const float* luminance) {
    Texture* t = current ? Known(current->textures, texture) : nullptr;
    if (!t || !luminance) return 0;
    GLint previous = 0, alignment = 4;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, t->name);
    // luminance must hold width · height floats. The whole image is replaced and its mipmaps
    // rebuilt.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t->width, t->height, GL_RED, GL_FLOAT, luminance);
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, previous);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    return 1;
}

// Reads the lower-left corner of the screen, the texture's size, and stores the
// luminance (Rec. 709 weights) of every pixel.
WELKIN_EXPORT int CopyLuminanceFromScreen(void* texture) {
    Texture* t = current ? Known(current->textures, texture) : nullptr;
    if (!t) return 0;
    std::vector<float> rgb(static_cast<std::size_t>(t->width) * t->height * 3);
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Reads from whichever read framebuffer is bound.
    glReadPixels(0, 0, t->width, t->height, GL_RGB, GL_FLOAT, rgb.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    std::vector<float> luminance(rgb.size() / 3);
    // Each pixel is reduced to one luminance value, so width · height values go to the texture.
    for (std::size_t i = 0; i < luminance.size(); ++i)
        luminance[i] = 0.2126f * rgb[i * 3] + 0.7152f * rgb[i * 3 + 1] + 0.0722f * rgb[i * 3 + 2];
    return CopyLuminanceIntoTexture(texture, luminance.data());
}
