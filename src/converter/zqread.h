// The legacy file converter: reads a DOS-era data or project file and writes the
// conversion layout that the desktop program reads back.
#pragma once

#include <string>

namespace zqread {

// Converts `input` into `output`. Returns the process exit status (0 on success) and puts
// a one-line reason into `error` on failure.
int Convert(const std::string& input, const std::string& output, std::string& error);

}  // namespace zqread
