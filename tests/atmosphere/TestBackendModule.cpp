// A minimal back-end module: hands out a context (or fails to, when built with
// TEST_BACKEND_GIVES_CONTEXT=0) and records the matrices and context switches.
#include <cstring>

namespace {
// The record that TestBackendState() hands out as a raw pointer. Its fields must keep the order
// and types of TestBackendState in TestBackendState.h, because readers see it through that struct.
struct State {
    int environmentCalls = 0;
    // -1 means SetEnvironment has not been called yet.
    int rightHanded = -1;
    char resourcePath[512] = {};
    int contextCalls = 0;
    void* lastContext = nullptr;
    double modelview[16] = {};
    double projection[16] = {};
    int modelviewCalls = 0;
    int projectionCalls = 0;
};
State state;
// Only its address is used, as a non-null context handle; the value is arbitrary.
int context = 42;
}  // namespace

extern "C" {

// extern "C" and default visibility keep each entry point's name unmangled and exported.
__attribute__((visibility("default"))) void* TestBackendState() { return &state; }

__attribute__((visibility("default"))) void* SetEnvironment(int rightHanded, void*, const char* path) {
    ++state.environmentCalls;
    state.rightHanded = rightHanded;
    // Copies at most 511 bytes, so the zeroed last byte always ends the string. A null path is
    // stored as empty.
    std::strncpy(state.resourcePath, path ? path : "", sizeof state.resourcePath - 1);
    return TEST_BACKEND_GIVES_CONTEXT ? &context : nullptr;
}

__attribute__((visibility("default"))) int SetContext(void* c) {
    ++state.contextCalls;
    state.lastContext = c;
    return 1;
}

__attribute__((visibility("default"))) int SetModelviewMatrix(const double* m) {
    ++state.modelviewCalls;
    // Reads exactly 16 doubles (128 bytes), so the caller must supply a full 4x4 matrix.
    std::memcpy(state.modelview, m, sizeof state.modelview);
    return 1;
}

__attribute__((visibility("default"))) int SetProjectionMatrix(const double* m) {
    ++state.projectionCalls;
    std::memcpy(state.projection, m, sizeof state.projection);
    return 1;
}
}
