/*
 * Creates the receivers' GLSL vertex and fragment programs on first request and binds their
 * uniforms. Each program is named after its key and compiled with the key's definitions. Its
 * default parameters then tie uniforms to engine auto constants and give samplers fixed texture
 * units. Each Ensure call first looks the name up in the program group, so a repeated key reuses
 * the existing program and its parameters unchanged.
 */
#include "ReceiverPrograms.h"

#include <OgreGpuProgramParams.h>
#include <OgreHighLevelGpuProgram.h>
#include <OgreHighLevelGpuProgramManager.h>
#include <OgreResourceGroupManager.h>

namespace {

using Auto = Ogre::GpuProgramParameters::AutoConstantType;

// The group the shader files were found in: the caster's, which the
// resource scripts declare.
std::string ProgramGroup() {
    // The group is taken from the caster program; when that is absent, the default group is used.
    auto& manager = Ogre::HighLevelGpuProgramManager::getSingleton();
    Ogre::ResourcePtr caster = manager.getResourceByName("Tessarine/ShadowCasterVS");
    return caster ? caster->getGroup() : Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME;
}

Ogre::HighLevelGpuProgramPtr Create(const std::string& name, const std::string& source, Ogre::GpuProgramType type,
                                    const std::string& defines) {
    auto& manager = Ogre::HighLevelGpuProgramManager::getSingleton();
    // Exists looks in the same ProgramGroup, so creating and looking up a program always refer to
    // one group.
    Ogre::HighLevelGpuProgramPtr program = manager.createProgram(name, ProgramGroup(), "glsl", type);
    program->setSourceFile(source);
    // An empty list, such as a textured, specular AnyLayout fragment key gives, sets no
    // definitions parameter at all.
    if (!defines.empty()) program->setParameter("preprocessor_defines", defines);
    // Compiled before its parameters are named: the named constants must be
    // those of the source as compiled with the definitions.
    program->load();
    return program;
}

bool Exists(const std::string& name) {
    return bool(Ogre::HighLevelGpuProgramManager::getSingleton().getResourceByName(name, ProgramGroup()));
}

}  // namespace

std::string EnsureReceiverVertexProgram(const ReceiverVertexKey& key) {
    const std::string name = ReceiverVertexProgramName(key);
    // Returning early means the named constants below are set only once, when the program is made.
    if (Exists(name)) return name;
    Ogre::HighLevelGpuProgramPtr program =
        Create(name, "ShadowReceiver.vert", Ogre::GPT_VERTEX_PROGRAM, ReceiverVertexDefines(key));
    Ogre::GpuProgramParametersSharedPtr params = program->getDefaultParameters();
    // The arrays are declared whole in every variant (see the shader).
    const std::size_t lights = kReceiverMaxLights;
    params->setNamedAutoConstant("worldViewProj", Auto::ACT_WORLDVIEWPROJ_MATRIX);
    params->setNamedAutoConstant("world", Auto::ACT_WORLD_MATRIX);
    params->setNamedAutoConstant("inverseTransposeWorld", Auto::ACT_INVERSE_TRANSPOSE_WORLD_MATRIX);
    params->setNamedAutoConstant("cameraPosition", Auto::ACT_CAMERA_POSITION);
    params->setNamedAutoConstant("lightCount", Auto::ACT_LIGHT_COUNT);
    params->setNamedAutoConstant("lightPosition", Auto::ACT_LIGHT_POSITION_ARRAY, lights);
    params->setNamedAutoConstant("lightDirection", Auto::ACT_LIGHT_DIRECTION_ARRAY, lights);
    params->setNamedAutoConstant("lightDiffuse", Auto::ACT_LIGHT_DIFFUSE_COLOUR_ARRAY, lights);
    params->setNamedAutoConstant("lightAttenuation", Auto::ACT_LIGHT_ATTENUATION_ARRAY, lights);
    params->setNamedAutoConstant("spotParams", Auto::ACT_SPOTLIGHT_PARAMS_ARRAY, lights);
    // One uniform for each of the four shadowed-light slots, with the slot index as the auto
    // constant's extra data.
    for (std::size_t i = 0; i < 4; ++i)
        params->setNamedAutoConstant("lightShadowing" + std::to_string(i), Auto::ACT_LIGHT_CUSTOM, i);
    params->setNamedAutoConstant("surfaceDiffuse", Auto::ACT_SURFACE_DIFFUSE_COLOUR);
    params->setNamedAutoConstant("lightSpecular", Auto::ACT_LIGHT_SPECULAR_COLOUR_ARRAY, lights);
    params->setNamedAutoConstant("surfaceSpecular", Auto::ACT_SURFACE_SPECULAR_COLOUR);
    params->setNamedAutoConstant("surfaceShininess", Auto::ACT_SURFACE_SHININESS);
    // The vertex stage binds only the first texture view-projection matrix.
    params->setNamedAutoConstant("texViewProj0", Auto::ACT_TEXTURE_VIEWPROJ_MATRIX, 0);
    params->setNamedAutoConstant("fogParams", Auto::ACT_FOG_PARAMS);
    return name;
}

std::string EnsureReceiverFragmentProgram(const ReceiverFragmentKey& key) {
    const std::string name = ReceiverFragmentProgramName(key);
    if (Exists(name)) return name;
    Ogre::HighLevelGpuProgramPtr program =
        Create(name, "ShadowReceiver.frag", Ogre::GPT_FRAGMENT_PROGRAM, ReceiverFragmentDefines(key));
    Ogre::GpuProgramParametersSharedPtr params = program->getDefaultParameters();
    // The fragment program binds the per-light values for slots 0 to 3 and texture matrices and
    // samplers for indices 0 to 7.
    params->setNamedAutoConstant("ambientLight", Auto::ACT_AMBIENT_LIGHT_COLOUR);
    params->setNamedAutoConstant("surfaceAmbient", Auto::ACT_SURFACE_AMBIENT_COLOUR);
    params->setNamedAutoConstant("surfaceDiffuse", Auto::ACT_SURFACE_DIFFUSE_COLOUR);
    params->setNamedAutoConstant("surfaceEmissive", Auto::ACT_SURFACE_EMISSIVE_COLOUR);
    params->setNamedAutoConstant("fogColour", Auto::ACT_FOG_COLOUR);
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string index = std::to_string(i);
        params->setNamedAutoConstant("shadowLightPosition" + index, Auto::ACT_LIGHT_POSITION, i);
        params->setNamedAutoConstant("shadowLightAttenuation" + index, Auto::ACT_LIGHT_ATTENUATION, i);
        params->setNamedAutoConstant("lightShadowing" + index, Auto::ACT_LIGHT_CUSTOM, i);
    }
    for (std::size_t i = 0; i < 8; ++i)
        params->setNamedAutoConstant("texViewProj" + std::to_string(i), Auto::ACT_TEXTURE_VIEWPROJ_MATRIX, i);
    // The default is 0.
    params->setNamedConstant("alphaReject", 0.0f);
    // The diffuse texture takes the first unit; the shadow maps follow it
    // (untextured materials have their maps from unit 0 on).
    const int firstShadowUnit = key.textured ? 1 : 0;
    if (key.textured) params->setNamedConstant("diffuseMap", 0);
    for (int i = 0; i < 8; ++i) params->setNamedConstant("shadowMap" + std::to_string(i), firstShadowUnit + i);
    return name;
}
