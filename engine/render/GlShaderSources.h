#pragma once
// GLSL bodies of the renderer's programs, written in the common subset of
// GLSL 3.30 core and GLSL ES 3.00; GlProgram puts the version line in front.

namespace fc::glsl {

const char* MeshVertex();
const char* MeshFragment();
const char* ShadowVertex();
const char* ShadowFragment();
const char* SkyVertex();
const char* SkyFragment();
const char* EffectVertex();
const char* EffectFragment();
const char* OverlayVertex();
const char* OverlayFragment();

}  // namespace fc::glsl
