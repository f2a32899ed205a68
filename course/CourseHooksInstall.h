#pragma once
// Tells the man's body parts what the course objects are: which contact is a boost gate (taken
// once), which breaks a part (the sea), which is soft (a coin being picked up) and which is a
// breakable object (its id, and how it breaks), and shatters the barrier skin's shield. Each
// level fills its own set at start.

struct CourseHooks;

void InstallCourseHooks(CourseHooks& hooks);
