/*
 * Wraps the current render system's last composed frame in a texture, and tells an absent render
 * system apart from an empty frame by the error it logs.
 */
#include "engine/render/ScreenCapture.h"

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"

namespace Korvane::Engine {

std::shared_ptr<Texture2D> ScreenCapture::CaptureScreenshotAsTexture() {
    RenderSystem* rs = RenderSystem::Current();
    if (!rs) {
        Debug::LogError("ScreenCapture: nothing is being rendered");
        return nullptr;
    }
    Image frame = rs->CaptureScreen();
    if (frame.Empty()) {
        Debug::LogError("ScreenCapture: no frame has been rendered yet");
        return nullptr;
    }
    return Texture2D::FromImage(std::move(frame));
}

} // namespace Korvane::Engine
