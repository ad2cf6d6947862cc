// Scenes: the authored scenes of Crellune and where their content files are found.
//
// RegisterAllScenes() registers every scene builder with the running engine's scene manager
// (call it after the Runtime exists, before loading a scene). The app opens the logo scene, which
// leads to the album "Album"; the album and the drawing scene "Game" lead to each other.
//
// Content files (pictures, icons, sounds) live under one content root, found at run time: the
// environment variable CRELLUNE_CONTENT_DIR when set, otherwise the source tree's content/ folder.
// A missing root is logged once, first, by RegisterAllScenes; each broken file is logged once.
#pragma once

#include <string>

namespace Korvane::Engine {
class Transform;
}

namespace Korvane::Crellune::Logic {

inline constexpr const char* kLogoSceneName = "Logo";
inline constexpr const char* kAlbumSceneName = "Album";
inline constexpr const char* kGameSceneName = "Game";
// The scene the app opens first.
inline constexpr const char* kFirstSceneName = kLogoSceneName;

void RegisterAllScenes();

// The content root (no trailing slash) and a path below it.
std::string ContentRoot();
std::string ContentPath(const std::string& relative);
// Logs `line` as an error unless the same failure (`error`, which names the file) was logged before:
// a broken file is named once, however many sprites, sizes or tools ask for it.
void LogContentError(const std::string& error, const std::string& line);

// The registered builders.
void BuildLogoScene();
void BuildAlbumScene();
void BuildGameScene();

// The catalogue manager "ShapesManager" with every picture, unless one survives already (then a
// copy that removes itself, as each scene may hold one). Reads the pictures: call it inside a
// scene build or once the first frame is on screen.
void BuildCatalogue();

// The drawing scene's share of the scene chain: the home button in the rightmost slot of the top
// bar (back to the album), the back key (to the album) and the scene-start advertisement.
void BuildGameShell(Engine::Transform* topBar);

} // namespace Korvane::Crellune::Logic
