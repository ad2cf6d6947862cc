#include "game/features/StampFeature.h"

#include "game/drawing/GameScriptManager.h"

namespace Korvane::Crellune::Logic {

void StampFeature::OnClickBegan(GameScriptManager&, const PointerSample&) {}

void StampFeature::OnClickReleased(GameScriptManager& manager, const PointerSample&) {
    manager.SetCursorDefaultSize();
}

} // namespace Korvane::Crellune::Logic
