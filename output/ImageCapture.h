// Saves what the main camera sees as an image file of any size: the scene is
// rendered off screen into a render-target texture, read back and written by
// the engine's image writer (BMP, PNG or JPEG by the file's extension).
#pragma once

#include <string>
#include <vector>

#include <wx/string.h>

class RenderingMan;
class wxWindow;
namespace Ogre {
class Camera;
class RenderWindow;
}  // namespace Ogre

class ImageCapture {
public:
    // `camera` is the view's camera, `viewWindow` the render window its
    // "MainViewport" belongs to.
    ImageCapture(RenderingMan& manager, Ogre::Camera& camera, Ogre::RenderWindow& viewWindow);
    ~ImageCapture();
    ImageCapture(const ImageCapture&) = delete;
    ImageCapture& operator=(const ImageCapture&) = delete;

    // A series of images: the image target and its viewport stay from one
    // Grab to the next of the same size, and go with this object (the main
    // viewport is bound to the view again then).
    void KeepTargetBetweenImages() { keepTarget_ = true; }

    // Renders a `width` x `height` image with `samples` multisamples and
    // writes it to `path` (narrow file-system text). Engine and memory
    // errors pass through as exceptions; the capture viewport and texture
    // are gone on every way out, and the main viewport is bound to the view
    // again.
    void Save(const std::string& path, int width, int height, unsigned samples);

    // The first half of Save: the image rendered and read back as rows of
    // blue, green, red bytes, top row first. Same guarantees as Save.
    void Grab(int width, int height, unsigned samples, std::vector<unsigned char>& bgr);
    // The second half: `bgr` encoded by the path's extension and written.
    // Touches no engine state but the image codecs, so it may run beside
    // the next Grab.
    static void Write(const std::string& path, const std::vector<unsigned char>& bgr, int width, int height);

    // The Capture command's part after the dialogs: the filter's extension
    // completes a path without one, the image is saved, and its folder is
    // remembered as "/Dirs/Capture". A failure is shown to the user (over
    // `parent`) and logged. True when the file was written.
    bool SaveAndReport(const wxString& path, const wxString& filter, int width, int height,
                       const wxString& antialiasing, wxWindow* parent);

    // Where the last Save spent its time, seconds: the scene drawn into the
    // image, the pixels read back, the image encoded and written, and the
    // whole call (texture and viewport made and removed included).
    struct Times {
        double render = 0, readBack = 0, encodeAndWrite = 0, total = 0;
    };
    const Times& LastTimes() const { return times_; }

    // The texture's name while it exists.
    static const char* const kTextureName;  // "CaptureTex"
    static const char* const kViewportName;  // "CaptureViewport"

private:
    void RenderAndRead(int width, int height, unsigned samples, std::vector<unsigned char>& bgr);
    void RestoreMainViewport();

    RenderingMan& manager_;
    Ogre::Camera& camera_;
    Ogre::RenderWindow& viewWindow_;
    Times times_;
    bool keepTarget_ = false, targetKept_ = false;
    int keptWidth_ = 0, keptHeight_ = 0;
    unsigned keptSamples_ = 0;
};
