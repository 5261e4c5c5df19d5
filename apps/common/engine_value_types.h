#pragma once
// Enters the engine's base value types (Engine.Vector2 ... Engine.Color32) into the remote-call
// type registry, so the binary value format can carry them. Code that links both the engine and
// the network layer calls it once at start-up, from one thread, before the first call is encoded.

namespace apps {

// Safe to call more than once; only the first call registers.
void RegisterEngineValueTypes();

}  // namespace apps
