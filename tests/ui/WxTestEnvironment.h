// The toolkit for the layout tests (see WxToolkitEnvironment): a plain
// application object, run from the source tree so that "res/..." resolves.
#pragma once

#include "WxToolkitEnvironment.h"
