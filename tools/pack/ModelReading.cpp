/*
 * Reads a model either in this process or in one long-lived child process, using the building
 * reader or the general importer. ReadModelFile builds a ReadRequest, and Read either calls
 * ReadDirectly or, when isolating, encodes the request into bytes for the child. The child decodes
 * them in Serve, reads the model and writes either the model or the failure's message into a
 * result file, which the parent reads back and then deletes. For building files, a failed building
 * read is retried with the importer, and if that fails too both messages are combined into one.
 * The child and the result-file counter are shared by every reading of the run.
 */
#include "ModelReading.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

#include "ChildProcess.h"
#include "IfcReader.h"
#include "ImportResultFile.h"
#include "PackError.h"

namespace {

// Each enumerator's value is the single byte that leads an encoded request.
enum class Reader : char { Importer = 'i', Building = 'b' };

// What the reading child is asked: which reader, which file, with what.
struct ReadRequest {
    Reader reader = Reader::Importer;
    std::string path, meshName, resultFile;
    ImportOptions options;

    // Layout: the reader byte; three strings, each as an 8-byte length in host byte order followed
    // by its bytes; the 16 transform floats; maxVertices as 8 bytes; one flag byte. Decode reads
    // the same fields in the same order, so the two must change together. For path "a.obj",
    // meshName "A" and a 10-character result file the request is 98 + 5 + 1 + 10 = 114 bytes.
    std::string Encode() const {
        std::string bytes(1, static_cast<char>(reader));
        auto text = [&](const std::string& s) {
            const std::uint64_t n = s.size();
            bytes.append(reinterpret_cast<const char*>(&n), sizeof n).append(s);
        };
        text(path);
        text(meshName);
        text(resultFile);
        bytes.append(reinterpret_cast<const char*>(options.transform.data()), sizeof(float) * 16);
        const std::uint64_t maxVertices = options.maxVertices;
        bytes.append(reinterpret_cast<const char*>(&maxVertices), sizeof maxVertices);
        // Bit 0 holds twoSided and bit 1 keepSpaces: both set gives 3.
        bytes += static_cast<char>(options.twoSided | options.keepSpaces << 1);
        return bytes;
    }

