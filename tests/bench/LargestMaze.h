#pragma once

class objMaze;

// The largest maze, 255 by 255, with walls on about `wallPercent` of its
// cells, always the same ones; the entry in the top left corner and the exit
// in the bottom right one, both open.
void buildLargestMaze(objMaze& m, int wallPercent);
