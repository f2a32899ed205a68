#include "game/Level.h"

#include "engine/scene/GameObject.h"
#include "player/Player.h"

void Level::SetUpCourse() {
  std::vector<engine::Vector3> points;
  if (engine::Transform* hints = transform()->Find("CameraHints"))
    for (engine::Transform* h : hints->Children()) points.push_back(h->Position());
  course.SetPoints(std::move(points));
  UpdateForwardHints();
}

void Level::UpdateForwardHints() {
  prevPlayerForwardHint = playerForwardHint;
  playerForwardHint = cameraForwardHint = engine::kForward;
  if (course.Points().size() < 2 || !player) return;
  playerForwardHint = cameraForwardHint = course.ForwardHint(player->Position());
}
