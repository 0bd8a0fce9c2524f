// The shadow receivers' GPU programs, compiled on first use from the two
// shader files with the definitions of their key (see ReceiverProgramChoice).
#pragma once

#include <string>

#include "ReceiverProgramChoice.h"

// Returns the program's name, creating the program when it does not exist
// yet. The programs live in the resource group of the shadow caster's.
std::string EnsureReceiverVertexProgram(const ReceiverVertexKey& key);
std::string EnsureReceiverFragmentProgram(const ReceiverFragmentKey& key);
