/*
 * Copies each material's "fixed" technique under a shadow scheme, and turns the copy's single pass
 * into a shadow receiver when it is simple enough: eight shadow units are appended and receiver
 * programs are set. SelectReceiverPrograms later switches the programs of a scheme's passes to
 * another variant. It only touches passes whose fragment program already is a receiver program, as
 * BuildReceiverPass leaves them. Both entry points walk a snapshot of all materials the manager
 * holds.
 */
#include "ShadowTechniques.h"

#include "ReceiverPrograms.h"

#include <OgreMaterial.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>

#include <algorithm>
#include <vector>

namespace {

// The first technique of the fixed scheme in the material's own order wins; null when there is
// none.
Ogre::Technique* FixedTechnique(Ogre::Material& material) {
    for (Ogre::Technique* technique : material.getTechniques())
        if (technique->getSchemeName() == kFixedScheme) return technique;
    return nullptr;
}

bool HasScheme(Ogre::Material& material, const std::string& scheme) {
    for (Ogre::Technique* technique : material.getTechniques())
        if (technique->getSchemeName() == scheme) return true;
    return false;
}

// A pass the receiver programs draw the same as the fixed pipeline does.
bool Receivable(const Ogre::Technique& fixed) {
    // The receiver programs read the diffuse texture from unit 0 and the shadow maps after it. So
    // only one lit, opaque pass without its own programs and with at most one texture qualifies.
    if (fixed.getNumPasses() != 1) return false;
    const Ogre::Pass& pass = *fixed.getPass(0);
    return pass.getLightingEnabled() && !pass.isTransparent() && !pass.hasVertexProgram() &&
           !pass.hasFragmentProgram() && pass.getNumTextureUnitStates() <= 1;
}

bool PassHasSpecular(const Ogre::Pass& pass) {
    const Ogre::ColourValue& specular = pass.getSpecular();
    return SurfaceHasSpecular(specular.r, specular.g, specular.b, pass.getShininess());
}

// Gives a receiving pass the programs of `variant` for `lights` light
// blocks, keeping its alpha rejection.
void UseReceiverPrograms(Ogre::Pass& pass, ReceiverVariant variant, unsigned lights) {
    // A pass with its diffuse texture carries 1 + 8 = 9 units, which is more than 8; an untextured
    // one carries exactly 8.
    const bool textured = pass.getNumTextureUnitStates() > kReceiverShadowUnits;
    const bool specular = PassHasSpecular(pass);
    const std::string vertex =
        EnsureReceiverVertexProgram({lights, variant == ReceiverVariant::OneMap, specular});
    // Left alone when the pass already uses that vertex program.
    if (!pass.hasVertexProgram() || pass.getVertexProgramName() != vertex) pass.setVertexProgram(vertex);
    const std::string wanted = EnsureReceiverFragmentProgram({textured, variant, specular});
    // An unchanged fragment program keeps its parameters, alphaReject included.
    if (pass.hasFragmentProgram() && pass.getFragmentProgramName() == wanted) return;
    // The alpha-reject threshold is read from the current program before the switch and written
    // into the new one afterwards; 0 means no rejection and is not carried over.
    float reject = 0;
    if (pass.hasFragmentProgram()) {
        const Ogre::GpuProgramParametersSharedPtr& params = pass.getFragmentProgramParameters();
        params->_readRawConstants(params->getConstantDefinition("alphaReject").physicalIndex, 1, &reject);
    }
    pass.setFragmentProgram(wanted);
    if (reject > 0) pass.getFragmentProgramParameters()->setNamedConstant("alphaReject", reject);
}

void BuildReceiverPass(Ogre::Pass& pass) {
    // The diffuse texture (if any) stays in the first unit; untextured
    // materials draw with the plain program, whose shadow maps start there.
    for (unsigned i = 0; i < kReceiverShadowUnits; ++i) {
        Ogre::TextureUnitState* shadow = pass.createTextureUnitState();
        shadow->setContentType(Ogre::TextureUnitState::CONTENT_SHADOW);
        shadow->setTextureAddressingMode(Ogre::TextureUnitState::TAM_CLAMP);
        shadow->setTextureFiltering(Ogre::FO_LINEAR, Ogre::FO_LINEAR, Ogre::FO_NONE);
    }

    // The light limit matches the number of light blocks the programs are built for.
    pass.setMaxSimultaneousLights(kReceiverMaxLights);
    UseReceiverPrograms(pass, ReceiverVariant::AnyLayout, kReceiverMaxLights);
    if (pass.getAlphaRejectFunction() != Ogre::CMPF_ALWAYS_PASS) {
        // A pass rejecting below 128 gives 128 / 255 ≈ 0.502; a value of 0 is raised to 1/255 so
        // that a threshold still exists.
        const float reject = std::max(1.0f, float(pass.getAlphaRejectValue())) / 255.0f;
        pass.getFragmentProgramParameters()->setNamedConstant("alphaReject", reject);
    }
}

// Shared pointers in a vector keep every material alive while the callers' loops change them.
std::vector<Ogre::MaterialPtr> AllMaterials() {
    std::vector<Ogre::MaterialPtr> materials;
    auto resources = Ogre::MaterialManager::getSingleton().getResourceIterator();
    while (resources.hasMoreElements())
        materials.push_back(Ogre::static_pointer_cast<Ogre::Material>(resources.getNext()));
    return materials;
}

}  // namespace

void SelectReceiverPrograms(const std::string& scheme, ReceiverVariant variant, unsigned lights) {
    for (const Ogre::MaterialPtr& material : AllMaterials()) {
        for (Ogre::Technique* technique : material->getTechniques()) {
            // Only single-pass techniques of the scheme can hold a receiving pass.
            if (technique->getSchemeName() != scheme || technique->getNumPasses() != 1) continue;
            Ogre::Pass* pass = technique->getPass(0);
            if (pass->hasFragmentProgram() && IsReceiverProgramName(pass->getFragmentProgramName()))
                UseReceiverPrograms(*pass, variant, lights);
        }
    }
}

Ogre::Technique* DeriveShadowTechnique(Ogre::Material& material, const std::string& scheme) {
    // A scheme already present returns null without a change, so repeated calls add nothing.
    if (HasScheme(material, scheme)) return nullptr;
    Ogre::Technique* fixed = FixedTechnique(material);
    if (!fixed) return nullptr;
    Ogre::Technique* technique = material.createTechnique();
    *technique = *fixed;
    // Assigning the fixed technique copied its passes, its scheme and its name; the scheme and
    // name are replaced here.
    technique->setSchemeName(scheme);
    technique->setName(scheme);
    // Passes the receivers cannot draw stay plain copies of the fixed pass.
    if (Receivable(*fixed)) BuildReceiverPass(*technique->getPass(0));
    // Compiling refreshes the material's supported techniques; a material already loaded must load
    // the new technique itself.
    material.compile();
    if (material.isLoaded()) technique->_load();
    return technique;
}

unsigned DeriveShadowTechniques(const std::string& scheme) {
    // Collected first: compiling a material may load others.
    unsigned added = 0;
    for (const Ogre::MaterialPtr& material : AllMaterials())
        if (DeriveShadowTechnique(*material, scheme)) ++added;
    return added;
}
