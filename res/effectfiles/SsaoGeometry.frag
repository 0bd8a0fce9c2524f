#version 120
// Writes the view-space normal (turned towards the viewer: architectural
// models draw many faces from both sides) and the view depth as a fraction
// of the far clip distance.
uniform float farClip;
varying vec3 viewPosition;
varying vec3 viewNormal;
varying vec2 uv;
#ifdef ALPHA_CUTOUT
uniform sampler2D diffuseMap;
#endif

void main()
{
#ifdef ALPHA_CUTOUT
    if (texture2D(diffuseMap, uv).a < 0.5) discard;
#endif
    vec3 n = viewNormal;
    float len = length(n);
    n = len > 0.0 ? n / len : vec3(0.0, 0.0, 1.0);
    if (dot(n, viewPosition) > 0.0) n = -n;
    float far = farClip > 0.0 ? farClip : 1.0e6;
    gl_FragColor = vec4(n, clamp(-viewPosition.z / far, 0.0, 1.0));
}
