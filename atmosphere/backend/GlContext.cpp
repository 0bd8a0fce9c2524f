/*
 * Implements GlContext's lifetime and its save and restore of the host's GL state. PushState reads
 * the bindings that glPushAttrib does not keep, pushes the attribute, client-attribute and both
 * matrix stacks, binds the engine's own vertex array and loads the stored matrices. PopState
 * undoes these steps and consumes one saved entry. Pushes can nest, and RestoreHostTarget reads
 * the newest entry without removing it. The destructor frees every object the context's sets still
 * own.
 */
#include "atmosphere/backend/GlContext.h"

#include "atmosphere/backend/BitmapFont.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace WelkinGl {

namespace {
void Identity(double m[16]) {
    // Indices 0, 5, 10 and 15 are the diagonal of a row-major 4x4 array.
    for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0 : 0.0;
}
}  // namespace

GlContext::GlContext(bool rh, std::string path) : rightHanded(rh), resourcePath(std::move(path)) {
    Identity(modelview);
    Identity(projection);
    Identity(textureMatrix);
}

GlContext::~GlContext() {
    // The GL objects go with the context that made them; the host's GL context is
    // still current when the engine releases its own.
    if (fontBase) glDeleteLists(fontBase, kGlyphCount);
    // Each set holds pointers allocated with new by the exported functions. Both the GL name and
    // the struct are freed here.
    for (Shader* s : shaders) {
        if (s->program) glDeleteProgram(s->program);
        delete s;
    }
    for (VertexBuffer* b : vertexBuffers) {
        if (b->name) glDeleteBuffers(1, &b->name);
        delete b;
    }
    for (IndexBuffer* b : indexBuffers) {
        if (b->name) glDeleteBuffers(1, &b->name);
        delete b;
    }
    for (Texture* t : textures) {
        if (t->name) glDeleteTextures(1, &t->name);
        delete t;
    }
    for (RenderTarget* t : targets) {
        if (t->framebuffer) glDeleteFramebuffers(1, &t->framebuffer);
        if (t->depth) glDeleteRenderbuffers(1, &t->depth);
        if (t->color.name) glDeleteTextures(1, &t->color.name);
        delete t;
    }
    if (vertexArray) glDeleteVertexArrays(1, &vertexArray);
}

bool GlContext::PushState() {
    Saved s;
    // These bindings are not reliably covered by the attribute stacks, so they are read one by one
    // before anything is pushed.
    glGetIntegerv(GL_CURRENT_PROGRAM, &s.program);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &s.arrayBuffer);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &s.vertexArray);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &s.activeTexture);
    glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &s.clientActiveTexture);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &s.framebufferDraw);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &s.framebufferRead);
    glGetIntegerv(GL_MATRIX_MODE, &s.matrixMode);
    glGetIntegerv(GL_VIEWPORT, s.viewport);
    // The element buffer belongs to the bound vertex array: read it there.
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &s.elementBuffer);
    // PopState pops these pushes in reverse order. The matrix pushes leave GL_MODELVIEW selected.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // The saved entries form a stack, so nested pushes work, and each PopState restores the most
    // recent one.
    saved.push_back(s);

    // The engine's vertex array is created on the first push and reused after that, so its
    // attribute set-up never goes into the host's array object.
    if (!vertexArray) glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glActiveTexture(GL_TEXTURE0);
    // Now that the host's matrices are on the stacks, the engine's stored matrices replace them in
    // GL.
    LoadMatrices();
    return true;
}

bool GlContext::PopState() {
    if (saved.empty()) return false;
    // The entry is copied, not referenced, because pop_back destroys it.
    const Saved s = saved.back();
    saved.pop_back();
    glUseProgram(s.program);
    // The cached bindings are cleared, since the restored program and element buffer are the
    // host's.
    boundShader = nullptr;
    // The host's vertex array is rebound first, so that the element-buffer binding below lands in
    // it.
    glBindVertexArray(s.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, s.arrayBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.elementBuffer);
    boundIndices = nullptr;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.framebufferDraw);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.framebufferRead);
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
    // The saved matrix mode is set after the pops, because popping had to select both stacks in
    // turn.
    glMatrixMode(s.matrixMode);
    glActiveTexture(s.activeTexture);
    glClientActiveTexture(s.clientActiveTexture);
    glViewport(s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]);
    return true;
}

bool GlContext::RestoreHostTarget() {
    if (saved.empty()) return false;
    const Saved& s = saved.back();
    // Only the framebuffers and viewport come back here. The rest of the engine's state stays
    // until PopState.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.framebufferDraw);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.framebufferRead);
    glViewport(s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]);
    return true;
}

void GlContext::LoadMatrices() {
    glMatrixMode(GL_PROJECTION);
    // glLoadTransposeMatrixd takes row-major data, which matches how the context stores its
    // matrices.
    glLoadTransposeMatrixd(projection);
    glMatrixMode(GL_MODELVIEW);
    glLoadTransposeMatrixd(modelview);
}

std::string GlContext::ReadFile(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    // On failure ok is false and the result is empty. Otherwise the whole file is returned, read
    // in binary so its bytes pass through unchanged.
    ok = static_cast<bool>(in);
    if (!ok) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

GLint Uniform(const Shader* shader, const char* name) {
    // Returns -1 for a null shader or program 0, the same value GL gives for a name the program
    // lacks. Callers treat -1 as nothing to set.
    return shader && shader->program ? glGetUniformLocation(shader->program, name) : -1;
}

}  // namespace WelkinGl
