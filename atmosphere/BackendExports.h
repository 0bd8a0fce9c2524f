/*
 * Holds everything shared across the C boundary with the back-end module: the vertex layout, the
 * blend-factor numbers and one X-macro list of exports. Each list entry gives a return type, a
 * name, a parenthesised parameter list and the matching argument list. BackendApi expands the list
 * into function-pointer types, binding by name, forwarding wrappers and Has queries, so adding one
 * entry here adds all of them. The argument list must name the parameters in the same order,
 * because each wrapper calls the pointer with it. When an export is missing, a wrapper returns its
 * return type cast from 0, which is null for the pointer-returning entries.
 */
#pragma once

// The C interface between the engine and its rendering back-end module. The
// module exports every function of this list by name; the engine binds each one
// by name and treats a missing one as a call that does nothing and fails.
//
// Conventions:
// - every call acts on the context made current by SetContext;
// - int results are 1 for success and 0 for failure;
// - matrices are 16 doubles, row-major, for column vectors (v' = M v);
// - vertices have one fixed layout, WelkinVertex; indices are 32-bit;
// - buffers, textures, shaders and render targets are opaque handles the
//   module owns and frees on Release* or with their context.

extern "C" {

// Ten floats with C linkage, filled in declaration order by aggregate initialisation. Reordering
// the fields changes what both sides read from a buffer.
struct WelkinVertex {
    // BuildBand writes camera-relative positions with w set to 1.
    float x, y, z, w;   // position
    // BuildBand stores its row fraction, 0 at the shell's limb and 1 at the earth's, in u and
    // leaves v at 0.
    float u, v;         // texture coordinate (shaders may use it for anything)
    // BuildBand puts the same glow in r, g and b with alpha 1.
    float r, g, b, a;   // colour
};

// Blend factors of EnableBlending.
enum WelkinBlendFactor {
    // EnableBlending takes these as plain ints, so the explicit numbers are what crosses the
    // interface and must stay the same on both sides.
    kWelkinZero = 0,
    // AtmosphereFromSpace passes this as both source and destination factor, which adds its colour
    // onto the target.
    kWelkinOne = 1,
    kWelkinSrcAlpha = 2,
    kWelkinOneMinusSrcAlpha = 3,
    kWelkinSrcColor = 4,
    kWelkinOneMinusSrcColor = 5,
    kWelkinDstColor = 6,
};
}

