// PictureCatalogue: fills the catalogue (ShapesManager) with the authored pictures: the files that
// content/assets/pictures/catalogue.txt lists, in its order, each a picture template whose parts
// can be filled. A picture that cannot be read is logged once and left out; the others load.
#pragma once

namespace Korvane::Crellune::Logic {

class ShapesManager;

void AddCataloguePictures(ShapesManager& manager);

} // namespace Korvane::Crellune::Logic
