#pragma once

#include "atmosphere/BackendExports.h"
#include "atmosphere/QuadBatch.h"
#include "atmosphere/Vector3.h"

#include <vector>

namespace Welkin {

class BackendApi;

// Runs of quads from several sources (the billboards of cumulus clouds next
// to each other in the back-to-front order, drawn with the same texture,
// shader and fade) gathered into one vertex buffer and drawn with one call.
// Each source's quads are given relative to its own base; in the run they
// are relative to one origin. A run like the last one uploaded (the same
// sources in the same order, none rebuilt, all moved alike, as the wind
// moves a layer) is drawn again without an upload, from a shifted origin.
class QuadBatches {
public:
    struct Source {
        const void* key = nullptr;  // who the quads belong to
        unsigned version = 0;       // changes whenever its quads change
        Vector3 base;               // host frame; the quads are relative to it
    };

    explicit QuadBatches(const BackendApi& api);

    // Starts a new run (nothing is drawn).
    void Clear();
    void Add(const Source& source, const std::vector<WelkinVertex>& quads);
    bool IsEmpty() const { return sources.empty(); }
    int SourceCount() const { return static_cast<int>(sources.size()); }

    // Makes the run's buffer current, uploading it only when it differs from
    // the last upload; gives the origin its positions are relative to.
    bool Prepare(Vector3& origin);
    // Draws the prepared run with the shader and textures already bound.
    bool Draw() const { return batch.Draw(); }
    int QuadCount() const { return batch.QuadCount(); }
    // Uploads made since construction.
    int UploadCount() const { return uploads; }

    // True when `now` holds the sources of `before` in the same order with the
    // same versions, all moved by one displacement (within a millimetre),
    // which is returned in `shift`.
    static bool SameRun(const std::vector<Source>& before, const std::vector<Source>& now, Vector3& shift);

private:
    QuadBatch batch;
    std::vector<Source> sources;
    std::vector<const std::vector<WelkinVertex>*> quads;
    std::vector<Source> uploaded;
    Vector3 uploadedOrigin;
    std::vector<WelkinVertex> staging;
    int uploads = 0;
};

}  // namespace Welkin
