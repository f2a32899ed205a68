#pragma once
// Triangulates a flat region bounded by closed loops of 2D points, by ear clipping. Loops may run
// either way round; a loop inside another is a hole in it, a loop inside a hole an island again
// (even-odd nesting). Each hole is joined to its outer loop by a bridge to a vertex it can see,
// so one ear-clipping pass covers the region around the hole. Used for the caps of cut meshes,
// whose outlines have a few dozen points: the work is quadratic in the points of a loop.
//
// Points closer than a millionth of the region's size count as equal. Collinear points are kept
// and used as corners of the triangles beside them, so every point of an outline is a triangle
// corner (no T-junctions). Should no ear be found (self-touching input), the rest of that loop is
// fanned so the cap stays closed, if not perfectly.

#include "engine/core/Math.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

// Index triples, counter-clockwise in the plane of the points, into the points of all loops
// numbered in order (loop 0's first point is 0).
std::vector<std::array<uint32_t, 3>> TriangulateLoops(const std::vector<std::vector<Vector2>>& loops);

}  // namespace engine
