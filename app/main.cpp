#include "engine/core/Log.h"

int main() {
  engine::Log::Info("jetflight");
  return 0;
}
