// Reads building files (IFC2x3 and IFC4, STEP text) through the IFC
// library, element by element: openings cut, every element kept apart with
// its name, identifier, storey and type, windows glazed, room volumes left
// out (unless asked for), lengths in metres whatever the file's unit, and
// the site's place and true north. Axes as the rest of the packer: +Y up,
// the plan's north towards -Z.
#pragma once

#include <string>

#include "ImportedModel.h"

// A file the building reader takes: its name ends in ".ifc" (any case).
bool IsBuildingFile(const std::string& path);

// The schema the file's header names ("IFC4", "IFC2X3", ...), "" when the
// header names none; for messages.
std::string BuildingFileSchema(const std::string& path);

// Throws PackError naming the file when it cannot be read or gives no
// triangles. Warnings name the file.
ImportedModel ReadBuildingModel(const std::string& path, const std::string& meshName, const ImportOptions& options);
