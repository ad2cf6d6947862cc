/*
 * Runs a snapshot as a coroutine spread over several frames, with EndCapture as the single way
 * out, reached after the wait or early from OnDisable. The static isRunning blocks captures from
 * every instance, while capturing marks the one object that owns the current capture and may end
 * it. The picture travels from texture through the future in encoding to the installed host.
 */
#include "game/snapshot/WebScriptPrint.h"

#include <system_error>

#include "engine/animation/Animator.h"
#include "engine/core/Base64.h"
#include "engine/core/Log.h"
#include "engine/render/PngCodec.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/GameObject.h"
#include "game/snapshot/ImageName.h"
#include "game/snapshot/PrintImageHost.h"
#include "game/utility/CommonScript.h"

namespace Korvane::Crellune::Logic {

using namespace Korvane::Engine;

namespace {
// `object` is `self` or one of its ancestors.
bool HoldsSelf(const GameObject* object, const GameObject* self) {
    for (const Transform* t = self ? self->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == object) return true;
    return false;
}
} // namespace

void WebScriptPrint::Start() {
    // A capture started from a click before this first Start is still running.
    if (!capturing) isRunning = false;
}

void WebScriptPrint::PrintScreen() {
    if (isRunning) return;
    StartCoroutine(PrintScreenRoutine());
}

Routine WebScriptPrint::PrintScreenRoutine() {
    // Checked again because the routine can be started directly, without PrintScreen.
    if (isRunning) co_return; // one capture at a time
    isRunning = true;
    capturing = true;
    // With texture empty until the screen is read, a capture cut short before that hands over
    // nothing.
    texture.reset();
    HideObjects();
    if (GameObject* logo = bottomLogo.Get()) logo->SetActive(true);
    imageName = Utility::ImageNameNow();

    co_await WaitForEndOfFrame(); // this frame is drawn without the objects and with the logo
    texture = ScreenCapture::CaptureScreenshotAsTexture();
    if (texture) {
        try {
            // The lambda holds its own shared_ptr, so the picture outlives the clearing of the
            // texture member.
            encoding.result = std::async(std::launch::async, [shot = texture] { return Encode(*shot); });
        } catch (const std::system_error&) {
            // No thread to be had: EndCapture encodes it instead.
        }
    }
    if (Animator* flash = flashEffect.Get()) flash->SetTrigger("Run");
    if (flashSFX) Utility::CommonScript::PlayOneShotClipAt(flashSFX, {0, 0, 0}, 1.0f);

    co_await WaitForSeconds(1);
    EndCapture();
}

void WebScriptPrint::HideObjects() {
    for (const Ref<GameObject>& entry : objects) {
        GameObject* object = entry.Get();
        if (!object) continue;
        if (HoldsSelf(object, gameObject())) {
            Debug::LogWarning("WebScriptPrint: " + object->name +
                              " holds the snapshot itself; it stays on screen");
            continue;
        }
        // Objects already inactive are not recorded, so ShowObjects leaves them off.
        if (!object->activeSelf()) continue;
        object->SetActive(false);
        hidden.emplace_back(object);
    }
}

void WebScriptPrint::ShowObjects() {
    std::vector<Ref<GameObject>> back;
    // Emptying hidden before activating anything means a repeated call finds nothing left to
    // restore.
    back.swap(hidden);
    for (const Ref<GameObject>& entry : back)
        if (GameObject* object = entry.Get()) object->SetActive(true);
}

void WebScriptPrint::EndCapture() {
    if (!capturing) return;
    // Cleared before objects are switched, so an OnDisable set off by those switches returns at
    // once.
    capturing = false;
    ShowObjects();
    if (GameObject* logo = bottomLogo.Get()) logo->SetActive(false);

    std::shared_ptr<Texture2D> shot = std::move(texture);
    texture.reset();
    std::future<Png> made = std::move(encoding.result);
    if (shot) {
        // get() blocks until the worker is done, which matters when the wait was cut short.
        // Without a valid future the encoding happens here.
        Png png = made.valid() ? made.get() : Encode(*shot);
        if (png.bytes.empty())
            Debug::LogError("WebScriptPrint: the snapshot cannot be made a PNG: " + png.error);
        else
            Utility::PrintImageHost::Instance().PrintImage(Base64Encode(png.bytes), imageName);
    }
    isRunning = false;
}

WebScriptPrint::Png WebScriptPrint::Encode(const Texture2D& shot) {
    Png png;
    png.bytes = EncodePng(shot.image(), &png.error);
    return png;
}

void WebScriptPrint::OnDisable() {
    if (!capturing) return;
    // Stopped first, so the suspended routine cannot resume and read the screen after the objects
    // are back.
    StopAllCoroutines();
    EndCapture();
}

void WebScriptPrint::OnDestroy() {
    // After an earlier OnDisable capturing is already false and this does nothing.
    OnDisable();
}

} // namespace Korvane::Crellune::Logic
