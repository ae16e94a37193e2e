#pragma once

struct CommandLine;

// Makes the files that a batch command line asks for from each of its reports, with no window:
// the report is read as the open button reads it, divided as Fill Grid divides it, and summed
// and drawn as Calculate and Graph do, as far as its outputs need. The files hold the bytes that
// the windows' exports write; a PDF report holds what the windows' "Save as PDF..." writes on the
// same day, the warnings of the checks always among it. A refused report writes nothing and the
// others are still done; the messages go to standard error after the path they concern, and with
// --checks the warnings of the checks before them, which leave the exit status as it is. Drawing
// the chart or the PDF report needs a QApplication, the rest a QCoreApplication. Returns the exit
// status: 0 when every report was done, 1 when one or more were refused.
int runBatch(const CommandLine &line);
