/*
 * Copies stored light states onto the live lights by name, leaving the main and head lights alone,
 * and reports which live indices changed.
 */
#include "ApplyLightStates.h"

std::vector<std::size_t> ApplyLightStates(std::vector<SceneLight>& live, const std::vector<SceneLight>& stored) {
    std::vector<std::size_t> applied;
    // A list of another length belongs to another arrangement of the scene.
    if (stored.size() != live.size()) return applied;
    for (const SceneLight& light : stored) {
        if (light.name == "MainLight" || light.name == "HeadLight") continue;
        // Only the first live light with the name is updated; a stored name given twice updates it
        // twice and lists its index twice.
        for (std::size_t i = 0; i < live.size(); ++i) {
            if (live[i].name != light.name) continue;
            live[i].on = light.on;
            live[i].intensity = light.intensity;
            live[i].diffuse = light.diffuse;
            live[i].specular = light.specular;
            applied.push_back(i);
            break;
        }
    }
    return applied;
}
