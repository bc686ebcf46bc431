#include "battle/Factory.h"

namespace hex {

// Map generators by number. Each generator registers here as it is written.
std::unique_ptr<ICreator> Factory::CreateCreator(int entry) {
    switch (entry) {
        default: return nullptr;
    }
}

std::unique_ptr<IDirector> Factory::CreateDirector(int entry) {
    switch (entry) {
        default: return std::make_unique<Director>();
    }
}

}  // namespace hex
