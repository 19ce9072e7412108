#pragma once
// A program started with standard input, output or error closed (`prog >&-`)
// would hand that descriptor to the first file it opens, and its console
// text would then go into that file. Each program calls this first in main.
namespace kestro::files {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed.
void openClosedStandardStreams();

}  // namespace kestro::files
