#pragma once

// The OpenGL context that every OpenGL context of the run shares, made only
// when the web engine is about to be loaded (see sharedglcontext.cpp).
namespace SharedGlContext {

// Makes the shared context unless it exists. Call it before the web engine's
// libraries are loaded.
void create();

} // namespace SharedGlContext
