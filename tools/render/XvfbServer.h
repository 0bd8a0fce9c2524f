// A private X server for programs and tests that need a display: Xvfb with Mesa's software
// GL on the first free display number, stopped again when the object goes.
#pragma once

#include <string>

class XvfbServer {
public:
    XvfbServer() = default;
    ~XvfbServer() { Stop(); }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // Starts the server and points DISPLAY at it. Throws on failure.
    void Start(int width = 1280, int height = 1024);
    void Stop();

    const std::string& display() const { return display_; }

private:
    int pid_ = -1;
    std::string display_;
    std::string previousDisplay_;
    bool hadDisplay_ = false;
};
