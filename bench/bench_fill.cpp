// Per-frame cost of the fillable parts' colour fade: every active part runs LerpToColor each frame,
// so a settled part must cost no more than one colour comparison. Compared with parts that are
// fading; and the history's side of a fill (record plus button refresh) after a long session.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Runtime.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "game/features/SoShapeScriptPart.h"
#include "game/history/History.h"

using namespace Korvane::Engine;
using Korvane::Crellune::Logic::History;
using Korvane::Crellune::Logic::SoShapeScriptPart;

namespace {

std::vector<SoShapeScriptPart*> MakeParts(int count) {
    std::vector<SoShapeScriptPart*> parts;
    for (int i = 0; i < count; ++i) {
        GameObject* object = GameObject::Create("part");
        object->AddComponent<SpriteRenderer>();
        parts.push_back(object->AddComponent<SoShapeScriptPart>());
    }
    return parts;
}

void BM_LerpSettledParts(benchmark::State& state) {
    ScriptedInput input;
    Runtime engine{&input};
    auto parts = MakeParts(static_cast<int>(state.range(0)));
    engine.Step(1 / 60.f);
    for (auto _ : state)
        for (SoShapeScriptPart* part : parts) part->LerpToColor();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LerpSettledParts)->Arg(20)->Arg(2000);

void BM_LerpFadingParts(benchmark::State& state) {
    ScriptedInput input;
    Runtime engine{&input};
    auto parts = MakeParts(static_cast<int>(state.range(0)));
    engine.Step(1 / 60.f);
    int round = 0;
    for (auto _ : state) {
        // Alternate targets so the parts never settle.
        const Color target = (++round & 1) ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1};
        for (SoShapeScriptPart* part : parts) {
            part->SetColor(target);
            part->LerpToColor();
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LerpFadingParts)->Arg(20)->Arg(2000);

// The history side of a fill after a long session: AddToPool on a pool of `range` fills.
void BM_HistoryAddAfterLongSession(benchmark::State& state) {
    ScriptedInput input;
    Runtime engine{&input};
    auto parts = MakeParts(20);
    GameObject::Create("UndoButton")->AddComponent<UI::Button>();
    GameObject::Create("RedoButton")->AddComponent<UI::Button>();
    History* history = GameObject::Create("cat Contents")->AddComponent<History>();
    for (int i = 0; i < state.range(0); ++i)
        history->AddToPool({History::EType::Color, parts[static_cast<size_t>(i % 20)]->transform(), {1, 0, 0, 1}, i});
    int i = 0;
    for (auto _ : state) {
        history->AddToPool({History::EType::Color, parts[static_cast<size_t>(++i % 20)]->transform(), {0, 1, 0, 1}, i});
        history->RemoveLastElement();
    }
}
BENCHMARK(BM_HistoryAddAfterLongSession)->Arg(10)->Arg(10000);

} // namespace
