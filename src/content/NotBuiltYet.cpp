// The connections whose subsystem is not built yet, each bound to a stand-in named after what it
// waits for. When a subsystem lands, it binds its own targets in Wiring.cpp and its lines leave
// this file; the list is empty when the game is whole. Connections::NotBuiltYet() reports it.
#include "content/Wiring.h"

namespace glacier {

void BindNotBuiltYet() {
    // Every subsystem is built: nothing waits for a stand-in.
}

}  // namespace glacier
