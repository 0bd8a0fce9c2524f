// The per-frame environment update: switches the lights for the shadow mode
// and the hour, points and colours the sun light ("MainLight") at the sun or
// moon of the simulated sky or at the program's computed sun, and sets the
// scene's ambient light.
#pragma once

class QxData;
namespace Welkin {
class Atmosphere;
}

// `atmosphere` is the view's working sky, or null when it has none or its
// initialisation failed. Returns true when the sun light moved (its shadow
// map is then marked for a new render).
bool UpdateSceneEnvironment(QxData& document, Welkin::Atmosphere* atmosphere, unsigned shaderLevel);
