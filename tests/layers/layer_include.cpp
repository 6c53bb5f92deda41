// Built against one layer with LAYER_HEADER naming a header of some layer: it
// compiles only when that header is the layer's own or one of a layer below it.
#include LAYER_HEADER
