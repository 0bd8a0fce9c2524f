#version 120
// The share of a hemisphere round each visible point that other surfaces
// fill: sixteen samples within `radius` (scene units), turned per pixel over
// a 4 x 4 pattern that the composite pass blurs away. White: open.
uniform sampler2D geometry;
uniform mat4 ptMat;  // view space to texture space
uniform float far;
uniform float radius;
varying vec2 uv;
varying vec3 ray;

const int kSamples = 16;
const vec3 kKernel[16] = vec3[16](
    vec3(0.53, 0.17, 0.33), vec3(-0.41, 0.28, 0.21), vec3(0.08, -0.62, 0.37), vec3(-0.19, -0.25, 0.14),
    vec3(0.71, -0.33, 0.52), vec3(-0.66, -0.49, 0.44), vec3(0.25, 0.77, 0.28), vec3(-0.12, 0.43, 0.69),
    vec3(0.38, 0.05, 0.12), vec3(-0.85, 0.11, 0.31), vec3(0.14, -0.91, 0.22), vec3(0.58, 0.61, 0.47),
    vec3(-0.31, -0.72, 0.56), vec3(0.06, 0.16, 0.95), vec3(-0.47, 0.64, 0.09), vec3(0.89, 0.24, 0.18));

void main()
{
    vec4 g = texture2D(geometry, uv);
    // Cleared: nothing drawn there (the sky).
    if (g.w >= 0.9999 || dot(g.xyz, g.xyz) < 0.25) {
        gl_FragColor = vec4(1.0);
        return;
    }
    vec3 p = ray * g.w;
    vec3 n = normalize(g.xyz);
    // The 4 x 4 rotation pattern.
    vec2 cell = mod(floor(gl_FragCoord.xy), 4.0);
    float angle = (cell.x * 4.0 + cell.y) * (6.2831853 / 16.0);
    vec3 turn = vec3(cos(angle), sin(angle), 0.0);
    vec3 t = normalize(turn - n * dot(turn, n) + vec3(1.0e-4, 0.0, 0.0));
    vec3 b = cross(n, t);
    // A little of the radius keeps flat surfaces from shading themselves.
    float bias = 0.03 * radius;
    float occluded = 0.0;
    for (int i = 0; i < kSamples; ++i) {
        vec3 k = kKernel[i];
        vec3 s = p + (t * k.x + b * k.y + n * k.z) * radius;
        vec4 c = ptMat * vec4(s, 1.0);
        vec2 su = c.xy / c.w;
        float sceneDepth = texture2D(geometry, su).w * far;
        float sampleDepth = -s.z;
        float range = smoothstep(0.0, 1.0, radius / max(abs(-p.z - sceneDepth), 1.0e-4));
        occluded += (sceneDepth < sampleDepth - bias ? 1.0 : 0.0) * range;
    }
    float open = 1.0 - occluded / float(kSamples);
    gl_FragColor = vec4(open, open, open, 1.0);
}
