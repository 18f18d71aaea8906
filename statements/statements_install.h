// The statements' place in the engine: the language core parses commands, functions, operators,
// chunks and properties only through the factories and hooks it declares, and this fills them.
#pragma once

// Installs the node factories of every command, function and operator, the chunk and property
// creators and the hooks through which the object model and the runtime reach those two nodes;
// once, before anything is parsed.
void RyStatementsInstall();
