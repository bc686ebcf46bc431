/*
 * Keeps one pointer to the store in use, beginning with a built-in memory store. Both are function
 * statics, so even callers running during static initialization find them ready.
 */
#include "base/Storage.h"

namespace hex {
namespace {

MemoryKeyValueStore& Fallback() {
    static MemoryKeyValueStore store;
    return store;
}

IKeyValueStore*& Current() {
    static IKeyValueStore* current = &Fallback();
    return current;
}

}  // namespace

IKeyValueStore& Storage::Instance() { return *Current(); }

void Storage::Install(IKeyValueStore* store) {
    if (store == nullptr) {
        Fallback() = MemoryKeyValueStore();
        Current() = &Fallback();
    } else {
        Current() = store;
    }
}

}  // namespace hex
