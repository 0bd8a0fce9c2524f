/*
 * Renders the camera's view into a render-target texture of the requested size and samples, reads
 * it back as blue-green-red bytes and encodes it into a file chosen by extension. Grab does the
 * engine half and Write the file half, and Save runs the two in order. Grab and the destructor
 * remove the capture viewport and texture and rebind the main viewport, unless
 * KeepTargetBetweenImages lets them live on for further grabs. `times_` collects phase durations
 * and is reset at the start of every Grab. SaveAndReport wraps Save for the user interface,
 * turning any exception into a logged error and a message box.
 */
#include "ImageCapture.h"

#include <Ogre.h>

#include <chrono>
#include <stdexcept>
#include <vector>

#include <wx/config.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include "ApplicationGlobals.h"
#include "CaptureSettingsRules.h"
#include "Diagnostics.h"
#include "FileReplacement.h"
#include "MessageBox.h"
#include "RenderingMan.h"

namespace {
constexpr const char* kMainViewport = "MainViewport";
constexpr const char* kCaptureDirKey = "/Dirs/Capture";

// The capture texture is created, found and removed in this one group; a mismatch would leave the
// name taken for the next capture.
const std::string& DefaultGroup() { return Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME; }

// Frees the texture and with it its render target: the texture's buffer
// destroys the target it made, so the name is free for the next capture.
void ReleaseCaptureTexture() {
    Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
    if (textures.resourceExists(ImageCapture::kTextureName, DefaultGroup()))
        textures.remove(ImageCapture::kTextureName, DefaultGroup());
}

// The image is encoded in memory and written here, so that a file that
// cannot be written is reported with its reason rather than passed over; an
// image the user already has stays whole until the new one is complete.
void WriteFile(const std::string& path, Ogre::DataStreamPtr encoded) {
    // A null or empty stream counts as a failed encoding, as does a short read, so
    // ReplaceFileContents is never handed a truncated image.
    std::vector<char> bytes(encoded ? encoded->size() : 0);
    if (bytes.empty() || encoded->read(bytes.data(), bytes.size()) != bytes.size())
        throw std::runtime_error("The image could not be encoded.");
    ReplaceFileContents(path, bytes.data(), bytes.size());
}

std::string ExtensionOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder: "shots.v2/frame" has no extension, while
    // "shots/a.PNG" gives "png" after lowercasing.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
    std::string extension = path.substr(dot + 1);
    Ogre::StringUtil::toLowerCase(extension);
    return extension;
}
}  // namespace

const char* const ImageCapture::kTextureName = "CaptureTex";
const char* const ImageCapture::kViewportName = "CaptureViewport";

ImageCapture::ImageCapture(RenderingMan& manager, Ogre::Camera& camera, Ogre::RenderWindow& viewWindow)
    : manager_(manager), camera_(camera), viewWindow_(viewWindow) {}

namespace {
double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

void ImageCapture::Save(const std::string& path, int width, int height, unsigned samples) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<unsigned char> pixels;
    Grab(width, height, samples, pixels);
    const auto phase = std::chrono::steady_clock::now();
    Write(path, pixels, width, height);
    // Grab set `total` for itself; Save overwrites it so that it also covers encoding and writing.
    times_.encodeAndWrite = SecondsSince(phase);
    times_.total = SecondsSince(start);
}

void ImageCapture::Grab(int width, int height, unsigned samples, std::vector<unsigned char>& bgr) {
    const auto start = std::chrono::steady_clock::now();
    // Times are reset first, so after a failure they hold only the phases that finished.
    times_ = Times();
    try {
        RenderAndRead(width, height, samples, bgr);
    } catch (...) {
        targetKept_ = false;
        manager_.RemoveViewport(kViewportName);
        ReleaseCaptureTexture();
        RestoreMainViewport();
        throw;
    }
    // With a kept target, the main viewport is rebound only by a later failure or by the
    // destructor.
    if (keepTarget_) {
        targetKept_ = true;
    } else {
        manager_.RemoveViewport(kViewportName);
        ReleaseCaptureTexture();
        RestoreMainViewport();
    }
    times_.total = SecondsSince(start);
}

ImageCapture::~ImageCapture() {
    // Only a kept target is left to tear down; a Grab without one has already done so.
    if (!targetKept_) return;
    try {
        manager_.RemoveViewport(kViewportName);
        ReleaseCaptureTexture();
        RestoreMainViewport();
    } catch (...) {
        // The engine is going; nothing is left to bind.
    }
}

void ImageCapture::Write(const std::string& path, const std::vector<unsigned char>& bgr, int width, int height) {
    // Three bytes per pixel are required: 4 x 2 needs exactly 24 bytes, and anything else is
    // refused before an image is made.
    if (width < 1 || height < 1 || bgr.size() != std::size_t(width) * std::size_t(height) * 3)
        throw std::invalid_argument("The image size is empty.");
    Ogre::Image image;
    // The image borrows the vector's bytes without taking ownership (autoDelete false), so `bgr`
    // must outlive the encode below.
    image.loadDynamicImage(const_cast<Ogre::uchar*>(bgr.data()), static_cast<Ogre::uint32>(width),
                           static_cast<Ogre::uint32>(height), 1, Ogre::PF_B8G8R8, false, 1, 0);
    // The encoder is chosen by the file's extension; none known is an engine error.
    WriteFile(path, image.encode(ExtensionOf(path)));
}

