#include "ModelReading.h"

#include <cstdio>
#include <functional>

#include "ChildProcess.h"
#include "IfcReader.h"
#include "ImportResultFile.h"
#include "PackError.h"

namespace {

using ReadFunction = std::function<ImportedModel()>;

ImportedModel ReadWithImporter(const std::string& path, const std::string& meshName, const ImportOptions& options) {
    ImportedModel model;
    model.reader = "general importer";
    model.mesh = ImportModel(path, meshName, options, model.warnings, model.statistics);
    return model;
}

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

// Runs `read` in a child process; the model comes back through a file in
// the scratch folder, which goes whatever happens.
ImportedModel ReadIsolated(const std::string& path, const ReadFunction& read, const ReadingOptions& reading) {
    static unsigned counter = 0;
    const std::string resultFile = reading.scratchDirectory + "/reading-" + std::to_string(++counter) + ".bin";
    std::remove(resultFile.c_str());
    ChildEnding ending;
    try {
        ending = RunInChildProcess(
            [&]() {
                try {
                    WriteImportResult(resultFile, read());
                } catch (const std::bad_alloc&) {
                    WriteImportFailure(resultFile, path + ": the model is too large to read (out of memory)");
                } catch (const std::exception& e) {
                    WriteImportFailure(resultFile, e.what());
                }
                return 0;
            },
            reading.timeoutSeconds);
    } catch (...) {
        std::remove(resultFile.c_str());
        throw;
    }
    struct RemoveResult {
        const std::string& file;
        ~RemoveResult() { std::remove(file.c_str()); }
    } removeResult{resultFile};
    switch (ending.kind) {
    case ChildEnding::Kind::Signalled:
        throw PackError(path + ": the reader crashed (signal " + std::to_string(ending.signal) + ")");
    case ChildEnding::Kind::TimedOut:
        throw PackError(path + ": the reader took longer than " + Seconds(reading.timeoutSeconds) +
                        " s and was stopped");
    case ChildEnding::Kind::Exited:
        if (ending.exitCode != 0)
            throw PackError(path + ": the reader ended without a result (exit code " +
                            std::to_string(ending.exitCode) + ")");
        break;
    }
    return ReadImportResult(resultFile);
}

ImportedModel Read(const std::string& path, const ReadFunction& read, const ReadingOptions& reading) {
    return reading.isolate ? ReadIsolated(path, read, reading) : read();
}

}  // namespace

// A reader's message without the file name it starts with, to quote it
// in a message that names the file once.
std::string WithoutPath(const std::string& message, const std::string& path) {
    return message.compare(0, path.size() + 2, path + ": ") == 0 ? message.substr(path.size() + 2) : message;
}

ImportedModel ReadModelFile(const std::string& path, const std::string& meshName, const ImportOptions& options,
                            const ReadingOptions& reading) {
    const ReadFunction importer = [&]() { return ReadWithImporter(path, meshName, options); };
    if (reading.reader == ReaderChoice::Importer || !IsBuildingFile(path)) return Read(path, importer, reading);
    // Building files go through the building reader, which keeps their
    // elements; the general importer is the fallback for what it cannot read.
    std::string buildingFailure;
    try {
        return Read(path, [&]() { return ReadBuildingModel(path, meshName, options); }, reading);
    } catch (const PackError& e) {
        buildingFailure = WithoutPath(e.what(), path);
    }
    try {
        ImportedModel model = Read(path, importer, reading);
        model.warnings.insert(model.warnings.begin(),
                              path + ": the building reader failed (" + buildingFailure +
                                  "); read with the general importer instead, without its elements");
        return model;
    } catch (const PackError& e) {
        const std::string schema = BuildingFileSchema(path);
        throw PackError(path + ": cannot be read as " +
                        (schema.empty() ? std::string("a building file (its header names no schema)") : schema) +
                        ": building reader: " + buildingFailure + "; general importer: " + WithoutPath(e.what(), path));
    }
}
