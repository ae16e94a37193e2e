#pragma once

#include <QIcon>

// The program's pictures, drawn from the vector pictures kept as resources.
namespace Pictures {
QIcon icon();
QIcon openFolder();
QIcon diskette();
} // namespace Pictures
