/*
 * Keeps the process-wide game service behind one replaceable pointer, which starts at the offline
 * service.
 */
#include "records/GameService.h"

namespace hex {
namespace {

OfflineGameService& Offline() {
    static OfflineGameService service;
    return service;
}

IGameService*& Current() {
    static IGameService* current = &Offline();
    return current;
}

}  // namespace

IGameService& GameService::Instance() { return *Current(); }

// Only the address is kept, so install nullptr before destroying the service.
void GameService::Install(IGameService* service) { Current() = service != nullptr ? service : &Offline(); }

}  // namespace hex
