// The whole of one tessarine-sun run, from its parsed command line to its
// files, apart from the program's entry: tests and benchmarks call it too.
#pragma once

#include <string>

#include "SunReport.h"
#include "SunRequest.h"

// Reads the package, gathers the samples, follows the sun through the days
// and returns the run without writing anything. Throws std::runtime_error
// with a message for the user.
SunRun ComputeSunRun(const SunRequest& request);

// Runs the request and writes its files; the verdict lines go to `report`.
void RunSunRequest(const SunRequest& request, std::string& report);
