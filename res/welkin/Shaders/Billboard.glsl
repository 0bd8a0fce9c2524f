// Sun, moon and glow billboards: a texture tinted by the vertex colour, drawn
// at the far plane so that the host's geometry in front hides it.

uniform mat4 modelViewProj;
uniform sampler2D image;
uniform vec4 params;  // x: 1 / display gamma
varying vec2 uv;
varying vec4 tint;

#ifdef VERTEX
attribute vec4 position;
attribute vec2 texCoord;
attribute vec4 color;
void main() {
    uv = texCoord;
    tint = color;
    vec4 p = modelViewProj * vec4(position.xyz, 1.0);
    gl_Position = vec4(p.xy, p.w, p.w);
}
#endif

#ifdef FRAGMENT
void main() {
    vec4 t = texture2D(image, uv);
    gl_FragColor = vec4(t.rgb * tint.rgb, t.a * tint.a);
}
#endif
