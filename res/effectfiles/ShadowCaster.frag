#version 120
// Writes the depth and its square: the two moments that the receivers
// compare against (variance shadow maps, which the CPU blur softens). The
// GL render system keeps the two-channel float maps as luminance and alpha:
// the depth goes to red (luminance), its square to alpha.
uniform vec4 lightPosition;
uniform vec4 lightAttenuation;
varying vec3 worldPosition;

#include "ShadowCommon.glsl"

void main()
{
    float depth = LightDepth(worldPosition, lightPosition, lightAttenuation);
    gl_FragColor = vec4(depth, depth, depth, depth * depth);
}
