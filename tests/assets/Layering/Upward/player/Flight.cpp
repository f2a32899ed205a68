// A file of the man's library that reaches up into the game controller: the layer check must
// name this line.
#include "game/Main.h"
#include "player/Flight.h"