void ImageCapture::RenderAndRead(int width, int height, unsigned samples, std::vector<unsigned char>& pixels) {
    if (width < 1 || height < 1) throw std::invalid_argument("The image size is empty.");
    // A kept target is reused only for the same width, height and samples; any change rebuilds the
    // texture and its viewport.
    const bool reuse = targetKept_ && keptWidth_ == width && keptHeight_ == height && keptSamples_ == samples;
    if (!reuse) {
        if (targetKept_) manager_.RemoveViewport(kViewportName);
        targetKept_ = false;
        // A texture left by an engine error is not reused half made.
        ReleaseCaptureTexture();
        Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().createManual(
            kTextureName, DefaultGroup(), Ogre::TEX_TYPE_2D, static_cast<Ogre::uint>(width),
            static_cast<Ogre::uint>(height), 0, Ogre::PF_R8G8B8, Ogre::TU_RENDERTARGET, nullptr, false, samples);
        // The render target belongs to the texture's pixel buffer, so later only the texture is
        // released, never the target itself.
        Ogre::RenderTarget* made = texture->getBuffer()->getRenderTarget();
        // Drawn once, by hand, never by the engine's own frame loop.
        made->setAutoUpdated(false);
        manager_.CreateViewport(made, kViewportName, &camera_, Ogre::ColourValue(0, 0, 0, 1));
        keptWidth_ = width, keptHeight_ = height, keptSamples_ = samples;
    }
    Ogre::RenderTarget* target = Ogre::TextureManager::getSingleton()
                                     .getByName(kTextureName, DefaultGroup())
                                     ->getBuffer()
                                     ->getRenderTarget();

    // The buffer is sized before rendering: 1920 x 1080 gives 6,220,800 bytes, filled by the copy
    // below, which converts the texture's RGB into blue-green-red order.
    pixels.assign(std::size_t(width) * std::size_t(height) * 3, 0);
    const Ogre::uint32 w = static_cast<Ogre::uint32>(width), h = static_cast<Ogre::uint32>(height);
    Ogre::PixelBox box(w, h, 1, Ogre::PF_B8G8R8, pixels.data());
    auto phase = std::chrono::steady_clock::now();
    manager_.RenderView(kViewportName, false);
    times_.render = SecondsSince(phase);
    phase = std::chrono::steady_clock::now();
    target->copyContentsToMemory(Ogre::Box(0, 0, w, h), box, Ogre::RenderTarget::FB_AUTO);
    times_.readBack = SecondsSince(phase);
}

// The capture viewport took the camera: a new main viewport binds it to the
// view again with the view's aspect.
void ImageCapture::RestoreMainViewport() {
    // The viewport is removed and created afresh rather than edited, so the camera binding comes
    // from a new viewport.
    manager_.RemoveViewport(kMainViewport);
    manager_.CreateViewport(&viewWindow_, kMainViewport, &camera_, Ogre::ColourValue(0, 0, 0, 1));
}

bool ImageCapture::SaveAndReport(const wxString& path, const wxString& filter, int width, int height,
                                 const wxString& antialiasing, wxWindow* parent) {
    unsigned long samples = 0;
    // Text that is not a decimal number, such as an empty choice, means no multisampling.
    if (!antialiasing.ToULong(&samples, 10)) samples = 0;
    const std::string narrowPath = PathWithFilterExtension(std::string(path.fn_str()), filter.utf8_string());
    wxString message, logText;
    try {
        wxBusyCursor busy;
        Save(narrowPath, width, height, static_cast<unsigned>(samples));
    } catch (const Ogre::Exception& e) {
        message = wxString(e.getDescription());
        logText = wxString(e.getFullDescription());
    } catch (const std::exception& e) {
        message = logText = wxString::FromUTF8(e.what());
    } catch (...) {
        message = logText = _("Unknown error.");
    }
    // Success is judged by an empty log text, so the folder is remembered only after a file was
    // written.
    if (!logText.empty()) {
        LogError("ImageCapture", __LINE__, "ImageCapture::SaveAndReport", logText);
        ShowMessageBox(_("Failed to save an image file.") + "\n" + message, kProductName, wxOK | wxICON_ERROR,
                       parent);
        return false;
    }
    // The folder, with its volume, is taken from the completed narrow path, converted back with
    // the file-name encoding.
    wxConfigBase::Get()->Write(kCaptureDirKey,
                               wxFileName(wxString(narrowPath.c_str(), *wxConvFileName)).GetPath(wxPATH_GET_VOLUME));
    return true;
}
