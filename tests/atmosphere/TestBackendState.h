#pragma once

// Layout of the record kept by TestBackendModule.cpp.
struct TestBackendState {
    int environmentCalls;
    int rightHanded;
    char resourcePath[512];
    int contextCalls;
    void* lastContext;
    double modelview[16];
    double projection[16];
    int modelviewCalls;
    int projectionCalls;
};
