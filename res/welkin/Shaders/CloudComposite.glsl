// Lays the clouds drawn off screen over the frame: one quad over the whole
// view at the far plane, so that only the sky's pixels take them.

uniform sampler2D image;
varying vec2 uv;

#ifdef VERTEX
attribute vec4 position;  // corners in clip space
attribute vec2 texCoord;
void main() {
    uv = texCoord;
    gl_Position = vec4(position.xy, 1.0, 1.0);
}
#endif

#ifdef FRAGMENT
void main() {
    gl_FragColor = texture2D(image, uv);
}
#endif
