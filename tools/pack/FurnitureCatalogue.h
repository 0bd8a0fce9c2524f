// The catalogue of a furniture library (a zip of OBJ models with a
// PluginFurnitureCatalog.properties file): real sizes in centimetres, the
// model's rotation into the library's axes, its author and licence.
#pragma once

#include <array>
#include <map>
#include <string>

struct CatalogueEntry {
    std::string id;
    std::string name;
    std::string category;
    std::string model;  // entry name inside the library, without a leading "/"
    std::string icon;
    std::string creator;
    std::array<float, 3> size{0, 0, 0};  // width (x), height (y), depth (z)
    bool hasRotation = false;
    std::array<float, 9> modelRotation{1, 0, 0, 0, 1, 0, 0, 0, 1};  // row-major
};

struct FurnitureCatalogue {
    std::string libraryName;
    std::string license;
    std::map<std::string, CatalogueEntry> entries;  // by id

    // Parses the Java properties text (ISO 8859-1 with \u escapes).
    static FurnitureCatalogue Parse(const std::string& text);

    // Reads the catalogue of a library file; throws PackError.
    static FurnitureCatalogue Load(const std::string& libraryPath);
};
