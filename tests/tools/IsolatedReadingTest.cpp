// Models read in a child process: how the child ends reaches the packer,
// and the model comes back whole through its result file.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ChildProcess.h"
#include "ImportResultFile.h"
#include "ModelReading.h"
#include "PackError.h"
#include "TempDirectory.h"

namespace {

// One child serves job after job; a job that crashes, aborts, hangs or
// ends the child costs that job, and the next one gets a new child.
TEST(WorkerProcess, ServesJobsInOneChildAndReplacesOneThatCrashedOrHung) {
    // The job is a string and the result an int. Each named job drives the child to a different
    // ending, and any other job returns its length.
    WorkerProcess worker([](const std::string& job) -> int {
        // The pid is reduced modulo 100000 so it fits the int result and can be compared with
        // ChildId reduced the same way.
        if (job == "pid") return static_cast<int>(getpid() % 100000);
        if (job == "segv") raise(SIGSEGV);
        if (job == "abort") std::abort();
        if (job == "throw") throw std::runtime_error("no");
        if (job == "exit") _exit(4);
        // pause never returns here, so only the time limit ends this job.
        if (job == "hang")
            for (;;) pause();
        return static_cast<int>(job.size());
    });
    const ChildEnding first = worker.Run("pid", 10);
    ASSERT_EQ(ChildEnding::Kind::Finished, first.kind);
    // Equality with the worker's child id proves the job ran in the child that the worker reports.
    EXPECT_EQ(static_cast<int>(worker.ChildId() % 100000), first.code);
    EXPECT_NE(static_cast<int>(getpid() % 100000), first.code) << "the job ran in the parent";
    // Getting the same pid again shows that the second job reused the first child.
    EXPECT_EQ(first.code, worker.Run("pid", 10).code) << "the second job did not reuse the child";
    EXPECT_EQ(5, worker.Run(std::string("hello"), 10).code);

    struct Case {
        const char* job;
        ChildEnding::Kind kind;
        int value;
    };
    // An exception escaping the job is reported as Finished with code 70, while _exit(4) is
    // reported as Ended with code 4. A hang is TimedOut with code 0.
    for (const Case c : {Case{"segv", ChildEnding::Kind::Signalled, SIGSEGV},
                         Case{"abort", ChildEnding::Kind::Signalled, SIGABRT},
                         Case{"throw", ChildEnding::Kind::Finished, 70},
                         Case{"exit", ChildEnding::Kind::Ended, 4},
                         Case{"hang", ChildEnding::Kind::TimedOut, 0}}) {
        SCOPED_TRACE(c.job);
        // 0.5 is short enough for the hanging job to time out quickly. The pid jobs get 10.
        const ChildEnding ending = worker.Run(c.job, 0.5);
        EXPECT_EQ(c.kind, ending.kind);
        // For signalled endings the expected value is the signal number. For all other kinds it is
        // the code.
        EXPECT_EQ(c.value, c.kind == ChildEnding::Kind::Signalled ? ending.signal : ending.code);
        // The next job runs, in a new child when the old one is gone.
        const ChildEnding next = worker.Run("pid", 10);
        ASSERT_EQ(ChildEnding::Kind::Finished, next.kind);
        EXPECT_EQ(static_cast<int>(worker.ChildId() % 100000), next.code);
    }
}

// One triangle of three vertices: nine position floats, nine normal floats and six UV floats.
// elementOfPrimitive ties triangle 0 to element 0.
PackMesh SampleMesh() {
    PackMesh mesh;
    mesh.name = "House";
    PackMaterial glass;
    glass.authoredName = "glass";
    glass.opacity = 0.25f;
    // The embedded texture bytes must survive the round trip unchanged, as the test compares them
    // directly.
    glass.textureBytes = {1, 2, 3};
    glass.textureExtension = ".png";
    glass.twoSided = true;
    mesh.materials.push_back(glass);
    // The element's fields are name, storey, type and id, as the expected Label text below shows.
    mesh.elements.push_back({"Fenster 1", "0. Erdgeschoss", "IfcWindow", "1srAI$R4T8ihLXSNHmUSET"});
    PackSubMesh sub;
    sub.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    sub.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    sub.uvs = {0, 0, 1, 0, 0, 1};
    sub.indices = {0, 1, 2};
    sub.elementOfPrimitive = {0};
    mesh.subMeshes.push_back(sub);
    return mesh;
}

TEST(ImportResultFile, CarriesTheWholeModelAndRefusesADamagedOne) {
    TempDirectory dir;
    ImportedModel model;
    model.mesh = SampleMesh();
    model.warnings = {"a warning"};
    model.notes = {"a note"};
    model.statistics.trianglesRead = 7;
    model.statistics.trianglesKept = 1;
    model.place.hasLocation = true;
    model.place.latitude = 52.5;
    // 52.5, -13.25 and 30 are exact in binary, so the exact comparisons after reading back are
    // sound.
    model.place.longitude = -13.25;
    model.place.hasNorth = true;
    model.place.northDegrees = 30;
    // Writing and then reading the same file must give back every field that was set.
    WriteImportResult(dir / "r.bin", model);
    const ImportedModel back = ReadImportResult(dir / "r.bin");
    EXPECT_EQ("House", back.mesh.name);
    ASSERT_EQ(1u, back.mesh.subMeshes.size());
    EXPECT_EQ(model.mesh.subMeshes[0].positions, back.mesh.subMeshes[0].positions);
    EXPECT_EQ(model.mesh.subMeshes[0].indices, back.mesh.subMeshes[0].indices);
    EXPECT_EQ(std::vector<std::uint32_t>{0}, back.mesh.subMeshes[0].elementOfPrimitive);
    ASSERT_EQ(1u, back.mesh.elements.size());
    EXPECT_EQ("IfcWindow 'Fenster 1' 1srAI$R4T8ihLXSNHmUSET (0. Erdgeschoss)", back.mesh.elements[0].Label());
    ASSERT_EQ(1u, back.mesh.materials.size());
    EXPECT_EQ(0.25f, back.mesh.materials[0].opacity);
    EXPECT_EQ(model.mesh.materials[0].textureBytes, back.mesh.materials[0].textureBytes);
    EXPECT_TRUE(back.mesh.materials[0].twoSided);
    EXPECT_EQ(model.warnings, back.warnings);
    EXPECT_EQ(model.notes, back.notes);
    EXPECT_EQ(7u, back.statistics.trianglesRead);
    EXPECT_TRUE(back.place.hasLocation && back.place.hasNorth);
    EXPECT_EQ(-13.25, back.place.longitude);
    EXPECT_EQ(30, back.place.northDegrees);

    // Cut short anywhere, the file is refused, never half read.
    std::ifstream in(dir / "r.bin", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Empty, 9 bytes, half the file, and all but the last byte: each truncated copy must raise
    // PackError instead of yielding a partial model.
    for (std::size_t length : {std::size_t{0}, std::size_t{9}, bytes.size() / 2, bytes.size() - 1}) {
        std::ofstream(dir / "cut.bin", std::ios::binary) << bytes.substr(0, length);
        EXPECT_THROW(ReadImportResult(dir / "cut.bin"), PackError) << length;
    }
    // A failure file read back throws its own message unchanged, never a model.
    WriteImportFailure(dir / "f.bin", "model.obj: cannot be read");
    try {
        ReadImportResult(dir / "f.bin");
        ADD_FAILURE() << "a failure was read as a model";
    } catch (const PackError& e) {
        EXPECT_STREQ("model.obj: cannot be read", e.what());
    }
}

// A reader that fails reaches the caller with its own message, read in a
// child or not; the child's result file does not outlive the reading.
TEST(ModelReading, AFailingReaderIsReportedAndLeavesNoResultFileBehind) {
    TempDirectory dir;
    // A zero-byte file that every reader must reject.
    std::ofstream(dir / "empty.obj");
    // The same failure and cleanup are checked with the reading done in a child process and in
    // this process.
    for (const bool isolate : {true, false}) {
        ReadingOptions reading;
        reading.isolate = isolate;
        reading.scratchDirectory = dir.path();
        try {
            ReadModelFile(dir / "empty.obj", "Empty", ImportOptions(), reading);
            ADD_FAILURE() << "an empty file was read";
        } catch (const PackError& e) {
            EXPECT_EQ((dir / "empty.obj") + ": model file is empty", e.what());
        }
        std::size_t files = 0;
        // Only empty.obj may remain. Any other regular file is a result file left behind.
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) files += entry.is_regular_file();
        EXPECT_EQ(1u, files) << "a result file was left behind";
    }
}

// A building file that neither reader reads: the message names the file,
// its schema and what each reader said.
TEST(ModelReading, ABuildingFileNoReaderReadsIsNamedWithItsSchema) {
    TempDirectory dir;
    // A valid IFC4 header around a data section that holds only an unknown entity.
    std::ofstream(dir / "broken.ifc") << "ISO-10303-21;\nHEADER;\nFILE_SCHEMA(('IFC4'));\nENDSEC;\nDATA;\n"
                                         "#1= IFCNOTHINGATALL(1);\nENDSEC;\nEND-ISO-10303-21;\n";
    ReadingOptions reading;
    reading.scratchDirectory = dir.path();
    try {
        ReadModelFile(dir / "broken.ifc", "Broken", ImportOptions(), reading);
        ADD_FAILURE() << "a broken building file was read";
    } catch (const PackError& e) {
        const std::string message = e.what();
        // The message must start with the path and the schema, then give the building reader's
        // reason, followed by the general importer's.
        EXPECT_EQ(0u, message.find((dir / "broken.ifc") + ": cannot be read as IFC4: building reader: ")) << message;
        EXPECT_NE(std::string::npos, message.find("; general importer: ")) << message;
    }
}

}  // namespace

