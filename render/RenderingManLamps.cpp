// The lamp materials of the scene: collected by their authored names, lit
// from within while the lamps are on at night.
#include <OgreMaterialManager.h>

#include <algorithm>
#include <cctype>

#include "IRenderingHost.h"
#include "RenderingMan.h"

namespace {
constexpr const char* kLampMark = "mylamp";
}

void RenderingMan::CollectLampMaterials() {
    lampMaterials.clear();
    lampGlow_ = Ogre::ColourValue(-1, -1, -1, -1);
    if (!host_ || !Ogre::MaterialManager::getSingletonPtr()) return;
    auto resources = Ogre::MaterialManager::getSingleton().getResourceIterator();
    while (resources.hasMoreElements()) {
        Ogre::MaterialPtr material = Ogre::static_pointer_cast<Ogre::Material>(resources.getNext());
        std::string authored = host_->AuthoredMaterialName(material->getName());
        std::transform(authored.begin(), authored.end(), authored.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (authored.find(kLampMark) != std::string::npos) lampMaterials.push_back(material);
    }
}

void RenderingMan::SetLampGlow(const Ogre::ColourValue& colour) {
    // Called every frame by the environment update: the materials are only
    // touched when the glow changes.
    if (colour == lampGlow_) return;
    lampGlow_ = colour;
    for (const Ogre::MaterialPtr& material : lampMaterials)
        if (material) material->setSelfIllumination(colour);
}
