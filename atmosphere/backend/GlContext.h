#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include "atmosphere/BackendExports.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace WelkinGl {

struct Shader {
    GLuint program = 0;
};

struct VertexBuffer {
    GLuint name = 0;
    std::vector<WelkinVertex> vertices;  // the copy that Lock/GetVertices expose
};

struct IndexBuffer {
    GLuint name = 0;
    std::vector<unsigned> indices;
};

struct Texture {
    GLuint name = 0;
    int width = 0, height = 0;
};

struct RenderTarget {
    GLuint framebuffer = 0;
    GLuint depth = 0;
    Texture color;
};

// One drawing context of the module: the matrices the engine handed in, the
// objects made through it, and the saved host state while the engine draws.
// Everything is drawn with the GL context current on the calling thread (the
// host's own), so every piece of state touched is restored by PopAllState.
class GlContext {
public:
    GlContext(bool rightHanded, std::string resourcePath);
    ~GlContext();

    bool rightHanded;
    std::string resourcePath;
    double modelview[16];   // row-major, column vectors
    double projection[16];
    double textureMatrix[16];

    std::set<Shader*> shaders;
    std::set<VertexBuffer*> vertexBuffers;
    std::set<IndexBuffer*> indexBuffers;
    std::set<Texture*> textures;
    std::set<RenderTarget*> targets;

    // The vertex-array object that holds the engine's attribute set-up, so the
    // host's own arrays are never rewritten.
    GLuint vertexArray = 0;
    IndexBuffer* boundIndices = nullptr;
    Shader* boundShader = nullptr;
    // Display lists of the 2D text glyphs, made on first use; 0 when there is no font.
    GLuint fontBase = 0;
    bool fontTried = false;

    bool PushState();
    bool PopState();
    bool InsideState() const { return !saved.empty(); }
    // Binds the host's framebuffer and viewport as PushState found them.
    bool RestoreHostTarget();

    void LoadMatrices();  // the stored matrices into GL's, inside a pushed state

    static std::string ReadFile(const std::string& path, bool& ok);

private:
    struct Saved {
        GLint program = 0, arrayBuffer = 0, elementBuffer = 0, activeTexture = 0, vertexArray = 0;
        GLint framebufferDraw = 0, framebufferRead = 0, matrixMode = 0, clientActiveTexture = 0;
        GLint viewport[4] = {0, 0, 0, 0};
    };
    std::vector<Saved> saved;
};

// Sets uniform `name` of the bound program (missing names are not an error:
// the simpler shaders do without some).
GLint Uniform(const Shader* shader, const char* name);

}  // namespace WelkinGl
