// The toolkit for the layout tests: a private X server, the toolkit started
// without an application class of the program, an in-memory configuration,
// and toolkit assertions turned into test failures.
#pragma once

#include <string>
#include <vector>

// Assertion messages raised by the toolkit since the last call.
std::vector<std::string> TakeToolkitAssertions();
