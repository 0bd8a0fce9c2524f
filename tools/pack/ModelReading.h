// Reads a model file with the reader that suits it, in a child process: a
// reader that crashes or hangs costs that model, and the message names the
// file. One child reads model after model (it keeps its memory warm); a
// child that crashed or was stopped is replaced for the next model.
#pragma once

#include <string>

#include "ImportedModel.h"

enum class ReaderChoice {
    Automatic,  // building files (IFC) through the building reader, falling back to the importer; the rest through the importer
    Importer,   // the general importer library only
};

struct ReadingOptions {
    ReaderChoice reader = ReaderChoice::Automatic;
    bool isolate = true;            // read in a child process (false: in this process, for debugging)
    double timeoutSeconds = 600;    // a reading still running then is stopped (0: no limit)
    std::string scratchDirectory;   // where the child leaves its result; must exist when isolating
};

// Starts the reading child at once: best before the process grows (before
// the engine and the toolkit start), since pages shared with the child are
// copied when written. Reading starts it otherwise.
void StartReadingProcess();

// Throws PackError naming the file when no reader can read it, also when a
// reader crashed ("FILE: the reader crashed (signal 11)") or was stopped;
// for a building file that neither reader reads, the message names its
// schema and what each reader said.
ImportedModel ReadModelFile(const std::string& path, const std::string& meshName, const ImportOptions& options,
                            const ReadingOptions& reading);
