/*
 * Keeps one canvas alive across scenes and turns the catalogue's templates into live pictures. The
 * first Awake claims the shared instance and builds the copies; a later canvas only repairs the
 * survivor's references and removes itself. Each copy is written back into its catalogue entry, so
 * the catalogue has to exist before that first Awake.
 */
#include "game/drawing/ShapesCanvas.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/album/ShapesManager.h"

namespace Korvane::Crellune::Logic {

using namespace Korvane::Engine;

void ShapesCanvas::Awake() {
    if (!instance) {
        instance = this;
        DontDestroyOnLoad(gameObject());
        SetShapeOrderReference();
        InstantiateShapes();
        return;
    }
    // Without this test, a second Awake on the survivor would run on and destroy it.
    if (instance.Get() == this) return;
    // A later visit brings its own copy: the survivor keeps the pictures, and gets this scene's
    // camera if its own went with an earlier scene.
    if (auto* canvas = instance->GetComponent<UI::Canvas>(); canvas && !canvas->worldCamera)
        canvas->worldCamera = Camera::main();
    // The counter reference is static, so this short-lived copy can refresh it for the survivor.
    SetShapeOrderReference();
    DestroyImmediate(gameObject());
}

void ShapesCanvas::SetShapeOrderReference() {
    if (shapeOrder) return;
    if (GameObject* found = GameObject::Find("ShapeOrder")) shapeOrder = found->GetComponent<UI::Text>();
}

void ShapesCanvas::InstantiateShapes() {
    Transform* container = shapesContainer.Get();
    if (!container) {
        Debug::LogError("Shapes Container is undefined");
        return;
    }
    ShapesManager* manager = ShapesManager::instance.Get();
    // An empty catalogue only warns: old children are still cleared below, and the loop then adds
    // nothing.
    if (!manager || manager->shapes.empty()) Debug::LogWarning("No Shapes Found in the list");

    const std::vector<Transform*> old = container->Children();
    for (Transform* child : old) Destroy(child->gameObject());
    if (!manager) return;

    // An empty entry is skipped; it keeps its index (the drawing states do the same).
    for (ShapesManager::Shape& entry : manager->shapes) {
        const GameObject* source = entry.gameTemplate.Get();
        if (!source) continue;
        GameObject* copy = Instantiate(source, Vector3::zero(), Quaternion::identity());
        if (!copy) continue;
        copy->name = source->name;
        if (copy->name == "FreeArea")
            if (auto* image = copy->GetComponent<UI::Image>()) image->SetEnabled(false);
        copy->transform()->SetParent(container);
        // Placement follows SetParent because both positions are relative to the parent.
        if (auto* rect = copy->GetComponent<UI::RectTransform>())
            rect->SetAnchoredPosition3D(Vector3::zero());
        else
            copy->transform()->localPosition = Vector3::zero();
        copy->transform()->localScale = Vector3::one();
        copy->SetActive(false);
        // The entry is a reference, so this changes the catalogue itself.
        entry.gameTemplate = copy;
    }
}

} // namespace Korvane::Crellune::Logic
