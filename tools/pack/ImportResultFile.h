// The file through which a model read in a child process reaches the
// packer: the whole ImportedModel, or the message of the failure.
#pragma once

#include <string>

#include "ImportedModel.h"

// Both throw PackError when the file cannot be written or read.
void WriteImportResult(const std::string& path, const ImportedModel& model);
void WriteImportFailure(const std::string& path, const std::string& message);

// The model written by WriteImportResult; throws PackError with the
// message written by WriteImportFailure, or when the file is damaged.
ImportedModel ReadImportResult(const std::string& path);
