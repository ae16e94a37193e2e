#pragma once

// Asks the allocator to keep the batch's memory in one large heap that the kernel may back with
// huge pages, before a report is read. A no-op where that is not on offer.
void reserveBatchMemory();
