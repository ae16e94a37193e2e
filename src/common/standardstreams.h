#pragma once

// Keeps the numbers of standard input, output and error that the program was started without
// (as `tarvel ... >&-` starts it). A file or a descriptor that the program opens later would get
// such a number, and what is meant for standard output would go into it. Each one is held by a
// descriptor that cannot be read or written, so that using it fails with "Bad file descriptor",
// as it would have. Call it first thing in main, before anything is opened.
void holdClosedStandardStreams();
