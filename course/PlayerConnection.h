#pragma once
// Connects the course objects with the player's body: the body parts find gates and destroyers
// through the player module's course hooks, and the goal asks whether a touching part is broken.
// Called once when the course types are registered.

void ConnectCourseWithPlayer();
