// Scenes: the authored scenes of Crellune and where their content files are found.
//
// RegisterAllScenes() registers every scene builder with the running engine's scene manager
// (call it after the Runtime exists, before loading a scene). The app opens "Game" for now.
//
// Content files (pictures, icons, sounds) live under one content root, found at run time: the
// environment variable CRELLUNE_CONTENT_DIR when set, otherwise the source tree's content/ folder.
// A missing root is logged once, first, by RegisterAllScenes; each broken file is logged once.
#pragma once

#include <string>

namespace Korvane::Crellune::Logic {

inline constexpr const char* kGameSceneName = "Game";
// The scene the app opens first.
inline constexpr const char* kFirstSceneName = kGameSceneName;

void RegisterAllScenes();

// The content root (no trailing slash) and a path below it.
std::string ContentRoot();
std::string ContentPath(const std::string& relative);

// Builds the drawing scene into the world (its registered builder).
void BuildGameScene();

} // namespace Korvane::Crellune::Logic
