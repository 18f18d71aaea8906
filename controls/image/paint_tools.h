// The paint tools' images and cursors: the brushes, sprays and eraser that painting draws with,
// taken from images of the loaded stacks that carry the tools' ids, else from the built-in ones.
#pragma once

// Reloads the tools' images and cursors from the loaded stacks. The painting tools are not
// built yet, so there is nothing to reload.
void RyPaintToolsRefresh();
