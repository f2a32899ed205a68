#pragma once
// Tells the man's body parts what the course objects are: which contact is a boost gate (taken
// once), which breaks a part (the sea), and which is soft (a coin being picked up); and tells the
// goal whether a touching part is broken.

struct CourseHooks;

void InstallCourseHooks(CourseHooks& hooks);
