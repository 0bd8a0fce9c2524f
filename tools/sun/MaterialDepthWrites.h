// Which materials of a package write depth in the pass the viewer draws
// first. A caster's sub-mesh that does not (glass, blended materials) lets the
// sun through, as the viewer's shadows do. Read from the material scripts'
// text: material, first technique, first pass, its depth_write.
#pragma once

#include <map>
#include <string>

// Material name -> whether its first pass writes depth. Materials found later
// in the text replace earlier ones of the same name.
void ReadMaterialDepthWrites(const std::string& scriptText, std::map<std::string, bool>& writesDepth);
