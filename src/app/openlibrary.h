#pragma once

// The parts of the program that `tarvel` opens when a command line needs them, so that the files
// of a batch are made with QtCore alone: the windows, and the drawing of the chart and the PDF
// report.
enum class ProgramLibrary { Window, Drawing };

// Opens the library from the program's own folder and runs its main() with the arguments as main()
// got them; its exit status. When it cannot be opened, or comes from another build, says so on
// standard error and returns 1.
int runLibrary(ProgramLibrary library, int &argc, char *argv[]);
