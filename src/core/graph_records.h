// Graph records: the details and style of every chart of the program.
#pragma once

#include <string>

namespace zq {

struct GraphState {};

}  // namespace zq
