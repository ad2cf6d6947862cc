/*
 * Keeps the stacking order and the history of a picture in step when an object is placed or taken
 * back.
 */
#include "game/features/PlacedObjects.h"

#include "game/drawing/DrawingContents.h"
#include "game/history/History.h"

namespace Korvane::Crellune::Logic::PlacedObjects {

int TakeSortingOrder(DrawingContents& contents) {
    ++contents.currentSortingOrder;
    // With the current order at 4 and the last part at 7, the increment gives 5, which is still
    // under the part, so the result is 8.
    if (contents.lastPartSortingOrder >= contents.currentSortingOrder)
        contents.currentSortingOrder = contents.lastPartSortingOrder + 1;
    return contents.currentSortingOrder;
}

void Record(DrawingContents& contents, Engine::Transform* object, int sortingOrder) {
    if (History* history = contents.GetHistory())
        history->AddToPool({History::EType::Object, object, Engine::Color{0, 0, 0, 0}, sortingOrder});
}

void Withdraw(DrawingContents& contents, Engine::Transform* object, int sortingOrder) {
    // A later placement has raised the order further, in which case it stays and only a gap
    // remains.
    if (contents.currentSortingOrder == sortingOrder) --contents.currentSortingOrder;
    History* history = contents.GetHistory();
    if (!history) return;
    const History::Element* last = history->GetLastElement();
    if (last && last->type == History::EType::Object && last->transform.Get() == object)
        history->RemoveLastElement();
}

} // namespace Korvane::Crellune::Logic::PlacedObjects
