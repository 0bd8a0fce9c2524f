// Builds a complete scene package from a description: meshes, materials and
// textures into scene.zip, the record files, the settings and the overlay
// pictures, written to a temporary file and renamed into place at the end.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ModelImporter.h"
#include "PackDescription.h"

struct PackProgress {
    std::size_t modelsDone = 0;
    std::size_t modelsTotal = 0;
    std::size_t triangles = 0;  // kept so far
};

struct PackOptions {
    std::uint32_t version = 0;          // 0: the description's version
    std::string extractDirectory;       // where library files are unpacked; "" = a temporary folder
    bool skipBrokenModels = false;      // leave out models that fail (and their instances) with a warning
    // A model of more triangles is cut into chunks of at most this many, each
    // a mesh of its own that the viewer culls by itself; 0 keeps every model
    // one mesh, as packages were made before chunks.
    std::size_t chunkTriangles = 65536;
    bool isolateReaders = true;         // read each model in a child process, so that a reader's crash costs one model
    double readerTimeoutSeconds = 600;  // a model whose reading takes longer fails (0: no limit)
    std::function<void(const std::string&)> log;  // progress lines (verbose), may be empty
    std::function<void(const PackProgress&)> progress;  // after each model, may be empty
    std::function<void(const std::string&)> warning;    // each warning as it arises (also on failure), may be empty
};

// What became of one model of the description.
struct ModelSummary {
    std::string name;
    std::string source;          // the file, or library:entry
    ImportStatistics statistics; // billboards: triangles only
    bool leftOut = false;        // failed and left out (--skip-broken)
};

struct CreditLine {
    std::string model;    // mesh name
    std::string item;     // catalogue name of the piece
    std::string creator;
    std::string library;
    std::string license;
};

struct PackReport {
    std::size_t meshes = 0;
    std::size_t chunkedModels = 0;             // models cut into chunks
    std::size_t triangles = 0;                 // of the distinct meshes
    std::vector<std::size_t> setTriangles;     // drawn per object set, every instance counted
    std::size_t lineSegments = 0;
    std::size_t materials = 0;
    std::size_t textures = 0;
    std::uint64_t packageBytes = 0;
    std::vector<std::string> warnings;
    std::vector<CreditLine> credits;
    std::vector<ModelSummary> models;  // in the order of the description
    bool homeCameraPlaced = false;     // the description gave none: one frames the scene
    // Rows of the viewer's plant table (season_simulator/Plants_Mng.csv):
    // the texture's name in the name map, then the textures for spring,
    // summer, autumn and winter (the key itself: the texture as it is).
    std::vector<std::array<std::string, 5>> plantRows;
};

// The plant table rows as the viewer reads them: tab-separated, one a line.
std::string FormatPlantTable(const std::vector<std::array<std::string, 5>>& rows);

// Throws PackError; the output file is then left as it was.
PackReport PackScene(const PackDescription& description, const std::string& outputPath, const PackOptions& options);
