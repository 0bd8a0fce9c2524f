// Puts the scene's background into the engine: the sky box of mode Texture,
// or the weather of the simulated sky, and the scene's fog.
#pragma once

#include <string>

class CloudLayerFactory;
class QxData;
struct SceneFogChoice;
namespace Ogre {
class SceneManager;
}
namespace Welkin {
class Atmosphere;
}

// `atmosphere` is the view's working sky, or null when it has none or it
// failed to start. Mode Simulation: with `rebuild` the whole weather of the
// current row is made anew, without it only the wind follows the row; with no
// working sky the "Default" sky box stands in for it. Mode Texture: the sky's
// weather is cleared and the chosen sky box is shown (an empty name keeps the
// sky box that is shown).
void ApplyBackground(QxData& document, Welkin::Atmosphere* atmosphere, bool rebuild, CloudLayerFactory& factory);

// Shows the sky box `name` at `distance`, drawn first; a name without a
// material falls back to "Default" with a log line. False when nothing could
// be shown.
bool ShowSkyBox(QxData& document, const std::string& name, float distance);

// The scene manager's fog from the document: exponential squared when on,
// none when off, with the stored colour and density.
void ApplySceneFog(QxData& document);

// Gives the scene manager `fog` as drawn (see FogAsDrawn). Fog that is off has
// an empty linear range too: the shader programs fall back to a linear range
// when there is no density.
void SetSceneFog(Ogre::SceneManager& scene, const SceneFogChoice& fog);
