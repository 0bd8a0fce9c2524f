#version 120
// The geometry buffer of the ambient occlusion: view-space normal and depth.
uniform mat4 worldViewProj;
uniform mat4 worldView;
uniform mat4 normalMatrix;
varying vec3 viewPosition;
varying vec3 viewNormal;
varying vec2 uv;

void main()
{
    gl_Position = worldViewProj * gl_Vertex;
    viewPosition = (worldView * gl_Vertex).xyz;
    viewNormal = (normalMatrix * vec4(gl_Normal, 0.0)).xyz;
    uv = gl_MultiTexCoord0.xy;
}
