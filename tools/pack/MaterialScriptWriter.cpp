/*
 * Builds the text of a material script by appending to one string. Add wraps each material in a
 * material block, and AddFixedTechnique writes that material's single technique for the "fixed"
 * scheme. Numbers formats the float lists that both paths write. Materials appear in the order Add
 * is called, and Script returns the accumulated text.
 */
#include "MaterialScriptWriter.h"

#include <cstdio>

namespace {

std::string Numbers(std::initializer_list<float> values) {
    std::string text;
    char buffer[32];
    for (float v : values) {
        // %.4g keeps four significant digits, so 0.8f prints as 0.8 rather than its float
        // rounding. A space goes before every value but the first, so {0.5, 1} becomes "0.5 1".
        std::snprintf(buffer, sizeof buffer, "%s%.4g", text.empty() ? "" : " ", static_cast<double>(v));
        text += buffer;
    }
    return text;
}

}  // namespace

void MaterialScriptWriter::Add(const std::string& materialName, const PackMaterial& material,
                               const std::string& textureName) {
    script_ += "material " + materialName + "\n{\n";
    AddFixedTechnique(material, textureName);
    script_ += "}\n\n";
}

void MaterialScriptWriter::AddFixedTechnique(const PackMaterial& m, const std::string& textureName) {
    std::string& s = script_;
    s += "    technique fixed\n    {\n        scheme fixed\n        pass\n        {\n";
    if (m.lines) {
        // Drawn edges: flat dark lines pulled slightly towards the viewer so
        // they win the depth test against the faces they lie on.
        s += "            lighting off\n";
        s += "            depth_bias 1 1\n";
        s += "            texture_unit\n            {\n";
        // The manual colour is taken as the only source, replacing the current colour, so lighting
        // and texture play no part. Only the first three diffuse values are used.
        s += "                colour_op_ex source1 src_manual src_current " +
             Numbers({m.diffuse[0], m.diffuse[1], m.diffuse[2]}) + "\n";
        s += "            }\n        }\n    }\n";
        // Line materials stop here, so none of the lit, blended or textured settings below apply
        // to them.
        return;
    }
    s += "            ambient " + Numbers({m.ambient[0], m.ambient[1], m.ambient[2]}) + "\n";
    s += "            diffuse " + Numbers({m.diffuse[0], m.diffuse[1], m.diffuse[2], m.opacity}) + "\n";
    // Specular is written only when there is both a shininess and some specular colour. The 1 is
    // its alpha and the shininess follows it, e.g. "specular 0.2 0.2 0.2 1 32".
    if (m.shininess > 0 && (m.specular[0] + m.specular[1] + m.specular[2]) > 0)
        s += "            specular " + Numbers({m.specular[0], m.specular[1], m.specular[2], 1, m.shininess}) + "\n";
    s += "            emissive " + Numbers({m.emissive[0], m.emissive[1], m.emissive[2]}) + "\n";
    // A translucent material is blended and does not write depth. Blending takes precedence over
    // alpha rejection, which is used only for opaque alpha-tested materials that actually have a
    // texture.
    if (m.opacity < 1) {
        s += "            scene_blend alpha_blend\n";
        s += "            depth_write off\n";
    } else if (m.alphaTested && !textureName.empty()) {
        s += "            alpha_rejection greater_equal 128\n";
    }
    // Back faces are drawn for two-sided, translucent and alpha-tested materials alike.
    if (m.twoSided || m.opacity < 1 || m.alphaTested) s += "            cull_hardware none\n";
    if (!textureName.empty()) {
        // The alias lets the season effects swap the texture of plant materials.
        s += "            texture_unit\n            {\n";
        s += "                texture_alias DiffuseMap\n";
        s += "                texture " + textureName + "\n";
        s += "            }\n";
    }
    s += "        }\n    }\n";
}
