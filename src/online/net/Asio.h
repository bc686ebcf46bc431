#pragma once
// Boost 1.74's Asio uses std::exchange without including <utility> when built as C++20.
#include <utility>

// Its scheduler also trips -Wnull-dereference once inlined into our code.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#pragma GCC diagnostic pop
