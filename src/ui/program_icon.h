// The program's own icon, for its windows and the desktop's task list.
#pragma once

#include <QIcon>

namespace velquor {

// Every size built into the program; null only when the resource is missing.
QIcon ProgramIcon();

} // namespace velquor
