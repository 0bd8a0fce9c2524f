#version 120
// The vertex half of a shadow-receiving material. Lighting is computed per
// vertex as the fixed pipeline does it (the "fixed" scheme shows the same
// colours with shadows off); the lights that have shadow maps keep their
// share apart so that the fragment half can shade it.
uniform mat4 worldViewProj;
uniform mat4 world;
uniform mat4 inverseTransposeWorld;
uniform vec3 cameraPosition;
uniform float lightCount;
// LIGHTS: how many light blocks are compiled in (the most the scene can
// hand one object); MATTE: the surface has no highlight.
#ifndef LIGHTS
#define LIGHTS 8
#endif
// Every variant declares the same uniforms, whole: the engine lays the
// parameters of programs compiled from one file out alike.
uniform vec4 lightPosition[8];
uniform vec4 lightDirection[8];
uniform vec4 lightDiffuse[8];
uniform vec4 lightAttenuation[8];
uniform vec4 spotParams[8];
uniform vec4 lightSpecular[8];
uniform vec4 surfaceSpecular;
uniform float surfaceShininess;
uniform vec4 lightShadowing0;
uniform vec4 lightShadowing1;
uniform vec4 lightShadowing2;
uniform vec4 lightShadowing3;
uniform vec4 surfaceDiffuse;
uniform mat4 texViewProj0;
uniform vec4 fogParams;

varying vec3 worldPosition;
varying vec2 uv;
// The lights without a map.
varying vec3 freeDiffuse;
#ifndef MATTE
varying vec3 freeSpecular;
#endif
// How many lights keep their share apart: the fewer, the fewer values the
// rasteriser interpolates (variants for one light and for four).
#ifndef SHADOWED_LIGHTS
#define SHADOWED_LIGHTS 4
#endif
varying vec3 shadedDiffuse[SHADOWED_LIGHTS];
#ifndef MATTE
varying vec3 shadedSpecular[SHADOWED_LIGHTS];
#endif
// Where the vertex falls in the first shadow map, and how clear of fog it
// is: both vary linearly over a triangle, so the fragments only interpolate.
varying vec4 shadowCoord0;
varying float fogFactor;

#include "ShadowFog.glsl"

bool HasShadowMap(int i)
{
    if (i == 0) return lightShadowing0.y > 0.0;
    if (i == 1) return lightShadowing1.y > 0.0;
    if (i == 2) return lightShadowing2.y > 0.0;
    if (i == 3) return lightShadowing3.y > 0.0;
    return false;
}

// One light's share at this vertex, as the fixed pipeline computes it.
void LightShare(int i, vec3 normal, vec3 toEye, out vec3 diffuse, out vec3 specular)
{
    vec3 toLight;
    float attenuation = 1.0;
    if (lightPosition[i].w == 0.0) {
        toLight = normalize(lightPosition[i].xyz);
    } else {
        vec3 offset = lightPosition[i].xyz - worldPosition;
        float d = length(offset);
        toLight = offset / max(d, 1e-6);
        vec4 a = lightAttenuation[i];
        attenuation = 1.0 / max(a.y + a.z * d + a.w * d * d, 1e-6);
        // Spot lights as the fixed pipeline lights them: nothing outside
        // the outer cone, the falloff as an exponent inside it.
        if (spotParams[i].x != 1.0 || spotParams[i].y != 0.0) {
            float rho = dot(-toLight, normalize(lightDirection[i].xyz));
            attenuation *= rho < spotParams[i].y ? 0.0 : pow(max(rho, 0.0), spotParams[i].z);
        }
    }
    float lambert = max(dot(normal, toLight), 0.0);
    diffuse = lightDiffuse[i].rgb * surfaceDiffuse.rgb * lambert * attenuation;
    specular = vec3(0.0);
#ifndef MATTE
    if (surfaceShininess > 0.0 && lambert > 0.0) {
        float highlight = max(dot(normal, normalize(toLight + toEye)), 0.0);
        specular = lightSpecular[i].rgb * surfaceSpecular.rgb * pow(highlight, surfaceShininess) * attenuation;
    }
#endif
}

#ifdef MATTE
#define KEEP_SPECULAR(target, i)
#define ADD_SPECULAR(target)
#else
#define KEEP_SPECULAR(target, i) target[i] = specular;
#define ADD_SPECULAR(target) target += specular;
#endif
#if SHADOWED_LIGHTS > 1
#define SHADED(i) shadedDiffuse[i < SHADOWED_LIGHTS ? i : 0] = diffuse; KEEP_SPECULAR(shadedSpecular, i < SHADOWED_LIGHTS ? i : 0)
#else
#define SHADED(i) shadedDiffuse[0] = diffuse; KEEP_SPECULAR(shadedSpecular, 0)
#endif

void main()
{
    gl_Position = worldViewProj * gl_Vertex;
    worldPosition = (world * gl_Vertex).xyz;
    uv = gl_MultiTexCoord0.xy;
    shadowCoord0 = texViewProj0 * vec4(worldPosition, 1.0);
    fogFactor = FogFactor(fogParams, distance(cameraPosition, worldPosition));
    vec3 normal = normalize(mat3(inverseTransposeWorld) * gl_Normal);
    vec3 toEye = normalize(cameraPosition - worldPosition);

    freeDiffuse = vec3(0.0);
#ifndef MATTE
    freeSpecular = vec3(0.0);
#endif
    for (int k = 0; k < SHADOWED_LIGHTS; ++k) {
        shadedDiffuse[k] = vec3(0.0);
#ifndef MATTE
        shadedSpecular[k] = vec3(0.0);
#endif
    }
    // Written out light by light: with constant indices the shading
    // compiler keeps every array access direct.
    vec3 diffuse, specular;
#define LIGHT(i) \
    if (float(i) < lightCount) { \
        LightShare(i, normal, toEye, diffuse, specular); \
        if (i < SHADOWED_LIGHTS && HasShadowMap(i)) { \
            SHADED(i) \
        } else { \
            freeDiffuse += diffuse; \
            ADD_SPECULAR(freeSpecular) \
        } \
    }
    LIGHT(0)
#if LIGHTS > 1
    LIGHT(1)
#endif
#if LIGHTS > 2
    LIGHT(2)
#endif
#if LIGHTS > 3
    LIGHT(3)
#endif
#if LIGHTS > 4
    LIGHT(4)
#endif
#if LIGHTS > 5
    LIGHT(5)
#endif
#if LIGHTS > 6
    LIGHT(6)
#endif
#if LIGHTS > 7
    LIGHT(7)
#else
    // Keeps every array whole in the compiled program (a light count never
    // reaches this), so that its uniforms match their declarations.
    if (lightCount < -1.0)
        freeDiffuse += lightPosition[7].xyz + lightDirection[7].xyz + lightDiffuse[7].xyz +
                       lightAttenuation[7].xyz + spotParams[7].xyz + lightSpecular[7].xyz +
                       surfaceSpecular.xyz * surfaceShininess;
#endif
#ifdef MATTE
#if LIGHTS > 7
    if (lightCount < -1.0) freeDiffuse += lightSpecular[7].xyz + surfaceSpecular.xyz * surfaceShininess;
#endif
#endif
}