// X(return type, name, parameter list, argument list)
#define WELKIN_BACKEND_EXPORTS(X)                                                                   \
    X(void*, SetEnvironment, (int rightHanded, void* device, const char* resourcePath),            \
      (rightHanded, device, resourcePath))                                                          \
    X(int, SetContext, (void* context), (context))                                                  \
    X(int, ReleaseContext, (void* context), (context))                                              \
    X(int, ClearScreen, (const float* rgba), (rgba))                                                \
    X(int, ClearDepth, (), ())                                                                      \
    X(int, GetFrustumWorldSpace, (double* corners24), (corners24))                                  \
    X(int, GetFrustumClipSpace, (double* corners24), (corners24))                                   \
    X(void*, LoadShaderFromFile, (const char* path, const char* defines), (path, defines))          \
    X(void*, LoadShaderFromSource, (const char* source, const char* defines), (source, defines))    \
    X(int, SetConstantVector4, (void* shader, const char* name, const float* v), (shader, name, v)) \
    X(int, SetConstantMatrix4, (void* shader, const char* name, const double* m), (shader, name, m)) \
    X(int, BindShader, (void* shader), (shader))                                                    \
    X(int, UnbindShader, (void* shader), (shader))                                                  \
    X(int, ShutdownShaderSystem, (), ())                                                            \
    X(void*, AllocateVertexBuffer, (int count), (count))                                            \
    X(int, LockVertexBuffer, (void* buffer), (buffer))                                              \
    X(WelkinVertex*, GetVertices, (void* buffer), (buffer))                                         \
    X(int, UnlockVertexBuffer, (void* buffer), (buffer))                                            \
    X(int, GetVertexBuffer, (void* buffer, unsigned* name), (buffer, name))                         \
    X(int, UpdateVertexBuffer, (void* buffer, int offset, int count, const WelkinVertex* vertices), \
      (buffer, offset, count, vertices))                                                            \
    X(int, ReleaseVertexBuffer, (void* buffer), (buffer))                                           \
    X(int, SetVertexBuffer, (void* buffer), (buffer))                                               \
    X(int, UnsetVertexBuffer, (void* buffer), (buffer))                                             \
    X(void*, AllocateIndexBuffer, (int count), (count))                                             \
    X(int, LockIndexBuffer, (void* buffer), (buffer))                                               \
    X(unsigned*, GetIndices, (void* buffer), (buffer))                                              \
    X(int, UnlockIndexBuffer, (void* buffer), (buffer))                                             \
    X(int, ReleaseIndexBuffer, (void* buffer), (buffer))                                            \
    X(int, SetIndexBuffer, (void* buffer), (buffer))                                                \
    X(int, UnsetIndexBuffer, (void* buffer), (buffer))                                              \
    X(int, DrawStrip, (int first, int count), (first, count))                                       \
    X(int, DrawPoints, (int first, int count), (first, count))                                      \
    X(int, EnableDepthWrites, (int on), (on))                                                       \
    X(int, EnableDepthReads, (int on), (on))                                                        \
    X(int, EnableTexture2D, (int on), (on))                                                         \
    X(int, EnableBackfaceCulling, (int on), (on))                                                   \
    X(int, EnableFog, (int on), (on))                                                               \
    X(int, EnableLighting, (int on), (on))                                                          \
    X(int, GetTextureMatrix, (double* m), (m))                                                      \
    X(int, SetTextureMatrix, (const double* m), (m))                                                \
    X(int, GetProjectionMatrix, (double* m), (m))                                                   \
    X(int, SetProjectionMatrix, (const double* m), (m))                                             \
    X(int, GetModelviewMatrix, (double* m), (m))                                                    \
    X(int, SetModelviewMatrix, (const double* m), (m))                                              \
    X(int, MultiplyModelviewMatrix, (const double* m), (m))                                         \
    X(int, PushAllState, (), ())                                                                    \
    X(int, PopAllState, (), ())                                                                     \
    X(int, EnableBlending, (int source, int destination), (source, destination))                    \
    X(int, DisableBlending, (), ())                                                                 \
    X(void*, LoadTextureFromFile, (const char* path), (path))                                       \
    X(int, EnableTexture, (void* texture, int unit), (texture, unit))                               \
    X(int, DisableTexture, (int unit), (unit))                                                      \
    X(int, ReleaseTexture, (void* texture), (texture))                                              \
    X(int, HasPointSprites, (), ())                                                                 \
    X(int, EnablePointSprites, (), ())                                                              \
    X(int, DisablePointSprites, (), ())                                                             \
    X(int, GetViewport, (int* xywh), (xywh))                                                        \
    X(int, GetFOV, (double* verticalRadians), (verticalRadians))                                    \
    X(int, DrawQuads, (int first, int count), (first, count))                                       \
    X(void*, LoadFloatTextureRGB, (int width, int height, const float* rgb), (width, height, rgb))  \
    X(int, HasFloatTextures, (), ())                                                                \
    X(void*, LoadFloatTexture, (int width, int height, const float* luminance),                     \
      (width, height, luminance))                                                                   \
    X(void*, LoadTexture, (int width, int height, const unsigned char* rgba), (width, height, rgba)) \
    X(void*, InitRenderTarget, (int width, int height), (width, height))                            \
    X(void*, InitRenderTexture, (int width, int height), (width, height))                           \
    X(int, MakeRenderTargetCurrent, (void* target), (target))                                       \
    X(int, MakeRenderTextureCurrent, (void* target), (target))                                      \
    X(int, RestoreRenderTarget, (), ())                                                             \
    X(int, BindRenderTexture, (void* target, int unit), (target, unit))                             \
    X(void*, GetRenderTextureTextureHandle, (void* target), (target))                               \
    X(int, ReleaseRenderTexture, (void* target), (target))                                          \
    X(int, ReleaseRenderTarget, (void* target), (target))                                           \
    X(int, GetPixels, (int x, int y, int width, int height, unsigned char* rgba),                   \
      (x, y, width, height, rgba))                                                                  \
    X(int, SetPixels, (int x, int y, int width, int height, const unsigned char* rgba),             \
      (x, y, width, height, rgba))                                                                  \
    X(int, DrawAALine, (const float* from, const float* to, float width), (from, to, width))        \
    X(int, DrawAALines, (const float* points, int count, float width), (points, count, width))      \
    X(int, Set2DOrthoMatrix, (int width, int height), (width, height))                              \
    X(int, HasQuads, (), ())                                                                        \
    X(int, SetCurrentColor, (const float* rgba), (rgba))                                            \
    X(int, SetOrthoMatrix, (double l, double r, double b, double t, double n, double f),            \
      (l, r, b, t, n, f))                                                                           \
    X(int, Draw2DText, (int x, int y, const char* text), (x, y, text))                              \
    X(int, ConfigureFog, (int exponential, float density, float start, float end, const float* rgb), \
      (exponential, density, start, end, rgb))                                                      \
    X(void*, CreateLuminanceTexture, (int width, int height), (width, height))                      \
    X(int, CopyLuminanceFromScreen, (void* texture), (texture))                                     \
    X(int, CopyLuminanceIntoTexture, (void* texture, const float* luminance), (texture, luminance)) \
    X(int, SetDefaultState, (), ())                                                                 \
    X(int, SetViewport, (int x, int y, int width, int height), (x, y, width, height))
