#version 120
// The fragment half of a shadow-receiving material: each of the first four
// lights that has a shadow map is shaded where its map holds something
// nearer to the light (variance shadow maps: the map keeps the depth and its
// square). The maps follow one another in the shadow texture units; a light
// knows its first map and its number of maps (six for a point light, whose
// faces are found through their cameras' matrices). Untextured materials
// (PLAIN) have no diffuse map, and their shadow maps start at unit 0.
uniform vec4 ambientLight;
uniform vec4 surfaceAmbient;
uniform vec4 surfaceDiffuse;
uniform vec4 surfaceEmissive;
uniform vec4 fogColour;
uniform vec3 cameraPosition;
uniform float alphaReject;
// The first four lights' places and ranges, one uniform each: the vertex
// half declares its light arrays as long as its light blocks, and a name
// both halves share must have one type.
uniform vec4 shadowLightPosition0;
uniform vec4 shadowLightPosition1;
uniform vec4 shadowLightPosition2;
uniform vec4 shadowLightPosition3;
uniform vec4 shadowLightAttenuation0;
uniform vec4 shadowLightAttenuation1;
uniform vec4 shadowLightAttenuation2;
uniform vec4 shadowLightAttenuation3;
uniform vec4 lightShadowing0;
uniform vec4 lightShadowing1;
uniform vec4 lightShadowing2;
uniform vec4 lightShadowing3;
uniform mat4 texViewProj0;
uniform mat4 texViewProj1;
uniform mat4 texViewProj2;
uniform mat4 texViewProj3;
uniform mat4 texViewProj4;
uniform mat4 texViewProj5;
uniform mat4 texViewProj6;
uniform mat4 texViewProj7;
#ifndef PLAIN
uniform sampler2D diffuseMap;
#endif
uniform sampler2D shadowMap0;
uniform sampler2D shadowMap1;
uniform sampler2D shadowMap2;
uniform sampler2D shadowMap3;
uniform sampler2D shadowMap4;
uniform sampler2D shadowMap5;
uniform sampler2D shadowMap6;
uniform sampler2D shadowMap7;

varying vec3 worldPosition;
varying vec2 uv;
// The lights without a map; MATTE: no highlights.
varying vec3 freeDiffuse;
#ifndef MATTE
varying vec3 freeSpecular;
#endif
// SHADOWED_LIGHTS given: only that many lights have maps, one each, in the
// units of their own numbers (SINGLE_MAPS); otherwise any layout of up to
// four lights' maps.
#ifdef SHADOWED_LIGHTS
#define SINGLE_MAPS 1
#else
#define SHADOWED_LIGHTS 4
#endif
varying vec3 shadedDiffuse[SHADOWED_LIGHTS];
#ifndef MATTE
varying vec3 shadedSpecular[SHADOWED_LIGHTS];
#endif
varying vec4 shadowCoord0;
varying float fogFactor;

#include "ShadowCommon.glsl"

float ShadowLightDepth(int light)
{
    if (light == 0) return LightDepth(worldPosition, shadowLightPosition0, shadowLightAttenuation0);
    if (light == 1) return LightDepth(worldPosition, shadowLightPosition1, shadowLightAttenuation1);
    if (light == 2) return LightDepth(worldPosition, shadowLightPosition2, shadowLightAttenuation2);
    return LightDepth(worldPosition, shadowLightPosition3, shadowLightAttenuation3);
}

// One matrix per shadow texture unit: the engine sets them one by one.
mat4 TextureViewProj(int unit)
{
    if (unit == 0) return texViewProj0;
    if (unit == 1) return texViewProj1;
    if (unit == 2) return texViewProj2;
    if (unit == 3) return texViewProj3;
    if (unit == 4) return texViewProj4;
    if (unit == 5) return texViewProj5;
    if (unit == 6) return texViewProj6;
    return texViewProj7;
}

// The two moments of a map: depth in luminance (red), its square in alpha.
vec2 Moments(int unit, vec2 st)
{
    if (unit == 0) return texture2D(shadowMap0, st).ra;
    if (unit == 1) return texture2D(shadowMap1, st).ra;
    if (unit == 2) return texture2D(shadowMap2, st).ra;
    if (unit == 3) return texture2D(shadowMap3, st).ra;
    if (unit == 4) return texture2D(shadowMap4, st).ra;
    if (unit == 5) return texture2D(shadowMap5, st).ra;
    if (unit == 6) return texture2D(shadowMap6, st).ra;
    return texture2D(shadowMap7, st).ra;
}

