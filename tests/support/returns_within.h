// Whether a call returns within a bound, for code that must end on every input: the call runs
// on a thread of its own, and a call that has not returned in time fails the test program at
// once (its thread cannot be stopped, so the program cannot go on to other tests).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <string>
#include <thread>

namespace zq::test {

inline void ExpectReturnsWithin(std::chrono::seconds bound, const std::string& what, std::function<void()> call) {
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> returned = done->get_future();
  std::thread([call = std::move(call), done] {
    call();
    done->set_value();
  }).detach();
  if (returned.wait_for(bound) == std::future_status::ready) return;
  std::fprintf(stderr, "FAILED: %s did not return within %lld s\n", what.c_str(),
               static_cast<long long>(bound.count()));
  std::fflush(stderr);
  std::_Exit(1);
}

}  // namespace zq::test
