// The backend's request decoder: any body on any route gives a typed request or an error with a
// code and a client status, never a crash.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>

#include "BackendRequests.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const char* const kRoutes[] = {"/v1/login", "/v1/user-data/update", "/v1/user-data/get",
                                          "/v1/statistics/update", "/v1/leaderboard/top", "/v1/display-name/update"};
    if (size == 0) return 0;
    hex::backend::HttpInput in;
    in.method = "POST";
    in.target = kRoutes[data[0] % 6];
    in.authorization = "Bearer token";
    in.body.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto out = hex::backend::DecodeRequest(in, hex::backend::BackendLimits{});
    if (const auto* e = std::get_if<hex::backend::ApiError>(&out)) {
        if (e->code.empty() || e->status < 400 || e->status >= 500) std::abort();
    }
    return 0;
}
