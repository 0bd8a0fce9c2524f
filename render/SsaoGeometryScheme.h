// The techniques that draw the scene's materials into the ambient occlusion's
// geometry buffer (scheme "ssao_geometry"), made for each material the first
// time the buffer needs it: opaque surfaces write their normal and depth,
// cut-out textures (plants) only where their texture is solid, and blended
// or depth-less surfaces (glass, particles) nothing.
#pragma once

#include <OgreMaterialManager.h>

class SsaoGeometryScheme : public Ogre::MaterialManager::Listener {
public:
    static constexpr const char* kSchemeName = "ssao_geometry";

    Ogre::Technique* handleSchemeNotFound(unsigned short schemeIndex, const Ogre::String& schemeName,
                                          Ogre::Material* originalMaterial, unsigned short lodIndex,
                                          const Ogre::Renderable* renderable) override;
};
