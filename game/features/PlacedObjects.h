// PlacedObjects: what strokes and stamps share when they are placed on a picture and when a
// placement is taken back: the stacking rule and the history element of an `Object` action.
#pragma once

#include "engine/scene/Transform.h"

namespace Korvane::Crellune::Logic {

class DrawingContents;

namespace PlacedObjects {

// The order of a new stroke or stamp: one above the latest one, and above the part filled last.
// Updates the state's currentSortingOrder.
int TakeSortingOrder(DrawingContents& contents);

// Records the object in the state's history as an `Object` element with its order.
void Record(DrawingContents& contents, Engine::Transform* object, int sortingOrder);

// Takes back a placement that is discarded (a tap that leaves nothing, a stroke without points):
// its history element and its order, both only while they are still the latest.
void Withdraw(DrawingContents& contents, Engine::Transform* object, int sortingOrder);

} // namespace PlacedObjects

} // namespace Korvane::Crellune::Logic
