#pragma once

// The OpenGL context that every OpenGL context of the run shares, made only
// when the web engine is about to be loaded (see sharedglcontext.cpp).
namespace SharedGlContext {

// True when this build makes the shared context late, on the first link;
// false when the toolkit makes it at start, as the public API asks.
bool madeLate();

// Call before the application object exists: where the context cannot be
// made late, asks the toolkit to make it at start.
void prepare();

// Makes the shared context unless it exists. Call it before the web engine's
// libraries are loaded.
void create();

} // namespace SharedGlContext
