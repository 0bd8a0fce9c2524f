#pragma once

#include "atmosphere/BackendExports.h"
#include "atmosphere/QuadBatch.h"
#include "atmosphere/Vector3.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Welkin {

class BackendApi;

// Runs of quads from several sources (the billboards of cumulus clouds next
// to each other in the back-to-front order, drawn with the same texture,
// shader and fade) gathered into one vertex buffer and drawn with one call.
// Each source's quads are given relative to its own base; in the run they
// are relative to one origin. Every run of a frame keeps its buffer: a run
// like one uploaded before (the same sources in the same order, none
// rebuilt, all moved alike, as the wind moves a layer) is drawn again
// without an upload, from a shifted origin. Buffers no run used in a frame
// are let go at its end.
class QuadBatches {
public:
    struct Source {
        // Who the quads belong to: a number no other source ever had, so that
        // a source made where a freed one lived is not taken for it.
        std::uint64_t key = 0;
        unsigned version = 0;       // changes whenever its quads change
        Vector3 base;               // host frame; the quads are relative to it
    };

    explicit QuadBatches(const BackendApi& api);

    // Starts a new run (nothing is drawn).
    void Clear();
    void Add(const Source& source, const std::vector<WelkinVertex>& quads);
    bool IsEmpty() const { return sources.empty(); }
    int SourceCount() const { return static_cast<int>(sources.size()); }

    // Finds or fills a buffer for the run, uploading only when no buffer
    // holds it already; gives the origin its positions are relative to.
    bool Prepare(Vector3& origin);
    // Draws the prepared run with the shader and textures already bound.
    bool Draw() const;
    int QuadCount() const;
    // The end of a frame: the buffers no run used go.
    void EndFrame();
    int BufferCount() const { return static_cast<int>(slots.size()); }
    // Uploads made since construction.
    int UploadCount() const { return uploads; }

    // True when `now` holds the sources of `before` in the same order with the
    // same versions, all moved by one displacement (within a millimetre),
    // which is returned in `shift`.
    static bool SameRun(const std::vector<Source>& before, const std::vector<Source>& now, Vector3& shift);

private:
    struct Slot {
        std::unique_ptr<QuadBatch> batch;
        std::vector<Source> uploaded;
        Vector3 origin;
        bool used = false;
    };
    const BackendApi& api;
    std::vector<Slot> slots;
    int prepared = -1;
    std::vector<Source> sources;
    std::vector<const std::vector<WelkinVertex>*> quads;
    std::vector<WelkinVertex> staging;
    int uploads = 0;
};

}  // namespace Welkin