// Chebyshev's bound on the share of light that passes the stored moments.
float Visibility(vec2 moments, float depth)
{
    if (moments.x != moments.x || moments.y != moments.y) return 1.0;
    if (depth <= moments.x + 0.0015) return 1.0;
    float variance = max(moments.y - moments.x * moments.x, 2e-6);
    float delta = depth - moments.x;
    float upper = variance / (variance + delta * delta);
    // Cut the faint tail that lets light bleed through overlapping casters.
    return clamp((upper - 0.25) / 0.75, 0.0, 1.0);
}

// Any light: its first map and its number of maps (the six faces of a
// point light are told apart by their cameras' matrices).
float ShadowTerm(int light, vec4 shadowing, float depth)
{
    int first = int(shadowing.x + 0.5);
    int count = int(shadowing.y + 0.5);
    for (int face = 0; face < 6; ++face) {
        if (face >= count) break;
        int unit = first + face;
        if (unit > 7) break;
        vec4 p = TextureViewProj(unit) * vec4(worldPosition, 1.0);
        if (p.w <= 0.0) continue;
        vec2 st = p.xy / p.w;
        if (st.x < 0.0 || st.x > 1.0 || st.y < 0.0 || st.y > 1.0) continue;
        return Visibility(Moments(unit, st), depth);
    }
    return 1.0;
}

// The common case, without looking the unit up: the light's one map is in
// the unit of the light's own number (every light before it has one map).
float SingleMap(sampler2D map, vec4 p, float depth)
{
    if (p.w <= 0.0) return 1.0;
    vec2 st = p.xy / p.w;
    if (st.x < 0.0 || st.x > 1.0 || st.y < 0.0 || st.y > 1.0) return 1.0;
    return Visibility(texture2D(map, st).ra, depth);
}

#ifdef SINGLE_MAPS
// Only the first SHADOWED_LIGHTS lights have maps, one each, in the units of
// their own numbers: the software rasteriser pays for every path a shader
// holds, so this common case has a program of its own.
float Shadow(int light, vec4 shadowing, sampler2D map, mat4 viewProj)
{
    float depth = ShadowLightDepth(light);
    vec4 p = light == 0 ? shadowCoord0 : viewProj * vec4(worldPosition, 1.0);
    return SingleMap(map, p, depth);
}
#else
float Shadow(int light, vec4 shadowing, sampler2D map, mat4 viewProj)
{
    float depth = ShadowLightDepth(light);
    if (shadowing.y < 1.5 && abs(shadowing.x - float(light)) < 0.5) {
        vec4 p = light == 0 ? shadowCoord0 : viewProj * vec4(worldPosition, 1.0);
        return SingleMap(map, p, depth);
    }
    return ShadowTerm(light, shadowing, depth);
}
#endif

void main()
{
#ifdef PLAIN
    vec4 texel = vec4(1.0);
#else
    vec4 texel = texture2D(diffuseMap, uv);
#endif
    if (alphaReject > 0.0 && texel.a < alphaReject) discard;

    vec3 diffuse = freeDiffuse;
#ifdef MATTE
    vec3 specular = vec3(0.0);
#else
    vec3 specular = freeSpecular;
#endif
    if (lightShadowing0.y > 0.0) {
        float visible = Shadow(0, lightShadowing0, shadowMap0, texViewProj0);
        diffuse += shadedDiffuse[0] * visible;
#ifndef MATTE
        specular += shadedSpecular[0] * visible;
#endif
    }
#if SHADOWED_LIGHTS > 1
    if (lightShadowing1.y > 0.0) {
        float visible = Shadow(1, lightShadowing1, shadowMap1, texViewProj1);
        diffuse += shadedDiffuse[1] * visible;
#ifndef MATTE
        specular += shadedSpecular[1] * visible;
#endif
    }
#endif
#if SHADOWED_LIGHTS > 2
    if (lightShadowing2.y > 0.0) {
        float visible = Shadow(2, lightShadowing2, shadowMap2, texViewProj2);
        diffuse += shadedDiffuse[2] * visible;
#ifndef MATTE
        specular += shadedSpecular[2] * visible;
#endif
    }
#endif
#if SHADOWED_LIGHTS > 3
    if (lightShadowing3.y > 0.0) {
        float visible = Shadow(3, lightShadowing3, shadowMap3, texViewProj3);
        diffuse += shadedDiffuse[3] * visible;
#ifndef MATTE
        specular += shadedSpecular[3] * visible;
#endif
    }
#endif
    vec3 colour = texel.rgb * (ambientLight.rgb * surfaceAmbient.rgb + diffuse) + surfaceEmissive.rgb + specular;
    gl_FragColor = vec4(mix(fogColour.rgb, colour, fogFactor), surfaceDiffuse.a * texel.a);
}