    // Every read checks the bytes left before copying, so a truncated request throws PackError
    // instead of reading past the end.
    static ReadRequest Decode(const std::string& bytes) {
        ReadRequest r;
        std::size_t at = 0;
        auto take = [&](void* out, std::size_t n) {
            if (bytes.size() - at < n) throw PackError("a damaged reading request");
            std::memcpy(out, bytes.data() + at, n);
            at += n;
        };
        auto text = [&]() {
            std::uint64_t n = 0;
            take(&n, sizeof n);
            // The length is compared with what remains rather than added to `at`, so a huge length
            // cannot wrap around.
            if (n > bytes.size() - at) throw PackError("a damaged reading request");
            std::string s = bytes.substr(at, n);
            at += n;
            return s;
        };
        char reader = 0;
        take(&reader, 1);
        // The byte is cast unchecked; ReadDirectly sends any value other than the building
        // reader's to the importer.
        r.reader = static_cast<Reader>(reader);
        r.path = text();
        r.meshName = text();
        r.resultFile = text();
        take(r.options.transform.data(), sizeof(float) * 16);
        std::uint64_t maxVertices = 0;
        take(&maxVertices, sizeof maxVertices);
        r.options.maxVertices = static_cast<std::size_t>(maxVertices);
        char flags = 0;
        take(&flags, 1);
        r.options.twoSided = flags & 1;
        r.options.keepSpaces = flags & 2;
        return r;
    }
};

ImportedModel ReadWithImporter(const std::string& path, const std::string& meshName, const ImportOptions& options) {
    ImportedModel model;
    model.reader = "general importer";
    model.mesh = ImportModel(path, meshName, options, model.warnings, model.statistics);
    return model;
}

ImportedModel ReadDirectly(const ReadRequest& r) {
    return r.reader == Reader::Building ? ReadBuildingModel(r.path, r.meshName, r.options)
                                        : ReadWithImporter(r.path, r.meshName, r.options);
}

// The job of the reading child: the model, or the failure's message, into
// the result file.
int Serve(const std::string& bytes) {
    // Decoding comes before the try because the result file's own name is part of the request.
    const ReadRequest r = ReadRequest::Decode(bytes);
    try {
        WriteImportResult(r.resultFile, ReadDirectly(r));
    } catch (const std::bad_alloc&) {
        WriteImportFailure(r.resultFile, r.path + ": the model is too large to read (out of memory)");
    } catch (const std::exception& e) {
        WriteImportFailure(r.resultFile, e.what());
    }
    return 0;
}

std::string Seconds(double seconds) {
    char text[32];
    // "%g" prints 600 as "600" and 0.5 as "0.5".
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

// One reading child for the whole run: it keeps its memory from one model
// to the next, so that isolation costs little more than reading in place.
WorkerProcess& ReadingChild() {
    // Created on the first call, which StartReadingProcess can make early.
    static WorkerProcess child(Serve);
    return child;
}

ImportedModel ReadIsolated(ReadRequest request, const ReadingOptions& reading) {
    // Numbers the result files reading-1.bin, reading-2.bin and so on, so no two readings of this
    // run share one.
    static unsigned counter = 0;
    request.resultFile = reading.scratchDirectory + "/reading-" + std::to_string(++counter) + ".bin";
    // A file left from an earlier run under the same name is deleted, so it cannot be taken for
    // this reading's result.
    std::remove(request.resultFile.c_str());
    // Deletes the result file on every way out of this function, including the throws below.
    struct RemoveResult {
        const std::string& file;
        ~RemoveResult() { std::remove(file.c_str()); }
    } removeResult{request.resultFile};
    const ChildEnding ending = ReadingChild().Run(request.Encode(), reading.timeoutSeconds);
    const std::string& path = request.path;
    switch (ending.kind) {
    case ChildEnding::Kind::Signalled:
        throw PackError(path + ": the reader crashed (signal " + std::to_string(ending.signal) + ")");
    case ChildEnding::Kind::TimedOut:
        throw PackError(path + ": the reader took longer than " + Seconds(reading.timeoutSeconds) +
                        " s and was stopped");
    case ChildEnding::Kind::Ended:
        throw PackError(path + ": the reader ended the reading process (exit status " + std::to_string(ending.code) + ")");
    case ChildEnding::Kind::Finished:
        if (ending.code != 0)
            throw PackError(path + ": the reader gave no result (code " + std::to_string(ending.code) + ")");
        break;
    }
    // Only a child that finished with code 0 gets here; the file then holds whatever Serve wrote,
    // the model or the failure.
    return ReadImportResult(request.resultFile);
}

ImportedModel Read(const ReadRequest& request, const ReadingOptions& reading) {
    return reading.isolate ? ReadIsolated(request, reading) : ReadDirectly(request);
}

// A reader's message without the file name it starts with, to quote it
// in a message that names the file once.
std::string WithoutPath(const std::string& message, const std::string& path) {
    // For path "m.ifc", the message "m.ifc: no walls" gives "no walls"; a message without that
    // prefix is returned whole.
    return message.compare(0, path.size() + 2, path + ": ") == 0 ? message.substr(path.size() + 2) : message;
}

}  // namespace

void StartReadingProcess() { ReadingChild().Start(); }

ImportedModel ReadModelFile(const std::string& path, const std::string& meshName, const ImportOptions& options,
                            const ReadingOptions& reading) {
    ReadRequest request;
    request.path = path;
    request.meshName = meshName;
    request.options = options;
    // Only one reader is tried: the importer, when it is chosen or when the file is not a building
    // file.
    if (reading.reader == ReaderChoice::Importer || !IsBuildingFile(path)) return Read(request, reading);
    // Building files go through the building reader, which keeps their
    // elements; the general importer is the fallback for what it cannot read.
    std::string buildingFailure;
    try {
        request.reader = Reader::Building;
        return Read(request, reading);
    } catch (const PackError& e) {
        buildingFailure = WithoutPath(e.what(), path);
    }
    try {
        request.reader = Reader::Importer;
        ImportedModel model = Read(request, reading);
        // The fallback warning is inserted first so that it heads the model's warnings.
        model.warnings.insert(model.warnings.begin(),
                              path + ": the building reader failed (" + buildingFailure +
                                  "); read with the general importer instead, without its elements");
        return model;
    } catch (const PackError& e) {
        // Both failures are quoted, each without its repeated file name.
        const std::string schema = BuildingFileSchema(path);
        throw PackError(path + ": cannot be read as " +
                        (schema.empty() ? std::string("a building file (its header names no schema)") : schema) +
                        ": building reader: " + buildingFailure + "; general importer: " + WithoutPath(e.what(), path));
    }
}
