// Windows kept once per analysed variable are unloaded through the shell's slot routine.
#pragma once

#include "shell/frmChild.h"
