/*
 * Picks the store implementation by the prefix of its URL, and holds the rule by which a new
 * statistic value meets the stored one.
 */
#include "BackendStore.h"

#include <algorithm>
#include <stdexcept>

#include "BackendConfig.h"
#if HEXPANSE_POSTGRES
#include "PostgresStore.h"
#endif
#include "SqliteStore.h"

namespace hex::backend {

std::int64_t Aggregate(int aggregation, std::optional<std::int64_t> old, std::int64_t incoming) {
    if (!old) return incoming;
    switch (static_cast<Aggregation>(aggregation)) {
        case Aggregation::Max: return std::max(*old, incoming);
        case Aggregation::Last: return incoming;
        case Aggregation::Sum: {
            std::int64_t sum = 0;
            // A sum overflows only when both values have the same sign, so the incoming one tells
            // which limit to stop at: INT64_MAX - 1 plus 5 gives INT64_MAX.
            if (__builtin_add_overflow(*old, incoming, &sum)) return incoming > 0 ? INT64_MAX : INT64_MIN;
            return sum;
        }
    }
    return incoming;
}

std::unique_ptr<BackendStore> OpenStore(const std::string& url, int connections) {
    // The path is what follows the seven characters of the prefix; `connections` plays no part
    // here.
    if (url.rfind("sqlite:", 0) == 0) return std::make_unique<SqliteStore>(url.substr(7));
#if HEXPANSE_POSTGRES
    if (url.rfind("postgresql://", 0) == 0) return std::make_unique<PostgresStore>(url, connections);
#else
    if (url.rfind("postgresql://", 0) == 0) throw std::runtime_error("this server was built without PostgreSQL");
#endif
    throw std::runtime_error("the store must be sqlite:PATH or postgresql://...");
}

}  // namespace hex::backend
