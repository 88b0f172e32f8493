// The heap of the programs (jwg, k327), not of the library: a library
// leaves its users' heap as they chose it.
#pragma once

namespace plat {

// Asks the program's heap for large memory pages, for the many small
// blocks (texts of the records) that no large buffer holds: most of a big
// run's cost is the first touch of fresh memory. Call first thing in
// main. Does something only where the program was built with a heap that
// takes the request (mimalloc on Linux).
void PreferLargeHeapPages();

}  // namespace plat
