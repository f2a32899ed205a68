#pragma once
// The whole game run once for a benchmark: a fresh data folder, the run report read back.

#include "app/Options.h"
#include "engine/core/Json.h"

#include <filesystem>
#include <optional>
#include <string>

// Runs the game with `o` (its data folder and report file put under `dir`, emptied first, its
// log quiet) and returns the run report; nullopt with `error` set when the game did not run or
// left no readable report.
std::optional<engine::json::Json> RunGameForReport(AppOptions o, const std::filesystem::path& dir, std::string& error);
