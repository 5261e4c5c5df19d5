#pragma once
// The network framework's maths value types: vectors, quaternion, rectangle, colours, matrices,
// Mathf and Random. They travel in messages and run on a server without a game engine.

#include "net/share/maths/color.h"
#include "net/share/maths/mathf.h"
#include "net/share/maths/matrix.h"
#include "net/share/maths/quaternion.h"
#include "net/share/maths/random.h"
#include "net/share/maths/rect.h"
#include "net/share/maths/vector.h"
