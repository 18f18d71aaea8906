// Patterns over image representations: the object model's patterns lock their frames through
// these, since representations live in the image library above it.
#pragma once

// Once at start-up, before any pattern over a representation is made.
void RyImageRepInstallPatternHooks();
