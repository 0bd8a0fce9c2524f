#version 120
// The full-screen quad of the ambient occlusion passes. Each corner carries
// the view-space ray to its far-plane corner (set by the program for the
// occlusion pass: 0 top right, 1 top left, 2 bottom left, 3 bottom right).
// The engine's quad transform turns render textures upside down the way it
// does for the scene, so that all buffers share one row order.
uniform mat4 worldViewProj;
uniform vec3 farCorner0;
uniform vec3 farCorner1;
uniform vec3 farCorner2;
uniform vec3 farCorner3;
varying vec2 uv;
varying vec3 ray;

void main()
{
    gl_Position = worldViewProj * vec4(gl_Vertex.xy, 0.0, 1.0);
    uv = gl_MultiTexCoord0.xy;
    if (gl_Vertex.x > 0.0)
        ray = gl_Vertex.y > 0.0 ? farCorner0 : farCorner3;
    else
        ray = gl_Vertex.y > 0.0 ? farCorner1 : farCorner2;
}
