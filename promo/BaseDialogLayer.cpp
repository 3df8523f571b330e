// Modal dialog base.
#include "promo/BaseDialogLayer.h"

BaseDialogLayer* BaseDialogLayer::create() { return eng::makeAutoreleased<BaseDialogLayer>(); }

bool BaseDialogLayer::init() { return eng::Layer::init(); }
