/*
 * Holds one shared, modifiable set of hooks, created empty on first use.
 */
#include "player/CourseHooks.h"

CourseHooks& GetCourseHooks() {
  static CourseHooks hooks;
  return hooks;
}
