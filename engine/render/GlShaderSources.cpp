#include "engine/render/GlShaderSources.h"

namespace fc::glsl {

// Instanced meshes: the model matrix, colour and glow come per instance.
// The sun and the ambient light are worked out per vertex, which is exact on
// flat faces and close on the round shapes; the shadow test, fog and point
// lights (which vary across a face) are per pixel. The software rasteriser
// of our test and CI machines pays for every per-pixel instruction and every
// interpolated value, and the shadow lookup is the dearest thing a pixel
// does, so each costs only in its variant: FC_POINT_LIGHTS for frames with
// lamps, FC_SHADOWS for batches that can be in shadow, FC_FOG for batches
// that reach past the fog's start, and FC_SUN_SIDE for boxes drawn in two
// parts, the faces turned to the sun with the lookup and those turned from
// it without.
const char* MeshVertex() {
    return R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aEmissive;
uniform mat4 uViewProjection;
uniform mat4 uShadowViewProjection;
#ifdef FC_FOG
uniform vec4 uViewDepth;  // camera forward (xyz) and offset: view depth = dot(xyz, p) + w
uniform vec2 uFogRange;
#endif
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform float uShadowBias;
// A box's face has one normal at all its corners, so in the FC_SUN_SIDE
// variants (boxes alone) its light is the same at every corner and needs no
// interpolation, which the software rasteriser pays for per pixel.
#ifdef FC_SUN_SIDE
#define FC_FACE flat
#else
#define FC_FACE
#endif
FC_FACE out vec3 vUnshadowed;  // ambient and glow
FC_FACE out vec3 vSun;         // sunlight, before the shadow test
#ifdef FC_SHADOWS
out vec3 vShadowPos;   // 0..1 in the shadow map, depth with its bias taken off
#endif
#ifdef FC_FOG
// Fog by view depth, unclamped: linear across a face, so exact when interpolated.
out float vFog;
#endif
#ifdef FC_POINT_LIGHTS
out vec3 vWorldPos;
out vec3 vNormal;
out vec3 vBase;
#endif
#ifdef FC_TEXTURED
out vec2 vUv;
#endif
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    mat3 m = mat3(model);
    // Inverse-transpose of a rotation times scale, without a matrix inverse.
    vec3 invScale2 = vec3(1.0 / max(dot(m[0], m[0]), 1e-8), 1.0 / max(dot(m[1], m[1]), 1e-8),
                          1.0 / max(dot(m[2], m[2]), 1e-8));
    vec3 n = normalize(m * (aNormal * invScale2));
    float nDotL = max(dot(n, -uSunDir), 0.0);
#ifdef FC_SUN_SIDE
    // A box's face has its own corners, all with the face's normal, so the
    // face goes whole into one part (with FC_SHADOWS the faces the sun
    // reaches; without, the others, where the sun adds nothing) and leaves
    // the other part as a point past the far plane.
#ifdef FC_SHADOWS
    bool dropped = nDotL <= 0.0;
#else
    bool dropped = nDotL > 0.0;
#endif
    if (dropped) {
        gl_Position = vec4(0.0, 0.0, 2.0, 1.0);
        return;
    }
#endif
    vUnshadowed = aColor.rgb * uAmbient * (0.75 + 0.25 * n.y) + aEmissive.rgb;
    vSun = aColor.rgb * uSunColor * nDotL;
#ifdef FC_SHADOWS
    // The shadow box is an orthographic projection: no divide needed.
    vec3 s = (uShadowViewProjection * world).xyz * 0.5 + 0.5;
    vShadowPos = vec3(s.xy, s.z - uShadowBias * (2.0 - nDotL));
#endif
#ifdef FC_FOG
    vFog = (dot(uViewDepth.xyz, world.xyz) + uViewDepth.w - uFogRange.x) / (uFogRange.y - uFogRange.x);
#endif
#ifdef FC_POINT_LIGHTS
    vWorldPos = world.xyz;
    vNormal = n;
    vBase = aColor.rgb;
#endif
#ifdef FC_TEXTURED
    vUv = aUv;
#endif
    gl_Position = uViewProjection * world;
}
)";
}

