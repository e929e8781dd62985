// One place that finds the coroutine support of the standard library: <coroutine> on
// current compilers, <experimental/coroutine> on the libc++ that the web build uses.
#pragma once

#if __has_include(<coroutine>) && !defined(NS_EXPERIMENTAL_COROUTINE)
#include <coroutine>
namespace engine::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::co
#else
#include <experimental/coroutine>
namespace engine::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::co
#endif
