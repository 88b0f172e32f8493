// The programs' heap: mimalloc where the build links it, else the C
// library's, left as it is.
#ifdef K327_HEAP_MIMALLOC
#include <mimalloc.h>
#endif

#include "MyFunc/ProgramHeap.h"

namespace plat {

void PreferLargeHeapPages() {
#ifdef K327_HEAP_MIMALLOC
    // Read by mimalloc each time it takes memory from the system.
    mi_option_enable(mi_option_large_os_pages);
#endif
}

}  // namespace plat
