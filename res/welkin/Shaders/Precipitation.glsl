// Rain streaks, snow flakes, lightning and rain shafts: textured quads in the
// host scene's frame, tinted by their vertex colour. Far things (bolts many
// kilometres away) stay inside the far plane so that the scene still hides them.

uniform mat4 modelViewProj;
uniform sampler2D image;
varying vec2 uv;
varying vec4 tint;

#ifdef VERTEX
attribute vec4 position;
attribute vec2 texCoord;
attribute vec4 color;
void main() {
    uv = texCoord;
    tint = color;
    vec4 clip = modelViewProj * vec4(position.xyz, 1.0);
    if (clip.w > 0.0 && clip.z > clip.w) clip.z = clip.w * 0.999999;
    gl_Position = clip;
}
#endif

#ifdef FRAGMENT
void main() {
    vec4 t = texture2D(image, uv);
    gl_FragColor = vec4(t.rgb * tint.rgb, t.a * tint.a);
}
#endif