const char* MeshFragment() {
    return R"(
#ifdef FC_SUN_SIDE
#define FC_FACE flat  // one light over a box's face, as in the vertex stage
#else
#define FC_FACE
#endif
FC_FACE in vec3 vUnshadowed;
FC_FACE in vec3 vSun;
#ifdef FC_FOG
in float vFog;
uniform vec3 uFogColor;
#endif
#ifdef FC_SHADOWS
in vec3 vShadowPos;
uniform highp sampler2DShadow uShadowMap;  // its outermost texels stay at the far depth
#endif
#ifdef FC_POINT_LIGHTS
in vec3 vWorldPos;
in vec3 vNormal;
in vec3 vBase;
uniform int uPointCount;
uniform vec4 uPointPosRange[4];
uniform vec3 uPointColor[4];
#endif
#ifdef FC_TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
out vec4 fragColor;

// Clamped to its edge, the map gives a point outside the shadow box a far
// texel, so it is lit without a test; past the box's far end it counts as
// at the far end. Without FC_SHADOWS (no shadows in the frame, or a batch
// wholly outside the box's column) every point is lit.
float SunVisibility() {
#ifdef FC_SHADOWS
    return texture(uShadowMap, vec3(vShadowPos.xy, min(vShadowPos.z, 1.0)));
#else
    return 1.0;
#endif
}

void main() {
    vec3 color = vUnshadowed + vSun * SunVisibility();
#ifdef FC_POINT_LIGHTS
    vec3 n = normalize(vNormal);
    for (int i = 0; i < 4; ++i) {
        if (i >= uPointCount) break;
        vec3 d = uPointPosRange[i].xyz - vWorldPos;
        float range = uPointPosRange[i].w;
        float dist2 = dot(d, d);
        if (dist2 >= range * range) continue;  // most pixels are out of reach: skip the rest
        float dist = sqrt(dist2);
        float fade = 1.0 - dist / range;
        color += vBase * uPointColor[i] * (fade * fade * max(dot(n, d / max(dist, 1e-4)), 0.0));
    }
#endif
#ifdef FC_TEXTURED
    color *= texture(uTexture, vUv).rgb;
#endif
#ifdef FC_FOG
    color = mix(color, uFogColor, clamp(vFog, 0.0, 1.0));
#endif
    fragColor = vec4(color, 1.0);
}
)";
}

const char* ShadowVertex() {
    return R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uViewProjection;
void main() {
    gl_Position = uViewProjection * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0));
}
)";
}

// Depth only: no colour is written, so the fragment stage has nothing to do.
const char* ShadowFragment() {
    return R"(
void main() {}
)";
}

// A convex part of the screen at the far plane, its corners drawn as a fan;
// the colour follows the elevation of the view ray through each pixel. The
// screen goes in two parts cut along the horizon, each with its half of the
// formula (FC_SKY_ABOVE, FC_SKY_BELOW), which the software rasteriser pays
// for per pixel; whole, with both, where the horizon cannot be placed. The
// sun's disc and halo are drawn only in the FC_SUN variant, for frames where
// they show.
const char* SkyVertex() {
    return R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPos;
uniform vec2 uCorners[5];  // normalised device coordinates
out vec3 vRay;
void main() {
    vec2 p = uCorners[gl_VertexID];
    // Points on the far plane are linear across the screen, so the ray to them
    // can be interpolated and only normalised per pixel.
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vRay = far.xyz / far.w - uCameraPos;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";
}

const char* SkyFragment() {
    return R"(
in vec3 vRay;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
#ifdef FC_SUN
uniform vec3 uSunDir;   // direction the sunlight travels
uniform vec3 uSunGlow;
#endif
out vec4 fragColor;
void main() {
    // Only the ray's elevation and its cosine to the sun are needed: one
    // inverse length instead of normalising the whole ray.
    float inverseLength = inversesqrt(dot(vRay, vRay));
    float elevation = vRay.y * inverseLength;
    // Above the horizon the colour leaves the horizon's quickly (a thin hazy
    // band); below it, it turns to the ground colour within a few degrees.
#ifdef FC_SKY_BELOW
    vec3 color = uSkyHorizon;
#else
    float up = 1.0 - clamp(elevation, 0.0, 1.0);
    vec3 color = mix(uSkyTop, uSkyHorizon, up * up);
#endif
#ifndef FC_SKY_ABOVE
    color = mix(color, uSkyGround, clamp(-elevation * 8.0, 0.0, 1.0));
#endif
#ifdef FC_SUN
    float toSun = max(dot(vRay, -uSunDir) * inverseLength, 0.0);
    // The sun's disc (toSun^600) and halo (toSun^14) by repeated squaring:
    // a software rasteriser pays several times more for each pow.
    float p2 = toSun * toSun;
    float p4 = p2 * p2;
    float p8 = p4 * p4;
    float p16 = p8 * p8;
    float p32 = p16 * p16;
    float p64 = p32 * p32;
    float p128 = p64 * p64;
    float p256 = p128 * p128;
    float p512 = p256 * p256;
    color += uSunGlow * (p512 * p64 * p16 * p8 * 2.0 + p8 * p4 * p2 * 0.22);
#endif
    fragColor = vec4(color, 1.0);
}
)";
}

const char* EffectVertex() {
    return R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aSoft;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out float vSoft;
void main() {
    vUv = aUv;
    vColor = aColor;
    vSoft = aSoft;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";
}

const char* EffectFragment() {
    return R"(
in vec2 vUv;
in vec4 vColor;
in float vSoft;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 c = vColor * texture(uTexture, vUv);
    float r = length(vUv * 2.0 - 1.0);
    c.a *= mix(1.0, 1.0 - smoothstep(0.0, 1.0, r), vSoft);
    fragColor = c;
}
)";
}

const char* OverlayVertex() {
    return R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uWindowSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uWindowSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uWindowSize.y * 2.0, 0.0, 1.0);
}
)";
}

const char* OverlayFragment() {
    return R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";
}

}  // namespace fc::glsl
