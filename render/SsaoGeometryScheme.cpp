/*
 * Handles the material manager's callback for the SSAO geometry scheme. It returns a technique of
 * that scheme the material already has; otherwise it builds one from the pass the scene draws
 * with. That pass is a copy of the solid template, or of the cut-out template carrying the diffuse
 * texture, or a pass writing neither colour nor depth. The new technique is appended to the
 * material, so a later callback finds it through the first loop.
 */
#include "SsaoGeometryScheme.h"

#include <OgreMaterial.h>
#include <OgrePass.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>

namespace {

constexpr const char* kSolidMaterial = "Tessarine/SsaoGeometry";
constexpr const char* kCutoutMaterial = "Tessarine/SsaoGeometryCutout";

// Loads the template material from the default group and takes the first pass of its first
// technique; null when the material or pass is missing.
Ogre::Pass* TemplatePass(const char* name) {
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(
        name, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    if (!material) return nullptr;
    material->load();
    // Not the best technique: that look-up runs under the buffer's scheme
    // and would ask this handler again.
    Ogre::Technique* technique = material->getNumTechniques() > 0 ? material->getTechnique(0) : nullptr;
    return technique && technique->getNumPasses() > 0 ? technique->getPass(0) : nullptr;
}

// The pass the scene draws the material with.
Ogre::Pass* SourcePass(Ogre::Material& material) {
    // The "fixed" technique is preferred; otherwise the material's first one is used.
    Ogre::Technique* technique = material.getTechnique("fixed");
    if (!technique) technique = material.getNumTechniques() > 0 ? material.getTechnique(0) : nullptr;
    return technique && technique->getNumPasses() > 0 ? technique->getPass(0) : nullptr;
}

}  // namespace

Ogre::Technique* SsaoGeometryScheme::handleSchemeNotFound(unsigned short, const Ogre::String& schemeName,
                                                          Ogre::Material* originalMaterial, unsigned short,
                                                          const Ogre::Renderable*) {
    // Other schemes and a null material get null.
    if (schemeName != kSchemeName || !originalMaterial) return nullptr;
    // An existing technique of the scheme is returned as it is, so repeated callbacks append
    // nothing more.
    for (Ogre::Technique* technique : originalMaterial->getTechniques())
        if (technique->getSchemeName() == schemeName) return technique;

    Ogre::Pass* source = SourcePass(*originalMaterial);
    // Without a source pass, without depth writes, or with blending, the surface draws nothing
    // into the buffer.
    const bool drawsNothing = !source || !source->getDepthWriteEnabled() || source->isTransparent();
    // A cut-out needs both a texture and an alpha test; an alpha test without a texture counts as
    // solid.
    const bool cutout = source && source->getNumTextureUnitStates() > 0 &&
                        source->getAlphaRejectFunction() != Ogre::CMPF_ALWAYS_PASS;
    // A missing template also leaves model null and falls back to the pass that draws nothing.
    Ogre::Pass* model = drawsNothing ? nullptr : TemplatePass(cutout ? kCutoutMaterial : kSolidMaterial);

    Ogre::Technique* technique = originalMaterial->createTechnique();
    technique->setSchemeName(schemeName);
    Ogre::Pass* pass = technique->createPass();
    // The pass still exists but changes neither colour nor depth.
    if (!model) {
        pass->setColourWriteEnabled(false);
        pass->setDepthWriteEnabled(false);
    } else {
        *pass = *model;
        // After the template pass is copied, the source's culling is kept, so two-sided leaves
        // stay two-sided.
        pass->setCullingMode(source->getCullingMode());
        if (cutout) {
            const Ogre::TextureUnitState* diffuse = source->getTextureUnitState(0);
            Ogre::TextureUnitState* unit = pass->getTextureUnitState(0);
            // The template's first unit takes the source's diffuse texture, so the cut-out follows
            // the same alpha as the scene.
            unit->setTextureName(diffuse->getTextureName());
            // Season swaps of the diffuse texture reach this copy too.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
            unit->setTextureNameAlias(diffuse->getTextureNameAlias());
#pragma GCC diagnostic pop
        }
    }
    // An unsupported technique is neither loaded nor returned, but it stays appended to the
    // material.
    originalMaterial->compile();
    if (originalMaterial->isLoaded() && technique->isSupported()) technique->_load();
    return technique->isSupported() ? technique : nullptr;
}
