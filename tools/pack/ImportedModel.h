// What reading one model file gives the packer: its mesh, the warnings and
// statistics of the reading, and where the file says the model stands.
#pragma once

#include <string>
#include <vector>

#include "MeshData.h"
#include "ModelImporter.h"

// The place a building file gives for itself (its site's latitude and
// longitude, the direction of true north in its plan).
struct ModelPlace {
    bool hasLocation = false;
    double latitude = 0;   // degrees, north positive
    double longitude = 0;  // degrees, east positive
    bool hasNorth = false;
    // The angle from the model's plan north (-Z of the scene) to true north,
    // counter-clockwise seen from above (a turn about +Y): the sun azimuth
    // that makes the simulated sun stand where the real one does.
    double northDegrees = 0;
};

struct ImportedModel {
    std::string reader;  // which reader read it: "building reader" or "general importer"
    PackMesh mesh;
    std::vector<std::string> warnings;  // each naming the file
    std::vector<std::string> notes;     // what the reader did by default, for the verbose log
    ImportStatistics statistics;
    ModelPlace place;
};
